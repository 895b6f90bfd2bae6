// The four style toggles of the View menu and the toolbar, and the two bar toggles.
#include "frmMain.h"

#include "modMain.h"
#include "runtime/Conversions.h"
#include "runtime/ErrObject.h"

#include <QCoreApplication>

namespace {
QString ErrorMessage()
{
    return QCoreApplication::translate("frmMain", "Critical error refreshing the display.");
}

// The style's word in the status bar; the key itself stays English.
QString StyleWord(const QString& key)
{
    static const char* const words[] = { QT_TRANSLATE_NOOP("frmMain", "Bold"), QT_TRANSLATE_NOOP("frmMain", "Italic"),
        QT_TRANSLATE_NOOP("frmMain", "Underline"), QT_TRANSLATE_NOOP("frmMain", "Strikethrough") };
    for (const char* word : words)
        if (key == QLatin1String(word))
            return QCoreApplication::translate("frmMain", word);
    return key;
}
} // namespace

void frmMain::ToggleStyle(ui::MenuItem* item, const QString& key, const char* procedure)
{
    try {
        item->SetChecked(!item->Checked());
        if (item->Checked()) {
            tbTools->Button(key).SetValue(1);
            ShowStyleStatus(key, true);
        } else {
            tbTools->Button(key).SetValue(0);
            ShowStyleStatus(key, false);
        }
        CreateDisplay(tvFontTree->SelectedItem().Index());
    } catch (...) {
        modMain::ReportCurrentError(QStringLiteral("frmMain:") + QString::fromLatin1(procedure), ErrorMessage(), true);
        Unload();
    }
}

void frmMain::ShowStyleStatus(const QString& key, bool on)
{
    ui::Panel& panel = sbStatus->Panels(key);
    // The word in the user's language may be longer than the English the panel was made for.
    const QString word = StyleWord(key);
    panel.MakeRoomFor(word);
    panel.SetText(on ? word : QString());
    // An empty panel would otherwise read as nothing, and its word alone as on whatever it shows.
    panel.SetAccessibleName(panel.Text().isEmpty() ? QCoreApplication::translate("frmMain", "%1 off").arg(word)
                                                   : QCoreApplication::translate("frmMain", "%1 on").arg(word));
}

void frmMain::mnuViewBold_Click()
{
    ToggleStyle(mnuViewBold, QStringLiteral("Bold"), "mnuViewBold_Click");
}
void frmMain::mnuViewItalic_Click()
{
    ToggleStyle(mnuViewItalic, QStringLiteral("Italic"), "mnuViewItalic_Click");
}
void frmMain::mnuViewUnderline_Click()
{
    ToggleStyle(mnuViewUnderline, QStringLiteral("Underline"), "mnuViewUnderline_Click");
}
void frmMain::mnuViewStrikethrough_Click()
{
    ToggleStyle(mnuViewStrikethrough, QStringLiteral("Strikethrough"), "mnuViewStrikethrough_Click");
}

void frmMain::tbTools_ButtonClick(ui::ToolbarButton& Button)
{
    try {
        // The toolbar has already flipped the button.
        const std::pair<const char*, ui::MenuItem*> styles[] = { { "Bold", mnuViewBold }, { "Italic", mnuViewItalic },
            { "Underline", mnuViewUnderline }, { "Strikethrough", mnuViewStrikethrough } };
        for (const auto& [word, item] : styles) {
            const QString key = QString::fromLatin1(word);
            if (Button.Key() != key)
                continue;
            item->SetChecked(Button.Value() != 0);
            ShowStyleStatus(key, item->Checked());
            CreateDisplay(tvFontTree->SelectedItem().Index());
            return;
        }
    } catch (...) {
        modMain::ReportCurrentError(QStringLiteral("frmMain:tbTools_ButtonClick"), ErrorMessage(), true);
        Unload();
    }
}

void frmMain::ToggleBar(ui::MenuItem* item, ui::Control& bar, const char* procedure)
{
    try {
        item->SetChecked(!item->Checked());
        bar.SetVisible(item->Checked());
        SizeControls(rt::RoundToLong(imgSplitter->Left()));
    } catch (...) {
        modMain::ReportCurrentError(QStringLiteral("frmMain:") + QString::fromLatin1(procedure), ErrorMessage(), true);
        Unload();
    }
}

// The whole cool bar comes and goes with the toolbar.
void frmMain::mnuViewToolbar_Click()
{
    ToggleBar(mnuViewToolbar, *cbTools, "mnuViewToolbar_click");
    ShowSearchBand();
}

void frmMain::mnuViewStatusBar_Click()
{
    ToggleBar(mnuViewStatusBar, *sbStatus, "mnuViewStatusBar_Click");
}
