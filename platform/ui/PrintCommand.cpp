#include "PrintCommand.h"

#include "PdfPages.h"
#include "PrintChoices.h"
#include "PrintDialog.h"
#include "Printing.h"
#include "WebBrowser.h"
#include "runtime/ErrObject.h"

#include <QEventLoop>
#include <QPointer>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineScript>

#include <memory>
#include <optional>

namespace ui {

namespace {

constexpr std::int32_t errPrinter = 482;
constexpr int RenderTimeoutMs = 120000;

// A print ready to go: what was chosen, where it goes, and the document made for it.
struct PreparedPrint {
    PrintChoices choices;
    std::optional<QueueOffers> queue; // none for a file
    QByteArray pdf;
};

QByteArray RenderPdf(QWebEnginePage& page, const QPageLayout& layout, const QPageRanges& pages)
{
    // Shared with the callback, which may come after the wait has given up.
    struct Outcome {
        bool done = false;
        QByteArray pdf;
        QPointer<QEventLoop> loop;
    };
    auto outcome = std::make_shared<Outcome>();
    QEventLoop loop;
    outcome->loop = &loop;
    // The body is all in before the page goes to paper.
    QPointer<QWebEnginePage> target(&page);
    page.runJavaScript(
        FinishBodyScript(), QWebEngineScript::ApplicationWorld, [outcome, target, layout, pages](const QVariant&) {
            if (!target) {
                if (outcome->loop)
                    outcome->loop->quit();
                return;
            }
            target->printToPdf(
                [outcome](const QByteArray& pdf) {
                    outcome->done = true;
                    outcome->pdf = pdf;
                    if (outcome->loop)
                        outcome->loop->quit();
                },
                layout, pages);
        });
    QTimer::singleShot(RenderTimeoutMs, &loop, &QEventLoop::quit);
    QObject::connect(&page, &QObject::destroyed, &loop, &QEventLoop::quit); // with its control, say
    if (!outcome->done)
        loop.exec();
    outcome->loop = nullptr;
    if (!outcome->done || outcome->pdf.isEmpty())
        rt::Raise(errPrinter, {}, QStringLiteral("Printer error: the page could not be prepared for printing"));
    return outcome->pdf;
}

QString CannotApplyMessage(const PrintChoices& choices, const QStringList& cannot)
{
    const QString who = choices.outputFile.isEmpty() ? QStringLiteral("The printer %1").arg(choices.printerName)
                                                     : QStringLiteral("A PDF file");
    return QStringLiteral("%1 cannot apply these choices:\r\n- %2\r\nChange them, or choose another printer.")
        .arg(who, cannot.join(QStringLiteral("\r\n- ")));
}

QString NoPages(const PrintChoices& choices, int pageCount)
{
    return QStringLiteral("The page to print has %1; none of the pages chosen (%2) is among them.")
        .arg(pageCount == 1 ? QStringLiteral("1 page") : QStringLiteral("%1 pages").arg(pageCount),
            DescribePages(choices));
}

// Makes the document for the printer as it is set up: gives why it cannot print as chosen, or
// nothing when `prepared` holds the print.
QString Prepare(QWebEnginePage& page, const QPrinter& printer, std::optional<PreparedPrint>& prepared)
{
    prepared.reset();
    PreparedPrint print { ChoicesOf(printer), std::nullopt, {} };
    const PrintChoices& c = print.choices;
    if (c.outputFile.isEmpty()) {
        // Qt falls back to the default printer for a name it does not know: a printer that went
        // away since the dialog is a failure, not a job for another printer.
        if (!printer.isValid() || QPrinterInfo::printerInfo(c.printerName).isNull())
            rt::Raise(errPrinter, {}, QStringLiteral("Printer error: %1 cannot be used").arg(c.printerName));
        print.queue = OffersOf(c.printerName);
    }
    if (const QStringList cannot = CannotApply(c, print.queue ? &*print.queue : nullptr); !cannot.isEmpty())
        return CannotApplyMessage(c, cannot);
    // Every page first: which of the chosen pages exist is known only from the document. The
    // control prints every page when none of those it is asked for exists.
    const QPointer<QWebEnginePage> alive(&page); // the render waits, running other events
    print.pdf = RenderPdf(page, c.layout, {});
    if (ChoosesPages(c)) {
        const int count = PdfPageCount(print.pdf);
        const std::optional<QPageRanges> pages = PagesToPrint(c, count);
        if (!pages)
            return NoPages(c, count);
        if (!pages->isEmpty()) {
            if (!alive)
                rt::Raise(errPrinter, {}, QStringLiteral("Printer error: the page went before it was printed"));
            print.pdf = RenderPdf(page, c.layout, *pages);
        }
    }
    prepared = std::move(print);
    return {};
}

void Deliver(const PreparedPrint& print)
{
    const PrintChoices& c = print.choices;
    if (!print.queue) {
        QSaveFile file(c.outputFile);
        if (!file.open(QIODevice::WriteOnly) || file.write(print.pdf) != print.pdf.size() || !file.commit())
            rt::Raise(errPrinter, {},
                QStringLiteral("Printer error: %1 cannot be written: %2").arg(c.outputFile, file.errorString()));
        return;
    }
    QTemporaryDir spool;
    QFile file(spool.filePath(QStringLiteral("page.pdf")));
    if (!spool.isValid() || !file.open(QIODevice::WriteOnly) || file.write(print.pdf) != print.pdf.size())
        rt::Raise(errPrinter, {}, QStringLiteral("Printer error: no room to prepare the page"));
    file.close();
    SpoolToPrinter(c.printerName, file.fileName(), c.title, JobOptions(c, *print.queue));
}

} // namespace

void PrintPage(QWebEnginePage& page, bool promptUser)
{
    QPrinter printer(QPrinter::HighResolution);
    std::optional<PreparedPrint> prepared;
    // The dialog runs other events while it is open: the page may go with its control meanwhile.
    const QPointer<QWebEnginePage> alive(&page);
    const auto inHand = [&alive]() -> QWebEnginePage& {
        if (!alive)
            rt::Raise(errPrinter, {}, QStringLiteral("Printer error: the page went before it was printed"));
        return *alive;
    };
    if (promptUser && !ChoosePrinter(printer, [&](QPrinter& chosen) { return Prepare(inHand(), chosen, prepared); }))
        return;
    if (!prepared) { // no dialog, or one that was not checked
        if (const QString problem = Prepare(inHand(), printer, prepared); !problem.isEmpty())
            rt::Raise(errPrinter, {}, QStringLiteral("Printer error: ") + problem);
    }
    Deliver(*prepared);
}

} // namespace ui
