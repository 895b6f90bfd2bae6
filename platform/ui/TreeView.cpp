#include "TreeView.h"

#include <QHeaderView>
#include <QTreeWidget>

namespace ui {

TreeView::TreeView(const QString& name, QWidget* parent)
    : Control(name, new QTreeWidget(parent))
    , m_tree(static_cast<QTreeWidget*>(Widget()))
{
    m_tree->setHeaderHidden(true);
    m_tree->setColumnCount(1);
    m_tree->setSortingEnabled(false);
    m_tree->setIconSize(QSize(16, 16));
    m_tree->setUniformRowHeights(true);
}

} // namespace ui
