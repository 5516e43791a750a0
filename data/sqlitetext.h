#pragma once

#include <QString>

struct sqlite3;

// Text semantics of the club database: compare without regard to case (umlauts included)
// and sort in German order (Ä with A). The same rules serve SQL (through the functions and
// the collation registered on each connection) and in-memory filters of datasets.
namespace TextRegeln {

int vergleichen(const QString &a, const QString &b);
inline bool gleich(const QString &a, const QString &b) { return vergleichen(a, b) == 0; }

// SQL LIKE: '%' any run, '_' one character, without regard to case.
bool passt(const QString &text, const QString &muster, QChar escape = QChar());

// Registers LIKE, UPPER, LOWER and the collation NOCASE (which every text column of the
// schema uses) on one SQLite connection.
void registrieren(sqlite3 *handle);

} // namespace TextRegeln
