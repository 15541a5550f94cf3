// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// libjpeg reports errors through error_exit, which by default prints the
// message and calls exit(). A trap takes its place: it records libjpeg's
// code and message and longjmps back to the setjmp of whoever installed it,
// so that an error comes back as a value and nothing is ever printed.
//
// The caller must call setjmp(trap.jump) in the frame that runs libjpeg,
// and keep everything libjpeg changes outside that frame (in a job struct
// of the caller's caller), so the jump skips no destructor and leaves no
// local indeterminate.

#include <csetjmp>
#include <cstdio> // jpeglib.h needs FILE and size_t declared first

#include <jpeglib.h>

namespace telvino::jpeg {

struct ErrorTrap {
    jpeg_error_mgr manager; // first, so libjpeg's pointer to it is one to the trap
    std::jmp_buf jump;
    int code = 0;
    char message[JMSG_LENGTH_MAX] = {};
};

// What a warning does: libjpeg warns when it meets damaged data and goes on
// with guesses (grey blocks for a truncated file).
enum class Warnings { Ignore, Stop };

namespace detail {

[[noreturn]] inline void trapError(j_common_ptr cinfo)
{
    auto* trap = reinterpret_cast<ErrorTrap*>(cinfo->err);
    trap->code = cinfo->err->msg_code;
    (*cinfo->err->format_message)(cinfo, trap->message);
    std::longjmp(trap->jump, 1);
}

// Warnings (level < 0) stop like errors; trace messages are dropped.
inline void stopOnWarning(j_common_ptr cinfo, int level)
{
    if (level < 0)
        trapError(cinfo);
}

inline void printNothing(j_common_ptr) { }

} // namespace detail

// Makes `trap` the error manager; the result goes into cinfo.err before
// jpeg_create_compress() or jpeg_create_decompress().
inline jpeg_error_mgr* installErrorTrap(ErrorTrap& trap, Warnings warnings)
{
    jpeg_error_mgr* manager = jpeg_std_error(&trap.manager);
    manager->error_exit = detail::trapError;
    manager->output_message = detail::printNothing;
    if (warnings == Warnings::Stop)
        manager->emit_message = detail::stopOnWarning;
    return manager;
}

} // namespace telvino::jpeg
