#include "modSubclass.h"

#include "Subclass.h"

namespace modSubclass {

user::LRESULT SubclassWndProc(user::HWND hWnd, user::UINT uMsg, user::WPARAM wParam, user::LPARAM lParam)
{
    const user::HANDLE address = user::GetPropA(hWnd, ObjectAddressProperty);
    if (address == 0)
        return 0; // no object: the message goes nowhere
    // Borrowed: the window holds no counted reference, so none is taken or given back here.
    auto* object = reinterpret_cast<Subclass*>(address);
    return object->HandleMessage(hWnd, uMsg, wParam, lParam);
}

} // namespace modSubclass
