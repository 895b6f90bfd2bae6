#pragma once
// A tree view with the classic node semantics: keys unique across the whole tree (compared
// exactly), 1-based indexes in order of addition, a tag and an image index into the tree's image
// list per node. The tree's own sorting is off unless asked for. NodeClick runs when the user
// clicks a node (also the one already selected) or moves the selection with the keyboard;
// Collapse runs when a node is collapsed, after the selection has moved up to it if it was inside.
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

    // Raises error 91 when no node is selected.
    Node& SelectedItem() const;
    bool HasSelectedItem() const;
    // Selects a node from code; runs no event.
    void SetSelectedItem(Node& node);

    std::function<void(Node&)> NodeClick;
    std::function<void(Node&)> Collapse;

    Node* NodeOf(const QTreeWidgetItem* item) const;
    // The node of an item; raises error 91 when there is none.
    Node& NodeAt(const QTreeWidgetItem* item) const;
    QTreeWidget* Tree() const { return m_tree; }

    // Names the hidden column too, which screen readers read as the column's header.
    void SetAccessibleName(const QString& name) override;

private:
    friend class Node;
    QTreeWidget* m_tree;
    const ImageList* m_images = nullptr;
    std::vector<std::unique_ptr<Node>> m_nodes;
    QHash<QString, std::int32_t> m_keys;
    bool m_selectingFromCode = false;
    QTreeWidgetItem* m_changedByPress = nullptr;
};

} // namespace ui
