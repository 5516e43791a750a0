/*
 * Checks the two printed result lists made from the event data: the result entry list, split into
 * groups and ordered by result, and the team list, split into a team section and a single-starter
 * section. Each test gets a fresh DruckUmgebung in init and fills it with members, starts,
 * withdrawals and database edits. It then builds a Berichtsdokument and inspects its texts page by
 * page, their positions and strike-through, and the status texts and progress the list functions
 * report through rueckmeldung. The last test also writes an A5 landscape PDF and reads it back
 * with the poppler tools pdfinfo and pdftotext.
 */
#include "druckumgebung.h"

#include "ergebnislisten.h"
#include "fehler.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace RegelFixture;

namespace {

// The text elements of a report, all pages in order.
QList<Element> textelemente(const Berichtsdokument &dok)
{
    // Keeps whole Element values, not only their text, so tests can read the position a and the
    // font schrift; a report without pages gives an empty list.
    QList<Element> liste;
    for (const Seite &seite : dok.seiten)
        liste << seite.texte;
    return liste;
}

// Numbers pages from 1 to seitenzahl() as Berichtsdokument::texte expects, so indexOf and mid
// arithmetic works across pages; headers, column titles and footers are part of the list.
QStringList texte(const Berichtsdokument &dok)
{
    QStringList t;
    for (int i = 1; i <= dok.seitenzahl(); ++i)
        t << dok.texte(i);
    return t;
}

// The first exact match wins, so a text that occurs more than once, such as a class number, always
// yields its earliest element.
const Element *element(const QList<Element> &liste, const QString &text)
{
    for (const Element &e : liste)
        if (e.text == text)
            return &e;
    return nullptr;
}

} // namespace

// The result entry list and the team formation list.
class TstErgebnislisten : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void eingabelisteOrdnung();
    void eingabelisteGleichesErgebnisNachNamen();
    void eingabelisteAbmeldungDurchgestrichen();
    void eingabelisteSeitenumbruch();
    void mannschaftslisteTeile();
    void mannschaftslisteEinzelstarterNameEinmal();
    void titelUngeschnitten();
    void jahrgangKeineZahl();
    void eingabelisteOhneErgebnisZeigtNull();
    void a5QuerAlsPdf();

private:
    // Owns the environment with its database, data module and the feedback recorder rueckmeldung
    // that the list functions report status, progress and questions to.
    std::unique_ptr<DruckUmgebung> m_u;
};

void TstErgebnislisten::init()
{
    // A new environment for each test function, so starts and database edits never carry over from
    // one test to the next.
    m_u = std::make_unique<DruckUmgebung>();
}

void TstErgebnislisten::cleanup()
{
    m_u.reset();
}

void TstErgebnislisten::eingabelisteOrdnung()
{
    const QString lg = QStringLiteral("110");
    // Three starts in class 10; the expected order Brand 285,5, Adler 280, Eck 0 shows the best
    // result first within a group, printed with a decimal comma.
    m_u->start(Adler, lg, QStringLiteral("10"), 280);
    m_u->start(Brand, lg, QStringLiteral("10"), 285.5);
    m_u->start(Eck, lg, QStringLiteral("10"), 0);     // no result yet: last in its group
    m_u->start(Christ, lg, QStringLiteral("20"), 270); // a new class: a new group
    const Berichtsdokument dok = Ergebniseingabeliste(*m_u->datenmodul, m_u->rueckmeldung);
    QCOMPARE(dok.titel, QStringLiteral("Ergebniseingabeliste"));
    const QStringList t = texte(dok);
    // "Ergebnis" is the last column title; the 23 texts after it are four rows of five cells (20
    // texts), then the footer's print date, version text and page number.
    const int i = t.indexOf(QStringLiteral("Ergebnis"));
    QVERIFY(i > 0);
    // The print date changes with every run, so the expected footer is rebuilt from the actual
    // text (index i + 21) past its 12-character prefix "Gedruckt am ".
    QCOMPARE(t.mid(i + 1, 23),
             (QStringList{"Brand, Carl", "40", "Luftgewehr", "10", "285,5", "Adler, Bernd", "21", "Luftgewehr", "10",
                          "280", "Eck, Frieda", "34", "Luftgewehr", "10", "0", "Christ, Dieter", "41", "Luftgewehr",
                          "20", "270", "Gedruckt am " + t.at(i + 21).mid(12), "Version: " + m_u->datenmodul->Versionstext,
                          "Seite 1"}));
    // One empty line between two groups, none within a group.
    const QList<Element> el = textelemente(dok);
    const double brand = element(el, QStringLiteral("Brand, Carl"))->a.y();
    const double adler = element(el, QStringLiteral("Adler, Bernd"))->a.y();
    const double eck = element(el, QStringLiteral("Eck, Frieda"))->a.y();
    const double christ = element(el, QStringLiteral("Christ, Dieter"))->a.y();
    // With a row step d, Adler − Brand and Eck − Adler both equal d, while Christ − Eck is 2d
    // because one empty line separates class 10 from class 20.
    QVERIFY(qFuzzyCompare(adler - brand, eck - adler));
    QVERIFY(qFuzzyCompare(christ - eck, 2 * (eck - adler)));
    // Status text set while the list is made, cleared afterwards; the bar reached 100.
    QCOMPARE(m_u->rueckmeldung.statusTexte.first(), QStringLiteral("Ergebniseingabeliste erstellen"));
    // An empty aktuellerStatus shows the status was reset after the run, while statusTexte keeps
    // every text that was set.
    QCOMPARE(m_u->rueckmeldung.aktuellerStatus, QString());
    QVERIFY(m_u->rueckmeldung.fortschritte.contains(100));
}

