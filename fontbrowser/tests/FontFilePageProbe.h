#pragma once
// What a font-file page shows: each sample's heading and the face it is drawn in, that face looked
// up as the page renderer looks a family up (fontconfig's best match for it). Read while the
// preview is open, when the file's faces are added.
#include <QRegularExpression>
#include <QString>
#include <fontconfig/fontconfig.h>
#include <vector>

struct ShownSample {
    QString heading; // "Glyphary Preview Regular - Point Size = 8"
    QString file; // the font file the sample is drawn from
    int index = -1; // and its face there
};

inline std::vector<ShownSample> SamplesOf(const QString& page)
{
    std::vector<ShownSample> samples;
    static const QRegularExpression sample(
        QStringLiteral("<u>([^<]*) - Point Size = (\\d+)</u></font><br><font face=\"([^\"]*)\" size=\"\\d\">"));
    for (const QRegularExpressionMatch& m : sample.globalMatch(page)) {
        ShownSample s;
        s.heading = m.captured(1) + QStringLiteral(" - Point Size = ") + m.captured(2);
        FcPattern* p = FcPatternCreate();
        const QByteArray family = m.captured(3).toUtf8();
        FcPatternAddString(p, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.constData()));
        FcConfigSubstitute(nullptr, p, FcMatchPattern);
        FcDefaultSubstitute(p);
        FcResult result = FcResultNoMatch;
        if (FcPattern* match = FcFontMatch(nullptr, p, &result)) {
            FcChar8* file = nullptr;
            if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch)
                s.file = QString::fromUtf8(reinterpret_cast<const char*>(file));
            FcPatternGetInteger(match, FC_INDEX, 0, &s.index);
            FcPatternDestroy(match);
        }
        FcPatternDestroy(p);
        samples.push_back(s);
    }
    return samples;
}

// The seven samples a face of the file should get, each drawn from that face.
inline std::vector<ShownSample> SevenOf(const QString& name, const QString& file, int index = 0)
{
    std::vector<ShownSample> samples;
    for (const int points : { 8, 10, 12, 14, 18, 24, 36 })
        samples.push_back({ name + QStringLiteral(" - Point Size = ") + QString::number(points), file, index });
    return samples;
}

inline bool operator==(const ShownSample& a, const ShownSample& b)
{
    return a.heading == b.heading && a.file == b.file && a.index == b.index;
}

inline std::ostream& operator<<(std::ostream& out, const ShownSample& s)
{
    return out << s.heading.toStdString() << " from " << s.file.toStdString() << " #" << s.index;
}
