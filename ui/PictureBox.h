// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QWidget>

#include <array>

namespace telvino {

struct DisplayColour;

// A page's component picture: the stored drawing at its natural size in the
// top-left corner of the box, neither stretched nor centred, with the bands
// the user has picked painted over it. A box whose picture could not be
// decoded stays empty.
class PictureBox final : public QWidget {
    Q_OBJECT

public:
    PictureBox(int picture, QWidget* parent);

    void setStoredImage(QImage image);

    // Paints band `band` in `colour` over the stored drawing; nullptr shows
    // the band as the stored drawing has it.
    void setBandColour(int band, const DisplayColour* colour);

    // What the box shows now, at picture resolution.
    const QImage& shownImage() const { return m_shown; }

signals:
    void doubleClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void compose();

    int m_picture;
    QImage m_stored;
    QImage m_shown;
    std::array<const DisplayColour*, 6> m_bands{};
};

} // namespace telvino
