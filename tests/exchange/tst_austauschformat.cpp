/*
 * Tests Austauschformat, which writes records as the pipe-separated, fixed-width lines of the
 * exchange files and parses such lines back, and Austauschordner::lesen, which splits a file into
 * numbered lines. Writer tests fill MitgliedSatz, StartSatz, TTalbrix or TVerein and compare the
 * finished line; reader tests feed a line and a Fundort and compare the record flattened to
 * "a|b|c". The helpers schreibenAlsText and lesenAlsText turn either direction, errors included,
 * into one string, so a table row can expect a line or a message. geschriebenWieGelesen joins the
 * two: a value the writer takes at full width must come back from the reader unchanged.
 */
#include "austauschformat.h"
#include "austauschordner.h"
#include "fehler.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace Austauschformat;

// The line types of the exchange files, written and read field by field.
class TstAustauschformat : public QObject
{
    Q_OBJECT

private slots:
    void dateinamen_data();
    void dateinamen();
    void kopfUndAbschnitt();
    void veranstaltungSchreiben_data();
    void veranstaltungSchreiben();
    void mitgliedSchreiben_data();
    void mitgliedSchreiben();
    void startSchreiben_data();
    void startSchreiben();
    void trennzeichenImWert_data();
    void trennzeichenImWert();
    void feldregelVerletzt_data();
    void feldregelVerletzt();
    void geschriebenWieGelesen_data();
    void geschriebenWieGelesen();
    void steuerzeichenLesen_data();
    void steuerzeichenLesen();
    void zeilenLesen_data();
    void zeilenLesen();
    void spaltenLesen_data();
    void spaltenLesen();
    void abschnitte();
    void dateiLesen();
};

void TstAustauschformat::dateinamen_data()
{
    QTest::addColumn<QString>("vereinNr");
    QTest::addColumn<QString>("sportjahr");
    QTest::addColumn<QStringList>("namen");
    // Take club "123456" and year "2024". The configuration and archive names are the number with
    // .CFG and .ZIP. The member file is "M", the year's last two digits, the number and "M.ASC";
    // the start file is the same with "S". A two-digit club number only makes the names shorter.
    QTest::newRow("beispiel") << "123456" << "2024"
                              << QStringList{"123456.CFG", "M24123456M.ASC", "S24123456M.ASC", "123456.ZIP"};
    QTest::newRow("kurze nummer") << "12" << "2031" << QStringList{"12.CFG", "M3112M.ASC", "S3112M.ASC", "12.ZIP"};
}

void TstAustauschformat::dateinamen()
{
    QFETCH(QString, vereinNr);
    QFETCH(QString, sportjahr);
    QFETCH(QStringList, namen);
    QCOMPARE((QStringList{konfigurationsdateiName(vereinNr), mitgliedsdateiName(sportjahr, vereinNr),
                          startdateiName(sportjahr, vereinNr), archivName(vereinNr)}),
             namen);
}

void TstAustauschformat::kopfUndAbschnitt()
{
    TVerein verein;
    verein.VereinNr = "123456";
    verein.Abkuerzung = " SVT";
    verein.Name = "Tell Oberau ";
    // Blanks around abbreviation and name are dropped and the two joined by one blank; the third
    // line is the member file name for the sport year.
    QCOMPARE(kopfzeilen(verein, "2024"), (QStringList{"123456", "SVT Tell Oberau", "M24123456M.ASC"}));

    // A short club number leaves the member file name shorter than its width of 12.
    verein.VereinNr = "12";
    verein.Abkuerzung = "A";
    verein.Name = "B";
    // The number and the file name gain leading blanks, the club text trailing ones.
    QCOMPARE(kopfzeilen(verein, "2024"), (QStringList{"  12", "A B   ", "  M2412M.ASC"}));

    // The section line takes no arguments and is fixed.
    QCOMPARE(abschnittszeileVeranstalter(), QString(":Veranstalter:1 2,20,50"));
}

void TstAustauschformat::veranstaltungSchreiben_data()
{
    QTest::addColumn<int>("ident");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("bezeichnung");
    QTest::addColumn<QString>("zeile");
    // The ident gets at least two digits, "01", and three where needed, "100". Name and
    // description are padded with blanks to 20 and 50 characters, and each field is closed by '|'.
    // „, “ and – are part of Windows-1252 and pass.
    QTest::newRow("eine ziffer") << 1 << "KM" << "Kreismeisterschaft „Gold“ – LG"
                                 << "01|KM                  |Kreismeisterschaft „Gold“ – LG                    |";
    QTest::newRow("drei ziffern") << 100 << "" << ""
                                  << "100|                    |                                                  |";
}

void TstAustauschformat::veranstaltungSchreiben()
{
    QFETCH(int, ident);
    QFETCH(QString, name);
    QFETCH(QString, bezeichnung);
    QFETCH(QString, zeile);
    TTalbrix t;
    t.Ident = ident;
    t.Veranstaltung = name;
    t.Bezeichnung = bezeichnung;
    QCOMPARE(veranstaltungszeile(t), zeile);
}

void TstAustauschformat::mitgliedSchreiben_data()
{
    QTest::addColumn<QString>("orgMitglNr");
    QTest::addColumn<QString>("geschlecht");
    QTest::addColumn<QString>("hlKlasse");
    QTest::addColumn<QString>("zeile");
    // The key is "00" and eight digits. The federation number is used when it starts with 0, so
    // "01234567" gives "0001234567". Otherwise the club's own number is used, so "00000815" gives
    // "0000000815", as with no federation number at all.
    QTest::newRow("verbandsnummer mit null")
        << "01234567" << "W" << ""
        << "0001234567|Müller                   |Jürgen              |1975|03|14|w|n|k|Dr.       |  |    |        "
           "|Schütz                   |01234567|";
    QTest::newRow("verbandsnummer ohne null")
        << "12345678" << "M" << "12"
        << "0000000815|Müller                   |Jürgen              |1975|03|14|m|j|k|Dr.       |12|    |        "
           "|Schütz                   |12345678|";
    // Sex is written lower case, and everything but W, empty and "x" included, becomes "m".
    QTest::newRow("ohne verbandsnummer, ohne geschlecht")
        << "" << "" << ""
        << "0000000815|Müller                   |Jürgen              |1975|03|14|m|n|k|Dr.       |  |    |        "
           "|Schütz                   |        |";
    // A higher class writes "j" and the class in a field of two, which "120" widens to three;
    // without one the line has "n" and two blanks.
    QTest::newRow("hoehere klasse dreistellig")
        << "" << "x" << "120"
        << "0000000815|Müller                   |Jürgen              |1975|03|14|m|j|k|Dr.       |120|    |        "
           "|Schütz                   |        |";
}

