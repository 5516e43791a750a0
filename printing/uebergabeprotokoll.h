#pragma once

#include "berichtsabfrage.h"
#include "berichtsdokument.h"

#include <QHash>
#include <QString>
#include <functional>

class Berichtsschreiber;
class Rueckmeldung;
class TDataModule1;

// What one run of the handover protocol found.
struct Protokollergebnis
{
    bool fehler = false;          // an incomplete team or a start without result
    bool freigegeben = false;     // the event was released by this run
    int mannschaften = 0;         // teams listed (complete and incomplete)
    int starter = 0;              // distinct members with a start
    int starts = 0;               // starts not withdrawn
    int abmeldungen = 0;          // starts withdrawn (every Abmeldung other than "N")
    int fehlendeErgebnisse = 0;   // starts with the result 0, withdrawn ones included
};

// The handover protocol of the current event: the complete teams, the incomplete teams,
// every start by member and the statistics, the check of the registration and, when it
// finds no error, the release of the event for the start-data export. It lays out on any
// report writer: boxed tables for paper, plain tab columns with underscored titles for RTF.
//
// The release happens while the layout is made, before anything is printed or written:
// TALBRIX.Frei becomes "J" for the event and exportFreigeben runs. A protocol with errors
// takes no earlier release back.
class Uebergabeprotokoll
{
public:
    Uebergabeprotokoll(TDataModule1 &dm, Rueckmeldung &rueckmeldung);

    // Called on the release (the main window enables "Startdaten ausgeben").
    std::function<void()> exportFreigeben;

    // The starts of the event in team order, as the layout expects them.
    QList<Berichtszeile> teamzeilen() const;

    // Lays the protocol out on the writer, which has begun its first page. Raises a Fehler for
    // a year of birth or sport year that is not a whole number, a DatenbankFehler for the
    // engine's errors; nothing is released then.
    Protokollergebnis drucken(Berichtsschreiber &schreiber, bool aufPapier, const QList<Berichtszeile> &teamzeilen);

    // The paper protocol as a report file (page header and footer included).
    Berichtsdokument papier(Protokollergebnis *ergebnis = nullptr);

    // The RTF protocol: the file "<VereinNr>.RTF" in the output folder (INI LaufwerkAus). An
    // existing file is replaced only when the officer says Yes (Abbruch otherwise, and then
    // nothing is laid out or released); with LaufwAuswahl "J" a missing folder is created.
    // Returns the path written.
    QString rtf(Protokollergebnis *ergebnis = nullptr);

    // The club number that names the RTF file: that of the event's first start in team order,
    // else the club record's (an event without starts).
    static QString dateiname(const QString &vereinNr);

private:
    int geforderteGroesse(const QString &mDisziplin, const QString &mKlasse);
    int mannschaftsgroesse(const Berichtszeile &z);
    void freigeben();

    TDataModule1 &m_dm;
    Rueckmeldung &m_rueckmeldung;
    QHash<QString, int> m_geforderte;
    QHash<QString, int> m_groessen;
};
