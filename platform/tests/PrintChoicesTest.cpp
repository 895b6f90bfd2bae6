// What the print dialog's choices become: the pages made, the job options sent to a queue, and the
// choices a destination cannot apply, named.
#include "ui/PrintChoices.h"
#include "ui/PdfPages.h"

#include <QPageSize>
#include <QPrinter>
#include <gtest/gtest.h>

// Texts in test messages as text.
static void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

// The starting point of each file row: A4 portrait without margins and every other choice at its
// default, so what a row reports comes from what that row changes.
ui::PrintChoices ToFile()
{
    ui::PrintChoices c;
    c.outputFile = QStringLiteral("/tmp/out.pdf");
    c.layout = QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF());
    return c;
}

// Clearing the file name matters as much as setting the printer: these choices must name one
// destination, not two.
ui::PrintChoices ToQueue()
{
    ui::PrintChoices c = ToFile();
    c.outputFile.clear();
    c.printerName = QStringLiteral("Queue");
    return c;
}

// The same media keyword is offered by the queues and expected among the job options, so A4
// matches exactly and Letter does not.
const QString A4 = QStringLiteral("iso_a4_210x297mm");
const QStringList BothHandlings
    = { QStringLiteral("separate-documents-uncollated-copies"), QStringLiteral("separate-documents-collated-copies") };

// A colour printer for both sides, on A4.
ui::QueueOffers Capable()
{
    // Filled by position: most copies, copy handlings, sides, colour modes, the default colour
    // mode, page deliveries, paper. Several neighbours have the same type, so two swapped lists
    // would still compile.
    return { 9999, BothHandlings,
        { QStringLiteral("one-sided"), QStringLiteral("two-sided-long-edge"), QStringLiteral("two-sided-short-edge") },
        { QStringLiteral("monochrome"), QStringLiteral("color") }, QStringLiteral("color"),
        { QStringLiteral("reverse-order"), QStringLiteral("same-order") }, { A4 } };
}

// A queue with no driver: it lists no sides, colour modes or paper, and prints in grey.
ui::QueueOffers Raw()
{
    // An empty list does not mean the same for each choice. With no paper listed any size is
    // accepted, with no sides listed printing on both sides is refused, and greyscale is accepted
    // because the default mode is already monochrome.
    return { 9999, BothHandlings, {}, {}, QStringLiteral("monochrome"),
        { QStringLiteral("reverse-order"), QStringLiteral("same-order") }, {} };
}

// One side, colour only, one order, uncollated copies only.
ui::QueueOffers Plain()
{
    // The empty list is the page deliveries, so reverse order is refused here, while greyscale
    // fails because color is both the one mode listed and the default.
    return { 99, { QStringLiteral("separate-documents-uncollated-copies") }, { QStringLiteral("one-sided") },
        { QStringLiteral("color") }, QStringLiteral("color"), {}, { A4 } };
}

// One row: the change made to the starting choices, the destination, and the exact list of
// refusals, in order. An empty list means that everything can be applied. The queue is not looked
// at when toFile is true, since the test then passes a null pointer.
struct CannotApplyCase {
    const char* what;
    std::function<void(ui::PrintChoices&)> choose;
    bool toFile;
    ui::QueueOffers queue;
    QStringList cannot;
};

