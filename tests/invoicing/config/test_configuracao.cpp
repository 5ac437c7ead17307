// The configuration value as a function of the fiscal row and the installation's settings, and its
// NF-e, CT-e, MDF-e, DANFE, NFC-e receipt and mail appliers.
#include "apoio_config.h"

#include "fiscal/mail/dfemailsmtp.h"
#include "fiscal/nfe/component/vira_nfe.h"
#include "fiscal/transport/cte/component/vira_cte.h"
#include "fiscal/transport/mdfe/component/vira_mdfe.h"
#include "invoicing/config/aplicar.h"
#include "invoicing/config/configuracao.h"
#include "fiscal/print/vinculo/configuracao.h"
#include "platform/segredos.h"
#include "support/imprime_qstring.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace fiscalconfig;

namespace {

// Builds the configuration value for station 3 from a row held in memory, then checks the value
// itself and what each applier copies from it into a component or receipt. A column left out of
// the map stands for one the shop never filled in, which is how the defaults are exercised.
// Failures travel inside the value as text in erro, and the NF-e, CT-e and MDF-e appliers are
// expected to throw when it is set. Columns that still need a default come back as a list of
// writes, so building the value and storing it stay separate. The tests share the installation's
// data folder and the process environment, so a test that changes either puts back what the others
// depend on.
ConfiguracaoFiscal montarComLinha(const QVariantMap& colunas)
{
    LinhasEstacao l;
    l.estacao = 3;
    l.nota = TLinhaParametros(colunas);
    return MontarConfiguracao(l, apoioconfig::Instalacao(), [](const QString&) { return false; });
}

}  // namespace

// The endpoint folder offered by default is the installed table's (beside the program or in a folder
// above it), not the build machine's source path; the build's only when none is installed.
TEST(ValorConfiguracao, PastaPadraoDosEnderecosInstalada)
{
    const QByteArray fonte = qgetenv("QVR_SOURCE_DIR");
    // Unset during the lookups so that a source folder named in the environment cannot take part
    // in them; the saved value is restored at the end.
    qunsetenv("QVR_SOURCE_DIR");
    QTemporaryDir d;
    QDir(d.path()).mkpath(QStringLiteral("qvr/bin"));
    QDir(d.path()).mkpath(QStringLiteral("qvr/data/endpoints"));
    // From qvr/bin the data folder is found one level up; the next call starts in qvr itself and
    // must reach the same folder.
    EXPECT_EQ(PastaDadosFiscais(QStringLiteral("endpoints"), d.filePath(QStringLiteral("qvr/bin"))), d.filePath(QStringLiteral("qvr/data/endpoints")));
    EXPECT_EQ(PastaDadosFiscais(QStringLiteral("endpoints"), d.filePath(QStringLiteral("qvr"))), d.filePath(QStringLiteral("qvr/data/endpoints")));
    QTemporaryDir vazio;
    const QString daCompilacao = PastaDadosFiscais(QStringLiteral("endpoints"), vazio.path());
    // Nothing is installed around the empty folder, so the fallback is returned, and it must hold
    // a real services table rather than being just a well-formed path.
    EXPECT_TRUE(QFileInfo::exists(daCompilacao + QStringLiteral("/VIRaServicosNFe.ini"))) << daCompilacao.toStdString();
    if (!fonte.isEmpty()) qputenv("QVR_SOURCE_DIR", fonte);
}

