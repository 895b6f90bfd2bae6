/*
 * Counts the pages of a PDF by scanning its bytes for a /Type name whose value is /Page, without
 * parsing the objects.
 */
#include "PdfPages.h"

namespace ui {

namespace {

// The whitespace and delimiters that end a PDF name.
bool EndsName(char c)
{
    switch (c) {
    case '\0':
    case '\t':
    case '\n':
    case '\f':
    case '\r':
    case ' ':
    case '(':
    case ')':
    case '<':
    case '>':
    case '[':
    case ']':
    case '{':
    case '}':
    case '/':
    case '%':
        return true;
    default:
        return false;
    }
}

bool IsSpace(char c)
{
    return c == '\0' || c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' ';
}

} // namespace

int PdfPageCount(const QByteArray& pdf)
{
    static const QByteArray type("/Type");
    static const QByteArray page("/Page");
    int pages = 0;
    for (qsizetype at = pdf.indexOf(type); at >= 0; at = pdf.indexOf(type, at + 1)) {
        qsizetype i = at + type.size();
        while (i < pdf.size() && IsSpace(pdf[i]))
            ++i;
        // Near the end of the data mid returns fewer bytes, so a cut-off name fails to match
        // instead of being read past.
        if (pdf.mid(i, page.size()) != page)
            continue;
        i += page.size();
        if (i == pdf.size() || EndsName(pdf[i])) // "/Pages" is the tree, not a page
            ++pages;
    }
    return pages;
}

} // namespace ui
