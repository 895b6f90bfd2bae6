#include "modMain.h"

#include "frmMain.h"
#include "runtime/ErrObject.h"
#include "runtime/MsgBox.h"

#include <cstdio>
#include <memory>

namespace modMain {

namespace {
const QString CrLf = QStringLiteral("\r\n");
std::unique_ptr<frmMain> g_mainForm;
} // namespace

void Main()
{
    g_mainForm = std::make_unique<frmMain>();
    try {
        g_mainForm->Load();
        g_mainForm->InitialiseFonts();
        g_mainForm->Show(ui::vbModeless);
    } catch (...) {
        // The box says no more than the product's words; the cause goes to the error stream.
        const rt::ErrRecord e = rt::CurrentError();
        std::fprintf(
            stderr, "glyphx: start-up failed: error %d: %s\n", e.Number, e.Description.toLocal8Bit().constData());
        rt::MsgBox(QStringLiteral("Failed to start ") + ProductTitle + QStringLiteral(".") + CrLf
                + QStringLiteral("If this problem keeps occuring, re-install or download the latest version."),
            rt::vbCritical, ProductTitle);
        // The half-built window is discarded without running its unload, so that nothing it
        // read (or failed to read) is written back over the user's settings.
        g_mainForm.reset();
    }
}

void ReportError(const QString& strSource, const QString& strMessage, std::int32_t lErrNum, const QString& strErrDesc,
    std::int32_t bCritical)
{
    const QString text = strMessage + CrLf + CrLf + QStringLiteral("Error=(") + QString::number(lErrNum)
        + QStringLiteral(") ") + strErrDesc + CrLf + QStringLiteral("Source=") + strSource;
    rt::MsgBox(text, (bCritical != 0 ? rt::vbCritical : rt::vbInformation) + rt::vbOKOnly, ProductTitle);
}

void ReportCurrentError(const QString& strSource, const QString& strMessage, std::int32_t bCritical)
{
    const rt::ErrRecord e = rt::CurrentError();
    ReportError(strSource, strMessage, e.Number, e.Description, bCritical);
}

frmMain* MainForm()
{
    return g_mainForm.get();
}

void ReleaseMainForm()
{
    g_mainForm.reset();
}

} // namespace modMain
