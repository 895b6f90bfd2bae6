#include "ui/WebBrowser.h"
#include "BrowserFixture.h"
#include "PageProbe.h"
#include "PrintToFile.h"
#include "TestSupport.h"
#include "runtime/ErrObject.h"
#include "ui/Form.h"
#include "user/Messages.h"

#include <QApplication>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMimeData>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <gtest/gtest.h>
#include <memory>
#include <utility>

namespace {

class Browser : public testing_support::BrowserTest {
protected:
    // Loads a page through the control, the only way it navigates, and waits for it.
    bool Load(const QString& html)
    {
        QSignalSpy done(web->View(), &QWebEngineView::loadFinished);
        web->Navigate2(
            QStringLiteral("data:text/html;charset=utf-8,") + QString::fromLatin1(QUrl::toPercentEncoding(html)));
        return done.wait(20000);
    }

    // Waits until the body written has all its nodes in the page.
    bool Written(int nodes)
    {
        return QTest::qWaitFor(
            [&] {
                return testing_support::Eval(
                           web->View()->page(), testing_support::WrittenNodes + QStringLiteral(".length"))
                           .toInt()
                    == nodes;
            },
            20000);
    }
};

TEST_F(Browser, TakesTheSixOptionsByDispatchIdAndRefusesOthers)
{
    // The numbers a caller uses: address bar, menu bar, register as browser, as drop target,
    // silent, status bar.
    for (std::int32_t id : { 555, 406, 552, 553, 551, 403 }) {
        web->SetProperty(id, false);
        EXPECT_FALSE(web->GetProperty(id).toBool()) << id;
        web->SetProperty(id, true);
        EXPECT_TRUE(web->GetProperty(id).toBool()) << id;
    }
    try {
        web->SetProperty(999, true);
        ADD_FAILURE() << "no error";
    } catch (const rt::RuntimeError& e) {
        EXPECT_EQ(e.Number(), rt::errNotSupported);
    }
}

TEST_F(Browser, PageScriptsNeverRun)
{
    EXPECT_FALSE(web->View()->page()->settings()->testAttribute(QWebEngineSettings::JavascriptEnabled));
    ASSERT_TRUE(
        Load(QStringLiteral("<html><head><title>static</title></head><body>"
                            "<script>document.title = 'script ran';</script>"
                            "<img src='missing.png' onerror=\"document.title = 'handler ran'\"></body></html>")));
    ASSERT_TRUE(testing_support::ImagesSettled(web->View()->page()));
    EXPECT_EQ(web->View()->title(), QStringLiteral("static"));
}

TEST_F(Browser, RefusesDropsWhenNotADropTarget)
{
    web->SetProperty(ui::DISPID_REGISTERASDROPTARGET, false);
    ASSERT_TRUE(Load(QStringLiteral("<p>drop here</p>")));
    QMimeData data;
    data.setUrls({ QUrl(QStringLiteral("file:///etc/hostname")) });
    QWidget* target = web->View()->focusProxy() ? web->View()->focusProxy() : web->View();
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    EXPECT_FALSE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    testing_support::Pump(300);
    EXPECT_NE(web->View()->url().toString(), QStringLiteral("file:///etc/hostname"));
}

TEST_F(Browser, NavigateToBlankThenTheBodyTakesMarkupInOneAssignment)
{
    try {
        web->Document();
        ADD_FAILURE() << "a document before any has loaded";
    } catch (const rt::RuntimeError& e) {
        EXPECT_EQ(e.Number(), rt::errObjectNotSet);
    }
    web->Navigate2(QStringLiteral("about:blank"), ui::navNoHistory | ui::navNoReadFromCache | ui::navNoWriteToCache);
    EXPECT_EQ(web->LocationURL(), QString()) << "not there until it has loaded";
    QSignalSpy done(web->View(), &QWebEngineView::loadFinished);
    ASSERT_TRUE(done.wait(20000));
    EXPECT_EQ(web->LocationURL(), QStringLiteral("about:blank"));
    EXPECT_EQ(web->Document().Body().InnerHTML(), QString());

    const QString fragment = QStringLiteral("<p>one</p><p><b>two</b> &amp; <i>three</i><br>four</p>"
                                            "<p><font face=\"Glyphary Sans\" size=\"7\">Big</font></p>");
    web->Document().Body().SetInnerHTML(fragment);
    EXPECT_EQ(web->Document().Body().InnerHTML(), fragment);
    web->Document().Body().SetInnerHTML(QStringLiteral("<p>replaced</p>"));
    EXPECT_EQ(web->Document().Body().InnerHTML(), QStringLiteral("<p>replaced</p>"));
    EXPECT_EQ(web->LocationURL(), QStringLiteral("about:blank")) << "writing the body is no navigation";
    // What would end or change a script's string literal is text like any other.
    const QString literal
        = QStringLiteral("<p>\"quoted\" back\\slash \\\" \\u0041 tab\tline\u2028sep\u2029para\x01</p>");
    web->Document().Body().SetInnerHTML(literal);
    EXPECT_EQ(web->Document().Body().InnerHTML(), literal);
}

// A handler that runs while a read of the body waits destroys the control with its window: the
// read ends with its error and touches nothing of the control.
TEST_F(Browser, AReadOfTheBodyWhoseControlIsDestroyedMeanwhileFails)
{
    ASSERT_TRUE(Blank());
    web->Document().Body().SetInnerHTML(QStringLiteral("<p>soon gone</p>"));
    const ui::HtmlBody body = web->Document().Body();
    QTimer::singleShot(0, [&] {
        form->Unload();
        form.reset();
    });
    EXPECT_EQ(testing_support::ErrorOf([&] { (void)body.InnerHTML(); }), rt::errAutomation);
    EXPECT_EQ(form, nullptr);
    form = std::make_unique<ui::Form>(QStringLiteral("f")); // for the tear-down
}

TEST_F(Browser, MarkupWrittenIntoTheBodyRunsNoScript)
{
    web->Navigate2(QStringLiteral("about:blank"), ui::navNoHistory);
    QSignalSpy done(web->View(), &QWebEngineView::loadFinished);
    ASSERT_TRUE(done.wait(20000));
    web->Document().Body().SetInnerHTML(QStringLiteral(
        "<p id=\"t\">kept</p><img src=\"nowhere.png\" onerror=\"document.getElementById('t').textContent='ran'\">"
        "<svg onload=\"document.getElementById('t').textContent='ran'\"></svg>"
        "<script>document.getElementById('t').textContent='ran'</script>"));
    ASSERT_TRUE(testing_support::ImagesSettled(web->View()->page()));
    EXPECT_TRUE(web->Document().Body().InnerHTML().startsWith(QStringLiteral("<p id=\"t\">kept</p>")));
}

// The console messages of the pages, while it is installed.
class ConsoleLog {
public:
    ConsoleLog() { s_current = this, m_previous = qInstallMessageHandler(&Handle); }
    ~ConsoleLog() { qInstallMessageHandler(m_previous), s_current = nullptr; }
    QStringList lines;

private:
    static void Handle(QtMsgType type, const QMessageLogContext& context, const QString& text)
    {
        if (s_current && context.category && QByteArray(context.category).startsWith("js"))
            s_current->lines << text;
        else if (s_current && s_current->m_previous)
            s_current->m_previous(type, context, text);
    }
    static inline ConsoleLog* s_current = nullptr;
    QtMessageHandler m_previous = nullptr;
};

using testing_support::PrintToFile;

// Lines of one unbreakable word, far wider than the pane and than a sheet of paper.
const QString WideWord = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVWXYZ");
QString WidePage()
{
    QString html;
    for (int i = 0; i < 300; ++i)
        html += QStringLiteral("<p>block %1<br><font size=\"7\">%2</font></p>").arg(i).arg(WideWord);
    return html;
}

TEST_F(Browser, BlocksOffScreenAreLaidOutWhenScrolledToAndNoLineIsCut)
{
    ConsoleLog console;
    web->Navigate2(QStringLiteral("about:blank"), ui::navNoHistory);
    QSignalSpy done(web->View(), &QWebEngineView::loadFinished);
    ASSERT_TRUE(done.wait(20000));
    for (int page = 0; page < 3; ++page) { // a page replaced by the next, as a click on a face does
        web->Document().Body().SetInnerHTML(WidePage());
        ASSERT_TRUE(Written(300));
        testing_support::Eval(web->View()->page(), QStringLiteral("window.scrollTo(0, document.body.scrollHeight)"));
        testing_support::Pump(200);
    }
    const auto eval
        = [&](const char* js) { return testing_support::Eval(web->View()->page(), QString::fromLatin1(js)); };
    EXPECT_EQ(
        eval("getComputedStyle(document.body.lastElementChild).contentVisibility").toString(), QStringLiteral("auto"))
        << "blocks off screen wait to be laid out";
    eval("window.scrollTo(0, 0)");
    testing_support::Pump(100);
    EXPECT_GT(eval("document.scrollingElement.scrollWidth - document.scrollingElement.clientWidth").toDouble(), 100)
        << "the pane scrolls sideways to the end of the widest line";
    EXPECT_GE(eval("(function(p){return p.getBoundingClientRect().right - p.querySelector('font')"
                   ".getBoundingClientRect().right;})(document.querySelector('body>glyphx-block>p'))")
                  .toDouble(),
        0)
        << "the block holds its whole line, so none of it is clipped";
    EXPECT_EQ(console.lines.filter(QStringLiteral("ResizeObserver")), QStringList());

    // On paper every line is broken at the sheet's width: no word reaches past its right edge.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pdf = dir.filePath(QStringLiteral("page.pdf"));
    {
        PrintToFile chosen(pdf);
        web->ExecWB(ui::OLECMDID_PRINT, ui::OLECMDEXECOPT_PROMPTUSER);
    }
    QProcess text;
    text.start(QStringLiteral("pdftotext"),
        { QStringLiteral("-bbox"), QStringLiteral("-l"), QStringLiteral("1"), pdf, QStringLiteral("-") });
    ASSERT_TRUE(text.waitForFinished(30000) && text.exitCode() == 0) << text.readAllStandardError().constData();
    const QString boxes = QString::fromUtf8(text.readAllStandardOutput());
    const QRegularExpression pageWidth(QStringLiteral("<page width=\"([0-9.]+)\""));
    const QRegularExpression word(
        QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"[0-9.]+\" xMax=\"([0-9.]+)\"[^>]*>([^<]*)</word>"));
    const auto sheet = pageWidth.match(boxes);
    ASSERT_TRUE(sheet.hasMatch()) << boxes.left(400).toStdString();
    QString letters;
    for (auto it = word.globalMatch(boxes); it.hasNext();) {
        const auto m = it.next();
        EXPECT_LE(m.captured(2).toDouble(), sheet.captured(1).toDouble()) << m.captured(3).toStdString();
        if (!m.captured(3).startsWith(QLatin1String("block")) && !m.captured(3).at(0).isDigit())
            letters += m.captured(3);
    }
    EXPECT_TRUE(letters.startsWith(WideWord + WideWord))
        << "the first lines whole, each over lines of the sheet: " << letters.left(120).toStdString();
}

