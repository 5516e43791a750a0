/*
 * Tests team building, the team check and the overall overviews of starts, each in a fresh
 * MeisterUmgebung on the rule fixture. Each test writes its starts with startAnlegen, bends single
 * rows by SQL, then drives Mannschaftsbildung or Gesamtuebersicht and reads the stored columns
 * back through the environment's start helper. Refusals come back as Fehler exceptions, which
 * fehlerVon turns into their message so a test can compare it. The overview tests check that
 * rereading only the starts and members named in change reports gives the same rows as a full
 * read.
 */
#include "meisterumgebung.h"

#include "fehler.h"
#include "gesamtuebersicht.h"
#include "mannschaftsbildung.h"

#include <QtTest>

using namespace RegelFixture;

namespace {

// Runs the action and returns the message of a Fehler it throws, or an empty string when it runs
// through; any other exception passes on to the test.
QString fehlerVon(const std::function<void()> &aktion)
{
    try {
        aktion();
    } catch (const Fehler &f) {
        return f.meldung();
    }
    return QString();
}

// Returns the index of the first entry whose info text holds the member number between bars, or -1
// when no entry does; the bars keep one number from matching inside a longer one.
int zeileVon(const QList<ListenEintrag> &liste, const QString &mitglNr)
{
    for (int i = 0; i < liste.size(); ++i) {
        // Candidate keys look like "club|discipline|class| |member|", so the number is always
        // enclosed by two bars.
        if (liste.at(i).info.Text.contains(u'|' + mitglNr + u'|'))
            return i;
    }
    return -1;
}

} // namespace

// Team building, the team check and the overall overviews on the rule fixture.
class TstMannschaftsbildung : public QObject
{
    Q_OBJECT

private slots:
    void kandidaten();
    void hinzufuegenUndEntfernen();
    void zuvieleTeilnehmer();
    void neueMannschaftsnummer();
    void pruefung();
    void gesamtNachWettbewerb();
    void gesamtNachAenderungWieNeuGelesen_data();
    void gesamtNachAenderungWieNeuGelesen();
    void rueckschreibenNurGeaendertes();
    void rueckschreibenPrueft();
};

void TstMannschaftsbildung::kandidaten()
{
    MeisterUmgebung u;
    // Fink is already in team 1, Ohm starts in another event, and Brand is withdrawn below: none
    // of them may be offered.
    startAnlegen(u.db(), {Adler, QStringLiteral("110"), QStringLiteral("10")});
    startAnlegen(u.db(), {Brand, QStringLiteral("110"), QStringLiteral("10")});
    startAnlegen(u.db(), {Christ, QStringLiteral("110"), QStringLiteral("20")});
    startAnlegen(u.db(), {Eck, QStringLiteral("110"), QStringLiteral("11")});
    startAnlegen(u.db(), {Fink, QStringLiteral("110"), QStringLiteral("20"), QStringLiteral("1"),
                          QStringLiteral("20"), QStringLiteral("110"), VereinNr});
    startAnlegen(u.db(), {Ohm, QStringLiteral("110"), QStringLiteral("10"), QString(), QString(), QString(),
                          QString(), AndereVeranstaltung});
    // Every start gets the club's number, so only withdrawal, team membership and event decide who
    // is a candidate.
    u.db().ausfuehren(QStringLiteral("UPDATE ERGEBNIS SET VereinNr = ?"), {VereinNr});
    u.db().ausfuehren(QStringLiteral("UPDATE ERGEBNIS SET Abmeldung = 'J' WHERE MitglNr = ?"), {Brand});
    // A NULL team club and a NULL withdrawal mark count as neither in a team nor withdrawn: Eck
    // stays a candidate.
    u.db().ausfuehren(QStringLiteral("UPDATE ERGEBNIS SET MVereinNr = NULL, Abmeldung = NULL WHERE MitglNr = ?"),
                      {Eck});
    Mannschaftsbildung mb(*u.datenmodul);
    mb.aufbauen(QStringLiteral("110"), QStringLiteral("10"));
    // Admitted into team class 10: classes 10, 11 and 20 (AbwMKlasse names 10). Withdrawn,
    // already in a team or of another event: never a candidate.
    QStringList namen;
    for (const ListenEintrag &e : mb.teilnehmer())
        namen << e.text;
    namen.sort();
    QCOMPARE(namen, (QStringList{QStringLiteral("Adler, Bernd"), QStringLiteral("Christ, Dieter"),
                                 QStringLiteral("Eck, Frieda")}));
    // The candidate's key carries code 1 and club, discipline, class, a single blank in the team
    // field, then the member number.
    QCOMPARE(mb.teilnehmer().at(zeileVon(mb.teilnehmer(), Adler)).info,
             TFehlerInfo(1, VereinNr + QStringLiteral("|110|10| |") + Adler + u'|'));
    // No admission row names class 21 in its team classes: no candidates.
    mb.aufbauen(QStringLiteral("110"), QStringLiteral("21"));
    QVERIFY(mb.teilnehmer().isEmpty());
    // Nor does an empty team class (an event without classes), though "" is part of every text.
    mb.aufbauen(QStringLiteral("110"), QString());
    QVERIFY(mb.teilnehmer().isEmpty());
}

