// The preview page of the main window: built as one HTML string and written into the blank
// document's body in one assignment. Names go in as text; only the user's own sentence is markup.
#include "frmMain.h"

#include "DrawnSamples.h"
#include "OwnGlyphs.h"
#include "clsSettings.h"
#include "modBrowser.h"
#include "modMain.h"
#include "runtime/ErrObject.h"
#include "runtime/Settings.h"

#include <QCoreApplication>
#include <QWebEngineView>

namespace {

// Turns the tree's selection into the HTML shown in webDisplay. CreateDisplay chooses between a
// comparison, a search result, a device's list and a single face. For lists and single faces,
// CanDisplayFont then decides between text samples and the fallback, which is drawn samples or, if
// there are none, a notice. The styles are read from the View menu once per page and handed down,
// so its samples agree.
const QString HeadingOpen = QStringLiteral("<p><font face=\"Arial\" size=\"2\"><u>");

} // namespace

void frmMain::ClearDisplay()
{
    NavigateBlank(*webDisplay);
}

void frmMain::CreateDisplay(std::int32_t lIndex)
{
    try {
        // One look at the settings file for the whole page, however many faces read it.
        const rt::SettingsSnapshot snapshot;
        QString page;
        const bool bold = mnuViewBold->Checked();
        const bool italic = mnuViewItalic->Checked();
        const bool underline = mnuViewUnderline->Checked();
        const bool strikethrough = mnuViewStrikethrough->Checked();

        std::vector<ui::Node*> compared;
        // SelectionPage also fills compared, so it has to run before the size is tested below.
        ui::Node& node = tvFontTree->Nodes(SelectionPage(lIndex, compared));
        // Tested first: with several faces selected, the kind of the single node no longer
        // matters.
        if (compared.size() > 1) {
            page = ComparisonPageHTML(compared, bold, italic, underline, strikethrough);
        } else if (node.Tag == DeviceTag && tvFontTree->Filtered()) {
            page = SearchDevicePage(node, bold, italic, underline, strikethrough);
        } else if (node.Tag == DeviceTag) {
            // Child() is asked for only when there is one; an empty device gets a notice instead.
            if (node.Children() > 0) {
                // An estimate that spares repeated growth, not a limit: 100 faces reserve 64,000
                // characters.
                page.reserve(node.Children() * 640);
                ui::Node* child = &node.Child();
                for (;;) {
                    page += DeviceEntryHTML(child->Text(), bold, italic, underline, strikethrough);
                    // The last sibling is recognised by its address, and the test comes before
                    // Next() so that the walk never steps past it.
                    if (child == &child->LastSibling())
                        break;
                    child = &child->Next();
                }
            } else {
                page += NoFontsHTML(node.Text());
            }
        } else {
            page += FacePageHTML(node.Text(), bold, italic, underline, strikethrough);
        }
        webDisplay->Document().Body().SetInnerHTML(page);
    } catch (...) {
        modMain::ReportCurrentError(QStringLiteral("frmMain:CreateDisplay"),
            QCoreApplication::translate("frmMain", "Fail to display the font report."), true);
        // Keeps the previous selection's page from staying on view as if it belonged to this one.
        ClearDisplay();
    }
}

// One sample for each of the seven HTML font sizes, which GetPointSize labels from 8 to 36 points.
QString frmMain::FacePageHTML(const QString& strFace, bool bBold, bool bItalic, bool bUnderline, bool bStrikethrough)
{
    // Tested without styles: the question is whether the face can be used at all, not whether it
    // has a bold or italic form.
    if (!CanDisplayFont(strFace, 10, false, false, false, false)) {
        const QString drawn = DrawnSamples::FamilyPageHTML(
            strFace, { bBold, bItalic, bUnderline, bStrikethrough }, webDisplay->View()->devicePixelRatioF());
        return drawn.isEmpty() ? DeviceFontHTML(strFace) : drawn;
    }
    QString page;
    for (std::int32_t size = 1; size <= 7; ++size)
        page += FontSampleHTML(strFace, size, bBold, bItalic, bUnderline, bStrikethrough);
    return page;
}

// The short form of FacePageHTML for lists: the same test and fallbacks, but a single sample at
// HTML size 3, labelled 12 points.
QString frmMain::DeviceEntryHTML(const QString& strFace, bool bBold, bool bItalic, bool bUnderline, bool bStrikethrough)
{
    if (!CanDisplayFont(strFace, 10, false, false, false, false)) {
        const QString drawn = DrawnSamples::FamilyBlockHTML(
            strFace, 3, { bBold, bItalic, bUnderline, bStrikethrough }, webDisplay->View()->devicePixelRatioF());
        return drawn.isEmpty() ? DeviceFontHTML(strFace) : drawn;
    }
    return FontSampleHTML(strFace, 3, bBold, bItalic, bUnderline, bStrikethrough);
}

