// The user's own fonts: File, Install Font and Remove Font, View, Refresh, and the tree's menu.
#include "frmMain.h"

#include "FontInstall.h"
#include "modMain.h"
#include "runtime/ErrObject.h"
#include "runtime/MsgBox.h"

#include <QCoreApplication>
#include <QFile>
#include <QMenu>
#include <QSet>
#include <QTreeWidget>

#include <algorithm>
#include <cerrno>

namespace {

// Carries out changes to the user's own font files and keeps the tree, the menus and the preview
// in step with them. Install and remove share one order: change the files, rescan the font
// folders, bring the program's list of installed fonts up to date, then rebuild the tree through
// RefreshFontTree, which also redraws the preview. The tree's selection is the shared state: it
// decides what Remove Font acts on and whether it is enabled. The command handlers defined here
// catch and report their own exceptions.
void Inform(const QString& text)
{
    rt::MsgBox(text, rt::vbExclamation + rt::vbOKOnly, modMain::ProductTitle);
}

// No is the default: both questions lose a file on Yes.
bool Confirm(const QString& text)
{
    return rt::MsgBox(text, rt::vbQuestion + rt::vbYesNo + rt::vbDefaultButton2, modMain::ProductTitle) == rt::vbYes;
}

} // namespace

// Meant to run once, when the menus and the tree exist: a second call would add the signal
// connections again, and each would then fire twice.
void frmMain::ConnectInstallCommands()
{
    mnuFileInstall->Click = [this] { mnuFileInstall_Click(); };
    mnuFileRemove->Click = [this] { mnuFileRemove_Click(); };
    mnuViewRefresh->Click = [this] { mnuViewRefresh_Click(); };
    mnuViewCharacters->Click = [this] { mnuViewCharacters_Click(); };
    mnuViewProperties->Click = [this] { mnuViewProperties_Click(); };
    // Enabled as the selection moves, so that their keys work only on a face.
    QObject::connect(tvFontTree->Tree(), &QTreeWidget::currentItemChanged, tvFontTree->Tree(),
        [this] { rt::IgnoringErrors([this] { UpdateFaceCommands(); }); });
    // Remove Font's tooltip says why a face cannot be removed.
    QMenu* file = mnuFile->Popup();
    file->setToolTipsVisible(true);
    // Worked out at each opening as well, not only when the selection moves, because the font
    // files can change in between.
    QObject::connect(
        file, &QMenu::aboutToShow, file, [this] { rt::IgnoringErrors([this] { UpdateRemoveCommand(); }); });
    QTreeWidget* tree = tvFontTree->Tree();
    // Qt emits customContextMenuRequested only under this policy.
    tree->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(
        tree, &QWidget::customContextMenuRequested, tree, [this](const QPoint& at) { tvFontTree_ContextMenu(at); });
}

void frmMain::tvFontTree_ContextMenu(const QPoint& at)
{
    try {
        QTreeWidget* tree = tvFontTree->Tree();
        // The right button picks the node it is on, as a click would; the menu key keeps the selection.
        QTreeWidgetItem* item = tree->itemAt(at);
        // A click on empty space, or on the node that is already current, neither moves the
        // selection nor redraws the preview.
        if (item && item != tree->currentItem()) {
            tvFontTree->SetSelectedItem(tvFontTree->NodeAt(item));
            CreateDisplay(tvFontTree->SelectedItem().Index());
        }
        // Needed before the menu is shown: the refresh tied to the File menu's opening does not
        // run for this one.
        UpdateRemoveCommand();
        QMenu menu(tree);
        menu.setToolTipsVisible(true);
        // The actions are the main menu's own, so state and tooltip are shared; QMenu does not
        // take ownership of them here, and they outlive this local menu.
        menu.addAction(mnuFileRemove->Action());
        menu.addSeparator();
        menu.addAction(mnuViewRefresh->Action());
        menu.addSeparator();
        menu.addAction(mnuViewCharacters->Action());
        menu.addAction(mnuViewProperties->Action());
        // With no item under the pointer the menu opens below the current item. A current item
        // that is not visible has an empty rectangle, and the requested point is used instead.
        const QRect place = tree->currentItem() ? tree->visualItemRect(tree->currentItem()) : QRect();
        menu.exec(tree->viewport()->mapToGlobal(item || place.isEmpty() ? at : place.bottomLeft()));
    } catch (...) {
        modMain::ReportCurrentError(QStringLiteral("frmMain:tvFontTree_ContextMenu"),
            QCoreApplication::translate("frmMain", "Critical error showing the font's menu."), true);
    }
}

