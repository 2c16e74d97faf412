// The font command: the dialog's own remembered values, what reaches the editor, cancel and
// failures with the fake platform.
#include "HauptfensterTest.h"
#include "SchriftAusgabe.h"
#include "ui/main/EditorFeld.h"
#include "ui/main/frmHaupt.h"

#include <QApplication>
#include <QGlyphRun>
#include <QLineEdit>
#include <QRawFont>
#include <QTest>
#include <QTextLayout>

#include <functional>
#include <memory>

using namespace velmora;
using namespace Qt::StringLiterals;

namespace {

// The editor's font as it draws: the design's "MS Sans Serif" 8.25 is Liberation Sans.
const SchriftWahl Anfang{u"Liberation Sans"_s, 8.25, false, false, u"Regular"_s};

// The families that draw the letters in a font, as the editor lays them out.
QStringList GezeichnetIn(const QFont& schrift)
{
    QTextLayout satz(QStringLiteral("Velmora"), schrift);
    satz.beginLayout();
    satz.createLine();
    satz.endLayout();
    QStringList familien;
    for (const QGlyphRun& lauf : satz.glyphRuns()) {
        familien.append(lauf.rawFont().familyName());
    }
    return familien;
}

} // namespace

class tst_Schrift : public test::HauptfensterTest
{
    Q_OBJECT

private:
    void WaehleSchrift(std::optional<SchriftWahl> antwort)
    {
        m_Plattform->SchriftAntworten.enqueue(antwort);
        F().mnuAuswahl->trigger();
    }

    void MitDemFenster() override { F().txtKey->setFocus(); }

private Q_SLOTS:
    void abbrechenAendertNichts()
    {
        const QFont vorher = F().Text1->font();
        WaehleSchrift(std::nullopt);
        WaehleSchrift(std::nullopt);

        // Before any confirmation the dialog starts on the editor's font.
        QCOMPARE(m_Plattform->SchriftFragen, (QVector<SchriftWahl>{Anfang, Anfang}));
        QCOMPARE(F().Text1->font(), vorher);
        QCOMPARE(m_Plattform->MeldungsTexte(), QStringList{});
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(F().txtKey));

