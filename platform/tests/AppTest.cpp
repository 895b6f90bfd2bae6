/*
 * Checks the program's version and folder, the screen's scale and the message box of the runtime
 * layer. The first two tests compare plain return values. The box test drives a modal dialog: the
 * call blocks until the box closes, so a timer set beforehand reads the box and presses OK from
 * inside that wait.
 */
#include "runtime/App.h"
#include "TestSupport.h"
#include "runtime/MsgBox.h"
#include "runtime/Screen.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

TEST(App, VersionIsTheBuildsAndPathIsTheProgramsFolder)
{
    EXPECT_EQ(rt::App::Major(), 1);
    EXPECT_EQ(rt::App::Minor(), 0);
    EXPECT_EQ(rt::App::Revision(), 2);
    EXPECT_EQ(rt::App::Path(), QCoreApplication::applicationDirPath());
    EXPECT_FALSE(rt::App::Path().endsWith(QLatin1Char('/')));
    EXPECT_TRUE(rt::App::OwnsFolder()) << "a test program in the build folder, its libraries beside it";
}

TEST(Screen, FifteenTwipsToThePixelAtNinetySixDots)
{
    EXPECT_DOUBLE_EQ(rt::Screen::TwipsPerPixelX(), 15.0);
    EXPECT_DOUBLE_EQ(rt::Screen::TwipsPerPixelY(), 15.0);
}

struct SeenBox {
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
};

// The real box: modal, with the title, the icon of the style, one OK button, and the text
// with its line breaks as the user sees them.
TEST(MsgBox, TheRealBoxShowsTitleIconOkAndText)
{
    const rt::ScopedMsgBoxPresenter realBox(nullptr);
    const std::pair<std::int32_t, QMessageBox::Icon> styles[]
        = { { rt::vbCritical, QMessageBox::Critical }, { rt::vbInformation, QMessageBox::Information } };
    for (const auto& [style, icon] : styles) {
        SeenBox seen;
        // Must be set before the MsgBox call, which returns only when the box has closed. The
        // timer fires in the box's own event loop.
        QTimer::singleShot(100, [&] {
            testing_support::RunScripted([&] {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                ASSERT_NE(box, nullptr);
                // Everything is copied out before the click, since the click ends the box and the
                // expectations run after MsgBox has returned.
                seen = { box->windowTitle(), box->text(), box->icon(), box->standardButtons() };
                box->button(QMessageBox::Ok)->click();
            });
        });
        EXPECT_EQ(
            rt::MsgBox(QStringLiteral("first\r\n\r\nsecond"), style, QStringLiteral("Orvane Glyphary")), rt::vbOK);
        EXPECT_EQ(seen.title, QStringLiteral("Orvane Glyphary"));
        EXPECT_EQ(seen.text, QStringLiteral("first\n\nsecond"));
        EXPECT_EQ(seen.icon, icon);
        EXPECT_EQ(seen.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    }
}

} // namespace
