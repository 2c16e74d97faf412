// Texts and pictures that must stay readable whatever the desktop's style: the three windows'
// texts and every button, rendered in Fusion with a light and a dark palette and in Adwaita
// and Adwaita-Dark (or, run under qt6ct, in its dark scheme), and measured on the image.
#include "FakePlattform.h"
#include "Farben.h"
#include "Stile.h"
#include "core/Version.h"
#include "ui/about/frmInfo.h"
#include "ui/main/EditorFeld.h"
#include "ui/main/frmHaupt.h"
#include "ui/tooltip/frmToolTip.h"
#include "ui/tooltip/modToolTip.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>

#include <memory>

using namespace velmora;
using test::DunklePalette;
using test::Kontrast;

namespace {

// The contrast of a control's text against the ground it is drawn on: the control is
// rendered with its text and without, and among the pixels that the text changed the
// strongest contrast to the ground there counts, which is the core of the glyph strokes.
// Zero when the text changed no pixel at all.
double TextKontrast(QWidget* steuerelement, const std::function<void(const QString&)>& setzeText,
                    const QString& text)
{
    setzeText(text);
    const QImage mit = steuerelement->grab().toImage().convertToFormat(QImage::Format_RGB32);
    setzeText(QString());
    const QImage ohne = steuerelement->grab().toImage().convertToFormat(QImage::Format_RGB32);
    setzeText(text);
    double bester = 0;
    for (int y = 0; y < mit.height(); ++y) {
        for (int x = 0; x < mit.width(); ++x) {
            if (mit.pixel(x, y) != ohne.pixel(x, y)) {
                bester = std::max(bester, Kontrast(mit.pixel(x, y), ohne.pixel(x, y)));
            }
        }
    }
    return bester;
}

} // namespace

class tst_Kontrast : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void lesbar_data()
    {
        QTest::addColumn<QString>("stil"); // a style, "-dunkel" with a dark desktop palette
        QTest::addColumn<QString>("fenster");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text"); // empty: the control's picture
        const char* knoepfe[] = {"cmdNew",   "cmdOpen", "cmdSave",   "cmdDelete",
                                 "cmdPrint", "cmdCode", "cmdDecode", "cmdHelp"};
        for (const QString& stilName : test::Stile()) {
            const QByteArray stilLatin1 = stilName.toLatin1();
            const char* stil = stilLatin1.constData();
            // clang-format off
            QTest::addRow("%s: key letter", stil)        << stil << "frmHaupt"   << "txtLetter"  << "K";
            QTest::addRow("%s: key word", stil)          << stil << "frmHaupt"   << "txtKey"     << "SCHLUESSEL";
            QTest::addRow("%s: editor", stil)            << stil << "frmHaupt"   << "Text1"      << "Hallo Welt";
            QTest::addRow("%s: key frame", stil)         << stil << "frmHaupt"   << "Rahmen2"    << QStringLiteral("Schlüsseleingabe");
            QTest::addRow("%s: key label", stil)         << stil << "frmHaupt"   << "SSPanel1"   << QStringLiteral("Schlüssel:");
            QTest::addRow("%s: about title", stil)       << stil << "frmInfo"    << "SSPanel1"   << "Velmora";
            QTest::addRow("%s: about version", stil)     << stil << "frmInfo"    << "Label2"     << QStringLiteral("Version ") + QLatin1StringView(ProgrammVersion);
            QTest::addRow("%s: about copyright", stil)   << stil << "frmInfo"    << "Label1"     << "© 2026 Velmora";
            QTest::addRow("%s: about OK button", stil)   << stil << "frmInfo"    << "cmdOk"      << "&Ok";
            QTest::addRow("%s: tooltip", stil)           << stil << "frmToolTip" << "lblToolTip" << "  Datei speichern  ";
            // clang-format on
            for (const char* knopf : knoepfe) {
                QTest::addRow("%s: %s", stil, knopf) << stil << "frmHaupt" << knopf << QString();
            }
        }
    }

    // Every text and every button's picture stands out from the ground it is drawn on, in the
    // light and dark styles a desktop may bring: fore and back colours come in pairs.
    void lesbar()
    {
        QFETCH(QString, stil);
        QFETCH(QString, fenster);
        QFETCH(QString, name);
        QFETCH(QString, text);
        if (!test::WendeStilAn(stil)) {
            QSKIP("style not installed (Debian: adwaita-qt6)");
        }
        if (test::UnterQt6ct()) {
            QVERIFY2(test::Qt6ctDunkelAktiv(), "qt6ct's dark scheme is not in effect");
        }

        test::FakePlattform plattform;
        std::unique_ptr<QWidget> w;
        QWidget* gezeigt = nullptr;
        if (fenster == u"frmInfo") {
            w = std::make_unique<frmInfo>();
            gezeigt = w.get();
        } else {
            auto haupt = std::make_unique<frmHaupt>(plattform);
            // The key letter is chosen, the key word typed; the focus is elsewhere.
            if (name == u"txtLetter") {
                haupt->vsbLetter->setValue(text.at(0).unicode());
            }
            gezeigt = fenster == u"frmToolTip" ? static_cast<QWidget*>(&haupt->ToolTip()->Fenster())
                                               : haupt.get();
            w = std::move(haupt);
        }
        gezeigt->show();
        QVERIFY(QTest::qWaitForWindowExposed(gezeigt));
        auto* steuerelement = gezeigt->findChild<QWidget*>(name);
        QVERIFY(steuerelement != nullptr);
        if (auto* haupt = qobject_cast<frmHaupt*>(w.get()); haupt != nullptr && name != u"Text1") {
            haupt->Text1->setFocus();
        } else if (haupt != nullptr) {
            haupt->txtKey->setFocus();
            haupt->Text1->setCursorWidth(0);
        }

        std::function<void(const QString&)> setzeText;
        if (auto* feld = qobject_cast<QLineEdit*>(steuerelement)) {
            setzeText = [feld](const QString& t) {
                feld->setText(t);
            };
        } else if (auto* label = qobject_cast<QLabel*>(steuerelement)) {
            setzeText = [label](const QString& t) {
                label->setText(t);
            };
        } else if (auto* editor = qobject_cast<QPlainTextEdit*>(steuerelement)) {
            setzeText = [editor](const QString& t) {
                editor->setPlainText(t);
            };
        } else if (auto* rahmen = qobject_cast<QGroupBox*>(steuerelement)) {
            setzeText = [rahmen](const QString& t) {
                rahmen->setTitle(t);
            };
        } else if (text.isEmpty()) {
            auto* knopf = qobject_cast<QAbstractButton*>(steuerelement);
            QVERIFY(knopf != nullptr);
            const QIcon bild = knopf->icon();
            QVERIFY(!bild.isNull());
            setzeText = [knopf, bild](const QString& t) {
                knopf->setIcon(t.isEmpty() ? QIcon() : bild);
            };
            text = QStringLiteral("Bild");
        } else {
            auto* knopf = qobject_cast<QAbstractButton*>(steuerelement);
            QVERIFY(knopf != nullptr);
            setzeText = [knopf](const QString& t) {
                knopf->setText(t);
            };
        }
        const double kontrast = TextKontrast(steuerelement, setzeText, text);
        // Text needs 4.5 : 1, a picture 3 : 1.
        const double mindestens = name.startsWith(u"cmd") && name != u"cmdOk" ? 3.0 : 4.5;
        QVERIFY2(kontrast >= mindestens,
                 qPrintable(QStringLiteral("contrast %1 : 1").arg(kontrast)));
    }
};

QTEST_MAIN(tst_Kontrast)
#include "tst_Kontrast.moc"
