/*
 * Drives StartdatenEinlesen against an AustauschUmgebung prepared from the example start data. It
 * checks listing with auflisten, reading with importieren, and deletion of the files read. Each
 * case builds a fresh environment, often calling alteDatenAnlegen first, then copies the example
 * folder or packs its files into a ZIP, and may patch files through ersetzen before reading.
 * Success cases compare counts and exact rows through beispielPruefen. Failure cases snapshot the
 * database content, the INI bytes and the folder listing, expect a Fehler whose message starts
 * with a given text and names a place, and then require all three snapshots unchanged.
 */
#include "archiv.h"
#include "austauschordner.h"
#include "austauschtexte.h"
#include "austauschumgebung.h"
#include "fehler.h"
#include "startdateneinlesen.h"
#include "verbandsnummer.h"
#include "win1252.h"

#include <QtTest>

#include <sys/stat.h>
#include <zip.h>

// Reading the organiser's start data: the example data set, loose and as an archive, and
// every bad input leaving database, settings and INI file exactly as they were.
class TstStartdatenEinlesen : public QObject
{
    Q_OBJECT

private slots:
    void beispielLose();
    void beispielArchiv();
    void nurGewoehnlicheDateien();
    void beispielMitgliederTragenIhreNummer();
    void archivNenntMitgliedsdateiDerNeuenSaison();
    void archivMitPfadEintrag();
    void archivOhneMitgliedsdatei_data();
    void archivOhneMitgliedsdatei();
    void keineKonfigurationsdatei();
    void doppeltesMitglied();
    void veranstalterDateiOhneLetztesZeilenende();
    void fehlerhafteEingabe_data();
    void fehlerhafteEingabe();

private:
    static void beispielPruefen(AustauschUmgebung &u, const Importergebnis &ergebnis);
    static void ersetzen(AustauschUmgebung &u, const QString &datei, const QString &alt, const QString &neu);
};

// Applies one edit triple. The marker "<löschen>" as new text deletes the file, an empty old text
// writes the new text as the whole file, and otherwise the old text is replaced once. Text is
// decoded from and encoded back to Windows-1252, so patterns with umlauts such as "|Schäfer" match
// the bytes on disk. A failing QVERIFY here returns only from ersetzen; the test is marked failed
// but the caller continues.
void TstStartdatenEinlesen::ersetzen(AustauschUmgebung &u, const QString &datei, const QString &alt, const QString &neu)
{
    if (neu == "<löschen>") {
        QVERIFY(QFile::remove(u.ordner + datei));
    } else if (alt.isEmpty()) {
        u.schreiben(datei, Win1252::kodieren(neu));
    } else {
        QString text = Win1252::dekodieren(u.lesen(datei));
        const qsizetype pos = text.indexOf(alt);
        QVERIFY2(pos >= 0, qPrintable(alt));
        text.replace(pos, alt.size(), neu);
        u.schreiben(datei, Win1252::kodieren(text));
    }
}

