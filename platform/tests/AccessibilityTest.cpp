// What screen readers are given of our windows and controls, through Qt's accessible interfaces (the
// same ones the AT-SPI bridge serves), and what their actions do.
#include "TestSupport.h"
#include "ui/CommandButton.h"
#include "ui/Form.h"
#include "ui/ImageControl.h"
#include "ui/Label.h"
#include "ui/PictureBox.h"
#include "ui/StatusBar.h"
#include "ui/Toolbar.h"
#include "ui/WebBrowser.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleValueInterface>
#include <QApplication>
#include <QPixmap>
#include <QTest>
#include <QToolBar>
#include <gtest/gtest.h>

#include <vector>

namespace {

// Qt caches the interface and owns it, so callers must not delete it.
QAccessibleInterface* Of(QWidget* widget)
{
    return QAccessible::queryAccessibleInterface(widget);
}

// The accessible children of a widget, as "role name" with Qt's role numbers written out.
QStringList Children(QWidget* widget)
{
    QStringList children;
    // The interface is used without a null check, so the widget must be one that Qt can describe.
    QAccessibleInterface* parent = Of(widget);
    for (int i = 0; i < parent->childCount(); ++i) {
        QAccessibleInterface* child = parent->child(i);
        children << QString::number(child->role()) + QLatin1Char(' ') + child->text(QAccessible::Name);
        // The two directions must agree: the index a child is fetched by is the index its parent
        // finds for it. A mismatch fails the test but the list is still built to its end.
        EXPECT_EQ(parent->indexOfChild(child), i);
    }
    return children;
}

// Builds the same text as Children does for one child, so whole lists can be compared at once:
// StaticText is 41 in Qt, so a panel named Bold becomes "41 Bold".
QString Entry(QAccessible::Role role, const char* name)
{
    return QString::number(role) + QLatin1Char(' ') + QString::fromUtf8(name);
}

// One main form holds a control of each kind, and two further forms become dialogs in different
// ways: one by its border style, the other by its modality. The roles, names and child lists are
// then read back through Qt's interfaces.
TEST(Accessibility, WindowsAreFramesOrDialogsAndHelpersAreLeftOut)
{
    ui::Form main(QStringLiteral("main"));
    main.AddMenu(QStringLiteral("mnuFile"), QStringLiteral("&File"));
    auto* helper = main.Add(std::make_unique<ui::Label>(QStringLiteral("lblTest"), main.Client()));
    helper->SetCaption(QStringLiteral("Not visible at run time"));
    helper->SetVisible(false);
    // The label is hidden as well as taken out of the accessible tree; the child list of the
    // client further down must not contain it.
    helper->HideFromAccessibility();
    auto* picture = main.Add(std::make_unique<ui::PictureBox>(QStringLiteral("pic"), main.Client()));
    QPixmap dot(8, 8);
    dot.fill(Qt::blue);
    picture->SetPicture(dot);
    picture->SetAccessibleName(QStringLiteral("Logo"));
    auto* status = main.Add(std::make_unique<ui::StatusBar>(QStringLiteral("sb"), main.Client()));
    status->SetAccessibleName(QStringLiteral("Status"));
    // Added without text and kept in a variable, because the test first expects this panel to be
    // missing and then fills it.
    ui::Panel* spring = status->AddPanel(QString(), 0, QString());
    status->AddPanel(QStringLiteral("Bold"), 500, QStringLiteral("tip"))->SetText(QStringLiteral("Bold"));
    auto* link = main.Add(std::make_unique<ui::Label>(QStringLiteral("lblURL"), main.Client()));
    link->SetCaption(QStringLiteral("http://example.invalid/"));
    link->SetLink();
    auto* web = main.Add(std::make_unique<ui::WebBrowser>(QStringLiteral("web"), main.Client()));
    web->SetAccessibleName(QStringLiteral("Preview"));
    main.Load();
    main.Show();

    ui::Form box(QStringLiteral("box"));
    box.SetCaption(QStringLiteral("Box"));
    box.SetBorderStyle(ui::vbFixedDialog);
    ui::Form modal(QStringLiteral("modal"));
    modal.Load();
    // This form keeps its default border style, so the modality alone has to give it the Dialog
    // role.
    modal.Window()->setWindowModality(Qt::ApplicationModal);

    EXPECT_EQ(Of(main.Window())->role(), QAccessible::Window);
    EXPECT_EQ(Of(box.Window())->role(), QAccessible::Dialog);
    EXPECT_EQ(Of(modal.Window())->role(), QAccessible::Dialog);
    EXPECT_EQ(Of(box.Window())->text(QAccessible::Name), QStringLiteral("Box"));
    // The menu bar that a window without menus keeps hidden is not shown to screen readers.
    EXPECT_EQ(Of(main.Window())->childCount(), 2) << "menu bar and client";
    EXPECT_EQ(Of(box.Window())->childCount(), 1) << "the client alone";

    // The children come in the order they were added. The browser's role is asked of its own
    // widget, so only its name and its place in the list are fixed here.
    EXPECT_EQ(Children(main.Client()),
        (QStringList { Entry(QAccessible::Graphic, "Logo"), Entry(QAccessible::StatusBar, "Status"),
            Entry(QAccessible::Link, "http://example.invalid/"), Entry(Of(web->Widget())->role(), "Preview") }))
        << "no hidden test label";
    EXPECT_TRUE(Children(picture->Widget()).isEmpty()) << "the box is the image";
    EXPECT_EQ(Children(status->Widget()), (QStringList { Entry(QAccessible::StaticText, "Bold") }))
        << "the empty spring panel is only space";
    // Text turns the spring panel into a child, ahead of Bold because it was added first.
    spring->SetText(QStringLiteral("Ready"));
    EXPECT_EQ(Children(status->Widget()),
        (QStringList { Entry(QAccessible::StaticText, "Ready"), Entry(QAccessible::StaticText, "Bold") }));

    // The application's windows are its widget windows, not the page renderer's offscreen scene.
    QAccessibleInterface* app = QAccessible::queryAccessibleInterface(qApp);
    // A child whose object is not a QWidget, such as a bare QWindow, makes the cast null and fails
    // with its name.
    for (int i = 0; i < app->childCount(); ++i)
        EXPECT_NE(qobject_cast<QWidget*>(app->child(i)->object()), nullptr)
            << app->child(i)->text(QAccessible::Name).toStdString();
    // indexOfChild gives -1 for an interface that is not a child, so zero or more proves that the
    // main window is listed.
    EXPECT_GE(app->indexOfChild(Of(main.Window())), 0);
    main.Unload();
    modal.Unload();
}

// Each way a user or a screen reader acts on a control, and the events it raises.
TEST(Accessibility, ScreenReaderActionsAndKeysActAsTheUser)
{
    ui::Form f(QStringLiteral("f"));
    auto* tb = f.Add(std::make_unique<ui::Toolbar>(QStringLiteral("tb"), f.Client()));
    ui::ToolbarButton* bold = tb->AddButton(QStringLiteral("Bold"), QString(), QStringLiteral("tip"), ui::tbrCheck);
    std::vector<std::int32_t> clicks;
    // Records the value as the handler sees it, which shows whether the button had already flipped
    // when the click was raised.
    tb->ButtonClick = [&](ui::ToolbarButton& b) { clicks.push_back(b.Value()); };
    auto* link = f.Add(std::make_unique<ui::Label>(QStringLiteral("lblURL"), f.Client()));
    link->SetCaption(QStringLiteral("http://example.invalid/"));
    link->SetLink();
    int linkClicks = 0;
    link->Click = [&] { ++linkClicks; };
    f.Load();
    f.Show();
    // The tool bar makes the button widget for the action itself, and that widget is what takes
    // the focus and the keys.
    QWidget* button = static_cast<QToolBar*>(tb->Widget())->widgetForAction(bold->Action());
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->focusPolicy() & Qt::TabFocus) << "Tab reaches the toolbar's buttons";
    EXPECT_TRUE(link->Widget()->focusPolicy() & Qt::TabFocus) << "Tab reaches the link";

