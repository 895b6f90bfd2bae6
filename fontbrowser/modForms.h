#pragma once
// Window helpers.
namespace rt {
class LoadedWindow;
}

// Whether that very window object is among the program's loaded windows.
bool IsFormLoaded(const rt::LoadedWindow* frm);
