/*
 * Tests StartdatenUeberarbeiten against the RegelFixture database, which init extends with two
 * more class-10 admissions. Each test stores starts with startAnlegen and runs the rework for
 * Veranstaltung in a given sports year. It then reads ERGEBNIS back through start() and checks the
 * UeberarbeitungsBericht counters and what the RueckmeldungsProtokoll recorded. The cases are
 * single-start outcomes from a data table, skipped starts, status and progress messages, repeat
 * runs, the member filter, and rollback when the database refuses a change.
 */
#include "database.h"
#include "fehler.h"
#include "regelfixture.h"
#include "rueckmeldungsprotokoll.h"
#include "startdatenueberarbeitung.h"
#include "testumgebung.h"

#include <QtTest>

using namespace RegelFixture;

// Each private slot runs as its own test; QtTest calls init before and cleanup after every slot
// and every data row, so each case starts from an untouched fixture.
class TstStartdatenUeberarbeitung : public QObject
{
    Q_OBJECT

private slots:
    void init();
    // The database is released before the environment it was opened in, the reverse of the order
    // init creates them.
    void cleanup();
    void einStart_data();
    void einStart();
    void uebersprungeneStartsUndDerRest();
    void meldungenUndFortschritt();
    void zweimalIstWieEinmal();
    void nurEinMitgliedUndNurDieVeranstaltung();
    void engineFehlerNimmtAllesZurueck();

private:
    // EKlasse, MannschNr, MKlasse, MDisziplin, MVereinNr; NULL reads "<null>"; no row gives {}.
    QStringList start(const QString &mitglNr, const QString &disziplin, int ident = Veranstaltung);

    // Recreated per test function and data row by init, so no state carries over between cases.
    std::unique_ptr<TestUmgebung> m_umgebung;
    std::unique_ptr<Database> m_db;
};

void TstStartdatenUeberarbeitung::init()
{
    m_umgebung = std::make_unique<TestUmgebung>();
    m_db = std::make_unique<Database>();
    m_umgebung->oeffnen(*m_db);
    // Fills the tables with the fixture's members and admissions before init adds the two extra
    // DISKLA rows.
    anlegen(*m_db);
    // Two more admissions of class 10: no team classes at all (170), and a team class
    // followed by "XX" (171).
    m_db->ausfuehren("INSERT INTO DISKLA (Ident, Disziplin, Klasse, AbwEKlasse, AbwMKlasse, MDisziplin) "
                     "VALUES (?, '170', '10', '10,', '', ''), (?, '171', '10', '10,', '10,XX,', '')",
                     {Veranstaltung, Veranstaltung});
}

void TstStartdatenUeberarbeitung::cleanup()
{
    m_db.reset();
    m_umgebung.reset();
}

QStringList TstStartdatenUeberarbeitung::start(const QString &mitglNr, const QString &disziplin, int ident)
{
    // Filters on Ident as well, so by default only the start in Veranstaltung is seen, and a start
    // in AndereVeranstaltung has to be asked for through the third argument.
    QSqlQuery q = m_db->abfrage("SELECT EKlasse, MannschNr, MKlasse, MDisziplin, MVereinNr FROM ERGEBNIS "
                                "WHERE Ident = ? AND MitglNr = ? AND Disziplin = ?",
                                {ident, mitglNr, disziplin});
    QStringList felder;
    // Only the first matching row is read; no row leaves the list empty, which the table below
    // uses to mean the start was deleted.
    if (q.next()) {
        // The five columns come in the same order as the vorher and nachher lists, so a whole row
        // compares with one QCOMPARE.
        for (int i = 0; i < 5; ++i)
            felder << (q.value(i).isNull() ? QStringLiteral("<null>") : q.value(i).toString());
    }
    return felder;
}

