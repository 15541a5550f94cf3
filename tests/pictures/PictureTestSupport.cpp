// SPDX-License-Identifier: GPL-3.0-or-later
#include "PictureTestSupport.h"

#include "JpegErrorTrap.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include <fcntl.h>
#include <unistd.h>

namespace telvino::testing {
namespace {

// Makes, probes and compares the streams and images the picture tests work on. For encoding,
// encodeJpeg packs the pixels and describes them in an EncodeJob, runEncode drives libjpeg on it,
// and encodeJpeg then destroys the compressor; the job lives in the caller's frame, so its state
// outlasts a longjmp back into runEncode. The marker queries share one walk over the header
// segments and differ in the marker wanted and the offset added. Pixel comparison and stderr
// capture stand apart from both.
struct EncodeJob {
    jpeg_compress_struct cinfo{};
    jpeg::ErrorTrap err{};
    const std::vector<unsigned char>* pixels = nullptr; // tightly packed rows
    int width = 0, height = 0, components = 0;
    J_COLOR_SPACE in = JCS_UNKNOWN, out = JCS_UNKNOWN;
    bool progressive = false;
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
};

// False means that libjpeg raised an error and jumped back here. Locals after the setjmp are plain
// values, because a longjmp must not skip destructors.
bool runEncode(EncodeJob* job)
{
    job->cinfo.err = jpeg::installErrorTrap(job->err, jpeg::Warnings::Ignore);
    if (setjmp(job->err.jump))
        return false;
    jpeg_create_compress(&job->cinfo);
    jpeg_mem_dest(&job->cinfo, &job->buffer, &job->size);
    job->cinfo.image_width = JDIMENSION(job->width);
    job->cinfo.image_height = JDIMENSION(job->height);
    job->cinfo.input_components = job->components;
    job->cinfo.in_color_space = job->in;
    jpeg_set_defaults(&job->cinfo);
    // jpeg_set_defaults picks YCbCr for RGB input, so this call is what yields a true RGB or YCCK
    // stream. It also resets the sampling factors, so the loop below has to come after it.
    jpeg_set_colorspace(&job->cinfo, job->out);
    jpeg_set_quality(&job->cinfo, 95, TRUE);
    // Full-resolution chroma, so decoded pixels can be compared closely.
    for (int c = 0; c < job->cinfo.num_components; ++c)
        job->cinfo.comp_info[c].h_samp_factor = job->cinfo.comp_info[c].v_samp_factor = 1;
    if (job->progressive)
        jpeg_simple_progression(&job->cinfo);
    jpeg_start_compress(&job->cinfo, TRUE);
    const int stride = job->width * job->components;
    // libjpeg advances next_scanline, which also selects the row: 81 RGB pixels make a stride of
    // 243, so row 2 starts at byte 486.
    while (job->cinfo.next_scanline < job->cinfo.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(
            job->pixels->data() + std::size_t(job->cinfo.next_scanline) * stride);
        jpeg_write_scanlines(&job->cinfo, &row, 1);
    }
    jpeg_finish_compress(&job->cinfo);
    return true;
}

std::optional<std::size_t> findMarker(const Bytes& jpeg, bool (*wanted)(unsigned char))
{
    // Walks the marker segments that precede the entropy-coded data.
    std::size_t i = 2;
    while (i + 4 <= jpeg.size()) {
        if (jpeg[i] != 0xFF)
            return std::nullopt;
        const unsigned char marker = jpeg[i + 1];
        // Asked before the stop at 0xDA, so that isScan can find that very marker.
        if (wanted(marker))
            return i;
        if (marker == 0xDA)
            return std::nullopt;
        // The length counts its own two bytes but not the marker: 00 10 at offset 2 moves on by
        // 18, to 20.
        i += 2 + (std::size_t(jpeg[i + 2]) << 8 | jpeg[i + 3]);
    }
    return std::nullopt;
}

bool isFrame(unsigned char m)
{
    // C4, C8 and CC lie within the range but are DHT, a reserved code and DAC.
    return m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
}
bool isScan(unsigned char m)
{
    return m == 0xDA;
}

} // namespace

Bytes readFile(const std::string& path)
{
    // A file that cannot be opened gives empty bytes, not an error.
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

Bytes encodeJpeg(const QImage& image, JpegModel model, bool progressive)
{
    EncodeJob job;
    job.width = image.width();
    job.height = image.height();
    job.progressive = progressive;
    std::vector<unsigned char> pixels;
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x) {
            const unsigned char* p = rgb.constScanLine(y) + 3 * x;
            switch (model) {
            case JpegModel::Grayscale:
                pixels.push_back(static_cast<unsigned char>(
                    (p[0] * 299 + p[1] * 587 + p[2] * 114 + 500) / 1000));
                break;
            case JpegModel::Cmyk:
            case JpegModel::Ycck:
                // Plain inversion with no black: red 255, 0, 0 becomes 0, 255, 255, 0.
                for (int c = 0; c < 3; ++c)
                    pixels.push_back(static_cast<unsigned char>(255 - p[c]));
                pixels.push_back(0);
                break;
            default: pixels.insert(pixels.end(), p, p + 3);
            }
        }
    switch (model) {
    case JpegModel::YCbCr: job.components = 3, job.in = JCS_RGB, job.out = JCS_YCbCr; break;
    case JpegModel::Rgb: job.components = 3, job.in = JCS_RGB, job.out = JCS_RGB; break;
    case JpegModel::Grayscale:
        job.components = 1, job.in = JCS_GRAYSCALE, job.out = JCS_GRAYSCALE;
        break;
    case JpegModel::Cmyk: job.components = 4, job.in = JCS_CMYK, job.out = JCS_CMYK; break;
    case JpegModel::Ycck: job.components = 4, job.in = JCS_CMYK, job.out = JCS_YCCK; break;
    }
    job.pixels = &pixels;
    const bool ok = runEncode(&job);
    jpeg_destroy_compress(&job.cinfo);
    Bytes out;
    if (ok)
        out.assign(job.buffer, job.buffer + job.size);
    std::free(job.buffer);
    return out;
}

std::optional<unsigned char> frameMarker(const Bytes& jpeg)
{
    const auto at = findMarker(jpeg, isFrame);
    if (!at)
        return std::nullopt;
    return jpeg[*at + 1];
}

std::optional<std::size_t> frameOffset(const Bytes& jpeg)
{
    const auto at = findMarker(jpeg, isFrame);
    if (!at)
        return std::nullopt;
    return *at + 2;
}

std::optional<std::size_t> scanDataOffset(const Bytes& jpeg)
{
    const auto at = findMarker(jpeg, isScan);
    if (!at)
        return std::nullopt;
    // Skips the marker and the scan header: a length of 12 puts the data 14 bytes past the
    // marker's start.
    return *at + 2 + (std::size_t(jpeg[*at + 2]) << 8 | jpeg[*at + 3]);
}

Difference compare(const QImage& a, const QImage& b)
{
    // RGB32 leaves alpha out of the comparison. The loops follow the first image's size, so the
    // second must be at least as large.
    const QImage x = a.convertToFormat(QImage::Format_RGB32),
                 y = b.convertToFormat(QImage::Format_RGB32);
    Difference d;
    long long sum = 0, count = 0;
    for (int row = 0; row < x.height(); ++row)
        for (int col = 0; col < x.width(); ++col) {
            const QRgb p = x.pixel(col, row), q = y.pixel(col, row);
            for (int diff : {qRed(p) - qRed(q), qGreen(p) - qGreen(q), qBlue(p) - qBlue(q)}) {
                sum += std::abs(diff);
                d.max = std::max(d.max, std::abs(diff));
                ++count;
            }
        }
    d.mean = count ? double(sum) / double(count) : 0.0;
    return d;
}

std::string captureStderrImpl(void (*call)(void*), void* context)
{
    std::fflush(stderr);
    char name[] = "/tmp/telvino-stderr-XXXXXX";
    const int file = mkstemp(name);
    // `call` has not run at this point; the returned text makes a check for empty output fail.
    if (file < 0)
        return "<cannot capture stderr>";
    unlink(name);
    const int saved = dup(2);
    dup2(file, 2);
    call(context);
    // Text still buffered must reach the file before fd 2 is restored. `call` must not throw, or
    // the restoring is skipped.
    std::fflush(stderr);
    dup2(saved, 2);
    close(saved);
    std::string text;
    // Duplicated descriptors share one offset, which the writes have left at the end.
    lseek(file, 0, SEEK_SET);
    char buffer[512];
    for (ssize_t n; (n = read(file, buffer, sizeof buffer)) > 0;)
        text.append(buffer, std::size_t(n));
    close(file);
    return text;
}

} // namespace telvino::testing
