// SPDX-License-Identifier: GPL-3.0-or-later
// photo_loader_probe FILE: loads the reader the way the window and the
// command line will, reads FILE through it and says what it saw:
//   opencv-before-load no
//   opencv-after-load yes
//   bands Kahverengi Siyah Kırmızı Altın      (or: declined REASON)
// Exits 0 after a reading or a decline, 3 when the module cannot be loaded.
#include "PhotoLoader.h"

#include "ColourTables.h"

#include <cstdio>
#include <fstream>
#include <string>

namespace {

bool imageLibraryMapped()
{
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line))
        if (line.find("libopencv") != std::string::npos)
            return true;
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    using namespace telvino::photo;
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FILE\n", argv[0]);
        return 2;
    }
    std::printf("opencv-before-load %s\n", imageLibraryMapped() ? "yes" : "no");
    const auto reader = loadReader();
    if (!reader) {
        std::printf("load-failed %s: %s\n",
            std::string(loadFailureText(reader.error().error)).c_str(),
            reader.error().detail.c_str());
        return 3;
    }
    std::printf("opencv-after-load %s\n", imageLibraryMapped() ? "yes" : "no");
    const Outcome outcome = (*reader)->readFile(argv[1], {});
    if (!outcome) {
        std::printf("declined %s\n", std::string(failureText(outcome.error().reason)).c_str());
        return 0;
    }
    std::printf("bands");
    for (ColourIndex c : outcome->reading.bands)
        std::printf(" %s", std::string(telvino::ColourNames[c]).c_str());
    std::printf("\n");
    return 0;
}
