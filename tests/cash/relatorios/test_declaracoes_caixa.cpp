// The cash register's declared reports on one small fixture with hand-computed figures: every
// statement run with each fragment alone and all together, the card reimbursements (a debit sale of
// the day before the period, single and instalment credit, an advanced sale, receipts, a reversed
// movement, an unposted sale) by section and filter, the instalment cards by due date and by sale
// date, and the pre-dated cheques from their three sources with "Baixa?".
#include "cash/apoio_caixa.h"
#include "cash/estorno/estorno_lancamento.h"
#include "products/estoque_estorno.h"
#include "cash/relatorios/declaracoes_caixa.h"
#include "cash/funcoes_caixa.h"
#include "sales/maintenance/devolucao.h"
#include "platform/decimal.h"
#include "platform/report/fontes.h"
#include "platform/report/modelo.h"
#include "platform/report/relatorio.h"
#include "support/imprime_qstring.h"
#include "support/testdb.h"
#include "support/legendas_declaradas.h"
#include "support/leitura_zip.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <map>

using namespace cashtest;
using namespace relatorios;

namespace {

// The station whose card settings apply.
class EmitenteEstacao1 : public ParametrosNFE {
public:
    QVariant campo(const QString& nome) const override
    {
        static const std::map<QString, QString> emitente{
            {QStringLiteral("emitente_nomefantasia"), QStringLiteral("LOJA FANTASIA")}, {QStringLiteral("emitente_razaosocial"), QStringLiteral("LOJA TESTE LTDA")}, {QStringLiteral("emitente_cnpj"), QStringLiteral("11.222.333/0001-81")},
            {QStringLiteral("emitente_ie"), QStringLiteral("123456")},                   {QStringLiteral("emitente_logradouro"), QStringLiteral("RUA DAS FLORES")},
            {QStringLiteral("emitente_numero"), QStringLiteral("45")},                   {QStringLiteral("emitente_bairro"), QStringLiteral("CENTRO")},
            {QStringLiteral("emitente_cidade"), QStringLiteral("CAMPINAS")},             {QStringLiteral("emitente_uf"), QStringLiteral("SP")},
            {QStringLiteral("emitente_cep"), QStringLiteral("13010-000")},               {QStringLiteral("emitente_telefone"), QStringLiteral("(19) 3333-4444")}};
        if (nome == QLatin1String("estacao")) return 1;
        const auto i = emitente.find(nome);
        return i == emitente.end() ? QVariant() : QVariant(i->second);
    }
};

void executarNoCaixa(const QString& sql) { funcoes::ExecuteSQL(sql, conexao()); }

void fixture()
{
    limpar();
    executarNoCaixa(QStringLiteral("DELETE FROM cheque; DELETE FROM parametros_cartao WHERE estacao = 1"));
    executarNoCaixa(QStringLiteral(
        "INSERT INTO parametros_cartao (estacao, visa_debito_juro, visa_debito_dias_reembolso, visa_credito_juro_avista, "
        "visa_credito_reembolso, master_credito_juro_avista, master_credito_reembolso, master_debito_juro, "
        "master_debito_dias_reembolso, antecipacao_juro) VALUES (1, 1.5, 1, 3, 30, 2.5, 30, NULL, NULL, 4)"));
    const char* vendas[] = {
        // numero, emissao, lancado, cartao, tipo, credito, bandeira, antecipacao
        "(1001, '2026-02-28', 'S', 200, 'D', NULL, 'V', 'N')", "(1002, '2026-02-05', 'S', 100, 'C', 'V', 'V', 'N')",
        "(1003, '2026-03-02', 'S', 300, 'C', 'P', 'M', 'N')",  "(1004, '2026-03-03', 'S', 120, 'C', 'P', 'V', 'S')",
        "(1005, '2026-03-03', 'N', 80, 'D', NULL, 'V', 'N')"};
    for (const char* v : vendas)
        executarNoCaixa(QStringLiteral("INSERT INTO vendas1 (numero, emissao, lancado, cartao, tipo_cartao, tipo_cartao_credito, bandeira, "
                                "antecipacao, tipo, total, codigo_cliente, nome_cliente) SELECT a, b::date, c, d, e, f, g, h, 'V', d, 1, "
                                "'CLIENTE ' || a FROM (VALUES %1) x(a, b, c, d, e, f, g, h)")
                     .arg(QLatin1String(v)));
    executarNoCaixa(QStringLiteral("INSERT INTO vendas4 (numero, vencimento, valor) VALUES (1003, '2026-03-05', 100), (1003, '2026-04-05', "
                            "100), (1003, '2026-05-05', 100), (1004, '2026-04-03', 60), (1004, '2026-05-03', 60)"));
    executarNoCaixa(QStringLiteral(
        "INSERT INTO caimov1 (lancamento, numero, data, operacao, codigo_cliente, nome_cliente, total, cartao, tipo_cartao, "
        "tipo_cartao_credito, bandeira, antecipacao, estornado, estacao) VALUES (5001, 1, '2026-03-02', 'R', 2, 'RECEBE A', 50, 50, "
        "'D', NULL, 'M', 'N', 'N', 1), (5002, 1, '2026-03-02', 'R', 2, 'RECEBE B', 80, 80, 'D', NULL, 'V', 'N', 'S', 1), (5003, 1, "
        "'2026-03-04', 'R', 3, 'RECEBE C', 90, 90, 'C', 'P', 'V', 'N', 'N', 1)"));
    executarNoCaixa(QStringLiteral("INSERT INTO caimov4 (lancamento, vencimento, valor) VALUES (5003, '2026-03-09', 45), (5003, "
                            "'2026-04-09', 45)"));
    // The cheques: a sale's, a movement's, a reversed movement's, the registry's (one after the period).
    executarNoCaixa(QStringLiteral("INSERT INTO vendas5 (numero, vencimento, valor, numero_cheque, nome_cliente, baixa) VALUES (1001, "
                            "'2026-03-05', 100, 11, 'ANA', 'N')"));
    executarNoCaixa(QStringLiteral("INSERT INTO caimov5 (lancamento, vencimento, valor, numero_cheque, nome_cliente, baixa, data_baixa) "
                            "VALUES (5001, '2026-03-06', 50, 12, 'ANA', 'S', '2026-03-06'), (5002, '2026-03-06', 70, 13, 'BRUNO', "
                            "'N', NULL)"));
    executarNoCaixa(QStringLiteral("INSERT INTO cheque (vencimento, valor, numero_cheque, nome_cliente, baixa) VALUES ('2026-03-07', 30, 14, "
                            "'BRUNO', 'N'), ('2026-04-01', 999, 15, 'BRUNO', 'N')"));
    // Sales: on credit with a voucher, two instalments and a returned item (refunded: its posting took
    // the 25,00 off the header); a fiscal one never posted; a fiscal one cancelled.
    executarNoCaixa(QStringLiteral("INSERT INTO vendas1 (numero, emissao, hora, tipo, boleto, np, lancado, total, sub_total, desconto, "
                            "vale_compra, estacao, codigo_cliente, nome_cliente, xml_cancelado) VALUES (3001, '2026-03-02', '10:30', "
                            "'P', 'N', 'P', 'S', 275, 285, 10, 10, 2, 1, 'PRAZO', NULL), (3002, '2026-03-02', '11:00', 'V', NULL, "
                            "'N', 'N', 50, 50, 0, 0, 1, 1, 'NUNCA LANCADA', NULL), (3003, '2026-03-02', '12:00', 'V', NULL, 'C', "
                            "'S', 70, 70, 0, 0, 1, 1, 'CANCELADA', '<cancelado/>')"));
    executarNoCaixa(QStringLiteral("INSERT INTO vendas3 (numero, vencimento, valor) VALUES (3001, '2026-04-01', 100), (3001, '2026-05-01', "
                            "100)"));
    executarNoCaixa(QStringLiteral("INSERT INTO vendas2 (numero, nome_produto, qtd, valor_un, desconto, valor_total, devolvido) VALUES "
                            "(3001, 'DEVOLVIDO', 1, 30, 5, 25, 'S'), (3001, 'FICOU', 1, 285, 0, 285, 'N')"));
    // Cash sessions: two in the period, one today.
    executarNoCaixa(QStringLiteral("INSERT INTO caixa (data, turno, fechado, estacao, abertura_total, dinheiro, fechamento) VALUES "
                            "('2026-03-02', 1, 'S', 1, 50, 100, 150), ('2026-03-03', 1, 'S', 2, 0, 40, 40), ('2026-03-10', 1, 'N', "
                            "1, 0, 10, 0)"));
    // Supervisor-released operations: two discounts and an opening.
    qvrtest::comoAdministrador(QStringLiteral("DELETE FROM auditoria"), conexao());
    executarNoCaixa(QStringLiteral("INSERT INTO vendedores (codigo, nome) VALUES (4301, 'OPERADOR'), (4302, "
                            "'SUPERVISOR') ON CONFLICT DO NOTHING"));
    executarNoCaixa(QStringLiteral("INSERT INTO auditoria (data, hora, acao_executada, codigo_vendedor, nome_vendedor, "
                            "codigo_vendedor_autorizou, nome_vendedor_autorizou, operacao) VALUES ('2026-03-02', '2026-03-02 10:00', "
                            "'DESCONTO 10%', 4301, 'OPERADOR', 4302, 'SUPERVISOR', 5), ('2026-03-03', '2026-03-03 11:00', "
                            "'DESCONTO 5%', 4301, 'OPERADOR', 4302, 'SUPERVISOR', 5), ('2026-03-03', '2026-03-03 08:00', 'ABERTURA', "
                            "4301, 'OPERADOR', 4301, 'OPERADOR', 1)"));
}

ValoresFiltros valores(const Declaracao& d, std::map<QString, QString> filtros = {}, const char* de = "01/03/2026",
                       const char* ate = "10/03/2026")
{
    ValoresFiltros v = valoresPadrao(d, kHoje);
    v.de = QString::fromLatin1(de);
    v.ate = QString::fromLatin1(ate);
    for (const auto& [k, x] : filtros) v.valores[k] = x;
    return v;
}

// A column summed per value of another, as exact amounts ("" for the whole).
// Runs a declaration over the fixture and some rows of its own, written in a transaction undone
// once the rows are read, so the other cases never see them.
Execucao executarComLinhas(const Declaracao& d, const ValoresFiltros& v, std::initializer_list<const char*> linhas)
{
    QSqlDatabase db = conexao();
    EXPECT_TRUE(db.transaction());
    for (const char* l : linhas) executarNoCaixa(QString::fromUtf8(l));
    Execucao e = executarDeclaracao(d, db, v);
    db.rollback();
    return e;
}

std::map<QString, Currency> somas(const Execucao& e, const char* campo, const char* grupo = nullptr)
{
    std::map<QString, Currency> r;
    const auto& d = *e.dados.front();
    for (int i = 0; i < d.quantidade(); ++i) {
        const QVariant x = d.valor(i, QLatin1String(campo));
        const Currency c = Currency::fromString(x.canConvert<Decimal>() ? x.value<Decimal>().toString(4) : x.toString());
        r[QString()] = r[QString()] + c;
        if (grupo) r[d.valor(i, QLatin1String(grupo)).toString()] = r[d.valor(i, QLatin1String(grupo)).toString()] + c;
    }
    return r;
}

}  // namespace

class DeclaracoesCaixaTeste : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        relatorios_caixa::RegistrarDeclaracoesCaixa();
        setParametrosNFE(&emitente);
        fixture();
    }
    static inline EmitenteEstacao1 emitente;
};