    // Starting unchecked, the two toggle actions give 1 and 0, and the space key then gives 1
    // again.
    Of(button)->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    Of(button)->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    QTest::keyClick(button, Qt::Key_Space);
    EXPECT_EQ(clicks, (std::vector<std::int32_t> { 1, 0, 1 })) << "each flip is one click, after the flip";
    // The button stands at 1 here, so this is a real change of value and still must not add a
    // fourth click.
    bold->SetValue(0);
    EXPECT_EQ(clicks.size(), 3u) << "setting the value from code is no click";

    struct Way {
        const char* what;
        std::function<void()> act;
        int clicks;
    };
    // Each row is run alone and names the clicks it must cause; the letter is the counterexample
    // with none.
    const Way ways[] = {
        { "Enter", [&] { QTest::keyClick(link->Widget(), Qt::Key_Return); }, 1 },
        { "keypad Enter", [&] { QTest::keyClick(link->Widget(), Qt::Key_Enter, Qt::KeypadModifier); }, 1 },
        { "Space", [&] { QTest::keyClick(link->Widget(), Qt::Key_Space); }, 1 },
        { "the Press action",
            [&] {
                QAccessibleActionInterface* actions = Of(link->Widget())->actionInterface();
                // A failed assertion leaves only this lambda; the loop goes on and reports the
                // missing click under the row's name.
                ASSERT_NE(actions, nullptr);
                EXPECT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
                actions->doAction(QAccessibleActionInterface::pressAction());
                // The click may come after doAction has returned, so it is waited for before the
                // loop compares the count.
                testing_support::WaitFor([&] { return linkClicks > 0; }, 2000);
            },
            1 },
        { "a letter", [&] { QTest::keyClick(link->Widget(), Qt::Key_A); }, 0 },
    };
    for (const Way& way : ways) {
        linkClicks = 0;
        way.act();
        EXPECT_EQ(linkClicks, way.clicks) << way.what;
    }
    f.Unload();
}

