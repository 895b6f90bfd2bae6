#include "modBrowser.h"

#include "runtime/ErrObject.h"

#include <QCoreApplication>
#include <QElapsedTimer>

namespace {
constexpr int BlankPageTimeoutMs = 5000;
}

void ConfigureBrowser(ui::WebBrowser& browser)
{
    browser.SetProperty(ui::DISPID_ADDRESSBAR, false);
    browser.SetProperty(ui::DISPID_MENUBAR, false);
    browser.SetProperty(ui::DISPID_REGISTERASBROWSER, false);
    browser.SetProperty(ui::DISPID_REGISTERASDROPTARGET, false);
    browser.SetProperty(ui::DISPID_SILENT, true);
    browser.SetProperty(ui::DISPID_STATUSBAR, false);
}

void NavigateBlank(ui::WebBrowser& browser)
{
    browser.Navigate2(QStringLiteral("about:blank"), ui::navNoHistory | ui::navNoReadFromCache | ui::navNoWriteToCache);
    QElapsedTimer waited;
    waited.start();
    while (browser.LocationURL() != QLatin1String("about:blank")) {
        if (waited.elapsed() > BlankPageTimeoutMs)
            rt::Raise(rt::errAutomation, {}, QStringLiteral("The browser did not load a blank page."));
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
}

QString HtmlText(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&':
            out += QLatin1String("&amp;");
            break;
        case '<':
            out += QLatin1String("&lt;");
            break;
        case '>':
            out += QLatin1String("&gt;");
            break;
        case '"':
            out += QLatin1String("&quot;");
            break;
        case '\'':
            out += QLatin1String("&#39;");
            break;
        default:
            out += c;
        }
    }
    return out;
}
