#pragma once

#include "RecordingDesktop.h"
#include "TestFiles.h"

#include "app/Widgets.h"
#include "collections/FrmCollection.h"
#include "records/SingerCard.h"
#include "records/SongCard.h"
#include "singers/FrmAnagrafica.h"

#include <QApplication>
#include <QTest>

#include <memory>

// What the editor tests start each case from: a fresh program folder, the recording desktop and
// an editor opened on an archive of numbered cards, shown at its designed size and active.
class EditorFixture
{
public:
    void setUp()
    {
        folder = std::make_unique<TempProgramFolder>();
        desk = std::make_unique<RecordingDesktop>();
    }

    // Every queued answer used and nothing unexpected asked; the editor goes before its folder.
    void tearDown()
    {
        const QString leftovers = desk ? desk->leftovers() : QString();
        delete editor;
        editor = nullptr;
        desk.reset();
        folder.reset();
        QVERIFY2(leftovers.isEmpty(), qPrintable(leftovers));
    }

    bool songs() const { return kind == QLatin1String("song"); }
    QString archive() const { return songs() ? folder->file(QStringLiteral("Rock.mus")) : SingerArchive::path(); }

    // `count` cards titled "Canzone i" by "Cantante i" (songs) or named "Cantante i" (singers);
    // the song cards in `flagged` are flagged.
    static QByteArray numberedCards(const QString &kind, int count, QList<int> flagged = {})
    {
        QByteArray all;
        for (int i = 1; i <= count; ++i) {
            if (kind == QLatin1String("song")) {
                SongCard card;
                card.setText(SongCard::Titolo, QStringLiteral("Canzone %1").arg(i));
                card.setText(SongCard::Cantante, QStringLiteral("Cantante %1").arg(i));
                card.setText(SongCard::Segnala, SongCard::flagText(flagged.contains(i)));
                all += card.encode();
            } else {
                SingerCard card;
                card.setText(SingerCard::Nome, QStringLiteral("Cantante %1").arg(i));
                card.setText(SingerCard::Sesso, QStringLiteral("F"));
                card.setText(SingerCard::Cittadinanza, QStringLiteral("Italiana"));
                card.setText(SingerCard::Estremi, QStringLiteral("Una canzone"));
                all += card.encode();
            }
        }
        return all;
    }

    // The editor of `editorKind` ("song" or "singer") on `count` numbered cards.
    CardEditor *open(const QString &editorKind, int count, QList<int> flagged = {})
    {
        kind = editorKind;
        writeFile(archive(), numberedCards(kind, count, flagged));
        if (songs()) {
            auto *songEditor = new FrmCollection;
            songEditor->openCollection(archive(), QStringLiteral("Rock"));
            editor = songEditor;
        } else {
            editor = new FrmAnagrafica;
        }
        editor->showWorkWindow();
        editor->setWindowState(Qt::WindowNoState);
        editor->setGeometry(0, 0, 1016, 713);
        QApplication::setActiveWindow(editor);
        if (!QTest::qWaitForWindowActive(editor))
            qWarning("the editor did not become active");
        return editor;
    }

    std::unique_ptr<TempProgramFolder> folder;
    std::unique_ptr<RecordingDesktop> desk;
    CardEditor *editor = nullptr;
    QString kind;
};
