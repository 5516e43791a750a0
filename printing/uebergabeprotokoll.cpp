/*
 * Lays out the hand-over protocol of one club for the current event (AktIdent) and releases the
 * event when the protocol shows no fault. drucken writes the same sections to any
 * Berichtsschreiber and collects counts and the fault flag in a Protokollergebnis: complete teams,
 * incomplete teams, every start by member, statistics, missing results, and a confirmation or an
 * error notice. papier runs it on a paper writer and returns the document. rtf first derives and
 * checks the file name and target and asks before replacing, then runs it on an RTF writer and
 * saves. Both call freigeben only after the output is complete.
 */
#include "uebergabeprotokoll.h"

#include "berichtsschreiber.h"
#include "datamodule.h"
#include "dataset.h"
#include "fehler.h"
#include "fortschritt.h"
#include "papierschreiber.h"
#include "rtfschreiber.h"
#include "rueckmeldung.h"
#include "schtools.h"
#include "seitenrahmen.h"
#include "settings.h"
#include "sicheredatei.h"
#include "textbereinigung.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTemporaryFile>
#include <optional>

namespace {

// Rows with equal team discipline, class and number follow each other. teamzeile relies on this,
// because it starts a new team whenever mannschaft() differs from the row before.
const QString ordnungMannschaften = QStringLiteral(" ORDER BY E.MDisziplin,E.MKlasse,E.MannschNr");
// Member order by name in German collation. Section 6 fills name and age only when Mitgliedsanfang
// reports a new member, so a member's rows must be adjacent.
const QString ordnungNamen = QStringLiteral(" ORDER BY M.Name COLLATE DEUTSCH,M.Vorname COLLATE DEUTSCH,E.Disziplin");
// Seven tabs for the seven columns: each text follows the tab that moves it into its column, as in
// zeile.
const QString kopfzeile = QStringLiteral("\tName\tAlter\tWettbewerb\tKlasse\tMS\tErgebnis\tAbm.");

// One table column: width in cm and the alignment for header and data rows. The two alignments
// differ only for the result column, where the header is left-aligned and the values
// right-aligned.
struct Spalte
{
    double breite;
    Ausrichtung kopf;
    Ausrichtung daten;
};

// Columns in the order of kopfzeile: Name, Alter, Wettbewerb, Klasse, MS, Ergebnis, Abm., together
// 6.6+1.0+5.1+1.5+0.8+1.5+1.0 = 17.5 cm.
const Spalte spalten[] = {
    {6.6, Ausrichtung::Links, Ausrichtung::Links},  {1.0, Ausrichtung::Mitte, Ausrichtung::Mitte},
    {5.1, Ausrichtung::Links, Ausrichtung::Links},  {1.5, Ausrichtung::Mitte, Ausrichtung::Mitte},
    {0.8, Ausrichtung::Mitte, Ausrichtung::Mitte},  {1.5, Ausrichtung::Links, Ausrichtung::Rechts},
    {1.0, Ausrichtung::Links, Ausrichtung::Links},
};

// The layout of one run: the writer, the paper/RTF flag and the local procedures.
class Layout
{
public:
    Layout(Berichtsschreiber &s, bool papier) : s(s), papier(papier) {}

    // Rebuilds all seven stops: the first at the section's left edge, each next one directly after
    // the previous. Boxes are drawn only on paper, since the RTF writer ignores lines anyway.
    void tabs(bool kopf)
    {
        s.tabsLoeschen();
        bool erste = true;
        for (const Spalte &sp : spalten) {
            Tabulator t;
            t.position = erste ? s.abschnittLinks() : Tabulator::NachVorigem;
            t.ausrichtung = kopf ? sp.kopf : sp.daten;
            t.breite = sp.breite;
            t.rand = 3;
            t.rahmen = papier ? Rahmen::Kasten : 0;
            s.tabSetzen(t);
            erste = false;
        }
    }
    void TabsKopfzeile() { tabs(true); }
    void TabsDatenzeile() { tabs(false); }

    void stift() { s.stiftSetzen(1); }

