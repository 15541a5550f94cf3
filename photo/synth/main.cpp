// SPDX-License-Identifier: GPL-3.0-or-later
// telvino-synth-photo [--scene NAME] SEED [COUNT [DIR]]: writes COUNT
// generated photos from SEED on into DIR (default: the current folder), each
// with a sidecar of its true bands, and prints what each shows. NAME is one
// of the scenes (dome, phone, sorter, bench, small, real-like); without it
// the classic style.
#include "SynthPhoto.h"

#include <QFile>
#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

int main(int argc, char** argv)
{
    telvino::synth::Overrides overrides;
    int first = 1;
    if (argc > 2 && std::strcmp(argv[1], "--scene") == 0) {
        overrides.scene = telvino::synth::sceneNamed(argv[2]);
        if (!overrides.scene) {
            std::fprintf(stderr, "%s: no scene named %s\n", argv[0], argv[2]);
            return 2;
        }
        first = 3;
    }
    if (argc - first < 1 || argc - first > 3) {
        std::fprintf(stderr, "usage: %s [--scene NAME] SEED [COUNT [DIR]]\n", argv[0]);
        return 2;
    }
    const std::uint64_t seed = std::strtoull(argv[first], nullptr, 10);
    const int count = argc > first + 1 ? std::atoi(argv[first + 1]) : 1;
    const std::string dir = argc > first + 2 ? argv[first + 2] : ".";
    telvino::synth::keepFreedMemory();
    for (int i = 0; i < count; ++i) {
        const auto photo = telvino::synth::generate(seed + std::uint64_t(i), overrides);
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
