// View, Characters and View, Properties: every character of the selected face, and its facts.
#include "frmMain.h"

#include "FaceFactsPage.h"
#include "fontfacts/ShownText.h"
#include "frmCharacters.h"
#include "frmLog.h"
#include "modMain.h"
#include "runtime/ErrObject.h"

#include <QCoreApplication>
#include <QMenu>

namespace {

// The facts as a table a reader scans down: labels at the left, long addresses wrapped.
const QString FactsStyle = QStringLiteral(
    "<style>h1{font-size:150%}table.facts th{text-align:left;vertical-align:top;padding-right:1em;font-weight:normal;"
    "color:#555}table.facts td,table.files td{overflow-wrap:anywhere}table.files th{text-align:left}</style>");
// The lines each style is drawn with: the face's own letters, not the user's markup.
const QString StyleSample = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ abcdefghijklmnopqrstuvwxyz 0123456789");

// The selected face and its device; false where a device, or nothing, is selected.
bool SelectedFace(ui::TreeView& tree, QString& face, QString& device, bool& resident)
{
    if (!tree.HasSelectedItem())
        return false;
    const ui::Node& node = tree.SelectedItem();
    // The parent is needed as well as the tag, because the device is read from it below. On every
    // false return the three outputs keep the caller's values, so callers start resident at false.
    if (node.Tag != frmMain::FontTag || !node.HasParent())
        return false;
    face = node.Text();
    device = node.Parent().Key();
    // The node's image number doubles as GDI's font type flags, so changing a face's image changes
    // this test. DEVICE_FONTTYPE is 2: an image of 2 or 6 under a printer gives true, 4 (TrueType)
    // gives false. Under the screen's branch it is false whatever the flags.
    resident = device != frmMain::ScreenKey && (static_cast<gdi::DWORD>(node.Image()) & gdi::DEVICE_FONTTYPE);
    return true;
}

} // namespace

void frmMain::UpdateFaceCommands()
{
    QString face, device;
    bool resident = false;
    const bool selected = SelectedFace(*tvFontTree, face, device, resident);
    // A printer's resident face still has properties to show, but its characters cannot be drawn
    // on the screen. The click handlers repeat these same tests, so the two must change together.
    mnuViewCharacters->SetEnabled(selected && !resident);
    mnuViewProperties->SetEnabled(selected);
}

void frmMain::mnuViewCharacters_Click()
{
    try {
        QString face, device;
        bool resident = false;
        if (!SelectedFace(*tvFontTree, face, device, resident) || resident)
            return;
        auto characters = std::make_unique<frmCharacters>();
        characters->Load();
        // The face has to be set before the modal Show, which does not return until the window is
        // closed.
        characters->ShowFace(face);
        characters->Show(ui::vbModal, this);
    } catch (...) {
        modMain::ReportCurrentError(QStringLiteral("frmMain:mnuViewCharacters_Click"),
            QCoreApplication::translate("frmMain", "Critical error showing the face's characters."), true);
    }
}

void frmMain::mnuViewProperties_Click()
{
    try {
        QString face, device;
        bool resident = false;
        if (!SelectedFace(*tvFontTree, face, device, resident))
            return;
        QString page;
        // A resident face's facts are asked of the printer by device and face name; other faces
        // are read from their font files.
        if (resident) {
            page = FaceFactsPage::ResidentFontHTML(device, face, gdi::PrinterFontFacts(device, face));
        } else {
            const QList<fontfacts::FaceFile> files = fontfacts::FilesOfFamily(face);
            QList<fontfacts::FaceFacts> facts;
            // Only the low 16 bits of the index are passed on, so 0x20001 is read as 1. StylesHTML
            // below gets the files with their indexes whole.
            for (const fontfacts::FaceFile& file : files)
                facts.append(fontfacts::ReadFaceFacts(file.path, file.index & 0xFFFF));
            // With no files found, facts is empty and the page is still built from it; only the
            // style samples are left out.
            page = FaceFactsPage::FactsHTML(face, facts);
            if (!files.isEmpty())
                page += FaceFactsPage::StylesHTML(face, files, StyleSample);
        }
        auto log = std::make_unique<frmLog>();
        log->Load();
        log->SetCaption(QCoreApplication::translate("frmMain", "Properties - %1").arg(fontfacts::Visible(face)));
        log->DisplayHTML(FactsStyle + page);
        log->Show(ui::vbModal);
    } catch (...) {
        modMain::ReportCurrentError(QStringLiteral("frmMain:mnuViewProperties_Click"),
            QCoreApplication::translate("frmMain", "Critical error showing the face's properties."), true);
    }
}
