#include "records/SongTags.h"

#include "core/Text.h"

#include <QFileInfo>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace SongTagMap
{

namespace
{
// A one-line field cannot hold line breaks or tabs: each run of them becomes one blank.
QString oneLine(const QString &text)
{
    const auto breaks = [](QChar c) {
        return c.unicode() < 0x20 || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
    };
    if (std::none_of(text.begin(), text.end(), breaks))
        return text;
    QString out;
    out.reserve(text.size());
    bool gap = false;
    for (QChar c : text) {
        if (breaks(c)) {
            gap = true;
            continue;
        }
        if (gap && !out.isEmpty())
            out += QLatin1Char(' ');
        gap = false;
        out += c;
    }
    return out;
}

QString memoLines(QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // A zero would end the stored text early; other control characters have no place in a memo.
    text.removeIf([](QChar c) { return c.unicode() < 0x20 && c != QLatin1Char('\n') && c != QLatin1Char('\t'); });
    return text;
}

// The values of a tag: its plain key, else keys with a description ("LYRICS:ENG",
// "COMMENT:ALBUM"), leaving out the players' own bookkeeping kept as comments ("iTunNORM").
QStringList valuesOf(const QMap<QString, QStringList> &properties, const QString &key, const QString &prefix)
{
    QStringList values;
    for (const QString &v : properties.value(key))
        if (!ctrim(v).isEmpty())
            values << v;
    if (!values.isEmpty())
        return values;
    for (auto it = properties.lowerBound(prefix); it != properties.end() && it.key().startsWith(prefix); ++it) {
        if (it.key().mid(prefix.size()).startsWith(QLatin1String("ITUN"), Qt::CaseInsensitive))
            continue;
        for (const QString &v : it.value())
            if (!ctrim(v).isEmpty())
                values << v;
        if (!values.isEmpty())
            break;
    }
    return values;
}

// One value stays as it is, without a copy; more are joined by `separator`.
QString joined(const QStringList &values, const QString &separator)
{
    return values.size() == 1 ? values.first() : values.join(separator);
}

// Each field's tag names and their "NAME:" prefixes, made once rather than for every file.
struct TagKey {
    QString key, prefix;
};
const std::vector<std::vector<TagKey>> &tagKeys()
{
    static const std::vector<std::vector<TagKey>> keys = [] {
        std::vector<std::vector<TagKey>> out(SongCard::FieldCount);
        for (const FieldInfo &f : SongCard::fields()) {
            for (const char *tag : f.import.tags) {
                if (!tag)
                    break;
                out.at(size_t(f.field)).push_back({QLatin1String(tag), QLatin1String(tag) + QLatin1Char(':')});
            }
        }
        return out;
    }();
    return keys;
}

QStringList firstValues(const SongTags &tags, int field)
{
    for (const TagKey &tag : tagKeys().at(size_t(field))) {
        const QStringList values = valuesOf(tags.properties, tag.key, tag.prefix);
        if (!values.isEmpty())
            return values;
    }
    return {};
}

} // namespace

QString durationText(int milliseconds)
{
    if (milliseconds < 0)
        return QString();
    const int seconds = (milliseconds + 500) / 1000;
    const int h = seconds / 3600, m = (seconds / 60) % 60, s = seconds % 60;
    // Written by hand: every imported file asks for one.
    char text[32];
    const int n = h > 0 ? std::snprintf(text, sizeof text, "%d:%02d:%02d", h, m, s)
                        : std::snprintf(text, sizeof text, "%d:%02d", m, s);
    return QString::fromLatin1(text, n);
}

QString yearOf(const QString &date)
{
    // The first run of exactly four digits 0-9, whatever stands around it.
    const auto digit = [&date](qsizetype i) { return date.at(i) >= QLatin1Char('0') && date.at(i) <= QLatin1Char('9'); };
    for (qsizetype i = 0; i < date.size();) {
        if (!digit(i)) {
            ++i;
            continue;
        }
        qsizetype end = i;
        while (end < date.size() && digit(end))
            ++end;
        if (end - i == 4)
            return date.mid(i, 4);
        i = end;
    }
    return QString();
}

SongCard cardFrom(const SongTags &tags, const QString &fileName)
{
    SongCard card;
    for (const FieldInfo &f : SongCard::fields()) {
        const FieldInfo::Import &entry = f.import;
        if (entry.rule == Rule::None)
            continue;
        const QStringList values = firstValues(tags, f.field);
        QString text;
        switch (entry.rule) {
        case Rule::None:
            break;
        case Rule::Text:
            text = ctrim(oneLine(joined(values, QStringLiteral(", "))));
            break;
        case Rule::Title:
            text = ctrim(oneLine(joined(values, QStringLiteral(", "))));
            if (text.isEmpty())
                text = ctrim(oneLine(QFileInfo(fileName).completeBaseName()));
            break;
        case Rule::Memo:
            text = ctrim(memoLines(joined(values, QStringLiteral("\n\n"))));
            break;
        case Rule::Year:
            for (const QString &v : values) {
                text = yearOf(v);
                if (!text.isEmpty())
                    break;
            }
            break;
        case Rule::Length:
            text = durationText(tags.lengthMilliseconds);
            break;
        case Rule::NotFlagged:
            text = SongCard::flagText(false);
            break;
        }
        card.setText(f.field, text);
    }
    return card;
}

QString stored(SongCard::Field field, const QString &text, Fit *fit)
{
    // What the record's store and load do, on this one field: the bytes are made once and serve
    // both the marks and the text read back.
    const RecordSchema::Field &f = SongCard::schema().field(int(field));
    QString lines = text;
    if (f.codec == RecordSchema::Codec::ZeroMemo)
        lines.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    const bool asIs = Ansi::isOwnBytes(lines);
    QByteArray bytes = asIs ? lines.toLatin1() : Ansi::fromUnicode(lines);
    if (fit) {
        fit->cut = bytes.size() > f.capacity();
        fit->bestFit = !asIs && Ansi::toUnicode(bytes) != lines;
    }
    bytes.truncate(f.capacity()); // the record keeps room for the terminating zero
    return RecordSchema::load(bytes.constData(), f);
}

Fit fitOf(SongCard::Field field, const QString &text)
{
    Fit fit;
    stored(field, text, &fit);
    return fit;
}

SongCard asStored(const SongCard &card)
{
    SongCard out;
    for (int f = 0; f < SongCard::FieldCount; ++f)
        out.setText(f, stored(SongCard::Field(f), card.text(f)));
    return out;
}

namespace
{
// Case folding; plain ASCII, the common name, folds to its small letters without Unicode's tables.
QString folded(const QString &text)
{
    const char16_t *units = reinterpret_cast<const char16_t *>(text.utf16());
    if (!std::all_of(units, units + text.size(), [](char16_t c) { return c < 0x80; }))
        return text.toCaseFolded();
    QString out(text.size(), Qt::Uninitialized);
    char16_t *to = reinterpret_cast<char16_t *>(out.data());
    for (qsizetype i = 0; i < text.size(); ++i)
        to[i] = units[i] >= u'A' && units[i] <= u'Z' ? char16_t(units[i] | 0x20) : units[i];
    return out;
}
} // namespace

QString sameSongKey(const QString &title, const QString &singer)
{
    return folded(ctrim(title)) + QChar(0x1F) + folded(ctrim(singer));
}

} // namespace SongTagMap
