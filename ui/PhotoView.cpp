// SPDX-License-Identifier: GPL-3.0-or-later
#include "PhotoView.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <optional>

namespace telvino {
namespace {

// The marks must show on any photo: a light line over a dark one.
void strokeMarked(QPainter& painter, const QPolygonF& shape, const QColor& colour, qreal width,
    Qt::PenStyle style = Qt::SolidLine)
{
    painter.setBrush(Qt::NoBrush);
    painter.setPen(
        QPen(QColor(0, 0, 0, 170), width + 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPolygon(shape);
    QPen pen(colour, width, style, Qt::FlatCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.drawPolygon(shape);
}

// A number or a name on a light tag with a dark edge, readable on a light
// photo and a dark one alike.
void drawTag(
    QPainter& painter, const QRectF& tag, const QString& text, const QColor& fill, bool round)
{
    painter.setPen(QPen(QColor(0, 0, 0, 200), 1));
    painter.setBrush(fill);
    if (round)
        painter.drawRoundedRect(tag, tag.height() / 2, tag.height() / 2);
    else
        painter.drawRoundedRect(tag, 3, 3);
    painter.setPen(Qt::black);
    painter.drawText(tag, Qt::AlignCenter, text);
}

const QColor Chosen(255, 220, 40);
const QColor OtherPart(255, 255, 255);
const QColor Band(80, 230, 255);
const QColor DoubtfulBand(255, 150, 40);
const QColor BadgeFill(255, 255, 255, 230);
const QColor DoubtfulBadgeFill(255, 205, 130, 240);

} // namespace

PhotoView::PhotoView(QWidget* parent)
    : QWidget(parent)
{
    setMinimumSize(320, 200);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void PhotoView::setImage(QImage image)
{
    m_image = std::move(image);
    updateGeometry();
    update();
}

void PhotoView::setOutline(QPolygonF outline)
{
    setParts({std::move(outline)}, 0);
}

void PhotoView::setParts(std::vector<QPolygonF> outlines, int chosen)
{
    m_outlines = std::move(outlines);
    m_chosen = chosen >= 0 && std::size_t(chosen) < m_outlines.size() ? chosen : -1;
    // Only a photo of several parts has one to point at.
    setMouseTracking(m_outlines.size() > 1);
    unsetCursor();
    update();
}

void PhotoView::setChosenPart(int chosen)
{
    m_chosen = chosen >= 0 && std::size_t(chosen) < m_outlines.size() ? chosen : -1;
    unsetCursor();
    update();
}

void PhotoView::setBands(std::vector<QPolygonF> bands, std::vector<bool> doubtful)
{
    m_bands = std::move(bands);
    m_doubtful = std::move(doubtful);
    update();
}

void PhotoView::clearMarks()
{
    m_outlines.clear();
    m_chosen = -1;
    m_bands.clear();
    m_doubtful.clear();
    setMouseTracking(false);
    unsetCursor();
    update();
}

QPolygonF PhotoView::outline() const
{
    return m_chosen >= 0 ? m_outlines[std::size_t(m_chosen)] : QPolygonF();
}

bool PhotoView::isDoubtful(std::size_t band) const
{
    return band < m_doubtful.size() && m_doubtful[band];
}

QRectF PhotoView::photoRect() const
{
    if (m_image.isNull())
        return {};
    // A pixel all round is left for the frame.
    QSizeF size = m_image.size();
    size.scale(QSizeF(this->size()) - QSizeF(2, 2), Qt::KeepAspectRatio);
    // Never larger than the photo itself: a small crop is shown as it is.
    if (size.width() > m_image.width())
        size = m_image.size();
    const QPointF corner((width() - size.width()) / 2, (height() - size.height()) / 2);
    return {corner, size};
}

QTransform PhotoView::toWidget() const
{
    const QRectF target = photoRect();
    QTransform transform;
    if (target.isEmpty())
        return transform;
    const qreal scale = target.width() / m_image.width();
    transform.translate(target.left(), target.top());
    transform.scale(scale, scale);
    return transform;
}

int PhotoView::partAt(const QPointF& point) const
{
    const QTransform transform = toWidget();
    // Inside an outline, or failing that near one: a thin part on a small
    // view is hard to hit.
    int nearest = -1;
    qreal nearestDistance = 0;
    for (std::size_t part = 0; part < m_outlines.size(); ++part) {
        const QPolygonF shape = transform.map(m_outlines[part]);
        if (shape.containsPoint(point, Qt::OddEvenFill))
            return int(part);
        const QRectF around = shape.boundingRect().adjusted(-8, -8, 8, 8);
        if (!around.contains(point))
            continue;
        const qreal distance = QLineF(around.center(), point).length();
        if (nearest < 0 || distance < nearestDistance) {
            nearest = int(part);
            nearestDistance = distance;
        }
    }
    return nearest;
}

QSize PhotoView::sizeHint() const
{
    // As wide as a comfortable dialog, as high as the photo's proportions
    // make it there, within reason for very long or tall photos.
    constexpr int Width = 560;
    if (m_image.isNull() || m_image.width() <= 0)
        return {Width, 380};
    const int height = Width * m_image.height() / m_image.width();
    return {Width, std::clamp(height, 200, 420)};
}

void PhotoView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && m_outlines.size() > 1) {
        const int part = partAt(event->position());
        if (part >= 0 && part != m_chosen) {
            emit partClicked(part);
            event->accept();
            return;
        }
    }
    QWidget::mousePressEvent(event);
}

void PhotoView::mouseMoveEvent(QMouseEvent* event)
{
    const int part = m_outlines.size() > 1 ? partAt(event->position()) : -1;
    if (part >= 0 && part != m_chosen)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
    QWidget::mouseMoveEvent(event);
}

QFont PhotoView::numberFont() const
{
    QFont bold = font();
    bold.setBold(true);
    return bold;
}

PhotoView::Labels PhotoView::labels() const
{
    Labels labels;
    const QRectF target = photoRect();
    if (target.isEmpty())
        return labels;
    const QTransform transform = toWidget();
    const QFontMetricsF metrics(numberFont());
    const qreal height = metrics.height() + 4;

    // The chosen part's band numbers sit in a row beside the strips, off
    // the body, so that they hide no band: on the side of each strip's
    // first edge (its corners 0-1), or the other where that leaves the
    // photo. On a small part the strips lie closer than the numbers are
    // wide: the row is spread out, centred on the strips, and a line leads
    // from each number to its strip.
    QPointF away(0, -1); // from the body towards the numbers
    if (!m_bands.empty()) {
        std::vector<QPointF> near, far; // the strips' first and last edges
        std::vector<QString> texts;
        std::vector<qreal> widths;
        QPointF sum;
        for (std::size_t band = 0; band < m_bands.size(); ++band) {
            const QPolygonF strip = transform.map(m_bands[band]);
            const QPointF centre = strip.boundingRect().center();
            near.push_back(strip.size() >= 2 ? (strip[0] + strip[1]) / 2 : centre);
            far.push_back(strip.size() >= 4 ? (strip[2] + strip[3]) / 2 : centre);
            sum += near.back() - centre;
            // A band in doubt is numbered with a question mark, not told
            // by its colour alone.
            texts.push_back(
                QString::number(band + 1) + (isDoubtful(band) ? QStringLiteral("?") : QString()));
            widths.push_back(std::max(height, metrics.horizontalAdvance(texts.back()) + 8));
        }
        if (const qreal length = std::hypot(sum.x(), sum.y()); length > 0)
            away = sum / length;
        const qreal widest = *std::max_element(widths.begin(), widths.end());

        const auto row = [&](const std::vector<QPointF>& edges, QPointF side) {
            const QPointF along(-side.y(), side.x());
            std::vector<qreal> at;
            for (const QPointF& edge : edges)
                at.push_back(QPointF::dotProduct(edge - edges.front(), along));
            const qreal sign = at.size() > 1 && at.back() < at.front() ? -1 : 1;
            std::vector<qreal> spread;
            for (const qreal t : at)
                spread.push_back(t * sign);
            // Far enough apart along the row that their boxes do not
            // meet, sideways or on a slant.
            const qreal sideways = std::abs(along.x()) > 1e-3 ? widest / std::abs(along.x()) : 1e9;
            const qreal upwards = std::abs(along.y()) > 1e-3 ? height / std::abs(along.y()) : 1e9;
            const qreal gap = std::min(sideways, upwards) + 3;
            for (std::size_t i = 1; i < spread.size(); ++i)
                spread[i] = std::max(spread[i], spread[i - 1] + gap);
            qreal shift = 0;
            for (std::size_t i = 0; i < spread.size(); ++i)
                shift += (spread[i] - at[i] * sign) / qreal(spread.size());
            bool moved = false;
            for (std::size_t i = 0; i < spread.size(); ++i) {
                spread[i] -= shift;
                moved = moved || std::abs(spread[i] - at[i] * sign) > 1;
            }
            qreal out = 0;
            for (const QPointF& edge : edges)
                out = std::max(out, QPointF::dotProduct(edge - edges.front(), side));
            const qreal distance = moved ? height * 1.4 : height * 0.8;
            std::vector<Number> numbers;
            for (std::size_t band = 0; band < edges.size(); ++band) {
                const QPointF centre
                    = edges.front() + along * (spread[band] * sign) + side * (out + distance);
                numbers.push_back({QRectF(centre.x() - widths[band] / 2, centre.y() - height / 2,
                                       widths[band], height),
                    texts[band], isDoubtful(band), edges[band], moved});
            }
            return numbers;
        };
        const auto inside = [&](const std::vector<Number>& numbers) {
            return std::all_of(numbers.begin(), numbers.end(),
                [&](const Number& n) { return target.contains(n.rect); });
        };
        labels.numbers = row(near, away);
        if (!inside(labels.numbers)) {
            std::vector<Number> other = row(far, -away);
            if (inside(other)) {
                labels.numbers = std::move(other);
                away = -away;
            }
        }
    }

    // Several parts are named as the drop-down that picks them names them:
    // the chosen one first, on the side away from its band numbers, the
    // others on their left, else on whichever side keeps them off the
    // numbers, the names already placed and the other parts. Where parts
    // lie closer together than a name is wide, a part is named by its
    // number alone.
    if (m_outlines.size() > 1) {
        std::vector<QPolygonF> shapes;
        for (const QPolygonF& outline : m_outlines)
            shapes.push_back(transform.map(outline));
        std::vector<QRectF> taken;
        for (const Number& number : labels.numbers)
            taken.push_back(number.rect);
        const auto overlap = [](const QRectF& a, const QRectF& b) {
            const QRectF both = a.intersected(b);
            return both.isEmpty() ? 0.0 : both.width() * both.height();
        };
        const auto place = [&](std::size_t part) {
            const QPolygonF& shape = shapes[part];
            const QPointF centre = shape.boundingRect().center();
            const bool chosen = int(part) == m_chosen;
            std::vector<QPointF> sides;
            if (chosen && !labels.numbers.empty())
                sides.push_back(-away);
            for (const QPointF side :
                {QPointF(-1, 0), QPointF(1, 0), QPointF(0, -1), QPointF(0, 1)})
                sides.push_back(side);
            Name best;
            qreal bestCost = -1;
            for (const QString& text :
                {QStringLiteral("%1. direnç").arg(part + 1), QString::number(part + 1)}) {
                const QSizeF size(std::max(height, metrics.horizontalAdvance(text) + 10), height);
                for (const QPointF& side : sides) {
                    qreal reach = 0;
                    for (const QPointF& point : shape)
                        reach = std::max(reach, QPointF::dotProduct(point - centre, side));
                    const qreal half = std::abs(side.x()) * size.width() / 2
                        + std::abs(side.y()) * size.height() / 2;
                    const QPointF middle = centre + side * (reach + 4 + half);
                    QPointF at(middle.x() - size.width() / 2, middle.y() - size.height() / 2);
                    at.setX(std::clamp(at.x(), target.left(),
                        std::max(target.left(), target.right() - size.width())));
                    at.setY(std::clamp(at.y(), target.top(),
                        std::max(target.top(), target.bottom() - size.height())));
                    const QRectF rect(at, size);
                    qreal cost = 0;
                    for (const QRectF& other : taken)
                        cost += overlap(rect, other);
                    for (std::size_t other = 0; other < shapes.size(); ++other)
                        if (other != part && !shapes[other].isEmpty())
                            cost += overlap(rect, shapes[other].boundingRect()) / 4;
                    if (bestCost < 0 || cost < bestCost) {
                        best = {rect, text, chosen};
                        bestCost = cost;
                    }
                    if (cost == 0)
                        return best;
                }
            }
            return best;
        };
        std::vector<std::size_t> order;
        if (m_chosen >= 0 && !m_outlines[std::size_t(m_chosen)].isEmpty())
            order.push_back(std::size_t(m_chosen));
        for (std::size_t part = 0; part < m_outlines.size(); ++part)
            if (int(part) != m_chosen && !m_outlines[part].isEmpty())
                order.push_back(part);
        std::vector<std::optional<Name>> names(m_outlines.size());
        for (const std::size_t part : order) {
            names[part] = place(part);
            taken.push_back(names[part]->rect);
        }
        for (const auto& name : names)
            if (name)
                labels.names.push_back(*name);
    }
    return labels;
}

void PhotoView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRectF target = photoRect();
    if (target.isEmpty())
        return;
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, m_image);
    // A thin frame keeps a white or grey photo apart from the dialog.
    painter.setPen(QPen(palette().color(QPalette::Mid), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(target.adjusted(-0.5, -0.5, 0.5, 0.5));

    painter.setRenderHint(QPainter::Antialiasing);
    const QTransform transform = toWidget();

    // The other parts first, so that the chosen one is drawn over them.
    for (std::size_t part = 0; part < m_outlines.size(); ++part)
        if (int(part) != m_chosen && !m_outlines[part].isEmpty())
            strokeMarked(painter, transform.map(m_outlines[part]), OtherPart, 1.5);
    if (m_chosen >= 0 && !m_outlines[std::size_t(m_chosen)].isEmpty())
        strokeMarked(painter, transform.map(m_outlines[std::size_t(m_chosen)]), Chosen,
            m_outlines.size() > 1 ? 2.5 : 2);
    for (std::size_t band = 0; band < m_bands.size(); ++band) {
        const QPolygonF strip = transform.map(m_bands[band]);
        if (isDoubtful(band))
            strokeMarked(painter, strip, DoubtfulBand, 2, Qt::DashLine);
        else
            strokeMarked(painter, strip, Band, 1.5);
    }

    painter.setFont(numberFont());
    const Labels labels = this->labels();
    for (const Name& name : labels.names)
        drawTag(painter, name.rect, name.text, name.chosen ? Chosen : OtherPart, false);
    for (const Number& number : labels.numbers) {
        if (number.led) {
            const QPointF centre = number.rect.center();
            const QPointF toEdge = number.edge - centre;
            const qreal length = std::hypot(toEdge.x(), toEdge.y());
            const QPointF start
                = length > 0 ? centre + toEdge / length * (number.rect.height() / 2) : centre;
            painter.setPen(QPen(QColor(0, 0, 0, 170), 2.5));
            painter.drawLine(start, number.edge);
            painter.setPen(QPen(number.doubtful ? DoubtfulBand : Band, 1));
            painter.drawLine(start, number.edge);
        }
        drawTag(painter, number.rect, number.text, number.doubtful ? DoubtfulBadgeFill : BadgeFill,
            true);
    }
}

} // namespace telvino
