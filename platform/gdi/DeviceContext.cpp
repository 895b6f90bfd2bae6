// Device contexts and the family enumeration over them.
#include "GdiInternal.h"
#include "runtime/ErrObject.h"

#include <QByteArray>
#include <cstring>
#include <map>

namespace gdi {

namespace {

constexpr std::int32_t errPrinter = 482;

// What a device context stands for. The screen's device is named as the classic display device.
struct Device {
    bool screen = true;
    QString name;
};

std::map<HDC, Device>& Contexts()
{
    static std::map<HDC, Device> contexts;
    return contexts;
}

HDC g_nextDC = 0x20000;
const DeviceSeam* g_seam = nullptr;

HDC NewContext(Device device)
{
    const HDC h = g_nextDC;
    g_nextDC += 4;
    Contexts()[h] = std::move(device);
    return h;
}

std::vector<FamilyReport> Families(const Device& device)
{
    const std::vector<FamilyReport>& screen = detail::ScreenFamilies(); // the seam's, if it has them
    if (device.screen)
        return screen;
    if (g_seam && g_seam->families) {
        if (auto scripted = g_seam->families(device.name))
            return std::move(*scripted);
    }
    std::vector<FamilyReport> families;
    for (const QString& font : detail::CupsResidentFonts(device.name))
        families.push_back({ font, DEVICE_FONTTYPE });
    for (const FamilyReport& f : screen)
        if (!(f.fontType & RASTER_FONTTYPE))
            families.push_back(f);
    return families;
}

// Copies UTF-8 text into the face-name field without cutting a character in two.
void SetFaceName(LOGFONTA& lf, const QString& name)
{
    QByteArray utf8 = name.toUtf8();
    if (utf8.size() >= LF_FACESIZE) {
        int n = LF_FACESIZE - 1;
        while (n > 0 && (static_cast<unsigned char>(utf8[n]) & 0xC0) == 0x80)
            --n;
        utf8.truncate(n);
    }
    std::memcpy(lf.lfFaceName, utf8.constData(), static_cast<std::size_t>(utf8.size()));
    lf.lfFaceName[utf8.size()] = '\0';
}

} // namespace

const DeviceSeam* detail::Seam()
{
    return g_seam;
}
const DeviceSeam* SetDeviceSeam(const DeviceSeam* seam)
{
    const DeviceSeam* previous = std::exchange(g_seam, seam);
    ScreenFontsChanged();
    return previous;
}

HDC GetDC(user::HWND hWnd)
{
    if (!user::IsWindow(hWnd))
        return 0;
    return NewContext({ true, detail::ScreenDeviceName });
}

void ReleaseDC(user::HWND, HDC hDC)
{
    Contexts().erase(hDC);
}

HDC Printer::hDC()
{
    if (m_hDC)
        return m_hDC;
    const bool scripted = g_seam && g_seam->families && g_seam->families(m_name).has_value();
    if (!scripted && !detail::CupsPrinterExists(m_name))
        rt::Raise(errPrinter, {}, QStringLiteral("Printer error: no device context for %1").arg(m_name));
    m_hDC = NewContext({ false, m_name });
    return m_hDC;
}

int EnumFontFamiliesA(HDC hDC, const char* lpszFamily, FONTENUMPROCA lpEnumFontFamProc, LPARAM lParam)
{
    const auto it = Contexts().find(hDC);
    if (it == Contexts().end() || !lpEnumFontFamProc)
        return 0;
    const QString only = lpszFamily ? QString::fromUtf8(lpszFamily) : QString();
    int last = 0;
    const TEXTMETRICA metrics;
    for (const FamilyReport& f : Families(it->second)) {
        if (lpszFamily && f.faceName.compare(only, Qt::CaseInsensitive) != 0)
            continue;
        LOGFONTA lf;
        SetFaceName(lf, f.faceName);
        last = lpEnumFontFamProc(&lf, &metrics, f.fontType, lParam);
        if (last == 0)
            break;
    }
    return last;
}

} // namespace gdi
