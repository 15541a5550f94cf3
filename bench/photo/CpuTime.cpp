// SPDX-License-Identifier: GPL-3.0-or-later
// Runs a program once and reports the CPU time it used, to the microsecond
// (GNU time rounds to ten milliseconds, as long as a small JPEG's whole
// decoding takes):
//
//   photo_cputime PROGRAM [ARGUMENT...]
//
// The program's standard output goes to /dev/null. Prints one line,
// "cpu_ms=<ms> user_ms=<ms> sys_ms=<ms> status=<exit status>", from wait4()'s
// resource usage of the child, and exits 0; exits 1 if the program could not
// be started or was killed by a signal.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

double ms(const timeval& t)
{
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s PROGRAM [ARGUMENT...]\n", argv[0]);
        return 2;
    }
    const pid_t child = fork();
    if (child < 0) {
        std::perror("fork");
        return 1;
    }
    if (child == 0) {
        const int null = open("/dev/null", O_WRONLY);
        if (null >= 0)
            dup2(null, STDOUT_FILENO);
        execvp(argv[1], argv + 1);
        std::fprintf(stderr, "%s: cannot run %s: %s\n", argv[0], argv[1], std::strerror(errno));
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    while (wait4(child, &status, 0, &usage) < 0) {
        if (errno != EINTR) {
            std::perror("wait4");
            return 1;
        }
    }
    if (!WIFEXITED(status)) {
        std::fprintf(stderr, "%s: %s ended by signal %d\n", argv[0], argv[1], WTERMSIG(status));
        return 1;
    }
    if (WEXITSTATUS(status) == 127)
        return 1;
    const double user = ms(usage.ru_utime), sys = ms(usage.ru_stime);
    std::printf("cpu_ms=%.3f user_ms=%.3f sys_ms=%.3f status=%d\n", user + sys, user, sys,
        WEXITSTATUS(status));
    return 0;
}
