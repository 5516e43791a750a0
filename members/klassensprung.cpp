/*
 * Database side of the higher class. It fills the choice list from KLASSE, decides what a save
 * does with the box, and reclassifies a member's ERGEBNIS rows. StartsNeuEinordnen and
 * HoehereKlasseSetzen each open a Transaktion, run neuEinordnen inside it, confirm it, and only
 * then post notices for the deleted starts. A failure therefore skips both the confirmation and
 * the notices. neuEinordnen reads all starts first. Then, per discipline, it asks
 * Klassenermittlung for the classes and either deletes the start or updates its individual and
 * team columns.
 */
#include "klassensprung.h"

#include "database.h"
#include "klassenermittlung.h"
#include "rueckmeldung.h"
#include "sanduhr.h"

#include <QSqlQuery>
#include <optional>
#include <vector>

namespace {

// The non-null empty string, as opposed to QString(), written wherever a column is cleared.
const QString leer = QStringLiteral("");

std::optional<int> klassenNummer(const QString &klasse)
{
    bool ok = false;
    // Surrounding spaces are ignored: " 05 " gives 5, while "5a" gives no number.
    const int zahl = klasse.trimmed().toInt(&ok);
    return ok ? std::optional<int>(zahl) : std::nullopt;
}

void hinweiseGeben(const QStringList &disziplinen, Rueckmeldung &rueckmeldung)
{
    for (const QString &d : disziplinen) {
        // Each deleted discipline gets a notice of its own.
        rueckmeldung.hinweis(QStringLiteral("Diese Klasse ist für den Wettbewerb\n\r") + d
                             + QStringLiteral("\n\rnicht zugelassen."));
    }
}

// The statements of one reclassification, inside the caller's transaction.
QStringList neuEinordnen(Database &db, int ident, int sportjahr, const QString &mitglNr, const QString &gewaehlt)
{
    Klassenermittlung ermittlung(db, ident, sportjahr);
    const MitgliedKlassendaten mitglied = ermittlung.mitglied(mitglNr);
    // An unknown member has no starts to change, and the caller's transaction confirms an empty
    // change.
    if (!mitglied.vorhanden)
        return {};

    struct Start
    {
        QString disziplin;
        QString mannschNr;
        QString vereinNr;
    };
    // All starts are read into memory before any row changes, so the updates and deletes below
    // never run while this query is still being walked.
    std::vector<Start> starts;
    {
        QSqlQuery q = db.abfrage(QStringLiteral("SELECT Disziplin, MannschNr, VereinNr\r\n"
                                                "FROM ERGEBNIS\r\n"
                                                "WHERE Ident = ?\r\n"
                                                "  AND MitglNr = ?\r\n"
                                                "ORDER BY Disziplin"),
                                 {ident, mitglNr});
        while (q.next())
            starts.push_back({q.value(0).toString(), q.value(1).toString(), q.value(2).toString()});
    }

    QStringList geloescht;
    for (const Start &start : starts) {
        TKlassen klassen;
        ermittlung.ermitteln(start.disziplin, mitglied, QString(), klassen);
        // An empty first individual class is what makes the start count as not admitted below.
        const QString ersteEinzel = ErsteKlasse(klassen[KlassenEinzel]);
        const QString ersteMannschaft = ErsteKlasse(klassen[KlassenMannschaft]);
        const QVariantList schluessel{ident, mitglNr, start.disziplin};

        if (ersteEinzel.isEmpty()) {
            // Not admitted any more, whether or not a higher class was picked.
            db.ausfuehren(QStringLiteral("DELETE FROM ERGEBNIS\r\n"
                                         "WHERE Ident = ?\r\n"
                                         "  AND MitglNr = ?\r\n"
                                         "  AND Disziplin = ?"),
                          schluessel);
            geloescht << start.disziplin;
            continue;
        }

        QString einzel = ersteEinzel;
        QString mannschaft = ersteMannschaft;
        if (!gewaehlt.isEmpty()) {
            // The picked class counts where it is the lower number; codes that are no numbers
            // keep the determined classes.
            const std::optional<int> p = klassenNummer(gewaehlt);
            const std::optional<int> fi = klassenNummer(ersteEinzel);
            // Example: a pick of "3" against a first class "5" gives 3, while against "2" the 2
            // stays. Both texts must read as numbers.
            if (p && fi && *p < *fi)
                einzel = gewaehlt;
            // A team class that reads as no number counts as 0, so a non-negative pick leaves it
            // unchanged.
            if (p && *p < klassenNummer(ersteMannschaft).value_or(0))
                mannschaft = gewaehlt;
        }

        db.ausfuehren(QStringLiteral("UPDATE ERGEBNIS SET EKlasse = ?\r\n"
                                     "WHERE Ident = ?\r\n"
                                     "  AND MitglNr = ?\r\n"
                                     "  AND Disziplin = ?"),
                      QVariantList{einzel} + schluessel);
        // A start without a team number only gets its individual class.
        if (start.mannschNr.isEmpty())
            continue;
        // A team class list beginning with XX is handled as no team class for the member.
        if (!klassen[KlassenMannschaft].startsWith(QLatin1String("XX"))) {
            db.ausfuehren(QStringLiteral("UPDATE ERGEBNIS SET MKlasse = ?\r\n"
                                         "      ,MDisziplin = ?\r\n"
                                         "      ,MVereinNr = ?\r\n"
                                         "WHERE Ident = ?\r\n"
                                         "  AND MitglNr = ?\r\n"
                                         "  AND Disziplin = ?"),
                          QVariantList{mannschaft, klassen[KlassenMannschaftsdisziplin], start.vereinNr} + schluessel);
        } else {
            // The discipline admits no team class for the member: the start leaves its team.
            db.ausfuehren(QStringLiteral("UPDATE ERGEBNIS SET MKlasse = ?\r\n"
                                         "      ,MDisziplin = ?\r\n"
                                         "      ,MVereinNr = ?\r\n"
                                         "      ,MannschNr = ?\r\n"
                                         "WHERE Ident = ?\r\n"
                                         "  AND MitglNr = ?\r\n"
                                         "  AND Disziplin = ?"),
                          QVariantList{leer, leer, leer, leer} + schluessel);
        }
    }
    return geloescht;
}

} // namespace

