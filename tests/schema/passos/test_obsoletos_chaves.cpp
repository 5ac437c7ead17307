// The obsolete-columns step and the key step on small databases.
#include "apoio.h"

#include "schema/passo_chaves.h"
#include "schema/passo_comum.h"
#include "schema/passo_espelhos.h"
#include "schema/passo_indices.h"
#include "schema/passo_obsoletos.h"
#include "shell/funcoes_sql.h"

#include <QSqlQuery>

#include <gtest/gtest.h>

using namespace esquema;
using namespace passos_teste;

namespace {

// Each test gets a newly loaded step, so UltimoErro starts fresh, while executor, tela and ctx
// come from PassoTeste. The tests read the step's result in three places: the statements it sent,
// the schema left behind and the events on tela.
class Obsoletos : public PassoTeste {
protected:
    void SetUp() override
    {
        PassoTeste::SetUp();
        passo = PassoObsoletos::Carregar(PastaAlteracoes());
    }
    void executar()
    {
        // The tests change the schema with plain SQL just before this call, so the context is read
        // again first; otherwise the step could decide from tables and columns as they were
        // before.
        Reler();
        passo->Executar(ctx);
    }
    // The tables that the obsolete list names without a table test.
    void tabelasSemTeste() { Sqls({QStringLiteral("CREATE TABLE parametros_boleto (estacao INTEGER)"), QStringLiteral("CREATE TABLE vendas3web (id INTEGER)")}); }
    std::shared_ptr<PassoObsoletos> passo;
};

// The NF-e tables as older releases created them: single-column keys and references to NOTA1
// (NUMERO), before LOJA.
void nfeAntigas()
{
    // None of the keys is named here, so PostgreSQL names them itself: nota2_pkey,
    // nota2_numero_fkey, correcao_nfe_numero_nota_fkey. The key step finds the old keys by those
    // names, so a column renamed here would change what it has to drop. A table must also come
    // after the one it references: nota1 first, receber before caimov2.
    Sqls({QStringLiteral("CREATE TABLE nota1 (numero INTEGER PRIMARY KEY, loja INTEGER DEFAULT 1)"),
          QStringLiteral("CREATE TABLE nota2 (pk INTEGER PRIMARY KEY, numero INTEGER REFERENCES nota1(numero) ON UPDATE CASCADE ON DELETE CASCADE, loja INTEGER DEFAULT 1)"),
          QStringLiteral("CREATE TABLE nota3 (pk INTEGER PRIMARY KEY, numero INTEGER REFERENCES nota1(numero), loja INTEGER DEFAULT 1)"),
          QStringLiteral("CREATE TABLE nota4 (pk INTEGER PRIMARY KEY, numero INTEGER REFERENCES nota1(numero), loja INTEGER DEFAULT 1)"),
          QStringLiteral("CREATE TABLE nota_volumes (codigo INTEGER PRIMARY KEY, numero INTEGER REFERENCES nota1(numero), loja INTEGER DEFAULT 1)"),
          QStringLiteral("CREATE TABLE nota_referenciadas (codigo INTEGER PRIMARY KEY, numero INTEGER REFERENCES nota1(numero), loja INTEGER DEFAULT 1)"),
          QStringLiteral("CREATE TABLE correcao_nfe (pk INTEGER PRIMARY KEY, numero_nota INTEGER REFERENCES nota1(numero), loja INTEGER DEFAULT 1)"),
          QStringLiteral("CREATE TABLE retirada_produto_lote (numero INTEGER, loja INTEGER DEFAULT 1, pk_lote INTEGER, codigo_produto BIGINT)"),
          QStringLiteral("CREATE TABLE parametros_nota (estacao INTEGER PRIMARY KEY, loja INTEGER DEFAULT 1)"),
          QStringLiteral("CREATE TABLE receber (lancamento INTEGER PRIMARY KEY)"),
          QStringLiteral("CREATE TABLE caimov2 (pk INTEGER PRIMARY KEY, lanc_receber INTEGER REFERENCES receber(lancamento))")});
}

// Same shape as the fixture above, for the key step. The difference that matters to its tests is
// that this step throws EDatabaseError when a command is refused, where the obsolete-columns step
// keeps the error in UltimoErro.
class Chaves : public PassoTeste {
protected:
    void SetUp() override
    {
        PassoTeste::SetUp();
        passo = PassoChaves::Carregar(PastaAlteracoes());
    }
    void executar()
    {
        Reler();
        passo->Executar(ctx);
    }
    std::shared_ptr<PassoChaves> passo;
};

}  // namespace

