#include "berichtsabfrage.h"

#include "database.h"
#include "fehler.h"
#include "schtools.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace Berichtsabfrage {

const QString Spalten = QStringLiteral(
    "E.Ident,E.MitglNr,E.Disziplin,E.EKlasse,E.MDisziplin,E.MKlasse,\r\n"
    "          E.MannschNr,E.Ergebnis,E.Abmeldung,E.VereinNr,\r\n"
    "          M.Name,M.Vorname,M.Geschlecht,M.Jahrgang,M.Monat,M.Tag,\r\n"
    "          M.HlKlasse,M.Behindert,\r\n"
    "          D.Name AS DisName,K.Name AS KlaName");

const QString Quelle = QStringLiteral(
    "From Ergebnis E, Mitglied M, Disziplin D, Klasse K\r\n"
    "WHERE E.MitglNr = M.MitglNr\r\n"
    "     AND E.Disziplin = D.Disziplin\r\n"
    "     AND E.Ident = D.Ident\r\n"
    "     AND E.EKlasse = K.Klasse\r\n"
    "     AND E.Ident = K.Ident\r\n"
    "     AND E.Ident = ?");

void lesen(Database &db, const QString &spalten, int ident, const QString &zusatz,
           const std::function<void(const Berichtszeile &)> &zeile)
{
    QSqlQuery q = db.abfrage(QStringLiteral("Select ") + spalten + QStringLiteral("\r\n") + Quelle + zusatz, {ident});
    // Where each field stands in the row, -1 when the columns do not hold it.
    const QSqlRecord satz = q.record();
    const auto spalte = [&satz](const char *name) { return satz.indexOf(QLatin1String(name)); };
    const int ident_ = spalte("Ident"), mitglNr = spalte("MitglNr"), disziplin = spalte("Disziplin"),
              eKlasse = spalte("EKlasse"), mDisziplin = spalte("MDisziplin"), mKlasse = spalte("MKlasse"),
              mannschNr = spalte("MannschNr"), ergebnis = spalte("Ergebnis"), abmeldung = spalte("Abmeldung"),
              vereinNr = spalte("VereinNr"), name = spalte("Name"), vorname = spalte("Vorname"),
              geschlecht = spalte("Geschlecht"), jahrgang = spalte("Jahrgang"), monat = spalte("Monat"),
              tag = spalte("Tag"), hlKlasse = spalte("HlKlasse"), behindert = spalte("Behindert"),
              disName = spalte("DisName"), klaName = spalte("KlaName");
    const auto text = [&q](int i) { return i < 0 || q.value(i).isNull() ? QString() : q.value(i).toString(); };
    Berichtszeile z;
    while (q.next()) {
        z.ident = ident_ < 0 ? 0 : q.value(ident_).toInt();
        z.mitglNr = text(mitglNr);
        z.disziplin = text(disziplin);
        z.eKlasse = text(eKlasse);
        z.mDisziplin = text(mDisziplin);
        z.mKlasse = text(mKlasse);
        z.mannschNr = text(mannschNr);
        z.ergebnis = ergebnis < 0 || q.value(ergebnis).isNull() ? QVariant() : QVariant(q.value(ergebnis).toDouble());
        z.abmeldung = text(abmeldung);
        z.vereinNr = text(vereinNr);
        z.name = text(name);
        z.vorname = text(vorname);
        z.geschlecht = text(geschlecht);
        z.jahrgang = text(jahrgang);
        z.monat = text(monat);
        z.tag = text(tag);
        z.hlKlasse = text(hlKlasse);
        z.behindert = text(behindert);
        z.disName = text(disName);
        z.klaName = text(klaName);
        zeile(z);
    }
}

QList<Berichtszeile> lesen(Database &db, int ident, const QString &zusatz)
{
    QList<Berichtszeile> zeilen;
    lesen(db, Spalten, ident, zusatz, [&zeilen](const Berichtszeile &z) { zeilen << z; });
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
