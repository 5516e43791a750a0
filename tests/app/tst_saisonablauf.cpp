// One season's registration end to end, through the program's own logic classes and
// without a window: the organiser's start data read in, the program started again, the
// event chosen, starts registered, results entered, the handover protocol releasing the
// event and the club's start data written and packed. Each subsystem has its own tests;
// this one catches what only shows where they meet (the club record and sport year read
// at the start, the class the register stores against the class determination, the
// release reaching the export, the results reaching the organiser's file).

#include "archiv.h"
#include "austauschkontext.h"
#include "database.h"
#include "datamodule.h"
#include "dataset.h"
#include "fehler.h"
#include "inidatei.h"
#include "klassenermittlung.h"
#include "meisterschaft.h"
#include "rueckmeldungsprotokoll.h"
#include "settings.h"
#include "startdatenausgeben.h"
#include "startdateneinlesen.h"
#include "testumgebung.h"
#include "uebergabeprotokoll.h"
#include "veranstaltungswahl.h"
#include "win1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// The two members of the example data who register. O'Neill also starts for the second
// club in 1.30, so adding that start asks first; his apostrophe must survive every step.
const QString Groesser = QStringLiteral("92268922"); // born 1990: class 10 in 2027
const QString ONeill = QStringLiteral("80080891");   // born 1978: class 12 in 2027
const QString Luftgewehr = QStringLiteral("110");    // maximum 400 for classes 10 and 12
const QString KKGewehr = QStringLiteral("130");      // maximum 600 for classes 10 and 12
const int Kreismeisterschaft = 1;
const int Kreispokal = 2;

// The register answers the navigator's insert with its list of open disciplines and a
// silent Abbruch, as the form sees it.
bool abgefangen(const std::function<void()> &aktion)
{
    try {
        aktion();
    } catch (const Abbruch &) {
        return true;
    }
    return false;
}

} // namespace

class TstSaisonablauf : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void saisonAnmelden();

private:
    // The steps of the season, in order; each leaves the test failed when it finds a fault.
    void startdatenEinlesen();
    void neustartUndVeranstaltungWaehlen();
    void startsAnmelden();
    void ausgabeVorDerFreigabe();
    void ergebnisseUndProtokoll();
    void startdatenAusgeben();

    // The program start: a data module on the program folder, as main() creates it.
    void datenmodulStarten();
    void anmelden(const QString &mitglNr, const QStringList &disziplinen);
    void ergebnisEingeben(const QString &mitglNr, const QString &disziplin, double ergebnis);
    Protokollergebnis protokoll();

    QString wert(const QString &sql, const QVariantList &werte = {});
    QString start(const QString &mitglNr, const QString &disziplin, const QString &spalte);
    Database &db() { return m_dm->co_Skarbel(); }

    std::unique_ptr<TestUmgebung> m_umgebung;
    std::unique_ptr<TSettings> m_ini;
    std::unique_ptr<TDataModule1> m_dm;
    std::unique_ptr<Meisterschaft> m_meister;
    RueckmeldungsProtokoll m_rueckmeldung;
    QStringList m_anzeigeFehler;
    int m_freigaben = 0;
    QString m_austausch; // where the organiser's files arrive (LaufwerkEin)
    QString m_ausgabe;   // where the club's files go (LaufwerkAus)
};

void TstSaisonablauf::init()
{
    m_umgebung = std::make_unique<TestUmgebung>();
    m_ini = std::make_unique<TSettings>(QStringLiteral("SKARBEL"), m_umgebung->ordner());
    SettingsSetzen(m_ini.get());
    m_austausch = m_umgebung->ordner() + QStringLiteral("Eingang/");
    m_ausgabe = m_umgebung->ordner() + QStringLiteral("Ausgang/");
    QVERIFY(QDir().mkpath(m_austausch));
    QVERIFY(QDir().mkpath(m_ausgabe));
    m_ini->SetLaufwerkEin(m_austausch);
    m_ini->SetLaufwerkAus(m_ausgabe);
    m_anzeigeFehler.clear();
    m_freigaben = 0;
}

