/*
 * Checks the report writers on their own, without a database. A Papierschreiber lays out pages
 * into a Berichtsdokument, which the checks read back through seiten, texte(n) and linien. An
 * RtfSchreiber builds RTF bytes that are read through inhalt(). A document is saved, loaded again
 * and turned into a PDF. Coordinates are centimetres, and in every case a Seitenrahmen is applied
 * with anwenden() before beginnen() so that its texts reach the first page. The Vorschau functions
 * are plain arithmetic on zoom positions, page fields and print jobs, and they are checked from
 * table rows.
 */
#include "berichtsdokument.h"
#include "fehler.h"
#include "papierschreiber.h"
#include "rtfschreiber.h"
#include "seitenrahmen.h"
#include "uebersetzung.h"
#include "vorschausteuerung.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <cstring>

// The report writers without data: the page frame, line counting, tab cells, the RTF text and
// the report file; and the preview's arithmetic.
class TstBerichtsschreiber : public QObject
{
    Q_OBJECT

private slots:
    void seitenrahmen();
    void fussDeutsch_data();
    void fussDeutsch();
    void kopfNurVeranst2();
    void zeilenUebrig();
    void tabzellen();
    void zellenTextPasst_data();
    void zellenTextPasst();
    void rtfKodieren_data();
    void rtfKodieren();
    void rtfZeilen();
    void dateiUndPdf();
    void dateiGenau_data();
    void dateiGenau();
    void dateiAbgeschnitten();
    void zoom_data();
    void zoom();
    void seitenfeld_data();
    void seitenfeld();
    void druckauftraege_data();
    void druckauftraege();
};

// One beginnen() and two neueSeite() calls make three pages. Each page carries the same five frame
// texts in this order: verband, the two header fields joined by one space, the print time, the
// version and the page number, and only the page number changes from page to page.
void TstBerichtsschreiber::seitenrahmen()
{
    Papierschreiber s;
    Seitenrahmen r{QStringLiteral("Kreisverband"), QStringLiteral("KM"), QStringLiteral("2024"), QStringLiteral("unbekannt"),
                   QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9))};
    r.anwenden(s);
    s.beginnen();
    s.neueSeite();
    s.neueSeite();
    s.beenden();
    const Berichtsdokument &dok = s.dokument();
    QCOMPARE(dok.seitenzahl(), 3);
    for (int i = 1; i <= 3; ++i) {
        const QStringList t = dok.texte(i);
        QCOMPARE(t.at(0), QStringLiteral("Kreisverband"));
        QCOMPARE(t.at(1), QStringLiteral("KM 2024"));
        QVERIFY(t.at(2).startsWith(QStringLiteral("Gedruckt am ")));
        QVERIFY(t.at(2).endsWith(QStringLiteral(" Uhr")));
        // The long time keeps its seconds but names no time zone ("um 14:07:09 Uhr").
        QVERIFY(t.at(2).contains(QStringLiteral(":07:09")));
        // The zone abbreviation comes from the printed QDateTime itself, so the check holds in
        // whatever zone the machine runs.
        QVERIFY2(!t.at(2).contains(r.gedruckt.timeZoneAbbreviation()), qPrintable(t.at(2)));
        QCOMPARE(t.at(3), QStringLiteral("Version: unbekannt"));
        QCOMPARE(t.at(4), QStringLiteral("Seite %1").arg(i));
    }
    // Header italic 10 pt right-aligned at the section's edge; two rules 0.02 inch wide; the
    // footer's version centred at 11 cm from the page's left edge.
    const Seite &seite = dok.seiten.first();
    QVERIFY(seite.texte.at(1).schrift.kursiv);
    QCOMPARE(seite.texte.at(1).schrift.groesse, 10.0);
    QCOMPARE(seite.texte.at(1).ausrichtung, Ausrichtung::Rechts);
    // 2.0 and 19.5 bound the text section; the rules below start and end at the same two edges.
    QCOMPARE(seite.texte.at(1).a.x(), 19.5);
    QCOMPARE(seite.linien.size(), 2);
    for (const Strich &l : seite.linien) {
        // 0.0508 is 0.02 × 2.54; QCOMPARE on doubles is fuzzy, so the product need not match to
        // the last bit.
        QCOMPARE(l.breite, 0.0508);
        QCOMPARE(l.linie.x1(), 2.0);
        QCOMPARE(l.linie.x2(), 19.5);
    }
    // The version text is found by its start, wherever it stands among the page's texts.
    for (const Element &e : seite.texte)
        if (e.text.startsWith(QStringLiteral("Version"))) {
            QCOMPARE(e.a.x(), 11.0);
            QCOMPARE(e.ausrichtung, Ausrichtung::Mitte);
            QCOMPARE(e.schrift.groesse, 7.0);
            // 29.7 is the page height and 2.0 the bottom margin, so the footer's anchor must lie
            // below y = 27.7.
            QVERIFY(e.a.y() > 29.7 - 2.0); // below the section, in the bottom margin
        }
}

