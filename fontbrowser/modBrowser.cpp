#include "modBrowser.h"

#include "OwnGlyphs.h"
#include "PageColours.h"
#include "runtime/ErrObject.h"

#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <QWebEngineView>

#include <algorithm>
#include <initializer_list>
#include <string_view>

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
    // The font that sample blocks fall back to for what their face lacks: never a system face.
    browser.SetDocumentStyle(OwnGlyphs::FallbackFontStyle());
    browser.SetPaletteStyle(&PageColours);
}

void NavigateBlank(ui::WebBrowser& browser)
{
    browser.Navigate2(QStringLiteral("about:blank"), ui::navNoHistory | ui::navNoReadFromCache | ui::navNoWriteToCache);
    // Other events run during the wait: one of them may destroy the control with its window.
    const QPointer<QWebEngineView> life(browser.View());
    const auto blank = [&browser, &life] { return life && browser.LocationURL() == QLatin1String("about:blank"); };
    if (!blank()) {
        QEventLoop loop;
        QTimer limit;
        limit.setSingleShot(true);
        QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
        QObject::connect(life.data(), &QObject::destroyed, &loop, &QEventLoop::quit);
        // The browser takes its new address from this signal in a connection made before this one.
        QObject::connect(browser.View(), &QWebEngineView::loadFinished, &loop, [&] {
            if (blank())
                loop.quit();
        });
        limit.start(BlankPageTimeoutMs);
        loop.exec();
    }
    if (!life)
        rt::Raise(rt::errObjectNotSet, {}, QStringLiteral("The browser went while its page was being blanked."));
    if (!blank())
        rt::Raise(rt::errAutomation, {}, QStringLiteral("The browser did not load a blank page."));
}

QString HtmlText(const QString& text)
{
    // Most names hold none of the five: they go as they are, unshared.
    const bool plain = std::none_of(text.begin(), text.end(), [](QChar c) {
        const char16_t u = c.unicode();
        return u == u'&' || u == u'<' || u == u'>' || u == u'"' || u == u'\'';
    });
    if (plain)
        return text;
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

namespace {

bool NameStart(char16_t u)
{
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || u == u'_' || u >= 0x80;
}

// An identifier of CSS: a letter, "_" or non-ASCII start (after one hyphen, or two), then those,
// digits and hyphens.
bool Identifier(QStringView word)
{
    qsizetype i = word.startsWith(u"--") ? 2 : word.startsWith(u'-') ? 1 : 0;
    if (i < 2 && (i >= word.size() || !NameStart(word[i].unicode())))
        return false;
    for (; i < word.size(); ++i) {
        const char16_t u = word[i].unicode();
        if (!NameStart(u) && !(u >= u'0' && u <= u'9') && u != u'-')
            return false;
    }
    return true;
}

bool OneOf(QStringView word, std::initializer_list<std::string_view> words)
{
    for (const std::string_view w : words)
        if (word.size() == static_cast<qsizetype>(w.size())
            && word.compare(QLatin1StringView(w.data(), static_cast<qsizetype>(w.size())), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Words that, unquoted, mean a keyword instead of a family.
bool Keyword(QStringView word)
{
    return OneOf(word, { "inherit", "initial", "unset", "revert", "revert-layer", "default" });
}

bool Generic(const QString& name)
{
    return OneOf(name,
        { "serif", "sans-serif", "cursive", "fantasy", "monospace", "system-ui", "emoji", "math", "fangsong",
            "ui-serif", "ui-sans-serif", "ui-monospace", "ui-rounded", "-webkit-body", "-webkit-pictograph",
            "-webkit-standard" });
}

// Unquoted, a family is a run of identifiers with single spaces between them.
bool PlainFamily(const QString& name)
{
    if (name.isEmpty() || Generic(name))
        return false;
    const QStringView all(name);
    for (qsizetype start = 0;;) {
        const qsizetype space = all.indexOf(u' ', start);
        const QStringView word = all.mid(start, space < 0 ? -1 : space - start);
        if (!Identifier(word) || Keyword(word))
            return false;
        if (space < 0)
            return true;
        start = space + 1;
    }
}

} // namespace

QString CssFamily(const QString& family)
{
    if (PlainFamily(family))
        return family;
    QString out;
    out.reserve(family.size() + 2);
    out += u'"';
    for (const QChar c : family) {
        const char16_t u = c.unicode();
        if (u == u'"' || u == u'\\') {
            out += u'\\';
            out += c;
        } else if (u == 0) {
            out += QLatin1String("\\fffd "); // as the CSS parser reads a NUL
        } else if (u < 0x20 || u == 0x7f) {
            out += QStringLiteral("\\%1 ").arg(u, 0, 16); // a line break would end the string
        } else {
            out += c;
        }
    }
    out += u'"';
    return out;
}
