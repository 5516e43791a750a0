/*
 * Drives the member register through MitgliederUmgebung without any window. It covers entering and
 * checking new members, provisional and computed member numbers, namesakes and merged duplicates,
 * renumbering together with starts, deleting after a question, the higher-class choice with
 * reclassification, searching, and which fields each federation code enables. Each test builds its
 * own environment, so the database, the settings and the data module behind DataModule1 are fresh
 * every time. Questions take their answers from rueckmeldung.antworten and can run a beimFragen
 * hook, which two tests use to let the sqlite3 shell write while a question is open. Failures are
 * read as message text through meldungVon, so the rows can compare exact wording.
 */
#include "mitgliederumgebung.h"

#include "fehler.h"
#include "mitgliedsnummer.h"

#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QtTest>

using namespace RegelFixture;
using Feld = Mitgliederverwaltung::Feld;

namespace {

// The message of the Fehler the action raised; empty when it ran through.
template <typename Aktion>
QString meldungVon(Aktion aktion)
{
    // Only Fehler is caught: any other exception, such as the Abbruch of a declined question,
    // passes on to the test. An empty result means the action raised nothing.
    try {
        aktion();
    } catch (const Fehler &f) {
        return f.meldung();
    }
    return QString();
}

// The exact delete question; tests compare the logged questions against it.
const QString frageLoeschen =
    QStringLiteral("Wenn Sie den Löschvorgang fortsetzen,\n\rwerden alle Startdaten des Teilnehmers, gelöscht.");

// Another program, the sqlite3 shell, runs the statements on the database file; its error
// text, empty when it wrote. A second connection of this process would share SQLite's
// knowledge of the process's own locks.
QString shellSchreibt(const QString &datei, const QString &sql)
{
    // With -bail the shell stops at the first failing statement, so its exit code reports it; all
    // statements go in as one argument.
    QProcess shell;
    shell.start(QStringLiteral("sqlite3"), {QStringLiteral("-bail"), datei, sql});
    // A shell still running after 30 seconds is reported as such, never taken as success.
    if (!shell.waitForFinished(30000))
        return QStringLiteral("sqlite3 did not finish");
    // Only a normal exit with code 0 counts as written. A crash or a non-zero code returns the
    // shell's stderr, tagged so that a failing comparison shows where the text came from.
    if (shell.exitStatus() == QProcess::NormalExit && shell.exitCode() == 0)
        return QString();
    return QString::fromUtf8(shell.readAllStandardError()).trimmed() + QStringLiteral(" (sqlite3)");
}

// The question asked when a ticked higher-class box is saved.
const QString frageKlassensprung = QStringLiteral("Haben Sie die höhere Leistungsklasse bei ihrem\n\rLandesverband beantragt???");

// The note logged for each start that is deleted because its class is not admitted to the given
// discipline.
QString nichtZugelassen(const QString &disziplin)
{
    return QStringLiteral("Diese Klasse ist für den Wettbewerb\n\r") + disziplin + QStringLiteral("\n\rnicht zugelassen.");
}

} // namespace

// The member register without its window: entering, checking, numbering, renumbering,
// deleting members, the higher-class choice and the reclassification of the starts.
class TstMitgliederverwaltung : public QObject
{
    Q_OBJECT

private slots:
    // Entering
    void neuesMitgliedMitBerechneterNummer();
    void neuesMitgliedZeigtSeineNachbarn();
    void eingabepruefungen_data();
    void eingabepruefungen();
    void getippteNummer_data();
    void getippteNummer();
    void verbandOhneNummernpruefung_data();
    void verbandOhneNummernpruefung();
    void jedesSpeichernZaehltDieVorlaeufigeNummer();
    void gespeichertesDatumWirdVereinheitlicht();
    void neunstelligeNummer();

    // Numbers, namesakes, deletion
    void namensvetterBehaeltSeineNummer();
    void namensvetterUnterFremderNummerWirdNichtZusammengefuehrt();
    void echteDoppelteWerdenZusammengefuehrt();
    void umnummerierenNimmtStartsAllerVeranstaltungenMit();
    void umnummerierenNimmtMehrfachstartsMit();
    void loeschenMitStarts();
    void loeschenFragtOhneSperre_data();
    void loeschenFragtOhneSperre();
    void loeschenNachFremderAenderung_data();
    void loeschenNachFremderAenderung();

    // Higher class and reclassification
    void klassensprungMitAuswahl_data();
    void klassensprungMitAuswahl();
    void klassenwahlOhneAuswahl();
    void klassenwahlGehoertIhremMitglied();
    void klassensprungNein();
    void keineHoehereKlasseMoeglich();
    void einzigeHoehereKlasseOhneNachfrage();
    void klassensprungEntfernen();
    void geschlechtswechselOrdnetNeuEinAufDerNeuenNummer();

    // Display and input
    void unbekannteBehinderungUndUngueltigesDatum();
    void jedeDatumseingabeZaehlt();
    void suchenVerwirftKeineBearbeitung();
    void suchen_data();
    void suchen();
    void verbandsartBestimmtDieFelder_data();
    void verbandsartBestimmtDieFelder();
};

// --- Entering ---

void TstMitgliederverwaltung::neuesMitgliedMitBerechneterNummer()
{
    // The new member is first stored under the next provisional number, while the typed number
    // goes to OrgMitglNr. UZeichen is 0 because 81648094 is the number the getippteNummer rows
    // call the computed one.
    MitgliederUmgebung u;
    // The fixture's members hold 00000001 to 00000015: the counter passes them over.
    u.neuesMitglied("Müller", "Hans", "15.05.1980", "81648094");

    // After the save the dataset is back in read state and shows the provisional number, which the
    // settings now also hold as the last pseudo number.
    QCOMPARE(u.ds().zustand(), Dataset::Zustand::Lesen);
    const QString vorlaeufig = QStringLiteral("00000016");
    QCOMPARE(u.ds().text("MitglNr"), vorlaeufig);
    QCOMPARE(u.ini().GetPseudoNr(), vorlaeufig);
    QCOMPARE(u.mitglied(vorlaeufig, "OrgMitglNr"), QStringLiteral("81648094"));
    QCOMPARE(u.mitglied(vorlaeufig, "UZeichen"), QStringLiteral("0"));
    QCOMPARE(u.mitglied(vorlaeufig, "Tag"), QStringLiteral("15"));
    QCOMPARE(u.mitglied(vorlaeufig, "Monat"), QStringLiteral("5"));
    QCOMPARE(u.mitglied(vorlaeufig, "Jahrgang"), QStringLiteral("1980"));
    QCOMPARE(u.mitglied(vorlaeufig, "Geschlecht"), QStringLiteral("M"));
    QCOMPARE(u.mitglied(vorlaeufig, "Behindert"), QStringLiteral("N"));
    // Titel was never typed and stays NULL, while HlKlasse is stored as an empty string; mitglied
    // tells the two apart.
    QCOMPARE(u.mitglied(vorlaeufig, "Titel"), QStringLiteral("<null>"));
    QCOMPARE(u.mitglied(vorlaeufig, "HlKlasse"), QStringLiteral(""));
    // Both the register's new-member flag and the data module's NeuesMitglied flag are cleared by
    // the save.
    QVERIFY(!u.verwaltung->neuesMitglied());
    QVERIFY(!u.datenmodul->NeuesMitglied);
    QCOMPARE(u.verwaltung->geburtsdatum(), QStringLiteral("15.05.1980"));
    QCOMPARE(u.verwaltung->ausweisnummer(), vorlaeufig);

    // The first edit gives the member its own number.
    u.verwaltung->feldEingeben("Titel", "Dr.");
    // Saving a member under a provisional number moves the row to the number in OrgMitglNr. The
    // provisional row is gone, the dataset follows to 81648094, and the pseudo counter moves on by
    // one, from 00000016 to 00000017.
    u.ds().speichern();
    QCOMPARE(u.mitglied(vorlaeufig, "Name"), QStringLiteral("<kein>"));
    QCOMPARE(u.mitglied("81648094", "Titel"), QStringLiteral("Dr."));
    QCOMPARE(u.ds().text("MitglNr"), QStringLiteral("81648094"));
    QCOMPARE(u.ini().GetPseudoNr(), QStringLiteral("00000017"));
}

