// The type-change step on small databases: what it changes and what it leaves, the views that go
// and come back with the batch, this station's work tables, and a batch refused half-way.
#include "apoio.h"

#include "schema/passo_comum.h"
#include "schema/passo_tipos.h"
#include "shell/funcoes_sql.h"

#include <gtest/gtest.h>

using namespace esquema;
using namespace passos_teste;

namespace {

class Tipos : public PassoTeste {
protected:
    void SetUp() override
    {
        PassoTeste::SetUp();
        passo = PassoTipos::Carregar(PastaAlteracoes());
    }
    // The tables that vw_receitasfixas reads, and the view.
    void tabelasDaVisao(bool comVisao = true)
    {
        // The columns here that the step knows already have the types it wants, as the empty batch
        // in NadaAMudarNaoTocaNasVisoes shows. Tests that compare enviados exactly rely on this: a
        // different width could add a statement to their lists.
        Sqls({QStringLiteral("CREATE TABLE clientes (codigo INTEGER PRIMARY KEY, nome VARCHAR(100), endereco VARCHAR(100), "
                             "numero VARCHAR(10), bairro VARCHAR(45), nome_cidade VARCHAR(100), nome_estado VARCHAR(2), "
                             "cep VARCHAR(9), cnpj VARCHAR(18), ie VARCHAR(20))"),
              QStringLiteral("CREATE TABLE receitasfixas (id SERIAL PRIMARY KEY, codigo_cliente INTEGER, valor NUMERIC(14,2), "
                             "descricao VARCHAR(45), ativo VARCHAR(1))"),
              QStringLiteral("CREATE TABLE receber (lancamento SERIAL PRIMARY KEY, emissao DATE, vencimento DATE, "
                             "id_receitafixa INTEGER)")});
        // The other tests need the view in place, because its absence alone makes the step pending
        // and adds a CREATE to enviados. Only VisaoQueFaltaSemLote passes false.
        if (comVisao) Sql(ComandoVisaoReceitasFixas());
    }
    void executar()
    {
        Reler();
        passo->Executar(ctx);
    }
    std::shared_ptr<PassoTipos> passo;
};

}  // namespace

// A batch drops periodocaixa and does not make it again, so dropping the views with no column to
// change would lose it for nothing. With an empty batch it must survive.
TEST_F(Tipos, NadaAMudarNaoTocaNasVisoes)
{
    tabelasDaVisao();
    Sqls({QStringLiteral("CREATE TABLE vendas1 (numero INTEGER, obs1 VARCHAR(96), obs2 VARCHAR(96))"),
          QStringLiteral("CREATE VIEW periodocaixa AS SELECT numero FROM vendas1"),
          QStringLiteral("CREATE TABLE inventario_periodico (un VARCHAR(4), qtd NUMERIC(14,3))")});
    Reler();
    EXPECT_TRUE(passo->Lote(ctx).isEmpty());
    QStringList motivos;
    EXPECT_FALSE(passo->Pendente(ctx, &motivos)) << motivos.join(QLatin1Char('\n')).toStdString();
    passo->Executar(ctx);
    EXPECT_TRUE(executor.enviados.isEmpty()) << executor.enviados.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(Visao(QStringLiteral("periodocaixa")));
}

