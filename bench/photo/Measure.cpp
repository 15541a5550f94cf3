// SPDX-License-Identifier: GPL-3.0-or-later
// What photographs show, measured where their parts lie, in the figures the
// photo generator is fitted to:
//   photo_measure PHOTO_DIR [-v]
// measures every part of real-parts.tsv (beside this source) whose photo
// lies in PHOTO_DIR, with its bands from PHOTO_DIR/labels.tsv: a line per
// part (-v: per band too), then tables by light, colour, background and
// source.
//   photo_measure --synth FIRST_SEED COUNT [SCENE] [-v]
// measures generated photos the same way, each part where its truth says,
// for the same tables to set beside the real ones (SCENE as the generator
// names them; the classic style without).
//   photo_measure --draw PHOTO_DIR OUT_DIR [PHOTO...]
// draws the annotations over each photo (or the ones named), as PNG, to
// check them by eye.
//
// The figures: the body's colour in CIELAB as the camera gave it and as the
// reader's balance sees it; each band's colour the same two ways, its sheen
// (the spread of lightness across it, relative to the body's) and how much
// darker its edges are than its middle, against the body's; the rims where
// a band meets the body (columns off the mix of the two colours, their
// width and lightness); the background's colour, texture and noise; the
// leads' glare; the blur (edge width across the body's sides and along it at
// the bands' edges); the JPEG quality from the file's tables; how much of
// the body is clipped, and its highlight. Each photo's light is named from
// its own figures: over (clipped or washed out), hard (a narrow strong
// highlight), flash (hard, with the highlight on the axis), soft.
#include "Decode.h"
#include "Pipeline.h"
#include "SynthPhoto.h"

#include "ColourTables.h"

#include <opencv2/imgproc.hpp>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <numbers>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

using namespace telvino;

namespace {

constexpr int Unknown = -1; // a band labelled "?"

// --- what is known of each part ----------------------------------------

struct Annotation {
    std::string photo;
    int part = 0;
    cv::Point2f end1, end2;
    float width = 0;
    int first = 1; // the end whose band is read first
};

std::vector<Annotation> readAnnotations(const std::string& path)
{
    std::vector<Annotation> out;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#' || line.rfind("photo\t", 0) == 0)
            continue;
        std::istringstream fields(line);
        Annotation a;
        if (std::getline(fields, a.photo, '\t')
            && fields >> a.part >> a.end1.x >> a.end1.y >> a.end2.x >> a.end2.y >> a.width
                >> a.first)
            out.push_back(a);
        else
            std::fprintf(stderr, "%s: cannot read the line \"%s\"\n", path.c_str(), line.c_str());
    }
    return out;
}

struct Label {
    std::vector<int> bands; // reading order; Unknown for "?"
    bool unsure = false;
};

std::map<std::pair<std::string, int>, Label> readLabels(const std::string& path)
{
    std::map<std::pair<std::string, int>, Label> out;
    std::ifstream in(path);
    std::string line;
    std::getline(in, line); // the header
    while (std::getline(in, line)) {
        std::vector<std::string> fields;
        std::istringstream split(line);
        for (std::string f; std::getline(split, f, '\t');)
            fields.push_back(f);
        if (fields.size() < 4 || fields[2] == "-")
            continue;
        Label label;
        std::istringstream names(fields[2]);
        for (std::string name; names >> name;) {
            int index = Unknown;
            for (std::size_t c = 0; c < ColourNames.size(); ++c)
                if (ColourNames[c] == name)
                    index = int(c);
            label.bands.push_back(index);
        }
        label.unsure = fields[3] == "unsure";
        out[{fields[0], std::atoi(fields[1].c_str())}] = label;
    }
    return out;
}

// --- pixels ---------------------------------------------------------------

std::vector<std::uint8_t> fileBytes(const std::string& path)
{
    const auto bytes = photo::readWholeFile(path.c_str());
    return bytes ? *bytes : std::vector<std::uint8_t>{};
}

std::optional<cv::Mat> decode(const std::vector<std::uint8_t>& bytes)
{
    const auto decoded = photo::decodeImage(bytes);
    if (!decoded)
        return std::nullopt;
    cv::Mat rgb(decoded->height, decoded->width, CV_8UC3,
        const_cast<std::uint8_t*>(decoded->pixels.data()));
    return rgb.clone();
}

cv::Mat labOf(const cv::Mat& rgb)
{
    cv::Mat f, lab;
    rgb.convertTo(f, CV_32FC3, 1.0 / 255.0);
    cv::cvtColor(f, lab, cv::COLOR_RGB2Lab);
    return lab;
}

// The quality a JPEG was written at, from its luminance table against the
// standard one the usual encoders scale (the sum of the entries suffices,
// whatever their order); 0 for a PNG or a table of another kind.
int jpegQuality(const std::vector<std::uint8_t>& bytes)
{
    static const int standard[64] = {16, 11, 10, 16, 24, 40, 51, 61, 12, 12, 14, 19, 26, 58, 60, 55,
        14, 13, 16, 24, 40, 57, 69, 56, 14, 17, 22, 29, 51, 87, 80, 62, 18, 22, 37, 56, 68, 109,
        103, 77, 24, 35, 55, 64, 81, 104, 113, 92, 49, 64, 78, 87, 103, 121, 120, 101, 72, 92, 95,
        98, 112, 100, 103, 99};
    if (bytes.size() < 4 || bytes[0] != 0xFF || bytes[1] != 0xD8)
        return 0;
    for (std::size_t i = 2; i + 4 < bytes.size();) {
        if (bytes[i] != 0xFF) {
            ++i;
            continue;
        }
        const int marker = bytes[i + 1];
        const std::size_t length = std::size_t(bytes[i + 2]) << 8 | bytes[i + 3];
        if (marker == 0xDB && i + 2 + length <= bytes.size()) {
            for (std::size_t p = i + 4; p < i + 2 + length;) {
                const int precision = bytes[p] >> 4, id = bytes[p] & 15;
                const std::size_t size = precision ? 128 : 64;
                if (id == 0 && p + 1 + size <= bytes.size()) {
                    double sum = 0, standardSum = 0;
                    for (int k = 0; k < 64; ++k) {
                        sum += precision ? (bytes[p + 1 + 2 * std::size_t(k)] << 8
                                   | bytes[p + 2 + 2 * std::size_t(k)])
                                         : bytes[p + 1 + std::size_t(k)];
                        standardSum += standard[k];
                    }
                    const double scale = 100 * sum / standardSum;
                    return int(std::lround(scale <= 100 ? (200 - scale) / 2 : 5000 / scale));
                }
                p += 1 + size;
            }
        }
        if (marker == 0xDA)
            break;
        i += 2 + length;
    }
    return 0;
}

float median(std::vector<float> v)
{
    if (v.empty())
        return NAN;
    auto mid = v.begin() + std::ptrdiff_t(v.size() / 2);
    std::nth_element(v.begin(), mid, v.end());
    return *mid;
}

