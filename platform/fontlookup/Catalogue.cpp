/*
 * Reads three parts of the font catalogue on threads and hands out what they made. The constructor
 * records the configuration and its fonts in a process-wide snapshot, then starts a thread for
 * each part. A taker waits until its part is done, compares the snapshot with the configuration it
 * is given, and moves the value out or gets null. One mutex guards the snapshot; the readers work
 * without it and lock it just to store their results.
 */
#include "Catalogue.h"

#include "CatalogueParts.h"
#include "FontLookups.h"

#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>

namespace fontlookup {

namespace {

// One part, read on a thread of the owner's.
struct Part {
    // True until a read starts, so without an owner nobody waits.
    bool done = true;
    std::shared_ptr<void> value;
};

enum { ScreenPart, IndexPart, ListPart, Parts };

// The snapshot while its owner lives, and what it was read from.
struct Snapshot {
    std::mutex mutex;
    std::condition_variable ready;
    bool owned = false;
    FcConfig* config = nullptr; // referenced while the snapshot lives
    // Borrowed from config and compared by address; count beside it notices fonts added to the
    // same set.
    FcFontSet* system = nullptr;
    int count = 0;
    FcFontSet* application = nullptr; // the application fonts then, referenced
    Part parts[Parts];
};

// Never destroyed: see Catalogue.h.
Snapshot& TheSnapshot()
{
    static Snapshot* const snapshot = new Snapshot;
    return *snapshot;
}

// The references keep the patterns alive, so no new font can get the address of a recorded one and
// pass for it in ReadFrom. Null when the set cannot be made, which ReadFrom refuses.
FcFontSet* ApplicationFonts(FcConfig* config)
{
    FcFontSet* copy = FcFontSetCreate();
    FcFontSet* own = FcConfigGetFonts(config, FcSetApplication);
    for (int i = 0; copy && own && i < own->nfont; ++i)
        AddReferenced(copy, own->fonts[i]);
    return copy;
}

// The one check of every part: the fonts are those the snapshot was read from.
bool ReadFrom(const Snapshot& s, FcConfig* current)
{
    if (!s.owned || !s.config || s.config != current)
        return false;
    FcFontSet* system = FcConfigGetFonts(current, FcSetSystem);
    if (system != s.system || (system ? system->nfont : 0) != s.count)
        return false;
    FcFontSet* own = FcConfigGetFonts(current, FcSetApplication);
    const int owned = own ? own->nfont : 0;
    if (!s.application || owned != s.application->nfont)
        return false;
    // Order counts too: the same fonts in another order are refused.
    for (int i = 0; i < owned; ++i)
        if (own->fonts[i] != s.application->fonts[i])
            return false;
    return true;
}

std::shared_ptr<void> Take(int part, FcConfig* current)
{
    Snapshot& s = TheSnapshot();
    std::unique_lock<std::mutex> lock(s.mutex);
    // Waiting releases the mutex, which the reader needs to store its value.
    s.ready.wait(lock, [&] { return s.parts[part].done; });
    if (!ReadFrom(s, current))
        return nullptr;
    return std::exchange(s.parts[part].value, nullptr);
}

} // namespace

Catalogue::Catalogue(Reader screen)
{
    Snapshot& s = TheSnapshot();
    const std::lock_guard<std::mutex> lock(s.mutex);
    if (s.owned || !Enabled())
        return;
    // Null asks for the current configuration; the reference taken here is given back in the
    // destructor.
    FcConfig* config = FcConfigReference(nullptr);
    if (!config)
        return;
    s.owned = true;
    owner_ = true;
    s.config = config;
    s.system = FcConfigGetFonts(config, FcSetSystem);
    s.count = s.system ? s.system->nfont : 0;
    s.application = ApplicationFonts(config);
    auto start = [&](int part, auto read) {
        Part& p = s.parts[part];
        // Set before the thread exists, and under the constructor's lock: a quick reader waits at
        // its own lock until the constructor is through, and no taker sees a half-filled snapshot.
        p.done = false;
        try {
            threads_.emplace_back([&s, &p, config, read] {
                std::shared_ptr<void> value;
                try {
                    value = read(config);
                } catch (...) {
                    // read again when asked for
                }
                const std::lock_guard<std::mutex> done(s.mutex);
                p.value = std::move(value);
                p.done = true;
                s.ready.notify_all();
            });
        } catch (...) {
            p.done = true; // no thread to spare: read when first asked for
        }
    };
    start(ScreenPart, [screen](FcConfig* c) { return screen ? screen(c) : nullptr; });
    // Leaves no value to take; its done flag still lets Settle wait for the indexing.
    start(IndexPart, [](FcConfig* c) {
        detail::IndexFonts(c);
        return std::shared_ptr<void>();
    });
    start(ListPart, [](FcConfig* c) { return detail::ListSystemFonts(c); });
}

void Catalogue::Join()
{
    // A second call, as when the destructor follows an explicit Join, finds nothing joinable and
    // returns at once.
    for (std::thread& t : threads_)
        if (t.joinable())
            t.join();
}

Catalogue::~Catalogue()
{
    if (!owner_)
        return;
    // Before the lock: the threads need the mutex to finish, so joining while holding it would
    // never end.
    Join();
    Snapshot& s = TheSnapshot();
    const std::lock_guard<std::mutex> lock(s.mutex);
    for (Part& p : s.parts)
        p.value.reset();
    if (s.application)
        FcFontSetDestroy(std::exchange(s.application, nullptr));
    FcConfigDestroy(std::exchange(s.config, nullptr));
    s.system = nullptr;
    s.count = 0;
    s.owned = false;
}

std::shared_ptr<void> Catalogue::TakeScreen(FcConfig* current)
{
    return Take(ScreenPart, current);
}

// Waits without joining or taking: values stay in the snapshot, and ReadFrom decides later whether
// they still hold.
void Catalogue::Settle()
{
    Snapshot& s = TheSnapshot();
    std::unique_lock<std::mutex> lock(s.mutex);
    s.ready.wait(lock, [&] {
        for (const Part& p : s.parts)
            if (!p.done)
                return false;
        return true;
    });
}

std::shared_ptr<void> detail::TakeSystemList(FcConfig* current)
{
    return Take(ListPart, current);
}

} // namespace fontlookup
