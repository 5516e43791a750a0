/*
 * Brings the class and team fields of an event's starts in line with what Klassenermittlung finds
 * now. StartdatenUeberarbeiten reads every start of the event, or of one member, into memory
 * before the transaction opens. Inside the transaction, neuEinordnen works on a copy of each
 * start: a start without a first individual class is deleted by rowid, a changed one is updated by
 * rowid, and an unchanged one is not written. A missing member or a Fehler from the class
 * determination only skips that start and adds a line to the final notice, while a DatenbankFehler
 * ends the whole rework before the commit.
 */
#include "startdatenueberarbeitung.h"

#include "database.h"
#include "disziplintext.h"
#include "fehler.h"
#include "fortschritt.h"
#include "klassenermittlung.h"
#include "rueckmeldung.h"

#include <vector>

namespace {

// An entry "XX" in the team-class list means the member can no longer be in a team; neuEinordnen
// clears all team fields when it meets "XX" before the start's own team class.
const QString keineMannschaft = QStringLiteral("XX");
// Empty text, not NULL: a start in no team has empty team fields, as a new start has.
const QString leer = QStringLiteral("");
// Caps the list of skipped starts in the notice: 25 skipped starts give 20 lines and "... und 5
// weitere".
constexpr int hoechstensGenannt = 20;

// One ERGEBNIS row as read; zeile is its rowid, the key by which the row is later deleted or
// updated.
struct Start
{
    qint64 zeile = 0;
    QString MitglNr;
    QString Disziplin;
    QVariant EKlasse;
    QVariant MannschNr;
    QVariant MKlasse;
    QVariant MDisziplin;
    QVariant MVereinNr;
};

// Ordered by member and discipline, which is also the order of the skipped lines in the final
// notice.
std::vector<Start> startsLesen(Database &db, int ident, const QString &nurMitglNr)
{
    QString sql = QStringLiteral("SELECT rowid, MitglNr, Disziplin, EKlasse, MannschNr, MKlasse, MDisziplin, MVereinNr\r\n"
                                 "FROM ERGEBNIS\r\n"
                                 "WHERE Ident = ?\r\n");
    QVariantList werte{ident};
    // An empty nurMitglNr covers every start of the event; otherwise the member number is bound as
    // a second parameter.
    if (!nurMitglNr.isEmpty()) {
        sql += QStringLiteral("  AND MitglNr = ?\r\n");
        werte << nurMitglNr;
    }
    sql += QStringLiteral("ORDER BY MitglNr, Disziplin");
    QSqlQuery q = db.abfrage(sql, werte);
    std::vector<Start> starts;
    while (q.next()) {
        starts.push_back(Start{q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toString(), q.value(3),
                               q.value(4), q.value(5), q.value(6), q.value(7)});
    }
    return starts;
}

QString startBezeichnung(const Start &start)
{
    return QStringLiteral("Mitglied %1, Wettbewerb %2").arg(start.MitglNr, DisziplinPunktiert(start.Disziplin));
}

QString schlussmeldung(const QStringList &uebersprungen)
{
    QString text = QStringLiteral("Die Startdaten wurden überarbeitet");
    if (uebersprungen.isEmpty())
        return text;
    text += QStringLiteral("\n\nDiese Starts konnten nicht überarbeitet werden und blieben unverändert:\n");
    text += uebersprungen.mid(0, hoechstensGenannt).join(u'\n');
    if (uebersprungen.size() > hoechstensGenannt)
        text += QStringLiteral("\n... und %1 weitere").arg(uebersprungen.size() - hoechstensGenannt);
    return text;
}

// The new values of one start's class and team fields; false when the start leaves the event.
bool neuEinordnen(Start &start, const TKlassen &klassen)
{
    // With no first individual class the member is not admitted and the start goes. An EKlasse
    // that is not among the found classes is replaced by the first one: with found classes A and
    // B, a start in C gets A.
    const QStringList einzel = KlassenEintraege(klassen[KlassenEinzel]);
    const QString ersteEinzel = einzel.value(0);
    if (ersteEinzel.isEmpty())
        return false;
    if (!einzel.contains(start.EKlasse.toString()))
        start.EKlasse = ersteEinzel;

    // A start in no team keeps its team fields as they are.
    if (start.MannschNr.toString().isEmpty())
        return true; // in no team

    const QStringList mannschaft = KlassenEintraege(klassen[KlassenMannschaft]);
    const QString mKlasse = start.MKlasse.toString();
    bool gestoppt = false;
    bool ohneMannschaft = false;
    // The first entry that is either "XX" or the start's own team class decides, so the list order
    // matters. If neither is found, the team class becomes the first entry, or empty text for an
    // empty list.
    for (const QString &eintrag : mannschaft) {
        if (eintrag == keineMannschaft || eintrag == mKlasse) {
            gestoppt = true;
            ohneMannschaft = eintrag == keineMannschaft;
            break;
        }
    }
    // Comparing as text and assigning only on a difference keeps a NULL field NULL when the new
    // value is empty.
    if (klassen[KlassenMannschaftsdisziplin] != start.MDisziplin.toString())
        start.MDisziplin = klassen[KlassenMannschaftsdisziplin];
    if (ohneMannschaft) {
        // The member can no longer be in a team in this discipline.
        start.MVereinNr = leer;
        start.MDisziplin = leer;
        start.MKlasse = leer;
        start.MannschNr = leer;
    } else if (!gestoppt) {
        start.MKlasse = mannschaft.isEmpty() ? leer : mannschaft.first();
    }
    return true;
}

// Only starts for which this is true are written and counted as changed.
bool geaendert(const Start &alt, const Start &neu)
{
    return alt.EKlasse != neu.EKlasse || alt.MannschNr != neu.MannschNr || alt.MKlasse != neu.MKlasse
           || alt.MDisziplin != neu.MDisziplin || alt.MVereinNr != neu.MVereinNr;
}

} // namespace

