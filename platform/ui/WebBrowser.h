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
//
// Navigate2 loads an address; LocationURL is the address of the document once it has loaded
// (empty while a navigation is under way). Navigate2 is the only way the control moves: a
// navigation it did not start (a refresh, a form, a redirect, a script) is refused. No page ever
// fetches anything: every request other than about:, data: and WebEngine's own internal schemes is
// blocked, whatever the page's markup asks for. The navigation flags: no history (2) clears the
// history once the page is in; no reading from (4) or writing to (8) the cache need nothing, as
// the control's profile keeps no disk cache. The document's body is written from an isolated
// script world, its top first (see SetInnerHTML); markup in it takes effect but its scripts never
// run, and a refresh tag in it is dropped. A link the user clicks does not navigate the control: a web or mail address
// opens with the default program.
//
// The control's memory is bounded: a renderer keeps every face it has drawn, so once the renderer
// of a blank document written through its body (navigated with no history) passes RecycleBound, a
// fresh page with a renderer of its own is made ready, and the next body is written there: the view
// shows it in place of the old page, whose renderer ends. The document stays the same for its
// callers (same address, same body objects); nothing else changes. A page that was shown while a
// screen reader ran gives way to a fresh one in the same way once the screen reader has stopped:
// WebEngine neither updates nor frees the accessible tree it built for it (see ScreenReaders.h).
//
// The widget that takes the control's mouse input has a window handle of its own (InputWindow, not
// a top-level window). Its right-button presses, releases and double clicks go through that
// handle's procedure chain first, as WM_RBUTTONDOWN, WM_RBUTTONUP and WM_RBUTTONDBLCLK with the key
// state in wParam and the position in lParam; a chain that does not pass one on to the end of the
// chain keeps it from the page.
#include "Control.h"
#include "PrintDialog.h"
#include "user/Messages.h"

#include <QPointer>
#include <QVariant>
#include <cstdint>
#include <map>
#include <memory>

class QWebEnginePage;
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

class RightButtonGate;
class SilentPage;
class WebBrowser;

enum OleCommand : std::int32_t { OLECMDID_PRINT = 6 };
enum OleCommandOption : std::int32_t { OLECMDEXECOPT_DODEFAULT = 0, OLECMDEXECOPT_PROMPTUSER = 1 };

enum BrowserNavConstants : std::int32_t {
    navNoHistory = 2,
    navNoReadFromCache = 4,
    navNoWriteToCache = 8,
};

// A script that brings in at once what is still to come of a body being written (see SetInnerHTML):
// what prints the page runs it first.
QString FinishBodyScript();

// A script whose value is the body's markup as written, without the blocks the page shows it in
// (null without a body). It finishes nothing first.
QString WrittenBodyScript();

// The body element of the control's document. It stays bound to the document it was taken from:
// once the control has navigated since (or its page is gone), reading or writing it raises error 91
// (object not set) rather than reach another document.

class HtmlBody {
public:
    HtmlBody(WebBrowser& browser, std::uint64_t generation)
        : m_browser(browser)
        , m_generation(generation)
    {
    }
    // Waits (processing events, at most 10 seconds) for the page to answer; raises error 440
    // (automation error) when it does not.
    QString InnerHTML() const;
    // The new body's top is in at once and the rest follows a slice at a time, as one parse of
    // the whole text gives it; a newer body stops the move of an older one.
    void SetInnerHTML(const QString& html);

private:
    void CheckCurrent() const;
    WebBrowser& m_browser;
    std::uint64_t m_generation;
};

class HtmlDocument {
public:
    HtmlDocument(WebBrowser& browser, std::uint64_t generation)
        : m_browser(browser)
        , m_generation(generation)
    {
    }
    HtmlBody Body() const { return HtmlBody(m_browser, m_generation); }

private:
    WebBrowser& m_browser;
    std::uint64_t m_generation;
};

class WebBrowser : public Control {
public:
    WebBrowser(const QString& name, QWidget* parent);
    ~WebBrowser() override;

