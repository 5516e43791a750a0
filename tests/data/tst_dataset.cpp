/*
 * Exercises the Dataset class against a freshly filled test database. It covers opening tables and
 * queries, moving between rows, insert, edit, save, cancel and delete with their hooks, filters,
 * seeks, computed fields, in-memory sorting, value conversion, signals and reports of outside
 * changes. Each test builds a Vereinsdaten, which opens a TestUmgebung into its Database and
 * inserts five members, and then binds one or more Dataset objects to that database. Tests drive
 * the dataset only through its public calls and check its state, position and values against what
 * Database::wert and Database::abfrage read directly from the tables. Hooks are plain function
 * members assigned on the dataset, and each data-driven test pairs a _data slot that builds rows
 * with the slot that reads them through QFETCH.
 */
#include "database.h"
#include "dataset.h"
#include "fehler.h"
#include "testumgebung.h"

#include <QSignalSpy>
#include <QSqlRecord>
#include <QtTest>

namespace {

// The moves of a dataset the move tests run by name; false for an unknown name.
bool bewegen(Dataset &ds, const QString &bewegung)
{
    // Every lambda captures ds by reference, so it runs against the caller's dataset. geheZu
    // targets position 3, and geheZuRowid first reads the row id stored at position 3 and
    // dereferences it, which relies on the dataset having at least four rows, as the five members
    // give.
    const QHash<QString, std::function<void()>> bewegungen{
        {"naechsterSatz", [&] { ds.naechsterSatz(); }},
        {"vorherigerSatz", [&] { ds.vorherigerSatz(); }},
        {"ersterSatz", [&] { ds.ersterSatz(); }},
        {"letzterSatz", [&] { ds.letzterSatz(); }},
        {"geheZu", [&] { ds.geheZu(3); }},
        {"geheZuRowid", [&] { ds.geheZuRowid(*ds.rowidIn(3)); }},
        {"suchen", [&] { ds.suchen({"Name"}, {"Zander"}); }},
        {"einfuegen", [&] { ds.einfuegen(); }},
        {"aktualisieren", [&] { ds.aktualisieren(); }},
    };
    // An unknown name runs nothing and returns false, so a caller wrapping the call in QVERIFY
    // fails on a mistyped data row instead of passing without moving.
    if (!bewegungen.contains(bewegung))
        return false;
    bewegungen.value(bewegung)();
    return true;
}

// Five members whose German name order (Äbel with A) differs from their number order.
struct Vereinsdaten
{
    // Each member goes in as one parameterised INSERT. Titel is null for three members, empty text
    // for one and "Dr." for one, Jahrgang is 1970 three times, and UZeichen holds 1, 0, 1, 0, 2;
    // the filter, seek and conversion tests rely on exactly this mix.
    Vereinsdaten()
    {
        umgebung.oeffnen(db);
        const QVariant kein = nullText();
        const QList<QVariantList> mitglieder = {
            {"00000001", "Müller", "Anna", "1970", 1, kein},
            {"00000002", "meier", "Bernd", "1980", 0, ""},
            {"00000003", "Äbel", "Carla", "1970", 1, "Dr."},
            {"00000004", "D'Amato", "Dario", "1990", 0, kein},
            {"00000005", "Zander", "Emil", "1970", 2, kein},
        };
        for (const QVariantList &m : mitglieder)
            db.ausfuehren("INSERT INTO MITGLIED (MitglNr, Name, Vorname, Jahrgang, UZeichen, Titel) VALUES (?, ?, ?, ?, ?, ?)", m);
    }

    // Sorting by Name and then Vorname makes the rows follow namensfolge. Position 0 is then
    // member 00000003, 1 is 00000004, 2 is 00000002, 3 is 00000001 and 4 is 00000005; the tests'
    // geheZu and letzterSatz targets follow this table.
    void mitgliederTabelle(Dataset &ds)
    {
        ds.setTabelle("MITGLIED", {"Name", "Vorname"});
        ds.oeffnen();
    }

    // Reads one column of one member straight from the table, past any dataset, so a test sees
    // what was really stored. The column name is pasted into the statement and only the member
    // number is bound; a member that no longer exists reads back as a null QVariant, as the delete
    // test checks.
    QVariant inDb(const QString &spalte, const QString &mitglNr)
    {
        return db.wert(QStringLiteral("SELECT %1 FROM MITGLIED WHERE MitglNr = ?").arg(spalte), {mitglNr});
    }

    // umgebung is declared before db, so it is constructed first and destroyed last, around the
    // database it opened.
    TestUmgebung umgebung;
    Database db;
};

// The five names in the order the dataset must show them: the umlaut sorts with its base letter,
// the apostrophe does not split the name, and letter case is ignored, so the lower-case name falls
// between the D and the M with umlaut.
const QStringList namensfolge{"Äbel", "D'Amato", "meier", "Müller", "Zander"};

// Reads the Name of every visible row by index through wertIn. The delete test checks the position
// right after calling this, so reading this way leaves the current row where it was.
QStringList namen(const Dataset &ds)
{
    QStringList liste;
    for (int i = 0; i < ds.anzahl(); ++i)
        liste << ds.wertIn(i, "Name").toString();
    return liste;
}

// Records every hook in the order it runs.
void protokollieren(Dataset &ds, QStringList &p)
{
    // Every hook captures p by reference, so p has to outlive every call on the dataset that can
    // fire a hook; the tests keep both as locals of the same function.
    ds.vorEinfuegen = [&p](Dataset &) { p << "vorEinfuegen"; };
    ds.nachEinfuegen = [&p](Dataset &) { p << "nachEinfuegen"; };
    ds.vorBearbeiten = [&p](Dataset &) { p << "vorBearbeiten"; };
    ds.vorSpeichern = [&p](Dataset &) { p << "vorSpeichern"; };
    ds.nachSpeichern = [&p](Dataset &) { p << "nachSpeichern"; };
    ds.vorLoeschen = [&p](Dataset &) { p << "vorLoeschen"; };
    ds.beimLoeschen = [&p](Dataset &) { p << "beimLoeschen"; };
    ds.nachLoeschen = [&p](Dataset &) { p << "nachLoeschen"; };
    ds.nachAbbrechen = [&p](Dataset &) { p << "nachAbbrechen"; };
    ds.nachBewegen = [&p](Dataset &) { p << "nachBewegen"; };
}

// Opens the members on the dataset and leaves its second row (position 1) being edited, "Vorname" changed;
// the row's member number.
QString zweiteZeileBearbeiten(Vereinsdaten &v, Dataset &ds)
{
    // The member number is read before editing starts, so callers can find this row in the table
    // after the dataset has moved on; with mitgliederTabelle's order it is 00000004.
    v.mitgliederTabelle(ds);
    ds.geheZu(1);
    const QString nr = ds.text("MitglNr");
    ds.bearbeiten();
    ds.setWert("Vorname", "Geändert");
    return nr;
}

} // namespace

// Each private slot is one QtTest case; a slot ending in _data builds the table its namesake reads
// with QFETCH, and the namesake then runs once for each newRow.
class TstDataset : public QObject
{
    Q_OBJECT

private slots:
    void tabelleOeffnen();
    void abfrageSchreibtInAenderungstabelle_data();
    void abfrageSchreibtInAenderungstabelle();
    void abfrageOhneAenderungstabelleIstNurLesbar();
    void abfrageOhneSelectNichtAenderbar();
    void navigation_data();
    void navigation();
    void einfuegenUndSpeichern();
    void einfuegenAbbrechen();
    void bearbeitenAbbrechen();
    void pruefungWirft_data();
    void pruefungWirft();
    void pruefungVerwirftDenSatzSelbst();
    void eindeutigkeitVerletzt_data();
    void eindeutigkeitVerletzt();
    void bewegenSpeichertZuerst_data();
    void bewegenSpeichertZuerst();
    void bewegenNachNeuerBearbeitung_data();
    void bewegenNachNeuerBearbeitung();
    void bewegenNachEndloserBearbeitung_data();
    void bewegenNachEndloserBearbeitung();
    void nachSpeichernDarfNeuLesen();
    void nurGeaenderteSpaltenWerdenGeschrieben();
    void verschwundenerSatz();
    void loeschen();
    void zeileInzwischenGeaendert_data();
    void zeileInzwischenGeaendert();
    void loeschenInzwischenGeaendert_data();
    void loeschenInzwischenGeaendert();
    void loeschenMitAbhaengigenGanzOderGarNicht_data();
    void loeschenMitAbhaengigenGanzOderGarNicht();
    void loeschenInSchleife();
    void filter_data();
    void filter();
    void filterSchalten();
    void suchen_data();
    void suchen();
    void berechnetesFeld();
    void aktualisierenBehaeltPosition();
    void umwandlung_data();
    void umwandlung();
    void reihenfolgeWieOrderBy_data();
    void reihenfolgeWieOrderBy();
    void werteWieDerTreiber_data();
    void werteWieDerTreiber();
    void lesefehlerWieDerTreiber();
    void signale();
    void schliessenVerwirft();
    void fremdeAenderungWirdGelesen_data();
    void fremdeAenderungWirdGelesen();
    void gelesenWirdErstNachDerBearbeitung();
    void feldGeaendert();
};

// Follows the dataset from Inaktiv to Lesen and back. The field list must equal the table's
// columns with the row id left out, the first row is current with bof set, and closing must empty
// the dataset so that both bof and eof hold.
void TstDataset::tabelleOeffnen()
{
    Vereinsdaten v;
    Dataset ds(v.db);
    QCOMPARE(ds.zustand(), Dataset::Zustand::Inaktiv);
    v.mitgliederTabelle(ds);

    QCOMPARE(ds.zustand(), Dataset::Zustand::Lesen);
    QCOMPARE(ds.felder(), v.db.spalten("MITGLIED"));
    QVERIFY(!ds.hatFeld(Dataset::RowidSpalte));
    QCOMPARE(namen(ds), namensfolge);
    QCOMPARE(ds.position(), 0);
    QVERIFY(ds.amAnfang());
    QVERIFY(!ds.amEnde());
    QCOMPARE(ds.text("vorname"), QStringLiteral("Carla")); // field names ignore case
    QVERIFY(ds.rowid().has_value());
    QVERIFY(ds.istAenderbar());
    // An unknown field name is an error, not a null value, so a misspelt field cannot pass
    // unnoticed.
    QVERIFY_THROWS_EXCEPTION(Fehler, ds.wert("Gibtsnicht"));

    ds.schliessen();
    QCOMPARE(ds.zustand(), Dataset::Zustand::Inaktiv);
    QCOMPARE(ds.anzahl(), 0);
    QVERIFY(ds.amAnfang() && ds.amEnde());
}

// All four statements select the members of 1970 sorted by name and differ only in layout: CRLF
// breaks and mixed case, leading whitespace and tabs, and a statement that already selects rowid
// under the alias _rowid_ next to an extra computed column.
void TstDataset::abfrageSchreibtInAenderungstabelle_data()
{
    QTest::addColumn<QString>("sql");
    QTest::newRow("rowid wird eingefügt") << "SELECT * FROM MITGLIED WHERE Jahrgang = ? ORDER BY Name COLLATE DEUTSCH";
    QTest::newRow("Zeilenumbrüche") << "Select *\r\nFrom Mitglied\r\nWHERE Jahrgang = ?\r\nORDER BY Name COLLATE DEUTSCH";
    QTest::newRow("Leerraum vorn und nach select")
        << "\r\n \tselect\t\t* FROM MITGLIED WHERE Jahrgang = ? ORDER BY Name COLLATE DEUTSCH";
    QTest::newRow("eigene rowid mit Alias")
        << "SELECT M.rowid AS _rowid_, M.*, 'x' AS Extra FROM MITGLIED M WHERE M.Jahrgang = ? ORDER BY M.Name COLLATE DEUTSCH";
}

