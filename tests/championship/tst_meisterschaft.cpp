/*
 * Headless Qt Test suite that drives the championship register Meisterschaft through
 * MeisterUmgebung, which opens it on a chosen page over a fixture database and records the
 * questions it asks and the answers given. Each test builds a fresh environment, seeds starts with
 * startAnlegen or direct SQL, opens the register with starten and moves to a member with geheZu
 * before acting. Inserting into or deleting from q_Ergebnis is meant to be intercepted with
 * Abbruch so that a selection list waits, and ausfuehren then carries it out with row indices into
 * startliste. Outcomes are read back with u.start and u.disziplinen, so the checks compare what
 * reached the database, not only what the dataset shows.
 */
#include "meisterumgebung.h"

#include "fehler.h"

#include <QtTest>

using namespace RegelFixture;

namespace {

// The navigator's insert and delete reach the register as a dataset insert or delete that
// the register intercepts with a silent Abbruch after it has prepared its list.
bool abgefangen(const std::function<void()> &aktion)
{
    // Any exception other than Abbruch passes through, so a Fehler raised by the action fails the
    // calling test instead of reading as false.
    try {
        aktion();
    } catch (const Abbruch &) {
        return true;
    }
    // False means the action ran to its end without the register stepping in.
    return false;
}

// Returns the index of the first startliste entry whose info.Text equals the discipline code, or
// -1 when none does; the tests pass these indices straight to ausfuehren.
int position(const Meisterschaft &m, const QString &disziplin)
{
    for (int i = 0; i < m.startliste().size(); ++i) {
        if (m.startliste().at(i).info.Text == disziplin)
            return i;
    }
    return -1;
}

} // namespace

// The championship register headless: member list and labels, adding and removing starts,
// the checks of the results page and the follow-up on the page "Starts".
class TstMeisterschaft : public QObject
{
    Q_OBJECT

private slots:
    // Slots run one after another, each on its own MeisterUmgebung, so no state carries over
    // between them.
    void klasseUndAlter();
    void farbkennung();
    void sucheMerktMuster();
    void neuzugaengeUndLoeschungen();
    void andererVereinFragt();
    void neuzugaengeOhneMitglied();
    void einfuegenAufErgebnisseAbgelehnt();
    // Each _data slot fills the rows for the slot of the same name; QtTest runs that slot once per
    // row and QFETCH reads the columns by name and type.
    void ergebnisPruefung_data();
    void ergebnisPruefung();
    void abmeldungsPruefung_data();
    void abmeldungsPruefung();
    void abmeldungVerlaesstMannschaft();
    void behinderungKlassifiziertNeu();
    void behinderungOhneKlasseAbgelehnt_data();
    void behinderungOhneKlasseAbgelehnt();
    void verbandBestimmtSpalten_data();
    void verbandBestimmtSpalten();
    void ueberarbeitungEinmal();
};

void TstMeisterschaft::klasseUndAlter()
{
    // Christ has no starts, so the class label ends in a bare space with no class name after it.
    MeisterUmgebung u;
    Meisterschaft &m = u.starten();
    QVERIFY(u.geheZu(Christ));
    QCOMPARE(m.alterText(), QStringLiteral("41 Jahre"));
    QCOMPARE(m.klasseText(), QStringLiteral("Altersklasse "));
    // A member without starts: no details, the start fields disabled.
    QVERIFY(!m.details().startFelderAktiv);
    QVERIFY(m.details().disziBez.isEmpty());
}

void TstMeisterschaft::farbkennung()
{
    MeisterUmgebung u;
    Meisterschaft &m = u.starten();
    const Dataset &ds = m.q_Mitglied();
    // Scans every row of q_Mitglied for the member number and returns its display code and
    // computed class name; (-1, empty) means the member is not in the list.
    auto kennung = [&](const QString &nr) {
        for (int i = 0; i < ds.anzahl(); ++i) {
            if (ds.wertIn(i, QStringLiteral("MitglNr")).toString() == nr)
                return QPair<int, QString>(ds.wertIn(i, QStringLiteral("AnzeigeKennung")).toInt(),
                                           ds.wertIn(i, QStringLiteral("KlaNameCalc")).toString());
        }
        return QPair<int, QString>(-1, QString());
    };
    // The codes rise from 0 with no class, through 1 for a class, to 2 and 3 for the two handicap
    // classes.
    QCOMPARE(kennung(Adler), (QPair<int, QString>(0, QString())));
    QCOMPARE(kennung(Igel), (QPair<int, QString>(1, QStringLiteral("Schützenklasse"))));
    QCOMPARE(kennung(Gast), (QPair<int, QString>(2, QStringLiteral("Behinderte ohne Federbock"))));
    // The handicap wins over the higher class.
    QCOMPARE(kennung(Nagel), (QPair<int, QString>(3, QStringLiteral("Behinderte mit Federbock"))));
}

