#pragma once
// What the item grid's four dialogs do to a received item, without widgets: its quantities by size
// and colour and its batches (a repeated size/colour or batch adds to its row, exactly), the item's
// quantity and control flag from their sums, the conversion of the purchase unit into the sale
// unit with the product's registered conversions, and the promotion dates and price. Each write is
// one transaction on an unposted entry.

#include "products/entrada/calculos.h"
#include "products/entrada/documento.h"

#include "platform/currency.h"
#include "platform/decimal.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

namespace Entrada {

extern const QString kQtdNaoInformada;      // "Quantidade não foi informada!"
extern const QString kLoteNaoInformado;     // "Lote não foi informada!"
extern const QString kGuiaNaoInformada;     // "Guia de Trafego não foi informada!"
extern const QString kLoteOuGuiaExiste;     // a batch or guide already in stock
extern const QString kConversaoInexata;     // "A Conversão deve ser Exata ..."
extern const QString kConversaoInvalida;    // "Informe uma Conversão Valida!"

// A grade row of the item, with the names shown.
struct LinhaGrade {
    int pk = 0;
    std::optional<int> tamanho, cor;
    QString nomeTamanho, nomeCor;
    Decimal qtd;
};
std::vector<LinhaGrade> LerGradeItem(QSqlDatabase db, int numero, qint64 produto);
// A size and/or colour received: added to the item's row of the same size and colour (of the same
// size, or colour, when only one is given), else a new row. Neither given: nothing stored (false).
bool SalvarGradeItem(QSqlDatabase db, int numero, qint64 produto, std::optional<int> tamanho, std::optional<int> cor,
                     Decimal qtd);
void ExcluirGradeItem(QSqlDatabase db, int numero, int pk);

struct LinhaLote {
    int pk = 0;
    QString lote, guia;
    QDate validade;
    Decimal qtd;
};
std::vector<LinhaLote> LerLotesItem(QSqlDatabase db, int numero, qint64 produto);
// A batch (or serial number) received: refused when empty, without traffic guide, or when stock
// already holds that batch or guide for any product; added to the item's row of the same batch
// (case ignored), else a new row in capitals. In serial-number mode the quantity is 1, no validity.
void SalvarLoteItem(QSqlDatabase db, int numero, qint64 produto, const QString& lote, const QDate& validade, Decimal qtd,
                    const QString& guia, bool numeroSerie);
void ExcluirLoteItem(QSqlDatabase db, int numero, int pk);

// After the grade or batch dialog: a positive sum becomes the item's quantity (line cost to two
// decimals) with its flag on; otherwise the flag goes off. A product on several items of the entry
// keeps each item's quantity (its rows stand for all of them), the flag set the same way. The item
// as written.
enum class ControleItem { Grade, Lote };
Item AtualizarControleItem(QSqlDatabase db, int numero, int pk, ControleItem controle);

// The unit conversion: a conversion of the product, the quantity in the purchase unit and the
// line's cost typed in it ("Custo Atual"; 0 takes the line cost the item had on opening). "*":
// quantity × purchase qty × sale qty; otherwise the quantity over the sale qty, which must be
// exact (ECalculoEntrada kConversaoInexata).
struct ConversaoItem {
    int chave = 0;  // 0: not registered
    QString unEntrada, un;
    Decimal qtdEntrada, qtd;
    QString operacao;
};
struct ResultadoConversao {
    Decimal qtd;
    Currency custoUn, custoTotal;
};
ResultadoConversao CalcularConversao(const ConversaoItem& c, Decimal qtdAtual, Currency custoAtual, Currency custoAbertura);

std::vector<ConversaoItem> ConversoesDoProduto(QSqlDatabase db, qint64 produto);
QStringList UnidadesMedida(QSqlDatabase db);
// The sizes or the colours of the registry (code, name), in name order.
enum class TabelaCodigos { Tamanhos, Cores };
std::vector<std::pair<int, QString>> CodigosDaTabela(QSqlDatabase db, TabelaCodigos tabela);
void ExcluirConversao(QSqlDatabase db, int chave);
// Whether the product has this conversion registered (the five values alike).
bool ConversaoRegistrada(QSqlDatabase db, qint64 produto, const ConversaoItem& c);
void RegistrarConversao(QSqlDatabase db, qint64 produto, const ConversaoItem& c);
// The converted quantity and cost written into the item, the line cost to two decimals, the unit
// the conversion's sale unit.
Item AplicarConversao(QSqlDatabase db, int numero, int pk, const ConversaoItem& c, const ResultadoConversao& r);

// The promotion of the item (empty dates and zero price clear it).
void DefinirPromocaoItem(QSqlDatabase db, int numero, int pk, const QDate& inicio, const QDate& fim, Currency preco);

}  // namespace Entrada
