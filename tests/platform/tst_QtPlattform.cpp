// The real Qt side of the platform seam, as a user meets it: each message style with its icon,
// buttons and default, answered by mouse and keys; a message box shows its text as it stands,
// never as markup, and wraps a long path instead of cutting it off; the hourglass set and given
// back in pairs; the file dialogs list a folder without reading what its files hold.
#include "Modal.h"
#include "platform/QtPlattform.h"

#include <QAccessible>
#include <QApplication>
#include <QCursor>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <stdexcept>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <tuple>

using namespace velmora;
using namespace Qt::StringLiterals;
using velmora::test::RohrWache;

Q_DECLARE_METATYPE(velmora::Stil)
Q_DECLARE_METATYPE(velmora::Antwort)

namespace {

// The program's override pointers from the bottom up: "W" the hourglass, "X" another pointer.
// The stack is taken apart to be read, and put back.
QString Zeigerstapel()
{
    QList<QCursor> stapel;
    while (const QCursor* zeiger = QApplication::overrideCursor()) {
        stapel.prepend(*zeiger);
        QApplication::restoreOverrideCursor();
    }
    QStringList namen;
    for (const QCursor& zeiger : stapel) {
        QApplication::setOverrideCursor(zeiger);
        namen.append(zeiger.shape() == Qt::WaitCursor ? u"W"_s : u"X"_s);
    }
    return namen.join(u' ');
}

// What the label of a message box shows, less the break opportunities that show nothing.
// The label's text as a screen reader reads it and a copy takes it: nothing hidden in it.
QString Sichtbar(const QLabel* label)
{
    return label->text();
}

QLabel* Beschriftung(QMessageBox* box)
{
    return box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
}

bool LegeRohrAn(const QString& pfad)
{
    return ::mkfifo(QFile::encodeName(pfad).constData(), 0600) == 0;
}

bool LegeAn(const QString& pfad, const QByteArray& bytes)
{
    QFile datei(pfad);
    return datei.open(QIODevice::WriteOnly) && datei.write(bytes) == bytes.size();
}

} // namespace

class tst_QtPlattform : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_Ordner;
    std::unique_ptr<QtPlattform> m_Plattform;
    std::unique_ptr<velmora::test::DialogWache> m_Wache;

    QString Pfad(const QString& name) const { return m_Ordner->filePath(name); }

    template <class T> void Sobald(std::function<void(T*)> tun)
    {
        velmora::test::Sobald<T>(this, std::move(tun));
    }

