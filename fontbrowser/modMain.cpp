#include "modMain.h"

#include "frmMain.h"
#include "runtime/ErrObject.h"
#include "runtime/MsgBox.h"

#include <QCoreApplication>
#include <cstdio>
#include <memory>
#include <utility>

namespace modMain {

namespace {
const QString CrLf = QStringLiteral("\r\n");
// Owned here, but freed only by Main and ReleaseMainForm, never by a static destructor: an exit()
// from inside the event loop (a library's, on a fatal error) would otherwise destroy the window
// after the platform's window table it unregisters from, which is a function-local static.
frmMain* g_mainForm = nullptr;
} // namespace

void Main()
{
    ReleaseMainForm();
    g_mainForm = new frmMain();
    try {
        g_mainForm->Load();
        g_mainForm->InitialiseFonts();
        g_mainForm->Show(ui::vbModeless);
    } catch (...) {
        // The half-built window is discarded without running its unload, so that nothing it
        // read (or failed to read) is written back over the user's settings: it is no longer the
        // main window while the box waits, for whatever runs meanwhile (an end signal, a lost
        // display).
        const std::unique_ptr<frmMain> halfBuilt(std::exchange(g_mainForm, nullptr));
        // The box says no more than the product's words; the cause goes to the error stream.
        const rt::ErrRecord e = rt::CurrentError();
        std::fprintf(
            stderr, "glyphx: start-up failed: error %d: %s\n", e.Number, e.Description.toLocal8Bit().constData());
        rt::MsgBox(QCoreApplication::translate("modMain", "Failed to start %1.").arg(ProductTitle) + CrLf
                + QCoreApplication::translate(
                    "modMain", "If this problem keeps occuring, re-install or download the latest version."),
            rt::vbCritical, ProductTitle);
    }
}

void ReportError(const QString& strSource, const QString& strMessage, std::int32_t lErrNum, const QString& strErrDesc,
    std::int32_t bCritical)
{
    // The number and description are inserted whole: a description may hold a "%1" of its own.
    const QString text = strMessage + CrLf + CrLf
        + QCoreApplication::translate("modMain", "Error=(%1) %2").arg(QString::number(lErrNum), strErrDesc) + CrLf
        + QCoreApplication::translate("modMain", "Source=%1").arg(strSource);
    rt::MsgBox(text, (bCritical != 0 ? rt::vbCritical : rt::vbInformation) + rt::vbOKOnly, ProductTitle);
}

void ReportCurrentError(const QString& strSource, const QString& strMessage, std::int32_t bCritical)
{
    const rt::ErrRecord e = rt::CurrentError();
    ReportError(strSource, strMessage, e.Number, e.Description, bCritical);
}

frmMain* MainForm()
{
    return g_mainForm;
}

void ReleaseMainForm()
{
    delete std::exchange(g_mainForm, nullptr);
}

} // namespace modMain
