/*
 * Tests the scoring and administration helpers. ErgebnisLesen and ZahlFormatieren convert
 * comma-decimal results in both directions, and SuchtextZerlegen and NaechstesFeld split search
 * texts and '|'-separated lines. The folder helpers pick and clean the program's data folders, and
 * MitgliederAbfrage searches the member table. Data-driven slots pair inputs with exact expected
 * outputs. File tests work inside QTemporaryDir folders, and database tests open a fresh
 * TestUmgebung each time.
 */
#include "database.h"
#include "dataset.h"
#include "fehler.h"
#include "schtools.h"
#include "settings.h"
#include "testumgebung.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <clocale>

class TstSchtools : public QObject
{
    Q_OBJECT

private slots:
    void ergebnisLesen_data();
    void ergebnisLesen();
    void ergebnisLesenFehler_data();
    void ergebnisLesenFehler();
    void ergebnisUnabhaengigVomGebietsschema();
    void zahlFormatieren_data();
    void zahlFormatieren();
    void suchtextZerlegen_data();
    void suchtextZerlegen();
    void naechstesFeld();
    void naechstesFeldAusserhalb_data();
    void naechstesFeldAusserhalb();
    void laufwerkLesen();
    void ordnerMitSchraegstrich_data();
    void ordnerMitSchraegstrich();
    void listenDateienLoeschen_data();
    void listenDateienLoeschen();
    void listenDateienFolgenKeinemVerweis();
    void listenOrdnerAlsVerweis();
    void listenDateienFehlenderOrdner();
    void mitgliederAbfrage_data();
    void mitgliederAbfrage();
    void mitgliederAbfrageSchreibtZurueck();
};

void TstSchtools::ergebnisLesen_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("wert");
    QTest::newRow("ganz") << "95" << 95.0;
    QTest::newRow("fuehrende nullen") << "0095,4" << 95.4;
    // Values are rounded to one decimal: 12,36 gives 12,4 and 12,34 gives 12,3.
    QTest::newRow("aufrunden") << "12,36" << 12.4;
    QTest::newRow("abrunden") << "12,34" << 12.3;
    // Halves do not all go the same way: 95,45 and 0,25 round down, while 0,05 rounds up. The rows
    // pin each case exactly.
    QTest::newRow("fuenf rundet ab") << "95,45" << 95.4;
    QTest::newRow("fuenf mit null davor") << "095,45" << 95.4;
    QTest::newRow("fuenf rundet auf") << "0,05" << 0.1;
    QTest::newRow("genau darstellbar rundet ab") << "0,25" << 0.2;
    QTest::newRow("null") << "0" << 0.0;
    QTest::newRow("nur nullen") << "000" << 0.0;
    QTest::newRow("komma vorn") << "0,5" << 0.5;
    QTest::newRow("komma hinten") << "95," << 95.0;
    QTest::newRow("blanks") << " 12,3 " << 12.3;
    // Rounding looks at the whole value: 10,94999 is below 10,95 and gives 10,9.
    QTest::newRow("viele stellen") << "10,94999" << 10.9;
    QTest::newRow("hoechstwert") << "99999,9" << 99999.9;
    // A sign and exponent notation with a decimal comma are both accepted.
    QTest::newRow("negativ") << "-1,26" << -1.3;
    QTest::newRow("exponent") << "1,05E1" << 10.5;
}

void TstSchtools::ergebnisLesen()
{
    QFETCH(QString, text);
    QFETCH(double, wert);
    const double gelesen = ErgebnisLesen(text);
    // Exactly the double nearest to the one-decimal value, not merely close to it.
    QVERIFY2(gelesen == wert, qPrintable(QString::number(gelesen, 'g', 17)));
}

// A message quotes the text with a comma appended when it had none: "abc" is reported as 'abc,'
// and "" as ','. Texts that already contain a comma are quoted as given.
void TstSchtools::ergebnisLesenFehler_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("meldung");
    QTest::newRow("buchstaben") << "abc" << "'abc,' ist kein gültiger Gleitkommawert";
    QTest::newRow("leer") << "" << "',' ist kein gültiger Gleitkommawert";
    QTest::newRow("punkt als trenner") << "12.5" << "'12.5,' ist kein gültiger Gleitkommawert";
    // A dot is accepted neither as a decimal nor as a thousands separator.
    QTest::newRow("tausenderpunkt") << "1.234,5" << "'1.234,5' ist kein gültiger Gleitkommawert";
    QTest::newRow("zwei kommas") << "12,3,4" << "'12,3,4' ist kein gültiger Gleitkommawert";
    QTest::newRow("blank in der zahl") << "12 3" << "'12 3,' ist kein gültiger Gleitkommawert";
    // A twenty-digit number is rejected with the same message.
    QTest::newRow("zu gross") << "99999999999999999999" << "'99999999999999999999,' ist kein gültiger Gleitkommawert";
}

