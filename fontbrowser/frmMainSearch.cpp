// Finding a face by name: the search box at the right end of the cool bar filters every device
// branch of the font tree as the user types (FaceFilter), the status bar's first panel counts the
// matches, and the page follows once typing pauses. With the box empty the window is as it was.
#include "frmMain.h"

#include "FaceFilter.h"
#include "modBrowser.h"
#include "runtime/Conversions.h"
#include "runtime/ErrObject.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLocale>
#include <QShortcut>
#include <QTimer>

namespace {

// How long typing pauses before the page is rebuilt: a device page of thousands of faces takes
// longer to lay out than a keystroke may.
constexpr int PagePauseMs = 200;
constexpr double SearchBoxWidth = 3300; // twips

} // namespace

QString frmMain::GroupedCount(qsizetype n)
{
    QLocale locale;
    locale.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
    return locale.toString(static_cast<qlonglong>(n));
}

struct frmMain::SearchState {
    // The folded name of each face node, by node index minus one; faces[i] tells a face from a device.
    std::vector<QString> keys;
    std::vector<bool> faces;
    qsizetype faceCount = 0;
    bool keysValid = false;
    std::vector<bool> shown;
    // The face the filter moved the selection away from, and the branch it moved it to.
    std::int32_t selectionBefore = 0;
    std::int32_t movedTo = 0;
    QTimer page;
    std::unique_ptr<QShortcut> find;
    // The cool bar shows for the search alone while the toolbar is off.
    bool barForSearch = false;
};

void frmMain::SearchStateDeleter::operator()(SearchState* state) const
{
    delete state;
}

void frmMain::CreateSearch()
{
    m_search.reset(new SearchState);
    txtSearch = Add(std::make_unique<ui::TextBox>(QStringLiteral("txtSearch"), cbTools->Band()));
    txtSearch->SetAccessibleName(QCoreApplication::translate("frmMain", "Search faces"));
    txtSearch->SetAccessibleDescription(QCoreApplication::translate("frmMain",
        "Shows only the faces whose names hold every word typed. Ctrl+F comes "
        "here, Esc clears it, Down or Enter goes to the first match."));
    txtSearch->SetPlaceholderText(QCoreApplication::translate("frmMain", "Search faces (Ctrl+F)"));
    txtSearch->SetToolTipText(QCoreApplication::translate("frmMain", "Search faces by name (Ctrl+F)"));
    txtSearch->SetClearButton(true, QCoreApplication::translate("frmMain", "Clear"));
    txtSearch->SetMaxLength(255);
    cbTools->SetEndBandChild(*txtSearch, SearchBoxWidth);
    txtSearch->Change = [this] { txtSearch_Change(); };
    txtSearch->KeyDown = [this](int& key, int shift) { txtSearch_KeyDown(key, shift); };
    // What the filter needs is read when the user comes to the box, not at their first key.
    txtSearch->GotFocus = [this] {
        try {
            EnsureSearchKeys();
            tvFontTree->PrepareFilter();
        } catch (...) {
            // Read at the first key instead.
        }
    };
    txtSearch->LostFocus = [this] { QTimer::singleShot(0, cbTools->Widget(), [this] { ShowSearchBand(); }); };

    m_search->page.setSingleShot(true);
    m_search->page.setInterval(PagePauseMs);
    QObject::connect(&m_search->page, &QTimer::timeout, [this] { RenderSearchPage(); });

    m_search->find = std::make_unique<QShortcut>(QKeySequence(Qt::CTRL | Qt::Key_F), Window());
    m_search->find->setContext(Qt::WindowShortcut);
    QObject::connect(m_search->find.get(), &QShortcut::activated, [this] { FocusSearch(); });
}

void frmMain::FocusSearch()
{
    try {
        if (!cbTools->Visible()) {
            m_search->barForSearch = true;
            tbTools->SetVisible(false);
            cbTools->SetVisible(true);
            SizeControls(rt::RoundToLong(imgSplitter->Left()));
        }
        txtSearch->SetFocus();
        txtSearch->SelectAll();
    } catch (...) {
        // The box simply does not take the focus.
    }
}

