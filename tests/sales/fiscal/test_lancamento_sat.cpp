// The posting of a SAT sale against the migrated database and the SAT simulator: the coupon is
// issued before the transaction and stored with the sale; a device that refuses or is not found
// posts nothing; a posting that fails after the coupon cancels it at once, and a failed
// cancellation stops the station's next SAT sale until it goes through; a lost answer is recovered
// without a second coupon; the reversal cancels the latest coupon within its time limit; a posted
// non-fiscal sale becomes a SAT sale.

#include "../../fiscal/sat/sat_simulador.h"

#include "cash/contexto_caixa.h"
#include "invoicing/config/estacao/configurador.h"
#include "products/estoque.h"
#include "sales/fiscal/conversao_fiscal.h"
#include "sales/fiscal/emissor_fiscal.h"
#include "sales/fiscal/sat_venda.h"
#include "sales/posting/estorno.h"
#include "sales/posting/lancamento.h"
#include "sales/posting/tabelas_venda.h"
#include "sales/print/impressao_venda.h"
#include "platform/report/pintor.h"
#include "support/leitura_pdf.h"
#include "shell/funcoes_sql.h"
#include "support/durante_transacao.h"
#include "support/proxy_commit.h"
#include "support/testdb.h"
#include "support/venda/venda_fixture.h"

#include <QJsonObject>
#include <QRegularExpression>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>

using namespace UFuncoesVendas;
using funcoes::ExecuteSQL;
using funcoes::ValorSQL;

namespace {

std::atomic<int> g_minutosSAT{0};

QSqlDatabase bancoSAT() { return QSqlDatabase::database(QStringLiteral("vendas_sat")); }
QString textoSAT(const QString& sql) { return ValorSQL(sql, {}, bancoSAT()).toString(); }
int contarSAT(const QString& sql) { return ValorSQL(sql, {}, bancoSAT()).toInt(); }

class LancamentoSAT : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        QSqlDatabase db = qvrtest::openConnection(QStringLiteral("vendas_sat"));
        UFuncoesProdutos::ServicoEstoque::PrepararAuditoria(db);
        UFuncoesCaixa::RelogioNegocio::DefinirFonte(
            [] { return QDateTime::currentDateTime().addSecs(60 * g_minutosSAT.load()); });
        ASSERT_TRUE(CriarTabelas(TabelasVenda(1), db).isEmpty());
        ExecuteSQL(QStringLiteral("INSERT INTO configuracao_cfop (codigo, cfop, cst_icms, cst_ipi, cst_pis, cst_cofins) "
                                  "VALUES (1, 5102, '102', '99', '49', '49') ON CONFLICT DO NOTHING"),
                   db);
    }
    void SetUp() override
    {
        g_minutosSAT = 0;
        fiscalconfig::EstacaoFiscal().vSAT = true;
        fiscalconfig::EstacaoFiscal().vNFCe = false;
        sim = std::make_unique<satteste::AmbienteSimulador>();
        sat = sim->componente();
        // a loaded machine may take seconds to answer: only the test of a lost answer waits briefly
        sat->TempoLimiteVenda = 30000;
        emissor = std::make_unique<VendaFiscal::EmissorFiscalEstacao>(*sat);
        const QString hoje = QDate::currentDate().toString(Qt::ISODate);
        // the audit copy only takes rows from the stations: emptied as the administrator
        qvrtest::comoAdministrador(QStringLiteral("DELETE FROM tab_produtos_audit"), bancoSAT());
        ExecuteSQL(QStringLiteral(
                       "DELETE FROM nfce_documentos; DELETE FROM caimov2; DELETE FROM caimov1; DELETE FROM receber; "
                       "DELETE FROM vendas2; DELETE FROM vendas1; DELETE FROM produtos_estoque; DELETE FROM produtos; DELETE FROM ncm; DELETE FROM clientes; DELETE FROM "
                       "vendedores; DELETE FROM caixa; DELETE FROM contadores_dia; DELETE FROM parametros_nota;"
                       "INSERT INTO produtos (codigo, nome, un, estoque, ativo, ncm, codigo_ean, classifica_origem) "
                       "VALUES (101, 'CAFE', 'UN', 100, true, '22030000', '7891000100103', '0 - Nacional'), (102, "
                       "'ACUCAR', 'KG', 50, true, '22030000', NULL, '1 - Estrangeira');"
                       "INSERT INTO ncm (ncm, aliq_nac, paliq_est, paliq_mun) VALUES ('22030000', 13.45, 18, 0);"
                       "INSERT INTO clientes (codigo, nome, pontos, credito_compra) VALUES (1, 'ANA', 0, 0);"
                       "INSERT INTO vendedores (codigo, nome, comissao) VALUES (1, 'JOAO', 0);"
                       "INSERT INTO parametros_nota (estacao, loja, emitente_cnpj, emitente_ie, emitente_razaosocial, "
                       "emitente_nomefantasia, emitente_uf, geral_regimecrt, sat_versao, utilizar_sat) VALUES (1, 1, "
                       "'61.585.865/0001-51', '111.111.111.111', 'EMPRESA TESTE LTDA', 'LOJA TESTE', 'SP', '0', "
                       "'0,07', 'S')"),
                   bancoSAT());
        ExecuteSQL(QStringLiteral("INSERT INTO caixa (numero, data, fechado, estacao, turno) VALUES (1, :d, 'N', 1, 1)"),
                   {{":d", hoje}}, bancoSAT());
    }
    void TearDown() override
    {
        emissor.reset();
        sat.reset();
        sim.reset();
        fiscalconfig::EstacaoFiscal().vSAT = false;
    }

    // A cash sale of two products (40.00), its lines with their fiscal codes.
    void abrir(const char* np = "S") { qvrtest::abrirVendaFiscal(bancoSAT(), QString::fromLatin1(np)); }
    PedidoLancamento pedido() { return qvrtest::pedidoEstacao1(emissor.get()); }
    PedidoEstorno estorno(int numero) { return qvrtest::estornoEstacao1(numero, emissor.get()); }
    // The coupons' journal: "state:sale" in the order the coupons were issued.
    QString situacoes()
    {
        return textoSAT(QStringLiteral("SELECT string_agg(situacao || ':' || COALESCE(numero_venda, 0), ' ' ORDER BY id) "
                                       "FROM nfce_documentos WHERE modelo = 59"));
    }
    // The coupons' journal: "number:state:sale" in number order.
    QString cupons()
    {
        return textoSAT(QStringLiteral("SELECT string_agg(numero || ':' || situacao || ':' || COALESCE(numero_venda, 0), "
                                       "' ' ORDER BY numero) FROM nfce_documentos WHERE modelo = 59"));
    }
    QString coluna(const char* c, int numero)
    {
        return textoSAT(QStringLiteral("SELECT %1 FROM vendas1 WHERE numero = %2").arg(QString::fromLatin1(c)).arg(numero));
    }
    void knobs(const QJsonObject& k) { sim->knobs(k); }
    // The reversal of a sale while an update of `coluna` of its row `quando` fails with `texto`.
    ResultadoEstorno estornoQueFalha(int numero, const char* coluna, const char* quando, const char* texto)
    {
        qvrtest::comoAdministrador(QStringLiteral("CREATE FUNCTION falha_estorno() RETURNS trigger LANGUAGE plpgsql AS $$ "
                                                  "BEGIN RAISE EXCEPTION '%1'; END $$; CREATE TRIGGER falha_estorno BEFORE "
                                                  "UPDATE OF %2 ON vendas1 FOR EACH ROW WHEN (%3) EXECUTE FUNCTION "
                                                  "falha_estorno()")
                                       .arg(QString::fromUtf8(texto), QString::fromLatin1(coluna), QString::fromLatin1(quando)),
                                   bancoSAT());
        const ResultadoEstorno r = Estornar(bancoSAT(), estorno(numero));
        qvrtest::comoAdministrador(QStringLiteral("DROP TRIGGER falha_estorno ON vendas1; DROP FUNCTION falha_estorno()"),
                                   bancoSAT());
        return r;
    }
    static QJsonObject codigo(const char* funcao, const char* valor)
    {
        QJsonObject c;
        c[QString::fromLatin1(funcao)] = QString::fromLatin1(valor);
        QJsonObject k;
        k[QStringLiteral("codigos")] = c;
        return k;
    }

    std::unique_ptr<satteste::AmbienteSimulador> sim;
    std::unique_ptr<RIDOzSAT> sat;
    std::unique_ptr<VendaFiscal::EmissorFiscalEstacao> emissor;
};

