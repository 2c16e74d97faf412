// The design's font names as installed fonts of the same kind, checked by what the font
// matching then really gives, not by the name asked for.
#include "platform/Schriftzuordnung.h"

#include <QApplication>
#include <QFont>
#include <QFontInfo>
#include <QRawFont>
#include <QTest>

using namespace velmora;
using namespace Qt::StringLiterals;

class tst_Schriftzuordnung : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { RichteSchriftzuordnungEin(); }

    void zuordnung_data()
    {
        QTest::addColumn<QString>("entwurf");
        QTest::addColumn<QString>("familie");
        // clang-format off
        QTest::newRow("sans")            << "MS Sans Serif"     << "Liberation Sans";
        QTest::newRow("serif")           << "Times New Roman"   << "Liberation Serif";
        QTest::newRow("script")          << "Sherrif Script DB" << "Z003";
        QTest::newRow("any case")        << "ms sans serif"     << "Liberation Sans";
        QTest::newRow("any other name")  << "Liberation Mono"   << "Liberation Mono";
        // clang-format on
    }

    void zuordnung()
    {
        QFETCH(QString, entwurf);
        QFETCH(QString, familie);
        QCOMPARE(Schriftfamilie(entwurf), familie);
        // The font matching agrees, both for the mapped name and for the design's own name
        // where a font names it directly; the letters come from that font.
        for (const QString& name : {Schriftfamilie(entwurf), entwurf}) {
            const QFont schrift(name, 12);
            // A family from several foundries comes back as "Z003 [urw]".
            QCOMPARE(QFontInfo(schrift).family().section(u" ["_s, 0, 0), familie);
            const QRawFont roh = QRawFont::fromFont(schrift);
            QCOMPARE(roh.familyName().toLower(), familie.toLower());
            QVERIFY(roh.supportsCharacter(u'A') && roh.supportsCharacter(u'z'));
        }
    }
};

QTEST_MAIN(tst_Schriftzuordnung)
#include "tst_Schriftzuordnung.moc"
