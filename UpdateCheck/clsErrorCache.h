#pragma once
// A captured error that can be raised again unchanged, across clean-up that would disturb it.
#include "runtime/ErrObject.h"

class clsErrorCache {
public:
    void Cache(const rt::ErrRecord& errLast);

    std::int32_t Number() const { return m_number; }
    void SetNumber(std::int32_t v) { m_number = v; }
    QString Description() const { return m_description; }
    void SetDescription(const QString& v) { m_description = v; }
    QString Source() const { return m_source; }
    void SetSource(const QString& v) { m_source = v; }
    QString HelpFile() const { return m_helpFile; }
    void SetHelpFile(const QString& v) { m_helpFile = v; }
    // The help context as decimal text.
    QString HelpContext() const { return m_helpContext; }
    void SetHelpContext(const QString& v) { m_helpContext = v; }

    // Raises the kept error; a help context that is not a number is raised as 0.
    [[noreturn]] void Raise() const;

private:
    std::int32_t m_number = 0;
    QString m_description;
    QString m_source;
    QString m_helpFile;
    QString m_helpContext;
};
