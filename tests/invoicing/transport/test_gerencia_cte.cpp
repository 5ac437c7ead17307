// The CT-e desk against the loopback authority on a real database: "Salvar e Gerar" stores the
// signed bytes, "Transmitir" sends those bytes and records each answer once; rejections, denials,
// lost recordings and a second station; export and duplicate.

#include "apoio_transporte.h"
#include "cte_apoio.h"

#include "fiscal/framework/dfeutil.h"
#include "fiscal/transport/cte/component/vira_cte.h"
#include "invoicing/transport/preenchimento_cte.h"
#include "invoicing/transport/lista_transporte.h"
#include "invoicing/transport/gerencia_cte.h"
#include "shell/funcoes_sql.h"
#include "support/autoridade/autoridade.h"
#include "support/disco_cheio.h"
#include "support/proxy_commit.h"
#include "support/smtp/smtp_standin.h"
#include "support/testdb.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <thread>

using namespace transportdesk;
using Tipo = ResultadoTransporte::Tipo;

namespace {

const qvrtest::TestCerts& certsCTe()
{
    static const std::string d =
        (QDir::tempPath() + QStringLiteral("/qvr-gerencia-cte-certs-%1").arg(QCoreApplication::applicationPid())).toStdString();
    return qvrtest::testCerts(d);
}

class GerenciaCTeTeste : public ::testing::Test {
protected:
    void SetUp() override
    {
        aut = std::make_unique<qvrtest::AutoridadeFiscal>(certsCTe(), transporttest::RaizFontes()
                                                                       + QStringLiteral("/data/schemas/nfe-PL_009_V4"));
        aut->start();
        tabela = dir.filePath(QStringLiteral("VIRaServicosCTe.ini"));
        aut->escreverTabela(transporttest::RaizFontes() + QStringLiteral("/data/endpoints/VIRaServicosCTe.ini"), tabela);
        transporttest::ConfigurarCTe(cte, certsCTe(), tabela, dir.filePath(QStringLiteral("Docs")));
        db = qvrtest::openConnection(QStringLiteral("gerencia_cte"));
        transporttest::PrepararBase(db);
        diario = std::make_unique<nfedesk::DiarioOperacoes>(qvrtest::openConnection(QStringLiteral("gerencia_cte_diario")), 1,
                                                            QStringLiteral("TESTE"));
        gerencia = std::make_unique<GerenciaCTe>(db, *diario, cte, *LerEmitente(db, transporttest::kEstacao));
    }
    void TearDown() override { aut->stop(); }

    // A CT-e entered and generated: its signed bytes.
    QByteArray gerado(int numero)
    {
        transporttest::InserirCTe(db, numero);
        const ResultadoTransporte r = gerencia->Gerar(numero);
        EXPECT_EQ(r.tipo, Tipo::Gerado) << r.mensagem.toStdString();
        return coluna(numero, QStringLiteral("arquivo_gerado")).toString().toUtf8();
    }
    QVariant coluna(int numero, const QString& c)
    {
        return funcoes::ValorSQL(QStringLiteral("SELECT %1 FROM cte WHERE numero = :pN").arg(c), {{QStringLiteral(":pN"), numero}}, db);
    }
    int abertas()
    {
        return funcoes::ValorSQL(QStringLiteral("SELECT count(*) FROM nfe_operacoes WHERE aberta = 'S' AND modelo = 57"), {}, db).toInt();
    }
    void rejeitar(int cStat, const QString& motivo)
    {
        qvrtest::Roteiro r;
        r.tipo = qvrtest::Roteiro::Tipo::Rejeitar;
        r.servico = "cte-recepcao";
        r.cStat = cStat;
        r.xMotivo = motivo;
        aut->roteiro(r);
    }

    QTemporaryDir dir;
    std::unique_ptr<qvrtest::AutoridadeFiscal> aut;
    QString tabela;
    RIDOzCTe cte;
    QSqlDatabase db;
    std::unique_ptr<nfedesk::DiarioOperacoes> diario;
    std::unique_ptr<GerenciaCTe> gerencia;
};

TEST_F(GerenciaCTeTeste, GeradoGuardaOsBytesAssinadosUmaVez)
{
    const QByteArray xml = gerado(10);
    EXPECT_EQ(xml, cte.Conhecimentos()[0].XMLAssinado());
    EXPECT_EQ(ctetest::errosEsquema(xml, QStringLiteral("cte_v4.00.xsd")), QString());
    EXPECT_EQ(ctetest::errosAssinatura(xml), QString());
    EXPECT_EQ(coluna(10, QStringLiteral("status")).toString(), kStatusGerado);
    EXPECT_EQ(coluna(10, QStringLiteral("chave_cte")).toString(), cte.Conhecimentos()[0].NumID());
    // no second "Salvar e Gerar" until "Alterar"
    const ResultadoTransporte outra = gerencia->Gerar(10);
    EXPECT_EQ(outra.tipo, Tipo::Recusado);
    EXPECT_EQ(outra.mensagem, QStringLiteral("Este CT-e já foi gerado: use Alterar para gerá-lo de novo."));
    EXPECT_EQ(coluna(10, QStringLiteral("arquivo_gerado")).toString().toUtf8(), xml);
    EXPECT_EQ(gerencia->Alterar(10).tipo, Tipo::SemAlteracao);
    EXPECT_EQ(gerencia->Gerar(10).tipo, Tipo::Gerado);
    EXPECT_NE(coluna(10, QStringLiteral("arquivo_gerado")).toString().toUtf8(), xml);  // a new code, a new key
    // a missing datum of the sender leaves the row being entered
    transporttest::InserirCTe(db, 11);
    transporttest::Executar(db, QStringLiteral("UPDATE clientes SET bairro = '' WHERE codigo = 1"));
    const ResultadoTransporte falta = gerencia->Gerar(11);
    EXPECT_EQ(falta.mensagem, QStringLiteral("Bairro do cliente remetente não foi informado, verifique!"));
    EXPECT_EQ(coluna(11, QStringLiteral("COALESCE(arquivo_gerado, '')")).toString(), QString());
}

// A complement (with the complemented value) and a substitute (changing the taker) of an authorised
// CT-e of this emitter: its key written in infCteComp / infCteSub, valid against the 4.00 set,
// signed and authorised by the authority. A key that is short, has a wrong check digit, is another
// emitter's or of a CT-e not authorised here, and a complement without value, are refused before
// any request.
TEST_F(GerenciaCTeTeste, ComplementoESubstitutoDeUmCTeAutorizado)
{
    gerado(10);
    ASSERT_EQ(gerencia->Transmitir(10).tipo, Tipo::Autorizado);
    const QString chave = coluna(10, QStringLiteral("chave_cte")).toString();
    ASSERT_EQ(chave.size(), 44);
    const auto referenciar = [&](int numero, int tipo, const QString& ch, const QString& total, const QString& altera) {
        funcoes::ExecuteSQL(QStringLiteral("UPDATE cte SET tipo_cte = :pT, chave_cte_referenciada = :pC, total_servico = :pV, "
                                           "valor_receber = :pV, indalteratoma = :pA WHERE numero = :pN"),
                            {{QStringLiteral(":pT"), tipo}, {QStringLiteral(":pC"), ch}, {QStringLiteral(":pV"), total},
                             {QStringLiteral(":pA"), altera}, {QStringLiteral(":pN"), numero}},
                            db);
    };
    const struct {
        int numero, tipo;
        const char* altera;
        QString grupo;
    } documentos[] = {
        {12, 1, "N", QStringLiteral("<infCteComp><chCTe>%1</chCTe></infCteComp>").arg(chave)},
        {13, 3, "S", QStringLiteral("<infCteSub><chCte>%1</chCte><indAlteraToma>1</indAlteraToma></infCteSub>").arg(chave)},
    };
    for (const auto& d : documentos) {
        SCOPED_TRACE(d.numero);
        transporttest::InserirCTe(db, d.numero);
        referenciar(d.numero, d.tipo, chave, QStringLiteral("250.00"), QString::fromLatin1(d.altera));
        const ResultadoTransporte g = gerencia->Gerar(d.numero);
        ASSERT_EQ(g.tipo, Tipo::Gerado) << g.mensagem.toStdString();
        const ResultadoTransporte t = gerencia->Transmitir(d.numero);
        ASSERT_EQ(t.tipo, Tipo::Autorizado) << t.mensagem.toStdString();
        const QByteArray proc = coluna(d.numero, QStringLiteral("arquivo_transmitido")).toString().toUtf8();
        EXPECT_EQ(ctetest::errosEsquema(proc, QStringLiteral("procCTe_v4.00.xsd")), QString());
        EXPECT_EQ(ctetest::errosAssinatura(proc), QString());
        EXPECT_TRUE(proc.contains(QStringLiteral("<tpCTe>%1</tpCTe>").arg(d.tipo).toUtf8()));
        EXPECT_TRUE(proc.contains(d.grupo.toUtf8())) << proc.toStdString();
        EXPECT_TRUE(proc.contains("<vTPrest>250.00</vTPrest>"));
        // a complement carries no cargo of its own; a substitute is a whole CT-e
        EXPECT_EQ(proc.contains("<infCTeNorm>"), d.tipo == 3);
    }

    transporttest::InserirCTe(db, 11);
    ASSERT_EQ(gerencia->Gerar(11).tipo, Tipo::Gerado);  // generated, never authorised
    const QString gerada = coluna(11, QStringLiteral("chave_cte")).toString();
    QString digito = chave;
    digito[43] = QChar(u'0' + (digito[43].digitValue() + 1) % 10);
    const QString outro = GerarChaveAcesso(35, TDateTime::encodeDate(2026, 12, 2), QStringLiteral("98765432000198"), 1, 10, 1, 12345678, 57);
    const struct {
        const char* nome;
        int tipo;
        QString chave, total, recusa;
    } casos[] = {
        {"43 dígitos", 1, chave.left(43), QStringLiteral("250"), QStringLiteral("A chave do CT-e complementado deve ter 44 dígitos")},
        {"dígito errado", 3, digito, QStringLiteral("250"), QStringLiteral("A chave do CT-e substituído tem o dígito verificador errado")},
        {"outro emitente", 3, outro, QStringLiteral("250"), QStringLiteral("A chave %1 não é de um CT-e deste emitente").arg(outro)},
        {"não autorizado", 1, gerada, QStringLiteral("250"), QStringLiteral("O CT-e da chave %1 não está autorizado neste sistema").arg(gerada)},
        {"complemento sem valor", 1, chave, QStringLiteral("0"), QStringLiteral("Informe o valor do complemento")},
    };
    transporttest::InserirCTe(db, 14);
    const int pedidos = aut->pedidosDe("cte-recepcao");
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        referenciar(14, c.tipo, c.chave, c.total, QStringLiteral("N"));
        const ResultadoTransporte r = gerencia->Gerar(14);
        EXPECT_EQ(r.tipo, Tipo::Recusado);
        EXPECT_TRUE(r.mensagem.startsWith(c.recusa)) << r.mensagem.toStdString();
        EXPECT_TRUE(coluna(14, QStringLiteral("arquivo_gerado")).toString().isEmpty());
    }
    EXPECT_EQ(aut->pedidosDe("cte-recepcao"), pedidos);
}

