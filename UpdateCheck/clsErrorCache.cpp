/*
 * Copies an error record field by field to be thrown again later, holding the help context as text
 * in between.
 */
#include "clsErrorCache.h"

void clsErrorCache::Cache(const rt::ErrRecord& errLast)
{
    m_number = errLast.Number;
    m_description = errLast.Description;
    m_source = errLast.Source;
    m_helpFile = errLast.HelpFile;
    m_helpContext = QString::number(errLast.HelpContext);
}

void clsErrorCache::Raise() const
{
    rt::ErrRecord r;
    r.Number = m_number;
    r.Description = m_description;
    r.Source = m_source;
    r.HelpFile = m_helpFile;
    // Empty text, as before any Cache, also gives 0.
    r.HelpContext = m_helpContext.toInt();
    throw rt::RuntimeError(std::move(r));
}
