// The screen's device page, built in the real main window over the fonts the machine has (or
// FONTCONFIG_FILE's): the page's text for every face, as CreateDisplay builds it, first with nothing
// drawn yet in the session and then again, and the whole display (text written into the view) once.
// Prints the faces, how many of them are drawn by the program, and the times in milliseconds.
// Usage: drawn_page_bench [ROUNDS]   (on the offscreen platform or an X server; Oskadel registered)
#include "BenchWindow.h"
#include "frmMain.h"
#include "modMain.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

QString DevicePage(frmMain& f, ui::Node& device)
{
    QString page;
    ui::Node* child = &device.Child();
    for (;;) {
        page += f.DeviceEntryHTML(child->Text(), false, false, false, false);
        if (child == &child->LastSibling())
            break;
        child = &child->Next();
    }
    return page;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    frmMain* f = StartMainWindow("drawn_page_bench", false);
    if (!f)
        return 1;
    ui::Node& device = f->tvFontTree->Nodes(QStringLiteral("Screen Fonts"));
    QElapsedTimer timer;
    timer.start();
    const QString first = DevicePage(*f, device);
    const double cold = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    std::vector<double> warm;
    for (int r = 0; r < rounds; ++r) {
        timer.restart();
        (void)DevicePage(*f, device);
        warm.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(warm.begin(), warm.end());
    timer.restart();
    f->CreateDisplay(device.Index());
    (void)f->webDisplay->Document().Body().InnerHTML(); // the whole body is in the page
    const double display = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    std::printf("faces %d, drawn by the program %lld, notices %lld, page %lld KiB\n", device.Children(),
        static_cast<long long>(first.count(QStringLiteral("</u></font><br><img "))),
        static_cast<long long>(first.count(QStringLiteral("This is a device specific font"))),
        static_cast<long long>(first.size() * 2 / 1024));
    std::printf("page text: first %.1f ms, again median %.1f ms (best %.1f, worst %.1f); display %.1f ms\n", cold,
        warm[warm.size() / 2], warm.front(), warm.back(), display);
    f->Unload();
    modMain::ReleaseMainForm();
    return 0;
}
