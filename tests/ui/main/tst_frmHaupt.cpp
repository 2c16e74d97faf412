// The main window as the user finds it: controls, menus, shortcuts, start state, size.
#include "HauptfensterTest.h"
#include "ui/common/Fenster.h"
#include "ui/main/EditorFeld.h"
#include "ui/main/frmHaupt.h"

#include <QAccessible>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <QWindow>

#include <algorithm>
#include <memory>

using namespace velmora;
using namespace Qt::StringLiterals;

// Runs against a main window built by the HauptfensterTest base with the Fake platform and the
// window not shown; m_Fenster and m_Plattform are not declared here and come from that base.
class tst_frmHaupt : public test::HauptfensterTest
{
    Q_OBJECT

public:
    // The window as it is built, before it is shown.
    tst_frmHaupt() : HauptfensterTest(Plattformart::Fake, Anzeige::Verborgen) {}

private Q_SLOTS:

    void startZustand()
    {
        // Everything up to show() is what construction alone leaves in place.
        frmHaupt& f = *m_Fenster;
        QCOMPARE(f.windowTitle(), QStringLiteral("Velmora"));
        QCOMPARE(f.Text1->toPlainText(), QString());
        QCOMPARE(f.txtKey->text(), QString());
        QCOMPARE(f.txtLetter->text(), QStringLiteral("A"));
        // The slider holds the key letter's character code: 65 is 'A' and 90 is 'Z', so the letter
        // field shows "A".
        QCOMPARE(f.vsbLetter->value(), 65);
        QCOMPARE(f.vsbLetter->minimum(), 65);
        QCOMPARE(f.vsbLetter->maximum(), 90);
        QVERIFY(f.optSicher->isChecked());
        QVERIFY(!f.optNorm->isChecked());
        QVERIFY(f.Rahmen2->isEnabled());
        QCOMPARE(f.AktuellerPfad(), QString());
        QCOMPARE(f.HilfeKontext(), 1000);
        // The working directory already points at the executable's folder before the window is
        // shown.
        QCOMPARE(QDir::currentPath(), QCoreApplication::applicationDirPath());

        // The visibility checks come only after showing, because no child of a hidden window is
        // visible.
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        QVERIFY(!f.Rahmen1->isVisible());
        QVERIFY(!f.optNorm->isVisible());
        QVERIFY(!f.lblVerzeichnis->isVisible());
        QVERIFY(f.Rahmen2->isVisible());
        // The central widget is exactly the design size; the frame and menu bar come on top of it.
        QCOMPARE(f.centralWidget()->size(), frmHaupt::EntwurfsGroesse);
        // Window managers offer maximise only to a window that can grow; it never gets
        // smaller than designed.
        QCOMPARE(f.minimumSize(), f.size());
        // Both maximum dimensions must exceed the current size; a window whose maximum equals its
        // size would not be offered maximise.
        QVERIFY(f.maximumSize().width() > f.width() && f.maximumSize().height() > f.height());
        const Qt::WindowFlags knoepfe = f.windowHandle()->flags();
        QVERIFY(knoepfe.testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(knoepfe.testFlag(Qt::WindowMaximizeButtonHint));
        // QWidget::resize is held to minimumSize, so asking for 100x100 leaves the design size
        // unchanged.
        f.resize(100, 100);
        QCOMPARE(f.centralWidget()->size(), frmHaupt::EntwurfsGroesse);
    }

    // Runs with the window never shown, so the frame adds nothing and frameGeometry equals
    // geometry.
    void zentriert()
    {
        const QRect bildschirm = m_Fenster->screen()->geometry();
        const QRect rahmen = m_Fenster->frameGeometry();
        // One pixel of slack covers integer rounding in QRect::center when the window and screen
        // widths differ in parity.
        QVERIFY(qAbs(rahmen.center().x() - bildschirm.center().x()) <= 1);
        QVERIFY(qAbs(rahmen.center().y() - bildschirm.center().y()) <= 1);

        // Wherever it was, centring brings it back.
        m_Fenster->move(3, 7);
        // Only x is checked again after the move to (3, 7); the screen rectangle read earlier is
        // reused.
        ZentriereFenster(*m_Fenster);
        QVERIFY(qAbs(m_Fenster->frameGeometry().center().x() - bildschirm.center().x()) <= 1);
    }

    // One row per control: object name, expected geometry and expected Tag property, with an empty
    // Tag for controls that have none.
    void steuerelemente_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("rechteck");
        QTest::addColumn<QString>("tag");
        // Every tag shares the same look codes; by the ZerlegeTag tests this gives Weiss back,
        // Dunkelblau fore and the TimesNewRoman10 style.
        const QString f = QStringLiteral("TT:[%1] (BC:V/FC:B/FS:V)");
        // clang-format off
        QTest::newRow("cmdNew")    << "cmdNew"    << QRect(6, 5, 33, 33)   << f.arg(u"Neu"_s);
        // Buttons of one group touch (6 + 33 = 39), while a gap of 4 pixels opens a new group (39
        // + 33 + 4 = 76).
        QTest::newRow("cmdOpen")   << "cmdOpen"   << QRect(39, 5, 33, 33)  << f.arg(u"Datei öffnen"_s);
        QTest::newRow("cmdSave")   << "cmdSave"   << QRect(76, 5, 33, 33)  << f.arg(u"Datei speichern"_s);
        QTest::newRow("cmdDelete") << "cmdDelete" << QRect(109, 5, 33, 33) << f.arg(u"Datei löschen"_s);
        QTest::newRow("cmdPrint")  << "cmdPrint"  << QRect(146, 5, 33, 33) << f.arg(u"Datei drucken"_s);
        QTest::newRow("cmdCode")   << "cmdCode"   << QRect(183, 5, 33, 33) << f.arg(u"Verschlüsseln"_s);
        QTest::newRow("cmdDecode") << "cmdDecode" << QRect(216, 5, 33, 33) << f.arg(u"Entschlüsseln"_s);
        QTest::newRow("cmdHelp")   << "cmdHelp"   << QRect(253, 5, 33, 33) << f.arg(u"Hilfe"_s);
        QTest::newRow("Text1")     << "Text1"     << QRect(5, 55, 521, 220) << QString();
        QTest::newRow("Rahmen2")   << "Rahmen2"   << QRect(7, 283, 207, 66) << QString();
        // geometry() is relative to the parent, so the small y of 18 is measured inside its
        // container, not the window.
        QTest::newRow("SSPanel1")  << "SSPanel1"  << QRect(5, 18, 59, 19)  << QString();
        QTest::newRow("txtKey")    << "txtKey"    << QRect(67, 18, 117, 19)
                                   << f.arg(u"Bitte geben sie ein Schlüsselwort ein!"_s);
        QTest::newRow("SSPanel2")  << "SSPanel2"  << QRect(6, 44, 95, 14)  << QString();
        QTest::newRow("txtLetter") << "txtLetter" << QRect(105, 41, 17, 21) << f.arg(u"Schlüsselbuchstabe"_s);
        QTest::newRow("vsbLetter") << "vsbLetter" << QRect(122, 41, 17, 21)
                                   << f.arg(u"Wählen sie hier den Schlüsselbuchstaben!"_s);
        QTest::newRow("Rahmen1")   << "Rahmen1"   << QRect(192, 124, 137, 66) << QString();
        QTest::newRow("optNorm")   << "optNorm"   << QRect(14, 20, 76, 18) << f.arg(u"Einfache Verschlüsselung"_s);
        QTest::newRow("optSicher") << "optSicher" << QRect(14, 45, 55, 14) << f.arg(u"Sichere Verschlüsselung"_s);
        // Only 5 pixels wide; the label is never visible in the start state.
        QTest::newRow("lblVerzeichnis") << "lblVerzeichnis" << QRect(355, 293, 5, 13) << QString();
        // clang-format on
    }

