// The browser control keeps its pages to themselves: nothing is fetched, nothing navigates it but
// Navigate2, and a body taken from one document never writes into another.
#include "BrowserFixture.h"
#include "PageProbe.h"
#include "TestHttpServer.h"
#include "TestSupport.h"
#include "runtime/ErrObject.h"
#include "ui/Form.h"
#include "ui/WebBrowser.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineView>
#include <gtest/gtest.h>
#include <memory>

namespace {

using testing_support::Eval;
using testing_support::ImagesSettled;

// Markup that fetches from the server in every way a page can without scripts, then an image that
// tells when loading has had its chance.
QString Fetching(const testing_http::TestHttpServer& server)
{
    // Url builds an address on this test's server, so a fetch by any of these elements shows up in
    // server.Requests().
    const auto u = [&](const char* path) { return server.Url(QString::fromLatin1(path)); };
    // Each arg call fills only the literal it is attached to, so %1 can be used again in every
    // piece. Where a piece has two addresses, both go into one arg call, which does not search the
    // inserted text for further markers.
    return QStringLiteral("<p id=\"shown\">shown</p>") + QStringLiteral("<img src=\"%1\">").arg(u("/img"))
        + QStringLiteral("<img srcset=\"%1 1x\">").arg(u("/srcset"))
        + QStringLiteral("<iframe src=\"%1\"></iframe>").arg(u("/frame"))
        + QStringLiteral("<link rel=\"stylesheet\" href=\"%1\">").arg(u("/css"))
        + QStringLiteral("<style>@import url(%1); @font-face{font-family:fetched;src:url(%2)}</style>")
              .arg(u("/import"), u("/font"))
        + QStringLiteral("<p style=\"font-family:fetched;background:url(%1)\">styled</p>").arg(u("/bg"))
        + QStringLiteral("<object data=\"%1\"></object><embed src=\"%2\">").arg(u("/object"), u("/embed"))
        + QStringLiteral("<video src=\"%1\"></video><input type=\"image\" src=\"%2\">").arg(u("/video"), u("/input"))
        + QStringLiteral("<img src=\"%1\">").arg(u("/last"));
}

class WebIsolation : public testing_support::BrowserTest {
protected:
    void SetUp() override
    {
        // The base class comes first because Blank works on the browser it prepares. If the
        // assertion fails, the test body is skipped, but TearDown still runs.
        BrowserTest::SetUp();
        ASSERT_TRUE(Blank());
    }
    void TearDown() override
    {
        // The server stays up until the base class has finished its own teardown.
        BrowserTest::TearDown();
        server.Stop();
    }
    // Asks the view each time instead of keeping a pointer, which the view still owns.
    QWebEnginePage* Page() const { return web->View()->page(); }

