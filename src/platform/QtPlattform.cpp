#include "platform/QtPlattform.h"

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
#include <QMessageBox>
#include <QMimeDatabase>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRegularExpression>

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

// Break opportunities that show nothing (U+200B) after each "/" and, in a run without any,
// every 40 characters: a message box wraps a long path instead of cutting off its end.
QString MitUmbruchstellen(const QString& text)
{
    constexpr qsizetype Lauflaenge = 40;
    QString ergebnis;
    ergebnis.reserve(text.size() + text.size() / 8);
    qsizetype lauf = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar zeichen = text.at(i);
        ergebnis.append(zeichen);
        lauf = zeichen.isSpace() ? 0 : lauf + 1;
        // Never inside a surrogate pair or before a combining mark.
        const bool teilbar = i + 1 < text.size() && !zeichen.isHighSurrogate() &&
                             !text.at(i + 1).isMark() && !text.at(i + 1).isSpace();
        if (teilbar && (zeichen == u'/' || lauf >= Lauflaenge)) {
            ergebnis.append(QChar(0x200B));
            lauf = 0;
        }
    }
    return ergebnis;
}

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
    QMessageBox box(eltern);
    box.setWindowTitle(titel);
    box.setTextFormat(Qt::PlainText);
    box.setText(MitUmbruchstellen(text));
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
        throw BildeDruckerFehler(DruckerProblem::KeinDrucker);
    }
    if (m_Drucker == nullptr) {
        // Looked up until one is there, so that a printer installed while the program runs
        // is found.
        QPrinterInfo standard = QPrinterInfo::defaultPrinter();
        if (standard.isNull()) {
            const QList<QPrinterInfo> alle = QPrinterInfo::availablePrinters();
            if (alle.isEmpty()) {
                throw BildeDruckerFehler(DruckerProblem::KeinDrucker);
            }
            standard = alle.constFirst();
        }
        m_Drucker = std::make_unique<QPrinter>(standard, QPrinter::HighResolution);
    }
    return *m_Drucker;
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
    return SchriftWahl{gewaehlt.family(), gewaehlt.pointSizeF(), gewaehlt.bold(), gewaehlt.italic(),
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

int QtPlattform::ZeigeModal(QDialog& dialog)
{
    return dialog.exec();
}

} // namespace velmora
