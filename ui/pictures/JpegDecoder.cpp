// SPDX-License-Identifier: GPL-3.0-or-later
#include "JpegDecoder.h"

#include "JpegErrorTrap.h"

#include <jerror.h>

namespace telvino {
namespace {

// A memory source that, unlike jpeg_mem_src, tells a truncated stream from a
// damaged one: running out of bytes stops decoding at once instead of
// feeding libjpeg a fake end-of-image marker.
struct Source {
    jpeg_source_mgr pub;
    bool exhausted = false;
};

void initSource(j_decompress_ptr) { }
void termSource(j_decompress_ptr) { }

boolean fillInputBuffer(j_decompress_ptr cinfo)
{
    reinterpret_cast<Source*>(cinfo->src)->exhausted = true;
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

// A warning means libjpeg met damaged data and would go on drawing guesses;
// we want no half pictures, so a warning stops decoding like an error. The
// trap jumps back to the setjmp in readHeader()/readPixels(). Those two
// functions hold no object with a destructor, and everything they change
// lives in DecodeJob, which belongs to the caller's frame.
struct DecodeJob {
    jpeg_decompress_struct cinfo{};
    jpeg::ErrorTrap err{};
    Source src{};
    // Where readPixels() writes; the caller allocates before calling it.
    unsigned char* pixels = nullptr;
    qsizetype stride = 0;
    int components = 0;
    bool unexpectedGeometry = false;
};

bool readHeader(DecodeJob* job, std::span<const unsigned char> data)
{
    job->cinfo.err = jpeg::installErrorTrap(job->err, jpeg::Warnings::Stop);
    if (setjmp(job->err.jump))
        return false;
    jpeg_create_decompress(&job->cinfo);
    job->src.pub.init_source = initSource;
    job->src.pub.fill_input_buffer = fillInputBuffer;
    job->src.pub.skip_input_data = skipInputData;
    job->src.pub.resync_to_restart = jpeg_resync_to_restart;
    job->src.pub.term_source = termSource;
    job->src.pub.next_input_byte = data.data();
    job->src.pub.bytes_in_buffer = data.size();
    job->cinfo.src = &job->src.pub;
    jpeg_read_header(&job->cinfo, TRUE);
    return true;
}

bool readPixels(DecodeJob* job)
{
    if (setjmp(job->err.jump))
        return false;
    jpeg_decompress_struct* cinfo = &job->cinfo;
    jpeg_start_decompress(cinfo);
    // The buffer was sized from the header; never write past it.
    if (cinfo->output_width != cinfo->image_width || cinfo->output_height != cinfo->image_height
        || cinfo->output_components != job->components) {
        job->unexpectedGeometry = true;
        return false;
    }
    while (cinfo->output_scanline < cinfo->output_height) {
        JSAMPROW row = job->pixels + qsizetype(cinfo->output_scanline) * job->stride;
        jpeg_read_scanlines(cinfo, &row, 1);
    }
    // Reads up to the end-of-image marker, so a stream cut anywhere before
    // it counts as truncated even when every row has arrived.
    jpeg_finish_decompress(cinfo);
    return true;
}

JpegError classify(const DecodeJob& job)
{
    if (job.src.exhausted)
        return JpegError::Truncated;
    switch (job.err.code) {
    case JERR_NO_SOI: return JpegError::NotJpeg;
    case JERR_INPUT_EOF:
    case JERR_INPUT_EMPTY:
    case JWRN_JPEG_EOF: return JpegError::Truncated;
    case JERR_IMAGE_TOO_BIG:
    case JERR_WIDTH_OVERFLOW: return JpegError::TooLarge;
    case JERR_OUT_OF_MEMORY: return JpegError::OutOfMemory;
    case JERR_CONVERSION_NOTIMPL:
    case JERR_NOT_COMPILED: return JpegError::Unsupported;
    default: return JpegError::Corrupt;
    }
}

JpegDecodeResult failed(JpegError error, QString message)
{
    return {QImage(), JpegFailure{error, std::move(message)}};
}

JpegDecodeResult libjpegFailure(const DecodeJob& job)
{
    return failed(classify(job), QString::fromLatin1(job.err.message));
}

// Destroys the libjpeg object however decoding ends.
struct DestroyOnExit {
    jpeg_decompress_struct* cinfo;
    ~DestroyOnExit() { jpeg_destroy_decompress(cinfo); }
};

} // namespace

QString jpegErrorText(JpegError error)
{
    switch (error) {
    case JpegError::Empty: return QStringLiteral("no data");
    case JpegError::NotJpeg: return QStringLiteral("not a JPEG stream");
    case JpegError::Truncated: return QStringLiteral("the data ends before the image does");
    case JpegError::Corrupt: return QStringLiteral("the data is damaged");
    case JpegError::TooLarge: return QStringLiteral("the image is too large");
    case JpegError::Unsupported: return QStringLiteral("this kind of JPEG is not supported");
    case JpegError::OutOfMemory: return QStringLiteral("not enough memory");
    }
    return QStringLiteral("unknown error");
}

JpegDecodeResult decodeJpeg(std::span<const unsigned char> data)
{
    if (data.empty())
        return failed(JpegError::Empty, {});

    DecodeJob job;
    DestroyOnExit guard{&job.cinfo};
    if (!readHeader(&job, data))
        return libjpegFailure(job);

    jpeg_decompress_struct& cinfo = job.cinfo;
    const unsigned long long width = cinfo.image_width, height = cinfo.image_height;
    if (width > MaxJpegSide || height > MaxJpegSide || width * height > MaxJpegPixels)
        return failed(JpegError::TooLarge,
            QStringLiteral("%1 × %2 pixels; at most %3 × %3 are accepted")
                .arg(width)
                .arg(height)
                .arg(MaxJpegSide));

    QImage::Format format;
    switch (cinfo.jpeg_color_space) {
    case JCS_GRAYSCALE:
        cinfo.out_color_space = JCS_GRAYSCALE;
        format = QImage::Format_Grayscale8;
        break;
    case JCS_YCbCr:
    case JCS_RGB:
        cinfo.out_color_space = JCS_RGB;
        format = QImage::Format_RGB888;
        break;
    default:
        // CMYK and YCCK need the ink conventions of the program that wrote
        // them to look right; rather no picture than wrong colours.
        return failed(JpegError::Unsupported,
            QStringLiteral("colour space %1 is not supported").arg(int(cinfo.jpeg_color_space)));
    }

    QImage image(int(width), int(height), format);
    if (image.isNull())
        return failed(JpegError::OutOfMemory, {});
    job.pixels = image.bits();
    job.stride = image.bytesPerLine();
    job.components = format == QImage::Format_Grayscale8 ? 1 : 3;
    if (!readPixels(&job)) {
        if (job.unexpectedGeometry)
            return failed(JpegError::Unsupported, QStringLiteral("unexpected output geometry"));
        return libjpegFailure(job);
    }
    return {image.convertToFormat(QImage::Format_RGB32), std::nullopt};
}

} // namespace telvino
