#pragma once
// The characters window: every character a face has, in a grid drawn in the face, a field that
// finds them by name, code point or the character itself, and the current one shown large with
// its details.
#include "fontfacts/CharacterNames.h"
#include "ui/CharacterGrid.h"
#include "ui/Form.h"
#include "ui/Label.h"
#include "ui/StatusBar.h"
#include "ui/TextBox.h"

class frmCharacters : public ui::Form {
public:
    frmCharacters();

    ui::Label* lblFind;
    ui::TextBox* txtFind;
    ui::CharacterGrid* grdCharacters;
    ui::Label* lblGlyph;
    ui::Label* lblDetails;
    ui::StatusBar* sbStatus;

    // Shows the characters of the face's file (the regular face of the family where it has
    // several); false, with the window left empty, where no file of it can be read.
    bool ShowFace(const QString& faceName);
    const fontfacts::CharacterIndex& Index() const { return m_index; }

    // What the details show of a character: its code point, name and encodings.
    static QString DetailsOf(char32_t c);

protected:
    void Form_Load() override;
    void Form_Resize() override;

private:
    void txtFind_Change();
    void grdCharacters_CurrentChanged(qsizetype position);
    void ShowCount();

    QString m_face;
    fontfacts::CharacterIndex m_index;
    qsizetype m_shown = 0;
};
