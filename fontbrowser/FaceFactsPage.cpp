/*
 * Builds the HTML fragments that tell what is known of a font: the facts of a face and the files
 * it comes from, the facts of a font resident in a printer, and a sample line in each style of a
 * family. The builders keep no state between calls and return markup without html or body
 * elements. Values are gathered as plain text and become markup at the last step, through
 * FieldHTML where long text should fold, or through HtmlText alone where it should stay whole.
 */
#include "FaceFactsPage.h"

#include "fontfacts/ShownText.h"
#include "modBrowser.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLocale>
#include <climits>

namespace FaceFactsPage {

namespace {

// The value goes in as it is, so it must already be markup. The label is not escaped either: a
// translation holding "<" or "&" would be read as HTML.
QString Row(const QString& label, const QString& valueHtml)
{
    return QStringLiteral("<tr><th scope=\"row\">") + label + QStringLiteral("</th><td>") + valueHtml
        + QStringLiteral("</td></tr>");
}

// Takes plain text, unlike Row, and escapes it through FieldHTML; markup passed here would show as
// its source. A value that is empty or only white space leaves no row at all.
void AddField(QString& rows, const QString& label, const QString& text)
{
    if (!text.trimmed().isEmpty())
        rows += Row(label, FieldHTML(text));
}

QString Number(double value)
{
    return QLocale().toString(value, 'g', 6);
}

// The result is plain text, so each caller escapes it. With bitmap sizes 10 and 12, in the first
// face of a collection of two, the format's name is followed by ", 10, 12 pixels, face 1 of 2 in a
// collection".
QString FormatOf(const fontfacts::FaceFacts& f)
{
    QString format = f.format;
    if (!f.bitmapSizes.isEmpty()) {
        QStringList sizes;
        for (const int size : f.bitmapSizes)
            sizes.append(QString::number(size));
        format += QStringLiteral(", ")
            + QCoreApplication::translate("FaceFactsPage", "%1 pixels").arg(sizes.join(QStringLiteral(", ")));
    }
    // The index counts from 0 and is shown from 1. A file of one face says nothing of collections.
    if (f.faces > 1)
        format += QStringLiteral(", ")
            + QCoreApplication::translate("FaceFactsPage", "face %1 of %2 in a collection")
                  .arg(f.index + 1)
                  .arg(f.faces);
    return format;
}

} // namespace

QString FieldHTML(const QString& text)
{
    // The cut comes after Visible, so ShownLength counts the characters as shown, and before
    // HtmlText, so it cannot fall inside an entity such as &amp;.
    const fontfacts::Shown shown = fontfacts::Split(fontfacts::Visible(text), ShownLength);
    QString html = HtmlText(shown.head);
    // The count picks the plural form; no text shown here holds INT_MAX characters.
    const int length = static_cast<int>(std::min<qsizetype>(shown.head.size() + shown.rest.size(), INT_MAX));
    // The hidden part continues the head and does not repeat it, while the count covers both: a
    // head of 300 and a rest of 200 give 500.
    if (!shown.rest.isEmpty())
        html += QStringLiteral("<details><summary>")
            + QCoreApplication::translate("FaceFactsPage", "Show all (%Ln characters)", nullptr, length)
            + QStringLiteral("</summary>") + HtmlText(shown.rest) + QStringLiteral("</details>");
    return html;
}

QString FactsHTML(const QString& faceName, const QList<fontfacts::FaceFacts>& files)
{
    QString page = QStringLiteral("<h1>") + FieldHTML(faceName) + QStringLiteral("</h1>");
    // Points into the caller's list, which stays unchanged throughout the call. The facts table
    // describes the first file that could be read; the others appear only in the table of files.
    const fontfacts::FaceFacts* first = nullptr;
    for (const fontfacts::FaceFacts& f : files)
        if (f.read) {
            first = &f;
            break;
        }
    // Returns before either table is begun, so the code below can rely on a file that was read.
    if (!first)
        return page + QStringLiteral("<p>")
            + QCoreApplication::translate("FaceFactsPage", "No file of this face can be read.")
            + QStringLiteral("</p>");
    const fontfacts::FaceFacts& f = *first;
    QString rows;
    AddField(rows, QCoreApplication::translate("FaceFactsPage", "Family"), f.family);
    AddField(rows, QCoreApplication::translate("FaceFactsPage", "Style"), f.style);
    AddField(rows, QCoreApplication::translate("FaceFactsPage", "Full name"), f.fullName);
    AddField(rows, QCoreApplication::translate("FaceFactsPage", "PostScript name"), f.postScriptName);
    AddField(rows, QCoreApplication::translate("FaceFactsPage", "Version"), f.version);
    AddField(rows, QCoreApplication::translate("FaceFactsPage", "Designer"), f.designer);
    AddField(rows, QCoreApplication::translate("FaceFactsPage", "Designer's address"), f.designerUrl);
    // The vendor's name is preferred, its identifier stands in for a missing name, and with
    // neither the row is left out.
    AddField(rows, QCoreApplication::translate("FaceFactsPage", "Vendor"), f.vendor.isEmpty() ? f.vendorId : f.vendor);
    AddField(rows, QCoreApplication::translate("FaceFactsPage", "Vendor's address"), f.vendorUrl);
    AddField(rows, QCoreApplication::translate("FaceFactsPage", "Copyright"), f.copyright);
    AddField(rows, QCoreApplication::translate("FaceFactsPage", "Trademark"), f.trademark);
    AddField(rows, QCoreApplication::translate("FaceFactsPage", "Licence"), f.licence);
    AddField(rows, QCoreApplication::translate("FaceFactsPage", "Licence address"), f.licenceUrl);
    AddField(rows, QCoreApplication::translate("FaceFactsPage", "Description"), f.description);
    // Row and not AddField: the format is shown in full, however many bitmap sizes it lists.
    rows += Row(QCoreApplication::translate("FaceFactsPage", "Format"), HtmlText(FormatOf(f)));
    if (!f.axes.isEmpty()) {
        QStringList axes;
        // All five values go to one arg call, which replaces them in a single pass: a "%1" inside
        // an axis name stays text and is not filled by a later value. A weight axis could read
        // "Weight (wght): 100 to 900, default 400".
        for (const fontfacts::Axis& a : f.axes)
            axes.append(QCoreApplication::translate("FaceFactsPage", "%1 (%2): %3 to %4, default %5")
                            .arg(fontfacts::Visible(a.name.isEmpty() ? a.tag : a.name), a.tag, Number(a.minimum),
                                Number(a.maximum), Number(a.standard)));
        rows += Row(
            QCoreApplication::translate("FaceFactsPage", "Variable axes"), HtmlText(axes.join(QStringLiteral("; "))));
        // Inside the test for axes, so named instances are listed only for a face that has axes.
        if (!f.instances.isEmpty())
            AddField(rows, QCoreApplication::translate("FaceFactsPage", "Named instances"),
                f.instances.join(QStringLiteral(", ")));
    }
    rows += Row(QCoreApplication::translate("FaceFactsPage", "Colour glyphs"),
        f.colourFormats.isEmpty() ? QCoreApplication::translate("FaceFactsPage", "None")
                                  : HtmlText(QCoreApplication::translate("FaceFactsPage", "Yes (%1)")
                                                 .arg(f.colourFormats.join(QStringLiteral(", ")))));
    rows += Row(
        QCoreApplication::translate("FaceFactsPage", "Glyphs"), QLocale().toString(static_cast<qlonglong>(f.glyphs)));
    rows += Row(QCoreApplication::translate("FaceFactsPage", "Characters"),
        QLocale().toString(static_cast<qlonglong>(f.characters)));
    if (!f.languages.isEmpty()) {
        QStringList names;
        for (const QString& tag : f.languages)
            names.append(fontfacts::LanguageName(tag));
        // Sorted after the tags have become names, since the names are what the reader sees; the
        // order of the tags would look random.
        names.sort(Qt::CaseInsensitive);
        rows += Row(QCoreApplication::translate("FaceFactsPage", "Languages (%1)").arg(f.languages.size()),
            FieldHTML(names.join(QStringLiteral(", "))));
    }
    if (!f.features.isEmpty())
        rows += Row(QCoreApplication::translate("FaceFactsPage", "OpenType features"),
            FieldHTML(f.features.join(QStringLiteral(", "))));
    page += QStringLiteral("<table class=\"facts\">") + rows + QStringLiteral("</table>");

    page += QStringLiteral("<h2>") + QCoreApplication::translate("FaceFactsPage", "Files")
        + QStringLiteral("</h2><table class=\"files\"><tr><th scope=\"col\">")
        + QCoreApplication::translate("FaceFactsPage", "File") + QStringLiteral("</th><th scope=\"col\">")
        + QCoreApplication::translate("FaceFactsPage", "Style") + QStringLiteral("</th><th scope=\"col\">")
        + QCoreApplication::translate("FaceFactsPage", "Format") + QStringLiteral("</th></tr>");
    // Every file has its row, the one described above included. A file that could not be read
    // leaves its style blank and gives the reason in place of its format.
    for (const fontfacts::FaceFacts& file : files)
        page += QStringLiteral("<tr><td>") + FieldHTML(file.path) + QStringLiteral("</td><td>")
            + (file.read ? FieldHTML(file.style) : QString()) + QStringLiteral("</td><td>")
            + HtmlText(file.read ? FormatOf(file)
                                 : QCoreApplication::translate("FaceFactsPage", "Cannot be read: %1").arg(file.why))
            + QStringLiteral("</td></tr>");
    return page + QStringLiteral("</table>");
}

QString ResidentFontHTML(
    const QString& printer, const QString& fontName, const std::optional<gdi::ResidentFontFacts>& facts)
{
    QString page = QStringLiteral("<h1>") + FieldHTML(fontName) + QStringLiteral("</h1>");
    // Without facts the page is the heading and one sentence, with no table.
    if (!facts)
        return page + QStringLiteral("<p>")
            + QCoreApplication::translate("FaceFactsPage", "The printer %1 says nothing more of this font.")
                  .arg(FieldHTML(printer))
            + QStringLiteral("</p>");
    QString rows;
    rows += Row(QCoreApplication::translate("FaceFactsPage", "Printer"), FieldHTML(printer));
    AddField(rows, QCoreApplication::translate("FaceFactsPage", "Encoding"), facts->encoding);
    AddField(rows, QCoreApplication::translate("FaceFactsPage", "Version"), facts->version);
    AddField(rows, QCoreApplication::translate("FaceFactsPage", "Character set"), facts->charset);
    // The two known words are matched exactly, case included. Another status is shown as it came,
    // and an empty one loses its row in AddField.
    const QString status = facts->status == QLatin1String("ROM")
        ? QCoreApplication::translate("FaceFactsPage", "Built into the printer (ROM)")
        : facts->status == QLatin1String("Disk")
        ? QCoreApplication::translate("FaceFactsPage", "On a disk in the printer")
        : facts->status;
    AddField(rows, QCoreApplication::translate("FaceFactsPage", "Where it is kept"), status);
    return page + QStringLiteral("<table class=\"facts\">") + rows + QStringLiteral("</table>");
}

// The samples name no file: the page renderer picks each face by family, weight, slant and width,
// so what it draws depends on its own font matching.
QString StylesHTML(const QString& family, const QList<fontfacts::FaceFile>& styles, const QString& sample)
{
    QString page = QStringLiteral("<h2>")
        + QCoreApplication::translate("FaceFactsPage", "Styles (%1)").arg(styles.size()) + QStringLiteral("</h2>");
    // The name ends up inside a style attribute in double quotes, hence HtmlText over the CSS
    // form: a bare quote there would end the attribute.
    const QString face = HtmlText(CssFamily(family));
    for (const fontfacts::FaceFile& s : styles) {
        // The higher bound is tested first, as 110 is also above 0: 110 gives oblique, 100 italic
        // and 0 normal. The weight is then held to 1..1000, the range CSS accepts, since a
        // renderer drops a declaration outside it; a width of 250 becomes 200%.
        const QString slant = s.slant >= 110 ? QStringLiteral("oblique")
            : s.slant > 0                    ? QStringLiteral("italic")
                                             : QStringLiteral("normal");
        page += QStringLiteral("<p class=\"style\"><span class=\"style-name\">") + FieldHTML(s.style)
            + QStringLiteral(
                "</span><br><span style=\"font-family: %1; font-weight: %2; font-style: %3; font-stretch: %4%; "
                "font-size: 18pt\">")
                  .arg(face)
                  .arg(std::clamp(s.cssWeight, 1, 1000))
                  .arg(slant)
                  .arg(std::clamp(s.width, 50, 200))
            + HtmlText(sample) + QStringLiteral("</span></p>");
    }
    return page;
}

} // namespace FaceFactsPage
