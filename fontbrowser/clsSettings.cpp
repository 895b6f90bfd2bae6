#include "clsSettings.h"

#include <QCoreApplication>

#include "runtime/Settings.h"

namespace {
const char* const DefaultCustomText = QT_TRANSLATE_NOOP("clsSettings", "Your own custom text here, See option menu.");
}

QString clsSettings::CustomText() const
{
    // Until the user stores one, the sentence is the default in the user's language.
    return rt::GetSetting(SettingsAppName, QStringLiteral("Settings"), QStringLiteral("CustomText"),
        QCoreApplication::translate("clsSettings", DefaultCustomText));
}

void clsSettings::SetCustomText(const QString& strCustomText)
{
    rt::SaveSetting(SettingsAppName, QStringLiteral("Settings"), QStringLiteral("CustomText"), strCustomText);
}
