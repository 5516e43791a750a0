/*
 * Checks the Database wrapper and its text rules: LIKE and the DEUTSCH collation against a German
 * QCollator, refusing missing or foreign files, exact storage of numbers and codes, nested
 * transactions, the change reporter, German messages for SQLite result codes, a file replaced
 * under an open connection and the settings table. Each test builds its own TestUmgebung. Most
 * open the database through umgebung.oeffnen; einstellungenTabelle and tabellennamenOhneGrossKlein
 * open the bare path and create the settings table themselves.
 */
#include "database.h"
#include "fehler.h"
#include "schema.h"
#include "sqlitefehler.h"
#include "sqlitetext.h"
#include "testumgebung.h"

#include <QCollator>
#include <QRandomGenerator>
#include <QtTest>
#include <cstdio>
#include <sqlite3.h>

class TstDatabase : public QObject
{
    Q_OBJECT

private slots:
    // Each row pairs a LIKE pattern with the expected names in DEUTSCH order, ties broken by
    // member number.
    void like_data();
    void like();
    void gleichheitUndSortierung();
    void kollationWieVergleichen();
    void fehlendeDateiWirdNichtAngelegt();
    void keineDatenbank();
    void ergebnisBleibtGenau();
    void transaktionen();
    void geaenderteZeilenGemeldet();
    void engineFehlerMitText();
    void deutscheGruende_data();
    void deutscheGruende();
    void ersetzteDatenbank();
    void einstellungenTabelle();
    void tabellennamenOhneGrossKlein();
};

void TstDatabase::like_data()
{
    QTest::addColumn<QString>("muster");
    QTest::addColumn<QStringList>("treffer");
    QTest::newRow("ascii") << "m%" << QStringList{"MAIER", "meier", "Mueller", "Müller"};
    // "ä%" finds both spellings, so LIKE folds case beyond ASCII as well.
    QTest::newRow("umlaut klein") << "ä%" << QStringList{"ärger", "Ärger"};
    // "Mueller" is not found: "Ü" is not expanded to "UE".
    QTest::newRow("umlaut gross") << "MÜ%" << QStringList{"Müller"};
    QTest::newRow("unterstrich") << "m_ier" << QStringList{"MAIER", "meier"};
    QTest::newRow("apostroph") << "d'a%" << QStringList{"D'Amato"};
    // The NULL name is missing even under "%", and the empty name sorts first.
    QTest::newRow("alles") << "%" << QStringList{"", "ärger", "Ärger", "D'Amato", "MAIER", "meier", "Mueller", "Müller"};
    QTest::newRow("leer") << "" << QStringList{""};
}

void TstDatabase::like()
{
    QFETCH(QString, muster);
    QFETCH(QStringList, treffer);
    TestUmgebung umgebung;
    Database db;
    umgebung.oeffnen(db);
    int nr = 0;
    // The integers bound as MitglNr run from 1 to 7 in this list's order.
    for (const char *name : {"Müller", "meier", "MAIER", "ärger", "Ärger", "D'Amato", "Mueller"})
        db.ausfuehren("INSERT INTO MITGLIED (MitglNr, Name) VALUES (?, ?)", {++nr, QString::fromUtf8(name)});
    // No name matches no pattern; an empty one only those that match an empty text.
    db.ausfuehren("INSERT INTO MITGLIED (MitglNr, Name) VALUES (?, NULL), (?, '')", {++nr, ++nr});
    // MitglNr orders names DEUTSCH ranks equal: "ärger" (4) comes before "Ärger" (5).
    QSqlQuery q = db.abfrage("SELECT Name FROM MITGLIED WHERE Name LIKE ? ORDER BY Name COLLATE DEUTSCH, MitglNr", {muster});
    QStringList gefunden;
    while (q.next())
        gefunden << q.value(0).toString();
    QCOMPARE(gefunden, treffer);
}

