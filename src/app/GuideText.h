#pragma once

#include <QString>
#include <QStringList>

// The help windows say what the user guide says: their paragraphs are read from a section of
// Guida.md (compiled into the program), so a text is written once.
namespace GuideText
{
// The paragraphs of the section whose heading is `title` (any level, its "N. " number ignored),
// from the heading to the first picture or the next heading, as plain text: emphasis marks
// dropped, wrapped lines joined, the items of a list one paragraph with a line each ("- ...").
// Empty when there is no such section.
QStringList section(const QString &markdown, const QString &title);
// The same, from the guide compiled into the program.
QStringList section(const QString &title);
} // namespace GuideText
