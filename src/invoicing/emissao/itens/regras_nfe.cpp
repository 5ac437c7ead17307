/*
 * Reads the rules and the customer into plain structures, from which PerfilPorRegras picks a
 * product's profile without touching the database. The list of states drives both the select list
 * and the reading of its row, which keeps columns and states aligned.
 */
#include "invoicing/emissao/itens/regras_nfe.h"

#include "platform/pg/pgdireto.h"

#include <QStringList>

namespace nfeitens {

const QStringList& EstadosRegrasNFe()
{
    static const QStringList e = {
        QStringLiteral("AC"), QStringLiteral("AL"), QStringLiteral("AP"), QStringLiteral("AM"), QStringLiteral("BA"),
        QStringLiteral("CE"), QStringLiteral("DF"), QStringLiteral("ES"), QStringLiteral("GO"), QStringLiteral("MA"),
        QStringLiteral("MT"), QStringLiteral("MS"), QStringLiteral("MG"), QStringLiteral("PA"), QStringLiteral("PB"),
        QStringLiteral("PR"), QStringLiteral("PE"), QStringLiteral("PI"), QStringLiteral("RJ"), QStringLiteral("RN"),
        QStringLiteral("RS"), QStringLiteral("RO"), QStringLiteral("RR"), QStringLiteral("SC"), QStringLiteral("SP"),
        QStringLiteral("SE"), QStringLiteral("TO")};
    return e;
}

qint64 PerfilPorRegras(qint64 perfilProduto, const RegrasNFe& regras, const std::optional<ClienteRegras>& cliente)
{
    if (!regras.usar || !cliente) return perfilProduto;
    // Zero stands for no rule. With product profile 5 and SP set to 12, a registered SP customer
    // gets 12; with SP unset or 0 it gets 5. Without a registration the state is not looked at.
    qint64 perfil = 0;
    if (cliente->ie.trimmed().isEmpty()) {
        perfil = regras.possuiIp;
    } else {
        const auto it = regras.porEstado.find(cliente->estado.trimmed().toUpper());
        if (it != regras.porEstado.end()) perfil = it->second;
    }
    return perfil ? perfil : perfilProduto;
}

RegrasNFe LerRegrasNFe(QSqlDatabase db)
{
    QStringList colunas;
    // TO is a reserved word in SQL and could not stand unquoted as a column name.
    for (const QString& uf : EstadosRegrasNFe()) colunas << (uf == QLatin1String("TO") ? QStringLiteral("tocantins") : uf);
    const auto r = pgdireto::Executa(db, QStringLiteral("SELECT usar_regras, possui_ip, ") + colunas.join(QStringLiteral(", "))
                                             + QStringLiteral(" FROM regras_nfe ORDER BY pk LIMIT 1"));
    RegrasNFe regras;
    if (r.vazio()) return regras;
    const auto& l = r.linhas.front();
    regras.usar = l[0].value_or(QString()).trimmed().toUpper() == QLatin1String("S");
    regras.possuiIp = l[1].value_or(QString()).toLongLong();
    // The first two columns are the switch and possui_ip, so AC is l[2]. A null column adds no
    // entry.
    for (int i = 0; i < EstadosRegrasNFe().size(); ++i)
        if (l[2 + i]) regras.porEstado[EstadosRegrasNFe()[i]] = l[2 + i]->toLongLong();
    return regras;
}

std::optional<ClienteRegras> LerClienteRegras(QSqlDatabase db, qint64 codigoCliente)
{
    if (codigoCliente <= 0) return std::nullopt;
    const auto r = pgdireto::ExecutaPreparado(db, QStringLiteral("SELECT nome_estado, ie FROM clientes WHERE codigo = $1"),
                                              {QString::number(codigoCliente)});
    // A customer with null fields is still returned, with an empty ie, and so falls under
    // possui_ip; an unknown one keeps the product's profile.
    if (r.vazio()) return std::nullopt;
    return ClienteRegras{r.linhas.front()[0].value_or(QString()), r.linhas.front()[1].value_or(QString())};
}

}  // namespace nfeitens
