// The key entry as it is drawn, in several styles and in a light and a dark palette: the key
// letter's arrows and focus, the frame with its caption in the top line, and the panels'
// captions kept clear of their frames. Measured on rendered images.
#include "FakePlattform.h"
#include "Farben.h"
#include "ui/main/EditorFeld.h"
#include "ui/main/frmHaupt.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>

#include <algorithm>
#include <memory>

using namespace velmora;
using namespace Qt::StringLiterals;

namespace {

QImage Bild(QWidget* steuerelement)
{
    return steuerelement->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Pixels inside the area that stand out by at least the given contrast from the ground of
// their row, the row's median: a button face may be a gradient, one shade a row.
int Striche(const QImage& bild, const QRect& bereich, double kontrast)
{
    int anzahl = 0;
    for (int y = bereich.top(); y <= bereich.bottom(); ++y) {
        QVector<QRgb> zeile;
        for (int x = bereich.left(); x <= bereich.right(); ++x) {
            zeile << bild.pixel(x, y);
        }
        std::sort(zeile.begin(), zeile.end(),
                  [](QRgb a, QRgb b) { return test::Leuchtdichte(a) < test::Leuchtdichte(b); });
        const QRgb grund = zeile[zeile.size() / 2];
        for (const QRgb pixel : zeile) {
            anzahl += test::Kontrast(pixel, grund) >= kontrast ? 1 : 0;
        }
    }
    return anzahl;
}

// A caption drawn in pure red is told apart from frame lines and grounds by its hue.
bool IstRot(QRgb farbe)
{
    return qRed(farbe) - std::max(qGreen(farbe), qBlue(farbe)) > 60;
}

QRect RoteTinte(const QImage& bild)
{
    QRect tinte;
    for (int y = 0; y < bild.height(); ++y) {
        for (int x = 0; x < bild.width(); ++x) {
            if (IstRot(bild.pixel(x, y))) {
                tinte |= QRect(x, y, 1, 1);
            }
        }
    }
    return tinte;
}

void FaerbeSchrift(QWidget* steuerelement, const QColor& farbe)
{
    QPalette farben = steuerelement->palette();
    for (const auto gruppe : {QPalette::Active, QPalette::Inactive}) {
        farben.setColor(gruppe, QPalette::WindowText, farbe);
    }
    steuerelement->setPalette(farben);
}

} // namespace

class tst_Schluesselbild : public QObject
{
    Q_OBJECT

private:
    QString m_Standardstil;
    std::unique_ptr<test::FakePlattform> m_Plattform;
    std::unique_ptr<frmHaupt> m_Fenster;

    void Stil_data()
    {
        QTest::addColumn<QString>("stil");
        QTest::addColumn<bool>("dunkel");
        QTest::addRow("default style %s, light", qPrintable(m_Standardstil))
            << m_Standardstil << false;
        QTest::addRow("default style %s, dark", qPrintable(m_Standardstil))
            << m_Standardstil << true;
        QTest::newRow("Fusion, light") << u"Fusion"_s << false;
        QTest::newRow("Fusion, dark") << u"Fusion"_s << true;
        QTest::newRow("Windows, light") << u"Windows"_s << false;
        QTest::newRow("Windows, dark") << u"Windows"_s << true;
        // Adwaita-like styles show a short scroll bar without arrows; tried where installed.
        // They bring their own colours, a dark variant for dark desktops.
        if (QStyleFactory::keys().contains(u"Adwaita"_s)) {
            QTest::newRow("Adwaita") << u"Adwaita"_s << false;
            QTest::newRow("Adwaita-Dark") << u"Adwaita-Dark"_s << true;
        }
    }

