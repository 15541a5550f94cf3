// SPDX-License-Identifier: GPL-3.0-or-later
// telvino-synth-photo [OPTION...] SEED [COUNT [DIR]]: writes COUNT generated
// photos from SEED on into DIR (default: the current folder), each with a
// sidecar of its true bands, and prints what each shows. Options fix what
// would otherwise be drawn from the seed, for benchmarks that need photos of
// one size and kind:
//   --size WxH        a scene of that many pixels (implies --framing scene)
//   --framing scene|crop
//   --type jpeg|png
//   --scene NAME      one of the scenes (dome, phone, sorter, bench, small,
//                     real-like); without it the classic style
#include "SynthPhoto.h"

#include <QFile>
#include <QGuiApplication>

#include <getopt.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

bool parseSize(const char* text, int* width, int* height)
{
    char* end = nullptr;
    const long w = std::strtol(text, &end, 10);
    if (end == text || (*end != 'x' && *end != 'X'))
        return false;
    const char* rest = end + 1;
    const long h = std::strtol(rest, &end, 10);
    if (end == rest || *end != '\0' || w < 8 || h < 8 || w > 20000 || h > 20000)
        return false;
    *width = int(w);
    *height = int(h);
    return true;
}

int usage(const char* program)
{
    std::fprintf(stderr,
        "usage: %s [--size WxH] [--framing scene|crop] [--type jpeg|png] [--scene NAME] SEED "
        "[COUNT [DIR]]\n",
        program);
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    telvino::synth::Overrides overrides;
    static const option longOptions[] = {
        {"size", required_argument, nullptr, 's'},
        {"framing", required_argument, nullptr, 'f'},
        {"type", required_argument, nullptr, 't'},
        {"scene", required_argument, nullptr, 'S'},
        {nullptr, 0, nullptr, 0},
    };
    for (int c; (c = getopt_long(argc, argv, "", longOptions, nullptr)) != -1;) {
        switch (c) {
        case 's': {
            int w = 0, h = 0;
            if (!parseSize(optarg, &w, &h))
                return usage(argv[0]);
            overrides.width = w;
            overrides.height = h;
            overrides.framing = telvino::synth::Framing::Scene;
            break;
        }
        case 'f':
            if (std::strcmp(optarg, "scene") == 0)
                overrides.framing = telvino::synth::Framing::Scene;
            else if (std::strcmp(optarg, "crop") == 0)
                overrides.framing = telvino::synth::Framing::TightCrop;
            else
                return usage(argv[0]);
            break;
        case 't':
            if (std::strcmp(optarg, "jpeg") == 0)
                overrides.fileType = telvino::synth::FileType::Jpeg;
            else if (std::strcmp(optarg, "png") == 0)
                overrides.fileType = telvino::synth::FileType::Png;
            else
                return usage(argv[0]);
            break;
        case 'S':
            overrides.scene = telvino::synth::sceneNamed(optarg);
            if (!overrides.scene)
                return usage(argv[0]);
            break;
        default: return usage(argv[0]);
        }
    }
    const int positional = argc - optind;
    if (positional < 1 || positional > 3)
        return usage(argv[0]);
    char** args = argv + optind;
    const std::uint64_t seed = std::strtoull(args[0], nullptr, 10);
    const int count = positional > 1 ? std::atoi(args[1]) : 1;
    const std::string dir = positional > 2 ? args[2] : ".";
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