    // Used before a row that would not fit. It opens a new page with two empty lines and pen 1,
    // repeats the column header, then restores the data tabs for the row that follows.
    void NeueSeiteMitKopf()
    {
        s.neueSeite();
        s.neueZeile();
        s.neueZeile();
        stift();
        TabsKopfzeile();
        s.druckeZeile(kopfzeile);
        TabsDatenzeile();
    }

    // For the start of a section: no header here, because the section prints its own title and
    // header after it.
    void NeueSeiteOhneKopf()
    {
        s.neueSeite();
        s.neueZeile();
        s.neueZeile();
        stift();
        TabsDatenzeile();
    }

    // A section title: underlined on paper, followed by a line of underscores in RTF.
    void titel(const QString &text, double breite)
    {
        s.tabsLoeschen();
        Tabulator t;
        t.position = s.abschnittLinks();
        t.breite = breite;
        t.rahmen = papier ? Rahmen::Unten : 0;
        s.tabSetzen(t);
        // On paper the title stays on the open line, underlined by the bottom border. In RTF the
        // title line is ended, and a line of underscores one longer than the text is left open,
        // e.g. 10 for "Statistik". The caller ends that line with neueZeile.
        if (papier) {
            s.drucke(u'\t' + text);
        } else {
            s.druckeZeile(u'\t' + text);
            s.drucke(u'\t' + QString(text.size() + 1, u'_'));
        }
    }

    void kopf()
    {
        TabsKopfzeile();
        s.druckeZeile(kopfzeile);
        TabsDatenzeile();
    }

    // A blank line carrying one space at the left edge, used between teams.
    void leerzeile()
    {
        s.druckeLinks(QStringLiteral(" "), s.abschnittLinks());
        s.neueZeile();
    }

    Berichtsschreiber &s;
    bool papier;
};

// Fields of the data go between TABs: one inside a field would shift the columns.
QString feld(const QString &text)
{
    return Berichtsschreiber::Einzeilig(text);
}

QString zeile(const QString &name, const QString &alter, const Berichtszeile &z)
{
    // Name and age are taken as given: in section 6 they are empty on a member's later rows, which
    // leaves those columns blank while the seven tabs keep the others aligned. Only the text
    // fields pass through feld. Abm. shows X only for abmeldung "J".
    return u'\t' + name + u'\t' + alter + u'\t' + feld(z.disName) + u'\t' + feld(z.eKlasse) + u'\t'
           + feld(z.mannschNr) + u'\t' + z.ergebnisText() + u'\t'
           + (z.abmeldung == QStringLiteral("J") ? QStringLiteral("X") : QString());
}

// Proves before the layout that the protocol file can be made: the folder exists and takes
// a new file, and an old file is not marked read-only (which the writer leaves as it is).
// Nothing is laid out or released when it cannot.
void zielPruefen(const QString &pfad)
{
    // absolutePath resolves a relative path against the working directory, so the checks use the
    // folder the file will be written to.
    const QFileInfo ziel(pfad);
    const QString ordner = ziel.absolutePath();
    if (!QFileInfo(ordner).isDir())
        throw Fehler(QStringLiteral("Die Datei „%1“ kann nicht erstellt werden: der Ordner „%2“ ist nicht vorhanden.")
                         .arg(QDir::toNativeSeparators(pfad), QDir::toNativeSeparators(ordner)));
    if (AlsSchreibgeschuetztMarkiert(pfad))
        throw Fehler(QStringLiteral("Die Datei „%1“ ist schreibgeschützt und wird nicht ersetzt.").arg(QDir::toNativeSeparators(pfad)));
    // The probe creates a uniquely named file beside the target (the target's name plus six random
    // characters) and removes it when it goes out of scope. Only whether it opens matters.
    QTemporaryFile probe(QDir(ordner).filePath(ziel.fileName() + QStringLiteral(".XXXXXX")));
    if (!probe.open())
        throw Fehler(QStringLiteral("Die Datei „%1“ kann nicht erstellt werden: im Ordner „%2“ lässt sich keine "
                                    "Datei anlegen.")
                         .arg(QDir::toNativeSeparators(pfad), QDir::toNativeSeparators(ordner)));
}

} // namespace

const QString Uebergabeprotokoll::KeineDaten = QStringLiteral("Für diese Auswahl sind keine Daten vorhanden");