    // The window in the row's style and palette, the letter in the middle of the alphabet.
    frmHaupt& Fenster()
    {
        QFETCH(QString, stil);
        QFETCH(bool, dunkel);
        QStyle* neu = QStyleFactory::create(stil);
        Q_ASSERT(neu != nullptr);
        QApplication::setStyle(neu);
        QApplication::setPalette(dunkel ? test::DunklePalette() : neu->standardPalette());
        m_Plattform = std::make_unique<test::FakePlattform>();
        m_Fenster = std::make_unique<frmHaupt>(*m_Plattform);
        m_Fenster->vsbLetter->setValue('M');
        m_Fenster->show();
        if (!QTest::qWaitForWindowActive(m_Fenster.get())) {
            qFatal("main window not active");
        }
        m_Fenster->Text1->setFocus();
        return *m_Fenster;
    }

private Q_SLOTS:
    void initTestCase() { m_Standardstil = QApplication::style()->name(); }
    void cleanup()
    {
        m_Fenster.reset();
        m_Plattform.reset();
    }

    void pfeile_data() { Stil_data(); }

    // Each half of the key letter's scroll bar shows an arrow, in every style; at an end the
    // arrow that would go further looks different (nothing wraps round).
    void pfeile()
    {
        frmHaupt& f = Fenster();
        QScrollBar* leiste = f.vsbLetter;
        QVERIFY(leiste->width() >= 16 && leiste->height() >= 20);
        const int mitte = leiste->height() / 2;
        const QRect haelften[] = {QRect(0, 0, leiste->width(), mitte),
                                  QRect(0, mitte, leiste->width(), leiste->height() - mitte)};
        const QImage bild = Bild(leiste);
        for (const QRect& haelfte : haelften) {
            // The arrow sits inside, away from any bevel along the edges.
            const QRect innen = haelfte.adjusted(3, 2, -3, -2);
            const int striche = Striche(bild, innen, 3.0);
            QVERIFY2(striche >= 5, qPrintable(u"%1 arrow pixels in %2"_s.arg(striche).arg(
                                       haelfte.top() == 0 ? u"upper half"_s : u"lower half"_s)));
        }

        leiste->setValue('A');
        const QImage amAnfang = Bild(leiste);
        QVERIFY(amAnfang.copy(haelften[0]) != bild.copy(haelften[0]));
        QCOMPARE(amAnfang.copy(haelften[1]), bild.copy(haelften[1]));
    }

    void fokus_data() { Stil_data(); }

    // The focus shows on the scroll bar however it came there, a click included.
    void fokus()
    {
        frmHaupt& f = Fenster();
        const QImage ohne = Bild(f.vsbLetter);
        f.vsbLetter->setFocus(Qt::MouseFocusReason);
        QVERIFY(f.vsbLetter->hasFocus());
        const QImage mit = Bild(f.vsbLetter);
        int anders = 0;
        for (int y = 0; y < mit.height(); ++y) {
            for (int x = 0; x < mit.width(); ++x) {
                anders += mit.pixel(x, y) != ohne.pixel(x, y) ? 1 : 0;
            }
        }
        const int umfang = 2 * (mit.width() + mit.height());
        QVERIFY2(anders >= umfang / 2, qPrintable(u"%1 pixels changed"_s.arg(anders)));
    }

    void rahmen_data() { Stil_data(); }

