// SPDX-License-Identifier: GPL-3.0-or-later
#include "Decode.h"

#include "JpegErrorTrap.h"

#include <fcntl.h>
#include <jerror.h>
#include <png.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

namespace telvino::photo {
namespace {

Decline failed(Failure reason, std::string detail = {})
{
    Decline d;
    d.reason = reason;
    d.detail = std::move(detail);
    return d;
}

bool tooLarge(std::uint64_t width, std::uint64_t height, std::uint64_t maxPixels)
{
    return width * height > maxPixels;
}

std::string sizeText(std::uint64_t width, std::uint64_t height)
{
    return std::to_string(width) + " × " + std::to_string(height);
}

// A photo's pixels in pages of 2 MB where the system offers them: a
// 2-megapixel photo is some 1500 pages of 4 kB, and on a virtual machine each
// first touch of a page can cost tens of microseconds, more than decoding
// the photo. Only a hint; the pixels are the same either way.
void adviseLargePages(void* data, std::size_t size)
{
    constexpr std::uintptr_t Large = std::uintptr_t(2) << 20;
    const auto begin = (reinterpret_cast<std::uintptr_t>(data) + Large - 1) & ~(Large - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(data) + size) & ~(Large - 1);
    if (end > begin)
        madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
}

// Allocation that reports failure instead of throwing out of a frame that
// may be jumped over.
bool allocate(RgbImage& image, std::uint64_t width, std::uint64_t height)
{
    try {
        const std::size_t size = std::size_t(width * height * 3);
        // Reserved first, so that the advice comes before the pages are
        // touched.
        image.pixels.reserve(size);
        adviseLargePages(image.pixels.data(), size);
        image.pixels.resize(size);
    } catch (const std::bad_alloc&) {
        return false;
    }
    image.width = int(width);
    image.height = int(height);
    return true;
}

// --- JPEG -----------------------------------------------------------------

// A memory source that tells a truncated stream from a damaged one: running
// out of bytes stops decoding instead of feeding libjpeg a fake end marker.
struct JpegSource {
    jpeg_source_mgr pub;
    bool exhausted = false;
};

void initSource(j_decompress_ptr) { }
void termSource(j_decompress_ptr) { }

boolean fillInputBuffer(j_decompress_ptr cinfo)
{
    reinterpret_cast<JpegSource*>(cinfo->src)->exhausted = true;
    ERREXIT(cinfo, JERR_INPUT_EOF);
    return FALSE; // not reached
}

void skipInputData(j_decompress_ptr cinfo, long count)
{
    if (count <= 0)
        return;
    jpeg_source_mgr* src = cinfo->src;
    if (static_cast<unsigned long>(count) > src->bytes_in_buffer) {
        src->next_input_byte += src->bytes_in_buffer;
        src->bytes_in_buffer = 0;
        fillInputBuffer(cinfo);
    }
    src->next_input_byte += count;
    src->bytes_in_buffer -= std::size_t(count);
}

// A progressive stream may hold any number of scans, each a pass over the
// whole image; a crafted one with thousands of them would take minutes.
// Real encoders write about ten.
constexpr int MaxScans = 200;

void limitScans(j_common_ptr cinfo)
{
    auto* d = reinterpret_cast<j_decompress_ptr>(cinfo);
    if (d->input_scan_number > MaxScans)
        ERREXIT(cinfo, JERR_NOTIMPL);
}

// Everything libjpeg changes lives here, in the caller's frame, so that the
// trap's longjmp into readJpegHeader()/readJpegPixels() skips no destructor.
struct JpegJob {
    jpeg_decompress_struct cinfo{};
    jpeg::ErrorTrap err{};
    JpegSource src{};
    jpeg_progress_mgr progress{};
    unsigned char* pixels = nullptr;
    bool created = false;
    bool tooManyScans = false;
};

bool readJpegHeader(JpegJob* job, std::span<const std::uint8_t> data)
{
    job->cinfo.err = jpeg::installErrorTrap(job->err, jpeg::Warnings::Stop);
    if (setjmp(job->err.jump))
        return false;
    jpeg_create_decompress(&job->cinfo);
    job->created = true;
    job->src.pub.init_source = initSource;
    job->src.pub.fill_input_buffer = fillInputBuffer;
    job->src.pub.skip_input_data = skipInputData;
    job->src.pub.resync_to_restart = jpeg_resync_to_restart;
    job->src.pub.term_source = termSource;
    job->src.pub.next_input_byte = data.data();
    job->src.pub.bytes_in_buffer = data.size();
    job->cinfo.src = &job->src.pub;
    job->progress.progress_monitor = limitScans;
    job->cinfo.progress = &job->progress;
    jpeg_read_header(&job->cinfo, TRUE);
    return true;
}

bool readJpegPixels(JpegJob* job)
{
    if (setjmp(job->err.jump))
        return false;
    jpeg_decompress_struct* cinfo = &job->cinfo;
    cinfo->out_color_space = JCS_RGB;
    jpeg_start_decompress(cinfo);
    // The buffer was sized from the header; never write past it.
    if (cinfo->output_width != cinfo->image_width || cinfo->output_height != cinfo->image_height
        || cinfo->output_components != 3)
        ERREXIT(cinfo, JERR_CONVERSION_NOTIMPL);
    const std::size_t stride = std::size_t(cinfo->output_width) * 3;
    while (cinfo->output_scanline < cinfo->output_height) {
        JSAMPROW row = job->pixels + std::size_t(cinfo->output_scanline) * stride;
        jpeg_read_scanlines(cinfo, &row, 1);
    }
    jpeg_finish_decompress(cinfo);
    return true;
}

Failure classifyJpeg(const JpegJob& job)
{
    if (job.src.exhausted)
        return Failure::Truncated;
    switch (job.err.code) {
    case JERR_NO_SOI: return Failure::NotAnImage;
    case JERR_INPUT_EOF:
    case JERR_INPUT_EMPTY:
    case JWRN_JPEG_EOF: return Failure::Truncated;
    case JERR_IMAGE_TOO_BIG:
    case JERR_WIDTH_OVERFLOW: return Failure::TooLarge;
    case JERR_OUT_OF_MEMORY: return Failure::OutOfMemory;
    case JERR_CONVERSION_NOTIMPL:
    case JERR_NOT_COMPILED: return Failure::Unsupported;
    default: return Failure::Corrupt;
    }
}

struct JpegDestroy {
    JpegJob* job;
    ~JpegDestroy()
    {
        if (job->created)
            jpeg_destroy_decompress(&job->cinfo);
    }
};

Expected<RgbImage, Decline> decodeJpeg(std::span<const std::uint8_t> data, std::uint64_t maxPixels)
{
    auto job = std::make_unique<JpegJob>();
    JpegDestroy guard{job.get()};
    if (!readJpegHeader(job.get(), data))
        return failed(classifyJpeg(*job), job->err.message);

    const jpeg_decompress_struct& cinfo = job->cinfo;
    const std::uint64_t width = cinfo.image_width, height = cinfo.image_height;
    if (tooLarge(width, height, maxPixels))
        return failed(Failure::TooLarge, sizeText(width, height));
    switch (cinfo.jpeg_color_space) {
    case JCS_GRAYSCALE:
    case JCS_YCbCr:
    case JCS_RGB: break;
    default:
        // CMYK and YCCK need the ink conventions of the program that wrote
        // them to look right; rather no reading than one from wrong colours.
        return failed(
            Failure::Unsupported, "colour space " + std::to_string(cinfo.jpeg_color_space));
    }
    RgbImage image;
    if (!allocate(image, width, height))
        return failed(Failure::OutOfMemory);
    job->pixels = image.pixels.data();
    if (!readJpegPixels(job.get()))
        return failed(classifyJpeg(*job), job->err.message);
    return image;
}

// --- PNG ------------------------------------------------------------------

struct PngSource {
    std::span<const std::uint8_t> data;
    std::size_t at = 0;
    bool exhausted = false;
};

struct PngJob {
    png_structp png = nullptr;
    png_infop info = nullptr;
    PngSource src;
    char message[200] = {};
    std::vector<png_bytep> rows; // sized before readPngPixels()
};

void readData(png_structp png, png_bytep out, png_size_t length)
{
    auto* src = static_cast<PngSource*>(png_get_io_ptr(png));
    if (src->data.size() - src->at < length) {
        src->exhausted = true;
        png_error(png, "the data ends before the image does");
    }
    std::memcpy(out, src->data.data() + src->at, length);
    src->at += length;
}

void pngError(png_structp png, png_const_charp message)
{
    auto* job = static_cast<PngJob*>(png_get_error_ptr(png));
    std::snprintf(job->message, sizeof job->message, "%s", message);
    png_longjmp(png, 1);
}

void pngWarning(png_structp, png_const_charp) { }

bool readPngHeader(PngJob* job)
{
    if (setjmp(png_jmpbuf(job->png)))
        return false;
    png_set_read_fn(job->png, &job->src, readData);
    // Ancillary chunks are bounded; critical chunk CRCs stay errors.
    png_set_chunk_malloc_max(job->png, 8u << 20);
    png_set_user_limits(job->png, 1u << 20, 1u << 20);
    png_read_info(job->png, job->info);
    return true;
}

bool readPngPixels(PngJob* job)
{
    if (setjmp(png_jmpbuf(job->png)))
        return false;
    png_structp png = job->png;
    png_infop info = job->info;
    // Any PNG to 8-bit RGB: palettes and grey expanded, 16 bits cut to 8,
    // alpha dropped (a photo has none worth keeping).
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_strip_alpha(png);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != png_get_image_width(png, info) * 3)
        png_error(png, "unexpected row layout");
    png_read_image(png, job->rows.data());
    png_read_end(png, nullptr);
    return true;
}

struct PngDestroy {
    PngJob* job;
    ~PngDestroy() { png_destroy_read_struct(&job->png, &job->info, nullptr); }
};

Failure classifyPng(const PngJob& job)
{
    if (job.src.exhausted)
        return Failure::Truncated;
    if (std::strstr(job.message, "memory") || std::strstr(job.message, "Out of"))
        return Failure::OutOfMemory;
    return Failure::Corrupt;
}

Expected<RgbImage, Decline> decodePng(std::span<const std::uint8_t> data, std::uint64_t maxPixels)
{
    auto job = std::make_unique<PngJob>();
    job->src.data = data;
    job->png = png_create_read_struct(PNG_LIBPNG_VER_STRING, job.get(), pngError, pngWarning);
    if (!job->png)
        return failed(Failure::OutOfMemory);
    PngDestroy guard{job.get()};
    job->info = png_create_info_struct(job->png);
    if (!job->info)
        return failed(Failure::OutOfMemory);
    if (!readPngHeader(job.get()))
        return failed(classifyPng(*job), job->message);

    const std::uint64_t width = png_get_image_width(job->png, job->info);
    const std::uint64_t height = png_get_image_height(job->png, job->info);
    if (tooLarge(width, height, maxPixels))
        return failed(Failure::TooLarge, sizeText(width, height));
    RgbImage image;
    if (!allocate(image, width, height))
        return failed(Failure::OutOfMemory);
    try {
        job->rows.resize(std::size_t(height));
    } catch (const std::bad_alloc&) {
        return failed(Failure::OutOfMemory);
    }
    for (std::size_t y = 0; y < height; ++y)
        job->rows[y] = image.pixels.data() + y * width * 3;
    if (!readPngPixels(job.get()))
        return failed(classifyPng(*job), job->message);
    return image;
}

} // namespace

