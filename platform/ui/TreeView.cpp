#include "TreeView.h"

#include "Accessibility.h"
#include "ImageList.h"
#include "runtime/ErrObject.h"

#include "Event.h"
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QScopedValueRollback>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>
#include <optional>
#include <utility>

namespace ui {

namespace {

constexpr std::int32_t errIndexOutOfBounds = 35600;

// Clears the press marker before the tree handles a press, so that a press that changes the
// selection is told apart from a click on the node already selected.
class PressWatcher final : public QObject {
public:
    PressWatcher(QObject* parent, QTreeWidgetItem*& marker)
        : QObject(parent)
        , m_marker(marker)
    {
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonDblClick)
            m_marker = nullptr;
        return false;
    }

private:
    QTreeWidgetItem*& m_marker;
};

} // namespace

// The tree's widget: tells its control when it starts and ends handling a key or a click, so
// that the control reports what the input changed once, when the selection has settled.
class TreeWidget final : public QTreeWidget {
public:
    TreeWidget(QWidget* parent, TreeView& owner)
        : QTreeWidget(parent)
        , m_owner(owner)
    {
    }
    QModelIndex IndexOf(const QTreeWidgetItem* item) const { return indexFromItem(item); }
    // Makes the item current as the command says, whatever keys are held, and the row that Shift
    // selects from next.
    void SetCurrentFromCode(const QTreeWidgetItem* item, QItemSelectionModel::SelectionFlags command)
    {
        const QScopedValueRollback fromCode(m_codeCommand, std::optional(command));
        setCurrentIndex(indexFromItem(item));
    }

protected:
    void mousePressEvent(QMouseEvent* e) override
    {
        Handle([&] { QTreeWidget::mousePressEvent(e); });
    }
    void mouseMoveEvent(QMouseEvent* e) override
    {
        Handle([&] { QTreeWidget::mouseMoveEvent(e); });
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        Handle([&] { QTreeWidget::mouseReleaseEvent(e); });
    }
    void mouseDoubleClickEvent(QMouseEvent* e) override
    {
        Handle([&] { QTreeWidget::mouseDoubleClickEvent(e); });
    }
    void keyPressEvent(QKeyEvent* e) override
    {
        Handle([&] { QTreeWidget::keyPressEvent(e); });
    }

    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index, const QEvent* event) const override
    {
        if (m_codeCommand)
            return *m_codeCommand;
        const QEvent::Type type = event ? event->type() : QEvent::None;
        if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease) {
            // A click beside the rows leaves the selection as it is, as it did when one node alone
            // could be selected.
            if (!index.isValid())
                return QItemSelectionModel::NoUpdate;
            // A plain press on a row of a selection of several makes it the only one at once:
            // rows are not dragged anywhere, so there is no release to wait for.
            const auto* mouse = static_cast<const QMouseEvent*>(event);
            if (type == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton
                && !(mouse->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier))
                && selectionModel()->isSelected(index))
                return QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows;
        }
        return QTreeWidget::selectionCommand(index, event);
    }

private:
    template <class F> void Handle(F&& handle)
    {
        // The control goes before its widget when the window is torn down.
        const QPointer<QObject> life = m_life;
        if (life)
            m_owner.InputBegins();
        struct Ends {
            const QPointer<QObject>& life;
            TreeView& owner;
            ~Ends()
            {
                if (life)
                    owner.InputEnds();
            }
        } ends { life, m_owner };
        handle();
    }

    friend class TreeView;
    TreeView& m_owner;
    QPointer<QObject> m_life; // the control's, set once it is made
    std::optional<QItemSelectionModel::SelectionFlags> m_codeCommand;
};

Node::Node(TreeView& tree, std::int32_t index, QString key, QTreeWidgetItem* item)
    : m_tree(tree)
    , m_index(index)
    , m_key(std::move(key))
    , m_item(item)
{
}

QString Node::Text() const
{
    return m_item->text(0);
}
void Node::SetText(const QString& text)
{
    m_item->setText(0, text);
    m_item->setToolTip(0, text);
}

