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

    // Several parts are numbered as the drop-down that picks them names
    // them, above each (below where the photo ends above it).
    if (m_outlines.size() > 1)
        for (std::size_t part = 0; part < m_outlines.size(); ++part) {
            if (m_outlines[part].isEmpty())
                continue;
            const QRectF around = transform.map(m_outlines[part]).boundingRect();
            const QString text = QStringLiteral("%1. direnç").arg(part + 1);
            const QSizeF size(metrics.horizontalAdvance(text) + 10, badge);
            QPointF at(around.center().x() - size.width() / 2, around.top() - size.height() - 4);
            if (at.y() < target.top())
                at.setY(around.bottom() + 4);
            at.setX(std::clamp(
                at.x(), target.left(), std::max(target.left(), target.right() - size.width())));
            at.setY(std::clamp(
                at.y(), target.top(), std::max(target.top(), target.bottom() - size.height())));
            drawTag(
                painter, QRectF(at, size), text, int(part) == m_chosen ? Chosen : OtherPart, false);
        }

    for (std::size_t band = 0; band < m_bands.size(); ++band) {
        const bool doubtful = isDoubtful(band);
        const QPolygonF strip = transform.map(m_bands[band]);
        if (doubtful)
            strokeMarked(painter, strip, DoubtfulBand, 2, Qt::DashLine);
        else
            strokeMarked(painter, strip, Band, 1.5);
        // The number sits beside the strip's first edge, away from the
        // body, so that it hides no band: outside the strip's corners 0-1.
        const QPointF centre = strip.boundingRect().center();
        QPointF edge = strip.size() >= 2 ? (strip[0] + strip[1]) / 2 : centre;
        QPointF away = edge - centre;
        const qreal length = std::hypot(away.x(), away.y());
        if (length > 0)
            away /= length;
        // A band in doubt is numbered with a question mark, not by its
        // colour alone.
        const QString text
            = QString::number(band + 1) + (doubtful ? QStringLiteral("?") : QString());
        const qreal wide = std::max(badge, metrics.horizontalAdvance(text) + 8);
        const QPointF at = edge + away * (wide * 0.8);
        const QRectF tag(at.x() - wide / 2, at.y() - badge / 2, wide, badge);
        drawTag(painter, tag, text, doubtful ? DoubtfulBadgeFill : BadgeFill, true);
    }
}

} // namespace telvino
