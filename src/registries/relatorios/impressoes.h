#pragma once
// The registries' own prints on the report engine: the eyeglass prescription (far and near blocks
// of each eye, the doctor, the observation) and the packing list per order or as the separation
// list, A4 landscape.

#include "platform/report/relatorio.h"
#include "platform/report/saida.h"

#include <QList>
#include <QVariantMap>

#include <memory>

namespace registries {

class ControladorRegistro;

// The prescription of the row; pEmpresa and Pcabecalho are the company's name and "Telefone: " +
// its telephone.
std::unique_ptr<report::Relatorio> ImpressaoReceita(const QVariantMap& receita, const QString& empresa, const QString& telefone);
// The print button: "Nenhuma receita Selecionada!" without a saved prescription on screen.
bool ImprimirReceita(const ControladorRegistro& c, report::ResultadoSaida* resultado = nullptr);

// The packing list's print: "Pedidos" (without the history) or "Separação".
std::unique_ptr<report::Relatorio> ImpressaoRomaneio(const QVariantMap& romaneio, const QList<QVariantMap>& linhas, bool separacao,
                                                     const QString& empresa);

}  // namespace registries