void TstAustauschformat::mitgliedSchreiben()
{
    QFETCH(QString, orgMitglNr);
    QFETCH(QString, geschlecht);
    QFETCH(QString, hlKlasse);
    QFETCH(QString, zeile);
    // The fields outside the table are fixed: Behindert "K" goes out as "k", and Name, Vorname,
    // Titel, GebName and the federation number are padded to 25, 20, 10, 25 and 8 characters.
    MitgliedSatz m;
    m.MitglNr = "00000815";
    m.Name = "Müller";
    m.Vorname = "Jürgen";
    m.Jahrgang = "1975";
    m.Monat = "03";
    m.Tag = "14";
    m.Geschlecht = geschlecht;
    m.Behindert = "K";
    m.Titel = "Dr.";
    m.HlKlasse = hlKlasse;
    m.GebName = "Schütz";
    m.OrgMitglNr = orgMitglNr;
    QCOMPARE(mitgliedszeile(m), zeile);
}

void TstAustauschformat::startSchreiben_data()
{
    QTest::addColumn<double>("ergebnis");
    QTest::addColumn<QString>("mannschNr");
    QTest::addColumn<QString>("abmeldung");
    QTest::addColumn<QString>("zeile");
    // The key comes from OrgMitglNr as for members, then Disziplin padded to 5 and EKlasse to 3.
    // mitte and ende hold the fields no row varies, among them VereinNr and MVereinNr padded to 9
    // and WaffenGrp to 3.
    const QString kopf = "0001234567|110  |10 |";
    const QString mitte = "|  |     |    |1|";
    const QString ende = "|n|  |123456   |            |654321   |LG |01|";
    // The result is right-aligned in seven characters with a decimal comma and no decimals when
    // whole: 0 gives "      0", 400 gives "    400" and 385.5 gives "  385,5". The team number is
    // zero-padded to two, "1" to "01", and Abmeldung is lower case, with empty becoming "n".
    QTest::newRow("kein ergebnis, keine mannschaft")
        << 0.0 << "" << "N" << kopf + "      0|     |   |  " + mitte + "n" + ende;
    QTest::newRow("halbes ergebnis, mannschaft 1")
        << 385.5 << "1" << "J" << kopf + "  385,5|110  |10 |01" + mitte + "j" + ende;
    QTest::newRow("hoechstes ergebnis, abgemeldet klein")
        << 99999.9 << "12" << "j" << kopf + "99999,9|110  |10 |12" + mitte + "j" + ende;
    QTest::newRow("ganzes ergebnis") << 400.0 << "" << "" << kopf + "    400|     |   |  " + mitte + "n" + ende;
}

void TstAustauschformat::startSchreiben()
{
    QFETCH(double, ergebnis);
    QFETCH(QString, mannschNr);
    QFETCH(QString, abmeldung);
    QFETCH(QString, zeile);
    StartSatz s;
    s.Ident = 1;
    s.MitglNr = "00000815";
    s.OrgMitglNr = "01234567";
    s.Disziplin = "110";
    s.EKlasse = "10";
    s.Ergebnis = ergebnis;
    s.MannschNr = mannschNr;
    // Team discipline and class are set only with a team, so rows without one expect those columns
    // blank.
    if (!mannschNr.isEmpty()) {
        s.MDisziplin = "110";
        s.MKlasse = "10";
    }
    s.Abmeldung = abmeldung;
    s.VereinNr = "123456";
    s.MVereinNr = "654321";
    s.WaffenGrp = "LG";
    QCOMPARE(startzeile(s), zeile);
}

void TstAustauschformat::trennzeichenImWert_data()
{
    QTest::addColumn<QString>("typ");
    QTest::addColumn<QString>("feld");
    QTest::addColumn<QString>("wert");
    QTest::addColumn<QString>("meldung");
    // Each row puts a field separator or a line break into one field. The message quotes the value
    // with each CR and LF shown as a blank, so "Schütz\r\nKrause" appears with two blanks.
    const QString nicht = "kann nicht in eine Austauschdatei geschrieben werden: ";
    const QString strich = nicht + "das Zeichen „|“ trennt dort die Felder.";
    const QString umbruch = nicht + "ein Zeilenumbruch trennt dort die Zeilen.";
    QTest::newRow("mitglied name mit strich")
        << "Mitglied" << "Name" << "Müller|Lüdenscheidt"
        << "Der Wert „Müller|Lüdenscheidt“ im Feld Name " + strich;
    QTest::newRow("mitglied geburtsname mit zeilenumbruch")
        << "Mitglied" << "GebName" << "Schütz\r\nKrause"
        << "Der Wert „Schütz  Krause“ im Feld GebName " + umbruch;
    QTest::newRow("start waffengruppe mit strich")
        << "Start" << "WaffenGrp" << "L|G" << "Der Wert „L|G“ im Feld WaffenGrp " + strich;
    QTest::newRow("veranstaltung mit zeilenumbruch")
        << "Veranstalter" << "Bezeichnung" << "KM\nLG"
        << "Der Wert „KM LG“ im Feld Bezeichnung " + umbruch;
    // A line break in the club's name would move the member file name off the third line.
    QTest::newRow("kopf mit zeilenumbruch")
        << "Kopf" << "Name" << "Tell\nOberau"
        << "Der Wert „Tell Oberau“ im Feld Name " + umbruch;
}

// A value with the field separator or a line break would shift the organiser's fields:
// it is refused, never written.
void TstAustauschformat::trennzeichenImWert()
{
    QFETCH(QString, typ);
    QFETCH(QString, feld);
    QFETCH(QString, wert);
    QFETCH(QString, meldung);
    // The exact message is compared, so the separator or line break must be what the writer
    // reports for these records; reaching QFAIL means a line was made.
    try {
        if (typ == "Mitglied") {
            // Only MitglNr, Jahrgang and Monat are filled besides the field under test, which is
            // GebName or Name as feld says.
            MitgliedSatz m;
            m.MitglNr = "00000815";
            m.Jahrgang = "1975";
            m.Monat = "03";
            (feld == "GebName" ? m.GebName : m.Name) = wert;
            mitgliedszeile(m);
        } else if (typ == "Start") {
            StartSatz st;
            st.MitglNr = "00000815";
            st.WaffenGrp = wert;
            startzeile(st);
        } else if (typ == "Veranstalter") {
            TTalbrix t;
            t.Ident = 1;
            t.Veranstaltung = "KM";
            t.Bezeichnung = wert;
            veranstaltungszeile(t);
        } else {
            TVerein v;
            v.VereinNr = "123456";
            v.Abkuerzung = "SVT";
            v.Name = wert;
            kopfzeilen(v, "2024");
        }
        QFAIL("der Wert wurde geschrieben");
    } catch (const Fehler &e) {
        QCOMPARE(e.meldung(), meldung);
    }
}

