#pragma once

#include "gesamtuebersicht.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QList>

// The rows of an overall overview for a grid: seven columns (a grey fixed column, name,
// class, discipline, result, withdrawal, weapon group). Only the last three take text; a
// start row carries its key (TFehlerInfo) in Qt::UserRole of those cells. The grid paints
// the rows it shows, so filling costs one list, not an item per cell.
class GesamtModell : public QAbstractTableModel
{
    Q_OBJECT

public:
    static constexpr int Spalten = 7;

    explicit GesamtModell(QObject *parent = nullptr);

    // Replaces every row; the fixed column is painted in the colour given.
    void setZeilen(QList<GesamtZeile> zeilen, const QColor &fest);
    QString text(int zeile, int spalte) const;
    // Sets a cell without reporting it as typed.
    void textSetzen(int zeile, int spalte, const QString &text);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

signals:
    // A cell's text was changed through the grid (or setData).
    void zelleGeaendert(int zeile, int spalte);

private:
    QString *zelle(int zeile, int spalte);

    QList<GesamtZeile> m_zeilen;
    QColor m_fest;
};
