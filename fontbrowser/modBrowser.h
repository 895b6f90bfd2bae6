#pragma once
// What the program's browser controls share.
#include "ui/WebBrowser.h"

// Sets the options every browser of the program has: no address bar, menu bar or status bar,
// not a browser or drop target for others, and silent.
void ConfigureBrowser(ui::WebBrowser& browser);

// Navigates to the blank page (no history, no cache) and waits, processing events, until the
// control is there; raises error 440 after a few seconds, so a browser that never loads cannot
// hang the program.
void NavigateBlank(ui::WebBrowser& browser);

// A name (of a face, of a device) as text of a page, for element content and for a quoted
// attribute alike: names come from font files and printers, and must add no markup.
QString HtmlText(const QString& text);

// A family name as a font face attribute's value (before HtmlText): as written when it is a
// plain CSS name, so that ordinary pages stay as they were, and otherwise as a CSS string, which
// the page would drop or misread unquoted ("Sans (Beta)", "3 Mono", "A, B", "serif").
QString CssFamily(const QString& family);
