/*
 * Lets the user edit the custom display text and stores it through clsSettings. The constructor
 * lays out the controls, and Form_Load then fills the box and remembers both the stored text and
 * what the box made of it. OK compares the box with that second copy to tell an edit from an
 * untouched text, saves, and closes the dialog; Cancel closes it without saving. The caller learns
 * from OKPressed whether anything was stored.
 */
#include "frmOptions.h"

#include "clsSettings.h"
#include "modForms.h"
#include "modMain.h"
#include "runtime/ErrObject.h"

#include <QCoreApplication>
#include <algorithm>

frmOptions::frmOptions()
    : ui::Form(QStringLiteral("frmOptions"))
{
    SetCaption(QCoreApplication::translate("frmOptions", "Program Options"));
    SetBorderStyle(ui::vbFixedDialog);
    SetStartUpPosition(ui::vbStartUpOwner);
    SetClientSize(7095, 1440);

    fraCustomText = Add(std::make_unique<ui::Frame>(QStringLiteral("fraCustomText"), Client()));
    fraCustomText->SetCaption(QCoreApplication::translate("frmOptions", " Custom Display Text "));
    fraCustomText->Move(120, 120, 5535, 1215);
    fraCustomText->SetTabIndex(0);

    txtCustom = Add(std::make_unique<ui::TextBox>(QStringLiteral("txtCustom"), fraCustomText->Inside()));
    // Measured from the frame's inside: 120 + 5295 leaves 120 of its 5535 width free on the right.
    txtCustom->Move(120, 240, 5295, 855);
    txtCustom->SetMaxLength(255);
    txtCustom->SetToolTipText(
        QCoreApplication::translate("frmOptions", "Enter text that you want displayed in the font display area."));
    txtCustom->Widget()->setAccessibleName(QCoreApplication::translate("frmOptions", "Custom Display Text"));
    txtCustom->SetTabIndex(1);

    cmdOK = Add(std::make_unique<ui::CommandButton>(QStringLiteral("cmdOK"), Client()));
    cmdOK->SetCaption(QCoreApplication::translate("frmOptions", "OK"));
    cmdOK->Move(6000, 240, 975, 315);
    cmdOK->SetDefault(true);
    cmdOK->SetTabIndex(2);
    cmdOK->Click = [this] { cmdOK_Click(); };

    cmdCancel = Add(std::make_unique<ui::CommandButton>(QStringLiteral("cmdCancel"), Client()));
    cmdCancel->SetCaption(QCoreApplication::translate("frmOptions", "Cancel"));
    cmdCancel->Move(6000, 600, 975, 315);
    cmdCancel->SetCancel(true);
    cmdCancel->SetTabIndex(3);
    cmdCancel->Click = [this] { cmdCancel_Click(); };

    // Both buttons as wide as the longer caption needs; the dialog grows by what they gain.
    const double buttons = std::max(
        ButtonWidth(*cmdOK, { cmdOK->Caption() }, 975), ButtonWidth(*cmdCancel, { cmdCancel->Caption() }, 975));
    cmdOK->Move(6000, 240, buttons, 315);
    cmdCancel->Move(6000, 600, buttons, 315);
    // If a caption needs 1200, both buttons become 1200 wide and the client 7095 + 1200 - 975 =
    // 7320, which keeps the 120 margin to their right.
    SetClientSize(7095 + buttons - 975, 1440);
}

void frmOptions::Form_Load()
{
    m_storedText = clsSettings().CustomText();
    txtCustom->SetText(m_storedText);
    // Read back from the box, not copied from m_storedText: of 300 stored characters the box keeps
    // 255, and comparing with the full text would make an untouched box look edited.
    m_shownText = txtCustom->Text();
    m_bOKPressed = false;
}

void frmOptions::cmdOK_Click()
{
    try {
        // The box holds only the first 255 characters of a longer stored text: unedited, the
        // stored text is written back whole rather than cut to what the box shows.
        const QString text = txtCustom->Text();
        clsSettings().SetCustomText(text == m_shownText ? m_storedText : text);
        // Set only after the save has returned, so a save that throws leaves it false although the
        // dialog closes all the same.
        m_bOKPressed = true;
        Unload();
    } catch (...) {
        modMain::ReportCurrentError(QStringLiteral("frmOptions:cmdOK_Click"),
            QCoreApplication::translate("frmOptions", "Critical error, unable to save the options."), true);
        Unload();
    }
}

void frmOptions::cmdCancel_Click()
{
    // m_bOKPressed keeps the false that Form_Load gave it.
    Unload();
}
