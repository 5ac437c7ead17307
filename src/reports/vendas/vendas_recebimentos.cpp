// The cash sales and the receipts of customer accounts of a period side by side: the posted cash
// sales, then the receipts not reversed, each row on two lines (who and when, then the money by
// payment kind), each section summed under it and both summed together at the end. One statement
// gives both sections, so the grand totals are the sums of what is printed above them.
#include "declaracoes_vendas.h"
#include "fragmentos_vendas.h"

using relatorios::ColunaRelatorio;
using relatorios::ConsultaDecl;
using relatorios::Declaracao;
using relatorios::VarianteDecl;
using report::Alinhamento;
using report::Fonte;

namespace relatorios_vendas {

namespace {

// The money columns, in the order printed: field and caption.
const std::vector<std::pair<const char*, const char*>>& colunasDinheiro()
{
    static const std::vector<std::pair<const char*, const char*>> c{
        {"total", "Total"},   {"desconto", "Desconto"}, {"dinheiro", "Dinheiro"}, {"cheque_bom", "Cheque Bom"}, {"cheque_pre", "Cheque Pré"},
        {"cartao", "Cartão"}, {"ticket", "PIX"},        {"outros", "Outros"},     {"troco", "Troco"}};
    return c;
}

// The money of a row, empty as 0.
QString dinheiroDe(const QString& alias)
{
    QStringList r;
    for (const auto& [campo, legenda] : colunasDinheiro())
        r << QStringLiteral("COALESCE(%1.%2, 0) AS %2").arg(alias, QString::fromLatin1(campo));
    return r.join(QStringLiteral(", "));
}

QString sqlVendasRecebimentos()
{
    return QStringLiteral("SELECT 1 AS ordem, 'VENDAS' AS secao, 'Nº Venda' AS legenda_numero, v1.numero, v1.emissao AS data, v1.codigo_cliente, "
                          "v1.nome_cliente, 'VENDA Á VISTA' AS historico, ")
           + dinheiroDe(QStringLiteral("v1"))
           + QStringLiteral(" FROM vendas1 v1 WHERE v1.tipo = 'V' AND v1.emissao BETWEEN :pDe AND :pAte ") + lancadaVenda()
           + QStringLiteral("UNION ALL SELECT 2, 'RECEBIMENTOS', 'Nº  Lançamento', c.lancamento, c.data, c.codigo_cliente, c.nome_cliente, "
                            "'RECEBIMENTOS DE CONTAS', ")
           + dinheiroDe(QStringLiteral("c"))
           + QStringLiteral(" FROM caimov1 c WHERE c.operacao = 'R' AND COALESCE(c.estornado, 'N') = 'N' AND c.data BETWEEN :pDe AND :pAte "
                            "ORDER BY ordem, data, numero");
}

// A4 landscape: 287 mm across. The money columns share it after a left gap; the first line of
// each row holds number, date, customer code and name and the history.
std::unique_ptr<report::Relatorio> layoutVendasRecebimentos(const relatorios::Execucao& e)
{
    using namespace report;
    auto r = std::make_unique<Relatorio>();
    r->titulo = e.titulo;
    r->setDados(e.dados.empty() ? std::make_shared<VisaoDados>() : e.dados.front());
    relatorios::OpcoesPagina o;
    o.papel = Papel::a4(true);
    relatorios::montarPaginaPadrao(*r, {}, o);
    r->setParametro(QStringLiteral("pEmpresa"), relatorios::parametrosNFE()->campo(QStringLiteral("emitente_nomefantasia")).toString());
    r->setParametro(QStringLiteral("pCabecalho"), e.titulo);
    r->setParametro(QStringLiteral("pObs"), e.obs);
    r->banda(QStringLiteral("legendas"))->altura = 0;
    const QString d = dinheiroMascara();
    const double inicio = 17, largura = 30;
    struct Primeira {
        const char* legenda;
        const char* campo;
        double x, largura;
    };
    const std::vector<Primeira> primeira{{"Código   ", "codigo_cliente", 60, 22}, {"Cliente", "nome_cliente", 83, 120}, {"Histórico", "historico", 204, 83}};

    Banda& secao = r->adicionarBanda(PapelBanda::CabecalhoGrupo, QStringLiteral("secao"), mm(17));
    secao.campoGrupo = QStringLiteral("secao");
    secao.retangulo(QStringLiteral("faixa_secao"), caixaMm(0, 1, 287, 6), 0, QColor(220, 220, 220));
    secao.campo(QStringLiteral("titulo_secao"), caixaMm(0, 1.5, 287, 5), QStringLiteral("secao"), Fonte::arial(11, true), Alinhamento::Centro).z = 1;
    secao.campo(QStringLiteral("legenda_numero"), caixaMm(0, 8, 35, 4), QStringLiteral("legenda_numero"), Fonte::arial(8, true));
    secao.texto(QStringLiteral("legenda_data"), caixaMm(36, 8, 23, 4), QStringLiteral("Emissão"), Fonte::arial(8, true));
    for (const Primeira& p : primeira)
        secao.texto(QStringLiteral("legenda_") + QLatin1String(p.campo), caixaMm(p.x, 8, p.largura, 4), QString::fromUtf8(p.legenda),
                    Fonte::arial(8, true));
    secao.linha(QStringLiteral("regra_secao"), QPointF(0, mm(16.5)), QPointF(mm(287), mm(16.5)));

    Banda* det = r->banda(QStringLiteral("detalhe"));
    det->altura = mm(9);
    det->campo(QStringLiteral("numero"), caixaMm(0, 0.5, 35, 4), QStringLiteral("numero"), Fonte::arial(8));
    det->campo(QStringLiteral("data"), caixaMm(36, 0.5, 23, 4), QStringLiteral("data"), Fonte::arial(8));
    for (const Primeira& p : primeira)
        det->campo(QString::fromLatin1(p.campo), caixaMm(p.x, 0.5, p.largura, 4), QString::fromLatin1(p.campo), Fonte::arial(8));
    det->linha(QStringLiteral("regra_linha"), QPointF(0, mm(8.8)), QPointF(mm(287), mm(8.8)), 0.5);

    Banda& rodape = r->adicionarBanda(PapelBanda::RodapeGrupo, QStringLiteral("rodape_secao"), mm(7));
    rodape.campoGrupo = QStringLiteral("secao");
    Banda* tot = r->banda(QStringLiteral("totais"));
    tot->altura = mm(14);
    tot->linha(QStringLiteral("regra_totais"), QPointF(0, mm(1)), QPointF(mm(287), mm(1)));
    tot->texto(QStringLiteral("legenda_totais"), caixaMm(0, 2, 60, 5), QStringLiteral("Total Geral"), Fonte::arial(9, true));
    int i = 0;
    for (const auto& [campo, legenda] : colunasDinheiro()) {
        const double x = inicio + i * largura;
        const QString n = QStringLiteral("col%1").arg(i++), c = QString::fromLatin1(campo);
        secao.texto(QStringLiteral("legenda_") + c, caixaMm(x, 12, largura - 1, 4), QString::fromUtf8(legenda), Fonte::arial(8, true), Alinhamento::Direita);
        det->campo(n, caixaMm(x, 4.5, largura - 1, 4), c, Fonte::arial(8), Alinhamento::Direita, d);
        rodape.total(QStringLiteral("grupo_") + n, caixaMm(x, 1, largura - 1, 5), Agregado::Soma, c, d, Fonte::arial(8, true));
        tot->texto(QStringLiteral("legenda_total_") + c, caixaMm(x, 2, largura - 1, 4), QString::fromUtf8(legenda), Fonte::arial(8, true),
                   Alinhamento::Direita);
        tot->total(QStringLiteral("total_") + n, caixaMm(x, 7, largura - 1, 5), Agregado::Soma, c, d, Fonte::arial(8, true));
    }
    return r;
}

}  // namespace

Declaracao VendasRecebimentos()
{
    Declaracao r;
    r.classe = QStringLiteral("TFrmRelatorioTotalVendasRecebimentos");
    r.caption = QStringLiteral("Relatório");
    r.periodo.padraoDe = std::nullopt;
    r.periodo.padraoAte = std::nullopt;
    VarianteDecl v;
    // the header names the report by its menu row, and the store, instead of placeholder texts
    v.titulo = QStringLiteral("Relatório Total de Vendas e Recebimentos");
    v.consultas = {ConsultaDecl{QStringLiteral("vendas_recebimentos"), sqlVendasRecebimentos()}};
    v.layoutProprio = &layoutVendasRecebimentos;
    // the money columns in the order the layout numbers them, then the fields it prints
    for (const auto& [campo, legenda] : colunasDinheiro())
        v.colunas.push_back(ColunaRelatorio(QString::fromUtf8(legenda), QString::fromLatin1(campo), 30, Alinhamento::Direita, dinheiroMascara(), true));
    for (const char* c : {"secao", "legenda_numero", "numero", "data", "codigo_cliente", "nome_cliente", "historico"})
        v.colunas.push_back(ColunaRelatorio(QString::fromLatin1(c), QString::fromLatin1(c), 0));
    v.campoGrupo = QStringLiteral("secao");
    r.variantes = {v};
    return r;
}

}  // namespace relatorios_vendas
