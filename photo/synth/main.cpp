// SPDX-License-Identifier: GPL-3.0-or-later
// telvino-synth-photo SEED [COUNT [DIR]]: writes COUNT generated photos from
// SEED on into DIR (default: the current folder), each with a sidecar of
// its true bands, and prints what each shows.
#include "SynthPhoto.h"

#include <QFile>
#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 4) {
        std::fprintf(stderr, "usage: %s SEED [COUNT [DIR]]\n", argv[0]);
        return 2;
    }
    const std::uint64_t seed = std::strtoull(argv[1], nullptr, 10);
    const int count = argc > 2 ? std::atoi(argv[2]) : 1;
    const std::string dir = argc > 3 ? argv[3] : ".";
    telvino::synth::keepFreedMemory();
    for (int i = 0; i < count; ++i) {
        const auto photo = telvino::synth::generate(seed + std::uint64_t(i));
        const std::string base = dir + "/photo-" + std::to_string(seed + std::uint64_t(i));
        const std::string name
            = base + (photo.fileType == telvino::synth::FileType::Jpeg ? ".jpg" : ".png");
        const std::string facts = telvino::synth::describe(photo.truth);
        QFile image(QString::fromStdString(name)), sidecar(QString::fromStdString(base + ".txt"));
        if (!image.open(QIODevice::WriteOnly) || image.write(photo.bytes) != photo.bytes.size()
            || !sidecar.open(QIODevice::WriteOnly)
            || sidecar.write(facts.data(), qint64(facts.size())) != qint64(facts.size())) {
            std::fprintf(stderr, "%s: cannot write %s\n", argv[0], name.c_str());
            return 1;
        }
        std::printf("%s\n%s", name.c_str(), facts.c_str());
    }
    return 0;
}
