#include "Settings.h"

#include "Conversions.h"
#include "ErrObject.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>

#include <map>
#include <memory>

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
    struct Entry {
        std::unique_ptr<QSettings> store;
        QDateTime modified;
        qint64 size = -1;
    };
    static thread_local std::map<QString, Entry> readers;
    Entry& reader = readers[file];
    const QFileInfo info(file);
    const QDateTime modified = info.lastModified();
    const qint64 size = info.exists() ? info.size() : -1;
    if (!reader.store)
        reader.store = std::make_unique<QSettings>(file, QSettings::IniFormat);
    else if (modified != reader.modified || size != reader.size)
        reader.store->sync();
    reader.modified = modified;
    reader.size = size;
    return *reader.store;
}

} // namespace

QString GetSetting(const QString& appName, const QString& section, const QString& key, const QString& strDefault)
{
    QSettings& store = Reader(SettingsFilePath(appName));
    const QString path = KeyPath(section, key);
    if (!store.contains(path))
        return strDefault;
    const QVariant v = store.value(path);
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
