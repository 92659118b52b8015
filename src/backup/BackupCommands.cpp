#include "backup/BackupCommands.h"

#include "app/Messages.h"
#include "app/Desktop.h"
#include "backup/Backups.h"
#include "backup/FrmAvanzamento.h"
#include "backup/FrmRipristina.h"
#include "core/ProgramFolder.h"

#include <QDir>
#include <QLocale>

namespace BackupCommands
{

void backupNow(QWidget *owner)
{
    const QString data = ProgramFolder::path();
    Backups::Info made;
    FrmAvanzamento window(owner, Messages::Backup::kBackupTitle,
                          QStringLiteral("Copia di sicurezza della cartella dei dati in corso..."),
                          [&made, data](const Backups::Task &task) {
                              made = Backups::create(data, QStringLiteral("Copia di sicurezza"), false, {}, task);
                          });
    switch (window.run()) {
    case FrmAvanzamento::Result::Done:
        desktop().information(
            Messages::Backup::kCreated
                .arg(QDir::toNativeSeparators(made.path), Backups::sizeText(made.size))
                .arg(made.collections)
                .arg(made.songCards)
                .arg(made.singerCards)
                .arg(made.photos)
                .arg(made.attachments));
        break;
    case FrmAvanzamento::Result::Cancelled:
        desktop().information(Messages::Backup::kBackupCancelled);
        break;
    case FrmAvanzamento::Result::Failed:
        desktop().error(window.error());
        break;
    }
}

void restoreWindow(QWidget *owner)
{
    FrmRipristina window(owner, ProgramFolder::path());
    desktop().runModal(&window);
}

bool beforeRisk(QWidget *owner, const QString &data, const QString &reason, const QStringList &items)
{
    Backups::Outcome outcome;
    FrmAvanzamento window(owner, Messages::Backup::kBackupTitle, QStringLiteral("Copia di sicurezza automatica in corso..."),
                          [&outcome, data, reason, items](const Backups::Task &task) {
                              outcome = Backups::beforeRisk(data, reason, items, task);
                          });
    window.run();
    if (outcome.ok)
        return true;
    desktop().error(outcome.error);
    return false;
}

} // namespace BackupCommands