void TstMannschaftsbildung::hinzufuegenUndEntfernen()
{
    MeisterUmgebung u;
    for (const QString &nr : {Adler, Brand, Igel})
        startAnlegen(u.db(), {nr, QStringLiteral("110"), QStringLiteral("10")});
    u.db().ausfuehren(QStringLiteral("UPDATE ERGEBNIS SET VereinNr = ?"), {VereinNr});
    Mannschaftsbildung mb(*u.datenmodul);
    const QString d = QStringLiteral("110");
    const QString k = QStringLiteral("10");
    mb.aufbauen(d, k);
    // The order of the checks shows here: with the flag false the missing choice is reported
    // before the missing team.
    QCOMPARE(fehlerVon([&] { mb.hinzufuegen({0}, false, -1, d, k); }), QStringLiteral("Es wurde kein Teilnehmer ausgewählt."));
    QCOMPARE(fehlerVon([&] { mb.hinzufuegen({0}, true, -1, d, k); }), QStringLiteral("Es wurde noch keine Mannschaft erstellt."));
    mb.neueMannschaft(d, k);
    // The first team of a discipline and class gets number 1, and its line text is padded with
    // blanks before "Mannschaft".
    QCOMPARE(mb.mannschaften().last().text, QStringLiteral("Luftgewehr Schützenklasse    Mannschaft 1"));
    // Rows are looked up by member number, since the test does not rely on the order of the
    // candidate list.
    mb.hinzufuegen({zeileVon(mb.teilnehmer(), Adler), zeileVon(mb.teilnehmer(), Brand)}, true, -1, d, k);
    QCOMPARE(u.start(Adler, d, QStringLiteral("MannschNr")), QStringLiteral("1"));
    QCOMPARE(u.start(Brand, d, QStringLiteral("MKlasse")), k);
    QCOMPARE(u.start(Brand, d, QStringLiteral("MVereinNr")), VereinNr);
    // Adler and Brand moved from the candidates to the team list, leaving Igel as the only
    // candidate.
    QCOMPARE(mb.mannschaften().size(), 3); // team line and two members
    QCOMPARE(mb.teilnehmer().size(), 1);

    // A second team line: an add needs a chosen team.
    mb.neueMannschaft(d, k);
    // Row 1 of the team list is not accepted as the target team, so nothing is added.
    QCOMPARE(fehlerVon([&] { mb.hinzufuegen({0}, true, 1, d, k); }),
             QStringLiteral("Es wurde noch keine Mannschaft ausgewählt."));

    // Removing a member line takes out that start only; a team line the whole team.
    mb.aufbauen(d, k);
    mb.entfernen(zeileVon(mb.mannschaften(), Adler), d, k);
    QCOMPARE(u.start(Adler, d, QStringLiteral("MannschNr")), QString());
    QCOMPARE(u.start(Brand, d, QStringLiteral("MannschNr")), QStringLiteral("1"));
    // Row 0 is the line of team 1: removing it clears the team number of every start still in it.
    mb.entfernen(0, d, k);
    QCOMPARE(u.start(Brand, d, QStringLiteral("MannschNr")), QString());
    QVERIFY(mb.mannschaften().isEmpty());
}

