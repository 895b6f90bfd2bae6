#include "modInternetFunctions.h"

#include "clsErrorCache.h"
#include "inet/Inet.h"
#include "runtime/ErrObject.h"

#include <QByteArray>

namespace modInternetFunctions {

namespace {

constexpr std::uint32_t ChunkBytes = 256;

// The URL as the C string the Internet functions take. A NUL would end that string early, and Qt
// encodes a lone surrogate as '?', which starts a query: either would fetch another resource. So a
// NUL is sent percent-encoded, as browsers do, and a lone surrogate as U+FFFD.
QByteArray UrlBytes(QString url)
{
    for (qsizetype i = 0; i < url.size(); ++i) {
        if (url.at(i).isHighSurrogate() && i + 1 < url.size() && url.at(i + 1).isLowSurrogate())
            ++i;
        else if (url.at(i).isSurrogate())
            url[i] = QChar::ReplacementCharacter;
    }
    QByteArray bytes = url.toUtf8();
    bytes.replace('\0', QByteArrayLiteral("%00"));
    return bytes;
}

} // namespace

std::int32_t DownloadURL(const QString& url, std::uint32_t flags, QString& text)
{
    text.clear();
    std::int32_t result = 0;
    inet::HINTERNET hOpen = nullptr;
    inet::HINTERNET hFile = nullptr;
    try {
        QByteArray body;
        hOpen = inet::InternetOpenA("varelon", inet::INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
        if (!hOpen) {
            result = static_cast<std::int32_t>(inet::GetLastError());
        } else {
            const QByteArray urlBytes = UrlBytes(url);
            hFile = inet::InternetOpenUrlA(hOpen, urlBytes.constData(), nullptr, 0, flags, 0);
            if (!hFile) {
                result = static_cast<std::int32_t>(inet::GetLastError());
            } else {
                char chunk[ChunkBytes];
                for (;;) {
                    std::uint32_t read = 0;
                    if (!inet::InternetReadFile(hFile, chunk, ChunkBytes, &read)) {
                        result = static_cast<std::int32_t>(inet::GetLastError());
                        break;
                    }
                    if (read == 0)
                        break;
                    body.append(chunk, static_cast<qsizetype>(read));
                }
                inet::InternetCloseHandle(hFile);
                hFile = nullptr;
            }
            inet::InternetCloseHandle(hOpen);
            hOpen = nullptr;
        }
        // Decoded as a whole: a character may straddle two chunks.
        if (result == 0)
            text = QString::fromUtf8(body);
    } catch (...) {
        // The record first: closing the handles must not lose or replace it.
        clsErrorCache error;
        error.Cache(rt::CurrentError());
        if (hFile)
            inet::InternetCloseHandle(hFile);
        if (hOpen)
            inet::InternetCloseHandle(hOpen);
        text.clear();
        error.Raise();
    }
    return result;
}

} // namespace modInternetFunctions
