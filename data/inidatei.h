#pragma once

#include <QString>

// An INI file as Windows profile functions treat it: "[Abschnitt]" lines and
// "Schluessel=Wert" lines, names compared without regard to case, values taken as they
// stand (no escapes, no lists; blanks around the '=' and at the line's end are dropped).
//
// Nothing is cached: every read parses the file afresh and every write rewrites it at
// once, so two instances (or a hand edit) never disagree. A write keeps every other line
// (sections, keys, comments, unknown lines) where it was, and replaces the file atomically,
// so a crash leaves either the old or the new file. The file is written as UTF-8; a file
// that is not valid UTF-8 is read as Windows-1252. A missing, unreadable or damaged file
// reads as empty.
class IniDatei
{
public:
    explicit IniDatei(QString pfad);

    const QString &pfad() const { return m_pfad; }

    // The value of the key, or the default when the section or key is missing.
    // A key that is present with nothing after the '=' reads as "".
    QString lesen(const QString &abschnitt, const QString &schluessel, const QString &vorgabe) const;
    // The value as a decimal number (or "0x"/"$" hexadecimal); the default when the key is
    // missing or its value is not a number.
    int ganzzahlLesen(const QString &abschnitt, const QString &schluessel, int vorgabe) const;

    // Writes the key, creating the file and the section when needed. Line breaks in the
    // value become blanks, so a value can never smuggle in lines of its own.
    // Raises a Fehler when the file cannot be written.
    void schreiben(const QString &abschnitt, const QString &schluessel, const QString &wert);
    void ganzzahlSchreiben(const QString &abschnitt, const QString &schluessel, int wert);

private:
    QString m_pfad;
};
