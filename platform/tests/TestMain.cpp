// The main of every test program: headless Qt, private XDG folders, then GoogleTest.
#include "TestSupport.h"
#include "ui/Process.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    // A platform set from outside is kept. The choice must be made before QApplication is built,
    // as that is when Qt loads its platform plugin.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const QString root = testing_support::TestRoot();
    for (const char* var : { "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR" }) {
        // XDG_CONFIG_HOME, for example, becomes the folder xdg_config_home under the root.
        const QString dir = root + QLatin1Char('/') + QString::fromLatin1(var).toLower();
        QDir().mkpath(dir);
        // Owner-only access is what the XDG rules ask of the runtime folder; the other three get
        // it too.
        QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv(var, dir.toUtf8());
    }
    // The user's font folder as a desktop's fontconfig reads it, here of the test's own data folder.
    if (const QString base = qEnvironmentVariable("FONTCONFIG_FILE"); !base.isEmpty()) {
        // The new file includes the given configuration and adds the fonts folder of the private
        // XDG_DATA_HOME, which the loop above has already set.
        const QString conf = root + QStringLiteral("/fonts.conf");
        QFile file(conf);
        if (file.open(QIODevice::WriteOnly)) {
            const QString data = qEnvironmentVariable("XDG_DATA_HOME");
            file.write(
                QStringLiteral("<?xml version=\"1.0\"?>\n<fontconfig>\n  <include ignore_missing=\"no\">%1</include>\n"
                               "  <dir>%2/fonts</dir>\n</fontconfig>\n")
                    .arg(base.toHtmlEscaped(), data.toHtmlEscaped())
                    .toUtf8());
            file.close();
            qputenv("FONTCONFIG_FILE", conf.toUtf8());
        }
    }
    // Runs after the environment is complete and before the application object exists.
    ui::PrepareProcess();
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