void TstMeisterschaft::sucheMerktMuster()
{
    MeisterUmgebung u;
    Meisterschaft &m = u.starten();
    // A search for "Ad" leaves one member and is stored in the settings with a trailing "%" and a
    // "%" first name, so it reads as a LIKE pattern.
    m.suchen(QStringLiteral("Ad"));
    QCOMPARE(m.q_Mitglied().anzahl(), 1);
    QCOMPARE(u.datenmodul->settings().GetName(), QStringLiteral("Ad%"));
    QCOMPARE(u.datenmodul->settings().GetVorname(), QStringLiteral("%"));
    // The next opening shows the same list.
    u.meister.reset();
    QCOMPARE(u.starten().q_Mitglied().anzahl(), 1);
}

void TstMeisterschaft::neuzugaengeUndLoeschungen()
{
    MeisterUmgebung u;
    Meisterschaft &m = u.starten();
    QVERIFY(u.geheZu(Adler));
    // The register switches to Neuzugaenge and fills startliste before aborting, so the list can
    // be checked and run afterwards.
    QVERIFY(abgefangen([&] { m.q_Ergebnis().einfuegen(); }));
    QCOMPARE(m.aktion(), Meisterschaft::Aktion::Neuzugaenge);
    QVERIFY(m.listeWartet());
    QVERIFY(m.q_Ergebnis().istLeer()); // the insert itself was abandoned
    const int lg = position(m, QStringLiteral("110"));
    const int lp = position(m, QStringLiteral("121"));
    QVERIFY(lg >= 0 && lp >= 0);
    // Meanwhile the member got a start in 110 elsewhere: it is passed over, 121 is added.
    startAnlegen(u.db(), {Adler, QStringLiteral("110"), QStringLiteral("10")});
    // Indices name ticked rows, not an order. The rows for 121 and 110 are ticked, but 110 now
    // exists, so only 121 is written, with class 10, the club, "N" flags and result 0.
    m.ausfuehren({lp, lg});
    QVERIFY(!m.listeWartet());
    QCOMPARE(u.disziplinen(Adler), (QStringList{QStringLiteral("110"), QStringLiteral("121")}));
    QCOMPARE(u.start(Adler, QStringLiteral("121"), QStringLiteral("EKlasse")), QStringLiteral("10"));
    QCOMPARE(u.start(Adler, QStringLiteral("121"), QStringLiteral("VereinNr")), VereinNr);
    QCOMPARE(u.start(Adler, QStringLiteral("121"), QStringLiteral("Abmeldung")), QStringLiteral("N"));
    QCOMPARE(u.start(Adler, QStringLiteral("121"), QStringLiteral("Behindert")), QStringLiteral("N"));
    QCOMPARE(u.start(Adler, QStringLiteral("121"), QStringLiteral("Ergebnis")), QStringLiteral("0"));
    // The dataset shows both starts, so it was reread after the write and picks up the start made
    // elsewhere as well.
    QCOMPARE(m.q_Ergebnis().anzahl(), 2);

    // Removing: the list names the member's starts in code order.
    QVERIFY(abgefangen([&] { m.q_Ergebnis().loeschen(); }));
    QCOMPARE(m.aktion(), Meisterschaft::Aktion::Loeschungen);
    QCOMPARE(m.startliste().size(), 2);
    QCOMPARE(m.startliste().at(0).text, QStringLiteral("1.10 Luftgewehr"));
    // Index 1 is the second start in code order, 121, so only 110 remains.
    m.ausfuehren({1});
    QCOMPARE(u.disziplinen(Adler), QStringList{QStringLiteral("110")});
    // Nothing ticked changes nothing and closes the list.
    QVERIFY(abgefangen([&] { m.q_Ergebnis().loeschen(); }));
    m.ausfuehren({});
    QVERIFY(!m.listeWartet());
    QCOMPARE(u.disziplinen(Adler), QStringList{QStringLiteral("110")});
}

