/*
 * Tests how StartdatenAusgeben writes a club's start data: the configuration file, the member file
 * and the start file, plus an optional archive. anlegen fills each test's own AustauschUmgebung
 * database, kontext fixes the club number 123456 and a sport year, and schreiben(packen) is then
 * checked against reference files under tests/exchange/daten/ausgabe. Round trips copy the output
 * into a second environment and read it back with StartdatenEinlesen. Failures are forced through
 * SicheresSchreiben::fehlerErzwingen(step, errno), which counts down the steps that touch the
 * disk. Every test that arms it must call fehlerErzwingen(0, 0) again so that later tests run
 * without a forced failure.
 */
#include "archiv.h"
#include "austauschtexte.h"
#include "austauschumgebung.h"
#include "fehler.h"
#include "sicheredatei.h"
#include "startdateneinlesen.h"
#include "startdatenausgeben.h"

#include <QtTest>

#include <cerrno>
#include <sys/stat.h>

// Writing the club's registration: the three files byte for byte, the archive, and a
// failure never leaving half a delivery.
class TstStartdatenAusgeben : public QObject
{
    Q_OBJECT

private slots:
    void dateienByteGenau();
    void ordnerOhneSchraegstrich();
    void keineVeranstaltungFreigegeben();
    void archivRundreise();
    void allesOderNichts();
    void jederFehlschlagBehaeltAlteDateien();
    void ordnerFehlt();
    void packenScheitert();
    void zeichenNichtDarstellbar();
    void wertNichtAusgebbar_data();
    void wertNichtAusgebbar();
    void volleBreiteRundreise();
    void startMitVeralteterNummer_data();
    void startMitVeralteterNummer();
    void keinAltesArchiv_data();
    void keinAltesArchiv();
    void liegengebliebeneReste_data();
    void liegengebliebeneReste();
    void schreibgeschuetzteDateiBleibt_data();
    void schreibgeschuetzteDateiBleibt();
    void ohneVereinsnummer_data();
    void ohneVereinsnummer();

private:
    // Fills the database with two clubs, three events, four members and four start rows. The rows
    // mix NULL and empty text, quotes and non-ASCII letters.
    static void anlegen(AustauschUmgebung &u);
    // The environment's context with the club number and sport year that every expected file name
    // is built from. The optional Rueckmeldung receives the progress reports.
    static AustauschKontext kontext(AustauschUmgebung &u, Rueckmeldung *r = nullptr);
    // Returns a "fehlt: <name>" marker when the reference file is absent, so a missing reference
    // fails the comparison instead of matching an empty output.
    static QByteArray erwartet(const QString &name);
    // Every entry of the folder, hidden ones included, with its bytes ("<Ordner>" for a folder).
    static QMap<QString, QByteArray> ordnerInhalt(const QString &ordner);
    // The steps that touch the disk while the three files are written (no archive).
    static int schritteDerDateien(AustauschUmgebung &u);
};

int TstStartdatenAusgeben::schritteDerDateien(AustauschUmgebung &u)
{
    // Far more steps than one loose output needs, so the armed failure never fires and only the
    // countdown is used.
    constexpr int viele = 1000;
    SicheresSchreiben::fehlerErzwingen(viele, ENOSPC);
    // This run also writes the three files into u's folder. Callers therefore start from a folder
    // that already holds the new output.
    StartdatenAusgeben(kontext(u)).schreiben(false);
    // The steps used are the distance the counter moved: if ausstehendeSchritte() reports 988, the
    // output took 12 steps.
    const int schritte = viele - SicheresSchreiben::ausstehendeSchritte();
    // Disarms the failure again, so the callers' later writes run normally.
    SicheresSchreiben::fehlerErzwingen(0, 0);
    return schritte;
}

