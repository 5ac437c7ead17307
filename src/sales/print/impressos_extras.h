#pragma once
// The smaller text prints of a sale: the optical order copy of an optician's sale, the delivery
// list of the items taken from the stock room, and the slip of a returned item.

#include "platform/interlocutor.h"
#include "sales/print/dados_venda.h"

namespace UFuncoesVendas {

// The optician's order copy: header, totals or instalments, products, two messages, ESC w and, for
// a sale on credit, the promissory note over the instalments in the database's order.
texto::Escritas PedidoOtica(const DadosVenda& d, const AjustesImpressao& a, const QDateTime& agora);
// ImpressaoOtica: mode 2 asks "Deseja imprimir  novamente?" first; prints only on printer kind "04".
// Errors reach the caller.
void ImpressaoOtica(QSqlDatabase db, int numero, int modo, const AjustesImpressao& a, const Pergunta& pergunta);

// The delivery-list rows of a sale: active products marked for withdrawal (nome, un, qtd).
// A text print of the sale (the receipt, the optical order, the delivery list) on OUTRA_IMPRESSORA
// when SETA_IMPRESSORA_PADRAO is set or `naOutra` (the delivery list's), else the current printer;
// with SELECIONA_IMPRESSORA_VENDA the printer dialog comes first, over that printer, and cancelling
// it prints nothing (false).
bool ImprimirTextoVenda(const QString& titulo, const texto::Escritas& e, const AjustesImpressao& a, bool naOutra = false);

std::vector<Registro> LinhasRomaneio(QSqlDatabase db, int numero);
texto::Escritas Romaneio(const Registro& venda, const std::vector<Registro>& linhas, const AjustesImpressao& a,
                         const QDateTime& agora);

// The slip of a returned item: the sale, the product and the store credit all the sale's returns
// generated (none when zero).
struct DadosDevolucao {
    int numeroVenda = 0;
    QString codigoProduto, nomeProduto;
    Currency creditoVenda;
};
texto::Escritas ComprovanteDevolucao(const DadosDevolucao& d, const AjustesImpressao& a);
// ImprimirDevolucao for the product of the current item: nothing when the product has no returned
// row, the warning "A Devolução está Estornada!" (said to quem) when that row was reversed, nothing
// on a printer kind other than "04".
void ImprimirDevolucao(QSqlDatabase db, int numeroVenda, qint64 codigoProduto, const AjustesImpressao& a,
                       platform::Interlocutor& quem);

}  // namespace UFuncoesVendas
