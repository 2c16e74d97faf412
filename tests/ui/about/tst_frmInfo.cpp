// The about window as it shows: its design, its pictures, how it closes, where it stands.
#include "FakePlattform.h"
#include "core/Version.h"
#include "ui/about/frmInfo.h"
#include "ui/main/frmHaupt.h"

#include <QAccessible>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace velmora;
using namespace Qt::StringLiterals;

namespace {

bool IstZentriert(const QWidget& fenster)
{
    const QRect bildschirm = fenster.screen()->geometry();
    const QPoint mitte = fenster.frameGeometry().center();
    return qAbs(mitte.x() - bildschirm.center().x()) <= 1 &&
           qAbs(mitte.y() - bildschirm.center().y()) <= 1;
}

// More than one colour: the picture was found and drawn.
bool HatZeichnung(const QImage& bild)
{
    const QRgb erste = bild.pixel(0, 0);
    for (int y = 0; y < bild.height(); ++y) {
        for (int x = 0; x < bild.width(); ++x) {
            if (bild.pixel(x, y) != erste) {
                return true;
            }
        }
    }
    return false;
}

} // namespace

class tst_frmInfo : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<frmInfo> m_Info;

private Q_SLOTS:
    void init() { m_Info = std::make_unique<frmInfo>(); }
    void cleanup() { m_Info.reset(); }

    void fenster()
    {
        frmInfo& f = *m_Info;
        QCOMPARE(f.objectName(), QStringLiteral("frmInfo"));
        // The window has one fixed size: with minimum equal to maximum, the user cannot resize it.
        QCOMPARE(f.size(), QSize(311, 241));
        QCOMPARE(f.minimumSize(), f.maximumSize());
        // The window type is compared whole, not as a flag test, so a Qt::Dialog that also carries
        // Tool bits would not pass.
        QCOMPARE(f.windowType(), Qt::Tool); // no task-bar entry
        QVERIFY(f.windowFlags().testFlag(Qt::FramelessWindowHint));
        QVERIFY(f.autoFillBackground());
        // The light grey background only shows because autoFillBackground is on, which the line
        // before checks.
        QCOMPARE(f.palette().color(QPalette::Window), QColor(0xC0, 0xC0, 0xC0));
        // X11 names a window without a title after the program: the main window's caption.
        QVERIFY(!f.windowTitle().isEmpty());
        QVERIFY(f.windowTitle() != QStringLiteral("Velmora"));

        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        // After showing, the frame geometry must still be 311 × 241: a frameless window adds no
        // border or title bar.
        QCOMPARE(f.frameGeometry().size(), QSize(311, 241)); // nothing around it
    }

    // The rectangles are in the parent's coordinates, so the two Picture1 rows lie inside their
    // SSPanel2 panels, 3 pixels in from the left and 4 from the top.
    void steuerelemente_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("eltern");
        QTest::addColumn<QRect>("rechteck");
        // clang-format off
        QTest::newRow("SSPanel1")    << "SSPanel1"    << "frmInfo"     << QRect(61, 13, 186, 45);
        QTest::newRow("SSPanel2(0)") << "SSPanel2(0)" << "frmInfo"     << QRect(7, 13, 42, 45);
        QTest::newRow("Picture1(0)") << "Picture1(0)" << "SSPanel2(0)" << QRect(3, 4, 35, 37);
        QTest::newRow("SSPanel2(1)") << "SSPanel2(1)" << "frmInfo"     << QRect(260, 13, 42, 45);
        QTest::newRow("Picture1(1)") << "Picture1(1)" << "SSPanel2(1)" << QRect(3, 4, 35, 37);
        QTest::newRow("Image1")      << "Image1"      << "frmInfo"     << QRect(132, 109, 50, 50);
        QTest::newRow("cmdOk")       << "cmdOk"       << "frmInfo"     << QRect(107, 209, 95, 27);
        // clang-format on
    }

    void steuerelemente()
    {
        QFETCH(QString, name);
        QFETCH(QString, eltern);
        QFETCH(QRect, rechteck);
        auto* w = m_Info->findChild<QWidget*>(name);
        QVERIFY2(w != nullptr, qPrintable(name));
        // The parent is compared by object name, so moving a picture out of its panel fails here
        // even if its rectangle stayed the same.
        QCOMPARE(w->parentWidget()->objectName(), eltern);
        QCOMPARE(w->geometry(), rechteck);
        // The accessible name is read through QAccessible, so a name set any way Qt's
        // accessibility picks up counts.
        QVERIFY2(!QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name).isEmpty(),
                 "every control needs a German accessible name");
    }

    void texte_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("schrift");
        QTest::addColumn<double>("punkte");
        // clang-format off
        QTest::newRow("SSPanel1") << "SSPanel1" << "Velmora"                            << "Liberation Serif" << 20.25;
        // The version text is built from ProgrammVersion, so this row follows the version without
        // being edited.
        QTest::newRow("Label2")   << "Label2"   << QStringLiteral("Version ") + QLatin1StringView(ProgrammVersion) << "Liberation Serif" << 12.0;
        QTest::newRow("Label1")   << "Label1"   << "© 2026 Velmora"                     << "Liberation Serif" << 12.0;
        // The button text keeps its "&": it gives the Alt+O mnemonic that schliessen presses.
        QTest::newRow("cmdOk")    << "cmdOk"    << "&Ok"                                << "Liberation Sans"  << 10.0;
        // clang-format on
    }

    void texte()
    {
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(QString, schrift);
        QFETCH(double, punkte);
        auto* w = m_Info->findChild<QWidget*>(name);
        QVERIFY2(w != nullptr, qPrintable(name));
        const auto* label = qobject_cast<QLabel*>(w);
        const auto* knopf = qobject_cast<QPushButton*>(w);
        // Each row names either a QLabel or a QPushButton; any other widget type would dereference
        // a null knopf.
        QCOMPARE(label != nullptr ? label->text() : knopf->text(), text);
        QCOMPARE(w->font().family(), schrift);
        // The point size is compared exactly as a double, so 20.25 must come through the font
        // unrounded.
        QCOMPARE(w->font().pointSizeF(), punkte);
        QVERIFY(w->font().bold());
        // The whole text is seen: the control is as large as its text needs, and it lies
        // inside the window.
        QVERIFY(w->width() >= w->sizeHint().width());
        QVERIFY(w->height() >= w->sizeHint().height());
        // contains() checks the control's rectangle against the window's own rectangle, so a
        // control that reaches past the edge fails even if its sizeHint fits.
        QVERIFY(m_Info->rect().contains(w->geometry()));
    }

    // The version and copyright labels take the size of their texts, on the line where the
    // design put them.
    void beschriftungen_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("entwurf");
        QTest::newRow("Label2") << "Label2" << QRect(74, 74, 161, 19);
        QTest::newRow("Label1") << "Label1" << QRect(57, 179, 192, 19);
    }

    void beschriftungen()
    {
        QFETCH(QString, name);
        QFETCH(QRect, entwurf);
        auto* label = m_Info->findChild<QLabel*>(name);
        QVERIFY(label != nullptr);
        // The label is exactly as large as its sizeHint, not merely at least as large as texte
        // asks.
        QCOMPARE(label->size(), label->sizeHint());
        QCOMPARE(label->y(), entwurf.y());
        // Centres are compared with QRect::center's integer result, within one pixel. For Label2
        // the design centre is (74 + 234) / 2 = 154, so the label may be centred at 153 to 155
        // whatever its width.
        QVERIFY(qAbs(label->geometry().center().x() - entwurf.center().x()) <= 1);
    }

    // Nothing covers anything else.
    void ueberdeckungsfrei()
    {
        // The two Picture1 widgets are left out, because their geometry is in their panels'
        // coordinates and would be compared against the wrong space.
        const QStringList namen{u"SSPanel1"_s, u"SSPanel2(0)"_s, u"SSPanel2(1)"_s, u"Image1"_s,
                                u"Label2"_s,   u"Label1"_s,      u"cmdOk"_s};
        // Each unordered pair is checked once, j starting after i: 21 pairs for these seven names.
        for (int i = 0; i < namen.size(); ++i) {
            for (int j = i + 1; j < namen.size(); ++j) {
                const QRect a = m_Info->findChild<QWidget*>(namen[i])->geometry();
                const QRect b = m_Info->findChild<QWidget*>(namen[j])->geometry();
                QVERIFY2(!a.intersects(b), qPrintable(namen[i] + u" / "_s + namen[j]));
            }
        }
    }

    void bilder()
    {
        // Every pixmap size below is checked in device pixels, so the test holds on screens scaled
        // by any ratio.
        const qreal dichte = m_Info->devicePixelRatioF();
        const auto pixel = [dichte](int logisch) {
            // Logical pixels are rounded to device pixels. At a ratio of 1.5, 32 becomes 48 and 50
            // becomes 75.
            return qRound(logisch * dichte);
        };

        // The left icon is the main window's own, at 32 × 32, drawn for this screen.
        test::FakePlattform plattform;
        // A main window is built only to get its window icon, for comparison with the left
        // picture.
        frmHaupt haupt(plattform);
        const QPixmap links = m_Info->Picture1[0]->pixmap();
        QCOMPARE(links.devicePixelRatio(), dichte);
        QCOMPARE(links.size(), QSize(pixel(32), pixel(32)));
        // The left picture must match the main window's icon pixel for pixel when that icon is
        // drawn at 32 × 32 for this ratio.
        QCOMPARE(links.toImage(), haupt.windowIcon().pixmap(QSize(32, 32), dichte).toImage());

        const QPixmap rechts = m_Info->Picture1[1]->pixmap();
        QCOMPARE(rechts.size(), links.size());
        QCOMPARE(rechts.devicePixelRatio(), dichte);
        // The right picture has the same size and ratio as the left one but different pixels, so
        // it is a picture of its own.
        QVERIFY(rechts.toImage() != links.toImage());

        const QPixmap bild = m_Info->Image1->pixmap();
        QCOMPARE(bild.size(), QSize(pixel(50), pixel(50)));
        QCOMPARE(bild.devicePixelRatio(), dichte);

        for (const QPixmap& p : {links, rechts, bild}) {
            // A picture of only one colour counts as missing, since HatZeichnung finds no second
            // colour in it.
            QVERIFY2(HatZeichnung(p.toImage()), "picture not found or not drawn");
        }
    }

    void schliessen_data()
    {
        QTest::addColumn<QKeyCombination>("taste");
        QTest::addColumn<bool>("schliesst");
        // Return and Enter are separate keys, one on the main block and one on the keypad, and
        // each must press the default button.
        QTest::newRow("Return") << QKeyCombination(Qt::Key_Return) << true;
        QTest::newRow("Enter") << QKeyCombination(Qt::Key_Enter) << true;
        QTest::newRow("Alt+O") << QKeyCombination(Qt::ALT, Qt::Key_O) << true;
        QTest::newRow("Escape") << QKeyCombination(Qt::Key_Escape) << true;
        // An ordinary letter must neither close the window nor send finished.
        QTest::newRow("a letter") << QKeyCombination(Qt::Key_X) << false;
    }

    void schliessen()
    {
        QFETCH(QKeyCombination, taste);
        QFETCH(bool, schliesst);
        frmInfo& f = *m_Info;
        QSignalSpy fertig(&f, &QDialog::finished);
        f.show();
        // The window must be active, not just exposed, before keys are sent, so that the key click
        // reaches it.
        QVERIFY(QTest::qWaitForWindowActive(&f));
        // Return and Enter only close the window through the default button, so cmdOk must be the
        // default.
        QVERIFY(f.cmdOk->isDefault());
        QTest::keyClick(&f, taste.key(), taste.keyboardModifiers());
        if (schliesst) {
            QTRY_COMPARE(fertig.size(), 1); // a mnemonic presses the button a moment later
            // The first argument of finished is the result code; every key that closes the window
            // must give Accepted.
            QCOMPARE(fertig.at(0).at(0).toInt(), int(QDialog::Accepted));
            QVERIFY(!f.isVisible());
        } else {
            QCOMPARE(fertig.size(), 0);
            QVERIFY(f.isVisible());
        }
    }

    void okKlick()
    {
        QSignalSpy angenommen(m_Info.get(), &QDialog::accepted);
        m_Info->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_Info.get()));
        QTest::mouseClick(m_Info->cmdOk, Qt::LeftButton);
        // A single click must emit accepted exactly once, and the window must be hidden
        // afterwards.
        QCOMPARE(angenommen.size(), 1);
        QVERIFY(!m_Info->isVisible());
    }

    // Centred on the screen when built and when shown, also in front of a main window that
    // stands elsewhere.
    void zentriert()
    {
        // The window is centred at construction, before it is shown.
        QVERIFY(IstZentriert(*m_Info));
        m_Info->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_Info.get()));
        QVERIFY(IstZentriert(*m_Info));

        test::FakePlattform plattform;
        frmHaupt haupt(plattform);
        // The main window is moved to the top-left corner, so a window centred on its parent would
        // land far from the screen's centre.
        haupt.move(0, 0);
        haupt.show();
        QVERIFY(QTest::qWaitForWindowExposed(&haupt));
        // Built with the main window as its parent, the about window must still centre on the
        // screen, not on that parent.
        frmInfo vorHaupt(&haupt);
        QVERIFY(IstZentriert(vorHaupt));
        vorHaupt.show();
        QVERIFY(QTest::qWaitForWindowExposed(&vorHaupt));
        QVERIFY(IstZentriert(vorHaupt));
    }
};

QTEST_MAIN(tst_frmInfo)
#include "tst_frmInfo.moc"
