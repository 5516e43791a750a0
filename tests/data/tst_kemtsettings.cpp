/*
 * Tests the settings store kept in the EINSTELLUNGEN table of a test database, where settings are
 * addressed by program, user, area and name. init opens a fresh test environment and database and
 * points a settings object at it with program TALBRIX, all users and area Verband. cleanup
 * destroys them in reverse order because the settings object holds a raw pointer to the database.
 * The cases cover null and empty values, trimming, rollback of failed writes, the scope stack and
 * its guard, upper-casing of the program, the all-users switch, and German errors when the table
 * is missing.
 */
#include "database.h"
#include "fehler.h"
#include "kemtsettings.h"
#include "kleinerdatentraeger.h"
#include "schema.h"
#include "testumgebung.h"

#include <QtTest>

class TstKemtSettings : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void fehlendeZeileIstNull();
    void schreibenUndLesen_data();
    void schreibenUndLesen();
    void nullLoeschtNur();
    void leererBereichFindetNichtsUndSchreibtNicht();
    void fehlgeschlagenesSchreibenBehaeltWert();
    void scopesKommenZurueck();
    void programmGrossUndLeert_data();
    void programmGrossUndLeert();
    void alleBenutzerModus();
    void stackunterlauf();
    void keinZahlwert();
    void tabelleFehlt_data();
    void tabelleFehlt();

private:
    std::unique_ptr<TestUmgebung> m_umgebung;
    std::unique_ptr<Database> m_db;
    std::unique_ptr<TKemtSettings> m_s;
};

void TstKemtSettings::init()
{
    m_umgebung = std::make_unique<TestUmgebung>();
    m_db = std::make_unique<Database>();
    m_umgebung->oeffnen(*m_db);
    m_s = std::make_unique<TKemtSettings>();
    m_s->Connection = m_db.get();
    m_s->SetProgramm("TALBRIX");
    m_s->SetBenutzer(TKemtSettings::AlleBenutzer);
    m_s->SetAllUsers(true);
    m_s->SetBereich("Verband");
}

void TstKemtSettings::cleanup()
{
    m_s.reset();
    m_db.reset();
    m_umgebung.reset();
}

void TstKemtSettings::fehlendeZeileIstNull()
{
    // With no stored row, the value is an invalid QVariant and the integer reading is 0.
    QVERIFY(!m_s->Setting("Sportjahr").Value().isValid());
    QCOMPARE(m_s->Setting("Sportjahr").AsInteger(), 0);
}

void TstKemtSettings::schreibenUndLesen_data()
{
    // Each row pairs a written value with its expected reading. A number comes back as text, and
    // leading zeros and quote characters survive. Surrounding whitespace is trimmed, and an empty
    // string reads as null.
    QTest::addColumn<QVariant>("geschrieben");
    QTest::addColumn<QVariant>("gelesen");
    QTest::newRow("zahl") << QVariant(2026) << QVariant("2026");
    QTest::newRow("fuehrende null") << QVariant("04") << QVariant("04");
    QTest::newRow("anfuehrungszeichen") << QVariant("Er sagte \"ja\"") << QVariant("Er sagte \"ja\"");
    QTest::newRow("apostroph") << QVariant("D'Amato") << QVariant("D'Amato");
    QTest::newRow("getrimmt") << QVariant("  x \t") << QVariant("x");
    QTest::newRow("leer wird null") << QVariant("") << QVariant();
}

void TstKemtSettings::schreibenUndLesen()
{
    QFETCH(QVariant, geschrieben);
    QFETCH(QVariant, gelesen);
    m_s->Setting("Wert").SetValue(geschrieben);
    const QVariant v = m_s->Setting("Wert").Value();
    QCOMPARE(v.isValid(), gelesen.isValid());
    if (gelesen.isValid())
        QCOMPARE(v.toString(), gelesen.toString());
    // Writing empty keeps a row whose value is null.
    if (!gelesen.isValid() && geschrieben.isValid())
        QCOMPARE(m_db->wert("SELECT COUNT(*) FROM EINSTELLUNGEN WHERE WERT IS NULL").toInt(), 1);
}

void TstKemtSettings::nullLoeschtNur()
{
    // Setting an invalid QVariant removes the row entirely, whereas an empty string keeps a row
    // whose value is null.
    m_s->Setting("Sportjahr").SetAsInteger(2025);
    m_s->Setting("Sportjahr").SetValue(QVariant());
    QCOMPARE(m_db->wert("SELECT COUNT(*) FROM EINSTELLUNGEN").toInt(), 0);
}

