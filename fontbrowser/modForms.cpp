/*
 * Finds a window among the loaded ones by address, and measures button captions in pixels before
 * converting to twips.
 */
#include "modForms.h"

#include "runtime/Forms.h"
#include "ui/CommandButton.h"
#include "ui/Twips.h"

#include <QFontMetrics>
#include <QRegularExpression>
#include <algorithm>

bool IsFormLoaded(const rt::LoadedWindow* frm)
{
    for (std::int32_t i = 0; i <= rt::Forms::Count() - 1; ++i)
        if (&rt::Forms::Item(i) == frm)
            return true;
    return false;
}

double ButtonWidth(const ui::CommandButton& button, std::initializer_list<QString> captions, double least)
{
    // Matches an ampersand only when a character follows: "&Install" is measured as "Install",
    // while a trailing ampersand keeps its width.
    static const QRegularExpression accessKey(QStringLiteral("&(?=.)"));
    const QFontMetrics metrics = button.Widget()->fontMetrics();
    int widest = 0;
    for (QString caption : captions)
        widest = std::max(widest, metrics.horizontalAdvance(caption.remove(accessKey)));
    constexpr int Padding = 12; // the frame and a little space on each side
    return std::max(least, ui::TwipsX(widest + Padding));
}
