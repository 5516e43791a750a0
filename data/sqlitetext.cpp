#include "sqlitetext.h"

#include "win1252.h"

#include <QCollator>
#include <QHash>
#include <QLocale>
#include <QVarLengthArray>
#include <algorithm>
#include <cstring>
#include <optional>
#include <type_traits>
#include <sqlite3.h>

namespace {

QCollator &deutscheSortierung()
{
    static QCollator collator = [] {
        QCollator c{QLocale(QLocale::German, QLocale::Germany)};
        c.setCaseSensitivity(Qt::CaseInsensitive);
        c.setNumericMode(false);
        c.setIgnorePunctuation(false);
        return c;
    }();
    return collator;
}

QString falten(const QString &s)
{
    return s.toCaseFolded();
}

// Most names consist of ASCII letters, spaces, hyphens, the umlauts ä, ö and ü, and ß. For
// such texts (digits allowed) the collator's order needs no collator: it ignores case, weighs
// an umlaut as its vowel and ß as "ss" (told apart from it only by what case-blind
// comparing ignores), and puts spaces before hyphens, hyphens before digits and digits
// before letters, as their codes do. Only texts equal that way are told apart by their
// umlauts and ß, as the collator's second level weighs them: there every character counts
// alike, an umlaut adds a mark after its vowel and ß a higher one between its two s.
// gewichten() gives each character its weight (the umlaut in the bit above the vowel, ß as
// two s with a bit of its own on the first), or false for a text with any other character:
// that one goes to the collator.
constexpr quint16 umlaut = 0x100;
constexpr quint16 scharfesS = 0x200;

template <typename Zeichen, typename Liste>
bool gewichten(const Zeichen *text, qsizetype laenge, Liste &gewichte)
{
    for (qsizetype i = 0; i < laenge; ++i) {
        char32_t c = static_cast<std::make_unsigned_t<Zeichen>>(text[i]);
        if constexpr (sizeof(Zeichen) == 1) {
            // UTF-8: the umlauts are two bytes, C3 and one in 80..BF.
            if (c == 0xC3 && i + 1 < laenge) {
                const auto folge = static_cast<unsigned char>(text[i + 1]);
                if ((folge & 0xC0) != 0x80)
                    return false;
                c = 0xC0 | (folge & 0x3F);
                ++i;
            }
        }
        if (c >= u'a' && c <= u'z')
            gewichte.append(quint16(c));
        else if (c >= u'A' && c <= u'Z')
            gewichte.append(quint16(c - u'A' + u'a'));
        else if ((c >= u'0' && c <= u'9') || c == u'-' || c == u' ')
            gewichte.append(quint16(c));
        else if (c == U'ä' || c == U'Ä')
            gewichte.append(u'a' | umlaut);
        else if (c == U'ö' || c == U'Ö')
            gewichte.append(u'o' | umlaut);
        else if (c == U'ü' || c == U'Ü')
            gewichte.append(u'u' | umlaut);
        else if (c == U'ß') {
            gewichte.append(u's' | scharfesS);
            gewichte.append(u's');
        } else
            return false;
    }
    return true;
}

// Appends a text's weights, or nothing when it has none.
template <typename Zeichen>
bool gewichteOderNichts(const Zeichen *text, qsizetype laenge, QList<quint16> &gewichte)
{
    const qsizetype vorher = gewichte.size();
    if (gewichten(text, laenge, gewichte))
        return true;
    gewichte.resize(vorher);
    return false;
}

template <typename Zeichen>
std::optional<int> einfachVergleichen(const Zeichen *a, qsizetype laengeA, const Zeichen *b, qsizetype laengeB)
{
    QVarLengthArray<quint16, 48> x;
    QVarLengthArray<quint16, 48> y;
    if (!gewichten(a, laengeA, x) || !gewichten(b, laengeB, y))
        return std::nullopt;
    return TextRegeln::gewichteVergleichen(x.constData(), x.size(), y.constData(), y.size());
}

bool passtAb(const QString &text, qsizetype ti, const QString &muster, qsizetype mi, QChar escape)
{
    // Iterative matcher with one backtrack point for the last '%'.
    qsizetype sternM = -1;
    qsizetype sternT = -1;
    while (ti < text.size()) {
        if (mi < muster.size()) {
            const QChar m = muster.at(mi);
            if (!escape.isNull() && m == escape && mi + 1 < muster.size()) {
                if (muster.at(mi + 1) == text.at(ti)) {
                    mi += 2;
                    ++ti;
                    continue;
                }
            } else if (m == u'%') {
                sternM = mi++;
                sternT = ti;
                continue;
            } else if (m == u'_' || m == text.at(ti)) {
                ++mi;
                ++ti;
                continue;
            }
        }
        if (sternM < 0)
            return false;
        mi = sternM + 1;
        ti = ++sternT;
    }
    while (mi < muster.size() && muster.at(mi) == u'%')
        ++mi;
    return mi == muster.size();
}

QString textArg(sqlite3_value *v)
{
    const auto *p = reinterpret_cast<const char *>(sqlite3_value_text(v));
    return p ? QString::fromUtf8(p, sqlite3_value_bytes(v)) : QString();
}

void likeFunktion(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    // SQLite passes LIKE's arguments as like(pattern, text[, escape]).
    QChar escape;
    if (argc == 3) {
        const QString e = textArg(argv[2]);
        if (e.size() != 1) {
            sqlite3_result_error(ctx, "ESCAPE expression must be a single character", -1);
            return;
        }
        escape = e.at(0);
    }
    // A search left empty is stored as "%": it matches every text, and the member list is
    // read with it at every start.
    if (sqlite3_value_bytes(argv[0]) == 1 && *sqlite3_value_text(argv[0]) == '%') {
        sqlite3_result_int(ctx, 1);
        return;
    }
    sqlite3_result_int(ctx, TextRegeln::passt(textArg(argv[1]), textArg(argv[0]), escape) ? 1 : 0);
}

void ergebnisText(sqlite3_context *ctx, const QString &s)
{
    const QByteArray utf8 = s.toUtf8();
    sqlite3_result_text(ctx, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
}

void upperFunktion(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    ergebnisText(ctx, Win1252::gross(textArg(argv[0])));
}

void lowerFunktion(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    ergebnisText(ctx, textArg(argv[0]).toLower());
}

// The collator's sort keys of the texts a sort met, by their UTF-8 bytes: a sort of many
// rows asks the collator once per distinct text instead of twice per comparison (names and
// codes repeat a lot). Comparing two keys gives the collator's order. Emptied when full.
class Sortierschluessel
{
public:
    const QCollatorSortKey &schluessel(const char *utf8, int laenge)
    {
        const QByteArray text = QByteArray::fromRawData(utf8, laenge);
        auto it = m_schluessel.constFind(text);
        if (it != m_schluessel.constEnd())
            return it.value();
        if (m_schluessel.size() >= hoechstens)
            m_schluessel.clear();
        return m_schluessel
            .emplace(QByteArray(utf8, laenge), deutscheSortierung().sortKey(QString::fromUtf8(utf8, laenge)))
            .value();
    }

private:
    static constexpr qsizetype hoechstens = 20000;
    QHash<QByteArray, QCollatorSortKey> m_schluessel;
};

int kollation(void *, int laengeA, const void *a, int laengeB, const void *b)
{
    const auto *textA = static_cast<const char *>(a);
    const auto *textB = static_cast<const char *>(b);
    if (laengeA == laengeB && std::memcmp(textA, textB, static_cast<size_t>(laengeA)) == 0)
        return 0;
    // As the collator compares: an empty text comes first.
    if (laengeA == 0 || laengeB == 0)
        return laengeA == 0 ? -1 : 1;
    if (const std::optional<int> r = einfachVergleichen(textA, laengeA, textB, laengeB))
        return *r;
    thread_local Sortierschluessel speicher;
    // A copy: the second look-up may rehash the store (the key itself is shared, not copied).
    const QCollatorSortKey schluesselA = speicher.schluessel(textA, laengeA);
    const int r = schluesselA.compare(speicher.schluessel(textB, laengeB));
    if (r != 0)
        return r;
    return TextRegeln::vergleichen(QString::fromUtf8(textA, laengeA), QString::fromUtf8(textB, laengeB));
}

} // namespace

namespace TextRegeln {

bool gewichteAnhaengen(QByteArrayView utf8, QList<quint16> &gewichte)
{
    return gewichteOderNichts(utf8.data(), utf8.size(), gewichte);
}

int gewichteVergleichen(const quint16 *a, qsizetype laengeA, const quint16 *b, qsizetype laengeB)
{
    const qsizetype n = std::min(laengeA, laengeB);
    for (qsizetype i = 0; i < n; ++i) {
        const int x = a[i] & ~(umlaut | scharfesS);
        const int y = b[i] & ~(umlaut | scharfesS);
        if (x != y)
            return x < y ? -1 : 1;
    }
    if (laengeA != laengeB)
        return laengeA < laengeB ? -1 : 1;
    // Equal letters: the second level decides.
    auto zweiteStufe = [](const quint16 *w, qsizetype laenge) {
        QVarLengthArray<quint8, 64> stufe;
        for (qsizetype i = 0; i < laenge; ++i) {
            stufe.append(1);
            if (w[i] & scharfesS)
                stufe.append(3);
            else if (w[i] & umlaut)
                stufe.append(2);
        }
        return stufe;
    };
    const auto x = zweiteStufe(a, n);
    const auto y = zweiteStufe(b, n);
    const auto [p, q] = std::mismatch(x.cbegin(), x.cend(), y.cbegin(), y.cend());
    if (p == x.cend() && q == y.cend())
        return 0;
    if (p == x.cend())
        return -1;
    if (q == y.cend())
        return 1;
    return *p < *q ? -1 : 1;
}

int vergleichen(const QString &a, const QString &b)
{
    if (a == b)
        return 0;
    if (const std::optional<int> e = einfachVergleichen(a.utf16(), a.size(), b.utf16(), b.size()))
        return *e;
    const int r = deutscheSortierung().compare(a, b);
    if (r != 0)
        return r;
    // The collator may call different texts equal (ignorable characters); only case
    // differences count as equal, so the order stays total and = stays strict otherwise.
    const QString fa = falten(a);
    const QString fb = falten(b);
    return fa == fb ? 0 : (fa < fb ? -1 : 1);
}

bool gleich(const QString &a, const QString &b)
{
    // The same as vergleichen() == 0, the cheap part first.
    if (a == b)
        return true;
    return falten(a) == falten(b) && deutscheSortierung().compare(a, b) == 0;
}

bool passt(const QString &text, const QString &muster, QChar escape)
{
    return passtAb(falten(text), 0, falten(muster), 0, escape.isNull() ? escape : falten(escape).at(0));
}

void registrieren(sqlite3 *handle)
{
    constexpr int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    sqlite3_create_function(handle, "like", 2, flags, nullptr, likeFunktion, nullptr, nullptr);
    sqlite3_create_function(handle, "like", 3, flags, nullptr, likeFunktion, nullptr, nullptr);
    sqlite3_create_function(handle, "upper", 1, flags, nullptr, upperFunktion, nullptr, nullptr);
    sqlite3_create_function(handle, "lower", 1, flags, nullptr, lowerFunktion, nullptr, nullptr);
    sqlite3_create_collation(handle, "DEUTSCH", SQLITE_UTF8, nullptr, kollation);
}

} // namespace TextRegeln
