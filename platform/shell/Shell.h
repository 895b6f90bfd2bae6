#pragma once
// Opening a document or an address with the user's default program (xdg-open), started detached
// with no shell in between, in the given working folder ("/" when none is given).
#include "user/Messages.h"

#include <QString>
#include <cstdint>
#include <functional>

namespace shell {

inline constexpr std::int32_t SW_SHOWNORMAL = 1;
inline constexpr std::intptr_t SE_ERR_NOASSOC = 31;
inline constexpr std::intptr_t ERROR_FILE_NOT_FOUND = 2;

// lpOperation "open" or null; lpParameters are not supported and must be null or empty.
// Returns a value above 32 on success, otherwise an error code.
std::intptr_t ShellExecuteA(user::HWND hWnd, const char* lpOperation, const char* lpFile, const char* lpParameters,
    const char* lpDirectory, std::int32_t nShowCmd);

// Opens the address with the user's default program as ShellExecuteA does, and watches the opener:
// when it cannot be started or ends in failure (no program for the address, none that starts),
// failed runs later on this thread. An opener still running when the program quits is ended.
void OpenAddress(const QString& address, std::function<void()> failed);

// A variable this process sets for its own toolkit or page renderer, which the programs it opens
// must not inherit (a browser started by the opener would take Glyphx's choices for its own). Call
// before setting it: the programs get the value it has now, or none. The first call for a name
// counts. Call before any thread reads the list (before the QApplication is made).
void KeepFromOpenedPrograms(const char* name);

} // namespace shell
