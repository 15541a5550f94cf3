// SPDX-License-Identifier: GPL-3.0-or-later
#include "PictureBox.h"

#include "Artwork.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace telvino {

// Shows a component drawing with the picked bands painted over it, composed lazily into a cached
// image. A new drawing, band colour or palette only marks the cache stale and schedules a repaint.
// The next paint, or any other call for the shown image, then compares the current look with the
// cached one and composes again if needed.
PictureBox::PictureBox(int picture, QWidget* parent)
    : QWidget(parent)
    , m_picture(picture)
{ }

void PictureBox::setStoredImage(QImage image)
{
    m_stored = std::move(image);
    invalidate();
}

void PictureBox::setBandColour(std::size_t band, std::optional<Colour> colour)
{
    // An index past the last band is ignored, and an unchanged colour keeps the composed picture.
    if (band >= m_bands.size() || m_bands[band] == colour)
        return;
    m_bands[band] = colour;
    invalidate();
}

void PictureBox::invalidate()
{
    m_shownValid = false;
    update();
}

PictureBox::Look PictureBox::currentLook() const
{
    // The page's background as the page paints it, so that the picture
    // shows no box of another colour around the component.
    const QWidget* page = parentWidget() ? parentWidget() : this;
    const QPalette& colours = page->palette();
    return {colours.color(page->backgroundRole()).rgb(),
        colours.color(page->foregroundRole()).rgb(), devicePixelRatioF()};
}

const QImage& PictureBox::shownImage() const
{
    const Look look = currentLook();
    // The look is compared as well as the flag: a move from a screen of ratio 1 to one of ratio 2
    // recomposes without invalidate().
    if (m_shownValid && m_shownLook == look)
        return m_shown;
    // Set before composing, so a null result is cached too and not tried again on each paint.
    m_shownValid = true;
    m_shownLook = look;
    const artwork::Surface surface{QColor(look.background), QColor(look.text), look.scale};
    m_shown = artwork::onSurface(m_picture, m_stored, surface); // shares the stored data
    if (!m_shown.isNull()
        && std::any_of(m_bands.begin(), m_bands.end(), [](auto c) { return c.has_value(); })) {
        // QPainter cannot paint on an indexed image. Painting detaches m_shown, so m_stored keeps
        // its own bands.
        m_shown = m_shown.convertToFormat(QImage::Format_RGB32);
        QPainter painter(&m_shown);
        for (std::size_t band = 0; band < m_bands.size(); ++band)
            if (const auto colour = m_bands[band]) {
                const artwork::BandLook look = artwork::bandLook(*colour);
                artwork::paintBand(
                    painter, m_picture, static_cast<int>(band), QColor(look.colour), look.finish);
            }
    }
    return m_shown;
}

void PictureBox::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::PaletteChange)
        invalidate();
    QWidget::changeEvent(event);
}

void PictureBox::paintEvent(QPaintEvent*)
{
    const QImage& shown = shownImage();
    if (shown.isNull())
        return;
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), shown);
}

void PictureBox::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Accepted, so that the double click does not go on to the parent widget.
    event->accept();
    emit doubleClicked();
}

} // namespace telvino
