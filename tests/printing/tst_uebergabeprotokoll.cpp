/*
 * Checks the handover protocol in its two outputs: papier builds a Berichtsdokument, and rtf
 * writes an RTF file named after the club number into the configured output folder. Each test
 * prepares starts, teams, withdrawals, settings and files in a fresh DruckUmgebung, runs the
 * protocol and inspects the returned Protokollergebnis, the printed texts or file bytes, the Frei
 * column of the event and how often the exportFreigeben callback ran. Together they set which data
 * counts as an error, that an error or a missing event keeps the event from being released, and
 * how file names, the overwrite question, missing folders, read-only files and failed writes are
 * handled. SicheresSchreiben::fehlerErzwingen lets a test force a write error, and cleanup resets
 * it with (0, 0) after each test.
 */
#include "druckumgebung.h"

#include "fehler.h"
#include "rtfschreiber.h"
#include "sicheredatei.h"
#include "uebergabeprotokoll.h"

#include <QDir>
#include <cerrno>
#include <sys/stat.h>
#include <QFile>
#include <QtTest>

using namespace RegelFixture;

// The handover protocol: its checks, its statistics, the release of the event and the RTF file.
class TstUebergabeprotokoll : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void fehlerfreiGibtFrei();
    void fehlerVerhindernFreigabe_data();
    void fehlerVerhindernFreigabe();
    void fehlerNimmtFreigabeNichtZurueck();
    void mannschaftenInIhremAbschnitt();
    void ohneStartsFehlerfrei();
    void statistik();
    void einzelstarterNameNurEinmal();
    void seitenumbruchWiederholtKopf();
    void spaltentitelUngeschnitten();
    void jahrgangKeineZahl();
    void ohneVeranstaltungKeineFreigabe_data();
    void ohneVeranstaltungKeineFreigabe();
    void steuerzeichenInTexten_data();
    void steuerzeichenInTexten();

    void rtfDatei();
    void rtfUeberschreiben_data();
    void rtfUeberschreiben();
    void rtfOrdnerAnlegen();
    void rtfZielNichtBeschreibbar_data();
    void rtfZielNichtBeschreibbar();
    void rtfOhneStartsLaesstDateiInRuhe();
    void rtfDateiname_data();
    void rtfDateiname();
    void rtfOhneVerein_data();
    void rtfOhneVerein();
    void rtfSchreibgeschuetzt();
    void rtfSpaltenJeZeile();

private:
    // Runs the paper protocol with the counting release hook and, when given, hands back all page
    // texts and the page count; pass nullptr for what is not needed.
    Protokollergebnis papier(QStringList *texte = nullptr, int *seiten = nullptr);

    std::unique_ptr<DruckUmgebung> m_u;
    // Counts calls of exportFreigeben; tests compare it with erg.freigegeben and the Frei column.
    int m_freigaben = 0;
};

void TstUebergabeprotokoll::init()
{
    m_u = std::make_unique<DruckUmgebung>();
    // Reset here because the member outlives a single test function, unlike the environment.
    m_freigaben = 0;
}

void TstUebergabeprotokoll::cleanup()
{
    // Resetting the forced write error before anything else keeps a test that stops midway from
    // leaving a failing writer for the next test.
    SicheresSchreiben::fehlerErzwingen(0, 0);
    m_u.reset();
}

Protokollergebnis TstUebergabeprotokoll::papier(QStringList *texte, int *seiten)
{
    Uebergabeprotokoll p(*m_u->datenmodul, m_u->rueckmeldung);
    // The hook only counts, so a test can tell whether the protocol released the export and how
    // often.
    p.exportFreigeben = [this] { ++m_freigaben; };
    Protokollergebnis erg;
    // papier fills erg through the pointer and returns the printed report.
    const Berichtsdokument dok = p.papier(&erg);
    if (texte)
        for (int i = 1; i <= dok.seitenzahl(); ++i)
            *texte << dok.texte(i);
    if (seiten)
        *seiten = dok.seitenzahl();
    return erg;
}

void TstUebergabeprotokoll::fehlerfreiGibtFrei()
{
    // Builds the fixture's team of three in class 10, listed later as Adler, Brand and Christ.
    m_u->vollstaendigeMannschaft();
    QStringList texte;
    const Protokollergebnis erg = papier(&texte);
    QVERIFY(!erg.fehler);
    QVERIFY(erg.freigegeben);
    QCOMPARE(erg.mannschaften, 1);
    QCOMPARE(m_freigaben, 1);
    // "J" for the current event only; the other event's row keeps "N".
    QCOMPARE(m_u->frei(), QStringLiteral("J"));
    QCOMPARE(m_u->frei(AndereVeranstaltung), QStringLiteral("N")); // only the current event
    QVERIFY(texte.contains(QStringLiteral("Keine Fehler in den Meldungen gefunden.")));
    // Compared as one whole text, spacing before the comma included, so any change to its format
    // fails here.
    QVERIFY(texte.contains(QStringLiteral("Hiermit bestätigt der Verein 4711 SV Fixtur , dass jeder Starter,")));
    QVERIFY(!texte.contains(QStringLiteral(
        "In der Meldung sind Fehler enthalten. Eine Weitergabe der Daten ist nicht möglich.")));
    // Status text and progress are cleared when the protocol is done.
    QVERIFY(m_u->rueckmeldung.statusTexte.contains(QStringLiteral("Übergabeprotokoll erstellen")));
    QCOMPARE(m_u->rueckmeldung.aktuellerStatus, QString());
    // Progress reached 100 during the run, and aktuellerFortschritt is back at 0 afterwards.
    QCOMPARE(m_u->rueckmeldung.fortschritte.contains(100), true);
    QCOMPARE(m_u->rueckmeldung.aktuellerFortschritt, 0);
}