TEST_F(GerenciaCTeTeste, TransmitidoUmaVezComOsBytesGuardados)
{
    const QByteArray xml = gerado(10);
    const QString chave = coluna(10, QStringLiteral("chave_cte")).toString();
    const ResultadoTransporte r = gerencia->Transmitir(10);
    ASSERT_EQ(r.tipo, Tipo::Autorizado) << r.mensagem.toStdString();
    EXPECT_EQ(r.mensagem, QStringLiteral("CTE Transmitido com Sucesso"));
    // the stored bytes, not signed again (the message carries them without their declaration)
    const QByteArray recebido = aut->cte().recebido(chave);
    ASSERT_FALSE(recebido.isEmpty());
    EXPECT_EQ(xml.mid(xml.indexOf("<CTe")), recebido);
    EXPECT_EQ(coluna(10, QStringLiteral("status")).toString(), QStringLiteral("Autorizado o uso do CT-e"));
    EXPECT_EQ(coluna(10, QStringLiteral("cstat")).toInt(), 100);
    EXPECT_FALSE(coluna(10, QStringLiteral("protocolo_cte")).toString().isEmpty());
    const QByteArray proc = coluna(10, QStringLiteral("arquivo_transmitido")).toString().toUtf8();
    EXPECT_EQ(ctetest::errosEsquema(proc, QStringLiteral("procCTe_v4.00.xsd")), QString());
    EXPECT_EQ(ctetest::errosAssinatura(proc), QString());
    EXPECT_FALSE(coluna(10, QStringLiteral("nome_arquivo")).toString().isEmpty());
    EXPECT_EQ(abertas(), 0);
    EXPECT_EQ(aut->pedidosDe("cte-recepcao"), 1);
    // again: refused by the row's state, nothing sent
    EXPECT_EQ(gerencia->Transmitir(10).tipo, Tipo::Recusado);
    EXPECT_EQ(aut->pedidosDe("cte-recepcao"), 1);

    // export byte for byte; a never-sent CT-e has no XML to export
    QTemporaryDir saida;
    EXPECT_EQ(gerencia->Exportar(10, saida.path()).tipo, Tipo::Exportado);
    QFile f(QDir(saida.path()).filePath(QStringLiteral("CTe_10.xml")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), proc);
    gerado(12);
    EXPECT_EQ(gerencia->SalvarPDF(12, saida.path()).tipo, Tipo::Recusado);
    const ResultadoTransporte vazio = gerencia->Exportar(12, saida.path());
    EXPECT_EQ(vazio.tipo, Tipo::Recusado);
    EXPECT_FALSE(QFile::exists(QDir(saida.path()).filePath(QStringLiteral("CTe_12.xml"))));

    // the duplicate carries nothing of the source's life with the authority
    const int novo = gerencia->Duplicar(10);
    EXPECT_GT(novo, 0);
    EXPECT_NE(novo, 10);
    EXPECT_NE(novo, 12);
    for (const char* c : {"chave_cte", "protocolo_cte", "recibo_cte", "arquivo_gerado", "arquivo_transmitido", "nome_arquivo"})
        EXPECT_EQ(coluna(novo, QStringLiteral("COALESCE(%1, '')").arg(QLatin1String(c))).toString(), QString()) << c;
    EXPECT_EQ(coluna(novo, QStringLiteral("COALESCE(cancelado, 'N')")).toString(), QStringLiteral("N"));
    EXPECT_EQ(coluna(novo, QStringLiteral("COALESCE(cstat, 0)")).toInt(), 0);
    EXPECT_EQ(coluna(novo, QStringLiteral("nome_remetente")).toString(), QStringLiteral("INDUSTRIA REMETENTE SA"));
    EXPECT_EQ(funcoes::ValorSQL(QStringLiteral("SELECT count(*) FROM cte_componentes WHERE numero = :pN"),
                                {{QStringLiteral(":pN"), novo}}, db)
                  .toInt(),
              3);
    EXPECT_EQ(gerencia->Gerar(novo).tipo, Tipo::Gerado);
}

// An export the disk cuts short (here the file-size limit) or whose folder is a file is not told
// as exported: the file named and what to check; a file of that name stays as it was.
TEST_F(GerenciaCTeTeste, XmlExportadoQueNaoPodeSerGravadoEDito)
{
    gerado(14);
    ASSERT_EQ(gerencia->Transmitir(14).tipo, Tipo::Autorizado);
    QTemporaryDir saida;
    QFile ocupado(QDir(saida.path()).filePath(QStringLiteral("ocupado")));
    ASSERT_TRUE(ocupado.open(QIODevice::WriteOnly));
    ocupado.close();
    const struct {
        const char* nome;
        const char* pasta;
        rlim_t limite;  // 0: none
    } casos[] = {
        {"disco cheio", "cheio", 512},
        {"pasta que é um arquivo", "ocupado", 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const QString pasta = QDir(saida.path()).filePath(QString::fromLatin1(c.pasta));
        const QString arquivo = QDir(pasta).filePath(QStringLiteral("CTe_14.xml"));
        if (c.limite) {
            QDir().mkpath(pasta);
            QFile f(arquivo);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("anterior");
        }
        ResultadoTransporte r;
        {
            std::optional<qvrtest::DiscoCheio> cheio;
            if (c.limite) cheio.emplace(c.limite);
            r = gerencia->Exportar(14, pasta);
        }
        EXPECT_EQ(r.tipo, Tipo::Recusado);
        EXPECT_EQ(r.mensagem, QStringLiteral("Não foi possível gravar o arquivo %1. Verifique se a pasta existe, se há permissão de "
                                             "gravação nela e espaço livre no disco.")
                                  .arg(arquivo));
        if (c.limite) {
            QFile f(arquivo);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), QByteArray("anterior"));
            EXPECT_EQ(QDir(pasta).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("CTe_14.xml")});
        }
    }
}

// The same mailing on a CT-e: the stored bytes as "<key>-cte.xml" with its DACTE; a generated,
// never authorised CT-e is refused.
TEST_F(GerenciaCTeTeste, EnviadoPorEmailComXmlEDacte)
{
    gerado(10);
    ASSERT_EQ(gerencia->Transmitir(10).tipo, Tipo::Autorizado);
    gerado(11);
    qvrtest::SmtpStandinOptions o;
    o.certFile = certsCTe().serverCert;
    o.keyFile = certsCTe().serverKey;
    qvrtest::SmtpStandin srv(o);
    srv.start();
    transporttest::ContaEmailDaEstacao(db, srv.port());
    gerencia->contaEmail = transporttest::ContaEmailLida(db, QString::fromStdString(certsCTe().caCert));
    const QString para = QStringLiteral("tomador@example.com");
    const ResultadoTransporte semXml = gerencia->EnviarPorEmail(11, para, QStringLiteral("CT-e"), QStringLiteral("Segue."));
    EXPECT_EQ(semXml.tipo, Tipo::Recusado);
    EXPECT_EQ(semXml.mensagem, QStringLiteral("Este CT-e não tem XML autorizado: só um CT-e autorizado pode ser enviado por email."));
    const ResultadoTransporte r = gerencia->EnviarPorEmail(10, para, QStringLiteral("CT-e 10"), QStringLiteral("Segue o conhecimento."));
    ASSERT_EQ(r.tipo, Tipo::Enviado) << r.mensagem.toStdString();
    ASSERT_EQ(srv.messages().size(), 1u);
    const qvrtest::SmtpMessage m = srv.messages()[0];
    const std::string chave = coluna(10, QStringLiteral("chave_cte")).toString().toStdString();
    EXPECT_NE(m.data.find("filename=\"" + chave + "-cte.xml\""), std::string::npos);
    EXPECT_NE(m.data.find("filename=\"" + chave + "-cte.pdf\""), std::string::npos);
    EXPECT_EQ(qvrtest::partOf(m.data, "application/xml"), coluna(10, QStringLiteral("arquivo_transmitido")).toString().toStdString());
    EXPECT_EQ(qvrtest::partOf(m.data, "application/pdf").substr(0, 5), "%PDF-");
    EXPECT_EQ(cte.Conhecimentos().Count(), 0);
    srv.stop();
}

TEST_F(GerenciaCTeTeste, RejeicaoDeixaGeradoEDenegacaoGrava)
{
    gerado(10);
    rejeitar(230, QStringLiteral("Rejeicao: IE do emitente nao cadastrada"));
    const ResultadoTransporte r = gerencia->Transmitir(10);
    EXPECT_EQ(r.tipo, Tipo::Rejeitado);
    EXPECT_EQ(r.cStat, 230);
    EXPECT_TRUE(r.mensagem.startsWith(QStringLiteral("Ocorreu o Seguinte Erro na Transmissão do CTE: ")));
    EXPECT_EQ(coluna(10, QStringLiteral("status")).toString(), kStatusGerado);
    EXPECT_EQ(coluna(10, QStringLiteral("COALESCE(arquivo_transmitido, '')")).toString(), QString());
    EXPECT_EQ(abertas(), 0);
    // sendable again
    EXPECT_EQ(gerencia->Transmitir(10).tipo, Tipo::Autorizado);

    gerado(11);
    rejeitar(301, QStringLiteral("Uso Denegado: Irregularidade fiscal do emitente"));
    const ResultadoTransporte d = gerencia->Transmitir(11);
    EXPECT_EQ(d.tipo, Tipo::Denegado);
    EXPECT_EQ(d.mensagem, QStringLiteral("CTE Denegado, Este CTE não poderá ser impresso  nem Cancelado"));
    EXPECT_EQ(coluna(11, QStringLiteral("cstat")).toInt(), 301);
    EXPECT_EQ(LerLinhaTransporte(db, DescritorCTe(), 11).situacao, transportdesk::Situacao::Denegado);
    EXPECT_EQ(gerencia->Transmitir(11).tipo, Tipo::Recusado);
}

