// SPDX-License-Identifier: GPL-3.0-or-later
// Where the loader looks for the reader module: beside the program, as the
// install lays it out, and nowhere else.
#include "PhotoLoader.h"

#include "RowName.h"

#include <gtest/gtest.h>

using namespace telvino::photo;

namespace {

using rows::PrintTo;

struct PathRow {
    const char* name;
    const char* executable;
    const char* expected;
};

// The install relative path is set when the build is configured; these rows
// hold for the default layout (bin/ and lib/telvino under one prefix).
const PathRow pathRows[] = {
    {"installed", "/opt/telvino/bin/telvino-cli",
        "/opt/telvino/bin/../lib/telvino/telvino-photo.so"},
    {"build_tree", "/home/me/telvino/build/app/telvino",
        "/home/me/telvino/build/app/../lib/telvino/telvino-photo.so"},
    {"root_folder", "/telvino", "/../lib/telvino/telvino-photo.so"},
};

class ModulePathTest : public ::testing::TestWithParam<PathRow> { };

TEST_P(ModulePathTest, lies_beside_the_program)
{
    const std::string path = modulePath(GetParam().executable);
    if (std::string(TELVINO_TEST_RELATIVE_MODULE) != "../lib/telvino/telvino-photo.so")
        GTEST_SKIP() << "configured with another library folder: " << TELVINO_TEST_RELATIVE_MODULE;
    EXPECT_EQ(path, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Programs, ModulePathTest, ::testing::ValuesIn(pathRows), RowName());

TEST(ModulePathTest, an_unknown_program_place_falls_back_to_the_configured_install)
{
    // Never the current folder: a relative or empty path says nothing of
    // where the program lies.
    for (const char* where : {"", "telvino-cli", "bin/telvino-cli"}) {
        const std::string path = modulePath(where);
        EXPECT_EQ(path.front(), '/') << where;
        EXPECT_NE(path.find("/telvino/telvino-photo.so"), std::string::npos) << where;
    }
}

TEST(ModulePathTest, load_failures_have_turkish_sentences)
{
    EXPECT_EQ(loadFailureText(LoadError::NotFound), "fotoğraf okuyucu kurulu değil");
    EXPECT_EQ(loadFailureText(LoadError::Unloadable), "fotoğraf okuyucu yüklenemedi");
}

} // namespace
