#pragma once
// Shared test helpers: a scripted message box and fresh per-test settings folders.
#include "runtime/MsgBox.h"

#include <QString>
#include <cstdint>
#include <vector>

namespace testing_support {

struct ShownBox {
    QString prompt;
    std::int32_t style;
    QString title;
};

// Records every box instead of showing it, and answers OK. Installed for its lifetime.
class ScriptedMsgBox final : public rt::MsgBoxPresenter {
public:
    ScriptedMsgBox();
    ~ScriptedMsgBox() override;
    std::int32_t Present(const QString& prompt, std::int32_t style, const QString& title) override;
    std::vector<ShownBox> shown;
};

// Points XDG_CONFIG_HOME at a new empty folder and returns it.
QString FreshConfigHome();

// The temporary root folder of this test process.
QString TestRoot();

// Processes events for the given time.
void Pump(int milliseconds);

} // namespace testing_support