void TstMitgliederverwaltung::neuesMitgliedZeigtSeineNachbarn()
{
    MitgliederUmgebung u;
    mitgliedAnlegen(u.db(), "00000030", "Schmitz", "Alex", "1990", "M", "N");
    mitgliedAnlegen(u.db(), "00000031", "Schmidt", "Bernd", "1990", "M", "N");
    u.neuesMitglied("Schmidt", "Anna", "02.02.1991", BerechneteNummer("Schmidt", "", "Anna", 1991, 2), true);
    // After a new entry the filter becomes the first four letters of the name and the first letter
    // of the first name. "Schm%" keeps Schmitz, while "A%" leaves out Bernd Schmidt, so the list
    // holds Anna Schmidt and Alex Schmitz, with the cursor on Anna.
    QCOMPARE(u.ini().GetName(), QStringLiteral("Schm%"));
    QCOMPARE(u.ini().GetVorname(), QStringLiteral("A%"));
    QCOMPARE(u.liste(), (QStringList{"Schmidt", "Schmitz"}));
    QCOMPARE(u.ds().text("Vorname"), QStringLiteral("Anna"));
}

void TstMitgliederverwaltung::eingabepruefungen_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("vorname");
    QTest::addColumn<QString>("datum");
    QTest::addColumn<QString>("nummer");
    QTest::addColumn<QString>("meldung"); // the message, or its beginning
    QTest::addColumn<int>("feld");
    QTest::addColumn<bool>("verworfen");  // the entry was discarded
    QTest::addColumn<bool>("gezaehlt");   // the provisional number was advanced

    // Each row breaks one input of an otherwise valid entry; the name and first-name rows must
    // fail before any number is taken.
    const QString nr = QStringLiteral("81648094");
    const QString datum = QStringLiteral("15.05.1980");
    QTest::newRow("Name leer") << "" << "Hans" << datum << nr << "Der Name muß ausgefüllt werden."
                               << int(Feld::Name) << false << false;
    QTest::newRow("Vorname leer") << "Müller" << "" << datum << nr << "Der Vornnme muß ausgefüllt werden."
                                  << int(Feld::Vorname) << false << false;
    QTest::newRow("Zeichen außerhalb Windows-1252")
        << "Łukasiewicz" << "Jan" << datum << nr << "Das Zeichen „Ł“ im Feld „Name“ kann nicht gespeichert werden"
        << int(Feld::Name) << false << false;
    // The separator of the organiser's files is refused at input, not first at the export.
    QTest::newRow("Trennzeichen im Namen")
        << "Müller|Lüdenscheid" << "Hans" << datum << nr << "Das Zeichen „|“ im Feld „Name“ ist nicht erlaubt"
        << int(Feld::Name) << false << false;
    QTest::newRow("Zeilenumbruch im Vornamen")
        << "Müller" << "Hans\nPeter" << datum << nr << "Ein Zeilenumbruch im Feld „Vorname“ ist nicht erlaubt"
        << int(Feld::Vorname) << false << false;
    QTest::newRow("Geburtsdatum leer") << "Müller" << "Hans" << "" << nr << "Es fehlt das Geburtsdatum"
                                       << int(Feld::Geburtsdatum) << false << false;
    // A date in 1899 is treated like an empty field and gives the same message.
    QTest::newRow("Dezember 1899") << "Müller" << "Hans" << "30.12.1899" << nr << "Es fehlt das Geburtsdatum"
                                   << int(Feld::Geburtsdatum) << false << false;
    // Text that forms no date counts as no birth date.
    QTest::newRow("kein Datum") << "Müller" << "Hans" << "31.02.1980" << nr << "Es fehlt das Geburtsdatum"
                                << int(Feld::Geburtsdatum) << false << false;
    // A two-digit year is not read as a date either.
    QTest::newRow("zweistelliges Jahr") << "Müller" << "Hans" << "12.03.90" << nr << "Es fehlt das Geburtsdatum"
                                        << int(Feld::Geburtsdatum) << false << false;
    // From the number checks on, the pseudo number has already been advanced, so these rows expect
    // it counted while the earlier checks leave it untouched.
    QTest::newRow("Ausweisnummer leer") << "Müller" << "Hans" << datum << "" << "Es fehlt die Ausweisnummer."
                                        << int(Feld::Ausweisnummer) << false << true;
    QTest::newRow("Ausweisnummer keine Zahl") << "Müller" << "Hans" << datum << "8164809x"
                                              << "'8164809x' ist kein gültiger Integerwert"
                                              << int(Feld::Ausweisnummer) << false << true;
    // 81648104 is the computed 81648094 plus 10, one past the namesake offsets up to 9 that
    // getippteNummer accepts. It is the only row whose entry is thrown away.
    QTest::newRow("Ausweisnummer falsch") << "Müller" << "Hans" << datum << "81648104"
                                          << "Die Ausweisnummer stimmt nicht mit der Verbandsnummer überein"
                                          << int(Feld::Ausweisnummer) << true << true;
}

void TstMitgliederverwaltung::eingabepruefungen()
{
    QFETCH(QString, name);
    QFETCH(QString, vorname);
    QFETCH(QString, datum);
    QFETCH(QString, nummer);
    QFETCH(QString, meldung);
    QFETCH(int, feld);
    QFETCH(bool, verworfen);
    QFETCH(bool, gezaehlt);

    MitgliederUmgebung u;
    // Starting on Brand lets a discarded entry be checked by the return to him.
    u.geheZu(Brand);
    const int mitglieder = u.anzahl("SELECT COUNT(*) FROM MITGLIED");
    QSignalSpy fokus(u.verwaltung.get(), &Mitgliederverwaltung::fokusGewuenscht);
    const QString text = meldungVon([&] { u.neuesMitglied(name, vorname, datum, nummer); });

    QVERIFY2(text.startsWith(meldung), qPrintable(text));
    // Date messages are compared whole; the others only by their beginning, since their text may
    // go on after it.
    if (feld == int(Feld::Geburtsdatum))
        QCOMPARE(text, meldung);
    QVERIFY(!fokus.isEmpty());
    // The last focus request names the failing field, carried in the signal as the Feld enum.
    QCOMPARE(fokus.last().at(0).value<Feld>(), Feld(feld));
    // No failing entry adds a row.
    QCOMPARE(u.anzahl("SELECT COUNT(*) FROM MITGLIED"), mitglieder);
    // The settings start without a pseudo number, so an advanced counter reads 00000016 and an
    // untouched one reads empty.
    QCOMPARE(u.ini().GetPseudoNr(), gezaehlt ? QStringLiteral("00000016") : QString());
    if (verworfen) {
        // Back on the member shown before, whose number the field shows again.
        QCOMPARE(u.ds().zustand(), Dataset::Zustand::Lesen);
        QCOMPARE(u.ds().text("MitglNr"), Brand);
        QCOMPARE(u.verwaltung->ausweisnummer(), Brand);
        QVERIFY(!u.verwaltung->neuesMitglied());
    } else {
        // Otherwise the insert stays open with what was typed, so the officer can correct it.
        QCOMPARE(u.ds().zustand(), Dataset::Zustand::Einfuegen);
        QVERIFY(u.verwaltung->neuesMitglied());
    }
}

