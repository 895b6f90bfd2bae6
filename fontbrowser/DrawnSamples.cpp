#include "DrawnSamples.h"

#include "clsSettings.h"
#include "frmMain.h"
#include "modBrowser.h"

#include "fontfacts/BitmapText.h"
#include "fontfacts/FaceFiles.h"
#include "fontfacts/OutlineText.h"
#include "fontfacts/ShownText.h"

#include <QBuffer>
#include <QCache>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QRegularExpression>
#include <QTextDocumentFragment>

#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>

#include <sys/stat.h>

namespace DrawnSamples {

namespace {

// The page's text colour.
const QColor Ink = Qt::black;

// A hostile sentence is cut long before it is drawn: so much markup read, so many lines and
// characters of it drawn, and no picture wider than this (CSS pixels), its text clipped.
constexpr qsizetype MaxMarkup = 4096; // Qt reads deeply nested markup in time that grows fast with it
constexpr int MaxCustomLines = 8;
constexpr int MaxLineCharacters = 256;
constexpr int MaxPictureWidth = 4096;
// Drawn pictures kept for the session, by the characters of their tags (two bytes each).
constexpr int CachedCharacters = 24 * 1024 * 1024;
constexpr int CachedKinds = 8192;
constexpr qint64 MaxDrawnFile = 32LL * 1024 * 1024;
// fontconfig's weights: semibold and above count as bold.
constexpr int BoldWeight = 180;

struct Source {
    QString path;
    int index = 0;
    bool scalable = false;
    bool makeBold = false; // the face is not bold itself
    bool makeItalic = false;
    QString stamp; // the file's size and time: a file changed within the session is drawn again
};

// Read for every file of a family at every entry of a device page: one stat, no date made of it.
QString StampOf(const QString& path)
{
    struct stat st { };
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return QStringLiteral("-");
    return QString::number(static_cast<qint64>(st.st_size)) + QLatin1Char('@')
        + QString::number(static_cast<qint64>(st.st_mtim.tv_sec)) + QLatin1Char('.')
        + QString::number(static_cast<qint64>(st.st_mtim.tv_nsec));
}

qint64 SizeOf(const QString& path)
{
    struct stat st { };
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? static_cast<qint64>(st.st_size) : -1;
}

double PixelsOf(int htmlSize, double ratio)
{
    return frmMain::GetPointSize(htmlSize) * 96.0 / 72.0 * ratio;
}

// What a face's file is, read once a session: a family of bitmap files is looked through at every size.
struct Kind {
    bool readable = false; // FreeType reads a face there
    QList<int> strikes; // none for a scalable face
};
Kind KindOf(const QString& path, int index)
{
    static QHash<QString, Kind> known;
    const QString key = QString::number(index) + QLatin1Char('|') + StampOf(path) + QLatin1Char('|') + path;
    if (const auto it = known.constFind(key); it != known.constEnd())
        return *it;
    if (known.size() >= CachedKinds)
        known.clear();
    Kind kind;
    // Only a file on disk: fontconfig also lists faces Qt was given in memory, which no path opens.
    // FreeType reads a bitmap file whole each time it opens it: a file far beyond any real face's is
    // not drawn.
    if (path.startsWith(QLatin1Char('/')) && SizeOf(path) <= MaxDrawnFile) {
        kind.strikes = fontfacts::BitmapStrikes(path, index);
        kind.readable = !kind.strikes.isEmpty() || fontfacts::IsScalableFace(path, index);
    }
    known.insert(key, kind);
    return kind;
}

// How far the face's best strike is from the size: the largest not above it, else the smallest.
int StrikeMiss(const QList<int>& strikes, int pixels)
{
    int below = -1, above = INT_MAX;
    for (const int s : strikes) {
        if (s <= pixels)
            below = std::max(below, s);
        else
            above = std::min(above, s);
    }
    if (below >= 0)
        return pixels - below;
    return above == INT_MAX ? INT_MAX / 2 : 1000 + above - pixels;
}

// The family's file that draws the styles asked for: the face with most of them and none other,
// of normal width, and among bitmap files the one whose strike fits the size best.
std::optional<Source> Choose(const QString& family, const Styles& styles, int pixels)
{
    const QList<fontfacts::FaceFile> files = fontfacts::FilesOfFamily(family);
    std::optional<Source> best;
    long long bestScore = 0;
    for (const fontfacts::FaceFile& f : files) {
        const bool bold = f.weight >= BoldWeight, italic = f.slant > 0;
        const Kind kind = KindOf(f.path, f.index);
        if (!kind.readable)
            continue;
        const QList<int>& strikes = kind.strikes;
        long long score = 0;
        if ((bold && !styles.bold) || (italic && !styles.italic))
            score -= 1'000'000'000; // a last resort: a family of bold faces only is still drawn
        score += ((bold && styles.bold) + (italic && styles.italic)) * 100'000'000LL;
        score -= std::abs(f.width - 100) * 1'000'000LL;
        if (!strikes.isEmpty())
            score -= StrikeMiss(strikes, pixels);
        if (!best || score > bestScore) {
            best = Source { f.path, f.index, strikes.isEmpty(), styles.bold && !bold, styles.italic && !italic, {} };
            bestScore = score;
        }
    }
    if (best)
        best->stamp = StampOf(best->path);
    return best;
}

// A CSS length: two decimals at most, none where it is whole.
QString Number(double v)
{
    static const QRegularExpression zeros(QStringLiteral("\\.?0+$"));
    return QString::number(v, 'f', 2).remove(zeros);
}

// The line's picture as a tag, or nothing where the face draws none of it.
QString Tag(QImage image, double ratio, const QString& line)
{
    if (image.isNull())
        return {};
    const int widest = static_cast<int>(MaxPictureWidth * ratio);
    if (image.width() > widest)
        image = image.copy(0, 0, widest, image.height());
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        return {};
    return QStringLiteral("<img class=\"") + PictureClass() + QStringLiteral("\" src=\"data:image/png;base64,")
        + QString::fromLatin1(png.toBase64()) + QStringLiteral("\" style=\"width:") + Number(image.width() / ratio)
        + QStringLiteral("px;height:") + Number(image.height() / ratio) + QStringLiteral("px\" alt=\"") + HtmlText(line)
        + QStringLiteral("\">");
}

QString Key(const Source& source, int htmlSize, const Styles& styles, double ratio, const QString& line)
{
    QString key;
    key.reserve(source.path.size() + source.stamp.size() + line.size() + 40);
    key += source.path + QLatin1Char('\n') + source.stamp + QLatin1Char('\n') + QString::number(source.index)
        + QLatin1Char('\n') + QString::number(htmlSize) + QLatin1Char('\n') + Number(ratio) + QLatin1Char('\n')
        + QLatin1Char(source.scalable ? 's' : 'b') + QLatin1Char(source.makeBold ? 'B' : '-')
        + QLatin1Char(source.makeItalic ? 'I' : '-') + QLatin1Char(styles.underline ? 'U' : '-')
        + QLatin1Char(styles.strikethrough ? 'S' : '-') + QLatin1Char('\n') + line;
    return key;
}

// Each line's tag, from the session's pictures or drawn, those missing with one reading of the file.
QStringList Tags(const Source& source, int htmlSize, const Styles& styles, double ratio, const QStringList& lines)
{
    static QCache<QString, QString> drawn(CachedCharacters);
    QStringList tags, keys, missing;
    QList<int> at;
    for (const QString& line : lines) {
        keys << Key(source, htmlSize, styles, ratio, line);
        const QString* known = drawn.object(keys.last());
        tags << (known ? *known : QString());
        if (!known) {
            at << static_cast<int>(tags.size() - 1);
            missing << line;
        }
    }
    if (missing.isEmpty())
        return tags;
    fontfacts::BitmapTextStyle style;
    style.bold = source.makeBold;
    style.italic = source.makeItalic;
    style.underline = styles.underline;
    style.strikeout = styles.strikethrough;
    style.ink = Ink;
    const double pixels = PixelsOf(htmlSize, ratio);
    const QList<QImage> images = source.scalable
        ? fontfacts::DrawOutlineLines(source.path, source.index, pixels, missing, style)
        : fontfacts::DrawBitmapLines(source.path, source.index, static_cast<int>(std::lround(pixels)), missing, style);
    for (qsizetype i = 0; i < at.size(); ++i) {
        const QString tag = Tag(images.value(i), ratio, missing[i]);
        tags[at[i]] = tag;
        const QString& key = keys[at[i]];
        drawn.insert(
            key, new QString(tag), static_cast<int>(std::min<qsizetype>(tag.size() + key.size(), INT_MAX / 2)));
    }
    return tags;
}

QString Block(const QString& name, const Source& source, int htmlSize, const Styles& styles, double ratio)
{
    QString lines;
    for (const QString& tag : Tags(source, htmlSize, styles, ratio, SampleLines(clsSettings().CustomText()))) {
        if (tag.isEmpty())
            continue;
        if (!lines.isEmpty())
            lines += QStringLiteral("<br>");
        lines += tag;
    }
    if (lines.isEmpty())
        return {};
    QString block;
    frmMain::AppendSampleHeading(
        block, HtmlText(name), htmlSize, styles.bold, styles.italic, styles.underline, styles.strikethrough);
    return block + lines + QStringLiteral("</p>");
}

double SaneRatio(double ratio)
{
    return ratio >= 1 && ratio <= 4 ? ratio : 1;
}

} // namespace

QStringList SampleLines(const QString& customMarkup)
{
    // The same sentence is asked for by every face of a device's page: its text is read once.
    static QString lastMarkup;
    static QStringList lastLines;
    static bool read = false;
    if (!read || customMarkup != lastMarkup) {
        QStringList lines;
        if (!customMarkup.isEmpty()) {
            const QString plain = QTextDocumentFragment::fromHtml(customMarkup.left(MaxMarkup)).toPlainText();
            for (QString line : plain.split(QRegularExpression(QStringLiteral("[\\n\\r\\x{2028}\\x{2029}]")))) {
                line = line.simplified();
                if (line.isEmpty())
                    continue;
                lines << fontfacts::Split(line, MaxLineCharacters).head;
                if (lines.size() == MaxCustomLines)
                    break;
            }
        }
        lines << QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ") << QStringLiteral("abcdefghijklmnopqrstuvwxyz")
              << QStringLiteral("0123456789");
        lastMarkup = customMarkup;
        lastLines = lines;
        read = true;
    }
    return lastLines;
}

QString FamilyBlockHTML(const QString& family, int htmlSize, const Styles& styles, double ratio)
{
    ratio = SaneRatio(ratio);
    const std::optional<Source> source
        = Choose(family, styles, static_cast<int>(std::lround(PixelsOf(htmlSize, ratio))));
    return source ? Block(family, *source, htmlSize, styles, ratio) : QString();
}

QString FamilyPageHTML(const QString& family, const Styles& styles, double ratio)
{
    QString page;
    for (int size = 1; size <= 7; ++size)
        page += FamilyBlockHTML(family, size, styles, ratio);
    return page;
}

QString FileBlockHTML(
    const QString& shownName, const QString& path, int index, int htmlSize, const Styles& styles, double ratio)
{
    ratio = SaneRatio(ratio);
    const Kind kind = KindOf(path, index);
    if (!kind.readable)
        return {};
    const Source source { path, index, kind.strikes.isEmpty(), styles.bold, styles.italic, StampOf(path) };
    return Block(shownName, source, htmlSize, styles, ratio);
}

QString PictureClass()
{
    return QStringLiteral("glyphx-drawn");
}

} // namespace DrawnSamples