// Faces as the device page has them side by side: most with a name and short lines, one with a line
// far wider than the pane, one with the user's sentence that wraps.
QString MixedPage()
{
    QString html;
    for (int i = 0; i < 96; ++i) {
        if (i % 4 == 1)
            html += QStringLiteral("<p>wide %1<br><font size=\"7\">%2</font></p>").arg(i).arg(WideWord);
        else if (i % 4 == 3)
            html += QStringLiteral("<p>long %1<br><font size=\"3\">%2</font></p>")
                        .arg(i)
                        .arg(QStringLiteral("a sentence that wraps at the pane ").repeated(12));
        else
            html += QStringLiteral("<p><font size=\"2\"><u>Face %1</u></font><br><font size=\"3\">"
                                   "ABCDEFGHIJKLMNOPQRSTUVWXYZ<br>abcdefghijklmnopqrstuvwxyz</font></p>")
                        .arg(i);
    }
    return html;
}

TEST_F(Browser, TheBodyInBlocksLooksAsThePlainDocumentAtAnyWidthOfThePane)
{
    const QString html = MixedPage();
    // Where each text of the faces wholly in view is, and how wide the page scrolls.
    const auto layout = [&] {
        return testing_support::Eval(web->View()->page(),
            QStringLiteral("JSON.stringify([document.scrollingElement.scrollWidth].concat("
                           "Array.from(document.querySelectorAll('font')).map(function(f){"
                           "return f.getBoundingClientRect();}).filter(function(r){return r.bottom<innerHeight;})"
                           ".map(function(r){return [r.left,r.top,r.width,r.height].join(' ');})))"))
            .toString();
    };
    const auto settle = [&] {
        testing_support::Pump(300);
        testing_support::Eval(web->View()->page(), QStringLiteral("window.scrollTo(0,0)"));
        testing_support::Pump(100);
    };
    for (const int width : { 9000, 4500 }) {
        SCOPED_TRACE(width);
        web->Move(0, 0, width, 30000);
        ASSERT_TRUE(Load(html));
        settle();
        const QString plain = layout();
        ASSERT_TRUE(Blank());
        web->Document().Body().SetInnerHTML(html);
        ASSERT_TRUE(Written(96));
        settle();
        EXPECT_GT(plain.count(QLatin1Char(',')), 20) << "faces in view: " << plain.toStdString();
        EXPECT_EQ(layout(), plain) << "written into the blank page";

        // The pane made narrower under a page already written: its sentences wrap at the new width.
        web->Move(0, 0, width * 2 / 3, 30000);
        settle();
        const QString narrowed = layout();
        ASSERT_TRUE(Load(html));
        settle();
        EXPECT_EQ(narrowed, layout()) << "the pane narrowed under it";
    }
}

