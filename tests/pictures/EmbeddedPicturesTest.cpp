// SPDX-License-Identifier: GPL-3.0-or-later
#include "Pictures.h"

#include "Artwork.h"
#include "PictureTestSupport.h"

#include <QtGlobal>

#include "RowName.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace telvino;
using namespace telvino::testing;

namespace {

using rows::PrintTo;

// Collects Qt's warnings instead of letting them reach the terminal.
class WarningCapture {
public:
    // The message handler belongs to the whole process, so the previous one is kept and put back
    // by the destructor. Captures that overlap must therefore end in reverse order.
    WarningCapture() { m_previous = qInstallMessageHandler(&WarningCapture::handle); }
    ~WarningCapture() { qInstallMessageHandler(m_previous); }
    // Static because Qt takes a plain function as handler, with no object to reach. The list
    // outlives each capture, so it has to be cleared between tests.
    static std::vector<std::string>& messages()
    {
        static std::vector<std::string> m;
        return m;
    }

private:
    // Ignores the message type, so debug output is recorded as well and would fail a test that
    // expects no warnings.
    static void handle(QtMsgType, const QMessageLogContext&, const QString& text)
    {
        messages().push_back(text.toStdString());
    }
    QtMessageHandler m_previous;
};

class EmbeddedPicturesTest : public ::testing::Test {
protected:
    // Drops what earlier tests in the same process left behind. m_capture is already in place, as
    // members are built before SetUp() runs.
    void SetUp() override { WarningCapture::messages().clear(); }
    const std::vector<std::string>& warnings() const { return WarningCapture::messages(); }
    WarningCapture m_capture;
};

struct PictureCase {
    int index;
    const char* name;
    QSize size;
    unsigned char frame; // SOFn marker: 0xC0 baseline, 0xC2 progressive
};

// The last row is the only progressive one, so both kinds of JPEG pass through the decoder.
const PictureCase pictureCases[] = {
    {0, "resistor4", {81, 99}, 0xC0},
    {1, "resistor5", {81, 110}, 0xC0},
    {2, "capacitor4", {117, 78}, 0xC0},
    {3, "capacitor5", {117, 102}, 0xC0},
    {4, "capacitor6", {117, 126}, 0xC2},
};

// Takes the parameter through WithParamInterface, since the fixture already brings its own
// ::testing::Test base.
class EmbeddedPictureTest : public ::testing::WithParamInterface<PictureCase>,
                            public EmbeddedPicturesTest { };

TEST_P(EmbeddedPictureTest, decodes_to_its_natural_size)
{
    const QImage image = pictures::embeddedPicture(GetParam().index);
    EXPECT_EQ(image.size(), GetParam().size);
    EXPECT_TRUE(warnings().empty());
}

TEST_P(EmbeddedPictureTest, is_stored_as_baseline_or_progressive)
{
    EXPECT_EQ(frameMarker(toBytes(pictures::embeddedJpeg(GetParam().index))), GetParam().frame);
}

// The committed JPEG must be what the artwork code draws now; otherwise the
// live preview would paint bands where the picture has none. Redraw with
// telvino-draw-pictures when this fails.
TEST_P(EmbeddedPictureTest, matches_the_current_artwork)
{
    const QImage image = pictures::embeddedPicture(GetParam().index);
    const QImage drawn = artwork::render(GetParam().index);
    ASSERT_EQ(image.size(), drawn.size());
    const Difference d = compare(image, drawn);
    // JPEG is lossy, so equality cannot be asked for. The mean catches a change spread over the
    // picture, the maximum a small spot such as a moved line.
    EXPECT_LT(d.mean, 2.0);
    EXPECT_LT(d.max, 40);
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, EmbeddedPictureTest, ::testing::ValuesIn(pictureCases), RowName());

TEST_F(EmbeddedPicturesTest, unknown_index_gives_an_empty_picture_and_one_warning)
{
    for (int index : {-1, artwork::PictureCount, 1000}) {
        // SetUp() runs once per test, not per index, so the list is emptied here for each round.
        WarningCapture::messages().clear();
        EXPECT_TRUE(pictures::embeddedJpeg(index).empty());
        EXPECT_TRUE(pictures::embeddedPicture(index).isNull());
        // Both calls above were made, yet only one warning may come out of the pair.
        ASSERT_EQ(warnings().size(), 1u) << index;
        // rfind() with position 0 can match only at the very start, which makes this a prefix
        // check.
        EXPECT_EQ(warnings()[0].rfind("telvino: ", 0), 0u) << warnings()[0];
    }
}

TEST_F(EmbeddedPicturesTest, undecodable_picture_warns_once_with_the_reason)
{
    Bytes damaged = toBytes(pictures::embeddedJpeg(2));
    // Keeps the first third of the bytes, so the start of the file is intact and the data breaks
    // off early.
    damaged.resize(damaged.size() / 3);
    const QImage image = pictures::decodeOrWarn(damaged, QStringLiteral("capacitor4"));
    EXPECT_TRUE(image.isNull());
    ASSERT_EQ(warnings().size(), 1u);
    EXPECT_EQ(warnings()[0].rfind(
                  "telvino: picture capacitor4 could not be decoded: the data ends before", 0),
        0u)
        << warnings()[0];
}

TEST_F(EmbeddedPicturesTest, application_icon_is_embedded)
{
    const QImage icon = pictures::applicationIcon();
    EXPECT_EQ(icon.size(), QSize(artwork::IconSize, artwork::IconSize));
    // The size alone would not show a complaint made while the icon was being read.
    EXPECT_TRUE(warnings().empty());
}

} // namespace
