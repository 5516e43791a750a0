/*
 * Changes a member's number and carries the member's data along. MitgliedUmnummerieren first
 * renames the MITGLIED row, or deletes it on a confirmed merge. It then moves the MEHRFACH entries
 * and the ERGEBNIS starts, all inside one transaction. StartdatenUmbuchen moves only the starts.
 * Both use umbuchen, which moves each old start unless the new number already starts in that event
 * and discipline, deletes it in that case, and ends with StartsAngleichen. The disciplines of the
 * deleted starts are announced only after the commit.
 */
#include "umnummerierung.h"

#include "database.h"
#include "fehler.h"
#include "rueckmeldung.h"
#include "sanduhr.h"
#include "sqlitetext.h"

namespace {

bool mitgliedVorhanden(Database &db, const QString &nr)
{
    return db.wert(QStringLiteral("SELECT COUNT(*)\r\nFROM MITGLIED\r\nWHERE MitglNr = ?"), {nr}).toInt() > 0;
}

// The statements of the move; the notices wait until the transaction is committed, so they
// never report a deletion that was rolled back.
QStringList umbuchen(Database &db, const QString &alteNr, const QString &neueNr)
{
    // All old starts are collected, and their query is closed, before any row is changed.
    struct AlterStart
    {
        int ident;
        QString disziplin;
    };
    QList<AlterStart> alteStarts;
    {
        QSqlQuery q = db.abfrage(QStringLiteral("SELECT Ident, Disziplin\r\n"
                                                "FROM ERGEBNIS\r\n"
                                                "WHERE MitglNr = ?\r\n"
                                                "ORDER BY Ident, Disziplin"),
                                 {alteNr});
        while (q.next())
            alteStarts.append({q.value(0).toInt(), q.value(1).toString()});
    }

    // The three statements are prepared once and bound again for each start.
    QSqlQuery vorhanden = db.vorbereiten(QStringLiteral("SELECT COUNT(*)\r\n"
                                                        "FROM ERGEBNIS\r\n"
                                                        "WHERE Ident = ?\r\n"
                                                        "  AND MitglNr = ?\r\n"
                                                        "  AND Disziplin = ?"));
    QSqlQuery verschieben = db.vorbereiten(QStringLiteral("UPDATE ERGEBNIS SET MitglNr = ?\r\n"
                                                          "WHERE Ident = ?\r\n"
                                                          "  AND MitglNr = ?\r\n"
                                                          "  AND Disziplin = ?"));
    QSqlQuery loeschen = db.vorbereiten(QStringLiteral("DELETE FROM ERGEBNIS\r\n"
                                                       "WHERE Ident = ?\r\n"
                                                       "  AND MitglNr = ?\r\n"
                                                       "  AND Disziplin = ?"));
    QStringList doppelt;
    for (const AlterStart &start : alteStarts) {
        Database::bindeUndFuehreAus(vorhanden, {start.ident, neueNr, start.disziplin});
        // finish() releases the count result so the same statement can run again for the next
        // start.
        const bool schonDa = vorhanden.next() && vorhanden.value(0).toInt() > 0;
        vorhanden.finish();
        if (schonDa) {
            // The start of the new number keeps its own values.
            Database::bindeUndFuehreAus(loeschen, {start.ident, alteNr, start.disziplin});
            // One entry per deleted start: the same discipline duplicated in two events is listed,
            // and later announced, twice.
            doppelt << start.disziplin;
        } else {
            // Class, team, result and withdrawal move unchanged.
            Database::bindeUndFuehreAus(verschieben, {neueNr, start.ident, alteNr, start.disziplin});
        }
    }
    // The moved starts are keyed as the member they now belong to.
    StartsAngleichen(db, neueNr);
    return doppelt;
}

// The member's entries for starting for other clubs go with him; on a merge an entry the
// other member already has is not doubled.
void mehrfachUmbuchen(Database &db, const QString &alteNr, const QString &neueNr)
{
    // Entries the new number already has for the same club and discipline are deleted first, so
    // the following move cannot create doubles.
    db.ausfuehren(QStringLiteral("DELETE FROM MEHRFACH\r\n"
                                 "WHERE MitglNr = ?\r\n"
                                 "  AND EXISTS (SELECT 1\r\n"
                                 "              FROM MEHRFACH AS neu\r\n"
                                 "              WHERE neu.MitglNr = ?\r\n"
                                 "                AND neu.VereinNr = MEHRFACH.VereinNr\r\n"
                                 "                AND neu.Disziplin = MEHRFACH.Disziplin)"),
                  {alteNr, neueNr});
    db.ausfuehren(QStringLiteral("UPDATE MEHRFACH SET MitglNr = ?\r\nWHERE MitglNr = ?"), {neueNr, alteNr});
}

// One notice per deleted start, each naming the discipline on its own line.
void doppelteMelden(const QStringList &disziplinen, Rueckmeldung &rueckmeldung)
{
    for (const QString &d : disziplinen) {
        rueckmeldung.hinweis(QStringLiteral("Dieser Wettbewerb ist schon vorhanden. Der Wettbewerb\r\n") + d
                             + QStringLiteral("\r\nwird gelöscht."));
    }
}

} // namespace

