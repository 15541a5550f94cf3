// SPDX-License-Identifier: GPL-3.0-or-later
// The photo reader against real photographs whose bands a person labelled:
//   photo_real DIR [--development | --held-out | --all] [-v]
// DIR holds the photos in folders by source and labels.tsv (photo, part,
// bands, certainty, labels, note; a line per part, part 0 for a photo with
// none, "?" for a band that cannot be made out, "disputed: the other
// reading was ..." for a second reading that counts as well). The photos
// themselves stay outside the project; the regression tests carry the few
// they need.
//
// It prints, per source and in all, for the part each photo's reading
// proposes: read right in every band, right in its value bands (the digits
// and the multiplier) only, declined, or wrong in its value; then the same
// for every labelled part, a part read right when any part the reader
// offers matches it, and every part offered that matches no label wrong;
// the error rate of each confidence word; and how each labelled colour was
// read. A doubtful band counts as read when its first choice is right. A
// part the label says is cut off by the frame is right when declined.
// -v adds a line per photo.
//   photo_real DIR --samples FILE [--development | ...]
// writes instead the bands measured on each labelled part, a line each
// (photo, part, body kind, body L a b, band, true colour, L a b, sheen):
// for each label, the split of a body found and the direction that its
// colours fit best, each body and label used once.
//
// The held-out photos are kept aside while the reader is worked on and
// judge it at the end: --development (the default) leaves them out,
// --held-out reads only them.
#include "Decode.h"
#include "Pipeline.h"

#include "ColourTables.h"

#include <functional>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace telvino;

