/*
 * Tests MitgliedUmnummerieren, which moves a member and everything stored under the member's
 * number to a new number, and StartsAngleichen, which copies a member's federation number onto the
 * member's starts. Each case starts from the RegelFixture data and adds starts, MEHRFACH rows or a
 * blocking trigger. It then renumbers, passing the new number before the old, and checks MITGLIED,
 * ERGEBNIS and MEHRFACH. The helpers return the rows as sorted strings, so a whole set compares at
 * once. The cases cover a free new number, merging into an existing member, refusal when the
 * target exists and no merge was asked for, a missing old row, calls that change nothing, MEHRFACH
 * and federation numbers following the member, and a full rollback when a step fails.
 */
#include "database.h"
#include "fehler.h"
#include "regelfixture.h"
#include "rueckmeldungsprotokoll.h"
#include "testumgebung.h"
#include "umnummerierung.h"

#include <QtTest>

using namespace RegelFixture;

class TstUmnummerierung : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void neueNummerFrei();
    void zusammenfuehrenMitDoppeltemWettbewerb();
    void anderesMitgliedWirdNieGeloescht();
    void alteZeileFehlt();
    void gleicheOderLeereNummerAendertNichts();
    void mehrfachZiehtMit_data();
    void mehrfachZiehtMit();
    void startsTragenDieNummernIhresMitglieds_data();
    void startsTragenDieNummernIhresMitglieds();
    void startsAngleichen();
    void allesOderNichts_data();
    void allesOderNichts();

private:
    // Returns the first column of the first row, converted to int; intended for COUNT(*) queries.
    int anzahl(const QString &sql, const QVariantList &werte = {});
    // "Ident/Disziplin/EKlasse/MannschNr/Ergebnis" of every start of the number, sorted.
    QStringList starts(const QString &mitglNr);
    // "VereinNr/Disziplin" of every MEHRFACH row of the number, sorted.
    QStringList mehrfach(const QString &mitglNr);
    // "Ident/Disziplin/OrgMitglNr" of every start of the number, sorted.
    QStringList verbandsnummern(const QString &mitglNr);

    std::unique_ptr<TestUmgebung> m_umgebung;
    std::unique_ptr<Database> m_db;
};

void TstUmnummerierung::init()
{
    m_umgebung = std::make_unique<TestUmgebung>();
    m_db = std::make_unique<Database>();
    m_umgebung->oeffnen(*m_db);
    anlegen(*m_db);
}

void TstUmnummerierung::cleanup()
{
    m_db.reset();
    m_umgebung.reset();
}

int TstUmnummerierung::anzahl(const QString &sql, const QVariantList &werte)
{
    return m_db->wert(sql, werte).toInt();
}

QStringList TstUmnummerierung::starts(const QString &mitglNr)
{
    // Reads across all events, so moved starts of AndereVeranstaltung show up with their own
    // Ident.
    QSqlQuery q = m_db->abfrage("SELECT Ident, Disziplin, EKlasse, MannschNr, Ergebnis FROM ERGEBNIS WHERE MitglNr = ? "
                                "ORDER BY Ident, Disziplin",
                                {mitglNr});
    QStringList liste;
    while (q.next()) {
        liste << QStringLiteral("%1/%2/%3/%4/%5")
                     .arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                          QString::number(q.value(4).toDouble()));
    }
    return liste;
}

QStringList TstUmnummerierung::mehrfach(const QString &mitglNr)
{
    // Rows are sorted by VereinNr and then Disziplin, which is the order the expected lists use.
    QSqlQuery q = m_db->abfrage("SELECT VereinNr, Disziplin FROM MEHRFACH WHERE MitglNr = ? ORDER BY VereinNr, Disziplin",
                                {mitglNr});
    QStringList liste;
    while (q.next())
        liste << q.value(0).toString() + u'/' + q.value(1).toString();
    return liste;
}

