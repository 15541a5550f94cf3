// SPDX-License-Identifier: GPL-3.0-or-later
// telvino-cli --photo end to end: the built program run as a process on
// generated photos (which it reads through its loader and module, as an
// installed program does), on files that are no photo, and on a photo
// with nothing to read. The photos with a reading are clean ones the
// reader reads right today, so that work on its accuracy does not make
// these tests fail by chance. What the program writes of a reading (a
// band in doubt, a three-band part, several parts, a part cut off) is
// checked on proposals built by hand, through the functions that write it.
#include "Json.h"
#include "SynthPhoto.h"
#include "Texts.h"
#include "Translation.h"

#include "ColourTables.h"
#include "RowName.h"

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <zlib.h>

#include <libintl.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <clocale>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace telvino;

namespace {

using rows::PrintTo;

// Two kinds of test share this code. The first writes an input into the scratch() folder, passes
// its path to runCli, and compares the exit status, stdout and stderr that come back in a
// ProcessRun; the second builds photo::PartReading values with partOf and calls the cli::
// functions inside the test process. Most cases come from tables of rows whose expected text is
// spelled out in full. Language is set separately for each kind: a child gets it from the
// environment given to runCli, while in-process calls speak English until a TurkishMessages object
// is alive. In-process tests therefore check their English text before they make that object.
struct ProcessRun {
    // Stays -1 when the fork fails or the child is ended by a signal, so it can't be mistaken for
    // an exit status, which lies between 0 and 255.
    int status = -1;
    std::string out;
    std::string err;
};

// Reads the whole file as bytes, with no newline or encoding changes. A file that can't be opened
// gives an empty string, the same as an empty file.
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
    // One folder serves every run, and each run truncates the same two files. The texts must
    // therefore be read into the ProcessRun before the next call, and two runs can't overlap.
    static QTemporaryDir scratch;
    const std::string out = scratch.filePath(QStringLiteral("out")).toStdString();
    const std::string err = scratch.filePath(QStringLiteral("err")).toStdString();
    // The strings in argv own the bytes that cargv points into, so argv must not grow or change
    // once the pointers are taken. The same holds for env and cenv below.
    std::vector<std::string> argv{TELVINO_CLI};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> cargv;
    for (std::string& arg : argv)
        cargv.push_back(arg.data());
    // execve finds the end of the arguments, and of the environment further down, by this null
    // pointer.
    cargv.push_back(nullptr);
    // Nothing is inherited from the test's own environment. With no locale variable set, the child
    // runs in the C locale and its messages are English, whatever the machine's language is.
    std::vector<std::string> env = environment;
    env.emplace_back("PATH=/usr/bin:/bin");
    std::vector<char*> cenv;
    for (std::string& entry : env)
        cenv.push_back(entry.data());
    cenv.push_back(nullptr);

    // All strings and pointer lists are ready before the fork, so the child has only plain system
    // calls left to make: open, dup2, execve and _exit.
    const pid_t child = fork();
    if (child == 0) {
        const int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // Status 127 marks a child that never became the program, here or after a failed execve.
        // _exit skips the destructors of static objects; a normal exit would run them in the child
        // too, and the temporary folders would be deleted under the parent.
        if (o < 0 || e < 0 || dup2(o, 1) < 0 || dup2(e, 2) < 0)
            _exit(127);
        execve(cargv[0], cargv.data(), cenv.data());
        _exit(127);
    }
    ProcessRun run;
    int status = 0;
    // Blocks until the child ends, with no time limit, so both files are complete when they are
    // read below.
    if (child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status))
        run.status = WEXITSTATUS(status);
    run.out = slurp(out);
    run.err = slurp(err);
    return run;
}

// Turns colours into the index numbers that the reading and the generator's overrides take,
// keeping the order given.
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

// Holds the input files. It is a different folder from the one in runCli, so a test's file can't
// collide with the captured "out" and "err".
class Scratch {
public:
    std::string write(const std::string& name, const QByteArray& bytes)
    {
        const QString path = m_dir.filePath(QString::fromStdString(name));
        QFile file(path);
        // A value-returning function can't use the ASSERT macros, which return nothing, so a
        // failed open is reported here and the function goes on. The file is closed when it leaves
        // scope, which puts the bytes on disk before the caller starts the program.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path.toStdString();
    }
    // Only builds the path and creates nothing, which is what the missing-file rows need. An empty
    // name stands for the folder itself.
    std::string path(const std::string& name) const
    {
        return m_dir.filePath(QString::fromStdString(name)).toStdString();
    }

private:
    QTemporaryDir m_dir;
};

