#pragma once
// The one window procedure of every window that a Subclass object has subclassed: it finds the
// window's object through the window's "OrvaneObjectAddress" property and hands it the message.
#include "user/Messages.h"

namespace modSubclass {

user::LRESULT SubclassWndProc(user::HWND hWnd, user::UINT uMsg, user::WPARAM wParam, user::LPARAM lParam);

} // namespace modSubclass
