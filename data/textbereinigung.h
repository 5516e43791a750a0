#pragma once

#include <QString>

// Blanks and control characters removed at both ends / at the start, as the old string
// routines did it (everything up to the blank counts).
QString getrimmt(const QString &text);
QString linksGetrimmt(const QString &text);

// A control character: below a blank, DEL and 0x80-0x9F. No exchange file, file name or
// printed text holds one; Windows-1252's undefined bytes decode to the last ones.
inline bool istSteuerzeichen(QChar c)
{
    const char16_t u = c.unicode();
    return u < 0x20 || (u >= 0x7F && u <= 0x9F);
}

// "U+000A": a character's code as a message names it.
QString zeichencode(QChar c);

// The text with every control character a blank, so a message box shows it readably.
QString steuerzeichenAlsBlank(QString text);
