#pragma once
// A tree view with the classic node semantics: keys unique across the whole tree (compared
// exactly), 1-based indexes in order of addition, a tag and an image index into the tree's image
// list per node. The tree's own sorting is off unless asked for. Several nodes can be selected
// together (Ctrl and Shift with a click or the arrow keys, Ctrl+Space, Ctrl+A); the selected item
// is the current node, the row with the focus, which Ctrl and the arrow keys move without selecting.
// NodeClick runs when the user clicks a node (also the one already selected), moves the selected
// item with the keyboard or changes which nodes are selected: once for each key or click, after
// the selection has settled. Collapse runs when a node is collapsed, after its own nodes have left
// the selection and the selected item has moved up to it if it was inside.
// A filter hides faces of the branches as a search does; hidden nodes stay nodes, with their index,
// key and relations, so Children, Child, Next and LastSibling still walk every one.
#include "Control.h"

#include <QHash>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QTreeWidget;
class QTreeWidgetItem;

namespace ui {

class ImageList;
class TreeView;
class TreeWidget;

enum TreeRelationship { tvwFirst = 0, tvwLast = 1, tvwNext = 2, tvwPrevious = 3, tvwChild = 4 };

class Node {
public:
    Node(TreeView& tree, std::int32_t index, QString key, QTreeWidgetItem* item);
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    std::int32_t Index() const { return m_index; }
    const QString& Key() const { return m_key; }
    QString Text() const;
    void SetText(const QString& text);
    std::int32_t Image() const { return m_image; }
    // Raises error 35601 for an index the tree's image list does not have.
    void SetImage(std::int32_t image);
    QString Tag;

    std::int32_t Children() const;
    // These raise error 91 (object not set) where there is no such node.
    Node& Child() const;
    Node& Next() const;
    Node& LastSibling() const;
    Node& Parent() const;
    bool HasParent() const;

    bool Expanded() const;
    void SetExpanded(bool expanded);
    // Scrolls the tree so that the node's row shows, opening the branches above it.
    void EnsureVisible();

    QTreeWidgetItem* Item() const { return m_item; }

private:
    TreeView& m_tree;
    std::int32_t m_index;
    QString m_key;
    QTreeWidgetItem* m_item;
    std::int32_t m_image = 0;
};

class TreeView : public Control {
public:
    TreeView(const QString& name, QWidget* parent);
    ~TreeView() override;

    void SetImageList(const ImageList* images) { m_images = images; }
    const ImageList* ImageListOf() const { return m_images; }

    bool Sorted() const;
    void SetSorted(bool sorted);

    // The Nodes collection.
    // Adds a node; with no relative it goes after the last top-level node. Raises 35602 for a key
    // already in the tree and 35601 for a relative that is not.
    Node& AddNode(const QString& relative, TreeRelationship relationship, const QString& key, const QString& text,
        std::int32_t image);
    Node& AddNode(const QString& key, const QString& text, std::int32_t image)
    {
        return AddNode({}, tvwLast, key, text, image);
    }
    std::int32_t NodeCount() const { return static_cast<std::int32_t>(m_nodes.size()); }
    // Raise 35600 (index out of bounds) or 35601 (element not found).
    Node& Nodes(std::int32_t index) const;
    Node& Nodes(const QString& key) const;
    bool HasKey(const QString& key) const { return m_keys.contains(key); }
    void ClearNodes();

    // The current node. Raises error 91 when there is none.
    Node& SelectedItem() const;
    bool HasSelectedItem() const;
    // Makes a node the selected item and the only node selected; runs no event.
    void SetSelectedItem(Node& node);
    // Makes a node the selected item and leaves which nodes are selected as it is; runs no event.
    void MoveSelectedItem(Node& node);
    // Every node selected, in tree order (the order the tree shows them in with every branch open),
    // the hidden ones too. The selected item is among them only while it is selected.
    std::vector<Node*> SelectedNodes() const;
    // Selects exactly these nodes; the selected item stays where it is. Runs no event.
    void SelectNodes(const std::vector<Node*>& nodes);

    std::function<void(Node&)> NodeClick;
    std::function<void(Node&)> Collapse;

    Node* NodeOf(const QTreeWidgetItem* item) const;
    // The node of an item; raises error 91 when there is none.
    Node& NodeAt(const QTreeWidgetItem* item) const;
    QTreeWidget* Tree() const { return m_tree; }

    // Names the hidden column too, which screen readers read as the column's header.
    void SetAccessibleName(const QString& name) override;

    // Shows, of the children of each top-level node, those whose entry in shown (by node index
    // minus one; missing entries show) is true, and hides the others; top-level nodes always show.
    // A top-level node with children of which none shows gets note as a row in their place: a
    // disabled row that is no node (not selectable, never among Children, Child, Next or
    // LastSibling, nor a node of any event). Branches with a shown child are expanded; the
    // expanded state that the tree had before the first filter comes back with ClearFilter. Only
    // rows that change are touched, in one pass. Raises no event, and leaves the selection as it
    // is, even on a node it hides.
    void SetFilter(const std::vector<bool>& shown, const QString& note);
    // Everything shown again, the notes gone and the branches expanded as before the filter, but
    // for the one holding the selected item, which stays open; the nodes of a branch it closes
    // leave the selection. Raises no event.
    void ClearFilter();
    bool Filtered() const { return m_filtered; }
    // Reads what a filter needs of the rows ahead of the first one, so that it does not wait for it.
    void PrepareFilter();
    // Not hidden by the filter.
    bool Shown(const Node& node) const;

private:
    friend class Node;
    // The children of an item that are nodes: a note, when it has one, is its last child.
    int NodeChildren(const QTreeWidgetItem* item) const;
    bool m_filtered = false;
    std::vector<bool> m_hidden; // by node index minus one
    QHash<const QTreeWidgetItem*, QTreeWidgetItem*> m_notes; // by the branch that shows them
    std::vector<std::pair<QTreeWidgetItem*, bool>> m_expandedBefore;
    bool m_quiet = false; // changes made by the filter raise no event
    int m_precisionBefore = 1000; // rows the column's width was measured over before the filter
    // The node index of each row of each top-level node, for the filter: reading them from the
    // rows took a third of a keystroke at 10,000 faces.
    const std::vector<std::int32_t>& RowNodes(int topLevelRow);
    std::vector<std::vector<std::int32_t>> m_rowNodes;
    std::int32_t m_rowNodesFor = -1; // the node count they were read at
    QTreeWidget* m_tree;
    const ImageList* m_images = nullptr;
    std::vector<std::unique_ptr<Node>> m_nodes;
    QHash<QString, std::int32_t> m_keys;
    bool m_selectingFromCode = false;
    QTreeWidgetItem* m_changedByPress = nullptr;
    // What a key or a click changed, reported when the widget has handled it (see NodeClick).
    friend class TreeWidget;
    void InputBegins();
    void InputEnds();
    int m_inputDepth = 0;
    bool m_inputMovedCurrent = false;
    bool m_inputSelected = false;
    QTreeWidgetItem* m_inputClicked = nullptr;
    // A change of the selection alone from outside any input (a screen reader's), reported once
    // the change is whole.
    bool m_selectionToReport = false;
    void SelectionChanged();
    void DeselectInside(QTreeWidgetItem* branch);
};

} // namespace ui
