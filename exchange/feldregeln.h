#pragma once

#include "textbereinigung.h"

#include <QChar>
#include <QString>
#include <QtGlobal>

#include <limits>

// The fields of the exchange files and what each may hold, for the reader and the writer
// alike: whatever the writer lets pass, the reader (ours, and so the organiser's) takes.
//
// Every field: no '|' (it ends the field) and no control character (istSteuerzeichen: the
// organiser's programs never write one, and the reader refuses a line that holds one). A text field holds at
// most its width in characters, counted as the reader sees the value: without the blanks
// around it, which the reader trims. Some text fields must hold a decimal integer. A number
// field is a decimal integer within its range.
namespace Austauschformat {

struct Textfeld
{
    const char *name; // as the messages name it
    int breite;
    bool ganzzahl = false;
};

struct Zahlfeld
{
    const char *name;
    int kleinste = std::numeric_limits<qint16>::min();
    int groesste = std::numeric_limits<qint16>::max();
};

// "U+0009 (Tabulator)": a control character as a message shows it.
QString zeichenBeschreibung(QChar c);

// The value as the reader takes it (blanks and control characters around it trimmed) is no
// longer than the field.
bool passt(const Textfeld &feld, const QString &wert);

// The value, trimmed, as a decimal integer (an optional sign, digits); false when it is none.
bool alsGanzzahl(const QString &wert, int &zahl);

// Why the value cannot be written into the field: "der Wert „…“ im Feld Name kann nicht …"
// as a whole sentence; empty when it can. Checks the characters (also that Windows-1252
// has them), the width and, for such a field, the integer.
QString ausgabeverstoss(const Textfeld &feld, const QString &wert);
QString ausgabeverstoss(const Zahlfeld &feld, int wert);

namespace Felder {

// The maximum results are DECIMAL(6,1); the file carries whole numbers.
inline constexpr int ergebnisMax = 99999;
// A federation member number has 8 digits, in rare cases 9 (VerbandsnummerBerechnen): the
// organiser computes the same numbers, so both sides write and read them whole. A member
// file's key is "00" + such a number.
inline constexpr int mitgliedsnummerBreite = 9;
inline constexpr int schluesselBreite = 2 + mitgliedsnummerBreite;

// Configuration file, section Veranstalter (TALBRIX); the club writes the first three.
struct VeranstalterFelder
{
    Zahlfeld Ident{"Ident"};
    Textfeld Veranstaltung{"Veranstaltung", 20};
    Textfeld Bezeichnung{"Bezeichnung", 50};
    Textfeld Behindert{"Behindert", 1};
    Textfeld Verband{"Verband", 2};
};
inline constexpr VeranstalterFelder Veranstalter{};

// Section KlassenDisziplin (DISKLA).
struct KlassenDisziplinFelder
{
    Textfeld Disziplin{"Disziplin", 5};
    Textfeld Klasse{"Klasse", 3};
    Textfeld AbwEKlasse{"AbwEKlasse", 12};
    Textfeld AbwMKlasse{"AbwMKlasse", 12};
    Zahlfeld AnzSerien{"AnzSerien"};
    Zahlfeld AnzWertung{"AnzWertung"};
    Zahlfeld ErgebEinzel{"ErgebEinzel", 0, ergebnisMax};
    Zahlfeld ErgebMannsch{"ErgebMannsch", 0, ergebnisMax};
    Textfeld MDisziplin{"MDisziplin", 5};
    Zahlfeld MDisziplinAnz{"MDisziplinAnz"};
    Textfeld OlDisziGrp{"OlDisziGrp", 1};
    Zahlfeld Ident{"Ident"};
};
inline constexpr KlassenDisziplinFelder KlassenDisziplin{};

// Section Disziplinen (DISZIPLIN).
struct DisziplinenFelder
{
    Textfeld Disziplin{"Disziplin", 5};
    Textfeld Name{"Name", 25};
    Textfeld Kurz{"Kurz", 10};
    Textfeld Ausgabe{"Ausgabe", 10};
    Textfeld KlmDis{"KlmDis", 5};
    Textfeld Kennung{"Kennung", 1};
    Textfeld KlassenSprung{"KlassenSprung", 1};
    Zahlfeld Ident{"Ident"};
};
inline constexpr DisziplinenFelder Disziplinen{};

// Section Klassen (KLASSE).
struct KlassenFelder
{
    Textfeld Klasse{"Klasse", 3};
    Textfeld Name{"Name", 25};
    Textfeld Zusatz{"Zusatz", 10};
    Textfeld Kurz{"Kurz", 3};
    Zahlfeld VonAlter{"VonAlter"};
    Zahlfeld BisAlter{"BisAlter"};
    Textfeld Geschlecht{"Geschlecht", 1};
    Textfeld Behindert{"Behindert", 1};
    Textfeld HlKlasse{"HlKlasse", 8};
    Zahlfeld Ident{"Ident"};
};
inline constexpr KlassenFelder Klassen{};

// Section Vereine (VEREIN); the club writes the same columns into its header lines.
struct VereineFelder
{
    Textfeld VereinNr{"VereinNr", 9};
    Textfeld Titel{"Titel", 50};
    Textfeld Abkuerzung{"Abkuerzung", 6};
    Textfeld Name{"Name", 50};
};
inline constexpr VereineFelder Vereine{};

// Section Mehrfach (MEHRFACH).
struct MehrfachFelder
{
    Textfeld MitglNr{"MitglNr", mitgliedsnummerBreite};
    Textfeld VereinNr{"VereinNr", 9};
    Textfeld Disziplin{"Disziplin", 5};
};
inline constexpr MehrfachFelder Mehrfach{};

// Member file (MITGLIED). The key is "00" + a member number.
struct MitgliedFelder
{
    Textfeld Schluessel{"Schlüssel", schluesselBreite};
    Textfeld Name{"Name", 25};
    Textfeld Vorname{"Vorname", 20};
    Textfeld Jahrgang{"Jahrgang", 4, true};
    Textfeld Monat{"Monat", 2, true};
    Textfeld Tag{"Tag", 2};
    Textfeld Geschlecht{"Geschlecht", 1};
    Textfeld Behindert{"Behindert", 1};
    Textfeld Titel{"Titel", 10};
    Textfeld HlKlasse{"HlKlasse", 3};
    Textfeld GebName{"GebName", 25};
    Textfeld OrgMitglNr{"OrgMitglNr", mitgliedsnummerBreite};
};
inline constexpr MitgliedFelder Mitglied{};

// Start file (ERGEBNIS): only written, by the widths of its columns.
struct StartFelder
{
    Textfeld Schluessel{"Schlüssel", schluesselBreite};
    Textfeld Disziplin{"Disziplin", 5};
    Textfeld EKlasse{"EKlasse", 3};
    Textfeld MDisziplin{"MDisziplin", 5};
    Textfeld MKlasse{"MKlasse", 3};
    Textfeld MannschNr{"MannschNr", 2};
    Textfeld VereinNr{"VereinNr", 9};
    Textfeld MVereinNr{"MVereinNr", 9};
    Textfeld WaffenGrp{"WaffenGrp", 3};
    Zahlfeld Ident{"Ident"};
};
inline constexpr StartFelder Start{};

} // namespace Felder

} // namespace Austauschformat
