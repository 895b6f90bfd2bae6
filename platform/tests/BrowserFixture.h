#pragma once
// A browser control on a shown form of its own, for the tests of the control and what it shows.
#include "ui/Form.h"
#include "ui/WebBrowser.h"

#include <QSignalSpy>
#include <QWebEngineView>
#include <gtest/gtest.h>
#include <memory>

namespace testing_support {

class BrowserTest : public ::testing::Test {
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

    // Navigates to the blank page, as the program does before it writes a body, and waits for it.
    bool Blank()
    {
        QSignalSpy done(web->View(), &QWebEngineView::loadFinished);
        web->Navigate2(QStringLiteral("about:blank"), ui::navNoHistory);
        return done.wait(20000) && web->LocationURL() == QLatin1String("about:blank");
    }

    std::unique_ptr<ui::Form> form;
    ui::WebBrowser* web = nullptr;
};

} // namespace testing_support