float quantile(std::vector<float> v, double q)
{
    if (v.empty())
        return NAN;
    auto it = v.begin() + std::ptrdiff_t(double(v.size() - 1) * q);
    std::nth_element(v.begin(), it, v.end());
    return *it;
}

// A spread that a few outliers do not move: the median absolute deviation
// scaled to a normal's standard deviation.
float robustSpread(const std::vector<float>& v)
{
    if (v.size() < 3)
        return NAN;
    const float m = median(v);
    std::vector<float> d;
    for (float x : v)
        d.push_back(std::abs(x - m));
    return 1.4826f * median(d);
}

cv::Vec3f medianColour(const std::vector<cv::Vec3f>& samples)
{
    std::vector<float> ch[3];
    for (const cv::Vec3f& s : samples)
        for (int c = 0; c < 3; ++c)
            ch[c].push_back(s[c]);
    return {median(ch[0]), median(ch[1]), median(ch[2])};
}

float distanceLab(const cv::Vec3f& a, const cv::Vec3f& b, float lightWeight = 1)
{
    const float dl = (a[0] - b[0]) * lightWeight, da = a[1] - b[1], db = a[2] - b[2];
    return std::sqrt(dl * dl + da * da + db * db);
}

// The commonest colour of a set: the one with the most others near it,
// refined as their mean.
cv::Vec3f modeColour(const std::vector<cv::Vec3f>& samples, float radius)
{
    if (samples.empty())
        return {NAN, NAN, NAN};
    std::size_t best = 0, bestCount = 0;
    const std::size_t step = std::max<std::size_t>(1, samples.size() / 200);
    for (std::size_t i = 0; i < samples.size(); i += step) {
        std::size_t count = 0;
        for (std::size_t j = 0; j < samples.size(); j += step)
            count += distanceLab(samples[i], samples[j], 0.5f) < radius;
        if (count > bestCount) {
            bestCount = count;
            best = i;
        }
    }
    cv::Vec3f sum(0, 0, 0);
    int n = 0;
    for (const cv::Vec3f& s : samples)
        if (distanceLab(s, samples[best], 0.5f) < radius) {
            sum += s;
            ++n;
        }
    return sum / float(n);
}

// The body's frame: t along the axis from end 1, v across it.
struct Frame {
    cv::Point2f origin, axis, normal;
    float length = 0, width = 0;
    explicit Frame(const Annotation& a)
        : origin(a.end1)
        , width(a.width)
    {
        const cv::Point2f d = a.end2 - a.end1;
        length = std::hypot(d.x, d.y);
        axis = d / std::max(length, 1e-3f);
        normal = {-axis.y, axis.x};
    }
    cv::Point2f at(float t, float v) const { return origin + axis * t + normal * v; }
};

bool inside(const cv::Mat& m, cv::Point2f p, float margin = 0)
{
    return p.x >= margin && p.y >= margin && p.x < float(m.cols) - 1 - margin
        && p.y < float(m.rows) - 1 - margin;
}

// Bilinear, in the photo's own values.
cv::Vec3f sample(const cv::Mat& m, cv::Point2f p)
{
    const int x = std::clamp(int(std::floor(p.x)), 0, m.cols - 2);
    const int y = std::clamp(int(std::floor(p.y)), 0, m.rows - 2);
    const float fx = std::clamp(p.x - float(x), 0.f, 1.f),
                fy = std::clamp(p.y - float(y), 0.f, 1.f);
    const cv::Vec3f a = m.at<cv::Vec3f>(y, x), b = m.at<cv::Vec3f>(y, x + 1),
                    c = m.at<cv::Vec3f>(y + 1, x), d = m.at<cv::Vec3f>(y + 1, x + 1);
    return (a * (1 - fx) + b * fx) * (1 - fy) + (c * (1 - fx) + d * fx) * fy;
}

// --- one part ---------------------------------------------------------------

struct Rim {
    bool found = false;
    float width = 0;           // photo pixels
    cv::Vec3f offset{0, 0, 0}; // its mean colour off the band-body mix
    bool atCap = false;        // the band's edge that faces the near end
};

struct BandFigure {
    int colour = Unknown;
    float from = 0, to = 0; // along the axis, pixels from end 1
    cv::Vec3f raw{NAN, NAN, NAN}, balanced{NAN, NAN, NAN};
    float sheen = NAN;    // lightness spread across the band / the body's
    float edgeDark = NAN; // how much darker its darker edge is than its middle, less the body's
    std::vector<Rim> rims;
    std::vector<float> edgeWidths; // along the axis, where the band stands out enough
};

struct PartFigure {
    std::string photo, source;
    int part = 0;
    bool unsure = false, cut = false, bandsFound = false;
    int readerKind = -1;
    cv::Vec3f bodyRaw{NAN, NAN, NAN}, bodyBalanced{NAN, NAN, NAN};
    float bodySheen = NAN;      // lightness spread across the body, L units
    float highlight = NAN;      // its brightest row above its median, L units
    float highlightPlace = NAN; // where that row lies, |v| / half the width
    float clipped = NAN;        // share of the body's pixels with a channel at 250 or more
    cv::Vec3f background{NAN, NAN, NAN};
    float texture = NAN, noiseBackground = NAN, noiseBody = NAN;
    float leadGlare = NAN, leadMiddle = NAN, leadClipped = NAN;
    float sideEdge = NAN; // pixels
    int quality = 0;
    float share = NAN, slenderness = NAN, width = NAN;
    std::string light;
    std::vector<BandFigure> bands;
};

// Rows of the straightened body: columns one photo pixel apart along the
// axis from a little before end 1 to a little past end 2, rows as far apart
// across it.
struct Strip {
    cv::Mat lab;   // CV_32FC3
    cv::Mat valid; // CV_8U: inside the photo
    float t0 = 0;  // t of column 0
    float v0 = 0;  // v of row 0
    int column(float t) const { return int(std::lround(t - t0)); }
};

Strip straightened(const cv::Mat& lab, const Frame& f)
{
    Strip s;
    const float margin = 0.06f * f.length;
    s.t0 = -margin;
    s.v0 = -f.width / 2;
    const int cols = int(std::ceil(f.length + 2 * margin)) + 1, rows = int(std::ceil(f.width)) + 1;
    const cv::Point2f o = f.at(s.t0, s.v0);
    const cv::Matx23f toPhoto(f.axis.x, f.normal.x, o.x, f.axis.y, f.normal.y, o.y);
    cv::warpAffine(lab, s.lab, toPhoto, {cols, rows}, cv::INTER_LINEAR | cv::WARP_INVERSE_MAP,
        cv::BORDER_REPLICATE);
    const cv::Mat ones(lab.size(), CV_8U, cv::Scalar(255));
    cv::warpAffine(ones, s.valid, toPhoto, {cols, rows}, cv::INTER_NEAREST | cv::WARP_INVERSE_MAP,
        cv::BORDER_CONSTANT, cv::Scalar(0));
    return s;
}

// The colour of one column away from the highlight: the median over the
// middle rows that are not the brightest.
struct Profile {
    std::vector<cv::Vec3f> colour;
    std::vector<float> spread; // lightness, 8th to 92nd percentile across the rows
    std::vector<bool> valid;
    std::vector<int> rows, across;
};

