#include "import/FrmImportaBrani.h"

#include "app/Messages.h"
#include "app/Artwork.h"
#include "app/Desktop.h"
#include "app/Fields.h"
#include "app/FrmGuida.h"
#include "app/Look.h"
#include "app/Preferences.h"
#include "app/Widgets.h"
#include "backup/BackupCommands.h"
#include "core/RecordFile.h"
#include "core/Text.h"
#include "import/FolderReader.h"
#include "import/ImportHelp.h"
#include "import/ImportModel.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QHelpEvent>
#include <QScrollBar>
#include <QSet>
#include <QTableView>
#include <QToolTip>


using namespace Messages::Import;

namespace
{
const QColor kBackground = QColor::fromRgba(0xFFEEEDED);
constexpr int kRowHeight = 21;
const QString kImportFolders = QStringLiteral("importa");

QString number(qint64 n)
{
    return QLocale(QLocale::Italian, QLocale::Italy).toString(n);
}

} // namespace

QString FrmImportaBrani::addedText(qint64 count)
{
    if (count == 1)
        return QStringLiteral("È stata aggiunta 1 scheda alla collection.");
    return QStringLiteral("Sono state aggiunte %1 schede alla collection.").arg(number(count));
}

QString FrmImportaBrani::progressText(int done, int total)
{
    return (done == 1 ? QStringLiteral("letto %1 file su %2") : QStringLiteral("letti %1 file su %2"))
        .arg(number(done), number(total));
}

