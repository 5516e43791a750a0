#pragma once

#include "textbereinigung.h"

#include <QString>
#include <QStringList>

class Dataset;
class TSettings;

// Small routines that several forms share: results with a decimal comma whatever the
// system's locale, the member search, fields of exchange-file lines, the remembered
// exchange folders and the clean-up of leftover list files.

// A result text ("95,5", "0095", ",5") as a value with one decimal. Leading zeros are
// dropped, the text is read with a decimal comma (no thousands separators) whatever the
// system's locale, and the value is rounded the way the old program did it in binary
// floating point, so a 5 in the second decimal usually rounds down ("95,45" gives 95.4)
// but not always ("0,05" gives 0.1).
// Raises a Fehler "'<text>' ist kein gültiger Gleitkommawert" for a text that is not a number.
double ErgebnisLesen(const QString &text);

// The value (to four decimals) in its shortest form with a decimal comma:
// 95.5 -> "95,5", 100 -> "100", 0.25 -> "0,25".
QString ZahlFormatieren(double wert);

// Splits a search text into two LIKE patterns at the first ',' (else the first blank):
// "Müller, Hans" and "Müller Hans" give "Müller%" and "Hans%", "Müller" gives "Müller%"
// and "%". Leading blanks go, trailing blanks stay.
void SuchtextZerlegen(const QString &suchtext, QString &name, QString &vorname);

// Closes the member dataset, makes it the members whose Name and Vorname match the LIKE
// patterns (all members when name is empty), ordered by name and first name, and opens
// it. The patterns are bound, never spliced. Database errors reach the caller.
void MitgliederAbfrage(Dataset &dataset, const QString &name, const QString &vorname);
// The order of member lists: name, then first name (Dataset::setReihenfolge()).
QStringList mitgliederReihenfolge();

// The next field of a line whose fields end in '|', from position pos (counted from 1),
// trimmed of blanks and control characters; pos moves behind the '|' and is returned.
// Without a further '|' the field is empty and pos returns to 1.
int NaechstesFeld(const QString &zeile, QString &feld, int &pos);

// The remembered exchange folder (input when ein is true, else output), ending in '/'.
QString LaufwerkLesen(bool ein);
QString LaufwerkLesen(bool ein, const TSettings &settings);

// The folder with a trailing '/' (a root stays as it is); "" stays "".
QString OrdnerMitSchraegstrich(const QString &ordner);

// Deletes the leftover list files in the folder and its subfolders: files whose path below
// the folder reads exactly ".LST" from its first '.', so "x.LST" and "Sub/x.LST" go, while
// "x.lst", "x.LST.bak", "a.b.LST" and files in folders with a '.' in their name stay.
// Symbolic links are never followed, the folder itself included. A missing folder and
// failed deletions are ignored.
// The caller shows the busy cursor: this layer has no widgets.
void ListenDateienLoeschen(const QString &ordner);
void OrdnerBereinigen(const QString &ordner);