void TstSaisonablauf::cleanup()
{
    m_meister.reset();
    DataModule1 = nullptr;
    m_dm.reset();
    SettingsSetzen(nullptr);
    m_ini.reset();
    m_umgebung.reset();
}

void TstSaisonablauf::saisonAnmelden()
{
    // Each step builds on the one before: after a failed step the rest would only repeat it.
    const std::function<void()> schritte[] = {
        [this] { startdatenEinlesen(); },      [this] { neustartUndVeranstaltungWaehlen(); },
        [this] { startsAnmelden(); },          [this] { ausgabeVorDerFreigabe(); },
        [this] { ergebnisseUndProtokoll(); }, [this] { startdatenAusgeben(); },
    };
    for (const auto &schritt : schritte) {
        schritt();
        if (QTest::currentTestFailed())
            return;
    }
    QVERIFY2(m_anzeigeFehler.isEmpty(), qPrintable(QStringLiteral("Anzeigefehler des Registers: ")
                                                   + m_anzeigeFehler.join(QStringLiteral(" / "))));
}

// --- Helpers ---

void TstSaisonablauf::datenmodulStarten()
{
    m_dm = std::make_unique<TDataModule1>(Settings(), QStringLiteral("tst_saisonablauf"));
    DataModule1 = m_dm.get();
    m_dm->DataModuleCreate();
}

QString TstSaisonablauf::wert(const QString &sql, const QVariantList &werte)
{
    return db().wert(sql, werte).toString();
}

QString TstSaisonablauf::start(const QString &mitglNr, const QString &disziplin, const QString &spalte)
{
    QSqlQuery q = db().abfrage(
        QStringLiteral("SELECT %1 FROM ERGEBNIS WHERE Ident = ? AND MitglNr = ? AND Disziplin = ?").arg(spalte),
        {Kreismeisterschaft, mitglNr, disziplin});
    return q.next() ? q.value(0).toString() : QStringLiteral("<kein Start>");
}

// Adds the starts as the officer does on the page "Starts": the member chosen, the
// navigator's insert, the disciplines ticked in the list, "Ausführen".
void TstSaisonablauf::anmelden(const QString &mitglNr, const QStringList &disziplinen)
{
    Meisterschaft &m = *m_meister;
    QVERIFY2(m.q_Mitglied().suchen({QStringLiteral("MitglNr")}, {mitglNr}),
             qPrintable(QStringLiteral("Schritt 3: Mitglied %1 fehlt in der Mitgliederliste").arg(mitglNr)));
    QVERIFY2(abgefangen([&] { m.q_Ergebnis().einfuegen(); }),
             "Schritt 3: das Register hat das Einfügen nicht abgefangen");
    QVERIFY2(m.listeWartet() && m.aktion() == Meisterschaft::Aktion::Neuzugaenge,
             "Schritt 3: keine Liste der Neuzugänge");
    QList<int> angekreuzt;
    for (const QString &d : disziplinen) {
        int pos = -1;
        for (int i = 0; i < m.startliste().size(); ++i) {
            if (m.startliste().at(i).info.Text == d)
                pos = i;
        }
        QVERIFY2(pos >= 0, qPrintable(QStringLiteral("Schritt 3: Disziplin %1 wird Mitglied %2 nicht angeboten")
                                          .arg(d, mitglNr)));
        angekreuzt << pos;
    }
    m.ausfuehren(angekreuzt);
    QVERIFY2(!m.listeWartet(), "Schritt 3: die Liste blieb nach dem Ausführen offen");
}

