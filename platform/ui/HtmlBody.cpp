// The body of the control's document: written in slices as its parser goes, read and printed whole.
#include "WebBrowser.h"

#include "runtime/ErrObject.h"

#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineScript>

#include <functional>
#include <memory>

namespace ui {

namespace {
// Appends the text as a string literal of a script: quotes, backslashes, control characters and
// the two line separators escaped, everything else as it is (copied a run at a time: a device page
// is megabytes of text).
void AppendJsString(QString& out, QStringView text)
{
    static const char hex[] = "0123456789abcdef";
    out.reserve(out.size() + text.size() + text.size() / 8 + 2);
    out += QLatin1Char('"');
    const QChar* const begin = text.data();
    const QChar* const end = begin + text.size();
    const QChar* run = begin;
    for (const QChar* at = begin; at != end; ++at) {
        const char16_t u = at->unicode();
        const bool quoted = u == '"' || u == '\\';
        if (!quoted && u >= 0x20 && u != 0x2028 && u != 0x2029)
            continue;
        out.append(run, at - run);
        run = at + 1;
        if (quoted) {
            out += QLatin1Char('\\');
            out += *at;
        } else {
            out += QLatin1String("\\u");
            out += QLatin1Char(hex[(u >> 12) & 15]);
            out += QLatin1Char(hex[(u >> 8) & 15]);
            out += QLatin1Char(hex[(u >> 4) & 15]);
            out += QLatin1Char(hex[u & 15]);
        }
    }
    out.append(run, end - run);
    out += QLatin1Char('"');
}
} // namespace

void HtmlBody::CheckCurrent() const
{
    if (m_generation != m_browser.m_generation || m_browser.m_location.isEmpty())
        rt::Raise(rt::errObjectNotSet);
}

namespace {
// Moves a new body in as its parser goes: the first part at once, the rest a slice at a time, each
// asked for by the program (the page runs no timers of its own) after the first frame, so that a
// page of ten thousand faces shows its top as soon as a page of a few dozen would. The parser works
// in a document of the page's own that has no window, where nothing loads or acts; it is fed the
// text in pieces as a network would, so the nodes are those one parse gives, and only finished ones
// move, into blocks of a few dozen that the page lays out when scrolled to. A refresh to
// about:blank never reaches acceptNavigationRequest, so refresh tags are dropped before the nodes
// go in. Whatever reads or prints the page finishes the move first (FinishBody). Of a long body
// only the top comes with the mover; the rest follows a slice with each step (BodyFeed), so that
// neither the program nor the page is held up by megabytes of text before the first frame.
const QString BodyMover = QStringLiteral(
    "(function(h,id,more){var w=window,b=document.body,"
    "d=w.__glyphxParser||(w.__glyphxParser=document.implementation.createHTMLDocument('')),"
    "job={at:0,h:h,id:id,more:more},refresh=function(m){return m.httpEquiv.trim().toLowerCase()==='refresh';};"
    "w.__glyphxMove=job;d.open();d.write(document.compatMode==='BackCompat'?'<body>':'<!DOCTYPE html><body>');"
    "var move=function(all){var src=d.body;if(!src)return;var f=document.createDocumentFragment();"
    "while(src.firstChild&&(all||src.firstChild!==src.lastChild)){var n=src.firstChild;"
    "if(n.nodeType===1){if(n.matches('meta[http-equiv]')&&refresh(n)){n.remove();continue;}"
    "n.querySelectorAll('meta[http-equiv]').forEach(function(m){if(refresh(m))m.remove();});}"
    "if(!job.block||job.count===job.size){job.size=job.block?%2:%3;job.count=0;"
    "job.block=document.createElement('glyphx-block');f.appendChild(job.block);}"
    "job.block.appendChild(n);++job.count;}"
    "b.appendChild(f);if(w.__glyphxPane)w.__glyphxPane();};"
    "job.step=function(size){if(job.done)return;var end=Math.min(job.h.length,job.at+size);"
    "d.write(job.h.substring(job.at,end));job.at=end;if(end<job.h.length||job.more){move(false);return;}"
    "d.close();job.done=true;move(true);d.open();d.close();};"
    "b.replaceChildren();job.step(%1);w.scrollTo(0,0);return !!job.done;})(");
// Nodes of the body in one block: few enough that a block on screen is laid out at once, enough
// that the page's check of what is on screen stays cheap at ten thousand faces. The first block is
// smaller: the first frame lays out no more faces than it shows.
constexpr int NodesPerBlock = 32;
constexpr int NodesInFirstBlock = 8;
const QString BodyFeed = QStringLiteral(
    "(function(t,id,last){var j=window.__glyphxMove;if(j&&j.id===id&&j.more){j.h+=t;if(last)j.more=false;}})(");
const QString StepBody
    = QStringLiteral("(function(){var j=window.__glyphxMove;if(!j||j.done)return true;j.step(%1);return !!j.done;})()");
const QString FinishBody = StepBody.arg(QStringLiteral("Infinity")) + QLatin1Char(';');
// The body as written: the blocks it was put in for showing are left out.
const QString WrittenBody = QStringLiteral("(function(b){if(!b)return null;var c=b.cloneNode(true);"
                                           "c.querySelectorAll(':scope>glyphx-block').forEach(function(g){"
                                           "g.replaceWith.apply(g,Array.from(g.childNodes));});return c.innerHTML;})"
                                           "(document.body)");
constexpr int FirstCharacters = 32768;
constexpr int CharactersPerStep = 262144;
constexpr int FirstStepAfterMs = 30; // time for the first frame

// What follows a step of the move: the next step, after `delayMs`, with the next slice of the text
// from `feed`, while some of the body is still to come and no newer body has been written.
std::function<void(const QVariant&)> ThenMoveRest(QPointer<QWebEnginePage> page, std::shared_ptr<std::uint64_t> bodies,
    std::uint64_t body, int delayMs, std::function<QString()> feed)
{
    return [page, bodies, body, delayMs, feed](const QVariant& done) {
        if (!page || *bodies != body || !done.isValid() || done.toBool())
            return;
        QTimer::singleShot(delayMs, page, [page, bodies, body, feed] {
            if (page && *bodies == body)
                page->runJavaScript(feed() + StepBody.arg(CharactersPerStep), QWebEngineScript::ApplicationWorld,
                    ThenMoveRest(page, bodies, body, 0, feed));
        });
    };
}

// Where a slice of text may end: never between the two halves of a letter beyond the basic plane.
qsizetype SliceEnd(const QString& text, qsizetype from, qsizetype size)
{
    qsizetype end = size >= text.size() - from ? text.size() : from + size;
    if (end < text.size() && end > from && text.at(end - 1).isHighSurrogate())
        ++end;
    return end;
}

// Runs a script in the program's own world and waits for its answer.
QVariant Evaluate(QWebEnginePage& page, const QString& script)
{
    // Shared with the callback, which may come after the wait has given up.
    struct Answer {
        bool answered = false;
        QVariant value;
        QPointer<QEventLoop> loop;
    };
    auto answer = std::make_shared<Answer>();
    QEventLoop loop;
    answer->loop = &loop;
    page.runJavaScript(script, QWebEngineScript::ApplicationWorld, [answer](const QVariant& v) {
        answer->answered = true;
        answer->value = v;
        if (answer->loop)
            answer->loop->quit();
    });
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    QObject::connect(&page, &QObject::destroyed, &loop, &QEventLoop::quit); // with its control, say
    if (!answer->answered)
        loop.exec();
    answer->loop = nullptr;
    if (!answer->answered)
        rt::Raise(rt::errAutomation, {}, QStringLiteral("The document did not answer"));
    return answer->value;
}
} // namespace

void HtmlBody::SetInnerHTML(const QString& html)
{
    CheckCurrent();
    // The parser's document is made once: a new document per page would be freed only by a
    // collection that pages of text seldom cause. A new body starts at its top.
    const std::uint64_t body = ++*m_browser.m_bodies;
    // Not while a read or a print waits on the page in hand: it must outlive the wait.
    const bool swapped = m_browser.m_spareReady && m_browser.m_waits == 0;
    if (swapped)
        m_browser.SwapInSpare();
    const qsizetype headSize = SliceEnd(html, 0, FirstCharacters);
    const QString more = headSize < html.size() ? QStringLiteral("true") : QStringLiteral("false");
    QString script = BodyMover.arg(FirstCharacters).arg(NodesPerBlock).arg(NodesInFirstBlock);
    AppendJsString(script, QStringView(html).left(headSize));
    script += QStringLiteral(",%1,%2);").arg(body).arg(more);
    m_browser.m_tail = headSize < html.size() ? html : QString();
    m_browser.m_tailAt = headSize;
    m_browser.m_tailBody = body;
    auto feed = [life = QPointer<QObject>(m_browser.Life()), browser = &m_browser] {
        return life ? browser->NextFeed(CharactersPerStep) : QString();
    };
    m_browser.Page()->runJavaScript(script, QWebEngineScript::ApplicationWorld,
        ThenMoveRest(QPointer<QWebEnginePage>(m_browser.Page()), m_browser.m_bodies, body, FirstStepAfterMs, feed));
    if (!swapped)
        m_browser.PrepareSpare();
}

QString FinishBodyScript()
{
    return FinishBody;
}

QString WrittenBodyScript()
{
    return WrittenBody;
}

QString WebBrowser::NextFeed(qsizetype size)
{
    if (m_tail.isEmpty() || *m_bodies != m_tailBody)
        return {};
    const qsizetype end = SliceEnd(m_tail, m_tailAt, size);
    const bool last = end == m_tail.size();
    QString script = BodyFeed;
    AppendJsString(script, QStringView(m_tail).mid(m_tailAt, end - m_tailAt));
    script += QStringLiteral(",%1,%2);").arg(m_tailBody).arg(last ? QStringLiteral("true") : QStringLiteral("false"));
    m_tailAt = end;
    if (last)
        m_tail.clear();
    return script;
}

void WebBrowser::SendTail()
{
    if (const QString rest = NextFeed(m_tail.size()); !rest.isEmpty())
        Page()->runJavaScript(rest, QWebEngineScript::ApplicationWorld);
}

QString HtmlBody::InnerHTML() const
{
    CheckCurrent();
    const WebBrowser::WaitOnPage wait(m_browser);
    m_browser.SendTail();
    const QVariant html = Evaluate(*m_browser.Page(), FinishBody + WrittenBody);
    if (!html.isValid() || html.isNull())
        rt::Raise(rt::errAutomation, {}, QStringLiteral("The document did not answer"));
    return html.toString();
}

} // namespace ui
