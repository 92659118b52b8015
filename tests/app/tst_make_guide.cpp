#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QSet>
#include <QUrl>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// The build-time tool that turns Guida.md into the Guida.pdf shipped beside the program.
class TstMakeGuide : public QObject
{
    Q_OBJECT

private:
    QString m_tool;
    QString m_output; // what the last run printed
    std::unique_ptr<QTemporaryDir> m_dir; // a fresh one for each test, so none sees another's files

    int run(const QStringList &args, const QString &home = QString())
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        if (!home.isEmpty()) {
            env.insert(QStringLiteral("HOME"), home);
            env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
            env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
        }
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(m_tool, args);
        if (!p.waitForFinished(300000))
            return -1;
        m_output = QString::fromLocal8Bit(p.readAll());
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }

    QString write(const QString &name, const QByteArray &content)
    {
        const QString path = m_dir->filePath(name);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(content) != content.size())
            return QString();
        return path;
    }

    // One printed page as the tool's --layout report gives it: how much of the text height is
    // used, and each piece drawn on it (kind, name, top and bottom in fractions of the page).
    struct Slice {
        QString kind, name;
        double top, bottom, scale;
    };
    struct Page {
        double used;
        QList<Slice> slices;
    };

    static QList<Page> layoutPages(const QString &report)
    {
        QList<Page> pages;
        const QRegularExpression pageLine(QStringLiteral("^page \\d+ used ([\\d.]+)$"));
        const QRegularExpression sliceLine(QStringLiteral("^  (\\w+) ?(.*) ([\\d.]+)-([\\d.]+) scale ([\\d.]+)$"));
        for (const QString &line : report.split(QLatin1Char('\n'))) {
            if (const auto m = pageLine.match(line); m.hasMatch())
                pages << Page{m.captured(1).toDouble(), {}};
            else if (const auto m = sliceLine.match(line); m.hasMatch() && !pages.isEmpty())
                pages.last().slices << Slice{m.captured(1), m.captured(2), m.captured(3).toDouble(),
                                             m.captured(4).toDouble(), m.captured(5).toDouble()};
        }
        return pages;
    }

    static int pageCount(const QByteArray &pdf)
    {
        int pages = 0;
        auto it = QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]")).globalMatch(QString::fromLatin1(pdf));
        while (it.hasNext()) {
            it.next();
            ++pages;
        }
        return pages;
    }

