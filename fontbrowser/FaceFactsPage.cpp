#include "FaceFactsPage.h"

#include "fontfacts/ShownText.h"
#include "modBrowser.h"

#include <QFileInfo>
#include <QLocale>

namespace FaceFactsPage {

namespace {

QString Row(const QString& label, const QString& valueHtml)
{
    return QStringLiteral("<tr><th scope=\"row\">") + label + QStringLiteral("</th><td>") + valueHtml
        + QStringLiteral("</td></tr>");
}

void AddField(QString& rows, const QString& label, const QString& text)
{
    if (!text.trimmed().isEmpty())
        rows += Row(label, FieldHTML(text));
}

QString Number(double value)
{
    return QLocale().toString(value, 'g', 6);
}

QString FormatOf(const fontfacts::FaceFacts& f)
{
    QString format = f.format;
    if (!f.bitmapSizes.isEmpty()) {
        QStringList sizes;
        for (const int size : f.bitmapSizes)
            sizes.append(QString::number(size));
        format += QStringLiteral(", ") + sizes.join(QStringLiteral(", ")) + QStringLiteral(" pixels");
    }
    if (f.faces > 1)
        format += QStringLiteral(", face %1 of %2 in a collection").arg(f.index + 1).arg(f.faces);
    return format;
}

} // namespace

QString FieldHTML(const QString& text)
{
    const fontfacts::Shown shown = fontfacts::Split(fontfacts::Visible(text), ShownLength);
    QString html = HtmlText(shown.head);
    if (!shown.rest.isEmpty())
        html += QStringLiteral("<details><summary>Show all (%1 characters)</summary>")
                    .arg(QLocale().toString(static_cast<qlonglong>(shown.head.size() + shown.rest.size())))
            + HtmlText(shown.rest) + QStringLiteral("</details>");
    return html;
}

QString FactsHTML(const QString& faceName, const QList<fontfacts::FaceFacts>& files)
{
    QString page = QStringLiteral("<h1>") + FieldHTML(faceName) + QStringLiteral("</h1>");
    const fontfacts::FaceFacts* first = nullptr;
    for (const fontfacts::FaceFacts& f : files)
        if (f.read) {
            first = &f;
            break;
        }
    if (!first)
        return page + QStringLiteral("<p>No file of this face can be read.</p>");
    const fontfacts::FaceFacts& f = *first;
    QString rows;
    AddField(rows, QStringLiteral("Family"), f.family);
    AddField(rows, QStringLiteral("Style"), f.style);
    AddField(rows, QStringLiteral("Full name"), f.fullName);
    AddField(rows, QStringLiteral("PostScript name"), f.postScriptName);
    AddField(rows, QStringLiteral("Version"), f.version);
    AddField(rows, QStringLiteral("Designer"), f.designer);
    AddField(rows, QStringLiteral("Designer's address"), f.designerUrl);
    AddField(rows, QStringLiteral("Vendor"), f.vendor.isEmpty() ? f.vendorId : f.vendor);
    AddField(rows, QStringLiteral("Vendor's address"), f.vendorUrl);
    AddField(rows, QStringLiteral("Copyright"), f.copyright);
    AddField(rows, QStringLiteral("Trademark"), f.trademark);
    AddField(rows, QStringLiteral("Licence"), f.licence);
    AddField(rows, QStringLiteral("Licence address"), f.licenceUrl);
    AddField(rows, QStringLiteral("Description"), f.description);
    rows += Row(QStringLiteral("Format"), HtmlText(FormatOf(f)));
    if (!f.axes.isEmpty()) {
        QStringList axes;
        for (const fontfacts::Axis& a : f.axes)
            axes.append(QStringLiteral("%1 (%2): %3 to %4, default %5")
                            .arg(fontfacts::Visible(a.name.isEmpty() ? a.tag : a.name), a.tag, Number(a.minimum),
                                Number(a.maximum), Number(a.standard)));
        rows += Row(QStringLiteral("Variable axes"), HtmlText(axes.join(QStringLiteral("; "))));
        if (!f.instances.isEmpty())
            AddField(rows, QStringLiteral("Named instances"), f.instances.join(QStringLiteral(", ")));
    }
    rows += Row(QStringLiteral("Colour glyphs"),
        f.colourFormats.isEmpty()
            ? QStringLiteral("None")
            : HtmlText(QStringLiteral("Yes (") + f.colourFormats.join(QStringLiteral(", ")) + u')'));
    rows += Row(QStringLiteral("Glyphs"), QLocale().toString(static_cast<qlonglong>(f.glyphs)));
    rows += Row(QStringLiteral("Characters"), QLocale().toString(static_cast<qlonglong>(f.characters)));
    if (!f.languages.isEmpty()) {
        QStringList names;
        for (const QString& tag : f.languages)
            names.append(fontfacts::LanguageName(tag));
        names.sort(Qt::CaseInsensitive);
        rows += Row(
            QStringLiteral("Languages (%1)").arg(f.languages.size()), FieldHTML(names.join(QStringLiteral(", "))));
    }
    if (!f.features.isEmpty())
        rows += Row(QStringLiteral("OpenType features"), FieldHTML(f.features.join(QStringLiteral(", "))));
    page += QStringLiteral("<table class=\"facts\">") + rows + QStringLiteral("</table>");

    page += QStringLiteral(
        "<h2>Files</h2><table class=\"files\"><tr><th scope=\"col\">File</th><th scope=\"col\">Style</th>"
        "<th scope=\"col\">Format</th></tr>");
    for (const fontfacts::FaceFacts& file : files)
        page += QStringLiteral("<tr><td>") + FieldHTML(file.path) + QStringLiteral("</td><td>")
            + (file.read ? FieldHTML(file.style) : QString()) + QStringLiteral("</td><td>")
            + HtmlText(file.read ? FormatOf(file) : QStringLiteral("Cannot be read: ") + file.why)
            + QStringLiteral("</td></tr>");
    return page + QStringLiteral("</table>");
}

QString ResidentFontHTML(
    const QString& printer, const QString& fontName, const std::optional<gdi::ResidentFontFacts>& facts)
{
    QString page = QStringLiteral("<h1>") + FieldHTML(fontName) + QStringLiteral("</h1>");
    if (!facts)
        return page + QStringLiteral("<p>The printer ") + FieldHTML(printer)
            + QStringLiteral(" says nothing more of this font.</p>");
    QString rows;
    rows += Row(QStringLiteral("Printer"), FieldHTML(printer));
    AddField(rows, QStringLiteral("Encoding"), facts->encoding);
    AddField(rows, QStringLiteral("Version"), facts->version);
    AddField(rows, QStringLiteral("Character set"), facts->charset);
    const QString status = facts->status == QLatin1String("ROM") ? QStringLiteral("Built into the printer (ROM)")
        : facts->status == QLatin1String("Disk")                 ? QStringLiteral("On a disk in the printer")
                                                                 : facts->status;
    AddField(rows, QStringLiteral("Where it is kept"), status);
    return page + QStringLiteral("<table class=\"facts\">") + rows + QStringLiteral("</table>");
}

QString StylesHTML(const QString& family, const QList<fontfacts::FaceFile>& styles, const QString& sample)
{
    QString page = QStringLiteral("<h2>Styles (%1)</h2>").arg(styles.size());
    const QString face = HtmlText(CssFamily(family));
    for (const fontfacts::FaceFile& s : styles) {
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
