#pragma once
// One item row of an NF-e (a row of nota2) as the item rules work on it: amounts as Currency,
// rates, quantities and unit prices as Decimal, codes as text. A code column that holds NULL in
// the table (no product, no profile, no order item) is 0 here. The columns are declared once, as
// rows of name and member (ColunasItem), so reading, writing and the dialogs' editors share them.

#include "platform/currency.h"
#include "platform/decimal.h"

#include <QString>

#include <optional>
#include <variant>
#include <vector>

namespace nfeitens {

struct ItemNota {
    // identity
    qint64 pk = 0;
    qint64 numero = 0;
    qint64 loja = 1;
    QString pS = QStringLiteral("P");  // 'P' product, 'S' service
    // item
    qint64 codigoProduto = 0;
    QString nomeProduto, un;
    Decimal qtd, custoUn, valorUn;
    Currency valorTotal, desconto;
    Decimal peso;
    QString codigoServico, codigoImportado;
    // fiscal profile
    qint64 codigoCfop = 0;
    qint64 cfop = 0;
    QString ncm, cest;
    // origin
    QString numeroPedido;
    qint64 numeroItemPedido = 0;
    qint64 numeroVendas1 = 0, pkVendas2 = 0;
    // ICMS: icmsSubst is the ST rate, porcSubst the ST-base reduction, mvaAjustado the margin
    QString cstIcms;
    Decimal icms, reducao, icmsSubst, porcSubst, mvaAjustado, pCredSn, pdif;
    Currency baseIcms, valorIcms, baseSubs, valorSubs, vCredIcmsSn, vdif;
    Currency baseIcmsRetidoAnterior, aliquotaSuportadaConsumidorFinal, valorIcmsRetidoAnterior;
    // IPI
    QString cstIpi, ipiTipoCalculo = QStringLiteral("P"), cenqIpi = QStringLiteral("999");
    Decimal ipi, reducaoIpi, ipiQtdUnPadrao, ipiValorUn;
    Currency baseIpi, valorIpi;
    Decimal porcentagemDevolucaoIpi;
    Currency valorDevolucaoIpi;
    QString motivoDevolucaoIpi;
    // PIS, COFINS, ISSQN
    QString cstPis, cstCofins, cstIssqn;
    Decimal pis, reducaoPis, cofins, reducaoCofins, issqn, reducaoIssqn;
    Currency basePis, valorPis, baseCofins, valorCofins, baseIssqn, valorIssqn;
    // destination-state sharing
    Decimal percBaseUfDest, percAliqIntUfDest, percAliqUfEnvolvidas, percDifalPartilhado, percPartilhaUfDest,
        percFundoPobreza, percPartilhaUfRemetente;
    Currency valorBaseUfDest, valorAliqIntUfDest, valorAliqUfEnvolvidas, valorDifalPartilhado, valorPartilhaUfDest,
        valorFundoPobreza, totalIcmsRecolhidoDest, valorPartilhaUfRemetente;
    // firearms
    qint64 armasPermitidoRestrito = 0;
    QString armaNumeroSerial, armaCano, armaDescricao;

    bool servico() const { return pS.trimmed().compare(QLatin1String("S"), Qt::CaseInsensitive) == 0; }
    bool operator==(const ItemNota&) const;
};

// A column of nota2 and the member that holds it. `nuloQuandoZero`: a whole-number code whose 0
// is written as NULL.
struct ColunaItem {
    const char* nome;
    std::variant<qint64 ItemNota::*, Decimal ItemNota::*, Currency ItemNota::*, QString ItemNota::*> membro;
    bool nuloQuandoZero = false;
};

// Every column the item rules read or write, identity first (pk, numero, loja).
const std::vector<ColunaItem>& ColunasItem();
// The column of that name (case ignored), or nullptr.
const ColunaItem* ColunaPorNome(const QString& nome);

// A column's value as the table takes it (text; a null code gives a null text), and back.
std::optional<QString> ValorColuna(const ItemNota& item, const ColunaItem& c);
void DefinirColuna(ItemNota& item, const ColunaItem& c, const std::optional<QString>& valor);

}  // namespace nfeitens
