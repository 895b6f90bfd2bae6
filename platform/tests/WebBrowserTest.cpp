#include "ui/WebBrowser.h"
#include "PageProbe.h"
#include "TestSupport.h"
#include "runtime/ErrObject.h"
#include "ui/Form.h"

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QSignalSpy>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <gtest/gtest.h>
#include <memory>
#include <utility>

namespace {

class Browser : public ::testing::Test {
protected:
    void SetUp() override
    {
        form = std::make_unique<ui::Form>(QStringLiteral("f"));
        web = form->Add(std::make_unique<ui::WebBrowser>(QStringLiteral("web"), form->Client()));
        web->Move(0, 0, 6000, 4000);
        form->Load();
        form->Show();
    }
    void TearDown() override { form->Unload(); }

    // Loads a page through the control, the only way it navigates, and waits for it.
    bool Load(const QString& html)
    {
        QSignalSpy done(web->View(), &QWebEngineView::loadFinished);
        web->Navigate2(
            QStringLiteral("data:text/html;charset=utf-8,") + QString::fromLatin1(QUrl::toPercentEncoding(html)));
        return done.wait(20000);
    }

    std::unique_ptr<ui::Form> form;
    ui::WebBrowser* web = nullptr;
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

TEST_F(Browser, BlocksOffScreenAreLaidOutWhenScrolledTo)
{
    web->Navigate2(QStringLiteral("about:blank"), ui::navNoHistory);
    QSignalSpy done(web->View(), &QWebEngineView::loadFinished);
    ASSERT_TRUE(done.wait(20000));
    web->Document().Body().SetInnerHTML(QStringLiteral("<p>one</p><p>two</p>"));
    auto visibility = std::make_shared<QString>();
    web->View()->page()->runJavaScript(
        QStringLiteral("getComputedStyle(document.body.lastElementChild).contentVisibility"),
        QWebEngineScript::ApplicationWorld, [visibility](const QVariant& v) { *visibility = v.toString(); });
    for (int i = 0; i < 200 && visibility->isEmpty(); ++i)
        testing_support::Pump(10);
    EXPECT_EQ(*visibility, QStringLiteral("auto"));
    EXPECT_EQ(web->Document().Body().InnerHTML(), QStringLiteral("<p>one</p><p>two</p>")) << "the body is as written";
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

} // namespace
