#include "schema.h"

#include "database.h"
#include "schema_script.h"

namespace Schema {

QStringList anweisungen()
{
    QString ohneKommentare;
    const auto zeilen = QString::fromUtf8(schemaSkript).split(u'\n');
    for (const QString &zeile : zeilen) {
        if (!zeile.trimmed().startsWith(QLatin1String("--")))
            ohneKommentare += zeile + u'\n';
    }
    QStringList result;
    for (const QString &teil : ohneKommentare.split(u';')) {
        if (!teil.trimmed().isEmpty())
            result << teil.trimmed();
    }
    return result;
}

void datentabellenAnlegen(Database &db)
{
    Transaktion t(db);
    for (const QString &sql : anweisungen())
        db.ausfuehren(sql);
    t.bestaetigen();
}

QString einstellungenSql()
{
    // The memo column is TEXT: SQLite would turn a value such as "04" into the number 4.
    // The key columns compare without regard to case, as every text column does.
    return QStringLiteral(
        "CREATE TABLE EINSTELLUNGEN (\r\n"
        "    Programm                 Text(20) COLLATE NOCASE NOT NULL,\r\n"
        "    Benutzer                 Text(15) COLLATE NOCASE NOT NULL,\r\n"
        "    Bereich                  Text(20) COLLATE NOCASE NOT NULL,\r\n"
        "    Name                     Text(20) COLLATE NOCASE NOT NULL,\r\n"
        "    Wert                     TEXT                 ,\r\n"
        "    CONSTRAINT IDENTIFIKATION PRIMARY KEY (Programm,Benutzer,Bereich,Name)\r\n"
        ")");
}

void einstellungenAnlegen(Database &db)
{
    if (!db.tabelleVorhanden(QStringLiteral("EINSTELLUNGEN")))
        db.ausfuehren(einstellungenSql());
}

} // namespace Schema
