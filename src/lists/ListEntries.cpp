#include "lists/ListEntries.h"

#include "core/RecordFile.h"
#include "lists/ListOrder.h"

#include <algorithm>

namespace Lists
{

void scanFile(const QString &path, const LineFormat &format, const std::function<bool(const char *)> &keep,
              Entries &out)
{
    RecordFile file(path, format.schema().size());
    file.scanRaw([&](qint64 position, const char *record) {
        if (keep(record))
            out.push_back({format.line(record), position});
        return true;
    });
    file.close();
}

void sortEntries(Entries &entries)
{
    // Most lines differ in their first characters: a number made of them settles most
    // comparisons without walking two lines.
    struct Keyed {
        quint64 key;
        size_t index;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(entries.size());
    for (size_t i = 0; i < entries.size(); ++i)
        keyed.push_back({lineKey(entries[i].line), i});
    std::stable_sort(keyed.begin(), keyed.end(), [&entries](const Keyed &a, const Keyed &b) {
        if (a.key != b.key)
            return a.key < b.key;
        return compareLines(entries[a.index].line, entries[b.index].line) < 0;
    });
    Entries sorted;
    sorted.reserve(entries.size());
    for (const Keyed &k : keyed)
        sorted.push_back(std::move(entries[k.index]));
    entries = std::move(sorted);
}

QByteArray readRecord(const QString &path, int recordSize, qint64 position)
{
    RecordFile file(path, recordSize);
    QByteArray record = file.read(position);
    file.close();
    return record;
}

} // namespace Lists
