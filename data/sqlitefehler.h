#pragma once

#include <QString>

// The German reason for an SQLite result code (primary or extended) that a club officer
// can meet: a locked, read-only or damaged database, a full disk. Empty for the others,
// whose engine text is shown as it is.
QString SqliteFehlerText(int code);