// A member, a start, an event and a club as the writer gets them, each value within its field.
static MitgliedSatz gueltigesMitglied()
{
    MitgliedSatz m;
    m.MitglNr = "00000815";
    m.Name = "Müller";
    m.Vorname = "Jürgen";
    m.Titel = "Dr.";
    m.GebName = "Schütz";
    m.Tag = "14";
    m.Monat = "03";
    m.Jahrgang = "1975";
    // Geschlecht "M" and Behindert "K" are what geschriebenWieGelesen expects back from the
    // reader.
    m.Geschlecht = "M";
    m.Behindert = "K";
    m.HlKlasse = "12";
    m.OrgMitglNr = "12345678";
    return m;
}

// The start counterpart, with a team so that the team fields are filled too.
static StartSatz gueltigerStart()
{
    StartSatz s;
    s.Ident = 1;
    s.MitglNr = "00000815";
    s.OrgMitglNr = "01234567";
    s.Disziplin = "110";
    s.EKlasse = "10";
    s.MDisziplin = "110";
    s.MKlasse = "10";
    s.MannschNr = "1";
    s.Abmeldung = "N";
    s.VereinNr = "123456";
    s.MVereinNr = "123456";
    s.WaffenGrp = "LG";
    return s;
}

// Writes one record whose field (named as in the record) holds the value; the line, or
// "FEHLER: <message>".
static QString schreibenAlsText(const QString &typ, const QString &feld, const QString &wert)
{
    // Member pointers let a field name from a table row choose which QString of the record is
    // overwritten.
    const QHash<QString, QString MitgliedSatz::*> mitglied{
        {"MitglNr", &MitgliedSatz::MitglNr},       {"Name", &MitgliedSatz::Name},
        {"Vorname", &MitgliedSatz::Vorname},       {"Titel", &MitgliedSatz::Titel},
        {"GebName", &MitgliedSatz::GebName},       {"Tag", &MitgliedSatz::Tag},
        {"Monat", &MitgliedSatz::Monat},           {"Jahrgang", &MitgliedSatz::Jahrgang},
        {"Behindert", &MitgliedSatz::Behindert},   {"HlKlasse", &MitgliedSatz::HlKlasse},
        {"OrgMitglNr", &MitgliedSatz::OrgMitglNr},
    };
    const QHash<QString, QString StartSatz::*> start{
        {"MitglNr", &StartSatz::MitglNr},       {"OrgMitglNr", &StartSatz::OrgMitglNr},
        {"Disziplin", &StartSatz::Disziplin},   {"EKlasse", &StartSatz::EKlasse},
        {"MDisziplin", &StartSatz::MDisziplin}, {"MKlasse", &StartSatz::MKlasse},
        {"MannschNr", &StartSatz::MannschNr},   {"VereinNr", &StartSatz::VereinNr},
        {"MVereinNr", &StartSatz::MVereinNr},   {"WaffenGrp", &StartSatz::WaffenGrp},
    };
    try {
        if (typ == "Mitglied") {
            MitgliedSatz m = gueltigesMitglied();
            m.*mitglied.value(feld) = wert;
            return mitgliedszeile(m);
        }
        if (typ == "Start") {
            StartSatz st = gueltigerStart();
            // Ident is an int and not in the map, so it is parsed from the text; rows use it to
            // test the range -32768 to 32767.
            if (feld == "Ident")
                st.Ident = wert.toInt();
            else
                st.*start.value(feld) = wert;
            return startzeile(st);
        }
        if (typ == "Veranstalter") {
            // Events and headers have few fields: each takes the row's value when feld names it,
            // and a fixed default otherwise.
            TTalbrix t;
            t.Ident = feld == "Ident" ? wert.toInt() : 1;
            t.Veranstaltung = feld == "Veranstaltung" ? wert : "KM";
            t.Bezeichnung = feld == "Bezeichnung" ? wert : "Kreismeisterschaft";
            return veranstaltungszeile(t);
        }
        if (typ == "Kopf") {
            TVerein v;
            v.VereinNr = feld == "VereinNr" ? wert : "123456";
            v.Abkuerzung = feld == "Abkuerzung" ? wert : "SVT";
            v.Name = feld == "Name" ? wert : "Tell Oberau";
            // The header's lines are joined with CRLF into one string.
            return kopfzeilen(v, "2024").join("\r\n");
        }
    } catch (const Fehler &e) {
        return "FEHLER: " + e.meldung();
    }
    // Reached for an unknown typ, so a misspelt row fails its comparison.
    return "unbekannter Typ";
}