// Enters a result on the page "Ergebnisse": the member, the start, the value, the post.
void TstSaisonablauf::ergebnisEingeben(const QString &mitglNr, const QString &disziplin, double ergebnis)
{
    Meisterschaft &m = *m_meister;
    QVERIFY2(m.q_Mitglied().suchen({QStringLiteral("MitglNr")}, {mitglNr}),
             qPrintable(QStringLiteral("Schritt 5: Mitglied %1 fehlt").arg(mitglNr)));
    QVERIFY2(m.q_Ergebnis().suchen({QStringLiteral("Disziplin")}, {disziplin}),
             qPrintable(QStringLiteral("Schritt 5: der Start %1/%2 fehlt in der Startliste").arg(mitglNr, disziplin)));
    Dataset &e = m.q_Ergebnis();
    e.bearbeiten();
    e.setWert(QStringLiteral("Ergebnis"), ergebnis);
    e.speichern();
}

Protokollergebnis TstSaisonablauf::protokoll()
{
    Uebergabeprotokoll p(*m_dm, m_rueckmeldung);
    p.exportFreigeben = [this] { ++m_freigaben; };
    Protokollergebnis erg;
    p.papier(&erg);
    return erg;
}

// --- Step 1: the organiser's start data ---

void TstSaisonablauf::startdatenEinlesen()
{
    datenmodulStarten();
    QVERIFY2(m_dm->Vereinsdaten.VereinNr.isEmpty(), "Schritt 1: die gelieferte Datenbank hat schon einen Verein");

    const QString quelle = TestUmgebung::quellordner() + QStringLiteral("/examples/Startdaten/");
    for (const QString &name : QDir(quelle).entryList(QDir::Files))
        QVERIFY2(QFile::copy(quelle + name, m_austausch + name), qPrintable(name));

    // The exchange dialog points the data module at the incoming folder first.
    m_dm->AktLaufwerk = m_ini->GetLaufwerkEin();
    StartdatenEinlesen einlesen(austauschKontext(*m_dm, &m_rueckmeldung));
    const Auflistung liste = einlesen.auflisten();
    QVERIFY2(liste.konfigurationGefunden(), "Schritt 1: keine Konfigurationsdatei gefunden");
    QVERIFY2(liste.eingelesene.size() == 2, "Schritt 1: die Beispieldaten nennen nicht zwei Veranstaltungen");
    const Importergebnis ergebnis = einlesen.importieren();
    QCOMPARE(ergebnis.SportjahrEin, QStringLiteral("2027"));

    QVERIFY2(wert(QStringLiteral("SELECT COUNT(*) FROM VEREIN")) == QLatin1String("2"), "Schritt 1: VEREIN");
    QVERIFY2(wert(QStringLiteral("SELECT VereinNr FROM VEREIN")) == QLatin1String("404711"),
             "Schritt 1: der eigene Verein ist nicht die erste Zeile von VEREIN");
    QVERIFY2(wert(QStringLiteral("SELECT COUNT(*) FROM MITGLIED")) == QLatin1String("20"), "Schritt 1: MITGLIED");
    QVERIFY2(wert(QStringLiteral("SELECT Name || '|' || Jahrgang || '|' || OrgMitglNr FROM MITGLIED "
                                 "WHERE MitglNr = ?"),
                  {ONeill})
                 == QStringLiteral("O'Neill|1978|80080891"),
             "Schritt 1: MITGLIED O'Neill");
    QVERIFY2(wert(QStringLiteral("SELECT COUNT(*) FROM TALBRIX")) == QLatin1String("2"), "Schritt 1: TALBRIX");
    QVERIFY2(wert(QStringLiteral("SELECT Veranstaltung || '|' || Verband FROM TALBRIX WHERE Ident = ?"),
                  {Kreismeisterschaft})
                 == QStringLiteral("Kreismeisterschaft|04"),
             "Schritt 1: TALBRIX Veranstaltung 1");
    // Nothing is released for the export before the handover protocol has checked it.
    QVERIFY2(wert(QStringLiteral("SELECT COUNT(*) FROM TALBRIX WHERE Frei = 'N'")) == QLatin1String("2"),
             "Schritt 1: eine eingelesene Veranstaltung ist schon freigegeben");
    // The classes must be worked over at the next opening of the register.
    QVERIFY2(IniDatei(m_ini->dateiPfad()).lesen(QStringLiteral("Global"), QStringLiteral("Klasse"), QString())
                 == QLatin1String("J"),
             "Schritt 1: INI Global/Klasse ist nicht J");
}

