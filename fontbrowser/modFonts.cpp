#include "modFonts.h"

#include "colFonts.h"
#include "user/Messages.h"

#include <cstring>

int EnumFontFamProc(const gdi::LOGFONTA* lpelf, const gdi::TEXTMETRICA*, gdi::DWORD FontType, gdi::LPARAM lParam)
{
    try {
        auto* fonts = reinterpret_cast<colFonts*>(lParam);
        const char* field = lpelf->lfFaceName;
        // The name ends at its first NUL, or at the end of the field.
        const auto length = static_cast<qsizetype>(strnlen(field, sizeof(lpelf->lfFaceName)));
        const QString faceName = QString::fromUtf8(field, length);
        const std::int32_t type = (FontType & gdi::RASTER_FONTTYPE) ? ftRaster : ftOther;
        const bool device = (FontType & gdi::DEVICE_FONTTYPE) != 0;
        fonts->Add(faceName, type, device);
    } catch (...) {
        // One bad family is skipped.
    }
    return 1;
}

void NotifyFontChange()
{
    user::SendMessage(user::HWND_BROADCAST, user::WM_FONTCHANGE, 0, 0);
}
