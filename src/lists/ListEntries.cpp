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
    // Most lines differ in their first twelve characters: numbers made of them settle most
    // comparisons without reaching the lines themselves, scattered through memory. Titles that
    // begin with the same word are common, so four characters alone would leave many ties.
    struct Keyed {
        quint64 key[3];
        size_t index;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        const QString &line = entries[i].line;
        keyed.push_back({{lineKey(line, 0), lineKey(line, 4), lineKey(line, 8)}, i});
    }
    std::stable_sort(keyed.begin(), keyed.end(), [&entries](const Keyed &a, const Keyed &b) {
        for (int k = 0; k < 3; ++k)
            if (a.key[k] != b.key[k])
                return a.key[k] < b.key[k];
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
