#pragma once
// Screen readers that start while the program runs, as Orca does after login. Qt's bridge to the
// accessibility bus (AT-SPI) asks whether one runs only when the bus's launcher appears on the
// session bus, never later; and WebEngine gives a page's content to it only when it is told to
// before it starts. So the program joins the accessibility bus whenever the session has one (the
// window's own controls cost next to nothing until a screen reader asks for them), and the pages'
// content, whose tree costs every node of a page, follows org.a11y.Status on the session bus: it is
// built while IsEnabled or ScreenReaderEnabled is true and dropped when both are false again.
#include <cstdint>

namespace ui {

// Before the QApplication is made. The user's own QT_LINUX_ACCESSIBILITY_ALWAYS_ON keeps the pages'
// content on throughout; the user's own QTWEBENGINE_ENABLE_LINUX_ACCESSIBILITY is left as it is.
void PrepareScreenReaders();

// After the QApplication is made and before any browser control: follows the session bus's status
// from now on. Once per process.
void FollowScreenReaders();

// How many times the pages' content has been turned off. A page made before the latest of them
// may still hold a tree from before, which WebEngine no longer keeps up to date or lets go of; only
// a fresh page does.
std::uint64_t PageContentDrops();

// WebEngine builds the pages' content at its start whenever Qt is on the accessibility bus: the
// browser control calls this once its page exists, which puts it back as the status says.
void SettlePageAccessibility();

} // namespace ui
