/*
 * Turns the built-in corpus counts into the smoothed natural-log probabilities that the key search
 * scores texts with. Sprachmodell builds, per language, single-letter shares, class-pair and
 * class-triple conditionals, and "random" baselines that know only the kind of each character,
 * with letters shared evenly. Vierermodell folds the class triples onto symbols, backs off from
 * runs of four to triples, pairs and single symbols, and keeps the result as floats with a small
 * floor for unseen runs. Both are built once per language on the first call to their Fuer and then
 * shared read-only by every later caller.
 */
#include "core/analyse/Sprachmodell.h"

#include <cmath>
#include <cstdint>

namespace velmora::analyse {

namespace {

// Counted by zaehle-haeufigkeiten.py (beside this file) from Debian 12's fortune cookies:
// German from fortunes-de 0.35, file "zitate" (1.9 MB of quotations); English from
// fortune-mod 1:1.99.1, package "fortunes", files people, politics, science, work, wisdom,
// literature, humorists and education. Each text as Windows-1252 bytes, case folded.
// clang-format off
constexpr Sprachmodell::Zaehlung Deutsch{
    // a to z
    {82936, 27122, 48231, 69766, 246589, 22660, 45051, 75106, 121732, 5698, 19153, 60042, 42655, 157117, 37708, 10343, 404, 103502, 93736, 87511, 53651, 11767, 27056, 3407, 1696, 15745},
    // rows: the character before (a to z, blank, other ASCII, from 0x80); columns: the next
    {{
        {234, 3851, 4018, 903, 130, 1506, 2175, 2166, 526, 52, 488, 9299, 2536, 18686, 38, 405, 26, 6907, 7989, 4370, 10882, 347, 224, 1503, 107, 234, 1328, 333, 1673},
        {1478, 102, 7, 19, 15483, 10, 178, 94, 1446, 52, 45, 1287, 7, 192, 462, 3, 0, 1445, 1060, 1480, 620, 5, 95, 0, 30, 78, 672, 238, 534},
        {613, 3, 84, 20, 325, 0, 2, 43020, 204, 0, 2414, 189, 3, 5, 434, 4, 51, 25, 7, 70, 160, 0, 0, 0, 17, 19, 184, 375, 3},
        {8946, 46, 35, 55, 27903, 30, 80, 183, 11977, 7, 13, 502, 78, 484, 1177, 37, 0, 1398, 275, 284, 2318, 20, 197, 0, 103, 24, 11797, 1517, 280},
        {1845, 3947, 2077, 3949, 571, 2775, 3323, 5629, 29666, 70, 739, 9481, 5373, 56404, 1207, 393, 65, 48498, 14363, 6829, 2817, 230, 1670, 1681, 166, 283, 35752, 6485, 301},
        {1986, 21, 6, 9, 3172, 1102, 492, 73, 827, 6, 39, 2170, 61, 158, 1128, 9, 0, 3239, 209, 2397, 396, 1, 20, 0, 2, 80, 2169, 318, 2570},
        {2038, 24, 0, 25, 21088, 60, 102, 228, 1797, 4, 539, 2528, 97, 510, 2474, 3, 0, 2140, 846, 1652, 1297, 1, 95, 0, 15, 13, 5136, 1986, 353},
        {7723, 91, 17, 82, 18157, 38, 111, 196, 2850, 7, 420, 2693, 1288, 2520, 1769, 10, 1, 6529, 852, 10774, 1214, 12, 845, 0, 132, 73, 12690, 1616, 2396},
        {715, 1327, 17755, 1630, 23244, 797, 6778, 2312, 98, 22, 891, 4004, 4465, 25528, 2451, 230, 5, 4470, 12297, 8728, 326, 453, 18, 50, 2, 278, 1572, 416, 870},
        {831, 0, 0, 0, 3227, 1, 0, 16, 13, 0, 1, 1, 0, 2, 963, 0, 0, 0, 0, 0, 403, 0, 0, 0, 0, 0, 31, 86, 123},
        {2450, 47, 3, 10, 5286, 13, 30, 78, 663, 3, 25, 1826, 44, 179, 1652, 5, 0, 1024, 292, 1503, 980, 11, 40, 0, 98, 47, 1216, 393, 1235},
        {3927, 1470, 491, 1548, 13532, 754, 538, 407, 8934, 18, 469, 6834, 591, 587, 1594, 128, 0, 38, 3502, 4188, 1188, 83, 47, 0, 84, 230, 5725, 1228, 1907},
        {10138, 226, 18, 160, 9703, 42, 118, 110, 3972, 3, 187, 164, 2862, 74, 1171, 677, 1, 19, 382, 709, 1680, 0, 30, 1, 40, 17, 7992, 720, 1439},
        {3098, 948, 568, 17797, 16150, 963, 8194, 733, 7833, 129, 1785, 609, 448, 7940, 1498, 57, 11, 1920, 8017, 5490, 2626, 187, 342, 1, 115, 1810, 50641, 16285, 922},
        {63, 952, 1822, 1198, 1835, 760, 584, 1962, 308, 22, 219, 3776, 1787, 7463, 132, 1107, 1, 6180, 1431, 1438, 420, 219, 227, 11, 34, 135, 2775, 152, 695},
        {2107, 4, 6, 6, 1239, 969, 4, 1181, 654, 0, 2, 344, 4, 3, 718, 264, 0, 1566, 144, 368, 335, 1, 1, 0, 24, 1, 152, 59, 187},
        {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 398, 0, 0, 0, 0, 0, 2, 3, 0},
        {5698, 1283, 1766, 4324, 13542, 1387, 2703, 1338, 6949, 49, 1756, 1939, 1112, 3888, 2470, 188, 17, 1220, 3991, 5635, 2245, 209, 743, 21, 254, 1119, 30438, 4935, 2283},
        {2270, 177, 12535, 123, 11745, 137, 326, 471, 9102, 27, 422, 327, 394, 51, 4498, 1623, 37, 164, 4302, 18797, 827, 92, 282, 0, 184, 204, 21601, 2537, 481},
        {3269, 162, 105, 105, 19120, 178, 217, 3324, 4544, 7, 71, 1299, 139, 283, 1829, 49, 4, 2647, 2369, 2526, 2385, 58, 1025, 1, 98, 2273, 27712, 10372, 1340},
        {176, 1087, 2556, 625, 1750, 2810, 1730, 417, 252, 4, 243, 2240, 3012, 16726, 10, 364, 1, 4791, 4815, 2915, 54, 112, 376, 100, 25, 150, 5145, 254, 911},
        {307, 0, 1, 0, 4679, 1, 2, 0, 1384, 0, 1, 0, 0, 0, 4816, 0, 4, 3, 14, 4, 17, 0, 1, 0, 2, 1, 105, 293, 132},
        {4402, 2, 0, 1, 9650, 0, 1, 17, 8128, 1, 4, 24, 1, 6, 2333, 0, 0, 8, 47, 14, 526, 0, 12, 0, 2, 0, 264, 144, 1469},
        {72, 1, 3, 0, 43, 1, 9, 2, 2912, 0, 2, 26, 0, 9, 2, 39, 0, 1, 2, 29, 45, 2, 0, 4, 3, 2, 147, 51, 0},
        {21, 6, 39, 32, 54, 0, 7, 0, 6, 0, 7, 49, 127, 56, 31, 95, 10, 77, 199, 33, 1, 9, 5, 0, 0, 1, 770, 41, 20},
        {356, 35, 11, 23, 2831, 20, 27, 9, 1397, 0, 20, 161, 7, 23, 146, 3, 1, 4, 222, 713, 7107, 7, 812, 0, 97, 22, 1083, 364, 244},
        {17907, 9455, 2106, 36457, 20238, 7820, 16105, 9060, 15013, 5159, 8256, 6922, 17360, 12080, 2502, 4304, 161, 5243, 24607, 4115, 11522, 9579, 19723, 30, 60, 8565, 27099, 18084, 1851},
        {250, 158, 245, 386, 686, 106, 151, 135, 143, 56, 78, 196, 406, 114, 44, 172, 5, 119, 459, 132, 372, 98, 198, 4, 2, 74, 64777, 19874, 77},
        {16, 1697, 1957, 279, 1206, 380, 1064, 1945, 134, 0, 17, 1151, 453, 3146, 159, 174, 3, 3827, 1043, 2318, 490, 31, 28, 0, 0, 12, 2408, 358, 703},
    }},
};

// Zero cells here, as in the German table, still get half a count in the constructor, so they
// become small shares and never minus infinity.
constexpr Sprachmodell::Zaehlung Englisch{
    // a to z
    {41600, 8650, 14337, 18570, 64617, 11202, 10858, 27719, 37978, 1104, 4917, 22947, 13391, 37204, 42294, 9917, 500, 31175, 33555, 48070, 16100, 5759, 11299, 1119, 12324, 521},
    // rows: the character before (a to z, blank, other ASCII, from 0x80); columns: the next
    {{
        {26, 911, 1529, 1327, 50, 271, 653, 118, 1424, 37, 854, 3794, 1134, 8133, 29, 673, 3, 4708, 3150, 5271, 616, 1223, 302, 133, 1416, 98, 3517, 200, 0},
        {672, 104, 5, 3, 2838, 4, 3, 5, 506, 40, 0, 931, 8, 3, 1036, 0, 0, 459, 183, 73, 1040, 22, 2, 0, 528, 0, 114, 71, 0},
        {2293, 2, 244, 12, 2357, 2, 3, 2187, 841, 0, 731, 414, 1, 9, 2347, 0, 15, 577, 134, 1171, 430, 0, 0, 0, 131, 0, 275, 161, 0},
        {818, 23, 6, 184, 2396, 11, 118, 21, 1429, 12, 0, 172, 53, 166, 1752, 6, 2, 380, 561, 11, 326, 122, 39, 0, 355, 1, 8155, 1451, 0},
        {3322, 115, 1481, 3352, 1734, 508, 318, 92, 721, 22, 103, 2332, 1379, 5664, 701, 639, 133, 8278, 4576, 1920, 80, 1465, 424, 697, 1014, 17, 20375, 3155, 0},
        {686, 1, 2, 0, 1016, 487, 5, 0, 1056, 1, 3, 279, 2, 0, 1867, 0, 0, 837, 21, 328, 423, 0, 3, 0, 28, 0, 3942, 215, 0},
        {521, 2, 0, 10, 1662, 2, 100, 1202, 556, 0, 0, 204, 22, 195, 1041, 1, 0, 662, 314, 43, 341, 1, 13, 0, 62, 0, 3200, 704, 0},
        {4948, 24, 5, 11, 11855, 9, 2, 22, 3485, 0, 0, 56, 44, 140, 2411, 1, 2, 306, 51, 801, 442, 1, 19, 0, 300, 0, 2256, 528, 0},
        {649, 280, 2244, 1291, 1433, 1245, 1148, 7, 62, 1, 393, 2133, 1314, 9295, 1781, 273, 21, 1179, 5361, 4802, 108, 973, 2, 66, 2, 185, 1391, 339, 0},
        {145, 1, 0, 0, 138, 0, 0, 0, 18, 0, 0, 0, 0, 0, 336, 0, 0, 12, 0, 0, 368, 0, 0, 0, 0, 0, 0, 86, 0},
        {85, 3, 0, 4, 1653, 8, 2, 5, 610, 2, 1, 82, 16, 483, 31, 1, 0, 16, 269, 6, 19, 1, 11, 0, 42, 0, 1223, 344, 0},
        {1637, 77, 36, 1320, 3954, 337, 23, 6, 3011, 0, 161, 3407, 94, 21, 1540, 88, 0, 43, 542, 399, 401, 135, 183, 0, 1777, 12, 3094, 649, 0},
        {2781, 344, 26, 3, 3238, 21, 1, 1, 1285, 0, 1, 25, 248, 20, 1410, 763, 1, 24, 339, 2, 466, 1, 3, 2, 413, 0, 1450, 523, 0},
        {1027, 28, 1343, 4682, 3450, 175, 4480, 101, 1135, 65, 489, 424, 93, 423, 2823, 19, 21, 81, 1537, 3071, 271, 186, 11, 8, 626, 10, 8310, 2315, 0},
        {170, 514, 430, 953, 309, 3361, 338, 164, 447, 19, 377, 1410, 2075, 6494, 1414, 1062, 5, 4855, 1122, 2181, 5985, 655, 1655, 55, 179, 30, 5641, 394, 0},
        {952, 5, 4, 4, 2139, 3, 1, 400, 529, 0, 1, 1261, 20, 1, 1112, 467, 0, 1271, 192, 327, 391, 0, 5, 0, 61, 0, 548, 223, 0},
        {0, 0, 0, 0, 5, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 484, 0, 0, 0, 0, 0, 5, 5, 0},
        {2093, 122, 347, 816, 7112, 131, 353, 36, 2329, 3, 577, 421, 458, 652, 2493, 141, 5, 614, 1746, 1400, 684, 188, 69, 20, 1261, 4, 5763, 1337, 0},
        {1136, 21, 618, 36, 3316, 63, 9, 1152, 1686, 1, 253, 202, 293, 199, 1852, 734, 29, 39, 1318, 4389, 932, 1, 143, 0, 178, 2, 12222, 2731, 0},
        {1875, 5, 192, 3, 3939, 24, 8, 14354, 3376, 4, 4, 405, 90, 39, 4807, 10, 0, 1319, 1104, 850, 836, 3, 411, 1, 807, 55, 11320, 2229, 0},
        {392, 304, 665, 318, 460, 72, 591, 13, 391, 0, 10, 1406, 585, 1575, 37, 619, 0, 2341, 2083, 2055, 10, 8, 0, 19, 78, 20, 1659, 389, 0},
        {325, 0, 3, 0, 4179, 0, 0, 0, 909, 0, 0, 2, 6, 0, 236, 0, 0, 4, 8, 0, 11, 0, 0, 0, 18, 0, 18, 40, 0},
        {1904, 5, 4, 25, 1644, 10, 0, 2438, 1853, 0, 8, 73, 13, 352, 1334, 2, 0, 224, 173, 18, 4, 0, 3, 0, 13, 0, 946, 253, 0},
        {95, 2, 141, 0, 86, 2, 0, 11, 131, 0, 0, 14, 0, 0, 10, 222, 0, 1, 0, 106, 11, 13, 0, 34, 32, 0, 139, 69, 0},
        {65, 79, 42, 20, 404, 4, 14, 3, 192, 0, 2, 59, 52, 49, 2781, 47, 1, 36, 514, 205, 2, 0, 36, 2, 0, 4, 6197, 1514, 0},
        {79, 0, 0, 0, 182, 0, 4, 2, 44, 0, 1, 15, 2, 7, 53, 0, 0, 0, 15, 0, 6, 1, 2, 0, 33, 22, 38, 15, 0},
        {12715, 5580, 4835, 4028, 2965, 4360, 2632, 5246, 9701, 879, 924, 3234, 5154, 3134, 6972, 4020, 250, 2611, 7074, 17462, 1383, 656, 7779, 68, 2866, 52, 10158, 6174, 1},
        {189, 97, 135, 168, 103, 92, 52, 133, 250, 18, 24, 192, 235, 150, 88, 129, 12, 298, 1168, 1179, 30, 104, 184, 14, 104, 9, 20957, 7366, 0},
        {0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    }},
};
// Triples of classes from the same texts, counted by "zaehle-haeufigkeiten.py dreier".
#include "core/analyse/Dreiergramme.inc"
// Runs of four from the same texts, counted by "zaehle-haeufigkeiten.py vierer".
#include "core/analyse/Vierergramme.inc"
// clang-format on

// Letters form one kind; blank, other ASCII and high bytes are a kind each.
int Art(int klasse)
{
    // Letter classes all map to kind 0, and each class after the letters gets its own kind from 1
    // upward; the blank, which directly follows the letters, becomes kind 1.
    return klasse < Buchstaben ? 0 : klasse - Buchstaben + 1;
}

// The counts of the kinds after one context, each raised by zuschlag, as natural logs of
// their shares.
void AlsAnteile(std::array<double, 4>& zeile, double zuschlag)
{
    // Smoothing is applied before summing, so a row of all zeros still yields four equal shares of
    // log 0.25 instead of dividing by zero.
    double summe = 0;
    for (double& n : zeile) {
        n += zuschlag;
        summe += n;
    }
    // Worked example: counts {10, 0, 0, 0} with zuschlag 0.5 become {10.5, 0.5, 0.5, 0.5}, which
    // sum to 12, so the first cell is log(10.5 / 12) = log 0.875.
    for (double& n : zeile) {
        n = std::log(n / summe);
    }
}

} // namespace

Sprachmodell::Sprachmodell(const Zaehlung& zaehlung,
                           const std::array<std::int32_t, Klassen * Klassen * Klassen>& dreier)
{
    // Half a count for every cell: a pair the corpus never showed is rare, not impossible.
    constexpr double Zuschlag = 0.5;
    // The denominator includes the half count of every letter, so the smoothed shares in m_Einzeln
    // sum to exactly 1.
    double summe = 0;
    for (const long n : zaehlung.einzeln) {
        summe += static_cast<double>(n) + Zuschlag;
    }
    for (int b = 0; b < Buchstaben; ++b) {
        m_Einzeln[b] = std::log((static_cast<double>(zaehlung.einzeln[b]) + Zuschlag) / summe);
    }

    // Class pairs are summed by kind for the random baseline; these counts are raw, and they are
    // smoothed per kind row later by AlsAnteile.
    std::array<std::array<double, 4>, 4> arten{};
    for (int a = 0; a < Klassen; ++a) {
        double zeile = 0;
        for (int b = 0; b < Klassen; ++b) {
            zeile += static_cast<double>(zaehlung.paare[a][b]) + Zuschlag;
            // Each row's total includes Klassen half counts, so every row of m_Paar is a full
            // conditional distribution of the next class given the one before it.
            arten[Art(a)][Art(b)] += static_cast<double>(zaehlung.paare[a][b]);
        }
        for (int b = 0; b < Klassen; ++b) {
            m_Paar[a][b] = std::log((static_cast<double>(zaehlung.paare[a][b]) + Zuschlag) / zeile);
        }
    }
    // Each row becomes the log share of the next kind after a given kind, with the same half-count
    // smoothing as the pairs.
    for (auto& zeile : arten) {
        AlsAnteile(zeile, Zuschlag);
    }
    for (int a = 0; a < Klassen; ++a) {
        for (int b = 0; b < Klassen; ++b) {
            // The random baseline keeps only the kind transition; a letter splits its kind's share
            // evenly among 26 letters, so it subtracts log 26, while each non-letter kind holds a
            // single class and keeps its whole share.
            m_Zufall[a][b] = arten[Art(a)][Art(b)] - (b < Buchstaben ? std::log(26.0) : 0.0);
        }
    }

    // The triple baseline is built the same way, with kind counts taken from the triple table and
    // smoothed per pair of preceding kinds.
    std::array<std::array<std::array<double, 4>, 4>, 4> artenDreier{};
    for (int a = 0; a < Klassen; ++a) {
        for (int b = 0; b < Klassen; ++b) {
            for (int c = 0; c < Klassen; ++c) {
                artenDreier[Art(a)][Art(b)][Art(c)] += dreier[(a * Klassen + b) * Klassen + c];
            }
        }
    }
    for (auto& ebene : artenDreier) {
        for (auto& zeile : ebene) {
            AlsAnteile(zeile, Zuschlag);
        }
    }
    for (int a = 0; a < Klassen; ++a) {
        for (int b = 0; b < Klassen; ++b) {
            for (int c = 0; c < Klassen; ++c) {
                m_ZufallDreier[(a * Klassen + b) * Klassen + c] =
                    artenDreier[Art(a)][Art(b)][Art(c)] - (c < Buchstaben ? std::log(26.0) : 0.0);
            }
        }
    }

    // A context seen rarely says little of its own: its counts are mixed with the pair
    // chain's row as if that row had been seen this often.
    constexpr double Rueckhalt = 4.0;
    // Index (a * Klassen + b) * Klassen + c points to the row of next classes c after the context
    // a, b; this layout is shared by dreier, m_Dreier and m_ZufallDreier.
    for (int a = 0; a < Klassen; ++a) {
        for (int b = 0; b < Klassen; ++b) {
            const std::int32_t* zeile = &dreier[(a * Klassen + b) * Klassen];
            double gesehen = 0;
            for (int c = 0; c < Klassen; ++c) {
                gesehen += zeile[c];
            }
            for (int c = 0; c < Klassen; ++c) {
                // The mixed row still sums to 1, because the pair row sums to 1. Example: an
                // unseen context (gesehen 0) gives the pair probability P(c | b) unchanged, and a
                // context seen 4 times weighs its own counts and the pair row half and half.
                m_Dreier[(a * Klassen + b) * Klassen + c] = std::log(
                    (zeile[c] + Rueckhalt * std::exp(m_Paar[b][c])) / (gesehen + Rueckhalt));
            }
        }
    }
}

const Sprachmodell& Sprachmodell::Fuer(Sprache sprache)
{
    // Function-local statics are built on the first call and reused on later calls; under C++11
    // and later their initialisation is thread-safe.
    static const Sprachmodell deutsch(Deutsch, DreierDeutsch);
    static const Sprachmodell englisch(Englisch, DreierEnglisch);
    // Any language other than Deutsch gets the English model.
    return sprache == Sprache::Deutsch ? deutsch : englisch;
}

Vierermodell::Vierermodell(std::span<const std::int32_t> dreier,
                           std::span<const std::uint16_t> abstand,
                           std::span<const std::uint8_t> menge)
{
    // Symbol maps each class onto one of S symbols, and several classes may share a symbol, so the
    // folded counts add up.
    constexpr int S = Symbole;
    // The triples folded onto the symbols give the shorter contexts the runs lean on.
    std::vector<double> n3(static_cast<std::size_t>(S * S * S), 0.0);
    for (int a = 0; a < Klassen; ++a) {
        for (int b = 0; b < Klassen; ++b) {
            for (int c = 0; c < Klassen; ++c) {
                // Counts of classes that fall onto the same symbol triple are summed here.
                n3[static_cast<std::size_t>((Symbol(a) * S + Symbol(b)) * S + Symbol(c))] +=
                    dreier[static_cast<std::size_t>((a * Klassen + b) * Klassen + c)];
            }
        }
    }
    std::vector<double> n2(static_cast<std::size_t>(S * S), 0.0);
    std::vector<double> n1(S, 0.0);
    // n2[b][c] adds up n3 over the first symbol a, and n1[c] then adds up n2 over b; both come
    // from the triple counts rather than from separate tables.
    for (int a = 0; a < S; ++a) {
        for (int b = 0; b < S; ++b) {
            for (int c = 0; c < S; ++c) {
                n2[static_cast<std::size_t>(b * S + c)] +=
                    n3[static_cast<std::size_t>((a * S + b) * S + c)];
            }
        }
    }
    for (int b = 0; b < S; ++b) {
        for (int c = 0; c < S; ++c) {
            n1[c] += n2[static_cast<std::size_t>(b * S + c)];
        }
    }
    // As for the triples: a context seen rarely is mixed with the shorter one's row as if that
    // row had been seen this often.
    constexpr double Rueckhalt = 4.0;
    // Single-symbol probabilities use a half count per symbol, so no symbol has probability zero
    // and every back-off chain ends in a nonzero value.
    std::vector<double> p1(S);
    double summe1 = 0;
    for (int c = 0; c < S; ++c) {
        summe1 += n1[c] + 0.5;
    }
    for (int c = 0; c < S; ++c) {
        p1[c] = (n1[c] + 0.5) / summe1;
    }
    // Mische blends a context's counts with the shorter context's distribution; when kurz sums to
    // 1, ziel sums to 1 as well.
    const auto Mische = [](std::span<const double> anzahl, std::span<const double> kurz,
                           std::span<double> ziel) {
        double gesehen = 0;
        for (const double n : anzahl) {
            gesehen += n;
        }
        for (std::size_t d = 0; d < ziel.size(); ++d) {
            ziel[d] = (anzahl[d] + Rueckhalt * kurz[d]) / (gesehen + Rueckhalt);
        }
    };
    const auto Sp = static_cast<std::size_t>(S);
    std::vector<double> p2(Sp * Sp);
    for (std::size_t b = 0; b < Sp; ++b) {
        Mische({&n2[b * Sp], Sp}, p1, {&p2[b * Sp], Sp});
    }
    std::vector<double> p3(Sp * Sp * Sp);
    // The shorter context for a, b is b alone, and ab % Sp takes b out of the index ab = a * Sp +
    // b.
    for (std::size_t ab = 0; ab < Sp * Sp; ++ab) {
        Mische({&n3[ab * Sp], Sp}, {&p2[(ab % Sp) * Sp], Sp}, {&p3[ab * Sp], Sp});
    }
    std::vector<double> n4(Sp * Sp * Sp * Sp, 0.0);
    std::size_t platz = 0;
    // The runs are stored sparsely: each abstand is the gap from the previous stored index,
    // starting from 0, so the first run lands at abstand[0]. menge must be at least as long as
    // abstand, and the running sum must stay below Sp to the fourth.
    for (std::size_t i = 0; i < abstand.size(); ++i) {
        platz += abstand[i];
        // The count is kept as a log scale in eighths, so menge 0 gives a count of 1 and menge 8
        // gives a count of e; cells that are not listed stay at 0.
        n4[platz] = std::exp(menge[i] / 8.0);
    }
    // Names, code and typing errors hold runs no counted text showed. A small share for any
    // symbol keeps one such run from outweighing the letters around it: without it, a wrong
    // shift that avoids one odd run was reported as certain on short fortune cookies.
    constexpr double Ausreisser = 0.02;
    // Row abc backs off to the triple row of its last two symbols, b and c, which are taken from
    // the index with abc % (Sp * Sp).
    m_Log.resize(n4.size());
    std::vector<double> zeile(Sp);
    for (std::size_t abc = 0; abc < Sp * Sp * Sp; ++abc) {
        Mische({&n4[abc * Sp], Sp}, {&p3[(abc % (Sp * Sp)) * Sp], Sp}, zeile);
        for (std::size_t d = 0; d < Sp; ++d) {
            // The floor keeps every row summing to 1: 0.98 times a distribution plus 0.02 / S
            // spread over S symbols. No entry falls below log(0.02 / S). The values are stored as
            // float.
            m_Log[abc * Sp + d] =
                static_cast<float>(std::log((1 - Ausreisser) * zeile[d] + Ausreisser / S));
        }
    }
    // Letters against the rest after each shape of three symbols, from the same runs and with
    // the same share for the unexpected.
    std::array<std::array<double, 2>, 8> gestalt{};
    // The flat index i is decoded as ((a * Sp + b) * Sp + c) * Sp + d, and symbols below
    // Buchstaben count as letters.
    for (std::size_t i = 0; i < n4.size(); ++i) {
        const auto d = static_cast<int>(i % Sp);
        const auto c = static_cast<int>(i / Sp % Sp);
        const auto b = static_cast<int>(i / (Sp * Sp) % Sp);
        const auto a = static_cast<int>(i / (Sp * Sp * Sp));
        gestalt[static_cast<std::size_t>(Gestalt(a, b, c))][d < Buchstaben ? 0 : 1] += n4[i];
    }
    for (std::size_t g = 0; g < gestalt.size(); ++g) {
        // A half count on each side keeps the letter share strictly between 0 and 1; an empty
        // shape gives a letter share of 0.5.
        const double summe = gestalt[g][0] + gestalt[g][1] + 1;
        const double buchstabe = (gestalt[g][0] + 0.5) / summe;
        // The letter share is split evenly over Buchstaben letters and then floored like m_Log, so
        // column 0 scores one particular letter and column 1 scores any non-letter.
        m_Zufall[g][0] = static_cast<float>(
            std::log((1 - Ausreisser) * buchstabe / Buchstaben + Ausreisser / S));
        m_Zufall[g][1] =
            static_cast<float>(std::log((1 - Ausreisser) * (1 - buchstabe) + Ausreisser / S));
    }
}

const Vierermodell& Vierermodell::Fuer(Sprache sprache)
{
    // Built on first use: only the third step of the key search needs it.
    if (sprache == Sprache::Deutsch) {
        // Each language's model is built only on its own first request, so asking only for German
        // never builds the English one.
        static const Vierermodell deutsch(DreierDeutsch, ViererDeutschAbstand, ViererDeutschMenge);
        return deutsch;
    }
    // Any language other than Deutsch gets the English model, as in Sprachmodell::Fuer.
    static const Vierermodell englisch(DreierEnglisch, ViererEnglischAbstand, ViererEnglischMenge);
    return englisch;
}

} // namespace velmora::analyse
