#pragma once

#include <QAbstractTableModel>

// A table model whose cells take typed text through a check. A grid's cell editor hands its
// text on through uebernehmen(), which raises a refusal (EingabeFehler, Fehler; an Abbruch
// when the user said No); setData() reports it through fehler() instead and leaves the cell
// as it was. Every editable grid over such a model ends its edits the same way (see
// Eingabeabschluss and Rasterbearbeitung).
class EingabeModell : public QAbstractTableModel
{
    Q_OBJECT

public:
    using QAbstractTableModel::QAbstractTableModel;

    // Takes the text typed into an editable cell, or throws why not.
    virtual void uebernehmen(const QModelIndex &index, const QVariant &value) = 0;
    // A cell editor opens; false when the cell refuses (its message through fehler()).
    virtual bool bearbeitungBeginnen(const QModelIndex &index);

    // uebernehmen() for a grid's editor: a refusal goes to fehler() and gives false.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

    // A one-decimal number (a result, a maximum) as typed, with a decimal comma or point,
    // rounded to one decimal. Empty or blank text is refused like any other text that is no
    // number: a result is never NULL.
    static double dezimalLesen(const QString &text);
    // The text a one-decimal number is shown with: "12,5"; null gives "".
    static QString dezimalText(const QVariant &wert);

signals:
    void fehler(const QString &meldung);
};
