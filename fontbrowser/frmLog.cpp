/*
 * Shows an HTML fragment in an embedded page and keeps the window's place between uses. The
 * constructor makes the controls; Form_Load then sets the minimum size, restores the saved place
 * and loads a blank page. DisplayHTML writes into that page's body, so it belongs after the load.
 * Form_Unload stores the place under the same four keys that Form_Load reads.
 */
#include "frmLog.h"

#include "clsSettings.h"
#include "com/Creation.h"
#include "modBrowser.h"
#include "modForms.h"
#include "modMain.h"
#include "runtime/Conversions.h"
#include "runtime/Settings.h"

#include <QCoreApplication>

namespace {

const QString Section = QStringLiteral("Settings");

// A value that cannot be read names its file and key in the error.
std::int32_t Setting(const char* key, const char* strDefault)
{
    return rt::GetSettingLong(SettingsAppName, Section, QString::fromLatin1(key), QString::fromLatin1(strDefault));
}

} // namespace

frmLog::frmLog()
    : ui::Form(QStringLiteral("frmLog"))
{
    // Form_Load empties this caption, so one meant to be seen has to be set after the load.
    SetCaption(QCoreApplication::translate("frmLog", "SET AT RUN TIME"));
    sbStatus = Add(std::make_unique<ui::StatusBar>(QStringLiteral("sbStatus"), Client()));
    sbStatus->AddPanel(QString(), 0, QString());
    sbStatus->SetAccessibleName(QCoreApplication::translate("frmLog", "Status"));
    webResults = Add(std::make_unique<ui::WebBrowser>(QStringLiteral("webResults"), Client()));
    webResults->SetAccessibleName(QCoreApplication::translate("frmLog", "Page"));
    cmdOK = Add(std::make_unique<ui::CommandButton>(QStringLiteral("cmdOK"), Client()));
    cmdOK->SetCaption(QCoreApplication::translate("frmLog", "OK"));
    cmdOK->Move(0, 0, 1095, 315);
    cmdOK->SetDefault(true);
    cmdOK->SetCancel(true);
    cmdOK->SetTabIndex(0);
    cmdOK->Click = [this] { cmdOK_Click(); };
    cmdInstall = Add(std::make_unique<ui::CommandButton>(QStringLiteral("cmdInstall"), Client()));
    cmdInstall->SetCaption(QCoreApplication::translate("frmLog", "&Install"));
    // As wide as the longer of its two captions needs in the user's language.
    cmdInstall->Move(0, 0,
        ButtonWidth(*cmdInstall, { cmdInstall->Caption(), QCoreApplication::translate("frmLog", "Installed") }, 1095),
        315);
    cmdInstall->SetTabIndex(1);
    // Stays hidden until OfferInstall supplies something for it to run.
    cmdInstall->SetVisible(false);
    cmdInstall->Click = [this] { cmdInstall_Click(); };
    // The button stands over the status bar's right end and stays in front of it.
    cmdOK->Widget()->raise();
    cmdInstall->Widget()->raise();
}

void frmLog::OfferInstall(std::function<bool()> install)
{
    m_install = std::move(install);
    cmdInstall->SetToolTipText(QCoreApplication::translate("frmLog", "Install this font for your own use"));
    cmdInstall->SetVisible(true);
}

void frmLog::cmdInstall_Click()
{
    // An empty function would throw when called, so it is tested first. If the install returns
    // false, the button stays as it was and can be pressed again.
    if (!m_install || !m_install())
        return;
    cmdInstall->SetCaption(QCoreApplication::translate("frmLog", "Installed"));
    cmdInstall->Widget()->setEnabled(false);
    // A disabled button cannot keep the keyboard focus, so it is handed to OK.
    cmdOK->Widget()->setFocus();
}

void frmLog::Form_Load()
{
    SetCaption(QString());
    ConfigureBrowser(*webResults);
    // At least 400 by 350 pixels.
    m_cSubClassForm = com::CreateObject<Oskadel::_Subclass>(Oskadel::CLSID_Subclass);
    com::VARIANT_BOOL started = com::VARIANT_FALSE;
    com::Check(m_cSubClassForm->StartSubclass(hWnd(), &started));
    // Held in a member, like the subclassing object, because the size limit has to work after this
    // method returns.
    m_cMinMax = com::Make<clsMinMax>();
    com::VARIANT ignored;
    com::Check(m_cSubClassForm->AddFilter(m_cMinMax.Get(), &ignored));
    m_cMinMax->SetMinTrackSize(400, 350);
    // A negative size opens at the minimum; the move fits the window to the screens.
    const std::int32_t left = Setting("LogLeft", "1000");
    const std::int32_t top = Setting("LogTop", "1000");
    const std::int32_t width = Setting("LogWidth", "6615");
    const std::int32_t height = Setting("LogHeight", "5730");
    // All four values are read before the move, so one that cannot be read leaves the window where
    // it was.
    Move(left, top, qMax(0, width), qMax(0, height));
    ClearLog();
}

void frmLog::ClearLog()
{
    NavigateBlank(*webResults);
}

void frmLog::DisplayHTML(const QString& strHTML)
{
    // The string is parsed as markup, so plain text has to arrive already escaped.
    webResults->Document().Body().SetInnerHTML(strHTML);
}

void frmLog::Form_Resize()
{
    // A minimised window has no client area to lay out.
    if (WindowState() == ui::vbMinimized)
        return;
    try {
        // OK is placed first because the page and the Install button take their places from it. In
        // an area of 6500 by 5500 it goes to 5225, 5125; the page is then 5065 high, and Install
        // ends at 5105.
        cmdOK->Move(
            ScaleWidth() - cmdOK->Width() - 180, ScaleHeight() - cmdOK->Height() - 60, cmdOK->Width(), cmdOK->Height());
        webResults->Move(0, 0, ScaleWidth(), cmdOK->Top() - 60);
        if (cmdInstall)
            cmdInstall->Move(
                cmdOK->Left() - cmdInstall->Width() - 120, cmdOK->Top(), cmdInstall->Width(), cmdInstall->Height());
    } catch (...) {
        modMain::ReportCurrentError(QStringLiteral("frmLog:FormResize"),
            QCoreApplication::translate("frmLog", "Critical error while attempting to update the display state."),
            true);
        // A window that cannot be laid out is closed after the report rather than left half
        // arranged.
        Unload();
    }
}

void frmLog::Form_Unload(int&)
{
    // A minimised or maximised window does not have its usual place and size, so the values saved
    // earlier are kept.
    if (WindowState() != ui::vbNormal)
        return;
    const std::pair<const char*, double> place[]
        = { { "LogLeft", Left() }, { "LogTop", Top() }, { "LogWidth", Width() }, { "LogHeight", Height() } };
    for (const auto& [key, value] : place) {
        try {
            // Rounded to a whole number because Form_Load reads these keys back as whole numbers.
            rt::SaveSetting(SettingsAppName, Section, QString::fromLatin1(key), rt::NumberText(rt::RoundToLong(value)));
        } catch (...) {
            // A write that fails is skipped; the next is still tried.
        }
    }
}

void frmLog::cmdOK_Click()
{
    Unload();
}
