#pragma once

#include <QString>

class Database;
class TKemtSettings;

// A small club database for the shared rules and the forms built on them: one event with
// classes (the handicap classes "90"/"92" included), disciplines, admission rows with team
// disciplines reached through one, two and three hops, and members chosen to sit at the
// borders of the classes. The sport year is 2024. No starts: tests add their own.
//
// Classes of event 1 (sex, handicap code, ages in 2024, higher classes):
//   10 M N 21-40 | 11 W N 21-40 | 20 M N 41-55 | 21 W N 41-55 | 25 M N 46-99 (overlaps 20)
//   50 M N 18-20 "10,20," | 51 W N 18-20 "11," | 90 M K 0-99 | 92 M R 0-99
// Disciplines and admissions (AbwEKlasse / AbwMKlasse / MDisziplin):
//   110 Luftgewehr:        10 "10,"/"10,"  11 "11,10,"/"10,"  20 "20,10,"/"20,10,"  21 "21,11,"/"20,"
//                          50 "50,"/"XX,"  51 "51,"/"XX,"  90 "90,"/"XX,"
//   111 LG Auflage:        25 "25,"/"25,"  92 "92,"/"XX,"
//   120 Luftpistole:       10 "10,"/"XX,"->121   20 "20,"/"20,"
//   121 LP Mannschaft:     10 "10,"/"10,20,"
//   130/131/132 KK liegend: 10 "XX,"->131, "XX,"->132, "10,"     (two hops land on 132)
//   140/141/142/143 KK 3x20: 10 "XX,"->141->142->143, 143 "10,"   (the third hop is never made)
//   150 Sportpistole:      10 "10,"/"XX,"->159 (no row for 159)
//   160 Zimmerstutzen:     20 "25,"/"XX," (no row for class 25)
// Event 2 has one discipline 110 and no classes.
namespace RegelFixture {

inline constexpr int Veranstaltung = 1;
inline constexpr int AndereVeranstaltung = 2;
inline constexpr int Sportjahr = 2024;
inline const QString VereinNr = QStringLiteral("4711");

// Members (number, sex, handicap, year of birth, higher class):
inline const QString Adler = QStringLiteral("00000001");  // M N 2003: age 21, lower border of 10
inline const QString Brand = QStringLiteral("00000002");  // M N 1984: age 40, upper border of 10
inline const QString Christ = QStringLiteral("00000003"); // M N 1983: age 41, class 20
inline const QString Dorn = QStringLiteral("00000004");   // M N 2004: age 20, junior 50
inline const QString Eck = QStringLiteral("00000005");    // W N 1990: class 11
inline const QString Fink = QStringLiteral("00000006");   // M N 1970: age 54, in 20 and 25
inline const QString Gast = QStringLiteral("00000007");   // W R 1994: handicap class 92
inline const QString Hahn = QStringLiteral("00000008");   // M K 1985: handicap class 90
inline const QString Igel = QStringLiteral("00000009");   // M N 2005, higher class 10
inline const QString Jung = QStringLiteral("00000010");   // M N 2005, higher class 77 (no such class)
inline const QString Kern = QStringLiteral("00000011");   // M, handicap code empty, 1990
inline const QString Lind = QStringLiteral("00000012");   // M N, year of birth "19x0"
inline const QString Moor = QStringLiteral("00000013");   // W N 2010: age 14, no class
inline const QString Nagel = QStringLiteral("00000014");  // M K 1974: age 50, higher class 92
inline const QString Ohm = QStringLiteral("00000015");    // M N 1960: age 64, class 25 only

// Fills an empty delivered database (with EINSTELLUNGEN) with the club, the events, the
// master data, the members and the sport year.
void anlegen(Database &db);

// Points a settings store at the database as the data module does (program TALBRIX, all users).
void einstellungenVerbinden(TKemtSettings &einstellungen, Database &db);

void sportjahrSetzen(Database &db, int jahr);

void mitgliedAnlegen(Database &db, const QString &nr, const QString &name, const QString &vorname,
                     const QString &jahrgang, const QString &geschlecht, const QString &behindert,
                     const QString &hlKlasse = QString());

struct Start
{
    QString mitglNr;
    QString disziplin;
    QString eKlasse;
    QString mannschNr = QStringLiteral("");
    QString mKlasse = QStringLiteral("");
    QString mDisziplin = QStringLiteral("");
    QString mVereinNr = QStringLiteral("");
    int ident = Veranstaltung;
    double ergebnis = 0;
};
void startAnlegen(Database &db, const Start &start);

} // namespace RegelFixture
