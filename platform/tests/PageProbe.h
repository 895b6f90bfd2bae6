#pragma once
// Asking a page of the web-browser control how it stands, for the tests.
#include <QString>
#include <QVariant>

class QWebEnginePage;

namespace testing_support {

// Runs a script in the isolated world, where scripts run whatever the page's settings, and waits
// for its answer (a test failure and an invalid value when none comes).
QVariant Eval(QWebEnginePage* page, const QString& js);

// Waits until the page has images and every one of them has loaded or failed: a request that got
// past the control has reached a test server by then, and an error handler would have run.
bool ImagesSettled(QWebEnginePage* page);

// The nodes of a body the control wrote, in a script: the page shows them in blocks of its own.
inline const QString WrittenNodes = QStringLiteral("Array.from(document.querySelectorAll('body>glyphx-block>*'))");

// The body's markup as written, the blocks left out, as the page has it now (nothing is finished first).
QString WrittenBody(QWebEnginePage* page);

} // namespace testing_support
