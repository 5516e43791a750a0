#pragma once

#include "berichtsabfrage.h"
#include "berichtsdokument.h"

#include <QHash>
#include <QString>
#include <functional>
#include <optional>

class Berichtsschreiber;
class Rueckmeldung;
class TDataModule1;

// What one run of the handover protocol found.
struct Protokollergebnis
{
    bool fehler = false;          // an incomplete team or a start without result
    bool freigegeben = false;     // the event was released by this run
    bool ohneVeranstaltung = false; // error-free, but no TALBRIX row marks the event: not released
    int mannschaften = 0;         // teams listed (complete and incomplete)
    int starter = 0;              // distinct members with a start
    int starts = 0;               // starts not withdrawn
    int abmeldungen = 0;          // starts withdrawn (every Abmeldung other than "N")
    int fehlendeErgebnisse = 0;   // starts without result (0 or NULL), withdrawn ones included
};

// The handover protocol of the current event: the complete teams, the incomplete teams,
// every start by member and the statistics, the check of the registration and, when it
// finds no error, the release of the event for the start-data export. It lays out on any
// report writer: boxed tables for paper, plain tab columns with underscored titles for RTF.
//
// The release follows the finished output: once the paper protocol is laid out, or once the
// RTF file is on disk. TALBRIX.Frei becomes "J" for the event and exportFreigeben runs. A
// protocol with errors takes no earlier release back.
class Uebergabeprotokoll
{
public:
    Uebergabeprotokoll(TDataModule1 &dm, Rueckmeldung &rueckmeldung);

    // The notice of an RTF run on an event without starts (a box with the one button Ja).
    static const QString KeineDaten;
    // An RTF run on a database without a club record, whose number would name the file.
    static const QString KeinVerein;
    // The warning when an error-free protocol finds no row of the event to mark.
    static QString NichtFreigegeben(int ident);

    // Called on the release (the main window enables "Startdaten ausgeben").
    std::function<void()> exportFreigeben;

    // Lays the protocol out on the writer, which has begun its first page; releases nothing.
    // Raises a Fehler for a year of birth or sport year that is not a whole number, a
    // DatenbankFehler for the engine's errors.
    Protokollergebnis drucken(Berichtsschreiber &schreiber, bool aufPapier);

    // Releases the event when the protocol found no error: marks its TALBRIX row and runs
    // exportFreigeben. Without such a row nothing is marked or created (ohneVeranstaltung).
    void freigeben(Protokollergebnis &ergebnis);

    // The paper protocol as a report file (page header and footer included) on the paper
    // given; an error-free protocol releases the event once it is laid out.
    Berichtsdokument papier(Protokollergebnis *ergebnis = nullptr, const QSizeF &papier = Berichtsdokument::A4);

    // The RTF protocol: the file "<VereinNr>.RTF" in the output folder (INI LaufwerkAus).
    // Returns the path written, or an empty text for an event without starts (nothing is
    // written or released then). An existing file is replaced only when the officer says Yes
    // (Abbruch otherwise). Before anything is laid out the folder is made (LaufwAuswahl "J")
    // and a file opened in it; a failure there or while writing raises a Fehler naming the
    // file. The old file is replaced only by a complete new one, and the event is released
    // only when the file is on disk.
    QString rtf(Protokollergebnis *ergebnis = nullptr);

    // The file name for a club number; a number that would lead out of the output folder or
    // holds a control character (a line break, TAB, DEL, ...) raises a Fehler.
    static QString dateiname(const QString &vereinNr);

private:
    // The first start of the event in team order (its club number names the RTF file);
    // none for an event without starts.
    std::optional<Berichtszeile> ersteTeamzeile() const;
    int geforderteGroesse(const QString &mDisziplin, const QString &mKlasse);
    int mannschaftsgroesse(const Berichtszeile &z);

    TDataModule1 &m_dm;
    Rueckmeldung &m_rueckmeldung;
    QHash<QString, int> m_geforderte;
    std::optional<QHash<QString, int>> m_groessen; // team sizes, read on first use
};
