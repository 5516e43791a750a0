/*
 * Tests the INI file class against a temporary folder that init recreates for each test function,
 * so every test starts without TEST.INI. Two helpers let a test seed the file with exact bytes
 * before opening it and compare the exact bytes after writing. The cases cover round trips of
 * awkward values, case-insensitive section and key names, and defaults for missing or unparsable
 * entries. They also cover mixed line endings, single-byte legacy text and garbage input, and
 * writes that fail partway, which must leave the old file byte for byte.
 */
#include "fehler.h"
#include "inidatei.h"
#include "sicheredatei.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>

class TstIniDatei : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every test function; replacing the unique_ptr destroys the previous
    // QTemporaryDir, which by default removes its folder and contents.
    void init();

    void rundreise_data();
    void rundreise();
    void namenOhneGrossKlein();
    void fehlendeDateiOderSchluessel();
    void ganzzahl_data();
    void ganzzahl();
    void schreibenBehaeltAndereZeilen();
    void windowsDateiBleibtCrLf();
    void zeilenendenAllerArt();
    void windows1252WirdGelesen();
    void beschaedigteDateiGibtVorgaben();
    void zeilenumbruchImWertBleibtEineZeile();
    void nichtSchreibbar();
    void fehlgeschlagenesSchreibenBehaeltDatei();

private:
    QString pfad() const { return m_dir->filePath(QStringLiteral("TEST.INI")); }
    // Returns an empty array when the file cannot be opened, so a file that does not exist
    // compares equal to empty content.
    QByteArray inhalt() const;
    // Writes the bytes as given, with no encoding or line-end conversion, truncating any earlier
    // content.
    void anlegen(const QByteArray &bytes) const;

    std::unique_ptr<QTemporaryDir> m_dir;
};

void TstIniDatei::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

