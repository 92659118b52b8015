#include "output/FrmExpAnagrafica.h"

#include "records/SingerCard.h"

namespace
{
ExportKind singersKind()
{
    return {
        QStringLiteral("frmExpAnagrafica"),
        QStringLiteral(" Esporta archivio cantanti in Microsoft Excel"),
        QStringLiteral("Archivio Cantanti"),
        QStringLiteral("Archivio_Cantanti.xls"),
        QStringLiteral("Archivio cantanti"),
        QStringLiteral("Esportazione archivio cantanti in Microsoft Excel."),
        QStringLiteral("l'intero archivio dei cantanti viene salvato"),
        QStringLiteral("il sesso e gli allegati"),
        QStringLiteral("delle schede dei cantanti"),
        ExportColumns::singers(),
        SingerCard::schema()};
}
} // namespace

FrmExpAnagrafica::FrmExpAnagrafica(QWidget *owner)
    : ExportWindow(owner, singersKind(), SingerArchive::path())
{
}
