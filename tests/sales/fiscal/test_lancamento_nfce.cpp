// The posting of an NFC-e sale against the migrated database and the loopback authority: the
// document is numbered, sent and authorised before the transaction; without an answer the sale is
// posted as unanswered, reversed and posted again under a contingency document; a refusal posts
// nothing; a 539 takes the next number; an authorised document whose posting fails is cancelled at
// once; the reversal cancels the latest document within its time limit.

#include "../../fiscal/nfe/component/componente_fixture.h"

#include "cash/contexto_caixa.h"
#include "cash/funcoes_caixa.h"
#include "invoicing/config/estacao/configurador.h"
#include "products/estoque.h"
#include "fiscal/nfe/component/inutilizacao.h"
#include "sales/fiscal/conversao_fiscal.h"
#include "fiscal/print/nfce/danfcefortes.h"
#include "sales/fiscal/emissor_fiscal.h"
#include "sales/fiscal/liquidacao_nfce.h"
#include "invoicing/numbering/numeracao_nfce.h"
#include "sales/fiscal/reenvio_estacao.h"
#include "sales/fiscal/reenvio_nfce.h"
#include "sales/payment/ui/frm_inclusao_vendas2.h"
#include "sales/screen/ui/frm_inclusao_vendas.h"
#include "shell/estacao.h"
#include "shell/ui/janela_mdi.h"
#include "platform/messagebox.h"
#include "sales/posting/estorno.h"
#include "sales/posting/lancamento.h"
#include "sales/posting/tabelas_venda.h"
#include "shell/funcoes_sql.h"
#include "platform/report/pintor.h"
#include "support/leitura_pdf.h"
#include "support/testdb.h"
#include "support/venda/venda_fixture.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWindow>

#include <atomic>
#include <chrono>
#include <set>
#include <thread>

using namespace UFuncoesVendas;
using funcoes::ExecuteSQL;
using funcoes::ValorSQL;
using qvrtest::Roteiro;

namespace {

std::atomic<int> g_minutosLancamentoNFCe{0};

QSqlDatabase bancoNFCe() { return QSqlDatabase::database(QStringLiteral("vendas_nfce")); }
QString textoNFCe(const QString& sql) { return ValorSQL(sql, {}, bancoNFCe()).toString(); }
int contarNFCe(const QString& sql) { return ValorSQL(sql, {}, bancoNFCe()).toInt(); }

class LancamentoNFCe : public comptest::Componente {
protected:
    static void SetUpTestSuite()
    {
        QSqlDatabase db = qvrtest::openConnection(QStringLiteral("vendas_nfce"));
        UFuncoesProdutos::ServicoEstoque::PrepararAuditoria(db);
        UFuncoesCaixa::RelogioNegocio::DefinirFonte(
            [] { return QDateTime::currentDateTime().addSecs(60 * g_minutosLancamentoNFCe.load()); });
        for (int e = 1; e <= 2; ++e) ASSERT_TRUE(CriarTabelas(TabelasVenda(e), db).isEmpty());
        ExecuteSQL(QStringLiteral("INSERT INTO configuracao_cfop (codigo, cfop, cst_icms, cst_ipi, cst_pis, cst_cofins) "
                                  "VALUES (1, 5102, '60', '99', '01', '01') ON CONFLICT DO NOTHING"),
                   db);
    }
    void SetUp() override
    {
        comptest::Componente::SetUp();
        g_minutosLancamentoNFCe = 0;
        fiscalconfig::EstacaoFiscal().vNFCe = true;
        fiscalconfig::EstacaoFiscal().vSAT = false;
        emissor = std::make_unique<VendaFiscal::EmissorFiscalEstacao>(*nfe);
        const QString hoje = QDate::currentDate().toString(Qt::ISODate);
        // the audit copy only takes rows from the stations: emptied as the administrator
        qvrtest::comoAdministrador(QStringLiteral("DELETE FROM tab_produtos_audit"), bancoNFCe());
        ExecuteSQL(QStringLiteral(
                       "DELETE FROM vendas_nfce_off; DELETE FROM log_vendas_nfce_off; DELETE FROM numeracao_inutilizada_nfce; "
                       "DELETE FROM nfce_documentos; DELETE FROM caimov2; DELETE FROM "
                       "caimov1; DELETE FROM receber; DELETE FROM vendas2; DELETE FROM vendas1; DELETE FROM "
                       "produtos_estoque; DELETE FROM produtos; DELETE FROM ncm; "
                       "DELETE FROM clientes; DELETE FROM vendedores; DELETE FROM caixa; DELETE FROM contadores_dia; "
                       "DELETE FROM parametros_nota;"
                       "INSERT INTO produtos (codigo, nome, un, estoque, ativo, ncm, codigo_ean) VALUES (101, 'CAFE', "
                       "'UN', 100, true, '22030000', '7891000100103'), (102, 'ACUCAR', 'KG', 50, true, '22030000', "
                       "NULL);"
                       "INSERT INTO ncm (ncm, aliq_nac, paliq_est, paliq_mun) VALUES ('22030000', 13.45, 18, 0);"
                       "INSERT INTO clientes (codigo, nome, pontos, credito_compra) VALUES (1, 'ANA', 0, 0);"
                       "INSERT INTO vendedores (codigo, nome, comissao) VALUES (1, 'JOAO', 0);"
                       "INSERT INTO parametros_nota (estacao, loja, emitente_cnpj, emitente_ie, emitente_razaosocial, "
                       "emitente_nomefantasia, emitente_telefone, emitente_cep, emitente_logradouro, emitente_numero, "
                       "emitente_bairro, emitente_cidade, emitente_uf, emitente_cod_cidade, serie_nfce, "
                       "nfce_ambiente, geral_regimecrt, numero_inicial_nfce, utilizar_nfce) VALUES (1, 1, "
                       "'12.345.678/0001-95', '111.222.333.444', 'EMPRESA TESTE LTDA', 'LOJA TESTE', '1133334444', "
                       "'01001-000', 'RUA DAS FLORES', '100', 'CENTRO', 'SAO PAULO', 'SP', 3550308, 7, 1, '2', 40, "
                       "'S')"),
                   bancoNFCe());
        ExecuteSQL(QStringLiteral("INSERT INTO caixa (numero, data, fechado, estacao, turno) VALUES (1, :d, 'N', 1, 1)"),
                   {{":d", hoje}}, bancoNFCe());
    }
    void TearDown() override
    {
        emissor.reset();
        fiscalconfig::EstacaoFiscal().vNFCe = false;
        comptest::Componente::TearDown();
    }

    // A cash sale of two products, its lines with their fiscal codes.
    void abrir() { qvrtest::abrirVendaFiscal(bancoNFCe(), QStringLiteral("N")); }
    PedidoLancamento pedido() { return qvrtest::pedidoEstacao1(emissor.get()); }
    PedidoEstorno estorno(int numero) { return qvrtest::estornoEstacao1(numero, emissor.get()); }
    // The rows of the numbers' journal: "number:state:sale" in number order.
    QString documentos()
    {
        return textoNFCe(QStringLiteral("SELECT string_agg(numero || ':' || situacao || ':' || COALESCE(numero_venda, 0), "
                                        "' ' ORDER BY numero) FROM nfce_documentos"));
    }
    void semResposta()
    {
        Roteiro atraso;
        atraso.tipo = Roteiro::Tipo::Atrasar;
        atraso.servico = "autorizacao";
        atraso.atraso = comptest::kAlemDoTempoLimite;
        aut->roteiro(atraso);
        Roteiro semConsulta;
        semConsulta.tipo = Roteiro::Tipo::ResetAntes;
        semConsulta.servico = "consulta";
        aut->roteiro(semConsulta);
    }
    // The document never reaches the authority: its connection falls before the request, and the
    // consultation of what is unanswered falls too.
    void nuncaChega()
    {
        Roteiro perdido;
        perdido.tipo = Roteiro::Tipo::ResetAntes;
        perdido.servico = "autorizacao";
        aut->roteiro(perdido);
        Roteiro semConsulta;
        semConsulta.tipo = Roteiro::Tipo::ResetAntes;
        semConsulta.servico = "consulta";
        aut->roteiro(semConsulta);
    }
    void rejeitar(int cStat, const char* motivo)
    {
        Roteiro rej;
        rej.tipo = Roteiro::Tipo::Rejeitar;
        rej.servico = "autorizacao";
        rej.cStat = cStat;
        rej.xMotivo = QString::fromUtf8(motivo);
        aut->roteiro(rej);
    }

    VendaFiscal::ResultadoReenvioNFCe reenviar(int minutos = 10)
    {
        VendaFiscal::PedidoReenvioNFCe p;
        p.cnpj = QStringLiteral("12345678000195");
        p.agora = QDateTime::currentDateTime();
        p.minutosAbertos = minutos;
        return VendaFiscal::ReenviarNFCe(bancoNFCe(), *nfe, p);
    }

