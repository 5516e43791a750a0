#pragma once

#include "austauschkontext.h"

#include <QString>

// What writing start data produced.
struct Ausgabeergebnis
{
    QString konfigurationsdatei;
    QString mitgliedsdatei;
    QString startdatei;
    QString archiv; // "" when no archive was asked for
    int veranstaltungen = 0;
    int mitglieder = 0;
    int starts = 0;
};

// Writing the club's registration for the organiser: the configuration file with the
// released events, the member file with every member who has a start in any event, and the
// start file with the starts of the released events, in the exchange folder, optionally
// packed into the club's archive.
//
// The three files are made in memory, written to temporary files and put in place only when
// all three are complete, so a failure leaves the old files as they were. A failed packing
// is reported as an error that says both: the three files are in place, the archive is not.
class StartdatenAusgeben
{
public:
    explicit StartdatenAusgeben(AustauschKontext kontext);

    // True when some event is not released (Frei = "N"): the dialog asks first whether to
    // write the released events only.
    bool nichtFreigegebeneVorhanden() const;

    // Writes the files (and the archive when packen is true). Raises a Fehler naming the
    // file on failure, also when a text cannot be written in Windows-1252.
    Ausgabeergebnis schreiben(bool packen);

private:
    AustauschKontext m_k;
};
