/*
 * Data-driven Qt tests for the member number helpers and the small data helpers around them. Most
 * slots fetch one row from their _data slot and check one function's return value, or the Fehler
 * message it throws. The areas covered are the computed number, a typed ID number with its offset,
 * the provisional pseudo numbers kept in the settings and checked against MITGLIED, date parsing,
 * the birth date text and the accepted characters. The pseudo number tests build a fresh
 * TestUmgebung each time, so no database or settings state passes between rows.
 */
#include "database.h"
#include "fehler.h"
#include "mitgliedsdaten.h"
#include "mitgliedsnummer.h"
#include "settings.h"
#include "testumgebung.h"

#include <QtTest>

// The number rules and the small data helpers of the member register.
class TstMitgliedsnummer : public QObject
{
    Q_OBJECT

private slots:
    void berechneteNummer_data();
    void berechneteNummer();
    void ausweisnummer_data();
    void ausweisnummer();
    void zusatzDerNummer_data();
    void zusatzDerNummer();
    void pseudoNr_data();
    void pseudoNr();
    void pseudoNrUeberspringtVergebene();
    void datum_data();
    void datum();
    void geburtsdatumText_data();
    void geburtsdatumText();
    void zeichensatz_data();
    void zeichensatz();
};

void TstMitgliedsnummer::berechneteNummer_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("gebName");
    QTest::addColumn<QString>("vorname");
    QTest::addColumn<int>("jahr");
    QTest::addColumn<int>("monat");
    QTest::addColumn<QString>("nummer");
    QTest::newRow("Name") << "Müller" << "" << "Hans" << 1980 << 5 << "81648094";
    // Same expected number as the previous row: once a birth name is given, the current name no
    // longer changes the result.
    QTest::newRow("Geburtsname ersetzt den Namen") << "Schmidt" << "Müller" << "Hans" << 1980 << 5 << "81648094";
    QTest::newRow("Groß") << "Groß" << "" << "Ute" << 1961 << 3 << "62116930";
}

void TstMitgliedsnummer::berechneteNummer()
{
    QFETCH(QString, name);
    QFETCH(QString, gebName);
    QFETCH(QString, vorname);
    QFETCH(int, jahr);
    QFETCH(int, monat);
    QFETCH(QString, nummer);
    QCOMPARE(BerechneteNummer(name, gebName, vorname, jahr, monat), nummer);
}

void TstMitgliedsnummer::ausweisnummer_data()
{
    QTest::addColumn<QString>("getippt");
    QTest::addColumn<QString>("berechnet");
    QTest::addColumn<int>("zusatz"); // -1: refused, -2: conversion error
    QTest::newRow("genau") << "00012345" << "00012345" << 0;
    // Offset 0 counts only for the exact text with its leading zeros, while other offsets are
    // judged by value: "12346" against "00012345" gives 1 even though it has no zeros.
    QTest::newRow("ohne führende Nullen") << "12345" << "00012345" << -1;
    QTest::newRow("plus 1") << "12346" << "00012345" << 1;
    QTest::newRow("plus 9") << "12354" << "00012345" << 9;
    // An offset of 10 or more, or a typed value below the computed one, is refused with an empty
    // optional.
    QTest::newRow("plus 10") << "12355" << "00012345" << -1;
    QTest::newRow("darunter") << "12344" << "00012345" << -1;
    QTest::newRow("achtstellig plus 3") << "81648097" << "81648094" << 3;
    // Nine digits work the same way: 100000125 minus 100000123 gives 2.
    QTest::newRow("neunstellig plus 2") << "100000125" << "100000123" << 2;
    // Text that is not a whole integer, even with a trailing space, throws rather than returning
    // nothing.
    QTest::newRow("Buchstaben") << "8164809x" << "81648094" << -2;
    QTest::newRow("Leerzeichen am Ende") << "81648094 " << "81648094" << -2;
}