    std::unique_ptr<VendaFiscal::EmissorFiscalEstacao> emissor;
};

TEST_F(LancamentoNFCe, AutorizadaGravadaComAVendaEEstornoCancela)
{
    abrir();
    const ResultadoLancamento r = Lancar(bancoNFCe(), pedido());
    ASSERT_TRUE(r.lancado) << qPrintable(r.mensagem);
    const QString where = QStringLiteral(" FROM vendas1 WHERE numero = %1").arg(r.numero);
    EXPECT_EQ(textoNFCe(QStringLiteral("SELECT lancado || np || numero_cfe") + where), QStringLiteral("SN40"));
    const QString chave = textoNFCe(QStringLiteral("SELECT chave_nfce") + where);
    ASSERT_EQ(chave.size(), 44);
    EXPECT_EQ(chave.mid(25, 9), QStringLiteral("000000040"));
    EXPECT_FALSE(textoNFCe(QStringLiteral("SELECT protocolo_nfce") + where).isEmpty());
    const QByteArray proc = textoNFCe(QStringLiteral("SELECT xml_transmitido") + where).toUtf8();
    EXPECT_EQ(comptest::errosEsquema(proc, QStringLiteral("procNFe_v4.00.xsd")), QString());
    EXPECT_EQ(comptest::errosAssinatura(proc), QString());
    EXPECT_TRUE(textoNFCe(QStringLiteral("SELECT xml_gerado") + where).contains(chave));
    EXPECT_EQ(aut->enviosDaChave(chave), 1);
    EXPECT_TRUE(nfe->Diario().Pendentes().isEmpty());
    EXPECT_EQ(documentos(), QStringLiteral("40:FECHADO:%1").arg(r.numero));
    EXPECT_EQ(textoNFCe(QStringLiteral("SELECT estoque::numeric(14,2)::text FROM produtos WHERE codigo = 101")),
              QStringLiteral("97.00"));
    // the document's items carry the posting's apportioned rows
    EXPECT_EQ(contarNFCe(QStringLiteral("SELECT count(*) FROM vendas2 WHERE numero = %1").arg(r.numero)), 2);

    // its receipt after the commit: the key and the QR code of the authorised document
    {
        report::CapturaImpressao captura;
        emissor->ReciboNFCe().MostraPreview = false;
        emissor->ReciboNFCe().MostraSetup = false;
        emissor->ImprimirDocumento(bancoNFCe(), r.numero, {});
        ASSERT_EQ(captura.jobs.size(), 1u);
        const qvrtest::PdfLido lido = qvrtest::LerPdf(captura.jobs[0].pdf);
        const QString t = QString(lido.texto).remove(QLatin1Char(' '));
        EXPECT_TRUE(t.contains(chave)) << qPrintable(t);
        EXPECT_TRUE(lido.codigos.contains(QStringLiteral("QR-Code:")) && lido.codigos.contains(chave))
            << qPrintable(lido.codigos);
    }

    // not the latest of its series: refused before anything reaches the authority
    abrir();
    const ResultadoLancamento r2 = Lancar(bancoNFCe(), pedido());
    ASSERT_TRUE(r2.lancado) << qPrintable(r2.mensagem);
    aut->limparPedidos();
    const ResultadoEstorno antigo = Estornar(bancoNFCe(), estorno(r.numero));
    EXPECT_FALSE(antigo.estornado);
    EXPECT_TRUE(antigo.mensagem.contains(QStringLiteral("apenas o último cupom"))) << qPrintable(antigo.mensagem);
    EXPECT_EQ(aut->pedidosDe("evento"), 0);

    // past 30 minutes on the business clock: refused
    g_minutosLancamentoNFCe = 31;
    const ResultadoEstorno tarde = Estornar(bancoNFCe(), estorno(r2.numero));
    EXPECT_FALSE(tarde.estornado);
    EXPECT_TRUE(tarde.mensagem.contains(QStringLiteral("prazo de estorno ultrapassado"))) << qPrintable(tarde.mensagem);
    g_minutosLancamentoNFCe = 29;
    const ResultadoEstorno e = Estornar(bancoNFCe(), estorno(r2.numero));
    ASSERT_TRUE(e.estornado) << qPrintable(e.mensagem);
    EXPECT_EQ(aut->pedidosDe("evento"), 1);
    const QString where2 = QStringLiteral(" FROM vendas1 WHERE numero = %1").arg(r2.numero);
    EXPECT_EQ(textoNFCe(QStringLiteral("SELECT lancado") + where2), QStringLiteral("N"));
    const QByteArray canc = textoNFCe(QStringLiteral("SELECT xml_cancelado") + where2).toUtf8();
    EXPECT_EQ(comptest::errosEsquema(canc, QStringLiteral("procEventoCancNFe_v1.00.xsd")), QString());
    EXPECT_EQ(textoNFCe(QStringLiteral("SELECT estoque::numeric(14,2)::text FROM produtos WHERE codigo = 101")),
              QStringLiteral("97.00"));
    // the fiscal journal says so too, with the cancellation's event; the earlier document stays issued
    EXPECT_EQ(documentos(), QStringLiteral("40:FECHADO:%1 41:CANCELADO:%2").arg(r.numero).arg(r2.numero));
    EXPECT_EQ(textoNFCe(QStringLiteral("SELECT xml_retorno FROM nfce_documentos WHERE numero = 41")).toUtf8(), canc);
}

// The document already cancelled at the authority (by a reversal that failed after the event was
// saved, or by the fiscal desk): the reversal sends no second event, past the half hour too, and
// the journal follows the event saved on the sale; reversed again, it is refused and sends nothing.
TEST_F(LancamentoNFCe, EstornoDeNFCeJaCanceladaNaoReenviaOEvento)
{
    abrir();
    const ResultadoLancamento r = Lancar(bancoNFCe(), pedido());
    ASSERT_TRUE(r.lancado) << qPrintable(r.mensagem);
    const QString where = QStringLiteral(" FROM vendas1 WHERE numero = %1").arg(r.numero);
    ExecuteSQL(QStringLiteral("UPDATE vendas1 SET xml_cancelado = '<procEventoNFe>cancelada</procEventoNFe>' WHERE numero = %1")
                   .arg(r.numero),
               bancoNFCe());
    aut->limparPedidos();
    g_minutosLancamentoNFCe = 31;
    const ResultadoEstorno e = Estornar(bancoNFCe(), estorno(r.numero));
    ASSERT_TRUE(e.estornado) << qPrintable(e.mensagem);
    EXPECT_EQ(aut->pedidosDe("evento"), 0);
    EXPECT_EQ(textoNFCe(QStringLiteral("SELECT lancado") + where), QStringLiteral("N"));
    EXPECT_TRUE(documentos().endsWith(QStringLiteral(":CANCELADO:%1").arg(r.numero))) << qPrintable(documentos());
    const ResultadoEstorno de_novo = Estornar(bancoNFCe(), estorno(r.numero));
    EXPECT_FALSE(de_novo.estornado);
    EXPECT_EQ(de_novo.mensagem, QStringLiteral("Venda de  nº %1 já foi estornada!").arg(r.numero));
    EXPECT_EQ(aut->pedidosDe("evento"), 0);
}

// The document carries the parameters of the station in the emitter's store, not another store's
// row of the station; a change of that row reaches the next document. The surcharge is the posting's
// apportioned interest.
TEST_F(LancamentoNFCe, EmitenteDaLojaAtualERelidoQuandoMuda)
{
    ExecuteSQL(QStringLiteral("INSERT INTO parametros_nota (estacao, loja, emitente_cnpj, emitente_ie, "
                              "emitente_razaosocial, emitente_nomefantasia, emitente_telefone, emitente_cep, "
                              "emitente_logradouro, emitente_numero, emitente_bairro, emitente_cidade, emitente_uf, "
                              "emitente_cod_cidade, serie_nfce, nfce_ambiente, geral_regimecrt, numero_inicial_nfce, "
                              "utilizar_nfce) SELECT estacao, 2, emitente_cnpj, emitente_ie, 'LOJA DOIS LTDA', "
                              "emitente_nomefantasia, emitente_telefone, emitente_cep, emitente_logradouro, "
                              "emitente_numero, emitente_bairro, emitente_cidade, emitente_uf, emitente_cod_cidade, "
                              "serie_nfce, nfce_ambiente, geral_regimecrt, numero_inicial_nfce, utilizar_nfce FROM "
                              "parametros_nota WHERE estacao = 1 AND loja = 1"),
               bancoNFCe());
    emissor = std::make_unique<VendaFiscal::EmissorFiscalEstacao>(*nfe, 2);
    const auto gerado = [&](int numero) {
        return textoNFCe(QStringLiteral("SELECT xml_gerado FROM vendas1 WHERE numero = %1").arg(numero));
    };
    abrir();
    ExecuteSQL(QStringLiteral("UPDATE tmpvendas1_1 SET juros = 1.00, total = total + 1, dinheiro = dinheiro + 1"),
               bancoNFCe());
    const ResultadoLancamento r1 = Lancar(bancoNFCe(), pedido());
    ASSERT_TRUE(r1.lancado) << qPrintable(r1.mensagem);
    EXPECT_TRUE(gerado(r1.numero).contains(QStringLiteral("<xNome>LOJA DOIS LTDA</xNome>"))) << qPrintable(gerado(r1.numero));
    // the items in the order the screen listed them (the 30,00 coffee first, then the 10,00 sugar)
    const QString xml1 = gerado(r1.numero);
    ASSERT_GE(xml1.indexOf(QStringLiteral("<cProd>101</cProd>")), 0);
    EXPECT_LT(xml1.indexOf(QStringLiteral("<cProd>101</cProd>")), xml1.indexOf(QStringLiteral("<cProd>102</cProd>")));
    EXPECT_TRUE(gerado(r1.numero).contains(QStringLiteral("<vOutro>1.00</vOutro><vNF>"))) << qPrintable(gerado(r1.numero));
    EXPECT_EQ(textoNFCe(QStringLiteral("SELECT sum(valor_acrescimo_rateado)::numeric(14,2)::text FROM vendas2 WHERE "
                                       "numero = %1")
                            .arg(r1.numero)),
              QStringLiteral("1.00"));

    ExecuteSQL(QStringLiteral("UPDATE parametros_nota SET emitente_razaosocial = 'LOJA DOIS ALTERADA' WHERE loja = 2"),
               bancoNFCe());
    abrir();
    const ResultadoLancamento r2 = Lancar(bancoNFCe(), pedido());
    ASSERT_TRUE(r2.lancado) << qPrintable(r2.mensagem);
    EXPECT_TRUE(gerado(r2.numero).contains(QStringLiteral("<xNome>LOJA DOIS ALTERADA</xNome>"))) << qPrintable(gerado(r2.numero));

    // A store without the station's row: refused before a number is taken.
    emissor = std::make_unique<VendaFiscal::EmissorFiscalEstacao>(*nfe, 3);
    abrir();
    const ResultadoLancamento r3 = Lancar(bancoNFCe(), pedido());
    EXPECT_FALSE(r3.lancado);
    EXPECT_TRUE(r3.mensagem.contains(QStringLiteral("parâmetros da NFC-e"))) << qPrintable(r3.mensagem);
    EXPECT_EQ(contarNFCe(QStringLiteral("SELECT count(*) FROM nfce_documentos")), 2);
}

TEST_F(LancamentoNFCe, SemRespostaLancaEmContingenciaComOPar)
{
    abrir();
    semResposta();
    const ResultadoLancamento r = Lancar(bancoNFCe(), pedido());
    ASSERT_TRUE(r.lancado) << qPrintable(r.mensagem);
    ASSERT_GT(r.numeroSemRetorno, 0);
    EXPECT_NE(r.numeroSemRetorno, r.numero);
    const QString a = QStringLiteral(" FROM vendas1 WHERE numero = %1").arg(r.numeroSemRetorno);
    const QString b = QStringLiteral(" FROM vendas1 WHERE numero = %1").arg(r.numero);
    // A: unanswered, reversed, its signed document kept; B: the contingency document, unsent
    EXPECT_EQ(textoNFCe(QStringLiteral("SELECT lancado || numero_cfe || COALESCE(chave_nfce, '-')") + a),
              QStringLiteral("E40-"));
    EXPECT_TRUE(textoNFCe(QStringLiteral("SELECT xml_gerado") + a).contains(QStringLiteral("<tpEmis>1</tpEmis>")));
    EXPECT_EQ(textoNFCe(QStringLiteral("SELECT lancado || numero_cfe") + b), QStringLiteral("S41"));
    const QString chave = textoNFCe(QStringLiteral("SELECT chave_nfce") + b);
    ASSERT_EQ(chave.size(), 44);
    EXPECT_EQ(chave.at(34), QLatin1Char('9'));
    const QByteArray xml = textoNFCe(QStringLiteral("SELECT xml_transmitido") + b).toUtf8();
    EXPECT_EQ(comptest::errosEsquema(xml, QStringLiteral("nfe_v4.00.xsd")), QString());
    EXPECT_EQ(comptest::errosAssinatura(xml), QString());
    EXPECT_TRUE(xml.contains("<tpEmis>9</tpEmis>"));
    EXPECT_TRUE(xml.contains("<xJust>")) << xml.constData();
    EXPECT_EQ(aut->enviosDaChave(chave), 0);
    EXPECT_EQ(textoNFCe(QStringLiteral("SELECT string_agg(numero_venda_sem_retorno || ':' || numero_venda_off || ':' || "
                                       "id_status_venda_sem_retorno || ':' || id_status_venda_off, ' ') FROM "
                                       "vendas_nfce_off")),
              QStringLiteral("%1:%2:1:1").arg(r.numeroSemRetorno).arg(r.numero));
    EXPECT_EQ(documentos(), QStringLiteral("40:SEM_RESPOSTA:%1 41:CONTINGENCIA:%2").arg(r.numeroSemRetorno).arg(r.numero));
    // the goods left once, one receivable stands, the open sale is gone
    EXPECT_EQ(textoNFCe(QStringLiteral("SELECT string_agg(codigo || ':' || estoque::numeric(14,2), ' ' ORDER BY codigo) "
                                       "FROM produtos")),
              QStringLiteral("101:97.00 102:48.00"));
    EXPECT_EQ(textoNFCe(QStringLiteral("SELECT string_agg(documento::text, ' ') FROM receber")), QString::number(r.numero));
    EXPECT_EQ(contarNFCe(QStringLiteral("SELECT count(*) FROM tmpvendas1_1")) +
                  contarNFCe(QStringLiteral("SELECT count(*) FROM tmpvendas2_1")),
              0);
    // the unanswered sale was reversed with its re-post: never again by hand
    const ResultadoEstorno e = Estornar(bancoNFCe(), estorno(r.numeroSemRetorno));
    EXPECT_FALSE(e.estornado);
    EXPECT_TRUE(e.mensagem.contains(QStringLiteral("NFCE Offline"))) << qPrintable(e.mensagem);
}

// A station without its CSC: the sale is refused before a number is taken, naming where the CSC is typed.
TEST_F(LancamentoNFCe, SemCscRecusadaAntesDoNumeroDizOndeInformar)
{
    abrir();
    nfe->Configuracoes().Geral().SetCSC(QString());
    const ResultadoLancamento r = Lancar(bancoNFCe(), pedido());
    nfe->Configuracoes().Geral().SetCSC(comptest::kCSC);
    EXPECT_FALSE(r.lancado);
    EXPECT_TRUE(r.mensagem.contains(QStringLiteral("falta o CSC"))) << qPrintable(r.mensagem);
    EXPECT_TRUE(r.mensagem.contains(QStringLiteral("Fiscal/NFCe"))) << qPrintable(r.mensagem);
    EXPECT_EQ(contarNFCe(QStringLiteral("SELECT count(*) FROM nfce_documentos")), 0);
    EXPECT_EQ(contarNFCe(QStringLiteral("SELECT count(*) FROM vendas1")), 0);
    EXPECT_EQ(aut->pedidosDe("autorizacao"), 0);
}

// The emitter's tax regime left empty: refused before a number is taken, naming where it is chosen
// (it was taken as Simples Nacional without a word).
TEST_F(LancamentoNFCe, SemCrtRecusadaAntesDoNumeroDizOndeEscolher)
{
    abrir();
    ExecuteSQL(QStringLiteral("UPDATE parametros_nota SET geral_regimecrt = NULL WHERE estacao = 1"), bancoNFCe());
    const ResultadoLancamento r = Lancar(bancoNFCe(), pedido());
    ExecuteSQL(QStringLiteral("UPDATE parametros_nota SET geral_regimecrt = '2' WHERE estacao = 1"), bancoNFCe());
    EXPECT_FALSE(r.lancado);
    EXPECT_TRUE(r.mensagem.contains(QStringLiteral("Regime Tributário - CRT"))) << qPrintable(r.mensagem);
    EXPECT_EQ(contarNFCe(QStringLiteral("SELECT count(*) FROM nfce_documentos")), 0);
    EXPECT_EQ(aut->pedidosDe("autorizacao"), 0);
    const ResultadoLancamento depois = Lancar(bancoNFCe(), pedido());
    EXPECT_TRUE(depois.lancado) << qPrintable(depois.mensagem);
}

// A QR code whose CSC the authority does not hold: the rejection says where the CSC is typed.
TEST_F(LancamentoNFCe, CscRecusadoDizOndeConferir)
{
    abrir();
    nfe->Configuracoes().Geral().SetCSC(QStringLiteral("CSC-ERRADO-0000"));
    const ResultadoLancamento r = Lancar(bancoNFCe(), pedido());
    nfe->Configuracoes().Geral().SetCSC(comptest::kCSC);
    EXPECT_FALSE(r.lancado);
    EXPECT_TRUE(r.mensagem.startsWith(QStringLiteral("Ocorreu um erro inesperado: "))) << qPrintable(r.mensagem);
    EXPECT_TRUE(r.mensagem.contains(QStringLiteral("Confira o CSC desta estação"))) << qPrintable(r.mensagem);
    EXPECT_TRUE(r.mensagem.contains(QStringLiteral("Fiscal/NFCe"))) << qPrintable(r.mensagem);
    EXPECT_EQ(contarNFCe(QStringLiteral("SELECT count(*) FROM vendas1")), 0);
}

TEST_F(LancamentoNFCe, RecusadaNaoLancaNada)
{
    abrir();
    rejeitar(778, "Rejeicao: Informado NCM inexistente");
    const ResultadoLancamento r = Lancar(bancoNFCe(), pedido());
    EXPECT_FALSE(r.lancado);
    EXPECT_TRUE(r.mensagem.startsWith(QStringLiteral("Ocorreu um erro inesperado: "))) << qPrintable(r.mensagem);
    EXPECT_TRUE(r.mensagem.contains(QStringLiteral("NCM inexistente"))) << qPrintable(r.mensagem);
    EXPECT_EQ(contarNFCe(QStringLiteral("SELECT count(*) FROM vendas1")), 0);
    EXPECT_EQ(contarNFCe(QStringLiteral("SELECT count(*) FROM tmpvendas2_1")), 2);
    EXPECT_EQ(textoNFCe(QStringLiteral("SELECT estoque::numeric(14,2)::text FROM produtos WHERE codigo = 101")),
              QStringLiteral("100.00"));
    EXPECT_EQ(documentos(), QStringLiteral("40:RECUSADO:%1").arg(textoNFCe(
                                QStringLiteral("SELECT numero_venda FROM nfce_documentos"))));

    // an item without its checks: refused before any number is taken
    ExecuteSQL(QStringLiteral("UPDATE tmpvendas2_1 SET ncm = '2203000' WHERE codigo_produto = 102"), bancoNFCe());
    ExecuteSQL(QStringLiteral("UPDATE produtos SET ncm = NULL WHERE codigo = 102"), bancoNFCe());
    const ResultadoLancamento semNCM = Lancar(bancoNFCe(), pedido());
    EXPECT_FALSE(semNCM.lancado);
    EXPECT_TRUE(semNCM.mensagem.startsWith(QStringLiteral("O NCM não válido no produto 102"))) << qPrintable(semNCM.mensagem);
    EXPECT_EQ(contarNFCe(QStringLiteral("SELECT count(*) FROM nfce_documentos")), 1);
}

// The register closed while the sale stayed on the screen (the simple closing leaves it open): the
// sale is refused before its NFC-e is numbered or sent, so that no document is authorised, and then
// cancelled, for a sale that cannot be posted; the register opened again, it is posted.
TEST_F(LancamentoNFCe, CaixaFechadoRecusaAntesDeEmitir)
{
    abrir();
    ExecuteSQL(QStringLiteral("UPDATE caixa SET fechado = 'S'"), bancoNFCe());
    aut->limparPedidos();
    const ResultadoLancamento r = Lancar(bancoNFCe(), pedido());
    EXPECT_FALSE(r.lancado);
    EXPECT_EQ(r.mensagem, QStringLiteral("O caixa está fechado, verifique!"));
    EXPECT_EQ(aut->pedidos().size(), 0u);
    EXPECT_EQ(contarNFCe(QStringLiteral("SELECT count(*) FROM nfce_documentos")), 0);
    EXPECT_EQ(contarNFCe(QStringLiteral("SELECT count(*) FROM vendas1")), 0);
    EXPECT_EQ(contarNFCe(QStringLiteral("SELECT count(*) FROM tmpvendas2_1")), 2);

    ExecuteSQL(QStringLiteral("UPDATE caixa SET fechado = 'N'"), bancoNFCe());
    const ResultadoLancamento aberto = Lancar(bancoNFCe(), pedido());
    ASSERT_TRUE(aberto.lancado) << qPrintable(aberto.mensagem);
    EXPECT_EQ(documentos(), QStringLiteral("40:FECHADO:%1").arg(aberto.numero));
}

TEST_F(LancamentoNFCe, NumeroDeOutraChaveTomaOProximoTresVezesNoMaximo)
{
    abrir();
    rejeitar(539, "Rejeicao: Duplicidade de NF-e, com diferenca na Chave de Acesso");
    const ResultadoLancamento r = Lancar(bancoNFCe(), pedido());
    ASSERT_TRUE(r.lancado) << qPrintable(r.mensagem);
    EXPECT_EQ(textoNFCe(QStringLiteral("SELECT numero_cfe FROM vendas1 WHERE numero = %1").arg(r.numero)),
              QStringLiteral("41"));
    EXPECT_EQ(documentos(), QStringLiteral("40:DUPLICADO:%1 41:FECHADO:%1").arg(r.numero));

    abrir();
    for (int i = 0; i < 4; ++i) rejeitar(539, "Rejeicao: Duplicidade de NF-e, com diferenca na Chave de Acesso");
    const ResultadoLancamento recusada = Lancar(bancoNFCe(), pedido());
    EXPECT_FALSE(recusada.lancado);
    EXPECT_TRUE(recusada.mensagem.contains(QStringLiteral("Duplicidade"))) << qPrintable(recusada.mensagem);
    EXPECT_EQ(contarNFCe(QStringLiteral("SELECT count(*) FROM nfce_documentos WHERE situacao = 'DUPLICADO'")), 5);
    EXPECT_EQ(contarNFCe(QStringLiteral("SELECT count(*) FROM vendas1")), 1);
}

// The journal row of the authorised document is closed after the commit, outside the transaction that
// holds the product rows; a station that dies between the two leaves it authorised with its sale, and the
// resend closes it without cancelling anything.
TEST_F(LancamentoNFCe, DiarioFechadoDepoisDoCommit)
{
    abrir();
    PedidoLancamento p = pedido();
    QString noCommit, depoisDoCommit;
    p.aoPasso = [&](const char* passo) {
        if (std::string(passo) == "commit")
            noCommit = textoNFCe(QStringLiteral("SELECT situacao FROM nfce_documentos"));
        else if (std::string(passo) == "lancada")
            depoisDoCommit = textoNFCe(QStringLiteral("SELECT situacao FROM nfce_documentos"));
    };
    const ResultadoLancamento r = Lancar(bancoNFCe(), p);
    ASSERT_TRUE(r.lancado) << qPrintable(r.mensagem);
    EXPECT_EQ(noCommit, QStringLiteral("AUTORIZADO"));
    EXPECT_EQ(depoisDoCommit, QStringLiteral("AUTORIZADO"));
    EXPECT_EQ(documentos(), QStringLiteral("40:FECHADO:%1").arg(r.numero));
    EXPECT_TRUE(nfe->Diario().Pendentes().isEmpty());

    // as a station dead right after the commit leaves it
    ExecuteSQL(QStringLiteral("UPDATE nfce_documentos SET situacao = 'AUTORIZADO'"), bancoNFCe());
    aut->limparPedidos();
    const VendaFiscal::ResultadoReenvioNFCe q = reenviar(0);
    EXPECT_EQ(q.fechadas, 1);
    EXPECT_EQ(q.canceladas, 0);
    EXPECT_EQ(aut->pedidosDe("evento"), 0);
    EXPECT_EQ(documentos(), QStringLiteral("40:FECHADO:%1").arg(r.numero));
}

TEST_F(LancamentoNFCe, FalhaDepoisDeAutorizadaCancelaNaHora)
{
    abrir();
    PedidoLancamento p = pedido();
    p.aoPasso = [](const char* passo) {
        if (std::string(passo) == "commit") throw EVenda(QStringLiteral("falha no fim"));
    };
    const ResultadoLancamento r = Lancar(bancoNFCe(), p);
    EXPECT_FALSE(r.lancado);
    EXPECT_TRUE(r.mensagem.contains(QStringLiteral("foi cancelada"))) << qPrintable(r.mensagem);
    EXPECT_EQ(aut->pedidosDe("evento"), 1);
    EXPECT_EQ(contarNFCe(QStringLiteral("SELECT count(*) FROM vendas1")), 0);
    EXPECT_EQ(textoNFCe(QStringLiteral("SELECT situacao FROM nfce_documentos")), QStringLiteral("CANCELADO"));
    EXPECT_TRUE(nfe->Diario().Pendentes().isEmpty());
}

// The same, the authority refusing that cancellation: the sale is told the document is still
// authorised and left to the resend, not that it was cancelled; the document and its journal entry
// stay authorised, and the resend's pass cancels it.
TEST_F(LancamentoNFCe, FalhaDepoisDeAutorizadaComCancelamentoRecusadoFicaParaOReenvio)
{
    abrir();
    PedidoLancamento p = pedido();
    p.aoPasso = [](const char* passo) {
        if (std::string(passo) == "commit") throw EVenda(QStringLiteral("falha no fim"));
    };
    Roteiro recusa;
    recusa.tipo = Roteiro::Tipo::Rejeitar;
    recusa.servico = "evento";
    recusa.cStat = 501;
    recusa.xMotivo = QStringLiteral("Rejeicao: Prazo de Cancelamento superior ao previsto na Legislacao");
    aut->roteiro(recusa);
    const ResultadoLancamento r = Lancar(bancoNFCe(), p);
    EXPECT_FALSE(r.lancado);
    EXPECT_FALSE(r.mensagem.contains(QStringLiteral("foi cancelada"))) << qPrintable(r.mensagem);
    EXPECT_TRUE(r.mensagem.contains(QStringLiteral("não pôde ser cancelada agora"))) << qPrintable(r.mensagem);
    EXPECT_TRUE(r.mensagem.contains(recusa.xMotivo)) << qPrintable(r.mensagem);
    EXPECT_EQ(aut->pedidosDe("evento"), 1);
    const QString chave = textoNFCe(QStringLiteral("SELECT chave FROM nfce_documentos"));
    EXPECT_EQ(textoNFCe(QStringLiteral("SELECT situacao FROM nfce_documentos")), QStringLiteral("AUTORIZADO"));
    EXPECT_TRUE(aut->autorizada(chave));
    TEntradaDiario e;
    ASSERT_TRUE(nfe->Diario().Ler(chave, e));
    EXPECT_NE(e.Estado, kEstadoCancelado);

    const VendaFiscal::ResultadoReenvioNFCe q = reenviar(0);
    EXPECT_EQ(q.canceladas, 1);
    EXPECT_EQ(q.erros, 0);
    EXPECT_EQ(aut->pedidosDe("evento"), 2);
    EXPECT_FALSE(aut->autorizada(chave));
    EXPECT_EQ(textoNFCe(QStringLiteral("SELECT situacao FROM nfce_documentos")), QStringLiteral("CANCELADO"));
}

TEST_F(LancamentoNFCe, ReenvioAssentaOParUmaVez)
{
    abrir();
    semResposta();
    const ResultadoLancamento r = Lancar(bancoNFCe(), pedido());
    ASSERT_TRUE(r.lancado) << qPrintable(r.mensagem);
    const QString chaveB = textoNFCe(QStringLiteral("SELECT chave_nfce FROM vendas1 WHERE numero = %1").arg(r.numero));
    const QString signedB = textoNFCe(QStringLiteral("SELECT xml_transmitido FROM vendas1 WHERE numero = %1").arg(r.numero));

    // the unanswered document reached the authority after all: cancelled; the contingency one sent
    // (by the station's pass, on a connection and component of its own)
    VendaFiscal::TReenvioNFCeEstacao estacao(
        bancoNFCe(),
        [this] {
            auto c = std::make_unique<RIDOzNFe>();
            configurar(*c);
            return c;
        },
        [] { return QStringLiteral("12345678000195"); });
    ASSERT_TRUE(estacao.Passar());
    estacao.Aguardar();
    EXPECT_EQ(estacao.UltimoErro(), QString());
    const VendaFiscal::ResultadoReenvioNFCe p = estacao.Ultimo();
    EXPECT_EQ(p.pares, 2);
    EXPECT_EQ(p.canceladas, 1);
    EXPECT_EQ(p.enviadas, 1);
    EXPECT_EQ(p.erros, 0);
    EXPECT_EQ(textoNFCe(QStringLiteral("SELECT id_status_venda_sem_retorno || ':' || id_status_venda_off FROM "
                                       "vendas_nfce_off")),
              QStringLiteral("5:5"));
    const QString a = QStringLiteral(" FROM vendas1 WHERE numero = %1").arg(r.numeroSemRetorno);
    EXPECT_EQ(comptest::errosEsquema(textoNFCe(QStringLiteral("SELECT xml_cancelado") + a).toUtf8(),
                                     QStringLiteral("procEventoCancNFe_v1.00.xsd")),
              QString());
    const QByteArray proc =
        textoNFCe(QStringLiteral("SELECT xml_transmitido FROM vendas1 WHERE numero = %1").arg(r.numero)).toUtf8();
    EXPECT_EQ(comptest::errosEsquema(proc, QStringLiteral("procNFe_v4.00.xsd")), QString());
    // sent as signed: the printed QR code stands
    EXPECT_TRUE(proc.contains(signedB.mid(signedB.indexOf(QLatin1String("<Signature")), 400).toUtf8()));
    EXPECT_TRUE(aut->autorizada(chaveB));
    EXPECT_EQ(aut->enviosDaChave(chaveB), 1);
    EXPECT_EQ(contarNFCe(QStringLiteral("SELECT count(*) FROM log_vendas_nfce_off WHERE log = 'SEM ERROS'")), 2);
    EXPECT_EQ(documentos(), QStringLiteral("40:CANCELADO:%1 41:FECHADO:%2").arg(r.numeroSemRetorno).arg(r.numero));

    // a second pass finds nothing to do and asks the authority nothing
    aut->limparPedidos();
    const VendaFiscal::ResultadoReenvioNFCe q = reenviar();
    EXPECT_EQ(q.pares, 0);
    EXPECT_EQ(aut->pedidos().size(), 0u);
}

// Two stations' passes over the same pair at once: the first holds the pair while the authority
// keeps its cancellation's answer; the second passes it by without asking the authority anything.
// The first then settles both sides once: one cancellation, one contingency document sent.
TEST_F(LancamentoNFCe, DuasEstacoesReenviandoOMesmoParAoMesmoTempo)
{
    abrir();
    semResposta();
    const ResultadoLancamento r = Lancar(bancoNFCe(), pedido());
    ASSERT_TRUE(r.lancado) << qPrintable(r.mensagem);
    ASSERT_GT(r.numeroSemRetorno, 0);
    const QString chaveB = textoNFCe(QStringLiteral("SELECT chave_nfce FROM vendas1 WHERE numero = %1").arg(r.numero));
    aut->liberarAtrasados();
    aut->limparPedidos();
    Roteiro preso;
    preso.tipo = Roteiro::Tipo::Atrasar;
    preso.servico = "evento";
    preso.atraso = comptest::kAlemDoTempoLimite;
    aut->roteiro(preso);

    auto componente = [this] {
        auto c = std::make_unique<RIDOzNFe>();
        configurar(*c);
        return c;
    };
    VendaFiscal::TReenvioNFCeEstacao primeira(bancoNFCe(), componente, [] { return QStringLiteral("12345678000195"); });
    ASSERT_TRUE(primeira.Passar());
    const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (aut->pedidosDe("evento") == 0 && std::chrono::steady_clock::now() < limite)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(aut->pedidosDe("evento"), 1);

    // the second station, while the first waits for the authority on the pair
    std::unique_ptr<RIDOzNFe> segunda = componente();
    VendaFiscal::PedidoReenvioNFCe p;
    p.cnpj = QStringLiteral("12345678000195");
    p.agora = QDateTime::currentDateTime();
    p.minutosAbertos = 10;
    const VendaFiscal::ResultadoReenvioNFCe s = VendaFiscal::ReenviarNFCe(bancoNFCe(), *segunda, p);
    EXPECT_EQ(s.pares, 0);
    EXPECT_EQ(s.erros, 0);
    EXPECT_EQ(s.canceladas + s.enviadas + s.inutilizadas, 0);
    EXPECT_EQ(aut->pedidosDe("evento"), 1);
    EXPECT_EQ(aut->pedidosDe("autorizacao"), 0);

    primeira.Aguardar();
    aut->liberarAtrasados();
    EXPECT_EQ(primeira.UltimoErro(), QString());
    const VendaFiscal::ResultadoReenvioNFCe a = primeira.Ultimo();
    EXPECT_EQ(a.pares, 2);
    EXPECT_EQ(a.canceladas, 1);
    EXPECT_EQ(a.enviadas, 1);
    EXPECT_EQ(a.erros, 0);
    EXPECT_EQ(textoNFCe(QStringLiteral("SELECT id_status_venda_sem_retorno || ':' || id_status_venda_off FROM "
                                       "vendas_nfce_off")),
              QStringLiteral("5:5"));
    EXPECT_EQ(comptest::errosEsquema(textoNFCe(QStringLiteral("SELECT xml_cancelado FROM vendas1 WHERE numero = %1")
                                                   .arg(r.numeroSemRetorno))
                                         .toUtf8(),
                                     QStringLiteral("procEventoCancNFe_v1.00.xsd")),
              QString());
    EXPECT_EQ(aut->pedidosDe("evento"), 1);
    EXPECT_EQ(aut->enviosDaChave(chaveB), 1);
    EXPECT_TRUE(aut->autorizada(chaveB));
    EXPECT_EQ(contarNFCe(QStringLiteral("SELECT count(*) FROM log_vendas_nfce_off")), 2);
    EXPECT_EQ(documentos(), QStringLiteral("40:CANCELADO:%1 41:FECHADO:%2").arg(r.numeroSemRetorno).arg(r.numero));
}

// A sale whose answer was lost and whose posting stopped, confirmed again by a program whose send
// journal is in another folder while the consultation fails: the station's journal in the database
// holds the document of the same sale, so no second one is sent; the sale goes the contingency way
// with it, and the resend leaves exactly one authorised document for it.
TEST_F(LancamentoNFCe, MesmaVendaDeOutraPastaNaoEAutorizadaDuasVezes)
{
    abrir();
    semResposta();
    PedidoLancamento p = pedido();
    p.aoPasso = [](const char* passo) {
        if (std::string(passo) == "fila") throw EVenda(QStringLiteral("parada"));
    };
    EXPECT_FALSE(Lancar(bancoNFCe(), p).lancado);
    const QString primeira = textoNFCe(QStringLiteral("SELECT chave FROM nfce_documentos WHERE situacao = 'SEM_RESPOSTA'"));
    ASSERT_EQ(primeira.size(), 44);
    EXPECT_TRUE(aut->autorizada(primeira));

    RIDOzNFe outra;
    configurar(outra);
    outra.Configuracoes().Arquivos().SetPathSalvar(dir.filePath(QStringLiteral("OutraPasta")));
    VendaFiscal::EmissorFiscalEstacao emissorOutro(outra);
    Roteiro semConsulta;
    semConsulta.tipo = Roteiro::Tipo::ResetAntes;
    semConsulta.servico = "consulta";
    aut->roteiro(semConsulta);
    const int envios = aut->pedidosDe("autorizacao");
    abrir();
    const ResultadoLancamento r = Lancar(bancoNFCe(), qvrtest::pedidoEstacao1(&emissorOutro));
    ASSERT_TRUE(r.lancado) << qPrintable(r.mensagem);
    EXPECT_EQ(aut->pedidosDe("autorizacao"), envios);
    EXPECT_TRUE(r.aviso.contains(QStringLiteral("segue em contingência"))) << qPrintable(r.aviso);
    EXPECT_EQ(textoNFCe(QStringLiteral("SELECT xml_gerado FROM vendas1 WHERE numero = %1").arg(r.numeroSemRetorno))
                  .contains(primeira),
              true);

    // the resend: the first document cancelled, the contingency one authorised for the posted sale
    const VendaFiscal::ResultadoReenvioNFCe q = reenviar();
    EXPECT_EQ(q.canceladas, 1);
    EXPECT_EQ(q.enviadas, 1);
    EXPECT_FALSE(aut->autorizada(primeira));
    const QString chave = textoNFCe(QStringLiteral("SELECT chave_nfce FROM vendas1 WHERE numero = %1").arg(r.numero));
    EXPECT_TRUE(aut->autorizada(chave));
    int autorizadas = 0;
    for (const QString& k :
         textoNFCe(QStringLiteral("SELECT string_agg(chave, ' ') FROM nfce_documentos WHERE chave IS NOT NULL")).split(u' '))
        autorizadas += aut->autorizada(k) ? 1 : 0;
    EXPECT_EQ(autorizadas, 1);
}

// The start's settling: a row leased to another live program is left to it; once that program is
// gone, its authorised document with no sale is cancelled and listed.
TEST_F(LancamentoNFCe, PartidaLiquidaOQueOutroProgramaDeixouEPoupaOVivo)
{
    abrir();
    PedidoLancamento p = pedido();
    p.aoPasso = [](const char* passo) {
        if (std::string(passo) == "fila") throw EVenda(QStringLiteral("parada"));
    };
    Roteiro semEvento;
    semEvento.tipo = Roteiro::Tipo::ResetAntes;
    semEvento.servico = "evento";
    aut->roteiro(semEvento);
    EXPECT_FALSE(Lancar(bancoNFCe(), p).lancado);
    const QString chave = textoNFCe(QStringLiteral("SELECT chave FROM nfce_documentos WHERE situacao = 'AUTORIZADO'"));
    ASSERT_EQ(chave.size(), 44);
    ASSERT_TRUE(aut->autorizada(chave));

    // another live program holds it
    QSqlDatabase outro = qvrtest::openConnection(QStringLiteral("vendas_nfce_outro_programa"));
    const QString sessao = ValorSQL(QStringLiteral("SELECT pid || ':' || extract(epoch FROM backend_start)::text FROM "
                                                   "pg_stat_activity WHERE pid = pg_backend_pid()"),
                                    {}, outro)
                               .toString();
    ExecuteSQL(QStringLiteral("UPDATE nfce_documentos SET arrendamento = :s WHERE chave = :c"),
               {{":s", sessao}, {":c", chave}}, bancoNFCe());
    EXPECT_EQ(emissor->LiquidarNFCeEstacao(bancoNFCe(), 1), QString());
    EXPECT_TRUE(aut->autorizada(chave));
    EXPECT_EQ(reenviar(0).canceladas, 0);
    EXPECT_TRUE(aut->autorizada(chave));

    // that program gone: the next start cancels it and says so
    outro.close();
    QSqlDatabase::removeDatabase(QStringLiteral("vendas_nfce_outro_programa"));
    for (int i = 0; i < 100 && contarNFCe(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE pid = %1")
                                              .arg(sessao.section(u':', 0, 0))) > 0;
         ++i)
        QThread::msleep(50);
    const QString lista = emissor->LiquidarNFCeEstacao(bancoNFCe(), 1);
    EXPECT_TRUE(lista.contains(chave) && lista.contains(QStringLiteral("foi cancelada"))) << qPrintable(lista);
    EXPECT_FALSE(aut->autorizada(chave));
    EXPECT_EQ(textoNFCe(QStringLiteral("SELECT situacao FROM nfce_documentos WHERE chave = '%1'").arg(chave)),
              QStringLiteral("CANCELADO"));
    EXPECT_EQ(emissor->LiquidarNFCeEstacao(bancoNFCe(), 1), QString());
}

// The pass's table: the unanswered side's stored status and what the authority holds of its
// document give its new status and the requests made (the contingency side is sent each time).
TEST_F(LancamentoNFCe, ReenvioTabelaDeSituacoes)
{
    struct Caso {
        const char* nome;
        bool chegou;           // the unanswered document reached the authority
        int situacao;          // ID_STATUS_VENDA_SEM_RETORNO before the pass
        bool canceladoGravado; // XML_CANCELADO already stored
        bool inutilizado;      // the number's journal row already voided (its CNPJ and series)
        int esperada;          // after the pass
        int eventos, inutilizacoes;
        bool canceladoAntes = false; // cancelled at the authority by another station's pass, its recording lost
        bool guardaEvento = false;   // the pass stores the registered cancellation in XML_CANCELADO
    };
    const Caso casos[] = {
        {"authorised after all: cancelled", true, 1, false, false, 5, 1, 0, false, true},
        {"authorised, marked corrected: cancelled", true, 2, false, false, 5, 1, 0, false, true},
        {"authorised, cancellation stored: closed", true, 2, true, false, 5, 0, 0},
        {"never arrived: voided", false, 1, false, false, 5, 0, 1},
        {"never arrived, void on record: closed", false, 4, false, true, 5, 0, 0},
        {"concluded: never taken again", true, 5, false, false, 5, 0, 0},
        {"cancelled by another station's pass whose recording was lost: its event kept, none sent", true, 1, false, false,
         5, 0, 0, true, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        abrir();
        if (c.chegou) semResposta();
        else nuncaChega();
        const ResultadoLancamento r = Lancar(bancoNFCe(), pedido());
        ASSERT_TRUE(r.lancado) << qPrintable(r.mensagem);
        ASSERT_GT(r.numeroSemRetorno, 0);
        const QString a = QString::number(r.numeroSemRetorno);
        ExecuteSQL(QStringLiteral("UPDATE vendas_nfce_off SET id_status_venda_sem_retorno = %1 WHERE "
                                  "numero_venda_sem_retorno = %2")
                       .arg(c.situacao)
                       .arg(a),
                   bancoNFCe());
        if (c.canceladoGravado)
            ExecuteSQL(QStringLiteral("UPDATE vendas1 SET xml_cancelado = '<cancelado/>' WHERE numero = %1").arg(a), bancoNFCe());
        if (c.inutilizado)
            ExecuteSQL(QStringLiteral("UPDATE nfce_documentos SET situacao = 'INUTILIZADO' WHERE modelo = 65 AND numero = "
                                      "(SELECT numero_cfe FROM vendas1 WHERE numero = %1)")
                           .arg(a),
                       bancoNFCe());
        if (c.canceladoAntes) {
            auto outra = std::make_unique<RIDOzNFe>();
            configurar(*outra);
            QString recusa;
            VendaFiscal::CancelarNFCeAutorizada(
                *outra, textoNFCe(QStringLiteral("SELECT xml_gerado FROM vendas1 WHERE numero = %1").arg(a)), &recusa);
            ASSERT_EQ(recusa, QString());
        }
        aut->limparPedidos();
        const VendaFiscal::ResultadoReenvioNFCe q = reenviar();
        EXPECT_EQ(q.erros, 0);
        const QByteArray cancelado =
            textoNFCe(QStringLiteral("SELECT COALESCE(xml_cancelado, '') FROM vendas1 WHERE numero = %1").arg(a)).toUtf8();
        if (c.guardaEvento)
            EXPECT_EQ(comptest::errosEsquema(cancelado, QStringLiteral("procEventoCancNFe_v1.00.xsd")), QString());
        EXPECT_EQ(contarNFCe(QStringLiteral("SELECT id_status_venda_sem_retorno FROM vendas_nfce_off WHERE "
                                            "numero_venda_sem_retorno = %1")
                                 .arg(a)),
                  c.esperada);
        EXPECT_EQ(aut->pedidosDe("evento"), c.eventos);
        EXPECT_EQ(aut->pedidosDe("inutilizacao"), c.inutilizacoes);
        EXPECT_EQ(contarNFCe(QStringLiteral("SELECT id_status_venda_off FROM vendas_nfce_off WHERE "
                                            "numero_venda_sem_retorno = %1")
                                 .arg(a)),
                  5);
    }
}

TEST_F(LancamentoNFCe, ReenvioInutilizaONumeroSemDocumentoECancelaOSemVenda)
{
    // a refused sale leaves its number to be voided, once
    abrir();
    rejeitar(778, "Rejeicao: Informado NCM inexistente");
    ASSERT_FALSE(Lancar(bancoNFCe(), pedido()).lancado);
    // an authorised document whose posting failed and whose cancellation got no answer
    abrir();
    PedidoLancamento p = pedido();
    p.aoPasso = [](const char* passo) {
        if (std::string(passo) == "commit") throw EVenda(QStringLiteral("falha no fim"));
    };
    Roteiro semEvento;
    semEvento.tipo = Roteiro::Tipo::ResetAntes;
    semEvento.servico = "evento";
    aut->roteiro(semEvento);
    const ResultadoLancamento r = Lancar(bancoNFCe(), p);
    EXPECT_FALSE(r.lancado);
    EXPECT_TRUE(r.mensagem.contains(QStringLiteral("não pôde ser cancelada"))) << qPrintable(r.mensagem);
    EXPECT_EQ(documentos(), QStringLiteral("40:RECUSADO:%1 41:AUTORIZADO:%2")
                                .arg(textoNFCe(QStringLiteral("SELECT numero_venda FROM nfce_documentos WHERE numero = 40")))
                                .arg(textoNFCe(QStringLiteral("SELECT numero_venda FROM nfce_documentos WHERE numero = 41"))));

    const VendaFiscal::ResultadoReenvioNFCe q = reenviar(0);
    EXPECT_EQ(q.inutilizadas, 1);
    EXPECT_EQ(q.canceladas, 1);
    EXPECT_EQ(q.erros, 0);
    EXPECT_EQ(textoNFCe(QStringLiteral("SELECT string_agg(numero || ':' || situacao, ' ' ORDER BY numero) FROM "
                                       "nfce_documentos")),
              QStringLiteral("40:INUTILIZADO 41:CANCELADO"));
    EXPECT_EQ(textoNFCe(QStringLiteral("SELECT numero_inicio || '-' || numero_fim FROM numeracao_inutilizada_nfce")),
              QStringLiteral("40-40"));
    aut->limparPedidos();
    EXPECT_EQ(reenviar(0).inutilizadas, 0);
    EXPECT_EQ(aut->pedidos().size(), 0u);
}

// A pass whose request reached the authority and whose answer was lost: settled once, by that
// pass or by the next. A void is sent again by the next pass (the row stays as it was meanwhile)
// and the authority's 563 settles it, kept with the request and that answer; a cancellation and
// the contingency document are settled at once by the component's consultation, nothing sent
// twice: one cancellation event registered and stored, the contingency document authorised once.
TEST_F(LancamentoNFCe, ReenvioComRespostaPerdidaAssentaNoPassoSeguinte)
{
    struct Caso {
        const char* nome;
        bool chegou;         // the unanswered document reached the authority
        const char* servico; // the pass's request whose answer is lost
        const char* depoisDoPrimeiro; // both sides' statuses after the pass that lost the answer
        int erros;                    // that pass's errors
        int pedidos;                  // requests of that service over both passes
    };
    const Caso casos[] = {
        {"void of the number", false, "inutilizacao", "1:5", 1, 2},
        {"cancellation of the unanswered document", true, "evento", "5:5", 0, 1},
        {"the contingency document", true, "autorizacao", "5:5", 0, 1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        abrir();
        if (c.chegou) semResposta();
        else nuncaChega();
        const ResultadoLancamento r = Lancar(bancoNFCe(), pedido());
        ASSERT_TRUE(r.lancado) << qPrintable(r.mensagem);
        ASSERT_GT(r.numeroSemRetorno, 0);
        aut->liberarAtrasados();
        aut->limparPedidos();
        QStringList autorizadas = aut->autorizadas();
        const QString a = QString::number(r.numeroSemRetorno), b = QString::number(r.numero);
        const QString chaveA = textoNFCe(QStringLiteral("SELECT substring(xml_gerado FROM 'Id=\"NFe([0-9]{44})') FROM "
                                                        "vendas1 WHERE numero = %1").arg(a));
        const QString chaveB = textoNFCe(QStringLiteral("SELECT chave_nfce FROM vendas1 WHERE numero = %1").arg(b));
        const QString situacao = QStringLiteral("SELECT id_status_venda_sem_retorno || ':' || id_status_venda_off FROM "
                                                "vendas_nfce_off WHERE numero_venda_sem_retorno = %1").arg(a);
        Roteiro perdida;
        perdida.tipo = Roteiro::Tipo::ResetDepois;
        perdida.servico = c.servico;
        aut->roteiro(perdida);
        const VendaFiscal::ResultadoReenvioNFCe p1 = reenviar();
        EXPECT_EQ(p1.erros, c.erros);
        EXPECT_EQ(textoNFCe(situacao), QLatin1String(c.depoisDoPrimeiro));
        EXPECT_EQ(contarNFCe(QStringLiteral("SELECT count(*) FROM log_vendas_nfce_off WHERE log LIKE 'Erro:%12030 - %' AND "
                                            "numero_venda_sem_retorno = %1")
                                 .arg(a)),
                  c.erros);

        const VendaFiscal::ResultadoReenvioNFCe p2 = reenviar();
        EXPECT_EQ(p2.erros, 0);
        EXPECT_EQ(textoNFCe(situacao), QStringLiteral("5:5"));
        EXPECT_EQ(aut->pedidosDe(c.servico), c.pedidos);
        // the authority holds one document of the purchase, authorised once
        autorizadas << chaveB;
        autorizadas.removeAll(chaveA);
        autorizadas.sort();
        EXPECT_EQ(aut->autorizadas(), autorizadas);
        EXPECT_EQ(aut->enviosDaChave(chaveB), 1);
        const QByteArray proc = textoNFCe(QStringLiteral("SELECT xml_transmitido FROM vendas1 WHERE numero = %1").arg(b)).toUtf8();
        EXPECT_EQ(comptest::errosEsquema(proc, QStringLiteral("procNFe_v4.00.xsd")), QString());
        EXPECT_FALSE(textoNFCe(QStringLiteral("SELECT protocolo_nfce FROM vendas1 WHERE numero = %1").arg(b)).isEmpty());
        const QString numeroA = textoNFCe(QStringLiteral("SELECT numero_cfe FROM vendas1 WHERE numero = %1").arg(a));
        if (c.chegou) {
            EXPECT_EQ(comptest::errosEsquema(textoNFCe(QStringLiteral("SELECT xml_cancelado FROM vendas1 WHERE numero = %1")
                                                           .arg(a))
                                                 .toUtf8(),
                                             QStringLiteral("procEventoCancNFe_v1.00.xsd")),
                      QString());
            EXPECT_EQ(contarNFCe(QStringLiteral("SELECT count(*) FROM numeracao_inutilizada_nfce WHERE numero_inicio = %1")
                                     .arg(numeroA)),
                      0);
        } else {
            EXPECT_EQ(textoNFCe(QStringLiteral("SELECT situacao FROM nfce_documentos WHERE chave = '%1'").arg(chaveA)),
                      QStringLiteral("INUTILIZADO"));
            const QByteArray inut =
                textoNFCe(QStringLiteral("SELECT string_agg(xml, '') FROM numeracao_inutilizada_nfce WHERE numero_inicio = "
                                         "%1 AND numero_fim = %1")
                              .arg(numeroA))
                    .toUtf8();
            EXPECT_EQ(comptest::errosEsquema(inut, QStringLiteral("procInutNFe_v4.00.xsd")), QString());
            EXPECT_TRUE(inut.contains("<cStat>563</cStat>")) << inut.constData();
        }
    }
}

// The rows left open over the limit, the pass's answer lost: the refused number's void is sent
// again by the next pass and settled by the 563; the authorised document with no sale is cancelled
// by that pass, the lost answer taken from the consultation, one event sent.
TEST_F(LancamentoNFCe, ReenvioDeAbertosComRespostaPerdida)
{
    abrir();
    rejeitar(778, "Rejeicao: Informado NCM inexistente");
    ASSERT_FALSE(Lancar(bancoNFCe(), pedido()).lancado);
    abrir();
    PedidoLancamento p = pedido();
    p.aoPasso = [](const char* passo) {
        if (std::string(passo) == "commit") throw EVenda(QStringLiteral("falha no fim"));
    };
    Roteiro semEvento;
    semEvento.tipo = Roteiro::Tipo::ResetAntes;
    semEvento.servico = "evento";
    aut->roteiro(semEvento);
    EXPECT_FALSE(Lancar(bancoNFCe(), p).lancado);
    const QString chave = textoNFCe(QStringLiteral("SELECT chave FROM nfce_documentos WHERE numero = 41"));
    ASSERT_TRUE(aut->autorizada(chave));
    aut->limparPedidos();

    for (const char* servico : {"inutilizacao", "evento"}) {
        Roteiro perdida;
        perdida.tipo = Roteiro::Tipo::ResetDepois;
        perdida.servico = servico;
        aut->roteiro(perdida);
    }
    const VendaFiscal::ResultadoReenvioNFCe q = reenviar(0);
    EXPECT_EQ(q.erros, 1);
    EXPECT_EQ(q.canceladas, 1);
    EXPECT_EQ(documentos().section(u' ', 1), QStringLiteral("41:CANCELADO:%1")
                                                  .arg(textoNFCe(QStringLiteral("SELECT numero_venda FROM nfce_documentos WHERE numero = 41"))));
    EXPECT_EQ(textoNFCe(QStringLiteral("SELECT situacao FROM nfce_documentos WHERE numero = 40")), QStringLiteral("RECUSADO"));
    EXPECT_FALSE(aut->autorizada(chave));
    EXPECT_EQ(comptest::errosEsquema(
                  textoNFCe(QStringLiteral("SELECT xml_retorno FROM nfce_documentos WHERE numero = 41")).toUtf8(),
                  QStringLiteral("procEventoCancNFe_v1.00.xsd")),
              QString());

    const VendaFiscal::ResultadoReenvioNFCe q2 = reenviar(0);
    EXPECT_EQ(q2.erros, 0);
    EXPECT_EQ(q2.inutilizadas, 1);
    EXPECT_EQ(textoNFCe(QStringLiteral("SELECT string_agg(numero || ':' || situacao, ' ' ORDER BY numero) FROM "
                                       "nfce_documentos")),
              QStringLiteral("40:INUTILIZADO 41:CANCELADO"));
    const QByteArray inut = textoNFCe(QStringLiteral("SELECT string_agg(numero_inicio || '-' || numero_fim || ' ' || xml, '') "
                                                     "FROM numeracao_inutilizada_nfce")).toUtf8();
    EXPECT_TRUE(inut.startsWith("40-40 ")) << inut.left(20).constData();
    EXPECT_EQ(comptest::errosEsquema(inut.mid(6), QStringLiteral("procInutNFe_v4.00.xsd")), QString());
    EXPECT_EQ(aut->pedidosDe("inutilizacao"), 2);
    EXPECT_EQ(aut->pedidosDe("evento"), 1);
    aut->limparPedidos();
    EXPECT_EQ(reenviar(0).inutilizadas + reenviar(0).canceladas, 0);
    EXPECT_EQ(aut->pedidos().size(), 0u);
}

// A void this station got (102, its file kept) whose recording was lost, the pass's transaction
// failing: the next pass gets 563 and records the void the station's file holds, with its
// protocol, not the rejection.
TEST_F(LancamentoNFCe, ReenvioGravaAInutilizacaoQueAEstacaoGuardou)
{
    nfe->Configuracoes().Arquivos().Salvar = true;
    abrir();
    nuncaChega();
    const ResultadoLancamento r = Lancar(bancoNFCe(), pedido());
    ASSERT_TRUE(r.lancado) << qPrintable(r.mensagem);
    const QString chave = textoNFCe(QStringLiteral("SELECT substring(xml_gerado FROM 'Id=\"NFe([0-9]{44})') FROM vendas1 "
                                                   "WHERE numero = %1").arg(r.numeroSemRetorno));
    const int numero = chave.mid(25, 9).toInt();
    ASSERT_TRUE(nfe->Inutilizar(QStringLiteral("12345678000195"), kJustificativaContingenciaNFCe, 2000 + chave.mid(2, 2).toInt(),
                                7, numero, numero));
    const QString protocolo = nfe->WebServices().Inutilizacao().Protocolo;
    ASSERT_FALSE(protocolo.isEmpty());
    ASSERT_TRUE(QFile::exists(nfe->WebServices().Inutilizacao().NomeArquivo));

    const VendaFiscal::ResultadoReenvioNFCe q = reenviar();
    EXPECT_EQ(q.erros, 0);
    EXPECT_EQ(q.inutilizadas, 1);
    EXPECT_EQ(aut->pedidosDe("inutilizacao"), 2);
    EXPECT_EQ(textoNFCe(QStringLiteral("SELECT id_status_venda_sem_retorno FROM vendas_nfce_off")), QStringLiteral("5"));
    EXPECT_EQ(textoNFCe(QStringLiteral("SELECT numero_inicio || '-' || numero_fim || ':' || protocolo FROM "
                                       "numeracao_inutilizada_nfce")),
              QStringLiteral("%1-%1:%2").arg(numero).arg(protocolo));
    const QByteArray xml = textoNFCe(QStringLiteral("SELECT xml FROM numeracao_inutilizada_nfce")).toUtf8();
    EXPECT_EQ(comptest::errosEsquema(xml, QStringLiteral("procInutNFe_v4.00.xsd")), QString());
    EXPECT_TRUE(xml.contains("<cStat>102</cStat>") && xml.contains("<nProt>" + protocolo.toLatin1() + "</nProt>"))
        << xml.right(600).constData();
}

TEST_F(LancamentoNFCe, VendaNaoFiscalTransformadaEmNFCe)
{
    qvrtest::abrirVenda(bancoNFCe(), 1, QDate::currentDate(), QStringLiteral("V"),
                        {{101, "3", "10.00", "30.00"}, {102, "2", "5.00", "10.00"}}, "2.00", QStringLiteral("P"));
    ExecuteSQL(QStringLiteral("UPDATE tmpvendas2_1 SET ncm = '22030000', codigo_cfop = 1"), bancoNFCe());
    const ResultadoLancamento r = Lancar(bancoNFCe(), pedido());
    ASSERT_TRUE(r.lancado) << qPrintable(r.mensagem);

    const auto c = VendaFiscal::GerarVendaFiscal(bancoNFCe(), emissor.get(), 1, r.numero);
    ASSERT_TRUE(c.convertida) << qPrintable(c.mensagem);
    const QString where = QStringLiteral(" FROM vendas1 WHERE numero = %1").arg(r.numero);
    EXPECT_EQ(textoNFCe(QStringLiteral("SELECT np || lancado || numero_cfe") + where), QStringLiteral("NS40"));
    const QByteArray proc = textoNFCe(QStringLiteral("SELECT xml_transmitido") + where).toUtf8();
    EXPECT_EQ(comptest::errosEsquema(proc, QStringLiteral("procNFe_v4.00.xsd")), QString());
    // the document carries the discount the posting spread over the stored rows
    EXPECT_TRUE(proc.contains("<vDesc>2.00</vDesc>")) << proc.constData();
    EXPECT_EQ(documentos(), QStringLiteral("40:FECHADO:%1").arg(r.numero));
    EXPECT_EQ(VendaFiscal::GerarVendaFiscal(bancoNFCe(), emissor.get(), 1, r.numero).mensagem,
              QStringLiteral("Está Venda já é fiscal!"));

    // a reversed sale stays as it is; a sale without answer writes nothing
    abrir();
    ExecuteSQL(QStringLiteral("UPDATE tmpvendas1_1 SET np = 'P'"), bancoNFCe());
    const ResultadoLancamento r2 = Lancar(bancoNFCe(), pedido());
    ASSERT_TRUE(r2.lancado) << qPrintable(r2.mensagem);
    semResposta();
    const auto sem = VendaFiscal::GerarVendaFiscal(bancoNFCe(), emissor.get(), 1, r2.numero);
    EXPECT_FALSE(sem.convertida);
    EXPECT_TRUE(sem.mensagem.contains(QStringLiteral("não teve resposta"))) << qPrintable(sem.mensagem);
    EXPECT_EQ(textoNFCe(QStringLiteral("SELECT np || COALESCE(numero_cfe, 0) FROM vendas1 WHERE numero = %1").arg(r2.numero)),
              QStringLiteral("P0"));
    ASSERT_TRUE(Estornar(bancoNFCe(), estorno(r2.numero)).estornado);
    EXPECT_TRUE(VendaFiscal::GerarVendaFiscal(bancoNFCe(), emissor.get(), 1, r2.numero)
                    .mensagem.contains(QStringLiteral("estornada")));
}

// A sale paid with store credit, posted at the counter as an NFC-e or posted without one and turned
// into one later: the document declares what was paid (the cash handed over, the store credit used,
// the change, also the one kept as new credit), no means below zero, the means less the change
// being the note's total, valid against the schema; the sale keeps the figures it stored.
TEST_F(LancamentoNFCe, ValeCompraComTrocoDeclaradoComoPago)
{
    const auto meios = [](const QByteArray& xml) {
        QStringList r;
        Currency soma;
        static const QRegularExpression pag(QStringLiteral("<detPag>.*?<tPag>(\\d+)</tPag>.*?<vPag>([-0-9.]+)</vPag>"));
        for (auto m = pag.globalMatch(QString::fromUtf8(xml)); m.hasNext();) {
            const auto x = m.next();
            r << x.captured(1) + QLatin1Char(':') + x.captured(2);
            soma += Currency::fromString(x.captured(2));
        }
        const auto tag = [&](const char* nome) {
            const auto m = QRegularExpression(QStringLiteral("<%1>([-0-9.]+)</%1>").arg(QLatin1String(nome)))
                               .match(QString::fromUtf8(xml));
            return m.hasMatch() ? m.captured(1) : QStringLiteral("0");
        };
        const Currency troco = Currency::fromString(tag("vTroco"));
        EXPECT_EQ((soma - troco).toString(2), Currency::fromString(tag("vNF")).toString(2)) << xml.constData();
        return r.join(QLatin1Char(' ')) + QStringLiteral(" troco ") + tag("vTroco");
    };
    const struct {
        const char* nome;
        const char* dinheiro;
        const char* vale;
        bool gerarCredito;
        const char* meios;      // the document's payments
        const char* gravados;   // the sale's vale_compra, credito_compra_gerado, troco and the customer's credit
    } casos[] = {
        {"change kept as credit, above the credit used", "100.00", "10.00", true, "01:100.00 12:10.00 troco 70.00",
         "-60.00|70.00|0.00|70.00"},
        {"change kept as credit, below the credit used", "20.00", "30.00", true, "01:20.00 12:30.00 troco 10.00",
         "20.00|10.00|0.00|10.00"},
        {"change paid out", "100.00", "10.00", false, "01:100.00 12:10.00 troco 70.00", "10.00|0.00|70.00|0.00"},
        {"no change", "30.00", "10.00", false, "01:30.00 12:10.00 troco 0", "10.00|0.00|0.00|0.00"},
        {"cash sale", "50.00", "0", false, "01:50.00 troco 10.00", "0.00|0.00|10.00|0.00"},
    };
    for (const char* np : {"N", "P"}) {
        for (const auto& k : casos) {
            SCOPED_TRACE(std::string(k.nome) + " " + np);
            const Currency vale = Currency::fromString(QString::fromLatin1(k.vale));
            // the customer's credit is the store credit the payment offers
            ExecuteSQL(QStringLiteral("UPDATE clientes SET credito_compra = CAST(:v AS numeric) WHERE codigo = 1"),
                       {{":v", vale.toString(2)}}, bancoNFCe());
            abrir();
            const Currency troco = Currency::fromString(QString::fromLatin1(k.dinheiro)) + vale - Currency::fromInt(40);
            ExecuteSQL(QStringLiteral("UPDATE tmpvendas1_1 SET np = :np, dinheiro = CAST(:d AS numeric), vale_compra = "
                                      "CAST(:v AS numeric), troco = CAST(:t AS numeric)"),
                       {{":np", QString::fromLatin1(np)}, {":d", QString::fromLatin1(k.dinheiro)}, {":v", vale.toString(2)},
                        {":t", troco.toString(2)}},
                       bancoNFCe());
            PedidoLancamento p = pedido();
            p.gerarCreditoComTroco = k.gerarCredito;
            const ResultadoLancamento r = Lancar(bancoNFCe(), p);
            ASSERT_TRUE(r.lancado) << qPrintable(r.mensagem);
            if (*np == 'P') {
                const auto c = VendaFiscal::GerarVendaFiscal(bancoNFCe(), emissor.get(), 1, r.numero);
                ASSERT_TRUE(c.convertida) << qPrintable(c.mensagem);
            }
            const QString where = QStringLiteral(" FROM vendas1 WHERE numero = %1").arg(r.numero);
            const QByteArray proc = textoNFCe(QStringLiteral("SELECT xml_transmitido") + where).toUtf8();
            EXPECT_EQ(comptest::errosEsquema(proc, QStringLiteral("procNFe_v4.00.xsd")), QString());
            EXPECT_EQ(meios(proc), QString::fromLatin1(k.meios));
            EXPECT_EQ(textoNFCe(QStringLiteral("SELECT vale_compra || '|' || credito_compra_gerado || '|' || troco || '|' || "
                                               "(SELECT credito_compra FROM clientes WHERE codigo = 1)") +
                                where),
                      QString::fromLatin1(k.gravados));
        }
    }
}

TEST_F(LancamentoNFCe, NumerosDeDuasEstacoesNuncaSeRepetem)
{
    // with no row yet, the series continues from the highest key its sales hold
    ExecuteSQL(QStringLiteral("INSERT INTO vendas1 (numero, np, lancado, chave_nfce) VALUES (9001, 'N', 'S', "
                              "'35260312345678000195650070000001231000000011'), (9002, 'N', 'S', "
                              "'35260312345678000195650080000009991000000011')"),
               bancoNFCe());
    EXPECT_EQ(VendaFiscal::ReservarNumeroNFCe(bancoNFCe(), QStringLiteral("12345678000195"), 7, 40, 1, 1).numero, 124);
    EXPECT_EQ(VendaFiscal::ReservarNumeroNFCe(bancoNFCe(), QStringLiteral("12345678000195"), 9, 40, 1, 1).numero, 40);

    std::vector<int> numeros[2];
    std::vector<std::thread> ts;
    for (int e = 0; e < 2; ++e)
        ts.emplace_back([e, &numeros] {
            const QString nome = QStringLiteral("nfce_estacao_%1").arg(e);
            {
                QSqlDatabase db = qvrtest::openConnection(nome);
                for (int i = 0; i < 50; ++i)
                    numeros[e].push_back(
                        VendaFiscal::ReservarNumeroNFCe(db, QStringLiteral("12345678000195"), 7, 1, e + 1, i).numero);
            }
            QSqlDatabase::removeDatabase(nome);
        });
    for (auto& t : ts) t.join();
    std::set<int> todos(numeros[0].begin(), numeros[0].end());
    todos.insert(numeros[1].begin(), numeros[1].end());
    EXPECT_EQ(todos.size(), 100u);
    EXPECT_EQ(*todos.begin(), 125);
    EXPECT_EQ(*todos.rbegin(), 224);
}

}  // namespace

// At the counter, the payment confirmed by Esc posts the sale with its authorised NFC-e, and the
// screen and the main window's status bar say it was posted, with its number.
TEST_F(LancamentoNFCe, EscNoPagamentoLancaComNFCeEDizQueLancou)
{
    platform::ScriptedMessageBox caixas;
    funcoes::vParametrosEstacao = QStringLiteral("1");
    UFuncoesCaixa::vNumeroCaixa = 1;
    UFuncoesCaixa::vTurno = 1;
    ExecuteSQL(QStringLiteral("DELETE FROM parametros_venda WHERE estacao = 1; DELETE FROM parametros_gerais_movimento WHERE "
                              "estacao = 1; INSERT INTO parametros_venda (estacao, iniciar_venda_tipo, iniciar_codigo_cliente, "
                              "codigo_cliente, iniciar_codigo_vendedor, codigo_vendedor, controlar_cartoes) VALUES (1, 'V', "
                              "'S', 1, 'S', 1, 'N'); INSERT INTO parametros_gerais_movimento (estacao, modo_arredondamento) "
                              "VALUES (1, 'A'); UPDATE produtos SET preco_vista = 12.50, preco_prazo = 12.50, codigo_perfil_fiscal = 1 "
                              "WHERE codigo = 101"),
               bancoNFCe());
    UFuncoesVendas::LimparTabelasTMP(TabelasVenda(1), bancoNFCe());
    QMainWindow principal;
    auto* mdi = new QMdiArea;
    principal.setCentralWidget(mdi);
    principal.resize(1366, 768);
    principal.show();
    QApplication::setActiveWindow(&principal);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&principal));
    auto* t = new TelaVenda::TFrmInclusaoVendas(bancoNFCe());
    t->vNFCe = true;
    PagamentoVenda::LigarPagamento(*t, emissor.get());
    funcoes::MostrarNaAreaMdi(mdi, t);
    QWindow* janela = principal.windowHandle();
    QTRY_COMPARE(QApplication::focusWidget(), t->EditCodigoProduto());
    QTest::keyClicks(t->EditCodigoProduto(), QStringLiteral("101"));
    QTest::keyClick(t->EditCodigoProduto(), Qt::Key_Return);
    ASSERT_EQ(t->Venda().Itens().size(), 1u);
    ASSERT_EQ(t->Venda().Cabecalho().np, QStringLiteral("N"));
    QTest::qWait(50);
    QTimer::singleShot(0, [&] {
        for (Qt::Key k : {Qt::Key_2, Qt::Key_0}) QTest::keyClick(janela, k);
        QTest::keyClick(janela, Qt::Key_Return);
        QTest::keyClick(janela, Qt::Key_Escape);
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<PagamentoVenda::TFrmInclusaoVendas2*>(w); d && d->isVisible()) d->done(QDialog::Rejected);
    });
    QTest::keyClick(t->EditCodigoProduto(), Qt::Key_P, Qt::AltModifier);
    const QString numero = textoNFCe(QStringLiteral("SELECT max(numero) FROM vendas1"));
    ASSERT_FALSE(numero.isEmpty());
    const QString where = QStringLiteral(" FROM vendas1 WHERE numero = %1").arg(numero);
    EXPECT_EQ(textoNFCe(QStringLiteral("SELECT lancado || np || '|' || total || '|' || dinheiro || '|' || troco") + where),
              QStringLiteral("SN|12.50|20.00|7.50"));
    EXPECT_EQ(textoNFCe(QStringLiteral("SELECT length(chave_nfce)") + where), QStringLiteral("44"));
    EXPECT_EQ(documentos(), QStringLiteral("40:FECHADO:%1").arg(numero));
    EXPECT_TRUE(t->LBAviso()->text().startsWith(QStringLiteral("Venda nº %1 lançada").arg(numero)))
        << t->LBAviso()->text().toStdString();
    EXPECT_EQ(principal.statusBar()->currentMessage(), t->LBAviso()->text());
    t->close();
}

