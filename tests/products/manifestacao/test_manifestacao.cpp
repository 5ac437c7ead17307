// The recipient's manifestation against the loopback authority and the migrated database.
#include "../../fiscal/nfe/component/componente_fixture.h"
#include "fiscal/nfe/component/nfeevento.h"
#include "fiscal/nfe/component/nfewebservices.h"
#include "fiscal/nfe/component/notasfiscais.h"
#include "products/entrada/importacao.h"
#include "products/manifestacao/manifestacao.h"
#include "shell/funcoes_sql.h"
#include "support/proxy_commit.h"
#include "support/testdb.h"
#include "support/usuario_teste.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <csignal>

#include <sys/resource.h>

using namespace Manifestacao;

namespace {

QSqlDatabase bancoManif() { return QSqlDatabase::database(QStringLiteral("manifestacao")); }
QVariant valorManif(const QString& sql, const funcoes::Parametros& p = {}) { return funcoes::ValorSQL(sql, p, bancoManif()); }

QByteArray gzipManif(const QByteArray& dados)
{
    QProcess p;
    p.start(QStringLiteral("gzip"), {QStringLiteral("-c"), QStringLiteral("-9")});
    p.waitForStarted();
    p.write(dados);
    p.closeWriteChannel();
    p.waitForFinished(60000);
    return p.readAllStandardOutput().toBase64();
}

// A 44-digit key of a note of state 43 issued by `cnpj`.
QString chaveManif(int numero, const QString& cnpj = QStringLiteral("11222333000181"))
{
    return QStringLiteral("432603") + cnpj + QStringLiteral("55001") + QString::number(numero).rightJustified(9, u'0') +
           QStringLiteral("1") + QStringLiteral("1234567") + QStringLiteral("8") + QStringLiteral("0");
}

}  // namespace

class ManifestacaoDestinatario : public comptest::Componente {
protected:
    static void SetUpTestSuite() { qvrtest::openConnection(QStringLiteral("manifestacao")); }
    void SetUp() override
    {
        Componente::SetUp();
        configurar(*nfe, moNFe);
        nfe->Configuracoes().Arquivos().DownloadDFe.PathDownload = dir.filePath(QStringLiteral("download"));
        funcoes::ExecuteSQL(QStringLiteral("DELETE FROM manifesto_destinatario; DELETE FROM "
                                           "eventos_manifesto_destinatario; DELETE FROM ultimonsu"),
                            bancoManif());
        cnpj = QString::fromStdString(comptest::certs().clientCnpj);
    }
    void publicar(int de, int ate)
    {
        for (int i = de; i <= ate; ++i)
            aut->dfe().publicarDocZip("resNFe_v1.01",
                                      gzipManif(qvrtest::AutoridadeDFe::resumoNFe(chaveManif(i), QStringLiteral("11222333000181"),
                                                                                  QStringLiteral("FORNECEDOR %1").arg(i))));
    }
    // A listed note the authority holds, whose consultation by key gives its registered events.
    int notaNaAutoridade(int numero, QString& chave)
    {
        NotaFiscal& n = adicionar(*nfe, numero);
        EXPECT_TRUE(nfe->Enviar(1, false, true, false));
        chave = n.NumID();
        nfe->FecharPendente(chave);
        nfe->NotasFiscais().Clear();
        return valorManif(QStringLiteral("INSERT INTO manifesto_destinatario (chave_nfe, status_manifestacao, forma_inclusao, "
                                         "modelo, data_inclusao) VALUES (:c, 'Não Manifestada', 'Pesquisada', '55', "
                                         "CURRENT_DATE) RETURNING pk"),
                          {{QStringLiteral(":c"), chave}})
            .toInt();
    }
    // The whole note of a key as the distribution hands it once the recipient may have it (only
    // what the download reads of it).
    void publicarNotaInteira(const QString& chave)
    {
        const QByteArray c = chave.toLatin1();
        aut->dfe().publicar("procNFe_v4.00",
                            "<nfeProc xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><NFe><infNFe Id=\"NFe" + c +
                                "\" versao=\"4.00\"><ide><nNF>" + c.mid(25, 9) + "</nNF><tpNF>1</tpNF><dhEmi>2026-03-01T10:00:00-03:00"
                                "</dhEmi></ide><emit><CNPJ>11222333000181</CNPJ><xNome>FORNECEDOR</xNome></emit><total><ICMSTot>"
                                "<vNF>10.00</vNF></ICMSTot></total></infNFe></NFe><protNFe versao=\"4.00\"><infProt><chNFe>" +
                                c + "</chNFe><cStat>100</cStat></infProt></protNFe></nfeProc>");
    }
    int consultasFeitas()
    {
        int n = 0;
        for (const auto& p : aut->pedidos())
            if (p.servico == "distribuicao") ++n;
        return n;
    }
    QString cnpj;
    const QDate hoje{2026, 3, 10};
};

