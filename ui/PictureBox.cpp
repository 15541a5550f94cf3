// SPDX-License-Identifier: GPL-3.0-or-later
#include "PictureBox.h"

#include "Artwork.h"
#include "ColourSwatches.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace telvino {

PictureBox::PictureBox(int picture, QWidget* parent)
    : QWidget(parent)
    , m_picture(picture)
{ }

void PictureBox::setStoredImage(QImage image)
{
    m_stored = std::move(image);
    compose();
}

void PictureBox::setBandColour(int band, const DisplayColour* colour)
{
    if (band < 0 || band >= static_cast<int>(m_bands.size()) || m_bands[band] == colour)
        return;
    m_bands[band] = colour;
    compose();
}

void PictureBox::compose()
{
    m_shown = m_stored; // shares the data until a band is painted
    if (!m_stored.isNull()
        && std::any_of(m_bands.begin(), m_bands.end(), [](auto* c) { return c != nullptr; })) {
        m_shown = m_stored.convertToFormat(QImage::Format_RGB32);
        QPainter painter(&m_shown);
        for (int band = 0; band < static_cast<int>(m_bands.size()); ++band)
            if (const DisplayColour* colour = m_bands[band])
                artwork::paintBand(painter, m_picture, band, colour->colour,
                    colour->metallic ? artwork::BandFinish::Metallic : artwork::BandFinish::Plain);
    }
    update();
}

void PictureBox::paintEvent(QPaintEvent*)
{
    if (m_shown.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QPoint(0, 0), m_shown);
}

void PictureBox::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept();
    emit doubleClicked();
}

} // namespace telvino