void TstDatabase::gleichheitUndSortierung()
{
    TestUmgebung umgebung;
    Database db;
    umgebung.oeffnen(db);
    for (const char *k : {"9", "10", "Zander", "Äbel", "abel", "Bauer"})
        db.ausfuehren("INSERT INTO MITGLIED (MitglNr, Name) VALUES (?, ?)", {QString::fromUtf8(k), QString::fromUtf8(k)});
    // "ABEL" matches only "abel", because case is ignored but "Äbel" differs by its umlaut.
    QCOMPARE(db.wert("SELECT COUNT(*) FROM MITGLIED WHERE Name = ? COLLATE DEUTSCH", {QStringLiteral("ABEL")}).toInt(), 1);
    QCOMPARE(db.wert("SELECT COUNT(*) FROM MITGLIED WHERE Name = ? COLLATE DEUTSCH", {QStringLiteral("äbel")}).toInt(), 1);
    QSqlQuery q = db.abfrage("SELECT Name FROM MITGLIED ORDER BY Name COLLATE DEUTSCH");
    QStringList reihe;
    while (q.next())
        reihe << q.value(0).toString();
    // "10" comes before "9" because digits are compared as text; "abel" precedes "Äbel" because
    // the plain letter wins over the umlaut.
    QCOMPARE(reihe, (QStringList{"10", "9", "abel", "Äbel", "Bauer", "Zander"}));
    QVERIFY(TextRegeln::gleich(QStringLiteral("MÜLLER"), QStringLiteral("müller")));
    QVERIFY(!TextRegeln::gleich(QStringLiteral("Muller"), QStringLiteral("Müller")));
}

// The collation compares through cached sort keys, and plain ASCII names without the
// collator; every pair must come out as the German collator itself (with the tie-break on
// case-folded text) says, in SQL and in vergleichen(), and gleich() must agree.
void TstDatabase::kollationWieVergleichen()
{
    TestUmgebung umgebung;
    Database db;
    umgebung.oeffnen(db);
    QStringList texte{"", "abel", "Abel", "ABEL", "Äbel", "äbel", "Abels", "Muller", "Müller", "Mueller",
                      "MÜLLER", "Straße", "Strasse", "STRASSE", "d'Amato", "D'Amato", "Damato", "9", "10",
                      "x-y", "x y", "xy", "Ölmann", "Oelmann", "Zander", "é", "e", "a\u00ADb", "ab", " ",
                      "Meier-Schmidt", "Meier Schmidt", "Meier", "Meier-", "meier 2", "Meier2", "Z-", "-",
                      "a.b", "a_b", "A~", "a@", "Zz", "zZ", "Å", "aa", "0", "-1", "1-", "Müller-Lüdenscheidt",
                      "Muller-Ludenscheidt", "Müller-Ludenscheidt", "Möller", "Moller", "Mölle", "Übel", "Ubel",
                      "Uebel", "üben", "Jörg", "JÖRG", "Jorg", "Göbel", "Gobel", "Gäbel", "ä", "Ä", "a", "A",
                      "Weiß", "Weiss", "WEISS", "Weis", "Weist", "Weißmann", "Weissmann", "Größer", "Grösser",
                      "Grosser", "Große", "Grösse", "Maß", "Mass", "Masse", "Maße", "ß", "s", "ss", "st", "Saßa",
                      "Sassä", "Süß", "Süss", "Suss"};
    // Names built from the characters the quick comparison takes, and a few it does not.
    QRandomGenerator zufall(4711);
    const QString zeichen = QStringLiteral("aAoOuUäÄöÖüÜeEsSzZ09 -ß.'éÅ");
    // The fixed seed makes the 150 random names the same on every run.
    for (int i = 0; i < 150; ++i) {
        QString t;
        const int laenge = 1 + int(zufall.bounded(5));
        for (int k = 0; k < laenge; ++k)
            t += zeichen.at(int(zufall.bounded(i < 100 ? 23 : int(zeichen.size()))));
        texte << t;
    }
    QCollator kollator{QLocale(QLocale::German, QLocale::Germany)};
    kollator.setCaseSensitivity(Qt::CaseInsensitive);
    auto vorzeichen = [](int r) { return r < 0 ? -1 : (r > 0 ? 1 : 0); };
    // Reference order: identical texts are 0; otherwise the case-insensitive collator decides. On
    // a collator tie the case-folded texts are compared, so "abel" and "ABEL" both fold to "abel"
    // and give 0.
    auto referenz = [&](const QString &a, const QString &b) {
        if (a == b)
            return 0;
        if (const int r = kollator.compare(a, b))
            return vorzeichen(r);
        const QString fa = a.toCaseFolded();
        const QString fb = b.toCaseFolded();
        return fa == fb ? 0 : (fa < fb ? -1 : 1);
    };
    // One prepared statement for all pairs; the CASE turns the SQL comparison into -1, 0 or 1,
    // matching the reference's range.
    QSqlQuery q = db.vorbereiten("SELECT CASE WHEN ? = ? COLLATE DEUTSCH THEN 0 WHEN ? < ? COLLATE DEUTSCH THEN -1 ELSE 1 END");
    // Every ordered pair is checked, both (a, b) and (b, a), and each text against itself, so an
    // asymmetric comparison shows up.
    for (const QString &a : texte) {
        for (const QString &b : texte) {
            Database::bindeUndFuehreAus(q, {a, b, a, b});
            QVERIFY(q.next());
            const int erwartet = referenz(a, b);
            // vergleichen() may return any magnitude, so only its sign is compared.
            QVERIFY2(vorzeichen(TextRegeln::vergleichen(a, b)) == erwartet, qPrintable(QStringLiteral("„%1“ / „%2“").arg(a, b)));
            QVERIFY2(q.value(0).toInt() == erwartet, qPrintable(QStringLiteral("„%1“ / „%2“").arg(a, b)));
            QCOMPARE(TextRegeln::gleich(a, b), erwartet == 0);
        }
    }
}