// --- Step 2: the program started again, the event chosen ---

void TstSaisonablauf::neustartUndVeranstaltungWaehlen()
{
    // The import ends the program; the next start reads the club record and sport year.
    DataModule1 = nullptr;
    m_dm.reset();
    datenmodulStarten();
    QVERIFY2(m_dm->Vereinsdaten.VereinNr == QLatin1String("404711"),
             qPrintable(QStringLiteral("Schritt 2: Vereinsnummer nach dem Neustart „%1“").arg(m_dm->Vereinsdaten.VereinNr)));
    QVERIFY2(m_dm->Vereinsdaten.Sportjahr == QLatin1String("2027"),
             qPrintable(QStringLiteral("Schritt 2: Sportjahr nach dem Neustart „%1“").arg(m_dm->Vereinsdaten.Sportjahr)));

    // The choice of the event, as the exchange dialog makes it on the data module's events.
    Dataset &talbrix = *m_dm->q_Talbrix();
    QList<int> idents;
    for (int i = 0; i < talbrix.anzahl(); ++i)
        idents << talbrix.wertIn(i, QStringLiteral("Ident")).toInt();
    QVERIFY2(idents == (QList<int>{Kreismeisterschaft, Kreispokal}),
             "Schritt 2: die Stammtabelle TALBRIX zeigt nicht die eingelesenen Veranstaltungen");
    const int zeile = Veranstaltungswahl::startzeile(idents, Settings().GetIdent());
    QVERIFY2(zeile == 0, "Schritt 2: die Auswahl beginnt nicht bei Veranstaltung 1");
    TTalbrix gewaehlt;
    gewaehlt.Ident = talbrix.wertIn(zeile, QStringLiteral("Ident")).toInt();
    gewaehlt.Behindert = talbrix.wertIn(zeile, QStringLiteral("Behindert")).toString();
    gewaehlt.Veranstaltung = talbrix.wertIn(zeile, QStringLiteral("Veranstaltung")).toString();
    Veranstaltungswahl::speichern(m_dm->settings(), gewaehlt);

    // The main window takes the current event from the INI file.
    m_dm->AktIdent = Settings().GetIdent();
    m_dm->AktBehindert = Settings().GetBehindert();
    m_dm->AktVeranstaltung = Settings().GetVeranstaltung();
    QVERIFY2(m_dm->AktIdent == Kreismeisterschaft && m_dm->AktVeranstaltung == QLatin1String("Kreismeisterschaft")
                 && m_dm->AktBehindert == QLatin1String("N"),
             "Schritt 2: die gewählte Veranstaltung kam nicht über die INI-Datei an");
}

// --- Step 3: starts registered ---

