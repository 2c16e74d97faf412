// The encrypt command on a whole editor text against the floor of any command that puts a
// text into the editor: a bare setPlainText of the same text.
#include "FakePlattform.h"
#include "platform/Ansi.h"
#include "ui/main/EditorFeld.h"
#include "ui/main/frmHaupt.h"

#include <QApplication>
#include <QLineEdit>
#include <QTextDocument>
#include <QToolButton>

#include <benchmark/benchmark.h>

#include <random>
#include <string>

namespace {

std::string BeispielText(std::size_t groesse)
{
    const std::string zeile = "Der Schluessel 42 oeffnet jede Tuer im Haus am See.\r\n";
    std::string text;
    while (text.size() < groesse) {
        text += zeile;
    }
    text.resize(groesse);
    return text;
}

void BM_Verschluesseln(benchmark::State& state)
{
    velmora::test::FakePlattform plattform;
    velmora::frmHaupt fenster(plattform);
    fenster.show();
    fenster.txtKey->setText(QStringLiteral("SCHLUESSEL"));
    fenster.Text1->ErsetzeText(BeispielText(static_cast<std::size_t>(state.range(0))));
    for (auto _ : state) {
        fenster.cmdCode->click();
        QCoreApplication::processEvents();
        // Each run stands for one encryption of a text, not the tenth in a row: the undo
        // history of the earlier runs would otherwise pile up in the document.
        state.PauseTiming();
        fenster.Text1->document()->clearUndoRedoStacks();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

void BM_SetPlainText(benchmark::State& state)
{
    velmora::test::FakePlattform plattform;
    velmora::frmHaupt fenster(plattform);
    fenster.show();
    const QString text =
        velmora::AnsiZuEditor(BeispielText(static_cast<std::size_t>(state.range(0))));
    for (auto _ : state) {
        fenster.Text1->setPlainText(text);
        QCoreApplication::processEvents();
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

} // namespace

BENCHMARK(BM_Verschluesseln)->Arg(32 << 10)->Arg(1 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SetPlainText)->Arg(32 << 10)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

namespace {

void BM_Lesen(benchmark::State& state)
{
    velmora::test::FakePlattform plattform;
    velmora::frmHaupt fenster(plattform);
    fenster.show();
    fenster.Text1->ErsetzeText(BeispielText(static_cast<std::size_t>(state.range(0))));
    for (auto _ : state) {
        benchmark::DoNotOptimize(fenster.Text1->DokumentBytes());
    }
}

void BM_Ersetzen(benchmark::State& state)
{
    velmora::test::FakePlattform plattform;
    velmora::frmHaupt fenster(plattform);
    fenster.show();
    std::string a = BeispielText(static_cast<std::size_t>(state.range(0)));
    std::string b = a;
    b[0] = 'X';
    bool welcher = false;
    for (auto _ : state) {
        fenster.Text1->ErsetzeText(welcher ? a : b);
        welcher = !welcher;
        QCoreApplication::processEvents();
    }
}

void BM_Umwandeln(benchmark::State& state)
{
    std::string a = BeispielText(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(velmora::AnsiZuEditor(a));
    }
}

} // namespace

namespace {

// The key search as the user runs it, the message answered by the fake platform, on a whole
// editor text: prose encrypted (Arg 0: the search is sure at once) or letters at random (Arg 1:
// never sure, so the deeper search and the word lists run every time).
void BM_SchluesselSuchen(benchmark::State& state)
{
    velmora::test::FakePlattform plattform;
    velmora::frmHaupt fenster(plattform);
    fenster.show();
    std::string text;
    if (state.range(0) == 0) {
        text = BeispielText(32 << 10);
    } else {
        std::mt19937 zufall(7);
        while (text.size() < (32 << 10)) {
            text += "abcdefghijklmnopqrstuvwxyz     "[zufall() % 31];
        }
    }
    fenster.Text1->ErsetzeText(text);
    fenster.txtKey->setText(QStringLiteral("WINTER"));
    fenster.cmdCode->click();
    for (auto _ : state) {
        fenster.mnuSuchen->trigger();
        QCoreApplication::processEvents();
    }
}

} // namespace

BENCHMARK(BM_SchluesselSuchen)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Lesen)->Arg(1 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ersetzen)->Arg(1 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Umwandeln)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
