/*
 * Builds a fixed, reproducible season from arithmetic on indices alone. stammdaten turns a Groesse
 * into rows per table. dateienSchreiben renders those rows as the Windows-1252 configuration and
 * member files, and tabellenSchreiben renders them as one UTF-8 file per table. startsAnlegen
 * inserts starts and teams directly into ERGEBNIS of a database that already holds those master
 * data. Umgebung runs the steps in order: write the files, import them through StartdatenEinlesen,
 * add the starts, and only then open the data module and publish it through the global
 * DataModule1.
 */
#include "saison.h"

#include "austauschkontext.h"
#include "database.h"
#include "datamodule.h"
#include "fehler.h"
#include "kemtsettings.h"
#include "settings.h"
#include "startdateneinlesen.h"
#include "testumgebung.h"
#include "win1252.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QSqlQuery>
#include <QStringList>

namespace Saison {

namespace {

constexpr int sportjahr = 2027; // the member file "M27..." names it
// The member file's name; dateienSchreiben writes the members under it and also lists it among the
// configuration's header lines.
const QString mitgliedsdatei = QStringLiteral("M27") + VereinNr + QStringLiteral("M.ASC");

// One age class: a member belongs to it when their age lies in von..bis, both ends included, and
// their sex matches geschlecht.
struct Klasse
{
    const char *code;
    const char *name;
    const char *kurz;
    int von;
    int bis;
    const char *geschlecht;
};

// For each sex the age bands cover 12 to 99 without overlap, so every age alter() yields (12 to
// 85) finds exactly one class.
const Klasse klassen[] = {
    {"10", "Schützenklasse", "SK", 21, 40, "M"},     {"11", "Damenklasse", "DK", 21, 40, "W"},
    {"12", "Altersklasse", "AK", 41, 55, "M"},       {"13", "Damen-Altersklasse", "DAK", 41, 55, "W"},
    {"14", "Seniorenklasse", "SEN", 56, 99, "M"},    {"15", "Seniorinnenklasse", "SEW", 56, 99, "W"},
    {"20", "Jugendklasse", "JM", 12, 20, "M"},       {"21", "Jugendklasse weiblich", "JW", 12, 20, "W"},
};

// A member index picks its name via i % 32 and its first name via (i / 32) % 21, so a name pair
// repeats only after 672 members.
const char *const namen[] = {"Müller", "Schäfer", "Größer", "Weiß", "Bäumer", "Özdemir", "Albrecht", "Zander",
                             "Krämer", "Übel", "Becker", "Hoffmann", "Schröder", "Koch", "Richter", "Klein",
                             "Wolf", "Neumann", "Schwarz", "Zimmermann", "Braun", "Hartmann", "Lange", "Schmitt",
                             "Werner", "Köhler", "Ärmel", "Maier", "Fuchs", "Jäger", "Vogel", "Engel"};
const char *const vornamen[] = {"Jürgen", "Anneliese", "Björn", "Käthe", "Jörg", "Sören", "Anna", "Peter",
                                "Ute", "Klaus", "Bärbel", "Hans", "Gisela", "Stefan", "Maria", "Uwe",
                                "Renate", "Günter", "Petra", "Thomas", "Jana"};

// Ages spread over 12 to 85: i = 1 gives 12 + 37 % 74 = 49, and i = 2 gives 12 + 74 % 74 = 12.
int alter(int i) { return 12 + (i * 37) % 74; }
// Every third member, starting with index 0, is female.
bool weiblich(int i) { return i % 3 == 0; }
// Eight digits, zero-padded and one-based: index 0 becomes 00000001.
QString mitglNr(int i) { return QStringLiteral("%1").arg(i + 1, 8, 10, QLatin1Char('0')); }
// Disciplines per event, at least 1 even with zero events or fewer disciplines than events; the
// defaults give 800 / 20 = 40.
int disziplinenJe(const Groesse &g) { return std::max(1, g.disziplinen / std::max(1, g.veranstaltungen)); }
// Discipline codes count from 100, so j = 0 is "100" and j = 39 is "139".
QString disziplin(int j) { return QString::number(100 + j); }

// Walks the class table in order and returns the first code whose age band and sex fit: i = 0 (age
// 12, female) yields "21", and i = 1 (age 49, male) yields "12"; the fallback "10" is not reached
// for ages from alter().
QString klasseVon(int i)
{
    const int a = alter(i);
    for (const Klasse &k : klassen) {
        if (a >= k.von && a <= k.bis && (QLatin1String(k.geschlecht) == QLatin1String("W")) == weiblich(i))
            return QLatin1String(k.code);
    }
    return QStringLiteral("10");
}

// One step through the members that visits each once: a prime that does not divide their number.
int schrittweite(int mitglieder)
{
    // Tries 7919 first, so any positive member count below it gets 7919; for 5000 members, p *
    // 7919 % 5000 runs through all 5000 indices.
    for (int p : {7919, 7, 11, 13, 17, 19, 23, 29, 31})
        if (mitglieder % p != 0)
            return p;
    // Reached only when every candidate divides the count; a step of 1 still visits each member
    // once.
    return 1;
}

// Collects rows by table name; QMap keeps its keys sorted, so iteration and the written files
// follow the alphabetical table names.
struct Tabellen
{
    QMap<QString, QList<QStringList>> zeilen; // table -> rows of fields

