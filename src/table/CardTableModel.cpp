#include "table/CardTableModel.h"

#include <algorithm>
#include <numeric>
#include <vector>

namespace
{
const char *const kUndecodable = "Scheda illeggibile: il record non contiene una scheda valida";
}

CardTableModel::CardTableModel(const CardIndex &index, QObject *parent)
    : QAbstractTableModel(parent)
    , m_index(index)
{
}

int CardTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int CardTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : TableColumns::count(m_index.kind());
}

QVariant CardTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return QVariant();
    const int row = m_rows.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        if (m_index.undecodable(row))
            return index.column() == 0 ? QString::fromUtf8(kUndecodable) + QStringLiteral(" (posizione %1)").arg(CardIndex::position(row))
                                       : QString();
        return m_index.column(row, index.column());
    case Qt::ToolTipRole:
        if (m_index.undecodable(row))
            return QString::fromUtf8(kUndecodable);
        return QVariant();
    case PositionRole:
        return CardIndex::position(row);
    case UndecodableRole:
        return m_index.undecodable(row);
    default:
        return QVariant();
    }
}

QVariant CardTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < TableColumns::count(m_index.kind()))
        return QString::fromUtf8(TableColumns::at(m_index.kind(), section).header);
    if (orientation == Qt::Vertical && role == Qt::DisplayRole && section >= 0 && section < m_rows.size())
        return position(section);
    return QVariant();
}

void CardTableModel::sort(int column, Qt::SortOrder order)
{
    m_column = column;
    m_order = order;
    if (m_grouped)
        return;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    QList<qint64> positions;
    for (const QModelIndex &i : before)
        positions.append(position(i.row()));
    sortRows();
    const QVector<int> rows = rowsOf(positions);
    QModelIndexList after;
    for (int k = 0; k < before.size(); ++k) {
        const int r = rows.at(k);
        after.append(r < 0 ? QModelIndex() : index(r, before.at(k).column()));
    }
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void CardTableModel::sortRows()
{
    m_sorted = true;
    if (m_column < 0 || m_column >= columnCount())
        return;
    if (m_deferred && !m_index.hasRanks(m_column)) {
        m_sorted = false;
        emit ranksWanted(m_column);
        return;
    }
    m_rows = ordered(m_rows, m_index.ranks(m_column));
}

QVector<int> CardTableModel::ordered(const QVector<int> &rows, const QVector<quint32> &rank) const
{
    // Rows in position order first, so that equal ranks keep it whichever way the column runs.
    const int n = m_index.count();
    QVector<int> byPosition;
    byPosition.reserve(rows.size());
    if (rows.size() == n) {
        for (int r = 0; r < n; ++r)
            byPosition.append(r);
    } else {
        std::vector<bool> shown(size_t(n), false);
        for (int r : rows)
            shown[size_t(r)] = true;
        for (int r = 0; r < n; ++r)
            if (shown[size_t(r)])
                byPosition.append(r);
    }
    quint32 top = 0;
    for (int r : byPosition)
        top = std::max(top, rank[r]);
    std::vector<int> start(size_t(top) + 2, 0);
    for (int r : byPosition)
        ++start[m_order == Qt::AscendingOrder ? rank[r] + 1 : top - rank[r] + 1];
    for (size_t k = 1; k < start.size(); ++k)
        start[k] += start[k - 1];
    QVector<int> out(byPosition.size());
    for (int r : byPosition)
        out[start[m_order == Qt::AscendingOrder ? rank[r] : top - rank[r]]++] = r;
    return out;
}

QVector<int> CardTableModel::allInOrder() const
{
    QVector<int> all(m_index.count());
    std::iota(all.begin(), all.end(), 0);
    if (m_column < 0 || m_column >= columnCount() || (m_deferred && !m_index.hasRanks(m_column)))
        return all;
    return ordered(all, m_index.ranks(m_column));
}

void CardTableModel::setRows(QVector<int> rows, bool grouped, bool inOrder)
{
    beginResetModel();
    m_rows = std::move(rows);
    m_grouped = grouped;
    const bool ranked = m_column < 0 || m_column >= columnCount() || m_index.hasRanks(m_column);
    if (!grouped && (!inOrder || !ranked))
        sortRows();
    else
        m_sorted = true;
    endResetModel();
}

int CardTableModel::rowOf(qint64 position) const
{
    const int wanted = int(position - 1);
    for (int r = 0; r < m_rows.size(); ++r)
        if (m_rows.at(r) == wanted)
            return r;
    return -1;
}

QVector<int> CardTableModel::rowsOf(const QList<qint64> &positions) const
{
    QVector<int> shownAt(m_index.count(), -1);
    for (int r = 0; r < m_rows.size(); ++r)
        shownAt[m_rows.at(r)] = r;
    QVector<int> out;
    out.reserve(positions.size());
    for (qint64 p : positions)
        out.append(p >= 1 && p <= shownAt.size() ? shownAt.at(int(p - 1)) : -1);
    return out;
}
