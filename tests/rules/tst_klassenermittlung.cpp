/*
 * Tests the class determination. KlasseErmitteln and a reusable Klassenermittlung instance must
 * give the same five-entry result for a member, a discipline, an event ident and an optional
 * handicap code. initTestCase builds one fixture database from RegelFixture::anlegen plus a third
 * event, binds settings to it, and cleanupTestCase releases everything in reverse order. The table
 * rows cover age bounds, sex, overlapping classes, DISKLA admissions, handicap classes, higher
 * classes, team-discipline hops and text ordering of class codes. Further cases check that errors
 * leave the output untouched, that the sport year comes from the database settings, and the two
 * comma-list helpers.
 */
#include "database.h"
#include "fehler.h"
#include "kemtsettings.h"
#include "klassenermittlung.h"
#include "regelfixture.h"
#include "testumgebung.h"

#include <QtTest>

using namespace RegelFixture;

namespace {

// A third event whose classes sort differently as text and as numbers ("10" before "9")
// and whose admissions leave handicapped members without a class in either pass:
//   9 M N 30-99 "8," | 10 M N 21-50 "7," | 90 M K 0-99 "6,"; DISKLA only 110 for class 9.
constexpr int Textfolge = 3;

// Klasse and Name receive the same code, and the sex is fixed to 'M' in the SQL. This event
// therefore has no classes for women, which the "Behindertenklasse ohne Zulassung" row relies on
// for its empty second pass.
void textfolgeAnlegen(Database &db)
{
    const struct
    {
        const char *klasse;
        int von;
        int bis;
        const char *behindert;
        const char *hoehere;
    } klassen[] = {{"9", 30, 99, "N", "8,"}, {"10", 21, 50, "N", "7,"}, {"90", 0, 99, "K", "6,"}};
    for (const auto &k : klassen) {
        db.ausfuehren(QStringLiteral("INSERT INTO KLASSE (Ident, Klasse, Name, VonAlter, BisAlter, Geschlecht, "
                                     "Behindert, HlKlasse) VALUES (?, ?, ?, ?, ?, 'M', ?, ?)"),
                      {Textfolge, k.klasse, k.klasse, k.von, k.bis, k.behindert, k.hoehere});
    }
    db.ausfuehren(QStringLiteral("INSERT INTO DISKLA (Ident, Disziplin, Klasse, AbwEKlasse, AbwMKlasse, MDisziplin) "
                                 "VALUES (?, '110', '9', '9,', 'XX,', '')"),
                  {Textfolge});
}

} // namespace

// The class determination reads only, so all cases share one fixture database.
class TstKlassenermittlung : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void klassen_data();
    void klassen();
    void fehlerLaesstErgebnisUnveraendert_data();
    void fehlerLaesstErgebnisUnveraendert();
    void sportjahrAusDenEinstellungen();
    void listen();

private:
    std::unique_ptr<TestUmgebung> m_umgebung;
    std::unique_ptr<Database> m_db;
    std::unique_ptr<TKemtSettings> m_einstellungen;
    // One instance across all cases: what it remembers must never change an answer.
    std::unique_ptr<Klassenermittlung> m_gemeinsam;
};

void TstKlassenermittlung::initTestCase()
{
    m_umgebung = std::make_unique<TestUmgebung>();
    m_db = std::make_unique<Database>();
    // The environment opens the database, so it must exist before anlegen and textfolgeAnlegen
    // write the fixture rows.
    m_umgebung->oeffnen(*m_db);
    anlegen(*m_db);
    textfolgeAnlegen(*m_db);
    m_einstellungen = std::make_unique<TKemtSettings>();
    einstellungenVerbinden(*m_einstellungen, *m_db);
    // Built once for the fixture's Veranstaltung and Sportjahr, so klassen() compares its answers
    // only for rows of that event.
    m_gemeinsam = std::make_unique<Klassenermittlung>(*m_db, Veranstaltung, Sportjahr);
}

void TstKlassenermittlung::cleanupTestCase()
{
    // The shared instance and the settings are built on *m_db, so they are released before the
    // database, and the database before the environment that opened it.
    m_gemeinsam.reset();
    m_einstellungen.reset();
    m_db.reset();
    m_umgebung.reset();
}

