#pragma once

#include "austauschkontext.h"

#include <QString>
#include <QStringList>

// What writing start data produced.
struct Ausgabeergebnis
{
    QString konfigurationsdatei;
    QString mitgliedsdatei;
    QString startdatei;
    QString archiv; // "" when no archive was asked for
    // The club's archives of an earlier output that a loose output removed.
    QStringList entfernteArchive;
    int veranstaltungen = 0;
    int mitglieder = 0;
    int starts = 0;
};

// Writing the club's registration for the organiser: the configuration file with the
// released events, the member file with every member who has a start in any event, and the
// start file with the starts of the released events, in the exchange folder, optionally
// packed into the club's archive.
//
// Every value is checked against its field's rules first: a value the reader would refuse
// stops the output with nothing written. The three files are made in memory, written to
// temporary files and put in place only when all three are complete, so a failure leaves
// the old files as they were. Once they are in place, what an interrupted earlier output
// left of them is removed, and so is an archive of an earlier output that no longer fits
// them: after a loose output, and after a failed packing, which is reported as an error
// that says both: the three files are in place, the archive is not.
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