FrmImportaBrani::FrmImportaBrani(QWidget *owner, const QString &collectionPath)
    : FixedDialog(owner, QStringLiteral("frmImportaBrani"), QStringLiteral(" Importa brani da una cartella"),
                  QSize(1340, 700), kBackground, kBackground, QSize(1320, 680))
    , m_collection(ctrim(collectionPath))
    , m_model(new ImportModel(this))
{
    QWidget *p = panel();
    shpSfondo =
        shape(p, QStringLiteral("shpSfondo"), QRect(8, 8, 1304, 65), Qt::white, Look::kSheetBorder);
    imgLogo = new Artwork(p, QStringLiteral("imgLogo"), QStringLiteral(":/import/banner.svg"),
                          QRect(13, 13, 505, 55));
    cmdGuida = new ClickPicture(p, QStringLiteral("cmdGuida"), QStringLiteral(":/exports/guida.svg"),
                                QRect(1248, 13, 50, 55));

    const QFont bold = Look::uiFont(Look::kDefaultPoints, true);
    QLabel *lblCartella =
        plainLabel(p, QStringLiteral("lblCartella"), QStringLiteral("Cartella:"), QRect(8, 84, 70, 24));
    lblCartella->setFont(bold);
    txtCartella = new QLineEdit(p);
    txtCartella->setObjectName(QStringLiteral("txtCartella"));
    nameAfter(txtCartella, lblCartella->text(), lblCartella);
    txtCartella->setGeometry(80, 84, 804, 24);
    Fields::backgroundHighlight(txtCartella);
    cmdSfoglia =
        pushButton(p, QStringLiteral("cmdSfoglia"), QStringLiteral("Sfoglia..."), QRect(890, 83, 90, 26));
    chkSottocartelle = new QCheckBox(QStringLiteral("Includi le sottocartelle"), p);
    chkSottocartelle->setObjectName(QStringLiteral("chkSottocartelle"));
    chkSottocartelle->setChecked(true);
    chkSottocartelle->setGeometry(990, 84, 190, 24);
    chkSottocartelle->setCursor(Qt::PointingHandCursor);
    cmdLeggi =
        pushButton(p, QStringLiteral("cmdLeggi"), QStringLiteral("Leggi i file"), QRect(1190, 83, 122, 26));

    prbLettura = new QProgressBar(p);
    prbLettura->setObjectName(QStringLiteral("prbLettura"));
    prbLettura->setGeometry(8, 118, 600, 20);
    prbLettura->setRange(0, 1);
    prbLettura->setValue(0);
    prbLettura->setTextVisible(false);
    lblProgresso = plainLabel(p, QStringLiteral("lblProgresso"), QString(), QRect(618, 116, 694, 24));
    lblProgresso->setFont(bold);

    grdBrani = new QTableView(p);
    nameAfter(grdBrani, QStringLiteral("Brani letti"));
    grdBrani->setObjectName(QStringLiteral("grdBrani"));
    grdBrani->setGeometry(8, 146, 1304, 330);
    const auto rowsOfTheModel = [this](QTableView *view) {
        view->setModel(m_model);
        view->setAlternatingRowColors(true);
        view->setEditTriggers(QAbstractItemView::NoEditTriggers);
        view->setSelectionBehavior(QAbstractItemView::SelectRows);
        view->setWordWrap(false);
        view->verticalHeader()->hide();
        // Fixed sizes: nothing is measured per cell, so thousands of rows appear at once.
        view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        view->verticalHeader()->setDefaultSectionSize(kRowHeight);
    };
    rowsOfTheModel(grdBrani);
    grdBrani->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // The file's name gets a little more room: it stays in view while the rest scrolls. The
    // state column takes the width of its longest words once the folder is read.
    const auto widthOf = [](int column) {
        return column == ImportModel::File ? 200 : column == ImportModel::Stato ? 110 : ImportModel::columnWidth(column);
    };
    for (int c = 0; c < m_model->columnCount(); ++c)
        grdBrani->setColumnWidth(c, widthOf(c));
    // The box and the file's name stay in view while the other columns scroll past them: a
    // second view over the grid's left edge shows just those two, on the same rows.
    grdBrani->horizontalHeader()->moveSection(grdBrani->horizontalHeader()->visualIndex(ImportModel::File), 1);
    grdFissi = new QTableView(grdBrani);
    grdFissi->setObjectName(QStringLiteral("grdFissi"));
    rowsOfTheModel(grdFissi);
    grdFissi->setSelectionModel(grdBrani->selectionModel());
    grdFissi->setFocusPolicy(Qt::NoFocus);
    grdFissi->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grdFissi->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grdFissi->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grdFissi->setFrameShape(QFrame::NoFrame);
    grdFissi->setStyleSheet(QStringLiteral("QTableView { border-right: 1px solid #A0A0A0; }"));
    grdFissi->horizontalHeader()->moveSection(grdFissi->horizontalHeader()->visualIndex(ImportModel::File), 1);
    for (int c = 0; c < m_model->columnCount(); ++c) {
        grdFissi->setColumnHidden(c, c != ImportModel::Check && c != ImportModel::File);
        grdFissi->setColumnWidth(c, widthOf(c));
    }
    connect(grdFissi->verticalScrollBar(), &QScrollBar::valueChanged, grdBrani->verticalScrollBar(),
            &QScrollBar::setValue);
    connect(grdBrani->verticalScrollBar(), &QScrollBar::valueChanged, grdFissi->verticalScrollBar(),
            &QScrollBar::setValue);
    connect(grdBrani->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int column, int, int size) {
        if (column == ImportModel::Check || column == ImportModel::File) {
            grdFissi->setColumnWidth(column, size);
            placeFrozen();
        }
    });
    grdBrani->viewport()->installEventFilter(this);
    grdFissi->viewport()->installEventFilter(this);
    placeFrozen();

    lblScartati = plainLabel(p, QStringLiteral("lblScartati"), QStringLiteral("File non letti:"),
                             QRect(8, 482, 600, 20));
    lblScartati->setFont(bold);
    lstScartati = new QListWidget(p);
    nameAfter(lstScartati, lblScartati->text(), lblScartati);
    lstScartati->setObjectName(QStringLiteral("lstScartati"));
    lstScartati->setGeometry(8, 502, 1304, 102);

    lblConteggio = plainLabel(p, QStringLiteral("lblConteggio"), QString(), QRect(8, 610, 360, 28));
    lblConteggio->setFont(bold);
    cmdTutti =
        pushButton(p, QStringLiteral("cmdTutti"), QStringLiteral("Spunta tutti"), QRect(376, 610, 120, 28));
    cmdNessuno = pushButton(p, QStringLiteral("cmdNessuno"), QStringLiteral("Togli tutte le spunte"),
                            QRect(502, 610, 170, 28));
    cmdImporta =
        pushButton(p, QStringLiteral("cmdImporta"), QStringLiteral("Importa"), QRect(1108, 610, 100, 28));
    cmdImporta->setFont(bold);
    cmdAnnulla =
        pushButton(p, QStringLiteral("cmdAnnulla"), QStringLiteral("Annulla"), QRect(1212, 610, 100, 28));

    shpInfo = shape(p, QStringLiteral("shpInfo"), QRect(8, 644, 1304, 30), Look::kSlateBlue, QColor());
    panInfo = new QLabel(kReady, p);
    panInfo->setObjectName(QStringLiteral("panInfo"));
    panInfo->setGeometry(14, 647, 1292, 24);
    panInfo->setFont(Look::font(Look::kBarFamily, 12));
    panInfo->setStyleSheet(QStringLiteral("color: white;"));

    auto *hints = new Fields::HintLine(panInfo);
    for (QWidget *w : {static_cast<QWidget *>(this), p, shpSfondo, shpInfo, static_cast<QWidget *>(imgLogo)})
        hints->background(w);
    hints->command(cmdGuida, QStringLiteral("Visualizza la pagina della guida sensibile al contesto."));
    hints->command(cmdSfoglia, QStringLiteral("Sceglie la cartella che contiene i file audio."));
    hints->command(chkSottocartelle, QStringLiteral("Legge anche i file audio delle sottocartelle."));
    hints->command(cmdLeggi, QStringLiteral("Legge i tag dei file audio della cartella e ne mostra le schede."));
    hints->command(cmdTutti, QStringLiteral("Spunta tutti i brani della griglia."));
    hints->command(cmdNessuno, QStringLiteral("Toglie la spunta a tutti i brani della griglia."));
    hints->command(cmdImporta, QStringLiteral("Aggiunge alla collection le schede dei brani spuntati."));
    hints->command(cmdAnnulla, QStringLiteral("Chiude la finestra senza aggiungere nessuna scheda."));

    connect(cmdGuida, &ClickPicture::clicked, this, [this] { guarded([this] { cmdGuidaClick(); }); });
    connect(cmdSfoglia, &QPushButton::clicked, this, [this] { guarded([this] { cmdSfogliaClick(); }); });
    connect(cmdLeggi, &QPushButton::clicked, this, [this] { guarded([this] { cmdLeggiClick(); }); });
    connect(cmdImporta, &QPushButton::clicked, this, [this] { guarded([this] { cmdImportaClick(); }); });
    connect(cmdAnnulla, &QPushButton::clicked, this, [this] { guarded([this] { cmdAnnullaClick(); }); });
    connect(txtCartella, &QLineEdit::returnPressed, this, [this] { guarded([this] { cmdLeggiClick(); }); });
    connect(cmdTutti, &QPushButton::clicked, this, [this] { m_model->setAllChecked(true); });
    connect(cmdNessuno, &QPushButton::clicked, this, [this] { m_model->setAllChecked(false); });
    connect(m_model, &ImportModel::checkedCountChanged, this, &FrmImportaBrani::showCount);
    // The box ticks itself; a click on the row's state words ticks it too.
    connect(grdBrani, &QTableView::clicked, this, [this](const QModelIndex &index) {
        if (index.column() != ImportModel::Stato)
            return;
        m_model->setChecked(index.row(), !m_model->isChecked(index.row()));
    });

    setReading(false);
    showCount(0);
    lblProgresso->setText(QStringLiteral("Scegliere la cartella dei file audio."));
}