Profile profileOf(const Strip& s)
{
    Profile p;
    const int rows = s.lab.rows, cols = s.lab.cols;
    const float mid = float(rows - 1) / 2;
    std::vector<int> central;
    for (int r = 0; r < rows; ++r) {
        if (std::abs(float(r) - mid) <= 0.33f * float(rows))
            central.push_back(r);
        if (std::abs(float(r) - mid) <= 0.42f * float(rows))
            p.across.push_back(r);
    }
    std::vector<float> rowLight;
    for (int r : central) {
        double sum = 0;
        for (int c = 0; c < cols; ++c)
            sum += s.lab.at<cv::Vec3f>(r, c)[0];
        rowLight.push_back(float(sum));
    }
    const float low = quantile(rowLight, 0.2);
    for (std::size_t i = 0; i < central.size(); ++i)
        if (rowLight[i] <= low + 0.3f * std::abs(low))
            p.rows.push_back(central[i]);
    if (p.rows.size() < 3)
        p.rows = central;
    for (int c = 0; c < cols; ++c) {
        std::vector<cv::Vec3f> v;
        bool ok = true;
        for (int r : p.rows) {
            v.push_back(s.lab.at<cv::Vec3f>(r, c));
            ok = ok && s.valid.at<std::uint8_t>(r, c);
        }
        p.colour.push_back(medianColour(v));
        p.valid.push_back(ok);
        std::vector<float> light;
        for (int r : p.across)
            light.push_back(s.lab.at<cv::Vec3f>(r, c)[0]);
        p.spread.push_back(quantile(light, 0.92) - quantile(light, 0.08));
    }
    return p;
}

// The bands, as many as the label has, where they fit the profile best:
// the columns from c0 to c1 split into body, band, body, ..., band, body,
// each band of one colour (its own mean) and the body of the body's colour
// (lightness counting for less, as shading darkens it), by dynamic
// programming over where each piece ends. A faint band (white on beige,
// gold under a soft light) is still placed where the profile strays most.
std::vector<std::pair<int, int>> findBands(const Profile& p, const cv::Vec3f& body, int c0, int c1,
    std::size_t wanted, double usualWidth = 0)
{
    // The longest stretch of columns inside the photo.
    int bestStart = c0, bestEnd = c0;
    for (int c = c0; c < c1;) {
        if (!p.valid[std::size_t(c)]) {
            ++c;
            continue;
        }
        int e = c;
        while (e < c1 && p.valid[std::size_t(e)])
            ++e;
        if (e - c > bestEnd - bestStart) {
            bestStart = c;
            bestEnd = e;
        }
        c = e;
    }
    const int n = bestEnd - bestStart, length = c1 - c0;
    const int minBand = std::max(2, int(std::lround(0.02 * length)));
    const int maxBand = std::max(minBand + 1, int(std::lround(0.2 * length)));
    const int bands = int(wanted);
    if (bands == 0 || n < bands * (minBand + 1))
        return {};
    // Prefix sums of the weighted colour and its square, and of the body cost.
    const float lw = 0.5f;
    std::vector<cv::Vec3d> sum(std::size_t(n) + 1, {0, 0, 0});
    std::vector<double> square(std::size_t(n) + 1, 0), bodyCost(std::size_t(n) + 1, 0);
    for (int i = 0; i < n; ++i) {
        const cv::Vec3f x = p.colour[std::size_t(bestStart + i)];
        const cv::Vec3d w(x[0] * lw, x[1], x[2]);
        sum[std::size_t(i) + 1] = sum[std::size_t(i)] + w;
        square[std::size_t(i) + 1] = square[std::size_t(i)] + w.dot(w);
        const float d = distanceLab(x, body, 0.5f);
        bodyCost[std::size_t(i) + 1] = bodyCost[std::size_t(i)] + double(d) * d;
    }
    auto bandCost = [&](int a, int b) {
        const cv::Vec3d s = sum[std::size_t(b)] - sum[std::size_t(a)];
        return square[std::size_t(b)] - square[std::size_t(a)] - s.dot(s) / (b - a);
    };
    auto plainCost
        = [&](int a, int b) { return bodyCost[std::size_t(b)] - bodyCost[std::size_t(a)]; };
    // cost[k][j]: the best split of columns [0, j) into k pieces: a tip,
    // then body, band, body, ..., band, body, then the other tip. A tip
    // turns away from the camera and shows the background through its
    // outline; it may take up to six hundredths of the length at a small
    // cost per column, so that it is used only where the profile strays.
    const int maxTip = std::max(1, int(std::lround(0.06 * length)));
    constexpr double TipCost = 9;
    // Bands are painted about equally wide: once their usual width is known,
    // one much wider or narrower costs more.
    const double WidthCost = usualWidth > 0 ? 3.0 : 0.0;
    const int pieces = 2 * bands + 3;
    constexpr double Never = 1e30;
    std::vector<std::vector<double>> cost(
        std::size_t(pieces) + 1, std::vector<double>(std::size_t(n) + 1, Never));
    std::vector<std::vector<int>> from(
        std::size_t(pieces) + 1, std::vector<int>(std::size_t(n) + 1, -1));
    cost[0][0] = 0;
    for (int k = 1; k <= pieces; ++k) {
        const bool tipPiece = k == 1 || k == pieces;
        const bool band = !tipPiece && k % 2 == 1;
        for (int j = 0; j <= n; ++j) {
            int lo = 0, hi = j;
            if (tipPiece)
                lo = std::max(0, j - maxTip);
            else if (band) {
                lo = std::max(0, j - maxBand);
                hi = j - minBand;
            } else if (k != 2 && k != pieces - 1)
                hi = j - 1; // a gap between two bands
            for (int i = lo; i <= hi; ++i) {
                if (cost[std::size_t(k - 1)][std::size_t(i)] >= Never)
                    continue;
                const double c = cost[std::size_t(k - 1)][std::size_t(i)]
                    + (tipPiece    ? TipCost * (j - i)
                            : band ? bandCost(i, j)
                                + WidthCost * (j - i - usualWidth) * (j - i - usualWidth)
                                   : plainCost(i, j));
                if (c < cost[std::size_t(k)][std::size_t(j)]) {
                    cost[std::size_t(k)][std::size_t(j)] = c;
                    from[std::size_t(k)][std::size_t(j)] = i;
                }
            }
        }
    }
    if (cost[std::size_t(pieces)][std::size_t(n)] >= Never)
        return {};
    std::vector<std::pair<int, int>> out(static_cast<std::size_t>(bands));
    for (int k = pieces, j = n; k > 0; --k) {
        const int i = from[std::size_t(k)][std::size_t(j)];
        if (k > 1 && k < pieces && k % 2 == 1)
            out[std::size_t(k / 2 - 1)] = {bestStart + i, bestStart + j};
        j = i;
    }
    return out;
}