namespace {

// Whole scenes with their crops, so that nothing of a held-out photo's
// part was seen in another.
const std::set<std::string> HeldOut = {
    "bazs/resistors_23.jpg",
    "bazs/resistors_24.jpg",
    "bazs/resistors_25.jpg",
    "bazs/resistors_26.jpg",
    "bazs/resistors_29.jpg",
    "bazs/resistors_30.jpg",
    "bazs/IMG_20130826_111734_RGB.jpg",
    "bazs/IMG_20130826_111809_RGB.jpg",
    "bazs/IMG_20130826_111856_RGB.jpg",
    "bazs/IMG_5284.jpg",
    "bazs/tablet_02.jpg",
    "lucas/scene_14.jpg",
    "lucas/scene_15.jpg",
    "lucas/scene_16.jpg",
    "lucas/scene_17.jpg",
    "lucas/crop_1_3.jpg",
    "lucas/crop_1_4.jpg",
    "lucas/crop_1_5.jpg",
    "lucas/crop_1_7.jpg",
    "lucas/crop_1_11.jpg",
    "lucas/crop_1_12.jpg",
    "lucas/crop_1_13.jpg",
    "lucas/crop_1_16.jpg",
    "lucas/crop_1_17.jpg",
    "wto/4B-47K-T5.jpg",
    "wto/5B-470R-T1.jpg",
    "sourceclimber/r4_gold_brown_red_gray.png",
    "sourceclimber/r4_gold_brown_red_gray_flash.png",
    "sourceclimber/r5_yellow_violet_black_black_brown.png",
    "sourceclimber/r5_yellow_violet_black_black_brown_flash.png",
};

constexpr photo::ColourIndex Unknown = 0xfe; // "?" in a label

using Bands = std::vector<photo::ColourIndex>;

struct Label {
    std::vector<Bands> readings; // the agreed one, then a disputed other
    std::string certainty;
    bool cutOff = false;
};

struct Photo {
    std::string path;
    std::vector<Label> parts; // empty: no part in the photo
};

std::optional<Bands> parseBands(const std::string& text)
{
    Bands out;
    std::istringstream words(text);
    std::string word;
    while (words >> word) {
        if (word == "?") {
            out.push_back(Unknown);
            continue;
        }
        const auto colour = colourNamed(word);
        if (!colour)
            return std::nullopt;
        out.push_back(photo::ColourIndex(indexOf(*colour)));
    }
    if (out.empty())
        return std::nullopt;
    return out;
}

std::vector<std::string> fields(const std::string& line)
{
    std::vector<std::string> out;
    std::size_t from = 0;
    while (true) {
        const std::size_t tab = line.find('\t', from);
        out.push_back(line.substr(from, tab == std::string::npos ? tab : tab - from));
        if (tab == std::string::npos)
            return out;
        from = tab + 1;
    }
}

std::vector<Photo> readLabels(const std::string& dir)
{
    std::ifstream in(dir + "/labels.tsv");
    std::vector<Photo> photos;
    std::map<std::string, std::size_t> index;
    std::string line;
    std::getline(in, line); // the header
    while (std::getline(in, line)) {
        const auto f = fields(line);
        if (f.size() < 6)
            continue;
        auto [it, fresh] = index.emplace(f[0], photos.size());
        if (fresh)
            photos.push_back({f[0], {}});
        Photo& photo = photos[it->second];
        if (f[1] == "0")
            continue;
        Label label;
        if (const auto bands = parseBands(f[2]))
            label.readings.push_back(*bands);
        const std::string disputed = "the other reading was ";
        if (const std::size_t at = f[4].find(disputed); at != std::string::npos)
            if (const auto other = parseBands(f[4].substr(at + disputed.size())))
                label.readings.push_back(*other);
        label.certainty = f[3];
        label.cutOff = f[5].rfind("cut off", 0) == 0;
        if (!label.readings.empty())
            photo.parts.push_back(std::move(label));
    }
    return photos;
}

std::size_t digitCount(photo::MarkingKind kind)
{
    return kind == photo::MarkingKind::R5 ? 3 : 2;
}

// How a reading of a part compares with one of its labels.
enum class Match { All, Value, None };

Match compare(const photo::Candidate& read, const Bands& label)
{
    const std::size_t valueBands = digitCount(read.kind) + 1;
    const bool threeBand = read.kind == photo::MarkingKind::R3;
    if (label.size() < valueBands)
        return Match::None;
    if (label.size() != read.bands.size() && !(threeBand && label.size() == 4))
        return Match::None;
    // A five-band label read as four (or the other way) is another value.
    if ((label.size() == 5) != (read.kind == photo::MarkingKind::R5))
        return Match::None;
    for (std::size_t i = 0; i < valueBands; ++i)
        if (label[i] != Unknown && label[i] != read.bands[i])
            return Match::None;
    for (std::size_t i = valueBands; i < label.size(); ++i)
        if (label[i] != Unknown && (i >= read.bands.size() || label[i] != read.bands[i]))
            return Match::Value;
    return Match::All;
}

Match compare(const photo::Candidate& read, const Label& label)
{
    Match best = Match::None;
    for (const Bands& l : label.readings) {
        const Match m = compare(read, l);
        if (m == Match::All || (m == Match::Value && best == Match::None))
            best = m;
    }
    return best;
}

struct Tally {
    int right = 0, value = 0, declined = 0, wrong = 0;
    int total() const { return right + value + declined + wrong; }
    void add(const Tally& t)
    {
        right += t.right;
        value += t.value;
        declined += t.declined;
        wrong += t.wrong;
    }
};

void print(const std::string& label, const Tally& t)
{
    if (t.total() == 0)
        return;
    const double n = t.total();
    std::printf("%-16s %4d  right %5.1f %% (%3d)  value only %5.1f %% (%3d)  declined %5.1f %% "
                "(%3d)  wrong %5.1f %% (%3d)\n",
        label.c_str(), t.total(), 100 * t.right / n, t.right, 100 * t.value / n, t.value,
        100 * t.declined / n, t.declined, 100 * t.wrong / n, t.wrong);
}

std::string names(const photo::Candidate& c)
{
    std::string out;
    for (photo::ColourIndex b : c.bands) {
        out += out.empty() ? "" : " ";
        out += ColourNames[b];
    }
    return out;
}

std::string names(const Bands& bands)
{
    std::string out;
    for (photo::ColourIndex b : bands) {
        out += out.empty() ? "" : " ";
        out += b == Unknown ? std::string("?") : std::string(ColourNames[b]);
    }
    return out;
}

std::string describe(const photo::PartReading& part)
{
    std::string out = names(part.reading);
    char text[64];
    std::snprintf(text, sizeof text, " (value %.2f", part.valueConfidence);
    out += text;
    for (std::size_t i = 0; i < part.bands.size(); ++i)
        if (photo::inDoubt(part.bands[i])) {
            const photo::BandConfidence& b = part.bands[i];
            std::snprintf(text, sizeof text, "; band %zu %.2f or %s %.2f", i + 1, b.confidence,
                b.other == photo::NoBand ? "none" : ColourNames[b.other].data(), b.otherConfidence);
            out += text;
        }
    return out + ")";
}

struct WordTally {
    int right = 0, wrong = 0;
};

// How unlike a band is to a colour: a wide, heavy-tailed distance to the
// colour's prototype under the balance found, for matching, not reading.
double unlike(const photo::Segment& s, photo::ColourIndex c)
{
    if (c == Unknown)
        return 0;
    return -s.logLikelihood[photo::AsBalanced][c];
}

int writeSamples(const std::vector<Photo>& photos, const std::string& dir,
    const std::function<bool(const Photo&)>& wanted, const char* file)
{
    std::FILE* out = std::fopen(file, "w");
    if (!out)
        return 1;
    int written = 0;
    for (const Photo& photo : photos) {
        if (!wanted(photo) || photo.parts.empty())
            continue;
        const std::string path = dir + "/" + photo.path;
        const auto bytes = photo::readWholeFile(path.c_str());
        if (!bytes)
            continue;
        const auto decoded = photo::decodeImage(*bytes);
        if (!decoded)
            continue;
        const cv::Mat rgb(decoded->height, decoded->width, CV_8UC3,
            const_cast<std::uint8_t*>(decoded->pixels.data()));
        struct Seen {
            photo::Profile profile;
            std::vector<photo::Split> splits;
        };
        std::vector<Seen> seen;
        for (const photo::Body& found : photo::findBodies(rgb)) {
            const photo::Body body = photo::refineBody(rgb, found);
            photo::Strip strip = photo::straighten(rgb, body);
            Seen s;
            s.profile = photo::takeProfile(strip, rgb, body);
            s.splits = photo::splitBands(s.profile);
            seen.push_back(std::move(s));
        }
        struct Fit {
            double cost;
            std::size_t label, body, split;
            bool reversed;
        };
        std::vector<Fit> fits;
        for (std::size_t l = 0; l < photo.parts.size(); ++l) {
            const Bands& truth = photo.parts[l].readings.front();
            for (std::size_t b = 0; b < seen.size(); ++b)
                for (std::size_t k = 0; k < seen[b].splits.size(); ++k) {
                    const auto& bands = seen[b].splits[k].bands;
                    if (bands.size() != truth.size())
                        continue;
                    for (bool reversed : {false, true}) {
                        double cost = 0;
                        for (std::size_t i = 0; i < truth.size(); ++i)
                            cost += unlike(bands[reversed ? bands.size() - 1 - i : i], truth[i]);
                        fits.push_back({cost / double(truth.size()), l, b, k, reversed});
                    }
                }
        }
        std::sort(
            fits.begin(), fits.end(), [](const Fit& a, const Fit& b) { return a.cost < b.cost; });
        std::vector<bool> labelDone(photo.parts.size()), bodyDone(seen.size());
        for (const Fit& f : fits) {
            if (labelDone[f.label] || bodyDone[f.body] || f.cost > 20)
                continue;
            labelDone[f.label] = bodyDone[f.body] = true;
            const Bands& truth = photo.parts[f.label].readings.front();
            const photo::Profile& profile = seen[f.body].profile;
            const auto& bands = seen[f.body].splits[f.split].bands;
            for (std::size_t i = 0; i < truth.size(); ++i) {
                if (truth[i] == Unknown)
                    continue;
                const photo::Segment& s = bands[f.reversed ? bands.size() - 1 - i : i];
                std::fprintf(out, "%s\t%zu\t%d\t%.1f %.1f %.1f\t%zu\t%s\t%.1f %.1f %.1f\t%.3f\n",
                    photo.path.c_str(), f.label + 1, profile.bodyKind, profile.body[0],
                    profile.body[1], profile.body[2], i + 1, ColourNames[truth[i]].data(), s.lab[0],
                    s.lab[1], s.lab[2], std::log(std::max(s.sheen, 0.05f)));
                ++written;
            }
        }
    }
    std::fclose(out);
    std::printf("%d bands written to %s\n", written, file);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s DIR [--development | --held-out | --all] [-v]\n", argv[0]);
        return 2;
    }
    const std::string dir = argv[1];
    enum class Set { Development, HeldOut, All } set = Set::Development;
    bool verbose = false;
    const char* samples = nullptr;
    for (int i = 2; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (a == "--samples" && i + 1 < argc)
            samples = argv[++i];
        if (a == "--held-out")
            set = Set::HeldOut;
        else if (a == "--all")
            set = Set::All;
        else if (a == "--development")
            set = Set::Development;
        else if (a == "-v")
            verbose = true;
    }
    const std::vector<Photo> photos = readLabels(dir);
    if (photos.empty()) {
        std::fprintf(stderr, "no labelled photos in %s\n", dir.c_str());
        return 1;
    }

