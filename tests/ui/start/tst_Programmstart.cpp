// The program's first moments and the about window from the help menu: which windows exist
// when, that the program lives on between them, and that the main window keeps its state.
#include "FakePlattform.h"
#include "ui/about/frmInfo.h"
#include "ui/main/EditorFeld.h"
#include "ui/main/frmHaupt.h"
#include "ui/start/Programmstart.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <memory>

using namespace velmora;

namespace {

// A window's frame becomes known only once it is shown, after the window centred itself; so
// the frame's width is allowed for.
bool IstZentriert(const QWidget& fenster)
{
    const QRect bildschirm = fenster.screen()->geometry();
    const QRect rahmen = fenster.frameGeometry();
    const QPoint mitte = rahmen.center();
    const int spiel =
        1 + qMax(fenster.geometry().x() - rahmen.x(), fenster.geometry().y() - rahmen.y());
    return qAbs(mitte.x() - bildschirm.center().x()) <= spiel &&
           qAbs(mitte.y() - bildschirm.center().y()) <= spiel;
}

// Top-level windows of the program by kind, visible or not; deleted ones are gone.
template <typename Fenster> QList<Fenster*> Alle()
{
    QList<Fenster*> gefunden;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* f = qobject_cast<Fenster*>(w)) {
            gefunden.append(f);
        }
    }
    return gefunden;
}

QList<QWidget*> Sichtbare()
{
    QList<QWidget*> gefunden;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->isVisible()) {
            gefunden.append(w);
        }
    }
    return gefunden;
}

// What the main window holds, everything a showing of the about window must leave alone.
struct Zustand
{
    QString Text;
    QString Titel;
    QString Pfad;
    QString Schluessel;
    QString Buchstabe;
    int Bildlauf;
    bool Einfach;
    bool SchluesselFrei;
    QFont Schrift;
    QPoint Position;
    QString Verzeichnis;
    bool operator==(const Zustand&) const = default;
};

Zustand LiesZustand(const frmHaupt& f)
{
    return {f.Text1->toPlainText(), f.windowTitle(),
            f.AktuellerPfad(),      f.txtKey->text(),
            f.txtLetter->text(),    f.vsbLetter->value(),
            f.optNorm->isChecked(), f.Rahmen2->isEnabled(),
            f.Text1->font(),        f.pos(),
            QDir::currentPath()};
}

char* toString(const Zustand& z)
{
    return qstrdup(QStringLiteral("text=%1 titel=%2 pfad=%3 schluessel=%4 buchstabe=%5/%6 "
                                  "einfach=%7 frei=%8 schrift=%9 pos=%10,%11 dir=%12")
                       .arg(z.Text, z.Titel, z.Pfad, z.Schluessel, z.Buchstabe)
                       .arg(z.Bildlauf)
                       .arg(z.Einfach)
                       .arg(z.SchluesselFrei)
                       .arg(z.Schrift.toString())
                       .arg(z.Position.x())
                       .arg(z.Position.y())
                       .arg(z.Verzeichnis)
                       .toUtf8()
                       .constData());
}

} // namespace

class tst_Programmstart : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<test::FakePlattform> m_Plattform;
    std::unique_ptr<Programmstart> m_Start;

    // Starts the program and presses OK in the about window.
    frmHaupt* StarteBisHauptfenster()
    {
        m_Start->Starte();
        if (!QTest::qWaitForWindowExposed(m_Start->Info())) {
            return nullptr;
        }
        QTest::mouseClick(m_Start->Info()->cmdOk, Qt::LeftButton);
        frmHaupt* haupt = m_Start->Haupt();
        if (haupt == nullptr || !QTest::qWaitForWindowActive(haupt)) {
            return nullptr;
        }
        return haupt;
    }