void TstMitgliederverwaltung::getippteNummer_data()
{
    QTest::addColumn<QString>("getippt");
    QTest::addColumn<QString>("orgMitglNr");
    QTest::addColumn<QString>("uZeichen");
    // A typed number equal to the computed one, or up to nine above it, is accepted as a
    // namesake's. UZeichen stores the difference, so 81648103 − 81648094 gives 9.
    QTest::newRow("berechnete") << "81648094" << "81648094" << "0";
    QTest::newRow("Namensvetter plus 1") << "81648095" << "81648095" << "1";
    QTest::newRow("Namensvetter plus 9") << "81648103" << "81648103" << "9";
}

void TstMitgliederverwaltung::getippteNummer()
{
    QFETCH(QString, getippt);
    QFETCH(QString, orgMitglNr);
    QFETCH(QString, uZeichen);
    MitgliederUmgebung u;
    u.neuesMitglied("Müller", "Hans", "15.05.1980", getippt);
    // Whatever number was typed, the member is stored under the provisional 00000016, with the
    // typed number kept in OrgMitglNr.
    QCOMPARE(u.mitglied("00000016", "OrgMitglNr"), orgMitglNr);
    QCOMPARE(u.mitglied("00000016", "UZeichen"), uZeichen);
}

void TstMitgliederverwaltung::verbandOhneNummernpruefung_data()
{
    QTest::addColumn<QString>("verband");
    QTest::addColumn<bool>("nummerSichtbar");
    // For codes 04 and 20 the number field is never editable during an insert; only 04 shows it.
    QTest::newRow("04") << "04" << true;
    QTest::newRow("20") << "20" << false;
}

void TstMitgliederverwaltung::verbandOhneNummernpruefung()
{
    QFETCH(QString, verband);
    QFETCH(bool, nummerSichtbar);
    MitgliederUmgebung u(verband);
    u.ds().einfuegen();
    // nummerAktiv is false during the insert for both codes.
    QVERIFY(!u.verwaltung->freigabe().nummerAktiv);
    QCOMPARE(u.verwaltung->freigabe().nummerSichtbar, nummerSichtbar);
    u.ds().abbrechen();

    // With the number left empty, these codes still store the computed 81648094 in OrgMitglNr.
    u.neuesMitglied("Müller", "Hans", "15.05.1980", "");
    QCOMPARE(u.mitglied("00000016", "OrgMitglNr"), QStringLiteral("81648094"));
    // "20" keeps the number field hidden once an insert has hidden it.
    QCOMPARE(u.verwaltung->freigabe().nummerSichtbar, nummerSichtbar);
    // The number field shows the federation number for these codes.
    QCOMPARE(u.verwaltung->ausweisnummer(), QStringLiteral("81648094"));
}

void TstMitgliederverwaltung::jedesSpeichernZaehltDieVorlaeufigeNummer()
{
    MitgliederUmgebung u;
    // Every save moves the pseudo number on, even the save of an existing member: 00000020 becomes
    // 00000021.
    u.ini().SetPseudoNr("00000020");
    u.geheZu(Adler);
    u.verwaltung->feldEingeben("Titel", "Dr.");
    u.ds().speichern();
    QCOMPARE(u.ini().GetPseudoNr(), QStringLiteral("00000021"));

    // The number "1" fails the check only after the counter was advanced, so the failed entry
    // still counts: 00000022.
    QCOMPARE(meldungVon([&] { u.neuesMitglied("Müller", "Hans", "15.05.1980", "1"); }),
             QStringLiteral("Die Ausweisnummer stimmt nicht mit der Verbandsnummer überein"));
    QCOMPARE(u.ini().GetPseudoNr(), QStringLiteral("00000022"));
}

void TstMitgliederverwaltung::gespeichertesDatumWirdVereinheitlicht()
{
    MitgliederUmgebung u;
    // A stored empty day and a zero-padded month are shown as 01.05.1984, while the list column
    // still shows what is stored.
    u.db().ausfuehren("UPDATE MITGLIED SET Tag = '', Monat = '05' WHERE MitglNr = ?", {Brand});
    u.ds().aktualisieren();
    u.geheZu(Brand);
    QCOMPARE(u.verwaltung->geburtsdatum(), QStringLiteral("01.05.1984"));
    QCOMPARE(u.ds().text("Tag"), QString()); // the list shows what is stored

    u.verwaltung->feldEingeben("Titel", "Dr.");
    u.ds().speichern();
    // Saving writes day and month back in their plain form, 1 and 5, and stays on Brand.
    QCOMPARE(u.ds().text("Name"), QStringLiteral("Brand"));
    QCOMPARE(u.ds().text("Tag"), QStringLiteral("1"));
    QCOMPARE(u.ds().text("Monat"), QStringLiteral("5"));
}

void TstMitgliederverwaltung::neunstelligeNummer()
{
    MitgliederUmgebung u;
    // The computed number can have nine digits; it is kept whole in OrgMitglNr and becomes the
    // member number at the first edit.
    const QString nummer = QStringLiteral("100000051");
    QCOMPARE(BerechneteNummer("Kradorf", "", "André", 1998, 7), nummer);
    u.neuesMitglied("Kradorf", "André", "15.07.1998", nummer);
    QCOMPARE(u.mitglied("00000016", "OrgMitglNr"), nummer);

    u.verwaltung->feldEingeben("Titel", "Dr.");
    u.ds().speichern();
    QCOMPARE(u.mitglied(nummer, "Name"), QStringLiteral("Kradorf"));
    QCOMPARE(u.verwaltung->ausweisnummer(), nummer);

    // A namesake of a nine-digit number keeps its own nine-digit number.
    u.neuesMitglied("Kradorf", "André", "20.07.1998", "100000052");
    // The namesake typed one above, 100000052, keeps that number in OrgMitglNr.
    QCOMPARE(u.mitglied(u.ds().text("MitglNr"), "OrgMitglNr"), QStringLiteral("100000052"));
}

// --- Numbers, namesakes, deletion ---

