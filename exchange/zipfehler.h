#pragma once

#include <QString>

struct zip_error;

// The reason libzip gives for a failure, in German, for the parentheses of a message that
// names the archive. `systemfehler` is the errno value libzip keeps beside read, write and
// open errors; it adds the system's reason where it says more (a full disk).
QString ZipFehlerText(int zipFehler, int systemfehler = 0);

// The same for an error record of libzip.
QString ZipFehlerText(const zip_error *fehler);