    void add(const char *tabelle, QStringList felder) { zeilen[QLatin1String(tabelle)] << std::move(felder); }
};

// The season's master data and members as table rows (Ident first where the table has one).
Tabellen stammdaten(const Groesse &g)
{
    Tabellen t;
    const int je = disziplinenJe(g);
    // Event idents run from 1 to veranstaltungen, and each event gets its own copies of
    // disciplines, class links and classes, keyed by the ident in the first field.
    for (int e = 1; e <= g.veranstaltungen; ++e) {
        const QString ident = QString::number(e);
        t.add("TALBRIX", {ident, QStringLiteral("Meisterschaft %1").arg(e),
                          QStringLiteral("Kreismeisterschaft %1 der Saison %2").arg(e).arg(sportjahr), QStringLiteral("N"),
                          QStringLiteral("04")});
        for (int j = 0; j < je; ++j) {
            const QString d = disziplin(j);
            // The fifth field joins event and discipline index, such as "3.0"; the last field is J
            // for even j and N for odd j.
            t.add("DISZIPLIN", {ident, d, QStringLiteral("Disziplin %1").arg(d), QStringLiteral("D%1").arg(d),
                                QStringLiteral("%1.%2").arg(e).arg(j), d, QStringLiteral("E"),
                                j % 2 ? QStringLiteral("N") : QStringLiteral("J")});
            for (const Klasse &k : klassen) {
                const QString kl = QLatin1String(k.code);
                // Every discipline is linked to all eight classes, so DISKLA gets 8 rows per
                // discipline, 6400 with the defaults.
                t.add("DISKLA", {ident, d, kl, kl + u',', kl + u',', QStringLiteral("4"), QStringLiteral("3"),
                                 QStringLiteral("400"), QStringLiteral("1200"), d, QStringLiteral("3"), QStringLiteral("A")});
            }
        }
        for (const Klasse &k : klassen)
            t.add("KLASSE", {ident, QLatin1String(k.code), QString::fromUtf8(k.name), QString(), QLatin1String(k.kurz),
                             QString::number(k.von), QString::number(k.bis), QLatin1String(k.geschlecht),
                             QStringLiteral("N"), QString()});
    }
    // A single club, whose number VereinNr also fills the club fields of the starts and of the
    // multiple-start rows.
    t.add("VEREIN", {VereinNr, QStringLiteral("Schützenverein Tell Oberau 1888 e.V."), QStringLiteral("SVTO"),
                     QStringLiteral("SV Tell Oberau")});
    for (int i = 0; i < g.mitglieder; ++i) {
        const QString nr = mitglNr(i);
        // The year of birth is sportjahr minus alter(i); the month cycles 01..12 and the day
        // 01..28, so every date exists. Every 97th member has a title and every 53rd a birth name,
        // and the member number is repeated in the last field.
        t.add("MITGLIED", {nr, QString::fromUtf8(namen[i % std::size(namen)]),
                           QString::fromUtf8(vornamen[(i / std::size(namen)) % std::size(vornamen)]),
                           QString::number(sportjahr - alter(i)), QStringLiteral("%1").arg(1 + i % 12, 2, 10, QLatin1Char('0')),
                           QStringLiteral("%1").arg(1 + i % 28, 2, 10, QLatin1Char('0')),
                           weiblich(i) ? QStringLiteral("W") : QStringLiteral("M"), QStringLiteral("N"),
                           i % 97 == 0 ? QStringLiteral("Dr.") : QString(),
                           i % 53 == 0 ? QStringLiteral("Lang") : QString(), nr});
        // Members 0, 100, 200 and so on get a MEHRFACH row for discipline 100, which makes 50 rows
        // for 5000 members.
        if (i % 100 == 0)
            t.add("MEHRFACH", {nr, VereinNr, disziplin(0)});
    }
    return t;
}

void schreiben(const QString &pfad, const QStringList &zeilen, bool win1252)
{
    QFile f(pfad);
    // Throws a Fehler instead of returning, so a folder that cannot be written stops the whole
    // setup.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw Fehler(QStringLiteral("Die Datei „%1“ kann nicht geschrieben werden.").arg(pfad));
    // Every line, the last one included, ends in CR LF.
    const QString text = zeilen.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
    f.write(win1252 ? Win1252::kodieren(text) : text.toUtf8());
}

} // namespace

// Starts from the defaults rather than from an existing Groesse; events and disciplines stay at 20
// and 800, so only the volume per event grows.
Groesse Groesse::mal(int faktor)
{
    Groesse g;
    g.mitglieder *= faktor;
    g.starts *= faktor;
    g.mannschaften *= faktor;
    return g;
}

QString Groesse::text() const
{
    return QStringLiteral("%1 Mitglieder, %2 Veranstaltungen, %3 Disziplinen, %4 Starts, %5 Mannschaften")
        .arg(mitglieder)
        .arg(veranstaltungen)
        .arg(disziplinen)
        .arg(starts)
        .arg(mannschaften);
}

// Each configuration section starts with an empty line and a :Name: heading, and each record line
// ends in '|'.
int dateienSchreiben(const QString &ordner, const Groesse &g)
{
    const Tabellen t = stammdaten(g);
    const auto &z = t.zeilen;
    QStringList cfg{VereinNr, QStringLiteral("SVTO SV Tell Oberau"), mitgliedsdatei, QStringLiteral(":Veranstalter:1 2,20,50")};
    for (const QStringList &v : z.value(QStringLiteral("TALBRIX")))
        cfg << QStringLiteral("%1|%2|%3|%4|%5|").arg(v[0].toInt(), 2, 10, QLatin1Char('0')).arg(v[1], v[2], v[3], v[4]);
    cfg << QString() << QStringLiteral(":Disziplinen:");
    for (const QStringList &d : z.value(QStringLiteral("DISZIPLIN")))
        cfg << QStringList{d.mid(1) << d[0]}.join(u'|') + u'|';
    cfg << QString() << QStringLiteral(":Klassen:");
    for (const QStringList &k : z.value(QStringLiteral("KLASSE")))
        cfg << QStringList{k.mid(1) << k[0]}.join(u'|') + u'|';
    cfg << QString() << QStringLiteral(":KlassenDisziplin:");
    for (const QStringList &d : z.value(QStringLiteral("DISKLA")))
        cfg << QStringList{d.mid(1) << QStringLiteral("  ") << QString() << QString() << QString() << QString() << d[0]}
                       .join(u'|')
                   + u'|';
    cfg << QString() << QStringLiteral(":Vereine:");
    for (const QStringList &v : z.value(QStringLiteral("VEREIN")))
        cfg << v.join(u'|') + QStringLiteral("|||");
    cfg << QString() << QStringLiteral(":Mehrfach:");
    for (const QStringList &m : z.value(QStringLiteral("MEHRFACH")))
        cfg << m.join(u'|') + u'|';
    schreiben(ordner + VereinNr + QStringLiteral(".CFG"), cfg, true);

    QStringList asc;
    for (const QStringList &m : z.value(QStringLiteral("MITGLIED"))) {
        // Key, name, first name, year, month, day, sex, class jump, handicap, title, higher class,
        // two unused fields, birth name, number at the organiser.
        asc << QStringList{QStringLiteral("00") + m[0], m[1], m[2], m[3], m[4], m[5], m[6], QStringLiteral("N"), m[7],
                           m[8], QString(), QString(), QString(), m[9], m[10]}
                       .join(u'|')
                   + u'|';
    }
    schreiben(ordner + mitgliedsdatei, asc, true);

    // Counts the rows of all seven tables, not the lines written; the defaults give 20 + 800 +
    // 6400 + 160 + 1 + 5000 + 50 = 12431.
    int zeilen = 0;
    for (const auto &liste : z)
        zeilen += static_cast<int>(liste.size());
    return zeilen;
}

void tabellenSchreiben(const QString &ordner, const Groesse &g)
{
    const Tabellen t = stammdaten(g);
    // One UTF-8 file per table, written in QMap key order.
    for (auto it = t.zeilen.cbegin(); it != t.zeilen.cend(); ++it) {
        QStringList zeilen;
        for (const QStringList &f : it.value()) {
            // In the order of the table's columns.
            if (it.key() == QLatin1String("TALBRIX"))
                zeilen << QStringList{f[0], f[1], f[2], QString(), f[3], f[4]}.join(u'|');
            else if (it.key() == QLatin1String("DISZIPLIN"))
                zeilen << (QStringList(f) << QString()).join(u'|');
            else if (it.key() == QLatin1String("MITGLIED"))
                zeilen << QStringList{f[0], f[1], f[2], f[8], f[9], f[5], f[4], f[3], f[6], f[7], QString(), f[10],
                                      QStringLiteral("0")}
                              .join(u'|');
            else
                zeilen << f.join(u'|');
        }
        schreiben(ordner + it.key() + QStringLiteral(".txt"), zeilen, false);
    }
}

void startsAnlegen(Database &db, const Groesse &g)
{
    const int je = disziplinenJe(g);
    const int schritt = schrittweite(g.mitglieder);
    // All inserts run in one transaction, which bestaetigen confirms only at the end.
    Transaktion t(db);
    QSqlQuery q = db.vorbereiten(QStringLiteral(
        "INSERT INTO ERGEBNIS (Ident, MitglNr, Disziplin, EKlasse, MDisziplin, MKlasse, MannschNr, MVereinNr, Ergebnis,\r\n"
        "                      Abmeldung, Qual, WaffenGrp, VereinNr, Behindert, OrgMitglNr)\r\n"
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '', '', ?, 'N', ?)"));
    int teamsGesamt = 0;
    int startsBisher = 0;
    for (int e = 1; e <= g.veranstaltungen; ++e) {
        // The first event, the district championship, holds most starts.
        const int klein = g.starts / (g.veranstaltungen * 8);
        // Each other event gets starts / (events * 8) and the first event takes the rest: 21900 /
        // 160 = 136 per small event, and 21900 - 19 * 136 = 19316 for event 1.
        const int starts = e == 1 ? g.starts - (g.veranstaltungen - 1) * klein : klein;
        startsBisher += starts;
        // The team target grows with the share of starts handed out so far, computed in 64 bits so
        // the product does not overflow. After event 1 it is 4262 * 19316 / 21900 = 3759; after
        // the last event startsBisher equals starts and the target reaches mannschaften.
        const int teamsZiel = static_cast<int>(static_cast<qint64>(g.mannschaften) * startsBisher / g.starts);
        struct Start
        {
            int mitglied;
            int j;
            int disziplin;
        };
        QMap<QString, QList<Start>> gruppen; // discipline|class -> starts in a team's reach
        QList<Start> alle;
        // Each round visits every member once, each in another discipline than before.
        for (int j = 0; j < std::min(starts, g.mitglieder * je); ++j) {
            const int runde = j / g.mitglieder;
            const int p = j % g.mitglieder;
            // With 5000 members, j = 5003 is round 1, position 3. The member index is p * schritt
            // + e * 131 modulo the count, a permutation of all members shifted per event, because
            // schritt shares no factor with the count.
            const int m = static_cast<int>((static_cast<qint64>(p) * schritt + e * 131) % g.mitglieder);
            // The discipline moves by one per round, so position p gets a different discipline in
            // each round; the loop bound mitglieder * je keeps runde below je.
            const Start start{m, j, (p + runde) % je};
            alle << start;
            // Starts with j % 10 == 7 are withdrawn (Abmeldung J below) and never join a team.
            if (j % 10 != 7)
                gruppen[disziplin(start.disziplin) + u'|' + klasseVon(m)] << start;
        }
        QHash<int, std::pair<QString, QString>> team; // j -> team number, class
        // Groups are visited in key order, discipline then class, until the cumulative target is
        // met; team numbers restart at 1 in each group.
        for (auto it = gruppen.cbegin(); it != gruppen.cend() && teamsGesamt < teamsZiel; ++it) {
            const QList<Start> &s = it.value();
            int nr = 0;
            // The condition keeps at least two unused starts: a group of 7 forms teams at 0..2 and
            // 3..5 and leaves the seventh start alone, while a group of 8 ends with a pair.
            for (qsizetype a = 0; a + 2 < s.size() + 1 && teamsGesamt < teamsZiel; a += 3) {
                // Every 25th team lacks its third member.
                const qsizetype n = std::min<qsizetype>(++teamsGesamt % 25 == 0 ? 2 : 3, s.size() - a);
                if (n < 2)
                    break;
                ++nr;
                for (qsizetype b = a; b < a + n; ++b)
                    team.insert(s[b].j, {QString::number(nr), klasseVon(s[b].mitglied)});
            }
        }
        for (const Start &s : std::as_const(alle)) {
            const QString d = disziplin(s.disziplin);
            const QString kl = klasseVon(s.mitglied);
            // Starts that are not in a team yield an empty pair, so an empty team number marks
            // them.
            const auto t = team.value(s.j);
            const bool imTeam = !t.first.isEmpty();
            // Starts with j % 10 == 3 get 0.0; the others spread from 250.0 to 399.9, so j = 1
            // gives 250 + 37 / 10.0 = 253.7.
            const double ergebnis = s.j % 10 == 3 ? 0.0 : 250.0 + (s.j * 37 % 1500) / 10.0;
            Database::bindeUndFuehreAus(
                q, {e, mitglNr(s.mitglied), d, kl, imTeam ? d : QString(""), imTeam ? t.second : QString(""),
                    imTeam ? t.first : QString(""), imTeam ? VereinNr : QString(""), ergebnis,
                    s.j % 10 == 7 ? QStringLiteral("J") : QStringLiteral("N"), VereinNr, mitglNr(s.mitglied)});
        }
    }
    t.bestaetigen();
}

// The files must exist before the import reads them, and startsAnlegen runs only after the import
// has stored the master data.
Umgebung::Umgebung(const Groesse &g) : m_g(g), m_umgebung(std::make_unique<TestUmgebung>())
{
    const QString austausch = m_umgebung->ordner() + QStringLiteral("Austausch/");
    QDir().mkpath(austausch);
    dateienSchreiben(austausch, g);
    {
        Database db(QStringLiteral("saison_anlegen"));
        m_umgebung->oeffnen(db);
        TKemtSettings einstellungen;
        einstellungen.Connection = &db;
        einstellungen.SetProgramm(QStringLiteral("TALBRIX"));
        einstellungen.SetBenutzer(TKemtSettings::AlleBenutzer);
        einstellungen.SetAllUsers(true);
        TSettings ini(QStringLiteral("SKARBEL"), m_umgebung->ordner());
        // The import reads from the austausch folder; the remaining context fields stay empty or
        // null.
        StartdatenEinlesen einlesen(AustauschKontext{db, einstellungen, ini, austausch, {}, nullptr});
        einlesen.importieren();
        startsAnlegen(db, g);
    }
    datenmodulOeffnen();
    m_dm->settings().SetKlasse(QStringLiteral("N"));
}

void Umgebung::datenmodulSchliessen()
{
    // Clears the global only while it still points to this module, and does so before the reset,
    // so DataModule1 never points to a freed module.
    if (DataModule1 == m_dm.get())
        DataModule1 = nullptr;
    m_dm.reset();
}

void Umgebung::datenmodulOeffnen()
{
    // The global is set before DataModuleCreate runs, and the module starts on event 1.
    m_dm = std::make_unique<TDataModule1>(Settings(), QStringLiteral("saison"));
    DataModule1 = m_dm.get();
    m_dm->DataModuleCreate();
    m_dm->AktIdent = 1;
}

Umgebung::~Umgebung()
{
    // Unlike datenmodulSchliessen, this clears the global without checking what it points to.
    DataModule1 = nullptr;
    m_dm.reset();
}

Database &Umgebung::db()
{
    // Valid only while the data module is open; after datenmodulSchliessen, m_dm is empty.
    return m_dm->co_Skarbel();
}

QString Umgebung::ordner() const
{
    return m_umgebung->ordner();
}

} // namespace Saison