void TstMitgliederverwaltung::namensvetterBehaeltSeineNummer()
{
    MitgliederUmgebung u;
    // The first Hans Müller of May 1980 already holds the computed number 81648094 itself.
    mitgliedAnlegen(u.db(), "81648094", "Müller", "Hans", "1980", "M", "N");
    u.db().ausfuehren("UPDATE MITGLIED SET Monat = '5' WHERE MitglNr = '81648094'");
    // A namesake read from the organiser's file under its own number.
    mitgliedAnlegen(u.db(), "81648096", "Müller", "Hans", "1980", "M", "N");
    u.db().ausfuehren("UPDATE MITGLIED SET Monat = '5', Tag = '28' WHERE MitglNr = '81648096'");
    u.ds().aktualisieren();

    // The new Müller typed one above the computed number, so he counts as a namesake; the start is
    // added under his provisional number.
    u.neuesMitglied("Müller", "Hans", "12.05.1980", "81648095");
    const QString vorlaeufig = QStringLiteral("00000016");
    startAnlegen(u.db(), {vorlaeufig, "110", "10"});
    // Two saves: the first moves the provisional row and its start to 81648095, the second one,
    // already on that number, keeps it.
    for (int mal = 0; mal < 2; ++mal) {
        QVERIFY(u.geheZu(mal == 0 ? vorlaeufig : QStringLiteral("81648095")));
        u.verwaltung->feldEingeben("Titel", QStringLiteral("Dr. %1").arg(mal));
        u.ds().speichern();
        QCOMPARE(u.ds().text("MitglNr"), QStringLiteral("81648095"));
    }
    QCOMPARE(u.mitglied(vorlaeufig, "Name"), QStringLiteral("<kein>"));
    // The holder of 81648094 is neither merged with the namesake nor given his title; his day
    // reads 1.
    QCOMPARE(u.mitglied("81648094", "Tag"), QStringLiteral("1"));
    QCOMPARE(u.mitglied("81648094", "Titel"), QStringLiteral("<null>"));
    // The start added under the provisional number moved along to 81648095.
    QCOMPARE(u.starts("81648095"), QStringList{"1/110/10////"});

    // The namesake from the file keeps its number at every save.
    QVERIFY(u.geheZu("81648096"));
    u.verwaltung->feldEingeben("Titel", "Prof.");
    u.ds().speichern();
    // After the save UZeichen reads 2, the difference 81648096 − 81648094, and the number stays
    // 81648096. Three Müllers remain, and no note was logged.
    QCOMPARE(u.mitglied("81648096", "Titel"), QStringLiteral("Prof."));
    QCOMPARE(u.mitglied("81648096", "UZeichen"), QStringLiteral("2"));
    QCOMPARE(u.anzahl("SELECT COUNT(*) FROM MITGLIED WHERE Name = 'Müller'"), 3);
    QVERIFY(u.rueckmeldung.hinweise.isEmpty());
}

void TstMitgliederverwaltung::namensvetterUnterFremderNummerWirdNichtZusammengefuehrt()
{
    MitgliederUmgebung u;
    mitgliedAnlegen(u.db(), "81648094", "Müller", "Hans", "1980", "M", "N");
    u.db().ausfuehren("UPDATE MITGLIED SET Monat = '5' WHERE MitglNr = '81648094'");
    startAnlegen(u.db(), {"81648094", "110", "10"});
    u.ds().aktualisieren();

    // Another Hans Müller of May 1980, entered under the number the first one holds.
    u.neuesMitglied("Müller", "Hans", "12.05.1980", "81648094");
    const QString vorlaeufig = QStringLiteral("00000016");
    startAnlegen(u.db(), {vorlaeufig, "120", "10"});
    u.verwaltung->feldEingeben("Titel", "Dr.");
    // The save reports the clash, yet it completes. The record is in read state, stored with its
    // title under the provisional number, and each member keeps only his own start.
    QCOMPARE(meldungVon([&] { u.ds().speichern(); }),
             QStringLiteral("Die Mitgliedsnummer 81648094 gehört bereits einem anderen Mitglied.\n"
                            "Das Mitglied behält die Nummer 00000016."));
    QCOMPARE(u.ds().zustand(), Dataset::Zustand::Lesen);
    QCOMPARE(u.mitglied(vorlaeufig, "Titel"), QStringLiteral("Dr."));
    QCOMPARE(u.starts(vorlaeufig), QStringList{"1/120/10////"});
    QCOMPARE(u.starts("81648094"), QStringList{"1/110/10////"});
    QCOMPARE(u.mitglied("81648094", "Titel"), QStringLiteral("<null>"));
}

void TstMitgliederverwaltung::echteDoppelteWerdenZusammengefuehrt()
{
    MitgliederUmgebung u;
    mitgliedAnlegen(u.db(), "81648094", "Müller", "Hans", "1980", "M", "N");
    u.db().ausfuehren("UPDATE MITGLIED SET Monat = '5' WHERE MitglNr = '81648094'");
    startAnlegen(u.db(), {"81648094", "110", "10"});
    u.ds().aktualisieren();

    // The same person entered a second time (day 1 as stored for the first).
    u.neuesMitglied("müller", "HANS", "01.05.1980", "81648094");
    const QString vorlaeufig = QStringLiteral("00000016");
    startAnlegen(u.db(), {vorlaeufig, "110", "10"});
    startAnlegen(u.db(), {vorlaeufig, "120", "10"});
    u.verwaltung->feldEingeben("Titel", "Dr.");
    // The save merges the provisional member into 81648094. The 120 start moves over, the
    // duplicate 110 start is dropped with a note, and the provisional row is removed.
    u.ds().speichern();

    QCOMPARE(u.mitglied(vorlaeufig, "Name"), QStringLiteral("<kein>"));
    QCOMPARE(u.starts("81648094"), (QStringList{"1/110/10////", "1/120/10////"}));
    QCOMPARE(u.rueckmeldung.hinweise, QStringList{"Dieser Wettbewerb ist schon vorhanden. Der Wettbewerb\r\n110\r\n"
                                                  "wird gelöscht."});
    QCOMPARE(u.ds().text("MitglNr"), QStringLiteral("81648094"));
}

void TstMitgliederverwaltung::umnummerierenNimmtStartsAllerVeranstaltungenMit()
{
    MitgliederUmgebung u;
    // Christ's first save renumbers him to the computed number, and his starts of both events move
    // with him.
    startAnlegen(u.db(), {Christ, "110", "20"});
    Start andere{Christ, "110", "20"};
    andere.ident = AndereVeranstaltung;
    startAnlegen(u.db(), andere);
    u.geheZu(Christ);
    u.verwaltung->feldEingeben("Titel", "Dr.");
    u.ds().speichern();

    const QString neu = BerechneteNummer("Christ", "", "Dieter", 1983, 1);
    QCOMPARE(u.ds().text("MitglNr"), neu);
    QCOMPARE(u.starts(neu), (QStringList{"1/110/20////", "2/110/20////"}));
    QVERIFY(u.starts(Christ).isEmpty());
}

void TstMitgliederverwaltung::umnummerierenNimmtMehrfachstartsMit()
{
    MitgliederUmgebung u;
    // The MEHRFACH row lets Christ start for another club in 110; after the renumbering it is
    // found under the new number and no row is left under the old one.
    u.db().ausfuehren("INSERT INTO MEHRFACH (MitglNr, VereinNr, Disziplin) VALUES (?, '404712', '110')", {Christ});
    QVERIFY(u.datenmodul->StartetFuerAnderenVerein(Christ, VereinNr, "110"));
    u.geheZu(Christ);
    u.verwaltung->feldEingeben("Titel", "Dr.");
    u.ds().speichern();

    // The question "starts for another club?" still finds him under his new number.
    const QString neu = BerechneteNummer("Christ", "", "Dieter", 1983, 1);
    QCOMPARE(u.ds().text("MitglNr"), neu);
    QVERIFY(u.datenmodul->StartetFuerAnderenVerein(neu, VereinNr, "110"));
    QCOMPARE(u.anzahl("SELECT COUNT(*) FROM MEHRFACH WHERE MitglNr = ?", {Christ}), 0);
}