TEST_F(LancamentoSAT, CupomGravadoComAVendaEEstornoCancela)
{
    abrir();
    // interest on the sale: declared once, on the subtotal
    ExecuteSQL(QStringLiteral("UPDATE tmpvendas1_1 SET juros = 1.00, total = total + 1, dinheiro = 50.00, troco = 9.00, "
                              "cpf_cnpj_cliente = '529.982.247-25'"),
               bancoSAT());
    const ResultadoLancamento r = Lancar(bancoSAT(), pedido());
    ASSERT_TRUE(r.lancado) << qPrintable(r.mensagem);
    EXPECT_EQ(coluna("lancado || np || numero_cfe", r.numero), QStringLiteral("SS1"));
    const QString chave = coluna("chave_cfe", r.numero);
    ASSERT_EQ(chave.size(), 47);
    EXPECT_TRUE(chave.startsWith(QStringLiteral("CFe35"))) << qPrintable(chave);
    const QString cupom = coluna("xml_transmitido", r.numero);
    EXPECT_TRUE(cupom.contains(chave)) << qPrintable(cupom);
    // the device's total is what the customer pays, the change the cash beyond it
    EXPECT_TRUE(cupom.contains(QStringLiteral("<vCFe>41.00</vCFe>"))) << qPrintable(cupom);
    EXPECT_TRUE(cupom.contains(QStringLiteral("<vTroco>9.00</vTroco>"))) << qPrintable(cupom);
    const QString dados = coluna("xml_gerado", r.numero);
    EXPECT_TRUE(dados.contains(QStringLiteral("<vAcresSubtot>1.00</vAcresSubtot>"))) << qPrintable(dados);
    EXPECT_TRUE(dados.contains(QStringLiteral("<CPF>52998224725</CPF>"))) << qPrintable(dados);
    EXPECT_TRUE(dados.contains(QStringLiteral("<cMP>01</cMP>"))) << qPrintable(dados);
    EXPECT_TRUE(dados.contains(QStringLiteral("<CSOSN>400</CSOSN>"))) << qPrintable(dados);
    // origin "1" is 2 (foreign, bought here)
    EXPECT_TRUE(dados.contains(QStringLiteral("<Orig>2</Orig>"))) << qPrintable(dados);
    EXPECT_EQ(cupons(), QStringLiteral("1:FECHADO:%1").arg(r.numero));
    EXPECT_EQ(sim->contar(QStringLiteral("EnviarDadosVenda")), 1);
    EXPECT_EQ(textoSAT(QStringLiteral("SELECT estoque::numeric(14,2)::text FROM produtos WHERE codigo = 101")),
              QStringLiteral("97.00"));

    // not the latest coupon of the device: refused before the device is asked
    abrir();
    const ResultadoLancamento r2 = Lancar(bancoSAT(), pedido());
    ASSERT_TRUE(r2.lancado) << qPrintable(r2.mensagem);
    const ResultadoEstorno antigo = Estornar(bancoSAT(), estorno(r.numero));
    EXPECT_FALSE(antigo.estornado);
    EXPECT_TRUE(antigo.mensagem.contains(QStringLiteral("apenas o último cupom"))) << qPrintable(antigo.mensagem);
    EXPECT_EQ(sim->contar(QStringLiteral("CancelarUltimaVenda")), 0);

    // the same time of day yesterday is past the limit too
    ExecuteSQL(QStringLiteral("UPDATE vendas1 SET emissao = emissao - 1 WHERE numero = %1").arg(r2.numero), bancoSAT());
    const ResultadoEstorno ontem = Estornar(bancoSAT(), estorno(r2.numero));
    EXPECT_FALSE(ontem.estornado);
    EXPECT_TRUE(ontem.mensagem.contains(QStringLiteral("prazo de estorno ultrapassado"))) << qPrintable(ontem.mensagem);
    ExecuteSQL(QStringLiteral("UPDATE vendas1 SET emissao = emissao + 1 WHERE numero = %1").arg(r2.numero), bancoSAT());
    // past 30 minutes on the business clock: refused; at 29 minutes the device cancels it
    g_minutosSAT = 31;
    const ResultadoEstorno tarde = Estornar(bancoSAT(), estorno(r2.numero));
    EXPECT_FALSE(tarde.estornado);
    EXPECT_TRUE(tarde.mensagem.contains(QStringLiteral("prazo de estorno ultrapassado"))) << qPrintable(tarde.mensagem);
    g_minutosSAT = 29;
    // the device keeps the coupon: the sale stays posted
    knobs(codigo("CancelarUltimaVenda", "07004"));
    const ResultadoEstorno recusado = Estornar(bancoSAT(), estorno(r2.numero));
    EXPECT_FALSE(recusado.estornado);
    EXPECT_TRUE(recusado.mensagem.contains(QStringLiteral("7004"))) << qPrintable(recusado.mensagem);
    EXPECT_EQ(coluna("lancado", r2.numero), QStringLiteral("S"));
    knobs({});
    report::CapturaImpressao captura;
    const ResultadoEstorno e = Estornar(bancoSAT(), estorno(r2.numero));
    ASSERT_TRUE(e.estornado) << qPrintable(e.mensagem);
    // the cancellation receipt went to the extract's printer
    EXPECT_EQ(captura.jobs.size(), 1u);
    EXPECT_EQ(coluna("lancado", r2.numero), QStringLiteral("N"));
    EXPECT_TRUE(coluna("xml_cancelado", r2.numero).contains(QStringLiteral("CFeCanc")));
    EXPECT_TRUE(sim->estado().value(QStringLiteral("ultimaCancelada")).toBool());
    EXPECT_EQ(situacoes(), QStringLiteral("FECHADO:%1 CANCELADO:%2").arg(r.numero).arg(r2.numero));
    EXPECT_EQ(textoSAT(QStringLiteral("SELECT estoque::numeric(14,2)::text FROM produtos WHERE codigo = 101")),
              QStringLiteral("97.00"));
}

