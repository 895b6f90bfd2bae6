/*
 * Turns the state of a QPrinter into a PrintChoices value and works out how to carry it out.
 * ChoicesOf reads the printer and the job options the dialog left in its engine; CannotApply
 * compares the result with what the destination offers; PagesToPrint needs the document's page
 * count, so it comes after a first render; JobOptions writes the rest as name and value pairs.
 * CannotApply has to come before JobOptions, which leaves out sides, colour, order and paper that
 * the queue does not list.
 */
#include "PrintChoices.h"

#include <QPrintEngine>

namespace ui {

namespace {

// Where Qt's print dialog keeps the job options it offers for a CUPS queue (its CUPS support's
// PPK_CupsOptions): name and value in turn.
constexpr auto CupsOptionsKey = QPrintEngine::PrintEnginePropertyKey(0xfe00);

// The same constants are matched against the queue's offers and sent as job options, so the check
// and the job use one spelling.
const QString Collated = QStringLiteral("separate-documents-collated-copies");
const QString Uncollated = QStringLiteral("separate-documents-uncollated-copies");
const QString Monochrome = QStringLiteral("monochrome");
const QString ReverseOrder = QStringLiteral("reverse-order");

// The IPP sides keyword; automatic binding is along the long edge of the page as it is read.
QString Sides(const PrintChoices& c)
{
    switch (c.duplex) {
    case QPrinter::DuplexNone:
        return QStringLiteral("one-sided");
    case QPrinter::DuplexLongSide:
        return QStringLiteral("two-sided-long-edge");
    case QPrinter::DuplexShortSide:
        return QStringLiteral("two-sided-short-edge");
    case QPrinter::DuplexAuto:
        break;
    }
    return c.layout.orientation() == QPageLayout::Landscape ? QStringLiteral("two-sided-short-edge")
                                                            : QStringLiteral("two-sided-long-edge");
}

QString ColourMode(const PrintChoices& c)
{
    return c.colour == QPrinter::GrayScale ? Monochrome : QStringLiteral("color");
}

// A page must pass both filters: with pages 2-5 and the odd set, 3 and 5 are wanted.
bool Wanted(const PrintChoices& c, int page)
{
    if (!c.pages.isEmpty() && !c.pages.contains(page))
        return false;
    switch (c.pageSet) {
    case PageSet::Odd:
        return page % 2 == 1;
    case PageSet::Even:
        return page % 2 == 0;
    case PageSet::All:
        break;
    }
    return true;
}

} // namespace

PrintChoices ChoicesOf(const QPrinter& printer)
{
    PrintChoices c;
    // Just one of the two names is filled in. Later steps take an empty outputFile to mean a
    // queue, so PDF format without a file name counts as a queue too.
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty())
        c.outputFile = printer.outputFileName();
    else
        c.printerName = printer.printerName();
    c.title = printer.docName();
    c.layout = printer.pageLayout();
    // Ranges are read only in PageRange mode; any the printer still holds in another mode do not
    // count.
    const bool range = printer.printRange() == QPrinter::PageRange;
    if (range)
        c.pages = printer.pageRanges();
    c.copies = printer.copyCount();
    c.collate = printer.collateCopies();
    c.duplex = printer.duplex();
    c.colour = printer.colorMode();
    c.reverse = printer.pageOrder() == QPrinter::LastPageFirst;

    const QStringList options = printer.printEngine()->property(CupsOptionsKey).toStringList();
    // Steps by pairs and ignores a last name without a value: three entries give one option.
    for (qsizetype i = 0; i + 1 < options.size(); i += 2) {
        const QString& name = options[i];
        const QString& value = options[i + 1];
        // The pages are picked here, from the page's own numbers: the server must not pick again.
        if (name == QLatin1String("page-ranges")) {
            // The printer's own range wins over the option's. Neither this option nor page-set
            // reaches otherOptions, so they are not sent on.
            if (c.pages.isEmpty())
                c.pages = QPageRanges::fromString(value);
        } else if (name == QLatin1String("page-set")) {
            c.pageSet = value == QLatin1String("odd") ? PageSet::Odd
                : value == QLatin1String("even")      ? PageSet::Even
                                                      : PageSet::All;
        } else {
            c.otherOptions.emplace_back(name.toUtf8(), value.toUtf8());
        }
    }
    // For a server that numbers from 1 the pages it is sent, Qt swaps odd and even when the range
    // starts on an even page; undone, as the pages are picked by their own numbers.
    if (range && !c.pages.isEmpty() && c.pages.firstPage() % 2 == 0) {
        // For example, odd pages of 2-5 arrive here as even; swapped back to odd, they pick 3 and
        // 5. A range starting at 1 or 3 is left alone, as is one taken from the page-ranges
        // option.
        if (c.pageSet == PageSet::Odd)
            c.pageSet = PageSet::Even;
        else if (c.pageSet == PageSet::Even)
            c.pageSet = PageSet::Odd;
    }
    return c;
}

