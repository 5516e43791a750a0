/*
 * Holds the rows of an overview grid in one list and serves them to a view as a seven-column
 * table, painting only column 0 in its own colour. Only the columns from SpalteErgebnis on, in
 * rows that carry a key, can be edited. Typed text goes through uebernehmen: a result is read and
 * formatted again, the page's check may throw, and only then is the text stored and the view told.
 * Every fill or in-place change is wrapped in a model reset, so the view reads all rows again and
 * forgets its current cell.
 */
#include "gesamtmodell.h"

#include "schtools.h"

#include <QBrush>

GesamtModell::GesamtModell(QObject *parent) : EingabeModell(parent) {}

void GesamtModell::setZeilen(QList<GesamtZeile> zeilen, const QColor &fest)
{
    beginResetModel();
    m_zeilen = std::move(zeilen);
    m_fest = fest;
    endResetModel();
}

void GesamtModell::zeilenAendern(const std::function<void(QList<GesamtZeile> &)> &aendern)
{
    beginResetModel();
    // The guard's destructor ends the reset, so an exception thrown by aendern still closes it,
    // and the view shows whatever the list holds at that point.
    struct Ende
    {
        GesamtModell &m;
        ~Ende() { m.endResetModel(); }
    } ende{*this};
    aendern(m_zeilen);
}

void GesamtModell::neuZeigen()
{
    beginResetModel();
    endResetModel();
}

// Returns a pointer into the stored row so that uebernehmen can write in place; rows outside the
// list, column 0 and columns without a case here give null.
QString *GesamtModell::zelle(int zeile, int spalte)
{
    if (zeile < 0 || zeile >= m_zeilen.size())
        return nullptr;
    GesamtZeile &z = m_zeilen[zeile];
    switch (spalte) {
    case 1: return &z.name;
    case 2: return &z.klasse;
    case 3: return &z.wettbewerb;
    case Gesamtuebersicht::SpalteErgebnis: return &z.ergebnis;
    case Gesamtuebersicht::SpalteAbmeldung: return &z.abmeldung;
    case Gesamtuebersicht::SpalteWaffenGrp: return &z.waffenGrp;
    default: return nullptr;
    }
}

QString GesamtModell::text(int zeile, int spalte) const
{
    // zelle is not const only because it hands out a writable pointer; here the text is only read.
    const QString *t = const_cast<GesamtModell *>(this)->zelle(zeile, spalte);
    return t ? *t : QString();
}

int GesamtModell::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_zeilen.size());
}

int GesamtModell::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : Spalten;
}

QVariant GesamtModell::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_zeilen.size())
        return {};
    const int spalte = index.column();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: return text(index.row(), spalte);
    // Only the fixed column 0 gets a background, in the colour passed to setZeilen.
    case Qt::BackgroundRole: return spalte == 0 ? QVariant(QBrush(m_fest)) : QVariant();
    case Qt::TextAlignmentRole:
        return spalte == Gesamtuebersicht::SpalteErgebnis ? QVariant(int(Qt::AlignRight | Qt::AlignVCenter)) : QVariant();
    case Qt::UserRole: {
        const GesamtZeile &z = m_zeilen.at(index.row());
        // The key goes only with the editable columns of rows that have one, so a spacer row or a
        // name column gives an empty variant.
        return spalte >= Gesamtuebersicht::SpalteErgebnis && z.schluessel ? QVariant::fromValue(*z.schluessel) : QVariant();
    }
    default: return {};
    }
}

QVariant GesamtModell::headerData(int section, Qt::Orientation orientation, int role) const
{
    static const QStringList titel{QString(),
                                   QStringLiteral("Name"),
                                   QStringLiteral("Klasse"),
                                   QStringLiteral("Wettbewerb"),
                                   QStringLiteral("Ergebnis"),
                                   QStringLiteral("Abm."),
                                   QStringLiteral("Waff.Gr.")};
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < Spalten)
        return titel.at(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags GesamtModell::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // The empty rows between disciplines take no text.
    if (index.column() < Gesamtuebersicht::SpalteErgebnis || index.row() >= m_zeilen.size()
        || !m_zeilen.at(index.row()).schluessel)
        return Qt::ItemIsEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

void GesamtModell::uebernehmen(const QModelIndex &index, const QVariant &value)
{
    QString *t = zelle(index.row(), index.column());
    // Checking the flags as well keeps spacer rows and the columns before SpalteErgebnis
    // unwritable, even if an editor reaches them.
    if (!t || !(flags(index) & Qt::ItemIsEditable))
        return;
    QString neu = value.toString();
    // Only a result that differs from the shown text is read as a number and formatted again. If
    // the formatted text then equals what is shown, the method returns with no check and no
    // signal.
    if (index.column() == Gesamtuebersicht::SpalteErgebnis && neu != *t)
        neu = ZahlFormatieren(dezimalLesen(neu));
    if (*t == neu)
        return;
    // The check runs before the assignment: if it throws, the store and dataChanged are skipped
    // and the cell keeps its old text.
    if (m_pruefung)
        m_pruefung(index.row(), index.column(), neu);
    *t = neu;
    emit dataChanged(index, index);
}
