#include "modBrowser.h"

#include "runtime/ErrObject.h"

#include <QEventLoop>
#include <QTimer>
#include <QWebEngineView>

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
    const auto blank = [&browser] { return browser.LocationURL() == QLatin1String("about:blank"); };
    if (!blank()) {
        QEventLoop loop;
        QTimer limit;
        limit.setSingleShot(true);
        QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
        // The browser takes its new address from this signal in a connection made before this one.
        QObject::connect(browser.View(), &QWebEngineView::loadFinished, &loop, [&] {
            if (blank())
                loop.quit();
        });
        limit.start(BlankPageTimeoutMs);
        loop.exec();
    }
    if (!blank())
        rt::Raise(rt::errAutomation, {}, QStringLiteral("The browser did not load a blank page."));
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