private Q_SLOTS:
    void init()
    {
        m_Plattform = std::make_unique<test::FakePlattform>();
        m_Start = std::make_unique<Programmstart>(*m_Plattform);
    }
    void cleanup()
    {
        m_Start.reset();
        m_Plattform.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(Alle<frmInfo>().isEmpty());
        QVERIFY(Alle<frmHaupt>().isEmpty());
    }

    void startFolge()
    {
        m_Start->Starte();
        frmInfo* info = m_Start->Info();
        QVERIFY(info != nullptr);
        QVERIFY(QTest::qWaitForWindowExposed(info));

        // The about window is the first and only window; the main window does not exist yet.
        QCOMPARE(Sichtbare(), QList<QWidget*>{info});
        QVERIFY(Alle<frmHaupt>().isEmpty());
        QCOMPARE(m_Start->Haupt(), nullptr);
        QVERIFY(IstZentriert(*info));

        // OK at once: the about window is unloaded, the main window loads and shows.
        QTest::mouseClick(info->cmdOk, Qt::LeftButton);
        QTRY_VERIFY(Alle<frmInfo>().isEmpty());
        QCOMPARE(m_Start->Info(), nullptr);
        const QList<frmHaupt*> haupt = Alle<frmHaupt>();
        QCOMPARE(haupt.size(), 1);
        QCOMPARE(m_Start->Haupt(), haupt.constFirst());
        QVERIFY(QTest::qWaitForWindowExposed(haupt.constFirst()));
        QCOMPARE(Sichtbare(), QList<QWidget*>{haupt.constFirst()});
        QVERIFY(IstZentriert(*haupt.constFirst()));
        // Its load steps ran.
        const frmHaupt& f = *haupt.constFirst();
        QVERIFY(f.optSicher->isChecked());
        QVERIFY(f.Rahmen2->isEnabled());
        QCOMPARE(f.HilfeKontext(), 1000);
        QCOMPARE(QDir::currentPath(), QCoreApplication::applicationDirPath());
        QCOMPARE(m_Plattform->Beendet, 0);
        // Typing goes to the editor from the first moment.
        QTRY_COMPARE(QApplication::focusWidget(), f.Text1);
    }

    // Escape closes the about window as OK does: at start the main window follows, from the
    // menu the main window stays.
    void escapeWieOk()
    {
        m_Start->Starte();
        QVERIFY(QTest::qWaitForWindowActive(m_Start->Info()));
        QTest::keyClick(m_Start->Info(), Qt::Key_Escape);
        QTRY_VERIFY(m_Start->Haupt() != nullptr);
        frmHaupt& f = *m_Start->Haupt();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        QCOMPARE(m_Plattform->Beendet, 0);

        int ergebnis = -1;
        m_Plattform->BeiModal = [&ergebnis](QDialog& dialog) {
            QObject::connect(&dialog, &QDialog::finished, [&ergebnis](int r) { ergebnis = r; });
            dialog.show();
            QVERIFY(QTest::qWaitForWindowActive(&dialog));
            QTest::keyClick(&dialog, Qt::Key_Escape);
        };
        f.mnuInfo->trigger();
        QCOMPARE(ergebnis, int(QDialog::Accepted));
        QCOMPARE(m_Plattform->Beendet, 0);
        QVERIFY(f.isVisible());
    }

    // Between closing the about window and showing the main window no window of the program
    // is open; the running program must not take that for its end.
    void keinEndeZwischenDenFenstern()
    {
        constexpr int Weiter = 42;
        m_Start->Starte();
        QVERIFY(QTest::qWaitForWindowExposed(m_Start->Info()));
        bool hauptSichtbar = false;
        QTimer::singleShot(0, m_Start.get(), [this, &hauptSichtbar] {
            m_Start->Info()->cmdOk->click();
            // Twice round the loop: an automatic end would have come by then.
            QTimer::singleShot(0, m_Start.get(), [this, &hauptSichtbar] {
                QTimer::singleShot(0, m_Start.get(), [this, &hauptSichtbar] {
                    hauptSichtbar = m_Start->Haupt() != nullptr && m_Start->Haupt()->isVisible();
                    QCoreApplication::exit(Weiter);
                });
            });
        });
        QCOMPARE(QCoreApplication::exec(), Weiter);
        QVERIFY(hauptSichtbar);
    }

    void dateiVonDerBefehlszeile_data()
    {
        QTest::addColumn<QByteArray>("inhalt"); // empty: no such file
        QTest::addColumn<bool>("ordner");       // a folder of that name instead
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("titel");
        QTest::addColumn<QStringList>("meldungen");
        QTest::addColumn<QString>("grund"); // on standard error; empty: nothing there
        // clang-format off
        QTest::newRow("read")     << QByteArray("Hallo\r\nWelt") << false << "Hallo\nWelt" << "Velmora  - brief.txt" << QStringList{} << "";
        QTest::newRow("missing")  << QByteArray()                << false << ""             << "Velmora"              << QStringList{}
                                  << "Datei nicht gefunden";
        QTest::newRow("a folder") << QByteArray()                << true  << ""             << "Velmora"              << QStringList{}
                                  << "Fehler beim Zugriff auf Pfad/Datei";
        QTest::newRow("too big")  << QByteArray(40000, 'x')     << false << ""             << "Velmora"
                                  << QStringList{QStringLiteral("Datei zu Groß für den Editor!")} << "";
        // clang-format on
    }

    // "velmora FILE": the file opens after the about window, as Open would, with Open's
    // messages; the about window comes first all the same. A file that cannot be read leaves
    // the window empty, and standard error says why.
    void dateiVonDerBefehlszeile()
    {
        QFETCH(QByteArray, inhalt);
        QFETCH(bool, ordner);
        QFETCH(QString, text);
        QFETCH(QString, titel);
        QFETCH(QStringList, meldungen);
        QFETCH(QString, grund);
        std::unique_ptr<std::FILE, int (*)(std::FILE*)> fehlerausgabe(std::tmpfile(), &std::fclose);
        QVERIFY(fehlerausgabe != nullptr);
        m_Start = std::make_unique<Programmstart>(*m_Plattform, fehlerausgabe.get());
        QTemporaryDir verzeichnis;
        QVERIFY(verzeichnis.isValid());
        const QString pfad = verzeichnis.filePath(QStringLiteral("brief.txt"));
        if (!inhalt.isEmpty()) {
            QFile datei(pfad);
            QVERIFY(datei.open(QIODevice::WriteOnly));
            datei.write(inhalt);
        }
        if (ordner) {
            QVERIFY(QDir().mkdir(pfad));
        }
        m_Start->OeffneNachDemStart(pfad);
        m_Start->Starte();
        QVERIFY(QTest::qWaitForWindowExposed(m_Start->Info()));
        QCOMPARE(m_Start->Haupt(), nullptr);
        QCOMPARE(m_Plattform->MeldungsTexte(), QStringList{});

        QTest::mouseClick(m_Start->Info()->cmdOk, Qt::LeftButton);
        frmHaupt* haupt = m_Start->Haupt();
        QVERIFY(haupt != nullptr);
        QCOMPARE(haupt->Text1->toPlainText(), text);
        QCOMPARE(haupt->windowTitle(), titel);
        QCOMPARE(m_Plattform->MeldungsTexte(), meldungen);
        // Open's own dialog was never asked.
        QCOMPARE(m_Plattform->OeffnenFragen.size(), 0);

        std::rewind(fehlerausgabe.get());
        QByteArray geschrieben(4096, '\0');
        geschrieben.resize(static_cast<qsizetype>(
            std::fread(geschrieben.data(), 1, geschrieben.size(), fehlerausgabe.get())));
        const QString erwartet =
            grund.isEmpty() ? QString()
                            : QStringLiteral("velmora: „%1“ kann nicht geöffnet werden: %2.\n")
                                  .arg(pfad, grund);
        QCOMPARE(QString::fromLocal8Bit(geschrieben), erwartet);
    }

    // Closed by the desktop instead of OK, the about window leaves no window: the program ends.
    void ohneOkGeschlossen()
    {
        m_Start->Starte();
        QVERIFY(QTest::qWaitForWindowExposed(m_Start->Info()));
        m_Start->Info()->close();
        QCOMPARE(m_Plattform->Beendet, 1);
        QCOMPARE(m_Start->Haupt(), nullptr);
        QTRY_VERIFY(Alle<frmInfo>().isEmpty());
    }

    void infoAusDemMenue()
    {
        frmHaupt* haupt = StarteBisHauptfenster();
        QVERIFY(haupt != nullptr);
        frmHaupt& f = *haupt;

        // A state that differs from the start state in every piece, the load steps' included.
        QTemporaryDir anderesVerzeichnis;
        QVERIFY(anderesVerzeichnis.isValid());
        f.mnuNeu->trigger();
        f.Text1->setFocus();
        QTest::keyClicks(f.Text1, QStringLiteral("Geheimer Text"));
        f.txtKey->setText(QStringLiteral("WORT"));
        f.vsbLetter->setValue('K');
        f.optNorm->click();
        QFont schrift = f.Text1->font();
        schrift.setPointSizeF(14);
        schrift.setItalic(true);
        f.Text1->setFont(schrift);
        f.move(10, 20);
        QVERIFY(QDir::setCurrent(anderesVerzeichnis.path()));
        f.txtKey->setFocus();
        const Zustand vorher = LiesZustand(f);
        // Each piece differs from what the load steps would set.
        QVERIFY(vorher.Einfach);
        QVERIFY(!vorher.SchluesselFrei);
        QVERIFY(!IstZentriert(f));
        QVERIFY(vorher.Verzeichnis != QCoreApplication::applicationDirPath());

        // Twice: each showing is built afresh and centred again.
        m_Plattform->BeiModal = [](QDialog& dialog) {
            dialog.show();
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            QVERIFY(IstZentriert(dialog));
            auto* info = qobject_cast<frmInfo*>(&dialog);
            QVERIFY(info != nullptr);
            QTest::mouseClick(info->cmdOk, Qt::LeftButton);
        };
        for (int mal = 1; mal <= 2; ++mal) {
            f.mnuInfo->trigger();
            QCOMPARE(m_Plattform->ModalAufrufe.size(), mal);
            const auto& aufruf = m_Plattform->ModalAufrufe.constLast();
            QCOMPARE(aufruf.Name, QStringLiteral("frmInfo"));
            // The editor had the focus when the about window came.
            QCOMPARE(aufruf.Fokus.data(), static_cast<QWidget*>(f.Text1));
            QVERIFY(aufruf.Dialog.isNull()); // unloaded after OK
            // OK brings the main window back to the front.
            QVERIFY(QTest::qWaitForWindowActive(&f));
            QCOMPARE(Sichtbare(), QList<QWidget*>{&f});
        }
        m_Plattform->BeiModal = nullptr;
        QCOMPARE(m_Plattform->ModalAufrufe.at(0).Rahmen, m_Plattform->ModalAufrufe.at(1).Rahmen);

        QCOMPARE(LiesZustand(f), vorher);
        QCOMPARE(Alle<frmHaupt>(), QList<frmHaupt*>{&f});
        QTRY_VERIFY(Alle<frmInfo>().isEmpty());
    }
};

QTEST_MAIN(tst_Programmstart)
#include "tst_Programmstart.moc"
