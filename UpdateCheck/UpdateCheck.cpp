/*
 * Joins the download in m_cWeb to the version data in m_cVersion. StartCheck passes the address to
 * m_cWeb, whose DataCollected callback has m_cVersion parse the text and then reports through
 * UpdateCheckComplete. Reading the version data raises uceBusy while m_cWeb is active, so a caller
 * reads it after the check has ended.
 */
#include "UpdateCheck.h"

#include "runtime/ErrObject.h"

namespace {

const QString BusyText = QStringLiteral("This object is already processing a request. New request rejected.");

[[noreturn]] void Raise(Varelon::UpdateCheckErrors number, const QString& description)
{
    rt::Raise(number, Varelon::ErrorSource, description);
}

} // namespace

UpdateCheck::UpdateCheck()
{
    m_cWeb.DataCollected
        = [this](std::int32_t lError, const QString& strData) { m_cWeb_DataCollected(lError, strData); };
}

void UpdateCheck::RaiseIfBusy()
{
    if (m_cWeb.IsActive())
        Raise(Varelon::uceBusy, BusyText);
}

void UpdateCheck::StartCheck(const QString& strURL)
{
    RaiseIfBusy();
    const std::int32_t result = m_cWeb.GetURL(strURL);
    if (result == -1)
        Raise(Varelon::uceBusy, BusyText);
    if (result == -2)
        Raise(Varelon::uceAsync, QStringLiteral("Failed to start the request thread."));
    // Kept only once the request has started, so a rejected call leaves the previous address in
    // place for ExtractData.
    m_strURL = strURL;
}

bool UpdateCheck::IsActive()
{
    // Does not raise during a check, unlike the other queries, so it can be polled.
    return m_cWeb.IsActive();
}

bool UpdateCheck::IsUpgradeAvailable(std::int32_t lMajor, std::int32_t lMinor, std::int32_t lBuild)
{
    RaiseIfBusy();
    return m_cVersion.IsUpgradeAvailable(lMajor, lMinor, lBuild);
}

std::int32_t UpdateCheck::Major()
{
    RaiseIfBusy();
    return m_cVersion.Major();
}

std::int32_t UpdateCheck::Minor()
{
    RaiseIfBusy();
    return m_cVersion.Minor();
}

std::int32_t UpdateCheck::Build()
{
    RaiseIfBusy();
    return m_cVersion.Build();
}

QString UpdateCheck::UpdateURL()
{
    RaiseIfBusy();
    return m_cVersion.UpdateURL();
}

QString UpdateCheck::VersionHistory()
{
    RaiseIfBusy();
    return m_cVersion.VersionHistory();
}

void UpdateCheck::m_cWeb_DataCollected(std::int32_t lError, const QString& strData)
{
    std::int32_t number = 0;
    QString description;
    // The download's error code is passed on unchanged, and its text is not parsed, so m_cVersion
    // is not touched here.
    if (lError != 0) {
        number = lError;
        description = QStringLiteral(
            "A error occurred in the inet library, this should be looked up on the returned error code.");
    } else if (strData.contains(QChar(u'\0')) || !m_cVersion.ExtractData(m_strURL, strData)) {
        // A text crosses the bus up to its first NUL only: a file that holds one is no text version
        // file, and is refused before any of it is kept, rather than reach the client cut short.
        number = Varelon::uceInvalidFile;
        description = QStringLiteral("The revision history file is not in the expected format.");
    }
    if (UpdateCheckComplete) {
        // Called through a copy, because the handler may replace or clear UpdateCheckComplete,
        // which would destroy the function while it runs.
        const auto handler = UpdateCheckComplete;
        handler(number, description);
    }
}
