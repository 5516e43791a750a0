#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

class Database;
class TSettings;

// The numbers a member carries.
//
// The computed number is the federation member number of the person (VerbandsnummerBerechnen
// from the birth name or the name, the first name, the year and the month of birth). Two
// people whose data give the same number (namesakes) are told apart by the federation with
// an addition: the second carries the computed number plus 1, the next plus 2, up to 9.
// The member keeps its addition in UZeichen, so every later save arrives at its own number
// again instead of at its namesake's.
//
// A new member is stored under a provisional number until its first edit gives it its own.

// The computed number (addition 0): 8 digits, 9 in rare cases.
QString BerechneteNummer(const QString &name, const QString &gebName, const QString &vorname, int jahr, int monat);

// The computed number plus the addition, with at least 8 digits. A nine-digit number stays whole.
QString NummerMitZusatz(const QString &berechnet, int zusatz);

// A whole number as the old program's conversion read it: leading blanks, an optional sign and
// decimal digits. Anything else raises the conversion error "'<text>' ist kein gültiger Integerwert".
qint64 GanzzahlLesen(const QString &text);

// How far a stored number lies above the computed one: 0 to 9, or nothing when it is no
// federation number of this person (not a whole number, below it, or more than 9 above it).
std::optional<int> ZusatzDerNummer(const QString &nummer, const QString &berechnet);

// The number typed for a new member: 0 when it equals the computed number character for
// character, 1 to 9 when its value lies that far above it (a namesake), nothing when it does
// not match. A text that is not a whole number raises the conversion error.
std::optional<int> AusweisnummerPruefen(const QString &getippt, const QString &berechnet);

// Advances the provisional-number counter (INI section Mitglied, key PseudoNr; 0 when empty or
// not a number) and returns the new number as 8 digits with leading zeros. A number that a
// member already holds is passed over, so a counter that was reset cannot collide.
QString PseudoNrVergeben(TSettings &settings, Database &db);