Expected<RgbImage, Decline> decodeImage(std::span<const std::uint8_t> data, std::uint64_t maxPixels)
{
    if (data.empty())
        return failed(Failure::Empty);
    static constexpr std::uint8_t PngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (data.size() >= 8 && std::memcmp(data.data(), PngSignature, 8) == 0)
        return decodePng(data, maxPixels);
    if (data.size() >= 2 && data[0] == 0xFF && data[1] == 0xD8)
        return decodeJpeg(data, maxPixels);
    if (data.size() < 8 && std::memcmp(data.data(), PngSignature, data.size()) == 0)
        return failed(Failure::Truncated);
    return failed(Failure::NotAnImage);
}

Expected<std::vector<std::uint8_t>, Decline> readWholeFile(const char* path)
{
    // Opened without waiting: a named pipe would otherwise block the open
    // until something writes to it.
    const int descriptor = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        return failed(Failure::Unreadable, std::strerror(errno));
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(::fdopen(descriptor, "rb"), std::fclose);
    if (!file) {
        const int error = errno;
        ::close(descriptor);
        return failed(Failure::Unreadable, std::strerror(error));
    }
    // A folder, a pipe or a device opens as well; only a regular file is a photo.
    struct stat status { };
    if (fstat(descriptor, &status) != 0)
        return failed(Failure::Unreadable, std::strerror(errno));
    if (!S_ISREG(status.st_mode))
        return failed(Failure::Unreadable, "not a regular file");
    const long size = long(status.st_size);
    if (std::uint64_t(size) > MaxFileBytes)
        return failed(Failure::TooLarge, std::to_string(size) + " bytes");
    std::rewind(file.get());
    std::vector<std::uint8_t> bytes;
    try {
        bytes.resize(std::size_t(size));
    } catch (const std::bad_alloc&) {
        return failed(Failure::OutOfMemory);
    }
    if (size > 0 && std::fread(bytes.data(), 1, bytes.size(), file.get()) != bytes.size())
        return failed(Failure::Unreadable, std::strerror(errno));
    return bytes;
}

} // namespace telvino::photo
