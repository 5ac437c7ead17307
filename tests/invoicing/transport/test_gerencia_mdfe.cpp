// The MDF-e desk against the loopback authority on a real database: generated from its rows, sent as
// a batch of one polled for its receipt, cancelled (justification of 15 characters or more) and
// closed at its first unloading municipality, each only while authorised and open.

#include "apoio_transporte.h"
#include "component/mdfe_componente_apoio.h"

#include "fiscal/framework/dfeutil.h"
#include "fiscal/print/damdfe/damdferl.h"
#include "fiscal/print/vinculo/impressaodamdfe.h"
#include "invoicing/transport/entrada_mdfe.h"
#include "invoicing/transport/impressao_gerencia.h"
#include "invoicing/transport/lista_transporte.h"
#include "invoicing/transport/gerencia_mdfe.h"
#include "invoicing/transport/ui/frm_gerenciar_transporte.h"
#include "platform/messagebox.h"
#include "platform/printers.h"
#include "support/proxy_commit.h"
#include "platform/report/pintor.h"
#include "platform/report/saida.h"
#include "platform/report/ui/janelas.h"
#include "shell/funcoes_sql.h"
#include "support/autoridade/autoridade.h"
#include "support/smtp/smtp_standin.h"
#include "support/testdb.h"

#include <QCoreApplication>
#include <QDir>
#include <QDateEdit>
#include <QFile>
#include <QMutex>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace transportdesk;
using Tipo = ResultadoTransporte::Tipo;

namespace {

const qvrtest::TestCerts& certsMDFe()
{
    static const std::string d =
        (QDir::tempPath() + QStringLiteral("/qvr-gerencia-mdfe-certs-%1").arg(QCoreApplication::applicationPid())).toStdString();
    return qvrtest::testCerts(d);
}

class GerenciaMDFeTeste : public ::testing::Test {
protected:
    void SetUp() override
    {
        aut = std::make_unique<qvrtest::AutoridadeFiscal>(certsMDFe(), transporttest::RaizFontes()
                                                                       + QStringLiteral("/data/schemas/nfe-PL_009_V4"));
        aut->start();
        tabela = dir.filePath(QStringLiteral("VIRaServicosMDFe.ini"));
        aut->escreverTabela(transporttest::RaizFontes() + QStringLiteral("/data/endpoints/VIRaServicosMDFe.ini"), tabela);
        transporttest::ConfigurarMDFe(mdfe, certsMDFe(), tabela, dir.filePath(QStringLiteral("Docs")));
        db = qvrtest::openConnection(QStringLiteral("gerencia_mdfe"));
        transporttest::PrepararBase(db);
        diario = std::make_unique<nfedesk::DiarioOperacoes>(qvrtest::openConnection(QStringLiteral("gerencia_mdfe_diario")), 1,
                                                            QStringLiteral("TESTE"));
        gerencia = std::make_unique<GerenciaMDFe>(db, *diario, mdfe, *LerEmitente(db, transporttest::kEstacao));
    }
    void TearDown() override { aut->stop(); }

    void autorizado(int numero)
    {
        transporttest::InserirMDFe(db, numero);
        const ResultadoTransporte g = gerencia->Gerar(numero);
        ASSERT_EQ(g.tipo, Tipo::Gerado) << g.mensagem.toStdString();
        const ResultadoTransporte t = gerencia->Transmitir(numero);
        ASSERT_EQ(t.tipo, Tipo::Autorizado) << t.mensagem.toStdString();
    }
    QVariant coluna(int numero, const QString& c)
    {
        return funcoes::ValorSQL(QStringLiteral("SELECT %1 FROM mdfe WHERE numero = :pN").arg(c), {{QStringLiteral(":pN"), numero}}, db);
    }
    int abertas()
    {
        return funcoes::ValorSQL(QStringLiteral("SELECT count(*) FROM nfe_operacoes WHERE aberta = 'S' AND modelo = 58"), {}, db).toInt();
    }
    // The authority's next request of that service answered (or lost) as the script says.
    void roteiro(qvrtest::Roteiro::Tipo tipo, const char* servico)
    {
        qvrtest::Roteiro r;
        r.tipo = tipo;
        r.servico = servico;
        aut->roteiro(r);
    }

