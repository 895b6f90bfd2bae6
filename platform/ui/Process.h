#pragma once
// Process set-up: what must happen before the QApplication is created, and how the process ends
// when its display goes away.
#include <QString>
#include <functional>

namespace ui {

// Lets the browser control start: WebEngine shares GL contexts, and refuses to run as root with
// its sandbox on, so the sandbox is turned off only for root. Pages are drawn in software.
void PrepareProcess();

// A desktop program's start prints nothing: Qt's notes and warnings and the page engine's log
// (all but fatal errors) stay off stderr, unless GLYPHARY_DIAGNOSTICS=1 is in the environment.
// Call after PrepareProcess, before the QApplication is made.
void QuietDiagnostics();

// Whether the platform Qt would pick can reach its display: without one, Qt aborts the process
// while the QApplication is made. Call before that. Platforms without a display server (offscreen,
// minimal and the like) always can. platform and xDisplay are the values of Qt's -platform and
// -display options when given; otherwise the environment decides, as it does for Qt.
bool DisplayReachable(const QString& platform = {}, const QString& xDisplay = {});

// Qt's X11 plugin ends the process with exit(1) when the display connection breaks, from inside
// the event loop: the static destructors then run under live windows and the page engine's
// threads. The plugin warns first; while one of these lives, that warning (any warning on the
// user-interface thread once the connection is broken) runs lastWords once and ends the process
// at once with _exit(1). Create it on the user-interface thread after the QApplication, and end
// it before; it does nothing on another platform than X11.
class EndOnDisplayLoss {
public:
    explicit EndOnDisplayLoss(std::function<void()> lastWords);
    ~EndOnDisplayLoss();
    EndOnDisplayLoss(const EndOnDisplayLoss&) = delete;
    EndOnDisplayLoss& operator=(const EndOnDisplayLoss&) = delete;

private:
    bool m_watching = false;
};

} // namespace ui