void TstMeisterschaft::andererVereinFragt()
{
    MeisterUmgebung u;
    // Two MEHRFACH rows tie Brand to club 999 for 110 and 121, so adding either discipline for
    // this club raises a warning.
    u.db().ausfuehren(QStringLiteral("INSERT INTO MEHRFACH (MitglNr, VereinNr, Disziplin) VALUES (?, '999', '110')"),
                      {Brand});
    u.db().ausfuehren(QStringLiteral("INSERT INTO MEHRFACH (MitglNr, VereinNr, Disziplin) VALUES (?, '999', '121')"),
                      {Brand});
    Meisterschaft &m = u.starten();
    QVERIFY(u.geheZu(Brand));
    QVERIFY(abgefangen([&] { m.q_Ergebnis().einfuegen(); }));
    // Answers are used in the order the questions come: No for 110, then Yes for 121.
    u.rueckmeldung.antworten = {false, true};
    m.ausfuehren({position(m, QStringLiteral("110")), position(m, QStringLiteral("121"))});
    // A warning, not a plain question: the start would be one the club may not register.
    QCOMPARE(u.rueckmeldung.fragen, QStringList());
    QCOMPARE(u.rueckmeldung.warnfragen.size(), 2);
    QCOMPARE(u.rueckmeldung.warnfragen.first(),
             QStringLiteral("Für den Wettbewerb   1.10\r\nbesteht für diesen Verein keine Startmöglichkeit.\r\n"
                            "Möchten Sie den Start trotzdem aufmehmen?"));
    // "No" skips only that discipline.
    QCOMPARE(u.disziplinen(Brand), QStringList{QStringLiteral("121")});
}

// The list stays open while the member list changes; when a search leaves no member, carrying
// it out is refused with a clear message, writes nothing and keeps the list for another try.
void TstMeisterschaft::neuzugaengeOhneMitglied()
{
    MeisterUmgebung u;
    Meisterschaft &m = u.starten();
    QVERIFY(u.geheZu(Adler));
    QVERIFY(abgefangen([&] { m.q_Ergebnis().einfuegen(); }));
    const int lg = position(m, QStringLiteral("110"));
    QVERIFY(lg >= 0);
    // The search pattern "+" matches no member, so the member list empties while startliste stays.
    m.suchen(QStringLiteral("+"));
    QVERIFY(m.q_Mitglied().istLeer());
    try {
        m.ausfuehren({lg});
        QFAIL("kein Fehler");
    } catch (const Fehler &f) {
        QCOMPARE(f.meldung(), QStringLiteral("Es wurde kein Mitglied ausgewählt."));
    }
    QVERIFY(m.listeWartet());
    // The refusal came before any write, so ERGEBNIS is still empty.
    QCOMPARE(u.db().wert(QStringLiteral("SELECT COUNT(*) FROM ERGEBNIS")).toInt(), 0);
}

void TstMeisterschaft::einfuegenAufErgebnisseAbgelehnt()
{
    MeisterUmgebung u;
    // On the results page an insert is refused with a visible Fehler; the Abbruch branch fails the
    // test so that a silent abort cannot pass.
    Meisterschaft &m = u.starten(Meisterschaft::Ergebnisse);
    QVERIFY(u.geheZu(Adler));
    try {
        m.q_Ergebnis().einfuegen();
        QFAIL("kein Fehler");
    } catch (const Abbruch &) {
        QFAIL("stiller Abbruch");
    } catch (const Fehler &f) {
        QCOMPARE(f.meldung(), QStringLiteral("An dieser Stelle ist kein Neuzugang möglich"));
    }
    QVERIFY(!m.listeWartet());
    QVERIFY(m.q_Ergebnis().istLeer());
}