// Single-digit day, month, hour, minute and second each come out zero-padded: 5 March at 14:07:09
// prints as 05.03.2024 um 14:07:09.
void TstBerichtsschreiber::fussDeutsch_data()
{
    QTest::addColumn<QDateTime>("gedruckt");
    QTest::addColumn<QString>("fuss");
    QTest::newRow("Dezember") << QDateTime(QDate(2026, 12, 13), QTime(9, 5, 3))
                              << "Gedruckt am 13.12.2026 um 09:05:03 Uhr";
    QTest::newRow("März, Nachmittag") << QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9))
                                      << "Gedruckt am 05.03.2024 um 14:07:09 Uhr";
}

// The footer is German whatever the system's locale (CTest runs under C.UTF-8, which would
// print "13 Dec 2026"), once the program start has set its formats.
void TstBerichtsschreiber::fussDeutsch()
{
    QFETCH(QDateTime, gedruckt);
    QFETCH(QString, fuss);
    // The default locale is restored before the check, so a failing QVERIFY2, which returns at
    // once, does not leave the German formats set for the tests that follow.
    const QLocale vorher;
    DeutscheFormateSetzen();
    Papierschreiber s;
    // Only the second field, the version and the time are set; the footer is looked for anywhere
    // among the page's texts.
    Seitenrahmen r{QString(), QStringLiteral("KM"), QString(), QStringLiteral("1"), gedruckt};
    r.anwenden(s);
    s.beginnen();
    s.beenden();
    QLocale::setDefault(vorher);
    QVERIFY2(s.dokument().texte(1).contains(fuss), qPrintable(s.dokument().texte(1).join(u'|')));
}

// The header joins the two event fields with a space even when the first is empty, so veranst2
// alone gives " KM". Because that header is the page's first text, no text stands ahead of it for
// the empty verband.
void TstBerichtsschreiber::kopfNurVeranst2()
{
    Papierschreiber s;
    Seitenrahmen r;
    r.veranst2 = QStringLiteral("KM");
    r.anwenden(s);
    s.beginnen();
    QCOMPARE(s.dokument().texte(1).first(), QStringLiteral(" KM"));
}

// Each neueZeile() takes one line. aufLetzteZeile() moves to the page's last line, which leaves 1.
// One more neueZeile() gives 0 rather than the full count of a fresh page, so it does not begin a
// new page by itself.
void TstBerichtsschreiber::zeilenUebrig()
{
    Papierschreiber s;
    s.beginnen();
    const int anfang = s.zeilenUebrig();
    QVERIFY(anfang > 40);
    s.neueZeile();
    QCOMPARE(s.zeilenUebrig(), anfang - 1);
    s.aufLetzteZeile();
    QCOMPARE(s.zeilenUebrig(), 1);
    s.neueZeile();
    QCOMPARE(s.zeilenUebrig(), 0);
}

