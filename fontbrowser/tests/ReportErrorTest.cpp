/*
 * Checks the message box that modMain::ReportError raises, comparing its prompt, style and title
 * with a table of expected results. Each ReportCase row holds the five arguments of one call plus
 * the prompt and style they must produce, and the single parameterized test body runs once per
 * row.
 */
#include "TestSupport.h"
#include "modMain.h"

#include <gtest/gtest.h>

namespace {

struct ReportCase {
    const char* source;
    const char* message;
    std::int32_t number;
    const char* description;
    // Zero expects style 64; the non-zero values -1, 1 and 2 all expect 16, so the flag is not
    // limited to one "true" value.
    std::int32_t critical;
    const char* text;
    std::int32_t style;
};

class ReportErrorCases : public ::testing::TestWithParam<ReportCase> { };

TEST_P(ReportErrorCases, ShowsOneOkBoxWithTheExactText)
{
    const ReportCase& c = GetParam();
    // Must exist before ReportError runs, since the checks below read what it recorded.
    testing_support::ScriptedMsgBox box;
    modMain::ReportError(QString::fromUtf8(c.source), QString::fromUtf8(c.message), c.number,
        QString::fromUtf8(c.description), c.critical);
    // Fatal on purpose: with nothing recorded, shown[0] would index an empty container.
    ASSERT_EQ(box.shown.size(), 1u);
    EXPECT_EQ(box.shown[0].prompt, QString::fromUtf8(c.text));
    EXPECT_EQ(box.shown[0].style, c.style) << "icon plus the OK-only button value 0";
    EXPECT_EQ(box.shown[0].title, QStringLiteral("Orvane Glyphary"));
}

// Empty inputs keep their labels: a blank description still leaves the space after "Error=(5)",
// and a blank source ends the text at "Source=".
INSTANTIATE_TEST_SUITE_P(Table, ReportErrorCases,
    ::testing::Values(
        ReportCase { "frmMain:CreateDisplay", "Fail to display the font report.", 91,
            "Object variable or With block variable not set", -1,
            "Fail to display the font report.\r\n\r\nError=(91) Object variable or With block variable not set\r\n"
            "Source=frmMain:CreateDisplay",
            16 },
        ReportCase { "frmMain:mnuHelpContents_Click", "Failed to request Help System URL.", -2147467259,
            "Unspecified error", 0,
            "Failed to request Help System URL.\r\n\r\nError=(-2147467259) Unspecified error\r\n"
            "Source=frmMain:mnuHelpContents_Click",
            64 },
        ReportCase { "frmLog:FormResize", "Critical error while attempting to update the display state.", 5, "", 1,
            "Critical error while attempting to update the display state.\r\n\r\nError=(5) "
            "\r\nSource=frmLog:FormResize",
            16 },
        ReportCase { "", "Critical error moving splitter bar.", 0, "Overflow", 2,
            "Critical error moving splitter bar.\r\n\r\nError=(0) Overflow\r\nSource=", 16 }));

} // namespace
