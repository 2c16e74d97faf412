#include "platform/QtPlattform.h"

#include "platform/Passphrasendialog.h"

#include "platform/HilfeFenster.h"

#include <QAbstractFileIconProvider>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLocale>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace velmora {

namespace {

// "Cryptdateien (*.cry)" -> {"cry"}, "OpenPGP-Dateien (*.gpg *.asc)" -> {"gpg", "asc"}; none for
// a filter without a plain extension.
QStringList EndungenDesFilters(const QString& filter)
{
    static const QRegularExpression muster(QStringLiteral(R"(\*\.(\w+)(?=[ )]))"));
    const int klammer = filter.lastIndexOf(u'(');
    QStringList endungen;
    if (klammer < 0) {
        return endungen;
    }
    for (const auto& treffer : muster.globalMatch(filter, klammer)) {
        endungen.append(treffer.captured(1));
    }
    return endungen;
}

// The first of them: what a name typed without an extension gets.
QString EndungDesFilters(const QString& filter)
{
    const QStringList endungen = EndungenDesFilters(filter);
    return endungen.isEmpty() ? QString() : endungen.constFirst();
}

// Qt's own message boxes (the file dialog's question before it replaces a file) guess from
// their text whether it is markup, and a file name can look like markup: every message box of
// the program shows its text as it stands. Set as the box is polished, before its first layout,
// which would load the images that a tag names.
class NurKlartext : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* objekt, QEvent* ereignis) override
    {
        if (ereignis->type() == QEvent::Polish) {
            if (auto* box = qobject_cast<QMessageBox*>(objekt)) {
                box->setTextFormat(Qt::PlainText);
            }
        }
        return false;
    }
};

// Qt's own icons and types guess from a file's content where its name does not tell, and
// reading a FIFO, a device or /proc/kmsg blocks: here the name alone decides.
class SymboleNachNamen : public QAbstractFileIconProvider
{
public:
    SymboleNachNamen() { setOptions(DontUseCustomDirectoryIcons); }

    using QAbstractFileIconProvider::icon;
    QIcon icon(const QFileInfo& info) const override
    {
        if (info.isDir()) {
            return icon(Folder);
        }
        const QIcon symbol = QIcon::fromTheme(NachNamen(info).iconName());
        return symbol.isNull() ? icon(File) : symbol;
    }
    QString type(const QFileInfo& info) const override
    {
        if (!info.isFile()) {
            return QAbstractFileIconProvider::type(info);
        }
        const QMimeType art = NachNamen(info);
        return art.comment().isEmpty() ? art.name() : art.comment();
    }

private:
    QMimeType NachNamen(const QFileInfo& info) const
    {
        return m_Datenbank.mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension);
    }

    QMimeDatabase m_Datenbank;
};

// The text of a message box, wrapped at word boundaries and, where a word is wider than the
// box may get (a long file name), inside it: a path is broken by the layout, and the text
// stays as it is for screen readers and copies. As wide as the text needs, up to half the
// screen or 500 pixels, as Qt's own boxes.
class Meldungstext : public QLabel
{
public:
    Meldungstext(const QString& text, QWidget* eltern) : QLabel(text, eltern)
    {
        setTextFormat(Qt::PlainText);
        setWordWrap(true);
        setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
        QSizePolicy politik(QSizePolicy::Preferred, QSizePolicy::Preferred);
        politik.setHeightForWidth(true);
        setSizePolicy(politik);
    }

    QSize sizeHint() const override
    {
        const int breite = std::min(NatuerlicheBreite(), Grenze());
        return {breite, heightForWidth(breite)};
    }
    QSize minimumSizeHint() const override { return sizeHint(); }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int breite) const override
    {
        qreal hoehe = 0;
        for (const QString& absatz : text().split(u'\n')) {
            QTextLayout satz(absatz, font());
            Setze(satz, breite, &hoehe);
        }
        return static_cast<int>(std::ceil(hoehe));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter maler(this);
        maler.setPen(palette().color(foregroundRole()));
        qreal hoehe = 0;
        for (const QString& absatz : text().split(u'\n')) {
            QTextLayout satz(absatz, font());
            const qreal oben = hoehe;
            Setze(satz, width(), &hoehe);
            satz.draw(&maler, QPointF(0, oben));
        }
    }

