// The program's own texts in German and French: what the windows show and the messages say is in
// the language, and the catalogues are complete. A text counts as still English when it reads as
// the English one does, or holds a word that only the English texts use.
#include "CommandLine.h"
#include "FaceFactsPage.h"
#include "FontInstall.h"
#include "MainWindowFixture.h"
#include "OutsideFiles.h"
#include "TestSupport.h"
#include "Translations.h"
#include "clsSettings.h"
#include "frmAbout.h"
#include "frmCharacters.h"
#include "frmLog.h"
#include "frmMain.h"
#include "frmOptions.h"
#include "modMain.h"
#include "ui/FileDrop.h"
#include "ui/Twips.h"

#include <QAbstractButton>
#include <QFile>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QSet>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QXmlStreamReader>

#include <cerrno>
#include <map>

namespace {

// The folder with the .ts files, defined by the build. ReadCatalogue's callers add a slash and the
// file name.
const QString Catalogues = QStringLiteral(GLYPHX_TRANSLATIONS);

// One message of a catalogue: its source and every form of its translation.
struct Message {
    QString context, source;
    // One entry for a plain message, and one for each plural form of a numerus message.
    QStringList translations;
    QString type; // "unfinished", "vanished", "obsolete" or empty
};

// Reads the file as a stream and fills the newest message as its elements come by. The error text
// is written only on failure, so callers pass an empty string and test it before they use the
// result. After a parse error the messages read so far are still returned.
std::vector<Message> ReadCatalogue(const QString& path, QString* error)
{
    std::vector<Message> messages;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot open ") + path;
        return messages;
    }
    QXmlStreamReader xml(&file);
    // A context's name comes before its messages, so this holds for each message until the next
    // name element.
    QString context;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (xml.name() == QLatin1String("message")) {
            // Added with its context alone. The source and translation elements that follow
            // complete it through back(), which is why they are passed over while the list is
            // empty.
            messages.push_back({ context, {}, {}, {} });
        } else if (xml.name() == QLatin1String("source") && !messages.empty()) {
            // Child elements have their text joined in. By default readElementText would raise an
            // error on them.
            messages.back().source = xml.readElementText(QXmlStreamReader::IncludeChildElements);
        } else if (xml.name() == QLatin1String("translation") && !messages.empty()) {
            // The attributes belong to the current start element and are gone once the reader
            // moves on, so they are taken before the loop below.
            messages.back().type = xml.attributes().value(QLatin1String("type")).toString();
            // A numerus message holds its forms as elements; another, its one text.
            QString text;
            // Ends at the translation's own end tag. The end tag of a numerusform is consumed by
            // readElementText and does not stop the loop.
            while (xml.readNext() != QXmlStreamReader::EndElement || xml.name() != QLatin1String("translation")) {
                // After an error readNext keeps returning an invalid token, so the end tag would
                // never come and the loop would not end.
                if (xml.hasError())
                    break;
                // For a numerus message this gathers only the white space between the forms, and
                // the text is then not used.
                if (xml.isCharacters())
                    text += xml.text();
                if (xml.isStartElement() && xml.name() == QLatin1String("numerusform"))
                    messages.back().translations << xml.readElementText(QXmlStreamReader::IncludeChildElements);
            }
            // Even an empty text is added, so an untranslated message has one empty entry, which
            // the catalogue test reports.
            if (messages.back().translations.isEmpty())
                messages.back().translations << text;
        }
    }
    if (xml.hasError())
        *error = path + QStringLiteral(": ") + xml.errorString();
    return messages;
}

// The runs of three or more letters, in lower case and each once. Shorter runs are left out, so
// "12 Q1" has no words. An ampersand splits a word: "E&xit" gives only "xit".
QSet<QString> Words(const QString& text)
{
    QSet<QString> words;
    // \p{L} matches letters of any script, so accented French and German letters do not break a
    // word.
    static const QRegularExpression word(QStringLiteral("\\p{L}{3,}"));
    for (const QRegularExpressionMatch& m : word.globalMatch(text))
        words.insert(m.captured().toLower());
    return words;
}

// The parameter of the OwnTexts tests: one language, its catalogue and its allowed exceptions.
struct Language {
    // Given to QLocale to install the language, and also used as the name of the test instance.
    const char* locale;
    const char* catalogue;
    // Texts this language writes as English does.
    QSet<QString> same;
};

// GoogleTest finds this function by its argument type and uses it to name the parameter in its
// output. Otherwise it would print the bytes of the struct.
void PrintTo(const Language& l, std::ostream* os)
{
    *os << l.locale;
}

// Names that are the same in both languages. They are compared as whole texts, so a sentence that
// contains one gets no exception.
const QSet<QString> SameEverywhere = { QStringLiteral("Orvane Glyphary"), QStringLiteral("http://orvane.example/") };