TEST_F(GerenciaCTeTeste, RespostasPerdidasResolvidasComUmPedidoSo)
{
    // the recording fails: the answer stays in the journal and is recorded without a request
    gerado(10);
    gerencia->Gravacao().AntesDeConfirmar = [] { throw std::runtime_error("queda simulada"); };
    const ResultadoTransporte r = gerencia->Transmitir(10);
    EXPECT_EQ(r.tipo, Tipo::NaoGravado);
    EXPECT_EQ(coluna(10, QStringLiteral("status")).toString(), kStatusGerado);
    EXPECT_EQ(abertas(), 1);
    gerencia->Gravacao().AntesDeConfirmar = nullptr;
    aut->limparPedidos();
    const auto resolvidas = gerencia->ResolverPendencias();
    ASSERT_EQ(resolvidas.size(), 1u);
    EXPECT_EQ(resolvidas[0].resultado.tipo, Tipo::Autorizado) << resolvidas[0].resultado.mensagem.toStdString();
    EXPECT_TRUE(aut->pedidos().empty());
    EXPECT_EQ(coluna(10, QStringLiteral("cstat")).toInt(), 100);
    EXPECT_EQ(abertas(), 0);

    // the answer lost after the authority stored it: the component's one query settles it
    gerado(11);
    qvrtest::Roteiro perdida;
    perdida.tipo = qvrtest::Roteiro::Tipo::ResetDepois;
    perdida.servico = "cte-recepcao";
    aut->roteiro(perdida);
    aut->limparPedidos();
    const ResultadoTransporte p = gerencia->Transmitir(11);
    EXPECT_EQ(p.tipo, Tipo::Autorizado) << p.mensagem.toStdString();
    EXPECT_EQ(aut->pedidosDe("cte-recepcao"), 1);
    EXPECT_EQ(coluna(11, QStringLiteral("cstat")).toInt(), 100);

    // another station's "Transmitir" while this one holds the number
    gerado(12);
    nfedesk::DiarioOperacoes outro(qvrtest::openConnection(QStringLiteral("gerencia_cte_diario_2")), 2, QStringLiteral("OUTRO"));
    nfedesk::OperacaoNFe op;
    op.modelo = 57;
    op.numero = 12;
    outro.Abrir(op);
    const ResultadoTransporte ocupada = gerencia->Transmitir(12);
    EXPECT_EQ(ocupada.tipo, Tipo::Pendente);
    EXPECT_EQ(ocupada.mensagem, QStringLiteral("O CT-e 12 está sendo processado na estação 2."));
    const auto listadas = gerencia->ResolverPendencias();
    ASSERT_EQ(listadas.size(), 1u);
    EXPECT_EQ(listadas[0].resultado.tipo, Tipo::Pendente);
    // the other station gone without an answer: its row is settled by consultation (217: never sent)
    outro.Liberar(1, 12, 57);
    const auto livres = gerencia->ResolverPendencias();
    ASSERT_EQ(livres.size(), 1u);
    EXPECT_EQ(livres[0].resultado.tipo, Tipo::SemAlteracao);
    EXPECT_EQ(abertas(), 0);
    aut->limparPedidos();
    EXPECT_EQ(gerencia->Transmitir(12).tipo, Tipo::Autorizado);
    EXPECT_EQ(aut->pedidosDe("cte-recepcao"), 1);
}

// The recording's COMMIT answer lost on the way (a relay cuts it), the server having recorded it:
// with the connection made again the CT-e is found recorded by its protocol and told authorised (or
// cancelled); with the connection not made again (the server out of reach) the clerk reads that
// whether it was recorded is not known, that the authority answered under its protocol and what to
// check, never that the transmission failed.
TEST_F(GerenciaCTeTeste, GravacaoCujaRespostaDoCommitSePerde)
{
    gerado(13);
    gerado(14);
    qvrtest::ProxyCommit proxy;
    const QString justificativa = QStringLiteral("Conhecimento emitido errado");
    proxy.ComConexao(QStringLiteral("gerencia_cte_proxy"), [&](QSqlDatabase c) {
        GerenciaCTe g(c, *diario, cte, *LerEmitente(c, transporttest::kEstacao));
        proxy.CortarProximoCommit();
        const ResultadoTransporte r = g.Transmitir(13);
        EXPECT_EQ(r.tipo, Tipo::Autorizado) << r.mensagem.toStdString();
        proxy.CortarProximoCommit();
        const ResultadoTransporte c13 = g.Cancelar(13, justificativa);
        EXPECT_EQ(c13.tipo, Tipo::Cancelado) << c13.mensagem.toStdString();
    });
    EXPECT_EQ(proxy.Cortes(), 2);
    EXPECT_EQ(coluna(13, QStringLiteral("cancelado")).toString(), QStringLiteral("S"));
    const struct {
        const char* nome;
        std::function<ResultadoTransporte(GerenciaCTe&)> acao;
        QString gravando;
        const char* coluna;
        QString depois;
    } casos[] = {
        {"autorização", [](GerenciaCTe& g) { return g.Transmitir(14); }, QStringLiteral("a resposta da SEFAZ ao CT-e nº 14 era gravada"),
         "cstat", QStringLiteral("100")},
        {"cancelamento", [&](GerenciaCTe& g) { return g.Cancelar(14, justificativa); },
         QStringLiteral("o cancelamento do CT-e nº 14 era gravado"), "cancelado", QStringLiteral("S")},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.nome);
        const int cortes = proxy.Cortes();
        proxy.ComConexao(QStringLiteral("gerencia_cte_incerta"), [&](QSqlDatabase c) {
            GerenciaCTe g(c, *diario, cte, *LerEmitente(c, transporttest::kEstacao));
            proxy.CortarProximoCommit();
            proxy.RecusarLigacoes(true);
            const ResultadoTransporte s = k.acao(g);
            proxy.RecusarLigacoes(false);
            EXPECT_EQ(s.tipo, Tipo::NaoGravado);
            EXPECT_TRUE(s.mensagem.startsWith(QStringLiteral("A conexão com o banco de dados caiu enquanto ") + k.gravando +
                                              QStringLiteral(" e não pôde ser refeita: não se sabe se o CT-e nº 14 foi atualizado. "
                                                             "A SEFAZ já respondeu (protocolo ")))
                << s.mensagem.toStdString();
        });
        EXPECT_EQ(proxy.Cortes(), cortes + 1);
        EXPECT_EQ(coluna(14, QString::fromLatin1(k.coluna)).toString(), k.depois);
    }
    EXPECT_EQ(abertas(), 0);
}

// "Alterar" at one station while another station's "Transmitir" of the same CT-e waits on the
// authority (its consultation answer slow): refused, the generated bytes kept; the transmission then
// sends those bytes and is recorded, and the authorised row is no longer reopened.
TEST_F(GerenciaCTeTeste, AlterarRecusadoEnquantoOutraEstacaoTransmite)
{
    const QByteArray xml = gerado(13);
    qvrtest::Roteiro lenta;
    lenta.tipo = qvrtest::Roteiro::Tipo::Atrasar;
    lenta.servico = "cte-consulta";
    lenta.atraso = std::chrono::seconds(60);
    aut->roteiro(lenta);
    aut->limparPedidos();
    ResultadoTransporte enviado;
    std::thread estacao2([&] {
        RIDOzCTe componente;
        transporttest::ConfigurarCTe(componente, certsCTe(), tabela, dir.filePath(QStringLiteral("Docs2")));
        QSqlDatabase db2 = qvrtest::openConnection(QStringLiteral("gerencia_cte_estacao2"));
        nfedesk::DiarioOperacoes diario2(qvrtest::openConnection(QStringLiteral("gerencia_cte_estacao2_diario")), 2,
                                         QStringLiteral("OUTRO"));
        GerenciaCTe outra(db2, diario2, componente, *LerEmitente(db2, transporttest::kEstacao));
        enviado = outra.Transmitir(13);
    });
    for (int i = 0; i < 3000 && aut->pedidosDe("cte-consulta") == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const bool consultando = aut->pedidosDe("cte-consulta") == 1;
    const ResultadoTransporte alterar = gerencia->Alterar(13);
    const QString statusDurante = coluna(13, QStringLiteral("status")).toString();
    const QByteArray geradoDurante = coluna(13, QStringLiteral("arquivo_gerado")).toString().toUtf8();
    aut->liberarAtrasados();
    estacao2.join();
    ASSERT_TRUE(consultando);
    EXPECT_EQ(alterar.tipo, Tipo::Recusado);
    EXPECT_EQ(alterar.mensagem, QStringLiteral("O CT-e 13 está sendo processado em outra estação."));
    EXPECT_EQ(statusDurante, kStatusGerado);
    EXPECT_EQ(geradoDurante, xml);
    EXPECT_EQ(enviado.tipo, Tipo::Autorizado) << enviado.mensagem.toStdString();
    EXPECT_EQ(aut->pedidosDe("cte-recepcao"), 1);
    EXPECT_EQ(coluna(13, QStringLiteral("status")).toString(), QStringLiteral("Autorizado o uso do CT-e"));
    EXPECT_EQ(gerencia->Alterar(13).mensagem, QStringLiteral("Este CT-e já foi transmitido e não pode ser alterado."));
    EXPECT_EQ(coluna(13, QStringLiteral("arquivo_gerado")).toString().toUtf8(), xml);
}

TEST_F(GerenciaCTeTeste, JaAutorizadoNaSefazGravaSemEnviar)
{
    gerado(10);
    const Conhecimento& k = cte.Conhecimentos()[0];
    aut->cte().registrarAutorizada(k.NumID(), k.CTe().signature.DigestValue);
    const ResultadoTransporte r = gerencia->Transmitir(10);
    EXPECT_EQ(r.tipo, Tipo::Atualizado) << r.mensagem.toStdString();
    EXPECT_EQ(r.mensagem, QStringLiteral("Este CTE já Havia Sido Transmitido, Dados Atualizados Com sucesso!"));
    EXPECT_EQ(aut->pedidosDe("cte-recepcao"), 0);
    EXPECT_EQ(coluna(10, QStringLiteral("cstat")).toInt(), 100);
}

}  // namespace

namespace {

TEST_F(GerenciaCTeTeste, ListaDoPeriodoComPendentesDeQualquerData)
{
    gerado(10);
    ASSERT_EQ(gerencia->Transmitir(10).tipo, Tipo::Autorizado);
    gerado(11);
    gerencia->Gravacao().AntesDeConfirmar = [] { throw std::runtime_error("queda simulada"); };
    ASSERT_EQ(gerencia->Transmitir(11).tipo, Tipo::NaoGravado);
    gerencia->Gravacao().AntesDeConfirmar = nullptr;
    transporttest::InserirCTe(db, 12);
    const QDate dia(2026, 12, 2);
    const auto lista = ListarTransporte(db, DescritorCTe(), dia, dia);
    ASSERT_EQ(lista.size(), 3u);
    EXPECT_EQ(lista[0].situacao, transportdesk::Situacao::Autorizado);
    EXPECT_EQ(lista[0].colunas[0], QStringLiteral("CAMPINAS"));
    EXPECT_EQ(lista[0].total, Currency::fromInt(1500));
    EXPECT_EQ(lista[1].situacao, transportdesk::Situacao::Gerado);
    EXPECT_TRUE(lista[1].pendente);
    EXPECT_EQ(lista[1].estacaoPendente, 1);
    EXPECT_EQ(lista[2].situacao, transportdesk::Situacao::EmDigitacao);
    // another period: only the pending row
    const auto outra = ListarTransporte(db, DescritorCTe(), QDate(2020, 1, 1), QDate(2020, 1, 31));
    ASSERT_EQ(outra.size(), 1u);
    EXPECT_EQ(outra[0].numero, 11);
    EXPECT_EQ(ListarTransporte(db, DescritorCTe(), dia, dia, 12).size(), 1u);
    // the grid's colours and actions follow the situation
    const Descritor& d = DescritorCTe();
    EXPECT_EQ(d.Cores(transportdesk::Situacao::Autorizado).fundo, QColor(0xC0, 0xDC, 0xC0));
    EXPECT_EQ(d.Cores(transportdesk::Situacao::Cancelado).fundo, QColor(0xFF, 0x80, 0x80));
    EXPECT_EQ(d.Cores(transportdesk::Situacao::Gerado).texto, QColor(0, 0, 0xFF));
    EXPECT_TRUE(d.AcoesPermitidas(transportdesk::Situacao::Gerado).transmitir);
    EXPECT_FALSE(d.AcoesPermitidas(transportdesk::Situacao::Autorizado).transmitir);
    EXPECT_TRUE(d.AcoesPermitidas(transportdesk::Situacao::Autorizado).cancelar);
    EXPECT_FALSE(d.AcoesPermitidas(transportdesk::Situacao::Autorizado).encerrar);
    EXPECT_TRUE(DescritorMDFe().AcoesPermitidas(transportdesk::Situacao::Autorizado).encerrar);
    EXPECT_FALSE(DescritorMDFe().AcoesPermitidas(transportdesk::Situacao::Encerrado).cancelar);
    EXPECT_FALSE(d.AcoesPermitidas(transportdesk::Situacao::Denegado).imprimir);
}

}  // namespace