void TstAustauschformat::feldregelVerletzt_data()
{
    QTest::addColumn<QString>("typ");
    QTest::addColumn<QString>("feld");
    QTest::addColumn<QString>("wert");
    QTest::addColumn<QString>("meldung");
    // Builds the message for a value of up to 40 characters, quoted whole.
    auto nicht = [](const QString &wert, const QString &feld, const QString &grund) {
        return QString("Der Wert „%1“ im Feld %2 kann nicht in eine Austauschdatei geschrieben werden: %3")
            .arg(wert, feld, grund);
    };
    auto lang = [](int laenge, int breite) {
        return QString("er ist %1 Zeichen lang, das Feld fasst höchstens %2 Zeichen.").arg(laenge).arg(breite);
    };
    auto steuer = [](const QString &zeichen) { return QString("das Steuerzeichen %1 darf dort nicht stehen.").arg(zeichen); };
    // A value over 40 characters: its first 40, "…" and its length.
    auto nichtLang = [](const QString &anfang, int laenge, const QString &feld, const QString &grund) {
        return QString("Der Wert „%1…“ (%2 Zeichen) im Feld %3 kann nicht in eine Austauschdatei geschrieben werden: %4")
            .arg(anfang, QString::number(laenge), feld, grund);
    };

    // Longer than the reader takes: the message shows the value's beginning and its length.
    QTest::newRow("name 26 zeichen") << "Mitglied" << "Name" << QString(26, u'A')
                                     << nicht(QString(26, u'A'), "Name", lang(26, 25));
    // Ten thousand characters are quoted by the first 40, "…" and the count, while the length
    // reason states the full 10000.
    QTest::newRow("name 10000 zeichen") << "Mitglied" << "Name" << QString(10000, u'a')
                                        << nichtLang(QString(40, u'a'), 10000, "Name", lang(10000, 25));
    QTest::newRow("vorname 21 zeichen") << "Mitglied" << "Vorname" << "Hans-Christian Gottlo"
                                        << nicht("Hans-Christian Gottlo", "Vorname", lang(21, 20));
    QTest::newRow("titel 11 zeichen") << "Mitglied" << "Titel" << "Prof. Dr. h"
                                      << nicht("Prof. Dr. h", "Titel", lang(11, 10));
    QTest::newRow("geburtsname 26 zeichen") << "Mitglied" << "GebName" << QString(26, u'b')
                                            << nicht(QString(26, u'b'), "GebName", lang(26, 25));
    QTest::newRow("hoehere klasse 4 zeichen") << "Mitglied" << "HlKlasse" << "1234"
                                              << nicht("1234", "HlKlasse", lang(4, 3));
    QTest::newRow("verbandsnummer 10 zeichen") << "Mitglied" << "OrgMitglNr" << "1123456789"
                                               << nicht("1123456789", "OrgMitglNr", lang(10, 9));
    // The key is "00" plus the number, so ten digits make twelve characters, one over the key's
    // eleven. The message names the key field Schlüssel and quotes the key, not the input.
    QTest::newRow("schluessel 12 zeichen") << "Mitglied" << "MitglNr" << "1234567890"
                                           << nicht("001234567890", "Schlüssel", lang(12, 11));
    QTest::newRow("veranstaltung 25 zeichen") << "Veranstalter" << "Veranstaltung" << "Kreismeisterschaften 2024"
                                              << nicht("Kreismeisterschaften 2024", "Veranstaltung", lang(25, 20));
    QTest::newRow("bezeichnung 51 zeichen") << "Veranstalter" << "Bezeichnung" << QString(51, u'c')
                                            << nichtLang(QString(40, u'c'), 51, "Bezeichnung", lang(51, 50));
    // Forty characters are still quoted whole: the shortening applies only above 40.
    QTest::newRow("bezeichnung 40 zeichen mit trennzeichen")
        << "Veranstalter" << "Bezeichnung" << QString(39, u'c') + "|"
        << nicht(QString(39, u'c') + "|", "Bezeichnung", "das Zeichen „|“ trennt dort die Felder.");
    // The cut never splits a character that takes two UTF-16 units.
    QTest::newRow("bezeichnung mit emoji an der schnittstelle")
        << "Veranstalter" << "Bezeichnung" << QString(39, u'c') + QString::fromUtf8("😀") + "c"
        << nichtLang(QString(39, u'c'), 42, "Bezeichnung", "das Zeichen „😀“ (U+1F600) gibt es im Zeichensatz Windows-1252 nicht.");
    QTest::newRow("disziplin 6 zeichen") << "Start" << "Disziplin" << "110101"
                                         << nicht("110101", "Disziplin", lang(6, 5));
    QTest::newRow("mannschaft 3 zeichen") << "Start" << "MannschNr" << "100" << nicht("100", "MannschNr", lang(3, 2));
    QTest::newRow("kopf abkuerzung 7 zeichen") << "Kopf" << "Abkuerzung" << "SVTOber"
                                               << nicht("SVTOber", "Abkuerzung", lang(7, 6));

    // Control characters: shown as blanks, named by their code.
    QTest::newRow("name mit tabulator") << "Mitglied" << "Name" << "Müller\tLüdenscheidt"
                                        << nicht("Müller Lüdenscheidt", "Name", steuer("U+0009 (Tabulator)"));
    // ESC and the C1 code 0x81 are named by code alone, while tab, DEL and NUL also get a name.
    QTest::newRow("vorname mit escape") << "Mitglied" << "Vorname" << "Jür\x1bgen"
                                        << nicht("Jür gen", "Vorname", steuer("U+001B"));
    QTest::newRow("name mit DEL") << "Mitglied" << "Name" << "M\x7fller"
                                  << nicht("M ller", "Name", steuer("U+007F (Löschzeichen DEL)"));
    QTest::newRow("titel mit C1-steuerzeichen") << "Mitglied" << "Titel" << QString("Dr.") + QChar(0x81)
                                                << nicht("Dr. ", "Titel", steuer("U+0081"));
    QTest::newRow("waffengruppe mit nul") << "Start" << "WaffenGrp" << QString("L") + QChar(0) + "G"
                                          << nicht("L G", "WaffenGrp", steuer("U+0000 (Nullzeichen)"));
    QTest::newRow("kopf name mit tabulator") << "Kopf" << "Name" << "Tell\tOberau"
                                             << nicht("Tell Oberau", "Name", steuer("U+0009 (Tabulator)"));

    // What the reader would not take as a number, or a member.
    QTest::newRow("jahrgang keine zahl") << "Mitglied" << "Jahrgang" << "19x5"
                                         << nicht("19x5", "Jahrgang", "er ist keine ganze Zahl.");
    QTest::newRow("monat leer") << "Mitglied" << "Monat" << "" << nicht("", "Monat", "er ist keine ganze Zahl.");
    // The key quoted is "00", with nothing after the prefix, so it names no member.
    QTest::newRow("ohne mitgliedsnummer") << "Mitglied" << "MitglNr" << "  "
                                          << nicht("00", "Schlüssel", "er ergibt keine Mitgliedsnummer.");
    // Ident must lie in -32768 to 32767, the range the message states; 40000 and 32768 fall
    // outside.
    QTest::newRow("veranstaltung nummer zu gross")
        << "Veranstalter" << "Ident" << "40000"
        << "Der Wert 40000 im Feld Ident kann nicht in eine Austauschdatei geschrieben werden: er liegt außerhalb des "
           "zulässigen Bereichs (-32768 bis 32767).";
    QTest::newRow("start nummer zu gross")
        << "Start" << "Ident" << "32768"
        << "Der Wert 32768 im Feld Ident kann nicht in eine Austauschdatei geschrieben werden: er liegt außerhalb des "
           "zulässigen Bereichs (-32768 bis 32767).";
    // Ł is not in Windows-1252; the message names the character and its code point.
    QTest::newRow("nicht in windows-1252") << "Mitglied" << "Name" << "Łukasz"
                                           << nicht("Łukasz", "Name", "das Zeichen „Ł“ (U+0141) gibt es im Zeichensatz Windows-1252 nicht.");
    // A character beyond U+FFFF is named whole, not by the first half of its UTF-16 pair.
    QTest::newRow("emoji") << "Mitglied" << "Vorname" << QString::fromUtf8("Jö😀")
                           << nicht(QString::fromUtf8("Jö😀"), "Vorname", "das Zeichen „😀“ (U+1F600) gibt es im Zeichensatz Windows-1252 nicht.");
    // A lone high surrogate is no whole character: it is named by its UTF-16 unit only, without
    // quotes.
    QTest::newRow("halbes zeichenpaar") << "Mitglied" << "Vorname" << QString("Jö") + QChar(0xD83D)
                                        << nicht(QString("Jö") + QChar(0xD83D), "Vorname", "das Zeichen U+D83D gibt es im Zeichensatz Windows-1252 nicht.");
}

