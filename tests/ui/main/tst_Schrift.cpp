// The font command: the dialog's own remembered values, what reaches the editor, cancel and
// failures with the fake platform; and the real font dialog of the Qt platform.
#include "FakePlattform.h"
#include "platform/QtPlattform.h"
#include "ui/main/EditorFeld.h"
#include "ui/main/frmHaupt.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontDatabase>
#include <QFontDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QListView>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

using namespace velmora;
using namespace Qt::StringLiterals;

namespace {

const SchriftWahl Anfang{QString(), 8, false, false, QString()};

} // namespace

namespace velmora {
// Readable values when a comparison fails.
char* toString(const SchriftWahl& w)
{
    return QTest::toString(
        QStringLiteral("{\"%1\", %2, %3, %4, \"%5\"}")
            .arg(w.Name)
            .arg(w.Groesse)
            .arg(w.Fett ? u"fett"_s : u"normal"_s, w.Kursiv ? u"kursiv"_s : u"gerade"_s)
            .arg(w.Stil));
}
} // namespace velmora

Q_DECLARE_METATYPE(velmora::SchriftWahl)

class tst_Schrift : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<test::FakePlattform> m_Plattform;
    std::unique_ptr<frmHaupt> m_Fenster;

    frmHaupt& F() { return *m_Fenster; }

    void WaehleSchrift(std::optional<SchriftWahl> antwort)
    {
        m_Plattform->SchriftAntworten.enqueue(antwort);
        F().mnuAuswahl->trigger();
    }

