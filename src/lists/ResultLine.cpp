#include "lists/ResultLine.h"

#include "records/SongCard.h"
#include "core/Text.h"
#include "records/DiscographySong.h"
#include "records/SingerCard.h"

#include <algorithm>

namespace Lists
{

LineFormat::LineFormat(const RecordSchema &schema, std::initializer_list<Column> columns)
    : LineFormat(schema, std::vector<Column>(columns))
{
}

LineFormat::LineFormat(const RecordSchema &schema, std::vector<Column> columns)
    : m_schema(&schema)
    , m_columns(std::move(columns))
{
    // Room for the fixed columns and a last one of a usual length, so that a line is seldom
    // moved while it grows.
    m_reserve = 80;
    for (const Column &c : m_columns)
        m_reserve += int(qstrlen(c.separator)) + qMax(c.width, 0);
}

QString LineFormat::padded(const QString &text, int width)
{
    if (text.size() >= width)
        return text.left(width);
    return text + QString(width - text.size(), QLatin1Char(' '));
}

template <class Text> QString LineFormat::build(Text &&trimmedTextOf) const
{
    QString line;
    line.reserve(m_reserve);
    for (const Column &c : m_columns) {
        line += QLatin1String(c.separator);
        const QString text = trimmedTextOf(c);
        if (c.width == kLast) {
            line += text;
        } else {
            // As padded() does, straight into the line.
            const qsizetype n = qMin<qsizetype>(text.size(), c.width);
            line.append(text.constData(), n);
            line.resize(line.size() + (c.width - n), QLatin1Char(' '));
        }
    }
    return line;
}

QString LineFormat::line(const char *record) const
{
    // A search lists thousands of lines: each column's text is converted from its bytes trimmed
    // (bytes up to 0x20 are the characters a trim drops) straight into the line and, outside a
    // memo, cut to its width first, so only what the line shows is converted.
    QString line;
    line.reserve(m_reserve);
    for (const Column &c : m_columns) {
        line += QLatin1String(c.separator);
        const RecordSchema::Field &f = m_schema->field(c.field);
        const bool memo = f.codec == RecordSchema::Codec::ZeroMemo;
        RecordSchema::Bytes bytes = RecordSchema::trimmed(RecordSchema::bytesOf(record + f.offset, f));
        if (c.width != kLast && !memo)
            bytes.size = qMin(bytes.size, c.width);
        const qsizetype start = line.size();
        RecordSchema::appendText(line, bytes, memo);
        if (c.width != kLast) {
            if (line.size() - start > c.width)
                line.truncate(start + c.width);
            else
                line.resize(start + c.width, QLatin1Char(' '));
        }
    }
    return line;
}

QString LineFormat::lineOf(const QString *texts) const
{
    return build([&](const Column &c) { return ctrim(texts[c.field]); });
}

namespace
{
// The fields with a list column, in their order on the line.
std::vector<Column> columnsOf(const FieldTable &fields)
{
    std::vector<const FieldInfo *> listed;
    for (const FieldInfo &f : fields)
        if (f.listColumn.order > 0)
            listed.push_back(&f);
    std::sort(listed.begin(), listed.end(),
              [](const FieldInfo *a, const FieldInfo *b) { return a->listColumn.order < b->listColumn.order; });
    std::vector<Column> columns;
    for (const FieldInfo *f : listed)
        columns.push_back({f->listColumn.separator, f->field,
                           f->listColumn.width == FieldInfo::kRest ? kLast : f->listColumn.width});
    return columns;
}
} // namespace

const LineFormat &songLine()
{
    static const LineFormat format(SongCard::schema(), columnsOf(SongCard::fields()));
    return format;
}

const LineFormat &singerLine()
{
    static const LineFormat format(SingerCard::schema(), columnsOf(SingerCard::fields()));
    return format;
}

const LineFormat &discographyLine()
{
    static const LineFormat format(DiscographySong::schema(), columnsOf(DiscographySong::fields()));
    return format;
}

} // namespace Lists