const QString Uebergabeprotokoll::KeinVerein =
    QStringLiteral("Das Übergabeprotokoll kann nicht als Datei ausgegeben werden: die Datenbank enthält noch keine "
                   "Startdaten, es ist kein Verein eingetragen, dessen Nummer die Datei benennt.\n"
                   "Bitte lesen Sie die Startdaten des Verbandes zuerst mit „Startdaten einlesen“ ein.");

QString Uebergabeprotokoll::NichtFreigegeben(int ident)
{
    return QStringLiteral("Die Veranstaltung %1 konnte nicht freigegeben werden: sie fehlt in der Liste der "
                          "Veranstaltungen. Ihre Startdaten können nicht ausgegeben werden.")
        .arg(ident);
}

Uebergabeprotokoll::Uebergabeprotokoll(TDataModule1 &dm, Rueckmeldung &rueckmeldung)
    : m_dm(dm), m_rueckmeldung(rueckmeldung)
{
}

// Reads every row in team order and keeps the first. The callback cannot stop the read, so later
// rows are passed and ignored. An empty result means the event has no starts.
std::optional<Berichtszeile> Uebergabeprotokoll::ersteTeamzeile() const
{
    std::optional<Berichtszeile> erste;
    Berichtsabfrage::lesen(
        m_dm.co_Skarbel(), Berichtsabfrage::Spalten, m_dm.AktIdent, ordnungMannschaften,
        [&erste](const Berichtszeile &z) {
            if (!erste)
                erste = z;
        });
    return erste;
}

// Caches the required team size (AnzWertung) per discipline and class, so the query runs once per
// pair in a run. drucken clears the cache at its start, so each run sees current data.
int Uebergabeprotokoll::geforderteGroesse(const QString &mDisziplin, const QString &mKlasse)
{
    const QString schluessel = mDisziplin + u'|' + mKlasse;
    const auto treffer = m_geforderte.constFind(schluessel);
    if (treffer != m_geforderte.constEnd())
        return *treffer;
    // A team without discipline or class has no admission row (NULL matches nothing).
    const QVariant wert = m_dm.co_Skarbel().wert(
        QStringLiteral("SELECT AnzWertung FROM DISKLA WHERE Ident = ? AND Disziplin = ? AND Klasse = ?"),
        {m_dm.AktIdent, mDisziplin.isNull() ? nullText() : QVariant(mDisziplin),
         mKlasse.isNull() ? nullText() : QVariant(mKlasse)});
    // With no admission row the size is 0, which drucken reads as "no required size". The 0 is
    // cached too, so a missing row is not queried again.
    const int groesse = wert.isValid() ? wert.toInt() : 0;
    m_geforderte.insert(schluessel, groesse);
    return groesse;
}

int Uebergabeprotokoll::mannschaftsgroesse(const Berichtszeile &z)
{
    // A team is a set of starts whose team discipline, class and number are equal as the
    // columns compare (NOCASE: ASCII letters without regard to case); NULL equals nothing.
    // Withdrawn starts and starts of every club number count. All teams of the event are
    // counted in one read.
    const auto nocase = [](QString t) {
        // Only A–Z are folded, as NOCASE does; letters such as Ä keep their case, so "Ä" and "ä"
        // stay different keys.
        for (QChar &c : t)
            if (c >= u'A' && c <= u'Z')
                c = QChar(c.unicode() + (u'a' - u'A'));
        return t;
    };
    const auto schluessel = [&nocase](const QString &d, const QString &k, const QString &n) {
        return nocase(d) + u'|' + nocase(k) + u'|' + nocase(n);
    };
    // Built on first use and kept until drucken resets m_groessen, so one query serves every row
    // of a run.
    if (!m_groessen) {
        m_groessen.emplace();
        QSqlQuery q = m_dm.co_Skarbel().abfrage(
            QStringLiteral("SELECT MDisziplin, MKlasse, MannschNr\r\nFROM ERGEBNIS\r\nWHERE Ident = ?"), {m_dm.AktIdent});
        while (q.next()) {
            // A start with any NULL part belongs to no team and is not counted.
            if (q.isNull(0) || q.isNull(1) || q.isNull(2))
                continue;
            // Each start adds one to its key. For example, three rows LG/Herren/1, lg/herren/1 and
            // LG/HERREN/1 give a count of 3.
            ++(*m_groessen)[schluessel(q.value(0).toString(), q.value(1).toString(), q.value(2).toString())];
        }
    }
    // A row with a NULL part gets size 0, matching its absence from the counts.
    if (z.mDisziplin.isNull() || z.mKlasse.isNull() || z.mannschNr.isNull())
        return 0;
    return m_groessen->value(schluessel(z.mDisziplin, z.mKlasse, z.mannschNr), 0);
}

