// SPDX-License-Identifier: GPL-3.0-or-later
// telvino-cli --photo end to end: the built program run as a process on
// generated photos (which it reads through its loader and module, as an
// installed program does), on files that are no photo, and on a photo
// with nothing to read. The photos with a reading are clean ones the
// reader reads right today, so that work on its accuracy does not make
// these tests fail by chance.
#include "SynthPhoto.h"

#include "ColourTables.h"
#include "RowName.h"

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <zlib.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace telvino;

namespace {

using rows::PrintTo;

struct ProcessRun {
    int status = -1;
    std::string out;
    std::string err;
};

std::string slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The program with `args`, its output and messages caught in files; the
// environment as given (LANG and friends cleared unless set here).
ProcessRun runCli(
    const std::vector<std::string>& args, const std::vector<std::string>& environment = {})
{
    static QTemporaryDir scratch;
    const std::string out = scratch.filePath(QStringLiteral("out")).toStdString();
    const std::string err = scratch.filePath(QStringLiteral("err")).toStdString();
    std::vector<std::string> argv{TELVINO_CLI};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> cargv;
    for (std::string& arg : argv)
        cargv.push_back(arg.data());
    cargv.push_back(nullptr);
    std::vector<std::string> env = environment;
    env.emplace_back("PATH=/usr/bin:/bin");
    std::vector<char*> cenv;
    for (std::string& entry : env)
        cenv.push_back(entry.data());
    cenv.push_back(nullptr);

    const pid_t child = fork();
    if (child == 0) {
        const int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (o < 0 || e < 0 || dup2(o, 1) < 0 || dup2(e, 2) < 0)
            _exit(127);
        execve(cargv[0], cargv.data(), cenv.data());
        _exit(127);
    }
    ProcessRun run;
    int status = 0;
    if (child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status))
        run.status = WEXITSTATUS(status);
    run.out = slurp(out);
    run.err = slurp(err);
    return run;
}

std::vector<photo::ColourIndex> indices(std::initializer_list<Colour> colours)
{
    std::vector<photo::ColourIndex> out;
    for (const Colour colour : colours)
        out.push_back(static_cast<photo::ColourIndex>(indexOf(colour)));
    return out;
}

// A photo of a resistor in the scratch folder, and what it shows.
struct PhotoFile {
    std::string path;
    synth::Truth truth;
    int width = 0;
    int height = 0;
};

class Scratch {
public:
    std::string write(const std::string& name, const QByteArray& bytes)
    {
        const QString path = m_dir.filePath(QString::fromStdString(name));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path.toStdString();
    }
    std::string path(const std::string& name) const
    {
        return m_dir.filePath(QString::fromStdString(name)).toStdString();
    }

private:
    QTemporaryDir m_dir;
};

Scratch& scratch()
{
    static Scratch dir;
    return dir;
}

struct PhotoRow {
    const char* name;
    std::uint64_t seed;
    photo::MarkingKind kind;
    std::initializer_list<Colour> bands;
    synth::BodyPaint body;
    synth::FileType file;
    // What the program prints, written out here rather than worked out.
    const char* expectedLines;
    const char* kindAlias;
    double value;
    double tolerance;
    const char* details; // the lines --details adds after the colours
};

PhotoFile photoOf(const PhotoRow& row)
{
    synth::Overrides o;
    o.kind = row.kind;
    o.bands = indices(row.bands);
    o.body = row.body;
    o.background = synth::Background::Paper;
    o.framing = synth::Framing::Scene;
    o.fileType = row.file;
    o.width = 800;
    o.height = 600;
    o.clean = true;
    const synth::Photo p = synth::generate(row.seed, o);
    const std::string name
        = std::string(row.name) + (row.file == synth::FileType::Jpeg ? ".jpg" : ".png");
    return {scratch().write(name, p.bytes), p.truth, p.image.width(), p.image.height()};
}

