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
    struct Textfeld
    {
        int spalte;
        QString Berichtszeile::*ziel;
    };
    const Textfeld textfelder[] = {
        {spalte("MitglNr"), &Berichtszeile::mitglNr},       {spalte("Disziplin"), &Berichtszeile::disziplin},
        {spalte("EKlasse"), &Berichtszeile::eKlasse},       {spalte("MDisziplin"), &Berichtszeile::mDisziplin},
        {spalte("MKlasse"), &Berichtszeile::mKlasse},       {spalte("MannschNr"), &Berichtszeile::mannschNr},
        {spalte("Abmeldung"), &Berichtszeile::abmeldung},   {spalte("VereinNr"), &Berichtszeile::vereinNr},
        {spalte("Name"), &Berichtszeile::name},             {spalte("Vorname"), &Berichtszeile::vorname},
        {spalte("Geschlecht"), &Berichtszeile::geschlecht}, {spalte("Jahrgang"), &Berichtszeile::jahrgang},
        {spalte("Monat"), &Berichtszeile::monat},           {spalte("Tag"), &Berichtszeile::tag},
        {spalte("HlKlasse"), &Berichtszeile::hlKlasse},     {spalte("Behindert"), &Berichtszeile::behindert},
        {spalte("DisName"), &Berichtszeile::disName},       {spalte("KlaName"), &Berichtszeile::klaName},
    };
    const int identSpalte = spalte("Ident");
    const int ergebnisSpalte = spalte("Ergebnis");
    Berichtszeile z;
    while (q.next()) {
        z.ident = identSpalte < 0 ? 0 : q.value(identSpalte).toInt();
        z.ergebnis = ergebnisSpalte < 0 || q.value(ergebnisSpalte).isNull() ? QVariant()
                                                                             : QVariant(q.value(ergebnisSpalte).toDouble());
        for (const Textfeld &f : textfelder)
            z.*f.ziel = f.spalte < 0 || q.value(f.spalte).isNull() ? QString() : q.value(f.spalte).toString();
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
