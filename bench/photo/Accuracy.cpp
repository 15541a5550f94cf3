// SPDX-License-Identifier: GPL-3.0-or-later
// The photo reader against generated photos whose bands are known:
//   photo_accuracy FIRST_SEED COUNT [--scene NAME] [-v]
// prints the share read right, declined, and read wrong with confidence,
// by body, background and framing; -v names every photo not read right.
// With PHOTO_CACHE=DIR in the environment each generated photo is kept in
// DIR and taken from there the next time: drawing costs more than reading.
//
// Without --scene it counts photos of the classic style, each read right
// when the proposal's kind and bands are its part's. With --scene NAME
// (dome, phone, sorter, bench, small, real-like) it counts parts: each part
// the reader offers (the proposal and the other parts) lies on the photo's
// part whose body holds its centre (the nearest, within a body length);
// a part is right when one offered on it has its kind and bands, right in
// its value when the digits and multiplier are its own (the tolerance band
// aside), declined when none lies on it, and wrong in its value otherwise.
// The proposals alone are counted the same way, a photo each, as a person
// who takes the proposal meets them, and the parts offered on no part. Parts
// the frame cuts off are counted apart ("cut off"): right there is
// declining them. Then each confidence word's error rate on the values.
#include "Pipeline.h"
#include "SynthPhoto.h"

#include "ColourTables.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>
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

