#include "GuidePages.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>

#include <algorithm>
#include <optional>

namespace GuidePages
{

namespace
{

bool isPicture(const QTextBlock &block)
{
    if (block.text() != QString(QChar::ObjectReplacementCharacter))
        return false;
    return block.begin().fragment().charFormat().isImageFormat();
}

bool isItalic(const QTextBlock &block)
{
    if (block.text().trimmed().isEmpty())
        return false;
    for (auto it = block.begin(); !it.atEnd(); ++it)
        if (!it.fragment().text().trimmed().isEmpty() && !it.fragment().charFormat().fontItalic())
            return false;
    return true;
}

Piece blockPiece(const QTextDocument &doc, const QTextBlock &block)
{
    const QRectF r = doc.documentLayout()->blockBoundingRect(block);
    Piece p;
    p.top = r.top();
    p.bottom = r.bottom();
    if (block.blockFormat().headingLevel() > 0) {
        p.kind = Piece::Heading;
        p.name = block.text();
    } else if (isPicture(block)) {
        p.kind = Piece::Picture;
        p.name = block.begin().fragment().charFormat().toImageFormat().name();
    } else {
        const QTextLayout *layout = block.layout();
        const qreal origin = r.top() - layout->boundingRect().top();
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            p.lineTops << origin + line.y();
            p.lineBottoms << origin + line.y() + line.height();
        }
    }
    return p;
}

// A table is cut between rows, halfway between one row's text and the next.
QList<Piece> rowPieces(const QTextDocument &doc, QTextTable *table)
{
    QAbstractTextDocumentLayout *layout = doc.documentLayout();
    QList<qreal> tops, bottoms;
    for (int row = 0; row < table->rows(); ++row) {
        qreal top = 1e12, bottom = -1e12;
        for (int column = 0; column < table->columns(); ++column) {
            const QTextTableCell cell = table->cellAt(row, column);
            top = std::min(top, layout->blockBoundingRect(cell.firstCursorPosition().block()).top());
            bottom = std::max(bottom, layout->blockBoundingRect(cell.lastCursorPosition().block()).bottom());
        }
        tops << top;
        bottoms << bottom;
    }
    const QRectF frame = layout->frameBoundingRect(table);
    QList<Piece> rows;
    for (int row = 0; row < table->rows(); ++row) {
        Piece p;
        p.kind = Piece::Row;
        p.top = row == 0 ? frame.top() : (bottoms[row - 1] + tops[row]) / 2;
        p.bottom = row + 1 == table->rows() ? frame.bottom() : (bottoms[row] + tops[row + 1]) / 2;
        // The titles never end a page, nor does the last row open one alone.
        p.keepWithNext = (row == 0 || row + 2 == table->rows()) && table->rows() > 1;
        rows << p;
    }
    return rows;
}

// What is placed as one: a picture with its caption, a heading, a paragraph, a table row.
struct Unit {
    Piece::Kind kind;
    int first, last;
};

class Paginator
{
public:
    Paginator(const QList<Piece> &pieces, qreal pageHeight)
        : m_pieces(pieces)
        , m_height(pageHeight)
    {
        for (int i = 0; i < pieces.size(); ++i) {
            const bool caption = pieces[i].kind == Piece::Caption;
            if (caption && !m_units.isEmpty() && m_units.last().kind == Piece::Picture)
                m_units.last().last = i;
            else
                m_units << Unit{caption ? Piece::Text : pieces[i].kind, i, i};
        }
    }

    QList<Page> run()
    {
        for (int u = 0; u < m_units.size(); ++u) {
            const Unit &unit = m_units[u];
            // Text that moved up may pass a waiting picture; nothing else does.
            if (m_waiting && unit.kind != Piece::Text)
                newPage();
            switch (unit.kind) {
            case Piece::Picture:
                placePicture(u);
                break;
            case Piece::Text:
            case Piece::Caption:
                placeText(unit.first);
                break;
            case Piece::Heading:
            case Piece::Row:
                if (!fits(unit.first, height(unit.first) + following(u)))
                    newPage();
                place(unit.first, m_pieces[unit.first].top, m_pieces[unit.first].bottom, 1);
                break;
            }
        }
        if (m_waiting)
            newPage();
        if (!m_page.slices.isEmpty())
            m_pages << m_page;
        return m_pages;
    }

private:
    const QList<Piece> &m_pieces;
    const qreal m_height;
    QList<Unit> m_units;
    QList<Page> m_pages;
    Page m_page;
    std::optional<int> m_waiting; // a picture unit for the top of the next page

    qreal height(int piece) const { return m_pieces[piece].bottom - m_pieces[piece].top; }
    qreal gap(int piece) const { return m_page.slices.isEmpty() ? 0 : m_pieces[piece].gapBefore; }
    qreal room(int piece) const { return m_height - m_page.used() - gap(piece); }
    bool fits(int piece, qreal h) const { return h <= room(piece) + 0.01; }

    // The least of unit u + 1 that must share a page with unit u.
    qreal following(int u) const
    {
        const Unit &unit = m_units[u];
        if (unit.kind == Piece::Row && !m_pieces[unit.first].keepWithNext)
            return 0;
        if (u + 1 >= m_units.size())
            return 0;
        const Unit &next = m_units[u + 1];
        const Piece &p = m_pieces[next.first];
        switch (next.kind) {
        case Piece::Picture:
            return p.gapBefore + pictureHeight(next, kMinScale);
        case Piece::Heading:
            return p.gapBefore + height(next.first) + following(u + 1);
        case Piece::Row:
            return p.gapBefore + height(next.first);
        default:
            if (p.lineBottoms.isEmpty())
                return p.gapBefore + height(next.first);
            return p.gapBefore + p.lineBottoms[p.lineBottoms.size() <= 3 ? p.lineBottoms.size() - 1 : 1] - p.top;
        }
    }

