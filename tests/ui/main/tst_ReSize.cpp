// The ReSize control on a bare surface: rectangles follow width and height apiece, fonts
// (in points or in pixels) and button pictures follow the smaller factor, and every value
// returns exactly to its design value.
#include "ui/main/ReSize.h"

#include <QLabel>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace velmora;

namespace {

constexpr QSize Entwurf{200, 100};

QFont Punkte(double punkte)
{
    QFont schrift(QStringLiteral("Liberation Sans"));
    schrift.setPointSizeF(punkte);
    return schrift;
}

} // namespace

class tst_ReSize : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QWidget> m_Fenster;
    QWidget* m_Flaeche = nullptr;
    ReSize* m_ReSize = nullptr;
    QLabel* m_Punkte = nullptr;
    QLabel* m_Pixel = nullptr;
    QToolButton* m_Knopf = nullptr;

    void Groesse(QSize groesse)
    {
        m_Flaeche->resize(groesse);
        QTRY_COMPARE(m_Flaeche->size(), groesse);
    }

private Q_SLOTS:
    void init()
    {
        m_Fenster = std::make_unique<QWidget>();
        m_Flaeche = new QWidget(m_Fenster.get());
        m_Flaeche->resize(Entwurf);
        m_ReSize = new ReSize(m_Flaeche, Entwurf);

        m_Punkte = new QLabel(QStringLiteral("Punkte"), m_Flaeche);
        m_Punkte->setFont(Punkte(8.25));
        m_ReSize->Merke(m_Punkte, QRect(10, 20, 60, 15));

        m_Pixel = new QLabel(QStringLiteral("Pixel"), m_Flaeche);
        QFont pixel(QStringLiteral("Liberation Serif"));
        pixel.setPixelSize(11);
        m_Pixel->setFont(pixel);
        m_ReSize->Merke(m_Pixel, QRect(100, 50, 90, 40));

        m_Knopf = new QToolButton(m_Flaeche);
        m_Knopf->setIconSize(QSize(24, 24));
        m_ReSize->Merke(m_Knopf, QRect(5, 5, 33, 33));

        m_Fenster->resize(1000, 1000);
        m_Fenster->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_Fenster.get()));
    }
    void cleanup() { m_Fenster.reset(); }

    void folgtDerGroesse_data()
    {
        QTest::addColumn<QSize>("groesse");
        QTest::addColumn<double>("faktor");
        QTest::addColumn<QRect>("punkte");
        QTest::addColumn<QRect>("pixel");
        // clang-format off
        QTest::newRow("design size")  << Entwurf          << 1.0 << QRect(10, 20, 60, 15)   << QRect(100, 50, 90, 40);
        QTest::newRow("doubled")      << QSize(400, 200)  << 2.0 << QRect(20, 40, 120, 30)  << QRect(200, 100, 180, 80);
        // Only wider: the rectangles stretch, the writing keeps its size.
        QTest::newRow("wider only")   << QSize(400, 100)  << 1.0 << QRect(20, 20, 120, 15)  << QRect(200, 50, 180, 40);
        QTest::newRow("taller still") << QSize(300, 300)  << 1.5 << QRect(15, 60, 90, 45)   << QRect(150, 150, 135, 120);
        // Uneven factors: rectangles and pictures rounded to whole pixels.
        QTest::newRow("uneven")       << QSize(1024, 723) << 5.12 << QRect(51, 145, 307, 108) << QRect(512, 362, 461, 289);
        // clang-format on
    }
    void folgtDerGroesse()
    {
        QFETCH(QSize, groesse);
        QFETCH(double, faktor);
        QFETCH(QRect, punkte);
        QFETCH(QRect, pixel);

        Groesse(groesse);
        QCOMPARE(m_ReSize->Faktor(), faktor);
        QCOMPARE(m_Punkte->geometry(), punkte);
        QCOMPARE(m_Pixel->geometry(), pixel);
        QCOMPARE(m_Punkte->font().pointSizeF(), 8.25 * faktor);
        QCOMPARE(m_Pixel->font().pixelSize(), qRound(11 * faktor));
        QCOMPARE(m_Knopf->iconSize(), QSize(24, 24) * faktor);
        // Only the size changes, never the face.
        QCOMPARE(m_Punkte->font().family(), QStringLiteral("Liberation Sans"));
        QCOMPARE(m_Pixel->font().family(), QStringLiteral("Liberation Serif"));

        // And back: every value exactly as designed.
        Groesse(Entwurf);
        QCOMPARE(m_Punkte->geometry(), QRect(10, 20, 60, 15));
        QCOMPARE(m_Punkte->font().pointSizeF(), 8.25);
        QCOMPARE(m_Pixel->font().pixelSize(), 11);
        QCOMPARE(m_Knopf->iconSize(), QSize(24, 24));
    }

    // A font chosen while the surface is scaled is the font at design size: shown scaled now,
    // exactly as chosen once the design size is back.
    void neueSchriftImSkaliertenFenster()
    {
        Groesse(QSize(400, 200));
        m_ReSize->SetzeSchrift(m_Punkte, Punkte(12));
        QCOMPARE(m_Punkte->font().pointSizeF(), 24.0);
        QCOMPARE(m_ReSize->Schrift(m_Punkte), Punkte(12));

        Groesse(QSize(300, 150));
        QCOMPARE(m_Punkte->font().pointSizeF(), 18.0);
        Groesse(Entwurf);
        QCOMPARE(m_Punkte->font().pointSizeF(), 12.0);
    }
};

QTEST_MAIN(tst_ReSize)
#include "tst_ReSize.moc"
