#include "platform/HilfeFenster.h"

#include "platform/Platzierung.h"

#include <QFile>
#include <QScreen>
#include <QShortcut>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace velmora {

HilfeFenster::HilfeFenster(QWidget* eltern) : QWidget(eltern, Qt::Window)
{
    setObjectName(QStringLiteral("HilfeFenster"));
    setWindowTitle(QStringLiteral("Velmora - Hilfe"));
    setAccessibleName(windowTitle());
    m_Browser = new QTextBrowser(this);
    m_Browser->setObjectName(QStringLiteral("HilfeText"));
    m_Browser->setAccessibleName(QStringLiteral("Hilfetext"));
    m_Browser->setOpenExternalLinks(true);
    // Read and copied with the keyboard as well.
    m_Browser->setTextInteractionFlags(Qt::TextBrowserInteraction | Qt::TextSelectableByKeyboard);
    auto* anordnung = new QVBoxLayout(this);
    anordnung->setContentsMargins(0, 0, 0, 0);
    anordnung->addWidget(m_Browser);
    resize(560, 480);
    auto* schliessen = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(schliessen, &QShortcut::activated, this, &QWidget::close);
}

void HilfeFenster::Zeige(const QString& datei, int kontext)
{
    QFile hilfe(datei);
    if (hilfe.open(QIODevice::ReadOnly)) {
        const QByteArray inhalt = hilfe.readAll();
        // Relative links and pictures resolve beside the help file.
        m_Browser->document()->setBaseUrl(QUrl::fromLocalFile(datei));
        m_Browser->setHtml(QString::fromUtf8(inhalt));
        m_Browser->scrollToAnchor(QString::number(kontext));
    } else {
        m_Browser->setPlainText(
            QStringLiteral("Die Hilfedatei „%1“ ist nicht vorhanden oder kann nicht gelesen "
                           "werden.")
                .arg(datei));
    }
    if (!isVisible()) {
        // It opens over the window it belongs to, where the user is looking.
        ZentriereUeber(*this, [this] {
            const QWidget* eltern = parentWidget();
            return eltern != nullptr ? eltern->window()->frameGeometry() : screen()->geometry();
        });
    }
    show();
    if (isMinimized()) {
        showNormal();
    }
    raise();
    activateWindow();
}

} // namespace velmora
