// The screen's device page over the fonts fontconfig is given (FONTCONFIG_FILE): the whole page
// built and handed to the browser, the first time after the fonts changed (every face's coverage
// looked up afresh) and again. Counts the faces, and those that lack the letters of the usual
// lines, which get a line of their own and the missing-glyph font.
#include "BenchWindow.h"
#include "OffscreenBench.h"
#include "OwnGlyphs.h"
#include "frmMain.h"
#include "gdi/Gdi.h"
#include "modMain.h"
#include "runtime/MsgBox.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

class Quiet final : public rt::MsgBoxPresenter {
public:
    std::int32_t Present(const QString&, std::int32_t, const QString&) override { return rt::vbOK; }
};

frmMain* g_form = nullptr;
std::int32_t g_screen = 0;

void Count(benchmark::State& state)
{
    ui::Node& screen = g_form->tvFontTree->Nodes(g_screen);
    state.counters["faces"] = static_cast<double>(screen.Children());
    int lacking = 0;
    if (screen.Children() > 0) {
        for (ui::Node* child = &screen.Child();; child = &child->Next()) {
            if (!OwnGlyphs::ForFace(child->Text(), false, false, QString()).ownLine.isEmpty())
                ++lacking;
            if (child == &child->LastSibling())
                break;
        }
    }
    state.counters["own_lines"] = lacking;
}

void BM_DevicePageAfterFontsChanged(benchmark::State& state)
{
    for (auto _ : state) {
        gdi::ScreenFontsChanged(); // what the page remembers of the fonts goes too
        g_form->CreateDisplay(g_screen);
    }
    Count(state);
}
BENCHMARK(BM_DevicePageAfterFontsChanged)->Unit(benchmark::kMillisecond);

void BM_DevicePageAgain(benchmark::State& state)
{
    g_form->CreateDisplay(g_screen);
    for (auto _ : state)
        g_form->CreateDisplay(g_screen);
    Count(state);
}
BENCHMARK(BM_DevicePageAgain)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir config;
    PrepareOffscreenBench(config);
    QApplication app(argc, argv);
    Quiet quiet;
    rt::SetMsgBoxPresenter(&quiet);
    g_form = StartMainWindow("device_page_bench", false);
    if (!g_form)
        return 1;
    g_screen = g_form->tvFontTree->Nodes(QStringLiteral("Screen Fonts")).Index();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_form->Unload();
    modMain::ReleaseMainForm();
    rt::SetMsgBoxPresenter(nullptr);
    return 0;
}