QList<ListenEintrag> KlassenListeFuellen(Database &db, int ident, const QString &liste)
{
    // Row 0 is the "no choice" line, so each class line sits one position after its code's index
    // in liste.
    QList<ListenEintrag> zeilen{ListenEintrag{QString(), TFehlerInfo(0, QString())}};
    for (const QString &code : liste.split(u',')) {
        // Example: "12,,14" yields a line for 12 only. An empty liste splits into one empty entry
        // and yields row 0 alone.
        if (code.isEmpty())
            break;
        QSqlQuery q = db.abfrage(QStringLiteral("SELECT Klasse, Name\r\n"
                                                "FROM KLASSE\r\n"
                                                "WHERE Ident = ?\r\n"
                                                "  AND Klasse = ?"),
                                 {ident, code});
        if (q.next())
            zeilen << ListenEintrag{q.value(1).toString(), TFehlerInfo(1, q.value(0).toString())};
        else
            zeilen << ListenEintrag{QString(), TFehlerInfo(1, QString())};
    }
    return zeilen;
}

Klassensprung KlassensprungEntscheiden(bool angekreuzt, const QString &gespeichert, const QString &hoehereKlassen)
{
    // Only two cases need action: a tick with nothing stored, or a stored class without a tick.
    if (angekreuzt && gespeichert.isEmpty()) {
        if (hoehereKlassen.isEmpty())
            return Klassensprung::KeineMoeglich;
        const qsizetype komma = hoehereKlassen.indexOf(u',');
        // Examples: "12" (no comma) and "12,13" (comma not last) give Auswahl, while "12," gives
        // Uebernehmen.
        if (komma < 0 || komma + 1 < hoehereKlassen.size())
            return Klassensprung::Auswahl;
        return Klassensprung::Uebernehmen;
    }
    if (!angekreuzt && !gespeichert.isEmpty())
        return Klassensprung::Entfernen;
    return Klassensprung::Nichts;
}

QStringList StartsNeuEinordnen(Database &db, int ident, int sportjahr, const QString &mitglNr, const QString &gewaehlt,
                               Rueckmeldung &rueckmeldung)
{
    Sanduhr sanduhr(rueckmeldung);
    QStringList geloescht;
    {
        Transaktion transaktion(db);
        geloescht = neuEinordnen(db, ident, sportjahr, mitglNr, gewaehlt);
        transaktion.bestaetigen();
    }
    // The notices come only after bestaetigen has returned.
    hinweiseGeben(geloescht, rueckmeldung);
    return geloescht;
}

QStringList HoehereKlasseSetzen(Database &db, int ident, int sportjahr, const QString &mitglNr, const QString &klasse,
                                Rueckmeldung &rueckmeldung)
{
    Sanduhr sanduhr(rueckmeldung);
    QStringList geloescht;
    {
        Transaktion transaktion(db);
        // No higher class is the empty text, as for every member read from the organiser.
        db.ausfuehren(QStringLiteral("UPDATE MITGLIED SET HlKlasse = ?\r\nWHERE MitglNr = ?"),
                      {klasse.isEmpty() ? leer : klasse, mitglNr});
        // The new class is also passed as the pick, so each start takes it where its number is
        // lower than the determined class.
        geloescht = neuEinordnen(db, ident, sportjahr, mitglNr, klasse);
        transaktion.bestaetigen();
    }
    hinweiseGeben(geloescht, rueckmeldung);
    return geloescht;
}