TEST(ValorConfiguracao, VersaoAmbienteESalvar)
{
    struct Caso {
        const char* nome;
        QVariantMap linha;
        // Version 4.00, given or assumed for an empty text, is the one expected to switch TLS 1.2
        // on; 2.00, 3.00 and 3.10 leave tls12 false.
        TpcnVersaoDF versao;
        bool tls12;
        // 0 or a missing column means production; both 1 and 2 mean homologation.
        TpcnTipoAmbiente ambiente;
        // The sense is inverted with respect to the column: "0" gives true, while "1", "x" and a
        // missing column give false.
        bool salvarNFCe;
    } casos[] = {
        {"empty version: 4.00 over TLS 1.2, production", {{"webservice_ambiente", 0}, {"geral_salvar", "0"}}, ve400, true,
         taProducao, true},
        {"4.00, homologation", {{"webservice_versao", "4.00"}, {"webservice_ambiente", 1}, {"geral_salvar", "1"}}, ve400,
         true, taHomologacao, false},
        {"3.10 keeps the back-end", {{"webservice_versao", "3.10"}, {"webservice_ambiente", 2}, {"geral_salvar", "x"}},
         ve310, false, taHomologacao, false},
        {"2.00", {{"webservice_versao", "2.00"}}, ve200, false, taProducao, false},
        {"3.00", {{"webservice_versao", "3.00"}}, ve300, false, taProducao, false},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        const ConfiguracaoFiscal c = montarComLinha(k.linha);
        EXPECT_TRUE(c.erro.isEmpty()) << c.erro.toStdString();
        EXPECT_EQ(c.nfe.versao, k.versao);
        EXPECT_EQ(c.nfe.tls12, k.tls12);
        EXPECT_EQ(c.nfe.ambiente, k.ambiente);
        EXPECT_EQ(c.nfce.salvarGeral, k.salvarNFCe);
        // The NFC-e is always 4.00.
        EXPECT_EQ(c.nfce.versao, ve400);
        EXPECT_EQ(c.nfce.modelo, moNFCe);
    }
}

TEST(ValorConfiguracao, MascarasDecimais)
{
    // For n decimals the mask has n hashes after the comma, then "0." and n zeros; 3 decimals give
    // "#,###0.000". The list starts at 2 decimals, hence the index casas - 2.
    const char* const mascaras[] = {"#,##0.00", "#,###0.000", "#,####0.0000", "#,#####0.00000", "#,######0.000000",
                                    "#,#######0.0000000"};
    for (int casas = 2; casas <= 7; ++casas) {
        SCOPED_TRACE(casas);
        const ConfiguracaoFiscal c = montarComLinha({{"CASAS_DECIMAIS", casas}, {"CASAS_DECIMAIS_QTD", casas}});
        EXPECT_EQ(c.mascaras.mascaraValorUn, QLatin1String(mascaras[casas - 2]));
        EXPECT_EQ(c.mascaras.mascaraQtd, QLatin1String(mascaras[casas - 2]));
        EXPECT_EQ(c.mascaras.casasValorUn, casas);
        auto danfe = CriarDANFeNFe();
        AplicarDANFe(c, *danfe);
        // The count must also reach the DANFE, since the mask alone would leave its own decimals
        // setting unchanged.
        EXPECT_EQ(danfe->CasasDecimais().vUnCom(), casas);
    }
    // 8 and 1 fall just outside the range 2 to 7. The counts are then left without a value instead
    // of being clamped, and the DANFE ends with 2 decimals.
    const ConfiguracaoFiscal fora = montarComLinha({{"CASAS_DECIMAIS", 8}, {"CASAS_DECIMAIS_QTD", 1}});
    EXPECT_FALSE(fora.mascaras.casasValorUn.has_value());
    EXPECT_FALSE(fora.mascaras.casasQtd.has_value());
    auto danfe = CriarDANFeNFe();
    AplicarDANFe(fora, *danfe);
    EXPECT_EQ(danfe->CasasDecimais().vUnCom(), 2);
}

TEST(ValorConfiguracao, ReciboNFCeFonteMargensESistema)
{
    struct Caso {
        // The style is a set of bits: 1 bold, 2 italic, 4 underline. So 5 = 4 + 1 is bold and
        // underlined, and 0 is plain.
        int estilo;
        bool negrito, italico, sublinhado;
    } casos[] = {{5, true, false, true}, {0, false, false, false}, {2, false, true, false}};
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.estilo);
        const ConfiguracaoFiscal c =
            montarComLinha({{"utilizar_nfce", "S"}, {"NFCE_FONTE_STYLE", k.estilo}, {"NFCE_FONTE_SIZE", 8},
                            {"nfce_margen_topo", "1,5"}, {"nfce_margen_esquerda", "0.6"},
                            {"NFCE_IMPRESSORA_PADRAO", "TERMICA"}, {"nfce_mostrar_preview", "N"}});
        auto d = CriarDANFCe();
        AplicarDANFCe(c, QString(), *d);
        EXPECT_EQ(d->FonteLinhaItem.negrito, k.negrito);
        EXPECT_EQ(d->FonteLinhaItem.italico, k.italico);
        EXPECT_EQ(d->FonteLinhaItem.sublinhado, k.sublinhado);
        EXPECT_EQ(d->FonteLinhaItem.pontos, 8);
        // The top margin was written as "1,5" and the left one as "0.6": both decimal separators
        // must be understood, whichever way the station typed them.
        EXPECT_EQ(d->MargemSuperior(), 1.5);
        EXPECT_EQ(d->MargemEsquerda(), 0.6);
        EXPECT_EQ(d->Impressora, QStringLiteral("TERMICA"));
        EXPECT_FALSE(d->MostraPreview);
        EXPECT_EQ(d->Sistema, apoioconfig::Instalacao().nomeVersao);
        // No logo converted: the company's name is printed instead.
        EXPECT_TRUE(d->Logo.isEmpty());
        EXPECT_TRUE(d->ImprimeNomeFantasia);
    }
}

