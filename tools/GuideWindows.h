#pragma once

#include "app/Desktop.h"
#include "report/ReportLayout.h"

#include <QImage>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QWidget;
class WindowSet;

// The windows the user guide shows: each opened offscreen on sample data and grabbed as the
// program paints it, when the guide is built. The guide names a picture by its entry's name:
// ![caption](finestra:<name>).
namespace GuideWindows
{

// Nothing the windows do while they are posed may reach the user's desktop or wait for an
// answer. A report handed over for preview is kept, so that its pages can be pictured.
class QuietDesktop : public Desktop
{
public:
    bool message(Kind, const QString &) override { return true; }
    QString openFileName(QWidget *, const QString &, const QString &, const FileFilters &) override
    {
        return {};
    }
    QString saveFileName(QWidget *, const QString &, const QString &, const FileFilters &,
                         const QString &) override
    {
        return {};
    }
    void open(const QString &) override {}
    int runModal(QDialog *) override { return 0; }
    void previewReport(QWidget *, const report::PreparedReport &report) override { preview = report; }

    std::optional<report::PreparedReport> preview;
};

// Everything a window needs to be opened: the whole-run windows on a sample data folder.
struct Stage {
    WindowSet *windows = nullptr;
    QuietDesktop *desktop = nullptr;
    QString collectionPath; // the sample collection, open in the song editor
    // A per-use window opened for one picture; destroyed after the grab.
    std::unique_ptr<QWidget> perUse;
};

struct Entry {
    const char *name;
    // Returns the window to grab, shown and posed; whole-run windows are hidden again after it.
    std::function<QWidget *(Stage &)> open;
    // Windows that fill the screen are drawn smaller than the common scale of the pictures.
    qreal scale = 1;
};

// One entry per window; a window that lands later is one more entry.
const std::vector<Entry> &table();

// Writes the sample archives into the data folder ProgramFolder points at.
void writeSamples(Stage &stage);

// Shows `window` at its designed size, lets it settle and grabs it.
QImage grab(QWidget *window);

} // namespace GuideWindows
