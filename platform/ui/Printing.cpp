#include "Printing.h"

#include "runtime/ErrObject.h"

#include <cups/cups.h>

namespace ui {

void SpoolToPrinter(const QString& printerName, const QString& pdfPath, const QString& title, int copies)
{
    const QByteArray name = printerName.toUtf8();
    const QByteArray file = pdfPath.toUtf8();
    const QByteArray job = (title.isEmpty() ? QStringLiteral("Orvane Glyphary") : title).toUtf8();
    const QByteArray count = QByteArray::number(copies > 0 ? copies : 1);
    cups_option_t* options = nullptr;
    int n = cupsAddOption("copies", count.constData(), 0, &options);
    n = cupsAddOption("document-format", "application/pdf", n, &options);
    const int id = cupsPrintFile(name.constData(), file.constData(), job.constData(), n, options);
    cupsFreeOptions(n, options);
    if (id <= 0)
        rt::Raise(482, {}, QStringLiteral("Printer error: %1").arg(QString::fromUtf8(cupsLastErrorString())));
}

} // namespace ui