void TstErgebnislisten::eingabelisteGleichesErgebnisNachNamen()
{
    // Within a result the names go in German order (umlauts with their vowel, case ignored,
    // then the first name); a start without any result counts as 0, not after the zeros.
    const QString lg = QStringLiteral("110");
    const QList<QPair<QString, QString>> namen = {{"Zander", "Uwe"}, {"Becker", "Uwe"}, {"Özdemir", "Ali"},
                                                  {"becker", "Anna"}, {"Ärmel", "Uwe"}};
    for (int i = 0; i < namen.size(); ++i) {
        // Member numbers are "9" followed by i padded to seven digits, so i = 4 (Ärmel) gets
        // 90000004, the number whose result is removed below.
        const QString nr = QStringLiteral("9%1").arg(i, 7, 10, QLatin1Char('0'));
        RegelFixture::mitgliedAnlegen(m_u->db(), nr, namen.at(i).first, namen.at(i).second, QStringLiteral("1990"),
                                      QStringLiteral("M"), QStringLiteral("N"));
        // Only Özdemir gets 280; the four others start at 0, and Ärmel's result is then removed,
        // so the tied group mixes 0 and no result.
        m_u->start(nr, lg, QStringLiteral("10"), namen.at(i).first == QStringLiteral("Özdemir") ? 280 : 0);
    }
    m_u->ohneErgebnis(QStringLiteral("90000004"), lg); // Ärmel
    QStringList reihe;
    for (const QString &t : texte(Ergebniseingabeliste(*m_u->datenmodul, m_u->rueckmeldung)))
        if (t.contains(QStringLiteral(", ")))
            reihe << t;
    // Özdemir leads by result; in the tie Ärmel sorts as A, "becker" and "Becker" tie on the
    // surname when case is ignored and are split by first name, Anna before Uwe, and Zander comes
    // last.
    QCOMPARE(reihe, (QStringList{"Özdemir, Ali", "Ärmel, Uwe", "becker, Anna", "Becker, Uwe", "Zander, Uwe"}));
}

void TstErgebnislisten::eingabelisteAbmeldungDurchgestrichen()
{
    // The last three arguments put the start into team 1 in discipline 110 and class 10.
    m_u->start(Adler, QStringLiteral("110"), QStringLiteral("10"), 280, QStringLiteral("110"), QStringLiteral("10"),
               QStringLiteral("1"));
    m_u->abmelden(Adler, QStringLiteral("110"));
    const QList<Element> el = textelemente(Ergebniseingabeliste(*m_u->datenmodul, m_u->rueckmeldung));
    // After the withdrawal, name, age and discipline are struck through, while the result 280 and
    // the team number 1 are not.
    QVERIFY(element(el, QStringLiteral("Adler, Bernd"))->schrift.durchgestrichen);
    QVERIFY(element(el, QStringLiteral("21"))->schrift.durchgestrichen);
    QVERIFY(element(el, QStringLiteral("Luftgewehr"))->schrift.durchgestrichen);
    QVERIFY(!element(el, QStringLiteral("280"))->schrift.durchgestrichen);
    QVERIFY(!element(el, QStringLiteral("1"))->schrift.durchgestrichen);
}

