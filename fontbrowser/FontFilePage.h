#pragma once
// The page of a previewed font file: every face the file holds, one section after another, each
// headed by the family and style the file gives it and drawn in that very face.
#include "gdi/Gdi.h"

#include <QString>
#include <vector>

namespace FontFilePage {

// A face the page renderer cannot draw (a bitmap or Type 1 face) is drawn by the program from its
// file; one nothing draws gets the device-font block.
QString HTML(const std::vector<gdi::ResourceFace>& faces);

} // namespace FontFilePage
