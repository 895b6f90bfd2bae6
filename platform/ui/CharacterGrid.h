#pragma once
// A grid of characters drawn in one face, each cell with its code point below it. Only the cells in
// view are drawn, so a face with tens of thousands of characters opens and scrolls at once. Screen
// readers read each cell as its code point and name; Ctrl+C copies the current character.
#include "Control.h"

#include <QFont>
#include <QList>
#include <functional>

class QTableView;

namespace ui {

class CharacterGridModel;

class CharacterGrid : public Control {
public:
    CharacterGrid(const QString& name, QWidget* parent);
    ~CharacterGrid() override;

    // The characters to show, in order, drawn in face; nothing else is drawn in their place.
    void SetCharacters(QList<char32_t> characters, const QFont& face);
    qsizetype Count() const;
    char32_t CharacterAt(qsizetype position) const;

    // The current cell's position among the characters, -1 for none.
    qsizetype Current() const;
    void SetCurrent(qsizetype position);
    // Copies the current character to the clipboard.
    void CopyCurrent() const;
    void SetFocus();

    // Names each character for screen readers and tooltips.
    std::function<QString(char32_t)> NameOf;
    std::function<void(qsizetype position)> CurrentChanged;

    QTableView* View() const;
    // Cells across: as many as fit the width.
    int Columns() const;

private:
    void Relayout();
    std::unique_ptr<CharacterGridModel> m_model;
};

} // namespace ui
