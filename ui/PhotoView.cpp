// SPDX-License-Identifier: GPL-3.0-or-later
#include "PhotoView.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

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

    QFont numberFont = font();
    numberFont.setBold(true);
    painter.setFont(numberFont);
    const QFontMetricsF metrics(numberFont);
    const qreal badge = metrics.height() + 4;

    // The chosen part's bands: each strip, and where its number goes.
    struct BandBadge {
        QPointF edge; // the middle of the strip's first edge, outside the body
        QString text;
        qreal width = 0;
        bool doubtful = false;
    };
    std::vector<BandBadge> badges;
    QPointF away(0, -1); // from the body towards its band numbers
    {
        QPointF sum;
        for (std::size_t band = 0; band < m_bands.size(); ++band) {
            const QPolygonF strip = transform.map(m_bands[band]);
            const QPointF centre = strip.boundingRect().center();
            const QPointF edge = strip.size() >= 2 ? (strip[0] + strip[1]) / 2 : centre;
            sum += edge - centre;
            const bool doubtful = isDoubtful(band);
            // A band in doubt is numbered with a question mark, not told
            // by its colour alone.
            const QString text
                = QString::number(band + 1) + (doubtful ? QStringLiteral("?") : QString());
            badges.push_back(
                {edge, text, std::max(badge, metrics.horizontalAdvance(text) + 8), doubtful});
        }
        if (const qreal length = std::hypot(sum.x(), sum.y()); length > 0)
            away = sum / length;
    }

    // Several parts are named as the drop-down that picks them names them:
    // the chosen one on the side away from its band numbers, the others
    // on their left, off the parts above and below in a row of them.
    if (m_outlines.size() > 1)
        for (std::size_t part = 0; part < m_outlines.size(); ++part) {
            if (m_outlines[part].isEmpty())
                continue;
            const QPolygonF shape = transform.map(m_outlines[part]);
            const QPointF centre = shape.boundingRect().center();
            const QPointF side = int(part) == m_chosen && !badges.empty() ? -away : QPointF(-1, 0);
            qreal reach = 0;
            for (const QPointF& point : shape)
                reach = std::max(reach, QPointF::dotProduct(point - centre, side));
            const QString text = QStringLiteral("%1. direnç").arg(part + 1);
            const QSizeF size(metrics.horizontalAdvance(text) + 10, badge);
            const qreal half
                = std::abs(side.x()) * size.width() / 2 + std::abs(side.y()) * size.height() / 2;
            const QPointF middle = centre + side * (reach + 4 + half);
            QPointF at(middle.x() - size.width() / 2, middle.y() - size.height() / 2);
            at.setX(std::clamp(
                at.x(), target.left(), std::max(target.left(), target.right() - size.width())));
            at.setY(std::clamp(
                at.y(), target.top(), std::max(target.top(), target.bottom() - size.height())));
            drawTag(
                painter, QRectF(at, size), text, int(part) == m_chosen ? Chosen : OtherPart, false);
        }

    for (std::size_t band = 0; band < m_bands.size(); ++band) {
        const QPolygonF strip = transform.map(m_bands[band]);
        if (badges[band].doubtful)
            strokeMarked(painter, strip, DoubtfulBand, 2, Qt::DashLine);
        else
            strokeMarked(painter, strip, Band, 1.5);
    }
    if (badges.empty())
        return;

    // The numbers sit in a row beside the strips' first edges, away from
    // the body, so that they hide no band. On a small part the strips lie
    // closer than the numbers are wide: the row is spread out, centred on
    // the strips, and a line leads from each number to its strip.
    const QPointF along(-away.y(), away.x());
    qreal widest = 0;
    for (const BandBadge& b : badges)
        widest = std::max(widest, b.width);
    const qreal gap = widest + 3;
    std::vector<qreal> at;
    for (const BandBadge& b : badges)
        at.push_back(QPointF::dotProduct(b.edge - badges.front().edge, along));
    const bool reversed = at.size() > 1 && at.back() < at.front();
    if (reversed)
        for (qreal& t : at)
            t = -t;
    std::vector<qreal> spread = at;
    for (std::size_t i = 1; i < spread.size(); ++i)
        spread[i] = std::max(spread[i], spread[i - 1] + gap);
    qreal shift = 0;
    for (std::size_t i = 0; i < spread.size(); ++i)
        shift += (spread[i] - at[i]) / qreal(spread.size());
    bool moved = false;
    for (std::size_t i = 0; i < spread.size(); ++i) {
        spread[i] -= shift;
        moved = moved || std::abs(spread[i] - at[i]) > 1;
    }
    qreal out = 0;
    for (const BandBadge& b : badges)
        out = std::max(out, QPointF::dotProduct(b.edge - badges.front().edge, away));
    const qreal distance = moved ? badge * 1.4 : badge * 0.8;
    for (std::size_t band = 0; band < badges.size(); ++band) {
        const BandBadge& b = badges[band];
        const qreal t = reversed ? -spread[band] : spread[band];
        const QPointF centre = badges.front().edge + along * t + away * (out + distance);
        if (moved) {
            const QPointF start = centre - away * (badge / 2);
            painter.setPen(QPen(QColor(0, 0, 0, 170), 2.5));
            painter.drawLine(start, b.edge);
            painter.setPen(QPen(b.doubtful ? DoubtfulBand : Band, 1));
            painter.drawLine(start, b.edge);
        }
        const QRectF tag(centre.x() - b.width / 2, centre.y() - badge / 2, b.width, badge);
        drawTag(painter, tag, b.text, b.doubtful ? DoubtfulBadgeFill : BadgeFill, true);
    }
}

} // namespace telvino
