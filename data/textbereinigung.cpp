/*
 * Small text helpers for messages: trimming blanks and control codes, naming a character by its
 * code point, and quoting user values shortened to 40 UTF-16 units with control characters
 * blanked.
 */
#include "textbereinigung.h"

namespace {

bool istLeerOderSteuerzeichen(QChar c)
{
    // Everything up to and including U+0020 counts, so trimming removes tabs and line breaks but
    // not DEL or 0x80-0x9F, which istSteuerzeichen() does include.
    return c.unicode() <= u' ';
}

constexpr qsizetype hoechstensZitiert = 40;

} // namespace

QString linksGetrimmt(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && istLeerOderSteuerzeichen(text.at(i)))
        ++i;
    return text.mid(i);
}

QString getrimmt(const QString &text)
{
    qsizetype ende = text.size();
    while (ende > 0 && istLeerOderSteuerzeichen(text.at(ende - 1)))
        --ende;
    // The right end is cut first, then the left via linksGetrimmt(); a text of only blanks ends up
    // empty.
    return linksGetrimmt(text.left(ende));
}

QString zeichencode(QChar c)
{
    return QStringLiteral("U+%1").arg(c.unicode(), 4, 16, QChar(u'0')).toUpper();
}

QString steuerzeichenAlsBlank(QString text)
{
    for (QChar &c : text) {
        if (istSteuerzeichen(c))
            c = u' ';
    }
    return text;
}

QString zeichenGezeigt(const QString &zeichen)
{
    if (zeichen.isEmpty())
        return {};
    const bool paar = zeichen.size() == 2 && zeichen.at(0).isHighSurrogate() && zeichen.at(1).isLowSurrogate();
    const char32_t wert = paar ? QChar::surrogateToUcs4(zeichen.at(0), zeichen.at(1)) : zeichen.at(0).unicode();
    const QString code = QStringLiteral("U+%1").arg(static_cast<uint>(wert), 4, 16, QChar(u'0')).toUpper();
    const bool zeigbar = paar || (!zeichen.at(0).isSurrogate() && !istSteuerzeichen(zeichen.at(0)));
    return zeigbar ? QStringLiteral("„%1“ (%2)").arg(zeichen, code) : code;
}

QString zitiert(const QString &wert, QStringView auf, QStringView zu)
{
    if (wert.size() <= hoechstensZitiert)
        return auf.toString() + steuerzeichenAlsBlank(wert) + zu.toString();
    // Never cut a character in two.
    qsizetype schnitt = hoechstensZitiert;
    // Length counts UTF-16 units: if unit 40 opens a surrogate pair, the cut moves to 39 so no
    // half pair is shown.
    if (wert.at(schnitt - 1).isHighSurrogate())
        --schnitt;
    return auf.toString() + steuerzeichenAlsBlank(wert.left(schnitt)) + u'…' + zu.toString()
           + QStringLiteral(" (%1 Zeichen)").arg(wert.size());
}
