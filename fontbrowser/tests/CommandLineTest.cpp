/*
 * Checks how the program's arguments are sorted into an action, the files to open and the options
 * that belong to Qt, and what the user is told when one is refused. A single table drives the
 * parser: each row holds the arguments and the complete expected result, so a field that a row
 * leaves out is still checked against its empty default. The parser reports Qt's options as
 * positions in the argument list, and the test turns these back into text before comparing. The
 * remaining tests cover the usage, version and refusal messages, the last by feeding a parsed
 * request straight into the message.
 */
#include "CommandLine.h"

#include <QRegularExpression>
#include <gtest/gtest.h>
#include <ostream>

namespace {

using CommandLine::Action;

QStringList L(std::initializer_list<const char*> items)
{
    QStringList list;
    for (const char* item : items)
        list.append(QString::fromUtf8(item));
    return list;
}

TEST(CommandLine, ReadsOptionsFilesAndQtsOwnOptionsInOrder)
{
    // The members from refused on have defaults, so most rows stop after qt and thereby expect no
    // refusal and no platform or display.
    struct Case {
        const char* what;
        QStringList args;
        Action action;
        QStringList files;
        QStringList qt; // what Qt is handed, in order
        // The argument exactly as typed, with its dashes and any equals part:
        // "-platform=offscreen" is refused whole, not as "-platform".
        const char* refused = "";
        // Tells a known option without its value from an unknown one, and so selects the wording
        // of the refusal. An argument that starts with a dash does not count as the value of
        // -style.
        bool missingValue = false;
        // The values of -platform and -display, which are reported here as well as being handed to
        // Qt.
        const char* platform = "";
        const char* display = "";
    };
    // Rows for help, version and refusal expect no files and no Qt arguments, even where a file
    // came first: "a.ttf -style" yields only the refusal.
    const Case cases[] = {
        { "nothing", {}, Action::Run, {}, {} },
        { "files in order", L({ "b.ttf", "a.otf" }), Action::Run, L({ "b.ttf", "a.otf" }), {} },
        { "help", L({ "--help" }), Action::Help, {}, {} },
        { "short help after a file", L({ "a.ttf", "-h" }), Action::Help, {}, {} },
        { "version", L({ "--version" }), Action::Version, {}, {} },
        { "short version", L({ "-v" }), Action::Version, {}, {} },
        { "unknown long option", L({ "--install" }), Action::Refuse, {}, {}, "--install" },
        { "unknown short option", L({ "-x", "a.ttf" }), Action::Refuse, {}, {}, "-x" },
        { "a lone dash is a file", L({ "-" }), Action::Run, L({ "-" }), {} },
        { "options end at --", L({ "--", "-x", "--help", "--", "-reverse" }), Action::Run,
            L({ "-x", "--help", "--", "-reverse" }), {} },
        { "an empty argument is a file", L({ "" }), Action::Run, L({ "" }), {} },
        // Qt's own options go to Qt alone, with their values and in their order; files stay ours.
        { "reverse", L({ "-reverse", "a.ttf" }), Action::Run, L({ "a.ttf" }), L({ "-reverse" }) },
        { "reverse with a doubled dash", L({ "--reverse" }), Action::Run, {}, L({ "--reverse" }) },
        { "style and its value", L({ "a.ttf", "-style", "fusion", "b.ttf" }), Action::Run, L({ "a.ttf", "b.ttf" }),
            L({ "-style", "fusion" }) },
        { "style after an equals sign", L({ "-style=fusion", "--style=windows" }), Action::Run, {},
            L({ "-style=fusion", "--style=windows" }) },
        { "every option that takes a value",
            L({ "-platform", "offscreen", "-platformpluginpath", "/p", "-platformtheme", "gtk3", "-plugin", "evdev",
                "-qwindowgeometry", "100x100+5+5", "-qwindowicon", "i.png", "-qwindowtitle", "T", "-session", "s1",
                "-display", ":7", "-geometry", "200x100", "-stylesheet", "s.qss", "-graphicssystem", "raster" }),
            Action::Run, {},
            L({ "-platform", "offscreen", "-platformpluginpath", "/p", "-platformtheme", "gtk3", "-plugin", "evdev",
                "-qwindowgeometry", "100x100+5+5", "-qwindowicon", "i.png", "-qwindowtitle", "T", "-session", "s1",
                "-display", ":7", "-geometry", "200x100", "-stylesheet", "s.qss", "-graphicssystem", "raster" }),
            "", false, "offscreen", ":7" },
        { "options without a value", L({ "-widgetcount", "-stylesheet=s.qss", "-qmljsdebugger=port:1234" }),
            Action::Run, {}, L({ "-widgetcount", "-stylesheet=s.qss", "-qmljsdebugger=port:1234" }) },
        { "platform with a doubled dash", L({ "--platform", "minimal" }), Action::Run, {},
            L({ "--platform", "minimal" }), "", false, "minimal" },
        { "a file named like an option after --", L({ "-reverse", "--", "-reverse", "-style" }), Action::Run,
            L({ "-reverse", "-style" }), L({ "-reverse" }) },
        { "a value is never a file", L({ "-qwindowtitle", "a.ttf" }), Action::Run, {},
            L({ "-qwindowtitle", "a.ttf" }) },
        // Qt reads only these forms: anything else of the kind is refused, not half understood.
        { "a value missing at the end", L({ "a.ttf", "-style" }), Action::Refuse, {}, {}, "-style", true },
        { "a value that looks like an option", L({ "-style", "-platform", "offscreen" }), Action::Refuse, {}, {},
            "-style", true },
        { "an equals sign Qt does not read", L({ "-platform=offscreen" }), Action::Refuse, {}, {},
            "-platform=offscreen" },
        { "a value Qt does not take", L({ "-reverse=1" }), Action::Refuse, {}, {}, "-reverse=1" },
        { "the debugger only after an equals sign", L({ "-qmljsdebugger", "1234" }), Action::Refuse, {}, {},
            "-qmljsdebugger" },
        { "three dashes", L({ "---reverse" }), Action::Refuse, {}, {}, "---reverse" },
        { "a name Qt's resembles", L({ "-styles", "x" }), Action::Refuse, {}, {}, "-styles" },
        { "case matters", L({ "-Reverse" }), Action::Refuse, {}, {}, "-Reverse" },
    };
    for (const Case& c : cases) {
        const CommandLine::Request r = CommandLine::Parse(c.args);
        QStringList qt;
        // The positions cover the values too: for "a.ttf -style fusion b.ttf" they are 1 and 2,
        // which give back "-style fusion" in the order typed.
        for (const int i : r.qtArguments)
            qt.append(c.args.at(i));
        EXPECT_EQ(r.action, c.action) << c.what;
        EXPECT_EQ(r.files, c.files) << c.what;
        EXPECT_EQ(qt, c.qt) << c.what;
        EXPECT_EQ(r.refusedOption, QString::fromUtf8(c.refused)) << c.what;
        EXPECT_EQ(r.missingValue, c.missingValue) << c.what;
        EXPECT_EQ(r.platform, QString::fromUtf8(c.platform)) << c.what;
        EXPECT_EQ(r.display, QString::fromUtf8(c.display)) << c.what;
    }
}

TEST(CommandLine, UsageAndVersionNameTheProgram)
{
    EXPECT_TRUE(CommandLine::Usage().startsWith(QStringLiteral("Usage: glyphx [OPTION] [FILE...]\n")));
    // Only the shape of the version is fixed, three numbers with dots between, so a new release
    // does not break the test. The text must end with a line break.
    const QRegularExpression version(QStringLiteral("^glyphx \\(Orvane Glyphary\\) [0-9]+\\.[0-9]+\\.[0-9]+\n$"));
    EXPECT_TRUE(version.match(CommandLine::VersionText()).hasMatch()) << CommandLine::VersionText().toStdString();
}

TEST(CommandLine, ARefusedOptionIsShownWithoutItsControlCharacters)
{
    // Parses the one argument and words the refusal from the result, so both steps are covered
    // together.
    const auto refusal
        = [](const char* arg) { return CommandLine::Refusal(CommandLine::Parse({ QString::fromUtf8(arg) })); };
    EXPECT_EQ(refusal("--bogus"), QStringLiteral("glyphx: unknown option --bogus\n"));
    // Each control character becomes one question mark: the escape, the bell and the line break
    // give three. Printed raw, a terminal would act on the sequence and the message would spread
    // over two lines. The final line break is the message's own.
    EXPECT_EQ(refusal("--x\x1b]0;owned\x07\nline"), QStringLiteral("glyphx: unknown option --x?]0;owned??line\n"));
    EXPECT_EQ(refusal("-style"), QStringLiteral("glyphx: option -style needs a value\n"));
}

} // namespace
