#pragma once
// The user's own sample sentence, kept in the settings store. Nothing is cached: every read goes
// to the store and every write goes to it at once; a store error goes to the caller.
#include <QString>

// The application name the program's settings are stored under.
inline const QString SettingsAppName = QStringLiteral("Glyphx");

class clsSettings {
public:
    QString CustomText() const;
    void SetCustomText(const QString& strCustomText);
};
