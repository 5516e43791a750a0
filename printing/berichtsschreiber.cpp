#include "berichtsschreiber.h"

#include <QFontMetricsF>
#include <QImage>
#include <algorithm>
#include <cmath>

namespace {

constexpr double messDpi = 1200;
// A cell text is never set smaller than this to make it fit (points).
constexpr double KleinsteZellschrift = 5.0;

// Text is measured as on a 1200-dpi printer, the same on every machine and platform.
const QImage &messflaeche()
{
    static const QImage bild = [] {
        QImage b(1, 1, QImage::Format_RGB32);
        b.setDotsPerMeterX(static_cast<int>(std::lround(messDpi / 0.0254)));
        b.setDotsPerMeterY(static_cast<int>(std::lround(messDpi / 0.0254)));
        return b;
    }();
    return bild;
}

double inCm(double punkte)
{
    return punkte * 2.54 / messDpi;
}

} // namespace

Berichtsschreiber::Berichtsschreiber() = default;
Berichtsschreiber::~Berichtsschreiber() = default;

Berichtsschreiber::Messung &Berichtsschreiber::messung() const
{
    if (m_messung && m_messung->schrift == m_schrift)
        return *m_messung;
    for (const std::unique_ptr<Messung> &m : m_messungen)
        if (m->schrift == m_schrift)
            return *(m_messung = m.get());
    m_messungen.push_back(std::make_unique<Messung>(Messung{m_schrift, QFontMetricsF(m_schrift.qfont(), &messflaeche()), {}}));
    return *(m_messung = m_messungen.back().get());
}

const QFontMetricsF &Berichtsschreiber::metrik() const
{
    return messung().metrik;
}

double Berichtsschreiber::zeilenhoehe() const
{
    return inCm(metrik().lineSpacing());
}

double Berichtsschreiber::oberlaenge() const
{
    return inCm(metrik().ascent());
}

double Berichtsschreiber::unterlaenge() const
{
    return inCm(metrik().descent());
}

double Berichtsschreiber::textBreite(const QString &text) const
{
    // A list repeats its ages, disciplines, classes and results on every page: each is
    // measured once per font.
    Messung &m = messung();
    const auto gemessen = m.breiten.constFind(text);
    if (gemessen != m.breiten.constEnd())
        return *gemessen;
    const double breite = inCm(m.metrik.horizontalAdvance(text));
    if (m.breiten.size() < GemesseneTexte)
        m.breiten.insert(text, breite);
    return breite;
}

void Berichtsschreiber::beginnen()
{
    m_seite = 1;
    x = abschnittLinks();
    y = abschnittOben() + oberlaenge();
    seiteBegonnen();
    if (seitenKopf)
        seitenKopf(*this);
}

void Berichtsschreiber::beenden()
{
    if (m_seite > 0 && seitenFuss)
        seitenFuss(*this);
}

void Berichtsschreiber::aufErsteZeile()
{
    x = abschnittLinks();
    y = abschnittOben() + oberlaenge();
}

void Berichtsschreiber::aufLetzteZeile()
{
    x = abschnittLinks();
    y = abschnittUnten() - unterlaenge();
}

void Berichtsschreiber::neueZeile()
{
    zeileBeendet();
    x = abschnittLinks();
    y += zeilenhoehe();
    m_naechsterTab = 0;
}

int Berichtsschreiber::zeilenUebrig() const
{
    const double unten = y + unterlaenge();
    const double rest = abschnittUnten() - unten;
    if (rest < -1e-9)
        return 0;
    return 1 + static_cast<int>(std::floor(rest / zeilenhoehe() + 1e-9));
}

void Berichtsschreiber::neueSeite()
{
    seiteBeendet();
    if (seitenFuss)
        seitenFuss(*this);
    ++m_seite;
    m_naechsterTab = 0;
    aufErsteZeile();
    seiteBegonnen();
    if (seitenKopf)
        seitenKopf(*this);
}

void Berichtsschreiber::schriftSetzen(const QString &name, double groesse)
{
    m_schrift = Schrift{name, groesse};
}

void Berichtsschreiber::linie(double x1, double y1, double x2, double y2)
{
    linieAusgeben(x1, y1, x2, y2, m_stift);
}

void Berichtsschreiber::tabSetzen(const Tabulator &tab)
{
    Zelle z{tab, tab.position};
    if (tab.position == Tabulator::NachVorigem)
        z.links = m_tabs.isEmpty() ? abschnittLinks() : m_tabs.last().links + m_tabs.last().tab.breite;
    m_tabs << z;
}

