#include "berichtsabfrage.h"

#include "database.h"
#include "fehler.h"
#include "schtools.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace Berichtsabfrage {

const QString Basis = QStringLiteral(
    "Select E.Ident,E.MitglNr,E.Disziplin,E.EKlasse,E.MDisziplin,E.MKlasse,\r\n"
    "          E.MannschNr,E.Ergebnis,E.Abmeldung,E.VereinNr,\r\n"
    "          M.Name,M.Vorname,M.Geschlecht,M.Jahrgang,M.Monat,M.Tag,\r\n"
    "          M.HlKlasse,M.Behindert,\r\n"
    "          D.Name AS DisName,K.Name AS KlaName\r\n"
    "From Ergebnis E, Mitglied M, Disziplin D, Klasse K\r\n"
    "WHERE E.MitglNr = M.MitglNr\r\n"
    "     AND E.Disziplin = D.Disziplin\r\n"
    "     AND E.Ident = D.Ident\r\n"
    "     AND E.EKlasse = K.Klasse\r\n"
    "     AND E.Ident = K.Ident\r\n"
    "     AND E.Ident = ?");

void lesen(Database &db, int ident, const QString &zusatz, const std::function<void(const Berichtszeile &)> &zeile)
{
    QSqlQuery q = db.abfrage(Basis + zusatz, {ident});
    const auto text = [&q](int i) { return q.value(i).isNull() ? QString() : q.value(i).toString(); };
    Berichtszeile z;
    while (q.next()) {
        z.ident = q.value(0).toInt();
        z.mitglNr = text(1);
        z.disziplin = text(2);
        z.eKlasse = text(3);
        z.mDisziplin = text(4);
        z.mKlasse = text(5);
        z.mannschNr = text(6);
        z.ergebnis = q.value(7).isNull() ? QVariant() : QVariant(q.value(7).toDouble());
        z.abmeldung = text(8);
        z.vereinNr = text(9);
        z.name = text(10);
        z.vorname = text(11);
        z.geschlecht = text(12);
        z.jahrgang = text(13);
        z.monat = text(14);
        z.tag = text(15);
        z.hlKlasse = text(16);
        z.behindert = text(17);
        z.disName = text(18);
        z.klaName = text(19);
        zeile(z);
    }
}

QList<Berichtszeile> lesen(Database &db, int ident, const QString &zusatz)
{
    QList<Berichtszeile> zeilen;
    lesen(db, ident, zusatz, [&zeilen](const Berichtszeile &z) { zeilen << z; });
    return zeilen;
}

int Alter(const QString &sportjahr, const Berichtszeile &mitglied)
{
    bool ok = false;
    const int jahr = sportjahr.toInt(&ok);
    if (!ok)
        throw Fehler(QStringLiteral("Das Sportjahr „%1“ ist keine ganze Zahl.").arg(sportjahr));
    const int geboren = mitglied.jahrgang.toInt(&ok);
    if (!ok)
        throw Fehler(QStringLiteral("Der Jahrgang „%1“ des Mitglieds %2, %3 (Nr. %4) ist keine ganze Zahl.")
                         .arg(mitglied.jahrgang, mitglied.name, mitglied.vorname, mitglied.mitglNr));
    return jahr - geboren;
}

} // namespace Berichtsabfrage

QString Berichtszeile::ergebnisText() const
{
    if (ergebnis.isNull())
        return QString();
    return ZahlFormatieren(ergebnis.toDouble());
}