    QTemporaryDir dir;
    std::unique_ptr<qvrtest::AutoridadeFiscal> aut;
    QString tabela;
    RIDOzMDFe mdfe;
    QSqlDatabase db;
    std::unique_ptr<nfedesk::DiarioOperacoes> diario;
    std::unique_ptr<GerenciaMDFe> gerencia;
};

TEST_F(GerenciaMDFeTeste, TransmitidoEmLoteDeUmEEncerrado)
{
    autorizado(20);
    EXPECT_EQ(coluna(20, QStringLiteral("status")).toString(), QStringLiteral("Autorizado o uso do MDF-e"));
    const QByteArray proc = coluna(20, QStringLiteral("arquivo_transmitido")).toString().toUtf8();
    EXPECT_EQ(mdfetest::errosEsquema(proc, QStringLiteral("procMDFe_v3.00.xsd")), QString());
    EXPECT_EQ(mdfetest::errosAssinatura(proc, QStringLiteral("infMDFe"), QString::fromStdString(certsMDFe().caCert)), QString());
    EXPECT_GE(aut->pedidosDe("mdfe-recepcao"), 1);
    EXPECT_EQ(abertas(), 0);
    EXPECT_FALSE(coluna(20, QStringLiteral("recibo_mdfe")).toString().isEmpty());

    const ResultadoTransporte e = gerencia->Encerrar(20);
    ASSERT_EQ(e.tipo, Tipo::Encerrado) << e.mensagem.toStdString();
    EXPECT_EQ(e.mensagem, QStringLiteral("MDFe Encerrado com Sucesso"));
    EXPECT_EQ(coluna(20, QStringLiteral("encerrado")).toString(), QStringLiteral("S"));
    EXPECT_EQ(coluna(20, QStringLiteral("status")).toString(), QStringLiteral("MDFe - Encerrado"));
    const QByteArray enc = coluna(20, QStringLiteral("arquivo_encerrado")).toString().toUtf8();
    EXPECT_TRUE(enc.contains("<cMun>3304557</cMun>"));  // the first unloading municipality
    EXPECT_TRUE(enc.contains("<cUF>33</cUF>"));
    EXPECT_FALSE(coluna(20, QStringLiteral("protocolo_encerramento_mdfe")).toString().isEmpty());
    // the closing's procEvento kept in the component's pending journal under an MDF-e's name
    const QDir eventos(mdfe.DiarioEventos().Pasta());
    const QStringList proprios = eventos.entryList({QStringLiteral("*-procEventoMDFe.xml")}, QDir::Files);
    ASSERT_EQ(proprios.size(), 1) << eventos.entryList(QDir::Files).join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(proprios[0].startsWith(QStringLiteral("110112"))) << proprios[0].toStdString();
    EXPECT_TRUE(eventos.entryList({QStringLiteral("*NFe*")}, QDir::Files).isEmpty());
    EXPECT_TRUE(QDir(mdfe.Diario().Pasta()).entryList({QStringLiteral("*NFe*")}, QDir::Files).isEmpty());
    EXPECT_EQ(abertas(), 0);
    // the situation lists the registered closing
    const SituacaoConsultada s = gerencia->Consultar(20);
    EXPECT_EQ(s.recusa, QString());
    ASSERT_EQ(s.eventos.size(), 1) << s.motivo.toStdString();
    EXPECT_TRUE(s.eventos[0].startsWith(QStringLiteral("110112"))) << s.eventos[0].toStdString();
    // the desk's list shows the manifest's "Tipo Documento" and weight, not its states' codes; a
    // closed manifest is still printed and saved as PDF
    funcoes::ExecuteSQL(QStringLiteral("UPDATE mdfe SET tipo_modal = 'RODOVIÁRIO' WHERE numero = 20"), {}, db);
    EXPECT_EQ(TitulosTransporte(DescritorMDFe()).mid(0, 2), (QStringList{QStringLiteral("Tipo Documento"), QStringLiteral("Peso")}));
    const auto lista = ListarTransporte(db, DescritorMDFe(), QDate(2026, 12, 2), QDate(2026, 12, 2), 20);
    ASSERT_EQ(lista.size(), 1u);
    EXPECT_EQ(lista[0].situacao, transportdesk::Situacao::Encerrado);
    EXPECT_EQ(lista[0].colunas[0], QStringLiteral("RODOVIÁRIO"));
    EXPECT_EQ(lista[0].colunas[1], QStringLiteral("1.250,500"));
    const Acoes acoes = DescritorMDFe().AcoesPermitidas(lista[0].situacao);
    EXPECT_TRUE(acoes.imprimir);
    EXPECT_TRUE(acoes.salvarPdf);
    EXPECT_FALSE(acoes.transmitir);
    // a closed manifest is neither closed again nor cancelled
    EXPECT_EQ(gerencia->Encerrar(20).tipo, Tipo::Recusado);
    EXPECT_EQ(gerencia->Cancelar(20, QStringLiteral("Manifesto emitido com dados incorretos")).tipo, Tipo::Recusado);
}

TEST_F(GerenciaMDFeTeste, CanceladoComJustificativaDeQuinze)
{
    autorizado(21);
    EXPECT_EQ(gerencia->Cancelar(21, QStringLiteral("12345678901234")).mensagem, kJustificativaCurta);
    EXPECT_EQ(gerencia->Cancelar(21, QStringLiteral("   12345678901234   ")).mensagem, kJustificativaCurta);
    // longer than the event takes: it failed the event's generation, told as "A resposta da SEFAZ
    // não chegou" over the generator's XML, its request left pending; refused before anything now
    aut->limparPedidos();
    EXPECT_EQ(gerencia->Cancelar(21, QString(256, QLatin1Char('x'))).mensagem, kJustificativaLonga);
    EXPECT_EQ(abertas(), 0);
    EXPECT_TRUE(aut->pedidos().empty());
    const ResultadoTransporte c = gerencia->Cancelar(21, QStringLiteral("123456789012345"));
    ASSERT_EQ(c.tipo, Tipo::Cancelado) << c.mensagem.toStdString();
    EXPECT_EQ(coluna(21, QStringLiteral("cancelado")).toString(), QStringLiteral("S"));
    EXPECT_EQ(coluna(21, QStringLiteral("status")).toString(), QStringLiteral("MDFe - Cancelado"));
    EXPECT_FALSE(coluna(21, QStringLiteral("protocolo_cancelamento_mdfe")).toString().isEmpty());
    EXPECT_EQ(LerLinhaTransporte(db, DescritorMDFe(), 21).situacao, transportdesk::Situacao::Cancelado);
    EXPECT_EQ(gerencia->Encerrar(21).tipo, Tipo::Recusado);
    EXPECT_EQ(gerencia->Transmitir(21).tipo, Tipo::Recusado);
}

// The closing answered "accepted" for another manifest (an answer meant for another request): no
// answer to this closing. The manifest stays open and the request pending; settling it asks the
// authority, which never registered it, so the closing goes again and is recorded once.
TEST_F(GerenciaMDFeTeste, EncerramentoRespondidoParaOutroManifestoNaoEGravado)
{
    autorizado(24);
    const QString chave = coluna(24, QStringLiteral("chave_mdfe")).toString().trimmed();
    roteiro(qvrtest::Roteiro::Tipo::OutraChave, "mdfe-evento");
    const ResultadoTransporte e = gerencia->Encerrar(24);
    EXPECT_EQ(e.tipo, Tipo::Pendente) << e.mensagem.toStdString();
    EXPECT_EQ(coluna(24, QStringLiteral("COALESCE(encerrado, 'N')")).toString(), QStringLiteral("N"));
    EXPECT_EQ(coluna(24, QStringLiteral("status")).toString(), QStringLiteral("Autorizado o uso do MDF-e"));
    EXPECT_EQ(coluna(24, QStringLiteral("COALESCE(arquivo_encerrado, '')")).toString(), QString());
    EXPECT_EQ(abertas(), 1);
    const auto resolvidas = gerencia->ResolverPendencias();
    ASSERT_EQ(resolvidas.size(), 1u);
    EXPECT_EQ(resolvidas[0].resultado.tipo, Tipo::SemAlteracao) << resolvidas[0].resultado.mensagem.toStdString();
    EXPECT_EQ(abertas(), 0);
    const ResultadoTransporte de_novo = gerencia->Encerrar(24);
    ASSERT_EQ(de_novo.tipo, Tipo::Encerrado) << de_novo.mensagem.toStdString();
    EXPECT_EQ(aut->mdfe().eventos(chave), 1);
    const QByteArray enc = coluna(24, QStringLiteral("arquivo_encerrado")).toString().toUtf8();
    EXPECT_EQ(enc.count("<chMDFe>" + chave.toLatin1() + "</chMDFe>"), 2);  // the event and its answer
}

// A cancellation whose request was lost on the way, settled by consulting the key: the situation
// answered also carries a registered cancellation of another manifest, which is no proof of this
// one. The manifest stays authorised, the cancellation goes again and is recorded with its own event.
TEST_F(GerenciaMDFeTeste, CancelamentoPendenteNaoTomaOEventoDeOutroManifesto)
{
    autorizado(26);
    ASSERT_EQ(gerencia->Cancelar(26, QStringLiteral("Manifesto emitido com dados incorretos")).tipo, Tipo::Cancelado);
    const QByteArray deOutro = coluna(26, QStringLiteral("arquivo_cancelado")).toString().toUtf8();
    autorizado(25);
    const QString chave = coluna(25, QStringLiteral("chave_mdfe")).toString().trimmed();
    aut->mdfe().acrescentarProcEvento(chave, deOutro);
    roteiro(qvrtest::Roteiro::Tipo::ResetAntes, "mdfe-evento");
    const QString justificativa = QStringLiteral("Viagem cancelada pelo contratante");
    EXPECT_EQ(gerencia->Cancelar(25, justificativa).tipo, Tipo::Pendente);
    const auto resolvidas = gerencia->ResolverPendencias();
    ASSERT_EQ(resolvidas.size(), 1u);
    EXPECT_EQ(resolvidas[0].resultado.tipo, Tipo::SemAlteracao) << resolvidas[0].resultado.mensagem.toStdString();
    EXPECT_EQ(coluna(25, QStringLiteral("COALESCE(cancelado, 'N')")).toString(), QStringLiteral("N"));
    EXPECT_EQ(coluna(25, QStringLiteral("status")).toString(), QStringLiteral("Autorizado o uso do MDF-e"));
    EXPECT_EQ(abertas(), 0);
    const ResultadoTransporte c = gerencia->Cancelar(25, justificativa);
    ASSERT_EQ(c.tipo, Tipo::Cancelado) << c.mensagem.toStdString();
    const QByteArray proprio = coluna(25, QStringLiteral("arquivo_cancelado")).toString().toUtf8();
    EXPECT_TRUE(proprio.contains("<chMDFe>" + chave.toLatin1() + "</chMDFe>"));
    EXPECT_TRUE(proprio.contains(justificativa.toUtf8()));
}

// The batch's answer or its receipt's answer lost on the way (the authority holds the manifest):
// the clerk tries again, or settles the pending row; the manifest is sent once and recorded once.
TEST_F(GerenciaMDFeTeste, RespostaDoLotePerdidaEnviadoUmaVez)
{
    struct Caso {
        const char* servico;
        bool resolver;  // settled by "Resolver pendências" (else "Transmitir" again)
    };
    int numero = 40;
    for (const Caso c : {Caso{"mdfe-recepcao", false}, Caso{"mdfe-recepcao", true}, Caso{"mdfe-retrecepcao", false},
                         Caso{"mdfe-retrecepcao", true}}) {
        SCOPED_TRACE(std::string(c.servico) + (c.resolver ? " / resolver" : " / transmitir"));
        ++numero;
        transporttest::InserirMDFe(db, numero);
        ASSERT_EQ(gerencia->Gerar(numero).tipo, Tipo::Gerado);
        const QString chave = coluna(numero, QStringLiteral("chave_mdfe")).toString().trimmed();
        roteiro(qvrtest::Roteiro::Tipo::ResetDepois, c.servico);
        aut->limparPedidos();
        const ResultadoTransporte t = gerencia->Transmitir(numero);
        if (t.tipo != Tipo::Autorizado) {
            EXPECT_EQ(t.tipo, Tipo::Pendente) << t.mensagem.toStdString();
            if (c.resolver) {
                const auto rs = gerencia->ResolverPendencias();
                ASSERT_EQ(rs.size(), 1u);
                EXPECT_TRUE(rs[0].resultado.tipo == Tipo::Autorizado || rs[0].resultado.tipo == Tipo::Atualizado)
                    << rs[0].resultado.mensagem.toStdString();
            } else {
                const ResultadoTransporte de_novo = gerencia->Transmitir(numero);
                EXPECT_TRUE(de_novo.tipo == Tipo::Autorizado || de_novo.tipo == Tipo::Atualizado) << de_novo.mensagem.toStdString();
            }
        }
        EXPECT_EQ(aut->pedidosDe("mdfe-recepcao"), 1);
        EXPECT_TRUE(aut->mdfe().autorizada(chave));
        EXPECT_EQ(coluna(numero, QStringLiteral("cstat")).toInt(), 100);
        EXPECT_EQ(coluna(numero, QStringLiteral("status")).toString(), QStringLiteral("Autorizado o uso do MDF-e"));
        EXPECT_FALSE(coluna(numero, QStringLiteral("COALESCE(arquivo_transmitido, '')")).toString().isEmpty());
        EXPECT_EQ(abertas(), 0);
    }
}

// "Encerrar" of a manifest whose cancellation (from this or another station) is pending, its answer
// lost: the cancellation is settled and recorded first, the clerk told that the manifest is now
// cancelled and that no closing was sent (not "cancelled" as the closing's success).
TEST_F(GerenciaMDFeTeste, EncerramentoDeManifestoCanceladoNoMeioTempo)
{
    autorizado(27);
    const QString chave = coluna(27, QStringLiteral("chave_mdfe")).toString().trimmed();
    roteiro(qvrtest::Roteiro::Tipo::ResetDepois, "mdfe-evento");   // registered, its answer lost
    roteiro(qvrtest::Roteiro::Tipo::ResetAntes, "mdfe-consulta");  // and the component's query of it too
    EXPECT_EQ(gerencia->Cancelar(27, QStringLiteral("Viagem cancelada pelo contratante")).tipo, Tipo::Pendente);
    EXPECT_EQ(abertas(), 1);
    aut->limparPedidos();
    const ResultadoTransporte e = gerencia->Encerrar(27);
    EXPECT_EQ(e.tipo, Tipo::SemAlteracao);
    EXPECT_EQ(e.mensagem, QStringLiteral("O MDF-e 27 tinha um cancelamento pendente, resolvido agora: MDFe Cancelado com Sucesso\n"
                                         "O encerramento não foi enviado."));
    EXPECT_EQ(aut->pedidosDe("mdfe-evento"), 0);
    EXPECT_EQ(coluna(27, QStringLiteral("status")).toString(), QStringLiteral("MDFe - Cancelado"));
    EXPECT_EQ(coluna(27, QStringLiteral("COALESCE(encerrado, 'N')")).toString(), QStringLiteral("N"));
    EXPECT_EQ(aut->mdfe().eventos(chave), 1);
    EXPECT_EQ(abertas(), 0);
    EXPECT_EQ(gerencia->Encerrar(27).tipo, Tipo::Recusado);
}

// A closing the authority registered whose answer was lost, settled by a query the authority
// refuses (656, too many queries): the refusal says nothing of the closing, so its journal row stays
// open and the manifest is not told "não chegou à SEFAZ"; the next settling records the closing.
TEST_F(GerenciaMDFeTeste, EncerramentoPerdidoNaoSeDaPorNaoEnviadoPelaConsultaRecusada)
{
    autorizado(54);
    roteiro(qvrtest::Roteiro::Tipo::ResetDepois, "mdfe-evento");   // registered, its answer lost
    roteiro(qvrtest::Roteiro::Tipo::ResetAntes, "mdfe-consulta");  // and the component's query of it too
    EXPECT_EQ(gerencia->Encerrar(54).tipo, Tipo::Pendente);
    ASSERT_EQ(abertas(), 1);
    roteiro(qvrtest::Roteiro::Tipo::ConsumoIndevido, "mdfe-consulta");
    aut->limparPedidos();
    const auto recusada = gerencia->ResolverPendencias();
    ASSERT_EQ(recusada.size(), 1u);
    EXPECT_EQ(recusada[0].resultado.tipo, Tipo::Pendente) << recusada[0].resultado.mensagem.toStdString();
    EXPECT_EQ(aut->pedidosDe("mdfe-evento"), 0);
    EXPECT_EQ(abertas(), 1);
    EXPECT_EQ(coluna(54, QStringLiteral("COALESCE(encerrado, 'N')")).toString(), QStringLiteral("N"));

    const auto resolvida = gerencia->ResolverPendencias();
    ASSERT_EQ(resolvida.size(), 1u);
    EXPECT_EQ(resolvida[0].resultado.tipo, Tipo::Encerrado) << resolvida[0].resultado.mensagem.toStdString();
    EXPECT_EQ(coluna(54, QStringLiteral("encerrado")).toString(), QStringLiteral("S"));
    EXPECT_EQ(aut->pedidosDe("mdfe-evento"), 0);
    EXPECT_EQ(abertas(), 0);
}

// "Alterar" of a generated manifest asks the authority first: without an answer nothing is
// reopened; one it already authorised (sent by another program, or by a request whose answer was
// lost) is recorded with its signed bytes kept, not reopened; one it never had is reopened.
TEST_F(GerenciaMDFeTeste, AlterarPerguntaASefazAntesDeReabrir)
{
    transporttest::InserirMDFe(db, 28);
    ASSERT_EQ(gerencia->Gerar(28).tipo, Tipo::Gerado);
    const QByteArray gerado = coluna(28, QStringLiteral("arquivo_gerado")).toString().toUtf8();
    const QString chave = coluna(28, QStringLiteral("chave_mdfe")).toString().trimmed();
    roteiro(qvrtest::Roteiro::Tipo::ResetAntes, "mdfe-consulta");
    const ResultadoTransporte semResposta = gerencia->Alterar(28);
    EXPECT_EQ(semResposta.tipo, Tipo::Recusado);
    EXPECT_EQ(semResposta.mensagem, QStringLiteral("A SEFAZ não respondeu se este MDF-e já foi autorizado: ele não foi reaberto. "
                                                   "Tente Alterar de novo mais tarde."));
    EXPECT_EQ(coluna(28, QStringLiteral("status")).toString(), kStatusGerado);
    EXPECT_EQ(coluna(28, QStringLiteral("arquivo_gerado")).toString().toUtf8(), gerado);
    {
        RIDOzMDFe outro;
        transporttest::ConfigurarMDFe(outro, certsMDFe(), tabela, dir.filePath(QStringLiteral("Outro")));
        ASSERT_TRUE(outro.Manifestos().LoadFromString(gerado));
        outro.Enviar(QStringLiteral("99"), false);
    }
    ASSERT_TRUE(aut->mdfe().autorizada(chave));
    const ResultadoTransporte r = gerencia->Alterar(28);
    EXPECT_EQ(r.tipo, Tipo::Atualizado) << r.mensagem.toStdString();
    EXPECT_EQ(r.mensagem, QStringLiteral("Este MDFE já Havia Sido Transmitido, Dados Atualizados Com sucesso!"));
    EXPECT_EQ(coluna(28, QStringLiteral("status")).toString(), QStringLiteral("Autorizado o uso do MDF-e"));
    EXPECT_EQ(coluna(28, QStringLiteral("arquivo_gerado")).toString().toUtf8(), gerado);
    EXPECT_FALSE(coluna(28, QStringLiteral("COALESCE(arquivo_transmitido, '')")).toString().isEmpty());
    EXPECT_EQ(aut->pedidosDe("mdfe-recepcao"), 1);
    transporttest::InserirMDFe(db, 29);
    ASSERT_EQ(gerencia->Gerar(29).tipo, Tipo::Gerado);
    EXPECT_EQ(gerencia->Alterar(29).tipo, Tipo::SemAlteracao);
    EXPECT_EQ(coluna(29, QStringLiteral("status")).toString(), kStatusEmDigitacao);
}

TEST_F(GerenciaMDFeTeste, EventosRecusadosEmLinhasNaoAutorizadas)
{
    transporttest::InserirMDFe(db, 22);
    EXPECT_EQ(gerencia->Encerrar(22).tipo, Tipo::Recusado);  // being entered
    ASSERT_EQ(gerencia->Gerar(22).tipo, Tipo::Gerado);
    EXPECT_EQ(gerencia->Encerrar(22).tipo, Tipo::Recusado);  // generated, never sent
    EXPECT_EQ(gerencia->Cancelar(22, QStringLiteral("Manifesto emitido com dados incorretos")).tipo, Tipo::Recusado);
    EXPECT_EQ(aut->pedidosDe("mdfe-evento"), 0);
    // an empty cargo type is refused by the generation, the row left being entered
    transporttest::InserirMDFe(db, 23);
    transporttest::Executar(db, QStringLiteral("UPDATE mdfe SET tipo_carga = '' WHERE numero = 23"));
    EXPECT_EQ(gerencia->Gerar(23).mensagem, QStringLiteral("Informe o tipo de carga do produto predominante, verifique!"));
    EXPECT_EQ(LerLinhaTransporte(db, DescritorMDFe(), 23).situacao, transportdesk::Situacao::EmDigitacao);
}

}  // namespace

