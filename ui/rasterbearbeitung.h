#pragma once

#include <QStyledItemDelegate>

class QAbstractItemView;

// Editing in a grid over an EingabeModell (a dataset's rows, an overview):
//   - opening a cell editor asks the model first (a dataset's record starts being edited, so
//     the navigator's post and cancel act while the editor is open);
//   - Enter stays in the grid: the text goes to the record, then the next editable cell of
//     the row becomes current, after the last one the first of the next row (leaving the row
//     posts it through its checks). A refused text keeps the officer on the cell.
class Rasterbearbeitung : public QStyledItemDelegate
{
    Q_OBJECT

public:
    // Installs itself as the view's delegate and marks the view as a cell grid.
    static Rasterbearbeitung *einrichten(QAbstractItemView *view);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // Makes the next editable cell current (the Enter key's step).
    static void weiter(QAbstractItemView *view);

protected:
    bool eventFilter(QObject *objekt, QEvent *ereignis) override;

private:
    explicit Rasterbearbeitung(QAbstractItemView *view);
    QAbstractItemView *m_view;
};
