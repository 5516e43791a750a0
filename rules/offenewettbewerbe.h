#pragma once

#include "fehlerinfo.h"

#include <QList>
#include <QString>

class Database;
class Rueckmeldung;

// The disciplines of the event in which the member can still start: the class determination
// finds a first individual class, DISKLA admits that class, and the member has no start in
// the discipline yet. In ascending order of the discipline code; each line reads
// "1.10 Luftgewehr" and carries TFehlerInfo{0, "110"}.
//
// The list is cleared first and filled line by line; an error (a year of birth that is not
// a number, an engine error) reaches the caller with the lines found so far left in it.
void OffeneWettbewerbe(Database &db, int ident, int sportjahr, const QString &mitglNr, Rueckmeldung &rueckmeldung,
                       QList<ListenEintrag> &liste);
