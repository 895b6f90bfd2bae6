/*
 * Cuts a full name into four parts, which the joining methods put together again under the same
 * rules. SetFullPath works inwards from both ends: the drive comes off the front, then file and
 * extension off the back, and what remains is the path.
 */
#include "clsFilename.h"

const FilenameRules& FilenameRules::Platform()
{
    static const FilenameRules rules { QLatin1Char('/'), QChar(), false };
    return rules;
}

const FilenameRules& FilenameRules::Classic()
{
    static const FilenameRules rules { QLatin1Char('\\'), QLatin1Char('/'), true };
    return rules;
}

void clsFilename::SetFullPath(const QString& strFullPath)
{
    m_drive.clear();
    m_path.clear();
    m_file.clear();
    m_ext.clear();
    QString copy = strFullPath;
    // Done first, so that the searches below look for one separator only.
    if (!m_rules.alsoSeparator.isNull())
        copy.replace(m_rules.alsoSeparator, m_rules.separator);

    if (m_rules.drives) {
        const qsizetype colon = copy.indexOf(QLatin1Char(':'));
        if (colon >= 0) {
            m_drive = copy.left(colon + 1);
            copy = copy.mid(colon + 1);
        }
    }

    const qsizetype last = copy.lastIndexOf(m_rules.separator);
    if (last >= 0) {
        m_file = copy.mid(last + 1);
        copy = copy.left(last);
        // The last dot decides: "/fonts/a.b.ttf" gives path "fonts", file "a.b" and extension
        // "ttf".
        const qsizetype dot = m_file.lastIndexOf(QLatin1Char('.'));
        if (dot >= 0) {
            m_ext = m_file.mid(dot + 1);
            m_file = m_file.left(dot);
        }
    }

    m_path = copy;
    // One leading separator goes; two (a network path) stay.
    if (m_path.startsWith(m_rules.separator) && !PathIsNetwork())
        m_path.remove(0, 1);
}

bool clsFilename::PathIsNetwork() const
{
    return m_path.startsWith(QString(2, m_rules.separator));
}

QString clsFilename::DriveAndPath() const
{
    // Puts back the single leading separator that SetFullPath removed; a network path still has
    // its two.
    return m_drive + (PathIsNetwork() ? QString() : QString(m_rules.separator)) + m_path;
}

QString clsFilename::FullPath() const
{
    return DriveAndPath() + m_rules.separator + m_file + QLatin1Char('.') + m_ext;
}

QString clsFilename::FullFilename() const
{
    return m_file + QLatin1Char('.') + m_ext;
}