void Node::SetImage(std::int32_t image)
{
    if (image == 0) {
        m_item->setIcon(0, QIcon());
    } else {
        if (!m_tree.m_images)
            rt::Raise(rt::errElementNotFound);
        m_item->setIcon(0, m_tree.m_images->Item(image));
    }
    m_image = image;
}

std::int32_t Node::Children() const
{
    return m_tree.NodeChildren(m_item);
}

Node& Node::Child() const
{
    if (m_tree.NodeChildren(m_item) == 0)
        rt::Raise(rt::errObjectNotSet);
    return m_tree.NodeAt(m_item->child(0));
}

namespace {
// Where an item was last found among its siblings: walking a device's thousands of faces with Next
// would otherwise search the list from its start for every one.
struct Place {
    const QTreeWidgetItem* item = nullptr;
    int at = -1;
};
thread_local Place g_lastPlace;

QTreeWidgetItem* SiblingAt(QTreeWidgetItem* item, int at)
{
    QTreeWidgetItem* parent = item->parent();
    return parent ? parent->child(at) : item->treeWidget()->topLevelItem(at);
}

// count: the siblings that are nodes.
QTreeWidgetItem* Sibling(QTreeWidgetItem* item, int count, int offset, bool last)
{
    QTreeWidgetItem* parent = item->parent();
    QTreeWidget* tree = item->treeWidget();
    int want = count - 1;
    if (!last) {
        int at = g_lastPlace.item == item ? g_lastPlace.at : -1;
        if (at < 0 || SiblingAt(item, at) != item)
            at = parent ? parent->indexOfChild(item) : tree->indexOfTopLevelItem(item);
        want = at + offset;
    }
    if (want < 0 || want >= count)
        return nullptr;
    QTreeWidgetItem* found = SiblingAt(item, want);
    // The walk asks for the last sibling between steps; that answer must not push out its place.
    if (!last)
        g_lastPlace = { found, want };
    return found;
}
} // namespace

Node& Node::Next() const
{
    QTreeWidgetItem* next = Sibling(m_item, m_tree.NodeChildren(m_item->parent()), 1, false);
    if (!next)
        rt::Raise(rt::errObjectNotSet);
    return m_tree.NodeAt(next);
}

Node& Node::LastSibling() const
{
    return m_tree.NodeAt(Sibling(m_item, m_tree.NodeChildren(m_item->parent()), 0, true));
}

Node& Node::Parent() const
{
    if (!m_item->parent())
        rt::Raise(rt::errObjectNotSet);
    return m_tree.NodeAt(m_item->parent());
}

bool Node::HasParent() const
{
    return m_item->parent() != nullptr;
}

bool Node::Expanded() const
{
    return m_item->isExpanded();
}
void Node::SetExpanded(bool expanded)
{
    m_item->setExpanded(expanded);
}
void Node::EnsureVisible()
{
    m_item->treeWidget()->scrollToItem(m_item);
}

