#include "pharmacy/farmaciapopular/transacoes_fp.h"

#include "shell/funcoes_sql.h"

#include <QSqlQuery>

namespace farmacia::popular {

std::vector<TransacaoFP> TransacoesFP(QSqlDatabase db, std::optional<std::pair<QDate, QDate>> periodo)
{
    QString sql = QStringLiteral(
        "SELECT numero_cupom, autorizada, estornada, data_emissao, cpf_paciente, numero_autorizacao, pk FROM farmacia_popular ");
    funcoes::Parametros p;
    if (periodo) {
        sql += QStringLiteral("WHERE data_emissao BETWEEN :pDe AND :pAte ");
        p = {{QStringLiteral(":pDe"), periodo->first}, {QStringLiteral(":pAte"), periodo->second}};
    }
    sql += QStringLiteral("ORDER BY data_emissao DESC, pk DESC");
    QSqlQuery q(db);
    funcoes::Executa(q, sql, p);
    std::vector<TransacaoFP> r;
    while (q.next())
        r.push_back({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toDate(),
                     q.value(4).toString(), q.value(5).toString(), q.value(6).toInt()});
    return r;
}

QString CupomVinculadoFP(QSqlDatabase db, int pk)
{
    return funcoes::ValorSQL(QStringLiteral("SELECT COALESCE(cupom_vinculado, '') FROM farmacia_popular WHERE pk = :pPK"),
                             {{QStringLiteral(":pPK"), pk}}, db)
        .toString();
}

}  // namespace farmacia::popular