TEST_F(DeclaracoesCaixaTeste, CadaFragmentoSozinhoEJuntos)
{
    for (const char* classe : {"TFrmRelatorioPeriodoChequePre", "TFrmRelatorioReembolsoCartoesAvista",
                               "TFrmRelatorioPeriodoCArtoesParcelado", "TFrmRelatorioPDVAuditoria", "TFrmRelatorioVendas",
                               "TFrmRelatorioTotalCaixa", "TFrmRelatorioMovimentoCaixa", "TFrmRelatorioResumoVendas",
                               "TFrmRelatorioMovimentoCaixaRecebidos", "TFrmRelatorioMovimentoCaixa3",
                               "TFrmRelatorioMovimentoCaixa2"}) {
        const Declaracao* d = Declaracoes().achar(QLatin1String(classe));
        ASSERT_TRUE(d) << classe;
        for (const VarianteDecl& v : d->variantes)
            for (const ConsultaDecl& c : v.consultas)
                for (const MontadorConsulta& m : combinacoes(*d, c)) {
                    const auto linhas = m.ler(conexao());
                    if (&c != &v.consultas.front()) continue;  // the printed rows come from the first
                    for (const ColunaRelatorio& col : v.colunas)
                        EXPECT_GE(linhas->indice(col.expressao), 0) << classe << " " << col.expressao.toStdString();
                }
    }
}

TEST_F(DeclaracoesCaixaTeste, ReembolsoPorSecaoEFiltro)
{
    const Declaracao& d = *Declaracoes().achar(QStringLiteral("TFrmRelatorioReembolsoCartoesAvista"));
    Execucao e = executarDeclaracao(d, conexao(), valores(d));
    auto bruto = somas(e, "cartao", "secao"), liquido = somas(e, "cartao2", "secao");
    EXPECT_EQ(bruto[QStringLiteral("VENDAS")], R("420.00"));  // 200 debit, 100 single credit, 120 advanced
    EXPECT_EQ(liquido[QStringLiteral("VENDAS")], R("409.20"));  // 197,00 + 97,00 + 115,20
    EXPECT_EQ(bruto[QStringLiteral("VENDAS PARCELADAS")], R("420.00"));  // each sale's amount once
    EXPECT_EQ(liquido[QStringLiteral("VENDAS PARCELADAS")], R("220.00"));
    EXPECT_EQ(bruto[QStringLiteral("RECEBIMENTOS")], R("50.00"));
    EXPECT_EQ(liquido[QStringLiteral("RECEBIMENTOS")], R("50.00"));  // no setting: no fee, the same day
    EXPECT_EQ(bruto[QStringLiteral("RECEBIMENTOS PARCELADOS")], R("90.00"));
    EXPECT_EQ(liquido[QStringLiteral("RECEBIMENTOS PARCELADOS")], R("45.00"));
    EXPECT_EQ(liquido[QString()], R("724.20"));
    // The debit sale of the day before the period is paid on its first day.
    const auto& linhas = *e.dados.front();
    for (int i = 0; i < linhas.quantidade(); ++i)
        if (linhas.valor(i, QStringLiteral("lanc")).toInt() == 1001) {
            EXPECT_EQ(linhas.valor(i, QStringLiteral("data_reembolso")).toDate(), QDate(2026, 3, 1));
            EXPECT_EQ(linhas.valor(i, QStringLiteral("tipo_cartao")).toString(), QStringLiteral("DÉBITO"));
        }

    struct Caso {
        std::map<QString, QString> filtros;
        const char *bruto, *liquido;
    } casos[] = {
        {{{QStringLiteral("tipo"), QStringLiteral("D")}}, "250.00", "247.00"},
        {{{QStringLiteral("tipo_cartao_credito"), QStringLiteral("V")}}, "470.00", "459.20"},
        {{{QStringLiteral("tipo_cartao_credito"), QStringLiteral("P")}}, "510.00", "265.00"},
        {{{QStringLiteral("bandeira"), QStringLiteral("M")}}, "350.00", "150.00"},
    };
    for (const Caso& c : casos) {
        Execucao x = executarDeclaracao(d, conexao(), valores(d, c.filtros));
        EXPECT_EQ(somas(x, "cartao")[QString()], R(c.bruto)) << c.filtros.begin()->first.toStdString();
        EXPECT_EQ(somas(x, "cartao2")[QString()], R(c.liquido)) << c.filtros.begin()->first.toStdString();
    }
    // The page model carries the sections and the totals.
    auto r = montarRelatorio(e, QStringLiteral("Loja Teste"));
    const QStringList textos = report::gerar(*r).textos();
    EXPECT_TRUE(textos.contains(QStringLiteral("VENDAS PARCELADAS")));
    EXPECT_TRUE(textos.contains(QStringLiteral("R$ 724,20"))) << textos.join(u'|').toStdString();
    // the heading names the store with its documents and address
    const QString juntos = textos.join(u'|');
    for (const char* t : {"|LOJA TESTE LTDA|", "CNPJ/CPF: 11.222.333/0001-81   IE: 123456   IM: ",
                          "Endereço: RUA DAS FLORES   Nº: 45   Bairro: CENTRO",
                          "Cidade: CAMPINAS - SP   Cep: 13010-000   Telefone: (19) 3333-4444"})
        EXPECT_TRUE(juntos.contains(QString::fromUtf8(t))) << t << "\n" << juntos.toStdString();
}

TEST_F(DeclaracoesCaixaTeste, CartoesParceladosPorVencimentoOuEmissao)
{
    const Declaracao& d = *Declaracoes().achar(QStringLiteral("TFrmRelatorioPeriodoCArtoesParcelado"));
    EXPECT_TRUE(valoresPadrao(d, kHoje).de.isEmpty());
    EXPECT_EQ(verificar(d, valoresPadrao(d, kHoje))->mensagem, QStringLiteral("Período incorreto!"));
    // Due in the period: 1003's first, 5003's first (1004's fall later).
    Execucao v = executarDeclaracao(d, conexao(), valores(d));
    EXPECT_EQ(somas(v, "valor", "secao")[QStringLiteral("Vendas")], R("100.00"));
    EXPECT_EQ(somas(v, "valor", "secao")[QStringLiteral("Recebimentos")], R("45.00"));
    // Sold in the period: every instalment of 1003 and 1004 and of 5003.
    Execucao e = executarDeclaracao(d, conexao(), valores(d, {{QStringLiteral("filtrar"), QStringLiteral("E")}}));
    EXPECT_EQ(somas(e, "valor", "secao")[QStringLiteral("Vendas")], R("420.00"));
    EXPECT_EQ(somas(e, "valor", "secao")[QStringLiteral("Recebimentos")], R("90.00"));
}

TEST_F(DeclaracoesCaixaTeste, ChequesPreDasTresOrigens)
{
    const Declaracao& d = *Declaracoes().achar(QStringLiteral("TFrmRelatorioPeriodoChequePre"));
    // The dates start empty and an empty one is refused before any statement runs.
    EXPECT_EQ(verificar(d, valores(d, {}, "", "10/03/2026"))->mensagem, QStringLiteral("Período incorreto!"));
    struct Caso {
        const char* baixa;
        const char *ana, *bruno, *total;
    } casos[] = {{"T", "150.00", "30.00", "180.00"}, {"S", "50.00", "0", "50.00"}, {"N", "100.00", "30.00", "130.00"}};
    for (const Caso& c : casos) {
        Execucao e = executarDeclaracao(d, conexao(), valores(d, {{QStringLiteral("baixa"), QLatin1String(c.baixa)}}));
        auto s = somas(e, "valor", "nome_cliente");
        EXPECT_EQ(s[QStringLiteral("ANA")], R(c.ana)) << c.baixa;
        EXPECT_EQ(s[QStringLiteral("BRUNO")], R(c.bruno)) << c.baixa;
        EXPECT_EQ(s[QString()], R(c.total)) << c.baixa;
    }
    // In customer order, then by due date; the reversed movement's cheque left out.
    Execucao e = executarDeclaracao(d, conexao(), valores(d));
    QStringList ordem;
    for (int i = 0; i < e.dados.front()->quantidade(); ++i)
        ordem << e.dados.front()->valor(i, QStringLiteral("tipo")).toString() +
                     e.dados.front()->valor(i, QStringLiteral("numero_cheque")).toString();
    EXPECT_EQ(ordem, (QStringList{QStringLiteral("V11"), QStringLiteral("C12"), QStringLiteral("O14")}));
    // Printed: each customer's sum under "TOTAL DO CLIENTE ", then the whole under "TOTAL GERAL".
    Execucao todas = executarDeclaracao(d, conexao(), valores(d, {{QStringLiteral("baixa"), QStringLiteral("T")}}));
    const QStringList textos = report::gerar(*montarRelatorio(todas, QStringLiteral("Loja Teste"))).textos();
    EXPECT_EQ(textos.count(QStringLiteral("TOTAL DO CLIENTE ")), 2) << textos.join(u'|').toStdString();
    EXPECT_TRUE(textos.contains(QStringLiteral("150,00")) && textos.contains(QStringLiteral("30,00")) &&
                textos.contains(QStringLiteral("180,00")) && textos.contains(QStringLiteral("TOTAL GERAL")))
        << textos.join(u'|').toStdString();
}

TEST_F(DeclaracoesCaixaTeste, AuditoriaPorOperacaoESupervisor)
{
    const Declaracao& d = *Declaracoes().achar(QStringLiteral("TFrmRelatorioPDVAuditoria"));
    auto textos = [&](const ValoresFiltros& v) {
        Execucao e = executarDeclaracao(d, conexao(), v);
        QStringList r;
        for (int i = 0; i < e.dados.front()->quantidade(); ++i)
            r << e.dados.front()->valor(i, QStringLiteral("operacao_texto")).toString() + u'/' +
                     e.dados.front()->valor(i, QStringLiteral("autorizou")).toString();
        return r;
    };
    EXPECT_EQ(textos(valores(d)).size(), 3);
    // Only the discounts ticked.
    std::map<QString, QString> soDesconto;
    for (int i = 1; i <= 13; ++i) soDesconto[QStringLiteral("operacao%1").arg(i)] = i == 5 ? QStringLiteral("S") : QStringLiteral("N");
    EXPECT_EQ(textos(valores(d, soDesconto)),
              QStringList(2, QStringLiteral("Desconto/4302 - SUPERVISOR")));
    // One supervisor.
    EXPECT_EQ(textos(valores(d, {{QStringLiteral("codigo"), QStringLiteral("4301")}})),
              QStringList{QStringLiteral("Abertura de Caixa/4301 - OPERADOR")});
    // Nothing ticked: nothing to print.
    std::map<QString, QString> nada;
    for (int i = 1; i <= 13; ++i) nada[QStringLiteral("operacao%1").arg(i)] = QStringLiteral("N");
    EXPECT_TRUE(executarDeclaracao(d, conexao(), valores(d, nada)).vazio());
    EXPECT_EQ(d.variantes.front().mensagemSemRegistros, QStringLiteral("Nenhuma informação no período selecionado!"));
}

// The sales report prints the emission's time whole (it showed "00:30:2"), its columns still within
// the landscape page.
TEST_F(DeclaracoesCaixaTeste, VendasMostraAHoraInteiraNaPagina)
{
    const Declaracao& d = *Declaracoes().achar(QStringLiteral("TFrmRelatorioVendas"));
    double total = 0;
    bool achou = false;
    for (const ColunaRelatorio& c : d.variantes.front().colunas) {
        total += c.larguraMm;
        if (c.expressao != QLatin1String("emissao_hora")) continue;
        achou = true;
        EXPECT_LE(report::larguraTexto(QStringLiteral("28/12/2026 00:30:25"), report::Fonte::arial(9)),
                  report::mm(c.larguraMm) - report::mm(1));
    }
    EXPECT_TRUE(achou);
    EXPECT_LE(total, 277.0);  // A4 landscape within 10 mm margins
}