// A reversal whose transaction fails after the device cancelled the coupon keeps the cancellation
// saved; the next reversal goes straight to the database without asking the device again.
TEST_F(LancamentoSAT, EstornoQueFalhaDepoisDoCancelamentoNaoCancelaDuasVezes)
{
    abrir();
    const ResultadoLancamento r = Lancar(bancoSAT(), pedido());
    ASSERT_TRUE(r.lancado) << qPrintable(r.mensagem);
    const ResultadoEstorno falhou = estornoQueFalha(r.numero, "lancado", "NEW.lancado = 'N'", "falha no estorno");
    EXPECT_FALSE(falhou.estornado);
    EXPECT_TRUE(falhou.mensagem.contains(QStringLiteral("falha no estorno"))) << qPrintable(falhou.mensagem);
    EXPECT_EQ(coluna("lancado", r.numero), QStringLiteral("S"));
    EXPECT_FALSE(coluna("xml_cancelado", r.numero).isEmpty());
    EXPECT_EQ(sim->contar(QStringLiteral("CancelarUltimaVenda")), 1);
    const ResultadoEstorno e = Estornar(bancoSAT(), estorno(r.numero));
    ASSERT_TRUE(e.estornado) << qPrintable(e.mensagem);
    EXPECT_EQ(coluna("lancado", r.numero), QStringLiteral("N"));
    EXPECT_EQ(sim->contar(QStringLiteral("CancelarUltimaVenda")), 1);
}

// The device answers the cancellation with another coupon's: the sale is not reversed on it (its
// own coupon is not known cancelled), and nothing of that answer is kept as its cancellation.
TEST_F(LancamentoSAT, CancelamentoDeOutroCupomNaRespostaNaoEstorna)
{
    abrir();
    const ResultadoLancamento r = Lancar(bancoSAT(), pedido());
    ASSERT_TRUE(r.lancado) << qPrintable(r.mensagem);
    QJsonObject k;
    k[QStringLiteral("cancelamento_de_outro")] = true;
    knobs(k);
    const ResultadoEstorno e = Estornar(bancoSAT(), estorno(r.numero));
    EXPECT_FALSE(e.estornado);
    EXPECT_TRUE(e.mensagem.contains(QStringLiteral("de outro cupom"))) << qPrintable(e.mensagem);
    EXPECT_EQ(coluna("lancado || COALESCE(xml_cancelado, '')", r.numero), QStringLiteral("S"));
    EXPECT_EQ(cupons(), QStringLiteral("1:FECHADO:%1").arg(r.numero));
    EXPECT_EQ(textoSAT(QStringLiteral("SELECT estoque::numeric(14,2)::text FROM produtos WHERE codigo = 101")),
              QStringLiteral("97.00"));
}

// The device cancelled the coupon and its journal row says so, but the sale's own row could not be
// written: the device would refuse a second cancellation of that coupon, so the next reversal takes
// the cancellation the journal holds and reverses the sale without asking the device again.
TEST_F(LancamentoSAT, CancelamentoNoDiarioSemAVendaNaoCancelaDuasVezes)
{
    abrir();
    const ResultadoLancamento r = Lancar(bancoSAT(), pedido());
    ASSERT_TRUE(r.lancado) << qPrintable(r.mensagem);
    const ResultadoEstorno falhou =
        estornoQueFalha(r.numero, "xml_cancelado", "COALESCE(NEW.xml_cancelado, '') <> ''", "sem resposta do servidor");
    EXPECT_FALSE(falhou.estornado);
    EXPECT_TRUE(falhou.mensagem.contains(QStringLiteral("sem resposta do servidor"))) << qPrintable(falhou.mensagem);
    EXPECT_EQ(coluna("lancado || COALESCE(xml_cancelado, '')", r.numero), QStringLiteral("S"));
    EXPECT_EQ(situacoes(), QStringLiteral("CANCELADO:%1").arg(r.numero));
    ASSERT_EQ(sim->contar(QStringLiteral("CancelarUltimaVenda")), 1);

    const ResultadoEstorno e = Estornar(bancoSAT(), estorno(r.numero));
    ASSERT_TRUE(e.estornado) << qPrintable(e.mensagem);
    EXPECT_EQ(sim->contar(QStringLiteral("CancelarUltimaVenda")), 1);
    EXPECT_EQ(coluna("lancado", r.numero), QStringLiteral("N"));
    EXPECT_TRUE(coluna("xml_cancelado", r.numero).contains(QStringLiteral("CFeCanc")));
    EXPECT_EQ(textoSAT(QStringLiteral("SELECT estoque::numeric(14,2)::text FROM produtos WHERE codigo = 101")),
              QStringLiteral("100.00"));
}

