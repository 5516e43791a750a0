/*
 * Exercises Veranstaltungspaarung, which pairs events read from the configuration file (left) with
 * events already in the database (right), together with the helpers of Veranstaltungswahl. Each
 * case builds an Auflistung through auflistung, fills a pairing with fuellen or
 * verbindeAutomatisch, and checks paare, links and rechts. Invalid manual pairings throw
 * PaarungsFehler naming the list to focus, and they leave both lists as they were.
 */
#include "austauschtexte.h"
#include "settings.h"
#include "startdateneinlesen.h"
#include "veranstaltungspaarung.h"
#include "veranstaltungswahl.h"

#include <QTemporaryDir>
#include <QtTest>

// Pairing the events of the configuration file with those of the database, and choosing
// the current event.
class TstVeranstaltungspaarung : public QObject
{
    Q_OBJECT

private slots:
    void automatisch();
    void fuellen();
    void vonHand_data();
    void vonHand();
    void ohnePaareKeinImport();
    void startzeile();
    void aktuelleVeranstaltungSpeichern();

private:
    static Auflistung auflistung(int links, int rechts);
};

// Builds file events with Idents from 1 (KM, KP, RWK) and stored events with Idents from 7 (Alt,
// Älter). links may be at most 3 and rechts at most 2, the sizes of the name lists.
Auflistung TstVeranstaltungspaarung::auflistung(int links, int rechts)
{
    Auflistung a;
    const QStringList namenL{"KM", "KP", "RWK"};
    const QStringList namenR{"Alt", "Älter"};
    for (int i = 0; i < links; ++i) {
        TAuswahl t;
        t.IdentL = i + 1;
        t.NameL = namenL[i];
        t.BezL = "Bez " + namenL[i];
        a.eingelesene.push_back({t.NameL, t});
    }
    for (int i = 0; i < rechts; ++i) {
        TAuswahl t;
        t.IdentR = 7 + i;
        t.NameR = namenR[i];
        t.BezR = "Bez " + namenR[i];
        a.vorhandene.push_back({t.NameR, t});
    }
    return a;
}

// Automatic pairing goes by position: KM with Alt (1 and 7), then KP with Älter. RWK has no stored
// partner, no file event stays in links, and pruefen accepts the result.
void TstVeranstaltungspaarung::automatisch()
{
    Veranstaltungspaarung p;
    p.verbindeAutomatisch(auflistung(3, 2));
    QCOMPARE(p.paare().size(), size_t(3));
    QCOMPARE(p.paare()[0].text, QString("KM"));
    QCOMPARE(p.paare()[0].auswahl.IdentL, 1);
    QCOMPARE(p.paare()[0].auswahl.IdentR, 7);
    QCOMPARE(p.paare()[1].auswahl.NameR, QString("Älter"));
    // Surplus file events get an empty right side.
    QCOMPARE(p.paare()[2].auswahl.IdentL, 3);
    QCOMPARE(p.paare()[2].auswahl.IdentR, 0);
    QVERIFY(p.paare()[2].auswahl.NameR.isEmpty());
    QVERIFY(p.paare()[2].auswahl.BezR.isEmpty());
    QVERIFY(p.links().empty());
    p.pruefen();
}

void TstVeranstaltungspaarung::fuellen()
{
    Veranstaltungspaarung p;
    p.verbindeAutomatisch(auflistung(2, 2));
    p.fuellen(auflistung(2, 2)); // going back and forth discards the pairs
    QCOMPARE(p.links().size(), size_t(2));
    QCOMPARE(p.rechts().size(), size_t(2));
    QVERIFY(p.paare().empty());
}

// Each row pairs the given indexes of both lists and passes auswahl and anzahl through to
// zusammen; liste -1 means a pair is expected.
void TstVeranstaltungspaarung::vonHand_data()
{
    QTest::addColumn<QList<int>>("links");
    QTest::addColumn<QList<int>>("rechts");
    QTest::addColumn<int>("auswahl");
    QTest::addColumn<int>("anzahl");
    QTest::addColumn<QString>("erwartet"); // the pair's text, or the message
    QTest::addColumn<int>("liste");        // the list that gets the focus, -1 for a pair

    const int links = int(PaarungsFehler::Liste::Links);
    const int rechts = int(PaarungsFehler::Liste::Rechts);
    // A pair's text joins the left and right names with "  <----->  ", with nothing after it when
    // there is no right side.
    QTest::newRow("ein paar") << QList<int>{1} << QList<int>{0} << 1 << 3 << "KP  <----->  Alt" << -1;
    QTest::newRow("ohne partner") << QList<int>{0} << QList<int>{} << 2 << 3 << "KM  <----->  " << -1;
    QTest::newRow("zwei links") << QList<int>{0, 1} << QList<int>{0} << 1 << 3 << Austauschtexte::ZuvieleVeranstaltungen
                                << links;
    QTest::newRow("keins links") << QList<int>{} << QList<int>{0} << 1 << 3 << Austauschtexte::KeineVeranstaltung << links;
    QTest::newRow("zwei rechts") << QList<int>{0} << QList<int>{0, 1} << 1 << 3
                                 << Austauschtexte::ZuvieleVeranstaltungen << rechts;
    QTest::newRow("keins rechts, drei wege") << QList<int>{0} << QList<int>{} << 1 << 3
                                             << Austauschtexte::KeineVeranstaltung << rechts;
    QTest::newRow("keins rechts, ohne auswahl") << QList<int>{0} << QList<int>{} << 0 << 3
                                                << Austauschtexte::KeineVeranstaltung << rechts;
    // With anzahl 2, an empty right selection gives BeideSeiten instead of KeineVeranstaltung.
    QTest::newRow("keins rechts, zwei wege") << QList<int>{0} << QList<int>{} << 1 << 2 << Austauschtexte::BeideSeiten
                                             << rechts;
}