private Q_SLOTS:
    void init()
    {
        m_Plattform = std::make_unique<test::FakePlattform>();
        m_Fenster = std::make_unique<frmHaupt>(*m_Plattform);
        m_Fenster->show();
        QVERIFY(QTest::qWaitForWindowActive(m_Fenster.get()));
        F().txtKey->setFocus();
    }
    void cleanup()
    {
        m_Fenster.reset();
        m_Plattform.reset();
    }

    void abbrechenAendertNichts()
    {
        const QFont vorher = F().Text1->font();
        WaehleSchrift(std::nullopt);
        WaehleSchrift(std::nullopt);

        // Before any confirmation the dialog starts on its own values, not the editor's.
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
            m_Plattform->SchriftFehler = PlattformFehler(32001, meldung);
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

    // The real dialog: Qt's own, every font listed, no effects, on the start values; and
    // what it gives back.
    void echterSchriftDialog_data()
    {
        QTest::addColumn<SchriftWahl>("start");
        QTest::addColumn<bool>("bestaetigen");
        // clang-format off
        QTest::newRow("first opening, cancel")  << Anfang << false;
        QTest::newRow("first opening, confirm") << Anfang << true;
        QTest::newRow("remembered italic")      << SchriftWahl{u"Liberation Sans"_s, 12, false, true, u"Italic"_s} << true;
        QTest::newRow("remembered bold")        << SchriftWahl{u"Liberation Serif"_s, 20, true, false, u"Bold"_s} << false;
        // clang-format on
    }

    void echterSchriftDialog()
    {
        QFETCH(SchriftWahl, start);
        QFETCH(bool, bestaetigen);
        const QFont gewaehlt = [] {
            QFont f(QStringLiteral("Liberation Serif"), 14);
            f.setBold(true);
            f.setItalic(true);
            return f;
        }();

        QtPlattform plattform;
        bool gesehen = false;
        QTimer suche;
        connect(&suche, &QTimer::timeout, this, [&] {
            auto* dialog = qobject_cast<QFontDialog*>(QApplication::activeModalWidget());
            if (dialog == nullptr) {
                return;
            }
            suche.stop();
            gesehen = true;
            // Closed however the checks below end, so that a failure cannot hang the test.
            const auto schliessen = qScopeGuard([dialog] {
                if (dialog->isVisible()) {
                    dialog->reject();
                }
            });
            QVERIFY(dialog->testOption(QFontDialog::DontUseNativeDialog));
            // No filter: screen and printer fonts alike.
            for (auto filter : {QFontDialog::ScalableFonts, QFontDialog::NonScalableFonts,
                                QFontDialog::MonospacedFonts, QFontDialog::ProportionalFonts}) {
                QVERIFY(!dialog->testOption(filter));
            }
            for (auto* effekt : dialog->findChildren<QCheckBox*>()) {
                QVERIFY2(!effekt->isVisibleTo(dialog), qPrintable(effekt->text()));
            }
            // The sample keeps room to show itself.
            int beispiele = 0;
            for (auto* gruppe : dialog->findChildren<QGroupBox*>()) {
                for (auto* beispiel : gruppe->findChildren<QLineEdit*>()) {
                    ++beispiele;
                    QVERIFY(beispiel->isVisibleTo(dialog));
                    QVERIFY(beispiel->height() >= beispiel->minimumSizeHint().height());
                }
            }
            QCOMPARE(beispiele, 1);
            const QFont anfang = dialog->currentFont();
            QCOMPARE(anfang.pointSizeF(), start.Groesse);
            QCOMPARE(anfang.italic(), start.Kursiv);
            QCOMPARE(anfang.bold(), start.Fett);
            if (!start.Name.isEmpty()) {
                QCOMPARE(anfang.family(), start.Name);
            }
            if (bestaetigen) {
                dialog->setCurrentFont(gewaehlt);
                dialog->accept();
            }
        });
        suche.start(10);
        const std::optional<SchriftWahl> ergebnis = plattform.ZeigeSchriftDialog(&F(), start);

        QVERIFY(gesehen);
        if (!bestaetigen) {
            QVERIFY(!ergebnis.has_value());
            return;
        }
        QVERIFY(ergebnis.has_value());
        QCOMPARE(ergebnis->Name, QStringLiteral("Liberation Serif"));
        QCOMPARE(ergebnis->Groesse, 14.0);
        QVERIFY(ergebnis->Fett);
        QVERIFY(ergebnis->Kursiv);
    }

    // A face picked in the dialog's style list is the one it shows when opened again, also
    // where bold and italic alone would match another face of the family.
    void echterSchriftDialogKommtAufDenStilZurueck_data()
    {
        QTest::addColumn<QString>("familie");
        QTest::addColumn<QString>("stil");
        // clang-format off
        QTest::newRow("bold italic")           << "Liberation Serif" << "Bold Italic";
        QTest::newRow("bold italic, condensed twin") << "DejaVu Serif" << "Bold Italic";
        QTest::newRow("condensed bold italic") << "DejaVu Serif"     << "Condensed Bold Italic";
        QTest::newRow("extra light")           << "DejaVu Sans"      << "ExtraLight";
        // clang-format on
    }

    void echterSchriftDialogKommtAufDenStilZurueck()
    {
        QFETCH(QString, familie);
        QFETCH(QString, stil);
        if (!QFontDatabase::styles(familie).contains(stil)) {
            QSKIP(qPrintable(familie + QStringLiteral(" has no face ") + stil));
        }
        QtPlattform plattform;
        // Picks the style in the open dialog's list, or reads which one is picked.
        const auto imDialog = [&](const SchriftWahl& start, bool waehlen) {
            QString gezeigt;
            QTimer suche;
            connect(&suche, &QTimer::timeout, this, [&] {
                auto* dialog = qobject_cast<QFontDialog*>(QApplication::activeModalWidget());
                if (dialog == nullptr) {
                    return;
                }
                suche.stop();
                for (auto* liste : dialog->findChildren<QListView*>()) {
                    const QAbstractItemModel* modell = liste->model();
                    for (int zeile = 0; zeile < modell->rowCount(); ++zeile) {
                        const QModelIndex eintrag = modell->index(zeile, 0);
                        if (waehlen && eintrag.data().toString() == stil) {
                            liste->setCurrentIndex(eintrag);
                        }
                    }
                }
                for (auto* feld : dialog->findChildren<QLineEdit*>()) {
                    if (QFontDatabase::styles(familie).contains(feld->text())) {
                        gezeigt = feld->text();
                    }
                }
                dialog->accept();
            });
            suche.start(10);
            const auto ergebnis = plattform.ZeigeSchriftDialog(&F(), start);
            return std::make_pair(ergebnis, gezeigt);
        };

        const auto [gewaehlt, _] =
            imDialog(SchriftWahl{familie, 12, false, false, QString()}, true);
        QVERIFY(gewaehlt.has_value());
        QCOMPARE(gewaehlt->Stil, stil);
        const auto [wieder, gezeigt] = imDialog(*gewaehlt, false);
        QCOMPARE(gezeigt, stil);
        QVERIFY(wieder.has_value());
        QCOMPARE(*wieder, *gewaehlt);
    }
};

QTEST_MAIN(tst_Schrift)
#include "tst_Schrift.moc"