TreeView::TreeView(const QString& name, QWidget* parent)
    : Control(name, new TreeWidget(parent, *this))
    , m_tree(static_cast<QTreeWidget*>(Widget()))
{
    static_cast<TreeWidget*>(m_tree)->m_life = Life();
    m_tree->setHeaderHidden(true);
    m_tree->setColumnCount(1);
    m_tree->setHeaderLabels({ QString() });
    // The column is as wide as its widest row so long names scroll sideways instead of being cut.
    m_tree->header()->setStretchLastSection(false);
    m_tree->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_tree->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_tree->setSortingEnabled(false);
    m_tree->setIconSize(QSize(16, 16));
    m_tree->setUniformRowHeights(true);
    m_tree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    SetAccessibleMultiSelectable(m_tree);
    m_tree->viewport()->installEventFilter(new PressWatcher(Life(), m_changedByPress));

    QObject::connect(m_tree, &QTreeWidget::currentItemChanged, Life(), [this](QTreeWidgetItem* current) {
        if (m_selectingFromCode || m_quiet || !current)
            return;
        if (m_inputDepth > 0) {
            m_inputMovedCurrent = true;
            return;
        }
        m_selectionToReport = false; // this report covers it
        m_changedByPress = current;
        if (Node* n = NodeOf(current))
            RaiseEvent("NodeClick", NodeClick, *n);
    });
    QObject::connect(m_tree, &QTreeWidget::itemClicked, Life(), [this](QTreeWidgetItem* item) {
        if (m_inputDepth > 0) {
            m_inputClicked = item;
            return;
        }
        if (item == m_changedByPress) { // already reported when the press selected it
            m_changedByPress = nullptr;
            return;
        }
        if (Node* n = NodeOf(item))
            RaiseEvent("NodeClick", NodeClick, *n);
    });
    QObject::connect(m_tree, &QTreeWidget::itemSelectionChanged, Life(), [this] { SelectionChanged(); });
    QObject::connect(m_tree, &QTreeWidget::itemCollapsed, Life(), [this](QTreeWidgetItem* item) {
        Node* collapsed = NodeOf(item);
        if (!collapsed || m_quiet)
            return;
        // What goes out of sight leaves the selection, and the selected item moves up to the branch.
        DeselectInside(item);
        for (QTreeWidgetItem* s = m_tree->currentItem(); s; s = s->parent())
            if (s->parent() == item) {
                SetSelectedItem(*collapsed);
                break;
            }
        RaiseEvent("Collapse", Collapse, *collapsed);
    });
}

TreeView::~TreeView() = default;

bool TreeView::Sorted() const
{
    return m_tree->isSortingEnabled();
}

void TreeView::SetSorted(bool sorted)
{
    m_tree->setSortingEnabled(sorted);
    if (sorted)
        m_tree->sortItems(0, Qt::AscendingOrder);
}

Node& TreeView::AddNode(
    const QString& relative, TreeRelationship relationship, const QString& key, const QString& text, std::int32_t image)
{
    if (!key.isEmpty() && m_keys.contains(key))
        rt::Raise(rt::errKeyNotUnique);
    Node* rel = nullptr;
    if (!relative.isEmpty())
        rel = &Nodes(relative);

    // The item is made whole before it goes into the tree: each change to an item in the tree is
    // announced to the view, and a device's faces are added by the thousand.
    auto* item = new QTreeWidgetItem(QStringList { text });
    item->setToolTip(0, text); // long names are cut in a narrow tree
    const auto index = static_cast<std::int32_t>(m_nodes.size() + 1);
    item->setData(0, Qt::UserRole, index);
    auto node = std::make_unique<Node>(*this, index, key, item);
    try {
        node->SetImage(image);
    } catch (...) {
        delete item; // a bad image leaves no half-added node behind
        throw;
    }

    if (!rel) {
        if (relationship == tvwFirst)
            m_tree->insertTopLevelItem(0, item);
        else
            m_tree->addTopLevelItem(item);
    } else {
        QTreeWidgetItem* r = rel->Item();
        QTreeWidgetItem* parent = r->parent();
        const auto insertAt = [&](int at) {
            if (parent)
                parent->insertChild(at, item);
            else
                m_tree->insertTopLevelItem(at, item);
        };
        switch (relationship) {
        case tvwChild:
            r->insertChild(NodeChildren(r), item); // before a filter's note
            break;
        case tvwFirst:
            insertAt(0);
            break;
        case tvwLast:
            insertAt(parent ? NodeChildren(parent) : m_tree->topLevelItemCount());
            break;
        case tvwNext:
            insertAt((parent ? parent->indexOfChild(r) : m_tree->indexOfTopLevelItem(r)) + 1);
            break;
        case tvwPrevious:
            insertAt(parent ? parent->indexOfChild(r) : m_tree->indexOfTopLevelItem(r));
            break;
        }
    }
    m_nodes.push_back(std::move(node));
    if (!key.isEmpty())
        m_keys.insert(key, index);
    return *m_nodes.back();
}

Node& TreeView::Nodes(std::int32_t index) const
{
    if (index < 1 || index > NodeCount())
        rt::Raise(errIndexOutOfBounds, {}, QStringLiteral("Index out of bounds"));
    return *m_nodes[static_cast<std::size_t>(index - 1)];
}