void TstKemtSettings::leererBereichFindetNichtsUndSchreibtNicht()
{
    // With an empty area nothing is found and the write throws; the read gives 0 rather than the
    // 2025 stored under Verband.
    m_s->Setting("Sportjahr").SetAsInteger(2025);
    m_s->SetBereich("");
    QCOMPARE(m_s->Setting("Sportjahr").AsInteger(), 0);
    QVERIFY_THROWS_EXCEPTION(DatenbankFehler, m_s->Setting("Sportjahr").SetAsInteger(1));
    // The failed write rolled back: the stored row of the other area is untouched.
    m_s->SetBereich("Verband");
    QCOMPARE(m_s->Setting("Sportjahr").AsInteger(), 2025);
}

void TstKemtSettings::fehlgeschlagenesSchreibenBehaeltWert()
{
    m_s->Setting("Sportjahr").SetAsInteger(2025);
    // The insert after the delete fails: the delete must be undone with it.
    m_db->ausfuehren("CREATE TRIGGER kein_einfuegen BEFORE INSERT ON EINSTELLUNGEN "
                     "BEGIN SELECT RAISE(ABORT, 'gesperrt'); END");
    QVERIFY_THROWS_EXCEPTION(DatenbankFehler, m_s->Setting("Sportjahr").SetAsInteger(2030));
    m_db->ausfuehren("DROP TRIGGER kein_einfuegen");
    QCOMPARE(m_s->Setting("Sportjahr").AsInteger(), 2025);
    // A depth of 0 shows that the failed write left no transaction open.
    QCOMPARE(m_db->transaktionsTiefe(), 0);
}

void TstKemtSettings::scopesKommenZurueck()
{
    // The guard pushes a scope with the given all-users flag and area and pops it when destroyed,
    // so area Verband and its values return afterwards.
    m_s->Setting("Sportjahr").SetAsInteger(2024);
    {
        SettingScopeGuard scope(*m_s, true, "Global");
        QCOMPARE(m_s->CurrentScope().Bereich, QStringLiteral("Global"));
        m_s->Setting("DBVersion").SetAsInteger(2);
    }
    QCOMPARE(m_s->CurrentScope().Bereich, QStringLiteral("Verband"));
    QCOMPARE(m_s->Setting("Sportjahr").AsInteger(), 2024);
    {
        SettingScopeGuard scope(*m_s, false, "");
        QCOMPARE(m_s->CurrentScope().Bereich, QStringLiteral("Verband")); // empty area keeps the current one
    }
    // The value written inside the Global scope is stored under area Global, as text.
    QCOMPARE(m_db->wert("SELECT WERT FROM EINSTELLUNGEN WHERE NAME = 'DBVersion' AND BEREICH = 'Global'").toString(),
             QStringLiteral("2"));
}

void TstKemtSettings::programmGrossUndLeert_data()
{
    QTest::addColumn<QString>("programm");
    QTest::addColumn<QString>("gross");
    QTest::newRow("klein") << "talbrix" << "TALBRIX";
    // Upper case of the old code page: umlauts get capitals, ß has none and stays.
    QTest::newRow("umlaut und eszett") << "größe" << "GRÖßE";
}

void TstKemtSettings::programmGrossUndLeert()
{
    QFETCH(QString, programm);
    QFETCH(QString, gross);
    // Setting the program upper-cases it and clears user and area, so both must be set again after
    // SetProgramm, as init does.
    m_s->SetProgramm(programm);
    QCOMPARE(m_s->CurrentScope().Programm, gross);
    QVERIFY(m_s->CurrentScope().Benutzer.isEmpty());
    QVERIFY(m_s->CurrentScope().Bereich.isEmpty());
}

void TstKemtSettings::alleBenutzerModus()
{
    // SetAllUsers(true) saves the current user and substitutes AlleBenutzer; SetAllUsers(false)
    // puts the saved user back.
    TKemtSettings s;
    s.SetBenutzer("Hans");
    s.SetAllUsers(true);
    QCOMPARE(s.CurrentScope().Benutzer, TKemtSettings::AlleBenutzer);
    s.SetAllUsers(true); // no change: the saved user stays Hans
    s.SetAllUsers(false);
    QCOMPARE(s.CurrentScope().Benutzer, QStringLiteral("Hans"));
}

