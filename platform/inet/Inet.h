#pragma once
// The Internet functions the update check uses, over libcurl's easy interface: a root handle, one
// GET of a URL as a request handle, its body read in pieces, and the handles closed. A failing call
// leaves its error number (libcurl's CURLcode) as the calling thread's last error.
//
// What a request does: one GET; redirects followed (at most 5, to http and https only); only http
// and https URLs; the proxy from the environment as curl reads it (http_proxy, https_proxy,
// no_proxy...); no cookie engine; the flags' meanings (no cache read or written, "Pragma: no-cache"
// and "Cache-Control: no-cache" sent, never a prompt); a connect time-out of 30 seconds, an abort
// when the body stalls (no byte of it, or under 1 byte a second, for 60 seconds: header and trailer
// lines do not count) and one when the whole request takes over 2.5 minutes, so that a client that
// waits 3 minutes hears why; a body of at most 1 MiB and status lines, headers and trailers of at
// most 256 KiB together, so that no peer makes a request hold more memory or time than that. The
// HTTP status is not looked at: an error page is a body like any other.
#include <cstdint>
#include <functional>

namespace inet {

struct InternetHandle;
using HINTERNET = InternetHandle*;

inline constexpr std::uint32_t INTERNET_OPEN_TYPE_PRECONFIG = 0;
inline constexpr std::uint32_t INTERNET_FLAG_RELOAD = 0x80000000;
inline constexpr std::uint32_t INTERNET_FLAG_NO_CACHE_WRITE = 0x04000000;
inline constexpr std::uint32_t INTERNET_FLAG_NO_COOKIES = 0x00080000;
inline constexpr std::uint32_t INTERNET_FLAG_NO_UI = 0x00000200;
inline constexpr std::uint32_t INTERNET_FLAG_PRAGMA_NOCACHE = 0x00000100;

// The largest body a request takes; a larger one fails with CURLE_FILESIZE_EXCEEDED (63).
inline constexpr std::int64_t MaxBodyBytes = 1024 * 1024;
// The most that every status line, header and trailer of a request take together, over all its
// redirections; more fails with CURLE_FILESIZE_EXCEEDED too.
inline constexpr std::int64_t MaxHeaderBytes = 256 * 1024;

HINTERNET InternetOpenA(const char* lpszAgent, std::uint32_t dwAccessType, const char* lpszProxy,
    const char* lpszProxyBypass, std::uint32_t dwFlags);
// Sends the request and receives the response; nullptr on failure.
HINTERNET InternetOpenUrlA(HINTERNET hInternet, const char* lpszUrl, const char* lpszHeaders,
    std::uint32_t dwHeadersLength, std::uint32_t dwFlags, std::uintptr_t dwContext);
// Up to dwNumberOfBytesToRead bytes of the body; 0 read at its end.
bool InternetReadFile(
    HINTERNET hFile, void* lpBuffer, std::uint32_t dwNumberOfBytesToRead, std::uint32_t* lpdwNumberOfBytesRead);
bool InternetCloseHandle(HINTERNET hInternet);

// The calling thread's last error number.
std::uint32_t GetLastError();

inline constexpr long DefaultConnectMs = 30000;
inline constexpr long DefaultStallMs = 60000;
inline constexpr long DefaultTotalMs = 150000;

// Time limits in milliseconds for the requests that follow, process-wide (tests shorten them). A
// request over one of them fails with CURLE_OPERATION_TIMEDOUT (28).
void SetTimeouts(long connectMs, long stallMs, long totalMs = DefaultTotalMs);
// A check that a transfer on the calling thread polls about once a second; when it says true, the
// transfer stops with CURLE_ABORTED_BY_CALLBACK (42). Empty: never.
void SetAbortCheck(std::function<bool()> check);

} // namespace inet
