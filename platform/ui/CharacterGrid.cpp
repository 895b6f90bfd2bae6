/*
 * Shows a list of characters as a table of cells and lets callers name a cell by one number, its
 * position in that list. CharacterGridModel turns positions into rows and columns and back, and
 * CellDelegate reads the same model to paint the glyph and its code point. A change of the view's
 * width runs Relayout, which picks a new number of columns and puts the current position back. The
 * model belongs to CharacterGrid, while the view and delegate only point to it, so the destructor
 * detaches the view first.
 */
#include "CharacterGrid.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QPainter>
#include <QResizeEvent>
#include <QStyledItemDelegate>
#include <QTableView>

namespace ui {

namespace {

constexpr int CellWidth = 64;
constexpr int CellHeight = 72;
constexpr int GlyphPixels = 28;

// A character above U+FFFF becomes two UTF-16 units here, so the string's length may be 2.
QString Text(char32_t c)
{
    return QString::fromUcs4(&c, 1);
}

// At least four hex digits, and more where the code needs them: 0x41 gives 0041 and 0x1F600 gives
// 1F600.
QString CodeText(char32_t c)
{
    return QString::number(static_cast<uint>(c), 16).toUpper().rightJustified(4, u'0');
}

} // namespace

class CharacterGridModel final : public QAbstractTableModel {
public:
    QList<char32_t> characters;
    QFont face;
    int columns = 16;
    // Points to the owner's NameOf rather than holding a copy, so a function assigned after
    // construction is used too.
    std::function<QString(char32_t)>* nameOf = nullptr;

    // Every change of characters or columns lays the whole grid out again: only its size is kept.
    template <typename Change> void Reset(Change change)
    {
        beginResetModel();
        change();
        endResetModel();
    }

    // Cells run left to right, then down: with 16 columns, row 2, column 3 is position 35. The
    // spare cells after the last character give -1, which flags, data and paint take as nothing
    // there. Widening the row first keeps the product in qsizetype.
    qsizetype PositionOf(const QModelIndex& index) const
    {
        if (!index.isValid())
            return -1;
        const qsizetype at = static_cast<qsizetype>(index.row()) * columns + index.column();
        return at < characters.size() ? at : -1;
    }
    QModelIndex IndexOf(qsizetype position) const
    {
        if (position < 0 || position >= characters.size())
            return {};
        return index(static_cast<int>(position / columns), static_cast<int>(position % columns));
    }
    int rowCount(const QModelIndex& parent) const override
    {
        // Rounds up so that a part-filled last row counts: 20 characters in 16 columns give 35 /
        // 16 = 2 rows, and no characters give 15 / 16 = 0. A valid parent has no rows because the
        // table is flat.
        return parent.isValid() ? 0 : static_cast<int>((characters.size() + columns - 1) / columns);
    }
    int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : columns; }
    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        return PositionOf(index) < 0 ? Qt::NoItemFlags : Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        const qsizetype at = PositionOf(index);
        if (at < 0)
            return {};
        const char32_t c = characters[at];
        switch (role) {
        case Qt::DisplayRole:
            return Text(c); // what Ctrl+C copies
        case Qt::ToolTipRole:
        case Qt::AccessibleTextRole: {
            const QString name = nameOf && *nameOf ? (*nameOf)(c) : QString();
            return QStringLiteral("U+") + CodeText(c) + (name.isEmpty() ? QString() : QLatin1Char(' ') + name);
        }
        default:
            return {};
        }
    }
};

namespace {

class CellDelegate final : public QStyledItemDelegate {
public:
    explicit CellDelegate(CharacterGridModel* model, QObject* parent)
        : QStyledItemDelegate(parent)
        , m_model(model)
    {
    }
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const qsizetype at = m_model->PositionOf(index);
        if (at < 0)
            return;
        const char32_t c = m_model->characters[at];
        painter->save();
        const QPalette& palette = option.palette;
        const bool selected = option.state & QStyle::State_Selected;
        if (selected)
            painter->fillRect(option.rect, palette.highlight());
        painter->setPen(selected ? palette.highlightedText().color() : palette.text().color());
        // Keeps the bottom 18 pixels for the code point: a 64 by 72 cell leaves the glyph 60 by
        // 52.
        const QRect glyph = option.rect.adjusted(2, 2, -2, -18);
        painter->setFont(m_model->face);
        painter->drawText(glyph, Qt::AlignCenter | Qt::TextSingleLine, Text(c));
        QFont small = option.font;
        small.setPixelSize(10);
        painter->setFont(small);
        painter->drawText(option.rect.adjusted(0, 0, 0, -3), Qt::AlignHCenter | Qt::AlignBottom, CodeText(c));
        if (option.state & QStyle::State_HasFocus) {
            painter->setPen(
                QPen(selected ? palette.highlightedText().color() : palette.text().color(), 1, Qt::DotLine));
            // drawRect with a one-pixel pen covers one pixel more than the rectangle's width and
            // height, hence -2 on the right and bottom for an even one-pixel margin.
            painter->drawRect(option.rect.adjusted(1, 1, -2, -2));
        }
        painter->restore();
    }
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return { CellWidth, CellHeight }; }

