// SPDX-License-Identifier: GPL-3.0-or-later
#include "Lab.h"
#include "Pipeline.h"

#include "ColourTables.h"
#include "StandardSeries.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <numbers>
#include <numeric>
#include <span>

namespace telvino::photo {
namespace {

constexpr ColourIndex indexOf(std::string_view name)
{
    for (std::size_t i = 0; i < ColourNames.size(); ++i)
        if (ColourNames[i] == name)
            return ColourIndex(i);
    throw "not a colour of the vocabulary";
}

constexpr ColourIndex Black = indexOf(colour::Black), Brown = indexOf(colour::Brown),
                      Red = indexOf(colour::Red), Orange = indexOf(colour::Orange),
                      Yellow = indexOf(colour::Yellow), Green = indexOf(colour::Green),
                      Blue = indexOf(colour::Blue), Violet = indexOf(colour::Violet),
                      Grey = indexOf(colour::Grey), White = indexOf(colour::White),
                      Gold = indexOf(colour::Gold), Silver = indexOf(colour::Silver);
static_assert(ColourNames.size() == ColourCount);

// How each colour's paint looks on a balanced photo, away from the
// highlight: CIELAB and how far each of L, a and b strays over all photos,
// and the logarithm of its sheen (lightness spread across the band,
// relative to the body's) with its spread. Metals shine; black shows the
// highlight most of the paints. Measured on real photos (photo_real
// --samples on the development photos: robust medians and spreads, those
// far from the rest left out), where a colour had few there beside the
// generated photos' figures (photo_inspect --stats, seeds 3000 to 3799);
// silver, which no development photo shows, from the generated ones alone.
struct Prototype {
    ColourIndex colour;
    cv::Vec3f lab;
    float spreadL;
    float spreadA;
    float spreadB;
    float sheen;
    float sheenAbove; // the spread of sheens above `sheen`, and below
    float sheenBelow;
};
constexpr double Tail = 5;

// A paint shines little more than the body does, if ever, but may shine
// much less where the band lies in shade: its sheen strays far below its
// middle and hardly above. A metal strays either way.
const std::array<Prototype, ColourCount> Prototypes{{
    {Black, {12, 1, -2}, 7, 3, 6, 0.4f, 0.35f, 0.55f},
    {Brown, {32, 17, 16}, 6, 6, 8, 0.1f, 0.35f, 0.4f},
    {Red, {45, 54, 34}, 6, 10, 11, -0.15f, 0.3f, 0.38f},
    {Orange, {60.5f, 43, 55}, 6.5f, 10, 11, -0.25f, 0.26f, 0.36f},
    {Yellow, {80, 0, 70}, 8, 6, 13, -0.13f, 0.24f, 0.44f},
    {Green, {35, -27, 20}, 9, 8, 7, 0.1f, 0.3f, 0.35f},
    {Blue, {31, 22, -49}, 6, 6, 11, 0.2f, 0.35f, 0.4f},
    {Violet, {37, 33, -28}, 9, 9, 11, 0.3f, 0.35f, 0.4f},
    {Grey, {58, 1, 3}, 8, 3, 7, -0.0f, 0.3f, 0.35f},
    {White, {92, -0.5f, 4}, 7, 3, 10, -0.32f, 0.3f, 0.7f},
    {Gold, {60, 7, 38}, 11, 4.5f, 11, 0.5f, 0.42f, 0.4f},
    {Silver, {72.2f, 0, -1.5f}, 9.6f, 3, 5.9f, 0.62f, 0.3f, 0.3f},
}};

// How far the balance misses, photo to photo: the exposure as a factor on
// L + 16 (light scales, it does not add), the saturation on a and b; both
// log-normal around the balance as found. Under one light the paints stray
// less than over all photos: what the lights share is taken out.
constexpr double ExposureStep = 0.06, ExposureSpread = 0.12;
constexpr double SaturationStep = 0.08, SaturationSpread = 0.17;
constexpr double SharedShareL = 0.7, SharedShareAb = 0.85;

// The veil as a share of the scene's light added to every colour, and how
// often photos carry it.
constexpr std::array<double, VeilSteps> Veils{0.0, 0.05, 0.12};
constexpr std::array<double, VeilSteps> VeilLogPriors{0.0, -1.2, -2.4};

struct Light {
    double exposure, saturation, veil, logPrior;
};

const std::array<Light, LightCount>& lights()
{
    static const std::array<Light, LightCount> grid = [] {
        std::array<Light, LightCount> g{};
        double sum = 0;
        for (int v = 0; v < VeilSteps; ++v)
            for (int e = 0; e < ExposureSteps; ++e)
                for (int s = 0; s < SaturationSteps; ++s) {
                    const double le = ExposureStep * (e - ExposureSteps / 2);
                    const double ls = std::log1p(SaturationStep * (s - SaturationSteps / 2));
                    Light& l = g[std::size_t((v * ExposureSteps + e) * SaturationSteps + s)];
                    l.exposure = std::exp(le);
                    l.saturation = std::exp(ls);
                    l.veil = Veils[std::size_t(v)];
                    l.logPrior = VeilLogPriors[std::size_t(v)]
                        - 0.5
                            * (le * le / (ExposureSpread * ExposureSpread)
                                + ls * ls / (SaturationSpread * SaturationSpread));
                    sum += std::exp(l.logPrior);
                }
        for (Light& l : g)
            l.logPrior -= std::log(sum);
        return g;
    }();
    return grid;
}

// How a paint looks under a light of the grid.
cv::Vec3d seenUnder(const Light& light, const cv::Vec3f& lab)
{
    const double l = std::max(0.0, (lab[0] + 16) * light.exposure - 16);
    // The veil adds light: luminance mixes linearly, and the colour's share
    // of it falls.
    const double y = std::pow((l + 16) / 116, 3);
    const double veiled = (1 - light.veil) * y + light.veil;
    const double chroma = (1 - light.veil) * std::pow(y / veiled, 2.0 / 3.0);
    return {116 * std::cbrt(veiled) - 16, lab[1] * light.saturation * chroma,
        lab[2] * light.saturation * chroma};
}

// Gold has a second look: under soft light or a phone's it often shows
// hardly yellower than grey, only its sheen telling it from a paint (seen on
// real photos). Weighed beside its usual look at this share.
const Prototype DullGold{Gold, {64, 3, 12}, 10, 3.5f, 9, 0.6f, 0.45f, 0.3f};
constexpr double DullGoldShare = 0.35;

// How each paint looks under each light of the grid; the last, dull gold.
const std::array<std::array<cv::Vec3d, ColourCount + 1>, LightCount>& seenPaints()
{
    static const auto table = [] {
        std::array<std::array<cv::Vec3d, ColourCount + 1>, LightCount> t{};
        for (int i = 0; i < LightCount; ++i) {
            const Light& light = lights()[std::size_t(i)];
            for (std::size_t c = 0; c < ColourCount; ++c)
                t[std::size_t(i)][Prototypes[c].colour] = seenUnder(light, Prototypes[c].lab);
            t[std::size_t(i)][ColourCount] = seenUnder(light, DullGold.lab);
        }
        return t;
    }();
    return table;
}

bool contains(std::span<const std::uint16_t> values, unsigned v)
{
    return std::find(values.begin(), values.end(), v) != values.end();
}

constexpr double Impossible = -std::numeric_limits<double>::infinity();

// The logarithm of the sum of the exponentials of `values`, which are
// logarithms themselves, kept from overflowing by the largest.
double logSumExp(std::span<const double> values)
{
    const double peak = *std::max_element(values.begin(), values.end());
    double sum = 0;
    for (double v : values)
        sum += std::exp(v - peak);
    return peak + std::log(sum);
}

// Parts with no tolerance band (±20 %), against the four-band parts whose
// tolerance shares sum to one.
constexpr double ThreeBandShare = 0.06;

double toleranceShare(MarkingKind kind, ColourIndex c)
{
    // What a tolerance band of each kind is, among parts on a bench.
    if (kind == MarkingKind::R4) {
        switch (c) {
        case Gold: return 0.62;
        case Silver: return 0.14;
        case Brown: return 0.11;
        case Red: return 0.08;
        case Green:
        case Blue:
        case Violet:
        case Grey: return 0.0125;
        default: return 0;
        }
    }
    switch (c) {
    case Brown: return 0.55;
    case Red: return 0.15;
    case Green: return 0.08;
    case Blue: return 0.06;
    case Violet: return 0.05;
    case Grey: return 0.02;
    case Gold: return 0.1;
    case Silver: return 0.02;
    default: return 0;
    }
}

double multiplierShare(MarkingKind kind, ColourIndex c)
{
    switch (c) {
    case Black: return 0.14;
    case Brown:
    case Red:
    case Orange: return 0.16;
    case Yellow: return 0.14;
    // A five-band part's three digits make each multiplier ten times a
    // four-band part's value: hardly any carries ten megohms and more.
    case Green: return kind == MarkingKind::R5 ? 0.06 : 0.1;
    case Blue: return kind == MarkingKind::R5 ? 0.005 : 0.06;
    case Violet: return kind == MarkingKind::R5 ? 0.002 : 0.02;
    // Parts without a tolerance band are of ten ohms and more.
    case Gold: return kind == MarkingKind::R3 ? 0 : 0.05;
    case Silver: return kind == MarkingKind::R3 ? 0 : 0.01;
    default: return 0;
    }
}

// How far bands painted alike stray from each other on one photo: a
// maker's shade differs from the prototype, but all the bands of one colour
// carry the same shade. L, a, b and the logarithm of the sheen, as standard
// deviations of one band from its fellows; black takes the highlight,
// metals their glints. Measured on generated photos the benchmark never
// uses, and widened for light that falls unevenly along a real body: a
// paint's sheen strays from its fellows' as far as on real photos (the
// development photos' bands painted alike, a heavy-tailed spread of 0.34)
// and a little further, since one band may catch the highlight that the
// next one misses.
struct Fellowship {
    double l, a, b, sheen;
};
Fellowship fellowship(ColourIndex c)
{
    if (c == Black)
        return {5.5, 3.5, 6.0, 0.35};
    if (c == Gold || c == Silver)
        return {6.0, 3.0, 6.0, 0.4};
    return {3.0, 2.5, 3.0, 0.4};
}

// The logarithm of the Student-t density's constant in four dimensions,
// five degrees of freedom, which colourLikelihoods leaves out.
constexpr double TConstant = -3.34;

// Weights of the evidence beside the colours, and how sharp the
// probabilities are; tuned on generated photos the benchmark never sees.
constexpr double GapWeight = 3.0;
constexpr double MissedBandWeight = 4.0;
constexpr double EndWeight = 2.0;
constexpr double DoubtWeight = 2.0;
// A band may have gone unseen between two value bands whose pitch is this
// many times another's, and before the tolerance band whose pitch is this
// many times the value bands'.
constexpr double ValuePitchDoubt = 1.5;
constexpr double ToleranceGapDoubt = 2.0;
constexpr double GlareDoubt = 1.0;
constexpr double Temperature = 1.0;
constexpr int ColoursPerBand = 4;
// A marking hardly any part carries (a value in no series with a rare
// multiplier and tolerance, a silver multiplier on a part with no tolerance
// band) is a misreading, not a reading: stray glints and fibres give them.
constexpr double LeastPrior = -12.5;
constexpr double LeastColourFit = -4.5, ColourFitScale = 0.6;
// How often a part's metal tolerance band goes unseen where its other
// three show.
constexpr double LogHiddenMetal = -1.4;

// The colour evidence for one way of colouring a split's bands (`colours`,
// in the split's order): bands of one colour are judged together, their
// shared shade once against the prototype and each against its fellows, so
// that three bands that measure alike are read alike and two that differ
// are not taken for one paint; and all of them under one light, averaged
// over the lights. Relative to the bands' evidence for any colour as the
// balance found it (`logNormaliser`), as a posterior is.
double jointColourScore(
    const std::vector<Segment>& split, std::span<const ColourIndex> colours, double logNormaliser)
{
    const std::size_t n = colours.size();
    double score = -logNormaliser;
    // Each group's share of the evidence under each light.
    std::array<double, LightCount> underLight{};
    for (int t = 0; t < LightCount; ++t)
        underLight[std::size_t(t)] = lights()[std::size_t(t)].logPrior;
    std::array<bool, 8> done{};
    for (std::size_t i = 0; i < n; ++i) {
        if (done[i])
            continue;
        const ColourIndex c = colours[i];
        std::array<const Segment*, 8> group{};
        std::size_t k = 0;
        for (std::size_t j = i; j < n; ++j)
            if (colours[j] == c) {
                done[j] = true;
                group[k++] = &split[j];
            }
        cv::Vec3d mean(0, 0, 0);
        double meanSheen = 0;
        for (std::size_t g = 0; g < k; ++g) {
            for (int t = 0; t < LightCount; ++t)
                underLight[std::size_t(t)]
                    += group[g]->logLikelihood[std::size_t(t)][c] / double(k);
            mean += cv::Vec3d(group[g]->lab);
            meanSheen += std::log(std::max(group[g]->sheen, 0.05f));
        }
        score += TConstant;
        if (k == 1)
            continue;
        mean /= double(k);
        meanSheen /= double(k);
        const Fellowship f = fellowship(c);
        for (double sd : {f.l, f.a, f.b, f.sheen})
            score -= 0.5 * double(k - 1) * std::log(2 * std::numbers::pi * sd * sd)
                + 0.5 * std::log(double(k));
        for (std::size_t g = 0; g < k; ++g) {
            const cv::Vec3d d = cv::Vec3d(group[g]->lab) - mean;
            const double ds = std::log(std::max(group[g]->sheen, 0.05f)) - meanSheen;
            const double d2 = d[0] * d[0] / (f.l * f.l) + d[1] * d[1] / (f.a * f.a)
                + d[2] * d[2] / (f.b * f.b) + ds * ds / (f.sheen * f.sheen);
            // Heavy tails, as for the prototypes: one band caught by a
            // glint weighs no more than a few.
            score -= 0.5 * (Tail + 4) * std::log1p(d2 / Tail);
        }
    }
    return score + logSumExp(underLight);
}

} // namespace

// How much more brightly a saturated body's bands may be lit than its
// balance says, each as likely: a body the camera saturated may have been
// lit five times as brightly as it needed.
constexpr std::array<double, 5> Brighter{1.0, 1.5, 2.25, 3.4, 5.0};

SaturatedLook saturatedLook(const cv::Vec3f& clipAt)
{
    SaturatedLook look;
    look.seen.resize(Brighter.size() * LightCount);
    for (std::size_t k = 0; k < Brighter.size(); ++k)
        for (int t = 0; t < LightCount; ++t)
            for (std::size_t c = 0; c <= ColourCount; ++c) {
                const cv::Vec3d seen = seenPaints()[std::size_t(t)][c];
                cv::Vec3f linear = linearOfLab(cv::Vec3f(seen)) * float(Brighter[k]);
                for (int i = 0; i < 3; ++i)
                    linear[i] = std::min(linear[i], clipAt[i]);
                look.seen[k * LightCount + std::size_t(t)][c] = cv::Vec3d(labOfLinear(linear));
            }
    return look;
}

ColourEvidence colourLikelihoods(const cv::Vec3f& lab, float sheen, const SaturatedLook* saturated)
{
    const double shine = std::log(std::max(sheen, 0.05f));
    auto likelihood = [&](const Prototype& p, const cv::Vec3d& seen) {
        const double spreadL = p.spreadL * SharedShareL, spreadA = p.spreadA * SharedShareAb,
                     spreadB = p.spreadB * SharedShareAb;
        const double dl = (lab[0] - seen[0]) / spreadL, da = (lab[1] - seen[1]) / spreadA,
                     db = (lab[2] - seen[2]) / spreadB,
                     ds = (shine - p.sheen) / (shine > p.sheen ? p.sheenAbove : p.sheenBelow);
        // A split normal's spread for its constant: the mean of its two.
        const double sheenSpread = 0.5 * (p.sheenAbove + p.sheenBelow);
        // Heavy tails: a band far from every paint (a glint, a shadow) says
        // little, so what real parts carry decides instead.
        const double d2 = dl * dl + da * da + db * db + ds * ds;
        return -0.5 * (Tail + 4) * std::log1p(d2 / Tail)
            - std::log(spreadL * spreadA * spreadB * sheenSpread);
    };
    auto underLight = [&](const std::array<cv::Vec3d, ColourCount + 1>& seen) {
        std::array<double, ColourCount> out;
        for (const Prototype& p : Prototypes)
            out[p.colour] = likelihood(p, seen[p.colour]);
        const double usual = std::log(1 - DullGoldShare) + out[Gold];
        const double dull = std::log(DullGoldShare) + likelihood(DullGold, seen[ColourCount]);
        out[Gold] = logSumExp(std::array{usual, dull});
        return out;
    };
    ColourEvidence out{};
    for (int t = 0; t < LightCount; ++t) {
        if (!saturated) {
            out[std::size_t(t)] = underLight(seenPaints()[std::size_t(t)]);
            continue;
        }
        std::array<std::array<double, ColourCount>, Brighter.size()> each;
        for (std::size_t k = 0; k < Brighter.size(); ++k)
            each[k] = underLight(saturated->seen[k * LightCount + std::size_t(t)]);
        for (std::size_t c = 0; c < ColourCount; ++c) {
            std::array<double, Brighter.size()> colour;
            for (std::size_t k = 0; k < Brighter.size(); ++k)
                colour[k] = each[k][c];
            out[std::size_t(t)][c] = logSumExp(colour) - std::log(double(Brighter.size()));
        }
    }
    return out;
}

double markingPrior(MarkingKind kind, std::span<const ColourIndex> bands)
{
    const std::size_t n = kind == MarkingKind::R5 ? 5 : kind == MarkingKind::R4 ? 4 : 3;
    const std::size_t digits = kind == MarkingKind::R5 ? 3 : 2;
    if (bands.size() != n)
        return Impossible;
    unsigned mantissa = 0;
    for (std::size_t i = 0; i < digits; ++i) {
        if (bands[i] > White)
            return Impossible; // a metal is no digit
        mantissa = mantissa * 10 + bands[i];
    }
    if (bands[0] == Black)
        return Impossible;
    const double multiplier = multiplierShare(kind, bands[digits]);
    // A part without a tolerance band is rare beside the four-band ones.
    const double tolerance
        = kind == MarkingKind::R3 ? ThreeBandShare : toleranceShare(kind, bands[n - 1]);
    if (multiplier == 0 || tolerance == 0)
        return Impossible;
    double series;
    if (kind != MarkingKind::R5) {
        if (contains(seriesMantissas(Series::E12), mantissa))
            series = 0.7 / 12;
        else if (contains(seriesMantissas(Series::E24), mantissa))
            series = 0.27 / 12;
        else
            series = 0.03 / 66;
    } else {
        if (mantissa % 10 == 0 && contains(seriesMantissas(Series::E24), mantissa / 10))
            series = 0.45 / 24;
        else if (contains(seriesMantissas(Series::E96), mantissa))
            series = 0.5 / 90;
        else
            series = 0.05 / 786;
    }
    return std::log(series) + std::log(multiplier) + std::log(tolerance);
}

std::vector<ScoredReading> scoreReadings(const std::vector<Split>& splits, const Profile& profile)
{
    std::map<std::pair<MarkingKind, std::vector<ColourIndex>>, ScoredReading> best;
    // A pale body that the light saturated all over still shows its bands
    // darker through the glare: there the glare hides none.
    const bool blown = blownAllOver(profile);
    for (std::size_t s = 0; s < splits.size(); ++s) {
        const auto& split = splits[s].bands;
        const std::size_t n = split.size();
        if (n < 3 || n > 5)
            continue;
        // What the split may be read as: every band seen, or, for three, a
        // part with no tolerance band or one whose metal band did not show
        // (soft light can leave gold as pale as the body).
        struct Shape {
            MarkingKind kind;
            ColourIndex hidden;
            double logHidden;
        };
        std::vector<Shape> shapes;
        if (n == 3)
            shapes = {{MarkingKind::R3, NoBand, 0.0}, {MarkingKind::R4, Gold, LogHiddenMetal},
                {MarkingKind::R4, Silver, LogHiddenMetal}};
        else
            shapes = {{n == 4 ? MarkingKind::R4 : MarkingKind::R5, NoBand, 0.0}};
        const bool toleranceSeen = n >= 4;
        // Each band's likeliest few colours under any light, and every way
        // of colouring the split with them, with its evidence.
        double logNormaliser = 0;
        std::vector<std::array<ColourIndex, ColoursPerBand>> top(n);
        for (std::size_t i = 0; i < n; ++i) {
            const auto& ll = split[i].logLikelihood;
            logNormaliser += logSumExp(ll[AsBalanced]) + TConstant;
            std::array<double, ColourCount> anyLight;
            anyLight.fill(-std::numeric_limits<double>::infinity());
            for (int t = 0; t < LightCount; ++t)
                for (int c = 0; c < ColourCount; ++c)
                    anyLight[std::size_t(c)] = std::max(anyLight[std::size_t(c)],
                        ll[std::size_t(t)][std::size_t(c)] + lights()[std::size_t(t)].logPrior);
            std::array<ColourIndex, ColourCount> order;
            std::iota(order.begin(), order.end(), ColourIndex(0));
            std::sort(order.begin(), order.end(),
                [&](ColourIndex a, ColourIndex b) { return anyLight[a] > anyLight[b]; });
            // A band at either end may be the tolerance band, whose gold or
            // silver can look like any pale paint: where neither metal is
            // among its three likeliest colours, the likelier one is weighed
            // there as the fourth.
            if (i == 0 || i + 1 == n) {
                const auto gold = std::find(order.begin(), order.end(), Gold),
                           silver = std::find(order.begin(), order.end(), Silver);
                const auto metal = std::min(gold, silver);
                if (metal - order.begin() >= ColoursPerBand)
                    std::iter_swap(order.begin() + ColoursPerBand - 1, metal);
            }
            std::copy_n(order.begin(), ColoursPerBand, top[i].begin());
        }
        struct Colouring {
            std::vector<ColourIndex> colours; // the split's order
            double score;
        };
        std::vector<Colouring> colourings;
        {
            std::vector<int> pick(n, 0);
            std::vector<ColourIndex> colours(n);
            while (true) {
                for (std::size_t i = 0; i < n; ++i)
                    colours[i] = top[i][std::size_t(pick[i])];
                colourings.push_back({colours, jointColourScore(split, colours, logNormaliser)});
                std::size_t i = 0;
                while (i < n && ++pick[i] == ColoursPerBand)
                    pick[i++] = 0;
                if (i == n)
                    break;
            }
        }
        double bestColouring = -std::numeric_limits<double>::infinity();
        for (const Colouring& c : colourings)
            bestColouring = std::max(bestColouring, c.score);
        for (bool reversed : {false, true}) {
            std::vector<int> order(n);
            std::iota(order.begin(), order.end(), 0);
            if (reversed)
                std::reverse(order.begin(), order.end());
            // The wider gap before the tolerance band.
            std::vector<double> gaps;
            for (std::size_t i = 0; i + 1 < n; ++i) {
                const Segment& a = split[std::size_t(order[i])];
                const Segment& b = split[std::size_t(order[i + 1])];
                gaps.push_back(reversed ? a.start - b.end : b.start - a.end);
            }
            // The gaps between value bands; the last one is the tolerance
            // band's when it was seen.
            std::vector<double> others(gaps.begin(), toleranceSeen ? gaps.end() - 1 : gaps.end());
            std::nth_element(
                others.begin(), others.begin() + std::ptrdiff_t(others.size() / 2), others.end());
            const double usual = std::max(1.0, others[others.size() / 2]);
            const double ratio = std::max(0.5, gaps.back()) / usual;
            double geometry
                = toleranceSeen ? GapWeight * std::clamp(std::log(ratio), -1.0, 1.0) : 0.0;
            // A gap far wider than a band and the gaps beside it more likely
            // holds a band the split missed than a gap painted so.
            double width = 0;
            for (const Segment& b : split)
                width += b.end - b.start;
            width /= double(n);
            for (std::size_t i = 0; i < gaps.size(); ++i) {
                const double allowed = toleranceSeen && i + 1 == gaps.size()
                    ? std::max(3.4 * usual, 3.0 * width)
                    : std::max(2.4 * usual, 1.7 * width);
                if (gaps[i] > allowed)
                    geometry -= MissedBandWeight * std::log(gaps[i] / allowed) + 1.0;
            }
            // Bands are spaced evenly up to the tolerance band's gap: one
            // pitch much wider than another, or a tolerance band's many
            // times the others, is where a band went unseen. Measured from
            // band to band, centre to centre: the blur widens bands and
            // narrows the gaps between them, but moves no centre.
            std::vector<double> pitches;
            for (std::size_t i = 0; i + 1 < n; ++i) {
                const Segment& a = split[std::size_t(order[i])];
                const Segment& b = split[std::size_t(order[i + 1])];
                pitches.push_back(std::abs((a.start + a.end) - (b.start + b.end)) / 2.0);
            }
            std::vector<double> valuePitches(
                pitches.begin(), toleranceSeen ? pitches.end() - 1 : pitches.end());
            const auto [narrowest, widest]
                = std::minmax_element(valuePitches.begin(), valuePitches.end());
            std::vector<double> sortedPitches = valuePitches;
            std::sort(sortedPitches.begin(), sortedPitches.end());
            const double usualPitch = std::max(1.0, sortedPitches[sortedPitches.size() / 2]);
            const double toleranceDoubt
                = toleranceSeen ? std::log(pitches.back() / usualPitch / ToleranceGapDoubt) : 0.0;
            // Glare as wide as a band before the first band or between two
            // may hide one: no colour shows there to say it does not.
            auto glareIn = [&](int from, int to) {
                if (blown)
                    return false;
                int blind = 0;
                for (int c = std::max(from, profile.first); c < std::min(to, profile.last); ++c)
                    blind += underGlare(profile, c);
                return blind >= 0.6 * width;
            };
            const Segment& first = split[std::size_t(order.front())];
            bool hidden
                = reversed ? glareIn(first.end, profile.last) : glareIn(profile.first, first.start);
            for (std::size_t i = 0; i + 1 < n && !hidden; ++i) {
                const Segment& a = split[std::size_t(order[i])];
                const Segment& b = split[std::size_t(order[i + 1])];
                hidden = reversed ? glareIn(b.end, a.start) : glareIn(a.end, b.start);
            }
            const double doubt
                = std::max({0.0, std::log(*widest / std::max(1.0, *narrowest) / ValuePitchDoubt),
                    toleranceDoubt, hidden ? GlareDoubt : 0.0});
            // The first band lies nearer its end of the body than the
            // tolerance band lies to the other.
            const Segment& head = split[std::size_t(order.front())];
            const Segment& tail = split[std::size_t(order.back())];
            const double headRoom = reversed ? profile.last - head.end : head.start - profile.first;
            const double tailRoom = reversed ? tail.start - profile.first : profile.last - tail.end;
            const double slack = std::max(1.0, 0.3 * width);
            geometry += EndWeight
                * std::clamp(
                    std::log((std::max(0.0, tailRoom) + slack) / (std::max(0.0, headRoom) + slack)),
                    -1.0, 1.0);

            // A band that did not show needs room for it beyond the last
            // one seen, more than the first band leaves at its end.
            const bool roomForHidden = tailRoom >= usual + 0.8 * width && tailRoom > headRoom;
            std::vector<ColourIndex> seen(n);
            for (const Colouring& colouring : colourings) {
                for (std::size_t i = 0; i < n; ++i)
                    seen[i] = colouring.colours[std::size_t(order[i])];
                for (const Shape& shape : shapes) {
                    if (shape.hidden != NoBand && !roomForHidden)
                        continue;
                    std::vector<ColourIndex> bands = seen;
                    std::vector<int> segments = order;
                    if (shape.hidden != NoBand) {
                        bands.push_back(shape.hidden);
                        segments.push_back(-1);
                    }
                    const double prior = markingPrior(shape.kind, bands);
                    if (prior < LeastPrior)
                        continue;
                    const double score = (colouring.score + prior + shape.logHidden + geometry
                                             + splits[s].logPenalty)
                        / Temperature;
                    auto key = std::make_pair(shape.kind, bands);
                    auto it = best.find(key);
                    if (it == best.end() || it->second.logScore < score) {
                        ScoredReading r;
                        r.candidate.kind = shape.kind;
                        r.candidate.bands = std::move(bands);
                        r.logScore = score;
                        r.segments = std::move(segments);
                        r.split = int(s);
                        r.doubt = doubt;
                        r.colourFit = colouring.score - bestColouring;
                        r.bandFit = (colouring.score + logNormaliser) / double(n);
                        best[key] = std::move(r);
                    }
                }
            }
        }
    }
    std::vector<ScoredReading> out;
    out.reserve(best.size());
    for (auto& [key, r] : best)
        out.push_back(std::move(r));
    std::sort(out.begin(), out.end(),
        [](const ScoredReading& a, const ScoredReading& b) { return a.logScore > b.logScore; });
    if (out.empty())
        return out;
    const double peak = out.front().logScore;
    double sum = 0;
    for (const auto& r : out)
        sum += std::exp(r.logScore - peak);
    // A reading whose colours fit far worse than the colours the bands look
    // like is of stretches that are no marking (a lead's glints, a fibre):
    // what they look like, no part carries.
    for (auto& r : out)
        r.candidate.confidence = std::exp(r.logScore - peak - DoubtWeight * r.doubt) / sum
            / (1 + std::exp(-(r.colourFit - LeastColourFit) / ColourFitScale));
    return out;
}

} // namespace telvino::photo
