#pragma once
// Message boxes. The real one is a Qt message box; tests install a scripted presenter that records
// what would be shown and answers for the user.
#include "ScopedSeam.h"
#include <QString>
#include <cstdint>

namespace rt {

enum MsgBoxStyle : std::int32_t {
    vbOKOnly = 0,
    vbYesNo = 4,
    vbCritical = 16,
    vbQuestion = 32,
    vbExclamation = 48,
    vbInformation = 64,
    vbDefaultButton2 = 256,
};

enum MsgBoxResult : std::int32_t {
    vbOK = 1,
    vbCancel = 2,
    vbYes = 6,
    vbNo = 7,
};

class MsgBoxPresenter {
public:
    virtual ~MsgBoxPresenter() = default;
    // Shows the box modally and returns the button the user chose.
    virtual std::int32_t Present(const QString& prompt, std::int32_t style, const QString& title) = 0;
};

// Line breaks in the prompt are CR LF, as the programs write them.
std::int32_t MsgBox(const QString& prompt, std::int32_t style, const QString& title);

// Replaces the presenter for the whole process; nullptr restores the real one. The presenter is
// borrowed and must outlive its installation. Returns the one it replaces.
MsgBoxPresenter* SetMsgBoxPresenter(MsgBoxPresenter* presenter);

// Installs a presenter (nullptr: the real box) for its lifetime and then puts the previous one
// back, however the scope is left.
using ScopedMsgBoxPresenter = rt::ScopedSeam<MsgBoxPresenter, &SetMsgBoxPresenter>;

} // namespace rt
