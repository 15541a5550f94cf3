// SPDX-License-Identifier: GPL-3.0-or-later
#include "Pictures.h"

#include "Artwork.h"
#include "EmbeddedFiles.h"
#include "JpegDecoder.h"

#include <QDebug>

#include <cstring>

namespace telvino::pictures {
namespace {

std::span<const unsigned char> embedded(const char *fileName)
{
    for (const detail::EmbeddedFile &file : detail::embeddedFiles())
        if (std::strcmp(file.name, fileName) == 0)
            return file.bytes;
    return {};
}

} // namespace

std::span<const unsigned char> embeddedJpeg(int index)
{
    const artwork::Picture *pic = artwork::picture(index);
    if (!pic)
        return {};
    return embedded((QByteArray(pic->name) + ".jpg").constData());
}

QImage decodeOrWarn(std::span<const unsigned char> data, const QString &name)
{
    JpegDecodeResult result = decodeJpeg(data);
    if (result.ok())
        return std::move(result.image);
    QString reason = jpegErrorText(result.failure->error);
    if (!result.failure->message.isEmpty())
        reason += QStringLiteral(" (%1)").arg(result.failure->message);
    qWarning().noquote() << QStringLiteral("telvino: picture %1 could not be decoded: %2").arg(name, reason);
    return {};
}

QImage embeddedPicture(int index)
{
    const artwork::Picture *pic = artwork::picture(index);
    if (!pic) {
        qWarning().noquote() << QStringLiteral("telvino: there is no picture number %1").arg(index);
        return {};
    }
    return decodeOrWarn(embeddedJpeg(index), QString::fromLatin1(pic->name));
}

std::span<const unsigned char> iconPng() { return embedded("telvino.png"); }

QImage applicationIcon()
{
    const std::span<const unsigned char> png = iconPng();
    QImage icon;
    if (!icon.loadFromData(png.data(), int(png.size()), "PNG")) {
        qWarning().noquote() << QStringLiteral("telvino: the application icon could not be read");
        return {};
    }
    return icon;
}

} // namespace telvino::pictures
