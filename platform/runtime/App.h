#pragma once
// The running program: its version numbers (the build's version) and its own folder.
#include <QString>
#include <cstdint>

namespace rt::App {

std::int32_t Major();
std::int32_t Minor();
std::int32_t Revision();

// The folder of the running executable, without a trailing separator.
QString Path();

// Whether that folder is the program's own to write in: true where our libraries lie beside the
// program, as in a build folder; false for an installed program, which keeps them in a private
// folder and shares its own (bin/) with every other program.
bool OwnsFolder();

} // namespace rt::App
