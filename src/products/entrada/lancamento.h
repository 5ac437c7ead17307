#pragma once
// Posting a goods receipt into stock, costs, prices and payables, and its reversal. The checks and
// the questions come first, without locks; then one transaction whose first write flips the entry's
// flag (N to S, or back), so an entry is posted or reversed once even by two stations at once. Inside
// it the items are read again, products are locked in code order and their columns written by one
// update each, stock moves only through the stock service, and a paid entry's money is the payment
// of accounts' own routine. Anything refused rolls the whole posting back.

#include "products/entrada/documento.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QTime>

#include <vector>

namespace Entrada {

extern const QString kSemFornecedor;    // "Código Do Fornecedor não informado !" and where to register one
extern const QString kSemProdutos;      // "Entrada Sem Produtos !"
extern const QString kSemValor;         // "Entrada Sem Valor !"
extern const QString kVistaComDebito;   // "Entrada A Vista não Pode Deixar Débito!"
extern const QString kSemParcelamento;  // "Parcelamento não informado !"
extern const QString kSomaParcelas;     // instalments differ from the total
extern const QString kPerguntaBancoMenor;
extern const QString kContaPaga;        // a paid instalment stops the reversal
extern const QString kLancadaSucesso;   // "Entrada Lançada Com Sucesso !"
extern const QString kEstornadaSucesso; // "Entrada Estornada Com Sucesso !"

// The station's product settings the posting follows.
struct ConfiguracaoEntrada {
    bool calcularCustoRatear = false;   // CALCULAR_CUSTO_RATEAR 'S'
    bool permitirDescontoTotal = false;
    bool efetuarSangria = false;
    bool naoAlterarValores = false;
    bool calcularMediaCusto = false;    // CALCULAR_MEDIA_CUSTO 'S'
    int ajustarMargemValor = 0;         // 1: margin from the price; 2: prices from the margin
};
ConfiguracaoEntrada LerConfiguracaoEntrada(QSqlDatabase db, int estacao);

// Who posts, where and when (the clock is the caller's).
struct ContextoEntrada {
    int estacao = 0;
    QDate hoje;
    QTime hora;
    QString login;           // the user's login
    int codigoUsuario = 0;
    QString usuarioEstoque;  // the stock-log user text
    QString formulario = QStringLiteral("Entrada de Produtos");
};

enum class PerguntaEntrada { BancoMenor };

// What the posting will ask before it runs (the refusals raise EEntrada with their message).
struct PreparoLancamento {
    std::vector<PerguntaEntrada> perguntas;
    int numeroCaixa = 0;  // the station's open register (0: none)
};
PreparoLancamento PrepararLancamento(QSqlDatabase db, int numero, const ConfiguracaoEntrada& cfg,
                                     const ContextoEntrada& ctx);

// Posts the entry, its questions answered yes.
void LancarEntrada(QSqlDatabase db, int numero, const ConfiguracaoEntrada& cfg, const ContextoEntrada& ctx);

// Reverses a posted entry: stock, grade and lot back, payables and bank entries removed, the batch
// and the withdrawal marked reversed, the cost found at posting restored while the product still
// has the one the posting wrote. The notes say which costs were kept.
QStringList EstornarEntrada(QSqlDatabase db, int numero, const ConfiguracaoEntrada& cfg, const ContextoEntrada& ctx);

// The apportionment of the entry's charges over its items (an unposted entry), written back.
void CalculaImpostos(QSqlDatabase db, int numero, const ConfiguracaoEntrada& cfg);

}  // namespace Entrada
