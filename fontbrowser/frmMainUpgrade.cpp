// Help, Check For Upgrade: asks Varelon whether a newer version has been published, and shows the
// answer, the published history, or why the check failed.
#include "frmMain.h"

#include "AsyncUpdateCheck.h"
#include "frmLog.h"
#include "modForms.h"
#include "modMain.h"
#include "runtime/App.h"
#include "runtime/Forms.h"
#include "runtime/MsgBox.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QTimer>

namespace {

const QString VersionCheckAddress = QStringLiteral("http://orvane.example/glyphary/version/versioncheck.asp");
const QString EventSource = QStringLiteral("frmMain:m_cUpdateCheck_UpdateCheckComplete");
// Translated at each call, because a constant at namespace scope is built before main has
// installed the translations. CommandFailedText is a function for the same reason.
QString FailedText()
{
    return QCoreApplication::translate("frmMain", "Failed to check for update.");
}
const QString CommandSource = QStringLiteral("frmMain:mnuHelpUpgrade_Click");
QString CommandFailedText()
{
    return QCoreApplication::translate("frmMain", "Critical error while trying to check for upgrade.");
}

// The session bus as the environment names it now, so that each check goes to the current one.
QDBusConnection SessionBus()
{
    const QString address = qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS");
    // With no address in the environment, Qt's own shared session connection serves.
    if (address.isEmpty())
        return QDBusConnection::sessionBus();
    // Qt hands back an existing connection when the name is already in use. With the address as
    // part of the name, an unchanged bus reuses its connection and a changed one gets a new
    // connection.
    return QDBusConnection::connectToBus(address, QStringLiteral("glyphx:") + address);
}

} // namespace

void frmMain::mnuHelpUpgrade_Click()
{
    try {
        // The object stays set while a check runs, and also while a found upgrade waits for other
        // windows to close. Choosing the command again in either state does nothing.
        if (m_cUpdateCheck)
            return;
        // Neither the creation nor StartCheck waits for the server: their failures come later.
        m_cUpdateCheck = std::make_unique<Varelon::AsyncUpdateCheck>(SessionBus(), m_upgradeDeadlines.replyMs);
        // The handlers are set before StartCheck, so that no outcome can arrive without one to
        // take it.
        m_cUpdateCheck->StartFailed = [this](const rt::ErrRecord& error) { m_cUpdateCheck_StartFailed(error); };
        m_cUpdateCheck->UpdateCheckComplete
            = [this](std::int32_t n, const QString& d) { m_cUpdateCheck_UpdateCheckComplete(n, d); };
        m_cUpdateCheck->ServerLost = [this] {
            UpdateCheckFailed(rt::errServerUnavailable,
                QCoreApplication::translate("frmMain", "%1: the update-check server has ended")
                    .arg(rt::StandardDescription(rt::errServerUnavailable)));
        };
        m_cUpdateCheck->StartCheck(VersionCheckAddress);
        // Limits the check as a whole, where replyMs went to the checker itself. The handlers for
        // a failed start and for completion stop it first thing.
        m_checkDeadline->start(m_upgradeDeadlines.checkMs);
    } catch (...) {
        modMain::ReportCurrentError(CommandSource, CommandFailedText(), true);
        ClearUpdateCheck();
    }
}

void frmMain::m_cUpdateCheck_StartFailed(const rt::ErrRecord& error)
{
    // Stopped ahead of the report, so that the deadline cannot run out while the user is still
    // being told of this failure.
    m_checkDeadline->stop();
    modMain::ReportError(CommandSource, CommandFailedText(), error.Number, error.Description, true);
    ClearUpdateCheck();
}

// Ends a check that got an answer. A nonzero number is reported as a failure; otherwise the
// running version decides between the history window and the "latest version" box. The check
// object is kept past this call when other windows are open, since tmrUpdate_Timer still reads the
// history from it.
void frmMain::m_cUpdateCheck_UpdateCheckComplete(std::int32_t lErrorNumber, const QString& strErrorDescription)
{
    m_checkDeadline->stop();
    try {
        if (lErrorNumber != 0) {
            modMain::ReportError(EventSource, FailedText(), lErrorNumber, strErrorDescription, true);
            ClearUpdateCheck();
            return;
        }
        if (m_cUpdateCheck->IsUpgradeAvailable(rt::App::Major(), rt::App::Minor(), rt::App::Revision())) {
            if (rt::Forms::Count() > 1) {
                tmrUpdate.SetEnabled(true); // shown once the other windows have closed
                return;
            }
            ShowLogWindow(
                QCoreApplication::translate("frmMain", "Version Upgrade Available"), m_cUpdateCheck->VersionHistory());
            ClearUpdateCheck();
        } else {
            rt::MsgBox(QCoreApplication::translate("frmMain", "You have the latest version."),
                rt::vbInformation + rt::vbOKOnly, modMain::ProductTitle);
            ClearUpdateCheck();
        }
    } catch (...) {
        modMain::ReportCurrentError(EventSource,
            QCoreApplication::translate("frmMain", "Critical error while attempting to update the display state."),
            true);
    }
}

void frmMain::tmrUpdate_Timer()
{
    // The timer stays enabled, so a later tick looks again.
    if (rt::Forms::Count() > 1)
        return;
    // The history was read with the outcome: the server need not be there any more.
    ShowLogWindow(
        QCoreApplication::translate("frmMain", "Version Upgrade Available"), m_cUpdateCheck->VersionHistory());
    // ShowLogWindow handles its own failures, so the timer is turned off and the check released
    // even if the window could not be shown. The release comes last because the history is read
    // from the check object.
    tmrUpdate.SetEnabled(false);
    ClearUpdateCheck();
}

void frmMain::ShowLogWindow(const QString& strCaption, const QString& strHTML)
{
    // Declared outside the try so that the handler can reach it. It is still null there if the
    // constructor threw, and may exist without being loaded if Load did.
    std::unique_ptr<frmLog> log;
    try {
        log = std::make_unique<frmLog>();
        log->Load();
        log->SetCaption(strCaption);
        log->DisplayHTML(strHTML);
        log->Show(ui::vbModal);
    } catch (...) {
        modMain::ReportCurrentError(QStringLiteral("frmMain:cmdSend_Click"),
            QCoreApplication::translate("frmMain", "Critical error while trying to display a log window."), true);
        if (log && IsFormLoaded(log.get()))
            log->Unload();
    }
}

// Reports a failure that comes from outside the normal outcome, such as the loss of the server. If
// the check has already been released it stays silent, so one check is not reported again after
// its end. The release precedes the report, so the command can start a new check from then on.
void frmMain::UpdateCheckFailed(std::int32_t lErrorNumber, const QString& strErrorDescription)
{
    if (!m_cUpdateCheck)
        return;
    tmrUpdate.SetEnabled(false);
    ClearUpdateCheck();
    modMain::ReportError(EventSource, FailedText(), lErrorNumber, strErrorDescription, true);
}

// Puts the window back to where no check is under way. It may be called when there is none: both
// timers are stopped before the object is tested.
void frmMain::ClearUpdateCheck()
{
    m_checkDeadline->stop();
    tmrUpdate.SetEnabled(false);
    if (!m_cUpdateCheck)
        return;
    // It says nothing more; released now, also from inside one of its own events.
    m_cUpdateCheck->StartFailed = nullptr;
    m_cUpdateCheck->UpdateCheckComplete = nullptr;
    m_cUpdateCheck->ServerLost = nullptr;
    // The null pointer this leaves is what lets mnuHelpUpgrade_Click start another check.
    m_cUpdateCheck.reset();
}
