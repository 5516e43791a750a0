#pragma once

#include "stammdaten.h"

#include <QString>
#include <QStringList>

// The three exchange files of the club and the organiser (configuration file, member file,
// start file): their names and every line type, written and read field by field. The
// organiser's programs read what we write, so the layouts are fixed to the character.
//
// Every field ends in '|'. Writers pad like printf: "%Ns" puts blanks on the left up to N
// characters, "%-Ns" on the right, and a longer value is written whole, never cut. Readers
// take the fields apart with NaechstesFeld (each field trimmed).
namespace Austauschformat {

// --- Padding as printf's "%Ns" and "%-Ns" ---
QString rechtsbuendig(const QString &wert, int breite);
QString linksbuendig(const QString &wert, int breite);

// --- File names ---
// The two digits of the year in file names: characters 3 and 4 of the sport-year text.
QString jahrKurz(const QString &sportjahr);
QString konfigurationsdateiName(const QString &vereinNr);                              // 123456.CFG
QString mitgliedsdateiName(const QString &sportjahr, const QString &vereinNr);         // M24123456M.ASC
QString startdateiName(const QString &sportjahr, const QString &vereinNr);             // S24123456M.ASC
QString archivName(const QString &vereinNr);                                           // 123456.ZIP

// --- Lines written by the club ---
// Every value is checked against the rules of its field (feldregeln.h) before its line is
// made: a value the reader would refuse raises a Fehler naming the value and its column
// instead of being written.
// Three header lines for one club row: number, abbreviation and name, member file name.
QStringList kopfzeilen(const TVerein &verein, const QString &sportjahr);
// The one section line the club writes.
QString abschnittszeileVeranstalter();
// "%2s|%-20s|%-50s|": the event number with at least two digits, name, description.
QString veranstaltungszeile(const TTalbrix &veranstaltung);

// The key of the member and start lines: "00" + the federation number when it begins with
// "0", else "00" + the member number.
QString schluessel(const QString &orgMitglNr, const QString &mitglNr);

// One member as the member file carries it (columns of MITGLIED).
struct MitgliedSatz
{
    QString MitglNr;
    QString Name;
    QString Vorname;
    QString Titel;
    QString GebName;
    QString Tag;
    QString Monat;
    QString Jahrgang;
    QString Geschlecht;
    QString Behindert;
    QString HlKlasse;
    QString OrgMitglNr;
};
QString mitgliedszeile(const MitgliedSatz &m);

// One start as the start file carries it (columns of ERGEBNIS).
struct StartSatz
{
    int Ident = 0;
    QString MitglNr;
    QString OrgMitglNr;
    QString Disziplin;
    QString EKlasse;
    double Ergebnis = 0;
    QString MDisziplin;
    QString MKlasse;
    QString MannschNr;
    QString Abmeldung;
    QString VereinNr;
    QString MVereinNr;
    QString WaffenGrp;
};
QString startzeile(const StartSatz &s);

// --- Reading ---
// Where a line comes from, for the messages: file name and line number.
struct Fundort
{
    QString datei;
    int zeile = 0;     // 0: the file as a whole
    QString archiv;    // the archive the file came from, if any
    // "(Datei „X.CFG“, Zeile 12)", "(Datei „X.CFG“ im Archiv „X.ZIP“, Zeile 12)"
    QString text() const;
};

// Refuses a line that holds a control character (NUL, TAB, anything below a blank, DEL,
// 0x80-0x9F; the line ends are gone already): the organiser's programs never write one, so
// the file is damaged. The message names file, line and field (counted from 1 by the '|' before it).
void steuerzeichenPruefen(const QString &zeile, const Fundort &ort);

// The section a line opens ("Veranstalter" for ":Veranstalter:1 2,20,50"); a null text
// when the line opens none (it does not begin with ':').
QString abschnitt(const QString &zeile);

// The event of a Veranstalter line read by columns, for the selection lists: number from
// characters 1-2 (0 when not a number), name from 4-23, description from 25-74, trimmed.
struct VeranstaltungSpalten
{
    int Ident = 0;
    QString Veranstaltung;
    QString Bezeichnung;
};
VeranstaltungSpalten veranstaltungAusSpalten(const QString &zeile);
// The characters at that place, trimmed, as a decimal integer; 0 when they are not one.
int ZahlAusSpalte(const QString &zeile, int erstes, int anzahl);

// The line types, read by fields. Each raises an EingabeFehler naming file and line when
// the line has fewer fields than its layout uses, when a number field is not a number
// (or out of its column's range), or when a value is longer than its column (the rules of
// feldregeln.h). Frei is "N".
// A Veranstalter line needs three fields (the club's own file); the two further fields
// then read as empty.
TTalbrix veranstaltungLesen(const QString &zeile, const Fundort &ort);
TDisKla disKlaLesen(const QString &zeile, const Fundort &ort);
TDisziplin disziplinLesen(const QString &zeile, const Fundort &ort);
TKlasse klasseLesen(const QString &zeile, const Fundort &ort);
TVerein vereinLesen(const QString &zeile, const Fundort &ort);
TMehrfach mehrfachLesen(const QString &zeile, const Fundort &ort);
// Schluessel holds the key as read; the member number is the key from its third character.
TMitglied mitgliedLesen(const QString &zeile, const Fundort &ort);
QString mitglNrAusSchluessel(const QString &schluessel);

// A number field: a decimal integer. Raises the conversion error
// "'<text>' ist kein gültiger Integerwert" with the place appended.
int ganzzahl(const QString &text, const Fundort &ort);

} // namespace Austauschformat