// A device that refuses the coupon, is not in operation or lacks the item's NCM row posts nothing:
// the sale stays on the screen.
TEST_F(LancamentoSAT, RecusaNaoLancaNada)
{
    struct Caso {
        const char* nome;
        QJsonObject knobs;
        bool semNCM;
        QString mensagem;
    };
    const Caso casos[] = {
        {"recusado", codigo("EnviarDadosVenda", "06010"), false,
         QStringLiteral("Erro Ao Enviar dados da Venda: Código:6010\rMensagem:")},
        {"ausente", codigo("ConsultarSAT", "08099"), false, VendaFiscal::kMensagemSATAusente},
        {"sem ncm", {}, true, VendaFiscal::kMensagemSATNaoLancada},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        abrir();
        knobs(c.knobs);
        if (c.semNCM) ExecuteSQL(QStringLiteral("DELETE FROM ncm"), bancoSAT());
        const ResultadoLancamento r = Lancar(bancoSAT(), pedido());
        EXPECT_FALSE(r.lancado);
        EXPECT_TRUE(r.mensagem.contains(c.mensagem)) << qPrintable(r.mensagem);
        EXPECT_EQ(contarSAT(QStringLiteral("SELECT count(*) FROM vendas1")), 0);
        EXPECT_EQ(contarSAT(QStringLiteral("SELECT count(*) FROM nfce_documentos")), 0);
        EXPECT_EQ(contarSAT(QStringLiteral("SELECT count(*) FROM tmpvendas2_1")), 2);
        EXPECT_EQ(textoSAT(QStringLiteral("SELECT estoque::numeric(14,2)::text FROM produtos WHERE codigo = 101")),
                  QStringLiteral("100.00"));
    }
    EXPECT_EQ(sim->estado().value(QStringLiteral("registros")).toInt(), 0);
}

// The register closed while the sale stayed on the screen (the simple closing leaves it open): the
// sale is refused before the device is asked for a coupon, so that none is issued, and then
// cancelled, for a sale that cannot be posted; the register opened again, it is posted.
TEST_F(LancamentoSAT, CaixaFechadoRecusaAntesDoCupom)
{
    abrir();
    ExecuteSQL(QStringLiteral("UPDATE caixa SET fechado = 'S'"), bancoSAT());
    const ResultadoLancamento r = Lancar(bancoSAT(), pedido());
    EXPECT_FALSE(r.lancado);
    EXPECT_EQ(r.mensagem, QStringLiteral("O caixa está fechado, verifique!"));
    EXPECT_EQ(sim->contar(QStringLiteral("EnviarDadosVenda")), 0);
    EXPECT_EQ(sim->contar(QStringLiteral("CancelarUltimaVenda")), 0);
    EXPECT_EQ(contarSAT(QStringLiteral("SELECT count(*) FROM nfce_documentos")), 0);
    EXPECT_EQ(contarSAT(QStringLiteral("SELECT count(*) FROM vendas1")), 0);
    EXPECT_EQ(contarSAT(QStringLiteral("SELECT count(*) FROM tmpvendas2_1")), 2);

    ExecuteSQL(QStringLiteral("UPDATE caixa SET fechado = 'N'"), bancoSAT());
    const ResultadoLancamento aberto = Lancar(bancoSAT(), pedido());
    ASSERT_TRUE(aberto.lancado) << qPrintable(aberto.mensagem);
    EXPECT_EQ(cupons(), QStringLiteral("1:FECHADO:%1").arg(aberto.numero));
}

// A posting that fails after the device issued the coupon cancels it at once; when that fails too,
// the station's next SAT sale cancels it first, and issues nothing while it cannot.
TEST_F(LancamentoSAT, FalhaDepoisDoCupomCancelaOuBloqueiaAProxima)
{
    PedidoLancamento falha = pedido();
    falha.aoPasso = [](const char* passo) {
        if (std::string(passo) == "commit") throw EVenda(QStringLiteral("falha no fim"));
    };
    abrir();
    const ResultadoLancamento r = Lancar(bancoSAT(), falha);
    EXPECT_FALSE(r.lancado);
    EXPECT_TRUE(r.mensagem.contains(QStringLiteral("foi cancelado"))) << qPrintable(r.mensagem);
    EXPECT_EQ(contarSAT(QStringLiteral("SELECT count(*) FROM vendas1")), 0);
    EXPECT_TRUE(situacoes().startsWith(QStringLiteral("CANCELADO:"))) << qPrintable(situacoes());
    EXPECT_TRUE(sim->estado().value(QStringLiteral("ultimaCancelada")).toBool());

    // the cancellation fails: journalled, and the next sale stops while it still fails
    knobs(codigo("CancelarUltimaVenda", "07004"));
    const ResultadoLancamento r2 = Lancar(bancoSAT(), falha);
    EXPECT_FALSE(r2.lancado);
    EXPECT_TRUE(r2.mensagem.contains(QStringLiteral("não pôde ser cancelado"))) << qPrintable(r2.mensagem);
    EXPECT_TRUE(situacoes().contains(QStringLiteral(" A_CANCELAR:"))) << qPrintable(situacoes());
    const ResultadoLancamento parada = Lancar(bancoSAT(), pedido());
    EXPECT_FALSE(parada.lancado);
    EXPECT_TRUE(parada.mensagem.contains(QStringLiteral("Nenhuma venda SAT será emitida"))) << qPrintable(parada.mensagem);
    EXPECT_EQ(sim->contar(QStringLiteral("EnviarDadosVenda")), 2);

    // the device cancels it now: the sale goes on with the next coupon
    knobs({});
    const ResultadoLancamento r3 = Lancar(bancoSAT(), pedido());
    ASSERT_TRUE(r3.lancado) << qPrintable(r3.mensagem);
    EXPECT_EQ(situacoes(), QStringLiteral("CANCELADO:%1 CANCELADO:%2 FECHADO:%3")
                               .arg(contarSAT(QStringLiteral("SELECT min(numero_venda) FROM nfce_documentos")))
                               .arg(contarSAT(QStringLiteral("SELECT max(numero_venda) FROM nfce_documentos WHERE "
                                                             "situacao = 'CANCELADO'")))
                               .arg(r3.numero));
    // each cancellation took the device's next number too
    EXPECT_EQ(coluna("numero_cfe", r3.numero), QStringLiteral("5"));
    EXPECT_EQ(contarSAT(QStringLiteral("SELECT count(*) FROM vendas1")), 1);
}

