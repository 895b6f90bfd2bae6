#pragma once
// Creating objects by class identifier, from the in-process servers that the class registry names.
// A server library is loaded once (dlopen) on the first creation of one of its classes and stays
// loaded until CoFreeUnusedLibraries finds that its DllCanUnloadNow allows unloading.
//
// Failures leave error information on the thread, with the standard meaning of each result:
// REGDB_E_CLASSNOTREG "Class not registered" (no registration names the class),
// ERROR_MOD_NOT_FOUND "The specified module could not be found" (the library does not load),
// CO_E_ERRORINDLL "Error in the DLL" (the library lacks DllGetClassObject), and whatever the
// factory or object reports. Safe to call from any thread.
#include "ClassFactory.h"

namespace com {

HRESULT CoGetClassObject(const CLSID& clsid, const IID& riid, void** ppv);
HRESULT CoCreateInstance(const CLSID& clsid, const IID& riid, void** ppv);
// Unloads every loaded server whose DllCanUnloadNow answers S_OK.
void CoFreeUnusedLibraries();

// A new object of the class, asked for by interface T; raises the failure as a RuntimeError.
template <class T> ComPtr<T> CreateObject(const CLSID& clsid)
{
    ComPtr<T> object;
    Check(CoCreateInstance(clsid, T::iid, object.PutVoid()));
    return object;
}

} // namespace com
