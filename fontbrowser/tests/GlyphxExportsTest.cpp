// The program exports its fontconfig lookups, and the dynamic linker binds every library's calls
// of them to the program's, none to fontconfig's: read from the built executable as it loads
// (the loader's own trace, with every symbol bound at once, before the program runs).
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

constexpr const char* Replaced[] = { "FcFontMatch", "FcFontSort", "FcFontList", "FcConfigAppFontClear" };

TEST(GlyphxExports, TheProgramExportsEachLookup)
{
    QProcess nm;
    nm.start(
        QStringLiteral("nm"), { QStringLiteral("-D"), QStringLiteral("--defined-only"), QStringLiteral(GLYPHX_EXE) });
    ASSERT_TRUE(nm.waitForFinished(60000));
    const QString symbols = QString::fromUtf8(nm.readAllStandardOutput());
    for (const char* name : Replaced)
        EXPECT_TRUE(symbols.contains(QRegularExpression(QStringLiteral(" T %1\\n").arg(QLatin1String(name))))) << name;
}

TEST(GlyphxExports, EveryCallOfALookupIsBoundToTheProgram)
{
    QProcess loader;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LD_TRACE_LOADED_OBJECTS"), QStringLiteral("1"));
    env.insert(QStringLiteral("LD_BIND_NOW"), QStringLiteral("1"));
    env.insert(QStringLiteral("LD_WARN"), QStringLiteral("1"));
    env.insert(QStringLiteral("LD_DEBUG"), QStringLiteral("bindings"));
    loader.setProcessEnvironment(env);
    loader.start(QStringLiteral(GLYPHX_EXE), {});
    ASSERT_TRUE(loader.waitForFinished(60000));
    const QString trace = QString::fromUtf8(loader.readAllStandardError());
    for (const char* name : Replaced) {
        const QRegularExpression binding(
            QStringLiteral("binding file (\\S+) \\[0\\] to (\\S+) \\[0\\]: normal symbol `%1'")
                .arg(QLatin1String(name)));
        int bindings = 0;
        for (auto it = binding.globalMatch(trace); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            ++bindings;
            EXPECT_TRUE(m.captured(2).endsWith(QStringLiteral("/glyphx")))
                << name << " of " << m.captured(1).toStdString() << " is bound to " << m.captured(2).toStdString();
        }
        EXPECT_GT(bindings, 0) << name << ": Qt calls each";
    }
}

} // namespace
