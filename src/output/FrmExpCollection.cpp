#include "output/FrmExpCollection.h"

#include "core/Text.h"
#include "records/SongCard.h"

#include <QFileInfo>

namespace
{
// The collection file's name without its suffix: "Rock" for Rock.mus.
QString collectionName(const QString &collectionPath)
{
    const QString name = QFileInfo(ctrim(collectionPath)).completeBaseName();
    return name.isEmpty() ? QStringLiteral("Collection") : name;
}

ExportKind collectionKind(const QString &collectionPath)
{
    return {
        QStringLiteral("frmExpCollection"),
        QStringLiteral(" Esporta collection musicale in Microsoft Excel"),
        QStringLiteral("Collection Musicale"),
        QStringLiteral("Collection.xls"),
        collectionName(collectionPath),
        QStringLiteral("Esportazione collection musicale in Microsoft Excel."),
        QStringLiteral("l'intera collection musicale viene salvata"),
        QStringLiteral("il testo, la traduzione, la segnalazione e gli allegati"),
        QStringLiteral("delle schede"),
        ExportColumns::collection(),
        SongCard::schema()};
}
} // namespace

FrmExpCollection::FrmExpCollection(QWidget *owner, const QString &collectionPath)
    : ExportWindow(owner, collectionKind(collectionPath), collectionPath)
{
}
