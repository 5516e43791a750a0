#pragma once

#include <QByteArray>
#include <QChar>
#include <QString>

// The organiser's files and the RTF output are Windows-1252 bytes; the program's
// upper case follows that code page (ä -> Ä, ß stays ß).
namespace Win1252 {

// True when every character of the text has a Windows-1252 byte.
bool darstellbar(const QString &text);

// The first character that Windows-1252 cannot hold, whole (one beyond U+FFFF takes two
// UTF-16 units), or a null QString.
QString ersteUndarstellbare(const QString &text);

// Encodes the text; a character without a byte becomes '?'. Check darstellbar() first
// where a lost character matters.
QByteArray kodieren(const QString &text);

// Decodes Windows-1252 bytes (every byte has a character).
QString dekodieren(const QByteArray &bytes);

// Upper case of one character / a text as the Windows-1252 table has it.
QChar gross(QChar c);
QString gross(const QString &text);

} // namespace Win1252