void TstErgebnislisten::eingabelisteSeitenumbruch()
{
    // 80 rows of one class fill more than one page, so the list must break exactly once into two
    // pages.
    for (int i = 0; i < 80; ++i) {
        const QString nr = QStringLiteral("9%1").arg(i, 7, 10, QLatin1Char('0'));
        // Two-digit suffixes (Zander00 … Zander79) and distinct results 100 + i give every row its
        // own text and its own place in the order.
        RegelFixture::mitgliedAnlegen(m_u->db(), nr, QStringLiteral("Zander%1").arg(i, 2, 10, QLatin1Char('0')),
                                      QStringLiteral("Uwe"), QStringLiteral("1990"), QStringLiteral("M"),
                                      QStringLiteral("N"));
        m_u->start(nr, QStringLiteral("110"), QStringLiteral("10"), 100 + i);
    }
    const Berichtsdokument dok = Ergebniseingabeliste(*m_u->datenmodul, m_u->rueckmeldung);
    QCOMPARE(dok.seitenzahl(), 2);
    QCOMPARE(dok.texte(2).count(QStringLiteral("Name")), 1); // the column titles again
    QVERIFY(dok.texte(2).contains(QStringLiteral("Seite 2")));
    // No row on page 1 lies within 2 cm of the bottom edge Berichtsdokument::Hoehe, the band the
    // footer uses.
    for (const Element &e : dok.seiten.at(0).texte)
        if (e.text.startsWith(QStringLiteral("Zander")))
            QVERIFY(e.a.y() < Berichtsdokument::Hoehe - 2.0);
}

void TstErgebnislisten::mannschaftslisteTeile()
{
    const QString lg = QStringLiteral("110");
    const QString k10 = QStringLiteral("10");
    // The trailing arguments give the team discipline, class and number: Adler in team 2, Brand
    // and Christ in team 1, Christ's own class 20 differing from the team class 10.
    m_u->start(Adler, lg, k10, 280, lg, k10, QStringLiteral("2"));
    m_u->start(Brand, lg, k10, 290, lg, k10, QStringLiteral("1"));
    m_u->start(Christ, lg, QStringLiteral("20"), 295, lg, k10, QStringLiteral("1"));
    m_u->abmelden(Christ, lg); // withdrawn but in a team: listed
    m_u->start(Eck, lg, QStringLiteral("11"), 250);
    m_u->abmelden(Eck, lg);    // withdrawn without team: not listed
    m_u->start(Fink, lg, QStringLiteral("20"), 260);
    m_u->start(Ohm, QStringLiteral("111"), QStringLiteral("25"), 300);
    // Clearing MDisziplin takes Ohm's start out of any team; the checks below show he then appears
    // in neither section.
    m_u->db().ausfuehren(QStringLiteral("UPDATE ERGEBNIS SET MDisziplin = NULL WHERE MitglNr = ?"), {Ohm});
    const Berichtsdokument dok = Mannschaftsliste(*m_u->datenmodul, m_u->rueckmeldung);
    const QStringList t = texte(dok);
    const int teams = t.indexOf(QStringLiteral("Mannschaften"));
    const int einzel = t.indexOf(QStringLiteral("Einzelstarter"));
    QVERIFY(teams > 0 && einzel > teams);
    const QStringList teamteil = t.mid(teams, einzel - teams);
    // teamteil runs from the "Mannschaften" heading up to "Einzelstarter"; texts 0 to 6 are the
    // heading and six column titles (index 6 is "Ergeb."), and index 7 is the blank spacer line.
    QCOMPARE(teamteil.mid(7, 1), QStringList{QStringLiteral(" ")});
    // Team 1 (best first), then team 2, each after an empty line.
    QCOMPARE(teamteil.mid(8), (QStringList{"Christ, Dieter", "41", "Luftgewehr", "Altersklasse", "1", "295",
                                          "Brand, Carl", "40", "Luftgewehr", "Schützenklasse", "1", "290", " ",
                                          "Adler, Bernd", "21", "Luftgewehr", "Schützenklasse", "2", "280"}));
    QCOMPARE(t.at(teams + 6), QStringLiteral("Ergeb."));
    const QStringList einzelteil = t.mid(einzel);
    // Fink is an active start without a team and is listed; Eck is withdrawn without a team and is
    // not.
    QVERIFY(einzelteil.contains(QStringLiteral("Fink, Georg")));
    QVERIFY(!einzelteil.contains(QStringLiteral("Eck, Frieda")));
    QVERIFY(!t.contains(QStringLiteral("Ohm, Paul")));
}

