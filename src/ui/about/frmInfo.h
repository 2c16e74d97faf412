#pragma once

#include <QDialog>

class QKeyEvent;
class QPaintEvent;
class QLabel;
class QPushButton;

namespace velmora {

// The about window: product title, two icons, a picture, version and copyright notice, and
// one OK button. It is built afresh for every showing, at start and from the help menu.
class frmInfo : public QDialog
{
    Q_OBJECT

public:
    explicit frmInfo(QWidget* eltern = nullptr);

    static constexpr QSize Groesse{311, 241}; // 4665 × 3615 twips

    // Controls, named as in the design.
    QLabel* SSPanel1 = nullptr;
    QLabel* SSPanel2[2] = {};
    QLabel* Picture1[2] = {};
    QLabel* Image1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label1 = nullptr;
    QPushButton* cmdOk = nullptr;

protected:
    void paintEvent(QPaintEvent* ereignis) override;
    void keyPressEvent(QKeyEvent* ereignis) override;

private:
    void BaueSteuerelemente();
    void Lade();
};

} // namespace velmora
