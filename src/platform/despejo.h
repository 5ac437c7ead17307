#pragma once
// For a program that holds a secret in memory (the database and certificate passwords, the
// installation key, an activation code): no core file, and no other process of the same account
// may read its memory (ptrace, /proc/<pid>/mem). Each such program calls it first thing in main;
// header-only, so that the small tools need no library for it.

#include <sys/prctl.h>
#include <sys/resource.h>

namespace platform {

// False when the system refused either.
inline bool SemDespejoDeMemoria()
{
    // a core file would hold in clear what the program decrypted or was handed
    const rlimit zero{0, 0};
    const bool semCore = ::setrlimit(RLIMIT_CORE, &zero) == 0;
    return ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0) == 0 && semCore;
}

}  // namespace platform
