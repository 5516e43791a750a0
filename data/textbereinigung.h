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

// "„😀“ (U+1F600)": a character (one or two UTF-16 units) as a message shows it, with its
// code for a box whose font lacks it; a control character or a lone half of a surrogate
// pair, which no box can show, by its code alone.
QString zeichenGezeigt(const QString &zeichen);

// „Müller“: a value from a file or from the user as a message quotes it. A value longer
// than 40 characters is cut there, marked with "…" and followed by its length, so a box
// never fills with it: „Mmmm…“ (10000 Zeichen). Control characters show as blanks. The
// conversion errors keep their own quotes: zitiert(text, u"'", u"'").
QString zitiert(const QString &wert, QStringView auf = u"„", QStringView zu = u"“");

// The text with every control character a blank, so a message box shows it readably.
QString steuerzeichenAlsBlank(QString text);