void TstErgebnislisten::mannschaftslisteEinzelstarterNameEinmal()
{
    m_u->start(Brand, QStringLiteral("110"), QStringLiteral("10"), 280);
    m_u->start(Brand, QStringLiteral("120"), QStringLiteral("10"), 90);
    const QStringList t = texte(Mannschaftsliste(*m_u->datenmodul, m_u->rueckmeldung));
    QCOMPARE(t.count(QStringLiteral("Brand, Carl")), 1);
    const int i = t.indexOf(QStringLiteral("Brand, Carl"));
    // Both starts have no team, so name and age appear once and the second row gives only
    // discipline, class name and result.
    QCOMPARE(t.mid(i, 8), (QStringList{"Brand, Carl", "40", "Luftgewehr", "Schützenklasse", "280", "Luftpistole",
                                       "Schützenklasse", "90"}));
}

void TstErgebnislisten::titelUngeschnitten()
{
    // "Mannschaften" is wider than its underlined 2.1-cm title cell: the underline keeps its
    // width, the word shows whole. The column titles fit their boxes.
    for (int i = 0; i < 80; ++i) {
        const QString nr = QStringLiteral("9%1").arg(i, 7, 10, QLatin1Char('0'));
        RegelFixture::mitgliedAnlegen(m_u->db(), nr, QStringLiteral("Zander%1").arg(i, 2, 10, QLatin1Char('0')),
                                      QStringLiteral("Uwe"), QStringLiteral("1990"), QStringLiteral("M"),
                                      QStringLiteral("N"));
        m_u->start(nr, QStringLiteral("110"), QStringLiteral("10"), 100 + i);
    }
    // One team start so that the team section has a row as well.
    m_u->start(Adler, QStringLiteral("110"), QStringLiteral("10"), 280, QStringLiteral("110"), QStringLiteral("10"),
               QStringLiteral("1"));
    const Berichtsdokument liste = Mannschaftsliste(*m_u->datenmodul, m_u->rueckmeldung);
    const Berichtsdokument eingabe = Ergebniseingabeliste(*m_u->datenmodul, m_u->rueckmeldung);
    QVERIFY(liste.seitenzahl() >= 2);
    const QStringList titel = {"Mannschaften", "Einzelstarter", "Name", "Alter", "Wettbewerb", "Klasse", "MS",
                               "Ergeb.", "Ergebnis"};
    int geprueft = 0;
    for (const Berichtsdokument *dok : {&liste, &eingabe})
        for (const Element &e : textelemente(*dok))
            if (titel.contains(e.text)) {
                // ganzSichtbar is applied to every title element on every page of both documents.
                QVERIFY2(ganzSichtbar(e), qPrintable(e.text));
                ++geprueft;
            }
    // Nine titles counted at least twice each across the two documents, so the loop cannot pass by
    // finding few or no titles.
    QVERIFY(geprueft >= 2 * titel.size());
}

void TstErgebnislisten::jahrgangKeineZahl()
{
    // Lind is the fixture member whose birth-year text is "19x0", as the expected message shows.
    m_u->start(Lind, QStringLiteral("110"), QStringLiteral("10"), 280);
    // The member is named, not only the text that is no number.
    const QString meldung = QStringLiteral("Der Jahrgang „19x0“ des Mitglieds Lind, Max (Nr. 00000012) ist keine ganze Zahl.");
    // Both list functions take the same arguments, including an explicit paper size, so one loop
    // checks that each throws Fehler with the same message.
    for (const auto &liste : {Ergebniseingabeliste, Mannschaftsliste}) {
        try {
            liste(*m_u->datenmodul, m_u->rueckmeldung, Berichtsdokument::A4);
            QFAIL("kein Fehler");
        } catch (const Fehler &f) {
            QCOMPARE(f.meldung(), meldung);
        }
    }
    // Even after the throw, the status text is cleared and the progress is back at 0.
    QCOMPARE(m_u->rueckmeldung.aktuellerStatus, QString());
    QCOMPARE(m_u->rueckmeldung.aktuellerFortschritt, 0);
}

