/*
 * Gives the tests a client's view of the server library: it registers the library, creates objects
 * by class identifier, and supplies a window, a filter and an event listener that record what
 * reaches them. The filter and the listener both wrap their arguments in a Message, store a copy
 * as Seen and only then run the test's own code, so records show values as they were on entry. The
 * test's writes to the Message go back to the dispatch. Tests must register before they create an
 * object.
 */
#include "OskadelTestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <dlfcn.h>

namespace oskadel_test {

QString LibraryPath()
{
    return QStringLiteral(OSKADEL_LIBRARY);
}

QString RegsvrPath()
{
    return QStringLiteral(OSKADEL_REGSVR);
}

bool RegisterOskadel()
{
    // A static initialiser runs once per process, so regsvr is started for the first caller only,
    // and later callers get the same answer, a failure included.
    static const bool registered = [] {
        QProcess regsvr;
        regsvr.start(RegsvrPath(), { LibraryPath() });
        // Waits at most 60 seconds; a timeout, a crash and a non-zero exit code all count as
        // failure.
        if (!regsvr.waitForFinished(60000) || regsvr.exitStatus() != QProcess::NormalExit || regsvr.exitCode() != 0) {
            ADD_FAILURE() << "regsvr failed: " << regsvr.readAllStandardError().toStdString();
            return false;
        }
        // In the test's own folder, so the build's registration is not what the tests use.
        const QString file = qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/glyphary/classes/")
            + QFileInfo(LibraryPath()).baseName() + QStringLiteral(".classes");
        if (!QFileInfo::exists(file)) {
            ADD_FAILURE() << "no registration at " << file.toStdString();
            return false;
        }
        return true;
    }();
    return registered;
}

com::ComPtr<Oskadel::_Subclass> NewSubclass()
{
    return com::CreateObject<Oskadel::_Subclass>(Oskadel::CLSID_Subclass);
}

com::HRESULT CanUnloadNow()
{
    // RTLD_NOLOAD gives a handle only if the library is already in the process, so asking does not
    // load it. A handle still adds a reference, which has to be closed again.
    void* handle = dlopen(LibraryPath().toUtf8().constData(), RTLD_NOW | RTLD_NOLOAD);
    if (!handle)
        return com::E_UNEXPECTED;
    const auto canUnloadNow = reinterpret_cast<com::DllCanUnloadNowFn>(dlsym(handle, "DllCanUnloadNow"));
    const com::HRESULT hr = canUnloadNow ? canUnloadNow() : com::E_UNEXPECTED;
    dlclose(handle); // the probe's own reference
    return hr;
}

bool LibraryLoaded()
{
    void* handle = dlopen(LibraryPath().toUtf8().constData(), RTLD_NOW | RTLD_NOLOAD);
    if (handle)
        dlclose(handle);
    return handle != nullptr;
}

void PrintTo(const Received& r, std::ostream* os)
{
    *os << "{msg " << r.msg << ", w " << r.w << ", l " << r.l << "}";
}

void PrintTo(const Seen& s, std::ostream* os)
{
    *os << "{hWnd " << s.hWnd << ", msg " << s.msg << ", w " << s.w << ", l " << s.l << ", result " << s.result
        << ", cancel " << s.cancel << "}";
}

// Copies the values out, so the record does not change when the test's code later writes to the
// message.
Seen SeenOf(const Message& m)
{
    return { m.hWnd, m.msg, m.w, m.l, m.result, m.cancel };
}

TestWindow::TestWindow(user::LRESULT answer)
    : answer(answer)
    , h(user::RegisterWindow(&m_widget, [this](user::UINT msg, user::WPARAM w, user::LPARAM l) {
        // Recorded before the callback, which may send further messages; those then follow this
        // one in the list.
        got.push_back({ msg, w, l });
        if (onMessage)
            onMessage(msg);
        // Read after the callback, so onMessage can set the answer for the current message. The
        // this-> is needed because the constructor's parameter has the same name.
        return this->answer;
    }))
{
}

TestWindow::~TestWindow()
{
    Destroy();
}

void TestWindow::Destroy()
{
    user::UnregisterWindow(h);
}

user::WNDPROC CurrentProc(user::HWND hWnd)
{
    // Finds the current procedure by swapping DefWindowProc in and taking the value that comes
    // back. The swap is undone at once, unless it returned 0 and there is nothing to put back.
    const user::LONG_PTR current
        = user::SetWindowLongA(hWnd, user::GWL_WNDPROC, reinterpret_cast<user::LONG_PTR>(&user::DefWindowProc));
    if (current != 0)
        user::SetWindowLongA(hWnd, user::GWL_WNDPROC, current);
    return reinterpret_cast<user::WNDPROC>(current);
}

com::ComPtr<TestFilter> TestFilter::New(std::int32_t id, Body body, bool* destroyed)
{
    return com::ComPtr<TestFilter>(new TestFilter(id, std::move(body), destroyed));
}

TestFilter::TestFilter(std::int32_t id, Body body, bool* destroyed)
    : id(id)
    , body(std::move(body))
    , m_destroyed(destroyed)
{
}

TestFilter::~TestFilter()
{
    // The flag is the test's own variable and has to outlive the filter.
    if (m_destroyed)
        *m_destroyed = true;
}

com::HRESULT TestFilter::get_MessageID(std::int32_t* result)
{
    // Counted before idBody runs, so a read that fails or throws is counted too.
    ++idReads;
    if (idBody)
        return idBody(result);
    *result = id;
    return com::S_OK;
}

com::HRESULT TestFilter::ProcessMessage(user::HWND hWnd, std::int32_t* uMsg, user::LONG_PTR* wParam,
    user::LONG_PTR* lParam, com::VARIANT_BOOL* bCancel, user::LRESULT* result)
{
    Message m { hWnd, *uMsg, *wParam, *lParam, *result, *bCancel };
    // Recorded even when there is no body; such a filter changes nothing and succeeds.
    calls.push_back(SeenOf(m));
    if (!body)
        return com::S_OK;
    // Copied: the body may release the filter's last reference.
    const Body run = body;
    return run(m);
}

// The listener writes to the caller's vector, so seen has to outlive the connection. The handler
// is copied and need not.
com::EventConnection Listen(com::IUnknown* source, std::vector<Seen>& seen, EventHandler handler)
{
    auto sink = com::Make<com::EventSink>(Oskadel::__Subclass::iid);
    sink->On(Oskadel::__Subclass::DISPID_MessageReceived, [&seen, handler](com::DISPPARAMS& p) {
        // The event's declared types, exactly: a client's binding reads them so.
        if (p.cArgs != 6 || p.rgvarg[0].vt() != com::VT_I8 || !p.rgvarg[1].RefI4() || !p.rgvarg[2].RefI8()
            || !p.rgvarg[3].RefI8() || !p.rgvarg[4].RefI8() || !p.rgvarg[5].RefBool()) {
            ADD_FAILURE() << "MessageReceived with other arguments than (I8, &I4, &I8, &I8, &I8, &BOOL)";
            return;
        }
        std::int64_t hWnd = 0;
        p.rgvarg[0].GetI8(hWnd);
        Message m { hWnd, *p.rgvarg[1].RefI4(), *p.rgvarg[2].RefI8(), *p.rgvarg[3].RefI8(), *p.rgvarg[4].RefI8(),
            *p.rgvarg[5].RefBool() };
        // Stored before the handler runs, so the record shows what the earlier stages left and not
        // this handler's changes.
        seen.push_back(SeenOf(m));
        if (handler)
            handler(m);
    });
    return com::EventConnection(source, Oskadel::__Subclass::iid, sink.Get());
}

bool Start(Oskadel::_Subclass* subclass, user::HWND hWnd)
{
    com::VARIANT_BOOL started = 0x55; // neither answer, so an unset result shows
    EXPECT_EQ(subclass->StartSubclass(hWnd, &started), com::S_OK);
    EXPECT_TRUE(started == com::VARIANT_TRUE || started == com::VARIANT_FALSE) << started;
    // False is an ordinary answer here, for a window already subclassed or not valid; only a
    // failed call or an odd value is reported as a test failure.
    return started == com::VARIANT_TRUE;
}

void Add(Oskadel::_Subclass* subclass, Oskadel::_iFilter* filter)
{
    com::VARIANT result = com::VARIANT::I4(77); // not empty, so a result left alone shows
    // A refused filter leaves through Check as an exception, so the line after it judges
    // successful calls only.
    com::Check(subclass->AddFilter(filter, &result));
    EXPECT_EQ(result.vt(), com::VT_EMPTY);
}

} // namespace oskadel_test
