// One snapshot of the font catalogue, read while the program starts: a program with thousands of
// fonts need not wait for them after its other start-up work.
//
// It holds three parts, each read on a thread of the snapshot's own from the configuration that
// was current when it was made: the screen's families (read by the reader its owner gives), the
// lookups' index of the fonts, and Qt's list of the system fonts. A part is taken at most once,
// by the first to ask, and only while the configuration's fonts are still those it was read
// from: the same configuration, the same system fonts and the same application fonts. Otherwise
// the asker reads afresh, as it would without a snapshot.
//
// Lifetime: one owner (the program's main), for as long as the program runs; the owner's
// destruction waits for the threads and frees what was not taken. The snapshot's data is never
// destroyed by the process's own exit, so a thread still reading then reads on safely. Without an owner (tests,
// tools) nothing is read ahead and every part is read when first asked for.
#pragma once

#include <fontconfig/fontconfig.h>

#include <memory>
#include <thread>
#include <vector>

namespace fontlookup {

class Catalogue {
public:
    // Reads the screen's part from a configuration, on the snapshot's thread (fontconfig alone).
    using Reader = std::shared_ptr<void> (*)(FcConfig* config);

    // Starts reading the current configuration's fonts. A second owner while one lives reads nothing.
    explicit Catalogue(Reader screen);
    ~Catalogue();
    Catalogue(const Catalogue&) = delete;
    Catalogue& operator=(const Catalogue&) = delete;

    // The screen's part, if it was read from these fonts of `current`; empty otherwise and once taken.
    static std::shared_ptr<void> TakeScreen(FcConfig* current);

    // Waits for every part being read, before the fonts they are read from change.
    static void Settle();

    // Joins the owner's threads, for an end that destroys nothing (_exit when the display goes).
    void Join();

private:
    bool owner_ = false;
    // Here, not with the snapshot's data: a process that ends with exit() while they run (Qt does
    // when its display goes) neither joins nor destroys them.
    std::vector<std::thread> threads_;
};

} // namespace fontlookup
