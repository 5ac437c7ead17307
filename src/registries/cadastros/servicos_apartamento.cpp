/*
 * Keeps the list of catalogue services linked to a room, reading and writing the table directly
 * through the database handle it is given. A line holds copies of the service's name and price, so
 * listing needs no join with the catalogue, and a later price change there does not reach lines
 * already linked. Linking reads the catalogue first and writes only if the service exists; the
 * same call inserts or updates depending on the line's key. That key comes from the listing and is
 * what a later change or removal needs.
 */
#include "registries/cadastros/servicos_apartamento.h"

#include "shell/funcoes_sql.h"

#include <QSqlQuery>

namespace registries {

// Returns the room's lines in key order, or an empty vector if it has none. Null columns are read
// as 0 or empty text. The price travels as text and is parsed by Currency, so it does not pass
// through a floating-point number.
std::vector<ServicoVinculado> ServicosVinculados(QSqlDatabase db, int apartamento)
{
    std::vector<ServicoVinculado> out;
    QSqlQuery q(db);
    funcoes::Executa(q,
                     QStringLiteral("SELECT pk, COALESCE(codigo_servico, 0), COALESCE(nome_servico, ''), "
                                    "COALESCE(valor_servico, 0)::text FROM servico_apartamento WHERE codigo_apartamento = "
                                    ":aCod ORDER BY pk"),
                     {{QStringLiteral(":aCod"), apartamento}});
    while (q.next())
        out.push_back({q.value(0).toInt(), q.value(1).toInt(), q.value(2).toString(), Currency::fromString(q.value(3).toString())});
    return out;
}

std::optional<QString> VincularServico(QSqlDatabase db, int apartamento, const QString& nomeApartamento, int pk, int codigo)
{
    QSqlQuery s(db);
    funcoes::Executa(s, QStringLiteral("SELECT nome, COALESCE(valor, 0)::text FROM servicos WHERE codigo = :pCod"),
                     {{QStringLiteral(":pCod"), codigo}});
    if (!s.next()) return QStringLiteral("Código de Servico não encontrado");
    // The key must stay the last entry, because the insert below drops it by position.
    const funcoes::Parametros p{{QStringLiteral(":pCod"), codigo},
                                {QStringLiteral(":pNome"), s.value(0).toString()},
                                {QStringLiteral(":pValor"), s.value(1).toString()},
                                {QStringLiteral(":pApto"), apartamento},
                                {QStringLiteral(":pNomeApto"), nomeApartamento},
                                {QStringLiteral(":pPk"), pk}};
    // A key above 0 changes that line; otherwise a line is added. The insert has no :pPk
    // placeholder, hence the list without its last element.
    funcoes::ExecuteSQL(pk > 0 ? QStringLiteral("UPDATE servico_apartamento SET codigo_servico = :pCod, nome_servico = :pNome, "
                                                "valor_servico = CAST(:pValor AS numeric), codigo_apartamento = :pApto, "
                                                "nome_apartamento = :pNomeApto WHERE pk = :pPk")
                               : QStringLiteral("INSERT INTO servico_apartamento (codigo_servico, nome_servico, valor_servico, "
                                                "codigo_apartamento, nome_apartamento) VALUES (:pCod, :pNome, CAST(:pValor AS "
                                                "numeric), :pApto, :pNomeApto)"),
                        pk > 0 ? p : funcoes::Parametros{p.begin(), p.end() - 1}, db);
    return std::nullopt;
}

void DesvincularServico(QSqlDatabase db, int pk)
{
    funcoes::ExecuteSQL(QStringLiteral("DELETE FROM servico_apartamento WHERE pk = :pPk"), {{QStringLiteral(":pPk"), pk}}, db);
}

}  // namespace registries
