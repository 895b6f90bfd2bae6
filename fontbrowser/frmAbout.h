#pragma once
// The about box: the program's name, its version and the maker's home page.
#include "ui/CommandButton.h"
#include "ui/Form.h"
#include "ui/Label.h"
#include "ui/PictureBox.h"

#include <array>

class frmAbout : public ui::Form {
public:
    frmAbout();

    ui::PictureBox* pbIcon;
    ui::Label* lblTitle;
    ui::Label* lblVersion;
    std::array<ui::Label*, 1> lblURL; // a control array of one
    ui::CommandButton* cmdOK;

    void cmdOK_Click();
    void lblURL_Click(int Index);

protected:
    void Form_Load() override;
};

// The maker's home page, as the about box shows it.
inline const QString MakerHomePage = QStringLiteral("http://orvane.example/");
