#pragma once
// The main window: the font tree on the left, the preview on the right, the splitter between them,
// the cool bar with the style toolbar on top and the status bar at the bottom.
#include "clsMinMax.h"
#include "gdi/Gdi.h"
#include "ui/CommonDialog.h"
#include "ui/CoolBar.h"
#include "ui/Form.h"
#include "ui/ImageControl.h"
#include "ui/ImageList.h"
#include "ui/Label.h"
#include "ui/Menu.h"
#include "ui/PictureBox.h"
#include "ui/StatusBar.h"
#include "ui/TextBox.h"
#include "ui/Timer.h"
#include "ui/Toolbar.h"
#include "ui/TreeView.h"
#include "ui/WebBrowser.h"

class QPoint;
class QTimer;
namespace Varelon {
class AsyncUpdateCheck;
}
namespace rt {
struct ErrRecord;
}

class frmMain : public ui::Form {
public:
    frmMain();
    ~frmMain() override;

    // The tree's keys and tags: the screen's branch, and what a node is (a device or a face).
    static inline const QString ScreenKey = QStringLiteral("Screen Fonts");
    static inline const QString DeviceTag = QStringLiteral("C");
    static inline const QString FontTag = QStringLiteral("F");

    // Controls, in the order the window holds them.
    ui::CommonDialog dlgCommon;
    ui::Timer tmrUpdate;
    ui::PictureBox* picSplitter;
    ui::CoolBar* cbTools;
    ui::Toolbar* tbTools;
    ui::StatusBar* sbStatus;
    ui::ImageList imgTree;
    ui::ImageList imgToolbar;
    ui::TreeView* tvFontTree;
    ui::WebBrowser* webDisplay;
    ui::Label* lblFontTest;
    ui::ImageControl* imgSplitter;
    // The search box, at the cool bar's right end (frmMainSearch.cpp).
    ui::TextBox* txtSearch;

    ui::Menu* mnuFile;
    ui::MenuItem* mnuFileTest;
    ui::MenuItem* mnuFileInstall;
    ui::MenuItem* mnuFileRemove;
    ui::MenuItem* mnuFileSplit1;
    ui::MenuItem* mnuFilePrint;
    ui::MenuItem* mnuFileSplit2;
    ui::MenuItem* mnuFileClose;
    ui::Menu* mnuView;
    ui::MenuItem* mnuViewBold;
    ui::MenuItem* mnuViewItalic;
    ui::MenuItem* mnuViewUnderline;
    ui::MenuItem* mnuViewStrikethrough;
    ui::MenuItem* mnuViewSplit;
    ui::MenuItem* mnuViewToolbar;
    ui::MenuItem* mnuViewStatusBar;
    ui::MenuItem* mnuViewSplit2;
    ui::MenuItem* mnuViewRefresh;
    ui::MenuItem* mnuViewSplit3;
    ui::MenuItem* mnuViewCharacters;
    ui::MenuItem* mnuViewProperties;
    ui::Menu* mnuTools;
    ui::MenuItem* mnuToolsOptions;
    ui::Menu* mnuHelp;
    ui::MenuItem* mnuHelpContents;
    ui::MenuItem* mnuHelpSplit1;
    ui::MenuItem* mnuHelpUpgrade;
    ui::MenuItem* mnuHelpSplit2;
    ui::MenuItem* mnuHelpAbout;

    bool m_bMoving = false;

    // The window-size limits, and the preview's subclassing object (right-button messages dropped).
    com::ComPtr<Oskadel::_Subclass> m_cSubCLassForm;
    com::ComPtr<clsMinMax> m_cMinMax;
    com::ComPtr<Oskadel::_Subclass> m_cSubClassBrowser;
    void m_cSubClassBrowser_MessageReceived(user::HWND hWnd, std::int32_t& uMsg, user::LONG_PTR& wParam,
        user::LONG_PTR& lParam, user::LRESULT& lResult, com::VARIANT_BOOL& bCancel);

    void mnuFileClose_Click();

    // The font tree.
    void InitialiseFonts();
    void tvFontTree_NodeClick(ui::Node& Node);
    void tvFontTree_Collapse(ui::Node& Node);

