#pragma once
// The product look-up of the sale's item entry: a typed text ("3*7891234", a code, a reference, a
// scale label, a grid barcode) becomes the product row in one statement, found by that precedence,
// with the fiscal profile of the sale's mode, the stock and the reorder point, so that a plain item
// costs this round trip and its insert. Kit components are read by a second statement of their own.

#include "platform/decimal.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>

#include <optional>
#include <vector>

namespace UFuncoesGerais {

// How a scale prints its labels (parametros_balanca).
struct EtiquetaBalanca {
    int identificador = 2;     // first digit of a label
    int inicioCodigo = 2;      // 1-based position of the product code
    int tamanhoCodigo = 4;     // its length
    int inicioValor = 8;       // 1-based position of the value in cents
    int tamanhoValor = 5;      // its length
    int tamanhoCodigoBarras = 13;
};

// The product code a scale label carries; nullopt when the text is no label of this scale.
std::optional<qint64> CodigoDaEtiqueta(const QString& texto, const EtiquetaBalanca& e);
// The value a label carries (its digits in cents); nullopt when they are not digits.
std::optional<Decimal> ValorDaEtiqueta(const QString& texto, const EtiquetaBalanca& e);

enum class OrigemProduto { Codigo, Referencia, Etiqueta, BarrasGrade };

struct ProdutoVenda {
    qint64 codigo = 0;
    QString nome, un, aliquota, ncm, tipo, produtoEspecifico;
    Decimal custo, qtd, precoVista, precoPrazo, precoPromocao, precoGelado, precoFarmaciaPopular, qtdFracionada, ml;
    Decimal estoque, pontoPedido;
    QDate vencimento, inicioPromocao, fimPromocao;
    int perfilFiscal = 0, perfilFiscalSat = 0;
    bool balanca = false, controlarGrade = false, controlarLote = false, usaTabelaPreco = false, fp = false,
         rateioDesconto = true;
    int departamento = 0;
    QString codigoBipe;  // the code as typed (without the quantity)
    OrigemProduto origem = OrigemProduto::Codigo;
    int corGrade = 0, tamanhoGrade = 0;  // the grid row a grid barcode names
    // The fiscal profile of the mode asked (configuracao_cfop), when the product has one.
    bool temPerfil = false;
    int perfilCodigo = 0;
    QString cfop, cstIcms, cstPis, cstCofins, cstIpi;
    Decimal icms, pis, cofins;
};

struct ResultadoPesquisaVenda {
    std::optional<ProdutoVenda> produto;
    QString recusa;  // the quantity or code refusal, shown by the caller; empty when looked up
};

// Query mode of the product search. `perfilSat`: the profile read is the SAT one.
ResultadoPesquisaVenda PesquisarProdutos(QSqlDatabase db, const QString& texto, const EtiquetaBalanca& etiqueta,
                                         bool perfilSat);

// The active product a typed or scanned text names, by the precedence of the sale's item entry: the
// code, a reference, the GTIN, a grid cell's barcode (no quantity, no scale label). For the desks that
// take a product as the counter does (the conditional's lending and return).
std::optional<qint64> CodigoPorLeitura(QSqlDatabase db, const QString& texto);
// The same as an SQL expression over two parameters of the caller's statement (the text as typed,
// and the text as a bigint when it is all digits, else null), for a statement that finds the product
// in its own round trip. Null when nothing matches.
QString SqlCodigoPorLeitura(int parametroTexto, int parametroNumero);

// The active components of a kit, each with the quantity, prices and cost the kit records and the
// profile of the mode asked.
std::vector<ProdutoVenda> ComponentesKit(QSqlDatabase db, qint64 kit, bool perfilSat);

}  // namespace UFuncoesGerais
