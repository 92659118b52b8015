#include "table/FrmElenco.h"

#include "app/Look.h"
#include "core/UserSettings.h"
#include "table/CardTableModel.h"
#include "table/Fold.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelection>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

// Paints a cell's text as plain text with the search's hits on a yellow ground.
class HitDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QList<QByteArray> words;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem opt(option);
        initStyleOption(&opt, index);
        const QString text = opt.text;
        opt.text.clear();
        QStyle *style = opt.widget ? opt.widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);
        if (text.isEmpty())
            return;
        const QRect box = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, opt.widget).adjusted(3, 0, -3, 0);
        const bool selected = opt.state & QStyle::State_Selected;
        const QFontMetrics fm(opt.font);
        const QString shown = text.contains(QLatin1Char('\n')) ? QString(text).replace(QLatin1Char('\n'), QLatin1Char(' ')) : text;
        const QList<std::pair<int, int>> hits = Fold::hits(shown, words);
        painter->save();
        painter->setClipRect(box);
        painter->setFont(opt.font);
        int x = box.left();
        int at = 0;
        auto piece = [&](int from, int to, bool hit) {
            if (from >= to || x > box.right())
                return;
            const QString part = shown.mid(from, to - from);
            const int w = fm.horizontalAdvance(part);
            if (hit)
                painter->fillRect(QRect(x, box.top() + 2, w, box.height() - 4), Look::kYellow);
            painter->setPen(opt.palette.color(selected && !hit ? QPalette::HighlightedText : QPalette::Text));
            painter->drawText(QRect(x, box.top(), w + 1, box.height()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, part);
            x += w;
        };
        for (const auto &h : hits) {
            piece(at, h.first, false);
            piece(h.first, h.second, true);
            at = h.second;
        }
        piece(at, int(shown.size()), false);
        painter->restore();
    }
};

namespace
{
constexpr int kProgressAfterMs = 200;
// A search slower than this waits for a pause in the typing.
constexpr qint64 kKeepsUpMs = 16;

// Every longer query whose words each contain one of the old words finds a part of the old rows.
bool narrows(const QList<QByteArray> &before, const QList<QByteArray> &now)
{
    if (before.isEmpty())
        return false;
    for (const QByteArray &old : before) {
        bool kept = false;
        for (const QByteArray &w : now)
            kept = kept || w.contains(old);
        if (!kept)
            return false;
    }
    return true;
}
} // namespace

