/*
 * Tests the federation number code: VerbandsnummerText folds name and first name into Windows-1252
 * bytes, VerbandsnummerBerechnen computes the number from them, birth year and month and an
 * addend, and PruefByte gives a byte for a text. Each data row holds the inputs, the expected
 * folded text and the expected number, so folding and calculation are checked separately for the
 * same person. The rows show letters upper-cased, umlauts and ß spelled out, and hyphens,
 * apostrophes and inner spaces dropped, with the last character kept as it stands.
 */
#include "verbandsnummer.h"
#include "win1252.h"

#include <QtTest>

class TstVerbandsnummer : public QObject
{
    Q_OBJECT

private slots:
    void nummer_data();
    void nummer();
    void pruefByte();
};

void TstVerbandsnummer::nummer_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("vorname");
    QTest::addColumn<int>("jahr");
    QTest::addColumn<int>("monat");
    QTest::addColumn<int>("zusatz");
    QTest::addColumn<QString>("text"); // the folded bytes, as Windows-1252 text
    QTest::addColumn<QString>("nummer");

    // The organiser's own examples.
    QTest::newRow("Müller") << "Müller" << "Hans" << 1980 << 5 << 0 << "MUELLERHANS" << "81648094";
    QTest::newRow("Weiß 2005") << "Weiß" << "Jörg" << 2005 << 11 << 0 << "WEISSJOERG" << "16528814";
    QTest::newRow("Weiß 2015 wie 2005") << "Weiß" << "Jörg" << 2015 << 11 << 0 << "WEISSJOERG" << "16528814";
    // É stays as it is because it is the last character, so José gives another number than Jose in
    // the next row.
    QTest::newRow("José: É zuletzt bleibt") << "Garcia" << "José" << 1990 << 1 << 0 << "GARCIAJOSÉ" << "91547828";
    QTest::newRow("Jose") << "Garcia" << "Jose" << 1990 << 1 << 0 << "GARCIAJOSE" << "91415712";
    QTest::newRow("Bindestriche") << "Meyer-Lüdenscheidt" << "Anna-Lena" << 1975 << 12 << 0
                                  << "MEYERLUEDENSCHEIDTANNALENA" << "80278423";
    // Single-letter name and first name still yield a full eight-digit number.
    QTest::newRow("kurz") << "O" << "A" << 2010 << 1 << 0 << "OA" << "10230914";
    QTest::newRow("Groß") << "Groß" << "Ute" << 1961 << 3 << 0 << "GROSSUTE" << "62116930";

    // The last character is never folded: ß, umlauts and accents stay with their own byte.
    QTest::newRow("ß zuletzt") << "Ute" << "Groß" << 1961 << 3 << 0 << "UTEGROß" << "62049093";
    QTest::newRow("ü zuletzt") << "Kraus" << "Jü" << 1970 << 7 << 0 << "KRAUSJÜ" << "71087500";
    QTest::newRow("nur ß") << "X" << "ß" << 1988 << 8 << 0 << "Xß" << "88333535";
    // ÿ has its capital Ÿ only in the code page's upper half (byte 0x9F).
    QTest::newRow("ÿ zuletzt") << "Kraus" << "Jÿ" << 1970 << 7 << 0 << "KRAUSJŸ" << "71044739";
    QTest::newRow("Ziffer zuletzt") << "Kraus" << "J1" << 1970 << 7 << 0 << "KRAUSJ1" << "70967637";
    // The trailing space is kept because it is the last character.
    QTest::newRow("Leerzeichen zuletzt") << "Kraus" << "J " << 1970 << 7 << 0 << "KRAUSJ " << "70955752";
    QTest::newRow("Umlaut in beiden") << "Zoë" << "Öle" << 1999 << 2 << 0 << "ZOOELE" << "99775522";
    QTest::newRow("Ä vorn") << "Ärger" << "Eva" << 1950 << 6 << 0 << "AERGEREVA" << "51292684";
    QTest::newRow("Straße") << "Straße" << "Ö" << 1988 << 8 << 0 << "STRASSEÖ" << "89266635";
    QTest::newRow("Apostroph") << "D'Amato" << "Luca" << 2009 << 12 << 0 << "DAMATOLUCA" << "20524809";
    QTest::newRow("Leerzeichen") << "van der Berg" << "Jan" << 2019 << 12 << 0 << "VANDERBERGJAN" << "21082993";
    // Lower-case input folds to the same text and number as "Müller Hans".
    QTest::newRow("klein geschrieben") << "müller" << "hans" << 1980 << 5 << 0 << "MUELLERHANS" << "81648094";

    // The years 2000 to 2009 count like 2010 to 2019.
    QTest::newRow("2000") << "Schmidt" << "Anna" << 2000 << 1 << 0 << "SCHMIDTANNA" << "11591976";
    QTest::newRow("2010") << "Schmidt" << "Anna" << 2010 << 1 << 0 << "SCHMIDTANNA" << "11591976";
    QTest::newRow("1905 wie 2005") << "Weiß" << "Jörg" << 1905 << 11 << 0 << "WEISSJOERG" << "16528814";
    QTest::newRow("Jö 2000") << "Kraus" << "Jö" << 2000 << 1 << 0 << "KRAUSJÖ" << "11023294";

    // The addend goes straight into the result: 81648094 + 7 = 81648101 for the same person.
    QTest::newRow("Zusatz") << "Müller" << "Hans" << 1980 << 5 << 7 << "MUELLERHANS" << "81648101";
    // Nine digits: kept whole, never cut to eight.
    QTest::newRow("neunstellig") << "Berkater" << "José" << 1998 << 5 << 0 << "BERKATERJOSÉ" << "100000031";
    // The sums wrap around in signed 32 bits as the organiser's program computes them.
    QTest::newRow("32-Bit-Überlauf") << QString(7000, u'Z') << "A" << 1980 << 5 << 0 << QString(7000, u'Z') + u'A'
                                     << "-29573035";
}

void TstVerbandsnummer::nummer()
{
    QFETCH(QString, name);
    QFETCH(QString, vorname);
    QFETCH(int, jahr);
    QFETCH(int, monat);
    QFETCH(int, zusatz);
    QFETCH(QString, text);
    QFETCH(QString, nummer);

    // The folding is compared as bytes, so text is encoded with Win1252::kodieren first.
    QCOMPARE(VerbandsnummerText(name, vorname), Win1252::kodieren(text));
    // Year, month and addend are passed as qint16.
    QCOMPARE(VerbandsnummerBerechnen(name, vorname, static_cast<qint16>(jahr), static_cast<qint16>(monat),
                                     static_cast<qint16>(zusatz)),
             nummer);
}

void TstVerbandsnummer::pruefByte()
{
    QCOMPARE(PruefByte("MUELLERHANS"), quint8(94));
    QCOMPARE(PruefByte(Win1252::kodieren(QStringLiteral("GARCIAJOSÉ"))), quint8(128));
    // A one-byte text gives that byte itself, and an empty array gives 0.
    QCOMPARE(PruefByte("A"), quint8('A'));
    QCOMPARE(PruefByte(QByteArray()), quint8(0));
}

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(TstVerbandsnummer)
#include "tst_verbandsnummer.moc"