// The point of the segment from a to b nearest to x.
cv::Vec3f nearestOnSegment(const cv::Vec3f& x, const cv::Vec3f& a, const cv::Vec3f& b)
{
    const cv::Vec3f d = b - a;
    const float t = std::clamp((x - a).dot(d) / std::max(d.dot(d), 1e-6f), 0.f, 1.f);
    return a + t * d;
}

// Where a band's edge meets the body: columns from inside the band out into
// the body, those whose colour lies off the mix of the two (a line of light
// or shade, or a third colour) are the rim.
void measureEdge(const Profile& p, BandFigure& band, const cv::Vec3f& body, int inner, int step,
    int reach, bool atCap)
{
    const cv::Vec3f& colour = band.raw;
    std::vector<cv::Vec3f> off;
    int run = 0, bestRun = 0;
    cv::Vec3f sum(0, 0, 0), bestSum(0, 0, 0);
    std::vector<float> projection;
    const cv::Vec3f d = body - colour;
    const float d2 = std::max(d.dot(d), 1e-6f);
    for (int k = 0; k <= reach; ++k) {
        const int c = inner + step * k;
        if (c < 0 || c >= int(p.colour.size()) || !p.valid[std::size_t(c)])
            break;
        const cv::Vec3f x = p.colour[std::size_t(c)];
        projection.push_back((x - colour).dot(d) / d2);
        const cv::Vec3f o = x - nearestOnSegment(x, colour, body);
        if (std::sqrt(o.dot(o)) > 6.f) {
            ++run;
            sum += o;
            if (run > bestRun) {
                bestRun = run;
                bestSum = sum;
            }
        } else {
            run = 0;
            sum = {0, 0, 0};
        }
    }
    Rim rim;
    rim.atCap = atCap;
    rim.found = bestRun >= 1;
    rim.width = float(bestRun);
    rim.offset = bestRun ? bestSum / float(bestRun) : cv::Vec3f(0, 0, 0);
    band.rims.push_back(rim);
    // The blur along the axis: the mix's steepest step, as an edge width.
    if (std::sqrt(d2) > 15.f && projection.size() > 4) {
        float steepest = 0;
        for (std::size_t k = 1; k + 1 < projection.size(); ++k)
            steepest = std::max(steepest, (projection[k + 1] - projection[k - 1]) / 2);
        if (steepest > 0.05f)
            band.edgeWidths.push_back(1.f / steepest);
    }
}

// The blur across the body's sides: the lightness step from the body to
// the background over its steepest slope.
float sideEdgeWidth(
    const cv::Mat& lab, const Frame& f, const Profile& p, const Strip& s, const cv::Vec3f& body)
{
    std::vector<float> widths;
    for (float share = 0.2f; share <= 0.8f; share += 0.02f) {
        const float t = share * f.length;
        const int c = s.column(t);
        if (c < 0 || c >= int(p.colour.size()) || !p.valid[std::size_t(c)]
            || photo::bandContrast(p.colour[std::size_t(c)], body) > 6)
            continue;
        for (float side : {-1.f, 1.f}) {
            std::vector<float> light;
            for (float v = 0.3f * f.width; v <= 0.5f * f.width + std::max(8.f, 0.3f * f.width);
                 v += 0.5f) {
                const cv::Point2f q = f.at(t, side * v);
                if (!inside(lab, q, 1))
                    break;
                light.push_back(sample(lab, q)[0]);
            }
            if (light.size() < 8)
                continue;
            const float step = std::abs(light.back() - light.front());
            if (step < 12)
                continue;
            float steepest = 0;
            for (std::size_t k = 2; k + 2 < light.size(); ++k)
                steepest = std::max(steepest, std::abs(light[k + 2] - light[k - 2]) / 2);
            if (steepest > 0)
                widths.push_back(step / steepest);
        }
    }
    return median(widths);
}

