#pragma once
// Files dropped on a window: a file manager's drag carries a text/uri-list of file:// URLs. Its
// list and every name in it come from another program, so they are read warily: only local
// file:// URLs count (no other scheme, no other machine's host), folders are left out, at most
// MaxDroppedFiles are taken, and a name that this program cannot hold as text (bytes that are not
// UTF-8, a NUL byte) is counted, not guessed at. Reading stats each name taken; it opens nothing.
#include <QStringList>

class QMimeData;

namespace ui {

inline constexpr int MaxDroppedFiles = 16;

struct FileDrop {
    QStringList files; // local paths, in the order dropped, at most MaxDroppedFiles
    int leftOver = 0; // files beyond MaxDroppedFiles
    int unreadableNames = 0; // files whose names cannot be held as text

    // Whether the drag is worth accepting: it names a file, even one that cannot be opened.
    bool HasFiles() const { return !files.isEmpty() || leftOver > 0 || unreadableNames > 0; }
};

// What the drag's data names; nothing for anything but a list of local files.
FileDrop ReadFileDrop(const QMimeData* data);

} // namespace ui
