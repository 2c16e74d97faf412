// The hover tracker against a scripted pointer: every transition of the tracker, where the
// tooltip goes and how the screen edges push it back, the poll interval, the label's font
// and colours, and the tooltip window's life beside the main window.
#include "HauptfensterTest.h"
#include "ui/main/EditorFeld.h"
#include "ui/main/frmHaupt.h"
#include "ui/tooltip/frmToolTip.h"
#include "ui/tooltip/modToolTip.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <memory>

using namespace velmora;
using namespace Qt::StringLiterals;

namespace {

// Sets up the tracker before the tick under test. Frisch makes no earlier tick. Ruhend makes one
// tick over the untagged frame Rahmen2, so the tooltip stays hidden. Zeigend makes one tick over
// cmdOpen, so the tooltip shows and the timer runs at 5 ms.
enum Start { Frisch, Ruhend, Zeigend };

// The tooltip window after a tick: hidden, shown at the pointer of this tick, or shown where
// an earlier tick put it.
const QString Versteckt = QStringLiteral("versteckt");
const QString Gezeigt = QStringLiteral("gezeigt");
const QString Geblieben = QStringLiteral("geblieben");

} // namespace

// Registers TipLage with Qt's meta-type system so it can be a QTest data column and be fetched
// with QFETCH in lage().
Q_DECLARE_METATYPE(velmora::TipLage)

class tst_modToolTip : public test::HauptfensterTest
{
    Q_OBJECT

private:
    // A second loaded window with tags the program does not use; never shown, since the
    // search walks hidden windows as well.
    std::unique_ptr<QWidget> m_Probe;

    // The tracker belongs to the main window and is reached through it. ToolTip() returns null
    // once the window is closed, so call this only while m_Fenster is open.
    modToolTip& T() { return *m_Fenster->ToolTip(); }
    QLabel& Label() { return *T().Fenster().lblToolTip; }

    // Each button is parented to m_Probe, so it is deleted with the probe window in
    // NachDemFenster. Its "Tag" property carries the tooltip text and the style codes, in the form
    // the program's own tags use.
    QPushButton* Probe(const QString& name, const QString& tag)
    {
        auto* knopf = new QPushButton(m_Probe.get());
        knopf->setObjectName(name);
        knopf->setProperty("Tag", tag);
        return knopf;
    }

    // Scripts what the platform reports for this tick, which is the window under the pointer and
    // the pointer position. It then runs one tracker step by hand, the step the timer would
    // otherwise trigger.
    void Tick(QWidget* unterZeiger, QPoint zeiger = {300, 200})
    {
        m_Plattform->FensterUnterZeiger = unterZeiger;
        m_Plattform->Zeiger = zeiger;
        T().VerfolgeMaus();
    }

    // Where the real tooltip window is, told against the pointer of this tick and the one
    // before; below the pointer on a 1024 x 768 screen it sits 6 px right and 18 px down.
    QString Zustand(QPoint zeiger, QPoint vorher = {-1, -1})
    {
        const frmToolTip& fenster = T().Fenster();
        // A hidden window reads as Versteckt before its geometry is looked at, because a hidden
        // window keeps its last geometry.
        if (!fenster.isVisible()) {
            return Versteckt;
        }
        const QRect ort = fenster.geometry();
        // The window must be exactly the label's size. A mismatch is reported with both sizes so
        // that a failing compare shows them.
        if (ort.size() != Label().size()) {
            return QStringLiteral("gezeigt in %1 x %2, das Label %3 x %4")
                .arg(ort.width())
                .arg(ort.height())
                .arg(Label().width())
                .arg(Label().height());
        }
        // For example, a pointer at (320, 210) gives a top-left of (326, 228).
        if (ort.topLeft() == zeiger + QPoint(6, 18)) {
            return Gezeigt;
        }
        // With the default vorher of (-1, -1), this reads Geblieben only for a window at (5, 17).
        // Callers pass the previous pointer when they expect the tooltip to have stayed.
        if (ort.topLeft() == vorher + QPoint(6, 18)) {
            return Geblieben;
        }
        // Any other place, such as a position pushed back from a screen edge, is spelled out with
        // its coordinates.
        return QStringLiteral("gezeigt bei %1, %2").arg(ort.x()).arg(ort.y());
    }