namespace {

TEST_F(GerenciaMDFeTeste, NaoEncerradosListadosUmaVezEEncerradosPeloProprio)
{
    autorizado(24);
    transporttest::Executar(db, QStringLiteral("DELETE FROM mdfe_nao_encerrados"));
    const ResultadoTransporte a = gerencia->ListarNaoEncerrados();
    EXPECT_EQ(a.cStat, 111) << a.mensagem.toStdString();
    gerencia->ListarNaoEncerrados();
    const QString chave = coluna(24, QStringLiteral("chave_mdfe")).toString();
    EXPECT_EQ(funcoes::ValorSQL(QStringLiteral("SELECT count(*) FROM mdfe_nao_encerrados WHERE chave_mdfe = :pC"),
                                {{QStringLiteral(":pC"), chave}}, db)
                  .toInt(),
              1);
    const int pk = funcoes::ValorSQL(QStringLiteral("SELECT pk FROM mdfe_nao_encerrados WHERE chave_mdfe = :pC"),
                                     {{QStringLiteral(":pC"), chave}}, db)
                       .toInt();
    EXPECT_EQ(funcoes::ValorSQL(QStringLiteral("SELECT numero FROM mdfe_nao_encerrados WHERE pk = :pPk"), {{QStringLiteral(":pPk"), pk}}, db)
                  .toInt(),
              24);
    const ResultadoTransporte e = gerencia->EncerrarNaoEncerrado(pk);
    ASSERT_EQ(e.tipo, Tipo::Encerrado) << e.mensagem.toStdString();
    EXPECT_EQ(coluna(24, QStringLiteral("encerrado")).toString(), QStringLiteral("S"));
    EXPECT_EQ(funcoes::ValorSQL(QStringLiteral("SELECT encerrado FROM mdfe_nao_encerrados WHERE pk = :pPk"), {{QStringLiteral(":pPk"), pk}}, db)
                  .toString(),
              QStringLiteral("S"));
    // listed again before the list was asked anew (another station's window, or its row left over),
    // closed a second time: it leaves the list, nothing sent
    transporttest::Executar(db, QStringLiteral("UPDATE mdfe_nao_encerrados SET encerrado = 'N'"));
    aut->limparPedidos();
    const ResultadoTransporte segunda = gerencia->EncerrarNaoEncerrado(pk);
    EXPECT_EQ(segunda.tipo, Tipo::SemAlteracao);
    EXPECT_EQ(segunda.mensagem, QStringLiteral("O MDF-e 24 já estava encerrado: ele saiu da lista."));
    EXPECT_EQ(aut->pedidosDe("mdfe-evento"), 0);
    EXPECT_EQ(funcoes::ValorSQL(QStringLiteral("SELECT encerrado FROM mdfe_nao_encerrados WHERE pk = :pPk"), {{QStringLiteral(":pPk"), pk}}, db)
                  .toString(),
              QStringLiteral("S"));
    // one listed, then cancelled at the desk (this or another station): closing it from the list takes
    // it off the list, nothing sent
    autorizado(52);
    ASSERT_EQ(gerencia->ListarNaoEncerrados().cStat, 111);
    const int pk52 = funcoes::ValorSQL(QStringLiteral("SELECT pk FROM mdfe_nao_encerrados WHERE numero = 52"), {}, db).toInt();
    ASSERT_GT(pk52, 0);
    ASSERT_EQ(gerencia->Cancelar(52, QStringLiteral("Viagem cancelada pelo contratante")).tipo, Tipo::Cancelado);
    aut->limparPedidos();
    EXPECT_EQ(gerencia->EncerrarNaoEncerrado(pk52).mensagem, QStringLiteral("O MDF-e 52 já estava cancelado: ele saiu da lista."));
    EXPECT_EQ(aut->pedidosDe("mdfe-evento"), 0);
    EXPECT_EQ(funcoes::ValorSQL(QStringLiteral("SELECT encerrado FROM mdfe_nao_encerrados WHERE pk = :pPk"), {{QStringLiteral(":pPk"), pk52}}, db)
                  .toString(),
              QStringLiteral("S"));
    // a key of another issuer's manifest, without an own one: refused, nothing sent
    const int outro = funcoes::ValorSQL(QStringLiteral("INSERT INTO mdfe_nao_encerrados (chave_mdfe, protocolo) VALUES "
                                                       "('35261299999999000199580010000000991000000999', '1') RETURNING pk"),
                                        {}, db)
                          .toInt();
    aut->limparPedidos();
    EXPECT_EQ(gerencia->EncerrarNaoEncerrado(outro).tipo, Tipo::Recusado);
    EXPECT_EQ(aut->pedidosDe("mdfe-evento"), 0);
}

// The not-closed list answered with another issuer's keys (an answer meant for another request):
// refused, the company's listed manifest still open in the list and no foreign key added.
TEST_F(GerenciaMDFeTeste, NaoEncerradosDeOutroEmitenteRecusados)
{
    autorizado(51);
    transporttest::Executar(db, QStringLiteral("DELETE FROM mdfe_nao_encerrados"));
    ASSERT_EQ(gerencia->ListarNaoEncerrados().cStat, 111);
    const auto lista = [&] {
        return funcoes::ValorSQL(QStringLiteral("SELECT string_agg(trim(chave_mdfe) || ':' || encerrado, ',' ORDER BY pk) FROM mdfe_nao_encerrados"),
                                 {}, db)
            .toString();
    };
    const QString antes = lista();
    EXPECT_EQ(antes, coluna(51, QStringLiteral("trim(chave_mdfe)")).toString() + QStringLiteral(":N"));
    roteiro(qvrtest::Roteiro::Tipo::OutraChave, "mdfe-naoenc");
    const ResultadoTransporte r = gerencia->ListarNaoEncerrados();
    EXPECT_EQ(r.tipo, Tipo::Rejeitado);
    EXPECT_EQ(r.mensagem, QStringLiteral("A resposta da SEFAZ lista MDF-e de outro emitente (98765432000198): a lista não foi alterada."));
    EXPECT_EQ(lista(), antes);
}

// The not-closed list refused by the authority (too many queries, a request it rejects): no list
// came, so the clerk is told of the refusal, never that no manifest is open, and the list is kept.
TEST_F(GerenciaMDFeTeste, NaoEncerradosRecusadosPelaSefazNaoSaoDitosNenhum)
{
    autorizado(53);
    transporttest::Executar(db, QStringLiteral("DELETE FROM mdfe_nao_encerrados"));
    ASSERT_EQ(gerencia->ListarNaoEncerrados().cStat, 111);
    const QString chave = coluna(53, QStringLiteral("trim(chave_mdfe)")).toString();
    const auto lista = [&] {
        return funcoes::ValorSQL(QStringLiteral("SELECT string_agg(trim(chave_mdfe) || ':' || encerrado, ',' ORDER BY pk) FROM mdfe_nao_encerrados"),
                                 {}, db)
            .toString();
    };
    ASSERT_EQ(lista(), chave + QStringLiteral(":N"));
    roteiro(qvrtest::Roteiro::Tipo::ConsumoIndevido, "mdfe-naoenc");
    const ResultadoTransporte r = gerencia->ListarNaoEncerrados();
    EXPECT_EQ(r.tipo, Tipo::Rejeitado);
    EXPECT_EQ(r.cStat, 656);
    EXPECT_EQ(r.mensagem, QStringLiteral("A SEFAZ recusou a consulta dos MDF-e não encerrados (656 - Rejeicao: Consumo Indevido): "
                                         "a lista não foi alterada. Tente de novo mais tarde."));
    EXPECT_EQ(lista(), chave + QStringLiteral(":N"));
    // the next answer is the list again
    const ResultadoTransporte depois = gerencia->ListarNaoEncerrados();
    EXPECT_EQ(depois.tipo, Tipo::SemAlteracao);
    EXPECT_EQ(depois.mensagem, QStringLiteral("1 MDF-e em aberto, 0 novo(s) na lista."));
}

}  // namespace