private:
    static void Setze(QTextLayout& satz, int breite, qreal* hoehe)
    {
        QTextOption art;
        art.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        satz.setTextOption(art);
        satz.beginLayout();
        qreal y = 0;
        for (QTextLine zeile = satz.createLine(); zeile.isValid(); zeile = satz.createLine()) {
            zeile.setLineWidth(breite);
            zeile.setPosition(QPointF(0, y));
            y += zeile.height();
        }
        satz.endLayout();
        *hoehe += y;
    }

    int NatuerlicheBreite() const
    {
        const QFontMetrics masse(font());
        int breite = 0;
        for (const QString& absatz : text().split(u'\n')) {
            breite = std::max(breite, masse.horizontalAdvance(absatz) + 1);
        }
        return breite;
    }

    int Grenze() const
    {
        const QScreen* bildschirm = screen();
        const int halb = bildschirm != nullptr ? bildschirm->availableGeometry().width() / 2 : 500;
        return std::min(halb, 500);
    }
};

// Qt's own dialog rather than the desktop's, so that it looks the same everywhere and a
// test can drive it. A proposal with a folder opens that folder.
void RichteDialogEin(QFileDialog& dialog, const DateiDialogWunsch& wunsch,
                     QAbstractFileIconProvider* symbole)
{
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setIconProvider(symbole);
    dialog.setNameFilters(wunsch.Filter);
    if (wunsch.Vorschlag.isEmpty()) {
        return;
    }
    const QFileInfo vorschlag(wunsch.Vorschlag);
    if (wunsch.Vorschlag.contains(u'/') && vorschlag.absoluteDir().exists()) {
        dialog.setDirectory(vorschlag.absolutePath());
    }
    for (const QString& filter : wunsch.Filter) {
        if (EndungenDesFilters(filter).contains(vorschlag.suffix(), Qt::CaseInsensitive)) {
            dialog.selectNameFilter(filter);
            break;
        }
    }
    dialog.selectFile(vorschlag.fileName());
}

} // namespace

Antwort QtPlattform::ZeigeMeldung(QWidget* eltern, const QString& text, Stil stil,
                                  const QString& titel)
{
    // The box's own label once ours has taken its place; it outlives the box, which reads it.
    std::unique_ptr<QLabel> verdeckt;
    QMessageBox box(eltern);
    box.setWindowTitle(titel);
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    switch (stil) {
    case Stil::Stop:
        box.setIcon(QMessageBox::Critical);
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case Stil::Ausrufezeichen:
        box.setIcon(QMessageBox::Warning);
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case Stil::JaNeinAusrufezeichen:
        box.setIcon(QMessageBox::Warning);
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
        break;
    case Stil::JaNeinAusrufezeichenNein:
        box.setIcon(QMessageBox::Warning);
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::No);
        box.setEscapeButton(QMessageBox::No);
        break;
    case Stil::Information:
        box.setIcon(QMessageBox::Information);
        box.setStandardButtons(QMessageBox::Ok);
        break;
    }
    // The box's own label cannot break a long file name; ours takes its place in the layout,
    // after the icon and the buttons, which lay the box out anew. The box keeps its own for
    // what it reads from it (Ctrl+C copies the text), out of the box, so that a screen
    // reader does not meet it.
    if (auto* eigenes = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
        auto* meldung = new Meldungstext(text, &box);
        // The layout hands back the old item, which is ours to delete.
        if (const std::unique_ptr<QLayoutItem> alt{box.layout()->replaceWidget(eigenes, meldung)}) {
            eigenes->hide();
            eigenes->setParent(nullptr);
            verdeckt.reset(eigenes);
            meldung->setObjectName(QStringLiteral("qt_msgbox_label"));
        } else {
            delete meldung;
        }
    }
    const int ergebnis = box.exec();
    switch (ergebnis) {
    case QMessageBox::Yes:
        return Antwort::Ja;
    case QMessageBox::No:
        return Antwort::Nein;
    default:
        return Antwort::Ok;
    }
}

