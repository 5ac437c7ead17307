#include "invoicing/config/estacao/log_nfce_offline.h"

#include "shell/funcoes_sql.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace fiscalconfig {

QString TextoStatusNFCeOffline(int codigo, bool ladoOffline)
{
    switch (codigo) {
    case 1: return QStringLiteral("NÃO VERIFICADO");
    case 2: return QStringLiteral("COM ERRO PARA CORRIGIR");
    case 3: return ladoOffline ? QString() : QStringLiteral("CANCELAR NFCE");
    case 4: return ladoOffline ? QString() : QStringLiteral("INUTILIZAR NFCE");
    case 5: return QStringLiteral("CONCLUÍDO");
    default: return {};
    }
}

std::vector<PassagemNFCeOffline> TLogNFCeOffline::Listar(const QDate& de, const QDate& ate) const
{
    std::vector<PassagemNFCeOffline> r;
    if (!de.isValid() || !ate.isValid()) return r;
    // Each side joined on its own status, so a row leaves the list once the pair moved on.
    QSqlQuery q(db_);
    funcoes::Executa(
        q,
        QStringLiteral(
            "SELECT LVNO.ID, 0 AS NUMERO_VENDA_SEM_RETORNO, LVNO.NUMERO_VENDA_OFF, 0 AS ID_STATUS_VENDA_SEM_RETORNO, "
            "LVNO.ID_STATUS_VENDA_OFF, LVNO.DATA, LVNO.LOG, LVNO.DATA_VISUALIZADO, LVNO.VISUALIZADO FROM "
            "LOG_VENDAS_NFCE_OFF LVNO JOIN VENDAS_NFCE_OFF VNO ON VNO.NUMERO_VENDA_OFF = LVNO.NUMERO_VENDA_OFF AND "
            "VNO.ID_STATUS_VENDA_OFF = LVNO.ID_STATUS_VENDA_OFF WHERE LVNO.ID_STATUS_VENDA_OFF = 2 AND (NOT "
            "coalesce(LVNO.VISUALIZADO, false) OR LVNO.DATA::date BETWEEN :pDe1 AND :pAte1) "
            "UNION ALL "
            "SELECT LVNO.ID, LVNO.NUMERO_VENDA_SEM_RETORNO, 0, LVNO.ID_STATUS_VENDA_SEM_RETORNO, 0, LVNO.DATA, LVNO.LOG, "
            "LVNO.DATA_VISUALIZADO, LVNO.VISUALIZADO FROM LOG_VENDAS_NFCE_OFF LVNO JOIN VENDAS_NFCE_OFF VNO ON "
            "VNO.NUMERO_VENDA_SEM_RETORNO = LVNO.NUMERO_VENDA_SEM_RETORNO AND VNO.ID_STATUS_VENDA_SEM_RETORNO = "
            "LVNO.ID_STATUS_VENDA_SEM_RETORNO WHERE LVNO.ID_STATUS_VENDA_SEM_RETORNO = 2 AND (NOT "
            "coalesce(LVNO.VISUALIZADO, false) OR LVNO.DATA::date BETWEEN :pDe2 AND :pAte2) ORDER BY 1"),
        {{QStringLiteral(":pDe1"), de},
         {QStringLiteral(":pAte1"), ate},
         {QStringLiteral(":pDe2"), de},
         {QStringLiteral(":pAte2"), ate}});
    while (q.next()) {
        PassagemNFCeOffline p;
        p.id = q.value(0).toInt();
        p.vendaSemRetorno = q.value(1).toInt();
        p.vendaOffline = q.value(2).toInt();
        p.statusSemRetorno = q.value(3).toInt();
        p.statusOffline = q.value(4).toInt();
        p.textoSemRetorno = p.vendaSemRetorno ? TextoStatusNFCeOffline(p.statusSemRetorno, false) : QStringLiteral(" ");
        p.textoOffline = p.vendaOffline ? TextoStatusNFCeOffline(p.statusOffline, true) : QStringLiteral(" ");
        p.data = q.value(5).toDateTime();
        p.log = q.value(6).toString();
        p.dataVisualizado = q.value(7).toDate();
        p.visualizado = q.value(8).toBool();
        r.push_back(p);
    }
    return r;
}

std::vector<QVariantMap> TLogNFCeOffline::Abrir(const PassagemNFCeOffline& p) const
{
    // Only a pass not seen yet gets the mark: opening it again keeps the first date.
    funcoes::ExecuteSQL(QStringLiteral("UPDATE LOG_VENDAS_NFCE_OFF SET VISUALIZADO = TRUE, DATA_VISUALIZADO = NOW() "
                                       "WHERE ID = :wId AND NOT coalesce(VISUALIZADO, false)"),
                        {{QStringLiteral(":wId"), p.id}}, db_);
    std::vector<QVariantMap> itens;
    const int venda = p.VendaDosItens();
    if (venda <= 0) return itens;
    QSqlQuery q(db_);
    funcoes::Executa(q, QStringLiteral("SELECT * FROM VENDAS2 WHERE NUMERO = :pNum order by VALOR_TOTAL_RATEADO asc"),
                     {{QStringLiteral(":pNum"), venda}});
    while (q.next()) {
        QVariantMap m;
        const QSqlRecord r = q.record();
        for (int i = 0; i < r.count(); ++i) m.insert(r.fieldName(i).toLower(), r.value(i));
        itens.push_back(m);
    }
    return itens;
}

bool TLogNFCeOffline::Imprimir(const PassagemNFCeOffline& p, const std::function<void(int)>& imprimir)
{
    const int venda = p.VendaImpressa();
    if (venda <= 0 || !imprimir) return false;
    imprimir(venda);
    return true;
}

}  // namespace fiscalconfig
