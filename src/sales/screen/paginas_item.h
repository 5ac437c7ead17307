#pragma once
// What the grid and lot pages of the sale screen offer for the item under the cursor: the sizes and
// colours of the product that still have stock, its lots with stock, and whether the station sells
// arms (the lot page then takes serial numbers).

#include "platform/decimal.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>

#include <vector>

namespace TelaVenda {

struct OpcaoGrade {
    int codigo = 0;
    QString nome;
};
std::vector<OpcaoGrade> TamanhosDoProduto(QSqlDatabase db, qint64 produto);
std::vector<OpcaoGrade> CoresDoProduto(QSqlDatabase db, qint64 produto);

struct LoteDisponivel {
    int pk = 0;
    QString lote;
    Decimal qtd;
    QDate fabricacao, validade;
};
std::vector<LoteDisponivel> LotesDoProduto(QSqlDatabase db, qint64 produto);
// The lot box's text: lot, stock, manufacture and (unless serial numbers) expiry.
QString TextoLote(const LoteDisponivel& l, bool numeroSerie);

// The hint of a kit row: one line per active component, "code - name - quantity" with the
// component's quantity times the row's ("#,##0.00"), lines joined by a carriage return;
// "Nenhum produto vinculado ao kit." without components.
QString TextoKit(QSqlDatabase db, qint64 kit, Decimal qtdKit);

// controla_arma of the station's product settings.
bool ControlaArma(QSqlDatabase db, int estacao);

// The names of the sizes and colours (0: "") of the distribution rows shown.
QString NomeTamanho(QSqlDatabase db, int codigo);
QString NomeCor(QSqlDatabase db, int codigo);

}  // namespace TelaVenda
