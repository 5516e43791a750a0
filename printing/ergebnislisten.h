#pragma once

#include "berichtsdokument.h"

class Rueckmeldung;
class TDataModule1;

// The two printed lists of the current event, each as a report file with page header and
// footer, named (Berichtsdokument::titel) as its title reads. A year of birth or sport year
// that is not a whole number raises a Fehler at its row, a database error a DatenbankFehler;
// the status text and the progress bar are cleared at the end either way. The pages are laid
// out on the paper given (cm as the page stands).

// "Ergebniseingabeliste": every start, grouped by discipline and class, best result first
// within a group; withdrawn starts struck through in name, age and discipline.
Berichtsdokument Ergebniseingabeliste(TDataModule1 &dm, Rueckmeldung &rueckmeldung,
                                      const QSizeF &papier = Berichtsdokument::A4);

// "Liste zur Bildung von Mannschaften": the starts in teams, team by team and best result
// first, then the single starters (no team, not withdrawn) from which teams can be formed.
Berichtsdokument Mannschaftsliste(TDataModule1 &dm, Rueckmeldung &rueckmeldung,
                                  const QSizeF &papier = Berichtsdokument::A4);
