/*
 * Presents the visible rows of a Dataset as a Qt table model, one column per DatasetSpalte. The
 * dataset's datenWerdenGeaendert/datenGeaendert signals drive model resets, with m_imReset pairing
 * them, and zeileGeaendert becomes dataChanged for one row. data() asks the optional Zusatz first
 * and falls back to anzeige(). Cell edits go through uebernehmen(), which moves the dataset to the
 * row, converts the input with umwandeln() and starts editing; bearbeitungBeginnen() starts an
 * edit when an editor opens, at once or queued.
 */
#include "datasetmodel.h"

#include "dataset.h"
#include "fehler.h"

namespace {

// Only these numeric types count: a text such as "12" is not a number here, so a dezimal column
// shows it as it stands.
bool istZahl(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

} // namespace

DatasetModel::DatasetModel(Dataset *dataset, QList<DatasetSpalte> spalten, QObject *parent)
    : EingabeModell(parent), m_dataset(dataset), m_spalten(std::move(spalten))
{
    if (!dataset)
        return;
    connect(dataset, &Dataset::datenWerdenGeaendert, this, &DatasetModel::datenWerdenGeaendert);
    connect(dataset, &Dataset::datenGeaendert, this, &DatasetModel::datenGeaendert);
    connect(dataset, &Dataset::zeileGeaendert, this, &DatasetModel::zeileGeaendert);
    // The dataset is half destroyed when this arrives: forget it before anyone asks.
    connect(dataset, &QObject::destroyed, this, [this] {
        m_dataset.clear();
        // With m_dataset cleared, rowCount() is 0, so the reset tells views the grid is empty;
        // m_imReset is cleared so a later datenGeaendert begins its own reset.
        beginResetModel();
        m_imReset = false;
        endResetModel();
    });
}

Dataset *DatasetModel::dataset() const
{
    return m_dataset.data();
}

int DatasetModel::spalteVon(const QString &feld) const
{
    for (int i = 0; i < m_spalten.size(); ++i) {
        if (m_spalten.at(i).feld.compare(feld, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

void DatasetModel::setZusatz(Zusatz zusatz)
{
    m_zusatz = std::move(zusatz);
    // The Zusatz may affect any cell and role, so every cell is reported; an empty grid is skipped
    // because index(-1, …) would be invalid.
    if (rowCount() > 0 && columnCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

void DatasetModel::setEingabe(Eingabe eingabe)
{
    m_eingabe = std::move(eingabe);
}

int DatasetModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid() || !m_dataset || !m_dataset->istOffen())
        return 0;
    return m_dataset->anzahl();
}

int DatasetModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_spalten.size());
}

QVariant DatasetModel::anzeige(int zeile, const DatasetSpalte &spalte, int role) const
{
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: {
        const QVariant wert = m_dataset->wertIn(zeile, spalte.feld);
        if (wert.isNull())
            return QString();
        // A double is always formatted with dezimalText; an int only in a dezimal column, where
        // for example 12 shows as "12,0".
        if (wert.typeId() == QMetaType::Double || (spalte.dezimal && istZahl(wert)))
            return dezimalText(wert);
        // Text, so that views do not put group separators into numbers.
        return wert.toString();
    }
    case Qt::TextAlignmentRole:
        if (spalte.ausrichtung)
            return QVariant::fromValue(int(spalte.ausrichtung));
        return QVariant();
    default:
        return QVariant();
    }
}

QVariant DatasetModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return QVariant();
    const DatasetSpalte &spalte = m_spalten.at(index.column());
    try {
        if (m_zusatz) {
            // An invalid result from the Zusatz leaves the role to anzeige(), for every role.
            const QVariant v = m_zusatz(index.row(), spalte.feld, role);
            if (v.isValid())
                return v;
        }
        return anzeige(index.row(), spalte, role);
    } catch (...) {
        // A view asks while painting; an error there must not cross the event loop.
        return QVariant();
    }
}

QVariant DatasetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < m_spalten.size())
        return m_spalten.at(section).titel;
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags DatasetModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // The column bound is checked before at(); a cell is editable only when its column is marked
    // editierbar and the dataset has an update table.
    if (index.isValid() && index.column() < columnCount() && m_spalten.at(index.column()).editierbar && m_dataset
        && m_dataset->istAenderbar())
        f |= Qt::ItemIsEditable;
    return f;
}

