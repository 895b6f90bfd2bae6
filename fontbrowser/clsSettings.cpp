#include "clsSettings.h"

#include "runtime/Settings.h"

namespace {
const QString DefaultCustomText = QStringLiteral("Your own custom text here, See option menu.");
}

QString clsSettings::CustomText() const
{
    return rt::GetSetting(SettingsAppName, QStringLiteral("Settings"), QStringLiteral("CustomText"), DefaultCustomText);
}

void clsSettings::SetCustomText(const QString& strCustomText)
{
    rt::SaveSetting(SettingsAppName, QStringLiteral("Settings"), QStringLiteral("CustomText"), strCustomText);
}
