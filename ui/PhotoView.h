// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QPolygonF>
#include <QWidget>

#include <vector>

namespace telvino {

// A photo scaled to fit the widget, its proportions kept, with where the
// reader saw the resistors drawn over it: each part's outline, numbered when
// there are several, the chosen one highlighted, and the chosen part's band
// strips, numbered in reading order, a band in doubt dashed. A click on a
// part picks it. Geometry is in the photo's own pixels.
class PhotoView final : public QWidget {
    Q_OBJECT

public:
    explicit PhotoView(QWidget* parent);

    void setImage(QImage image);
    // One part's outline, the only one.
    void setOutline(QPolygonF outline);
    // Every part's outline, in the order they are numbered, and the chosen.
    void setParts(std::vector<QPolygonF> outlines, int chosen);
    void setChosenPart(int chosen);
    // The chosen part's bands; `doubtful` says which are in doubt (none
    // when empty).
    void setBands(std::vector<QPolygonF> bands, std::vector<bool> doubtful = {});
    void clearMarks();

    const QImage& image() const { return m_image; }
    // The chosen part's outline; empty when there is none.
    QPolygonF outline() const;
    const std::vector<QPolygonF>& outlines() const { return m_outlines; }
    int chosenPart() const { return m_chosen; }
    const std::vector<QPolygonF>& bands() const { return m_bands; }
    bool isDoubtful(std::size_t band) const;

    // Where the photo is drawn inside the widget.
    QRectF photoRect() const;
    // The part under a point of the widget, or -1.
    int partAt(const QPointF& point) const;
    // Where the chosen part's band numbers and the parts' names are drawn,
    // in the widget, worked out for the size shown: band 1 first, part 1
    // first.
    struct Number {
        QRectF rect;
        QString text;
        bool doubtful = false;
        QPointF edge;     // where on its strip a line from it ends
        bool led = false; // moved off its strip, so led to it by a line
    };
    struct Name {
        QRectF rect;
        QString text;
        bool chosen = false;
    };
    struct Labels {
        std::vector<Number> numbers;
        std::vector<Name> names;
    };
    Labels labels() const;

    QSize sizeHint() const override;

signals:
    // A click on a part other than the chosen one.
    void partClicked(int part);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    QTransform toWidget() const;
    QFont numberFont() const;

    QImage m_image;
    std::vector<QPolygonF> m_outlines;
    int m_chosen = -1;
    std::vector<QPolygonF> m_bands;
    std::vector<bool> m_doubtful;
};

} // namespace telvino
