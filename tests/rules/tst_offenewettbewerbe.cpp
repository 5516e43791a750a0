/*
 * Tests OffeneWettbewerbe, which fills a list with the disciplines of an event a member can still
 * start in. Each entry carries a display text and a TFehlerInfo whose Text is the plain discipline
 * code. init builds a fresh fixture database for every case, because rows insert start records.
 * Cases check filtering by existing starts, missing classes, events without classes or
 * disciplines, and that an error empties the list. The last case covers dotted codes and storing
 * TFehlerInfo in a QVariant.
 */
#include "database.h"
#include "disziplintext.h"
#include "fehler.h"
#include "fehlerinfo.h"
#include "offenewettbewerbe.h"
#include "regelfixture.h"
#include "rueckmeldungsprotokoll.h"
#include "testumgebung.h"

#include <QtTest>

using namespace RegelFixture;

class TstOffeneWettbewerbe : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void liste_data();
    void liste();
    void fehlerBeendetDieListe();
    void eintragsdaten();

private:
    std::unique_ptr<TestUmgebung> m_umgebung;
    std::unique_ptr<Database> m_db;
};

void TstOffeneWettbewerbe::init()
{
    m_umgebung = std::make_unique<TestUmgebung>();
    m_db = std::make_unique<Database>();
    m_umgebung->oeffnen(*m_db);
    anlegen(*m_db);
}

void TstOffeneWettbewerbe::cleanup()
{
    m_db.reset();
    m_umgebung.reset();
}

void TstOffeneWettbewerbe::liste_data()
{
    QTest::addColumn<QString>("mitglNr");
    QTest::addColumn<QStringList>("starts"); // "<event>/<discipline>"
    QTest::addColumn<int>("ident");
    QTest::addColumn<QStringList>("erwartet");

    const int v = Veranstaltung;
    // Christ (20) is admitted in 110, 120 and 160; in 160 his individual class is 25, which
    // 160 does not admit, so 160 is not offered.
    QTest::newRow("offen") << Christ << QStringList{} << v << QStringList{"1.10 Luftgewehr", "1.20 Luftpistole"};
    QTest::newRow("schon gestartet") << Christ << QStringList{"1/110"} << v << QStringList{"1.20 Luftpistole"};
    QTest::newRow("überall gestartet") << Christ << QStringList{"1/110", "1/120"} << v << QStringList{};
    QTest::newRow("Start anderer Veranstaltung zählt nicht") << Christ << QStringList{"2/110"} << v
                                                             << QStringList{"1.10 Luftgewehr", "1.20 Luftpistole"};
    QTest::newRow("Behinderung R") << Gast << QStringList{} << v << QStringList{"1.10 Luftgewehr", "1.11 Luftgewehr Auflage"};
    // Despite starts in 120 and in 131 to 143, the disciplines 121, 130, 132 and 140 stay offered,
    // and the entries come out in code order.
    QTest::newRow("Mannschaftsdisziplinen in Codefolge")
        << Adler << QStringList{"1/120", "1/131", "1/141", "1/142", "1/143"} << v
        << QStringList{"1.10 Luftgewehr", "1.21 LP Mannschaft", "1.30 KK liegend", "1.32 KK liegend Kreis",
                       "1.40 KK 3x20", "1.50 Sportpistole"};
    QTest::newRow("keine Klasse") << Moor << QStringList{} << v << QStringList{};
    QTest::newRow("Veranstaltung ohne Klassen") << Christ << QStringList{} << AndereVeranstaltung << QStringList{};
    // Ident 99 has no disciplines at all, so the list is empty.
    QTest::newRow("Veranstaltung ohne Disziplinen") << Christ << QStringList{} << 99 << QStringList{};
}

void TstOffeneWettbewerbe::liste()
{
    QFETCH(QString, mitglNr);
    QFETCH(QStringList, starts);
    QFETCH(int, ident);
    QFETCH(QStringList, erwartet);

    // Each start text is "event/discipline"; every start row is written with individual class 10.
    for (const QString &s : starts)
        startAnlegen(*m_db, {.mitglNr = mitglNr, .disziplin = s.section(u'/', 1), .eKlasse = "10",
                             .ident = s.section(u'/', 0, 0).toInt()});

    // The list is prefilled with a stale entry of Art 2. The test can then see that the list is
    // replaced, not appended to, and that every new entry has Art 0.
    QList<ListenEintrag> liste{{"alt", TFehlerInfo(2, "alt")}};
    RueckmeldungsProtokoll r;
    OffeneWettbewerbe(*m_db, ident, Sportjahr, mitglNr, r, liste);

    QStringList texte;
    for (const ListenEintrag &e : liste) {
        texte << e.text;
        QCOMPARE(e.info.Art, quint8(0));
        // The key is the plain code: "1.10 Luftgewehr" stands for "110".
        QCOMPARE(DisziplinPunktiert(e.info.Text) + u' ', e.text.left(e.info.Text.size() + 2));
    }
    QCOMPARE(texte, erwartet);
    // The Sanduhr is shown once per call, and its counter is back at 0 when the call returns.
    QCOMPARE(r.sanduhrGezeigt, 1);
    QCOMPARE(r.sanduhr, 0);
}

void TstOffeneWettbewerbe::fehlerBeendetDieListe()
{
    // Lind's birth year is not a number. The thrown Fehler must still leave the list empty and the
    // Sanduhr counter at 0.
    QList<ListenEintrag> liste{{"alt", TFehlerInfo(0, "alt")}};
    RueckmeldungsProtokoll r;
    QVERIFY_THROWS_EXCEPTION(Fehler, OffeneWettbewerbe(*m_db, Veranstaltung, Sportjahr, Lind, r, liste));
    QVERIFY(liste.isEmpty());
    QCOMPARE(r.sanduhr, 0);
}

void TstOffeneWettbewerbe::eintragsdaten()
{
    // A dot goes after the first character: "110" becomes "1.10", and a one-character code gives
    // "5.".
    QCOMPARE(DisziplinPunktiert("110"), QStringLiteral("1.10"));
    QCOMPARE(DisziplinPunktiert("5"), QStringLiteral("5."));

    // Lists keep the info by value in their item data.
    const TFehlerInfo info(1, QStringLiteral("4711|110|10|1|"));
    const QVariant daten = QVariant::fromValue(info);
    QVERIFY(daten.canConvert<TFehlerInfo>());
    QCOMPARE(daten.value<TFehlerInfo>(), info);
    // An empty QVariant yields a default-constructed TFehlerInfo.
    QCOMPARE(QVariant().value<TFehlerInfo>(), TFehlerInfo());
}

QTEST_GUILESS_MAIN(TstOffeneWettbewerbe)
#include "tst_offenewettbewerbe.moc"