    void steuerelemente()
    {
        QFETCH(QString, name);
        QFETCH(QRect, rechteck);
        QFETCH(QString, tag);
        // findChild searches all descendants by objectName, so nested controls are found as well.
        auto* w = m_Fenster->findChild<QWidget*>(name);
        QVERIFY2(w != nullptr, qPrintable(name));
        QCOMPARE(w->geometry(), rechteck);
        // Tag is a dynamic property; for a control without one, the invalid QVariant converts to
        // an empty string and matches the empty rows.
        QCOMPARE(w->property("Tag").toString(), tag);
        QVERIFY2(!w->accessibleName().isEmpty(), "every control needs a German accessible name");
        // The tooltip text lives only in the Tag property; Qt's own toolTip must stay empty.
        QVERIFY(w->toolTip().isEmpty());
    }

    void menues_data()
    {
        QTest::addColumn<QString>("menue");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QKeySequence>("kuerzel");
        // Builds Ctrl plus the given key, the form every shortcut in the table takes.
        const auto strg = [](Qt::Key k) {
            return QKeySequence(Qt::CTRL | k);
        };
        // clang-format off
        QTest::newRow("mnuNeu")            << "mnuDatei" << "mnuNeu"            << "&Neu"                   << strg(Qt::Key_N);
        QTest::newRow("mnuÖffnen")         << "mnuDatei" << "mnuÖffnen"         << "&Öffnen..."             << strg(Qt::Key_O);
        QTest::newRow("mnuSpeichern")      << "mnuDatei" << "mnuSpeichern"      << "&Speichern"             << strg(Qt::Key_S);
        QTest::newRow("mnuSpeichernunter") << "mnuDatei" << "mnuSpeichernunter" << "Speichern &unter..."    << QKeySequence();
        QTest::newRow("mnuDelete")         << "mnuDatei" << "mnuDelete"         << "&Löschen"               << strg(Qt::Key_L);
        // An empty text in a row means a separator is expected at that name.
        QTest::newRow("mnuLeer1")          << "mnuDatei" << "mnuLeer1"          << ""                       << QKeySequence();
        QTest::newRow("mnuEinrichtung")    << "mnuDatei" << "mnuEinrichtung"    << "Drucker&einrichtung..." << QKeySequence();
        QTest::newRow("mnuDrucken")        << "mnuDatei" << "mnuDrucken"        << "&Drucken"               << strg(Qt::Key_D);
        QTest::newRow("mnuSpace")          << "mnuDatei" << "mnuSpace"          << ""                       << QKeySequence();
        QTest::newRow("mnuCrypt")          << "mnuDatei" << "mnuCrypt"          << "&Verschlüsseln"         << strg(Qt::Key_V);
        QTest::newRow("mnuEncrypt")        << "mnuDatei" << "mnuEncrypt"        << "&Entschlüsseln"         << strg(Qt::Key_E);
        QTest::newRow("mnuSuchen")         << "mnuDatei" << "mnuSuchen"         << "Schlüssel su&chen..."   << strg(Qt::Key_F);
        QTest::newRow("mnuSpace2")         << "mnuDatei" << "mnuSpace2"         << ""                       << QKeySequence();
        QTest::newRow("mnuEnd")            << "mnuDatei" << "mnuEnd"            << "&Beenden"               << strg(Qt::Key_Q);
        QTest::newRow("mnuAuswahl")        << "mnuSchrift" << "mnuAuswahl"      << "&Auswahl"               << QKeySequence();
        // "F1" is only part of the text here; the action itself carries no shortcut.
        QTest::newRow("mnuInhalt")         << "mnuHilfe" << "mnuInhalt"         << "&Inhalt       F1"       << QKeySequence();
        QTest::newRow("mnuSpace3")         << "mnuHilfe" << "mnuSpace3"         << ""                       << QKeySequence();
        QTest::newRow("mnuInfo")           << "mnuHilfe" << "mnuInfo"           << "I&nfo"                  << QKeySequence();
        // clang-format on
    }