TEST_F(ManifestacaoDestinatario, ConsultaAte137ComNSUQueSoAvanca)
{
    publicar(1, 55);
    // A repeated key (a later summary of the first note) lists nothing new.
    aut->dfe().publicarDocZip("resNFe_v1.01", gzipManif(qvrtest::AutoridadeDFe::resumoNFe(chaveManif(1),
                                                                                         QStringLiteral("11222333000181"),
                                                                                         QStringLiteral("FORNECEDOR 1"), 3)));
    const QDateTime agora(hoje, QTime(9, 0));
    const ResultadoConsulta r = Consultar(bancoManif(), *nfe, 43, cnpj, hoje, agora);
    EXPECT_EQ(r.consultas, 2);  // 50 then the rest, while maxNSU is ahead
    EXPECT_EQ(r.novas, 55);
    EXPECT_EQ(r.ultimoNSU, QStringLiteral("000000000000056"));
    EXPECT_EQ(valorManif(QStringLiteral("SELECT count(*) FROM manifesto_destinatario")).toInt(), 55);
    EXPECT_EQ(valorManif(QStringLiteral("SELECT count(DISTINCT chave_nfe) FROM manifesto_destinatario")).toInt(), 55);
    EXPECT_EQ(valorManif(QStringLiteral("SELECT count(*) FROM ultimonsu")).toInt(), 1);
    EXPECT_EQ(valorManif(QStringLiteral("SELECT status_manifestacao || '/' || forma_inclusao FROM manifesto_destinatario "
                                        "WHERE chave_nfe = :c"),
                         {{QStringLiteral(":c"), chaveManif(7)}})
                  .toString(),
              QStringLiteral("Não Manifestada/Pesquisada"));

    // Nothing new: 137, and no query within the hour after it.
    const ResultadoConsulta r2 = Consultar(bancoManif(), *nfe, 43, cnpj, hoje, agora.addSecs(60));
    EXPECT_EQ(r2.consultas, 1);
    const int antes = consultasFeitas();
    try {
        Consultar(bancoManif(), *nfe, 43, cnpj, hoje, agora.addSecs(1800));
        ADD_FAILURE() << "consultou dentro da hora";
    } catch (const EManifestacao& e) {
        EXPECT_EQ(e.Message(), kAguardeUmaHora);
    }
    EXPECT_EQ(consultasFeitas(), antes);

    // Another station stored a later NSU meanwhile: an answer behind it never takes it back.
    funcoes::ExecuteSQL(QStringLiteral("UPDATE ultimonsu SET nsu = '000000000000070', consulta_sem_novidade = NULL"), bancoManif());
    aut->dfe().esquecerConsultas();
    Consultar(bancoManif(), *nfe, 43, cnpj, hoje, agora.addSecs(7200));
    EXPECT_EQ(valorManif(QStringLiteral("SELECT nsu FROM ultimonsu")).toString(), QStringLiteral("000000000000070"));
}

// A document of an answer that cannot be read (damaged on the way) is not listed, and the stored NSU
// goes past it with the answer: the query tells it by its NSU instead of dropping it unsaid.
TEST_F(ManifestacaoDestinatario, DocumentoIlegivelDaRespostaEDito)
{
    publicar(1, 1);
    const QString danificado = aut->dfe().publicarDocZip("resNFe_v1.01", QByteArray("\x1f\x8b\x08\x00 danificado").toBase64());
    publicar(2, 2);
    const ResultadoConsulta r = Consultar(bancoManif(), *nfe, 43, cnpj, hoje, QDateTime(hoje, QTime(9, 0)));
    EXPECT_EQ(r.novas, 2);
    ASSERT_EQ(r.naoLidos.size(), 1) << r.naoLidos.join(u'|').toStdString();
    EXPECT_TRUE(r.naoLidos[0].startsWith(QStringLiteral("NSU ") + danificado.rightJustified(15, u'0')) ||
                r.naoLidos[0].startsWith(QStringLiteral("NSU ") + danificado))
        << r.naoLidos[0].toStdString();
    EXPECT_EQ(r.ultimoNSU, QStringLiteral("000000000000003"));
}