void TstMitgliederverwaltung::loeschenMitStarts()
{
    MitgliederUmgebung u;
    // Adler has starts in two events and Brand one; only Adler's may go.
    startAnlegen(u.db(), {Adler, "110", "10"});
    Start andere{Adler, "110", "10"};
    andere.ident = AndereVeranstaltung;
    startAnlegen(u.db(), andere);
    startAnlegen(u.db(), {Brand, "110", "10"});
    // The name filter "A%" is set so that the delete can be seen resetting it.
    u.ini().SetName("A%");

    u.geheZu(Adler);
    // Answering No aborts with a message and leaves the member and both starts in place.
    u.rueckmeldung.antworten = {false};
    QCOMPARE(meldungVon([&] { u.ds().loeschen(); }), QStringLiteral("Der Löschvorgang wird abgebrochen."));
    QCOMPARE(u.rueckmeldung.fragen, QStringList{"Wenn Sie den Löschvorgang fortsetzen,\n\r"
                                                "werden alle Startdaten des Teilnehmers, gelöscht."});
    QCOMPARE(u.mitglied(Adler, "Name"), QStringLiteral("Adler"));
    QCOMPARE(u.starts(Adler).size(), 2);

    // This second delete goes through and takes both of Adler's starts, while Brand's stays.
    u.ds().loeschen();
    QCOMPARE(u.mitglied(Adler, "Name"), QStringLiteral("<kein>"));
    QVERIFY(u.starts(Adler).isEmpty());
    QCOMPARE(u.starts(Brand).size(), 1);
    // Fourteen members stay listed, and both name filters are reset to "%", the name filter from
    // "A%".
    QCOMPARE(u.ds().anzahl(), 14);
    QCOMPARE(u.ini().GetName(), QStringLiteral("%"));
    QCOMPARE(u.ini().GetVorname(), QStringLiteral("%"));
    QCOMPARE(u.ds().zustand(), Dataset::Zustand::Lesen);
}

void TstMitgliederverwaltung::loeschenFragtOhneSperre_data()
{
    QTest::addColumn<bool>("ja");
    QTest::newRow("Ja") << true;
    QTest::newRow("Nein") << false;
}

// While the officer thinks about the question no transaction is open and the file is not
// locked: another program writes meanwhile. "Nein" then changes nothing.
void TstMitgliederverwaltung::loeschenFragtOhneSperre()
{
    QFETCH(bool, ja);
    if (QStandardPaths::findExecutable(QStringLiteral("sqlite3")).isEmpty())
        QSKIP("the sqlite3 shell is not installed (scripts/install-deps.sh installs it)");
    MitgliederUmgebung u;
    startAnlegen(u.db(), {Adler, "110", "10"});
    startAnlegen(u.db(), {Brand, "110", "10"});
    u.geheZu(Adler);
    const int anzahl = u.ds().anzahl();
    int tiefe = -1;
    QString fremd = QStringLiteral("<nicht gefragt>");
    // The hook runs while the question is open: it records the transaction depth and lets the
    // shell set Brand's title, which only works if the file is not locked.
    u.rueckmeldung.beimFragen = [&](const QString &) {
        tiefe = u.db().transaktionsTiefe();
        fremd = shellSchreibt(u.ordner.datenbankPfad(),
                              QStringLiteral("UPDATE MITGLIED SET Titel = 'Dr.' WHERE MitglNr = '%1';").arg(Brand));
    };
    u.rueckmeldung.antworten = {ja};

    const QString meldung = meldungVon([&] { u.ds().loeschen(); });

    QCOMPARE(u.rueckmeldung.fragen, QStringList{frageLoeschen});
    // Depth 0 during the question and an empty shell error show that nothing was held open while
    // the officer decides.
    QCOMPARE(tiefe, 0);
    QCOMPARE(fremd, QString());
    // The outside write is visible through the register's own connection.
    QCOMPARE(u.mitglied(Brand, "Titel"), QStringLiteral("Dr."));
    QCOMPARE(u.db().transaktionsTiefe(), 0);
    if (ja) {
        QCOMPARE(meldung, QString());
        QCOMPARE(u.mitglied(Adler, "Name"), QStringLiteral("<kein>"));
        QVERIFY(u.starts(Adler).isEmpty());
    } else {
        // No leaves the list size and the cursor on Adler, and his start survives.
        QCOMPARE(meldung, QStringLiteral("Der Löschvorgang wird abgebrochen."));
        QCOMPARE(u.mitglied(Adler, "Name"), QStringLiteral("Adler"));
        QCOMPARE(u.starts(Adler).size(), 1);
        QCOMPARE(u.ds().anzahl(), anzahl);
        QCOMPARE(u.ds().text("MitglNr"), Adler);
    }
    QCOMPARE(u.starts(Brand).size(), 1);
}

void TstMitgliederverwaltung::loeschenNachFremderAenderung_data()
{
    QTest::addColumn<QString>("aenderung");     // by another program
    QTest::addColumn<bool>("waehrendDerFrage"); // else before the delete
    QTest::addColumn<QString>("nummer");        // where the member is afterwards ...
    QTest::addColumn<QString>("name");          // ... and under what name
    // Either change is run by the shell, before the delete or from inside the question; the last
    // two columns say where the member can be found afterwards.
    const QString neueNummer = QStringLiteral("UPDATE MITGLIED SET MitglNr = '09999999' WHERE MitglNr = '%1';").arg(Adler);
    const QString weg = QStringLiteral("DELETE FROM MITGLIED WHERE MitglNr = '%1';").arg(Adler);
    for (const bool frage : {false, true}) {
        const QString wann = frage ? QStringLiteral(" während der Frage") : QString();
        QTest::newRow(qPrintable("neue Nummer" + wann)) << neueNummer << frage << "09999999" << "Adler";
        QTest::newRow(qPrintable("gelöscht" + wann)) << weg << frage << Adler << "<kein>";
    }
}

// Another program gave the member a new number, or removed him, after the register read him:
// the delete removes neither him nor, through the cascade, any start; the grid keeps him.
// A change made before is refused before the officer is asked.
void TstMitgliederverwaltung::loeschenNachFremderAenderung()
{
    QFETCH(QString, aenderung);
    QFETCH(bool, waehrendDerFrage);
    QFETCH(QString, nummer);
    QFETCH(QString, name);
    if (QStandardPaths::findExecutable(QStringLiteral("sqlite3")).isEmpty())
        QSKIP("the sqlite3 shell is not installed (scripts/install-deps.sh installs it)");
    MitgliederUmgebung u;
    startAnlegen(u.db(), {Adler, "110", "10"});
    startAnlegen(u.db(), {Brand, "110", "10"});
    u.geheZu(Adler);
    const int anzahl = u.ds().anzahl();
    const int position = u.ds().position();
    QString fremd = QStringLiteral("<nicht geschrieben>");
    const auto aendern = [&] { fremd = shellSchreibt(u.ordner.datenbankPfad(), aenderung); };
    // A change made before the delete is refused without any question, while one made during the
    // question is refused after the Yes.
    if (waehrendDerFrage)
        u.rueckmeldung.beimFragen = [&](const QString &) { aendern(); };
    else
        aendern();

    u.rueckmeldung.antworten = {true};
    QCOMPARE(meldungVon([&] { u.ds().loeschen(); }),
             QStringLiteral("Der Datensatz wurde in der Tabelle „MITGLIED“ inzwischen geändert oder gelöscht; "
                            "er kann nicht gelöscht werden. Bitte lesen Sie die Daten neu ein."));
    QCOMPARE(fremd, QString());
    QCOMPARE(u.rueckmeldung.fragen, waehrendDerFrage ? QStringList{frageLoeschen} : QStringList{});
    // The member is where the shell left him: renumbered to 09999999, or gone.
    QCOMPARE(u.mitglied(nummer, "Name"), name);
    // A start stays under Adler in both cases, so the delete removed no ERGEBNIS row.
    QCOMPARE(u.starts(Adler).size(), 1);
    QCOMPARE(u.starts(Brand).size(), 1);
    // The list is not reread: count, position and the shown number stay as they were.
    QCOMPARE(u.ds().anzahl(), anzahl);
    QCOMPARE(u.ds().position(), position);
    QCOMPARE(u.ds().text("MitglNr"), Adler);
    // No transaction stays open after the refusal.
    QCOMPARE(u.db().transaktionsTiefe(), 0);
}