namespace {

TEST_F(GerenciaCTeTeste, ConsultaSefazGravaUmaVezOQueAindaNaoHavia)
{
    transporttest::InserirCTe(db, 13);
    EXPECT_EQ(gerencia->Consultar(13).recusa, kSemXmlTransporte);  // never generated: only the number and key
    gerado(10);
    const Conhecimento& k = cte.Conhecimentos()[0];
    aut->cte().registrarAutorizada(k.NumID(), k.CTe().signature.DigestValue);
    const SituacaoConsultada s = gerencia->Consultar(10);
    EXPECT_EQ(s.recusa, QString());
    EXPECT_EQ(s.cStat, 100);
    EXPECT_EQ(s.motivo, QStringLiteral("Autorizado o uso do CT-e"));
    EXPECT_FALSE(s.protocolo.isEmpty());
    EXPECT_EQ(s.mensagem, QStringLiteral("Este CTE já Havia Sido Transmitido, Dados Atualizados Com sucesso!"));
    EXPECT_EQ(coluna(10, QStringLiteral("cstat")).toInt(), 100);
    const QString transmitido = coluna(10, QStringLiteral("arquivo_transmitido")).toString();
    // an authorised row already holding its XML is not written again
    const SituacaoConsultada outra = gerencia->Consultar(10);
    EXPECT_EQ(outra.cStat, 100);
    EXPECT_EQ(outra.mensagem, QString());
    EXPECT_EQ(coluna(10, QStringLiteral("arquivo_transmitido")).toString(), transmitido);
}

}  // namespace

namespace {

// The cancellation of a CT-e: only an authorised one, a justification of 15 characters, the answer
// recorded once through the journal; any other answer shown, the row as it was.
TEST_F(GerenciaCTeTeste, CanceladoSoAutorizadoERespostaGravadaUmaVez)
{
    gerado(30);
    EXPECT_EQ(gerencia->Cancelar(30, QStringLiteral("Conhecimento emitido errado")).tipo, Tipo::Recusado);  // generated, never sent
    EXPECT_EQ(aut->pedidosDe("cte-evento"), 0);
    ASSERT_EQ(gerencia->Transmitir(30).tipo, Tipo::Autorizado);
    EXPECT_EQ(gerencia->Cancelar(30, QStringLiteral("12345678901234")).mensagem, kJustificativaCurta);
    EXPECT_EQ(gerencia->Cancelar(30, QStringLiteral("   12345678901234   ")).mensagem, kJustificativaCurta);
    // longer than the event takes: it failed the event's generation, told as "A resposta da SEFAZ
    // não chegou" over the generator's XML, its request left pending; refused before anything now
    EXPECT_EQ(gerencia->Cancelar(30, QString(256, QLatin1Char('x'))).mensagem, kJustificativaLonga);
    EXPECT_EQ(abertas(), 0);
    EXPECT_EQ(aut->pedidosDe("cte-evento"), 0);

    // another answer: shown, nothing changed, the journal row closed
    qvrtest::Roteiro r;
    r.tipo = qvrtest::Roteiro::Tipo::Rejeitar;
    r.servico = "cte-evento";
    r.cStat = 220;
    r.xMotivo = QStringLiteral("Rejeicao: Prazo de Cancelamento superior ao previsto na Legislacao");
    aut->roteiro(r);
    const ResultadoTransporte rej = gerencia->Cancelar(30, QStringLiteral("123456789012345"));
    EXPECT_EQ(rej.tipo, Tipo::Rejeitado);
    EXPECT_EQ(rej.cStat, 220);
    EXPECT_EQ(rej.mensagem,
              QStringLiteral("O evento não foi aceito pela SEFAZ: 220 - Rejeicao: Prazo de Cancelamento superior ao previsto na Legislacao"));
    EXPECT_EQ(coluna(30, QStringLiteral("COALESCE(cancelado, 'N')")).toString(), QStringLiteral("N"));
    EXPECT_EQ(coluna(30, QStringLiteral("status")).toString(), QStringLiteral("Autorizado o uso do CT-e"));
    EXPECT_EQ(abertas(), 0);

    // accepted, its recording made to fail: kept in the journal, recorded later without a request
    gerencia->Gravacao().AntesDeConfirmar = [] { throw std::runtime_error("queda simulada"); };
    const ResultadoTransporte falha = gerencia->Cancelar(30, QStringLiteral("Conhecimento emitido com valor errado"));
    EXPECT_EQ(falha.tipo, Tipo::NaoGravado) << falha.mensagem.toStdString();
    EXPECT_EQ(abertas(), 1);
    gerencia->Gravacao().AntesDeConfirmar = nullptr;
    aut->limparPedidos();
    const auto resolvidas = gerencia->ResolverPendencias();
    ASSERT_EQ(resolvidas.size(), 1u);
    EXPECT_EQ(resolvidas[0].resultado.tipo, Tipo::Cancelado) << resolvidas[0].resultado.mensagem.toStdString();
    EXPECT_EQ(resolvidas[0].resultado.mensagem, QStringLiteral("Cte Cancelado com Sucesso"));
    EXPECT_TRUE(aut->pedidos().empty());
    EXPECT_EQ(abertas(), 0);
    EXPECT_EQ(coluna(30, QStringLiteral("cancelado")).toString(), QStringLiteral("S"));
    EXPECT_EQ(coluna(30, QStringLiteral("status")).toString(), QStringLiteral("CTe - Cancelado"));
    EXPECT_FALSE(coluna(30, QStringLiteral("protocolo_cancelamento_cte")).toString().trimmed().isEmpty());
    const QByteArray canc = coluna(30, QStringLiteral("arquivo_cancelado")).toString().toUtf8();
    EXPECT_TRUE(canc.contains("<procEventoCTe")) << canc.left(200).toStdString();
    EXPECT_TRUE(canc.contains("<xJust>Conhecimento emitido com valor errado</xJust>"));
    EXPECT_EQ(LerLinhaTransporte(db, DescritorCTe(), 30).situacao, transportdesk::Situacao::Cancelado);
    EXPECT_EQ(aut->cte().eventos(coluna(30, QStringLiteral("chave_cte")).toString()), 1);
    // a cancelled CT-e is neither cancelled again nor sent
    EXPECT_EQ(gerencia->Cancelar(30, QStringLiteral("Conhecimento emitido com valor errado")).tipo, Tipo::Recusado);
    EXPECT_EQ(gerencia->Transmitir(30).tipo, Tipo::Recusado);
    EXPECT_EQ(aut->pedidosDe("cte-evento"), 0);

    // the answer lost after the authority registered it: one request, settled by the query
    gerado(31);
    ASSERT_EQ(gerencia->Transmitir(31).tipo, Tipo::Autorizado);
    qvrtest::Roteiro perdida;
    perdida.tipo = qvrtest::Roteiro::Tipo::ResetDepois;
    perdida.servico = "cte-evento";
    aut->roteiro(perdida);
    aut->limparPedidos();
    const ResultadoTransporte p = gerencia->Cancelar(31, QStringLiteral("Conhecimento emitido em duplicidade"));
    EXPECT_EQ(p.tipo, Tipo::Cancelado) << p.mensagem.toStdString();
    EXPECT_EQ(aut->pedidosDe("cte-evento"), 1);
    EXPECT_EQ(coluna(31, QStringLiteral("cancelado")).toString(), QStringLiteral("S"));
}

// A cancellation the authority registered whose answer was lost, settled by a query the authority
// refuses (656): its journal row stays open, never told "não chegou à SEFAZ"; the next settling
// records the cancellation.
TEST_F(GerenciaCTeTeste, CancelamentoPerdidoNaoSeDaPorNaoEnviadoPelaConsultaRecusada)
{
    gerado(32);
    ASSERT_EQ(gerencia->Transmitir(32).tipo, Tipo::Autorizado);
    const auto roteiro = [&](qvrtest::Roteiro::Tipo tipo, const char* servico) {
        qvrtest::Roteiro r;
        r.tipo = tipo;
        r.servico = servico;
        aut->roteiro(r);
    };
    roteiro(qvrtest::Roteiro::Tipo::ResetDepois, "cte-evento");   // registered, its answer lost
    roteiro(qvrtest::Roteiro::Tipo::ResetAntes, "cte-consulta");  // and the component's query of it too
    EXPECT_EQ(gerencia->Cancelar(32, QStringLiteral("Conhecimento emitido em duplicidade")).tipo, Tipo::Pendente);
    ASSERT_EQ(abertas(), 1);
    roteiro(qvrtest::Roteiro::Tipo::ConsumoIndevido, "cte-consulta");
    aut->limparPedidos();
    const auto recusada = gerencia->ResolverPendencias();
    ASSERT_EQ(recusada.size(), 1u);
    EXPECT_EQ(recusada[0].resultado.tipo, Tipo::Pendente) << recusada[0].resultado.mensagem.toStdString();
    EXPECT_EQ(aut->pedidosDe("cte-evento"), 0);
    EXPECT_EQ(abertas(), 1);
    EXPECT_EQ(coluna(32, QStringLiteral("COALESCE(cancelado, 'N')")).toString(), QStringLiteral("N"));

    const auto resolvida = gerencia->ResolverPendencias();
    ASSERT_EQ(resolvida.size(), 1u);
    EXPECT_EQ(resolvida[0].resultado.tipo, Tipo::Cancelado) << resolvida[0].resultado.mensagem.toStdString();
    EXPECT_EQ(coluna(32, QStringLiteral("cancelado")).toString(), QStringLiteral("S"));
    EXPECT_EQ(aut->pedidosDe("cte-evento"), 0);
    EXPECT_EQ(abertas(), 0);
}

}  // namespace

#include "invoicing/transport/manifestacao_cte.h"

