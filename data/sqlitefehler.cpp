/*
 * Turns an SQLite result code into a German sentence for the user, or an empty string when the
 * code has no text of its own. The one extended code with a text of its own is checked first.
 * Every other code is reduced to its primary code and looked up in a switch.
 */
#include "sqlitefehler.h"

#include <sqlite3.h>

QString SqliteFehlerText(int code)
{
    // The file under the database's name is no longer the one opened: writing on would
    // go into a file that is gone, so the engine refuses to write ("read-only").
    if (code == SQLITE_READONLY_DBMOVED)
        return QStringLiteral("Die Datenbankdatei wurde verschoben, ersetzt oder gelöscht, während das Programm mit ihr "
                              "arbeitete. Bitte beenden Sie das Programm und starten Sie es neu.");
    // An extended code keeps its primary code in the low byte, so masking lets any SQLITE_IOERR_*
    // or SQLITE_BUSY_* variant share its primary code's text.
    switch (code & 0xFF) {
    case SQLITE_READONLY:
        return QStringLiteral("Die Datenbank ist schreibgeschützt und kann nicht geändert werden.");
    case SQLITE_BUSY:
        return QStringLiteral("Die Datenbank ist gesperrt: ein anderes Programm arbeitet gerade mit ihr.");
    case SQLITE_LOCKED:
        return QStringLiteral("Die Datenbank ist gesperrt.");
    case SQLITE_FULL:
        return QStringLiteral("Auf dem Datenträger ist kein Platz mehr.");
    case SQLITE_NOTADB:
        return QStringLiteral("Die Datei ist keine gültige Datenbank.");
    case SQLITE_CORRUPT:
        return QStringLiteral("Die Datei ist keine gültige Datenbank: sie ist beschädigt.");
    case SQLITE_CANTOPEN:
        return QStringLiteral("Die Datenbankdatei kann nicht geöffnet werden.");
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return QStringLiteral("Zugriff verweigert.");
    case SQLITE_IOERR:
        return QStringLiteral("Ein- oder Ausgabefehler beim Zugriff auf die Datenbank.");
    case SQLITE_NOMEM:
        return QStringLiteral("Der Arbeitsspeicher reicht nicht aus.");
    case SQLITE_TOOBIG:
        return QStringLiteral("Der Wert ist zu groß für die Datenbank.");
    case SQLITE_INTERRUPT:
        return QStringLiteral("Der Vorgang wurde abgebrochen.");
    // Also reached by SQLITE_OK and by every unlisted code; the header says the engine's own text
    // is shown then.
    default:
        return {};
    }
}