TEST(PrintChoices, WhatADestinationCannotApplyIsNamed)
{
    // Gives back a function to run later, so the number and the flag are captured by value; a
    // reference to these parameters would dangle once the helper had returned.
    const auto copies = [](int n, bool collate) {
        return [=](ui::PrintChoices& c) {
            c.copies = n;
            c.collate = collate;
        };
    };
    const auto duplex = [](QPrinter::DuplexMode m) { return [=](ui::PrintChoices& c) { c.duplex = m; }; };
    const auto grey = [](ui::PrintChoices& c) { c.colour = QPrinter::GrayScale; };
    const auto reverse = [](ui::PrintChoices& c) { c.reverse = true; };
    const auto letter = [](ui::PrintChoices& c) { c.layout.setPageSize(QPageSize(QPageSize::Letter)); };
    const QString longEdge = QStringLiteral("printing on both sides, bound on the long edge");
    const QString shortEdge = QStringLiteral("printing on both sides, bound on the short edge");
    // Rows come in pairs where a rule has two sides. On Plain, two collated copies are refused and
    // two uncollated ones are not; Letter is refused by Capable, which lists A4, and accepted by
    // Raw, which lists nothing. The count is checked against the queue's own limit, so 10000
    // copies fail at 9999 and the message carries both numbers.
    const std::vector<CannotApplyCase> cases = {
        { "defaults to a file", [](ui::PrintChoices&) {}, true, {}, {} },
        { "defaults to a capable queue", [](ui::PrintChoices&) {}, false, Capable(), {} },
        { "defaults to a raw queue", [](ui::PrintChoices&) {}, false, Raw(), {} },
        { "copies to a file", copies(2, true), true, {}, { QStringLiteral("more than one copy") } },
        { "both sides to a file", duplex(QPrinter::DuplexLongSide), true, {}, { longEdge } },
        { "greyscale to a file", grey, true, {}, { QStringLiteral("greyscale") } },
        { "reverse order to a file", reverse, true, {}, { QStringLiteral("the pages in reverse order") } },
        { "everything to a file",
            [&](ui::PrintChoices& c) {
                // Both changes go into the same choices, and both must be named, copies before
                // order. Turning collation off adds no entry of its own: for a file the number of
                // copies is what counts.
                copies(3, false)(c);
                reverse(c);
            },
            true, {}, { QStringLiteral("more than one copy"), QStringLiteral("the pages in reverse order") } },
        { "more copies than the queue makes", copies(10000, true), false, Capable(),
            { QStringLiteral("10000 copies (it makes at most 9999)") } },
        { "collated copies on a queue without", copies(2, true), false, Plain(),
            { QStringLiteral("collated copies") } },
        { "uncollated copies on a queue with them", copies(2, false), false, Plain(), {} },
        { "short edge on a raw queue", duplex(QPrinter::DuplexShortSide), false, Raw(), { shortEdge } },
        { "long edge on a one-sided queue", duplex(QPrinter::DuplexLongSide), false, Plain(), { longEdge } },
        { "automatic sides of a landscape page",
            [&](ui::PrintChoices& c) {
                // Automatic sides are settled by the orientation before the queue is asked:
                // landscape is bound on the short edge, so that is the name in the refusal. The
                // options test below has the portrait half, which becomes the long edge.
                c.duplex = QPrinter::DuplexAuto;
                c.layout.setOrientation(QPageLayout::Landscape);
            },
            false, Plain(), { shortEdge } },
        { "both sides where offered", duplex(QPrinter::DuplexShortSide), false, Capable(), {} },
        { "greyscale on a queue that prints in grey", grey, false, Raw(), {} },
        { "greyscale on a colour-only queue", grey, false, Plain(), { QStringLiteral("greyscale") } },
        { "reverse order where not offered", reverse, false, Plain(),
            { QStringLiteral("the pages in reverse order") } },
        { "paper the queue lacks", letter, false, Capable(),
            { QStringLiteral("paper size %1").arg(QPageSize(QPageSize::Letter).name()) } },
        { "any paper on a queue that lists none", letter, false, Raw(), {} },
    };
    // Each row starts from fresh choices, so nothing chosen in one row leaks into the next. A null
    // queue is how CannotApply is told that the destination is a file.
    for (const CannotApplyCase& t : cases) {
        ui::PrintChoices c = t.toFile ? ToFile() : ToQueue();
        t.choose(c);
        EXPECT_EQ(ui::CannotApply(c, t.toFile ? nullptr : &t.queue), t.cannot) << t.what;
    }
}

// The options are a vector of name and value, not a map, because their order is part of what is
// checked.
struct OptionsCase {
    const char* what;
    std::function<void(ui::PrintChoices&)> choose;
    ui::QueueOffers queue;
    std::vector<ui::JobOption> options;
};