// The list is applied against a database that holds only part of what it names. Things that are
// absent must produce no statement at all, and those present must go in list order, not in the
// order the test created them.
TEST_F(Obsoletos, SoOQueExisteNaOrdemDaLista)
{
    // Needed for the step to reach its end: the list alters these tables without asking whether
    // they exist, and a failed ALTER would stop everything after it.
    tabelasSemTeste();
    // Most tables mix an obsolete column with one that must stay, such as nosso_numero beside
    // valor. The two tmpvendas3 tables are alike except for the suffix, to show that only the one
    // ending in _1 is touched. The references to produtos are unnamed, so their constraints get
    // the default names that the step drops.
    Sqls({QStringLiteral("CREATE TABLE produto_cor (codigo INTEGER)"), QStringLiteral("CREATE TABLE nota_volume (codigo INTEGER)"),
          QStringLiteral("CREATE TABLE vendas3 (numero INTEGER, nosso_numero VARCHAR(20), banco VARCHAR(3), valor NUMERIC(14,2))"),
          QStringLiteral("CREATE TABLE tmpvendas3_1 (numero INTEGER, carteira VARCHAR(3))"),
          QStringLiteral("CREATE TABLE tmpvendas3_2 (numero INTEGER, carteira VARCHAR(3))"),
          QStringLiteral("CREATE TABLE configuracao_cfop (codigo INTEGER, ddescricao_ipi_entrada VARCHAR(10), cfop_entrada INTEGER, icms NUMERIC(6,2))"),
          QStringLiteral("ALTER TABLE parametros_boleto ADD COLUMN path_retorno VARCHAR(200)"),
          QStringLiteral("ALTER TABLE vendas3web ADD COLUMN id_forma_pagametno INTEGER"),
          QStringLiteral("CREATE TABLE cte (codigo INTEGER, estado_origem_prestacao VARCHAR(2))"),
          QStringLiteral("CREATE TABLE contas (codigo INTEGER, codigo_banco VARCHAR(3))"),
          QStringLiteral("CREATE TABLE produtos (codigo BIGINT PRIMARY KEY)"),
          QStringLiteral("CREATE TABLE produtos_estoque (codigo INTEGER, codigo_produto BIGINT REFERENCES produtos(codigo))"),
          QStringLiteral("CREATE TABLE nota2 (pk INTEGER, codigo_produto BIGINT REFERENCES produtos(codigo))")});
    executar();
    EXPECT_TRUE(passo->UltimoErro().isEmpty()) << passo->UltimoErro().toStdString();
    // The whole list is compared, so an extra, missing or reordered statement fails the test. The
    // mixed letter case is that of the list itself; PostgreSQL folds unquoted names to lower case,
    // so VENDAS3 and vendas3 are the same table.
    EXPECT_EQ(executor.enviados,
              (QStringList{QStringLiteral("DROP TABLE PRODUTO_COR"),
                           QStringLiteral("ALTER TABLE configuracao_cfop DROP COLUMN ddescricao_ipi_entrada"),
                           QStringLiteral("ALTER TABLE configuracao_cfop DROP COLUMN cfop_entrada"),
                           QStringLiteral("ALTER TABLE PARAMETROS_BOLETO DROP COLUMN path_retorno"),
                           QStringLiteral("ALTER TABLE TMPVENDAS3_1 DROP COLUMN carteira"),
                           QStringLiteral("ALTER TABLE VENDAS3 DROP COLUMN NOSSO_NUMERO"),
                           QStringLiteral("ALTER TABLE VENDAS3 DROP COLUMN BANCO"),
                           QStringLiteral("ALTER TABLE CTE DROP COLUMN estado_origem_prestacao"),
                           QStringLiteral("ALTER TABLE CONTAS DROP COLUMN codigo_banco"),
                           QStringLiteral("ALTER TABLE VENDAS3WEB DROP COLUMN ID_FORMA_PAGAMETNO"),
                           QStringLiteral("ALTER TABLE produtos_estoque DROP CONSTRAINT produtos_estoque_codigo_produto_fkey"),
                           QStringLiteral("ALTER TABLE nota2 DROP CONSTRAINT nota2_codigo_produto_fkey"),
                           QStringLiteral("DROP TABLE nota_volume")}));
    EXPECT_TRUE(Coluna(QStringLiteral("vendas3"), QStringLiteral("valor")));
    EXPECT_TRUE(Coluna(QStringLiteral("tmpvendas3_2"), QStringLiteral("carteira")));
    EXPECT_TRUE(Coluna(QStringLiteral("configuracao_cfop"), QStringLiteral("icms")));
    EXPECT_FALSE(Tabela(QStringLiteral("nota_volume")));
    // Thirteen statements were sent, yet the screen gets one label and only the two ends of the
    // bar: the step reports no progress in between.
    EXPECT_EQ(tela.eventos, (QStringList{QStringLiteral("barra:0"), QStringLiteral("rotulo:Apagando Tabelas e Colunas Obsoletas..."),
                                         QStringLiteral("barra:100")}));
    // Nothing on the list is left, and a second run sends nothing. The executor keeps adding to
    // enviados, so it is cleared first to count the second run alone.
    EXPECT_TRUE(passo->Presentes(ctx).isEmpty());
    executor.enviados.clear();
    executar();
    EXPECT_TRUE(executor.enviados.isEmpty());
}

