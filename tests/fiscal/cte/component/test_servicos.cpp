// The CT-e web services at the loopback authority: the service status of layout 4.00 (no SOAP
// header), its scripted answers, and an address the table does not hold named before any request.

#include "../cte_apoio.h"

#include "fiscal/transport/cte/component/vira_cte.h"
#include "support/autoridade/autoridade.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace ctetest;

namespace {

const qvrtest::TestCerts &certsAutoridade()
{
    static const std::string d =
        (QDir::tempPath() + QStringLiteral("/qvr-cte-certs-%1").arg(QCoreApplication::applicationPid())).toStdString();
    return qvrtest::testCerts(d);
}

class ServicosCTe : public ::testing::Test {
protected:
    void SetUp() override
    {
        aut = std::make_unique<qvrtest::AutoridadeFiscal>(
            certsAutoridade(), raizFontes() + QStringLiteral("/data/schemas/nfe-PL_009_V4"));
        aut->start();
        tabela = dir.filePath(QStringLiteral("VIRaServicosCTe.ini"));
        aut->escreverTabela(raizFontes() + QStringLiteral("/data/endpoints/VIRaServicosCTe.ini"), tabela);
        TConfiguracoesCTe &cf = cte.Configuracoes();
        cf.Geral().SetSSLCryptLib(cryOpenSSL);
        cf.Geral().SetSSLXmlSignLib(xsLibXml2);
        cf.Geral().SetSSLHttpLib(httpWinHttp);
        cf.Certificados().SetArquivoPFX(QString::fromStdString(certsAutoridade().clientPfx));
        cf.Certificados().SetSenha(AnsiString(certsAutoridade().clientPfxPassword.c_str()));
        cte.SSL().SetArquivoCA(QString::fromStdString(certsAutoridade().caCert));
        cf.Arquivos().SetIniServicos(tabela);
        cf.Arquivos().SetPathSalvar(dir.filePath(QStringLiteral("Docs")));
        cf.Arquivos().SetPathSchemas(pastaSchemas() + QLatin1Char('/'));
        cf.Arquivos().Salvar = false;
        cf.Geral().Salvar = false;
        cf.WebServices().SetUF(QStringLiteral("SP"));
        cf.WebServices().SetAmbiente(taHomologacao);
        cf.WebServices().SetTimeOut(10000);
    }
    void TearDown() override { aut->stop(); }

    QTemporaryDir dir;
    std::unique_ptr<qvrtest::AutoridadeFiscal> aut;
    QString tabela;
    RIDOzCTe cte;
};

TEST_F(ServicosCTe, StatusDoServicoSemCabecalho)
{
    TCTeStatusServico &s = cte.WebServices().StatusServico();
    EXPECT_TRUE(s.Executar()) << s.Msg().toStdString();
    EXPECT_EQ(s.cStat, 107);
    EXPECT_EQ(s.tpAmb, taHomologacao);
    EXPECT_EQ(cte.Status(), stCTeIdle);
    const auto p = aut->pedidos();
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].servico, "cte-status");
    EXPECT_FALSE(p[0].corpo.contains("cteCabecMsg"));
    EXPECT_TRUE(p[0].xml.startsWith("<consStatServCTe"));

    // scripted answers: out of operation is an answer, not a success
    for (int c : {108, 109}) {
        qvrtest::Roteiro r;
        r.tipo = qvrtest::Roteiro::Tipo::Status;
        r.servico = "cte-status";
        r.cStat = c;
        r.xMotivo = QStringLiteral("Servico Paralisado");
        aut->roteiro(r);
        EXPECT_FALSE(s.Executar());
        EXPECT_EQ(s.cStat, c);
    }
}

TEST_F(ServicosCTe, SecaoAusenteNomeadaSemPedido)
{
    cte.Configuracoes().Geral().SetFormaEmissao(teSVCRS);
    EXPECT_THROW(cte.WebServices().StatusServico().Executar(), std::exception);
    EXPECT_TRUE(aut->pedidos().empty());
}

} // namespace
