// The characters window on the tests' own faces: the grid, the search, the details, the keys.
#include "frmCharacters.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Each test gets its own window, loaded and shown before the body runs, so neither search text nor
// the current cell carries over. The tests drive the real widgets and read the results back
// through Status and Shown.
class Characters : public ::testing::Test {
protected:
    void SetUp() override
    {
        form = std::make_unique<frmCharacters>();
        form->Load();
        form->Show();
        // Focus and key events need a window that is really on screen. A failure here is fatal, so
        // the test body is then skipped.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form->Window()));
    }
    void TearDown() override
    {
        // The Escape test closes the window itself, so it is unloaded here only while it is still
        // loaded.
        if (form->IsLoaded())
            form->Unload();
    }
    QString Status() const { return form->sbStatus->Panels(1).Text(); }
    // Reads the grid back in cell order as one string. Each cell is a whole code point, so a
    // character above U+FFFF would add two UTF-16 units to the text.
    QString Shown() const
    {
        QString text;
        for (qsizetype i = 0; i < form->grdCharacters->Count(); ++i) {
            const char32_t c = form->grdCharacters->CharacterAt(i);
            text += QString::fromUcs4(&c, 1);
        }
        return text;
    }
    std::unique_ptr<frmCharacters> form;
};

TEST_F(Characters, EveryCharacterOfTheFaceIsShownInItAndTheFirstIsCurrent)
{
    ASSERT_TRUE(form->ShowFace(QStringLiteral("Glyphary Sans")));
    // One space, 10 digits and two alphabets of 26 letters make the 63 that the status reports.
    EXPECT_EQ(Shown(), QStringLiteral(" 0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    EXPECT_EQ(Status(), QStringLiteral("63 characters"));
    EXPECT_EQ(form->Caption(), QStringLiteral("Characters - Glyphary Sans"));
    EXPECT_EQ(form->grdCharacters->Current(), 0);
    EXPECT_TRUE(
        qobject_cast<QLabel*>(form->lblDetails->Widget())->text().startsWith(QStringLiteral("U+0020\nSPACE\n")));
    EXPECT_GT(form->grdCharacters->Columns(), 1) << "as many across as the width holds";

    // A cell reads as its code point and name.
    QTableView* view = form->grdCharacters->View();
    // Row 0, column 1 is the second character, the zero after the space. It is in the first row
    // only because the grid has more than one column.
    const QModelIndex euroless = view->model()->index(0, 1);
    EXPECT_EQ(view->model()->data(euroless, Qt::AccessibleTextRole).toString(), QStringLiteral("U+0030 DIGIT ZERO"));
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(view);
    ASSERT_NE(table, nullptr);
    ASSERT_NE(table->tableInterface(), nullptr);
    QAccessibleInterface* cell = table->tableInterface()->cellAt(0, 1);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->text(QAccessible::Name), QStringLiteral("U+0030 DIGIT ZERO"));
}

TEST_F(Characters, TheFieldFindsByNameCodePointOrCharacterAndTheKeysMoveAndCopy)
{
    ASSERT_TRUE(form->ShowFace(QStringLiteral("Glyphary Sans")));
    QLineEdit* find = form->txtFind->Edit();
    const struct {
        QString query, shown, status;
    } cases[] = {
        { QStringLiteral("latin capital letter b"), QStringLiteral("B"), QStringLiteral("1 of 63 characters") },
        { QStringLiteral("U+0061"), QStringLiteral("a"), QStringLiteral("1 of 63 characters") },
        { QStringLiteral("7a"), QStringLiteral("z"), QStringLiteral("1 of 63 characters") },
        { QStringLiteral("digit"), QStringLiteral("0123456789"), QStringLiteral("10 of 63 characters") },
        { QStringLiteral("Q"), QStringLiteral("Qq"), QStringLiteral("2 of 63 characters") },
        { QStringLiteral("euro"), QString(), QStringLiteral("0 of 63 characters") },
    };
    // Each query replaces the one before and is matched against the whole face again. "7a" is read
    // as hexadecimal 0x7A, which is z, while "Q" finds both cases.
    for (const auto& c : cases) {
        find->setText(c.query);
        EXPECT_EQ(Shown(), c.shown) << c.query.toStdString();
        EXPECT_EQ(Status(), c.status) << c.query.toStdString();
    }

    find->setFocus();
    find->setText(QStringLiteral("digit"));
    // Return leaves the first match current, so one step right from 0 lands on index 1, the digit
    // one.
    QTest::keyClick(find, Qt::Key_Return);
    QTableView* view = form->grdCharacters->View();
    EXPECT_TRUE(view->hasFocus()) << "Enter moves into what was found";
    QTest::keyClick(view, Qt::Key_Right);
    EXPECT_EQ(form->grdCharacters->Current(), 1);
    EXPECT_TRUE(
        qobject_cast<QLabel*>(form->lblDetails->Widget())->text().startsWith(QStringLiteral("U+0031\nDIGIT ONE\n")));
    // Emptied first, so that the text read below can only come from this Ctrl+C.
    QApplication::clipboard()->clear();
    QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("1"));

    find->setFocus();
    QTest::keyClick(find, Qt::Key_Escape);
    EXPECT_EQ(find->text(), QString()) << "Escape clears the field first";
    EXPECT_EQ(Status(), QStringLiteral("63 characters"));
    EXPECT_TRUE(form->IsLoaded());
    QTest::keyClick(find, Qt::Key_Escape);
    EXPECT_FALSE(form->IsLoaded()) << "and then closes the window";
}

TEST_F(Characters, AFaceWhoseFileCannotBeReadSaysSo)
{
    EXPECT_FALSE(form->ShowFace(QStringLiteral("No Such Face")));
    EXPECT_EQ(form->grdCharacters->Count(), 0);
    EXPECT_EQ(Status(), QStringLiteral("This face has no characters that can be read."));
    // A search typed while no face is loaded must leave the grid empty.
    form->txtFind->Edit()->setText(QStringLiteral("a"));
    EXPECT_EQ(form->grdCharacters->Count(), 0);
}

TEST(CharacterDetails, EachEncodingOfACharacterIsGiven)
{
    EXPECT_EQ(frmCharacters::DetailsOf(0x20AC),
        QStringLiteral("U+20AC\nEURO SIGN\nUTF-8: E2 82 AC\nUTF-16: 20AC\nHTML: &#8364;"));
    // A character above U+FFFF takes two UTF-16 units: 0x1F600 less 0x10000 is 0xF600, whose upper
    // ten bits give D83D and lower ten DE00. HTML takes the code point in decimal, 128512.
    EXPECT_EQ(frmCharacters::DetailsOf(0x1F600),
        QStringLiteral("U+1F600\nGRINNING FACE\nUTF-8: F0 9F 98 80\nUTF-16: D83D DE00\nHTML: &#128512;"));
}

} // namespace
