// Texts that must stay readable whatever the desktop's palette: the key letter, the key word
// and the about window's texts, rendered in Fusion with a light and a dark palette and
// measured on the image.
#include "FakePlattform.h"
#include "Farben.h"
#include "core/Version.h"
#include "ui/about/frmInfo.h"
#include "ui/main/EditorFeld.h"
#include "ui/main/frmHaupt.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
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
    void initTestCase() { QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion"))); }

    void lesbar_data()
    {
        QTest::addColumn<bool>("dunkel");
        QTest::addColumn<QString>("fenster");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        for (const bool dunkel : {false, true}) {
            const char* palette = dunkel ? "dark" : "light";
            // clang-format off
            QTest::addRow("%s: key letter", palette)        << dunkel << "frmHaupt" << "txtLetter" << "K";
            QTest::addRow("%s: key word", palette)          << dunkel << "frmHaupt" << "txtKey"    << "SCHLUESSEL";
            QTest::addRow("%s: about title", palette)       << dunkel << "frmInfo"  << "SSPanel1"  << "Velmora";
            QTest::addRow("%s: about version", palette)     << dunkel << "frmInfo"  << "Label2"    << QStringLiteral("Version ") + QLatin1StringView(ProgrammVersion);
            QTest::addRow("%s: about copyright", palette)   << dunkel << "frmInfo"  << "Label1"    << "© 2026 Velmora";
            QTest::addRow("%s: about OK button", palette)   << dunkel << "frmInfo"  << "cmdOk"     << "&Ok";
            // clang-format on
        }
    }

    void lesbar()
    {
        QFETCH(bool, dunkel);
        QFETCH(QString, fenster);
        QFETCH(QString, name);
        QFETCH(QString, text);
        QApplication::setPalette(dunkel ? DunklePalette()
                                        : QApplication::style()->standardPalette());

        test::FakePlattform plattform;
        std::unique_ptr<QWidget> w;
        if (fenster == QLatin1String("frmHaupt")) {
            auto haupt = std::make_unique<frmHaupt>(plattform);
            // The key letter is chosen, the key word typed; the focus is elsewhere.
            haupt->vsbLetter->setValue(text.at(0).unicode());
            w = std::move(haupt);
        } else {
            w = std::make_unique<frmInfo>();
        }
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        auto* steuerelement = w->findChild<QWidget*>(name);
        QVERIFY(steuerelement != nullptr);
        if (auto* haupt = qobject_cast<frmHaupt*>(w.get())) {
            haupt->Text1->setFocus();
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
        } else {
            auto* knopf = qobject_cast<QPushButton*>(steuerelement);
            QVERIFY(knopf != nullptr);
            setzeText = [knopf](const QString& t) {
                knopf->setText(t);
            };
        }
        const double kontrast = TextKontrast(steuerelement, setzeText, text);
        QVERIFY2(kontrast >= 4.5, qPrintable(QStringLiteral("contrast %1 : 1").arg(kontrast)));
    }
};

QTEST_MAIN(tst_Kontrast)
#include "tst_Kontrast.moc"