const PhotoRow photoRows[] = {
    {"r4_4k7_beige_png", 3, photo::MarkingKind::R4,
        {Colour::Yellow, Colour::Violet, Colour::Red, Colour::Gold}, synth::BodyPaint::Beige,
        synth::FileType::Png, "Sarı\nMor\nKırmızı\nAltın\n", "r4", 4700, 5,
        "Değer (Ohm) : 4.7K\nTölerans (%) : 5\nAralık (Ohm) : 4.465K – 4.935K\n"
        "Standart seriler : E3, E6, E12, E24, E192\n"},
    // Gold cannot be a digit, so this one has no reading from the other end.
    {"r5_3k3_light_blue_jpeg", 4, photo::MarkingKind::R5,
        {Colour::Orange, Colour::Orange, Colour::Black, Colour::Brown, Colour::Gold},
        synth::BodyPaint::LightBlue, synth::FileType::Jpeg,
        "Turuncu\nTuruncu\nSiyah\nKahverengi\nAltın\n", "r5", 3300, 5,
        "Değer (Ohm) : 3.3K\nTölerans (%) : 5\nAralık (Ohm) : 3.135K – 3.465K\n"
        "Standart seriler : E6, E12, E24\n"},
};

class PhotoCliTest : public testing::TestWithParam<PhotoRow> { };

TEST_P(PhotoCliTest, prints_the_colours_in_reading_order)
{
    const PhotoFile photo = photoOf(GetParam());
    const ProcessRun r = runCli({"--photo", photo.path});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, GetParam().expectedLines);
    EXPECT_EQ(r.err, "");
}

TEST_P(PhotoCliTest, json_gives_the_reading_its_alternatives_and_the_box)
{
    const PhotoRow& row = GetParam();
    const PhotoFile photo = photoOf(row);
    const ProcessRun r = runCli({"--json", "--photo", photo.path});
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_FALSE(r.out.empty());
    EXPECT_EQ(r.out.back(), '\n');
    EXPECT_EQ(r.out.find('\n'), r.out.size() - 1) << "one line";
    const auto json = nlohmann::ordered_json::parse(r.out);

    std::vector<std::string> keys;
    for (const auto& [key, value] : json.items())
        keys.push_back(key);
    EXPECT_EQ(keys,
        (std::vector<std::string>{
            "bands", "kind", "value", "tolerance", "confidence", "alternatives", "box"}));

    std::string lines;
    for (const auto& band : json["bands"])
        lines += band.get<std::string>() + "\n";
    EXPECT_EQ(lines, row.expectedLines);
    EXPECT_EQ(json["kind"], row.kindAlias);
    EXPECT_EQ(json["value"].get<double>(), row.value);
    EXPECT_EQ(json["tolerance"].get<double>(), row.tolerance);

    const double confidence = json["confidence"].get<double>();
    EXPECT_GT(confidence, 0.0);
    EXPECT_LE(confidence, 1.0);

    const auto& alternatives = json["alternatives"];
    ASSERT_TRUE(alternatives.is_array());
    EXPECT_LE(alternatives.size(), 2u);
    double previous = 1.0;
    for (const auto& other : alternatives) {
        ASSERT_EQ(other.size(), 3u) << other.dump();
        ASSERT_TRUE(other["bands"].is_array());
        EXPECT_TRUE(other["bands"].size() == 4 || other["bands"].size() == 5);
        for (const auto& band : other["bands"])
            EXPECT_TRUE(colourNamed(band.get<std::string>())) << band;
        EXPECT_TRUE(other["kind"] == "r4" || other["kind"] == "r5");
        EXPECT_EQ(other["bands"].size(), other["kind"] == "r4" ? 4u : 5u);
        const double p = other["confidence"].get<double>();
        EXPECT_GE(p, 0.0);
        EXPECT_LE(p, previous) << "most likely first";
        previous = p;
    }

    // Four corners as [x, y] in the photo's pixels, around the body: their
    // centre lies inside the body's true corners, which it would not with
    // x and y swapped (the photo is wider than high) or in a strip's own
    // coordinates.
    const auto& box = json["box"];
    ASSERT_EQ(box.size(), 4u);
    double cx = 0, cy = 0;
    for (const auto& corner : box) {
        ASSERT_EQ(corner.size(), 2u);
        cx += corner[0].get<double>() / 4;
        cy += corner[1].get<double>() / 4;
    }
    double left = photo.width, right = 0, top = photo.height, bottom = 0;
    for (const QPointF& corner : photo.truth.box) {
        left = std::min(left, corner.x());
        right = std::max(right, corner.x());
        top = std::min(top, corner.y());
        bottom = std::max(bottom, corner.y());
    }
    EXPECT_GE(cx, left);
    EXPECT_LE(cx, right);
    EXPECT_GE(cy, top);
    EXPECT_LE(cy, bottom);
}