void TstDatabase::fehlendeDateiWirdNichtAngelegt()
{
    TestUmgebung umgebung;
    Database db;
    const QString pfad = umgebung.datei("gibtsnicht.mdb");
    // Opening a missing path must throw, leave no file behind and keep the object closed.
    QVERIFY_THROWS_EXCEPTION(DatenbankFehler, db.oeffnen(pfad));
    QVERIFY(!QFileInfo::exists(pfad));
    QVERIFY(!db.istOffen());
}

void TstDatabase::keineDatenbank()
{
    TestUmgebung umgebung;
    // The file holds repeated plain text, so it cannot begin like a SQLite file.
    const QString pfad = umgebung.schreiben("kaputt.mdb", QByteArray("Dies ist keine Datenbank, sondern Text.\n").repeated(100));
    Database db;
    try {
        db.oeffnen(pfad);
        QFAIL("keine Ausnahme");
    } catch (const DatenbankFehler &f) {
        // The message must carry the German reason and not the engine's English text.
        QVERIFY2(f.meldung().contains("keine gültige Datenbank"), qPrintable(f.meldung()));
        QVERIFY2(!f.meldung().contains("not a database"), qPrintable(f.meldung()));
    }
    QVERIFY(!db.istOffen());
    QFile f(pfad);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // The rejected file must be left as it was, not overwritten.
    QVERIFY(f.readAll().startsWith("Dies ist keine"));
}

void TstDatabase::ergebnisBleibtGenau()
{
    TestUmgebung umgebung;
    Database db;
    umgebung.oeffnen(db);
    // 99999.9 and the whole-number 12.0 must come back as the same doubles.
    db.ausfuehren("INSERT INTO ERGEBNIS (Ident, MitglNr, Disziplin, Ergebnis) VALUES (1, '1', 'A', ?)", {99999.9});
    db.ausfuehren("INSERT INTO ERGEBNIS (Ident, MitglNr, Disziplin, Ergebnis) VALUES (1, '1', 'B', ?)", {12.0});
    QCOMPARE(db.wert("SELECT Ergebnis FROM ERGEBNIS WHERE Disziplin = 'A'").toDouble(), 99999.9);
    QCOMPARE(db.wert("SELECT Ergebnis FROM ERGEBNIS WHERE Disziplin = 'B'").toDouble(), 12.0);
    // Code columns keep their leading zeros.
    db.ausfuehren("INSERT INTO MITGLIED (MitglNr, OrgMitglNr) VALUES ('00123', '012345678')");
    QCOMPARE(db.wert("SELECT OrgMitglNr FROM MITGLIED WHERE MitglNr = '00123'").toString(), QStringLiteral("012345678"));
}

