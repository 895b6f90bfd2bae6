#pragma once
// A busy flag with a task name: one task at a time, a second one refused.
#include <QString>

class clsBusy {
public:
    QString IdleMessage() const { return m_idleMessage; }
    void SetIdleMessage(const QString& message) { m_idleMessage = message; }
    bool Busy() const { return m_busy; }
    QString TaskName() const { return m_taskName; }

    // False, changing nothing, while a task runs.
    bool StartTask(const QString& strTask);
    void EndTask();

private:
    bool m_busy = false;
    QString m_taskName;
    QString m_idleMessage = QStringLiteral("Idle");
};
