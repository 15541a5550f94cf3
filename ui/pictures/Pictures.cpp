// SPDX-License-Identifier: GPL-3.0-or-later
#include "Pictures.h"

#include "Artwork.h"
#include "EmbeddedFiles.h"
#include "JpegDecoder.h"

#include <QDebug>

#include <array>
#include <cstring>

namespace telvino::pictures {
namespace {

// Turns the picture and icon bytes built into the program into QImages. A picture index leads
// through the artwork table to a file name, the name to bytes, and the bytes to decodeJpeg(); the
// results are kept in one function-local static that later requests share. The icon takes its own
// path, its header fields checked before any pixel is read. Failures come back as empty spans or
// null images.
std::span<const unsigned char> embedded(const char* fileName)
{
    for (const detail::EmbeddedFile& file : detail::embeddedFiles())
        if (std::strcmp(file.name, fileName) == 0)
            return file.bytes;
    return {};
}

} // namespace

std::span<const unsigned char> embeddedJpeg(int index)
{
    const artwork::Picture* pic = artwork::picture(index);
    if (!pic)
        return {};
    // The temporary name lives until the full expression ends, long enough for the lookup; the
    // returned span refers to the embedded bytes, not to it.
    return embedded((QByteArray(pic->name) + ".jpg").constData());
}

QImage decodeOrWarn(std::span<const unsigned char> data, const QString& name)
{
    JpegDecodeResult result = decodeJpeg(data);
    if (result.ok())
        return std::move(result.image);
    QString reason = jpegErrorText(result.failure->error);
    if (!result.failure->message.isEmpty())
        reason += QStringLiteral(" (%1)").arg(result.failure->message);
    qWarning().noquote()
        << QStringLiteral("telvino: picture %1 could not be decoded: %2").arg(name, reason);
    return {};
}

namespace {

// Decoded once, by whichever thread asks first; any other waits for it.
const std::array<QImage, artwork::PictureCount>& decodedPictures()
{
    // A failed picture is kept as a null image too, so it is neither decoded nor warned about
    // again.
    static const std::array<QImage, artwork::PictureCount> decoded = [] {
        std::array<QImage, artwork::PictureCount> all;
        for (int i = 0; i < artwork::PictureCount; ++i)
            all[std::size_t(i)]
                = decodeOrWarn(embeddedJpeg(i), QString::fromLatin1(artwork::picture(i)->name));
        return all;
    }();
    return decoded;
}

} // namespace

void decodeEmbeddedPictures()
{
    decodedPictures();
}

QImage embeddedPicture(int index)
{
    if (!artwork::picture(index)) {
        qWarning().noquote() << QStringLiteral("telvino: there is no picture number %1").arg(index);
        return {};
    }
    return decodedPictures()[std::size_t(index)];
}

std::span<const unsigned char> iconFile()
{
    return embedded("telvino.ico");
}

namespace {

// Little-endian fields of the icon file, read only after the caller has
// checked that they lie inside it.
unsigned le16(std::span<const unsigned char> b, std::size_t at)
{
    return b[at] | unsigned(b[at + 1]) << 8;
}
unsigned le32(std::span<const unsigned char> b, std::size_t at)
{
    return le16(b, at) | le16(b, at + 2) << 16;
}

} // namespace

QImage decodeIcon(std::span<const unsigned char> ico)
{
    using namespace artwork::ico;
    constexpr int Side = artwork::IconSize;
    // The size test must come first: the header reads here and below reach byte 21, the last of
    // the 22 directory bytes.
    if (ico.size() < DirectoryBytes || le16(ico, 0) != 0 || le16(ico, 2) != 1 || le16(ico, 4) < 1)
        return {};
    if (ico[6] != Side || ico[7] != Side || le16(ico, 12) != 4)
        return {};
    const std::size_t size = le32(ico, 14), offset = le32(ico, 18);
    // Testing the offset first keeps the subtraction from wrapping. With offset 22 and ImageBytes
    // 744, a 766-byte file just fits.
    if (size < ImageBytes || offset > ico.size() || ico.size() - offset < size)
        return {};
    const std::span<const unsigned char> bmp = ico.subspan(offset, size);
    // The height field counts colour and mask rows together, so it is 64 for a 32-pixel icon.
    if (le32(bmp, 0) != InfoBytes || le32(bmp, 4) != unsigned(Side)
        || le32(bmp, 8) != unsigned(2 * Side) || le16(bmp, 12) != 1 || le16(bmp, 14) != 4
        || le32(bmp, 16) != 0)
        return {};
    // Zero stands for the full palette, 16 entries at 4 bits.
    const unsigned coloursUsed = le32(bmp, 32);
    if (coloursUsed != 0 && coloursUsed != unsigned(artwork::IconColours))
        return {};

    const auto palette = bmp.subspan(InfoBytes, PaletteBytes);
    const auto colours = bmp.subspan(InfoBytes + PaletteBytes, ColourStride * Side);
    const auto mask
        = bmp.subspan(InfoBytes + PaletteBytes + ColourStride * Side, MaskStride * Side);
    QImage icon(Side, Side, QImage::Format_ARGB32);
    for (int y = 0; y < Side; ++y) {
        // Rows are stored bottom-up: y = 0 reads stored row 31.
        const std::size_t row = std::size_t(Side - 1 - y);
        auto* line = reinterpret_cast<QRgb*>(icon.scanLine(y));
        for (int x = 0; x < Side; ++x) {
            const unsigned byte = colours[row * ColourStride + std::size_t(x / 2)];
            // The high nibble is the left pixel: x = 5 takes the low nibble of byte 2.
            const unsigned index = x % 2 ? byte & 0x0F : byte >> 4;
            const bool transparent
                = mask[row * MaskStride + std::size_t(x / 8)] & (0x80 >> (x % 8));
            // Palette entries are four bytes in blue, green, red order, hence the reversed
            // offsets.
            const std::size_t entry = index * 4;
            line[x] = transparent ? qRgba(0, 0, 0, 0)
                                  : qRgb(palette[entry + 2], palette[entry + 1], palette[entry]);
        }
    }
    return icon;
}

QImage applicationIcon()
{
    QImage icon = decodeIcon(iconFile());
    if (icon.isNull())
        qWarning().noquote() << QStringLiteral("telvino: the application icon could not be read");
    return icon;
}

} // namespace telvino::pictures
