#pragma once

#include <QString>
#include <QStringList>

class Database;
class Rueckmeldung;

// What a rework did; the notice at its end says the same to the officer.
struct UeberarbeitungsBericht
{
    int bearbeitet = 0;        // starts looked at
    int geloescht = 0;         // starts whose member is no longer admitted in the discipline
    int geaendert = 0;         // starts whose class or team data changed
    QStringList uebersprungen; // one line per start that could not be reworked (left as it was)
};

// Brings the starts of an event in line with the classes that the current master data and
// sport year give: a start whose member is no longer admitted in its discipline is deleted,
// a wrong individual class is corrected, the team class and team discipline are corrected,
// and a start that can no longer be in a team leaves its team.
//
// Covers all starts of the event, or only those of one member when nurMitglNr is given.
// Writes straight to the database (no dataset hooks run), all in one transaction: an engine
// error leaves every start as it was. A start that cannot be reworked (no member, a year of
// birth that is not a number) is left unchanged and named in the final notice; the others
// are reworked. Status text, progress and hourglass are cleared at the end in every case.
// Callers that show starts read them again afterwards.
UeberarbeitungsBericht StartdatenUeberarbeiten(Database &db, int ident, int sportjahr, Rueckmeldung &rueckmeldung,
                                               const QString &nurMitglNr = QString());