void TstMeisterschaft::ergebnisPruefung_data()
{
    QTest::addColumn<QString>("klasse");
    QTest::addColumn<double>("ergebnis");
    QTest::addColumn<QString>("fehler");
    QTest::addColumn<QString>("gespeichert");
    // Class 10 admits up to 400 and stores the result to one decimal, so 99.94 becomes 99.9; class
    // 77 has no admission, so only 0 passes; -1 gets the range message. Rows that fail expect the
    // seeded "0".
    QTest::newRow("gleich dem Höchstwert") << "10" << 400.0 << "" << "400";
    QTest::newRow("darüber") << "10" << 400.1 << "Das eingegebene Ergebnis ist zu groß" << "0";
    QTest::newRow("gerundet") << "10" << 99.94 << "" << "99.9";
    QTest::newRow("ohne Zulassung 0") << "77" << 0.0 << "" << "0";
    QTest::newRow("ohne Zulassung mehr") << "77" << 0.5 << "Das eingegebene Ergebnis ist zu groß" << "0";
    QTest::newRow("negativ") << "10" << -1.0 << "Das Ergebnis muss zwischen 0 und 99999,9 liegen." << "0";
}

void TstMeisterschaft::ergebnisPruefung()
{
    QFETCH(QString, klasse);
    QFETCH(double, ergebnis);
    QFETCH(QString, fehler);
    QFETCH(QString, gespeichert);
    MeisterUmgebung u;
    startAnlegen(u.db(), {Adler, QStringLiteral("110"), klasse});
    Meisterschaft &m = u.starten(Meisterschaft::Ergebnisse);
    QVERIFY(u.geheZu(Adler));
    Dataset &e = m.q_Ergebnis();
    e.bearbeiten();
    e.setWert(QStringLiteral("Ergebnis"), ergebnis);
    // The weapon group is stored upper-cased, non-ASCII letters included: "äb" becomes "ÄB".
    e.setWert(QStringLiteral("WaffenGrp"), QStringLiteral("äb"));
    try {
        e.speichern();
        // Reaching this line on a row that expects an error fails the test with that message.
        QVERIFY2(fehler.isEmpty(), qPrintable(fehler));
        QCOMPARE(u.start(Adler, QStringLiteral("110"), QStringLiteral("WaffenGrp")), QStringLiteral("ÄB"));
    } catch (const Fehler &f) {
        QCOMPARE(f.meldung(), fehler);
        // The refused post leaves the record in edit mode, so the entered values can still be
        // corrected.
        QVERIFY(e.wirdBearbeitet()); // the values stay for correction
    }
    QCOMPARE(u.start(Adler, QStringLiteral("110"), QStringLiteral("Ergebnis")), gespeichert);
}

void TstMeisterschaft::abmeldungsPruefung_data()
{
    QTest::addColumn<QString>("eingabe");
    QTest::addColumn<QString>("gespeichert");
    // "j" and "n" are stored upper-case and empty becomes "N"; any other letter is refused, which
    // an empty "gespeichert" marks.
    QTest::newRow("j") << "j" << "J";
    QTest::newRow("n") << "n" << "N";
    QTest::newRow("leer") << "" << "N";
    QTest::newRow("x") << "x" << "";
}

void TstMeisterschaft::abmeldungsPruefung()
{
    QFETCH(QString, eingabe);
    QFETCH(QString, gespeichert);
    MeisterUmgebung u;
    // The start is seeded in team "1" of this club, so the test can show that a withdrawal here
    // keeps the team fields.
    startAnlegen(u.db(), {Adler, QStringLiteral("110"), QStringLiteral("10"), QStringLiteral("1"),
                          QStringLiteral("10"), QStringLiteral("110"), VereinNr});
    Meisterschaft &m = u.starten(Meisterschaft::Ergebnisse);
    QVERIFY(u.geheZu(Adler));
    Dataset &e = m.q_Ergebnis();
    e.bearbeiten();
    e.setWert(QStringLiteral("Abmeldung"), eingabe);
    if (gespeichert.isEmpty()) {
        // For a refused entry the test ends here and checks nothing more in the database.
        QVERIFY_THROWS_EXCEPTION(Fehler, e.speichern());
        return;
    }
    e.speichern();
    QCOMPARE(u.start(Adler, QStringLiteral("110"), QStringLiteral("Abmeldung")), gespeichert);
    // On the results page a withdrawal leaves the start in its team.
    QCOMPARE(u.start(Adler, QStringLiteral("110"), QStringLiteral("MannschNr")), QStringLiteral("1"));
}

