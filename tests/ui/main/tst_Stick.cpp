// The window saving onto a USB stick: a FAT image mounted through FUSE. FAT keeps no owner or
// mode and its driver refuses to set them; Save and Save As write the bytes all the same and
// leave nothing beside them, and a later Save does not take FAT's coarse times or the numbers
// its driver hands out anew for a change. Apart from tst_Dokument, whose unprivileged re-run
// must skip nothing: a user may have no FUSE where root has it.
#include "FatAbbild.h"
#include "HauptfensterTest.h"
#include "QtDateien.h"
#include "ui/main/EditorFeld.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTest>

#include <cstdio>
#include <unistd.h>

using namespace velmora;
using namespace Qt::StringLiterals;
using velmora::test::Lies;
using velmora::test::Schreibe;

namespace {

// Makes the kernel forget the files, so that the FUSE driver numbers them anew.
void VergissDateien()
{
    ::sync();
    if (std::FILE* caches = std::fopen("/proc/sys/vm/drop_caches", "w")) {
        std::fputs("2", caches);
        std::fclose(caches);
    }
}

} // namespace

class tst_Stick : public test::HauptfensterTest
{
    Q_OBJECT

private:
    QStringList Meldungen() const
    {
        QStringList liste;
        for (const auto& m : m_Plattform->Meldungen) {
            liste.append(m.Titel + u'|' + m.Text);
        }
        return liste;
    }

    QByteArray Gespeichert() const
    {
        return QByteArray::fromStdString(m_Fenster->Text1->DokumentBytes()) + "\r\n";
    }

private Q_SLOTS:
    void speichern_data()
    {
        QTest::addColumn<bool>("unter");
        QTest::addColumn<QString>("ziel");
        QTest::addColumn<QStringList>("namen");
        const QStringList beide{u"alt.txt"_s, u"brief.txt"_s};
        // clang-format off
        QTest::newRow("Ctrl+S over the file") << false << "brief.txt" << beide;
        QTest::newRow("Save As a new file")   << true  << "neu.txt"   << (beide + QStringList{u"neu.txt"_s});
        QTest::newRow("Save As over a file")  << true  << "alt.txt"   << beide;
        // clang-format on
    }

    void speichern()
    {
        QFETCH(bool, unter);
        QFETCH(QString, ziel);
        QFETCH(QStringList, namen);
        test::FatAbbild fat;
        if (!fat.Grund().empty()) {
            QSKIP(fat.Grund().c_str());
        }
        const QString stick = QString::fromStdString(fat.Wurzel());
        QVERIFY(Schreibe(stick + u"/brief.txt"_s, "Brief vom Stick\r\n"));
        QVERIFY(Schreibe(stick + u"/alt.txt"_s, "ein alter, längerer Inhalt\r\n"));
        m_Plattform->OeffnenAntworten.enqueue(stick + u"/brief.txt"_s);
        F().mnuÖffnen->trigger();
        F().txtKey->setText(u"KEY"_s);
        QTest::keyClick(F().Text1, Qt::Key_V, Qt::ControlModifier);
        if (unter) {
            m_Plattform->SpeichernAntworten.enqueue(stick + u'/' + ziel);
            F().mnuSpeichernunter->trigger();
        } else {
            QTest::keyClick(F().Text1, Qt::Key_S, Qt::ControlModifier);
        }

        QCOMPARE(Meldungen(), QStringList());
        QCOMPARE(Lies(stick + u'/' + ziel), Gespeichert());
        QCOMPARE(QDir(stick).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                       QDir::Name),
                 namen);

        VergissDateien();
        QTest::keyClicks(F().Text1, u"x"_s);
        QTest::keyClick(F().Text1, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(Meldungen(), QStringList());
        QCOMPARE(Lies(stick + u'/' + ziel), Gespeichert());
    }
};

QTEST_MAIN(tst_Stick)
#include "tst_Stick.moc"