QStringList CannotApply(const PrintChoices& c, const QueueOffers* queue)
{
    QStringList cannot;
    const bool twoSided = c.duplex != QPrinter::DuplexNone;
    const QString sides = Sides(c);
    const QString twoSidedWords = sides == QLatin1String("two-sided-short-edge")
        ? QStringLiteral("printing on both sides, bound on the short edge")
        : QStringLiteral("printing on both sides, bound on the long edge");
    // Paper and page choice are not named for a file, since the PDF itself is made with them.
    // Collation is not either, as more than one copy is already refused.
    if (!queue) {
        if (c.copies > 1)
            cannot << QStringLiteral("more than one copy");
        if (twoSided)
            cannot << twoSidedWords;
        if (c.colour == QPrinter::GrayScale)
            cannot << QStringLiteral("greyscale");
        if (c.reverse)
            cannot << QStringLiteral("the pages in reverse order");
        return cannot;
    }
    // The limit and the handling are tested apart, so five copies on a queue that makes one and
    // lists no handling give two entries.
    if (c.copies > queue->maxCopies)
        cannot << QStringLiteral("%1 copies (it makes at most %2)").arg(c.copies).arg(queue->maxCopies);
    if (c.copies > 1 && !queue->documentHandling.contains(c.collate ? Collated : Uncollated))
        cannot << (c.collate ? QStringLiteral("collated copies") : QStringLiteral("uncollated copies"));
    if (twoSided && !queue->sides.contains(sides))
        cannot << twoSidedWords;
    // A queue that prints in grey anyway needs no asking.
    if (c.colour == QPrinter::GrayScale && !queue->colourModes.contains(Monochrome)
        && queue->defaultColourMode != Monochrome)
        cannot << QStringLiteral("greyscale");
    if (c.reverse && !queue->pageDelivery.contains(ReverseOrder))
        cannot << QStringLiteral("the pages in reverse order");
    // A queue that lists no paper takes the document's page size as it is.
    if (!queue->media.isEmpty() && !queue->media.contains(MediaName(c.layout.pageSize())))
        cannot << QStringLiteral("paper size %1").arg(c.layout.pageSize().name());
    return cannot;
}

std::vector<JobOption> JobOptions(const PrintChoices& c, const QueueOffers& queue)
{
    std::vector<JobOption> options;
    // Collation has no meaning for a single copy, so neither option is sent then.
    if (c.copies > 1) {
        options.emplace_back("copies", QByteArray::number(c.copies));
        options.emplace_back("multiple-document-handling", (c.collate ? Collated : Uncollated).toUtf8());
    }
    // One-sided is sent too when the queue lists it, so that a queue set to print on both sides by
    // default does not decide. Colour below works the same way.
    if (const QString sides = Sides(c); queue.sides.contains(sides))
        options.emplace_back("sides", sides.toUtf8());
    if (const QString mode = ColourMode(c); queue.colourModes.contains(mode))
        options.emplace_back("print-color-mode", mode.toUtf8());
    if (c.reverse && queue.pageDelivery.contains(ReverseOrder))
        options.emplace_back("page-delivery", ReverseOrder.toUtf8());
    // With an empty media list nothing is sent, which fits CannotApply accepting any paper there.
    if (const QString media = MediaName(c.layout.pageSize()); queue.media.contains(media))
        options.emplace_back("media", media.toUtf8());
    options.insert(options.end(), c.otherOptions.begin(), c.otherOptions.end());
    return options;
}

std::optional<QPageRanges> PagesToPrint(const PrintChoices& c, int pageCount)
{
    QPageRanges pages;
    // Walking the document's own pages drops those beyond its end: 3-9 of a four-page document
    // becomes 3-4. A count of zero adds nothing and ends in nullopt.
    for (int page = 1; page <= pageCount; ++page)
        if (Wanted(c, page))
            pages.addPage(page);
    if (pages.isEmpty())
        return std::nullopt;
    // One unbroken range from first to last is every page, given as empty ranges so that Prepare
    // keeps the PDF it has instead of rendering again. The size test matters: pages 1 and 4 of
    // four have the right ends but form two ranges.
    if (pages.firstPage() == 1 && pages.lastPage() == pageCount && pages.toRangeList().size() == 1)
        return QPageRanges();
    return pages;
}

// Goes by what was asked, not by its effect: a range that covers the whole document still counts
// as a choice.
bool ChoosesPages(const PrintChoices& c)
{
    return !c.pages.isEmpty() || c.pageSet != PageSet::All;
}

QString DescribePages(const PrintChoices& c)
{
    const QString set = c.pageSet == PageSet::Odd ? QStringLiteral("odd pages")
        : c.pageSet == PageSet::Even              ? QStringLiteral("even pages")
                                                  : QString();
    // The pages are named as chosen, not cut to the document, so a message about 7-9 in a
    // four-page document still says 7-9.
    if (c.pages.isEmpty())
        return set.isEmpty() ? QStringLiteral("every page") : set;
    return set.isEmpty() ? c.pages.toString() : QStringLiteral("%1 of %2").arg(set, c.pages.toString());
}

} // namespace ui
