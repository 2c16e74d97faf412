// The hover tracker's tick: on the same window (two platform calls and one comparison) and
// with a search over all controls, against a scripted pointer; and the same-window tick on
// the Qt platform. Counts the heap allocations of each tick.
#include "platform/QtPlattform.h"
#include "ui/main/frmHaupt.h"
#include "ui/tooltip/modToolTip.h"

#include <QApplication>
#include <QGroupBox>
#include <QScrollBar>
#include <QToolButton>

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>

// Every malloc, calloc and realloc of the process, Qt's included, passes through here;
// under AddressSanitizer, which brings its own, nothing is counted.
namespace {
std::atomic<long> Allokationen{0};
#if defined(__SANITIZE_ADDRESS__)
constexpr bool Gezaehlt = false;
#else
constexpr bool Gezaehlt = true;
#endif
} // namespace
#if !defined(__SANITIZE_ADDRESS__)
extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* malloc(std::size_t groesse)
{
    Allokationen.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(groesse);
}
void* calloc(std::size_t anzahl, std::size_t groesse)
{
    Allokationen.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(anzahl, groesse);
}
void* realloc(void* alt, std::size_t groesse)
{
    Allokationen.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(alt, groesse);
}
}
#endif

using namespace velmora;

namespace {

// The real pointer source with a scripted pointer, so that only the tracker is measured.
// With Echt set, the pointer and the window under it come from Qt.
class Bankzeiger : public QtZeigerQuelle
{
public:
    bool Echt = false;
    QPoint Zeiger{300, 200};
    QWidget* Unter = nullptr;

    QPoint HoleZeigerposition() override
    {
        return Echt ? QtZeigerQuelle::HoleZeigerposition() : Zeiger;
    }
    QWidget* FindeFensterAmPunkt(QPoint punkt) override
    {
        return Echt ? QtZeigerQuelle::FindeFensterAmPunkt(punkt) : Unter;
    }
    QSize HoleBildschirmGroesse(QPoint) override { return {1024, 768}; }
};

class Bankplattform : public QtPlattform
{
public:
    ZeigerQuelle& Zeigerquelle() override { return Quelle; }
    Bankzeiger Quelle;
};

Bankzeiger* Bank = nullptr;
frmHaupt* Haupt = nullptr;

void Zaehle(benchmark::State& state, long vorher)
{
    if (!Gezaehlt) {
        return;
    }
    state.counters["Allokationen/Tick"] =
        benchmark::Counter(static_cast<double>(Allokationen.load() - vorher) /
                           static_cast<double>(state.iterations()));
}

void BM_TickGleichesFenster(benchmark::State& state)
{
    modToolTip& tracker = *Haupt->ToolTip();
    Bank->Echt = false;
    Bank->Unter = Haupt->cmdNew;
    tracker.VerfolgeMaus();
    const long vorher = Allokationen.load();
    for (auto _ : state) {
        tracker.VerfolgeMaus();
        benchmark::DoNotOptimize(tracker.AktHwnd);
    }
    Zaehle(state, vorher);
}
BENCHMARK(BM_TickGleichesFenster);

// Each tick finds another control: with range 0 two untagged ones (search, then hide), with
// range 1 two tagged ones (search, parse the tag, lay the label out, show).
void BM_TickMitSuche(benchmark::State& state)
{
    modToolTip& tracker = *Haupt->ToolTip();
    Bank->Echt = false;
    QWidget* paar[2] = {Haupt->Rahmen2, Haupt->vsbLetter};
    if (state.range(0) == 1) {
        paar[0] = Haupt->cmdNew;
        paar[1] = Haupt->cmdHelp;
    }
    int i = 0;
    const long vorher = Allokationen.load();
    for (auto _ : state) {
        Bank->Unter = paar[i];
        i ^= 1;
        tracker.VerfolgeMaus();
    }
    Zaehle(state, vorher);
}
BENCHMARK(BM_TickMitSuche)->Arg(0)->Arg(1);

// The same-window tick on the Qt platform: with range 0 the pointer's position and window
// come from the events the platform follows, with range 1 from Qt's look-up (on X11 two
// round trips to the server, which this offscreen run does not show).
void BM_TickGleichesFensterQt(benchmark::State& state)
{
    modToolTip& tracker = *Haupt->ToolTip();
    Bank->Echt = true;
    const QPoint neu = Haupt->cmdNew->mapToGlobal(Haupt->cmdNew->rect().center());
    if (state.range(0) == 0) {
        QCursor::setPos(neu);
        QCoreApplication::processEvents();
    } else {
        // The pointer left the window as far as the events tell, then moved unseen.
        QCursor::setPos(Haupt->frameGeometry().bottomRight() + QPoint(20, 20));
        QCoreApplication::processEvents();
        QCursor::setPos(neu);
    }
    tracker.VerfolgeMaus();
    if (tracker.AktHwnd != Haupt->cmdNew) {
        state.SkipWithError("cmdNew is not under the pointer");
        return;
    }
    const long vorher = Allokationen.load();
    for (auto _ : state) {
        tracker.VerfolgeMaus();
        benchmark::DoNotOptimize(tracker.AktHwnd);
    }
    Zaehle(state, vorher);
}
BENCHMARK(BM_TickGleichesFensterQt)->Arg(0)->Arg(1);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    Bankplattform plattform;
    frmHaupt haupt(plattform);
    haupt.show();
    QApplication::processEvents();
    Bank = &plattform.Quelle;
    Haupt = &haupt;

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
