#pragma once
// The per-user class registry: which library serves a class, with which threading model, and the
// type libraries and interfaces that go with it. Each server library has one small text file,
// "<library name>.classes", in the folder glyphary/classes of a data folder:
//
//   [Class {CLSID}]            Name=, Library=, ThreadingModel=, TypeLib=
//   [Interface {IID}]          Name=, TypeLib=
//   [TypeLib {LIBID}]          Name=, Version=, Library=
//
// A relative Library path is relative to the file's own folder. Lookups search $XDG_DATA_HOME
// (default ~/.local/share) first, then each folder of $XDG_DATA_DIRS (default /usr/local/share and
// /usr/share), then the share folder beside the running program's folder (../share, where a build
// or an install writes its own registration); the first file that names a class wins, and the next
// ones stand in when its library does not load.
#include "ErrorInfo.h"

#include <QStringList>
#include <optional>
#include <vector>

namespace com {

struct ClassRegistration {
    CLSID clsid;
    QString name; // the programmatic name, for people reading the file
    QString library; // absolute path when read back
    QString threadingModel; // "Apartment" for the classes of this system
    std::optional<GUID> typeLib;
};

struct InterfaceRegistration {
    IID iid;
    QString name;
    GUID typeLib;
};

struct TypeLibRegistration {
    GUID libid;
    QString name;
    QString version;
};

struct ServerRegistration {
    QString library; // absolute path of the server library
    std::vector<TypeLibRegistration> typeLibs;
    std::vector<ClassRegistration> classes;
    std::vector<InterfaceRegistration> interfaces;
};

// The folders searched, in order.
QStringList RegistryFolders();

// Writes the server's file into the user's folder ($XDG_DATA_HOME), replacing an earlier one in one
// step. SELFREG_E_CLASS with error information when it cannot be written.
HRESULT RegisterServer(const ServerRegistration& server);
// Removes the user's file of that library; S_OK when there was none, or it names another library.
HRESULT UnregisterServer(const QString& library);

std::optional<ClassRegistration> FindClass(const CLSID& clsid);
// A class as one registration file names it.
struct FoundClass {
    ClassRegistration registration;
    QString file;
};
// Every registration of the class, in the order of the search.
std::vector<FoundClass> FindClasses(const CLSID& clsid);

} // namespace com
