// The menu commands' keys, pressed as a user does with the focus in the tree or in the preview.
#include "MainWindowFixture.h"
#include "TestSupport.h"
#include "frmAbout.h"
#include "ui/CommonDialog.h"
#include "ui/PrintDialog.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTest>
#include <QTimer>
#include <QWebEngineView>

namespace {

// Stands in for the Open dialog while it is in scope and answers like a user who cancels. The
// counter is declared before m_install, so it is set up before the presenter is installed and
// outlives it.
class CancelledFileDialog final : public ui::FileDialogPresenter {
public:
    std::optional<QString> ShowOpen(const ui::CommonDialog&) override
    {
        ++shown;
        return std::nullopt;
    }
    int shown = 0;

private:
    ui::ScopedFileDialogPresenter m_install { this };
};

// The printer counterpart of CancelledFileDialog: false stands for Cancel, and the QPrinter is
// left untouched.
class CancelledPrintDialog final : public ui::PrintDialogPresenter {
public:
    bool Choose(QPrinter&) override
    {
        ++shown;
        return false;
    }
    int shown = 0;

private:
    ui::ScopedPrintDialogPresenter m_install { this };
};

enum class Focus { Tree, Preview };

class Shortcuts : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // The default-program opener, as a user's desktop has it, records the address it was given.
        oldPath = qgetenv("PATH");
        // The number grows with each test in this process, so a test does not find the address an
        // earlier one recorded.
        bin = testing_support::TestRoot() + QStringLiteral("/keys-opener-%1").arg(++n);
        QDir().mkpath(bin);
        opened = bin + QStringLiteral("/opened");
        QFile script(bin + QStringLiteral("/xdg-open"));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        // The script writes to a .part file and then renames it. Opened waits only for the file to
        // exist, so without the rename it could read the address before it was written.
        script.write("#!/bin/sh\necho \"$1\" > \"" + opened.toUtf8() + ".part\"; mv \"" + opened.toUtf8() + ".part\" \""
            + opened.toUtf8() + "\"\n");
        script.close();
        script.setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::WriteOwner);
        // The folder goes first in PATH, so its xdg-open is found before the desktop's own.
        qputenv("PATH", bin.toUtf8() + ':' + oldPath);

        f = Start();
        ASSERT_NE(f, nullptr);
        f->Show();
        f->Window()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(f->Window()));
    }
    void TearDown() override
    {
        qputenv("PATH", oldPath);
        MainWindowTest::TearDown();
    }

    // Puts the keyboard focus where the user clicked last, and gives the widget that has it.
    QWidget* FocusOn(Focus where)
    {
        QWidget* w = f->tvFontTree->Widget();
        if (where == Focus::Preview) {
            auto* view = static_cast<QWebEngineView*>(f->webDisplay->Widget());
            // The web view hands the keyboard focus to its focus proxy when it has one, so the
            // keys must be sent there.
            w = view->focusProxy() ? view->focusProxy() : view;
        }
        w->setFocus(Qt::MouseFocusReason);
        testing_support::WaitFor([&] { return QApplication::focusWidget() == w; }, 2000);
        // Gives the widget that really has the focus, even when it is not the one asked for.
        return QApplication::focusWidget();
    }
    static void Press(QWidget* w, const QString& keys)
    {
        // Portable text reads "Ctrl+B" the same in any locale, and [0] takes the first chord of
        // the sequence.
        const QKeyCombination k = QKeySequence(keys, QKeySequence::PortableText)[0];
        QTest::keyClick(w, k.key(), k.keyboardModifiers());
    }
    QString Opened()
    {
        // The opener is a separate process, so its file can appear some time after the key press.
        // If none comes, the result is an empty text and the comparison fails.
        testing_support::WaitFor([&] { return QFile::exists(opened); }, 5000);
        QFile file(opened);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).trimmed() : QString();
    }

    QByteArray oldPath;
    QString bin, opened;
    frmMain* f = nullptr;
    static inline int n = 0;
};

