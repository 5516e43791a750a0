#pragma once

#include "gesamtuebersicht.h"

#include "eingabemodell.h"

#include <QColor>
#include <QList>
#include <functional>

// The rows of an overall overview for a grid: seven columns (a grey fixed column, name,
// class, discipline, result, withdrawal, weapon group). Only the last three of a start row
// take text; they carry the start's key (TFehlerInfo) in Qt::UserRole. A result is read as
// a one-decimal number when typed: text that is none (an emptied cell too) is refused and
// the cell keeps what it showed. The grid paints the rows it shows, so filling costs one
// list, not an item per cell.
class GesamtModell : public EingabeModell
{
    Q_OBJECT

public:
    static constexpr int Spalten = 7;

    explicit GesamtModell(QObject *parent = nullptr);

    // Replaces every row; the fixed column is painted in the colour given.
    void setZeilen(QList<GesamtZeile> zeilen, const QColor &fest);
    // Changes the rows in place (keeping the list's memory); the grid then shows them as after
    // setZeilen(), also when the change fails.
    void zeilenAendern(const std::function<void(QList<GesamtZeile> &)> &aendern);
    // Tells the grid the rows are new without changing them: it forgets its current cell and
    // selection as after setZeilen().
    void neuZeigen();
    GesamtZeile zeile(int zeile) const { return m_zeilen.value(zeile); }
    QString text(int zeile, int spalte) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    void uebernehmen(const QModelIndex &index, const QVariant &value) override;

    // Runs for a typed cell of a start row before the cell takes the text (a result already
    // read as a number); throwing refuses the text and the cell keeps what it showed.
    using Pruefung = std::function<void(int zeile, int spalte, const QString &text)>;
    void setPruefung(Pruefung pruefung) { m_pruefung = std::move(pruefung); }

private:
    QString *zelle(int zeile, int spalte);

    QList<GesamtZeile> m_zeilen;
    QColor m_fest;
    Pruefung m_pruefung;
};
