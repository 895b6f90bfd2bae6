// Printers, from CUPS.
#include "GdiInternal.h"

#include <cups/cups.h>

#include <QTemporaryFile>
#include <QUrl>

#include <unistd.h>

namespace gdi {

namespace {

QByteArray PrinterUri(const QString& name)
{
    return "ipp://localhost/printers/" + QUrl::toPercentEncoding(name);
}

} // namespace

std::vector<QString> detail::CupsPrinters()
{
    std::vector<QString> names;
    ipp_t* request = ippNewRequest(IPP_OP_CUPS_GET_PRINTERS);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, "printer-name");
    ipp_t* response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
    if (!response)
        return names;
    for (ipp_attribute_t* a = ippFindAttribute(response, "printer-name", IPP_TAG_NAME); a;
         a = ippFindNextAttribute(response, "printer-name", IPP_TAG_NAME))
        names.push_back(QString::fromUtf8(ippGetString(a, 0, nullptr)));
    ippDelete(response);
    return names;
}

bool detail::CupsPrinterExists(const QString& name)
{
    ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, PrinterUri(name).constData());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, "printer-name");
    ipp_t* response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
    const bool found = response && ippGetStatusCode(response) <= IPP_STATUS_OK_CONFLICTING;
    ippDelete(response);
    return found;
}

namespace {

// The printer's PPD as CUPS serves it; empty for a queue without one.
QByteArray CupsPpd(const QString& name)
{
    QTemporaryFile file;
    if (!file.open())
        return {};
    const QByteArray resource = "/printers/" + QUrl::toPercentEncoding(name) + ".ppd";
    http_t* http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, 30000, nullptr);
    if (!http)
        return {};
    const http_status_t status = cupsGetFd(http, resource.constData(), file.handle());
    httpClose(http);
    if (status != HTTP_STATUS_OK)
        return {}; // a raw queue has no PPD
    file.seek(0);
    return file.readAll();
}

} // namespace

std::vector<QString> detail::CupsResidentFonts(const QString& name)
{
    return ParsePpdFonts(CupsPpd(name));
}

std::vector<QString> detail::ParsePpdFonts(const QByteArray& ppd)
{
    std::vector<QString> fonts;
    for (ResidentFontFacts& entry : ParsePpdFontEntries(ppd))
        fonts.push_back(std::move(entry.name));
    return fonts;
}

std::vector<ResidentFontFacts> detail::ParsePpdFontEntries(const QByteArray& ppd)
{
    // *Font Name: Encoding "(Version)" CharSet Status
    std::vector<ResidentFontFacts> fonts;
    for (const QByteArray& line : ppd.split('\n')) {
        if (!line.startsWith("*Font "))
            continue;
        const int colon = line.indexOf(':');
        if (colon < 0)
            continue;
        QByteArray name = line.mid(6, colon - 6).trimmed();
        const int slash = name.indexOf('/'); // a translation string may follow the keyword
        if (slash >= 0)
            name.truncate(slash);
        if (name.isEmpty())
            continue;
        ResidentFontFacts entry;
        entry.name = QString::fromUtf8(name);
        QByteArray rest = line.mid(colon + 1).trimmed();
        // The version is the quoted part, its parentheses taken off; the words around it are the rest.
        const int open = rest.indexOf('"');
        const int close = open < 0 ? -1 : rest.indexOf('"', open + 1);
        QList<QByteArray> before = (open < 0 ? rest : rest.left(open)).simplified().split(' ');
        QList<QByteArray> after = close < 0 ? QList<QByteArray>() : rest.mid(close + 1).simplified().split(' ');
        before.removeAll(QByteArray());
        after.removeAll(QByteArray());
        if (!before.isEmpty())
            entry.encoding = QString::fromUtf8(before.first());
        if (close > open) {
            QByteArray version = rest.mid(open + 1, close - open - 1).trimmed();
            if (version.startsWith('(') && version.endsWith(')'))
                version = version.mid(1, version.size() - 2);
            entry.version = QString::fromUtf8(version);
        }
        if (!after.isEmpty())
            entry.charset = QString::fromUtf8(after.first());
        if (after.size() > 1)
            entry.status = QString::fromUtf8(after[1]);
        fonts.push_back(std::move(entry));
    }
    return fonts;
}

std::optional<ResidentFontFacts> PrinterFontFacts(const QString& printer, const QString& fontName)
{
    for (ResidentFontFacts& entry : detail::ParsePpdFontEntries(CupsPpd(printer)))
        if (entry.name == fontName)
            return std::move(entry);
    return std::nullopt;
}

Printer::Printer(QString deviceName)
    : m_name(std::move(deviceName))
{
}

Printer::~Printer()
{
    if (m_hDC)
        ReleaseDC(0, m_hDC);
}

Printer::Printer(Printer&& other) noexcept
    : m_name(std::move(other.m_name))
    , m_hDC(other.m_hDC)
{
    other.m_hDC = 0;
}

std::vector<Printer> Printers()
{
    std::vector<QString> names;
    const DeviceSeam* seam = detail::Seam();
    if (seam && seam->printers) {
        if (auto scripted = seam->printers())
            names = std::move(*scripted);
        else
            names = detail::CupsPrinters();
    } else {
        names = detail::CupsPrinters();
    }
    std::vector<Printer> printers;
    printers.reserve(names.size());
    for (QString& n : names)
        printers.emplace_back(std::move(n));
    return printers;
}

} // namespace gdi