    testing_http::TestHttpServer server;
};

// Without the control's guard the same markup does reach the server: the check below can fail.
TEST_F(WebIsolation, TheMarkupFetchesInAViewOfItsOwn)
{
    // The profile must outlive its page, and locals are destroyed in reverse order, so it is
    // declared first. Built without a name it is off the record, so no disk cache can answer in
    // place of the server.
    QWebEngineProfile profile;
    QWebEnginePage plain(&profile);
    // The spy exists before setHtml so that the signal cannot be missed.
    QSignalSpy done(&plain, &QWebEnginePage::loadFinished);
    plain.setHtml(Fetching(server), QUrl(QStringLiteral("about:blank")));
    ASSERT_TRUE(done.wait(20000));
    ASSERT_TRUE(ImagesSettled(&plain));
    // The first and the last image stand for the whole markup here; the other addresses are not
    // checked one by one.
    EXPECT_FALSE(server.RequestsFor("/img").empty());
    EXPECT_FALSE(server.RequestsFor("/last").empty());
}

TEST_F(WebIsolation, NoPageFetchesAnything)
{
    // One way of getting the markup into the control; write returns once it has been handed over.
    struct Way {
        const char* name;
        std::function<void()> write;
    };
    const Way ways[] = {
        { "written into the body", [&] { web->Document().Body().SetInnerHTML(Fetching(server)); } },
        { "loaded as a document",
            [&] {
                // The markup holds quotes, spaces and a percent-sensitive address syntax, so it is
                // encoded before it joins the data URL: <p id="shown"> becomes
                // %3Cp%20id%3D%22shown%22%3E.
                QSignalSpy done(web->View(), &QWebEngineView::loadFinished);
                web->Navigate2(QStringLiteral("data:text/html;charset=utf-8,")
                    + QString::fromLatin1(QUrl::toPercentEncoding(Fetching(server))));
                ASSERT_TRUE(done.wait(20000));
            } },
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        way.write();
        // Requests may only be counted after the images have loaded or failed; an earlier look
        // could find none simply because none had started.
        ASSERT_TRUE(ImagesSettled(Page()));
        // An empty page would fetch nothing either, so the markup must be proved present.
        EXPECT_EQ(Eval(Page(), QStringLiteral("document.getElementById('shown').textContent")).toString(),
            QStringLiteral("shown"));
        for (const auto& r : server.Requests())
            ADD_FAILURE() << "fetched " << r.target.constData();
        // Keeps the requests of one way from being blamed on the next.
        server.ClearRequests();
    }
}

TEST_F(WebIsolation, APageNeverNavigatesByItself)
{
    // An empty act means that the markup alone should set off the navigation; an empty markup
    // means that the script does it all.
    const struct {
        const char* name;
        QString markup;
        QString act; // what the page does next, from the isolated world
    } cases[] = {
        { "a refresh", QStringLiteral("<meta http-equiv=\"refresh\" content=\"0;url=%1\">").arg(server.Url("/z")), {} },
        { "a refresh of itself", QStringLiteral("<meta http-equiv=\"Refresh\" content=\"0\">"), {} },
        { "a refresh added later", {},
            QStringLiteral("var m=document.createElement('meta');m.httpEquiv='refresh';m.content='0;url=%1';"
                           "document.body.prepend(m);")
                .arg(server.Url("/later")) },
        { "a form sent", QStringLiteral("<form action=\"%1\"></form>").arg(server.Url("/form")),
            QStringLiteral("document.forms[0].submit()") },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Blank());
        // Made after Blank, so that its load is not counted, and before the markup is written, so
        // that a refused load is not missed.
        QSignalSpy finished(web->View(), &QWebEngineView::loadFinished);
        web->Document().Body().SetInnerHTML(c.markup + QStringLiteral("<p>stays</p>"));
        if (!c.act.isEmpty())
            Eval(Page(), c.act);
        // The meta and form elements hold no text, so the body reads just "stays" if the markup
        // went in and the document is still there.
        ASSERT_EQ(Eval(Page(), QStringLiteral("document.body.textContent")).toString(), QStringLiteral("stays"));
        // Only the last two cases wait: both have an act. The first two have markup and no act, so
        // they go straight to the checks below.
        if (c.markup.isEmpty() || !c.act.isEmpty()) {
            // A navigation the page starts ends, refused, with a failed load.
            ASSERT_TRUE(finished.wait(20000));
            EXPECT_FALSE(finished.first().first().toBool());
        }
        // The page's own address and the one the control reports are kept apart, so both are
        // compared.
        EXPECT_EQ(Eval(Page(), QStringLiteral("location.href")).toString(), QStringLiteral("about:blank"));
        EXPECT_EQ(web->LocationURL(), QStringLiteral("about:blank"));
        EXPECT_EQ(Eval(Page(), QStringLiteral("document.body.textContent")).toString(), QStringLiteral("stays"));
        EXPECT_TRUE(server.Requests().empty());
    }
}

