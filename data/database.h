#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>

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
    QStringList spalten(const QString &tabelle);

    // Transaction nesting; use Transaktion rather than these.
    void beginnen();
    void bestaetigen();
    void zuruecknehmen();
    int transaktionsTiefe() const { return m_tiefe; }

    // Raises a DatenbankFehler for a failed query.
    [[noreturn]] static void fehlerMelden(const QSqlQuery &query);

private:
    void verbinden(const QString &pfad, bool lesbarkeitPruefen);

    QString m_name;
    QString m_pfad;
    int m_tiefe = 0;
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