// Releases the event in TALBRIX after a faultless run. When no row is updated, the event is
// missing from the list, and the caller learns this from ohneVeranstaltung (NichtFreigegeben words
// that case). After a release, exportFreigeben is called if set.
void Uebergabeprotokoll::freigeben(Protokollergebnis &erg)
{
    if (erg.fehler)
        return;
    const QSqlQuery q = m_dm.co_Skarbel().abfrage(QStringLiteral("UPDATE TALBRIX SET Frei = ? WHERE Ident = ?"),
                                                  {QStringLiteral("J"), m_dm.AktIdent});
    if (q.numRowsAffected() < 1) {
        erg.ohneVeranstaltung = true;
        return;
    }
    erg.freigegeben = true;
    // The open dataset is refreshed to show the release, but not while wirdBearbeitet() reports an
    // edit in progress.
    if (Dataset *talbrix = m_dm.q_Talbrix(); talbrix && talbrix->istOffen() && !talbrix->wirdBearbeitet())
        talbrix->aktualisieren();
    if (exportFreigeben)
        exportFreigeben();
}

// Lays out sections 1 to 11 on s and returns the counts. An incomplete team or a missing result
// sets erg.fehler, which chooses between the confirmation and the error notice and later blocks
// freigeben. Both team caches are reset first.
Protokollergebnis Uebergabeprotokoll::drucken(Berichtsschreiber &s, bool aufPapier)
{
    Protokollergebnis erg;
    m_geforderte.clear();
    m_groessen.reset();
    Layout l(s, aufPapier);
    const TVerein &verein = m_dm.Vereinsdaten;
    const auto alter = [&verein](const Berichtszeile &z) {
        return QString::number(Berichtsabfrage::Alter(verein.Sportjahr, z));
    };

    // 1, 2: title and club line
    m_rueckmeldung.statusText(QStringLiteral("Übergabeprotokoll erstellen"));
    TitelUndVerein(s, QStringLiteral("Kadrelon an den Kreis"), verein);
    s.schriftSetzen(QStringLiteral("Arial"), 10);

    // 3: complete teams, printed as read; the rows of incomplete teams are kept for 4, 5
    l.titel(QStringLiteral("Mannschaften"), 2.5);
    s.neueZeile();
    l.kopf();
    // The team of the last printed row, shared by sections 3 and 4 through teamzeile. It is
    // cleared between them, so section 4 opens its first team with a blank line and counts it.
    QString letzter;
    // A team starts after a blank line and counts once in each section it is listed in.
    const auto teamzeile = [&](const Berichtszeile &z) {
        if (z.mannschaft() != letzter) {
            l.leerzeile();
            ++erg.mannschaften;
            letzter = z.mannschaft();
        }
        // With fewer than 3 lines left, a new page with the repeated column header comes before
        // the row.
        if (s.zeilenUebrig() < 3)
            l.NeueSeiteMitKopf();
        s.druckeZeile(zeile(Berichtsabfrage::NameVorname(z), alter(z), z));
    };
    QList<Berichtszeile> unvollstaendig;
    Berichtsabfrage::lesen(
        m_dm.co_Skarbel(), m_dm.AktIdent, ordnungMannschaften, m_rueckmeldung, [&](const Berichtszeile &z) {
            // Cases: no required size and no team means the row is skipped. A required size that
            // differs from the counted size means incomplete, also for a row without a team in a
            // discipline that requires one (counted size 0). A count equal to the requirement is
            // printed at once. A team in a discipline without a required size, counting above 0,
            // falls in neither branch and is listed in no team section. For example, required 3
            // and counted 2 is incomplete.
            const int gefordert = geforderteGroesse(z.mDisziplin, z.mKlasse);
            const bool imTeam = !z.mannschaft().isEmpty();
            if (gefordert <= 0 && !imTeam)
                return; // a single starter: no team to count
            const int groesse = mannschaftsgroesse(z);
            if (gefordert > 0 && gefordert != groesse)
                unvollstaendig << z;
            else if (imTeam && gefordert == groesse)
                teamzeile(z);
        });

    // 4, 5: incomplete teams
    Fortschritt fortschritt(m_rueckmeldung, unvollstaendig.size());
    // Fewer than 6 lines left starts the section on a new page, so its two empty lines, title and
    // header have room.
    if (s.zeilenUebrig() < 6)
        l.NeueSeiteOhneKopf();
    s.neueZeile();
    s.neueZeile();
    l.titel(QStringLiteral("unvollständige Mannschaften"), 4.7);
    s.neueZeile();
    l.kopf();
    letzter.clear();
    // Rows are kept in team order, so teamzeile still groups them. Any incomplete row marks the
    // whole run as faulty, and the progress advances once per row.
    for (const Berichtszeile &z : std::as_const(unvollstaendig)) {
        fortschritt.weiter();
        erg.fehler = true;
        teamzeile(z);
    }

    // 6: every start by member
    s.neueZeile();
    s.neueZeile();
    if (s.zeilenUebrig() < 6)
        l.NeueSeiteOhneKopf();
    l.titel(QStringLiteral("Einzelstarter"), 2.1);
    s.neueZeile();
    l.kopf();
    // Remembers the previous row's member, so name and age appear only on each member's first row.
    Berichtsabfrage::Mitgliedsanfang anfang;
    // Printed as read: the starts of a big club are not kept once more as rows.
    Berichtsabfrage::lesen(
        m_dm.co_Skarbel(), m_dm.AktIdent, ordnungNamen, m_rueckmeldung, [&](const Berichtszeile &z) {
            QString name;
            QString jahre;
            if (anfang.neu(z)) {
                name = Berichtsabfrage::NameVorname(z);
                jahre = alter(z);
            }
            if (s.zeilenUebrig() < 3)
                l.NeueSeiteMitKopf();
            s.druckeZeile(zeile(name, jahre, z));
        });

    // 7: statistics
    s.neueZeile();
    s.neueZeile();
    if (s.zeilenUebrig() < 6)
        l.NeueSeiteOhneKopf();
    l.titel(QStringLiteral("Statistik"), 1.5);
    s.neueZeile();
    s.tabsLoeschen();
    // Two stops, a label column and a centred count column, boxed only on paper.
    s.tabSetzen({s.abschnittLinks(), Ausrichtung::Links, 5.0, 3, aufPapier ? Rahmen::Kasten : 0, -1});
    s.tabSetzen({Tabulator::NachVorigem, Ausrichtung::Mitte, 2.0, 3, aufPapier ? Rahmen::Kasten : 0, -1});
    {
        // Rows ordered by MitglNr make a change of number mark a new starter. For example, numbers
        // 7, 7, 9 give 2 starters from 3 rows.
        QSqlQuery q = m_dm.co_Skarbel().abfrage(
            QStringLiteral("SELECT MitglNr, Abmeldung, COALESCE(Ergebnis, 0)\r\nFROM ERGEBNIS\r\nWHERE Ident = ?\r\n"
                           "ORDER BY MitglNr"),
            {m_dm.AktIdent});
        bool erste = true;
        QString vorher;
        while (q.next()) {
            const QString mitglNr = q.value(0).toString();
            if (erste || mitglNr != vorher)
                ++erg.starter;
            erste = false;
            vorher = mitglNr;
            // Only "N" counts as a start. Every other value, NULL included (it reads as an empty
            // string), counts as a withdrawal.
            if (q.value(1).toString() == QStringLiteral("N"))
                ++erg.starts;
            else
                ++erg.abmeldungen;
            // 8: a result of 0 or none at all is missing, withdrawn or not
            if (q.value(2).toDouble() == 0)
                ++erg.fehlendeErgebnisse;
        }
    }
    s.druckeZeile(QStringLiteral("\tAnzahl Abmeldungen\t") + QString::number(erg.abmeldungen));
    s.druckeZeile(QStringLiteral("\tAnzahl Starter\t") + QString::number(erg.starter));
    s.druckeZeile(QStringLiteral("\tAnzahl Starts\t") + QString::number(erg.starts));
    // mannschaften holds the teams of sections 3 and 4 together, since teamzeile counts in both.
    s.druckeZeile(QStringLiteral("\tAnzahl Mannschaften\t") + QString::number(erg.mannschaften));

    // 8: missing results
    if (s.zeilenUebrig() < 6)
        l.NeueSeiteOhneKopf();
    // A missing result makes the run faulty too, so the confirmation is skipped and freigeben
    // releases nothing.
    if (erg.fehlendeErgebnisse > 0) {
        erg.fehler = true;
        s.schriftSetzen(QStringLiteral("Arial"), 12);
        s.fett(true);
        s.neueZeile();
        s.druckeLinks(QStringLiteral("Bei ") + QString::number(erg.fehlendeErgebnisse)
                          + QStringLiteral(" Starts, fehlt das Vereinsmeisterschaftsergebnis !!!"),
                      s.abschnittLinks());
        s.neueZeile();
        s.neueZeile();
        s.schriftSetzen(QStringLiteral("Arial"), 10);
    }

    if (!erg.fehler) {
        // 10: the confirmation; the caller releases once the output is complete
        if (s.zeilenUebrig() < 16) {
            s.neueSeite();
            s.neueZeile();
            s.neueZeile();
            l.stift();
        } else {
            s.neueZeile();
            s.neueZeile();
        }
        s.schriftSetzen(QStringLiteral("Arial"), 10);
        const double einzug = s.abschnittLinks() + 0.5;
        // Prints one text 0.5 cm right of the section edge and moves down vorschub lines, e.g. 2
        // to leave an empty line after it.
        const auto textzeile = [&](const QString &text, int vorschub) {
            s.druckeLinks(text, einzug);
            for (int i = 0; i < vorschub; ++i)
                s.neueZeile();
        };
        textzeile(QStringLiteral("Keine Fehler in den Meldungen gefunden."), 2);
        textzeile(QStringLiteral("Hiermit bestätigt der Verein ") + verein.VereinNr + u' ' + verein.Name
                      + QStringLiteral(" , dass jeder Starter,"),
                  1);
        textzeile(QStringLiteral("in den gemeldeten Wettbewerben, an der Vereinsmeisterschaft teilgenommen hat."), 1);
        textzeile(QStringLiteral("Bei nachfolgenden Meisterschaften können nur Teilnehmer in Mannschaften "
                                 "nachgemeldet werden,"),
                  1);
        textzeile(QStringLiteral("die an der Vereinsmeisterschaft teilgenommen haben. Daher sollten Teilnehmer, "
                                 "die nicht an der"),
                  1);
        textzeile(QStringLiteral("Kreismeisterschaft teilnehmen, mit dem Kennzeichen \"abgemeldet\" gemeldet werden."),
                  2);
        textzeile(QStringLiteral("Die fehlenden Ergebnisse liegen bei / werden nachgereicht"), 2);
        s.schriftSetzen(QStringLiteral("Arial"), 12);
        s.fett(true);
        // The label and the warning share one line: the label at the indent, the text at a fixed
        // 2.4 cm from the section edge.
        s.druckeLinks(QStringLiteral("Achtung: "), einzug);
        s.schriftSetzen(QStringLiteral("Arial"), 10);
        s.druckeLinks(QStringLiteral("Zuwiederhandlungen haben den Ausschluss vom Wettkampf zur Folge."),
                      s.abschnittLinks() + 2.4);
        s.neueZeile();
        s.druckeLinks(QStringLiteral("Siehe Sportordnung 0.7.5.1 und 0.9.3.2.1"), s.abschnittLinks() + 2.4);
        s.neueZeile();
        s.neueZeile();
        s.neueZeile();
        textzeile(QStringLiteral("Datum:  ______________________   Unterschrift:  __________________________________"), 1);
    } else {
        // 11: nothing released, nothing withdrawn
        s.neueZeile();
        s.schriftSetzen(QStringLiteral("Arial"), 12);
        s.fett(true);
        s.druckeLinks(
            QStringLiteral("In der Meldung sind Fehler enthalten. Eine Weitergabe der Daten ist nicht möglich."),
            s.abschnittLinks());
        s.neueZeile();
    }
    return erg;
}