// The step never stops the run: at its first error it ends and the rest waits for the next run.
TEST_F(Obsoletos, PrimeiroErroEncerraEmSilencio)
{
    tabelasSemTeste();
    // The view reads nosso_numero, and PostgreSQL refuses to drop a column that a view depends on
    // unless CASCADE is given. The columns cedente and codigo_banco come later in the list, so
    // they show whether the step went on after the refusal.
    Sqls({QStringLiteral("CREATE TABLE vendas3 (numero INTEGER, nosso_numero VARCHAR(20), cedente VARCHAR(60))"),
          QStringLiteral("CREATE VIEW vw_usuario AS SELECT nosso_numero FROM vendas3"),
          QStringLiteral("CREATE TABLE contas (codigo INTEGER, codigo_banco VARCHAR(3))")});
    executar();
    // The refusal does not come out as an exception; UltimoErro is where a caller can see it.
    EXPECT_FALSE(passo->UltimoErro().isEmpty());
    EXPECT_TRUE(Coluna(QStringLiteral("vendas3"), QStringLiteral("nosso_numero")));
    EXPECT_TRUE(Coluna(QStringLiteral("vendas3"), QStringLiteral("cedente")));
    EXPECT_TRUE(Coluna(QStringLiteral("contas"), QStringLiteral("codigo_banco")));
    // The bar is closed at 100 on the error path too, so the screen is not left half way.
    EXPECT_EQ(tela.eventos.last(), QStringLiteral("barra:100"));
    QStringList motivos;
    // Pendente answers false although three obsolete columns are still there. Leftovers of this
    // step therefore do not mark the database as behind, and Pendente cannot be used to learn
    // whether the clean-up finished.
    EXPECT_FALSE(passo->Pendente(ctx, &motivos));

    // With the view gone the same step object runs again from the top of the list. The good run
    // also empties UltimoErro, so the old message does not linger.
    Sql(QStringLiteral("DROP VIEW vw_usuario"));
    executar();
    EXPECT_TRUE(passo->UltimoErro().isEmpty());
    EXPECT_FALSE(Coluna(QStringLiteral("vendas3"), QStringLiteral("cedente")));
    EXPECT_FALSE(Coluna(QStringLiteral("contas"), QStringLiteral("codigo_banco")));
}

TEST_F(Obsoletos, TabelaSemTesteQueFaltaEncerraOPasso)
{
    // Here tabelasSemTeste is left out on purpose. The produto_tamanho drop comes early and
    // succeeds, then the ALTER on the absent parametros_boleto fails, and contas, further down the
    // list, keeps its column. The table already dropped stays dropped: the statements are not
    // undone together.
    Sqls({QStringLiteral("CREATE TABLE produto_tamanho (codigo INTEGER)"), QStringLiteral("CREATE TABLE contas (codigo INTEGER, codigo_banco VARCHAR(3))")});
    executar();
    EXPECT_FALSE(Tabela(QStringLiteral("produto_tamanho")));
    EXPECT_FALSE(passo->UltimoErro().isEmpty());
    EXPECT_TRUE(Coluna(QStringLiteral("contas"), QStringLiteral("codigo_banco")));
}

TEST_F(Chaves, NotasAntigasGanhamChavesComALoja)
{
    nfeAntigas();
    // A header and an item that refers to it, so that the new keys are built over stored rows and
    // the later DELETE has something to collide with.
    Sqls({QStringLiteral("INSERT INTO nota1 VALUES (7, 1)"), QStringLiteral("INSERT INTO nota2 VALUES (1, 7, 1)")});
    Reler();
    QStringList motivos;
    EXPECT_TRUE(passo->Pendente(ctx, &motivos));
    // One reason for each command still to run. Fifteen old keys go: nota1_pkey, a primary and a
    // foreign key on each of six tables that refer to nota1, parametros_nota_pkey and the caimov2
    // reference. Eight primary keys are made, for parametros_nota, nota1 and those six; seven
    // foreign keys follow, for the six and retirada_produto_lote, which had none.
    EXPECT_EQ(motivos.size(), 15 + 8 + 7);
    passo->Executar(ctx);
    // The name is looked up in the whole catalogue rather than on one table, so this also fails if
    // an old key survives anywhere else.
    for (const char* k : {"nota2_pkey", "nota1_pkey", "nota2_numero_fkey", "correcao_nfe_numero_nota_fkey", "parametros_nota_pkey"})
        EXPECT_FALSE(Valor(QStringLiteral("SELECT 1 FROM pg_constraint WHERE conname = '%1'").arg(QString::fromLatin1(k))).isValid()) << k;
    EXPECT_FALSE(Restricao(QStringLiteral("caimov2"), QStringLiteral("caimov2_lanc_receber_fkey")));
    const struct {
        const char* tabela;
        const char* chave;
    } novas[] = {
        {"parametros_nota", "new_parametros_nota_pkey"}, {"nota1", "new_nota1_pkey"},
        {"nota2", "new_nota2_pkey"},  {"nota_volumes", "new_nota_volumes_pkey"},
        {"correcao_nfe", "new_correcao_nfe_pkey"}, {"correcao_nfe", "new_correcao_nfe_numero_nota_fkey"},
        {"nota2", "new_nota2_numero_fkey"}, {"nota_volumes", "new_nota_volumes_numero_fkey"},
        {"retirada_produto_lote", "new_retirada_produto_lote_fkey"},
    };
    for (const auto& n : novas) EXPECT_TRUE(Restricao(QString::fromLatin1(n.tabela), QString::fromLatin1(n.chave))) << n.chave;
    // Two stores may each hold an NF-e of the same number; the items no longer go with their header.
    Sql(QStringLiteral("INSERT INTO nota1 VALUES (7, 2)"));
    EXPECT_EQ(Conta(QStringLiteral("nota1")), 2);
    // The item (1, 7, 1) still points at this header. The old nota2 key would have deleted it
    // along with the header; the new one has no ON DELETE clause, so PostgreSQL refuses the
    // DELETE.
    EXPECT_THROW(Sql(QStringLiteral("DELETE FROM nota1 WHERE numero = 7 AND loja = 1")), EDatabaseError);
    EXPECT_FALSE(passo->Pendente(ctx, nullptr));
    executor.enviados.clear();
    executar();
    EXPECT_TRUE(executor.enviados.isEmpty());
}

