#pragma once
// The options dialog: the user's own sample sentence.
#include "ui/CommandButton.h"
#include "ui/Form.h"
#include "ui/Frame.h"
#include "ui/TextBox.h"

class frmOptions : public ui::Form {
public:
    frmOptions();

    ui::Frame* fraCustomText;
    ui::TextBox* txtCustom;
    ui::CommandButton* cmdOK;
    ui::CommandButton* cmdCancel;

    // True only once the text has been stored through OK.
    bool OKPressed() const { return m_bOKPressed; }

    void cmdOK_Click();
    void cmdCancel_Click();

protected:
    void Form_Load() override;

private:
    bool m_bOKPressed = false;
    // The text as stored and as the box shows it (at most 255 characters of it).
    QString m_storedText;
    QString m_shownText;
};
