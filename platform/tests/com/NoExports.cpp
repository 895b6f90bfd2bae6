// A library that looks like a server but has no DllGetClassObject, no registration entries and no
// version note.
#include "com/ClassFactory.h"

extern "C" __attribute__((visibility("default"))) com::HRESULT DllCanUnloadNow() noexcept
{
    return com::S_OK;
}