// A coupon left without its sale that the device keeps refusing to cancel stops the station's SAT
// sales only while it can still be cancelled (30 minutes from its emission): past that the device
// never will, so it is kept as a coupon without sale, told, and the station sells again.
TEST_F(LancamentoSAT, CupomSemVendaForaDoPrazoNaoParaAEstacao)
{
    PedidoLancamento falha = pedido();
    falha.aoPasso = [](const char* passo) {
        if (std::string(passo) == "commit") throw EVenda(QStringLiteral("falha no fim"));
    };
    abrir();
    knobs(codigo("CancelarUltimaVenda", "07004"));
    EXPECT_FALSE(Lancar(bancoSAT(), falha).lancado);
    EXPECT_TRUE(situacoes().startsWith(QStringLiteral("A_CANCELAR:"))) << qPrintable(situacoes());
    g_minutosSAT = 20;
    const ResultadoLancamento parada = Lancar(bancoSAT(), pedido());
    EXPECT_FALSE(parada.lancado);
    EXPECT_TRUE(parada.mensagem.contains(QStringLiteral("Nenhuma venda SAT será emitida"))) << qPrintable(parada.mensagem);

    g_minutosSAT = 31;
    // a busy device has refused nothing: the coupon still holds the station back
    knobs(codigo("CancelarUltimaVenda", "07098"));
    EXPECT_FALSE(Lancar(bancoSAT(), pedido()).lancado);
    EXPECT_TRUE(situacoes().startsWith(QStringLiteral("A_CANCELAR:"))) << qPrintable(situacoes());
    knobs(codigo("CancelarUltimaVenda", "07004"));
    const int tentativas = sim->contar(QStringLiteral("CancelarUltimaVenda"));
    const ResultadoLancamento r = Lancar(bancoSAT(), pedido());
    ASSERT_TRUE(r.lancado) << qPrintable(r.mensagem);
    EXPECT_EQ(sim->contar(QStringLiteral("CancelarUltimaVenda")), tentativas + 1) << "the device is asked once more";
    EXPECT_TRUE(r.aviso.contains(QStringLiteral("não pode mais ser cancelado"))) << qPrintable(r.aviso);
    EXPECT_TRUE(situacoes().startsWith(QStringLiteral("SEM_VENDA:"))) << qPrintable(situacoes());
    EXPECT_TRUE(situacoes().endsWith(QStringLiteral(" FECHADO:%1").arg(r.numero))) << qPrintable(situacoes());

    // told once: the next sale does not ask the device about it again
    abrir();
    const int depois = sim->contar(QStringLiteral("CancelarUltimaVenda"));
    const ResultadoLancamento r2 = Lancar(bancoSAT(), pedido());
    ASSERT_TRUE(r2.lancado) << qPrintable(r2.mensagem);
    EXPECT_EQ(sim->contar(QStringLiteral("CancelarUltimaVenda")), depois);
}

// A posting stopped between the device's answer and the commit (the program killed) leaves its
// coupon journalled without a sale: the station's next SAT sale cancels it first.
TEST_F(LancamentoSAT, CupomDeLancamentoInterrompidoCanceladoNaProxima)
{
    abrir();
    PedidoLancamento morto = pedido();
    morto.aoPasso = [](const char* passo) {
        if (std::string(passo) == "commit") throw 1;  // nothing of the posting's own handling runs
    };
    EXPECT_ANY_THROW(Lancar(bancoSAT(), morto));
    EXPECT_EQ(contarSAT(QStringLiteral("SELECT count(*) FROM vendas1")), 0);
    EXPECT_TRUE(situacoes().startsWith(QStringLiteral("AUTORIZADO:"))) << qPrintable(situacoes());
    const ResultadoLancamento r = Lancar(bancoSAT(), pedido());
    ASSERT_TRUE(r.lancado) << qPrintable(r.mensagem);
    EXPECT_TRUE(situacoes().startsWith(QStringLiteral("CANCELADO:"))) << qPrintable(situacoes());
    EXPECT_TRUE(situacoes().endsWith(QStringLiteral(" FECHADO:%1").arg(r.numero))) << qPrintable(situacoes());
    EXPECT_EQ(sim->contar(QStringLiteral("CancelarUltimaVenda")), 1);
}

// The device registers the coupon and its answer is lost: nothing is posted and nothing is issued
// again; the same sale confirmed again is handed the coupon the device holds.
TEST_F(LancamentoSAT, RespostaPerdidaNaoEmiteDuasVezes)
{
    sat->TempoLimiteVenda = 3000;
    abrir();
    QJsonObject k;
    k[QStringLiteral("depois_de_registrar")] = QStringLiteral("travar");
    knobs(k);
    const ResultadoLancamento r = Lancar(bancoSAT(), pedido());
    EXPECT_FALSE(r.lancado);
    EXPECT_EQ(contarSAT(QStringLiteral("SELECT count(*) FROM vendas1")), 0);
    knobs({});
    sim->liberar();
    // the component's late answer or the session query settles it
    ResultadoLancamento r2;
    for (int i = 0; i < 20 && !r2.lancado; ++i) {
        r2 = Lancar(bancoSAT(), pedido());
        if (!r2.lancado) QThread::msleep(250);
    }
    ASSERT_TRUE(r2.lancado) << qPrintable(r2.mensagem);
    EXPECT_EQ(sim->estado().value(QStringLiteral("registros")).toInt(), 1);
    EXPECT_EQ(coluna("numero_cfe", r2.numero), QStringLiteral("1"));
    EXPECT_EQ(cupons(), QStringLiteral("1:FECHADO:%1").arg(r2.numero));
}

// The device answers a sale with a coupon that is not that sale's (the one it issued before, with
// its own items and amount): the sale is not posted with it, so no two sales claim one coupon, and
// the clerk is told to look at the device.
TEST_F(LancamentoSAT, CupomDeOutraVendaNaRespostaNaoELancado)
{
    abrir();
    const ResultadoLancamento r = Lancar(bancoSAT(), pedido());
    ASSERT_TRUE(r.lancado) << qPrintable(r.mensagem);
    qvrtest::abrirVenda(bancoSAT(), 1, QDate::currentDate(), QStringLiteral("V"),
                        {{101, "4", "10.00", "40.00"}, {102, "2", "5.00", "10.00"}}, "0", QStringLiteral("S"));
    ExecuteSQL(QStringLiteral("UPDATE tmpvendas2_1 SET ncm = '22030000', codigo_cfop = 1"), bancoSAT());
    QJsonObject k;
    k[QStringLiteral("responder_anterior")] = true;
    knobs(k);
    const ResultadoLancamento outra = Lancar(bancoSAT(), pedido());
    EXPECT_FALSE(outra.lancado);
    EXPECT_TRUE(outra.mensagem.contains(QStringLiteral("não é o desta venda"))) << qPrintable(outra.mensagem);
    EXPECT_EQ(contarSAT(QStringLiteral("SELECT count(*) FROM vendas1")), 1);
    EXPECT_EQ(contarSAT(QStringLiteral("SELECT count(*) FROM vendas1 WHERE chave_cfe = '%1'").arg(coluna("chave_cfe", r.numero))), 1);
    EXPECT_EQ(cupons(), QStringLiteral("1:FECHADO:%1").arg(r.numero));
    EXPECT_EQ(contarSAT(QStringLiteral("SELECT count(*) FROM tmpvendas2_1")), 2);
}