        // Cancelling after a confirmation keeps the confirmed font in the editor and in
        // the dialog.
        const SchriftWahl serif{QStringLiteral("Liberation Serif"), 14, false, true,
                                QStringLiteral("Italic")};
        WaehleSchrift(serif);
        const QFont bestaetigt = F().Text1->font();
        WaehleSchrift(std::nullopt);
        WaehleSchrift(std::nullopt);
        QCOMPARE(F().Text1->font(), bestaetigt);
        QCOMPARE(m_Plattform->SchriftFragen.mid(3), (QVector<SchriftWahl>{serif, serif}));
        QCOMPARE(m_Plattform->MeldungsTexte(), QStringList{});
    }

    // OK on what the dialog showed first changes nothing: not the family that draws (the
    // dialog's own default would be DejaVu Sans), not the size, not the next opening.
    void okOhneAenderungBehaeltDieSchrift()
    {
        const QFont vorher = F().Text1->font();
        QCOMPARE(GezeichnetIn(vorher), QStringList{u"Liberation Sans"_s});
        WaehleSchrift(std::nullopt);
        const SchriftWahl gezeigt = m_Plattform->SchriftFragen.constLast();
        QCOMPARE(gezeigt, Anfang);

        WaehleSchrift(gezeigt);
        QCOMPARE(m_Plattform->MeldungsTexte(), QStringList{});
        const QFont nachher = F().Text1->font();
        QCOMPARE(GezeichnetIn(nachher), QStringList{u"Liberation Sans"_s});
        QCOMPARE(nachher.pointSizeF(), vorher.pointSizeF());
        QCOMPARE(nachher.italic(), vorher.italic());
        QCOMPARE(nachher.weight(), vorher.weight());
        WaehleSchrift(std::nullopt);
        QCOMPARE(m_Plattform->SchriftFragen.constLast(), Anfang);
    }

    void bestaetigen_data()
    {
        QTest::addColumn<SchriftWahl>("wahl");
        // clang-format off
        QTest::newRow("regular")     << SchriftWahl{u"Liberation Serif"_s, 12, false, false, u"Regular"_s};
        QTest::newRow("bold")        << SchriftWahl{u"Liberation Mono"_s, 10, true, false, u"Bold"_s};
        QTest::newRow("italic")      << SchriftWahl{u"Liberation Sans"_s, 16, false, true, u"Italic"_s};
        QTest::newRow("bold italic") << SchriftWahl{u"DejaVu Serif"_s, 9.5, true, true, u"Bold Italic"_s};
        // clang-format on
    }

    void bestaetigen()
    {
        QFETCH(SchriftWahl, wahl);
        WaehleSchrift(wahl);

        const QFont schrift = F().Text1->font();
        QCOMPARE(schrift.family(), wahl.Name);
        QCOMPARE(schrift.pointSizeF(), wahl.Groesse);
        QCOMPARE(schrift.italic(), wahl.Kursiv);
        // Bold never reaches the editor, and neither does any other effect.
        QVERIFY(!schrift.bold());
        QCOMPARE(schrift.weight(), QFont::Normal);
        QVERIFY(!schrift.underline());
        QVERIFY(!schrift.strikeOut());
        QCOMPARE(m_Plattform->MeldungsTexte(), QStringList{});
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(F().txtKey));

        // The next opening shows what was confirmed, bold included.
        WaehleSchrift(std::nullopt);
        QCOMPARE(m_Plattform->SchriftFragen, (QVector<SchriftWahl>{Anfang, wahl}));
    }

    void fehler_data()
    {
        QTest::addColumn<bool>("dialogFehler");
        QTest::addColumn<SchriftWahl>("wahl");
        QTest::addColumn<QString>("meldung");
        QTest::addColumn<QString>("name"); // the editor's font name afterwards
        QTest::addColumn<bool>("gemerkt"); // the dialog opens on wahl next time
        const SchriftWahl nichts;
        // clang-format off
        QTest::newRow("dialog fails")   << true  << nichts << "Das Schriftfenster kann nicht geöffnet werden."
                                        << "" << false;
        QTest::newRow("size 0 refused") << false << SchriftWahl{u"Liberation Serif"_s, 0, false, true, u"Italic"_s}
                                        << "Ungültiger Eigenschaftswert" << "Liberation Serif" << true;
        QTest::newRow("no name")        << false << SchriftWahl{u""_s, 12, false, true, u"Italic"_s}
                                        << "Ungültiger Eigenschaftswert" << "" << true;
        // clang-format on
    }

    void fehler()
    {
        QFETCH(bool, dialogFehler);
        QFETCH(SchriftWahl, wahl);
        QFETCH(QString, meldung);
        QFETCH(QString, name);
        QFETCH(bool, gemerkt);
        const QFont vorher = F().Text1->font();
        if (dialogFehler) {
            m_Plattform->SchriftFehler = PlattformFehler(meldung);
        }
        WaehleSchrift(wahl);

        QCOMPARE(m_Plattform->MeldungsTexte(), QStringList{meldung});
        QCOMPARE(m_Plattform->Meldungen[0].Stil, Stil::Stop);
        QCOMPARE(m_Plattform->Meldungen[0].Titel, QStringLiteral("Fehler!"));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(F().txtKey));
        // What was copied before the failure stays; nothing after it arrives.
        const QFont schrift = F().Text1->font();
        QCOMPARE(schrift.family(), name.isEmpty() ? vorher.family() : name);
        QCOMPARE(schrift.pointSizeF(), vorher.pointSizeF());
        QCOMPARE(schrift.italic(), vorher.italic());

        m_Plattform->SchriftFehler.reset();
        WaehleSchrift(std::nullopt);
        QCOMPARE(m_Plattform->SchriftFragen.constLast(), gemerkt ? wahl : Anfang);
    }
};

QTEST_MAIN(tst_Schrift)
#include "tst_Schrift.moc"