TEST_F(DeclaracoesCaixaTeste, VendasPorCupomPeriodoEEstacao)
{
    const Declaracao& d = *Declaracoes().achar(QStringLiteral("TFrmRelatorioVendas"));
    auto numeros = [&](std::map<QString, QString> f) {
        Execucao e = executarDeclaracao(d, conexao(), valores(d, std::move(f)));
        QStringList r;
        for (int i = 0; i < e.dados.front()->quantidade(); ++i) r << e.dados.front()->valor(i, QStringLiteral("numero")).toString();
        return r;
    };
    EXPECT_EQ(numeros({}), (QStringList{QStringLiteral("1003"), QStringLiteral("3001"), QStringLiteral("1004")}));
    EXPECT_EQ(numeros({{QStringLiteral("GrupoCupom"), QStringLiteral("F")}}), QStringList());  // posted only
    EXPECT_EQ(numeros({{QStringLiteral("GrupoCupom"), QStringLiteral("N")}}), QStringList{QStringLiteral("3001")});
    EXPECT_EQ(numeros({{QStringLiteral("caixa"), QStringLiteral("2")}}), QStringList{QStringLiteral("3001")});
    EXPECT_EQ(numeros({{QStringLiteral("listar_vendas"), QStringLiteral("S")}}).size(), 5);
    Execucao e = executarDeclaracao(d, conexao(), valores(d, {{QStringLiteral("GrupoCupom"), QStringLiteral("N")}}));
    const auto& l = *e.dados.front();
    auto dinheiro = [&](const char* c) { return Currency::fromString(l.valor(0, QLatin1String(c)).value<Decimal>().toString(4)); };
    EXPECT_EQ(dinheiro("devolucao"), R("25.00"));
    EXPECT_EQ(dinheiro("total"), R("275.00"));
    EXPECT_EQ(dinheiro("valor"), R("265.00"));  // the sheet's: the voucher off too
    EXPECT_EQ(dinheiro("diferenca"), R("75.00"));
    EXPECT_EQ(l.valor(0, QStringLiteral("prazo_medio")).value<Decimal>(), Decimal::fromString(QStringLiteral("45")));
    EXPECT_EQ(l.valor(0, QStringLiteral("tipo")).toString(), QStringLiteral("Prazo-Carnê"));
    EXPECT_EQ(l.valor(0, QStringLiteral("emissao_hora")).toString(), QStringLiteral("02/03/2026 10:30:00"));
    // Its own sheet where the user chose: the title block, the captions on row 6, the sale on row 7
    // with its date and amount as numbers; nothing asked for an empty period.
    ASSERT_TRUE(d.planilhaPropria);
    EXPECT_EQ(d.textoPlanilhaPropria, QStringLiteral("Gerar"));
    QTemporaryDir dir;
    const QString arquivo = dir.filePath(QStringLiteral("vendas.xlsx"));
    int perguntas = 0;
    const auto escolher = [&] { ++perguntas; return arquivo; };
    EXPECT_EQ(d.planilhaPropria(conexao(), valores(d, {}, "01/01/2020", "02/01/2020"), escolher),
              QStringLiteral("Nenhum Registro encontrado no periodo Selecionado"));
    EXPECT_EQ(perguntas, 0);
    EXPECT_EQ(d.planilhaPropria(conexao(), valores(d, {{QStringLiteral("GrupoCupom"), QStringLiteral("N")}}), escolher), QString());
    EXPECT_EQ(perguntas, 1);
    const QString textos = qvrtest::lerDoZip(arquivo, QStringLiteral("xl/sharedStrings.xml"));
    for (const char* t : {"Relatório de Vendas", "LOJA FANTASIA", "Telefone: (19) 3333-4444", "Cidade/Estado: CAMPINAS/SP",
                          "NÚMERO VENDA", "FORMA DE PAGAMENTO", "3001"})
        EXPECT_TRUE(textos.contains(QString::fromUtf8(t))) << t;
    const QString folha = qvrtest::lerDoZip(arquivo, QStringLiteral("xl/worksheets/sheet1.xml"));
    EXPECT_TRUE(folha.contains(QStringLiteral("<c r=\"H7\"")) && folha.contains(QStringLiteral("<v>265</v>"))) << folha.toStdString();
    EXPECT_TRUE(folha.contains(QStringLiteral("<v>46083</v>")));  // 02/03/2026 as a day number
}

// The sales report's footer: the money summed, the average term averaged over the sales listed
// (two cash sales without instalments and one of 45 days: 15).
TEST_F(DeclaracoesCaixaTeste, VendasRodapeComPrazoMedio)
{
    const Declaracao& d = *Declaracoes().achar(QStringLiteral("TFrmRelatorioVendas"));
    Execucao e = executarDeclaracao(d, conexao(), valores(d, {}));
    ASSERT_EQ(e.dados.front()->quantidade(), 3);
    const report::Documento doc = report::gerar(*montarRelatorio(e, QStringLiteral("Loja Teste")));
    std::map<QString, QString> rodape;
    for (const report::PaginaModelo& p : doc.paginas)
        for (const report::Primitiva& pr : p.itens)
            if (pr.tipo == report::TipoPrimitiva::Texto && pr.item.startsWith(QLatin1String("total_col"))) rodape[pr.item] = pr.texto;
    int prazo = -1, total = -1;
    for (int i = 0; i < int(d.variantes.front().colunas.size()); ++i) {
        if (d.variantes.front().colunas[size_t(i)].expressao == QLatin1String("prazo_medio")) prazo = i;
        if (d.variantes.front().colunas[size_t(i)].expressao == QLatin1String("total")) total = i;
    }
    EXPECT_EQ(rodape[QStringLiteral("total_col%1").arg(prazo)], QStringLiteral("15,00"));
    EXPECT_EQ(rodape[QStringLiteral("total_col%1").arg(total)], QStringLiteral("695,00"));
}

// The summary's profit is the items' value less their cost as it stands, rounded once: a cost of
// 0,125 prints 0,13 and leaves 0,88 of 1,00 (not 1,00 less the rounded 0,13).
TEST_F(DeclaracoesCaixaTeste, ResumoLucroDoCustoExato)
{
    const Declaracao& d = *Declaracoes().achar(QStringLiteral("TFrmRelatorioResumoVendas"));
    Execucao e = executarComLinhas(d, valores(d, {}, "15/07/2026", "15/07/2026"),
                                   {"INSERT INTO vendas1 (numero, emissao, tipo, np, lancado, total, dinheiro, estacao) VALUES "
                                    "(7101, '2026-07-15', 'V', 'P', 'S', 1, 1, 1)",
                                    "INSERT INTO vendas2 (numero, nome_produto, qtd, valor_un, desconto, valor_total, custo_un, devolvido) "
                                    "VALUES (7101, 'MEIO CENTAVO', 1, 1, 0, 1, 0.125, 'N')"});
    ASSERT_EQ(e.dados.front()->quantidade(), 1);
    const auto& l = *e.dados.front();
    EXPECT_EQ(l.valor(0, QStringLiteral("custo")).value<Decimal>(), Decimal::fromString(QStringLiteral("0.13")));
    EXPECT_EQ(l.valor(0, QStringLiteral("lucro")).value<Decimal>(), Decimal::fromString(QStringLiteral("0.88")));
}

// A reversed sale's cheque is no longer the store's, as a reversed movement's is not: its sale
// left posted, it is in no total.
TEST_F(DeclaracoesCaixaTeste, ChequesPreSemOsDaVendaEstornada)
{
    const Declaracao& d = *Declaracoes().achar(QStringLiteral("TFrmRelatorioPeriodoChequePre"));
    Execucao e = executarComLinhas(d, valores(d, {{QStringLiteral("baixa"), QStringLiteral("T")}}),
                                   {"INSERT INTO vendas1 (numero, emissao, tipo, lancado, total, cheque_pre) VALUES "
                                    "(7201, '2026-03-02', 'V', 'N', 40, 40), (7202, '2026-03-02', 'V', 'E', 25, 25)",
                                    "INSERT INTO vendas5 (numero, vencimento, valor, numero_cheque, nome_cliente, baixa) VALUES "
                                    "(7201, '2026-03-06', 40, 21, 'CARLOS', 'N'), (7202, '2026-03-06', 25, 22, 'CARLOS', 'N')"});
    auto s = somas(e, "valor", "nome_cliente");
    EXPECT_FALSE(s.contains(QStringLiteral("CARLOS")));
    EXPECT_EQ(s[QString()], R("180.00"));
}

TEST_F(DeclaracoesCaixaTeste, TotalDeCaixaEmTresPartes)
{
    const Declaracao& d = *Declaracoes().achar(QStringLiteral("TFrmRelatorioTotalCaixa"));
    Execucao e = executarDeclaracao(d, conexao(), valores(d, {}, "01/03/2026", "05/03/2026"));
    const auto& l = *e.dados.front();
    QStringList partes;
    for (int i = 0; i < l.quantidade(); ++i)
        partes << l.valor(i, QStringLiteral("parte")).toString() + u'=' +
                      Currency::fromString(l.valor(i, QStringLiteral("dinheiro")).value<Decimal>().toString(4)).toString(2);
    EXPECT_EQ(partes, (QStringList{QStringLiteral("TOTAL DO PERÍODO=140.00"), QStringLiteral("CAIXAS DO PERÍODO=100.00"),
                                   QStringLiteral("CAIXAS DO PERÍODO=40.00"), QStringLiteral("CAIXAS DE HOJE=10.00")}));
    EXPECT_EQ(l.valor(1, QStringLiteral("fechado")).toString(), QStringLiteral("SIM"));
}

TEST_F(DeclaracoesCaixaTeste, MovimentoSimplificadoCartoesEChequesDoPeriodo)
{
    // The running station's own rows: a debit sale of the day before the period, a sale in card
    // instalments (one due in the period) with a cheque due in it, a withdrawal paid by card.
    executarNoCaixa(QStringLiteral("INSERT INTO vendas1 (numero, emissao, tipo, lancado, total, cartao, tipo_cartao, tipo_cartao_credito, "
                            "bandeira, antecipacao, estacao, cheque_pre) VALUES (4001, '2026-02-28', 'V', 'S', 100, 100, 'D', NULL, "
                            "'V', 'N', 1, 0), (4002, '2026-03-02', 'V', 'S', 230, 200, 'C', 'P', 'M', 'N', 1, 30)"));
    executarNoCaixa(QStringLiteral("INSERT INTO vendas4 (numero, vencimento, valor) VALUES (4002, '2026-03-05', 100), (4002, '2026-04-05', "
                            "100)"));
    executarNoCaixa(QStringLiteral("INSERT INTO vendas5 (numero, vencimento, valor) VALUES (4002, '2026-03-06', 30)"));
    executarNoCaixa(QStringLiteral("INSERT INTO caimov1 (lancamento, numero, data, operacao, total, cartao, estornado, estacao) VALUES "
                            "(5101, 1, '2026-03-03', 'G', 20, 20, 'N', 1)"));
    const Declaracao& d = *Declaracoes().achar(QStringLiteral("TFrmRelatorioMovimentoCaixa"));
    Execucao e = executarDeclaracao(d, conexao(), valores(d));
    // 98,50 (debit, 1,5%) + 50,00 (the receipt's debit without a fee) + 100,00 (the instalment due),
    // with the fixture's sales of the station: 197,00 (debit of 200,00) + 97,00 (single credit) +
    // 100,00 (1003's instalment due); instalment and advanced credit count nothing here.
    EXPECT_EQ(e.parametros.value(QStringLiteral("pCARTAO_CAI")), QStringLiteral("642,50"));
    EXPECT_EQ(e.parametros.value(QStringLiteral("pCARTAO")), QStringLiteral("622,50"));  // less the withdrawal's card
    EXPECT_EQ(e.parametros.value(QStringLiteral("pCHEQUE_CAI")), QStringLiteral("130,00"));
    EXPECT_EQ(Currency::fromString(e.dados.front()->valor(0, QStringLiteral("sangria")).value<Decimal>().toString(4)), R("20.00"));
    auto r = montarRelatorio(e, QStringLiteral("Loja Teste"));
    const QStringList textos = report::gerar(*r).textos();
    EXPECT_TRUE(textos.contains(QStringLiteral("622,50"))) << textos.join(u'|').toStdString();
    EXPECT_TRUE(textos.contains(QStringLiteral("752,50")));  // TOTAL: 622,50 + 130,00
}