TEST_F(Shortcuts, AStyleKeyTogglesTheStyleAsItsMenuItemDoesFromTreeAndPreview)
{
    const struct {
        const char* keys;
        ui::MenuItem* frmMain::*item;
        const char* word;
    } cases[] = {
        { "Ctrl+B", &frmMain::mnuViewBold, "Bold" },
        { "Ctrl+I", &frmMain::mnuViewItalic, "Italic" },
        { "Ctrl+U", &frmMain::mnuViewUnderline, "Underline" },
    };
    for (Focus where : { Focus::Tree, Focus::Preview })
        for (const auto& c : cases) {
            const QString word = QString::fromLatin1(c.word);
            SCOPED_TRACE(std::string(c.keys) + (where == Focus::Tree ? " in the tree" : " in the preview"));
            ui::MenuItem* item = f->*c.item;
            // On, then off: each case starts with the style off and leaves it off for the next
            // case and for the second focus.
            for (bool on : { true, false }) {
                MarkPage(*f);
                Press(FocusOn(where), QString::fromLatin1(c.keys));
                EXPECT_EQ(item->Checked(), on);
                EXPECT_EQ(f->tbTools->Button(word).Value(), on ? 1 : 0);
                EXPECT_EQ(f->sbStatus->Panels(word).Text(), on ? word : QString());
                EXPECT_TRUE(RenderedSinceMark(*f));
            }
        }
    EXPECT_TRUE(boxes->shown.empty());
}

TEST_F(Shortcuts, CommandKeysRunTheirCommandsFromTreeAndPreview)
{
    for (Focus where : { Focus::Tree, Focus::Preview }) {
        SCOPED_TRACE(where == Focus::Tree ? "in the tree" : "in the preview");
        {
            CancelledFileDialog dialog;
            Press(FocusOn(where), QStringLiteral("Ctrl+O"));
            EXPECT_EQ(dialog.shown, 1) << "Test Font asks for a file";
        }
        {
            CancelledPrintDialog dialog;
            Press(FocusOn(where), QStringLiteral("Ctrl+P"));
            EXPECT_EQ(dialog.shown, 1) << "Print asks for a printer";
        }
        Press(FocusOn(where), QStringLiteral("F1"));
        EXPECT_EQ(Opened(), QStringLiteral("http://orvane.example/glyphary/help"));
        // Without this the preview round would find the tree round's file and pass without its own
        // key press.
        QFile::remove(opened);
    }
    EXPECT_TRUE(boxes->shown.empty());

    // Quitting comes last, because it unloads the window the other keys are pressed in.
    Press(FocusOn(Focus::Preview), QStringLiteral("Ctrl+Q"));
    EXPECT_FALSE(f->IsLoaded());
}

TEST_F(Shortcuts, NoKeyReachesTheMainWindowWhileAModalWindowIsOpen)
{
    // Queued before the trigger below, which does not return until the modal window closes; the
    // timer fires inside that window's event loop.
    QTimer::singleShot(0, [&] {
        testing_support::RunScripted([&] {
            auto* about = dynamic_cast<frmAbout*>(&rt::Forms::Item(rt::Forms::Count() - 1));
            ASSERT_NE(about, nullptr);
            ASSERT_TRUE(QTest::qWaitForWindowActive(about->Window()));
            QWidget* w = QApplication::focusWidget() ? QApplication::focusWidget() : about->Window();
            for (const char* keys : { "Ctrl+B", "Ctrl+O", "Ctrl+Q" })
                Press(w, QString::fromLatin1(keys));
            // Closing the About window lets the trigger return to the test.
            about->Unload();
        });
    });
    // Installed before the window opens, so a Ctrl+O that got through would be counted here.
    CancelledFileDialog dialog;
    f->mnuHelpAbout->Action()->trigger();
    EXPECT_TRUE(f->IsLoaded());
    EXPECT_FALSE(f->mnuViewBold->Checked());
    EXPECT_EQ(dialog.shown, 0);

    // The main window takes its keys again once the modal window has gone.
    f->Window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f->Window()));
    Press(FocusOn(Focus::Tree), QStringLiteral("Ctrl+B"));
    EXPECT_TRUE(f->mnuViewBold->Checked());
}

} // namespace