void TstMannschaftsbildung::zuvieleTeilnehmer()
{
    MeisterUmgebung u;
    // The team size for discipline 110 and class 10 is cut to two, so a third member is too many.
    u.db().ausfuehren(QStringLiteral("UPDATE DISKLA SET AnzWertung = 2 WHERE Disziplin = '110' AND Klasse = '10'"));
    for (const QString &nr : {Adler, Brand, Igel})
        startAnlegen(u.db(), {nr, QStringLiteral("110"), QStringLiteral("10")});
    u.db().ausfuehren(QStringLiteral("UPDATE ERGEBNIS SET VereinNr = ?"), {VereinNr});
    Mannschaftsbildung mb(*u.datenmodul);
    const QString d = QStringLiteral("110");
    const QString k = QStringLiteral("10");
    mb.aufbauen(d, k);
    mb.neueMannschaft(d, k);
    const QString zuviele = QStringLiteral("Es sind zuviele Teilnehmer in der Mannschaft.");
    // Three members for a team of two are refused as a whole: Adler is not stored either.
    QCOMPARE(fehlerVon([&] { mb.hinzufuegen({0, 1, 2}, true, 0, d, k); }), zuviele);
    QCOMPARE(u.start(Adler, d, QStringLiteral("MannschNr")), QString());
    // Row 0 of the team list is the only team line, and it takes Adler alone.
    mb.hinzufuegen({zeileVon(mb.teilnehmer(), Adler)}, true, 0, d, k);
    // Two more for a team of two with one member: all or none, so none.
    QCOMPARE(fehlerVon([&] { mb.hinzufuegen({0, 1}, true, 0, d, k); }), zuviele);
    QCOMPARE(u.start(Brand, d, QStringLiteral("MannschNr")), QString());
    QCOMPARE(u.start(Igel, d, QStringLiteral("MannschNr")), QString());
}

void TstMannschaftsbildung::neueMannschaftsnummer()
{
    MeisterUmgebung u;
    startAnlegen(u.db(), {Adler, QStringLiteral("110"), QStringLiteral("10")});
    for (int i = 1; i <= 10; ++i) {
        // Ten more members with numbers "9" plus seven digits, e.g. i = 3 gives "90000003", each
        // already in team i.
        startAnlegen(u.db(), {QStringLiteral("9%1").arg(i, 7, 10, QLatin1Char('0')), QStringLiteral("110"),
                              QStringLiteral("10"), QString::number(i), QStringLiteral("10"), QStringLiteral("110"),
                              VereinNr});
    }
    u.db().ausfuehren(QStringLiteral("UPDATE ERGEBNIS SET VereinNr = ?"), {VereinNr});
    Mannschaftsbildung mb(*u.datenmodul);
    mb.aufbauen(QStringLiteral("110"), QStringLiteral("10"));
    mb.neueMannschaft(QStringLiteral("110"), QStringLiteral("10"));
    // The new number is the highest plus one taken as an integer: teams 1 to 10 give 11, where a
    // text order would have taken "9" as the highest.
    QVERIFY(mb.mannschaften().last().text.endsWith(QStringLiteral("Mannschaft 11")));
    // A team number that is not an integer makes the next new team fail with the conversion
    // message.
    u.db().ausfuehren(QStringLiteral("UPDATE ERGEBNIS SET MannschNr = 'x' WHERE MannschNr = '3'"));
    const int vorher = int(mb.mannschaften().size());
    QCOMPARE(fehlerVon([&] { mb.neueMannschaft(QStringLiteral("110"), QStringLiteral("10")); }),
             QStringLiteral("'x' ist kein gültiger Integerwert"));
    // The failed attempt adds no line to the team list.
    QCOMPARE(mb.mannschaften().size(), vorher);
}