// The three 1970 members sort as 00000003, 00000001, 00000005, so one naechsterSatz reaches
// 00000001. Only that member may get the new first name, and the apostrophe in the value checks
// that the saved value arrives intact.
void TstDataset::abfrageSchreibtInAenderungstabelle()
{
    QFETCH(QString, sql);
    Vereinsdaten v;
    Dataset ds(v.db);
    ds.setSql(sql, {"1970"});
    ds.setAenderungsTabelle("MITGLIED");
    ds.oeffnen();

    QCOMPARE(namen(ds), (QStringList{"Äbel", "Müller", "Zander"}));
    // Whatever row id column the dataset adds to the statement stays out of felder in any
    // spelling.
    QVERIFY(!ds.felder().contains(Dataset::RowidSpalte, Qt::CaseInsensitive));
    ds.naechsterSatz();
    ds.bearbeiten();
    ds.setWert("Vorname", "Ann'Kathrin");
    ds.speichern();
    QCOMPARE(v.inDb("Vorname", "00000001").toString(), QStringLiteral("Ann'Kathrin"));
    QCOMPARE(v.inDb("Vorname", "00000003").toString(), QStringLiteral("Carla"));

    ds.setParameter({"1990"}); // reopens with the new value
    QCOMPARE(namen(ds), QStringList{"D'Amato"});
}

// A grouped query has no change table; the three 1970 members have three different names, so it
// yields three rows. Each write call throws and the dataset stays in Lesen.
void TstDataset::abfrageOhneAenderungstabelleIstNurLesbar()
{
    Vereinsdaten v;
    Dataset ds(v.db);
    ds.setSql("SELECT Name, COUNT(*) AS Anzahl FROM MITGLIED WHERE Jahrgang = ? GROUP BY Name ORDER BY Name", {"1970"});
    ds.oeffnen();
    QCOMPARE(ds.felder(), (QStringList{"Name", "Anzahl"}));
    QCOMPARE(ds.anzahl(), 3);
    QVERIFY(!ds.istAenderbar());
    QVERIFY_THROWS_EXCEPTION(Fehler, ds.bearbeiten());
    QVERIFY_THROWS_EXCEPTION(Fehler, ds.einfuegen());
    QVERIFY_THROWS_EXCEPTION(Fehler, ds.loeschen());
    QCOMPARE(ds.zustand(), Dataset::Zustand::Lesen);

    // An open dataset reopens with its new statement; a failing one leaves it closed.
    QVERIFY_THROWS_EXCEPTION(DatenbankFehler, ds.setSql("SELECT * FROM GIBTSNICHT"));
    QVERIFY(!ds.istOffen());
    // The failed reopen also empties the dataset, so no rows of the old statement remain.
    QCOMPARE(ds.anzahl(), 0);
}

// The row id is put in after SELECT: a statement that starts otherwise cannot be written to.
void TstDataset::abfrageOhneSelectNichtAenderbar()
{
    // The change table is set before the statement, so the check runs when each statement is
    // opened. A WITH clause and a SELECT directly followed by a parenthesis both fail it, and the
    // catch requires that exact part of the message.
    Vereinsdaten v;
    Dataset ds(v.db);
    ds.setAenderungsTabelle("MITGLIED");
    for (const char *sql : {"WITH m AS (SELECT * FROM MITGLIED) SELECT * FROM m", "SELECT(Name) FROM MITGLIED"}) {
        try {
            ds.setSql(QString::fromLatin1(sql));
            ds.oeffnen();
            // Reached only if the statement was accepted and opened, which this test counts as a
            // failure.
            QFAIL(sql);
        } catch (const Fehler &f) {
            QVERIFY2(f.meldung().contains(QLatin1String("beginnt nicht mit SELECT")), qPrintable(f.meldung()));
        }
        QVERIFY(!ds.istOffen());
    }
}

// Each row gives how many members the LIMIT lets through, the moves as letters separated by
// blanks, and the expected position and end flags. Moves stop at the ends: a next past the last
// row stays on it with eof set, a previous before the first stays at 0 with bof set, and an empty
// result stays at -1 with both flags.
void TstDataset::navigation_data()
{
    QTest::addColumn<int>("zeilen");
    QTest::addColumn<QString>("schritte"); // e erster, l letzter, n nächster, v vorheriger, g<n> geheZu
    QTest::addColumn<int>("position");
    QTest::addColumn<bool>("bof");
    QTest::addColumn<bool>("eof");

    QTest::newRow("geöffnet") << 3 << "" << 0 << true << false;
    QTest::newRow("nächster") << 3 << "n" << 1 << false << false;
    // letzterSatz alone sets eof, while geheZu clamped from 9 to the last position 2 does not, so
    // eof depends on how the last row was reached and not on the position alone.
    QTest::newRow("letzter") << 3 << "l" << 2 << false << true;
    QTest::newRow("über das Ende") << 3 << "l n" << 2 << false << true;
    QTest::newRow("bis ans Ende") << 3 << "n n n" << 2 << false << true;
    QTest::newRow("vor den Anfang") << 3 << "v" << 0 << true << false;
    QTest::newRow("zurück vom Ende") << 3 << "l v" << 1 << false << false;
    QTest::newRow("zurück zum ersten") << 3 << "n v" << 0 << false << false;
    QTest::newRow("erster") << 3 << "l e" << 0 << true << false;
    QTest::newRow("geheZu") << 3 << "g1" << 1 << false << false;
    QTest::newRow("geheZu geklemmt") << 3 << "g9" << 2 << false << false;
    // With one row, a next cannot move: the position stays 0, eof becomes true and bof turns
    // false, so the flags reflect the last move rather than only the position.
    QTest::newRow("eine Zeile, nächster") << 1 << "n" << 0 << false << true;
    QTest::newRow("leer") << 0 << "" << -1 << true << true;
    QTest::newRow("leer, bewegt") << 0 << "n l v g2" << -1 << true << true;
}

void TstDataset::navigation()
{
    QFETCH(int, zeilen);
    QFETCH(QString, schritte);
    QFETCH(int, position);
    QFETCH(bool, bof);
    QFETCH(bool, eof);

    Vereinsdaten v;
    Dataset ds(v.db);
    // The limit is bound as a parameter; ordering by member number keeps the rows fixed for each
    // row count.
    ds.setSql("SELECT * FROM MITGLIED ORDER BY MitglNr LIMIT ?", {zeilen});
    ds.oeffnen();
    // Blanks separate the steps; the first character picks the move, and for g the rest is the
    // target position, so "g9" calls geheZu(9). An unknown letter does nothing.
    for (const QString &s : schritte.split(u' ', Qt::SkipEmptyParts)) {
        switch (s.at(0).unicode()) {
        case 'e': ds.ersterSatz(); break;
        case 'l': ds.letzterSatz(); break;
        case 'n': ds.naechsterSatz(); break;
        case 'v': ds.vorherigerSatz(); break;
        case 'g': ds.geheZu(s.mid(1).toInt()); break;
        }
    }
    QCOMPARE(ds.position(), position);
    QCOMPARE(ds.amAnfang(), bof);
    QCOMPARE(ds.amEnde(), eof);

    // The loop the rules use visits every row once.
    int besucht = 0;
    // With three rows the body runs at positions 0, 1 and 2, and only the third naechsterSatz,
    // which cannot move, sets eof, giving 3. With no rows ersterSatz already leaves eof set and
    // the body never runs, giving 0.
    for (ds.ersterSatz(); !ds.amEnde(); ds.naechsterSatz())
        ++besucht;
    QCOMPARE(besucht, zeilen);
}

// Inserting from position 1 appends the new row at the end, position 5 of six, runs the two insert
// hooks and then the move hook, and gives a row with null fields, no row id and nothing marked as
// changed yet.
void TstDataset::einfuegenUndSpeichern()
{
    Vereinsdaten v;
    Dataset ds(v.db);
    v.mitgliederTabelle(ds);
    ds.geheZu(1);
    QStringList p;
    protokollieren(ds, p);

    ds.einfuegen();
    QCOMPARE(p, (QStringList{"vorEinfuegen", "nachEinfuegen", "nachBewegen"}));
    QCOMPARE(ds.zustand(), Dataset::Zustand::Einfuegen);
    QCOMPARE(ds.anzahl(), 6);
    QCOMPARE(ds.position(), 5);
    QVERIFY(ds.istNull("Name"));
    QVERIFY(!ds.rowid().has_value());
    QVERIFY(!ds.istGeaendert());

    ds.setWert("MitglNr", "00000009");
    ds.setWert("Name", "O'Brien");
    ds.setWert("UZeichen", "7"); // the column's type turns the text into a number
    QVERIFY(ds.istGeaendert());
    p.clear();
    // The save stays on the same row, so only the two save hooks run and no move hook.
    ds.speichern();
    QCOMPARE(p, (QStringList{"vorSpeichern", "nachSpeichern"}));
    QCOMPARE(ds.zustand(), Dataset::Zustand::Lesen);
    QVERIFY(ds.rowid().has_value());
    QCOMPARE(ds.position(), 5); // stays where it was inserted until the rows are read again
    QCOMPARE(ds.wert("UZeichen").typeId(), int(QMetaType::LongLong)); // read back as stored
    QCOMPARE(v.inDb("Name", "00000009").toString(), QStringLiteral("O'Brien"));
    QCOMPARE(v.db.wert("SELECT rowid FROM MITGLIED WHERE MitglNr = '00000009'").toLongLong(), *ds.rowid());
    QVERIFY(v.inDb("Vorname", "00000009").isNull());

    // Reading again sorts the saved row by name: it falls between the M with umlaut and the Z, so
    // the same row comes back at position 4.
    ds.aktualisieren();
    QCOMPARE(ds.text("Name"), QStringLiteral("O'Brien"));
    QCOMPARE(ds.position(), 4);
}

// Cancelling removes the appended row and returns to position 2, where the insert started; the
// cancel hook fires and then a second move hook for the way back. The table keeps its five
// members.
void TstDataset::einfuegenAbbrechen()
{
    Vereinsdaten v;
    Dataset ds(v.db);
    v.mitgliederTabelle(ds);
    ds.geheZu(2);
    QStringList p;
    protokollieren(ds, p);

    ds.einfuegen();
    ds.setWert("Name", "Neu");
    ds.abbrechen();
    QCOMPARE(p, (QStringList{"vorEinfuegen", "nachEinfuegen", "nachBewegen", "nachAbbrechen", "nachBewegen"}));
    QCOMPARE(ds.zustand(), Dataset::Zustand::Lesen);
    QCOMPARE(ds.anzahl(), 5);
    QCOMPARE(ds.position(), 2);
    QCOMPARE(ds.text("Name"), QStringLiteral("meier"));
    QCOMPARE(v.db.wert("SELECT COUNT(*) FROM MITGLIED").toInt(), 5);

    // A refusing before-insert hook leaves everything as it was.
    ds.vorEinfuegen = [](Dataset &) { throw EingabeFehler("nein"); };
    // vorEinfuegen runs before any row is appended, so its exception leaves state, row count and
    // position untouched.
    QVERIFY_THROWS_EXCEPTION(EingabeFehler, ds.einfuegen());
    QCOMPARE(ds.zustand(), Dataset::Zustand::Lesen);
    QCOMPARE(ds.anzahl(), 5);
    QCOMPARE(ds.position(), 2);

    // Cancelling the insert into an empty dataset leaves it empty.
    Dataset leer(v.db);
    // No member number matches the parameter, so the dataset opens empty. The insert makes the new
    // row position 0, and the cancel returns to -1 with both flags set instead of to a row that
    // never existed.
    leer.setSql("SELECT * FROM MITGLIED WHERE MitglNr = ?", {"keins"});
    leer.setAenderungsTabelle("MITGLIED");
    leer.oeffnen();
    leer.einfuegen();
    QCOMPARE(leer.position(), 0);
    leer.abbrechen();
    QCOMPARE(leer.position(), -1);
    QVERIFY(leer.amAnfang() && leer.amEnde());
}