// Checks the database after importing the example data. It compares the importer's counts, the row
// counts of every table the import fills, and selected rows joined field by field. ERGEBNIS must
// stay empty.
void TstStartdatenEinlesen::beispielPruefen(AustauschUmgebung &u, const Importergebnis &ergebnis)
{
    QCOMPARE(ergebnis.Mitgliedsdatei, QString("M27404711M.ASC"));
    QCOMPARE(ergebnis.SportjahrEin, QString("2027"));
    QCOMPARE(ergebnis.veranstaltungen, 2);
    QCOMPARE(ergebnis.mitglieder, 20);

    QCOMPARE(u.anzahl("TALBRIX"), 2);
    QCOMPARE(u.anzahl("DISZIPLIN"), 12);
    QCOMPARE(u.anzahl("KLASSE"), 16);
    QCOMPARE(u.anzahl("DISKLA"), 29);
    QCOMPARE(u.anzahl("VEREIN"), 2);
    QCOMPARE(u.anzahl("MEHRFACH"), 5);
    QCOMPARE(u.anzahl("MITGLIED"), 20);
    QCOMPARE(u.anzahl("ERGEBNIS"), 0);

    // Returns the first row of the query as its fields joined with '|', or an empty string when
    // there is no row. NULL becomes "<null>" so it differs from an empty field, as in the KLASSE
    // rows whose last field is empty.
    auto zeile = [&](const QString &sql, const QVariantList &werte = {}) {
        QSqlQuery q = u.db.abfrage(sql, werte);
        QStringList felder;
        if (q.next()) {
            for (int i = 0; i < q.record().count(); ++i)
                felder << (q.value(i).isNull() ? QStringLiteral("<null>") : q.value(i).toString());
        }
        return felder.join('|');
    };
    QCOMPARE(zeile("SELECT * FROM TALBRIX WHERE Ident = 1"),
             QString("1|Kreismeisterschaft|Kreismeisterschaft „Goldene Scheibe“ – Gewehr 2027|N|N|04"));
    QCOMPARE(zeile("SELECT * FROM TALBRIX WHERE Ident = 2"),
             QString("2|Kreispokal Pistole|Kreispokal Pistole und Auflage 2027|N|J|04"));
    QCOMPARE(zeile("SELECT Ident, Disziplin, Name, Kurz, Ausgabe, KlmDis, Kennung, KlassenSprung FROM DISZIPLIN "
                   "WHERE Disziplin = '240'"),
             QString("2|240|Großkaliber-Pistole|GK-Pistole|2.40|240|E|N"));
    QCOMPARE(zeile("SELECT * FROM KLASSE WHERE Ident = 1 AND Klasse = '90'"),
             QString("1|90|Behinderte mit Federbock|SH2|BmF|12|99|M|K|"));
    QCOMPARE(zeile("SELECT * FROM KLASSE WHERE Ident = 2 AND Klasse = '92'"),
             QString("2|92|Behinderte ohne Federbock|SH1|BoF|12|99|M|R|"));
    QCOMPARE(zeile("SELECT * FROM DISKLA WHERE Ident = 1 AND Disziplin = '110' AND Klasse = '11'"),
             QString("1|110|11|11,|10,|4|3|400|1200|110|3|A"));
    // Field 12 of the admission line replaces the team size.
    QCOMPARE(zeile("SELECT AnzWertung FROM DISKLA WHERE Ident = 2 AND Disziplin = '211'"), QString("2"));
    QCOMPARE(zeile("SELECT * FROM VEREIN WHERE VereinNr = '404712'"),
             QString("404712|Schützengesellschaft Edelweiß Unterau e.V.|SGEU|SG Edelweiß Unterau"));
    QCOMPARE(zeile("SELECT COUNT(*) FROM MEHRFACH WHERE MitglNr = '81836328'"), QString("3"));
    // The name is bound as a parameter because its apostrophe would end a quoted SQL literal.
    QCOMPARE(zeile("SELECT MitglNr, UZeichen, Name, Vorname, Titel, GebName, Geschlecht, Jahrgang, Monat, Tag, "
                   "Behindert, HlKlasse, OrgMitglNr FROM MITGLIED WHERE Name = ?",
                   {"O'Neill"}),
             QString("80080891|0|O'Neill|Patrick|||M|1978|10|10|N||80080891"));
    QCOMPARE(zeile("SELECT Name, Vorname, Titel, GebName, Geschlecht FROM MITGLIED WHERE MitglNr = '68456379'"),
             QString("Jäger|Friederike|Dr.|Süß|W"));
    // Two handicap cases: K with an empty HlKlasse, and N with HlKlasse 10.
    QCOMPARE(zeile("SELECT Behindert, HlKlasse FROM MITGLIED WHERE Name = 'Döring'"), QString("K|"));
    QCOMPARE(zeile("SELECT Behindert, HlKlasse FROM MITGLIED WHERE Name = 'bäumer'"), QString("N|10"));
    // A member without a federation number gets the member number in its place.
    QCOMPARE(zeile("SELECT MitglNr, OrgMitglNr FROM MITGLIED WHERE Name = 'Vogelsang'"), QString("47119001|47119001"));

    // Importing also updates the federation settings from the file, giving sport year 2027 and
    // federation 4, and changes GetKlasse from its earlier value to J.
    QCOMPARE(u.verbandsEinstellung("Sportjahr"), 2027);
    QCOMPARE(u.verbandsEinstellung("Verband"), 4);
    QCOMPARE(u.settings.GetKlasse(), QString("J"));
}

// A FIFO named like an exchange file (first in name order) is passed over instead of
// hanging the reading.
void TstStartdatenEinlesen::nurGewoehnlicheDateien()
{
    AustauschUmgebung u;
    u.beispielKopieren("Startdaten");
    // 000000.CFG sorts before 404711.CFG, so a listing that took the first .CFG by name would pick
    // the FIFO. Opening a FIFO for reading blocks until a writer appears.
    QCOMPARE(::mkfifo(QFile::encodeName(u.ordner + "000000.CFG").constData(), 0600), 0);
    // A second FIFO shaped like a member file sorts before M27404711M.ASC; the import must still
    // find all 20 members.
    QCOMPARE(::mkfifo(QFile::encodeName(u.ordner + "A27404711M.ASC").constData(), 0600), 0);
    StartdatenEinlesen einlesen(u.kontext());
    const Auflistung a = einlesen.auflisten();
    QCOMPARE(a.konfigurationsdatei, u.ordner + "404711.CFG");
    QCOMPARE(einlesen.importieren().mitglieder, 20);
    // Reading the FIFO directly must raise Fehler rather than block.
    QVERIFY_THROWS_EXCEPTION(Fehler, Austauschordner::lesen(u.ordner + "000000.CFG"));
}

