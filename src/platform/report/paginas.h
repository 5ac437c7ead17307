#pragma once
// Where the outputs take their pages from: a document already laid out, or a report laid out as its
// pages are asked for. A report's source hands every page in order to the PDF or the print job one
// at a time (each dropped once painted), and lays out for the preview only the pages it shows,
// keeping a few beside the last one shown; its pages equal those of gerar().

#include "modelo.h"
#include "relatorio.h"

#include <QString>

#include <functional>
#include <map>
#include <vector>

namespace report {

class FontePaginas {
public:
    virtual ~FontePaginas() = default;
    virtual QString titulo() const = 0;
    virtual QString palavrasChave() const = 0;
    // Whether the document or report chose our own PDF writer (modelo.h).
    virtual bool pdfProprio() const { return false; }
    // How many pages (a report counts them once).
    virtual int quantidade() = 0;
    // Whether quantidade() is known without a counting pass.
    virtual bool contada() const { return true; }
    // Page i (0-based), laid out when not at hand; valid until the next call.
    virtual const PaginaModelo& pagina(int i) = 0;
    // Every page in order, each handed to `f` and then dropped; progresso(p) as page p is made.
    virtual void percorrer(const std::function<void(const PaginaModelo&)>& f,
                           const std::function<void(int)>& progresso = {}) = 0;
    // All pages kept in one document.
    Documento documento(const std::function<void(int)>& progresso = {});
};

class PaginasDoDocumento : public FontePaginas {
public:
    explicit PaginasDoDocumento(const Documento& doc) : doc_(doc) {}
    QString titulo() const override { return doc_.titulo; }
    QString palavrasChave() const override { return doc_.palavrasChave; }
    bool pdfProprio() const override { return doc_.pdfProprio; }
    int quantidade() override { return doc_.quantidadePaginas(); }
    const PaginaModelo& pagina(int i) override { return doc_.paginas.at(size_t(i)); }
    void percorrer(const std::function<void(const PaginaModelo&)>& f, const std::function<void(int)>& progresso = {}) override;

private:
    const Documento& doc_;
};

class PaginasDoRelatorio : public FontePaginas {
public:
    // `janela`: the pages laid out together for the preview, from the one asked for. The reports'
    // clock is read once here: every pass and every page shows the time a single layout would
    // (the preview and the PDF saved from it print the same "Impresso Em"); restored at the end.
    explicit PaginasDoRelatorio(Relatorio& relatorio, int janela = 8);
    ~PaginasDoRelatorio() override;
    PaginasDoRelatorio(const PaginasDoRelatorio&) = delete;
    PaginasDoRelatorio& operator=(const PaginasDoRelatorio&) = delete;
    QString titulo() const override { return r_.titulo; }
    QString palavrasChave() const override { return r_.palavrasChave; }
    bool pdfProprio() const override { return r_.pdfProprio; }
    int quantidade() override;
    bool contada() const override { return contado_; }
    // Page i; the first window is laid out before the pages are counted (the preview opens on
    // page 1 at once): where the report prints "page n of m" those pages show the total as "..."
    // and are laid out again once counted.
    const PaginaModelo& pagina(int i) override;
    void percorrer(const std::function<void(const PaginaModelo&)>& f, const std::function<void(int)>& progresso = {}) override;
    // Layouts run so far (the counting pass included): what the preview cost.
    int execucoes() const { return execucoes_; }
    int paginasGuardadas() const { return int(guardadas_.size()); }

private:
    void contar();
    void primeiras();
    OpcoesPaginacao opcoes() const;
    Relatorio& r_;
    int janela_;
    bool contado_ = false;
    bool antesGerarFeito_ = false;
    bool primeirasFeitas_ = false;
    bool provisorias_ = false;      // the pages kept show no total of pages yet
    std::vector<int> totais_;
    int quantidade_ = 0;
    int execucoes_ = 0;
    std::map<int, PaginaModelo> guardadas_;
    std::vector<std::pair<Relatorio*, std::function<QDateTime()>>> relogios_;
};

}  // namespace report