TEST_F(Browser, ANewBodyOpensAtItsTopNotWhereThePreviousWasScrolled)
{
    web->Navigate2(QStringLiteral("about:blank"), ui::navNoHistory);
    QSignalSpy done(web->View(), &QWebEngineView::loadFinished);
    ASSERT_TRUE(done.wait(20000));
    const QString tall = QStringLiteral("<div style=\"height:5000px\">first</div>");
    web->Document().Body().SetInnerHTML(tall);
    bool scrolled = false;
    for (int i = 0; i < 200 && !scrolled; ++i) {
        testing_support::Eval(web->View()->page(), QStringLiteral("window.scrollTo(0, 3000);"));
        scrolled = testing_support::Eval(web->View()->page(), QStringLiteral("window.scrollY")).toDouble() > 0;
        if (!scrolled)
            testing_support::Pump(20);
    }
    ASSERT_TRUE(scrolled) << "the first page never scrolled";

    // Also tall, so the position is not simply clamped by a short page.
    const QString next = QStringLiteral("<div style=\"height:6000px\">second</div>");
    web->Document().Body().SetInnerHTML(next);
    ASSERT_EQ(web->Document().Body().InnerHTML(), next);
    EXPECT_EQ(testing_support::Eval(web->View()->page(), QStringLiteral("window.scrollY")).toDouble(), 0.0);
}