void TstMitgliedsnummer::ausweisnummer()
{
    QFETCH(QString, getippt);
    QFETCH(QString, berechnet);
    QFETCH(int, zusatz);
    // Rows marked -2 must throw, so reaching QFAIL means AusweisnummerPruefen returned normally.
    if (zusatz == -2) {
        try {
            AusweisnummerPruefen(getippt, berechnet);
            QFAIL("keine Umwandlungsfehlermeldung");
        } catch (const Fehler &f) {
            QCOMPARE(f.meldung(), QStringLiteral("'%1' ist kein gültiger Integerwert").arg(getippt));
        }
        return;
    }
    const std::optional<int> ergebnis = AusweisnummerPruefen(getippt, berechnet);
    // An empty optional is mapped to -1 so it compares equal to the refused rows.
    QCOMPARE(ergebnis.value_or(-1), zusatz);
    // Round trip: the computed number plus the found offset must equal the typed value, compared
    // as integers so leading zeros don't matter.
    if (ergebnis)
        QCOMPARE(GanzzahlLesen(NummerMitZusatz(berechnet, *ergebnis)), GanzzahlLesen(getippt));
}

void TstMitgliedsnummer::zusatzDerNummer_data()
{
    QTest::addColumn<QString>("nummer");
    QTest::addColumn<int>("zusatz"); // -1: not a number of this person
    QTest::newRow("die berechnete") << "81648094" << 0;
    // Two above the computed 81648094, so the offset is 2.
    QTest::newRow("Namensvetter") << "81648096" << 2;
    QTest::newRow("vorläufige Nummer") << "00000007" << -1;
    // Ten above, outside the accepted range, so there is no offset.
    QTest::newRow("zu weit darüber") << "81648104" << -1;
    // Empty text yields an empty optional here, not an exception.
    QTest::newRow("keine Zahl") << "" << -1;
}

void TstMitgliedsnummer::zusatzDerNummer()
{
    QFETCH(QString, nummer);
    QFETCH(int, zusatz);
    QCOMPARE(ZusatzDerNummer(nummer, QStringLiteral("81648094")).value_or(-1), zusatz);
}

void TstMitgliedsnummer::pseudoNr_data()
{
    QTest::addColumn<QString>("gespeichert");
    QTest::addColumn<QString>("naechste");
    // An empty or non-numeric stored value restarts at 1; otherwise the value is the stored number
    // plus one, padded to eight digits, so "99" becomes "00000100".
    QTest::newRow("neue Installation") << "" << "00000001";
    QTest::newRow("keine Zahl") << "abc" << "00000001";
    QTest::newRow("weiter") << "00000041" << "00000042";
    QTest::newRow("ohne Nullen") << "99" << "00000100";
}

void TstMitgliedsnummer::pseudoNr()
{
    QFETCH(QString, gespeichert);
    QFETCH(QString, naechste);
    // A fresh folder and database per row, so MITGLIED starts empty and no earlier row's counter
    // carries over.
    TestUmgebung umgebung;
    Database db;
    umgebung.oeffnen(db);
    TSettings settings(QStringLiteral("SKARBEL"), umgebung.ordner());
    settings.SetPseudoNr(gespeichert);
    QCOMPARE(PseudoNrVergeben(settings, db), naechste);
    // The handed-out number is also written back to the settings, so the next call continues from
    // it.
    QCOMPARE(settings.GetPseudoNr(), naechste);
}

void TstMitgliedsnummer::pseudoNrUeberspringtVergebene()
{
    TestUmgebung umgebung;
    Database db;
    umgebung.oeffnen(db);
    // With 1 and 2 already taken and no stored counter, the search must pass over both and stop at
    // 3.
    for (const char *nr : {"00000001", "00000002"})
        db.ausfuehren(QStringLiteral("INSERT INTO MITGLIED (MitglNr, Name) VALUES (?, 'X')"), {QString::fromLatin1(nr)});
    TSettings settings(QStringLiteral("SKARBEL"), umgebung.ordner());
    QCOMPARE(PseudoNrVergeben(settings, db), QStringLiteral("00000003"));
    QCOMPARE(settings.GetPseudoNr(), QStringLiteral("00000003"));
}