TEST_F(Chaves, TabelasDeTrabalhoSaoEsvaziadas)
{
    nfeAntigas();
    // Number 5 is stored twice in tmpvendas1_1, so a primary key on numero can only be made once
    // the table is empty. The _2 table has no key either but is not this run's to change. The
    // tmporcamentos1_1 table already has its primary key, so it shows that a table is emptied only
    // when a key has to be added.
    Sqls({QStringLiteral("CREATE TABLE tmpvendas1_1 (numero INTEGER, total NUMERIC(14,2))"),
          QStringLiteral("INSERT INTO tmpvendas1_1 VALUES (5, 10), (5, 20)"),
          QStringLiteral("CREATE TABLE tmpvendas1_2 (numero INTEGER)"), QStringLiteral("INSERT INTO tmpvendas1_2 VALUES (5)"),
          QStringLiteral("CREATE TABLE tmporcamentos1_1 (numero INTEGER)"),
          QStringLiteral("ALTER TABLE tmporcamentos1_1 ADD CONSTRAINT tmporcamentos1_1_numero_pkey PRIMARY KEY (numero)"),
          QStringLiteral("INSERT INTO tmporcamentos1_1 VALUES (9)")});
    executar();
    EXPECT_EQ(Conta(QStringLiteral("tmpvendas1_1")), 0);
    EXPECT_TRUE(Restricao(QStringLiteral("tmpvendas1_1"), QStringLiteral("tmpvendas1_1_pkey")));
    EXPECT_EQ(Conta(QStringLiteral("tmpvendas1_2")), 1);
    EXPECT_FALSE(Restricao(QStringLiteral("tmpvendas1_2"), QStringLiteral("tmpvendas1_2_pkey")));
    EXPECT_EQ(Conta(QStringLiteral("tmporcamentos1_1")), 1);
}

// The loss-prevention trail as earlier releases made it, its keys to the seller cascading: the keys
// are replaced by ones that do not cascade, and a seller with a trail is no longer deleted with it.
TEST_F(Chaves, TrilhaDoVendedorDeixaDeCascatear)
{
    nfeAntigas();
    // The audit row uses sellers 1 and 2 and the exclusion log uses seller 3. Each seller is thus
    // held by a different foreign key, and deleting the three in turn tests each key by itself.
    Sqls({QStringLiteral("CREATE TABLE vendedores (codigo INTEGER PRIMARY KEY, nome VARCHAR(60))"),
          QStringLiteral("CREATE TABLE auditoria (codigo SERIAL PRIMARY KEY, codigo_vendedor INTEGER REFERENCES vendedores(codigo) "
                         "ON UPDATE CASCADE ON DELETE CASCADE, codigo_vendedor_autorizou INTEGER REFERENCES "
                         "vendedores(codigo) ON UPDATE CASCADE ON DELETE CASCADE)"),
          QStringLiteral("CREATE TABLE logexclusoesvenda (pk SERIAL PRIMARY KEY, codigo_vendedor INTEGER REFERENCES "
                         "VENDEDORES(CODIGO) ON UPDATE CASCADE ON DELETE CASCADE)"),
          QStringLiteral("INSERT INTO vendedores VALUES (1, 'ANA'), (2, 'BETO'), (3, 'CAIO')"),
          QStringLiteral("INSERT INTO auditoria (codigo_vendedor, codigo_vendedor_autorizou) VALUES (1, 2)"),
          QStringLiteral("INSERT INTO logexclusoesvenda (codigo_vendedor) VALUES (3)")});
    executar();
    for (const char* antiga : {"auditoria_codigo_vendedor_fkey", "auditoria_codigo_vendedor_autorizou_fkey"})
        EXPECT_FALSE(Restricao(QStringLiteral("auditoria"), QString::fromLatin1(antiga))) << antiga;
    EXPECT_FALSE(Restricao(QStringLiteral("logexclusoesvenda"), QStringLiteral("logexclusoesvenda_codigo_vendedor_fkey")));
    // In pg_constraint, confdeltype is 'a' for no action and 'c' for cascade. Comparing the full
    // joined string also proves that these three are the only foreign keys left on the two tables,
    // so no cascading one survives beside its replacement.
    EXPECT_EQ(Valor(QStringLiteral("SELECT string_agg(conname || ':' || confdeltype::text, ' ' ORDER BY conname) FROM pg_constraint "
                                   "WHERE contype = 'f' AND conrelid IN ('auditoria'::regclass, 'logexclusoesvenda'::regclass)"))
                  .toString(),
              QStringLiteral("auditoria_vendedor_autorizou_fkey:a auditoria_vendedor_fkey:a logexclusoesvenda_vendedor_fkey:a"));
    // The query is run directly because exec returns false on a refusal, which lets the loop go on
    // through all three sellers, whereas Sql would throw.
    for (int vendedor : {1, 2, 3}) {
        QSqlQuery q(BancoVazio());
        EXPECT_FALSE(q.exec(QStringLiteral("DELETE FROM vendedores WHERE codigo = %1").arg(vendedor))) << vendedor;
    }
    // One audit row plus one log row: the refused deletes took nothing from the trail.
    EXPECT_EQ(Conta(QStringLiteral("auditoria")) + Conta(QStringLiteral("logexclusoesvenda")), 2);
    QStringList motivos;
    Reler();
    EXPECT_FALSE(passo->Pendente(ctx, &motivos)) << motivos.join(QLatin1Char('|')).toStdString();
}

