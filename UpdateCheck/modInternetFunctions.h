#pragma once
// The one download of the server: a GET of a URL, its body as text.
#include <QString>
#include <cstdint>

namespace modInternetFunctions {

// No cache read or written, the no-cache pragma sent, no cookies, never a prompt.
inline constexpr std::uint32_t RequestFlags = 0x84080300;

// 0 with the body (decoded once, as a whole, as UTF-8) in text; otherwise the failing call's error
// number (libcurl's code) or the number of a run-time error inside the download, with text empty.
std::int32_t DownloadURL(const QString& url, std::uint32_t flags, QString& text);

} // namespace modInternetFunctions