// The folder is made on first use and removed when the test program ends, so files written by one
// test stay available to the later runs of that test.
Scratch& scratch()
{
    static Scratch dir;
    return dir;
}

struct PhotoRow {
    // Also the photo's file name in photoOf, so it must be unique among the rows and hold only
    // characters fit for a file name.
    const char* name;
    std::uint64_t seed;
    photo::MarkingKind kind;
    // An initializer_list only points at its colours, and copying a row does not copy them. This
    // works because the rows are namespace-scope constants, whose colours live as long as the
    // program; a row built in a function and kept longer would dangle.
    std::initializer_list<Colour> bands;
    synth::BodyPaint body;
    synth::FileType file;
    // What the program prints, written out here rather than worked out.
    const char* expectedLines;
    const char* kindAlias;
    // In ohms, while the text in details scales the same number: 4700 here is "4.7K" there. Whole
    // numbers like these are exact in a double, so the tests can compare with plain equality.
    double value;
    double tolerance;
    const char* details; // the lines --details adds after the colours
};

// Generates the row's photo and writes it anew on each call, so every test can run alone and in
// any order.
PhotoFile photoOf(const PhotoRow& row)
{
    synth::Overrides o;
    o.kind = row.kind;
    o.bands = indices(row.bands);
    o.body = row.body;
    o.background = synth::Background::Paper;
    o.framing = synth::Framing::Scene;
    o.fileType = row.file;
    // The box check depends on the width and height differing: in a square photo, a swapped x and
    // y would be harder to notice.
    o.width = 800;
    o.height = 600;
    o.clean = true;
    const synth::Photo p = synth::generate(row.seed, o);
    const std::string name
        = std::string(row.name) + (row.file == synth::FileType::Jpeg ? ".jpg" : ".png");
    // The size comes from the generated image, not from the numbers asked for above, so the box is
    // measured against the picture really written.
    return {scratch().write(name, p.bytes), p.truth, p.image.width(), p.image.height()};
}

// Worked values: yellow 4, violet 7, red ×100 give 4700 Ohm, and gold ±5 % gives 4465 to 4935.
// Orange 3, orange 3, black 0, brown ×10 give 330 × 10 = 3300, with a range of 3135 to 3465. The
// two-part test takes rows 0 and 1 by position and tells them apart by their colours, so keep both
// there and different.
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
    // Further resistors are announced on stderr, so an empty stderr also shows that the program
    // found just the one part.
    EXPECT_EQ(r.err, "");
}

