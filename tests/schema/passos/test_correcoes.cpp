// The correction step, each correction on a small fixture.
#include "apoio.h"

#include "schema/passo_comum.h"
#include "schema/passo_correcoes.h"
#include "shell/bancodados.h"
#include "shell/funcoes_sql.h"

#include <gtest/gtest.h>

using namespace esquema;
using namespace passos_teste;

namespace {

// Puts the tables that the corrections touch into the emptied schema and loads the step. The loss
// tables are left out on purpose: one test needs to start without them, and creates them itself.
class Correcoes : public PassoTeste {
protected:
    void SetUp() override
    {
        PassoTeste::SetUp();
        for (const char* t : {"CIDADES", "CONFIGURACAO_CFOP", "PRODUTOS", "PARAMETROS_NOTA", "CORES", "TAMANHOS",
                              "TAB_GRUPOS_FORMAS_PAGAMENTOS", "TAB_FORMAS_PAGAMENTOS"})
            TabelaDefinida(QString::fromLatin1(t));
        // TabelaDefinida leaves references out, so the link from methods to groups is added by
        // hand. The extra table refers to methods in turn, which makes the server refuse to delete
        // a method that a cash movement still uses.
        Sqls({QStringLiteral("ALTER TABLE tab_formas_pagamentos ADD FOREIGN KEY (id_grupo_forma_pagamento) REFERENCES tab_grupos_formas_pagamentos(id)"),
              QStringLiteral("CREATE TABLE caimov_formas_pagamentos (pk SERIAL PRIMARY KEY, id_forma_pagamento INTEGER REFERENCES tab_formas_pagamentos(id))")});
        passo = PassoCorrecoes::Carregar(PastaAlteracoes());
        // The base SetUp read the catalog while the schema was empty; without this second reading
        // the context would not know the tables just made.
        Reler();
    }
    void executar()
    {
        // Each run starts from a fresh catalog, so a second run sees what the first one left
        // behind.
        Reler();
        passo->Executar(ctx);
    }
    // The built-in groups and methods as a stored copy of that version.
    void formasDaVersao(const QString& versao)
    {
        // Groups go in before methods because of the foreign key. The version is stored on the
        // groups only, and is written into the SQL text as a number while the other values are
        // bound.
        for (const GrupoFormaPagamento& g : TBancoDados::QueryGruposFormasPagamentos())
            funcoes::ExecuteSQL(QStringLiteral("INSERT INTO tab_grupos_formas_pagamentos (id, descricao, coluna, ativo, versao) VALUES (:p1, :p2, :p3, :p4, %1)").arg(versao),
                                {{QStringLiteral(":p1"), g.id}, {QStringLiteral(":p2"), g.descricao}, {QStringLiteral(":p3"), g.coluna}, {QStringLiteral(":p4"), g.ativo}}, db);
        for (const FormaPagamento& f : TBancoDados::QueryFormasPagamentos())
            funcoes::ExecuteSQL(QStringLiteral("INSERT INTO tab_formas_pagamentos (id, id_grupo_forma_pagamento, descricao, ativo) VALUES (:p1, :p2, :p3, :p4)"),
                                {{QStringLiteral(":p1"), f.id}, {QStringLiteral(":p2"), f.idGrupo}, {QStringLiteral(":p3"), f.descricao}, {QStringLiteral(":p4"), f.ativo}}, db);
    }
    // Loaded again for every test. The corrections called as static functions work without it;
    // Pendente, Executar and CorrigeCidades go through it.
    std::shared_ptr<PassoCorrecoes> passo;
};

}  // namespace

