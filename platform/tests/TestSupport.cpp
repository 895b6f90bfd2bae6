#include "TestSupport.h"

#include "runtime/ErrObject.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <unistd.h>

namespace testing_support {

ScriptedMsgBox::ScriptedMsgBox()
{
    rt::SetMsgBoxPresenter(this);
}
ScriptedMsgBox::~ScriptedMsgBox()
{
    rt::SetMsgBoxPresenter(nullptr);
}

std::int32_t ScriptedMsgBox::Present(const QString& prompt, std::int32_t style, const QString& title)
{
    shown.push_back({ prompt, style, title });
    return rt::vbOK;
}

Unwritable::Unwritable(const QString& file)
    : m_file(file)
    , m_folder(QFileInfo(file).absolutePath())
{
    QFile::setPermissions(m_file, QFileDevice::ReadOwner);
    QFile::setPermissions(m_folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    if (::geteuid() == 0)
        m_immutable = QProcess::execute(QStringLiteral("chattr"), { QStringLiteral("+i"), m_file, m_folder }) == 0;
    m_active = ::geteuid() != 0 || m_immutable;
}

Unwritable::~Unwritable()
{
    if (m_immutable)
        QProcess::execute(QStringLiteral("chattr"), { QStringLiteral("-i"), m_file, m_folder });
    QFile::setPermissions(m_folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QFile::setPermissions(m_file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

std::int32_t ErrorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const rt::RuntimeError& e) {
        return e.Number();
    }
    return 0;
}

QString TestRoot()
{
    static QTemporaryDir root(QDir::tempPath() + QStringLiteral("/glyphary-test-XXXXXX"));
    return root.path();
}

QString FreshConfigHome()
{
    static int n = 0;
    const QString dir = TestRoot() + QStringLiteral("/config-%1").arg(++n);
    QDir().mkpath(dir);
    qputenv("XDG_CONFIG_HOME", dir.toUtf8());
    return dir;
}

void Pump(int milliseconds)
{
    QElapsedTimer t;
    t.start();
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    } while (t.elapsed() < milliseconds);
}

} // namespace testing_support