void TstDatabase::transaktionen()
{
    TestUmgebung umgebung;
    Database db;
    umgebung.oeffnen(db);
    {
        Transaktion aussen(db);
        db.ausfuehren("INSERT INTO VEREIN (VereinNr) VALUES ('1')");
        {
            Transaktion innen(db);
            db.ausfuehren("INSERT INTO VEREIN (VereinNr) VALUES ('2')");
            // not confirmed: only the inner insert is undone
        }
        aussen.bestaetigen();
    }
    // The outer insert '1' was committed; the inner '2' is gone.
    QCOMPARE(db.wert("SELECT COUNT(*) FROM VEREIN").toInt(), 1);
    try {
        Transaktion t(db);
        db.ausfuehren("INSERT INTO VEREIN (VereinNr) VALUES ('3')");
        // The throw leaves the block with t unconfirmed, so its destructor undoes '3' and the
        // nesting depth returns to 0.
        throw Fehler("Abbruch mitten in der Arbeit");
    } catch (const Fehler &) {
    }
    QCOMPARE(db.wert("SELECT COUNT(*) FROM VEREIN").toInt(), 1);
    QCOMPARE(db.transaktionsTiefe(), 0);
}

// The change report names the rows written once they are committed; a table emptied in one
// step, or more rows than are worth listing, count as any row.
void TstDatabase::geaenderteZeilenGemeldet()
{
    TestUmgebung umgebung;
    Database db;
    umgebung.oeffnen(db);
    // Keeps only the last row set reported for each table; tabellen records each report in order.
    QHash<QString, QSet<qint64>> gemeldet;
    QStringList tabellen;
    QObject::connect(&db.melder(), &Aenderungsmelder::tabelleGeaendert,
                     [&](const QString &tabelle, const QObject *, const QSet<qint64> &zeilen) {
                         tabellen << tabelle;
                         gemeldet[tabelle] = zeilen;
                     });
    // Reports arrive through the event loop, so each check clears both records and then runs
    // processEvents.
    auto melden = [&] {
        tabellen.clear();
        gemeldet.clear();
        QCoreApplication::processEvents();
    };
    auto rowid = [&](const QString &disziplin) {
        return db.wert("SELECT rowid FROM ERGEBNIS WHERE Disziplin = ?", {disziplin}).toLongLong();
    };

    db.ausfuehren("INSERT INTO ERGEBNIS (Ident, MitglNr, Disziplin) VALUES (1, '1', 'A')");
    db.ausfuehren("INSERT INTO ERGEBNIS (Ident, MitglNr, Disziplin) VALUES (1, '1', 'B')");
    db.ausfuehren("INSERT INTO ERGEBNIS (Ident, MitglNr, Disziplin) VALUES (1, '1', 'C')");
    melden();
    QCOMPARE(tabellen, QStringList{"ERGEBNIS"});
    // Three separate inserts come as one report for ERGEBNIS that lists all three rowids.
    QCOMPARE(gemeldet.value("ERGEBNIS"), (QSet<qint64>{rowid("A"), rowid("B"), rowid("C")}));

    {
        Transaktion t(db);
        db.ausfuehren("UPDATE ERGEBNIS SET Ergebnis = 1 WHERE Disziplin = 'A'");
        db.ausfuehren("DELETE FROM ERGEBNIS WHERE Disziplin = 'B'");
        tabellen.clear();
        QCoreApplication::processEvents();
        QVERIFY(tabellen.isEmpty()); // not before the commit
        t.bestaetigen();
    }
    melden();
    // The rowid of the deleted "B" can no longer be looked up, so the test checks the count of 2
    // and that "A" is in and the untouched "C" is not.
    QCOMPARE(gemeldet.value("ERGEBNIS").size(), 2);
    QVERIFY(gemeldet.value("ERGEBNIS").contains(rowid("A")));
    QVERIFY(!gemeldet.value("ERGEBNIS").contains(rowid("C")));

    {
        Transaktion t(db);
        db.ausfuehren("UPDATE ERGEBNIS SET Ergebnis = 2");
    } // rolled back: nothing changed
    melden();
    QCOMPARE(tabellen, QStringList());

    {
        Transaktion t(db);
        // 1100 inserts in one commit are more than the reporter lists; the test fixes no exact
        // limit.
        for (int i = 0; i < 1100; ++i)
            db.ausfuehren("INSERT INTO VEREIN (VereinNr) VALUES (?)", {QString::number(i)});
        t.bestaetigen();
    }
    melden();
    QCOMPARE(tabellen, QStringList{"VEREIN"});
    QVERIFY(gemeldet.value("VEREIN").isEmpty()); // too many to list: any row

    db.ausfuehren("DELETE FROM ERGEBNIS");
    melden();
    QCOMPARE(tabellen, QStringList{"ERGEBNIS"});
    QVERIFY(gemeldet.value("ERGEBNIS").isEmpty()); // emptied in one step: any row
}

