#include "database.h"

#include "fehler.h"
#include "sqlitefehler.h"
#include "sqlitetext.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>
#include <sqlite3.h>
#include <utility>

namespace {

// More changed rows than this are reported as "any row": a reader would read them all again
// anyway, and a big import need not keep every row id.
constexpr qsizetype hoechstensGemeldeteZeilen = 1000;

// German words for the engine errors a club officer can meet, with the engine's code for
// support; other errors show the engine's own text.
QString deutscheMeldung(const QSqlError &fehler)
{
    const QString text = fehler.databaseText().isEmpty() ? fehler.text() : fehler.databaseText();
    const int code = fehler.nativeErrorCode().toInt();
    if ((code & 0xFF) == SQLITE_CONSTRAINT)
        return QStringLiteral("Der Datensatz verletzt eine Regel der Datenbank (doppelter Schlüssel oder fehlender Wert).\n(%1)").arg(text);
    const QString grund = SqliteFehlerText(code);
    if (grund.isEmpty())
        return text;
    return QStringLiteral("%1\n(SQLite-Fehler %2)").arg(grund).arg(code);
}

} // namespace

sqlite3 *SqliteHandle(const QSqlDatabase &db)
{
    if (!db.isOpen() || !db.driver())
        return nullptr;
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(handle.constData());
}

Database::Database(QString verbindungsname) : m_name(std::move(verbindungsname)) {}

Database::~Database()
{
    schliessen();
}

void Database::oeffnen(const QString &pfad)
{
    const QFileInfo info(pfad);
    if (!info.exists() || !info.isFile())
        throw DatenbankFehler(QStringLiteral("Die Datenbankdatei „%1“ wurde nicht gefunden.").arg(pfad));
    verbinden(pfad, true);
}

void Database::neuAnlegen(const QString &pfad)
{
    if (QFileInfo::exists(pfad))
        throw DatenbankFehler(QStringLiteral("Die Datei „%1“ ist bereits vorhanden.").arg(pfad));
    verbinden(pfad, false);
}

void Database::verbinden(const QString &pfad, bool lesbarkeitPruefen)
{
    schliessen();
    QSqlDatabase db = QSqlDatabase::contains(m_name) ? QSqlDatabase::database(m_name, false)
                                                     : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
    db.setDatabaseName(pfad);
    if (!db.open()) {
        const QString text = deutscheMeldung(db.lastError());
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
        throw DatenbankFehler(QStringLiteral("Die Datenbank „%1“ kann nicht geöffnet werden.\n%2").arg(pfad, text));
    }
    if (sqlite3 *sqlite = SqliteHandle(db)) {
        TextRegeln::registrieren(sqlite);
        sqlite3_update_hook(sqlite, &Database::zeileGeaendert, this);
    }
    m_pfad = pfad;
    m_tiefe = 0;
    m_inTransaktion.clear();
    {
        // SQLite's page cache defaults to 2 MB: a big club's starts joined with its members
        // and sorted would then read most pages from the file again and again. The cache
        // grows only as far as it is used.
        QSqlQuery cache(db);
        cache.exec(QStringLiteral("PRAGMA cache_size = -32768"));
    }
    if (lesbarkeitPruefen) {
        // SQLite opens any file lazily; reading the schema tells a database from other files.
        QString text;
        {
            QSqlQuery probe(db);
            if (!probe.exec(QStringLiteral("SELECT COUNT(*) FROM sqlite_master")))
                text = deutscheMeldung(probe.lastError());
        }
        if (!text.isEmpty()) {
            db = QSqlDatabase();
            schliessen();
            throw DatenbankFehler(QStringLiteral("Die Datenbank „%1“ kann nicht geöffnet werden.\n%2").arg(pfad, text));
        }
    }
}

void Database::schliessen()
{
    // A connection of this name that this object never opened belongs to another one.
    if (m_pfad.isEmpty() || !QSqlDatabase::contains(m_name))
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        if (db.isOpen())
            db.close();
    }
    QSqlDatabase::removeDatabase(m_name);
    m_pfad.clear();
    m_tiefe = 0;
    m_inTransaktion.clear();
}

// --- Reporting changes ---

void Database::zeileGeaendert(void *datenbank, int, const char *, const char *tabelle, long long rowid)
{
    // Inside a running statement: only note the row, never call back into SQLite.
    static_cast<Database *>(datenbank)->vermerken(QString::fromUtf8(tabelle), rowid);
}

void Database::vermerken(const QString &tabelle, qint64 rowid)
{
    Aenderungen &ziel = m_tiefe > 0 ? m_inTransaktion : m_bestaetigt;
    auto it = ziel.find(tabelle);
    if (it == ziel.end())
        it = ziel.insert(tabelle, Aenderung{m_quelle, {}, false});
    else if (it->quelle != m_quelle)
        it->quelle = nullptr;
    if (rowid < 0 || it->zeilen.size() >= hoechstensGemeldeteZeilen) {
        it->alle = true;
        it->zeilen.clear();
    } else if (!it->alle) {
        it->zeilen.insert(rowid);
    }
    if (m_tiefe == 0)
        meldungPlanen();
}

