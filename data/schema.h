#pragma once

#include <QString>
#include <QStringList>

class Database;

// The delivered database: the schema script of the eight data tables.
namespace Schema {

// The statements of the script, comments removed, one per entry.
QStringList anweisungen();

// The names of the eight data tables the script creates, in script order.
QStringList datentabellen();

// Creates the eight data tables in an empty database, in one transaction.
void datentabellenAnlegen(Database &db);

// Creates the settings table when it is missing.
void einstellungenAnlegen(Database &db);

// The statement that creates the settings table.
QString einstellungenSql();

} // namespace Schema

namespace Schema {

// Brings the result columns (ERGEBNIS.Ergebnis, DISKLA.ErgebEinzel, DISKLA.ErgebMannsch) to
// DECIMAL(6,1) NOT NULL DEFAULT 0. SQLite cannot alter a column: a table whose column has
// another declared type or takes NULL is rebuilt from the schema script with its rows, the
// values turned into numbers and a missing value into 0. A table already in that shape is
// left untouched.
void dezimalspaltenSicherstellen(Database &db);

// Files of earlier versions hold indexes in the order of a NOCASE collation of the
// program's own (German, umlauts folded), which other SQLite tools cannot reproduce: they
// report the indexes broken and break them further on every change. Rebuilding every index
// with SQLite's own collations makes the file an ordinary SQLite file; the rows stay.
void indexeNeuAufbauen(Database &db);

} // namespace Schema
