// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ColourTables.h"
#include "PageLayouts.h"

#include <QImage>
#include <QWidget>

#include <array>
#include <optional>

namespace telvino {

// A page's component picture: the stored drawing at its natural size in the
// top-left corner of the box, neither stretched nor centred, with the bands
// the user has picked painted over it. Around the component it shows the
// page's own background, and on a high-density screen it is drawn anew at
// the screen's resolution. A box whose picture could not be decoded stays
// empty.
class PictureBox final : public QWidget {
    Q_OBJECT

public:
    PictureBox(int picture, QWidget* parent);

    void setStoredImage(QImage image);

    // Paints band `band` in `colour` over the stored drawing; none shows
    // the band as the stored drawing has it.
    void setBandColour(std::size_t band, std::optional<Colour> colour);

    // What the box shows now, in device pixels, its device pixel ratio that
    // of the screen: at 1 the stored picture with the picked bands.
    const QImage& shownImage() const;

signals:
    void doubleClicked();

protected:
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    struct Look {
        QRgb background = 0;
        QRgb text = 0;
        qreal scale = 0.0;
        bool operator==(const Look&) const = default;
    };
    Look currentLook() const;
    void invalidate();

    int m_picture;
    QImage m_stored;
    std::array<std::optional<Colour>, MaxBands> m_bands{};
    // Composed when first needed rather than on every change, so that only
    // the page in view is drawn anew when the palette or the screen changes.
    mutable QImage m_shown;
    mutable Look m_shownLook;
    mutable bool m_shownValid = false;
};

} // namespace telvino