// An answer that does not move past the NSU asked (meant for an earlier request) ends the query: it
// was asked again for as long as such answers came (a hung window, and an authority that then
// refuses the company for an hour). What it brought is listed once; the next query goes on.
TEST_F(ManifestacaoDestinatario, RespostaQueNaoAvancaOUltNSUEncerraAConsulta)
{
    publicar(1, 55);
    aut->dfe().responderDistribuicaoDesde(0, 3);
    const QDateTime agora(hoje, QTime(9, 0));
    const ResultadoConsulta r = Consultar(bancoManif(), *nfe, 43, cnpj, hoje, agora);
    EXPECT_EQ(r.consultas, 2);  // from 0, then from 50 answered as from 0
    EXPECT_EQ(r.novas, 50);
    EXPECT_EQ(r.ultimoNSU, QStringLiteral("000000000000050"));
    aut->dfe().responderDistribuicaoDesde(0, 0);
    const ResultadoConsulta r2 = Consultar(bancoManif(), *nfe, 43, cnpj, hoje, agora.addSecs(60));
    EXPECT_EQ(r2.consultas, 1);
    EXPECT_EQ(r2.novas, 5);
    EXPECT_EQ(valorManif(QStringLiteral("SELECT count(DISTINCT chave_nfe) FROM manifesto_destinatario")).toInt(), 55);
}

TEST_F(ManifestacaoDestinatario, EventoAoAmbienteNacionalEDownload)
{
    publicar(1, 1);
    Consultar(bancoManif(), *nfe, 43, cnpj, hoje, QDateTime(hoje, QTime(9, 0)));
    const int pk = valorManif(QStringLiteral("SELECT pk FROM manifesto_destinatario")).toInt();
    const QDateTime agora = QDateTime::currentDateTime();
    // Refusals before anything is sent.
    EXPECT_THROW(Transmitir(bancoManif(), *nfe, pk, cnpj, Escolha::Nenhuma, QString(), agora), EManifestacao);
    EXPECT_THROW(Transmitir(bancoManif(), *nfe, pk, cnpj, Escolha::NaoRealizada, QStringLiteral("14 caracteres!"), agora),
                 EManifestacao);
    EXPECT_THROW(Baixar(bancoManif(), *nfe, pk, 43, cnpj, dir.filePath(QStringLiteral("escolhida"))), EManifestacao);
    int eventos = 0;
    for (const auto& p : aut->pedidos())
        if (p.servico == "evento") ++eventos;
    EXPECT_EQ(eventos, 0);

    const QString resposta = Transmitir(bancoManif(), *nfe, pk, cnpj, Escolha::Ciencia, QString(), agora);
    EXPECT_TRUE(resposta.contains(QStringLiteral("cStat: 135"))) << resposta.toStdString();
    EXPECT_TRUE(resposta.contains(QStringLiteral("tpEvento: 210210"))) << resposta.toStdString();
    QByteArray pedido;
    for (const auto& p : aut->pedidos())
        if (p.servico == "evento") pedido = p.xml;
    EXPECT_TRUE(pedido.contains("<cOrgao>91</cOrgao>")) << pedido.constData();
    EXPECT_EQ(valorManif(QStringLiteral("SELECT status_manifestacao FROM manifesto_destinatario WHERE pk = :p"),
                         {{QStringLiteral(":p"), pk}})
                  .toString(),
              QStringLiteral("Ciência da operação"));
    EXPECT_FALSE(valorManif(QStringLiteral("SELECT protocolo FROM manifesto_destinatario WHERE pk = :p"),
                            {{QStringLiteral(":p"), pk}})
                     .toString()
                     .isEmpty());
    EXPECT_EQ(valorManif(QStringLiteral("SELECT count(*) FROM eventos_manifesto_destinatario")).toInt(), 1);

    // Acknowledged, while the authority still hands only the note's summary: no XML is told saved.
    try {
        const QString resumo = Baixar(bancoManif(), *nfe, pk, 43, cnpj, dir.filePath(QStringLiteral("resumo")));
        ADD_FAILURE() << "baixado: " << resumo.toStdString();
    } catch (const EManifestacao& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("só o resumo"))) << e.Message().toStdString();
        EXPECT_TRUE(e.Message().contains(chaveManif(1))) << e.Message().toStdString();
    }
    // The whole note: downloaded into the folder given for this call only.
    publicarNotaInteira(chaveManif(1));
    const QString pasta = dir.filePath(QStringLiteral("escolhida"));
    const QString padrao = nfe->Configuracoes().Arquivos().DownloadDFe.PathDownload;
    const QString arquivo = Baixar(bancoManif(), *nfe, pk, 43, cnpj, pasta);
    EXPECT_TRUE(arquivo.startsWith(pasta)) << arquivo.toStdString();
    EXPECT_TRUE(arquivo.endsWith(chaveManif(1) + QStringLiteral("-nfe.xml"))) << arquivo.toStdString();
    EXPECT_EQ(nfe->Configuracoes().Arquivos().DownloadDFe.PathDownload, padrao);
}

