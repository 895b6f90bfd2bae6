/*
 * Loads the characters of one face into an index, shows them in a grid and narrows them as the
 * user types. ShowFace replaces m_index, and txtFind_Change picks its subset from that index and
 * hands it to the grid. The grid reports its current position to grdCharacters_CurrentChanged,
 * which fills the large glyph and the details. m_shown holds how many characters the grid was last
 * given, and ShowCount compares it with the size of the index. The index therefore has to be
 * replaced before the field or the count is touched.
 */
#include "frmCharacters.h"

#include "fontfacts/FaceFacts.h"
#include "fontfacts/FaceFiles.h"
#include "fontfacts/ShownText.h"
#include "modMain.h"
#include "ui/Twips.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QTableView>
#include <limits>

namespace {

QString Hex(uint value, int digits)
{
    // The digits are a minimum, and longer values are not cut: with 4 digits, 0x41 gives "0041"
    // and 0x1F600 gives "1F600".
    return QString::number(value, 16).toUpper().rightJustified(digits, u'0');
}

// Escape in a field with text clears it; in an empty one, or anywhere else, it closes the window.
class EscapeKeys final : public QObject {
public:
    EscapeKeys(QLineEdit* find, std::function<void()> close, QObject* parent)
        : QObject(parent)
        , m_find(find)
        , m_close(std::move(close))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The type is tested first, so the cast is made only on key events. Returning false lets
        // the event go on to its widget.
        if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->key() != Qt::Key_Escape)
            return false;
        // One filter watches both the field and the grid, so the watched object decides whether
        // there is text to clear first.
        if (watched == m_find && !m_find->text().isEmpty()) {
            m_find->clear();
            return true;
        }
        m_close();
        return true;
    }

private:
    QLineEdit* m_find;
    std::function<void()> m_close;
};

// A count for a text's plural form; no face holds more characters than an int counts.
int Count(qsizetype n)
{
    // Clamped before the cast, so a larger size becomes the largest int instead of wrapping to a
    // wrong or negative count.
    return static_cast<int>(std::min<qsizetype>(n, std::numeric_limits<int>::max()));
}

} // namespace

frmCharacters::frmCharacters()
    : ui::Form(QStringLiteral("frmCharacters"))
{
    SetCaption(QCoreApplication::translate("frmCharacters", "Characters"));
    sbStatus = Add(std::make_unique<ui::StatusBar>(QStringLiteral("sbStatus"), Client()));
    // The only panel; ShowCount writes to it as Panels(1).
    sbStatus->AddPanel(QString(), 0, QString());
    sbStatus->SetAccessibleName(QCoreApplication::translate("frmCharacters", "Status"));
    lblFind = Add(std::make_unique<ui::Label>(QStringLiteral("lblFind"), Client()));
    lblFind->SetCaption(QCoreApplication::translate("frmCharacters", "&Find:"));
    txtFind = Add(std::make_unique<ui::TextBox>(QStringLiteral("txtFind"), Client()));
    txtFind->SetAccessibleName(QCoreApplication::translate("frmCharacters", "Find characters"));
    txtFind->Edit()->setPlaceholderText(
        QCoreApplication::translate("frmCharacters", "Name, code point (U+20AC) or character"));
    txtFind->Edit()->setClearButtonEnabled(true);
    txtFind->SetTabIndex(0);
    grdCharacters = Add(std::make_unique<ui::CharacterGrid>(QStringLiteral("grdCharacters"), Client()));
    grdCharacters->SetAccessibleName(QCoreApplication::translate("frmCharacters", "Characters"));
    grdCharacters->SetTabIndex(1);
    grdCharacters->NameOf = [](char32_t c) { return fontfacts::CharacterName(c); };
    // The position counts within the list the grid was last given, which during a search is not
    // the position in m_index.
    grdCharacters->CurrentChanged = [this](qsizetype position) { grdCharacters_CurrentChanged(position); };
    lblGlyph = Add(std::make_unique<ui::Label>(QStringLiteral("lblGlyph"), Client()));
    lblGlyph->SetAccessibleName(QCoreApplication::translate("frmCharacters", "Character"));
    lblDetails = Add(std::make_unique<ui::Label>(QStringLiteral("lblDetails"), Client()));
    lblDetails->SetAccessibleName(QCoreApplication::translate("frmCharacters", "Details"));
    if (auto* label = qobject_cast<QLabel*>(lblDetails->Widget())) {
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        label->setWordWrap(true);
        // Plain text keeps the HTML line of the details as written; as rich text, a reference such
        // as &#65; would show as the letter A.
        label->setTextFormat(Qt::PlainText);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    }
    if (auto* label = qobject_cast<QLabel*>(lblGlyph->Widget())) {
        label->setAlignment(Qt::AlignCenter);
        label->setTextFormat(Qt::PlainText);
    }
    // The buddy makes the caption's access key move the focus into the field.
    if (auto* label = qobject_cast<QLabel*>(lblFind->Widget()))
        label->setBuddy(txtFind->Edit());
    // textChanged also fires when code changes the text, so clearing the field with Escape
    // restores the full list without further work.
    QObject::connect(txtFind->Edit(), &QLineEdit::textChanged, txtFind->Edit(), [this] { txtFind_Change(); });
    // Enter or Down in the field moves into the characters it found.
    QObject::connect(txtFind->Edit(), &QLineEdit::returnPressed, txtFind->Edit(), [this] {
        // With no current character the position is below 0, and the first one is taken; otherwise
        // the user's place is kept.
        grdCharacters->SetCurrent(std::max<qsizetype>(grdCharacters->Current(), 0));
        grdCharacters->SetFocus();
    });
    // The field owns the filter, so the filter is deleted with it and its pointer to the field
    // does not outlive the field.
    auto* keys = new EscapeKeys(
        txtFind->Edit(), [this] { Unload(); }, txtFind->Edit());
    txtFind->Edit()->installEventFilter(keys);
    grdCharacters->View()->installEventFilter(keys);
}

