/*
 * Checks that runtime errors, a standard exception and a thrown int can each be read back as an
 * rt::ErrRecord.
 */
#include "runtime/ErrObject.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// CurrentError is called inside the handler, while the exception is still the current one. If
// nothing is thrown, the result is a default record.
rt::ErrRecord Caught(const std::function<void()>& f)
{
    try {
        f();
    } catch (...) {
        return rt::CurrentError();
    }
    return {};
}

TEST(ErrObject, RaiseCarriesTheRecordWithTheStandardText)
{
    const rt::ErrRecord r = Caught([] { rt::Raise(rt::errTypeMismatch, QStringLiteral("modX:Proc")); });
    EXPECT_EQ(r.Number, 13);
    EXPECT_EQ(r.Description, QStringLiteral("Type mismatch"));
    EXPECT_EQ(r.Source, QStringLiteral("modX:Proc"));

    const rt::ErrRecord own = Caught([] { rt::Raise(-2147024809, {}, QStringLiteral("The parameter is incorrect.")); });
    EXPECT_EQ(own.Number, -2147024809);
    EXPECT_EQ(own.Description, QStringLiteral("The parameter is incorrect."));
}

TEST(ErrObject, AnyOtherExceptionBecomesAnInternalError)
{
    const rt::ErrRecord r = Caught([] { throw std::runtime_error("disk on fire"); });
    EXPECT_EQ(r.Number, rt::errInternal);
    EXPECT_EQ(r.Description, QStringLiteral("disk on fire"));
    // An int has no text to take over, yet the description must not be empty.
    const rt::ErrRecord anything = Caught([] { throw 42; });
    EXPECT_EQ(anything.Number, rt::errInternal);
    EXPECT_FALSE(anything.Description.isEmpty());
}

} // namespace
