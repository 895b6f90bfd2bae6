// Writes one setting and kills itself at once, with no chance to flush anything afterwards.
#include "runtime/Settings.h"

#include <csignal>
#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: settings_write_and_die KEY VALUE\n");
        return 2;
    }
    rt::SaveSetting(
        QStringLiteral("Glyphx"), QStringLiteral("Settings"), QString::fromUtf8(argv[1]), QString::fromUtf8(argv[2]));
    std::raise(SIGKILL);
    return 0;
}