// --- Higher class ---

void TstMitgliederverwaltung::klassensprungMitAuswahl_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("hlKlasse");
    QTest::addColumn<QStringList>("starts");
    QTest::addColumn<QStringList>("hinweise");

    // Dorn (junior 50, higher classes "10,20,") starts in 110 and in 120 (team) and 111.
    QTest::newRow("Schützenklasse") << 1 << "10"
                                    << QStringList{"1/110/10////", "1/120/10/1/10/121/4711", "2/110/50////"}
                                    << QStringList{nichtZugelassen("111")};
    // The picked class wins where it is the lower number, even where it has no admission row.
    QTest::newRow("Altersklasse") << 2 << "20"
                                  << QStringList{"1/110/20////", "1/111/20////", "1/120/20/1/20/120/4711",
                                                 "2/110/50////"}
                                  << QStringList{};
    // Taking the empty first row stores no class. The starts fall back to the junior class 50, and
    // both 111 and 120 are deleted and reported as not admitted.
    QTest::newRow("leere Zeile") << 0 << "" << QStringList{"1/110/50////", "2/110/50////"}
                                 << QStringList{nichtZugelassen("111"), nichtZugelassen("120")};
}

void TstMitgliederverwaltung::klassensprungMitAuswahl()
{
    QFETCH(int, position);
    QFETCH(QString, hlKlasse);
    QFETCH(QStringList, starts);
    QFETCH(QStringList, hinweise);

    MitgliederUmgebung u;
    // Dorn starts in three disciplines of event 1, one of them in a team, and in 110 of the other
    // event, which keeps 50 in every row.
    startAnlegen(u.db(), {Dorn, "110", "50"});
    startAnlegen(u.db(), {Dorn, "111", "25"});
    Start team{Dorn, "120", "10"};
    team.mannschNr = QStringLiteral("1");
    startAnlegen(u.db(), team);
    Start andere{Dorn, "110", "50"};
    andere.ident = AndereVeranstaltung;
    startAnlegen(u.db(), andere);

    u.geheZu(Dorn);
    // Dorn has no stored higher class, so the box starts unticked.
    QVERIFY(!u.verwaltung->klassensprung());
    u.verwaltung->klassensprungKlicken(true);
    // With two higher classes possible, the save asks the question and then opens the choice
    // instead of storing a class.
    u.ds().speichern();

    QCOMPARE(u.rueckmeldung.fragen, QStringList{frageKlassensprung});
    const QString nr = u.ds().text("MitglNr");
    QVERIFY(u.verwaltung->klassenwahlOffen());
    QCOMPARE(u.verwaltung->klassenwahlMitglied(), nr);
    QCOMPARE(u.verwaltung->klassenwahlTitel(), QStringLiteral("Klassensprung für Emil Dorn"));
    QStringList texte;
    QStringList codes;
    for (const ListenEintrag &zeile : u.verwaltung->klassenwahlZeilen()) {
        texte << zeile.text;
        codes << zeile.info.Text;
    }
    // The choice lists an empty first row, then the higher classes in their stored order.
    QCOMPARE(texte, (QStringList{"", "Schützenklasse", "Altersklasse"}));
    QCOMPARE(codes, (QStringList{"", "10", "20"}));
    // While the choice is open the box stays ticked; nothing is stored yet.
    QVERIFY(u.verwaltung->klassensprung());
    QCOMPARE(u.mitglied(nr, "HlKlasse"), QString());

    // The picked row is stored as HlKlasse and the starts are reclassified at once. After that the
    // box shows whether a class was stored.
    u.verwaltung->klassenwahlUebernehmen(position);
    QVERIFY(!u.verwaltung->klassenwahlOffen());
    QCOMPARE(u.mitglied(nr, "HlKlasse"), hlKlasse);
    QCOMPARE(u.starts(nr), starts);
    QCOMPARE(u.rueckmeldung.hinweise, hinweise);
    QCOMPARE(u.verwaltung->klassensprung(), !hlKlasse.isEmpty());
    QCOMPARE(u.ds().text("MitglNr"), nr);
    // KlaNameCalc must equal what klassenName gives for the stored code.
    QCOMPARE(u.ds().text("KlaNameCalc"), u.verwaltung->klassenName(hlKlasse));
}

void TstMitgliederverwaltung::klassenwahlOhneAuswahl()
{
    MitgliederUmgebung u;
    u.geheZu(Dorn);
    u.verwaltung->klassensprungKlicken(true);
    u.ds().speichern();
    // Row -1 means nothing picked: the register raises its message and keeps the choice open.
    QCOMPARE(meldungVon([&] { u.verwaltung->klassenwahlUebernehmen(-1); }),
             QStringLiteral("Es wurde keine korrekte Auswahl getroffen."));
    QVERIFY(u.verwaltung->klassenwahlOffen());
}

void TstMitgliederverwaltung::klassenwahlGehoertIhremMitglied()
{
    MitgliederUmgebung u;
    u.geheZu(Dorn);
    u.verwaltung->klassensprungKlicken(true);
    u.ds().speichern();
    const QString dorn = u.ds().text("MitglNr");
    QVERIFY(u.verwaltung->klassenwahlOffen());

    // Moving to another member ends the choice; nothing reaches either member.
    QSignalSpy geaendert(u.verwaltung.get(), &Mitgliederverwaltung::klassenwahlGeaendert);
    u.geheZu(Adler);
    QVERIFY(!u.verwaltung->klassenwahlOffen());
    // Exactly one klassenwahlGeaendert signal tells the view that the choice closed.
    QCOMPARE(geaendert.size(), 1);
    QVERIFY(!u.verwaltung->klassensprung());
    // A late take-over after the choice closed stores nothing on either member.
    u.verwaltung->klassenwahlUebernehmen(1);
    QCOMPARE(u.mitglied(Adler, "HlKlasse"), QString());
    QCOMPARE(u.mitglied(dorn, "HlKlasse"), QString());

    // So does starting another edit of the same member.
    u.geheZu(dorn);
    u.verwaltung->klassensprungKlicken(true);
    u.ds().speichern();
    QVERIFY(u.verwaltung->klassenwahlOffen());
    u.verwaltung->feldEingeben("Titel", "Dr.");
    // Any field entry on the same member closes the choice as well; cancelling then leaves the
    // class empty.
    QVERIFY(!u.verwaltung->klassenwahlOffen());
    u.ds().abbrechen();
    QCOMPARE(u.mitglied(dorn, "HlKlasse"), QString());
}