    void menues()
    {
        QFETCH(QString, menue);
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(QKeySequence, kuerzel);
        auto* m = m_Fenster->findChild<QMenu*>(menue);
        QVERIFY(m != nullptr);
        QAction* gefunden = nullptr;
        // Only the menu's direct actions are searched, and a repeated name would leave the last
        // match.
        for (QAction* a : m->actions()) {
            if (a->objectName() == name) {
                gefunden = a;
            }
        }
        QVERIFY2(gefunden != nullptr, qPrintable(name));
        // A row has a separator exactly when its text is empty, so a text-less action that is not
        // a separator fails.
        QCOMPARE(gefunden->isSeparator(), text.isEmpty());
        if (!text.isEmpty()) {
            QCOMPARE(gefunden->text(), text);
        }
        // Checked for every row, so rows with an empty sequence require that no shortcut is set.
        QCOMPARE(gefunden->shortcut(), kuerzel);
    }

    void menueLeiste()
    {
        QStringList titel;
        for (QAction* a : m_Fenster->menuBar()->actions()) {
            titel << a->text();
        }
        // Order matters: the titles must appear left to right as Datei, Schrift, Hilfe.
        QCOMPARE(titel, (QStringList{u"&Datei"_s, u"&Schrift"_s, u"&Hilfe"_s}));
    }

    void schluesselbuchstabe()
    {
        frmHaupt& f = *m_Fenster;
        // 'K' is code 75, within 65..90, and the letter field follows the slider.
        f.vsbLetter->setValue('K');
        QCOMPARE(f.txtLetter->text(), QStringLiteral("K"));
        // One single step adds 1, so 75 becomes 76 and the field shows "L".
        f.vsbLetter->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        QCOMPARE(f.txtLetter->text(), QStringLiteral("L"));
        f.vsbLetter->setValue('Z');
        // At the maximum of 90 a step up stays clamped, so the field still shows "Z".
        f.vsbLetter->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        QCOMPARE(f.txtLetter->text(), QStringLiteral("Z"));

        // The key letter cannot be typed.
        f.show();
        // The window must be active for the key clicks to reach the field.
        QVERIFY(QTest::qWaitForWindowActive(&f));
        f.txtLetter->setFocus();
        // Typing and deleting both leave "Z", so the field accepts no edits from the keyboard.
        QTest::keyClicks(f.txtLetter, u"b"_s);
        QTest::keyClick(f.txtLetter, Qt::Key_Backspace);
        QCOMPARE(f.txtLetter->text(), QStringLiteral("Z"));
    }

