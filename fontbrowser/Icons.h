#pragma once
// The program's own pictures, drawn at 16 by 16 pixels.
#include <QIcon>
#include <QString>

namespace Icons {

QIcon Window();
// "Screen", "Printer", "Raster", "TrueType" or "Vector".
QIcon Tree(const QString& key);
// "Bold", "Italic", "Underline" or "Strikethrough".
QIcon Toolbar(const QString& key);

} // namespace Icons
