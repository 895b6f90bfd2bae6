#pragma once
// A dialog shown over another window is that window's child: should the window be destroyed while
// the dialog's own loop runs, the dialog goes with it. So such a dialog is made on the heap and
// held here, deleted at the end of the scope unless its window took it along already.
#include <QPointer>

namespace ui {

template <class Dialog> struct OwnedDialog {
    QPointer<Dialog> dialog;
    ~OwnedDialog() { delete dialog.data(); }
};

} // namespace ui