QStringList TstUmnummerierung::verbandsnummern(const QString &mitglNr)
{
    // Reads OrgMitglNr as stored on each start, not the member row's value.
    QSqlQuery q = m_db->abfrage("SELECT Ident, Disziplin, OrgMitglNr FROM ERGEBNIS WHERE MitglNr = ? "
                                "ORDER BY Ident, Disziplin",
                                {mitglNr});
    QStringList liste;
    while (q.next())
        liste << QStringLiteral("%1/%2/%3").arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString());
    return liste;
}

void TstUmnummerierung::neueNummerFrei()
{
    // The nine fields set, in order, member, discipline, individual class, team number, team
    // class, team discipline, team club, event and result.
    startAnlegen(*m_db, {Adler, "110", "10", "1", "10", "110", "4711", Veranstaltung, 380.5});
    startAnlegen(*m_db, {Adler, "120", "10"});
    startAnlegen(*m_db, {.mitglNr = Adler, .disziplin = "110", .eKlasse = "10", .ident = AndereVeranstaltung});

    RueckmeldungsProtokoll r;
    // A nine-digit federation number is kept whole.
    MitgliedUmnummerieren(*m_db, "100000031", Adler, r);

    // The old member row is gone, and the name now sits under the new number.
    QCOMPARE(anzahl("SELECT COUNT(*) FROM MITGLIED WHERE MitglNr = ?", {Adler}), 0);
    QCOMPARE(m_db->wert("SELECT Name FROM MITGLIED WHERE MitglNr = '100000031'").toString(), QStringLiteral("Adler"));
    // The starts of every event move, with all their values.
    QCOMPARE(starts("100000031"), (QStringList{"1/110/10/1/380.5", "1/120/10//0", "2/110/10//0"}));
    QVERIFY(starts(Adler).isEmpty());
    // A plain move posts no notice and leaves the hourglass counter at 0.
    QVERIFY(r.hinweise.isEmpty());
    QCOMPARE(r.sanduhr, 0);
}

void TstUmnummerierung::zusammenfuehrenMitDoppeltemWettbewerb()
{
    // The officer says that Adler and Brand are one person entered twice.
    startAnlegen(*m_db, {Adler, "110", "10", "", "", "", "", Veranstaltung, 100});
    startAnlegen(*m_db, {Adler, "120", "10"});
    startAnlegen(*m_db, {.mitglNr = Adler, .disziplin = "110", .eKlasse = "10", .ident = AndereVeranstaltung});
    startAnlegen(*m_db, {Brand, "110", "10", "", "", "", "", Veranstaltung, 200});

    RueckmeldungsProtokoll r;
    // Zusammenfuehren::Ja allows the target number to exist already; the old member's data then
    // joins Brand.
    MitgliedUmnummerieren(*m_db, Brand, Adler, r, Zusammenfuehren::Ja);

    QCOMPARE(anzahl("SELECT COUNT(*) FROM MITGLIED WHERE MitglNr = ?", {Adler}), 0);
    QCOMPARE(m_db->wert("SELECT Name FROM MITGLIED WHERE MitglNr = ?", {Brand}).toString(), QStringLiteral("Brand"));
    // Brand's own start in 110 keeps its values; the old one is deleted with a notice.
    QCOMPARE(starts(Brand), (QStringList{"1/110/10//200", "1/120/10//0", "2/110/10//0"}));
    QVERIFY(starts(Adler).isEmpty());
    // One notice per dropped competition, naming its discipline between CRLF line breaks.
    QCOMPARE(r.hinweise, QStringList{"Dieser Wettbewerb ist schon vorhanden. Der Wettbewerb\r\n110\r\nwird gelöscht."});
}