void TstErgebnislisten::eingabelisteOhneErgebnisZeigtNull()
{
    const QString lg = QStringLiteral("110");
    m_u->start(Adler, lg, QStringLiteral("10"), 280);
    m_u->start(Eck, lg, QStringLiteral("10"), 270);
    // Eck's result is removed after 270 was entered; the row stays on the list and shows 0 as its
    // result.
    m_u->ohneErgebnis(Eck, lg);
    const QStringList t = texte(Ergebniseingabeliste(*m_u->datenmodul, m_u->rueckmeldung));
    const int i = t.indexOf(QStringLiteral("Eck, Frieda"));
    QVERIFY(i > 0);
    QCOMPARE(t.mid(i, 5), (QStringList{"Eck, Frieda", "34", "Luftgewehr", "10", "0"}));
}

void TstErgebnislisten::a5QuerAlsPdf()
{
    // 40 rows, enough that the lower A5 page needs more pages than the default size.
    for (int i = 0; i < 40; ++i) {
        const QString nr = QStringLiteral("9%1").arg(i, 7, 10, QLatin1Char('0'));
        RegelFixture::mitgliedAnlegen(m_u->db(), nr, QStringLiteral("Zander%1").arg(i, 2, 10, QLatin1Char('0')),
                                      QStringLiteral("Uwe"), QStringLiteral("1990"), QStringLiteral("M"),
                                      QStringLiteral("N"));
        m_u->start(nr, QStringLiteral("110"), QStringLiteral("10"), 200 + i);
    }
    // Sizes are in cm, width first: 21.0 × 14.8 is A5 turned on its side.
    const QSizeF a5quer(21.0, 14.8);
    const Berichtsdokument a4 = Ergebniseingabeliste(*m_u->datenmodul, m_u->rueckmeldung);
    const Berichtsdokument a5 = Ergebniseingabeliste(*m_u->datenmodul, m_u->rueckmeldung, a5quer);
    QCOMPARE(a5.papier, a5quer);
    QVERIFY(a5.seitenzahl() > a4.seitenzahl()); // fewer lines fit on the lower page
    // Every element stays on the paper; the footer sits in the bottom margin of the A5 page.
    for (const Seite &seite : a5.seiten) {
        for (const Element &e : seite.texte) {
            // Each text anchor and both ends of every line must lie within the 21 × 14.8 page.
            QVERIFY(e.a.x() <= 21.0 && e.a.y() <= 14.8);
            if (e.text.startsWith(QStringLiteral("Seite ")))
                QVERIFY(e.a.y() > 14.8 - 2.0);
        }
        for (const Strich &l : seite.linien)
            QVERIFY(std::max(l.linie.x1(), l.linie.x2()) <= 21.0 && std::max(l.linie.y1(), l.linie.y2()) <= 14.8);
    }

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("a5.pdf"));
    a5.alsPdf(pdf);
    // Runs an external program without a timeout and returns its standard output, or an empty
    // string if it fails to finish or exits with a non-zero code; the callers treat empty output
    // as a missing tool.
    const auto lauf = [](const QString &programm, const QStringList &argumente) {
        QProcess p;
        p.start(programm, argumente);
        if (!p.waitForFinished(-1) || p.exitCode() != 0)
            return QString();
        return QString::fromUtf8(p.readAllStandardOutput());
    };
    const QString info = lauf(QStringLiteral("pdfinfo"), {pdf});
    QVERIFY2(!info.isEmpty(), "pdfinfo fehlt (poppler-utils)");
    const QRegularExpressionMatch groesse =
        QRegularExpression(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+) pts")).match(info);
    QVERIFY2(groesse.hasMatch(), qPrintable(info));
    // A5 landscape: 210 x 148 mm = 595.3 x 419.5 pt.
    QVERIFY(qAbs(groesse.captured(1).toDouble() - 595.3) < 1);
    QVERIFY(qAbs(groesse.captured(2).toDouble() - 419.5) < 1);
    // The page count must be followed by a newline, so a count of 2 cannot match a reported 20.
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(a5.seitenzahl()))), qPrintable(info));

    // -layout keeps each row's cells on one line, and "-" sends the text to standard output rather
    // than to a file.
    const QString text = lauf(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    QVERIFY2(!text.isEmpty(), "pdftotext fehlt (poppler-utils)");
    // The first and last row names show that no row was lost across page breaks, and the last page
    // number shows that the final page was written.
    for (const QString &t : {QStringLiteral("Ergebniseingabeliste"), QStringLiteral("Zander00, Uwe"),
                             QStringLiteral("Zander39, Uwe"), QStringLiteral("Luftgewehr"),
                             QStringLiteral("Seite %1").arg(a5.seitenzahl())})
        QVERIFY2(text.contains(t), qPrintable(t));
}

QTEST_MAIN(TstErgebnislisten)
#include "tst_ergebnislisten.moc"
