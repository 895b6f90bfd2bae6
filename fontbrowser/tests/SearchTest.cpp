// Finding faces by name in the main window, typed into the real search box over thousands of
// generated families (GLYPHARY_SCALE_FAMILIES of them, named "Amber Basalt 00010" and so on, beside
// the five fixture families): the tree, the count, the page, the selection and the keys.
#include "MainWindowFixture.h"
#include "NamedFonts.h"
#include "TestSupport.h"
#include "gdi/Gdi.h"
#include "runtime/Conversions.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <QWebEngineView>

namespace {

const QString ScreenKey = QStringLiteral("Screen Fonts");
const QString NoMatches = QStringLiteral("No matching faces");
const QString NoMatchPage = QStringLiteral("No face of this device matches the search.");

class Search : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        families = qEnvironmentVariableIntValue("GLYPHARY_SCALE_FAMILIES");
        ASSERT_GT(families, 0) << "GLYPHARY_SCALE_FAMILIES is not set";
        ASSERT_NO_FATAL_FAILURE(BeforeStart());
        f = Start();
        ASSERT_NE(f, nullptr);
        f->Show();
        f->Window()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(f->Window()));
        screen = &f->tvFontTree->Nodes(ScreenKey);
        ASSERT_EQ(screen->Children(), families + 5 + extraFaces) << "the generated and fixture families";
    }
    virtual void BeforeStart() { }

    QWidget* Box() const { return f->txtSearch->Widget(); }
    QWidget* Tree() const { return f->tvFontTree->Widget(); }
    static QWidget* Focused() { return QApplication::focusWidget(); }
    // Typed key by key into the box, as a user types; what a keyboard has no key for comes as the
    // input method gives it, as the key's text.
    void Type(const QString& text)
    {
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text[i];
            if (c.unicode() >= 0x20 && c.unicode() < 0x7F) {
                QTest::keyClick(Box(), c.toLatin1());
                continue;
            }
            const qsizetype n = c.isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text.mid(i, n));
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, text.mid(i, n));
            QApplication::sendEvent(Box(), &press);
            QApplication::sendEvent(Box(), &release);
            i += n - 1;
        }
    }
    static void Press(QWidget* w, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(w, key, modifiers);
    }
    QString Status() const { return f->sbStatus->Panels(1).Text(); }
    // "12 of 1,505 faces", with the total as the test's families make it.
    QString CountText(int matches) const
    {
        const auto grouped = [](int n) {
            QString text = QString::number(n);
            for (qsizetype at = text.size() - 3; at > 0; at -= 3)
                text.insert(at, QLatin1Char(','));
            return text;
        };
        return QStringLiteral("%1 of %2 faces").arg(grouped(matches), grouped(families + 5 + extraFaces));
    }
    // The rows the tree shows under a branch, as the user sees them.
    static QStringList Rows(ui::Node& branch)
    {
        QStringList rows;
        QTreeWidgetItem* item = branch.Item();
        for (int i = 0; i < item->childCount(); ++i)
            if (!item->child(i)->isHidden())
                rows << item->child(i)->text(0);
        return rows;
    }
    QString Selected() const { return f->tvFontTree->SelectedItem().Text(); }
    // The page, rebuilt once typing has paused.
    bool PageRebuilt()
    {
        return testing_support::WaitFor([&] { return RenderedSinceMark(*f); }, 20000);
    }
    void Select(const QString& face)
    {
        ui::Node& node = f->tvFontTree->Nodes(ScreenKey + face);
        f->tvFontTree->SetSelectedItem(node);
        f->CreateDisplay(node.Index());
    }

    frmMain* f = nullptr;
    ui::Node* screen = nullptr;
    int families = 0;
    int extraFaces = 0;
};

// Of each hundred generated families one is "Amber Basalt ...", one "Basalt Amber ..." and one
// "Cedar Basalt ...".
struct TypedCase {
    const char* query;
    int perHundred; // matches for each hundred families, or
    int exactly; // when perHundred is 0
    QStringList inEveryRow;
};

