// SPDX-License-Identifier: GPL-3.0-or-later
#include "PhotoTestSupport.h"

#include "ColourTables.h"
#include "JpegErrorTrap.h"
#include "SynthPhoto.h"

#include <png.h>
#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace telvino::phototest {

// Makes the test inputs in memory: a generated pattern is encoded as JPEG or PNG, and finished
// streams can be patched to claim another size. The JPEG kinds built here pack their pixels
// without row padding and pass through runCompress, which owns the buffers and turns a libjpeg
// error into an exception. The PNG patch relies on findChunk for its offsets and renews the
// checksum after writing the size.
QImage patternImage(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB888);
    // Red runs 0 to 255 across and green down; at width 64, x = 63 gives 63 * 255 / 63 = 255. The
    // max keeps a one-pixel side from dividing by zero. Blue flips between 40 and 200 in squares
    // of four pixels.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixelColor(x, y,
                QColor((x * 255) / std::max(1, width - 1), (y * 255) / std::max(1, height - 1),
                    ((x / 4 + y / 4) % 2) ? 200 : 40));
    return image;
}

Bytes toBytes(const QByteArray& bytes)
{
    return Bytes(bytes.begin(), bytes.end());
}

namespace {

// Lives in runCompress, outside the frame that calls setjmp, so its contents are still valid for
// clean-up after a jump.
struct Job {
    jpeg_compress_struct cinfo{};
    jpeg::ErrorTrap err{};
    unsigned char* out = nullptr;
    unsigned long size = 0;
};

// Everything libjpeg changes is in `job`; this frame holds no destructor.
bool compress(Job* job, int width, int height, J_COLOR_SPACE space, int components,
    const unsigned char* pixels, bool progressive, int quality)
{
    jpeg_compress_struct* c = &job->cinfo;
    // Installed before jpeg_create_compress, which can already report an error.
    c->err = jpeg::installErrorTrap(job->err, jpeg::Warnings::Ignore);
    // Returns zero when first called; a libjpeg error jumps back here with another value and ends
    // the call as a failure.
    if (setjmp(job->err.jump))
        return false;
    jpeg_create_compress(c);
    // With a null pointer and size zero the library allocates the buffer itself and leaves freeing
    // it to the caller.
    jpeg_mem_dest(c, &job->out, &job->size);
    c->image_width = JDIMENSION(width);
    c->image_height = JDIMENSION(height);
    c->input_components = components;
    c->in_color_space = space;
    // Reads in_color_space, so that is set first; quality and progression follow because the
    // defaults would overwrite them.
    jpeg_set_defaults(c);
    jpeg_set_quality(c, quality, TRUE);
    if (progressive)
        jpeg_simple_progression(c);
    jpeg_start_compress(c, TRUE);
    // jpeg_write_scanlines advances next_scanline. Rows are taken as exactly width * components
    // bytes apart.
    while (c->next_scanline < c->image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(
            pixels + std::size_t(c->next_scanline) * std::size_t(width * components));
        jpeg_write_scanlines(c, &row, 1);
    }
    jpeg_finish_compress(c);
    return true;
}

Bytes runCompress(int width, int height, J_COLOR_SPACE space, int components,
    const unsigned char* pixels, bool progressive, int quality)
{
    Job job;
    const bool ok = compress(&job, width, height, space, components, pixels, progressive, quality);
    jpeg_destroy_compress(&job.cinfo);
    Bytes out;
    // Copied out before the library's buffer is freed below.
    if (ok)
        out.assign(job.out, job.out + job.size);
    std::free(job.out);
    if (!ok)
        throw std::runtime_error(job.err.message);
    return out;
}

} // namespace

Bytes jpegOf(const QImage& image, int quality)
{
    if (image.format() != QImage::Format_Grayscale8)
        return toBytes(synth::encodeJpeg(image, quality));
    // One component, as a grey camera or an editor writes it.
    std::vector<unsigned char> pixels;
    // Row by row, since QImage pads its lines to four bytes: a grey row 33 wide takes 36, and the
    // padding would shift every later row.
    for (int y = 0; y < image.height(); ++y)
        pixels.insert(pixels.end(), image.constScanLine(y), image.constScanLine(y) + image.width());
    return runCompress(
        image.width(), image.height(), JCS_GRAYSCALE, 1, pixels.data(), false, quality);
}

Bytes progressiveJpegOf(const QImage& image, int quality)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    std::vector<unsigned char> pixels;
    // The same padding applies to RGB: 33 pixels are 99 bytes in a line of 100.
    for (int y = 0; y < rgb.height(); ++y)
        pixels.insert(pixels.end(), rgb.constScanLine(y), rgb.constScanLine(y) + rgb.width() * 3);
    return runCompress(rgb.width(), rgb.height(), JCS_RGB, 3, pixels.data(), true, quality);
}