PartFigure measurePart(const cv::Mat& rgb, const std::vector<std::uint8_t>& bytes,
    const Annotation& a, const Label& label)
{
    PartFigure out;
    out.photo = a.photo;
    out.source = a.photo.substr(0, a.photo.find('/'));
    out.part = a.part;
    out.unsure = label.unsure;
    out.quality = jpegQuality(bytes);
    const cv::Mat lab = labOf(rgb);
    const Frame f(a);
    out.cut = !inside(rgb, a.end1) || !inside(rgb, a.end2);
    out.share = f.length / float(std::max(rgb.cols, rgb.rows));
    out.slenderness = f.width / f.length;
    out.width = f.width;

    const Strip strip = straightened(lab, f);
    const Profile p = profileOf(strip);
    const int c0 = std::max(0, strip.column(0)),
              c1 = std::min(int(p.colour.size()), strip.column(f.length));
    std::vector<cv::Vec3f> bodySamples;
    for (int c = c0 + (c1 - c0) / 20; c < c1 - (c1 - c0) / 20; ++c)
        if (p.valid[std::size_t(c)])
            bodySamples.push_back(p.colour[std::size_t(c)]);
    if (bodySamples.size() < 10)
        return out;
    const cv::Vec3f body = modeColour(bodySamples, 9.f);
    out.bodyRaw = body;

    // The body's own columns: its sheen, highlight, clipping, noise.
    std::vector<int> plain;
    for (int c = c0; c < c1; ++c)
        if (p.valid[std::size_t(c)] && photo::bandContrast(p.colour[std::size_t(c)], body) < 5)
            plain.push_back(c);
    {
        std::vector<float> spreads, noise;
        std::vector<double> rowSum(std::size_t(strip.lab.rows), 0);
        int clipped = 0, total = 0;
        for (int c : plain) {
            spreads.push_back(p.spread[std::size_t(c)]);
            for (int r : p.across) {
                rowSum[std::size_t(r)] += strip.lab.at<cv::Vec3f>(r, c)[0];
                if (c > 0 && c + 1 < strip.lab.cols)
                    noise.push_back(strip.lab.at<cv::Vec3f>(r, c)[0]
                        - 0.5f
                            * (strip.lab.at<cv::Vec3f>(r, c - 1)[0]
                                + strip.lab.at<cv::Vec3f>(r, c + 1)[0]));
            }
        }
        out.bodySheen = median(spreads);
        // Neighbours along the axis differ by noise alone, scaled back to
        // one pixel's own: var(x - (l + r) / 2) = 1.5 var(x).
        out.noiseBody = robustSpread(noise) / std::sqrt(1.5f);
        std::vector<float> rows;
        int brightest = p.across.front();
        for (int r : p.across) {
            rows.push_back(float(rowSum[std::size_t(r)] / std::max<std::size_t>(1, plain.size())));
            if (rowSum[std::size_t(r)] > rowSum[std::size_t(brightest)])
                brightest = r;
        }
        out.highlight
            = float(rowSum[std::size_t(brightest)] / std::max<std::size_t>(1, plain.size()))
            - median(rows);
        out.highlightPlace = std::abs(float(brightest) - float(strip.lab.rows - 1) / 2)
            / (float(strip.lab.rows) / 2);
        for (int c = c0; c < c1; ++c)
            for (int r : p.across) {
                const cv::Point2f q = f.at(strip.t0 + float(c), strip.v0 + float(r));
                if (!inside(rgb, q))
                    continue;
                const cv::Vec3b v = rgb.at<cv::Vec3b>(int(q.y), int(q.x));
                clipped += v[0] >= 250 || v[1] >= 250 || v[2] >= 250;
                ++total;
            }
        out.clipped = total ? float(clipped) / float(total) : NAN;
    }

    // The background beside the body, away from the leads.
    {
        std::vector<cv::Vec3f> samples;
        std::vector<float> light, local, noise;
        cv::Mat l, smooth, coarse;
        cv::extractChannel(lab, l, 0);
        cv::GaussianBlur(l, smooth, {}, 1.5);
        const double scale = std::max(2.0, f.width / 6.0);
        cv::GaussianBlur(l, coarse, {}, scale);
        for (float side : {-1.f, 1.f})
            for (float off = 1.0f; off <= 2.0f; off += 0.05f)
                for (float share = 0.1f; share <= 0.9f; share += 0.01f) {
                    const cv::Point2f q = f.at(share * f.length, side * off * f.width);
                    if (!inside(lab, q, 2))
                        continue;
                    samples.push_back(sample(lab, q));
                    const int x = int(q.x), y = int(q.y);
                    local.push_back(coarse.at<float>(y, x));
                    noise.push_back(l.at<float>(y, x) - smooth.at<float>(y, x));
                }
        if (samples.size() > 20) {
            out.background = medianColour(samples);
            out.texture = robustSpread(local);
            out.noiseBackground = robustSpread(noise) * 1.25f; // what a blur of 1.5 leaves
        }
    }

    // The leads: the brightest across a narrow band beyond each end.
    {
        std::vector<float> peaks;
        int clipped = 0;
        for (int end = 0; end < 2; ++end)
            for (float d = 0.05f * f.length; d <= 0.4f * f.length; d += 1) {
                const float t = end == 0 ? -d : f.length + d;
                float peak = -1;
                bool clip = false;
                for (float v = -std::max(3.f, 0.12f * f.width); v <= std::max(3.f, 0.12f * f.width);
                     v += 0.5f) {
                    const cv::Point2f q = f.at(t, v);
                    if (!inside(rgb, q))
                        continue;
                    peak = std::max(peak, sample(lab, q)[0]);
                    const cv::Vec3b px = rgb.at<cv::Vec3b>(int(q.y), int(q.x));
                    clip = clip || (px[0] >= 250 && px[1] >= 250 && px[2] >= 250);
                }
                if (peak >= 0) {
                    peaks.push_back(peak);
                    clipped += clip;
                }
            }
        if (peaks.size() > 10) {
            out.leadGlare = quantile(peaks, 0.95);
            out.leadMiddle = median(peaks);
            out.leadClipped = float(clipped) / float(peaks.size());
        }
    }
    out.sideEdge = sideEdgeWidth(lab, f, p, strip, body);

    // The reader's balance on the same body.
    photo::Body readerBody;
    readerBody.centre = (a.end1 + a.end2) / 2;
    readerBody.axis = f.axis;
    readerBody.length = f.length;
    readerBody.width = f.width;
    photo::Strip readerStrip = photo::straighten(rgb, readerBody);
    const photo::Profile balanced = photo::takeProfile(readerStrip, rgb, readerBody);
    out.readerKind = balanced.bodyKind;
    out.bodyBalanced = balanced.body;
    // Strip column to t: the strip's columns run along the axis from end 1.
    const cv::Matx23d& m = readerStrip.toPhoto;
    auto tOfColumn = [&](double c) {
        const double r = readerStrip.linear.rows / 2.0;
        const cv::Point2f q(
            float(m(0, 0) * c + m(0, 1) * r + m(0, 2)), float(m(1, 0) * c + m(1, 1) * r + m(1, 2)));
        return (q - a.end1).dot(f.axis);
    };
    const double tAt0 = tOfColumn(0), tStep = tOfColumn(1) - tAt0;

    // The bands, in reading order.
    auto runs = findBands(p, body, c0, c1, label.bands.size());
    if (!runs.empty()) {
        std::vector<float> widths;
        for (auto [s, e] : runs)
            widths.push_back(float(e - s));
        runs = findBands(p, body, c0, c1, label.bands.size(), median(widths));
    }
    out.bandsFound = !runs.empty();
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const auto [s, e] = a.first == 1 ? runs[i] : runs[runs.size() - 1 - i];
        BandFigure band;
        band.colour = label.bands[i];
        band.from = strip.t0 + float(s);
        band.to = strip.t0 + float(e);
        const int inner = (e - s) / 5;
        std::vector<cv::Vec3f> colours, balancedColours;
        std::vector<float> spreads;
        for (int c = s + inner; c < e - inner; ++c) {
            colours.push_back(p.colour[std::size_t(c)]);
            spreads.push_back(p.spread[std::size_t(c)]);
        }
        band.raw = medianColour(colours);
        band.sheen = median(spreads) / std::max(2.f, out.bodySheen);
        for (int k = int(std::ceil((band.from - tAt0) / tStep));
             k <= int(std::floor((band.to - tAt0) / tStep)); ++k) {
            const double t = tAt0 + k * tStep;
            if (k >= 0 && k < int(balanced.lab.size()) && t >= band.from + inner
                && t <= band.to - inner)
                balancedColours.push_back(balanced.lab[std::size_t(k)]);
        }
        if (!balancedColours.empty())
            band.balanced = medianColour(balancedColours);
        // How much its darker edge falls below its middle, against the body.
        auto edgeFall = [&](const std::vector<int>& columns) {
            std::vector<float> middle, sideA, sideB;
            const int rows = strip.lab.rows;
            for (int c : columns)
                for (int r = 0; r < rows; ++r) {
                    const float place = (float(r) - float(rows - 1) / 2) / (float(rows) / 2);
                    const float light = strip.lab.at<cv::Vec3f>(r, c)[0];
                    if (std::abs(place) < 0.2f)
                        middle.push_back(light);
                    else if (place > 0.55f && place < 0.8f)
                        sideB.push_back(light);
                    else if (place < -0.55f && place > -0.8f)
                        sideA.push_back(light);
                }
            return median(middle) - std::min(median(sideA), median(sideB));
        };
        std::vector<int> bandColumns;
        for (int c = s + inner; c < e - inner; ++c)
            bandColumns.push_back(c);
        band.edgeDark = edgeFall(bandColumns) - edgeFall(plain);
        // Rims, on both edges: out to half a band's width or eight pixels.
        const int reach = std::max(8, (e - s));
        const float middle = (band.from + band.to) / 2;
        const bool nearEnd1 = middle<0.2f * f.length, nearEnd2 = middle> 0.8f * f.length;
        measureEdge(p, band, body, s + inner, -1, reach, nearEnd1);
        measureEdge(p, band, body, e - 1 - inner, +1, reach, nearEnd2);
        out.bands.push_back(std::move(band));
    }

    // The light, from the photo's own figures.
    if (out.clipped > 0.03f || out.bodyRaw[0] > 88)
        out.light = "over";
    else if (out.highlight > 14 && out.highlightPlace < 0.3f)
        out.light = "flash";
    else if (out.highlight > 14)
        out.light = "hard";
    else
        out.light = "soft";
    return out;
}