// Editing runs only vorBearbeiten and no move hook. The cancel restores every value read,
// including a title set to null while editing, and writes nothing.
void TstDataset::bearbeitenAbbrechen()
{
    Vereinsdaten v;
    Dataset ds(v.db);
    v.mitgliederTabelle(ds);
    QStringList p;
    protokollieren(ds, p);
    ds.bearbeiten();
    ds.setWert("Name", "Anders");
    ds.setWert("Titel", QString()); // a null QString is null
    QVERIFY(ds.istNull("Titel"));
    ds.abbrechen();
    QCOMPARE(p, (QStringList{"vorBearbeiten", "nachAbbrechen"}));
    QCOMPARE(ds.text("Name"), QStringLiteral("Äbel"));
    QCOMPARE(ds.text("Titel"), QStringLiteral("Dr."));
    QCOMPARE(v.inDb("Name", "00000003").toString(), QStringLiteral("Äbel"));
    QVERIFY_THROWS_EXCEPTION(Fehler, ds.setWert("Name", "x")); // not editing
}

// Both flags combine into four runs: edit or insert, and a check that refuses with EingabeFehler
// or ends silently with Abbruch.
void TstDataset::pruefungWirft_data()
{
    QTest::addColumn<bool>("einfuegen");
    QTest::addColumn<bool>("abbruch"); // Abbruch (silent No) instead of EingabeFehler
    QTest::newRow("bearbeiten, Eingabefehler") << false << false;
    QTest::newRow("bearbeiten, Abbruch") << false << true;
    QTest::newRow("einfügen, Eingabefehler") << true << false;
    QTest::newRow("einfügen, Abbruch") << true << true;
}

// The check sets Titel and then throws. speichern must pass either exception on unchanged, keep
// the state and every typed value, including what the check set, skip nachSpeichern and write
// nothing. Removing the check then lets the same pending row be saved together with the title the
// refused check had set.
void TstDataset::pruefungWirft()
{
    QFETCH(bool, einfuegen);
    QFETCH(bool, abbruch);
    Vereinsdaten v;
    Dataset ds(v.db);
    v.mitgliederTabelle(ds);
    bool nachSpeichern = false;
    ds.vorSpeichern = [abbruch](Dataset &d) {
        d.setWert("Titel", "geprüft"); // checks may set fields before they refuse
        if (abbruch)
            throw Abbruch();
        throw EingabeFehler("Der Vornnme muß ausgefüllt werden.");
    };
    ds.nachSpeichern = [&nachSpeichern](Dataset &) { nachSpeichern = true; };

    if (einfuegen) {
        ds.einfuegen();
        // Only the insert case needs a member number, since the table needs one for a new member.
        ds.setWert("MitglNr", "00000009");
    } else {
        ds.bearbeiten();
    }
    ds.setWert("Name", "Neumann");
    // The state is captured after typing, so the single comparison covers both Einfuegen and
    // Bearbeiten.
    const auto zustand = ds.zustand();
    if (abbruch)
        QVERIFY_THROWS_EXCEPTION(Abbruch, ds.speichern());
    else
        QVERIFY_THROWS_EXCEPTION(EingabeFehler, ds.speichern());

    QCOMPARE(ds.zustand(), zustand);
    QCOMPARE(ds.text("Name"), QStringLiteral("Neumann"));
    QCOMPARE(ds.text("Titel"), QStringLiteral("geprüft"));
    QVERIFY(!nachSpeichern);
    QCOMPARE(v.db.wert("SELECT COUNT(*) FROM MITGLIED WHERE Name = 'Neumann'").toInt(), 0);

    // An empty hook is skipped, so the second save goes through and then runs nachSpeichern.
    ds.vorSpeichern = nullptr;
    ds.speichern();
    QVERIFY(nachSpeichern);
    QCOMPARE(v.db.wert("SELECT COUNT(*) FROM MITGLIED WHERE Name = 'Neumann' AND Titel = 'geprüft'").toInt(), 1);
}

void TstDataset::pruefungVerwirftDenSatzSelbst()
{
    // A check may discard the new row and end the save silently (the member form does so
    // when the officer answers No).
    Vereinsdaten v;
    Dataset ds(v.db);
    v.mitgliederTabelle(ds);
    ds.geheZu(3);
    // The check cancels the insert itself before throwing Abbruch. speichern must then accept the
    // dataset back in Lesen at position 3, where the insert started, with five rows and nothing
    // written.
    ds.vorSpeichern = [](Dataset &d) {
        d.abbrechen();
        throw Abbruch();
    };
    ds.einfuegen();
    ds.setWert("Name", "Verworfen");
    QVERIFY_THROWS_EXCEPTION(Abbruch, ds.speichern());
    QCOMPARE(ds.zustand(), Dataset::Zustand::Lesen);
    QCOMPARE(ds.anzahl(), 5);
    QCOMPARE(ds.position(), 3);
    QCOMPARE(v.db.wert("SELECT COUNT(*) FROM MITGLIED").toInt(), 5);

    // A check must not move the dataset away from the row it is saving.
    ds.vorSpeichern = [](Dataset &d) { d.naechsterSatz(); };
    ds.bearbeiten();
    ds.setWert("Vorname", "Xaver");
    // The move inside the check makes speichern throw Fehler; position, state and the typed first
    // name are what they were before the save began.
    QVERIFY_THROWS_EXCEPTION(Fehler, ds.speichern());
    QCOMPARE(ds.position(), 3);
    QCOMPARE(ds.zustand(), Dataset::Zustand::Bearbeiten);
    QCOMPARE(ds.text("Vorname"), QStringLiteral("Xaver"));
}

// Each row makes a write that a unique key refuses and names one field whose corrected value
// clears it. The last row differs from the stored start only in the letter case of the discipline
// and is expected to be refused all the same.
void TstDataset::eindeutigkeitVerletzt_data()
{
    QTest::addColumn<QString>("tabelle");
    QTest::addColumn<bool>("einfuegen");
    QTest::addColumn<QStringList>("felder");
    QTest::addColumn<QVariantList>("werte");
    QTest::addColumn<QString>("korrekturFeld");
    QTest::addColumn<QVariant>("korrektur");

    QTest::newRow("Mitglied neu, Nummer doppelt")
        << "MITGLIED" << true << QStringList{"MitglNr", "Name"} << QVariantList{"00000002", "Doppelt"} << "MitglNr"
        << QVariant("00000008");
    QTest::newRow("Mitglied geändert, Nummer doppelt")
        << "MITGLIED" << false << QStringList{"MitglNr"} << QVariantList{"00000005"} << "MitglNr" << QVariant("00000008");
    QTest::newRow("Start doppelt")
        << "ERGEBNIS" << true << QStringList{"Ident", "MitglNr", "Disziplin"} << QVariantList{7, "00000001", "1a"}
        << "Disziplin" << QVariant("1b");
    QTest::newRow("Start doppelt, andere Schreibung")
        << "ERGEBNIS" << true << QStringList{"Ident", "MitglNr", "Disziplin"} << QVariantList{7, "00000001", "1A"}
        << "Disziplin" << QVariant("1b");
}

void TstDataset::eindeutigkeitVerletzt()
{
    QFETCH(QString, tabelle);
    QFETCH(bool, einfuegen);
    QFETCH(QStringList, felder);
    QFETCH(QVariantList, werte);
    QFETCH(QString, korrekturFeld);
    QFETCH(QVariant, korrektur);

    Vereinsdaten v;
    // A stored start of member 00000001 in discipline 1a, which the two ERGEBNIS rows collide
    // with.
    v.db.ausfuehren("INSERT INTO ERGEBNIS (Ident, MitglNr, Disziplin, Ergebnis) VALUES (7, '00000001', '1a', 0)");
    Dataset ds(v.db);
    ds.setTabelle(tabelle);
    ds.oeffnen();
    // Counted before the write, so the end can check that an insert added exactly one row and an
    // edit none.
    const int vorher = v.db.wert(QStringLiteral("SELECT COUNT(*) FROM %1").arg(tabelle)).toInt();
    if (einfuegen)
        ds.einfuegen();
    else
        ds.bearbeiten();
    const auto zustand = ds.zustand();
    for (int i = 0; i < felder.size(); ++i)
        ds.setWert(felder.at(i), werte.at(i));

    // The refused write throws the database's exception and leaves the state and each typed value
    // in place, so only the one field has to be corrected.
    QVERIFY_THROWS_EXCEPTION(DatenbankFehler, ds.speichern());
    QCOMPARE(ds.zustand(), zustand);
    for (int i = 0; i < felder.size(); ++i)
        QCOMPARE(ds.text(felder.at(i)), werte.at(i).toString());

    ds.setWert(korrekturFeld, korrektur);
    ds.speichern();
    QCOMPARE(ds.zustand(), Dataset::Zustand::Lesen);
    // After the failed and the corrected save no transaction may remain open, and the corrected
    // value must occur exactly once in its column.
    QCOMPARE(v.db.wert(QStringLiteral("SELECT COUNT(*) FROM %1").arg(tabelle)).toInt(), vorher + (einfuegen ? 1 : 0));
    QCOMPARE(v.db.wert(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(tabelle, korrekturFeld), {korrektur}).toInt(), 1);
    QCOMPARE(v.db.transaktionsTiefe(), 0);
}

// Each operation that can leave the current row runs twice, once with a check that passes and once
// with one that refuses: twelve operations give 24 rows.
void TstDataset::bewegenSpeichertZuerst_data()
{
    QTest::addColumn<QString>("bewegung");
    QTest::addColumn<bool>("pruefungWirft");
    for (const char *b : {"naechsterSatz", "vorherigerSatz", "ersterSatz", "letzterSatz", "geheZu", "geheZuRowid",
                          "suchen", "aktualisieren", "setFilter", "setFilterAktiv", "einfuegen", "setSql"}) {
        QTest::newRow(qPrintable(QStringLiteral("%1, gespeichert").arg(b))) << QString(b) << false;
        QTest::newRow(qPrintable(QStringLiteral("%1, Prüfung verweigert").arg(b))) << QString(b) << true;
    }
}

// With the 1970 filter on, the dataset shows three members and position 1 is 00000001. Every
// operation that leaves the edited row must first save it, running the check exactly once; when
// the check refuses, the operation is abandoned with position, state and typed values kept and
// nothing written.
void TstDataset::bewegenSpeichertZuerst()
{
    QFETCH(QString, bewegung);
    QFETCH(bool, pruefungWirft);
    Vereinsdaten v;
    Dataset ds(v.db);
    v.mitgliederTabelle(ds);
    ds.setFilter({{"Jahrgang", "1970"}});
    // In the setFilterAktiv case the filter stays off here, so switching it on later is a real
    // change that leaves the row.
    if (bewegung != "setFilterAktiv")
        ds.setFilterAktiv(true);
    int pruefungen = 0;
    ds.vorSpeichern = [&](Dataset &) {
        ++pruefungen;
        if (pruefungWirft)
            throw EingabeFehler("Es fehlt das Geburtsdatum");
    };
    ds.geheZu(1);
    const QString nr = ds.text("MitglNr");
    ds.bearbeiten();
    ds.setWert("Vorname", "Geändert");

    // Unlike bewegen, the targets are position 0, and setting a filter, switching it on or
    // replacing the statement also count as moves.
    const QHash<QString, std::function<void()>> bewegungen{
        {"naechsterSatz", [&] { ds.naechsterSatz(); }},
        {"vorherigerSatz", [&] { ds.vorherigerSatz(); }},
        {"ersterSatz", [&] { ds.ersterSatz(); }},
        {"letzterSatz", [&] { ds.letzterSatz(); }},
        {"geheZu", [&] { ds.geheZu(0); }},
        {"geheZuRowid", [&] { ds.geheZuRowid(*ds.rowidIn(0)); }},
        {"suchen", [&] { ds.suchen({"Name"}, {"Zander"}); }},
        {"aktualisieren", [&] { ds.aktualisieren(); }},
        {"setFilter", [&] { ds.setFilter({}); }},
        {"setFilterAktiv", [&] { ds.setFilterAktiv(true); }},
        {"einfuegen", [&] { ds.einfuegen(); }},
        {"setSql", [&] { ds.setSql("SELECT * FROM MITGLIED"); }},
    };
    // A name missing from the table fails here, so a data row with a typo cannot pass without
    // doing anything.
    QVERIFY(bewegungen.contains(bewegung));
    if (pruefungWirft) {
        QVERIFY_THROWS_EXCEPTION(EingabeFehler, bewegungen.value(bewegung)());
        QCOMPARE(ds.position(), 1);
        QCOMPARE(ds.zustand(), Dataset::Zustand::Bearbeiten);
        QCOMPARE(ds.text("Vorname"), QStringLiteral("Geändert"));
        QCOMPARE(ds.text("MitglNr"), nr);
        QVERIFY(v.inDb("Vorname", nr).toString() != QStringLiteral("Geändert"));
    } else {
        bewegungen.value(bewegung)();
        QCOMPARE(v.inDb("Vorname", nr).toString(), QStringLiteral("Geändert"));
    }
    QCOMPARE(pruefungen, 1);
}

