#include "orders/budgets/manutencao_orcamento.h"

#include "sales/posting/sql_venda.h"

namespace orders::orcamentos {

namespace {

namespace sqlv = UFuncoesVendas::sql;

}  // namespace

std::vector<LinhaManutencaoOrcamento> ListarOrcamentos(QSqlDatabase db, const std::optional<QDate>& de,
                                                       const std::optional<QDate>& ate, FiltroOrcamentos filtro)
{
    const bool periodo = de && ate && de->isValid() && ate->isValid();
    const auto r = sqlv::Q(
        db,
        QStringLiteral(
            "SELECT o1.numero, o1.emissao, o1.codigo_cliente, o1.nome_cliente, o1.codigo_vendedor, o1.nome_vendedor, "
            "COALESCE(o1.total_vista, 0), COALESCE(o1.total_prazo, 0), o1.lancado, o1.venda, o1.numero_venda, o1.obs1, "
            "o1.obs2, o1.obs3, o1.obs4, o1.nome_usuario, COALESCE(o1.qtd_dias_validade_precos, 0), COALESCE((SELECT CASE "
            "WHEN sum(o2.custo_un * o2.qtd) > 0 AND sum(o2.valor_total_vista) > 0 THEN (sum(o2.valor_total_vista) - "
            "sum(o2.custo_un * o2.qtd)) / sum(o2.custo_un * o2.qtd) * 100 ELSE 0 END FROM orcamentos2 o2 WHERE o2.numero "
            "= o1.numero), 0)::numeric(14,2) FROM orcamentos1 o1 WHERE (NOT $1::boolean OR o1.emissao BETWEEN $2::date "
            "AND $3::date) AND ($4::text = '' OR o1.venda = $4::text) ORDER BY o1.numero"),
        {periodo ? QStringLiteral("t") : QStringLiteral("f"), periodo ? de->toString(Qt::ISODate) : QStringLiteral("2000-01-01"),
         periodo ? ate->toString(Qt::ISODate) : QStringLiteral("2000-01-01"),
         filtro == FiltroOrcamentos::Finalizados ? QStringLiteral("S")
         : filtro == FiltroOrcamentos::EmAberto  ? QStringLiteral("N")
                                                 : QString()});
    std::vector<LinhaManutencaoOrcamento> v;
    for (const auto& l : r.linhas) {
        LinhaManutencaoOrcamento x;
        x.numero = sqlv::Int(l[0]);
        x.emissao = QDate::fromString(sqlv::Txt(l[1]), Qt::ISODate);
        x.codigoCliente = sqlv::Txt(l[2]);
        x.nomeCliente = sqlv::Txt(l[3]);
        x.codigoVendedor = sqlv::Txt(l[4]);
        x.nomeVendedor = sqlv::Txt(l[5]);
        x.totalVista = sqlv::Moeda(l[6]);
        x.totalPrazo = sqlv::Moeda(l[7]);
        x.lancado = sqlv::Txt(l[8]).trimmed().toUpper();
        x.venda = sqlv::Txt(l[9]).trimmed().toUpper();
        x.numeroVenda = sqlv::Txt(l[10]);
        for (int i = 0; i < 4; ++i) x.obs[i] = sqlv::Txt(l[size_t(11 + i)]);
        x.usuario = sqlv::Txt(l[15]);
        x.dias = sqlv::Int(l[16]);
        x.lucro = sqlv::Moeda(l[17]);
        v.push_back(x);
    }
    return v;
}

namespace {
// A finalised budget only: otherwise the warning, and nothing else.
bool SoFinalizado(const LinhaManutencaoOrcamento* linha, const QString& aviso, platform::Interlocutor& quem)
{
    if (linha && linha->lancado == QLatin1String("S")) return true;
    quem.alerta(aviso);
    return false;
}
}  // namespace

bool ImprimirDaLista(const LinhaManutencaoOrcamento* linha, ImpressaoOrcamento& impressao, platform::Interlocutor& quem)
{
    if (!SoFinalizado(linha, QStringLiteral("Impossível imprimir Orçamento! não Foi Finalizado!"), quem)) return false;
    impressao.Imprimir(linha->numero);
    return true;
}

bool EnviarDaLista(const LinhaManutencaoOrcamento* linha, ImpressaoOrcamento& impressao, platform::Interlocutor& quem)
{
    if (!SoFinalizado(linha, QStringLiteral("Impossível enviar orçamento, não foi finalizado!"), quem)) return false;
    impressao.Enviar(linha->numero);
    return true;
}

bool DuplicarDaLista(QSqlDatabase db, const LinhaManutencaoOrcamento* linha, const SessaoOrcamento& sessao,
                     platform::Interlocutor& quem)
{
    if (!linha) {
        quem.alerta(QStringLiteral("Nenhuma venda selecionada, verifique!"));
        return false;
    }
    if (!quem.pergunta(QStringLiteral("Deseja duplicar o orcamento de nº %1 selecionada?").arg(linha->numero))) return false;
    // A station that never opened the entry screen has no work tables yet.
    TabelasOrcamento(sessao.estacao).CriarTabelas(db);
    return Duplicar(db, linha->numero, sessao, quem).ok;
}

}  // namespace orders::orcamentos
