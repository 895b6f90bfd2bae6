// A client that starts a check and then waits to be killed: what a client that dies mid-check
// leaves behind on the bus. Prints the server's name and the object's path when its check runs.
#include "UpdateCheckClient.h"

#include <QCoreApplication>
#include <QDBusConnection>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3)
        return 2;
    try {
        QDBusConnection bus = QDBusConnection::connectToBus(QString::fromLocal8Bit(argv[1]), QStringLiteral("killed"));
        auto* check = new Varelon::UpdateCheckClient(bus); // never released: the process is killed
        check->StartCheck(QString::fromLocal8Bit(argv[2]));
        std::printf("%s %s\n", check->Server().toUtf8().constData(), check->ObjectPath().toUtf8().constData());
        std::fflush(stdout);
    } catch (...) {
        return 1;
    }
    return app.exec();
}
