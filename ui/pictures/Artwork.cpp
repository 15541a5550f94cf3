// SPDX-License-Identifier: GPL-3.0-or-later
#include "Artwork.h"

#include "PageLayouts.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace telvino::artwork {
namespace {

// Gold and silver are drawn metallic.
constexpr std::array<BandLook, ColourCount> BandLooks{{
    {qRgb(30, 30, 30), BandFinish::Plain},       // black
    {qRgb(120, 70, 35), BandFinish::Plain},      // brown
    {qRgb(205, 40, 35), BandFinish::Plain},      // red
    {qRgb(240, 125, 20), BandFinish::Plain},     // orange
    {qRgb(245, 205, 35), BandFinish::Plain},     // yellow
    {qRgb(46, 158, 63), BandFinish::Plain},      // green
    {qRgb(35, 80, 195), BandFinish::Plain},      // blue
    {qRgb(125, 60, 170), BandFinish::Plain},     // violet
    {qRgb(140, 140, 140), BandFinish::Plain},    // grey
    {qRgb(246, 246, 246), BandFinish::Plain},    // white
    {qRgb(205, 160, 55), BandFinish::Metallic},  // gold
    {qRgb(184, 189, 196), BandFinish::Metallic}, // silver
}};

constexpr BandLook look(Colour colour)
{
    return BandLooks[indexOf(colour)];
}

constexpr QRgb ResistorBody = qRgb(226, 200, 152);
constexpr QRgb CapacitorBody = qRgb(150, 192, 222);
// Moulded inductors are commonly sold in a light green coat.
constexpr QRgb InductorBody = qRgb(150, 196, 150);
constexpr QRgb Wire = qRgb(175, 178, 182);
constexpr QColor Outline{0, 0, 0, 75};
constexpr QRgb Leader = qRgb(85, 85, 85);

// One row per picture: what it shows and the stored colours of its bands,
// chosen as plausible markings (4k7 5 %, 4k7 1 %, 470 nF 250 V,
// 100 nF 10 % 250 V, 47 nF 10 % 630 V TC 1).
struct PictureRow {
    const char* name;
    Component component;
    QSize size;
    int bandCount;
    std::array<Colour, MaxBands> stored;
};

constexpr std::array<PictureRow, PictureCount> Rows{{
    {"resistor4", Component::Resistor, {81, 99}, 4,
        {Colour::Yellow, Colour::Violet, Colour::Red, Colour::Gold}},
    {"resistor5", Component::Resistor, {81, 110}, 5,
        {Colour::Yellow, Colour::Violet, Colour::Black, Colour::Brown, Colour::Brown}},
    {"capacitor4", Component::Capacitor, {117, 78}, 4,
        {Colour::Yellow, Colour::Violet, Colour::Yellow, Colour::Red}},
    {"capacitor5", Component::Capacitor, {117, 102}, 5,
        {Colour::Brown, Colour::Black, Colour::Yellow, Colour::White, Colour::Red}},
    {"capacitor6", Component::Capacitor, {117, 126}, 6,
        {Colour::Yellow, Colour::Violet, Colour::Orange, Colour::White, Colour::Blue,
            Colour::Brown}},
}};

// Upright axial resistor: rounded end caps, a slimmer waist between them.
struct ResistorShape {
    int centreX = 53;
    int capHalfWidth = 14;
    int waistHalfWidth = 11;
    int top = 9;
    int bottom = 0; // set from the picture height
    int capLength = 18;
    int capRadius = 6;
    int taper = 5; // rows over which a cap narrows to the waist
    qreal wireHalfWidth = 1.5;

    int capLeft() const { return centreX - capHalfWidth; }
    int capRight() const { return centreX + capHalfWidth; }
    int waistLeft() const { return centreX - waistHalfWidth; }
    int waistRight() const { return centreX + waistHalfWidth; }
    int waistTop() const { return top + capLength; }
    int waistBottom() const { return bottom - capLength; }
};

// Capacitor: a rounded slab with horizontal stripes and two legs below.
struct CapacitorShape {
    int left = 46;
    int right = 104;
    int top = 2;
    int bottom = 0; // set from the picture height
    int radius = 6;
    int plainTop = 7;    // body colour above the first stripe
    int plainBottom = 8; // at least this much below the last one
    std::array<int, 2> legX{{62, 88}};
    qreal legHalfWidth = 1.5;
};

struct Model {
    std::array<std::array<Band, MaxBands>, PictureCount> bands{};
    std::array<Picture, PictureCount> pictures{};
    std::array<ResistorShape, PictureCount> resistors{};
    std::array<CapacitorShape, PictureCount> capacitors{};