void TstMannschaftsbildung::pruefung()
{
    MeisterUmgebung u;
    auto team = [&](const QString &nr, const QString &klasse, const QString &mannschNr, const QString &verein) {
        startAnlegen(u.db(), {nr, QStringLiteral("110"), QStringLiteral("10"), mannschNr, klasse,
                              QStringLiteral("110"), verein});
    };
    team(Adler, QStringLiteral("10"), QStringLiteral("1"), VereinNr);
    team(Brand, QStringLiteral("10"), QStringLiteral("1"), VereinNr);
    // Christ is withdrawn below, yet team 1 of class 10 brings no finding: only the two one-member
    // teams are listed.
    team(Christ, QStringLiteral("10"), QStringLiteral("1"), VereinNr); // 3 of 3: fine
    team(Dorn, QStringLiteral("20"), QStringLiteral("1"), VereinNr);   // 1 of 3
    team(Eck, QStringLiteral("10"), QStringLiteral("1"), QStringLiteral("999")); // other club, 1 of 3
    u.db().ausfuehren(QStringLiteral("UPDATE ERGEBNIS SET Abmeldung = 'J' WHERE MitglNr = ?"), {Christ});
    Mannschaftsbildung mb(*u.datenmodul);
    mb.pruefen(u.rueckmeldung);
    QCOMPARE(mb.mannschaften().size(), 2);
    // A finding line names the count, discipline, class and team number.
    QCOMPARE(mb.mannschaften().at(0).text, QStringLiteral("1 /  Luftgewehr  Altersklasse  Mannsch. 1"));
    // Findings carry code 2 and the key club|discipline|class|team|, without a member number.
    QCOMPARE(mb.mannschaften().at(0).info, TFehlerInfo(2, VereinNr + QStringLiteral("|110|20|1|")));
    QCOMPARE(mb.mannschaften().at(1).info, TFehlerInfo(2, QStringLiteral("999|110|10|1|")));
    QVERIFY(mb.teilnehmer().isEmpty());
    // The check ends with one notice, an empty status and the progress having reached 100.
    QCOMPARE(u.rueckmeldung.hinweise, QStringList{QStringLiteral("Die Prüfung der Mannschaften ist abgeschlossen.")});
    QCOMPARE(u.rueckmeldung.aktuellerStatus, QString());
    QVERIFY(u.rueckmeldung.fortschritte.contains(100));
    // A finding line dissolves its team.
    mb.entfernen(0, QStringLiteral("110"), QStringLiteral("10"));
    QCOMPARE(u.start(Dorn, QStringLiteral("110"), QStringLiteral("MannschNr")), QString());
}

void TstMannschaftsbildung::gesamtNachWettbewerb()
{
    MeisterUmgebung u;
    // Only this start gets a result, 95.5, which the overview shows with a decimal comma.
    startAnlegen(u.db(), {Adler, QStringLiteral("110"), QStringLiteral("10"), QString(), QString(), QString(),
                          QString(), Veranstaltung, 95.5});
    startAnlegen(u.db(), {Brand, QStringLiteral("110"), QStringLiteral("10")});
    startAnlegen(u.db(), {Adler, QStringLiteral("120"), QStringLiteral("10")});
    // Every start is marked not withdrawn, except Brand's, whose mark is left empty.
    u.db().ausfuehren(QStringLiteral("UPDATE ERGEBNIS SET Abmeldung = 'N'"));
    u.db().ausfuehren(QStringLiteral("UPDATE ERGEBNIS SET Abmeldung = NULL WHERE MitglNr = ?"), {Brand});
    Gesamtuebersicht g(*u.datenmodul);
    const QList<GesamtZeile> d = g.fuellen(false);
    QCOMPARE(d.size(), 5); // A, A, empty, B, empty
    QCOMPARE(d.at(0).ergebnis, QStringLiteral("95,5"));
    QCOMPARE(d.at(1).ergebnis, QStringLiteral("0")); // a start always holds a result
    QCOMPARE(d.at(3).ergebnis, QStringLiteral("0"));
    QCOMPARE(d.at(0).name, QStringLiteral("Adler, Bernd"));
    QCOMPARE(d.at(1).abmeldung, QStringLiteral("J")); // no mark shows as withdrawn
    QVERIFY(!d.at(2).schluessel);
    QCOMPARE(d.at(3).wettbewerb, QStringLiteral("Luftpistole"));
    // Ordered by name there are four rows, and the second carries a class but no name.
    const QList<GesamtZeile> n = g.fuellen(true);
    QCOMPARE(n.size(), 4);
    QCOMPARE(n.at(0).name, QStringLiteral("Adler, Bernd"));
    QCOMPARE(n.at(1).name, QString());
    QCOMPARE(n.at(1).klasse, QStringLiteral("Schützenklasse"));
}