TEST_F(DeclaracoesCaixaTeste, ResumoDeVendasDezDiasComUmDiaSemCusto)
{
    // Ten days of May, one sale a day of 130,00 on items costing 100,00 (30 % over cost); the fifth
    // day's items cost nothing. The first day's sale took 150,00 in cash with 20,00 change.
    for (int dia = 1; dia <= 10; ++dia) {
        const int numero = 6000 + dia;
        funcoes::ExecuteSQL(QStringLiteral("INSERT INTO vendas1 (numero, emissao, tipo, lancado, total, dinheiro, troco, estacao) "
                                           "VALUES (:n, :e, 'V', 'S', 130, :d, :t, 1)"),
                            {{QStringLiteral(":n"), numero}, {QStringLiteral(":e"), QDate(2026, 5, dia)},
                             {QStringLiteral(":d"), dia == 1 ? 150 : 130}, {QStringLiteral(":t"), dia == 1 ? 20 : 0}},
                            conexao());
        funcoes::ExecuteSQL(QStringLiteral("INSERT INTO vendas2 (numero, nome_produto, qtd, valor_un, valor_total, custo_un) VALUES "
                                           "(:n, 'ITEM', 2, 65, 130, :c)"),
                            {{QStringLiteral(":n"), numero}, {QStringLiteral(":c"), dia == 5 ? 0 : 50}}, conexao());
    }
    const Declaracao& d = *Declaracoes().achar(QStringLiteral("TFrmRelatorioResumoVendas"));
    Execucao e = executarDeclaracao(d, conexao(), valores(d, {}, "01/05/2026", "10/05/2026"));
    const auto& l = *e.dados.front();
    ASSERT_EQ(l.quantidade(), 10);
    auto dinheiro = [&](int i, const char* c) {
        const QVariant v = l.valor(i, QLatin1String(c));
        return v.isNull() ? std::optional<Currency>() : std::optional<Currency>(Currency::fromString(v.value<Decimal>().toString(4)));
    };
    EXPECT_EQ(dinheiro(0, "dinheiro"), R("130.00"));         // net of the change
    EXPECT_EQ(dinheiro(0, "lucro_porcentagem"), R("3.00"));  // 30 % over ten days
    EXPECT_EQ(dinheiro(4, "lucro_porcentagem"), std::nullopt);  // no cost: no markup
    EXPECT_EQ(dinheiro(4, "lucro"), R("130.00"));
    EXPECT_EQ(dinheiro(1, "custo"), R("100.00"));
    Currency soma;
    for (int i = 0; i < l.quantidade(); ++i) soma = soma + dinheiro(i, "lucro_porcentagem").value_or(Currency());
    EXPECT_EQ(soma, R("27.00"));
    EXPECT_TRUE(executarDeclaracao(d, conexao(), valores(d, {}, "01/06/2026", "02/06/2026")).vazio());

    // Its own sheet: a day a row with the items' figures of that day (the fifth day's markup empty),
    // then the sums two rows under the last day.
    QTemporaryDir dir;
    const QString arquivo = dir.filePath(QStringLiteral("resumo.xlsx"));
    EXPECT_EQ(d.planilhaPropria(conexao(), valores(d, {}, "01/06/2026", "02/06/2026"), [&] { return arquivo; }),
              QStringLiteral("Nenhum registro encontrado!!"));
    EXPECT_EQ(d.planilhaPropria(conexao(), valores(d, {}, "01/05/2026", "10/05/2026"), [&] { return arquivo; }), QString());
    const QString folha = qvrtest::lerDoZip(arquivo, QStringLiteral("xl/worksheets/sheet1.xml"));
    EXPECT_TRUE(folha.contains(QStringLiteral("<f>SUM(M2:M12)</f>"))) << folha.toStdString();
    EXPECT_TRUE(folha.contains(QStringLiteral("<c r=\"M13\"")));
    EXPECT_FALSE(folha.contains(QStringLiteral("<c r=\"A12\"")));  // the empty row
    EXPECT_TRUE(folha.contains(QStringLiteral("<c r=\"K2\"")));
    const QString textos = qvrtest::lerDoZip(arquivo, QStringLiteral("xl/sharedStrings.xml"));
    for (const char* t : {"Emissão", "Lucro %", "01/05/2026", "10/05/2026"}) EXPECT_TRUE(textos.contains(QString::fromUtf8(t))) << t;
}

TEST_F(DeclaracoesCaixaTeste, MovimentoRecebidosComOsTitulosECartoes)
{
    // July, the running station: a debit sale of the day before the period, a sale in two equal card
    // instalments due in it, a debit receipt that settled two receivables (one in part), an advanced
    // credit receipt, a cheque of the first receipt and a withdrawal paid by card.
    executarNoCaixa(QStringLiteral("INSERT INTO vendas1 (numero, emissao, tipo, lancado, total, cartao, tipo_cartao, tipo_cartao_credito, "
                            "bandeira, antecipacao, estacao) VALUES (7001, '2026-06-30', 'V', 'S', 200, 200, 'D', NULL, 'V', 'N', 1), "
                            "(7002, '2026-07-02', 'V', 'S', 100, 100, 'C', 'P', 'M', 'N', 1)"));
    executarNoCaixa(QStringLiteral("INSERT INTO vendas4 (numero, vencimento, valor) VALUES (7002, '2026-07-05', 50), (7002, '2026-07-05', 50)"));
    executarNoCaixa(QStringLiteral("INSERT INTO caimov1 (lancamento, numero, data, operacao, codigo_cliente, nome_cliente, total, cartao, "
                            "tipo_cartao, tipo_cartao_credito, bandeira, antecipacao, estornado, estacao, nome_usuario) VALUES "
                            "(7101, 1, '2026-07-03', 'R', 9, 'JOANA', 40, 40, 'D', NULL, 'M', 'N', 'N', 1, 'caixa'), (7102, 1, "
                            "'2026-07-04', 'R', 9, 'JOANA', 100, 100, 'C', 'V', 'V', 'S', 'N', 1, 'caixa'), (7103, 1, '2026-07-07', "
                            "'G', NULL, NULL, 10, 10, NULL, NULL, NULL, 'N', 'N', 1, 'caixa')"));
    executarNoCaixa(QStringLiteral("INSERT INTO caimov2 (lancamento, documento, valor, abc) VALUES (7101, 11, 25, '*'), (7101, 12, 15, 'A')"));
    executarNoCaixa(QStringLiteral("INSERT INTO caimov5 (lancamento, vencimento, valor) VALUES (7101, '2026-07-06', 60)"));
    const Declaracao& d = *Declaracoes().achar(QStringLiteral("TFrmRelatorioMovimentoCaixaRecebidos"));
    Execucao e = executarDeclaracao(d, conexao(), valores(d, {}, "01/07/2026", "10/07/2026"));
    const auto& l = *e.dados.front();
    QStringList linhas;
    for (int i = 0; i < l.quantidade(); ++i)
    {
        const QVariant documento = l.valor(i, QStringLiteral("documento"));
        linhas << l.valor(i, QStringLiteral("lancamento")).toString() + u'/' + (documento.isNull() ? QString() : documento.toString()) +
                      u'/' + l.valor(i, QStringLiteral("abc")).toString();
    }
    EXPECT_EQ(linhas, (QStringList{QStringLiteral("7101/11/PARCIAL"), QStringLiteral("7101/12/A"), QStringLiteral("7102//")}));
    EXPECT_TRUE(l.valor(0, QStringLiteral("recebimento")).toString().contains(QStringLiteral("CARTÃO - Usuario: caixa")));
    // 197,00 (debit, 1,5 %) + 100,00 (both instalments, each by its row) + 40,00 (the debit receipt)
    // + 93,12 (the advanced receipt: 100,00 less 3 %, then less 4 %).
    EXPECT_EQ(e.parametros.value(QStringLiteral("pCARTAO_CAI")), QStringLiteral("430,12"));
    EXPECT_EQ(e.parametros.value(QStringLiteral("pCARTAO")), QStringLiteral("420,12"));
    EXPECT_EQ(e.parametros.value(QStringLiteral("pCHEQUE_CAI")), QStringLiteral("60,00"));
    EXPECT_EQ(e.parametros.value(QStringLiteral("t_sangria")), QStringLiteral("10,00"));
    const QStringList textos = report::gerar(*montarRelatorio(e, QStringLiteral("Loja Teste"))).textos();
    EXPECT_TRUE(textos.contains(QStringLiteral("420,12"))) << textos.join(u'|').toStdString();
}

