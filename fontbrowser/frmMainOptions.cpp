// Tools, Options: the options dialog, and the preview again when its text was stored.
#include "frmMain.h"

#include "frmOptions.h"
#include "modForms.h"
#include "modMain.h"

#include <QCoreApplication>

// Shows the options dialog modally and, after OK, redraws the selected node's page, because the
// samples read the custom text only while a page is being built. After an error, a dialog that is
// still loaded is unloaded before it is destroyed.
void frmMain::mnuToolsOptions_Click()
{
    std::unique_ptr<frmOptions> options;
    try {
        options = std::make_unique<frmOptions>();
        options->Show(ui::vbModal);
        if (options->OKPressed())
            CreateDisplay(tvFontTree->SelectedItem().Index());
        options.reset();
    } catch (...) {
        modMain::ReportCurrentError(QStringLiteral("frmMain:mnuToolsOptions_Click"),
            QCoreApplication::translate("frmMain", "Critical error, unable to display the options."), true);
        if (options && IsFormLoaded(options.get()))
            options->Unload();
        options.reset();
    }
}