void TstMannschaftsbildung::gesamtNachAenderungWieNeuGelesen_data()
{
    // Each row lists the SQL run against the database after the overviews have been filled.
    QTest::addColumn<QStringList>("aenderungen");
    // Wraps a member number in quotes as an SQL string literal.
    const QString nr = QStringLiteral("'%1'");
    QTest::newRow("Ergebnis") << QStringList{
        QStringLiteral("UPDATE ERGEBNIS SET Ergebnis = 300.5 WHERE MitglNr = %1 AND Disziplin = '110'").arg(nr.arg(Brand))};
    QTest::newRow("alle Werte") << QStringList{QStringLiteral("UPDATE ERGEBNIS SET WaffenGrp = 'LG', Abmeldung = 'J'"),
                                               QStringLiteral("UPDATE MITGLIED SET Jahrgang = '1999'")};
    // Prefixes every name with the first name minus its first letter, changing every sort key at
    // once.
    QTest::newRow("alle Namen") << QStringList{QStringLiteral("UPDATE MITGLIED SET Name = substr(Vorname, 2) || Name")};
    QTest::newRow("Name, der Platz wechselt") << QStringList{
        QStringLiteral("UPDATE MITGLIED SET Name = 'Zander' WHERE MitglNr = %1").arg(nr.arg(Adler))};
    QTest::newRow("Umlaut bei A, klein geschrieben") << QStringList{
        QStringLiteral("UPDATE MITGLIED SET Name = 'ärmel' WHERE MitglNr = %1").arg(nr.arg(Eck))};
    // Fink takes Brand's full name, so two members sort alike and only other fields can order
    // them.
    QTest::newRow("Namensvetter") << QStringList{
        QStringLiteral("UPDATE MITGLIED SET Name = 'Brand', Vorname = (SELECT Vorname FROM MITGLIED WHERE MitglNr = %1) "
                       "WHERE MitglNr = %2").arg(nr.arg(Brand), nr.arg(Fink))};
    QTest::newRow("Name leer und NULL") << QStringList{
        QStringLiteral("UPDATE MITGLIED SET Name = NULL WHERE MitglNr = %1").arg(nr.arg(Christ)),
        QStringLiteral("UPDATE MITGLIED SET Name = '', Vorname = NULL WHERE MitglNr = %1").arg(nr.arg(Dorn))};
    QTest::newRow("Start neu") << QStringList{
        QStringLiteral("INSERT INTO ERGEBNIS (Ident, MitglNr, Disziplin, EKlasse, Ergebnis, Abmeldung) "
                       "VALUES (1, %1, '115', '10', 0, 'N')").arg(nr.arg(Christ))};
    QTest::newRow("Start gelöscht") << QStringList{
        QStringLiteral("DELETE FROM ERGEBNIS WHERE MitglNr = %1 AND Disziplin = '120'").arg(nr.arg(Dorn))};
    // Deleting every start leaves nothing but what a full read of an empty table gives.
    QTest::newRow("alle Starts gelöscht") << QStringList{QStringLiteral("DELETE FROM ERGEBNIS")};
    QTest::newRow("Start in anderer Veranstaltung") << QStringList{
        QStringLiteral("UPDATE ERGEBNIS SET Ident = 2 WHERE MitglNr = %1 AND Disziplin = '110'").arg(nr.arg(Adler))};
    QTest::newRow("Mitglied gelöscht") << QStringList{
        QStringLiteral("DELETE FROM MITGLIED WHERE MitglNr = %1").arg(nr.arg(Christ))};
    // Gives a member to the start of 7777, which had none when the overviews were first filled.
    QTest::newRow("Mitglied zum Start ohne Mitglied") << QStringList{
        QStringLiteral("INSERT INTO MITGLIED (MitglNr, Name, Vorname) VALUES ('7777', 'Berg', 'Anna')")};
    QTest::newRow("Mitgliedsnummer neu") << QStringList{
        QStringLiteral("UPDATE MITGLIED SET MitglNr = '0815' WHERE MitglNr = %1").arg(nr.arg(Eck)),
        QStringLiteral("UPDATE ERGEBNIS SET MitglNr = '0815' WHERE MitglNr = %1").arg(nr.arg(Eck))};
    // Disciplines of mixed case and a changed class check that the reread sorts them as a full
    // read does.
    QTest::newRow("Disziplin ohne Groß/Klein") << QStringList{
        QStringLiteral("UPDATE ERGEBNIS SET Disziplin = 'b1' WHERE MitglNr = %1 AND Disziplin = '110'").arg(nr.arg(Adler)),
        QStringLiteral("UPDATE ERGEBNIS SET Disziplin = 'B0' WHERE MitglNr = %1 AND Disziplin = '110'").arg(nr.arg(Brand)),
        QStringLiteral("UPDATE ERGEBNIS SET Disziplin = 'a', EKlasse = '9' WHERE MitglNr = %1 AND Disziplin = '120'").arg(nr.arg(Fink))};
}

