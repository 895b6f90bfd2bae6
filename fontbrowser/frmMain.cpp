#include "frmMain.h"

#include "AsyncUpdateCheck.h"
#include "com/Creation.h"
#include "runtime/ErrObject.h"

#include "Icons.h"
#include "clsSettings.h"
#include "modBrowser.h"
#include "runtime/Conversions.h"
#include "runtime/Forms.h"
#include "runtime/Settings.h"

#include <QApplication>
#include <QColor>
#include <QCoreApplication>
#include <QPointer>
#include <QTimer>
#include <array>

namespace {

const QString SectionSettings = QStringLiteral("Settings");
const QString SectionMenu = QStringLiteral("Menu");

// The four styles, in the order every step visits them; each word is its button key, panel key,
// panel text and settings key alike.
const std::array<QString, 4> StyleKeys = { QStringLiteral("Bold"), QStringLiteral("Italic"),
    QStringLiteral("Underline"), QStringLiteral("Strikethrough") };

// The loads' reads: a value that cannot be read names its file and key in the error.
std::int32_t SettingLong(const QString& section, const QString& key, const QString& strDefault)
{
    return rt::GetSettingLong(SettingsAppName, section, key, strDefault);
}

bool SettingBool(const QString& section, const QString& key)
{
    return rt::GetSettingBool(SettingsAppName, section, key, QStringLiteral("False"));
}

void SaveSetting(const QString& section, const QString& key, const QString& value)
{
    rt::SaveSetting(SettingsAppName, section, key, value);
}

} // namespace

frmMain::frmMain()
    : ui::Form(QStringLiteral("frmMain"))
    , dlgCommon(QStringLiteral("dlgCommon"))
    , tmrUpdate(QStringLiteral("tmrUpdate"))
    , imgTree(QStringLiteral("imgTree"), QSize(16, 16))
    , imgToolbar(QStringLiteral("imgToolbar"), QSize(16, 16))
{
    SetCaption(QStringLiteral("Orvane Glyphary"));
    SetIcon(Icons::Window());
    CreateMenus();
    CreateControls();
    SetAcceptsFileDrops(true);
    m_checkDeadline = std::make_unique<QTimer>();
    m_checkDeadline->setSingleShot(true);
    QObject::connect(
        m_checkDeadline.get(), &QTimer::timeout, [this] { UpdateCheckFailed(ErrCheckTimeout, CheckTimeoutText); });
}

frmMain::~frmMain()
{
    m_search.reset();
    ClearUpdateCheck();
}

