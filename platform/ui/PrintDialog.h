#pragma once
// The print dialog of the print command: Qt's, or one that tests install to answer for the user.
#include "runtime/ScopedSeam.h"

#include <QString>
#include <functional>

class QPrinter;

namespace ui {

class PrintDialogPresenter {
public:
    virtual ~PrintDialogPresenter() = default;
    // Sets the printer up as the user chose; false when the user cancelled.
    virtual bool Choose(QPrinter& printer) = 0;
};
// Borrowed; nullptr restores the real dialog. Returns the one it replaces.
PrintDialogPresenter* SetPrintDialogPresenter(PrintDialogPresenter* presenter);

// Installs a print dialog (nullptr: the real one) for its lifetime and then puts the previous one
// back, however the scope is left.
using ScopedPrintDialogPresenter = rt::ScopedSeam<PrintDialogPresenter, &SetPrintDialogPresenter>;

// Why the printer, as set up, cannot print as chosen; empty when it can.
using PrintCheck = std::function<QString(QPrinter& printer)>;

// Shows the installed dialog, or else Qt's. Qt's asks `check` each time the user confirms, and
// while it gives a reason says so in a message box and stays open for the user to change the
// choices; whatever `check` raises closes it and is raised here. An installed dialog is not
// checked: the caller does that. False when the user cancelled.
bool ChoosePrinter(QPrinter& printer, const PrintCheck& check);

} // namespace ui