void TstUebergabeprotokoll::fehlerVerhindernFreigabe_data()
{
    // fall selects the data set-up below, fehler and mannschaften are the expected results, and
    // text is a line the printout must contain, or empty for none.
    QTest::addColumn<QString>("fall");
    QTest::addColumn<bool>("fehler");
    QTest::addColumn<int>("mannschaften");
    QTest::addColumn<QString>("text");
    // In these cases a team of three passes; two members (zuKlein) or four (zuGross) count as an
    // error.
    QTest::newRow("Mannschaft zu klein") << "zuKlein" << true << 1 << "";
    QTest::newRow("Mannschaft zu groß") << "zuGross" << true << 1 << "";
    // A result of 0 counts as a missing club championship result, and so does no result at all,
    // whether or not the start is withdrawn.
    QTest::newRow("Ergebnis 0") << "ohneErgebnis" << true << 1
                                << "Bei 1 Starts, fehlt das Vereinsmeisterschaftsergebnis !!!";
    QTest::newRow("abgemeldet mit Ergebnis 0") << "abgemeldetOhneErgebnis" << true << 1
                                               << "Bei 1 Starts, fehlt das Vereinsmeisterschaftsergebnis !!!";
    QTest::newRow("Ergebnis NULL") << "ergebnisNull" << true << 1
                                   << "Bei 1 Starts, fehlt das Vereinsmeisterschaftsergebnis !!!";
    QTest::newRow("abgemeldet mit Ergebnis NULL") << "abgemeldetErgebnisNull" << true << 1
                                                  << "Bei 1 Starts, fehlt das Vereinsmeisterschaftsergebnis !!!";
    // Eck's missing result in 110 and Fink's 0 in 120 add up to one message with a count of 2.
    QTest::newRow("NULL und 0 zählen zusammen") << "nullUndNull" << true << 1
                                                << "Bei 2 Starts, fehlt das Vereinsmeisterschaftsergebnis !!!";
    // A withdrawn member still counts in the team, so the team stays complete and there is no
    // error.
    QTest::newRow("abgemeldet zählt in der Mannschaft") << "abgemeldetInMannschaft" << false << 1 << "";
    QTest::newRow("Klasse ohne Wertung") << "ohneWertung" << false << 0 << "";
    // Team numbers compare as the column does: "a" and "A" are one team of three, listed
    // in two groups because their texts differ.
    QTest::newRow("Nummer in anderer Schreibweise") << "nummerGrossKlein" << false << 2 << "";
    // Fink alone in team 2 forms a second, incomplete team: two teams are counted and the protocol
    // has an error.
    QTest::newRow("zwei Mannschaften getrennt gezählt") << "zweiMannschaften" << true << 2 << "";
}

void TstUebergabeprotokoll::fehlerVerhindernFreigabe()
{
    QFETCH(QString, fall);
    QFETCH(bool, fehler);
    QFETCH(int, mannschaften);
    QFETCH(QString, text);
    const QString lg = QStringLiteral("110");
    const QString k10 = QStringLiteral("10");
    if (fall == QStringLiteral("zuKlein")) {
        m_u->start(Adler, lg, k10, 280, lg, k10, QStringLiteral("1"));
        m_u->start(Brand, lg, k10, 281, lg, k10, QStringLiteral("1"));
    } else if (fall == QStringLiteral("zuGross")) {
        m_u->vollstaendigeMannschaft();
        // A fourth member joins team 1.
        m_u->start(Fink, lg, QStringLiteral("20"), 270, lg, k10, QStringLiteral("1"));
    } else if (fall == QStringLiteral("ohneErgebnis")) {
        m_u->vollstaendigeMannschaft();
        m_u->start(Eck, lg, QStringLiteral("11"), 0);
    } else if (fall == QStringLiteral("abgemeldetOhneErgebnis")) {
        m_u->vollstaendigeMannschaft();
        m_u->start(Eck, lg, QStringLiteral("11"), 0);
        m_u->abmelden(Eck, lg);
    } else if (fall == QStringLiteral("ergebnisNull")) {
        m_u->vollstaendigeMannschaft();
        m_u->start(Eck, lg, QStringLiteral("11"), 270);
        m_u->ohneErgebnis(Eck, lg);
    } else if (fall == QStringLiteral("abgemeldetErgebnisNull")) {
        m_u->vollstaendigeMannschaft();
        m_u->start(Eck, lg, QStringLiteral("11"), 270);
        m_u->ohneErgebnis(Eck, lg);
        m_u->abmelden(Eck, lg);
    } else if (fall == QStringLiteral("nullUndNull")) {
        m_u->vollstaendigeMannschaft();
        m_u->start(Eck, lg, QStringLiteral("11"), 270);
        m_u->ohneErgebnis(Eck, lg);
        m_u->start(Fink, QStringLiteral("120"), QStringLiteral("20"), 0);
    } else if (fall == QStringLiteral("abgemeldetInMannschaft")) {
        m_u->vollstaendigeMannschaft();
        m_u->abmelden(Brand, lg);
    } else if (fall == QStringLiteral("nummerGrossKlein")) {
        m_u->start(Adler, lg, k10, 280, lg, k10, QStringLiteral("a"));
        m_u->start(Brand, lg, k10, 281, lg, k10, QStringLiteral("a"));
        m_u->start(Christ, lg, QStringLiteral("20"), 282, lg, k10, QStringLiteral("A"));
    } else if (fall == QStringLiteral("zweiMannschaften")) {
        m_u->vollstaendigeMannschaft();
        m_u->start(Fink, lg, QStringLiteral("20"), 270, lg, k10, QStringLiteral("2"));
    } else if (fall == QStringLiteral("ohneWertung")) {
        // Juniors (class 50) count no team members: such a team is listed nowhere.
        m_u->start(Dorn, lg, QStringLiteral("50"), 250, lg, QStringLiteral("50"), QStringLiteral("1"));
    }
    QStringList texte;
    const Protokollergebnis erg = papier(&texte);
    QCOMPARE(erg.fehler, fehler);
    QCOMPARE(erg.mannschaften, mannschaften);
    QCOMPARE(erg.freigegeben, !fehler);
    // The hook runs exactly once when there is no error and never when there is one.
    QCOMPARE(m_freigaben, fehler ? 0 : 1);
    QCOMPARE(m_u->frei(), fehler ? QStringLiteral("N") : QStringLiteral("J"));
    QCOMPARE(texte.contains(QStringLiteral(
                 "In der Meldung sind Fehler enthalten. Eine Weitergabe der Daten ist nicht möglich.")),
             fehler);
    // On failure the joined texts show what was printed instead.
    if (!text.isEmpty())
        QVERIFY2(texte.contains(text), qPrintable(texte.join(u'|')));
}

