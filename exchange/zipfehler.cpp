/*
 * Turns a libzip error code into a German message. Codes whose cause lies in the file system
 * (rename, close, seek, tell, read, write, open, temporary file, remove) build a reason, and the
 * system's text is appended to it. Every other known code returns its fixed text at once, and an
 * unknown code returns its number. The zip_error overload passes a system code only when libzip
 * marks it as an errno value.
 */
#include "zipfehler.h"

#include "systemfehler.h"

#include <zip.h>

QString ZipFehlerText(int zipFehler, int systemfehler)
{
    // Only the cases that break out of the switch fill this text. The returning cases never reach
    // the suffix below.
    QString grund;
    switch (zipFehler) {
    case ZIP_ER_OK:
        return QStringLiteral("Kein Fehler.");
    case ZIP_ER_MULTIDISK:
        return QStringLiteral("Archive über mehrere Datenträger werden nicht unterstützt.");
    case ZIP_ER_RENAME:
        grund = QStringLiteral("Die temporäre Datei kann nicht umbenannt werden.");
        break;
    case ZIP_ER_CLOSE:
        grund = QStringLiteral("Das Archiv kann nicht geschlossen werden.");
        break;
    // Seek and position failures are reported as read errors.
    case ZIP_ER_SEEK:
    case ZIP_ER_TELL:
    case ZIP_ER_READ:
        grund = QStringLiteral("Lesefehler.");
        break;
    case ZIP_ER_WRITE:
        grund = QStringLiteral("Schreibfehler.");
        break;
    case ZIP_ER_CRC:
        return QStringLiteral("Prüfsummenfehler (CRC): der Inhalt ist beschädigt.");
    case ZIP_ER_ZIPCLOSED:
        return QStringLiteral("Das Archiv wurde bereits geschlossen.");
    case ZIP_ER_NOENT:
        return QStringLiteral("Die Datei existiert nicht.");
    case ZIP_ER_EXISTS:
        return QStringLiteral("Die Datei ist bereits vorhanden.");
    case ZIP_ER_OPEN:
        grund = QStringLiteral("Die Datei kann nicht geöffnet werden.");
        break;
    case ZIP_ER_TMPOPEN:
        grund = QStringLiteral("Die temporäre Datei kann nicht angelegt werden.");
        break;
    case ZIP_ER_ZLIB:
    // A zlib failure and corrupt compressed data share one message.
    case ZIP_ER_COMPRESSED_DATA:
        return QStringLiteral("Die komprimierten Daten sind beschädigt.");
    case ZIP_ER_MEMORY:
        return QStringLiteral("Der Arbeitsspeicher reicht nicht aus.");
    case ZIP_ER_CHANGED:
        return QStringLiteral("Der Eintrag wurde geändert.");
    case ZIP_ER_COMPNOTSUPP:
        return QStringLiteral("Die Kompressionsmethode wird nicht unterstützt.");
    case ZIP_ER_EOF:
        return QStringLiteral("Das Archiv endet vorzeitig.");
    case ZIP_ER_INVAL:
        return QStringLiteral("Ungültiges Argument.");
    case ZIP_ER_NOZIP:
        return QStringLiteral("Die Datei ist kein ZIP-Archiv.");
    case ZIP_ER_INTERNAL:
        return QStringLiteral("Interner Fehler der ZIP-Bibliothek.");
    case ZIP_ER_INCONS:
        return QStringLiteral("Das ZIP-Archiv ist in sich widersprüchlich (beschädigt).");
    case ZIP_ER_REMOVE:
        grund = QStringLiteral("Die Datei kann nicht gelöscht werden.");
        break;
    case ZIP_ER_DELETED:
        return QStringLiteral("Der Eintrag wurde gelöscht.");
    case ZIP_ER_ENCRNOTSUPP:
        return QStringLiteral("Die Verschlüsselungsmethode wird nicht unterstützt.");
    case ZIP_ER_RDONLY:
        return QStringLiteral("Das Archiv ist schreibgeschützt.");
    case ZIP_ER_NOPASSWD:
        return QStringLiteral("Der Eintrag ist verschlüsselt; es wurde kein Kennwort angegeben.");
    case ZIP_ER_WRONGPASSWD:
        return QStringLiteral("Das Kennwort ist falsch.");
    case ZIP_ER_OPNOTSUPP:
        return QStringLiteral("Der Vorgang wird nicht unterstützt.");
    case ZIP_ER_INUSE:
        return QStringLiteral("Das Archiv wird noch benutzt.");
    case ZIP_ER_CANCELLED:
        return QStringLiteral("Der Vorgang wurde abgebrochen.");
    default:
        // Example: a code not listed here, such as 99, gives "ZIP-Fehler 99.".
        return QStringLiteral("ZIP-Fehler %1.").arg(zipFehler);
    }
    // Read, write and open errors carry the system's reason, which says what went wrong.
    if (systemfehler != 0)
        grund += u' ' + SystemfehlerText(systemfehler);
    // With systemfehler 0 the reason stands alone.
    return grund;
}

QString ZipFehlerText(const zip_error *fehler)
{
    // For any other error type the second code is not treated as an errno. The 0 keeps
    // SystemfehlerText out of the message.
    const int system = zip_error_system_type(fehler) == ZIP_ET_SYS ? zip_error_code_system(fehler) : 0;
    return ZipFehlerText(zip_error_code_zip(fehler), system);
}
