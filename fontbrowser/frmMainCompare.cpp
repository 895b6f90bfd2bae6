// Faces side by side: with several faces selected in the tree, the page shows each one's own page
// (FacePageHTML) after the other, in tree order, under a heading that names the face, and its
// device where faces of several devices are chosen. Devices in the selection are left out, and
// so are faces the search hides. With one face selected the page is that face's, as ever.
#include "frmMain.h"

#include "modBrowser.h"

#include <QCoreApplication>
#include <QSet>

#include <algorithm>

std::vector<ui::Node*> frmMain::ComparedFaces() const
{
    std::vector<ui::Node*> faces;
    for (ui::Node* node : tvFontTree->SelectedNodes())
        if (node->Tag != DeviceTag && node->HasParent() && tvFontTree->Shown(*node))
            faces.push_back(node);
    return faces;
}

std::int32_t frmMain::SelectionPage(std::int32_t lIndex, std::vector<ui::Node*>& compared) const
{
    compared.clear();
    // Only the selected item's page follows the selection.
    if (!tvFontTree->HasSelectedItem() || tvFontTree->SelectedItem().Index() != lIndex)
        return lIndex;
    compared = ComparedFaces();
    if (compared.size() > 1)
        return lIndex;
    if (compared.size() == 1) {
        const std::int32_t face = compared.front()->Index();
        compared.clear();
        return face; // beside devices, or with the selected item itself unselected (Ctrl)
    }
    // No face: the selected item's page, unless it is unselected and a device is selected.
    const ui::Node* current = &tvFontTree->SelectedItem();
    const ui::Node* device = nullptr;
    for (const ui::Node* node : tvFontTree->SelectedNodes()) {
        if (node == current)
            return lIndex;
        if (!device && tvFontTree->Shown(*node))
            device = node;
    }
    return device ? device->Index() : lIndex;
}

QString frmMain::ComparisonPageHTML(const std::vector<ui::Node*>& faces, bool bBold, bool bItalic, bool bUnderline,
    bool bStrikethrough, std::size_t most)
{
    const auto shown = static_cast<qsizetype>(std::min(faces.size(), most));
    QSet<const ui::Node*> devices;
    for (qsizetype i = 0; i < shown && devices.size() < 2; ++i)
        devices.insert(&faces[static_cast<std::size_t>(i)]->Parent());
    const bool nameDevices = devices.size() > 1;

    QString page;
    page.reserve(shown * 4600);
    if (shown < static_cast<qsizetype>(faces.size()))
        page += QStringLiteral("<p><font face=\"Arial\" size=\"2\">")
            + HtmlText(QCoreApplication::translate(
                "frmMain", "The first %1 of the %2 faces selected; select fewer to see the others.")
                           .arg(GroupedCount(shown), GroupedCount(static_cast<qsizetype>(faces.size()))))
            + QStringLiteral("</font></p>");
    for (qsizetype i = 0; i < shown; ++i) {
        const ui::Node& face = *faces[static_cast<std::size_t>(i)];
        if (i > 0)
            page += QStringLiteral("<hr>");
        QString heading = HtmlText(face.Text());
        if (nameDevices)
            heading
                = HtmlText(QCoreApplication::translate("frmMain", "%1 (%2)").arg(face.Text(), face.Parent().Text()));
        page += QStringLiteral("<h2><font face=\"Arial\">") + heading + QStringLiteral("</font></h2>");
        page += FacePageHTML(face.Text(), bBold, bItalic, bUnderline, bStrikethrough);
    }
    return page;
}

bool frmMain::MoveOffHiddenFace(ui::Node& hidden)
{
    // The nearest compared face above it, else the first below.
    ui::Node* to = nullptr;
    bool below = false;
    for (ui::Node* node : tvFontTree->SelectedNodes()) {
        below = below || node == &hidden;
        if (node->Tag == DeviceTag || !node->HasParent() || !tvFontTree->Shown(*node))
            continue;
        if (!below || !to)
            to = node;
        if (below)
            break;
    }
    if (!to)
        return false;
    tvFontTree->MoveSelectedItem(*to);
    return true;
}

QStringList frmMain::SelectedKeys() const
{
    QStringList keys;
    for (const ui::Node* node : tvFontTree->SelectedNodes())
        keys << node->Key();
    return keys;
}

void frmMain::KeepSelection(const QStringList& keys)
{
    std::vector<ui::Node*> nodes;
    for (const QString& key : keys)
        if (tvFontTree->HasKey(key))
            nodes.push_back(&tvFontTree->Nodes(key));
    if (nodes.size() < 2)
        return;
    tvFontTree->SelectNodes(nodes);
    ui::Node& current = tvFontTree->SelectedItem();
    if (std::find(nodes.begin(), nodes.end(), &current) == nodes.end())
        tvFontTree->MoveSelectedItem(*nodes.front());
}
