#include "papierschreiber.h"

Papierschreiber::Papierschreiber(const QString &titel)
{
    m_dok.titel = titel;
}

QList<Element> &Papierschreiber::seite()
{
    if (m_dok.seiten.isEmpty())
        m_dok.seiten.append(QList<Element>());
    return m_dok.seiten.last();
}

void Papierschreiber::seiteBegonnen()
{
    m_dok.seiten.append(QList<Element>());
}

void Papierschreiber::textAusgeben(double x, double y, Ausrichtung ausrichtung, const QString &text,
                                   const Schrift &schrift, const QRectF &zelle)
{
    Element e;
    e.art = Element::Text;
    e.a = QPointF(x, y);
    e.ausrichtung = ausrichtung;
    e.text = text;
    e.schrift = schrift;
    e.zelle = zelle;
    seite() << e;
}

void Papierschreiber::linieAusgeben(double x1, double y1, double x2, double y2, double breite)
{
    Element e;
    e.art = Element::Linie;
    e.a = QPointF(x1, y1);
    e.b = QPointF(x2, y2);
    e.wert = breite;
    seite() << e;
}

void Papierschreiber::flaecheAusgeben(const QRectF &flaeche, int prozent)
{
    Element e;
    e.art = Element::Flaeche;
    e.a = flaeche.topLeft();
    e.b = flaeche.bottomRight();
    e.wert = prozent;
    seite() << e;
}
