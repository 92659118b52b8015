#include "import/FolderReader.h"

#include "core/RecordFile.h"
#include "core/Text.h"
#include "records/AudioFile.h"

#include <QCollator>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <utility>
#include <vector>


namespace FolderImport
{

namespace
{
void walk(const QDir &root, const QString &folder, bool subfolders, QSet<QString> &visited, QStringList &files,
          QList<UnreadableFile> *unreadable, int *otherFiles)
{
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    // A folder reached twice (a link back to a parent, two links to one place) is read once.
    if (canonical.isEmpty() || visited.contains(canonical))
        return;
    visited.insert(canonical);

    const QDir dir(folder);
    QFileInfoList entries =
        dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::NoSort);
    QCollator collator;
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Each name is taken out of its path once, not at every comparison.
    std::vector<std::pair<QString, qsizetype>> names;
    names.reserve(size_t(entries.size()));
    for (qsizetype i = 0; i < entries.size(); ++i)
        names.emplace_back(entries.at(i).fileName(), i);
    std::sort(names.begin(), names.end(), [&collator](const auto &a, const auto &b) {
        return collator.compare(a.first, b.first) < 0;
    });
    QList<QString> folders;
    for (const auto &[name, index] : names) {
        const QFileInfo &entry = entries.at(index);
        if (entry.isDir()) {
            if (subfolders)
                folders << entry.filePath();
            continue;
        }
        if (!AudioFile::hasAudioExtension(name)) {
            ++*otherFiles;
            continue;
        }
        if (entry.isSymLink() && !entry.exists()) {
            unreadable->append({root.relativeFilePath(entry.filePath()), AudioFile::kBrokenLink});
            continue;
        }
        files << entry.filePath();
    }
    for (const QString &sub : folders)
        walk(root, sub, subfolders, visited, files, unreadable, otherFiles);
}
} // namespace

QStringList audioFiles(const QString &folder, bool subfolders, QList<UnreadableFile> *unreadable, int *otherFiles)
{
    QStringList files;
    QSet<QString> visited;
    walk(QDir(folder), folder, subfolders, visited, files, unreadable, otherFiles);
    return files;
}

QSet<QString> collectionKeys(const QString &path)
{
    QSet<QString> keys;
    const RecordSchema &schema = SongCard::schema();
    const RecordSchema::Field &title = schema.field(SongCard::Titolo);
    const RecordSchema::Field &singer = schema.field(SongCard::Cantante);
    RecordFile file(path, SongCard::kSize);
    file.scanRaw([&](qint64, const char *record) {
        keys.insert(SongTagMap::sameSongKey(RecordSchema::load(record + title.offset, title),
                                            RecordSchema::load(record + singer.offset, singer)));
        return true;
    });
    return keys;
}

bool readRow(const QString &path, const QString &relative, ImportRow *row, QString *reason)
{
    const AudioFile::Reading reading = AudioFile::read(path);
    if (!reading.ok) {
        *reason = reading.failure;
        return false;
    }
    const SongCard card = SongTagMap::cardFrom(reading.tags, path.mid(path.lastIndexOf(QLatin1Char('/')) + 1));
    row->path = path;
    row->relative = relative;
    for (int f = 0; f < SongCard::FieldCount; ++f) {
        const QString text = card.text(f);
        if (text.isEmpty())
            continue; // an empty field stays empty and changes nothing
        SongTagMap::Fit fit;
        row->card.setText(f, SongTagMap::stored(SongCard::Field(f), text, &fit));
        if (fit.cut)
            row->cutFields << SongCard::Field(f);
        if (fit.bestFit)
            row->bestFitFields << SongCard::Field(f);
    }
    return true;
}

void markDuplicates(QList<ImportRow> &rows, const QSet<QString> &collection)
{
    QSet<QString> seen;
    for (ImportRow &row : rows) {
        const QString key =
            SongTagMap::sameSongKey(row.card.text(SongCard::Titolo), row.card.text(SongCard::Cantante));
        row.present = collection.contains(key);
        row.repeated = !row.present && seen.contains(key);
        seen.insert(key);
    }
}

FolderReading readFolder(const QString &folder, bool subfolders, const QString &collectionPath,
                         const std::function<void(int, int)> &progress, const std::atomic_bool &cancel)
{
    FolderReading out;
    const QStringList files = audioFiles(folder, subfolders, &out.unreadable, &out.otherFiles);
    const QDir root(folder);
    // Links that lead nowhere were met by the walk: they count among the files read.
    const int met = int(out.unreadable.size());
    const int total = met + int(files.size());
    progress(met, total);
    out.rows.reserve(files.size());
    // The walk names every file from the folder's own path: the part after it is the relative
    // path, without QDir working it out anew for each file.
    const QString prefix = root.path() + QLatin1Char('/');
    const bool plain = QDir::isAbsolutePath(prefix) && !prefix.contains(QLatin1String("/."));
    const auto relativeOf = [&root, &prefix, plain](const QString &file) {
        return plain && file.startsWith(prefix) && !file.contains(QLatin1String("/."), Qt::CaseSensitive)
                   ? file.mid(prefix.size())
                   : root.relativeFilePath(file);
    };
    for (int i = 0; i < files.size(); ++i) {
        if (cancel) {
            out.cancelled = true;
            return out;
        }
        ImportRow row;
        QString reason;
        const QString relative = relativeOf(files.at(i));
        if (readRow(files.at(i), relative, &row, &reason))
            out.rows << std::move(row);
        else
            out.unreadable.append({relative, reason});
        progress(met + i + 1, total);
    }
    QSet<QString> keys;
    try {
        keys = collectionKeys(collectionPath);
    } catch (const FileError &e) {
        out.collectionError = e.description();
    }
    markDuplicates(out.rows, keys);
    return out;
}

} // namespace FolderImport

FolderReader::FolderReader(const QString &folder, bool subfolders, const QString &collectionPath,
                           QObject *parent)
    : QThread(parent)
    , m_folder(folder)
    , m_collection(collectionPath)
    , m_subfolders(subfolders)
{
}

FolderReader::~FolderReader()
{
    m_cancel = true;
    wait();
}

void FolderReader::run()
{
    QElapsedTimer sinceLast;
    sinceLast.start();
    m_reading = FolderImport::readFolder(
        m_folder, m_subfolders, m_collection,
        [this, &sinceLast, first = true](int done, int total) mutable {
            // Ten steps a second are enough to see the reading move; a progress bar repaints the
            // window at once on each, and a signal per file would only queue up.
            if (first || done == total || sinceLast.elapsed() >= 100) {
                first = false;
                sinceLast.restart();
                emit progress(done, total);
            }
        },
        m_cancel);
}