TEST(PrintChoices, AQueueIsSentTheChoicesAsItsOwnJobOptions)
{
    // What Capable is sent when nothing was chosen: sides, colour and paper are stated even at
    // their defaults, while copies, handling and page delivery are left out. Raw lists none of the
    // three, so its default row expects no options at all.
    const ui::JobOption oneSided { "sides", "one-sided" }, colour { "print-color-mode", "color" },
        a4 { "media", "iso_a4_210x297mm" };
    const std::vector<OptionsCase> cases = {
        { "defaults", [](ui::PrintChoices&) {}, Capable(), { oneSided, colour, a4 } },
        { "defaults on a raw queue", [](ui::PrintChoices&) {}, Raw(), {} },
        { "collated copies",
            [](ui::PrintChoices& c) {
                // More than one copy adds two options, the count and the handling, and both go
                // before the sides.
                c.copies = 3;
                c.collate = true;
            },
            Capable(),
            { { "copies", "3" }, { "multiple-document-handling", "separate-documents-collated-copies" }, oneSided,
                colour, a4 } },
        { "uncollated copies",
            [](ui::PrintChoices& c) {
                // The handling is sent for uncollated copies too, not left to the queue's default.
                // On Raw these two options are the whole list.
                c.copies = 2;
                c.collate = false;
            },
            Raw(), { { "copies", "2" }, { "multiple-document-handling", "separate-documents-uncollated-copies" } } },
        { "long edge", [](ui::PrintChoices& c) { c.duplex = QPrinter::DuplexLongSide; }, Capable(),
            { { "sides", "two-sided-long-edge" }, colour, a4 } },
        { "short edge", [](ui::PrintChoices& c) { c.duplex = QPrinter::DuplexShortSide; }, Capable(),
            { { "sides", "two-sided-short-edge" }, colour, a4 } },
        { "automatic sides of a portrait page", [](ui::PrintChoices& c) { c.duplex = QPrinter::DuplexAuto; }, Capable(),
            { { "sides", "two-sided-long-edge" }, colour, a4 } },
        { "greyscale", [](ui::PrintChoices& c) { c.colour = QPrinter::GrayScale; }, Capable(),
            { oneSided, { "print-color-mode", "monochrome" }, a4 } },
        { "reverse order", [](ui::PrintChoices& c) { c.reverse = true; }, Capable(),
            { oneSided, colour, { "page-delivery", "reverse-order" }, a4 } },
        { "the dialog's other job options, last",
            [](ui::PrintChoices& c) {
                // Raw adds nothing of its own at the defaults, so the result must be exactly these
                // two, names and values unchanged and in the order given.
                c.otherOptions = { { "number-up", "2" }, { "ColorModel", "Gray" } };
            },
            Raw(), { { "number-up", "2" }, { "ColorModel", "Gray" } } },
    };
    for (const OptionsCase& t : cases) {
        ui::PrintChoices c = ToQueue();
        t.choose(c);
        // Comparing whole vectors also catches an option too many, which a search for the expected
        // ones would miss.
        EXPECT_EQ(ui::JobOptions(c, t.queue), t.options) << t.what;
    }
}

// One row gives the ranges typed, the odd or even filter and the length of the document. The
// result has three states: no value when no chosen page exists, an empty string when every page is
// printed, or the ranges left.
struct PagesCase {
    const char* ranges;
    ui::PageSet set;
    int pageCount;
    std::optional<QString> pages; // "" for every page
    const char* described;
};

TEST(PrintChoices, ThePagesMadeAreThoseChosenThatTheDocumentHas)
{
    using ui::PageSet;
    // Ranges are cut to the document and then filtered. With 5 pages, 4-9 becomes 4-5, and 1-9
    // covers everything and so becomes the empty range. Odd and even go by page number, not by
    // place in the range: the odd pages of 2-5 are 3 and 5, not 2 and 4. Even pages of a one-page
    // document leave nothing, which must differ from the empty range that means every page.
    const std::vector<PagesCase> cases = {
        { "", PageSet::All, 5, QString(), "every page" },
        { "2-3", PageSet::All, 5, QStringLiteral("2-3"), "2-3" },
        { "2,4-5", PageSet::All, 5, QStringLiteral("2,4-5"), "2,4-5" },
        { "4-9", PageSet::All, 5, QStringLiteral("4-5"), "4-9" },
        { "1-9", PageSet::All, 5, QString(), "1-9" },
        { "7-9", PageSet::All, 5, std::nullopt, "7-9" },
        { "", PageSet::Odd, 5, QStringLiteral("1,3,5"), "odd pages" },
        { "", PageSet::Even, 1, std::nullopt, "even pages" },
        { "2-5", PageSet::Odd, 5, QStringLiteral("3,5"), "odd pages of 2-5" },
        { "2,4", PageSet::Even, 5, QStringLiteral("2,4"), "even pages of 2,4" },
    };
    for (const PagesCase& t : cases) {
        ui::PrintChoices c = ToQueue();
        c.pages = QPageRanges::fromString(QString::fromLatin1(t.ranges));
        c.pageSet = t.set;
        const std::optional<QPageRanges> pages = ui::PagesToPrint(c, t.pageCount);
        const std::string row = std::string(t.ranges) + " / " + t.described;
        // Stops here on a mismatch, because the comparison below reads both optionals once the
        // first has a value.
        ASSERT_EQ(pages.has_value(), t.pages.has_value()) << row;
        if (pages) {
            EXPECT_EQ(pages->toString(), *t.pages) << row;
        }
        // The description is of what was chosen and takes no page count: 4-9 stays 4-9 even though
        // 5 pages cut it to 4-5.
        EXPECT_EQ(ui::DescribePages(c), QString::fromLatin1(t.described)) << row;
        // A typed range counts as a choice even when it covers the whole document, as 1-9 does for
        // 5 pages.
        EXPECT_EQ(ui::ChoosesPages(c), t.ranges[0] != '\0' || t.set != PageSet::All) << row;
    }
}