// After starts or members changed, the overviews read only the starts concerned again; the
// rows are those a full read gives, in both orders.
void TstMannschaftsbildung::gesamtNachAenderungWieNeuGelesen()
{
    QFETCH(QStringList, aenderungen);
    MeisterUmgebung u;
    for (const QString &nr : {Adler, Brand, Christ, Dorn, Eck, Fink})
        for (const char *disziplin : {"110", "120"})
            startAnlegen(u.db(), {nr, QLatin1String(disziplin), QStringLiteral("10")});
    // This start's member is missing from MITGLIED, so its rows are filled without a member
    // record.
    startAnlegen(u.db(), {QStringLiteral("7777"), QStringLiteral("110"), QStringLiteral("20")}); // no member yet
    // Dorn shares Adler's name from the start, so name order must already break ties.
    u.db().ausfuehren(QStringLiteral("UPDATE MITGLIED SET Name = 'Adler' WHERE MitglNr = ?"), {Dorn});
    // Delivers the reports of the setup before the receiver connects, so they do not land in the
    // sets.
    QCoreApplication::processEvents(); // the set-up's own change reports

    Gesamtuebersicht g(*u.datenmodul);
    // Indexed by the name-order flag: element 0 in competition order, element 1 in name order.
    QList<GesamtZeile> zeilen[2] = {g.fuellen(false), g.fuellen(true)};
    QSet<qint64> starts;
    QSet<qint64> mitglieder;
    bool alle = false;
    QObject empfaenger;
    // Collects the changed row ids per table; an empty set reports a change of the whole table and
    // sets alle.
    QObject::connect(&u.db().melder(), &Aenderungsmelder::tabelleGeaendert, &empfaenger,
                     [&](const QString &tabelle, const QObject *, const QSet<qint64> &zeilen) {
                         alle = alle || zeilen.isEmpty();
                         (tabelle == QLatin1String("MITGLIED") ? mitglieder : starts).unite(zeilen);
                     });
    for (const QString &sql : aenderungen)
        u.db().ausfuehren(sql);
    QCoreApplication::processEvents();
    // Every change in the data rows must have led to at least one report.
    QVERIFY(alle || !starts.isEmpty() || !mitglieder.isEmpty());

    // Flattens each row into one text with "-" for a row without key, so whole lists compare in
    // one step.
    auto texte = [](const QList<GesamtZeile> &zeilen) {
        QStringList t;
        for (const GesamtZeile &z : zeilen)
            t << QStringList{z.name, z.klasse, z.wettbewerb, z.ergebnis, z.abmeldung, z.waffenGrp,
                             z.schluessel ? z.schluessel->Text : QStringLiteral("-"), QString::number(z.startZeile)}
                     .join(u'/');
        return t;
    };
    for (bool nachName : {true, false}) {
        // A fresh overview filled from scratch gives the rows to expect.
        Gesamtuebersicht neu(*u.datenmodul);
        const QStringList erwartet = texte(neu.fuellen(nachName));
        // After a whole-table report the overview is filled again; otherwise only the reported
        // starts and members are reread into the kept rows.
        if (alle)
            zeilen[nachName] = g.fuellen(nachName);
        else
            g.nachlesen(nachName, starts, mitglieder, zeilen[nachName]);
        QCOMPARE(texte(zeilen[nachName]), erwartet);
    }
}

