#pragma once
// What both proxies of an UpdateCheck object share: where the object lives on the bus, and the
// events they raise to their owner.
#include <QString>

#include <cstdint>
#include <functional>

namespace Varelon {

class ObjectProxy {
public:
    // The server's unique bus name and the object's path, once the object is made.
    QString Server() const { return m_server; }
    QString ObjectPath() const { return m_path; }

    // The check's outcome: 0 and empty text, or an error number and its description.
    std::function<void(std::int32_t lErrorNumber, const QString& strErrorDescription)> UpdateCheckComplete;
    // The server went (ended, or killed): no outcome of a check will come.
    std::function<void()> ServerLost;

protected:
    QString m_server;
    QString m_path;
};

} // namespace Varelon