// The first cell starts at 2.0 and is 6.6 wide, so it ends at 8.6. NachVorigem starts a cell where
// the one before ended: the second cell spans 8.6 to 9.6 and the third 9.6 to 11.1, which is where
// x stands after the last text.
void TstBerichtsschreiber::tabzellen()
{
    Papierschreiber s;
    s.beginnen();
    s.tabSetzen({2.0, Ausrichtung::Links, 6.6, 3, Rahmen::Kasten, -1});
    s.tabSetzen({Tabulator::NachVorigem, Ausrichtung::Mitte, 1.0, 3, Rahmen::Kasten, -1});
    s.tabSetzen({Tabulator::NachVorigem, Ausrichtung::Rechts, 1.5, 3, Rahmen::Unten, -1});
    // A tab moves to the next cell and its text fills that cell. drucke() does not end the line,
    // so the second call goes on in the same line with the third cell.
    s.drucke(QStringLiteral("\tMüller, Hans\t34"));
    s.drucke(QStringLiteral("\t95,5"));
    QCOMPARE(s.x, 11.1);
    const QList<Element> texte = s.dokument().seiten.first().texte;
    // Two full boxes and one line under the third cell: the shared side is drawn once, the
    // top and bottom rules run on as one line each.
    const QList<Strich> &linien = s.dokument().seiten.first().linien;
    // The rules are compared in stored order: the left side, the shared side at 8.6, the top rule
    // over both boxes to 9.6, the bottom rule under all three cells to 11.1, and last the right
    // side of the second box.
    QCOMPARE(linien.size(), 5);
    const double oben = linien.at(0).linie.y1();
    const double unten = linien.at(0).linie.y2();
    const QList<QLineF> erwartet{QLineF(2.0, oben, 2.0, unten), QLineF(8.6, oben, 8.6, unten), QLineF(2.0, oben, 9.6, oben),
                                 QLineF(2.0, unten, 11.1, unten), QLineF(9.6, oben, 9.6, unten)};
    for (int i = 0; i < erwartet.size(); ++i) {
        QCOMPARE(linien.at(i).linie.p1(), erwartet.at(i).p1());
        QCOMPARE(linien.at(i).linie.p2(), erwartet.at(i).p2());
    }
    // Left-aligned text sits 0.0762 inside the cell's left side and right-aligned text 0.0762
    // inside its right side. Centred text stands at the middle: (8.6 + 9.6) / 2 = 9.1.
    QCOMPARE(texte.at(0).a.x(), 2.0 + 0.0762);
    QCOMPARE(texte.at(1).a.x(), 9.1);
    QCOMPARE(texte.at(2).a.x(), 11.1 - 0.0762);
    QCOMPARE(texte.at(2).ausrichtung, Ausrichtung::Rechts);
    s.neueZeile();
    s.drucke(QStringLiteral("\tnächste"));
    QCOMPARE(s.dokument().seiten.first().texte.last().a.x(), 2.0 + 0.0762); // a new line starts at the first tab
}

// Only a boxed cell shrinks its text: with Rahmen::Unten the same long name keeps 10 pt. The
// shrinking therefore depends on the side rules and not on the width alone.
void TstBerichtsschreiber::zellenTextPasst_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("rahmen");
    QTest::addColumn<bool>("kleiner");
    QTest::newRow("Klassenname im Kasten") << "Behinderte mit Federbock" << Rahmen::Kasten << true;
    QTest::newRow("kurzer Name bleibt") << "Schützenklasse" << Rahmen::Kasten << false;
    QTest::newRow("ohne Seitenlinien") << "Behinderte mit Federbock" << Rahmen::Unten << false;
}

// A text wider than its boxed cell (a class name in the 4.1 cm class column, bold 10 pt) is
// set smaller until it fits; it is never cut.
void TstBerichtsschreiber::zellenTextPasst()
{
    QFETCH(QString, text);
    QFETCH(int, rahmen);
    QFETCH(bool, kleiner);
    Papierschreiber s;
    s.beginnen();
    s.schriftSetzen(QStringLiteral("Arial"), 10);
    s.fett(true);
    s.tabSetzen({2.0, Ausrichtung::Links, 4.1, 3, rahmen, -1});
    s.drucke(u'\t' + text);
    // The cell is found by its text; if several elements match, the last one wins.
    const Element *zelle = nullptr;
    for (const Element &e : s.dokument().seiten.first().texte)
        if (e.text == text)
            zelle = &e;
    QVERIFY(zelle);
    QCOMPARE(zelle->schrift.groesse < 10.0, kleiner);
    if (kleiner) {
        // A fresh writer measures the text at the reduced size in bold, as the cell drew it. The
        // room for text is the cell less the inset on both sides: 4.1 − 2 × 0.0762 = 3.9476.
        Papierschreiber mass;
        mass.schriftSetzen(QStringLiteral("Arial"), zelle->schrift.groesse);
        mass.fett(true);
        QVERIFY(mass.textBreite(text) <= 4.1 - 2 * 0.0762);
    }
}