// Each spelling is tried alone in the table, and the name is checked after both calls of
// CorrigeCidades, so the result is that of the two together, in this order.
TEST_F(Correcoes, NomesDeMunicipios)
{
    struct Caso {
        const char* codigo;
        const char* guardado;
        const char* depois;
    };
    // Wrong spellings are paired with names that must survive. "DOY MOREIRA" becomes "GODOY
    // MOREIRA", while a stored "GODOY MOREIRA" must not get its missing letters a second time.
    // "DOIS CORRES" gains the accented name, yet "DOIS CORREGOS" without the accent is accepted as
    // it is. "FRAIBURGO " only loses its trailing space.
    const Caso casos[] = {
        {"3301009", "CAMPOS", "CAMPOS DOS GOYTACAZES"},
        {"3301009", "CAMPOS DOS GOYTACAZES", "CAMPOS DOS GOYTACAZES"},
        {"4205506", "FRAIBURGO ", "FRAIBURGO"},
        {"3127701", "GOV VALADARES", "GOVERNADOR VALADARES"},
        {"4108551", "DOY MOREIRA", "GODOY MOREIRA"},
        {"4108601", "IOERE", "GOIOERE"},
        {"4108650", "IOXIM", "GOIOXIM"},
        {"1505502", "PARAMINAS", "PARAGOMINAS"},
        {"3117306", "CONCEICAO DAS ALAAS", "CONCEICAO DAS ALAGOAS"},
        {"3514106", "DOIS CORRES", "DOIS CÓRREGOS"},
        {"3514106", "DOIS CORREGOS", "DOIS CORREGOS"},
        {"5208707", "IANIA", "GOIÂNIA"},
        {"3530805", "MOJI MIRIM", "MOGI MIRIM"},
        {"4108551", "GODOY MOREIRA", "GODOY MOREIRA"},
        {"4108601", "GOIO ERE", "GOIO ERE"},
        {"3550308", "SAO PAULO", "SAO PAULO"},
    };
    for (const Caso& c : casos) {
        // Several cases share a code, so a failure has to be told apart by the names in its
        // message as well.
        SCOPED_TRACE(c.codigo);
        Sql(QStringLiteral("DELETE FROM cidades"));
        // The names are read as UTF-8 because some carry accents; the codes are plain digits.
        funcoes::ExecuteSQL(QStringLiteral("INSERT INTO cidades (codigo_cidade, nome_cidade) VALUES (:p1, :p2)"),
                            {{QStringLiteral(":p1"), QString::fromLatin1(c.codigo)}, {QStringLiteral(":p2"), QString::fromUtf8(c.guardado)}}, db);
        passo->CorrigeCidades(ctx, true);
        passo->CorrigeCidades(ctx, false);
        EXPECT_EQ(Valor(QStringLiteral("SELECT nome_cidade FROM cidades")).toString(), QString::fromUtf8(c.depois));
    }
    // A municipality with no name at all takes the fixed one.
    Sqls({QStringLiteral("DELETE FROM cidades"), QStringLiteral("INSERT INTO cidades (codigo_cidade) VALUES ('3301009')")});
    // The call with true is enough to fill a missing name.
    passo->CorrigeCidades(ctx, true);
    EXPECT_EQ(Valor(QStringLiteral("SELECT nome_cidade FROM cidades")).toString(), QStringLiteral("CAMPOS DOS GOYTACAZES"));
}