void TstStartdatenEinlesen::beispielLose()
{
    AustauschUmgebung u;
    // The old data is what gives vorhandene its one stored event, Ident 7.
    u.alteDatenAnlegen();
    u.beispielKopieren("Startdaten");
    u.schreiben("notiz.txt", "bleibt");
    // Snapshot of the database content, used to show that auflisten writes nothing.
    const QStringList vorher = u.inhalt();

    AufzeichnendeRueckmeldung r;
    StartdatenEinlesen einlesen(u.kontext(&r));
    const Auflistung a = einlesen.auflisten();
    QVERIFY(a.archiv.isEmpty());
    QCOMPARE(a.konfigurationsdatei, u.ordner + "404711.CFG");
    QCOMPARE(a.eingelesene.size(), size_t(2));
    QCOMPARE(a.eingelesene[0].text, QString("Kreismeisterschaft"));
    QCOMPARE(a.eingelesene[0].auswahl.IdentL, 1);
    QCOMPARE(a.eingelesene[0].auswahl.BezL, QString("Kreismeisterschaft „Goldene Scheibe“ – Gewehr 2027"));
    QCOMPARE(a.eingelesene[1].auswahl.IdentL, 2);
    QCOMPARE(a.vorhandene.size(), size_t(1));
    QCOMPARE(a.vorhandene[0].auswahl.IdentR, 7);
    QVERIFY(a.mitDritterAuswahl());
    // Listing changes nothing.
    QCOMPARE(u.inhalt(), vorher);

    beispielPruefen(u, einlesen.importieren());
    // Progress reaches 100 during the import and is set back to 0 at the end.
    QVERIFY(r.prozente.contains(100));
    QCOMPARE(r.prozente.last(), 0);

    // Only the two files read are offered for deletion, and only they go.
    QCOMPARE(einlesen.eingeleseneDateien(), (QStringList{u.ordner + "404711.CFG", u.ordner + "M27404711M.ASC"}));
    einlesen.eingeleseneDateienLoeschen();
    QCOMPARE(u.dateien(), QStringList{"notiz.txt"});
}

// When a ZIP is present it is read instead of loose files. The configuration file is extracted
// outside the exchange folder, and nothing is offered for deletion.
void TstStartdatenEinlesen::beispielArchiv()
{
    AustauschUmgebung u;
    u.beispielKopieren("Startdaten-Archiv");
    // Loose files of an older delivery beside the archive: not read, not deleted.
    u.schreiben("000001.CFG", "000001\r\nALT\r\nM26000001M.ASC\r\n:Veranstalter:\r\n09|Alt|Alt|N|04|\r\n");
    u.schreiben("M26000001M.ASC", "0000000001|Alt|Alt|1950|01|01|m|n|n|||||||\r\n");
    const QStringList dateienVorher = u.dateien();

    StartdatenEinlesen einlesen(u.kontext());
    const Auflistung a = einlesen.auflisten();
    QCOMPARE(a.archiv, u.ordner + "404711.ZIP");
    QCOMPARE(QFileInfo(a.konfigurationsdatei).fileName(), QString("404711.CFG"));
    // The extracted copy lives outside u.ordner, so the exchange folder itself gains no file.
    QVERIFY(!a.konfigurationsdatei.startsWith(u.ordner));
    QCOMPARE(a.eingelesene.size(), size_t(2));
    QVERIFY(a.vorhandene.empty());

    beispielPruefen(u, einlesen.importieren());
    // Nothing from an archive counts as read from the folder, so the deletion list is empty and
    // deleting leaves every file in place.
    QVERIFY(einlesen.eingeleseneDateien().isEmpty());
    einlesen.eingeleseneDateienLoeschen();
    QCOMPARE(u.dateien(), dateienVorher);
    QCOMPARE(u.lesen("M26000001M.ASC"), QByteArray("0000000001|Alt|Alt|1950|01|01|m|n|n|||||||\r\n"));

    // The archive holds the loose example files byte for byte.
    QTemporaryDir ziel;
    const QString lose = TestUmgebung::quellordner() + "/examples/Startdaten/";
    QCOMPARE(Archiv::eintraege(u.ordner + "404711.ZIP"), (QStringList{"404711.CFG", "M27404711M.ASC"}));
    for (const QString name : {"404711.CFG", "M27404711M.ASC"}) {
        QVERIFY(Archiv::entpacken(u.ordner + "404711.ZIP", name, ziel.path()));
        QFile gepackt(ziel.filePath(name));
        QFile original(lose + name);
        QVERIFY(gepackt.open(QIODevice::ReadOnly) && original.open(QIODevice::ReadOnly));
        QCOMPARE(gepackt.readAll(), original.readAll());
    }
}

