#pragma once

#include <QObject>
#include <QPointer>

class QKeyEvent;
class QWidget;

// Enter moves the focus to the next control, as Tab does. Returns true when the key was
// Enter (without Ctrl or Alt) and the focus has moved; the key is then used up.
bool EnterAlsTab(QWidget *fokus, QKeyEvent *taste);

// Sees every key typed in one window (or one widget and its children) before the control
// does and turns Enter into Tab, except in cell grids, which keep Enter for themselves.
class EnterAlsTabFilter : public QObject
{
    Q_OBJECT

public:
    explicit EnterAlsTabFilter(QWidget *bereich);
    ~EnterAlsTabFilter() override;

protected:
    bool eventFilter(QObject *objekt, QEvent *ereignis) override;

private:
    QPointer<QWidget> m_bereich;
};