// A value the reader would refuse is refused before its line is made.
void TstAustauschformat::feldregelVerletzt()
{
    QFETCH(QString, typ);
    QFETCH(QString, feld);
    QFETCH(QString, wert);
    QFETCH(QString, meldung);
    // schreibenAlsText prefixes errors with "FEHLER: ", so a line that was written fails this
    // comparison.
    QCOMPARE(schreibenAlsText(typ, feld, wert), "FEHLER: " + meldung);
}

void TstAustauschformat::geschriebenWieGelesen_data()
{
    QTest::addColumn<QString>("typ");
    QTest::addColumn<QString>("feld");
    QTest::addColumn<QString>("wert");
    QTest::addColumn<QString>("gelesen"); // the field as the reader gives it back

    // Every field at its full width: written whole, read back unchanged.
    const QList<std::pair<const char *, int>> mitglied{{"Name", 25},   {"Vorname", 20}, {"Titel", 10},
                                                       {"GebName", 25}, {"HlKlasse", 3},  {"OrgMitglNr", 9},
                                                       {"Tag", 2}};
    // Each field is filled to its width with Ä. That 25 of them pass for Name shows widths count
    // characters, not UTF-8 bytes, of which Ä takes two.
    for (const auto &[feld, breite] : mitglied)
        QTest::addRow("mitglied %s %d zeichen", feld, breite) << "Mitglied" << feld << QString(breite, u'Ä') << QString(breite, u'Ä');
    // gueltigesMitglied's federation number does not start with 0, so the key is "00" plus
    // MitglNr. Eight digits make ten characters and nine make the eleven the key allows;
    // mitglNrAusSchluessel takes the "00" off again.
    QTest::newRow("mitglied nummer 8 zeichen") << "Mitglied" << "MitglNr" << "87654321" << "87654321";
    // A nine-digit federation number (rare, but a valid number) goes out and comes back whole.
    QTest::newRow("mitglied nummer 9 zeichen") << "Mitglied" << "MitglNr" << "100000123" << "100000123";
    QTest::newRow("mitglied jahrgang") << "Mitglied" << "Jahrgang" << "2011" << "2011";
    QTest::newRow("mitglied monat") << "Mitglied" << "Monat" << "12" << "12";
    // The apostrophe, Ñ, ú, € and ß all exist in Windows-1252 and must pass.
    QTest::newRow("mitglied zeichen des zeichensatzes") << "Mitglied" << "Name" << "O'Neill-Ñúñez €ß"
                                                        << "O'Neill-Ñúñez €ß";
    // Blanks around a value are no part of it: the reader trims them, so they do not count.
    QTest::newRow("mitglied blanks um den namen") << "Mitglied" << "Name" << "  " + QString(25, u'x') + " "
                                                  << QString(25, u'x');
    QTest::newRow("veranstaltung 20 zeichen") << "Veranstalter" << "Veranstaltung" << "Kreismeisterschaft 2"
                                              << "Kreismeisterschaft 2";
    // En dashes fill the description to its 50 characters.
    QTest::newRow("bezeichnung 50 zeichen") << "Veranstalter" << "Bezeichnung" << QString(50, u'–') << QString(50, u'–');
    // 32767 is the top of the range the writer allows.
    QTest::newRow("veranstaltung hoechste nummer") << "Veranstalter" << "Ident" << "32767" << "32767";
}

// What the writer writes, the reader reads back unchanged.
void TstAustauschformat::geschriebenWieGelesen()
{
    QFETCH(QString, typ);
    QFETCH(QString, feld);
    QFETCH(QString, wert);
    QFETCH(QString, gelesen);
    const QString zeile = schreibenAlsText(typ, feld, wert);
    QVERIFY2(!zeile.startsWith("FEHLER"), qPrintable(zeile));
    // A Fundort is passed to every reader call, as their messages end with file and line.
    const Fundort ort{"TEST.ASC", 1, {}};
    // The written line must also pass the control-character check that steuerzeichenLesen
    // exercises.
    steuerzeichenPruefen(zeile, ort);
    if (typ == "Mitglied") {
        const TMitglied m = mitgliedLesen(zeile, ort);
        // The member number is recovered from the key, as the writer built the key from it.
        const QHash<QString, QString> felder{
            {"MitglNr", mitglNrAusSchluessel(m.Schluessel)}, {"Name", m.Name},         {"Vorname", m.Vorname},
            {"Titel", m.Titel},                               {"GebName", m.GebName},   {"Tag", m.Tag},
            {"Monat", m.Monat},                               {"Jahrgang", m.Jahrgang}, {"HlKlasse", m.HlKlasse},
            {"OrgMitglNr", m.OrgMitglNr},
        };
        QCOMPARE(felder.value(feld), gelesen);
        // The other fields come back as they went.
        const MitgliedSatz g = gueltigesMitglied();
        if (feld != "Name")
            QCOMPARE(m.Name, g.Name);
        if (feld != "GebName")
            QCOMPARE(m.GebName, g.GebName);
        if (feld != "OrgMitglNr")
            QCOMPARE(m.OrgMitglNr, g.OrgMitglNr);
        // Sex and disability are never varied, so they must come back as "M" and "K".
        QCOMPARE(m.Geschlecht, g.Geschlecht);
        QCOMPARE(m.Behindert, g.Behindert);
    } else {
        // Any typ but Mitglied is read as an event line; the rows use only Mitglied and
        // Veranstalter.
        const TTalbrix t = veranstaltungLesen(zeile, ort);
        const QHash<QString, QString> felder{
            {"Ident", QString::number(t.Ident)}, {"Veranstaltung", t.Veranstaltung}, {"Bezeichnung", t.Bezeichnung}};
        QCOMPARE(felder.value(feld), gelesen);
    }
}

