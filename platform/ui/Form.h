#pragma once
// A window of the programs. A Form is created with its window and controls hidden; Load() runs its
// load handler and enters it in the loaded windows; Show() shows it modeless or modal; Unload() runs
// its unload handler, takes it out of the loaded windows and hides it for good. Geometry is in
// twips: Left/Top/Width/Height are the outer frame, ScaleWidth/ScaleHeight the client area below
// the menu bar. A sizable window asks its procedure chain for its size limits (WM_GETMINMAXINFO)
// before it is shown and whenever its size may change, and keeps to the answer. Handlers run on the user-interface
// thread; no exception leaves an event handler.
#include "FileDrop.h"
#include "Twips.h"
#include "runtime/Forms.h"
#include "user/Messages.h"

#include <QIcon>
#include <QRect>
#include <QSize>
#include <QString>
#include <memory>
#include <vector>

class QDragMoveEvent;
class QDropEvent;
class QEventLoop;
class QMenuBar;
class QWidget;

namespace ui {

class Control;
class Menu;
class FormWindow;

enum ShowMode { vbModeless = 0, vbModal = 1 };
enum BorderStyleValue { vbSizable = 2, vbFixedDialog = 3 };
enum StartUpPositionValue { vbStartUpManual = 0, vbStartUpOwner = 1 };
enum WindowStateValue { vbNormal = 0, vbMinimized = 1, vbMaximized = 2 };

class Form : public rt::LoadedWindow {
public:
    explicit Form(QString name);
    ~Form() override;
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    QString Name() const override { return m_name; }

    // Runs Form_Load; an error it raises goes to the caller and the window stays loaded, hidden.
    void Load();
    // Shows the window; a modal show returns once the window has been unloaded. A window unloaded
    // while its load ran is not shown (nor loaded again).
    void Show(ShowMode mode = vbModeless, Form* owner = nullptr);
    // Runs Form_Unload (which cannot cancel here) and removes the window. Errors stay inside.
    void Unload() override;
    bool IsLoaded() const { return m_loaded; }

    QString Caption() const;
    void SetCaption(const QString& caption);
    void SetIcon(const QIcon& icon);

    double Left() const;
    double Top() const;
    double Width() const;
    double Height() const;
    void Move(double left, double top, double width, double height);
    double ScaleWidth() const;
    double ScaleHeight() const;

    // Sizes the window so that its client area is this big.
    void SetClientSize(double width, double height);
    // A fixed dialog frame cannot be resized and has no minimise or maximise button.
    void SetBorderStyle(BorderStyleValue style);
    // Centred on its owner (or on the window the user is in) when shown.
    void SetStartUpPosition(StartUpPositionValue position) { m_startUp = position; }

    // While on, files dropped on the window (as ReadFileDrop reads them) reach Form_FilesDropped,
    // from the event loop once the drop has returned to its source; a drag that names no file, or
    // that offers neither a copy nor a link (a move would let its source delete the file), is
    // refused. Off at first.
    void SetAcceptsFileDrops(bool on);

    WindowStateValue WindowState() const;
    void SetWindowState(WindowStateValue state);

    user::HWND hWnd() const { return m_hWnd; }

    QWidget* Window() const;
    QWidget* Client() const;
    QMenuBar* MenuBar() const;

    // Adds a top-level menu to the menu bar; the form owns it.
    Menu* AddMenu(const QString& name, const QString& caption);
    // Takes ownership of a control created on Client().
    template <class C> C* Add(std::unique_ptr<C> control)
    {
        C* raw = control.get();
        AddControl(std::move(control));
        return raw;
    }

protected:
    virtual void Form_Load() { }
    virtual void Form_Unload(int& cancel) { (void)cancel; }
    virtual void Form_Resize() { }
    virtual void Form_FilesDropped(const FileDrop& drop) { (void)drop; }
    // A message that reached the end of the window's procedure chain.
    virtual user::LRESULT WindowMessage(user::UINT uMsg, user::WPARAM wParam, user::LPARAM lParam);

private:
    friend class FormWindow;
    // Asks the window's procedure chain for its size limits (WM_GETMINMAXINFO) and makes the answer
    // the limits the window manager enforces. Sizable windows only; a fixed dialog keeps its size.
    void QuerySizeLimits();
    QSize FrameExtra() const;
    void AddControl(std::unique_ptr<Control> control);
    void OnResized();
    void OnMoved();
    void OnCloseRequested();
    void OnDragEnterOrMove(QDragMoveEvent* event, bool entering);
    void OnDragLeave() { m_dragHasFiles = false; }
    void OnDrop(QDropEvent* event);
    void ShowWindow();
    // Enter presses the default button, Esc the cancel button; true when one was pressed.
    bool OnDialogKey(bool enter);
    void ApplyTabOrder();
    void PlaceAtStart(Form* owner);

    QString m_name;
    FormWindow* m_window;
    std::vector<std::unique_ptr<Menu>> m_menus;
    std::vector<std::unique_ptr<Control>> m_controls;
    user::HWND m_hWnd = 0;
    bool m_loaded = false;
    bool m_unloading = false;
    int m_loading = 0; // Form_Load under way
    bool m_unloadedWhileLoading = false;
    QEventLoop* m_modalLoop = nullptr;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true); // gone with the window object
    TwipsRect m_place;
    QRect m_placeInner; // the window inside its frame as the last Move left it
    QSize m_limitsFrame { -1, -1 }; // the frame that the last size query counted
    BorderStyleValue m_border = vbSizable;
    bool m_acceptsFileDrops = false;
    bool m_dragHasFiles = false; // the drag now over the window, read once as it entered
    StartUpPositionValue m_startUp = vbStartUpManual;
};

} // namespace ui
