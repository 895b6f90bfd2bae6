#pragma once
// The CUPS side of printing: what a queue says it can do with a job, and handing it a document.
// Both ask the server that libcups is pointed at (CUPS_SERVER, or the system's), on the calling
// thread, and wait for its answer.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

class QPageSize;

namespace ui {

// A job option as CUPS takes it: its name and its value as text.
using JobOption = std::pair<QByteArray, QByteArray>;

// What a queue takes in a job, from its server's "-supported" attributes. An empty list means the
// queue lists nothing for that attribute (a raw queue lists no sides, colour modes or media).
struct QueueOffers {
    int maxCopies = 1;
    QStringList documentHandling; // multiple-document-handling: collated, uncollated copies
    QStringList sides;
    QStringList colourModes;
    QString defaultColourMode;
    QStringList pageDelivery;
    QStringList media; // PWG names
};

// Raises error 482 (printer error) when the server cannot tell about the queue.
QueueOffers OffersOf(const QString& printerName);

// The PWG name of a paper size ("iso_a4_210x297mm"), as the queues' media lists hold them.
QString MediaName(const QPageSize& size);

// Queues the PDF file on the printer as one job with these options; raises error 482 (printer
// error) with CUPS's reason when the queue does not take it. An empty title is the program's name.
void SpoolToPrinter(
    const QString& printerName, const QString& pdfPath, const QString& title, const std::vector<JobOption>& options);

} // namespace ui