    Model();
    Model(const Model&) = delete;
    Model& operator=(const Model&) = delete;
};

// The band rows of the page are 25 px apart; the pictures are shorter than
// that spread, so the leader lines meet the left edge as evenly as the
// picture allows, centred on its height.
void placeLeaderEnds(std::span<Band> bands, int height)
{
    constexpr int RowPitch = 25;
    constexpr int Margin = 3;
    const int n = int(bands.size());
    const double span = std::min<double>(RowPitch * (n - 1), height - 2 * Margin - 1);
    const double first = (height - 1 - span) / 2.0;
    for (int i = 0; i < n; ++i)
        bands[i].leaderEnd = QPoint(0, int(first + span * i / (n - 1) + 0.5));
}

void layOutResistor(ResistorShape& s, std::span<Band> bands, int height)
{
    s.bottom = height - s.top;
    constexpr int BandHeight = 7;
    constexpr int Pitch = 12;
    const int n = int(bands.size());
    // Band 1 on the top cap, the digits and multiplier down the waist, the
    // tolerance band apart near the lower cap, as on a real part.
    const int capStraight = s.top + s.capRadius;
    bands[0].rect = QRect(s.capLeft(), capStraight, 2 * s.capHalfWidth, BandHeight);
    for (int i = 1; i < n - 1; ++i)
        bands[i].rect = QRect(
            s.waistLeft(), s.waistTop() + 3 + (i - 1) * Pitch, 2 * s.waistHalfWidth, BandHeight);
    bands[n - 1].rect
        = QRect(s.waistLeft(), s.waistBottom() - 3 - BandHeight, 2 * s.waistHalfWidth, BandHeight);
}

void layOutCapacitor(CapacitorShape& s, std::span<Band> bands, int height)
{
    s.bottom = height - 11;
    const int n = int(bands.size());
    const int bandHeight = (s.bottom - s.top - s.plainTop - s.plainBottom) / n;
    for (int i = 0; i < n; ++i)
        bands[i].rect
            = QRect(s.left, s.top + s.plainTop + i * bandHeight, s.right - s.left, bandHeight);
}

Model::Model()
{
    for (int p = 0; p < PictureCount; ++p) {
        const PictureRow& row = Rows[p];
        const std::span<Band> list(bands[p].data(), std::size_t(row.bandCount));
        for (int b = 0; b < row.bandCount; ++b)
            list[b].stored = look(row.stored[b]);
        if (row.component == Component::Resistor)
            layOutResistor(resistors[p], list, row.size.height());
        else
            layOutCapacitor(capacitors[p], list, row.size.height());
        placeLeaderEnds(list, row.size.height());
        pictures[p] = Picture{row.name, row.component, row.size, list};
    }
}

const Model& model()
{
    static const Model m;
    return m;
}

// Shading is a function of x only, the same for a body and the bands on it,
// so a repainted band blends into the drawing exactly as a stored one.
struct Stop {
    qreal at;
    qreal k; // > 0 towards white, < 0 towards black
};
constexpr Stop Cylinder[]
    = {{0.0, -0.5}, {0.1, -0.22}, {0.3, 0.33}, {0.45, 0.12}, {0.72, -0.12}, {1.0, -0.5}};
constexpr Stop CylinderMetal[] = {{0.0, -0.55}, {0.16, 0.15}, {0.3, 0.68}, {0.42, 0.12},
    {0.66, -0.35}, {0.84, 0.05}, {1.0, -0.6}};
constexpr Stop Slab[]
    = {{0.0, -0.38}, {0.07, -0.08}, {0.22, 0.2}, {0.5, 0.04}, {0.9, -0.1}, {1.0, -0.38}};
constexpr Stop SlabMetal[] = {
    {0.0, -0.5}, {0.1, 0.1}, {0.24, 0.62}, {0.38, 0.06}, {0.68, -0.32}, {0.88, 0.12}, {1.0, -0.5}};

QColor shade(const QColor& c, qreal k)
{
    const QColor target = k > 0 ? QColor(255, 255, 255) : QColor(0, 0, 0);
    const qreal a = std::abs(k);
    return QColor::fromRgbF(float(c.redF() + (target.redF() - c.redF()) * a),
        float(c.greenF() + (target.greenF() - c.greenF()) * a),
        float(c.blueF() + (target.blueF() - c.blueF()) * a));
}

QLinearGradient shading(QPointF from, QPointF to, const QColor& base, std::span<const Stop> stops)
{
    QLinearGradient g(from, to);
    for (const Stop& s : stops)
        g.setColorAt(s.at, shade(base, s.k));
    return g;
}

std::span<const Stop> profile(Component c, BandFinish f)
{
    if (c == Component::Resistor)
        return f == BandFinish::Metallic ? std::span<const Stop>(CylinderMetal) : Cylinder;
    return f == BandFinish::Metallic ? std::span<const Stop>(SlabMetal) : Slab;
}

// The x extent the shading spans in a picture.
std::pair<qreal, qreal> shadingSpan(int p)
{
    if (Rows[p].component == Component::Resistor) {
        const ResistorShape& s = model().resistors[p];
        return {s.capLeft(), s.capRight()};
    }
    const CapacitorShape& s = model().capacitors[p];
    return {s.left, s.right};
}

QPainterPath resistorBody(const ResistorShape& s)
{
    // Traced clockwise from the top left corner; the right side mirrors the left.
    const qreal cl = s.capLeft(), cr = s.capRight(), wl = s.waistLeft(), wr = s.waistRight();
    const qreal t = s.top, b = s.bottom, r = s.capRadius, taper = s.taper;
    const qreal capEnd = s.waistTop(), capStart = s.waistBottom();
    QPainterPath p;
    p.moveTo(cl + r, t);
    p.lineTo(cr - r, t);
    p.quadTo(cr, t, cr, t + r);
    p.lineTo(cr, capEnd - taper);
    p.cubicTo(cr, capEnd - taper / 2, wr, capEnd - taper / 2, wr, capEnd);
    p.lineTo(wr, capStart);
    p.cubicTo(wr, capStart + taper / 2, cr, capStart + taper / 2, cr, capStart + taper);
    p.lineTo(cr, b - r);
    p.quadTo(cr, b, cr - r, b);
    p.lineTo(cl + r, b);
    p.quadTo(cl, b, cl, b - r);
    p.lineTo(cl, capStart + taper);
    p.cubicTo(cl, capStart + taper / 2, wl, capStart + taper / 2, wl, capStart);
    p.lineTo(wl, capEnd);
    p.cubicTo(wl, capEnd - taper / 2, cl, capEnd - taper / 2, cl, capEnd - taper);
    p.lineTo(cl, t + r);
    p.quadTo(cl, t, cl + r, t);
    p.closeSubpath();
    return p;
}

void fillWire(QPainter& painter, QRectF wire)
{
    painter.fillRect(wire, shading(wire.topLeft(), wire.topRight(), QColor(Wire), CylinderMetal));
}

// A body is filled over a slightly wider stroke of itself, which leaves a
// one-pixel outline just outside the body; bands never cover it.
void fillBody(QPainter& painter, const QPainterPath& body, const QLinearGradient& fill)
{
    painter.setPen(QPen(Outline, 2.0));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(body);
    painter.fillPath(body, fill);
}

// The leader lines' ink: the page's text colour softened towards the
// background by as much as Leader is black on the button face.
QColor leaderInk(const Surface& surface)
{
    constexpr qreal Strength = (qRed(ButtonFace) - qRed(Leader)) / qreal(qRed(ButtonFace));
    const QColor b = surface.background.toRgb(), t = surface.text.toRgb();
    const auto mix = [](int from, int to) { return qRound(from + (to - from) * Strength); };
    return QColor(mix(b.red(), t.red()), mix(b.green(), t.green()), mix(b.blue(), t.blue()));
}

// Thin callout lines from the left edge to a dot just left of each band.
void drawLeaders(QPainter& painter, const Picture& pic, const QColor& ink)
{
    constexpr qreal Knee = 6.0;
    for (const Band& band : pic.bands) {
        const qreal ey = band.leaderEnd.y() + 0.5; // pixel centres keep the lines crisp
        const qreal by = band.rect.top() + band.rect.height() / 2 + 0.5;
        const qreal tip = band.rect.left() - 3.5;
        QPainterPath line;
        line.moveTo(0.0, ey);
        line.lineTo(Knee, ey);
        line.lineTo(tip - 5.0, by);
        line.lineTo(tip, by);
        painter.strokePath(line, QPen(ink, 1.0, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
        painter.setPen(Qt::NoPen);
        painter.setBrush(ink);
        painter.drawEllipse(QPointF(tip, by), 1.3, 1.3);
    }
}

void drawAxialBody(QPainter& painter, const ResistorShape& s, int height, QRgb body)
{
    const qreal w = s.wireHalfWidth;
    fillWire(painter, QRectF(s.centreX - w, 0, 2 * w, s.top + 4));
    fillWire(painter, QRectF(s.centreX - w, s.bottom - 4, 2 * w, height - s.bottom + 4));
    fillBody(painter, resistorBody(s),
        shading({qreal(s.capLeft()), 0}, {qreal(s.capRight()), 0}, QColor(body),
            profile(Component::Resistor, BandFinish::Plain)));
}

void drawResistor(QPainter& painter, int p)
{
    drawAxialBody(painter, model().resistors[p], model().pictures[p].size.height(), ResistorBody);
}

void drawCapacitor(QPainter& painter, int p)
{
    const CapacitorShape& s = model().capacitors[p];
    const Picture& pic = model().pictures[p];
    for (int x : s.legX)
        fillWire(painter,
            QRectF(x - s.legHalfWidth, s.bottom - 4, 2 * s.legHalfWidth,
                pic.size.height() - s.bottom + 4));
    QPainterPath body;
    body.addRoundedRect(
        QRectF(s.left, s.top, s.right - s.left, s.bottom - s.top), s.radius, s.radius);
    fillBody(painter, body,
        shading({qreal(s.left), 0}, {qreal(s.right), 0}, QColor(CapacitorBody),
            profile(Component::Capacitor, BandFinish::Plain)));
}

// The icon's palette, picked by hand so that every shade of the drawing has
// a colour of its own; entry 0 is the transparent background.
constexpr std::array<QRgb, IconColours> IconPalette{{
    qRgba(0, 0, 0, 0), qRgb(60, 44, 28), // outline
    qRgb(168, 135, 90),                  // body, shadow
    qRgb(210, 181, 132),                 // body
    qRgb(236, 217, 176),                 // body, lit
    qRgb(250, 242, 222),                 // body, highlight
    qRgb(105, 108, 114),                 // wire, shadow
    qRgb(196, 198, 202),                 // wire
    qRgb(242, 200, 30),                  // yellow
    qRgb(178, 140, 14),                  // yellow, shadow
    qRgb(124, 60, 170),                  // violet
    qRgb(79, 36, 112),                   // violet, shadow
    qRgb(208, 40, 31),                   // red
    qRgb(138, 23, 18),                   // red, shadow
    qRgb(164, 122, 36),                  // gold
    qRgb(222, 178, 80),                  // gold, lit
}};

} // namespace

BandLook bandLook(Colour colour)
{
    return look(colour);
}

std::span<const Picture> pictures()
{
    return model().pictures;
}

const Picture* picture(int index)
{
    if (index < 0 || index >= PictureCount)
        return nullptr;
    return &model().pictures[index];
}

namespace {

// A band's rectangle with its edges on the nearest device pixel edges of the
// painter's device, in the painter's coordinates, when the painter scales.
QRectF deviceAligned(const QPainter& painter, const QRect& rect)
{
    const QTransform toDevice = painter.deviceTransform();
    if (toDevice.type() != QTransform::TxScale)
        return rect;
    const QRectF device = toDevice.mapRect(QRectF(rect));
    const QRectF aligned(QPointF(std::round(device.left()), std::round(device.top())),
        QPointF(std::round(device.right()), std::round(device.bottom())));
    return toDevice.inverted().mapRect(aligned);
}

void drawPart(QPainter& painter, int p, Part part, const Surface& surface)
{
    const Picture& pic = model().pictures[p];
    if (part == Part::Leaders) {
        drawLeaders(painter, pic, leaderInk(surface));
        return;
    }
    if (pic.component == Component::Resistor)
        drawResistor(painter, p);
    else
        drawCapacitor(painter, p);
    for (int b = 0; b < int(pic.bands.size()); ++b)
        paintBand(painter, p, b, QColor(pic.bands[b].stored.colour), pic.bands[b].stored.finish);
}

// An image of picture `p` at `scale`, painted in picture coordinates.
QImage canvas(int p, qreal scale, QImage::Format format)
{
    const QSize size = model().pictures[p].size;
    QImage image(qCeil(size.width() * scale), qCeil(size.height() * scale), format);
    image.setDevicePixelRatio(scale);
    return image;
}

} // namespace

namespace {

// A band over `rect`, shaded across [x0, x1] as the body under it.
void fillBand(QPainter& painter, const QRect& rect, std::pair<qreal, qreal> span,
    Component component, const QColor& colour, BandFinish finish)
{
    const auto [x0, x1] = span;
    const QLinearGradient fill = shading({x0, 0}, {x1, 0}, colour, profile(component, finish));
    painter.save();
    if (painter.deviceTransform().type() <= QTransform::TxTranslate) {
        painter.fillRect(rect, fill);
    } else {
        // Whole device pixels, so that no fringe of the band beneath is left.
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.fillRect(deviceAligned(painter, rect), fill);
    }
    painter.restore();
}

} // namespace

void paintBand(QPainter& painter, int p, int band, const QColor& colour, BandFinish finish)
{
    const Picture* pic = picture(p);
    if (!pic || band < 0 || band >= int(pic->bands.size()))
        return;
    fillBand(painter, pic->bands[band].rect, shadingSpan(p), pic->component, colour, finish);
}

QSize axialSize(std::size_t bands)
{
    // The resistor pictures' layout, one band pitch taller per band past
    // four (shorter for three), so the gap before the last band stays.
    constexpr int Width = 81;
    constexpr int FourBandHeight = 99;
    constexpr int Pitch = 12;
    const int count = int(std::clamp<std::size_t>(bands, 3, MaxBands));
    return {Width, FourBandHeight + (count - 4) * Pitch};
}

QImage renderAxial(Body body, std::span<const std::optional<Colour>> bands, const Surface& surface)
{
    if (bands.size() < 3 || bands.size() > MaxBands)
        return {};
    const QSize size = axialSize(bands.size());
    std::array<Band, MaxBands> places{};
    const std::span<Band> list(places.data(), bands.size());
    ResistorShape shape;
    layOutResistor(shape, list, size.height());

    QImage image(qCeil(size.width() * surface.scale), qCeil(size.height() * surface.scale),
        QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(surface.scale);
    image.fill(surface.background);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    drawAxialBody(
        painter, shape, size.height(), body == Body::Inductor ? InductorBody : ResistorBody);
    const std::pair<qreal, qreal> span{shape.capLeft(), shape.capRight()};
    for (std::size_t band = 0; band < bands.size(); ++band)
        if (const auto colour = bands[band]) {
            const BandLook shown = look(*colour);
            fillBand(painter, list[band].rect, span, Component::Resistor, QColor(shown.colour),
                shown.finish);
        }
    return image;
}

QImage render(int p, const Surface& surface)
{
    if (!picture(p))
        return {};
    QImage image = canvas(p, surface.scale, QImage::Format_RGB32);
    image.fill(surface.background.rgb());
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    drawPart(painter, p, Part::Component, surface);
    drawPart(painter, p, Part::Leaders, surface);
    return image;
}

QImage opacity(int p, Part part, qreal scale)
{
    if (!picture(p))
        return {};
    QImage image = canvas(p, scale, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        drawPart(painter, p, part, Surface{QColor(ButtonFace), QColor(Qt::black), scale});
    }
    return image.convertToFormat(QImage::Format_Alpha8);
}

bool suitsStoredLook(const Surface& surface)
{
    // Two levels: Fusion's face, 0xEFEFEF, is one away from the pictures'.
    constexpr int Tolerance = 2;
    const auto near = [](const QColor& a, QRgb b) {
        const QRgb c = a.rgb();
        return qAbs(qRed(c) - qRed(b)) <= Tolerance && qAbs(qGreen(c) - qGreen(b)) <= Tolerance
            && qAbs(qBlue(c) - qBlue(b)) <= Tolerance;
    };
    return surface.scale == 1.0 && near(surface.background, ButtonFace)
        && near(leaderInk(surface), Leader);
}

QImage onSurface(int p, const QImage& stored, const Surface& surface)
{
    if (stored.isNull() || !picture(p))
        return {};
    if (surface.scale != 1.0)
        return render(p, surface);
    if (suitsStoredLook(surface))
        return stored;
    QImage shown = render(p, surface);
    const QImage component = opacity(p, Part::Component);
    const QImage leaders = opacity(p, Part::Leaders);
    const QImage source = stored.convertToFormat(QImage::Format_RGB32);
    if (source.size() != shown.size())
        return shown;
    for (int y = 0; y < shown.height(); ++y) {
        auto* out = reinterpret_cast<QRgb*>(shown.scanLine(y));
        const auto* in = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        const uchar* solid = component.constScanLine(y);
        const uchar* ink = leaders.constScanLine(y);
        for (int x = 0; x < shown.width(); ++x)
            if (solid[x] == 255 && ink[x] == 0)
                out[x] = in[x];
    }
    return shown;
}

QImage renderIcon()
{
    // Pixel art rather than a reduced painting: every pixel is decided in the
    // resistor's own coordinates (u along the axis, v across it), so the
    // 45-degree edges and bands come out as clean steps in 16 colours.
    // Palette indices, in the order of IconPalette.
    enum Ink : uint {
        Clear,
        Outline,
        BodyShadow,
        Body,
        BodyLit,
        BodyHighlight,
        WireShadow,
        Wire,
        Yellow,
        YellowShadow,
        Violet,
        VioletShadow,
        Red,
        RedShadow,
        Gold,
        GoldLit,
    };
    struct BandInk {
        qreal from, to; // along the axis
        uint light, dark;
        bool metallic; // a narrow highlight instead of a lit half
    };
    constexpr std::array<BandInk, 4> Bands{{
        {-8.5, -5.5, Yellow, YellowShadow, false},
        {-3.5, -0.5, Violet, VioletShadow, false},
        {1.5, 4.5, Red, RedShadow, false},
        {7.0, 9.5, GoldLit, Gold, true},
    }};
    constexpr qreal Length = 12.5, CapLength = 4.5, CapHalf = 6.5, WaistHalf = 5.5, Radius = 3.0;
    constexpr qreal WireHalf = 1.1;

    auto inside = [&](qreal u, qreal v, qreal grow) {
        const qreal au = std::abs(u), av = std::abs(v);
        const qreal half = (au > Length - CapLength ? CapHalf : WaistHalf) + grow;
        const qreal len = Length + grow, r = Radius + grow;
        if (au > len || av > half)
            return false;
        if (au > len - r && av > half - r) {
            const qreal du = au - (len - r), dv = av - (half - r);
            return du * du + dv * dv <= r * r;
        }
        return true;
    };

    QImage icon(IconSize, IconSize, QImage::Format_Indexed8);
    icon.setColorTable(QList<QRgb>(IconPalette.begin(), IconPalette.end()));
    const qreal c = IconSize / 2.0, k = std::sqrt(0.5);
    for (int y = 0; y < IconSize; ++y)
        for (int x = 0; x < IconSize; ++x) {
            const qreal dx = x + 0.5 - c, dy = y + 0.5 - c;
            const qreal u = (dx - dy) * k, v = (dx + dy) * k; // v < 0: the lit side
            uint ink = Clear;
            if (inside(u, v, 0.0)) {
                const qreal half = std::abs(u) > Length - CapLength ? CapHalf : WaistHalf;
                const qreal t = (v + half) / (2 * half);
                ink = t < 0.12 ? Body
                    : t < 0.42 ? BodyHighlight
                    : t < 0.62 ? BodyLit
                    : t < 0.82 ? Body
                               : BodyShadow;
                for (const BandInk& band : Bands)
                    if (u >= band.from && u < band.to)
                        ink = (band.metallic ? t > 0.15 && t < 0.45 : t < 0.62) ? band.light
                                                                                : band.dark;
            } else if (inside(u, v, 1.0)) {
                ink = Outline;
            } else if (std::abs(v) <= WireHalf) {
                ink = v < 0 ? Wire : WireShadow;
            }
            icon.setPixel(x, y, ink);
        }
    return icon;
}

} // namespace telvino::artwork