// Holds each text against the one made in English. English is in force when a test begins, the
// tests switch to the parameter's language for as long as they need it, and TearDown restores
// English.
class OwnTexts : public MainWindowTest, public ::testing::WithParamInterface<Language> {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        QString error;
        const std::vector<Message> messages
            = ReadCatalogue(Catalogues + QStringLiteral("/") + QString::fromLatin1(GetParam().catalogue), &error);
        // Checked before the words are collected: a catalogue read halfway would give a wrong set
        // and misleading failures.
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        // Both sets run over the whole catalogue, not message by message. If "page" stands in some
        // source and also in some translation, the language may use it and it is not held against
        // a text. A word found in sources alone marks a text as English.
        QSet<QString> source, translated;
        for (const Message& m : messages) {
            source += Words(m.source);
            for (const QString& t : m.translations)
                translated += Words(t);
        }
        englishOnly = source - translated;
        // An empty set would let the word check in ExpectTranslated pass any text.
        ASSERT_FALSE(englishOnly.isEmpty());
    }
    void TearDown() override
    {
        // A test that an assertion ended early may have left its language installed, and the next
        // test expects English.
        InstallTranslations(QLocale(QLocale::English));
        MainWindowTest::TearDown();
    }
    // Fails on a text that is still English; shown is the text in the language, english as written.
    void ExpectTranslated(const QString& shown, const QString& english, const std::string& where)
    {
        // Two checks follow. The first finds a text that equals the English one, the second a text
        // that differs but still has an English word in it, such as a sentence translated only in
        // part.
        const Language& l = GetParam();
        if (Words(shown).isEmpty())
            return; // no word to judge: a code point, a number
        if (shown == english) {
            EXPECT_TRUE(SameEverywhere.contains(shown) || l.same.contains(shown))
                << where << ": still English: " << shown.toStdString();
        }
        // The exceptions do not apply here: a word that the translations use somewhere is already
        // missing from englishOnly.
        for (const QString& w : Words(shown))
            EXPECT_FALSE(englishOnly.contains(w))
                << where << ": the English word \"" << w.toStdString() << "\" in: " << shown.toStdString();
    }
    // The same text made in English and in the language.
    template <typename Make> void ExpectTranslatedText(const Make& make, const std::string& where)
    {
        // Make runs twice, so apart from the language it has to give the same text each time.
        // English must be in force on entry.
        const QString english = make();
        InstallTranslations(QLocale(QString::fromLatin1(GetParam().locale)));
        const QString shown = make();
        InstallTranslations(QLocale(QLocale::English));
        // ExpectTranslated accepts a text without words, and so an empty one. A message that
        // yields nothing has to fail here.
        EXPECT_NE(shown, QString()) << where;
        ExpectTranslated(shown, english, where);
    }
    // Lower-case words that occur in the catalogue's sources but in none of its translations.
    // SetUp fills it.
    QSet<QString> englishOnly;
};

// Every text a window's widgets show or tell a screen reader, by place among its widgets.
using WindowTexts = std::map<std::string, QString>;

// Widgets in data still give their tooltips and accessible texts; only what they display is left
// out. Empty texts are not entered, so a text that vanishes in one language shows as a missing
// place.
WindowTexts TextsOf(QWidget* window, const QSet<const QWidget*>& data)
{
    WindowTexts texts;
    // The search covers children at every depth but not the window itself, which is put in front
    // and so has index 0.
    QList<QWidget*> widgets = window->findChildren<QWidget*>();
    widgets.prepend(window);
    for (qsizetype i = 0; i < widgets.size(); ++i) {
        QWidget* w = widgets[i];
        // Index, class and object name make the key, for example "4 QLabel name text". The index
        // keeps unnamed widgets apart, and it agrees between two languages because the window
        // creates its widgets in the same order.
        const std::string place
            = std::to_string(i) + ' ' + w->metaObject()->className() + ' ' + w->objectName().toStdString() + ' ';
        auto add = [&](const char* what, const QString& text) {
            if (!text.isEmpty())
                texts[place + what] = text;
        };
        if (w == window)
            add("title", w->windowTitle());
        add("tooltip", w->toolTip());
        add("accessible name", w->accessibleName());
        add("accessible description", w->accessibleDescription());
        if (data.contains(w))
            continue; // it shows a character and its codes, not a text of ours
        if (auto* label = qobject_cast<QLabel*>(w))
            add("text", label->text());
        if (auto* button = qobject_cast<QAbstractButton*>(w))
            add("text", button->text());
        if (auto* box = qobject_cast<QGroupBox*>(w))
            add("title", box->title());
        if (auto* edit = qobject_cast<QLineEdit*>(w))
            add("placeholder", edit->placeholderText());
    }
    return texts;
}