TEST(ValorConfiguracao, PadroesDaLinhaSoQuandoFaltam)
{
    const InstalacaoFiscal inst = apoioconfig::Instalacao();
    // A new NFC-e station: the folders and the schema folders written once.
    ConfiguracaoFiscal c = montarComLinha({{"utilizar_nfce", "S"}, {"certificado_numserie", "AB12"}});
    QStringList colunas;
    // Lower case makes the comparison independent of how the column names are spelled in the
    // writes; their order still counts.
    for (const Gravacao& g : c.gravacoes) colunas << g.coluna.toLower();
    EXPECT_EQ(colunas, (QStringList{QStringLiteral("geral_pathschema"), QStringLiteral("geral_pathnfe"),
                                    QStringLiteral("geral_pathsalvar"), QStringLiteral("nfce_logs"),
                                    QStringLiteral("nfce_gerados"), QStringLiteral("nfce_esquemas")}));
    // The generated and the transmitted files both live under NFCe/GERADOS, and the paths keep
    // their final slash so that a file name can be appended directly.
    EXPECT_EQ(c.nfce.pathSalvar, inst.pastaDados + QStringLiteral("/NFCe/GERADOS/GERADOS/"));
    EXPECT_EQ(c.nfce.pathNFe, inst.pastaDados + QStringLiteral("/NFCe/GERADOS/Transmitidas/"));
    EXPECT_EQ(c.nfce.pathSchemas, inst.pastaSchemas + QLatin1Char('/'));
    EXPECT_EQ(c.nfe.iniServicos, inst.pastaEndpoints + QStringLiteral("/VIRaServicosNFe.ini"));
    EXPECT_FALSE(c.pedirCertificado);
    // The row as the run leaves it: nothing more to write.
    QVariantMap escrita = {{"utilizar_nfce", "S"}, {"certificado_numserie", "AB12"}};
    // Plays the part of the database update: each pending write goes into the row, which is then
    // evaluated again.
    for (const Gravacao& g : c.gravacoes) escrita.insert(g.coluna, g.valor);
    // A second run must find nothing to do; a default written under a column that is not the one
    // read back would be written again on each start.
    EXPECT_TRUE(montarComLinha(escrita).gravacoes.empty());
    // Without NFC-e its defaults are not written; without a certificate the picker is offered.
    c = montarComLinha({{"utilizar_nfce", "N"}});
    // Of the six writes above, the three nfce_ ones drop out, which leaves 3.
    EXPECT_EQ(c.gravacoes.size(), 3u);
    EXPECT_TRUE(montarComLinha({{"utilizar_nfce", "S"}}).pedirCertificado);
}

