// varelon: the update-check server, started by the session bus when a client asks for an
// UpdateCheck. It shows nothing and ends by itself once no client holds an object.
//   varelon --regserver [FOLDER]    writes the bus's activation file (default: the user's folder)
//   varelon --unregserver [FOLDER]  removes it
#include "Registration.h"
#include "VarelonServer.h"

#include <QCoreApplication>
#include <QDBusConnection>

#include <cstdio>

namespace {

int Usage()
{
    std::fprintf(stderr, "usage: varelon [--regserver [FOLDER] | --unregserver [FOLDER]]\n");
    return 2;
}

// The bus that started us, else the session bus.
QDBusConnection Bus()
{
    if (!qEnvironmentVariableIsEmpty("DBUS_STARTER_ADDRESS"))
        return QDBusConnection::connectToBus(QDBusConnection::ActivationBus, QStringLiteral("varelon"));
    return QDBusConnection::sessionBus();
}

int Run(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (!args.isEmpty()) {
        const QString command = args[0];
        if (args.size() > 2 || (command != QLatin1String("--regserver") && command != QLatin1String("--unregserver")))
            return Usage();
        const QString folder = args.size() == 2 ? args[1] : Registration::DefaultServiceFolder();
        QString why;
        const bool ok = command == QLatin1String("--regserver")
            ? Registration::RegisterServer(folder, QCoreApplication::applicationFilePath(), why)
            : Registration::UnregisterServer(folder, why);
        if (!ok)
            std::fprintf(stderr, "varelon: %s\n", why.toLocal8Bit().constData());
        return ok ? 0 : 1;
    }
    VarelonServer server(Bus());
    QString why;
    if (!server.Start(why)) {
        std::fprintf(stderr, "varelon: %s\n", why.toLocal8Bit().constData());
        return 1;
    }
    return app.exec();
}

} // namespace

int main(int argc, char** argv)
{
    try {
        return Run(argc, argv);
    } catch (...) {
        std::fprintf(stderr, "varelon: unexpected failure\n");
        return 1;
    }
}