TEST_F(Tipos, ObservacoesDaVendaComAsVisoes)
{
    tabelasDaVisao();
    Sqls({QStringLiteral("CREATE TABLE vendas1 (numero INTEGER, obs1 VARCHAR(60), obs2 VARCHAR(96), obs3 VARCHAR(40))"),
          QStringLiteral("INSERT INTO vendas1 VALUES (1, 'sessenta', 'noventa e seis', 'quarenta')"),
          QStringLiteral("CREATE VIEW periodocaixa AS SELECT numero FROM vendas1"),
          QStringLiteral("CREATE VIEW rel_vendas_vendedor AS SELECT numero FROM vendas1")});
    Reler();
    QStringList motivos;
    EXPECT_TRUE(passo->Pendente(ctx, &motivos));
    // obs2 already has 96 characters and gives neither a reason here nor a statement below.
    EXPECT_EQ(motivos, (QStringList{QStringLiteral("coluna VENDAS1.OBS1 de tipo character varying(60), deveria ser character varying(96)"),
                                    QStringLiteral("coluna VENDAS1.OBS3 de tipo character varying(40), deveria ser character varying(96)")}));
    passo->Executar(ctx);
    // The order counts: PostgreSQL refuses to change the type of a column that a view uses, so the
    // drops go first and the view is created last. The drops do not depend on what a view reads:
    // periodocaixa and rel_vendas_vendedor use only numero, which does not change. Of the three,
    // only vw_receitasfixas comes back.
    EXPECT_EQ(executor.enviados,
              (QStringList{QStringLiteral("DROP VIEW IF EXISTS vw_receitasfixas"), QStringLiteral("DROP VIEW IF EXISTS periodocaixa"),
                           QStringLiteral("DROP VIEW IF EXISTS rel_vendas_vendedor"),
                           QStringLiteral("ALTER TABLE VENDAS1 ALTER COLUMN OBS1 TYPE VARCHAR(96);"),
                           QStringLiteral("ALTER TABLE VENDAS1 ALTER COLUMN OBS3 TYPE VARCHAR(96);"), ComandoVisaoReceitasFixas()}));
    for (const char* c : {"obs1", "obs2", "obs3"}) EXPECT_EQ(Tipo(QStringLiteral("vendas1"), QString::fromLatin1(c)), QStringLiteral("character varying(96)"));
    EXPECT_EQ(Valor(QStringLiteral("SELECT obs1 || obs3 FROM vendas1")).toString(), QStringLiteral("sessentaquarenta"));
    EXPECT_TRUE(Visao(QStringLiteral("vw_receitasfixas")));
    EXPECT_FALSE(Visao(QStringLiteral("periodocaixa")));
    EXPECT_FALSE(Visao(QStringLiteral("rel_vendas_vendedor")));
    // The catalog of the run follows, and a second run finds nothing.
    EXPECT_FALSE(passo->Pendente(ctx, nullptr));
    executor.enviados.clear();
    executar();
    EXPECT_TRUE(executor.enviados.isEmpty());
}

TEST_F(Tipos, NumericosPorPrecisaoEEscala)
{
    tabelasDaVisao();
    struct Caso {
        const char* tabela;
        const char* coluna;
        const char* antes;
        const char* depois;
    };
    // A numeric column is right only when precision and scale both match: (14,5) becomes (14,2)
    // for its scale, (10,5) becomes (14,5) for its precision, and a bare NUMERIC has neither. A
    // type may also get narrower, as from BIGINT to integer. The last field is the name PostgreSQL
    // prints for the type. entrad2.ml and inventario_periodico.un are right from the start and
    // must stay so.
    const Caso casos[] = {
        {"entrad2", "ml", "NUMERIC(14,2)", "numeric(14,2)"},
        {"entrad2", "juros_prazo", "NUMERIC(14,5)", "numeric(14,2)"},
        {"entrad2", "custo_un", "NUMERIC(14,3)", "numeric(14,5)"},
        {"entrad2", "qtd", "NUMERIC(10,5)", "numeric(14,5)"},
        {"entrad2", "preco_vista", "NUMERIC", "numeric(14,3)"},
        {"entrad2", "un", "CHAR(2)", "character varying(4)"},
        {"produto_grade", "qtd", "INTEGER", "numeric(10,4)"},
        {"nota1", "numero", "BIGINT", "integer"},
        {"nota1", "arquivo_gerado", "VARCHAR", "character varying(10485760)"},
        {"condicional2", "data_devolucao", "DATE", "timestamp with time zone"},
        {"inventario_periodico", "un", "VARCHAR(4)", "character varying(4)"},
        {"parametros_nota", "certificado_senha", "VARCHAR(32)", "character varying(512)"},
        {"vendedores", "senhafp", "VARCHAR(8)", "character varying(512)"},
    };
    // Groups the cases so that each table is created once with all its columns, in the order of
    // casos. The INSERTs below fill columns by position, so a new case for one of their tables
    // goes after the existing one.
    QMap<QString, QStringList> tabelas;
    for (const Caso& c : casos)
        tabelas[QString::fromLatin1(c.tabela)] << QStringLiteral("%1 %2").arg(QString::fromLatin1(c.coluna), QString::fromLatin1(c.antes));
    for (auto it = tabelas.begin(); it != tabelas.end(); ++it)
        Sql(QStringLiteral("CREATE TABLE %1 (%2)").arg(it.key(), it.value().join(QStringLiteral(", "))));
    Sqls({QStringLiteral("INSERT INTO produto_grade VALUES (7)"), QStringLiteral("INSERT INTO parametros_nota VALUES ('segredo')"),
          QStringLiteral("INSERT INTO condicional2 VALUES ('2024-05-06')")});
    executar();
    for (const Caso& c : casos)
        EXPECT_EQ(Tipo(QString::fromLatin1(c.tabela), QString::fromLatin1(c.coluna)), QString::fromLatin1(c.depois)) << c.tabela << "." << c.coluna;
    EXPECT_EQ(Valor(QStringLiteral("SELECT qtd::text FROM produto_grade")).toString(), QStringLiteral("7.0000"));
    EXPECT_EQ(Valor(QStringLiteral("SELECT certificado_senha FROM parametros_nota")).toString(), QStringLiteral("segredo"));
    // The date becomes midnight in the session's time zone and the cast back uses the same zone,
    // so the day holds whatever the zone is.
    EXPECT_EQ(Valor(QStringLiteral("SELECT count(*) FROM condicional2 WHERE data_devolucao::date = '2024-05-06'")).toInt(), 1);
    // The second run tests the comparison itself: if the step wrote a type differently from the
    // catalog, it would alter the same column on every run.
    executor.enviados.clear();
    executar();
    EXPECT_TRUE(executor.enviados.isEmpty()) << executor.enviados.join(QLatin1Char('\n')).toStdString();
}