FrmElenco::FrmElenco(const QString &path, ArchiveKind kind, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_path(path)
    , m_kind(kind)
    , m_index(kind)
{
    setObjectName(QStringLiteral("frmElenco"));
    const QString name = kind == ArchiveKind::Songs ? QFileInfo(path).completeBaseName() : QStringLiteral("Archivio cantanti");
    setWindowTitle(QStringLiteral(" Cantorium - Elenco delle schede - %1").arg(name));
    setMinimumSize(640, 400);
    resize(1100, 680);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 12, 16, 10);
    layout->setSpacing(8);

    lblTitolo = new QLabel(this);
    lblTitolo->setObjectName(QStringLiteral("lblTitolo"));
    lblTitolo->setTextFormat(Qt::PlainText);
    lblTitolo->setText(kind == ArchiveKind::Songs ? QStringLiteral("Elenco della collection: %1").arg(name)
                                                  : QStringLiteral("Elenco dell'archivio cantanti"));
    lblTitolo->setFont(Look::uiFont(14, true));
    lblTitolo->setStyleSheet(QStringLiteral("color: white;"));
    layout->addWidget(lblTitolo);

    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("panCerca"));
    bar->setAttribute(Qt::WA_StyledBackground);
    bar->setStyleSheet(QStringLiteral("#panCerca { background: white; border: 1px solid %1; border-radius: 4px; }")
                           .arg(Look::kBoxBorder.name()));
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(10, 6, 10, 6);
    auto *label = new QLabel(QStringLiteral("Cerca:"), bar);
    label->setFont(Look::uiFont(10, true));
    label->setStyleSheet(QStringLiteral("color: %1;").arg(Look::kInk.name()));
    txtCerca = new QLineEdit(bar);
    txtCerca->setObjectName(QStringLiteral("txtCerca"));
    txtCerca->setFont(Look::uiFont(11));
    txtCerca->setPlaceholderText(kind == ArchiveKind::Songs
                                     ? QStringLiteral("Parole del titolo, del cantante, del testo... (Esc cancella)")
                                     : QStringLiteral("Parole di qualsiasi campo della scheda (Esc cancella)"));
    txtCerca->setClearButtonEnabled(true);
    label->setBuddy(txtCerca);
    cboCampi = new QComboBox(bar);
    cboCampi->setObjectName(QStringLiteral("cboCampi"));
    if (kind == ArchiveKind::Songs)
        cboCampi->addItems({QStringLiteral("Tutti i campi"), QStringLiteral("Titolo e cantante"), QStringLiteral("Testo")});
    else
        cboCampi->addItems({QStringLiteral("Tutti i campi"), QStringLiteral("Nome e nome d'arte")});
    cboCampi->setAccessibleName(QStringLiteral("Campi in cui cercare"));
    chkDoppioni = new QCheckBox(QStringLiteral("Doppioni"), bar);
    chkDoppioni->setObjectName(QStringLiteral("chkDoppioni"));
    chkDoppioni->setToolTip(kind == ArchiveKind::Songs
                                ? QStringLiteral("Mostra solo le schede con lo stesso titolo e lo stesso cantante di un'altra")
                                : QStringLiteral("Mostra solo le schede con lo stesso nome d'arte di un'altra"));
    row->addWidget(label);
    row->addWidget(txtCerca, 1);
    row->addWidget(cboCampi);
    row->addWidget(chkDoppioni);
    layout->addWidget(bar);

    m_model = new CardTableModel(m_index, this);
    m_model->setRanksDeferred(true);
    connect(m_model, &CardTableModel::ranksWanted, this, &FrmElenco::startRanking);
    // A new sort order: the rows shown are the narrowed result from now on, in that order.
    connect(m_model, &QAbstractItemModel::layoutChanged, this, [this] {
        m_result = m_model->rows();
        m_orderValid = false;
    });
    grdElenco = new QTableView(this);
    grdElenco->setObjectName(QStringLiteral("grdElenco"));
    grdElenco->setModel(m_model);
    m_delegate = new HitDelegate(grdElenco);
    grdElenco->setItemDelegate(m_delegate);
    grdElenco->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdElenco->setSelectionMode(QAbstractItemView::ExtendedSelection);
    grdElenco->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdElenco->setAlternatingRowColors(true);
    grdElenco->setSortingEnabled(true);
    grdElenco->setWordWrap(false);
    grdElenco->setFont(Look::uiFont(9));
    grdElenco->verticalHeader()->setVisible(false);
    grdElenco->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grdElenco->verticalHeader()->setDefaultSectionSize(QFontMetrics(grdElenco->font()).height() + 8);
    grdElenco->horizontalHeader()->setSectionsMovable(true);
    grdElenco->horizontalHeader()->setStretchLastSection(false);
    grdElenco->horizontalHeader()->setHighlightSections(false);
    for (int c = 0; c < TableColumns::count(kind); ++c)
        grdElenco->setColumnWidth(c, TableColumns::at(kind, c).width);
    grdElenco->horizontalHeader()->setSortIndicator(0, Qt::AscendingOrder);
    grdElenco->installEventFilter(this);
    grdElenco->viewport()->installEventFilter(this);
    layout->addWidget(grdElenco, 1);

    auto *foot = new QHBoxLayout;
    lblConteggio = new QLabel(this);
    lblConteggio->setObjectName(QStringLiteral("lblConteggio"));
    lblConteggio->setTextFormat(Qt::PlainText);
    lblConteggio->setFont(Look::uiFont(10, true));
    lblConteggio->setStyleSheet(QStringLiteral("color: %1;").arg(Look::kGreen.name()));
    prgIndice = new QProgressBar(this);
    prgIndice->setObjectName(QStringLiteral("prgIndice"));
    prgIndice->setRange(0, 100);
    prgIndice->setFormat(QStringLiteral("Lettura dell'archivio: %p%"));
    prgIndice->setMaximumWidth(320);
    prgIndice->hide();
    lblStato = new QLabel(this);
    lblStato->setObjectName(QStringLiteral("lblStato"));
    lblStato->setTextFormat(Qt::PlainText);
    lblStato->setStyleSheet(QStringLiteral("color: #B00000;"));
    lblStato->setWordWrap(true);
    auto *hint = new QLabel(QStringLiteral("Doppio clic o Invio: apre la scheda"), this);
    hint->setStyleSheet(QStringLiteral("color: %1;").arg(Look::kNoteInk.name()));
    foot->addWidget(lblConteggio);
    foot->addWidget(prgIndice);
    foot->addWidget(lblStato, 1);
    foot->addWidget(hint);
    btnCanzoniere = new QPushButton(QStringLiteral("Canzoniere..."), this);
    btnCanzoniere->setObjectName(QStringLiteral("btnCanzoniere"));
    btnCanzoniere->setToolTip(QStringLiteral("Prepara un canzoniere con le schede selezionate o, senza selezione, con quelle trovate"));
    btnCanzoniere->hide();
    connect(btnCanzoniere, &QPushButton::clicked, this, [this] { emit songbookRequested(songbookPositions()); });
    foot->addWidget(btnCanzoniere);
    layout->addLayout(foot);

    txtCerca->installEventFilter(this);
    m_debounce = new QTimer(this);
    m_debounce->setSingleShot(true);
    connect(m_debounce, &QTimer::timeout, this, &FrmElenco::runSearch);
    connect(txtCerca, &QLineEdit::textChanged, this, &FrmElenco::txtCercaTextChanged);
    connect(cboCampi, qOverload<int>(&QComboBox::currentIndexChanged), this, &FrmElenco::runSearch);
    connect(chkDoppioni, &QCheckBox::toggled, this, &FrmElenco::runSearch);
    connect(grdElenco, &QTableView::doubleClicked, this, [this](const QModelIndex &i) { pickRow(i.row()); });
    m_progress = new QTimer(this);
    m_progress->setInterval(50);
    connect(m_progress, &QTimer::timeout, this, [this] {
        if (m_scanClock.elapsed() < kProgressAfterMs)
            return;
        const qint64 total = qMax<qint64>(1, CardIndex::Stamp::of(m_path).size / TableColumns::recordSize(m_kind));
        prgIndice->setValue(int(qMin<qint64>(100, m_done.load() * 100 / total)));
        prgIndice->show();
    });

    restoreSettings();
    connect(grdElenco->horizontalHeader(), &QHeaderView::sectionResized, this, [this] {
        if (!m_fitting)
            m_userColumns = true;
    });
    lblConteggio->setText(QStringLiteral("Lettura dell'archivio..."));
    startScan();
}

