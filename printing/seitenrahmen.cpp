/*
 * Builds the page header and footer that every printed list shares and installs them on a report
 * writer as two callbacks. aus fills a Seitenrahmen from the settings and a given version, and
 * anwenden copies it into lambdas that first move the writer to its first or last line and then
 * call SeitenKopf or SeitenFuss. The footer prints the print time in the program's locale, with a
 * four-digit year and a time format without zone letters. TitelUndVerein prints the centred title
 * block that a report places under the header.
 */
#include "seitenrahmen.h"

#include "berichtsschreiber.h"
#include "settings.h"
#include "stammdaten.h"

#include <QLocale>

namespace {

// The locale's long time format without its time zone: "um 14:07:09 Uhr", not
// "um 14:07:09 MEZ Uhr". Quoted literals of the format stay as they are.
QString langeUhrzeitOhneZone(const QLocale &ort)
{
    const QString format = ort.timeFormat(QLocale::LongFormat);
    QString ohneZone;
    bool zitat = false;
    // Each apostrophe toggles quoting, so a 't' inside quoted literal text survives. Every
    // unquoted 't' (the zone) is dropped. The apostrophes themselves are kept, so the format still
    // parses its literals.
    for (const QChar c : format) {
        if (c == u'\'')
            zitat = !zitat;
        if (!zitat && c == u't')
            continue;
        ohneZone += c;
    }
    // simplified() removes the gap where the zone stood, e.g. "HH:mm:ss t" becomes "HH:mm:ss " and
    // then "HH:mm:ss".
    return ohneZone.simplified();
}

// The short date with a four-digit year, as German systems print it ("13.12.2026"); Qt's
// short format would cut the year to two digits.
QString kurzesDatumMitJahrhundert(const QLocale &ort)
{
    QString format = ort.dateFormat(QLocale::ShortFormat);
    // Only a format without yyyy is widened, e.g. "dd.MM.yy" becomes "dd.MM.yyyy". Replacing
    // inside an existing "yyyy" would double it to eight letters.
    if (!format.contains(QStringLiteral("yyyy")))
        format.replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
    return format;
}

} // namespace

Seitenrahmen Seitenrahmen::aus(const TSettings &settings, const QString &version)
{
    Seitenrahmen r;
    r.verband = settings.GetVerband();
    r.veranst1 = settings.GetVeranst1();
    r.veranst2 = settings.GetVeranst2();
    r.version = version;
    return r;
}

void Seitenrahmen::anwenden(Berichtsschreiber &schreiber) const
{
    // The lambdas hold a copy and not this object, which may be a temporary, as in
    // Seitenrahmen::aus(...).anwenden(...).
    const Seitenrahmen rahmen = *this;
    schreiber.seitenKopf = [rahmen](Berichtsschreiber &s) {
        s.aufErsteZeile();
        SeitenKopf(s, rahmen);
    };
    schreiber.seitenFuss = [rahmen](Berichtsschreiber &s) {
        s.aufLetzteZeile();
        SeitenFuss(s, rahmen);
    };
}

void Trennlinie(Berichtsschreiber &s)
{
    // Pen 2 is set, then the rule is drawn 0.2 cm below the current y across the section width,
    // and y stays on the rule.
    s.stiftSetzen(2);
    s.y += 0.2;
    s.linie(s.abschnittLinks(), s.y, s.abschnittRechts(), s.y);
}

void SeitenKopf(Berichtsschreiber &s, const Seitenrahmen &rahmen)
{
    // The header starts at the section's left edge, 0.3 cm below where the callback placed it. The
    // association is printed only when set, the organisers always at the right edge.
    s.x = s.abschnittLinks();
    s.y += 0.3;
    s.schriftSetzen(QStringLiteral("Arial"), 10);
    s.kursiv(true);
    if (!rahmen.verband.isEmpty())
        s.druckeLinks(rahmen.verband, s.x);
    s.druckeRechts(rahmen.veranst1 + u' ' + rahmen.veranst2, s.abschnittRechts());
    s.kursiv(false);
    Trennlinie(s);
}

void SeitenFuss(Berichtsschreiber &s, const Seitenrahmen &rahmen)
{
    // The rule comes first, so the print data, version and page number stand 0.3 cm below it in 7
    // pt italics.
    Trennlinie(s);
    s.y += 0.3;
    s.schriftSetzen(QStringLiteral("Arial"), 7);
    s.kursiv(true);
    s.fett(false);
    // The program's locale (German at the program start), not the system's.
    const QLocale ort;
    s.druckeLinks(QStringLiteral("Gedruckt am ") + ort.toString(rahmen.gedruckt.date(), kurzesDatumMitJahrhundert(ort))
                      + QStringLiteral(" um ") + ort.toString(rahmen.gedruckt.time(), langeUhrzeitOhneZone(ort))
                      + QStringLiteral(" Uhr"),
                  s.abschnittLinks());
    // The version is centred at a fixed 9 cm from the section's left edge, not at abschnittMitte.
    s.druckeMitte(QStringLiteral("Version: ") + rahmen.version, s.abschnittLinks() + 9.0);
    s.druckeRechts(QStringLiteral("Seite ") + QString::number(s.aktuelleSeite()), s.abschnittRechts());
    s.kursiv(false);
}

void TitelUndVerein(Berichtsschreiber &s, const QString &titel, const TVerein &verein)
{
    // Pen 1, two empty lines and tab shading 0, then the title in 15 pt bold and the club line in
    // 12 pt. Bold is not switched off here.
    s.stiftSetzen(1);
    s.neueZeile();
    s.neueZeile();
    s.setTabSchattierung(0);
    s.schriftSetzen(QStringLiteral("Arial"), 15);
    s.fett(true);
    s.druckeMitte(titel, s.abschnittMitte());
    s.neueZeile();
    s.schriftSetzen(QStringLiteral("Arial"), 12);
    s.druckeMitte(verein.VereinNr + u' ' + verein.Abkuerzung + u' ' + verein.Name + u' ' + verein.Sportjahr,
                  s.abschnittMitte());
    s.neueZeile();
    s.neueZeile();
}