void frmMain::CreateMenus()
{
    mnuFile = AddMenu(QStringLiteral("mnuFile"), QCoreApplication::translate("frmMain", "&File"));
    mnuFileTest = mnuFile->AddItem(QStringLiteral("mnuFileTest"), QCoreApplication::translate("frmMain", "&Test Font"));
    mnuFileInstall = mnuFile->AddItem(
        QStringLiteral("mnuFileInstall"), QCoreApplication::translate("frmMain", "&Install Font..."));
    mnuFileRemove
        = mnuFile->AddItem(QStringLiteral("mnuFileRemove"), QCoreApplication::translate("frmMain", "Re&move Font..."));
    mnuFileSplit1 = mnuFile->AddItem(QStringLiteral("mnuFileSplit1"), QStringLiteral("-"));
    mnuFilePrint = mnuFile->AddItem(QStringLiteral("mnuFilePrint"), QCoreApplication::translate("frmMain", "&Print"));
    mnuFileSplit2 = mnuFile->AddItem(QStringLiteral("mnuFileSplit2"), QStringLiteral("-"));
    mnuFileClose = mnuFile->AddItem(QStringLiteral("mnuFileClose"), QCoreApplication::translate("frmMain", "E&xit"));

    mnuView = AddMenu(QStringLiteral("mnuView"), QCoreApplication::translate("frmMain", "&View"));
    mnuViewBold = mnuView->AddItem(QStringLiteral("mnuViewBold"), QCoreApplication::translate("frmMain", "&Bold"));
    mnuViewItalic
        = mnuView->AddItem(QStringLiteral("mnuViewItalic"), QCoreApplication::translate("frmMain", "&Italic"));
    mnuViewUnderline
        = mnuView->AddItem(QStringLiteral("mnuViewUnderline"), QCoreApplication::translate("frmMain", "&Underline"));
    mnuViewStrikethrough = mnuView->AddItem(
        QStringLiteral("mnuViewStrikethrough"), QCoreApplication::translate("frmMain", "&Strikethrough"));
    mnuViewSplit = mnuView->AddItem(QStringLiteral("mnuViewSplit"), QStringLiteral("-"));
    mnuViewToolbar
        = mnuView->AddItem(QStringLiteral("mnuViewToolbar"), QCoreApplication::translate("frmMain", "&Toolbar"));
    mnuViewStatusBar
        = mnuView->AddItem(QStringLiteral("mnuViewStatusBar"), QCoreApplication::translate("frmMain", "St&atus Bar"));
    mnuViewSplit2 = mnuView->AddItem(QStringLiteral("mnuViewSplit2"), QStringLiteral("-"));
    mnuViewRefresh
        = mnuView->AddItem(QStringLiteral("mnuViewRefresh"), QCoreApplication::translate("frmMain", "&Refresh"));
    mnuViewSplit3 = mnuView->AddItem(QStringLiteral("mnuViewSplit3"), QStringLiteral("-"));
    mnuViewCharacters = mnuView->AddItem(
        QStringLiteral("mnuViewCharacters"), QCoreApplication::translate("frmMain", "&Characters..."));
    mnuViewProperties = mnuView->AddItem(
        QStringLiteral("mnuViewProperties"), QCoreApplication::translate("frmMain", "&Properties..."));
    // Until a face is selected.
    mnuViewCharacters->SetEnabled(false);
    mnuViewProperties->SetEnabled(false);
    for (ui::MenuItem* style : { mnuViewBold, mnuViewItalic, mnuViewUnderline, mnuViewStrikethrough })
        style->SetChecked(false);
    mnuViewToolbar->SetChecked(true);
    mnuViewStatusBar->SetChecked(true);

    mnuTools = AddMenu(QStringLiteral("mnuTools"), QCoreApplication::translate("frmMain", "&Tools"));
    mnuToolsOptions
        = mnuTools->AddItem(QStringLiteral("mnuToolsOptions"), QCoreApplication::translate("frmMain", "&Options"));

    mnuHelp = AddMenu(QStringLiteral("mnuHelp"), QCoreApplication::translate("frmMain", "&Help"));
    mnuHelpContents
        = mnuHelp->AddItem(QStringLiteral("mnuHelpContents"), QCoreApplication::translate("frmMain", "&Contents"));
    mnuHelpSplit1 = mnuHelp->AddItem(QStringLiteral("mnuHelpSplit1"), QStringLiteral("-"));
    mnuHelpUpgrade = mnuHelp->AddItem(
        QStringLiteral("mnuHelpUpgrade"), QCoreApplication::translate("frmMain", "Check For Upgrade"));
    mnuHelpSplit2 = mnuHelp->AddItem(QStringLiteral("mnuHelpSplit2"), QStringLiteral("-"));
    mnuHelpAbout = mnuHelp->AddItem(
        QStringLiteral("mnuHelpAbout"), QCoreApplication::translate("frmMain", "&About Glyphary..."));

    // The keys desktop users know for these commands; captions and access keys stay as they are.
    const std::pair<ui::MenuItem*, const char*> shortcuts[]
        = { { mnuFileTest, "Ctrl+O" }, { mnuFilePrint, "Ctrl+P" }, { mnuFileClose, "Ctrl+Q" },
              { mnuViewBold, "Ctrl+B" }, { mnuViewItalic, "Ctrl+I" }, { mnuViewUnderline, "Ctrl+U" },
              { mnuHelpContents, "F1" }, { mnuViewRefresh, "F5" }, { mnuViewProperties, "Alt+Return" } };
    for (const auto& [item, keys] : shortcuts)
        item->SetShortcut(QString::fromLatin1(keys));

    mnuFileTest->Click = [this] { mnuFileTest_Click(); };
    mnuFilePrint->Click = [this] { mnuFilePrint_Click(); };
    mnuFileClose->Click = [this] { mnuFileClose_Click(); };
    mnuHelpContents->Click = [this] { mnuHelpContents_Click(); };
    mnuHelpAbout->Click = [this] { mnuHelpAbout_Click(); };
    mnuHelpUpgrade->Click = [this] { mnuHelpUpgrade_Click(); };
    mnuViewBold->Click = [this] { mnuViewBold_Click(); };
    mnuViewItalic->Click = [this] { mnuViewItalic_Click(); };
    mnuViewUnderline->Click = [this] { mnuViewUnderline_Click(); };
    mnuViewStrikethrough->Click = [this] { mnuViewStrikethrough_Click(); };
    mnuViewToolbar->Click = [this] { mnuViewToolbar_Click(); };
    mnuViewStatusBar->Click = [this] { mnuViewStatusBar_Click(); };
    mnuToolsOptions->Click = [this] { mnuToolsOptions_Click(); };
}

