#pragma once
// The print dialog answered with a PDF file, for tests that look at what was printed. Installed
// for as long as it lives.
#include "ui/PrintDialog.h"

#include <QPrinter>
#include <QString>
#include <utility>

namespace testing_support {

class PrintToFile final : public ui::PrintDialogPresenter {
public:
    explicit PrintToFile(QString file)
        : m_file(std::move(file))
    {
    }
    bool Choose(QPrinter& printer) override
    {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(m_file);
        return true;
    }

private:
    QString m_file;
    ui::ScopedPrintDialogPresenter m_installed { this };
};

} // namespace testing_support