void TstUebergabeprotokoll::mannschaftenInIhremAbschnitt()
{
    // A complete team, an incomplete one and a single starter, each in its own section.
    const QString lg = QStringLiteral("110");
    const QString k10 = QStringLiteral("10");
    // Eck and, below, Fink make team 2 with only two members, next to the complete team 1; Dorn
    // starts without a team.
    m_u->start(Eck, lg, QStringLiteral("11"), 270, lg, k10, QStringLiteral("2"));
    m_u->vollstaendigeMannschaft();
    m_u->start(Fink, lg, QStringLiteral("20"), 260, lg, k10, QStringLiteral("2"));
    m_u->start(Dorn, lg, QStringLiteral("50"), 250);
    QStringList texte;
    const Protokollergebnis erg = papier(&texte);
    QVERIFY(erg.fehler);
    QCOMPARE(erg.mannschaften, 2);
    // indexOf compares whole strings, so "Mannschaften" finds the heading itself and not
    // "unvollständige Mannschaften".
    const qsizetype vollstaendig = texte.indexOf(QStringLiteral("Mannschaften"));
    const qsizetype unvollstaendig = texte.indexOf(QStringLiteral("unvollständige Mannschaften"));
    const qsizetype einzeln = texte.indexOf(QStringLiteral("Einzelstarter"));
    QVERIFY(vollstaendig >= 0 && vollstaendig < unvollstaendig && unvollstaendig < einzeln);
    // Picks the "Surname, First name" cells, the only texts with ", ", between two section
    // headings.
    const auto namen = [&texte](qsizetype von, qsizetype bis) {
        QStringList n;
        for (const QString &t : texte.mid(von, bis - von))
            if (t.contains(QStringLiteral(", ")))
                n << t;
        return n;
    };
    QCOMPARE(namen(vollstaendig, unvollstaendig),
             (QStringList{"Adler, Bernd", "Brand, Carl", "Christ, Dieter"}));
    QCOMPARE(namen(unvollstaendig, einzeln), (QStringList{"Eck, Frieda", "Fink, Georg"}));
}

void TstUebergabeprotokoll::fehlerNimmtFreigabeNichtZurueck()
{
    // The event is released before the run; an error must leave Frei at "J" and must not call the
    // hook.
    m_u->db().ausfuehren(QStringLiteral("UPDATE TALBRIX SET Frei = 'J'"));
    m_u->start(Adler, QStringLiteral("110"), QStringLiteral("10"), 0);
    const Protokollergebnis erg = papier();
    QVERIFY(erg.fehler);
    QCOMPARE(m_u->frei(), QStringLiteral("J"));
    QCOMPARE(m_freigaben, 0);
}

// With no starts there is nothing wrong: the event is released and one page still shows every
// heading and the statistics.
void TstUebergabeprotokoll::ohneStartsFehlerfrei()
{
    QStringList texte;
    int seiten = 0;
    const Protokollergebnis erg = papier(&texte, &seiten);
    QVERIFY(!erg.fehler);
    QCOMPARE(m_u->frei(), QStringLiteral("J"));
    QCOMPARE(seiten, 1);
    for (const char *t : {"Mannschaften", "unvollständige Mannschaften", "Einzelstarter", "Statistik",
                          "Anzahl Starter", "Seite 1"})
        QVERIFY2(texte.contains(QString::fromUtf8(t)), t);
}

void TstUebergabeprotokoll::statistik()
{
    const QString lg = QStringLiteral("110");
    m_u->vollstaendigeMannschaft();
    m_u->start(Adler, QStringLiteral("120"), QStringLiteral("10"), 350);
    m_u->start(Eck, lg, QStringLiteral("11"), 270);
    m_u->abmelden(Eck, lg);                          // every start withdrawn: still a member counted
    m_u->start(Fink, lg, QStringLiteral("20"), 260);
    m_u->abmelden(Fink, lg, QString());              // an empty mark counts as withdrawal
    // A start whose class has no row for the event counts here, though no list shows it.
    m_u->start(Ohm, QStringLiteral("111"), QStringLiteral("99"), 300);
    QStringList texte;
    const Protokollergebnis erg = papier(&texte);
    // Six members: the team of three plus Eck, Fink and Ohm, with Adler's second start adding no
    // member. Seven starts less the two withdrawals of Eck and Fink give 5, Ohm's start included.
    QCOMPARE(erg.starter, 6);
    QCOMPARE(erg.starts, 5);
    QCOMPARE(erg.abmeldungen, 2);
    QCOMPARE(erg.mannschaften, 1);
    const int i = texte.indexOf(QStringLiteral("Anzahl Abmeldungen"));
    QVERIFY(i >= 0);
    // Each statistics row prints its label followed by its value.
    QCOMPARE(texte.mid(i, 8), (QStringList{"Anzahl Abmeldungen", "2", "Anzahl Starter", "6", "Anzahl Starts", "5",
                                           "Anzahl Mannschaften", "1"}));
    QVERIFY(!texte.contains(QStringLiteral("Ohm, Paul")));
}

void TstUebergabeprotokoll::einzelstarterNameNurEinmal()
{
    m_u->start(Brand, QStringLiteral("110"), QStringLiteral("10"), 280);
    m_u->start(Brand, QStringLiteral("120"), QStringLiteral("10"), 95.5);
    m_u->start(Brand, QStringLiteral("150"), QStringLiteral("10"), 100);
    m_u->abmelden(Brand, QStringLiteral("150"));
    QStringList texte;
    papier(&texte);
    QCOMPARE(texte.count(QStringLiteral("Brand, Carl")), 1);
    const int i = texte.indexOf(QStringLiteral("Brand, Carl"));
    // Name, age, discipline, class, (no team), result; then the next rows without name.
    QCOMPARE(texte.mid(i, 13), (QStringList{"Brand, Carl", "40", "Luftgewehr", "10", "280", "Luftpistole", "10",
                                            "95,5", "Sportpistole", "10", "100", "X", "Statistik"}));
}