// The device answers a sale with a coupon its summary of items and payment does not tell apart from
// the sale's: the coupon issued before (another sale's, with the same items, quantities and payment
// at other prices, or the very same sale again), or a new coupon of another price than the one sent
// (another amount). None is posted with the sale. A coupon another sale holds stays that sale's; a
// new one that is not the sale's is cancelled at once, as a coupon left without its sale.
TEST_F(LancamentoSAT, CupomDeOutroValorOuDeOutraVendaNaRespostaNaoELancado)
{
    struct Caso {
        const char* nome;
        std::vector<qvrtest::ItemVenda> itens;  // the second sale
        const char* knob;
        QJsonValue valor;
        const char* cupons;  // after the second sale; %1 the first sale's number
    };
    const Caso casos[] = {
        {"outra venda, mesmos itens a outros precos", {{101, "3", "12.00", "36.00"}, {102, "2", "2.00", "4.00"}},
         "responder_anterior", true, "1:FECHADO:%1"},
        {"a mesma venda de novo", {{101, "3", "10.00", "30.00"}, {102, "2", "5.00", "10.00"}}, "responder_anterior", true,
         "1:FECHADO:%1"},
        {"cupom novo de outro valor", {{101, "3", "10.00", "30.00"}, {102, "2", "5.00", "10.00"}}, "valor_unitario_trocado",
         QStringLiteral("11.00"), "1:FECHADO:%1 2:CANCELADO:0"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        TearDown();
        SetUp();
        abrir();
        const ResultadoLancamento r = Lancar(bancoSAT(), pedido());
        ASSERT_TRUE(r.lancado) << qPrintable(r.mensagem);
        qvrtest::abrirVenda(bancoSAT(), 1, QDate::currentDate(), QStringLiteral("V"), c.itens, "0", QStringLiteral("S"));
        ExecuteSQL(QStringLiteral("UPDATE tmpvendas2_1 SET ncm = '22030000', codigo_cfop = 1"), bancoSAT());
        QJsonObject k;
        k[QString::fromLatin1(c.knob)] = c.valor;
        knobs(k);
        const ResultadoLancamento outra = Lancar(bancoSAT(), pedido());
        EXPECT_FALSE(outra.lancado);
        EXPECT_TRUE(outra.mensagem.contains(QStringLiteral("não é o desta venda"))) << qPrintable(outra.mensagem);
        EXPECT_EQ(contarSAT(QStringLiteral("SELECT count(*) FROM vendas1")), 1);
        EXPECT_EQ(contarSAT(QStringLiteral("SELECT count(*) FROM vendas1 WHERE chave_cfe = '%1'").arg(coluna("chave_cfe", r.numero))),
                  1);
        EXPECT_EQ(cupons(), QString::fromLatin1(c.cupons).arg(r.numero));
        EXPECT_EQ(contarSAT(QStringLiteral("SELECT count(*) FROM tmpvendas2_1")), 2);
        // the sale goes through once the device answers with its own coupon
        knobs(QJsonObject());
        const ResultadoLancamento depois = Lancar(bancoSAT(), pedido());
        EXPECT_TRUE(depois.lancado) << qPrintable(depois.mensagem);
    }
}

// A posted non-fiscal sale becomes a SAT sale on a station with SAT; a refused coupon leaves it as
// it was, and a reversed sale is not converted.
TEST_F(LancamentoSAT, ConversaoDeVendaNaoFiscal)
{
    abrir("P");
    const ResultadoLancamento r = Lancar(bancoSAT(), pedido());
    ASSERT_TRUE(r.lancado) << qPrintable(r.mensagem);
    knobs(codigo("EnviarDadosVenda", "06010"));
    const auto recusa = VendaFiscal::GerarVendaFiscal(bancoSAT(), emissor.get(), 1, r.numero);
    EXPECT_FALSE(recusa.convertida);
    EXPECT_TRUE(recusa.mensagem.contains(QStringLiteral("Código:6010"))) << qPrintable(recusa.mensagem);
    EXPECT_EQ(coluna("np || COALESCE(numero_cfe, 0)", r.numero), QStringLiteral("P0"));
    knobs({});
    const auto c = VendaFiscal::GerarVendaFiscal(bancoSAT(), emissor.get(), 1, r.numero);
    ASSERT_TRUE(c.convertida) << qPrintable(c.mensagem);
    EXPECT_EQ(coluna("np || lancado || numero_cfe", r.numero), QStringLiteral("SS1"));
    EXPECT_TRUE(coluna("xml_transmitido", r.numero).contains(QStringLiteral("<vCFe>40.00</vCFe>")));
    EXPECT_EQ(cupons(), QStringLiteral("1:FECHADO:%1").arg(r.numero));
    EXPECT_EQ(VendaFiscal::GerarVendaFiscal(bancoSAT(), emissor.get(), 1, r.numero).mensagem,
              QStringLiteral("Está Venda já é fiscal!"));

    abrir("P");
    const ResultadoLancamento r2 = Lancar(bancoSAT(), pedido());
    ASSERT_TRUE(r2.lancado) << qPrintable(r2.mensagem);
    ASSERT_TRUE(Estornar(bancoSAT(), estorno(r2.numero)).estornado);
    EXPECT_TRUE(VendaFiscal::GerarVendaFiscal(bancoSAT(), emissor.get(), 1, r2.numero)
                    .mensagem.contains(QStringLiteral("estornada")));
    EXPECT_EQ(sim->estado().value(QStringLiteral("registros")).toInt(), 1);
}

// A non-fiscal sale turned into a SAT sale whose COMMIT's answer is lost (a relay cuts it): the sale
// was written with its coupon, read back as such, and the coupon is kept, not cancelled as the
// coupon of a sale that failed.
TEST_F(LancamentoSAT, ConversaoComRespostaDoCommitPerdida)
{
    abrir("P");
    const ResultadoLancamento r = Lancar(bancoSAT(), pedido());
    ASSERT_TRUE(r.lancado) << qPrintable(r.mensagem);
    qvrtest::ProxyCommit proxy;
    const qvrtest::DbParams params = proxy.Parametros();
    const QString nome = QStringLiteral("vendas_sat_proxy");
    {
        QSqlDatabase db = qvrtest::openConnection(nome, &params);
        proxy.CortarProximoCommit();
        const auto c = VendaFiscal::GerarVendaFiscal(db, emissor.get(), 1, r.numero);
        EXPECT_EQ(proxy.Cortes(), 1);
        EXPECT_TRUE(c.convertida) << qPrintable(c.mensagem);
        db.close();
    }
    QSqlDatabase::removeDatabase(nome);
    EXPECT_EQ(coluna("np || lancado || numero_cfe", r.numero), QStringLiteral("SS1"));
    EXPECT_EQ(sim->contar(QStringLiteral("CancelarUltimaVenda")), 0);
    EXPECT_FALSE(sim->estado().value(QStringLiteral("ultimaCancelada")).toBool());
    EXPECT_EQ(cupons(), QStringLiteral("1:FECHADO:%1").arg(r.numero));
}

// The same with the connection not made again: the clerk reads that whether the sale holds the
// coupon is not known and where to look, never an unexpected error; the coupon is not cancelled, and
// converted again once the connection is back the sale is found fiscal, no second coupon issued.
TEST_F(LancamentoSAT, ConversaoDeDesfechoIncertoNaoEDitaFalha)
{
    abrir("P");
    const ResultadoLancamento r = Lancar(bancoSAT(), pedido());
    ASSERT_TRUE(r.lancado) << qPrintable(r.mensagem);
    qvrtest::ProxyCommit proxy;
    VendaFiscal::ResultadoConversaoFiscal c;
    proxy.ComConexao(QStringLiteral("vendas_sat_incerta"), [&](QSqlDatabase db) {
        proxy.CortarProximoCommit();
        proxy.RecusarLigacoesAoCortar();
        c = VendaFiscal::GerarVendaFiscal(db, emissor.get(), 1, r.numero);
        proxy.RecusarLigacoes(false);
    });
    EXPECT_EQ(proxy.Cortes(), 1);
    EXPECT_FALSE(c.convertida);
    EXPECT_TRUE(c.incerta);
    EXPECT_TRUE(c.mensagem.startsWith(QStringLiteral("A conexão com o banco de dados caiu enquanto a venda nº %1 era "
                                                     "transformada em venda fiscal e não pôde ser refeita: não se sabe se "
                                                     "ela ficou com o cupom SAT nº 1.")
                                          .arg(r.numero)))
        << qPrintable(c.mensagem);
    EXPECT_FALSE(c.mensagem.contains(QStringLiteral("inesperado"))) << qPrintable(c.mensagem);
    EXPECT_EQ(coluna("np || lancado || numero_cfe", r.numero), QStringLiteral("SS1"));
    EXPECT_EQ(VendaFiscal::GerarVendaFiscal(bancoSAT(), emissor.get(), 1, r.numero).mensagem,
              QStringLiteral("Está Venda já é fiscal!"));
    EXPECT_EQ(sim->contar(QStringLiteral("CancelarUltimaVenda")), 0);
    EXPECT_EQ(sim->estado().value(QStringLiteral("registros")).toInt(), 1);
    EXPECT_EQ(cupons(), QStringLiteral("1:FECHADO:%1").arg(r.numero));
}

// A non-fiscal sale reversed on one station while another turns it into a SAT sale: the reversal
// looked before the coupon existed and cancelled nothing, so under its lock it finds the coupon
// and refuses; the sale stays posted with its coupon, and the next reversal cancels it.
TEST_F(LancamentoSAT, EstornoEnquantoOutraEstacaoEmiteOCupom)
{
    abrir("P");
    const ResultadoLancamento r = Lancar(bancoSAT(), pedido());
    ASSERT_TRUE(r.lancado) << qPrintable(r.mensagem);
    VendaFiscal::ResultadoConversaoFiscal conversao;
    ResultadoEstorno durante;
    const QString falha = qvrtest::DuranteTransacao(
        QStringLiteral("estorno_sat"),
        [&](QSqlDatabase outra) { conversao = VendaFiscal::GerarVendaFiscal(outra, emissor.get(), 1, r.numero); },
        [&](QSqlDatabase db) { durante = Estornar(db, estorno(r.numero)); });
    EXPECT_TRUE(falha.isEmpty()) << qPrintable(falha);
    ASSERT_TRUE(conversao.convertida) << qPrintable(conversao.mensagem);
    EXPECT_FALSE(durante.estornado);
    EXPECT_TRUE(durante.mensagem.contains(QStringLiteral("outra estação"))) << qPrintable(durante.mensagem);
    EXPECT_EQ(coluna("lancado || np", r.numero), QStringLiteral("SS"));
    EXPECT_EQ(sim->contar(QStringLiteral("CancelarUltimaVenda")), 0);
    EXPECT_EQ(textoSAT(QStringLiteral("SELECT estoque::numeric(14,2)::text FROM produtos WHERE codigo = 101")),
              QStringLiteral("97.00"));

    const ResultadoEstorno e = Estornar(bancoSAT(), estorno(r.numero));
    ASSERT_TRUE(e.estornado) << qPrintable(e.mensagem);
    EXPECT_EQ(sim->contar(QStringLiteral("CancelarUltimaVenda")), 1);
    EXPECT_TRUE(coluna("xml_cancelado", r.numero).contains(QStringLiteral("CFeCanc")));
}

// After the commit the sale prints its extract (the posting's print asks, the fiscal step prints
// through the station's emitter): the coupon's number, key and QR code on the page.
TEST_F(LancamentoSAT, ExtratoImpressoDepoisDoCommit)
{
    UFuncoesVendas::DefinirEmissorFiscal(emissor.get());
    QStringList perguntas;
    ImpressoraVenda impressora(bancoSAT(), 1, nullptr, [&](const QString& t) {
        perguntas << t;
        return true;
    });
    abrir();
    PedidoLancamento p = pedido();
    p.impressao = &impressora;
    report::CapturaImpressao captura;
    const ResultadoLancamento r = Lancar(bancoSAT(), p);
    UFuncoesVendas::DefinirEmissorFiscal(nullptr);
    ASSERT_TRUE(r.lancado) << qPrintable(r.mensagem);
    EXPECT_EQ(perguntas, QStringList{QStringLiteral("Deseja imprimir a venda?")});
    ASSERT_EQ(captura.jobs.size(), 1u);
    const qvrtest::PdfLido lido = qvrtest::LerPdf(captura.jobs[0].pdf);
    const QString& t = lido.texto;
    EXPECT_TRUE(t.contains(QStringLiteral("CUPOM FISCAL ELETRÔNICO - SAT"))) << qPrintable(t);
    EXPECT_TRUE(t.contains(QStringLiteral("40,00"))) << qPrintable(t);
    const QString chave = coluna("chave_cfe", r.numero).mid(3);
    const QString& codigos = lido.codigos;
    EXPECT_TRUE(codigos.contains(QStringLiteral("QR-Code:") + chave + QLatin1Char('|'))) << qPrintable(codigos);
}

}  // namespace