namespace {

// A document of an answer that cannot be read (damaged on the way, or not a CT-e the reader takes)
// is not listed and the stored NSU goes past it: the query tells it by its NSU.
TEST_F(GerenciaCTeTeste, ManifestacaoCTeDizODocumentoIlegivel)
{
    const QDate hoje(2026, 12, 10);
    for (const char* sql : {"DELETE FROM manifesto_destinatario_cte", "DELETE FROM eventos_manifesto_destinatario_cte",
                            "DELETE FROM ultimonsu_cte"})
        transporttest::Executar(db, QString::fromLatin1(sql));
    gerado(42);
    ASSERT_EQ(gerencia->Transmitir(42).tipo, Tipo::Autorizado);
    const QString danificado = aut->cte().publicarDocZip("procCTe_v4.00.xsd", QByteArray("\x1f\x8b\x08\x00 danificado").toBase64());
    const QString ilegivel = aut->cte().publicar("procCTe_v4.00.xsd", "<cteProc versao=\"4.00\"><CTe/></cteProc>");
    aut->cte().publicar("procCTe_v4.00.xsd", coluna(42, QStringLiteral("arquivo_transmitido")).toString().toUtf8());
    const ResultadoConsultaCTe r =
        ConsultarCTe(db, cte, 35, QStringLiteral("12.345.678/0001-95"), hoje, QDateTime(hoje, QTime(10, 0)));
    EXPECT_EQ(r.novas, 1);
    ASSERT_EQ(r.naoLidos.size(), 2) << r.mensagem.toStdString();
    EXPECT_TRUE(r.mensagem.contains(QStringLiteral("não puderam ser lidos"))) << r.mensagem.toStdString();
    EXPECT_TRUE(r.mensagem.contains(QStringLiteral("NSU ") + danificado.rightJustified(15, u'0'))) << r.mensagem.toStdString();
    EXPECT_TRUE(r.mensagem.contains(QStringLiteral("NSU ") + ilegivel.rightJustified(15, u'0'))) << r.mensagem.toStdString();
}

// The CT-e recipient's list: the distribution read from the stored NSU (an event-only page ends the
// loop, 137 keeps the moment, 656 shown), a file imported once, and the taker's disagreement event.
TEST_F(GerenciaCTeTeste, ManifestacaoDoDestinatarioCTe)
{
    const QString cnpj = QStringLiteral("12.345.678/0001-95");
    const QDate hoje(2026, 12, 10);
    const QDateTime agora(hoje, QTime(10, 0));
    for (const char* sql : {"DELETE FROM manifesto_destinatario_cte", "DELETE FROM eventos_manifesto_destinatario_cte",
                            "DELETE FROM ultimonsu_cte"})
        transporttest::Executar(db, QString::fromLatin1(sql));
    const auto linhas = [&] { return funcoes::ValorSQL(QStringLiteral("SELECT count(*) FROM manifesto_destinatario_cte"), {}, db).toInt(); };
    const auto campo = [&](const QString& chave, const QString& c) {
        return funcoes::ValorSQL(QStringLiteral("SELECT %1 FROM manifesto_destinatario_cte WHERE chave_cte = :pC").arg(c),
                                 {{QStringLiteral(":pC"), chave}}, db);
    };
    gerado(40);
    ASSERT_EQ(gerencia->Transmitir(40).tipo, Tipo::Autorizado);
    gerado(41);
    ASSERT_EQ(gerencia->Transmitir(41).tipo, Tipo::Autorizado);
    const QString chave40 = coluna(40, QStringLiteral("chave_cte")).toString(), chave41 = coluna(41, QStringLiteral("chave_cte")).toString();

    // the first query from an empty NSU: the full procCTe read, its value and model kept
    aut->cte().publicar("procCTe_v4.00.xsd", coluna(41, QStringLiteral("arquivo_transmitido")).toString().toUtf8());
    aut->limparPedidos();
    const ResultadoConsultaCTe a = ConsultarCTe(db, cte, 35, cnpj, hoje, agora);
    EXPECT_EQ(a.consultas, 1);
    EXPECT_EQ(a.novas, 1);
    EXPECT_EQ(aut->pedidosDe("cte-distribuicao"), 1);
    EXPECT_EQ(funcoes::ValorSQL(QStringLiteral("SELECT count(*) FROM ultimonsu_cte"), {}, db).toInt(), 1);
    EXPECT_EQ(a.ultimoNSU.toLongLong(), 1);
    EXPECT_EQ(campo(chave41, QStringLiteral("valor")).toDouble(), 1500.0);
    EXPECT_EQ(campo(chave41, QStringLiteral("modelo")).toString(), QStringLiteral("57"));
    EXPECT_EQ(campo(chave41, QStringLiteral("numero")).toInt(), 41);
    EXPECT_EQ(campo(chave41, QStringLiteral("status_cte")).toString(), QStringLiteral("Autorizada"));
    EXPECT_EQ(campo(chave41, QStringLiteral("status_manifestacao")).toString(), QStringLiteral("Não Manifestada"));
    EXPECT_EQ(campo(chave41, QStringLiteral("forma_inclusao")).toString(), QStringLiteral("Pesquisada"));
    EXPECT_EQ(campo(chave41, QStringLiteral("razao_social")).toString(), QStringLiteral("TRANSPORTES TESTE LTDA"));

    // a page of events only: the NSU moves, the loop ends, the cancelled CT-e marked
    ASSERT_EQ(gerencia->Cancelar(41, QStringLiteral("Conhecimento emitido em duplicidade")).tipo, Tipo::Cancelado);
    aut->cte().publicar("procEventoCTe_v4.00.xsd", coluna(41, QStringLiteral("arquivo_cancelado")).toString().toUtf8());
    aut->limparPedidos();
    const ResultadoConsultaCTe b = ConsultarCTe(db, cte, 35, cnpj, hoje, agora);
    EXPECT_EQ(b.consultas, 1);
    EXPECT_EQ(b.novas, 0);
    EXPECT_EQ(b.ultimoNSU.toLongLong(), 2);
    EXPECT_EQ(campo(chave41, QStringLiteral("status_cte")).toString(), QStringLiteral("Cancelada"));
    EXPECT_EQ(linhas(), 1);

    // nothing new: the moment kept, no query within the hour
    const ResultadoConsultaCTe c = ConsultarCTe(db, cte, 35, cnpj, hoje, agora);
    EXPECT_EQ(c.cStat, 137);
    aut->limparPedidos();
    try {
        ConsultarCTe(db, cte, 35, cnpj, hoje, agora.addSecs(1800));
        ADD_FAILURE() << "consultou dentro da hora";
    } catch (const EManifestacaoCTe& e) {
        EXPECT_EQ(e.Mensagem(), kAguardeUmaHoraCTe);
    }
    EXPECT_EQ(aut->pedidosDe("cte-distribuicao"), 0);
    // 656: its message shown, the NSU as it was
    qvrtest::Roteiro consumo;
    consumo.tipo = qvrtest::Roteiro::Tipo::ConsumoIndevido;
    consumo.servico = "cte-distribuicao";
    aut->roteiro(consumo);
    const ResultadoConsultaCTe d = ConsultarCTe(db, cte, 35, cnpj, hoje, agora.addSecs(3700));
    EXPECT_EQ(d.cStat, 656);
    EXPECT_TRUE(d.mensagem.startsWith(QStringLiteral("656 - Rejeicao: Consumo Indevido"))) << d.mensagem.toStdString();
    EXPECT_EQ(d.ultimoNSU.toLongLong(), 2);

    // a file: refused when issued to another company or not a CT-e; imported once
    const QString arquivo = dir.filePath(QStringLiteral("cte40.xml")), invalido = dir.filePath(QStringLiteral("invalido.xml"));
    {
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(coluna(40, QStringLiteral("arquivo_transmitido")).toString().toUtf8());
        QFile g(invalido);
        ASSERT_TRUE(g.open(QIODevice::WriteOnly));
        g.write("<nada/>");
    }
    const auto recusa = [&](const std::function<void()>& f) {
        try {
            f();
        } catch (const EManifestacaoCTe& e) {
            return e.Mensagem();
        }
        return QString();
    };
    EXPECT_EQ(recusa([&] { ImportarXmlCTe(db, cte, invalido, cnpj, hoje); }), kArquivoInvalidoCTe);
    EXPECT_EQ(recusa([&] { ImportarXmlCTe(db, cte, arquivo, cnpj, hoje); }), kOutraEmpresaCTe);
    const QString destinataria = QStringLiteral("123.456.789-09");  // the CT-e's recipient as the company
    EXPECT_EQ(ImportarXmlCTe(db, cte, arquivo, destinataria, hoje), chave40);
    EXPECT_EQ(recusa([&] { ImportarXmlCTe(db, cte, arquivo, destinataria, hoje); }), kJaNaListaCTe);
    EXPECT_EQ(linhas(), 2);
    EXPECT_EQ(campo(chave40, QStringLiteral("forma_inclusao")).toString(), QStringLiteral("XML Importado"));
    EXPECT_EQ(campo(chave40, QStringLiteral("valor")).toDouble(), 1500.0);

    // the choices: no acknowledgement or confirmation event for a CT-e; disagreement sent
    const int pk40 = campo(chave40, QStringLiteral("pk")).toInt(), pk41 = campo(chave41, QStringLiteral("pk")).toInt();
    const QString just = QStringLiteral("Servico nao contratado por esta empresa");
    aut->limparPedidos();
    EXPECT_EQ(recusa([&] { TransmitirManifestacaoCTe(db, cte, pk40, cnpj, EscolhaCTe::Nenhuma, just, agora); }), kSelecioneOpcaoCTe);
    EXPECT_EQ(recusa([&] { TransmitirManifestacaoCTe(db, cte, pk40, cnpj, EscolhaCTe::Ciencia, just, agora); }), kSemEventoCTe);
    EXPECT_EQ(recusa([&] { TransmitirManifestacaoCTe(db, cte, pk40, cnpj, EscolhaCTe::Confirmacao, just, agora); }), kSemEventoCTe);
    EXPECT_EQ(recusa([&] { TransmitirManifestacaoCTe(db, cte, pk40, cnpj, EscolhaCTe::NaoRealizada, QStringLiteral("12345678901234"), agora); }),
              kJustificativaManifestacaoCTe);
    // longer than the event takes: the event's generation failed and its raw XML reached the clerk
    EXPECT_EQ(recusa([&] { TransmitirManifestacaoCTe(db, cte, pk40, cnpj, EscolhaCTe::NaoRealizada, QString(256, QLatin1Char('x')), agora); }),
              kJustificativaLongaManifestacaoCTe);
    EXPECT_EQ(aut->pedidosDe("cte-evento"), 0);
    // another answer (the CT-e cancelled at the authority): shown, nothing changed
    QStringList r = TransmitirManifestacaoCTe(db, cte, pk41, cnpj, EscolhaCTe::Desconhecimento, just, agora);
    EXPECT_TRUE(r.contains(QStringLiteral("cStat: 218"))) << r.join(u'\n').toStdString();
    EXPECT_EQ(campo(chave41, QStringLiteral("status_manifestacao")).toString(), QStringLiteral("Não Manifestada"));
    // accepted: the row and its history
    r = TransmitirManifestacaoCTe(db, cte, pk40, cnpj, EscolhaCTe::NaoRealizada, just, agora);
    EXPECT_TRUE(r.contains(QStringLiteral("cStat: 135"))) << r.join(u'\n').toStdString();
    EXPECT_TRUE(r.contains(QStringLiteral("tpEvento: 610110"))) << r.join(u'\n').toStdString();
    EXPECT_EQ(campo(chave40, QStringLiteral("status_manifestacao")).toString(), QStringLiteral("Operação não realizada"));
    EXPECT_FALSE(campo(chave40, QStringLiteral("protocolo")).toString().trimmed().isEmpty());
    EXPECT_EQ(campo(chave40, QStringLiteral("sequencia")).toInt(), 1);
    EXPECT_EQ(funcoes::ValorSQL(QStringLiteral("SELECT count(*) FROM eventos_manifesto_destinatario_cte WHERE chave_cte = :pC"),
                                {{QStringLiteral(":pC"), chave40}}, db)
                  .toInt(),
              1);
    const auto eventos = aut->pedidos();
    ASSERT_FALSE(eventos.empty());
    EXPECT_TRUE(eventos.back().xml.contains("<xObs>Servico nao contratado por esta empresa</xObs>"));
    // sent again (pressed twice, or from another station): the authority's duplicate settles it as the
    // event already registered, still one event in the CT-e's history
    const QString protocolo = campo(chave40, QStringLiteral("protocolo")).toString();
    r = TransmitirManifestacaoCTe(db, cte, pk40, cnpj, EscolhaCTe::NaoRealizada, just, agora);
    EXPECT_TRUE(r.contains(QStringLiteral("nProt: ") + protocolo.trimmed())) << r.join(u'\n').toStdString();
    EXPECT_EQ(campo(chave40, QStringLiteral("protocolo")).toString(), protocolo);
    EXPECT_EQ(funcoes::ValorSQL(QStringLiteral("SELECT count(*) FROM eventos_manifesto_destinatario_cte WHERE chave_cte = :pC"),
                                {{QStringLiteral(":pC"), chave40}}, db)
                  .toInt(),
              1);
    // the registered event whose recording commit's answer is lost, the connection not made again:
    // said registered, its recording not known, never the bare error that has it sent again
    qvrtest::ProxyCommit proxy;
    proxy.ComConexao(QStringLiteral("manifestacao_cte_incerta"), [&](QSqlDatabase c) {
        proxy.CortarProximoCommit();
        proxy.RecusarLigacoesAoCortar();
        const QString m = recusa([&] { TransmitirManifestacaoCTe(c, cte, pk40, cnpj, EscolhaCTe::NaoRealizada, just, agora); });
        proxy.RecusarLigacoes(false);
        EXPECT_EQ(proxy.Cortes(), 1);
        EXPECT_TRUE(m.startsWith(QStringLiteral("A conexão com o banco de dados caiu enquanto a manifestação do CT-e era gravada e "
                                                "não pôde ser refeita: não se sabe se ela foi gravada. A SEFAZ registrou o evento "
                                                "(protocolo %1).")
                                     .arg(protocolo.trimmed())))
            << m.toStdString();
    });
}

}  // namespace

