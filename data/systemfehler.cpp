/*
 * Maps an errno value to a German sentence naming why a file operation failed. Related values
 * share one text. Any value not listed gets a generic lead-in with the number and the system's own
 * description.
 */
#include "systemfehler.h"

#include <cerrno>
#include <cstring>

QString SystemfehlerText(int fehlernummer)
{
    switch (fehlernummer) {
    case ENOSPC:
        return QStringLiteral("Auf dem Datenträger ist kein Platz mehr.");
    case EDQUOT:
        return QStringLiteral("Das Speicherkontingent auf dem Datenträger ist erschöpft.");
    case EFBIG:
        return QStringLiteral("Die Datei wird zu groß.");
    case EACCES:
    case EPERM:
        return QStringLiteral("Zugriff verweigert.");
    case EROFS:
        return QStringLiteral("Der Datenträger ist schreibgeschützt.");
    case ENOENT:
        return QStringLiteral("Die Datei oder der Ordner existiert nicht.");
    case ENOTDIR:
        return QStringLiteral("Ein Teil des Pfades ist kein Ordner.");
    case EISDIR:
        return QStringLiteral("Unter diesem Namen besteht bereits ein Ordner.");
    // ENOTEMPTY joins EEXIST: both mean a target name is already taken, as when a rename meets an
    // existing non-empty folder.
    case EEXIST:
    case ENOTEMPTY:
        return QStringLiteral("Unter diesem Namen besteht bereits ein Ordner oder eine Datei.");
    case EIO:
        return QStringLiteral("Ein- oder Ausgabefehler auf dem Datenträger.");
    case ENAMETOOLONG:
        return QStringLiteral("Der Dateiname ist zu lang.");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("Es sind zu viele Dateien geöffnet.");
    case EBUSY:
    case ETXTBSY:
        return QStringLiteral("Die Datei wird gerade benutzt.");
    case ELOOP:
        return QStringLiteral("Der Pfad enthält zu viele symbolische Verknüpfungen.");
    case EXDEV:
        return QStringLiteral("Die Datei kann nicht auf einen anderen Datenträger verschoben werden.");
    case ENOMEM:
        return QStringLiteral("Der Arbeitsspeicher reicht nicht aus.");
    default:
        // std::strerror gives its text in the C library's locale encoding, hence fromLocal8Bit; an
        // unlisted value such as 999 becomes "Systemfehler 999: " followed by that text.
        return QStringLiteral("Systemfehler %1: %2").arg(fehlernummer).arg(QString::fromLocal8Bit(std::strerror(fehlernummer)));
    }
}