FrmElenco::~FrmElenco()
{
    m_stop = true;
    for (QThread *t : {m_worker, m_ranker}) {
        if (t) {
            t->wait();
            delete t;
        }
    }
}

void FrmElenco::startScan()
{
    if (m_worker)
        return;
    m_done = 0;
    m_stop = false;
    m_scanClock.start();
    m_progress->start();
    const QString path = m_path;
    const int sorted = grdElenco->horizontalHeader()->sortIndicatorSection();
    // The reading works on a copy (its arrays shared until it changes them), so the interface
    // thread only swaps the finished index in.
    m_next = std::make_unique<CardIndex>(m_index);
    CardIndex *next = m_next.get();
    m_worker = QThread::create([this, path, sorted, next] {
        CardIndex::Scan scan = CardIndex::scan(path, next->kind(), next->hashes(), &m_done, &m_stop);
        if (m_stop)
            return;
        next->apply(std::move(scan));
        if (sorted >= 0 && sorted < TableColumns::count(next->kind()))
            next->ranks(sorted);
    });
    connect(m_worker, &QThread::finished, this, &FrmElenco::scanFinished);
    m_worker->start(QThread::LowPriority);
}

void FrmElenco::scanFinished()
{
    m_worker->deleteLater();
    m_worker = nullptr;
    m_progress->stop();
    prgIndice->hide();
    std::unique_ptr<CardIndex> next = std::move(m_next);
    if (m_stop)
        return;
    const bool again = m_searchAgain;
    m_searchAgain = false;
    const bool first = !m_ready;
    const bool changed = next->generation() != m_index.generation();
    m_index = std::move(*next);
    next.reset();
    m_ready = true;
    lblStato->setText(m_index.error().isEmpty() ? QString()
                                               : QStringLiteral("Attenzione: l'archivio non si legge per intero (%1).").arg(m_index.error()));
    if (first || changed) {
        m_duplicatesKnown = false;
        m_words.clear(); // the rows are found again from the whole index
        m_scope = -1;
        runSearch();
    }
    if (first && m_model->sortColumn() != grdElenco->horizontalHeader()->sortIndicatorSection())
        grdElenco->sortByColumn(grdElenco->horizontalHeader()->sortIndicatorSection(),
                                grdElenco->horizontalHeader()->sortIndicatorOrder());
    if (again && CardIndex::Stamp::of(m_path) != m_index.stamp())
        startScan();
    emit ready();
    startRanking();
}