// Each row holds a discipline code (empty for none), a member number, a handicap argument, an
// event ident and the five expected entries. The first entry is a single class code, the second
// and third are comma-terminated lists, the fourth is the discipline the result belongs to, and
// the fifth is a comma-terminated list.
void TstKlassenermittlung::klassen_data()
{
    QTest::addColumn<QString>("disziplin");
    QTest::addColumn<QString>("mitglNr");
    QTest::addColumn<QString>("behindert");
    QTest::addColumn<int>("ident");
    QTest::addColumn<QStringList>("erwartet");

    const int v = Veranstaltung;
    // Class by age alone.
    QTest::newRow("untere Grenze") << "" << Adler << "" << v << QStringList{"10", "10,", "XX,", "", ""};
    QTest::newRow("obere Grenze") << "" << Brand << "" << v << QStringList{"10", "10,", "XX,", "", ""};
    QTest::newRow("über der oberen Grenze") << "" << Christ << "" << v << QStringList{"20", "20,", "XX,", "", ""};
    // Below the lowest bound the member still lands in class 50, and the fifth entry lists 10 and
    // 20.
    QTest::newRow("unter der unteren Grenze") << "" << Dorn << "" << v
                                              << QStringList{"50", "50,", "XX,", "", "10,20,"};
    QTest::newRow("Geschlecht") << "" << Eck << "" << v << QStringList{"11", "11,", "XX,", "", ""};
    QTest::newRow("Überlappung: erste in Textfolge") << "" << Fink << "" << v
                                                      << QStringList{"20", "20,", "XX,", "", ""};
    // No matching class leaves all five entries empty, so the "alt" prefill is overwritten as
    // well.
    QTest::newRow("keine Klasse") << "" << Moor << "" << v << QStringList{"", "", "", "", ""};
    // Without a discipline, the member's own handicap code selects class 90.
    QTest::newRow("Behinderung ohne Disziplin") << "" << Hahn << "" << v << QStringList{"90", "90,", "XX,", "", ""};
    QTest::newRow("Argument ohne Disziplin ignoriert") << "" << Adler << "K" << v
                                                        << QStringList{"10", "10,", "XX,", "", ""};
    QTest::newRow("höhere Klasse ohne Disziplin ignoriert") << "" << Igel << "" << v
                                                             << QStringList{"50", "50,", "XX,", "", "10,20,"};
    QTest::newRow("leerer Behindert-Code ohne Disziplin") << "" << Kern << "" << v
                                                           << QStringList{"", "", "", "", ""};

    // With a discipline: admission, lists and team discipline.
    QTest::newRow("zugelassen") << "110" << Adler << "" << v << QStringList{"10", "10,", "10,", "110", ""};
    // The second entry lists 11 and then 10; ErsteKlasse of that list is 11, which matches the
    // first entry.
    QTest::newRow("zweite Einzelklasse") << "110" << Eck << "" << v << QStringList{"11", "11,10,", "10,", "110", ""};
    QTest::newRow("Junior ohne Mannschaft") << "110" << Dorn << "" << v
                                            << QStringList{"50", "50,", "XX,", "110", "10,20,"};
    QTest::newRow("Überlappung: erste zugelassene") << "111" << Fink << "" << v
                                                    << QStringList{"25", "25,", "25,", "111", ""};
    // Not admitted: the class entries are cleared, while the discipline and the fifth entry are
    // kept.
    QTest::newRow("nicht zugelassen") << "111" << Dorn << "" << v << QStringList{"", "", "", "111", "10,20,"};
    // The other event has no classes, so even with a discipline the class entries stay empty.
    QTest::newRow("Veranstaltung ohne Klassen") << "110" << Adler << "" << AndereVeranstaltung
                                                << QStringList{"", "", "", "110", ""};

    // Handicap codes and the classes "90" / "92".
    QTest::newRow("K zugelassen") << "110" << Hahn << "" << v << QStringList{"90", "90,", "XX,", "110", ""};
    QTest::newRow("R zugelassen") << "111" << Gast << "" << v << QStringList{"92", "92,", "XX,", "111", ""};
    // Code R is not admitted in 110, so the result falls back to the member's own sex class 11,
    // with the same entries as Eck's "zweite Einzelklasse" row.
    QTest::newRow("R nicht zugelassen: eigenes Geschlecht") << "110" << Gast << "" << v
                                                            << QStringList{"11", "11,10,", "10,", "110", ""};
    // When K is not admitted in 120, the second pass gives age class 10 and team discipline 121,
    // the same as Adler's "ein Hop" row.
    QTest::newRow("K nicht zugelassen: zweiter Durchgang") << "120" << Hahn << "" << v
                                                           << QStringList{"10", "10,", "10,20,", "121", ""};
    QTest::newRow("Argument K") << "110" << Adler << "K" << v << QStringList{"90", "90,", "XX,", "110", ""};
    // Passing N does not override the member's own code K, so the class stays 90.
    QTest::newRow("Argument N: eigener Code") << "110" << Hahn << "N" << v
                                              << QStringList{"90", "90,", "XX,", "110", ""};
    // R passed for a woman gives no class 92; the result equals Eck's row without an argument.
    QTest::newRow("Argument R bei Frau") << "110" << Eck << "R" << v << QStringList{"11", "11,10,", "10,", "110", ""};
    QTest::newRow("leerer Behindert-Code mit Disziplin") << "110" << Kern << "" << v
                                                         << QStringList{"10", "10,", "10,", "110", ""};

    // Higher class: the member counts as of the upper age of the chosen class.
    QTest::newRow("höhere Klasse") << "110" << Igel << "" << v << QStringList{"10", "10,", "10,", "110", ""};
    // Igel gets 50 without a discipline but 10 with 110. A member whose higher class is missing
    // counts as age 0 and gets no class, but keeps the discipline.
    QTest::newRow("höhere Klasse fehlt: Alter 0") << "110" << Jung << "" << v << QStringList{"", "", "", "110", ""};
    // Class 92 as the higher class keeps the member's real age, which gives class 20.
    QTest::newRow("höhere Klasse 92 lässt das Alter") << "120" << Nagel << "" << v
                                                      << QStringList{"20", "20,", "20,", "120", ""};

    // Team disciplines through the hops.
    QTest::newRow("ein Hop") << "120" << Adler << "" << v << QStringList{"10", "10,", "10,20,", "121", ""};
    // The fourth entry follows the hops: 120 becomes 121 and 130 becomes 132. 140 stops at 142
    // with "XX," as the third entry, and when the hop target is missing, 150 ends at 159.
    QTest::newRow("zwei Hops") << "130" << Adler << "" << v << QStringList{"10", "10,", "10,", "132", ""};
    QTest::newRow("kein dritter Hop") << "140" << Adler << "" << v << QStringList{"10", "10,", "XX,", "142", ""};
    QTest::newRow("Hop-Ziel fehlt") << "150" << Adler << "" << v << QStringList{"10", "10,", "XX,", "159", ""};
    // Class codes sort as text: "10" comes before "9".
    QTest::newRow("Textfolge ohne Disziplin") << "" << Brand << "" << Textfolge
                                              << QStringList{"10", "10,", "XX,", "", "7,"};
    // The fifth entry is the HlKlasse list of the matched class: class 10 gives "7," and class 9
    // gives "8,". Class 10 comes first in text order, but only class 9 is admitted for 110.
    QTest::newRow("Textfolge: nicht zugelassene übergangen") << "110" << Brand << "" << Textfolge
                                                             << QStringList{"9", "9,", "XX,", "110", "8,"};
    // Brand meets "10" and then "9" in text order, and neither is admitted for 120. The class
    // entries end up empty, and the fifth entry keeps the "8," of the last class tried.
    QTest::newRow("in keiner Klasse zugelassen: letzte höhere Klassen") << "120" << Brand << "" << Textfolge
                                                                        << QStringList{"", "", "", "120", "8,"};
    // The handicap class of the first pass is met but not admitted, and the second pass
    // (women, no classes) finds nothing: not admitted, the higher classes carry over.
    QTest::newRow("Behindertenklasse ohne Zulassung") << "120" << Moor << "K" << Textfolge
                                                      << QStringList{"", "", "", "120", "6,"};
    // The first entry stays 20 while the second lists 25, so the class and the individual class
    // list may differ.
    QTest::newRow("Einzelklasse einer anderen Klasse") << "160" << Christ << "" << v
                                                       << QStringList{"20", "25,", "XX,", "160", ""};
}

