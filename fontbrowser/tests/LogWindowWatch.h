#pragma once
// Waiting for the log window of a font-file preview, from inside the modal show that opens it.
#include "TestSupport.h"
#include "frmLog.h"
#include "runtime/Forms.h"

#include <QTimer>
#include <functional>
#include <memory>

using Watch = std::shared_ptr<bool>; // false once called off

// Calls back once a log window is on screen (its load, with its own event processing, is over),
// unless the watch is called off first. With closeAfter, a window the callback left open is closed.
inline void WhenLogShown(Watch watch, std::function<void(frmLog&)> then, bool closeAfter = false)
{
    QTimer::singleShot(10, [watch, then = std::move(then), closeAfter]() mutable {
        if (!*watch)
            return;
        frmLog* log
            = rt::Forms::Count() > 0 ? dynamic_cast<frmLog*>(&rt::Forms::Item(rt::Forms::Count() - 1)) : nullptr;
        if (log && log->Window()->isVisible()) {
            *watch = false;
            testing_support::RunScripted([&] { then(*log); });
            if (closeAfter && rt::Forms::Contains(log)) // a failed script has closed it already
                log->cmdOK->Press();
        } else {
            WhenLogShown(watch, std::move(then), closeAfter);
        }
    });
}
