// SPDX-License-Identifier: GPL-3.0-or-later
// The photo reader against generated photos whose bands are known:
//   photo_accuracy FIRST_SEED COUNT [-v]
// prints the share read right, declined, and read wrong with confidence,
// by body, background and framing; -v names every photo not read right.
// With PHOTO_CACHE=DIR in the environment each generated photo is kept in
// DIR and taken from there the next time: drawing costs more than reading.
#include "Pipeline.h"
#include "SynthPhoto.h"

#include "ColourTables.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

using namespace telvino;

namespace {

struct Tally {
    int right = 0, declined = 0, wrong = 0;
    int total() const { return right + declined + wrong; }
};

std::string names(const std::vector<photo::ColourIndex>& bands)
{
    std::string out;
    for (photo::ColourIndex c : bands) {
        out += out.empty() ? "" : " ";
        out += ColourNames[c];
    }
    return out;
}

void print(const char* label, const Tally& t)
{
    if (t.total() == 0)
        return;
    const double n = t.total();
    std::printf("%-12s %5d photos  right %5.1f %%  declined %5.1f %%  wrong %5.1f %%\n", label,
        t.total(), 100 * t.right / n, 100 * t.declined / n, 100 * t.wrong / n);
}

const char* backgroundName(synth::Background b)
{
    switch (b) {
    case synth::Background::Paper: return "paper";
    case synth::Background::GreyMat: return "grey mat";
    case synth::Background::GreenMat: return "green mat";
    case synth::Background::Wood: return "wood";
    case synth::Background::BlueMat: return "blue mat";
    case synth::Background::DarkFabric: return "dark fabric";
    case synth::Background::GreyCard: return "grey card";
    case synth::Background::Perfboard: return "perfboard";
    case synth::Background::GridMat: return "grid mat";
    case synth::Background::Copper: return "copper";
    case synth::Background::Patterned: return "patterned";
    case synth::Background::Panel: return "panel";
    }
    return "";
}

const char* bodyName(synth::BodyPaint b)
{
    switch (b) {
    case synth::BodyPaint::Beige: return "beige";
    case synth::BodyPaint::LightBlue: return "light blue";
    case synth::BodyPaint::DarkBlue: return "dark blue";
    case synth::BodyPaint::Turquoise: return "turquoise";
    case synth::BodyPaint::Mint: return "mint";
    case synth::BodyPaint::DarkGreen: return "dark green";
    case synth::BodyPaint::GreyWhite: return "grey-white";
    }
    return "";
}

// What the tally needs of a photo, written beside its bytes.
struct Cached {
    QByteArray bytes;
    synth::Truth truth;
    int width = 0, height = 0;
};

Cached generated(std::uint64_t seed)
{
    const char* dir = std::getenv("PHOTO_CACHE");
    const std::string base = dir ? std::string(dir) + "/" + std::to_string(seed) : std::string();
    if (dir) {
        std::ifstream facts(base + ".txt"), bytes(base + ".bin", std::ios::binary);
        Cached c;
        int kind = 0, body = 0, background = 0, framing = 0, n = 0;
        if (facts >> c.width >> c.height >> kind >> body >> background >> framing >> n && bytes) {
            c.truth.kind = photo::MarkingKind(kind);
            c.truth.body = synth::BodyPaint(body);
            c.truth.background = synth::Background(background);
            c.truth.framing = synth::Framing(framing);
            for (int i = 0, b = 0; i < n && facts >> b; ++i)
                c.truth.bands.push_back(photo::ColourIndex(b));
            std::stringstream all;
            all << bytes.rdbuf();
            const std::string s = all.str();
            c.bytes = QByteArray(s.data(), qsizetype(s.size()));
            if (int(c.truth.bands.size()) == n && !c.bytes.isEmpty())
                return c;
        }
    }
    synth::Photo p = synth::generate(seed);
    Cached c{p.bytes, p.truth, p.image.width(), p.image.height()};
    if (dir) {
        std::ofstream facts(base + ".txt"), bytes(base + ".bin", std::ios::binary);
        facts << c.width << ' ' << c.height << ' ' << int(c.truth.kind) << ' ' << int(c.truth.body)
              << ' ' << int(c.truth.background) << ' ' << int(c.truth.framing) << ' '
              << c.truth.bands.size();
        for (photo::ColourIndex b : c.truth.bands)
            facts << ' ' << int(b);
        facts << '\n';
        bytes.write(c.bytes.constData(), c.bytes.size());
    }
    return c;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s FIRST_SEED COUNT [-v]\n", argv[0]);
        return 2;
    }
    synth::keepFreedMemory();
    const std::uint64_t first = std::strtoull(argv[1], nullptr, 10);
    const int count = std::atoi(argv[2]);
    const bool verbose = argc > 3 && std::strcmp(argv[3], "-v") == 0;
    Tally all;
    std::map<std::string, Tally> byKind;
    double readSeconds = 0;
    // Every photo's best reading and its margin, right or not, to show what
    // each threshold of confidence would give.
    std::vector<std::pair<double, bool>> margins;
    for (int i = 0; i < count; ++i) {
        const std::uint64_t seed = first + std::uint64_t(i);
        const Cached p = generated(seed);
        const auto started = std::chrono::steady_clock::now();
        const photo::Outcome outcome
            = photo::readBytes({reinterpret_cast<const std::uint8_t*>(p.bytes.constData()),
                                   std::size_t(p.bytes.size())},
                {});
        readSeconds
            += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        const synth::Truth& t = p.truth;
        int verdict; // 0 right, 1 declined, 2 wrong
        std::string said;
        if (!outcome && outcome.error().candidates.size() >= 1) {
            const auto& c = outcome.error().candidates;
            const double margin = c[0].confidence - (c.size() > 1 ? c[1].confidence : 0.0);
            margins.emplace_back(margin, c[0].kind == t.kind && c[0].bands == t.bands);
        } else if (outcome) {
            margins.emplace_back(outcome->reading.confidence,
                outcome->reading.kind == t.kind && outcome->reading.bands == t.bands);
        }
        if (!outcome) {
            verdict = 1;
            said = std::string("declined: ")
                + std::string(photo::failureText(outcome.error().reason));
            for (const auto& c : outcome.error().candidates)
                said += " | " + names(c.bands) + " (" + std::to_string(c.confidence).substr(0, 4)
                    + ")";
        } else {
            const auto& r = outcome->reading;
            verdict = r.kind == t.kind && r.bands == t.bands ? 0 : 2;
            said = names(r.bands) + " (" + std::to_string(r.confidence).substr(0, 4) + ")";
        }
        for (Tally* tally : {&all, &byKind[bodyName(t.body)], &byKind[backgroundName(t.background)],
                 &byKind[t.framing == synth::Framing::TightCrop ? "crop" : "scene"],
                 &byKind[t.kind == photo::MarkingKind::R4 ? "4 bands" : "5 bands"]}) {
            (verdict == 0 ? tally->right : verdict == 1 ? tally->declined : tally->wrong)++;
        }
        if (verbose && verdict != 0)
            std::printf("seed %llu %dx%d %s %s %s: true %s, %s\n",
                static_cast<unsigned long long>(seed), p.width, p.height, bodyName(t.body),
                backgroundName(t.background),
                t.framing == synth::Framing::TightCrop ? "crop" : "scene", names(t.bands).c_str(),
                said.c_str());
    }
    for (const auto& [label, tally] : byKind)
        print(label.c_str(), tally);
    print("all", all);
    for (double threshold : {0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7}) {
        int right = 0, wrong = 0;
        for (const auto& [margin, correct] : margins)
            if (margin >= threshold)
                (correct ? right : wrong)++;
        std::printf("margin >= %.1f: right %5.1f %%  wrong %5.1f %%\n", threshold,
            100.0 * right / count, 100.0 * wrong / count);
    }
    std::printf(
        "reading: %.1f ms a photo on average, decoding included\n", 1000 * readSeconds / count);
    return 0;
}
