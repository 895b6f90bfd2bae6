// The search box's keystroke, timed in the real main window over the font set that FONTCONFIG_FILE
// names: from the key press sent to the box to the tree filtered, laid out and painted again (the
// page waits for typing to pause and is not in the figure). Each round types queries key by key and
// erases them again, so that narrowing, widening, no match and the box emptied are all counted.
// Prints the median and the worst keystroke in milliseconds over every keystroke of every round.
// With SEARCH_BENCH_EACH set, each keystroke goes to stderr: round, key, total, after the key's own
// handling, after the layout (ms), query.
// Usage: search_bench [ROUNDS]   (on the offscreen platform or an X server; Oskadel registered)
#include "BenchWindow.h"
#include "frmMain.h"
#include "modMain.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QTreeWidget>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// The tree's rows laid out and painted as the next frame would show them.
void Settle(QTreeWidget* tree)
{
    QApplication::processEvents();
    tree->viewport()->repaint();
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    frmMain* f = StartMainWindow("search_bench", true);
    if (!f)
        return 1;
    QWidget* box = f->txtSearch->Widget();
    auto* tree = f->tvFontTree->Tree();
    const int faces = f->tvFontTree->Nodes(QStringLiteral("Screen Fonts")).Children();

    // The user comes to the box first (Ctrl+F), then types.
    QTest::keyClick(tree, Qt::Key_F, Qt::ControlModifier);
    Settle(tree);
    const char* queries[] = { "amber basalt 0001", "cedar", "zzz", "noto mono", "e" };
    std::vector<double> times;
    for (int r = 0; r < rounds; ++r)
        for (const char* query : queries) {
            const int keys = static_cast<int>(std::strlen(query));
            for (int k = 0; k < 2 * keys; ++k) {
                Settle(tree);
                QElapsedTimer timer;
                timer.start();
                if (k < keys)
                    QTest::keyClick(box, query[k]);
                else
                    QTest::keyClick(box, Qt::Key_Backspace);
                const double typed = timer.nsecsElapsed() / 1e6;
                QApplication::processEvents();
                const double laid = timer.nsecsElapsed() / 1e6;
                tree->viewport()->repaint();
                times.push_back(timer.nsecsElapsed() / 1e6);
                if (std::getenv("SEARCH_BENCH_EACH"))
                    std::fprintf(stderr, "%d %d %.2f %.2f %.2f '%s'\n", r, k, times.back(), typed, laid, query);
            }
        }
    std::sort(times.begin(), times.end());
    std::printf("%d faces: %zu keystrokes, median %.2f ms, worst %.2f ms\n", faces, times.size(),
        times[times.size() / 2], times.back());
    f->Unload();
    modMain::ReleaseMainForm();
    return 0;
}