void QtPlattform::SetzeMauszeiger(Mauszeiger zeiger)
{
    // Counted, so that a nested pair does not take the hourglass from the outer one, and a
    // Standard too many never pops a pointer that someone else set.
    if (zeiger == Mauszeiger::Sanduhr) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        ++m_Sanduhren;
    } else if (m_Sanduhren > 0) {
        QApplication::restoreOverrideCursor();
        --m_Sanduhren;
    }
}

void QtPlattform::BeendeProgramm()
{
    QCoreApplication::exit(0);
}

std::optional<QString> QtPlattform::ZeigeOeffnenDialog(QWidget* eltern,
                                                       const DateiDialogWunsch& wunsch)
{
    QFileDialog dialog(eltern, wunsch.Titel);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    RichteDialogEin(dialog, wunsch, m_Symbole.get());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return dialog.selectedFiles().constFirst();
}

std::optional<QString> QtPlattform::ZeigeSpeichernDialog(QWidget* eltern,
                                                         const DateiDialogWunsch& wunsch)
{
    QFileDialog dialog(eltern, wunsch.Titel);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    RichteDialogEin(dialog, wunsch, m_Symbole.get());
    // A name typed without an extension gets the chosen filter's. An existing file is
    // replaced only after the dialog's own question, which is on by default.
    dialog.setDefaultSuffix(EndungDesFilters(dialog.selectedNameFilter()));
    QObject::connect(
        &dialog, &QFileDialog::filterSelected, &dialog,
        [&dialog](const QString& filter) { dialog.setDefaultSuffix(EndungDesFilters(filter)); });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return dialog.selectedFiles().constFirst();
}

// Printing, fonts, help.

QtPlattform::QtPlattform()
    : m_NurKlartext(std::make_unique<NurKlartext>()),
      m_Symbole(std::make_unique<SymboleNachNamen>())
{
    if (QCoreApplication* programm = QCoreApplication::instance()) {
        programm->installEventFilter(m_NurKlartext.get());
    }
}

ZeigerQuelle& QtPlattform::Zeigerquelle()
{
    return m_Zeigerquelle;
}

QtPlattform::~QtPlattform()
{
    // A help window without a parent window is ours to close.
    if (m_Hilfe != nullptr && m_Hilfe->parent() == nullptr) {
        delete m_Hilfe.data();
    }
}

QPrinter& QtPlattform::Drucker()
{
    // A printer removed while the program runs would take the job and print nothing, without
    // a word; the next call looks for the system's printer afresh.
    if (m_Drucker != nullptr && m_Drucker->outputFormat() == QPrinter::NativeFormat &&
        !QPrinterInfo::availablePrinterNames().contains(m_Drucker->printerName())) {
        m_Drucker.reset();
        throw KeinDruckerFehler();
    }
    if (m_Drucker == nullptr) {
        // Looked up until one is there, so that a printer installed while the program runs
        // is found.
        QPrinterInfo standard = QPrinterInfo::defaultPrinter();
        if (standard.isNull()) {
            const QList<QPrinterInfo> alle = QPrinterInfo::availablePrinters();
            if (alle.isEmpty()) {
                throw KeinDruckerFehler();
            }
            standard = alle.constFirst();
        }
        m_Drucker = std::make_unique<QPrinter>(standard, QPrinter::HighResolution);
    }
    return *m_Drucker;
}

std::optional<QString> QtPlattform::ZeigePdfDialog(QWidget* eltern, const QString& name)
{
    QString vorschlag;
    if (m_LetztePdf.isEmpty()) {
        vorschlag = QDir::home().filePath(name);
    } else if (name.isEmpty()) {
        vorschlag = m_LetztePdf;
    } else {
        vorschlag = QFileInfo(m_LetztePdf).dir().filePath(name);
    }
    const auto wahl = ZeigeSpeichernDialog(eltern, {QStringLiteral("Als PDF-Datei drucken"),
                                                    {QStringLiteral("PDF-Dateien (*.pdf)")},
                                                    vorschlag});
    if (wahl && !wahl->isEmpty()) {
        m_LetztePdf = *wahl;
    }
    return wahl;
}