    // Turns a data-row name into the widget the scripted platform reports. "nichts" means no
    // window of ours under the pointer.
    QWidget* Ziel(const QString& name)
    {
        if (name == u"nichts") {
            return nullptr;
        }
        if (name == u"frmHaupt") {
            return m_Fenster.get();
        }
        if (name == u"frmToolTip") {
            return &T().Fenster();
        }
        // The main window's children are searched before the probe window's, so a name found in
        // both resolves to the main window.
        if (auto* w = m_Fenster->findChild<QWidget*>(name)) {
            return w;
        }
        return m_Probe->findChild<QWidget*>(name);
    }

    // Runs before the main window is built. "leer" has an empty bracketed text, and "ohneMarke"
    // has a tag without the TT: part.
    void VorDemFenster() override
    {
        m_Probe = std::make_unique<QWidget>();
        m_Probe->setObjectName(QStringLiteral("frmProbe"));
        Probe(QStringLiteral("leer"), QStringLiteral("TT:[] (BC:V/FC:B/FS:V)"));
        Probe(QStringLiteral("ohneMarke"), QStringLiteral("Neu (BC:V/FC:B/FS:V)"));
    }
    // Dropping the probe window also deletes every button Probe() parented to it.
    void NachDemFenster() override { m_Probe.reset(); }

private Q_SLOTS:

    void geladenVersteckt()
    {
        frmToolTip& fenster = T().Fenster();
        QVERIFY(!fenster.isVisible());
        // The tooltip window must be a frameless tooltip-type window, so showing it does not
        // activate it or take the focus.
        QVERIFY(fenster.windowFlags().testFlag(Qt::ToolTip));
        QVERIFY(fenster.windowFlags().testFlag(Qt::FramelessWindowHint));
        QVERIFY(fenster.tmrToolTip->isActive());
        // 1000 ms is the idle poll interval. The rows below expect 5 ms while a tooltip shows.
        QCOMPARE(fenster.tmrToolTip->interval(), 1000);
        // The timer, not the test, drives the tracker.
        const int vorher = m_Plattform->ZeigerAbfragen;
        // Waits up to QTRY's default timeout for at least one timer-driven pointer query.
        QTRY_VERIFY(m_Plattform->ZeigerAbfragen > vorher);
        // The counts stay equal: each tick asks for the pointer once and for the window under it
        // once.
        QCOMPARE(m_Plattform->FensterAbfragen, m_Plattform->ZeigerAbfragen);
    }