    auto wanted = [&](const Photo& photo) {
        const bool held = HeldOut.count(photo.path) > 0;
        return !((set == Set::Development && held) || (set == Set::HeldOut && !held));
    };
    if (samples)
        return writeSamples(photos, dir, wanted, samples);

    std::map<std::string, Tally> byPhoto, byPart;
    std::map<std::string, WordTally> words;
    std::array<WordTally, 6> bins{};
    // Rows: the labelled colour; columns: the colour read, 12 for a band the
    // reader has nowhere (no part offered, or one of fewer bands).
    std::array<std::array<int, 13>, 12> confusion{};
    int photosRead = 0;
    for (const Photo& photo : photos) {
        const bool held = HeldOut.count(photo.path) > 0;
        if ((set == Set::Development && held) || (set == Set::HeldOut && !held))
            continue;
        ++photosRead;
        const std::string source = photo.path.substr(0, photo.path.find('/'));
        const std::string path = dir + "/" + photo.path;
        const photo::Outcome outcome = photo::readFile(path.c_str(), {});
        std::vector<const photo::PartReading*> offered;
        if (outcome) {
            offered.push_back(&*outcome);
            for (const photo::PartReading& p : outcome->otherParts)
                offered.push_back(&p);
        }

        // The proposal.
        Tally one;
        if (!outcome) {
            const bool cutOff = !photo.parts.empty()
                && std::all_of(photo.parts.begin(), photo.parts.end(),
                    [](const Label& l) { return l.cutOff; });
            if (photo.parts.empty() || cutOff)
                ++one.right;
            else
                ++one.declined;
        } else {
            Match best = Match::None;
            for (const Label& l : photo.parts) {
                const Match m = compare(outcome->reading, l);
                if (m == Match::All || (m == Match::Value && best == Match::None))
                    best = m;
            }
            (best == Match::All ? one.right : best == Match::Value ? one.value : one.wrong)++;
        }
        byPhoto[source].add(one);

        // Every part: each label against the parts offered.
        Tally parts;
        std::vector<bool> used(offered.size(), false);
        if (photo.parts.empty() && offered.empty())
            ++parts.right;
        for (const Label& label : photo.parts) {
            int found = -1;
            Match how = Match::None;
            for (std::size_t k = 0; k < offered.size(); ++k) {
                if (used[k])
                    continue;
                const Match m = compare(offered[k]->reading, label);
                if (m != Match::None && (found < 0 || (m == Match::All && how != Match::All))) {
                    found = int(k);
                    how = m;
                }
            }
            if (found >= 0) {
                used[std::size_t(found)] = true;
                (how == Match::All ? parts.right : parts.value)++;
            } else if (label.cutOff) {
                ++parts.right;
            } else {
                ++parts.declined;
            }
            // The confusion: the offered part most like the label, or none.
            const Bands& truth = label.readings.front();
            const photo::PartReading* like = nullptr;
            int likeness = 1;
            for (const photo::PartReading* p : offered) {
                int same = 0;
                for (std::size_t i = 0; i < truth.size() && i < p->reading.bands.size(); ++i)
                    same += truth[i] == p->reading.bands[i];
                if (same > likeness || (!like && same == likeness && same > 1)) {
                    like = p;
                    likeness = same;
                }
            }
            for (std::size_t i = 0; i < truth.size(); ++i) {
                if (truth[i] == Unknown)
                    continue;
                const int read
                    = like && i < like->reading.bands.size() ? like->reading.bands[i] : 12;
                ++confusion[truth[i]][std::size_t(read)];
            }
        }
        for (std::size_t k = 0; k < offered.size(); ++k) {
            const bool matched = used[k];
            const double v = offered[k]->valueConfidence;
            const std::size_t bin = v >= 0.99 ? 5
                : v >= 0.95                   ? 4
                : v >= 0.9                    ? 3
                : v >= 0.8                    ? 2
                : v >= 0.7                    ? 1
                                              : 0;
            (matched ? bins[bin].right : bins[bin].wrong)++;
            WordTally& w = words[std::string(photo::confidenceWord(offered[k]->valueConfidence))];
            (matched ? w.right : w.wrong)++;
            if (!matched)
                ++parts.wrong;
        }
        byPart[source].add(parts);

        if (verbose) {
            const char* verdict = one.right ? "right"
                : one.value                 ? "value"
                : one.declined              ? "declined"
                                            : "WRONG";
            std::printf("%-8s %s%s\n", verdict, photo.path.c_str(), held ? " (held out)" : "");
            for (const Label& l : photo.parts)
                std::printf("           label  %s [%s]%s\n", names(l.readings.front()).c_str(),
                    l.certainty.c_str(), l.cutOff ? " cut off" : "");
            if (!outcome)
                std::printf("           declined: %s\n",
                    std::string(photo::failureText(outcome.error().reason)).c_str());
            for (std::size_t k = 0; k < offered.size(); ++k)
                std::printf("           %s %s\n", used[k] ? "read " : "extra",
                    describe(*offered[k]).c_str());
        }
    }