// The letters marked as access keys: no two controls of a window share one.
void ExpectOwnAccessKeys(const WindowTexts& texts, const std::string& window)
{
    std::map<QChar, std::string> keys;
    // An ampersand before a space is not a key, so only one directly before a letter or digit
    // matches.
    static const QRegularExpression key(QStringLiteral("&(\\p{L}|\\p{N})"));
    for (const auto& [place, text] : texts) {
        const QRegularExpressionMatch m = key.match(text);
        // Tooltips, placeholders and accessible texts mark no keys, so only places that end in
        // text or title are examined.
        if (!m.hasMatch() || !(place.ends_with(" text") || place.ends_with(" title")))
            continue;
        // Access keys ignore case, so "&Save" and "&search" clash.
        const QChar letter = m.captured(1).at(0).toLower();
        EXPECT_EQ(keys.count(letter), 0u)
            << window << ": " << place << " and " << keys[letter] << " share &" << QString(letter).toStdString();
        // The later place replaces the earlier one, so a third control with the same letter is
        // reported against the second.
        keys[letter] = place;
    }
}

// Each one-line text of a label or button fits the width its control has.
void ExpectNothingCut(QWidget* window, const std::string& name)
{
    for (QWidget* w : window->findChildren<QWidget*>()) {
        // Asks whether the widget would show if the window did, so controls hidden on purpose are
        // not measured.
        if (!w->isVisibleTo(window))
            continue;
        QString text;
        int room = 0;
        // A label that wraps its words leaves the text empty and is skipped below, since it may
        // use several lines.
        if (auto* label = qobject_cast<QLabel*>(w); label && !label->wordWrap()) {
            text = label->text();
            // The margin lies on both sides of the text, hence twice.
            room = label->contentsRect().width() - 2 * label->margin();
        } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            text = button->text();
            room = button->width() - 4; // the button's frame
        } else if (auto* box = qobject_cast<QGroupBox*>(w)) {
            text = box->title();
            room = box->width() - 16; // the title's place after the frame's corner
        }
        // One horizontal advance says nothing about the width of a text with several lines or with
        // markup.
        if (text.isEmpty() || text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('<')))
            continue;
        // The ampersand that marks an access key is not drawn, so it must not add to the width.
        // One at the very end is kept.
        text.remove(QRegularExpression(QStringLiteral("&(?=.)")));
        EXPECT_LE(w->fontMetrics().horizontalAdvance(text), room)
            << name << ": " << w->objectName().toStdString() << " cuts \"" << text.toStdString() << '"';
    }
}

// A window as each test makes it, with the widgets that show data rather than texts.
struct Built {
    // Owns the window. The pointers in data lead to its widgets and are of use only as long as it
    // lives.
    std::unique_ptr<ui::Form> form;
    QSet<const QWidget*> data;
};

TEST_P(OwnTexts, EveryWindowShowsItsTextsInTheLanguage)
{
    // Functions rather than finished windows, because each window is built once in English and
    // once in the language.
    const std::pair<const char*, std::function<Built()>> windows[] = {
        { "options",
            [] {
                auto f = std::make_unique<frmOptions>();
                f->Load();
                return Built { std::move(f), {} };
            } },
        { "about",
            [] {
                auto f = std::make_unique<frmAbout>();
                f->Load();
                return Built { std::move(f), {} };
            } },
        { "log offering to install",
            [] {
                auto f = std::make_unique<frmLog>();
                f->Load();
                // The callback stands in for the installation and reports success. Here it is only
                // offered and the button is not pressed.
                f->OfferInstall([] { return true; });
                return Built { std::move(f), {} };
            } },
        { "log after installing",
            [] {
                auto f = std::make_unique<frmLog>();
                f->Load();
                f->OfferInstall([] { return true; });
                // Pressing the button runs the callback, and the window goes on to the texts it
                // shows after an installation.
                f->cmdInstall->Click();
                return Built { std::move(f), {} };
            } },
        { "characters",
            [] {
                auto f = std::make_unique<frmCharacters>();
                f->Load();
                EXPECT_TRUE(f->ShowFace(QStringLiteral("Glyphary Sans")));
                // Collected before the return, since f is empty once it has been moved into the
                // result.
                QSet<const QWidget*> data { f->lblGlyph->Widget(), f->lblDetails->Widget() };
                return Built { std::move(f), data };
            } },
        { "characters found",
            [] {
                auto f = std::make_unique<frmCharacters>();
                f->Load();
                f->ShowFace(QStringLiteral("Glyphary Sans"));
                // The search brings up the texts that belong to a result, which the plain window
                // does not show.
                f->txtFind->SetText(QStringLiteral("digit"));
                QSet<const QWidget*> data { f->lblGlyph->Widget(), f->lblDetails->Widget() };
                return Built { std::move(f), data };
            } },
        { "characters of an unreadable face",
            [] {
                auto f = std::make_unique<frmCharacters>();
                f->Load();
                // No widget counts as data here: without a readable face, what the labels hold is
                // the program's own wording.
                EXPECT_FALSE(f->ShowFace(QStringLiteral("Q9")));
                return Built { std::move(f), {} };
            } },
    };
    for (const auto& [name, make] : windows) {
        WindowTexts english, shown;
        {
            // The block ends the English window's life before the language changes, so only one of
            // the two exists at a time.
            Built b = make();
            english = TextsOf(b.form->Window(), b.data);
            b.form->Unload();
        }
        InstallTranslations(QLocale(QString::fromLatin1(GetParam().locale)));
        {
            Built b = make();
            shown = TextsOf(b.form->Window(), b.data);
            // Shown only after the texts have been collected. Controls have their final widths
            // once the layout has run, and ExpectNothingCut measures those widths.
            b.form->Show();
            testing_support::Pump(10);
            ExpectNothingCut(b.form->Window(), name);
            b.form->Unload();
        }
        InstallTranslations(QLocale(QLocale::English));
        // Without any English text the loop below would check nothing and pass.
        ASSERT_FALSE(english.empty()) << name;
        for (const auto& [place, text] : english) {
            // Stops at a missing place, because shown[place] would add an empty text and
            // ExpectTranslated would accept it.
            ASSERT_EQ(shown.count(place), 1u) << name << ": " << place << " shows nothing";
            ExpectTranslated(shown[place], text, std::string(name) + ": " + place);
        }
        ExpectOwnAccessKeys(shown, name);
    }
}