QString Berichtsschreiber::Einzeilig(const QString &text)
{
    const auto trennt = [](QChar c) { return c == u'\t' || c == u'\r' || c == u'\n'; };
    // Most texts hold none: they are handed on as they are, without a copy.
    if (std::none_of(text.cbegin(), text.cend(), trennt))
        return text;
    QString t = text;
    for (QChar &c : t)
        if (trennt(c))
            c = u' ';
    return t;
}

void Berichtsschreiber::drucke(const QString &text)
{
    const QStringList teile = text.split(u'\t');
    if (!teile.first().isEmpty()) {
        const QString t = Einzeilig(teile.first());
        textAusgeben(x, y, Ausrichtung::Links, t, m_schrift, QRectF());
        x += textBreite(t);
    }
    for (int i = 1; i < teile.size(); ++i) {
        const QString t = Einzeilig(teile.at(i));
        if (m_naechsterTab < m_tabs.size()) {
            const bool letzte = m_naechsterTab + 1 == m_tabs.size();
            zelleDrucken(m_tabs.at(m_naechsterTab++), t, letzte);
        } else {
            // More TABs than tab stops: the text follows at the cursor.
            textAusgeben(x, y, Ausrichtung::Links, t, m_schrift, QRectF());
            x += textBreite(t);
        }
    }
}

void Berichtsschreiber::zelleDrucken(const Zelle &zelle, const QString &text, bool letzte)
{
    const Tabulator &tab = zelle.tab;
    const double links = zelle.links;
    const double rechts = links + tab.breite;
    const double oben = y - oberlaenge();
    const double unten = y + unterlaenge();
    const int schatten = tab.schattierung < 0 ? m_tabSchattierung : tab.schattierung;
    if (schatten > 0)
        flaecheAusgeben(QRectF(QPointF(links, oben), QPointF(rechts, unten)), schatten);
    if (tab.rahmen & Rahmen::Links)
        linie(links, oben, links, unten);
    if (tab.rahmen & Rahmen::Rechts)
        linie(rechts, oben, rechts, unten);
    if (tab.rahmen & Rahmen::Oben)
        linie(links, oben, rechts, oben);
    if (tab.rahmen & Rahmen::Unten)
        linie(links, unten, rechts, unten);
    const double rand = tab.rand * 2.54 / 100;
    // A text wider than its place is cut at the cell's box, not at its margins, so it never
    // runs over a box line into the next column. A cell without side lines (a title with its
    // underline) cuts nothing: the underline keeps its width and the title shows whole.
    const bool seitenlinien = tab.rahmen & (Rahmen::Links | Rahmen::Rechts);
    Zellentext z;
    z.text = text;
    z.ausrichtung = tab.ausrichtung;
    z.anker = tab.ausrichtung == Ausrichtung::Links   ? links + rand
              : tab.ausrichtung == Ausrichtung::Mitte ? (links + rechts) / 2
                                                      : rechts - rand;
    z.links = links;
    z.rechts = rechts;
    z.kasten = seitenlinien ? QRectF(QPointF(links, oben), QPointF(rechts, unten)) : QRectF();
    z.letzte = letzte;
    zelleAusgeben(z);
    x = rechts;
}

void Berichtsschreiber::zelleAusgeben(const Zellentext &z)
{
    if (z.text.isEmpty())
        return;
    // A text wider than its boxed cell (a long class name in a column of fixed width) is set
    // smaller until it fits, rather than cut at the box.
    Schrift schrift = m_schrift;
    if (z.kasten.isValid()) {
        const double rand = z.ausrichtung == Ausrichtung::Links    ? z.anker - z.links
                            : z.ausrichtung == Ausrichtung::Rechts ? z.rechts - z.anker
                                                                   : 3 * 2.54 / 100;
        const double platz = z.rechts - z.links - 2 * rand;
        const double breite = textBreite(z.text);
        if (platz > 0 && breite > platz)
            schrift.groesse = std::max(schrift.groesse * platz / breite * 0.98, KleinsteZellschrift);
    }
    textAusgeben(z.anker, y, z.ausrichtung, z.text, schrift, z.kasten);
}

void Berichtsschreiber::druckeZeile(const QString &text)
{
    drucke(text);
    neueZeile();
}

void Berichtsschreiber::druckeLinks(const QString &text, double xPos)
{
    textAusgeben(xPos, y, Ausrichtung::Links, Einzeilig(text), m_schrift, QRectF());
}

void Berichtsschreiber::druckeMitte(const QString &text, double xPos)
{
    textAusgeben(xPos, y, Ausrichtung::Mitte, Einzeilig(text), m_schrift, QRectF());
}

void Berichtsschreiber::druckeRechts(const QString &text, double xPos)
{
    textAusgeben(xPos, y, Ausrichtung::Rechts, Einzeilig(text), m_schrift, QRectF());
}