    std::printf("%d photos\n\nThe part each photo's reading proposes:\n", photosRead);
    Tally all;
    for (const auto& [source, t] : byPhoto) {
        print(source, t);
        all.add(t);
    }
    print("all", all);
    std::printf("\nEvery labelled part (wrong: parts offered that match no label):\n");
    Tally allParts;
    for (const auto& [source, t] : byPart) {
        print(source, t);
        allParts.add(t);
    }
    print("all", allParts);
    std::printf("\nParts offered, by confidence word: right value (any label) / wrong\n");
    for (const auto& [word, w] : words)
        std::printf("  %-18s %4d right %4d wrong  (%.1f %% wrong)\n", word.c_str(), w.right,
            w.wrong, w.right + w.wrong ? 100.0 * w.wrong / (w.right + w.wrong) : 0.0);
    std::printf("\nParts offered, by the value's confidence: right / wrong\n");
    const char* binNames[] = {
        "below 0.7", "0.7 to 0.8", "0.8 to 0.9", "0.9 to 0.95", "0.95 to 0.99", "0.99 and above"};
    for (std::size_t b = 0; b < bins.size(); ++b)
        std::printf("  %-18s %4d right %4d wrong\n", binNames[b], bins[b].right, bins[b].wrong);
    std::printf("\nLabelled colour (rows) as read (columns by number; - no band read):\n%-16s", "");
    for (std::size_t c = 0; c < 12; ++c)
        std::printf(" %4zu", c);
    std::printf("    -\n");
    for (std::size_t r = 0; r < 12; ++r) {
        int n = 0;
        for (int v : confusion[r])
            n += v;
        if (n == 0)
            continue;
        std::printf("%2zu %s%*s", r, ColourNames[r].data(),
            int(13 - std::string_view(ColourNames[r]).size()
                + std::count_if(ColourNames[r].begin(), ColourNames[r].end(),
                    [](char ch) { return (ch & 0xc0) == 0x80; })),
            "");
        for (int v : confusion[r])
            std::printf(" %4d", v);
        std::printf("\n");
    }
    return 0;
}
