#pragma once
// What the benches of a fiscal document's writer and reader share: one document of so many keys held
// with its writer and the bytes it writes, the floor (libxml2 parsing the same bytes), the rounds of
// writing, reading and floor taken in turn (so a busy moment of the shared machine falls on all three
// alike) with their medians and spread, the profiler loop of "--perfil escrita|leitura [chaves]
// [segundos]" and the lines that close the table.

#include "apoio/tempo_cpu.h"

#include <QByteArray>
#include <QStringList>

#include <libxml/parser.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace qvrbench {

// The model `m` filled by `montar(m, chaves)`, its writer `w` set by `configurar(w)`, and `bytes`,
// what the writer wrote.
template <class Modelo, class Escritor, class Leitor>
struct EscritaLeitura {
    template <class Montar, class Configurar>
    EscritaLeitura(int chaves, Montar montar, Configurar configurar)
        : w(&m)
    {
        montar(m, chaves);
        configurar(w);
        w.GerarXml();
        bytes = w.Gerador().ArquivoFormatoXML().toUtf8();
    }
    void Escrever() { w.GerarXml(); }
    void Ler() const
    {
        Modelo lido;
        Leitor r(&lido);
        r.LerXml(bytes);
    }
    double Escritas(double segundos) { return PorSegundo(segundos, [&] { Escrever(); }); }
    double Leituras(double segundos) const { return PorSegundo(segundos, [&] { Ler(); }); }
    double Parses(double segundos) const
    {
        return PorSegundo(segundos, [&] {
            xmlDocPtr d = xmlReadMemory(bytes.constData(), int(bytes.size()), "doc.xml", nullptr, XML_PARSE_NONET);
            xmlFreeDoc(d);
        });
    }

    Modelo m;
    Escritor w;
    QByteArray bytes;
};

// The rates of so many rounds, each round writing, reading and parsing in turn.
struct Rodadas {
    std::vector<double> escritas, leituras, parses;

    static double Mediana(std::vector<double> v)
    {
        if (v.empty())
            return 0;
        std::sort(v.begin(), v.end());
        const size_t m = v.size() / 2;
        return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
    }
    // Per round, a / b (in percent).
    static std::vector<double> Razoes(const std::vector<double> &a, const std::vector<double> &b)
    {
        std::vector<double> r;
        for (size_t i = 0; i < a.size() && i < b.size(); ++i)
            r.push_back(b[i] > 0 ? 100.0 * a[i] / b[i] : 0.0);
        return r;
    }
    double Escrita() const { return Mediana(escritas); }
    double Leitura() const { return Mediana(leituras); }
    double Parse() const { return Mediana(parses); }
    std::vector<double> RazaoEscrita() const { return Razoes(escritas, parses); }
    std::vector<double> RazaoLeitura() const { return Razoes(leituras, parses); }
};

template <class Doc>
Rodadas Medir(Doc &d, int rodadas, double segundos)
{
    Rodadas r;
    for (int i = 0; i < rodadas; ++i) {
        r.escritas.push_back(d.Escritas(segundos));
        r.leituras.push_back(d.Leituras(segundos));
        r.parses.push_back(d.Parses(segundos));
    }
    return r;
}

// "median% (least-most)" of per-round ratios.
inline void ImprimirRazao(const std::vector<double> &r)
{
    const auto [menor, maior] = std::minmax_element(r.begin(), r.end());
    std::printf(" %7.1f%% (%3.0f-%3.0f)", Rodadas::Mediana(r), r.empty() ? 0.0 : *menor, r.empty() ? 0.0 : *maior);
}

// The table's heading (the extra column's name, or null) and one line of a size.
inline void ImprimirCabecalho(const char *extra)
{
    std::printf("%-6s %11s %11s %11s %19s %19s %13s %13s", "chaves", "escritas/s", "leituras/s", "parse/s",
                "escrita (faixa)", "leitura (faixa)", "µs/chave esc", "µs/chave ler");
    if (extra)
        std::printf(" %10s", extra);
    std::printf("\n");
}
inline void ImprimirLinha(int chaves, const Rodadas &r)
{
    std::printf("%-6d %11.0f %11.0f %11.0f", chaves, r.Escrita(), r.Leitura(), r.Parse());
    ImprimirRazao(r.RazaoEscrita());
    ImprimirRazao(r.RazaoLeitura());
    std::printf(" %13.2f %13.2f", 1e6 / r.Escrita() / chaves, 1e6 / r.Leitura() / chaves);
}

// The rounds and seconds per measure of the command line: "[segundos] [rodadas]".
inline void ArgumentosDasRodadas(const QStringList &args, double &segundos, int &rodadas)
{
    segundos = args.size() >= 2 ? args.at(1).toDouble() : 0.3;
    rodadas = args.size() >= 3 ? std::max(1, args.at(2).toInt()) : 9;
    std::printf("%d rodadas de %.2f s por medida (tempo de CPU da thread); cada coluna é a mediana das rodadas, "
                "a faixa vai da menor à maior razão de uma rodada.\n",
                rodadas, segundos);
}

// Runs "--perfil escrita|leitura [chaves] [segundos]" when the arguments ask for it (true), printing
// the operations per second.
template <class Doc, class Montar, class Configurar>
bool Perfil(const QStringList &args, int chavesPadrao, Montar montar, Configurar configurar)
{
    if (args.size() < 3 || args.at(1) != QLatin1String("--perfil"))
        return false;
    Doc d(args.size() >= 4 ? args.at(3).toInt() : chavesPadrao, montar, configurar);
    const bool leitura = args.at(2) == QLatin1String("leitura");
    const double n = PorSegundo(args.size() >= 5 ? args.at(4).toDouble() : 5.0, [&] {
        if (leitura)
            d.Ler();
        else
            d.Escrever();
    });
    std::printf("%.0f por segundo\n", n);
    return true;
}

// The time per key of the larger document against the smaller one, and the aims.
inline void FecharTabela(int chaves, const Rodadas &grande, const Rodadas &r50)
{
    const double esc = 1e6 / grande.Escrita() / chaves, ler = 1e6 / grande.Leitura() / chaves;
    const double esc50 = 1e6 / r50.Escrita() / 50, ler50 = 1e6 / r50.Leitura() / 50;
    std::printf("µs por chave a %d / a 50: escrita %.2f, leitura %.2f\n", chaves, esc50 > 0 ? esc / esc50 : 0.0,
                ler50 > 0 ? ler / ler50 : 0.0);
    std::printf("leitura / escrita (mediana das rodadas): a 50 %.2f, a %d %.2f\n",
                Rodadas::Mediana(Rodadas::Razoes(r50.leituras, r50.escritas)) / 100, chaves,
                Rodadas::Mediana(Rodadas::Razoes(grande.leituras, grande.escritas)) / 100);
    std::printf("Piso: libxml2 xmlReadMemory dos mesmos bytes (mesma execução). Metas: escrita e leitura >= 40%% do "
                "piso, leitura não mais lenta que a escrita, razão por chave <= 1,2.\n");
}

} // namespace qvrbench