// A refused batch leaves the batches before it in place and nothing of its own; the next run,
// once the data allow it, makes the rest.
TEST_F(Chaves, LoteRecusadoFicaParaOProximo)
{
    nfeAntigas();
    // The old primary key has to go before two items can share pk 1 in the same store. The repeat
    // is what makes new_nota2_pkey impossible later. It also means the step meets an old key that
    // is already gone and must simply not drop it.
    Sqls({QStringLiteral("INSERT INTO nota1 VALUES (1, 1), (2, 1)"), QStringLiteral("ALTER TABLE nota2 DROP CONSTRAINT nota2_pkey"),
          QStringLiteral("INSERT INTO nota2 VALUES (1, 1, 1), (1, 2, 1)")});
    Reler();
    EXPECT_THROW(passo->Executar(ctx), EDatabaseError);
    // Batch 1 stays: the old keys are gone. Batch 2 left nothing, not even the keys before NOTA2's.
    EXPECT_FALSE(Restricao(QStringLiteral("nota1"), QStringLiteral("nota1_pkey")));
    EXPECT_FALSE(Restricao(QStringLiteral("parametros_nota"), QStringLiteral("new_parametros_nota_pkey")));
    EXPECT_FALSE(Restricao(QStringLiteral("nota1"), QStringLiteral("new_nota1_pkey")));
    EXPECT_FALSE(Restricao(QStringLiteral("nota3"), QStringLiteral("new_nota3_pkey")));

    // Giving the second item pk 2 removes the repeat. The rerun has no old keys left to drop and
    // goes on with the primary keys, then the foreign keys that need them: a foreign key to NOTA1
    // (NUMERO, LOJA) requires a unique key on those columns.
    Sql(QStringLiteral("UPDATE nota2 SET pk = 2 WHERE numero = 2"));
    executar();
    EXPECT_TRUE(Restricao(QStringLiteral("nota1"), QStringLiteral("new_nota1_pkey")));
    EXPECT_TRUE(Restricao(QStringLiteral("nota2"), QStringLiteral("new_nota2_pkey")));
    EXPECT_TRUE(Restricao(QStringLiteral("nota2"), QStringLiteral("new_nota2_numero_fkey")));
}

TEST_F(Chaves, FalhaInjetadaNoMeioDoLote)
{
    nfeAntigas();
    // The predicate sees each statement's text, and returning true makes that statement fail. The
    // match is case sensitive and relies on the commands carrying the upper-case names of the key
    // list. No stored data is at fault here, so the test isolates what happens to the batch.
    executor.falha = [](const QString& s) { return s.contains(QLatin1String("NEW_NOTA3_PKEY")); };
    Reler();
    EXPECT_THROW(passo->Executar(ctx), EDatabaseError);
    EXPECT_FALSE(Restricao(QStringLiteral("nota1"), QStringLiteral("new_nota1_pkey")));
    EXPECT_FALSE(Restricao(QStringLiteral("nota2"), QStringLiteral("new_nota2_pkey")));
    // The fault has to be removed before the rerun, or the same command would fail again.
    executor.falha = nullptr;
    executar();
    QStringList motivos;
    EXPECT_FALSE(passo->Pendente(ctx, &motivos)) << motivos.join(QLatin1Char('\n')).toStdString();
}