void FrmElenco::startRanking()
{
    if (!m_ready || m_worker)
        return; // the reading under way ends with its own ranking
    if (m_ranker) {
        m_rankAgain = true;
        return;
    }
    // The column the table waits for first, then the others.
    QVector<int> columns;
    const int wanted = m_model->sortColumn();
    if (wanted >= 0 && wanted < TableColumns::count(m_kind) && !m_index.hasRanks(wanted))
        columns << wanted;
    for (int c = 0; c < TableColumns::count(m_kind); ++c)
        if (c != wanted && !m_index.hasRanks(c))
            columns << c;
    if (columns.isEmpty())
        return;
    auto copy = std::make_shared<const CardIndex>(m_index);
    m_rankedGeneration = m_index.generation();
    m_rankResult = QVector<QVector<quint32>>(TableColumns::count(m_kind));
    m_ranker = QThread::create([this, copy, columns] {
        for (int c : columns) {
            if (m_stop)
                return;
            m_rankResult[c] = copy->ranks(c);
        }
    });
    connect(m_ranker, &QThread::finished, this, &FrmElenco::rankingFinished);
    m_ranker->start(QThread::LowPriority);
}

void FrmElenco::rankingFinished()
{
    m_ranker->deleteLater();
    m_ranker = nullptr;
    if (m_stop)
        return;
    if (m_rankedGeneration == m_index.generation()) {
        for (int c = 0; c < m_rankResult.size(); ++c)
            if (!m_rankResult.at(c).isEmpty())
                m_index.setRanks(c, std::move(m_rankResult[c]));
    }
    m_rankResult.clear();
    if (!m_model->isSorted() && m_index.hasRanks(m_model->sortColumn()))
        m_model->sort(m_model->sortColumn(), m_model->sortOrder());
    const bool again = m_rankAgain || m_rankedGeneration != m_index.generation();
    m_rankAgain = false;
    if (again)
        startRanking();
}

const QVector<int> &FrmElenco::displayOrder()
{
    if (m_orderValid && m_orderGeneration == m_index.generation())
        return m_order;
    const int column = m_model->sortColumn();
    if (column < 0 || column >= TableColumns::count(m_kind) || m_index.hasRanks(column) || m_order.isEmpty()) {
        m_order = m_model->allInOrder();
    } else {
        // Not ranked yet (a card just saved): the old order, without rows gone, new rows last,
        // until the ranking comes.
        const int n = m_index.count();
        QVector<int> order;
        order.reserve(n);
        std::vector<bool> seen(size_t(n), false);
        for (int r : m_order) {
            if (r < n) {
                order.append(r);
                seen[size_t(r)] = true;
            }
        }
        for (int r = 0; r < n; ++r)
            if (!seen[size_t(r)])
                order.append(r);
        m_order = std::move(order);
    }
    m_orderGeneration = m_index.generation();
    m_orderValid = true;
    return m_order;
}

void FrmElenco::txtCercaTextChanged()
{
    if (m_lastSearchMs <= kKeepsUpMs && !m_debounce->isActive()) {
        runSearch();
        return;
    }
    m_debounce->start(int(qMin<qint64>(m_lastSearchMs, 250)));
}

