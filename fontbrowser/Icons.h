#pragma once
// The program's own pictures: its icon (the desktop's, from data/), the tree's kinds of node, and
// the toolbar's letters, which are drawn in the palette's text colour at the size and pixel ratio
// asked for, so that they stay sharp and readable under any theme.
#include <QIcon>
#include <QPalette>
#include <QString>
#include <functional>

namespace Icons {

QIcon Window();
// "Screen", "Printer", "Raster", "TrueType" or "Vector".
QIcon Tree(const QString& key);
// "Bold", "Italic", "Underline" or "Strikethrough", in the text colour of the palette that
// paletteOf gives when painted (a style sheet gives the toolbar its own); the application's by default.
QIcon Toolbar(const QString& key, std::function<QPalette()> paletteOf = {});

} // namespace Icons