void frmMain::CreateControls()
{
    QWidget* client = Client();

    dlgCommon.DialogTitle = QCoreApplication::translate("frmMain", "Select Font To View");
    tmrUpdate.SetEnabled(false);
    tmrUpdate.SetInterval(100);
    tmrUpdate.Tick = [this] { tmrUpdate_Timer(); };

    picSplitter = Add(std::make_unique<ui::PictureBox>(QStringLiteral("picSplitter"), client));
    picSplitter->SetBackColor(QColor(128, 128, 128));
    picSplitter->SetVisible(false);
    picSplitter->HideFromAccessibility(); // only the mouse's drag bar; the splitter is what moves

    for (const QString& key : { QStringLiteral("Screen"), QStringLiteral("Printer"), QStringLiteral("Raster"),
             QStringLiteral("TrueType"), QStringLiteral("Vector") })
        imgTree.Add(key, Icons::Tree(key));

    cbTools = Add(std::make_unique<ui::CoolBar>(QStringLiteral("cbTools"), client));
    tbTools = Add(std::make_unique<ui::Toolbar>(QStringLiteral("tbTools"), cbTools->Band()));
    // The letters take the toolbar's own text colour, which a style sheet may give it.
    const auto toolbarPalette
        = [bar = QPointer<QWidget>(tbTools->Widget())] { return bar ? bar->palette() : QApplication::palette(); };
    for (const QString& key : { QStringLiteral("Bold"), QStringLiteral("Italic"), QStringLiteral("Underline"),
             QStringLiteral("Strikethrough") })
        imgToolbar.Add(key, Icons::Toolbar(key, toolbarPalette));
    tbTools->SetImageList(&imgToolbar);
    tbTools->AddButton(QStringLiteral("Bold"), QStringLiteral("Bold"),
        QCoreApplication::translate("frmMain", "Display Selected Font In Bold Text"), ui::tbrCheck);
    tbTools->AddButton(QStringLiteral("Italic"), QStringLiteral("Italic"),
        QCoreApplication::translate("frmMain", "Display Selected Font In Italic Text"), ui::tbrCheck);
    tbTools->AddButton(QStringLiteral("Underline"), QStringLiteral("Underline"),
        QCoreApplication::translate("frmMain", "Display Selected Font In Underlined Text"), ui::tbrCheck);
    tbTools->AddButton(QStringLiteral("Strikethrough"), QStringLiteral("Strikethrough"),
        QCoreApplication::translate("frmMain", "Display Selected Font In Strikethrough Text"), ui::tbrCheck);
    cbTools->SetBandChild(*tbTools);
    CreateSearch();
    tbTools->ButtonClick = [this](ui::ToolbarButton& button) { tbTools_ButtonClick(button); };
    // View, Toolbar shows and hides the whole cool bar: to the user it is the toolbar.
    cbTools->SetAccessibleName(QCoreApplication::translate("frmMain", "Toolbar"));
    tbTools->SetAccessibleName(QCoreApplication::translate("frmMain", "Styles"));

    sbStatus = Add(std::make_unique<ui::StatusBar>(QStringLiteral("sbStatus"), client));
    sbStatus->AddPanel(QString(), 0, QString());
    sbStatus->AddPanel(QStringLiteral("Bold"), 500,
        QCoreApplication::translate("frmMain", "Displays the status of the bold setting."));
    sbStatus->AddPanel(QStringLiteral("Italic"), 520,
        QCoreApplication::translate("frmMain", "Displays the status of the italic setting."));
    sbStatus->AddPanel(QStringLiteral("Underline"), 860,
        QCoreApplication::translate("frmMain", "Displays the status of the underline setting."));
    sbStatus->AddPanel(QStringLiteral("Strikethrough"), 1130,
        QCoreApplication::translate("frmMain", "Displays the status of the strikethrough setting."));
    sbStatus->SetAccessibleName(QCoreApplication::translate("frmMain", "Status"));
    for (const QString& key : StyleKeys)
        ShowStyleStatus(key, false);

    tvFontTree = Add(std::make_unique<ui::TreeView>(QStringLiteral("tvFontTree"), client));
    tvFontTree->SetAccessibleName(QCoreApplication::translate("frmMain", "Fonts"));
    tvFontTree->SetImageList(&imgTree);
    tvFontTree->NodeClick = [this](ui::Node& node) { tvFontTree_NodeClick(node); };
    tvFontTree->Collapse = [this](ui::Node& node) { tvFontTree_Collapse(node); };

    webDisplay = Add(std::make_unique<ui::WebBrowser>(QStringLiteral("webDisplay"), client));
    webDisplay->SetAccessibleName(QCoreApplication::translate("frmMain", "Preview"));

    lblFontTest = Add(std::make_unique<ui::Label>(QStringLiteral("lblFontTest"), client));
    lblFontTest->SetCaption(QStringLiteral("Test if font can be displayed. Not visible at run time"));
    lblFontTest->SetVisible(false);
    lblFontTest->HideFromAccessibility();

    imgSplitter = Add(std::make_unique<ui::ImageControl>(QStringLiteral("imgSplitter"), client));
    imgSplitter->SetMousePointer(ui::vbSizeWE);
    imgSplitter->MouseDown = [this](int b, int s, float x, float y) { imgSplitter_MouseDown(b, s, x, y); };
    imgSplitter->MouseMove = [this](int b, int s, float x, float y) { imgSplitter_MouseMove(b, s, x, y); };
    imgSplitter->MouseUp = [this](int b, int s, float x, float y) { imgSplitter_MouseUp(b, s, x, y); };
    // Keyboard users move the splitter with the arrow keys, and screen readers read its place.
    imgSplitter->SetTabStop(true);
    imgSplitter->KeyDown = [this](int key, int shift) { imgSplitter_KeyDown(key, shift); };
    imgSplitter->SetAccessibleName(QCoreApplication::translate("frmMain", "Splitter"));
    imgSplitter->SetAccessibleDescription(
        QCoreApplication::translate("frmMain", "Left and Right arrows move it; Home and End to its limits."));
    imgSplitter->SetAccessibleRole(QAccessible::Splitter);
    imgSplitter->SetAccessibleRange({ [this] { return imgSplitter->Left(); }, [] { return double(MinSplitPosition); },
        [this] { return Width() - MinSplitPosition; }, [this](double v) { MoveSplitterTo(v); } });

    // Tab goes from the toolbar's buttons (first as they are made first) to the tree, the splitter and
    // the preview; the focus starts in the tree.
    tvFontTree->SetTabIndex(0);
    imgSplitter->SetTabIndex(1);
    webDisplay->SetTabIndex(2);
    // The drag bar lies over the panes while it is shown.
    picSplitter->Widget()->raise();

    ConnectInstallCommands();

    // Design-time places for the default window and splitter; the layout replaces them at load.
    Move(1000, 1000, 6500, 6500);
    const double top = cbTools->Height();
    const double height = ScaleHeight() - top - sbStatus->Height();
    tvFontTree->Move(0, top, 2500, height);
    imgSplitter->Move(2500, top, 45, height);
    webDisplay->Move(2545, top, ScaleWidth() - 2545, height);
}

