#pragma once

#include <QList>
#include <QString>

class QPainter;
class QTextDocument;

// Cuts the guide, laid out as one endless page, into printed pages. A picture is never cut and
// keeps its caption; a heading never ends a page; a paragraph is cut between lines, keeping at
// least two lines on each side. A picture that almost fits the room left is drawn smaller; one
// that does not moves to the next page while the text that follows it in the same section moves
// up to fill the room, so that no page is left half empty.
namespace GuidePages
{

// One piece of the flow, with its extent on the endless page.
struct Piece {
    enum Kind { Text, Heading, Picture, Caption, Row };
    Kind kind = Text;
    qreal top = 0, bottom = 0; // the ink, margins excluded
    qreal gapBefore = 0;       // space above it unless it opens a page
    QList<qreal> lineTops, lineBottoms; // Text: where it may be cut
    QString name;              // Picture: the image; Heading: its text
    bool keepWithNext = false; // Row: stays on the page of the row after it
};

// A range [from, to) of the endless page drawn at height y of a printed page, at `scale`.
struct Slice {
    int piece = 0;
    qreal from = 0, to = 0;
    qreal y = 0;
    qreal scale = 1;
    qreal height() const { return (to - from) * scale; }
};

struct Page {
    QList<Slice> slices;
    qreal used() const { return slices.isEmpty() ? 0 : slices.last().y + slices.last().height(); }
};

// A picture is drawn no smaller than this to fit the room left on a page.
constexpr qreal kMinScale = 0.8;

// The pieces of `doc`, laid out without pages at its text width.
QList<Piece> pieces(const QTextDocument &doc);

QList<Page> paginate(const QList<Piece> &pieces, qreal pageHeight);

// Draws one printed page of `doc` at the painter's origin.
void paint(QPainter &painter, const QTextDocument &doc, const Page &page, qreal width);

} // namespace GuidePages