Node& TreeView::Nodes(const QString& key) const
{
    const auto it = m_keys.constFind(key);
    if (it == m_keys.constEnd())
        rt::Raise(rt::errElementNotFound);
    return Nodes(*it);
}

void TreeView::ClearNodes()
{
    if (m_filtered)
        m_tree->header()->setResizeContentsPrecision(m_precisionBefore);
    m_selectingFromCode = true;
    m_tree->clear();
    m_selectingFromCode = false;
    m_changedByPress = nullptr;
    m_inputClicked = nullptr;
    m_keys.clear();
    m_nodes.clear();
    m_filtered = false;
    m_hidden.clear();
    m_notes.clear();
    m_expandedBefore.clear();
    m_rowNodes.clear();
    m_rowNodesFor = -1;
}

bool TreeView::HasSelectedItem() const
{
    return m_tree->currentItem() != nullptr;
}

Node& TreeView::SelectedItem() const
{
    Node* n = NodeOf(m_tree->currentItem());
    if (!n)
        rt::Raise(rt::errObjectNotSet);
    return *n;
}

void TreeView::SetSelectedItem(Node& node)
{
    const QScopedValueRollback fromCode(m_selectingFromCode, true);
    static_cast<TreeWidget*>(m_tree)->SetCurrentFromCode(
        node.Item(), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void TreeView::MoveSelectedItem(Node& node)
{
    const QScopedValueRollback fromCode(m_selectingFromCode, true);
    static_cast<TreeWidget*>(m_tree)->SetCurrentFromCode(node.Item(), QItemSelectionModel::NoUpdate);
}

namespace {
// Where a row is in tree order: its row under each of the items above it, from the top.
std::vector<int> PlaceOf(const QModelIndex& index)
{
    std::vector<int> place;
    for (QModelIndex at = index; at.isValid(); at = at.parent())
        place.push_back(at.row());
    std::reverse(place.begin(), place.end());
    return place;
}
} // namespace

std::vector<Node*> TreeView::SelectedNodes() const
{
    // Read from the selection's ranges, not by asking each of thousands of rows.
    std::vector<std::pair<std::vector<int>, Node*>> found;
    const QAbstractItemModel* model = m_tree->model();
    for (const QItemSelectionRange& range : m_tree->selectionModel()->selection()) {
        if (range.left() > 0)
            continue;
        const std::vector<int> parent = PlaceOf(range.parent());
        for (int row = range.top(); row <= range.bottom(); ++row) {
            const QModelIndex index = model->index(row, 0, range.parent());
            const int nodeIndex = index.data(Qt::UserRole).toInt();
            if (nodeIndex < 1 || nodeIndex > NodeCount())
                continue; // a note, or an item of no node
            std::vector<int> place = parent;
            place.push_back(row);
            found.emplace_back(std::move(place), m_nodes[static_cast<std::size_t>(nodeIndex - 1)].get());
        }
    }
    std::sort(found.begin(), found.end());
    std::vector<Node*> nodes;
    nodes.reserve(found.size());
    for (const auto& [place, node] : found)
        if (nodes.empty() || nodes.back() != node)
            nodes.push_back(node);
    return nodes;
}

void TreeView::SelectNodes(const std::vector<Node*>& nodes)
{
    const auto* widget = static_cast<const TreeWidget*>(m_tree);
    QItemSelection selection;
    for (const Node* node : nodes) {
        const QModelIndex index = widget->IndexOf(node->Item());
        selection.select(index, index);
    }
    const QScopedValueRollback fromCode(m_selectingFromCode, true);
    m_tree->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void TreeView::InputBegins()
{
    ++m_inputDepth;
}

void TreeView::InputEnds()
{
    if (--m_inputDepth > 0)
        return;
    const bool moved = std::exchange(m_inputMovedCurrent, false);
    const bool selected = std::exchange(m_inputSelected, false);
    QTreeWidgetItem* clicked = std::exchange(m_inputClicked, nullptr);
    if (clicked && clicked == m_changedByPress && !moved) {
        m_changedByPress = nullptr; // already reported when the press selected it
        clicked = nullptr;
    }
    if (!moved && !selected && !clicked)
        return;
    QTreeWidgetItem* current = m_tree->currentItem();
    // The click that ends a press already reported is not reported again.
    m_changedByPress = clicked ? nullptr : current;
    m_selectionToReport = false;
    Node* n = NodeOf(clicked && !moved && !selected ? clicked : current);
    if (n)
        RaiseEvent("NodeClick", NodeClick, *n);
}

void TreeView::SelectionChanged()
{
    if (m_selectingFromCode || m_quiet)
        return;
    if (m_inputDepth > 0) {
        m_inputSelected = true;
        return;
    }
    // Reported after what else the change brings, such as a new selected item, which reports it.
    if (m_selectionToReport)
        return;
    m_selectionToReport = true;
    QTimer::singleShot(0, Life(), [this] {
        if (!std::exchange(m_selectionToReport, false))
            return;
        if (Node* n = NodeOf(m_tree->currentItem()))
            RaiseEvent("NodeClick", NodeClick, *n);
    });
}

void TreeView::DeselectInside(QTreeWidgetItem* branch)
{
    const int count = branch->childCount();
    if (count == 0)
        return;
    const auto* widget = static_cast<const TreeWidget*>(m_tree);
    const QScopedValueRollback fromCode(m_selectingFromCode, true);
    m_tree->selectionModel()->select(
        QItemSelection(widget->IndexOf(branch->child(0)), widget->IndexOf(branch->child(count - 1))),
        QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
    for (int i = 0; i < count; ++i)
        if (branch->child(i)->childCount() > 0)
            DeselectInside(branch->child(i));
}

Node& TreeView::NodeAt(const QTreeWidgetItem* item) const
{
    Node* node = NodeOf(item);
    if (!node)
        rt::Raise(rt::errObjectNotSet); // an item with no node of ours
    return *node;
}

Node* TreeView::NodeOf(const QTreeWidgetItem* item) const
{
    if (!item)
        return nullptr;
    const int index = item->data(0, Qt::UserRole).toInt();
    if (index < 1 || index > NodeCount())
        return nullptr;
    return m_nodes[static_cast<std::size_t>(index - 1)].get();
}

void TreeView::SetAccessibleName(const QString& name)
{
    Control::SetAccessibleName(name);
    m_tree->setHeaderLabels({ name });
}

const std::vector<std::int32_t>& TreeView::RowNodes(int topLevelRow)
{
    const auto at = static_cast<std::size_t>(topLevelRow);
    if (m_rowNodes.size() != static_cast<std::size_t>(m_tree->topLevelItemCount()))
        m_rowNodes.assign(static_cast<std::size_t>(m_tree->topLevelItemCount()), {});
    QTreeWidgetItem* branch = m_tree->topLevelItem(topLevelRow);
    std::vector<std::int32_t>& rows = m_rowNodes[at];
    const int count = NodeChildren(branch);
    // Made again whenever the branch's rows may have changed: nodes are only ever added or all cleared.
    if (static_cast<int>(rows.size()) != count || m_rowNodesFor != NodeCount()) {
        if (m_rowNodesFor != NodeCount()) {
            for (auto& other : m_rowNodes)
                other.clear();
            m_rowNodesFor = NodeCount();
        }
        rows.resize(static_cast<std::size_t>(count));
        for (int r = 0; r < count; ++r)
            rows[static_cast<std::size_t>(r)] = branch->child(r)->data(0, Qt::UserRole).toInt();
    }
    return rows;
}

int TreeView::NodeChildren(const QTreeWidgetItem* item) const
{
    if (!item)
        return m_tree->topLevelItemCount();
    return item->childCount() - (m_notes.contains(item) ? 1 : 0);
}

bool TreeView::Shown(const Node& node) const
{
    const auto at = static_cast<std::size_t>(node.Index() - 1);
    return at >= m_hidden.size() || !m_hidden[at];
}

void TreeView::PrepareFilter()
{
    for (int t = 0; t < m_tree->topLevelItemCount(); ++t)
        RowNodes(t);
}

void TreeView::SetFilter(const std::vector<bool>& shown, const QString& note)
{
    const QScopedValueRollback quiet(m_quiet, true);
    if (!m_filtered) {
        m_expandedBefore.clear();
        for (int t = 0; t < m_tree->topLevelItemCount(); ++t)
            m_expandedBefore.emplace_back(m_tree->topLevelItem(t), m_tree->topLevelItem(t)->isExpanded());
        m_filtered = true;
        // The column fits the rows in sight while filtered: measuring a thousand rows' text at
        // every keystroke would take longer than the keystroke may.
        m_precisionBefore = m_tree->header()->resizeContentsPrecision();
        m_tree->header()->setResizeContentsPrecision(0);
    }
    m_hidden.resize(m_nodes.size(), false);
    const QAbstractItemModel* model = m_tree->model();
    for (int t = 0; t < m_tree->topLevelItemCount(); ++t) {
        QTreeWidgetItem* branch = m_tree->topLevelItem(t);
        const QModelIndex parent = model->index(t, 0);
        const int count = NodeChildren(branch);
        const std::vector<std::int32_t>& rows = RowNodes(t);
        int showing = 0;
        for (int r = 0; r < count; ++r) {
            const std::int32_t index = rows[static_cast<std::size_t>(r)];
            if (index < 1 || index > NodeCount()) {
                ++showing; // not a node of ours: left as it is
                continue;
            }
            const auto at = static_cast<std::size_t>(index - 1);
            const bool hide = at < shown.size() && !shown[at];
            showing += hide ? 0 : 1;
            if (m_hidden[at] != hide) {
                m_hidden[at] = hide;
                m_tree->setRowHidden(r, parent, hide);
            }
        }
        QTreeWidgetItem* noted = m_notes.value(branch);
        if (count > 0 && showing == 0) {
            if (!noted) {
                noted = new QTreeWidgetItem(QStringList { note });
                noted->setFlags(Qt::NoItemFlags);
                branch->addChild(noted);
                m_notes.insert(branch, noted);
            } else if (noted->text(0) != note) {
                noted->setText(0, note);
            }
        } else if (noted) {
            m_notes.remove(branch);
            delete noted;
        }
        if (count > 0 && !branch->isExpanded())
            branch->setExpanded(true);
    }
}

void TreeView::ClearFilter()
{
    if (!m_filtered)
        return;
    const QScopedValueRollback quiet(m_quiet, true);
    const QAbstractItemModel* model = m_tree->model();
    for (int t = 0; t < m_tree->topLevelItemCount(); ++t) {
        QTreeWidgetItem* branch = m_tree->topLevelItem(t);
        if (QTreeWidgetItem* noted = m_notes.take(branch))
            delete noted;
        const QModelIndex parent = model->index(t, 0);
        const std::vector<std::int32_t>& rows = RowNodes(t);
        for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
            const std::int32_t index = rows[static_cast<std::size_t>(r)];
            const auto at = static_cast<std::size_t>(index - 1);
            if (index >= 1 && at < m_hidden.size() && m_hidden[at])
                m_tree->setRowHidden(r, parent, false);
        }
    }
    m_notes.clear();
    m_hidden.clear();
    // The branch the user went into stays open, so that the selection is where they left it.
    const QTreeWidgetItem* holding = m_tree->currentItem();
    while (holding && holding->parent())
        holding = holding->parent();
    if (holding == m_tree->currentItem())
        holding = nullptr;
    for (const auto& [branch, expanded] : m_expandedBefore)
        if (m_tree->indexOfTopLevelItem(branch) >= 0 && branch != holding && branch->isExpanded() != expanded) {
            if (!expanded)
                DeselectInside(branch); // out of sight, out of the selection
            branch->setExpanded(expanded);
        }
    m_expandedBefore.clear();
    m_tree->header()->setResizeContentsPrecision(m_precisionBefore);
    m_filtered = false;
}

} // namespace ui