void frmMain::Form_Load()
{
    // 1. The preview browser: no bars, not a browser or drop target, and silent.
    ConfigureBrowser(*webDisplay);

    // 2 to 4. The window-size limits: at least 500 by 300 pixels, no maximum of our own.
    m_cSubCLassForm = com::CreateObject<Oskadel::_Subclass>(Oskadel::CLSID_Subclass);
    com::VARIANT_BOOL started = com::VARIANT_FALSE;
    com::Check(m_cSubCLassForm->StartSubclass(hWnd(), &started)); // without it the window has no minimum
    m_cMinMax = com::Make<clsMinMax>();
    com::VARIANT ignored;
    com::Check(m_cSubCLassForm->AddFilter(m_cMinMax.Get(), &ignored));
    m_cMinMax->SetMinTrackSize(500, 300);
    m_cMinMax->SetMaxTrackSize(0, 0);

    // 5. The saved geometry, applied as read, in one move. A negative size is as good as none: the
    // window opens at its minimum rather than failing to start; the move fits it to the screens.
    const std::int32_t left = SettingLong(SectionSettings, QStringLiteral("MainLeft"), QStringLiteral("1000"));
    const std::int32_t top = SettingLong(SectionSettings, QStringLiteral("MainTop"), QStringLiteral("1000"));
    const std::int32_t width = SettingLong(SectionSettings, QStringLiteral("MainWidth"), QStringLiteral("6500"));
    const std::int32_t height = SettingLong(SectionSettings, QStringLiteral("MainHeight"), QStringLiteral("6500"));
    Move(left, top, qMax(0, width), qMax(0, height));
    SetWindowState(ui::vbNormal);

    // 6. The style checks.
    mnuViewBold->SetChecked(SettingBool(SectionMenu, QStringLiteral("Bold")));
    mnuViewItalic->SetChecked(SettingBool(SectionMenu, QStringLiteral("Italic")));
    mnuViewUnderline->SetChecked(SettingBool(SectionMenu, QStringLiteral("Underline")));
    mnuViewStrikethrough->SetChecked(SettingBool(SectionMenu, QStringLiteral("Strikethrough")));

    // 7. The toolbar buttons follow the checks; the status panels stay empty until a style is switched.
    const std::array<ui::MenuItem*, 4> checks = { mnuViewBold, mnuViewItalic, mnuViewUnderline, mnuViewStrikethrough };
    for (std::size_t i = 0; i < checks.size(); ++i)
        tbTools->Button(StyleKeys[i]).SetValue(checks[i]->Checked() ? 1 : 0);

    // 8. The layout for the saved splitter position.
    SizeControls(SettingLong(SectionSettings, QStringLiteral("SplitPos"), QStringLiteral("2500")));

    // 9. A blank page for the renders to write into.
    ClearDisplay();

    // 10. The preview's subclassing object, on the widget that takes the preview's mouse input, so
    // that the page's context menu (Back, Reload: they would lose the page) never opens.
    m_cSubClassBrowser = com::CreateObject<Oskadel::_Subclass>(Oskadel::CLSID_Subclass);
    m_cSubClassBrowserEvents = Oskadel::AdviseMessageReceived(m_cSubClassBrowser.Get(),
        [this](user::HWND h, std::int32_t& m, user::LONG_PTR& w, user::LONG_PTR& l, user::LRESULT& r,
            com::VARIANT_BOOL& c) { m_cSubClassBrowser_MessageReceived(h, m, w, l, r, c); });
    com::Check(m_cSubClassBrowser->StartSubclass(webDisplay->InputWindow(), &started));
}

