#pragma once

#include "fehlerinfo.h"

#include <QList>
#include <QString>
#include <QStringList>

class Database;
class Rueckmeldung;

// The higher class ("Klassensprung"): a member may start in a higher performance class than
// its age gives. The class is stored in MITGLIED.HlKlasse; the member's starts of the event
// then take their classes anew.

// The lines of the choice of a higher class: line 0 is empty (TFehlerInfo 0, ""), then one
// line per class of the comma-separated list, in list order up to its first empty entry,
// showing the class name and carrying TFehlerInfo 1 with the class code. A code without a
// class row of the event gives an empty line with an empty code.
QList<ListenEintrag> KlassenListeFuellen(Database &db, int ident, const QString &liste);

// What saving the member does with its higher class, from the Klassensprung box, the stored
// higher class and the higher classes that the member's class allows.
enum class Klassensprung {
    Nichts,         // box and stored class agree
    KeineMoeglich,  // ticked, but the member's class allows no higher class
    Auswahl,        // ticked: the officer chooses from the list (several classes, or one written without ',')
    Uebernehmen,    // ticked: the list is exactly one class followed by ',': it is taken without asking
    Entfernen,      // unticked while a higher class is stored: it is removed
};
Klassensprung KlassensprungEntscheiden(bool angekreuzt, const QString &gespeichert, const QString &hoehereKlassen);

// Brings the member's starts of the event in line with its classes after a change of sex,
// handicap or higher class: for every start the classes are determined anew; the start gets
// its first individual class (or the picked higher class where that is the lower number),
// a team start its team class, team discipline and club, or leaves its team when the
// discipline admits no team class for the member. A start in a discipline that no longer
// admits the member is deleted; the notice "Diese Klasse ist für den Wettbewerb ... nicht
// zugelassen." names it once the change is committed.
//
// gewaehlt: the higher class just picked, or empty when nothing was picked.
// All or nothing: the starts change in one transaction; an error leaves every start as it was.
// Returns the disciplines of the deleted starts.
QStringList StartsNeuEinordnen(Database &db, int ident, int sportjahr, const QString &mitglNr, const QString &gewaehlt,
                               Rueckmeldung &rueckmeldung);

// Stores the member's higher class (empty removes it) and reclassifies its starts with it as
// the pick, both in one transaction; notices as above.
QStringList HoehereKlasseSetzen(Database &db, int ident, int sportjahr, const QString &mitglNr, const QString &klasse,
                                Rueckmeldung &rueckmeldung);
