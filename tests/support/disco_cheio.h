#pragma once
// A full disk as a test makes one: while an object of this class lives, the process's files take no
// more than `limite` bytes each (the file-size limit), and SIGXFSZ is ignored, so a write past it
// fails as a full disk's does instead of ending the program. The earlier limit and signal come back
// when it goes, also when the code under test throws.
#include <csignal>
#include <sys/resource.h>

namespace qvrtest {

class DiscoCheio {
public:
    explicit DiscoCheio(rlim_t limite)
    {
        getrlimit(RLIMIT_FSIZE, &antes_);
        sinal_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit cortado = antes_;
        cortado.rlim_cur = limite;
        setrlimit(RLIMIT_FSIZE, &cortado);
    }
    ~DiscoCheio()
    {
        setrlimit(RLIMIT_FSIZE, &antes_);
        std::signal(SIGXFSZ, sinal_);
    }
    DiscoCheio(const DiscoCheio&) = delete;
    DiscoCheio& operator=(const DiscoCheio&) = delete;

private:
    rlimit antes_{};
    void (*sinal_)(int) = nullptr;
};

}  // namespace qvrtest
