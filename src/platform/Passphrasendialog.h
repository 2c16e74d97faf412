#pragma once

#include "core/dokument/OpenPgp.h"

#include <QDialog>

#include <optional>

class QLabel;

namespace velmora {

class Passphrasenfeld;

// Asks for the passphrase of a file, naming it; for a new one twice, entry and confirmation.
// What is typed goes straight into memory locked against swapping and is never a QString.
class Passphrasendialog : public QDialog
{
    Q_OBJECT

public:
    Passphrasendialog(const Passphrasenfrage& frage, QWidget* eltern);
    ~Passphrasendialog() override;

    // The passphrase once the dialog was accepted; none otherwise.
    std::optional<Geheimnis> Ergebnis();

    Passphrasenfeld* Eingabe() const { return m_Eingabe; }
    Passphrasenfeld* Bestaetigung() const { return m_Bestaetigung; }

    void accept() override;

private:
    Passphrasenfeld* m_Eingabe = nullptr;
    Passphrasenfeld* m_Bestaetigung = nullptr;
    QLabel* m_Hinweis = nullptr;
};

// A line that takes a secret: bullets on screen, the bytes in locked memory.
class Passphrasenfeld : public QWidget
{
    Q_OBJECT

public:
    explicit Passphrasenfeld(QWidget* eltern);
    ~Passphrasenfeld() override;

    Geheimnis Inhalt() const;
    bool Leer() const;
    void Leere();
    // Typed in as the keyboard would; for a test that plays the user.
    void Tippe(std::string_view utf8);

    QSize sizeHint() const override;

protected:
    void keyPressEvent(QKeyEvent* ereignis) override;
    void paintEvent(QPaintEvent* ereignis) override;
    void focusInEvent(QFocusEvent* ereignis) override;
    void focusOutEvent(QFocusEvent* ereignis) override;

private:
    static constexpr std::size_t Platz = 1024;
    char* m_Puffer = nullptr;
    std::size_t m_Laenge = 0;
    int m_Zeichen = 0;
};

} // namespace velmora