void TstAustauschformat::steuerzeichenLesen_data()
{
    QTest::addColumn<QString>("zeile");
    QTest::addColumn<QString>("meldung"); // empty: taken
    // Fields count from 1 and the code is decimal: 0x9D shows as 157.
    QTest::newRow("tabulator") << "01|KM\tLG|" << "Das Feld 2 enthält ein Steuerzeichen (Code 9)";
    QTest::newRow("DEL") << "0000000815|M\x7fller|" << "Das Feld 2 enthält ein Steuerzeichen (Code 127)";
    QTest::newRow("C1-steuerzeichen") << QString("01|KM|B") + QChar(0x9d) + "|" << "Das Feld 3 enthält ein Steuerzeichen (Code 157)";
    QTest::newRow("nul im ersten feld") << QString("0") + QChar(0) + "1|KM|" << "Das Feld 1 enthält ein Steuerzeichen (Code 0)";
    // The no-break space U+00A0, umlauts and € are printable and pass.
    QTest::newRow("umlaute, euro, geschuetztes blank") << QString("01|Müller €") + QChar(0xa0) + "ß|" << "";
}

// The reader refuses every control character, DEL and 0x80-0x9F included, as the writer does.
void TstAustauschformat::steuerzeichenLesen()
{
    QFETCH(QString, zeile);
    QFETCH(QString, meldung);
    const Fundort ort{"TEST.ASC", 3, {}};
    try {
        steuerzeichenPruefen(zeile, ort);
        // An empty expected message means the line must be accepted.
        QVERIFY2(meldung.isEmpty(), "die Zeile wurde angenommen");
    } catch (const Fehler &e) {
        QVERIFY2(!meldung.isEmpty() && e.meldung().startsWith(meldung), qPrintable(e.meldung()));
        // Whatever the fault, the message ends with the file and line of the Fundort.
        QVERIFY2(e.meldung().endsWith("(Datei „TEST.ASC“, Zeile 3)"), qPrintable(e.meldung()));
    }
}

// Reads one line of the given type and shows the record as "field|field|..."; an error
// shows as "FEHLER: <message>".
static QString lesenAlsText(const QString &typ, const QString &zeile)
{
    // One Fundort serves all readers, so every error can be checked for the same ending.
    const Fundort ort{"TEST.CFG", 5, {}};
    try {
        if (typ == "Veranstalter") {
            const TTalbrix t = veranstaltungLesen(zeile, ort);
            // The number comes first, then the text fields in record order; only these fields are
            // compared.
            return QStringList{QString::number(t.Ident), t.Veranstaltung, t.Bezeichnung, t.Frei, t.Behindert, t.Verband}
                .join('|');
        }
        if (typ == "KlassenDisziplin") {
            const TDisKla d = disKlaLesen(zeile, ort);
            return QStringList{QString::number(d.Ident), d.Disziplin, d.Klasse, d.AbwEKlasse, d.AbwMKlasse,
                               QString::number(d.AnzSerien), QString::number(d.AnzWertung),
                               QString::number(d.ErgebEinzel), QString::number(d.ErgebMannsch), d.MDisziplin,
                               QString::number(d.MDisziplinAnz), d.OlDisziGrp}
                .join('|');
        }
        if (typ == "Disziplinen") {
            const TDisziplin d = disziplinLesen(zeile, ort);
            return QStringList{QString::number(d.Ident), d.Disziplin, d.Name, d.Kurz, d.Ausgabe, d.KlmDis, d.Kennung,
                               d.KlassenSprung}
                .join('|');
        }
        if (typ == "Klassen") {
            const TKlasse k = klasseLesen(zeile, ort);
            return QStringList{QString::number(k.Ident), k.Klasse, k.Name, k.Zusatz, k.Kurz, QString::number(k.VonAlter),
                               QString::number(k.BisAlter), k.Geschlecht, k.Behindert, k.HlKlasse}
                .join('|');
        }
        if (typ == "Vereine") {
            const TVerein v = vereinLesen(zeile, ort);
            return QStringList{v.VereinNr, v.Titel, v.Abkuerzung, v.Name}.join('|');
        }
        if (typ == "Mehrfach") {
            const TMehrfach m = mehrfachLesen(zeile, ort);
            return QStringList{m.MitglNr, m.VereinNr, m.Disziplin}.join('|');
        }
        if (typ == "Mitglied") {
            const TMitglied m = mitgliedLesen(zeile, ort);
            return QStringList{mitglNrAusSchluessel(m.Schluessel), m.Name, m.Vorname, m.Jahrgang, m.Monat, m.Tag,
                               m.Geschlecht, m.Klassensprung, m.Behindert, m.Titel, m.HlKlasse, m.GebName, m.OrgMitglNr}
                .join('|');
        }
    } catch (const Fehler &e) {
        return "FEHLER: " + e.meldung();
    }
    return "unbekannter Typ";
}