void TstSaisonablauf::startsAnmelden()
{
    m_meister = std::make_unique<Meisterschaft>(*m_dm, m_rueckmeldung);
    connect(m_meister.get(), &Meisterschaft::anzeigeFehler, this,
            [this](const QString &meldung) { m_anzeigeFehler << meldung; });
    m_meister->setSeite(Meisterschaft::Starts);
    m_meister->oeffnen();
    QVERIFY2(m_ini->GetKlasse() == QLatin1String("N"),
             "Schritt 3: die Überarbeitung nach dem Einlesen wurde nicht als erledigt vermerkt");
    QVERIFY2(m_meister->q_Mitglied().anzahl() == 20, "Schritt 3: das Register listet nicht alle Mitglieder");

    anmelden(Groesser, {Luftgewehr, KKGewehr});
    if (QTest::currentTestFailed())
        return;
    QVERIFY2(m_rueckmeldung.fragen.isEmpty() && m_rueckmeldung.warnfragen.isEmpty(),
             "Schritt 3: Frage beim Start eines Mitglieds nur dieses Vereins");
    anmelden(ONeill, {Luftgewehr, KKGewehr});
    if (QTest::currentTestFailed())
        return;
    // O'Neill starts in 1.30 for the other club only: the officer is warned and says Yes.
    QVERIFY2(m_rueckmeldung.fragen.isEmpty() && m_rueckmeldung.warnfragen.size() == 1
                 && m_rueckmeldung.warnfragen.first().contains(QStringLiteral("1.30")),
             qPrintable(QStringLiteral("Schritt 3: Fragen zum Start für einen anderen Verein: ")
                        + m_rueckmeldung.warnfragen.join(QStringLiteral(" / "))));

    QVERIFY2(wert(QStringLiteral("SELECT COUNT(*) FROM ERGEBNIS")) == QLatin1String("4"),
             "Schritt 3: nicht genau vier Starts angelegt");
    // Each start carries the class the class determination gives for its member and
    // discipline in the sport year of the club record, the club and a result of 0.
    Klassenermittlung ermittlung(db(), Kreismeisterschaft, m_dm->Vereinsdaten.Sportjahr.toInt());
    const QList<std::pair<QString, QString>> erwarteteKlassen{{Groesser, QStringLiteral("10")},
                                                              {ONeill, QStringLiteral("12")}};
    for (const auto &[mitglNr, klasse] : erwarteteKlassen) {
        for (const QString &d : {Luftgewehr, KKGewehr}) {
            TKlassen klassen;
            ermittlung.ermitteln(d, mitglNr, QString(), klassen);
            const QString ermittelt = ErsteKlasse(klassen[KlassenEinzel]);
            const QString gespeichert = start(mitglNr, d, QStringLiteral("EKlasse"));
            QVERIFY2(gespeichert == ermittelt && ermittelt == klasse,
                     qPrintable(QStringLiteral("Schritt 3: Start %1/%2 hat Klasse „%3“, ermittelt „%4“, erwartet „%5“")
                                    .arg(mitglNr, d, gespeichert, ermittelt, klasse)));
            QVERIFY2(start(mitglNr, d, QStringLiteral("VereinNr")) == QLatin1String("404711")
                         && start(mitglNr, d, QStringLiteral("OrgMitglNr")) == mitglNr
                         && start(mitglNr, d, QStringLiteral("Ergebnis")) == QLatin1String("0"),
                     qPrintable(QStringLiteral("Schritt 3: Start %1/%2: Verein, Verbandsnummer oder Ergebnis").arg(mitglNr, d)));
        }
    }
}

// --- Step 4: no export before the release ---

void TstSaisonablauf::ausgabeVorDerFreigabe()
{
    m_dm->AktLaufwerk = m_ini->GetLaufwerkAus();
    StartdatenAusgeben ausgabe(austauschKontext(*m_dm, &m_rueckmeldung));
    QVERIFY2(ausgabe.nichtFreigegebeneVorhanden(),
             "Schritt 4: vor dem Übergabeprotokoll gilt keine Veranstaltung als nicht freigegeben");
}

// --- Step 5: results and the handover protocol ---