// "Imprimir MDFe" and its preview through the program's print hand-off: the authorised XML loaded
// into a component linked to the DAMDFE, one job on the printer; a row without XML is refused.
TEST_F(GerenciaMDFeTeste, ImpressoPeloVinculoERecusadoSemXml)
{
    autorizado(20);
    transporttest::InserirMDFe(db, 21);
    platform::FixedPrinterProvider impressoras({QStringLiteral("LASER")}, QStringLiteral("LASER"));
    platform::Printers::setProvider(&impressoras);
    report::HostSaidaRoteiro host;
    host.destino = report::Destino::Impressora;
    report::CapturaImpressao captura;
    RIDOzMDFe principal;
    RIDOzMDFeDAMDFeRL damdfe;
    damdfe.MostraStatus = false;
    TImpressaoDAMDFe ligacao(principal, damdfe);

    const ResultadoTransporte r = ImprimirMDFe(db, 20, ligacao, false);
    EXPECT_EQ(r.tipo, Tipo::Exportado) << r.mensagem.toStdString();
    ASSERT_EQ(captura.jobs.size(), 1u);
    EXPECT_EQ(captura.jobs[0].trabalho.impressora, QStringLiteral("LASER"));
    EXPECT_TRUE(captura.jobs[0].pdf.startsWith("%PDF"));
    EXPECT_GE(captura.jobs[0].paginas, 1);
    EXPECT_TRUE(host.visualizados.empty());
    EXPECT_EQ(principal.Manifestos().Count(), 0);
    EXPECT_TRUE(damdfe.MostraPreview);  // the print's own setting given back

    const ResultadoTransporte previa = ImprimirMDFe(db, 20, ligacao, true);
    EXPECT_EQ(previa.tipo, Tipo::Exportado) << previa.mensagem.toStdString();
    EXPECT_EQ(host.visualizados.size(), 1u);
    EXPECT_EQ(captura.jobs.size(), 1u);

    // no printer on this computer: the print says what to set and loads nothing; the preview needs none
    {
        platform::FixedPrinterProvider nenhuma({}, QString());
        platform::Printers::setProvider(&nenhuma);
        const ResultadoTransporte semImpressora = ImprimirMDFe(db, 20, ligacao, false);
        EXPECT_EQ(semImpressora.tipo, Tipo::Recusado);
        EXPECT_EQ(semImpressora.mensagem, MensagemSemImpressoraTransporte(QStringLiteral("DAMDFe")));
        EXPECT_TRUE(semImpressora.mensagem.contains(QStringLiteral("impressora padrão do sistema")));
        EXPECT_EQ(captura.jobs.size(), 1u);
        EXPECT_EQ(principal.Manifestos().Count(), 0);
        EXPECT_EQ(ImprimirMDFe(db, 20, ligacao, true).tipo, Tipo::Exportado);
        EXPECT_EQ(host.visualizados.size(), 2u);
        platform::Printers::setProvider(&impressoras);
    }

    const size_t vistos = host.visualizados.size();
    for (bool p : {false, true}) {
        const ResultadoTransporte semXml = ImprimirMDFe(db, 21, ligacao, p);
        EXPECT_EQ(semXml.tipo, Tipo::Recusado);
        EXPECT_EQ(semXml.mensagem, kSemXmlTransporte);
    }
    EXPECT_EQ(captura.jobs.size(), 1u);
    EXPECT_EQ(host.visualizados.size(), vistos);  // nothing previewed without the XML
    platform::Printers::setProvider(nullptr);
}

// The station's mail account pointed at the stand-in, and the desk's account read from that row
// through ConfigurarMailSmtp, as the program's is.
// The stand-in offering STARTTLS with the test authority's server certificate.
static qvrtest::SmtpStandinOptions opcoesEmail()
{
    qvrtest::SmtpStandinOptions o;
    o.certFile = certsMDFe().serverCert;
    o.keyFile = certsMDFe().serverKey;
    return o;
}
// "Enviar o MDF-e por email": the authorised manifest's stored bytes and its DAMDFE reach the mail
// server; a row without its authorised XML, a bad address and an account without server are refused
// before anything is sent; the server's refusals come back with their reason, never as success.
TEST_F(GerenciaMDFeTeste, EnviadoPorEmailComXmlEDamdfe)
{
    autorizado(20);
    transporttest::InserirMDFe(db, 21);
    qvrtest::SmtpStandin srv(opcoesEmail());
    srv.start();
    const QString para = QStringLiteral("cliente@example.com");

    // no account: nothing goes
    const ResultadoTransporte semConta = gerencia->EnviarPorEmail(20, para, QStringLiteral("MDF-e"), QStringLiteral("Segue."));
    EXPECT_EQ(semConta.tipo, Tipo::Recusado);
    EXPECT_TRUE(semConta.mensagem.contains(QStringLiteral("servidor SMTP"))) << semConta.mensagem.toStdString();
    transporttest::ContaEmailDaEstacao(db, srv.port());
    gerencia->contaEmail = transporttest::ContaEmailLida(db, QString::fromStdString(certsMDFe().caCert));
    struct Recusa {
        int numero;
        QString para, mensagem;
    };
    const Recusa recusas[] = {
        {21, para, QStringLiteral("Este MDF-e não tem XML autorizado: só um MDF-e autorizado pode ser enviado por email.")},
        {99, para, QStringLiteral("Este MDF-e não tem XML autorizado: só um MDF-e autorizado pode ser enviado por email.")},
        {20, QStringLiteral("cliente.example.com"), kEmailDestinoInvalido},
        {20, QStringLiteral("   "), kEmailDestinoInvalido},
        {20, QStringLiteral("cliente @example.com"), kEmailDestinoInvalido},
    };
    for (const Recusa& r : recusas) {
        SCOPED_TRACE(r.para.toStdString());
        const ResultadoTransporte x = gerencia->EnviarPorEmail(r.numero, r.para, QStringLiteral("MDF-e"), QStringLiteral("Segue."));
        EXPECT_EQ(x.tipo, Tipo::Recusado);
        EXPECT_EQ(x.mensagem, r.mensagem);
    }
    EXPECT_TRUE(srv.messages().empty());

    const ResultadoTransporte r =
        gerencia->EnviarPorEmail(20, QStringLiteral(" cliente@example.com "), QStringLiteral("Manifesto 20"), QStringLiteral("Segue o manifesto."));
    ASSERT_EQ(r.tipo, Tipo::Enviado) << r.mensagem.toStdString();
    EXPECT_EQ(r.mensagem, kEmailEnviado);
    ASSERT_EQ(srv.messages().size(), 1u);
    const qvrtest::SmtpMessage m = srv.messages()[0];
    EXPECT_TRUE(m.session.tls);
    EXPECT_EQ(m.rcptTo, std::vector<std::string>{"cliente@example.com"});
    EXPECT_EQ(m.mailFrom, "loja@example.com");
    EXPECT_EQ(qvrtest::headerOf(m.data, "Subject"), "Manifesto 20");
    EXPECT_NE(m.data.find("TRANSTESTE"), std::string::npos);  // the sender's name
    const std::string chave = coluna(20, QStringLiteral("chave_mdfe")).toString().toStdString();
    ASSERT_EQ(chave.size(), 44u);
    EXPECT_NE(m.data.find("filename=\"" + chave + "-mdfe.xml\""), std::string::npos);
    EXPECT_NE(m.data.find("filename=\"" + chave + "-mdfe.pdf\""), std::string::npos);
    // the stored bytes, unchanged
    EXPECT_EQ(qvrtest::partOf(m.data, "application/xml"), coluna(20, QStringLiteral("arquivo_transmitido")).toString().toStdString());
    EXPECT_EQ(qvrtest::partOf(m.data, "application/pdf").substr(0, 5), "%PDF-");
    EXPECT_EQ(mdfe.Manifestos().Count(), 0);  // the list left clear
    EXPECT_EQ(mdfe.MAIL, nullptr);            // the component's mail given back

    // the server's refusals: shown with their reason, the password never in it
    qvrtest::SmtpScript login;
    login.refuseLogin = true;
    qvrtest::SmtpScript dados;
    dados.refuseDataCode = 554;
    for (const qvrtest::SmtpScript& script : {login, dados}) {
        srv.setScript(script);
        const ResultadoTransporte f = gerencia->EnviarPorEmail(20, para, QStringLiteral("x"), QStringLiteral("y"));
        EXPECT_EQ(f.tipo, Tipo::Rejeitado);
        EXPECT_TRUE(f.mensagem.startsWith(kEmailNaoEnviado)) << f.mensagem.toStdString();
        EXPECT_FALSE(f.mensagem.contains(QStringLiteral("segredo")));
        EXPECT_EQ(mdfe.Manifestos().Count(), 0);
    }
    EXPECT_EQ(srv.messages().size(), 1u);
    srv.stop();
}

namespace {
// What the window's worker holds, made and freed on the worker's thread.
struct GerenciaMDFeDoFio {
    std::unique_ptr<RIDOzMDFe> mdfe;
    std::unique_ptr<nfedesk::DiarioOperacoes> diario;
    std::unique_ptr<GerenciaMDFe> gerencia;
};
void capturar(QWidget& w, const QString& nome)
{
    const QString pasta = qEnvironmentVariable("QVR_CAPTURAS");
    if (pasta.isEmpty()) return;
    QDir().mkpath(pasta);
    w.grab().save(QDir(pasta).filePath(nome + QStringLiteral(".png")));
}
}  // namespace