    // The preview page.
    void CreateDisplay(std::int32_t lIndex);
    void ClearDisplay();
    bool CanDisplayFont(
        const QString& strFace, std::int32_t lSize, bool bBold, bool bItalic, bool bUnderline, bool bStrikethrough);
    // A face's own page (its seven samples) and its entry on its device's page (one sample),
    // a face the page renderer cannot draw drawn by the program in pictures (DrawnSamples), and
    // the notice for one nothing draws.
    QString FacePageHTML(const QString& strFace, bool bBold, bool bItalic, bool bUnderline, bool bStrikethrough);
    QString DeviceEntryHTML(const QString& strFace, bool bBold, bool bItalic, bool bUnderline, bool bStrikethrough);
    static QString FontSampleHTML(
        const QString& strFace, std::int32_t lSize, bool bBold, bool bItalic, bool bUnderline, bool bStrikethrough);
    // A sample block's opening and heading line, the face's name already escaped.
    static void AppendSampleHeading(QString& html, const QString& escapedFace, std::int32_t lSize, bool bBold,
        bool bItalic, bool bUnderline, bool bStrikethrough);
    static QString DeviceFontHTML(const QString& strFace);
    static QString NoFontsHTML(const QString& strDevice);
    static std::int32_t GetPointSize(std::int32_t lHTMLSize);
    // A count of faces as the user's language writes it, thousands grouped.
    static QString GroupedCount(qsizetype n);

    // Faces side by side (frmMainCompare.cpp). The selected faces the page compares, in tree
    // order: devices and faces the search hides are left out.
    std::vector<ui::Node*> ComparedFaces() const;
    // The node whose page CreateDisplay shows for lIndex: lIndex, or for the selected item the one
    // node selected in its place; compared gets the faces when the page compares several.
    std::int32_t SelectionPage(std::int32_t lIndex, std::vector<ui::Node*>& compared) const;
    // Each face's own page under its heading, the first `most` of them.
    static constexpr std::size_t MostFacesCompared = 100;
    QString ComparisonPageHTML(const std::vector<ui::Node*>& faces, bool bBold, bool bItalic, bool bUnderline,
        bool bStrikethrough, std::size_t most = MostFacesCompared);
    // A selected item the search hides goes to the nearest face still compared, the selection
    // kept; false when there is none.
    bool MoveOffHiddenFace(ui::Node& hidden);
    // The keys of the selected nodes, and the selection made again from them after the tree has
    // been rebuilt when they name two nodes or more (the selected item among them).
    QStringList SelectedKeys() const;
    void KeepSelection(const QStringList& keys);

    // Layout and the splitter.
    void SizeControls(std::int32_t lSplitPos);
    void imgSplitter_MouseDown(int Button, int Shift, float X, float Y);
    void imgSplitter_MouseMove(int Button, int Shift, float X, float Y);
    void imgSplitter_MouseUp(int Button, int Shift, float X, float Y);
    // The arrow keys move the splitter a step, Home and End to its limits, laid out at once.
    void imgSplitter_KeyDown(int KeyCode, int Shift);
    // A screen reader's move of the splitter to a position in twips.
    void MoveSplitterTo(double position);
    static constexpr std::int32_t MinSplitPosition = 1500; // and the least room kept right of it
    static constexpr std::int32_t SplitterKeyStep = 150;

    // Styles and bars.
    void mnuViewBold_Click();
    void mnuViewItalic_Click();
    void mnuViewUnderline_Click();
    void mnuViewStrikethrough_Click();
    void tbTools_ButtonClick(ui::ToolbarButton& Button);
    void mnuViewToolbar_Click();
    void mnuViewStatusBar_Click();

    void mnuToolsOptions_Click();

    // Finding faces by name. Filters the tree as it now is by the search box's text: after the
    // tree has been built again. A selected face that does not match gives the selection to its
    // branch; the caller renders the selected node's page. With the box empty it changes nothing.
    void ApplySearchFilter();

    // File and Help commands.
    void mnuFileTest_Click();
    bool SelectTestFont(QString& path);
    // Previews one font file as File, Test Font does, in the modal log window.
    void PreviewFontFile(const QString& path);
    void mnuFilePrint_Click();
    void mnuHelpContents_Click();
    void mnuHelpAbout_Click();

    // The user's own fonts: installed from a file, removed, and the font list read again.
    void mnuFileInstall_Click();
    void mnuFileRemove_Click();
    void mnuViewRefresh_Click();