void TstStartdatenUeberarbeitung::einStart_data()
{
    QTest::addColumn<QString>("mitglNr");
    QTest::addColumn<QString>("disziplin");
    QTest::addColumn<QStringList>("vorher"); // EKlasse, MannschNr, MKlasse, MDisziplin, MVereinNr
    QTest::addColumn<int>("sportjahr");
    QTest::addColumn<QStringList>("nachher"); // {} = deleted

    // Most rows run in the fixture's Sportjahr; j + 1 is used where a member's age class changes.
    const int j = Sportjahr;
    QTest::newRow("unverändert") << Adler << "110" << QStringList{"10", "1", "10", "110", "4711"} << j
                                 << QStringList{"10", "1", "10", "110", "4711"};
    QTest::newRow("zweite Einzelklasse bleibt") << Eck << "110" << QStringList{"10", "", "", "", ""} << j
                                                << QStringList{"10", "", "", "", ""};
    // The stored individual class 51 is replaced by 11; the team fields, empty before, stay empty.
    QTest::newRow("falsche Einzelklasse") << Eck << "110" << QStringList{"51", "", "", "", ""} << j
                                          << QStringList{"11", "", "", "", ""};
    QTest::newRow("ohne Mannschaft keine Mannschaftsfelder") << Adler << "120" << QStringList{"10", "", "", "", ""}
                                                             << j << QStringList{"10", "", "", "", ""};
    // A year later Brand (1984) moves from 10 to 20; in 120 class 20 has its own team class.
    QTest::newRow("Klassenwechsel mit Mannschaft") << Brand << "120" << QStringList{"10", "1", "10", "121", "4711"}
                                                   << j + 1 << QStringList{"20", "1", "20", "120", "4711"};
    QTest::newRow("Klassenwechsel, zweite Einzelklasse") << Brand << "110" << QStringList{"10", "", "", "", ""}
                                                         << j + 1 << QStringList{"10", "", "", "", ""};
    QTest::newRow("Mannschaftsklasse bleibt, Disziplin folgt") << Adler << "120"
                                                               << QStringList{"10", "2", "10", "120", "4711"} << j
                                                               << QStringList{"10", "2", "10", "121", "4711"};
    // The team class no longer fits, so MannschNr, MKlasse, MDisziplin and MVereinNr are all
    // cleared while the individual class 50 is kept.
    QTest::newRow("Mannschaft aufgelöst") << Dorn << "110" << QStringList{"50", "1", "10", "110", "4711"} << j
                                          << QStringList{"50", "", "", "", ""};
    // The team classes are scanned in order up to the start's own class or "XX".
    QTest::newRow("keine Mannschaftsklassen") << Adler << "170" << QStringList{"10", "1", "10", "170", "4711"} << j
                                              << QStringList{"10", "1", "", "170", "4711"};
    // Admission 171 lists "10,XX,": the scan meets 10, the start's own team class, before XX, so
    // nothing changes.
    QTest::newRow("eigene Mannschaftsklasse vor XX") << Adler << "171" << QStringList{"10", "1", "10", "171", "4711"}
                                                     << j << QStringList{"10", "1", "10", "171", "4711"};
    // With MKlasse 20 the scan of "10,XX," passes 10, which does not match, and then reaches XX,
    // so the team is dissolved and all four team fields are cleared.
    QTest::newRow("XX vor der ersten passenden: aufgelöst") << Adler << "171"
                                                          << QStringList{"10", "1", "20", "171", "4711"} << j
                                                          << QStringList{"10", "", "", "", ""};
    // An empty expected list means the start must be deleted from ERGEBNIS.
    QTest::newRow("nicht mehr zugelassen") << Ohm << "110" << QStringList{"25", "", "", "", ""} << j << QStringList{};
    QTest::newRow("Behinderung") << Hahn << "110" << QStringList{"10", "", "", "", ""} << j
                                 << QStringList{"90", "", "", "", ""};
}

void TstStartdatenUeberarbeitung::einStart()
{
    QFETCH(QString, mitglNr);
    QFETCH(QString, disziplin);
    QFETCH(QStringList, vorher);
    QFETCH(int, sportjahr);
    QFETCH(QStringList, nachher);

    // The five vorher values go into startAnlegen in column order after member and discipline.
    startAnlegen(*m_db, {mitglNr, disziplin, vorher[0], vorher[1], vorher[2], vorher[3], vorher[4]});
    RueckmeldungsProtokoll r;
    // The run is not limited to one member, so it covers every start the case created.
    const UeberarbeitungsBericht bericht = StartdatenUeberarbeiten(*m_db, Veranstaltung, sportjahr, r);

    QCOMPARE(start(mitglNr, disziplin), nachher);
    QCOMPARE(bericht.bearbeitet, 1);
    // Derived from nachher: a deletion counts 1 exactly when the row is gone; for example "nicht
    // mehr zugelassen" gives geloescht 1 and geaendert 0.
    QCOMPARE(bericht.geloescht, nachher.isEmpty() ? 1 : 0);
    // A change counts only when the row survives and differs, so "unverändert" gives 0 and
    // "falsche Einzelklasse" gives 1.
    QCOMPARE(bericht.geaendert, !nachher.isEmpty() && nachher != vorher ? 1 : 0);
    QVERIFY(bericht.uebersprungen.isEmpty());
}

