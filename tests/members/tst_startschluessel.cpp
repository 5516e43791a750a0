#include "mitgliederumgebung.h"

#include "fehler.h"
#include "mitgliedsnummer.h"
#include "startdatenausgeben.h"
#include "win1252.h"

#include <QDir>
#include <QFile>
#include <QtTest>

using namespace RegelFixture;

namespace {

// The lines of an exchange file, split into their fields (trimmed).
QList<QStringList> zeilenLesen(const QString &pfad)
{
    QFile f(pfad);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QList<QStringList> zeilen;
    for (const QString &zeile : Win1252::dekodieren(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
        QStringList felder;
        for (const QString &feld : zeile.split(u'|'))
            felder << feld.trimmed();
        zeilen << felder;
    }
    return zeilen;
}

} // namespace

// A member saved in the member register, then the registration written for the organiser:
// the start file keys the member's starts as the member file keys the member.
class TstStartschluessel : public QObject
{
    Q_OBJECT

private slots:
    void startsWieIhrMitglied_data();
    void startsWieIhrMitglied();
};

void TstStartschluessel::startsWieIhrMitglied_data()
{
    QTest::addColumn<QString>("fall");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("mitglNr");    // the number after the save
    QTest::addColumn<QString>("orgMitglNr"); // the federation number after the save
    QTest::addColumn<QStringList>("starts"); // "Ident/Disziplin" of the member's starts
    QTest::addColumn<QString>("meldung");    // the save's message, empty for none

    const QString christ = BerechneteNummer("Christ", "", "Dieter", 1983, 1);
    const QString brand = BerechneteNummer("Brand", "", "Carl", 1984, 1);
    // Stored with his first numbers, the save gives him the computed one.
    QTest::newRow("umnummeriert") << "umnummeriert" << "Christ" << christ << christ
                                  << QStringList{"1/110", "2/110"} << "";
    // The same person stored a second time under the computed number, with the number the
    // organiser gave: the starts go to that member and take his numbers.
    QTest::newRow("mit namensvetter zusammengefuehrt") << "zusammengefuehrt" << "Christ" << christ << "04711019"
                                                       << QStringList{"1/110", "1/120", "2/110"} << "";
    // Stored under the computed number with the organiser's federation number.
    QTest::newRow("nur verbandsnummer geaendert") << "verbandsnummer" << "Brand" << brand << brand
                                                  << QStringList{"1/110", "2/110"} << "";
    // Stored with the organiser's numbers; another person holds the computed number, so he
    // keeps his own, while the save stores the computed federation number.
    QTest::newRow("umnummerieren abgelehnt")
        << "abgelehnt" << "Christ" << Christ << christ << QStringList{"1/110", "2/110"}
        << QStringLiteral("Die Mitgliedsnummer %1 gehört bereits einem anderen Mitglied.\n"
                          "Das Mitglied behält die Nummer %2.")
               .arg(christ, Christ);
}

void TstStartschluessel::startsWieIhrMitglied()
{
    QFETCH(QString, fall);
    QFETCH(QString, name);
    QFETCH(QString, mitglNr);
    QFETCH(QString, orgMitglNr);
    QFETCH(QStringList, starts);
    QFETCH(QString, meldung);

    MitgliederUmgebung u;
    Database &db = u.db();
    auto startInBeidenVeranstaltungen = [&db](const QString &nr) {
        startAnlegen(db, {nr, "110", "10"});
        startAnlegen(db, {.mitglNr = nr, .disziplin = "110", .eKlasse = "10", .ident = AndereVeranstaltung});
    };
    QString gespeichert;
    if (fall == "umnummeriert") {
        gespeichert = Christ;
        startInBeidenVeranstaltungen(Christ);
    } else if (fall == "zusammengefuehrt") {
        gespeichert = Christ;
        mitgliedAnlegen(db, mitglNr, "Christ", "Dieter", "1983", "M", "N");
        db.ausfuehren("UPDATE MITGLIED SET OrgMitglNr = '04711019' WHERE MitglNr = ?", {mitglNr});
        startAnlegen(db, {mitglNr, "120", "10"});
        db.ausfuehren("UPDATE ERGEBNIS SET OrgMitglNr = '04711019' WHERE MitglNr = ?", {mitglNr});
        startInBeidenVeranstaltungen(Christ);
    } else if (fall == "abgelehnt") {
        gespeichert = Christ;
        mitgliedAnlegen(db, orgMitglNr, "Christ", "Dieter", "1983", "W", "N");
        db.ausfuehren("UPDATE MITGLIED SET OrgMitglNr = '04711019' WHERE MitglNr = ?", {Christ});
        startInBeidenVeranstaltungen(Christ);
        db.ausfuehren("UPDATE ERGEBNIS SET OrgMitglNr = '04711019' WHERE MitglNr = ?", {Christ});
    } else {
        gespeichert = mitglNr;
        db.ausfuehren("UPDATE MITGLIED SET MitglNr = ?, OrgMitglNr = '04711019' WHERE MitglNr = ?", {mitglNr, Brand});
        startInBeidenVeranstaltungen(mitglNr);
        db.ausfuehren("UPDATE ERGEBNIS SET OrgMitglNr = '04711019' WHERE MitglNr = ?", {mitglNr});
    }
    // Another member's start stays keyed as he is.
    startAnlegen(db, {Adler, "110", "10"});
    u.ds().aktualisieren();

    QVERIFY(u.geheZu(gespeichert));
    u.verwaltung->feldEingeben("Titel", "Dr.");
    QString gemeldet;
    try {
        u.ds().speichern();
    } catch (const Fehler &f) {
        gemeldet = f.meldung();
    }
    QCOMPARE(gemeldet, meldung);
    QCOMPARE(u.ds().text("MitglNr"), mitglNr);
    QCOMPARE(u.mitglied(mitglNr, "OrgMitglNr"), orgMitglNr);

    // Every start of the member, in both events, carries both his numbers.
    QStringList gespeicherteStarts;
    QSqlQuery q = db.abfrage("SELECT Ident, Disziplin, OrgMitglNr FROM ERGEBNIS WHERE MitglNr = ? ORDER BY Ident, Disziplin",
                             {mitglNr});
    while (q.next()) {
        gespeicherteStarts << q.value(0).toString() + u'/' + q.value(1).toString();
        QCOMPARE(q.value(2).toString(), orgMitglNr);
    }
    QCOMPARE(gespeicherteStarts, starts);
    if (gespeichert != mitglNr)
        QCOMPARE(u.anzahl("SELECT COUNT(*) FROM ERGEBNIS WHERE MitglNr = ?", {gespeichert}), 0);

    // Both events released, the registration written.
    db.ausfuehren("UPDATE TALBRIX SET Frei = 'J'");
    QTemporaryDir ordner;
    QVERIFY(ordner.isValid());
    AustauschKontext k = austauschKontext(*u.datenmodul);
    k.ordner = ordner.path() + u'/';
    k.verein.VereinNr = VereinNr;
    k.verein.Sportjahr = QString::number(Sportjahr);
    const Ausgabeergebnis e = StartdatenAusgeben(k).schreiben(false);

    QHash<QString, QString> mitgliedsschluessel; // key -> name
    for (const QStringList &felder : zeilenLesen(e.mitgliedsdatei))
        mitgliedsschluessel.insert(felder.value(0), felder.value(1));
    const QString schluessel = mitgliedsschluessel.key(name);
    QVERIFY2(!schluessel.isEmpty(), qPrintable(name));
    const QString erwartet = QStringLiteral("00") + (orgMitglNr.startsWith(u'0') ? orgMitglNr : mitglNr);
    QCOMPARE(schluessel, erwartet);

    const QList<QStringList> startzeilen = zeilenLesen(e.startdatei);
    QCOMPARE(startzeilen.size(), starts.size() + 1);
    int desMitglieds = 0;
    for (const QStringList &felder : startzeilen) {
        QVERIFY2(mitgliedsschluessel.contains(felder.value(0)), qPrintable(felder.join(u'|')));
        if (felder.value(0) == schluessel)
            ++desMitglieds;
    }
    QCOMPARE(desMitglieds, starts.size());
}

QTEST_GUILESS_MAIN(TstStartschluessel)
#include "tst_startschluessel.moc"
