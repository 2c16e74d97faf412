#include "platform/QtPlattform.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>

namespace velmora {

int QtPlattform::ZeigeMeldung(QWidget* eltern, const QString& text, int stil, const QString& titel)
{
    const int symbol = stil & 0x70;
    const int knoepfe = stil & 0x0F;
    QMessageBox box(eltern);
    box.setWindowTitle(titel);
    box.setText(text);
    box.setIcon(symbol == Stil::Stop             ? QMessageBox::Critical
                : symbol == Stil::Ausrufezeichen ? QMessageBox::Warning
                                                 : QMessageBox::NoIcon);
    if (knoepfe == Stil::JaNein) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
    } else {
        box.setStandardButtons(QMessageBox::Ok);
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

void QtPlattform::SetzeMauszeiger(int zeiger)
{
    if (zeiger == Mauszeiger::Sanduhr && !m_Sanduhr) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        m_Sanduhr = true;
    } else if (zeiger == Mauszeiger::Standard && m_Sanduhr) {
        QApplication::restoreOverrideCursor();
        m_Sanduhr = false;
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
    dialog.setNameFilters(wunsch.Filter);
    if (!wunsch.Vorschlag.isEmpty()) {
        dialog.selectFile(wunsch.Vorschlag);
    }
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
    dialog.setNameFilters(wunsch.Filter);
    if (!wunsch.Vorschlag.isEmpty()) {
        dialog.selectFile(wunsch.Vorschlag);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return dialog.selectedFiles().constFirst();
}

} // namespace velmora