// --- tables ---------------------------------------------------------------

struct Stat {
    std::vector<float> values;
    void add(float v)
    {
        if (std::isfinite(v))
            values.push_back(v);
    }
    std::string text(int width = 5, int decimals = 1) const
    {
        char buf[64];
        if (values.empty())
            std::snprintf(buf, sizeof buf, "%*s", width, "-");
        else
            std::snprintf(buf, sizeof buf, "%*.*f", width, decimals, double(median(values)));
        return buf;
    }
    std::string mean(int width = 5, int decimals = 2) const
    {
        char buf[64];
        double total = 0;
        for (float v : values)
            total += v;
        if (values.empty())
            std::snprintf(buf, sizeof buf, "%*s", width, "-");
        else
            std::snprintf(buf, sizeof buf, "%*.*f", width, decimals, total / double(values.size()));
        return buf;
    }
    std::string range(int decimals = 1) const
    {
        char buf[64];
        if (values.size() < 2)
            std::snprintf(buf, sizeof buf, "%11s", "");
        else
            std::snprintf(buf, sizeof buf, " [%4.*f,%4.*f]", decimals,
                double(quantile(values, 0.1)), decimals, double(quantile(values, 0.9)));
        return buf;
    }
};

struct LabStat {
    Stat l, a, b;
    void add(const cv::Vec3f& v)
    {
        l.add(v[0]);
        a.add(v[1]);
        b.add(v[2]);
    }
    std::string text() const { return l.text() + " " + a.text() + " " + b.text(); }
    std::string spread() const
    {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%4.1f %4.1f %4.1f", double(robustSpread(l.values)),
            double(robustSpread(a.values)), double(robustSpread(b.values)));
        return buf;
    }
};

std::string bodyFamily(const cv::Vec3f& lab)
{
    const float chroma = std::hypot(lab[1], lab[2]);
    const float hue = std::atan2(lab[2], lab[1]) * 180 / std::numbers::pi_v<float>;
    if (!std::isfinite(chroma))
        return "?";
    if (chroma < 9)
        return lab[0] > 60 ? "grey-white" : "grey";
    if (hue > 20 && hue < 120)
        return "beige";
    if (hue >= 120 && hue < 200)
        return "green";
    if (hue >= 200 || hue < -150)
        return "turquoise";
    return lab[0] < 45 ? "dark blue" : "light blue";
}

std::string backgroundClass(const cv::Vec3f& lab)
{
    const float chroma = std::hypot(lab[1], lab[2]);
    const float hue = std::atan2(lab[2], lab[1]) * 180 / std::numbers::pi_v<float>;
    if (!std::isfinite(chroma))
        return "?";
    if (chroma < 10)
        return lab[0] > 72 ? "white/pale" : lab[0] > 40 ? "grey" : "dark";
    if (hue > 150 || hue < -120)
        return "green";
    if (hue < -30)
        return "blue";
    if (hue < 35)
        return "pink/copper";
    return lab[0] > 72 ? "cream" : "wood/brown";
}

