#pragma once
// A timer control: while enabled, runs Timer every Interval milliseconds on the user-interface thread.
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

class QTimer;

namespace ui {

class Timer {
public:
    explicit Timer(QString name);
    ~Timer();
    const QString& Name() const { return m_name; }
    bool Enabled() const;
    void SetEnabled(bool enabled);
    std::int32_t Interval() const;
    void SetInterval(std::int32_t milliseconds);

    std::function<void()> Tick;

private:
    void Rearm();
    QString m_name;
    bool m_enabled = false;
    std::unique_ptr<QTimer> m_timer;
};

} // namespace ui