void FrmElenco::runSearch()
{
    m_debounce->stop();
    if (!m_ready)
        return;
    // Another copy of the program may have written the file: read again what changed, then
    // search again; meanwhile the rows stay as they are.
    if (CardIndex::Stamp::of(m_path) != m_index.stamp()) {
        if (m_worker)
            m_searchAgain = true; // the reading under way may have started before the change
        else
            startScan();
    }
    QElapsedTimer clock;
    clock.start();
    const QList<QByteArray> words = Fold::words(txtCerca->text());
    const int scope = cboCampi->currentIndex();
    const bool doubles = chkDoppioni->isChecked();
    const QVector<int> *within = nullptr;
    if (doubles && !m_duplicatesKnown) {
        m_duplicates = m_index.duplicates();
        m_duplicatesKnown = true;
    }
    // Rows are searched in the table's order, so that the result needs no sorting; a narrowed
    // result is only checked for the words that are new.
    QList<QByteArray> check = words;
    if (scope == m_scope && doubles == m_doubles && narrows(m_words, words)) {
        within = &m_result;
        check.erase(std::remove_if(check.begin(), check.end(), [this](const QByteArray &w) { return m_words.contains(w); }),
                    check.end());
    } else if (doubles) {
        within = &m_duplicates;
    } else {
        within = &displayOrder();
    }
    const CardIndex::Scope s = scope == 1 ? CardIndex::Scope::TitleSinger
                               : scope == 2 ? CardIndex::Scope::Lyrics
                                            : CardIndex::Scope::All;
    QVector<int> rows = m_index.search(check, s, within);
    m_result = rows;
    m_words = words;
    m_scope = scope;
    m_doubles = doubles;
    m_delegate->words = words;
    const QList<qint64> selected = selectedPositions();
    m_model->setRows(std::move(rows), doubles, true);
    grdElenco->horizontalHeader()->setSortIndicatorShown(!doubles);
    // The rows selected before stay selected when the search still shows them.
    if (!selected.isEmpty()) {
        QItemSelection keep;
        for (int r : m_model->rowsOf(selected))
            if (r >= 0)
                keep.select(m_model->index(r, 0), m_model->index(r, m_model->columnCount() - 1));
        grdElenco->selectionModel()->select(keep, QItemSelectionModel::Select);
    }
    showCount();
    m_lastSearchMs = clock.elapsed();
}

QString FrmElenco::countLine(qsizetype shown, qsizetype total)
{
    const QLocale italian(QLocale::Italian, QLocale::Italy);
    return QStringLiteral("%1 %2 su %3")
        .arg(italian.toString(qint64(shown)), shown == 1 ? QStringLiteral("scheda") : QStringLiteral("schede"),
             italian.toString(qint64(total)));
}

void FrmElenco::showCount()
{
    lblConteggio->setText(countLine(m_model->rowCount(), m_index.count()));
}

QList<qint64> FrmElenco::positionsShown() const
{
    QList<qint64> out;
    out.reserve(m_model->rowCount());
    for (int r = 0; r < m_model->rowCount(); ++r)
        out.append(m_model->position(r));
    return out;
}

QList<qint64> FrmElenco::selectedPositions() const
{
    QList<int> rows;
    for (const QModelIndex &i : grdElenco->selectionModel()->selectedRows())
        rows.append(i.row());
    std::sort(rows.begin(), rows.end());
    QList<qint64> out;
    for (int r : rows)
        out.append(m_model->position(r));
    return out;
}

void FrmElenco::setSongbookShown(bool shown)
{
    btnCanzoniere->setVisible(shown);
}

QList<qint64> FrmElenco::songbookPositions() const
{
    const QList<qint64> selected = selectedPositions();
    return selected.isEmpty() ? positionsShown() : selected;
}

void FrmElenco::updateCard(qint64 position)
{
    if (!m_ready)
        return; // the reading under way meets the card as saved
    // A reading under way may have passed the card before it was saved: the file is checked
    // again when it ends.
    if (m_worker)
        m_searchAgain = true;
    m_index.updateCard(m_path, position);
    m_duplicatesKnown = false;
    // The card may now match the search or no longer: the rows are found again in full.
    m_words.clear();
    m_scope = -1;
    runSearch();
}

void FrmElenco::pickRow(int row)
{
    if (row < 0 || row >= m_model->rowCount())
        return;
    emit cardPicked(m_model->position(row));
}

