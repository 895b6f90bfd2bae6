#include "MsgBox.h"

#include <QApplication>
#include <QMessageBox>
#include <utility>

namespace rt {

namespace {

// The window a box belongs to: the one the user is in (a modal dialog, else the active window), else
// the program's last visible window. The box is then its transient and opens centred on it, not on
// the screen or far from it on a large one.
QWidget* OwnerWindow()
{
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    if (QWidget* active = QApplication::activeWindow())
        return active;
    QWidget* owner = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        const Qt::WindowType type = w->windowType();
        if (w->isVisible() && !w->isMinimized() && (type == Qt::Window || type == Qt::Dialog))
            owner = w;
    }
    return owner;
}

// QMessageBox finds its final size only as it is shown, after Qt has placed it by a guessed one:
// centred again on its owner then.
class OwnedMessageBox final : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent* event) override
    {
        QMessageBox::showEvent(event);
        if (const QWidget* owner = parentWidget()) {
            QRect place = frameGeometry();
            place.moveCenter(owner->window()->frameGeometry().center());
            move(place.topLeft());
        }
    }
};

class QtMsgBoxPresenter final : public MsgBoxPresenter {
public:
    std::int32_t Present(const QString& prompt, std::int32_t style, const QString& title) override
    {
        OwnedMessageBox box(OwnerWindow());
        box.setWindowTitle(title);
        box.setTextFormat(Qt::PlainText);
        QString text = prompt;
        box.setText(text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        switch (style & 0x70) {
        case vbCritical:
            box.setIcon(QMessageBox::Critical);
            break;
        case vbQuestion:
            box.setIcon(QMessageBox::Question);
            break;
        case vbExclamation:
            box.setIcon(QMessageBox::Warning);
            break;
        case vbInformation:
            box.setIcon(QMessageBox::Information);
            break;
        default:
            box.setIcon(QMessageBox::NoIcon);
            break;
        }
        if ((style & 0x7) == vbYesNo) {
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            box.setDefaultButton(style & vbDefaultButton2 ? QMessageBox::No : QMessageBox::Yes);
            // Closed without an answer (Esc, the title bar) is No.
            box.setEscapeButton(QMessageBox::No);
            return box.exec() == QMessageBox::Yes ? vbYes : vbNo;
        }
        box.setStandardButtons(QMessageBox::Ok);
        box.setDefaultButton(QMessageBox::Ok);
        box.exec();
        return vbOK;
    }
};

MsgBoxPresenter* g_presenter = nullptr;

} // namespace

std::int32_t MsgBox(const QString& prompt, std::int32_t style, const QString& title)
{
    if (g_presenter)
        return g_presenter->Present(prompt, style, title);
    QtMsgBoxPresenter real;
    return real.Present(prompt, style, title);
}

MsgBoxPresenter* SetMsgBoxPresenter(MsgBoxPresenter* presenter)
{
    return std::exchange(g_presenter, presenter);
}

} // namespace rt
