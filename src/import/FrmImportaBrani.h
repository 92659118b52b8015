#pragma once

#include "app/Windows.h"

class Artwork;
class ClickPicture;
class FolderReader;
class ImportModel;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QTableView;

// Import of song cards from the tags of a folder of audio files into one collection: choose
// the folder, read it off the interface thread, check the preview, add the checked cards in
// one batch. Cancelling at any time adds nothing.
class FrmImportaBrani : public FixedDialog
{
    Q_OBJECT
public:
    // `collectionPath` is the collection file the cards are added to.
    FrmImportaBrani(QWidget *owner, const QString &collectionPath);
    ~FrmImportaBrani() override;

    // After the window closed: how many cards were added, and the position of the first.
    qint64 added() const { return m_added; }
    qint64 firstAdded() const { return m_first; }
    ImportModel *model() const { return m_model; }
    bool isReading() const { return m_reader != nullptr; }

    // "È stata aggiunta 1 scheda..." / "Sono state aggiunte 12 schede..."
    static QString addedText(qint64 count);
    // "letti 1.234 file su 3.000"
    static QString progressText(int done, int total);
    // "1 brano spuntato su 19" / "3 brani spuntati su 19"
    static QString countText(int checked, int total);
    // "1 file ignorato (non audio)" / "4 file ignorati (non audio)"
    static QString ignoredText(int count);
    // The tip of a row's box and file name: the file's path and the row's marks.
    QString rowTip(int row) const;

    // Handlers.
    void cmdSfogliaClick();
    void cmdLeggiClick();
    void cmdImportaClick();
    void cmdAnnullaClick();
    void cmdGuidaClick();

    QWidget *shpSfondo = nullptr, *shpInfo = nullptr;
    Artwork *imgLogo = nullptr;
    ClickPicture *cmdGuida = nullptr;
    QLineEdit *txtCartella = nullptr;
    QPushButton *cmdSfoglia = nullptr, *cmdLeggi = nullptr, *cmdTutti = nullptr, *cmdNessuno = nullptr;
    QPushButton *cmdImporta = nullptr, *cmdAnnulla = nullptr;
    QCheckBox *chkSottocartelle = nullptr;
    QProgressBar *prbLettura = nullptr;
    QLabel *lblProgresso = nullptr, *lblConteggio = nullptr, *lblScartati = nullptr, *panInfo = nullptr;
    QTableView *grdBrani = nullptr;
    QTableView *grdFissi = nullptr; // the box and file name columns, kept in view
    QListWidget *lstScartati = nullptr;

public slots:
    void reject() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void placeFrozen();
    void fitStateColumn();
    void readerProgress(int done, int total);
    void readerFinished();
    void showCount(int checked);
    void setReading(bool on);
    void stopReading();

    QString m_collection;
    ImportModel *m_model;
    FolderReader *m_reader = nullptr;
    qint64 m_added = 0;
    qint64 m_first = 0;
};