    // The frame's top line runs through its caption and is broken there; the controls sit in
    // the box below the line, none on it.
    void rahmen()
    {
        frmHaupt& f = Fenster();
        QGroupBox* rahmen = f.Rahmen2;
        FaerbeSchrift(rahmen, Qt::red);
        // The frame alone, on its ground, without the controls inside.
        QImage bild(rahmen->size(), QImage::Format_RGB32);
        rahmen->render(&bild, {}, {}, QWidget::DrawWindowBackground);
        const QRgb grund = rahmen->palette().color(QPalette::Window).rgb();

        // The top line, found right of the caption.
        const int spalte = bild.width() - 8;
        int linie = 0;
        while (linie < bild.height() && bild.pixel(spalte, linie) == grund) {
            ++linie;
        }
        QVERIFY2(linie < bild.height() / 2, "no top line");
        const QRgb linienfarbe = bild.pixel(spalte, linie);

        const QRect titel = RoteTinte(bild);
        QVERIFY2(!titel.isEmpty(), "no caption");
        QVERIFY2(titel.top() < linie && titel.bottom() > linie,
                 qPrintable(u"caption rows %1-%2, line at %3"_s.arg(titel.top())
                                .arg(titel.bottom())
                                .arg(linie)));
        bool linksDavon = false;
        bool rechtsDavon = false;
        for (int x = 0; x < bild.width(); ++x) {
            const bool aufLinie = bild.pixel(x, linie) == linienfarbe;
            if (x >= titel.left() - 1 && x <= titel.right() + 1) {
                QVERIFY2(!aufLinie, qPrintable(u"line pixel at x %1 touches the caption"_s.arg(x)));
            }
            linksDavon = linksDavon || (aufLinie && x < titel.left() - 1);
            rechtsDavon = rechtsDavon || (aufLinie && x > titel.right() + 1);
        }
        QVERIFY(linksDavon && rechtsDavon);

        const QRect box(2, linie + 2, rahmen->width() - 4, rahmen->height() - linie - 4);
        for (QWidget* steuerelement : rahmen->findChildren<QWidget*>()) {
            if (steuerelement->isVisibleTo(rahmen)) {
                QVERIFY2(box.contains(steuerelement->geometry()),
                         qPrintable(steuerelement->objectName()));
            }
        }
    }

    void tafeln_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("liberation");
        // Without the substitution Qt falls back to a wider sans serif. Those rows come
        // first: a substitution once made stays for the rest of the run.
        for (const bool liberation : {false, true}) {
            for (const char* name : {"SSPanel1", "SSPanel2"}) {
                QTest::addRow("%s, %s", name, liberation ? "the program's fonts" : "fallback font")
                    << QString::fromLatin1(name) << liberation;
            }
        }
    }

    // A panel's caption keeps clear of the frame on every side and sits in its middle, even
    // in a font wider than the one it was laid out for.
    void tafeln()
    {
        QFETCH(QString, name);
        QFETCH(bool, liberation);
        QApplication::setStyle(QStyleFactory::create(u"Fusion"_s));
        QApplication::setPalette(QApplication::style()->standardPalette());
        if (liberation) {
            QFont::insertSubstitution(u"MS Sans Serif"_s, u"Liberation Sans"_s);
        }
        m_Plattform = std::make_unique<test::FakePlattform>();
        m_Fenster = std::make_unique<frmHaupt>(*m_Plattform);
        m_Fenster->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_Fenster.get()));
        auto* tafel = m_Fenster->findChild<QLabel*>(name);
        QVERIFY(tafel != nullptr);
        FaerbeSchrift(tafel, Qt::red);

        const QImage bild = Bild(tafel);
        const QRect tinte = RoteTinte(bild);
        QVERIFY(!tinte.isEmpty());
        const int rahmen = tafel->frameWidth();
        const int links = tinte.left() - rahmen;
        const int rechts = bild.width() - rahmen - 1 - tinte.right();
        const int oben = tinte.top() - rahmen;
        const int unten = bild.height() - rahmen - 1 - tinte.bottom();
        const QString abstaende = u"clear pixels left %1, right %2, top %3, bottom %4"_s.arg(links)
                                      .arg(rechts)
                                      .arg(oben)
                                      .arg(unten);
        QVERIFY2(links >= 2 && rechts >= 2 && oben >= 1 && unten >= 1, qPrintable(abstaende));
        QVERIFY2(qAbs(links - rechts) <= 2 && qAbs(oben - unten) <= 2, qPrintable(abstaende));
        if (liberation) {
            // In the fonts it was laid out for, the caption keeps the height of its font.
            QString sichtbar = tafel->text();
            sichtbar.remove(u'&');
            const int hoehe = tafel->fontMetrics().tightBoundingRect(sichtbar).height();
            QVERIFY2(
                tinte.height() >= hoehe,
                qPrintable(
                    u"caption %1 pixels high, %2 in its font"_s.arg(tinte.height()).arg(hoehe)));
        }
    }
};

QTEST_MAIN(tst_Schluesselbild)
#include "tst_Schluesselbild.moc"
