// SPDX-License-Identifier: GPL-3.0-or-later
// Enlarges the pixel-drawn icon for the larger icon-theme sizes:
//   telvino-scale-icon SOURCE.png SIZE OUTPUT.png
// Only whole multiples of the source size are accepted and pixels are
// repeated, never blended, so every enlargement keeps the drawing's hard
// edges and its sixteen colours.
#include <QImage>
#include <QString>

#include <cstdio>

namespace {

int fail(const char* what, const char* detail)
{
    std::fprintf(stderr, "telvino-scale-icon: %s: %s\n", what, detail);
    return 1;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 4) {
        std::fputs("usage: telvino-scale-icon SOURCE.png SIZE OUTPUT.png\n", stderr);
        return 2;
    }

    const QImage source(QString::fromLocal8Bit(argv[1]));
    if (source.isNull())
        return fail("cannot read the icon", argv[1]);
    if (source.width() != source.height())
        return fail("the icon is not square", argv[1]);

    bool isNumber = false;
    const int size = QString::fromLocal8Bit(argv[2]).toInt(&isNumber);
    if (!isNumber || size < source.width() || size % source.width() != 0 || size > 1024)
        return fail("size must be a whole multiple of the icon's own size, at most 1024", argv[2]);

    const QImage scaled = source.scaled(size, size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    if (scaled.isNull() || !scaled.save(QString::fromLocal8Bit(argv[3]), "PNG"))
        return fail("cannot write", argv[3]);
    return 0;
}