QByteArray TstIniDatei::inhalt() const
{
    QFile f(pfad());
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

void TstIniDatei::anlegen(const QByteArray &bytes) const
{
    QFile f(pfad());
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Each value holds characters that an INI format could mistake for syntax: separators,
// backslashes, quotes, '=', comment markers, percent, non-ASCII text and a section header, plus
// the empty string.
void TstIniDatei::rundreise_data()
{
    QTest::addColumn<QString>("wert");
    QTest::newRow("schlicht") << "Kreisschützenverband";
    QTest::newRow("kommas") << "a,b,,c";
    QTest::newRow("backslashes") << "C:\\Daten\\Kreis\\";
    QTest::newRow("anfuehrungszeichen") << "\"zitiert\" und 'so'";
    QTest::newRow("gleichheitszeichen") << "a=b==c";
    QTest::newRow("semikolon und raute") << "x ; y # z";
    QTest::newRow("prozent") << "%";
    QTest::newRow("umlaute und euro") << "äöüÄÖÜß €";
    QTest::newRow("eckige klammern") << "[Global]";
    QTest::newRow("leer") << "";
}

void TstIniDatei::rundreise()
{
    QFETCH(QString, wert);
    IniDatei ini(pfad());
    ini.schreiben("Global", "Verband", wert);
    // A second key written after the value shows that the value neither spilled into nor swallowed
    // the next line; it is read through a fresh object so nothing held in ini can mask the file's
    // content.
    ini.schreiben("Global", "Danach", "x");
    QCOMPARE(ini.lesen("Global", "Verband", "vorgabe"), wert);
    QCOMPARE(IniDatei(pfad()).lesen("Global", "Danach", ""), QStringLiteral("x"));
    QVERIFY(inhalt().contains(wert.toUtf8())); // as it stands, in UTF-8
}

void TstIniDatei::namenOhneGrossKlein()
{
    // Names match without regard to case, non-ASCII letters included. Rewriting with different
    // case must replace the existing entry, so only one section header and one Verband line
    // remain.
    IniDatei ini(pfad());
    ini.schreiben("Global", "Verband", "eins");
    QCOMPARE(ini.lesen("GLOBAL", "verband", ""), QStringLiteral("eins"));
    ini.schreiben("global", "VERBAND", "zwei");
    QCOMPARE(ini.lesen("Global", "Verband", ""), QStringLiteral("zwei"));
    QCOMPARE(inhalt().count("["), 1);
    QCOMPARE(QString::fromUtf8(inhalt()).count("erband=", Qt::CaseInsensitive), 1);
    ini.schreiben("Straße", "Größe", "3");
    QCOMPARE(ini.lesen("STRAßE", "GRÖßE", "-"), QStringLiteral("3"));
}

void TstIniDatei::fehlendeDateiOderSchluessel()
{
    IniDatei ini(pfad());
    QCOMPARE(ini.lesen("Global", "Verband", "vorgabe"), QStringLiteral("vorgabe"));
    QCOMPARE(ini.ganzzahlLesen("Speziell", "Height", 480), 480);
    QVERIFY(!QFile::exists(pfad())); // reading never creates the file

    // A key with an empty value yields an empty string, not the default. A line without '=' is not
    // a key, and an empty or absent section gives the default.
    anlegen("[Global]\nVerband=\nIdent\n[Leer]\n");
    QCOMPARE(ini.lesen("Global", "Verband", "vorgabe"), QString()); // present but empty
    QCOMPARE(ini.lesen("Global", "Ident", "vorgabe"), QStringLiteral("vorgabe")); // no '=': no key
    QCOMPARE(ini.lesen("Leer", "x", "vorgabe"), QStringLiteral("vorgabe"));
    QCOMPARE(ini.lesen("Andere", "Verband", "vorgabe"), QStringLiteral("vorgabe"));
}

void TstIniDatei::ganzzahl_data()
{
    // Each row gives the text after "Ident=" and the result with default 7. Decimal, hex with a 0x
    // or $ prefix and surrounding blanks are accepted. Text that is not wholly a number, empty
    // text or a value beyond int range falls back to 7.
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("erwartet");
    QTest::newRow("zahl") << QByteArray("42") << 42;
    QTest::newRow("blanks um das gleichheitszeichen") << QByteArray(" 42 ") << 42;
    QTest::newRow("negativ") << QByteArray("-5") << -5;
    QTest::newRow("9999") << QByteArray("9999") << 9999;
    QTest::newRow("hex 0x") << QByteArray("0x1F") << 31;
    QTest::newRow("hex dollar") << QByteArray("$10") << 16;
    QTest::newRow("buchstaben") << QByteArray("abc") << 7;
    QTest::newRow("zahl mit rest") << QByteArray("12abc") << 7;
    QTest::newRow("dezimal") << QByteArray("1.5") << 7;
    QTest::newRow("leer") << QByteArray("") << 7;
    QTest::newRow("zu gross") << QByteArray("99999999999") << 7;
}

void TstIniDatei::ganzzahl()
{
    QFETCH(QByteArray, text);
    QFETCH(int, erwartet);
    anlegen("[Global]\nIdent=" + text + "\n");
    QCOMPARE(IniDatei(pfad()).ganzzahlLesen("Global", "Ident", 7), erwartet);
}

void TstIniDatei::schreibenBehaeltAndereZeilen()
{
    // The expected bytes show how writes edit the file. A replaced key keeps its line position,
    // and a new key goes right after the last key line of its section, ahead of blank lines,
    // comments and lines without '='. Other lines, including "Ident = 3" with its spacing, stay
    // unchanged. A new section is appended after one blank line.
    anlegen("; Einstellungen von Hand\n"
            "[Global]\n"
            "Verband=Alt\n"
            "Ident = 3\n"
            "\n"
            "; Fenster\n"
            "[Speziell]\n"
            "Height=480\n"
            "irgendwas ohne gleich\n");
    IniDatei ini(pfad());
    ini.schreiben("Global", "Verband", "Neu");
    ini.schreiben("Global", "Veranstaltung", "KM 2024");
    ini.ganzzahlSchreiben("Speziell", "Width", 640);
    ini.schreiben("Suche", "Name", "Mü%");
    QCOMPARE(inhalt(),
             QByteArray("; Einstellungen von Hand\n"
                        "[Global]\n"
                        "Verband=Neu\n"
                        "Ident = 3\n"
                        "Veranstaltung=KM 2024\n"
                        "\n"
                        "; Fenster\n"
                        "[Speziell]\n"
                        "Height=480\n"
                        "Width=640\n"
                        "irgendwas ohne gleich\n"
                        "\n"
                        "[Suche]\n"
                        "Name=M\xc3\xbc%\n"));
    // Nothing but the INI file is left in the folder (no temporary files).
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList{"TEST.INI"});
}

void TstIniDatei::windowsDateiBleibtCrLf()
{
    // When the lines end with CR LF, rewritten and added lines use CR LF too, including the blank
    // line before a new section.
    anlegen("[Global]\r\nVerband=Alt\r\n");
    IniDatei ini(pfad());
    ini.schreiben("Global", "Verband", "Neu");
    ini.schreiben("Speziell", "Zoom", "6");
    QCOMPARE(inhalt(), QByteArray("[Global]\r\nVerband=Neu\r\n\r\n[Speziell]\r\nZoom=6\r\n"));
}

// Lines end with CR LF, LF or a lone CR, and the last one with none.
void TstIniDatei::zeilenendenAllerArt()
{
    // [A] ends with a lone CR, X=1 with LF, [B] and Y=2 with CR LF, then an empty line made of a
    // second CR, and Z=3 with none. Y must not be found in section A.
    anlegen("[A]\rX=1\n[B]\r\nY=2\r\rZ=3");
    IniDatei ini(pfad());
    QCOMPARE(ini.lesen("A", "X", "-"), QStringLiteral("1"));
    QCOMPARE(ini.lesen("B", "Y", "-"), QStringLiteral("2"));
    QCOMPARE(ini.lesen("B", "Z", "-"), QStringLiteral("3"));
    QCOMPARE(ini.lesen("A", "Y", "-"), QStringLiteral("-"));
}

void TstIniDatei::windows1252WirdGelesen()
{
    // These bytes are not valid UTF-8; the expected string shows they are read as single-byte
    // Windows-1252 text. The literal is split so that the 'd' after the escape does not become
    // part of the hex escape.
    anlegen("[Global]\r\nVerband=Sch\xfctzenbund S\xfc" "d \x80\r\n");
    IniDatei ini(pfad());
    QCOMPARE(ini.lesen("Global", "Verband", ""), QStringLiteral("Schützenbund Süd €"));
    // The next write stores the whole file as UTF-8; the old value survives unchanged.
    ini.schreiben("Global", "Ident", "2");
    QCOMPARE(ini.lesen("Global", "Verband", ""), QStringLiteral("Schützenbund Süd €"));
    QVERIFY(inhalt().contains("Sch\xc3\xbctzenbund"));
}

void TstIniDatei::beschaedigteDateiGibtVorgaben()
{
    // Builds 4096 bytes of arbitrary non-text content, then NULs, stray brackets, '=' signs and
    // mixed line ends. "sizeof rest - 1" drops only the literal's terminating NUL and keeps the
    // embedded ones. Reads must still give defaults, and a write must still produce a readable
    // entry.
    QByteArray muell;
    for (int i = 0; i < 4096; ++i)
        muell.append(static_cast<char>((i * 7919 + 13) % 256));
    static const char rest[] = "\0[\0=\xff\xfe]]]==\r\r\n[";
    muell.append(rest, sizeof rest - 1);
    anlegen(muell);
    IniDatei ini(pfad());
    QCOMPARE(ini.lesen("Global", "Verband", "vorgabe"), QStringLiteral("vorgabe"));
    QCOMPARE(ini.ganzzahlLesen("Speziell", "Height", 480), 480);
    ini.schreiben("Global", "Verband", "wieder da");
    QCOMPARE(ini.lesen("Global", "Verband", ""), QStringLiteral("wieder da"));
}

void TstIniDatei::zeilenumbruchImWertBleibtEineZeile()
{
    IniDatei ini(pfad());
    // Line breaks in a written value become spaces, CR LF giving two, so the value cannot inject a
    // section header or key; Ident in Global stays absent and reads as the default 1.
    ini.schreiben("Suche", "Name", "a\r\n[Global]\nIdent=99");
    QCOMPARE(ini.lesen("Suche", "Name", ""), QStringLiteral("a  [Global] Ident=99"));
    QCOMPARE(ini.ganzzahlLesen("Global", "Ident", 1), 1);
}

void TstIniDatei::nichtSchreibbar()
{
    // A folder that does not exist: the write raises, nothing is created.
    IniDatei fehlt(m_dir->filePath("fehlt/TEST.INI"));
    QVERIFY_THROWS_EXCEPTION(Fehler, fehlt.schreiben("Global", "Ident", "1"));
    QVERIFY(!QFile::exists(fehlt.pfad()));

    // A path that exists but cannot be read as a file reads as empty and is never replaced.
    QVERIFY(QDir(m_dir->path()).mkdir("TEST.INI"));
    IniDatei ordner(pfad());
    QCOMPARE(ordner.lesen("Global", "Ident", "1"), QStringLiteral("1"));
    QVERIFY_THROWS_EXCEPTION(Fehler, ordner.schreiben("Global", "Ident", "2"));
    QVERIFY(QFileInfo(pfad()).isDir());
}

// A write that fails at any step (here: a full disk) leaves every key of the file.
void TstIniDatei::fehlgeschlagenesSchreibenBehaeltDatei()
{
    // Step n of the write is forced to fail with ENOSPC for n = 1, 2, … until a write completes.
    // Each failure must name the native path, carry the German disk-full text and leave the file
    // byte-identical. The bound of 20 ends the test if no write ever gets through.
    const QByteArray alt = "[Global]\nPfad=/daten/DB/\nVerband=Kreis\n";
    anlegen(alt);
    IniDatei ini(pfad());
    int schritt = 1;
    for (;; ++schritt) {
        QVERIFY(schritt < 20);
        SicheresSchreiben::fehlerErzwingen(schritt, ENOSPC);
        try {
            ini.schreiben("Global", "Verband", "Bezirk");
        } catch (const Fehler &f) {
            QVERIFY2(f.meldung().contains(QDir::toNativeSeparators(pfad())), qPrintable(f.meldung()));
            QVERIFY2(f.meldung().contains(QStringLiteral("Auf dem Datenträger ist kein Platz mehr.")), qPrintable(f.meldung()));
            QCOMPARE(inhalt(), alt);
            continue;
        }
        break;
    }
    SicheresSchreiben::fehlerErzwingen(0, 0);
    // At least one step must have failed; otherwise the injected failure never reached the write.
    QVERIFY(schritt > 1);
    // The write that completed kept the untouched key and stored the new value.
    QCOMPARE(ini.lesen("Global", "Pfad", ""), QStringLiteral("/daten/DB/"));
    QCOMPARE(ini.lesen("Global", "Verband", ""), QStringLiteral("Bezirk"));
}

QTEST_GUILESS_MAIN(TstIniDatei)
#include "tst_inidatei.moc"
