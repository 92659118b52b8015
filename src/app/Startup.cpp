#include "app/Startup.h"

#include "app/AppFormats.h"
#include "app/Look.h"

#include <QApplication>
#include <QCoreApplication>
#include <QIcon>
#include <QIconEngine>
#include <QLibraryInfo>
#include <QLocale>
#include <QPainter>
#include <QTranslator>

#include <csignal>
#include <memory>

void useItalianDates()
{
    // LC_ALL would outweigh the time category: its value goes to every other category instead,
    // so that only dates change.
    const QByteArray all = qgetenv("LC_ALL");
    if (!all.isEmpty()) {
        for (const char *category :
             {"LC_CTYPE", "LC_NUMERIC", "LC_COLLATE", "LC_MONETARY", "LC_MESSAGES", "LC_PAPER", "LC_NAME",
              "LC_ADDRESS", "LC_TELEPHONE", "LC_MEASUREMENT", "LC_IDENTIFICATION"})
            qputenv(category, all);
        qunsetenv("LC_ALL");
    }
    qputenv("LC_TIME", "it_IT.UTF-8");
}

bool installItalian()
{
    AppFormats::apply();
    auto *translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(QLocale(QLocale::Italian), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

void ignoreFileSizeSignal()
{
    std::signal(SIGXFSZ, SIG_IGN);
}

namespace
{
// The program's icon, drawn only when something first asks for it: the title bar and task
// switcher do, a windowless platform never does, and the login window is not kept waiting for
// eight renderings of the artwork. Every answer comes from the icon drawn then.
class ProgramIconEngine : public QIconEngine
{
public:
    ProgramIconEngine()
        : m_icon(std::make_shared<QIcon>())
    {
    }
    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        return icon().pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return icon().availableSizes(mode, state);
    }
    bool isNull() override { return false; }
    QString key() const override { return QStringLiteral("cantorium-program-icon"); }
    QIconEngine *clone() const override { return new ProgramIconEngine(*this); }

private:
    const QIcon &icon()
    {
        // Drawn from the artwork at the sizes title bars and task switchers ask for, so that no
        // image plugin is needed.
        if (m_icon->isNull())
            for (const int side : {16, 22, 24, 32, 48, 64, 128, 256})
                m_icon->addPixmap(Look::picture(QStringLiteral(":/app/icona.svg"), QSize(side, side), 1));
        return *m_icon;
    }
    std::shared_ptr<QIcon> m_icon; // shared by the copies Qt makes
};
} // namespace

void installProgramIcon()
{
    QApplication::setWindowIcon(QIcon(new ProgramIconEngine));
}
