#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

// The federation member number: derived from the names and the birth month and year
// exactly as the organiser's programs derive it, so both sides arrive at the same number
// for the same person. Every detail that looks odd (the last character is never folded,
// the years 2000 to 2009 count like 2010 to 2019, ß has no capital) is part of the number.

// The Windows-1252 bytes the number is computed from: name and first name in upper case,
// umlauts and ß spelled out, everything but A-Z dropped - except the very last character,
// which stays as it is.
QByteArray VerbandsnummerText(const QString &name, const QString &vorname);

// The exclusive-or of all bytes; 0 for an empty text.
quint8 PruefByte(const QByteArray &text);

// The number as decimal text: 8 digits, or 9 (100000000 and up) in rare cases. A nine-digit
// number is a valid number and must be stored and written whole.
// name: the birth name when the member has one, else the surname.
QString VerbandsnummerBerechnen(const QString &name, const QString &vorname, qint16 jahr, qint16 monat,
                                qint16 zusatz = 0);