void printTables(const std::vector<PartFigure>& parts)
{
    std::printf("\n## bodies by family and light (L a b: median; spread: robust sd)\n");
    std::printf("%-11s %-6s %4s  %-17s %-14s  %-17s %-14s  %5s %5s\n", "body", "light", "n",
        "raw L a b", "spread", "balanced L a b", "spread", "sheen", "hilite");
    std::map<std::pair<std::string, std::string>, std::tuple<int, LabStat, LabStat, Stat, Stat>>
        bodies;
    for (const PartFigure& p : parts) {
        if (!std::isfinite(p.bodyRaw[0]))
            continue;
        for (const std::string& light : {p.light, std::string("all")}) {
            auto& [n, raw, bal, sheen, hilite] = bodies[{bodyFamily(p.bodyRaw), light}];
            ++n;
            raw.add(p.bodyRaw);
            bal.add(p.bodyBalanced);
            sheen.add(p.bodySheen);
            hilite.add(p.highlight);
        }
    }
    for (const auto& [key, v] : bodies) {
        const auto& [n, raw, bal, sheen, hilite] = v;
        std::printf("%-11s %-6s %4d  %s %s  %s %s  %s %s\n", key.first.c_str(), key.second.c_str(),
            n, raw.text().c_str(), raw.spread().c_str(), bal.text().c_str(), bal.spread().c_str(),
            sheen.text().c_str(), hilite.text().c_str());
    }

    std::printf("\n## bands by true colour and light (parts labelled unsure left out)\n");
    std::printf("%-11s %-6s %4s  %-17s %-14s  %-17s %-14s  %5s %-11s %5s\n", "colour", "light", "n",
        "raw L a b", "spread", "balanced L a b", "spread", "sheen", " [p10,p90]", "edge");
    struct Bands {
        int n = 0;
        LabStat raw, bal;
        Stat sheen, edgeDark, lightAboveBody, rimShare, rimWidth, rimL, rimA, rimB, capRim, capL;
        int edges = 0, capEdges = 0;
    };
    std::map<std::pair<int, std::string>, Bands> bands;
    for (const PartFigure& p : parts) {
        if (p.unsure)
            continue;
        for (const BandFigure& b : p.bands) {
            if (b.colour == Unknown)
                continue;
            for (const std::string& light : {p.light, std::string("all")}) {
                Bands& t = bands[{b.colour, light}];
                ++t.n;
                t.raw.add(b.raw);
                t.bal.add(b.balanced);
                t.sheen.add(b.sheen);
                t.edgeDark.add(b.edgeDark);
                t.lightAboveBody.add(b.raw[0] - p.bodyRaw[0]);
                for (const Rim& r : b.rims) {
                    if (r.atCap) {
                        ++t.capEdges;
                        t.capRim.add(r.found);
                        if (r.found)
                            t.capL.add(r.offset[0]);
                        continue;
                    }
                    ++t.edges;
                    t.rimShare.add(r.found);
                    if (r.found) {
                        t.rimWidth.add(r.width);
                        t.rimL.add(r.offset[0]);
                        t.rimA.add(r.offset[1]);
                        t.rimB.add(r.offset[2]);
                    }
                }
            }
        }
    }
    for (const auto& [key, t] : bands)
        std::printf("%-11s %-6s %4d  %s %s  %s %s  %s%s %s\n",
            ColourNames[std::size_t(key.first)].data(), key.second.c_str(), t.n,
            t.raw.text().c_str(), t.raw.spread().c_str(), t.bal.text().c_str(),
            t.bal.spread().c_str(), t.sheen.text(5, 2).c_str(), t.sheen.range(2).c_str(),
            t.edgeDark.text().c_str());

    std::printf("\n## metal bands: sheen and edges by light (band L above the body's; edge: how "
                "much more its darker edge falls than the body's)\n");
    std::printf("%-11s %-6s %4s %6s %-13s %6s %6s\n", "colour", "light", "n", "sheen", " [p10,p90]",
        "L-body", "edge");
    for (const auto& [key, t] : bands)
        if (key.first == 10 || key.first == 11)
            std::printf("%-11s %-6s %4d %s%s %s %s\n", ColourNames[std::size_t(key.first)].data(),
                key.second.c_str(), t.n, t.sheen.text(6, 2).c_str(), t.sheen.range(2).c_str(),
                t.lightAboveBody.text(6).c_str(), t.edgeDark.text(6).c_str());

    std::printf("\n## rims where a band meets the body (columns off the band-body mix by more "
                "than 6 ΔE), edges between bands and caps apart\n");
    std::printf("%-11s %5s %5s %5s %5s %5s %5s  %5s %5s %5s\n", "colour", "edges", "share", "width",
        "dL", "da", "db", "caps", "share", "dL");
    for (const auto& [key, t] : bands)
        if (key.second == "all")
            std::printf("%-11s %5d %s %s %s %s %s  %5d %s %s\n",
                ColourNames[std::size_t(key.first)].data(), t.edges, t.rimShare.mean().c_str(),
                t.rimWidth.text().c_str(), t.rimL.text().c_str(), t.rimA.text().c_str(),
                t.rimB.text().c_str(), t.capEdges, t.capRim.mean().c_str(), t.capL.text().c_str());

    std::printf("\n## backgrounds (L a b median; texture: spread of the local mean; noise: pixel "
                "to pixel, L units)\n");
    std::printf("%-12s %4s  %-17s %7s %6s\n", "background", "n", "L a b", "texture", "noise");
    std::map<std::string, std::tuple<int, LabStat, Stat, Stat>> backgrounds;
    for (const PartFigure& p : parts) {
        if (!std::isfinite(p.background[0]))
            continue;
        auto& [n, lab, texture, noise] = backgrounds[backgroundClass(p.background)];
        ++n;
        lab.add(p.background);
        texture.add(p.texture);
        noise.add(p.noiseBackground);
    }
    for (const auto& [key, v] : backgrounds) {
        const auto& [n, lab, texture, noise] = v;
        std::printf("%-12s %4d  %s %s %s\n", key.c_str(), n, lab.text().c_str(),
            texture.text(7).c_str(), noise.text(6).c_str());
    }

    std::printf("\n## camera and scene by source and by light (medians; edge widths in pixels "
                "and per body width)\n");
    std::printf("%-14s %4s %6s %6s %6s %6s %6s %6s %5s %6s %6s %6s %6s %6s\n", "group", "n", "side",
        "/width", "band", "noiseB", "noiseG", "jpeg", "png", "clip", "share", "w/L", "glare",
        "gl-bg");
    std::map<std::string,
        std::tuple<int, Stat, Stat, Stat, Stat, Stat, Stat, int, Stat, Stat, Stat, Stat, Stat>>
        camera;
    for (const PartFigure& p : parts)
        for (const std::string& group : {p.source, "light " + p.light, std::string("all")}) {
            auto& [n, side, perWidth, band, noiseBody, noiseBg, quality, png, clip, share, slender,
                glare, glareAbove]
                = camera[group];
            ++n;
            side.add(p.sideEdge);
            perWidth.add(p.sideEdge / p.width);
            Stat edges;
            for (const BandFigure& b : p.bands)
                for (float w : b.edgeWidths)
                    edges.add(w);
            band.add(median(edges.values));
            noiseBody.add(p.noiseBody);
            noiseBg.add(p.noiseBackground);
            if (p.quality > 0)
                quality.add(float(p.quality));
            else
                ++png;
            clip.add(p.clipped);
            share.add(p.share);
            slender.add(p.slenderness);
            glare.add(p.leadGlare);
            glareAbove.add(p.leadGlare - p.background[0]);
        }
    for (const auto& [key, v] : camera) {
        const auto& [n, side, perWidth, band, noiseBody, noiseBg, quality, png, clip, share,
            slender, glare, glareAbove]
            = v;
        std::printf("%-14s %4d %s %s %s %s %s %s %5d %s %s %s %s %s\n", key.c_str(), n,
            side.text(6).c_str(), perWidth.text(6, 3).c_str(), band.text(6).c_str(),
            noiseBody.text(6, 2).c_str(), noiseBg.text(6, 2).c_str(), quality.text(6, 0).c_str(),
            png, clip.text(6, 3).c_str(), share.text(6, 3).c_str(), slender.text(6, 2).c_str(),
            glare.text(6).c_str(), glareAbove.text(6).c_str());
    }
}

void printPart(const PartFigure& p, bool verbose)
{
    std::printf("%s %d %s %-6s kind %d body %5.1f %5.1f %5.1f bal %5.1f %5.1f %5.1f sheen %4.1f "
                "hi %4.1f@%.2f clip %.3f bg %5.1f %5.1f %5.1f tex %4.1f noise %.2f/%.2f lead "
                "%5.1f/%5.1f side %4.1f q %d share %.3f bands %s\n",
        p.photo.c_str(), p.part, bodyFamily(p.bodyRaw).c_str(), p.light.c_str(), p.readerKind,
        p.bodyRaw[0], p.bodyRaw[1], p.bodyRaw[2], p.bodyBalanced[0], p.bodyBalanced[1],
        p.bodyBalanced[2], p.bodySheen, p.highlight, p.highlightPlace, p.clipped, p.background[0],
        p.background[1], p.background[2], p.texture, p.noiseBody, p.noiseBackground, p.leadGlare,
        p.leadMiddle, p.sideEdge, p.quality, p.share, p.bandsFound ? "found" : "NOT FOUND");
    if (!verbose)
        return;
    for (const BandFigure& b : p.bands) {
        std::printf("    %-11s %6.1f..%6.1f raw %5.1f %5.1f %5.1f bal %5.1f %5.1f %5.1f sheen "
                    "%.2f edge %5.1f rims",
            b.colour == Unknown ? "?" : ColourNames[std::size_t(b.colour)].data(), b.from, b.to,
            b.raw[0], b.raw[1], b.raw[2], b.balanced[0], b.balanced[1], b.balanced[2], b.sheen,
            b.edgeDark);
        for (const Rim& r : b.rims)
            if (r.found)
                std::printf(" [%s%.0f px %+.0f %+.0f %+.0f]", r.atCap ? "cap " : "", r.width,
                    r.offset[0], r.offset[1], r.offset[2]);
        std::printf("\n");
    }
}