void TstDatabase::engineFehlerMitText()
{
    TestUmgebung umgebung;
    Database db;
    umgebung.oeffnen(db);
    db.ausfuehren("INSERT INTO MITGLIED (MitglNr) VALUES ('7')");
    try {
        // A duplicate MitglNr keeps the engine's own text, which names the UNIQUE constraint.
        db.ausfuehren("INSERT INTO MITGLIED (MitglNr) VALUES ('7')");
        QFAIL("keine Ausnahme");
    } catch (const DatenbankFehler &f) {
        QVERIFY2(f.meldung().contains("UNIQUE"), qPrintable(f.meldung()));
    }
    // An unknown table throws as well.
    QVERIFY_THROWS_EXCEPTION(DatenbankFehler, db.ausfuehren("SELECT * FROM GIBTSNICHT"));
}

// Extended codes such as SQLITE_READONLY_CANTLOCK, SQLITE_BUSY_SNAPSHOT and SQLITE_CORRUPT_INDEX
// share their base code's text, while SQLITE_READONLY_DBMOVED has its own; SQLITE_ERROR and
// SQLITE_OK map to an empty text.
void TstDatabase::deutscheGruende_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("grund");
    QTest::newRow("schreibgeschuetzt") << SQLITE_READONLY << "Die Datenbank ist schreibgeschützt und kann nicht geändert werden.";
    QTest::newRow("verschoben oder ersetzt") << SQLITE_READONLY_DBMOVED << "Die Datenbankdatei wurde verschoben, ersetzt oder gelöscht, während das Programm mit ihr arbeitete. Bitte beenden Sie das Programm und starten Sie es neu.";
    QTest::newRow("schreibgeschuetzt, ohne sperre") << SQLITE_READONLY_CANTLOCK << "Die Datenbank ist schreibgeschützt und kann nicht geändert werden.";
    QTest::newRow("belegt") << SQLITE_BUSY << "Die Datenbank ist gesperrt: ein anderes Programm arbeitet gerade mit ihr.";
    QTest::newRow("belegt snapshot") << SQLITE_BUSY_SNAPSHOT << "Die Datenbank ist gesperrt: ein anderes Programm arbeitet gerade mit ihr.";
    QTest::newRow("gesperrt") << SQLITE_LOCKED << "Die Datenbank ist gesperrt.";
    QTest::newRow("voll") << SQLITE_FULL << "Auf dem Datenträger ist kein Platz mehr.";
    QTest::newRow("keine datenbank") << SQLITE_NOTADB << "Die Datei ist keine gültige Datenbank.";
    QTest::newRow("beschaedigt") << SQLITE_CORRUPT << "Die Datei ist keine gültige Datenbank: sie ist beschädigt.";
    QTest::newRow("beschaedigter index") << SQLITE_CORRUPT_INDEX << "Die Datei ist keine gültige Datenbank: sie ist beschädigt.";
    QTest::newRow("nicht zu oeffnen") << SQLITE_CANTOPEN << "Die Datenbankdatei kann nicht geöffnet werden.";
    QTest::newRow("schreibfehler") << SQLITE_IOERR_WRITE << "Ein- oder Ausgabefehler beim Zugriff auf die Datenbank.";
    QTest::newRow("zugriff") << SQLITE_PERM << "Zugriff verweigert.";
    QTest::newRow("speicher") << SQLITE_NOMEM << "Der Arbeitsspeicher reicht nicht aus.";
    QTest::newRow("syntax bleibt beim engine-text") << SQLITE_ERROR << "";
    QTest::newRow("kein fehler") << SQLITE_OK << "";
}

