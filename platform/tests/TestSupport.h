#pragma once
// Shared test helpers: a scripted message box and fresh per-test settings folders.
#include "runtime/MsgBox.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

namespace testing_support {

struct ShownBox {
    QString prompt;
    std::int32_t style;
    QString title;
};

// Records every box instead of showing it, and answers OK, or the next of the answers given.
// Installed for its lifetime.
class ScriptedMsgBox final : public rt::MsgBoxPresenter {
public:
    std::int32_t Present(const QString& prompt, std::int32_t style, const QString& title) override;
    std::vector<ShownBox> shown;
    std::vector<std::int32_t> answers; // taken from the front

private:
    rt::ScopedMsgBoxPresenter m_install { this };
};

// Makes a file and its folder unwritable for as long as it lives, for root too where chattr can
// (root ignores permissions). Active() tells whether it worked.
class Unwritable {
public:
    explicit Unwritable(const QString& file);
    ~Unwritable();
    Unwritable(const Unwritable&) = delete;
    Unwritable& operator=(const Unwritable&) = delete;
    bool Active() const { return m_active; }

private:
    QString m_file, m_folder;
    bool m_immutable = false;
    bool m_active = false;
};

// The number of the runtime error that f raises, or 0 when it raises none.
std::int32_t ErrorOf(const std::function<void()>& f);

// Points XDG_CONFIG_HOME at a new empty folder and returns it.
QString FreshConfigHome();

// The temporary root folder of this test process.
QString TestRoot();

// A new file of that name under the test's root, holding text and no font; its path.
QString FileThatIsNoFont(const QString& name);

// Processes events for the given time.
void Pump(int milliseconds);

// Processes events until the condition holds or the time is up; gives the condition.
bool WaitFor(const std::function<bool()>& condition, int milliseconds);

// Closes every modal window: unloads the modal forms and rejects the modal dialogs, so that each
// modal Show or exec returns.
void CloseModalWindows();

// Runs a callback that acts as the user inside a modal window's loop (from a timer). When one of
// its assertions fails, or it throws, the modal windows are closed at once: the test then fails
// where it is instead of waiting with the window open until its time limit.
void RunScripted(const std::function<void()>& script);

} // namespace testing_support