// A body of thousands of blocks, with what a parse carries from one block to the next: formatting
// left open over most of them, a table and a comment spread over many, a letter outside the basic
// plane in every block, an element named as the page's blocks, and a refresh far down.
QString LongBody(int blocks)
{
    QString html;
    for (int i = 0; i < blocks; ++i) {
        if (i == 10)
            html += QStringLiteral("<b>");
        if (i == 200)
            html += QStringLiteral("<table><tr><td>");
        if (i == 400)
            html += QStringLiteral("</td></tr></table><!-- a comment over ");
        if (i == 450)
            html += QStringLiteral("fifty blocks -->");
        if (i == 500) // named as the page's own blocks are: still the body's when it is read
            html += QStringLiteral("<glyphx-block>written</glyphx-block>");
        if (i == blocks - 100)
            html += QStringLiteral("</b><meta http-equiv=\"refresh\" content=\"0;url=data:text/html,gone\">");
        html += QStringLiteral("<p title=\"block %1\">block %1 \U0001F600 <i>%2</i></p>\n")
                    .arg(i)
                    .arg(QString(i % 50, u'x'));
    }
    return html;
}

QString JsLiteral(const QString& text)
{
    const QByteArray array = QJsonDocument(QJsonArray { text }).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(array.mid(1, array.size() - 2));
}

