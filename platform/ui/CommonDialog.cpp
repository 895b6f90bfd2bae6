/*
 * Asks the user for a file to open and stores the choice in FileName. ShowOpen passes the whole
 * CommonDialog to a presenter, either the one set through SetFileDialogPresenter or a QtFileDialog
 * made for that call, and gets back a path or nothing. Nothing leaves FileName as it was, and
 * raises errCancel if CancelError is set.
 */
#include "CommonDialog.h"

#include "OwnedDialog.h"
#include "runtime/ErrObject.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QPointer>
#include <QRegularExpression>
#include <utility>

namespace ui {

namespace {

// Not owned: whoever sets a presenter must keep it alive until it is replaced.
FileDialogPresenter* g_presenter = nullptr;

class QtFileDialog final : public FileDialogPresenter {
public:
    std::optional<QString> ShowOpen(const CommonDialog& s) override
    {
        // The window it opens over may be destroyed while it is open, and its children with it: the
        // dialog is on the heap, and gone with that window.
        const OwnedDialog<QFileDialog> owned { new QFileDialog(QApplication::activeWindow(), s.DialogTitle) };
        QFileDialog* const dialog = owned.dialog;
        dialog->setAcceptMode(QFileDialog::AcceptOpen);
        dialog->setFileMode((s.Flags & cdlOFNFileMustExist) ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
        const QStringList filters = QtNameFilters(s.Filter);
        if (!filters.isEmpty()) {
            dialog->setNameFilters(filters);
            // FilterIndex counts from 1, so 1 picks filters[0]; a value out of range leaves Qt's
            // own choice.
            if (s.FilterIndex >= 1 && s.FilterIndex <= filters.size())
                dialog->selectNameFilter(filters[s.FilterIndex - 1]);
        }
        if (!s.DefaultExt.isEmpty())
            dialog->setDefaultSuffix(s.DefaultExt);
        // Qt would start in the working folder, which says nothing to the user.
        if (!s.FileName.contains(QLatin1Char('/')))
            dialog->setDirectory(QDir::homePath());
        if (!s.FileName.isEmpty())
            dialog->selectFile(s.FileName);
        const bool accepted = dialog->exec() == QDialog::Accepted;
        // owned.dialog is tested first because the dialog may have been destroyed during exec,
        // when the plain pointer must not be used.
        if (!owned.dialog || !accepted || dialog->selectedFiles().isEmpty())
            return std::nullopt;
        return dialog->selectedFiles().constFirst();
    }
};

} // namespace

FileDialogPresenter* SetFileDialogPresenter(FileDialogPresenter* presenter)
{
    return std::exchange(g_presenter, presenter);
}

// Takes description and patterns in pairs: Fonts (*.ttf)|*.ttf;*.otf becomes Fonts (*.ttf *.otf).
// A last part without a partner is dropped, so an empty filter gives an empty list.
QStringList QtNameFilters(const QString& filter)
{
    QStringList result;
    const QStringList parts = filter.split(QLatin1Char('|'));
    static const QRegularExpression ownPatterns(QStringLiteral(R"(\s*\([^()]*\)\s*$)"));
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i];
        description.remove(ownPatterns); // Qt shows the patterns itself
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        result << description.trimmed() + QStringLiteral(" (") + patterns.simplified() + QLatin1Char(')');
    }
    return result;
}

void CommonDialog::ShowOpen()
{
    QtFileDialog real;
    FileDialogPresenter& presenter = g_presenter ? *g_presenter : static_cast<FileDialogPresenter&>(real);
    const std::optional<QString> chosen = presenter.ShowOpen(*this);
    if (!chosen) {
        if (CancelError)
            rt::Raise(rt::errCancel);
        return;
    }
    FileName = *chosen;
}

} // namespace ui
