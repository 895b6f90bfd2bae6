#include "TestSupport.h"
#include "modBrowser.h"
#include "runtime/ErrObject.h"
#include "ui/Form.h"
#include "ui/WebBrowser.h"

#include <QSignalSpy>
#include <QTimer>
#include <QUrl>
#include <QWebEngineView>
#include <gtest/gtest.h>
#include <memory>

namespace {

TEST(BlankPage, TheWaitReturnsWithTheBlankPageLoadedAfterAnotherPage)
{
    auto form = std::make_unique<ui::Form>(QStringLiteral("f"));
    auto* web = form->Add(std::make_unique<ui::WebBrowser>(QStringLiteral("web"), form->Client()));
    form->Load();
    form->Show();
    QSignalSpy done(web->View(), &QWebEngineView::loadFinished);
    web->Navigate2(
        QStringLiteral("data:text/html;charset=utf-8,") + QString::fromLatin1(QUrl::toPercentEncoding("<p>x</p>")));
    ASSERT_TRUE(done.wait(20000));
    ASSERT_NE(web->LocationURL(), QStringLiteral("about:blank"));

    NavigateBlank(*web);
    EXPECT_EQ(web->LocationURL(), QStringLiteral("about:blank"));
    EXPECT_EQ(web->View()->url(), QUrl(QStringLiteral("about:blank")));
    EXPECT_NO_THROW(web->Document()) << "the page is there to write into";

    // A second wait, with the page already blank, loads it again and returns as well.
    NavigateBlank(*web);
    EXPECT_EQ(web->LocationURL(), QStringLiteral("about:blank"));
    form->Unload();
}

// A handler that runs during the wait closes and destroys the window: the wait ends with error 91
// and touches nothing of the control.
TEST(BlankPage, AControlDestroyedDuringTheWaitEndsItWithObjectNotSet)
{
    auto form = std::make_unique<ui::Form>(QStringLiteral("f"));
    auto* web = form->Add(std::make_unique<ui::WebBrowser>(QStringLiteral("web"), form->Client()));
    form->Load();
    form->Show();
    QTimer::singleShot(0, [&] {
        form->Unload();
        form.reset();
    });
    EXPECT_EQ(testing_support::ErrorOf([&] { NavigateBlank(*web); }), rt::errObjectNotSet);
    EXPECT_EQ(form, nullptr);
}

} // namespace
