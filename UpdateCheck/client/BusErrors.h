#pragma once
// How a failed call to Varelon reads as an error record: the server's own (its number, source and
// description), or one for the bus's failure: 462 (the server is not available, or did not answer
// in time), 70 (permission denied) or 440 (automation error), with the bus's message.
#include "runtime/ErrObject.h"

#include <QDBusError>

namespace Varelon {

rt::ErrRecord ErrorRecordOf(const QDBusError& error);

// The record of a bus that cannot be reached at all.
rt::ErrRecord NoBusRecord();

} // namespace Varelon
