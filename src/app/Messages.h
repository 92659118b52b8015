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

} // namespace Messages