void TstUebergabeprotokoll::seitenumbruchWiederholtKopf()
{
    // 70 rows of one class push the single-starter section onto a second page.
    for (int i = 0; i < 70; ++i) {
        const QString nr = QStringLiteral("9%1").arg(i, 7, 10, QLatin1Char('0'));
        RegelFixture::mitgliedAnlegen(m_u->db(), nr, QStringLiteral("Zander%1").arg(i, 2, 10, QLatin1Char('0')),
                                      QStringLiteral("Uwe"), QStringLiteral("1990"), QStringLiteral("M"),
                                      QStringLiteral("N"));
        m_u->start(nr, QStringLiteral("110"), QStringLiteral("10"), 200 + i);
    }
    Uebergabeprotokoll p(*m_u->datenmodul, m_u->rueckmeldung);
    const Berichtsdokument dok = p.papier();
    QVERIFY(dok.seitenzahl() >= 2);
    // Each page carries its own page number.
    for (int s = 1; s <= dok.seitenzahl(); ++s)
        QVERIFY(dok.texte(s).contains(QStringLiteral("Seite %1").arg(s)));
    // The continuation page starts with the column titles before the next row.
    const QStringList zwei = dok.texte(2);
    const int kopf = zwei.indexOf(QStringLiteral("Name"));
    QVERIFY(kopf >= 0);
    QCOMPARE(zwei.mid(kopf, 7),
             (QStringList{"Name", "Alter", "Wettbewerb", "Klasse", "MS", "Ergebnis", "Abm."}));
    // The row right after the titles is a start row, so the continuation page does not open with a
    // blank spacer.
    QVERIFY(zwei.at(kopf + 7).startsWith(QStringLiteral("Zander")));
    // Every row stays inside the section.
    for (const Element &e : dok.seiten.at(0).texte)
        if (e.text.startsWith(QStringLiteral("Zander")))
            QVERIFY(e.a.y() < Berichtsdokument::Hoehe - 2.0);
}

void TstUebergabeprotokoll::spaltentitelUngeschnitten()
{
    // "Ergebnis" is a little wider than its 1.5-cm cell less the two margins: the cell's box,
    // not its margins, is what a text is cut at, so the title shows whole.
    Uebergabeprotokoll p(*m_u->datenmodul, m_u->rueckmeldung);
    const Berichtsdokument dok = p.papier();
    int titel = 0;
    for (const Element &e : dok.seiten.at(0).texte) {
        // Only elements with a cell box are checked; with no starts these are the boxed titles and
        // the statistics cells.
        if (e.zelle.isEmpty())
            continue;
        QVERIFY2(ganzSichtbar(e), qPrintable(e.text));
        ++titel;
    }
    // 3 × 7 + 4 × 2 = 29: seven column titles in each of the three section headings, plus label
    // and value in each of the four statistics rows.
    QCOMPARE(titel, 3 * 7 + 4 * 2); // three heading rows and the statistics (titles are never cut)
}

void TstUebergabeprotokoll::jahrgangKeineZahl()
{
    m_u->start(Lind, QStringLiteral("110"), QStringLiteral("10"), 280);
    Uebergabeprotokoll p(*m_u->datenmodul, m_u->rueckmeldung);
    p.exportFreigeben = [this] { ++m_freigaben; };
    try {
        p.papier();
        QFAIL("kein Fehler");
    } catch (const Fehler &f) {
        // The member is named, so the officer knows whom to mend.
        QCOMPARE(f.meldung(),
                 QStringLiteral("Der Jahrgang „19x0“ des Mitglieds Lind, Max (Nr. 00000012) ist keine ganze Zahl."));
    }
    // A failed protocol releases nothing: Frei stays "N", the hook is not called and the status
    // text is cleared.
    QCOMPARE(m_u->frei(), QStringLiteral("N"));
    QCOMPARE(m_freigaben, 0);
    QCOMPARE(m_u->rueckmeldung.aktuellerStatus, QString());
}

void TstUebergabeprotokoll::rtfDatei()
{
    // The folder ends in "/" because the file path is the folder plus "4711.RTF", as the expected
    // path shows.
    const QString ziel = m_u->ordner.datei(QStringLiteral("Aus/"));
    QDir().mkpath(ziel);
    m_u->ini().SetLaufwerkAus(ziel);
    m_u->vollstaendigeMannschaft();
    Uebergabeprotokoll p(*m_u->datenmodul, m_u->rueckmeldung);
    p.exportFreigeben = [this] { ++m_freigaben; };
    Protokollergebnis erg;
    const QString pfad = p.rtf(&erg);
    // The file is named after the club number on the starts, 4711, with an upper-case extension.
    QCOMPARE(pfad, ziel + QStringLiteral("4711.RTF"));
    QVERIFY(erg.freigegeben);
    QCOMPARE(m_freigaben, 1);
    QCOMPARE(m_u->frei(), QStringLiteral("J"));
    QFile f(pfad);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    QVERIFY(bytes.startsWith("{\\rtf1\\ansi\\ansicpg1252"));
    QVERIFY(bytes.endsWith("}\r\n"));
    // CR LF only, plain ASCII with the umlauts escaped as Windows-1252 bytes.
    QCOMPARE(bytes.count("\n"), bytes.count("\r\n"));
    QCOMPARE(bytes.count("\r"), bytes.count("\r\n"));
    for (const char c : bytes)
        QVERIFY(static_cast<uchar>(c) < 0x80);
    // \'e4 is RTF's escape for byte E4, which is ä in code page 1252, so "ä" never appears as a
    // raw byte.
    QVERIFY(bytes.contains("unvollst\\'e4ndige Mannschaften"));
    // A 28-underscore field in 10-pt type; RTF's \fs gives the size in half-points.
    QVERIFY(bytes.contains("\\tab{\\fs20 " + QByteArray(28, '_') + "}\\par"));
    QVERIFY(bytes.contains("Keine Fehler in den Meldungen gefunden."));
    QVERIFY(bytes.contains("Hiermit best\\'e4tigt der Verein 4711 SV Fixtur , dass jeder Starter,"));
    // RTF has no page header or footer.
    QVERIFY(!bytes.contains("Seite 1"));
    // Page numbers and print dates belong only to the paper version.
    QVERIFY(!bytes.contains("Gedruckt am"));
}

