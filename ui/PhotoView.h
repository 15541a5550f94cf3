// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QPolygonF>
#include <QWidget>

#include <vector>

namespace telvino {

// A photo scaled to fit the widget, its proportions kept, with where the
// reader saw the resistor drawn over it: the body's outline and each band's
// strip, numbered in reading order. Geometry is in the photo's own pixels.
class PhotoView final : public QWidget {
    Q_OBJECT

public:
    explicit PhotoView(QWidget* parent);

    void setImage(QImage image);
    void setOutline(QPolygonF outline);
    void setBands(std::vector<QPolygonF> bands);
    void clearMarks();

    const QImage& image() const { return m_image; }
    const QPolygonF& outline() const { return m_outline; }
    const std::vector<QPolygonF>& bands() const { return m_bands; }

    // Where the photo is drawn inside the widget.
    QRectF photoRect() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_image;
    QPolygonF m_outline;
    std::vector<QPolygonF> m_bands;
};

} // namespace telvino