// Four products cover the combinations: only the first profile, none, both, and only the SAT one.
TEST_F(Correcoes, PerfisFiscaisDosProdutos)
{
    Sql(QStringLiteral("INSERT INTO produtos (codigo, nome, codigo_perfil_fiscal, codigo_perfil_fiscal_sat) VALUES "
                       "(1, 'A', 5, NULL), (2, 'B', NULL, NULL), (3, 'C', 4, 6), (4, 'D', NULL, 8)"));
    // Without any fiscal profile the columns that have no value stay without one.
    PassoCorrecoes::CompletaPerfisFiscais(ctx);
    // Product 1 copies its 5 into the SAT column even with no profile registered. The copy does
    // not work the other way: product 4 keeps its 8 and still has no first profile.
    EXPECT_EQ(Valor(QStringLiteral("SELECT string_agg(codigo || ':' || coalesce(codigo_perfil_fiscal::text, '-') || '/' || "
                                   "coalesce(codigo_perfil_fiscal_sat::text, '-'), ' ' ORDER BY codigo) FROM produtos")).toString(),
              QStringLiteral("1:5/5 2:-/- 3:4/6 4:-/8"));
    Sql(QStringLiteral("INSERT INTO configuracao_cfop (codigo, cfop, cst_icms, cst_ipi, cst_pis, cst_cofins) VALUES "
                       "(3, 5102, '400', '99', '07', '07'), (2, 5405, '500', '99', '07', '07')"));
    PassoCorrecoes::CompletaPerfisFiscais(ctx);
    // Profile 2 is used although 3 was inserted first: the lower code wins. Product 2 gets it in
    // both columns, product 4 only in the empty one, and values already present, such as 4/6, are
    // not replaced.
    EXPECT_EQ(Valor(QStringLiteral("SELECT string_agg(codigo || ':' || coalesce(codigo_perfil_fiscal::text, '-') || '/' || "
                                   "coalesce(codigo_perfil_fiscal_sat::text, '-'), ' ' ORDER BY codigo) FROM produtos")).toString(),
              QStringLiteral("1:5/5 2:2/2 3:4/6 4:2/8"));
}

// Only '3.10' is raised to '4.00'. The older '2.00' of station 3 stays, and both stores of station
// 1 are changed.
TEST_F(Correcoes, LeiauteDoWebservice)
{
    Sql(QStringLiteral("INSERT INTO parametros_nota (estacao, loja, webservice_versao) VALUES (1, 1, '3.10'), (1, 2, '3.10'), (2, 1, '4.00'), (3, 1, '2.00')"));
    PassoCorrecoes::AtualizaVersaoWebservice(ctx);
    EXPECT_EQ(Valor(QStringLiteral("SELECT string_agg(estacao || '/' || loja || '=' || webservice_versao, ' ' ORDER BY estacao, loja) FROM parametros_nota")).toString(),
              QStringLiteral("1/1=4.00 1/2=4.00 2/1=4.00 3/1=2.00"));
}

// One table starts with no row at all and the other already has a row zero with a name of its own.
TEST_F(Correcoes, LinhaZeroDeCoresETamanhos)
{
    Sql(QStringLiteral("INSERT INTO tamanhos (codigo, nome) VALUES (0, 'U'), (1, 'P')"));
    // The second pass must find the rows of the first and add nothing.
    for (int vez = 0; vez < 2; ++vez) PassoCorrecoes::GaranteLinhaZero(ctx);
    EXPECT_EQ(Valor(QStringLiteral("SELECT count(*) FROM cores WHERE codigo = 0")).toInt(), 1);
    EXPECT_EQ(Valor(QStringLiteral("SELECT count(*) FROM tamanhos WHERE codigo = 0")).toInt(), 1);
    // An existing row zero keeps its name instead of being overwritten.
    EXPECT_EQ(Valor(QStringLiteral("SELECT nome FROM tamanhos WHERE codigo = 0")).toString(), QStringLiteral("U"));
}

