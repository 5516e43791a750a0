/*
 * Adds grid editing to an item view. Opening a cell editor is first put to an EingabeModell, and
 * plain Enter is turned into "commit the editor's text, then step to the next editable cell".
 * einrichten makes one delegate serve as the view's delegate and as the event filter of the view.
 * The filter also sees the keys of the editors the delegate creates, so Enter behaves the same in
 * an open editor and on the bare view.
 */
#include "rasterbearbeitung.h"

#include "eingabemodell.h"
#include "eingabeabschluss.h"
#include "fehler.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QTableView>

Rasterbearbeitung::Rasterbearbeitung(QAbstractItemView *view) : QStyledItemDelegate(view), m_view(view) {}

Rasterbearbeitung *Rasterbearbeitung::einrichten(QAbstractItemView *view)
{
    auto *r = new Rasterbearbeitung(view);
    view->setItemDelegate(r);
    // The navigator and Enter-as-Tab leave Enter and the page keys to a cell grid.
    view->setProperty("Zellenraster", true);
    view->installEventFilter(r);
    return r;
}

QWidget *Rasterbearbeitung::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                         const QModelIndex &index) const
{
    // When the model refuses, no editor opens. Other models get the default editor with no
    // question asked.
    if (auto *modell = qobject_cast<EingabeModell *>(m_view->model())) {
        if (!modell->bearbeitungBeginnen(index))
            return nullptr;
    }
    return QStyledItemDelegate::createEditor(parent, option, index);
}

void Rasterbearbeitung::weiter(QAbstractItemView *view)
{
    const QModelIndex aktuell = view->currentIndex();
    QAbstractItemModel *modell = view->model();
    if (!aktuell.isValid() || !modell)
        return;
    auto *tabelle = qobject_cast<QTableView *>(view);
    int zeile = aktuell.row();
    int spalte = aktuell.column();
    for (;;) {
        // Past the last column the step wraps to the next row. Past the last cell of the last row
        // the current cell stays where it is.
        if (++spalte >= modell->columnCount()) {
            spalte = 0;
            if (++zeile >= modell->rowCount())
                return;
        }
        const QModelIndex ziel = modell->index(zeile, spalte);
        // Hidden table columns and cells that cannot be edited are skipped.
        if ((tabelle && tabelle->isColumnHidden(spalte)) || !(modell->flags(ziel) & Qt::ItemIsEditable))
            continue;
        view->setCurrentIndex(ziel);
        return;
    }
}

bool Rasterbearbeitung::eventFilter(QObject *objekt, QEvent *ereignis)
{
    if (ereignis->type() == QEvent::KeyPress) {
        auto *taste = static_cast<QKeyEvent *>(ereignis);
        const bool enter = taste->key() == Qt::Key_Return || taste->key() == Qt::Key_Enter;
        // Ctrl+Enter and Alt+Enter pass through, so the navigator's Ctrl+Enter still posts.
        if (enter && !(taste->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            // Only an open editor has text to hand over; Enter on the view itself just steps on.
            if (objekt != m_view) {
                try {
                    Eingabeabschluss::editorUebernehmen(m_view);
                } catch (const Fehler &f) {
                    if (auto *modell = qobject_cast<EingabeModell *>(m_view->model()))
                        emit modell->fehler(f.meldung());
                    // The refusal goes out through the model's fehler signal. The key is consumed
                    // without stepping, so the refused cell stays current.
                    return true;
                }
            }
            weiter(m_view);
            return true;
        }
    }
    // The view's own events are not an editor's.
    return objekt != m_view && QStyledItemDelegate::eventFilter(objekt, ereignis);
}
