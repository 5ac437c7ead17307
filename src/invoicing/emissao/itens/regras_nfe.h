#pragma once
// The NF-e rules profile: the first row of regras_nfe, when its usar_regras is "S", gives the
// profile of a product entered on the note by the customer's state (the state TO by the column
// TOCANTINS) when the customer has a state registration, else possui_ip. Rules off, no customer,
// a state outside the columns or a rule column left empty keep the product's own profile.

#include <QSqlDatabase>
#include <QString>

#include <map>
#include <optional>

namespace nfeitens {

struct RegrasNFe {
    bool usar = false;
    std::map<QString, qint64> porEstado;  // state abbreviation → profile (TO under "TO")
    qint64 possuiIp = 0;
};

struct ClienteRegras {
    QString estado;  // nome_estado
    QString ie;
};

// The abbreviations that have a column (TO read from TOCANTINS).
const QStringList& EstadosRegrasNFe();

qint64 PerfilPorRegras(qint64 perfilProduto, const RegrasNFe& regras, const std::optional<ClienteRegras>& cliente);

RegrasNFe LerRegrasNFe(QSqlDatabase db);
std::optional<ClienteRegras> LerClienteRegras(QSqlDatabase db, qint64 codigoCliente);

}  // namespace nfeitens
