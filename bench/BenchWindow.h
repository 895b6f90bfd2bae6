#pragma once
// The main window as Main starts it, for the benchmarks that time it: null, with the reason on
// stderr under the benchmark's name, when it did not start. Shown and exposed when asked for.
#include "frmMain.h"
#include "modMain.h"

#include <QTest>
#include <cstdio>

inline frmMain* StartMainWindow(const char* bench, bool shown)
{
    modMain::Main();
    frmMain* f = modMain::MainForm();
    if (!f) {
        std::fprintf(stderr, "%s: the main window did not start\n", bench);
        return nullptr;
    }
    if (shown) {
        f->Show();
        f->Window()->activateWindow();
        if (!QTest::qWaitForWindowExposed(f->Window()))
            std::fprintf(stderr, "%s: the window is not exposed; timing anyway\n", bench);
    }
    return f;
}
