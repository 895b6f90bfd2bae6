// One start of the whole program, as a user starts it, timed from the process's own start:
//   shown     Main has returned and the main window is on screen
//   painted   the preview shows its first samples (the page area is no longer blank)
//   laid-out  the whole "Screen Fonts" page is in the document and laid out
//   click     from a click on a face to its page being shown
//   stall     the longest the window's thread was held from shown to the click's page
// With --readable, also
//   readable  the "Screen Fonts" page in the accessible tree that screen readers read (one
//             paragraph a face), which WebEngine builds while a screen reader runs
// Prints one line of milliseconds. Run under a real X server (bench/run-benchmarks does).
#include "frmMain.h"
#include "modMain.h"
#include "runtime/MsgBox.h"
#include "ui/Process.h"
#include "ui/ScreenReaders.h"

#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <time.h>
#include <unistd.h>

namespace {

// Milliseconds since this process was started by the kernel.
double SinceProcessStart()
{
    std::ifstream stat("/proc/self/stat");
    std::string line;
    std::getline(stat, line);
    std::istringstream rest(line.substr(line.rfind(')') + 2));
    std::string field;
    for (int i = 3; i < 22; ++i)
        rest >> field;
    unsigned long long start = 0;
    rest >> start;
    timespec now {};
    clock_gettime(CLOCK_BOOTTIME, &now);
    const double ticks = static_cast<double>(sysconf(_SC_CLK_TCK));
    return (now.tv_sec + now.tv_nsec / 1e9 - start / ticks) * 1000.0;
}

// The page's paragraph count, once its layout is done (reading the height lays it out).
int LaidOutParagraphs(QWebEnginePage* page)
{
    struct Answer {
        int paragraphs = -1;
        bool done = false;
        QPointer<QEventLoop> loop;
    };
    auto answer = std::make_shared<Answer>();
    QEventLoop loop;
    answer->loop = &loop;
    page->runJavaScript(
        QStringLiteral(
            "document.body && document.body.scrollHeight >= 0 ? document.body.getElementsByTagName('p').length : -1"),
        QWebEngineScript::ApplicationWorld, [answer](const QVariant& v) {
            answer->paragraphs = v.toInt();
            answer->done = true;
            if (answer->loop)
                answer->loop->quit();
        });
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    if (!answer->done)
        loop.exec();
    answer->loop = nullptr;
    return answer->paragraphs;
}

// Whether the preview shows anything but its white background.
bool Painted(QWidget* view, const QImage& before)
{
    const QImage now = view->grab().toImage();
    if (!before.isNull())
        return now != before;
    for (int y = 0; y < now.height(); y += 2)
        for (int x = 0; x < now.width(); x += 2)
            if (qGray(now.pixel(x, y)) < 128)
                return true;
    return false;
}

// The paragraphs of the page's accessible tree, as screen readers get it.
int AccessibleParagraphs(QAccessibleInterface* node, int depth = 0)
{
    if (!node || depth > 64)
        return 0;
    int count = node->role() == QAccessible::Paragraph ? 1 : 0;
    for (int i = 0, n = node->childCount(); i < n; ++i)
        count += AccessibleParagraphs(node->child(i), depth + 1);
    return count;
}

// The longest time between two ticks of a 10 ms timer, less the times the bench itself held the
// thread (a walk of the accessible tree).
class StallWatch final : public QObject {
public:
    StallWatch()
    {
        m_clock.start();
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] {
            const qint64 now = m_clock.elapsed();
            m_longest = std::max(m_longest, now - m_last - 10);
            m_last = now;
        });
        m_timer.start(10);
    }
    void Skip() { m_last = m_clock.elapsed(); }
    qint64 Longest() const { return m_longest; }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0, m_longest = 0;
};

class Quiet final : public rt::MsgBoxPresenter {
public:
    std::int32_t Present(const QString& p, std::int32_t, const QString&) override
    {
        std::fprintf(stderr, "box: %s\n", qPrintable(p));
        return rt::vbOK;
    }
};

} // namespace

int main(int argc, char** argv)
{
    ui::PrepareProcess();
    ui::PrepareScreenReaders();
    const bool readable = argc > 1 && QByteArray(argv[1]) == "--readable";
    QApplication app(argc, argv);
    ui::FollowScreenReaders();
    Quiet quiet;
    rt::SetMsgBoxPresenter(&quiet);

    modMain::Main();
    const double shown = SinceProcessStart();
    frmMain* f = modMain::MainForm();
    if (!f)
        return 1;
    QWebEngineView* view = f->webDisplay->View();
    ui::Node& screen = f->tvFontTree->Nodes(QStringLiteral("Screen Fonts"));
    const int faces = screen.Children();
    StallWatch stalls;

    double painted = 0, laidOut = 0, read = 0;
    QElapsedTimer sinceWalk;
    sinceWalk.start();
    while (painted == 0 || laidOut == 0 || (readable && read == 0)) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (painted == 0 && Painted(view, {}))
            painted = SinceProcessStart();
        if (laidOut == 0 && LaidOutParagraphs(view->page()) == faces)
            laidOut = SinceProcessStart();
        if (readable && read == 0 && sinceWalk.elapsed() > 200) {
            const double at = SinceProcessStart();
            if (AccessibleParagraphs(QAccessible::queryAccessibleInterface(view)) >= faces)
                read = at;
            stalls.Skip();
            sinceWalk.restart();
        }
        if (SinceProcessStart() > 120000)
            return 2;
    }

    // A click on a face in the middle of the list, as the mouse gives it.
    screen.SetExpanded(true);
    ui::Node* face = &screen.Child();
    for (int i = 0; i < faces / 2; ++i)
        face = &face->Next();
    QTreeWidget* tree = f->tvFontTree->Tree();
    tree->scrollToItem(face->Item());
    QCoreApplication::processEvents();
    const QImage before = view->grab().toImage();
    const double clickAt = SinceProcessStart();
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
        tree->visualItemRect(face->Item()).intersected(tree->viewport()->rect()).center());
    double clickShown = 0;
    while (clickShown == 0) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
        if (LaidOutParagraphs(view->page()) == 7 && Painted(view, before))
            clickShown = SinceProcessStart() - clickAt;
        if (SinceProcessStart() - clickAt > 60000)
            return 3;
    }

    std::printf("faces=%d shown=%.0f painted=%.0f laid-out=%.0f click=%.0f stall=%lld", faces, shown, painted, laidOut,
        clickShown, static_cast<long long>(stalls.Longest()));
    if (readable)
        std::printf(" readable=%.0f", read);
    std::printf("\n");
    f->Unload();
    modMain::ReleaseMainForm();
    return 0;
}