TEST_F(Search, TypingFiltersTheBranchAndCountsTheMatches)
{
    const TypedCase cases[] = {
        { "amber basalt", 2, 0, { "Amber ", "Basalt " } },
        { "BASALT  amber", 2, 0, { "Amber ", "Basalt " } },
        { "cedarbasalt", 1, 0, { "Cedar Basalt " } },
        { "harbor amber 00007", 0, 1, { "Harbor Amber 00007" } },
        { "Glyphary sans", 0, 2, { "Glyphary Sans" } },
        { "zzz", 0, 0, { "No matching faces" } },
    };
    for (const TypedCase& c : cases) {
        SCOPED_TRACE(c.query);
        f->txtSearch->SetText(QString());
        Type(QString::fromUtf8(c.query));
        const int matches = c.perHundred ? families / 100 * c.perHundred : c.exactly;
        EXPECT_EQ(Status().toStdString(), CountText(matches).toStdString());
        EXPECT_TRUE(screen->Expanded());
        const QStringList rows = Rows(*screen);
        EXPECT_EQ(rows.size(), matches ? matches : 1);
        for (const QString& row : rows)
            for (const QString& part : c.inEveryRow)
                EXPECT_TRUE(row.contains(part)) << row.toStdString();
        // The faces stay nodes: the branch still holds every one.
        EXPECT_EQ(screen->Children(), families + 5);
    }
    // A branch with no match says so in a row of its own that cannot be chosen.
    QTreeWidgetItem* note = screen->Item()->child(screen->Item()->childCount() - 1);
    EXPECT_EQ(note->text(0), NoMatches);
    EXPECT_FALSE(note->flags() & (Qt::ItemIsEnabled | Qt::ItemIsSelectable));
    EXPECT_EQ(f->tvFontTree->NodeOf(note), nullptr);
}

TEST_F(Search, TheDevicePageShowsOnlyTheMatchesOnceTypingPauses)
{
    ASSERT_EQ(Selected(), ScreenKey);
    MarkPage(*f);
    Type(QStringLiteral("amber basalt"));
    EXPECT_FALSE(RenderedSinceMark(*f)) << "the page was rebuilt before typing paused";
    ASSERT_TRUE(PageRebuilt());
    const QString page = PageOf(*f);
    EXPECT_EQ(page.count(QStringLiteral(" - Point Size = 12")), families / 100 * 2);
    EXPECT_TRUE(page.contains(QStringLiteral("Amber Basalt 00010 - Point Size = 12")));
    EXPECT_FALSE(page.contains(QStringLiteral("Amber Cedar")));

    MarkPage(*f);
    Type(QStringLiteral("zzz"));
    ASSERT_TRUE(PageRebuilt());
    EXPECT_TRUE(PageOf(*f).contains(NoMatchPage)) << PageOf(*f).left(300).toStdString();
}

TEST_F(Search, EscClearsItAllBackToAsItWasAndReturnsToTheTree)
{
    const QString before = PageOf(*f);
    ASSERT_FALSE(screen->Expanded());
    Tree()->setFocus(Qt::MouseFocusReason);
    Press(Tree(), Qt::Key_F, Qt::ControlModifier);
    ASSERT_EQ(Focused(), Box()) << "Ctrl+F does not reach the box";
    Type(QStringLiteral("amber"));
    MarkPage(*f);
    ASSERT_TRUE(PageRebuilt());
    ASSERT_NE(PageOf(*f), before);

    MarkPage(*f);
    Press(Box(), Qt::Key_Escape);
    EXPECT_EQ(f->txtSearch->Text(), QString());
    EXPECT_EQ(Focused(), Tree());
    EXPECT_EQ(Status(), QString());
    EXPECT_FALSE(screen->Expanded()) << "the branch opened for the search stays open";
    EXPECT_FALSE(f->tvFontTree->Filtered());
    EXPECT_EQ(screen->Item()->childCount(), families + 5) << "the note row stays";
    EXPECT_EQ(Rows(*screen).size(), families + 5);
    EXPECT_EQ(Selected(), ScreenKey);
    ASSERT_TRUE(PageRebuilt());
    EXPECT_TRUE(PageOf(*f) == before) << "the page is not the whole device's again";
}

TEST_F(Search, TheSelectionIsKeptWhileItMatchesAndComesBackAfterEsc)
{
    Select(QStringLiteral("Amber Basalt 00010"));
    const QString facePage = PageOf(*f);
    f->txtSearch->SetFocus();
    MarkPage(*f);
    Type(QStringLiteral("amber basalt 0001"));
    EXPECT_EQ(Selected(), QStringLiteral("Amber Basalt 00010"));
    testing_support::Pump(600);
    EXPECT_FALSE(RenderedSinceMark(*f)) << "the face's page does not change with the filter";

    // No longer a match: the selection goes to its branch, whose page says nothing matches.
    Type(QStringLiteral("9"));
    EXPECT_EQ(Selected(), ScreenKey);
    ASSERT_TRUE(PageRebuilt());
    EXPECT_TRUE(PageOf(*f).contains(NoMatchPage));

    MarkPage(*f);
    Press(Box(), Qt::Key_Escape);
    EXPECT_EQ(Selected(), QStringLiteral("Amber Basalt 00010"));
    EXPECT_EQ(Rows(*screen).size(), families + 5);
    ASSERT_TRUE(PageRebuilt());
    EXPECT_TRUE(PageOf(*f) == facePage);
}

