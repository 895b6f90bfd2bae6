#pragma once
// Device contexts and the font-family enumeration of the screen and of printers.
//
// The screen is fontconfig: every family once under its style-linked name (a Light or Condensed
// face is a family of its own, bold and italic are styles of a family); a family whose faces are
// all bitmaps is a raster family; fonts the program adds at run time are included. A printer is a
// CUPS queue: its resident fonts from its PPD's *Font entries, as device fonts, then the screen's
// scalable families, which it can print too. A queue without a PPD offers the scalable families.
//
// Everything here runs on the user-interface thread.
#include "runtime/ScopedSeam.h"
#include "user/Messages.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

struct _FcConfig;

namespace gdi {

using HDC = std::intptr_t;
using DWORD = std::uint32_t;
using LPARAM = user::LPARAM;

inline constexpr DWORD RASTER_FONTTYPE = 0x0001;
inline constexpr DWORD DEVICE_FONTTYPE = 0x0002;
inline constexpr DWORD TRUETYPE_FONTTYPE = 0x0004;

// Room for the longest family names found on this platform. The classic field holds 32 bytes,
// which would cut longer UTF-8 names into names no font has.
inline constexpr int LF_FACESIZE = 256;

struct LOGFONTA {
    std::int32_t lfHeight = 0;
    std::int32_t lfWidth = 0;
    std::int32_t lfEscapement = 0;
    std::int32_t lfOrientation = 0;
    std::int32_t lfWeight = 0;
    std::uint8_t lfItalic = 0;
    std::uint8_t lfUnderline = 0;
    std::uint8_t lfStrikeOut = 0;
    std::uint8_t lfCharSet = 0;
    std::uint8_t lfOutPrecision = 0;
    std::uint8_t lfClipPrecision = 0;
    std::uint8_t lfQuality = 0;
    std::uint8_t lfPitchAndFamily = 0;
    char lfFaceName[LF_FACESIZE] = {}; // UTF-8, NUL-terminated
};

// Passed with each family; nothing in it is filled here.
struct TEXTMETRICA {
    std::int32_t tmHeight = 0;
    std::int32_t tmAscent = 0;
    std::int32_t tmDescent = 0;
    std::int32_t tmWeight = 0;
};

using FONTENUMPROCA = int (*)(const LOGFONTA* lpelf, const TEXTMETRICA* lpntm, DWORD FontType, LPARAM lParam);

// The device context of the screen that a window is on; 0 for a handle that is no window.
HDC GetDC(user::HWND hWnd);
void ReleaseDC(user::HWND hWnd, HDC hDC);

// A window's device context for as long as this lives.
class WindowDC {
public:
    explicit WindowDC(user::HWND hWnd)
        : m_hWnd(hWnd)
        , m_hDC(GetDC(hWnd))
    {
    }
    ~WindowDC() { ReleaseDC(m_hWnd, m_hDC); }
    WindowDC(const WindowDC&) = delete;
    WindowDC& operator=(const WindowDC&) = delete;
    HDC hDC() const { return m_hDC; }

private:
    user::HWND m_hWnd;
    HDC m_hDC;
};

// Calls lpEnumFontFamProc once per family of the device, on this thread, until it returns 0.
// With lpszFamily null every family is reported; otherwise only that one. A handle that is no
// device context reports nothing. Returns the last value the callback returned (0 if none).
int EnumFontFamiliesA(HDC hDC, const char* lpszFamily, FONTENUMPROCA lpEnumFontFamProc, LPARAM lParam);

// Whether the screen offers a family of that name (letter case ignored): the faces an ordinary
// screen control can be given.
bool ScreenHasFamily(const QString& faceName);

// Whether the screen draws text in the family: the page renderer, which shows every sample of
// the screen, draws scalable TrueType and CFF faces only, and a family of nothing but bitmap or
// Type 1 faces in a stand-in face.
bool ScreenDrawsFamily(const QString& faceName);

// The screen family that fontconfig would use for the name: the name itself when the screen has
// it, else its nearest stand-in (as "DejaVu Sans" may stand in for "Verdana").
QString NearestScreenFamily(const QString& faceName);

// An installed printer, in the order of CUPS's list. Its device context is made when first asked
// for and released with the object.
class Printer {
public:
    explicit Printer(QString deviceName);
    ~Printer();
    Printer(Printer&& other) noexcept;
    Printer& operator=(Printer&&) = delete;
    Printer(const Printer&) = delete;
    Printer& operator=(const Printer&) = delete;

