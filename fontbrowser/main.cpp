// Glyphx: the font browser.
#include "modMain.h"
#include "runtime/Forms.h"
#include "ui/Process.h"

#include <QApplication>

int main(int argc, char** argv)
{
    ui::PrepareProcess();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("glyphx"));
    // The program ends when its last window is unloaded, hidden ones included.
    QApplication::setQuitOnLastWindowClosed(false);
    modMain::Main();
    int rc = 0;
    if (rt::Forms::Count() > 0)
        rc = QApplication::exec();
    modMain::ReleaseMainForm();
    return rc;
}
