#pragma once

#include <QByteArrayView>
#include <QList>
#include <QString>

struct sqlite3;

// Text semantics of the club database: compare without regard to case (umlauts included)
// and sort in German order (Ä with A). The same rules serve SQL (through the functions and
// the collation registered on each connection) and in-memory filters of datasets.
namespace TextRegeln {

int vergleichen(const QString &a, const QString &b);
bool gleich(const QString &a, const QString &b); // vergleichen() == 0

// Most names (ASCII letters, digits, spaces, hyphens, the umlauts ä, ö, ü and ß) have weights
// that give vergleichen()'s order without the collator: a sort of thousands of names takes
// them once per name. Appends a text's weights and returns true; false, with nothing
// appended, for a text with any other character (that one compares with vergleichen()).
bool gewichteAnhaengen(QByteArrayView utf8, QList<quint16> &gewichte);
// vergleichen() of two texts by their weights.
int gewichteVergleichen(const quint16 *a, qsizetype laengeA, const quint16 *b, qsizetype laengeB);

// SQL LIKE: '%' any run, '_' one character, without regard to case.
bool passt(const QString &text, const QString &muster, QChar escape = QChar());

// Registers LIKE, UPPER, LOWER and the collation DEUTSCH on one SQLite connection. The
// schema names only SQLite's own collations, so other SQLite tools read and change the file
// without harm; queries that must sort or compare names the German way say COLLATE DEUTSCH.
void registrieren(sqlite3 *handle);

} // namespace TextRegeln