QMap<QString, QByteArray> TstStartdatenAusgeben::ordnerInhalt(const QString &ordner)
{
    QMap<QString, QByteArray> inhalt;
    const QDir dir(ordner);
    // Hidden and System make dotfiles and symbolic links show up, including dangling ones.
    // NoDotAndDotDot drops "." and "..".
    for (const QFileInfo &info : dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        QFile f(info.filePath());
        // A file that cannot be opened gets its own marker, so a change in readability also
        // changes the map. QMap keeps the entries sorted by name, so two snapshots compare
        // independently of directory order.
        inhalt.insert(info.fileName(), info.isDir() ? QByteArray("<Ordner>")
                                                    : (f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unlesbar>")));
    }
    return inhalt;
}

void TstStartdatenAusgeben::anlegen(AustauschUmgebung &u)
{
    Database &db = u.db;
    // Two clubs: the one numbered 123456 is the club whose data goes out, and the other one only
    // appears as a reference in the configuration file.
    db.ausfuehren("INSERT INTO VEREIN VALUES ('654321', 'Edelweiß', 'SGE', 'Edelweiß Unterau')");
    db.ausfuehren("INSERT INTO VEREIN VALUES ('123456', 'Schützenverein Tell', 'SVT', 'Tell Oberau')");
    // Event 2 is the only one with 'N' in the column that the tests switch with "SET Frei". This
    // is why two events count as released and nichtFreigegebeneVorhanden() starts out true.
    db.ausfuehren("INSERT INTO TALBRIX VALUES (2, 'Kreispokal', 'Pistole', 'N', 'N', '04')");
    db.ausfuehren("INSERT INTO TALBRIX VALUES (100, 'Jubiläum', 'Hundert', 'J', 'N', '04')");
    db.ausfuehren("INSERT INTO TALBRIX VALUES (1, 'Kreismeisterschaft', 'Kreismeisterschaft „Gold“ – Gewehr', 'J', 'N', '04')");
    const QString mitglied = "INSERT INTO MITGLIED (MitglNr, Name, Vorname, Jahrgang, Monat, Tag, Geschlecht, Behindert, "
                             "Titel, HlKlasse, GebName, OrgMitglNr, UZeichen) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0)";
    // The first member has an empty Geschlecht and an empty OrgMitglNr. The second member has no
    // start row, so three of the four members have a start.
    db.ausfuehren(mitglied, {"00000818", "Strauß", "Lukas", "2011", "01", "31", "", "N", "", "", "", ""});
    db.ausfuehren(mitglied, {"00000817", "Ohne", "Start", "1980", "01", "01", "M", "N", "", "", "", "00000817"});
    db.ausfuehren(mitglied, {"00000816", "O'Neill", "Käthe", "1958", "01", "09", "W", "K", "", "120", "Süß", "12345678"});
    // nullText() stores real NULLs in HlKlasse and GebName, next to the empty strings of the other
    // rows.
    db.ausfuehren(mitglied, {"00000815", "Müller", "Jürgen", "1975", "03", "14", "M", "N", "Dr.", nullText(), nullText(),
                             "01234567"});
    const QString start = "INSERT INTO ERGEBNIS (Ident, MitglNr, Disziplin, EKlasse, MDisziplin, MKlasse, MannschNr, "
                          "MVereinNr, Ergebnis, Abmeldung, Qual, WaffenGrp, VereinNr, Behindert, OrgMitglNr) "
                          "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '', ?, '123456', 'N', ?)";
    // This row has NULL team columns where the other rows have empty strings, and a result with a
    // decimal. It is the only start in event 100.
    db.ausfuehren(start, {100, "00000818", "110", "20", nullText(), nullText(), nullText(), nullText(), 99999.9, "N", "LG", ""});
    db.ausfuehren(start, {2, "00000816", "210", "11", "", "", "", "", 400, "N", "LP", "12345678"});
    // The lowercase 'j' in Abmeldung is still counted: the three starts in released events include
    // this row.
    db.ausfuehren(start, {1, "00000815", "111", "10", "", "", "", "", 0, "j", "LG", "01234567"});
    db.ausfuehren(start, {1, "00000815", "110", "10", "110", "10", "1", "123456", 385.5, "N", "LG", "01234567"});
}

AustauschKontext TstStartdatenAusgeben::kontext(AustauschUmgebung &u, Rueckmeldung *r)
{
    AustauschKontext k = u.kontext(r);
    // Overrides only the club number and sport year. Everything else, such as the output folder
    // with its trailing separator, comes from the environment.
    k.verein.VereinNr = "123456";
    k.verein.Sportjahr = "2027";
    return k;
}

QByteArray TstStartdatenAusgeben::erwartet(const QString &name)
{
    QFile f(TestUmgebung::quellordner() + "/tests/exchange/daten/ausgabe/" + name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("fehlt: " + name.toUtf8());
}

void TstStartdatenAusgeben::dateienByteGenau()
{
    AustauschUmgebung u;
    anlegen(u);
    AufzeichnendeRueckmeldung r;
    StartdatenAusgeben ausgeben(kontext(u, &r));
    // Checked before writing because event 2 is unreleased at this point.
    QVERIFY(ausgeben.nichtFreigegebeneVorhanden());

    const Ausgabeergebnis e = ausgeben.schreiben(false);
    QCOMPARE(e.konfigurationsdatei, u.ordner + "123456.CFG");
    // A loose output (packen false) reports an empty archive path.
    QVERIFY(e.archiv.isEmpty());
    // Two released events, three members with a start and three starts in released events. Event
    // 2's start is not counted.
    QCOMPARE(e.veranstaltungen, 2);
    QCOMPARE(e.mitglieder, 3);
    QCOMPARE(e.starts, 3);
    for (const QString name : {"123456.CFG", "M27123456M.ASC", "S27123456M.ASC"})
        QCOMPARE(u.lesen(name), erwartet(name));
    // Only the three files are left, with no temporary or backup files beside them.
    QCOMPARE(u.dateien(), (QStringList{"123456.CFG", "M27123456M.ASC", "S27123456M.ASC"}));
    // Progress must have reached 100 and then been reset, with 0 as the last value reported.
    QVERIFY(r.prozente.contains(100));
    QCOMPARE(r.prozente.last(), 0);

    u.db.ausfuehren("UPDATE TALBRIX SET Frei = 'J'");
    // The same object now answers false, so the check reads the database at each call and not a
    // snapshot taken at construction.
    QVERIFY(!ausgeben.nichtFreigegebeneVorhanden());
}

void TstStartdatenAusgeben::ordnerOhneSchraegstrich()
{
    AustauschUmgebung u;
    anlegen(u);
    AustauschKontext k = kontext(u);
    // Removes the trailing separator. The output must still place its files inside the folder, not
    // next to it under a joined name.
    k.ordner.chop(1);
    StartdatenAusgeben(k).schreiben(false);
    QCOMPARE(u.lesen("S27123456M.ASC"), erwartet("S27123456M.ASC"));
}

void TstStartdatenAusgeben::keineVeranstaltungFreigegeben()
{
    AustauschUmgebung u;
    anlegen(u);
    u.db.ausfuehren("UPDATE TALBRIX SET Frei = 'N'");
    const Ausgabeergebnis e = StartdatenAusgeben(kontext(u)).schreiben(false);
    QCOMPARE(e.veranstaltungen, 0);
    // With nothing released the configuration file still lists the clubs. Its tail is the other
    // club's member file name followed by the ":Veranstalter:" line.
    QVERIFY(u.lesen("123456.CFG").endsWith("M27654321M.ASC\r\n:Veranstalter:1 2,20,50\r\n"));
    QCOMPARE(u.lesen("M27123456M.ASC"), erwartet("M27123456M.ASC"));
    QCOMPARE(u.lesen("S27123456M.ASC"), QByteArray());
    // The start file is still created, only empty, so all three files of one output always exist
    // together.
    QVERIFY(QFile::exists(u.ordner + "S27123456M.ASC"));
}

void TstStartdatenAusgeben::archivRundreise()
{
    AustauschUmgebung u;
    anlegen(u);
    // An existing protocol file with the club's name is packed as a fourth entry, after the three
    // output files.
    u.schreiben("123456.RTF", "{\\rtf1 Protokoll}");
    // The old archive is replaced, so the entry list below must not contain its content.
    u.schreiben("123456.ZIP", "altes Archiv");
    const Ausgabeergebnis e = StartdatenAusgeben(kontext(u)).schreiben(true);
    QCOMPARE(e.archiv, u.ordner + "123456.ZIP");
    QCOMPARE(Archiv::eintraege(e.archiv), (QStringList{"M27123456M.ASC", "S27123456M.ASC", "123456.CFG", "123456.RTF"}));

    QTemporaryDir ziel;
    for (const QString name : {"123456.CFG", "M27123456M.ASC", "S27123456M.ASC"}) {
        QVERIFY(Archiv::entpacken(e.archiv, name, ziel.path()));
        QFile f(ziel.filePath(name));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), erwartet(name));
    }

    // The club's own archive read back in: the released events and every member with a start.
    AustauschUmgebung zurueck;
    QFile::copy(e.archiv, zurueck.ordner + "123456.ZIP");
    StartdatenEinlesen einlesen(zurueck.kontext());
    const Importergebnis ein = einlesen.importieren();
    QCOMPARE(ein.Mitgliedsdatei, QString("M27123456M.ASC"));
    QCOMPARE(ein.veranstaltungen, 2);
    QCOMPARE(ein.mitglieder, 3);
    // Behindert and Verband come back empty for the event, because the output does not carry them.
    QCOMPARE(zurueck.db.wert("SELECT Veranstaltung || '|' || Bezeichnung || '|' || Behindert || '|' || Verband "
                             "FROM TALBRIX WHERE Ident = 1")
                 .toString(),
             QString("Kreismeisterschaft|Kreismeisterschaft „Gold“ – Gewehr||"));
    QCOMPARE(zurueck.db.wert("SELECT Name || '|' || GebName || '|' || HlKlasse || '|' || Behindert FROM MITGLIED "
                             "WHERE MitglNr = '00000816'")
                 .toString(),
             QString("O'Neill|Süß|120|K"));
    // Reading back this club's own data leaves the Verband setting at 0.
    QCOMPARE(zurueck.verbandsEinstellung("Verband"), 0);
}

void TstStartdatenAusgeben::allesOderNichts()
{
    AustauschUmgebung u;
    anlegen(u);
    u.schreiben("123456.CFG", "alt");
    u.schreiben("M27123456M.ASC", "alt");
    // A directory with the start file's name makes that one write fail after the other two files
    // have been prepared.
    QVERIFY(QDir().mkpath(u.ordner + "S27123456M.ASC"));
    try {
        StartdatenAusgeben(kontext(u)).schreiben(false);
        QFAIL("kein Fehler");
    } catch (const Fehler &e) {
        QVERIFY2(e.meldung().contains("S27123456M.ASC“ kann nicht geschrieben werden"), qPrintable(e.meldung()));
    }
    // The first two files still hold "alt", so no file is replaced until all three can be written.
    QCOMPARE(u.lesen("123456.CFG"), QByteArray("alt"));
    QCOMPARE(u.lesen("M27123456M.ASC"), QByteArray("alt"));
    // No temporary files of the failed attempt remain.
    QCOMPARE(u.dateien(), (QStringList{"123456.CFG", "M27123456M.ASC"}));
}

// Whatever write step fails, the three files are all old or all new, and the archive is the
// old one until the new one is complete.
void TstStartdatenAusgeben::jederFehlschlagBehaeltAlteDateien()
{
    AustauschUmgebung u;
    anlegen(u);
    const QStringList namen{"123456.CFG", "M27123456M.ASC", "S27123456M.ASC"};
    for (const QString &name : namen)
        u.schreiben(name, "alt");
    u.schreiben("123456.ZIP", "altes Archiv");

    // The forced failure moves one disk step further each round until a run gets through. 60 caps
    // the loop in case the output never finishes.
    int schritt = 1;
    int fehlschlaegeBeimPacken = 0;
    for (;; ++schritt) {
        QVERIFY(schritt < 60);
        SicheresSchreiben::fehlerErzwingen(schritt, ENOSPC);
        try {
            StartdatenAusgeben(kontext(u)).schreiben(true);
        } catch (const Fehler &e) {
            QVERIFY2(e.meldung().contains("Auf dem Datenträger ist kein Platz mehr."), qPrintable(e.meldung()));
            // The start file shows which side of the commit the failure hit: after a commit all
            // three files are new, before it all three are still old.
            const bool alleNeu = u.lesen("S27123456M.ASC") == erwartet("S27123456M.ASC");
            for (const QString &name : namen)
                QCOMPARE(u.lesen(name), alleNeu ? erwartet(name) : QByteArray("alt"));
            // New files with a failure can only mean the packing failed, which also deleted the
            // old archive.
            if (alleNeu) {
                // The old archive held the old data: it went with the failed packing.
                QVERIFY2(e.meldung().contains("das Archiv 123456.ZIP fehlt aber."), qPrintable(e.meldung()));
                QVERIFY2(e.meldung().contains("Das ältere Archiv „123456.ZIP“ einer früheren Ausgabe wurde gelöscht"),
                         qPrintable(e.meldung()));
                QCOMPARE(u.dateien(), namen);
                ++fehlschlaegeBeimPacken;
                // Restores the old state so the next round starts from the same folder as the
                // first one.
                u.schreiben("123456.ZIP", "altes Archiv");
                for (const QString &name : namen)
                    u.schreiben(name, "alt");
            } else {
                QCOMPARE(u.lesen("123456.ZIP"), QByteArray("altes Archiv"));
                // Before the commit the folder is unchanged: the old files, the old archive and no
                // leftovers.
                QCOMPARE(u.dateien(), (QStringList{"123456.CFG", "123456.ZIP", "M27123456M.ASC", "S27123456M.ASC"}));
            }
            continue;
        }
        // A run without an exception means the armed step lies beyond the last step of the output.
        break;
    }
    SicheresSchreiben::fehlerErzwingen(0, 0);
    // Ensures the sweep actually reached the packing steps and did not stop while the files were
    // still being written.
    QVERIFY(fehlschlaegeBeimPacken > 0);
    // No protocol file exists here, so the archive holds just the three files.
    QCOMPARE(Archiv::eintraege(u.ordner + "123456.ZIP"), (QStringList{"M27123456M.ASC", "S27123456M.ASC", "123456.CFG"}));
}

void TstStartdatenAusgeben::ordnerFehlt()
{
    AustauschUmgebung u;
    anlegen(u);
    AustauschKontext k = kontext(u);
    k.ordner = u.ordner + "gibt/es/nicht/";
    QVERIFY_THROWS_EXCEPTION(Fehler, StartdatenAusgeben(k).schreiben(false));
    // The missing folder is not created, and no part of its path is created either.
    QVERIFY(!QFileInfo::exists(u.ordner + "gibt"));

    // No folder chosen: nothing goes to the working folder.
    k.ordner.clear();
    const QString vorher = QDir::currentPath();
    // The working folder is switched to the exchange folder, so any file that went to the working
    // folder would show up in u.dateien().
    QDir::setCurrent(u.ordner);
    QVERIFY_THROWS_EXCEPTION(Fehler, StartdatenAusgeben(k).schreiben(false));
    // Restored before the check, so later tests run in the original working folder.
    QDir::setCurrent(vorher);
    QCOMPARE(u.dateien(), QStringList());
}

void TstStartdatenAusgeben::packenScheitert()
{
    AustauschUmgebung u;
    anlegen(u);
    // A directory with the archive's name makes the packing fail after the three files are
    // complete.
    QVERIFY(QDir().mkpath(u.ordner + "123456.ZIP"));
    try {
        StartdatenAusgeben(kontext(u)).schreiben(true);
        QFAIL("ein gescheitertes Packen wurde als Erfolg gemeldet");
    } catch (const Fehler &e) {
        // The message says both: what was written, and that the archive is missing and why.
        QVERIFY2(e.meldung().startsWith("Die Dateien 123456.CFG, M27123456M.ASC und S27123456M.ASC wurden in den "
                                        "Ordner „"
                                        + QDir::toNativeSeparators(u.ordner) + "“ geschrieben,\ndas Archiv 123456.ZIP "
                                        "fehlt aber."),
                 qPrintable(e.meldung()));
        // A second paragraph after a blank line gives the reason the archive could not be written.
        QVERIFY2(e.meldung().contains("\n\nDas Archiv „"), qPrintable(e.meldung()));
    }
    // The three files are complete; there is no archive file.
    QCOMPARE(u.lesen("S27123456M.ASC"), erwartet("S27123456M.ASC"));
    // The blocking directory is left in place and not replaced.
    QVERIFY(QFileInfo(u.ordner + "123456.ZIP").isDir());
}

void TstStartdatenAusgeben::zeichenNichtDarstellbar()
{
    AustauschUmgebung u;
    anlegen(u);
    // This letter cannot be written in the files' character set. The message must name the member
    // file and give the character with its code point.
    u.db.ausfuehren("UPDATE MITGLIED SET Name = 'Łukasz' WHERE MitglNr = '00000815'");
    try {
        StartdatenAusgeben(kontext(u)).schreiben(false);
        QFAIL("kein Fehler");
    } catch (const Fehler &e) {
        QVERIFY2(e.meldung().contains("„M27123456M.ASC“"), qPrintable(e.meldung()));
        QVERIFY(e.meldung().contains("„Ł“ (U+0141)"));
    }
    // Nothing is written, not even the configuration file that would come first.
    QCOMPARE(u.dateien(), QStringList());
}

void TstStartdatenAusgeben::wertNichtAusgebbar_data()
{
    // Each row sets one value with sql. The message must begin with wer and contain grund.
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("wert");
    QTest::addColumn<QString>("wer");   // whose value, as the message begins
    QTest::addColumn<QString>("grund"); // what is wrong with it

    const QString name = "UPDATE MITGLIED SET Name = ? WHERE MitglNr = '00000815'";
    QTest::newRow("name mit 10000 zeichen")
        << name << QString(10000, u'A')
        << "Das Mitglied „" + QString(40, u'A') + "…“ (10008 Zeichen) (Mitgl-Nr. 00000815) kann nicht in die Datei „M27123456M.ASC“"
        << "im Feld Name kann nicht in eine Austauschdatei geschrieben werden: er ist 10000 Zeichen lang, das Feld "
           "fasst höchstens 25 Zeichen.";
    QTest::newRow("name mit tabulator")
        << name << "Mül\tler"
        << "Das Mitglied „Mül ler, Jürgen“ (Mitgl-Nr. 00000815) kann nicht in die Datei „M27123456M.ASC“"
        << "das Steuerzeichen U+0009 (Tabulator) darf dort nicht stehen.";
    QTest::newRow("vorname mit steuerzeichen")
        << "UPDATE MITGLIED SET Vorname = ? WHERE MitglNr = '00000816'" << "Kä\x02the"
        << "Das Mitglied „O'Neill, Kä the“ (Mitgl-Nr. 00000816) kann nicht in die Datei „M27123456M.ASC“"
        << "Der Wert „Kä the“ im Feld Vorname kann nicht in eine Austauschdatei geschrieben werden: das Steuerzeichen "
           "U+0002 darf dort nicht stehen.";
    QTest::newRow("name mit DEL")
        << name << "M\x7fller"
        << "Das Mitglied „M ller, Jürgen“ (Mitgl-Nr. 00000815) kann nicht in die Datei „M27123456M.ASC“"
        << "das Steuerzeichen U+007F (Löschzeichen DEL) darf dort nicht stehen.";
    QTest::newRow("waffengruppe mit tabulator")
        << "UPDATE ERGEBNIS SET WaffenGrp = ? WHERE MitglNr = '00000815' AND Disziplin = '110'" << "L\tG"
        << "Der Start des Mitglieds „Müller, Jürgen“ (Mitgl-Nr. 00000815) in der Disziplin „110“ der Veranstaltung 1 "
           "kann nicht in die Datei „S27123456M.ASC“"
        << "im Feld WaffenGrp kann nicht in eine Austauschdatei geschrieben werden: das Steuerzeichen U+0009 "
           "(Tabulator) darf dort nicht stehen.";
    // The event name is 25 characters long, five more than its field holds.
    QTest::newRow("veranstaltung zu lang")
        << "UPDATE TALBRIX SET Veranstaltung = ? WHERE Ident = 1" << "Kreismeisterschaften 2027"
        << "Die Veranstaltung 1 „Kreismeisterschaften 2027“ kann nicht in die Datei „123456.CFG“"
        << "er ist 25 Zeichen lang, das Feld fasst höchstens 20 Zeichen.";
    QTest::newRow("verein mit zeilenumbruch")
        << "UPDATE VEREIN SET Name = ? WHERE VereinNr = '654321'" << "Edelweiß\nUnterau"
        << "Der Verein 654321 „SGE Edelweiß Unterau“ kann nicht in die Datei „123456.CFG“"
        << "ein Zeilenumbruch trennt dort die Zeilen.";
}

// A value the reader would refuse stops the output before anything is written: the
// database, the exchange folder (old files, old archive, even hidden leftovers) and the
// release of the events stay byte for byte as they were.
void TstStartdatenAusgeben::wertNichtAusgebbar()
{
    QFETCH(QString, sql);
    QFETCH(QString, wert);
    QFETCH(QString, wer);
    QFETCH(QString, grund);

    AustauschUmgebung u;
    anlegen(u);
    u.db.ausfuehren(sql, {wert});
    for (const QString name : {"123456.CFG", "M27123456M.ASC", "S27123456M.ASC"})
        u.schreiben(name, "alt");
    u.schreiben("123456.ZIP", "altes Archiv");
    // A hidden name in the pattern of the safe writer's leftovers. It must survive too, so the
    // leftover cleanup never runs when validation fails.
    u.schreiben(".123456.CFG.alt.1f", "Rest");
    // Snapshot of the database contents, compared after each attempt.
    const QStringList datenVorher = u.inhalt();
    const QMap<QString, QByteArray> ordnerVorher = ordnerInhalt(u.ordner);

    // Both modes run against the same state, which only works because a refused output changes
    // nothing.
    for (const bool packen : {true, false}) {
        try {
            StartdatenAusgeben(kontext(u)).schreiben(packen);
            QFAIL("der Wert wurde ausgegeben");
        } catch (const Fehler &e) {
            QVERIFY2(e.meldung().startsWith(wer), qPrintable(e.meldung()));
            QVERIFY2(e.meldung().contains(grund), qPrintable(e.meldung()));
            QVERIFY2(e.meldung().endsWith("Es wurden keine Startdaten ausgegeben; der Ausgabeordner ist unverändert."),
                     qPrintable(e.meldung()));
        }
        QCOMPARE(u.inhalt(), datenVorher);
        QCOMPARE(ordnerInhalt(u.ordner), ordnerVorher);
    }
}

// Every value at the full width of its field goes out and comes back unchanged.
void TstStartdatenAusgeben::volleBreiteRundreise()
{
    AustauschUmgebung u;
    anlegen(u);
    // The member's values fill their fields exactly: the name is 25 characters long, which is the
    // limit given for Name in the rejection rows above.
    u.db.ausfuehren("UPDATE MITGLIED SET Name = ?, Vorname = ?, Titel = ?, GebName = ?, HlKlasse = ?, OrgMitglNr = ? "
                    "WHERE MitglNr = '00000816'",
                    {"Müller-Lüdenscheidt-Ößerl", "Anna-Lena Käthe Marí", "Dipl.-Ing.", "Schulze-Hohenlohe-Ingelfi",
                     "120", "87654321"});
    // Geschlecht and OrgMitglNr given: the file carries "m" for an empty one, and the reader
    // fills an empty number from the key.
    u.db.ausfuehren("UPDATE MITGLIED SET Name = ?, Geschlecht = 'W', OrgMitglNr = '20000818' WHERE MitglNr = '00000818'",
                    {"Strauß d'Àlançon €"});
    // The new event name is 20 characters long, exactly the width of the Veranstaltung field.
    u.db.ausfuehren("UPDATE TALBRIX SET Veranstaltung = ?, Bezeichnung = ? WHERE Ident = 1",
                    {"Kreismeisterschaft 2", "Kreismeisterschaft „Gold“ – Gewehr, Pistole, Bogen"});
    u.db.ausfuehren("UPDATE TALBRIX SET Frei = 'J'");
    StartdatenAusgeben(kontext(u)).schreiben(false);

    // Turns each row into one string of its columns joined with '|', so whole rows compare at
    // once. NULL becomes an empty string.
    auto zeilen = [](Database &db, const QString &sql) {
        QStringList z;
        QSqlQuery q = db.abfrage(sql);
        while (q.next()) {
            QStringList werte;
            for (int i = 0; i < q.record().count(); ++i)
                werte << q.value(i).toString();
            z << werte.join(u'|');
        }
        return z;
    };
    const QString spalten = "Name, Vorname, Titel, GebName, Tag, Monat, Jahrgang, Geschlecht, Behindert, HlKlasse, OrgMitglNr";
    const QString veranstaltungen = "SELECT Ident, Veranstaltung, Bezeichnung FROM TALBRIX ORDER BY Ident";
    // The member number comes back from the key: the federation number when it begins with 0.
    const QStringList mitglieder =
        zeilen(u.db, "SELECT CASE WHEN OrgMitglNr LIKE '0%' THEN OrgMitglNr ELSE MitglNr END, " + spalten
                         + " FROM MITGLIED WHERE MitglNr IN (SELECT MitglNr FROM ERGEBNIS) ORDER BY 1");
    const QStringList talbrix = zeilen(u.db, veranstaltungen);
    QCOMPARE(mitglieder.size(), 3);

    AustauschUmgebung zurueck;
    // The start file is not needed to rebuild the members and events.
    for (const QString name : {"123456.CFG", "M27123456M.ASC"})
        QVERIFY(QFile::copy(u.ordner + name, zurueck.ordner + name));
    StartdatenEinlesen(zurueck.kontext()).importieren();
    // The import stores the key as MitglNr, so it is compared against the expression column of the
    // original.
    QCOMPARE(zeilen(zurueck.db, "SELECT MitglNr, " + spalten + " FROM MITGLIED ORDER BY 1"), mitglieder);
    QCOMPARE(zeilen(zurueck.db, veranstaltungen), talbrix);
}

void TstStartdatenAusgeben::startMitVeralteterNummer_data()
{
    QTest::addColumn<QString>("mitglNr");
    QTest::addColumn<QString>("kopie");        // the federation number the start holds
    QTest::addColumn<QString>("schluessel");   // the key of the start's line
    // Keys are padded to ten digits with zeros, so the federation number 01234567 becomes
    // 0001234567.
    QTest::addColumn<QStringList>("startdatei"); // the keys of the start file, in order

    // An earlier version left a start with the numbers the member had before a save. The
    // starts come in the order of the table: event 1, then event 2 (where the start is
    // added), then event 100; within an event by member number.
    const QString m815 = "0001234567";
    // This member's federation number 12345678 does not begin with 0, so the key comes from the
    // member number.
    const QString m816 = "0000000816";
    // This member has no federation number, so its member number is used as well.
    const QString m818 = "0000000818";
    QTest::newRow("verbandsnummer geaendert") << "00000815" << "04711019" << m815
                                              << QStringList{m815, m815, m815, m816, m818};
    QTest::newRow("verbandsnummer ohne fuehrende null") << "00000816" << "04711019" << m816
                                                        << QStringList{m815, m815, m816, m816, m818};
    QTest::newRow("kopie ohne fuehrende null") << "00000815" << "87654321" << m815
                                               << QStringList{m815, m815, m815, m816, m818};
    QTest::newRow("ohne verbandsnummer") << "00000818" << "04711019" << m818
                                         << QStringList{m815, m815, m816, m818, m818};
    // A start whose member row is gone has nobody else to be keyed by.
    QTest::newRow("ohne mitglied") << "00000999" << "04711019" << "0004711019"
                                   << QStringList{m815, m815, m816, "0004711019", m818};
}

void TstStartdatenAusgeben::startMitVeralteterNummer()
{
    QFETCH(QString, mitglNr);
    QFETCH(QString, kopie);
    QFETCH(QString, schluessel);
    QFETCH(QStringList, startdatei);

    AustauschUmgebung u;
    anlegen(u);
    // Releases all events, so event 2 and the added start are written.
    u.db.ausfuehren("UPDATE TALBRIX SET Frei = 'J'");
    // Adds a start in event 2 whose OrgMitglNr copy can disagree with the member row. Disziplin
    // 999 keeps it separate from the existing start.
    u.db.ausfuehren("INSERT INTO ERGEBNIS (Ident, MitglNr, Disziplin, EKlasse, Ergebnis, Abmeldung, WaffenGrp, VereinNr, "
                    "OrgMitglNr) VALUES (2, ?, '999', '10', 0, 'N', 'LG', '123456', ?)",
                    {mitglNr, kopie});
    const QStringList datenVorher = u.inhalt();
    StartdatenAusgeben(kontext(u)).schreiben(false);

    auto schluesselDerZeilen = [&u](const QString &datei) {
        QStringList schluessel;
        // A key is the text before the first '|' in a line. Blank lines, such as the one after a
        // closing line break, are skipped.
        for (const QByteArray &zeile : u.lesen(datei).split('\n')) {
            if (!zeile.trimmed().isEmpty())
                schluessel << QString::fromLatin1(zeile.left(zeile.indexOf('|'))).trimmed();
        }
        return schluessel;
    };
    const QStringList mitglieder = schluesselDerZeilen("M27123456M.ASC");
    const QStringList starts = schluesselDerZeilen("S27123456M.ASC");
    QCOMPARE(starts, startdatei);
    // Every start is keyed as the member file keys its member.
    const bool ohneMitglied = mitglNr == "00000999";
    // The added start's key is in the member file exactly when its member exists.
    QCOMPARE(mitglieder.contains(schluessel), !ohneMitglied);
    for (const QString &s : starts) {
        // The added start of a missing member is the only start allowed to have no matching member
        // line.
        if (s != schluessel || !ohneMitglied)
            QVERIFY2(mitglieder.contains(s), qPrintable(s));
    }
    // The output reads the members' numbers; it mends nothing.
    QCOMPARE(u.inhalt(), datenVorher);
}

void TstStartdatenAusgeben::keinAltesArchiv_data()
{
    QTest::addColumn<bool>("packen");
    QTest::addColumn<bool>("scheitert");     // the packing fails (a full disk)
    QTest::addColumn<QString>("altesArchiv"); // the name of an earlier output's archive
    QTest::addColumn<bool>("verweis");        // ... as a link to an archive elsewhere
    QTest::addColumn<QStringList>("entfernt");
    QTest::addColumn<QStringList>("dateien"); // the folder afterwards

    const QStringList drei{"123456.CFG", "M27123456M.ASC", "S27123456M.ASC"};
    // A loose output removes the club's own old archive in either letter case. For a link, only
    // the link is removed and its target stays.
    QTest::newRow("lose") << false << false << "123456.ZIP" << false << QStringList{"123456.ZIP"} << drei;
    QTest::newRow("lose, klein geschrieben")
        << false << false << "123456.zip" << false << QStringList{"123456.zip"} << drei;
    QTest::newRow("lose, Verweis: das Ziel bleibt")
        << false << false << "123456.ZIP" << true << QStringList{"123456.ZIP"} << drei;
    // Another club's archive does not belong to this output and is kept.
    QTest::newRow("lose, Archiv eines anderen Vereins bleibt")
        << false << false << "654321.ZIP" << false << QStringList{} << QStringList{"123456.CFG", "654321.ZIP", "M27123456M.ASC", "S27123456M.ASC"};
    // A failed packing also removes the old archive, because it would hold older data than the new
    // files.
    QTest::newRow("packen scheitert") << true << true << "123456.ZIP" << false << QStringList{"123456.ZIP"} << drei;
    QTest::newRow("packen scheitert, klein geschrieben")
        << true << true << "123456.zip" << false << QStringList{"123456.zip"} << drei;
    // When the packing succeeds, the new 123456.ZIP takes the place of the lowercase one, so
    // nothing is reported as removed.
    QTest::newRow("packen gelingt, klein geschrieben")
        << true << false << "123456.zip" << false << QStringList{}
        << QStringList{"123456.CFG", "123456.ZIP", "M27123456M.ASC", "S27123456M.ASC"};
}

// After an output the folder holds no archive with older data than the files beside it.
void TstStartdatenAusgeben::keinAltesArchiv()
{
    QFETCH(bool, packen);
    QFETCH(bool, scheitert);
    QFETCH(QString, altesArchiv);
    QFETCH(bool, verweis);
    QFETCH(QStringList, entfernt);
    QFETCH(QStringList, dateien);

    AustauschUmgebung u;
    anlegen(u);
    // The count is taken before the old archive exists, so the step after the three files is the
    // archive write.
    const int schritte = schritteDerDateien(u);
    QTemporaryDir anderswo;
    if (verweis) {
        QFile ziel(anderswo.filePath("archiv.zip"));
        QVERIFY(ziel.open(QIODevice::WriteOnly));
        ziel.write("altes Archiv");
        ziel.close();
        QVERIFY(QFile::link(ziel.fileName(), u.ordner + altesArchiv));
    } else {
        u.schreiben(altesArchiv, "altes Archiv");
    }

    if (scheitert) {
        // The disk is full just when the archive is to be written.
        SicheresSchreiben::fehlerErzwingen(schritte + 1, ENOSPC);
        try {
            StartdatenAusgeben(kontext(u)).schreiben(packen);
            // Disarmed before QFAIL, since QFAIL returns from the test at once.
            SicheresSchreiben::fehlerErzwingen(0, 0);
            QFAIL("ein gescheitertes Packen wurde als Erfolg gemeldet");
        } catch (const Fehler &e) {
            SicheresSchreiben::fehlerErzwingen(0, 0);
            QVERIFY2(e.meldung().contains(",\ndas Archiv 123456.ZIP fehlt aber.\n\nDas Archiv „"), qPrintable(e.meldung()));
            QVERIFY2(e.meldung().contains("Auf dem Datenträger ist kein Platz mehr."), qPrintable(e.meldung()));
            // The message ends with the text that lists the removed archives.
            QVERIFY2(e.meldung().endsWith("\n\n" + Austauschtexte::AlteArchiveEntfernt(entfernt)), qPrintable(e.meldung()));
        }
    } else {
        const Ausgabeergebnis e = StartdatenAusgeben(kontext(u)).schreiben(packen);
        // A run that succeeds reports the removed archives in its result instead of a message.
        QCOMPARE(e.entfernteArchive, entfernt);
    }
    QCOMPARE(u.dateien(), dateien);
    QCOMPARE(u.lesen("S27123456M.ASC"), erwartet("S27123456M.ASC"));
    if (verweis) {
        QFile ziel(anderswo.filePath("archiv.zip"));
        QVERIFY(ziel.open(QIODevice::ReadOnly));
        // The link's target elsewhere keeps its content.
        QCOMPARE(ziel.readAll(), QByteArray("altes Archiv"));
    }
}

void TstStartdatenAusgeben::liegengebliebeneReste_data()
{
    QTest::addColumn<bool>("packen");
    QTest::newRow("lose") << false;
    QTest::newRow("gepackt") << true;
}

// An output interrupted between its renames leaves the safe writer's hidden files: the next
// complete output removes exactly those of its own files, and nothing else.
void TstStartdatenAusgeben::liegengebliebeneReste()
{
    QFETCH(bool, packen);
    AustauschUmgebung u;
    anlegen(u);
    // The writer's leftovers are named ".<name>.alt.<hex>" or ".<name>.<hex>.tmp", with lowercase
    // hex digits. The archive's leftover goes even in a loose output.
    const QStringList reste{".123456.CFG.alt.3f2a1", ".M27123456M.ASC.alt.ab", ".S27123456M.ASC.1a2b3c.tmp",
                            ".S27123456M.ASC.alt.0", ".123456.CFG.ffffff.tmp", ".123456.ZIP.7.tmp"};
    for (const QString &name : reste)
        u.schreiben(name, "alter Inhalt");
    // Not of this output, not made by the writer, or no regular file: these stay.
    const QStringList fremde{".654321.CFG.alt.1",       ".123456.CFG.alt.xyz", ".123456.CFG.alt.1234567",
                             ".S27123456M.ASC.ABC.tmp", "123456.CFG.alt.1",    ".123456.CFG.1.tmp.alt",
                             ".m27123456m.asc.alt.1",   "x.123456.CFG.alt.1"};
    for (const QString &name : fremde)
        u.schreiben(name, "fremd");
    QTemporaryDir anderswo;
    const QString ziel = anderswo.filePath("ziel.txt");
    QFile f(ziel);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("Ziel");
    f.close();
    // A link that fits the pattern is no regular file: it stays, and so does its target's content.
    QVERIFY(QFile::link(ziel, u.ordner + ".M27123456M.ASC.alt.2"));
    // A directory with a leftover's name stays as well.
    QVERIFY(QDir().mkpath(u.ordner + ".S27123456M.ASC.alt.3"));

    StartdatenAusgeben(kontext(u)).schreiben(packen);

    QStringList bleiben = fremde + QStringList{".M27123456M.ASC.alt.2", "123456.CFG", "M27123456M.ASC", "S27123456M.ASC"};
    if (packen)
        bleiben << "123456.ZIP";
    bleiben.sort();
    QStringList vorhanden = QDir(u.ordner).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    // Dropped from the listing here and checked on its own below with isDir().
    vorhanden.removeOne(".S27123456M.ASC.alt.3");
    vorhanden.sort();
    QCOMPARE(vorhanden, bleiben);
    QVERIFY(QFileInfo(u.ordner + ".S27123456M.ASC.alt.3").isDir());
    QVERIFY(QFileInfo(u.ordner + ".M27123456M.ASC.alt.2").isSymLink());
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("Ziel"));
}

