// The editor at its size limit: one key press (filter, layout and paint of the changed line),
// one encryption, and undo of an encryption, for the three shapes a text at the limit can
// take. Wall time and CPU time of the one interface thread; the target for a key is 50 ms.
#include "FakePlattform.h"
#include "ui/main/EditorFeld.h"
#include "ui/main/frmHaupt.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include <benchmark/benchmark.h>

#include <string>

namespace {

enum Form { EineZeileWoerter, EinWort, KurzeZeilen };

// A text of the given bytes as saved, in one of the shapes.
std::string Text(Form form, qsizetype bytes)
{
    const std::string stueck = form == EineZeileWoerter ? "Der Schluessel oeffnet jede Tuer. "
                               : form == EinWort        ? "Schluesseltuer"
                                                        : "Der Schluessel oeffnet jede Tuer.\r\n";
    std::string text;
    while (static_cast<qsizetype>(text.size()) < bytes) {
        text += stueck;
    }
    text.resize(static_cast<std::size_t>(bytes));
    if (form == KurzeZeilen && text.back() == '\r') {
        text.back() = 'x';
    }
    return text;
}

const char* Name(Form form)
{
    return form == EineZeileWoerter ? "one line of words"
           : form == EinWort        ? "one word"
                                    : "short lines";
}

struct Fenster
{
    velmora::test::FakePlattform plattform;
    velmora::frmHaupt fenster{plattform};

    explicit Fenster(const std::string& text)
    {
        fenster.show();
        (void)QTest::qWaitForWindowExposed(&fenster);
        fenster.Text1->LadeText(text);
        fenster.Text1->setFocus();
        QTest::keyClick(fenster.Text1, Qt::Key_End, Qt::ControlModifier);
        QCoreApplication::processEvents();
    }

    void Taste(Qt::Key taste, const QString& text)
    {
        QKeyEvent druck(QEvent::KeyPress, taste, Qt::NoModifier, text);
        QApplication::sendEvent(fenster.Text1, &druck);
        QKeyEvent los(QEvent::KeyRelease, taste, Qt::NoModifier, text);
        QApplication::sendEvent(fenster.Text1, &los);
        // The repaint that shows the key belongs to its answer.
        QCoreApplication::processEvents();
    }
};

// Typing the last byte the editor takes; Backspace between the runs, not timed.
void BM_Taste(benchmark::State& state)
{
    const auto form = static_cast<Form>(state.range(0));
    Fenster f(Text(form, velmora::EditorFeld::GroessterText - 1));
    for (auto _ : state) {
        f.Taste(Qt::Key_X, QStringLiteral("x"));
        state.PauseTiming();
        f.Taste(Qt::Key_Backspace, QStringLiteral("\b"));
        state.ResumeTiming();
    }
    if (f.fenster.Text1->DokumentLaenge() != velmora::EditorFeld::GroessterText - 1) {
        state.SkipWithError("the key did not reach the editor");
    }
    state.SetLabel(Name(form));
}

void BM_Verschluesseln(benchmark::State& state)
{
    const auto form = static_cast<Form>(state.range(0));
    Fenster f(Text(form, velmora::EditorFeld::GroessterText));
    f.fenster.txtKey->setText(QStringLiteral("SCHLUESSEL"));
    for (auto _ : state) {
        f.fenster.cmdCode->click();
        QCoreApplication::processEvents();
    }
    state.counters["kept steps"] = f.fenster.TextVerlauf().SchritteZurueck();
    state.SetLabel(Name(form));
}

void BM_RueckgaengigUndWieder(benchmark::State& state)
{
    const auto form = static_cast<Form>(state.range(0));
    Fenster f(Text(form, velmora::EditorFeld::GroessterText));
    f.fenster.txtKey->setText(QStringLiteral("SCHLUESSEL"));
    f.fenster.cmdCode->click();
    for (auto _ : state) {
        f.fenster.Text1->undo();
        QCoreApplication::processEvents();
        f.fenster.Text1->redo();
        QCoreApplication::processEvents();
    }
    state.SetLabel(Name(form));
}

} // namespace

BENCHMARK(BM_Taste)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Verschluesseln)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RueckgaengigUndWieder)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