void TstUebergabeprotokoll::rtfUeberschreiben_data()
{
    // ja is the answer given to the overwrite question; LaufwAuswahl is set to "N" or "J", and a
    // "no" is tested with both.
    QTest::addColumn<bool>("ja");
    QTest::addColumn<QString>("laufwAuswahl");
    QTest::newRow("Ja") << true << "N";
    QTest::newRow("Nein") << false << "N";
    QTest::newRow("Nein mit Ordnerwahl") << false << "J";
}

void TstUebergabeprotokoll::rtfUeberschreiben()
{
    QFETCH(bool, ja);
    QFETCH(QString, laufwAuswahl);
    const QString ziel = m_u->ordner.ordner();
    m_u->ini().SetLaufwerkAus(ziel);
    m_u->ini().SetLaufwAuswahl(laufwAuswahl);
    // An existing file with the content "alt" triggers the question.
    m_u->ordner.schreiben(QStringLiteral("4711.RTF"), "alt");
    m_u->vollstaendigeMannschaft();
    // The recorder answers the next question from this list.
    m_u->rueckmeldung.antworten = {ja};
    Uebergabeprotokoll p(*m_u->datenmodul, m_u->rueckmeldung);
    p.exportFreigeben = [this] { ++m_freigaben; };
    bool abgebrochen = false;
    try {
        p.rtf();
    } catch (const Abbruch &) {
        abgebrochen = true;
    }
    QCOMPARE(m_u->rueckmeldung.fragen,
             QStringList{QStringLiteral("Die angegebene Datei ist schon vorhanden.\n\rSoll die Datei überschieben werden?")});
    QCOMPARE(abgebrochen, !ja);
    QFile f(ziel + QStringLiteral("4711.RTF"));
    QVERIFY(f.open(QIODevice::ReadOnly));
    // The old content survives only when the answer was no.
    QCOMPARE(f.readAll() == "alt", !ja);
    QCOMPARE(m_u->frei(), ja ? QStringLiteral("J") : QStringLiteral("N"));
    QCOMPARE(m_freigaben, ja ? 1 : 0);
}

void TstUebergabeprotokoll::rtfOrdnerAnlegen()
{
    // With LaufwAuswahl "J" a missing folder two levels deep is created and the file written into
    // it; with "N" a missing folder is an error, as the "fehlt" case below shows.
    const QString ziel = m_u->ordner.datei(QStringLiteral("neu/tiefer/"));
    m_u->ini().SetLaufwerkAus(ziel);
    m_u->ini().SetLaufwAuswahl(QStringLiteral("J"));
    m_u->vollstaendigeMannschaft();
    Uebergabeprotokoll p(*m_u->datenmodul, m_u->rueckmeldung);
    QCOMPARE(p.rtf(), ziel + QStringLiteral("4711.RTF"));
    QVERIFY(QFile::exists(ziel + QStringLiteral("4711.RTF")));
}

void TstUebergabeprotokoll::rtfZielNichtBeschreibbar_data()
{
    QTest::addColumn<QString>("fall");
    QTest::addColumn<QString>("laufwAuswahl");
    QTest::newRow("Ordner fehlt") << "fehlt" << "N";
    QTest::newRow("Ordner lässt sich nicht anlegen") << "unterDatei" << "J";
    QTest::newRow("Ziel ist ein Ordner") << "zielOrdner" << "N";
    QTest::newRow("Datenträger beim Schreiben voll") << "voll" << "N";
}

void TstUebergabeprotokoll::rtfZielNichtBeschreibbar()
{
    QFETCH(QString, fall);
    QFETCH(QString, laufwAuswahl);
    // By default the target is a folder that does not exist.
    QString ziel = m_u->ordner.datei(QStringLiteral("fehlt/"));
    if (fall == QStringLiteral("unterDatei")) {
        // A file named "datei" sits where a folder would have to be created, so the folder cannot
        // be made.
        m_u->ordner.schreiben(QStringLiteral("datei"), "keine Ordner");
        ziel = m_u->ordner.datei(QStringLiteral("datei/unter/"));
    } else if (fall == QStringLiteral("zielOrdner")) {
        ziel = m_u->ordner.datei(QStringLiteral("aus/"));
        // A folder named 4711.RTF stands where the file should go.
        QVERIFY(QDir().mkpath(ziel + QStringLiteral("4711.RTF")));
    } else if (fall == QStringLiteral("voll")) {
        ziel = m_u->ordner.datei(QStringLiteral("aus/"));
        // An old protocol exists and the new write then fails with ENOSPC.
        m_u->ordner.schreiben(QStringLiteral("aus/4711.RTF"), "altes Protokoll");
    }
    m_u->ini().SetLaufwerkAus(ziel);
    m_u->ini().SetLaufwAuswahl(laufwAuswahl);
    m_u->vollstaendigeMannschaft();
    Uebergabeprotokoll p(*m_u->datenmodul, m_u->rueckmeldung);
    p.exportFreigeben = [this] { ++m_freigaben; };
    if (fall == QStringLiteral("voll"))
        SicheresSchreiben::fehlerErzwingen(2, ENOSPC); // the first write of the new file
    try {
        p.rtf();
        QFAIL("kein Fehler");
    } catch (const Fehler &f) {
        // The message quotes the full target path in „…“.
        QVERIFY2(f.meldung().contains(QStringLiteral("„") + ziel + QStringLiteral("4711.RTF“")), qPrintable(f.meldung()));
    }
    // Switched off again before the checks, so the reads below are not disturbed.
    SicheresSchreiben::fehlerErzwingen(0, 0);
    // No new file, and an error-free protocol without its file releases nothing.
    if (fall == QStringLiteral("voll")) {
        QFile alt(ziel + QStringLiteral("4711.RTF"));
        QVERIFY(alt.open(QIODevice::ReadOnly));
        QCOMPARE(alt.readAll(), QByteArray("altes Protokoll"));
    } else {
        QVERIFY(!QFileInfo(ziel + QStringLiteral("4711.RTF")).isFile());
    }
    QCOMPARE(m_u->frei(), QStringLiteral("N"));
    QCOMPARE(m_freigaben, 0);
    QCOMPARE(m_u->rueckmeldung.aktuellerStatus, QString());
    // Nothing left behind in a folder that exists.
    if (fall == QStringLiteral("zielOrdner"))
        QCOMPARE(QDir(ziel).entryList(QDir::Files | QDir::Hidden), QStringList());
    // In the "voll" case the old file is the only one left in the folder.
    if (fall == QStringLiteral("voll"))
        QCOMPARE(QDir(ziel).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("4711.RTF")});
}

