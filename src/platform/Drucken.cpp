/*
 * Prints plain text on a QPrinter in the printer's own font. Zeilen splits the text at CR LF, lone
 * CR and lone LF. Each line is laid out to the viewport width with QTextLayout, wrapping at word
 * boundaries or anywhere, and its lines are stacked down the page. A failure of the painter or the
 * printer throws the job-refused printer error.
 */
#include "platform/Drucken.h"

#include "platform/PlattformFehler.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>
#include <QTextLayout>

#include <vector>

namespace velmora {

namespace {

std::vector<QStringView> Zeilen(QStringView text)
{
    std::vector<QStringView> zeilen;
    qsizetype anfang = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n') {
            continue;
        }
        zeilen.push_back(text.mid(anfang, i - anfang));
        // CR LF counts as one break, so text ending in a break gives an empty last line; for
        // example, a then LF gives "a" and "".
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
            ++i;
        }
        anfang = i + 1;
    }
    zeilen.push_back(text.mid(anfang));
    return zeilen;
}

bool Fehlgeschlagen(const QPrinter& drucker)
{
    return drucker.printerState() == QPrinter::Error || drucker.printerState() == QPrinter::Aborted;
}

} // namespace

void DruckeText(QPrinter& drucker, QStringView text)
{
    QPainter maler;
    if (!maler.begin(&drucker)) {
        throw BildeDruckerFehler(DruckerProblem::AuftragAbgelehnt);
    }
    // The painter starts in the printer's own font; the editor's font never comes here.
    const QFont schrift = maler.font();
    const QRect flaeche = maler.viewport();
    const qreal breite = flaeche.width();
    const qreal hoehe = flaeche.height();

    QTextOption satzart;
    satzart.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    // Tab stops fall every eight spaces of the printer font, measured with the printer as device
    // so the widths match the page.
    satzart.setTabStopDistance(8 * QFontMetricsF(schrift, &drucker).horizontalAdvance(u' '));

    qreal y = 0;
    // Pages are started only for a line with something on it, so that line ends after the
    // last line leave no empty page behind; blank pages between lines are kept.
    int faelligeSeiten = 0;
    for (const QStringView zeile : Zeilen(text)) {
        QTextLayout satz(zeile.toString(), schrift, &drucker);
        satz.setTextOption(satzart);
        satz.beginLayout();
        for (QTextLine z = satz.createLine(); z.isValid(); z = satz.createLine()) {
            z.setLeadingIncluded(true);
            z.setLineWidth(breite);
        }
        satz.endLayout();

        for (int i = 0; i < satz.lineCount(); ++i) {
            const QTextLine z = satz.lineAt(i);
            // A line that does not fit moves to a new page, unless it is already first on its
            // page; y > 0 stops a line taller than the page from pushing pages without end.
            if (y > 0 && y + z.height() > hoehe) {
                ++faelligeSeiten;
                y = 0;
            }
            if (z.textLength() > 0) {
                // Owed pages are issued only here. For example, two page breaks followed by text
                // call newPage twice, while empty lines after the last text never issue one.
                for (; faelligeSeiten > 0; --faelligeSeiten) {
                    if (!drucker.newPage()) {
                        maler.end();
                        throw BildeDruckerFehler(DruckerProblem::AuftragAbgelehnt);
                    }
                }
                // z.y() is the line's offset within its own layout; subtracting it places the line
                // at y on the page.
                z.draw(&maler, QPointF(0, y - z.y()));
            }
            y += z.height();
        }
    }
    if (!maler.end() || Fehlgeschlagen(drucker)) {
        throw BildeDruckerFehler(DruckerProblem::AuftragAbgelehnt);
    }
}

} // namespace velmora
