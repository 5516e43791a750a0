#pragma once

#include <QString>

class Database;

// The entry rules of a start that both the results grid and the overview grids apply.
namespace StartPruefung {

// The maximum individual result of the discipline and class in the event (ErgebEinzel of
// DISKLA); 0 when there is no row or no value.
double Hoechstergebnis(Database &db, int ident, const QString &disziplin, const QString &klasse);

// Refuses a result above the maximum ("Das eingegebene Ergebnis ist zu groß"); equal passes.
// Both are compared as one-decimal values, exactly. The range 0 .. 99999,9 is checked too.
void ErgebnisPruefen(double ergebnis, double hoechstwert);

// The result rounded to one decimal; refuses values outside 0 .. 99999,9.
double ErgebnisRunden(double ergebnis);

// The withdrawal mark as stored: empty gives "N", "j"/"n" their upper case; anything else
// is refused with "Die eingegebene Abmeldung ist fehlerhaft".
QString AbmeldungLesen(const QString &text);

// Upper case after the Windows-1252 table (ä -> Ä, ß stays).
QString Gross(const QString &text);

// Refuses text that the organiser's files (Windows-1252) cannot hold, naming the field.
void ZeichensatzPruefen(const QString &text, const QString &feldname);

} // namespace StartPruefung
