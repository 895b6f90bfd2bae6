#pragma once
// Font files that come from outside the program, named on its command line or dropped on its
// window: each is previewed as File, Test Font previews it, one after another, from the event
// loop (never inside the caller, a drop's own handler included). Files queued while a round runs
// join it; a main window that is gone ends the round and drops the rest.
#include <QStringList>

namespace ui {
struct FileDrop;
}

namespace OutsideFiles {

// A notice, if given, is shown first, in its turn.
void Preview(const QStringList& files, const QString& notice = {});

// What the user is told of files named to the program whose names cannot be held as text (bytes
// that are not UTF-8): they cannot be opened. Empty for none.
QString NameNotice(int unreadableNames);

// What the user is told about a drop before its files are previewed: the files left over beyond
// the most taken at once, and those whose names cannot be opened. Empty when all were taken.
QString DropNotice(const ui::FileDrop& drop);

} // namespace OutsideFiles