TEST_F(DeclaracoesCaixaTeste, MovimentoSimplesPorEstacaoETurno)
{
    // August, station 2, shift 1 (one withdrawal of shift 2 beside them): a cash sale with an item
    // returned, a sale on credit, a receipt, a withdrawal paying a payable, a reversed supply, and
    // the openings of the first day and of the next.
    executarNoCaixa(QStringLiteral("INSERT INTO vendas1 (numero, emissao, tipo, lancado, total, dinheiro, estacao, turno) VALUES (8001, "
                            "'2026-08-03', 'V', 'S', 100, 100, 2, 1), (8002, '2026-08-03', 'P', 'S', 300, 0, 2, 1)"));
    executarNoCaixa(QStringLiteral("INSERT INTO vendas2 (numero, nome_produto, qtd, valor_un, desconto, valor_total, devolvido) VALUES (8001, "
                            "'DEVOLVIDO', 1, 30, 5, 25, 'S')"));
    executarNoCaixa(QStringLiteral("INSERT INTO caimov1 (lancamento, numero, data, operacao, codigo_cliente, nome_cliente, codigo_fornecedor, "
                            "nome_fornecedor, codigo_receita, nome_receita, total, dinheiro, lanc_pagar, estornado, estacao, turno) "
                            "VALUES (8101, 1, '2026-08-03', 'R', 9, 'REC', NULL, NULL, NULL, NULL, 50, 50, NULL, 'N', 2, 1), (8102, 1, "
                            "'2026-08-03', 'G', NULL, NULL, 5, 'FORN', NULL, NULL, 30, 30, 99, 'N', 2, 1), (8103, 1, '2026-08-03', "
                            "'U', NULL, NULL, NULL, NULL, 3, 'RECEITA', 20, 20, NULL, 'S', 2, 1), (8104, 1, '2026-08-03', 'G', NULL, "
                            "NULL, NULL, NULL, NULL, NULL, 10, 10, NULL, 'N', 2, 2)"));
    executarNoCaixa(QStringLiteral("INSERT INTO caixa (data, turno, fechado, estacao, abertura_total, abertura_dinheiro) VALUES ('2026-08-03', "
                            "1, 'S', 2, 40, 40), ('2026-08-04', 1, 'S', 2, 70, 70)"));
    const Declaracao& d = *Declaracoes().achar(QStringLiteral("TFrmRelatorioMovimentoCaixa3"));
    Execucao e = executarDeclaracao(
        d, conexao(), valores(d, {{QStringLiteral("caixa"), QStringLiteral("2")}, {QStringLiteral("turno"), QStringLiteral("1")}},
                              "03/08/2026", "05/08/2026"));
    const auto& l = *e.dados.front();
    QStringList linhas;
    for (int i = 0; i < l.quantidade(); ++i)
        linhas << l.valor(i, QStringLiteral("secao")).toString() + u'/' + l.valor(i, QStringLiteral("lanc")).toString() + u'/' +
                      Currency::fromString(l.valor(i, QStringLiteral("total")).value<Decimal>().toString(4)).toString(2) + u'/' +
                      l.valor(i, QStringLiteral("operacao")).toString();
    EXPECT_EQ(linhas, (QStringList{QStringLiteral("VENDAS/8001/75.00/"), QStringLiteral("RECEBIMENTOS/8101/50.00/"),
                                   QStringLiteral("PAGAMENTOS/8102/30.00/"), QStringLiteral("ESTORNADOS/8103/20.00/SUPRIMENTO")}));
    EXPECT_EQ(e.parametros.value(QStringLiteral("t_abertura")), QStringLiteral("40,00"));  // the first day's opening only
    EXPECT_EQ(e.parametros.value(QStringLiteral("t_sangria")), QStringLiteral("30,00"));
    EXPECT_EQ(e.parametros.value(QStringLiteral("t_dinheiro")), QStringLiteral("60,00"));  // 50 + 40 - 30
    EXPECT_EQ(e.parametros.value(QStringLiteral("pTOTAL")), QStringLiteral("60,00"));
    EXPECT_EQ(e.parametros.value(QStringLiteral("t_vista")), QStringLiteral("75,00"));
    EXPECT_EQ(e.parametros.value(QStringLiteral("t_valorprazo")), QStringLiteral("300,00"));
    EXPECT_EQ(e.parametros.value(QStringLiteral("t_movimentacao")), QStringLiteral("125,00"));
    EXPECT_EQ(e.parametros.value(QStringLiteral("pEstacao")), QStringLiteral("2"));
    const QStringList textos = report::gerar(*montarRelatorio(e, QStringLiteral("Loja Teste"))).textos();
    EXPECT_TRUE(textos.contains(QStringLiteral("125,00"))) << textos.join(u'|').toStdString();
}

TEST_F(DeclaracoesCaixaTeste, MovimentoDetalhadoLinhasPorLancamento)
{
    // September, station 3 with its own card settings: a sale of cash and debit paid in the period, the same on the last day (its
    // card paid after), an older sale in three card instalments (two due in the period), a sale with
    // two pre-dated cheques (one due in it), a receipt of the older sale, a withdrawal, a supply and
    // the cash refunded by a return.
    executarNoCaixa(QStringLiteral("DELETE FROM parametros_cartao WHERE estacao = 3; INSERT INTO parametros_cartao (estacao, visa_debito_juro, "
                            "visa_debito_dias_reembolso) VALUES (3, 1.5, 1)"));
    executarNoCaixa(QStringLiteral("INSERT INTO vendas1 (numero, documento, emissao, tipo, lancado, total, dinheiro, cartao, cheque_pre, "
                            "tipo_cartao, tipo_cartao_credito, bandeira, antecipacao, estacao, codigo_cliente, nome_cliente) VALUES "
                            "(9001, 1, '2026-09-02', 'V', 'S', 100, 60, 40, 0, 'D', NULL, 'V', 'N', 3, 1, 'A'), (9002, 2, "
                            "'2026-09-10', 'V', 'S', 100, 60, 40, 0, 'D', NULL, 'V', 'N', 3, 1, 'A'), (9003, 3, '2026-08-20', 'V', "
                            "'S', 150, 0, 150, 0, 'C', 'P', 'M', 'N', 3, 1, 'A'), (9004, 4, '2026-09-03', 'V', 'S', 70, 0, 0, 70, "
                            "NULL, NULL, NULL, 'N', 3, 1, 'A')"));
    executarNoCaixa(QStringLiteral("INSERT INTO vendas4 (numero, vencimento, valor) VALUES (9003, '2026-09-05', 50), (9003, '2026-09-06', 50), "
                            "(9003, '2026-10-05', 50)"));
    executarNoCaixa(QStringLiteral("INSERT INTO vendas5 (numero, vencimento, valor) VALUES (9004, '2026-09-08', 35), (9004, '2026-10-08', 35)"));
    executarNoCaixa(QStringLiteral("INSERT INTO receber (documento, codigo_cliente, valor, recebido) VALUES (9001, 1, 100, 'S'), (9002, 1, "
                            "100, 'S'), (9003, 1, 150, 'S'), (9004, 1, 70, 'S')"));
    executarNoCaixa(QStringLiteral("INSERT INTO caimov1 (lancamento, numero, data, operacao, codigo_cliente, nome_cliente, codigo_despesa, "
                            "nome_despesa, codigo_receita, nome_receita, total, dinheiro, estornado, estacao) VALUES (9201, 1, "
                            "'2026-09-05', 'R', 1, 'A', NULL, NULL, NULL, NULL, 20, 20, 'N', 3), (9101, 1, '2026-09-04', 'G', NULL, "
                            "NULL, 7, 'LUZ', NULL, NULL, 10, 10, 'N', 3), (9102, 1, '2026-09-04', 'U', NULL, NULL, NULL, NULL, 8, "
                            "'TROCO', 5, 5, 'N', 3), (9103, 1, '2026-09-06', 'D', 1, 'A', NULL, NULL, NULL, NULL, 15, 15, 'N', 3)"));
    executarNoCaixa(QStringLiteral("INSERT INTO caimov2 (lancamento, documento, valor, lanc_receber) SELECT 9201, 3, 20, lancamento FROM "
                            "receber WHERE documento = 9003"));
    const Declaracao& d = *Declaracoes().achar(QStringLiteral("TFrmRelatorioMovimentoCaixa2"));
    Execucao e = executarDeclaracao(d, conexao(), valores(d, {{QStringLiteral("caixa"), QStringLiteral("3")}}, "01/09/2026", "10/09/2026"));
    const auto& l = *e.dados.front();
    QStringList linhas;
    for (int i = 0; i < l.quantidade(); ++i)
        linhas << l.valor(i, QStringLiteral("secao")).toString().left(6) + u'/' + l.valor(i, QStringLiteral("descricao")).toString() +
                      u'/' + Currency::fromString(l.valor(i, QStringLiteral("total")).value<Decimal>().toString(4)).toString(2);
    linhas.sort();
    // 9001: 60,00 cash + 39,40 debit; 9002: its cash only; 9003: two instalments; 9004: one cheque;
    // the receipt of 9003: its cash.
    QStringList esperado{QStringLiteral("SANGRI//10.00"),           QStringLiteral("SUPRIM//5.00"),
                         QStringLiteral("VENDAS/CARTÃO, CARTÃO/100.00"), QStringLiteral("VENDAS/CHEQUE PRE/35.00"),
                         QStringLiteral("VENDAS/DINHEIRO, CARTÃO/99.40"), QStringLiteral("VENDAS/DINHEIRO/20.00"),
                         QStringLiteral("VENDAS/DINHEIRO/60.00")};
    esperado.sort();
    EXPECT_EQ(linhas, esperado);
    // Cards landing: 9001's debit 39,40 and 9003's two instalments; cheques: 9004's first.
    EXPECT_EQ(e.parametros.value(QStringLiteral("pCARTAO_CAI")), QStringLiteral("139,40"));
    EXPECT_EQ(e.parametros.value(QStringLiteral("pCHEQUE_CAI")), QStringLiteral("35,00"));
    EXPECT_EQ(e.parametros.value(QStringLiteral("t_sangria")), QStringLiteral("10,00"));
    // Cash: 60,00 + 60,00 of the sales, 20,00 received, 5,00 supplied, less 10,00 withdrawn and the
    // 15,00 refunded (paid out, as the closing counts it).
    EXPECT_EQ(e.parametros.value(QStringLiteral("t_dinheiro")), QStringLiteral("120,00"));
}

// November, station 4, from the 2nd to the 6th: at the edges a cash sale of the day before (its
// money outside the period) and one of the last day with change, a receipt of the first day; a sale
// never posted, a reversed receipt and a reversed withdrawal count nowhere but among the reversed;
// the openings of the first day and of the 4th. Both larger movement reports list and sum the same
// rows, each by its own rules for the openings.
TEST_F(DeclaracoesCaixaTeste, MovimentosNasBordasDoPeriodoSemOsEstornados)
{
    executarNoCaixa(QStringLiteral(
        "INSERT INTO vendas1 (numero, documento, emissao, tipo, lancado, total, dinheiro, troco, estacao, turno, codigo_cliente, "
        "nome_cliente) VALUES (11001, 11001, '2026-11-01', 'V', 'S', 50, 50, 0, 4, 1, 1, 'ANTES'), (11002, 11002, '2026-11-06', 'V', "
        "'S', 25, 30, 5, 4, 1, 1, 'ULTIMO DIA'), (11003, 11003, '2026-11-03', 'V', 'N', 40, 40, 0, 4, 1, 1, 'NUNCA LANCADA'), "
        "(11005, 11005, '2026-10-20', 'P', 'S', 90, 0, 0, 4, 1, 1, 'A PRAZO')"));
    executarNoCaixa(QStringLiteral("INSERT INTO receber (lancamento, documento, codigo_cliente, valor, recebido) VALUES (11001, 11001, 1, 50, "
                                   "'S'), (11002, 11002, 1, 25, 'S'), (11003, 11003, 1, 40, 'S'), (11004, 11005, 1, 90, 'S')"));
    executarNoCaixa(QStringLiteral(
        "INSERT INTO caimov1 (lancamento, numero, data, operacao, codigo_cliente, nome_cliente, codigo_despesa, nome_despesa, total, "
        "dinheiro, estornado, estacao, turno) VALUES (11101, 1, '2026-11-02', 'R', 1, 'PRIMEIRO DIA', NULL, NULL, 20, 20, 'N', 4, 1), "
        "(11102, 1, '2026-11-03', 'R', 1, 'ESTORNADO', NULL, NULL, 70, 70, 'S', 4, 1), (11103, 1, '2026-11-06', 'G', NULL, NULL, 7, "
        "'LUZ', 8, 8, 'N', 4, 1), (11104, 1, '2026-11-04', 'G', NULL, NULL, 7, 'LUZ', 10, 10, 'S', 4, 1)"));
    executarNoCaixa(QStringLiteral("INSERT INTO caimov2 (lancamento, documento, valor, lanc_receber) VALUES (11101, 11005, 20, 11004), "
                                   "(11102, 11005, 70, 11004)"));
    executarNoCaixa(QStringLiteral("INSERT INTO caixa (data, turno, fechado, estacao, abertura_total, abertura_dinheiro) VALUES ('2026-11-02', "
                                   "1, 'S', 4, 100, 100), ('2026-11-04', 1, 'S', 4, 50, 50)"));
    const auto linhas = [](const Execucao& e, const char* secao, const char* chave) {
        QStringList r;
        const auto& l = *e.dados.front();
        for (int i = 0; i < l.quantidade(); ++i)
            r << l.valor(i, QString::fromLatin1(secao)).toString() + u'/' + l.valor(i, QString::fromLatin1(chave)).toString() + u'/' +
                     Currency::fromString(l.valor(i, QStringLiteral("total")).value<Decimal>().toString(4)).toString(2);
        return r;
    };
    const std::map<QString, QString> caixa{{QStringLiteral("caixa"), QStringLiteral("4")}};
    // the detailed one: the last day's sale less its change, the first day's receipt of an older
    // credit sale, the withdrawal;
    // the cash of both openings of the period, less the change and the withdrawal
    const Declaracao& detalhado = *Declaracoes().achar(QStringLiteral("TFrmRelatorioMovimentoCaixa2"));
    Execucao d = executarDeclaracao(detalhado, conexao(), valores(detalhado, caixa, "02/11/2026", "06/11/2026"));
    EXPECT_EQ(linhas(d, "secao", "lancamento"), (QStringList{QStringLiteral("VENDAS / RECEBIMENTOS/11002/25.00"),
                                                             QStringLiteral("VENDAS / RECEBIMENTOS/11101/20.00"),
                                                             QStringLiteral("SANGRIAS/11103/8.00")}));
    EXPECT_EQ(d.parametros.value(QStringLiteral("t_dinheiro")), QStringLiteral("187,00"));  // 30 + 20 + 150 - 5 - 8
    EXPECT_EQ(d.parametros.value(QStringLiteral("t_sangria")), QStringLiteral("8,00"));
    EXPECT_EQ(d.parametros.value(QStringLiteral("t_troco")), QStringLiteral("5,00"));
    EXPECT_EQ(d.parametros.value(QStringLiteral("pTOTAL")), QStringLiteral("187,00"));
    // the simple one: the same rows in its lists, the reversed ones apart; the first day's opening only
    const Declaracao& simples = *Declaracoes().achar(QStringLiteral("TFrmRelatorioMovimentoCaixa3"));
    Execucao s = executarDeclaracao(simples, conexao(), valores(simples, caixa, "02/11/2026", "06/11/2026"));
    EXPECT_EQ(linhas(s, "secao", "lanc"), (QStringList{QStringLiteral("VENDAS/11002/25.00"), QStringLiteral("RECEBIMENTOS/11101/20.00"),
                                                       QStringLiteral("SANGRIAS/11103/8.00"), QStringLiteral("ESTORNADOS/11102/70.00"),
                                                       QStringLiteral("ESTORNADOS/11104/10.00")}));
    EXPECT_EQ(s.parametros.value(QStringLiteral("t_abertura")), QStringLiteral("100,00"));
    EXPECT_EQ(s.parametros.value(QStringLiteral("t_dinheiro")), QStringLiteral("137,00"));  // 30 + 20 + 100 - 5 - 8
    EXPECT_EQ(s.parametros.value(QStringLiteral("t_vista")), QStringLiteral("25,00"));
    EXPECT_EQ(s.parametros.value(QStringLiteral("t_recebido")), QStringLiteral("20,00"));
    EXPECT_EQ(s.parametros.value(QStringLiteral("t_movimentacao")), QStringLiteral("45,00"));
    EXPECT_EQ(s.parametros.value(QStringLiteral("pTOTAL")), QStringLiteral("137,00"));
}

