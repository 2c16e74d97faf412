#pragma once

#include "platform/Plattform.h"
#include "platform/ZeigerSpur.h"

#include <QPointer>

#include <memory>

class QAbstractFileIconProvider;

namespace velmora {

class HilfeFenster;

class QtPlattform : public Plattform
{
public:
    int ZeigeMeldung(QWidget* eltern, const QString& text, int stil, const QString& titel) override;
    void SetzeMauszeiger(int zeiger) override;
    void BeendeProgramm() override;
    std::optional<QString> ZeigeOeffnenDialog(QWidget* eltern,
                                              const DateiDialogWunsch& wunsch) override;
    std::optional<QString> ZeigeSpeichernDialog(QWidget* eltern,
                                                const DateiDialogWunsch& wunsch) override;

    // Tooltips: pointer, window under a point, screen, the tooltip window.
    QPoint HoleZeigerposition() override;
    QWidget* FindeFensterAmPunkt(QPoint punkt) override;
    QSize HoleBildschirmGroesse(QPoint punkt) override;
    void VersteckeFenster(QWidget& fenster) override;
    void BewegeFenster(QWidget& fenster, const QRect& pixel) override;
    void HoleFensterNachVorn(QWidget& fenster) override;
    void ZeigeFensterOhneAktivierung(QWidget& fenster) override;

    // Printing, fonts, help.
    QtPlattform();
    ~QtPlattform() override;
    QtPlattform(const QtPlattform&) = delete;
    QtPlattform& operator=(const QtPlattform&) = delete;
    QPrinter& Drucker() override;
    void ZeigeDruckerDialog(QWidget* eltern, QPrinter& drucker) override;
    std::optional<SchriftWahl> ZeigeSchriftDialog(QWidget* eltern,
                                                  const SchriftWahl& start) override;
    void ZeigeHilfe(QWidget* eltern, const QString& datei, int kontext) override;

    // The about window.
    int ZeigeModal(QDialog& dialog) override;

private:
    bool m_Sanduhr = false;
    ZeigerSpur m_ZeigerSpur;
    std::unique_ptr<QPrinter> m_Drucker;
    QPointer<HilfeFenster> m_Hilfe;
    // Message boxes and file dialogs: plain text everywhere, file types by name alone.
    std::unique_ptr<QObject> m_NurKlartext;
    std::unique_ptr<QAbstractFileIconProvider> m_Symbole;
};

} // namespace velmora
