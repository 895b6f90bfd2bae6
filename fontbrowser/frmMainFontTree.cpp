// The font tree of the main window: one branch per device, one leaf per face.
#include "frmMain.h"

#include "colFonts.h"
#include "modMain.h"
#include "runtime/ErrObject.h"

#include <QCoreApplication>

namespace {

enum DeviceType : std::int32_t { dtScreen = 1, dtPrinter = 2 };

} // namespace

void frmMain::InitialiseFonts()
{
    LoadFontTree();
    tvFontTree->SetSelectedItem(tvFontTree->Nodes(ScreenKey));
    CreateDisplay(tvFontTree->SelectedItem().Index());
}

void frmMain::LoadFontTree()
{
    tvFontTree->ClearNodes();
    tvFontTree->SetSorted(false);
    {
        const gdi::WindowDC screen(hWnd());
        AddDeviceFonts(ScreenKey, dtScreen, screen.hDC());
    }
    for (gdi::Printer& printer : gdi::Printers())
        AddDeviceFonts(printer.DeviceName(), dtPrinter, printer.hDC());
}

void frmMain::AddDeviceFonts(const QString& strDevice, std::int32_t lType, gdi::HDC hDC)
{
    // The screen's branch is shown in the user's language; its key, which the program looks it up
    // by, stays. A printer is named as CUPS names it.
    const QString shown = strDevice == ScreenKey ? QCoreApplication::translate("frmMain", "Screen Fonts") : strDevice;
    ui::Node& device = tvFontTree->AddNode(strDevice, shown, lType);
    device.Tag = DeviceTag;
    colFonts fonts;
    fonts.GetFonts(hDC);
    for (const colFonts::Record& font : fonts) {
        ui::Node& face
            = tvFontTree->AddNode(strDevice, ui::tvwChild, strDevice + font->FaceName, font->FaceName, font->FontType);
        face.Tag = FontTag;
    }
}

void frmMain::RenderSelectedNode(const char* procedure)
{
    try {
        CreateDisplay(tvFontTree->SelectedItem().Index());
    } catch (...) {
        modMain::ReportCurrentError(QStringLiteral("frmMain:") + QString::fromLatin1(procedure),
            QCoreApplication::translate("frmMain", "Critical error refreshing the display."), true);
        Unload();
    }
}

void frmMain::tvFontTree_NodeClick(ui::Node&)
{
    RenderSelectedNode("tvFontTree_NodeClick");
}

void frmMain::tvFontTree_Collapse(ui::Node&)
{
    RenderSelectedNode("tvFontTree_Collapse");
}
