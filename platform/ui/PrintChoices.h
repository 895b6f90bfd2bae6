#pragma once
// What the user chose in the print dialog, and how much of it a destination can apply.
//
// The pages themselves (paper, orientation, margins, and which of them) are made here, as a PDF,
// so that every destination gets exactly those. The rest is the destination's work: a CUPS queue
// is sent copies, collation, sides, colour mode, page order and paper as job options, each as the
// queue offers it, with the other job options the dialog set; a PDF file holds one copy of the
// pages as they are made. A choice that the destination cannot apply is named, never dropped.
#include "Printing.h"

#include <QPageLayout>
#include <QPageRanges>
#include <QPrinter>
#include <optional>

namespace ui {

enum class PageSet { All, Odd, Even };

struct PrintChoices {
    QString printerName; // the CUPS queue; empty when printing to a file
    QString outputFile; // the PDF file, when printing to one
    QString title;
    QPageLayout layout;
    QPageRanges pages; // empty: every page
    PageSet pageSet = PageSet::All; // of the page's own numbers
    int copies = 1;
    bool collate = true;
    QPrinter::DuplexMode duplex = QPrinter::DuplexNone;
    // Colour is what a printer does where it can; greyscale is asked for.
    QPrinter::ColorMode colour = QPrinter::Color;
    bool reverse = false;
    // The dialog's other job options (pages per sheet, banners, the queue's own), sent as they are.
    std::vector<JobOption> otherOptions;
};

// What the printer holds after the print dialog (or as a caller set it up).
PrintChoices ChoicesOf(const QPrinter& printer);

// The choices that the destination cannot apply, in words ("print on both sides"); none when it
// can apply them all. The queue's offers, or null for a PDF file.
QStringList CannotApply(const PrintChoices& choices, const QueueOffers* queue);

// The job options that carry the choices to a queue that can apply them.
std::vector<JobOption> JobOptions(const PrintChoices& choices, const QueueOffers& queue);

// The pages to print of a document of pageCount pages: empty ranges for every page, nothing when
// none of the pages chosen is in it. Pages chosen beyond its end are left out.
std::optional<QPageRanges> PagesToPrint(const PrintChoices& choices, int pageCount);

// Whether a page choice was made at all, so that the document's pages must be counted.
bool ChoosesPages(const PrintChoices& choices);

// The pages chosen in words: "2-3", "odd pages of 1-9", "even pages".
QString DescribePages(const PrintChoices& choices);

} // namespace ui
