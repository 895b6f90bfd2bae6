#include "PrintDialog.h"

#include "OwnedDialog.h"
#include "runtime/MsgBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QPageRanges>
#include <QPrintDialog>
#include <QPrinter>

#include <exception>
#include <utility>

namespace ui {

namespace {

PrintDialogPresenter* g_presenter = nullptr;

// Qt's print dialog, which does not close on choices that cannot be printed.
class CheckedPrintDialog final : public QPrintDialog {
public:
    CheckedPrintDialog(QPrinter& printer, QWidget* parent, const PrintCheck& check)
        : QPrintDialog(&printer, parent)
        , m_check(check)
    {
    }

    void accept() override
    {
        // Qt 6.4 checks its "Pages" field against the printer's ranges before it has set them from
        // it, and so refuses any text: the printer is given the field's ranges first.
        auto* pages = findChild<QAbstractButton*>(QStringLiteral("pagesRadioButton"));
        auto* text = findChild<QLineEdit*>(QStringLiteral("pagesLineEdit"));
        if (pages && text && pages->isChecked())
            printer()->setPageRanges(QPageRanges::fromString(text->text()));
        QPrintDialog::accept();
    }

    void done(int result) override
    {
        if (m_checking)
            return; // an answer while the last one is being checked
        if (result == Accepted && m_check) {
            m_checking = true;
            setEnabled(false);
            QString problem;
            try {
                problem = m_check(*printer());
                if (!problem.isEmpty())
                    rt::MsgBox(problem, rt::vbExclamation, windowTitle());
            } catch (...) {
                failure = std::current_exception();
            }
            setEnabled(true);
            m_checking = false;
            if (failure)
                result = Rejected;
            else if (!problem.isEmpty())
                return;
        }
        QPrintDialog::done(result);
    }

    std::exception_ptr failure;

private:
    PrintCheck m_check;
    bool m_checking = false;
};

} // namespace

PrintDialogPresenter* SetPrintDialogPresenter(PrintDialogPresenter* presenter)
{
    return std::exchange(g_presenter, presenter);
}

bool ChoosePrinter(QPrinter& printer, const PrintCheck& check)
{
    if (g_presenter)
        return g_presenter->Choose(printer);
    const OwnedDialog<CheckedPrintDialog> owned { new CheckedPrintDialog(
        printer, QApplication::activeWindow(), check) };
    const bool accepted = owned.dialog->exec() == QDialog::Accepted;
    if (!owned.dialog)
        return false; // gone with the window it was shown over
    if (owned.dialog->failure)
        std::rethrow_exception(owned.dialog->failure);
    return accepted;
}

} // namespace ui
