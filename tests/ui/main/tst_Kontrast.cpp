// Texts that must stay readable whatever the desktop's palette: the key letter, the key word
// and the about window's texts, rendered in Fusion with a light and a dark palette and
// measured on the image.
#include "FakePlattform.h"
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

#include <cmath>
#include <memory>

using namespace velmora;

namespace {

// A dark palette as dark desktop themes set it: light text on dark grounds.
QPalette DunklePalette()
{
    QPalette p;
    const QColor fenster(0x35, 0x35, 0x35);
    const QColor grund(0x20, 0x20, 0x20);
    const QColor hell(0xF0, 0xF0, 0xF0);
    p.setColor(QPalette::Window, fenster);
    p.setColor(QPalette::WindowText, hell);
    p.setColor(QPalette::Base, grund);
    p.setColor(QPalette::AlternateBase, fenster);
    p.setColor(QPalette::Text, hell);
    p.setColor(QPalette::Button, fenster);
    p.setColor(QPalette::ButtonText, hell);
    p.setColor(QPalette::ToolTipBase, grund);
    p.setColor(QPalette::ToolTipText, hell);
    p.setColor(QPalette::PlaceholderText, QColor(0xA0, 0xA0, 0xA0));
    p.setColor(QPalette::Light, QColor(0x50, 0x50, 0x50));
    p.setColor(QPalette::Midlight, QColor(0x45, 0x45, 0x45));
    p.setColor(QPalette::Mid, QColor(0x28, 0x28, 0x28));
    p.setColor(QPalette::Dark, QColor(0x18, 0x18, 0x18));
    p.setColor(QPalette::Shadow, Qt::black);
    p.setColor(QPalette::Highlight, QColor(0x2A, 0x82, 0xDA));
    p.setColor(QPalette::HighlightedText, Qt::black);
    p.setColor(QPalette::Disabled, QPalette::Text, QColor(0x80, 0x80, 0x80));
    p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x80, 0x80, 0x80));
    p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x80, 0x80, 0x80));
    return p;
}

double Leuchtdichte(QRgb farbe)
{
    const auto kanal = [](int wert) {
        const double c = wert / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * kanal(qRed(farbe)) + 0.7152 * kanal(qGreen(farbe)) +
           0.0722 * kanal(qBlue(farbe));
}

double Kontrast(QRgb a, QRgb b)
{
    const double la = Leuchtdichte(a);
    const double lb = Leuchtdichte(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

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
