#pragma once
// Window helpers.
#include <QString>
#include <initializer_list>

namespace rt {
class LoadedWindow;
}
namespace ui {
class CommandButton;
}

// Whether that very window object is among the program's loaded windows.
bool IsFormLoaded(const rt::LoadedWindow* frm);

// The width in twips a button needs for the widest of its captions in its font, and never less
// than least: a caption in another language may be longer than the English the button was made for.
double ButtonWidth(const ui::CommandButton& button, std::initializer_list<QString> captions, double least);
