// The library as an in-process server: its registration, unloading, version metadata.
#include "OskadelTestSupport.h"
#include "com/Registry.h"

#include <QFileInfo>
#include <QProcess>
#include <algorithm>
#include <memory>

namespace {

using namespace oskadel_test;

using OskadelServer = OskadelTest;

TEST_F(OskadelServer, RegistersItsClassWithTheLibrarysOwnPath)
{
    const auto reg = com::FindClass(Oskadel::CLSID_Subclass);
    ASSERT_TRUE(reg);
    // Canonical paths are compared because the registration and the build may spell the same file
    // differently, through a symbolic link for instance.
    EXPECT_EQ(QFileInfo(reg->library).canonicalFilePath(), QFileInfo(LibraryPath()).canonicalFilePath());
    EXPECT_EQ(reg->threadingModel, QStringLiteral("Apartment"));
    ASSERT_TRUE(reg->typeLib);
    EXPECT_TRUE(*reg->typeLib == Oskadel::LIBID_Oskadel);
    EXPECT_FALSE(com::FindClass(Oskadel::CLSID_iFilter)) << "the filter is the client's to implement";
}

// What keeps the library in use, and how the client lets go of it.
struct Hold {
    const char* name;
    // Runs inside the test body, not while the table is built: the cases are made before SetUp has
    // registered the library, so nothing may be created then.
    std::function<std::function<void()>()> take; // gives the release
};
void PrintTo(const Hold& c, std::ostream* os)
{
    *os << c.name;
}
using Holds = OskadelTable<Hold>;

// Runs each hold through one cycle: take it, see that the unload sweep spares the library, release
// it, see that the next sweep drops it, then use a fresh object against a real window.
TEST_P(Holds, KeepTheLibraryLoadedUntilReleased)
{
    // Drops a library that an earlier test left loaded and idle, so that take() has to load it
    // itself.
    com::CoFreeUnusedLibraries();
    const std::function<void()> release = GetParam().take();
    ASSERT_TRUE(LibraryLoaded());
    EXPECT_EQ(CanUnloadNow(), com::S_FALSE);
    com::CoFreeUnusedLibraries();
    EXPECT_TRUE(LibraryLoaded());

    release();
    // CanUnloadNow gives E_UNEXPECTED once the library is gone, so S_OK here also shows that
    // release() only makes it idle; the sweep below does the unloading.
    EXPECT_EQ(CanUnloadNow(), com::S_OK);
    com::CoFreeUnusedLibraries();
    EXPECT_FALSE(LibraryLoaded());

    // Loaded again on demand, in working order.
    TestWindow w;
    auto s = NewSubclass();
    std::vector<Seen> seen;
    auto events = Listen(s.Get(), seen);
    ASSERT_TRUE(Start(s.Get(), w.h));
    EXPECT_EQ(user::SendMessage(w.h, kMsg, kW, kL), kAnswer);
    EXPECT_EQ(seen.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Cases, Holds,
    ::testing::Values(Hold { "AnObject",
                          [] {
                              // Captures of the returned lambda are const and std::function copies
                              // its target. Behind a shared_ptr, Reset() still works and drops the
                              // one reference, whichever copy runs.
                              auto s = std::make_shared<com::ComPtr<Oskadel::_Subclass>>(NewSubclass());
                              return [s] { s->Reset(); };
                          } },
        Hold { "ASubclassingObject",
            [] {
                auto w = std::make_shared<TestWindow>();
                auto s = std::make_shared<com::ComPtr<Oskadel::_Subclass>>(NewSubclass());
                Add(s->Get(), TestFilter::New(kMsg).Get());
                EXPECT_TRUE(Start(s->Get(), w->h));
                return [w, s] {
                    s->Reset();
                    // The old procedure must be back before the unload, or the window would go on
                    // calling into code that is no longer mapped.
                    EXPECT_EQ(CurrentProc(w->h), &user::DefWindowProc);
                };
            } },
        Hold { "AnEventConnectionOnly",
            [] {
                auto seen = std::make_shared<std::vector<Seen>>();
                // The temporary from NewSubclass() dies at the end of this statement, so from then
                // on the connection alone keeps the object alive.
                auto events = std::make_shared<com::EventConnection>(Listen(NewSubclass().Get(), *seen));
                return [seen, events] { events->Disconnect(); };
            } },
        Hold { "AFactoryLock",
            [] {
                // Each call fetches a factory and lets it go on return, so between lock(true) and
                // lock(false) only the lock count holds the library.
                const auto lock = [](bool on) {
                    com::ComPtr<com::IClassFactory> factory;
                    com::Check(
                        com::CoGetClassObject(Oskadel::CLSID_Subclass, com::IClassFactory::iid, factory.PutVoid()));
                    factory->LockServer(on);
                };
                lock(true);
                return [lock] { lock(false); };
            } },
        Hold { "AClassFactory",
            [] {
                auto factory = std::make_shared<com::ComPtr<com::IClassFactory>>();
                com::Check(com::CoGetClassObject(Oskadel::CLSID_Subclass, com::IClassFactory::iid, factory->PutVoid()));
                return [factory] { factory->Reset(); };
            } }),
    CaseName());

TEST_F(OskadelServer, ItsErrorsOutliveTheLibrary)
{
    // Declared outside the inner block so that the object and the caught exception are both gone
    // before the sweep, while the copied record lives on.
    rt::ErrRecord kept;
    {
        auto s = NewSubclass();
        Add(s.Get(), TestFilter::New(kMsg).Get());
        try {
            Add(s.Get(), TestFilter::New(kMsg).Get());
        } catch (const rt::RuntimeError& e) {
            kept = e.Record();
        }
    }
    com::CoFreeUnusedLibraries();
    // The comparisons below prove something only if the library has really been unloaded by now.
    ASSERT_FALSE(LibraryLoaded());
    // A client may report an error after the library has gone.
    EXPECT_EQ(kept.Number, 457);
    EXPECT_EQ(kept.Source, com::FindClass(Oskadel::CLSID_Subclass)->name);
    EXPECT_EQ(kept.Description, QStringLiteral("This key is already associated with an element of this collection"));
}

TEST_F(OskadelServer, ShowsItsVersionInformation)
{
    QProcess regsvr;
    regsvr.start(RegsvrPath(), { QStringLiteral("--info"), LibraryPath() });
    ASSERT_TRUE(regsvr.waitForFinished(60000));
    ASSERT_EQ(regsvr.exitCode(), 0) << regsvr.readAllStandardError().toStdString();
    const QStringList lines = QString::fromUtf8(regsvr.readAllStandardOutput()).split(QLatin1Char('\n'));
    EXPECT_TRUE(lines.contains(QStringLiteral("FileDescription: Support Library"))) << lines.join('|').toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("FileVersion: 1.00.0011"))) << lines.join('|').toStdString();
    // Only the presence of this entry is checked, not its value.
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const QString& line) {
        return line.startsWith(QStringLiteral("OLESelfRegister:"));
    })) << lines.join('|').toStdString();
}

} // namespace
