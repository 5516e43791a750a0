/*
 * Checks the higher-class rules directly on the fixture database, without the register around
 * them. It covers the decision a tick or untick leads to, the list offered for choosing a class,
 * and the reclassification of one member's starts, including the all-or-nothing behaviour when a
 * database step fails. Each test gets a fresh temporary folder and fixture database from init, and
 * cleanup drops them again. Starts are read back as slash-joined columns, so one string comparison
 * checks the single class and every team column at once.
 */
#include "database.h"
#include "fehler.h"
#include "klassensprung.h"
#include "regelfixture.h"
#include "rueckmeldungsprotokoll.h"
#include "testumgebung.h"

#include <QSqlQuery>
#include <QtTest>

using namespace RegelFixture;

// The rules of the higher class on the fixture database, without the register around them.
class TstKlassensprung : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test: the database is opened inside the new folder and filled by the
    // fixture before any test reads from it.
    void init();
    void cleanup();

    void entscheiden_data();
    void entscheiden();
    void klassenliste_data();
    void klassenliste();
    void mannschaftOhneMannschaftsklasseWirdVerlassen();
    void nichtZugelasseneStartsWerdenGeloescht();
    void allesOderNichts();
    void hoehereKlasseSetzenNimmtAllesZurueck();

private:
    QString start(const QString &mitglNr, const QString &disziplin);

    std::unique_ptr<TestUmgebung> m_umgebung;
    std::unique_ptr<Database> m_db;
    RueckmeldungsProtokoll m_rueckmeldung;
};

void TstKlassensprung::init()
{
    m_umgebung = std::make_unique<TestUmgebung>();
    m_db = std::make_unique<Database>();
    m_umgebung->oeffnen(*m_db);
    anlegen(*m_db);
    // Reassigned so that notes, questions and answers from the previous test cannot leak into this
    // one.
    m_rueckmeldung = RueckmeldungsProtokoll();
}

void TstKlassensprung::cleanup()
{
    // The connection is dropped before the folder that holds its file.
    m_db.reset();
    m_umgebung.reset();
}

// "EKlasse/MannschNr/MKlasse/MDisziplin/MVereinNr" of one start of event 1; "" when there is none.
QString TstKlassensprung::start(const QString &mitglNr, const QString &disziplin)
{
    // Only event 1 is read, so starts of the other event never show up here; empty or NULL team
    // columns come out as empty text between the slashes.
    QSqlQuery q = m_db->abfrage("SELECT EKlasse, MannschNr, MKlasse, MDisziplin, MVereinNr FROM ERGEBNIS "
                                "WHERE Ident = 1 AND MitglNr = ? AND Disziplin = ?",
                                {mitglNr, disziplin});
    // No row gives an empty string, which the tests compare with QString() to prove that a start
    // was deleted.
    if (!q.next())
        return QString();
    QStringList felder;
    for (int i = 0; i < 5; ++i)
        felder << q.value(i).toString();
    return felder.join(u'/');
}

void TstKlassensprung::entscheiden_data()
{
    QTest::addColumn<bool>("angekreuzt");
    QTest::addColumn<QString>("gespeichert");
    QTest::addColumn<QString>("hoehere");
    QTest::addColumn<int>("schritt");
    // The rows trace the decision. Unticked with nothing stored does nothing, and so does ticked
    // with a class already stored. Ticked with an empty list gives KeineMoeglich. Two entries, or
    // a single entry without a trailing comma, ask for a choice. One entry ending in a comma is
    // taken over directly. Unticking a stored class removes it.
    QTest::newRow("nicht angekreuzt, keine") << false << "" << "10,20," << int(Klassensprung::Nichts);
    QTest::newRow("angekreuzt, gespeichert") << true << "10" << "10,20," << int(Klassensprung::Nichts);
    QTest::newRow("keine möglich") << true << "" << "" << int(Klassensprung::KeineMoeglich);
    QTest::newRow("zwei Klassen") << true << "" << "10,20," << int(Klassensprung::Auswahl);
    QTest::newRow("eine ohne Komma") << true << "" << "10" << int(Klassensprung::Auswahl);
    QTest::newRow("eine mit Komma") << true << "" << "11," << int(Klassensprung::Uebernehmen);
    QTest::newRow("abgewählt") << false << "10" << "" << int(Klassensprung::Entfernen);
}