void TstDataset::bewegenNachNeuerBearbeitung_data()
{
    QTest::addColumn<QString>("bewegung");
    for (const char *b : {"naechsterSatz", "vorherigerSatz", "ersterSatz", "letzterSatz", "geheZu", "geheZuRowid",
                          "suchen", "einfuegen"})
        QTest::newRow(b) << QString(b);
}

// A grid whose selection follows the dataset opens a cell editor on the row just posted while
// the move that posted it is still under way, and so starts editing that row again. The move
// posts that edit too: the row moved to is never edited with the other row's values as read.
void TstDataset::bewegenNachNeuerBearbeitung()
{
    QFETCH(QString, bewegung);
    Vereinsdaten v;
    Dataset ds(v.db);
    const QString nr = zweiteZeileBearbeiten(v, ds);
    // rasterFolgt lets the listener react only to the first return to Lesen, imitating a grid that
    // starts one new cell edit and then waits.
    bool rasterFolgt = true;
    connect(&ds, &Dataset::zustandGeaendert, &ds, [&] {
        if (rasterFolgt && ds.zustand() == Dataset::Zustand::Lesen) {
            rasterFolgt = false;
            ds.bearbeiten();
        }
    });

    // The move has to save the edit the listener restarted as well; afterwards the listener has
    // fired and the changed first name is stored.
    QVERIFY(bewegen(ds, bewegung));
    QVERIFY(!rasterFolgt);
    QCOMPARE(v.inDb("Vorname", nr).toString(), QStringLiteral("Geändert"));
    // An insert ends in Einfuegen on the appended last row.
    if (bewegung == "einfuegen") {
        QCOMPARE(ds.zustand(), Dataset::Zustand::Einfuegen);
        QCOMPARE(ds.position(), ds.anzahl() - 1);
        return;
    }
    QCOMPARE(ds.zustand(), Dataset::Zustand::Lesen);
    // The move left row 1. Editing, cancelling and saving the target then has to show and store
    // only its own values, which would fail if the restarted edit had carried row 1's values onto
    // it.
    QVERIFY(ds.position() != 1);
    const QString ziel = ds.text("MitglNr");
    const QString name = ds.text("Name");
    // The row moved to is edited and posted as itself; a cancel gives back its own values.
    ds.bearbeiten();
    ds.setWert("Titel", "Prof.");
    ds.abbrechen();
    QCOMPARE(ds.text("MitglNr"), ziel);
    QCOMPARE(ds.text("Name"), name);
    ds.bearbeiten();
    ds.setWert("Titel", "Prof.");
    ds.speichern();
    QCOMPARE(v.inDb("Titel", ziel).toString(), QStringLiteral("Prof."));
    QCOMPARE(v.inDb("Name", ziel).toString(), name);
    QCOMPARE(v.inDb("Vorname", nr).toString(), QStringLiteral("Geändert"));
}

void TstDataset::bewegenNachEndloserBearbeitung_data()
{
    QTest::addColumn<QString>("bewegung");
    for (const char *b : {"naechsterSatz", "geheZu", "suchen", "einfuegen", "aktualisieren"})
        QTest::newRow(b) << QString(b);
}

// A listener that starts editing the row again after every post would keep a move posting
// for ever. The move gives up with a German message instead: the dataset stays on the row,
// still editing, what the first post stored stays, and no other row changes.
void TstDataset::bewegenNachEndloserBearbeitung()
{
    QFETCH(QString, bewegung);
    Vereinsdaten v;
    Dataset ds(v.db);
    const QString nr = zweiteZeileBearbeiten(v, ds);
    // Joins every member's number, name, first name and title, with "-" for a null title, into one
    // string, so a change to any row shows in one comparison.
    const auto bestand = [&v] {
        return v.db.wert("SELECT group_concat(MitglNr || Name || Vorname || ifnull(Titel, '-'), ';') FROM MITGLIED")
            .toString();
    };
    // What the first post of the move stores, and nothing more.
    const QString zeile = nr + ds.text("Name");
    QString gespeichert = bestand();
    // gespeichert is the current table with only this row's stored first name replaced by the
    // typed one; the check below proves the replacement found its text.
    gespeichert.replace(zeile + v.inDb("Vorname", nr).toString(), zeile + QStringLiteral("Geändert"));
    QVERIFY(gespeichert != bestand());
    // Gives up by itself after many rounds, so a move without a bound ends too (and fails).
    int neuBearbeitet = 0;
    connect(&ds, &Dataset::zustandGeaendert, &ds, [&] {
        // The bound of 100 only keeps the test finite; the checks further down require the dataset
        // to give up before reaching it.
        if (ds.zustand() == Dataset::Zustand::Lesen && neuBearbeitet < 100) {
            ++neuBearbeitet;
            ds.bearbeiten();
        }
    });

    // bewegen would return true if the move completed, so the exception with exactly this message
    // has to come first.
    try {
        QVERIFY(bewegen(ds, bewegung));
        QFAIL("the move went on after the row was edited again after every post");
    } catch (const Fehler &f) {
        QCOMPARE(f.meldung(), QStringLiteral("Die Datenmenge kann nicht wechseln: ihr Datensatz wird nach jedem "
                                             "Speichern wieder bearbeitet."));
    }
    // After giving up, the dataset still edits row 1 with the typed value, the table holds only
    // what the first save stored, and no transaction is left open.
    QVERIFY(neuBearbeitet > 0);
    QVERIFY(neuBearbeitet < 100);
    QCOMPARE(ds.zustand(), Dataset::Zustand::Bearbeiten);
    QCOMPARE(ds.position(), 1);
    QCOMPARE(ds.text("MitglNr"), nr);
    QCOMPARE(ds.text("Vorname"), QStringLiteral("Geändert"));
    QCOMPARE(ds.anzahl(), 5);
    QCOMPARE(bestand(), gespeichert);
    QCOMPARE(v.db.transaktionsTiefe(), 0);
}

void TstDataset::nachSpeichernDarfNeuLesen()
{
    // The member form re-runs its search after a save; a move that posted must still land
    // on the row it was meant for.
    Vereinsdaten v;
    Dataset ds(v.db);
    v.mitgliederTabelle(ds);
    // The hook reads all rows again after every save, so the saved row and all others can change
    // position before the move continues.
    ds.nachSpeichern = [](Dataset &d) { d.aktualisieren(); };
    ds.geheZu(4);
    ds.bearbeiten();
    ds.setWert("Name", "Aaron"); // sorts first once the rows are read again
    // The target is kept by row id before the move. After the save and the re-read, the renamed
    // member sorts first and every other row shifts down by one, so geheZu(2) has to land on the
    // row that was at 2 and now sits at 3.
    const qint64 ziel = *ds.rowidIn(2);
    ds.geheZu(2);
    QCOMPARE(*ds.rowid(), ziel);
    QCOMPARE(ds.text("Name"), QStringLiteral("meier"));
    QCOMPARE(ds.position(), 3);
    QCOMPARE(ds.wertIn(0, "Name").toString(), QStringLiteral("Aaron"));

    Dataset abfrage(v.db);
    abfrage.setSql("SELECT * FROM MITGLIED ORDER BY Name COLLATE DEUTSCH");
    abfrage.setAenderungsTabelle("MITGLIED");
    abfrage.oeffnen();
    // Here the hook replaces the whole statement after the save. The dataset must end in Lesen on
    // the two rows the new statement returns and still be writable, so the change table survives
    // setSql.
    abfrage.nachSpeichern = [](Dataset &d) { d.setSql("SELECT * FROM MITGLIED WHERE Name LIKE ? ORDER BY Name COLLATE DEUTSCH", {"M%"}); };
    abfrage.geheZu(2);
    abfrage.bearbeiten();
    abfrage.setWert("Vorname", "Dora");
    abfrage.speichern();
    QCOMPARE(abfrage.zustand(), Dataset::Zustand::Lesen);
    QCOMPARE(namen(abfrage), (QStringList{"meier", "Müller"}));
    QVERIFY(abfrage.istAenderbar());
    QCOMPARE(v.inDb("Vorname", "00000004").toString(), QStringLiteral("Dora"));
}

// A save writes only the fields that were set: a title that another writer stored meanwhile on the
// same member survives, and the dataset then shows it because the row is read back.
void TstDataset::nurGeaenderteSpaltenWerdenGeschrieben()
{
    Vereinsdaten v;
    Dataset ds(v.db);
    v.mitgliederTabelle(ds);
    ds.bearbeiten();
    ds.setWert("Vorname", "Clara");
    v.db.ausfuehren("UPDATE MITGLIED SET Titel = 'Prof.' WHERE MitglNr = '00000003'");
    ds.speichern();
    QCOMPARE(v.inDb("Titel", "00000003").toString(), QStringLiteral("Prof."));
    QCOMPARE(v.inDb("Vorname", "00000003").toString(), QStringLiteral("Clara"));
    QCOMPARE(ds.text("Titel"), QStringLiteral("Prof.")); // the row was read back

    // A post without changes writes nothing and still runs the checks.
    int pruefungen = 0;
    ds.vorSpeichern = [&](Dataset &) { ++pruefungen; };
    ds.bearbeiten();
    ds.speichern();
    QCOMPARE(pruefungen, 1);
    QCOMPARE(ds.zustand(), Dataset::Zustand::Lesen);
}

// The edited member is deleted outside the dataset before the save; the save throws, the dataset
// stays in Bearbeiten and no transaction remains open.
void TstDataset::verschwundenerSatz()
{
    Vereinsdaten v;
    Dataset ds(v.db);
    v.mitgliederTabelle(ds);
    ds.bearbeiten();
    ds.setWert("Vorname", "Clara");
    v.db.ausfuehren("DELETE FROM MITGLIED WHERE MitglNr = '00000003'");
    QVERIFY_THROWS_EXCEPTION(Fehler, ds.speichern());
    QCOMPARE(ds.zustand(), Dataset::Zustand::Bearbeiten);
    QCOMPARE(v.db.transaktionsTiefe(), 0);
}

// Deleting at position 1 runs vorLoeschen, beimLoeschen, nachLoeschen and then the move hook, and
// stays at position 1, which now holds the next name; the deleted member is gone from the table.
void TstDataset::loeschen()
{
    Vereinsdaten v;
    Dataset ds(v.db);
    v.mitgliederTabelle(ds);
    QStringList p;
    protokollieren(ds, p);

    ds.geheZu(1);
    p.clear();
    ds.loeschen();
    QCOMPARE(p, (QStringList{"vorLoeschen", "beimLoeschen", "nachLoeschen", "nachBewegen"}));
    QCOMPARE(namen(ds), (QStringList{"Äbel", "meier", "Müller", "Zander"}));
    QCOMPARE(ds.position(), 1);
    QVERIFY(!ds.amEnde());
    QVERIFY(v.inDb("Name", "00000004").isNull());

    // Four rows remain, so the last row is position 3. After deleting it, the dataset falls back
    // to the new last row, position 2, with eof set.
    ds.letzterSatz();
    ds.bearbeiten(); // a row being edited is deleted with its changes
    ds.setWert("Name", "Weg");
    ds.loeschen();
    QCOMPARE(ds.zustand(), Dataset::Zustand::Lesen);
    QCOMPARE(ds.position(), 2);
    QVERIFY(ds.amEnde());
    QCOMPARE(v.db.wert("SELECT COUNT(*) FROM MITGLIED").toInt(), 3);

    ds.vorLoeschen = [](Dataset &) { throw EingabeFehler("Der Löschvorgang wird abgebrochen."); };
    // A refusing vorLoeschen keeps the three rows both in the dataset and in the table.
    QVERIFY_THROWS_EXCEPTION(EingabeFehler, ds.loeschen());
    QCOMPARE(ds.anzahl(), 3);
    QCOMPARE(v.db.wert("SELECT COUNT(*) FROM MITGLIED").toInt(), 3);

    // Deleting a row being inserted cancels it.
    ds.vorLoeschen = nullptr;
    // Deleting an inserted row only cancels it: the row count stays 3 and the dataset returns to
    // position 2.
    ds.einfuegen();
    ds.loeschen();
    QCOMPARE(ds.anzahl(), 3);
    QCOMPARE(ds.position(), 2);
}

