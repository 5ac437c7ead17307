#pragma once
// The vehicles table as the sale and the service order use it: a vehicle is found by its plate or
// fleet number compared in upper case; a posting registers an unknown vehicle or updates a known
// one. The question is asked before the posting's transaction (PreparaVeiculo); the row is written
// inside it (GravaVeiculo), where a vehicle registered meanwhile by another station is updated
// instead of registered twice.

#include "platform/interlocutor.h"

#include <QSqlDatabase>
#include <QString>

#include <optional>

namespace registries {

struct Veiculo {
    int codigo = 0;
    QString placa;
    QString frota;
    QString km;      // decimal text; blank counts as 0
    QString modelo;
    int codigoCliente = 0;
    QString nomeCliente;
};

std::optional<Veiculo> VeiculoPorCodigo(int codigo, QSqlDatabase db);
std::optional<Veiculo> VeiculoPorPlaca(const QString& placa, QSqlDatabase db);
std::optional<Veiculo> VeiculoPorFrota(const QString& frota, QSqlDatabase db);

// Which posting: the sale updates a found vehicle; the service order leaves it as it is.
enum class OrigemVeiculo { Venda, OrdemServico };

inline const QString kPerguntaVeiculoVenda = QStringLiteral("Este veículo não está cadastrado, deseja cadastrar?");
inline const QString kPerguntaVeiculoOS = QStringLiteral("Este veículo não está cadastrado!\rDeseja Cadastrar este Veiculo?");

struct PreparoVeiculo {
    enum class Acao { Nada, Atualizar, Inserir } acao = Acao::Nada;
    int codigo = 0;
};

// Before the transaction: the vehicle by its code (1 or more) or else by its plate; when none is
// found the posting's question is asked (Inserir on yes, Nada on no).
PreparoVeiculo PreparaVeiculo(const Veiculo& dados, OrigemVeiculo origem, QSqlDatabase db,
                              platform::Interlocutor& quem = platform::caixas());
// Inside the posting's transaction: plate, fleet, km, model, customer code and name written.
// Returns the vehicle's code (0 when nothing was written).
int GravaVeiculo(const PreparoVeiculo& preparo, const Veiculo& dados, OrigemVeiculo origem, QSqlDatabase db);

}  // namespace registries