    const QString& DeviceName() const { return m_name; }
    // Raises error 482 (printer error) when the printer's device context cannot be obtained.
    HDC hDC();

private:
    QString m_name;
    HDC m_hDC = 0;
};

// The installed printers; none when no CUPS server can be reached.
std::vector<Printer> Printers();

// What a printer's PPD says of one of its resident fonts: "*Font Name: Encoding "(Version)" CharSet
// Status", each part as written (Status is ROM or Disk).
struct ResidentFontFacts {
    QString name, encoding, version, charset, status;
};
// Nothing when the printer has no PPD or its PPD names no such font.
std::optional<ResidentFontFacts> PrinterFontFacts(const QString& printer, const QString& fontName);

// A family as a device reports it.
struct FamilyReport {
    QString faceName;
    DWORD fontType = 0;
};

// A stand-in for what CUPS and fontconfig report, for tests: devices that real ones rarely are
// (a printer without fonts, a printer with a name CUPS does not allow). Borrowed; nullptr removes it.
struct DeviceSeam {
    // The printer list instead of CUPS's, when set.
    std::function<std::optional<std::vector<QString>>()> printers;
    // A device's families instead of its real ones, when the function gives a value. The screen
    // is the device "DISPLAY"; what it is given here is also what it can show.
    std::function<std::optional<std::vector<FamilyReport>>(const QString& deviceName)> families;
};
// Gives the seam it replaces.
const DeviceSeam* SetDeviceSeam(const DeviceSeam* seam);
// Installs a seam for as long as it lives, then puts back the one before.
using ScopedDeviceSeam = rt::ScopedSeam<const DeviceSeam, &SetDeviceSeam>;

// Drops what is remembered of the screen's families, after fonts were added or removed.
void ScreenFontsChanged();

// The screen's families read from a configuration (fontconfig alone, so on any thread), for the
// font catalogue's snapshot (fontlookup/Catalogue.h) to read ahead: the first enumeration takes
// them if the fonts are still those they were read from.
std::shared_ptr<void> ReadScreenFamilies(_FcConfig* config);

// Font resources: font files added to this process's font table for a while. An added file's
// faces are seen by the screen's enumeration and used by Qt's and the browser's rendering until
// the file is removed again.
//
// Paths are bytes as the file system has them (UTF-8 or not). Only regular files are read: a FIFO,
// a device, a socket or a folder is refused without being opened for long or read from.
//
// The scalable font resource (".fot") is a small file of our own that names a font file:
//   GLYPHARY-FONT-RESOURCE 2
//   /absolute/path/of/the/font%0Afile.ttf
// with every byte of the path but printable ASCII other than "%" (so blanks, newlines, "%" and
// bytes past ASCII) written as "%XX". Version 1 held the path as it was; it is still read.
// Writes that file for lpszFontFile (made absolute against lpszCurrentPath when relative).
// Returns non-zero on success; 0 when the font file is no readable regular file or the resource
// file cannot be made (it must not exist yet). fdwHidden is accepted and has no meaning here.
int CreateScalableFontResourceA(
    DWORD fdwHidden, const char* lpszFontRes, const char* lpszFontFile, const char* lpszCurrentPath);
// Adds a font file, or the file that a ".fot" resource names. Returns the number of faces the
// file holds, or 0 when it cannot be added (no such regular file, not a font FreeType reads whole,
// larger than 256 MiB). Adding the same resource again counts it once more.
int AddFontResourceA(const char* lpszFilename);
// Takes one count of an added resource away, and its faces when none is left. Returns non-zero
// when the resource had been added.
int RemoveFontResourceA(const char* lpFileName);

// A face of an added resource, as fontconfig read it from the font file itself.
struct ResourceFace {
    int index = 0; // within the file (a collection holds several)
    QString family; // its first family name (the typographic one where the file has it)
    QString style;
    // A family name that only this face answers to while the resource is added: a page drawn in
    // it shows this very face, even where an installed face has the same family and style.
    QString drawnAs;
    bool outline = false; // a TrueType or CFF face, which the page renderer draws
    QString file; // the font file that holds it, which the program draws the other faces from
};
// The faces of an added resource, in the file's order; none for a resource not added.
std::vector<ResourceFace> ResourceFaces(const char* lpszFilename);

} // namespace gdi
