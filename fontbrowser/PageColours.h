#pragma once
// The program's pages follow the desktop's theme: under a dark palette, the palette's light text
// on its dark base, links in its link colours and the samples the program draws turned light; on
// paper, black on white whatever the screen shows. A light palette adds nothing: the pages stay as
// they always were.
#include <QPalette>
#include <QString>

QString PageColours(const QPalette& palette);