// A refund split between cash and a good cheque (the refund split of the returns) takes both out of
// the register: in every movement report the cheque leaves the good cheques' total as the cash
// leaves the cash, and the closing figure with them. The day: a cash sale of 150,00 (50,00 cash,
// 100,00 good cheque) and a refund of 30,00 paid 10,00 in cash and 20,00 by good cheque.
TEST_F(DeclaracoesCaixaTeste, ReembolsoEmChequeSaiDoCaixa)
{
    const std::initializer_list<const char*> linhas{
        "INSERT INTO vendas1 (numero, emissao, tipo, lancado, total, dinheiro, cheque_bom, troco, estacao, turno) VALUES (12001, "
        "'2026-12-01', 'V', 'S', 150, 50, 100, 0, 1, 1)",
        "INSERT INTO receber (documento, codigo_cliente, valor, recebido) VALUES (12001, 1, 150, 'S')",
        "INSERT INTO caimov1 (lancamento, numero, data, operacao, codigo_cliente, nome_cliente, total, dinheiro, cheque_bom, "
        "estornado, estacao, turno) VALUES (12101, 1, '2026-12-01', 'D', 1, 'A', 30, 10, 20, 'N', 1, 1)"};
    struct Caso {
        const char* classe;
        std::map<QString, QString> filtros;
        const char* total;  // the closing figure's parameter
    };
    for (const Caso& c : {Caso{"TFrmRelatorioMovimentoCaixa", {}, "pTOTAL"},
                          Caso{"TFrmRelatorioMovimentoCaixaRecebidos", {}, "pTOTAL"},
                          Caso{"TFrmRelatorioMovimentoCaixa2", {{QStringLiteral("caixa"), QStringLiteral("1")}}, "pTOTAL"},
                          Caso{"TFrmRelatorioMovimentoCaixa3", {{QStringLiteral("caixa"), QStringLiteral("1")}}, "pTOTAL"}}) {
        SCOPED_TRACE(c.classe);
        const Declaracao& d = *Declaracoes().achar(QString::fromLatin1(c.classe));
        const Execucao e = executarComLinhas(d, valores(d, c.filtros, "01/12/2026", "01/12/2026"), linhas);
        EXPECT_EQ(e.parametros.value(QStringLiteral("t_dinheiro")), QStringLiteral("40,00"));
        EXPECT_EQ(e.parametros.value(QStringLiteral("t_cheque_bom")), QStringLiteral("80,00"));
        EXPECT_EQ(e.parametros.value(QString::fromLatin1(c.total)), QStringLiteral("120,00"));
    }
}

TEST_F(DeclaracoesCaixaTeste, LegendasDoMovimentoDetalhadoInteiras)
{
    // Every column caption of the detailed movement is printed whole in its column, none cut.
    const Declaracao* d = Declaracoes().achar(QStringLiteral("TFrmRelatorioMovimentoCaixa2"));
    ASSERT_TRUE(d);
    QStringList declaradas;
    for (const auto& c : d->variantes.front().colunas) declaradas << c.legenda;
    Execucao e = executarDeclaracao(*d, conexao(), valores(*d));
    auto r = montarRelatorio(e, QStringLiteral("Loja Teste"));
    r->relogio = [] { return QDateTime(QDate(2026, 3, 2), QTime(10, 0)); };
    QStringList impressas;
    for (const report::PaginaModelo& p : report::gerar(*r).paginas)
        for (const report::Primitiva& t : p.itens)
            if (t.item.startsWith(QLatin1String("legenda_"))) {
                impressas << t.texto;
                EXPECT_LE(t.largura, t.ret.width() + 0.01) << t.texto.toStdString();
            }
    impressas.removeDuplicates();
    EXPECT_EQ(impressas, declaradas);
}

TEST_F(DeclaracoesCaixaTeste, NenhumaLegendaCortada)
{
    // Every fixed caption of every cash report fits its box (two lines, the narrow face or a smaller
    // size where the layout needed them), "Cheque Bom", "Cheque Pré" and "RECEBIMENTOS" whole.
    QStringList cortadas;
    for (const Declaracao* d : Declaracoes().todas()) cortadas << qvrtest::legendasCortadas(*d, conexao(), QDate(2026, 3, 31));
    EXPECT_TRUE(cortadas.isEmpty()) << cortadas.join(QLatin1Char('\n')).toStdString();
}

namespace {

// The cashier at the returns window: confirms, gives the sale's customer store credit when `credito`
// (else none, and the refund in cash).
struct AtendenteCaixa : UFuncoesVendas::AtendenteDevolucao {
    bool credito = false;
    Currency chequeBom;  // the part of a refund the cashier pays by good cheque, the rest in cash
    bool Pergunta(const QString& p) override
    {
        if (p == QStringLiteral("Deseja gerar Crédito de Compra?")) return credito;
        return !p.contains(QStringLiteral("crédito"), Qt::CaseInsensitive);
    }
    void Informa(const QString&) override {}
    std::optional<std::pair<int, QString>> OutroCliente() override { return std::nullopt; }
    std::optional<UFuncoesVendas::DivisaoReembolso> Reembolso(Currency x, const QString&) override
    {
        return UFuncoesVendas::DivisaoReembolso{x - chequeBom, chequeBom, {}};
    }
};

struct ItemVenda {
    qint64 produto;
    const char *qtd, *unitario, *total;
};
struct CabecalhoVenda {
    QDate emissao;
    int estacao = 0, caixa = 0;
    const char *tipo = "V", *lancado = "S", *dinheiro = "0", *troco = "0";
};
// A sale of customer 7501 with its items at the unit price (no discount); its number.
int vendaComItens(const CabecalhoVenda& c, const std::vector<ItemVenda>& itens)
{
    Currency total;
    for (const ItemVenda& i : itens) total += Currency::fromString(QString::fromLatin1(i.total));
    const int n = valor(QStringLiteral("INSERT INTO vendas1 (emissao, hora, estacao, numero_caixa, turno, tipo, np, "
                                       "lancado, codigo_cliente, nome_cliente, sub_total, total, dinheiro, troco, documento) "
                                       "VALUES (:e, '10:00', :es, :cx, 1, :ti, 'P', :l, 7501, 'ANA', CAST(:t AS NUMERIC), "
                                       "CAST(:t2 AS NUMERIC), CAST(:d AS NUMERIC), CAST(:tr AS NUMERIC), 1) RETURNING numero"),
                        {{QStringLiteral(":e"), c.emissao}, {QStringLiteral(":es"), c.estacao}, {QStringLiteral(":cx"), c.caixa},
                         {QStringLiteral(":ti"), QLatin1String(c.tipo)}, {QStringLiteral(":l"), QLatin1String(c.lancado)},
                         {QStringLiteral(":t"), total.toString(2)}, {QStringLiteral(":t2"), total.toString(2)},
                         {QStringLiteral(":d"), QLatin1String(c.dinheiro)}, {QStringLiteral(":tr"), QLatin1String(c.troco)}})
                      .toInt();
    for (const ItemVenda& i : itens)
        funcoes::ExecuteSQL(QStringLiteral("INSERT INTO vendas2 (numero, codigo_produto, nome_produto, un, valor_un, qtd, "
                                           "valor_total, desconto, tipo) VALUES (:n, :p, 'ITEM', 'UN', CAST(:v AS NUMERIC), "
                                           "CAST(:q AS NUMERIC), CAST(:t AS NUMERIC), 0, 'P')"),
                            {{QStringLiteral(":n"), n}, {QStringLiteral(":p"), i.produto},
                             {QStringLiteral(":v"), QLatin1String(i.unitario)}, {QStringLiteral(":q"), QLatin1String(i.qtd)},
                             {QStringLiteral(":t"), QLatin1String(i.total)}},
                            conexao());
    return n;
}

}  // namespace

