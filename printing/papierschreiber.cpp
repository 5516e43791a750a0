#include "papierschreiber.h"

#include <algorithm>

Papierschreiber::Papierschreiber(const QString &titel)
{
    m_dok.titel = titel;
}

Seite &Papierschreiber::seite()
{
    if (m_dok.seiten.isEmpty())
        m_dok.seiten.append(Seite());
    return m_dok.seiten.last();
}

void Papierschreiber::seiteBegonnen()
{
    // The pages of a list are much alike: a new page gets room for as many texts and lines
    // as the page before, which gives back what it did not use. Growing each page's lists
    // from nothing copied every page's elements a few times over.
    Seite neu;
    if (!m_dok.seiten.isEmpty()) {
        Seite &vorige = m_dok.seiten.last();
        vorige.texte.squeeze();
        vorige.linien.squeeze();
        neu.texte.reserve(vorige.texte.size());
        neu.linien.reserve(vorige.linien.size());
    }
    m_dok.seiten.append(std::move(neu));
}

void Papierschreiber::textAusgeben(double x, double y, Ausrichtung ausrichtung, const QString &text,
                                   const Schrift &schrift, const QRectF &zelle)
{
    // A list repeats its names, ages, disciplines and results on every page: each text is
    // kept once and shared by the elements that show it (an empty one, null or not, as given).
    if (text.isEmpty()) {
        seite().texte.append(Element{QPointF(x, y), ausrichtung, text, schrift, zelle});
        return;
    }
    auto gleich = m_texte.constFind(text);
    if (gleich == m_texte.constEnd())
        gleich = m_texte.insert(text);
    seite().texte.append(Element{QPointF(x, y), ausrichtung, *gleich, schrift, zelle});
}

void Papierschreiber::linieAusgeben(double x1, double y1, double x2, double y2, double breite)
{
    // The boxes of a table row share their sides and their top and bottom rules: a side
    // drawn already is not drawn again, and a rule that goes on where one of the last lines
    // ends lengthens that line. The page looks the same with a third of the strokes.
    QList<Strich> &linien = seite().linien;
    const qsizetype bis = std::max<qsizetype>(0, linien.size() - Rueckblick);
    for (qsizetype i = linien.size() - 1; i >= bis; --i) {
        Strich &l = linien[i];
        if (l.breite != breite)
            continue;
        if (l.linie == QLineF(x1, y1, x2, y2))
            return;
        const bool waagrecht = y1 == y2 && l.linie.y1() == y1 && l.linie.y2() == y1 && l.linie.x1() <= l.linie.x2();
        const bool senkrecht = x1 == x2 && l.linie.x1() == x1 && l.linie.x2() == x1 && l.linie.y1() <= l.linie.y2();
        if (waagrecht && x1 == l.linie.x2() && x2 >= x1) {
            l.linie.setP2(QPointF(x2, y2));
            return;
        }
        if (senkrecht && y1 == l.linie.y2() && y2 >= y1) {
            l.linie.setP2(QPointF(x2, y2));
            return;
        }
    }
    linien.append(Strich{QLineF(x1, y1, x2, y2), breite});
}

void Papierschreiber::flaecheAusgeben(const QRectF &flaeche, int prozent)
{
    seite().flaechen.append(Flaeche{flaeche, prozent});
}
