#pragma once

#include <QDate>
#include <QHash>
#include <QString>
#include <optional>

class Database;

// Data work of the member register beyond the member dataset itself.

// The federation of an event decides which number the register shows and which member data
// can be changed after entry: "04", "20" or any other code.
enum class Verbandsart { Nr04, Nr20, Andere };
Verbandsart VerbandsartVon(const QString &code);

// The federation code (TALBRIX.Verband) of the event; nothing when the event has no row.
std::optional<QString> VerbandscodeLesen(Database &db, int ident);

// Deletes the member's starts of every event. The member delete runs it in the transaction
// that deletes the member's row, so no start is left behind under a number no member holds.
void StartsDesMitgliedsLoeschen(Database &db, const QString &mitglNr);

// Whether the members under two numbers are the same person entered twice: equal name,
// first name, sex and date of birth (texts compared without regard to case, a missing day
// counts as the 1st). Only such rows may be merged; namesakes keep their own rows.
bool GleichePerson(Database &db, const QString &nrA, const QString &nrB);

// The names of the classes of an event, by class code (looked up without regard to case).
class KlassenNamen
{
public:
    void laden(Database &db, int ident);
    // Empty when the event has no such class.
    QString name(const QString &klasse) const;

private:
    QHash<QString, QString> m_namen;
};

// The birth date as the register shows it, from the stored fields: day "." month "." year,
// a day that is empty or "00" taken as "01", day and month filled to two digits.
QString GeburtsdatumText(const QString &tag, const QString &monat, const QString &jahrgang);

// Reads a date typed as day.month.year (one or two digits for day and month, four for the
// year). Empty text gives nothing; text that is no valid date raises the conversion error
// "'<text>' ist kein gültiges Datum".
std::optional<QDate> DatumLesen(const QString &text);

// Refuses text that the organiser's files (Windows-1252) cannot hold, naming the field and
// the character.
void ZeichensatzPruefen(const QString &text, const QString &feldname);

// Refuses the field separator "|" and line breaks, which would shift the fields and lines of
// the organiser's files; refused at input, so the export never meets them.
void TrennzeichenPruefen(const QString &text, const QString &feldname);
