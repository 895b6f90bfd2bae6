/*
 * Checks the printer branches of the font tree against the queues of the tests' CUPS server: their
 * order, their faces, the page of a queue, and what a search leaves of them. Both tests walk a
 * branch from node to sibling, and render by selecting a node and passing its index to
 * CreateDisplay. The search test counts faces while the tree is still unfiltered, since the status
 * text it expects is built from those totals.
 */
#include "MainWindowFixture.h"

#include <QTreeWidget>

namespace {

TEST_F(MainWindowTest, TheCupsQueuesFollowTheScreenWithTheirFonts)
{
    frmMain* f = Start();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(boxes->shown.empty());
    ui::TreeView& tree = *f->tvFontTree;
    ui::Node& screen = tree.Nodes(QStringLiteral("Screen Fonts"));
    ui::Node& pdf = tree.Nodes(QStringLiteral("Glyphary_PDF"));
    ui::Node& raw = tree.Nodes(QStringLiteral("Raw_Queue"));
    // Compares addresses, so it must be the very same node and not merely one with an equal key.
    EXPECT_EQ(&screen.Next(), &pdf);
    EXPECT_EQ(&pdf.Next(), &raw);
    EXPECT_EQ(raw.Next().Key(), QStringLiteral("Text_File"));
    EXPECT_EQ(pdf.Image(), 2);
    EXPECT_EQ(raw.Tag, QStringLiteral("C"));

    // The PostScript queue: its 35 resident fonts and the 4 scalable screen families, sorted.
    EXPECT_EQ(pdf.Children(), 39);
    EXPECT_TRUE(tree.HasKey(QStringLiteral("Glyphary_PDFAvantGarde-Book")));
    EXPECT_TRUE(tree.HasKey(QStringLiteral("Glyphary_PDFGlyphary Sans")));
    EXPECT_FALSE(tree.HasKey(QStringLiteral("Glyphary_PDFGlyphary Fixed"))) << "a bitmap family is not printable";
    // The raw queue: the scalable screen families only.
    std::vector<QString> rawFaces;
    // The body runs before the end test so that the last sibling is included. The walk needs a
    // branch with at least one child.
    for (ui::Node* n = &raw.Child();; n = &n->Next()) {
        rawFaces.push_back(n->Text());
        if (n == &n->LastSibling())
            break;
    }
    EXPECT_EQ(rawFaces,
        (std::vector<QString> { QStringLiteral("Glyphary Extraordinarily Long Family Name"),
            QStringLiteral("Glyphary Sans"), QStringLiteral("Glyphary Sans Light"),
            QStringLiteral("Glyphary Serif") }));

    // The queue's page: notices for the resident fonts the screen lacks, samples for the rest.
    tree.SetSelectedItem(pdf);
    f->CreateDisplay(pdf.Index());
    const QString page = f->webDisplay->Document().Body().InnerHTML();
    // The 35 notices here and the 4 samples on the next line add up to the 39 children counted
    // above, so no face is dropped or shown twice.
    EXPECT_EQ(page.count(QStringLiteral("This is a device specific font which can't be displayed.")), 35);
    // The closing tag right after the size means that no style name follows: the styles are off at
    // the start.
    EXPECT_EQ(page.count(QStringLiteral(" - Point Size = 12</u>")), 4);
    EXPECT_TRUE(page.startsWith(QStringLiteral("<p><font face=\"Arial\" size=\"2\"><u>AvantGarde-Book</u><br>")));
}

// The faces of a branch as the tree shows them.
QStringList Rows(ui::Node& branch)
{
    QStringList rows;
    // Filtered faces stay in the tree as hidden rows, so the child count alone would not show what
    // a search did.
    for (int i = 0; i < branch.Item()->childCount(); ++i)
        if (!branch.Item()->child(i)->isHidden())
            rows << branch.Item()->child(i)->text(0);
    return rows;
}

TEST_F(MainWindowTest, ASearchFiltersEveryDeviceBranchAndItsPage)
{
    frmMain* f = Start();
    ASSERT_NE(f, nullptr);
    ui::TreeView& tree = *f->tvFontTree;
    ui::Node& screen = tree.Nodes(QStringLiteral("Screen Fonts"));
    ui::Node& pdf = tree.Nodes(QStringLiteral("Glyphary_PDF"));
    ui::Node& raw = tree.Nodes(QStringLiteral("Raw_Queue"));
    // Covers every device, the Text_File queue included, because the status panel gives matches
    // out of all faces in the tree.
    int total = 0;
    int avantGarde = 0;
    for (ui::Node* device = &screen;; device = &device->Next()) {
        total += device->Children();
        if (device == &device->LastSibling())
            break;
    }
    for (ui::Node* n = &pdf.Child();; n = &n->Next()) {
        avantGarde += n->Text().startsWith(QStringLiteral("AvantGarde-")) ? 1 : 0;
        if (n == &n->LastSibling())
            break;
    }
    // With no such face the later comparisons would be of zero with zero and would prove nothing.
    ASSERT_GT(avantGarde, 0);

    // The odd capitals check that a search ignores case.
    f->txtSearch->SetText(QStringLiteral("glyphary SERIF"));
    for (ui::Node* device : { &screen, &pdf, &raw })
        EXPECT_EQ(Rows(*device), QStringList { QStringLiteral("Glyphary Serif") }) << device->Key().toStdString();

    // Resident fonts only the PostScript queue has: the other branches say they have none.
    f->txtSearch->SetText(QStringLiteral("avantgarde"));
    // Only real matches count: the placeholder rows in the other branches must not raise the
    // number.
    EXPECT_EQ(f->sbStatus->Panels(1).Text(), QStringLiteral("%1 of %2 faces").arg(avantGarde).arg(total));
    EXPECT_EQ(Rows(pdf).size(), avantGarde);
    EXPECT_EQ(Rows(screen), QStringList { QStringLiteral("No matching faces") });
    EXPECT_EQ(Rows(raw), QStringList { QStringLiteral("No matching faces") });
    tree.SetSelectedItem(pdf);
    f->CreateDisplay(pdf.Index());
    // The page follows the filter as well: one notice for each matching resident font and none for
    // the hidden ones.
    EXPECT_EQ(PageOf(*f).count(QStringLiteral("This is a device specific font which can't be displayed.")), avantGarde);
    tree.SetSelectedItem(raw);
    f->CreateDisplay(raw.Index());
    EXPECT_TRUE(PageOf(*f).endsWith(QStringLiteral("No face of this device matches the search.</font></p>")))
        << PageOf(*f).toStdString();
    ASSERT_TRUE(boxes->shown.empty());
}

} // namespace
