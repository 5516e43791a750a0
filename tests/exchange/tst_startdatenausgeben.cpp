#include "archiv.h"
#include "austauschumgebung.h"
#include "fehler.h"
#include "sicheredatei.h"
#include "startdateneinlesen.h"
#include "startdatenausgeben.h"

#include <QtTest>

#include <cerrno>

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

private:
    static void anlegen(AustauschUmgebung &u);
    static AustauschKontext kontext(AustauschUmgebung &u, Rueckmeldung *r = nullptr);
    static QByteArray erwartet(const QString &name);
};

void TstStartdatenAusgeben::anlegen(AustauschUmgebung &u)
{
    Database &db = u.db;
    db.ausfuehren("INSERT INTO VEREIN VALUES ('654321', 'Edelweiß', 'SGE', 'Edelweiß Unterau')");
    db.ausfuehren("INSERT INTO VEREIN VALUES ('123456', 'Schützenverein Tell', 'SVT', 'Tell Oberau')");
    db.ausfuehren("INSERT INTO TALBRIX VALUES (2, 'Kreispokal', 'Pistole', 'N', 'N', '04')");
    db.ausfuehren("INSERT INTO TALBRIX VALUES (100, 'Jubiläum', 'Hundert', 'J', 'N', '04')");
    db.ausfuehren("INSERT INTO TALBRIX VALUES (1, 'Kreismeisterschaft', 'Kreismeisterschaft „Gold“ – Gewehr', 'J', 'N', '04')");
    const QString mitglied = "INSERT INTO MITGLIED (MitglNr, Name, Vorname, Jahrgang, Monat, Tag, Geschlecht, Behindert, "
                             "Titel, HlKlasse, GebName, OrgMitglNr, UZeichen) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0)";
    db.ausfuehren(mitglied, {"00000818", "Strauß", "Lukas", "2011", "01", "31", "", "N", "", "", "", ""});
    db.ausfuehren(mitglied, {"00000817", "Ohne", "Start", "1980", "01", "01", "M", "N", "", "", "", "00000817"});
    db.ausfuehren(mitglied, {"00000816", "O'Neill", "Käthe", "1958", "01", "09", "W", "K", "", "120", "Süß", "12345678"});
    db.ausfuehren(mitglied, {"00000815", "Müller", "Jürgen", "1975", "03", "14", "M", "N", "Dr.", nullText(), nullText(),
                             "01234567"});
    const QString start = "INSERT INTO ERGEBNIS (Ident, MitglNr, Disziplin, EKlasse, MDisziplin, MKlasse, MannschNr, "
                          "MVereinNr, Ergebnis, Abmeldung, Qual, WaffenGrp, VereinNr, Behindert, OrgMitglNr) "
                          "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '', ?, '123456', 'N', ?)";
    db.ausfuehren(start, {100, "00000818", "110", "20", nullText(), nullText(), nullText(), nullText(), 99999.9, "N", "LG", ""});
    db.ausfuehren(start, {2, "00000816", "210", "11", "", "", "", "", 400, "N", "LP", "12345678"});
    db.ausfuehren(start, {1, "00000815", "111", "10", "", "", "", "", 0, "j", "LG", "01234567"});
    db.ausfuehren(start, {1, "00000815", "110", "10", "110", "10", "1", "123456", 385.5, "N", "LG", "01234567"});
}

AustauschKontext TstStartdatenAusgeben::kontext(AustauschUmgebung &u, Rueckmeldung *r)
{
    AustauschKontext k = u.kontext(r);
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
    QVERIFY(ausgeben.nichtFreigegebeneVorhanden());

    const Ausgabeergebnis e = ausgeben.schreiben(false);
    QCOMPARE(e.konfigurationsdatei, u.ordner + "123456.CFG");
    QVERIFY(e.archiv.isEmpty());
    QCOMPARE(e.veranstaltungen, 2);
    QCOMPARE(e.mitglieder, 3);
    QCOMPARE(e.starts, 3);
    for (const QString name : {"123456.CFG", "M27123456M.ASC", "S27123456M.ASC"})
        QCOMPARE(u.lesen(name), erwartet(name));
    QCOMPARE(u.dateien(), (QStringList{"123456.CFG", "M27123456M.ASC", "S27123456M.ASC"}));
    QVERIFY(r.prozente.contains(100));
    QCOMPARE(r.prozente.last(), 0);

    u.db.ausfuehren("UPDATE TALBRIX SET Frei = 'J'");
    QVERIFY(!ausgeben.nichtFreigegebeneVorhanden());
}

void TstStartdatenAusgeben::ordnerOhneSchraegstrich()
{
    AustauschUmgebung u;
    anlegen(u);
    AustauschKontext k = kontext(u);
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
    QVERIFY(u.lesen("123456.CFG").endsWith("M27654321M.ASC\r\n:Veranstalter:1 2,20,50\r\n"));
    QCOMPARE(u.lesen("M27123456M.ASC"), erwartet("M27123456M.ASC"));
    QCOMPARE(u.lesen("S27123456M.ASC"), QByteArray());
    QVERIFY(QFile::exists(u.ordner + "S27123456M.ASC"));
}