QPrinter& QtPlattform::PdfDrucker(const QString& datei)
{
    if (m_PdfDrucker == nullptr) {
        m_PdfDrucker = std::make_unique<QPrinter>(QPrinter::HighResolution);
        m_PdfDrucker->setOutputFormat(QPrinter::PdfFormat);
        // The paper of the user's country, as a printer of theirs would have.
        m_PdfDrucker->setPageSize(QPageSize(QLocale().measurementSystem() == QLocale::MetricSystem
                                                ? QPageSize::A4
                                                : QPageSize::Letter));
    }
    m_PdfDrucker->setOutputFileName(datei);
    return *m_PdfDrucker;
}

QString QtPlattform::Druckdatei(const QPrinter& drucker) const
{
    return drucker.outputFormat() == QPrinter::PdfFormat ? drucker.outputFileName() : QString();
}

void QtPlattform::ZeigeDruckerDialog(QWidget* eltern, QPrinter& drucker)
{
    if (!drucker.isValid()) {
        throw BildeDruckerFehler(DruckerProblem::DialogGehtNichtAuf);
    }
    QPrintDialog dialog(&drucker, eltern);
    // Print always prints the whole text, so no page range is offered; and the dialog sets
    // up the printer, it prints nothing, so its button says OK.
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    if (auto* knoepfe = dialog.findChild<QDialogButtonBox*>()) {
        if (QPushButton* ok = knoepfe->button(QDialogButtonBox::Ok)) {
            ok->setText(QStringLiteral("OK"));
        }
    }
    dialog.exec();
}

std::optional<SchriftWahl> QtPlattform::ZeigeSchriftDialog(QWidget* eltern,
                                                           const SchriftWahl& start)
{
    QFont anfang(start.Name);
    if (start.Groesse > 0) {
        anfang.setPointSizeF(start.Groesse);
    }
    anfang.setBold(start.Fett);
    anfang.setItalic(start.Kursiv);
    anfang.setStyleName(start.Stil);
    // No filter option lists every font, screen and printer fonts alike. Qt's own dialog,
    // so that the effects can be taken away: it has no option for that.
    QFontDialog dialog(anfang, eltern);
    dialog.setOption(QFontDialog::DontUseNativeDialog);
    const QFont gezeigt = dialog.currentFont();
    QGroupBox* effekte = nullptr;
    QGroupBox* beispiel = nullptr;
    for (auto* gruppe : dialog.findChildren<QGroupBox*>()) {
        (gruppe->findChildren<QCheckBox*>().isEmpty() ? beispiel : effekte) = gruppe;
    }
    if (effekte != nullptr) {
        // The sample shares the effects' row, which would shrink to nothing without them.
        if (beispiel != nullptr) {
            beispiel->setMinimumHeight(effekte->sizeHint().height());
        }
        effekte->hide();
    }
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    const QFont gewaehlt = dialog.selectedFont();
    // Qt's dialog knows whole points only and shows 8.25 as 8: a size left as shown is the
    // start's own, so that OK without a change keeps the font as it was.
    const double groesse = start.Groesse > 0 && gewaehlt.pointSizeF() == gezeigt.pointSizeF()
                               ? start.Groesse
                               : gewaehlt.pointSizeF();
    return SchriftWahl{gewaehlt.family(), groesse, gewaehlt.bold(), gewaehlt.italic(),
                       gewaehlt.styleName()};
}

void QtPlattform::ZeigeHilfe(QWidget* eltern, const QString& datei, int kontext)
{
    // One help window a main window: it lives and goes with its parent.
    if (m_Hilfe == nullptr || m_Hilfe->parentWidget() != eltern) {
        m_Hilfe = new HilfeFenster(eltern);
    }
    m_Hilfe->Zeige(datei, kontext);
}

// The about window.

std::optional<Geheimnis> QtPlattform::FragePassphrase(QWidget* eltern,
                                                      const Passphrasenfrage& frage)
{
    Passphrasendialog dialog(frage, eltern);
    dialog.exec();
    return dialog.Ergebnis();
}

int QtPlattform::ZeigeModal(QDialog& dialog)
{
    return dialog.exec();
}

} // namespace velmora
