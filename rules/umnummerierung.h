#pragma once

#include <QString>
#include <QStringList>

class Database;
class Rueckmeldung;

// A member's number changes after it was saved (the federation number was computed anew).

// Whether the member that already holds the new number is the same person as the member
// being renumbered. Only the caller can know (it asked the officer or compared the persons).
enum class Zusammenfuehren { Nein, Ja };

// Gives the member the new number and moves its starts of every event and its entries for
// starting for other clubs (MEHRFACH) with it, in one transaction: either everything moves
// or nothing does. The starts then carry the federation number of the member they belong
// to (on a merge, the other member's).
//
// When another member already holds the new number, the two rows are merged only with
// Zusammenfuehren::Ja: the old row is deleted and its starts go to the other member. With
// Zusammenfuehren::Nein nothing changes and a Fehler says that the number belongs to another
// member; a different member is never deleted. The same old and new number, or an empty one,
// changes nothing.
//
// A start of the old number in a discipline in which the new number already starts (same
// event) is deleted; the notice "Dieser Wettbewerb ist schon vorhanden. ..." names its
// discipline, once per such start, after the change has been committed.
void MitgliedUmnummerieren(Database &db, const QString &neueNr, const QString &alteNr, Rueckmeldung &rueckmeldung,
                           Zusammenfuehren zusammenfuehren = Zusammenfuehren::Nein);

// Moves the starts of the old number, in every event, to the new number, in one transaction;
// duplicates are deleted and named as above, the starts take the new number's federation
// number (StartsAngleichen). Returns the disciplines of the deleted starts.
QStringList StartdatenUmbuchen(Database &db, const QString &alteNr, const QString &neueNr, Rueckmeldung &rueckmeldung);

// Gives every start of the member, in every event, the member's federation number
// (OrgMitglNr), which the organiser's files key a start by as they key the member. A number
// without a member row changes nothing; only starts whose copy differs are written.
void StartsAngleichen(Database &db, const QString &mitglNr);
