#pragma once
// The goods-receipt document: the header (entrad1) with its items (entrad2), instalments (entrad3),
// bank payments (entrad4), grade and lot quantities and weighings, read and written by the desk and
// its dialogs through these routines instead of shared datasets. An edit writes only the columns it
// names and only while the entry is unposted (lancado = 'N'); a posted entry is refused.

#include "platform/currency.h"
#include "platform/decimal.h"
#include "platform/exception.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

#include <optional>
#include <utility>
#include <vector>

namespace Entrada {

// A refusal of the document (its message is the one to show).
class EEntrada : public Exception {
public:
    using Exception::Exception;
};

extern const QString kJaLancadaOutraEstacao;  // posted or reversed by another station meanwhile
extern const QString kJaLancadaExcluir;       // "Entrada já Lançada! Impossível Excluir!"

struct Cabecalho {
    int numero = 0;
    QDate emissao;
    qint64 documento = 0;
    int serie = 1;
    QString tipo = QStringLiteral("V");
    QString possuiNota = QStringLiteral("N");
    int codigoFornecedor = 0;
    QString nomeFornecedor;
    std::optional<int> codigoDespesa;
    QString nomeDespesa;
    bool lancado = false;
    bool xml = false;
    QString nomeUsuario, observacoes, observacoesInterna, arquivoXml, chaveNfe;
    std::optional<int> pagar;
    Currency subTotal, desconto, bonificacao, frete, outrasDespesas, transportadora, seguro, importacao, total;
    Currency valorIpi, valorPis, valorCofins, valorIcms, valorIcmsSt, baseIcms, baseIcmsSt;
    Currency dinheiro, chequeBom, chequePre, cartao, ticket, outros, troco;
};

struct Item {
    int pk = 0;
    qint64 codigoProduto = 0;
    QString nomeProduto, un, ncm, cest, referencia1, localizacao;
    Decimal qtd;
    Currency custoUn, custoTotal, custoSemImposto, custoComImposto;
    Currency desconto, valorFrete, valorDespesa;
    Currency baseDespesa;  // the item's expense, percent (of the cost before taxes)
    Currency ml, jurosPrazo, precoVista, precoPrazo, precoGelado, precoPromocao;
    QDate inicioPromocao, fimPromocao;
    bool controlarGrade = false, controlarLote = false;
    std::optional<int> codigoCfop;
    std::optional<int> cfop;  // the CFOP of the item's fiscal profile
    QString cstIcms, cstIpi, cstPis, cstCofins;
    Currency baseIcms, icms, valorIcms, baseSubs, porcSubst, icmsSubst, valorSubs;
    Currency reducao;  // ICMS base reduction, percent
    Currency baseIpi, ipi, valorIpi, basePis, pis, valorPis, baseCofins, cofins, valorCofins;
    Currency custoUnAnterior, precoVistaAnterior, precoPrazoAnterior;
    // typed by hand into an entry imported from a note whose items were not imported
    bool manual = false;
};

struct Parcela {
    int pk = 0;
    QDate vencimento;
    Currency valor;
    std::optional<int> pagar;
};

struct PagamentoBanco {
    int pk = 0;
    int codigoConta = 0;
    QString nomeConta;
    Currency valor;
    qint64 cheque = 0;
    QDate dataCheque;
    bool baixa = true;
    QString historico;
};

struct GradeEntrada {
    qint64 codigoProduto = 0;
    int codigoCor = 0;
    int codigoTamanho = 0;
    Decimal qtd;
};

struct LoteEntrada {
    qint64 codigoProduto = 0;
    QString lote;
    QDate validade;
    Decimal qtd;
    QString guiaTrafego;
};

// A new unposted entry dated `hoje`, paid at once, of the user; its number.
int CriarEntrada(QSqlDatabase db, const QString& usuario, const QDate& hoje);

Cabecalho LerCabecalho(QSqlDatabase db, int numero);
std::vector<Item> LerItens(QSqlDatabase db, int numero);
std::vector<Parcela> LerParcelas(QSqlDatabase db, int numero);
std::vector<PagamentoBanco> LerPagamentosBanco(QSqlDatabase db, int numero);

// Writes the named header columns (of the header's own list) of an unposted entry.
using Campos = std::vector<std::pair<QString, QVariant>>;
void AlterarCabecalho(QSqlDatabase db, int numero, const Campos& campos);
// The header's money and tax columns of a computation, written together.
void GravarTotais(QSqlDatabase db, const Cabecalho& c);

// Items of an unposted entry.
int IncluirItem(QSqlDatabase db, int numero, const Item& item);
void GravarItem(QSqlDatabase db, int numero, const Item& item);  // by pk
void ExcluirItem(QSqlDatabase db, int numero, int pk);

int IncluirParcela(QSqlDatabase db, int numero, const Parcela& p);
int IncluirPagamentoBanco(QSqlDatabase db, int numero, const PagamentoBanco& b);
int IncluirGrade(QSqlDatabase db, int numero, const GradeEntrada& g);
int IncluirLote(QSqlDatabase db, int numero, const LoteEntrada& l);
int IncluirPesagem(QSqlDatabase db, int numero, const QString& descricao, Decimal peso);

// The weighings of an entry, in the order typed.
struct Pesagem {
    int pk = 0;
    QString descricao;
    Decimal peso;
};
std::vector<Pesagem> LerPesagens(QSqlDatabase db, int numero);
void AlterarPesagem(QSqlDatabase db, int numero, int pk, const QString& descricao, Decimal peso);

// The instalments of the payment condition named `condicao` (parcelas, by its description, case
// ignored) in place of the entry's, in one transaction; the condition is kept in the header. The
// number of instalments (0: no such condition, nothing changed).
int GerarParcelas(QSqlDatabase db, int numero, const QString& condicao);

// A typed instalment value, the others moved so that their sum stays (one transaction).
void AlterarValorParcela(QSqlDatabase db, int numero, int pk, Currency novo);

// After the items dialog: the sub-total from the items and, for a typed entry, the total by the one
// typed-total formula (with IPI). An imported entry keeps its total.
void AtualizarTotais(QSqlDatabase db, int numero);

// Deletes an unposted entry with every row of it (items, instalments, bank payments, grade, lot,
// weighings and its reversed payment batches with their cash movements) in one transaction.
void ExcluirEntrada(QSqlDatabase db, int numero);

// The entry locked for a change, inside the caller's transaction: EEntrada when it is gone or posted.
void TravarNaoLancada(QSqlDatabase db, int numero);

}  // namespace Entrada
