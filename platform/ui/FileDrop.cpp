#include "FileDrop.h"

#include <QFile>
#include <QMimeData>
#include <QSysInfo>
#include <QUrl>
#include <sys/stat.h>

namespace ui {

namespace {

// A list longer than anyone drags is read no further than this many names; the rest are only
// counted as left over.
constexpr int MaxLinesRead = 4096;

bool ThisMachine(const QString& host)
{
    return host.isEmpty() || host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0
        || host.compare(QSysInfo::machineHostName(), Qt::CaseInsensitive) == 0;
}

bool IsFolder(const QByteArray& path)
{
    struct stat st { };
    return ::stat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

} // namespace

FileDrop ReadFileDrop(const QMimeData* data)
{
    FileDrop drop;
    static const QString uriList = QStringLiteral("text/uri-list");
    if (!data || !data->hasFormat(uriList))
        return drop;
    const QByteArray list = data->data(uriList);
    int lines = 0;
    qsizetype start = 0;
    while (start < list.size()) {
        qsizetype end = list.indexOf('\n', start);
        if (end < 0)
            end = list.size();
        const QByteArray line = list.mid(start, end - start).trimmed();
        start = end + 1;
        // Comments and blank lines are allowed in the list.
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        if (++lines > MaxLinesRead) {
            ++drop.leftOver;
            continue;
        }
        const QUrl url = QUrl::fromEncoded(line, QUrl::StrictMode);
        if (!url.isValid() || url.scheme().compare(QLatin1String("file"), Qt::CaseInsensitive) != 0
            || !ThisMachine(url.host()))
            continue;
        // The name's own bytes, undone from their percent encoding.
        const QByteArray path = QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
        if (!path.startsWith('/'))
            continue;
        const QString name = QFile::decodeName(path);
        if (path.contains('\0') || QFile::encodeName(name) != path) {
            ++drop.unreadableNames;
            continue;
        }
        if (IsFolder(path))
            continue;
        if (drop.files.size() < MaxDroppedFiles)
            drop.files.append(name);
        else
            ++drop.leftOver;
    }
    return drop;
}

} // namespace ui