// The value 39 of the expiry reason has to become 3 both in the reason's own row and in the losses
// that store it; changing only one would break the link between them.
TEST_F(Correcoes, MotivoDePerdaVencimentoTres)
{
    // With the tables absent the check answers false instead of failing on the query.
    EXPECT_FALSE(PassoCorrecoes::MotivoVencimentoAntigo(ctx));
    PassoCorrecoes::CorrigeMotivoVencimento(ctx);  // without the tables: nothing to do
    for (const char* t : {"TIPO_PERDA", "PERDAS"}) TabelaDefinida(QString::fromLatin1(t));
    Sql(QStringLiteral("INSERT INTO tipo_perda (codigo, perda, valor) VALUES (2, 'AVARIA', 2), (3, 'VENCIMENTO', 39)"));
    Sql(QStringLiteral("INSERT INTO perdas (nrm, lote, qtd, motivo_perda) VALUES ('1', 'A', 1, 39), ('1', 'B', 1, 2)"));
    // The tables were created after the last Reler, so the check has to notice them without help
    // from the context's snapshot.
    EXPECT_TRUE(PassoCorrecoes::MotivoVencimentoAntigo(ctx));
    for (int vez = 0; vez < 2; ++vez) PassoCorrecoes::CorrigeMotivoVencimento(ctx);
    EXPECT_FALSE(PassoCorrecoes::MotivoVencimentoAntigo(ctx));
    EXPECT_EQ(Valor(QStringLiteral("SELECT string_agg(codigo || '=' || valor, ' ' ORDER BY codigo) FROM tipo_perda")).toString(),
              QStringLiteral("2=2 3=3"));
    // The loss with 39 now carries 3, and the one with reason 2 is left alone.
    EXPECT_EQ(Valor(QStringLiteral("SELECT string_agg(lote || '=' || motivo_perda, ' ' ORDER BY lote) FROM perdas")).toString(),
              QStringLiteral("A=3 B=2"));
}

// When the stored groups already carry the current version, 1, nothing is rewritten: a renamed
// method and one added by the user both survive.
TEST_F(Correcoes, FormasDaMesmaVersaoFicamComoEstao)
{
    formasDaVersao(QStringLiteral("1"));
    Sqls({QStringLiteral("UPDATE tab_formas_pagamentos SET descricao = 'Meu PIX' WHERE id = 8"),
          QStringLiteral("INSERT INTO tab_formas_pagamentos (id, id_grupo_forma_pagamento, descricao) VALUES (17, 5, 'Fiado')")});
    Reler();
    EXPECT_FALSE(passo->Pendente(ctx, nullptr));
    EXPECT_TRUE(PassoCorrecoes::SincronizaFormasPagamento(ctx).isEmpty());
    EXPECT_EQ(Valor(QStringLiteral("SELECT descricao FROM tab_formas_pagamentos WHERE id = 8")).toString(), QStringLiteral("Meu PIX"));
    // The 16 built-in methods plus the added 17.
    EXPECT_EQ(Conta(QStringLiteral("tab_formas_pagamentos")), 17);
}

// A different version on a single group is enough to rewrite the whole set, including methods,
// which have no version themselves. Here group 1 has NULL, which must count as different although
// a plain SQL comparison with NULL is never true.
TEST_F(Correcoes, OutraVersaoReescreveGruposEFormas)
{
    formasDaVersao(QStringLiteral("1"));
    Sqls({QStringLiteral("UPDATE tab_grupos_formas_pagamentos SET versao = NULL, descricao = 'Grana' WHERE id = 1"),
          QStringLiteral("DELETE FROM tab_formas_pagamentos WHERE id = 16"),
          QStringLiteral("UPDATE tab_formas_pagamentos SET descricao = 'Meu PIX', ativo = false WHERE id = 8"),
          QStringLiteral("INSERT INTO tab_formas_pagamentos (id, id_grupo_forma_pagamento, descricao) VALUES (17, 5, 'Fiado'), (18, 5, 'Vale'), (19, 5, 'Troca')"),
          // Cash movements still refer to method 18: it stays, and the run goes on.
          QStringLiteral("INSERT INTO caimov_formas_pagamentos (id_forma_pagamento) VALUES (18)")});
    Reler();
    QStringList motivos;
    EXPECT_TRUE(passo->Pendente(ctx, &motivos));
    // The renamed, missing and extra methods do not add reasons of their own.
    EXPECT_EQ(motivos.size(), 1);
    // The result lists the methods that could not be removed. Of the extras 17, 18 and 19, only 18
    // is still referred to.
    EXPECT_EQ(PassoCorrecoes::SincronizaFormasPagamento(ctx), QList<int>{18});
    EXPECT_EQ(Conta(QStringLiteral("tab_grupos_formas_pagamentos")), 8);
    EXPECT_EQ(Valor(QStringLiteral("SELECT count(*) FROM tab_grupos_formas_pagamentos WHERE versao = 1")).toInt(), 8);
    EXPECT_EQ(Valor(QStringLiteral("SELECT descricao FROM tab_grupos_formas_pagamentos WHERE id = 1")).toString(), QStringLiteral("Dinheiro"));
    // The rewrite restores the description and also switches the method back on.
    EXPECT_EQ(Valor(QStringLiteral("SELECT descricao || '/' || ativo FROM tab_formas_pagamentos WHERE id = 8")).toString(), QStringLiteral("PIX/true"));
    EXPECT_EQ(Valor(QStringLiteral("SELECT descricao FROM tab_formas_pagamentos WHERE id = 16")).toString(), QStringLiteral("Cheque pré-datado"));
    EXPECT_EQ(Valor(QStringLiteral("SELECT string_agg(id::text, ',' ORDER BY id) FROM tab_formas_pagamentos WHERE id > 16")).toString(), QStringLiteral("18"));
    EXPECT_EQ(Conta(QStringLiteral("caimov_formas_pagamentos")), 1);
    // The method left behind must not keep the step pending, or every later run would repeat the
    // work.
    EXPECT_FALSE(passo->Pendente(ctx, nullptr));
}