// A unique key that stored rows break is reported and left for a later run; none of it ends the step.
TEST_F(Chaves, UnicaComRepetidosAvisaESegue)
{
    nfeAntigas();
    // Two rows share a protocol and two have none. A UNIQUE constraint accepts any number of
    // nulls, so only the first pair stands in the way, and the notice must count 2 rows, not 4.
    Sqls({QStringLiteral("CREATE TABLE vendas1 (numero INTEGER PRIMARY KEY, numero_protocolo BIGINT)"),
          QStringLiteral("INSERT INTO vendas1 VALUES (1, 2026031000014), (2, 2026031000014), (3, NULL), (4, NULL)")});
    QStringList avisos;
    ctx.alerta = [&](const QString& a) { avisos << a; };
    executar();
    // ASSERT rather than EXPECT, because the next lines index avisos[0] and must not run on an
    // empty list.
    ASSERT_EQ(avisos.size(), 1);
    EXPECT_TRUE(avisos[0].contains(QLatin1String("VENDAS1_NUMERO_PROTOCOLO_KEY"))) << avisos[0].toStdString();
    EXPECT_TRUE(avisos[0].contains(QLatin1String("2 linhas com 2026031000014"))) << avisos[0].toStdString();
    EXPECT_FALSE(Restricao(QStringLiteral("vendas1"), QStringLiteral("vendas1_numero_protocolo_key")));
    EXPECT_TRUE(Restricao(QStringLiteral("nota1"), QStringLiteral("new_nota1_pkey")));
    Reler();
    // The key is still missing, but while the rows repeat it does not count as pending; otherwise
    // the database would stay behind until someone corrected the data. Once the repeat is gone,
    // the next reading makes it pending again.
    EXPECT_FALSE(passo->Pendente(ctx, nullptr));

    Sql(QStringLiteral("UPDATE vendas1 SET numero_protocolo = 2026031000021 WHERE numero = 2"));
    Reler();
    EXPECT_TRUE(passo->Pendente(ctx, nullptr));
    avisos.clear();
    executar();
    EXPECT_TRUE(avisos.isEmpty());
    EXPECT_TRUE(Restricao(QStringLiteral("vendas1"), QStringLiteral("vendas1_numero_protocolo_key")));
    // The stored constraint is tried with a real insert: row 1 still holds this protocol, so a
    // second one is refused.
    EXPECT_THROW(Sql(QStringLiteral("INSERT INTO vendas1 VALUES (5, 2026031000014)")), EDatabaseError);
}

TEST_F(Chaves, ComandosDosTresTipos)
{
    // Only the text is built here, without a database. The asterisk is replaced by the argument in
    // both the table and the key name, so TMPVENDAS1_* with "4" gives TMPVENDAS1_4 and
    // TMPVENDAS1_4_PKEY. Items without an asterisk ignore the argument.
    ItemChave a{1, ItemChave::Tipo::Apaga, QStringLiteral("NOTA2"), QStringLiteral("NOTA2_PKEY"), {}, {}, 1};
    ItemChave p{2, ItemChave::Tipo::Primaria, QStringLiteral("TMPVENDAS1_*"), QStringLiteral("TMPVENDAS1_*_PKEY"), QStringLiteral("NUMERO"), {}, 2};
    // The reference is copied as written after REFERENCES and no ON DELETE or ON UPDATE clause is
    // added, which is why the new keys do not cascade.
    ItemChave e{3, ItemChave::Tipo::Estrangeira, QStringLiteral("NOTA2"), QStringLiteral("NEW_NOTA2_NUMERO_FKEY"), QStringLiteral("NUMERO, LOJA"),
                QStringLiteral("NOTA1 (NUMERO, LOJA)"), 3};
    EXPECT_EQ(PassoChaves::Comando(a, QStringLiteral("4")), QStringLiteral("ALTER TABLE NOTA2 DROP CONSTRAINT NOTA2_PKEY ;"));
    EXPECT_EQ(PassoChaves::Comando(p, QStringLiteral("4")), QStringLiteral("ALTER TABLE TMPVENDAS1_4 ADD CONSTRAINT TMPVENDAS1_4_PKEY PRIMARY KEY( NUMERO ) ;"));
    EXPECT_EQ(PassoChaves::Comando(e, QStringLiteral("4")),
              QStringLiteral("ALTER TABLE NOTA2 ADD CONSTRAINT NEW_NOTA2_NUMERO_FKEY FOREIGN KEY ( NUMERO, LOJA ) REFERENCES NOTA1 (NUMERO, LOJA) ;"));
    ItemChave u{5, ItemChave::Tipo::Unica, QStringLiteral("VENDAS1"), QStringLiteral("VENDAS1_NUMERO_PROTOCOLO_KEY"),
                QStringLiteral("NUMERO_PROTOCOLO"), {}, 4};
    EXPECT_EQ(PassoChaves::Comando(u, QStringLiteral("4")),
              QStringLiteral("ALTER TABLE VENDAS1 ADD CONSTRAINT VENDAS1_NUMERO_PROTOCOLO_KEY UNIQUE ( NUMERO_PROTOCOLO ) ;"));
}

