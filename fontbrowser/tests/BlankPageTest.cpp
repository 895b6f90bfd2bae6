#include "modBrowser.h"
#include "ui/Form.h"
#include "ui/WebBrowser.h"

#include <QSignalSpy>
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

} // namespace
