#include "rtfschreiber.h"

#include "sicheredatei.h"
#include "win1252.h"

#include <cmath>

namespace {

int twips(double cm)
{
    return static_cast<int>(std::lround(cm * 1440.0 / 2.54));
}

QByteArray zahl(int n)
{
    return QByteArray::number(n);
}

} // namespace

RtfSchreiber::RtfSchreiber() = default;

QByteArray RtfSchreiber::kodieren(const QString &text)
{
    QByteArray aus;
    for (const QChar c : text) {
        const ushort u = c.unicode();
        if (c == u'\\' || c == u'{' || c == u'}') {
            aus += '\\';
            aus += char(u);
        } else if (u >= 0x20 && u < 0x80) {
            aus += char(u);
        } else if (Win1252::darstellbar(QString(c))) {
            const QByteArray b = Win1252::kodieren(QString(c));
            aus += "\\'" + QByteArray::number(static_cast<uchar>(b.at(0)), 16).rightJustified(2, '0');
        } else {
            // RTF takes a signed 16-bit number, followed by a stand-in for old readers.
            aus += "\\u" + QByteArray::number(static_cast<short>(u)) + '?';
        }
    }
    return aus;
}

void RtfSchreiber::textAusgeben(double xPos, double, Ausrichtung ausrichtung, const QString &text,
                                const Schrift &schrift, const QRectF &)
{
    m_zeile << Stueck{xPos, ausrichtung, text, schrift};
}

void RtfSchreiber::zelleAusgeben(const Zellentext &z)
{
    QString text = z.text;
    if (!z.letzte) {
        const auto passt = [&](const QString &t) {
            const double breite = textBreite(t);
            switch (z.ausrichtung) {
            case Ausrichtung::Links: return z.anker + breite <= z.rechts + 1e-9;
            case Ausrichtung::Mitte: return breite <= z.rechts - z.links + 1e-9;
            case Ausrichtung::Rechts: return z.anker - breite >= z.links - 1e-9;
            }
            return true;
        };
        while (!text.isEmpty() && !passt(text))
            text.chop(1);
    }
    m_zeile << Stueck{z.anker, z.ausrichtung, text, schrift(), true};
}

void RtfSchreiber::seiteBegonnen()
{
    if (m_ersteSeite) {
        m_ersteSeite = false;
        return;
    }
    m_text += "\\page\r\n";
}

void RtfSchreiber::zeileBeendet()
{
    m_text += absatz(m_zeile);
    m_zeile.clear();
}

void RtfSchreiber::seiteBeendet()
{
    // The line the cursor stands on when the page ends is never printed on (paper leaves it
    // blank). As an empty paragraph it would only add a line below the page's last one, and
    // on a full page that line would begin a page of its own before the page break.
    if (!m_zeile.isEmpty())
        zeileBeendet();
}

QByteArray RtfSchreiber::absatz(const QList<Stueck> &zeile) const
{
    QByteArray tabs;
    QByteArray text;
    double letzte = -1;
    for (int i = 0; i < zeile.size(); ++i) {
        const Stueck &s = zeile.at(i);
        const double rel = s.x - abschnittLinks();
        const bool amAnfang = i == 0 && !s.zelle && s.ausrichtung == Ausrichtung::Links && std::fabs(rel) < 0.005;
        if (!amAnfang) {
            if (rel > letzte + 0.005) {
                if (s.ausrichtung == Ausrichtung::Mitte)
                    tabs += "\\tqc";
                else if (s.ausrichtung == Ausrichtung::Rechts)
                    tabs += "\\tqr";
                tabs += "\\tx" + zahl(twips(rel));
                text += "\\tab";
            } else if (s.zelle) {
                // A cell whose stop is not right of the last one still takes its tab: one per cell.
                text += "\\tab";
            } else {
                // Two texts at the same place: the second follows the first.
                text += ' ';
            }
        }
        letzte = std::max(letzte, rel);
        if (s.text.isEmpty())
            continue;
        text += "{\\fs" + zahl(static_cast<int>(std::lround(s.schrift.groesse * 2)));
        if (s.schrift.fett)
            text += "\\b";
        if (s.schrift.kursiv)
            text += "\\i";
        if (s.schrift.durchgestrichen)
            text += "\\strike";
        text += ' ' + kodieren(s.text) + '}';
    }
    // The paragraph mark takes the current font, so an empty line is as high as on paper.
    return "\\pard\\plain" + tabs + "\\f0\\fs" + zahl(static_cast<int>(std::lround(schrift().groesse * 2))) + ' '
           + text + "\\par\r\n";
}

QByteArray RtfSchreiber::inhalt() const
{
    QByteArray kopf = "{\\rtf1\\ansi\\ansicpg1252\\deff0\r\n"
                      "{\\fonttbl{\\f0\\fswiss\\fcharset0 Liberation Sans{\\*\\falt Arial};}}\r\n";
    kopf += "\\paperw" + zahl(twips(papier().width())) + "\\paperh" + zahl(twips(papier().height()))
            + "\\margl" + zahl(twips(RandLinks)) + "\\margr" + zahl(twips(RandRechts)) + "\\margt"
            + zahl(twips(RandOben)) + "\\margb" + zahl(twips(RandUnten)) + "\r\n";
    // A line not yet ended is part of the file too.
    const QByteArray rest = m_zeile.isEmpty() ? QByteArray() : absatz(m_zeile);
    return kopf + m_text + rest + "}\r\n";
}

void RtfSchreiber::speichern(const QString &pfad) const
{
    DateiSicherSchreiben(pfad, inhalt());
}