Bytes cmykJpegOf(int width, int height)
{
    // Every ink sample is 100, a flat picture; only the four-component colour space matters.
    std::vector<unsigned char> pixels(std::size_t(width * height * 4), 100);
    return runCompress(width, height, JCS_CMYK, 4, pixels.data(), false, 90);
}

Bytes pngOf(const QImage& image)
{
    const QByteArray out = synth::encodePng(image);
    if (out.isEmpty())
        throw std::runtime_error("PNG not written");
    return toBytes(out);
}

namespace {

void appendData(png_structp png, png_bytep data, png_size_t length)
{
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// Must be passed all the same: given a null flush function, libpng falls back to one that treats
// the io pointer as a FILE.
void flushNothing(png_structp) { }

} // namespace

Bytes interlacedPngOf(const QImage& image)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    std::vector<png_bytep> rows(std::size_t(rgb.height()));
    for (int y = 0; y < rgb.height(); ++y)
        rows[std::size_t(y)] = const_cast<png_bytep>(rgb.constScanLine(y));
    // No error handler was given, so libpng jumps here on failure. The vectors above are built
    // before this point, so the jump does not skip their construction.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("PNG not written");
    }
    png_set_write_fn(png, &out, appendData, flushNothing);
    png_set_IHDR(png, info, png_uint_32(rgb.width()), png_uint_32(rgb.height()), 8,
        PNG_COLOR_TYPE_RGB, PNG_INTERLACE_ADAM7, PNG_COMPRESSION_TYPE_DEFAULT,
        PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // Makes all seven interlace passes itself, which is why it needs every row pointer at once.
    png_write_image(png, rows.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

std::size_t findChunk(const Bytes& png, const char* type)
{
    // Starts after the 8-byte signature; the bound keeps the length and type reads inside the
    // file.
    for (std::size_t at = 8; at + 8 <= png.size();) {
        const std::uint32_t length = std::uint32_t(png[at]) << 24 | std::uint32_t(png[at + 1]) << 16
            | std::uint32_t(png[at + 2]) << 8 | png[at + 3];
        if (std::memcmp(&png[at + 4], type, 4) == 0)
            return at;
        // Length, type and CRC take 12 bytes beside the data: IHDR at 8 with 13 data bytes puts
        // the next chunk at 33.
        at += 12 + length;
    }
    return png.size();
}

Bytes pngWithSize(Bytes png, std::uint32_t width, std::uint32_t height)
{
    const std::size_t at = findChunk(png, "IHDR");
    auto put = [&](std::size_t i, std::uint32_t v) {
        png[i] = std::uint8_t(v >> 24);
        png[i + 1] = std::uint8_t(v >> 16);
        png[i + 2] = std::uint8_t(v >> 8);
        png[i + 3] = std::uint8_t(v);
    };
    // Chunk data begins 8 bytes past the length field, width first, each big-endian: 10000 is
    // stored as 00 00 27 10.
    put(at + 8, width);
    put(at + 12, height);
    // Taken after both sizes are written. A PNG CRC covers the type and the 13 data bytes but not
    // the length.
    const uLong crc = crc32(crc32(0, nullptr, 0), &png[at + 4], 4 + 13);
    put(at + 8 + 13, std::uint32_t(crc));
    return png;
}

Bytes jpegWithSize(Bytes jpeg, unsigned width, unsigned height)
{
    for (std::size_t i = 2; i + 8 < jpeg.size(); ++i) {
        // Baseline or progressive frame header; other frame types are passed over and end in the
        // throw below.
        if (jpeg[i] == 0xFF && (jpeg[i + 1] == 0xC0 || jpeg[i + 1] == 0xC2)) {
            const std::size_t at = i + 5; // marker, length, precision
            // Height comes before width in JPEG, 16 bits each, so 60000 is stored as EA 60. The
            // last byte written is i + 8, which the loop bound keeps in range.
            jpeg[at] = std::uint8_t(height >> 8);
            jpeg[at + 1] = std::uint8_t(height);
            jpeg[at + 2] = std::uint8_t(width >> 8);
            jpeg[at + 3] = std::uint8_t(width);
            return jpeg;
        }
    }
    throw std::runtime_error("no frame header");
}

std::string names(const std::vector<std::uint8_t>& bands)
{
    std::string out;
    for (const std::uint8_t c : bands) {
        if (!out.empty())
            out += ' ';
        // The range check lets a wrong reading still be printed: 1 and 200 give "Kahverengi ?".
        out += c < ColourNames.size() ? ColourNames[c] : std::string_view("?");
    }
    return out;
}

} // namespace telvino::phototest
