// File, Test Font: a font file that is not installed, added for as long as its preview is open.
#include "frmMain.h"

#include "runtime/FileSystem.h"

#include "FontFilePage.h"
#include "clsFilename.h"
#include "frmLog.h"
#include "modFile.h"
#include "modFonts.h"
#include "modMain.h"
#include "runtime/App.h"
#include "runtime/ErrObject.h"
#include "runtime/MsgBox.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// The program's own folder holds the temporary resource where it is the program's own (a build
// folder) and writable; an installed program never writes into its prefix, even as root: the user's
// private runtime folder holds it instead.
QString ResourceFolder()
{
    const QString own = rt::App::Path();
    if (rt::App::OwnsFolder() && rt::FileSystem::FolderWritable(own))
        return own;
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return runtime.isEmpty() ? QDir::tempPath() : runtime;
}

void Inform(const QString& text)
{
    rt::MsgBox(text, rt::vbInformation + rt::vbOKOnly, modMain::ProductTitle);
}

} // namespace

void frmMain::mnuFileTest_Click()
{
    QString chosen;
    if (SelectTestFont(chosen))
        PreviewFontFile(chosen);
}

void frmMain::PreviewFontFile(const QString& chosen)
{
    QString resource;
    bool temporary = false;
    std::int32_t added = 0;
    try {
        clsFilename name;
        name.SetFullPath(chosen);
        resource = chosen;

        if (name.Ext().toLower() == QLatin1String("ttf")) {
            resource = UniqueFilename(ResourceFolder() + QStringLiteral("/tmpresource.fot"));
            if (gdi::CreateScalableFontResourceA(
                    0, QFile::encodeName(resource).constData(), QFile::encodeName(chosen).constData(), nullptr)
                == 0) {
                Inform(QCoreApplication::translate(
                    "frmMain", "Failed to prepare the specified font resource for previewing."));
                return;
            }
            temporary = true;
        }

        added = gdi::AddFontResourceA(QFile::encodeName(resource).constData());
        if (added == 0) {
            Inform(QCoreApplication::translate("frmMain", "Failed to load the specified font resource."));
            if (temporary) {
                temporary = false;
                DeleteFile(resource);
            }
            return;
        }
        NotifyFontChange();

        // The faces the file itself holds, each drawn in a name of its own: not the first screen
        // face missing from the tree, which finds nothing for a face already installed, and may
        // find another program's font.
        const QString page = FontFilePage::HTML(gdi::ResourceFaces(QFile::encodeName(resource).constData()));

        {
            auto log = std::make_unique<frmLog>();
            log->Load();
            log->SetCaption(QCoreApplication::translate("frmMain", "View font resource"));
            log->DisplayHTML(page);
            log->OfferInstall([this, chosen] { return InstallFontFile(chosen); });
            log->Show(ui::vbModal);
        }

        // Each undo step clears its mark, so that a failure after it does not undo it twice.
        gdi::RemoveFontResourceA(QFile::encodeName(resource).constData());
        added = 0;
        if (temporary) {
            temporary = false;
            DeleteFile(resource);
        }
        NotifyFontChange();
    } catch (...) {
        modMain::ReportCurrentError(QStringLiteral("frmMain:mnuFileTest_Click"),
            QCoreApplication::translate("frmMain", "Critical error preparing font preview."), true);
        if (added > 0)
            rt::IgnoringErrors([&] { gdi::RemoveFontResourceA(QFile::encodeName(resource).constData()); });
        if (temporary)
            rt::IgnoringErrors([&] { DeleteFile(resource); });
        rt::IgnoringErrors([] { NotifyFontChange(); });
    }
}

bool frmMain::SelectTestFont(QString& path)
{
    try {
        dlgCommon.DialogTitle = QCoreApplication::translate("frmMain", "Select Font Resource");
        dlgCommon.FileName = path;
        // The platform reads more formats than the resource types: they follow, and anything last.
        dlgCommon.Filter
            = QCoreApplication::translate("frmMain", "Font Resource (*.fon;*.fnt;*.ttf;*.ttc;*.fot;*.oft;*.pfm)")
            + QStringLiteral("|*.fon;*.fnt;*.ttf;*.ttc;*.fot;*.oft;*.pfm|")
            + QCoreApplication::translate("frmMain", "OpenType (*.otf;*.otc)") + QStringLiteral("|*.otf;*.otc|")
            + QCoreApplication::translate("frmMain", "Type 1 (*.pfb;*.pfa)") + QStringLiteral("|*.pfb;*.pfa|")
            + QCoreApplication::translate("frmMain", "Bitmap fonts (*.pcf;*.bdf)") + QStringLiteral("|*.pcf;*.bdf|")
            + QCoreApplication::translate("frmMain", "Web fonts (*.woff;*.woff2)") + QStringLiteral("|*.woff;*.woff2|")
            + QCoreApplication::translate("frmMain", "All files (*)") + QStringLiteral("|*");
        dlgCommon.FilterIndex = 1;
        dlgCommon.Flags = ui::cdlOFNPathMustExist | ui::cdlOFNFileMustExist | ui::cdlOFNExplorer | ui::cdlOFNLongNames;
        dlgCommon.DefaultExt = QString();
        dlgCommon.CancelError = true;
        dlgCommon.ShowOpen();
        path = dlgCommon.FileName;
        return true;
    } catch (const rt::RuntimeError& e) {
        if (e.Number() != rt::errCancel)
            modMain::ReportCurrentError(QStringLiteral("frmMain:SelectTestFont"),
                QCoreApplication::translate("frmMain", "Critical error while trying to display system dialog."), true);
        return false;
    } catch (...) {
        modMain::ReportCurrentError(QStringLiteral("frmMain:SelectTestFont"),
            QCoreApplication::translate("frmMain", "Critical error while trying to display system dialog."), true);
        return false;
    }
}
