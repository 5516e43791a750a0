/*
 * Helpers that the member register calls for data work outside its own dataset. They compare two
 * member rows as persons, look up an event's federation code, delete a member's starts, cache
 * class names per event, format and parse birth dates, and refuse input that cannot be stored. The
 * database helpers each run one SQL statement through Database with bound parameters. The text
 * checks throw EingabeFehler, while DatumLesen throws Fehler.
 */
#include "mitgliedsdaten.h"

#include "database.h"
#include "fehler.h"
#include "sqlitetext.h"
#include "win1252.h"

#include <QSqlQuery>
#include <QStringList>

#include <algorithm>

namespace {

// The fields of a MITGLIED row that decide whether two numbers hold the same person.
struct Person
{
    QString name;
    QString vorname;
    QString geschlecht;
    int tag = 0;
    int monat = 0;
    int jahr = 0;
};

// Gives nothing when no row has the number. Day, month and year are trimmed and then read as
// numbers, so text that is not a number reads as 0.
std::optional<Person> personLesen(Database &db, const QString &nr)
{
    QSqlQuery q = db.abfrage(QStringLiteral("SELECT Name, Vorname, Geschlecht, Tag, Monat, Jahrgang\r\n"
                                            "FROM MITGLIED\r\n"
                                            "WHERE MitglNr = ?"),
                             {nr});
    if (!q.next())
        return std::nullopt;
    Person p;
    p.name = q.value(0).toString();
    p.vorname = q.value(1).toString();
    p.geschlecht = q.value(2).toString();
    p.tag = q.value(3).toString().trimmed().toInt();
    // A missing or "00" day reads as 0 and is taken as the 1st, matching GeburtsdatumText. So rows
    // with day "" and day "1" compare as equal.
    if (p.tag == 0)
        p.tag = 1;
    p.monat = q.value(4).toString().trimmed().toInt();
    p.jahr = q.value(5).toString().trimmed().toInt();
    return p;
}

bool nurZiffern(const QString &text)
{
    // Empty text is refused, so "1..2024" fails the date form check instead of giving a zero
    // month.
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

} // namespace

Verbandsart VerbandsartVon(const QString &code)
{
    if (code == QLatin1String("04"))
        return Verbandsart::Nr04;
    if (code == QLatin1String("20"))
        return Verbandsart::Nr20;
    return Verbandsart::Andere;
}

std::optional<QString> VerbandscodeLesen(Database &db, int ident)
{
    QSqlQuery q = db.abfrage(QStringLiteral("SELECT Verband\r\nFROM TALBRIX\r\nWHERE Ident = ?"), {ident});
    if (!q.next())
        return std::nullopt;
    return q.value(0).toString();
}

void StartsDesMitgliedsLoeschen(Database &db, const QString &mitglNr)
{
    db.ausfuehren(QStringLiteral("DELETE FROM ERGEBNIS\r\nWHERE MitglNr = ?"), {mitglNr});
}

bool GleichePerson(Database &db, const QString &nrA, const QString &nrB)
{
    const std::optional<Person> a = personLesen(db, nrA);
    const std::optional<Person> b = personLesen(db, nrB);
    // If either number has no row, the two cannot count as the same person, so nothing gets
    // merged.
    if (!a || !b)
        return false;
    return TextRegeln::gleich(a->name, b->name) && TextRegeln::gleich(a->vorname, b->vorname)
           && TextRegeln::gleich(a->geschlecht, b->geschlecht) && a->tag == b->tag && a->monat == b->monat
           && a->jahr == b->jahr;
}

void KlassenNamen::laden(Database &db, int ident)
{
    m_namen.clear();
    QSqlQuery q = db.abfrage(QStringLiteral("SELECT Klasse, Name\r\nFROM KLASSE\r\nWHERE Ident = ?"), {ident});
    while (q.next()) {
        // Keys are case-folded, so "a1" and "A1" share one entry and only the first row read keeps
        // its name.
        const QString schluessel = q.value(0).toString().toCaseFolded();
        if (!m_namen.contains(schluessel))
            m_namen.insert(schluessel, q.value(1).toString());
    }
}

QString KlassenNamen::name(const QString &klasse) const
{
    return m_namen.value(klasse.toCaseFolded());
}

QString GeburtsdatumText(const QString &tag, const QString &monat, const QString &jahrgang)
{
    QString t = tag.trimmed();
    // Example: tag "5", monat "3", jahrgang " 1990 " gives "05.03.1990". A tag of "00" with the
    // same month and year gives "01.03.1990".
    if (t.isEmpty() || t == QLatin1String("00"))
        t = QStringLiteral("01");
    return t.rightJustified(2, u'0') + u'.' + monat.trimmed().rightJustified(2, u'0') + u'.' + jahrgang.trimmed();
}

std::optional<QDate> DatumLesen(const QString &text)
{
    const QString getrimmt = text.trimmed();
    if (getrimmt.isEmpty())
        return std::nullopt;
    const QStringList teile = getrimmt.split(u'.');
    // Example: "1.2.2024" passes. "1.2.24" fails because the year is not four digits, and
    // "1.2.2024.5" fails because it has four parts.
    bool gueltig = teile.size() == 3 && nurZiffern(teile[0]) && teile[0].size() <= 2 && nurZiffern(teile[1])
                   && teile[1].size() <= 2 && nurZiffern(teile[2]) && teile[2].size() == 4;
    QDate datum;
    if (gueltig) {
        // QDate takes year, month, day. "31.2.2024" passes the form checks, but the resulting date
        // is not valid, so it is refused.
        datum = QDate(teile[2].toInt(), teile[1].toInt(), teile[0].toInt());
        gueltig = datum.isValid();
    }
    if (!gueltig)
        throw Fehler(QStringLiteral("'%1' ist kein gültiges Datum").arg(text));
    return datum;
}

void ZeichensatzPruefen(const QString &text, const QString &feldname)
{
    if (Win1252::darstellbar(text))
        return;
    // Name the whole character, also one that takes two UTF-16 units.
    QString zeichen;
    // Stops at the first character Win1252 cannot represent, so the message names that character.
    // A pair of UTF-16 units is taken as one code point.
    for (const char32_t c : text.toUcs4()) {
        zeichen = QString::fromUcs4(&c, 1);
        if (!Win1252::darstellbar(zeichen))
            break;
    }
    throw EingabeFehler(QStringLiteral("Das Zeichen „%1“ im Feld „%2“ kann nicht gespeichert werden:\n"
                                       "die Austauschdateien des Verbandes kennen es nicht (Zeichensatz Windows-1252).")
                            .arg(zeichen, feldname));
}

void TrennzeichenPruefen(const QString &text, const QString &feldname)
{
    // The "|" is checked first, so text that contains both a "|" and a line break is reported for
    // the "|".
    if (text.contains(u'|'))
        throw EingabeFehler(QStringLiteral("Das Zeichen „|“ im Feld „%1“ ist nicht erlaubt:\n"
                                           "es trennt in den Austauschdateien des Verbandes die Felder.")
                                .arg(feldname));
    if (text.contains(u'\r') || text.contains(u'\n'))
        throw EingabeFehler(QStringLiteral("Ein Zeilenumbruch im Feld „%1“ ist nicht erlaubt:\n"
                                           "er trennt in den Austauschdateien des Verbandes die Zeilen.")
                                .arg(feldname));
}