void TstKemtSettings::stackunterlauf()
{
    TKemtSettings s;
    // Popping on a fresh object underflows the scope stack; the next Setting call must throw with
    // this German message.
    s.PopScope();
    try {
        s.Setting("x");
        QFAIL("keine Ausnahme");
    } catch (const Fehler &f) {
        QCOMPARE(f.meldung(), QStringLiteral("Stackunterlauf in Einstellungen"));
    }
}

void TstKemtSettings::keinZahlwert()
{
    // Text that is not a number makes AsInteger throw, unlike a missing row, which gives 0.
    m_s->Setting("Sportjahr").SetValue("zwanzig");
    QVERIFY_THROWS_EXCEPTION(Fehler, m_s->Setting("Sportjahr").AsInteger());
}

void TstKemtSettings::tabelleFehlt_data()
{
    QTest::addColumn<bool>("vollerDatentraeger");
    QTest::newRow("tabelle fehlt") << false;
    QTest::newRow("erster start auf vollem datentraeger") << true;
}

// The settings table is made at the start; where that failed (a full disk at the first
// start), reading or writing a setting says so in German, never with the engine's
// "no such table: EINSTELLUNGEN", and never passes for a setting without a value.
void TstKemtSettings::tabelleFehlt()
{
    QFETCH(bool, vollerDatentraeger);
    std::unique_ptr<KleinerDatentraeger> platte;
    QString pfad = m_umgebung->datei("DB/OHNE.mdb");
    if (vollerDatentraeger) {
        // The full-disk row needs a small file system and is skipped, with the reason, when none
        // can be made.
        platte = std::make_unique<KleinerDatentraeger>(512);
        if (!platte->bereit())
            QSKIP(qPrintable(QStringLiteral("no small file system for a full disk: %1").arg(platte->grund())));
        pfad = platte->ordner() + "Skarbel.mdb";
    }
    QVERIFY(QFile::copy(m_umgebung->datenbankPfad(), pfad));
    Database db(QStringLiteral("ohne_einstellungen"));
    db.oeffnen(pfad);
    db.ausfuehren("DROP TABLE EINSTELLUNGEN"); // as delivered: the start makes it
    if (vollerDatentraeger) {
        QFile fueller(platte->ordner() + "FUELLER");
        QVERIFY(fueller.open(QIODevice::WriteOnly));
        const QByteArray block(4096, 'f');
        // Writes 4096-byte blocks until a write falls short or a flush fails, filling the small
        // file system so that creating the table must throw.
        while (fueller.write(block) == block.size() && fueller.flush()) {
        }
        fueller.close();
        QVERIFY_THROWS_EXCEPTION(DatenbankFehler, Schema::einstellungenAnlegen(db));
    }
    QVERIFY(!db.tabelleVorhanden("EINSTELLUNGEN"));

    TKemtSettings s;
    s.Connection = &db;
    s.SetProgramm("TALBRIX");
    s.SetBenutzer(TKemtSettings::AlleBenutzer);
    s.SetAllUsers(true);
    s.SetBereich("Verband");
    // The checked read, the integer read and the write must each throw a DatenbankFehler that
    // begins with the German missing-table text and does not pass on the engine's message.
    const QList<std::function<void()>> zugriffe{
        [&s] { s.Setting("Sportjahr").ValueGeprueft(); },
        [&s] { s.Setting("Sportjahr").AsInteger(); },
        [&s] { s.Setting("Sportjahr").SetAsInteger(2026); },
    };
    for (const auto &zugriff : zugriffe) {
        try {
            zugriff();
            QFAIL("a settings table that is missing was used");
        } catch (const DatenbankFehler &f) {
            QVERIFY2(f.meldung().startsWith("Die Einstellungen der Datenbank können nicht gelesen oder gespeichert werden: "
                                            "ihre Tabelle EINSTELLUNGEN fehlt."),
                     qPrintable(f.meldung()));
            QVERIFY2(!f.meldung().contains("no such table"), qPrintable(f.meldung()));
        }
    }
    // The unchecked Value() still returns null without throwing, and none of the accesses
    // recreated the table.
    QVERIFY(!s.Setting("Sportjahr").Value().isValid());
    QVERIFY(!db.tabelleVorhanden("EINSTELLUNGEN"));
}

QTEST_GUILESS_MAIN(TstKemtSettings)
#include "tst_kemtsettings.moc"