void TstSaisonablauf::ergebnisseUndProtokoll()
{
    m_meister->setSeite(Meisterschaft::Ergebnisse);
    ergebnisEingeben(Groesser, Luftgewehr, 385.5);
    ergebnisEingeben(Groesser, KKGewehr, 560.25); // stored rounded to one decimal
    ergebnisEingeben(ONeill, Luftgewehr, 371.4);
    if (QTest::currentTestFailed())
        return;

    // One result still 0: the protocol finds the error and releases nothing.
    Protokollergebnis erg = protokoll();
    QVERIFY2(erg.fehler && erg.fehlendeErgebnisse == 1 && !erg.freigegeben,
             qPrintable(QStringLiteral("Schritt 5: Protokoll mit fehlendem Ergebnis: Fehler %1, fehlend %2, frei %3")
                            .arg(erg.fehler)
                            .arg(erg.fehlendeErgebnisse)
                            .arg(erg.freigegeben)));
    QVERIFY2(wert(QStringLiteral("SELECT Frei FROM TALBRIX WHERE Ident = ?"), {Kreismeisterschaft}) == QLatin1String("N")
                 && m_freigaben == 0,
             "Schritt 5: ein Protokoll mit Fehlern hat die Veranstaltung freigegeben");

    // A result over the maximum of 1.30 (600) is refused and keeps the officer on the start.
    try {
        ergebnisEingeben(ONeill, KKGewehr, 600.1);
        QFAIL("Schritt 5: ein Ergebnis über dem Höchstwert wurde gespeichert");
    } catch (const Fehler &f) {
        QVERIFY2(f.meldung() == QStringLiteral("Das eingegebene Ergebnis ist zu groß"),
                 qPrintable(QStringLiteral("Schritt 5: Meldung „%1“").arg(f.meldung())));
    }
    QVERIFY2(m_meister->q_Ergebnis().wirdBearbeitet(), "Schritt 5: die abgelehnte Eingabe wurde verworfen");
    QVERIFY2(start(ONeill, KKGewehr, QStringLiteral("Ergebnis")) == QLatin1String("0"),
             "Schritt 5: das zu große Ergebnis steht in der Datenbank");
    m_meister->q_Ergebnis().setWert(QStringLiteral("Ergebnis"), 587.6);
    m_meister->q_Ergebnis().speichern();
    QVERIFY2(start(Groesser, KKGewehr, QStringLiteral("Ergebnis")) == QLatin1String("560.3"),
             qPrintable(QStringLiteral("Schritt 5: gerundetes Ergebnis „%1“")
                            .arg(start(Groesser, KKGewehr, QStringLiteral("Ergebnis")))));

    // Complete now: the protocol releases event 1 for the export, and only event 1.
    erg = protokoll();
    QVERIFY2(!erg.fehler && erg.freigegeben && erg.fehlendeErgebnisse == 0,
             qPrintable(QStringLiteral("Schritt 5: vollständige Meldung: Fehler %1, fehlend %2, frei %3")
                            .arg(erg.fehler)
                            .arg(erg.fehlendeErgebnisse)
                            .arg(erg.freigegeben)));
    QVERIFY2(erg.starter == 2 && erg.starts == 4 && erg.abmeldungen == 0,
             qPrintable(QStringLiteral("Schritt 5: Statistik %1 Starter, %2 Starts, %3 Abmeldungen")
                            .arg(erg.starter)
                            .arg(erg.starts)
                            .arg(erg.abmeldungen)));
    QVERIFY2(wert(QStringLiteral("SELECT Frei FROM TALBRIX WHERE Ident = ?"), {Kreismeisterschaft}) == QLatin1String("J"),
             "Schritt 5: Veranstaltung 1 wurde nicht freigegeben");
    QVERIFY2(wert(QStringLiteral("SELECT Frei FROM TALBRIX WHERE Ident = ?"), {Kreispokal}) == QLatin1String("N"),
             "Schritt 5: Veranstaltung 2 wurde mit freigegeben");
    QVERIFY2(m_freigaben == 1, "Schritt 5: das Hauptfenster erfuhr nichts von der Freigabe");
}

// --- Step 6: the club's start data written and packed ---