TEST_F(Browser, ALongBodyShowsItsTopFirstThenComesWholeAsOneParseWouldGiveIt)
{
    ASSERT_TRUE(Blank());
    QWebEnginePage* page = web->View()->page();
    const auto eval = [&](const QString& js) { return testing_support::Eval(page, js); };
    const QString html = LongBody(4000);
    // One parse of the whole text in the body's place, refresh tags taken out.
    const QString whole
        = eval(QStringLiteral("(function(){var b=document.createElement('body');b.innerHTML=") + JsLiteral(html)
            + QStringLiteral(";b.querySelectorAll('meta').forEach(function(m){m.remove();});return b.innerHTML;})()"))
              .toString();
    ASSERT_GT(whole.size(), html.size() / 2);
    const QString count = QStringLiteral("document.body.querySelectorAll('p').length");
    const int blocks = 4000 - 50; // fifty are inside the comment

    web->Document().Body().SetInnerHTML(html);
    const int first = eval(count).toInt();
    EXPECT_GT(first, 0);
    EXPECT_LT(first, 1000) << "the top of the page is there before the rest is parsed";
    ASSERT_TRUE(QTest::qWaitFor([&] { return eval(count).toInt() == blocks; }, 20000)) << "the rest comes by itself";
    testing_support::Pump(200);
    EXPECT_EQ(testing_support::WrittenBody(page), whole);
    EXPECT_TRUE(eval(QStringLiteral("Array.from(document.body.childNodes).every(function(b){"
                                    "return b.localName==='glyphx-block'&&b.childNodes.length<=32;})"))
                    .toBool())
        << "the page shows the body in blocks of a few dozen nodes";
    EXPECT_EQ(web->LocationURL(), QStringLiteral("about:blank")) << "the refresh far down was dropped";

    // Reading the body, or printing it, has it whole at once.
    web->Document().Body().SetInnerHTML(html);
    EXPECT_EQ(web->Document().Body().InnerHTML(), whole);

    // A newer body stops the move of an older one.
    web->Document().Body().SetInnerHTML(html);
    web->Document().Body().SetInnerHTML(QStringLiteral("<p>short</p>"));
    testing_support::Pump(1000);
    EXPECT_EQ(testing_support::WrittenBody(page), QStringLiteral("<p>short</p>"));

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pdf = dir.filePath(QStringLiteral("long.pdf"));
    web->Document().Body().SetInnerHTML(html);
    {
        PrintToFile chosen(pdf);
        web->ExecWB(ui::OLECMDID_PRINT, ui::OLECMDEXECOPT_PROMPTUSER);
    }
    QProcess text;
    text.start(QStringLiteral("pdftotext"), { pdf, QStringLiteral("-") });
    ASSERT_TRUE(text.waitForFinished(60000) && text.exitCode() == 0) << text.readAllStandardError().constData();
    const QString printed = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_TRUE(printed.contains(QStringLiteral("block 3999"))) << "the page is printed to its end";
}

// A process that has exited, reaped or not.
bool Ended(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray line = stat.readAll();
    return line.mid(line.lastIndexOf(')') + 2, 1) == "Z";
}

