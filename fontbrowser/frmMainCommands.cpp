// File, Print; Help, Contents; Help, About.
#include "frmMain.h"

#include "frmAbout.h"
#include "modMain.h"
#include "modShell.h"
#include "runtime/MsgBox.h"
#include "shell/Shell.h"

#include <QCoreApplication>

namespace {
// The online help: our own site's help page.
const QString HelpAddress = QStringLiteral("http://orvane.example/glyphary/help");
} // namespace

// Prints whatever page the preview holds at that moment, so a comparison of several faces goes to
// paper as one document. PROMPTUSER asks for the print dialog first.
void frmMain::mnuFilePrint_Click()
{
    try {
        webDisplay->ExecWB(ui::OLECMDID_PRINT, ui::OLECMDEXECOPT_PROMPTUSER);
    } catch (...) {
        modMain::ReportCurrentError(QStringLiteral("frmMain:mnuFilePrint_Click"),
            QCoreApplication::translate("frmMain", "Critical error while trying to print the font display."), true);
    }
}

void frmMain::mnuHelpContents_Click()
{
    try {
        // As ShellOpen, but a help page that no browser could show is not left unsaid.
        shell::OpenAddress(HelpAddress, [] {
            // Runs only when the address could not be opened. The address is put in for %1 after
            // the lookup, so translations must keep that marker.
            rt::MsgBox(QCoreApplication::translate(
                           "frmMain", "No web browser could be started to show the help. Open %1 in a web browser.")
                           .arg(HelpAddress),
                rt::vbExclamation, modMain::ProductTitle);
        });
    } catch (...) {
        modMain::ReportCurrentError(QStringLiteral("frmMain:mnuHelpContents_Click"),
            QCoreApplication::translate("frmMain", "Failed to request Help System URL."), false);
    }
}

void frmMain::mnuHelpAbout_Click()
{
    try {
        auto about = std::make_unique<frmAbout>();
        // The modal Show returns once the box is closed, so the form can be owned by this block
        // and destroyed at its end. Shown without vbModal, it would be destroyed while still open.
        about->Show(ui::vbModal);
    } catch (...) {
        modMain::ReportCurrentError(QStringLiteral("frmMain:mnuHelpAbout_Click"),
            QCoreApplication::translate("frmMain", "Failed to display the about dialog."), false);
        Unload();
    }
}