void TstMitgliedsnummer::datum_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("datum"); // invalid: conversion error
    QTest::addColumn<bool>("leer");
    // Empty or blank text gives no date, not an error.
    QTest::newRow("leer") << "" << QDate() << true;
    QTest::newRow("nur Leerzeichen") << "  " << QDate() << true;
    QTest::newRow("zweistellig") << "15.05.1980" << QDate(1980, 5, 15) << false;
    QTest::newRow("einstellig") << "1.2.2003" << QDate(2003, 2, 1) << false;
    // Impossible dates, two-digit years and missing parts all throw the same message.
    QTest::newRow("31. Februar") << "31.02.1980" << QDate() << false;
    QTest::newRow("Monat 0") << "01.00.1980" << QDate() << false;
    QTest::newRow("zweistelliges Jahr") << "01.05.80" << QDate() << false;
    QTest::newRow("unvollständig") << "01.05." << QDate() << false;
}

void TstMitgliedsnummer::datum()
{
    QFETCH(QString, text);
    QFETCH(QDate, datum);
    QFETCH(bool, leer);
    if (leer) {
        QVERIFY(!DatumLesen(text));
    } else if (datum.isValid()) {
        // value() throws if the parse returned nothing, which fails the test.
        QCOMPARE(DatumLesen(text).value(), datum);
    } else {
        try {
            DatumLesen(text);
            QFAIL("kein Fehler");
        } catch (const Fehler &f) {
            QCOMPARE(f.meldung(), QStringLiteral("'%1' ist kein gültiges Datum").arg(text));
        }
    }
}

void TstMitgliedsnummer::geburtsdatumText_data()
{
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("monat");
    QTest::addColumn<QString>("jahrgang");
    QTest::addColumn<QString>("text");
    // A missing or "00" day becomes 01, and one-digit parts are zero-padded to dd.MM.yyyy.
    QTest::newRow("einstellig") << "3" << "5" << "1980" << "03.05.1980";
    QTest::newRow("ohne Tag") << "" << "12" << "1980" << "01.12.1980";
    QTest::newRow("Tag 00") << "00" << "05" << "1980" << "01.05.1980";
}

void TstMitgliedsnummer::geburtsdatumText()
{
    QFETCH(QString, tag);
    QFETCH(QString, monat);
    QFETCH(QString, jahrgang);
    QFETCH(QString, text);
    QCOMPARE(GeburtsdatumText(tag, monat, jahrgang), text);
}

void TstMitgliedsnummer::zeichensatz_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("zeichen"); // empty: accepted
    QTest::newRow("Umlaute und Apostroph") << "D'Amato-Müller ß €" << "";
    // Ł is refused, while ß, € and the apostrophe in the row above pass.
    QTest::newRow("polnisches Ł") << "Łukasz" << "Ł";
    // A character outside the basic plane must be named whole in the message, both UTF-16 units of
    // it.
    QTest::newRow("außerhalb der Grundebene") << QString::fromUtf8("Anna \xF0\x9F\x98\x80") << QString::fromUtf8("\xF0\x9F\x98\x80");
}

void TstMitgliedsnummer::zeichensatz()
{
    QFETCH(QString, text);
    QFETCH(QString, zeichen);
    try {
        ZeichensatzPruefen(text, QStringLiteral("Vorname"));
        // Reached only without an exception, which only rows expecting acceptance allow.
        QVERIFY(zeichen.isEmpty());
    } catch (const EingabeFehler &f) {
        QVERIFY(!zeichen.isEmpty());
        // Only the start of the message is fixed, and the whole message is printed if the check
        // fails.
        QVERIFY2(f.meldung().startsWith(QStringLiteral("Das Zeichen „%1“ im Feld „Vorname“").arg(zeichen)),
                 qPrintable(f.meldung()));
    }
}

QTEST_GUILESS_MAIN(TstMitgliedsnummer)
#include "tst_mitgliedsnummer.moc"