TEST(ValorConfiguracao, SegredosReveladosSoAqui)
{
    const ConfiguracaoFiscal c = montarComLinha(
        {{"certificado_numserie", "01AB"},
         {"certificado_senha", apoioconfig::protegido(QStringLiteral("senha-pfx"))},
         {"csc_nfce", apoioconfig::protegido(QStringLiteral("CSC-SECRETO"))},
         {"email_pass", apoioconfig::protegido(QStringLiteral("senha-mail"))},
         {"email_SSL", 0}});
    EXPECT_TRUE(c.erro.isEmpty());
    // The row holds the protected form, while the value carries the clear password that the
    // component needs.
    EXPECT_EQ(c.nfe.certificado.senha, QStringLiteral("senha-pfx"));
    EXPECT_EQ(c.nfce.csc, QStringLiteral("CSC-SECRETO"));
    TDFeMailSmtp mail;
    AplicarMail(c, mail);
    EXPECT_EQ(mail.Conta.senha, QStringLiteral("senha-mail"));
    // email_SSL counts backwards: 0 asks for implicit TLS from the first byte, and 1, checked
    // below, does not.
    EXPECT_TRUE(mail.Conta.tlsImplicito);
    TDFeMailSmtp simples;
    AplicarMail(montarComLinha({{"email_SSL", 1}}), simples);
    EXPECT_FALSE(simples.Conta.tlsImplicito);

    // A value protected under another key: the error names the column, nothing is applied.
    const ConfiguracaoFiscal ruim = montarComLinha({{"csc_nfce", "enc:v1:AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"}});
    EXPECT_TRUE(ruim.erro.contains(QStringLiteral("CSC_NFCE"))) << ruim.erro.toStdString();
    RIDOzNFe nfe;
    // The applier has to refuse the whole value, otherwise the component would go on working with
    // a missing CSC.
    EXPECT_THROW(AplicarNFe(ruim, ruim.nfce, nfe), std::exception);
}

TEST(ValorConfiguracao, AplicadoAoComponenteNFe)
{
    const ConfiguracaoFiscal c = montarComLinha({{"webservice_uf", " pr "}, {"webservice_ambiente", 1},
                                                 {"certificado_caminho", "/cert/loja.pfx"},
                                                 {"certificado_senha", "clara"}});
    RIDOzNFe nfe;
    // The instance's preset comes first and the row's values go over it, so what the row leaves
    // empty keeps the preset.
    nfe.Presets(RIDOzNFe::TInstancia::NFe);
    AplicarNFe(c, c.nfe, nfe);
    TConfiguracoesNFe& k = nfe.Configuracoes();
    // " pr " is trimmed and put in upper case before it reaches the component.
    EXPECT_EQ(k.WebServices().UF(), QStringLiteral("PR"));
    EXPECT_EQ(k.WebServices().Ambiente(), taHomologacao);
    EXPECT_EQ(k.Geral().SSLLib(), libWinCrypt);
    // The row names no version, so it counts as 4.00, and that is what selects TLS 1.2 here.
    EXPECT_EQ(nfe.SSL().SSLType(), LT_TLSv1_2);
    EXPECT_EQ(k.Geral().VersaoDF, ve400);
    EXPECT_TRUE(k.Arquivos().EmissaoPathNFe);
    EXPECT_TRUE(k.Arquivos().SepararPorMes());
    EXPECT_FALSE(k.Arquivos().AdicionarLiteral);
    EXPECT_EQ(k.Certificados().ArquivoPFX(), QStringLiteral("/cert/loja.pfx"));
    // "clara" was stored without protection; such a value is taken as it stands and is not
    // reported as an error.
    EXPECT_EQ(QString::fromUtf8(k.Certificados().Senha().bytes()), QStringLiteral("clara"));
    // The preset's state stays when the row has none.
    const ConfiguracaoFiscal semUF = montarComLinha({});
    // Applied a second time to the same component: an empty state must be skipped, not copied over
    // the PR already there.
    AplicarNFe(semUF, semUF.nfe, nfe);
    EXPECT_EQ(k.WebServices().UF(), QStringLiteral("PR"));
}

