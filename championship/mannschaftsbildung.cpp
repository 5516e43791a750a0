/*
 * Builds the club's teams for one discipline and team class out of the starts stored in ERGEBNIS,
 * where a team exists only as the four team fields of its starts. aufbauen rebuilds both lists:
 * the left one of team and member lines through mannschaftenAnzeigen, and the right one of
 * candidate starts. hinzufuegen and entfernen write team fields and then rebuild through aufbauen,
 * whereas neueMannschaft only appends a line. Admission counts come from DISKLA through zulassung,
 * and line keys are split back into fields by SchluesselZerlegen. pruefen counts the members of
 * every team of the event against its admission.
 */
#include "mannschaftsbildung.h"

#include "database.h"
#include "datamodule.h"
#include "fehler.h"
#include "fortschritt.h"
#include "rueckmeldung.h"
#include "schtools.h"
#include "sqlitetext.h"
#include "textbereinigung.h"

#include <QHash>
#include <QSqlQuery>
#include <algorithm>
#include <tuple>

namespace {

const QString zuviele = QStringLiteral("Es sind zuviele Teilnehmer in der Mannschaft.");
const QString keinTeilnehmer = QStringLiteral("Es wurde kein Teilnehmer ausgewählt.");

// Keeps the list sorted and free of empty and repeated texts: inserting "A" into ["B"] gives ["A",
// "B"], and inserting "B" again changes nothing.
void einfuegenSortiert(QStringList &liste, const QString &wert)
{
    if (wert.isEmpty() || liste.contains(wert))
        return;
    liste << wert;
    std::sort(liste.begin(), liste.end());
}

} // namespace

QStringList SchluesselZerlegen(const TFehlerInfo &info, int anzahl)
{
    // Always returns exactly anzahl parts, one NaechstesFeld call each, reading on from where the
    // previous field ended.
    QStringList teile;
    int pos = 1;
    for (int i = 0; i < anzahl; ++i) {
        QString feld;
        NaechstesFeld(info.Text, feld, pos);
        teile << feld;
    }
    return teile;
}

Mannschaftsbildung::Mannschaftsbildung(TDataModule1 &dm) : m_dm(dm) {}

Mannschaftsbildung::Zulassung Mannschaftsbildung::zulassung(const QString &disziplin, const QString &klasse)
{
    QSqlQuery q = m_dm.OeffneAbfrage(QStringLiteral("SELECT AnzWertung, MDisziplinAnz, MDisziplin FROM DISKLA "
                                                    "WHERE Ident = ? AND Disziplin = ? AND Klasse = ?"),
                                     {m_dm.AktIdent, disziplin, klasse});
    // Without a DISKLA row, gefunden stays false, both counts stay 0 and the mixed discipline
    // stays empty; hinzufuegen and kandidatEinreihen then fall back to the mixed discipline's
    // count.
    Zulassung z;
    if (q.next()) {
        z.gefunden = true;
        z.anzWertung = q.value(0).toInt();
        z.mDisziplinAnz = q.value(1).toInt();
        z.mDisziplin = q.value(2).toString();
    }
    return z;
}

QString Mannschaftsbildung::teamText(const QString &disziplin, const QString &klasse, const QString &nummer) const
{
    return getrimmt(m_namen.disziplin(disziplin)) + u' ' + getrimmt(m_namen.klasse(klasse))
           + QStringLiteral("    Mannschaft") + u' ' + nummer;
}

