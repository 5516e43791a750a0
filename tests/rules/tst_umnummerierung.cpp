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
    void allesOderNichts();

private:
    int anzahl(const QString &sql, const QVariantList &werte = {});
    // "Ident/Disziplin/EKlasse/MannschNr/Ergebnis" of every start of the number, sorted.
    QStringList starts(const QString &mitglNr);
    // "VereinNr/Disziplin" of every MEHRFACH row of the number, sorted.
    QStringList mehrfach(const QString &mitglNr);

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
    QSqlQuery q = m_db->abfrage("SELECT VereinNr, Disziplin FROM MEHRFACH WHERE MitglNr = ? ORDER BY VereinNr, Disziplin",
                                {mitglNr});
    QStringList liste;
    while (q.next())
        liste << q.value(0).toString() + u'/' + q.value(1).toString();
    return liste;
}

void TstUmnummerierung::neueNummerFrei()
{
    startAnlegen(*m_db, {Adler, "110", "10", "1", "10", "110", "4711", Veranstaltung, 380.5});
    startAnlegen(*m_db, {Adler, "120", "10"});
    startAnlegen(*m_db, {.mitglNr = Adler, .disziplin = "110", .eKlasse = "10", .ident = AndereVeranstaltung});

    RueckmeldungsProtokoll r;
    // A nine-digit federation number is kept whole.
    MitgliedUmnummerieren(*m_db, "100000031", Adler, r);

    QCOMPARE(anzahl("SELECT COUNT(*) FROM MITGLIED WHERE MitglNr = ?", {Adler}), 0);
    QCOMPARE(m_db->wert("SELECT Name FROM MITGLIED WHERE MitglNr = '100000031'").toString(), QStringLiteral("Adler"));
    // The starts of every event move, with all their values.
    QCOMPARE(starts("100000031"), (QStringList{"1/110/10/1/380.5", "1/120/10//0", "2/110/10//0"}));
    QVERIFY(starts(Adler).isEmpty());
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
    MitgliedUmnummerieren(*m_db, Brand, Adler, r, Zusammenfuehren::Ja);

    QCOMPARE(anzahl("SELECT COUNT(*) FROM MITGLIED WHERE MitglNr = ?", {Adler}), 0);
    QCOMPARE(m_db->wert("SELECT Name FROM MITGLIED WHERE MitglNr = ?", {Brand}).toString(), QStringLiteral("Brand"));
    // Brand's own start in 110 keeps its values; the old one is deleted with a notice.
    QCOMPARE(starts(Brand), (QStringList{"1/110/10//200", "1/120/10//0", "2/110/10//0"}));
    QVERIFY(starts(Adler).isEmpty());
    QCOMPARE(r.hinweise, QStringList{"Dieser Wettbewerb ist schon vorhanden. Der Wettbewerb\r\n110\r\nwird gelöscht."});
}

void TstUmnummerierung::anderesMitgliedWirdNieGeloescht()
{
    startAnlegen(*m_db, {Adler, "110", "10"});
    startAnlegen(*m_db, {Brand, "110", "10"});

    RueckmeldungsProtokoll r;
    try {
        MitgliedUmnummerieren(*m_db, Brand, Adler, r);
        QFAIL("Fehler erwartet");
    } catch (const Fehler &f) {
        QVERIFY(f.meldung().contains(Brand));
    }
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
    startAnlegen(*m_db, {Adler, "120", "10"});
    RueckmeldungsProtokoll r;
    MitgliedUmnummerieren(*m_db, Brand, Adler, r, Zusammenfuehren::Ja);
    QCOMPARE(anzahl("SELECT COUNT(*) FROM MITGLIED"), 14);
    QCOMPARE(starts(Brand), QStringList{"1/120/10//0"});
}

void TstUmnummerierung::gleicheOderLeereNummerAendertNichts()
{
    startAnlegen(*m_db, {Adler, "110", "10"});
    RueckmeldungsProtokoll r;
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
    m_db->ausfuehren(sql, {Christ, "404712", "110"});
    startAnlegen(*m_db, {Adler, "110", "10"});

    RueckmeldungsProtokoll r;
    MitgliedUmnummerieren(*m_db, neueNr, Adler, r, zusammenfuehren ? Zusammenfuehren::Ja : Zusammenfuehren::Nein);

    QCOMPARE(mehrfach(neueNr), erwartet);
    QVERIFY(mehrfach(Adler).isEmpty());
    QCOMPARE(mehrfach(Christ), QStringList{"404712/110"});
    QCOMPARE(starts(neueNr).size(), 1);
}

void TstUmnummerierung::allesOderNichts()
{
    m_db->ausfuehren("INSERT INTO MEHRFACH (MitglNr, VereinNr, Disziplin) VALUES (?, '404712', '110')", {Adler});
    startAnlegen(*m_db, {Adler, "110", "10"});
    startAnlegen(*m_db, {Adler, "120", "10"});
    m_db->ausfuehren("CREATE TRIGGER gesperrt BEFORE UPDATE ON ERGEBNIS WHEN OLD.Disziplin = '120' "
                     "BEGIN SELECT RAISE(ABORT, 'gesperrt'); END");

    RueckmeldungsProtokoll r;
    QVERIFY_THROWS_EXCEPTION(DatenbankFehler, MitgliedUmnummerieren(*m_db, "81648094", Adler, r));
    QCOMPARE(anzahl("SELECT COUNT(*) FROM MITGLIED WHERE MitglNr = ?", {Adler}), 1);
    QCOMPARE(anzahl("SELECT COUNT(*) FROM MITGLIED WHERE MitglNr = '81648094'"), 0);
    QCOMPARE(starts(Adler).size(), 2);
    QCOMPARE(mehrfach(Adler), QStringList{"404712/110"});
    QCOMPARE(m_db->transaktionsTiefe(), 0);
    QCOMPARE(r.sanduhr, 0);
}

QTEST_GUILESS_MAIN(TstUmnummerierung)
#include "tst_umnummerierung.moc"
