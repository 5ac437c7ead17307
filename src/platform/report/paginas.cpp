/*
 * Serves pages one at a time, either from a finished document or by laying out a chain of reports
 * for the range asked for. The report source goes from uncounted to counted: its first window can
 * be laid out without totals, contar() then fills them in, and later passes take them through
 * opcoes(). A map keeps pages near the last one shown, while percorrer() hands pages on without
 * keeping them. opcoes() must run before antesGerarFeito_ is set, or the layouts' preparation
 * would be skipped.
 */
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
    // Each clock is saved before its replacement goes in, so the destructor can put it back. The
    // destructor writes through these pointers, so the whole chain must outlive this object.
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
    // Pages kept with a provisional total are dropped once the real one is known, so a reference
    // pagina() gave to one of them ends here.
    if (provisorias_) {
        guardadas_.clear();
        provisorias_ = false;
    }
}

void PaginasDoRelatorio::primeiras()
{
    primeirasFeitas_ = true;
    OpcoesPaginacao o = opcoes();
    o.primeira = 0;
    o.ultima = janela_ - 1;
    antesGerarFeito_ = true;
    std::vector<PaginaModelo> paginas;
    paginar(r_, [&paginas](PaginaModelo&& p) { paginas.push_back(std::move(p)); }, o);
    ++execucoes_;
    const bool semTotal = usaTotalPaginas(r_);
    if (int(paginas.size()) < janela_) {
        // the chain ended inside the window: its pages are counted too
        std::vector<int> totais;
        // The highest number per report is its total: pages 1 and 2 of report 0 and page 1 of
        // report 1 give {2, 1}.
        for (const PaginaModelo& p : paginas) {
            if (size_t(p.relatorio) >= totais.size()) totais.resize(size_t(p.relatorio) + 1, 0);
            totais[size_t(p.relatorio)] = std::max(totais[size_t(p.relatorio)], p.numero);
        }
        totais_ = std::move(totais);
        quantidade_ = int(paginas.size());
        contado_ = true;
        // laid out again with the total where they print it
        if (semTotal) return;
    } else {
        provisorias_ = semTotal;
    }
    for (size_t i = 0; i < paginas.size(); ++i) guardadas_[int(i)] = std::move(paginas[i]);
}

int PaginasDoRelatorio::quantidade()
{
    contar();
    return quantidade_;
}

const PaginaModelo& PaginasDoRelatorio::pagina(int i)
{
    if (!contado_ && !primeirasFeitas_ && i < janela_) primeiras();
    // If the chain ended inside the window, primeiras() has set contado_, so control goes on to
    // the kept pages below, or to a new layout with totals when none were kept.
    if (!contado_ && i >= 0 && i < janela_) {
        const auto achada = guardadas_.find(i);
        if (achada != guardadas_.end()) return achada->second;
    }
    contar();
    i = std::clamp(i, 0, std::max(0, quantidade_ - 1));
    auto achada = guardadas_.find(i);
    if (achada != guardadas_.end()) return achada->second;
    // the pages beside the one shown go far from it: at most three windows stay
    for (auto it = guardadas_.begin(); it != guardadas_.end();)
        it = std::abs(it->first - i) > janela_ ? guardadas_.erase(it) : std::next(it);
    // With a window of 8 and 25 pages, asking for i = 20 keeps what is held of 12 to 28 and lays
    // out 20 to 24.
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