private Q_SLOTS:
    void init()
    {
        m_Ordner = std::make_unique<QTemporaryDir>();
        QVERIFY(m_Ordner->isValid());
        m_Plattform = std::make_unique<QtPlattform>();
        m_Wache = std::make_unique<velmora::test::DialogWache>();
    }

    void cleanup()
    {
        const bool haengt = m_Wache->Haengt();
        m_Wache.reset();
        m_Plattform.reset();
        m_Ordner.reset();
        // A failed pointer test leaves nothing behind for the next one.
        while (QApplication::overrideCursor() != nullptr) {
            QApplication::restoreOverrideCursor();
        }
        QVERIFY2(!haengt, "a dialog stayed open unanswered");
    }

    void meldung_data()
    {
        QTest::addColumn<Stil>("stil");
        QTest::addColumn<QString>("aktion"); // a button clicked, or a key pressed on the box
        QTest::addColumn<QMessageBox::Icon>("symbol");
        QTest::addColumn<QMessageBox::StandardButtons>("knoepfe");
        QTest::addColumn<QMessageBox::StandardButton>("vorgabe"); // the one Return presses
        QTest::addColumn<Antwort>("antwort");
        const auto ok = QMessageBox::StandardButtons(QMessageBox::Ok);
        const auto jaNein = QMessageBox::Yes | QMessageBox::No;
        // clang-format off
        for (const auto& [stil, name, symbol] : {std::tuple{Stil::Stop, "16 stop", QMessageBox::Critical},
                                                 std::tuple{Stil::Ausrufezeichen, "48 warning", QMessageBox::Warning}}) {
            for (const QString& aktion : {u"Ok"_s, u"Return"_s, u"Escape"_s}) {
                QTest::addRow("%s, %s", name, qPrintable(aktion)) << stil << aktion << symbol << ok << QMessageBox::Ok << Antwort::Ok;
            }
        }
        const auto f = [&](const QString& aktion, Antwort antwort) {
            QTest::addRow("52 yes/no, %s", qPrintable(aktion)) << Stil::JaNeinAusrufezeichen << aktion << QMessageBox::Warning
                                                               << jaNein << QMessageBox::Yes << antwort;
        };
        f(u"Yes"_s,    Antwort::Ja);
        f(u"No"_s,     Antwort::Nein);
        f(u"Return"_s, Antwort::Ja);
        f(u"Escape"_s, Antwort::Nein);
        // clang-format on
    }

    // Each style as the user meets it: its icon, its buttons, the default that Return presses,
    // and the answer that each button and key gives back.
    void meldung()
    {
        QFETCH(Stil, stil);
        QFETCH(QString, aktion);
        QFETCH(QMessageBox::Icon, symbol);
        QFETCH(QMessageBox::StandardButtons, knoepfe);
        QFETCH(QMessageBox::StandardButton, vorgabe);
        QFETCH(Antwort, antwort);
        QWidget eltern;
        eltern.show();
        QVERIFY(QTest::qWaitForWindowActive(&eltern));

        QMessageBox::Icon gezeigt = QMessageBox::NoIcon;
        QMessageBox::StandardButtons gezeigteKnoepfe;
        QMessageBox::StandardButton gezeigteVorgabe = QMessageBox::NoButton;
        QString titel;
        QWidget* besitzer = nullptr;
        Sobald<QMessageBox>([&](QMessageBox* box) {
            // Whatever the checks find, the box is answered, so that the call returns.
            const auto antworte = qScopeGuard([&] {
                if (aktion == u"Return") {
                    QTest::keyClick(box, Qt::Key_Return);
                } else if (aktion == u"Escape") {
                    QTest::keyClick(box, Qt::Key_Escape);
                } else {
                    const auto knopf = aktion == u"Yes"  ? QMessageBox::Yes
                                       : aktion == u"No" ? QMessageBox::No
                                                         : QMessageBox::Ok;
                    if (QAbstractButton* b = box->button(knopf)) {
                        QTest::mouseClick(b, Qt::LeftButton);
                    }
                }
                if (box->isVisible()) {
                    box->reject();
                }
            });
            QVERIFY(QTest::qWaitForWindowActive(box));
            gezeigt = box->icon();
            gezeigteKnoepfe = box->standardButtons();
            titel = box->windowTitle();
            besitzer = box->parentWidget();
            for (QAbstractButton* b : box->buttons()) {
                auto* knopf = qobject_cast<QPushButton*>(b);
                if (knopf != nullptr && knopf->isDefault()) {
                    gezeigteVorgabe = box->standardButton(knopf);
                }
            }
        });
        const Antwort gegeben =
            m_Plattform->ZeigeMeldung(&eltern, QStringLiteral("Eine Meldung"), stil, u"Titel"_s);

        QCOMPARE(gezeigt, symbol);
        QCOMPARE(gezeigteKnoepfe, knoepfe);
        QCOMPARE(gezeigteVorgabe, vorgabe);
        QCOMPARE(gegeben, antwort);
        QCOMPARE(titel, u"Titel"_s);
        QCOMPARE(besitzer, &eltern);
    }

    void sanduhr_data()
    {
        QTest::addColumn<bool>("fremd");       // another part of the program set its pointer first
        QTest::addColumn<QString>("schritte"); // S the hourglass, 0 the default pointer
        QTest::addColumn<QStringList>("stapel"); // the override pointers after each step
        // clang-format off
        QTest::newRow("a pair")                   << false << "S 0"       << QStringList{u"W"_s, u""_s};
        QTest::newRow("nested pairs")             << false << "S S 0 0"   << QStringList{u"W"_s, u"W W"_s, u"W"_s, u""_s};
        QTest::newRow("one default too many")     << false << "S 0 0"     << QStringList{u"W"_s, u""_s, u""_s};
        QTest::newRow("default without hourglass keeps another's pointer")
                                                  << true  << "0"         << QStringList{u"X"_s};
        QTest::newRow("nested over another's pointer, one default too many")
                                                  << true  << "S S 0 0 0" << QStringList{u"X W"_s, u"X W W"_s, u"X W"_s, u"X"_s, u"X"_s};
        // clang-format on
    }

    // The hourglass is set and given back in pairs that nest; a default pointer asked for
    // once too often never takes a pointer that someone else set.
    void sanduhr()
    {
        QFETCH(bool, fremd);
        QFETCH(QString, schritte);
        QFETCH(QStringList, stapel);
        if (fremd) {
            QApplication::setOverrideCursor(Qt::CrossCursor);
        }
        QStringList gesehen;
        for (const QString& schritt : schritte.split(u' ')) {
            m_Plattform->SetzeMauszeiger(schritt == u"S" ? Mauszeiger::Sanduhr
                                                         : Mauszeiger::Standard);
            gesehen.append(Zeigerstapel());
        }
        QCOMPARE(gesehen, stapel);
    }

    // Work that throws gives the hourglass back on its way out, nested or not.
    void sanduhrUeberEineAusnahme()
    {
        QApplication::setOverrideCursor(Qt::CrossCursor);
        QString mittendrin;
        try {
            const Sanduhr aussen(*m_Plattform);
            const Sanduhr innen(*m_Plattform);
            mittendrin = Zeigerstapel();
            throw std::runtime_error("mitten in der Arbeit");
        } catch (const std::runtime_error&) {
        }
        QCOMPARE(mittendrin, u"X W W"_s);
        QCOMPARE(Zeigerstapel(), u"X"_s);
    }

    // A dialog shown modal to the whole program, until it is answered.
    void modal()
    {
        QWidget anderes;
        anderes.show();
        QVERIFY(QTest::qWaitForWindowActive(&anderes));
        QDialog dialog;
        auto* knoepfe = new QDialogButtonBox(QDialogButtonBox::Ok, &dialog);
        connect(knoepfe, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
        bool warModal = false;
        QTimer::singleShot(0, &dialog, [&] {
            warModal = QApplication::activeModalWidget() == &dialog && dialog.isVisible() &&
                       dialog.windowModality() == Qt::ApplicationModal;
            QTest::mouseClick(knoepfe->button(QDialogButtonBox::Ok), Qt::LeftButton);
        });
        QCOMPARE(m_Plattform->ZeigeModal(dialog), int(QDialog::Accepted));
        QVERIFY(warModal);
        QVERIFY(!dialog.isVisible());
    }

    void meldungZeigtTextWoertlich_data()
    {
        QTest::addColumn<QString>("vorlage"); // %1: the test's folder, which holds the FIFO "rohr"
        // clang-format off
        QTest::newRow("bold tags in a folder name")  << "Wollen sie die Datei %1/<b>fett</b>/x.txt wirklich löschen?";
        QTest::newRow("image of a FIFO in a folder") << "Wollen sie die Datei %1/<img src=%1/rohr>/x.txt wirklich löschen?";
        QTest::newRow("image of a FIFO first")       << "<img src=%1/rohr>";
        QTest::newRow("link")                        << "<a href=\"file://%1/rohr\">%1</a>";
        QTest::newRow("entities")                    << "a &lt;b&gt; &amp; c";
        // clang-format on
    }

    // A FIFO that an image tag names would be opened, and hang the window, by every layout of
    // a label that reads the text as markup.
    void meldungZeigtTextWoertlich()
    {
        QFETCH(QString, vorlage);
        const QString rohr = Pfad(QStringLiteral("rohr"));
        QVERIFY(LegeRohrAn(rohr));
        const RohrWache wache(QFile::encodeName(rohr));
        const QString text = vorlage.arg(m_Ordner->path());

        QString gezeigt;
        Qt::TextFormat format = Qt::AutoText;
        Sobald<QMessageBox>([&](QMessageBox* box) {
            format = Beschriftung(box)->textFormat();
            gezeigt = Sichtbar(Beschriftung(box));
            box->button(QMessageBox::No)->click();
        });
        const Antwort antwort = m_Plattform->ZeigeMeldung(nullptr, text, Stil::JaNeinAusrufezeichen,
                                                          QStringLiteral("Achtung!"));

        QVERIFY2(!wache.Geoeffnet(), "the FIFO named in the text was opened");
        QCOMPARE(antwort, Antwort::Nein);
        QCOMPARE(format, Qt::PlainText);
        QCOMPARE(gezeigt, text);
    }

    void langerPfadBricht_data()
    {
        QTest::addColumn<QString>("pfad");
        QString ordner;
        for (int i = 0; i < 40; ++i) {
            ordner += QStringLiteral("/ordner_nummer_%1").arg(i);
        }
        const QString name = QString(251, u'n') + QStringLiteral(".txt");
        QTest::newRow("many folders") << ordner + QStringLiteral("/brief.txt");
        QTest::newRow("a name of 255 bytes") << QStringLiteral("/tmp/") + name;
        QTest::newRow("many folders and a long name") << ordner + u'/' + name;
    }

    // Nothing of the label may reach past its edge or below it, and the box stays on the
    // screen: so the file name at the end is seen.
    void langerPfadBricht()
    {
        QFETCH(QString, pfad);
        const QString text =
            QStringLiteral("Wollen sie die Datei ") + pfad + QStringLiteral(" wirklich löschen?");
        QString gezeigt;
        QStringList fehler;
        Sobald<QMessageBox>([&](QMessageBox* box) {
            const QLabel* label = Beschriftung(box);
            gezeigt = Sichtbar(label);
            if (!label->wordWrap()) {
                fehler << QStringLiteral("no word wrap");
            }
            if (label->minimumSizeHint().width() > label->width()) {
                fehler << QStringLiteral("a part of %1 px in a label of %2 px")
                              .arg(label->minimumSizeHint().width())
                              .arg(label->width());
            }
            if (label->heightForWidth(label->width()) > label->height()) {
                fehler << QStringLiteral("%1 px of lines in a label of %2 px")
                              .arg(label->heightForWidth(label->width()))
                              .arg(label->height());
            }
            // A screen reader meets the text once, in a label that shows.
            int vorgelesen = 0;
            const QAccessibleInterface* zugang = QAccessible::queryAccessibleInterface(box);
            for (int i = 0; i < zugang->childCount(); ++i) {
                const QAccessibleInterface* kind = zugang->child(i);
                if (kind->text(QAccessible::Name).contains(u"wirklich")) {
                    ++vorgelesen;
                    if (kind->state().invisible) {
                        fehler << QStringLiteral("the text is read from a hidden label");
                    }
                }
            }
            if (vorgelesen != 1) {
                fehler << QStringLiteral("the text is read %1 times").arg(vorgelesen);
            }
            const QRect bildschirm = box->screen()->availableGeometry();
            if (box->frameGeometry().width() > bildschirm.width()) {
                fehler << QStringLiteral("box %1 px wide on a screen of %2 px")
                              .arg(box->frameGeometry().width())
                              .arg(bildschirm.width());
            }
            box->button(QMessageBox::Ok)->click();
        });
        QCOMPARE(m_Plattform->ZeigeMeldung(nullptr, text, Stil::Stop, QStringLiteral("Fehler!")),
                 Antwort::Ok);
        QCOMPARE(gezeigt, text);
        QVERIFY2(fehler.isEmpty(), qPrintable(fehler.join(QStringLiteral("; "))));
    }

    // The file dialog asks before it replaces a file with a message box of its own, which
    // would read a file name as markup.
    void dateiDialogFragtWoertlich()
    {
        const QString name = QStringLiteral("<b>fett <img src=rohr>.txt");
        QVERIFY(LegeAn(Pfad(name), "alt"));
        QVERIFY(LegeRohrAn(Pfad(QStringLiteral("rohr"))));
        const RohrWache wache(QFile::encodeName(Pfad(QStringLiteral("rohr"))));
        // A relative image source is looked up from the current folder.
        const QString vorher = QDir::currentPath();
        QVERIFY(QDir::setCurrent(m_Ordner->path()));

        Qt::TextFormat format = Qt::AutoText;
        QString gezeigt;
        Sobald<QFileDialog>([&](QFileDialog* dialog) {
            Sobald<QMessageBox>([&](QMessageBox* box) {
                format = Beschriftung(box)->textFormat();
                gezeigt = Sichtbar(Beschriftung(box));
                Sobald<QFileDialog>([](QFileDialog* d) { d->reject(); });
                box->button(QMessageBox::No)->click();
            });
            auto* feld = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            QCOMPARE(feld->text(), name);
            QTest::keyClick(feld, Qt::Key_Return);
        });
        const auto gewaehlt = m_Plattform->ZeigeSpeichernDialog(
            nullptr,
            {QStringLiteral("Dateiauswahl"), {QStringLiteral("Textdateien (*.txt)")}, Pfad(name)});
        QDir::setCurrent(vorher);

        QVERIFY2(!wache.Geoeffnet(), "the FIFO named in the file name was opened");
        QVERIFY(!gewaehlt.has_value());
        QCOMPARE(format, Qt::PlainText);
        QVERIFY2(gezeigt.contains(name), qPrintable(gezeigt));
    }

    // A filter with two extensions: a proposal with either selects it, and a name typed
    // without one gets the first.
    void filterMitZweiEndungen_data()
    {
        QTest::addColumn<QString>("vorschlag");
        QTest::addColumn<QString>("getippt");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("datei");
        // clang-format off
        QTest::newRow("first extension")  << "a.gpg" << "b"     << "OpenPGP-Dateien (*.gpg *.asc)" << "b.gpg";
        QTest::newRow("second extension") << "a.asc" << "b"     << "OpenPGP-Dateien (*.gpg *.asc)" << "b.gpg";
        QTest::newRow("typed, kept")      << "a.asc" << "b.asc" << "OpenPGP-Dateien (*.gpg *.asc)" << "b.asc";
        QTest::newRow("other filter")     << "a.cry" << "b"     << "Cryptdateien (*.cry)"          << "b.cry";
        // clang-format on
    }

    void filterMitZweiEndungen()
    {
        QFETCH(QString, vorschlag);
        QFETCH(QString, getippt);
        QFETCH(QString, filter);
        QFETCH(QString, datei);
        QString gewaehlterFilter;
        Sobald<QFileDialog>([&](QFileDialog* dialog) {
            gewaehlterFilter = dialog->selectedNameFilter();
            auto* feld = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            feld->setText(getippt);
            QTest::keyClick(feld, Qt::Key_Return);
        });
        const auto gewaehlt = m_Plattform->ZeigeSpeichernDialog(
            nullptr,
            {QStringLiteral("Dateiauswahl"),
             {QStringLiteral("Textdateien (*.txt)"), QStringLiteral("Cryptdateien (*.cry)"),
              QStringLiteral("OpenPGP-Dateien (*.gpg *.asc)")},
             Pfad(vorschlag)});

        QCOMPARE(gewaehlterFilter, filter);
        QCOMPARE(gewaehlt, std::optional<QString>(Pfad(datei)));
    }

    // Qt's dialog guesses a file's type from its content where the name does not tell; a file
    // whose reading blocks (/proc/kmsg, a FIFO) would freeze the window. The folder holds files
    // whose names tell nothing and FIFOs that nobody writes; no file may be opened.
    void dateiDialogLiestKeineInhalte()
    {
        QVERIFY(LegeAn(Pfad(QStringLiteral("a.txt")), "Inhalt A"));
        QVERIFY(LegeAn(Pfad(QStringLiteral("notiz.cry")), "Inhalt"));
        QVERIFY(LegeAn(Pfad(QStringLiteral("ohne_endung")), "#!/bin/sh\n"));
        QVERIFY(LegeRohrAn(Pfad(QStringLiteral("rohr"))));
        QVERIFY(LegeRohrAn(Pfad(QStringLiteral("rohr.cry"))));
        const RohrWache wache1(QFile::encodeName(Pfad(QStringLiteral("rohr"))));
        const RohrWache wache2(QFile::encodeName(Pfad(QStringLiteral("rohr.cry"))));
        const int beobachter = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        QVERIFY(beobachter >= 0);
        QVERIFY(::inotify_add_watch(beobachter, QFile::encodeName(m_Ordner->path()).constData(),
                                    IN_OPEN | IN_ACCESS) >= 0);

        QString typ;
        bool geladen = false;
        Sobald<QFileDialog>([&](QFileDialog* dialog) {
            auto* modell = dialog->findChild<QFileSystemModel*>();
            const QString a = Pfad(QStringLiteral("a.txt"));
            // The types of a folder's files arrive together, once all are looked at.
            geladen = QTest::qWaitFor([&] { return !modell->type(modell->index(a)).isEmpty(); });
            typ = modell->type(modell->index(a));
            dialog->reject();
        });
        const auto gewaehlt = m_Plattform->ZeigeOeffnenDialog(
            nullptr,
            {QStringLiteral("Dateiauswahl"),
             {QStringLiteral("Textdateien (*.txt)"), QStringLiteral("Cryptdateien (*.cry)")},
             Pfad(QStringLiteral("a.txt"))});

        QStringList geoeffnet;
        alignas(inotify_event) char ereignisse[8192];
        for (ssize_t n; (n = ::read(beobachter, ereignisse, sizeof ereignisse)) > 0;) {
            for (ssize_t i = 0; i < n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(ereignisse + i);
                if (e->len > 0) {
                    geoeffnet << QFile::decodeName(e->name);
                }
                i += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
            }
        }
        ::close(beobachter);

        QVERIFY(!gewaehlt.has_value());
        QVERIFY2(geladen, "the dialog did not finish listing the folder");
        QVERIFY2(!typ.isEmpty(), "no type for a.txt");
        QVERIFY2(geoeffnet.isEmpty(), qPrintable(u"opened: "_s + geoeffnet.join(u' ')));
        QVERIFY2(!wache1.Geoeffnet() && !wache2.Geoeffnet(), "a FIFO was opened");
    }
};

QTEST_MAIN(tst_QtPlattform)
#include "tst_QtPlattform.moc"