TEST_F(Browser, PastItsBoundTheRendererIsReplacedAndThePageKeepsWhatItWas)
{
    web->SetRecycleBound(1); // every renderer is past it
    ASSERT_TRUE(Blank());
    QWebEnginePage* first = web->View()->page();
    const qint64 firstRenderer = first->renderProcessPid();
    ui::HtmlBody body = web->Document().Body();
    body.SetInnerHTML(QStringLiteral("<p>one</p>"));
    const QString page = QStringLiteral(
        "<p id=\"t\">kept</p><img src=\"nowhere.png\" onerror=\"document.getElementById('t').textContent='ran'\">");
    // A body written once the new renderer is ready goes to its page.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            body.SetInnerHTML(page);
            return web->View()->page() != first;
        },
        20000));
    QWebEnginePage* next = web->View()->page();
    EXPECT_NE(next->renderProcessPid(), firstRenderer);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Ended(firstRenderer); }, 10000)) << "the old renderer is still there";

    // The same document for its callers, written as the old one was: no script, blocks drawn when
    // scrolled to, at its top, the right button through the input window.
    EXPECT_EQ(web->LocationURL(), QStringLiteral("about:blank"));
    ASSERT_TRUE(testing_support::ImagesSettled(next));
    EXPECT_EQ(body.InnerHTML(), page);
    EXPECT_FALSE(next->settings()->testAttribute(QWebEngineSettings::JavascriptEnabled));
    EXPECT_EQ(
        testing_support::Eval(next, QStringLiteral("getComputedStyle(document.body.firstChild).contentVisibility")),
        QVariant(QStringLiteral("auto")));
    EXPECT_EQ(testing_support::Eval(next, QStringLiteral("window.scrollY")).toDouble(), 0.0);
    EXPECT_EQ(user::WidgetFromHandle(web->InputWindow()), web->View()->focusProxy());

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("page.pdf"));
    PrintToFile presenter(pdf);
    web->ExecWB(ui::OLECMDID_PRINT, ui::OLECMDEXECOPT_PROMPTUSER);
    EXPECT_GT(QFileInfo(pdf).size(), 0) << "printing the new page";
}

} // namespace

namespace {

// The program's own style sheet is in every document the control shows, also after the renderer
// is replaced, and never in the body written.
TEST_F(Browser, TheDocumentStyleIsInEachDocumentAndNotInTheBody)
{
    web->SetDocumentStyle(QStringLiteral("p { letter-spacing: 7px }"));
    web->SetRecycleBound(1); // every renderer is past it
    ASSERT_TRUE(Blank());
    QWebEnginePage* first = web->View()->page();
    ui::HtmlBody body = web->Document().Body();
    const QString page = QStringLiteral("<p>styled</p>");
    body.SetInnerHTML(page);
    ASSERT_TRUE(Written(1));
    const QString spacing = QStringLiteral("getComputedStyle(document.querySelector('p')).letterSpacing");
    EXPECT_EQ(testing_support::Eval(first, spacing).toString(), QStringLiteral("7px"));
    EXPECT_EQ(body.InnerHTML(), page);

    // A new sheet takes the old one's place in the document shown, and in those to come.
    web->SetDocumentStyle(QStringLiteral("p { letter-spacing: 9px }"));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return testing_support::Eval(first, spacing).toString() == QLatin1String("9px"); }, 10000));
    EXPECT_EQ(
        testing_support::Eval(first, QStringLiteral("document.querySelectorAll('style[data-glyphx-document]').length"))
            .toInt(),
        1);
    // The spare page made already, and one made after.
    for (int renderer = 0; renderer < 2; ++renderer) {
        QWebEnginePage* before = web->View()->page();
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                body.SetInnerHTML(page);
                return web->View()->page() != before;
            },
            20000));
        ASSERT_TRUE(Written(1));
        EXPECT_EQ(testing_support::Eval(web->View()->page(), spacing).toString(), QStringLiteral("9px")) << renderer;
        EXPECT_EQ(body.InnerHTML(), page);
    }
}

} // namespace
