#pragma once
// A full file name split into drive, path, file and extension, and joined again. Purely textual.
//
// The rules of a platform: its separator, the other character that also separates (turned into
// the separator), and whether "X:" starts a drive. This platform's are "/" with no drive; the
// classic ones, "\" with "/" and drives, are kept for names written in that form.
#include <QString>

struct FilenameRules {
    QChar separator;
    QChar alsoSeparator; // null for none
    bool drives;

    static const FilenameRules& Platform();
    static const FilenameRules& Classic();
};

class clsFilename {
public:
    explicit clsFilename(const FilenameRules& rules = FilenameRules::Platform())
        : m_rules(rules)
    {
    }

    void SetFullPath(const QString& strFullPath);
    QString FullPath() const;
    QString DriveAndPath() const;
    QString Drive() const { return m_drive; }
    QString Path() const { return m_path; }
    QString FullFilename() const;
    QString file() const { return m_file; }
    QString Ext() const { return m_ext; }

private:
    bool PathIsNetwork() const;

    FilenameRules m_rules; // a copy: rules given as a temporary must not dangle
    QString m_drive, m_path, m_file, m_ext;
};