// un_entrada follows un and is not judged by its own width: it stays at 2 while un already has 4,
// and goes from 2 to 4 when un does.
TEST_F(Tipos, UnidadeDeEntradaVaiComAUnidade)
{
    tabelasDaVisao();
    Sql(QStringLiteral("CREATE TABLE produtos_conversao_un (un VARCHAR(4), un_entrada VARCHAR(2))"));
    executar();
    EXPECT_EQ(Tipo(QStringLiteral("produtos_conversao_un"), QStringLiteral("un_entrada")), QStringLiteral("character varying(2)"));
    Sqls({QStringLiteral("DROP TABLE produtos_conversao_un"), QStringLiteral("CREATE TABLE produtos_conversao_un (un VARCHAR(2), un_entrada VARCHAR(2))")});
    executar();
    EXPECT_EQ(Tipo(QStringLiteral("produtos_conversao_un"), QStringLiteral("un")), QStringLiteral("character varying(4)"));
    EXPECT_EQ(Tipo(QStringLiteral("produtos_conversao_un"), QStringLiteral("un_entrada")), QStringLiteral("character varying(4)"));
}

// The step runs for station 1, so only tmpvendas1_1 changes. tmpvendas1_2 is another station's,
// and tmpvendas1_, with nothing after the underscore, must not be taken for this station's table.
TEST_F(Tipos, SoAsTabelasDestaEstacao)
{
    tabelasDaVisao();
    Sqls({QStringLiteral("CREATE TABLE tmpvendas1_1 (numero INTEGER, obs1 VARCHAR(40), nome_cliente VARCHAR(45))"),
          QStringLiteral("CREATE TABLE tmpvendas1_2 (numero INTEGER, obs1 VARCHAR(40), nome_cliente VARCHAR(45))"),
          QStringLiteral("CREATE TABLE tmpvendas1_ (numero INTEGER, obs1 VARCHAR(40))")});
    executar();
    EXPECT_EQ(Tipo(QStringLiteral("tmpvendas1_1"), QStringLiteral("obs1")), QStringLiteral("character varying(96)"));
    EXPECT_EQ(Tipo(QStringLiteral("tmpvendas1_1"), QStringLiteral("nome_cliente")), QStringLiteral("character varying(100)"));
    EXPECT_EQ(Tipo(QStringLiteral("tmpvendas1_2"), QStringLiteral("obs1")), QStringLiteral("character varying(40)"));
    EXPECT_EQ(Tipo(QStringLiteral("tmpvendas1_"), QStringLiteral("obs1")), QStringLiteral("character varying(40)"));
}