TEST_P(OwnTexts, EveryMessageIsInTheLanguage)
{
    // A Q with a digit is too short to be a word for Words, so such made-up names are not taken
    // for English.
    const QByteArray file = "/Q6/Q1.ttf", folder = "/Q7/Q8";
    const FontInstall::Installed installed { QStringLiteral("Q2"), folder + "/Q2.ttf" };
    ui::FileDrop drop;
    // Both counts are set, so that the drop notice has to word the files left over as well as the
    // unreadable name.
    drop.leftOver = 3;
    drop.unreadableNames = 1;
    CommandLine::Request refused;
    refused.refusedOption = QStringLiteral("--no-such");
    // Each function makes its text when called, in the language then installed. From the text
    // about a failed removal the reason is taken out, so only the sentence around it is judged.
    const std::pair<const char*, std::function<QString()>> messages[] = {
        { "not a font", [&] { return FontInstall::NotAFontText(file, 0); } },
        { "a folder", [&] { return FontInstall::NotAFontText(file, EISDIR); } },
        { "no regular file", [&] { return FontInstall::NotAFontText(file, EINVAL); } },
        { "write failed", [&] { return FontInstall::WriteFailedText(file, folder, 0); } },
        { "replace", [&] { return FontInstall::ReplaceText(installed, file); } },
        { "remove", [&] { return FontInstall::RemoveText(QStringLiteral("Q2"), { installed.file }); } },
        { "remove failed", [&] { return FontInstall::RemoveFailedText(file, 0).remove(FontInstall::Reason(0)); } },
        { "remove tip", [] { return FontInstall::Tip(FontInstall::RemoveTipText); } },
        { "system font tip", [] { return FontInstall::Tip(FontInstall::SystemFontTipText); } },
        { "no face tip", [] { return FontInstall::Tip(FontInstall::NoFaceTipText); } },
        { "one unreadable name", [] { return OutsideFiles::NameNotice(1); } },
        { "unreadable names", [] { return OutsideFiles::NameNotice(2); } },
        { "drop", [&] { return OutsideFiles::DropNotice(drop); } },
        { "usage", [] { return CommandLine::Usage(); } },
        { "unknown option", [&] { return CommandLine::Refusal(refused); } },
        { "missing value",
            [&] {
                // A copy, so that the request for the unknown option, which is captured by
                // reference, stays as it is.
                CommandLine::Request r = refused;
                r.missingValue = true;
                return CommandLine::Refusal(r);
            } },
        { "error box",
            [] {
                // Catches the box instead of showing it, so that the prompt can be read. If no box
                // came, the empty result fails in ExpectTranslatedText.
                testing_support::ScriptedMsgBox boxes;
                modMain::ReportError(QStringLiteral("frmQ:Q3"), QStringLiteral("Q4"), 5, QStringLiteral("Q5"), 1);
                return boxes.shown.empty() ? QString() : boxes.shown.front().prompt;
            } },
    };
    for (const auto& [name, make] : messages)
        ExpectTranslatedText(make, name);
}

