/*
 * Draws the navigator's button symbols on demand through an icon engine, so each icon is painted
 * at whatever size is asked for rather than scaled from a stored pixmap. NavigatorSymbol wraps a
 * SymbolEngine that holds only the button index. On each paint the engine takes the button text
 * colour from the application palette, centres and scales a 16 x 16 grid into the target square,
 * and hands the painter to zeichnen. zeichnen builds the symbol for that index from small path
 * helpers; an index outside the sixteen buttons draws nothing.
 */
#include "navigatorsymbole.h"

#include "globalnavigator.h"

#include <QApplication>
#include <QIconEngine>
#include <QLineF>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QPixmap>

namespace {

using Knopf = TcxGlobalNavigator::Knopf;

// Shapes are laid out on a grid of 16 x 16 units and scaled to the icon's size.
QPainterPath vieleck(std::initializer_list<QPointF> ecken)
{
    QPainterPath p;
    p.addPolygon(QPolygonF(ecken));
    p.closeSubpath();
    return p;
}

// A triangle 6 units wide and 10 high. Pointing left, its tip is at x; pointing right, its tip is
// at x + 6. For example, dreieck(true, 5) spans 5 to 11 and sits centred on the grid.
QPainterPath dreieck(bool nachLinks, qreal x)
{
    return nachLinks ? vieleck({{x + 6, 3}, {x + 6, 13}, {x, 8}}) : vieleck({{x, 3}, {x, 13}, {x + 6, 8}});
}

// A bar 2 wide and 10 high, the same height as the triangles, so the First and Last symbols line
// up.
QPainterPath balken(qreal x)
{
    QPainterPath p;
    p.addRect(QRectF(x, 3, 2, 10));
    return p;
}

// A pennant notched on its right side, starting at x = 5, just right of the bookmark pole (a
// 2-wide line at x = 4 covers 3 to 5).
QPainterPath flagge()
{
    return vieleck({{5, 2.6}, {13, 2.6}, {10.5, 5.75}, {13, 8.5}, {5, 8.5}});
}

void linien(QPainter &p, const QPen &stift, std::initializer_list<QLineF> linien)
{
    p.setPen(stift);
    for (const QLineF &l : linien)
        p.drawLine(l);
}

void zeichnen(QPainter &p, int knopf, const QColor &farbe)
{
    // Two units wide on whole units: straight lines stay sharp at the usual 16 pixels.
    QPen stift(farbe, 2, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    // Filled shapes need no outline; the cases that draw lines set the pen themselves, through
    // linien.
    p.setPen(Qt::NoPen);
    p.setBrush(farbe);
    switch (knopf) {
    case Knopf::First:
        // The bar covers 3 to 5 and the triangle 6 to 12; Last below mirrors this.
        p.drawPath(balken(3) + dreieck(true, 6));
        break;
    case Knopf::PriorPage:
        p.drawPath(dreieck(true, 2) + dreieck(true, 8));
        break;
    case Knopf::Prior:
        p.drawPath(dreieck(true, 5));
        break;
    case Knopf::Next:
        p.drawPath(dreieck(false, 5));
        break;
    case Knopf::NextPage:
        p.drawPath(dreieck(false, 2) + dreieck(false, 8));
        break;
    case Knopf::Last:
        p.drawPath(dreieck(false, 4) + balken(11));
        break;
    case Knopf::Insert:
        linien(p, stift, {{8, 3, 8, 13}, {3, 8, 13, 8}});
        break;
    case Knopf::Append:
        linien(p, stift, {{6, 4, 6, 12}, {2, 8, 10, 8}, {13, 3, 13, 13}});
        break;
    case Knopf::Delete:
        linien(p, stift, {{3, 8, 13, 8}});
        break;
    case Knopf::Edit: {
        // A pencil pointing down to the left.
        const QPainterPath stiftkoerper = vieleck({{5.2, 10.8}, {11.2, 4.8}, {13.2, 6.8}, {7.2, 12.8}});
        const QPainterPath spitze = vieleck({{4.6, 11.4}, {6.6, 13.4}, {3, 15}});
        p.drawPath(stiftkoerper + spitze);
        break;
    }
    case Knopf::Post:
        // Round caps and joins keep the tick's bend and ends soft.
        stift.setCapStyle(Qt::RoundCap);
        stift.setJoinStyle(Qt::RoundJoin);
        p.setPen(stift);
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(QPolygonF({QPointF(3.5, 8.5), QPointF(6.5, 12), QPointF(12.5, 4)}));
        break;
    case Knopf::Cancel:
        stift.setCapStyle(Qt::RoundCap);
        linien(p, stift, {{4.5, 4.5, 11.5, 11.5}, {11.5, 4.5, 4.5, 11.5}});
        break;
    case Knopf::Refresh: {
        // A circle open at the top right, its arrow head at the open end.
        stift.setWidthF(1.8);
        p.setPen(stift);
        p.setBrush(Qt::NoBrush);
        // Qt measures arc angles in sixteenths of a degree, counter-clockwise from three o'clock.
        // Starting at 60° and running 280° leaves a gap from 340° to 60°, at the top right, where
        // the arrow head is drawn.
        p.drawArc(QRectF(3.5, 3.5, 9, 9), 60 * 16, 280 * 16);
        p.setPen(Qt::NoPen);
        p.setBrush(farbe);
        p.drawPath(vieleck({{10.2, 1.8}, {13.2, 5.6}, {8.6, 6.2}}));
        break;
    }
    case Knopf::SaveBookmark:
    case Knopf::GotoBookmark:
        linien(p, stift, {{4, 2, 4, 14}});
        stift.setWidthF(1.2);
        p.setPen(stift);
        // Save shows a filled flag and Goto only its outline; both share the same pole.
        p.setBrush(knopf == Knopf::SaveBookmark ? QBrush(farbe) : QBrush(Qt::NoBrush));
        p.drawPath(flagge());
        break;
    case Knopf::Filter:
        linien(p, stift, {{3, 4, 13, 4}, {3, 8, 13, 8}, {3, 12, 13, 12}});
        break;
    default:
        break;
    }
}

class SymbolEngine : public QIconEngine
{
public:
    explicit SymbolEngine(int knopf) : m_knopf(knopf) {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State) override
    {
        // The palette is read at paint time, so a palette change reaches the icons on their next
        // repaint.
        const QPalette palette = QApplication::palette();
        const QColor farbe = mode == QIcon::Disabled ? palette.color(QPalette::Disabled, QPalette::ButtonText)
                                                     : palette.color(QPalette::Active, QPalette::ButtonText);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        const qreal seite = qMin(rect.width(), rect.height());
        // For example, a 24 x 16 rect gives side 16, a shift of 4 to the right and a scale of 1.
        painter->translate(rect.x() + (rect.width() - seite) / 2.0, rect.y() + (rect.height() - seite) / 2.0);
        painter->scale(seite / 16.0, seite / 16.0);
        zeichnen(*painter, m_knopf, farbe);
        painter->restore();
    }

    // The default leaves the pixmap's pixels as they come: start from transparent ones.
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        QPixmap bild(size);
        bild.fill(Qt::transparent);
        QPainter painter(&bild);
        paint(&painter, QRect(QPoint(0, 0), size), mode, state);
        return bild;
    }

    // A copied QIcon needs its own engine, and the index is all the state there is.
    QIconEngine *clone() const override { return new SymbolEngine(m_knopf); }

private:
    int m_knopf;
};

} // namespace

// QIcon takes ownership of the engine.
QIcon NavigatorSymbol(int knopf)
{
    return QIcon(new SymbolEngine(knopf));
}