TEST_P(PhotoCliTest, details_add_what_the_colours_mean)
{
    const PhotoRow& row = GetParam();
    const PhotoFile photo = photoOf(row);
    const ProcessRun r = runCli({"--details", "--photo", photo.path});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, std::string(row.expectedLines) + row.details);
}

INSTANTIATE_TEST_SUITE_P(Generated, PhotoCliTest, testing::ValuesIn(photoRows), RowName());

QImage white(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB888);
    image.fill(Qt::white);
    return image;
}

// A PNG whose header claims other dimensions, its checksum made right, so
// that only the size is wrong.
QByteArray claimingSize(QByteArray png, std::uint32_t width, std::uint32_t height)
{
    // Signature (8), IHDR length (4), "IHDR" (4), width, height.
    const auto put = [&](int at, std::uint32_t value) {
        for (int i = 0; i < 4; ++i)
            png[at + i] = char((value >> (24 - 8 * i)) & 0xff);
    };
    put(16, width);
    put(20, height);
    const auto crc = crc32(0, reinterpret_cast<const Bytef*>(png.constData() + 12), 17);
    put(29, std::uint32_t(crc));
    return png;
}

TEST(PhotoCliDeclineTest, a_plain_white_photo_exits_3_with_the_reason_on_stderr_only)
{
    const std::string path = scratch().write("white.png", synth::encodePng(white(640, 480)));
    const ProcessRun r = runCli({"--photo", path});
    EXPECT_EQ(r.status, 3);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "telvino-cli: \"" + path + "\": no readable resistor in the photo\n");
}

TEST(PhotoCliDeclineTest, json_says_why_in_an_object_with_no_bands)
{
    const std::string path = scratch().write("white-json.png", synth::encodePng(white(640, 480)));
    const ProcessRun r = runCli({"--json", "--photo", path});
    EXPECT_EQ(r.status, 3);
    EXPECT_EQ(r.out, "{\"bands\":null,\"reason\":\"fotoğrafta okunabilir bir direnç yok\"}\n");
    EXPECT_NE(r.err, "");
}

TEST(PhotoCliDeclineTest, the_reason_is_the_readers_turkish_sentence_under_a_turkish_locale)
{
    const std::string path = scratch().write("white-tr.png", synth::encodePng(white(640, 480)));
    const ProcessRun r = runCli({"--photo", path}, {"LC_ALL=tr_TR.UTF-8"});
    EXPECT_EQ(r.status, 3);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "telvino-cli: \"" + path + "\": fotoğrafta okunabilir bir direnç yok\n");
}

struct BadFileRow {
    const char* name;
    // Writes the file and gives its path.
    std::string (*make)();
    const char* reason; // what the message says about it
};