void TstMeisterschaft::abmeldungVerlaesstMannschaft()
{
    MeisterUmgebung u;
    startAnlegen(u.db(), {Adler, QStringLiteral("110"), QStringLiteral("10"), QStringLiteral("1"),
                          QStringLiteral("10"), QStringLiteral("110"), VereinNr});
    startAnlegen(u.db(), {Brand, QStringLiteral("110"), QStringLiteral("10"), QStringLiteral("1"),
                          QStringLiteral("10"), QStringLiteral("110"), VereinNr});
    // Both Adler and Brand are in team 1 of the same club, so the test can show that the
    // withdrawal reaches only Adler's start.
    Meisterschaft &m = u.starten(Meisterschaft::Starts);
    QVERIFY(u.geheZu(Adler));
    QVERIFY(m.details().mannschaftSichtbar);
    QCOMPARE(m.details().klasseM, QStringLiteral("Schützenklasse"));
    // These calls play the page's input controls; the withdrawal only takes effect when speichern
    // posts the record.
    m.abmeldungEingeben(true);
    m.waffenEingeben(QStringLiteral("lg"));
    m.q_Ergebnis().speichern();
    QCOMPARE(u.start(Adler, QStringLiteral("110"), QStringLiteral("MannschNr")), QString());
    QCOMPARE(u.start(Adler, QStringLiteral("110"), QStringLiteral("MVereinNr")), QString());
    QCOMPARE(u.start(Adler, QStringLiteral("110"), QStringLiteral("WaffenGrp")), QStringLiteral("LG"));
    QCOMPARE(u.start(Brand, QStringLiteral("110"), QStringLiteral("MannschNr")), QStringLiteral("1"));
    // The grids show the stored team fields.
    QCOMPARE(m.q_Ergebnis().text(QStringLiteral("MannschNr")), QString());
    // Input the weapon field cannot take is refused at once with EingabeFehler, before any save.
    QVERIFY_THROWS_EXCEPTION(EingabeFehler, m.waffenEingeben(QStringLiteral("€\u0101")));
}

void TstMeisterschaft::behinderungKlassifiziertNeu()
{
    // Federation "04" is the one where the handicap choice is shown, as verbandBestimmtSpalten
    // checks.
    MeisterUmgebung u(QStringLiteral("04"));
    startAnlegen(u.db(), {Hahn, QStringLiteral("111"), QStringLiteral("10")});
    Meisterschaft &m = u.starten(Meisterschaft::Starts);
    QVERIFY(u.geheZu(Hahn));
    QVERIFY(m.details().behinderungSichtbar);
    QCOMPARE(m.details().behinderungIndex, 0); // from the member's "K"
    // The choice alone starts an edit, so it is not lost when the officer moves on.
    m.behinderungWaehlen(1);
    QVERIFY(m.q_Ergebnis().wirdBearbeitet());
    QVERIFY(m.geaendert());
    // Leaving the page and coming back refreshes the details but keeps the choice.
    m.setSeite(Meisterschaft::Uebersicht);
    m.StartAnzeigen();
    m.setSeite(Meisterschaft::Starts);
    m.StartAnzeigen();
    QCOMPARE(m.behinderung(), 1);
    QVERIFY(m.geaendert());
    // Moving to another member posts the pending edit: Hahn's start is stored as "R" with class 92
    // in place of 10.
    QVERIFY(u.geheZu(Adler));
    QCOMPARE(u.start(Hahn, QStringLiteral("111"), QStringLiteral("Behindert")), QStringLiteral("R"));
    QCOMPARE(u.start(Hahn, QStringLiteral("111"), QStringLiteral("EKlasse")), QStringLiteral("92"));
}

void TstMeisterschaft::behinderungOhneKlasseAbgelehnt_data()
{
    QTest::addColumn<QString>("disziplin");
    QTest::addColumn<int>("auswahl");     // 0 "mit Federbock" (K), 1 "ohne Federbock" (R)
    QTest::addColumn<QString>("klasse");  // stored afterwards; empty: the post is refused
    QTest::newRow("R in LG Auflage: 92") << "111" << 1 << "92";
    QTest::newRow("K in LG Auflage: keine Klasse") << "111" << 0 << "";
    QTest::newRow("K in Luftgewehr: 90") << "110" << 0 << "90";
}

