// The real font dialog of the Qt platform: Qt's own, every font listed, no effects, on the
// start values; what it gives back, and a face picked in its style list that it shows again.
#include "Modal.h"
#include "SchriftAusgabe.h"
#include "platform/QtPlattform.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontDatabase>
#include <QFontDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QListView>
#include <QTest>

using namespace velmora;
using namespace Qt::StringLiterals;

namespace {

const SchriftWahl Anfang{QString(), 8, false, false, QString()};

} // namespace

class tst_SchriftDialog : public QObject
{
    Q_OBJECT

private:
    QWidget m_Eltern; // the window the dialog belongs to

private Q_SLOTS:
    void initTestCase()
    {
        m_Eltern.show();
        QVERIFY(QTest::qWaitForWindowActive(&m_Eltern));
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
        test::SobaldDannZu<QFontDialog>(this, [&](QFontDialog* dialog) {
            gesehen = true;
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
        const std::optional<SchriftWahl> ergebnis = plattform.ZeigeSchriftDialog(&m_Eltern, start);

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

    // OK on what the dialog opened on gives that back, the size too where Qt's dialog,
    // which knows whole points only, showed it rounded.
    void echterSchriftDialogOhneAenderung_data()
    {
        QTest::addColumn<SchriftWahl>("start");
        // clang-format off
        QTest::newRow("editor's font, 8.25 shown as 8") << SchriftWahl{u"Liberation Sans"_s, 8.25, false, false, u"Regular"_s};
        QTest::newRow("whole size, italic")             << SchriftWahl{u"Liberation Serif"_s, 12, false, true, u"Italic"_s};
        QTest::newRow("half size, bold")                << SchriftWahl{u"DejaVu Sans"_s, 9.5, true, false, u"Bold"_s};
        // clang-format on
    }

    void echterSchriftDialogOhneAenderung()
    {
        QFETCH(SchriftWahl, start);
        QtPlattform plattform;
        test::SobaldDannZu<QFontDialog>(this, [](QFontDialog* dialog) { dialog->accept(); });
        const std::optional<SchriftWahl> ergebnis = plattform.ZeigeSchriftDialog(&m_Eltern, start);
        QVERIFY(ergebnis.has_value());
        QCOMPARE(*ergebnis, start);

        // A size the user picks is what comes back.
        test::SobaldDannZu<QFontDialog>(this, [](QFontDialog* dialog) {
            QFont anders = dialog->currentFont();
            anders.setPointSize(anders.pointSize() + 2);
            dialog->setCurrentFont(anders);
            dialog->accept();
        });
        const std::optional<SchriftWahl> groesser = plattform.ZeigeSchriftDialog(&m_Eltern, start);
        QVERIFY(groesser.has_value());
        QCOMPARE(groesser->Groesse, double(qRound(start.Groesse) + 2));
        QCOMPARE(groesser->Name, start.Name);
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
            test::Sobald<QFontDialog>(this, [&](QFontDialog* dialog) {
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
            const auto ergebnis = plattform.ZeigeSchriftDialog(&m_Eltern, start);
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

QTEST_MAIN(tst_SchriftDialog)
#include "tst_SchriftDialog.moc"