// A download by key answered with another note (an answer meant for another request) saved that
// note and handed it on as the one asked, which the goods receipt then imported in its place: the
// answer is refused naming both keys, and nothing is handed on.
TEST_F(ManifestacaoDestinatario, DownloadRespondidoComOutraNotaRecusado)
{
    publicar(1, 2);
    aut->dfe().responderChaveComoOutra(chaveManif(1), chaveManif(2));
    const QString pasta = dir.filePath(QStringLiteral("porchave"));
    try {
        const QString arquivo = BaixarChave(*nfe, 43, cnpj, chaveManif(1), pasta);
        ADD_FAILURE() << "baixada: " << arquivo.toStdString();
    } catch (const EManifestacao& e) {
        EXPECT_TRUE(e.Message().contains(chaveManif(1))) << e.Message().toStdString();
        EXPECT_TRUE(e.Message().contains(chaveManif(2))) << e.Message().toStdString();
    }
    // the key asked as itself is downloaded
    publicarNotaInteira(chaveManif(1));
    aut->dfe().responderChaveComoOutra(chaveManif(1), chaveManif(1));
    EXPECT_TRUE(QFileInfo(BaixarChave(*nfe, 43, cnpj, chaveManif(1), pasta)).fileName().contains(chaveManif(1)));
}

// The authority registers the event and the server commits its recording, whose answer is lost on
// the way: the event is told done, so the clerk, who sends again what was told failed, neither asks
// the authority again nor leaves the event twice in the note's history.
TEST_F(ManifestacaoDestinatario, EventoCujaRespostaDoCommitSePerdeEDadoComoFeito)
{
    publicar(1, 1);
    Consultar(bancoManif(), *nfe, 43, cnpj, hoje, QDateTime(hoje, QTime(9, 0)));
    const int pk = valorManif(QStringLiteral("SELECT pk FROM manifesto_destinatario")).toInt();
    const auto eventosEnviados = [&] {
        int n = 0;
        for (const auto& p : aut->pedidos())
            if (p.servico == "evento") ++n;
        return n;
    };
    qvrtest::ProxyCommit proxy;
    proxy.ComConexao(QStringLiteral("manifestacao_proxy"), [&](QSqlDatabase rede) {
        proxy.CortarProximoCommit();
        QString resposta;
        try {
            resposta = Transmitir(rede, *nfe, pk, cnpj, Escolha::Ciencia, QString(), QDateTime::currentDateTime());
        } catch (const std::exception& e) {
            ADD_FAILURE() << "dado como falho: " << e.what();
            ASSERT_TRUE(funcoes::ConexaoDeVolta(rede));
            resposta = Transmitir(rede, *nfe, pk, cnpj, Escolha::Ciencia, QString(), QDateTime::currentDateTime());
        }
        EXPECT_EQ(proxy.Cortes(), 1);
        EXPECT_TRUE(resposta.contains(QStringLiteral("cStat: 135"))) << resposta.toStdString();
    });
    EXPECT_EQ(eventosEnviados(), 1);
    EXPECT_EQ(valorManif(QStringLiteral("SELECT status_manifestacao FROM manifesto_destinatario WHERE pk = :p"),
                         {{QStringLiteral(":p"), pk}})
                  .toString(),
              QStringLiteral("Ciência da operação"));
    EXPECT_EQ(valorManif(QStringLiteral("SELECT count(*) FROM eventos_manifesto_destinatario")).toInt(), 1);
}

// The same with the connection then not made again (the server out of reach): the clerk reads that
// the authority registered the event, that whether it stands recorded is not known and what to
// check, never the bare database error that would have it sent again.
TEST_F(ManifestacaoDestinatario, EventoDeDesfechoIncertoNaoEDitoFalho)
{
    publicar(1, 1);
    Consultar(bancoManif(), *nfe, 43, cnpj, hoje, QDateTime(hoje, QTime(9, 0)));
    const int pk = valorManif(QStringLiteral("SELECT pk FROM manifesto_destinatario")).toInt();
    qvrtest::ProxyCommit proxy;
    proxy.ComConexao(QStringLiteral("manifestacao_incerta"), [&](QSqlDatabase rede) {
        proxy.CortarProximoCommit();
        proxy.RecusarLigacoes(true);
        try {
            Transmitir(rede, *nfe, pk, cnpj, Escolha::Ciencia, QString(), QDateTime::currentDateTime());
            ADD_FAILURE() << "dado como gravado";
        } catch (const EManifestacao& e) {
            EXPECT_TRUE(e.Message().startsWith(QStringLiteral("A conexão com o banco de dados caiu enquanto a manifestação da nota "
                                                              "era gravada e não pôde ser refeita: não se sabe se ela foi gravada. "
                                                              "A SEFAZ registrou o evento (protocolo ")))
                << e.what();
        }
        proxy.RecusarLigacoes(false);
        EXPECT_EQ(proxy.Cortes(), 1);
    });
    EXPECT_EQ(valorManif(QStringLiteral("SELECT count(*) FROM eventos_manifesto_destinatario")).toInt(), 1);
}

