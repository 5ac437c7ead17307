#pragma once
// The answer of every handler of the NF-e entry form: "ok", or the text to show with the page and
// the field that take the focus, so the window only shows and focuses.

#include <QString>

namespace nfeemissao {

// The pages of the form (both page controls).
enum class PaginaNFe {
    Nenhuma,
    Principal,            // the first page (customer, items)
    Produtos,
    Servicos,
    Valores,
    Parcelas,
    AVista,
    Transportadora,
    DadosEntrega,
    Veiculo,
    Volumes,
    Cupons,
    Referenciadas,
    InfAdicionais,
    MotivoContingencia,
};

// The fields that may take the focus after a handler.
enum class CampoNFe {
    Nenhum,
    CodigoCliente,
    NomeCliente,
    IncluirProduto,       // "[F2] - Incluir" of products
    CodigoProduto,        // the product-code column
    Frete,
    PlacaTransportadora,
    Justificativa,
    ChaveReferenciada,
    Dinheiro,
    Parcelamento,         // the plan list
    NumeroEcf,
    CodigoCidadeEntrega,
    QuantidadeVolume,
};

struct RespostaNFe {
    QString texto = QStringLiteral("ok");
    PaginaNFe pagina = PaginaNFe::Nenhuma;
    CampoNFe foco = CampoNFe::Nenhum;
    QString titulo;       // the alert's title when not the default one
    bool erro = false;    // shown as an error rather than a warning
    QString depois;       // a second text shown after the first (the save's own refusal)

    bool Ok() const { return texto == QLatin1String("ok"); }
    static RespostaNFe Sim(CampoNFe foco = CampoNFe::Nenhum, PaginaNFe pagina = PaginaNFe::Nenhuma)
    {
        RespostaNFe r;
        r.foco = foco;
        r.pagina = pagina;
        return r;
    }
    static RespostaNFe Nao(const QString& texto, PaginaNFe pagina = PaginaNFe::Nenhuma, CampoNFe foco = CampoNFe::Nenhum)
    {
        RespostaNFe r;
        r.texto = texto;
        r.pagina = pagina;
        r.foco = foco;
        return r;
    }
};

}  // namespace nfeemissao
