#include "database.h"
#include "datamodule.h"
#include "fehler.h"
#include "regelaufrufe.h"
#include "regelfixture.h"
#include "rueckmeldungsprotokoll.h"
#include "settings.h"
#include "testumgebung.h"

#include <QtTest>

using namespace RegelFixture;

// The rules as the forms call them, with the sport year read from the settings store: a
// read that fails stops the rule before it changes anything.
class TstRegelaufrufe : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void sportjahrNichtLesbar_data();
    void sportjahrNichtLesbar();

private:
    int anzahlStarts() { return m_dm->co_Skarbel().wert("SELECT COUNT(*) FROM ERGEBNIS").toInt(); }

    std::unique_ptr<TestUmgebung> m_umgebung;
    std::unique_ptr<TSettings> m_settings;
    std::unique_ptr<TDataModule1> m_dm;
};

void TstRegelaufrufe::init()
{
    m_umgebung = std::make_unique<TestUmgebung>();
    {
        Database db("regelaufrufe_anlegen");
        m_umgebung->oeffnen(db);
        anlegen(db);
        // Starts the rework would keep with the stored year, and delete as "too young" with 0.
        startAnlegen(db, {Adler, "110", "10"});
        startAnlegen(db, {Christ, "110", "20"});
        startAnlegen(db, {Christ, "120", "20"});
    }
    m_settings = std::make_unique<TSettings>("SKARBEL");
    m_dm = std::make_unique<TDataModule1>(*m_settings, "regelaufrufe");
    m_dm->DataModuleCreate();
    m_dm->AktIdent = Veranstaltung;
}

void TstRegelaufrufe::cleanup()
{
    m_dm.reset();
    m_settings.reset();
    m_umgebung.reset();
}

void TstRegelaufrufe::sportjahrNichtLesbar_data()
{
    QTest::addColumn<QString>("aufruf");
    QTest::newRow("ueberarbeitung") << "ueberarbeitung";
    QTest::newRow("ueberarbeitung eines mitglieds") << "mitglied";
    QTest::newRow("klassenermittlung") << "klasse";
    QTest::newRow("offene wettbewerbe") << "offen";
}

void TstRegelaufrufe::sportjahrNichtLesbar()
{
    QFETCH(QString, aufruf);
    const int vorher = anzahlStarts();
    // The engine cannot read the settings table (here: it is gone under another name).
    m_dm->co_Skarbel().ausfuehren("ALTER TABLE EINSTELLUNGEN RENAME TO EINSTELLUNGEN_WEG");

    RueckmeldungsProtokoll r;
    auto ausfuehren = [&] {
        if (aufruf == "ueberarbeitung") {
            StartdatenUeberarbeiten(*m_dm, r);
        } else if (aufruf == "mitglied") {
            StartdatenUeberarbeiten(*m_dm, r, Christ);
        } else if (aufruf == "klasse") {
            TKlassen klassen;
            KlasseErmitteln(*m_dm, "110", Christ, Veranstaltung, "N", klassen);
        } else {
            QList<ListenEintrag> liste;
            OffeneWettbewerbe(*m_dm, Christ, r, liste);
        }
    };
    QVERIFY_THROWS_EXCEPTION(DatenbankFehler, ausfuehren());
    QCOMPARE(anzahlStarts(), vorher);
    QVERIFY(r.hinweise.isEmpty());
    QCOMPARE(m_dm->co_Skarbel().transaktionsTiefe(), 0);

    // With the table back, the same rework keeps every start.
    m_dm->co_Skarbel().ausfuehren("ALTER TABLE EINSTELLUNGEN_WEG RENAME TO EINSTELLUNGEN");
    StartdatenUeberarbeiten(*m_dm, r);
    QCOMPARE(anzahlStarts(), vorher);
}

QTEST_GUILESS_MAIN(TstRegelaufrufe)
#include "tst_regelaufrufe.moc"
