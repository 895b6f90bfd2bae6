#pragma once
// The web-browser control, over Qt WebEngine. Page scripts never run in it.
//
// The six option properties of the classic control are accepted by dispatch id. What each does here:
//   555 AddressBar, 406 MenuBar, 403 StatusBar: the control has no address bar, menu bar or status
//       bar of its own to show; the values are kept and read back, nothing else changes.
//   552 RegisterAsBrowser: when off, no page can open or name this control as a target window
//       (new windows are always refused, which is the nearest WebEngine behaviour); the value is kept.
//   553 RegisterAsDropTarget: when off, files and links dropped on the control are refused instead
//       of being opened in it.
//   551 Silent: when on, page dialogs (alerts, confirms, prompts) and permission requests are
//       answered quietly instead of being shown.
// Any other id raises error 438 (object doesn't support this property or method).
#include "Control.h"

#include <QVariant>
#include <cstdint>
#include <map>

class QWebEngineView;

namespace ui {

enum BrowserDispId : std::int32_t {
    DISPID_ADDRESSBAR = 555,
    DISPID_MENUBAR = 406,
    DISPID_REGISTERASBROWSER = 552,
    DISPID_REGISTERASDROPTARGET = 553,
    DISPID_SILENT = 551,
    DISPID_STATUSBAR = 403,
};

class SilentPage;

class WebBrowser : public Control {
public:
    WebBrowser(const QString& name, QWidget* parent);
    ~WebBrowser() override;

    void SetProperty(std::int32_t dispId, const QVariant& value);
    QVariant GetProperty(std::int32_t dispId) const;

    QWebEngineView* View() const { return m_view; }

private:
    QWebEngineView* m_view;
    SilentPage* m_page;
    std::map<std::int32_t, bool> m_options;
};

} // namespace ui
