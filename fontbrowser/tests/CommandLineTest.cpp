#include "CommandLine.h"

#include <QRegularExpression>
#include <gtest/gtest.h>
#include <ostream>

namespace {

using CommandLine::Action;

TEST(CommandLine, ReadsOptionsAndFilesInOrder)
{
    struct Case {
        const char* what;
        QStringList args;
        Action action;
        QStringList files;
        QString refused;
    };
    const Case cases[] = {
        { "nothing", {}, Action::Run, {}, {} },
        { "files in order", { QStringLiteral("b.ttf"), QStringLiteral("a.otf") }, Action::Run,
            { QStringLiteral("b.ttf"), QStringLiteral("a.otf") }, {} },
        { "help", { QStringLiteral("--help") }, Action::Help, {}, {} },
        { "short help after a file", { QStringLiteral("a.ttf"), QStringLiteral("-h") }, Action::Help, {}, {} },
        { "version", { QStringLiteral("--version") }, Action::Version, {}, {} },
        { "short version", { QStringLiteral("-v") }, Action::Version, {}, {} },
        { "unknown long option", { QStringLiteral("--install") }, Action::Refuse, {}, QStringLiteral("--install") },
        { "Qt's own options are not ours", { QStringLiteral("-platform"), QStringLiteral("xcb") }, Action::Refuse, {},
            QStringLiteral("-platform") },
        { "a lone dash is a file", { QStringLiteral("-") }, Action::Run, { QStringLiteral("-") }, {} },
        { "options end at --",
            { QStringLiteral("--"), QStringLiteral("-x"), QStringLiteral("--help"), QStringLiteral("--") }, Action::Run,
            { QStringLiteral("-x"), QStringLiteral("--help"), QStringLiteral("--") }, {} },
        { "an empty argument is a file", { QString() }, Action::Run, { QString() }, {} },
    };
    for (const Case& c : cases) {
        const CommandLine::Request r = CommandLine::Parse(c.args);
        EXPECT_EQ(r.action, c.action) << c.what;
        EXPECT_EQ(r.files, c.files) << c.what;
        EXPECT_EQ(r.refusedOption, c.refused) << c.what;
    }
}

TEST(CommandLine, UsageAndVersionNameTheProgram)
{
    EXPECT_TRUE(CommandLine::Usage().startsWith(QStringLiteral("Usage: glyphx [OPTION] [FILE...]\n")));
    const QRegularExpression version(QStringLiteral("^glyphx \\(Orvane Glyphary\\) [0-9]+\\.[0-9]+\\.[0-9]+\n$"));
    EXPECT_TRUE(version.match(CommandLine::VersionText()).hasMatch()) << CommandLine::VersionText().toStdString();
}

TEST(CommandLine, ARefusedOptionIsShownWithoutItsControlCharacters)
{
    EXPECT_EQ(CommandLine::Refusal(QStringLiteral("--bogus")), QStringLiteral("glyphx: unknown option --bogus\n"));
    EXPECT_EQ(CommandLine::Refusal(QStringLiteral("--x\x1b]0;owned\x07\nline")),
        QStringLiteral("glyphx: unknown option --x?]0;owned??line\n"));
}

} // namespace
