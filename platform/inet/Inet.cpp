#include "Inet.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <exception>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <unordered_set>
#include <utility>

namespace inet {

struct InternetHandle {
    enum class Kind { Root, Request };
    Kind kind;
    // Root: the agent and the flags as given.
    std::string agent;
    std::uint32_t flags = 0;
    // Request: the whole body, and how much of it has been read.
    std::string body;
    std::size_t readPos = 0;
};

namespace {

thread_local std::uint32_t t_lastError = 0;
thread_local std::function<bool()> t_abortCheck;
std::atomic<long> g_connectMs { DefaultConnectMs };
std::atomic<long> g_stallMs { DefaultStallMs };
std::atomic<long> g_totalMs { DefaultTotalMs };

// The live handles: a closed or foreign pointer is refused instead of being dereferenced.
std::mutex g_handlesMutex;
std::unordered_set<InternetHandle*> g_handles;

bool Fail(CURLcode code)
{
    t_lastError = static_cast<std::uint32_t>(code);
    return false;
}

HINTERNET FailHandle(CURLcode code)
{
    Fail(code);
    return nullptr;
}

// curl_global_init is not safe to race; once per process, its outcome kept.
CURLcode GlobalInit()
{
    static std::once_flag once;
    static CURLcode result = CURLE_OK;
    std::call_once(once, [] { result = curl_global_init(CURL_GLOBAL_DEFAULT); });
    return result;
}

HINTERNET Register(std::unique_ptr<InternetHandle> handle)
{
    std::lock_guard lock(g_handlesMutex);
    g_handles.insert(handle.get());
    return handle.release();
}

bool IsLive(HINTERNET h, InternetHandle::Kind kind)
{
    std::lock_guard lock(g_handlesMutex);
    return h && g_handles.count(h) && h->kind == kind;
}

// What one transfer's callbacks share, and why they stopped it.
struct Transfer {
    enum class Stop { None, Stall, TooBig, OutOfMemory, Thrown };
    std::string body;
    std::size_t headerBytes = 0; // every hop's status line, headers and trailers
    std::function<bool()> abortCheck;
    std::chrono::milliseconds stallLimit { DefaultStallMs };
    bool connected = false;
    std::chrono::steady_clock::time_point lastByte;
    curl_off_t lastDown = -1;
    curl_off_t lastUp = -1;
    Stop stop = Stop::None;
    std::exception_ptr thrown;
};

std::size_t OnWrite(char* data, std::size_t size, std::size_t count, void* user)
{
    auto* t = static_cast<Transfer*>(user);
    const std::size_t n = size * count;
    if (t->body.size() + n > static_cast<std::size_t>(MaxBodyBytes)) {
        t->stop = Transfer::Stop::TooBig;
        return 0;
    }
    try {
        t->body.append(data, n);
    } catch (const std::bad_alloc&) {
        t->stop = Transfer::Stop::OutOfMemory;
        return 0;
    }
    return n;
}

// Every status line, header and trailer line of every hop comes here, the blank line too.
std::size_t OnHeader(char*, std::size_t size, std::size_t count, void* user)
{
    auto* t = static_cast<Transfer*>(user);
    const std::size_t n = size * count;
    t->headerBytes += n;
    if (t->headerBytes > static_cast<std::size_t>(MaxHeaderBytes)) {
        t->stop = Transfer::Stop::TooBig;
        return 0;
    }
    return n;
}

// Called once a connection is up, before each request of the transfer: the stall clock starts here,
// so that the connect time-out alone governs connecting.
int OnPrereq(void* user, char*, char*, int, int)
{
    auto* t = static_cast<Transfer*>(user);
    t->connected = true;
    t->lastByte = std::chrono::steady_clock::now();
    t->lastDown = t->lastUp = -1;
    return CURL_PREREQFUNC_OK;
}

// curl's own stall check counts whole seconds; this one counts milliseconds, and polls the abort check.
int OnProgress(void* user, curl_off_t, curl_off_t down, curl_off_t, curl_off_t up)
{
    auto* t = static_cast<Transfer*>(user);
    const auto now = std::chrono::steady_clock::now();
    if (down != t->lastDown || up != t->lastUp) {
        t->lastDown = down;
        t->lastUp = up;
        t->lastByte = now;
    }
    if (t->connected && now - t->lastByte > t->stallLimit) {
        t->stop = Transfer::Stop::Stall;
        return 1;
    }
    if (t->abortCheck) {
        // An exception must not unwind through libcurl; it is rethrown once curl has returned.
        try {
            if (t->abortCheck())
                return 1;
        } catch (...) {
            t->thrown = std::current_exception();
            t->stop = Transfer::Stop::Thrown;
            return 1;
        }
    }
    return 0;
}

struct CurlCleanup {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct SlistCleanup {
    void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};
using CurlPtr = std::unique_ptr<CURL, CurlCleanup>;
using SlistPtr = std::unique_ptr<curl_slist, SlistCleanup>;

bool AppendHeader(SlistPtr& list, const char* line)
{
    curl_slist* grown = curl_slist_append(list.get(), line);
    if (!grown)
        return false;
    list.release();
    list.reset(grown);
    return true;
}

// The caller's extra header lines, CRLF-separated; a length of ~0 means zero-terminated.
bool AppendExtraHeaders(SlistPtr& list, const char* headers, std::uint32_t length)
{
    const std::size_t n = length == ~std::uint32_t { 0 } ? std::strlen(headers) : length;
    const std::string all(headers, n);
    std::size_t begin = 0;
    while (begin < all.size()) {
        std::size_t end = all.find_first_of("\r\n", begin);
        if (end == std::string::npos)
            end = all.size();
        const std::string line = all.substr(begin, end - begin);
        // An embedded NUL would cut the line short; such a header is left out.
        if (!line.empty() && line.find('\0') == std::string::npos && !AppendHeader(list, line.c_str()))
            return false;
        begin = end + 1;
    }
    return true;
}

CURLcode Perform(CURL* curl, const char* url, const std::string& agent, curl_slist* headers, Transfer& t)
{
    const long connectMs = g_connectMs.load();
    const long stallMs = g_stallMs.load();
    const long totalMs = g_totalMs.load();
    t.stallLimit = std::chrono::milliseconds(stallMs);

    CURLcode rc = CURLE_OK;
    // Every option is checked: a protocol restriction that silently failed would let file:// through.
    auto set = [&](CURLoption option, auto value) {
        if (rc == CURLE_OK)
            rc = curl_easy_setopt(curl, option, value);
    };
    set(CURLOPT_URL, url);
    set(CURLOPT_PROTOCOLS_STR, "http,https");
    set(CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    set(CURLOPT_FOLLOWLOCATION, 1L);
    set(CURLOPT_MAXREDIRS, 5L);
    set(CURLOPT_NOSIGNAL, 1L);
    set(CURLOPT_CONNECTTIMEOUT_MS, connectMs);
    set(CURLOPT_TIMEOUT_MS, totalMs);
    set(CURLOPT_LOW_SPEED_LIMIT, 1L);
    set(CURLOPT_LOW_SPEED_TIME, std::max(1L, (stallMs + 999) / 1000));
    set(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(MaxBodyBytes));
    if (!agent.empty())
        set(CURLOPT_USERAGENT, agent.c_str());
    if (headers)
        set(CURLOPT_HTTPHEADER, headers);
    set(CURLOPT_WRITEFUNCTION, &OnWrite);
    set(CURLOPT_WRITEDATA, static_cast<void*>(&t));
    set(CURLOPT_HEADERFUNCTION, &OnHeader);
    set(CURLOPT_HEADERDATA, static_cast<void*>(&t));
    set(CURLOPT_PREREQFUNCTION, &OnPrereq);
    set(CURLOPT_PREREQDATA, static_cast<void*>(&t));
    set(CURLOPT_NOPROGRESS, 0L);
    set(CURLOPT_XFERINFOFUNCTION, &OnProgress);
    set(CURLOPT_XFERINFODATA, static_cast<void*>(&t));
    if (rc != CURLE_OK)
        return rc;

    rc = curl_easy_perform(curl);
    switch (t.stop) {
    case Transfer::Stop::Stall:
        return CURLE_OPERATION_TIMEDOUT;
    case Transfer::Stop::TooBig:
        return CURLE_FILESIZE_EXCEEDED;
    case Transfer::Stop::OutOfMemory:
        return CURLE_OUT_OF_MEMORY;
    case Transfer::Stop::None:
    case Transfer::Stop::Thrown:
        break;
    }
    return rc;
}

} // namespace

HINTERNET InternetOpenA(const char* lpszAgent, std::uint32_t dwAccessType, const char* /*lpszProxy*/,
    const char* /*lpszProxyBypass*/, std::uint32_t dwFlags)
{
    // Only the preconfigured (environment) proxy is implemented; its proxy arguments are unused.
    if (dwAccessType != INTERNET_OPEN_TYPE_PRECONFIG)
        return FailHandle(CURLE_BAD_FUNCTION_ARGUMENT);
    if (const CURLcode rc = GlobalInit(); rc != CURLE_OK)
        return FailHandle(rc);
    try {
        auto root = std::make_unique<InternetHandle>();
        root->kind = InternetHandle::Kind::Root;
        root->agent = lpszAgent ? lpszAgent : "";
        root->flags = dwFlags;
        return Register(std::move(root));
    } catch (const std::bad_alloc&) {
        return FailHandle(CURLE_OUT_OF_MEMORY);
    }
}

HINTERNET InternetOpenUrlA(HINTERNET hInternet, const char* lpszUrl, const char* lpszHeaders,
    std::uint32_t dwHeadersLength, std::uint32_t dwFlags, std::uintptr_t /*dwContext*/)
{
    std::string agent;
    {
        std::lock_guard lock(g_handlesMutex);
        if (!hInternet || !g_handles.count(hInternet) || hInternet->kind != InternetHandle::Kind::Root)
            return FailHandle(CURLE_BAD_FUNCTION_ARGUMENT);
        try {
            agent = hInternet->agent;
        } catch (const std::bad_alloc&) {
            return FailHandle(CURLE_OUT_OF_MEMORY);
        }
    }
    if (!lpszUrl)
        return FailHandle(CURLE_BAD_FUNCTION_ARGUMENT);

    std::unique_ptr<InternetHandle> request;
    Transfer t;
    try {
        request = std::make_unique<InternetHandle>();
        // A copy: a check that replaces itself while it runs must not destroy the one being called.
        t.abortCheck = t_abortCheck;
    } catch (const std::bad_alloc&) {
        return FailHandle(CURLE_OUT_OF_MEMORY);
    }
    request->kind = InternetHandle::Kind::Request;

    const CurlPtr curl(curl_easy_init());
    if (!curl)
        return FailHandle(CURLE_FAILED_INIT);
    SlistPtr headers;
    bool headersOk = true;
    if (dwFlags & (INTERNET_FLAG_PRAGMA_NOCACHE | INTERNET_FLAG_RELOAD)) {
        // Both: HTTP/1.0 caches read Pragma, HTTP/1.1 caches Cache-Control.
        headersOk = AppendHeader(headers, "Pragma: no-cache") && AppendHeader(headers, "Cache-Control: no-cache");
    }
    if (headersOk && lpszHeaders)
        headersOk = AppendExtraHeaders(headers, lpszHeaders, dwHeadersLength);
    if (!headersOk)
        return FailHandle(CURLE_OUT_OF_MEMORY);

    const CURLcode rc = Perform(curl.get(), lpszUrl, agent, headers.get(), t);
    if (t.thrown)
        std::rethrow_exception(t.thrown);
    if (rc != CURLE_OK)
        return FailHandle(rc);
    request->body = std::move(t.body);
    try {
        return Register(std::move(request));
    } catch (const std::bad_alloc&) {
        return FailHandle(CURLE_OUT_OF_MEMORY);
    }
}

bool InternetReadFile(
    HINTERNET hFile, void* lpBuffer, std::uint32_t dwNumberOfBytesToRead, std::uint32_t* lpdwNumberOfBytesRead)
{
    if (!lpdwNumberOfBytesRead || (!lpBuffer && dwNumberOfBytesToRead) || !IsLive(hFile, InternetHandle::Kind::Request))
        return Fail(CURLE_BAD_FUNCTION_ARGUMENT);
    const std::size_t left = hFile->body.size() - hFile->readPos;
    const std::size_t n = std::min<std::size_t>(left, dwNumberOfBytesToRead);
    if (n)
        std::memcpy(lpBuffer, hFile->body.data() + hFile->readPos, n);
    hFile->readPos += n;
    *lpdwNumberOfBytesRead = static_cast<std::uint32_t>(n);
    return true;
}

bool InternetCloseHandle(HINTERNET hInternet)
{
    {
        std::lock_guard lock(g_handlesMutex);
        if (!hInternet || !g_handles.erase(hInternet))
            return Fail(CURLE_BAD_FUNCTION_ARGUMENT);
    }
    delete hInternet;
    return true;
}

std::uint32_t GetLastError()
{
    return t_lastError;
}

void SetTimeouts(long connectMs, long stallMs, long totalMs)
{
    g_connectMs.store(connectMs);
    g_stallMs.store(stallMs);
    g_totalMs.store(totalMs);
}

void SetAbortCheck(std::function<bool()> check)
{
    t_abortCheck = std::move(check);
}

} // namespace inet