// The authority registers the event and its answer is lost on the way: the registered event is
// taken at once, and sent again (once, and once more) it is taken again: the note is acknowledged
// with its protocol, its history has it once and nothing reaches the authority as a second event.
TEST_F(ManifestacaoDestinatario, EventoCujaRespostaDaSefazSePerdeETomadoAoEnviarDeNovo)
{
    QString chave;
    const int pk = notaNaAutoridade(7001, chave);
    qvrtest::Roteiro r;
    r.tipo = qvrtest::Roteiro::Tipo::ResetDepois;  // registered, the answer never arrives
    r.servico = "evento";
    aut->roteiro(r);
    for (int vez = 0; vez <= 2; ++vez) {
        QString resposta;
        try {
            resposta = Transmitir(bancoManif(), *nfe, pk, cnpj, Escolha::Ciencia, QString(), QDateTime::currentDateTime());
        } catch (const std::exception& e) {
            ADD_FAILURE() << "vez " << vez << ": " << e.what();
        }
        EXPECT_TRUE(resposta.contains(QStringLiteral("cStat: 135"))) << vez << ": " << resposta.toStdString();
        EXPECT_TRUE(resposta.contains(QStringLiteral("tpEvento: 210210"))) << vez << ": " << resposta.toStdString();
        EXPECT_EQ(valorManif(QStringLiteral("SELECT status_manifestacao FROM manifesto_destinatario WHERE pk = :p"),
                             {{QStringLiteral(":p"), pk}})
                      .toString(),
                  QStringLiteral("Ciência da operação"))
            << vez;
        EXPECT_EQ(valorManif(QStringLiteral("SELECT count(*) FROM eventos_manifesto_destinatario")).toInt(), 1) << vez;
    }
    EXPECT_EQ(aut->pedidosDe("evento"), 1);
    EXPECT_FALSE(valorManif(QStringLiteral("SELECT protocolo FROM manifesto_destinatario WHERE pk = :p"),
                            {{QStringLiteral(":p"), pk}})
                     .toString()
                     .trimmed()
                     .isEmpty());
}

// The authority answers that the event exists already (a duplicate): sent by another station, or
// by one whose answer never came and whose recording was lost. The registered event is taken and
// told done, recorded once, and an older event never sets back the note's later one.
TEST_F(ManifestacaoDestinatario, EventoDuplicadoTomadoComoFeito)
{
    struct Caso {
        const char* nome;
        bool primeiraGravada;      // the first station recorded its event
        bool confirmadaDepois;     // and then confirmed the note
        const char* statusDepois;  // the note's status after the second station's send
        int historico;
    };
    const Caso casos[] = {
        {"evento da outra estação, gravado por ela", true, false, "Ciência da operação", 1},
        {"evento registrado cuja gravação se perdeu", false, false, "Ciência da operação", 1},
        {"ciência depois da confirmação da outra estação", true, true, "Confirmação da Operação", 2},
    };
    int numero = 7100;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        QString chave;
        const int pk = notaNaAutoridade(++numero, chave);
        const QString id = QStringLiteral("210210") + chave + QStringLiteral("01");
        ASSERT_TRUE(Transmitir(bancoManif(), *nfe, pk, cnpj, Escolha::Ciencia, QString(), QDateTime::currentDateTime())
                        .contains(QStringLiteral("cStat: 135")));
        const QString protocolo =
            valorManif(QStringLiteral("SELECT protocolo FROM manifesto_destinatario WHERE pk = :p"), {{QStringLiteral(":p"), pk}})
                .toString();
        if (c.confirmadaDepois)
            ASSERT_TRUE(Transmitir(bancoManif(), *nfe, pk, cnpj, Escolha::Confirmacao, QString(), QDateTime::currentDateTime())
                            .contains(QStringLiteral("cStat: 135")));
        if (!c.primeiraGravada) {
            funcoes::ExecuteSQL(QStringLiteral("UPDATE manifesto_destinatario SET status_manifestacao = 'Não Manifestada', "
                                               "protocolo = '', sequencia = NULL WHERE pk = :p"),
                                {{QStringLiteral(":p"), pk}}, bancoManif());
            funcoes::ExecuteSQL(QStringLiteral("DELETE FROM eventos_manifesto_destinatario WHERE chave_nfe = :c"),
                                {{QStringLiteral(":c"), chave}}, bancoManif());
        }
        // the other station's component has its own journal: the event goes again
        nfe->FecharEvento(id);
        const int antes = aut->pedidosDe("evento");
        QString resposta;
        try {
            resposta = Transmitir(bancoManif(), *nfe, pk, cnpj, Escolha::Ciencia, QString(), QDateTime::currentDateTime());
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
        }
        EXPECT_EQ(aut->pedidosDe("evento"), antes + 1);
        EXPECT_TRUE(resposta.contains(QStringLiteral("cStat: 135"))) << resposta.toStdString();
        EXPECT_TRUE(resposta.contains(QStringLiteral("nProt: ") + protocolo)) << resposta.toStdString();
        EXPECT_EQ(valorManif(QStringLiteral("SELECT status_manifestacao FROM manifesto_destinatario WHERE pk = :p"),
                             {{QStringLiteral(":p"), pk}})
                      .toString(),
                  QString::fromUtf8(c.statusDepois));
        EXPECT_EQ(valorManif(QStringLiteral("SELECT count(*) FROM eventos_manifesto_destinatario WHERE chave_nfe = :c"),
                             {{QStringLiteral(":c"), chave}})
                      .toInt(),
                  c.historico);
        EXPECT_EQ(valorManif(QStringLiteral("SELECT count(*) FROM eventos_manifesto_destinatario WHERE chave_nfe = :c AND "
                                            "protocolo = :p"),
                             {{QStringLiteral(":c"), chave}, {QStringLiteral(":p"), protocolo}})
                      .toInt(),
                  1);
    }
}

