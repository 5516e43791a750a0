#include "win1252.h"

#include <array>

namespace {

// Bytes 0x80..0x9F; the five undefined bytes map to the C1 control characters of the same value,
// as Windows' MultiByteToWideChar does.
constexpr std::array<char16_t, 32> hoheTabelle = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

int byteFuer(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    for (int i = 0; i < 32; ++i) {
        if (hoheTabelle[i] == c)
            return 0x80 + i;
    }
    return -1;
}

} // namespace

namespace Win1252 {

bool darstellbar(const QString &text)
{
    return ersteUndarstellbare(text).isNull();
}

QString ersteUndarstellbare(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (byteFuer(text.at(i).unicode()) >= 0)
            continue;
        const bool paar = text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
        return text.mid(i, paar ? 2 : 1);
    }
    return {};
}

QByteArray kodieren(const QString &text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (QChar c : text) {
        const int b = byteFuer(c.unicode());
        bytes.append(b < 0 ? '?' : static_cast<char>(b));
    }
    return bytes;
}

QString dekodieren(const QByteArray &bytes)
{
    QString text;
    text.reserve(bytes.size());
    for (char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        text.append(b >= 0x80 && b < 0xA0 ? QChar(hoheTabelle[b - 0x80]) : QChar(b));
    }
    return text;
}

QChar gross(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= 'a' && u <= 'z')
        return QChar(u - 32);
    // à..þ except ÷ map to À..Þ; ß and ÿ are special.
    if (u >= 0xE0 && u <= 0xFE && u != 0xF7)
        return QChar(u - 32);
    switch (u) {
    case 0xFF: return QChar(0x0178);   // ÿ -> Ÿ
    case 0x0161: return QChar(0x0160); // š -> Š
    case 0x0153: return QChar(0x0152); // œ -> Œ
    case 0x017E: return QChar(0x017D); // ž -> Ž
    default: return c;                 // ß, µ and the rest stay
    }
}

QString gross(const QString &text)
{
    QString result = text;
    for (QChar &c : result)
        c = gross(c);
    return result;
}

} // namespace Win1252
