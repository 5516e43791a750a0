#pragma once

#include <QLayout>
#include <QList>

// A row of two parts: the first on the left, the second on the right. Where the width does
// not hold both side by side, the second moves below the first (still on the right), so
// neither is cut (a colour legend and a search field in a narrow window).
class ZweiteiligeZeile : public QLayout
{
public:
    explicit ZweiteiligeZeile(QWidget *parent = nullptr);
    ~ZweiteiligeZeile() override;

    void setzen(QWidget *links, QWidget *rechts);
    // Whether the two parts stand one below the other at the width given.
    bool untereinander(int breite) const;

    void addItem(QLayoutItem *item) override;
    int count() const override;
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect &rect) override;
    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }

private:
    int abstand() const;
    int hoehe(bool untereinander) const;
    QList<QLayoutItem *> m_teile;
    // The arrangement of the last geometry. Its height is reported as the row's own, not as a
    // height for a width: a scroll area would then size the whole form by its preferred sizes.
    bool m_untereinander = false;
};