namespace {

// The coupon's payment means as "code:value" in order, and one tag's values, from its data.
QStringList MeiosCFe(const QString& xml)
{
    QStringList r;
    static const QRegularExpression mp(QStringLiteral("<cMP>(\\d+)</cMP>\\s*<vMP>([0-9.]+)</vMP>"));
    for (auto m = mp.globalMatch(xml); m.hasNext();) {
        const auto x = m.next();
        r << x.captured(1) + QLatin1Char(':') + x.captured(2);
    }
    return r;
}
QStringList TagCFe(const QString& xml, const QString& tag)
{
    QStringList r;
    const QRegularExpression e(QStringLiteral("<%1>([^<]*)</%1>").arg(tag));
    for (auto m = e.globalMatch(xml); m.hasNext();) r << m.next().captured(1);
    return r;
}

}  // namespace

// The coupon's build from the sale's values: the popular-pharmacy quantity, the origin, the
// subtotal discount, the instant payment by layout and the means of a sale on credit with an advance.
TEST(CFeVenda, MontagemDosValores)
{
    using namespace VendaFiscal;
    const auto item = [](const char* codigo, const char* origem, const char* total, const char* desconto) {
        ItemNFCe it;
        it.codigo = QString::fromLatin1(codigo);
        it.nome = QStringLiteral("ITEM");
        it.ncm = QStringLiteral("22030000");
        it.cfop = QStringLiteral("5102");
        it.un = QStringLiteral("UN");
        it.cstIcms = QStringLiteral("102");
        it.qtd = Currency::fromInt(1);
        it.valorTotal = Currency::fromString(QString::fromLatin1(total));
        it.desconto = Currency::fromString(QString::fromLatin1(desconto));
        it.valorUn = Decimal::fromCurrency(it.valorTotal + it.desconto);
        it.origem = QString::fromLatin1(origem);
        it.temNCM = true;
        return it;
    };
    struct Caso {
        const char* nome;
        int ramo;
        const char* versao;
        QChar tipo;
        const char* desconto;     // the header's
        const char* descontoItem;  // the first item's own
        const char* dinheiro;
        const char* outros;
        const char* adiantamento;
        QStringList meios;
        QStringList descSubtot;
        const char* vale = "0";    // VALE_COMPRA as stored
        const char* gerado = "0";  // the change kept as new store credit
    };
    const Caso casos[] = {
        {"cash, header discount on the subtotal", 1, "0,07", QLatin1Char('V'), "2.00", "0", "58.00", "0", "0",
         {QStringLiteral("01:58.00")}, {QStringLiteral("2.00")}},
        {"item discount: none on the subtotal", 1, "0,07", QLatin1Char('V'), "2.00", "2.00", "58.00", "0", "0",
         {QStringLiteral("01:58.00")}, {}},
        {"PIX before layout 0.09: others", 1, "0,08", QLatin1Char('V'), "0", "0", "0", "60.00", "0",
         {QStringLiteral("99:60.00")}, {}},
        {"PIX from layout 0.09: instant payment", 1, "0,09", QLatin1Char('V'), "0", "0", "0", "60.00", "0",
         {QStringLiteral("17:60.00")}, {}},
        {"credit with an entry and an advance: store credit net of both, the advance once", 4, "0,07",
         QLatin1Char('P'), "0", "0", "10.00", "0", "5.00",
         {QStringLiteral("05:45.00"), QStringLiteral("01:10.00"), QStringLiteral("99:5.00")}, {}},
        {"credit with an entry in cash and store credit: store credit net of both", 1, "0,07", QLatin1Char('P'), "0",
         "0", "10.00", "0", "0", {QStringLiteral("05:30.00"), QStringLiteral("01:10.00"), QStringLiteral("05:20.00")}, {},
         "20.00"},
        {"store credit of 20,00 with no change", 1, "0,07", QLatin1Char('V'), "0", "0", "40.00", "0", "0",
         {QStringLiteral("01:40.00"), QStringLiteral("05:20.00")}, {}, "20.00"},
        // stored as the credit less the change, -40: the coupon declares the 20,00 used and the
        // device gives the 60,00 above the total as change
        {"store credit of 20,00 with 60,00 of change kept as credit", 1, "0,07", QLatin1Char('V'), "0", "0", "100.00",
         "0", "0", {QStringLiteral("01:100.00"), QStringLiteral("05:20.00")}, {}, "-40.00", "60.00"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        EmitenteNFCe e;
        e.regimeCRT = 0;
        e.ramoAtividade = c.ramo;
        e.versaoSAT = QString::fromLatin1(c.versao);
        std::vector<ItemNFCe> itens{item("101", "1 - Estrangeira", "40.00", c.descontoItem),
                                    item("102", "2 - Estrangeira", "20.00", "0")};
        itens[1].farmaciaPopular = true;
        itens[1].qtdComprimidos = Currency::fromInt(30);
        CabecalhoNFCe v;
        v.tipo = c.tipo;
        v.desconto = Currency::fromString(QString::fromLatin1(c.desconto));
        v.subTotal = Currency::fromInt(60);
        v.total = v.subTotal - v.desconto - Currency::fromString(QString::fromLatin1(c.adiantamento));
        v.dinheiro = Currency::fromString(QString::fromLatin1(c.dinheiro));
        v.outros = Currency::fromString(QString::fromLatin1(c.outros));
        v.descricaoOutros = QStringLiteral("pix");
        v.adiantamento = Currency::fromString(QString::fromLatin1(c.adiantamento));
        v.valeCompra = Currency::fromString(QString::fromLatin1(c.vale));
        v.creditoGerado = Currency::fromString(QString::fromLatin1(c.gerado));
        RIDOzSAT sat;
        sat.InicializaCFe();
        const ResultadoMontagem m = MontarCFeVenda(e, v, itens, IdentificacaoCFe{}, sat.CFe());
        ASSERT_TRUE(m.ok()) << qPrintable(m.erro);
        const QString xml = QString::fromUtf8(sat.CFe().GerarXML(true));
        EXPECT_EQ(MeiosCFe(xml), c.meios) << qPrintable(xml);
        EXPECT_EQ(TagCFe(xml, QStringLiteral("vDescSubtot")), c.descSubtot) << qPrintable(xml);
        EXPECT_EQ(TagCFe(xml, QStringLiteral("Orig")), (QStringList{QStringLiteral("2"), QStringLiteral("1")}));
        // the popular-pharmacy line declares the units dispensed in a pharmacy only
        EXPECT_EQ(TagCFe(xml, QStringLiteral("qCom")).value(1), c.ramo == 4 ? QStringLiteral("30.0000") : QStringLiteral("1.0000"));
    }
}
