/*
 * Builds a fixed-size dialog in the constructor and fills in the window caption and version text
 * when the form loads, so both come from the running program. Add hands back the pointers that the
 * load and click handlers use later. Clicks reach those handlers through lambdas bound to the
 * form.
 */
#include "frmAbout.h"

#include "Icons.h"
#include "gdi/Gdi.h"
#include "modMain.h"
#include "modShell.h"
#include "runtime/App.h"

#include <QCoreApplication>
#include <QFont>
#include <QLabel>

frmAbout::frmAbout()
    : ui::Form(QStringLiteral("frmAbout"))
{
    SetBorderStyle(ui::vbFixedDialog);
    SetStartUpPosition(ui::vbStartUpOwner);
    SetClientSize(5280, 2160);
    SetIcon(Icons::Window());

    pbIcon = Add(std::make_unique<ui::PictureBox>(QStringLiteral("pbIcon"), Client()));
    // The 480 by 480 box fits the 32 by 32 pixel picture at 15 units to the pixel.
    pbIcon->Move(240, 240, 480, 480);
    pbIcon->SetPicture(Icons::Window().pixmap(32, 32));
    pbIcon->SetAccessibleName(QCoreApplication::translate("frmAbout", "Glyphary icon"));

    lblTitle = Add(std::make_unique<ui::Label>(QStringLiteral("lblTitle"), Client()));
    lblTitle->SetCaption(QStringLiteral("Orvane Glyphary"));
    lblTitle->Move(900, 240, 4200, 480);
    // Verdana, or the face that stands in for it on this screen.
    const QString face = gdi::NearestScreenFamily(QStringLiteral("Verdana"));
    // The three settings share one try, so a name that is refused also skips the size and the
    // bold.
    try {
        if (!face.isEmpty())
            lblTitle->SetFontName(face);
        lblTitle->SetFontSize(18);
        lblTitle->SetFontBold(true);
    } catch (...) {
        // The screen's own face then.
    }

    lblVersion = Add(std::make_unique<ui::Label>(QStringLiteral("lblVersion"), Client()));
    lblVersion->Move(900, 840, 4200, 300);

    lblURL[0] = Add(std::make_unique<ui::Label>(QStringLiteral("lblURL"), Client()));
    lblURL[0]->SetCaption(MakerHomePage);
    lblURL[0]->Move(900, 1200, 4200, 300);
    lblURL[0]->SetForeColor(QColor(0, 0, 255));
    lblURL[0]->SetLink();
    lblURL[0]->Click = [this] { lblURL_Click(0); };

    cmdOK = Add(std::make_unique<ui::CommandButton>(QStringLiteral("cmdOK"), Client()));
    cmdOK->SetCaption(QCoreApplication::translate("frmAbout", "OK"));
    cmdOK->Move(3960, 1680, 1095, 315);
    cmdOK->SetDefault(true);
    cmdOK->SetCancel(true);
    cmdOK->SetTabIndex(0);
    cmdOK->Click = [this] { cmdOK_Click(); };
}

void frmAbout::Form_Load()
{
    SetCaption(QCoreApplication::translate("frmAbout", "About %1").arg(modMain::ProductTitle));
    // Each arg fills the lowest place marker left, so the order matters: 2, 1 and 7 give "Version
    // : 2.1 (Build 7)".
    lblVersion->SetCaption(QCoreApplication::translate("frmAbout", "Version : %1.%2 (Build %3)")
                               .arg(rt::App::Major())
                               .arg(rt::App::Minor())
                               .arg(rt::App::Revision()));
}

void frmAbout::cmdOK_Click()
{
    Unload();
}

void frmAbout::lblURL_Click(int Index)
{
    try {
        // The caption is both the text shown and the address opened. An index outside the array
        // throws from at() and is reported like a failed request.
        ShellOpen(lblURL.at(static_cast<std::size_t>(Index))->Caption());
    } catch (...) {
        modMain::ReportCurrentError(QStringLiteral("frmAbout:lblURL_Click"),
            QCoreApplication::translate("frmAbout", "Failed to request URL."), false);
    }
}
