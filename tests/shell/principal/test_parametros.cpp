// The station's parameter module: a new station, an empty database, a failing copy, editing in
// place and the configuration hook.
#include "apoio.h"
#include "support/durante_transacao.h"
#include "support/imprime_qstring.h"

#include "shell/principal/parametros/dmgerais.h"

using shell::TDMGerais;

namespace {

const char* const kObrigatorias[] = {"PARAMETROS_NOTA", "PARAMETROS_AGENDA", "PARAMETROS_BACKUP",
                                     "PARAMETROS_GERAIS_MOVIMENTO", "PARAMETROS_PRODUTOS", "PARAMETROS_VENDA",
                                     "PARAMETROS_BOLETO", "PARAMETROS_CAIXA", "PARAMETROS_CONDICIONAL",
                                     "PARAMETROS_ORCAMENTO", "PARAMETROS_OS", "PARAMETROS_CARTAO", "PARAMETROS_SPC",
                                     "PARAMETROS_SMS", "PARAMETROS_BALANCA"};

int linhas(const char* tabela, int estacao)
{
    return apoio::valor(QStringLiteral("SELECT count(*) FROM %1 WHERE estacao = %2").arg(QLatin1String(tabela)).arg(estacao))
        .toInt();
}

}  // namespace

TEST(TDMGerais, EstacaoNovaRecebeAsLinhasDaEstacao1)
{
    TDMGerais dm1;
    dm1.DataModuleCreate(apoio::db(), 1);  // station 1 gets the tables' defaults when it has none
    ASSERT_TRUE(dm1.vQueryAtivas);
    dm1.ParametrosVendas().Definir(QStringLiteral("MODO_PDV"), true);
    dm1.ParametrosVendas().Post();
    apoio::sql(QStringLiteral("UPDATE parametros_nota SET emitente_nomefantasia = 'LOJA UM' WHERE estacao = 1"));

    TDMGerais dm;
    dm.DataModuleCreate(apoio::db(), 7);
    EXPECT_TRUE(dm.vQueryAtivas);
    EXPECT_EQ(dm.Replicadas().size(), 15u);
    for (const char* t : kObrigatorias) EXPECT_EQ(linhas(t, 7), 1) << t;
    EXPECT_EQ(dm.ParametrosNFE().Texto(QStringLiteral("EMITENTE_NOMEFANTASIA")), QStringLiteral("LOJA UM"));
    EXPECT_TRUE(dm.ParametrosVendas().Logico(QStringLiteral("modo_pdv")));
    EXPECT_EQ(dm.ParametrosNFE().Inteiro(QStringLiteral("estacao")), 7);

    // A second start copies nothing.
    TDMGerais denovo;
    denovo.DataModuleCreate(apoio::db(), 7);
    EXPECT_TRUE(denovo.Replicadas().empty());
}

TEST(TDMGerais, EditarNoLugarEGanchoDepoisDaJanelaPrincipal)
{
    TDMGerais dm;
    int partes = 0;
    dm.RegistrarAtualizacao([&](TDMGerais&) { ++partes; });
    dm.DataModuleCreate(apoio::db(), 1);
    EXPECT_EQ(partes, 1);  // step 3 of the creation
    dm.ParametrosNFE().Definir(QStringLiteral("PERMISSAO_MENU"), QStringLiteral("I"));
    dm.ParametrosNFE().Post();
    EXPECT_EQ(partes, 1);  // no main window yet
    bool janela = true;
    dm.janelaPrincipalExiste = [&] { return janela; };
    dm.ParametrosNFE().Definir(QStringLiteral("PERMISSAO_MENU"), QStringLiteral("D"));
    dm.ParametrosNFE().Post();
    EXPECT_EQ(partes, 2);
    EXPECT_EQ(apoio::valor(QStringLiteral("SELECT permissao_menu FROM parametros_nota WHERE estacao = 1")).toString(),
              QStringLiteral("D"));
    // The appearance set reopens itself.
    dm.ParametrosAparencia().Fechar();
    EXPECT_TRUE(dm.ParametrosAparencia().Aberto());
    EXPECT_EQ(partes, 3);
}