void TstAustauschformat::zeilenLesen_data()
{
    QTest::addColumn<QString>("typ");
    QTest::addColumn<QString>("zeile");
    QTest::addColumn<QString>("erwartet");

    // Veranstalter
    QTest::newRow("veranstalter vollstaendig")
        << "Veranstalter" << "01|Kreismeisterschaft  |Meisterschaft „Goldene Scheibe“ – LG     |N|04|"
        << "1|Kreismeisterschaft|Meisterschaft „Goldene Scheibe“ – LG|N|N|04";
    // The club's own line: the missing fields are empty, not a repeat of the line's start.
    QTest::newRow("veranstalter drei felder") << "Veranstalter" << "02|KM|Beschreibung|" << "2|KM|Beschreibung|N||";
    // A field counts only when a '|' closes it: without the last '|', only two of the three parts
    // count.
    QTest::newRow("veranstalter zwei felder") << "Veranstalter" << "02|KM|Beschreibung"
                                              << "FEHLER: Die Zeile hat zu wenige Felder (2 statt 3).";
    QTest::newRow("veranstalter nummer") << "Veranstalter" << "x1|KM|B|J|04|"
                                         << "FEHLER: 'x1' ist kein gültiger Integerwert";
    QTest::newRow("veranstalter name zu lang")
        << "Veranstalter" << "01|Kreismeisterschaften!|B|J|04|"
        << "FEHLER: Der Wert „Kreismeisterschaften!“ ist für das Feld Veranstaltung zu lang (höchstens 20 Zeichen).";
    // Only the start of the message is fixed, so the permitted range is not checked here.
    QTest::newRow("veranstalter nummer zu gross") << "Veranstalter" << "40000|KM|B|J|04|"
                                                  << "FEHLER: Der Wert 40000 liegt für das Feld Ident außerhalb";
    // A long value is quoted by its beginning and its length, never whole.
    QTest::newRow("veranstalter name mit 10000 zeichen")
        << "Veranstalter" << "01|" + QString(10000, u'K') + "|B|J|04|"
        << "FEHLER: Der Wert „" + QString(40, u'K') + "…“ (10000 Zeichen) ist für das Feld Veranstaltung zu lang (höchstens 20 Zeichen).";
    // 10000 sevens and the x make 10001 characters, quoted by their first 40 and "…".
    QTest::newRow("veranstalter nummer mit 10000 zeichen")
        << "Veranstalter" << QString(10000, u'7') + "x|KM|B|J|04|"
        << "FEHLER: '" + QString(40, u'7') + "…' (10001 Zeichen) ist kein gültiger Integerwert";
    // Exactly 40 characters are quoted whole.
    QTest::newRow("veranstalter nummer mit 40 zeichen") << "Veranstalter" << QString(39, u'7') + "x|KM|B|J|04|"
                                                        << "FEHLER: '" + QString(39, u'7') + "x' ist kein gültiger Integerwert";

    // KlassenDisziplin
    QTest::newRow("zulassung feld 12 leer")
        << "KlassenDisziplin" << "110  |10 |10,         |10,         | 4| 3|  400| 1200|110  | 3|A|  |||||  1|"
        << "1|110|10|10,|10,|4|3|400|1200|110|3|A";
    // The seventeenth field is the Ident. An empty twelfth field leaves AnzWertung at field 6's 3,
    // as the row before expects. Here the "2" of field 12 replaces it, and the "x" of fields 13 to
    // 16 appear nowhere in the record.
    QTest::newRow("zulassung feld 12 ersetzt") << "KlassenDisziplin" << "211|14|14,|14,|3|3|300|900|211|3|B|2|x|x|x|x|2|"
                                               << "2|211|14|14,|14,|3|2|300|900|211|3|B";
    // Without the trailing ident only 16 fields are closed, one short.
    QTest::newRow("zulassung ohne ident") << "KlassenDisziplin" << "110|10|10,|10,|4|3|400|1200|110|3|A||||||"
                                          << "FEHLER: Die Zeile hat zu wenige Felder (16 statt 17).";
    // Counts and results are integers, so a decimal comma fails.
    QTest::newRow("zulassung dezimal") << "KlassenDisziplin" << "110|10|10,|10,|4|3|385,5|1200|110|3|A||||||1|"
                                       << "FEHLER: '385,5' ist kein gültiger Integerwert";
    QTest::newRow("zulassung zu hoch") << "KlassenDisziplin" << "110|10|10,|10,|4|3|100000|1200|110|3|A||||||1|"
                                       << "FEHLER: Der Wert 100000 liegt für das Feld ErgebEinzel außerhalb";
    // Five classes with commas make 14 characters, over AbwEKlasse's 12.
    QTest::newRow("zulassung klassenliste zu lang")
        << "KlassenDisziplin" << "110|10|10,11,12,13,14|10,|4|3|400|1200|110|3|A||||||1|"
        << "FEHLER: Der Wert „10,11,12,13,14“ ist für das Feld AbwEKlasse zu lang (höchstens 12 Zeichen).";

    // Disziplinen
    QTest::newRow("disziplin") << "Disziplinen" << "240  |Großkaliber-Pistole      |GK-Pistole|2.40      |240  |E|N| 2|"
                               << "2|240|Großkaliber-Pistole|GK-Pistole|2.40|240|E|N";
    QTest::newRow("disziplin name zu lang")
        << "Disziplinen" << "240|Großkaliber-Pistole 25m/50|GK|2.40|240|E|N|2|"
        << "FEHLER: Der Wert „Großkaliber-Pistole 25m/50“ ist für das Feld Name zu lang (höchstens 25 Zeichen).";
    // In the row before, the last field " 2" is the Ident and leads the result, with every field's
    // padding trimmed. Here seven closed fields are one short of eight.
    QTest::newRow("disziplin sieben felder") << "Disziplinen" << "240|GK|GK|2.40|240|E|N|"
                                             << "FEHLER: Die Zeile hat zu wenige Felder (7 statt 8).";

    // Klassen
    QTest::newRow("klasse gross geschrieben")
        << "Klassen" << "90 |Behinderte mit Federbock |SH2       |BmF| 12| 99|m|k|        | 1|"
        << "1|90|Behinderte mit Federbock|SH2|BmF|12|99|M|K|";
    // In the row before, sex and disability come back upper case, the blank HlKlasse is empty and
    // the last field " 1" is the Ident. Here "ab" in an age field fails.
    QTest::newRow("klasse alter") << "Klassen" << "10|Schützenklasse||SK|ab|40|M|N|10,|1|"
                                  << "FEHLER: 'ab' ist kein gültiger Integerwert";

    // Vereine
    QTest::newRow("verein sechs felder")
        << "Vereine" << "404712   |Schützengesellschaft Edelweiß Unterau e.V.|SGEU  |SG Edelweiß Unterau|  |  |"
        << "404712|Schützengesellschaft Edelweiß Unterau e.V.|SGEU|SG Edelweiß Unterau";
    // Fields after the fourth, as in the six-field row before, are not part of the record; four
    // closed fields are the minimum.
    QTest::newRow("verein vier felder") << "Vereine" << "1|T|A|N|" << "1|T|A|N";
    QTest::newRow("verein drei felder") << "Vereine" << "1|T|A|"
                                        << "FEHLER: Die Zeile hat zu wenige Felder (3 statt 4).";
    QTest::newRow("verein abkuerzung zu lang")
        << "Vereine" << "1|T|SGEUnte|N||||"
        << "FEHLER: Der Wert „SGEUnte“ ist für das Feld Abkuerzung zu lang (höchstens 6 Zeichen).";

    // Mehrfach
    QTest::newRow("mehrfach") << "Mehrfach" << "04711005|404712   |210  |" << "04711005|404712|210";
    // The row before shows the three fields trimmed of padding; here only two are closed.
    QTest::newRow("mehrfach zwei felder") << "Mehrfach" << "04711005|404712|"
                                          << "FEHLER: Die Zeile hat zu wenige Felder (2 statt 3).";

    // Member file
    QTest::newRow("mitglied")
        << "Mitglied"
        << "0001234567|O'Neill                  |Käthe               |1958|01|09|w|j|k|Dr.       |12|    |        "
           "|Süß                      |01234567|"
        << "01234567|O'Neill|Käthe|1958|01|09|W|J|K|Dr.|12|Süß|01234567";
    // In the row before, the key "0001234567" yields member number "01234567", the key from its
    // third character, and sex, class jump and disability come back upper case. Here "19x5" is no
    // year.
    QTest::newRow("mitglied jahrgang") << "Mitglied" << "0001|A|B|19x5|01|09|w|n|n||||||1|"
                                       << "FEHLER: '19x5' ist kein gültiger Integerwert";
    // An empty month is quoted as ''.
    QTest::newRow("mitglied monat leer") << "Mitglied" << "0001|A|B|1958||09|w|n|n||||||1|"
                                         << "FEHLER: '' ist kein gültiger Integerwert";
    // Without the final '|' the fifteenth field is not closed.
    QTest::newRow("mitglied vierzehn felder") << "Mitglied" << "0001|A|B|1958|01|09|w|n|n||||||1"
                                              << "FEHLER: Die Zeile hat zu wenige Felder (14 statt 15).";
    // Twelve characters exceed the key's eleven.
    QTest::newRow("mitglied schluessel zu lang")
        << "Mitglied" << "000123456789|A|B|1958|01|09|w|n|n||||||1|"
        << "FEHLER: Der Wert „000123456789“ ist für das Feld Schlüssel zu lang (höchstens 11 Zeichen).";
    // The member number is the key from its third character: a key that leaves nothing
    // there names no member.
    for (const char *schluessel : {"00", "0", "", "   ", "00  "}) {
        // The message quotes the key trimmed: "00  " appears as "00", and "   " as empty.
        QTest::addRow("mitglied schluessel '%s'", schluessel)
            << "Mitglied" << QString("%1|A|B|1958|01|09|w|n|n||||||1|").arg(schluessel)
            << QString("FEHLER: Der Schlüssel „%1“ im Feld Schlüssel ergibt keine Mitgliedsnummer.")
                   .arg(QString(schluessel).trimmed());
    }
    // One character after the "00" is enough: "000" names member "0", and the "1" of field 15 is
    // the federation number.
    QTest::newRow("mitglied schluessel 000") << "Mitglied" << "000|A|B|1958|01|09|w|n|n||||||1|"
                                             << "0|A|B|1958|01|09|W|N|N||||1";
}