void TstSchtools::ergebnisLesenFehler()
{
    QFETCH(QString, text);
    QFETCH(QString, meldung);
    try {
        ErgebnisLesen(text);
        QFAIL("kein Fehler");
    } catch (const Fehler &f) {
        QCOMPARE(f.meldung(), meldung);
    }
}

// Switches the default QLocale to English and the C library locale to "C". Under these settings
// parsing and formatting must still use the decimal comma, and afterwards the previous default
// QLocale is restored.
void TstSchtools::ergebnisUnabhaengigVomGebietsschema()
{
    const QLocale vorher;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    std::setlocale(LC_ALL, "C");
    QCOMPARE(ErgebnisLesen(QStringLiteral("12,5")), 12.5);
    QCOMPARE(ZahlFormatieren(1234.5), QStringLiteral("1234,5"));
    // Under the English locale a dot is still invalid.
    QVERIFY_THROWS_EXCEPTION(Fehler, ErgebnisLesen(QStringLiteral("12.5")));
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QCOMPARE(ZahlFormatieren(1234.5), QStringLiteral("1234,5"));
    QLocale::setDefault(vorher);
}

void TstSchtools::zahlFormatieren_data()
{
    QTest::addColumn<double>("wert");
    QTest::addColumn<QString>("text");
    QTest::newRow("eine stelle") << 95.5 << "95,5";
    // Whole values print without a decimal part.
    QTest::newRow("ganz") << 100.0 << "100";
    QTest::newRow("zwei stellen") << 0.25 << "0,25";
    QTest::newRow("null") << 0.0 << "0";
    QTest::newRow("kein tausenderpunkt") << 99999.9 << "99999,9";
    QTest::newRow("vier stellen") << 12.3456 << "12,3456";
    // At most four decimals are kept: 12,34567 becomes 12,3457.
    QTest::newRow("fuenfte stelle gerundet") << 12.34567 << "12,3457";
    QTest::newRow("negativ") << -3.5 << "-3,5";
    // The parsed 95,45 formats as 95,4, which is the value ErgebnisLesen produced.
    QTest::newRow("ergebnis") << ErgebnisLesen(QStringLiteral("95,45")) << "95,4";
}

void TstSchtools::zahlFormatieren()
{
    QFETCH(double, wert);
    QFETCH(QString, text);
    QCOMPARE(ZahlFormatieren(wert), text);
}

// The name is the text before the first comma, or before the first blank when there is no comma;
// the first name is the rest with leading blanks removed. Each part gets a '%' appended and is cut
// to 99 characters first. An empty part becomes just "%".
void TstSchtools::suchtextZerlegen_data()
{
    QTest::addColumn<QString>("suchtext");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("vorname");
    QTest::newRow("komma") << "Müller, Hans" << "Müller%" << "Hans%";
    QTest::newRow("blank") << "Müller Hans" << "Müller%" << "Hans%";
    QTest::newRow("nur name") << "Müller" << "Müller%" << "%";
    QTest::newRow("zwei woerter") << "von Berg" << "von%" << "Berg%";
    QTest::newRow("komma vor blank") << "von Berg, Anna" << "von Berg%" << "Anna%";
    // The leading blank of the name is dropped, but the one before the comma stays, giving "Meier
    // %".
    QTest::newRow("blanks bleiben hinten") << " Meier ,  Anna" << "Meier %" << "Anna%";
    QTest::newRow("leer") << "" << "%" << "%";
    QTest::newRow("apostroph") << "D'Amato" << "D'Amato%" << "%";
    QTest::newRow("lang") << QString(120, u'x') << QString(99, u'x') + u'%' << "%";
    QTest::newRow("langer vorname") << "a," + QString(120, u'y') << "a%" << QString(99, u'y') + u'%';
}

void TstSchtools::suchtextZerlegen()
{
    QFETCH(QString, suchtext);
    QFETCH(QString, name);
    QFETCH(QString, vorname);
    // Both outputs start as "alt" to show they are overwritten, not appended to.
    QString n = QStringLiteral("alt");
    QString v = QStringLiteral("alt");
    SuchtextZerlegen(suchtext, n, v);
    QCOMPARE(n, name);
    QCOMPARE(v, vorname);
}