void frmCharacters::Form_Load()
{
    Move(1200, 1200, 10500, 7200);
}

bool frmCharacters::ShowFace(const QString& faceName)
{
    m_face = faceName;
    SetCaption(QCoreApplication::translate("frmCharacters", "Characters - %1").arg(fontfacts::Visible(faceName)));
    QList<char32_t> characters;
    // Files are tried in the order given, and the first that yields characters wins; coverage is
    // not merged across files. If none does, the list stays empty and the method ends by returning
    // false.
    for (const fontfacts::FaceFile& file : fontfacts::FilesOfFamily(faceName)) {
        characters = fontfacts::ReadCoverage(file.path, file.index);
        if (!characters.isEmpty())
            break;
    }
    m_index = fontfacts::CharacterIndex(std::move(characters));
    QFont face(faceName);
    grdCharacters->SetCharacters(m_index.Characters(), face);
    // Set here as well as in txtFind_Change, because clearing a field that is already empty
    // signals no change and the handler would not run.
    m_shown = m_index.Size();
    try {
        lblGlyph->SetFontName(faceName);
        lblGlyph->SetFontSize(48);
    } catch (...) {
        // A face the screen no longer has keeps the label's own font; the grid shows the boxes.
    }
    // Stays after the new index is in place: clearing an old query can run txtFind_Change, which
    // reads m_index and m_face.
    txtFind->SetText(QString());
    grdCharacters->SetCurrent(0);
    ShowCount();
    return m_index.Size() > 0;
}

void frmCharacters::txtFind_Change()
{
    const QString query = txtFind->Text();
    QList<char32_t> shown;
    // Blanks alone count as no query and show everything. Trimming serves this test only; Find
    // gets the text as typed.
    if (query.trimmed().isEmpty()) {
        shown = m_index.Characters();
    } else {
        // Find returns positions in the index, which are turned into characters here; the grid
        // keeps the order Find gives.
        const QList<qsizetype> found = m_index.Find(query);
        shown.reserve(found.size());
        for (const qsizetype at : found)
            shown.append(m_index.Characters()[at]);
    }
    // Taken before the list is moved into the grid, after which its size can no longer be relied
    // on.
    m_shown = shown.size();
    grdCharacters->SetCharacters(std::move(shown), QFont(m_face));
    grdCharacters->SetCurrent(0);
    // An empty result has no character to make current, so -1 is passed by hand to clear the glyph
    // and details of the previous one.
    if (m_shown == 0)
        grdCharacters_CurrentChanged(-1);
    ShowCount();
}