// A unique index of the index step is made only where no values repeat among the rows it covers:
// the repeats are told and the index waits, uncounted, until they are mended.
TEST_F(PassoTeste, IndiceUnicoEsperaPelosRepetidos)
{
    // Apartment 1 has the night of 2026-03-10 twice, as pk 1 and 2. In vendas1, appointment 7 has
    // one sale with 'S' and one with 'N', and two sales have no appointment; none of these break
    // the partial index, whose condition leaves out 'N' and null.
    Sqls({QStringLiteral("CREATE TABLE reservas (pk SERIAL, numero_apartamento INTEGER, reservado DATE)"),
          QStringLiteral("INSERT INTO reservas (numero_apartamento, reservado) VALUES (1, '2026-03-10'), (1, "
                         "'2026-03-10'), (1, '2026-03-11'), (2, '2026-03-10')"),
          QStringLiteral("CREATE TABLE vendas1 (numero INTEGER, codigo_agenda INTEGER, lancado CHAR(1))"),
          QStringLiteral("INSERT INTO vendas1 VALUES (1, 7, 'S'), (2, 7, 'N'), (3, NULL, 'S'), (4, NULL, 'S')")});
    // The definitions come from the real indices.txt, not from the test. The test relies on that
    // file having exactly two unique indexes with the vendas1 one second, so adding or moving one
    // there means changing this test.
    const QList<IndiceDef> defs = LerIndices(PastaAlteracoes() + QStringLiteral("/indices.txt"));
    QList<IndiceDef> unicos;
    for (const IndiceDef& i : defs)
        if (i.unico) unicos << i;
    ASSERT_EQ(unicos.size(), 2);
    PassoIndices passo(unicos);
    EXPECT_EQ(PassoIndices::Comando(unicos[1]),
              QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS vendas1_codigo_agenda_lancada ON VENDAS1 USING btree "
                             "(codigo_agenda) WHERE codigo_agenda IS NOT NULL AND lancado IN ('S', 'E')"));
    QStringList avisos;
    ctx.alerta = [&](const QString& a) { avisos << a; };
    Reler();
    // the sales index can be made (one posted sale per appointment); the nights repeat
    EXPECT_TRUE(passo.Pendente(ctx, nullptr));
    passo.Executar(ctx);
    ASSERT_EQ(avisos.size(), 1);
    EXPECT_TRUE(avisos[0].contains(QLatin1String("1 / 2026-03-10 (2 vezes)"))) << avisos[0].toStdString();
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM pg_indexes WHERE indexname = 'reservas_apartamento_noite'")).toInt(), 0);
    // A second 'S' sale for appointment 7 collides in the index, while the 'N' sale after it lies
    // outside the index condition and is accepted.
    EXPECT_THROW(Sql(QStringLiteral("INSERT INTO vendas1 VALUES (5, 7, 'S')")), EDatabaseError);
    Sql(QStringLiteral("INSERT INTO vendas1 VALUES (6, 7, 'N')"));
    Reler();
    // The reservas index is still missing, yet nothing is pending, since its repeats have not been
    // mended.
    EXPECT_FALSE(passo.Pendente(ctx, nullptr));
    // mended: made on the next run
    Sql(QStringLiteral("DELETE FROM reservas WHERE pk = 2"));
    Reler();
    EXPECT_TRUE(passo.Pendente(ctx, nullptr));
    avisos.clear();
    passo.Executar(ctx);
    EXPECT_TRUE(avisos.isEmpty());
    // Apartment 2 already has this night from the fourth row, so the refusal proves that the index
    // now exists and is unique.
    EXPECT_THROW(Sql(QStringLiteral("INSERT INTO reservas (numero_apartamento, reservado) VALUES (2, '2026-03-10')")),
                 EDatabaseError);
}