    void SetProperty(std::int32_t dispId, const QVariant& value);
    QVariant GetProperty(std::int32_t dispId) const;

    void Navigate2(const QString& url, std::int32_t flags = 0);
    QString LocationURL() const { return m_location; }
    // Raises error 91 (object not set) while no document has loaded.
    HtmlDocument Document();

    // The print command: with the prompt option the print dialog comes first; on confirmation the
    // page is printed as it is rendered, as PrintPage (PrintCommand.h) says, and the call returns
    // when the printer has it. A cancel prints nothing. A printer that fails raises error 482
    // (printer error). Other commands raise error 5 (invalid procedure call).
    void ExecWB(std::int32_t cmdID, std::int32_t cmdexecopt);

    QWebEngineView* View() const { return m_view; }

    // A style sheet in the head of every document the control shows, the current one and those to
    // come (the fonts its pages name, say): a body written stays as it was written.
    void SetDocumentStyle(const QString& css);
    // A style sheet made from the control's palette, after the document style, and made again
    // whenever the palette changes (a theme switched while the program runs).
    void SetPaletteStyle(std::function<QString(const QPalette&)> style);

    // The renderer's resident memory past which its page is replaced; 0 never replaces it.
    static constexpr qint64 DefaultRecycleBound = 192LL << 20;
    void SetRecycleBound(qint64 bytes) { m_recycleBound = bytes; }
    user::HWND InputWindow() const { return m_hInput; }

private:
    friend class HtmlBody;
    // Counts a read of the body or a print under way for as long as it lasts; events run during
    // the wait, and the control may be destroyed before it ends.
    class WaitOnPage {
    public:
        explicit WaitOnPage(WebBrowser& browser)
            : m_browser(browser)
            , m_life(browser.Life())
        {
            ++m_browser.m_waits;
        }
        ~WaitOnPage()
        {
            if (m_life)
                --m_browser.m_waits;
        }
        WaitOnPage(const WaitOnPage&) = delete;
        WaitOnPage& operator=(const WaitOnPage&) = delete;

    private:
        WebBrowser& m_browser;
        QPointer<QObject> m_life;
    };
    QWebEnginePage* Page() const;
    SilentPage* NewPage();
    void PrepareSpare();
    void DropSpare();
    void SwapInSpare();
    QString NextFeed(qsizetype size);
    void SendTail();
    friend class RightButtonGate;
    // Counts the documents: every Navigate2, and every loss of the page, starts a new one.
    std::uint64_t m_generation = 0;
    RightButtonGate* m_gate = nullptr; // lives as long as the wrapper: a child of Life()
    user::HWND m_hInput = 0;
    bool m_inputPassed = false; // a right-button message reached the end of the chain
    QString m_location;
    std::int32_t m_navFlags = 0;
    QWebEngineView* m_view;
    SilentPage* m_page = nullptr;
    SilentPage* m_spare = nullptr; // the next page, while its renderer starts
    bool m_spareReady = false;
    // PageContentDrops() when the page in hand and the spare were made: a page older than the
    // latest drop of the pages' accessible content gives way to a fresh one, which lets go of it.
    std::uint64_t m_pageDrops = 0, m_spareDrops = 0;
    int m_waits = 0; // reads and prints under way, which keep the page in hand
    qint64 m_recycleBound = DefaultRecycleBound;
    // Counts the bodies written, so that the move of one stops when the next comes (shared with
    // the page's answers, which may come after the control is gone).
    std::shared_ptr<std::uint64_t> m_bodies;
    // The last body written while its rest is still to be sent, from m_tailAt (see SetInnerHTML).
    QString m_tail;
    qsizetype m_tailAt = 0;
    std::uint64_t m_tailBody = 0;
    std::map<std::int32_t, bool> m_options;
    QString m_documentStyle;
    std::function<QString(const QPalette&)> m_paletteStyle;
    QObject* m_paletteWatch = nullptr;
    // The document style and the palette's, as each document gets them.
    QString DocumentStyle() const;
    void ApplyDocumentStyle();
};

} // namespace ui
