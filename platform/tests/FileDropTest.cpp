// What a dropped list of URLs is read as: hostile lists from other programs included.
#include "ui/FileDrop.h"

#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QSysInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <gtest/gtest.h>
#include <ostream>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Puts real files, a folder and a FIFO into a temporary directory and checks what ui::ReadFileDrop
// makes of lists of their URLs. Folder creates files and hands back percent-encoded URLs, Read
// packs a list into mime data, and the tests compare the resulting paths and counts. A Folder must
// stay alive across the reads, since its entries vanish with it.
struct Folder {
    QTemporaryDir dir;
    std::vector<QByteArray> unnamed; // files Qt cannot name, and so cannot remove
    // Runs before the member dir is destroyed, so these files are gone when QTemporaryDir removes
    // the folder; a leftover one would keep the folder from being deleted.
    ~Folder()
    {
        for (const QByteArray& path : unnamed)
            ::unlink(path.constData());
    }
    // Makes an empty file of that (raw) name in the folder; its file:// URL, percent-encoded.
    QByteArray File(const QByteArray& name)
    {
        const QByteArray path = QFile::encodeName(dir.path()) + '/' + name;
        QFile f(QFile::decodeName(path));
        // Bytes that are no UTF-8 do not survive the round trip: the \xff in "bad\xff.ttf" decodes
        // to a replacement character, which encodes back as other bytes, so the raw branch is
        // taken.
        if (QFile::encodeName(QFile::decodeName(path)) == path) {
            EXPECT_TRUE(f.open(QIODevice::WriteOnly)) << path.constData();
        } else {
            // Qt cannot name it: made through the system's own call.
            FILE* raw = std::fopen(path.constData(), "w");
            EXPECT_NE(raw, nullptr);
            if (raw)
                std::fclose(raw);
            unnamed.push_back(path);
        }
        return Url(path);
    }
    // Slashes stay as they are: "b c.otf" becomes "b%20c.otf", and a line break becomes %0A, so it
    // cannot split the list into two entries.
    QByteArray Url(const QByteArray& path) { return "file://" + path.toPercentEncoding("/"); }
    QString Path(const char* name) { return dir.path() + QLatin1Char('/') + QString::fromUtf8(name); }
};

ui::FileDrop Read(const QByteArray& list, const QString& format = QStringLiteral("text/uri-list"))
{
    QMimeData data;
    data.setData(format, list);
    return ui::ReadFileDrop(&data);
}

TEST(FileDrop, TakesLocalFilesAndNothingElse)
{
    Folder folder;
    ASSERT_TRUE(folder.dir.isValid());
    const QByteArray a = folder.File("a.ttf");
    const QByteArray b = folder.File("b c.otf");
    const QByteArray newline = folder.File("line\nbreak.ttf");
    ASSERT_TRUE(QDir(folder.dir.path()).mkdir(QStringLiteral("sub")));
    const QByteArray sub = folder.Url(QFile::encodeName(folder.Path("sub")));
    const QByteArray fifo = folder.Url(QFile::encodeName(folder.Path("pipe")));
    // Nothing opens this pipe for writing, so a blocking open for reading while the list is sorted
    // out would hang the test.
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder.Path("pipe")).constData(), 0600), 0);
    const QByteArray host = QSysInfo::machineHostName().toUtf8();

    struct Case {
        const char* what;
        QByteArray list;
        QStringList files;
        int leftOver = 0;
        int unreadable = 0;
    };
    const Case cases[] = {
        { "one file", a, { folder.Path("a.ttf") } },
        { "files in order, CR LF between, a comment and blank lines", "# dragged\r\n" + b + "\r\n\r\n" + a + "\r\n",
            { folder.Path("b c.otf"), folder.Path("a.ttf") } },
        { "a name with a line break in it", newline, { folder.Path("line\nbreak.ttf") } },
        { "a FIFO is a file: opening it is the preview's to refuse", fifo, { folder.Path("pipe") } },
        { "a folder alone", sub, {} },
        { "a folder beside a file", sub + "\n" + a, { folder.Path("a.ttf") } },
        { "a web address", "https://example.invalid/a.ttf", {} },
        { "another machine's file", "file://elsewhere.invalid" + a.mid(7), {} },
        { "this machine by name", "file://localhost" + a.mid(7) + "\nfile://" + host + a.mid(7),
            { folder.Path("a.ttf"), folder.Path("a.ttf") } },
        { "a relative or empty path", "file:a.ttf\nfile://\nfile:", {} },
        { "not a URL at all", "/etc/passwd\n\x01\x02\xff", {} },
        { "a name whose bytes are not UTF-8", folder.File("bad\xff.ttf"), {}, 0, 1 },
        { "a NUL byte in a name", folder.Url(QFile::encodeName(folder.Path("x")) + '\0' + "y"), {}, 0, 1 },
        { "a file that is not there (the preview says so)", folder.Url(QFile::encodeName(folder.Path("gone.ttf"))),
            { folder.Path("gone.ttf") } },
    };
    for (const Case& c : cases) {
        const ui::FileDrop drop = Read(c.list);
        EXPECT_EQ(drop.files, c.files) << c.what;
        EXPECT_EQ(drop.leftOver, c.leftOver) << c.what;
        EXPECT_EQ(drop.unreadableNames, c.unreadable) << c.what;
        // An unreadable name alone still makes a file drop: with no files and one such name,
        // HasFiles() must be true.
        EXPECT_EQ(drop.HasFiles(), !c.files.isEmpty() || c.unreadable > 0) << c.what;
    }
    EXPECT_FALSE(Read(a, QStringLiteral("text/plain")).HasFiles()) << "a path as text is no file drop";
    EXPECT_FALSE(ui::ReadFileDrop(nullptr).HasFiles());
}

TEST(FileDrop, AHugeListIsTakenUpToItsCapAndTheRestCounted)
{
    Folder folder;
    ASSERT_TRUE(folder.dir.isValid());
    const QByteArray a = folder.File("a.ttf");
    QByteArray list;
    const int lines = 100000;
    for (int i = 0; i < lines; ++i)
        list += a + "\r\n";
    const ui::FileDrop drop = Read(list);
    EXPECT_EQ(drop.files.size(), ui::MaxDroppedFiles);
    // Repeats of one file each take a place, so files and leftOver together must account for all
    // 100000 lines.
    EXPECT_EQ(drop.leftOver, lines - ui::MaxDroppedFiles);
    EXPECT_TRUE(drop.HasFiles());
}

} // namespace
