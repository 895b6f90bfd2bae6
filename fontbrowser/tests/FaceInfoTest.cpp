// View, Characters and View, Properties on the selected face of the tests' screen.
#include "LogWindowWatch.h"
#include "MainWindowFixture.h"
#include "frmCharacters.h"

#include <QTimer>
#include <QTreeWidget>

namespace {

// Starts the real main window on a chosen tree node and checks what the View commands enable and
// open. StartOn selects the node and draws its page; the tests then change the selection or
// trigger a menu action. The code that reads and closes the opened window is set up before the
// trigger, because the results are checked as soon as the trigger returns.
class FaceInfo : public MainWindowTest {
protected:
    // A key is the parent's key followed by the face's name, with nothing between them. The result
    // is null when the start fails, so callers check it before use.
    frmMain* StartOn(const QString& key)
    {
        frmMain* f = Start();
        if (f) {
            f->tvFontTree->SetSelectedItem(f->tvFontTree->Nodes(key));
            f->CreateDisplay(f->tvFontTree->SelectedItem().Index());
        }
        return f;
    }
};

TEST_F(FaceInfo, TheCommandsAreForAFaceAlone)
{
    frmMain* f = StartOn(QStringLiteral("Screen Fonts"));
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(f->mnuViewCharacters->Enabled());
    EXPECT_FALSE(f->mnuViewProperties->Enabled());
    // The selection changes in the Qt tree itself, so the commands have to follow the widget's own
    // change of item.
    f->tvFontTree->Tree()->setCurrentItem(f->tvFontTree->Nodes(QStringLiteral("Screen FontsGlyphary Sans")).Item());
    EXPECT_TRUE(f->mnuViewCharacters->Enabled());
    EXPECT_TRUE(f->mnuViewProperties->Enabled());
    EXPECT_EQ(f->mnuViewProperties->Action()->shortcut().toString(), QStringLiteral("Alt+Return"));
    f->tvFontTree->Tree()->setCurrentItem(f->tvFontTree->Nodes(QStringLiteral("Screen Fonts")).Item());
    EXPECT_FALSE(f->mnuViewProperties->Enabled());
}

TEST_F(FaceInfo, PropertiesShowTheFactsOfTheFacesFilesAndItsStyles)
{
    frmMain* f = StartOn(QStringLiteral("Screen FontsGlyphary Sans"));
    ASSERT_NE(f, nullptr);
    QString caption, page;
    auto watch = std::make_shared<bool>(true);
    // The texts are copied out before the press that closes the window.
    WhenLogShown(watch, [&](frmLog& log) {
        caption = log.Caption();
        page = log.webResults->Document().Body().InnerHTML();
        log.cmdOK->Press();
    });
    f->mnuViewProperties->Action()->trigger();
    *watch = false;
    EXPECT_EQ(caption, QStringLiteral("Properties - Glyphary Sans"));
    EXPECT_TRUE(page.contains(QStringLiteral("GlypharySans-Regular"))) << page.left(400).toStdString();
    EXPECT_TRUE(page.contains(QStringLiteral("Styles (4)")));
    EXPECT_TRUE(page.contains(QStringLiteral("font-weight: 700")));
}

TEST_F(FaceInfo, CharactersOpenOnTheSelectedFace)
{
    frmMain* f = StartOn(QStringLiteral("Screen FontsGlyphary Serif"));
    ASSERT_NE(f, nullptr);
    QString caption;
    qsizetype count = -1;
    bool seen = false;
    // Looks again every 10 ms until a visible characters window turns up, then reads it, unloads
    // it and stops by not setting another timer.
    std::function<void()> look = [&] {
        for (int i = rt::Forms::Count() - 1; i >= 0; --i)
            if (auto* c = dynamic_cast<frmCharacters*>(&rt::Forms::Item(i)); c && c->Window()->isVisible()) {
                seen = true;
                caption = c->Caption();
                count = c->grdCharacters->Count();
                c->Unload();
                return;
            }
        QTimer::singleShot(10, look);
    };
    QTimer::singleShot(10, look);
    f->mnuViewCharacters->Action()->trigger();
    ASSERT_TRUE(seen);
    EXPECT_EQ(caption, QStringLiteral("Characters - Glyphary Serif"));
    EXPECT_EQ(count, 63);
}

} // namespace