void TstBerichtsschreiber::rtfKodieren_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("rtf");
    QTest::newRow("ASCII") << "Name, Vorname" << QByteArray("Name, Vorname");
    QTest::newRow("Umlaute") << "Größe Übel äöüß" << QByteArray("Gr\\'f6\\'dfe \\'dcbel \\'e4\\'f6\\'fc\\'df");
    QTest::newRow("Euro") << "5 €" << QByteArray("5 \\'80");
    QTest::newRow("Steuerzeichen") << "a\\b{c}" << QByteArray("a\\\\b\\{c\\}");
    QTest::newRow("außerhalb 1252") << "Ł" << QByteArray("\\u321?");
}

void TstBerichtsschreiber::rtfKodieren()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, rtf);
    QCOMPARE(RtfSchreiber::kodieren(text), rtf);
}

// Sizes appear as \fs in half points, so 15 pt is fs30. Tab stops are twips measured from the left
// margin, and each paragraph ends in \par and CRLF.
void TstBerichtsschreiber::rtfZeilen()
{
    RtfSchreiber s;
    s.beginnen();
    s.schriftSetzen(QStringLiteral("Arial"), 15);
    s.fett(true);
    s.druckeMitte(QStringLiteral("Titel"), s.abschnittMitte());
    s.neueZeile();
    s.schriftSetzen(QStringLiteral("Arial"), 10);
    s.tabSetzen({2.0, Ausrichtung::Links, 5.0, 3, 0, -1});
    s.tabSetzen({Tabulator::NachVorigem, Ausrichtung::Rechts, 2.0, 3, 0, -1});
    s.druckeZeile(QStringLiteral("\tAnzahl\t7"));
    s.neueSeite();
    s.druckeLinks(QStringLiteral("Ende"), s.abschnittLinks());
    const QByteArray rtf = s.inhalt();
    // The centre stop stands at the section's middle, (19.5 − 2.0) / 2 = 8.75 cm, which is about
    // 4961 twips at 1440 per inch.
    QVERIFY(rtf.contains("\\pard\\plain\\tqc\\tx4961\\f0\\fs30 \\tab{\\fs30\\b Titel}\\par\r\n"));
    // The stops lie 0.0762 inside their cells, counted from the 2 cm margin. The left stop is at
    // 0.0762 cm, about 43 twips. The right stop (\tqr) is at 5.0 + 2.0 − 0.0762 = 6.9238 cm, about
    // 3925 twips.
    QVERIFY(rtf.contains("\\pard\\plain\\tx43\\tqr\\tx3925\\f0\\fs20 \\tab{\\fs20 Anzahl}\\tab{\\fs20 7}\\par\r\n"));
    QVERIFY(rtf.contains("\\page\r\n\\pard\\plain\\f0\\fs20 {\\fs20 Ende}\\par\r\n}\r\n"));
    // The line the cursor stood on when the page ended holds nothing: it is no paragraph, or
    // an empty line would stand below the last one and, on a full page, begin an empty one.
    QVERIFY(rtf.contains("{\\fs20 7}\\par\r\n\\page\r\n"));
    // Margins are in twips: 1134 is 2 cm and 850 is 1.5 cm, matching the section edges 2.0 and
    // 19.5.
    QVERIFY(rtf.contains("\\margl1134\\margr850\\margt709\\margb1134"));
    // Every line feed belongs to a CRLF pair.
    QCOMPARE(rtf.count("\n"), rtf.count("\r\n"));
}