const BadFileRow badFileRows[] = {
    {"missing", [] { return scratch().path("no-such-photo.jpg"); },
        "the file cannot be opened (No such file or directory)"},
    {"a_folder", [] { return scratch().path(""); }, "the file cannot be opened"},
    // Nothing ever writes to it: the program must not wait for a writer.
    {"a_named_pipe",
        [] {
            const std::string path = scratch().path("pipe.jpg");
            EXPECT_EQ(mkfifo(path.c_str(), 0600), 0);
            return path;
        },
        "the file cannot be opened"},
    {"empty", [] { return scratch().write("empty.png", {}); }, "the file is empty"},
    {"text", [] { return scratch().write("notes.jpg", "4k7 5 %\n"); },
        "the file is not a JPEG or PNG image"},
    {"truncated_png",
        [] {
            const QByteArray png = synth::encodePng(white(64, 64));
            return scratch().write("cut.png", png.left(png.size() / 2));
        },
        "the image file is cut short"},
    // 8000 × 7000 is 56 megapixels: refused from its header alone.
    {"past_50_megapixels",
        [] {
            return scratch().write(
                "huge.png", claimingSize(synth::encodePng(white(8, 8)), 8000, 7000));
        },
        "the image is too large (at most 50 megapixels)"},
};

class PhotoCliBadFileTest : public testing::TestWithParam<BadFileRow> { };

TEST_P(PhotoCliBadFileTest, exits_2_with_a_message_as_every_bad_input)
{
    const std::string path = GetParam().make();
    for (const bool json : {false, true}) {
        const ProcessRun r = json ? runCli({"--json", "--photo", path}) : runCli({"--photo", path});
        const std::string argument = json ? "3" : "2";
        EXPECT_EQ(r.status, 2) << r.err;
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err.rfind("telvino-cli: argument " + argument + " (\"" + path + "\"): ", 0), 0u)
            << r.err;
        EXPECT_NE(r.err.find(GetParam().reason), std::string::npos) << r.err;
        EXPECT_EQ(r.err.back(), '\n');
    }
}

TEST(PhotoCliBadFileTurkishTest, says_the_readers_sentence_without_the_libraries_words)
{
    // The C library's own words would come in the C locale's characters
    // ("B?yle bir dosya"): the Turkish message goes without them.
    const std::string path = scratch().path("yok.jpg");
    const ProcessRun r = runCli({"--photo", path}, {"LC_ALL=tr_TR.UTF-8"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "telvino-cli: 2. argüman (\"" + path + "\"): dosya açılamadı\n");
}

INSTANTIATE_TEST_SUITE_P(Files, PhotoCliBadFileTest, testing::ValuesIn(badFileRows), RowName());

struct ArgumentRow {
    const char* name;
    std::vector<std::string> args;
    const char* message;
};

const ArgumentRow argumentRows[] = {
    {"colours_beside_the_photo", {"--photo", "a.jpg", "Sarı"},
        "telvino-cli: --photo takes only a file, not \"Sarı\"\n"},
    {"page_beside_the_photo", {"r4", "--photo", "a.jpg"},
        "telvino-cli: --photo takes only a file, not \"r4\"\n"},
    {"with_encode", {"--encode", "--photo", "a.jpg"},
        "telvino-cli: options --encode and --photo cannot be used together\n"},
    {"with_code", {"--photo", "a.jpg", "--code", "472"},
        "telvino-cli: options --photo and --code cannot be used together\n"},
    {"json_details_and_photo", {"--json", "--photo", "a.jpg", "--details"},
        "telvino-cli: options --json and --details cannot be used together\n"},
    {"twice", {"--photo", "a.jpg", "--photo", "b.jpg"},
        "telvino-cli: option --photo is given more than once\n"},
    {"no_file", {"--photo"},
        "telvino-cli: option --photo needs a value\n"
        "Try 'telvino-cli --help' for more information.\n"},
};

class PhotoCliArgumentTest : public testing::TestWithParam<ArgumentRow> { };

TEST_P(PhotoCliArgumentTest, is_refused_before_any_file_is_read)
{
    const ProcessRun r = runCli(GetParam().args);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(Options, PhotoCliArgumentTest, testing::ValuesIn(argumentRows), RowName());

TEST(PhotoCliHelpTest, help_shows_the_option_with_an_example)
{
    const ProcessRun r = runCli({"--help"});
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("[--json | --details] --photo FILE"), std::string::npos);
    EXPECT_NE(r.out.find("  telvino-cli --photo resistor.jpg\n"), std::string::npos);
    EXPECT_NE(r.out.find("3 when the photo shows no resistor"), std::string::npos);
}

} // namespace
