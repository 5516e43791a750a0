/*
 * Fills a list with the disciplines of an event that a member could still enter. A discipline is
 * listed only when the class determination admits the member, when ERGEBNIS holds no start for it
 * yet, and when DISKLA also admits the first individual class. One Klassenermittlung serves every
 * discipline, so the member row and the class table are read only once.
 */
#include "offenewettbewerbe.h"

#include "database.h"
#include "disziplintext.h"
#include "klassenermittlung.h"
#include "sanduhr.h"

void OffeneWettbewerbe(Database &db, int ident, int sportjahr, const QString &mitglNr, Rueckmeldung &rueckmeldung,
                       QList<ListenEintrag> &liste)
{
    Sanduhr sanduhr(rueckmeldung);
    // The list is emptied first, so a member with no open discipline gets an empty list.
    liste.clear();
    Klassenermittlung ermittlung(db, ident, sportjahr);

    struct Disziplin
    {
        QString code;
        QString name;
    };
    QList<Disziplin> disziplinen;
    {
        QSqlQuery q = db.abfrage(QStringLiteral("SELECT Disziplin, Name\r\n"
                                                "FROM DISZIPLIN\r\n"
                                                "WHERE Ident = ?\r\n"
                                                "ORDER BY Disziplin"),
                                 {ident});
        while (q.next())
            disziplinen.append({q.value(0).toString(), q.value(1).toString()});
    }

    QSqlQuery startVorhanden = db.vorbereiten(QStringLiteral("SELECT COUNT(*)\r\n"
                                                             "FROM ERGEBNIS\r\n"
                                                             "WHERE Ident = ?\r\n"
                                                             "  AND MitglNr = ?\r\n"
                                                             "  AND Disziplin = ?"));
    for (const Disziplin &d : disziplinen) {
        TKlassen klassen;
        // An empty handicap code makes the determination use the member's own code.
        ermittlung.ermitteln(d.code, mitglNr, QString(), klassen);
        const QString ersteKlasse = ErsteKlasse(klassen[KlassenEinzel]);
        if (ersteKlasse.isEmpty())
            continue; // not admitted

        // The prepared count is rebound for each discipline, and finish frees it for the next one.
        Database::bindeUndFuehreAus(startVorhanden, {ident, mitglNr, d.code});
        const bool startetSchon = startVorhanden.next() && startVorhanden.value(0).toInt() > 0;
        startVorhanden.finish();
        if (startetSchon)
            continue;

        // The individual class may differ from the member's own class: it needs its own admission.
        if (!ermittlung.zugelassen(d.code, ersteKlasse))
            continue;

        // A discipline "110" named "X" shows as "1.10 X", with Art 0 and the discipline code as
        // its key.
        liste.append({DisziplinPunktiert(d.code) + u' ' + d.name, TFehlerInfo(0, d.code)});
    }
}
