#pragma once
// The per-user settings store: text values under an application, a section and a key.
// Kept as an INI file per application under the user's XDG config folder
// ($XDG_CONFIG_HOME/<application>/<application>.ini), read afresh on every call.
#include <QString>
#include <cstdint>

namespace rt {

// The stored text, or strDefault when the key is absent. A stored empty string is a value.
QString GetSetting(const QString& appName, const QString& section, const QString& key, const QString& strDefault = {});

// Stores the text and writes it to disk at once. A store that cannot be written raises
// error 75 (path/file access error) and keeps nothing of this write.
void SaveSetting(const QString& appName, const QString& section, const QString& key, const QString& value);

// While one is alive on a thread, each store is looked for on disk and checked for changes by
// other processes once, at its first read there: a page of thousands of faces reads the sample
// text once a face, and shows one version of it. This process's own writes are seen at once.
class SettingsSnapshot {
public:
    SettingsSnapshot();
    ~SettingsSnapshot();
    SettingsSnapshot(const SettingsSnapshot&) = delete;
    SettingsSnapshot& operator=(const SettingsSnapshot&) = delete;
};

// Where the store of an application lives (for diagnostics and tests).
QString SettingsFilePath(const QString& appName);

// A stored value read as a number (CLng) or a boolean (CBool), strDefault when absent. An error
// of the conversion keeps its number and its description names the setting, "Type mismatch in
// FILE, [Section] Key", so that whoever reports it can say which value to mend.
std::int32_t GetSettingLong(
    const QString& appName, const QString& section, const QString& key, const QString& strDefault);
bool GetSettingBool(const QString& appName, const QString& section, const QString& key, const QString& strDefault);

} // namespace rt