// Another station registered the event first; this station's send of it is answered as a duplicate
// and the answer lost: its own request is not the one registered, yet the event stands for the
// company. It is told done with the other station's protocol, now and when sent again.
TEST_F(ManifestacaoDestinatario, EventoRegistradoPorOutroPedidoDadoComoFeito)
{
    QString chave;
    const int pk = notaNaAutoridade(7201, chave);
    RIDOzNFe outra;
    configurar(outra, moNFe);
    outra.Configuracoes().Arquivos().SetPathSalvar(dir.filePath(QStringLiteral("outra_estacao")));
    const QDateTime agora = QDateTime::currentDateTime();
    ASSERT_TRUE(Transmitir(bancoManif(), outra, pk, cnpj, Escolha::Ciencia, QString(), agora).contains(QStringLiteral("cStat: 135")));
    const QString protocolo =
        valorManif(QStringLiteral("SELECT protocolo FROM manifesto_destinatario WHERE pk = :p"), {{QStringLiteral(":p"), pk}})
            .toString();
    qvrtest::Roteiro r;
    r.tipo = qvrtest::Roteiro::Tipo::ResetDepois;
    r.servico = "evento";
    aut->roteiro(r);
    for (int vez = 0; vez <= 1; ++vez) {
        QString resposta;
        try {
            // signed later than the other station's: another request
            resposta = Transmitir(bancoManif(), *nfe, pk, cnpj, Escolha::Ciencia, QString(), agora.addSecs(7 + vez));
        } catch (const std::exception& e) {
            ADD_FAILURE() << "vez " << vez << ": " << e.what();
        }
        EXPECT_TRUE(resposta.contains(QStringLiteral("cStat: 135"))) << vez << ": " << resposta.toStdString();
        EXPECT_TRUE(resposta.contains(QStringLiteral("nProt: ") + protocolo)) << vez << ": " << resposta.toStdString();
    }
    EXPECT_EQ(valorManif(QStringLiteral("SELECT status_manifestacao FROM manifesto_destinatario WHERE pk = :p"),
                         {{QStringLiteral(":p"), pk}})
                  .toString(),
              QStringLiteral("Ciência da operação"));
    EXPECT_EQ(valorManif(QStringLiteral("SELECT count(*) FROM eventos_manifesto_destinatario")).toInt(), 1);
}

namespace {

QString amostraManif(const char* nome)
{
    return qEnvironmentVariable("QVR_SOURCE_DIR") + QStringLiteral("/tests/fiscal/nfe/fixtures/amostras/") +
           QString::fromLatin1(nome);
}
const char* const kAmostraManif = "41170706117473000150550010000463202612756525-procNFe.xml";

// The goods receipt's checks as the window runs them, a release granted.
std::function<void(NotaFiscal&)> conferirManif(RIDOzNFe& nfe, const QString& empresa)
{
    return [&nfe, empresa](NotaFiscal& n) {
        const Entrada::Veredito v = Entrada::VerificarNota(nfe, n, empresa);
        if (v.tipo == Entrada::Veredito::Recusada) throw EManifestacao(v.motivo);
    };
}

}  // namespace

