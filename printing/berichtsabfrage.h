#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <functional>

class Database;
class Rueckmeldung;

// One start of the current event as the report query yields it: the start joined with its
// member, discipline and class.
struct Berichtszeile
{
    int ident = 0;
    QString mitglNr;
    QString disziplin;
    QString eKlasse;
    QString mDisziplin; // null text when the column is NULL
    QString mKlasse;
    QString mannschNr;
    QVariant ergebnis;  // null when the column is NULL
    QString abmeldung;
    QString vereinNr;
    QString name;
    QString vorname;
    QString geschlecht;
    QString jahrgang;
    QString monat;
    QString tag;
    QString hlKlasse;
    QString behindert;
    QString disName;
    QString klaName;

    // Team key: team discipline, team class and team number joined.
    QString mannschaft() const { return mDisziplin + mKlasse + mannschNr; }
    // The result in its shortest form with a decimal comma ("95,5", "100", "0"); empty when
    // it has no value.
    QString ergebnisText() const;
};

Q_DECLARE_TYPEINFO(Berichtszeile, Q_RELOCATABLE_TYPE);

// The report query of the print form: the starts of an event whose member, discipline and
// class exist for that event, each report appending its own conditions and order.
namespace Berichtsabfrage {

// The report query is Select Spalten Quelle; its one parameter is the event. Spalten has a
// column for each field of Berichtszeile.
extern const QString Spalten;
extern const QString Quelle;

// Runs the report query + zusatz with the event bound and reads every row.
QList<Berichtszeile> lesen(Database &db, int ident, const QString &zusatz);
// The same rows handed to zeile one at a time, for a report that goes through them once; the
// progress bar counts them. The row object is reused (copy what is kept).
void lesen(Database &db, int ident, const QString &zusatz, Rueckmeldung &rueckmeldung,
           const std::function<void(const Berichtszeile &)> &zeile);
// The same rows with only the columns given (some of Spalten, named as there), handed to
// zeile one at a time, for a report that needs less of a row: the fields of other columns
// stay empty, and the row object is reused (copy what is kept).
void lesen(Database &db, const QString &spalten, int ident, const QString &zusatz,
           const std::function<void(const Berichtszeile &)> &zeile);

// The lists by member show a member's name and age on the member's first row only.
class Mitgliedsanfang
{
public:
    // Whether z is the first row or belongs to another member than the row before.
    bool neu(const Berichtszeile &z)
    {
        const bool anders = m_erste || z.mitglNr != m_letzte;
        m_erste = false;
        m_letzte = z.mitglNr;
        return anders;
    }

private:
    bool m_erste = true;
    QString m_letzte;
};

// "Name, Vorname" as the lists print it, on one line.
QString NameVorname(const Berichtszeile &z);

// The age shown in the lists: the sport year minus the member's year of birth, both whole
// numbers. A text that is not one raises a Fehler that names the sport year, or the member
// (name, first name, number) whose year of birth it is.
int Alter(const QString &sportjahr, const Berichtszeile &mitglied);

} // namespace Berichtsabfrage