// The main window's parts in this round: the style words of the status bar, the remove command's
// tip, and an error its commands report.
TEST_P(OwnTexts, TheMainWindowsStyleWordsTipAndErrorsAreInTheLanguage)
{
    // Installed before the start, so the window is built in the language from the beginning.
    InstallTranslations(QLocale(QString::fromLatin1(GetParam().locale)));
    frmMain* f = Start();
    ASSERT_NE(f, nullptr);
    const std::pair<const char*, ui::MenuItem*> styles[] = { { "Bold", f->mnuViewBold }, { "Italic", f->mnuViewItalic },
        { "Underline", f->mnuViewUnderline }, { "Strikethrough", f->mnuViewStrikethrough } };
    // The panels are looked up by their English words in either language: these are keys, and only
    // the displayed text is translated.
    for (const auto& [key, item] : styles) {
        const QString english = QString::fromLatin1(key);
        ui::Panel& panel = f->sbStatus->Panels(english);
        f->Show();
        testing_support::Pump(10);
        // Taken while the style is off and the panel is empty, to compare with the width once the
        // word is in it. Panel widths are in twips, so the word's width in pixels is converted
        // before the two are compared.
        const double empty = panel.Width();
        item->Action()->trigger();
        testing_support::Pump(10);
        EXPECT_EQ(panel.Width(), empty) << key << ": the bar does not shift";
        ExpectTranslated(panel.Text(), english, key);
        ExpectTranslated(panel.AccessibleName(), english + QStringLiteral(" on"), key);
        // The word fits its panel.
        EXPECT_LE(
            ui::TwipsX(QFontMetrics(f->sbStatus->Widget()->font()).horizontalAdvance(panel.Text())), panel.Width())
            << key;
        // The second trigger turns the style off again. The word goes, but the accessible name
        // still tells a screen reader the state.
        item->Action()->trigger();
        EXPECT_EQ(panel.Text(), QString()) << key;
        ExpectTranslated(panel.AccessibleName(), english + QStringLiteral(" off"), key);
    }
    // A branch, not a face, is selected, so the remove command has nothing to remove and shows the
    // tip that says so.
    f->tvFontTree->SetSelectedItem(f->tvFontTree->Nodes(QStringLiteral("Screen Fonts")));
    // The signal is sent by hand, since the menu does not open here and its commands are brought
    // up to date when it is about to.
    emit f->mnuFile->Popup()->aboutToShow();
    ExpectTranslated(f->mnuFileRemove->Action()->toolTip(), FontInstall::NoFaceTip, "remove tip");

    f->tvFontTree->ClearNodes(); // no node selected: the preview cannot be made
    f->mnuViewItalic->Action()->trigger();
    ASSERT_EQ(boxes->shown.size(), 1u);
    // The description is the runtime's, the source the procedure's name: neither is ours.
    const QString prompt = boxes->shown[0].prompt;
    // Section 0 is the part before the first line break, which is the program's own sentence.
    ExpectTranslated(prompt.section(QStringLiteral("\r\n"), 0, 0),
        QStringLiteral("Critical error refreshing the display."), "error box");
    InstallTranslations(QLocale(QLocale::English));
}

// The page's own words between its tags; the values from the face are all "Q" and a number.
QStringList PageWords(const QString& html)
{
    QStringList words;
    // Takes each run of characters between the end of one tag and the start of the next.
    static const QRegularExpression text(QStringLiteral(">([^<]+)<"));
    // Matches a text made up only of Q, digits, white space and the listed punctuation, blank text
    // included. "Q1, 12" is dropped as a value, while "Version Q5" is kept because it has a word
    // in it.
    static const QRegularExpression value(QStringLiteral("^[Q0-9\\s.,;:()%-]*$"));
    for (const QRegularExpressionMatch& m : text.globalMatch(html))
        if (!value.match(m.captured(1)).hasMatch())
            words << m.captured(1);
    return words;
}