// The frame text with umlauts and € must come back unchanged after speichern() and laden(). The
// title is checked too, although only the frame was set, and the first page's first anchor and
// last rule are compared field by field.
void TstBerichtsschreiber::dateiUndPdf()
{
    Papierschreiber s;
    Seitenrahmen r;
    r.verband = QStringLiteral("Müller äöüß €");
    r.anwenden(s);
    s.beginnen();
    s.neueSeite();
    s.beenden();
    QTemporaryDir dir;
    const QString datei = dir.filePath(QStringLiteral("bericht.druck"));
    s.dokument().speichern(datei);
    const Berichtsdokument geladen = Berichtsdokument::laden(datei);
    QCOMPARE(geladen.seitenzahl(), 2);
    QCOMPARE(geladen.titel, QStringLiteral("Ergebniseingabeliste"));
    QCOMPARE(geladen.texte(2), s.dokument().texte(2));
    QCOMPARE(geladen.seiten.at(0).texte.at(0).a, s.dokument().seiten.at(0).texte.at(0).a);
    QCOMPARE(geladen.seiten.at(0).linien.size(), s.dokument().seiten.at(0).linien.size());
    QCOMPARE(geladen.seiten.at(0).linien.last().linie, s.dokument().seiten.at(0).linien.last().linie);
    QCOMPARE(geladen.seiten.at(0).linien.last().breite, s.dokument().seiten.at(0).linien.last().breite);

    QFile kaputt(dir.filePath(QStringLiteral("kaputt.druck")));
    QVERIFY(kaputt.open(QIODevice::WriteOnly));
    kaputt.write("keine Druckdatei");
    kaputt.close();
    // A file that is not a report file makes laden() throw Fehler rather than return an empty
    // document.
    QVERIFY_THROWS_EXCEPTION(Fehler, Berichtsdokument::laden(kaputt.fileName()));

    const QString pdf = dir.filePath(QStringLiteral("bericht.pdf"));
    // The PDF is made from the reloaded document, so its content depends only on what the file
    // kept.
    geladen.alsPdf(pdf);
    QFile f(pdf);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray inhalt = f.readAll();
    QVERIFY(inhalt.startsWith("%PDF"));
    // Each page object carries "/Type /Page" followed by a line end; requiring that line end keeps
    // the page tree's "/Type /Pages" out of the count.
    QCOMPARE(inhalt.count("/Type /Page\n") + inhalt.count("/Type /Page\r"), 2);
}

namespace {

// Pages with what the file must keep bit for bit: repeated and new texts, a null and an
// empty text, several fonts, negative and signed-zero coordinates, areas, lines, cells.
Berichtsdokument mustervorlage()
{
    Berichtsdokument dok;
    dok.titel = QStringLiteral("Übergabeprotokoll €");
    dok.papier = QSizeF(29.7, 21.0);
    const Schrift normal;
    Schrift fett{QStringLiteral("Courier New"), 7.5, true, false, true};
    for (int n = 0; n < 3; ++n) {
        Seite seite;
        // The areas include a negative percentage and a rectangle at -0.0, whose sign must survive
        // the file.
        seite.flaechen << Flaeche{QRectF(1.25, 2.5 + n, 3.0, 0.45), 15} << Flaeche{QRectF(-0.0, 0.1, 0.2, 0.3), -5};
        seite.linien << Strich{QLineF(1.0, 2.0 + n / 3.0, 19.5, 2.0 + n / 3.0), 0.0254}
                     << Strich{QLineF(-1e-300, 0.0, 1e300, -0.0), 0.0};
        seite.texte << Element{QPointF(1.0, 2.0), Ausrichtung::Links, QStringLiteral("Müller, Jürgen"), normal, QRectF()}
                    << Element{QPointF(10.5, 2.0 + n / 7.0), Ausrichtung::Rechts, QStringLiteral("95,5"), fett,
                               QRectF(8.0, 1.6, 2.5, 0.49)}
                    << Element{QPointF(5.0, 3.0), Ausrichtung::Mitte, QString(), normal, QRectF()}
                    << Element{QPointF(5.0, 3.0), Ausrichtung::Mitte, QStringLiteral(""), fett, QRectF()}
                    << Element{QPointF(6.0, 4.0), Ausrichtung::Links, QStringLiteral("Seite %1").arg(n + 1), normal,
                               QRectF(0, 0, 1, 1)};
        dok.seiten << seite;
    }
    // A last page with no areas, lines or texts.
    dok.seiten << Seite();
    return dok;
}

// Compares the stored bytes and not the values: -0.0 and 0.0 are == but differ here, so a round
// trip that drops the sign fails.
bool gleicheBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

bool gleicheBits(const QRectF &a, const QRectF &b)
{
    return gleicheBits(a.x(), b.x()) && gleicheBits(a.y(), b.y()) && gleicheBits(a.width(), b.width())
           && gleicheBits(a.height(), b.height());
}

} // namespace

