#pragma once
// A library's version metadata: an ELF note of owner "Glyphary" and type 1 whose text is
// "Key=Value" entries, each ending in a NUL byte. It is read from the file, without loading it.
// A library writes its note with GLYPHARY_VERSION_NOTE and string entries such as
//   GLYPHARY_VERSION_NOTE("FileDescription=Support Library", "FileVersion=1.00.0011")
#include <QString>
#include <utility>
#include <vector>

namespace com {

// The entries in file order; empty when the file has no such note or is no ELF file.
std::vector<std::pair<QString, QString>> ReadVersionNote(const QString& path);

} // namespace com

// Each argument (at most six) becomes one NUL-terminated entry; empty ones are skipped on reading.
#define GLYPHARY_VERSION_NOTE(...)                                                                                     \
    __asm__(".pushsection .note.glyphary.version,\"a\",@note\n"                                                        \
            ".balign 4\n"                                                                                              \
            ".long 9\n"                                                                                                \
            ".long 2f - 1f\n"                                                                                          \
            ".long 1\n"                                                                                                \
            ".asciz \"Glyphary\"\n"                                                                                    \
            ".balign 4\n"                                                                                              \
            "1:\n" GLYPHARY_VERSION_NOTE_ENTRIES(__VA_ARGS__) "2:\n"                                                   \
                                                              ".balign 4\n"                                            \
                                                              ".popsection\n")
#define GLYPHARY_VERSION_NOTE_ENTRIES(...) GLYPHARY_VERSION_NOTE_EACH(__VA_ARGS__, "", "", "", "", "", "")
#define GLYPHARY_VERSION_NOTE_EACH(a, b, c, d, e, f, ...)                                                              \
    ".asciz \"" a "\"\n.asciz \"" b "\"\n.asciz \"" c "\"\n.asciz \"" d "\"\n.asciz \"" e "\"\n.asciz \"" f "\"\n"