// Tries the font on lblFontTest and takes an exception as the answer no. The label keeps whatever
// was set, so nothing else should rely on its font.
bool frmMain::CanDisplayFont(
    const QString& strFace, std::int32_t lSize, bool bBold, bool bItalic, bool bUnderline, bool bStrikethrough)
{
    try {
        lblFontTest->SetFontName(strFace);
        lblFontTest->SetFontSize(static_cast<float>(lSize));
        lblFontTest->SetFontBold(bBold);
        lblFontTest->SetFontItalic(bItalic);
        lblFontTest->SetFontUnderline(bUnderline);
        lblFontTest->SetFontStrikethru(bStrikethrough);
        return true;
    } catch (...) {
        return false;
    }
}

QString frmMain::FontSampleHTML(
    const QString& strFace, std::int32_t lSize, bool bBold, bool bItalic, bool bUnderline, bool bStrikethrough)
{
    const QString face = HtmlText(strFace);
    const QString custom = clsSettings().CustomText();
    QString html;
    // The face name is counted twice because it appears in the heading and in the font's
    // attribute: 10 and 50 characters of custom text reserve 390.
    html.reserve(320 + 2 * face.size() + custom.size());
    AppendSampleHeading(html, face, lSize, bBold, bItalic, bUnderline, bStrikethrough);
    if (bBold)
        html += QStringLiteral("<b>");
    if (bItalic)
        html += QStringLiteral("<i>");
    if (bUnderline)
        html += QStringLiteral("<u>");
    if (bStrikethrough)
        html += QStringLiteral("<strike>");
    // A face that lacks characters of its lines shows boxes for them, never another face's glyphs,
    // and, when it lacks the usual letters, first a line it draws itself: what the face is for.
    const OwnGlyphs::Additions own = OwnGlyphs::ForFace(strFace, bBold, bItalic, custom);
    // Escaped after CssFamily has formed the name, since a bare quotation mark would end the
    // attribute it stands in.
    html += QStringLiteral("<font face=\"") + HtmlText(CssFamily(strFace));
    if (own.lacking)
        html += QStringLiteral(", ") + OwnGlyphs::FallbackFamily();
    html += QStringLiteral("\" size=\"") + QString::number(lSize) + QStringLiteral("\">");
    if (!own.ownLine.isEmpty()) {
        html += HtmlText(own.ownLine);
        html += QStringLiteral("<br>");
    }
    // The user's own text goes in as written, so that markup in it takes effect.
    if (!custom.isEmpty()) {
        html += custom;
        html += QStringLiteral("<br>");
    }
    html += QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ<br>abcdefghijklmnopqrstuvwxyz<br>0123456789</font>");
    // The styles close in the reverse of the order they were opened, so that the elements nest
    // properly.
    if (bStrikethrough)
        html += QStringLiteral("</strike>");
    if (bUnderline)
        html += QStringLiteral("</u>");
    if (bItalic)
        html += QStringLiteral("</i>");
    if (bBold)
        html += QStringLiteral("</b>");
    html += QStringLiteral("</p>");
    return html;
}

// Expects a face name that is already escaped, and leaves the paragraph open for FontSampleHTML to
// close. Size 3 with bold and italic reads "Point Size = 12, Bold, Italic" after the name.
void frmMain::AppendSampleHeading(QString& html, const QString& escapedFace, std::int32_t lSize, bool bBold,
    bool bItalic, bool bUnderline, bool bStrikethrough)
{
    // The size is filled in before the pieces are joined, so a percent sign in a face name is left
    // alone.
    html += HeadingOpen + escapedFace
        + QCoreApplication::translate("frmMain", " - Point Size = %1").arg(GetPointSize(lSize));
    if (bBold)
        html += QCoreApplication::translate("frmMain", ", Bold");
    if (bItalic)
        html += QCoreApplication::translate("frmMain", ", Italic");
    if (bUnderline)
        html += QCoreApplication::translate("frmMain", ", Underline");
    if (bStrikethrough)
        html += QCoreApplication::translate("frmMain", ", Strikethrough");
    html += QStringLiteral("</u></font><br>");
}

// The notices are the program's own texts, free of markup in every language.
QString frmMain::DeviceFontHTML(const QString& strFace)
{
    // Unlike a sample's heading, the notice closes the whole paragraph, so it can stand between
    // other entries of a list.
    return HeadingOpen + HtmlText(strFace) + QStringLiteral("</u><br>")
        + QCoreApplication::translate("frmMain", "This is a device specific font which can't be displayed.")
        + QStringLiteral("</font></p>");
}

QString frmMain::NoFontsHTML(const QString& strDevice)
{
    return HeadingOpen + HtmlText(strDevice) + QStringLiteral("</u><br>")
        + QCoreApplication::translate("frmMain", "This device does not appear to have any fonts associated with it.")
        + QStringLiteral("</font></p>");
}

std::int32_t frmMain::GetPointSize(std::int32_t lHTMLSize)
{
    switch (lHTMLSize) {
    case 1:
        return 8;
    case 2:
        return 10;
    case 3:
        return 12;
    case 4:
        return 14;
    case 5:
        return 18;
    case 6:
        return 24;
    case 7:
        return 36;
    default:
        // A size outside 1 to 7 is labelled like size 1.
        return 8;
    }
}