// The main window's texts: its widgets', and each menu's title and commands, by place.
WindowTexts MainWindowTexts(frmMain& f)
{
    // The toolbar's buttons show their pictures, the font test label is never shown, and Qt's own
    // widgets have Qt's texts.
    QSet<const QWidget*> data { f.lblFontTest->Widget() };
    // As data the toolbar's widgets lose only their displayed text; their tooltips are still
    // collected and judged.
    for (const QWidget* button : f.tbTools->Widget()->findChildren<QWidget*>())
        data.insert(button);
    WindowTexts texts = TextsOf(f.Window(), data);
    // The space before qt_ makes it match where an object name begins within the place, not in the
    // middle of a name.
    std::erase_if(texts, [](const auto& entry) {
        return entry.first.find(" qt_") != std::string::npos || entry.first.find("lblFontTest") != std::string::npos;
    });
    const QList<QMenu*> menus = f.Window()->findChildren<QMenu*>();
    // Menus are numbered in the order they are found, which is the same in both languages. The
    // endings title and text matter: ExpectOwnAccessKeys and the menu bar check go by them.
    for (qsizetype m = 0; m < menus.size(); ++m) {
        const std::string menu = "menu " + std::to_string(m);
        if (!menus[m]->title().isEmpty())
            texts[menu + " title"] = menus[m]->title();
        const QList<QAction*> actions = menus[m]->actions();
        // Separators are passed over but still counted, so the number is the command's position in
        // its menu.
        for (qsizetype i = 0; i < actions.size(); ++i)
            if (!actions[i]->isSeparator() && !actions[i]->text().isEmpty())
                texts[menu + " item " + std::to_string(i) + " text"] = actions[i]->text();
    }
    return texts;
}

// The main window's menus, toolbar tips, status bar and search box, and the pages it makes.
TEST_P(OwnTexts, TheMainWindowIsInTheLanguage)
{
    const QString language = QString::fromLatin1(GetParam().locale);
    WindowTexts english, shown;
    // The English window comes first and gives the texts to compare with. The searches and the
    // comparison page are tried only in the second round, with the language installed.
    for (const bool translated : { false, true }) {
        if (translated)
            InstallTranslations(QLocale(language));
        frmMain* f = Start();
        ASSERT_NE(f, nullptr);
        f->Show();
        testing_support::Pump(10);
        (translated ? shown : english) = MainWindowTexts(*f);
        if (translated) {
            // Each menu's commands, and the menu bar's titles, have access keys of their own.
            WindowTexts bar;
            // The bar's titles and the commands of a single menu are separate groups for access
            // keys: a letter may serve in both, but only once in each.
            for (const auto& [place, text] : shown)
                if (place.starts_with("menu ") && place.ends_with(" title"))
                    bar[place] = text;
            ExpectOwnAccessKeys(bar, "menu bar");
            for (QMenu* menu : f->Window()->findChildren<QMenu*>()) {
                // A new map for each menu. The keys "0 text", "1 text" and so on keep the commands
                // apart and have the ending that ExpectOwnAccessKeys looks for.
                WindowTexts items;
                for (QAction* a : menu->actions())
                    items[std::to_string(items.size()) + " text"] = a->text();
                ExpectOwnAccessKeys(items, menu->title().toStdString());
            }
            // The screen's branch, found by its key, and the default sentence of the samples.
            ExpectTranslated(
                f->tvFontTree->Nodes(frmMain::ScreenKey).Text(), QStringLiteral("Screen Fonts"), "screen branch");
            // Nothing is stored in this test, so the settings give the default sentence, and in
            // the installed language.
            ExpectTranslated(clsSettings().CustomText(), QStringLiteral("Your own custom text here, See option menu."),
                "default sentence");
            // A search that matches nothing, and one that matches: the tree's note and the count.
            f->txtSearch->SetText(QStringLiteral("zzqqzz"));
            // Gives the search time to take effect before the tree and the count are read.
            testing_support::Pump(300);
            QString note;
            auto* tree = qobject_cast<QTreeWidget*>(f->tvFontTree->Widget());
            ASSERT_NE(tree, nullptr);
            // The note is an item of the tree that cannot be chosen, so it is found by its missing
            // enabled flag.
            for (QTreeWidgetItemIterator it(tree); *it; ++it)
                if (!((*it)->flags() & Qt::ItemIsEnabled))
                    note = (*it)->text(0);
            ExpectTranslated(note, QStringLiteral("No matching faces"), "search note");
            ExpectTranslated(f->sbStatus->Panels(1).Text(), QStringLiteral("0 of 9 faces"), "search count");
            // The faces have to be back in the tree before the first two are taken from it below.
            f->txtSearch->SetText(QString());
            testing_support::Pump(300);
            // A comparison of more faces than it shows says so.
            ui::Node& first = f->tvFontTree->Nodes(frmMain::ScreenKey).Child();
            // Two faces with a limit of one, so the page has to say that not all of them are
            // shown.
            const QString compared = f->ComparisonPageHTML({ &first, &first.Next() }, false, false, false, false, 1);
            // The English page is needed in the middle of the translated round, so the language is
            // switched and then put back for the checks that follow.
            InstallTranslations(QLocale(QLocale::English));
            const QString comparedEnglish
                = f->ComparisonPageHTML({ &first, &first.Next() }, false, false, false, false, 1);
            InstallTranslations(QLocale(language));
            ExpectTranslated(PageWords(compared).value(0), PageWords(comparedEnglish).value(0), "comparison");
        }
        // Unloaded and released, so that the next round's Start builds a new window with the texts
        // of its own language.
        f->Unload();
        modMain::ReleaseMainForm();
    }
    InstallTranslations(QLocale(QLocale::English));
    ASSERT_FALSE(english.empty());
    for (const auto& [place, text] : english) {
        ASSERT_EQ(shown.count(place), 1u) << place << " shows nothing";
        ExpectTranslated(shown[place], text, "main window: " + place);
    }

    // The pages: a sample with every style, a device's face and an empty device, and a comparison
    // of more faces than it shows.
    const std::pair<const char*, std::function<QString()>> pages[] = {
        { "sample", [] { return frmMain::FontSampleHTML(QStringLiteral("Q1"), 3, true, true, true, true); } },
        { "device font", [] { return frmMain::DeviceFontHTML(QStringLiteral("Q1")); } },
        { "no fonts", [] { return frmMain::NoFontsHTML(QStringLiteral("Q1")); } },
    };
    for (const auto& [name, make] : pages) {
        // The heading and notice come first; the sample's lines and the user's text are no words of ours.
        const QStringList englishWords = PageWords(make());
        // Only the making of the page needs the language. English is put back before the
        // comparison.
        InstallTranslations(QLocale(language));
        const QStringList shownWords = PageWords(make());
        InstallTranslations(QLocale(QLocale::English));
        // Texts are compared by position, which makes sense only if both pages have the same
        // number of them.
        ASSERT_EQ(shownWords.size(), englishWords.size()) << name;
        ASSERT_FALSE(shownWords.isEmpty()) << name;
        // At most the first two texts are judged. The custom text is recognised by its English
        // form, since English is installed again when CustomText is asked.
        for (qsizetype i = 0; i < std::min<qsizetype>(shownWords.size(), 2); ++i)
            if (englishWords[i] != clsSettings().CustomText())
                ExpectTranslated(shownWords[i], englishWords[i], name);
    }
}

