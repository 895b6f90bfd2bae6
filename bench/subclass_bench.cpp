// The per-message cost of Oskadel's subclassing: SendMessage to a plain window, and to one
// subclassed with no filter and no sink, with a filter for another message, with the message's own
// filter, and with one connected sink. The library is created by class identifier, as the program
// does, from the build folder's registration.
#include "Oskadel.h"
#include "com/Creation.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QWidget>
#include <benchmark/benchmark.h>

namespace {

constexpr user::UINT kMsg = 0x0400;

class PassFilter final : public com::Object<Oskadel::_iFilter> {
public:
    explicit PassFilter(std::int32_t id)
        : m_id(id)
    {
    }
    com::HRESULT get_MessageID(std::int32_t* result) override
    {
        *result = m_id;
        return com::S_OK;
    }
    com::HRESULT ProcessMessage(
        user::HWND, std::int32_t*, user::LONG_PTR*, user::LONG_PTR*, com::VARIANT_BOOL*, user::LRESULT* result) override
    {
        *result = 1;
        return com::S_OK;
    }
    com::HRESULT GetIDsOfNames(const QString&, com::DISPID*) override { return com::DISP_E_UNKNOWNNAME; }
    com::HRESULT Invoke(com::DISPID, std::uint16_t, com::DISPPARAMS*, com::VARIANT*) override
    {
        return com::DISP_E_MEMBERNOTFOUND;
    }

private:
    std::int32_t m_id;
};

enum class Setup { Plain, Subclassed, OtherFilter, OwnFilter, Sink };

void BM_SendMessage(benchmark::State& state, Setup setup)
{
    QWidget widget;
    const user::HWND h = user::RegisterWindow(
        &widget, [](user::UINT, user::WPARAM w, user::LPARAM) { return static_cast<user::LRESULT>(w); });
    com::ComPtr<Oskadel::_Subclass> subclass;
    com::EventConnection events;
    if (setup != Setup::Plain) {
        subclass = com::CreateObject<Oskadel::_Subclass>(Oskadel::CLSID_Subclass);
        com::VARIANT_BOOL started = com::VARIANT_FALSE;
        subclass->StartSubclass(h, &started);
        if (started != com::VARIANT_TRUE) {
            state.SkipWithError("StartSubclass failed");
            return;
        }
        if (setup == Setup::OtherFilter || setup == Setup::OwnFilter) {
            const auto filter = com::Make<PassFilter>(setup == Setup::OwnFilter ? kMsg : kMsg + 1);
            com::Check(subclass->AddFilter(filter.Get(), nullptr));
        }
        if (setup == Setup::Sink)
            events = Oskadel::AdviseMessageReceived(subclass.Get(),
                [](user::HWND, std::int32_t&, user::LONG_PTR&, user::LONG_PTR&, user::LRESULT&, com::VARIANT_BOOL&) {});
    }
    user::WPARAM w = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(user::SendMessage(h, kMsg, ++w, 0));
    events.Disconnect();
    subclass.Reset();
    user::UnregisterWindow(h);
}

BENCHMARK_CAPTURE(BM_SendMessage, plain_window, Setup::Plain);
BENCHMARK_CAPTURE(BM_SendMessage, subclassed, Setup::Subclassed);
BENCHMARK_CAPTURE(BM_SendMessage, filter_for_another_message, Setup::OtherFilter);
BENCHMARK_CAPTURE(BM_SendMessage, filter_for_this_message, Setup::OwnFilter);
BENCHMARK_CAPTURE(BM_SendMessage, one_sink, Setup::Sink);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // A private user folder: the build's own registration is the one found, not a stale one of the user's.
    QTemporaryDir data;
    qputenv("XDG_DATA_HOME", data.path().toUtf8());
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