    // Maximised, the whole face scales: rectangles, fonts and pictures; a font chosen
    // meanwhile is the font at design size. Restored, everything is as designed.
    void maximiertSkaliert()
    {
        frmHaupt& f = *m_Fenster;
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        // Holds each control's design geometry and point size, read before maximising.
        struct Entwurf
        {
            QWidget* steuerelement;
            QRect rechteck;
            double punkte;
        };
        const QVector<Entwurf> entwurf = {
            {f.Text1, f.Text1->geometry(), f.Text1->font().pointSizeF()},
            {f.cmdCode, f.cmdCode->geometry(), f.cmdCode->font().pointSizeF()},
            {f.Rahmen2, f.Rahmen2->geometry(), f.Rahmen2->font().pointSizeF()},
            {f.txtKey, f.txtKey->geometry(), f.txtKey->font().pointSizeF()},
            {f.SSPanel2, f.SSPanel2->geometry(), f.SSPanel2->font().pointSizeF()},
        };
        const QSize bild = f.cmdCode->iconSize();
        QCOMPARE(bild, QSize(24, 24));

        f.setWindowState(Qt::WindowMaximized);
        // Maximising goes through the window manager and arrives later, hence the polling wait.
        QTRY_VERIFY(f.centralWidget()->width() > frmHaupt::EntwurfsGroesse.width());
        const double sx = double(f.centralWidget()->width()) / frmHaupt::EntwurfsGroesse.width();
        const double sy = double(f.centralWidget()->height()) / frmHaupt::EntwurfsGroesse.height();
        // Positions and widths scale by sx and heights by sy, while fonts and icons use the
        // smaller factor; with sx 2.0 and sy 1.5, an x of 5 becomes 10, a height of 220 becomes
        // 330, and a 24x24 icon becomes 36x36.
        const double faktor = std::min(sx, sy);
        // A factor above 1.2 keeps the scaling clearly larger than the one-pixel tolerance.
        QVERIFY(faktor > 1.2);
        for (const auto& e : entwurf) {
            const QRect r = e.steuerelement->geometry();
            const QString name = e.steuerelement->objectName();
            QVERIFY2(qAbs(r.x() - e.rechteck.x() * sx) <= 1, qPrintable(name));
            QVERIFY2(qAbs(r.width() - e.rechteck.width() * sx) <= 1, qPrintable(name));
            QVERIFY2(qAbs(r.height() - e.rechteck.height() * sy) <= 1, qPrintable(name));
            // qFuzzyCompare is relative, so it allows for the small error left after computing the
            // scaled point size.
            QVERIFY2(qFuzzyCompare(e.steuerelement->font().pointSizeF(), e.punkte * faktor),
                     qPrintable(name));
        }
        for (QToolButton* knopf : {f.cmdNew, f.cmdCode, f.cmdHelp}) {
            // QSize times a double rounds each dimension, so the icon is compared against the
            // rounded design size.
            QCOMPARE(knopf->iconSize(), bild * faktor);
        }

        // Queues the answer that the fake platform gives when the font dialog is next asked; the
        // chosen size is 12 points.
        m_Plattform->SchriftAntworten.enqueue(
            SchriftWahl{QStringLiteral("Liberation Serif"), 12, false, false, QString()});
        f.mnuAuswahl->trigger();
        // While maximised, the chosen 12 points appear scaled by the same factor as every other
        // font.
        QVERIFY(qFuzzyCompare(f.Text1->font().pointSizeF(), 12 * faktor));
        QCOMPARE(f.Text1->font().family(), QStringLiteral("Liberation Serif"));

        f.setWindowState(Qt::WindowNoState);
        QTRY_COMPARE(f.centralWidget()->size(), frmHaupt::EntwurfsGroesse);
        for (const auto& e : entwurf) {
            QCOMPARE(e.steuerelement->geometry(), e.rechteck);
            // Text1 is skipped because its design font was replaced by the font chosen while
            // maximised.
            if (e.steuerelement != f.Text1) {
                QCOMPARE(e.steuerelement->font().pointSizeF(), e.punkte);
            }
        }
        // Back at design size, the chosen font shows its plain 12 points.
        QCOMPARE(f.Text1->font().pointSizeF(), 12.0);
        QCOMPARE(f.cmdCode->iconSize(), bild);
    }

    // Unsaved text in the editor still lets the end menu quit at once.
    void beendenOhneFrage()
    {
        m_Fenster->Text1->setPlainText(QStringLiteral("nicht gespeichert"));
        m_Fenster->mnuEnd->trigger();
        // The platform's end counter rises once, and no message was shown.
        QCOMPARE(m_Plattform->Beendet, 1);
        QVERIFY(m_Plattform->Meldungen.isEmpty());
    }
};

QTEST_MAIN(tst_frmHaupt)
#include "tst_frmHaupt.moc"
