#pragma once

#include "eingabemodell.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <functional>

class Dataset;

// One column of a grid over a dataset.
struct DatasetSpalte
{
    QString feld;          // a field of the dataset (calculated fields included)
    QString titel;         // header text
    bool editierbar = false;
    Qt::Alignment ausrichtung = {}; // none: the view's default
    // A one-decimal column: every number is shown as "12,0", and text typed into the
    // cell is read with a decimal comma (or point) and rounded to one decimal; an empty
    // cell is refused (results are never NULL).
    bool dezimal = false;
};

// A Qt item model over the visible rows of a dataset: one row per visible row, one column
// per DatasetSpalte. It follows the dataset's signals (rows read, filtered, inserted or
// removed reset the model; a changed row reports dataChanged).
//
// Editing a cell moves the dataset to that row (posting the row being edited, through its
// checks), starts editing when needed and sets the value. Errors never leave setData():
// a failed check or an engine error is reported through fehler() and setData() returns
// false; an Abbruch (the user said No) ends it silently.
class DatasetModel : public EingabeModell
{
    Q_OBJECT

public:
    // Extra roles (colours, fonts) and display overrides for one cell; an invalid QVariant
    // leaves the cell as the model shows it.
    using Zusatz = std::function<QVariant(int zeile, const QString &feld, int role)>;
    // Turns what the user typed into the value to store; may throw Fehler/EingabeFehler.
    using Eingabe = std::function<QVariant(int zeile, const QString &feld, const QVariant &eingabe)>;

    DatasetModel(Dataset *dataset, QList<DatasetSpalte> spalten, QObject *parent = nullptr);

    Dataset *dataset() const;
    const QList<DatasetSpalte> &spalten() const { return m_spalten; }
    int spalteVon(const QString &feld) const; // -1 when the model has no such column

    void setZusatz(Zusatz zusatz);
    void setEingabe(Eingabe eingabe);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    void uebernehmen(const QModelIndex &index, const QVariant &value) override;
    // A cell editor opens: the record of its row starts being edited, so post and cancel act
    // while the editor is open. When the dataset stands on another row, the edit starts once
    // it has moved there (the grid's row change moves it). False when the row refuses to be
    // edited (its message through fehler()).
    bool bearbeitungBeginnen(const QModelIndex &index) override;

private:
    void datenWerdenGeaendert();
    void datenGeaendert();
    void zeileGeaendert(int zeile);
    QVariant anzeige(int zeile, const DatasetSpalte &spalte, int role) const;
    QVariant umwandeln(int zeile, const DatasetSpalte &spalte, const QVariant &eingabe) const;

    QPointer<Dataset> m_dataset;
    QList<DatasetSpalte> m_spalten;
    Zusatz m_zusatz;
    Eingabe m_eingabe;
    bool m_imReset = false;
};