void TstDataset::loeschenInSchleife()
{
    Vereinsdaten v;
    Dataset ds(v.db);
    v.mitgliederTabelle(ds);

    // Delete some rows while walking through the rows: every row is seen once.
    QStringList gesehen;
    // A delete leaves the dataset on the following row, so the loop moves on only when it keeps a
    // row. Members of 1970 are deleted and the others stepped over; deleting the last row sets eof
    // and ends the loop, and each name is seen once.
    for (ds.ersterSatz(); !ds.amEnde();) {
        gesehen << ds.text("Name");
        if (ds.text("Jahrgang") == QLatin1String("1970"))
            ds.loeschen();
        else
            ds.naechsterSatz();
    }
    QCOMPARE(gesehen, namensfolge);
    QCOMPARE(namen(ds), (QStringList{"D'Amato", "meier"}));

    // Delete the filtered rows one by one until none is left.
    ds.setFilter({{"Jahrgang", "1980"}});
    ds.setFilterAktiv(true);
    while (!ds.istLeer())
        ds.loeschen();
    ds.setFilterAktiv(false);
    QCOMPARE(namen(ds), QStringList{"D'Amato"});
    QCOMPARE(v.db.wert("SELECT COUNT(*) FROM MITGLIED").toInt(), 1);
}

// Each row is a filter and the names it must let through in sort order. Text compares without
// regard to case, and an umlaut matches only an umlaut; numbers and texts match across types in
// both directions; an empty text matches only the empty title, and a null condition matches
// nothing, not even the null titles.
void TstDataset::filter_data()
{
    QTest::addColumn<QStringList>("felder");
    QTest::addColumn<QVariantList>("werte");
    QTest::addColumn<QStringList>("erwartet");

    QTest::newRow("Umlaut, andere Schreibung") << QStringList{"Name"} << QVariantList{"MÜLLER"} << QStringList{"Müller"};
    QTest::newRow("klein gegen groß") << QStringList{"Name"} << QVariantList{"MEIER"} << QStringList{"meier"};
    QTest::newRow("Ä am Anfang") << QStringList{"Name"} << QVariantList{"äbel"} << QStringList{"Äbel"};
    QTest::newRow("A ist nicht Ä") << QStringList{"Name"} << QVariantList{"Abel"} << QStringList{};
    QTest::newRow("Apostroph") << QStringList{"Name"} << QVariantList{"d'amato"} << QStringList{"D'Amato"};
    QTest::newRow("Zahl gegen Zahl") << QStringList{"UZeichen"} << QVariantList{1} << QStringList{"Äbel", "Müller"};
    QTest::newRow("Text gegen Zahl") << QStringList{"UZeichen"} << QVariantList{"1"} << QStringList{"Äbel", "Müller"};
    QTest::newRow("Zahl gegen Text") << QStringList{"Jahrgang"} << QVariantList{1970.0} << QStringList{"Äbel", "Müller", "Zander"};
    QTest::newRow("zwei Bedingungen") << QStringList{"Jahrgang", "Vorname"} << QVariantList{"1970", "ANNA"} << QStringList{"Müller"};
    QTest::newRow("leerer Text ist nicht null") << QStringList{"Titel"} << QVariantList{""} << QStringList{"meier"};
    QTest::newRow("null passt nie") << QStringList{"Titel"} << QVariantList{QVariant()} << QStringList{};
    QTest::newRow("keiner") << QStringList{"Name"} << QVariantList{"Niemand"} << QStringList{};
}

// The filter starts from the last row. Switching it on goes to the first match, or to -1 with eof
// set when nothing matches; switching it off brings back all five names in order.
void TstDataset::filter()
{
    QFETCH(QStringList, felder);
    QFETCH(QVariantList, werte);
    QFETCH(QStringList, erwartet);

    Vereinsdaten v;
    Dataset ds(v.db);
    v.mitgliederTabelle(ds);
    ds.letzterSatz();
    QList<Dataset::Bedingung> bedingungen;
    for (int i = 0; i < felder.size(); ++i)
        bedingungen << Dataset::Bedingung{felder.at(i), werte.at(i)};
    ds.setFilter(bedingungen);
    QCOMPARE(ds.anzahl(), 5); // not applied while switched off
    ds.setFilterAktiv(true);

    QCOMPARE(namen(ds), erwartet);
    QCOMPARE(ds.position(), erwartet.isEmpty() ? -1 : 0);
    QCOMPARE(ds.amEnde(), erwartet.isEmpty());
    ds.setFilterAktiv(false);
    QCOMPARE(namen(ds), namensfolge);
}

void TstDataset::filterSchalten()
{
    Vereinsdaten v;
    Dataset ds(v.db);
    ds.setTabelle("MITGLIED", {"Name"});
    ds.setFilter({{"Jahrgang", "1970"}});
    ds.setFilterAktiv(true); // set while closed, applied when opened
    ds.oeffnen();
    QCOMPARE(namen(ds), (QStringList{"Äbel", "Müller", "Zander"}));

    // An inserted row stays visible while inserting and after its post, until re-filtered.
    ds.einfuegen();
    ds.setWert("MitglNr", "00000009");
    ds.setWert("Name", "Bauer");
    ds.setWert("Jahrgang", "2000");
    // The appended row counts as a fourth visible row although its Jahrgang fails the filter. Only
    // setting the filter again, here with its own conditions from filter(), drops it.
    QCOMPARE(ds.anzahl(), 4);
    ds.speichern();
    QCOMPARE(ds.anzahl(), 4);
    QCOMPARE(ds.text("Name"), QStringLiteral("Bauer"));
    ds.setFilter(ds.filter());
    QCOMPARE(namen(ds), (QStringList{"Äbel", "Müller", "Zander"}));

    // Switching on what is already on changes nothing; a seek sees the visible rows only.
    ds.geheZu(2);
    ds.setFilterAktiv(true);
    QCOMPARE(ds.position(), 2);
    // A seek for a name the filter hides returns false.
    QVERIFY(!ds.suchen({"Name"}, {"meier"}));

    // A filter function narrows further.
    ds.setFilterFunktion([](const Dataset &d, int roh) { return d.rohwert(roh, "Vorname").toString().startsWith(u'E'); });
    QCOMPARE(namen(ds), QStringList{"Zander"});
    ds.setFilter({});
    QCOMPARE(namen(ds), QStringList{"Zander"});
    ds.setFilterFunktion(nullptr);
    QCOMPARE(ds.anzahl(), 6);

    // An unknown field in a filter throws, and the rows shown stay as they were.
    QVERIFY_THROWS_EXCEPTION(Fehler, ds.setFilter({{"Gibtsnicht", 1}}));
    QCOMPARE(ds.anzahl(), 6);
}

// Every seek starts at position 2. A hit moves to the first matching row in sort order, a miss
// stays on the row, and text compares without regard to case, apostrophe included.
void TstDataset::suchen_data()
{
    QTest::addColumn<QStringList>("felder");
    QTest::addColumn<QVariantList>("werte");
    QTest::addColumn<QString>("gefunden"); // empty: not found

    QTest::newRow("Schlüssel") << QStringList{"MitglNr"} << QVariantList{"00000004"} << "D'Amato";
    QTest::newRow("Umlaut, groß") << QStringList{"Name"} << QVariantList{"MÜLLER"} << "Müller";
    QTest::newRow("zwei Felder") << QStringList{"Jahrgang", "UZeichen"} << QVariantList{"1970", 2} << "Zander";
    QTest::newRow("erster von mehreren") << QStringList{"Jahrgang"} << QVariantList{"1970"} << "Äbel";
    QTest::newRow("Apostroph") << QStringList{"Name"} << QVariantList{"D'AMATO"} << "D'Amato";
    QTest::newRow("nicht da") << QStringList{"Name", "Vorname"} << QVariantList{"Müller", "Bernd"} << "";
}

void TstDataset::suchen()
{
    QFETCH(QStringList, felder);
    QFETCH(QVariantList, werte);
    QFETCH(QString, gefunden);

    Vereinsdaten v;
    Dataset ds(v.db);
    v.mitgliederTabelle(ds);
    ds.geheZu(2);
    QCOMPARE(ds.suchen(felder, werte), !gefunden.isEmpty());
    QCOMPARE(ds.text("Name"), gefunden.isEmpty() ? QStringLiteral("meier") : gefunden);
    // A list of fields without matching values is refused.
    QVERIFY_THROWS_EXCEPTION(Fehler, ds.suchen({"Name"}, {}));
}

void TstDataset::berechnetesFeld()
{
    Vereinsdaten v;
    Dataset ds(v.db);
    int aufrufe = 0;
    // The function reads other fields of the same row by index, so it also sees the values typed
    // into a row being inserted; a null Name gives an invalid QVariant and so a null field.
    ds.addBerechnetesFeld("AnzeigeName", [&aufrufe](const Dataset &d, int zeile) -> QVariant {
        ++aufrufe;
        if (d.wertIn(zeile, "Name").isNull())
            return QVariant();
        return d.wertIn(zeile, "Name").toString() + ", " + d.wertIn(zeile, "Vorname").toString();
    });
    v.mitgliederTabelle(ds);
    QCOMPARE(aufrufe, 0); // computed only when read

    // The computed field is registered before the table is opened and comes after all the table's
    // columns in felder.
    QCOMPARE(ds.felder().last(), QStringLiteral("AnzeigeName"));
    QVERIFY(ds.hatFeld("anzeigename"));
    QCOMPARE(ds.text("AnzeigeName"), QStringLiteral("Äbel, Carla"));
    QCOMPARE(ds.wertIn(3, "AnzeigeName").toString(), QStringLiteral("Müller, Anna"));
    // A seek compares computed values too, without regard to case, and finds the last row at
    // position 4.
    QVERIFY(ds.suchen({"AnzeigeName"}, {"zander, emil"}));
    QCOMPARE(ds.position(), 4);

    ds.einfuegen();
    QVERIFY(ds.istNull("AnzeigeName"));
    ds.setWert("Name", "Neu");
    ds.setWert("Vorname", "Nina");
    QCOMPARE(ds.text("AnzeigeName"), QStringLiteral("Neu, Nina")); // follows the values being typed
    // A computed field cannot be written, and a new computed field may not take the name of a
    // table column.
    QVERIFY_THROWS_EXCEPTION(Fehler, ds.setWert("AnzeigeName", "x"));
    ds.abbrechen();
    QVERIFY_THROWS_EXCEPTION(Fehler, ds.addBerechnetesFeld("Name", {}));
}

// Reading again keeps the current row by identity. An outside member who sorts first pushes it
// from 2 to 3; once the row itself is deleted the dataset stays at position 3, which then holds
// the next name; with no rows left it goes to -1.
void TstDataset::aktualisierenBehaeltPosition()
{
    Vereinsdaten v;
    Dataset ds(v.db);
    v.mitgliederTabelle(ds);
    ds.geheZu(2);
    QCOMPARE(ds.text("Name"), QStringLiteral("meier"));

    v.db.ausfuehren("INSERT INTO MITGLIED (MitglNr, Name) VALUES ('00000010', 'Aaron')");
    ds.aktualisieren();
    QCOMPARE(ds.anzahl(), 6);
    QCOMPARE(ds.text("Name"), QStringLiteral("meier"));
    QCOMPARE(ds.position(), 3);

    v.db.ausfuehren("DELETE FROM MITGLIED WHERE MitglNr = '00000002'");
    ds.aktualisieren();
    QCOMPARE(ds.position(), 3); // the nearest position
    QCOMPARE(ds.text("Name"), QStringLiteral("Müller"));

    v.db.ausfuehren("DELETE FROM MITGLIED");
    ds.aktualisieren();
    QCOMPARE(ds.position(), -1);
    QVERIFY(ds.amAnfang() && ds.amEnde());
}