// SQLite empties a table for a DELETE without WHERE in one step that its update hook does
// not see; every row of it counts as changed.
void Database::geleerteTabelleVermerken(const QString &sql)
{
    if (!sql.trimmed().startsWith(QLatin1String("DELETE"), Qt::CaseInsensitive))
        return;
    static const QRegularExpression ohneWhere(QStringLiteral(R"(^\s*DELETE\s+FROM\s+["\[`]?(\w+)["\]`]?\s*;?\s*$)"),
                                              QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch treffer = ohneWhere.match(sql);
    if (treffer.hasMatch())
        vermerken(treffer.captured(1), -1);
}

void Database::Aenderung::vereinen(const QObject *andereQuelle, const QSet<qint64> &andereZeilen, bool andereAlle)
{
    if (quelle != andereQuelle)
        quelle = nullptr;
    alle = alle || andereAlle;
    if (!alle) {
        zeilen.unite(andereZeilen);
        alle = zeilen.size() > hoechstensGemeldeteZeilen;
    }
    if (alle)
        zeilen.clear();
}

void Database::meldungPlanen()
{
    if (m_meldungGeplant || m_bestaetigt.isEmpty())
        return;
    m_meldungGeplant = true;
    QMetaObject::invokeMethod(m_melder.get(), [this] { melden(); }, Qt::QueuedConnection);
}

void Database::meldungenZustellen()
{
    if (!m_bestaetigt.isEmpty())
        melden();
}

void Database::melden()
{
    m_meldungGeplant = false;
    const Aenderungen aenderungen = std::exchange(m_bestaetigt, {});
    for (auto it = aenderungen.cbegin(); it != aenderungen.cend(); ++it)
        emit m_melder->tabelleGeaendert(it.key(), it->quelle, it->zeilen);
}

Database::Schreibquelle::Schreibquelle(Database &db, const QObject *quelle) : m_db(db), m_vorher(db.m_quelle)
{
    m_db.m_quelle = quelle;
}

Database::Schreibquelle::~Schreibquelle()
{
    m_db.m_quelle = m_vorher;
}

bool Database::istOffen() const
{
    return QSqlDatabase::contains(m_name) && QSqlDatabase::database(m_name, false).isOpen();
}

QSqlDatabase Database::verbindung() const
{
    if (!istOffen())
        throw DatenbankFehler(QStringLiteral("Die Datenbank ist nicht geöffnet."));
    return QSqlDatabase::database(m_name, false);
}

void Database::fehlerMelden(const QSqlQuery &query)
{
    const QSqlError fehler = query.lastError();
    throw DatenbankFehler(deutscheMeldung(fehler), fehler.nativeErrorCode());
}

QSqlQuery Database::vorbereiten(const QString &sql)
{
    QSqlQuery query(verbindung());
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        fehlerMelden(query);
    return query;
}

void Database::bindeUndFuehreAus(QSqlQuery &query, const QVariantList &werte)
{
    for (qsizetype i = 0; i < werte.size(); ++i)
        query.bindValue(static_cast<int>(i), werte.at(i));
    if (!query.exec())
        fehlerMelden(query);
}

void Database::ausfuehren(const QString &sql, const QVariantList &werte)
{
    QSqlQuery query = vorbereiten(sql);
    bindeUndFuehreAus(query, werte);
    geleerteTabelleVermerken(sql);
}

QSqlQuery Database::abfrage(const QString &sql, const QVariantList &werte)
{
    QSqlQuery query = vorbereiten(sql);
    bindeUndFuehreAus(query, werte);
    return query;
}

QVariant Database::wert(const QString &sql, const QVariantList &werte)
{
    QSqlQuery query = abfrage(sql, werte);
    return query.next() ? query.value(0) : QVariant();
}

bool Database::tabelleVorhanden(const QString &name)
{
    // Table names are case-insensitive to the engine, so they are here too.
    return tabellen().contains(name, Qt::CaseInsensitive);
}

QStringList Database::tabellen()
{
    QStringList namen;
    QSqlQuery query = abfrage(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"));
    while (query.next())
        namen << query.value(0).toString();
    return namen;
}

QStringList Database::spalten(const QString &tabelle)
{
    QStringList namen;
    const QSqlRecord record = verbindung().record(tabelle);
    for (int i = 0; i < record.count(); ++i)
        namen << record.fieldName(i);
    return namen;
}

void Database::beginnen()
{
    ausfuehren(m_tiefe == 0 ? QStringLiteral("BEGIN") : QStringLiteral("SAVEPOINT sp%1").arg(m_tiefe));
    ++m_tiefe;
}

void Database::bestaetigen()
{
    Q_ASSERT(m_tiefe > 0);
    const int ebene = m_tiefe - 1;
    ausfuehren(ebene == 0 ? QStringLiteral("COMMIT") : QStringLiteral("RELEASE sp%1").arg(ebene));
    m_tiefe = ebene;
    if (ebene == 0) {
        for (auto it = m_inTransaktion.cbegin(); it != m_inTransaktion.cend(); ++it) {
            const auto vorhanden = m_bestaetigt.find(it.key());
            if (vorhanden == m_bestaetigt.end())
                m_bestaetigt.insert(it.key(), it.value());
            else
                vorhanden->vereinen(it->quelle, it->zeilen, it->alle);
        }
        m_inTransaktion.clear();
        meldungPlanen();
    }
}

void Database::zuruecknehmen()
{
    Q_ASSERT(m_tiefe > 0);
    const int ebene = m_tiefe - 1;
    m_tiefe = ebene;
    if (ebene == 0) {
        m_inTransaktion.clear(); // nothing of it was stored
        ausfuehren(QStringLiteral("ROLLBACK"));
    } else {
        ausfuehren(QStringLiteral("ROLLBACK TO sp%1").arg(ebene));
        ausfuehren(QStringLiteral("RELEASE sp%1").arg(ebene));
    }
}

Transaktion::Transaktion(Database &db) : m_db(db)
{
    m_db.beginnen();
}

Transaktion::~Transaktion()
{
    if (!m_offen)
        return;
    try {
        m_db.zuruecknehmen();
    } catch (...) {
        // A failed rollback leaves SQLite rolling back on its own; a destructor must not throw.
    }
}

void Transaktion::bestaetigen()
{
    m_db.bestaetigen();
    m_offen = false;
}