FrmImportaBrani::~FrmImportaBrani()
{
    stopReading();
}

QString FrmImportaBrani::countText(int checked, int total)
{
    return (checked == 1 ? QStringLiteral("%1 brano spuntato su %2") : QStringLiteral("%1 brani spuntati su %2"))
        .arg(number(checked), number(total));
}

QString FrmImportaBrani::ignoredText(int count)
{
    return (count == 1 ? QStringLiteral("%1 file ignorato (non audio)") : QStringLiteral("%1 file ignorati (non audio)"))
        .arg(number(count));
}

void FrmImportaBrani::placeFrozen()
{
    const int frame = grdBrani->frameWidth();
    const int width = grdBrani->columnWidth(ImportModel::Check) + grdBrani->columnWidth(ImportModel::File);
    grdFissi->setGeometry(frame, frame, width,
                          grdBrani->horizontalHeader()->height() + grdBrani->viewport()->height());
}

void FrmImportaBrani::fitStateColumn()
{
    // As wide as the longest state words, so that no mark is cut short.
    const QFontMetrics metrics(grdBrani->font());
    int widest = metrics.horizontalAdvance(QStringLiteral("Stato"));
    QSet<QString> seen;
    for (const ImportRow &row : m_model->rows()) {
        const QString state = ImportModel::stateText(row);
        if (!seen.contains(state)) {
            seen.insert(state);
            widest = qMax(widest, metrics.horizontalAdvance(state));
        }
    }
    grdBrani->setColumnWidth(ImportModel::Stato, qMax(110, widest + 16));
}