QVariant DatasetModel::umwandeln(int zeile, const DatasetSpalte &spalte, const QVariant &eingabe) const
{
    // A set Eingabe replaces the decimal rule entirely; in a dezimal column, only string input is
    // read by dezimalLesen.
    if (m_eingabe)
        return m_eingabe(zeile, spalte.feld, eingabe);
    if (!spalte.dezimal || eingabe.typeId() != QMetaType::QString)
        return eingabe;
    // A one-decimal column holds a result or a maximum: never NULL.
    return dezimalLesen(eingabe.toString());
}

void DatasetModel::uebernehmen(const QModelIndex &index, const QVariant &value)
{
    if (!index.isValid() || !m_dataset || index.row() >= rowCount() || index.column() >= columnCount())
        return;
    const DatasetSpalte spalte = m_spalten.at(index.column());
    if (!spalte.editierbar || !m_dataset->istAenderbar())
        return;
    Dataset &ds = *m_dataset;
    const int zeile = index.row();
    // Editors commit on leaving a cell even when nothing was typed: that starts nothing.
    if (value.toString() == anzeige(zeile, spalte, Qt::EditRole).toString())
        return;
    if (ds.position() != zeile) {
        // geheZu posts the row being edited, and an after-post hook may read or filter the rows
        // again, so row index zeile may then hold another record; comparing rowids before and
        // after catches that.
        const std::optional<qint64> ziel = ds.rowidIn(zeile);
        ds.geheZu(zeile);
        if (ds.rowid() != ziel)
            throw Abbruch(); // the row went away when the previous one was posted
    }
    // The current position after the move, not index.row(), is the row handed to the Eingabe.
    const QVariant neu = umwandeln(ds.position(), spalte, value);
    ds.bearbeiten();
    ds.setWert(spalte.feld, neu);
}

bool DatasetModel::bearbeitungBeginnen(const QModelIndex &index)
{
    if (!index.isValid() || !(flags(index) & Qt::ItemIsEditable))
        return false;
    const int zeile = index.row();
    // Captured now so the queued call can tell whether row zeile still holds the same record.
    const std::optional<qint64> ziel = m_dataset->rowidIn(zeile);
    auto beginnen = [this, zeile, ziel] {
        // Nothing to start: the dataset is gone, stands elsewhere, the record at zeile changed, or
        // it is already being edited; none of these counts as a refusal.
        if (!m_dataset || m_dataset->position() != zeile || m_dataset->rowid() != ziel || m_dataset->wirdBearbeitet())
            return true;
        try {
            m_dataset->bearbeiten();
            return true;
        } catch (const Abbruch &) {
        } catch (const Fehler &f) {
            emit fehler(f.meldung());
        }
        return false;
    };
    if (m_dataset->position() == zeile)
        return beginnen();
    // Queued so it runs after the grid's row change has moved the dataset; the lambda's result is
    // then discarded and true is returned.
    QMetaObject::invokeMethod(this, beginnen, Qt::QueuedConnection);
    return true;
}

void DatasetModel::datenWerdenGeaendert()
{
    // A second datenWerdenGeaendert before datenGeaendert would otherwise nest a reset.
    if (m_imReset)
        return;
    m_imReset = true;
    beginResetModel();
}

void DatasetModel::datenGeaendert()
{
    // datenGeaendert without a preceding datenWerdenGeaendert still begins a reset, so
    // endResetModel is always balanced.
    if (!m_imReset)
        beginResetModel();
    m_imReset = false;
    endResetModel();
}

void DatasetModel::zeileGeaendert(int zeile)
{
    // During a reset row indexes are stale, so single-row updates are dropped; the coming
    // endResetModel refreshes everything.
    if (m_imReset || zeile < 0 || zeile >= rowCount() || columnCount() == 0)
        return;
    emit dataChanged(index(zeile, 0), index(zeile, columnCount() - 1));
}
