/*
 * Turns the web engine's asynchronous script answers into plain return values by running the event
 * loop until they arrive. The other probes are scripts sent through Eval.
 */
#include "PageProbe.h"

#include "ui/WebBrowser.h"

#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace testing_support {

QVariant Eval(QWebEnginePage* page, const QString& js)
{
    // Shared with the callback, which may still run after the wait has timed out and this function
    // has returned. The optional tells an answer that is itself invalid, such as undefined, from
    // no answer.
    auto answer = std::make_shared<std::optional<QVariant>>();
    page->runJavaScript(js, QWebEngineScript::ApplicationWorld, [answer](const QVariant& v) { *answer = v; });
    if (!QTest::qWaitFor([&] { return answer->has_value(); }, 20000))
        ADD_FAILURE() << "no answer to " << js.toStdString();
    return answer->value_or(QVariant());
}

bool ImagesSettled(QWebEnginePage* page)
{
    return QTest::qWaitFor(
        [&] {
            return Eval(page,
                QStringLiteral("document.images.length > 0 && "
                               "Array.from(document.images).every(function(i){return i.complete;})"))
                .toBool();
        },
        20000);
}

QString WrittenBody(QWebEnginePage* page)
{
    return Eval(page, ui::WrittenBodyScript()).toString();
}

} // namespace testing_support
