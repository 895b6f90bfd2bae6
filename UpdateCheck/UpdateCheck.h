#pragma once
// The public class of the server: asks whether a newer version of the caller has been published.
// StartCheck returns at once; the download follows on the object's thread, and its outcome comes as
// UpdateCheckComplete. Its methods raise rt::RuntimeError with the source "Varelon:UpdateCheck:".
// An object is used on one thread only: the one that made it, which must run an event loop.
#include "clsPrivateWeb.h"
#include "clsVersionTest.h"
#include "typelib/Varelon.h"

#include <functional>

class UpdateCheck {
public:
    UpdateCheck();
    UpdateCheck(const UpdateCheck&) = delete;
    UpdateCheck& operator=(const UpdateCheck&) = delete;

    void StartCheck(const QString& strURL);
    bool IsUpgradeAvailable(std::int32_t lMajor, std::int32_t lMinor, std::int32_t lBuild);
    std::int32_t Major();
    std::int32_t Minor();
    std::int32_t Build();
    QString UpdateURL();
    QString VersionHistory();
    bool IsActive();

    // lErrorNumber 0 and an empty description for a valid version file; otherwise why not.
    std::function<void(std::int32_t lErrorNumber, const QString& strErrorDescription)> UpdateCheckComplete;

private:
    void m_cWeb_DataCollected(std::int32_t lError, const QString& strData);
    void RaiseIfBusy();

    clsPrivateWeb m_cWeb;
    clsVersionTest m_cVersion;
    QString m_strURL;
};
