/*
 * Turns Return and Enter into a Tab-like move of the focus. EnterAlsTab walks the focus chain to
 * the next control that can take Tab focus. EnterAlsTabFilter, installed on the whole application,
 * calls it only for key presses aimed at the focused widget inside its area, with no popup or
 * foreign modal window open and outside cell grids.
 */
#include "enteralstab.h"

#include "globalnavigator.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

bool EnterAlsTab(QWidget *fokus, QKeyEvent *taste)
{
    if (!fokus || (taste->key() != Qt::Key_Return && taste->key() != Qt::Key_Enter))
        return false;
    // Ctrl+Enter is the navigator's "save"; Alt+Enter belongs to the system.
    if (taste->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    QWidget *fenster = fokus->window();
    // Tab order as the window defines it: focusNextChild on the focused control itself.
    QWidget *naechstes = fokus->nextInFocusChain();
    // Skips widgets without Tab focus, hidden or disabled ones, those in another window and those
    // that forward their focus to a proxy; it stops when the chain comes back round to fokus.
    while (naechstes && naechstes != fokus
           && (!(naechstes->focusPolicy() & Qt::TabFocus) || !naechstes->isVisible() || !naechstes->isEnabled()
               || naechstes->window() != fenster || naechstes->focusProxy()))
        naechstes = naechstes->nextInFocusChain();
    if (naechstes && naechstes != fokus)
        naechstes->setFocus(Qt::TabFocusReason);
    // True even when no other control qualifies, so Enter is used up either way.
    return true;
}

EnterAlsTabFilter::EnterAlsTabFilter(QWidget *bereich) : QObject(bereich), m_bereich(bereich)
{
    qApp->installEventFilter(this);
}

EnterAlsTabFilter::~EnterAlsTabFilter()
{
    qApp->removeEventFilter(this);
}

bool EnterAlsTabFilter::eventFilter(QObject *objekt, QEvent *ereignis)
{
    if (ereignis->type() != QEvent::KeyPress || !m_bereich)
        return false;
    QWidget *fokus = QApplication::focusWidget();
    // The application filter sees the event again at each parent it travels through; acting only
    // at the focused widget handles each key once.
    if (!fokus || objekt != fokus)
        return false;
    if (fokus != m_bereich && !m_bereich->isAncestorOf(fokus))
        return false;
    if (QApplication::activePopupWidget())
        return false;
    QWidget *modal = QApplication::activeModalWidget();
    if (modal && modal != m_bereich->window())
        return false;
    if (TcxGlobalNavigator::istZellenraster(fokus))
        return false;
    return EnterAlsTab(fokus, static_cast<QKeyEvent *>(ereignis));
}
