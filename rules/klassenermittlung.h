#pragma once

#include <QHash>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

class Database;
class TKemtSettings;

// The result of the class determination, always five entries:
//   [0] the class (a KLASSE code, or empty)
//   [1] the individual classes, every entry followed by ','; empty when not admitted
//   [2] the team classes, same form; "XX," (or a list beginning with "XX") names no team class
//   [3] the team discipline (the discipline whose team the start counts for)
//   [4] the higher classes open to the member's class (the HlKlasse list of KLASSE)
using TKlassen = std::array<QString, 5>;

enum TKlassenEintrag : int {
    KlassenKlasse = 0,
    KlassenEinzel = 1,
    KlassenMannschaft = 2,
    KlassenMannschaftsdisziplin = 3,
    KlassenHoehere = 4,
};

// The first class of a list: the text before its first ','; empty when the list has no ','.
// An empty first class means "not admitted".
QString ErsteKlasse(const QString &liste);

// The entries of a class list: the texts before each ','; text after the last ',' is no entry.
QStringList KlassenEintraege(const QString &liste);

// The sport year of the settings store: area "Verband", setting "Sportjahr" (0 when missing;
// a read that fails raises its error, it never passes for a missing year).
// The store's area stays "Verband" afterwards, as every reader of the sport year leaves it.
int SportjahrLesen(TKemtSettings &einstellungen);

// The member fields the class determination reads. A member number without a row gives
// empty fields (vorhanden false), whose empty year of birth the determination refuses.
struct MitgliedKlassendaten
{
    bool vorhanden = false;
    QString MitglNr;
    QString Behindert;
    QString Geschlecht;
    QString Jahrgang;
    QString HlKlasse;
};

// The class determination for one event and sport year.
//
// It reads the event's classes once and looks admission rows up by key, remembering what it
// has read, so that a run over thousands of starts costs a few queries per member and
// discipline rather than several per start. The master data must not change while an
// instance is in use: keep one for one operation (a rework, one list), not across them.
class Klassenermittlung
{
public:
    Klassenermittlung(Database &db, int ident, int sportjahr);
    ~Klassenermittlung();
    Klassenermittlung(const Klassenermittlung &) = delete;
    Klassenermittlung &operator=(const Klassenermittlung &) = delete;

    int ident() const { return m_ident; }
    int sportjahr() const { return m_sportjahr; }

    // Determines the classes of the member for the discipline (empty: the class by age only).
    // behindert replaces the member's handicap code when a discipline is given and it is
    // neither empty nor "N". On an error (a year of birth that is not a number, an engine
    // error) klassen is left unchanged.
    void ermitteln(const QString &disziplin, const QString &mitglNr, const QString &behindert, TKlassen &klassen);
    void ermitteln(const QString &disziplin, const MitgliedKlassendaten &mitglied, const QString &behindert,
                   TKlassen &klassen);

    // The member's fields (looked up without regard to case, as "MitglNr = '...'" does).
    MitgliedKlassendaten mitglied(const QString &mitglNr);

    // Whether DISKLA holds the admission row (event, discipline, class).
    bool zugelassen(const QString &disziplin, const QString &klasse);

private:
    struct KlassenZeile
    {
        QString Klasse;
        int VonAlter = 0;
        int BisAlter = 0;
        QString HlKlasse;
    };
    struct DisKlaZeile
    {
        QString Disziplin;
        QString AbwEKlasse;
        QString AbwMKlasse;
        QString MDisziplin;
    };

    void klassenLaden();
    const std::vector<KlassenZeile> &klassenFuer(const QString &geschlecht, const QString &behindert);
    std::optional<int> bisAlter(const QString &klasse);
    std::optional<DisKlaZeile> disKla(const QString &disziplin, const QString &klasse);

    Database &m_db;
    int m_ident;
    int m_sportjahr;
    bool m_klassenGeladen = false;
    // Rows of KLASSE by sex and handicap code, each list in the order of "ORDER BY Klasse".
    QHash<QString, std::vector<KlassenZeile>> m_klassenNachGruppe;
    QHash<QString, int> m_bisAlterNachKlasse;
    QHash<QString, std::optional<DisKlaZeile>> m_disKla;
    QHash<QString, MitgliedKlassendaten> m_mitglieder;
    std::optional<QSqlQuery> m_disKlaAbfrage;
    std::optional<QSqlQuery> m_mitgliedAbfrage;
};

// The class determination as the forms call it: reads the sport year from the settings
// store and the rows from the database, one call at a time.
void KlasseErmitteln(Database &db, TKemtSettings &einstellungen, const QString &disziplin, const QString &mitglNr,
                     int ident, const QString &behindert, TKlassen &klassen);
