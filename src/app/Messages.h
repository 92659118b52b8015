#pragma once

#include <QString>

// The program's messages and questions, each written once, grouped by the windows that show them.
// Texts are exact: tests compare them byte for byte, and the "\n\r\n\r" breaks are kept as they are.
namespace Messages
{

// What every window that reads an archive says when the archive holds no card or cannot be
// reached.
namespace Archive
{
inline const QString kEmpty = QStringLiteral("L'archivio non contiene nessuna scheda.");
inline const QString kNoAccess =
    QStringLiteral("Attenzione: il sistema non permette di accedere all'archivio.\n\r\n\rAccertarsi di "
                   "possedere i privilegi di scrittura nella cartella di installazione del programma.");
} // namespace Archive

namespace Editor
{
inline const QString kNotStored =
    QStringLiteral("Attenzione: la duplicazione di una scheda può avvenire soltanto "
                   "dopo che questa è stata inserita in archivio.");
inline const QString kDuplicated =
    QStringLiteral("E' ora possibile apportare le proprie modifiche alla scheda "
                   "corrente.\n\r\n\rAl termine premere Salva per inserire la "
                   "scheda in archivio.");
// What a window with a card asks before changes to it would be dropped.
inline const QString kSaveChanges = QStringLiteral("Salvare le modifiche alla scheda?");
} // namespace Editor

namespace Song
{
inline const QString kNoTitle =
    QStringLiteral("Attenzione: per salvare la scheda è necessario indicare il titolo della canzone.");
inline const QString kNoSinger =
    QStringLiteral("Attenzione: per salvare la scheda è necessario indicare il nome del cantante.");
inline constexpr const char *kNoAddress =
    "Attenzione: per collegarsi al sito è necessario indicare il suo Indirizzo.";
inline constexpr const char *kBadAddress = "Attenzione: l'indirizzo indicato non è un indirizzo Web "
                                           "valido.\n\r\n\rIndicare un indirizzo che inizi con "
                                           "http:// oppure https:// seguito dal nome del sito.";
inline const QString kDeleteNotStored =
    QStringLiteral("Attenzione: l'eliminazione di una scheda può avvenire soltanto "
                   "dopo che questa è stata inserita in archivio.");
// The position, the count, the stored card's title and singer.
inline const QString kConfirmDelete =
    QStringLiteral("Eliminare dall'archivio la scheda %1 di %2, \u00AB%3\u00BB di %4?\r\n\r\n"
                   "Le schede successive salgono di una posizione. Prima dell'eliminazione "
                   "una copia della collection viene messa tra le copie di sicurezza; "
                   "la scheda si può rimettere al suo posto con Annulla eliminazione (Ctrl+Z).");
inline const QString kUnsavedLost =
    QStringLiteral("\r\n\r\nLe modifiche non salvate della scheda andranno perdute.");
inline const QString kDeletedInfo = QStringLiteral("Scheda eliminata: \u00AB%1\u00BB.");
inline const QString kPutBack = QStringLiteral("Scheda rimessa in archivio nella posizione %1.");
// The length pasted and the room left, in Italian digits.
inline const QString kPasteCut =
    QStringLiteral("Attenzione: il testo da incollare è di %1 caratteri, ma nel campo ne restano "
                   "soltanto %2: la parte che non entra andrebbe perduta.\r\n\r\nIncollare "
                   "comunque il testo tagliato?");
// The reason written in the automatic backup, followed by the file's name.
inline const QString kDeleteBackupReason = QStringLiteral("Prima dell'eliminazione di una scheda da ");
} // namespace Song

namespace OpenCollection
{
inline constexpr const char *kEmptyList = "Attenzione: l'elenco non contiene nessuna collection musicale.";
inline constexpr const char *kSelectToOpen =
    "Attenzione: selezionare la collection musicale dall'elenco prima di premere il pulsante Apri archivio.";
inline constexpr const char *kSelectToDelete =
    "Attenzione: selezionare dall'elenco la collection musicale da eliminare "
    "prima di premere il pulsante del cestino.";
// The file goes to the desktop's trash, after a copy in the backups: the question says so.
inline constexpr const char *kConfirmDelete =
    "Si sta per eliminare la collection musicale «%1». Il file sarà spostato nel cestino, da cui si potrà "
    "recuperare; ne resterà anche una copia di sicurezza automatica (comando Ripristina della finestra di "
    "avvio).\r\n\r\nSi conferma l'eliminazione dell'archivio?";
inline constexpr const char *kDeleted = "La collection musicale è stata eliminata con successo.";
inline constexpr const char *kInTrash = "\r\n\r\nIl file è stato spostato nel cestino.";
inline constexpr const char *kNoTrash =
    "\r\n\r\nIl cestino non è disponibile: la collection si può recuperare con il comando "
    "Ripristina della finestra di avvio.";
// The reason written in the automatic backup; %1 is the collection's name.
inline const QString kDeleteBackupReason = QStringLiteral("Prima dell'eliminazione della collection %1");
} // namespace OpenCollection

namespace CreateCollection
{
inline constexpr const char *kEmptyName =
    "Attenzione: per creare il nuovo archivio è necessario indicare il nome della nuova collection musicale.";
inline constexpr const char *kExists =
    "Attenzione: una collection musicale con il nome indicato già esiste.\r\n\r\nInserire un nome diverso "
    "oppure, "
    "se si desidera aprire la collection musicale già creata, premere il pulsante Apri collection esistente.";
inline constexpr const char *kOutside =
    "Attenzione: il nome indicato non può essere usato perché il file della collection musicale finirebbe "
    "fuori dalla cartella del programma.\r\n\r\nInserire un nome senza barre (/ o \\) e senza il componente "
    "\"..\".";
inline constexpr const char *kCreated =
    "Il file di archivio relativo alla nuova collection musicale è stato creato con successo.\r\n\r\nE' ora "
    "possibile visualizzarlo nell'elenco delle collection musicali esistenti.";
} // namespace CreateCollection

namespace Singer
{
inline const QString kNeedNome =
    QStringLiteral("Attenzione: per salvare la scheda è necessario indicare il nome d'arte del cantante.");
inline const QString kNeedSesso =
    QStringLiteral("Attenzione: per salvare la scheda è necessario indicare il sesso del cantante (M o F).");
inline const QString kNeedCittadinanza =
    QStringLiteral("Attenzione: per salvare la scheda è necessario indicare la cittadinanza del cantante.");
inline const QString kNeedEstremi =
    QStringLiteral("Attenzione: per salvare la scheda è necessario indicare la canzone più famosa.");
inline const QString kDiscographyUnsaved = QStringLiteral(
    "Attenzione: la gestione della discografia può avvenire soltanto dopo che la scheda del cantante è "
    "stata salvata in archivio.");
inline const QString kDiscographyNome =
    QStringLiteral("Attenzione: per accedere alla gestione della discografia è "
                   "necessario indicare il nome d'arte del cantante.");
// A photo that cannot be written is reported, and the picture stays in the preview, so that
// the user can retry instead of believing it stored.
inline const QString kPhotoNotSaved = QStringLiteral(
    "Attenzione: non è stato possibile salvare la foto della scheda.\r\n\r\nLa foto resta visualizzata: "
    "accertarsi di possedere i privilegi di scrittura nella cartella Anagrafica del programma e salvare "
    "nuovamente la scheda.");
inline const QString kCopyNotSaved =
    QStringLiteral("Attenzione: non è stato possibile salvare la foto nel file indicato.");
} // namespace Singer

namespace Backup
{
// The titles of the progress windows.
inline const QString kBackupTitle = QStringLiteral(" Copia di sicurezza");
inline const QString kRestoreTitle = QStringLiteral(" Ripristina una copia di sicurezza");
// The numbers: file, size, collections, song cards, singer cards, photos, attachments.
inline const QString kCreated =
    QStringLiteral("La copia di sicurezza è stata creata con successo.\r\n\r\nFile: %1\r\nDimensione: %2\r\n"
                   "Collection: %3, schede canzoni: %4, schede cantanti: %5, foto: %6, allegati: %7.\r\n\r\n"
                   "Per conservarla al sicuro, copiare il file anche su un altro disco.");
inline const QString kBackupCancelled =
    QStringLiteral("La copia di sicurezza è stata annullata: non è stato scritto nulla.");
inline const QString kNoBackups =
    QStringLiteral("Attenzione: nella cartella Backup non c'è nessuna copia di sicurezza.");
inline const QString kSelectToRestore =
    QStringLiteral("Attenzione: selezionare dall'elenco la copia di sicurezza da ripristinare "
                   "prima di premere il pulsante Ripristina.");
// The backup's date, its reason and what it holds.
inline const QString kConfirmRestore = QStringLiteral(
    "Si sta per ripristinare la copia di sicurezza del %1 (%2).\r\n\r\n%3 Lo stato attuale sarà prima "
    "salvato in una copia di sicurezza automatica, che si potrà ripristinare a sua volta.\r\n\r\n"
    "Si conferma il ripristino?");
// %1 is kPasswordRestored when the copy held the password store, else empty.
inline const QString kRestored = QStringLiteral("Il ripristino è stato completato con successo.%1");
inline const QString kPasswordRestored =
    QStringLiteral("\r\n\r\nLa password è ora quella in uso quando la copia è stata creata.");
inline const QString kRestoreCancelled =
    QStringLiteral("Il ripristino è stato annullato: non è stato modificato nulla.");
} // namespace Backup

namespace Songbook
{
inline const QString kNoSongs =
    QStringLiteral("Attenzione: nessuna canzone corrisponde alla scelta: il canzoniere sarebbe vuoto.");
// %1 is the PDF's path.
inline const QString kSavedAskOpen =
    QStringLiteral("Il canzoniere è stato salvato in\n%1\n\nSi vuole aprire il file?");
} // namespace Songbook

namespace Import
{
inline const QString kReady = QStringLiteral("Importazione di brani da una cartella.");
inline const QString kNoFolder =
    QStringLiteral("Attenzione: per leggere i file è necessario indicare la cartella che li contiene.");
inline const QString kMissingFolder = QStringLiteral("Attenzione: la cartella indicata non esiste.");
inline const QString kNothingChecked =
    QStringLiteral("Attenzione: nessun brano è spuntato, quindi non c'è nessuna scheda da aggiungere.");
inline const QString kAppendFailed = QStringLiteral(
    "Attenzione: il sistema non permette di aggiungere le schede alla collection.\n\r\n\rNessuna scheda è "
    "stata aggiunta e la collection è rimasta com'era. Accertarsi di possedere i privilegi di scrittura "
    "nella cartella di installazione del programma e che il disco non sia pieno.");
inline const QString kAppendNotUndone = QStringLiteral(
    "Attenzione: il sistema non ha permesso di aggiungere le schede alla collection, né per ora di "
    "riportarla com'era.\n\r\n\rLe schede che c'erano prima sono intatte; le schede aggiunte solo in parte "
    "verranno tolte alla prossima apertura della collection.");
// %1: bytes of the fragment
inline const QString kAppendPartialRecordLost = QStringLiteral(
    "Attenzione: il sistema non permette di aggiungere le schede alla collection.\n\r\n\rNessuna scheda è "
    "stata aggiunta e tutte le schede della collection sono intatte. Non è stato possibile rimettere al suo "
    "posto solo un frammento di %1 byte che si trovava in fondo alla collection, resto di una scheda "
    "incompleta. Accertarsi che il disco funzioni e non sia pieno.");
inline const QString kCollectionUnread =
    QStringLiteral("Attenzione: la collection non si può leggere, quindi le schede già presenti non sono "
                   "state riconosciute.");
// The reason written in the automatic backup; %1 is the collection file's name.
inline const QString kBackupReason = QStringLiteral("Prima dell'importazione in %1");
} // namespace Import

} // namespace Messages
