#include "papierschreiber.h"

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
    m_dok.seiten.append(Seite());
}

void Papierschreiber::textAusgeben(double x, double y, Ausrichtung ausrichtung, const QString &text,
                                   const Schrift &schrift, const QRectF &zelle)
{
    seite().texte.append(Element{QPointF(x, y), ausrichtung, text, schrift, zelle});
}

void Papierschreiber::linieAusgeben(double x1, double y1, double x2, double y2, double breite)
{
    seite().linien.append(Strich{QLineF(x1, y1, x2, y2), breite});
}

void Papierschreiber::flaecheAusgeben(const QRectF &flaeche, int prozent)
{
    seite().flaechen.append(Flaeche{flaeche, prozent});
}