#include "invoicing/transport/entrada_cte.h"
#include "invoicing/transport/preenchimento_cte.h"

namespace {

// The CT-e entry: numbers drawn on two connections, the checks in their order as data, the parties,
// "Globalizado", the endorsement, and no second "Salvar e Gerar" before "Alterar".
TEST_F(GerenciaCTeTeste, EntradaDoCTeValidaEGeraUmaVez)
{
    const QDate hoje(2026, 12, 2);
    EntradaCTe a(db);
    EntradaCTe b(qvrtest::openConnection(QStringLiteral("entrada_cte_2")));
    const int na = a.Novo(hoje), nb = b.Novo(hoje);
    EXPECT_NE(na, nb);
    EXPECT_EQ(coluna(na, QStringLiteral("status")).toString(), kStatusEmDigitacao);
    EXPECT_EQ(coluna(nb, QStringLiteral("emissao")).toDate(), hoje);
    EXPECT_FALSE(a.Botoes().novo);
    EXPECT_FALSE(a.Botoes().alterar);
    EXPECT_TRUE(a.Botoes().salvar);
    b.Fechar();
    EXPECT_EQ(coluna(nb, QStringLiteral("status")).toString(), kStatusEmDigitacao);

    // each check in its order, the row's fields written one at a time
    const auto mensagem = [&] {
        const auto f = a.Validar();
        return f ? f->mensagem : QString();
    };
    const auto& v = ValidacoesCTe();
    ASSERT_EQ(v.size(), 8u);  // the first, the referenced key, only of a complement or a substitute
    const std::vector<std::function<void()>> preencher = {
        [&] { a.Definir(QStringLiteral("rntrc"), QStringLiteral("12345678")); },
        [&] { a.Definir(QStringLiteral("produto_predominante"), QStringLiteral("PECAS")); },
        [&] { a.Definir(QStringLiteral("data_previsao"), hoje.addDays(3)); },
        [&] { a.IncluirUnidade(QStringLiteral(" KG "), QStringLiteral("PESO BRUTO"), 350); },
        [&] { a.IncluirNota(ctefix::chaveNFe(1)); },
        [&] { EXPECT_EQ(a.DefinirParte(ParteCTe::Remetente, QStringLiteral("1")), QString()); },
        [&] { EXPECT_EQ(a.DefinirParte(ParteCTe::Destinatario, QStringLiteral("2")), QString()); },
    };
    for (size_t i = 1; i < v.size(); ++i) {
        EXPECT_EQ(mensagem(), v[i].mensagem) << i;
        preencher[i - 1]();
    }
    EXPECT_EQ(mensagem(), QString());
    for (int tipo : {1, 3}) {
        a.DefinirLista(QStringLiteral("tipo_cte"), tipo);
        EXPECT_EQ(mensagem(), v[0].mensagem) << tipo;
    }
    a.Definir(QStringLiteral("chave_cte_referenciada"), ctefix::chaveNFe(1));
    EXPECT_EQ(mensagem(), QString());
    a.DefinirLista(QStringLiteral("tipo_cte"), 0);
    EXPECT_EQ(a.Contar(QStringLiteral("cte_unidades")), 1);
    EXPECT_EQ(funcoes::ValorSQL(QStringLiteral("SELECT un FROM cte_unidades WHERE numero = :pN"), {{QStringLiteral(":pN"), na}}, db).toString(),
              QStringLiteral("KG"));
    EXPECT_EQ(coluna(na, QStringLiteral("nome_destinatario")).toString(), QStringLiteral("MARIA DESTINATARIA"));
    // a declaration needs no NF-e
    const int codigoNota =
        funcoes::ValorSQL(QStringLiteral("SELECT codigo FROM cte_notas_referenciadas WHERE numero = :pN"), {{QStringLiteral(":pN"), na}}, db).toInt();
    a.Excluir(QStringLiteral("cte_notas_referenciadas"), codigoNota);
    EXPECT_EQ(mensagem(), QStringLiteral("Favor informar ao menos Uma Chave de NFe"));
    a.Definir(QStringLiteral("declaracao"), true);
    EXPECT_EQ(mensagem(), QString());
    // parties by code: a code of no customer is named, nothing written
    EXPECT_EQ(a.DefinirParte(ParteCTe::Expedidor, QStringLiteral("999")), QStringLiteral("Codigo  não encontrada"));
    EXPECT_EQ(a.DefinirParte(ParteCTe::Seguradora, QString()), QStringLiteral("Código não encontrado!"));
    EXPECT_TRUE(coluna(na, QStringLiteral("codigo_expedidor")).isNull());
    EXPECT_EQ(a.DefinirParte(ParteCTe::Seguradora, QStringLiteral("5")), QString());
    // "Averbação do Seguro" is the row's endorsement, read by the fill
    a.Definir(QStringLiteral("numero_averbacao_seguro"), QStringLiteral("000999"));
    EXPECT_EQ(LerDadosCTe(db, na)->cte.numeroAverbacaoSeguro, QStringLiteral("000999"));
    // only the entry's own columns
    EXPECT_THROW(a.Definir(QStringLiteral("status"), QStringLiteral("Autorizado o uso do CT-e")), std::invalid_argument);
    // "Globalizado": refused under five notes; ticked, the recipient is "DIVERSOS" and not asked for
    EXPECT_EQ(a.DefinirGlobalizado(true), kGlobalizadoPoucasNotas);
    EXPECT_FALSE(a.Globalizado());
    for (int i = 1; i <= 5; ++i) a.IncluirNota(ctefix::chaveNFe(i));
    EXPECT_EQ(a.DefinirGlobalizado(true), QString());
    EXPECT_TRUE(a.Globalizado());
    EXPECT_EQ(coluna(na, QStringLiteral("nome_destinatario")).toString(), kDestinatarioGlobalizado);
    EXPECT_TRUE(coluna(na, QStringLiteral("codigo_destinatario")).isNull());
    EXPECT_EQ(mensagem(), QString());
    EXPECT_EQ(a.DefinirGlobalizado(false), QString());
    EXPECT_EQ(mensagem(), QStringLiteral("Favor informar o Destinatário"));

    // a complete row opened from the management desk: generated once, again only after "Alterar"
    transporttest::InserirCTe(db, 50);
    EntradaCTe e(db);
    ASSERT_TRUE(e.Abrir(50));
    EXPECT_TRUE(e.Botoes().alterar);
    EXPECT_FALSE(e.Botoes().salvar);
    const auto gerar = [&](int n) { return gerencia->Gerar(n); };
    const auto reabrir = [&](int n) { return gerencia->Alterar(n); };
    EXPECT_EQ(e.SalvarEGerar(gerar).tipo, Tipo::Recusado);  // not being edited
    EXPECT_EQ(e.Alterar(reabrir), QString());
    const ResultadoTransporte g = e.SalvarEGerar(gerar);
    ASSERT_EQ(g.tipo, Tipo::Gerado) << g.mensagem.toStdString();
    EXPECT_FALSE(e.Botoes().salvar);
    EXPECT_TRUE(e.Botoes().alterar);
    const QByteArray xml = coluna(50, QStringLiteral("arquivo_gerado")).toString().toUtf8();
    EXPECT_EQ(e.SalvarEGerar(gerar).tipo, Tipo::Recusado);
    EXPECT_EQ(coluna(50, QStringLiteral("arquivo_gerado")).toString().toUtf8(), xml);
    e.Fechar();
    EXPECT_EQ(coluna(50, QStringLiteral("status")).toString(), kStatusGerado);  // closing keeps a generated row
    EXPECT_EQ(e.Alterar(reabrir), QString());
    EXPECT_EQ(coluna(50, QStringLiteral("status")).toString(), kStatusEmDigitacao);
    ASSERT_EQ(e.SalvarEGerar(gerar).tipo, Tipo::Gerado);
    ASSERT_EQ(gerencia->Transmitir(50).tipo, Tipo::Autorizado);
    EntradaCTe enviado(db);
    ASSERT_TRUE(enviado.Abrir(50));
    EXPECT_FALSE(enviado.Botoes().alterar);
    EXPECT_FALSE(enviado.Alterar(reabrir).isEmpty());
}

// The rest of the entry: lists stored as their item, the tax situation as its code, CFOP and its
// nature, the places of the service with their municipalities, several fields at once, the lists'
// rows for their grids and the parties emptied.
// One CT-e opened in the entry at two stations: the second's "Alterar" is refused while the first
// holds it, nothing it could type reaches the row; once the first closes, the second edits it, and
// the first, now only looking, is the one refused.
TEST_F(GerenciaCTeTeste, EntradaDeUmCTeEmDuasEstacoes)
{
    EntradaCTe a(db);
    EntradaCTe b(qvrtest::openConnection(QStringLiteral("entrada_cte_outra_estacao")));
    const int n = a.Novo(QDate(2026, 12, 2));
    a.Definir(QStringLiteral("rntrc"), QStringLiteral("12345678"));
    const auto reabrir = [&](int numero) { return gerencia->Alterar(numero); };
    const QString recusa = QStringLiteral("O CT-e %1 está aberto na emissão em outra estação: feche-o lá antes de alterá-lo.").arg(n);
    ASSERT_TRUE(b.Abrir(n));
    EXPECT_TRUE(b.EmOutraEstacao());
    EXPECT_EQ(b.Alterar(reabrir), recusa);
    EXPECT_FALSE(b.Editando());
    EXPECT_THROW(b.Definir(QStringLiteral("rntrc"), QStringLiteral("99999999")), std::logic_error);
    EXPECT_EQ(coluna(n, QStringLiteral("rntrc")).toString(), QStringLiteral("12345678"));
    a.Fechar();
    EXPECT_EQ(b.Alterar(reabrir), QString());
    EXPECT_TRUE(b.Editando());
    EXPECT_FALSE(b.EmOutraEstacao());
    b.Definir(QStringLiteral("rntrc"), QStringLiteral("87654321"));
    ASSERT_TRUE(a.Abrir(n));
    EXPECT_TRUE(a.EmOutraEstacao());
    EXPECT_EQ(a.Alterar(reabrir), recusa);
    EXPECT_FALSE(a.Editando());
    EXPECT_EQ(coluna(n, QStringLiteral("rntrc")).toString(), QStringLiteral("87654321"));
}

// A list's row of the CT-e being entered whose commit's answer is lost: with the connection made
// again it is found by its key and stands once (told failed, the clerk's second try listed it twice,
// a component counted twice in the service's total); not made again, the outcome is not known and
// said so (funcoes::EDesfechoIncerto).
TEST_F(GerenciaCTeTeste, ListaDeRespostaPerdidaFicaUmaVez)
{
    transporttest::PrepararTabelasEntrada(db);
    struct Caso {
        const char* tabela;
        std::function<void(EntradaCTe&)> incluir;
    };
    const Caso casos[] = {
        {"cte_componentes", [](EntradaCTe& e) { e.IncluirComponente(QStringLiteral("FRETE PESO"), 300); }},
        {"cte_unidades", [](EntradaCTe& e) { e.IncluirUnidade(QStringLiteral("KG"), QStringLiteral("PESO BRUTO"), 12); }},
        {"cte_notas_referenciadas", [](EntradaCTe& e) { e.IncluirNota(QStringLiteral("123")); }},
    };
    qvrtest::ProxyCommit proxy;
    for (const Caso& k : casos) {
        for (const bool volta : {true, false}) {
            SCOPED_TRACE(std::string(k.tabela) + (volta ? " com a conexão refeita" : " sem a conexão refeita"));
            int n = 0;
            proxy.ComConexao(QStringLiteral("cte_lista_incerta"), [&](QSqlDatabase c) {
                EntradaCTe e(c);
                n = e.Novo(QDate(2026, 12, 2));
                const int cortes = proxy.Cortes();
                proxy.CortarProximoCommit();
                if (!volta) proxy.RecusarLigacoesAoCortar();
                bool incerto = false;
                try {
                    k.incluir(e);
                } catch (const funcoes::EDesfechoIncerto&) {
                    incerto = true;
                } catch (const std::exception& x) {
                    ADD_FAILURE() << "dado como falho: " << x.what();
                }
                proxy.RecusarLigacoes(false);
                EXPECT_EQ(proxy.Cortes(), cortes + 1);
                EXPECT_EQ(incerto, !volta);
                if (volta) e.Fechar();
            });
            EXPECT_EQ(funcoes::ValorSQL(QStringLiteral("SELECT count(*) FROM %1 WHERE numero = :n").arg(QLatin1String(k.tabela)),
                                        {{QStringLiteral(":n"), n}}, db)
                          .toInt(),
                      1);
            if (volta && QLatin1String(k.tabela) == QLatin1String("cte_componentes")) {
                EXPECT_DOUBLE_EQ(coluna(n, QStringLiteral("total_servico")).toDouble(), 300.0);
            }
        }
    }
}

TEST_F(GerenciaCTeTeste, EntradaDoCTeListasLocaisECfop)
{
    transporttest::PrepararTabelasEntrada(db);
    EntradaCTe e(db);
    const int n = e.Novo(QDate(2026, 12, 2));
    // each list takes its last item, one past it is refused
    for (const ListaEntrada& l : ListasCTe()) {
        const QString c = QString::fromLatin1(l.coluna);
        e.DefinirLista(c, int(l.itens.size()) - 1);
        EXPECT_EQ(coluna(n, c).toInt(), int(l.itens.size()) - 1) << l.coluna;
        EXPECT_THROW(e.DefinirLista(c, int(l.itens.size())), std::out_of_range) << l.coluna;
    }
    EXPECT_EQ(QString::fromUtf8(ListasCTe()[1].itens[1]), QStringLiteral("Subcontratacao "));
    EXPECT_THROW(e.DefinirLista(QStringLiteral("status"), 0), std::invalid_argument);
    // the tax situation keeps its code
    ASSERT_EQ(SituacoesTributariasCTe().size(), 13u);
    for (const char* item : SituacoesTributariasCTe()) {
        e.DefinirSituacaoTributaria(QString::fromUtf8(item));
        EXPECT_EQ(coluna(n, QStringLiteral("cst_icms")).toString(), QString::fromUtf8(item).left(3));
    }
    e.DefinirSituacaoTributaria(QStringLiteral("020 - COM REDUÇÃO DE BASE DE CÁLCULO"));
    EXPECT_EQ(coluna(n, QStringLiteral("cst_icms")).toString(), QStringLiteral("020"));
    EXPECT_THROW(e.DefinirSituacaoTributaria(QStringLiteral("999 - NENHUMA")), std::invalid_argument);
    // CFOP: a known code brings its nature (cut to 60), an unknown one leaves the nature as it is
    struct CasoCfop {
        const char* digitado;
        bool achado;
        QVariant cfop;
        QString natureza;
    };
    const QString natureza = QString::fromLatin1(transporttest::kDescricaoCfop5353).left(60);
    const CasoCfop cfops[] = {
        {"5353", true, 5353, natureza},
        {" 9999 ", false, 9999, natureza},
        {"", false, QVariant(), natureza},
    };
    for (const CasoCfop& c : cfops) {
        EXPECT_EQ(e.DefinirCfop(QString::fromLatin1(c.digitado)), c.achado) << c.digitado;
        if (c.cfop.isValid())
            EXPECT_EQ(coluna(n, QStringLiteral("cfop")).toInt(), c.cfop.toInt()) << c.digitado;
        else
            EXPECT_TRUE(coluna(n, QStringLiteral("cfop")).isNull());
        EXPECT_EQ(coluna(n, QStringLiteral("natureza_operacao")).toString(), c.natureza) << c.digitado;
    }
    // the places: a state and one of its municipalities
    EXPECT_TRUE(e.Estados().contains(QStringLiteral("SP")));
    EXPECT_TRUE(e.Estados().contains(QStringLiteral("RJ")));
    bool campinas = false;
    for (const Municipio& m : e.Cidades(QStringLiteral("sp"))) campinas |= m.codigo == QLatin1String("3509502") && m.nome == QLatin1String("CAMPINAS");
    EXPECT_TRUE(campinas);
    struct CasoLocal {
        LocalPrestacao local;
        const char* uf;
        const char* cidade;
        bool aceito;
        const char* sufixo;
        const char* nome;
    };
    const CasoLocal locais[] = {
        {LocalPrestacao::Inicio, "SP", "3509502", true, "ini", "CAMPINAS"},
        {LocalPrestacao::Fim, "SP", "3304557", false, "fim", nullptr},  // a city of another state
        {LocalPrestacao::Fim, "rj", "3304557", true, "fim", "RIO DE JANEIRO"},
    };
    for (const CasoLocal& c : locais) {
        const QString m = e.DefinirLocal(c.local, QString::fromLatin1(c.uf), QString::fromLatin1(c.cidade));
        EXPECT_EQ(m.isEmpty(), c.aceito) << c.cidade << " " << m.toStdString();
        const QString s = QString::fromLatin1(c.sufixo);
        EXPECT_EQ(coluna(n, QStringLiteral("estado_") + s).toString(), QString::fromLatin1(c.uf).toUpper());
        if (c.aceito)
            EXPECT_EQ(coluna(n, QStringLiteral("codigo_cidade_") + s).toInt(), QString::fromLatin1(c.cidade).toInt());
        else
            EXPECT_TRUE(coluna(n, QStringLiteral("codigo_cidade_") + s).isNull());
        EXPECT_EQ(coluna(n, QStringLiteral("nome_cidade_") + s).toString(), c.nome ? QString::fromLatin1(c.nome) : QString());
    }
    EXPECT_EQ(e.DefinirLocal(LocalPrestacao::Inicio, QStringLiteral("SP"), QStringLiteral("3304557")),
              QStringLiteral("Informe uma cidade de início da prestação do estado SP."));
    EXPECT_EQ(e.DefinirLocal(LocalPrestacao::Inicio, QString(), QString()), QStringLiteral("Informe o estado e a cidade de início da prestação."));
    EXPECT_TRUE(coluna(n, QStringLiteral("estado_ini")).isNull());
    // several fields in one statement; a foreign column refuses them all
    e.Gravar({{QStringLiteral("total_servico"), 1500.0}, {QStringLiteral("predbc_icms"), 20.0}, {QStringLiteral("obs"), QStringLiteral("FRAGIL")},
              {QStringLiteral("valor_icms_st"), 12.5}});
    EXPECT_DOUBLE_EQ(coluna(n, QStringLiteral("predbc_icms")).toDouble(), 20.0);
    EXPECT_DOUBLE_EQ(coluna(n, QStringLiteral("valor_icms_st")).toDouble(), 12.5);
    EXPECT_THROW(e.Gravar({{QStringLiteral("obs"), QStringLiteral("OUTRA")}, {QStringLiteral("arquivo_gerado"), QStringLiteral("<x/>")}}),
                 std::invalid_argument);
    EXPECT_EQ(coluna(n, QStringLiteral("obs")).toString(), QStringLiteral("FRAGIL"));
    // the lists' rows as the grids show them
    e.IncluirUnidade(QStringLiteral("KG"), QStringLiteral("PESO BRUTO"), 1250.5);
    e.IncluirComponente(QStringLiteral("FRETE PESO"), 1200);
    e.IncluirNota(QStringLiteral("123"));  // a key of any length, as typed
    const auto unidades = e.Linhas(QStringLiteral("cte_unidades"));
    ASSERT_EQ(unidades.size(), 1u);
    EXPECT_EQ(unidades[0].valores, (QStringList{QStringLiteral("KG"), QStringLiteral("PESO BRUTO"), QStringLiteral("1.250,5000")}));
    EXPECT_EQ(e.Linhas(QStringLiteral("cte_componentes"))[0].valores, (QStringList{QStringLiteral("FRETE PESO"), QStringLiteral("1.200,00")}));
    EXPECT_EQ(e.Linhas(QStringLiteral("cte_notas_referenciadas"))[0].valores, QStringList{QStringLiteral("123")});
    EXPECT_TRUE(e.Linhas(QStringLiteral("cte")).empty());
    // a party emptied: its message, and no name of the party it held left behind
    ASSERT_EQ(e.DefinirParte(ParteCTe::Expedidor, QStringLiteral("3")), QString());
    EXPECT_FALSE(coluna(n, QStringLiteral("nome_expedidor")).toString().isEmpty());
    EXPECT_EQ(e.DefinirParte(ParteCTe::Expedidor, QStringLiteral(" ")), QStringLiteral("Codigo  não encontrada"));
    EXPECT_TRUE(coluna(n, QStringLiteral("codigo_expedidor")).isNull());
    EXPECT_TRUE(coluna(n, QStringLiteral("nome_expedidor")).isNull());
    // out of editing nothing is removed
    e.Fechar();
    EXPECT_FALSE(e.Excluir(QStringLiteral("cte_unidades"), unidades[0].codigo));
    EXPECT_EQ(e.Contar(QStringLiteral("cte_unidades")), 1);
    EXPECT_THROW(e.Gravar({{QStringLiteral("obs"), QStringLiteral("X")}}), std::logic_error);
}

}  // namespace

