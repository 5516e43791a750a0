/*
 * Places two widgets side by side, or stacks them when their hinted widths plus gaps exceed the
 * inner width. setGeometry picks the arrangement from the width it gets, stores it and invalidates
 * when it changes; the size hints then report that arrangement's height. The layout owns the items
 * in m_teile.
 */
#include "zweiteiligezeile.h"

#include <QStyle>
#include <QWidget>

ZweiteiligeZeile::ZweiteiligeZeile(QWidget *parent) : QLayout(parent)
{
    setContentsMargins(0, 0, 0, 0);
}

ZweiteiligeZeile::~ZweiteiligeZeile()
{
    // Deletes each layout item until takeAt returns null past the end.
    while (QLayoutItem *item = takeAt(0))
        delete item;
}

void ZweiteiligeZeile::setzen(QWidget *links, QWidget *rechts)
{
    addWidget(links);
    addWidget(rechts);
}

void ZweiteiligeZeile::addItem(QLayoutItem *item)
{
    m_teile.append(item);
}

int ZweiteiligeZeile::count() const
{
    return int(m_teile.size());
}

QLayoutItem *ZweiteiligeZeile::itemAt(int index) const
{
    return m_teile.value(index);
}

QLayoutItem *ZweiteiligeZeile::takeAt(int index)
{
    if (index < 0 || index >= m_teile.size())
        return nullptr;
    return m_teile.takeAt(index);
}

int ZweiteiligeZeile::abstand() const
{
    const int s = spacing();
    // A negative spacing() means no value applies; 6 px is used then.
    return s >= 0 ? s : 6;
}

bool ZweiteiligeZeile::untereinander(int breite) const
{
    if (m_teile.size() < 2)
        return false;
    // Example: parts 200 and 150 wide with spacing 6 need 362 px, so with zero margins a width of
    // 361 stacks them.
    const int noetig = m_teile[0]->sizeHint().width() + 2 * abstand() + m_teile[1]->sizeHint().width();
    const QMargins r = contentsMargins();
    return noetig > breite - r.left() - r.right();
}

QSize ZweiteiligeZeile::sizeHint() const
{
    QSize s;
    for (QLayoutItem *t : m_teile)
        s = QSize(s.width() + t->sizeHint().width(), qMax(s.height(), t->sizeHint().height()));
    // The gap counts twice between two parts, matching untereinander's test; a single part gets
    // none.
    if (m_teile.size() == 2)
        s.rwidth() += 2 * abstand();
    const QMargins r = contentsMargins();
    // The height follows the stored arrangement, not the width this hint implies.
    return QSize(s.width() + r.left() + r.right(), hoehe(m_untereinander));
}

QSize ZweiteiligeZeile::minimumSize() const
{
    // One part above the other: the wider part's width is the least.
    int breite = 0;
    for (QLayoutItem *t : m_teile)
        breite = qMax(breite, t->sizeHint().width());
    const QMargins r = contentsMargins();
    return QSize(breite + r.left() + r.right(), hoehe(m_untereinander));
}

int ZweiteiligeZeile::hoehe(bool untereinander) const
{
    const QMargins r = contentsMargins();
    int h = 0;
    if (untereinander) {
        for (QLayoutItem *t : m_teile)
            h += t->sizeHint().height();
        // One gap between the stacked parts, as setGeometry places the second below the first.
        h += abstand();
    } else {
        for (QLayoutItem *t : m_teile)
            h = qMax(h, t->sizeHint().height());
    }
    return h + r.top() + r.bottom();
}

void ZweiteiligeZeile::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    const bool untereinanderJetzt = untereinander(rect.width());
    if (untereinanderJetzt != m_untereinander) {
        // The width decides the arrangement, the arrangement only the height: one more
        // layout pass settles it.
        m_untereinander = untereinanderJetzt;
        invalidate();
    }
    const QRect innen = rect.marginsRemoved(contentsMargins());
    if (m_teile.isEmpty())
        return;
    QLayoutItem *links = m_teile[0];
    const QSize l = links->sizeHint();
    if (m_teile.size() < 2) {
        // A lone part keeps its hinted width, at most the inner width, over the full height.
        links->setGeometry(QRect(innen.topLeft(), QSize(qMin(l.width(), innen.width()), innen.height())));
        return;
    }
    QLayoutItem *rechts = m_teile[1];
    const QSize rs = rechts->sizeHint();
    if (untereinanderJetzt) {
        links->setGeometry(QRect(innen.left(), innen.top(), qMin(l.width(), innen.width()), l.height()));
        const int w = qMin(rs.width(), innen.width());
        // Right-aligned: QRect::right is the last pixel, so right() + 1 - w puts the part flush
        // with the edge.
        rechts->setGeometry(QRect(innen.right() + 1 - w, innen.top() + l.height() + abstand(), w, rs.height()));
        return;
    }
    const int hoehe = qMax(l.height(), rs.height());
    // Side by side, each part keeps its hinted size and is centred vertically within the taller
    // one's height.
    links->setGeometry(QRect(innen.left(), innen.top() + (hoehe - l.height()) / 2, l.width(), l.height()));
    rechts->setGeometry(
        QRect(innen.right() + 1 - rs.width(), innen.top() + (hoehe - rs.height()) / 2, rs.width(), rs.height()));
}