void print(const char* label, const Tally& t, const char* unit = "photos")
{
    if (t.total() == 0)
        return;
    const double n = t.total();
    std::printf("%-12s %5d %-6s  right %5.1f %%  declined %5.1f %%  wrong %5.1f %%\n", label,
        t.total(), unit, 100 * t.right / n, 100 * t.declined / n, 100 * t.wrong / n);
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

// A scene's photo kept with the truth of every part: the first line as for
// the classic style, then a line per part (kind, body, cut off, the box's
// eight coordinates, the bands).
std::optional<Cached> cachedScene(const std::string& base)
{
    std::ifstream facts(base + ".txt"), bytes(base + ".bin", std::ios::binary);
    Cached c;
    int kind = 0, body = 0, background = 0, framing = 0, parts = 0;
    if (!(facts >> c.width >> c.height >> background >> framing >> parts) || !bytes)
        return std::nullopt;
    c.truth.background = synth::Background(background);
    c.truth.framing = synth::Framing(framing);
    for (int i = 0; i < parts; ++i) {
        synth::PartTruth p;
        int cut = 0, n = 0;
        if (!(facts >> kind >> body >> cut))
            return std::nullopt;
        p.kind = photo::MarkingKind(kind);
        p.body = synth::BodyPaint(body);
        p.cutOff = cut != 0;
        for (QPointF& q : p.box) {
            double x = 0, y = 0;
            facts >> x >> y;
            q = QPointF(x, y);
        }
        facts >> n;
        for (int k = 0, b = 0; k < n && facts >> b; ++k)
            p.bands.push_back(photo::ColourIndex(b));
        if (int(p.bands.size()) != n)
            return std::nullopt;
        c.truth.parts.push_back(p);
    }
    if (c.truth.parts.empty())
        return std::nullopt;
    c.truth.kind = c.truth.parts.front().kind;
    c.truth.body = c.truth.parts.front().body;
    c.truth.bands = c.truth.parts.front().bands;
    c.truth.box = c.truth.parts.front().box;
    std::stringstream all;
    all << bytes.rdbuf();
    const std::string s = all.str();
    c.bytes = QByteArray(s.data(), qsizetype(s.size()));
    if (c.bytes.isEmpty())
        return std::nullopt;
    return c;
}

Cached generatedScene(std::uint64_t seed, synth::Scene scene)
{
    const char* dir = std::getenv("PHOTO_CACHE");
    const std::string base = dir
        ? std::string(dir) + "/" + std::string(synth::sceneName(scene)) + "-" + std::to_string(seed)
        : std::string();
    if (dir)
        if (auto c = cachedScene(base)) {
            c->truth.scene = scene; // not kept in the file: it is in its name
            return *c;
        }
    synth::Overrides overrides;
    overrides.scene = scene;
    synth::Photo p = synth::generate(seed, overrides);
    Cached c{p.bytes, p.truth, p.image.width(), p.image.height()};
    if (dir) {
        std::ofstream facts(base + ".txt"), bytes(base + ".bin", std::ios::binary);
        facts << c.width << ' ' << c.height << ' ' << int(c.truth.background) << ' '
              << int(c.truth.framing) << ' ' << c.truth.parts.size() << '\n';
        for (const synth::PartTruth& part : c.truth.parts) {
            facts << int(part.kind) << ' ' << int(part.body) << ' ' << int(part.cutOff);
            for (const QPointF& q : part.box)
                facts << ' ' << q.x() << ' ' << q.y();
            facts << ' ' << part.bands.size();
            for (photo::ColourIndex b : part.bands)
                facts << ' ' << int(b);
            facts << '\n';
        }
        bytes.write(c.bytes.constData(), c.bytes.size());
    }
    return c;
}

// Which part a proposal is of: the one whose body holds its centre, else
// the nearest within a body length; -1 for none.
int partOf(const synth::Truth& truth, const photo::PartReading& proposal)
{
    double x = 0, y = 0;
    for (const photo::Point& p : proposal.box) {
        x += p.x / 4;
        y += p.y / 4;
    }
    int best = -1;
    double bestDistance = 1e18;
    for (std::size_t i = 0; i < truth.parts.size(); ++i) {
        const auto& box = truth.parts[i].box;
        const QPointF centre = (box[0] + box[2]) / 2;
        const QPointF along = box[1] - box[0], across = box[3] - box[0];
        const double length = std::hypot(along.x(), along.y());
        const double width = std::hypot(across.x(), across.y());
        const QPointF d(x - centre.x(), y - centre.y());
        const double u = (d.x() * along.x() + d.y() * along.y()) / std::max(length, 1e-9);
        const double v = (d.x() * across.x() + d.y() * across.y()) / std::max(width, 1e-9);
        const bool inside = std::abs(u) <= length / 2 && std::abs(v) <= width / 2;
        const double distance = inside ? 0 : std::hypot(d.x(), d.y());
        if (distance < bestDistance && (inside || distance <= length)) {
            bestDistance = distance;
            best = int(i);
        }
    }
    return best;
}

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

std::string said(const photo::Outcome& outcome)
{
    if (!outcome) {
        std::string text
            = std::string("declined: ") + std::string(photo::failureText(outcome.error().reason));
        for (const auto& c : outcome.error().candidates)
            text += " | " + names(c.bands) + " (" + std::to_string(c.confidence).substr(0, 4) + ")";
        return text;
    }
    const auto& r = outcome->reading;
    return names(r.bands) + " (" + std::to_string(r.confidence).substr(0, 4) + ")";
}

// Whether a reading gives a part's value: its digits and multiplier, the
// tolerance band aside (a three-band reading of a four-band part counts).
bool sameValue(const photo::Candidate& r, const synth::PartTruth& part)
{
    if ((r.kind == photo::MarkingKind::R5) != (part.kind == photo::MarkingKind::R5))
        return false;
    const std::size_t valueBands = part.kind == photo::MarkingKind::R5 ? 4 : 3;
    return r.bands.size() >= valueBands && part.bands.size() >= valueBands
        && std::equal(
            r.bands.begin(), r.bands.begin() + std::ptrdiff_t(valueBands), part.bands.begin());
}

// Right in every band, right in the value only, declined, wrong in the value.
struct ValueTally {
    int right = 0, value = 0, declined = 0, wrong = 0;
    int total() const { return right + value + declined + wrong; }
    void add(int verdict)
    {
        (verdict == 0 ? right : verdict == 1 ? value : verdict == 2 ? declined : wrong)++;
    }
};

void printValue(const char* label, const ValueTally& t, const char* unit)
{
    if (t.total() == 0)
        return;
    const double n = t.total();
    std::printf("%-12s %5d %-6s  right %5.1f %%  value right %5.1f %%  declined %5.1f %%  "
                "value wrong %5.1f %%\n",
        label, t.total(), unit, 100 * t.right / n, 100 * (t.right + t.value) / n,
        100 * t.declined / n, 100 * t.wrong / n);
}

int verdictOf(const photo::PartReading* read, const synth::PartTruth& part)
{
    if (!read)
        return 2;
    if (read->reading.kind == part.kind && read->reading.bands == part.bands)
        return 0;
    return sameValue(read->reading, part) ? 1 : 3;
}

// Reads a photo, adding the time it took to `seconds`.
photo::Outcome timedRead(const QByteArray& bytes, double& seconds)
{
    const auto started = std::chrono::steady_clock::now();
    photo::Outcome outcome = photo::readBytes(
        {reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size())}, {});
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    return outcome;
}

