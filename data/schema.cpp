/*
 * Splits the embedded schema script into statements, then runs them or reads table names from
 * them, and makes the settings table on its own. A table whose result columns are not
 * DECIMAL(6,1), NOT NULL with default 0 is rebuilt: it is renamed, made anew from the script, its
 * common columns are copied with decimal text converted, and the old table is dropped, all in one
 * transaction.
 */
#include "schema.h"

#include "database.h"
#include "schema_script.h"

namespace Schema {

QStringList anweisungen()
{
    QString ohneKommentare;
    const auto zeilen = QString::fromUtf8(schemaSkript).split(u'\n');
    for (const QString &zeile : zeilen) {
        // Only whole comment lines go; a "--" after code on the same line stays in the statement.
        // The script may use ';' only to end statements: "A;\n-- x\nB;" yields "A" and "B".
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

QStringList datentabellen()
{
    QStringList namen;
    for (const QString &sql : anweisungen()) {
        // The table name is the third word, so "create table ERGEBNIS (" gives ERGEBNIS.
        const QStringList woerter = sql.simplified().split(u' ');
        if (woerter.size() > 2 && woerter.at(0).compare(QLatin1String("CREATE"), Qt::CaseInsensitive) == 0
            && woerter.at(1).compare(QLatin1String("TABLE"), Qt::CaseInsensitive) == 0)
            namen << woerter.at(2);
    }
    return namen;
}

void datentabellenAnlegen(Database &db)
{
    // All statements share one transaction, so one that throws leaves bestaetigen unreached.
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
    // An existing table is kept as it stands, whatever its columns.
    if (!db.tabelleVorhanden(QStringLiteral("EINSTELLUNGEN")))
        db.ausfuehren(einstellungenSql());
}

} // namespace Schema

namespace {

// A result column as the schema script declares it: one decimal, never NULL, 0 by default.
bool istErgebnisspalte(Database &db, const QString &tabelle, const QString &spalte)
{
    // "notnull" is quoted because it is an SQLite keyword. dflt_value is the default as written,
    // so a default of '0' or 0.0 fails the test, as does a missing column.
    QSqlQuery q = db.abfrage(
        QStringLiteral("SELECT type, \"notnull\", dflt_value FROM pragma_table_info(?) WHERE name = ? COLLATE NOCASE"),
        {tabelle, spalte});
    if (!q.next())
        return false;
    return q.value(0).toString().compare(QStringLiteral("DECIMAL(6,1)"), Qt::CaseInsensitive) == 0
           && q.value(1).toInt() == 1 && q.value(2).toString() == QLatin1String("0");
}

QStringList skriptFuerTabelle(const QString &tabelle)
{
    QStringList result;
    for (const QString &sql : Schema::anweisungen()) {
        const QString kopf = sql.simplified();
        // The blank after the name, which simplified() leaves, keeps ERGEBNIS from matching
        // ERGEBNIS_ALT. The second test picks indexes such as "CREATE INDEX X ON DISKLA (Nr)".
        if (kopf.startsWith(QStringLiteral("CREATE TABLE %1 ").arg(tabelle))
            || kopf.contains(QStringLiteral(" ON %1 (").arg(tabelle)))
            result << sql;
    }
    return result;
}

void tabelleNeuAufbauen(Database &db, const QString &tabelle, const QStringList &dezimalspalten)
{
    const QString alt = tabelle + QStringLiteral("_ALT");
    const QStringList alteSpalten = db.spalten(tabelle);
    QStringList indexe;
    {
        // Indexes made by statements keep their names after the rename, so the script could not
        // make them again. Automatic ones (sql IS NULL) cannot be dropped.
        QSqlQuery q = db.abfrage(
            QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = ? AND sql IS NOT NULL"),
            {tabelle});
        while (q.next())
            indexe << q.value(0).toString();
    }
    for (const QString &index : indexe)
        db.ausfuehren(QStringLiteral("DROP INDEX \"%1\"").arg(index));
    db.ausfuehren(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(tabelle, alt));
    for (const QString &sql : skriptFuerTabelle(tabelle))
        db.ausfuehren(sql);
    const QStringList neueSpalten = db.spalten(tabelle);
    QStringList ziel;
    QStringList quelle;
    // Only columns in both tables are copied, in the old order. New ones take their defaults, and
    // columns gone from the script are lost.
    for (const QString &spalte : alteSpalten) {
        if (!neueSpalten.contains(spalte, Qt::CaseInsensitive))
            continue;
        ziel << spalte;
        // Decimal text is converted, so "12,5" becomes 12.5 and NULL becomes 0.
        quelle << (dezimalspalten.contains(spalte, Qt::CaseInsensitive)
                       ? QStringLiteral("COALESCE(ROUND(CAST(REPLACE(%1, ',', '.') AS REAL), 1), 0)").arg(spalte)
                       : spalte);
    }
    db.ausfuehren(QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4")
                      .arg(tabelle, ziel.join(u','), quelle.join(u','), alt));
    db.ausfuehren(QStringLiteral("DROP TABLE %1").arg(alt));
}

} // namespace

namespace Schema {

void dezimalspaltenSicherstellen(Database &db)
{
    // Table and column names are our own constants, never outside input.
    const QList<QPair<QString, QStringList>> spalten{
        {QStringLiteral("ERGEBNIS"), {QStringLiteral("Ergebnis")}},
        {QStringLiteral("DISKLA"), {QStringLiteral("ErgebEinzel"), QStringLiteral("ErgebMannsch")}},
    };
    // A table is rebuilt when any of its listed columns fails, and every rebuild shares one
    // transaction.
    Transaktion t(db);
    for (const auto &[tabelle, dezimal] : spalten) {
        bool passt = true;
        for (const QString &spalte : dezimal)
            passt = passt && istErgebnisspalte(db, tabelle, spalte);
        if (!passt)
            tabelleNeuAufbauen(db, tabelle, dezimal);
    }
    t.bestaetigen();
}

void indexeNeuAufbauen(Database &db)
{
    Transaktion t(db);
    // Rebuilds every index of the database within one transaction.
    db.ausfuehren(QStringLiteral("REINDEX"));
    t.bestaetigen();
}

} // namespace Schema