// A number taken that will not be sent is voided from the desk: a row being entered and one generated
// but never transmitted; the reason kept, nothing sent (layout 4.00 has no voiding request), the row
// never generated or sent afterwards, and a transmitted or already voided one refused.
TEST_F(GerenciaCTeTeste, NumeroQueNaoSeraUsadoInutilizado)
{
    transporttest::InserirCTe(db, 40);
    gerado(41);
    EXPECT_EQ(gerencia->Inutilizar(40, QStringLiteral("curta")).mensagem, kJustificativaCurta);
    const ResultadoTransporte r = gerencia->Inutilizar(40, QStringLiteral("  Numero pulado por erro de digitacao  "));
    ASSERT_EQ(r.tipo, Tipo::Inutilizado) << r.mensagem.toStdString();
    EXPECT_TRUE(Sucesso(r.tipo));
    EXPECT_TRUE(r.mensagem.startsWith(QStringLiteral("Número 40 inutilizado: este CT-e não será enviado.")));
    EXPECT_EQ(coluna(40, QStringLiteral("inutilizado || '/' || justificativa_inutilizacao || '/' || status")).toString(),
              QStringLiteral("S/Numero pulado por erro de digitacao/") + kStatusInutilizado);
    EXPECT_EQ(LerLinhaTransporte(db, DescritorCTe(), 40).situacao, transportdesk::Situacao::Inutilizado);
    EXPECT_EQ(gerencia->Inutilizar(41, QStringLiteral("Gerado mas nao sera transmitido")).tipo, Tipo::Inutilizado);
    EXPECT_EQ(LerLinhaTransporte(db, DescritorCTe(), 41).situacao, transportdesk::Situacao::Inutilizado);
    // voided: never generated nor sent again, not voided twice
    EXPECT_EQ(gerencia->Gerar(40).mensagem, QStringLiteral("O número deste CT-e foi inutilizado: ele não pode ser gerado."));
    EXPECT_EQ(gerencia->Transmitir(41).tipo, Tipo::Recusado);
    EXPECT_EQ(gerencia->Inutilizar(40, QStringLiteral("Numero pulado por erro de digitacao")).tipo, Tipo::Recusado);
    EXPECT_EQ(aut->pedidosDe("cte-recepcao"), 0);
    const Acoes a = DescritorCTe().AcoesPermitidas(transportdesk::Situacao::Inutilizado);
    EXPECT_FALSE(a.transmitir || a.inutilizar || a.cancelar || a.imprimir);
    EXPECT_EQ(DescritorCTe().TextoSituacao(transportdesk::Situacao::Inutilizado, QString()), kStatusInutilizado);
    // an authorised one keeps its number
    gerado(42);
    ASSERT_EQ(gerencia->Transmitir(42).tipo, Tipo::Autorizado);
    EXPECT_EQ(gerencia->Inutilizar(42, QStringLiteral("Numero pulado por erro de digitacao")).mensagem,
              QStringLiteral("Só o número de um CT-e que não foi transmitido pode ser inutilizado."));
    EXPECT_EQ(coluna(42, QStringLiteral("COALESCE(inutilizado, 'N')")).toString(), QStringLiteral("N"));
    // a duplicate of a voided row is a row of its own, being entered
    const int copia = gerencia->Duplicar(40);
    EXPECT_EQ(LerLinhaTransporte(db, DescritorCTe(), copia).situacao, transportdesk::Situacao::EmDigitacao);
    // one whose transmission's answer and the queries around it were lost: the voiding finds it
    // authorised, records it and says so; the number is not voided
    gerado(43);
    for (const auto& [tipo, servico] : {std::pair{qvrtest::Roteiro::Tipo::ResetAntes, "cte-consulta"},
                                        std::pair{qvrtest::Roteiro::Tipo::ResetDepois, "cte-recepcao"},
                                        std::pair{qvrtest::Roteiro::Tipo::ResetAntes, "cte-consulta"}}) {
        qvrtest::Roteiro r;
        r.tipo = tipo;
        r.servico = servico;
        aut->roteiro(r);
    }
    ASSERT_EQ(gerencia->Transmitir(43).tipo, Tipo::Pendente);
    const ResultadoTransporte pendente = gerencia->Inutilizar(43, QStringLiteral("Numero pulado por erro de digitacao"));
    EXPECT_EQ(pendente.tipo, Tipo::SemAlteracao);
    EXPECT_TRUE(pendente.mensagem.startsWith(QStringLiteral("O CT-e 43 tinha uma transmissão pendente, resolvida agora: ")))
        << pendente.mensagem.toStdString();
    EXPECT_TRUE(pendente.mensagem.endsWith(QStringLiteral("\nO número não foi inutilizado."))) << pendente.mensagem.toStdString();
    EXPECT_EQ(coluna(43, QStringLiteral("COALESCE(inutilizado, 'N') || '/' || cstat")).toString(), QStringLiteral("N/100"));
}

