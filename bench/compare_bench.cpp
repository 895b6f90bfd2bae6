// Faces side by side over the font set that FONTCONFIG_FILE names, in the real main window: the
// page of N selected faces built (each face's seven samples under its heading), written into the
// preview and parsed whole, for N = 10, 100 and 1,000 with no limit; then, with the program's own
// limit, a key that extends a selection of 999 faces by one (Shift+Down) and one that selects every
// face of the screen (Shift+End), from the key press to the tree and the page handled. Prints
// milliseconds, the median of ROUNDS runs.
// Usage: compare_bench [ROUNDS]   (on the offscreen platform or an X server; Oskadel registered)
#include "BenchWindow.h"
#include "frmMain.h"
#include "modMain.h"
#include "runtime/Settings.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QTreeWidget>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

double Median(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

double Time(const std::function<void()>& what)
{
    QElapsedTimer timer;
    timer.start();
    what();
    return timer.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    frmMain* f = StartMainWindow("compare_bench", true);
    if (!f)
        return 1;
    ui::TreeView& tree = *f->tvFontTree;
    ui::Node& screen = tree.Nodes(QStringLiteral("Screen Fonts"));
    screen.SetExpanded(true);
    std::vector<ui::Node*> faces;
    for (ui::Node* n = &screen.Child();; n = &n->Next()) {
        faces.push_back(n);
        if (n == &n->LastSibling())
            break;
    }
    std::printf("%zu screen faces\n", faces.size());

    for (const std::size_t n : { std::size_t { 10 }, std::size_t { 100 }, std::size_t { 1000 } }) {
        if (n > faces.size())
            break;
        const std::vector<ui::Node*> chosen(faces.begin(), faces.begin() + static_cast<std::ptrdiff_t>(n));
        std::vector<double> build, write, parsed;
        for (int r = 0; r < rounds; ++r) {
            QString page;
            build.push_back(Time([&] {
                const rt::SettingsSnapshot snapshot; // as CreateDisplay reads the settings once
                page = f->ComparisonPageHTML(chosen, false, false, false, false, n);
            }));
            QElapsedTimer timer;
            timer.start();
            f->webDisplay->Document().Body().SetInnerHTML(page);
            write.push_back(timer.nsecsElapsed() / 1e6);
            f->webDisplay->Document().Body().InnerHTML(); // waits for the whole body
            parsed.push_back(timer.nsecsElapsed() / 1e6);
            if (r == 0)
                std::printf("%zu faces: %.1f MB of page\n", n, page.size() * 2 / 1e6);
        }
        std::printf("%zu faces, no limit: built %.1f ms, written %.1f ms, parsed whole %.1f ms\n", n, Median(build),
            Median(write), Median(parsed));
    }

    if (faces.size() >= 1000) {
        std::vector<double> extend, all;
        tree.Tree()->setFocus(Qt::OtherFocusReason);
        for (int r = 0; r < rounds; ++r) {
            tree.SetSelectedItem(*faces[998]);
            tree.SelectNodes(std::vector<ui::Node*>(faces.begin(), faces.begin() + 999));
            QApplication::processEvents();
            extend.push_back(Time([&] {
                QTest::keyClick(tree.Tree(), Qt::Key_Down, Qt::ShiftModifier);
                QApplication::processEvents();
            }));
            tree.SetSelectedItem(*faces[0]);
            QApplication::processEvents();
            all.push_back(Time([&] {
                QTest::keyClick(tree.Tree(), Qt::Key_End, Qt::ShiftModifier);
                QApplication::processEvents();
            }));
        }
        std::printf("with the limit of %zu: Shift+Down to 1,000 selected %.1f ms, Shift+End to %zu selected %.1f "
                    "ms\n",
            frmMain::MostFacesCompared, Median(extend), tree.SelectedNodes().size(), Median(all));
    }
    f->Unload();
    modMain::ReleaseMainForm();
    return 0;
}
