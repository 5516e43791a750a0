#pragma once

#include "database.h"
#include "fehler.h"
#include "kemtsettings.h"
#include "stammdaten.h"

#include <QDir>
#include <QSqlQuery>
#include <QString>
#include <memory>

class Dataset;
class Dateisperre;
class Kennungssperre;
class TSettings;

// Another running program works on the database: this one must not open it and ends.
class DatenbankGesperrt : public DatenbankFehler
{
public:
    using DatenbankFehler::DatenbankFehler;
};

// The database's locks are free here, but its lock file names a program on another computer,
// which may still run there: only the officer can tell. SperreUebernehmen() then lets the
// next opening take the lock over.
class DatenbankAufAnderemRechner : public DatenbankGesperrt
{
public:
    DatenbankAufAnderemRechner(QString meldung, QString sperrdatei, QString rechner, QString prozess,
                               bool gleicherName = false)
        : DatenbankGesperrt(std::move(meldung)), m_sperrdatei(std::move(sperrdatei)), m_rechner(std::move(rechner)),
          m_prozess(std::move(prozess)), m_gleicherName(gleicherName)
    {
    }
    const QString &sperrdatei() const { return m_sperrdatei; }
    const QString &rechner() const { return m_rechner; }
    const QString &prozess() const { return m_prozess; }
    // The other computer has this computer's name, but another machine identity (a copy of
    // the system, a cloned disk).
    bool gleicherName() const { return m_gleicherName; }

private:
    QString m_sperrdatei;
    QString m_rechner;
    QString m_prozess;
    bool m_gleicherName;
};

// The data module: the one database connection, the master tables, the settings store,
// the club record and the rest of the program's shared state. One instance, DataModule1,
// lives for the whole run; tests create their own.
class TDataModule1
{
public:
    // Takes the INI settings of the program folder; runs nothing yet.
    explicit TDataModule1(TSettings &settings, const QString &verbindungsname = QStringLiteral("skarbel"));
    ~TDataModule1();
    TDataModule1(const TDataModule1 &) = delete;
    TDataModule1 &operator=(const TDataModule1 &) = delete;

    // The creation sequence: open the database, settings store, schema check, master tables,
    // club record and sport year, clean-up of list files, version. An error ends the sequence
    // at its step and reaches the caller, which shows it and goes on starting.
    void DataModuleCreate();

    // --- Database ---
    Database &co_Skarbel() { return m_db; }
    TSettings &settings() { return m_settings; }
    QSqlQuery OeffneAbfrage(const QString &sql, const QVariantList &werte = {});
    void FuehreSqlAus(const QString &sql, const QVariantList &werte = {});
    bool TabelleVorhanden(const QString &tabelle);
    TKemtSettings &Einstellungen() { return m_einstellungen; }

    // The master tables of the current database (after a successful creation; nullptr
    // before). Each is read when first asked for: the start needs none of them, and the
    // admissions of all events are many rows. A read that fails reaches the caller, and
    // the table stays absent (nullptr) from then on.
    Dataset *q_Talbrix() const { return m_talbrix.dataset(); }
    Dataset *q_Klasse() const { return m_klasse.dataset(); }
    Dataset *q_Disziplin() const { return m_disziplin.dataset(); }
    Dataset *q_DisKla() const { return m_disKla.dataset(); }

    // True when the member starts for other clubs in the discipline and not for this one.
    bool StartetFuerAnderenVerein(const QString &mitglNr, const QString &vereinNr, const QString &disziplin);

    // The build's version "a.b.c.d".
    static QString ProgrammVersion();

    // Creation steps, public for the tests.
    // Opens the database and takes its locks (a lock file beside it and a lock on the file's
    // own identity), so one program works on a database at a time, whatever path leads to
    // it. A lock whose program has ended (a crash) is taken over; a lock held by a running
    // program raises DatenbankGesperrt naming the database, a free one whose lock file names
    // another computer DatenbankAufAnderemRechner. A database already open stays open, and
    // locked, until the new one has been opened.
    void DatenbankOeffnen(const QString &dateiname, const QString &ordner = QString());
    // The officer has said that the program the lock file names has ended on its computer:
    // the next opening takes that lock file over.
    void SperreUebernehmen(const QString &sperrdatei) { m_uebernehmen = QDir::fromNativeSeparators(sperrdatei); }
    // Empty, or why the database opened without a lock against a second program.
    const QString &Sperrhinweis() const { return m_sperrhinweis; }
    void DatenbankAktualisieren();
    void VereinLesen();
    void DatenordnerBereinigen();

    // --- Shared state ---
    int AktIdent = 1;                    // key of the current event
    QString AktBehindert = QStringLiteral("N");
    QString AktVeranstaltung;
    TVerein Vereinsdaten;
    QString AktLaufwerk;                 // folder of the exchange files, ending in '/'
    QString Versionstext;
    QString Druckdatei;
    QString Mitgliedsdatei;
    QString SportjahrEin;
    bool FormularBereit = false;
    bool NeuesMitglied = false;
    static inline const QString VersionskennungAus = QStringLiteral("M");
    static inline const QString VersionskennungEin = QStringLiteral("M");

private:
    // A master table, read on first use.
    class Stammtabelle
    {
    public:
        void anlegen(Database &db, const QString &tabelle, const QStringList &sortierung);
        void verwerfen();
        Dataset *dataset() const;

    private:
        mutable std::unique_ptr<Dataset> m_dataset;
        mutable bool m_gelesen = false;
    };

    // The locks of one database file.
    struct Sperren
    {
        std::unique_ptr<Dateisperre> datei;
        std::unique_ptr<Kennungssperre> kennung;
        QString pfad; // the resolved file; empty when it is the one already locked
        QString hinweis;
        Sperren();
        Sperren(Sperren &&) noexcept;
        ~Sperren();
    };

    void StammtabellenOeffnen();
    Sperren DatenbankSperren(const QString &pfad);
    void SperrenUebernehmen(Sperren &&neu);
    void SperrenFreigeben();

    TSettings &m_settings;
    // Before the connection, so they are released after it.
    std::unique_ptr<Dateisperre> m_sperre;
    std::unique_ptr<Kennungssperre> m_kennungssperre;
    QString m_gesperrteDatei;
    QString m_sperrhinweis;
    QString m_uebernehmen;
    Database m_db;
    TKemtSettings m_einstellungen;
    Stammtabelle m_talbrix;
    Stammtabelle m_klasse;
    Stammtabelle m_disziplin;
    Stammtabelle m_disKla;
};

// The program's data module; set by the program start (and by tests that need it).
extern TDataModule1 *DataModule1;
