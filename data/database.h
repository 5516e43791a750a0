#pragma once

#include <QHash>
#include <QObject>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

struct sqlite3;

// The SQLite handle under a Qt connection; nullptr when it is closed or no SQLite one.
sqlite3 *SqliteHandle(const QSqlDatabase &db);

// Tells the datasets which tables were written, once the writes are committed; they read
// their rows again (see Dataset). The report comes from the event loop, after the operation
// that wrote has ended.
class Aenderungsmelder : public QObject
{
    Q_OBJECT

signals:
    // einzigeQuelle: the writer when every change of the table came from one dataset that
    // named itself (Database::Schreibquelle), else nullptr. zeilen: the row ids of the rows
    // inserted, changed or deleted; empty when there were too many to list or a statement
    // emptied the whole table, so that any row may have changed.
    void tabelleGeaendert(const QString &tabelle, const QObject *einzigeQuelle, const QSet<qint64> &zeilen);
};

// The one connection to the club database (SQLite through Qt Sql).
//
// Every value goes into SQL as a bound parameter. Every engine error becomes a
// DatenbankFehler carrying the engine's text. Text comparison, LIKE and sorting follow
// the old engine: without regard to case, umlauts included, German order.
class Database
{
public:
    explicit Database(QString verbindungsname = QStringLiteral("skarbel"));
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    // Opens an existing database file. A missing file is never created: it raises a
    // DatenbankFehler, as does a file that is not a database.
    void oeffnen(const QString &pfad);
    // Creates a new, empty database file (only the build's delivery tool and tests do this).
    void neuAnlegen(const QString &pfad);
    void schliessen();
    bool istOffen() const;
    QString pfad() const { return m_pfad; }
    QSqlDatabase verbindung() const;

    // Runs a statement that returns no rows.
    void ausfuehren(const QString &sql, const QVariantList &werte = {});
    // Runs a SELECT and returns the forward-only query positioned before the first row.
    QSqlQuery abfrage(const QString &sql, const QVariantList &werte = {});
    // Prepares a statement for repeated use with bindeUndFuehreAus().
    QSqlQuery vorbereiten(const QString &sql);
    static void bindeUndFuehreAus(QSqlQuery &query, const QVariantList &werte);
    // The first column of the first row, or an invalid QVariant when there is no row.
    QVariant wert(const QString &sql, const QVariantList &werte = {});

    bool tabelleVorhanden(const QString &name);
    // The names of all tables, as stored.
    QStringList tabellen();
    QStringList spalten(const QString &tabelle);

    // Transaction nesting; use Transaktion rather than these.
    void beginnen();
    void bestaetigen();
    void zuruecknehmen();
    int transaktionsTiefe() const { return m_tiefe; }

    // Raises a DatenbankFehler for a failed query.
    [[noreturn]] static void fehlerMelden(const QSqlQuery &query);

    // Reports committed changes of table rows (SQLite's update hook: INSERT, UPDATE and
    // DELETE of rows; a DELETE without WHERE, which the hook does not see, as a change of
    // any row).
    Aenderungsmelder &melder() const { return *m_melder; }
    // Sends the reports of committed changes now rather than from the event loop: for a page
    // about to show rows that a post just before (the one its own showing caused) changed.
    void meldungenZustellen();
    // Marks the writes made while it lives as coming from one dataset.
    class Schreibquelle
    {
    public:
        Schreibquelle(Database &db, const QObject *quelle);
        ~Schreibquelle();
        Schreibquelle(const Schreibquelle &) = delete;
        Schreibquelle &operator=(const Schreibquelle &) = delete;

    private:
        Database &m_db;
        const QObject *m_vorher;
    };

private:
    void verbinden(const QString &pfad, bool lesbarkeitPruefen);
    static void zeileGeaendert(void *datenbank, int art, const char *schema, const char *tabelle, long long rowid);
    // rowid < 0: any row of the table may have changed.
    void vermerken(const QString &tabelle, qint64 rowid);
    void geleerteTabelleVermerken(const QString &sql);
    void meldungPlanen();
    void melden();

    QString m_name;
    QString m_pfad;
    int m_tiefe = 0;
    // Changed tables with their only writer (nullptr: several or unnamed) and the rows
    // changed; those of the open transaction wait for its commit.
    struct Aenderung
    {
        const QObject *quelle = nullptr;
        QSet<qint64> zeilen;
        bool alle = false; // too many rows to list, or any row
        void vereinen(const QObject *andereQuelle, const QSet<qint64> &andereZeilen, bool andereAlle);
    };
    using Aenderungen = QHash<QString, Aenderung>;
    Aenderungen m_bestaetigt;
    Aenderungen m_inTransaktion;
    const QObject *m_quelle = nullptr;
    bool m_meldungGeplant = false;
    std::unique_ptr<Aenderungsmelder> m_melder = std::make_unique<Aenderungsmelder>();
};

// Scoped transaction: commits on bestaetigen(), rolls back when it leaves scope otherwise.
// Nested scopes become savepoints, so a rule that runs in a transaction can be called from
// another one.
class Transaktion
{
public:
    explicit Transaktion(Database &db);
    ~Transaktion();
    Transaktion(const Transaktion &) = delete;
    Transaktion &operator=(const Transaktion &) = delete;

    void bestaetigen();

private:
    Database &m_db;
    bool m_offen = true;
};

// NULL as a bound text value.
inline QVariant nullText() { return QVariant(QMetaType::fromType<QString>()); }
