#pragma once
// The NFC-e (model 65) of a sale, built from the sale's header and item rows into the component's
// document model. Pure: every value it needs (the emitter's parameters, the products' EAN, CEST and
// fuel data, the NCM approximation rates) travels in, so the same rows always give the same
// document; amounts pass unchanged (the surcharge is the posting's apportioned parts) and the
// approximations round to cents half to even.

#include "fiscal/nfe/model/pcnnfe.h"
#include "platform/currency.h"
#include "platform/datetime.h"
#include "platform/decimal.h"

#include <QString>

#include <vector>

namespace VendaFiscal {

// The store's NFC-e parameters (parametros_nota) and the sale settings the document reads.
struct EmitenteNFCe {
    QString cnpj, ie, razaoSocial, nomeFantasia, telefone, cep, logradouro, numero, complemento, bairro, cidade, uf;
    int codigoCidade = 0;
    int serie = 1;
    bool homologacao = true;  // NFCE_AMBIENTE non-zero
    int regimeCRT = 0;        // GERAL_REGIMECRT: 0 Simples Nacional, 1 above the limit, 2 normal
    bool crtInformado = true;  // false: the row leaves the regime empty (the NFC-e is refused naming it)
    bool imprimirSenha = false;
    int ramoAtividade = 1;  // 3 restaurant, 4 pharmacy, 5 fuel station
    TinfRespTec responsavelTecnico;
    QString versaoSAT;  // SAT_VERSAO, as stored ("0,09")
};

// The sale's vendas1 row.
struct CabecalhoNFCe {
    int numero = 0;
    int codigoCliente = 0;
    QString nomeCliente, cpfCnpjCliente, ufCliente;
    QString obs[4];
    Currency comissao, subTotal, juros, adiantamento, total, desconto, frete;
    QChar tipo = QLatin1Char('V');  // 'V' cash sale; anything else is on the store's credit
    Currency dinheiro, chequeBom, chequePre, cartao, outros, ticket, valeCompra, troco;
    Currency farmaciaPopular;  // VALOR_FARMACIAPOPULAR: the part the popular-pharmacy programme pays
    // A posted sale's change the customer kept as new store credit (CREDITO_COMPRA_GERADO, less what
    // returns added); its VALE_COMPRA is then the credit used less that change, and its TROCO 0.
    Currency creditoGerado;
    QChar tipoCartao;
    QString descricaoOutros;
    QString placa, km, complemento;
    int sequenciaDia = 0;
    int codigoVendedor = 0;
    QString nomeVendedor;
};

// One vendas2 row with what its product and its NCM row add.
struct ItemNFCe {
    QString codigo, nome, ncm, cfop, un;
    QString cstIcms, cstPis, cstCofins;
    Currency qtd;
    Decimal valorUn;
    Currency valorTotal, desconto, descontoRateado, acrescimoRateado, freteRateado;
    QString ean;  // empty: no GTIN
    QString cest;
    bool combustivel = false;  // PRODUTO_ESPECIFICO 'S'
    int codigoANP = 0;
    QString descricaoANP;
    bool temNCM = false;  // the NCM table has the item's code
    QString origem;  // the product's CLASSIFICA_ORIGEM
    bool farmaciaPopular = false;  // FP 'S'
    Currency qtdComprimidos;  // the units a popular-pharmacy line dispenses
    Currency aliqIcms, valorIcms;
    Currency aliqNacional, aliqEstadual, aliqMunicipal;  // percentages
    Currency aliqImportado;  // the federal percentage of foreign goods
};

struct IdentificacaoNFCe {
    int numero = 0;
    int codigo = 0;  // cNF, 8 digits
    TDateTime emissao;
    bool contingencia = false;  // offline contingency: built now, sent later
};

struct ResultadoMontagem {
    QString erro;  // the first failing check's message; empty when built
    Currency federal, estadual, municipal;  // the approximations of the additional text
    bool ok() const { return erro.isEmpty(); }
};

inline const QString kJustificativaContingenciaNFCe =
    QStringLiteral("Problemas técnicos no Envio do cupom eletrônico");

// Pieces the NFC-e and the SAT coupon of a sale share: the ICMS code as a number (a code that is not
// one raises EConvertError), the message of an item whose NCM the table lacks, and a tax
// approximation (rate times base, exact before the one rounding to cents, half to even).
int InteiroCSTIcmsVenda(const ItemNFCe& it);
QString MensagemSemNCMVenda(const ItemNFCe& it);
Currency AproximacaoTributoVenda(Currency percentual, Currency base);
// The federal percentage of an item's estimate: the import rate for goods of foreign origin (the
// first digit of CLASSIFICA_ORIGEM), the national one for the others.
Currency AliquotaFederalVenda(const ItemNFCe& it);
// What a sale on credit leaves on the store's credit: its total (which the advance paid before is
// already out of) less what is paid now, the entry's store credit with it. With the advance, declared on its own, the means add up to
// the document's total.
Currency CreditoLojaVenda(const CabecalhoNFCe& v);
// The store credit used and the change, as the documents declare them: for a sale whose change
// stayed as new credit, the credit it used (the stored figure plus that change, which may have been
// below zero) and that change, so that no means is negative and the means less the change are the
// total; any other sale's as stored.
struct ValeCompraDeclarado {
    Currency vale, troco;
};
ValeCompraDeclarado ValeCompraVenda(const CabecalhoNFCe& v);
// The start of the additional text: the non-empty notes joined by CR, then two CRs (empty without notes).
QString ObservacoesVenda(const CabecalhoNFCe& v);
// A recipient's document: its digits when they are a valid CPF or CNPJ, else empty.
QString DocumentoDestinatarioVenda(const QString& cpfCnpj);

// The digest (SHA-256, hex) of what the customer is charged for: the customer, the totals, the
// payment means and each item with its apportioned parts; not the sale's number nor the time. The
// same sale confirmed again gives the same digest.
QString DadosVendaNFCe(const CabecalhoNFCe& v, const std::vector<ItemNFCe>& itens);

// The checks the build makes, without building: the first failing item's message, empty when the
// document can be built. A CST_ICMS that is not a number raises EConvertError, as the build does.
QString VerificarNFCeVenda(const EmitenteNFCe& emitente, const std::vector<ItemNFCe>& itens, bool contingencia);

// The check before a number is taken and the digest the sale's journal row keeps, in one step.
struct ConferenciaNFCe {
    QString erro;        // VerificarNFCeVenda's message; empty when the document can be built
    QString dadosVenda;  // DadosVendaNFCe, when it can
};
ConferenciaNFCe ConferirNFCeVenda(const EmitenteNFCe& emitente, const CabecalhoNFCe& venda,
                                  const std::vector<ItemNFCe>& itens, bool contingencia);

// Fills `nfe` (which should be new) with the sale's document. Stops at the first item that fails a
// check, with its message. A CST_ICMS that is not a number raises EConvertError.
ResultadoMontagem MontarNFCeVenda(const EmitenteNFCe& emitente, const CabecalhoNFCe& venda,
                                  const std::vector<ItemNFCe>& itens, const IdentificacaoNFCe& id, TNFe& nfe);

}  // namespace VendaFiscal