// Positions are 1-based. In "A| B ||C|" the call returns the blank-trimmed field up to the next
// '|' and the position just after it: 1 gives "A" and 3, 3 gives "B" and 7, and 7 gives an empty
// field and 8. Past the end the position wraps to 1 with an empty field, and reading starts again
// from "A".
void TstSchtools::naechstesFeld()
{
    const QString zeile = QStringLiteral("A| B ||C|");
    QString feld = QStringLiteral("alt");
    int pos = 1;
    const QList<QPair<QString, int>> erwartet = {{"A", 3}, {"B", 7}, {"", 8}, {"C", 10}, {"", 1}, {"A", 3}};
    for (const auto &[text, position] : erwartet) {
        QCOMPARE(NaechstesFeld(zeile, feld, pos), position);
        QCOMPARE(feld, text);
        QCOMPARE(pos, position);
    }
}

void TstSchtools::naechstesFeldAusserhalb_data()
{
    QTest::addColumn<QString>("zeile");
    QTest::addColumn<int>("pos");
    QTest::addColumn<QString>("feld");
    QTest::addColumn<int>("neu");
    // Control characters are dropped as well: the tab and \x01 around X vanish, and the '|' at
    // position 5 gives 6.
    QTest::newRow("steuerzeichen") << "\tX\x01 |" << 1 << "X" << 6;
    // A last field without a closing '|' is not returned: the field is empty and the position goes
    // back to 1.
    QTest::newRow("letztes feld ohne strich") << "A|B" << 3 << "" << 1;
    QTest::newRow("leere zeile") << "" << 1 << "" << 1;
    // Position 0 and positions past the end both give an empty field and position 1.
    QTest::newRow("position null") << "A|" << 0 << "" << 1;
    QTest::newRow("hinter dem ende") << "A|" << 50 << "" << 1;
}

void TstSchtools::naechstesFeldAusserhalb()
{
    QFETCH(QString, zeile);
    QFETCH(int, pos);
    QFETCH(QString, feld);
    QFETCH(int, neu);
    QString gelesen = QStringLiteral("alt");
    QCOMPARE(NaechstesFeld(zeile, gelesen, pos), neu);
    QCOMPARE(gelesen, feld);
    QCOMPARE(pos, neu);
}

// Without keys, both directions fall back to the home folder with a trailing slash. Once the keys
// are set, true reads LaufwerkEin and false reads LaufwerkAus. The one-argument overload uses the
// instance given to SettingsSetzen, which is cleared afterwards because the local settings object
// is destroyed when this function returns.
void TstSchtools::laufwerkLesen()
{
    QTemporaryDir dir;
    TSettings settings(QStringLiteral("SKARBEL"), dir.path());
    const QString heim = OrdnerMitSchraegstrich(QDir::homePath());
    QCOMPARE(LaufwerkLesen(true, settings), heim); // no key yet: the home folder
    QCOMPARE(LaufwerkLesen(false, settings), heim);
    settings.SetLaufwerkEin(QStringLiteral("/media/stick/"));
    settings.SetLaufwerkAus(QStringLiteral("/srv/aus/"));
    QCOMPARE(LaufwerkLesen(true, settings), QStringLiteral("/media/stick/"));
    QCOMPARE(LaufwerkLesen(false, settings), QStringLiteral("/srv/aus/"));

    SettingsSetzen(&settings); // the program's instance
    QCOMPARE(LaufwerkLesen(false), QStringLiteral("/srv/aus/"));
    SettingsSetzen(nullptr);
}

void TstSchtools::ordnerMitSchraegstrich_data()
{
    QTest::addColumn<QString>("ordner");
    QTest::addColumn<QString>("ergebnis");
    QTest::newRow("wurzel") << "/" << "/";
    QTest::newRow("ordner") << "/media/Daten" << "/media/Daten/";
    QTest::newRow("schon mit strich") << "/media/Daten/" << "/media/Daten/";
    // An empty folder stays empty instead of becoming "/".
    QTest::newRow("abgebrochen") << "" << "";
}

void TstSchtools::ordnerMitSchraegstrich()
{
    QFETCH(QString, ordner);
    QFETCH(QString, ergebnis);
    QCOMPARE(OrdnerMitSchraegstrich(ordner), ergebnis);
}

