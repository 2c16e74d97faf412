#pragma once

#include "core/cipher/Ziffern.h"

#include <array>
#include <cstdint>

// Shared by the vector kernels of the byte path and of the UTF-8 text.
namespace velmora::vektor {

using Tabelle16 = std::array<std::uint8_t, 16>;

// A digit-table character is found with 16-entry byte shuffles: its low nibble and its high
// nibble each look up a small number, and their XOR is a slot of its own. A byte is one of
// the ten characters exactly when the slot holds that byte.
struct ZeichenErkennung
{
    Tabelle16 NachTief{};  // low nibble -> part of the slot
    Tabelle16 NachHoch{};  // high nibble -> part of the slot
    Tabelle16 Zeichen{};   // slot -> the character that owns it
    Tabelle16 Ziffer{};    // slot -> its digit, "0" to "9"
    Tabelle16 VonZiffer{}; // digit 0 to 9 -> its character
    bool Gefunden = true;

    constexpr ZeichenErkennung()
    {
        std::array<bool, 16> tiefBekannt{};
        std::uint8_t naechstes = 0;
        for (const auto z : ZiffernTabelle) {
            if (!tiefBekannt[z & 15]) {
                tiefBekannt[z & 15] = true;
                NachTief[z & 15] = naechstes++;
            }
        }
        // Per high nibble the first part that puts all its characters into free slots.
        std::array<bool, 16> belegt{};
        std::array<bool, 16> hochBekannt{};
        for (const auto z : ZiffernTabelle) {
            const int hoch = z >> 4;
            if (hochBekannt[hoch]) {
                continue;
            }
            hochBekannt[hoch] = true;
            bool passt = false;
            for (int teil = 0; teil < 16 && !passt; ++teil) {
                passt = true;
                std::array<bool, 16> probe = belegt;
                for (const auto w : ZiffernTabelle) {
                    if ((w >> 4) != hoch) {
                        continue;
                    }
                    const int slot = NachTief[w & 15] ^ teil;
                    if (probe[slot]) {
                        passt = false;
                        break;
                    }
                    probe[slot] = true;
                }
                if (passt) {
                    belegt = probe;
                    NachHoch[hoch] = static_cast<std::uint8_t>(teil);
                }
            }
            Gefunden = Gefunden && passt;
        }
        for (int d = 0; d < 10; ++d) {
            const auto z = ZiffernTabelle[d];
            const int slot = NachTief[z & 15] ^ NachHoch[z >> 4];
            Zeichen[slot] = z;
            Ziffer[slot] = static_cast<std::uint8_t>('0' + d);
            VonZiffer[d] = z;
        }
        // A free slot names a character whose own slot is another one, so no byte matches it.
        for (int slot = 0; slot < 16; ++slot) {
            if (!belegt[slot]) {
                Zeichen[slot] = ZiffernTabelle[0];
            }
        }
    }
};

inline constexpr ZeichenErkennung Erkennung{};
static_assert(Erkennung.Gefunden,
              "the digit table needs another way of recognising its characters");

} // namespace velmora::vektor