void MitgliedUmnummerieren(Database &db, const QString &neueNr, const QString &alteNr, Rueckmeldung &rueckmeldung,
                           Zusammenfuehren zusammenfuehren)
{
    // Renumbering a member to its own number would delete it as its own duplicate.
    if (neueNr.isEmpty() || alteNr.isEmpty() || TextRegeln::gleich(neueNr, alteNr))
        return;

    // The hourglass shows until the function returns or throws.
    Sanduhr sanduhr(rueckmeldung);
    QStringList doppelt;
    {
        // The block closes the transaction before the notices are shown.
        Transaktion transaktion(db);
        if (mitgliedVorhanden(db, neueNr)) {
            // The error is thrown before any write, so the uncommitted transaction holds no
            // change.
            if (zusammenfuehren != Zusammenfuehren::Ja) {
                throw Fehler(QStringLiteral("Die Mitgliedsnummer %1 gehört bereits einem anderen Mitglied.\n"
                                            "Das Mitglied behält die Nummer %2.")
                                 .arg(neueNr, alteNr));
            }
            // The same person twice: the row with the new number stays, the old one goes.
            db.ausfuehren(QStringLiteral("DELETE FROM MITGLIED\r\nWHERE MitglNr = ?"), {alteNr});
        } else {
            // The member row has its new number before umbuchen runs, so StartsAngleichen finds
            // it; on a merge, it finds the other member's row.
            db.ausfuehren(QStringLiteral("UPDATE MITGLIED SET MitglNr = ?\r\nWHERE MitglNr = ?"), {neueNr, alteNr});
        }
        // Run after the member row is settled and inside the same transaction as the starts, so
        // either all of it is committed or none of it is.
        mehrfachUmbuchen(db, alteNr, neueNr);
        doppelt = umbuchen(db, alteNr, neueNr);
        transaktion.bestaetigen();
    }
    doppelteMelden(doppelt, rueckmeldung);
}

QStringList StartdatenUmbuchen(Database &db, const QString &alteNr, const QString &neueNr, Rueckmeldung &rueckmeldung)
{
    // Same guard as MitgliedUmnummerieren; in that case no transaction opens and the list is
    // empty.
    if (neueNr.isEmpty() || alteNr.isEmpty() || TextRegeln::gleich(neueNr, alteNr))
        return {};
    Sanduhr sanduhr(rueckmeldung);
    QStringList doppelt;
    {
        Transaktion transaktion(db);
        doppelt = umbuchen(db, alteNr, neueNr);
        transaktion.bestaetigen();
    }
    doppelteMelden(doppelt, rueckmeldung);
    return doppelt;
}

void StartsAngleichen(Database &db, const QString &mitglNr)
{
    if (mitglNr.isEmpty())
        return;
    // Without the EXISTS guard, a number with no member row would set OrgMitglNr to NULL. IS NOT
    // compares NULLs as values, so rows already equal are skipped and a NULL copy is still
    // corrected. Each ? takes its own binding, hence the number four times.
    db.ausfuehren(QStringLiteral("UPDATE ERGEBNIS\r\n"
                                 "SET OrgMitglNr = (SELECT M.OrgMitglNr FROM MITGLIED AS M WHERE M.MitglNr = ?)\r\n"
                                 "WHERE MitglNr = ?\r\n"
                                 "  AND EXISTS (SELECT 1 FROM MITGLIED AS M WHERE M.MitglNr = ?)\r\n"
                                 "  AND OrgMitglNr IS NOT (SELECT M.OrgMitglNr FROM MITGLIED AS M WHERE M.MitglNr = ?)"),
                  {mitglNr, mitglNr, mitglNr, mitglNr});
}