// Recomputes each imported member's number with VerbandsnummerBerechnen from birth name (or name
// when that is empty), first name, year and month. Members whose MitglNr matches must also carry
// that number as OrgMitglNr.
void TstStartdatenEinlesen::beispielMitgliederTragenIhreNummer()
{
    AustauschUmgebung u;
    u.beispielKopieren("Startdaten");
    StartdatenEinlesen(u.kontext()).importieren();

    // Every example member carries the number the member form computes, so editing him keeps
    // it; two keep the organiser's number, to try the renumbering on.
    QStringList abweichend;
    QSqlQuery q = u.db.abfrage("SELECT MitglNr, OrgMitglNr, Name, Vorname, GebName, Jahrgang, Monat FROM MITGLIED "
                               "ORDER BY Name");
    while (q.next()) {
        const QString gebName = q.value(4).toString();
        // GebName takes the place of Name when present. For example, Jäger with GebName Süß is
        // computed from Süß.
        const QString berechnet = VerbandsnummerBerechnen(gebName.isEmpty() ? q.value(2).toString() : gebName,
                                                          q.value(3).toString(), qint16(q.value(5).toInt()),
                                                          qint16(q.value(6).toInt()));
        if (q.value(0).toString() != berechnet)
            abweichend << q.value(2).toString();
        else
            QCOMPARE(q.value(1).toString(), berechnet);
    }
    // Exactly Vogelsang and Zöller differ, and ORDER BY Name fixes their order in the list.
    QCOMPARE(abweichend, (QStringList{"Vogelsang", "Zöller"}));
}