// Each row stores one value in an ERGEBNIS column and says how text, ganzzahl, zahl and istNull
// must read it. The integer reading rounds, so "12,5" gives 13 and 99999.9 gives 100000; a comma
// counts as the decimal point; blanks around a number stay in the text but not in the number; a
// text that is no number reads as 0.
void TstDataset::umwandlung_data()
{
    QTest::addColumn<QString>("spalte");
    QTest::addColumn<QVariant>("gespeichert");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("ganzzahl");
    QTest::addColumn<double>("zahl");
    QTest::addColumn<bool>("null");

    QTest::newRow("null") << "Abmeldung" << QVariant(nullText()) << "" << 0 << 0.0 << true;
    QTest::newRow("leerer Text") << "Abmeldung" << QVariant("") << "" << 0 << 0.0 << false;
    QTest::newRow("Zahl als Text") << "Abmeldung" << QVariant("12") << "12" << 12 << 12.0 << false;
    QTest::newRow("Zahl als Text mit Blanks") << "Abmeldung" << QVariant(" 42 ") << " 42 " << 42 << 42.0 << false;
    QTest::newRow("Komma im Text") << "Abmeldung" << QVariant("12,5") << "12,5" << 13 << 12.5 << false;
    QTest::newRow("keine Zahl") << "Abmeldung" << QVariant("J") << "J" << 0 << 0.0 << false;
    QTest::newRow("Apostroph") << "Abmeldung" << QVariant("O'Neill") << "O'Neill" << 0 << 0.0 << false;
    QTest::newRow("Dezimal") << "Ergebnis" << QVariant(99999.9) << "99999.9" << 100000 << 99999.9 << false;
    QTest::newRow("Dezimal ganz") << "Ergebnis" << QVariant(12.0) << "12" << 12 << 12.0 << false;
    QTest::newRow("Ganzzahl") << "Ident" << QVariant(7) << "7" << 7 << 7.0 << false;
    // A null typed as int must read as null, just like the null text.
    QTest::newRow("Ganzzahl null") << "Ident" << QVariant(QMetaType::fromType<int>()) << "" << 0 << 0.0 << true;
}

void TstDataset::umwandlung()
{
    QFETCH(QString, spalte);
    QFETCH(QVariant, gespeichert);
    QFETCH(QString, text);
    QFETCH(int, ganzzahl);
    QFETCH(double, zahl);
    QFETCH(bool, null);

    Vereinsdaten v;
    // Only the member number and the column under test are filled; the column name is pasted in
    // and the value bound.
    v.db.ausfuehren(QStringLiteral("INSERT INTO ERGEBNIS (MitglNr, %1) VALUES ('x', ?)").arg(spalte), {gespeichert});
    Dataset ds(v.db);
    ds.setTabelle("ERGEBNIS");
    ds.oeffnen();
    QCOMPARE(ds.text(spalte), text);
    QCOMPARE(ds.ganzzahl(spalte), ganzzahl);
    QCOMPARE(ds.zahl(spalte), zahl);
    QCOMPARE(ds.istNull(spalte), null);
    QCOMPARE(ds.wert(spalte).isValid(), !null); // null is an invalid QVariant

    // The value survives an edit and post of another field unchanged.
    ds.bearbeiten();
    // Qual is a different column, so the save must leave the tested value, null or not, as stored.
    ds.setWert("Qual", "Q");
    ds.speichern();
    QCOMPARE(ds.text(spalte), text);
    QCOMPARE(ds.istNull(spalte), null);
}

// A dataset reads its rows past Qt's driver; every value must come as the driver gives it
// (type and content), whatever the column holds and the parameters are.
void TstDataset::reihenfolgeWieOrderBy_data()
{
    QTest::addColumn<QString>("bedingung");
    QTest::addColumn<QVariantList>("parameter");
    QTest::addColumn<bool>("blob");
    // Each row gives a condition with its parameters for the same statement, and whether a member
    // with a blob as name is added.
    QTest::newRow("alle") << QString() << QVariantList{} << false;
    QTest::newRow("mit Bedingung") << "WHERE Name LIKE ?" << QVariantList{"%e%"} << false;
    // A parameter the direct read leaves to Qt's driver.
    QTest::newRow("über Qt gelesen") << "WHERE ? IS NOT NULL" << QVariantList{QDate(2027, 1, 1)} << false;
    // A name that is no text: the rows are compared value by value.
    QTest::newRow("Name als Blob") << QString() << QVariantList{} << true;
}

// Sorted in memory, the rows come in the order the engine gives with ORDER BY ... COLLATE
// DEUTSCH (rows equal in the fields in the order read): NULL and empty names, case, umlauts,
// ß, accents, digits, hyphens and namesakes; again after a re-read. An unknown field is
// refused.
void TstDataset::reihenfolgeWieOrderBy()
{
    QFETCH(QString, bedingung);
    QFETCH(QVariantList, parameter);
    QFETCH(bool, blob);
    Vereinsdaten v;
    // Twenty-two more members cover the hard cases of the collation: pairs that differ only in
    // case, ue against ü, ß against ss, accents, a null and an empty name, numbers held as text,
    // hyphen against blank, and exact duplicates that only the row id can order.
    const QList<QVariantList> weitere = {
        {"00000006", "müller", "anna"},   {"00000007", "Mueller", "Zoe"},  {"00000008", QVariant(), "Otto"},
        {"00000009", "", "Paul"},         {"00000010", "Muller", QVariant()}, {"00000011", "Meier-Lenz", "Eva"},
        {"00000012", "Meier Lenz", "Eva"}, {"00000013", "Müller", "Anna"},  {"00000014", "10", "Zahl"},
        {"00000015", "9", "Zahl"},         {"00000016", "Straße", "Sepp"},  {"00000017", "Strasse", "Sepp"},
        {"00000018", "Özil", "Ömer"},      {"00000019", "Ozil", "Omer"},     {"00000020", "Müller", "Änne"},
        {"00000021", "Dupré", "René"},     {"00000022", "Dupre", "Rene"},    {"00000023", "DUPRÉ", "rené"},
        {"00000024", "Weiß", "Sepp"},      {"00000025", "Weiss", "Sepp"},    {"00000026", "MÜLLER", "ANNA"},
        {"00000027", "Müller", "Anna"}};
    for (const QVariantList &m : weitere)
        v.db.ausfuehren("INSERT INTO MITGLIED (MitglNr, Name, Vorname) VALUES (?, ?, ?)", m);
    if (blob)
        v.db.ausfuehren("INSERT INTO MITGLIED (MitglNr, Name, Vorname) VALUES ('00000028', X'4D', 'Blob')");
    const QString abfrage = "SELECT * FROM MITGLIED " + bedingung;
    auto nummern = [](Dataset &ds) {
        QStringList n;
        for (int i = 0; i < ds.anzahl(); ++i)
            n << ds.wertIn(i, "MitglNr").toString();
        return n;
    };
    QStringList erwartet;
    // The expected order comes from the engine itself; rowid as the last key gives the duplicates
    // a fixed order.
    QSqlQuery q = v.db.abfrage(abfrage + " ORDER BY Name COLLATE DEUTSCH, Vorname COLLATE DEUTSCH, rowid", parameter);
    while (q.next())
        erwartet << q.value("MitglNr").toString();
    // More than five rows make sure the condition left enough rows for the comparison to prove
    // something.
    QVERIFY(erwartet.size() > 5);

    Dataset ds(v.db);
    ds.setSql(abfrage, parameter);
    // The sort fields are given in other letter cases than the columns, so they are resolved
    // without regard to case.
    ds.setReihenfolge({"name", "VORNAME"});
    ds.oeffnen();
    QCOMPARE(nummern(ds), erwartet);
    ds.aktualisieren();
    QCOMPARE(nummern(ds), erwartet);

    // The order can only be changed while closed; an unknown sort field is refused when opening,
    // and the dataset stays closed.
    ds.schliessen();
    ds.setReihenfolge({"Name", "Fehlt"});
    try {
        ds.oeffnen();
        QFAIL("Ein unbekanntes Feld der Reihenfolge wurde hingenommen.");
    } catch (const Fehler &f) {
        QCOMPARE(f.meldung(), QStringLiteral("Das Feld „Fehlt“ der Reihenfolge gibt es in der Datenmenge nicht."));
    }
    QVERIFY(!ds.istOffen());
}

// Statements whose every value the dataset must return exactly as the Qt driver does, in metatype
// and content.
void TstDataset::werteWieDerTreiber_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QVariantList>("parameter");
    const QString alle = "SELECT * FROM MITGLIED ORDER BY Name COLLATE DEUTSCH";
    QTest::newRow("Tabelle") << alle << QVariantList{};
    // Texts of 127 bytes and shorter are packed with their length in one byte, longer ones not.
    QTest::newRow("Textlängen")
        << "SELECT substr(hex(zeroblob(100)), 1, 127), substr(hex(zeroblob(100)), 1, 128), hex(zeroblob(400)), "
           "'Ä' || substr(hex(zeroblob(100)), 1, 125), '', NULL, 7"
        << QVariantList{};
    // Rows larger than the blocks the packed rows are kept in, between small ones.
    QTest::newRow("große Zeilen")
        << "SELECT Name, CASE WHEN rowid % 2 THEN zeroblob(70000) || X'41' ELSE X'42' END, Vorname FROM MITGLIED"
        << QVariantList{};
    // Integers, a product, floats including a huge one and an inexact sum, empty text, null, a
    // blob, characters of two, three and four bytes in UTF-8, a cast, an alias with an escaped
    // quote and a large integer literal.
    QTest::newRow("Ausdruecke")
        << "SELECT 1, -7 * 3, 2.5, 1e300, 0.1 + 0.2, '', NULL, X'00FF41', 'Ä€\U0001F600', CAST('12' AS INTEGER), "
           "'a\"b' AS \"Na\"\"me\", 9223372036854775807"
        << QVariantList{};
    QTest::newRow("Text und Zahl") << "SELECT * FROM MITGLIED WHERE Name LIKE ? AND UZeichen = ?" << QVariantList{"m%", 1};
    // A null QVariant, a null QString and an empty QString as parameters.
    QTest::newRow("Null und leer") << "SELECT ? IS NULL, ? IS NULL, ?" << QVariantList{QVariant(), QString(), QString("")};
    // The shift makes 2 to the power 40, a value wider than 32 bits.
    QTest::newRow("Wahrheitswert und Kommazahl") << "SELECT ?, ?, ?" << QVariantList{true, 2.25, qlonglong(1) << 40};
    QTest::newRow("Datum") << "SELECT ?, ?" << QVariantList{QDate(2027, 3, 4), QDateTime(QDate(2027, 3, 4), QTime(5, 6, 7))};
    // A named placeholder filled from the positional list.
    QTest::newRow("benannt") << "SELECT :a + 1" << QVariantList{4};
    QTest::newRow("leer") << "SELECT * FROM MITGLIED WHERE MitglNr = ?" << QVariantList{"fehlt"};
}

// Runs each statement once through the dataset and once through Database::abfrage and compares the
// field names, the row count and each value's metatype and content; a null from the driver must
// come back as an invalid QVariant.
void TstDataset::werteWieDerTreiber()
{
    QFETCH(QString, sql);
    QFETCH(QVariantList, parameter);
    Vereinsdaten v;
    // Member 00000002 gets a null UZeichen and an empty GebName, so the table rows hold both a
    // null number and an empty text.
    v.db.ausfuehren("UPDATE MITGLIED SET UZeichen = NULL, GebName = '' WHERE MitglNr = '00000002'");
    Dataset ds(v.db);
    ds.setSql(sql, parameter);
    ds.oeffnen();
    QSqlQuery q = v.db.abfrage(sql, parameter);
    const QSqlRecord record = q.record();
    QCOMPARE(ds.felder().size(), record.count());
    int zeile = 0;
    while (q.next()) {
        QVERIFY(zeile < ds.anzahl());
        for (int i = 0; i < record.count(); ++i) {
            QCOMPARE(ds.felder().at(i), record.fieldName(i));
            const QVariant erwartet = q.value(i);
            const QVariant gelesen = ds.wertIn(zeile, record.fieldName(i));
            const auto ort = QStringLiteral("Zeile %1, Spalte %2").arg(zeile).arg(record.fieldName(i));
            if (erwartet.isNull()) {
                QVERIFY2(!gelesen.isValid(), qPrintable(ort));
                continue;
            }
            QVERIFY2(gelesen.metaType() == erwartet.metaType(), qPrintable(ort));
            QVERIFY2(gelesen == erwartet, qPrintable(ort));
        }
        ++zeile;
    }
    QCOMPARE(ds.anzahl(), zeile);
}

