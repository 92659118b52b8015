#include "table/TableColumns.h"

#include "records/SingerCard.h"
#include "records/SongCard.h"

#include <QRegularExpression>
#include <QVector>

#include <algorithm>

namespace
{
QVector<TableColumn> columnsOf(const FieldTable &fields)
{
    QVector<const FieldInfo *> rows;
    for (const FieldInfo &f : fields)
        if (f.tableColumn.title && f.tableColumn.view > 0)
            rows << &f;
    std::stable_sort(rows.begin(), rows.end(),
                     [](const FieldInfo *a, const FieldInfo *b) { return a->tableColumn.view < b->tableColumn.view; });
    QVector<TableColumn> out;
    for (const FieldInfo *f : rows)
        out.append({f->field, f->tableColumn.title, f->tableColumn.width, f->tableColumn.sort == SortKey::Year});
    return out;
}

const QVector<TableColumn> &columns(ArchiveKind kind)
{
    static const QVector<TableColumn> songs = columnsOf(SongCard::fields());
    static const QVector<TableColumn> singers = columnsOf(SingerCard::fields());
    return kind == ArchiveKind::Songs ? songs : singers;
}
} // namespace

int TableColumns::count(ArchiveKind kind)
{
    return int(columns(kind).size());
}

const TableColumn &TableColumns::at(ArchiveKind kind, int column)
{
    return columns(kind).at(column);
}

int TableColumns::recordSize(ArchiveKind kind)
{
    return kind == ArchiveKind::Songs ? SongCard::kSize : SingerCard::kSize;
}

QString TableColumns::year(const QString &date)
{
    static const QRegularExpression four(QStringLiteral("(?<!\\d)\\d{4}(?!\\d)"));
    const QRegularExpressionMatch m = four.match(date);
    return m.hasMatch() ? m.captured() : date;
}
