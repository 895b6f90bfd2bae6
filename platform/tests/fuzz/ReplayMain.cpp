// Runs the fuzz target over each file named (folders: each file in them), as a regression test in
// ordinary builds. A target whose first byte picks a way in is built with REPLAY_WAYS set to the
// number of ways, and each file is tried once with each of them in front; with REPLAY_WAYS 0 each
// file is tried once as it is.
#include <QByteArray>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <cstdint>
#include <cstdio>

#ifndef REPLAY_WAYS
#define REPLAY_WAYS 64
#endif

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {
void Run(const QByteArray& input)
{
    LLVMFuzzerTestOneInput(
        reinterpret_cast<const std::uint8_t*>(input.constData()), static_cast<std::size_t>(input.size()));
}
} // namespace

int main(int argc, char** argv)
{
    int runs = 0;
    for (int i = 1; i < argc; ++i) {
        QStringList files;
        if (QFileInfo(QString::fromLocal8Bit(argv[i])).isDir()) {
            QDirIterator it(QString::fromLocal8Bit(argv[i]), QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext())
                files << it.next();
        } else {
            files << QString::fromLocal8Bit(argv[i]);
        }
        for (const QString& name : files) {
            QFile f(name);
            if (!f.open(QIODevice::ReadOnly))
                return 1; // a seed that cannot be read would pass unseen
            const QByteArray bytes = f.readAll();
            if (REPLAY_WAYS == 0) {
                Run(bytes);
                ++runs;
            }
            for (int how = 0; how < REPLAY_WAYS; ++how) {
                Run(char(how) + bytes);
                ++runs;
            }
        }
    }
    std::printf("%d runs, 0 crashes\n", runs);
    return runs > 0 ? 0 : 1;
}