// Starts from "not removable" and relaxes that only for a face directly under the screen's branch.
// A device node or a printer's face keeps the command disabled with the no-face tip.
void frmMain::UpdateRemoveCommand()
{
    bool removable = false;
    QString tip = FontInstall::Tip(FontInstall::NoFaceTipText);
    if (tvFontTree->HasSelectedItem()) {
        const ui::Node& node = tvFontTree->SelectedItem();
        if (node.Tag == FontTag && node.HasParent() && node.Parent().Key() == ScreenKey) {
            removable = FontInstall::Removable(node.Text());
            tip = FontInstall::Tip(removable ? FontInstall::RemoveTipText : FontInstall::SystemFontTipText);
        }
    }
    mnuFileRemove->SetEnabled(removable);
    mnuFileRemove->Action()->setToolTip(tip);
}

void frmMain::mnuFileInstall_Click()
{
    try {
        QString chosen;
        // False covers both a cancelled dialog and an error SelectTestFont has already reported,
        // so nothing more is said here.
        if (!SelectTestFont(chosen))
            return;
        InstallFontFile(chosen);
    } catch (...) {
        modMain::ReportCurrentError(QStringLiteral("frmMain:mnuFileInstall_Click"),
            QCoreApplication::translate("frmMain", "Critical error installing the font."), true);
    }
}

// Also serves as the install callback of the font file preview, which needs a plain yes or no: an
// exception is reported here and becomes false.
bool frmMain::InstallFontFile(const QString& path)
{
    try {
        return InstallFontFileAs(path);
    } catch (...) {
        modMain::ReportCurrentError(QStringLiteral("frmMain:InstallFontFile"),
            QCoreApplication::translate("frmMain", "Critical error installing the font."), true);
        return false;
    }
}

// Returns true only once the file is written and the tree rebuilt. An unreadable font, a declined
// replacement and a failed write each return false, the first and last with a message.
bool frmMain::InstallFontFileAs(const QString& path)
{
    const QByteArray source = QFile::encodeName(path);
    gdi::FontFileError why;
    const std::optional<gdi::FontFile> font = gdi::ReadFontFile(source, &why);
    if (!font) {
        Inform(FontInstall::NotAFontText(source, why.error));
        return false;
    }
    QByteArray folder = gdi::UserFontFolder();
    QByteArray name = gdi::InstalledFileName(source);
    bool replace = false;
    if (const auto installed = FontInstall::InstalledByUser(font->families)) {
        if (!Confirm(FontInstall::ReplaceText(*installed, source)))
            return false;
        // A replacement goes to the installed file's own path, not under the new file's name:
        // "/a/b.ttf" splits into the folder "/a" and the name "b.ttf".
        const qsizetype slash = installed->file.lastIndexOf('/');
        folder = installed->file.left(slash);
        name = installed->file.mid(slash + 1);
        replace = true;
    }
    int error = 0;
    const std::optional<QByteArray> placed = gdi::WriteFontFile(folder, name, font->bytes, replace, &error);
    if (!placed) {
        Inform(FontInstall::WriteFailedText(source, folder, error));
        return false;
    }
    gdi::RescanFontFolders();
    // Forgetting has to come before adding, or the faces just added would be dropped again.
    gdi::ForgetInstalledFont(*placed); // a replaced file's faces
    gdi::AddInstalledFont(*placed);
    // Built as AddDeviceFonts builds a face's key, device key plus face name, so the new face gets
    // selected. Should the tree lack that key, RefreshFontTree falls back to the earlier
    // selection.
    RefreshFontTree(ScreenKey + font->families.front());
    return true;
}

