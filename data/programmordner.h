#pragma once

#include <QString>

// "Beside the program": the folder of the executable, or the per-user data folder when
// the executable's folder cannot be written (an installed program). The INI file, DB/ and
// Daten/ are found here. Tests point it at a temporary folder.
namespace Programmordner {

// The folder with a trailing '/'.
QString pfad();

// Sets the folder (tests; an empty text returns to the default).
void setzen(const QString &ordner);

} // namespace Programmordner