void frmMain::ShowSearchBand()
{
    try {
        const bool toolbar = mnuViewToolbar->Checked();
        const bool typed = !txtSearch->Text().isEmpty();
        if (toolbar || !(typed || txtSearch->HasFocus()))
            m_search->barForSearch = false;
        else if (typed)
            m_search->barForSearch = true; // a filter that is on stays in sight
        tbTools->SetVisible(toolbar);
        const bool bar = toolbar || m_search->barForSearch;
        if (cbTools->Visible() != bar) {
            cbTools->SetVisible(bar);
            SizeControls(rt::RoundToLong(imgSplitter->Left()));
        }
    } catch (...) {
        // Laid out as it was; the next toggle or resize lays it out again.
    }
}

void frmMain::EnsureSearchKeys()
{
    SearchState& s = *m_search;
    if (s.keysValid && s.keys.size() == static_cast<std::size_t>(tvFontTree->NodeCount()))
        return;
    const auto count = static_cast<std::size_t>(tvFontTree->NodeCount());
    s.keys.assign(count, QString());
    s.faces.assign(count, false);
    s.faceCount = 0;
    for (std::int32_t i = 1; i <= tvFontTree->NodeCount(); ++i) {
        ui::Node& node = tvFontTree->Nodes(i);
        if (!node.HasParent())
            continue;
        s.keys[static_cast<std::size_t>(i - 1)] = FaceFilter::Fold(node.Text());
        s.faces[static_cast<std::size_t>(i - 1)] = true;
        ++s.faceCount;
    }
    s.keysValid = true;
}

void frmMain::ApplySearchFilter()
{
    m_search->keysValid = false;
    m_search->selectionBefore = 0;
    m_search->movedTo = 0;
    try {
        FilterFaces();
    } catch (...) {
        // Every face shown rather than a filter half applied.
        rt::IgnoringErrors([&] {
            tvFontTree->ClearFilter();
            sbStatus->Panels(1).SetText(QString());
        });
    }
}

void frmMain::txtSearch_Change()
{
    try {
        const bool wasFiltered = tvFontTree->Filtered();
        const std::int32_t selected = tvFontTree->HasSelectedItem() ? tvFontTree->SelectedItem().Index() : 0;
        const std::vector<ui::Node*> compared = ComparedFaces();
        FilterFaces();
        const std::int32_t now = tvFontTree->HasSelectedItem() ? tvFontTree->SelectedItem().Index() : 0;
        const std::vector<ui::Node*> comparedNow = ComparedFaces();
        // A face page shows the face whatever the filter; a device page shows the faces it lets
        // through, and faces side by side those it shows.
        const bool devicePage = now > 0 && !tvFontTree->Nodes(now).HasParent();
        if (now != selected || (devicePage && (wasFiltered || tvFontTree->Filtered()))
            || ((compared.size() > 1 || comparedNow.size() > 1) && comparedNow != compared))
            m_search->page.start();
        if (!mnuViewToolbar->Checked())
            ShowSearchBand(); // emptied by its clear button: the bar shown for it goes
    } catch (...) {
        // The tree keeps the filter it had; the next change filters again.
    }
}