// Checks the selection again, asks, deletes, then rebuilds the tree. The node reference is of no
// use after the rebuild, which clears the nodes, so the neighbour is kept as a key.
void frmMain::mnuFileRemove_Click()
{
    try {
        if (!tvFontTree->HasSelectedItem())
            return;
        const ui::Node& node = tvFontTree->SelectedItem();
        std::vector<QByteArray> files;
        // The fonts may have changed since the menu was shown.
        if (node.Tag != FontTag || !node.HasParent() || node.Parent().Key() != ScreenKey
            || !FontInstall::Removable(node.Text(), &files)) {
            UpdateRemoveCommand();
            return;
        }
        const QString family = node.Text();
        if (!Confirm(FontInstall::RemoveText(family, files)))
            return;
        // Of faces side by side, the others stay so.
        const std::vector<ui::Node*> compared = ComparedFaces();
        // The face being removed is not counted. Of three compared faces two remain, which is
        // still a comparison; of two only one remains, and the neighbour is selected instead.
        const bool othersCompared
            = compared.size() - static_cast<std::size_t>(std::count(compared.begin(), compared.end(), &node)) > 1;
        // The face's neighbour takes the selection, so the user stays where they were.
        QString neighbour = node.Parent().Key();
        const QTreeWidgetItem* item = node.Item();
        const QTreeWidgetItem* parent = item->parent();
        const int at = parent->indexOfChild(const_cast<QTreeWidgetItem*>(item));
        // The next face, else the one before, else the screen's branch: of A, B and C, removing B
        // selects C and removing C selects B. QTreeWidgetItem::child gives null outside its range,
        // so the ends need no check.
        if (const QTreeWidgetItem* next = parent->child(at + 1) ? parent->child(at + 1) : parent->child(at - 1))
            if (const ui::Node* n = tvFontTree->NodeOf(next))
                neighbour = n->Key();

        QStringList failures;
        std::vector<QByteArray> deleted;
        for (const QByteArray& file : files) {
            // A file that is already gone counts as deleted, since its faces still have to be
            // forgotten. One failure does not stop the remaining files.
            if (const int error = gdi::DeleteFontFile(file); error != 0 && error != ENOENT)
                failures << FontInstall::RemoveFailedText(file, error);
            else
                deleted.push_back(file);
        }
        gdi::RescanFontFolders();
        for (const QByteArray& file : deleted)
            gdi::ForgetInstalledFont(file);
        // An empty key makes RefreshFontTree keep the present selection as far as it still exists,
        // which suits a partial failure and a continuing comparison.
        RefreshFontTree(failures.isEmpty() && !othersCompared ? neighbour : QString());
        if (!failures.isEmpty())
            Inform(failures.join(QStringLiteral("\r\n")));
    } catch (...) {
        modMain::ReportCurrentError(QStringLiteral("frmMain:mnuFileRemove_Click"),
            QCoreApplication::translate("frmMain", "Critical error removing the font."), true);
    }
}

void frmMain::mnuViewRefresh_Click()
{
    try {
        gdi::RescanFontFolders();
        RefreshFontTree();
    } catch (...) {
        modMain::ReportCurrentError(QStringLiteral("frmMain:mnuViewRefresh_Click"),
            QCoreApplication::translate("frmMain", "Critical error refreshing the font list."), true);
    }
}

// Rebuilding destroys the nodes, so selection and expanded branches are saved as keys first and
// looked up again afterwards.
void frmMain::RefreshFontTree(const QString& selectKey)
{
    QString previous;
    QString previousDevice;
    QSet<QString> expanded;
    const QStringList selected = selectKey.isEmpty() ? SelectedKeys() : QStringList();
    if (tvFontTree->HasSelectedItem()) {
        const ui::Node& node = tvFontTree->SelectedItem();
        previous = node.Key();
        previousDevice = node.HasParent() ? node.Parent().Key() : node.Key();
    }
    // Node indexes start at 1. Only the device branches are recorded, since faces have no
    // children.
    for (std::int32_t i = 1; i <= tvFontTree->NodeCount(); ++i)
        if (const ui::Node& n = tvFontTree->Nodes(i); !n.HasParent() && n.Expanded())
            expanded.insert(n.Key());

    LoadFontTree();
    for (const QString& key : expanded)
        if (tvFontTree->HasKey(key))
            tvFontTree->Nodes(key).SetExpanded(true);
    // The first key still in the tree wins: the one asked for, the former node, its device. If a
    // printer has vanished with its faces, the screen's branch remains, which LoadFontTree adds
    // each time.
    QString key = ScreenKey;
    for (const QString& candidate : { selectKey, previous, previousDevice })
        if (!candidate.isEmpty() && tvFontTree->HasKey(candidate)) {
            key = candidate;
            break;
        }
    ui::Node& chosen = tvFontTree->Nodes(key);
    if (chosen.HasParent())
        chosen.Parent().SetExpanded(true);
    tvFontTree->SetSelectedItem(chosen);
    KeepSelection(selected);
    tvFontTree->Tree()->scrollToItem(tvFontTree->SelectedItem().Item());
    ApplySearchFilter(); // the rebuilt tree filtered as the search box says
    // Comes after the filter, because CreateDisplay chooses a different page for a device branch
    // when the tree is filtered.
    CreateDisplay(tvFontTree->SelectedItem().Index());
    UpdateRemoveCommand();
}
