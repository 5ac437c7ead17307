#include "paginas.h"

#include <algorithm>
#include <numeric>

namespace report {

Documento FontePaginas::documento(const std::function<void(int)>& progresso)
{
    Documento d;
    d.titulo = titulo();
    d.palavrasChave = palavrasChave();
    percorrer([&d](const PaginaModelo& p) { d.paginas.push_back(p); }, progresso);
    return d;
}

void PaginasDoDocumento::percorrer(const std::function<void(const PaginaModelo&)>& f,
                                   const std::function<void(int)>& progresso)
{
    int n = 0;
    for (const PaginaModelo& p : doc_.paginas) {
        f(p);
        if (progresso) progresso(++n);
    }
}

PaginasDoRelatorio::PaginasDoRelatorio(Relatorio& relatorio, int janela) : r_(relatorio), janela_(std::max(1, janela))
{
    for (Relatorio* r = &r_; r; r = r->proximo.get()) {
        relogios_.emplace_back(r, r->relogio);
        const QDateTime agora = r->agora();
        r->relogio = [agora] { return agora; };
    }
}

PaginasDoRelatorio::~PaginasDoRelatorio()
{
    for (auto& [r, relogio] : relogios_) r->relogio = std::move(relogio);
}

OpcoesPaginacao PaginasDoRelatorio::opcoes() const
{
    OpcoesPaginacao o;
    o.totais = totais_;
    // the layouts' own preparation runs once, whatever the passes
    o.antesGerar = !antesGerarFeito_;
    return o;
}

void PaginasDoRelatorio::contar()
{
    if (contado_) return;
    totais_ = contarPaginas(r_, !antesGerarFeito_);
    antesGerarFeito_ = true;
    ++execucoes_;
    quantidade_ = std::accumulate(totais_.begin(), totais_.end(), 0);
    contado_ = true;
}

int PaginasDoRelatorio::quantidade()
{
    contar();
    return quantidade_;
}

const PaginaModelo& PaginasDoRelatorio::pagina(int i)
{
    contar();
    i = std::clamp(i, 0, std::max(0, quantidade_ - 1));
    auto achada = guardadas_.find(i);
    if (achada != guardadas_.end()) return achada->second;
    // the pages beside the one shown go far from it: at most three windows stay
    for (auto it = guardadas_.begin(); it != guardadas_.end();)
        it = std::abs(it->first - i) > janela_ ? guardadas_.erase(it) : std::next(it);
    OpcoesPaginacao o = opcoes();
    o.primeira = i;
    o.ultima = std::min(quantidade_ - 1, i + janela_ - 1);
    int n = i;
    paginar(r_, [&](PaginaModelo&& p) { guardadas_[n++] = std::move(p); }, o);
    ++execucoes_;
    return guardadas_.at(i);
}

void PaginasDoRelatorio::percorrer(const std::function<void(const PaginaModelo&)>& f,
                                   const std::function<void(int)>& progresso)
{
    // the totals of "page n of m" are known before the first page leaves; without them one pass
    if (usaTotalPaginas(r_)) contar();
    OpcoesPaginacao o = opcoes();
    o.progresso = progresso;
    antesGerarFeito_ = true;
    const int n = paginar(r_, [&f](PaginaModelo&& p) { f(p); }, o);
    ++execucoes_;
    if (!contado_) {
        quantidade_ = n;
    }
}

}  // namespace report
