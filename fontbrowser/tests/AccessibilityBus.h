#pragma once
// The accessibility bus as a desktop session has it, for the tests alone: a private session bus
// (dbus-daemon on a socket file), at-spi-bus-launcher on it (which starts the accessibility bus,
// also on a socket file) and the registry that screen readers and programs meet at. Programs find
// it through the session bus, as on a desktop. The launcher's settings are kept in memory, so its
// status starts off (no screen reader) and the user's own desktop settings are never read or
// written. Every server is ended by its PID when this goes.
#include "PrivateBus.h"

#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

class AccessibilityBus {
public:
    AccessibilityBus();
    ~AccessibilityBus();
    AccessibilityBus(const AccessibilityBus&) = delete;
    AccessibilityBus& operator=(const AccessibilityBus&) = delete;

    bool Running() const { return !m_address.isEmpty(); }
    QString Error() const { return m_error; }
    // What a program is given as DBUS_SESSION_BUS_ADDRESS to find the accessibility bus.
    QString SessionAddress() const { return m_session->Address(); }
    QString Address() const { return m_address; }
    // Sets a property of org.a11y.Status (IsEnabled, ScreenReaderEnabled) on the launcher, as a
    // desktop does when a screen reader starts or stops; false if the launcher refused.
    bool SetStatus(const QString& property, bool on);

private:
    void Start();

    QTemporaryDir m_runtime;
    std::unique_ptr<PrivateBus> m_session;
    QProcess m_launcher, m_registry;
    QString m_address, m_error;
    qint64 m_busPid = 0;
};

// One accessibility bus for the whole run of a test program that includes this: a process's
// libatspi keeps to the first bus it meets.
class AccessibilityEnvironment final : public ::testing::Environment {
public:
    void SetUp() override { bus = std::make_unique<AccessibilityBus>(); }
    void TearDown() override { bus.reset(); }
    static inline std::unique_ptr<AccessibilityBus> bus;
};
[[maybe_unused]] inline const ::testing::Environment* const accessibilityEnvironment
    = ::testing::AddGlobalTestEnvironment(new AccessibilityEnvironment);