// The desk opened before the parameters changed generates with the parameters as they are now.
TEST_F(GerenciaCTeTeste, ParametrosDoEmitenteLidosAoGerar)
{
    transporttest::Executar(db, QStringLiteral("UPDATE parametros_nota SET geral_regimecrt = '3', emitente_nomefantasia = 'TRANSTESTE MEI' "
                                               "WHERE estacao = 1"));
    const QByteArray xml = gerado(50);
    EXPECT_TRUE(xml.contains("<CRT>4</CRT>")) << xml.toStdString();
    EXPECT_TRUE(xml.contains("<xFant>TRANSTESTE MEI</xFant>"));
    EXPECT_EQ(gerencia->Emitente().regimeCrt, QStringLiteral("3"));
    // the regime cleared meanwhile: refused before the document, as a desk opened now would
    transporttest::InserirCTe(db, 51);
    transporttest::Executar(db, QStringLiteral("UPDATE parametros_nota SET geral_regimecrt = NULL WHERE estacao = 1"));
    EXPECT_EQ(gerencia->Gerar(51).mensagem, QStringLiteral("Informe o regime tributário (CRT) do emitente nos Parâmetros Gerais, verifique!"));
}

namespace {

// A taxed freight typed as a new user types it: "000 - TRIBUTADO INTEGRALMENTE", "Aliquota ICMS" 12
// on a "Total Serviço" of 150,00 with the base, the tax and "Valor a Receber" left empty. The
// entry fills them from the total and the rate, and the generated CT-e declares them; a tax typed
// that does not follow is refused before the generation, naming "Valor ICMS" on "Valores".
TEST_F(GerenciaCTeTeste, FreteTributadoDeclaraSeuICMS)
{
    transporttest::InserirCTe(db, 60);
    EntradaCTe e(db);
    ASSERT_TRUE(e.Abrir(60));
    ASSERT_EQ(e.Alterar([&](int n) { return gerencia->Alterar(n); }), QString());
    ASSERT_EQ(e.Gravar({{QStringLiteral("total_servico"), QStringLiteral("150")},
                        {QStringLiteral("aliquota_icms"), QStringLiteral("12")},
                        {QStringLiteral("bc_icms"), QVariant()},
                        {QStringLiteral("valor_icms"), QVariant()},
                        {QStringLiteral("valor_receber"), QVariant()}}),
              QString());
    e.DefinirSituacaoTributaria(QStringLiteral("000 - TRIBUTADO INTEGRALMENTE"));
    e.CalcularICMS();
    EXPECT_EQ(Currency::parse(coluna(60, QStringLiteral("bc_icms")).toString()), Currency::parse(u"150.00"));
    EXPECT_EQ(Currency::parse(coluna(60, QStringLiteral("valor_icms")).toString()), Currency::parse(u"18.00"));
    EXPECT_EQ(Currency::parse(coluna(60, QStringLiteral("valor_receber")).toString()), Currency::parse(u"150.00"));
    EXPECT_FALSE(e.Validar());

    // a tax typed that the base and rate do not give: refused, nothing generated
    e.Definir(QStringLiteral("valor_icms"), QStringLiteral("17.50"));
    const auto f = e.Validar();
    ASSERT_TRUE(f);
    EXPECT_STREQ(f->campo, "valor_icms");
    EXPECT_STREQ(f->aba, "Valores");
    const ResultadoTransporte recusado = e.SalvarEGerar([&](int n) { return gerencia->Gerar(n); });
    EXPECT_EQ(recusado.tipo, Tipo::Recusado);
    EXPECT_EQ(recusado.mensagem, f->mensagem);
    EXPECT_TRUE(coluna(60, QStringLiteral("arquivo_gerado")).toString().isEmpty());

    e.CalcularICMS();
    const ResultadoTransporte g = e.SalvarEGerar([&](int n) { return gerencia->Gerar(n); });
    ASSERT_EQ(g.tipo, Tipo::Gerado) << g.mensagem.toStdString();
    const QByteArray xml = coluna(60, QStringLiteral("arquivo_gerado")).toString().toUtf8();
    EXPECT_TRUE(xml.contains("<vTPrest>150.00</vTPrest><vRec>150.00</vRec>")) << xml.constData();
    EXPECT_TRUE(xml.contains("<ICMS00><CST>00</CST><vBC>150.00</vBC><pICMS>12.00</pICMS><vICMS>18.00</vICMS></ICMS00>"))
        << xml.constData();
    EXPECT_EQ(ctetest::errosEsquema(xml, QStringLiteral("cte_v4.00.xsd")), QString());
}

}  // namespace