private slots:
    void initTestCase()
    {
        // The tool is built into the same folder as the tests.
        m_tool = QCoreApplication::applicationDirPath() + QStringLiteral("/make_guide");
        if (!QFile::exists(m_tool))
            QSKIP("make_guide is not built");
    }

    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
    }

    void rendersMarkdownToPdf_data()
    {
        QTest::addColumn<int>("paragraphs");
        QTest::addColumn<int>("minPages");
        QTest::addColumn<int>("maxPages");
        QTest::newRow("short") << 3 << 1 << 1;
        QTest::newRow("several pages") << 120 << 3 << 40;
    }

    void rendersMarkdownToPdf()
    {
        QFETCH(int, paragraphs);
        QFETCH(int, minPages);
        QFETCH(int, maxPages);
        QByteArray md = "# Guida di prova\n\n## Capitolo\n\n";
        for (int i = 0; i < paragraphs; ++i)
            md += "Paragrafo con **parole in grassetto**, accenti (è, à, ù) e una frase abbastanza lunga da "
                  "andare a capo almeno una volta sulla pagina.\n\n";
        const QString in = write(QStringLiteral("in.md"), md);
        const QString out = m_dir->filePath(QStringLiteral("out.pdf"));
        QCOMPARE(run({in, out}), 0);
        QFile pdf(out);
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        const QByteArray bytes = pdf.readAll();
        QVERIFY(bytes.startsWith("%PDF-"));
        QVERIFY(bytes.contains("/MediaBox [0 0 595")); // A4 portrait, in points
        const int pages = pageCount(bytes);
        QVERIFY2(pages >= minPages && pages <= maxPages, qPrintable(QString::number(pages)));
    }

    // A failed run reports it and leaves any earlier guide as it was.
    void failuresKeepTheOldGuide_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("output");
        QTest::newRow("missing source") << "nessuno.md" << "old.pdf";
        QTest::newRow("source is a folder") << "folder" << "old.pdf";
        QTest::newRow("output under a regular file") << "ok.md" << "ok.md/Guida.pdf";
    }

    void failuresKeepTheOldGuide()
    {
        QFETCH(QString, input);
        QFETCH(QString, output);
        write(QStringLiteral("ok.md"), "# Titolo\n\nTesto.\n");
        QDir(m_dir->path()).mkpath(QStringLiteral("folder"));
        const QString old = write(QStringLiteral("old.pdf"), "vecchia guida");
        QVERIFY(!old.isEmpty());
        QVERIFY(run({m_dir->filePath(input), m_dir->filePath(output)}) > 0);
        QFile f(old);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("vecchia guida"));
    }

    // A guide that shows windows shows every window of the tool's table, and only those: a
    // window missing from the guide, or a picture of no window, stops the build.
    void everyWindowIsShown_data()
    {
        QTest::addColumn<QByteArray>("markdown");
        QTest::addColumn<QString>("complaint");
        QTest::newRow("unknown window") << QByteArray("# T\n\n![x](finestra:nessuna)\n")
                                        << "unknown window \"nessuna\"";
        QTest::newRow("one window only") << QByteArray("# T\n\n![x](finestra:accesso)\n")
                                         << "does not show the window \"cambia_password\"";
    }

    void everyWindowIsShown()
    {
        QFETCH(QByteArray, markdown);
        QFETCH(QString, complaint);
        const QString in = write(QStringLiteral("in.md"), markdown);
        const QString old = write(QStringLiteral("old.pdf"), "vecchia guida");
        QVERIFY(run({in, old}) > 0);
        QVERIFY2(m_output.contains(complaint), qPrintable(m_output));
        QFile f(old);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("vecchia guida"));
    }

    // The guide shipped beside the program carries the pictures of the windows, each a real
    // grab of window size, not an icon.
    void shippedGuideShowsTheWindows()
    {
        QFile pdf(QCoreApplication::applicationDirPath() + QStringLiteral("/Cantorium/Guida.pdf"));
        if (!pdf.open(QIODevice::ReadOnly))
            QSKIP("the program folder's Guida.pdf is not built");
        const QString bytes = QString::fromLatin1(pdf.readAll());
        int pictures = 0;
        auto it = QRegularExpression(QStringLiteral("/Subtype\\s*/Image\\s*/Width\\s+(\\d+)\\s*/Height\\s+(\\d+)"))
                      .globalMatch(bytes);
        while (it.hasNext()) {
            const auto m = it.next();
            if (m.captured(1).toInt() >= 300 && m.captured(2).toInt() >= 250)
                ++pictures;
        }
        QVERIFY2(pictures >= 23, qPrintable(QString::number(pictures)));
    }

    // The pages as printed: a picture is never cut nor parted from its caption, a heading never
    // ends a page, and no page but the last is left with a large empty area.
    void pagesKeepPicturesWholeAndFull_data()
    {
        QTest::addColumn<QString>("source");
        QTest::newRow("the shipped guide") << QStringLiteral(CANTORIUM_TESTS_DIR "/../resources/guide/Guida.md");
        QTest::newRow("pictures at every height") << QString();
    }

    void pagesKeepPicturesWholeAndFull()
    {
        QFETCH(QString, source);
        if (source.isEmpty()) {
            // Sections whose pictures, half a page tall, fall ever lower on the page.
            QImage picture(640, 520, QImage::Format_RGB32);
            picture.fill(Qt::darkCyan);
            const QString png = m_dir->filePath(QStringLiteral("finestra.png"));
            QVERIFY(picture.save(png));
            const QByteArray paragraph = "Paragrafo di prova, abbastanza lungo da occupare piu righe sulla pagina "
                                         "stampata, con parole comuni e qualche accento: perche, citta, piu.\n\n";
            QByteArray md = "# Guida di prova\n\n";
            for (int section = 0; section < 9; ++section) {
                md += "## Sezione " + QByteArray::number(section + 1) + "\n\n" + paragraph.repeated(section + 1);
                md += "![Finestra](" + QUrl::fromLocalFile(png).toEncoded() + ")\n\n*La finestra di prova.*\n\n";
                md += paragraph.repeated(4);
            }
            source = write(QStringLiteral("prova.md"), md);
        }
        const QString out = m_dir->filePath(QStringLiteral("out.pdf"));
        QCOMPARE(run({source, out, QStringLiteral("--layout")}), 0);
        const QList<Page> pages = layoutPages(m_output);
        QVERIFY(pages.size() > 2);
        QFile pdf(out);
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        QCOMPARE(pageCount(pdf.readAll()), pages.size());

        int pictures = 0;
        for (int i = 0; i < pages.size(); ++i) {
            const QList<Slice> &slices = pages[i].slices;
            const QString where = QStringLiteral("page %1").arg(i + 1);
            QVERIFY2(!slices.isEmpty(), qPrintable(where));
            if (i + 1 < pages.size())
                QVERIFY2(pages[i].used >= 0.7, qPrintable(where + QStringLiteral(" used %1").arg(pages[i].used)));
            QVERIFY2(slices.last().kind != QLatin1String("heading"), qPrintable(where));
            for (int k = 0; k < slices.size(); ++k) {
                const Slice &s = slices[k];
                QVERIFY2(s.top >= 0 && s.bottom <= 1.0005 && s.top <= s.bottom, qPrintable(where));
                if (s.kind != QLatin1String("picture"))
                    continue;
                ++pictures;
                QVERIFY2(s.scale >= 0.8, qPrintable(where + QLatin1Char(' ') + s.name));
                QVERIFY2(k + 1 < slices.size() && slices[k + 1].kind == QLatin1String("caption"),
                         qPrintable(where + QLatin1Char(' ') + s.name));
            }
        }
        // Each picture is drawn once, whole: none is split over two pages.
        QVERIFY(pictures >= (QTest::currentDataTag() == QByteArray("the shipped guide") ? 27 : 9));
        QSet<QString> names;
        for (const Page &page : pages) {
            for (const Slice &s : page.slices) {
                if (s.kind != QLatin1String("picture") || !s.name.startsWith(QLatin1String("finestra:")))
                    continue;
                QVERIFY2(!names.contains(s.name), qPrintable(s.name));
                names.insert(s.name);
            }
        }
    }

    // Posing the windows changes nothing of the user who builds the guide: no settings (the
    // editors' saved size), no data.
    void buildingLeavesTheUserAlone()
    {
        const QString home = m_dir->filePath(QStringLiteral("casa"));
        QVERIFY(QDir().mkpath(home));
        QCOMPARE(run({QStringLiteral(CANTORIUM_TESTS_DIR "/../resources/guide/Guida.md"),
                      m_dir->filePath(QStringLiteral("Guida.pdf"))},
                     home),
                 0);
        QDirIterator it(home, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
        QStringList written;
        while (it.hasNext())
            written << it.next();
        QVERIFY2(written.isEmpty(), qPrintable(written.join(QLatin1Char(' '))));
    }

    void wrongArgumentsAreRefused()
    {
        write(QStringLiteral("ok.md"), "# Titolo\n\nTesto.\n"); // a usable source, yet no output named
        QVERIFY(run({}) > 0);
        QVERIFY(run({m_dir->filePath(QStringLiteral("ok.md"))}) > 0);
        QVERIFY(run({m_dir->filePath(QStringLiteral("ok.md")), m_dir->filePath(QStringLiteral("out.pdf")),
                     QStringLiteral("--impagina")}) > 0);
        QVERIFY(!QFile::exists(m_dir->filePath(QStringLiteral("out.pdf"))));
    }
};

QTEST_MAIN(TstMakeGuide)
#include "tst_make_guide.moc"
