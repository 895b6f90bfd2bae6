/*
 * Asks fontconfig for the installed faces of a family and turns each pattern into a FaceFile, once
 * per path and index. Named instances are passed over, missing properties keep their defaults, and
 * the list is sorted only after fontconfig's objects are released, since it holds its own copies
 * by then. An empty family or a failed allocation gives an empty list.
 */
#include "FaceFiles.h"

#include <QFile>

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstdlib>

namespace fontfacts {

namespace {
// fontconfig's object for a variable face's named instance; its header names no macro for it.
constexpr const char* FC_NAMED_INSTANCE_OBJECT = "namedinstance";
} // namespace

QList<FaceFile> FilesOfFamily(const QString& family)
{
    QList<FaceFile> files;
    if (family.isEmpty())
        return files;
    FcPattern* pattern = FcPatternCreate();
    if (!pattern)
        return files;
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.toUtf8().constData()));
    // The listed patterns carry only the properties named here, so one read in the loop must also
    // stand in this list. The null ends the arguments.
    FcObjectSet* objects = FcObjectSetBuild(
        FC_FILE, FC_INDEX, FC_STYLE, FC_WEIGHT, FC_SLANT, FC_WIDTH, FC_NAMED_INSTANCE_OBJECT, nullptr);
    FcFontSet* set = objects ? FcFontList(nullptr, pattern, objects) : nullptr;
    for (int i = 0; set && i < set->nfont; ++i) {
        FcPattern* font = set->fonts[i];
        FcBool instance = FcFalse;
        if (FcPatternGetBool(font, FC_NAMED_INSTANCE_OBJECT, 0, &instance) == FcResultMatch && instance)
            continue;
        FcChar8* file = nullptr;
        if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch || !file)
            continue;
        FaceFile f;
        f.path = QFile::decodeName(reinterpret_cast<const char*>(file));
        FcPatternGetInteger(font, FC_INDEX, 0, &f.index);
        FcChar8* style = nullptr;
        if (FcPatternGetString(font, FC_STYLE, 0, &style) == FcResultMatch && style)
            f.style = QString::fromUtf8(reinterpret_cast<const char*>(style));
        // The weight is tried as a double, then as an integer; if neither is found it stays at
        // regular, 80.
        double weight = FC_WEIGHT_REGULAR;
        if (FcPatternGetDouble(font, FC_WEIGHT, 0, &weight) != FcResultMatch) {
            int w = FC_WEIGHT_REGULAR;
            if (FcPatternGetInteger(font, FC_WEIGHT, 0, &w) == FcResultMatch)
                weight = w;
        }
        f.weight = static_cast<int>(weight);
        // Maps fontconfig's scale to OpenType's: 80 becomes 400 and 200 becomes 700.
        f.cssWeight = static_cast<int>(FcWeightToOpenTypeDouble(weight));
        FcPatternGetInteger(font, FC_SLANT, 0, &f.slant);
        if (double width = 100; FcPatternGetDouble(font, FC_WIDTH, 0, &width) == FcResultMatch)
            f.width = static_cast<int>(width);
        else
            FcPatternGetInteger(font, FC_WIDTH, 0, &f.width);
        // fontconfig may list one face more than once when other properties differ; the first
        // entry stays.
        const bool known = std::any_of(
            files.begin(), files.end(), [&f](const FaceFile& g) { return g.path == f.path && g.index == f.index; });
        if (!known)
            files.append(f);
    }
    if (set)
        FcFontSetDestroy(set);
    if (objects)
        FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    // Nearest to regular upright first; the rest by weight, then slant, then file.
    std::stable_sort(files.begin(), files.end(), [](const FaceFile& a, const FaceFile& b) {
        // The sum is only tested for zero, which puts weight 80 with slant 0 in front. Upright
        // weights 200, 80 and 50 come out as 80, 50, 200.
        const int da = std::abs(a.weight - FC_WEIGHT_REGULAR) + a.slant,
                  db = std::abs(b.weight - FC_WEIGHT_REGULAR) + b.slant;
        if ((da == 0) != (db == 0))
            return da == 0;
        if (a.weight != b.weight)
            return a.weight < b.weight;
        if (a.slant != b.slant)
            return a.slant < b.slant;
        return a.path < b.path;
    });
    return files;
}

} // namespace fontfacts
