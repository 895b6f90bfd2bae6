// The program's language follows the user's: Qt's own texts come translated, a right-to-left
// language turns the windows right to left, and a language without a catalogue stays English.
#include "Translations.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <gtest/gtest.h>

namespace {

struct LanguageCase {
    const char* locale;
    const char* cancel; // Qt's own "Cancel" button
    Qt::LayoutDirection direction;
};

class Languages : public ::testing::TestWithParam<LanguageCase> {
protected:
    void TearDown() override
    {
        InstallTranslations(QLocale(QLocale::English));
        QGuiApplication::setLayoutDirection(Qt::LeftToRight);
    }
};

TEST_P(Languages, QtsOwnTextsAndTheDirectionFollowTheLanguage)
{
    const LanguageCase& c = GetParam();
    InstallTranslations(QLocale(QString::fromLatin1(c.locale)));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QString::fromUtf8(c.cancel));
    EXPECT_EQ(QGuiApplication::layoutDirection(), c.direction);
    // Back to English: nothing of the language is left.
    InstallTranslations(QLocale(QLocale::English));
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
}

INSTANTIATE_TEST_SUITE_P(Table, Languages,
    ::testing::Values(LanguageCase { "de_DE", "Abbrechen", Qt::LeftToRight },
        LanguageCase { "fr_FR", "Annuler", Qt::LeftToRight }, LanguageCase { "he_IL", "ביטול", Qt::RightToLeft },
        LanguageCase { "ar_EG", "ألغِ", Qt::RightToLeft },
        // No catalogue of Qt's or ours: English, as written.
        LanguageCase { "yo_NG", "Cancel", Qt::LeftToRight }, LanguageCase { "en_GB", "Cancel", Qt::LeftToRight }),
    [](const ::testing::TestParamInfo<LanguageCase>& i) { return std::string(i.param.locale); });

} // namespace