TEST_F(ManifestacaoDestinatario, XmlImportadoNaListaUmaVez)
{
    // Issued to another company: refused by the receipt's checks, nothing listed.
    EXPECT_THROW(ImportarXml(bancoManif(), *nfe, amostraManif(kAmostraManif), hoje,
                             conferirManif(*nfe, QStringLiteral("11222333000181"))),
                 EManifestacao);
    EXPECT_EQ(valorManif(QStringLiteral("SELECT count(*) FROM manifesto_destinatario")).toInt(), 0);
    const QString chave = ImportarXml(bancoManif(), *nfe, amostraManif(kAmostraManif), hoje,
                                      conferirManif(*nfe, QStringLiteral("27373722000148")));
    EXPECT_EQ(chave, QStringLiteral("41170706117473000150550010000463202612756525"));
    EXPECT_EQ(valorManif(QStringLiteral("SELECT forma_inclusao || '/' || status_manifestacao || '/' || numero || '/' || "
                                        "total_nota FROM manifesto_destinatario"))
                  .toString(),
              QStringLiteral("XML Importado/Não Manifestada/46320/84.90"));
    // Listed in another period: the key, not the period, says it is there.
    funcoes::ExecuteSQL(QStringLiteral("UPDATE manifesto_destinatario SET data_inclusao = '2020-01-01'"), bancoManif());
    try {
        ImportarXml(bancoManif(), *nfe, amostraManif(kAmostraManif), hoje,
                    conferirManif(*nfe, QStringLiteral("27373722000148")));
        ADD_FAILURE() << "listada duas vezes";
    } catch (const EManifestacao& e) {
        EXPECT_EQ(e.Message(), kJaNaLista);
    }
    EXPECT_EQ(valorManif(QStringLiteral("SELECT count(*) FROM manifesto_destinatario")).toInt(), 1);
}

TEST_F(ManifestacaoDestinatario, ChaveBaixadaEImportadaNaEntrada)
{
    QFile f(amostraManif(kAmostraManif));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    aut->dfe().publicar("procNFe_v4.00", f.readAll());
    const QString chave = QStringLiteral("41170706117473000150550010000463202612756525");
    const QString arquivo = BaixarChave(*nfe, 41, cnpj, chave, dir.filePath(QStringLiteral("chave")));
    ASSERT_TRUE(QFileInfo::exists(arquivo)) << arquivo.toStdString();
    funcoes::ExecuteSQL(QStringLiteral("DELETE FROM entrad2; DELETE FROM entrad1 WHERE chave_nfe = '%1'").arg(chave), bancoManif());
    Entrada::OpcoesImportacao o;
    o.cnpjEmpresa = QStringLiteral("27373722000148");
    o.gerente = qvrtest::GerenteDeTeste(bancoManif());  // the sample was re-indented after signing
    o.automatico = true;
    o.hoje = hoje;
    const auto r = Entrada::ImportarArquivo(bancoManif(), *nfe, arquivo, o);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].chave, chave);
    EXPECT_EQ(valorManif(QStringLiteral("SELECT count(*) FROM entrad2 WHERE numero = :n"), {{QStringLiteral(":n"), r[0].numero}})
                  .toInt(),
              1);
    // An unknown key: the authority's reason, no file.
    EXPECT_THROW(BaixarChave(*nfe, 41, cnpj, QString(44, u'1'), dir.filePath(QStringLiteral("chave"))), EManifestacao);
}

// The downloaded note written while the disk takes no more (here a file-size limit of the process,
// which cuts the write as a full disk does) left the half file under the note's name and told it
// downloaded; the next download took that half file as the note. Now the clerk is told the XML
// could not be written, no file stands under its name, and the next download writes it whole.
TEST_F(ManifestacaoDestinatario, DownloadGravadoPelaMetadeNaoFicaComoANota)
{
    QFile f(amostraManif(kAmostraManif));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    aut->dfe().publicar("procNFe_v4.00", f.readAll());
    const QString chave = QStringLiteral("41170706117473000150550010000463202612756525");
    const QString pasta = dir.filePath(QStringLiteral("discocheio"));
    rlimit antes{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &antes), 0);
    const auto sinal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit cheio = antes;
    cheio.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &cheio), 0);
    QString erro, baixado;
    try {
        baixado = BaixarChave(*nfe, 41, cnpj, chave, pasta);
    } catch (const EManifestacao& e) {
        erro = e.Message();
    }
    setrlimit(RLIMIT_FSIZE, &antes);
    std::signal(SIGXFSZ, sinal);
    EXPECT_TRUE(baixado.isEmpty()) << "dado como baixado: " << baixado.toStdString() << " (" << QFileInfo(baixado).size() << " bytes)";
    EXPECT_TRUE(erro.startsWith(QStringLiteral("Não foi possível gravar o XML da nota em "))) << erro.toStdString();
    EXPECT_TRUE(QDir(pasta).entryList(QDir::Files | QDir::Hidden).isEmpty())
        << QDir(pasta).entryList(QDir::Files | QDir::Hidden).join(u' ').toStdString();
    // with room again, the next download writes the note whole
    const QString arquivo = BaixarChave(*nfe, 41, cnpj, chave, pasta);
    nfe->NotasFiscais().Clear();
    ASSERT_TRUE(nfe->NotasFiscais().LoadFromFile(arquivo)) << arquivo.toStdString();
    ASSERT_EQ(nfe->NotasFiscais().Count(), 1);
    EXPECT_EQ(nfe->NotasFiscais()[0].NumID(), chave);
}

