#pragma once
// The rows the sale screen's programme steps read and write: the station's accepted request kept
// from the request to the confirmation, the patient's CPF of the sale's customer, the coupon a
// posted sale keeps, and the station's settings the steps use (the endpoint's mode, the printer).

#include "pharmacy/farmaciapopular/autorizacao_fp.h"

#include <QSqlDatabase>
#include <QString>

#include <optional>

namespace farmacia::popular {

// The accepted request of the station, kept until the sale's confirmation.
void GuardarSolicitacao(QSqlDatabase db, const Solicitacao& s);
// The station's request as it goes, its answer not known yet: kept (not accepted) so that asking
// again takes up its code.
void GuardarSolicitacaoEnviada(QSqlDatabase db, const Solicitacao& s);
// The code of the station's request kept for this patient (sent, or accepted and not yet confirmed),
// "" when none: the sale's request asked again goes with the code the programme already knows it by,
// so it is never held twice under two codes.
QString CodigoSolicitacaoEmCurso(QSqlDatabase db, int estacao, int loja, const QString& cpfPaciente);
void EsquecerSolicitacao(QSqlDatabase db, int estacao);
// The accepted request kept for the station (autorizada), or none.
std::optional<Solicitacao> SolicitacaoGuardada(QSqlDatabase db, int estacao);

// The customer's CPF as registered ("" when none).
QString CpfDoCliente(QSqlDatabase db, int codigo);
// The bar code the programme knows a medicine by: the product's EAN, else its code (a code that is
// itself the EAN).
QString CodigoBarraFP(QSqlDatabase db, qint64 codigoProduto);
// The linked coupon of a posted sale not reversed ("" when none).
QString CupomVinculadoDaVenda(QSqlDatabase db, int numeroVenda);
// parametros_nota.farmaciapopular_modo of the station's store.
QString ModoFarmaciaPopular(QSqlDatabase db, int estacao, int loja);
// parametros_venda.porta of the station (the text printer's mode).
QString PortaDaEstacao(QSqlDatabase db, int estacao);

}  // namespace farmacia::popular