void Mannschaftsbildung::aufbauen(const QString &disziplin, const QString &klasse)
{
    m_mannschaften.clear();
    m_teilnehmer.clear();
    m_namen.laden(m_dm, m_dm.AktIdent);
    mannschaftenAnzeigen(disziplin, klasse);

    QStringList gemischt;
    QStringList klassen;
    QSqlQuery dk = m_dm.OeffneAbfrage(QStringLiteral("SELECT Disziplin, Klasse, AbwMKlasse, MDisziplin FROM DISKLA "
                                                     "WHERE Ident = ? AND Disziplin = ?"),
                                      {m_dm.AktIdent, disziplin});
    while (dk.next()) {
        // When a class of this discipline names a mixed team discipline, candidates are searched
        // in that mixed discipline as well as in this one.
        if (!dk.value(3).toString().isEmpty()) {
            einfuegenSortiert(gemischt, dk.value(3).toString());
            einfuegenSortiert(gemischt, dk.value(0).toString());
        }
        // A plain substring test, as the class lists have always been read here; an empty
        // team class occurs in no list.
        if (!klasse.isEmpty() && dk.value(2).toString().contains(klasse))
            einfuegenSortiert(klassen, dk.value(1).toString());
    }
    // No start class may form teams of this team class, so the candidate list stays empty while
    // the team list is already built.
    if (klassen.isEmpty())
        return;

    // Candidates are the own club's starts of the event that are in no team and not withdrawn,
    // where an empty text and NULL both count as unset.
    QString sql = QStringLiteral("SELECT VereinNr, Disziplin, EKlasse, MitglNr FROM ERGEBNIS\r\nWHERE VereinNr = ?"
                                 " AND Ident = ? AND (MVereinNr = '' OR MVereinNr IS NULL)"
                                 " AND (Abmeldung = 'N' OR Abmeldung IS NULL)");
    QVariantList werte{m_dm.Vereinsdaten.VereinNr, m_dm.AktIdent};
    const QStringList disziplinen = gemischt.isEmpty() ? QStringList{disziplin} : gemischt;
    QStringList platz;
    for (const QString &d : disziplinen) {
        platz << QStringLiteral("Disziplin = ?");
        werte << d;
    }
    sql += QStringLiteral(" AND (") + platz.join(QStringLiteral(" OR ")) + u')';
    // There is one placeholder per class, so two classes give "EKlasse IN (?,?)"; their values
    // follow the discipline values in werte, in placeholder order.
    sql += QStringLiteral(" AND EKlasse IN (") + QStringList(klassen.size(), QStringLiteral("?")).join(u',') + u')';
    for (const QString &k : std::as_const(klassen))
        werte << k;

    const Zulassung eigene = zulassung(disziplin, klasse);
    // The "S" mark shows that the team class has a mixed team discipline, and it is put in front
    // of every candidate alike.
    const QString zeichen = eigene.gefunden && !eigene.mDisziplin.isEmpty() ? QStringLiteral("S") : QString();
    QSqlQuery q = m_dm.OeffneAbfrage(sql, werte);
    while (q.next()) {
        const QString mitglNr = q.value(3).toString();
        QSqlQuery m = m_dm.OeffneAbfrage(QStringLiteral("SELECT Name, Vorname FROM MITGLIED WHERE MitglNr = ?"),
                                         {mitglNr});
        // A start whose member row is missing still appears, with only ", " after the mark.
        const bool gefunden = m.next();
        const QString name = gefunden ? m.value(0).toString() : QString();
        const QString vorname = gefunden ? m.value(1).toString() : QString();
        const QString text = (zeichen.isEmpty() ? QString() : zeichen + QStringLiteral("  ")) + name
                             + QStringLiteral(", ") + vorname;
        // The blank fourth field puts the member number at index 4, as in a member line;
        // kandidatEinreihen reads fields 0, 1, 2 and 4 of this key.
        const QString schluessel = q.value(0).toString() + u'|' + q.value(1).toString() + u'|'
                                   + q.value(2).toString() + QStringLiteral("| |") + mitglNr + u'|';
        m_teilnehmer << ListenEintrag{text, TFehlerInfo(1, schluessel)};
    }
}

void Mannschaftsbildung::mannschaftenAnzeigen(const QString &disziplin, const QString &klasse)
{
    QSqlQuery q = m_dm.OeffneAbfrage(
        QStringLiteral("SELECT E.MVereinNr, E.MDisziplin, E.MKlasse, E.MannschNr, E.MitglNr, E.Disziplin, "
                       "M.Jahrgang, M.Name, M.Vorname, M.MitglNr\r\nFROM ERGEBNIS E LEFT JOIN MITGLIED M "
                       "ON M.MitglNr = E.MitglNr\r\nWHERE E.Ident = ? AND E.MVereinNr = ? AND E.MDisziplin = ? "
                       "AND E.MKlasse = ?\r\nORDER BY E.Ident,E.MVereinNr,E.MDisziplin,E.MKlasse,E.MannschNr"),
        {m_dm.AktIdent, m_dm.Vereinsdaten.VereinNr, disziplin, klasse});
    QString vorige;
    bool erste = true;
    while (q.next()) {
        const QString nummer = q.value(3).toString();
        // Starts arrive ordered by team number, so a team line is emitted at the first start and
        // whenever the number changes, and each member line follows its team line.
        if (erste || nummer != vorige) {
            m_mannschaften << ListenEintrag{teamText(disziplin, klasse, nummer),
                                            TFehlerInfo(2, m_dm.Vereinsdaten.VereinNr + u'|' + disziplin + u'|'
                                                               + klasse + u'|' + nummer + u'|')};
        }
        erste = false;
        vorige = nummer;
        // The LEFT JOIN gives a NULL member number when the member row is missing; such a start
        // still gets a member line with an empty text, so it can be removed.
        const bool mitglied = !q.value(9).isNull();
        const QString text = mitglied ? QStringLiteral("    ") + q.value(6).toString() + u' ' + q.value(7).toString()
                                            + QStringLiteral(", ") + q.value(8).toString()
                                      : QString();
        QString schluessel;
        // The six fields are team club, team discipline, team class, team number, member number
        // and start discipline; entfernen uses fields 0 to 3 for a team and 4 and 5 for a member.
        for (int i = 0; i < 6; ++i)
            schluessel += q.value(i).toString() + u'|';
        m_mannschaften << ListenEintrag{text, TFehlerInfo(1, schluessel)};
    }
}