// The MDF-e management window's "Enviar por Email" offscreen: refused on a row without its
// authorised XML before any question; the address asked, the subject asked when the station lets
// the user change it (the parameter kept when cancelled), the message likewise under its own flag;
// sent on the desk's worker; the answer, success or the server's refusal, in a box.
TEST_F(GerenciaMDFeTeste, JanelaEnviaPorEmailPeloTrabalhador)
{
    autorizado(20);
    transporttest::InserirMDFe(db, 21);
    qvrtest::SmtpStandin srv(opcoesEmail());
    srv.start();
    transporttest::ContaEmailDaEstacao(db, srv.port());
    const QString ca = QString::fromStdString(certsMDFe().caCert);
    nfedesk::Trabalhador<GerenciaTransporte> trabalhador([ca]() -> std::shared_ptr<GerenciaTransporte> {
        auto h = std::make_shared<GerenciaMDFeDoFio>();
        h->mdfe = std::make_unique<RIDOzMDFe>();
        mdfetest::configurar(*h->mdfe);
        QSqlDatabase fio = qvrtest::openConnection(QStringLiteral("janela_mdfe_fio"));
        h->diario = std::make_unique<nfedesk::DiarioOperacoes>(qvrtest::openConnection(QStringLiteral("janela_mdfe_fio_diario")), 1,
                                                               QStringLiteral("TESTE"));
        h->gerencia = std::make_unique<GerenciaMDFe>(fio, *h->diario, *h->mdfe, *LerEmitente(fio, transporttest::kEstacao));
        h->gerencia->contaEmail = transporttest::ContaEmailLida(fio, ca);
        return std::shared_ptr<GerenciaTransporte>(h, h->gerencia.get());
    });
    platform::ScriptedMessageBox caixas;
    TFrmGerenciarTransporte janela(DescritorMDFe(), db, trabalhador);
    janela.parametrosEmail = {QStringLiteral("MDF-e da Transteste"), QStringLiteral("Segue o manifesto."), true, false};
    // the MDF-e desk opens on the 15 days before today through today
    EXPECT_EQ(janela.findChildren<QDateEdit*>()[0]->date(), QDate::currentDate().addDays(-15));
    EXPECT_EQ(janela.findChildren<QDateEdit*>()[1]->date(), QDate::currentDate());
    janela.findChildren<QDateEdit*>()[0]->setDate(QDate(2026, 12, 1));
    janela.findChildren<QDateEdit*>()[1]->setDate(QDate(2026, 12, 3));
    janela.Listar();
    ASSERT_EQ(janela.Grade()->rowCount(), 2);
    QPushButton* email = janela.Botao(QStringLiteral("Enviar por Email"));
    ASSERT_NE(email, nullptr);
    EXPECT_EQ(email->toolTip(), QStringLiteral("Enviar o MDF-e por email"));
    const int linha20 = janela.Linhas()[0].numero == 20 ? 0 : 1;

    std::vector<QString> perguntas;
    std::map<QString, std::optional<QString>> respostas;
    janela.SetPedirTexto([&](const QString& legenda, const QString& rotulo) -> std::optional<QString> {
        EXPECT_EQ(legenda, QStringLiteral("Enviar Email"));
        perguntas.push_back(rotulo);
        return respostas[rotulo];
    });
    // the row being entered: the button off, and the action refused before any question
    janela.Grade()->setCurrentCell(1 - linha20, 0);
    EXPECT_FALSE(email->isEnabled());
    janela.EnviarPorEmail();
    EXPECT_EQ(caixas.last().text, QStringLiteral("Este MDF-e não tem XML autorizado: só um MDF-e autorizado pode ser enviado por email."));
    EXPECT_TRUE(perguntas.empty());

    janela.Grade()->setCurrentCell(linha20, 0);
    ASSERT_TRUE(email->isEnabled());
    // the address cancelled: nothing happens; a bad one is refused
    int antes = caixas.count();
    email->click();
    EXPECT_EQ(caixas.count(), antes);
    respostas[QStringLiteral("Email de destino")] = QStringLiteral("cliente-sem-arroba");
    email->click();
    EXPECT_EQ(caixas.last().text, kEmailDestinoInvalido);
    EXPECT_EQ(perguntas, (std::vector<QString>{QStringLiteral("Email de destino"), QStringLiteral("Email de destino")}));
    EXPECT_TRUE(srv.messages().empty());

    // sent: the subject typed, the message the parameter's (its flag is off: not asked)
    perguntas.clear();
    respostas[QStringLiteral("Email de destino")] = QStringLiteral(" cliente@example.com ");
    respostas[QStringLiteral("Assunto do Email")] = QStringLiteral("Manifesto 20");
    email->click();
    EXPECT_EQ(caixas.last().text, kEmailEnviado);
    EXPECT_EQ(perguntas, (std::vector<QString>{QStringLiteral("Email de destino"), QStringLiteral("Assunto do Email")}));
    ASSERT_EQ(srv.messages().size(), 1u);
    {
        const qvrtest::SmtpMessage m = srv.messages()[0];
        EXPECT_EQ(m.rcptTo, std::vector<std::string>{"cliente@example.com"});
        EXPECT_EQ(qvrtest::headerOf(m.data, "Subject"), "Manifesto 20");
        EXPECT_EQ(qvrtest::partOf(m.data, "text/plain"), "Segue o manifesto.");
        EXPECT_EQ(qvrtest::partOf(m.data, "application/xml"), coluna(20, QStringLiteral("arquivo_transmitido")).toString().toStdString());
        EXPECT_EQ(qvrtest::partOf(m.data, "application/pdf").substr(0, 5), "%PDF-");
    }
    capturar(janela, QStringLiteral("gerenciar-mdfe-email"));

    // both boxes cancelled: the parameters' texts; the message asked under its own flag
    perguntas.clear();
    janela.parametrosEmail.alterarMensagem = true;
    respostas[QStringLiteral("Assunto do Email")] = std::nullopt;
    respostas[QStringLiteral("Mensagem do Email")] = std::nullopt;
    email->click();
    EXPECT_EQ(caixas.last().text, kEmailEnviado);
    EXPECT_EQ(perguntas, (std::vector<QString>{QStringLiteral("Email de destino"), QStringLiteral("Assunto do Email"),
                                               QStringLiteral("Mensagem do Email")}));
    ASSERT_EQ(srv.messages().size(), 2u);
    EXPECT_EQ(qvrtest::headerOf(srv.messages()[1].data, "Subject"), "MDF-e da Transteste");

    // the server refuses: its reason in an error box, never the success
    qvrtest::SmtpScript recusa;
    recusa.refuseRcptCode = 550;
    srv.setScript(recusa);
    email->click();
    EXPECT_TRUE(caixas.last().text.startsWith(kEmailNaoEnviado)) << caixas.last().text.toStdString();
    EXPECT_EQ(srv.messages().size(), 2u);
    EXPECT_TRUE(email->isEnabled());
    srv.stop();
}

// Which rows may be mailed: those holding an authorisation (authorised, closed, cancelled); a denial
// is none, nor a row without its XML.
TEST(EmailTransporte, SoLinhasComAutorizacao)
{
    struct Caso {
        transportdesk::Situacao situacao;
        bool temXml, pode;
    };
    const Caso casos[] = {{transportdesk::Situacao::Autorizado, true, true},  {transportdesk::Situacao::Encerrado, true, true}, {transportdesk::Situacao::Cancelado, true, true},
                          {transportdesk::Situacao::Denegado, true, false},   {transportdesk::Situacao::Gerado, false, false}, {transportdesk::Situacao::EmDigitacao, false, false},
                          {transportdesk::Situacao::Autorizado, false, false}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(int(c.situacao));
        LinhaTransporte l;
        l.numero = 7;
        l.situacao = c.situacao;
        if (c.temXml) l.transmitido = "<mdfeProc/>";
        QString recusa;
        EXPECT_EQ(PodeEnviarPorEmail(DescritorMDFe(), l, &recusa), c.pode);
        EXPECT_EQ(recusa.isEmpty(), c.pode);
    }
}

// The MDF-e entry: "Novo" draws distinct numbers on two connections; each list editor refuses a row
// by its first failing check and writes one row otherwise; the voucher goes to MDFE_VALE_PEDAGIO.
TEST(EntradaMDFe, NovoEListasChecadasPorTabela)
{
    QSqlDatabase db = qvrtest::openConnection(QStringLiteral("entrada_mdfe"));
    transporttest::PrepararBase(db);
    QSqlDatabase outra = qvrtest::openConnection(QStringLiteral("entrada_mdfe_2"));
    EntradaMDFe e(db, true), f(outra, true);
    const int n = e.Novo(QDate(2026, 12, 2));
    const int m = f.Novo(QDate(2026, 12, 2));
    EXPECT_GT(n, 0);
    EXPECT_NE(n, m);
    EXPECT_EQ(funcoes::ValorSQL(QStringLiteral("SELECT status || '/' || tipo_modal FROM mdfe WHERE numero = :pN"),
                                {{QStringLiteral(":pN"), n}}, db)
                  .toString(),
              QStringLiteral("Em Digitação/RODOVIÁRIO"));

    const QString chave = QStringLiteral("35261212345678000195550010000000011000000010");
    struct Caso {
        ListaMDFe lista;
        std::map<QString, QVariant> valores;
        bool incluido;
        QString mensagem;
    };
    const std::vector<Caso> casos{
        {ListaMDFe::Percurso, {{"uf", QStringLiteral(" ")}}, false, QStringLiteral("Alerta Preencher o Estado")},
        {ListaMDFe::Percurso, {{"uf", QStringLiteral("MG")}}, true, QString()},
        {ListaMDFe::Percurso, {{"uf", QStringLiteral("MG ")}}, false, kEstadoRepetido},
        {ListaMDFe::Documentos, {{"chave_documento", chave}}, false, QStringLiteral("Por Favor Preencher o Tipo de Documento")},
        {ListaMDFe::Documentos, {{"tipo_documento", QStringLiteral("NFE")}}, false, QStringLiteral("Por Favor Adicionar Chave do Documento")},
        {ListaMDFe::Documentos, {{"tipo_documento", QStringLiteral("NFE")}, {"chave_documento", chave.left(43)}, {"cidade", QStringLiteral("X")}}, false, kChaveTamanho},
        {ListaMDFe::Documentos, {{"tipo_documento", QStringLiteral("NFE")}, {"chave_documento", chave}}, false, QStringLiteral("Por Favor Preencher a Cidade")},
        {ListaMDFe::Documentos,
         {{"tipo_documento", QStringLiteral("NFE")}, {"chave_documento", chave}, {"uf", QStringLiteral("MG")}, {"codigo_cidade", 3106200}, {"cidade", QStringLiteral(" BELO HORIZONTE ")}},
         true, QStringLiteral("Documento Inserido Com Sucesso")},
        {ListaMDFe::CIOT, {{"cpfcnpj_responsavel_ciot", QStringLiteral("1")}}, false, QStringLiteral("Por Favor Preencher o CIOT")},
        {ListaMDFe::Contratantes, {}, false, QStringLiteral("Por Favor Informe o CNPJ da Contratante")},
        {ListaMDFe::Seguros, {{"cpfcnpj_seguradora", QStringLiteral("1")}}, false, QStringLiteral("Por Favor Preencher o Responsavel")},
        {ListaMDFe::Lacres, {{"lacre", QStringLiteral("")}}, false, QStringLiteral("Por Favor Preencher o Lacre")},
        {ListaMDFe::ValePedagio, {{"numero_comprovante", QStringLiteral("77")}}, false,
         QStringLiteral("Por Favor Preencher o CNPJ do Fornecedor do Vale Pedágio")},
        {ListaMDFe::ValePedagio,
         {{"tipo_pessoa", QStringLiteral("J")}, {"numero_comprovante", QStringLiteral("123456")},
          {"cpfcnpj_fornecedor_vale_pedagio", QStringLiteral("12345678000195")}, {"cpfcnpj_responsavel_pagto_vale_pedagio", QStringLiteral("98765432000198")}},
         true, QStringLiteral("Vale Pedágio Inserido Com Sucesso")},
    };
    for (const Caso& c : casos) {
        const EntradaMDFe::Inclusao r = e.Incluir(c.lista, c.valores);
        EXPECT_EQ(r.incluido, c.incluido) << r.mensagem.toStdString();
        EXPECT_EQ(r.mensagem, c.mensagem);
    }
    EXPECT_EQ(e.Contar(ListaMDFe::Percurso), 1);
    EXPECT_EQ(e.Contar(ListaMDFe::Documentos), 1);
    EXPECT_EQ(e.Contar(ListaMDFe::CIOT), 0);
    EXPECT_EQ(f.Contar(ListaMDFe::Percurso), 0);
    EXPECT_EQ(funcoes::ValorSQL(QStringLiteral("SELECT cidade FROM mdfe_documentos WHERE numero = :pN"), {{QStringLiteral(":pN"), n}}, db).toString(),
              QStringLiteral("BELO HORIZONTE"));
    EXPECT_EQ(funcoes::ValorSQL(QStringLiteral("SELECT numero_comprovante || '/' || tipo_pessoa FROM mdfe_vale_pedagio WHERE numero = :pN"),
                                {{QStringLiteral(":pN"), n}}, db)
                  .toString(),
              QStringLiteral("123456/J"));
    EXPECT_THROW(e.Incluir(ListaMDFe::Lacres, {{"numero; DROP TABLE mdfe", 1}}), std::invalid_argument);
}

