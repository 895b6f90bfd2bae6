#pragma once
// The Qt top-level window behind a Form: the menu bar on top and the client area below, which
// keeps docked controls (cool bar, status bar) at its edges.
#include <QWidget>

class QMenuBar;

namespace ui {

class Form;

class FormClient final : public QWidget {
    Q_OBJECT
public:
    explicit FormClient(QWidget* parent);
    void LayoutDocked();

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void childEvent(QChildEvent* event) override;
};

class FormWindow final : public QWidget {
    Q_OBJECT
public:
    explicit FormWindow(Form& form);
    QMenuBar* MenuBar() const { return m_menuBar; }
    FormClient* Client() const { return m_client; }
    // Places the menu bar and the client for the window's current size.
    void LayoutFrame();
    int MenuHeight() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    Form& m_form;
    QMenuBar* m_menuBar;
    FormClient* m_client;
};

} // namespace ui
