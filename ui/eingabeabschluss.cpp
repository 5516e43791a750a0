/*
 * Ends an open cell edit so that a record is posted with what was typed into it. offenerEditor
 * finds the item view whose current cell editor holds the focus inside the area. editorUebernehmen
 * writes that editor's value to the model and closes it, and editorVerwerfen only closes it.
 * abschliessen runs the first and then asks the dataset to post.
 */
#include "eingabeabschluss.h"

#include "dataset.h"
#include "eingabemodell.h"

#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QApplication>
#include <QMetaProperty>

namespace {

struct OffenerEditor
{
    QAbstractItemView *view = nullptr;
    QWidget *editor = nullptr;
    QModelIndex index;
};

// The cell editor that has the focus, when it lies inside the area.
OffenerEditor offenerEditor(QWidget *bereich)
{
    QWidget *fokus = QApplication::focusWidget();
    // A null area lets any focused widget count.
    if (!fokus || (bereich && fokus != bereich && !bereich->isAncestorOf(fokus)))
        return {};
    // The first item view above the focus decides: if the editor of its current cell neither is
    // the focus nor contains it, the focus is on something else and no editor counts as open.
    for (QWidget *w = fokus->parentWidget(); w; w = w->parentWidget()) {
        auto *view = qobject_cast<QAbstractItemView *>(w);
        if (!view)
            continue;
        const QModelIndex index = view->currentIndex();
        QWidget *editor = view->indexWidget(index);
        if (!editor || (editor != fokus && !editor->isAncestorOf(fokus)))
            return {};
        return {view, editor, index};
    }
    return {};
}

void schliessen(const OffenerEditor &e)
{
    if (QAbstractItemDelegate *delegate = e.view->itemDelegateForIndex(e.index))
        emit delegate->closeEditor(e.editor, QAbstractItemDelegate::NoHint);
}

} // namespace

namespace Eingabeabschluss {

void editorUebernehmen(QWidget *bereich)
{
    const OffenerEditor e = offenerEditor(bereich);
    if (!e.view)
        return;
    QAbstractItemDelegate *delegate = e.view->itemDelegateForIndex(e.index);
    // For an EingabeModell the editor's user property is read and handed to uebernehmen, which may
    // throw; the editor is closed before the rethrow, so the cell shows its stored value again.
    if (auto *modell = qobject_cast<EingabeModell *>(e.view->model())) {
        // The editor's text as the delegate would hand it on, but with the refusal raised.
        const QMetaProperty eigenschaft = e.editor->metaObject()->userProperty();
        const QVariant text = eigenschaft.isValid() ? eigenschaft.read(e.editor) : QVariant();
        try {
            modell->uebernehmen(e.index, text);
        } catch (...) {
            schliessen(e);
            throw;
        }
    } else if (delegate) {
        delegate->setModelData(e.editor, e.view->model(), e.index);
    }
    schliessen(e);
}

void editorVerwerfen(QWidget *bereich)
{
    const OffenerEditor e = offenerEditor(bereich);
    if (e.view)
        schliessen(e);
}

void abschliessen(Dataset &ds, QWidget *bereich)
{
    editorUebernehmen(bereich);
    // Only reached when the editor was handed on without an exception, so a refused cell value
    // stops the post as well.
    ds.speichernFallsNoetig();
}

} // namespace Eingabeabschluss