// The rest of the MDF-e entry on the rows written: loading municipalities, drivers up to ten,
// trailers with their owner's data, removals only while editing, the document counters the fill
// writes, the checks before the generation in their order for each emitter kind, and the
// generation through the desk once, again only after "Alterar"; closing keeps a row "Em Digitação".
TEST_F(GerenciaMDFeTeste, EntradaListasChecagensEGeracaoUmaVez)
{
    const auto reabrir = [this](int n) { return gerencia->Alterar(n); };
    const auto gerar = [this](int n) { return gerencia->Gerar(n); };
    transporttest::Executar(db, QStringLiteral("DELETE FROM transportadoras WHERE codigo BETWEEN 901 AND 903"));
    transporttest::Executar(db, QStringLiteral("INSERT INTO transportadoras (codigo, nome, cpf, cnpj) VALUES "
                                               "(901, 'JOSE CONDUTOR', '111.444.777-35', ''), (902, 'TRANSPORTES SEM CPF', ' ', "
                                               "'11.222.333/0001-81'), (903, 'SEM DOCUMENTO', '', '')"));
    EntradaMDFe e(db, true);  // the station's emitter is a carrier: CT-e listed
    EXPECT_EQ(e.TipoDocumento(), QStringLiteral("CTE"));
    const int n = e.Novo(QDate(2026, 12, 2));

    // drivers by code: a person's CPF; a company's CNPJ is no driver's document (the layout takes a CPF)
    EXPECT_EQ(e.BuscarTransportadora(QStringLiteral("999")).mensagem,
              QStringLiteral("Condutor de código 999 não encontrado no cadastro de Transportadoras (os condutores são cadastrados "
                             "lá, com nome e CPF)."));
    EXPECT_EQ(e.DefinirVeiculo(QStringLiteral("77")), QStringLiteral("Veículo de código 77 não encontrado no cadastro de Veículos."));
    EXPECT_EQ(e.BuscarTransportadora(QStringLiteral("903")).mensagem, kTransportadoraSemDocumento);
    const EntradaMDFe::DadosTransportadora t = e.BuscarTransportadora(QStringLiteral(" 902 "));
    EXPECT_EQ(t.nome + QLatin1Char('/') + t.cpf + QLatin1Char('/') + t.mensagem, QStringLiteral("TRANSPORTES SEM CPF//") + kTransportadoraSemDocumento);
    const EntradaMDFe::DadosTransportadora jose = e.BuscarTransportadora(QStringLiteral("901"));
    EXPECT_EQ(jose.nome + QLatin1Char('/') + jose.cpf + jose.mensagem, QStringLiteral("JOSE CONDUTOR/111.444.777-35"));

    // the checks of a CT-e manifest in their order, each satisfied in turn
    struct Passo {
        std::function<void()> fazer;
        QString mensagem;  // the first failing check afterwards (empty: none)
    };
    const QString chave = GerarChaveAcesso(35, TDateTime::encodeDate(2024, 12, 2), QStringLiteral("12345678000195"), 1, 9, 1, 10000009, 57);
    const std::vector<Passo> passos{
        {[] {}, QStringLiteral("É Necessario Inserir ao menos um CTe na Aba Documentos")},
        // rows of type NFE count too: the check counts every document
        {[&] {
             EXPECT_TRUE(e.Incluir(ListaMDFe::Documentos, {{"tipo_documento", QStringLiteral("NFE")}, {"chave_documento", chave},
                                                           {"uf", QStringLiteral("RJ")}, {"codigo_cidade", 3304557},
                                                           {"cidade", QStringLiteral("RIO DE JANEIRO")}})
                             .incluido);
         },
         QStringLiteral("É Necessario Inserir ao menos um Condutor na Aba Modal/Condutores")},
        {[&] {
             EXPECT_TRUE(e.Incluir(ListaMDFe::Condutores, {{"codigo_condutor", QStringLiteral("901")}, {"nome_condutor", QStringLiteral("JOSE CONDUTOR")},
                                                           {"cpf_condutor", QStringLiteral("111.444.777-35")}})
                             .incluido);
         },
         QStringLiteral("É Necessario Inserir ao menos um Contratante na Aba Modal/Contratantes")},
        {[&] { EXPECT_TRUE(e.Incluir(ListaMDFe::Contratantes, {{"cpfcnpj_contratante", QStringLiteral("98.765.432/0001-98")}}).incluido); },
         QStringLiteral("É Necessario informar o tipo de Rodado na Aba Modal/Veiculo de Tração")},
        {[&] { EXPECT_EQ(e.Definir({{"tipo_rodado_veiculo", QStringLiteral("Truck ")}}), QString()); },
         QStringLiteral("É Necessario informar o tipo de Carroceria na Aba Modal/Veiculo de Tração")},
        {[&] { EXPECT_EQ(e.Definir({{"tipo_carroceria_veiculo", QStringLiteral("Fechada")}}), QString()); },
         QStringLiteral("É Necessario informar a UF de Licenciamento do Veiculo na Aba Modal/Veiculo de Tração")},
        {[&] { EXPECT_EQ(e.Definir({{"uf_licenciamento_veiculo", 35}, {"placa_veiculo", QStringLiteral("   -    ")}}), QString()); },
         QStringLiteral("É Necessario informar a Placa do Veiculo na Aba Modal/Veiculo de Tração")},
        {[&] { EXPECT_EQ(e.Definir({{"placa_veiculo", QStringLiteral("ABC-1234")}}), QString()); }, QString()},
    };
    for (const Passo& p : passos) {
        p.fazer();
        const auto f = e.Validar();
        EXPECT_EQ(f ? f->mensagem : QString(), p.mensagem);
    }
    EXPECT_EQ(ValidacoesMDFe(true).size(), 11u);  // with the hired truck's owner (checked only while ticked)
    EXPECT_EQ(QLatin1String(ValidacoesMDFe(true)[2].aba), QLatin1String("Contratantes"));

    // the list editors' cases on the rows written
    struct Caso {
        ListaMDFe lista;
        std::map<QString, QVariant> valores;
        QString mensagem;  // the refusal, or the success message
        bool incluido;
    };
    const QString tara = QStringLiteral("Por Favor Preencher a Tara");
    const std::vector<Caso> casos{
        {ListaMDFe::Carregamento, {{"codigo_estado", 35}, {"nome_estado", QStringLiteral("SP")}}, QStringLiteral("Por Favor Preencher a Cidade de Carregamento"), false},
        {ListaMDFe::Carregamento, {{"codigo_estado", 35}, {"nome_estado", QStringLiteral("SP")}, {"codigo_cidade", 3550308}, {"nome_cidade", QStringLiteral("SAO PAULO")}}, QString(), true},
        {ListaMDFe::Carregamento, {{"codigo_estado", 35}, {"nome_estado", QStringLiteral("SP")}, {"codigo_cidade", 3550308}, {"nome_cidade", QStringLiteral("SAO PAULO")}}, QString(), true},
        {ListaMDFe::Condutores, {{"nome_condutor", QStringLiteral("X")}}, QStringLiteral("Por Favor Informe o Código do Condutor"), false},
        {ListaMDFe::Condutores, {{"codigo_condutor", QStringLiteral("903")}, {"nome_condutor", QStringLiteral("SEM DOCUMENTO")}},
         QStringLiteral("Informe Um Código de Condutor Que Possua Nome e CPF"), false},
        // a company found by its code gives no CPF: no driver
        {ListaMDFe::Condutores, {{"codigo_condutor", QStringLiteral("902")}, {"nome_condutor", t.nome}, {"cpf_condutor", t.cpf}},
         QStringLiteral("Informe Um Código de Condutor Que Possua Nome e CPF"), false},
        {ListaMDFe::Reboques, {{"placa", QStringLiteral("XYZ-1111")}}, tara, false},
        {ListaMDFe::Reboques, {{"tara", QStringLiteral("4000")}, {"placa", QStringLiteral("   -    ")}}, QStringLiteral("Por Favor Preencher a Placa do Reboque"), false},
        {ListaMDFe::Reboques, {{"tara", QStringLiteral("4 t")}, {"placa", QStringLiteral("XYZ-1111")}}, QStringLiteral("O campo \"Tara em KG\" deve ser um número inteiro."), false},
        {ListaMDFe::Reboques, {{"tara", QStringLiteral("4000")}, {"placa", QStringLiteral("XYZ-1111")}, {"reboque_proprio", true}},
         QStringLiteral("Por Favor Preencher o CPF/CNPJ do Proprietário do Reboque"), false},
        {ListaMDFe::Reboques,
         {{"tara", QStringLiteral("4000")}, {"placa", QStringLiteral("XYZ-1111")}, {"reboque_proprio", true}, {"cpfcnpj_proprietario", QStringLiteral("11.222.333/0001-81")},
          {"rntrc", QStringLiteral("87654321")}, {"nome_proprietario", QStringLiteral("DONO DO REBOQUE LTDA")}},
         QStringLiteral("Por Favor Preencher a UF do Proprietário do Reboque"), false},
        {ListaMDFe::Reboques,
         {{"codigo_reboque", QStringLiteral("9")}, {"tara", QStringLiteral(" 4000 ")}, {"placa", QStringLiteral("XYZ-1111")}, {"capacidadekg", QStringLiteral("15000")},
          {"capacidadem3", QStringLiteral("")}, {"tipo_carroceria", QStringLiteral("Aberta")}, {"uf_licenciamento", 35}, {"renavan", QStringLiteral("11223344556")},
          {"reboque_proprio", true}, {"cpfcnpj_proprietario", QStringLiteral("11.222.333/0001-81")}, {"rntrc", QStringLiteral("87654321")},
          {"nome_proprietario", QStringLiteral("DONO DO REBOQUE LTDA")}, {"ie_proprietario", QStringLiteral("ISENTO")}, {"uf_proprietario", QStringLiteral("SP")},
          {"tipo_proprietario", QStringLiteral("0")}},
         QStringLiteral("Reboque Inserido Com Sucesso"), true},
        // the emitter's own trailer keeps no owner data, whatever the owner tab held
        {ListaMDFe::Reboques, {{"tara", QStringLiteral("3000")}, {"placa", QStringLiteral("QWE-2222")}, {"reboque_proprio", false}, {"nome_proprietario", QStringLiteral("SOBRA")}},
         QStringLiteral("Reboque Inserido Com Sucesso"), true},
        {ListaMDFe::Seguros, {{"responsavel", QStringLiteral("Tomador")}, {"cpfcnpj_seguradora", QStringLiteral("33.000.167/0001-01")}, {"nome_seguradora", QStringLiteral("SEGURA")}},
         QStringLiteral("Seguro Inserido Com Sucesso"), true},
    };
    for (const Caso& c : casos) {
        const EntradaMDFe::Inclusao r = e.Incluir(c.lista, c.valores);
        EXPECT_EQ(r.incluido, c.incluido) << c.mensagem.toStdString();
        EXPECT_EQ(r.mensagem, c.mensagem);
    }
    const auto texto = [&](const QString& sql) { return funcoes::ValorSQL(sql, {{QStringLiteral(":pN"), n}}, db).toString(); };
    EXPECT_EQ(texto(QStringLiteral("SELECT string_agg(nome_cidade || '/' || codigo_cidade || '/' || nome_estado, ',' ORDER BY pk) "
                                   "FROM mdfe_carregamento WHERE numero = :pN")),
              QStringLiteral("SAO PAULO/3550308/SP,SAO PAULO/3550308/SP"));
    EXPECT_EQ(texto(QStringLiteral("SELECT string_agg(cpf_condutor, ',' ORDER BY pk) FROM mdfe_condutores WHERE numero = :pN")),
              QStringLiteral("111.444.777-35"));
    EXPECT_EQ(texto(QStringLiteral("SELECT string_agg(placa || '/' || tara || '/' || COALESCE(capacidadem3::text, '-') || '/' || reboque_proprio || '/' || "
                                   "COALESCE(nome_proprietario, '-') || '/' || COALESCE(uf_proprietario, '-') || '/' || tipo_proprietario, ',' ORDER BY pk) "
                                   "FROM mdfe_reboque WHERE numero = :pN")),
              QStringLiteral("XYZ-1111/4000/-/true/DONO DO REBOQUE LTDA/SP/0,QWE-2222/3000/-/false/-/-/0"));
    // up to ten drivers: the eleventh refused with the limit's message
    for (int i = e.Contar(ListaMDFe::Condutores); i < kLimiteCondutores; ++i)
        EXPECT_TRUE(e.Incluir(ListaMDFe::Condutores, {{"codigo_condutor", 901}, {"nome_condutor", QStringLiteral("JOSE CONDUTOR")},
                                                      {"cpf_condutor", QStringLiteral("111.444.777-35")}})
                        .incluido);
    EXPECT_TRUE(e.CondutoresNoLimite());
    const EntradaMDFe::Inclusao onze = e.Incluir(ListaMDFe::Condutores, {{"codigo_condutor", 901}, {"nome_condutor", QStringLiteral("JOSE CONDUTOR")},
                                                                         {"cpf_condutor", QStringLiteral("111.444.777-35")}});
    EXPECT_FALSE(onze.incluido);
    EXPECT_EQ(onze.mensagem, kLimiteCondutoresAtingido);
    EXPECT_EQ(e.Contar(ListaMDFe::Condutores), kLimiteCondutores);

    // endorsements; an insurance with endorsements is not removed
    const int seguro = e.Linhas(ListaMDFe::Seguros).at(0).at(QStringLiteral("pk")).toInt();
    EXPECT_EQ(e.IncluirAverbacao(seguro, QStringLiteral("  ")).mensagem, kAverbacaoVazia);
    EXPECT_EQ(e.IncluirAverbacao(seguro, QStringLiteral(" AVB-0001-0002-0003-0004-0005-0006-0007 ")).mensagem, kAverbacaoInserida);
    ASSERT_EQ(e.Averbacoes(seguro).size(), 1u);
    EXPECT_EQ(e.Averbacoes(seguro)[0].second, QStringLiteral("AVB-0001-0002-0003-0004-0005-0"));
    EXPECT_EQ(e.Excluir(ListaMDFe::Seguros, seguro), kSeguroComAverbacoes);
    EXPECT_EQ(e.ExcluirAverbacao(e.Averbacoes(seguro)[0].first), QString());
    EXPECT_EQ(e.Excluir(ListaMDFe::Seguros, seguro), QString());
    EXPECT_EQ(e.Contar(ListaMDFe::Seguros), 0);
    // a row of another manifest is not removed from this one
    const int condutor = e.Linhas(ListaMDFe::Condutores).at(1).at(QStringLiteral("pk")).toInt();
    EXPECT_EQ(e.Linhas(ListaMDFe::Condutores).at(1).at(QStringLiteral("codigo_condutor")).toInt(), 901);
    EntradaMDFe outra(db, true);
    outra.Novo(QDate(2026, 12, 2));
    EXPECT_FALSE(outra.Excluir(ListaMDFe::Condutores, condutor).isEmpty());
    EXPECT_EQ(e.Excluir(ListaMDFe::Condutores, condutor), QString());
    EXPECT_FALSE(e.CondutoresNoLimite());

    // the row's own fields: a fixed set, bound; a text that is no number named
    EXPECT_EQ(e.Definir({{"tara", QStringLiteral("oito")}}), QStringLiteral("O campo \"Tara em KG\" deve ser um número inteiro."));
    EXPECT_THROW(e.Definir({{"status", QStringLiteral("Gerado")}}), std::invalid_argument);
    EXPECT_EQ(e.Definir({{"rntrc", QStringLiteral(" 12345678 ")}, {"valor_total", QStringLiteral("1.234,56")}, {"peso_kg", QStringLiteral("800,5")},
                         {"un_medida", QStringLiteral("KG")}, {"tipo_carga", QStringLiteral("Carga Geral")}, {"produto_predominante", QStringLiteral("PECAS")},
                         {"tara", QStringLiteral("8000")}, {"capacidadekg", QStringLiteral("12000")}, {"capacidadem3", QStringLiteral("")},
                         {"codigo_estado_inicio", 35}, {"codigo_estado_fim", 33}, {"renavan", QStringLiteral("123456789")}}),
              QString());
    EXPECT_EQ(texto(QStringLiteral("SELECT rntrc || '/' || valor_total || '/' || peso_kg || '/' || COALESCE(capacidadem3::text, '-') FROM mdfe WHERE numero = :pN")),
              QStringLiteral("12345678/1234.56/800.500/-"));

    // the fill fails on what the checks do not ask for: shown, the row still being entered
    EXPECT_EQ(e.Definir({{"un_medida", QStringLiteral("XX")}}), QString());
    const ResultadoTransporte falhou = e.SalvarEGerar(gerar);
    EXPECT_EQ(falhou.tipo, Tipo::Recusado);
    EXPECT_TRUE(falhou.mensagem.contains(QStringLiteral("unidade de medida"))) << falhou.mensagem.toStdString();
    EXPECT_TRUE(e.Editando());
    EXPECT_TRUE(e.Botoes().salvar);
    EXPECT_EQ(texto(QStringLiteral("SELECT status FROM mdfe WHERE numero = :pN")), kStatusEmDigitacao);
    EXPECT_EQ(e.Definir({{"un_medida", QStringLiteral("KG")}}), QString());

    // generated once: the counters the fill wrote, the owner of the trailer, both loading places
    const QString chaveCTe = GerarChaveAcesso(35, TDateTime::encodeDate(2024, 12, 2), QStringLiteral("12345678000195"), 1, 8, 1, 10000008, 57);
    EXPECT_TRUE(e.Incluir(ListaMDFe::Documentos, {{"tipo_documento", QStringLiteral("CTE")}, {"chave_documento", chaveCTe}, {"uf", QStringLiteral("RJ")},
                                                  {"codigo_cidade", 3304557}, {"cidade", QStringLiteral("RIO DE JANEIRO")}})
                    .incluido);
    const ResultadoTransporte g = e.SalvarEGerar(gerar);
    ASSERT_EQ(g.tipo, Tipo::Gerado) << g.mensagem.toStdString();
    EXPECT_EQ(texto(QStringLiteral("SELECT status FROM mdfe WHERE numero = :pN")), kStatusGerado);
    const QByteArray xml = texto(QStringLiteral("SELECT arquivo_gerado FROM mdfe WHERE numero = :pN")).toUtf8();
    EXPECT_EQ(e.Quantidade(QStringLiteral("CTE")), 1);
    EXPECT_EQ(e.Quantidade(QStringLiteral("NFE")), 1);
    EXPECT_TRUE(xml.contains("<qCTe>1</qCTe>")) << xml.toStdString();  // the NF-e row is not one of the CT-e listed
    EXPECT_TRUE(xml.contains("<prop><CNPJ>11222333000181</CNPJ><RNTRC>87654321</RNTRC><xNome>DONO DO REBOQUE LTDA</xNome>")) << xml.toStdString();
    EXPECT_EQ(xml.count("<cMunCarrega>3550308</cMunCarrega>"), 2);
    EXPECT_FALSE(e.Editando());
    EXPECT_FALSE(e.Botoes().salvar);
    EXPECT_TRUE(e.Botoes().novo && e.Botoes().alterar);
    // no second generation, no removal, no row added until "Alterar"
    EXPECT_EQ(e.SalvarEGerar(gerar).tipo, Tipo::Recusado);
    EXPECT_EQ(texto(QStringLiteral("SELECT arquivo_gerado FROM mdfe WHERE numero = :pN")).toUtf8(), xml);
    const int percurso = e.Contar(ListaMDFe::Reboques);
    EXPECT_FALSE(e.Excluir(ListaMDFe::Reboques, e.Linhas(ListaMDFe::Reboques).at(0).at(QStringLiteral("pk")).toInt()).isEmpty());
    EXPECT_FALSE(e.Incluir(ListaMDFe::Lacres, {{"lacre", QStringLiteral("L1")}}).incluido);
    EXPECT_EQ(e.Contar(ListaMDFe::Reboques), percurso);
    EXPECT_EQ(e.Contar(ListaMDFe::Lacres), 0);
    e.Fechar();  // a generated row stays generated
    EXPECT_EQ(texto(QStringLiteral("SELECT status FROM mdfe WHERE numero = :pN")), kStatusGerado);

    // "Alterar" reopens it through the desk; generated again with the CT-e counted
    EXPECT_EQ(e.Alterar(reabrir), QString());
    EXPECT_TRUE(e.Editando());
    EXPECT_EQ(texto(QStringLiteral("SELECT status || '/' || COALESCE(arquivo_gerado, '-') FROM mdfe WHERE numero = :pN")),
              kStatusEmDigitacao + QStringLiteral("/-"));
    EXPECT_TRUE(e.Incluir(ListaMDFe::Documentos, {{"tipo_documento", QStringLiteral("CTE")}, {"chave_documento", chave}, {"uf", QStringLiteral("RJ")},
                                                  {"codigo_cidade", 3304557}, {"cidade", QStringLiteral("RIO DE JANEIRO")}})
                    .incluido);
    EXPECT_EQ(e.Quantidade(QStringLiteral("CTE")), 2);
    ASSERT_EQ(e.SalvarEGerar(gerar).tipo, Tipo::Gerado);
    EXPECT_TRUE(texto(QStringLiteral("SELECT arquivo_gerado FROM mdfe WHERE numero = :pN")).contains(QStringLiteral("<qCTe>2</qCTe>")));

    // a manifest closed while being entered stays "Em Digitação"
    outra.Fechar();
    EXPECT_EQ(funcoes::ValorSQL(QStringLiteral("SELECT status FROM mdfe WHERE numero = :pN"), {{QStringLiteral(":pN"), outra.Numero()}}, db).toString(),
              kStatusEmDigitacao);

    // the NF-e manifest's checks, in their order
    EntradaMDFe nfe(db, false);
    const int m = nfe.Novo(QDate(2026, 12, 2));
    const auto falha = [&] { const auto f = nfe.Validar(); return f ? f->mensagem : QString(); };
    const std::vector<std::pair<std::function<void()>, QString>> nfePassos{
        {[] {}, QStringLiteral("É Necessario Inserir a UF de carregamento na Aba Geral")},
        {[&] { nfe.Definir({{"codigo_estado_inicio", 35}}); }, QStringLiteral("É Necessario Inserir a UF de descarregamento na Aba Geral")},
        {[&] { nfe.Definir({{"codigo_estado_fim", 33}}); }, QStringLiteral("É Necessario Inserir ao menos uma Cidade de Carregamento na Aba Geral")},
        {[&] { nfe.Incluir(ListaMDFe::Carregamento, {{"codigo_estado", 35}, {"codigo_cidade", 3509502}, {"nome_cidade", QStringLiteral("CAMPINAS")}}); },
         QStringLiteral("É Necessario Inserir ao menos uma NFe na Aba Documentos")},
        {[&] { nfe.Incluir(ListaMDFe::Documentos, {{"tipo_documento", QStringLiteral("NFE")}, {"chave_documento", chave}, {"cidade", QStringLiteral("RIO")}}); },
         QStringLiteral("É Necessario informar o tipo de Rodado na Aba Modal/Veiculo de Tração")},
        {[&] { nfe.Definir({{"tipo_rodado_veiculo", QStringLiteral("Toco")}, {"tipo_carroceria_veiculo", QStringLiteral("Aberta")}, {"uf_licenciamento_veiculo", 35}}); },
         QStringLiteral("É Necessario informar a Placa do Veiculo na Aba Modal/Veiculo de Tração")},
        {[&] { nfe.Definir({{"placa_veiculo", QStringLiteral("ABC-1234")}}); },
         QStringLiteral("É Necessario informar a Capacidade em M3 do Veiculo na Aba Modal/Veiculo de Tração")},
        {[&] { nfe.Definir({{"capacidadem3", QStringLiteral("60")}}); }, QStringLiteral("É Necessario Inserir ao menos um Condutor na Aba Modal/Condutores")},
        {[&] { nfe.Incluir(ListaMDFe::Condutores, {{"codigo_condutor", 901}, {"nome_condutor", QStringLiteral("J")}, {"cpf_condutor", QStringLiteral("1")}}); },
         QStringLiteral("É Necessario informar a Unidade de Medida na Aba Totalizadores")},
        {[&] { nfe.Definir({{"un_medida", QStringLiteral("TON")}}); },
         QStringLiteral("CPF do Condutor inválido (1): o CPF tem 11 dígitos (foram informados 1).\rCorrija-o na Aba Condutores.")},
        {[&] {
             funcoes::ExecuteSQL(QStringLiteral("UPDATE mdfe_condutores SET cpf_condutor = '123.456.789-09' WHERE numero = :pN"),
                                 {{QStringLiteral(":pN"), m}}, db);
         },
         QString()},
    };
    for (const auto& [fazer, mensagem] : nfePassos) {
        fazer();
        EXPECT_EQ(falha(), mensagem);
    }
    EXPECT_EQ(ValidacoesMDFe(false).size(), 15u);
    EXPECT_GT(m, n);
}

