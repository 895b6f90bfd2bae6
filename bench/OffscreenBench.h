#pragma once
// What a benchmark of the program's windows does before its QApplication: the offscreen platform
// unless the caller chose one, and settings in the run's own folder, so that it neither shows a
// window nor reads or writes the user's settings.
#include "ui/Process.h"

#include <QTemporaryDir>
#include <QtGlobal>

inline void PrepareOffscreenBench(const QTemporaryDir& settings)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("XDG_CONFIG_HOME", settings.path().toUtf8());
    ui::PrepareProcess();
}