void TstStartdatenUeberarbeitung::uebersprungeneStartsUndDerRest()
{
    // Five starts: Adler's wrong class, two that can only be skipped (Lind and a number with no
    // member row), and Ohm twice, once in 110 and once in 111.
    startAnlegen(*m_db, {Adler, "110", "51"});
    startAnlegen(*m_db, {Lind, "110", "10"});
    startAnlegen(*m_db, {Ohm, "110", "10"});
    startAnlegen(*m_db, {Ohm, "111", "10"});
    startAnlegen(*m_db, {"99999999", "110", "10"});

    RueckmeldungsProtokoll r;
    const UeberarbeitungsBericht bericht = StartdatenUeberarbeiten(*m_db, Veranstaltung, Sportjahr, r);

    // The starts that cannot be reworked stay as they were; all others are reworked.
    QCOMPARE(start(Lind, "110").value(0), QStringLiteral("10"));
    QCOMPARE(start("99999999", "110").value(0), QStringLiteral("10"));
    QCOMPARE(start(Adler, "110").value(0), QStringLiteral("10"));
    QVERIFY(start(Ohm, "110").isEmpty());
    // The start right after a deleted one is still reworked, so the loop carries on past the
    // deletion.
    QCOMPARE(start(Ohm, "111").value(0), QStringLiteral("25")); // the start after a deleted one
    // Counted from the five starts above: bearbeitet includes the two skipped ones, geaendert 2
    // are Adler 110 and Ohm 111, and geloescht 1 is Ohm 110.
    QCOMPARE(bericht.bearbeitet, 5);
    QCOMPARE(bericht.geloescht, 1);
    QCOMPARE(bericht.geaendert, 2);
    // Each skipped start yields one line naming member, competition and the reason, in the order
    // the starts were processed.
    QCOMPARE(bericht.uebersprungen,
             (QStringList{"Mitglied 00000012, Wettbewerb 1.10: '19x0' ist kein gültiger Integerwert",
                          "Mitglied 99999999, Wettbewerb 1.10: Das Mitglied ist nicht vorhanden."}));
    // The skip lines are not separate notices: they are appended to the single closing notice
    // after its heading and a blank line.
    QCOMPARE(r.hinweise.size(), 1);
    QVERIFY(r.hinweise[0].startsWith("Die Startdaten wurden überarbeitet\n\n"));
    for (const QString &zeile : bericht.uebersprungen)
        QVERIFY(r.hinweise[0].contains(zeile));
    // Status text and progress are reset at the end even when starts were skipped.
    QCOMPARE(r.aktuellerStatus, QString());
    QCOMPARE(r.aktuellerFortschritt, 0);
}

void TstStartdatenUeberarbeitung::meldungenUndFortschritt()
{
    // Four starts, so each one advances the progress by 100 / 4 = 25.
    for (const char *d : {"110", "120", "130", "140"})
        startAnlegen(*m_db, {Adler, d, "10"});

    RueckmeldungsProtokoll r;
    StartdatenUeberarbeiten(*m_db, Veranstaltung, Sportjahr, r);

    QCOMPARE(r.statusTexte, (QStringList{"Überarbeiten der Startdaten", ""}));
    // The run reports 0 first, then 25 per start up to 100, and finally 0 again to reset the
    // display.
    QCOMPARE(r.fortschritte, (QList<int>{0, 25, 50, 75, 100, 0}));
    QCOMPARE(r.hinweise, QStringList{"Die Startdaten wurden überarbeitet"});
    // The hourglass is shown once and the counter is back at 0 after the run.
    QCOMPARE(r.sanduhrGezeigt, 1);
    QCOMPARE(r.sanduhr, 0);

    // No starts: only the notice.
    m_db->ausfuehren("DELETE FROM ERGEBNIS");
    RueckmeldungsProtokoll leer;
    QCOMPARE(StartdatenUeberarbeiten(*m_db, Veranstaltung, Sportjahr, leer).bearbeitet, 0);
    QCOMPARE(leer.hinweise, QStringList{"Die Startdaten wurden überarbeitet"});
    QCOMPARE(leer.aktuellerStatus, QString());
}