TEST(ValorConfiguracao, AplicadoAoComponenteCTe)
{
    const ConfiguracaoFiscal c = montarComLinha({{"webservice_uf", "pr"}, {"certificado_caminho", "/cert/loja.pfx"},
                                                 {"certificado_senha", "clara"}});
    // the station's schema folder is empty: the shipped set
    EXPECT_TRUE(c.cte.pathSchemas.endsWith(QLatin1String("data/schemas/cte-PL_CTe_400/"))) << c.cte.pathSchemas.toStdString();
    EXPECT_TRUE(c.cte.iniServicos.endsWith(QLatin1String("/VIRaServicosCTe.ini")));
    RIDOzCTe cte;
    AplicarCTe(c, c.cte, cte);
    TConfiguracoesCTe& k = cte.Configuracoes();
    EXPECT_EQ(k.WebServices().UF(), QStringLiteral("PR"));
    EXPECT_EQ(k.Geral().SSLLib(), libWinCrypt);
    EXPECT_EQ(cte.SSL().SSLType(), LT_TLSv1_2);
    EXPECT_EQ(k.Arquivos().PathSchemas(), c.cte.pathSchemas);
    EXPECT_EQ(k.Arquivos().IniServicos(), c.cte.iniServicos);
    EXPECT_EQ(k.Arquivos().PathCTe, c.cte.pathDocumentos);
    EXPECT_EQ(k.Certificados().ArquivoPFX(), QStringLiteral("/cert/loja.pfx"));
    EXPECT_EQ(QString::fromUtf8(k.Certificados().Senha().bytes()), QStringLiteral("clara"));
    // A non-empty name shows that the applied schema folder really serves the reception layout at
    // version 4.0, beyond the path strings being equal.
    EXPECT_FALSE(cte.GerarNomeArqSchema(LayCTeRecepcao, 4.0).isEmpty());

    // a schema set placed in the station's folder is the one used
    const QString pasta = apoioconfig::Instalacao().pastaDados + QStringLiteral("/CTe/SchemasCTe");
    QDir().mkpath(pasta);
    // An empty file is enough, because the choice depends on a schema being present and not on
    // what it contains.
    QFile f(pasta + QStringLiteral("/cte_v4.00.xsd"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    const ConfiguracaoFiscal propria = montarComLinha({});
    EXPECT_EQ(propria.cte.pathSchemas, pasta + QLatin1Char('/'));
    // The data folder outlives this test; if the file stayed, the check for the shipped set above
    // would fail on a later run in the same folder.
    QFile::remove(f.fileName());

    // A copy of a configuration that was just applied without trouble, with erro as the one
    // difference, so the exception can come from nothing else.
    ConfiguracaoFiscal ruim = c;
    ruim.erro = QStringLiteral("sem chave");
    EXPECT_THROW(AplicarCTe(ruim, ruim.cte, cte), std::exception);
}

TEST(ValorConfiguracao, AplicadoAoComponenteMDFe)
{
    // The MDF-e has an environment column of its own; webservice_ambiente is left out here, so the
    // homologation checked below comes from MDFE_AMBIENTE.
    const ConfiguracaoFiscal c = montarComLinha({{"webservice_uf", "pr"}, {"MDFE_AMBIENTE", 1},
                                                 {"certificado_caminho", "/cert/loja.pfx"}, {"certificado_senha", "clara"}});
    EXPECT_EQ(c.mdfe.ambiente, taHomologacao);
    // the station's schema folder is empty: the shipped set
    EXPECT_TRUE(c.mdfe.pathSchemas.endsWith(QLatin1String("data/schemas/mdfe-PL_MDFe_300a/"))) << c.mdfe.pathSchemas.toStdString();
    EXPECT_TRUE(c.mdfe.iniServicos.endsWith(QLatin1String("/VIRaServicosMDFe.ini")));
    RIDOzMDFe mdfe;
    AplicarMDFe(c, c.mdfe, mdfe);
    TConfiguracoesMDFe& k = mdfe.Configuracoes();
    EXPECT_EQ(k.WebServices().UF(), QStringLiteral("PR"));
    EXPECT_EQ(k.WebServices().Ambiente(), taHomologacao);
    EXPECT_EQ(k.Geral().SSLLib(), libWinCrypt);
    EXPECT_EQ(mdfe.SSL().SSLType(), LT_TLSv1_2);
    EXPECT_EQ(k.Arquivos().PathSchemas(), c.mdfe.pathSchemas);
    EXPECT_EQ(k.Arquivos().IniServicos(), c.mdfe.iniServicos);
    EXPECT_EQ(k.Arquivos().PathMDFe, c.mdfe.pathDocumentos);
    EXPECT_TRUE(k.Arquivos().EmissaoPathMDFe);
    EXPECT_TRUE(k.Arquivos().SepararPorAno);
    EXPECT_TRUE(k.Arquivos().SepararPorMes());
    EXPECT_EQ(k.Certificados().ArquivoPFX(), QStringLiteral("/cert/loja.pfx"));
    // The local variable mdfe does not get in the way of the namespace: a name before :: is looked
    // up among namespaces, types and templates only.
    EXPECT_FALSE(mdfe.GerarNomeArqSchema(mdfe::LayMDFeRecepcao, 3.0).isEmpty());

    ConfiguracaoFiscal ruim = c;
    ruim.erro = QStringLiteral("sem chave");
    EXPECT_THROW(AplicarMDFe(ruim, ruim.mdfe, mdfe), std::exception);
}