namespace {

// "Valor Total" and "Peso (KG)" come from the documents carried when this database issued them (a
// CT-e's cargo value and its units in KG, an NF-e's total), recomputed as documents are added and
// removed; a document of another issuer leaves them as typed.
TEST_F(GerenciaMDFeTeste, TotaisTiradosDosDocumentos)
{
    const auto chave = [](int n) {
        return GerarChaveAcesso(35, TDateTime::encodeDate(2026, 12, 2), QStringLiteral("12345678000195"), 1, n, 1, 20000000 + n, 57);
    };
    for (const auto& [numero, carga] : {std::pair{30, "1000.00"}, {31, "2500.50"}}) {
        transporttest::InserirCTe(db, numero);  // its units: 1250,5 KG and 12 UN
        funcoes::ExecuteSQL(QStringLiteral("UPDATE cte SET chave_cte = :pC, total_carga = :pV WHERE numero = :pN"),
                            {{QStringLiteral(":pC"), chave(numero)}, {QStringLiteral(":pV"), QString::fromLatin1(carga)},
                             {QStringLiteral(":pN"), numero}},
                            db);
    }
    EntradaMDFe e(db, true);
    const int n = e.Novo(QDate(2026, 12, 2));
    ASSERT_EQ(e.Definir({{"valor_total", QStringLiteral("1,00")}, {"peso_kg", QStringLiteral("1")}}), QString());
    const auto totais = [&] {
        return funcoes::ValorSQL(QStringLiteral("SELECT valor_total || '/' || peso_kg FROM mdfe WHERE numero = :pN"), {{QStringLiteral(":pN"), n}}, db)
            .toString();
    };
    const auto documento = [&](const QString& ch) {
        return e.Incluir(ListaMDFe::Documentos, {{"tipo_documento", QStringLiteral("CTE")}, {"chave_documento", ch}, {"uf", QStringLiteral("RJ")},
                                                 {"codigo_cidade", 3304557}, {"cidade", QStringLiteral("RIO DE JANEIRO")}})
            .incluido;
    };
    const auto pk = [&](const QString& ch) {
        return funcoes::ValorSQL(QStringLiteral("SELECT pk FROM mdfe_documentos WHERE numero = :pN AND chave_documento = :pC"),
                                 {{QStringLiteral(":pN"), n}, {QStringLiteral(":pC"), ch}}, db)
            .toInt();
    };
    ASSERT_TRUE(documento(chave(30)));
    EXPECT_EQ(totais(), QStringLiteral("1000.00/1250.500"));
    ASSERT_TRUE(documento(chave(31)));
    EXPECT_EQ(totais(), QStringLiteral("3500.50/2501.000"));
    const QString deFora = chave(99);  // another issuer's CT-e: no row here
    ASSERT_TRUE(documento(deFora));
    EXPECT_EQ(totais(), QStringLiteral("3500.50/2501.000"));
    ASSERT_EQ(e.Definir({{"valor_total", QStringLiteral("9.000,00")}}), QString());
    EXPECT_EQ(e.Excluir(ListaMDFe::Documentos, pk(chave(30))), QString());
    EXPECT_EQ(totais(), QStringLiteral("9000.00/2501.000"));  // still one from elsewhere: as typed
    EXPECT_EQ(e.Excluir(ListaMDFe::Documentos, pk(deFora)), QString());
    EXPECT_EQ(totais(), QStringLiteral("2500.50/1250.500"));
}

}  // namespace

