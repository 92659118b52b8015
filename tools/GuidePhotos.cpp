#include "GuidePhotos.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRandomGenerator>

#include <algorithm>
#include <cmath>

namespace GuidePhotos
{

namespace
{

constexpr int kWidth = 480, kHeight = 600;

QColor alpha(QColor c, int a)
{
    c.setAlpha(a);
    return c;
}

// Beams from lamps above the stage, fading as they fall.
void beams(QPainter &p, const QColor &light, const QList<qreal> &lamps, QRandomGenerator &random)
{
    p.save();
    p.setCompositionMode(QPainter::CompositionMode_Plus);
    p.setPen(Qt::NoPen);
    for (qreal x : lamps) {
        const qreal spread = 90 + random.bounded(60);
        const qreal drift = random.bounded(160) - 80;
        QPainterPath beam;
        beam.moveTo(x - 8, -10);
        beam.lineTo(x + 8, -10);
        beam.lineTo(x + drift + spread, kHeight);
        beam.lineTo(x + drift - spread, kHeight);
        beam.closeSubpath();
        QLinearGradient fall(0, 0, 0, kHeight);
        fall.setColorAt(0, alpha(light, 120));
        fall.setColorAt(0.7, alpha(light, 25));
        fall.setColorAt(1, alpha(light, 0));
        p.setBrush(fall);
        p.drawPath(beam);
        QRadialGradient lamp(x, 0, 40);
        lamp.setColorAt(0, QColor(255, 255, 240, 230));
        lamp.setColorAt(1, alpha(light, 0));
        p.setBrush(lamp);
        p.drawEllipse(QPointF(x, 0), 40, 40);
    }
    p.restore();
}

// Out-of-focus lights behind the singer.
void bokeh(QPainter &p, const QList<QColor> &colours, QRandomGenerator &random)
{
    p.save();
    p.setCompositionMode(QPainter::CompositionMode_Plus);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 28; ++i) {
        const QPointF at(random.bounded(kWidth), 40 + random.bounded(300));
        const qreal r = 8 + random.bounded(22);
        QRadialGradient disc(at, r);
        const QColor c = colours[i % colours.size()];
        disc.setColorAt(0, alpha(c, 70));
        disc.setColorAt(0.8, alpha(c, 55));
        disc.setColorAt(1, alpha(c, 0));
        p.setBrush(disc);
        p.drawEllipse(at, r, r);
    }
    p.restore();
}

void backdrop(QPainter &p, const QColor &top, const QColor &bottom)
{
    QLinearGradient back(0, 0, 0, kHeight);
    back.setColorAt(0, top);
    back.setColorAt(1, bottom);
    p.fillRect(0, 0, kWidth, kHeight, back);
}

struct Face {
    QPointF centre;
    qreal rx, ry;
    QColor skin, hair, lips;
    bool beard;
};

void head(QPainter &p, const Face &f, const QColor &light)
{
    p.save();
    p.setPen(Qt::NoPen);
    // Neck, in the head's shadow.
    QLinearGradient neck(f.centre.x() - 30, 0, f.centre.x() + 30, 0);
    neck.setColorAt(0, f.skin.darker(170));
    neck.setColorAt(0.6, f.skin.darker(125));
    neck.setColorAt(1, f.skin.darker(190));
    p.setBrush(neck);
    p.drawRoundedRect(QRectF(f.centre.x() - 30, f.centre.y() + f.ry * 0.55, 60, f.ry * 1.0), 20, 20);

    QRadialGradient skin(f.centre + QPointF(-f.rx * 0.35, -f.ry * 0.3), f.rx * 1.7);
    skin.setColorAt(0, f.skin.lighter(118));
    skin.setColorAt(0.55, f.skin);
    skin.setColorAt(1, f.skin.darker(165));
    p.setBrush(skin);
    p.drawEllipse(f.centre, f.rx, f.ry);

    // Coloured light from the stage on one cheek.
    QRadialGradient rim(f.centre + QPointF(f.rx * 0.9, 0), f.rx * 0.9);
    rim.setColorAt(0, alpha(light, 90));
    rim.setColorAt(1, alpha(light, 0));
    p.setBrush(rim);
    p.drawEllipse(f.centre, f.rx, f.ry);

    QRadialGradient blush(f.centre + QPointF(0, f.ry * 0.3), f.rx * 0.8);
    blush.setColorAt(0, QColor(220, 90, 90, 40));
    blush.setColorAt(1, QColor(220, 90, 90, 0));
    p.setBrush(blush);
    p.drawEllipse(f.centre, f.rx, f.ry);

    if (f.beard) {
        QPainterPath beard;
        beard.moveTo(f.centre + QPointF(-f.rx * 0.95, f.ry * 0.05));
        beard.cubicTo(f.centre + QPointF(-f.rx * 0.9, f.ry * 1.15), f.centre + QPointF(f.rx * 0.9, f.ry * 1.15),
                      f.centre + QPointF(f.rx * 0.95, f.ry * 0.05));
        beard.cubicTo(f.centre + QPointF(f.rx * 0.6, f.ry * 0.5), f.centre + QPointF(-f.rx * 0.6, f.ry * 0.5),
                      f.centre + QPointF(-f.rx * 0.95, f.ry * 0.05));
        p.setBrush(alpha(f.hair, 215));
        p.drawPath(beard);
    }

    // Eyes closed while singing, brows, the shadow of the nose and an open mouth.
    QPen line(f.skin.darker(260), 3.2, Qt::SolidLine, Qt::RoundCap);
    p.setPen(line);
    p.setBrush(Qt::NoBrush);
    for (int side : {-1, 1}) {
        const QPointF eye = f.centre + QPointF(side * f.rx * 0.38, -f.ry * 0.08);
        p.drawArc(QRectF(eye.x() - 13, eye.y() - 6, 26, 12), 200 * 16, 140 * 16);
        p.setPen(QPen(f.hair.darker(120), 4.5, Qt::SolidLine, Qt::RoundCap));
        p.drawArc(QRectF(eye.x() - 16, eye.y() - 22, 32, 16), 30 * 16, 120 * 16);
        p.setPen(line);
    }
    p.setPen(QPen(alpha(f.skin.darker(190), 160), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(f.centre + QPointF(3, 0), f.centre + QPointF(7, f.ry * 0.3));
    p.setPen(Qt::NoPen);
    p.setBrush(f.lips);
    p.drawEllipse(f.centre + QPointF(2, f.ry * 0.55), f.rx * 0.24, f.ry * 0.15);
    p.setBrush(QColor(50, 15, 20));
    p.drawEllipse(f.centre + QPointF(2, f.ry * 0.56), f.rx * 0.17, f.ry * 0.1);
    p.restore();
}

// The hair on top of the head, from temple to temple.
void hairCap(QPainter &p, QPointF left, QPointF right, const QBrush &brush)
{
    QPainterPath cap;
    cap.moveTo(left);
    cap.cubicTo(left + QPointF(-4, -92), right + QPointF(4, -98), right);
    cap.cubicTo(right + QPointF(-14, -50), left + QPointF(44, -58), left);
    p.setPen(Qt::NoPen);
    p.setBrush(brush);
    p.drawPath(cap);
}

void torso(QPainter &p, QPointF neck, qreal half, const QColor &cloth, const QColor &light)
{
    QPainterPath body;
    body.moveTo(neck + QPointF(-40, 0));
    body.cubicTo(neck + QPointF(-half, 10), neck + QPointF(-half - 20, 60), neck + QPointF(-half - 30, kHeight));
    body.lineTo(neck + QPointF(half + 30, kHeight));
    body.cubicTo(neck + QPointF(half + 20, 60), neck + QPointF(half, 10), neck + QPointF(40, 0));
    body.closeSubpath();
    QLinearGradient shade(neck.x() - half, 0, neck.x() + half, 0);
    shade.setColorAt(0, cloth.darker(230));
    shade.setColorAt(0.45, cloth);
    shade.setColorAt(0.85, cloth.darker(140));
    shade.setColorAt(1, cloth.lighter(130));
    p.setPen(QPen(alpha(light, 150), 4));
    p.setBrush(shade);
    p.drawPath(body);
}

// A handheld microphone raised to the mouth.
void microphone(QPainter &p, QPointF grille, const QColor &skin)
{
    p.save();
    p.setPen(Qt::NoPen);
    QPainterPath handle;
    handle.moveTo(grille + QPointF(-9, 10));
    handle.lineTo(grille + QPointF(9, 10));
    handle.lineTo(grille + QPointF(20, 120));
    handle.lineTo(grille + QPointF(8, 122));
    handle.closeSubpath();
    QLinearGradient metal(grille.x() - 10, 0, grille.x() + 20, 0);
    metal.setColorAt(0, QColor(20, 20, 24));
    metal.setColorAt(0.5, QColor(90, 90, 100));
    metal.setColorAt(1, QColor(15, 15, 18));
    p.setBrush(metal);
    p.drawPath(handle);
    QRadialGradient ball(grille + QPointF(-5, -6), 22);
    ball.setColorAt(0, QColor(235, 235, 240));
    ball.setColorAt(0.6, QColor(130, 130, 140));
    ball.setColorAt(1, QColor(40, 40, 45));
    p.setBrush(ball);
    p.drawEllipse(grille, 17, 19);
    QRadialGradient hand(grille + QPointF(10, 80), 34);
    hand.setColorAt(0, skin.lighter(105));
    hand.setColorAt(1, skin.darker(170));
    p.setBrush(hand);
    p.drawEllipse(grille + QPointF(12, 82), 26, 34);
    p.restore();
}

void guitar(QPainter &p, QPointF body)
{
    p.save();
    p.translate(body);
    p.rotate(-28);
    p.setPen(Qt::NoPen);
    QLinearGradient neck(0, -16, 0, 16);
    neck.setColorAt(0, QColor(60, 35, 20));
    neck.setColorAt(1, QColor(30, 15, 8));
    p.setBrush(neck);
    p.drawRect(QRectF(60, -13, 260, 26));
    QRadialGradient wood(QPointF(-20, -30), 170);
    wood.setColorAt(0, QColor(235, 170, 90));
    wood.setColorAt(0.6, QColor(180, 100, 40));
    wood.setColorAt(1, QColor(90, 40, 15));
    p.setBrush(wood);
    p.drawEllipse(QPointF(-70, 0), 95, 88);
    p.drawEllipse(QPointF(40, 0), 72, 66);
    p.setBrush(QColor(25, 12, 6));
    p.drawEllipse(QPointF(10, 0), 26, 26);
    p.setPen(QPen(QColor(230, 230, 220, 170), 1.2));
    for (int s = -3; s < 3; ++s)
        p.drawLine(QPointF(-120, s * 3.5 + 1.75), QPointF(320, s * 3.5 + 1.75));
    p.restore();
}

// Raised arms and heads of the audience, dark against the stage.
void audience(QPainter &p, QRandomGenerator &random)
{
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(8, 8, 14));
    for (int i = 0; i < 9; ++i) {
        const qreal x = -20 + i * 62 + random.bounded(20);
        const qreal y = 520 + random.bounded(30);
        p.drawEllipse(QPointF(x, y), 30, 36);
        p.drawRect(QRectF(x - 45, y + 25, 90, 80));
        if (i % 3 == 1) {
            QPainterPath arm;
            arm.moveTo(x + 15, y + 20);
            arm.lineTo(x + 40 + random.bounded(20), y - 150 - random.bounded(60));
            arm.lineTo(x + 55 + random.bounded(10), y - 150);
            arm.lineTo(x + 30, y + 30);
            p.drawPath(arm);
        }
    }
    p.restore();
}

void vignette(QPainter &p)
{
    QRadialGradient dark(kWidth / 2.0, kHeight * 0.45, kHeight * 0.72);
    dark.setColorAt(0.55, QColor(0, 0, 0, 0));
    dark.setColorAt(1, QColor(0, 0, 0, 170));
    p.fillRect(0, 0, kWidth, kHeight, dark);
}

// The stage behind the singer, out of focus: a box blur, twice across and twice down.
void defocus(QImage &image, int radius)
{
    const int w = image.width(), h = image.height();
    QList<QRgb> line;
    auto pass = [&](int count, int length, auto pixel) {
        for (int i = 0; i < count; ++i) {
            line.resize(length);
            for (int k = 0; k < length; ++k)
                line[k] = *pixel(i, k);
            for (int k = 0; k < length; ++k) {
                int r = 0, g = 0, b = 0, n = 0;
                for (int d = std::max(0, k - radius); d <= std::min(length - 1, k + radius); ++d, ++n) {
                    r += qRed(line[d]);
                    g += qGreen(line[d]);
                    b += qBlue(line[d]);
                }
                *pixel(i, k) = qRgb(r / n, g / n, b / n);
            }
        }
    };
    for (int twice = 0; twice < 2; ++twice) {
        pass(h, w, [&](int y, int x) { return reinterpret_cast<QRgb *>(image.scanLine(y)) + x; });
        pass(w, h, [&](int x, int y) { return reinterpret_cast<QRgb *>(image.scanLine(y)) + x; });
    }
}

// The fine noise of a camera's sensor.
void grain(QImage &image, QRandomGenerator &random)
{
    for (int y = 0; y < image.height(); ++y) {
        auto *row = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int n = int(random.bounded(17)) - 8;
            row[x] = qRgb(qBound(0, qRed(row[x]) + n, 255), qBound(0, qGreen(row[x]) + n, 255),
                           qBound(0, qBlue(row[x]) + n, 255));
        }
    }
}

} // namespace