QString FrmImportaBrani::rowTip(int row) const
{
    const ImportRow &r = m_model->rows().at(row);
    const QString state = ImportModel::stateText(r);
    return state.isEmpty() ? QDir::toNativeSeparators(r.path)
                           : QDir::toNativeSeparators(r.path) + QStringLiteral("\n") + state;
}

bool FrmImportaBrani::eventFilter(QObject *watched, QEvent *event)
{
    if (grdFissi && event->type() == QEvent::Resize && watched == grdBrani->viewport())
        placeFrozen();
    if (event->type() == QEvent::ToolTip &&
        (watched == grdBrani->viewport() || (grdFissi && watched == grdFissi->viewport()))) {
        // The box and the file name tell the row's marks, which may be scrolled out of view.
        QTableView *view = watched == grdBrani->viewport() ? grdBrani : grdFissi;
        const auto *help = static_cast<QHelpEvent *>(event);
        const QModelIndex index = view->indexAt(help->pos());
        if (index.isValid() && (index.column() == ImportModel::Check || index.column() == ImportModel::File)) {
            QToolTip::showText(help->globalPos(), rowTip(index.row()), view->viewport(),
                               view->visualRect(index));
            return true;
        }
    }
    return FixedDialog::eventFilter(watched, event);
}

void FrmImportaBrani::showCount(int checked)
{
    lblConteggio->setText(countText(checked, m_model->rowCount()));
    cmdImporta->setEnabled(!isReading() && m_model->rowCount() > 0);
}