    // A face's characters and facts.
    void mnuViewCharacters_Click();
    void mnuViewProperties_Click();
    // Both need a face selected; the characters, a face the screen has.
    void UpdateFaceCommands();
    // Installs a font file into the user's font folder and selects its face; true when installed.
    // Tells the user why not in a box otherwise.
    bool InstallFontFile(const QString& path);
    // Rebuilds the tree from the fonts as they are now. The node of selectKey is selected when
    // there is one, else the node selected before, else its device; then the page is rendered.
    void RefreshFontTree(const QString& selectKey = QString());
    // Enables File, Remove Font for a face of the user's own, and says in its tooltip why not.
    void UpdateRemoveCommand();

    // Help, Check For Upgrade.
    std::unique_ptr<Varelon::AsyncUpdateCheck> m_cUpdateCheck;
    void mnuHelpUpgrade_Click();
    // The object's creation or StartCheck of the command, failed after the command had returned.
    void m_cUpdateCheck_StartFailed(const rt::ErrRecord& error);
    void m_cUpdateCheck_UpdateCheckComplete(std::int32_t lErrorNumber, const QString& strErrorDescription);
    void tmrUpdate_Timer();

protected:
    void Form_Load() override;
    void Form_Unload(int& cancel) override;
    void Form_Resize() override;
    // Font files dropped on the window are previewed as those of the command line (OutsideFiles).
    void Form_FilesDropped(const ui::FileDrop& drop) override;

private:
    com::EventConnection m_cSubClassBrowserEvents;
    void ShowLogWindow(const QString& strCaption, const QString& strHTML);
    // Ends a check that cannot complete: the server went, or no answer came in time.
    void UpdateCheckFailed(std::int32_t lErrorNumber, const QString& strErrorDescription);
    // Lets go of the check's object; nothing more of it is shown.
    void ClearUpdateCheck();
    std::unique_ptr<QTimer> m_checkDeadline;

public:
    // How long the upgrade check waits: for each answer of the server, and for the whole check
    // (longer than the server's own network time-outs: a check that hears nothing by then never will).
    struct UpgradeDeadlines {
        int replyMs = 10000;
        int checkMs = 3 * 60 * 1000;
    };
    UpgradeDeadlines m_upgradeDeadlines;
    // What a check that heard nothing in time reports.
    static constexpr std::int32_t ErrCheckTimeout = static_cast<std::int32_t>(0x800705B4);
    static inline const QString CheckTimeoutText
        = QStringLiteral("This operation returned because the timeout period expired: no answer from the update check");
    // Flips one style from its View menu item, then renders; procedure names its error report.
    void ToggleStyle(ui::MenuItem* item, const QString& key, const char* procedure);
    // Writes a style's status panel, and names it for screen readers as it shows: on or off.
    void ShowStyleStatus(const QString& key, bool on);
    // Flips a bar's View menu item and shows or hides the bar to match, then lays out.
    void ToggleBar(ui::MenuItem* item, ui::Control& bar, const char* procedure);
    // Renders the selected node's page for a tree handler; procedure names its error report.
    void RenderSelectedNode(const char* procedure);
    void CreateMenus();
    void CreateControls();
    void ConnectInstallCommands();
    bool InstallFontFileAs(const QString& path);
    void tvFontTree_ContextMenu(const QPoint& at);
    struct SearchState;
    struct SearchStateDeleter {
        void operator()(SearchState* state) const;
    };
    std::unique_ptr<SearchState, SearchStateDeleter> m_search;
    void CreateSearch();
    void txtSearch_Change();
    void txtSearch_KeyDown(int& KeyCode, int Shift);
    // Ctrl+F: into the search box, shown for the search alone if the toolbar is off.
    void FocusSearch();
    // The cool bar shows with the toolbar, or for a search in use while the toolbar is off.
    void ShowSearchBand();
    void EnsureSearchKeys();
    void FilterFaces();
    void GoToFirstMatch();
    void RenderSearchPage();
    // A device's page while the tree is filtered: the faces the filter shows.
    QString SearchDevicePage(ui::Node& device, bool bBold, bool bItalic, bool bUnderline, bool bStrikethrough);
    void LoadFontTree();
    void AddDeviceFonts(const QString& strDevice, std::int32_t lType, gdi::HDC hDC);
};