void TstUmnummerierung::anderesMitgliedWirdNieGeloescht()
{
    startAnlegen(*m_db, {Adler, "110", "10"});
    startAnlegen(*m_db, {Brand, "110", "10"});

    RueckmeldungsProtokoll r;
    try {
        // Without the merge flag an existing target is an error whose message contains the target
        // number.
        MitgliedUmnummerieren(*m_db, Brand, Adler, r);
        QFAIL("Fehler erwartet");
    } catch (const Fehler &f) {
        QVERIFY(f.meldung().contains(Brand));
    }
    // After the refused call both members and each of their starts are still there, and no notice
    // was posted.
    QCOMPARE(anzahl("SELECT COUNT(*) FROM MITGLIED WHERE MitglNr IN (?, ?)", {Adler, Brand}), 2);
    QCOMPARE(starts(Adler).size(), 1);
    QCOMPARE(starts(Brand).size(), 1);
    QVERIFY(r.hinweise.isEmpty());
    QCOMPARE(r.sanduhr, 0);
}

void TstUmnummerierung::alteZeileFehlt()
{
    // Starts left under a number whose member row is gone join the member with the new number.
    m_db->ausfuehren("DELETE FROM MITGLIED WHERE MitglNr = ?", {Adler});
    // The start stays under Adler's number even though Adler's member row was deleted above.
    startAnlegen(*m_db, {Adler, "120", "10"});
    RueckmeldungsProtokoll r;
    // With the old row missing, the merge still moves the starts found under the old number.
    MitgliedUmnummerieren(*m_db, Brand, Adler, r, Zusammenfuehren::Ja);
    QCOMPARE(anzahl("SELECT COUNT(*) FROM MITGLIED"), 14);
    QCOMPARE(starts(Brand), QStringList{"1/120/10//0"});
}

void TstUmnummerierung::gleicheOderLeereNummerAendertNichts()
{
    startAnlegen(*m_db, {Adler, "110", "10"});
    RueckmeldungsProtokoll r;
    // Equal numbers, an empty new number and an empty old number each leave member and start
    // untouched.
    MitgliedUmnummerieren(*m_db, Adler, Adler, r, Zusammenfuehren::Ja);
    MitgliedUmnummerieren(*m_db, "", Adler, r, Zusammenfuehren::Ja);
    MitgliedUmnummerieren(*m_db, Adler, "", r, Zusammenfuehren::Ja);
    QCOMPARE(anzahl("SELECT COUNT(*) FROM MITGLIED WHERE MitglNr = ?", {Adler}), 1);
    QCOMPARE(starts(Adler).size(), 1);
}

void TstUmnummerierung::mehrfachZiehtMit_data()
{
    QTest::addColumn<QString>("neueNr");
    QTest::addColumn<bool>("zusammenfuehren");
    QTest::addColumn<QStringList>("erwartet");

    // With a free number Adler's three MEHRFACH rows move unchanged.
    QTest::newRow("neue nummer frei") << "81648094" << false << QStringList{"404712/110", "404712/120", "404713/110"};
    // Brand already starts in 110 for 404712: that entry is not doubled.
    QTest::newRow("zusammenfuehren") << Brand << true
                                     << QStringList{"404712/110", "404712/120", "404713/110", "404714/210"};
}

void TstUmnummerierung::mehrfachZiehtMit()
{
    QFETCH(QString, neueNr);
    QFETCH(bool, zusammenfuehren);
    QFETCH(QStringList, erwartet);

    const QString sql = "INSERT INTO MEHRFACH (MitglNr, VereinNr, Disziplin) VALUES (?, ?, ?)";
    m_db->ausfuehren(sql, {Adler, "404712", "110"});
    m_db->ausfuehren(sql, {Adler, "404712", "120"});
    m_db->ausfuehren(sql, {Adler, "404713", "110"});
    m_db->ausfuehren(sql, {Brand, "404712", "110"});
    m_db->ausfuehren(sql, {Brand, "404714", "210"});
    // Christ's row shares club and discipline with the others and has to survive untouched.
    m_db->ausfuehren(sql, {Christ, "404712", "110"});
    startAnlegen(*m_db, {Adler, "110", "10"});

    RueckmeldungsProtokoll r;
    MitgliedUmnummerieren(*m_db, neueNr, Adler, r, zusammenfuehren ? Zusammenfuehren::Ja : Zusammenfuehren::Nein);

    QCOMPARE(mehrfach(neueNr), erwartet);
    QVERIFY(mehrfach(Adler).isEmpty());
    QCOMPARE(mehrfach(Christ), QStringList{"404712/110"});
    QCOMPARE(starts(neueNr).size(), 1);
}