void TstUebergabeprotokoll::rtfOhneStartsLaesstDateiInRuhe()
{
    // Event 1's protocol is in the folder; event 2 has no starts.
    const QString ziel = m_u->ordner.datei(QStringLiteral("aus/"));
    m_u->ini().SetLaufwerkAus(ziel);
    m_u->ordner.schreiben(QStringLiteral("aus/4711.RTF"), "Protokoll der Veranstaltung 1");
    m_u->vollstaendigeMannschaft();
    // The other event has no starts, so rtf returns an empty path and asks, writes and releases
    // nothing, leaving the first event's file as it was.
    m_u->datenmodul->AktIdent = AndereVeranstaltung;
    Uebergabeprotokoll p(*m_u->datenmodul, m_u->rueckmeldung);
    p.exportFreigeben = [this] { ++m_freigaben; };
    QCOMPARE(p.rtf(), QString());
    QCOMPARE(m_u->rueckmeldung.fragen, QStringList());
    QFile f(ziel + QStringLiteral("4711.RTF"));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("Protokoll der Veranstaltung 1"));
    QCOMPARE(QDir(ziel).entryList(QDir::Files), QStringList{QStringLiteral("4711.RTF")});
    QCOMPARE(m_u->frei(AndereVeranstaltung), QStringLiteral("N"));
    QCOMPARE(m_u->frei(), QStringLiteral("N"));
    QCOMPARE(m_freigaben, 0);
}

void TstUebergabeprotokoll::rtfDateiname_data()
{
    QTest::addColumn<QVariant>("vereinNr"); // of the starts; invalid: NULL
    QTest::addColumn<QString>("datei");      // empty: refused
    QTest::addColumn<QString>("meldung");    // the refusal's message
    QTest::newRow("Nummer des Starts") << QVariant(QStringLiteral("4711")) << "4711.RTF" << "";
    // An empty, blank or NULL club number on the starts falls back to the number in the club data,
    // set to 0815 below.
    QTest::newRow("leer: Vereinsdaten") << QVariant(QStringLiteral("")) << "0815.RTF" << "";
    QTest::newRow("Leerzeichen: Vereinsdaten") << QVariant(QStringLiteral("  ")) << "0815.RTF" << "";
    QTest::newRow("NULL: Vereinsdaten") << QVariant() << "0815.RTF" << "";
    const QString ungueltig = QStringLiteral("Aus der Vereinsnummer „%1“ lässt sich kein gültiger Dateiname bilden.");
    // A number containing a path separator is refused rather than used to leave or go below the
    // output folder.
    QTest::newRow("aus dem Ordner hinaus") << QVariant(QStringLiteral("../x")) << "" << ungueltig.arg("../x");
    QTest::newRow("Unterordner") << QVariant(QStringLiteral("a/b")) << "" << ungueltig.arg("a/b");
    // A control character would become part of the file's name.
    const QString steuerzeichen =
        QStringLiteral("Die Vereinsnummer „%1“ enthält das Steuerzeichen U+%2; aus ihr lässt sich kein gültiger Dateiname bilden.");
    // The message shows the control character replaced by a blank and gives its code point in four
    // hex digits, for example U+000A for LF.
    QTest::newRow("Zeilenumbruch") << QVariant(QStringLiteral("47\n11")) << "" << steuerzeichen.arg("47 11", "000A");
    QTest::newRow("Wagenrücklauf am Ende") << QVariant(QStringLiteral("4711\r")) << "" << steuerzeichen.arg("4711 ", "000D");
    QTest::newRow("Tabulator") << QVariant(QStringLiteral("47\t11")) << "" << steuerzeichen.arg("47 11", "0009");
    QTest::newRow("DEL") << QVariant(QStringLiteral("4711\x7f")) << "" << steuerzeichen.arg("4711 ", "007F");
    QTest::newRow("NUL") << QVariant(QStringLiteral("47") + QChar(0) + QStringLiteral("11")) << ""
                         << steuerzeichen.arg("47 11", "0000");
}

void TstUebergabeprotokoll::rtfDateiname()
{
    QFETCH(QVariant, vereinNr);
    QFETCH(QString, datei);
    QFETCH(QString, meldung);
    const QString ziel = m_u->ordner.datei(QStringLiteral("aus/"));
    QDir().mkpath(ziel);
    m_u->ini().SetLaufwerkAus(ziel);
    m_u->datenmodul->Vereinsdaten.VereinNr = QStringLiteral("0815");
    m_u->vollstaendigeMannschaft();
    // Sets VereinNr on every result row; an invalid QVariant selects nullText() for the NULL case.
    m_u->db().ausfuehren(QStringLiteral("UPDATE ERGEBNIS SET VereinNr = ?"),
                         {vereinNr.isValid() ? vereinNr : nullText()});
    Uebergabeprotokoll p(*m_u->datenmodul, m_u->rueckmeldung);
    p.exportFreigeben = [this] { ++m_freigaben; };
    if (datei.isEmpty()) {
        try {
            p.rtf();
            QFAIL("die Vereinsnummer wurde zum Dateinamen");
        } catch (const Fehler &e) {
            QCOMPARE(e.meldung(), meldung);
        }
        QCOMPARE(m_u->frei(), QStringLiteral("N"));
        QCOMPARE(m_freigaben, 0);
        // For "../x" a file would land one level up as x.RTF; neither it nor any file in the
        // target folder may exist.
        QVERIFY(!QFile::exists(m_u->ordner.datei(QStringLiteral("x.RTF"))));
        QCOMPARE(QDir(ziel).entryList(QDir::Files | QDir::Hidden), QStringList());
        return;
    }
    QCOMPARE(p.rtf(), ziel + datei);
    // Exactly one file, the expected one, is written.
    QCOMPARE(QDir(ziel).entryList(QDir::Files), QStringList{datei});
    QCOMPARE(m_u->frei(), QStringLiteral("J"));
}

