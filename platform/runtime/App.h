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

} // namespace rt::App
