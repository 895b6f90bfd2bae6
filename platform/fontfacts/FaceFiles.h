#pragma once
// Where the screen's faces come from: the files fontconfig lists for a family.
#include <QList>
#include <QString>

namespace fontfacts {

struct FaceFile {
    QString path;
    int index = 0; // fontconfig's: the face in a collection, and above it a named instance
    QString style;
    int weight = 0; // fontconfig's weight, 80 regular
    int slant = 0; // 0 roman
    int width = 100; // fontconfig's width, 100 normal: a percentage, as CSS's font-stretch
    int cssWeight = 400; // the weight as CSS and OpenType give it
};

// Every file that holds a face of the family, the regular face first, then by weight and slant.
// Named instances of a variable face are left out: their file is the variable face's.
QList<FaceFile> FilesOfFamily(const QString& family);

} // namespace fontfacts