void TstUebergabeprotokoll::rtfOhneVerein_data()
{
    QTest::addColumn<bool>("vereinInDatenbank");
    QTest::addColumn<QString>("meldung");
    // Before the first reading of start data the database holds no club to name the file.
    QTest::newRow("noch keine startdaten") << false << Uebergabeprotokoll::KeinVerein;
    QTest::newRow("verein ohne nummer")
        << true << QStringLiteral("Aus der Vereinsnummer „“ lässt sich kein gültiger Dateiname bilden.");
}

void TstUebergabeprotokoll::rtfOhneVerein()
{
    QFETCH(bool, vereinInDatenbank);
    QFETCH(QString, meldung);
    const QString ziel = m_u->ordner.datei(QStringLiteral("aus/"));
    QDir().mkpath(ziel);
    m_u->ini().SetLaufwerkAus(ziel);
    m_u->vollstaendigeMannschaft();
    // Empty club numbers on every start, together with default club data below, leave the VEREIN
    // table as the only thing that differs between the two cases.
    m_u->db().ausfuehren(QStringLiteral("UPDATE ERGEBNIS SET VereinNr = ''"));
    m_u->db().ausfuehren(vereinInDatenbank ? QStringLiteral("UPDATE VEREIN SET VereinNr = ''") : QStringLiteral("DELETE FROM VEREIN"));
    m_u->datenmodul->Vereinsdaten = TVerein();
    Uebergabeprotokoll p(*m_u->datenmodul, m_u->rueckmeldung);
    p.exportFreigeben = [this] { ++m_freigaben; };
    try {
        p.rtf();
        QFAIL("written without a club number");
    } catch (const Fehler &e) {
        QCOMPARE(e.meldung(), meldung);
    }
    QCOMPARE(QDir(ziel).entryList(QDir::Files | QDir::Hidden), QStringList());
    QCOMPARE(m_u->frei(), QStringLiteral("N"));
    QCOMPARE(m_freigaben, 0);
}

// An old protocol marked read-only stays as it is, also for root, and nothing is released;
// the officer is not asked whether to replace a file that will not be replaced.
void TstUebergabeprotokoll::rtfSchreibgeschuetzt()
{
    const QString ziel = m_u->ordner.datei(QStringLiteral("aus/"));
    m_u->ini().SetLaufwerkAus(ziel);
    m_u->ordner.schreiben(QStringLiteral("aus/4711.RTF"), "altes Protokoll");
    const QByteArray datei = QFile::encodeName(ziel + QStringLiteral("4711.RTF"));
    // 0444 makes the file read-only for everyone.
    QVERIFY(::chmod(datei.constData(), 0444) == 0);
    m_u->vollstaendigeMannschaft();
    // A "yes" is queued, so if the question were asked it would be answered; fragen staying empty
    // shows that it was not.
    m_u->rueckmeldung.antworten = {true};
    Uebergabeprotokoll p(*m_u->datenmodul, m_u->rueckmeldung);
    p.exportFreigeben = [this] { ++m_freigaben; };
    try {
        p.rtf();
        QFAIL("a read-only protocol was replaced");
    } catch (const Fehler &e) {
        // The path in this message uses the platform's native separators.
        QCOMPARE(e.meldung(), QStringLiteral("Die Datei „%1“ ist schreibgeschützt und wird nicht ersetzt.")
                                  .arg(QDir::toNativeSeparators(ziel + QStringLiteral("4711.RTF"))));
    }
    QCOMPARE(m_u->rueckmeldung.fragen, QStringList());
    QFile alt(ziel + QStringLiteral("4711.RTF"));
    QVERIFY(alt.open(QIODevice::ReadOnly));
    QCOMPARE(alt.readAll(), QByteArray("altes Protokoll"));
    struct stat st;
    QVERIFY(::stat(datei.constData(), &st) == 0);
    // Masking with 07777 compares only permission and special bits, which must still be 0444.
    QCOMPARE(st.st_mode & 07777, mode_t(0444));
    QCOMPARE(QDir(ziel).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("4711.RTF")});
    QCOMPARE(m_u->frei(), QStringLiteral("N"));
    QCOMPARE(m_freigaben, 0);
}

void TstUebergabeprotokoll::ohneVeranstaltungKeineFreigabe_data()
{
    QTest::addColumn<bool>("aufPapier");
    QTest::newRow("Papier") << true;
    QTest::newRow("RTF") << false;
}

void TstUebergabeprotokoll::ohneVeranstaltungKeineFreigabe()
{
    QFETCH(bool, aufPapier);
    // Removes the current event's row from TALBRIX, so there is nothing to release.
    m_u->db().ausfuehren(QStringLiteral("DELETE FROM TALBRIX WHERE Ident = ?"), {Veranstaltung});
    m_u->ini().SetLaufwerkAus(m_u->ordner.ordner());
    m_u->vollstaendigeMannschaft();
    Uebergabeprotokoll p(*m_u->datenmodul, m_u->rueckmeldung);
    p.exportFreigeben = [this] { ++m_freigaben; };
    Protokollergebnis erg;
    if (aufPapier)
        p.papier(&erg);
    else
        QVERIFY(QFile::exists(p.rtf(&erg)));
    QVERIFY(!erg.fehler);
    QVERIFY(!erg.freigegeben);
    // No error and nothing released; ohneVeranstaltung reports the missing event.
    QVERIFY(erg.ohneVeranstaltung);
    QCOMPARE(m_freigaben, 0);
    // The protocol does not recreate the deleted row.
    QCOMPARE(m_u->db().wert(QStringLiteral("SELECT COUNT(*) FROM TALBRIX WHERE Ident = ?"), {Veranstaltung}).toInt(), 0);
    QCOMPARE(m_u->frei(AndereVeranstaltung), QStringLiteral("N"));
    // NichtFreigegeben builds a notice for the given event that contains "nicht freigegeben".
    QVERIFY(Uebergabeprotokoll::NichtFreigegeben(Veranstaltung).contains(QStringLiteral("nicht freigegeben")));
}

void TstUebergabeprotokoll::steuerzeichenInTexten_data()
{
    QTest::addColumn<QString>("zeichen");
    // The blanks expected in place of each control text: one per character, so CR LF becomes two.
    QTest::addColumn<QString>("blanks");
    QTest::newRow("TAB") << "\t" << " ";
    QTest::newRow("CR") << "\r" << " ";
    QTest::newRow("LF") << "\n" << " ";
    QTest::newRow("CR LF") << "\r\n" << "  ";
}

