#pragma once
// What the benches of a fiscal document's writer and reader share: one document of so many keys held
// with its writer and the bytes it writes, the floor (libxml2 parsing the same bytes), the profiler
// loop of "--perfil escrita|leitura [chaves] [segundos]" and the lines that close the table.

#include "apoio/tempo_cpu.h"

#include <QByteArray>
#include <QStringList>

#include <libxml/parser.h>

#include <cstdio>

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
inline void FecharTabela(int chaves, double esc, double ler, double esc50, double ler50)
{
    std::printf("µs por chave a %d / a 50: escrita %.2f, leitura %.2f\n", chaves, esc50 > 0 ? esc / esc50 : 0.0,
                ler50 > 0 ? ler / ler50 : 0.0);
    std::printf("Piso: libxml2 xmlReadMemory dos mesmos bytes (mesma execução). Metas: escrita e leitura >= 40%% do "
                "piso, leitura não mais lenta que a escrita, razão por chave <= 1,2.\n");
}

} // namespace qvrbench