private:
    CharacterGridModel* m_model;
};

// Lays the cells out again when the width changes, keeping the current character.
class Grid final : public QTableView {
public:
    using QTableView::QTableView;
    std::function<void()> resized;

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QTableView::resizeEvent(event);
        // The number of columns depends on width alone, so a change of height resets nothing. The
        // function is empty until the constructor sets it.
        if (resized && event->size().width() != event->oldSize().width())
            resized();
    }
};

} // namespace

CharacterGrid::CharacterGrid(const QString& name, QWidget* parent)
    : Control(name, new Grid(parent))
    , m_model(std::make_unique<CharacterGridModel>())
{
    m_model->nameOf = &NameOf;
    auto* view = static_cast<Grid*>(Widget());
    view->setModel(m_model.get());
    view->setItemDelegate(new CellDelegate(m_model.get(), view));
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setSelectionBehavior(QAbstractItemView::SelectItems);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setShowGrid(true);
    view->setWordWrap(false);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    for (QHeaderView* header : { view->horizontalHeader(), view->verticalHeader() }) {
        header->hide();
        header->setSectionResizeMode(QHeaderView::Fixed);
        header->setMinimumSectionSize(1);
    }
    view->horizontalHeader()->setDefaultSectionSize(CellWidth);
    view->verticalHeader()->setDefaultSectionSize(CellHeight);
    view->resized = [this] { Relayout(); };
    QObject::connect(
        view->selectionModel(), &QItemSelectionModel::currentChanged, Life(), [this](const QModelIndex& current) {
            if (CurrentChanged)
                CurrentChanged(m_model->PositionOf(current));
        });
}

CharacterGrid::~CharacterGrid()
{
    // The view may outlive the wrapper while its window is torn down: it must not keep the model.
    if (QTableView* view = View())
        view->setModel(nullptr);
}

QTableView* CharacterGrid::View() const
{
    return static_cast<QTableView*>(Widget());
}

int CharacterGrid::Columns() const
{
    return m_model->columns;
}

void CharacterGrid::SetCharacters(QList<char32_t> characters, const QFont& face)
{
    m_model->Reset([&] {
        m_model->characters = std::move(characters);
        m_model->face = face;
        m_model->face.setPixelSize(GlyphPixels);
        // Only the face's own glyphs: a character it lacks shows its missing-glyph box.
        m_model->face.setStyleStrategy(QFont::StyleStrategy(QFont::NoFontMerging | QFont::PreferAntialias));
    });
    // The reset has dropped the current cell, so a new list starts with none; this call fits the
    // columns to the present width.
    Relayout();
}

// A viewport 1000 pixels wide gives 15 columns of 66 pixels, and one narrower than 64 keeps a
// single column of 64.
void CharacterGrid::Relayout()
{
    QTableView* view = View();
    const int width = view->viewport()->width();
    const int columns = std::max(1, width / CellWidth);
    // The cells share out the width between them, so that no strip is left at the right.
    view->horizontalHeader()->setDefaultSectionSize(std::max(CellWidth, width / columns));
    if (columns == m_model->columns)
        return;
    // Read before the reset, which clears the view's index. Position 35 moves from row 2, column 3
    // to row 2, column 5 when 16 columns become 15, and setting it again calls CurrentChanged.
    const qsizetype current = Current();
    m_model->Reset([&] { m_model->columns = columns; });
    if (current >= 0)
        SetCurrent(current);
}

qsizetype CharacterGrid::Count() const
{
    return m_model->characters.size();
}

char32_t CharacterGrid::CharacterAt(qsizetype position) const
{
    return position >= 0 && position < m_model->characters.size() ? m_model->characters[position] : 0;
}

qsizetype CharacterGrid::Current() const
{
    return m_model->PositionOf(View()->currentIndex());
}

// A position outside the list leaves the current cell as it was.
void CharacterGrid::SetCurrent(qsizetype position)
{
    const QModelIndex index = m_model->IndexOf(position);
    if (!index.isValid())
        return;
    View()->setCurrentIndex(index);
    View()->scrollTo(index);
}

void CharacterGrid::CopyCurrent() const
{
    const qsizetype at = Current();
    if (at >= 0)
        QApplication::clipboard()->setText(Text(m_model->characters[at]));
}

void CharacterGrid::SetFocus()
{
    View()->setFocus(Qt::OtherFocusReason);
}

} // namespace ui
