#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace velmora::analyse {

enum class Sprache { Deutsch, Englisch };

// A plain text byte as the analysis sees it: the letters a to z (case folded) are 0 to 25,
// then three classes for everything the cipher leaves alone.
inline constexpr int Buchstaben = 26;
inline constexpr int Leerraum = 26;   // blank, tab, line break
inline constexpr int SonstAscii = 27; // digits, punctuation, control codes
inline constexpr int Hochbyte = 28;   // 0x80 to 0xFF: umlauts, ß, symbols
inline constexpr int Klassen = 29;

inline constexpr int Klasse(unsigned char byte)
{
    if (byte >= 'A' && byte <= 'Z') {
        return byte - 'A';
    }
    if (byte >= 'a' && byte <= 'z') {
        return byte - 'a';
    }
    if (byte == ' ' || (byte >= '\t' && byte <= '\r')) {
        return Leerraum;
    }
    return byte < 0x80 ? SonstAscii : Hochbyte;
}

// A first-order Markov chain over the classes, in natural logarithms, plus the letter
// frequencies alone. Rare pairs are smoothed so that no text has probability zero.
class Sprachmodell
{
public:
    // The counts a model is made from: letters alone, and pairs of classes.
    struct Zaehlung
    {
        std::array<long, Buchstaben> einzeln;
        std::array<std::array<long, Klassen>, Klassen> paare;
    };

    static const Sprachmodell& Fuer(Sprache sprache);

    // ln P(letter)
    double Einzeln(int buchstabe) const { return m_Einzeln[buchstabe]; }
    // ln P(next class | class before)
    double Paar(int vorher, int nachher) const { return m_Paar[vorher][nachher]; }
    // ln P(next class | the two classes before): a second-order chain, its rare triples
    // leaning on Paar.
    double Dreier(int vorvorher, int vorher, int nachher) const
    {
        return m_Dreier[(vorvorher * Klassen + vorher) * Klassen + nachher];
    }
    // The row of Dreier over the next class.
    const double* DreierZeile(int vorvorher, int vorher) const
    {
        return &m_Dreier[(vorvorher * Klassen + vorher) * Klassen];
    }
    // The same chain with every letter drawn uniformly: the model of a text that is not
    // in this language, or not enciphered by a period the search knows.
    double Zufallspaar(int vorher, int nachher) const { return m_Zufall[vorher][nachher]; }
    // The same with the two classes before, to the depth of Dreier: runs of blanks or
    // punctuation then weigh alike under both.
    double Zufallsdreier(int vorvorher, int vorher, int nachher) const
    {
        return m_ZufallDreier[(vorvorher * Klassen + vorher) * Klassen + nachher];
    }

private:
    Sprachmodell(const Zaehlung& zaehlung,
                 const std::array<std::int32_t, Klassen * Klassen * Klassen>& dreier);

    std::array<double, Buchstaben> m_Einzeln{};
    std::array<std::array<double, Klassen>, Klassen> m_Paar{};
    std::array<std::array<double, Klassen>, Klassen> m_Zufall{};
    std::array<double, Klassen * Klassen * Klassen> m_Dreier{};
    std::array<double, Klassen * Klassen * Klassen> m_ZufallDreier{};
};

// The runs of four take the letters and one symbol for everything else.
inline constexpr int Symbole = 27;

inline constexpr int Symbol(int klasse)
{
    return klasse < Buchstaben ? klasse : Buchstaben;
}

// A third-order chain over Symbole, counted from the same texts as the triples: sharper than
// the triples where the text is short, too large to search exactly over all keys.
class Vierermodell
{
public:
    static const Vierermodell& Fuer(Sprache sprache);

    // ln P(d | a, b, c), all four symbols
    float Wert(int a, int b, int c, int d) const
    {
        return m_Log[static_cast<std::size_t>(((a * Symbole + b) * Symbole + c) * Symbole + d)];
    }

    // ln P(d | a, b, c) for a text whose letters are drawn uniformly, its letters and other
    // symbols following each other as in the runs counted: a text no key makes readable, seen
    // to the same depth as Wert sees prose, so that runs of blanks or punctuation favour
    // neither.
    float Zufall(int a, int b, int c, int d) const
    {
        return m_Zufall[static_cast<std::size_t>(Gestalt(a, b, c))][d < Buchstaben ? 0 : 1];
    }

    // Stored runs: distances of the indices, round(8 ln count); triples over Klassen.
    Vierermodell(std::span<const std::int32_t> dreier, std::span<const std::uint16_t> abstand,
                 std::span<const std::uint8_t> menge);

private:
    // Which of three symbols are letters, as three bits.
    static int Gestalt(int a, int b, int c)
    {
        return (a < Buchstaben ? 4 : 0) + (b < Buchstaben ? 2 : 0) + (c < Buchstaben ? 1 : 0);
    }

    std::vector<float> m_Log;
    std::array<std::array<float, 2>, 8> m_Zufall{}; // per Gestalt: one letter, anything else
};

} // namespace velmora::analyse
