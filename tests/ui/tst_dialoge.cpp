/*
 * Checks the message boxes that Dialoge builds, as seen through boxAnsehen: caption, symbol,
 * buttons, default button and the text actually shown. fragen compares an ordinary question with
 * the one that preselects No; zeilenumbrueche feeds texts with mixed line-break sequences through
 * both a question and a notice and compares the result with anzeigetext.
 */
#include "bildschirmbox.h"
#include "dialoge.h"

#include <QtTest>

// How the real boxes look: caption, symbol, buttons and the button Enter would press.
class TstDialoge : public QObject
{
    Q_OBJECT

private slots:
    void fragen_data();
    void fragen();
    void bestaetigungHatNurJa();
    void zeilenumbrueche_data();
    void zeilenumbrueche();
};

void TstDialoge::fragen_data()
{
    QTest::addColumn<bool>("neinVorgewaehlt");
    QTest::addColumn<QString>("titel");
    QTest::addColumn<int>("vorgabe");
    // vorgabe is the button Enter would press: Yes for an ordinary question and No for the one
    // that preselects No.
    QTest::newRow("gewöhnliche Frage") << false << "Kadrelon an den Kreis" << int(QMessageBox::Yes);
    QTest::newRow("vor dem Löschen") << true << "Datenimport" << int(QMessageBox::No);
}

void TstDialoge::fragen()
{
    QFETCH(bool, neinVorgewaehlt);
    QFETCH(QString, titel);
    QFETCH(int, vorgabe);
    // antwort starts as true so that the final check proves the dialog call itself returned false.
    bool antwort = true;
    const GezeigteBox g = boxAnsehen([&] {
        antwort = neinVorgewaehlt
                      ? Dialoge::frageNeinVorgewaehlt(nullptr, QStringLiteral("Löschen?"), QStringLiteral("Datenimport"))
                      : Dialoge::frage(nullptr, QStringLiteral("Weiter?"));
    });
    QCOMPARE(g.titel, titel);
    QCOMPARE(int(g.vorgabe), vorgabe);
    QCOMPARE(g.symbol, QMessageBox::Question);
    QVERIFY(!antwort);
}

void TstDialoge::bestaetigungHatNurJa()
{
    const GezeigteBox g =
        boxAnsehen([] { Dialoge::bestaetigung(nullptr, QStringLiteral("Erstellt.")); }, QMessageBox::Yes);
    QCOMPARE(g.knoepfe, QMessageBox::StandardButtons(QMessageBox::Yes));
    QCOMPARE(g.symbol, QMessageBox::Question);
}

void TstDialoge::zeilenumbrueche_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("gezeigt");
    QTest::addColumn<bool>("istFrage");
    // Each "\n\r" pair becomes a single "\n", so no blank line appears between the two halves.
    QTest::newRow("sportjahr kleiner")
        << "Das eingestellte Sportjahr ist kleiner dem\n\rvorhergehenden. Ist dies korrekt?"
        << "Das eingestellte Sportjahr ist kleiner dem\nvorhergehenden. Ist dies korrekt?" << true;
    QTest::newRow("sportjahr ueberarbeiten")
        << "Wenn Sie das Sportjahr verändern,\n\rdann werden die Startdaten überarbeitet.\n\r"
           "Möchten Sie die Überarbeitung durchführen?"
        << "Wenn Sie das Sportjahr verändern,\ndann werden die Startdaten überarbeitet.\n"
           "Möchten Sie die Überarbeitung durchführen?"
        << true;
    QTest::newRow("loeschfrage")
        << "Wenn Sie den Löschvorgang fortsetzen,\n\rwerden alle Startdaten des Teilnehmers, gelöscht."
        << "Wenn Sie den Löschvorgang fortsetzen,\nwerden alle Startdaten des Teilnehmers, gelöscht." << true;
    QTest::newRow("hoehere klasse")
        << "Haben Sie die höhere Leistungsklasse bei ihrem\n\rLandesverband beantragt???"
        << "Haben Sie die höhere Leistungsklasse bei ihrem\nLandesverband beantragt???" << true;
    // Two "\n\r" pairs in one text each collapse separately, giving "...Wettbewerb\n110\nnicht
    // zugelassen.".
    QTest::newRow("nicht zugelassen") << "Diese Klasse ist für den Wettbewerb\n\r110\n\rnicht zugelassen."
                                      << "Diese Klasse ist für den Wettbewerb\n110\nnicht zugelassen." << false;
    // A "\r\n" pair also counts as one break, like "\n\r".
    QTest::newRow("cr lf") << "Die Versionskennung der Eingabedateien muss\r\nM sein."
                           << "Die Versionskennung der Eingabedateien muss\nM sein." << false;
    // A blank line meant as one stays one.
    QTest::newRow("leerzeile") << "Oben\r\n\r\nUnten" << "Oben\n\nUnten" << false;
    // A lone "\n" stays as it is and a lone "\r" becomes "\n": "a\nb\rc" turns into "a\nb\nc".
    QTest::newRow("lf und cr") << "a\nb\rc" << "a\nb\nc" << false;
}

void TstDialoge::zeilenumbrueche()
{
    QFETCH(QString, text);
    QFETCH(QString, gezeigt);
    QFETCH(bool, istFrage);
    // istFrage routes the text through frage or through hinweis, so the conversion is checked on
    // both kinds of box.
    const GezeigteBox g = boxAnsehen([&] {
        if (istFrage)
            Dialoge::frage(nullptr, text);
        else
            Dialoge::hinweis(nullptr, text);
    });
    QCOMPARE(g.text, gezeigt);
    // anzeigetext must yield the same text the box shows, so the box text is checked against the
    // same conversion.
    QCOMPARE(Dialoge::anzeigetext(text), gezeigt);
}

QTEST_MAIN(TstDialoge)
#include "tst_dialoge.moc"