void TstDatabase::deutscheGruende()
{
    QFETCH(int, code);
    QFETCH(QString, grund);
    // SqliteFehlerText gets the raw code, extended bits included.
    QCOMPARE(SqliteFehlerText(code), grund);
}

// Another program (a copy from a stick, a restore) puts a file under the open database's
// name: the next change is refused, and the message says what happened.
void TstDatabase::ersetzteDatenbank()
{
    TestUmgebung umgebung;
    Database db;
    umgebung.oeffnen(db);
    db.ausfuehren("INSERT INTO MITGLIED (MitglNr, Name) VALUES ('1', 'Alt')");
    // The copy sits beside the database, so the rename below stays on one file system.
    const QString kopie = umgebung.datei("DB/Kopie.mdb");
    QVERIFY(QFile::copy(umgebung.datenbankPfad(), kopie));
    // rename() replaces the directory entry in one step; the open connection still works on the
    // file it opened, not on the copy now under that name.
    QVERIFY(::rename(QFile::encodeName(kopie).constData(), QFile::encodeName(umgebung.datenbankPfad()).constData()) == 0);
    try {
        db.ausfuehren("INSERT INTO MITGLIED (MitglNr, Name) VALUES ('2', 'Neu')");
        QFAIL("written into a replaced database");
    } catch (const DatenbankFehler &f) {
        // The message is the one deutscheGruende expects for SQLITE_READONLY_DBMOVED, not the
        // plain read-only text.
        QVERIFY2(f.meldung().startsWith("Die Datenbankdatei wurde verschoben, ersetzt oder gelöscht"), qPrintable(f.meldung()));
        QVERIFY2(!f.meldung().contains("schreibgeschützt"), qPrintable(f.meldung()));
    }
}

void TstDatabase::einstellungenTabelle()
{
    TestUmgebung umgebung;
    Database db;
    // Opens the bare path without umgebung.oeffnen, so the settings table does not exist yet.
    db.oeffnen(umgebung.datenbankPfad());
    QVERIFY(!db.tabelleVorhanden("EINSTELLUNGEN"));
    Schema::einstellungenAnlegen(db);
    QVERIFY(db.tabelleVorhanden("EINSTELLUNGEN"));
    Schema::einstellungenAnlegen(db); // a second time changes nothing
    // The club's other tables must exist alongside the settings table.
    for (const char *t : {"VEREIN", "MITGLIED", "TALBRIX", "KLASSE", "DISZIPLIN", "DISKLA", "ERGEBNIS", "MEHRFACH"})
        QVERIFY2(db.tabelleVorhanden(t), t);
}

void TstDatabase::tabellennamenOhneGrossKlein()
{
    TestUmgebung umgebung;
    Database db;
    db.oeffnen(umgebung.datenbankPfad());
    // Table lookup ignores case: "verein" finds VEREIN.
    QVERIFY(db.tabelleVorhanden("verein"));
    // The engine takes "Einstellungen" for the settings table: creating it again would fail.
    db.ausfuehren("CREATE TABLE Einstellungen (Programm TEXT, Benutzer TEXT, Bereich TEXT, Name TEXT, Wert TEXT)");
    QVERIFY(db.tabelleVorhanden("EINSTELLUNGEN"));
    // With the table already there under another case, einstellungenAnlegen must not throw.
    Schema::einstellungenAnlegen(db);
    // A name that exists in no case gives false.
    QVERIFY(!db.tabelleVorhanden("GIBTSNICHT"));
}

QTEST_GUILESS_MAIN(TstDatabase)
#include "tst_database.moc"