// Colours, kind, value and tolerance are compared exactly. Probabilities are held only to their
// limits and to each other, because their exact size may shift with the reader while the answer
// stays right.
TEST_P(PhotoCliTest, json_gives_the_reading_its_alternatives_and_the_box)
{
    const PhotoRow& row = GetParam();
    const PhotoFile photo = photoOf(row);
    const ProcessRun r = runCli({"--json", "--photo", photo.path});
    ASSERT_EQ(r.status, 0) << r.err;
    // The lines below call back() and parse the text, and back() on an empty string is undefined,
    // so the test must stop here when nothing was printed.
    ASSERT_FALSE(r.out.empty());
    EXPECT_EQ(r.out.back(), '\n');
    EXPECT_EQ(r.out.find('\n'), r.out.size() - 1) << "one line";
    // ordered_json keeps the keys in the order they were written; the plain json type would sort
    // them and make the order check below meaningless.
    const auto json = nlohmann::ordered_json::parse(r.out);

    std::vector<std::string> keys;
    for (const auto& [key, value] : json.items())
        keys.push_back(key);
    // The keys of the first version first, in their order, then the new.
    EXPECT_EQ(keys,
        (std::vector<std::string>{"bands", "kind", "value", "tolerance", "confidence",
            "alternatives", "box", "value_confidence", "band_confidences", "other_parts"}));
    EXPECT_EQ(json["other_parts"], nlohmann::ordered_json::array()) << "one part in the photo";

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
    // The value's probability sums the readings that give it, this one too.
    const double valueConfidence = json["value_confidence"].get<double>();
    // The sum can come out a hair below one of its terms through rounding, so the limit is lowered
    // by one part in 10^9; the upper limit has a similar allowance.
    EXPECT_GE(valueConfidence, confidence * (1 - 1e-9));
    EXPECT_LE(valueConfidence, 1.0 + 1e-9);

    // One entry per band, in the same order, each with its probability
    // and the likeliest other colour's.
    const auto& bandConfidences = json["band_confidences"];
    ASSERT_EQ(bandConfidences.size(), json["bands"].size());
    for (std::size_t band = 0; band < bandConfidences.size(); ++band) {
        const auto& b = bandConfidences[band];
        std::vector<std::string> bandKeys;
        for (const auto& [key, value] : b.items())
            bandKeys.push_back(key);
        EXPECT_EQ(bandKeys,
            (std::vector<std::string>{
                "colour", "confidence", "doubt", "other", "other_confidence"}));
        EXPECT_EQ(b["colour"], json["bands"][band]);
        EXPECT_TRUE(b["confidence"].is_number()) << b;
        EXPECT_GT(b["confidence"].get<double>(), 0.0);
        EXPECT_LE(b["confidence"].get<double>(), 1.0 + 1e-9);
        EXPECT_TRUE(b["doubt"].is_boolean()) << b;
        EXPECT_TRUE(b["other"].is_null() || colourNamed(b["other"].get<std::string>())) << b;
        EXPECT_TRUE(b["other_confidence"].is_number()) << b;
        // The band's colour and its rival exclude each other, so together they can't pass 1 except
        // by rounding.
        EXPECT_LE(b["confidence"].get<double>() + b["other_confidence"].get<double>(), 1.0 + 1e-9);
    }

    const auto& alternatives = json["alternatives"];
    ASSERT_TRUE(alternatives.is_array());
    EXPECT_LE(alternatives.size(), 2u);
    // Starts at the highest possible probability so that the first alternative passes; after that,
    // each may equal the one before it but not exceed it.
    double previous = 1.0;
    for (const auto& other : alternatives) {
        // Bands, kind and confidence only. An alternative is another reading of the same part, so
        // it carries no box of its own.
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
    // The centre is the mean of the corners, each adding a quarter. Corners at x = 10, 110, 110
    // and 10 add 2.5 + 27.5 + 27.5 + 2.5 = 60.
    double cx = 0, cy = 0;
    for (const auto& corner : box) {
        ASSERT_EQ(corner.size(), 2u);
        cx += corner[0].get<double>() / 4;
        cy += corner[1].get<double>() / 4;
    }
    // Each limit starts at the opposite edge, so the first true corner replaces it. The result is
    // the upright rectangle around the body, which is looser than the body itself when that lies
    // at an angle.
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
    // The colour lines come first and unchanged, so --details only appends to the plain output.
    EXPECT_EQ(r.out, std::string(row.expectedLines) + row.details);
}

INSTANTIATE_TEST_SUITE_P(Generated, PhotoCliTest, testing::ValuesIn(photoRows), RowName());

QImage white(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB888);
    // A new QImage has undefined pixels, so it must be filled before it is encoded.
    image.fill(Qt::white);
    return image;
}

// A PNG whose header claims other dimensions, its checksum made right, so
// that only the size is wrong.
QByteArray claimingSize(QByteArray png, std::uint32_t width, std::uint32_t height)
{
    // Signature (8), IHDR length (4), "IHDR" (4), width, height.
    const auto put = [&](int at, std::uint32_t value) {
        // PNG stores numbers with the highest byte first: 8000 is 0x1F40 and is written as 00 00
        // 1F 40. The array came in by value, so the caller's copy keeps its own header.
        for (int i = 0; i < 4; ++i)
            png[at + i] = char((value >> (24 - 8 * i)) & 0xff);
    };
    put(16, width);
    put(20, height);
    // The checksum covers the chunk's type and data but not its length: 4 + 13 = 17 bytes from
    // offset 12, which puts the checksum itself at 12 + 17 = 29. It has to be computed after both
    // sizes are written.
    const auto crc = crc32(0, reinterpret_cast<const Bytef*>(png.constData() + 12), 17);
    put(29, std::uint32_t(crc));
    return png;
}

TEST(PhotoCliDeclineTest, a_plain_white_photo_exits_3_with_the_reason_on_stderr_only)
{
    const std::string path = scratch().write("white.png", synth::encodePng(white(640, 480)));
    const ProcessRun r = runCli({"--photo", path});
    // 3 means that the file was read as an image but gave no reading; a file that can't be used as
    // an image exits with 2, as the bad-file rows show.
    EXPECT_EQ(r.status, 3);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "telvino-cli: \"" + path + "\": no readable resistor in the photo\n");
}