void TstMitgliederverwaltung::klassensprungNein()
{
    MitgliederUmgebung u;
    u.geheZu(Dorn);
    u.verwaltung->feldEingeben("Titel", "Dr.");
    u.verwaltung->klassensprungKlicken(true);
    // The officer answers No. The save ends with Abbruch, not Fehler, so meldungVon cannot catch
    // it here.
    u.rueckmeldung.antworten = {false};
    bool abgebrochen = false;
    try {
        u.ds().speichern();
    } catch (const Abbruch &) {
        abgebrochen = true;
    }
    QVERIFY(abgebrochen);
    // What was typed stays in the record; only the box is unticked.
    QCOMPARE(u.ds().zustand(), Dataset::Zustand::Bearbeiten);
    QCOMPARE(u.ds().text("Titel"), QStringLiteral("Dr."));
    QVERIFY(!u.verwaltung->klassensprung());
    QVERIFY(!u.verwaltung->klassenwahlOffen());

    // The second save asks nothing, since the box is now unticked, and stores the title without
    // any class.
    u.ds().speichern();
    QCOMPARE(u.rueckmeldung.fragen.size(), 1);
    QCOMPARE(u.ds().text("HlKlasse"), QString());
    QCOMPARE(u.ds().text("Titel"), QStringLiteral("Dr."));
}

void TstMitgliederverwaltung::keineHoehereKlasseMoeglich()
{
    MitgliederUmgebung u;
    u.geheZu(Adler);
    u.verwaltung->klassensprungKlicken(true);
    // Adler has no higher class to offer. The save fails with this message, the edit falls back to
    // read state, and the box is unticked.
    QCOMPARE(meldungVon([&] { u.ds().speichern(); }),
             QStringLiteral("Für den Teilnehmer ist keine höhere Leistungsklasse möglich."));
    QCOMPARE(u.ds().zustand(), Dataset::Zustand::Lesen);
    QCOMPARE(u.ds().text("Name"), QStringLiteral("Adler"));
    QCOMPARE(u.ds().text("HlKlasse"), QString());
    QVERIFY(!u.verwaltung->klassensprung());
    QVERIFY(!u.verwaltung->klassenwahlOffen());
}

void TstMitgliederverwaltung::einzigeHoehereKlasseOhneNachfrage()
{
    MitgliederUmgebung u;
    const QString frei = QStringLiteral("00000020");
    mitgliedAnlegen(u.db(), frei, "Frei", "Ute", "2005", "W", "N"); // junior 51, higher classes "11,"
    startAnlegen(u.db(), {frei, "110", "51"});
    u.ds().aktualisieren();
    u.geheZu(frei);
    u.verwaltung->klassensprungKlicken(true);
    // With class 11 the only one possible, the save stores it without a choice and moves the 110
    // start to 11.
    u.ds().speichern();

    const QString nr = u.ds().text("MitglNr");
    QVERIFY(!u.verwaltung->klassenwahlOffen());
    QCOMPARE(u.mitglied(nr, "HlKlasse"), QStringLiteral("11"));
    QCOMPARE(u.starts(nr), QStringList{"1/110/11////"});
    QVERIFY(u.verwaltung->klassensprung());
    QCOMPARE(u.ds().text("KlaNameCalc"), QStringLiteral("Damenklasse"));
    // AnzeigeKennung carries the higher-class marker for the list.
    QCOMPARE(u.ds().wert("AnzeigeKennung").toInt(), int(Mitgliederverwaltung::KennungKlassensprung));
}

void TstMitgliederverwaltung::klassensprungEntfernen()
{
    MitgliederUmgebung u;
    startAnlegen(u.db(), {Igel, "110", "10"});
    Start team{Igel, "120", "10"};
    team.mannschNr = QStringLiteral("1");
    team.mKlasse = QStringLiteral("10");
    team.mDisziplin = QStringLiteral("121");
    team.mVereinNr = VereinNr;
    startAnlegen(u.db(), team);
    Start andere{Igel, "110", "10"};
    andere.ident = AndereVeranstaltung;
    startAnlegen(u.db(), andere);

    u.geheZu(Igel);
    QVERIFY(u.verwaltung->klassensprung());
    // Igel holds the stored class 10; unticking removes it without any question.
    u.verwaltung->klassensprungKlicken(false);
    u.ds().speichern();

    const QString nr = u.ds().text("MitglNr");
    QVERIFY(u.rueckmeldung.fragen.isEmpty());
    QCOMPARE(u.mitglied(nr, "HlKlasse"), QString());
    // Event 1's 110 falls back to 50, and the team start in 120 is deleted as not admitted without
    // the class; only event 1 is reclassified, so event 2 keeps 10.
    QCOMPARE(u.starts(nr), (QStringList{"1/110/50////", "2/110/10////"}));
    QCOMPARE(u.rueckmeldung.hinweise, QStringList{nichtZugelassen("120")});
    QVERIFY(!u.verwaltung->klassensprung());
}

void TstMitgliederverwaltung::geschlechtswechselOrdnetNeuEinAufDerNeuenNummer()
{
    MitgliederUmgebung u;
    Start team{Eck, "110", "11"};
    team.mannschNr = QStringLiteral("1");
    team.mKlasse = QStringLiteral("10");
    team.mDisziplin = QStringLiteral("110");
    startAnlegen(u.db(), team);
    startAnlegen(u.db(), {Eck, "111", "11"});
    Start andere{Eck, "110", "11"};
    andere.ident = AndereVeranstaltung;
    startAnlegen(u.db(), andere);

    // The save renumbers Eck and reclassifies: both steps work on the new number.
    u.geheZu(Eck);
    // Changing Eck's sex changes her computed number, so the save first renumbers her and then
    // reclassifies her.
    u.verwaltung->feldEingeben("Geschlecht", "M");
    u.ds().speichern();

    const QString nr = BerechneteNummer("Eck", "", "Frieda", 1990, 1);
    QCOMPARE(u.ds().text("MitglNr"), nr);
    // The team start in 110 takes class 10 and keeps team number 1 and team class 10; 111 is
    // deleted with a note, and event 2's start is left at 11.
    QCOMPARE(u.starts(nr), (QStringList{"1/110/10/1/10/110/4711", "2/110/11////"}));
    QCOMPARE(u.rueckmeldung.hinweise, QStringList{nichtZugelassen("111")});
    QVERIFY(u.starts(Eck).isEmpty());
}

// --- Display and input ---

void TstMitgliederverwaltung::unbekannteBehinderungUndUngueltigesDatum()
{
    MitgliederUmgebung u;
    QSignalSpy fehler(u.verwaltung.get(), &Mitgliederverwaltung::anzeigeFehler);
    u.geheZu(Hahn);
    // Hahn's handicap code shows as MitFederbock, and his stored birth data forms 01.01.1985.
    QCOMPARE(u.verwaltung->behinderung(), int(Mitgliederverwaltung::MitFederbock));
    QCOMPARE(u.verwaltung->geburtsdatum(), QStringLiteral("01.01.1985"));

    // Kern's handicap code is empty: no item, not Hahn's.
    u.geheZu(Kern);
    QCOMPARE(u.verwaltung->behinderung(), int(Mitgliederverwaltung::KeineAuswahl));
    u.verwaltung->feldEingeben("Titel", "Dr.");
    u.ds().speichern();
    QCOMPARE(u.ds().text("Name"), QStringLiteral("Kern"));
    // The save keeps the empty handicap code rather than writing Hahn's item.
    QCOMPARE(u.ds().text("Behindert"), QString());

    // Lind's year of birth "19x0" forms no date: the field stays empty, not Kern's date.
    QVERIFY(fehler.isEmpty());
    u.geheZu(Lind);
    // Showing Lind emits exactly one anzeigeFehler with the invalid date text, and the date field
    // is cleared.
    QCOMPARE(fehler.size(), 1);
    QCOMPARE(fehler.first().at(0).toString(), QStringLiteral("'01.01.19x0' ist kein gültiges Datum"));
    QCOMPARE(u.verwaltung->geburtsdatum(), QString());
    QCOMPARE(u.verwaltung->ausweisnummer(), Lind);
    u.verwaltung->feldEingeben("Titel", "Dr.");
    // The save then fails for the missing date, and the stored year "19x0" is left as it is.
    QCOMPARE(meldungVon([&] { u.ds().speichern(); }), QStringLiteral("Es fehlt das Geburtsdatum"));
    QCOMPARE(u.mitglied(Lind, "Jahrgang"), QStringLiteral("19x0"));
}

