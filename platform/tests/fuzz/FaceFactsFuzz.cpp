// Fuzz target for a face's facts: arbitrary bytes as a font file, read for its facts, its
// characters and its bitmap strikes drawn, as layout tables, and as names to show. Nothing may crash or read out of
// bounds.
#include "fontfacts/BitmapText.h"
#include "fontfacts/FaceFacts.h"
#include "fontfacts/LayoutFeatures.h"
#include "fontfacts/OutlineText.h"
#include "fontfacts/ShownText.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static QTemporaryDir dir;
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QString path = dir.path() + QStringLiteral("/face");
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(bytes);
    }
    // The first byte picks the face of a collection.
    const int index = size > 0 ? data[0] % 3 : 0;
    const fontfacts::FaceFacts facts = fontfacts::ReadFaceFacts(path, index);
    for (const QString& field : { facts.family, facts.style, facts.fullName, facts.copyright, facts.description })
        (void)fontfacts::Split(fontfacts::Visible(field), 300);
    for (const QString& lang : facts.languages)
        (void)fontfacts::LanguageName(lang);
    (void)fontfacts::ReadCoverage(path, index);
    fontfacts::BitmapTextStyle style;
    style.italic = style.bold = (size > 1 && (data[1] & 1));
    (void)fontfacts::DrawBitmapText(path, index, 1 + (size > 2 ? data[2] % 40 : 12), QStringLiteral("Ag\u00e9"), style);
    (void)fontfacts::DrawOutlineText(
        path, index, 1 + (size > 2 ? data[2] % 40 : 12), QStringLiteral("Ag\u00e9"), style);
    (void)fontfacts::FeatureTags(bytes);
    (void)fontfacts::Visible(QString::fromUtf8(bytes));
    (void)fontfacts::LanguageName(QString::fromUtf8(bytes.left(64)));
    return 0;
}