namespace {
// Every warning Qt gives while the saves run: an object made, parented or timed on the wrong thread
// is a crash waiting for its moment, so any warning fails the test.
QStringList g_avisosQt;
QMutex g_avisosQtTrava;
void coletorQt(QtMsgType tipo, const QMessageLogContext&, const QString& texto)
{
    if (tipo == QtDebugMsg || tipo == QtInfoMsg) return;
    // the offscreen platform's own notice on showing a window
    if (texto.contains(QLatin1String("propagateSizeHints"))) return;
    QMutexLocker l(&g_avisosQtTrava);
    g_avisosQt << texto;
}
}  // namespace

// "Salvar PDF" of an authorised MDF-e, ten times, from the management window on its worker: each
// save writes the DAMDFE named by the key and says so, and Qt never warns of an object touched from
// another thread meanwhile (the first save makes the print's fonts and caches on the worker).
// A list's row of the MDF-e being entered whose commit's answer is lost: with the connection made
// again it is found by its key, told included and stands once; not made again, the clerk reads that
// whether it was included is not known and what to check, never a failure to include it again.
TEST_F(GerenciaMDFeTeste, ListaDeRespostaPerdidaFicaUmaVez)
{
    qvrtest::ProxyCommit proxy;
    for (const bool volta : {true, false}) {
        SCOPED_TRACE(volta ? "com a conexão refeita" : "sem a conexão refeita");
        int n = 0;
        proxy.ComConexao(QStringLiteral("mdfe_lista_incerta"), [&](QSqlDatabase c) {
            EntradaMDFe e(c, true);
            n = e.Novo(QDate(2026, 12, 2));
            const int cortes = proxy.Cortes();
            proxy.CortarProximoCommit();
            if (!volta) proxy.RecusarLigacoesAoCortar();
            const EntradaMDFe::Inclusao r = e.Incluir(ListaMDFe::Lacres, {{"lacre", QStringLiteral("L-77")}});
            proxy.RecusarLigacoes(false);
            EXPECT_EQ(proxy.Cortes(), cortes + 1);
            EXPECT_EQ(r.incluido, volta) << r.mensagem.toStdString();
            EXPECT_EQ(r.incerta, !volta);
            if (!volta) {
                EXPECT_TRUE(r.mensagem.startsWith(QStringLiteral("A conexão com o banco de dados caiu enquanto a linha era incluída "
                                                                 "na lista e não pôde ser refeita: não se sabe se ela foi incluída.")))
                    << r.mensagem.toStdString();
            }
            if (volta) e.Fechar();
        });
        EXPECT_EQ(funcoes::ValorSQL(QStringLiteral("SELECT count(*) FROM mdfe_lacres WHERE numero = :n"), {{QStringLiteral(":n"), n}}, db)
                      .toInt(),
                  1);
    }
}

TEST_F(GerenciaMDFeTeste, JanelaSalvaPDFDezVezesSemAvisosDoQt)
{
    autorizado(20);
    nfedesk::Trabalhador<GerenciaTransporte> trabalhador([]() -> std::shared_ptr<GerenciaTransporte> {
        auto h = std::make_shared<GerenciaMDFeDoFio>();
        h->mdfe = std::make_unique<RIDOzMDFe>();
        mdfetest::configurar(*h->mdfe);
        QSqlDatabase fio = qvrtest::openConnection(QStringLiteral("janela_mdfe_pdf_fio"));
        h->diario = std::make_unique<nfedesk::DiarioOperacoes>(qvrtest::openConnection(QStringLiteral("janela_mdfe_pdf_fio_diario")),
                                                               1, QStringLiteral("TESTE"));
        h->gerencia = std::make_unique<GerenciaMDFe>(fio, *h->diario, *h->mdfe, *LerEmitente(fio, transporttest::kEstacao));
        return std::shared_ptr<GerenciaTransporte>(h, h->gerencia.get());
    });
    platform::ScriptedMessageBox caixas;
    QTemporaryDir saida;
    g_avisosQt.clear();
    const QtMessageHandler anterior = qInstallMessageHandler(coletorQt);
    // the program's own report windows, as on a station with a display (the status window of a
    // print shows while its pages are made)
    report::usarJanelas();
    {
        TFrmGerenciarTransporte janela(DescritorMDFe(), db, trabalhador);
        janela.show();
        janela.activateWindow();
        QCoreApplication::processEvents();
        janela.findChildren<QDateEdit*>()[0]->setDate(QDate(2026, 12, 1));
        janela.findChildren<QDateEdit*>()[1]->setDate(QDate(2026, 12, 3));
        janela.Listar();
        ASSERT_EQ(janela.Grade()->rowCount(), 1);
        janela.Grade()->setCurrentCell(0, 0);
        janela.SetPedirPasta([&](const QString&) { return saida.path(); });
        QPushButton* pdf = janela.Botao(QStringLiteral("Salvar PDF"));
        ASSERT_NE(pdf, nullptr);
        ASSERT_TRUE(pdf->isEnabled());
        for (int i = 0; i < 10; ++i) {
            const int antes = caixas.count();
            pdf->click();
            QCoreApplication::processEvents();
            ASSERT_EQ(caixas.count(), antes + 1);
            EXPECT_TRUE(caixas.last().text.startsWith(QStringLiteral("PDF gravado em "))) << caixas.last().text.toStdString();
        }
    }
    QCoreApplication::processEvents();
    report::registrarHostPadrao(nullptr);
    qInstallMessageHandler(anterior);
    const QString chave = coluna(20, QStringLiteral("chave_mdfe")).toString();
    EXPECT_TRUE(QFile::exists(QDir(saida.path()).filePath(chave + QStringLiteral("-mdfe.pdf"))))
        << QDir(saida.path()).entryList().join(u' ').toStdString();
    EXPECT_TRUE(g_avisosQt.isEmpty()) << g_avisosQt.join(u'\n').toStdString();
}