void frmMain::m_cSubClassBrowser_MessageReceived(user::HWND, std::int32_t& uMsg, user::LONG_PTR&, user::LONG_PTR&,
    user::LRESULT& lResult, com::VARIANT_BOOL& bCancel)
{
    try {
        switch (static_cast<user::UINT>(uMsg)) {
        case user::WM_RBUTTONDOWN:
        case user::WM_RBUTTONUP:
        case user::WM_RBUTTONDBLCLK:
            lResult = 0;
            bCancel = com::VARIANT_TRUE;
            break;
        default:
            break;
        }
    } catch (...) {
        // Errors are ignored: the message simply goes on.
    }
}

void frmMain::Form_Unload(int& cancel)
{
    (void)cancel; // never set: the unload always goes ahead

    // 1. The style checks.
    const std::array<ui::MenuItem*, 4> checks = { mnuViewBold, mnuViewItalic, mnuViewUnderline, mnuViewStrikethrough };
    for (std::size_t i = 0; i < checks.size(); ++i)
        rt::IgnoringErrors([&] { SaveSetting(SectionMenu, StyleKeys[i], rt::CStr(checks[i]->Checked())); });

    // 2. The geometry, only in the normal state, so that the last normal geometry survives.
    rt::IgnoringErrors([&] {
        if (WindowState() != ui::vbNormal)
            return;
        rt::IgnoringErrors([&] { SaveSetting(SectionSettings, QStringLiteral("MainLeft"), rt::NumberText(Left())); });
        rt::IgnoringErrors([&] { SaveSetting(SectionSettings, QStringLiteral("MainTop"), rt::NumberText(Top())); });
        rt::IgnoringErrors([&] { SaveSetting(SectionSettings, QStringLiteral("MainWidth"), rt::NumberText(Width())); });
        rt::IgnoringErrors(
            [&] { SaveSetting(SectionSettings, QStringLiteral("MainHeight"), rt::NumberText(Height())); });
    });

    // 3. The splitter position, whatever the state.
    rt::IgnoringErrors(
        [&] { SaveSetting(SectionSettings, QStringLiteral("SplitPos"), rt::NumberText(imgSplitter->Left())); });

    // The upgrade check ends with the window: nothing more of it is shown.
    tmrUpdate.SetEnabled(false);
    ClearUpdateCheck();

    // 4. Every other loaded window, the most recently loaded first, down to the first one.
    for (std::int32_t i = rt::Forms::Count() - 1; i >= 1; --i)
        rt::IgnoringErrors([&] {
            rt::LoadedWindow& w = rt::Forms::Item(i);
            if (&w != this)
                w.Unload();
        });
}

void frmMain::mnuFileClose_Click()
{
    Unload();
}
