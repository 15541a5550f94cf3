// SPDX-License-Identifier: GPL-3.0-or-later
//
// telvino-draw-pictures DIR
//
// Draws resistor4.jpg .. capacitor6.jpg, telvino.png and telvino.ico into DIR from
// the artwork code. The outputs are committed in ui/pictures/; run this again
// after changing the artwork.

#include "Artwork.h"
#include "JpegErrorTrap.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QSaveFile>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr int Quality = 92;
// The six-band capacitor is written progressive so that both kinds of stream are embedded.
constexpr int ProgressivePicture = 4;

// Everything the compressor changes lives here, outside the frame that calls
// setjmp, so nothing of it is indeterminate after a longjmp.
struct CompressJob {
    const QImage* rgb = nullptr; // Format_RGB888
    bool progressive = false;
    jpeg_compress_struct cinfo{};
    telvino::jpeg::ErrorTrap err{};
    unsigned char* out = nullptr;
    unsigned long outSize = 0;
};

bool runCompress(CompressJob* job)
{
    jpeg_compress_struct* cinfo = &job->cinfo;
    cinfo->err = telvino::jpeg::installErrorTrap(job->err, telvino::jpeg::Warnings::Ignore);
    if (setjmp(job->err.jump))
        return false;
    jpeg_create_compress(cinfo);
    jpeg_mem_dest(cinfo, &job->out, &job->outSize);
    cinfo->image_width = JDIMENSION(job->rgb->width());
    cinfo->image_height = JDIMENSION(job->rgb->height());
    cinfo->input_components = 3;
    cinfo->in_color_space = JCS_RGB;
    jpeg_set_defaults(cinfo);
    jpeg_set_quality(cinfo, Quality, TRUE);
    // No chroma subsampling: the bands are small and must stay crisp.
    for (int c = 0; c < cinfo->num_components; ++c) {
        cinfo->comp_info[c].h_samp_factor = 1;
        cinfo->comp_info[c].v_samp_factor = 1;
    }
    cinfo->optimize_coding = TRUE;
    cinfo->density_unit = 1; // dots per inch
    cinfo->X_density = 96;
    cinfo->Y_density = 96;
    if (job->progressive)
        jpeg_simple_progression(cinfo);
    jpeg_start_compress(cinfo, TRUE);
    while (cinfo->next_scanline < cinfo->image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(job->rgb->constScanLine(int(cinfo->next_scanline)));
        jpeg_write_scanlines(cinfo, &row, 1);
    }
    jpeg_finish_compress(cinfo);
    return true;
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()
        || !file.commit()) {
        std::fprintf(stderr, "telvino-draw-pictures: cannot write %s: %s\n", qPrintable(path),
            qPrintable(file.errorString()));
        return false;
    }
    std::printf("%s: %lld bytes\n", qPrintable(path), static_cast<long long>(bytes.size()));
    return true;
}

bool writeJpeg(const QString& path, const QImage& image, bool progressive)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    CompressJob job;
    job.rgb = &rgb;
    job.progressive = progressive;
    const bool ok = runCompress(&job);
    jpeg_destroy_compress(&job.cinfo);
    QByteArray bytes;
    if (ok)
        bytes = QByteArray(reinterpret_cast<const char*>(job.out), qsizetype(job.outSize));
    std::free(job.out);
    if (!ok) {
        std::fprintf(stderr, "telvino-draw-pictures: cannot compress %s: %s\n", qPrintable(path),
            job.err.message);
        return false;
    }
    return writeFile(path, bytes);
}

void put16(QByteArray& b, unsigned v)
{
    b.append(char(v & 0xFF));
    b.append(char((v >> 8) & 0xFF));
}

void put32(QByteArray& b, unsigned v)
{
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}

// A classic 16-colour icon: one 4-bit BMP entry with its AND mask, which is
// what a Windows resource compiler and every icon reader accept. The layout
// is artwork::ico's, which the program reads back.
QByteArray icoFile(const QImage& icon)
{
    using namespace telvino::artwork::ico;
    const int w = telvino::artwork::IconSize, h = w; // renderIcon()'s size
    const int xorStride = int(ColourStride), andStride = int(MaskStride);
    const unsigned imageBytes = unsigned(ImageBytes);

    QByteArray b;
    put16(b, 0);       // reserved
    put16(b, 1);       // type: icon
    put16(b, 1);       // one image
    b.append(char(w)); // 32
    b.append(char(h));
    b.append(char(16)); // colours
    b.append(char(0));
    put16(b, 1); // planes
    put16(b, 4); // bits per pixel
    put32(b, imageBytes);
    put32(b, unsigned(DirectoryBytes)); // offset of the bitmap

    put32(b, unsigned(InfoBytes)); // BITMAPINFOHEADER
    put32(b, unsigned(w));
    put32(b, unsigned(2 * h)); // colour bitmap and mask
    put16(b, 1);
    put16(b, 4);
    put32(b, 0); // uncompressed
    put32(b, unsigned((xorStride + andStride) * h));
    put32(b, 0);
    put32(b, 0);
    put32(b, 16);
    put32(b, 0);
    const QList<QRgb> table = icon.colorTable();
    for (int i = 0; i < 16; ++i) {
        const QRgb c = i < table.size() ? table[i] : 0;
        const bool transparent = qAlpha(c) == 0;
        b.append(char(transparent ? 0 : qBlue(c)));
        b.append(char(transparent ? 0 : qGreen(c)));
        b.append(char(transparent ? 0 : qRed(c)));
        b.append(char(0));
    }
    for (int y = h - 1; y >= 0; --y) {
        QByteArray row(xorStride, '\0');
        for (int x = 0; x < w; ++x) {
            const int index = icon.pixelIndex(x, y) & 0x0F;
            row[x / 2] = char(row[x / 2] | (x % 2 ? index : index << 4));
        }
        b.append(row);
    }
    for (int y = h - 1; y >= 0; --y) {
        QByteArray row(andStride, '\0');
        for (int x = 0; x < w; ++x)
            if (qAlpha(table[icon.pixelIndex(x, y)]) == 0)
                row[x / 8] = char(row[x / 8] | (0x80 >> (x % 8)));
        b.append(row);
    }
    return b;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: telvino-draw-pictures DIR\n");
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    if (!dir.exists()) {
        std::fprintf(stderr, "telvino-draw-pictures: no such directory: %s\n", argv[1]);
        return 2;
    }
    bool ok = true;
    for (int p = 0; p < telvino::artwork::PictureCount; ++p) {
        const auto* pic = telvino::artwork::picture(p);
        ok &= writeJpeg(dir.filePath(QString::fromLatin1(pic->name) + QStringLiteral(".jpg")),
            telvino::artwork::render(p), p == ProgressivePicture);
    }
    const QImage icon = telvino::artwork::renderIcon();
    const QString pngPath = dir.filePath(QStringLiteral("telvino.png"));
    if (icon.save(pngPath, "PNG"))
        std::printf(
            "%s: %lld bytes\n", qPrintable(pngPath), static_cast<long long>(QFile(pngPath).size()));
    else {
        std::fprintf(stderr, "telvino-draw-pictures: cannot write %s\n", qPrintable(pngPath));
        ok = false;
    }
    ok &= writeFile(dir.filePath(QStringLiteral("telvino.ico")), icoFile(icon));
    return ok ? 0 : 1;
}
