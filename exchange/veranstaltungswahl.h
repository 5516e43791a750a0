#pragma once

#include "stammdaten.h"

#include <QList>

class TSettings;

// Choosing the current event: the INI keys Ident, Behindert and Veranstaltung of section
// Global hold it for the next start of the program.
namespace Veranstaltungswahl {

// The row the choice starts on, given the event numbers in the order shown: the row of the
// current event, else the last row; -1 when there is none.
int startzeile(const QList<int> &idents, int aktIdent);

// Stores the event as the current one. A default TTalbrix (no row to choose) stores 0 and
// empty texts.
void speichern(TSettings &settings, const TTalbrix &veranstaltung);

} // namespace Veranstaltungswahl
