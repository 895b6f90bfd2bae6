#pragma once
// The one-request web client of an UpdateCheck: GetURL marks it busy and defers the download to a
// timer tick of the same thread, after the calling request has returned; the result comes as
// DataCollected, by which time the object is idle again.
#include "clsBusy.h"
#include "clsTrigger.h"

#include <QString>
#include <functional>
#include <memory>

class clsPrivateWeb {
public:
    clsPrivateWeb();

    bool IsActive();
    // 0 accepted, -1 a request is already active, -2 the deferred download cannot be scheduled.
    std::int32_t GetURL(const QString& strURL);

    // The URL of the last request; cleared when an error, not a failed call, ends its download.
    const QString& RequestURL() const { return m_strURL; }

    // lError 0 and the body, or an error number and empty text.
    std::function<void(std::int32_t lError, const QString& strData)> DataCollected;

private:
    void m_cTrigger_Trigger();
    clsBusy& BusyState();

    QString m_strURL;
    std::unique_ptr<clsBusy> m_cBusy;
    clsTrigger m_cTrigger;
};
