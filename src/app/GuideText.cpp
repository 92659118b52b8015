#include "app/GuideText.h"

#include <QFile>
#include <QRegularExpression>

namespace
{

bool isHeading(const QString &line)
{
    return line.startsWith(QLatin1Char('#'));
}

// "## 10. Statistiche" -> "Statistiche"
QString headingTitle(const QString &line)
{
    static const QRegularExpression marks(QStringLiteral("^#+\\s*(\\d+(\\.\\d+)*\\.\\s+)?"));
    return line.trimmed().remove(marks).trimmed();
}

QString plain(QString text)
{
    text.remove(QStringLiteral("**"));
    text.remove(QLatin1Char('*'));
    return text;
}

} // namespace

QStringList GuideText::section(const QString &markdown, const QString &title)
{
    const QStringList lines = markdown.split(QLatin1Char('\n'));
    int at = 0;
    while (at < lines.size() && !(isHeading(lines.at(at)) && headingTitle(lines.at(at)) == title))
        ++at;
    if (at == lines.size())
        return {};

    QStringList paragraphs;
    QStringList items; // the lines of the paragraph being read; a list keeps one per item
    bool list = false;
    const auto flush = [&] {
        if (!items.isEmpty())
            paragraphs << plain(items.join(list ? QStringLiteral("\r\n") : QStringLiteral(" ")));
        items.clear();
        list = false;
    };
    for (++at; at < lines.size(); ++at) {
        const QString line = lines.at(at).trimmed();
        if (isHeading(line) || line.startsWith(QLatin1String("![")))
            break;
        if (line.isEmpty()) {
            flush();
        } else if (line.startsWith(QLatin1String("- "))) {
            if (!list)
                flush();
            list = true;
            items << line;
        } else if (list && lines.at(at).startsWith(QLatin1Char(' '))) {
            items.last() += QLatin1Char(' ') + line; // an item wrapped onto the next line
        } else {
            if (list)
                flush();
            items << line;
        }
    }
    flush();
    return paragraphs;
}

QStringList GuideText::section(const QString &title)
{
    QFile guide(QStringLiteral(":/guide/Guida.md"));
    if (!guide.open(QIODevice::ReadOnly))
        return {};
    return section(QString::fromUtf8(guide.readAll()), title);
}