void TstSaisonablauf::startdatenAusgeben()
{
    m_dm->AktLaufwerk = m_ini->GetLaufwerkAus();
    StartdatenAusgeben ausgabe(austauschKontext(*m_dm, &m_rueckmeldung));
    // Event 2 is still not released: the dialog asks, the officer writes the released one.
    QVERIFY2(ausgabe.nichtFreigegebeneVorhanden(), "Schritt 6: Veranstaltung 2 gilt als freigegeben");
    const Ausgabeergebnis erg = ausgabe.schreiben(true);

    const QString cfg = m_ausgabe + QStringLiteral("404711.CFG");
    const QString mitglieder = m_ausgabe + QStringLiteral("M27404711M.ASC");
    const QString starts = m_ausgabe + QStringLiteral("S27404711M.ASC");
    const QString archiv = m_ausgabe + QStringLiteral("404711.ZIP");
    for (const QString &datei : {cfg, mitglieder, starts, archiv})
        QVERIFY2(QFileInfo(datei).isFile(), qPrintable(QStringLiteral("Schritt 6: „%1“ fehlt").arg(datei)));
    QVERIFY2(erg.startdatei == starts && erg.archiv == archiv, "Schritt 6: Dateinamen des Ergebnisses");
    QVERIFY2(erg.veranstaltungen == 1 && erg.mitglieder == 2 && erg.starts == 4,
             qPrintable(QStringLiteral("Schritt 6: %1 Veranstaltungen, %2 Mitglieder, %3 Starts geschrieben")
                            .arg(erg.veranstaltungen)
                            .arg(erg.mitglieder)
                            .arg(erg.starts)));

    // The start file as the organiser reads it: Windows-1252, CR LF, one line per start
    // ordered by member number and discipline, the result with a decimal comma.
    QFile f(starts);
    QVERIFY2(f.open(QIODevice::ReadOnly), "Schritt 6: Startdatei nicht lesbar");
    const QString text = Win1252::dekodieren(f.readAll());
    QVERIFY2(text.endsWith(QStringLiteral("\r\n")), "Schritt 6: die Startdatei endet nicht mit CR LF");
    QStringList zeilen = text.split(QStringLiteral("\r\n"));
    zeilen.removeLast();
    // In the order of the member numbers.
    const QList<QStringList> erwartet{
        {QStringLiteral("0080080891"), Luftgewehr, QStringLiteral("12"), QStringLiteral("371,4")},
        {QStringLiteral("0080080891"), KKGewehr, QStringLiteral("12"), QStringLiteral("587,6")},
        {QStringLiteral("0092268922"), Luftgewehr, QStringLiteral("10"), QStringLiteral("385,5")},
        {QStringLiteral("0092268922"), KKGewehr, QStringLiteral("10"), QStringLiteral("560,3")},
    };
    QVERIFY2(zeilen.size() == erwartet.size(),
             qPrintable(QStringLiteral("Schritt 6: Startdatei mit %1 Zeilen:\n").arg(zeilen.size()) + text));
    for (int i = 0; i < zeilen.size(); ++i) {
        const QStringList felder = zeilen.at(i).split(u'|');
        QVERIFY2(felder.size() >= 19, qPrintable(QStringLiteral("Schritt 6: Startzeile „%1“").arg(zeilen.at(i))));
        // Key, discipline, class, result; the club (field 15) and the event (field 19).
        const QStringList gelesen{felder.at(0), felder.at(1).trimmed(), felder.at(2).trimmed(), felder.at(3).trimmed()};
        QVERIFY2(gelesen == erwartet.at(i) && felder.at(14).trimmed() == QLatin1String("404711")
                     && felder.at(18) == QLatin1String("01"),
                 qPrintable(QStringLiteral("Schritt 6: Startzeile %1 „%2“").arg(i + 1).arg(zeilen.at(i))));
    }

    // The archive holds the three files of this delivery and nothing else.
    QStringList eintraege = Archiv::eintraege(archiv);
    eintraege.sort();
    QVERIFY2(eintraege == (QStringList{QStringLiteral("404711.CFG"), QStringLiteral("M27404711M.ASC"),
                                       QStringLiteral("S27404711M.ASC")}),
             qPrintable(QStringLiteral("Schritt 6: Archiv enthält ") + eintraege.join(QStringLiteral(", "))));
}

QTEST_MAIN(TstSaisonablauf)
#include "tst_saisonablauf.moc"