// The page frame is installed before beginnen, so the first page already gets header and footer.
// The release follows beenden, once the document is complete. The result is copied out only when
// ergebnis is given.
Berichtsdokument Uebergabeprotokoll::papier(Protokollergebnis *ergebnis, const QSizeF &papier)
{
    StatusAufraeumen aufraeumen(m_rueckmeldung);
    m_rueckmeldung.fortschritt(0);
    Papierschreiber schreiber(QStringLiteral("Übergabeprotokoll"));
    schreiber.papierSetzen(papier);
    Seitenrahmen::aus(m_dm.settings(), m_dm.Versionstext).anwenden(schreiber);
    schreiber.beginnen();
    Protokollergebnis erg = drucken(schreiber, true);
    schreiber.beenden();
    freigeben(erg);
    if (ergebnis)
        *ergebnis = erg;
    return schreiber.dokument();
}

// Refuses control characters, a blank number, path separators and a leading dot, so the name stays
// a single file in the output folder. For example, "123" gives "123.RTF", while "../x" and ".x"
// are refused.
QString Uebergabeprotokoll::dateiname(const QString &vereinNr)
{
    // The number comes from the data: it must not lead out of the output folder, nor put a
    // line break or another control character into the file's name.
    for (const QChar c : vereinNr) {
        if (istSteuerzeichen(c))
            throw Fehler(QStringLiteral("Die Vereinsnummer %1 enthält das Steuerzeichen %2; aus ihr lässt sich kein "
                                        "gültiger Dateiname bilden.")
                             .arg(zitiert(vereinNr), zeichencode(c)));
    }
    if (vereinNr.trimmed().isEmpty() || vereinNr.contains(u'/') || vereinNr.contains(u'\\') || vereinNr.startsWith(u'.'))
        throw Fehler(QStringLiteral("Aus der Vereinsnummer %1 lässt sich kein gültiger Dateiname bilden.").arg(zitiert(vereinNr)));
    return vereinNr + QStringLiteral(".RTF");
}

