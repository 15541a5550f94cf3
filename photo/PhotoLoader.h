// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Finds the photo reader module beside the program and loads it on first
// use, so that a program that never reads a photo never pays for the image
// library behind it. Knows no image library and no toolkit.

#include "PhotoReader.h"

#include <string>
#include <string_view>

namespace telvino::photo {

enum class LoadError {
    NotFound,     // no module where the program's install keeps it
    Unloadable,   // there, but the dynamic loader refused it
    NoEntryPoint, // loaded, but without the reader's entry point
    WrongVersion, // from another build of the program
};

struct LoadFailure {
    LoadError error;
    std::string detail; // the path tried and the dynamic loader's words
};

// The reader, loaded once for the whole process; every later call gives the
// same answer. Thread-safe.
Expected<const ReaderApi*, LoadFailure> loadReader();

// Where the module of a program at `executable` (an absolute path) lies: at
// the same place relative to the program in an install (bin/ → lib/telvino)
// and in the build tree, so that both find their own. Not the current
// directory, nor anything the environment says.
std::string modulePath(std::string_view executable);

// The plain Turkish sentence for a load failure.
std::string_view loadFailureText(LoadError error);

} // namespace telvino::photo