void TstUmnummerierung::startsTragenDieNummernIhresMitglieds_data()
{
    QTest::addColumn<QString>("neueNr");
    QTest::addColumn<bool>("zusammenfuehren");
    QTest::addColumn<bool>("alteZeileFehlt");
    QTest::addColumn<QStringList>("erwartet");

    // The save stored the computed number as Adler's federation number before it renumbers.
    QTest::newRow("neue nummer frei") << "81648094" << false << false
                                      << QStringList{"1/110/81648094", "1/120/81648094", "2/110/81648094"};
    // Brand holds a number the organiser gave him: the merged starts take his.
    QTest::newRow("zusammenfuehren") << Brand << true << false
                                     << QStringList{"1/110/04711019", "1/120/04711019", "1/130/04711019",
                                                    "2/110/04711019"};
    // Even without Adler's row, the merged starts take the number from Brand's row, including
    // Brand's own start in 130.
    QTest::newRow("alte zeile fehlt") << Brand << true << true
                                      << QStringList{"1/110/04711019", "1/120/04711019", "1/130/04711019",
                                                     "2/110/04711019"};
}

void TstUmnummerierung::startsTragenDieNummernIhresMitglieds()
{
    QFETCH(QString, neueNr);
    QFETCH(bool, zusammenfuehren);
    QFETCH(bool, alteZeileFehlt);
    QFETCH(QStringList, erwartet);

    // Adler and Brand get different federation numbers, so the result shows whose number the
    // starts took.
    m_db->ausfuehren("UPDATE MITGLIED SET OrgMitglNr = '81648094' WHERE MitglNr = ?", {Adler});
    m_db->ausfuehren("UPDATE MITGLIED SET OrgMitglNr = '04711019' WHERE MitglNr = ?", {Brand});
    if (alteZeileFehlt)
        m_db->ausfuehren("DELETE FROM MITGLIED WHERE MitglNr = ?", {Adler});
    startAnlegen(*m_db, {Adler, "110", "10"});
    startAnlegen(*m_db, {Adler, "120", "10"});
    startAnlegen(*m_db, {.mitglNr = Adler, .disziplin = "110", .eKlasse = "10", .ident = AndereVeranstaltung});
    // Brand's own start, with a copy of his number that an earlier version left outdated.
    startAnlegen(*m_db, {Brand, "130", "10"});
    startAnlegen(*m_db, {Christ, "110", "20"});

    RueckmeldungsProtokoll r;
    MitgliedUmnummerieren(*m_db, neueNr, Adler, r, zusammenfuehren ? Zusammenfuehren::Ja : Zusammenfuehren::Nein);

    QCOMPARE(verbandsnummern(neueNr), erwartet);
    QVERIFY(verbandsnummern(Adler).isEmpty());
    // A member not involved keeps the copy his start was created with.
    QCOMPARE(verbandsnummern(Christ), QStringList{"1/110/00000003"});
}

