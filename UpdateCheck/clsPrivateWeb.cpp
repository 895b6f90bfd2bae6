/*
 * Runs one download at a time: GetURL arms a short timer and marks the object busy, and the
 * timer's handler downloads, ends the busy state and hands over the result.
 */
#include "clsPrivateWeb.h"

#include "modInternetFunctions.h"
#include "runtime/ErrObject.h"

clsPrivateWeb::clsPrivateWeb()
{
    m_cTrigger.Trigger = [this] { m_cTrigger_Trigger(); };
}

clsBusy& clsPrivateWeb::BusyState()
{
    if (!m_cBusy)
        m_cBusy = std::make_unique<clsBusy>();
    return *m_cBusy;
}

bool clsPrivateWeb::IsActive()
{
    return BusyState().Busy();
}

std::int32_t clsPrivateWeb::GetURL(const QString& strURL)
{
    if (IsActive())
        return -1;
    // Armed before anything else changes, so a refused timer leaves the object idle with its
    // previous URL.
    if (!m_cTrigger.Start(10))
        return -2;
    m_strURL = strURL;
    BusyState().StartTask(QStringLiteral("Collecting ") + strURL);
    return 0;
}

void clsPrivateWeb::m_cTrigger_Trigger()
{
    std::int32_t lError = 0;
    QString strData;
    try {
        lError = modInternetFunctions::DownloadURL(m_strURL, modInternetFunctions::RequestFlags, strData);
        BusyState().EndTask();
    } catch (...) {
        lError = rt::CurrentError().Number;
        strData.clear();
        m_strURL.clear();
        BusyState().EndTask();
    }
    if (DataCollected) {
        // Copied because the handler may replace DataCollected while it runs.
        const auto handler = DataCollected;
        handler(lError, strData);
    }
}
