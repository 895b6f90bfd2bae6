/*
 * Checks the default, empty and rewritten custom text, and a failing write, each test with a fresh
 * configuration folder.
 */
#include "clsSettings.h"
#include "TestSupport.h"
#include "runtime/ErrObject.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

TEST(clsSettings, CustomTextReadsTheDefaultAnEmptyValueAndWhatWasWritten)
{
    testing_support::FreshConfigHome();
    // Every step makes a new clsSettings, so the value has to come from the store and not from an
    // object's memory.
    EXPECT_EQ(clsSettings().CustomText(), QStringLiteral("Your own custom text here, See option menu."));
    clsSettings().SetCustomText(QString());
    EXPECT_EQ(clsSettings().CustomText(), QString()) << "a stored empty text is not the default";
    clsSettings().SetCustomText(QStringLiteral("The quick brown fox<br>jumps"));
    EXPECT_EQ(clsSettings().CustomText(), QStringLiteral("The quick brown fox<br>jumps"));
}

TEST(clsSettings, AStoreErrorGoesToTheCaller)
{
    const QString home = testing_support::FreshConfigHome();
    QFile blocker(home + QStringLiteral("/blocked"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The configuration path now names a regular file, beneath which nothing can be created.
    qputenv("XDG_CONFIG_HOME", (home + QStringLiteral("/blocked")).toUtf8());
    EXPECT_THROW(clsSettings().SetCustomText(QStringLiteral("x")), rt::RuntimeError);
}

} // namespace