// 150 extra pages of 300 texts each add 45 000 elements to the template.
void TstBerichtsschreiber::dateiGenau_data()
{
    QTest::addColumn<int>("seitenDazu");
    QTest::newRow("Vorlage") << 0;
    // Some megabytes of new texts and numbers: the file is written in several pieces.
    QTest::newRow("in mehreren Stücken") << 150;
}

void TstBerichtsschreiber::dateiGenau()
{
    QFETCH(int, seitenDazu);
    Berichtsdokument dok = mustervorlage();
    // Every string differs by line and page number, unlike the template's repeated texts.
    for (int n = 0; n < seitenDazu; ++n) {
        Seite seite;
        for (int i = 0; i < 300; ++i)
            seite.texte << Element{QPointF(1.0 + i / 1000.0, n + i / 300.0), Ausrichtung::Links,
                                   QStringLiteral("Zeile %1 der Seite %2 – Schütze").arg(i).arg(n), Schrift(),
                                   QRectF(n, i, 1.5, 0.25)};
        dok.seiten << seite;
    }
    QTemporaryDir dir;
    const QString datei = dir.filePath(QStringLiteral("bericht.druck"));
    dok.speichern(datei);
    const Berichtsdokument g = Berichtsdokument::laden(datei);
    QCOMPARE(g.titel, dok.titel);
    QCOMPARE(g.papier, dok.papier);
    QCOMPARE(g.seitenzahl(), dok.seitenzahl());
    for (int n = 0; n < dok.seitenzahl(); ++n) {
        const Seite &a = dok.seiten.at(n);
        const Seite &b = g.seiten.at(n);
        QCOMPARE(b.flaechen.size(), a.flaechen.size());
        for (qsizetype i = 0; i < a.flaechen.size(); ++i) {
            QVERIFY(gleicheBits(b.flaechen.at(i).rechteck, a.flaechen.at(i).rechteck));
            QCOMPARE(b.flaechen.at(i).prozent, a.flaechen.at(i).prozent);
        }
        QCOMPARE(b.linien.size(), a.linien.size());
        for (qsizetype i = 0; i < a.linien.size(); ++i) {
            const QLineF &la = a.linien.at(i).linie;
            const QLineF &lb = b.linien.at(i).linie;
            QVERIFY(gleicheBits(lb.x1(), la.x1()) && gleicheBits(lb.y1(), la.y1()) && gleicheBits(lb.x2(), la.x2())
                    && gleicheBits(lb.y2(), la.y2()));
            QVERIFY(gleicheBits(b.linien.at(i).breite, a.linien.at(i).breite));
        }
        QCOMPARE(b.texte.size(), a.texte.size());
        for (qsizetype i = 0; i < a.texte.size(); ++i) {
            const Element &ea = a.texte.at(i);
            const Element &eb = b.texte.at(i);
            QVERIFY(gleicheBits(eb.a.x(), ea.a.x()) && gleicheBits(eb.a.y(), ea.a.y()));
            QCOMPARE(eb.ausrichtung, ea.ausrichtung);
            QCOMPARE(eb.text, ea.text);
            // QCOMPARE treats a null and an empty QString as equal, so the null state is compared
            // on its own.
            QCOMPARE(eb.text.isNull(), ea.text.isNull());
            QVERIFY(eb.schrift == ea.schrift);
            QVERIFY(gleicheBits(eb.zelle, ea.zelle));
        }
    }
}

// For n below the size, the first n bytes are written, from the empty file up. At n equal to the
// size, the whole file plus one zero byte is written. Truncate empties the copy before each write,
// and laden() must throw Fehler for every one of them.
void TstBerichtsschreiber::dateiAbgeschnitten()
{
    // Every shortened copy of a file, and one with a byte too many, is refused with a message.
    QTemporaryDir dir;
    const QString datei = dir.filePath(QStringLiteral("bericht.druck"));
    mustervorlage().speichern(datei);
    QFile f(datei);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray ganz = f.readAll();
    f.close();
    const QString teil = dir.filePath(QStringLiteral("teil.druck"));
    for (qsizetype n = 0; n <= ganz.size(); ++n) {
        QFile t(teil);
        QVERIFY(t.open(QIODevice::WriteOnly | QIODevice::Truncate));
        t.write(n < ganz.size() ? ganz.left(n) : ganz + '\0');
        t.close();
        QVERIFY_THROWS_EXCEPTION(Fehler, Berichtsdokument::laden(teil));
    }
}

