// The real Qt dialogs behind the platform seam, as a user meets them: a message box shows its
// text as it stands, never as markup, and wraps a long path instead of cutting it off; the file
// dialogs list a folder without reading what its files hold.
#include "Modal.h"
#include "platform/QtPlattform.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <sys/inotify.h>
#include <sys/stat.h>

using namespace velmora;
using namespace Qt::StringLiterals;
using velmora::test::RohrWache;

namespace {

// What the label of a message box shows, less the break opportunities that show nothing.
QString Sichtbar(const QLabel* label)
{
    return label->text().remove(QChar(0x200B));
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
    bool m_Haengt = false;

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
        m_Haengt = false;
        // A dialog that nobody answers would hold the test forever.
        m_Wache = new QTimer(this);
        m_Wache->setSingleShot(true);
        connect(m_Wache, &QTimer::timeout, this, [this] {
            while (auto* w = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                m_Haengt = true;
                w->reject();
            }
        });
        m_Wache->start(30000);
    }

    void cleanup()
    {
        delete m_Wache;
        QVERIFY(!m_Haengt);
        m_Plattform.reset();
        m_Ordner.reset();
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

private:
    QTimer* m_Wache = nullptr;
};

QTEST_MAIN(tst_QtPlattform)
#include "tst_QtPlattform.moc"