void TstAustauschformat::zeilenLesen()
{
    QFETCH(QString, typ);
    QFETCH(QString, zeile);
    QFETCH(QString, erwartet);
    const QString gelesen = lesenAlsText(typ, zeile);
    // Errors are compared by their start, since the Fundort follows the reason.
    if (erwartet.startsWith("FEHLER: ")) {
        QVERIFY2(gelesen.startsWith(erwartet), qPrintable(gelesen));
        QVERIFY2(gelesen.endsWith("(Datei „TEST.CFG“, Zeile 5)"), qPrintable(gelesen));
    } else {
        QCOMPARE(gelesen, erwartet);
    }
}

void TstAustauschformat::spaltenLesen_data()
{
    QTest::addColumn<QString>("zeile");
    QTest::addColumn<int>("ident");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("bezeichnung");
    // Reads by fixed columns: characters 0 and 1 give the ident, 3 to 22 the name, and 50 from 24
    // on the description, each trimmed.
    QTest::newRow("wie geschrieben") << "01|Kreismeisterschaft  |Kreismeisterschaft „Gold“ – LG                    |"
                                     << 1 << "Kreismeisterschaft" << "Kreismeisterschaft „Gold“ – LG";
    QTest::newRow("mit weiteren feldern") << "02|KP                  |Pokal                                             |J|04|"
                                          << 2 << "KP" << "Pokal";
    // Three digits shift the columns: the field reading stays right, the columns do not.
    QTest::newRow("drei ziffern") << "100|KP                  |Pokal|" << 10 << "|KP" << "|Pokal|";
    // "x1" is no number, so the ident is 0. The name takes the rest, "KP|", and the description
    // begins past the end of the line and stays empty.
    QTest::newRow("keine zahl") << "x1|KP|" << 0 << "KP|" << "";
}

void TstAustauschformat::spaltenLesen()
{
    QFETCH(QString, zeile);
    QFETCH(int, ident);
    QFETCH(QString, name);
    QFETCH(QString, bezeichnung);
    const VeranstaltungSpalten s = veranstaltungAusSpalten(zeile);
    QCOMPARE(s.Ident, ident);
    QCOMPARE(s.Veranstaltung, name);
    QCOMPARE(s.Bezeichnung, bezeichnung);
}

void TstAustauschformat::abschnitte()
{
    // A section line starts with ':'; its name runs to the next ':' or to the end of the line, as
    // ":Mehrfach" shows.
    QCOMPARE(abschnitt(":Veranstalter:1 2,20,50"), QString("Veranstalter"));
    QCOMPARE(abschnitt(":Vereine:"), QString("Vereine"));
    QCOMPARE(abschnitt(":Mehrfach"), QString("Mehrfach"));
    // A data line gives a null string, not merely an empty one.
    QVERIFY(abschnitt("01|KM|").isNull());
}

void TstAustauschformat::dateiLesen()
{
    QTemporaryDir dir;
    QFile f(dir.filePath("X.CFG"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    // „Gold“ – in Windows-1252, then a lone LF, a lone CR, an empty line, and the DOS end mark.
    f.write("01|\x84Gold\x93 \x96 M\xfcller|\r\nzwei\ndrei\r\r\nvier\r\n\x1A");
    f.close();
    // The expected lines show Windows-1252 decoded, with CRLF, LF and a lone CR each ending a
    // line. The empty line is kept, the end mark dropped and lines numbered from 1.
    const QList<Austauschordner::Zeile> zeilen = Austauschordner::lesen(f.fileName());
    QStringList texte;
    QList<int> nummern;
    for (const auto &z : zeilen) {
        texte << z.text;
        nummern << z.nummer;
    }
    QCOMPARE(texte, (QStringList{"01|„Gold“ – Müller|", "zwei", "drei", "", "vier"}));
    QCOMPARE(nummern, (QList<int>{1, 2, 3, 4, 5}));

    // A missing file throws rather than giving no lines.
    QVERIFY_THROWS_EXCEPTION(Fehler, Austauschordner::lesen(dir.filePath("fehlt.CFG")));
}

// Creates a QCoreApplication, with no GUI, and runs each private slot as a test.
QTEST_GUILESS_MAIN(TstAustauschformat)
#include "tst_austauschformat.moc"