void TstStartdatenAusgeben::schreibgeschuetzteDateiBleibt_data()
{
    QTest::addColumn<QString>("name"); // the file marked read-only
    QTest::addColumn<bool>("packen");
    QTest::newRow("konfigurationsdatei") << "123456.CFG" << false;
    QTest::newRow("startdatei, die letzte") << "S27123456M.ASC" << false;
    QTest::newRow("mitgliedsdatei in anderer schreibung") << "m27123456m.asc" << false;
    QTest::newRow("archiv, gepackt") << "123456.ZIP" << true;
    // Loose files remove the old archive: a read-only one stays, and so does everything else.
    QTest::newRow("archiv, lose") << "123456.ZIP" << false;
    QTest::newRow("archiv in anderer schreibung, gepackt") << "123456.zip" << true;
}

// A file of the output marked read-only is left as it is, also for root: the output is
// refused before anything is written, and the message names the file.
void TstStartdatenAusgeben::schreibgeschuetzteDateiBleibt()
{
    QFETCH(QString, name);
    QFETCH(bool, packen);
    AustauschUmgebung u;
    anlegen(u);
    // Skips any name equal to the read-only one in either letter case, so a lowercase variant does
    // not sit next to an uppercase copy.
    for (const QString vorhanden : {"123456.CFG", "M27123456M.ASC", "S27123456M.ASC", "123456.ZIP"}) {
        if (vorhanden.compare(name, Qt::CaseInsensitive) != 0)
            u.schreiben(vorhanden, "alt");
    }
    u.schreiben(name, "alt, schreibgeschützt");
    // Read-only for everyone: mode 0444.
    QVERIFY(QFile::setPermissions(u.ordner + name, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    const QMap<QString, QByteArray> vorher = ordnerInhalt(u.ordner);

    try {
        StartdatenAusgeben(kontext(u)).schreiben(packen);
        QFAIL("a read-only file was replaced");
    } catch (const Fehler &e) {
        // The message is exactly the refusal naming the file, followed by the note that the output
        // folder is unchanged.
        QCOMPARE(e.meldung(), QStringLiteral("Die Datei „%1“ ist schreibgeschützt und wird nicht ersetzt.\n\n"
                                             "Es wurden keine Startdaten ausgegeben; der Ausgabeordner ist unverändert.")
                                  .arg(QDir::toNativeSeparators(u.ordner + name)));
    }
    QCOMPARE(ordnerInhalt(u.ordner), vorher);
    struct stat st;
    QVERIFY(::stat(QFile::encodeName(u.ordner + name).constData(), &st) == 0);
    // The mode bits are unchanged, so the output does not loosen the permissions even when running
    // as root.
    QCOMPARE(st.st_mode & 07777, mode_t(0444));
}

void TstStartdatenAusgeben::ohneVereinsnummer_data()
{
    QTest::addColumn<bool>("vereinInDatenbank");
    QTest::addColumn<QString>("meldung");
    // Before the first reading of start data the database holds no club.
    QTest::newRow("noch keine startdaten") << false << Austauschtexte::KeineStartdaten;
    QTest::newRow("verein ohne nummer")
        << true << QStringLiteral("Aus der Vereinsnummer „“ lässt sich kein gültiger Dateiname bilden.");
}

void TstStartdatenAusgeben::ohneVereinsnummer()
{
    QFETCH(bool, vereinInDatenbank);
    QFETCH(QString, meldung);
    AustauschUmgebung u;
    if (vereinInDatenbank)
        u.db.ausfuehren("INSERT INTO VEREIN VALUES ('', '', '', 'Ohne Nummer')");
    // Only the sport year is set here. The club number stays as u.kontext() supplies it.
    AustauschKontext k = u.kontext();
    k.verein.Sportjahr = "2027";
    try {
        StartdatenAusgeben(k).schreiben(false);
        QFAIL("written without a club number");
    } catch (const Fehler &e) {
        QCOMPARE(e.meldung(), meldung);
    }
    // Nothing is written in either case.
    QCOMPARE(u.dateien(), QStringList());
}

// Runs the slots with a console-only application object. The moc include below is needed because
// the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(TstStartdatenAusgeben)
#include "tst_startdatenausgeben.moc"