// Returns the written path, or an empty string when the event has no starts and nothing is
// written.
QString Uebergabeprotokoll::rtf(Protokollergebnis *ergebnis)
{
    const std::optional<Berichtszeile> erste = ersteTeamzeile();
    // No starts: no file, so no protocol of another event is replaced by an empty one.
    if (!erste)
        return QString();
    TSettings &ini = m_dm.settings();
    // The club number of the first row in team order names the file, with the loaded club data as
    // a fallback when it is blank.
    QString vereinNr = erste->vereinNr;
    if (vereinNr.trimmed().isEmpty())
        vereinNr = m_dm.Vereinsdaten.VereinNr;
    // The club record comes with the organiser's start data; before the first reading there
    // is no club number to name the file.
    if (vereinNr.trimmed().isEmpty() && m_dm.co_Skarbel().wert(QStringLiteral("SELECT COUNT(*) FROM VEREIN")).toInt() == 0)
        throw Fehler(KeinVerein);
    const QString ordner = OrdnerMitSchraegstrich(ini.GetLaufwerkAus());
    const QString pfad = ordner + dateiname(vereinNr);
    // A folder that cannot be made shows when the file is tried.
    if (ini.GetLaufwAuswahl() == QStringLiteral("J"))
        QDir().mkpath(ordner);
    // A file that would be refused is refused before the officer is asked to replace it.
    zielPruefen(pfad);
    // Declining the replacement throws Abbruch before anything is laid out, so nothing is
    // released.
    if (QFileInfo::exists(pfad)
        && !m_rueckmeldung.frage(
            QStringLiteral("Die angegebene Datei ist schon vorhanden.\n\rSoll die Datei überschieben werden?")))
        throw Abbruch();

    StatusAufraeumen aufraeumen(m_rueckmeldung);
    m_rueckmeldung.fortschritt(0);
    RtfSchreiber schreiber;
    schreiber.beginnen();
    Protokollergebnis erg = drucken(schreiber, false);
    schreiber.beenden();
    // The old file stays until the new one is complete; the release waits for the file.
    schreiber.speichern(pfad);
    freigeben(erg);
    if (ergebnis)
        *ergebnis = erg;
    return pfad;
}