// One day of a register as the counter leaves it: a sale with change, a sale wholly returned, a
// sale partly returned (both refunded through the returns' own posting), a reversed sale and a
// receipt of accounts. The sales report's totals are the closing's and the rows': each return is
// taken off once.
TEST_F(DeclaracoesCaixaTeste, VendasDoDiaIguaisAoFechamentoComDevolucoes)
{
    const QDate dia(2026, 9, 15);
    relogio(dia);
    const QString limpa = QStringLiteral(
        "DELETE FROM caimov1 WHERE estacao = 7; DELETE FROM vendas2 WHERE numero IN (SELECT numero FROM vendas1 WHERE "
        "estacao = 7); DELETE FROM vendas1 WHERE estacao = 7; DELETE FROM caixa WHERE estacao = 7");
    executarNoCaixa(limpa);
    executarNoCaixa(QStringLiteral("INSERT INTO clientes (codigo, nome) VALUES (7501, 'ANA') ON CONFLICT DO NOTHING; "
                                   "INSERT INTO produtos (codigo, nome, un, ativo, estoque, tipo) VALUES (7101, 'CANECA', "
                                   "'UN', true, 10, 'P'), (7102, 'PRATO', 'UN', true, 10, 'P') ON CONFLICT (codigo) DO NOTHING"));
    const int caixa = registro(dia, 1, "N", 7, "100");
    auto venda = [&](const char* lancado, const char* dinheiro, const char* troco, std::vector<ItemVenda> itens) {
        return vendaComItens({dia, 7, caixa, "V", lancado, dinheiro, troco}, itens);
    };
    venda("S", "100", "40.20", {{7101, "1", "59.80", "59.80"}});                            // change of 40,20
    const int toda = venda("S", "49.80", "0", {{7101, "2", "24.90", "49.80"}});             // wholly returned
    const int parte = venda("S", "50", "5.18", {{7101, "1", "24.90", "24.90"}, {7102, "1", "19.92", "19.92"}});
    venda("N", "30", "0", {{7102, "1", "30", "30"}});                                       // reversed
    funcoes::ExecuteSQL(QStringLiteral("INSERT INTO caimov1 (numero, data, operacao, estacao, estornado, total, dinheiro, troco) "
                                       "VALUES (:cx, :d, 'R', 7, 'N', 35, 35, 0)"),
                        {{QStringLiteral(":cx"), caixa}, {QStringLiteral(":d"), dia}}, conexao());
    AtendenteCaixa a;
    UFuncoesVendas::MarcarTodos(conexao(), toda);
    auto r = UFuncoesVendas::DevolverProdutos(conexao(), {toda, 7, QStringLiteral("MARIA"), 0, QStringLiteral("Devolução")}, a);
    ASSERT_TRUE(r.devolvida) << r.mensagem.toStdString();
    const qint64 linha = valor(QStringLiteral("SELECT MIN(pk) FROM vendas2 WHERE numero = :n"), {{QStringLiteral(":n"), parte}})
                             .toLongLong();
    UFuncoesVendas::MarcarDevolucao(conexao(), linha, Decimal::fromInt(1));
    r = UFuncoesVendas::DevolverProdutos(conexao(), {parte, 7, QStringLiteral("MARIA"), 0, QStringLiteral("Devolução")}, a);
    ASSERT_TRUE(r.devolvida) << r.mensagem.toStdString();

    ASSERT_TRUE(UFuncoesCaixa::TotalizaCaixa(conexao(), caixa, 7));
    auto fechamento = [&](const char* coluna) {
        return Currency::fromString(valor(QStringLiteral("SELECT %1::text FROM caixa WHERE numero = :n").arg(QLatin1String(coluna)),
                                          {{QStringLiteral(":n"), caixa}})
                                        .toString());
    };
    const Declaracao& d = *Declaracoes().achar(QStringLiteral("TFrmRelatorioVendas"));
    Execucao e = executarDeclaracao(d, conexao(), valores(d, {{QStringLiteral("caixa"), QStringLiteral("7")}}, "15/09/2026",
                                                          "15/09/2026"));
    EXPECT_EQ(e.dados.front()->quantidade(), 3);  // the reversed sale is not listed
    const Currency relatorio = somas(e, "total")[QString()];
    // the closing: cash sales less the refunds of the returns (the receipt is no sale)
    EXPECT_EQ(fechamento("total_devolucao"), R("74.70"));
    EXPECT_EQ(relatorio, fechamento("venda_total") + fechamento("total_venda_prazo") - fechamento("total_devolucao"));
    EXPECT_EQ(relatorio, fechamento("total_movimentacao") - fechamento("receb_total"));
    // the rows: what stays sold of the posted sales
    EXPECT_EQ(relatorio, Currency::fromString(valor(QStringLiteral(
        "SELECT SUM(v2.valor_total)::text FROM vendas2 v2 JOIN vendas1 v1 ON v1.numero = v2.numero WHERE v1.estacao = 7 AND "
        "v1.lancado = 'S' AND COALESCE(v2.devolvido, 'N') <> 'S'")).toString()));
    EXPECT_EQ(relatorio, R("79.72"));
    EXPECT_EQ(somas(e, "devolucao")[QString()], fechamento("total_devolucao"));
    // the printed totals line carries the same figure
    const QStringList textos = report::gerar(*montarRelatorio(e, QStringLiteral("Loja Teste"))).textos();
    EXPECT_TRUE(textos.contains(QStringLiteral("79,72"))) << textos.join(u'|').toStdString();
    executarNoCaixa(limpa);
    relogio();
}

// A return refunded in cash and that refund reversed at the register: the goods are sold again (back
// on the sale) and the refund left the cash; the returned row stays as history, marked reversed. The
// report's "Devolução" is the closing's, nothing, and the sale's total is what it sold.
TEST_F(DeclaracoesCaixaTeste, DevolucaoEstornadaNoCaixaNaoContaNoRelatorio)
{
    const QDate dia(2026, 9, 15);
    relogio(dia);
    const QString limpa = QStringLiteral(
        "DELETE FROM caimov1 WHERE estacao = 7; DELETE FROM vendas2 WHERE numero IN (SELECT numero FROM vendas1 WHERE "
        "estacao = 7); DELETE FROM vendas1 WHERE estacao = 7; DELETE FROM caixa WHERE estacao = 7");
    executarNoCaixa(limpa);
    executarNoCaixa(QStringLiteral("INSERT INTO produtos (codigo, nome, un, ativo, estoque, tipo) VALUES (7101, 'CANECA', "
                                   "'UN', true, 10, 'P') ON CONFLICT (codigo) DO NOTHING"));
    const int caixa = registro(dia, 1, "N", 7, "100");
    const int n = vendaComItens({dia, 7, caixa, "V", "S", "49.80", "0"}, {{7101, "2", "24.90", "49.80"}});
    AtendenteCaixa a;
    UFuncoesVendas::MarcarTodos(conexao(), n);
    ASSERT_TRUE(UFuncoesVendas::DevolverProdutos(conexao(), {n, 7, QStringLiteral("MARIA"), 0, QStringLiteral("Devolução")}, a)
                    .devolvida);
    EstornoCaixa::DefinirEstoqueEstorno(&UFuncoesProdutos::EstoqueDoEstorno());
    EstornoCaixa::PedidoEstorno p;
    p.lancamento = valor(QStringLiteral("SELECT lancamento FROM caimov1 WHERE operacao = 'D' AND estacao = 7")).toInt();
    p.hoje = dia;
    p.login = QStringLiteral("ana");
    p.nomeUsuario = QStringLiteral("ana");
    p.estacao = 7;
    EstornoCaixa::Estornar(conexao(), p);
    ASSERT_EQ(valor(QStringLiteral("SELECT estornado FROM caimov1 WHERE lancamento = :l"), {{QStringLiteral(":l"), p.lancamento}})
                  .toString(),
              QStringLiteral("S"));
    ASSERT_TRUE(UFuncoesCaixa::TotalizaCaixa(conexao(), caixa, 7));
    const auto fechamento = [&](const char* coluna) {
        return Currency::fromString(valor(QStringLiteral("SELECT %1::text FROM caixa WHERE numero = :n").arg(QLatin1String(coluna)),
                                          {{QStringLiteral(":n"), caixa}})
                                        .toString());
    };
    const Declaracao& d = *Declaracoes().achar(QStringLiteral("TFrmRelatorioVendas"));
    Execucao e = executarDeclaracao(d, conexao(), valores(d, {{QStringLiteral("caixa"), QStringLiteral("7")}}, "15/09/2026",
                                                          "15/09/2026"));
    EXPECT_EQ(fechamento("total_devolucao"), R("0"));
    EXPECT_EQ(somas(e, "devolucao")[QString()], R("0"));
    EXPECT_EQ(somas(e, "total")[QString()], R("49.80"));
    executarNoCaixa(limpa);
    relogio();
}

// The sales summary's cost and profit of a day whose sales had items returned through the returns'
// own posting: one refunded in cash, one given as store credit, and one refunded and that refund
// reversed at the register (the goods back on the line they were split from, the returned row kept
// as history). Only what stays sold counts, each unit once.
TEST_F(DeclaracoesCaixaTeste, ResumoDeVendasSemOsItensDevolvidos)
{
    const QDate dia(2026, 9, 20);
    relogio(dia);
    const QString limpa = QStringLiteral(
        "DELETE FROM caimov1 WHERE estacao = 9; DELETE FROM vendas2 WHERE numero IN (SELECT numero FROM vendas1 WHERE "
        "estacao = 9); DELETE FROM vendas1 WHERE estacao = 9; DELETE FROM caixa WHERE estacao = 9");
    executarNoCaixa(limpa);
    executarNoCaixa(QStringLiteral("INSERT INTO clientes (codigo, nome) VALUES (7501, 'ANA') ON CONFLICT DO NOTHING; "
                                   "INSERT INTO produtos (codigo, nome, un, ativo, estoque, tipo) VALUES (7101, 'CANECA', "
                                   "'UN', true, 10, 'P'), (7102, 'PRATO', 'UN', true, 10, 'P') ON CONFLICT (codigo) DO NOTHING"));
    const int caixa = registro(dia, 1, "N", 9, "100");
    const int dinheiro = vendaComItens({dia, 9, caixa, "V", "S", "100"}, {{7101, "1", "60", "60"}, {7102, "1", "40", "40"}});
    const int credito = vendaComItens({dia, 9, caixa, "V", "S", "100"}, {{7101, "1", "70", "70"}, {7102, "1", "30", "30"}});
    const int estornada = vendaComItens({dia, 9, caixa, "V", "S", "49.80"}, {{7101, "2", "24.90", "49.80"}});
    executarNoCaixa(QStringLiteral("UPDATE vendas2 SET custo_un = CASE codigo_produto WHEN 7101 THEN 10 ELSE 20 END WHERE "
                                   "numero IN (SELECT numero FROM vendas1 WHERE estacao = 9)"));
    AtendenteCaixa a;
    const auto devolver = [&](int venda, int item, const char* qtd, bool comCredito) {
        a.credito = comCredito;
        const qint64 pk = valor(QStringLiteral("SELECT pk FROM vendas2 WHERE numero = :n ORDER BY pk OFFSET :i LIMIT 1"),
                                {{QStringLiteral(":n"), venda}, {QStringLiteral(":i"), item}})
                              .toLongLong();
        UFuncoesVendas::MarcarDevolucao(conexao(), pk, Decimal::fromString(QString::fromLatin1(qtd)));
        const auto r = UFuncoesVendas::DevolverProdutos(conexao(), {venda, 9, QStringLiteral("MARIA"), 0, QStringLiteral("Devolução")}, a);
        ASSERT_TRUE(r.devolvida) << r.mensagem.toStdString();
    };
    devolver(dinheiro, 1, "1", false);
    devolver(credito, 1, "1", true);
    devolver(estornada, 0, "1", false);
    EstornoCaixa::DefinirEstoqueEstorno(&UFuncoesProdutos::EstoqueDoEstorno());
    EstornoCaixa::PedidoEstorno p;
    p.lancamento = valor(QStringLiteral("SELECT lancamento FROM caimov1 WHERE operacao = 'D' AND estacao = 9 AND "
                                        "numero_venda = :n"),
                         {{QStringLiteral(":n"), estornada}})
                       .toInt();
    p.hoje = dia;
    p.login = QStringLiteral("ana");
    p.nomeUsuario = QStringLiteral("ana");
    p.estacao = 9;
    EstornoCaixa::Estornar(conexao(), p);
    ASSERT_EQ(valor(QStringLiteral("SELECT estornado FROM caimov1 WHERE lancamento = :l"), {{QStringLiteral(":l"), p.lancamento}})
                  .toString(),
              QStringLiteral("S"));

    const Declaracao& d = *Declaracoes().achar(QStringLiteral("TFrmRelatorioResumoVendas"));
    Execucao e = executarDeclaracao(d, conexao(), valores(d, {{QStringLiteral("caixa"), QStringLiteral("9")}}, "20/09/2026",
                                                          "20/09/2026"));
    ASSERT_EQ(e.dados.front()->quantidade(), 1);
    const auto& l = *e.dados.front();
    const auto dinheiroDe = [&](const char* c) { return l.valor(0, QLatin1String(c)).value<Decimal>().toString(2); };
    // sold and kept: 60,00 and 70,00 of the canecas, 49,80 of the two canecas of the third sale
    EXPECT_EQ(dinheiroDe("receita"), QStringLiteral("179.80"));
    EXPECT_EQ(dinheiroDe("custo"), QStringLiteral("40.00"));  // four canecas at 10,00
    EXPECT_EQ(dinheiroDe("lucro"), QStringLiteral("139.80"));
    executarNoCaixa(limpa);
    relogio();
}

