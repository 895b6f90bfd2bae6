/*
 * Tests dialogs and an image control with key and mouse events sent through QTest: default and
 * cancel buttons, tab order, a fixed modal window, the text limit and mouse reports. The Dialog
 * fixture builds a fresh form for each of its tests but does not load it, so a test can still
 * change settings before Load and Show. Button clicks are recorded in pressed, in the order they
 * come.
 */
#include "TestSupport.h"
#include "ui/CommandButton.h"
#include "ui/Form.h"
#include "ui/Frame.h"
#include "ui/ImageControl.h"
#include "ui/TextBox.h"

#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// The form takes each control's unique_ptr and the raw pointers here only borrow them, so they are
// good while the form keeps its controls.
class Dialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        form.SetBorderStyle(ui::vbFixedDialog);
        form.SetStartUpPosition(ui::vbStartUpOwner);
        // Both are whole pixel counts at 15 twips each, 473 by 96, so the size can read back
        // exactly.
        form.SetClientSize(7095, 1440);
        frame = form.Add(std::make_unique<ui::Frame>(QStringLiteral("fra"), form.Client()));
        frame->Move(120, 120, 5535, 1215);
        frame->SetTabIndex(0);
        // Made inside the frame, so its position counts from the frame and not from the form.
        text = form.Add(std::make_unique<ui::TextBox>(QStringLiteral("txt"), frame->Inside()));
        text->Move(120, 240, 5295, 855);
        text->SetTabIndex(1);
        ok = form.Add(std::make_unique<ui::CommandButton>(QStringLiteral("ok"), form.Client()));
        ok->SetDefault(true);
        ok->SetTabIndex(2);
        ok->Click = [this] { pressed.push_back("ok"); };
        cancel = form.Add(std::make_unique<ui::CommandButton>(QStringLiteral("cancel"), form.Client()));
        cancel->SetCancel(true);
        cancel->SetTabIndex(3);
        cancel->Click = [this] { pressed.push_back("cancel"); };
    }
    ui::Form form { QStringLiteral("dlg") };
    ui::Frame* frame = nullptr;
    ui::TextBox* text = nullptr;
    ui::CommandButton *ok = nullptr, *cancel = nullptr;
    std::vector<std::string> pressed;
};

// Return and the keypad's Enter are separate keys in Qt, and both must press ok while the text box
// has the focus. The window is made active first, since hasFocus() is false in an inactive one.
TEST_F(Dialog, EnterPressesTheDefaultButtonAndEscTheCancelButton)
{
    form.Load();
    form.Show();
    QApplication::setActiveWindow(form.Window());
    EXPECT_TRUE(text->Edit()->hasFocus()) << "focus starts in the first control in tab order that takes it";
    QTest::keyClick(text->Edit(), Qt::Key_Return);
    QTest::keyClick(text->Edit(), Qt::Key_Enter);
    QTest::keyClick(text->Edit(), Qt::Key_Escape);
    EXPECT_EQ(pressed, (std::vector<std::string> { "ok", "ok", "cancel" }));
    QTest::keyClick(text->Edit(), Qt::Key_Tab);
    EXPECT_TRUE(ok->Widget()->hasFocus());
    QTest::keyClick(ok->Widget(), Qt::Key_Tab);
    EXPECT_TRUE(cancel->Widget()->hasFocus());
    form.Unload();
}

TEST_F(Dialog, AFixedDialogHasItsClientSizeNoMinMaxAndStandsCentredOnItsOwner)
{
    ui::Form owner(QStringLiteral("owner"));
    owner.Move(1500, 1500, 9000, 7500);
    owner.Load();
    owner.Show();
    // The modal Show below holds this function until the dialog closes, so the checks are queued
    // beforehand and run inside it; unloading the form there lets Show return.
    QTimer::singleShot(50, [&] {
        testing_support::RunScripted([&] {
            EXPECT_EQ(form.ScaleWidth(), 7095);
            EXPECT_EQ(form.ScaleHeight(), 1440);
            const Qt::WindowFlags flags = form.Window()->windowFlags();
            EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
            EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
            EXPECT_EQ(form.Window()->minimumSize(), form.Window()->maximumSize()) << "cannot be resized";
            // Centres are whole pixels, so each direction may be off by one, 2 in all.
            EXPECT_LE(
                (form.Window()->frameGeometry().center() - owner.Window()->frameGeometry().center()).manhattanLength(),
                2)
                << "centred, to the pixel";
        });
        form.Unload();
    });
    form.Show(ui::vbModal, &owner);
    owner.Unload();
}

TEST_F(Dialog, ATextBoxTakesAtMostItsMaximumLength)
{
    text->SetMaxLength(255);
    form.Load();
    form.Show();
    QTest::keyClicks(text->Edit(), QString(300, QLatin1Char('x')));
    EXPECT_EQ(text->Text().size(), 255);
    EXPECT_EQ(text->MaxLength(), 255);
    frame->SetCaption(QStringLiteral(" Caption "));
    EXPECT_EQ(frame->Caption(), QStringLiteral(" Caption "));
    EXPECT_EQ(text->Widget()->parentWidget(), frame->Widget()) << "inside its frame";
    form.Unload();
}

// The press at pixel (1, 10) becomes 15 and 150 twips. The control is 3 pixels wide, so the move
// to -20 lies outside it and must read -300, still measured from its left edge.
TEST(ImageControl, ReportsButtonShiftAndTheMouseInTwipsRelativeToItself)
{
    ui::Form form(QStringLiteral("f"));
    auto* image = form.Add(std::make_unique<ui::ImageControl>(QStringLiteral("img"), form.Client()));
    image->Move(1500, 300, 45, 3000);
    struct Seen {
        char what;
        int button, shift;
        float x, y;
    };
    std::vector<Seen> seen;
    image->MouseDown = [&](int b, int s, float x, float y) { seen.push_back({ 'd', b, s, x, y }); };
    image->MouseMove = [&](int b, int s, float x, float y) { seen.push_back({ 'm', b, s, x, y }); };
    image->MouseUp = [&](int b, int s, float x, float y) { seen.push_back({ 'u', b, s, x, y }); };
    form.Move(0, 0, 6000, 5000);
    form.Load();
    form.Show();
    QTest::mousePress(image->Widget(), Qt::LeftButton, Qt::ShiftModifier, QPoint(1, 10));
    QTest::mouseMove(image->Widget(), QPoint(-20, 10));
    QTest::mouseRelease(image->Widget(), Qt::LeftButton, Qt::NoModifier, QPoint(-20, 10));
    // More than one move may be reported, so the first, second and last entries are tested and not
    // the exact count.
    ASSERT_GE(seen.size(), 3u);
    EXPECT_EQ(seen.front().what, 'd');
    EXPECT_EQ(seen.front().button, ui::vbLeftButton);
    EXPECT_EQ(seen.front().shift, ui::vbShiftMask);
    EXPECT_FLOAT_EQ(seen.front().x, 15);
    EXPECT_FLOAT_EQ(seen.front().y, 150);
    EXPECT_EQ(seen[1].what, 'm');
    EXPECT_FLOAT_EQ(seen[1].x, -300) << "a move left of the control is negative";
    EXPECT_EQ(seen.back().what, 'u');
    EXPECT_EQ(seen.back().button, ui::vbLeftButton);
    form.Unload();
}

} // namespace