int Mannschaftsbildung::hinzufuegen(const QList<int> &ausgewaehlt, bool teilnehmerAktuell, int mannschaftsZeile,
                                    const QString &disziplin, const QString &klasse)
{
    if (!teilnehmerAktuell)
        throw Fehler(keinTeilnehmer);
    if (m_mannschaften.isEmpty())
        throw Fehler(QStringLiteral("Es wurde noch keine Mannschaft erstellt."));

    QString nummer;
    int position = -1;
    // A single line can only be a team line, because team lines precede their members and
    // neueMannschaft adds only team lines.
    if (m_mannschaften.size() == 1) {
        nummer = SchluesselZerlegen(m_mannschaften.first().info).value(3);
    } else {
        int teams = 0;
        for (const ListenEintrag &e : std::as_const(m_mannschaften)) {
            if (e.info.Art == 2)
                ++teams;
        }
        if (mannschaftsZeile >= 0 && mannschaftsZeile < m_mannschaften.size()
            && m_mannschaften.at(mannschaftsZeile).info.Art == 2) {
            nummer = SchluesselZerlegen(m_mannschaften.at(mannschaftsZeile).info).value(3);
            position = mannschaftsZeile;
        } else {
            // Without a selected team line, the team is taken only when there is one team; the
            // last line, whether team or member line, carries that number in field 3.
            if (teams > 1)
                throw Fehler(QStringLiteral("Es wurde noch keine Mannschaft ausgewählt."));
            nummer = SchluesselZerlegen(m_mannschaften.last().info).value(3);
        }
    }

    // Out-of-range and repeated positions are dropped and the rest sorted, and the first one
    // decides the admission: [4, 1, 4, 9] with 5 candidates gives [1, 4].
    QList<int> zeilen;
    for (int z : ausgewaehlt) {
        if (z >= 0 && z < m_teilnehmer.size() && !zeilen.contains(z))
            zeilen << z;
    }
    std::sort(zeilen.begin(), zeilen.end());
    if (!zeilen.isEmpty()) {
        const QStringList erste = SchluesselZerlegen(m_teilnehmer.at(zeilen.first()).info);
        Zulassung z = zulassung(erste.value(1), erste.value(2));
        // A count of 0 means the class counts under its mixed team discipline, whose count then
        // applies.
        if (z.anzWertung == 0)
            z.anzWertung = zulassung(z.mDisziplin, erste.value(2)).anzWertung;
        // This checks only the selection size, while kandidatEinreihen checks each candidate
        // against the team's current members.
        if (zeilen.size() > z.anzWertung)
            throw Fehler(zuviele);

        // The candidates of one add join together or not at all.
        Transaktion t(m_dm.co_Skarbel());
        for (int zeile : std::as_const(zeilen))
            kandidatEinreihen(SchluesselZerlegen(m_teilnehmer.at(zeile).info), klasse, nummer);
        t.bestaetigen();
    }

    aufbauen(disziplin, klasse);
    // Keeps the chosen team line selected, or the first line when none was chosen; a place beyond
    // a shrunk list falls to the last line, so place 5 with 4 lines gives 3.
    return m_mannschaften.isEmpty() ? -1 : qBound(0, std::max(position, 0), int(m_mannschaften.size()) - 1);
}

