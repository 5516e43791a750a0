#include "verbandsnummer.h"

#include "win1252.h"

#include <cstdint>

namespace {

// The organiser computes in signed 32-bit integers that wrap on overflow; unsigned
// arithmetic gives the same bits without undefined behaviour.
std::int32_t addieren(std::int32_t a, std::int64_t b)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

std::int32_t multiplizieren(std::int32_t a, std::int32_t b)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}

constexpr char grossAE = '\xC4';
constexpr char grossOE = '\xD6';
constexpr char grossUE = '\xDC';
constexpr char scharfS = '\xDF';

} // namespace

QByteArray VerbandsnummerText(const QString &name, const QString &vorname)
{
    QByteArray s = Win1252::kodieren(Win1252::gross(name) + Win1252::gross(vorname));
    // The length is taken anew before every step, so the last character is never examined.
    qsizetype i = 0;
    while (i < s.size() - 1) {
        const char c = s.at(i);
        const char *ersatz = nullptr;
        switch (c) {
        case grossAE: ersatz = "AE"; break;
        case grossOE: ersatz = "OE"; break;
        case grossUE: ersatz = "UE"; break;
        case scharfS: ersatz = "SS"; break;
        default: break;
        }
        if (ersatz) {
            s[i] = ersatz[0];
            s.insert(i + 1, ersatz[1]);
            i += 2;
        } else if (c >= 'A' && c <= 'Z') {
            ++i;
        } else {
            s.remove(i, 1);
        }
    }
    return s;
}

quint8 PruefByte(const QByteArray &text)
{
    quint8 x = 0;
    for (char c : text)
        x ^= static_cast<quint8>(c);
    return x;
}

QString VerbandsnummerBerechnen(const QString &name, const QString &vorname, qint16 jahr, qint16 monat, qint16 zusatz)
{
    const QByteArray s = VerbandsnummerText(name, vorname);
    const auto laenge = static_cast<std::int32_t>(s.size());

    std::int32_t j = jahr % 100; // the remainder keeps the sign of the year
    if (j < 10)
        j += 10;
    std::int32_t n = addieren(multiplizieren(j, 10000), multiplizieren(monat, 100));
    for (std::int32_t p = 1; p <= laenge; ++p)
        n = addieren(n, multiplizieren(static_cast<quint8>(s.at(p - 1)), p));
    n = addieren(multiplizieren(laenge, 1000), n) % 1000000;
    n = addieren(addieren(PruefByte(s), multiplizieren(n, 100)), zusatz);
    if (n < 10000000)
        n = addieren(n, 10000000);
    return QString::number(n);
}
