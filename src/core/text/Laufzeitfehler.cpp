/*
 * Stores the number and description and keeps a UTF-8 copy for what(). The copy reads
 * m_Beschreibung after the move, which works because members are initialized in declaration order.
 */
#include "core/text/Laufzeitfehler.h"

#include <utility>

namespace velmora {

Laufzeitfehler::Laufzeitfehler(int nummer, QString beschreibung)
    : m_Nummer(nummer), m_Beschreibung(std::move(beschreibung)),
      m_Utf8(m_Beschreibung.toStdString())
{
}

} // namespace velmora
