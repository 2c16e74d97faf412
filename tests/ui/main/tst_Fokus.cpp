// The keyboard from the first second: the editor has the focus when the window appears, Tab
// leaves it both ways, Ctrl+Tab types a tab, and every control that takes the focus shows it
// in light and dark styles, also when the focus came from code or the mouse.
#include "Farben.h"
#include "HauptfensterTest.h"
#include "Stile.h"
#include "ui/about/frmInfo.h"
#include "ui/main/EditorFeld.h"
#include "ui/main/frmHaupt.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>
#include <QToolButton>

using namespace velmora;

namespace {

// The strongest contrast between the control drawn with the focus and drawn without it, over
// the pixels that the focus changed; 0 when it changed none. The caret blinks, so the
// editor's is hidden by giving it no width.
double FokusKontrast(QWidget* steuerelement, QWidget* anderes)
{
    anderes->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    const QImage ohne = steuerelement->grab().toImage().convertToFormat(QImage::Format_RGB32);
    steuerelement->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    const QImage mit = steuerelement->grab().toImage().convertToFormat(QImage::Format_RGB32);
    double bester = 0;
    for (int y = 0; y < mit.height(); ++y) {
        for (int x = 0; x < mit.width(); ++x) {
            if (mit.pixel(x, y) != ohne.pixel(x, y)) {
                bester = std::max(bester, test::Kontrast(mit.pixel(x, y), ohne.pixel(x, y)));
            }
        }
    }
    return bester;
}

} // namespace

class tst_Fokus : public test::HauptfensterTest
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        if (!test::UnterQt6ct()) {
            QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        }
    }

    void editorZuerst() { QCOMPARE(QApplication::focusWidget(), F().Text1); }

    void tabVerlaesstDenEditor_data()
    {
        QTest::addColumn<Qt::KeyboardModifiers>("umschalt");
        QTest::addColumn<QString>("ziel");
        QTest::newRow("Tab") << Qt::KeyboardModifiers() << "txtKey";
        QTest::newRow("Shift+Tab") << Qt::KeyboardModifiers(Qt::ShiftModifier) << "cmdHelp";
    }

    void tabVerlaesstDenEditor()
    {
        QFETCH(Qt::KeyboardModifiers, umschalt);
        QFETCH(QString, ziel);
        F().Text1->setFocus();
        QTest::keyClicks(F().Text1, QStringLiteral("ab"));
        QTest::keyClick(QApplication::focusWidget(), umschalt ? Qt::Key_Backtab : Qt::Key_Tab,
                        umschalt);
        QCOMPARE(QApplication::focusWidget()->objectName(), ziel);
        QCOMPARE(F().Text1->toPlainText(), QStringLiteral("ab"));
    }

    void strgTabSchreibtTab()
    {
        F().Text1->setFocus();
        QTest::keyClicks(F().Text1, QStringLiteral("a"));
        QTest::keyClick(F().Text1, Qt::Key_Tab, Qt::ControlModifier);
        QTest::keyClicks(F().Text1, QStringLiteral("b"));
        QCOMPARE(QApplication::focusWidget(), F().Text1);
        QCOMPARE(F().Text1->toPlainText(), QStringLiteral("a\tb"));
    }

    void fokusmarke_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("stil"); // a style, "-dunkel" with a dark desktop palette
        const char* namen[] = {"cmdNew",   "cmdOpen", "cmdSave",   "cmdDelete",
                               "cmdPrint", "cmdCode", "cmdDecode", "cmdHelp",
                               "Text1",    "txtKey",  "vsbLetter", "cmdOk"};
        for (const char* name : namen) {
            for (const QString& stil : test::Stile()) {
                QTest::addRow("%s, %s", name, qPrintable(stil))
                    << QString::fromLatin1(name) << stil;
            }
        }
    }

    // The mark is what a user sees: the control drawn with the focus differs from the control
    // drawn without it by at least the contrast of large text.
    void fokusmarke()
    {
        QFETCH(QString, name);
        QFETCH(QString, stil);
        if (!test::WendeStilAn(stil)) {
            QSKIP("style not installed (Debian: adwaita-qt6)");
        }
        if (test::UnterQt6ct()) {
            QVERIFY2(test::Qt6ctDunkelAktiv(), "qt6ct's dark scheme is not in effect");
        }
        F().Text1->setCursorWidth(0);
        frmInfo info(&F());
        QWidget* steuerelement =
            name == u"cmdOk" ? static_cast<QWidget*>(info.cmdOk) : F().findChild<QWidget*>(name);
        QVERIFY(steuerelement != nullptr);
        QVERIFY(steuerelement->focusPolicy() & Qt::TabFocus);
        QWidget* anderes = nullptr;
        if (name == u"cmdOk") {
            info.show();
            QVERIFY(QTest::qWaitForWindowActive(&info));
            // The about window's only other thing to hold the focus is the window itself.
            info.setFocusPolicy(Qt::StrongFocus);
            anderes = &info;
        } else {
            anderes = name == u"Text1" ? static_cast<QWidget*>(F().txtKey) : F().Text1;
        }
        const double kontrast = FokusKontrast(steuerelement, anderes);
        QVERIFY2(kontrast >= 3.0, qPrintable(QStringLiteral("contrast %1").arg(kontrast)));
    }
};

QTEST_MAIN(tst_Fokus)
#include "tst_Fokus.moc"