void TstUebergabeprotokoll::steuerzeichenInTexten()
{
    QFETCH(QString, zeichen);
    QFETCH(QString, blanks);
    // The class text gets the control character between "1" and "0".
    const QString klasse = u'1' + zeichen + u'0';
    m_u->start(Adler, QStringLiteral("110"), QStringLiteral("10"), 280);
    m_u->db().ausfuehren(QStringLiteral("UPDATE MITGLIED SET Name = ? WHERE MitglNr = ?"), {QStringLiteral("Ad") + zeichen + QStringLiteral("ler"), Adler});
    m_u->db().ausfuehren(QStringLiteral("UPDATE DISZIPLIN SET Name = ? WHERE Disziplin = '110'"),
                         {QStringLiteral("Luft") + zeichen + QStringLiteral("gewehr")});
    m_u->db().ausfuehren(QStringLiteral("UPDATE KLASSE SET Klasse = ? WHERE Ident = ? AND Klasse = '10'"),
                         {klasse, Veranstaltung});
    // The event's class 10 was renamed above, so every start's EKlasse is updated to keep matching
    // its class.
    m_u->db().ausfuehren(QStringLiteral("UPDATE ERGEBNIS SET EKlasse = ?"), {klasse});
    const QString name = QStringLiteral("Ad") + blanks + QStringLiteral("ler, Bernd");
    // Expected cells in column order: name, age, discipline, class, an empty team cell and the
    // result.
    const QStringList zeile{name, "21", QStringLiteral("Luft") + blanks + QStringLiteral("gewehr"), u'1' + blanks + u'0', "", "280"};

    QStringList texte;
    papier(&texte);
    const int i = texte.indexOf(name);
    QVERIFY2(i >= 0, qPrintable(texte.join(u'|')));
    // The paper texts contain no empty team cell, so "280" follows the class directly and
    // "Statistik" comes next.
    QCOMPARE(texte.mid(i, 6), (QStringList{name, "21", zeile.at(2), zeile.at(3), "280", "Statistik"}));

    m_u->ini().SetLaufwerkAus(m_u->ordner.ordner());
    Uebergabeprotokoll p(*m_u->datenmodul, m_u->rueckmeldung);
    QFile f(p.rtf());
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray rtf = f.readAll();
    // Control bytes must not be escaped into the RTF as \'09, \'0d or \'0a.
    QVERIFY(!rtf.contains("\\'09") && !rtf.contains("\\'0d") && !rtf.contains("\\'0a"));
    // Each paragraph holding the name must carry every non-empty cell as its own tab group, with
    // blanks in place of the control characters.
    for (const QByteArray &absatz : rtf.split('\n'))
        if (absatz.contains(RtfSchreiber::kodieren(name)))
            for (const QString &t : zeile)
                QVERIFY2(t.isEmpty() || absatz.contains("\\tab{\\fs20 " + RtfSchreiber::kodieren(t) + '}'), absatz.constData());
}

void TstUebergabeprotokoll::rtfSpaltenJeZeile()
{
    // Rows with empty cells (no team, no withdrawal, a member's second start without name) and
    // a discipline name wider than its column.
    const QString lang = QStringLiteral("Luftpistole mit einem Namen, der nicht in seine Spalte passt");
    m_u->db().ausfuehren(QStringLiteral("UPDATE DISZIPLIN SET Name = ? WHERE Disziplin = '120'"), {lang});
    m_u->vollstaendigeMannschaft();
    // Brand's second start, printed in a row without his name.
    m_u->start(Brand, QStringLiteral("120"), QStringLiteral("10"), 95.5);
    // A withdrawn single start, which fills the withdrawal column.
    m_u->start(Eck, QStringLiteral("110"), QStringLiteral("11"), 270);
    m_u->abmelden(Eck, QStringLiteral("110"));
    m_u->ini().SetLaufwerkAus(m_u->ordner.ordner());
    Uebergabeprotokoll p(*m_u->datenmodul, m_u->rueckmeldung);
    QFile f(p.rtf());
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> absaetze = f.readAll().split('\n');

    int tabellenzeilen = 0;
    int statistik = 0;
    for (const QByteArray &a : absaetze) {
        // Counts the tabs in each paragraph; a row has one per cell, empty cells included.
        const qsizetype tabs = a.count("\\tab");
        if (a.contains("{\\fs20 Name}") || a.contains("{\\fs20 Luft") || a.contains("{\\fs20 Sportpistole}")) {
            // Seven tabs for the seven columns, from Name to Abm., whether the cells are filled or
            // not.
            QVERIFY2(tabs == 7, a.constData());
            ++tabellenzeilen;
        } else if (a.contains("{\\fs20 Anzahl ")) {
            // Statistics rows have two tabs: label and value.
            QVERIFY2(tabs == 2, a.constData());
            ++statistik;
        }
    }
    // Three headings, the team of three, and five starts by member.
    QCOMPARE(tabellenzeilen, 3 + 3 + 5);
    QCOMPARE(statistik, 4);

    // The long name is cut inside its column: a beginning shows, the whole does not.
    const QByteArray alles = absaetze.join('\n');
    QVERIFY(alles.contains("{\\fs20 Luftpistole mit"));
    // lang is plain ASCII, so toLatin1 gives its exact bytes in the file.
    QVERIFY(!alles.contains(lang.toLatin1()));
    RtfSchreiber mass;
    for (const QByteArray &a : absaetze) {
        const qsizetype i = a.indexOf("{\\fs20 Luftpistole mit");
        if (i < 0)
            continue;
        // i + 7 skips the seven bytes of "{\fs20 ", and the text runs to the next "}".
        const QByteArray text = a.mid(i + 7, a.indexOf('}', i) - i - 7);
        QVERIFY(lang.startsWith(QString::fromLatin1(text)));
        // The cut text must start the full name and stay within 5.1 − 0.0762, with 1e-9 added so
        // that floating-point rounding cannot fail an exact fit.
        QVERIFY(mass.textBreite(QString::fromLatin1(text)) <= 5.1 - 0.0762 + 1e-9);
    }
}

QTEST_MAIN(TstUebergabeprotokoll)
#include "tst_uebergabeprotokoll.moc"