void TstMitgliederverwaltung::jedeDatumseingabeZaehlt()
{
    MitgliederUmgebung u;
    u.geheZu(Adler);
    QCOMPARE(u.ds().zustand(), Dataset::Zustand::Lesen);
    // Typing into the date field starts the edit that keeps it.
    u.verwaltung->geburtsdatumEingeben("03.04.2");
    QCOMPARE(u.ds().zustand(), Dataset::Zustand::Bearbeiten);
    QVERIFY(u.verwaltung->geaendert());
    u.verwaltung->geburtsdatumEingeben("03.04.2003");
    // The full date is stored as day 3 and month 4, without leading zeros.
    u.ds().speichern();
    QCOMPARE(u.ds().text("Tag"), QStringLiteral("3"));
    QCOMPARE(u.ds().text("Monat"), QStringLiteral("4"));

    // The field can be emptied; the save then asks for the date.
    u.verwaltung->geburtsdatumEingeben("");
    QCOMPARE(meldungVon([&] { u.ds().speichern(); }), QStringLiteral("Es fehlt das Geburtsdatum"));
}

void TstMitgliederverwaltung::suchenVerwirftKeineBearbeitung()
{
    MitgliederUmgebung u;
    u.geheZu(Adler);
    u.verwaltung->feldEingeben("Titel", "Dr.");
    // Searching while an edit is open saves it first: Adler keeps the title, and the list then
    // holds only Brand, with the filter "Brand%".
    u.verwaltung->suchen("Brand");
    QCOMPARE(u.anzahl("SELECT COUNT(*) FROM MITGLIED WHERE Name = 'Adler' AND Titel = 'Dr.'"), 1);
    QCOMPARE(u.liste(), QStringList{"Brand"});
    QCOMPARE(u.ini().GetName(), QStringLiteral("Brand%"));
    QCOMPARE(u.ini().GetVorname(), QStringLiteral("%"));

    // A record that fails its checks keeps the officer on it; nothing is searched.
    u.ds().einfuegen();
    u.verwaltung->feldEingeben("Name", "Neu");
    // The check fails inside suchen itself: the insert stays open with its name, and the filter
    // stays "Brand%".
    QCOMPARE(meldungVon([&] { u.verwaltung->suchen("Adler"); }), QStringLiteral("Der Vornnme muß ausgefüllt werden."));
    QCOMPARE(u.ds().zustand(), Dataset::Zustand::Einfuegen);
    QCOMPARE(u.ds().text("Name"), QStringLiteral("Neu"));
    QCOMPARE(u.ini().GetName(), QStringLiteral("Brand%"));
}

void TstMitgliederverwaltung::suchen_data()
{
    QTest::addColumn<QString>("suchtext");
    QTest::addColumn<QStringList>("gefunden");
    // Search ignores case, umlauts included. A comma or a space splits the name from the first
    // name, an apostrophe matches as typed, and "u" does not find "ü".
    QTest::newRow("Umlaut klein") << "müller" << QStringList{"Müller"};
    QTest::newRow("Umlaut groß") << "MÜLLER, h" << QStringList{"Müller"};
    QTest::newRow("Apostroph") << "d'am" << QStringList{"D'Amato"};
    QTest::newRow("Apostroph mit Vorname") << "D'Amato Luca" << QStringList{"D'Amato"};
    QTest::newRow("ohne Umlaut") << "Muller" << QStringList{"Muller"};
    QTest::newRow("alle mit M") << "m" << QStringList{"Moor", "Muller", "Müller"};
}

void TstMitgliederverwaltung::suchen()
{
    QFETCH(QString, suchtext);
    QFETCH(QStringList, gefunden);
    MitgliederUmgebung u;
    mitgliedAnlegen(u.db(), "00000030", "Müller", "Hans", "1980", "M", "N");
    mitgliedAnlegen(u.db(), "00000031", "Muller", "Max", "1980", "M", "N");
    // Entered through the register: the apostrophe is stored as typed.
    u.neuesMitglied("D'Amato", "Luca", "01.02.1990", BerechneteNummer("D'Amato", "", "Luca", 1990, 2));
    // After the entry the list shows only the new member, so each search below is what changes it.
    QCOMPARE(u.liste(), QStringList{"D'Amato"});

    u.verwaltung->suchen(suchtext);
    QCOMPARE(u.liste(), gefunden);
}

void TstMitgliederverwaltung::verbandsartBestimmtDieFelder_data()
{
    QTest::addColumn<QString>("verband");
    QTest::addColumn<bool>("personFelder");       // outside an insert
    QTest::addColumn<bool>("behinderungSichtbar");
    QTest::addColumn<bool>("verbandsnummerSpalte");
    QTest::addColumn<bool>("nummerBeimEinfuegen");
    // The code decides the person fields, the handicap item and the federation-number column; only
    // codes other than 04 and 20 make the number editable during an insert.
    QTest::newRow("04") << "04" << true << true << true << false;
    QTest::newRow("20") << "20" << false << false << true << false;
    QTest::newRow("andere") << "99" << false << true << false << true;
}

void TstMitgliederverwaltung::verbandsartBestimmtDieFelder()
{
    QFETCH(QString, verband);
    QFETCH(bool, personFelder);
    QFETCH(bool, behinderungSichtbar);
    QFETCH(bool, verbandsnummerSpalte);
    QFETCH(bool, nummerBeimEinfuegen);
    MitgliederUmgebung u(verband);
    Feldfreigabe f = u.verwaltung->freigabe();
    QCOMPARE(f.personFelder, personFelder);
    QCOMPARE(f.behinderungSichtbar, behinderungSichtbar);
    QCOMPARE(f.verbandsnummerSpalte, verbandsnummerSpalte);
    // Outside an insert the number is never editable, while the member fields are open for every
    // code.
    QVERIFY(!f.nummerAktiv);
    QVERIFY(f.mitgliedFelder);

    u.ds().einfuegen();
    f = u.verwaltung->freigabe();
    // An insert opens the person fields for every code, and cancelling restores the code's own
    // setting.
    QVERIFY(f.personFelder);
    QCOMPARE(f.nummerAktiv, nummerBeimEinfuegen);
    u.ds().abbrechen();
    QCOMPARE(u.verwaltung->freigabe().personFelder, personFelder);

    // Without any member nothing can be typed.
    u.verwaltung->suchen("Niemand");
    QVERIFY(!u.verwaltung->freigabe().personFelder);
    QVERIFY(!u.verwaltung->freigabe().mitgliedFelder);
}

QTEST_GUILESS_MAIN(TstMitgliederverwaltung)
#include "tst_mitgliederverwaltung.moc"