void TstStartdatenAusgeben::archivRundreise()
{
    AustauschUmgebung u;
    anlegen(u);
    u.schreiben("123456.RTF", "{\\rtf1 Protokoll}");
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
    QCOMPARE(zurueck.db.wert("SELECT Veranstaltung || '|' || Bezeichnung || '|' || Behindert || '|' || Verband "
                             "FROM TALBRIX WHERE Ident = 1")
                 .toString(),
             QString("Kreismeisterschaft|Kreismeisterschaft „Gold“ – Gewehr||"));
    QCOMPARE(zurueck.db.wert("SELECT Name || '|' || GebName || '|' || HlKlasse || '|' || Behindert FROM MITGLIED "
                             "WHERE MitglNr = '00000816'")
                 .toString(),
             QString("O'Neill|Süß|120|K"));
    QCOMPARE(zurueck.verbandsEinstellung("Verband"), 0);
}

void TstStartdatenAusgeben::allesOderNichts()
{
    AustauschUmgebung u;
    anlegen(u);
    u.schreiben("123456.CFG", "alt");
    u.schreiben("M27123456M.ASC", "alt");
    QVERIFY(QDir().mkpath(u.ordner + "S27123456M.ASC"));
    try {
        StartdatenAusgeben(kontext(u)).schreiben(false);
        QFAIL("kein Fehler");
    } catch (const Fehler &e) {
        QVERIFY2(e.meldung().contains("S27123456M.ASC“ kann nicht geschrieben werden"), qPrintable(e.meldung()));
    }
    QCOMPARE(u.lesen("123456.CFG"), QByteArray("alt"));
    QCOMPARE(u.lesen("M27123456M.ASC"), QByteArray("alt"));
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

    int schritt = 1;
    int fehlschlaegeBeimPacken = 0;
    for (;; ++schritt) {
        QVERIFY(schritt < 60);
        SicheresSchreiben::fehlerErzwingen(schritt, ENOSPC);
        try {
            StartdatenAusgeben(kontext(u)).schreiben(true);
        } catch (const Fehler &e) {
            QVERIFY2(e.meldung().contains("Auf dem Datenträger ist kein Platz mehr."), qPrintable(e.meldung()));
            QCOMPARE(u.lesen("123456.ZIP"), QByteArray("altes Archiv"));
            const bool alleNeu = u.lesen("S27123456M.ASC") == erwartet("S27123456M.ASC");
            for (const QString &name : namen)
                QCOMPARE(u.lesen(name), alleNeu ? erwartet(name) : QByteArray("alt"));
            if (alleNeu) {
                QVERIFY2(e.meldung().contains("123456.ZIP"), qPrintable(e.meldung()));
                ++fehlschlaegeBeimPacken;
            }
            QCOMPARE(u.dateien(), (QStringList{"123456.CFG", "123456.ZIP", "M27123456M.ASC", "S27123456M.ASC"}));
            continue;
        }
        break;
    }
    SicheresSchreiben::fehlerErzwingen(0, 0);
    QVERIFY(fehlschlaegeBeimPacken > 0);
    QCOMPARE(Archiv::eintraege(u.ordner + "123456.ZIP"), (QStringList{"M27123456M.ASC", "S27123456M.ASC", "123456.CFG"}));
}

void TstStartdatenAusgeben::ordnerFehlt()
{
    AustauschUmgebung u;
    anlegen(u);
    AustauschKontext k = kontext(u);
    k.ordner = u.ordner + "gibt/es/nicht/";
    QVERIFY_THROWS_EXCEPTION(Fehler, StartdatenAusgeben(k).schreiben(false));
    QVERIFY(!QFileInfo::exists(u.ordner + "gibt"));

    // No folder chosen: nothing goes to the working folder.
    k.ordner.clear();
    const QString vorher = QDir::currentPath();
    QDir::setCurrent(u.ordner);
    QVERIFY_THROWS_EXCEPTION(Fehler, StartdatenAusgeben(k).schreiben(false));
    QDir::setCurrent(vorher);
    QCOMPARE(u.dateien(), QStringList());
}

void TstStartdatenAusgeben::packenScheitert()
{
    AustauschUmgebung u;
    anlegen(u);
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
        QVERIFY2(e.meldung().contains("\n\nDas Archiv „"), qPrintable(e.meldung()));
    }
    // The three files are complete; there is no archive file.
    QCOMPARE(u.lesen("S27123456M.ASC"), erwartet("S27123456M.ASC"));
    QVERIFY(QFileInfo(u.ordner + "123456.ZIP").isDir());
}

void TstStartdatenAusgeben::zeichenNichtDarstellbar()
{
    AustauschUmgebung u;
    anlegen(u);
    u.db.ausfuehren("UPDATE MITGLIED SET Name = 'Łukasz' WHERE MitglNr = '00000815'");
    try {
        StartdatenAusgeben(kontext(u)).schreiben(false);
        QFAIL("kein Fehler");
    } catch (const Fehler &e) {
        QVERIFY2(e.meldung().contains("„M27123456M.ASC“"), qPrintable(e.meldung()));
        QVERIFY(e.meldung().contains("„Ł“"));
    }
    QCOMPARE(u.dateien(), QStringList());
}

QTEST_GUILESS_MAIN(TstStartdatenAusgeben)
#include "tst_startdatenausgeben.moc"