// An error while reading is the engine's, worded as every other query's.
void TstDataset::lesefehlerWieDerTreiber()
{
    Vereinsdaten v;
    // Three failures: an unknown table, two statements in one string, and a placeholder with no
    // parameter. The direct query's message is the reference and must not be empty, and the
    // dataset stays closed.
    for (const QString &sql : {QStringLiteral("SELECT * FROM FEHLT"), QStringLiteral("SELECT 1; SELECT 2"),
                               QStringLiteral("SELECT * FROM MITGLIED WHERE Name = ?")}) {
        QString erwartet;
        try {
            v.db.abfrage(sql);
        } catch (const DatenbankFehler &f) {
            erwartet = f.meldung();
        }
        Dataset ds(v.db);
        ds.setSql(sql);
        QString gelesen;
        try {
            ds.oeffnen();
        } catch (const DatenbankFehler &f) {
            gelesen = f.meldung();
        }
        QVERIFY2(!erwartet.isEmpty(), qPrintable(sql));
        QCOMPARE(gelesen, erwartet);
        QVERIFY(!ds.istOffen());
    }
}

// datenWerdenGeaendert and datenGeaendert enclose each change of the row set, zustandGeaendert
// follows a change of state, zeileGeaendert carries the position of a changed row, and
// satzGewechselt and then the nachBewegen hook follow each move.
void TstDataset::signale()
{
    Vereinsdaten v;
    Dataset ds(v.db);
    QStringList folge;
    connect(&ds, &Dataset::zustandGeaendert, this, [&] { folge << "zustand"; });
    connect(&ds, &Dataset::datenWerdenGeaendert, this, [&] { folge << "werden"; });
    connect(&ds, &Dataset::datenGeaendert, this, [&] { folge << "daten"; });
    connect(&ds, &Dataset::zeileGeaendert, this, [&](int z) { folge << QStringLiteral("zeile %1").arg(z); });
    connect(&ds, &Dataset::satzGewechselt, this, [&] { folge << "satz"; });
    ds.nachBewegen = [&](Dataset &) { folge << "hook"; };

    v.mitgliederTabelle(ds);
    QCOMPARE(folge, (QStringList{"werden", "daten", "zustand", "satz", "hook"}));
    folge.clear();
    ds.naechsterSatz();
    QCOMPARE(folge, (QStringList{"satz", "hook"}));
    folge.clear();
    ds.letzterSatz();
    ds.naechsterSatz(); // no move past the last row
    // letzterSatz emits one pair, and the next that cannot move emits nothing.
    QCOMPARE(folge, (QStringList{"satz", "hook"}));

    folge.clear();
    ds.bearbeiten();
    ds.setWert("Vorname", "Eva");
    ds.speichern();
    // Editing changes the state and marks row 4, the last row reached above; the save does both
    // once more.
    QCOMPARE(folge, (QStringList{"zustand", "zeile 4", "zustand", "zeile 4"}));

    folge.clear();
    ds.einfuegen();
    ds.abbrechen();
    // Both the insert and its cancel change the row set, the state and the current row, so the
    // five notices come twice.
    QCOMPARE(folge, (QStringList{"werden", "daten", "zustand", "satz", "hook", "werden", "daten", "zustand", "satz", "hook"}));

    folge.clear();
    ds.setFilter({{"Name", "meier"}});
    ds.setFilterAktiv(true);
    // Switching the filter on changes the rows and moves, but the state stays Lesen.
    QCOMPARE(folge, (QStringList{"werden", "daten", "satz", "hook"}));

    // Changes of rows come in pairs, also when a hook reads the rows again.
    ds.setFilterAktiv(false);
    ds.nachBewegen = nullptr;
    ds.nachLoeschen = [](Dataset &d) { d.aktualisieren(); };
    folge.clear();
    ds.loeschen();
    QCOMPARE(folge.count("werden"), folge.count("daten"));
    QCOMPARE(folge.first(), QStringLiteral("werden"));
}

// Closing while editing drops what was typed without running nachAbbrechen and writes nothing;
// afterwards editing and reading both throw.
void TstDataset::schliessenVerwirft()
{
    Vereinsdaten v;
    Dataset ds(v.db);
    v.mitgliederTabelle(ds);
    int abbrueche = 0;
    ds.nachAbbrechen = [&](Dataset &) { ++abbrueche; };
    ds.bearbeiten();
    ds.setWert("Name", "Verworfen");
    ds.schliessen();
    QCOMPARE(ds.zustand(), Dataset::Zustand::Inaktiv);
    QCOMPARE(abbrueche, 0);
    QCOMPARE(v.inDb("Name", "00000003").toString(), QStringLiteral("Äbel"));
    QVERIFY_THROWS_EXCEPTION(Fehler, ds.bearbeiten());
    QVERIFY_THROWS_EXCEPTION(Fehler, ds.text("Name"));
}

// Each row is what another writer does to member 00000005 while it is edited, and whether the save
// must still go through. Only a change to a column the edit does not touch lets it through; a
// change in letter case of the edited column blocks it as well.
void TstDataset::zeileInzwischenGeaendert_data()
{
    QTest::addColumn<QStringList>("inzwischen");
    QTest::addColumn<bool>("gespeichert");
    QTest::newRow("andere spalte geändert") << QStringList{"UPDATE MITGLIED SET Titel = 'Prof.' WHERE MitglNr = '00000005'"}
                                            << true;
    QTest::newRow("gleiche spalte geändert")
        << QStringList{"UPDATE MITGLIED SET Vorname = 'Erich' WHERE MitglNr = '00000005'"} << false;
    QTest::newRow("nur gross/klein geändert")
        << QStringList{"UPDATE MITGLIED SET Vorname = 'EMIL' WHERE MitglNr = '00000005'"} << false;
    QTest::newRow("schlüssel geändert") << QStringList{"UPDATE MITGLIED SET MitglNr = '00000055' WHERE MitglNr = '00000005'"}
                                        << false;
    QTest::newRow("gelöscht") << QStringList{"DELETE FROM MITGLIED WHERE MitglNr = '00000005'"} << false;
    // The highest row id is free again after the delete: the new member gets Zander's.
    QTest::newRow("zeilennummer neu vergeben")
        << QStringList{"DELETE FROM MITGLIED WHERE MitglNr = '00000005'",
                       "INSERT INTO MITGLIED (MitglNr, Name, Vorname) VALUES ('00000099', 'Neu', 'Emil')"}
        << false;
}

// A row that another program changed or removed meanwhile is never written over, and no
// edit lands on the row that took over its id.
void TstDataset::zeileInzwischenGeaendert()
{
    QFETCH(QStringList, inzwischen);
    QFETCH(bool, gespeichert);
    Vereinsdaten v;
    Dataset ds(v.db);
    v.mitgliederTabelle(ds);
    ds.letzterSatz();
    QCOMPARE(ds.text("Name"), QStringLiteral("Zander"));
    // Kept to check at the end that the new member took over this row id.
    const qint64 id = *ds.rowid();
    ds.bearbeiten();
    ds.setWert("Vorname", "Egon");
    for (const QString &sql : inzwischen)
        v.db.ausfuehren(sql);
    // The table after the outside change, which a refused save must leave exactly as it is.
    const QString vorher = v.db.wert("SELECT group_concat(MitglNr || Name || Vorname, ';') FROM MITGLIED").toString();

    if (gespeichert) {
        ds.speichern();
        QCOMPARE(v.inDb("Vorname", "00000005").toString(), QStringLiteral("Egon"));
        return;
    }
    try {
        ds.speichern();
        QFAIL("the edit was written although the row had changed");
    } catch (const Fehler &f) {
        QVERIFY2(f.meldung().contains(QStringLiteral("inzwischen geändert oder gelöscht")), qPrintable(f.meldung()));
    }
    QCOMPARE(v.db.wert("SELECT group_concat(MitglNr || Name || Vorname, ';') FROM MITGLIED").toString(), vorher);
    QCOMPARE(v.db.wert("SELECT COUNT(*) FROM MITGLIED WHERE Vorname = 'Egon'").toInt(), 0);
    QVERIFY(ds.wirdBearbeitet()); // what was typed is kept
    QCOMPARE(ds.text("Vorname"), QStringLiteral("Egon"));
    if (inzwischen.size() == 2)
        QCOMPARE(v.db.wert("SELECT MitglNr FROM MITGLIED WHERE rowid = ?", {id}).toString(), QStringLiteral("00000099"));
}

void TstDataset::loeschenInzwischenGeaendert_data()
{
    QTest::addColumn<QStringList>("inzwischen");
    QTest::addColumn<bool>("waehrendDerFrage"); // written while vorLoeschen asks, else before the delete
    QTest::addColumn<bool>("mitStarts"); // a hook deletes the member's starts and the member, as the register did
    QTest::addColumn<bool>("bearbeitet"); // the row is being edited when it is deleted
    QTest::addColumn<bool>("geloescht");
    const QString andereSpalte = "UPDATE MITGLIED SET Titel = 'Prof.' WHERE MitglNr = '00000005'";
    const QString schluessel = "UPDATE MITGLIED SET MitglNr = '00000055' WHERE MitglNr = '00000005'";
    const QString weg = "DELETE FROM MITGLIED WHERE MitglNr = '00000005'";
    // The highest row id is free again after the delete: the new member gets Zander's.
    const QString neu = "INSERT INTO MITGLIED (MitglNr, Name, Vorname) VALUES ('00000099', 'Neu', 'Nina')";
    // Every scenario is generated twice, with the outside change made before the delete and while
    // vorLoeschen asks; the second pass adds a suffix to the row names.
    for (const bool frage : {false, true}) {
        const QString wann = frage ? QStringLiteral(", während der Frage") : QString();
        auto zeile = [&](const char *name) -> QTestData & {
            return QTest::newRow(qPrintable(QString::fromUtf8(name) + wann));
        };
        // Only a change to another column still allows the delete.
        zeile("andere spalte geändert") << QStringList{andereSpalte} << frage << false << false << true;
        zeile("andere spalte geändert, mit starts") << QStringList{andereSpalte} << frage << true << false << true;
        zeile("schlüssel geändert") << QStringList{schluessel} << frage << false << false << false;
        zeile("schlüssel geändert, mit starts") << QStringList{schluessel} << frage << true << false << false;
        zeile("schlüssel geändert, in bearbeitung") << QStringList{schluessel} << frage << false << true << false;
        zeile("gelöscht") << QStringList{weg} << frage << false << false << false;
        zeile("gelöscht, mit starts") << QStringList{weg} << frage << true << false << false;
        zeile("zeilennummer neu vergeben") << QStringList{weg, neu} << frage << false << false << false;
        zeile("zeilennummer neu vergeben, mit starts") << QStringList{weg, neu} << frage << true << true << false;
    }
}

