#pragma once
// Handing a finished document to a CUPS queue.
#include <QString>

namespace ui {

// Queues the PDF file on the printer as one job; raises error 482 (printer error) with CUPS's
// reason when the queue does not take it.
void SpoolToPrinter(const QString& printerName, const QString& pdfPath, const QString& title, int copies);

} // namespace ui