// The missing view is work by itself: with no column to change the step is still pending, for one
// reason, and sends the CREATE alone, without the drops that open a batch.
TEST_F(Tipos, VisaoQueFaltaSemLote)
{
    tabelasDaVisao(false);
    Reler();
    QStringList motivos;
    EXPECT_TRUE(passo->Pendente(ctx, &motivos));
    EXPECT_EQ(motivos, QStringList{QStringLiteral("visão vw_receitasfixas não existe")});
    passo->Executar(ctx);
    EXPECT_EQ(executor.enviados, QStringList{ComandoVisaoReceitasFixas()});
    EXPECT_TRUE(Visao(QStringLiteral("vw_receitasfixas")));
    EXPECT_FALSE(passo->Pendente(ctx, nullptr));
}

// A refused statement in the middle of the batch: neither the changes before it nor the view drops
// stay; the next run, once the cause is gone, makes them all.
TEST_F(Tipos, LoteRecusadoNoMeioNaoDeixaNada)
{
    struct Caso {
        const char* nome;
        bool noServidor;  // the server refuses (a view of the user on the column), else the executor fails
    };
    for (const Caso& caso : {Caso{"servidor", true}, Caso{"executor", false}}) {
        SCOPED_TRACE(caso.nome);
        SetUp();
        tabelasDaVisao();
        Sqls({QStringLiteral("CREATE TABLE vendas1 (numero INTEGER, obs1 VARCHAR(40), obs2 VARCHAR(40), obs3 VARCHAR(40))"),
              QStringLiteral("CREATE VIEW periodocaixa AS SELECT numero FROM vendas1")});
        // vw_usuario is not among the views that the step drops, so it still uses obs2 when the
        // ALTER arrives and PostgreSQL refuses it. In the other case the executor fails on the
        // same column, found by its upper-case name in the statement.
        if (caso.noServidor) Sql(QStringLiteral("CREATE VIEW vw_usuario AS SELECT obs2 FROM vendas1"));
        else executor.falha = [](const QString& s) { return s.contains(QLatin1String("OBS2")); };
        Reler();
        EXPECT_THROW(passo->Executar(ctx), EDatabaseError);
        // obs1 comes before the refused column and obs3 after it, so the pair shows both that
        // earlier changes are undone and that later ones are not made.
        EXPECT_EQ(Tipo(QStringLiteral("vendas1"), QStringLiteral("obs1")), QStringLiteral("character varying(40)"));
        EXPECT_EQ(Tipo(QStringLiteral("vendas1"), QStringLiteral("obs3")), QStringLiteral("character varying(40)"));
        // A batch drops these views before its first ALTER. They are still here because PostgreSQL
        // can roll back a DROP VIEW with the rest of the transaction.
        EXPECT_TRUE(Visao(QStringLiteral("periodocaixa")));
        EXPECT_TRUE(Visao(QStringLiteral("vw_receitasfixas")));

        if (caso.noServidor) Sql(QStringLiteral("DROP VIEW vw_usuario"));
        executor.falha = nullptr;
        executar();
        for (const char* c : {"obs1", "obs2", "obs3"}) EXPECT_EQ(Tipo(QStringLiteral("vendas1"), QString::fromLatin1(c)), QStringLiteral("character varying(96)"));
        EXPECT_TRUE(Visao(QStringLiteral("vw_receitasfixas")));
        // This time the batch goes through, so periodocaixa is dropped for good, as after any
        // batch that changes a column.
        EXPECT_FALSE(Visao(QStringLiteral("periodocaixa")));
    }
}

// nota2 exists without the columns that the step would change, and other tables it knows do not
// exist at all; neither is an error. The view has to be there, or its CREATE would be sent.
TEST_F(Tipos, SemTabelaNemColunaNadaMuda)
{
    tabelasDaVisao();
    Sql(QStringLiteral("CREATE TABLE nota2 (numero INTEGER)"));
    executar();
    EXPECT_TRUE(executor.enviados.isEmpty());
}
