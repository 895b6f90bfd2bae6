#pragma once
// A toolbar of buttons keyed by text. A two-state (check) button flips its value between
// unpressed (0) and pressed (1) when clicked, before ButtonClick reports the click; setting its
// value from code reports nothing. Each button is a tab stop, named after its key for screen readers.
#include "Control.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QAction;
class QToolBar;

namespace ui {

class ImageList;

enum ButtonStyle { tbrDefault = 0, tbrCheck = 1 };

class ToolbarButton {
public:
    ToolbarButton(QString key, QAction* action, ButtonStyle style);
    ToolbarButton(const ToolbarButton&) = delete;
    ToolbarButton& operator=(const ToolbarButton&) = delete;

    const QString& Key() const { return m_key; }
    ButtonStyle Style() const { return m_style; }
    std::int32_t Value() const;
    void SetValue(std::int32_t value);
    QString ToolTipText() const;
    QString Image() const { return m_image; }
    QAction* Action() const { return m_action; }

private:
    friend class Toolbar;
    QString m_key;
    QAction* m_action;
    ButtonStyle m_style;
    QString m_image;
    bool m_settingValue = false;
};

class Toolbar : public Control {
public:
    Toolbar(const QString& name, QWidget* parent);

    void SetImageList(const ImageList* images) { m_images = images; }
    // Appends a button whose image is the list's image of imageKey.
    ToolbarButton* AddButton(const QString& key, const QString& imageKey, const QString& toolTip, ButtonStyle style);
    std::int32_t ButtonCount() const { return static_cast<std::int32_t>(m_buttons.size()); }
    // 1-based index; raise error 35601 when absent.
    ToolbarButton& Button(std::int32_t index) const;
    ToolbarButton& Button(const QString& key) const;

    std::function<void(ToolbarButton&)> ButtonClick;

private:
    QToolBar* m_bar;
    const ImageList* m_images = nullptr;
    std::vector<std::unique_ptr<ToolbarButton>> m_buttons;
};

} // namespace ui