TEST(PrintChoices, TakenFromThePrinterAsTheDialogLeftIt)
{
    // Runs once for a PDF file, shown by the empty name, and once for a queue, which must exist on
    // the print server the tests use: otherwise the printer would not take its name or its sides.
    for (const QString& queue : { QString(), QStringLiteral("Two_Sided_Colour") }) {
        QPrinter printer(QPrinter::HighResolution);
        if (queue.isEmpty()) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(QStringLiteral("/tmp/chosen.pdf"));
        } else {
            // The name goes first, since the sides set next are checked against the queue the
            // printer has at that moment.
            printer.setPrinterName(queue);
            printer.setDuplex(QPrinter::DuplexShortSide); // a printer takes only sides its queue has
        }
        printer.setDocName(QStringLiteral("Faces"));
        // Four different margins and landscape make a lost or swapped value show in the comparison
        // of layouts below.
        printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(5, 6, 7, 8)));
        // The values from here on differ from a new printer's defaults, so a choice that ChoicesOf
        // failed to copy would be noticed.
        printer.setPrintRange(QPrinter::PageRange);
        printer.setPageRanges(QPageRanges::fromString(QStringLiteral("2,4-6")));
        printer.setCopyCount(3);
        printer.setCollateCopies(false);
        printer.setColorMode(QPrinter::GrayScale);
        printer.setPageOrder(QPrinter::LastPageFirst);
        const ui::PrintChoices c = ui::ChoicesOf(printer);
        const std::string row = queue.isEmpty() ? "a PDF file" : queue.toStdString();
        EXPECT_EQ(c.outputFile, queue.isEmpty() ? QStringLiteral("/tmp/chosen.pdf") : QString()) << row;
        EXPECT_EQ(c.printerName, queue) << row;
        // No sides are set for the file, so it must come out as one-sided rather than carry a
        // value over from the queue.
        EXPECT_EQ(c.duplex, queue.isEmpty() ? QPrinter::DuplexNone : QPrinter::DuplexShortSide) << row;
        EXPECT_EQ(c.title, QStringLiteral("Faces")) << row;
        EXPECT_TRUE(c.layout.isEquivalentTo(printer.pageLayout())) << row;
        EXPECT_EQ(c.layout.orientation(), QPageLayout::Landscape) << row;
        EXPECT_EQ(c.pages.toString(), QStringLiteral("2,4-6")) << row;
        EXPECT_EQ(c.pageSet, ui::PageSet::All) << row;
        EXPECT_EQ(c.copies, 3) << row;
        EXPECT_FALSE(c.collate) << row;
        EXPECT_EQ(c.colour, QPrinter::GrayScale) << row;
        EXPECT_TRUE(c.reverse) << row;
        EXPECT_TRUE(c.otherOptions.empty()) << row;

        printer.setPrintRange(QPrinter::AllPages); // ranges left over from before count only as a range
        EXPECT_TRUE(ui::ChoicesOf(printer).pages.isEmpty()) << row;
    }
}

TEST(PdfPages, CountsThePageObjectsNotTheTree)
{
    // A page is /Type, optional white space, then /Page as a whole name. The first document has
    // three objects but counts 2, because /Pages runs on past /Page. The end of the data also ends
    // the name, so the cut-off row still counts 1. /TypeX is another key, and /Pages as a key has
    // no /Type right before it.
    const std::vector<std::pair<const char*, int>> cases = {
        { "", 0 },
        { "%PDF-1.4\n1 0 obj <</Type /Pages /Count 2 /Kids [2 0 R 3 0 R]>> endobj\n"
          "2 0 obj <</Type /Page /Parent 1 0 R>> endobj\n3 0 obj <</Type/Page/Parent 1 0 R>> endobj",
            2 },
        { "<</Type  /Page\n>>", 1 },
        { "<</Type\r\n/Page>>", 1 },
        { "<</Type /Page", 1 },
        { "<</Type /PageLabel>>", 0 },
        { "<</TypeX /Page>>", 0 },
        { "<</Type /Catalog /Pages 1 0 R>>", 0 },
    };
    for (const auto& [pdf, pages] : cases)
        EXPECT_EQ(ui::PdfPageCount(QByteArray(pdf)), pages) << pdf;
}

} // namespace