QImage singer(int which)
{
    const int kind = which % 3;
    const QColor light = kind == 0 ? QColor(230, 80, 200) : kind == 1 ? QColor(255, 170, 60) : QColor(70, 150, 255);
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    QRandomGenerator random(quint32(17 + which));
    {
        QPainter back(&image);
        back.setRenderHint(QPainter::Antialiasing);
        switch (kind) {
        case 0:
            backdrop(back, QColor(20, 6, 34), QColor(70, 20, 60));
            beams(back, light, {60, 230, 420}, random);
            break;
        case 1:
            backdrop(back, QColor(28, 16, 8), QColor(80, 45, 20));
            beams(back, light, {120, 380}, random);
            break;
        default:
            backdrop(back, QColor(4, 10, 30), QColor(15, 40, 80));
            beams(back, light, {40, 170, 310, 450}, random);
            beams(back, QColor(255, 255, 255), {240}, random);
            break;
        }
    }
    defocus(image, 5);

    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Lights far behind, as a lens wide open draws them: soft discs.
    if (kind == 0)
        bokeh(p, {QColor(255, 120, 200), QColor(160, 110, 255), QColor(255, 200, 120)}, random);
    else if (kind == 1)
        bokeh(p, {QColor(255, 190, 90), QColor(255, 140, 60)}, random);
    else
        bokeh(p, {QColor(80, 160, 255), QColor(255, 255, 255)}, random);
    switch (kind) {
    case 0: { // a singer in violet and rose light, with a microphone
        const Face face{QPointF(235, 235), 62, 80, QColor(232, 184, 156), QColor(70, 35, 25), QColor(170, 50, 70),
                        false};
        // Long hair behind the head and over the shoulders.
        QPainterPath hair;
        hair.moveTo(235, 140);
        hair.cubicTo(120, 140, 140, 300, 120, 420);
        hair.lineTo(350, 420);
        hair.cubicTo(330, 300, 350, 140, 235, 140);
        p.setPen(Qt::NoPen);
        QLinearGradient strands(0, 140, 0, 420);
        strands.setColorAt(0, face.hair.lighter(140));
        strands.setColorAt(1, face.hair.darker(150));
        p.setBrush(strands);
        p.drawPath(hair);
        torso(p, QPointF(235, 330), 120, QColor(30, 110, 120), light);
        head(p, face, light);
        hairCap(p, QPointF(172, 225), QPointF(298, 225), strands);
        microphone(p, QPointF(290, 300), face.skin);
        break;
    }
    case 1: { // a songwriter with a guitar, in warm amber light
        const Face face{QPointF(240, 215), 58, 76, QColor(201, 154, 115), QColor(45, 30, 22), QColor(150, 70, 60),
                        true};
        torso(p, QPointF(240, 305), 125, QColor(60, 90, 140), light);
        head(p, face, light);
        hairCap(p, QPointF(180, 205), QPointF(300, 205), face.hair);
        guitar(p, QPointF(215, 500));
        break;
    }
    default: { // a band in blue light, seen from the audience
        p.setPen(QPen(alpha(light.lighter(150), 200), 3));
        p.setBrush(QColor(10, 14, 26));
        for (const QPointF &at : {QPointF(110, 300), QPointF(240, 270), QPointF(370, 305)}) {
            p.drawEllipse(at, 26, 32);
            QPainterPath body;
            body.moveTo(at + QPointF(-20, 30));
            body.cubicTo(at + QPointF(-70, 45), at + QPointF(-60, 120), at + QPointF(-55, 260));
            body.lineTo(at + QPointF(55, 260));
            body.cubicTo(at + QPointF(60, 120), at + QPointF(70, 45), at + QPointF(20, 30));
            body.closeSubpath();
            p.drawPath(body);
        }
        // The singer's microphone stand, in front of the band.
        p.setPen(QPen(QColor(150, 160, 185), 4));
        p.drawLine(QPointF(200, 560), QPointF(222, 318));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(190, 195, 210));
        p.drawEllipse(QPointF(224, 312), 7, 9);
        audience(p, random);
        break;
    }
    }
    vignette(p);
    p.end();
    grain(image, random);
    return image;
}

} // namespace GuidePhotos
