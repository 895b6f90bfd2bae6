#pragma once
// A text label. Its font can only be a face the screen offers: naming any other raises
// error 380 (invalid property value), as does a size outside 1 to 2048 points.
#include "Control.h"

#include <QColor>
#include <functional>

namespace ui {

class LabelWidget;

class Label : public Control {
public:
    Label(const QString& name, QWidget* parent);
    ~Label() override;
    QString Caption() const;
    void SetCaption(const QString& caption);

    QString FontName() const;
    void SetFontName(const QString& faceName);
    float FontSize() const;
    void SetFontSize(float points);
    void SetFontBold(bool bold);
    void SetFontItalic(bool italic);
    void SetFontUnderline(bool underline);
    void SetFontStrikethru(bool strikethru);

    void SetForeColor(const QColor& color);
    // Makes the label act as a link: a hand while the mouse is over it, a tab stop with a focus
    // frame, Enter or Space click it, and screen readers see a link they can press.
    void SetLink();

    // Runs when the user clicks the label.
    std::function<void()> Click;

private:
    LabelWidget* m_label;
};

} // namespace ui
