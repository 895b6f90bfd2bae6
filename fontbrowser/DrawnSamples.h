#pragma once
// Sample blocks of faces the page renderer cannot draw (bitmap-only and Type 1 faces), drawn by the
// program from the face's own file: the heading as text, each sample line a picture in the page
// (a PNG in a data URL) whose alternative text is the line, so that the page can still be read.
#include <QString>

namespace DrawnSamples {

struct Styles {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikethrough = false;
};

// The block of HTML size 1..7 of a screen family, from the family's file in the styles asked for
// (the family's own bold or italic face where it has one, else made from the regular one); empty
// where no file of the family draws any of the lines. ratio: the view's device pixel ratio.
QString FamilyBlockHTML(const QString& family, int htmlSize, const Styles& styles, double ratio);

// The seven blocks of a family's page; empty where none draws.
QString FamilyPageHTML(const QString& family, const Styles& styles, double ratio);

// The same block of one face of a font file, headed by the name given.
QString FileBlockHTML(
    const QString& shownName, const QString& path, int index, int htmlSize, const Styles& styles, double ratio);

// The sample lines of a block: the plain text of the user's sentence (its markup dropped), cut to
// a sane length, then the alphabet in capitals and small letters, and the digits.
QStringList SampleLines(const QString& customMarkup);

// The class of the pictures drawn for the samples (black ink), for the pages' style sheets.
QString PictureClass();

} // namespace DrawnSamples