// A database from before the names' copy gains it on upgrade: the creation pass makes the table, the
// mirror step its trigger and its rows (from the products already there), the index step its
// indexes; from then on every write of the products that touches a copied column reaches the copy,
// and a trigger function that is not the file's makes the step behind again.
TEST_F(PassoTeste, CopiaDosNomesNaAtualizacao)
{
    // The third product has a null name and a null flag, to test that nulls are copied too. The
    // estoque column is not part of the copy.
    Sqls({QStringLiteral("CREATE TABLE produtos (codigo BIGINT PRIMARY KEY, nome VARCHAR(100), ativo BOOLEAN, estoque NUMERIC(14,3))"),
          QStringLiteral("INSERT INTO produtos VALUES (1, 'PARAFUSO', true, 1), (2, 'PORCA', false, 2), (3, NULL, NULL, 3)")});
    TabelaDefinida(QStringLiteral("PRODUTOS_NOMES"));
    // Counts the rows found on one side only, in both directions, and 0 means the two tables
    // agree. A product missing from the copy counts 1; one whose name differs counts 2, its row
    // from each side. EXCEPT treats nulls as equal, so the third product does not count as a
    // difference.
    const auto diferencas = [] {
        return Valor(QStringLiteral("SELECT count(*) FROM ((SELECT codigo, nome, ativo FROM produtos EXCEPT SELECT codigo, nome, "
                                    "ativo FROM produtos_nomes) UNION ALL (SELECT codigo, nome, ativo FROM produtos_nomes EXCEPT "
                                    "SELECT codigo, nome, ativo FROM produtos)) d"))
            .toInt();
    };
    const std::shared_ptr<PassoEspelhos> passo = PassoEspelhos::Carregar(PastaAlteracoes());
    ASSERT_EQ(passo->Espelhos().size(), 1);
    EXPECT_EQ(passo->Espelhos()[0].colunas, (QStringList{QStringLiteral("codigo"), QStringLiteral("nome"), QStringLiteral("ativo")}));
    Reler();
    QStringList motivos;
    EXPECT_TRUE(passo->Pendente(ctx, &motivos));
    // The table already exists but is empty and has no trigger, and that alone is reported as the
    // missing copy, in a single reason.
    EXPECT_EQ(motivos, QStringList{QStringLiteral("falta a cópia PRODUTOS_NOMES de PRODUTOS")});
    passo->Executar(ctx);
    Reler();
    EXPECT_FALSE(passo->Pendente(ctx, nullptr));
    EXPECT_EQ(Conta(QStringLiteral("produtos_nomes")), 3);
    EXPECT_EQ(diferencas(), 0);
    // each kind of write, the copy checked after each
    for (const QString& escrita :
         {QStringLiteral("INSERT INTO produtos VALUES (4, 'ARRUELA', true, 0), (5, 'PREGO', true, 0)"),
          QStringLiteral("UPDATE produtos SET nome = 'PARAFUSO SEXTAVADO' WHERE codigo = 1"),
          QStringLiteral("UPDATE produtos SET ativo = true WHERE codigo = 2"), QStringLiteral("UPDATE produtos SET codigo = 40 WHERE codigo = 4"),
          QStringLiteral("UPDATE produtos SET nome = 'BROCA', codigo = 50 WHERE codigo = 5"),
          QStringLiteral("UPDATE produtos SET estoque = estoque - 1"), QStringLiteral("DELETE FROM produtos WHERE codigo = 2"),
          QStringLiteral("INSERT INTO produtos VALUES (2, 'PORCA', true, 0) ON CONFLICT (codigo) DO UPDATE SET nome = 'X'")}) {
        SCOPED_TRACE(escrita.toStdString());
        Sql(escrita);
        EXPECT_EQ(diferencas(), 0);
    }
    // TRUNCATE does not fire row triggers, so the copy is emptied only if the mirror handles it
    // separately.
    Sql(QStringLiteral("TRUNCATE produtos"));
    EXPECT_EQ(Conta(QStringLiteral("produtos_nomes")), 0);
    // a function of an older release: made again, the copy filled again
    Sqls({QStringLiteral("INSERT INTO produtos VALUES (7, 'LIXA', true, 0)"),
          QStringLiteral("CREATE OR REPLACE FUNCTION produtos_nomes_espelho() RETURNS trigger LANGUAGE plpgsql AS $$BEGIN RETURN NULL; END$$"),
          QStringLiteral("INSERT INTO produtos VALUES (8, 'LIMA', true, 0)")});
    EXPECT_EQ(diferencas(), 1);
    Reler();
    EXPECT_TRUE(passo->Pendente(ctx, nullptr));
    // Restoring the function would only help later writes, so the step must also refill the table
    // to bring product 8 in.
    passo->Executar(ctx);
    Reler();
    EXPECT_FALSE(passo->Pendente(ctx, nullptr));
    EXPECT_EQ(diferencas(), 0);
    // the copy's position indexes come from the index step, with the rest of the file's
    QList<IndiceDef> daCopia;
    // Table names are compared without regard to case, and indexes that name an extension are left
    // out, so the rest of the test does not depend on one being installed.
    for (const IndiceDef& i : LerIndices(PastaAlteracoes() + QStringLiteral("/indices.txt")))
        if (i.tabela.compare(QLatin1String("PRODUTOS_NOMES"), Qt::CaseInsensitive) == 0 && i.extensao.isEmpty()) daCopia << i;
    ASSERT_EQ(daCopia.size(), 9);
    // The expression takes three characters from the second one on, so 'PARAFUSO' is indexed under
    // 'ARA'. A query can use this index only if it writes the same substr expression.
    EXPECT_EQ(PassoIndices::Comando(daCopia[0]), QStringLiteral("CREATE INDEX IF NOT EXISTS produtos_nomes_trecho2 ON PRODUTOS_NOMES "
                                                               "USING btree ((substr(nome, 2, 3)), nome, codigo)"));
    PassoIndices indices(daCopia);
    Reler();
    indices.Executar(ctx);
    Reler();
    EXPECT_FALSE(indices.Pendente(ctx, nullptr));
    // The catalogue is asked as well as Pendente, so the nine indexes are confirmed to exist and
    // not just believed made by the step itself.
    EXPECT_EQ(Valor(QStringLiteral("SELECT count(*) FROM pg_indexes WHERE tablename = 'produtos_nomes' AND indexname LIKE "
                                   "'produtos_nomes_trecho%'"))
                  .toInt(),
              9);
}
