#pragma once
// The common dialog control: holds the settings of the file dialog it opens.
#include <QString>

namespace ui
{

class CommonDialog
{
public:
    explicit CommonDialog(QString name)
        : m_name(std::move(name))
    {
    }
    const QString& Name() const { return m_name; }
    QString DialogTitle;

private:
    QString m_name;
};

} // namespace ui