void TstKlassensprung::entscheiden()
{
    QFETCH(bool, angekreuzt);
    QFETCH(QString, gespeichert);
    QFETCH(QString, hoehere);
    QFETCH(int, schritt);
    // The enum is compared as int so that the data table can hold it without a registered type.
    QCOMPARE(int(KlassensprungEntscheiden(angekreuzt, gespeichert, hoehere)), schritt);
}

void TstKlassensprung::klassenliste_data()
{
    QTest::addColumn<QString>("liste");
    QTest::addColumn<QStringList>("zeilen"); // "text|code" after the empty line 0
    // Entries are read only up to the first empty item of the comma list, so "11,,20," yields only
    // Damenklasse; an unknown code 77 still yields a row, with empty text and code, shown as "|".
    QTest::newRow("zwei") << "10,20," << QStringList{"Schützenklasse|10", "Altersklasse|20"};
    QTest::newRow("eine ohne Komma") << "10" << QStringList{"Schützenklasse|10"};
    QTest::newRow("bis zum ersten leeren Eintrag") << "11,,20," << QStringList{"Damenklasse|11"};
    QTest::newRow("unbekannte Klasse") << "77,10," << QStringList{"|", "Schützenklasse|10"};
    QTest::newRow("leer") << "" << QStringList{};
}

void TstKlassensprung::klassenliste()
{
    QFETCH(QString, liste);
    QFETCH(QStringList, zeilen);
    const QList<ListenEintrag> ergebnis = KlassenListeFuellen(*m_db, Veranstaltung, liste);
    // The first entry is always the empty choice with kind 0, even for an empty list, so the
    // result is never empty.
    QVERIFY(!ergebnis.isEmpty());
    QCOMPARE(ergebnis.first(), (ListenEintrag{QString(), TFehlerInfo(0, QString())}));
    QStringList gelesen;
    for (qsizetype i = 1; i < ergebnis.size(); ++i) {
        // Every class row after it has kind 1 and carries the class code in its info text.
        QCOMPARE(ergebnis.at(i).info.Art, quint8(1));
        gelesen << ergebnis.at(i).text + u'|' + ergebnis.at(i).info.Text;
    }
    QCOMPARE(gelesen, zeilen);
}

void TstKlassensprung::mannschaftOhneMannschaftsklasseWirdVerlassen()
{
    // Dorn is a junior (50): in 110 his team classes are "XX,".
    Start team{Dorn, "110", "10"};
    // Dorn's team start sits in a discipline whose team classes are empty for a junior, so the
    // reclassification clears all four team columns rather than deleting the start: nothing is
    // reported deleted, and the single class falls back to 50.
    team.mannschNr = "2";
    team.mKlasse = "10";
    team.mDisziplin = "110";
    team.mVereinNr = VereinNr;
    startAnlegen(*m_db, team);
    const QStringList geloescht = StartsNeuEinordnen(*m_db, Veranstaltung, Sportjahr, Dorn, QString(), m_rueckmeldung);
    QVERIFY(geloescht.isEmpty());
    QCOMPARE(start(Dorn, "110"), QStringLiteral("50////"));
    QCOMPARE(m_rueckmeldung.sanduhr, 0);
}