namespace {

// Creates any missing parent folders and then writes a small file at the path.
void datei(const QString &pfad)
{
    QDir().mkpath(QFileInfo(pfad).absolutePath());
    QFile f(pfad);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("liste");
}

// Lists every file below the folder, hidden and system files included, as paths relative to it.
// The list is sorted so comparisons do not depend on directory order. ordner ends in '/', so mid()
// leaves names like "Sub/x.LST".
QStringList dateienUnter(const QString &ordner)
{
    QStringList liste;
    QDirIterator it(ordner, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        liste << it.next().mid(ordner.size());
    liste.sort();
    return liste;
}

} // namespace

void TstSchtools::listenDateienLoeschen_data()
{
    QTest::addColumn<QString>("programm");
    QTest::newRow("schlichter ordner") << "programm";
    // A hidden per-user folder: the rule must look only below the cleaned folder.
    QTest::newRow("punkt im programmordner") << ".local/share/skarbel.app";
}

// The surviving files show the rule. Files with exactly the upper-case name pattern x.LST go, at
// any depth, for example Sub/tief/tiefer/y.LST. Any other dot in the path relative to the cleaned
// folder keeps the file, for example x.LST.bak, a.b.LST and ord.ner/z.LST. Different case keeps it
// too, as in x.lst and x.Lst.
void TstSchtools::listenDateienLoeschen()
{
    QFETCH(QString, programm);
    QTemporaryDir tmp;
    const QString daten = tmp.path() + u'/' + programm + QStringLiteral("/Daten/");
    for (const char *name : {"x.LST", "x.lst", "x.Lst", "x.LST.bak", "a.b.LST", "x.TXT", "LST", "Sub/x.LST",
                             "Sub/tief/tiefer/y.LST", "Sub/x.lst", "Sub/a.b.LST", "ord.ner/z.LST"})
        datei(daten + QLatin1String(name));
    OrdnerBereinigen(daten);
    QCOMPARE(dateienUnter(daten), (QStringList{"LST", "Sub/a.b.LST", "Sub/x.lst", "a.b.LST", "ord.ner/z.LST",
                                               "x.LST.bak", "x.Lst", "x.TXT", "x.lst"}));
    QVERIFY(QFileInfo(daten + QStringLiteral("Sub/tief/tiefer")).isDir()); // folders stay
}

void TstSchtools::listenDateienFolgenKeinemVerweis()
{
    QTemporaryDir tmp;
    const QString aussen = tmp.path() + QStringLiteral("/aussen/");
    const QString daten = tmp.path() + QStringLiteral("/Daten/");
    datei(aussen + QStringLiteral("t.LST"));
    datei(aussen + QStringLiteral("ziel.LST"));
    datei(daten + QStringLiteral("eigen.LST"));
    // verlinkt links to the whole outside folder, and verweis.LST links to one outside file with a
    // list-file name.
    QVERIFY(QFile::link(aussen, daten + QStringLiteral("verlinkt")));
    QVERIFY(QFile::link(aussen + QStringLiteral("ziel.LST"), daten + QStringLiteral("verweis.LST")));

    ListenDateienLoeschen(daten);

    QVERIFY(!QFile::exists(daten + QStringLiteral("eigen.LST")));
    QVERIFY(QFile::exists(aussen + QStringLiteral("t.LST")));    // not entered through the link
    QVERIFY(QFile::exists(aussen + QStringLiteral("ziel.LST"))); // the target of a link stays
    QVERIFY(QFileInfo(daten + QStringLiteral("verlinkt")).isSymLink());
    QVERIFY(!QFileInfo(daten + QStringLiteral("verweis.LST")).isSymLink()); // only the link went
}

// The cleaned folder is itself a link, and nothing in its target is removed: both files in aussen
// survive.
void TstSchtools::listenOrdnerAlsVerweis()
{
    QTemporaryDir tmp;
    const QString aussen = tmp.path() + QStringLiteral("/aussen/");
    datei(aussen + QStringLiteral("fremd.LST"));
    datei(aussen + QStringLiteral("Sub/tief.LST"));
    QVERIFY(QFile::link(tmp.path() + QStringLiteral("/aussen"), tmp.path() + QStringLiteral("/Daten")));

    OrdnerBereinigen(tmp.path() + QStringLiteral("/Daten/"));

    QCOMPARE(dateienUnter(aussen), (QStringList{"Sub/tief.LST", "fremd.LST"}));
}

// Neither a missing folder nor an empty path may throw, and the temporary folder must still exist
// afterwards.
void TstSchtools::listenDateienFehlenderOrdner()
{
    QTemporaryDir tmp;
    ListenDateienLoeschen(tmp.path() + QStringLiteral("/gibtsnicht/"));
    ListenDateienLoeschen(QString());
    QVERIFY(QDir(tmp.path()).exists());
}

namespace {

// Seven members whose names differ only by case, umlaut spelling or an apostrophe, plus one member
// with an empty first name.
void mitgliederAnlegen(Database &db)
{
    const QList<QStringList> mitglieder = {
        {"1", "Müller", "Hans"}, {"2", "Mueller", "Anna"}, {"3", "MÜLLER", "Eva"}, {"4", "D'Amato", "Luca"},
        {"5", "Meier", "Hans-Peter"}, {"6", "Ärger", "Otto"}, {"7", "Zander", ""}};
    for (const QStringList &m : mitglieder)
        db.ausfuehren("INSERT INTO MITGLIED (MitglNr, Name, Vorname) VALUES (?, ?, ?)", {m[0], m[1], m[2]});
}

// Walks the dataset from its first record and joins Name and Vorname with a blank, so an empty
// first name leaves a trailing blank, as in "Zander ".
QStringList namen(Dataset &ds)
{
    QStringList liste;
    for (ds.ersterSatz(); !ds.amEnde(); ds.naechsterSatz())
        liste << ds.text("Name") + u' ' + ds.text("Vorname");
    return liste;
}

} // namespace

void TstSchtools::mitgliederAbfrage_data()
{
    QTest::addColumn<QString>("suchtext");
    QTest::addColumn<QStringList>("gefunden");
    // The search ignores case, including umlauts: "müller" finds MÜLLER and Müller but not
    // Mueller.
    QTest::newRow("klein mit umlaut") << "müller" << QStringList{"MÜLLER Eva", "Müller Hans"};
    QTest::newRow("mit vorname") << "müller, e" << QStringList{"MÜLLER Eva"};
    QTest::newRow("apostroph") << "d'a" << QStringList{"D'Amato Luca"};
    // A name in double quotes matches nobody.
    QTest::newRow("anfuehrungszeichen") << "\"Müller\"" << QStringList{};
    QTest::newRow("sql im suchtext") << "x' OR '1'='1" << QStringList{};
    // With "%" all seven members are listed: Ä sorts next to A, and Mueller comes before both
    // spellings with ü.
    QTest::newRow("umlaut sortiert bei a") << "%" << QStringList{"Ärger Otto", "D'Amato Luca", "Meier Hans-Peter",
                                                             "Mueller Anna", "MÜLLER Eva", "Müller Hans", "Zander "};
}

void TstSchtools::mitgliederAbfrage()
{
    QFETCH(QString, suchtext);
    QFETCH(QStringList, gefunden);
    TestUmgebung umgebung;
    Database db;
    umgebung.oeffnen(db);
    mitgliederAnlegen(db);
    Dataset ds(db);
    QString name;
    QString vorname;
    SuchtextZerlegen(suchtext, name, vorname);
    MitgliederAbfrage(ds, name, vorname);
    // MitgliederAbfrage leaves ds open on its result, ready for namen() to walk.
    QVERIFY(ds.istOffen());
    QCOMPARE(namen(ds), gefunden);

    // An empty name lists everybody, whatever the first-name pattern says.
    MitgliederAbfrage(ds, QString(), QStringLiteral("gibtsnicht"));
    QCOMPARE(ds.anzahl(), 7);
}

void TstSchtools::mitgliederAbfrageSchreibtZurueck()
{
    TestUmgebung umgebung;
    Database db;
    umgebung.oeffnen(db);
    mitgliederAnlegen(db);
    Dataset ds(db);
    // The query result stays editable: a Vorname changed through ds and saved is written back to
    // MITGLIED.
    MitgliederAbfrage(ds, QStringLiteral("D'Amato%"), QStringLiteral("%"));
    QCOMPARE(ds.anzahl(), 1);
    ds.bearbeiten();
    ds.setWert(QStringLiteral("Vorname"), QStringLiteral("Lucia"));
    ds.speichern();
    QCOMPARE(db.wert("SELECT Vorname FROM MITGLIED WHERE MitglNr = ?", {QStringLiteral("4")}).toString(),
             QStringLiteral("Lucia"));
}

QTEST_GUILESS_MAIN(TstSchtools)
#include "tst_schtools.moc"