TEST(TDMGerais, BancoVazioUsaOsPadroesEFalhaNomeiaATabela)
{
    for (const char* t : kObrigatorias) apoio::sql(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
    TDMGerais dm;
    dm.DataModuleCreate(apoio::db(), 3);
    EXPECT_TRUE(dm.vQueryAtivas);
    EXPECT_EQ(apoio::valor(QStringLiteral("SELECT loja FROM parametros_nota WHERE estacao = 3")).toInt(), 1);

    qvrtest::comoAdministrador(QStringLiteral("CREATE FUNCTION recusa_sms() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION "
                                              "'recusado'; END $$ LANGUAGE plpgsql; CREATE TRIGGER recusa_sms BEFORE INSERT "
                                              "ON parametros_sms FOR EACH ROW EXECUTE FUNCTION recusa_sms()"),
                               apoio::db());
    TDMGerais falha;
    try {
        falha.DataModuleCreate(apoio::db(), 4);
        ADD_FAILURE() << "a cópia deveria falhar";
    } catch (const std::exception& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("PARAMETROS_SMS"))) << e.what();
    }
    for (const char* t : kObrigatorias) EXPECT_EQ(linhas(t, 4), 0) << t;  // one transaction: nothing left
    qvrtest::comoAdministrador(QStringLiteral("DROP TRIGGER recusa_sms ON parametros_sms"), apoio::db());
}

// Two sets over one row (the fiscal parameters and the checkout logo): each post finds the row by
// its key, whatever the other wrote before; a row gone is an error, never taken as written.
TEST(TDMGerais, PostAchaALinhaPelaChave)
{
    TDMGerais dm;
    dm.DataModuleCreate(apoio::db(), 1);
    shell::ConjuntoParametros& imagem = dm.Conjunto(QStringLiteral("TabelaImagem"));
    imagem.Abrir(apoio::db(), 1);
    ASSERT_FALSE(imagem.Vazio());
    dm.ParametrosNFE().Definir(QStringLiteral("RODAPE_RELATORIO"), QStringLiteral("LOJA CHAVE"));
    dm.ParametrosNFE().Post();
    imagem.Definir(QStringLiteral("logo_pdv"), QByteArray("\xff\xd8logo", 6));
    imagem.Post();
    EXPECT_EQ(apoio::valor(QStringLiteral("SELECT length(logo_pdv) FROM parametros_nota WHERE estacao = 1 AND loja = 1"))
                  .toInt(),
              6);
    EXPECT_EQ(apoio::valor(QStringLiteral("SELECT rodape_relatorio FROM parametros_nota WHERE estacao = 1 AND loja = 1"))
                  .toString(),
              QStringLiteral("LOJA CHAVE"));

    apoio::sql(QStringLiteral("UPDATE parametros_nota SET loja = 99 WHERE estacao = 1 AND loja = 1"));
    dm.ParametrosNFE().Definir(QStringLiteral("RODAPE_RELATORIO"), QStringLiteral("PERDIDA"));
    EXPECT_THROW(dm.ParametrosNFE().Post(), std::exception);
    apoio::sql(QStringLiteral("UPDATE parametros_nota SET loja = 1 WHERE estacao = 1 AND loja = 99"));
    EXPECT_NE(apoio::valor(QStringLiteral("SELECT rodape_relatorio FROM parametros_nota WHERE estacao = 1 AND loja = 1"))
                  .toString(),
              QStringLiteral("PERDIDA"));
    apoio::sql(QStringLiteral("UPDATE parametros_nota SET rodape_relatorio = NULL, logo_pdv = NULL WHERE estacao = 1"));
}

