// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Encoder.h"
#include "PageLayouts.h"
#include "PrintedCodes.h"

#include "PhotoLoader.h"
#include "PhotoReader.h"

#include <cstddef>
#include <optional>
#include <string_view>

namespace telvino::cli {

// Everything the command line refuses; Texts.cpp gives each its words.
enum class Problem {
    ArgumentTooLong,
    ArgumentNotUtf8,
    UnknownOption,
    MissingValue,
    RepeatedOption,
    ConflictingOptions,
    SeparatorEmpty,
    SeparatorTooLong,
    SeparatorControl,
    NoPage,
    UnknownPage,
    ListWithColours,
    WrongColourCount,
    BlankColour,
    ColourNotOffered,
    NoValue,         // --encode with a page but no value
    WrongValueCount, // --encode with some but not all of the remaining bands
    ValueRefused,    // --encode, --codes: a value that does not parse or fit the page
    AsWithoutCode,   // --as without --code
    UnknownPartKind, // --as with neither resistor nor capacitor
    CodeRefused,     // --code: a text no scheme reads
    CodesArguments,  // --codes without exactly a page or kind and a value
    NoCodes,         // --codes: a value no printed code shows
    PhotoArguments,  // --photo with colours or values beside it
    PhotoRefused,    // --photo: a file that is not a readable JPEG or PNG, or too large
    NoPhotoReader,   // --photo: the reader's module cannot be loaded
};

struct Failure {
    Problem problem;
    std::size_t argument = 0; // 1-based position on the command line
    std::string_view text{};  // the argument, option or value at fault
    std::string_view other{}; // the second option of a conflicting pair
    const PageLayout* page = nullptr;
    std::size_t band = 0;  // 0-based
    std::size_t given = 0; // number of colours or values given
    std::optional<PageTextFailure> value{};
    std::optional<CodeFailure> code{};
    std::optional<Decimal> amount{}; // the value no code shows
    std::optional<photo::Failure> photo{};
    std::optional<photo::LoadError> load{};
    std::string_view detail{}; // the decoder's or the dynamic loader's own words
};

} // namespace telvino::cli