void frmCharacters::ShowCount()
{
    // The empty index is tested first, since 0 shown of 0 would also pass as a full list. In the
    // last case translate puts the total in %Ln and chooses the plural by it, then arg fills %1:
    // 12 found among 230 reads "12 of 230 characters".
    const QLocale locale;
    QString text;
    if (m_index.Size() == 0)
        text = QCoreApplication::translate("frmCharacters", "This face has no characters that can be read.");
    else if (m_shown == m_index.Size())
        text = QCoreApplication::translate("frmCharacters", "%Ln characters", nullptr, Count(m_index.Size()));
    else
        text = QCoreApplication::translate("frmCharacters", "%1 of %Ln characters", nullptr, Count(m_index.Size()))
                   .arg(locale.toString(static_cast<qlonglong>(m_shown)));
    sbStatus->Panels(1).SetText(text);
}

// For U+20AC the encodings are E2 82 AC in UTF-8, 20AC in UTF-16 and &#8364; in HTML. A character
// above U+FFFF takes two UTF-16 units: U+1F600 gives D83D DE00.
QString frmCharacters::DetailsOf(char32_t c)
{
    QString utf8;
    // The cast to quint8 matters where char is signed: without it the byte E2 would widen to
    // FFFFFFE2.
    for (const char byte : QString::fromUcs4(&c, 1).toUtf8())
        utf8 += (utf8.isEmpty() ? QString() : QStringLiteral(" ")) + Hex(static_cast<quint8>(byte), 2);
    QString utf16;
    for (const QChar unit : QString::fromUcs4(&c, 1))
        utf16 += (utf16.isEmpty() ? QString() : QStringLiteral(" ")) + Hex(unit.unicode(), 4);
    return QStringLiteral("U+%1\n%2\nUTF-8: %3\nUTF-16: %4\nHTML: &#%5;")
        .arg(Hex(static_cast<uint>(c), 4), fontfacts::CharacterName(c), utf8, utf16,
            QString::number(static_cast<uint>(c)));
}

void frmCharacters::grdCharacters_CurrentChanged(qsizetype position)
{
    if (position < 0) {
        lblGlyph->SetCaption(QString());
        lblDetails->SetCaption(QString());
        return;
    }
    const char32_t c = grdCharacters->CharacterAt(position);
    if (auto* label = qobject_cast<QLabel*>(lblGlyph->Widget()))
        label->setText(QString::fromUcs4(&c, 1)); // as text: a character is never markup
    lblGlyph->SetAccessibleName(QStringLiteral("U+") + Hex(static_cast<uint>(c), 4));
    if (auto* label = qobject_cast<QLabel*>(lblDetails->Widget()))
        label->setText(DetailsOf(c));
}

void frmCharacters::Form_Resize()
{
    if (WindowState() == ui::vbMinimized)
        return;
    try {
        // In a client area 10000 wide the grid runs from 120 to 6760 and the side column from 6880
        // to 9880, which leaves a margin of 120 at both edges and between them.
        const double margin = 120, side = 3000;
        const double status = sbStatus->Visible() ? sbStatus->Height() : 0;
        // The label is as wide as its words need in the user's language, and no narrower than in English.
        const double find = std::max(600.0, ui::TwipsX(lblFind->Widget()->sizeHint().width()));
        lblFind->Move(margin, margin + 45, find, 255);
        txtFind->Move(margin + find + 60, margin, std::max(0.0, ScaleWidth() - 2 * margin - find - 60), 330);
        const double top = margin + 330 + 120;
        const double height = std::max(0.0, ScaleHeight() - top - status - margin);
        // A window too small for the fixed parts would give negative sizes here, so they stop at
        // 0.
        grdCharacters->Move(margin, top, std::max(0.0, ScaleWidth() - 3 * margin - side), height);
        lblGlyph->Move(ScaleWidth() - margin - side, top, side, 2100);
        // The details start 2220 below the top: 2100 for the glyph and a gap of 120.
        lblDetails->Move(ScaleWidth() - margin - side, top + 2220, side, std::max(0.0, height - 2220));
    } catch (...) {
        modMain::ReportCurrentError(QStringLiteral("frmCharacters:Form_Resize"),
            QCoreApplication::translate(
                "frmCharacters", "Critical error while attempting to update the display state."),
            true);
    }
}
