#pragma once
// Counting the pages of a PDF that the browser control made.
#include <QByteArray>

namespace ui {

// The number of page objects in the PDF. The control's PDFs (Skia's) write their objects
// uncompressed, outside object streams, so each page is one "/Type /Page" dictionary entry.
int PdfPageCount(const QByteArray& pdf);

} // namespace ui