void TstKlassenermittlung::klassen()
{
    QFETCH(QString, disziplin);
    QFETCH(QString, mitglNr);
    QFETCH(QString, behindert);
    QFETCH(int, ident);
    QFETCH(QStringList, erwartet);

    // Every entry starts as "alt", so any entry the call fails to overwrite shows up as a
    // mismatch.
    TKlassen klassen{"alt", "alt", "alt", "alt", "alt"};
    KlasseErmitteln(*m_db, *m_einstellungen, disziplin, mitglNr, ident, behindert, klassen);
    QCOMPARE(QStringList(klassen.begin(), klassen.end()), erwartet);

    // Only rows of the main event are repeated through the shared instance, into a default
    // TKlassen. Anything it keeps from earlier rows would show up here as a difference.
    if (ident == Veranstaltung) {
        TKlassen wieder;
        m_gemeinsam->ermitteln(disziplin, mitglNr, behindert, wieder);
        QCOMPARE(wieder, klassen);
    }
}

void TstKlassenermittlung::fehlerLaesstErgebnisUnveraendert_data()
{
    QTest::addColumn<QString>("mitglNr");
    QTest::addColumn<QString>("meldung");
    // Lind's birth-year text is not a number, and the message quotes it.
    QTest::newRow("Jahrgang keine Zahl") << Lind << "'19x0' ist kein gültiger Integerwert";
    // An unknown member number yields the message for an empty integer text.
    QTest::newRow("Mitglied fehlt") << "99999999" << "'' ist kein gültiger Integerwert";
}

