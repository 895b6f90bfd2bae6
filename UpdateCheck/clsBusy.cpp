/*
 * Grants a single task slot, which StartTask claims and EndTask frees.
 */
#include "clsBusy.h"

bool clsBusy::StartTask(const QString& strTask)
{
    if (m_busy)
        return false;
    m_busy = true;
    m_taskName = strTask;
    return true;
}

void clsBusy::EndTask()
{
    m_busy = false;
    m_taskName = QStringLiteral("Idle");
}