// With no stored group there is no version to differ from, so the built-in lists are not used to
// fill the tables.
TEST_F(Correcoes, TabelaDeGruposVaziaFicaVazia)
{
    EXPECT_FALSE(passo->Pendente(ctx, nullptr));
    EXPECT_TRUE(PassoCorrecoes::SincronizaFormasPagamento(ctx).isEmpty());
    EXPECT_EQ(Conta(QStringLiteral("tab_grupos_formas_pagamentos")), 0);
    EXPECT_EQ(Conta(QStringLiteral("tab_formas_pagamentos")), 0);
}

// Runs all the corrections together, twice, to show that the second run keeps the results of the
// first.
TEST_F(Correcoes, PassoInteiroDuasVezes)
{
    // Version 0 differs from the current 1, so this run also rewrites the payment groups.
    formasDaVersao(QStringLiteral("0"));
    Sqls({QStringLiteral("INSERT INTO cidades (codigo_cidade, nome_cidade) VALUES ('4108551', 'DOY MOREIRA'), ('3301009', 'CAMPOS')"),
          QStringLiteral("INSERT INTO configuracao_cfop (codigo, cfop, cst_icms, cst_ipi, cst_pis, cst_cofins) VALUES (1, 5102, '400', '99', '07', '07')"),
          QStringLiteral("INSERT INTO produtos (codigo, nome) VALUES (1, 'A')"),
          QStringLiteral("INSERT INTO parametros_nota (estacao, loja, webservice_versao) VALUES (1, 1, '3.10')")});
    for (int vez = 0; vez < 2; ++vez) executar();
    EXPECT_EQ(Valor(QStringLiteral("SELECT string_agg(nome_cidade, ',' ORDER BY codigo_cidade) FROM cidades")).toString(),
              QStringLiteral("CAMPOS DOS GOYTACAZES,GODOY MOREIRA"));
    // The only profile, 1, fills both empty columns of the product.
    EXPECT_EQ(Valor(QStringLiteral("SELECT codigo_perfil_fiscal || '/' || codigo_perfil_fiscal_sat FROM produtos")).toString(), QStringLiteral("1/1"));
    EXPECT_EQ(Valor(QStringLiteral("SELECT webservice_versao FROM parametros_nota")).toString(), QStringLiteral("4.00"));
    // The test inserts no colour or size, so the single row in each table is the row zero made by
    // the step, not doubled by the second run.
    EXPECT_EQ(Conta(QStringLiteral("cores")), 1);
    EXPECT_EQ(Conta(QStringLiteral("tamanhos")), 1);
    EXPECT_EQ(Valor(QStringLiteral("SELECT count(*) FROM tab_grupos_formas_pagamentos WHERE versao = 1")).toInt(), 8);
}
