#pragma once
// Process set-up that must happen before the QApplication is created.

namespace ui {

// Lets the browser control start: WebEngine shares GL contexts, and refuses to run as root with
// its sandbox on, so the sandbox is turned off only for root. Pages are drawn in software.
void PrepareProcess();

} // namespace ui