void Mannschaftsbildung::kandidatEinreihen(const QStringList &teile, const QString &klasse, const QString &nummer)
{
    const QString verein = teile.value(0);
    const QString startDisziplin = teile.value(1);
    const QString startKlasse = teile.value(2);
    // Field 3 of a candidate key is the blank, so the member number is field 4.
    const QString mitglNr = teile.value(4);

    const Zulassung eigene = zulassung(startDisziplin, startKlasse);
    int grenze = eigene.anzWertung;
    const int proGruppe = eigene.mDisziplinAnz;
    QString teamDisziplin = startDisziplin;
    // Without a count of its own, the start counts under its mixed discipline, and the team takes
    // that discipline only when the mixed admission itself names one.
    if (grenze == 0) {
        const Zulassung gemischt = zulassung(eigene.mDisziplin, startKlasse);
        grenze = gemischt.anzWertung;
        if (!gemischt.mDisziplin.isEmpty())
            teamDisziplin = eigene.mDisziplin;
    }

    Database &db = m_dm.co_Skarbel();
    QSqlQuery q = db.abfrage(QStringLiteral("SELECT Disziplin, MDisziplin FROM ERGEBNIS WHERE Ident = ? AND "
                                            "MVereinNr = ? AND MDisziplin = ? AND MKlasse = ? AND MannschNr = ?"),
                             {m_dm.AktIdent, verein, teamDisziplin, klasse, nummer});
    int gleich = 0;
    int andere = 0;
    // gleich counts members starting in the team discipline itself and andere those from another
    // discipline; candidates stored earlier in the same add are counted too.
    while (q.next()) {
        if (TextRegeln::gleich(q.value(0).toString(), q.value(1).toString()))
            ++gleich;
        else
            ++andere;
    }
    // With a per-discipline share, both the total and the start's own group are limited: with
    // limit 3, share 2, gleich 2 and andere 0, a start of the team discipline is refused but one
    // of another discipline is admitted.
    if (proGruppe > 0) {
        if (gleich + andere >= grenze)
            throw Fehler(zuviele);
        if (TextRegeln::gleich(teamDisziplin, startDisziplin) ? gleich >= proGruppe : andere >= proGruppe)
            throw Fehler(zuviele);
    } else if (gleich + andere >= grenze) {
        throw Fehler(zuviele);
    }

    // Only the four team fields are written: the start keeps its own discipline and class, and
    // MKlasse takes the team class passed in.
    db.ausfuehren(QStringLiteral("UPDATE ERGEBNIS SET MVereinNr = ?, MDisziplin = ?, MKlasse = ?, MannschNr = ? "
                                 "WHERE Ident = ? AND MitglNr = ? AND Disziplin = ?"),
                  {m_dm.Vereinsdaten.VereinNr, teamDisziplin, klasse, nummer, m_dm.AktIdent, mitglNr,
                   startDisziplin});
}

void Mannschaftsbildung::entfernen(int zeile, const QString &disziplin, const QString &klasse)
{
    if (zeile < 0 || zeile >= m_mannschaften.size())
        throw Fehler(keinTeilnehmer);
    const TFehlerInfo &info = m_mannschaften.at(zeile).info;
    const QStringList teile = SchluesselZerlegen(info);
    Database &db = m_dm.co_Skarbel();
    const QString leeren = QStringLiteral("UPDATE ERGEBNIS SET MVereinNr = '', MDisziplin = '', MKlasse = '', "
                                          "MannschNr = '' WHERE Ident = ? AND ");
    // A team line frees every start of the team and a member line only that member's start in that
    // start discipline; other kinds change nothing but still rebuild. Team fields become '', which
    // the candidate query accepts like NULL.
    if (info.Art == 2) {
        db.ausfuehren(leeren + QStringLiteral("MVereinNr = ? AND MDisziplin = ? AND MKlasse = ? AND MannschNr = ?"),
                      {m_dm.AktIdent, teile.value(0), teile.value(1), teile.value(2), teile.value(3)});
    } else if (info.Art == 1) {
        db.ausfuehren(leeren + QStringLiteral("MitglNr = ? AND Disziplin = ?"),
                      {m_dm.AktIdent, teile.value(4), teile.value(5)});
    }
    aufbauen(disziplin, klasse);
}