void FrmImportaBrani::setReading(bool on)
{
    for (QWidget *w : {static_cast<QWidget *>(txtCartella), static_cast<QWidget *>(cmdSfoglia),
                       static_cast<QWidget *>(chkSottocartelle), static_cast<QWidget *>(cmdLeggi),
                       static_cast<QWidget *>(cmdTutti), static_cast<QWidget *>(cmdNessuno)})
        w->setEnabled(!on);
    cmdImporta->setEnabled(!on && m_model->rowCount() > 0);
    if (on)
        QGuiApplication::setOverrideCursor(Qt::BusyCursor);
    else if (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
}

void FrmImportaBrani::stopReading()
{
    if (!m_reader)
        return;
    // The reader stops between two files; the one being read is finished first.
    m_reader->disconnect(this);
    m_reader->cancel();
    m_reader->wait();
    delete m_reader;
    m_reader = nullptr;
    setReading(false);
}

void FrmImportaBrani::cmdSfogliaClick()
{
    const QString typed = ctrim(txtCartella->text());
    const QString chosen = desktop().folderName(this, QStringLiteral("Scegli la cartella dei file audio"),
                                                typed.isEmpty() ? Preferences::startFolder(kImportFolders) : typed);
    if (chosen.isEmpty())
        return;
    Preferences::rememberFolder(kImportFolders, chosen);
    txtCartella->setText(QDir::toNativeSeparators(chosen));
    cmdLeggiClick();
}

void FrmImportaBrani::cmdLeggiClick()
{
    if (m_reader)
        return;
    const QString folder = ctrim(txtCartella->text());
    if (folder.isEmpty()) {
        desktop().warning(kNoFolder);
        txtCartella->setFocus();
        return;
    }
    if (!QFileInfo(folder).isDir()) {
        desktop().warning(kMissingFolder);
        txtCartella->setFocus();
        return;
    }
    m_model->clear();
    lstScartati->clear();
    lblScartati->setText(QStringLiteral("File non letti:"));
    prbLettura->setRange(0, 0); // busy until the files are counted
    lblProgresso->setText(QStringLiteral("ricerca dei file audio..."));
    m_reader = new FolderReader(folder, chkSottocartelle->isChecked(), m_collection);
    connect(m_reader, &FolderReader::progress, this, &FrmImportaBrani::readerProgress);
    connect(m_reader, &QThread::finished, this, [this] { guarded([this] { readerFinished(); }); });
    setReading(true);
    m_reader->start();
}

void FrmImportaBrani::readerProgress(int done, int total)
{
    prbLettura->setRange(0, qMax(total, 1));
    prbLettura->setValue(total == 0 ? 1 : done);
    lblProgresso->setText(progressText(done, total));
}

void FrmImportaBrani::readerFinished()
{
    if (!m_reader)
        return;
    const FolderReading reading = m_reader->reading();
    delete m_reader;
    m_reader = nullptr;
    setReading(false);
    if (reading.cancelled)
        return;
    m_model->setRows(reading.rows);
    fitStateColumn();
    for (const UnreadableFile &f : reading.unreadable)
        lstScartati->addItem(f.relative + QStringLiteral(" — ") + f.reason);
    lblScartati->setText(QStringLiteral("File non letti: %1").arg(number(reading.unreadable.size())));
    const int total = int(reading.rows.size() + reading.unreadable.size());
    prbLettura->setRange(0, qMax(total, 1));
    prbLettura->setValue(qMax(total, 1));
    QString state = progressText(total, total);
    if (total == 0)
        state = QStringLiteral("nessun file audio nella cartella");
    // Other files are left alone, but the user is told they were there.
    if (reading.otherFiles > 0)
        state += QStringLiteral("; ") + ignoredText(reading.otherFiles);
    lblProgresso->setText(state);
    if (!reading.collectionError.isEmpty())
        desktop().warning(kCollectionUnread);
}

void FrmImportaBrani::cmdImportaClick()
{
    if (m_reader)
        return;
    const QList<SongCard> cards = m_model->checkedCards();
    if (cards.isEmpty()) {
        desktop().warning(kNothingChecked);
        return;
    }
    // The collection as it was before the import stays in the backups.
    const QFileInfo target(m_collection);
    if (!BackupCommands::beforeRisk(this, target.absolutePath(),
                                    Messages::Import::kBackupReason.arg(target.fileName()),
                                    {target.fileName()}))
        return;
    QByteArray records;
    records.reserve(qsizetype(cards.size()) * SongCard::kSize);
    for (const SongCard &card : cards)
        records += card.encode();
    try {
        RecordFile file(m_collection, SongCard::kSize);
        m_first = file.appendBatch(records);
        file.close();
    } catch (const BatchAppendError &e) {
        if (e.outcome() == BatchAppendError::Outcome::PartialRecordLost)
            desktop().error(kAppendPartialRecordLost.arg(e.lostBytes()));
        else
            desktop().error(e.undone() ? kAppendFailed : kAppendNotUndone);
        return;
    } catch (const FileError &) {
        desktop().error(kAppendFailed);
        return;
    }
    m_added = cards.size();
    desktop().information(addedText(m_added));
    accept();
}

void FrmImportaBrani::cmdAnnullaClick()
{
    reject();
}

void FrmImportaBrani::reject()
{
    stopReading();
    FixedDialog::reject();
}

void FrmImportaBrani::cmdGuidaClick()
{
    FrmGuida::showTopic(this, QString::fromUtf8(kImportHelpTitle), FrmGuida::joinParagraphs(importHelpParagraphs()));
}
