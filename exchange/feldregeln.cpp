/*
 * Decides whether a value can be written into a field of an exchange file and, if not, returns the
 * German sentence that explains why. For a text field the checks run in a fixed order: forbidden
 * characters, then the Windows-1252 character set, then width, then an integer test, and only the
 * first failure is reported. A number field is checked only against its inclusive range.
 */
#include "feldregeln.h"

#include "textbereinigung.h"
#include "win1252.h"

namespace {

QString nichtAusgebbar(const QString &wert, const char *feld, const QString &grund)
{
    // Each text-field message shares this frame, with the quoted value, the field name and the
    // reason.
    return QStringLiteral("Der Wert %1 im Feld %2 kann nicht in eine Austauschdatei geschrieben werden: %3")
        .arg(zitiert(wert), QString::fromUtf8(feld), grund);
}

} // namespace

namespace Austauschformat {

QString zeichenBeschreibung(QChar c)
{
    const QString code = zeichencode(c);
    // Only these five characters get a name added; other control characters are shown by their
    // code alone.
    switch (c.unicode()) {
    case 0x00: return code + QStringLiteral(" (Nullzeichen)");
    case 0x09: return code + QStringLiteral(" (Tabulator)");
    case 0x0A: return code + QStringLiteral(" (Zeilenvorschub)");
    case 0x0D: return code + QStringLiteral(" (Wagenrücklauf)");
    case 0x7F: return code + QStringLiteral(" (Löschzeichen DEL)");
    default: return code;
    }
}

bool passt(const Textfeld &feld, const QString &wert)
{
    // Width is counted after trimming, so "  AB  " fits a field of width 2.
    return getrimmt(wert).size() <= feld.breite;
}

bool alsGanzzahl(const QString &wert, int &zahl)
{
    bool ok = false;
    // Base 10 is fixed; a value that does not parse sets zahl to 0 and returns false.
    zahl = getrimmt(wert).toInt(&ok, 10);
    return ok;
}

QString ausgabeverstoss(const Textfeld &feld, const QString &wert)
{
    // The first offending character decides. '|' and line breaks are tested before
    // istSteuerzeichen() so that they get their own reason.
    for (const QChar c : wert) {
        if (c == u'|')
            return nichtAusgebbar(wert, feld.name, QStringLiteral("das Zeichen „|“ trennt dort die Felder."));
        if (c == u'\r' || c == u'\n')
            return nichtAusgebbar(wert, feld.name, QStringLiteral("ein Zeilenumbruch trennt dort die Zeilen."));
        if (istSteuerzeichen(c))
            return nichtAusgebbar(wert, feld.name,
                                  QStringLiteral("das Steuerzeichen %1 darf dort nicht stehen.").arg(zeichenBeschreibung(c)));
    }
    const QString fremd = Win1252::ersteUndarstellbare(wert);
    if (!fremd.isNull())
        return nichtAusgebbar(wert, feld.name,
                              QStringLiteral("das Zeichen %1 gibt es im Zeichensatz Windows-1252 nicht.").arg(zeichenGezeigt(fremd)));
    if (!passt(feld, wert))
        return nichtAusgebbar(wert, feld.name,
                              QStringLiteral("er ist %1 Zeichen lang, das Feld fasst höchstens %2 Zeichen.")
                                  .arg(getrimmt(wert).size())
                                  .arg(feld.breite));
    int zahl = 0;
    if (feld.ganzzahl && !alsGanzzahl(wert, zahl))
        return nichtAusgebbar(wert, feld.name, QStringLiteral("er ist keine ganze Zahl."));
    return {};
}

QString ausgabeverstoss(const Zahlfeld &feld, int wert)
{
    // Both bounds are inclusive; the defaults are the qint16 limits -32768 and 32767.
    if (wert >= feld.kleinste && wert <= feld.groesste)
        return {};
    return QStringLiteral("Der Wert %1 im Feld %2 kann nicht in eine Austauschdatei geschrieben werden: er liegt "
                          "außerhalb des zulässigen Bereichs (%3 bis %4).")
        .arg(wert)
        .arg(QString::fromUtf8(feld.name))
        .arg(feld.kleinste)
        .arg(feld.groesste);
}

} // namespace Austauschformat
