#pragma once
// The browser control's print command: the print dialog, then the page as it is rendered, made
// into a PDF of the pages chosen and handed to the chosen CUPS queue or written to the chosen file.
class QWebEnginePage;

namespace ui {

// With promptUser the print dialog comes first, and a cancel prints nothing; otherwise the default
// printer prints with its defaults. Returns once the queue has the job or the file is written.
// Raises error 482 (printer error) when the printer fails, and when an installed dialog chose what
// the printer cannot apply (Qt's own dialog says so and stays open instead).
void PrintPage(QWebEnginePage& page, bool promptUser);

} // namespace ui