void Mannschaftsbildung::neueMannschaft(const QString &disziplin, const QString &klasse)
{
    // Without candidates, the new team could not be filled.
    if (m_teilnehmer.isEmpty())
        throw Fehler(QStringLiteral("Es sind keine Teilnehmer vorhanden, um\r\neine Mannschaft anzulegen."));
    QSqlQuery q = m_dm.OeffneAbfrage(QStringLiteral("SELECT MannschNr FROM ERGEBNIS WHERE Ident = ? AND MVereinNr = ? "
                                                    "AND MDisziplin = ? AND MKlasse = ?"),
                                     {m_dm.AktIdent, m_dm.Vereinsdaten.VereinNr, disziplin, klasse});
    int hoechste = 0;
    while (q.next()) {
        const QString text = q.value(0).toString();
        bool ok = false;
        // Numbers are trimmed and read as integers, and any non-number stops with an error: stored
        // " 3" and "1" give 4, and no team gives 1. Lines added here but not yet filled are not
        // stored, so they do not raise the number.
        const int nummer = text.trimmed().toInt(&ok);
        if (!ok)
            throw Fehler(QStringLiteral("%1 ist kein gültiger Integerwert").arg(zitiert(text, u"'", u"'")));
        hoechste = std::max(hoechste, nummer);
    }
    const QString nummer = QString::number(hoechste + 1);
    m_namen.laden(m_dm, m_dm.AktIdent);
    m_mannschaften << ListenEintrag{teamText(disziplin, klasse, nummer),
                                    TFehlerInfo(2, m_dm.Vereinsdaten.VereinNr + u'|' + disziplin + u'|' + klasse
                                                       + u'|' + nummer + u'|')};
}

void Mannschaftsbildung::pruefen(Rueckmeldung &rueckmeldung)
{
    // Both lists are emptied, so afterwards the left list holds only the teams found wrong.
    m_mannschaften.clear();
    m_teilnehmer.clear();
    m_namen.laden(m_dm, m_dm.AktIdent);
    StatusAufraeumen aufraeumen(rueckmeldung);

    QSqlQuery q = m_dm.OeffneAbfrage(QStringLiteral("SELECT MVereinNr, MDisziplin, MKlasse, MannschNr\r\nFROM ERGEBNIS\r\n"
                                                    "WHERE Ident = ?\r\n  AND MVereinNr <> ''\r\n"
                                                    "ORDER BY Ident,MVereinNr,MDisziplin,MKlasse,MannschNr"),
                                     {m_dm.AktIdent});
    using Team = std::tuple<QString, QString, QString, QString>;
    // All rows are read first so that the progress display knows the total.
    QList<Team> zeilen;
    while (q.next())
        zeilen << Team{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString()};
    rueckmeldung.statusText(QStringLiteral("Prüfung der Mannschaften"));

    // Thousands of teams share a few dozen admissions: each is read once.
    QHash<std::pair<QString, QString>, int> wertung;
    auto anzWertung = [&](const QString &disziplin, const QString &klasse) {
        const std::pair<QString, QString> schluessel{disziplin, klasse};
        auto it = wertung.constFind(schluessel);
        if (it == wertung.constEnd())
            it = wertung.insert(schluessel, zulassung(disziplin, klasse).anzWertung);
        return it.value();
    };
    auto abschliessen = [&](const Team &team, int anzahl) {
        const auto &[verein, disziplin, klasse, nummer] = team;
        // A team whose discipline and class have no admission row is compared with 0, and since
        // every team has at least one start it is always listed.
        if (anzahl == anzWertung(disziplin, klasse))
            return;
        // For example, a team of 2 starts where 3 count reads "2 /  ", then the discipline and
        // class names, then "Mannsch. " and the number.
        const QString text = QString::number(anzahl) + QStringLiteral(" /  ") + m_namen.disziplin(disziplin)
                             + QStringLiteral("  ") + m_namen.klasse(klasse) + QStringLiteral("  Mannsch. ") + nummer;
        m_mannschaften << ListenEintrag{text, TFehlerInfo(2, verein + u'|' + disziplin + u'|' + klasse + u'|'
                                                                 + nummer + u'|')};
    };

    const int gesamt = int(zeilen.size());
    int anzahl = 0;
    Fortschritt fortschritt(rueckmeldung, gesamt);
    // Each run of consecutive equal rows forms one team; the ORDER BY over the same four fields
    // puts a team's starts next to each other.
    for (int i = 0; i < gesamt; ++i) {
        fortschritt.weiter();
        // Fields compared one by one: joined texts of different teams could read alike.
        if (i > 0 && zeilen.at(i) != zeilen.at(i - 1)) {
            abschliessen(zeilen.at(i - 1), anzahl);
            anzahl = 0;
        }
        ++anzahl;
    }
    // The last team has no following row to close it, so it is finished after the loop; with no
    // rows nothing is listed.
    if (gesamt > 0)
        abschliessen(zeilen.last(), anzahl);
    rueckmeldung.statusText(QString());
    rueckmeldung.fortschritt(0);
    rueckmeldung.hinweis(QStringLiteral("Die Prüfung der Mannschaften ist abgeschlossen."));
}
