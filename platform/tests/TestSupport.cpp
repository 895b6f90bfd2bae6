#include "TestSupport.h"

#include "runtime/ErrObject.h"
#include "runtime/Forms.h"
#include "ui/Form.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <exception>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <unistd.h>

namespace testing_support {

std::int32_t ScriptedMsgBox::Present(const QString& prompt, std::int32_t style, const QString& title)
{
    // Recorded before the answer is chosen, so boxes answered by default are listed too.
    shown.push_back({ prompt, style, title });
    if (answers.empty())
        return rt::vbOK;
    // With answers { 6, 7 } the first box gets 6, the second 7 and a third vbOK.
    const std::int32_t answer = answers.front();
    answers.erase(answers.begin());
    return answer;
}

Unwritable::Unwritable(const QString& file)
    : m_file(file)
    , m_folder(QFileInfo(file).absolutePath())
{
    QFile::setPermissions(m_file, QFileDevice::ReadOwner);
    QFile::setPermissions(m_folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    // Needs the permissions set above only for ordinary users; root passes over them, so the
    // immutable flag does the work there.
    if (::geteuid() == 0)
        m_immutable = QProcess::execute(QStringLiteral("chattr"), { QStringLiteral("+i"), m_file, m_folder }) == 0;
    m_active = ::geteuid() != 0 || m_immutable;
}

Unwritable::~Unwritable()
{
    if (m_immutable)
        QProcess::execute(QStringLiteral("chattr"), { QStringLiteral("-i"), m_file, m_folder });
    // The flag has to be off by now, since an immutable file or folder refuses a change of mode.
    // The folder is opened before the file in it.
    QFile::setPermissions(m_folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QFile::setPermissions(m_file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

std::int32_t ErrorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const rt::RuntimeError& e) {
        // Other exception types are not caught and reach the caller.
        return e.Number();
    }
    return 0;
}

QString TestRoot()
{
    // Created on the first call and removed with its contents when the static is destroyed at
    // exit.
    static QTemporaryDir root(QDir::tempPath() + QStringLiteral("/glyphary-test-XXXXXX"));
    return root.path();
}

QString FileThatIsNoFont(const QString& name)
{
    // The counter gives each call its own folder, so the same name can be asked for twice.
    static int n = 0;
    const QString dir = TestRoot() + QStringLiteral("/no-font-%1").arg(++n);
    QDir().mkpath(dir);
    QFile file(dir + QLatin1Char('/') + name);
    if (file.open(QIODevice::WriteOnly))
        file.write("not a font at all");
    return file.fileName();
}

QString FreshConfigHome()
{
    static int n = 0;
    const QString dir = TestRoot() + QStringLiteral("/config-%1").arg(++n);
    QDir().mkpath(dir);
    qputenv("XDG_CONFIG_HOME", dir.toUtf8());
    return dir;
}

bool WaitFor(const std::function<bool()>& condition, int milliseconds)
{
    QElapsedTimer t;
    t.start();
    while (!condition() && t.elapsed() < milliseconds)
        Pump(10);
    // Asked once more, so a condition met during the last Pump still counts.
    return condition();
}

void Pump(int milliseconds)
{
    QElapsedTimer t;
    t.start();
    // The body runs before the time is looked at, so even Pump(0) processes events once.
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    } while (t.elapsed() < milliseconds);
}

void CloseModalWindows()
{
    // Going down from the end keeps the indexes still to come valid when a form leaves the list.
    for (std::int32_t i = rt::Forms::Count() - 1; i >= 0; --i) {
        if (i >= rt::Forms::Count())
            continue; // an unload took others with it
        auto* form = dynamic_cast<ui::Form*>(&rt::Forms::Item(i));
        if (form && form->Window()->isModal())
            form->Unload();
    }
    // Dialogs of Qt's own (file, message, print); bounded in case one refuses to go.
    for (int tries = 0; tries < 32; ++tries) {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            break;
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
        // Hidden even if it ignored the close, so that the next pass can find the modal window
        // beneath it.
        modal->hide();
    }
}

void RunScripted(const std::function<void()>& script)
{
    // The script's results are caught here, to tell whether it failed, and then reported as usual.
    ::testing::TestPartResultArray results;
    bool threw = false;
    {
        ::testing::ScopedFakeTestPartResultReporter catcher(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
        try {
            script();
        } catch (const std::exception& e) {
            threw = true;
            // The catcher is still in place here, so this failure lands in results with the
            // script's own.
            ADD_FAILURE() << "the scripted user threw: " << e.what();
        } catch (...) {
            threw = true;
            ADD_FAILURE() << "the scripted user threw";
        }
    }
    // The catcher is gone from here on, so the replayed results reach the real reporter with their
    // own file and line.
    bool failed = threw;
    for (int i = 0; i < results.size(); ++i) {
        const ::testing::TestPartResult& r = results.GetTestPartResult(i);
        failed = failed || r.failed();
        ::testing::internal::AssertHelper(r.type(), r.file_name(), r.line_number(), r.message()) = ::testing::Message();
    }
    if (failed)
        CloseModalWindows();
}

} // namespace testing_support