int measureReal(const std::string& dir, const std::string& here, bool verbose)
{
    const auto annotations = readAnnotations(here + "/real-parts.tsv");
    const auto labels = readLabels(dir + "/labels.tsv");
    std::vector<PartFigure> parts;
    std::string loaded;
    std::vector<std::uint8_t> bytes;
    std::optional<cv::Mat> rgb;
    for (const Annotation& a : annotations) {
        const auto label = labels.find({a.photo, a.part});
        if (label == labels.end()) {
            std::fprintf(stderr, "%s part %d: no label\n", a.photo.c_str(), a.part);
            continue;
        }
        if (a.photo != loaded) {
            loaded = a.photo;
            bytes = fileBytes(dir + "/" + a.photo);
            rgb = decode(bytes);
        }
        if (!rgb) {
            std::fprintf(stderr, "cannot read %s/%s\n", dir.c_str(), a.photo.c_str());
            continue;
        }
        parts.push_back(measurePart(*rgb, bytes, a, label->second));
        printPart(parts.back(), verbose);
    }
    printTables(parts);
    return 0;
}

// Generated photos measured as the real ones are, each part where its
// truth puts it (parts cut off by the frame left out).
int measureGenerated(
    std::uint64_t first, int count, std::optional<synth::Scene> scene, bool verbose)
{
    synth::keepFreedMemory();
    std::vector<PartFigure> parts;
    synth::Overrides overrides;
    overrides.scene = scene;
    for (int i = 0; i < count; ++i) {
        const std::uint64_t seed = first + std::uint64_t(i);
        const synth::Photo photo = synth::generate(seed, overrides);
        const std::vector<std::uint8_t> bytes(photo.bytes.begin(), photo.bytes.end());
        const auto rgb = decode(bytes);
        if (!rgb)
            continue;
        for (std::size_t k = 0; k < photo.truth.parts.size(); ++k) {
            const synth::PartTruth& t = photo.truth.parts[k];
            if (t.cutOff)
                continue;
            Annotation a;
            a.photo = "synth/" + std::to_string(seed);
            a.part = int(k) + 1;
            a.end1 = {
                float((t.box[0].x() + t.box[3].x()) / 2), float((t.box[0].y() + t.box[3].y()) / 2)};
            a.end2 = {
                float((t.box[1].x() + t.box[2].x()) / 2), float((t.box[1].y() + t.box[2].y()) / 2)};
            a.width = float(t.bodyWidth);
            const cv::Point2f along = a.end2 - a.end1;
            a.first = along.x * float(t.axis.x()) + along.y * float(t.axis.y()) > 0 ? 1 : 2;
            Label label;
            for (photo::ColourIndex c : t.bands)
                label.bands.push_back(int(c));
            parts.push_back(measurePart(*rgb, bytes, a, label));
            printPart(parts.back(), verbose);
        }
    }
    printTables(parts);
    return 0;
}

// --- checking the annotations by eye ----------------------------------------

QImage toImage(const cv::Mat& rgb)
{
    QImage image(rgb.cols, rgb.rows, QImage::Format_RGB888);
    for (int y = 0; y < rgb.rows; ++y)
        std::memcpy(image.scanLine(y), rgb.ptr(y), std::size_t(rgb.cols) * 3);
    return image;
}

// Each photo with its annotations drawn over it: the body's outline, its
// axis, the first band's end marked with a dot and the part's number; and
// the bands the measurement placed, each a line across the body at either
// edge, to check both by eye.
int drawAnnotations(const std::string& dir, const std::string& out,
    const std::vector<Annotation>& all, const std::vector<std::string>& only)
{
    const auto labels = readLabels(dir + "/labels.tsv");
    std::map<std::string, std::vector<Annotation>> byPhoto;
    for (const Annotation& a : all)
        if (only.empty() || std::find(only.begin(), only.end(), a.photo) != only.end())
            byPhoto[a.photo].push_back(a);
    for (const auto& [name, parts] : byPhoto) {
        const std::vector<std::uint8_t> bytes = fileBytes(dir + "/" + name);
        const auto rgb = decode(bytes);
        if (!rgb) {
            std::fprintf(stderr, "cannot read %s/%s\n", dir.c_str(), name.c_str());
            continue;
        }
        QImage image = toImage(*rgb);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        const double pen = std::max(1.0, std::max(image.width(), image.height()) / 800.0);
        for (const Annotation& a : parts) {
            const Frame f(a);
            const auto q = [&](float t, float v) {
                const cv::Point2f p = f.at(t, v);
                return QPointF(p.x, p.y);
            };
            const float h = a.width / 2;
            painter.setPen(QPen(QColor(255, 0, 255), pen));
            painter.drawPolygon(QPolygonF({q(0, -h), q(f.length, -h), q(f.length, h), q(0, h)}));
            painter.setPen(QPen(QColor(0, 255, 255), pen));
            painter.drawLine(q(0, 0), q(f.length, 0));
            if (const auto label = labels.find({a.photo, a.part}); label != labels.end()) {
                const PartFigure measured = measurePart(*rgb, bytes, a, label->second);
                painter.setPen(QPen(QColor(0, 255, 0), pen));
                for (const BandFigure& b : measured.bands)
                    for (float t : {b.from, b.to})
                        painter.drawLine(q(t, -1.3f * h), q(t, -0.9f * h));
            }
            const QPointF first = a.first == 1 ? q(0, 0) : q(f.length, 0);
            painter.setBrush(QColor(255, 255, 0));
            painter.drawEllipse(first, 2.5 * pen, 2.5 * pen);
            painter.setBrush(Qt::NoBrush);
            QFont font = painter.font();
            font.setPixelSize(int(14 * pen));
            painter.setFont(font);
            painter.setPen(QColor(255, 255, 0));
            painter.drawText(q(f.length / 2, -h - 4 * float(pen)), QString::number(a.part));
        }
        painter.end();
        std::string file = name;
        std::replace(file.begin(), file.end(), '/', '_');
        file = out + "/" + file.substr(0, file.rfind('.')) + ".png";
        if (!image.save(QString::fromStdString(file)))
            std::fprintf(stderr, "cannot write %s\n", file.c_str());
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string here = TELVINO_MEASURE_DIR;
    const bool verbose = argc > 1 && std::string_view(argv[argc - 1]) == "-v";
    if (argc >= 4 && std::string_view(argv[1]) == "--synth") {
        std::optional<synth::Scene> scene;
        if (argc > 4 && argv[4][0] != '-') {
            scene = synth::sceneNamed(argv[4]);
            if (!scene) {
                std::fprintf(stderr, "%s: no scene named %s\n", argv[0], argv[4]);
                return 2;
            }
        }
        return measureGenerated(
            std::strtoull(argv[2], nullptr, 10), std::atoi(argv[3]), scene, verbose);
    }
    if (argc >= 4 && std::string_view(argv[1]) == "--draw") {
        // Text is drawn with the platform's fonts.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QGuiApplication app(argc, argv);
        return drawAnnotations(argv[2], argv[3], readAnnotations(here + "/real-parts.tsv"),
            std::vector<std::string>(argv + 4, argv + argc));
    }
    if (argc >= 2 && argv[1][0] != '-')
        return measureReal(argv[1], here, verbose);
    std::fprintf(stderr,
        "usage: %s PHOTO_DIR [-v]\n"
        "       %s --synth FIRST_SEED COUNT [SCENE] [-v]\n"
        "       %s --draw PHOTO_DIR OUT_DIR [PHOTO...]\n",
        argv[0], argv[0], argv[0]);
    return 2;
}
