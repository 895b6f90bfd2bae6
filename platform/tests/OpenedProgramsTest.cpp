// What the programs Glyphx opens with the user's default program (xdg-open) inherit: the
// environment it was started with, not the variables it sets for its own toolkit and page renderer.
// The opener is a stand-in that writes down the environment it was given.
#include "TestSupport.h"
#include "shell/Shell.h"
#include "ui/ScreenReaders.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <gtest/gtest.h>

namespace {

class OpenedPrograms : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        oldPath = qgetenv("PATH");
        const QString bin = testing_support::TestRoot() + QStringLiteral("/env-opener-%1").arg(++n);
        QDir().mkpath(bin);
        log = bin + QStringLiteral("/env");
        QFile script(bin + QStringLiteral("/xdg-open"));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\nenv > \"" + log.toUtf8() + ".part\"\nmv \"" + log.toUtf8() + ".part\" \""
            + log.toUtf8() + "\"\n");
        script.close();
        script.setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::WriteOwner);
        qputenv("PATH", bin.toUtf8() + ':' + oldPath);
    }
    void TearDown() override { qputenv("PATH", oldPath); }

    // The environment the opener got, opened one way or the other.
    QMap<QString, QString> Opened()
    {
        QFile::remove(log);
        if (GetParam())
            shell::OpenAddress(QStringLiteral("http://orvane.example/"), [] {});
        else
            EXPECT_GT(
                shell::ShellExecuteA(0, "open", "http://orvane.example/", nullptr, nullptr, shell::SW_SHOWNORMAL), 32);
        for (int i = 0; i < 250 && !QFile::exists(log); ++i)
            testing_support::Pump(20);
        QMap<QString, QString> env;
        QFile file(log);
        if (file.open(QIODevice::ReadOnly))
            for (const QByteArray& line : file.readAll().split('\n'))
                if (const qsizetype eq = line.indexOf('='); eq > 0)
                    env.insert(QString::fromUtf8(line.left(eq)), QString::fromUtf8(line.mid(eq + 1)));
        return env;
    }

    static inline int n = 0;
    QByteArray oldPath;
    QString log;
};

TEST_P(OpenedPrograms, GetTheValuesThisProcessWasStartedWith)
{
    struct Case {
        const char* name;
        const char* atStart; // null: not set
        bool kept;
        const char* opened; // null: not handed on
    };
    const Case cases[] = {
        { "GLYPHARY_TEST_KEPT_UNSET", nullptr, true, nullptr },
        { "GLYPHARY_TEST_KEPT_SET", "the user's", true, "the user's" },
        { "GLYPHARY_TEST_PLAIN", nullptr, false, "ours" },
    };
    for (const Case& c : cases) {
        if (c.atStart)
            qputenv(c.name, c.atStart);
        else
            qunsetenv(c.name);
        if (c.kept)
            shell::KeepFromOpenedPrograms(c.name);
        qputenv(c.name, "ours");
    }
    const QMap<QString, QString> env = Opened();
    ASSERT_FALSE(env.isEmpty()) << "the opener did not run";
    for (const Case& c : cases) {
        const QString name = QString::fromLatin1(c.name);
        EXPECT_EQ(env.contains(name), c.opened != nullptr) << c.name;
        if (c.opened) {
            EXPECT_EQ(env.value(name).toStdString(), c.opened) << c.name;
        }
    }
}

// What the process sets for Qt and WebEngine: a browser the opener starts makes its own choices.
// The tests' own start (ui::PrepareProcess) has set the first two; the tests run without them set.
TEST_P(OpenedPrograms, GetNoneOfWhatTheProcessSetsForItself)
{
    qunsetenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON");
    qunsetenv("QTWEBENGINE_ENABLE_LINUX_ACCESSIBILITY");
    ui::PrepareScreenReaders();
    ASSERT_EQ(qgetenv("QTWEBENGINE_ENABLE_LINUX_ACCESSIBILITY"), QByteArray("1"));
    ASSERT_TRUE(qgetenv("QTWEBENGINE_CHROMIUM_FLAGS").contains("--jitless"));
    const QMap<QString, QString> env = Opened();
    ASSERT_FALSE(env.isEmpty()) << "the opener did not run";
    EXPECT_FALSE(env.value(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS")).contains(QLatin1String("--jitless")));
    EXPECT_NE(env.value(QStringLiteral("QT_XCB_GL_INTEGRATION")), QLatin1String("none"));
    EXPECT_FALSE(env.contains(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON")));
    EXPECT_FALSE(env.contains(QStringLiteral("QTWEBENGINE_ENABLE_LINUX_ACCESSIBILITY")));
}

INSTANTIATE_TEST_SUITE_P(Openers, OpenedPrograms, ::testing::Bool(), [](const ::testing::TestParamInfo<bool>& info) {
    return std::string(info.param ? "OpenAddress" : "ShellExecute");
});

} // namespace