// On success one pair forms and its entries leave their lists; on PaarungsFehler nothing changes.
void TstVeranstaltungspaarung::vonHand()
{
    QFETCH(QList<int>, links);
    QFETCH(QList<int>, rechts);
    QFETCH(int, auswahl);
    QFETCH(int, anzahl);
    QFETCH(QString, erwartet);
    QFETCH(int, liste);

    Veranstaltungspaarung p;
    p.fuellen(auflistung(2, 2));
    try {
        p.zusammen(links, rechts, auswahl, anzahl);
        QCOMPARE(liste, -1);
        QCOMPARE(p.paare().size(), size_t(1));
        QCOMPARE(p.paare()[0].text, erwartet);
        // The paired entries leave their lists.
        QCOMPARE(p.links().size(), size_t(1));
        QCOMPARE(p.rechts().size(), size_t(2 - rechts.size()));
        const TAuswahl &a = p.paare()[0].auswahl;
        // Indexes map to Idents: left index i gives i + 1 and right index j gives 7 + j, so right
        // index 0 is Alt with 7.
        QCOMPARE(a.IdentL, links.first() + 1);
        QCOMPARE(a.IdentR, rechts.isEmpty() ? 0 : 7 + rechts.first());
    } catch (const PaarungsFehler &e) {
        QCOMPARE(e.meldung(), erwartet);
        QCOMPARE(int(e.liste()), liste);
        QVERIFY(p.paare().empty());
        QCOMPARE(p.links().size(), size_t(2));
        QCOMPARE(p.rechts().size(), size_t(2));
    }
}

// The lists are filled but nothing is paired, so pruefen refuses and puts the focus on the pair
// list.
void TstVeranstaltungspaarung::ohnePaareKeinImport()
{
    Veranstaltungspaarung p;
    p.fuellen(auflistung(1, 1));
    try {
        p.pruefen();
        QFAIL("kein Fehler");
    } catch (const PaarungsFehler &e) {
        QCOMPARE(e.meldung(), Austauschtexte::KeineVeranstaltungenAusgewaehlt);
        QCOMPARE(e.liste(), PaarungsFehler::Liste::Paare);
    }
}

void TstVeranstaltungspaarung::startzeile()
{
    // startzeile returns the row holding the Ident, so 2 in {1, 2, 5} is row 1; an empty list
    // gives -1.
    QCOMPARE(Veranstaltungswahl::startzeile({1, 2, 5}, 2), 1);
    QCOMPARE(Veranstaltungswahl::startzeile({1, 2, 5}, 9), 2); // no match: the last row
    QCOMPARE(Veranstaltungswahl::startzeile({}, 1), -1);
}

// speichern copies Ident, Behindert and Veranstaltung into the settings; an empty TTalbrix clears
// them to 0 and empty strings.
void TstVeranstaltungspaarung::aktuelleVeranstaltungSpeichern()
{
    QTemporaryDir dir;
    TSettings settings("SKARBEL", dir.path());
    TTalbrix t;
    t.Ident = 2;
    t.Behindert = "J";
    t.Veranstaltung = "Kreispokal Pistole";
    Veranstaltungswahl::speichern(settings, t);
    QCOMPARE(settings.GetIdent(), 2);
    QCOMPARE(settings.GetBehindert(), QString("J"));
    QCOMPARE(settings.GetVeranstaltung(), QString("Kreispokal Pistole"));

    Veranstaltungswahl::speichern(settings, TTalbrix{}); // no row to choose
    QCOMPARE(settings.GetIdent(), 0);
    QCOMPARE(settings.GetBehindert(), QString());
    QCOMPARE(settings.GetVeranstaltung(), QString());
}

QTEST_GUILESS_MAIN(TstVeranstaltungspaarung)
#include "tst_veranstaltungspaarung.moc"