TEST_P(OwnTexts, TheFactsPagesAreInTheLanguage)
{
    fontfacts::FaceFacts f;
    // Every part of the page that depends on a value gets one, so that its label appears and can
    // be judged.
    f.read = true;
    f.path = QStringLiteral("/Q1");
    f.faces = 3;
    f.format = QStringLiteral("Q2");
    f.bitmapSizes = { 12, 16 };
    // The loop below numbers these fields from Q11 for the family to Q24 for the description,
    // values that PageWords drops when they stand alone.
    QString* fields[] = { &f.family, &f.style, &f.fullName, &f.postScriptName, &f.version, &f.designer, &f.designerUrl,
        &f.vendor, &f.vendorUrl, &f.copyright, &f.trademark, &f.licence, &f.licenceUrl, &f.description };
    int n = 10;
    for (QString* field : fields)
        *field = QStringLiteral("Q%1").arg(++n);
    f.axes = { { QStringLiteral("Qwght"), QStringLiteral("Q30"), 100, 400, 900 } };
    f.instances = { QStringLiteral("Q31") };
    f.colourFormats = { QStringLiteral("Q32") };
    f.glyphs = 7;
    f.characters = 8;
    f.languages = { QStringLiteral("Q33") };
    f.features = { QStringLiteral("Q34") };
    // The counterpart of f: a file that was not read, with only its path and the reason.
    fontfacts::FaceFacts unread;
    unread.path = QStringLiteral("/Q2");
    unread.why = QStringLiteral("Q35");
    fontfacts::FaceFile style;
    style.style = QStringLiteral("Q36");
    gdi::ResidentFontFacts resident { QStringLiteral("Q37"), QStringLiteral("Q38"), QStringLiteral("Q39"),
        QStringLiteral("Q40"), QStringLiteral("ROM") };
    // Five characters more than ShownLength, so the field takes the form it has for long texts.
    const QString longText(FaceFactsPage::ShownLength + 5, u'Q');

    const std::pair<const char*, std::function<QString()>> pages[] = {
        { "facts",
            [&] {
                return FaceFactsPage::FactsHTML(QStringLiteral("Q1"), { f, unread });
            } },
        { "no file read", [&] { return FaceFactsPage::FactsHTML(QStringLiteral("Q1"), { unread }); } },
        { "long field", [&] { return FaceFactsPage::FieldHTML(longText); } },
        { "styles", [&] { return FaceFactsPage::StylesHTML(QStringLiteral("Q1"), { style }, QStringLiteral("Q2")); } },
        { "resident",
            [&] { return FaceFactsPage::ResidentFontHTML(QStringLiteral("Q3"), QStringLiteral("Q4"), resident); } },
        { "resident on disk",
            [&] {
                // The same facts with another status, because a font on disk is described in other
                // words than one in ROM.
                gdi::ResidentFontFacts disk = resident;
                disk.status = QStringLiteral("Disk");
                return FaceFactsPage::ResidentFontHTML(QStringLiteral("Q3"), QStringLiteral("Q4"), disk);
            } },
        { "resident unknown",
            [&] { return FaceFactsPage::ResidentFontHTML(QStringLiteral("Q3"), QStringLiteral("Q4"), std::nullopt); } },
    };
    for (const auto& [name, make] : pages) {
        const QStringList english = PageWords(make());
        InstallTranslations(QLocale(QString::fromLatin1(GetParam().locale)));
        // Kept whole, since the count of tags below needs the markup and not only the words.
        const QString page = make();
        InstallTranslations(QLocale(QLocale::English));
        const QStringList shown = PageWords(page);
        // The failure prints the whole page, because two counts alone do not show which text is
        // missing.
        ASSERT_EQ(shown.size(), english.size()) << name << ": " << page.toStdString();
        ASSERT_FALSE(shown.isEmpty()) << name;
        for (qsizetype i = 0; i < shown.size(); ++i)
            ExpectTranslated(shown[i], english[i], name);
        // The words go into the markup as text: the page keeps its tags.
        EXPECT_EQ(page.count(QLatin1Char('<')), make().count(QLatin1Char('<'))) << name;
    }
}

