// Right to left (Arabic, Hebrew, or -reverse): every window shows mirrored, its places still read as
// written from the left; the splitter drags the way the pointer goes.
#include "MainWindowFixture.h"
#include "frmAbout.h"
#include "frmOptions.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

namespace {

class Mirrored : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        QApplication::setLayoutDirection(Qt::RightToLeft);
    }
    void TearDown() override
    {
        MainWindowTest::TearDown();
        QApplication::setLayoutDirection(Qt::LeftToRight);
    }
    // Opens a dialog from the main window and runs the check on it.
    template <class Dialog> void With(ui::MenuItem* item, const std::function<void(Dialog&)>& check)
    {
        bool seen = false;
        QTimer::singleShot(0, [&] {
            testing_support::RunScripted([&] {
                auto* d = dynamic_cast<Dialog*>(&rt::Forms::Item(rt::Forms::Count() - 1));
                ASSERT_NE(d, nullptr);
                seen = true;
                check(*d);
                if (d->IsLoaded())
                    d->Unload();
            });
        });
        item->Action()->trigger();
        EXPECT_TRUE(seen);
    }
    // Whether a's widget lies wholly right of b's.
    static bool RightOf(const ui::Control& a, const ui::Control& b)
    {
        return a.Widget()->geometry().left() >= b.Widget()->geometry().right();
    }
};

TEST_F(Mirrored, TheMainWindowsPanesRunFromTheRightAndFollowAResize)
{
    frmMain* f = Start();
    ASSERT_NE(f, nullptr);
    f->Move(600, 600, 9000, 6000);
    testing_support::Pump(20);
    EXPECT_TRUE(RightOf(*f->tvFontTree, *f->imgSplitter));
    EXPECT_TRUE(RightOf(*f->imgSplitter, *f->webDisplay));
    EXPECT_EQ(f->tvFontTree->Widget()->geometry().right(), f->tvFontTree->Widget()->parentWidget()->width() - 1)
        << "the tree ends at the window's right edge";
    EXPECT_EQ(f->tvFontTree->Left(), 0) << "read as written";
    EXPECT_EQ(f->imgSplitter->Left(), 2500);
    f->Move(600, 600, 12000, 6000);
    testing_support::Pump(20);
    EXPECT_EQ(f->tvFontTree->Widget()->geometry().right(), f->tvFontTree->Widget()->parentWidget()->width() - 1);
    EXPECT_EQ(f->webDisplay->Widget()->geometry().left(), 0);

    // Dragging the splitter to the left widens the tree, which is on the right.
    QWidget* grip = f->imgSplitter->Widget();
    QTest::mousePress(grip, Qt::LeftButton, {}, QPoint(1, 20));
    QTest::mouseMove(grip, QPoint(-99, 20));
    QTest::mouseRelease(grip, Qt::LeftButton, {}, QPoint(-99, 20));
    EXPECT_GT(f->tvFontTree->Width(), 2500 + 90 * 15);
    EXPECT_TRUE(RightOf(*f->tvFontTree, *f->imgSplitter));
}

TEST_F(Mirrored, TheOptionsDialogAndTheAboutBoxRunFromTheRight)
{
    frmMain* f = Start();
    ASSERT_NE(f, nullptr);
    f->Show();
    With<frmOptions>(f->mnuToolsOptions, [](frmOptions& d) {
        EXPECT_TRUE(d.Window()->isRightToLeft());
        EXPECT_TRUE(RightOf(*d.fraCustomText, *d.cmdOK)) << "the buttons are on the left";
        EXPECT_EQ(d.cmdOK->Left(), 6000) << "read as written";
    });
    With<frmAbout>(f->mnuHelpAbout, [](frmAbout& d) {
        EXPECT_TRUE(d.Window()->isRightToLeft());
        EXPECT_TRUE(RightOf(*d.pbIcon, *d.lblTitle)) << "the icon is on the right";
    });
}

} // namespace
