/*
 * Finds the row the event choice starts on and stores a chosen event in the settings.
 */
#include "veranstaltungswahl.h"

#include "settings.h"

namespace Veranstaltungswahl {

int startzeile(const QList<int> &idents, int aktIdent)
{
    const qsizetype zeile = idents.indexOf(aktIdent);
    // Example: with idents 4, 7, 9 and aktIdent 5 the result is row 2. An empty list gives -1.
    return static_cast<int>(zeile >= 0 ? zeile : idents.size() - 1);
}

void speichern(TSettings &settings, const TTalbrix &veranstaltung)
{
    settings.SetIdent(veranstaltung.Ident);
    settings.SetBehindert(veranstaltung.Behindert);
    settings.SetVeranstaltung(veranstaltung.Veranstaltung);
}

} // namespace Veranstaltungswahl
