// The characters window on a face with 60,000 characters (bench/characters-bench makes it): how
// long it takes to open, painted, and the longest time one scroll step takes, painted, all the way
// down by pages and back up by wheel steps; then a first and a second search by name.
//   characters_bench [FACE [QUERY SECONDS]]   (default "Glyphary Many"); with a query, the window is
//   left open that long after the query is typed in, to be looked at.
#include "frmCharacters.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableView>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

double Ms(const QElapsedTimer& t)
{
    return static_cast<double>(t.nsecsElapsed()) / 1e6;
}

void Report(const char* what, std::vector<double> steps)
{
    if (steps.empty())
        return;
    std::sort(steps.begin(), steps.end());
    std::printf("%s: %zu steps, median %.2f ms, 99th percentile %.2f ms, longest %.2f ms\n", what, steps.size(),
        steps[steps.size() / 2], steps[steps.size() * 99 / 100], steps.back());
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QString face = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("Glyphary Many");
    frmCharacters form;
    form.Load();
    form.Show();
    if (!QTest::qWaitForWindowExposed(form.Window()))
        return 1;
    QTableView* view = form.grdCharacters->View();

    QElapsedTimer t;
    t.start();
    if (!form.ShowFace(face)) {
        std::fprintf(stderr, "no characters for %s\n", qPrintable(face));
        return 1;
    }
    view->viewport()->repaint();
    const double open = Ms(t);
    std::printf("%s: %lld characters, %d across; open and painted in %.1f ms\n", qPrintable(face),
        static_cast<long long>(form.grdCharacters->Count()), form.grdCharacters->Columns(), open);

    QScrollBar* bar = view->verticalScrollBar();
    std::vector<double> pages, wheel;
    while (bar->value() < bar->maximum()) {
        t.restart();
        bar->setValue(bar->value() + bar->pageStep());
        view->viewport()->repaint();
        pages.push_back(Ms(t));
    }
    const int wheelStep = 3 * view->verticalHeader()->defaultSectionSize();
    for (int i = 0; i < 2000 && bar->value() > bar->minimum(); ++i) {
        t.restart();
        bar->setValue(bar->value() - wheelStep);
        view->viewport()->repaint();
        wheel.push_back(Ms(t));
    }
    Report("scrolling down by pages", pages);
    Report("scrolling up by wheel steps", wheel);

    t.restart();
    form.txtFind->Edit()->setText(QStringLiteral("hangul syllable ga"));
    view->viewport()->repaint();
    const double first = Ms(t);
    t.restart();
    form.txtFind->Edit()->setText(QStringLiteral("cjk ideograph-4e0"));
    view->viewport()->repaint();
    std::printf("search by name: first %.1f ms (names made), next %.1f ms; %lld shown\n", first, Ms(t),
        static_cast<long long>(form.grdCharacters->Count()));
    if (argc > 3) {
        form.txtFind->Edit()->setText(QString::fromLocal8Bit(argv[2]));
        QTest::keyClick(form.txtFind->Edit(), Qt::Key_Return);
        QTest::qWait(static_cast<int>(QString::fromLocal8Bit(argv[3]).toDouble() * 1000));
    }
    return 0;
}
