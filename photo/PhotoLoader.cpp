// SPDX-License-Identifier: GPL-3.0-or-later
#include "PhotoLoader.h"

#include <dlfcn.h>
#include <unistd.h>

#include <array>

#ifndef TELVINO_PHOTO_RELATIVE_MODULE
#define TELVINO_PHOTO_RELATIVE_MODULE "../lib/telvino/telvino-photo.so"
#endif
#ifndef TELVINO_PHOTO_FULL_MODULE
#define TELVINO_PHOTO_FULL_MODULE "/usr/lib/telvino/telvino-photo.so"
#endif

namespace telvino::photo {
namespace {

Expected<const ReaderApi*, LoadFailure> load()
{
    std::array<char, 4096> exe{};
    // readlink writes no terminating zero, so the returned length bounds the view below; a failure
    // (-1) becomes an empty path, for which modulePath gives the full module path.
    const ssize_t length = readlink("/proc/self/exe", exe.data(), exe.size() - 1);
    const std::string path = modulePath(
        length > 0 ? std::string_view(exe.data(), static_cast<std::size_t>(length)) : "");
    // Checked ahead of dlopen, which returns null for a missing file and a refused one alike.
    if (access(path.c_str(), F_OK) != 0)
        return LoadFailure{LoadError::NotFound, path};
    // Never closed: the image library keeps threads and state of its own.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        // dlerror may return null, which must not be appended to a string.
        const char* why = dlerror();
        return LoadFailure{LoadError::Unloadable, path + ": " + (why ? why : "")};
    }
    auto entry = reinterpret_cast<EntryPoint>(dlsym(handle, EntryPointName));
    if (!entry)
        return LoadFailure{LoadError::NoEntryPoint, path};
    const ReaderApi* api = entry();
    // The version is compared before any function pointer in the table is used.
    if (!api || api->version != ReaderApiVersion)
        return LoadFailure{LoadError::WrongVersion, path};
    return api;
}

} // namespace

std::string modulePath(std::string_view executable)
{
    const auto slash = executable.rfind('/');
    // The empty test comes first, as front() needs a character.
    if (executable.empty() || executable.front() != '/' || slash == std::string_view::npos)
        return TELVINO_PHOTO_FULL_MODULE;
    // Keeps the slash: /opt/x/bin/app gives /opt/x/bin/../lib/telvino/telvino-photo.so with the
    // default macro.
    std::string path(executable.substr(0, slash + 1));
    path += TELVINO_PHOTO_RELATIVE_MODULE;
    return path;
}

Expected<const ReaderApi*, LoadFailure> loadReader()
{
    // Initialised once, with concurrent first callers waiting; a failure is kept too, so a module
    // installed later is found only after a restart.
    static const Expected<const ReaderApi*, LoadFailure> loaded = load();
    return loaded;
}

std::string_view loadFailureText(LoadError error)
{
    switch (error) {
    case LoadError::NotFound: return "fotoğraf okuyucu kurulu değil";
    case LoadError::Unloadable:
    case LoadError::NoEntryPoint: return "fotoğraf okuyucu yüklenemedi";
    case LoadError::WrongVersion: return "fotoğraf okuyucu bu sürüme ait değil";
    }
    return "fotoğraf okuyucu yüklenemedi";
}

} // namespace telvino::photo