bool FrmElenco::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == grdElenco->viewport() && event->type() == QEvent::Resize)
        fitColumns();
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (watched == grdElenco && enter) {
            pickRow(grdElenco->currentIndex().row());
            return true;
        }
        if (watched == txtCerca && enter) {
            const int current = grdElenco->currentIndex().row();
            pickRow(current >= 0 ? current : 0);
            return true;
        }
        if (key->key() == Qt::Key_Escape && (watched == txtCerca || watched == grdElenco)) {
            txtCerca->clear();
            txtCerca->setFocus();
            return true;
        }
        if (watched == txtCerca && (key->key() == Qt::Key_Down || key->key() == Qt::Key_PageDown)) {
            grdElenco->setFocus();
            if (!grdElenco->currentIndex().isValid() && m_model->rowCount() > 0)
                grdElenco->setCurrentIndex(m_model->index(0, 0));
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void FrmElenco::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    QLinearGradient g(0, 0, 0, height());
    g.setColorAt(0, Look::kWorkTop);
    g.setColorAt(0.35, Look::kPaleSteel);
    g.setColorAt(1, Qt::white);
    p.fillRect(rect(), g);
}

QString FrmElenco::settingsGroup() const
{
    return m_kind == ArchiveKind::Songs ? QStringLiteral("elenco-canzoni") : QStringLiteral("elenco-cantanti");
}

void FrmElenco::saveSettings() const
{
    UserSettings s;
    s.beginGroup(settingsGroup());
    s.setValue(QStringLiteral("colonne"), grdElenco->horizontalHeader()->saveState());
    s.setValue(QStringLiteral("larghezze-scelte"), m_userColumns);
    s.setValue(QStringLiteral("finestra"), saveGeometry());
    s.setValue(QStringLiteral("campi"), cboCampi->currentIndex());
}

void FrmElenco::restoreSettings()
{
    UserSettings s;
    s.beginGroup(settingsGroup());
    const QByteArray columns = s.value(QStringLiteral("colonne")).toByteArray();
    if (!columns.isEmpty() && grdElenco->horizontalHeader()->restoreState(columns)) {
        m_userColumns = s.value(QStringLiteral("larghezze-scelte"), true).toBool();
        if (grdElenco->horizontalHeader()->count() != TableColumns::count(m_kind)) {
            for (int c = 0; c < TableColumns::count(m_kind); ++c)
                grdElenco->setColumnWidth(c, TableColumns::at(m_kind, c).width);
        }
        grdElenco->horizontalHeader()->setStretchLastSection(false);
    }
    const QByteArray geometry = s.value(QStringLiteral("finestra")).toByteArray();
    if (!geometry.isEmpty())
        restoreGeometry(geometry);
    const int fields = s.value(QStringLiteral("campi"), 0).toInt();
    if (fields >= 0 && fields < cboCampi->count())
        cboCampi->setCurrentIndex(fields);
}

void FrmElenco::closeEvent(QCloseEvent *event)
{
    saveSettings();
    QWidget::closeEvent(event);
}

void FrmElenco::fitColumns()
{
    if (m_userColumns)
        return;
    QHeaderView *header = grdElenco->horizontalHeader();
    const QFontMetrics fm(header->font());
    const int n = TableColumns::count(m_kind);
    QVector<int> widths(n);
    int total = 0, wide = 0;
    for (int c = 0; c < n; ++c) {
        const TableColumn &col = TableColumns::at(m_kind, c);
        // Room for the title and the sort arrow.
        widths[c] = qMax(col.width, fm.horizontalAdvance(QString::fromUtf8(col.header)) + 34);
        total += widths[c];
        if (col.width >= 150)
            wide += widths[c];
    }
    const int room = grdElenco->viewport()->width();
    if (room > total && wide > 0) {
        const int extra = room - total;
        int given = 0;
        for (int c = 0; c < n; ++c) {
            if (TableColumns::at(m_kind, c).width < 150)
                continue;
            const int more = int(qint64(extra) * widths[c] / wide);
            widths[c] += more;
            given += more;
        }
        widths[0] += extra - given - 1;
    }
    m_fitting = true;
    for (int c = 0; c < n; ++c)
        grdElenco->setColumnWidth(c, widths[c]);
    m_fitting = false;
}