void TstStartdatenUeberarbeitung::zweimalIstWieEinmal()
{
    // All three starts differ from what the year Sportjahr + 1 requires, so the first run changes
    // each of them.
    startAnlegen(*m_db, {Brand, "120", "10", "1", "10", "121", "4711"});
    startAnlegen(*m_db, {Dorn, "110", "50", "1", "10", "110", "4711"});
    startAnlegen(*m_db, {Eck, "110", "51"});
    RueckmeldungsProtokoll r;
    const UeberarbeitungsBericht erster = StartdatenUeberarbeiten(*m_db, Veranstaltung, Sportjahr + 1, r);
    QCOMPARE(erster.geaendert, 3);
    // A second run with the same year finds every start already right: it processes all three and
    // changes or deletes none.
    const UeberarbeitungsBericht zweiter = StartdatenUeberarbeiten(*m_db, Veranstaltung, Sportjahr + 1, r);
    QCOMPARE(zweiter.bearbeitet, 3);
    QCOMPARE(zweiter.geaendert, 0);
    QCOMPARE(zweiter.geloescht, 0);
}

void TstStartdatenUeberarbeitung::nurEinMitgliedUndNurDieVeranstaltung()
{
    startAnlegen(*m_db, {Adler, "110", "51"});
    startAnlegen(*m_db, {Eck, "110", "51"});
    // The same member and discipline in another event, which the run for Veranstaltung has to
    // leave alone.
    startAnlegen(*m_db, {.mitglNr = Eck, .disziplin = "110", .eKlasse = "51", .ident = AndereVeranstaltung});

    RueckmeldungsProtokoll r;
    // The last argument limits the run to Eck, so Adler's wrong class 51 stays as it is.
    const UeberarbeitungsBericht bericht = StartdatenUeberarbeiten(*m_db, Veranstaltung, Sportjahr, r, Eck);
    QCOMPARE(bericht.bearbeitet, 1);
    QCOMPARE(start(Eck, "110").value(0), QStringLiteral("11"));
    QCOMPARE(start(Adler, "110").value(0), QStringLiteral("51"));
    QCOMPARE(start(Eck, "110", AndereVeranstaltung).value(0), QStringLiteral("51"));
}

void TstStartdatenUeberarbeitung::engineFehlerNimmtAllesZurueck()
{
    startAnlegen(*m_db, {Adler, "110", "51"});
    startAnlegen(*m_db, {Eck, "110", "51"});
    startAnlegen(*m_db, {Ohm, "110", "25"});
    // The trigger aborts every UPDATE of one member's start, so the run fails partway, after
    // Adler's start has been changed.
    m_db->ausfuehren("CREATE TRIGGER gesperrt BEFORE UPDATE ON ERGEBNIS WHEN NEW.MitglNr = '00000005' "
                     "BEGIN SELECT RAISE(ABORT, 'gesperrt'); END");

    RueckmeldungsProtokoll r;
    // The database error reaches the caller as DatenbankFehler instead of being recorded as a
    // skipped start.
    QVERIFY_THROWS_EXCEPTION(DatenbankFehler, StartdatenUeberarbeiten(*m_db, Veranstaltung, Sportjahr, r));

    // Adler's start was changed before the failure: rolled back with the rest.
    QCOMPARE(start(Adler, "110").value(0), QStringLiteral("51"));
    QCOMPARE(start(Ohm, "110").value(0), QStringLiteral("25"));
    // No transaction is left open after the failure.
    QCOMPARE(m_db->transaktionsTiefe(), 0);
    // A failed run posts no notice and leaves status, progress and hourglass reset.
    QVERIFY(r.hinweise.isEmpty());
    QCOMPARE(r.aktuellerStatus, QString());
    QCOMPARE(r.aktuellerFortschritt, 0);
    QCOMPARE(r.sanduhr, 0);
}

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(TstStartdatenUeberarbeitung)
#include "tst_startdatenueberarbeitung.moc"