TEST_F(ManifestacaoDestinatario, ImportacaoConsultaAChaveComCertificado)
{
    const QString chave = QStringLiteral("41170706117473000150550010000463202612756525");
    funcoes::ExecuteSQL(QStringLiteral("DELETE FROM entrad2; DELETE FROM entrad1 WHERE chave_nfe = '%1'").arg(chave), bancoManif());
    Entrada::OpcoesImportacao o;
    o.cnpjEmpresa = QStringLiteral("27373722000148");
    o.gerente = qvrtest::GerenteDeTeste(bancoManif());
    o.automatico = true;
    o.hoje = hoje;
    o.consultarChave = Entrada::ComCertificado(*nfe);
    ASSERT_TRUE(o.consultarChave);
    const auto falha = [&] {
        try {
            Entrada::ImportarArquivo(bancoManif(), *nfe, amostraManif(kAmostraManif), o);
        } catch (const Entrada::EEntrada& x) {
            return x.Message();
        }
        return QString();
    };

    // A key the authority does not know (217): refused, release or not.
    EXPECT_TRUE(falha().contains(QStringLiteral("não consta na base de dados da SEFAZ"))) << falha().toStdString();
    // Authorised there with another digest than the document's: not the note authorised.
    aut->registrarAutorizada(chave, QStringLiteral("06117473000150"), 55, 1, 46320, QStringLiteral("x"));
    EXPECT_TRUE(falha().contains(QStringLiteral("não é a autorizada pela SEFAZ"))) << falha().toStdString();
    EXPECT_EQ(valorManif(QStringLiteral("SELECT count(*) FROM entrad1 WHERE chave_nfe = :c"), {{QStringLiteral(":c"), chave}}).toInt(),
              0);

    // Authorised there with the document's own digest: imported.
    aut->registrarAutorizada(chave, QStringLiteral("06117473000150"), 55, 1, 46320,
                             QStringLiteral("+GzukUqyGg3ksWFUU/e6HsguR0A="));
    const auto feitos = Entrada::ImportarArquivo(bancoManif(), *nfe, amostraManif(kAmostraManif), o);
    ASSERT_EQ(feitos.size(), 1u);
    Entrada::ExcluirEntrada(bancoManif(), feitos[0].numero);

    // Cancelled at the authority afterwards: refused, naming the note; nothing written.
    nfe->Consultar(chave);
    const QString nProt = nfe->WebServices().Consulta().Protocolo;
    nfe->EventoNFe().Evento.Clear();
    TInfEvento& e = nfe->EventoNFe().Evento.New().InfEvento;
    e.chNFe = chave;
    e.CNPJ = cnpj;
    e.dhEvento = TDateTime::fromQDateTime(QDateTime::currentDateTime());
    e.tpEvento = teCancelamento;
    e.nSeqEvento = 1;
    e.detEvento.nProt = nProt;
    e.detEvento.xJust = QStringLiteral("Cancelada para o teste da entrada");
    nfe->EnviarEvento(1);
    int consultas = aut->pedidosDe("consulta");
    try {
        Entrada::ImportarArquivo(bancoManif(), *nfe, amostraManif(kAmostraManif), o);
        ADD_FAILURE() << "importou uma nota cancelada";
    } catch (const Entrada::EEntrada& x) {
        EXPECT_TRUE(x.Message().contains(QStringLiteral("cancelada"))) << x.Message().toStdString();
        EXPECT_TRUE(x.Message().contains(chave));
    }
    EXPECT_EQ(aut->pedidosDe("consulta"), consultas + 1);
    EXPECT_EQ(valorManif(QStringLiteral("SELECT count(*) FROM entrad1 WHERE chave_nfe = :c"), {{QStringLiteral(":c"), chave}}).toInt(),
              0);

}
