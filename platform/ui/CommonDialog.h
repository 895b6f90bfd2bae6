#pragma once
// The common dialog control: the settings of the open-file dialog, and the dialog itself.
// Tests install a presenter that answers for the user; otherwise the real Qt file dialog is shown.
#include "runtime/ScopedSeam.h"
#include <QString>
#include <cstdint>
#include <optional>

namespace ui {

enum FileOpenConstants : std::int32_t {
    cdlOFNPathMustExist = 0x800,
    cdlOFNFileMustExist = 0x1000,
    cdlOFNExplorer = 0x80000,
    cdlOFNLongNames = 0x200000,
};

class CommonDialog {
public:
    explicit CommonDialog(QString name)
        : m_name(std::move(name))
    {
    }
    const QString& Name() const { return m_name; }

    QString DialogTitle;
    QString FileName;
    // "Description|patterns[|Description|patterns...]", patterns separated by ";".
    QString Filter;
    std::int32_t FilterIndex = 0; // 1-based
    std::int32_t Flags = 0;
    QString DefaultExt;
    bool CancelError = false;

    // Shows the open-file dialog modally. A chosen file goes into FileName; a cancel raises
    // error 32755 when CancelError is set and otherwise leaves FileName as it was.
    void ShowOpen();

private:
    QString m_name;
};

class FileDialogPresenter {
public:
    virtual ~FileDialogPresenter() = default;
    // The chosen file, or nothing when the user cancelled.
    virtual std::optional<QString> ShowOpen(const CommonDialog& settings) = 0;
};

// Replaces the file dialog for the whole process; nullptr restores the real one. Borrowed.
// Returns the one it replaces.
FileDialogPresenter* SetFileDialogPresenter(FileDialogPresenter* presenter);

// Installs a file dialog (nullptr: the real one) for its lifetime and then puts the previous one
// back, however the scope is left.
using ScopedFileDialogPresenter = rt::ScopedSeam<FileDialogPresenter, &SetFileDialogPresenter>;

// The Qt name filters for a Filter text: "Description (*.a *.b)".
QStringList QtNameFilters(const QString& filter);

} // namespace ui
