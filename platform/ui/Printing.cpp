/*
 * Asks CUPS what a queue supports and submits a PDF to it as a job. OffersOf resolves the queue's
 * name to a destination, fetches its details and reads the capabilities out of them.
 * SpoolToPrinter works from the name alone, so it needs no earlier call to OffersOf. This code
 * keeps no state between calls, and a failure in either leaves as error 482 with CUPS's last error
 * text.
 */
#include "Printing.h"

#include "runtime/ErrObject.h"

#include <QPageSize>
#include <QSizeF>
#include <cups/cups.h>

#include <cmath>
#include <memory>

namespace ui {

namespace {

constexpr std::int32_t errPrinter = 482;

struct DestDeleter {
    void operator()(cups_dest_t* dest) const { cupsFreeDests(1, dest); }
};
struct InfoDeleter {
    void operator()(cups_dinfo_t* info) const { cupsFreeDestInfo(info); }
};

[[noreturn]] void CannotAsk(const QString& printerName)
{
    rt::Raise(errPrinter, {},
        QStringLiteral("Printer error: %1 cannot be used: %2")
            .arg(printerName, QString::fromUtf8(cupsLastErrorString())));
}

QStringList Words(cups_dest_t* dest, cups_dinfo_t* info, const char* option)
{
    QStringList words;
    // The attribute belongs to info and is not freed here; the strings are copied so that they
    // outlive it. A null attribute skips the loop and gives an empty list.
    ipp_attribute_t* a = cupsFindDestSupported(CUPS_HTTP_DEFAULT, dest, info, option);
    for (int i = 0; a && i < ippGetCount(a); ++i)
        if (const char* s = ippGetString(a, i, nullptr))
            words << QString::fromUtf8(s);
    return words;
}

int MaxCopies(cups_dest_t* dest, cups_dinfo_t* info)
{
    ipp_attribute_t* a = cupsFindDestSupported(CUPS_HTTP_DEFAULT, dest, info, "copies");
    if (!a)
        return 1;
    // Copies normally come as a range: 1-99 gives 99. Without the attribute, one copy is assumed.
    if (ippGetValueTag(a) == IPP_TAG_RANGE) {
        int upper = 1;
        ippGetRange(a, 0, &upper);
        return upper;
    }
    return ippGetInteger(a, 0);
}

} // namespace

QueueOffers OffersOf(const QString& printerName)
{
    const QByteArray name = printerName.toUtf8();
    const std::unique_ptr<cups_dest_t, DestDeleter> dest(
        cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.constData(), nullptr));
    if (!dest)
        CannotAsk(printerName);
    // Declared after dest, so it is freed before it.
    const std::unique_ptr<cups_dinfo_t, InfoDeleter> info(cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest.get()));
    if (!info)
        CannotAsk(printerName);
    QueueOffers offers;
    offers.maxCopies = MaxCopies(dest.get(), info.get());
    offers.documentHandling = Words(dest.get(), info.get(), "multiple-document-handling");
    offers.sides = Words(dest.get(), info.get(), "sides");
    offers.colourModes = Words(dest.get(), info.get(), "print-color-mode");
    if (ipp_attribute_t* d = cupsFindDestDefault(CUPS_HTTP_DEFAULT, dest.get(), info.get(), "print-color-mode"))
        offers.defaultColourMode = QString::fromUtf8(ippGetString(d, 0, nullptr));
    offers.pageDelivery = Words(dest.get(), info.get(), "page-delivery");
    offers.media = Words(dest.get(), info.get(), "media");
    return offers;
}

QString MediaName(const QPageSize& size)
{
    // PWG sizes are portrait, in hundredths of a millimetre.
    const QSizeF mm = size.size(QPageSize::Millimeter);
    // A4, 210 x 297 mm, is looked up as 21000 x 29700. Rounding keeps a product just under a whole
    // number from losing a hundredth.
    pwg_media_t* media = pwgMediaForSize(
        static_cast<int>(std::lround(mm.width() * 100)), static_cast<int>(std::lround(mm.height() * 100)));
    return media && media->pwg ? QString::fromUtf8(media->pwg) : QString();
}

void SpoolToPrinter(
    const QString& printerName, const QString& pdfPath, const QString& title, const std::vector<JobOption>& options)
{
    const QByteArray name = printerName.toUtf8();
    const QByteArray file = pdfPath.toUtf8();
    const QByteArray job = (title.isEmpty() ? QStringLiteral("Orvane Glyphary") : title).toUtf8();
    cups_option_t* cupsOptions = nullptr;
    int n = cupsAddOption("document-format", "application/pdf", 0, &cupsOptions);
    // cupsAddOption may move the array and replaces an option of the same name, so both the
    // pointer and the count are taken anew each time.
    for (const JobOption& o : options)
        n = cupsAddOption(o.first.constData(), o.second.constData(), n, &cupsOptions);
    const int id = cupsPrintFile(name.constData(), file.constData(), job.constData(), n, cupsOptions);
    cupsFreeOptions(n, cupsOptions);
    // Job ids are positive; 0 means that CUPS did not take the file.
    if (id <= 0)
        rt::Raise(errPrinter, {}, QStringLiteral("Printer error: %1").arg(QString::fromUtf8(cupsLastErrorString())));
}

} // namespace ui