// A delete never hits a row that changed its key, vanished or took over the id since it was
// read: the officer is told, nothing is deleted (a hook's dependent deletes included), and the
// row stays where it was in the dataset. A change made before the delete is found before
// anybody is asked; a change made while the question is open is found by the delete itself.
// The question runs outside any transaction.
void TstDataset::loeschenInzwischenGeaendert()
{
    QFETCH(QStringList, inzwischen);
    QFETCH(bool, waehrendDerFrage);
    QFETCH(bool, mitStarts);
    QFETCH(bool, bearbeitet);
    QFETCH(bool, geloescht);
    Vereinsdaten v;
    // Two starts of member 00000005 give the dependent delete something to remove, or to keep when
    // the delete is refused.
    for (const QString &disziplin : QStringList{"110", "120"})
        v.db.ausfuehren("INSERT INTO ERGEBNIS (Ident, MitglNr, Disziplin) VALUES (1, '00000005', ?)", {disziplin});
    Dataset ds(v.db);
    v.mitgliederTabelle(ds);
    int mitgeloescht = 0;
    if (mitStarts) {
        ds.beimLoeschen = [&mitgeloescht](Dataset &d) {
            ++mitgeloescht;
            const QString nr = d.text("MitglNr");
            d.datenbank().ausfuehren("DELETE FROM ERGEBNIS WHERE MitglNr = ?", {nr});
            d.datenbank().ausfuehren("DELETE FROM MITGLIED WHERE MitglNr = ?", {nr});
        };
    }
    ds.letzterSatz();
    QCOMPARE(ds.text("Name"), QStringLiteral("Zander"));
    const qint64 id = *ds.rowid();
    if (bearbeitet) {
        ds.bearbeiten();
        ds.setWert("Vorname", "Egon");
    }
    const auto bestand = [&v] {
        return v.db.wert("SELECT group_concat(MitglNr || Name || Vorname, ';') FROM MITGLIED").toString() + u'|'
               + v.db.wert("SELECT group_concat(MitglNr || Disziplin, ';') FROM ERGEBNIS").toString();
    };
    QString vorher;
    // Runs the outside statements and then takes the snapshot, so vorher is the state a refused
    // delete must leave.
    const auto aendern = [&] {
        for (const QString &sql : inzwischen)
            v.db.ausfuehren(sql);
        vorher = bestand();
    };
    int gefragt = 0;
    int tiefeBeimFragen = -1;
    // The question records the transaction depth it runs at; 0 shows that it runs outside any
    // transaction.
    ds.vorLoeschen = [&](Dataset &) {
        ++gefragt;
        tiefeBeimFragen = v.db.transaktionsTiefe();
        if (waehrendDerFrage)
            aendern();
    };
    if (!waehrendDerFrage)
        aendern();

    // When the delete is allowed, the question is asked once outside a transaction, the last row
    // leaves the dataset, the member's row id is gone from the table, and the starts are deleted
    // only when the hook ran.
    if (geloescht) {
        ds.loeschen();
        QCOMPARE(gefragt, 1);
        QCOMPARE(tiefeBeimFragen, 0);
        QCOMPARE(namen(ds), namensfolge.mid(0, 4));
        QCOMPARE(v.db.wert("SELECT COUNT(*) FROM MITGLIED WHERE rowid = ?", {id}).toInt(), 0);
        QCOMPARE(v.db.wert("SELECT COUNT(*) FROM ERGEBNIS").toInt(), mitStarts ? 0 : 2);
        return;
    }
    try {
        ds.loeschen();
        QFAIL("a row changed meanwhile was reported as deleted");
    } catch (const Fehler &f) {
        QCOMPARE(f.meldung(), QStringLiteral("Der Datensatz wurde in der Tabelle „MITGLIED“ inzwischen geändert oder "
                                             "gelöscht; er kann nicht gelöscht werden. Bitte lesen Sie die Daten neu ein."));
    }
    // Nobody is asked about a row already changed; a change during the question undoes nothing
    // of the question, and no dependent delete runs.
    QCOMPARE(gefragt, waehrendDerFrage ? 1 : 0);
    QCOMPARE(tiefeBeimFragen, waehrendDerFrage ? 0 : -1);
    QCOMPARE(mitgeloescht, 0);
    QCOMPARE(bestand(), vorher);
    QCOMPARE(v.db.transaktionsTiefe(), 0);
    // The dataset keeps the row, where it was and as it was.
    QCOMPARE(namen(ds), namensfolge);
    QCOMPARE(ds.position(), 4);
    QCOMPARE(*ds.rowid(), id);
    QCOMPARE(ds.zustand(), bearbeitet ? Dataset::Zustand::Bearbeiten : Dataset::Zustand::Lesen);
    QCOMPARE(ds.text("Vorname"), bearbeitet ? QStringLiteral("Egon") : QStringLiteral("Emil"));
    if (inzwischen.size() == 2)
        QCOMPARE(v.inDb("Name", "00000099").toString(), QStringLiteral("Neu"));
}

void TstDataset::loeschenMitAbhaengigenGanzOderGarNicht_data()
{
    QTest::addColumn<bool>("datenbankVerweigert"); // else the hook fails after its first write
    QTest::newRow("Haken scheitert nach dem Schreiben") << false;
    QTest::newRow("Datenbank verweigert") << true;
}

// The row's delete and the rows that go with it (a member's starts) are one change: when the
// dependent delete fails, the member and every start stay, never a member without his starts
// or starts without their member, and the dataset keeps the row.
void TstDataset::loeschenMitAbhaengigenGanzOderGarNicht()
{
    // With the trigger, the engine refuses deleting the start in discipline 120, so the hook's
    // second statement fails after the first has deleted 110; without it the hook throws by itself
    // after that first delete. In both cases the first delete has to be taken back along with the
    // rest.
    QFETCH(bool, datenbankVerweigert);
    Vereinsdaten v;
    for (const QString &disziplin : QStringList{"110", "120"})
        v.db.ausfuehren("INSERT INTO ERGEBNIS (Ident, MitglNr, Disziplin) VALUES (1, '00000005', ?)", {disziplin});
    if (datenbankVerweigert)
        v.db.ausfuehren("CREATE TRIGGER startBleibt BEFORE DELETE ON ERGEBNIS WHEN old.Disziplin = '120' "
                        "BEGIN SELECT RAISE(ABORT, 'Start 120 bleibt'); END");
    Dataset ds(v.db);
    v.mitgliederTabelle(ds);
    ds.beimLoeschen = [datenbankVerweigert](Dataset &d) {
        const QString nr = d.text("MitglNr");
        d.datenbank().ausfuehren("DELETE FROM ERGEBNIS WHERE MitglNr = ? AND Disziplin = '110'", {nr});
        if (datenbankVerweigert)
            d.datenbank().ausfuehren("DELETE FROM ERGEBNIS WHERE MitglNr = ?", {nr});
        else
            throw Fehler(QStringLiteral("Die Starts konnten nicht gelöscht werden."));
    };
    ds.letzterSatz();
    QCOMPARE(ds.text("Name"), QStringLiteral("Zander"));
    QVERIFY_THROWS_EXCEPTION(Fehler, ds.loeschen());
    QCOMPARE(v.db.transaktionsTiefe(), 0);
    QCOMPARE(v.inDb("Name", "00000005").toString(), QStringLiteral("Zander"));
    // Both starts must be back, read in a fixed order.
    QCOMPARE(v.db.wert("SELECT group_concat(Disziplin, ';') FROM (SELECT Disziplin FROM ERGEBNIS "
                       "WHERE MitglNr = '00000005' ORDER BY Disziplin)")
                 .toString(),
             QStringLiteral("110;120"));
    QCOMPARE(namen(ds), namensfolge);
    QCOMPARE(ds.text("Name"), QStringLiteral("Zander"));
}

// Five ways another writer changes the first name of member 00000001; only the rolled-back
// transaction must not show.
void TstDataset::fremdeAenderungWirdGelesen_data()
{
    QTest::addColumn<QString>("schreiber");
    QTest::addColumn<QString>("erwartet"); // the first name the second dataset shows afterwards
    QTest::newRow("Anweisung") << "Anweisung" << "Berta";
    QTest::newRow("Transaktion bestätigt") << "bestaetigt" << "Berta";
    QTest::newRow("Transaktion zurückgenommen") << "zurueckgenommen" << "Anna";
    QTest::newRow("anderes Dataset") << "Dataset" << "Berta";
    QTest::newRow("Abfrage über die Tabelle") << "Abfrage" << "Berta";
}

void TstDataset::fremdeAenderungWirdGelesen()
{
    QFETCH(QString, schreiber);
    QFETCH(QString, erwartet);
    Vereinsdaten v;
    Dataset anzeige(v.db);
    // For the query case, a plain statement without a change table reads the same table, so even a
    // read-only dataset has to pick up the change.
    if (schreiber == QLatin1String("Abfrage"))
        anzeige.setSql("SELECT Name, Vorname FROM Mitglied ORDER BY Name");
    else
        v.mitgliederTabelle(anzeige);
    anzeige.oeffnen();
    QVERIFY(anzeige.suchen({"Name"}, {"Müller"}));
    const int zeile = anzeige.position();

    const QString sql = "UPDATE MITGLIED SET Vorname = 'Berta' WHERE MitglNr = '00000001'";
    if (schreiber == QLatin1String("Anweisung") || schreiber == QLatin1String("Abfrage")) {
        v.db.ausfuehren(sql);
    } else if (schreiber == QLatin1String("bestaetigt")) {
        Transaktion t(v.db);
        v.db.ausfuehren(sql);
        t.bestaetigen();
    } else if (schreiber == QLatin1String("zurueckgenommen")) {
        // t leaves its scope without bestaetigen, and the test expects the update to be taken
        // back.
        Transaktion t(v.db);
        v.db.ausfuehren(sql);
    } else {
        Dataset eingabe(v.db);
        v.mitgliederTabelle(eingabe);
        QVERIFY(eingabe.suchen({"Name"}, {"Müller"}));
        eingabe.bearbeiten();
        eingabe.setWert("Vorname", "Berta");
        eingabe.speichern();
    }
    // The report comes once the writing operation has ended.
    QCOMPARE(anzeige.text("Vorname"), QStringLiteral("Anna"));
    // Delivering the queued report makes the display dataset show the stored first name while
    // keeping its position.
    QCoreApplication::processEvents();
    QCOMPARE(v.inDb("Vorname", "00000001").toString(), erwartet);
    QCOMPARE(anzeige.text("Vorname"), erwartet);
    QCOMPARE(anzeige.position(), zeile);
}

// A report arriving while the dataset is edited must not touch the typed values; it is applied
// after the cancel, once events are processed again, as the first name read afterwards shows.
void TstDataset::gelesenWirdErstNachDerBearbeitung()
{
    Vereinsdaten v;
    Dataset ds(v.db);
    v.mitgliederTabelle(ds);
    QVERIFY(ds.suchen({"Name"}, {"Zander"}));
    ds.bearbeiten();
    ds.setWert("Titel", "Prof.");
    v.db.ausfuehren("UPDATE MITGLIED SET Vorname = 'Berta' WHERE MitglNr = '00000001'");
    QCoreApplication::processEvents();
    // What is being typed stays.
    QCOMPARE(ds.zustand(), Dataset::Zustand::Bearbeiten);
    QCOMPARE(ds.text("Titel"), QStringLiteral("Prof."));
    ds.abbrechen();
    QCoreApplication::processEvents();
    QCOMPARE(ds.text("Name"), QStringLiteral("Zander"));
    QVERIFY(ds.suchen({"Name"}, {"Müller"}));
    QCOMPARE(ds.text("Vorname"), QStringLiteral("Berta"));
}

// feldGeaendert compares against the value read, not against whether setWert was called: setting
// the same first name again counts as unchanged, nothing counts as changed after the save, and an
// unknown field throws.
void TstDataset::feldGeaendert()
{
    Vereinsdaten v;
    Dataset ds(v.db);
    v.mitgliederTabelle(ds);
    QVERIFY(ds.suchen({"Name"}, {"Müller"}));
    QVERIFY(!ds.feldGeaendert("Vorname"));
    ds.bearbeiten();
    ds.setWert("Vorname", "Anna");
    QVERIFY(!ds.feldGeaendert("Vorname")); // the same value again
    ds.setWert("Titel", "Dr.");
    QVERIFY(ds.feldGeaendert("Titel"));
    QVERIFY(!ds.feldGeaendert("Name"));
    QVERIFY_THROWS_EXCEPTION(Fehler, ds.feldGeaendert("Unbekannt"));
    ds.speichern();
    QVERIFY(!ds.feldGeaendert("Titel"));
}

// Runs all slots with a QCoreApplication and no GUI, which gives processEvents an event loop to
// deliver the change reports.
QTEST_GUILESS_MAIN(TstDataset)
#include "tst_dataset.moc"
