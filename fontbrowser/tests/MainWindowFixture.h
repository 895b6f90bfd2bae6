#pragma once
// Starts the program's main window as Main does, over a fresh settings store, with message boxes
// recorded instead of shown.
#include "TestSupport.h"
#include "frmMain.h"
#include "modMain.h"
#include "runtime/Forms.h"
#include "runtime/Settings.h"

#include <QProcess>
#include <gtest/gtest.h>
#include <memory>

class MainWindowTest : public ::testing::Test {
protected:
    // Oskadel is registered in the test's own data folder, as the registration command does for a user.
    static void SetUpTestSuite()
    {
        static const bool registered = [] {
            QProcess regsvr;
            regsvr.start(QStringLiteral(REGSVR_EXE), { QStringLiteral(OSKADEL_LIBRARY) });
            return regsvr.waitForFinished(30000) && regsvr.exitStatus() == QProcess::NormalExit
                && regsvr.exitCode() == 0;
        }();
        ASSERT_TRUE(registered) << "regsvr could not register Oskadel";
    }
    void SetUp() override
    {
        configHome = testing_support::FreshConfigHome();
        boxes = std::make_unique<testing_support::ScriptedMsgBox>();
    }
    void TearDown() override
    {
        if (frmMain* f = modMain::MainForm())
            f->Unload();
        modMain::ReleaseMainForm();
        boxes.reset();
        ASSERT_EQ(rt::Forms::Count(), 0) << "a test left a window loaded";
    }

    static void Store(const char* section, const char* key, const QString& value)
    {
        rt::SaveSetting(QStringLiteral("Glyphx"), QString::fromUtf8(section), QString::fromUtf8(key), value);
    }
    static QString Stored(const char* section, const char* key)
    {
        return rt::GetSetting(
            QStringLiteral("Glyphx"), QString::fromUtf8(section), QString::fromUtf8(key), QStringLiteral("<absent>"));
    }

    frmMain* Start()
    {
        modMain::Main();
        return modMain::MainForm();
    }

    QString configHome;
    std::unique_ptr<testing_support::ScriptedMsgBox> boxes;
};

// The preview's body, and a marker written into it that any render replaces.
inline QString PageOf(frmMain& f)
{
    return f.webDisplay->Document().Body().InnerHTML();
}
inline void MarkPage(frmMain& f)
{
    f.webDisplay->Document().Body().SetInnerHTML(QStringLiteral("<p>marker</p>"));
}
inline bool RenderedSinceMark(frmMain& f)
{
    return PageOf(f) != QStringLiteral("<p>marker</p>");
}

inline const QString StartupFailureText = QStringLiteral(
    "Failed to start Orvane Glyphary.\r\nIf this problem keeps occuring, re-install or download the latest version.");
