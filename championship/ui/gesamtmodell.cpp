#include "gesamtmodell.h"

#include <QBrush>

GesamtModell::GesamtModell(QObject *parent) : QAbstractTableModel(parent) {}

void GesamtModell::setZeilen(QList<GesamtZeile> zeilen, const QColor &fest)
{
    beginResetModel();
    m_zeilen = std::move(zeilen);
    m_fest = fest;
    endResetModel();
}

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
    const QString *t = const_cast<GesamtModell *>(this)->zelle(zeile, spalte);
    return t ? *t : QString();
}

void GesamtModell::textSetzen(int zeile, int spalte, const QString &text)
{
    QString *t = zelle(zeile, spalte);
    if (!t || *t == text)
        return;
    *t = text;
    emit dataChanged(index(zeile, spalte), index(zeile, spalte));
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
    case Qt::BackgroundRole: return spalte == 0 ? QVariant(QBrush(m_fest)) : QVariant();
    case Qt::TextAlignmentRole:
        return spalte == Gesamtuebersicht::SpalteErgebnis ? QVariant(int(Qt::AlignRight | Qt::AlignVCenter)) : QVariant();
    case Qt::UserRole: {
        const GesamtZeile &z = m_zeilen.at(index.row());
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
    if (index.column() < Gesamtuebersicht::SpalteErgebnis)
        return Qt::ItemIsEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

bool GesamtModell::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    QString *t = zelle(index.row(), index.column());
    if (!t)
        return false;
    const QString neu = value.toString();
    if (*t == neu)
        return true;
    *t = neu;
    emit dataChanged(index, index);
    emit zelleGeaendert(index.row(), index.column());
    return true;
}