void TstMannschaftsbildung::rueckschreibenNurGeaendertes()
{
    MeisterUmgebung u;
    startAnlegen(u.db(), {Brand, QStringLiteral("110"), QStringLiteral("10"), QStringLiteral("1"),
                          QStringLiteral("10"), QStringLiteral("110"), VereinNr});
    // The withdrawal mark is empty, which the row shows as "J".
    u.db().ausfuehren(QStringLiteral("UPDATE ERGEBNIS SET Abmeldung = NULL"));
    Gesamtuebersicht g(*u.datenmodul);
    const QList<GesamtZeile> z = g.fuellen(true);
    // The row shows "J" for the empty mark; only the result was changed.
    g.bearbeiten(Gesamtuebersicht::SpalteErgebnis, *z.at(0).schluessel, QStringLiteral("100"), z.at(0).abmeldung,
                 z.at(0).waffenGrp);
    g.schreiben();
    QVERIFY(!g.wartet());
    QCOMPARE(u.start(Brand, QStringLiteral("110"), QStringLiteral("Ergebnis")), QStringLiteral("100"));
    // The displayed "J" was not written: the empty mark stays.
    QCOMPARE(u.start(Brand, QStringLiteral("110"), QStringLiteral("Abmeldung")), QString());
    // A withdrawal entered here keeps the team.
    g.bearbeiten(Gesamtuebersicht::SpalteAbmeldung, *z.at(0).schluessel, QStringLiteral("100"), QStringLiteral("j"),
                 QStringLiteral("lg"));
    g.schreiben();
    QCOMPARE(u.start(Brand, QStringLiteral("110"), QStringLiteral("Abmeldung")), QStringLiteral("J"));
    QCOMPARE(u.start(Brand, QStringLiteral("110"), QStringLiteral("WaffenGrp")), QString());
    QCOMPARE(u.start(Brand, QStringLiteral("110"), QStringLiteral("MannschNr")), QStringLiteral("1"));
}

void TstMannschaftsbildung::rueckschreibenPrueft()
{
    MeisterUmgebung u;
    startAnlegen(u.db(), {Brand, QStringLiteral("110"), QStringLiteral("10")});
    Gesamtuebersicht g(*u.datenmodul);
    const TFehlerInfo schluessel = *g.fuellen(true).at(0).schluessel;
    // A withdrawal text other than J is refused at once, before anything is kept for writing.
    QCOMPARE(fehlerVon([&] { g.bearbeiten(5, schluessel, QStringLiteral("0"), QStringLiteral("x"), QString()); }),
             QStringLiteral("Sie konnen nur   J   eingeben"));
    QVERIFY(!g.wartet()); // a refused text leaves nothing pending
    // The result is taken with a decimal comma and only checked against the maximum when written.
    g.bearbeiten(4, schluessel, QStringLiteral("400,1"), QString(), QString());
    QCOMPARE(fehlerVon([&] { g.schreiben(); }), QStringLiteral("Das eingegebene Ergebnis ist zu groß"));
    // The refused value stays pending, so the officer can correct it without retyping the row.
    QVERIFY(g.wartet()); // stays pending for correction
    g.bearbeiten(4, schluessel, QStringLiteral("400"), QString(), QString());
    g.schreiben();
    QCOMPARE(u.start(Brand, QStringLiteral("110"), QStringLiteral("Ergebnis")), QStringLiteral("400"));
}

// Runs without a window system; the core application's event loop still delivers the change
// reports the overview tests wait for.
QTEST_GUILESS_MAIN(TstMannschaftsbildung)
#include "tst_mannschaftsbildung.moc"