TEST(PhotoCliDeclineTest, json_says_why_in_an_object_with_no_bands)
{
    const std::string path = scratch().write("white-json.png", synth::encodePng(white(640, 480)));
    const ProcessRun r = runCli({"--json", "--photo", path});
    EXPECT_EQ(r.status, 3);
    // The reason is in Turkish even though this child runs in the C locale: the JSON text does not
    // follow the locale, while the message on stderr does.
    EXPECT_EQ(r.out, "{\"bands\":null,\"reason\":\"fotoğrafta okunabilir bir direnç yok\"}\n");
    EXPECT_NE(r.err, "");
}

TEST(PhotoCliDeclineTest, the_reason_is_the_readers_turkish_sentence_under_a_turkish_locale)
{
    const std::string path = scratch().write("white-tr.png", synth::encodePng(white(640, 480)));
    // The variable reaches only the child. The test process's own locale plays no part in what the
    // program prints.
    const ProcessRun r = runCli({"--photo", path}, {"LC_ALL=tr_TR.UTF-8"});
    EXPECT_EQ(r.status, 3);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "telvino-cli: \"" + path + "\": fotoğrafta okunabilir bir direnç yok\n");
}

// make is a plain function pointer that the test calls when it runs. The files therefore appear at
// that moment and not while the table is being set up at program start.
struct BadFileRow {
    const char* name;
    // Writes the file and gives its path.
    std::string (*make)();
    const char* reason; // what the message says about it
};