UeberarbeitungsBericht StartdatenUeberarbeiten(Database &db, int ident, int sportjahr, Rueckmeldung &rueckmeldung,
                                               const QString &nurMitglNr)
{
    // Clears the status text, progress and hourglass on return and on a thrown error, which pairs
    // the beschaeftigt(true) below.
    StatusAufraeumen aufraeumen(rueckmeldung);
    rueckmeldung.statusText(QStringLiteral("Überarbeiten der Startdaten"));
    rueckmeldung.beschaeftigt(true);

    UeberarbeitungsBericht bericht;
    const std::vector<Start> starts = startsLesen(db, ident, nurMitglNr);
    Klassenermittlung ermittlung(db, ident, sportjahr);

    // The commit is reached only if no error escapes the loop.
    Transaktion transaktion(db);
    QSqlQuery loeschen = db.vorbereiten(QStringLiteral("DELETE FROM ERGEBNIS WHERE rowid = ?"));
    QSqlQuery aendern = db.vorbereiten(QStringLiteral("UPDATE ERGEBNIS\r\n"
                                                      "SET EKlasse = ?, MannschNr = ?, MKlasse = ?, MDisziplin = ?, MVereinNr = ?\r\n"
                                                      "WHERE rowid = ?"));
    Fortschritt fortschritt(rueckmeldung, static_cast<qint64>(starts.size()));
    for (const Start &alt : starts) {
        ++bericht.bearbeitet;
        fortschritt.setzen(bericht.bearbeitet);

        const MitgliedKlassendaten mitglied = ermittlung.mitglied(alt.MitglNr);
        if (!mitglied.vorhanden) {
            bericht.uebersprungen << startBezeichnung(alt) + QStringLiteral(": Das Mitglied ist nicht vorhanden.");
            continue;
        }
        TKlassen klassen;
        try {
            ermittlung.ermitteln(alt.Disziplin, mitglied, QString(), klassen);
        } catch (const DatenbankFehler &) {
            throw;
        } catch (const Fehler &fehler) {
            bericht.uebersprungen << startBezeichnung(alt) + QStringLiteral(": ") + fehler.meldung();
            continue;
        }

        // The copy is reworked so that alt stays available for the comparison and for the rowid.
        Start neu = alt;
        if (!neuEinordnen(neu, klassen)) {
            Database::bindeUndFuehreAus(loeschen, {alt.zeile});
            ++bericht.geloescht;
        } else if (geaendert(alt, neu)) {
            Database::bindeUndFuehreAus(aendern, {neu.EKlasse, neu.MannschNr, neu.MKlasse, neu.MDisziplin,
                                                  neu.MVereinNr, alt.zeile});
            ++bericht.geaendert;
        }
    }
    transaktion.bestaetigen();

    // The notice comes after the commit, so it reports only a rework that was saved.
    rueckmeldung.hinweis(schlussmeldung(bericht.uebersprungen));
    return bericht;
}
