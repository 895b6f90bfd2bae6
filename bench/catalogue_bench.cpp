// The catalogue and the page builder at scale: GetFonts with its sort over 10,000 families, and
// the device page of 2,000 faces. The families come through the graphics layer's seam, so the
// figures are of our code, not of the machine's fonts.
#include "OffscreenBench.h"
#include "colFonts.h"
#include "frmMain.h"
#include "modMain.h"
#include "runtime/MsgBox.h"

#include <QApplication>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

std::vector<gdi::FamilyReport> Synthetic(int count)
{
    // Names in no order, with shared prefixes, case variants and spaces, as real lists have.
    QRandomGenerator random(20261218);
    static const char* const stems[] = { "Noto Sans", "Noto Serif", "DejaVu", "Liberation", "URW", "Terminus", "Droid",
        "noto sans", "Source Code", "Fira" };
    std::vector<gdi::FamilyReport> families;
    families.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        families.push_back({ QStringLiteral("%1 %2 %3")
                                 .arg(QString::fromLatin1(stems[random.bounded(10)]))
                                 .arg(random.bounded(100000))
                                 .arg(i),
            gdi::TRUETYPE_FONTTYPE });
    return families;
}

// While it lives, the named device reports exactly these families.
class ScriptedDevice {
public:
    ScriptedDevice(QString name, std::vector<gdi::FamilyReport> families)
        : m_name(std::move(name))
        , m_families(std::move(families))
    {
        m_seam.families = [this](const QString& d) -> std::optional<std::vector<gdi::FamilyReport>> {
            if (d == m_name)
                return m_families;
            return std::nullopt;
        };
        gdi::SetDeviceSeam(&m_seam);
    }
    ~ScriptedDevice() { gdi::SetDeviceSeam(nullptr); }

private:
    QString m_name;
    std::vector<gdi::FamilyReport> m_families;
    gdi::DeviceSeam m_seam;
};

void BM_GetFontsAndSort(benchmark::State& state)
{
    const ScriptedDevice scripted(QStringLiteral("Synthetic"), Synthetic(static_cast<int>(state.range(0))));
    gdi::Printer device(QStringLiteral("Synthetic"));
    const gdi::HDC dc = device.hDC();
    for (auto _ : state) {
        colFonts fonts;
        fonts.GetFonts(dc);
        benchmark::DoNotOptimize(fonts.Count());
    }
}
BENCHMARK(BM_GetFontsAndSort)->Arg(10000)->Unit(benchmark::kMillisecond);

class Quiet final : public rt::MsgBoxPresenter {
public:
    std::int32_t Present(const QString&, std::int32_t, const QString&) override { return rt::vbOK; }
};

void BM_DevicePage(benchmark::State& state)
{
    // The screen has every one of the faces, so each gets its sample block.
    const ScriptedDevice display(QStringLiteral("DISPLAY"), Synthetic(static_cast<int>(state.range(0))));
    Quiet quiet;
    rt::SetMsgBoxPresenter(&quiet);
    modMain::Main();
    frmMain* f = modMain::MainForm();
    const std::int32_t screen = f->tvFontTree->Nodes(QStringLiteral("Screen Fonts")).Index();
    for (auto _ : state)
        f->CreateDisplay(screen); // builds the whole page and hands it to the browser
    state.counters["faces"] = static_cast<double>(f->tvFontTree->Nodes(screen).Children());
    f->Unload();
    modMain::ReleaseMainForm();
    rt::SetMsgBoxPresenter(nullptr);
}
BENCHMARK(BM_DevicePage)->Arg(2000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir config;
    PrepareOffscreenBench(config);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
