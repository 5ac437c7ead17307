// The SMTP stand-in as a program, for trying the mailing by hand: listens on 127.0.0.1 (a free port,
// printed), takes the login loja@example.com / segredo, and writes every
// message it accepted to the folder given as <n>.eml with its envelope in <n>.txt.
#include "smtp_standin.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "uso: %s <pasta>\n", argv[0]);
        return 2;
    }
    const std::string pasta = argv[1];
    qvrtest::SmtpStandinOptions o;
    o.offerStartTls = false;
    qvrtest::SmtpStandin s(o);
    s.start();
    std::printf("%d\n", s.port());
    std::fflush(stdout);
    std::size_t gravadas = 0;
    for (;;) {
        const auto m = s.messages();
        for (; gravadas < m.size(); ++gravadas) {
            std::ofstream(pasta + "/" + std::to_string(gravadas + 1) + ".eml", std::ios::binary) << m[gravadas].data;
            std::ofstream e(pasta + "/" + std::to_string(gravadas + 1) + ".txt");
            e << "from " << m[gravadas].mailFrom << "\n";
            for (const auto& r : m[gravadas].rcptTo) e << "to " << r << "\n";
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
}
