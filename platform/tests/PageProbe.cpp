#include "PageProbe.h"

#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace testing_support {

QVariant Eval(QWebEnginePage* page, const QString& js)
{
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
    return Eval(page,
        QStringLiteral("(function(b){var c=b.cloneNode(true);c.querySelectorAll(':scope>glyphx-block')"
                       ".forEach(function(g){g.replaceWith.apply(g,Array.from(g.childNodes));});return c.innerHTML;})"
                       "(document.body)"))
        .toString();
}

} // namespace testing_support
