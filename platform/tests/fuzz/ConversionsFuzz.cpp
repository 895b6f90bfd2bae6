// Fuzz target for the settings' text conversions: arbitrary bytes decoded as UTF-8. Each
// conversion returns a value or raises the runtime error its contract names; what it returns
// must read back the same.
#include "runtime/Conversions.h"
#include "runtime/ErrObject.h"

#include <QString>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>

namespace {

// The value, or nothing when a runtime error in `allowed` was raised; another runtime error traps,
// and any other exception escapes for libFuzzer to report.
template <typename F> auto Try(F f, std::initializer_list<std::int32_t> allowed) -> std::optional<decltype(f())>
{
    try {
        return f();
    } catch (const rt::RuntimeError& e) {
        for (const std::int32_t n : allowed)
            if (e.Number() == n)
                return std::nullopt;
        __builtin_trap(); // an error the contract does not name
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

    const auto n = Try([&] { return rt::CLng(text); }, { rt::errOverflow, rt::errTypeMismatch });
    if (n) {
        const auto back = Try([&] { return rt::CLng(rt::NumberText(*n)); }, {});
        if (*back != *n)
            __builtin_trap();
        if (Try([&] { return rt::CBool(rt::NumberText(*n)); }, {}) != (*n != 0))
            __builtin_trap();
    }

    const auto b = Try([&] { return rt::CBool(text); }, { rt::errTypeMismatch });
    if (b && Try([&] { return rt::CBool(rt::CStr(*b)); }, {}) != *b)
        __builtin_trap();

    // A finite measure's text reads back to the same whole number, or both overflow.
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (ok && std::isfinite(value)) {
        const auto rounded = Try([&] { return rt::RoundToLong(value); }, { rt::errOverflow });
        const auto read = Try([&] { return rt::CLng(rt::NumberText(value)); }, { rt::errOverflow });
        if (rounded != read)
            __builtin_trap();
    }
    return 0;
}