// The percentage falls by 12.5 per position from 125 and drops the fraction: position 1 gives
// 112.5, so 112, and position 10 gives 0.
void TstBerichtsschreiber::zoom_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("prozent");
    const int erwartet[] = {125, 112, 100, 87, 75, 62, 50, 37, 25, 12, 0};
    for (int p = 0; p <= 10; ++p)
        QTest::addRow("Position %d", p) << p << erwartet[p];
}

void TstBerichtsschreiber::zoom()
{
    QFETCH(int, position);
    QFETCH(int, prozent);
    QCOMPARE(Vorschau::ZoomAusPosition(position), prozent);
    // ZoomBegrenzt does not depend on the row: it raises 0 to 10 and keeps 200 and fractional
    // values within the range unchanged.
    QCOMPARE(Vorschau::ZoomBegrenzt(0), 10.0);
    QCOMPARE(Vorschau::ZoomBegrenzt(200), 200.0);
    QCOMPARE(Vorschau::ZoomBegrenzt(199.5), 199.5);
    // PositionAusZoom divides the zoom by 12.5, rounds half to even and subtracts the result from
    // 10.
    QCOMPARE(Vorschau::PositionAusZoom(62.5), 5);   // 5.0
    QCOMPARE(Vorschau::PositionAusZoom(6.25), 10);  // 0.5 rounds to 0
    QCOMPARE(Vorschau::PositionAusZoom(18.75), 8);  // 1.5 rounds to 2
    // 180 / 12.5 = 14.4 rounds to 14, and 10 − 14 = −4 is clamped to 0.
    QCOMPARE(Vorschau::PositionAusZoom(180), 0);    // kept within the bar
}

// With 4 pages, a non-number, 0 and an empty field give page 1. A number past the end gives the
// last page, 4, and a number in range is kept.
void TstBerichtsschreiber::seitenfeld_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("seite");
    QTest::newRow("abc") << "abc" << 1;
    QTest::newRow("0") << "0" << 1;
    QTest::newRow("99") << "99" << 4;
    QTest::newRow("3") << "3" << 3;
    QTest::newRow("leer") << "" << 1;
}

void TstBerichtsschreiber::seitenfeld()
{
    QFETCH(QString, text);
    QFETCH(int, seite);
    QCOMPARE(Vorschau::SeiteAusEingabe(text, 4), seite);
}

// Each pair holds a job's first and last page. Sorted copies print the whole range once per copy.
// Unsorted copies print each page on its own, as many times as there are copies, one page after
// another. If von lies above bis there are no jobs.
void TstBerichtsschreiber::druckauftraege_data()
{
    using Liste = QList<QPair<int, int>>;
    QTest::addColumn<int>("von");
    QTest::addColumn<int>("bis");
    QTest::addColumn<int>("kopien");
    QTest::addColumn<bool>("sortiert");
    QTest::addColumn<Liste>("auftraege");
    QTest::newRow("sortiert: ganze Sätze") << 2 << 3 << 2 << true << Liste{{2, 3}, {2, 3}};
    QTest::newRow("unsortiert: Seite für Seite") << 2 << 3 << 2 << false << Liste{{2, 2}, {2, 2}, {3, 3}, {3, 3}};
    QTest::newRow("eine Kopie") << 1 << 4 << 1 << true << Liste{{1, 4}};
    QTest::newRow("leerer Bereich") << 3 << 2 << 2 << true << Liste{};
}

void TstBerichtsschreiber::druckauftraege()
{
    using Liste = QList<QPair<int, int>>;
    QFETCH(int, von);
    QFETCH(int, bis);
    QFETCH(int, kopien);
    QFETCH(bool, sortiert);
    QFETCH(Liste, auftraege);
    QCOMPARE(Vorschau::Druckauftraege(von, bis, kopien, sortiert), auftraege);
}

QTEST_MAIN(TstBerichtsschreiber)
#include "tst_berichtsschreiber.moc"