void TstMeisterschaft::behinderungOhneKlasseAbgelehnt()
{
    QFETCH(QString, disziplin);
    QFETCH(int, auswahl);
    QFETCH(QString, klasse);
    // Per row: "R" in 111 gives 92, "K" in 110 gives 90, and "K" in 111 has no class, so the post
    // is refused.
    MeisterUmgebung u(QStringLiteral("04"));
    startAnlegen(u.db(), {Hahn, disziplin, QStringLiteral("10")});
    Meisterschaft &m = u.starten(Meisterschaft::Starts);
    QVERIFY(u.geheZu(Hahn));
    // Selects Hahn's start in this discipline so the handicap choice applies to it.
    QVERIFY(u.startWaehlen(disziplin));
    m.behinderungWaehlen(auswahl);
    if (!klasse.isEmpty()) {
        m.q_Ergebnis().speichern();
        QCOMPARE(u.start(Hahn, disziplin, QStringLiteral("EKlasse")), klasse);
        return;
    }
    try {
        m.q_Ergebnis().speichern();
        QFAIL("kein Fehler");
    } catch (const Fehler &f) {
        QCOMPARE(f.meldung(), QStringLiteral("Diese Klasse und der Wettbewerb ist nicht zugelassen."));
    }
    // The record stays in edit; nothing is stored, the class least of all.
    QVERIFY(m.q_Ergebnis().wirdBearbeitet());
    // Both the class and the handicap flag keep their seeded values after the refused post.
    QCOMPARE(u.start(Hahn, disziplin, QStringLiteral("EKlasse")), QStringLiteral("10"));
    QCOMPARE(u.start(Hahn, disziplin, QStringLiteral("Behindert")), QStringLiteral("N"));
    // Cancelling leaves the start as it was.
    m.q_Ergebnis().abbrechen();
    QCOMPARE(u.start(Hahn, disziplin, QStringLiteral("EKlasse")), QStringLiteral("10"));
}

void TstMeisterschaft::verbandBestimmtSpalten_data()
{
    QTest::addColumn<QString>("verband");
    QTest::addColumn<bool>("orgSpalte");
    QTest::addColumn<bool>("radio");
    // "04" shows both the federation-number column and the handicap choice, "20" shows neither,
    // and any other federation shows only the column.
    QTest::newRow("04") << "04" << true << true;
    QTest::newRow("20") << "20" << false << false;
    QTest::newRow("andere") << "99" << true << false;
}

void TstMeisterschaft::verbandBestimmtSpalten()
{
    QFETCH(QString, verband);
    QFETCH(bool, orgSpalte);
    QFETCH(bool, radio);
    MeisterUmgebung u(verband);
    Meisterschaft &m = u.starten(Meisterschaft::Starts);
    QVERIFY(u.geheZu(Gast));
    QCOMPARE(m.details().verbandsnummerSpalte, orgSpalte);
    QCOMPARE(m.details().behinderungSichtbar, radio);
    // Adler has no handicap, so even under "04" the choice stays hidden for him.
    QVERIFY(u.geheZu(Adler));
    QVERIFY(!m.details().behinderungSichtbar);
}

void TstMeisterschaft::ueberarbeitungEinmal()
{
    MeisterUmgebung u;
    // The first member by name is Adler: its wrong class is corrected at the opening.
    startAnlegen(u.db(), {Adler, QStringLiteral("110"), QStringLiteral("20")});
    // Setting "J" requests a class-correction pass when the register opens; afterwards the setting
    // reads "N", so the pass runs only once.
    u.datenmodul->settings().SetKlasse(QStringLiteral("J"));
    u.starten();
    QCOMPARE(u.start(Adler, QStringLiteral("110"), QStringLiteral("EKlasse")), QStringLiteral("10"));
    QCOMPARE(u.datenmodul->settings().GetKlasse(), QStringLiteral("N"));
}

// Builds main() without a GUI application, so the register runs without widgets; the moc include
// supplies the meta-object for the Q_OBJECT class declared in this file.
QTEST_GUILESS_MAIN(TstMeisterschaft)
#include "tst_meisterschaft.moc"