// A station with rows of several stores opens on the lowest store (store 1, the current store while
// the selector is hidden), whatever order the rows lie in the table and whatever plan the server
// picks (a small table read by its heap once the statistics are in).
TEST(TDMGerais, EstacaoDeVariasLojasAbreNaMenorLoja)
{
    apoio::sql(QStringLiteral("SET enable_indexscan = off"));
    apoio::sql(QStringLiteral("SET enable_bitmapscan = off"));
    apoio::sql(QStringLiteral("DELETE FROM parametros_nota WHERE estacao = 31"));
    apoio::sql(QStringLiteral("INSERT INTO parametros_nota (estacao, loja, emitente_nomefantasia) VALUES (31, 3, 'LOJA TRES')"));
    apoio::sql(QStringLiteral("INSERT INTO parametros_nota (estacao, loja, emitente_nomefantasia) VALUES (31, 1, 'LOJA UM')"));
    apoio::sql(QStringLiteral("INSERT INTO parametros_nota (estacao, loja, emitente_nomefantasia) VALUES (31, 2, 'LOJA DOIS')"));
    // an update moves the row to the end of the table
    apoio::sql(QStringLiteral("UPDATE parametros_nota SET emitente_nomefantasia = 'LOJA UM' WHERE estacao = 31 AND loja = 1"));
    TDMGerais dm;
    dm.DataModuleCreate(apoio::db(), 31);
    EXPECT_EQ(dm.ParametrosNFE().Inteiro(QStringLiteral("loja")), 1);
    EXPECT_EQ(dm.ParametrosNFE().Texto(QStringLiteral("emitente_nomefantasia")), QStringLiteral("LOJA UM"));
    apoio::sql(QStringLiteral("DELETE FROM parametros_nota WHERE estacao = 31"));
    apoio::sql(QStringLiteral("RESET enable_indexscan"));
    apoio::sql(QStringLiteral("RESET enable_bitmapscan"));
}

// Two programs of one new station starting together (the icon opened twice), or picking a store the
// station has no row of: the second waits for the first's copy and finds it made, instead of
// ending on the key of the row the first wrote.
TEST(TDMGerais, DoisIniciosDaMesmaEstacaoNovaCopiamUmaVez)
{
    TDMGerais dm1;
    dm1.DataModuleCreate(apoio::db(), 1);
    ASSERT_TRUE(dm1.vQueryAtivas);
    apoio::sql(QStringLiteral("DELETE FROM parametros_nota WHERE loja = 2"));
    std::vector<QString> obrigatorias;
    for (const char* t : kObrigatorias) obrigatorias.push_back(QLatin1String(t));

    bool segundaAtiva = false;
    size_t segundaCopiou = 99;
    const QString falhaInicio = qvrtest::DuranteTransacao(
        QStringLiteral("replica"), [&](QSqlDatabase db) { EXPECT_EQ(shell::ReplicarParametros(db, 41, obrigatorias).size(), 15u); },
        [&](QSqlDatabase db) {
            TDMGerais dm;
            dm.DataModuleCreate(db, 41);
            segundaAtiva = dm.vQueryAtivas;
            segundaCopiou = dm.Replicadas().size();
        });
    EXPECT_TRUE(falhaInicio.isEmpty()) << falhaInicio.toStdString();
    EXPECT_TRUE(segundaAtiva);
    EXPECT_EQ(segundaCopiou, 0u);
    for (const char* t : kObrigatorias) EXPECT_EQ(linhas(t, 41), 1) << t;

    apoio::sql(QStringLiteral("INSERT INTO parametros_nota (estacao, loja, emitente_nomefantasia) VALUES (1, 2, 'LOJA DOIS')"));
    int lojaSegunda = 0;
    const QString falhaLoja = qvrtest::DuranteTransacao(
        QStringLiteral("loja"), [&](QSqlDatabase db) { EXPECT_EQ(shell::GarantirParametrosNotaDaLoja(db, 41, 2), 2); },
        [&](QSqlDatabase db) { lojaSegunda = shell::GarantirParametrosNotaDaLoja(db, 41, 2); });
    EXPECT_TRUE(falhaLoja.isEmpty()) << falhaLoja.toStdString();
    EXPECT_EQ(lojaSegunda, 2);
    EXPECT_EQ(apoio::valor(QStringLiteral("SELECT count(*) FROM parametros_nota WHERE estacao = 41 AND loja = 2")).toInt(), 1);
    EXPECT_EQ(apoio::valor(QStringLiteral("SELECT emitente_nomefantasia FROM parametros_nota WHERE estacao = 41 AND loja = 2"))
                  .toString(),
              QStringLiteral("LOJA DOIS"));

    for (const char* t : kObrigatorias) apoio::sql(QStringLiteral("DELETE FROM %1 WHERE estacao = 41").arg(QLatin1String(t)));
    apoio::sql(QStringLiteral("DELETE FROM parametros_nota WHERE loja = 2"));
}
