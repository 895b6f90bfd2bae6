// Reading a user's file: only a regular file is opened, and nothing else blocks or is read.
#include "runtime/FileSystem.h"
#include "FifoRescue.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

namespace {

using rt::FileSystem::RegularFile;

// Opens paths through RegularFile and checks that regular files, also behind a symlink, are read
// by offset, while pipes, devices, sockets, folders and missing names give neither an open file
// nor bytes. The fixture gives each test its own temporary folder, where Path builds names as raw
// bytes and Write fills files. Names that are no regular file are tried inside BlocksOnFifo, which
// turns a hang on the pipe into a failed check.
class UserFiles : public ::testing::Test {
protected:
    QByteArray Path(const char* name) const { return QFile::encodeName(dir.path()) + '/' + name; }
    // By the name's bytes: Qt's names cannot hold bytes that are no UTF-8.
    static void Write(const QByteArray& path, const QByteArray& bytes)
    {
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        // A failed ASSERT returns from Write alone; the test that called it carries on.
        ASSERT_GE(fd, 0) << path.constData();
        ASSERT_EQ(::write(fd, bytes.constData(), static_cast<size_t>(bytes.size())), bytes.size());
        ::close(fd);
    }
    QTemporaryDir dir;
};

TEST_F(UserFiles, ARegularFileIsReadThroughItsDescriptor)
{
    const QByteArray file = Path("plain\n\xff.bin"); // any bytes but NUL make a name
    Write(file, "0123456789");
    ASSERT_EQ(::symlink(file.constData(), Path("link").constData()), 0);
    for (const QByteArray& name : { file, Path("link") }) {
        const RegularFile f(name);
        ASSERT_TRUE(f.IsOpen()) << name.constData();
        EXPECT_EQ(f.Size(), 10);
        EXPECT_EQ(f.Read(0, 100), QByteArray("0123456789")) << "fewer at the end";
        EXPECT_EQ(f.Read(3, 4), QByteArray("3456"));
        // Past the end is an empty result, not an error; a negative offset is the error and gives
        // nullopt.
        EXPECT_EQ(f.Read(20, 4), QByteArray());
        EXPECT_EQ(f.Read(-1, 4), std::nullopt);
    }
    // Read again through the same descriptor after the name is gone: the file opened is the one read.
    const RegularFile kept(file);
    ASSERT_EQ(::unlink(file.constData()), 0);
    EXPECT_EQ(kept.Read(0, 4), QByteArray("0123"));
}

TEST_F(UserFiles, AnythingElseIsRefusedWithoutBlocking)
{
    const QByteArray fifo = Path("pipe.ttc");
    ASSERT_EQ(::mkfifo(fifo.constData(), 0600), 0);
    ASSERT_EQ(::symlink(fifo.constData(), Path("to-pipe.fon").constData()), 0);
    ASSERT_EQ(::symlink("/dev/null", Path("null.fnt").constData()), 0);
    ASSERT_EQ(::symlink(Path("missing").constData(), Path("dangling.oft").constData()), 0);
    ASSERT_TRUE(QDir().mkpath(QFile::decodeName(Path("folder.fot"))));
    const int sock = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(sock, 0);
    sockaddr_un addr {};
    addr.sun_family = AF_UNIX;
    const QByteArray sockPath = Path("socket.pfm");
    // Strictly less leaves at least one zeroed byte of sun_path after the name, so it stays
    // NUL-terminated.
    ASSERT_LT(static_cast<size_t>(sockPath.size()), sizeof addr.sun_path);
    std::copy(sockPath.begin(), sockPath.end(), addr.sun_path);
    ASSERT_EQ(::bind(sock, reinterpret_cast<const sockaddr*>(&addr), sizeof addr), 0);

    for (const QByteArray& name : { fifo, Path("to-pipe.fon"), QByteArray("/dev/null"), QByteArray("/dev/zero"),
             Path("null.fnt"), Path("dangling.oft"), Path("folder.fot"), sockPath, Path("missing"), QByteArray() }) {
        // Starts true so that the check below passes only if the call ran and found the file not
        // open.
        bool open = true;
        std::optional<QByteArray> read;
        // The pipe is passed for every name, though only the pipe itself and the link to it lead
        // there; if one blocks, the rescuer frees it after 30 seconds and the result is true.
        EXPECT_FALSE(testing_support::BlocksOnFifo(fifo, [&] {
            const RegularFile f(name);
            open = f.IsOpen();
            read = f.Read(0, 16);
        })) << name.constData();
        EXPECT_FALSE(open) << name.constData();
        EXPECT_EQ(read, std::nullopt) << name.constData();
    }
    ::close(sock);

    if (::geteuid() != 0) { // root reads it anyway
        const QByteArray secret = Path("secret");
        Write(secret, "x");
        // Comes after Write, which could not open the file for writing once its mode is 0.
        ASSERT_EQ(::chmod(secret.constData(), 0), 0);
        EXPECT_FALSE(RegularFile(secret).IsOpen());
    }
}

} // namespace