// The exceptions are whole texts exactly as shown, so "&Options" is listed with its ampersand, and
// "Styles" and "Styles (1)" separately. The locale names each instance; GoogleTest allows letters,
// digits and underscores there, which "de_DE" keeps to.
INSTANTIATE_TEST_SUITE_P(Table, OwnTexts,
    ::testing::Values(Language { "de_DE", "glyphx_de.ts",
                          { QStringLiteral("Version"), QStringLiteral("Format"), QStringLiteral("Status") } },
        Language { "fr_FR", "glyphx_fr.ts",
            { QStringLiteral("Page"), QStringLiteral("Style"), QStringLiteral("Version"), QStringLiteral("Description"),
                QStringLiteral("Format"), QStringLiteral("Licence"), QStringLiteral("Styles (1)"),
                QStringLiteral("Styles"), QStringLiteral("&Options") } }),
    [](const ::testing::TestParamInfo<Language>& i) { return std::string(i.param.locale); });

// Every message of each catalogue is translated, with the source's placeholders and access keys,
// and no markup: the words go into pages as they are.
TEST(Catalogues, EveryTextIsTranslatedWithItsPlaceholders)
{
    // Captures only the digit or the n, so "%L1" and "%1" count as the same placeholder.
    static const QRegularExpression placeholder(QStringLiteral("%L?(\\d|n)"));
    auto placeholders = [](const QString& text) {
        QStringList found;
        for (const QRegularExpressionMatch& m : placeholder.globalMatch(text))
            found << m.captured(1);
        // Sorted because a translation may need another word order: "%2 in %1" matches "%1: %2".
        // With duplicates removed, a placeholder may also be repeated in one of the two.
        found.sort();
        found.removeDuplicates();
        return found;
    };
    // Counts an ampersand directly before a character. "Save & close" has no access key, and the
    // entity "&amp;" is left out as well.
    static const QRegularExpression accessKey(QStringLiteral("&(?!amp;)\\S"));
    for (const char* name : { "glyphx_de.ts", "glyphx_fr.ts" }) {
        QString error;
        const std::vector<Message> messages
            = ReadCatalogue(Catalogues + QStringLiteral("/") + QString::fromLatin1(name), &error);
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        // Without messages the loop below would pass with nothing checked.
        ASSERT_FALSE(messages.empty()) << name;
        for (const Message& m : messages) {
            const std::string where = std::string(name) + " " + m.context.toStdString() + ": " + m.source.toStdString();
            // A finished message has no type, so unfinished entries fail, and so do vanished and
            // obsolete ones still kept in the file.
            EXPECT_EQ(m.type, QString()) << where;
            ASSERT_FALSE(m.translations.isEmpty()) << where;
            // Each plural form is checked by itself, so every form needs the source's
            // placeholders, the number included.
            for (const QString& t : m.translations) {
                EXPECT_FALSE(t.isEmpty()) << where;
                EXPECT_EQ(placeholders(t), placeholders(m.source)) << where << " -> " << t.toStdString();
                // Only the number of access keys has to agree. The letter may differ, as in
                // "&File" and "&Datei".
                EXPECT_EQ(t.count(accessKey), m.source.count(accessKey)) << where << " -> " << t.toStdString();
                EXPECT_FALSE(t.contains(QLatin1Char('<'))) << where;
            }
        }
    }
}

} // namespace