    qreal pictureHeight(const Unit &unit, qreal scale) const
    {
        qreal h = height(unit.first) * scale;
        if (unit.last > unit.first)
            h += m_pieces[unit.last].gapBefore + height(unit.last);
        return h;
    }

    void place(int piece, qreal from, qreal to, qreal scale)
    {
        Slice s;
        s.piece = piece;
        s.from = from;
        s.to = to;
        s.scale = scale;
        s.y = m_page.slices.isEmpty() ? 0 : m_page.used() + m_pieces[piece].gapBefore;
        m_page.slices << s;
    }

    void placePictureAt(const Unit &unit, qreal scale)
    {
        place(unit.first, m_pieces[unit.first].top, m_pieces[unit.first].bottom, scale);
        if (unit.last > unit.first)
            place(unit.last, m_pieces[unit.last].top, m_pieces[unit.last].bottom, 1);
    }

    // The scale at which the picture with its caption fills `room`, at most 1.
    qreal fittingScale(const Unit &unit, qreal room) const
    {
        const qreal caption = pictureHeight(unit, 0);
        return std::min<qreal>(1, (room - caption) / height(unit.first));
    }

    void placePicture(int u)
    {
        const Unit &unit = m_units[u];
        const qreal left = room(unit.first);
        if (m_page.slices.isEmpty() || fittingScale(unit, left) >= kMinScale) {
            placePictureAt(unit, std::max<qreal>(0.1, fittingScale(unit, m_page.slices.isEmpty() ? m_height : left)));
            return;
        }
        // Too big for the room left: the text after it, up to the next heading or picture,
        // moves up into the room.
        if (u + 1 < m_units.size() && m_units[u + 1].kind == Piece::Text) {
            m_waiting = u;
            return;
        }
        newPage();
        placePictureAt(unit, fittingScale(unit, m_height));
    }

    // A paragraph takes the lines that fit, keeping two lines on each side of a cut.
    void placeText(int piece)
    {
        const Piece &p = m_pieces[piece];
        const int n = int(p.lineBottoms.size());
        if (n == 0) {
            if (!fits(piece, height(piece)))
                newPage();
            place(piece, p.top, p.bottom, 1);
            return;
        }
        // Text that moves up past a waiting picture moves whole: a paragraph is never parted
        // by a picture.
        if (m_waiting && !fits(piece, height(piece)))
            newPage();
        int done = 0; // lines already placed
        while (done < n) {
            const qreal from = done == 0 ? p.top : p.lineTops[done];
            const qreal left = room(piece);
            int take = 0;
            for (int k = n; k > done; --k) {
                const bool keepsTwo = k == n || (k - done >= 2 && n - k >= 2);
                if (keepsTwo && p.lineBottoms[k - 1] - from <= left + 0.01) {
                    take = k;
                    break;
                }
            }
            if (take == 0 && m_page.slices.isEmpty())
                take = done + 1; // a page cannot hold two lines: never loop forever
            if (take > done) {
                place(piece, from, take == n ? p.bottom : p.lineBottoms[take - 1], 1);
                done = take;
            }
            if (done < n)
                newPage();
        }
    }

    void newPage()
    {
        if (!m_page.slices.isEmpty())
            m_pages << m_page;
        m_page = Page();
        if (m_waiting) {
            const Unit unit = m_units[*m_waiting];
            m_waiting.reset();
            placePictureAt(unit, fittingScale(unit, m_height));
        }
    }
};

} // namespace

QList<Piece> pieces(const QTextDocument &doc)
{
    doc.pageCount(); // the layout is lazy: finish it before asking where anything is
    QList<Piece> out;
    auto add = [&out](Piece p) {
        p.gapBefore = out.isEmpty() ? 0 : p.top - out.last().bottom;
        out << p;
    };
    for (auto it = doc.rootFrame()->begin(); !it.atEnd(); ++it) {
        if (QTextFrame *frame = it.currentFrame()) {
            if (auto *table = qobject_cast<QTextTable *>(frame)) {
                for (const Piece &row : rowPieces(doc, table))
                    add(row);
            } else {
                const QRectF r = doc.documentLayout()->frameBoundingRect(frame);
                Piece p;
                p.top = r.top();
                p.bottom = r.bottom();
                add(p);
            }
            continue;
        }
        const QTextBlock block = it.currentBlock();
        if (block.text().trimmed().isEmpty() && !isPicture(block))
            continue;
        Piece p = blockPiece(doc, block);
        if (p.kind == Piece::Text && !out.isEmpty() && out.last().kind == Piece::Picture && isItalic(block))
            p.kind = Piece::Caption;
        add(p);
    }
    return out;
}

QList<Page> paginate(const QList<Piece> &pieces, qreal pageHeight)
{
    return Paginator(pieces, pageHeight).run();
}

void paint(QPainter &painter, const QTextDocument &doc, const Page &page, qreal width)
{
    for (const Slice &s : page.slices) {
        painter.save();
        painter.setClipRect(QRectF(0, s.y, width, s.height()));
        // A smaller picture stays centred on the text.
        painter.translate(width / 2, s.y);
        painter.scale(s.scale, s.scale);
        painter.translate(-width / 2, -s.from);
        QAbstractTextDocumentLayout::PaintContext ctx;
        ctx.clip = QRectF(0, s.from, width, s.to - s.from);
        ctx.palette.setColor(QPalette::Text, Qt::black);
        doc.documentLayout()->draw(&painter, ctx);
        painter.restore();
    }
}

} // namespace GuidePages
