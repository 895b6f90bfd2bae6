#include "Settings.h"

#include "Conversions.h"
#include "ErrObject.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>

#include <map>
#include <memory>
#include <sys/stat.h>

namespace rt {

namespace {

QString KeyPath(const QString& section, const QString& key)
{
    return section + QLatin1Char('/') + key;
}

template <class Convert>
auto ReadSetting(
    const QString& appName, const QString& section, const QString& key, const QString& strDefault, Convert convert)
{
    const QString text = GetSetting(appName, section, key, strDefault);
    try {
        return convert(text);
    } catch (...) {
        ErrRecord e = CurrentError();
        Raise(e.Number, e.Source,
            e.Description + QStringLiteral(" in %1, [%2] %3").arg(SettingsFilePath(appName), section, key));
    }
}

} // namespace

QString SettingsFilePath(const QString& appName)
{
    // Looked up on each call so that a changed XDG_CONFIG_HOME takes effect at once.
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return config + QLatin1Char('/') + appName + QLatin1Char('/') + appName + QStringLiteral(".ini");
}

namespace {

// One reader per file and thread: a new one takes the file's state afresh, which a page of
// thousands of faces, each reading the sample text, would do once per face. Writes of this process
// reach it through the file cache it shares with them; a file changed by another process since the
// last read is read again.
QSettings& Reader(const QString& file)
{
    // What says the file changed: a write in place moves the times, a replacement the inode too.
    struct State {
        bool exists = false;
        dev_t device = 0;
        ino_t inode = 0;
        off_t size = 0;
        timespec modified {};
        timespec changed {};
        bool operator==(const State& o) const
        {
            return exists == o.exists && device == o.device && inode == o.inode && size == o.size
                && modified.tv_sec == o.modified.tv_sec && modified.tv_nsec == o.modified.tv_nsec
                && changed.tv_sec == o.changed.tv_sec && changed.tv_nsec == o.changed.tv_nsec;
        }
    };
    struct Entry {
        std::unique_ptr<QSettings> store;
        QByteArray path;
        State state;
    };
    static thread_local std::map<QString, Entry> readers;
    Entry& reader = readers[file];
    if (reader.path.isEmpty())
        reader.path = QFile::encodeName(file);
    State now;
    struct stat st { };
    if (::stat(reader.path.constData(), &st) == 0)
        now = { true, st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim };
    if (!reader.store)
        reader.store = std::make_unique<QSettings>(file, QSettings::IniFormat);
    else if (!(now == reader.state))
        reader.store->sync();
    reader.state = now;
    return *reader.store;
}

struct Snapshot {
    int depth = 0;
    std::map<QString, QSettings*> stores; // by application
};
thread_local Snapshot t_snapshot;

QSettings& ReaderOf(const QString& appName)
{
    if (t_snapshot.depth == 0)
        return Reader(SettingsFilePath(appName));
    QSettings*& store = t_snapshot.stores[appName];
    if (!store)
        store = &Reader(SettingsFilePath(appName));
    return *store;
}

} // namespace

SettingsSnapshot::SettingsSnapshot()
{
    ++t_snapshot.depth;
}

SettingsSnapshot::~SettingsSnapshot()
{
    if (--t_snapshot.depth == 0)
        t_snapshot.stores.clear();
}

QString GetSetting(const QString& appName, const QString& section, const QString& key, const QString& strDefault)
{
    QSettings& store = ReaderOf(appName);
    const QVariant v = store.value(KeyPath(section, key)); // a key that is there is never invalid
    if (!v.isValid())
        return strDefault;
    // An unquoted value with commas, written by hand, reads as a list: give it back as text.
    if (v.typeId() == QMetaType::QStringList)
        return v.toStringList().join(QStringLiteral(", "));
    return v.toString();
}

void SaveSetting(const QString& appName, const QString& section, const QString& key, const QString& value)
{
    const QString file = SettingsFilePath(appName);
    const QString folder = QFileInfo(file).absolutePath();
    if (!QDir().mkpath(folder))
        Raise(errPathFileAccess, {}, QStringLiteral("Path/File access error: cannot create %1").arg(folder));

    QSettings store(file, QSettings::IniFormat);
    const QString path = KeyPath(section, key);
    const bool had = store.contains(path);
    const QVariant old = store.value(path);
    store.setValue(path, value);
    store.sync();
    // A format error only says the file held lines it could not read; the write itself went through.
    if (store.status() == QSettings::AccessError) {
        // Take the unwritten value back out of the shared cache, so later reads do not see it.
        if (had)
            store.setValue(path, old);
        else
            store.remove(path);
        Raise(errPathFileAccess, {}, QStringLiteral("Path/File access error: cannot write %1").arg(file));
    }
}

std::int32_t GetSettingLong(
    const QString& appName, const QString& section, const QString& key, const QString& strDefault)
{
    return ReadSetting(appName, section, key, strDefault, [](const QString& t) { return CLng(t); });
}

bool GetSettingBool(const QString& appName, const QString& section, const QString& key, const QString& strDefault)
{
    return ReadSetting(appName, section, key, strDefault, [](const QString& t) { return CBool(t); });
}

} // namespace rt
