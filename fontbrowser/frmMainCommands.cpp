// File, Print; Help, Contents; Help, About.
#include "frmMain.h"

#include "frmAbout.h"
#include "modMain.h"
#include "modShell.h"
#include "runtime/MsgBox.h"
#include "shell/Shell.h"

namespace {
// The online help: our own site's help page.
const QString HelpAddress = QStringLiteral("http://orvane.example/glyphary/help");
} // namespace

void frmMain::mnuFilePrint_Click()
{
    try {
        webDisplay->ExecWB(ui::OLECMDID_PRINT, ui::OLECMDEXECOPT_PROMPTUSER);
    } catch (...) {
        modMain::ReportCurrentError(QStringLiteral("frmMain:mnuFilePrint_Click"),
            QStringLiteral("Critical error while trying to print the font display."), true);
    }
}

void frmMain::mnuHelpContents_Click()
{
    try {
        // As ShellOpen, but a help page that no browser could show is not left unsaid.
        shell::OpenAddress(HelpAddress, [] {
            rt::MsgBox(QStringLiteral("No web browser could be started to show the help. Open ") + HelpAddress
                    + QStringLiteral(" in a web browser."),
                rt::vbExclamation, modMain::ProductTitle);
        });
    } catch (...) {
        modMain::ReportCurrentError(QStringLiteral("frmMain:mnuHelpContents_Click"),
            QStringLiteral("Failed to request Help System URL."), false);
    }
}

void frmMain::mnuHelpAbout_Click()
{
    try {
        auto about = std::make_unique<frmAbout>();
        about->Show(ui::vbModal);
    } catch (...) {
        modMain::ReportCurrentError(
            QStringLiteral("frmMain:mnuHelpAbout_Click"), QStringLiteral("Failed to display the about dialog."), false);
        Unload();
    }
}
