#pragma once

#include <QString>

// "Beside the program": the folder of the executable, or the user's data folder for an
// installed program. The INI file, DB/ and Daten/ are found here. Tests point it at a
// temporary folder.
namespace Programmordner {

// The file the package installs beside the executable: the program is installed, wherever
// it lies, and keeps every user's data (root's too) in that user's data folder.
inline constexpr char KennungInstalliert[] = "kadrelon-installiert";

// The folder with a trailing '/'. Throws Fehler, naming the folder, when an installed
// program cannot make the user's data folder.
QString pfad();

// Sets the folder (tests; an empty text returns to the default).
void setzen(const QString &ordner);

// Sets the folder the program runs from, in place of the executable's (tests; an empty text
// returns to the executable's folder).
void programmSetzen(const QString &programm);

// The folder for a program in the folder `programm`: that folder itself, unless it carries
// the mark of an installed program or cannot be written. Otherwise the user's data folder
// skarbel/ in $XDG_DATA_HOME where that is an absolute path, else in $HOME/.local/share; a
// missing one is made with mode 0700 (its missing parents too), and the delivered database
// DB/Skarbel.mdb is copied into it once, with mode 0600. Throws Fehler when it cannot be made.
QString ermitteln(const QString &programm);

} // namespace Programmordner