// The archive holds both a member file named for the stored season 20 and one for season 28. The
// configuration names M28404711M.ASC, so that file must be read, and its 28 becomes sport year
// 2028.
void TstStartdatenEinlesen::archivNenntMitgliedsdateiDerNeuenSaison()
{
    AustauschUmgebung u;
    u.alteDatenAnlegen(); // the stored sport year is 2020
    QTemporaryDir bau;
    const QString quelle = TestUmgebung::quellordner() + "/examples/Startdaten/";
    QByteArray cfg;
    {
        QFile f(quelle + "404711.CFG");
        QVERIFY(f.open(QIODevice::ReadOnly));
        // Rewrites the member file name inside the configuration so it names season 28.
        cfg = f.readAll().replace("M27404711M.ASC", "M28404711M.ASC");
    }
    QFile::copy(quelle + "M27404711M.ASC", bau.filePath("M28404711M.ASC"));
    QFile::copy(quelle + "M27404711M.ASC", bau.filePath("M20404711M.ASC")); // the old season's name
    QFile f(bau.filePath("404711.CFG"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(cfg);
    f.close();
    Archiv::packen(u.ordner + "404711.ZIP",
                   {bau.filePath("404711.CFG"), bau.filePath("M20404711M.ASC"), bau.filePath("M28404711M.ASC")});

    StartdatenEinlesen einlesen(u.kontext());
    const Importergebnis e = einlesen.importieren();
    QCOMPARE(e.Mitgliedsdatei, QString("M28404711M.ASC"));
    QCOMPARE(e.SportjahrEin, QString("2028"));
    QCOMPARE(u.anzahl("MITGLIED"), 20);
    QCOMPARE(u.verbandsEinstellung("Sportjahr"), 2028);
}

// An archive entry named ../404711.CFG must be rejected during auflisten. Nothing may appear in
// u.umgebung.ordner(), and the database, folder listing and INI stay as they were.
void TstStartdatenEinlesen::archivMitPfadEintrag()
{
    AustauschUmgebung u;
    u.alteDatenAnlegen();
    const QStringList vorher = u.inhalt();
    const QByteArray ini = u.ini();
    // A foreign archive whose configuration file entry climbs out of the folder.
    {
        int fehler = 0;
        zip_t *za = zip_open(QFile::encodeName(u.ordner + "404711.ZIP").constData(), ZIP_CREATE, &fehler);
        QVERIFY(za);
        static const char inhalt[] = "boese";
        // sizeof minus 1 leaves out the terminating NUL; freep 0 tells libzip not to free the
        // static buffer.
        QVERIFY(zip_file_add(za, "../404711.CFG", zip_source_buffer(za, inhalt, sizeof inhalt - 1, 0), 0) >= 0);
        QCOMPARE(zip_close(za), 0);
    }
    StartdatenEinlesen einlesen(u.kontext());
    try {
        einlesen.auflisten();
        QFAIL("Eintrag mit Pfad wurde angenommen");
    } catch (const Fehler &e) {
        // The message must quote the entry name as stored, inside German quotation marks.
        QVERIFY2(e.meldung().contains("„../404711.CFG“"), qPrintable(e.meldung()));
    }
    QVERIFY(!QFile::exists(u.umgebung.ordner() + "404711.CFG"));
    QCOMPARE(u.dateien(), QStringList{"404711.ZIP"});
    QCOMPARE(u.inhalt(), vorher);
    QCOMPARE(u.ini(), ini);
}

void TstStartdatenEinlesen::archivOhneMitgliedsdatei_data()
{
    // The member files packed beside the configuration file (which names M27404711M.ASC).
    QTest::addColumn<QStringList>("mitgliedsdateien");
    QTest::newRow("nur konfiguration") << QStringList{};
    // M26404711M.ASC is a member file of another season and does not count as the named
    // M27404711M.ASC.
    QTest::newRow("andere saison") << QStringList{"M26404711M.ASC"};
}

// A ZIP lacking the member file the configuration names fails in importieren with
// MitgliedsdateiFehlt. The message names the missing file and the archive, the latter with native
// separators, and everything is left as it was.
void TstStartdatenEinlesen::archivOhneMitgliedsdatei()
{
    QFETCH(QStringList, mitgliedsdateien);
    AustauschUmgebung u;
    u.alteDatenAnlegen();
    QTemporaryDir bau;
    const QString quelle = TestUmgebung::quellordner() + "/examples/Startdaten/";
    QStringList eintraege{bau.filePath("404711.CFG")};
    QVERIFY(QFile::copy(quelle + "404711.CFG", eintraege.first()));
    for (const QString &name : mitgliedsdateien) {
        // Each listed name gets the example member content, so only the name differs from the
        // expected file.
        QVERIFY(QFile::copy(quelle + "M27404711M.ASC", bau.filePath(name)));
        eintraege << bau.filePath(name);
    }
    Archiv::packen(u.ordner + "404711.ZIP", eintraege);
    const QStringList vorher = u.inhalt();
    const QByteArray ini = u.ini();

    StartdatenEinlesen einlesen(u.kontext());
    try {
        einlesen.importieren();
        QFAIL("kein Fehler");
    } catch (const Fehler &e) {
        QCOMPARE(e.meldung(), Austauschtexte::MitgliedsdateiFehlt + "\n(„M27404711M.ASC“ im Archiv „"
                                  + QDir::toNativeSeparators(u.ordner + "404711.ZIP") + "“)");
    }
    QCOMPARE(u.inhalt(), vorher);
    QCOMPARE(u.ini(), ini);
    QCOMPARE(u.dateien(), QStringList{"404711.ZIP"});
}

// An empty exchange folder lists no configuration and no events instead of throwing.
void TstStartdatenEinlesen::keineKonfigurationsdatei()
{
    AustauschUmgebung u;
    StartdatenEinlesen einlesen(u.kontext());
    const Auflistung a = einlesen.auflisten();
    QVERIFY(!a.konfigurationGefunden());
    QVERIFY(a.eingelesene.empty());
}

void TstStartdatenEinlesen::doppeltesMitglied()
{
    AustauschUmgebung u;
    u.beispielKopieren("Startdaten");
    QByteArray mitglieder = u.lesen("M27404711M.ASC");
    // The same key again (in another case of its letters, as Windows sees them): skipped.
    mitglieder += "0077221614|Zweiter                  |Eintrag             |1975|03|14|m|n|n|          |  |    "
                  "|        |                         |77221614|\r\n";
    u.schreiben("M27404711M.ASC", mitglieder);
    StartdatenEinlesen einlesen(u.kontext());
    const Importergebnis e = einlesen.importieren();
    // The duplicate is counted in doppelteMitglieder, not in mitglieder, and the first entry
    // (Müller) is kept.
    QCOMPARE(e.mitglieder, 20);
    QCOMPARE(e.doppelteMitglieder, 1);
    QCOMPARE(u.db.wert("SELECT Name FROM MITGLIED WHERE MitglNr = '77221614'").toString(), QString("Müller"));
}

// Only the club's own file, which this program writes, must end its last line: the
// organiser's file is taken without that line end, as before.
void TstStartdatenEinlesen::veranstalterDateiOhneLetztesZeilenende()
{
    AustauschUmgebung u;
    u.alteDatenAnlegen();
    u.beispielKopieren("Startdaten");
    QByteArray cfg = u.lesen("404711.CFG");
    QVERIFY(cfg.endsWith("\r\n"));
    // Drops the final CRLF of the organiser's configuration; the import must still give the full
    // example result.
    cfg.chop(2);
    u.schreiben("404711.CFG", cfg);
    StartdatenEinlesen einlesen(u.kontext());
    beispielPruefen(u, einlesen.importieren());
}

void TstStartdatenEinlesen::fehlerhafteEingabe_data()
{
    // Each change is "file", "old text" (empty: write a new file), "new text" ("<löschen>": delete the file).
    QTest::addColumn<QStringList>("aenderungen");
    QTest::addColumn<QString>("meldung");
    QTest::addColumn<QString>("ort");

    // A stray file shaped like a member file but with L in place of M is rejected by name, even
    // though the configuration names another file.
    QTest::newRow("versionskennung falsch (A)")
        << QStringList{"M27404711L.ASC", "", "x"} << Austauschtexte::VersionskennungFalsch("M") << "M27404711L.ASC“)";
    // The two characters after M are read as a year with 20 in front, so XX gives '20XX'.
    QTest::newRow("jahr im dateinamen (A)")
        << QStringList{"MXX404711M.ASC", "", "x"} << "'20XX' ist kein gültiger Integerwert" << "MXX404711M.ASC“)";
    QTest::newRow("version zu alt (B)") << QStringList{"404711.CFG", "M27404711M.ASC", "M27404711K.ASC"}
                                        << Austauschtexte::VersionZuAlt << "404711.CFG“, Zeile 3)";
    QTest::newRow("nur zwei kopfzeilen (B)") << QStringList{"404711.CFG", "SVTO SV Tell Oberau\r\n", ""}
                                             << Austauschtexte::VersionZuAlt << "404711.CFG“, Zeile 3)";
    QTest::newRow("mitgliedsdatei alte version (C)")
        << QStringList{"404711.CFG", "M27404711M.ASC", "M27404711L.ASC"} << Austauschtexte::MitgliedsdateiVersion
        << "m27404711l.asc“)";
    // MX7 gives '20X7' as the sport year, as with the file name above.
    QTest::newRow("sportjahr keine zahl") << QStringList{"404711.CFG", "M27404711M.ASC", "MX7404711M.ASC"}
                                          << "'20X7' ist kein gültiger Integerwert" << "404711.CFG“, Zeile 3)";
    // The named member file is deleted and S27404711M.ASC is written instead; that file is not
    // taken in its place.
    QTest::newRow("mitgliedsdatei fehlt")
        << QStringList{"M27404711M.ASC", "", "<löschen>", "S27404711M.ASC", "", "x"}
        << Austauschtexte::MitgliedsdateiFehlt << "„M27404711M.ASC“";
    // No member file at all: named as the configuration file names it.
    QTest::newRow("keine asc-datei") << QStringList{"M27404711M.ASC", "", "<löschen>"}
                                     << Austauschtexte::MitgliedsdateiFehlt << "(„M27404711M.ASC“)";
    // The configuration names M27404799M.ASC, which does not exist, and the message names it.
    QTest::newRow("mitgliedsdatei anderer name")
        << QStringList{"404711.CFG", "M27404711M.ASC", "M27404799M.ASC"} << Austauschtexte::MitgliedsdateiFehlt
        << "(„M27404799M.ASC“)";
    QTest::newRow("disziplinname doppelt")
        << QStringList{"404711.CFG", "|Luftgewehr Auflage       |", "|luftgewehr               |"}
        << Austauschtexte::DisziplinDoppelt("luftgewehr") << "404711.CFG“, Zeile 10)";
    QTest::newRow("klasse doppelt") << QStringList{"404711.CFG", "11 |Damenklasse", "10 |Damenklasse"}
                                    << "Die Zeile kann nicht übernommen werden." << "404711.CFG“, Zeile 24)";
    QTest::newRow("keine zahl") << QStringList{"404711.CFG", " 21| 40|M|N|", " 2x| 40|M|N|"}
                                << "'2x' ist kein gültiger Integerwert" << "404711.CFG“, Zeile 23)";
    // A longer abbreviation than the field holds is reported with the value and the field name
    // Abkuerzung.
    QTest::newRow("wert zu lang") << QStringList{"404711.CFG", "|SVTO  |SV Tell", "|SVTOBER|SV Tell"}
                                  << "Der Wert „SVTOBER“ ist für das Feld Abkuerzung zu lang"
                                  << "404711.CFG“, Zeile 72)";
    QTest::newRow("zu wenige felder") << QStringList{"404711.CFG", "53710084|404712   |111  |", "53710084|404712   |"}
                                      << "Die Zeile hat zu wenige Felder (2 statt 3)." << "404711.CFG“, Zeile 80)";
    QTest::newRow("veranstaltungsnummer") << QStringList{"404711.CFG", "01|Kreismeisterschaft", "0x|Kreismeisterschaft"}
                                          << "'0x' ist kein gültiger Integerwert" << "404711.CFG“, Zeile 5)";
    QTest::newRow("mitglied jahrgang") << QStringList{"M27404711M.ASC", "|1975|", "|19x5|"}
                                       << "'19x5' ist kein gültiger Integerwert" << "M27404711M.ASC“, Zeile 1)";
    QTest::newRow("mitglied name zu lang")
        << QStringList{"M27404711M.ASC", "|Schäfer                  |", "|Schäfer-Müller-Lüdenscheidt|"}
        << "Der Wert „Schäfer-Müller-Lüdenscheidt“ ist für das Feld Name zu lang" << "M27404711M.ASC“, Zeile 2)";
    QTest::newRow("mitglied ohne nummer")
        << QStringList{"M27404711M.ASC", "0004711019|", "00        |"}
        << "Der Schlüssel „00“ im Feld Schlüssel ergibt keine Mitgliedsnummer." << "M27404711M.ASC“, Zeile 19)";
    QTest::newRow("mitglied schluessel leer")
        << QStringList{"M27404711M.ASC", "0092268922|", "          |"}
        << "Der Schlüssel „“ im Feld Schlüssel ergibt keine Mitgliedsnummer." << "M27404711M.ASC“, Zeile 3)";
    // Removing the separator before the line end loses the last field, leaving 14 of 15.
    QTest::newRow("mitglied zu wenige felder")
        << QStringList{"M27404711M.ASC", "04711019|\r\n", "04711019\r\n"} << "Die Zeile hat zu wenige Felder (14 statt 15)."
        << "M27404711M.ASC“, Zeile 19)";
    // An empty file is no club: its members would all be deleted.
    QTest::newRow("mitgliedsdatei leer") << QStringList{"M27404711M.ASC", "", ""}
                                         << "Die Mitgliedsdatei „" << "M27404711M.ASC“ enthält kein Mitglied";
    // Blank lines and a trailing Ctrl-Z end mark still count as an empty file.
    QTest::newRow("mitgliedsdatei nur leerzeilen") << QStringList{"M27404711M.ASC", "", "\r\n\r\n\x1a"}
                                                   << "Die Mitgliedsdatei „" << "M27404711M.ASC“ enthält kein Mitglied";
    // Renaming the :Veranstalter: header leaves the file without any event.
    QTest::newRow("konfiguration ohne veranstaltung")
        << QStringList{"404711.CFG", ":Veranstalter:", ":Sonstiges:"} << "Die Datei „"
        << "404711.CFG“ ist unvollständig: sie enthält keine Veranstaltung.";
    // An organiser's file cut off, or missing a section: an event lacks what the reading needs.
    QTest::newRow("abschnitt klassen fehlt") << QStringList{"404711.CFG", ":Klassen:", ":Xlassen:"} << "Die Datei „"
                                             << "für die Veranstaltung 1 „Kreismeisterschaft“ fehlen Klassen.";
    QTest::newRow("abschnitt zulassungen fehlt")
        << QStringList{"404711.CFG", ":KlassenDisziplin:", ":Sonstiges:"} << "Die Datei „"
        << "fehlen Zulassungen (KlassenDisziplin).";
    QTest::newRow("abschnitt disziplinen fehlt") << QStringList{"404711.CFG", ":Disziplinen:", ":Sonstiges:"}
                                                 << "Die Datei „" << "fehlen Disziplinen.";
    // Events only: an organiser's file cut off after its events (its event lines carry the
    // handicap mark and federation, or the clubs follow), or the club's own file cut off
    // before its last line end (a cut within a line's fields leaves too few of them).
    const QString kopf = "404711\r\nSVTO SV Tell Oberau\r\nM27404711M.ASC\r\n:Veranstalter:1 2,20,50\r\n";
    QTest::newRow("nach den veranstaltungen abgeschnitten")
        << QStringList{"404711.CFG", "",
                       kopf + "01|Kreismeisterschaft  |Kreis 2027     |N|04|\r\n02|Kreispokal Pistole  |Pokal 2027     |J|04|\r\n"}
        << "Die Datei „" << "nach den Veranstaltungen fehlen die Disziplinen, Klassen und Zulassungen.";
    QTest::newRow("nur vereine nach den veranstaltungen")
        << QStringList{"404711.CFG", "",
                       kopf + "01|Kreismeisterschaft  |Kreis 2027     |\r\n:Vereine:\r\n404711|   |SVTO|SV Tell|||\r\n"}
        << "Die Datei „" << "nach den Veranstaltungen fehlen die Disziplinen, Klassen und Zulassungen.";
    // Three-field event lines mark the club's own file; a last line without CRLF is reported
    // instead of being read as complete.
    QTest::newRow("eigene datei in der letzten zeile abgeschnitten")
        << QStringList{"404711.CFG", "", kopf + "01|Kreismeisterschaft  |Kreis 2027     |\r\n02|Kreispokal Pistole  |Pokal 2027     |"}
        << "Die Datei „" << "ihre letzte Zeile bricht ohne Zeilenende ab.";
    // Control characters in a field: the file is damaged.
    QTest::newRow("tabulator im mitglied") << QStringList{"M27404711M.ASC", "|1975|", "|19\t75|"}
                                           << "Das Feld 4 enthält ein Steuerzeichen (Code 9)" << "M27404711M.ASC“, Zeile 1)";
    // QChar(0) is appended through QString because a NUL inside a string literal would end it.
    QTest::newRow("nul in der veranstaltung")
        << QStringList{"404711.CFG", "01|Kreismeisterschaft", QString("01|Kreis") + QChar(0) + "meisterschaft"}
        << "Das Feld 2 enthält ein Steuerzeichen (Code 0)" << "404711.CFG“, Zeile 5)";
    QTest::newRow("DEL im namen") << QStringList{"M27404711M.ASC", "|Müller ", "|M\x7fller "}
                                  << "Das Feld 2 enthält ein Steuerzeichen (Code 127)" << "M27404711M.ASC“, Zeile 1)";
    // The header line is checked as a single field, so the control character is reported in field
    // 1.
    QTest::newRow("steuerzeichen in kopfzeile") << QStringList{"404711.CFG", "SVTO SV Tell", "SVTO SV\x01Tell"}
                                                << "Das Feld 1 enthält ein Steuerzeichen (Code 1)" << "404711.CFG“, Zeile 2)";
}

// Applies the change triples to the example on top of old data and expects auflisten or
// importieren to throw. It then checks that the database content, INI bytes, folder listing, sport
// year 2020 and the setting N from alteDatenAnlegen all survive.
void TstStartdatenEinlesen::fehlerhafteEingabe()
{
    QFETCH(QStringList, aenderungen);
    QFETCH(QString, meldung);
    QFETCH(QString, ort);

    AustauschUmgebung u;
    u.alteDatenAnlegen();
    u.beispielKopieren("Startdaten");
    // i + 2 < size stops at the last complete triple.
    for (qsizetype i = 0; i + 2 < aenderungen.size(); i += 3)
        ersetzen(u, aenderungen[i], aenderungen[i + 1], aenderungen[i + 2]);
    // Rule C: the member file's own name carries an old letter (found regardless of case).
    if (QTest::currentDataTag() == QLatin1String("mitgliedsdatei alte version (C)"))
        QVERIFY(QFile::rename(u.ordner + "M27404711M.ASC", u.ordner + "m27404711l.asc"));

    const QStringList vorher = u.inhalt();
    const QByteArray ini = u.ini();
    const QStringList dateien = u.dateien();

    StartdatenEinlesen einlesen(u.kontext());
    try {
        einlesen.auflisten();
        einlesen.importieren();
        QFAIL("kein Fehler");
    } catch (const Fehler &e) {
        QVERIFY2(e.meldung().startsWith(meldung), qPrintable(e.meldung()));
        QVERIFY2(e.meldung().contains(ort), qPrintable(e.meldung()));
    }
    QCOMPARE(u.inhalt(), vorher);
    QCOMPARE(u.ini(), ini);
    QCOMPARE(u.dateien(), dateien);
    QCOMPARE(u.verbandsEinstellung("Sportjahr"), 2020);
    QCOMPARE(u.settings.GetKlasse(), QString("N"));
}

QTEST_GUILESS_MAIN(TstStartdatenEinlesen)
#include "tst_startdateneinlesen.moc"
