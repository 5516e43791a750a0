/*
 * Checks and normalizes a start's entries before posting: the maximum result for a discipline and
 * class, the result range and rounding to tenths, the withdrawal flag, upper-casing and the
 * Windows-1252 character check. Results are compared and rounded as whole tenths, so
 * floating-point noise cannot tip a limit.
 */
#include "startpruefung.h"

#include "database.h"
#include "fehler.h"
#include "textbereinigung.h"
#include "win1252.h"

#include <QtMath>

namespace StartPruefung {

namespace {

constexpr qint64 hoechsteZehntel = 999999; // 99999,9

qint64 zehntel(double wert)
{
    // qRound64 rounds halves away from zero; 12.34 gives 123 tenths.
    return qRound64(wert * 10.0);
}

} // namespace

double Hoechstergebnis(Database &db, int ident, const QString &disziplin, const QString &klasse)
{
    const QVariant wert = db.wert(QStringLiteral("SELECT ErgebEinzel FROM DISKLA WHERE Ident = ? AND Disziplin = ? "
                                                 "AND Klasse = ?"),
                                  {ident, disziplin, klasse});
    // With no DISKLA row the maximum is 0.0.
    return wert.isNull() ? 0.0 : wert.toDouble();
}

void ErgebnisPruefen(double ergebnis, double hoechstwert)
{
    // Compared in tenths: 10.04 against a maximum of 10.0 gives 100 against 100 and passes.
    if (zehntel(ergebnis) > zehntel(hoechstwert))
        throw Fehler(QStringLiteral("Das eingegebene Ergebnis ist zu groß"));
    // The rounded value is discarded; the call only throws for a result outside 0 to 99999.9.
    ErgebnisRunden(ergebnis);
}

double ErgebnisRunden(double ergebnis)
{
    const qint64 z = zehntel(ergebnis);
    if (z < 0 || z > hoechsteZehntel)
        throw EingabeFehler(QStringLiteral("Das Ergebnis muss zwischen 0 und 99999,9 liegen."));
    return double(z) / 10.0;
}

QString AbmeldungLesen(const QString &text)
{
    // An empty withdrawal counts as "N"; lower-case "j" and "n" are accepted.
    if (text.isEmpty())
        return QStringLiteral("N");
    const QString gross = text.toUpper();
    if (gross != QLatin1String("J") && gross != QLatin1String("N"))
        throw Fehler(QStringLiteral("Die eingegebene Abmeldung ist fehlerhaft"));
    return gross;
}

QString Gross(const QString &text)
{
    return Win1252::gross(text);
}

void ZeichensatzPruefen(const QString &text, const QString &feldname)
{
    const QString zeichen = Win1252::ersteUndarstellbare(text);
    if (zeichen.isNull())
        return;
    throw EingabeFehler(QStringLiteral("Das Zeichen %1 im Feld „%2“ kann nicht gespeichert werden:\n"
                                       "die Austauschdateien des Verbandes kennen es nicht (Zeichensatz Windows-1252).")
                            .arg(zeichenGezeigt(zeichen), feldname));
}

} // namespace StartPruefung
