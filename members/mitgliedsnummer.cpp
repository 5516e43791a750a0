/*
 * Derives, reads and checks member numbers: the computed federation number, that number plus a
 * namesake addition of 1 to 9, and provisional numbers from a stored counter. Every number text
 * goes through alsGanzzahl, which accepts only leading blanks, an optional sign and decimal
 * digits. GanzzahlLesen turns a refusal into a Fehler, while ZusatzDerNummer answers nothing
 * instead. Numbers are written back by achtstellig with at least eight digits.
 */
#include "mitgliedsnummer.h"

#include "database.h"
#include "fehler.h"
#include "settings.h"
#include "verbandsnummer.h"

#include <algorithm>

namespace {

// Largest addition accepted above the computed number; ZusatzDerNummer and AusweisnummerPruefen
// refuse any greater distance.
constexpr int hoechsterZusatz = 9;
constexpr int stellen = 8;

// Trailing blanks or any other character after the digits give nothing: " +12" gives 12, "12 "
// gives nothing. A value beyond qint64 makes toLongLong fail, which also gives nothing.
std::optional<qint64> alsGanzzahl(const QString &text)
{
    QStringView rest(text);
    while (rest.startsWith(u' '))
        rest = rest.mid(1);
    const QStringView ziffern = rest.startsWith(u'+') || rest.startsWith(u'-') ? rest.mid(1) : rest;
    if (ziffern.isEmpty()
        || !std::all_of(ziffern.begin(), ziffern.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return std::nullopt;
    bool ok = false;
    const qint64 zahl = rest.toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return zahl;
}

QString achtstellig(qint64 zahl)
{
    // rightJustified does not truncate, so 42 becomes "00000042" while 123456789 keeps all nine
    // digits.
    return QString::number(zahl).rightJustified(stellen, u'0');
}

} // namespace

QString BerechneteNummer(const QString &name, const QString &gebName, const QString &vorname, int jahr, int monat)
{
    return VerbandsnummerBerechnen(gebName.isEmpty() ? name : gebName, vorname, static_cast<qint16>(jahr),
                                   static_cast<qint16>(monat), 0);
}

QString NummerMitZusatz(const QString &berechnet, int zusatz)
{
    if (zusatz == 0)
        return berechnet;
    // For example, berechnet "01234567" with zusatz 2 reads as 1234567, adds 2 and gives
    // "01234569".
    return achtstellig(GanzzahlLesen(berechnet) + zusatz);
}

qint64 GanzzahlLesen(const QString &text)
{
    const std::optional<qint64> zahl = alsGanzzahl(text);
    if (!zahl)
        throw Fehler(QStringLiteral("'%1' ist kein gültiger Integerwert").arg(text));
    return *zahl;
}

std::optional<int> ZusatzDerNummer(const QString &nummer, const QString &berechnet)
{
    const std::optional<qint64> n = alsGanzzahl(nummer);
    const std::optional<qint64> b = alsGanzzahl(berechnet);
    if (!n || !b)
        return std::nullopt;
    // For example, "01234570" against "01234567" gives 3; "01234566" gives -1 and so nothing.
    const qint64 abstand = *n - *b;
    if (abstand < 0 || abstand > hoechsterZusatz)
        return std::nullopt;
    return static_cast<int>(abstand);
}

std::optional<int> AusweisnummerPruefen(const QString &getippt, const QString &berechnet)
{
    // Read first, so a typed text that is no whole number raises the conversion error before any
    // comparison.
    const qint64 wert = GanzzahlLesen(getippt);
    if (getippt == berechnet)
        return 0;
    // The same value written differently (without its leading zeros) is no match.
    const qint64 abstand = wert - GanzzahlLesen(berechnet);
    if (abstand >= 1 && abstand <= hoechsterZusatz)
        return static_cast<int>(abstand);
    return std::nullopt;
}

QString PseudoNrVergeben(TSettings &settings, Database &db)
{
    qint64 zaehler = alsGanzzahl(settings.GetPseudoNr()).value_or(0);
    QString nummer;
    // A counter of "00000041" first tries "00000042". Each number that a member already holds is
    // skipped, and only the free number is stored back as the new counter.
    do {
        ++zaehler;
        nummer = achtstellig(zaehler);
    } while (db.wert(QStringLiteral("SELECT COUNT(*) FROM MITGLIED WHERE MitglNr = ?"), {nummer}).toInt() > 0);
    settings.SetPseudoNr(nummer);
    return nummer;
}
