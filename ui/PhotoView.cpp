// SPDX-License-Identifier: GPL-3.0-or-later
#include "PhotoView.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace telvino {
namespace {

// The marks must show on any photo: a light line over a dark one.
void strokeMarked(QPainter& painter, const QPolygonF& shape, const QColor& colour, qreal width)
{
    painter.setBrush(Qt::NoBrush);
    painter.setPen(
        QPen(QColor(0, 0, 0, 170), width + 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPolygon(shape);
    painter.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPolygon(shape);
}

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
    m_outline = std::move(outline);
    update();
}

void PhotoView::setBands(std::vector<QPolygonF> bands)
{
    m_bands = std::move(bands);
    update();
}

void PhotoView::clearMarks()
{
    m_outline.clear();
    m_bands.clear();
    update();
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
    const qreal scale = target.width() / m_image.width();
    QTransform toWidget;
    toWidget.translate(target.left(), target.top());
    toWidget.scale(scale, scale);

    if (!m_outline.isEmpty())
        strokeMarked(painter, toWidget.map(m_outline), QColor(255, 220, 40), 2);

    QFont numberFont = font();
    numberFont.setBold(true);
    painter.setFont(numberFont);
    const QFontMetricsF metrics(numberFont);
    const qreal badge = metrics.height() + 4;
    for (std::size_t band = 0; band < m_bands.size(); ++band) {
        const QPolygonF strip = toWidget.map(m_bands[band]);
        strokeMarked(painter, strip, QColor(80, 230, 255), 1.5);
        // The number sits beside the strip's first edge, away from the
        // body, so that it hides no band: outside the strip's corners 0-1.
        const QPointF centre = strip.boundingRect().center();
        QPointF edge = strip.size() >= 2 ? (strip[0] + strip[1]) / 2 : centre;
        QPointF away = edge - centre;
        const qreal length = std::hypot(away.x(), away.y());
        if (length > 0)
            away /= length;
        const QPointF at = edge + away * (badge * 0.8);
        const QRectF circle(at.x() - badge / 2, at.y() - badge / 2, badge, badge);
        painter.setPen(QPen(QColor(0, 0, 0, 200), 1));
        painter.setBrush(QColor(255, 255, 255, 230));
        painter.drawEllipse(circle);
        painter.setPen(Qt::black);
        painter.drawText(circle, Qt::AlignCenter, QString::number(band + 1));
    }
}

} // namespace telvino
