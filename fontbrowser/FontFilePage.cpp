/*
 * Builds a font file's preview by appending a section for each face in the order given. An outline
 * face gets the main window's sample block at sizes 1 to 7, relabelled with its own family and
 * style. Another face is drawn from its file and index instead, with a notice as the fallback.
 */
#include "FontFilePage.h"

#include "DrawnSamples.h"
#include "frmMain.h"
#include "modBrowser.h"

#include <QCoreApplication>
#include <QGuiApplication>

namespace FontFilePage {

namespace {

QString ShownName(const gdi::ResourceFace& face)
{
    return face.style.isEmpty() ? face.family : face.family + QLatin1Char(' ') + face.style;
}

// The main window's sample block, drawn in the face's own name and headed by its family and style.
QString Sample(const gdi::ResourceFace& face, int size)
{
    QString block = frmMain::FontSampleHTML(face.drawnAs, size, false, false, false, false);
    const QString heading = HtmlText(face.drawnAs)
        + QCoreApplication::translate("frmMain", " - Point Size = %1").arg(frmMain::GetPointSize(size));
    // The search includes the point size text, so the name on its own elsewhere in the block does
    // not match. Without a match the block keeps drawnAs.
    const qsizetype at = block.indexOf(heading);
    if (at >= 0)
        block.replace(at, HtmlText(face.drawnAs).size(), HtmlText(ShownName(face)));
    return block;
}

} // namespace

QString HTML(const std::vector<gdi::ResourceFace>& faces)
{
    if (faces.empty())
        return frmMain::DeviceFontHTML(QString());
    QString page;
    for (const gdi::ResourceFace& face : faces) {
        if (faces.size() > 1)
            page += QStringLiteral("<h3>") + HtmlText(ShownName(face)) + QStringLiteral("</h3>");
        if (!face.outline) {
            // Drawn by the program from the file itself, else the notice.
            QString drawn;
            for (int size = 1; size <= 7; ++size)
                drawn += DrawnSamples::FileBlockHTML(
                    ShownName(face), face.file, face.index, size, {}, qGuiApp->devicePixelRatio());
            // One size that drew is enough to leave out the notice.
            page += drawn.isEmpty() ? frmMain::DeviceFontHTML(ShownName(face)) : drawn;
            continue;
        }
        for (int size = 1; size <= 7; ++size)
            page += Sample(face, size);
    }
    return page;
}

} // namespace FontFilePage