void TstKlassensprung::nichtZugelasseneStartsWerdenGeloescht()
{
    // Igel's stored higher class 10 admits him to 110 and 120, not to 111.
    startAnlegen(*m_db, {Igel, "111", "50"});
    startAnlegen(*m_db, {Igel, "110", "50"});
    startAnlegen(*m_db, {Igel, "120", "50"});
    const QStringList geloescht = StartsNeuEinordnen(*m_db, Veranstaltung, Sportjahr, Igel, QString(), m_rueckmeldung);
    // Only the start that is not admitted is deleted and reported, once, as a note; the admitted
    // 110 and 120 take the stored higher class 10.
    QCOMPARE(geloescht, QStringList{"111"});
    QCOMPARE(m_rueckmeldung.hinweise,
             QStringList{QStringLiteral("Diese Klasse ist für den Wettbewerb\n\r111\n\rnicht zugelassen.")});
    QCOMPARE(start(Igel, "110"), QStringLiteral("10////"));
    QCOMPARE(start(Igel, "120"), QStringLiteral("10////"));
    QCOMPARE(start(Igel, "111"), QString());
}

void TstKlassensprung::allesOderNichts()
{
    startAnlegen(*m_db, {Eck, "110", "51"});
    startAnlegen(*m_db, {Eck, "120", "51"});
    // Eck (11) is not admitted to 120: its deletion fails after 110 got its new class.
    m_db->ausfuehren("CREATE TRIGGER sperre BEFORE DELETE ON ERGEBNIS WHEN OLD.Disziplin = '120' "
                     "BEGIN SELECT RAISE(ABORT, 'gesperrt'); END");
    QVERIFY_THROWS_EXCEPTION(DatenbankFehler,
                             StartsNeuEinordnen(*m_db, Veranstaltung, Sportjahr, Eck, QString(), m_rueckmeldung));
    // Both starts still show 51, which proves that the update of 110 was rolled back together with
    // the failed delete, and that no note survived it.
    QCOMPARE(start(Eck, "110"), QStringLiteral("51////"));
    QCOMPARE(start(Eck, "120"), QStringLiteral("51////"));
    QVERIFY(m_rueckmeldung.hinweise.isEmpty());
    QCOMPARE(m_rueckmeldung.sanduhr, 0);
}

void TstKlassensprung::hoehereKlasseSetzenNimmtAllesZurueck()
{
    startAnlegen(*m_db, {Dorn, "110", "50"});
    startAnlegen(*m_db, {Dorn, "111", "50"});
    // This trigger blocks every delete on ERGEBNIS, so setting the class fails at the first start
    // it has to remove.
    m_db->ausfuehren("CREATE TRIGGER sperre BEFORE DELETE ON ERGEBNIS BEGIN SELECT RAISE(ABORT, 'gesperrt'); END");
    QVERIFY_THROWS_EXCEPTION(DatenbankFehler,
                             HoehereKlasseSetzen(*m_db, Veranstaltung, Sportjahr, Dorn, "10", m_rueckmeldung));
    // The stored higher class was rolled back with the starts: storing it and reclassifying form
    // one unit.
    QCOMPARE(m_db->wert("SELECT HlKlasse FROM MITGLIED WHERE MitglNr = ?", {Dorn}).toString(), QString());
    QCOMPARE(start(Dorn, "110"), QStringLiteral("50////"));

    m_db->ausfuehren("DROP TRIGGER sperre");
    // Without the trigger the same call succeeds: 110 takes class 10, and 111, which is not
    // admitted for it, is deleted.
    HoehereKlasseSetzen(*m_db, Veranstaltung, Sportjahr, Dorn, "10", m_rueckmeldung);
    QCOMPARE(m_db->wert("SELECT HlKlasse FROM MITGLIED WHERE MitglNr = ?", {Dorn}).toString(), QStringLiteral("10"));
    QCOMPARE(start(Dorn, "110"), QStringLiteral("10////"));
    QCOMPARE(start(Dorn, "111"), QString());
}

QTEST_GUILESS_MAIN(TstKlassensprung)
#include "tst_klassensprung.moc"