// Both paths, without a discipline and with 110, must throw the given message and leave all five
// entries exactly as they were before the call.
void TstKlassenermittlung::fehlerLaesstErgebnisUnveraendert()
{
    QFETCH(QString, mitglNr);
    QFETCH(QString, meldung);
    const TKlassen vorher{"a", "b", "c", "d", "e"};
    for (const QString &disziplin : {QString(), QStringLiteral("110")}) {
        TKlassen klassen = vorher;
        try {
            KlasseErmitteln(*m_db, *m_einstellungen, disziplin, mitglNr, Veranstaltung, QString(), klassen);
            QFAIL("Fehler erwartet");
        } catch (const Fehler &f) {
            QCOMPARE(f.meldung(), meldung);
        }
        QCOMPARE(klassen, vorher);
    }
}

void TstKlassenermittlung::sportjahrAusDenEinstellungen()
{
    TKlassen klassen;
    // The scope is set to "Global" before the call and checked as "Verband" afterwards, so
    // KlasseErmitteln leaves the settings in the "Verband" scope.
    m_einstellungen->SetBereich(QStringLiteral("Global"));
    KlasseErmitteln(*m_db, *m_einstellungen, QString(), Brand, Veranstaltung, QString(), klassen);
    QCOMPARE(klassen[KlassenKlasse], QStringLiteral("10"));
    QCOMPARE(m_einstellungen->CurrentScope().Bereich, QStringLiteral("Verband"));

    // A year later Brand (born 1984) is 41.
    sportjahrSetzen(*m_db, Sportjahr + 1);
    KlasseErmitteln(*m_db, *m_einstellungen, QString(), Brand, Veranstaltung, QString(), klassen);
    QCOMPARE(klassen[KlassenKlasse], QStringLiteral("20"));

    // Without the setting the sport year is 0: nobody is in a class.
    m_db->ausfuehren("DELETE FROM EINSTELLUNGEN WHERE Name = 'Sportjahr'");
    KlasseErmitteln(*m_db, *m_einstellungen, QString(), Brand, Veranstaltung, QString(), klassen);
    QCOMPARE(klassen, (TKlassen{"", "", "", "", ""}));
    // Restores the fixture year so the shared database is back in its original state for later
    // cases.
    sportjahrSetzen(*m_db, Sportjahr);
}

// ErsteKlasse returns the text before the first comma, or an empty string when there is no comma.
// KlassenEintraege returns only comma-terminated entries: it drops a trailing part without a comma
// and keeps an empty leading entry.
void TstKlassenermittlung::listen()
{
    QCOMPARE(ErsteKlasse("11,10,"), QStringLiteral("11"));
    QCOMPARE(ErsteKlasse("11"), QString());
    QCOMPARE(ErsteKlasse(""), QString());
    QCOMPARE(KlassenEintraege("11,10,"), (QStringList{"11", "10"}));
    QCOMPARE(KlassenEintraege("11,10"), (QStringList{"11"}));
    QCOMPARE(KlassenEintraege(""), QStringList());
    QCOMPARE(KlassenEintraege(",10,"), (QStringList{"", "10"}));
}

QTEST_GUILESS_MAIN(TstKlassenermittlung)
#include "tst_klassenermittlung.moc"
