#pragma once
// A tree view whose node images come from an image list.
#include "Control.h"

class QTreeWidget;

namespace ui {

class ImageList;

class TreeView : public Control {
public:
    TreeView(const QString& name, QWidget* parent);
    void SetImageList(const ImageList* images) { m_images = images; }
    const ImageList* ImageListOf() const { return m_images; }

private:
    QTreeWidget* m_tree;
    const ImageList* m_images = nullptr;
};

} // namespace ui