TEST(Accessibility, ATabStopImageControlReportsTheNavigationKeysAndItsRange)
{
    ui::Form f(QStringLiteral("f"));
    auto* image = f.Add(std::make_unique<ui::ImageControl>(QStringLiteral("img"), f.Client()));
    EXPECT_FALSE(image->TabStop());
    image->SetTabStop(true);
    image->SetAccessibleRole(QAccessible::Splitter);
    std::vector<std::pair<int, int>> keys;
    image->KeyDown = [&](int code, int shift) { keys.emplace_back(code, shift); };
    double place = 2500;
    // The four functions are the current value, the minimum, the maximum and the setter. Reads and
    // writes both go to the local variable, so the test can see what a screen reader's change
    // does.
    image->SetAccessibleRange(
        { [&] { return place; }, [] { return 1500.0; }, [] { return 6000.0; }, [&](double v) { place = v; } });
    f.Load();
    f.Show();

    // Pairs each Qt key with the code KeyDown must report; 0 marks a key that must not raise the
    // event at all.
    const std::pair<Qt::Key, int> table[]
        = { { Qt::Key_Left, ui::vbKeyLeft }, { Qt::Key_Right, ui::vbKeyRight }, { Qt::Key_Up, ui::vbKeyUp },
              { Qt::Key_Down, ui::vbKeyDown }, { Qt::Key_Home, ui::vbKeyHome }, { Qt::Key_End, ui::vbKeyEnd },
              { Qt::Key_PageUp, ui::vbKeyPageUp }, { Qt::Key_PageDown, ui::vbKeyPageDown }, { Qt::Key_A, 0 } };
    using Keys = std::vector<std::pair<int, int>>;
    for (const auto& [key, code] : table) {
        keys.clear();
        // Shift is held so that the second argument is tested too: Shift+Left must give exactly
        // one pair, vbKeyLeft with vbShiftMask.
        QTest::keyClick(image->Widget(), key, Qt::ShiftModifier);
        const Keys expected = code ? Keys { { code, ui::vbShiftMask } } : Keys {};
        EXPECT_EQ(keys, expected) << key;
    }

    QAccessibleInterface* iface = Of(image->Widget());
    EXPECT_EQ(iface->role(), QAccessible::Splitter);
    EXPECT_TRUE(iface->state().focusable);
    QAccessibleValueInterface* value = iface->valueInterface();
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->currentValue().toDouble(), 2500.0);
    EXPECT_EQ(value->minimumValue().toDouble(), 1500.0);
    EXPECT_EQ(value->maximumValue().toDouble(), 6000.0);
    value->setCurrentValue(3000.0);
    EXPECT_EQ(place, 3000.0);
    // QVariant turns such text into 0 when asked for a double, so an unchecked conversion would
    // move the value from 3000 to 0, below the minimum of 1500.
    value->setCurrentValue(QStringLiteral("not a number"));
    EXPECT_EQ(place, 3000.0);
    f.Unload();
}

} // namespace