TEST_F(Search, DownOrEnterGoesToTheFirstMatch)
{
    for (Qt::Key key : { Qt::Key_Down, Qt::Key_Return, Qt::Key_Enter }) {
        SCOPED_TRACE(QKeySequence(key).toString().toStdString());
        f->txtSearch->SetText(QString());
        f->txtSearch->SetFocus();
        Type(QStringLiteral("cedar basalt"));
        MarkPage(*f);
        Press(Box(), key);
        EXPECT_EQ(Selected(), QStringLiteral("Basalt Cedar 00021")); // the words in any order
        EXPECT_EQ(Focused(), Tree());
        EXPECT_TRUE(PageOf(*f).contains(QStringLiteral("Basalt Cedar 00021 - Point Size = 36")));
        EXPECT_EQ(f->txtSearch->Text(), QStringLiteral("cedar basalt")) << "the filter stays on";
    }
    // Nothing to go to: the focus stays where the user types.
    f->txtSearch->SetFocus();
    f->txtSearch->SetText(QStringLiteral("zzz"));
    Press(Box(), Qt::Key_Down);
    EXPECT_EQ(Focused(), Box());
}

TEST_F(Search, CtrlFReachesTheBoxFromThePreviewAndWithTheToolbarHidden)
{
    auto* view = static_cast<QWebEngineView*>(f->webDisplay->Widget());
    QWidget* preview = view->focusProxy() ? view->focusProxy() : view;
    preview->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(testing_support::WaitFor([&] { return Focused() == preview; }, 2000));
    Press(preview, Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(testing_support::WaitFor([&] { return Focused() == Box(); }, 2000)) << "not from the preview";

    // The toolbar hidden: Ctrl+F shows the cool bar for the box alone, until the box is left empty.
    Press(Box(), Qt::Key_Escape);
    f->mnuViewToolbar_Click();
    ASSERT_FALSE(f->cbTools->Visible());
    EXPECT_EQ(f->tvFontTree->Top(), 0);
    Press(Tree(), Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(Focused(), Box());
    EXPECT_TRUE(f->cbTools->Visible());
    EXPECT_FALSE(f->tbTools->Visible());
    EXPECT_EQ(f->tvFontTree->Top(), rt::RoundToLong(f->cbTools->Height()));
    Type(QStringLiteral("amber"));
    Tree()->setFocus(Qt::MouseFocusReason);
    testing_support::Pump(100);
    EXPECT_TRUE(f->cbTools->Visible()) << "a search in use stays in sight";
    f->txtSearch->SetFocus();
    Press(Box(), Qt::Key_Escape);
    EXPECT_TRUE(testing_support::WaitFor([&] { return !f->cbTools->Visible(); }, 2000));
    EXPECT_EQ(f->tvFontTree->Top(), 0);
    EXPECT_FALSE(f->mnuViewToolbar->Checked());
    // View, Toolbar brings the whole bar back.
    f->mnuViewToolbar_Click();
    EXPECT_TRUE(f->cbTools->Visible());
    EXPECT_TRUE(f->tbTools->Visible());

    // Hiding the toolbar while a search is on leaves the box in sight, until it is emptied.
    f->txtSearch->SetFocus();
    Type(QStringLiteral("amber"));
    Tree()->setFocus(Qt::MouseFocusReason);
    f->mnuViewToolbar_Click();
    EXPECT_TRUE(f->cbTools->Visible()) << "the search that is on went out of sight";
    EXPECT_FALSE(f->tbTools->Visible());
    EXPECT_EQ(Status(), CountText(families / 10 * 2 - families / 100)); // "Amber ..." or "... Amber ..."
    f->txtSearch->SetText(QString()); // its clear button
    EXPECT_TRUE(testing_support::WaitFor([&] { return !f->cbTools->Visible(); }, 2000));
    EXPECT_EQ(f->tvFontTree->Top(), 0);
}

// View, Refresh builds the tree again: the search that is on filters the new tree, and clears as before.
TEST_F(Search, ARefreshedTreeIsFilteredByTheSearchThatIsOn)
{
    f->txtSearch->SetFocus();
    Type(QStringLiteral("amber basalt"));
    const QStringList rows = Rows(*screen);
    ASSERT_EQ(rows.size(), families / 50);
    f->mnuViewRefresh_Click();
    ASSERT_TRUE(boxes->shown.empty());
    screen = &f->tvFontTree->Nodes(ScreenKey);
    EXPECT_TRUE(f->tvFontTree->Filtered());
    EXPECT_EQ(Rows(*screen), rows);
    EXPECT_EQ(Status().toStdString(), CountText(families / 50).toStdString());
    EXPECT_TRUE(PageOf(*f).contains(QStringLiteral("Amber Basalt 00010 - Point Size = 12")));
    EXPECT_FALSE(PageOf(*f).contains(QStringLiteral("Amber Cedar")));
    f->txtSearch->SetFocus();
    Press(Box(), Qt::Key_Escape);
    EXPECT_EQ(Rows(*screen).size(), families + 5);
    EXPECT_EQ(Status(), QString());
}

// The style keys act from the box as from anywhere in the window: the box claims none of them.
TEST_F(Search, TheStyleKeysStillSwitchTheStylesFromTheBox)
{
    f->txtSearch->SetFocus();
    Type(QStringLiteral("abc"));
    const std::pair<Qt::Key, ui::MenuItem * frmMain::*> keys[] = { { Qt::Key_B, &frmMain::mnuViewBold },
        { Qt::Key_I, &frmMain::mnuViewItalic }, { Qt::Key_U, &frmMain::mnuViewUnderline } };
    for (const auto& [key, item] : keys) {
        SCOPED_TRACE(QKeySequence(Qt::CTRL | key).toString().toStdString());
        const bool before = (f->*item)->Checked();
        Press(Box(), key, Qt::ControlModifier);
        EXPECT_NE((f->*item)->Checked(), before);
        EXPECT_EQ(f->txtSearch->Text(), QStringLiteral("abc"));
        EXPECT_EQ(Focused(), Box());
    }
}

// Faces whose names hold what no one types: found by what they show, counted like the others.
class HostileSearch : public Search {
protected:
    void BeforeStart() override
    {
        names = { QStringLiteral("Zeta Cafe\u0301 Combining"), QStringLiteral("Zeta\u200F Marked\u202E Override"),
            QStringLiteral("Zeta\tControl\x01"
                           "Chars"),
            QStringLiteral("Zeta ") + QString(2000, QLatin1Char('W')),
            QStringLiteral("Zeta \u05E2\u05D1\u05E8\u05D9\u05EA") };
        ASSERT_TRUE(fonts.isValid());
        for (int i = 0; i < names.size(); ++i)
            files << fonts.filePath(QStringLiteral("hostile%1.ttf").arg(i));
        const QString failed = MakeNamedFonts(files, names);
        ASSERT_TRUE(failed.isEmpty()) << failed.toStdString();
        ASSERT_NO_FATAL_FAILURE(AddScreenFonts(files));
        extraFaces = static_cast<int>(names.size());
    }
    void TearDown() override
    {
        Search::TearDown();
        RemoveScreenFonts(files);
    }
    QStringList names, files;
    QTemporaryDir fonts;
};

TEST_F(HostileSearch, NamesOfAnyCharactersAreFoundAndCounted)
{
    const std::pair<QString, int> cases[] = { { QStringLiteral("zeta"), 5 }, { QStringLiteral("café combining"), 1 },
        { QStringLiteral("marked override"), 1 }, { QStringLiteral("control chars"), 1 },
        { QString(40, QLatin1Char('w')), 1 }, { QStringLiteral("\u05E2\u05D1\u05E8\u05D9\u05EA"), 1 },
        { QStringLiteral("\u200F\u202E"), -1 } };
    for (const auto& [query, matches] : cases) {
        SCOPED_TRACE(query.toStdString());
        f->txtSearch->SetText(QString());
        if (matches < 0) { // only marks (pasted: no key types them): no word, no filter
            f->txtSearch->SetText(query);
            EXPECT_EQ(f->txtSearch->Text(), query);
            EXPECT_FALSE(f->tvFontTree->Filtered());
            EXPECT_EQ(Status(), QString());
            continue;
        }
        Type(query);
        EXPECT_EQ(Status().toStdString(), CountText(matches).toStdString());
        const QStringList rows = Rows(*screen);
        EXPECT_EQ(rows.size(), matches);
        for (const QString& row : rows)
            EXPECT_TRUE(row.startsWith(QStringLiteral("Zeta"))) << row.toStdString();
    }
}

} // namespace
