/*
 * Fills a Database with the fixture through parameterized INSERTs. anlegen() writes the club, two
 * events, classes, disciplines, admission rows, fifteen members and the sport year inside one
 * transaction and calls bestaetigen() only after the last of them. Master data sits in local
 * arrays of plain structs, and each loop turns one entry into one INSERT. sportjahrSetzen()
 * deletes before it inserts, so it can run again on a filled database. mitgliedAnlegen() and
 * startAnlegen() can also be called on their own after anlegen().
 */
#include "regelfixture.h"

#include "database.h"
#include "kemtsettings.h"

#include <QVariantList>

namespace RegelFixture {

namespace {

// One KLASSE row: code, name, age range von to bis, sex, handicap code and the comma-terminated
// list of higher classes ("" for none).
struct Klasse
{
    const char *code;
    const char *name;
    int von;
    int bis;
    const char *geschlecht;
    const char *behindert;
    const char *hoehere;
};

// One DISKLA row: discipline and class, the comma-terminated class lists for single (AbwEKlasse)
// and team (AbwMKlasse) results, the team discipline reached next ("" for none) and AnzWertung.
struct DisKla
{
    const char *disziplin;
    const char *klasse;
    const char *einzel;
    const char *mannschaft;
    const char *mDisziplin;
    int anzWertung;
};

void klassenAnlegen(Database &db)
{
    // All rows belong to event Veranstaltung; event 2 gets no classes.
    const Klasse klassen[] = {
        {"10", "Schützenklasse", 21, 40, "M", "N", ""},
        {"11", "Damenklasse", 21, 40, "W", "N", ""},
        {"20", "Altersklasse", 41, 55, "M", "N", ""},
        {"21", "Damenaltersklasse", 41, 55, "W", "N", ""},
        {"25", "Seniorenklasse", 46, 99, "M", "N", ""},
        {"50", "Junioren", 18, 20, "M", "N", "10,20,"},
        {"51", "Juniorinnen", 18, 20, "W", "N", "11,"},
        {"90", "Behinderte mit Federbock", 0, 99, "M", "K", ""},
        {"92", "Behinderte ohne Federbock", 0, 99, "M", "R", ""},
    };
    for (const Klasse &k : klassen) {
        // The code fills both Klasse and Kurz and Zusatz stays empty; only the name goes through
        // fromUtf8, as it holds umlauts.
        db.ausfuehren(QStringLiteral("INSERT INTO KLASSE (Ident, Klasse, Name, Zusatz, Kurz, VonAlter, BisAlter, "
                                     "Geschlecht, Behindert, HlKlasse) VALUES (?, ?, ?, '', ?, ?, ?, ?, ?, ?)"),
                      {Veranstaltung, k.code, QString::fromUtf8(k.name), k.code, k.von, k.bis, k.geschlecht,
                       k.behindert, k.hoehere});
    }
}

void disziplinenAnlegen(Database &db)
{
    // Thirteen disciplines of event 1, each stored with OlDisziplin 'J'.
    const std::pair<const char *, const char *> disziplinen[] = {
        {"110", "Luftgewehr"},     {"111", "Luftgewehr Auflage"}, {"120", "Luftpistole"},
        {"121", "LP Mannschaft"},  {"130", "KK liegend"},         {"131", "KK liegend Mannschaft"},
        {"132", "KK liegend Kreis"}, {"140", "KK 3x20"},          {"141", "KK 3x20 Mannschaft"},
        {"142", "KK 3x20 Kreis"},  {"143", "KK 3x20 Bezirk"},     {"150", "Sportpistole"},
        {"160", "Zimmerstutzen"},
    };
    for (const auto &[code, name] : disziplinen) {
        db.ausfuehren(QStringLiteral("INSERT INTO DISZIPLIN (Ident, Disziplin, Name, Kurz, OlDisziplin) "
                                     "VALUES (?, ?, ?, ?, 'J')"),
                      {Veranstaltung, code, name, code});
    }
    // Event 2 gets only discipline 110, without OlDisziplin and without any DISKLA row.
    db.ausfuehren(QStringLiteral("INSERT INTO DISZIPLIN (Ident, Disziplin, Name, Kurz) VALUES (?, '110', 'Luftgewehr', '110')"),
                  {AndereVeranstaltung});

    // A nonempty MDisziplin points on to the row of that discipline for the same class: 120 to
    // 121, 130 to 131 to 132, 140 to 141 to 142 to 143, and 150 to 159, which has no row. Rows
    // with team list "XX," have AnzWertung 0, all others 3.
    const DisKla zulassungen[] = {
        {"110", "10", "10,", "10,", "", 3},      {"110", "11", "11,10,", "10,", "", 3},
        {"110", "20", "20,10,", "20,10,", "", 3}, {"110", "21", "21,11,", "20,", "", 3},
        {"110", "50", "50,", "XX,", "", 0},      {"110", "51", "51,", "XX,", "", 0},
        {"110", "90", "90,", "XX,", "", 0},      {"111", "25", "25,", "25,", "", 3},
        {"111", "92", "92,", "XX,", "", 0},      {"120", "10", "10,", "XX,", "121", 0},
        {"120", "20", "20,", "20,", "", 3},      {"121", "10", "10,", "10,20,", "", 3},
        {"130", "10", "10,", "XX,", "131", 0},   {"131", "10", "10,", "XX,", "132", 0},
        {"132", "10", "10,", "10,", "", 3},      {"140", "10", "10,", "XX,", "141", 0},
        {"141", "10", "10,", "XX,", "142", 0},   {"142", "10", "10,", "XX,", "143", 0},
        {"143", "10", "10,", "10,", "", 3},      {"150", "10", "10,", "XX,", "159", 0},
        {"160", "20", "25,", "XX,", "", 0},
    };
    for (const DisKla &z : zulassungen) {
        // Every row gets 4 series, 400 for single results, 1200 for team results, MDisziplinAnz 0
        // and an empty OlDisziGrp.
        db.ausfuehren(QStringLiteral("INSERT INTO DISKLA (Ident, Disziplin, Klasse, AbwEKlasse, AbwMKlasse, AnzSerien, "
                                     "AnzWertung, ErgebEinzel, ErgebMannsch, MDisziplin, MDisziplinAnz, OlDisziGrp) "
                                     "VALUES (?, ?, ?, ?, ?, 4, ?, 400, 1200, ?, 0, '')"),
                      {Veranstaltung, z.disziplin, z.klasse, z.einzel, z.mannschaft, z.anzWertung, z.mDisziplin});
    }
}

} // namespace

void anlegen(Database &db)
{
    // All inserts below run inside this transaction.
    Transaktion t(db);
    db.ausfuehren(QStringLiteral("INSERT INTO VEREIN (VereinNr, Titel, Abkuerzung, Name) VALUES (?, ?, ?, ?)"),
                  {VereinNr, QStringLiteral("Schützenverein Fixtur e.V."), QStringLiteral("SVF"),
                   QStringLiteral("SV Fixtur")});
    // Both events use Verband '20' with Frei and Behindert 'N'; only their idents and names
    // differ.
    db.ausfuehren(QStringLiteral("INSERT INTO TALBRIX (Ident, Veranstaltung, Bezeichnung, Frei, Behindert, Verband) "
                                 "VALUES (?, ?, ?, 'N', 'N', '20')"),
                  {Veranstaltung, QStringLiteral("KM 2024"), QStringLiteral("Kreismeisterschaft 2024")});
    db.ausfuehren(QStringLiteral("INSERT INTO TALBRIX (Ident, Veranstaltung, Bezeichnung, Frei, Behindert, Verband) "
                                 "VALUES (?, ?, ?, 'N', 'N', '20')"),
                  {AndereVeranstaltung, QStringLiteral("RWK 2024"), QStringLiteral("Rundenwettkampf 2024")});
    klassenAnlegen(db);
    disziplinenAnlegen(db);

    // Ages are measured against Sportjahr 2024, for example 2024 - 2003 = 21, the lowest age of
    // class 10, and 2024 - 2004 = 20, the top of junior class 50.
    mitgliedAnlegen(db, Adler, "Adler", "Bernd", "2003", "M", "N");
    mitgliedAnlegen(db, Brand, "Brand", "Carl", "1984", "M", "N");
    mitgliedAnlegen(db, Christ, "Christ", "Dieter", "1983", "M", "N");
    mitgliedAnlegen(db, Dorn, "Dorn", "Emil", "2004", "M", "N");
    mitgliedAnlegen(db, Eck, "Eck", "Frieda", "1990", "W", "N");
    mitgliedAnlegen(db, Fink, "Fink", "Georg", "1970", "M", "N");
    mitgliedAnlegen(db, Gast, "Gast", "Hanna", "1994", "W", "R");
    mitgliedAnlegen(db, Hahn, "Hahn", "Ingo", "1985", "M", "K");
    // The optional last argument sets HlKlasse: "10" is an existing class and "77" is not.
    mitgliedAnlegen(db, Igel, "Igel", "Jan", "2005", "M", "N", "10");
    mitgliedAnlegen(db, Jung, "Jung", "Kai", "2005", "M", "N", "77");
    // Edge cases: Kern has an empty handicap code, and Lind's year "19x0" is not a number.
    mitgliedAnlegen(db, Kern, "Kern", "Lars", "1990", "M", "");
    mitgliedAnlegen(db, Lind, "Lind", "Max", "19x0", "M", "N");
    mitgliedAnlegen(db, Moor, "Moor", "Nina", "2010", "W", "N");
    mitgliedAnlegen(db, Nagel, "Nagel", "Otto", "1974", "M", "K", "92");
    mitgliedAnlegen(db, Ohm, "Ohm", "Paul", "1960", "M", "N");

    // Written inside the same transaction, so the year is confirmed together with the master data.
    sportjahrSetzen(db, Sportjahr);
    t.bestaetigen();
}

void einstellungenVerbinden(TKemtSettings &einstellungen, Database &db)
{
    // The settings keep a pointer to db, so db must outlive their use.
    einstellungen.Connection = &db;
    einstellungen.SetProgramm(QStringLiteral("TALBRIX"));
    einstellungen.SetBenutzer(TKemtSettings::AlleBenutzer);
    einstellungen.SetAllUsers(true);
}

void sportjahrSetzen(Database &db, int jahr)
{
    // Deleting first leaves exactly one Sportjahr row for AlleBenutzer, however often this runs.
    db.ausfuehren(QStringLiteral("DELETE FROM EINSTELLUNGEN WHERE Programm = 'TALBRIX' AND Benutzer = ? "
                                 "AND Bereich = 'Verband' AND Name = 'Sportjahr'"),
                  {TKemtSettings::AlleBenutzer});
    // The year is stored as text, for example 2024 as "2024".
    db.ausfuehren(QStringLiteral("INSERT INTO EINSTELLUNGEN (Programm, Benutzer, Bereich, Name, Wert) "
                                 "VALUES ('TALBRIX', ?, 'Verband', 'Sportjahr', ?)"),
                  {TKemtSettings::AlleBenutzer, QString::number(jahr)});
}

void mitgliedAnlegen(Database &db, const QString &nr, const QString &name, const QString &vorname,
                     const QString &jahrgang, const QString &geschlecht, const QString &behindert,
                     const QString &hlKlasse)
{
    // Every member is born on 1 January, gets OrgMitglNr equal to the member number and UZeichen
    // 0; a null hlKlasse (the default) is replaced by an empty, non-null string.
    db.ausfuehren(QStringLiteral("INSERT INTO MITGLIED (MitglNr, Name, Vorname, Titel, GebName, Tag, Monat, Jahrgang, "
                                 "Geschlecht, Behindert, HlKlasse, OrgMitglNr, UZeichen) "
                                 "VALUES (?, ?, ?, NULL, '', '1', '1', ?, ?, ?, ?, ?, 0)"),
                  {nr, name, vorname, jahrgang, geschlecht, behindert, hlKlasse.isNull() ? QStringLiteral("") : hlKlasse,
                   nr});
}

void startAnlegen(Database &db, const Start &s)
{
    // Fixed for each start: Abmeldung and Behindert 'N', empty Qual and WaffenGrp, the fixture's
    // VereinNr, and OrgMitglNr copied from the member number.
    db.ausfuehren(QStringLiteral("INSERT INTO ERGEBNIS (Ident, MitglNr, Disziplin, EKlasse, MDisziplin, MKlasse, "
                                 "MannschNr, MVereinNr, Ergebnis, Abmeldung, Qual, WaffenGrp, VereinNr, Behindert, "
                                 "OrgMitglNr) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 'N', '', '', ?, 'N', ?)"),
                  {s.ident, s.mitglNr, s.disziplin, s.eKlasse, s.mDisziplin, s.mKlasse, s.mannschNr, s.mVereinNr,
                   s.ergebnis, VereinNr, s.mitglNr});
}

} // namespace RegelFixture