// The simple movement report over a period whose first and last days hold sales returned through the
// returns' own posting: a cash sale of the first day with an item refunded in cash (its posting took
// the refund off the sale's total), a cash sale of the last day with an item returned as store
// credit (the total keeps it), a sale on credit of the last day whose return used up its newest
// instalment that same day (off the total) and lowered the next, and a sale of the day before the
// period refunded on its first day. Each returned item is taken off its sale once.
TEST_F(DeclaracoesCaixaTeste, MovimentoSimplesDevolucoesNasBordasDoPeriodo)
{
    const QDate primeiro(2026, 10, 1), ultimo(2026, 10, 3);
    const QString limpa = QStringLiteral(
        "DELETE FROM caimov1 WHERE estacao = 8; DELETE FROM receber WHERE documento IN (SELECT numero FROM vendas1 WHERE "
        "estacao = 8); DELETE FROM vendas2 WHERE numero IN (SELECT numero FROM vendas1 WHERE estacao = 8); DELETE FROM "
        "vendas1 WHERE estacao = 8; DELETE FROM caixa WHERE estacao = 8");
    executarNoCaixa(limpa);
    executarNoCaixa(QStringLiteral("INSERT INTO clientes (codigo, nome) VALUES (7501, 'ANA') ON CONFLICT DO NOTHING; "
                                   "INSERT INTO produtos (codigo, nome, un, ativo, estoque, tipo) VALUES (7101, 'CANECA', "
                                   "'UN', true, 10, 'P'), (7102, 'PRATO', 'UN', true, 10, 'P') ON CONFLICT (codigo) DO NOTHING"));
    const int caixa = registro(primeiro.addDays(-1), 1, "N", 8);
    AtendenteCaixa a;
    const auto devolver = [&](int venda, int item, const QDate& dia, bool credito) {
        relogio(dia);
        a.credito = credito;
        const qint64 pk = valor(QStringLiteral("SELECT pk FROM vendas2 WHERE numero = :n ORDER BY pk OFFSET :i LIMIT 1"),
                                {{QStringLiteral(":n"), venda}, {QStringLiteral(":i"), item}})
                              .toLongLong();
        UFuncoesVendas::MarcarDevolucao(conexao(), pk, Decimal::fromInt(1));
        const auto r = UFuncoesVendas::DevolverProdutos(conexao(), {venda, 8, QStringLiteral("MARIA"), 0, QStringLiteral("Devolução")}, a);
        ASSERT_TRUE(r.devolvida) << r.mensagem.toStdString();
    };
    const int antes = vendaComItens({primeiro.addDays(-1), 8, caixa, "V", "S", "25"}, {{7101, "1", "25", "25"}});
    devolver(antes, 0, primeiro, false);
    const int dinheiro = vendaComItens({primeiro, 8, caixa, "V", "S", "100"}, {{7101, "1", "60", "60"}, {7102, "1", "40", "40"}});
    devolver(dinheiro, 1, primeiro, false);
    const int credito = vendaComItens({ultimo, 8, caixa, "V", "S", "100"}, {{7101, "1", "70", "70"}, {7102, "1", "30", "30"}});
    devolver(credito, 1, ultimo, true);
    const int prazo = vendaComItens({ultimo, 8, caixa, "P", "S"}, {{7101, "1", "150", "150"}, {7102, "1", "50", "50"}});
    executarNoCaixa(QStringLiteral("INSERT INTO receber (codigo_cliente, nome_cliente, emissao, vencimento, documento, abc, "
                                   "valor, recebido, estacao) VALUES (7501, 'ANA', '2026-10-03', '2026-11-03', %1, 'A', 100, "
                                   "'N', 8), (7501, 'ANA', '2026-10-03', '2026-12-03', %1, 'B', 100, 'N', 8)")
                        .arg(prazo));
    devolver(prazo, 0, ultimo, false);
    // what the postings left on the headers: the refund and the used-up instalment off, the credit kept
    auto total = [&](int venda) {
        return Currency::fromString(valor(QStringLiteral("SELECT total::text FROM vendas1 WHERE numero = :n"),
                                          {{QStringLiteral(":n"), venda}})
                                        .toString());
    };
    ASSERT_EQ(total(dinheiro), R("60"));
    ASSERT_EQ(total(credito), R("100"));
    ASSERT_EQ(total(prazo), R("100"));

    const Declaracao& d = *Declaracoes().achar(QStringLiteral("TFrmRelatorioMovimentoCaixa3"));
    Execucao e = executarDeclaracao(d, conexao(), valores(d, {{QStringLiteral("caixa"), QStringLiteral("8")}}, "01/10/2026",
                                                          "03/10/2026"));
    const auto& l = *e.dados.front();
    std::map<int, QString> vendas;
    for (int i = 0; i < l.quantidade(); ++i)
        if (l.valor(i, QStringLiteral("secao")).toString() == QLatin1String("VENDAS"))
            vendas[l.valor(i, QStringLiteral("lanc")).toInt()] =
                Currency::fromString(l.valor(i, QStringLiteral("total")).value<Decimal>().toString(4)).toString(2);
    EXPECT_EQ(vendas, (std::map<int, QString>{{dinheiro, QStringLiteral("60.00")}, {credito, QStringLiteral("70.00")}}));
    EXPECT_EQ(e.parametros.value(QStringLiteral("t_vista")), QStringLiteral("130,00"));
    EXPECT_EQ(e.parametros.value(QStringLiteral("t_valorprazo")), QStringLiteral("50,00"));  // what stays sold of 200,00
    EXPECT_EQ(e.parametros.value(QStringLiteral("t_devolucao")), QStringLiteral("65,00"));
    EXPECT_EQ(e.parametros.value(QStringLiteral("t_movimentacao")), QStringLiteral("65,00"));  // 130,00 - 65,00
    executarNoCaixa(limpa);
    relogio();
}

// A return refunded partly by good cheque through the refund split: the register's closing and the
// movement reports tell the same cash, good cheques and closing figure, the cheque given back out of
// the drawer in both. The day: an opening of 100,00 in cash, a cash sale of 150,00 (50,00 cash,
// 100,00 good cheque), and its 50,00 item returned, refunded 10,00 in cash and 40,00 by good cheque.
TEST_F(DeclaracoesCaixaTeste, FechamentoEMovimentoComReembolsoEmCheque)
{
    const QDate dia(2026, 9, 25);
    relogio(dia);
    const QString limpa = QStringLiteral(
        "DELETE FROM caimov1 WHERE estacao = 6; DELETE FROM receber WHERE documento IN (SELECT numero FROM vendas1 WHERE "
        "estacao = 6); DELETE FROM vendas2 WHERE numero IN (SELECT numero FROM vendas1 WHERE estacao = 6); DELETE FROM "
        "vendas1 WHERE estacao = 6; DELETE FROM caixa WHERE estacao = 6");
    executarNoCaixa(limpa);
    executarNoCaixa(QStringLiteral("INSERT INTO clientes (codigo, nome) VALUES (7501, 'ANA') ON CONFLICT DO NOTHING; "
                                   "INSERT INTO produtos (codigo, nome, un, ativo, estoque, tipo) VALUES (7101, 'CANECA', "
                                   "'UN', true, 10, 'P'), (7102, 'PRATO', 'UN', true, 10, 'P') ON CONFLICT (codigo) DO NOTHING"));
    const int caixa = registro(dia, 1, "N", 6, "100");
    const int venda = vendaComItens({dia, 6, caixa, "V", "S", "50"}, {{7101, "1", "100", "100"}, {7102, "1", "50", "50"}});
    executarNoCaixa(QStringLiteral("UPDATE vendas1 SET cheque_bom = 100 WHERE numero = %1; INSERT INTO receber (documento, "
                                   "codigo_cliente, valor, recebido, estacao) VALUES (%1, 7501, 150, 'S', 6)")
                        .arg(venda));
    AtendenteCaixa a;
    a.chequeBom = R("40");
    const qint64 pk = valor(QStringLiteral("SELECT MAX(pk) FROM vendas2 WHERE numero = :n"), {{QStringLiteral(":n"), venda}})
                          .toLongLong();
    UFuncoesVendas::MarcarDevolucao(conexao(), pk, Decimal::fromInt(1));
    const auto r = UFuncoesVendas::DevolverProdutos(conexao(), {venda, 6, QStringLiteral("MARIA"), 0, QStringLiteral("Devolução")}, a);
    ASSERT_TRUE(r.devolvida) << r.mensagem.toStdString();
    ASSERT_EQ(valor(QStringLiteral("SELECT dinheiro::text || '/' || cheque_bom::text FROM caimov1 WHERE operacao = 'D' AND "
                                   "estacao = 6"))
                  .toString(),
              QStringLiteral("10.00/40.00"));

    ASSERT_TRUE(UFuncoesCaixa::TotalizaCaixa(conexao(), caixa, 6));
    const auto fechamento = [&](const char* coluna) {
        return Currency::fromString(valor(QStringLiteral("SELECT %1::text FROM caixa WHERE numero = :n").arg(QLatin1String(coluna)),
                                          {{QStringLiteral(":n"), caixa}})
                                        .toString());
    };
    EXPECT_EQ(fechamento("dinheiro"), R("140"));    // 100 + 50 - 10
    EXPECT_EQ(fechamento("cheque_bom"), R("60"));   // 100 - 40
    EXPECT_EQ(fechamento("fechamento"), R("200"));
    for (const char* classe : {"TFrmRelatorioMovimentoCaixa2", "TFrmRelatorioMovimentoCaixa3"}) {
        SCOPED_TRACE(classe);
        const Declaracao& d = *Declaracoes().achar(QString::fromLatin1(classe));
        const Execucao e = executarDeclaracao(d, conexao(), valores(d, {{QStringLiteral("caixa"), QStringLiteral("6")}},
                                                                    "25/09/2026", "25/09/2026"));
        EXPECT_EQ(e.parametros.value(QStringLiteral("t_dinheiro")), fechamento("dinheiro").toString(2).replace(u'.', u','));
        EXPECT_EQ(e.parametros.value(QStringLiteral("t_cheque_bom")), fechamento("cheque_bom").toString(2).replace(u'.', u','));
        EXPECT_EQ(e.parametros.value(QStringLiteral("pTOTAL")), fechamento("fechamento").toString(2).replace(u'.', u','));
    }
    executarNoCaixa(limpa);
    relogio();
}
