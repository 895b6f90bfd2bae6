#pragma once
// What the Oskadel tests share: the library reached as a client reaches it (registered in the test's
// own data folder, created by class identifier), windows that record what reaches the end of their
// procedure chain, filters and event sinks whose behaviour each test scripts.
#include "Oskadel.h"
#include "com/Creation.h"

#include <QString>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace oskadel_test {

// The window properties that tie a window to its object.
inline constexpr const char* OldProcProperty = "OrvaneOldProc";
inline constexpr const char* ObjectAddressProperty = "OrvaneObjectAddress";

inline constexpr user::UINT kMsg = 0x0400;
inline constexpr user::WPARAM kW = 0x11;
inline constexpr user::LPARAM kL = -0x22;
// What a test window's own handling answers.
inline constexpr user::LRESULT kAnswer = 100;

// The built library, as the build names it.
QString LibraryPath();
QString RegsvrPath();

// Registers the library in this process's XDG_DATA_HOME (once); false with a failure recorded.
bool RegisterOskadel();

com::ComPtr<Oskadel::_Subclass> NewSubclass();

// DllCanUnloadNow of the loaded library; E_UNEXPECTED when it is not loaded.
com::HRESULT CanUnloadNow();
bool LibraryLoaded();

// A message as it reached the end of a window's procedure chain.
struct Received {
    user::UINT msg;
    user::WPARAM w;
    user::LPARAM l;
    friend bool operator==(const Received&, const Received&) = default;
};
void PrintTo(const Received& r, std::ostream* os);

// A plain widget with a handle; its own handling records each message and answers `answer`.
class TestWindow {
public:
    explicit TestWindow(user::LRESULT answer = kAnswer);
    ~TestWindow();
    TestWindow(const TestWindow&) = delete;
    TestWindow& operator=(const TestWindow&) = delete;
    // Gives up the handle, as a window that is destroyed does.
    void Destroy();

    std::vector<Received> got;
    user::LRESULT answer;
    // Runs on each message after it is recorded (for tests that log the order of events).
    std::function<void(user::UINT)> onMessage;

private:
    QWidget m_widget;

public:
    const user::HWND h;
};

// The window's current procedure, read with a SetWindowLongA round trip.
user::WNDPROC CurrentProc(user::HWND hWnd);

// The arguments of ProcessMessage or MessageReceived, writable as the callee may write them.
struct Message {
    user::HWND hWnd;
    std::int32_t& msg;
    user::LONG_PTR& w;
    user::LONG_PTR& l;
    user::LRESULT& result;
    com::VARIANT_BOOL& cancel;
};

// The values a filter or a sink saw on entry.
struct Seen {
    user::HWND hWnd;
    std::int32_t msg;
    user::LONG_PTR w;
    user::LONG_PTR l;
    user::LRESULT result;
    com::VARIANT_BOOL cancel;
    friend bool operator==(const Seen&, const Seen&) = default;
};
void PrintTo(const Seen& s, std::ostream* os);
Seen SeenOf(const Message& m);

class TestFilter final : public com::Object<Oskadel::_iFilter> {
public:
    using Body = std::function<com::HRESULT(Message&)>;
    using IdBody = std::function<com::HRESULT(std::int32_t*)>;

    // destroyed, when given, is set by the filter's final release.
    static com::ComPtr<TestFilter> New(std::int32_t id, Body body = {}, bool* destroyed = nullptr);

    com::HRESULT get_MessageID(std::int32_t* result) override;
    com::HRESULT ProcessMessage(user::HWND hWnd, std::int32_t* uMsg, user::LONG_PTR* wParam, user::LONG_PTR* lParam,
        com::VARIANT_BOOL* bCancel, user::LRESULT* result) override;
    com::HRESULT GetIDsOfNames(const QString&, com::DISPID*) override { return com::DISP_E_UNKNOWNNAME; }
    com::HRESULT Invoke(com::DISPID, std::uint16_t, com::DISPPARAMS*, com::VARIANT*) override
    {
        return com::DISP_E_MEMBERNOTFOUND;
    }

    std::int32_t id;
    int idReads = 0;
    std::vector<Seen> calls;
    Body body;
    IdBody idBody; // replaces the plain answer of get_MessageID

private:
    TestFilter(std::int32_t id, Body body, bool* destroyed);
    ~TestFilter() override;
    bool* m_destroyed;
};

// Connects a sink to the object's MessageReceived; each event is recorded in seen on entry, its
// argument types checked, then handed to handler.
using EventHandler = std::function<void(Message&)>;
com::EventConnection Listen(com::IUnknown* source, std::vector<Seen>& seen, EventHandler handler = {});

// StartSubclass's answer; a failed call or a value other than true or false fails the test.
bool Start(Oskadel::_Subclass* subclass, user::HWND hWnd);
// AddFilter, raising its failure; a result other than empty fails the test.
void Add(Oskadel::_Subclass* subclass, Oskadel::_iFilter* filter);

// Every test: the library registered in the test's own data folder.
class OskadelTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(RegisterOskadel()); }
};

template <class Case> class OskadelTable : public OskadelTest, public ::testing::WithParamInterface<Case> {
};

// Names the instances of a table by their case's name.
struct CaseName {
    template <class Case> std::string operator()(const ::testing::TestParamInfo<Case>& info) const
    {
        return info.param.name;
    }
};

} // namespace oskadel_test