void frmMain::FilterFaces()
{
    SearchState& s = *m_search;
    const QStringList words = FaceFilter::Words(txtSearch->Text());
    ui::Panel& status = sbStatus->Panels(1);
    if (words.isEmpty()) {
        if (!tvFontTree->Filtered())
            return;
        tvFontTree->ClearFilter();
        status.SetText(QString());
        // Back to the face the filter took the selection from, if the user left it there.
        if (s.movedTo > 0 && tvFontTree->HasSelectedItem() && tvFontTree->SelectedItem().Index() == s.movedTo
            && s.selectionBefore <= tvFontTree->NodeCount())
            tvFontTree->SetSelectedItem(tvFontTree->Nodes(s.selectionBefore));
        s.selectionBefore = s.movedTo = 0;
        if (tvFontTree->HasSelectedItem())
            tvFontTree->SelectedItem().EnsureVisible();
        return;
    }

    EnsureSearchKeys();
    s.shown.assign(s.keys.size(), true);
    qsizetype matches = 0;
    for (std::size_t i = 0; i < s.keys.size(); ++i) {
        if (!s.faces[i])
            continue;
        const bool match = FaceFilter::Matches(s.keys[i], words);
        s.shown[i] = match;
        matches += match ? 1 : 0;
    }
    tvFontTree->SetFilter(s.shown, QCoreApplication::translate("frmMain", "No matching faces"));
    status.SetText(
        QCoreApplication::translate("frmMain", "%1 of %2 faces").arg(GroupedCount(matches), GroupedCount(s.faceCount)));

    // A selected face that no longer matches gives the selection to its branch, whose page lists
    // the faces that do.
    if (tvFontTree->HasSelectedItem()) {
        ui::Node& selected = tvFontTree->SelectedItem();
        if (!tvFontTree->Shown(selected) && selected.HasParent() && !MoveOffHiddenFace(selected)) {
            if (s.movedTo == 0)
                s.selectionBefore = selected.Index();
            ui::Node& branch = selected.Parent();
            tvFontTree->SetSelectedItem(branch);
            s.movedTo = branch.Index();
        }
        tvFontTree->SelectedItem().EnsureVisible();
    }
}

void frmMain::txtSearch_KeyDown(int& KeyCode, int Shift)
{
    try {
        if (Shift != 0)
            return;
        if (KeyCode == ui::vbKeyEscape) {
            KeyCode = 0;
            txtSearch->SetText(QString());
            tvFontTree->Widget()->setFocus(Qt::OtherFocusReason);
        } else if (KeyCode == ui::vbKeyDown || KeyCode == ui::vbKeyReturn) {
            KeyCode = 0;
            GoToFirstMatch();
        }
    } catch (...) {
        // The key does nothing.
    }
}

void frmMain::GoToFirstMatch()
{
    if (tvFontTree->Filtered()) {
        ui::Node* first = nullptr;
        for (std::int32_t i = 1; i <= tvFontTree->NodeCount() && !first; ++i) {
            ui::Node& node = tvFontTree->Nodes(i);
            if (node.HasParent() && tvFontTree->Shown(node))
                first = &node;
        }
        if (!first)
            return; // nothing to go to: the focus stays in the box
        m_search->page.stop();
        tvFontTree->SetSelectedItem(*first);
        first->EnsureVisible();
        m_search->movedTo = 0;
        tvFontTree->Widget()->setFocus(Qt::OtherFocusReason);
        CreateDisplay(first->Index());
        return;
    }
    tvFontTree->Widget()->setFocus(Qt::OtherFocusReason);
}

void frmMain::RenderSearchPage()
{
    try {
        if (IsLoaded() && tvFontTree->HasSelectedItem()) // not after the window has gone
            CreateDisplay(tvFontTree->SelectedItem().Index());
    } catch (...) {
        // CreateDisplay reports its own failures; nothing else here can fail but the lookup.
    }
}

QString frmMain::SearchDevicePage(ui::Node& device, bool bBold, bool bItalic, bool bUnderline, bool bStrikethrough)
{
    if (device.Children() == 0)
        return NoFontsHTML(device.Text()); // none to match: the device has none
    QString page;
    ui::Node* child = &device.Child();
    for (;;) {
        if (tvFontTree->Shown(*child))
            page += DeviceEntryHTML(child->Text(), bBold, bItalic, bUnderline, bStrikethrough);
        if (child == &child->LastSibling())
            break;
        child = &child->Next();
    }
    if (page.isEmpty())
        page = QStringLiteral("<p><font face=\"Arial\" size=\"2\"><u>") + HtmlText(device.Text())
            + QStringLiteral("</u><br>")
            + HtmlText(QCoreApplication::translate("frmMain", "No face of this device matches the search."))
            + QStringLiteral("</font></p>");
    return page;
}