    void uebergaenge_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<QString>("ziel"); // "gleich": the window of the tick before
        QTest::addColumn<QString>("zustand");
        QTest::addColumn<int>("intervall");
        QTest::addColumn<QString>("beschriftung");
        QTest::addColumn<QString>("tipControl");
        // Tooltip texts are padded with two spaces on each side, so an empty text becomes four
        // spaces.
        const QString neu = QStringLiteral("  Neu  ");
        const QString oeffnen = QStringLiteral("  Datei öffnen  ");
        // The label's text before any tooltip has been set. Idle ticks over untagged windows leave
        // it unchanged.
        const QString vorher = QStringLiteral("ToolTip");
        // Idle: the last tick was over the untagged frame Rahmen2. Showing: over cmdOpen.
        // clang-format off
        QTest::newRow("start, nothing under the pointer") << int(Frisch)  << "nichts"     << Versteckt    << 1000 << vorher  << "";
        QTest::newRow("start, bare surface")               << int(Frisch)  << "frmHaupt"   << Versteckt    << 1000 << vorher  << "";
        // Even an untagged window becomes TipControl. A fresh tracker has none, which the "" rows
        // show.
        QTest::newRow("idle, same window")                 << int(Ruhend)  << "gleich"     << Versteckt    << 1000 << vorher  << "Rahmen2";
        // Staying on the same window while showing keeps the tooltip where it was and keeps the 5
        // ms interval.
        QTest::newRow("showing, same window, moved")       << int(Zeigend) << "gleich"     << Geblieben    << 5    << oeffnen << "cmdOpen";
        QTest::newRow("idle, another with text")           << int(Ruhend)  << "cmdNew"     << Gezeigt      << 5    << neu     << "cmdNew";
        QTest::newRow("showing, another with text")        << int(Zeigend) << "cmdNew"     << Gezeigt      << 5    << neu     << "cmdNew";
        // An empty text is still written to the label, but nothing is shown. The interval stays as
        // it was: 1000 from idle here, 5 from showing in the next row.
        QTest::newRow("idle, another with empty text")     << int(Ruhend)  << "leer"       << Versteckt    << 1000 << "    "  << "leer";
        QTest::newRow("showing, another with empty text")  << int(Zeigend) << "leer"       << Versteckt    << 5    << "    "  << "leer";
        // An untagged control, or one whose tag lacks the marker, becomes TipControl and hides the
        // tooltip. The label keeps the old text, and the interval drops to 1000.
        QTest::newRow("showing, untagged control")         << int(Zeigend) << "Text1"      << Versteckt    << 1000 << oeffnen << "Text1";
        QTest::newRow("showing, tag without marker")       << int(Zeigend) << "ohneMarke"  << Versteckt    << 1000 << oeffnen << "ohneMarke";
        // A window that is no control of ours, or no window at all, hides the tooltip and leaves
        // TipControl on the last control.
        QTest::newRow("showing, bare surface")             << int(Zeigend) << "frmHaupt"   << Versteckt    << 1000 << oeffnen << "cmdOpen";
        QTest::newRow("showing, open menu (a window)")     << int(Zeigend) << "mnuDatei"   << Versteckt    << 1000 << oeffnen << "cmdOpen";
        QTest::newRow("showing, the tooltip window")       << int(Zeigend) << "frmToolTip" << Versteckt    << 1000 << oeffnen << "cmdOpen";
        QTest::newRow("showing, other program or none")    << int(Zeigend) << "nichts"     << Versteckt    << 1000 << oeffnen << "cmdOpen";
        QTest::newRow("idle, other program or none")       << int(Ruhend)  << "nichts"     << Versteckt    << 1000 << vorher  << "Rahmen2";
        // clang-format on
    }

    void uebergaenge()
    {
        QFETCH(int, start);
        QFETCH(QString, ziel);
        QFETCH(QString, zustand);
        QFETCH(int, intervall);
        QFETCH(QString, beschriftung);
        QFETCH(QString, tipControl);

        // The second tick goes to (320, 210), so that Gezeigt (here) and Geblieben (at vorher) can
        // be told apart.
        const QPoint vorher(300, 200);
        if (start == Ruhend) {
            Tick(F().Rahmen2, vorher);
            QCOMPARE(Zustand(vorher), Versteckt);
            QCOMPARE(T().Fenster().tmrToolTip->interval(), 1000);
        } else if (start == Zeigend) {
            Tick(F().cmdOpen, vorher);
            QCOMPARE(Zustand(vorher), Gezeigt);
            QCOMPARE(T().Fenster().tmrToolTip->interval(), 5);
        }
        // "gleich" reuses the window recorded by the set-up tick. It appears only in rows that
        // start with a set-up tick.
        QWidget* unter = ziel == u"gleich" ? T().LetztHwnd : Ziel(ziel);
        // Catches a misspelled name in the data, which Ziel would otherwise silently turn into
        // null.
        QVERIFY2(ziel == u"nichts" || unter != nullptr, qPrintable(ziel));

        const int zeigerVorher = m_Plattform->ZeigerAbfragen;
        const QPoint zeiger(320, 210);
        Tick(unter, zeiger);

        QCOMPARE(Zustand(zeiger, vorher), zustand);
        // Shown or not, the main window keeps the focus.
        QCOMPARE(QApplication::activeWindow(), static_cast<QWidget*>(m_Fenster.get()));
        QCOMPARE(T().Fenster().tmrToolTip->interval(), intervall);
        QCOMPARE(Label().text(), beschriftung);
        QCOMPARE(T().TipControl ? T().TipControl->objectName() : QString(), tipControl);
        // After the tick, the current window and the last window are both the one under the
        // pointer, including null.
        QCOMPARE(T().AktHwnd, unter);
        QCOMPARE(T().LetztHwnd, unter);
        // Exactly one pointer query per tick, whatever the transition.
        QCOMPARE(m_Plattform->ZeigerAbfragen, zeigerVorher + 1);
    }

    void gleichesFensterOhneSuche()
    {
        const QPoint start(300, 200);
        Tick(F().cmdNew, start);
        QCOMPARE(Zustand(start), Gezeigt);
        // A search or a second look at the tag would show the new text.
        F().cmdNew->setProperty("Tag", QStringLiteral("TT:[Anders] (BC:V/FC:B/FS:V)"));
        const int zeiger = m_Plattform->ZeigerAbfragen;
        const int fenster = m_Plattform->FensterAbfragen;
        for (int i = 0; i < 50; ++i) {
            Tick(F().cmdNew, {300 + i, 200});
        }
        // All 50 ticks still query the platform, but none re-reads the tag or moves the tooltip.
        QCOMPARE(m_Plattform->ZeigerAbfragen, zeiger + 50);
        QCOMPARE(m_Plattform->FensterAbfragen, fenster + 50);
        // The last tick's pointer was (349, 200), with x = 300 + 49. The tooltip must still be at
        // the first pointer.
        QCOMPARE(Zustand({349, 200}, start), Geblieben);
        QCOMPARE(Label().text(), QStringLiteral("  Neu  "));
    }

    void lage_data()
    {
        QTest::addColumn<QPoint>("zeiger");
        QTest::addColumn<QSize>("label");
        QTest::addColumn<QSize>("bildschirm");
        QTest::addColumn<TipLage>("lage");
        QTest::addColumn<QRect>("pixel");
        // Width in twips: 15 a pixel of the label, plus 15, less 20. Screen 1024 x 768 is
        // 15360 x 11520 twips.
        const QSize s(1024, 768);
        // clang-format off
        QTest::newRow("free")                 << QPoint(100, 200)  << QSize(40, 17) << s << TipLage{1590, 3270, 595, 250}     << QRect(106, 218, 40, 17);
        // "Free" traced: Links = (100 + 6) * 15 = 1590, Oben = (200 + 18) * 15 = 3270, Breite = 40
        // * 15 + 15 - 20 = 595, Hoehe = 17 * 15 + 15 - 20 = 250. Here 984 * 15 = 14760, and 14760
        // + 595 = 15355 still fits within 15360, so there is no push.
        QTest::newRow("right edge touched")   << QPoint(978, 200)  << QSize(40, 17) << s << TipLage{14760, 3270, 595, 250}    << QRect(984, 218, 40, 17);
        // Here 985 * 15 = 14775, and 14775 + 595 overflows 15360, so Links becomes 15360 - 595 =
        // 14765. Converted back, that is pixel 984.
        QTest::newRow("right edge passed")    << QPoint(979, 200)  << QSize(40, 17) << s << TipLage{14765, 3270, 595, 250}    << QRect(984, 218, 40, 17);
        QTest::newRow("bottom edge touched")  << QPoint(100, 733)  << QSize(40, 17) << s << TipLage{1590, 11265, 595, 250}    << QRect(106, 751, 40, 17);
        // Here 752 * 15 = 11280, and 11280 + 250 exceeds 11520, so Oben becomes 11520 - 250 =
        // 11270, which is pixel 751.
        QTest::newRow("bottom edge passed")   << QPoint(100, 734)  << QSize(40, 17) << s << TipLage{1590, 11270, 595, 250}    << QRect(106, 751, 40, 17);
        QTest::newRow("corner")               << QPoint(1020, 760) << QSize(40, 17) << s << TipLage{14765, 11270, 595, 250}   << QRect(984, 751, 40, 17);
        // Only the right and bottom edges push back. Negative positions pass through unchanged,
        // for example (-50 + 6) * 15 = -660.
        QTest::newRow("left and top stay")    << QPoint(-50, -30)  << QSize(40, 17) << s << TipLage{-660, -180, 595, 250}     << QRect(-44, -12, 40, 17);
        // Breite is 1100 * 15 - 5 = 16495. The push gives 15360 - 16495 = -1135 twips, which is
        // pixel -76, so the left part goes off screen.
        QTest::newRow("wider than the screen") << QPoint(10, 10)   << QSize(1100, 17) << s << TipLage{-1135, 420, 16495, 250} << QRect(-76, 28, 1100, 17);
        // The screen size passed in covers both screens: 2048 * 15 = 30720. The tooltip at 2006
        // fits and is not pushed.
        QTest::newRow("second screen")        << QPoint(2000, 100) << QSize(40, 17) << QSize(2048, 768) << TipLage{30090, 1770, 595, 250} << QRect(2006, 118, 40, 17);
        // clang-format on
    }

    void lage()
    {
        QFETCH(QPoint, zeiger);
        QFETCH(QSize, label);
        QFETCH(QSize, bildschirm);
        QFETCH(TipLage, lage);
        QFETCH(QRect, pixel);

        // Computes the placement on its own, without the tracker or a window, from the pointer,
        // the label size and the screen size.
        const TipLage ist = BerechneTipLage(zeiger.x(), zeiger.y(), label, bildschirm);
        QCOMPARE(ist.Links, lage.Links);
        QCOMPARE(ist.Oben, lage.Oben);
        QCOMPARE(ist.Breite, lage.Breite);
        QCOMPARE(ist.Hoehe, lage.Hoehe);
        // Converting back recovers the label's size, for example (595 + 20 - 15) / 15 = 40.
        QCOMPARE(PixelRechteck(ist), pixel);
    }

    void lageAmZeiger_data()
    {
        QTest::addColumn<QPoint>("zeiger");
        QTest::addColumn<bool>("rechts");
        QTest::addColumn<bool>("unten");
        QTest::newRow("free") << QPoint(300, 200) << false << false;
        QTest::newRow("right edge") << QPoint(1015, 200) << true << false;
        QTest::newRow("bottom edge") << QPoint(300, 760) << false << true;
        QTest::newRow("corner") << QPoint(1023, 767) << true << true;
    }

    void lageAmZeiger()
    {
        QFETCH(QPoint, zeiger);
        QFETCH(bool, rechts);
        QFETCH(bool, unten);

        // The same placement now runs through the tracker with the real label size, so the
        // expected edge is given in pixels.
        m_Plattform->Bildschirm = QSize(1024, 768);
        Tick(F().cmdNew, zeiger);
        QVERIFY(T().Fenster().isVisible());
        const QRect ist = T().Fenster().geometry();
        QCOMPARE(ist.size(), Label().size());
        // When pushed, the tooltip's right edge lies flush with the screen width; otherwise it
        // sits 6 px right of the pointer.
        QCOMPARE(ist.left(), rechts ? 1024 - ist.width() : zeiger.x() + 6);
        QCOMPARE(ist.top(), unten ? 768 - ist.height() : zeiger.y() + 18);
    }

    void tipUnterDemZeigerVerstecktSich()
    {
        // Pushed back from both edges, the tooltip covers the pointer; the next tick finds
        // the tooltip window there, which is no control.
        m_Plattform->Bildschirm = QSize(1024, 768);
        // At (1020, 760) both edges push the tooltip back over the pointer itself.
        const QPoint zeiger(1020, 760);
        Tick(F().txtKey, zeiger);
        QVERIFY(T().Fenster().isVisible());
        QVERIFY(T().Fenster().geometry().contains(zeiger));

        // The scripted platform now reports the tooltip window under the pointer, as the real one
        // does in tst_frmToolTip.
        Tick(&T().Fenster(), zeiger);
        QCOMPARE(Zustand(zeiger), Versteckt);
        QCOMPARE(T().Fenster().tmrToolTip->interval(), 1000);
    }

    void schrift_data()
    {
        QTest::addColumn<QStringList>("schriften"); // font codes of the tooltips, in order
        QTest::addColumn<QString>("familie");
        QTest::addColumn<double>("groesse");
        QTest::addColumn<bool>("fett");
        QTest::addColumn<bool>("kursiv");
        const QString ms = QStringLiteral("Liberation Sans");
        const QString tnr = QStringLiteral("Liberation Serif");
        // "-" stands for a tooltip with an empty text: its font choice still applies.
        // clang-format off
        QTest::newRow("bold first")                   << QStringList{u"B"_s}           << ms  << 8.25 << true  << false;
        QTest::newRow("unknown code first")           << QStringList{u"Q"_s}           << ms  << 8.25 << false << false;
        // V switches to the serif family at 10 pt but keeps bold from before, and in the next row
        // it keeps bold italic too.
        QTest::newRow("TimesNewRoman10, then bold")   << QStringList{u"V"_s, u"B"_s}      << tnr << 10.0 << true  << false;
        QTest::newRow("bold italic, then TNR10")      << QStringList{u"X"_s, u"V"_s}      << tnr << 10.0 << true  << true;
        // P clears bold and italic but keeps the family and size that V set.
        QTest::newRow("TNR10, italic, then plain")    << QStringList{u"V"_s, u"I"_s, u"P"_s} << tnr << 10.0 << false << false;
        QTest::newRow("bold, then empty text italic") << QStringList{u"B"_s, u"-I"_s}     << ms  << 8.25 << false << true;
        // clang-format on
    }

    void schrift()
    {
        QFETCH(QStringList, schriften);
        QFETCH(QString, familie);
        QFETCH(double, groesse);
        QFETCH(bool, fett);
        QFETCH(bool, kursiv);

        int nummer = 0;
        // Each code gets a new probe button with its own name, so every tick lands on a new window
        // and its tag is read.
        for (QString code : schriften) {
            // A leading '-' asks for an empty text and is stripped before the tag is built.
            const bool leer = code.startsWith(u'-');
            code.remove(u'-');
            const QString tag = QStringLiteral("TT:[%1] (BC:V/FC:B/FS:%2)")
                                    .arg(leer ? QString() : QStringLiteral("Tipp"), code);
            Tick(Probe(QStringLiteral("schrift%1").arg(++nummer), tag));
        }
        const QFont ist = Label().font();
        QCOMPARE(ist.family(), familie);
        QCOMPARE(ist.pointSizeF(), groesse);
        QCOMPARE(ist.bold(), fett);
        QCOMPARE(ist.italic(), kursiv);
    }

    void farben_data()
    {
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QColor>("hinten");
        QTest::addColumn<QColor>("vorn");
        const QPalette system = QApplication::palette();
        // clang-format off
        QTest::newRow("the program's tags")  << "TT:[Neu] (BC:V/FC:B/FS:V)"      << QColor(255, 255, 255) << QColor(0, 0, 0x80);
        QTest::newRow("light cyan, red")     << "TT:[a] (BC:A/FC:R/FS:X)"        << QColor(0x80, 255, 255) << QColor(255, 0, 0);
        QTest::newRow("light green, green")  << "TT:[a] (BC:G/FC:G/FS:X)"        << QColor(0x80, 255, 0x80) << QColor(0, 255, 0);
        QTest::newRow("pale yellow, black")  << "TT:[a] (BC:W/FC:0/FS:X)"        << QColor(255, 255, 0xD7) << QColor(0, 0, 0);
        // Numbers are read with red in the low byte: 255 gives (255, 0, 0), and 32768 = 0x8000
        // gives (0, 0x80, 0).
        QTest::newRow("numbers")             << "TT:[a] (BC:255/FC:32768/FS:X)"  << QColor(255, 0, 0) << QColor(0, 0x80, 0);
        // With no style part at all, the back is (255, 255, 0x80) and the fore is black.
        QTest::newRow("default back colour") << "TT:[a]"                         << QColor(255, 255, 0x80) << QColor(0, 0, 0);
        // These values resolve through the application palette rather than to fixed colours.
        QTest::newRow("system colours")      << "TT:[a] (BC:-2147483643/FC:-2147483640/FS:X)"
                                             << system.color(QPalette::Base) << system.color(QPalette::Text);
        // clang-format on
    }

    void farben()
    {
        QFETCH(QString, tag);
        QFETCH(QColor, hinten);
        QFETCH(QColor, vorn);

        Tick(Probe(QStringLiteral("farbig"), tag), {300, 200});
        QCOMPARE(Zustand({300, 200}), Gezeigt);
        // The back colour must be on both the window and the label, so no other colour shows
        // around the label.
        QCOMPARE(T().Fenster().palette().color(QPalette::Window), hinten);
        QCOMPARE(Label().palette().color(QPalette::Window), hinten);
        QCOMPARE(Label().palette().color(QPalette::WindowText), vorn);
    }

    void programmTipps()
    {
        // Every tagged control of the main window, reached through the tracker; its text is
        // also what a screen reader announces, and Qt's own tooltip stays empty.
        const QList<QPair<const char*, const char*>> tipps = {
            {"cmdNew", "Neu"},
            {"cmdOpen", "Datei öffnen"},
            {"cmdSave", "Datei speichern"},
            {"cmdDelete", "Datei löschen"},
            {"cmdPrint", "Datei drucken"},
            {"cmdCode", "Verschlüsseln"},
            {"cmdDecode", "Entschlüsseln"},
            {"cmdHelp", "Hilfe"},
            {"optSicher", "Sichere Verschlüsselung"},
            {"optNorm", "Einfache Verschlüsselung"},
            {"txtKey", "Bitte geben sie ein Schlüsselwort ein!"},
            {"txtLetter", "Schlüsselbuchstabe"},
            {"vsbLetter", "Wählen sie hier den Schlüsselbuchstaben!"},
        };
        for (const auto& [name, text] : tipps) {
            auto* steuerelement = F().findChild<QWidget*>(QString::fromUtf8(name));
            QVERIFY2(steuerelement != nullptr, name);
            const QString tipp = QString::fromUtf8(text);
            // A tick over the untagged Rahmen2 brings the tracker back to idle, so each control is
            // reached from idle rather than from the previous control's tooltip.
            Tick(F().Rahmen2);
            Tick(steuerelement);
            QCOMPARE(Label().text(), QStringLiteral("  %1  ").arg(tipp));
            const QFont schrift = Label().font();
            QCOMPARE(schrift.family(), QStringLiteral("Liberation Serif"));
            QCOMPARE(schrift.pointSizeF(), 10.0);
            QCOMPARE(Label().palette().color(QPalette::WindowText), QColor(0, 0, 0x80));
            QCOMPARE(Label().palette().color(QPalette::Window), QColor(Qt::white));
            // A screen reader hears the tip once: as the description, or as the name alone.
            if (steuerelement->accessibleName() == tipp) {
                QVERIFY(steuerelement->accessibleDescription().isEmpty());
            } else {
                QCOMPARE(steuerelement->accessibleDescription(), tipp);
            }
            // Qt's own tooltip stays empty, so it never appears beside the program's tooltip
            // window.
            QVERIFY(steuerelement->toolTip().isEmpty());
        }
        // Text1 has no tag, so it carries no description either.
        QVERIFY(F().Text1->accessibleDescription().isEmpty());
    }

    void keinTickNachDemHauptfenster_data()
    {
        QTest::addColumn<bool>("zerstoeren");
        QTest::newRow("closed") << false;
        QTest::newRow("destroyed") << true;
    }

    void keinTickNachDemHauptfenster()
    {
        QFETCH(bool, zerstoeren);
        Tick(F().cmdNew);
        // QPointer turns null when its object is deleted. This lets the test see whether closing
        // or destroying the main window took the tooltip window and its timer with it.
        QPointer<frmToolTip> fenster(&T().Fenster());
        QPointer<QTimer> zeitgeber(fenster->tmrToolTip);
        if (zerstoeren) {
            m_Fenster.reset();
        } else {
            // Close must be accepted, and afterwards the main window no longer hands out a
            // tracker.
            QVERIFY(m_Fenster->close());
            QCOMPARE(m_Fenster->ToolTip(), nullptr);
        }
        // With the timer gone, nothing is left that could tick.
        QVERIFY(fenster.isNull());
        QVERIFY(zeitgeber.isNull());
        const int abfragen = m_Plattform->ZeigerAbfragen;
        // Delivers anything still queued. No pointer query may follow once the main window is
        // gone.
        QCoreApplication::sendPostedEvents();
        QCOMPARE(m_Plattform->ZeigerAbfragen, abfragen);
    }
};

// QTEST_MAIN provides main(), which creates the QApplication and runs each private slot, once per
// data row where one is given.
QTEST_MAIN(tst_modToolTip)
#include "tst_modToolTip.moc"
