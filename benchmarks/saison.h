#pragma once

#include <QString>
#include <memory>

class Database;
class QSqlDatabase;
class TDataModule1;
class TestUmgebung;

// A generated season of a big club, the same every run: the organiser's files (events,
// disciplines with their classes and admissions, the club, the members) and the starts
// with their teams; the first event holds most starts. Every tenth start is withdrawn or
// still lacks its result; a few teams lack a member, so the checks have something to report.
namespace Saison {

inline const QString VereinNr = QStringLiteral("404711");

struct Groesse
{
    int mitglieder = 5000;
    int veranstaltungen = 20;
    int disziplinen = 800;   // over all events
    int starts = 21900;
    int mannschaften = 4262; // most with three members

    // The same season, members, starts and teams times faktor.
    static Groesse mal(int faktor);
    QString text() const;
};

// Writes the configuration file and the member file into the folder (Windows-1252, CR LF);
// returns the number of rows they hold (all tables).
int dateienSchreiben(const QString &ordner, const Groesse &g);

// The same rows as '|'-separated UTF-8 files, one per table ("<TABELLE>.txt"), for a
// comparison with a plain bulk import.
void tabellenSchreiben(const QString &ordner, const Groesse &g);

// Adds the starts and their teams to a database that holds the season's master data.
void startsAnlegen(Database &db, const Groesse &g);

// A program folder with the whole season in its database, read in through the program's
// own import, and the data module started on it (event 1).
class Umgebung
{
public:
    explicit Umgebung(const Groesse &g);
    ~Umgebung();
    Umgebung(const Umgebung &) = delete;
    Umgebung &operator=(const Umgebung &) = delete;

    TDataModule1 &dm() { return *m_dm; }
    // Closes the data module (and so frees the database's lock for a program start) and
    // opens it again.
    void datenmodulSchliessen();
    void datenmodulOeffnen();
    Database &db();
    const Groesse &groesse() const { return m_g; }
    QString ordner() const;

private:
    Groesse m_g;
    std::unique_ptr<TestUmgebung> m_umgebung;
    std::unique_ptr<TDataModule1> m_dm;
};

} // namespace Saison
