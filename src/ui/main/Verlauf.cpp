/*
 * Owns every document held in its back and forward deques and deletes them when they are
 * discarded. Zurueck and Vor push the shown state onto the opposite deque and hand out their own
 * newest entry, which then leaves the deques and is no longer deleted here. Transformiert trims
 * the oldest back entries to the budget.
 */
#include "ui/main/Verlauf.h"

#include <QTextDocument>

namespace velmora {

namespace {

// What a kept document costs, estimated: its text in UTF-16 and the bookkeeping of each line.
constexpr qsizetype BytesJeZeichen = 2;
constexpr qsizetype BytesJeZeile = 160;

qsizetype Kosten(const QTextDocument& dokument)
{
    // For 1000 characters in 10 blocks: 2 * 1000 + 160 * 10 = 3600 bytes.
    return BytesJeZeichen * dokument.characterCount() + BytesJeZeile * dokument.blockCount();
}

} // namespace

Verlauf::~Verlauf()
{
    Leere();
}

void Verlauf::Verwirf(std::deque<Stand>& staende)
{
    for (const Stand& stand : staende) {
        delete stand.Dokument;
    }
    staende.clear();
}

void Verlauf::Leere()
{
    Verwirf(m_Zurueck);
    Verwirf(m_Vor);
}

void Verlauf::Transformiert(const Stand& jetzt)
{
    Verwirf(m_Vor);
    m_Zurueck.push_back(jetzt);
    HalteBudget();
}

void Verlauf::Bearbeitet()
{
    Verwirf(m_Vor);
}

std::optional<Verlauf::Stand> Verlauf::Zurueck(const Stand& jetzt)
{
    if (m_Zurueck.empty()) {
        return std::nullopt;
    }
    m_Vor.push_back(jetzt);
    // Copied before pop_back, which would end the reference that back() returns.
    const Stand zurueck = m_Zurueck.back();
    m_Zurueck.pop_back();
    return zurueck;
}

std::optional<Verlauf::Stand> Verlauf::Vor(const Stand& jetzt)
{
    if (m_Vor.empty()) {
        return std::nullopt;
    }
    m_Zurueck.push_back(jetzt);
    const Stand vor = m_Vor.back();
    m_Vor.pop_back();
    return vor;
}

qsizetype Verlauf::Kosten() const
{
    qsizetype summe = 0;
    for (const auto* staende : {&m_Zurueck, &m_Vor}) {
        for (const Stand& stand : *staende) {
            summe += velmora::Kosten(*stand.Dokument);
        }
    }
    return summe;
}

void Verlauf::HalteBudget()
{
    qsizetype summe = Kosten();
    // Only the oldest back entries go here; Transformiert has already emptied the forward deque.
    while (summe > Budget && !m_Zurueck.empty()) {
        summe -= velmora::Kosten(*m_Zurueck.front().Dokument);
        delete m_Zurueck.front().Dokument;
        m_Zurueck.pop_front();
    }
}

} // namespace velmora