// A scene's photos, counted by part (see the top of this file).
int tallyParts(std::uint64_t first, int count, synth::Scene scene, bool verbose)
{
    ValueTally proposals, parts, cut;
    std::map<std::string, ValueTally> byKind;
    int strays = 0, offeredCount = 0;
    double readSeconds = 0;
    std::vector<std::pair<double, bool>> words; // value confidence, value right
    for (int i = 0; i < count; ++i) {
        const std::uint64_t seed = first + std::uint64_t(i);
        const Cached p = generatedScene(seed, scene);
        const photo::Outcome outcome = timedRead(p.bytes, readSeconds);
        const synth::Truth& t = p.truth;
        std::vector<const photo::PartReading*> offered;
        if (outcome) {
            offered.push_back(&*outcome);
            for (const photo::PartReading& o : outcome->otherParts)
                offered.push_back(&o);
        }
        offeredCount += int(offered.size());
        // Each part offered lies on one part of the photo, if any.
        std::vector<const photo::PartReading*> on(t.parts.size(), nullptr);
        for (const photo::PartReading* r : offered) {
            const int k = partOf(t, *r);
            if (k < 0 || on[std::size_t(k)]) {
                ++strays;
                continue;
            }
            on[std::size_t(k)] = r;
            if (!t.parts[std::size_t(k)].cutOff)
                words.emplace_back(
                    r->valueConfidence, sameValue(r->reading, t.parts[std::size_t(k)]));
        }
        // The proposal as a person sees it: right, or of some other value.
        if (!outcome) {
            proposals.add(2);
        } else {
            const int k = partOf(t, *outcome);
            proposals.add(k < 0 || t.parts[std::size_t(k)].cutOff
                    ? 3
                    : verdictOf(&*outcome, t.parts[std::size_t(k)]));
        }
        for (std::size_t k = 0; k < t.parts.size(); ++k) {
            const synth::PartTruth& part = t.parts[k];
            const int verdict = verdictOf(on[k], part);
            if (part.cutOff) {
                cut.add(verdict == 2 ? 0 : 3);
                continue;
            }
            for (ValueTally* tally :
                {&parts, &byKind[bodyName(part.body)], &byKind[backgroundName(t.background)],
                    &byKind[part.kind == photo::MarkingKind::R4 ? "4 bands" : "5 bands"]})
                tally->add(verdict);
            if (verbose && verdict != 0)
                std::printf("seed %llu part %zu %dx%d %s %s %s: true %s, %s\n",
                    static_cast<unsigned long long>(seed), k + 1, p.width, p.height,
                    bodyName(part.body), backgroundName(t.background),
                    std::string(synth::sceneName(*t.scene)).c_str(), names(part.bands).c_str(),
                    on[k] ? (names(on[k]->reading.bands) + " ("
                        + std::to_string(on[k]->valueConfidence).substr(0, 4) + ")")
                                .c_str()
                          : (outcome ? "none offered on it; proposed elsewhere " + said(outcome)
                                     : said(outcome))
                                .c_str());
        }
    }
    for (const auto& [label, tally] : byKind)
        printValue(label.c_str(), tally, "parts");
    printValue("every part", parts, "parts");
    printValue("cut off", cut, "parts");
    printValue("proposals", proposals, "photos");
    std::printf(
        "parts offered on no part of the photo, or twice on one: %d of %d\n", strays, offeredCount);
    std::printf("parts offered by the value's confidence word: value right / wrong\n");
    for (const char* word : {"emin", "büyük olasılıkla", "emin değil"}) {
        int right = 0, wrong = 0;
        for (const auto& [confidence, correct] : words)
            if (photo::confidenceWord(confidence) == word)
                (correct ? right : wrong)++;
        std::printf("  %-18s %5d %5d  (%.1f %% wrong)\n", word, right, wrong,
            right + wrong ? 100.0 * wrong / (right + wrong) : 0.0);
    }
    std::printf(
        "reading: %.1f ms a photo on average, decoding included\n", 1000 * readSeconds / count);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    bool verbose = false;
    std::optional<synth::Scene> scene;
    for (int i = 3; i < argc; ++i) {
        if (std::strcmp(argv[i], "-v") == 0) {
            verbose = true;
        } else if (std::strcmp(argv[i], "--scene") == 0 && i + 1 < argc) {
            scene = synth::sceneNamed(argv[++i]);
            if (!scene) {
                std::fprintf(stderr, "%s: no scene named %s\n", argv[0], argv[i]);
                return 2;
            }
        } else {
            argc = 0;
        }
    }
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s FIRST_SEED COUNT [--scene NAME] [-v]\n", argv[0]);
        return 2;
    }
    synth::keepFreedMemory();
    const std::uint64_t first = std::strtoull(argv[1], nullptr, 10);
    const int count = std::atoi(argv[2]);
    if (scene)
        return tallyParts(first, count, *scene, verbose);
    Tally all;
    std::map<std::string, Tally> byKind;
    double readSeconds = 0;
    // Every photo's best reading and its margin, right or not, to show what
    // each threshold of confidence would give.
    std::vector<std::pair<double, bool>> margins;
    for (int i = 0; i < count; ++i) {
        const std::uint64_t seed = first + std::uint64_t(i);
        const Cached p = generated(seed);
        const photo::Outcome outcome = timedRead(p.bytes, readSeconds);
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