// Each reason is searched for inside the message. The folder and pipe rows leave out the system's
// own explanation, and only the missing-file row pins that down as well.
const BadFileRow badFileRows[] = {
    {"missing", [] { return scratch().path("no-such-photo.jpg"); },
        "the file cannot be opened (No such file or directory)"},
    {"a_folder", [] { return scratch().path(""); }, "the file cannot be opened"},
    // Nothing ever writes to it: the program must not wait for a writer.
    {"a_named_pipe",
        [] {
            const std::string path = scratch().path("pipe.jpg");
            // mkfifo fails when the path already exists, so this row can be made only once in a
            // test process.
            EXPECT_EQ(mkfifo(path.c_str(), 0600), 0);
            return path;
        },
        "the file cannot be opened"},
    {"empty", [] { return scratch().write("empty.png", {}); }, "the file is empty"},
    {"text", [] { return scratch().write("notes.jpg", "4k7 5 %\n"); },
        "the file is not a JPEG or PNG image"},
    {"truncated_png",
        [] {
            // The front half still has the PNG signature, so the file is recognised as a PNG and
            // then found to be incomplete, unlike the text row, which fails on its type.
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
    // Called once, outside the loop, so both runs see the same file; a second call would fail for
    // the named pipe.
    const std::string path = GetParam().make();
    for (const bool json : {false, true}) {
        const ProcessRun r = json ? runCli({"--json", "--photo", path}) : runCli({"--photo", path});
        // The message counts arguments from 1 after the program name: in "--photo FILE" the file
        // is number 2, and with --json in front it is number 3.
        const std::string argument = json ? "3" : "2";
        EXPECT_EQ(r.status, 2) << r.err;
        // Stdout stays empty with --json too. Only a photo without a reading gets a JSON object
        // with a reason.
        EXPECT_EQ(r.out, "");
        // Searching backwards from position 0 can match only at the very start, so this checks
        // that the message begins with the text.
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

// Where two options clash, the message names that pair: with --json, --photo and --details
// together, only --json and --details are named, since --photo goes with either of them.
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

// The tests never create a.jpg or b.jpg. A program that opened the file first would complain about
// the file, and the exact message compared here would not match.
TEST_P(PhotoCliArgumentTest, is_refused_before_any_file_is_read)
{
    const ProcessRun r = runCli(GetParam().args);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(Options, PhotoCliArgumentTest, testing::ValuesIn(argumentRows), RowName());

// A photo of two resistors side by side: two clean scenes on paper joined
// into one image, so that each part is one the reader reads right alone.
TEST(PhotoCliPartsTest, a_second_part_is_counted_on_stderr_and_listed_by_json)
{
    const PhotoFile left = photoOf(photoRows[0]);
    const PhotoFile right = photoOf(photoRows[1]);
    QImage pair(
        left.width + right.width, std::max(left.height, right.height), QImage::Format_RGB888);
    // Covers the strip that would be left undefined under the lower photo if the two heights
    // differed.
    pair.fill(Qt::white);
    {
        // The inner block ends the painter before the image is encoded; while a painter is active,
        // the image is still being drawn on.
        QPainter painter(&pair);
        painter.drawImage(0, 0, QImage(QString::fromStdString(left.path)));
        painter.drawImage(left.width, 0, QImage(QString::fromStdString(right.path)));
    }
    const std::string path = scratch().write("pair.png", synth::encodePng(pair));

    const ProcessRun json = runCli({"--json", "--photo", path});
    ASSERT_EQ(json.status, 0) << json.err;
    EXPECT_EQ(json.err, "") << "--json lists the parts itself";
    const auto object = nlohmann::ordered_json::parse(json.out);
    ASSERT_TRUE(object["other_parts"].is_array()) << json.out;
    ASSERT_EQ(object["other_parts"].size(), 1u) << json.out;
    const auto& other = object["other_parts"][0];
    std::vector<std::string> keys, otherKeys;
    // other_parts is left out of the comparison because it belongs to the proposal alone: a listed
    // part does not list further parts.
    for (const auto& [key, value] : object.items())
        if (key != "other_parts")
            keys.push_back(key);
    for (const auto& [key, value] : other.items())
        otherKeys.push_back(key);
    EXPECT_EQ(otherKeys, keys) << "each part with the proposal's keys";
    const std::string first = photoRows[0].expectedLines;
    const std::string second = photoRows[1].expectedLines;
    std::string lines[2];
    for (const auto& band : object["bands"])
        lines[0] += band.get<std::string>() + "\n";
    for (const auto& band : other["bands"])
        lines[1] += band.get<std::string>() + "\n";
    EXPECT_TRUE(lines[0] == first || lines[0] == second) << lines[0];
    // Either part may be the proposed one, so the test accepts both orders but requires the other
    // entry to be the remaining part, not the same one twice.
    EXPECT_EQ(lines[1], lines[0] == first ? second : first);
    EXPECT_GE(object["value_confidence"].get<double>(), other["value_confidence"].get<double>())
        << "the surest first";
    // Each box in the half of the photo its part is in.
    const auto centreX = [](const nlohmann::ordered_json& part) {
        double x = 0;
        for (const auto& corner : part["box"])
            x += corner[0].get<double>() / 4;
        return x;
    };
    // Both sides are yes-or-no answers that must agree. If the 3.3K part is proposed with its
    // centre at x = 1200 and the left photo is 800 wide, "in the left half" and "is the first row"
    // are both false, and the check passes.
    EXPECT_EQ(centreX(object) < left.width, lines[0] == first);
    EXPECT_EQ(centreX(other) < left.width, lines[1] == first);

    // Stdout keeps to the proposed part's colours, one a line; the other
    // part is counted on stderr.
    const ProcessRun plain = runCli({"--photo", path});
    EXPECT_EQ(plain.status, 0) << plain.err;
    EXPECT_EQ(plain.out, lines[0]);
    EXPECT_EQ(plain.err,
        "telvino-cli: \"" + path + "\": the photo shows 1 more resistor; --json lists it\n");
}

// What is written of a reading, on proposals built by hand: the exact forms
// a script or a person reads, whatever the reader makes of a given photo.

photo::BandConfidence sure()
{
    // Even a sure band names a rival, here at 0.01. The tests expect no doubt at that level and a
    // doubt at 0.25 and above.
    return {.confidence = 0.99,
        .other = static_cast<photo::ColourIndex>(indexOf(Colour::Red)),
        .otherConfidence = 0.01};
}

photo::BandConfidence mayBe(Colour other, double confidence)
{
    // Leaves 0.05 for all remaining colours: a rival at 0.35 puts the band's own colour at 0.60.
    return {.confidence = 0.95 - confidence,
        .other = static_cast<photo::ColourIndex>(indexOf(other)),
        .otherConfidence = confidence};
}

photo::BandConfidence mayBeAbsent(double confidence)
{
    // Here the rival is the absence of the band. The two probabilities make up the whole, so 0.25
    // for absence leaves 0.75 for the colour.
    return {.confidence = 1 - confidence, .other = photo::NoBand, .otherConfidence = confidence};
}

// Builds one part as the reader would hand it over. The confidences must match the colours in
// number and order, since nothing here checks that they do.
photo::PartReading partOf(photo::MarkingKind kind, std::initializer_list<Colour> colours,
    std::vector<photo::BandConfidence> bands, double valueConfidence = 0.95)
{
    photo::PartReading part;
    part.reading = {.kind = kind, .bands = indices(colours), .confidence = 0.7};
    part.valueConfidence = valueConfidence;
    part.bands = std::move(bands);
    // The same upright box for each part, 100 wide and 30 high, with its corners in order around
    // the edge. The tests built on it look at other fields.
    part.box = {{{10, 20}, {110, 20}, {110, 50}, {10, 50}}};
    return part;
}

// Messages from the catalogue this build compiled, as a Turkish locale gets
// them, for the life of the object; English again afterwards.
class TurkishMessages {
public:
    // setlocale returns null and changes nothing when the locale is not installed; on() keeps that
    // answer for the test. Only the message category is switched, so number formatting stays as it
    // was.
    TurkishMessages()
        : m_on(std::setlocale(LC_MESSAGES, "tr_TR.UTF-8") != nullptr)
    {
        // Points gettext at the catalogue in the build folder, so an installed copy of the program
        // can't supply the sentences.
        bindtextdomain(cli::TextDomain, TELVINO_BUILD_LOCALEDIR);
        // The character set of the process is not switched with the messages, so gettext is told
        // to give UTF-8; otherwise it would convert the Turkish letters to that other set.
        bind_textdomain_codeset(cli::TextDomain, "UTF-8");
    }
    ~TurkishMessages() { std::setlocale(LC_MESSAGES, "C"); }
    // A copy would switch the language back to English when it was destroyed, while the first
    // object was still in use.
    TurkishMessages(const TurkishMessages&) = delete;
    TurkishMessages& operator=(const TurkishMessages&) = delete;
    bool on() const { return m_on; }

private:
    bool m_on;
};

// A macro because GTEST_SKIP returns from the function it stands in, which has to be the test
// itself. Checks made before it still count.
#define REQUIRE_TURKISH(turkish)                                                                   \
    if (!(turkish).on())                                                                           \
    GTEST_SKIP() << "tr_TR.UTF-8 is not installed (scripts/install-deps.sh generates it)"

// Puts a newline after each line, the last one too, so a whole reading can be compared with one
// string from the table.
std::string joinedLines(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

struct BandLinesRow {
    const char* name;
    photo::PartReading part;
    const char* english;
    const char* turkish;
};

// NoBand gives two different results. With a probability of 0.3 the line says that the band may
// not be there; in the weak-band row otherConfidence is not set, and the line stays bare although
// the band itself is only at 0.5.
const BandLinesRow bandLinesRows[] = {
    {"every_band_sure",
        partOf(photo::MarkingKind::R4, {Colour::Yellow, Colour::Violet, Colour::Red, Colour::Gold},
            {sure(), sure(), sure(), sure()}),
        "Sarı\nMor\nKırmızı\nAltın\n", "Sarı\nMor\nKırmızı\nAltın\n"},
    {"tolerance_may_be_silver",
        partOf(photo::MarkingKind::R4, {Colour::Yellow, Colour::Violet, Colour::Red, Colour::Gold},
            {sure(), sure(), sure(), mayBe(Colour::Silver, 0.35)}),
        "Sarı\nMor\nKırmızı\nAltın (uncertain: may be Gümüş)\n",
        "Sarı\nMor\nKırmızı\nAltın (belirsiz: Gümüş olabilir)\n"},
    // Three bands seen: the gold one proposed may not be there at all.
    {"tolerance_may_be_absent",
        partOf(photo::MarkingKind::R4, {Colour::Brown, Colour::Black, Colour::Red, Colour::Gold},
            {sure(), sure(), sure(), mayBeAbsent(0.3)}),
        "Kahverengi\nSiyah\nKırmızı\nAltın (uncertain: this band may not be there)\n",
        "Kahverengi\nSiyah\nKırmızı\nAltın (belirsiz: bu bant olmayabilir)\n"},
    {"two_bands_in_doubt",
        partOf(photo::MarkingKind::R5,
            {Colour::Brown, Colour::Black, Colour::Black, Colour::Red, Colour::Brown},
            {mayBe(Colour::Red, 0.3), sure(), sure(), sure(), mayBe(Colour::Red, 0.25)}),
        "Kahverengi (uncertain: may be Kırmızı)\nSiyah\nSiyah\nKırmızı\nKahverengi "
        "(uncertain: may be Kırmızı)\n",
        "Kahverengi (belirsiz: Kırmızı olabilir)\nSiyah\nSiyah\nKırmızı\nKahverengi "
        "(belirsiz: Kırmızı olabilir)\n"},
    // Unsure, but of nothing else in particular: no other colour to name.
    {"weak_band_with_no_other_reading",
        partOf(photo::MarkingKind::R4, {Colour::Yellow, Colour::Violet, Colour::Red, Colour::Gold},
            {sure(), sure(), sure(), {.confidence = 0.5, .other = photo::NoBand}}),
        "Sarı\nMor\nKırmızı\nAltın\n", "Sarı\nMor\nKırmızı\nAltın\n"},
    {"three_band_part",
        partOf(photo::MarkingKind::R3, {Colour::Yellow, Colour::Violet, Colour::Red},
            {sure(), sure(), sure()}),
        "Sarı\nMor\nKırmızı\n", "Sarı\nMor\nKırmızı\n"},
};

class PhotoBandLinesTest : public testing::TestWithParam<BandLinesRow> { };

TEST_P(PhotoBandLinesTest, one_band_a_line_colour_first_and_a_doubt_after_it)
{
    EXPECT_EQ(joinedLines(cli::photoBandLines(GetParam().part)), GetParam().english);
    // Must come after the English check: from here to the end of the test, gettext answers in
    // Turkish. The destructor sets English again, which the next test's first check relies on.
    const TurkishMessages turkish;
    REQUIRE_TURKISH(turkish);
    EXPECT_EQ(joinedLines(cli::photoBandLines(GetParam().part)), GetParam().turkish);
}

INSTANTIATE_TEST_SUITE_P(Readings, PhotoBandLinesTest, testing::ValuesIn(bandLinesRows), RowName());

std::vector<std::string> keysOf(const nlohmann::ordered_json& object)
{
    std::vector<std::string> keys;
    for (const auto& [key, value] : object.items())
        keys.push_back(key);
    return keys;
}

TEST(PhotoJsonTest, every_part_has_its_value_and_band_confidences_and_the_others_follow)
{
    // Three bands seen on the surest part: gold proposed with its doubt,
    // silver and the three-band reading offered.
    photo::Proposal proposal;
    // Assigns only the PartReading base of the proposal. The alternatives and the other parts are
    // filled in afterwards, so this assignment can't overwrite them.
    static_cast<photo::PartReading&>(proposal) = partOf(photo::MarkingKind::R4,
        {Colour::Yellow, Colour::Violet, Colour::Red, Colour::Gold},
        {sure(), sure(), sure(), mayBeAbsent(0.25)}, 0.97);
    proposal.alternatives = {
        {.kind = photo::MarkingKind::R4,
            .bands = indices({Colour::Yellow, Colour::Violet, Colour::Red, Colour::Silver}),
            .confidence = 0.2},
        {.kind = photo::MarkingKind::R3,
            .bands = indices({Colour::Yellow, Colour::Violet, Colour::Red}),
            .confidence = 0.15},
    };
    proposal.otherParts = {
        partOf(photo::MarkingKind::R5,
            {Colour::Brown, Colour::Black, Colour::Black, Colour::Red, Colour::Brown},
            {sure(), sure(), sure(), mayBe(Colour::Orange, 0.3), sure()}, 0.9),
        partOf(photo::MarkingKind::R3, {Colour::Brown, Colour::Black, Colour::Orange},
            {sure(), sure(), sure()}, 0.8),
    };
    const std::string text = cli::photoJson(proposal);
    EXPECT_EQ(text.find('\n'), std::string::npos) << "one line";
    const auto json = nlohmann::ordered_json::parse(text);
    const std::vector<std::string> partKeys{"bands", "kind", "value", "tolerance", "confidence",
        "alternatives", "box", "value_confidence", "band_confidences"};
    std::vector<std::string> proposalKeys = partKeys;
    proposalKeys.push_back("other_parts");
    EXPECT_EQ(keysOf(json), proposalKeys);

    EXPECT_EQ(json["value"], 4700);
    EXPECT_EQ(json["tolerance"], 5);
    EXPECT_EQ(json["value_confidence"].get<double>(), 0.97);
    // 0.75 and 0.25 are exact in binary, so comparing them for equality with the parsed text is
    // reliable. A doubt about the band's presence gives a null rival and still has its
    // probability.
    EXPECT_EQ(json["band_confidences"][3],
        nlohmann::ordered_json::parse(R"({"colour":"Altın","confidence":0.75,"doubt":true,)"
                                      R"("other":null,"other_confidence":0.25})"));
    EXPECT_EQ(json["band_confidences"][0]["doubt"], false);
    // The rival is written even when doubt is false, so a script can apply its own limit.
    EXPECT_EQ(json["band_confidences"][0]["other"], "Kırmızı");
    EXPECT_EQ(json["alternatives"][1],
        nlohmann::ordered_json::parse(
            R"({"bands":["Sarı","Mor","Kırmızı"],"kind":"r3","confidence":0.15})"));

    const auto& others = json["other_parts"];
    ASSERT_EQ(others.size(), 2u);
    for (const auto& other : others)
        EXPECT_EQ(keysOf(other), partKeys);
    EXPECT_EQ(others[0]["kind"], "r5");
    // Brown 1, black 0, black 0, red ×100 give 10000, and the last brown ±1 %. The three-band part
    // below reaches the same value with brown 1, black 0, orange ×1000, so kind and tolerance are
    // what tell the two apart.
    EXPECT_EQ(others[0]["value"], 10000);
    EXPECT_EQ(others[0]["tolerance"], 1);
    EXPECT_EQ(others[0]["band_confidences"][3]["other"], "Turuncu");
    EXPECT_EQ(others[0]["band_confidences"][3]["doubt"], true);
    // Three bands and no tolerance band: read as the r3 kind, ±20 %.
    EXPECT_EQ(others[1]["kind"], "r3");
    EXPECT_EQ(
        others[1]["bands"], nlohmann::ordered_json::parse(R"(["Kahverengi","Siyah","Turuncu"])"));
    EXPECT_EQ(others[1]["value"], 10000);
    EXPECT_EQ(others[1]["tolerance"], 20);
    EXPECT_EQ(others[1]["band_confidences"].size(), 3u);
}

struct OtherPartsRow {
    const char* name;
    std::size_t count;
    const char* english;
    const char* turkish;
};

// Counts 1 and 3 cover both sentence forms. English changes the noun and the pronoun, while
// Turkish keeps "direnç" after any number and changes only the pronoun.
const OtherPartsRow otherPartsRows[] = {
    {"one", 1, "the photo shows 1 more resistor; --json lists it",
        "fotoğrafta 1 direnç daha var; --json onu da listeler"},
    {"several", 3, "the photo shows 3 more resistors; --json lists them",
        "fotoğrafta 3 direnç daha var; --json onları da listeler"},
};

class PhotoOtherPartsTest : public testing::TestWithParam<OtherPartsRow> { };

TEST_P(PhotoOtherPartsTest, are_counted_in_one_line_naming_the_file)
{
    const auto line = [&](const char* sentence) {
        // The space in the file name shows why the message puts quotes around it.
        return std::string("telvino-cli: \"a b.jpg\": ") + sentence + "\n";
    };
    EXPECT_EQ(cli::describeOtherParts("a b.jpg", GetParam().count), line(GetParam().english));
    const TurkishMessages turkish;
    REQUIRE_TURKISH(turkish);
    EXPECT_EQ(cli::describeOtherParts("a b.jpg", GetParam().count), line(GetParam().turkish));
}

INSTANTIATE_TEST_SUITE_P(Counts, PhotoOtherPartsTest, testing::ValuesIn(otherPartsRows), RowName());

TEST(PhotoCutOffTest, a_part_cut_off_by_the_frame_is_declined_in_a_plain_sentence)
{
    EXPECT_EQ(cli::describeDecline("edge.jpg", photo::Failure::CutOff),
        "telvino-cli: \"edge.jpg\": the resistor runs off the edge of the photo; not all its "
        "bands are in it\n");
    photo::Decline decline;
    decline.reason = photo::Failure::CutOff;
    // Checked before Turkish is switched on, which shows that the JSON reason is Turkish by
    // itself. This function leaves out the final newline, while the program's own JSON output ends
    // with one.
    EXPECT_EQ(cli::photoDeclineJson(decline),
        "{\"bands\":null,\"reason\":\"direnç fotoğrafın kenarında kesiliyor; bantlarının hepsi "
        "görünmüyor\"}");
    const TurkishMessages turkish;
    REQUIRE_TURKISH(turkish);
    EXPECT_EQ(cli::describeDecline("edge.jpg", photo::Failure::CutOff),
        "telvino-cli: \"edge.jpg\": direnç fotoğrafın kenarında kesiliyor; bantlarının hepsi "
        "görünmüyor\n");
}

TEST(PhotoCliHelpTest, help_shows_the_option_with_an_example)
{
    // Only a few phrases are searched for, so the rest of the help text can be reworded without
    // touching this test.
    const ProcessRun r = runCli({"--help"});
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("[--json | --details] --photo FILE"), std::string::npos);
    EXPECT_NE(r.out.find("  telvino-cli --photo resistor.jpg\n"), std::string::npos);
    EXPECT_NE(r.out.find("3 when the photo shows no resistor"), std::string::npos);
}

} // namespace
