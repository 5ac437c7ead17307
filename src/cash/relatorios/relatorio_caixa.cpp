#include "cash/relatorios/relatorio_caixa.h"

#include "reports/paginapadrao.h"

namespace relatorios {

namespace {

const QString kNenhumRelatorioCaixa = QStringLiteral("Nenhum Registro encontrado");

// The columns of one kind of money, summed in the footer.
ColunaRelatorio moedaRelatorioCaixa(const char* legenda, const char* campo, double largura = 20)
{
    return {QString::fromUtf8(legenda), QString::fromLatin1(campo), largura, report::Alinhamento::Direita,
            QStringLiteral("#,##0.00"), true};
}

}  // namespace

TFrmRelatorioCaixa::TFrmRelatorioCaixa(QSqlDatabase db, QWidget* parent)
    : RelatorioCaixaForm(QStringLiteral("Relatórios de Caixa"), db, {}, parent)
{
    setObjectName(QStringLiteral("FrmRelatorioCaixa"));
    ordem = &adicionarOpcoes(QStringLiteral("Relatório de:"), {{QStringLiteral("Sangrias"), QStringLiteral("G")},
                                                               {QStringLiteral("Suprimentos"), QStringLiteral("U")},
                                                               {QStringLiteral("Recebimentos"), QStringLiteral("R")},
                                                               {QStringLiteral("Fechamentos"), QStringLiteral("F")}});
}

void TFrmRelatorioCaixa::consultar()
{
    const QString op = ordem->valor();
    MontadorConsulta m;
    // The period, the station and the shift on the statement's alias, then its order.
    auto filtrar = [&](const QString& alias, const QString& data, const QString& ordemSql) {
        filtroPeriodo(m, alias + u'.' + data);
        filtroEstacao(m, alias);
        filtroTurno(m, alias);
        m.add(ordemSql);
    };
    if (op == QLatin1String("G") || op == QLatin1String("U")) {
        obsComDoisPontos = true;
        tituloFixo.clear();
        m.add(QStringLiteral("SELECT c.lancamento, c.data, c.estacao, c.turno, c.historico, c.total FROM caimov1 c WHERE "
                             "c.operacao = :pOp AND c.estornado = 'N'"));
        m.bind(QStringLiteral(":pOp"), op);
        filtrar(QStringLiteral("c"), QStringLiteral("data"), QStringLiteral("ORDER BY c.data, c.lancamento"));
    } else if (op == QLatin1String("R")) {
        obsComDoisPontos = false;
        tituloFixo = QStringLiteral("Relatório De Recebimentos");
        // Posted cash sales and receipts of accounts side by side: either list is enough to print.
        m.add(QStringLiteral(
            "SELECT x.* FROM (SELECT 'VENDA' AS origem, numero AS documento, emissao AS data, codigo_cliente, "
            "nome_cliente, COALESCE(total, 0) AS total, COALESCE(desconto, 0) AS desconto, COALESCE(dinheiro, 0) AS "
            "dinheiro, COALESCE(cheque_bom, 0) AS cheque_bom, COALESCE(cheque_pre, 0) AS cheque_pre, COALESCE(cartao, 0) "
            "AS cartao, COALESCE(ticket, 0) AS ticket, COALESCE(outros, 0) AS outros, COALESCE(troco, 0) AS troco, "
            "estacao, turno FROM vendas1 WHERE tipo = 'V' AND lancado = 'S' "
            "UNION ALL SELECT 'RECEBIMENTO', lancamento, data, codigo_cliente, nome_cliente, COALESCE(total, 0), "
            "COALESCE(desconto, 0), COALESCE(dinheiro, 0), COALESCE(cheque_bom, 0), COALESCE(cheque_pre, 0), "
            "COALESCE(cartao, 0), COALESCE(ticket, 0), COALESCE(outros, 0), COALESCE(troco, 0), estacao, turno FROM "
            "caimov1 WHERE operacao = 'R' AND estornado = 'N') x WHERE 1 = 1"));
        filtrar(QStringLiteral("x"), QStringLiteral("data"),
                QStringLiteral("ORDER BY x.data, x.estacao, x.turno, x.origem DESC, x.documento"));
    } else {
        obsComDoisPontos = false;
        tituloFixo = QStringLiteral("Relatório De Fechamentos");
        m.add(QStringLiteral("SELECT c.data, c.estacao, c.turno, COALESCE(c.abertura_total, 0.00) AS abertura_total, "
                             "COALESCE(c.suprim_total, 0.00) AS suprim_total, COALESCE(c.sangria_total, 0.00) AS "
                             "sangria_total, COALESCE(c.venda_total, 0.00) AS venda_total, COALESCE(c.dinheiro, 0.00) AS "
                             "dinheiro, COALESCE(c.cartao, 0.00) AS cartao, COALESCE(c.fechamento, 0.00) AS fechamento, "
                             "COALESCE(c.total_movimentacao, 0.00) AS total_movimentacao, COALESCE(c.desconto, 0.00) AS "
                             "desconto, COALESCE(c.total_venda_prazo, 0.00) AS total_venda_prazo, c.codigo_vendedor, "
                             "c.nome_vendedor FROM caixa c WHERE c.turno > 0"));
        filtrar(QStringLiteral("c"), QStringLiteral("data"), QStringLiteral("ORDER BY c.data, c.estacao, c.turno"));
    }
    linhas = m.ler(db());
}

bool TFrmRelatorioCaixa::semRegistros() const
{
    // The closings print even when empty.
    return ordem->valor() != QLatin1String("F") && (!linhas || linhas->quantidade() == 0);
}

QString TFrmRelatorioCaixa::mensagemSemRegistros() const { return kNenhumRelatorioCaixa; }

std::unique_ptr<report::Relatorio> TFrmRelatorioCaixa::relatorio()
{
    auto r = std::make_unique<report::Relatorio>();
    r->setDados(linhas);
    const QString op = ordem->valor();
    if (op == QLatin1String("G") || op == QLatin1String("U")) {
        montarPaginaPadrao(*r, {{QStringLiteral("Lançamento"), QStringLiteral("lancamento"), 22, report::Alinhamento::Direita},
                                {QStringLiteral("Data"), QStringLiteral("data"), 22},
                                {QStringLiteral("Caixa"), QStringLiteral("estacao"), 14, report::Alinhamento::Direita},
                                {QStringLiteral("Turno"), QStringLiteral("turno"), 14, report::Alinhamento::Direita},
                                {QStringLiteral("Histórico"), QStringLiteral("historico"), 80},
                                moedaRelatorioCaixa("Total", "total", 28)});
    } else if (op == QLatin1String("R")) {
        OpcoesPagina o;
        o.papel = report::Papel::personalizado(297, 210);
        montarPaginaPadrao(*r,
                           {{QStringLiteral("Origem"), QStringLiteral("origem"), 26},
                            {QStringLiteral("Nº"), QStringLiteral("documento"), 16, report::Alinhamento::Direita},
                            {QStringLiteral("Data"), QStringLiteral("data"), 20},
                            {QStringLiteral("Cliente"), QStringLiteral("nome_cliente"), 50},
                            {QStringLiteral("Cx"), QStringLiteral("estacao"), 8, report::Alinhamento::Direita},
                            {QStringLiteral("Tr"), QStringLiteral("turno"), 8, report::Alinhamento::Direita},
                            moedaRelatorioCaixa("Total", "total"), moedaRelatorioCaixa("Desconto", "desconto"),
                            moedaRelatorioCaixa("Dinheiro", "dinheiro"), moedaRelatorioCaixa("Ch. Bom", "cheque_bom"),
                            moedaRelatorioCaixa("Ch. Pré", "cheque_pre"), moedaRelatorioCaixa("Cartão", "cartao"),
                            moedaRelatorioCaixa("PIX", "ticket"), moedaRelatorioCaixa("Outros", "outros"),
                            moedaRelatorioCaixa("Troco", "troco")},
                           o);
    } else {
        OpcoesPagina o;
        o.papel = report::Papel::personalizado(297, 210);
        montarPaginaPadrao(*r,
                           {{QStringLiteral("Data"), QStringLiteral("data"), 20},
                            {QStringLiteral("Caixa"), QStringLiteral("estacao"), 12, report::Alinhamento::Direita},
                            {QStringLiteral("Turno"), QStringLiteral("turno"), 12, report::Alinhamento::Direita},
                            moedaRelatorioCaixa("Abertura", "abertura_total"), moedaRelatorioCaixa("Suprimento", "suprim_total"),
                            moedaRelatorioCaixa("Sangria", "sangria_total"), moedaRelatorioCaixa("Venda", "venda_total"),
                            moedaRelatorioCaixa("Dinheiro", "dinheiro"), moedaRelatorioCaixa("Cartão", "cartao"),
                            moedaRelatorioCaixa("Fechamento", "fechamento"),
                            {QStringLiteral("Vendedor"), QStringLiteral("nome_vendedor"), 40}},
                           o);
    }
    return r;
}

}  // namespace relatorios