void TstUmnummerierung::startsAngleichen()
{
    m_db->ausfuehren("UPDATE MITGLIED SET OrgMitglNr = '81648094' WHERE MitglNr = ?", {Adler});
    startAnlegen(*m_db, {Adler, "110", "10"});
    startAnlegen(*m_db, {.mitglNr = Adler, .disziplin = "110", .eKlasse = "10", .ident = AndereVeranstaltung});
    startAnlegen(*m_db, {Brand, "110", "10"});
    // Brand's start already holds his number, and it is never aligned below.
    m_db->ausfuehren("UPDATE ERGEBNIS SET OrgMitglNr = '04711019' WHERE MitglNr = ?", {Brand});
    // Starts whose member row is gone keep their own copy.
    startAnlegen(*m_db, {"00000099", "110", "10"});

    // For Adler the member row's 81648094 goes onto his starts in both events.
    StartsAngleichen(*m_db, Adler);
    // No member row exists for this number, so its start keeps its own copy.
    StartsAngleichen(*m_db, "00000099");
    // An empty number changes no start.
    StartsAngleichen(*m_db, "");

    QCOMPARE(verbandsnummern(Adler), (QStringList{"1/110/81648094", "2/110/81648094"}));
    QCOMPARE(verbandsnummern(Brand), QStringList{"1/110/04711019"});
    QCOMPARE(verbandsnummern("00000099"), QStringList{"1/110/00000099"});

    // A member without a federation number gives his starts none either.
    m_db->ausfuehren("UPDATE MITGLIED SET OrgMitglNr = NULL WHERE MitglNr = ?", {Brand});
    StartsAngleichen(*m_db, Brand);
    QCOMPARE(anzahl("SELECT COUNT(*) FROM ERGEBNIS WHERE MitglNr = ? AND OrgMitglNr IS NULL", {Brand}), 1);
}

void TstUmnummerierung::allesOderNichts_data()
{
    QTest::addColumn<QString>("sperre");
    // Blocks only the update of the 120 start, so the move fails after the 110 start may already
    // have moved.
    QTest::newRow("verschieben scheitert") << "CREATE TRIGGER gesperrt BEFORE UPDATE ON ERGEBNIS "
                                              "WHEN OLD.Disziplin = '120' BEGIN SELECT RAISE(ABORT, 'gesperrt'); END";
    // The starts' federation number is part of the same change.
    QTest::newRow("angleichen scheitert") << "CREATE TRIGGER gesperrt BEFORE UPDATE OF OrgMitglNr ON ERGEBNIS "
                                             "BEGIN SELECT RAISE(ABORT, 'gesperrt'); END";
}

void TstUmnummerierung::allesOderNichts()
{
    QFETCH(QString, sperre);
    // As a save leaves it: the member row holds the computed federation number already.
    m_db->ausfuehren("UPDATE MITGLIED SET OrgMitglNr = '81648094' WHERE MitglNr = ?", {Adler});
    m_db->ausfuehren("INSERT INTO MEHRFACH (MitglNr, VereinNr, Disziplin) VALUES (?, '404712', '110')", {Adler});
    startAnlegen(*m_db, {Adler, "110", "10"});
    startAnlegen(*m_db, {Adler, "120", "10"});
    // Installs the data row's trigger only after the setup, so it cannot block the setup's own
    // writes.
    m_db->ausfuehren(sperre);

    RueckmeldungsProtokoll r;
    // In both rows the error propagates as DatenbankFehler, and afterwards nothing of the change
    // remains.
    QVERIFY_THROWS_EXCEPTION(DatenbankFehler, MitgliedUmnummerieren(*m_db, "81648094", Adler, r));
    QCOMPARE(anzahl("SELECT COUNT(*) FROM MITGLIED WHERE MitglNr = ?", {Adler}), 1);
    QCOMPARE(anzahl("SELECT COUNT(*) FROM MITGLIED WHERE MitglNr = '81648094'"), 0);
    QCOMPARE(starts(Adler).size(), 2);
    // The starts still carry the copies they were created with, not 81648094, so the alignment was
    // rolled back with the move.
    QCOMPARE(verbandsnummern(Adler), (QStringList{"1/110/00000001", "1/120/00000001"}));
    QCOMPARE(mehrfach(Adler), QStringList{"404712/110"});
    // The failure leaves no transaction open and the hourglass counter back at 0.
    QCOMPARE(m_db->transaktionsTiefe(), 0);
    QCOMPARE(r.sanduhr, 0);
}

QTEST_GUILESS_MAIN(TstUmnummerierung)
#include "tst_umnummerierung.moc"
