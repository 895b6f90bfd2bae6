#pragma once
// The built glyphx as a program of a desktop with an accessibility bus: it finds the run's bus
// through the session bus, and the test reads it through libatspi.
#include "AccessibilityBus.h"
#include "AtspiDriver.h"
#include "GlyphxProcess.h"

#include <QStringList>

class AccessibleGlyphx : public GlyphxProcess {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(GlyphxProcess::SetUp());
        bus = AccessibilityEnvironment::bus.get();
        ASSERT_TRUE(bus && bus->Running()) << (bus ? bus->Error().toStdString() : "no bus");
        ASSERT_TRUE(atspi::Connect(bus->Address())) << "libatspi does not start";
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus->SessionAddress());
        env.remove(QStringLiteral("AT_SPI_BUS_ADDRESS"));
    }

    // Starts glyphx and waits for its main window, on screen and on the bus.
    void StartAndFindMainWindow(const QStringList& args = {})
    {
        ASSERT_NO_FATAL_FAILURE(StartGlyphx(args));
        mainWindow = WaitForTitledWindow();
        ASSERT_FALSE(mainWindow.isEmpty()) << "no main window; stderr: " << glyphx.readAllStandardError().toStdString();
        window = Window(QStringLiteral("frame"), QStringLiteral("Orvane Glyphary"));
        ASSERT_TRUE(window.Valid()) << "the main window is not on the accessibility bus";
        Xdotool({ QStringLiteral("windowfocus"), QStringLiteral("--sync"), mainWindow });
    }

    atspi::Accessible App() { return atspi::Application(glyphx.processId()); }

    // The program's window with the role and name, once it shows.
    atspi::Accessible Window(const QString& role, const QString& name)
    {
        atspi::Accessible found;
        WaitFor(
            [&] {
                for (const atspi::Accessible& w : App().Children())
                    if (w.Role() == role && w.Name() == name && w.Showing()) {
                        found = w;
                        return true;
                    }
                return false;
            },
            30000);
        return found;
    }

    AccessibilityBus* bus = nullptr;
    // The main window, on screen (its X window) and on the bus.
    QString mainWindow;
    atspi::Accessible window;
};
