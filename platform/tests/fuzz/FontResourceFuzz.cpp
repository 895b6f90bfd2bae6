// Fuzz target for the font-resource path: arbitrary bytes as a font file, added directly or
// through a scalable resource, or as a resource naming a file, enumerated while added, and removed again. Nothing may
// crash, and no file may be left behind.
#include "gdi/Gdi.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QWindow>

#include <cstddef>
#include <cstdint>

namespace {

struct Process {
    Process()
    {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "fontresource_fuzz";
        static char* argv[] = { name, nullptr };
        app = new QGuiApplication(argc, argv);
        hWnd = user::RegisterWindow(nullptr, {});
    }
    QGuiApplication* app;
    QTemporaryDir dir;
    user::HWND hWnd;
};

Process& TheProcess()
{
    static Process p;
    return p;
}

int CountFamily(const gdi::LOGFONTA* lf, const gdi::TEXTMETRICA*, gdi::DWORD, gdi::LPARAM l)
{
    *reinterpret_cast<int*>(l) += lf->lfFaceName[0] != '\0';
    return 1;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Process& p = TheProcess();
    // The first byte picks how the rest reaches the platform.
    static const char* const endings[] = { ".ttf", ".ttc", ".otf", ".bdf", ".pcf", ".fon", ".pfm", ".fot" };
    const int how = size > 0 ? data[0] : 0;
    QByteArray body = size > 0 ? QByteArray(reinterpret_cast<const char*>(data) + 1, static_cast<qsizetype>(size - 1))
                               : QByteArray();
    // The rest as what a resource names, escaped or not: only a regular file it names may be read.
    if (how & 0x08)
        body.prepend(how & 0x20 ? "GLYPHARY-FONT-RESOURCE 1\n" : "GLYPHARY-FONT-RESOURCE 2\n");
    const QString font = p.dir.filePath(QStringLiteral("font") + QString::fromLatin1(endings[how % 8]));
    {
        QFile f(font);
        if (!f.open(QIODevice::WriteOnly))
            return 0;
        f.write(body);
    }
    QString resource = font;
    const QString fot = p.dir.filePath(QStringLiteral("tmpresource.fot"));
    if (how & 0x10) {
        if (gdi::CreateScalableFontResourceA(0, fot.toUtf8().constData(), font.toUtf8().constData(), nullptr) == 0)
            __builtin_trap(); // a readable font file always makes a resource
        resource = fot;
    }

    const QByteArray path = resource.toUtf8();
    const int added = gdi::AddFontResourceA(path.constData());
    if (added > 0) {
        const gdi::HDC dc = gdi::GetDC(p.hWnd);
        int families = 0;
        gdi::EnumFontFamiliesA(dc, nullptr, &CountFamily, reinterpret_cast<gdi::LPARAM>(&families));
        gdi::ReleaseDC(p.hWnd, dc);
        if (gdi::RemoveFontResourceA(path.constData()) == 0)
            __builtin_trap(); // what was added must come off again
    } else if (gdi::RemoveFontResourceA(path.constData()) != 0) {
        __builtin_trap(); // nothing to remove
    }
    QFile::remove(font);
    QFile::remove(fot);
    if (!QDir(p.dir.path()).isEmpty())
        __builtin_trap();
    return 0;
}
