#pragma once
// A status bar docked along the bottom of its window's client area, with text panels found by
// 1-based index or by key. A panel of width 0 takes the space the others leave. Screen readers see a
// status bar whose panels read as their text (or as the name given them); a panel with no key
// and no text is only space, and they do not see it.
#include "Control.h"

#include <cstdint>
#include <memory>
#include <vector>

class QLabel;

namespace ui {

class Panel {
public:
    Panel(QString key, QLabel* label);
    const QString& Key() const { return m_key; }
    QString Text() const;
    void SetText(const QString& text);
    QString ToolTipText() const;
    double Width() const;
    // Widens a panel of fixed width, never narrows it, to hold a word it shows at times: the bar
    // then does not shift when the word comes and goes.
    void MakeRoomFor(const QString& word);
    // What screen readers read instead of the text, as it changes with it.
    void SetAccessibleName(const QString& name);
    QString AccessibleName() const;

private:
    QString m_key;
    QLabel* m_label;
};

class StatusBar : public Control {
public:
    StatusBar(const QString& name, QWidget* parent);
    // widthTwips 0 gives a panel that springs to fill the bar.
    Panel* AddPanel(const QString& key, double widthTwips, const QString& toolTip);
    std::int32_t PanelCount() const { return static_cast<std::int32_t>(m_panels.size()); }
    // Raise error 35601 when absent.
    Panel& Panels(std::int32_t index) const;
    Panel& Panels(const QString& key) const;

private:
    std::vector<std::unique_ptr<Panel>> m_panels;
};

} // namespace ui
