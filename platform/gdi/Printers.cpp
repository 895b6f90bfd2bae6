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

std::vector<QString> detail::CupsResidentFonts(const QString& name)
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
    return ParsePpdFonts(file.readAll());
}

std::vector<QString> detail::ParsePpdFonts(const QByteArray& ppd)
{
    // *Font Name: Encoding "(Version)" CharSet Status
    std::vector<QString> fonts;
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
        if (!name.isEmpty())
            fonts.push_back(QString::fromUtf8(name));
    }
    return fonts;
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