// A link the user clicks still opens in the default program, and the control stays where it is.
TEST_F(WebIsolation, AClickedLinkOpensElsewhere)
{
    const QByteArray oldPath = qgetenv("PATH");
    const QString bin = testing_support::TestRoot() + QStringLiteral("/link-opener");
    QDir().mkpath(bin);
    const QString calls = bin + QStringLiteral("/calls");
    QFile script(bin + QStringLiteral("/xdg-open"));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\necho \"$1\" > \"" + calls.toUtf8() + ".new\"\nmv \"" + calls.toUtf8() + ".new\" \""
        + calls.toUtf8() + "\"\n");
    script.close();
    script.setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::WriteOwner);
    // The folder goes in front, so a search of PATH finds this xdg-open before an installed one.
    qputenv("PATH", bin.toUtf8() + ':' + oldPath);

    const QString link = server.Url(QStringLiteral("/link"));
    web->Document().Body().SetInnerHTML(
        QStringLiteral("<a href=\"%1\" style=\"display:block;width:300px;height:100px\">link</a>").arg(link));
    // Also makes sure that the link is in the page before the click is sent.
    ASSERT_EQ(Eval(Page(), QStringLiteral("document.body.textContent")).toString(), QStringLiteral("link"));
    // Web Engine takes mouse input in a child widget, which the view names as its focus proxy; the
    // view itself is the fallback.
    QWidget* target = web->View()->focusProxy() ? web->View()->focusProxy() : web->View();
    // With the usual body margin of 8 pixels the link covers about 8 to 308 across and 8 to 108
    // down, so the point 50, 30 lies well inside it.
    QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, QPoint(50, 30));
    const bool opened = QTest::qWaitFor([&] { return QFile::exists(calls); }, 20000);
    // Restored before the assertion, which would otherwise leave the test with the changed PATH in
    // place.
    qputenv("PATH", oldPath);
    ASSERT_TRUE(opened);
    QFile call(calls);
    ASSERT_TRUE(call.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(call.readAll()).trimmed(), link);
    EXPECT_EQ(Eval(Page(), QStringLiteral("location.href")).toString(), QStringLiteral("about:blank"));
    EXPECT_EQ(web->LocationURL(), QStringLiteral("about:blank"));
    EXPECT_TRUE(server.Requests().empty());
}

TEST_F(WebIsolation, ABodyOfAReplacedDocumentRaises)
{
    ui::HtmlBody old = web->Document().Body();
    old.SetInnerHTML(QStringLiteral("<p>first</p>"));
    EXPECT_EQ(old.InnerHTML(), QStringLiteral("<p>first</p>"));

    // The address is the same as before, so the old body can't be told from the new one by
    // address; the navigation itself must cut it off.
    web->Navigate2(QStringLiteral("about:blank"), ui::navNoHistory);
    EXPECT_EQ(testing_support::ErrorOf([&] { old.SetInnerHTML(QStringLiteral("<p>late</p>")); }), rt::errObjectNotSet)
        << "while the next document loads";
    // The spy is made only now, so nothing since Navigate2 may let the load finish, or this wait
    // would miss its signal.
    QSignalSpy done(web->View(), &QWebEngineView::loadFinished);
    ASSERT_TRUE(done.wait(20000));
    EXPECT_EQ(testing_support::ErrorOf([&] { old.SetInnerHTML(QStringLiteral("<p>late</p>")); }), rt::errObjectNotSet)
        << "once it is in";
    EXPECT_EQ(testing_support::ErrorOf([&] { old.InnerHTML(); }), rt::errObjectNotSet);
    // Shows that the late writes were not merely reported as errors but also left no text behind.
    EXPECT_EQ(web->Document().Body().InnerHTML(), QString()) << "the new document was left alone";

    // A body fetched anew works, so the error belongs to the old object and not to the control.
    web->Document().Body().SetInnerHTML(QStringLiteral("<p>second</p>"));
    EXPECT_EQ(web->Document().Body().InnerHTML(), QStringLiteral("<p>second</p>"));
}

} // namespace
