// The default step and the rename step on small databases.
#include "apoio.h"

#include "schema/passo_comum.h"
#include "schema/passo_padroes.h"
#include "schema/passo_renomes.h"
#include "shell/funcoes_sql.h"

#include <gtest/gtest.h>

using namespace esquema;
using namespace passos_teste;

namespace {

// The step reads its setting through a lambda that captures this, so it sees whatever ajuste holds
// at the moment of the call. A test may therefore set ajuste after SetUp, as long as it does so
// before Pendente or Executar.
class Padroes : public PassoTeste {
protected:
    void SetUp() override
    {
        PassoTeste::SetUp();
        // Some tests call SetUp again for each case; clearing here keeps one case's value out of
        // the next.
        ajuste.clear();
        passo = PassoPadroes::Carregar(PastaAlteracoes(), [this](const QString& chave) { return chave == QLatin1String("SAT Codigo Ativacao") ? ajuste : QString(); });
    }
    // Reads the database again before running, because the tests create and alter tables through
    // Sql after SetUp and the step works from what ctx knows.
    void executar()
    {
        Reler();
        passo->Executar(ctx);
    }
    QString ajuste;
    std::shared_ptr<PassoPadroes> passo;
};

class Renomes : public PassoTeste {
protected:
    void SetUp() override
    {
        PassoTeste::SetUp();
        passo = PassoRenomes::Carregar(PastaAlteracoes());
    }
    void executar()
    {
        Reler();
        passo->Executar(ctx);
    }
    std::shared_ptr<PassoRenomes> passo;
};

}  // namespace

TEST_F(Padroes, CadaColunaSemPadraoRecebeOSeu)
{
    // Seven columns that the step knows, six of them without a default. dia_vencimento already has
    // 5, which must be kept, so the reasons and the statements both count six.
    Sqls({QStringLiteral("CREATE TABLE parametros_caixa (estacao INTEGER, tipo_rec_parc VARCHAR(1))"),
          QStringLiteral("CREATE TABLE despesasfixas (codigo INTEGER, dia_vencimento INTEGER DEFAULT 5)"),
          QStringLiteral("CREATE TABLE clientes (codigo INTEGER, parcelamento_padrao VARCHAR(60))"),
          QStringLiteral("CREATE TABLE caimov1 (lancamento INTEGER, estornado CHAR(1))"),
          QStringLiteral("CREATE TABLE condicional1 (numero INTEGER, venda VARCHAR(1))"),
          QStringLiteral("CREATE TABLE parametros_nota (estacao INTEGER, sat_modelo VARCHAR(45), sat_codigo_ativacao VARCHAR(512))")});
    ajuste = QStringLiteral("pim52049");
    Reler();
    QStringList motivos;
    EXPECT_TRUE(passo->Pendente(ctx, &motivos));
    EXPECT_EQ(motivos.size(), 6);
    passo->Executar(ctx);
    // enviados holds what the step sent, not the CREATE TABLE commands made through Sql, so it
    // needs no clearing before this first count.
    EXPECT_EQ(executor.enviados.size(), 6);
    struct Caso {
        const char* tabela;
        const char* coluna;
        const char* padrao;
    };
    // The expected texts are as PostgreSQL prints a default, with the cast to the column's type:
    // 'A' on a VARCHAR reads 'A'::character varying, 'N' on a CHAR(1) reads 'N'::bpchar. Changing
    // a column's type in the CREATE above changes its text here.
    const Caso casos[] = {
        {"parametros_caixa", "tipo_rec_parc", "'A'::character varying"},
        {"despesasfixas", "dia_vencimento", "5"},
        {"clientes", "parcelamento_padrao", "'30 DIAS'::character varying"},
        {"caimov1", "estornado", "'N'::bpchar"},
        {"condicional1", "venda", "'N'::character varying"},
        {"parametros_nota", "sat_modelo", "'satDinamico_stdcall'::character varying"},
        {"parametros_nota", "sat_codigo_ativacao", "'pim52049'::character varying"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(Padrao(QString::fromLatin1(c.tabela), QString::fromLatin1(c.coluna)), QString::fromLatin1(c.padrao)) << c.coluna;
    // Asked without Reler in between, so Executar itself has to leave ctx in step with what it
    // changed. The executar() below reads the database afresh and must find nothing either.
    EXPECT_FALSE(passo->Pendente(ctx, nullptr));
    executor.enviados.clear();
    executar();
    EXPECT_TRUE(executor.enviados.isEmpty());
}

// A table without the column is passed over with no statement and no error, and it is not marked
// as done: once the column is added, the next run sets its default.
TEST_F(Padroes, ColunaQueNaoExisteFicaParaDepois)
{
    Sqls({QStringLiteral("CREATE TABLE parametros_caixa (estacao INTEGER)"), QStringLiteral("CREATE TABLE condicional1 (numero INTEGER, venda VARCHAR(1))")});
    executar();
    EXPECT_EQ(executor.enviados, QStringList{QStringLiteral("ALTER TABLE CONDICIONAL1 ALTER COLUMN VENDA SET DEFAULT 'N' ;")});
    Sql(QStringLiteral("ALTER TABLE parametros_caixa ADD COLUMN tipo_rec_parc VARCHAR(1)"));
    executar();
    EXPECT_EQ(Padrao(QStringLiteral("parametros_caixa"), QStringLiteral("tipo_rec_parc")), QStringLiteral("'A'::character varying"));
}

// The default of classifica_origem decides for all three columns. Without one, un and
// data_cadastro receive theirs too; with '1 - Estrangeira' already there, those two stay without a
// default.
TEST_F(Padroes, OsTresDeProdutosVaoJuntos)
{
    struct Caso {
        const char* nome;
        const char* classifica;  // the column's clause
        bool definidos;
    };
    for (const Caso& c : {Caso{"sem padrão", "", true}, Caso{"com padrão", " DEFAULT '1 - Estrangeira'", false}}) {
        SCOPED_TRACE(c.nome);
        SetUp();
        Sql(QStringLiteral("CREATE TABLE produtos (codigo INTEGER, classifica_origem VARCHAR(150)%1, un VARCHAR(4), data_cadastro DATE)")
                .arg(QString::fromLatin1(c.classifica)));
        executar();
        EXPECT_EQ(!Padrao(QStringLiteral("produtos"), QStringLiteral("un")).isEmpty(), c.definidos);
        EXPECT_EQ(!Padrao(QStringLiteral("produtos"), QStringLiteral("data_cadastro")).isEmpty(), c.definidos);
        if (c.definidos) {
            EXPECT_EQ(Padrao(QStringLiteral("produtos"), QStringLiteral("classifica_origem")),
                      QStringLiteral("'0 - Nacional, exceto as indicadas nos códigos 3 a 5;'::character varying"));
            EXPECT_EQ(Padrao(QStringLiteral("produtos"), QStringLiteral("un")), QStringLiteral("'UN'::character varying"));
            EXPECT_EQ(Padrao(QStringLiteral("produtos"), QStringLiteral("data_cadastro")), QStringLiteral("CURRENT_DATE"));
        }
    }
}

// The step runs for station 1: tmpvendas1_1 gets 0, tmpvendas1_2 is another station's table and
// stays as it was, and the 7 already on tmporcamentos1_1 is not replaced.
TEST_F(Padroes, TabelasDeTrabalhoDestaEstacao)
{
    Sqls({QStringLiteral("CREATE TABLE tmpvendas1_1 (numero INTEGER)"), QStringLiteral("CREATE TABLE tmpvendas1_2 (numero INTEGER)"),
          QStringLiteral("CREATE TABLE tmporcamentos1_1 (numero INTEGER DEFAULT 7)")});
    executar();
    EXPECT_EQ(Padrao(QStringLiteral("tmpvendas1_1"), QStringLiteral("numero")), QStringLiteral("0"));
    EXPECT_EQ(Padrao(QStringLiteral("tmpvendas1_2"), QStringLiteral("numero")), QString());
    EXPECT_EQ(Padrao(QStringLiteral("tmporcamentos1_1"), QStringLiteral("numero")), QStringLiteral("7"));
}

// The code comes from a setting and goes into the text of an ALTER TABLE, where PostgreSQL takes
// no bound parameter, so its characters matter. pim52049 is used as it stands; a value with a
// quote or a blank, such as abc 123, leaves the column without a default and raises no error.
TEST_F(Padroes, CodigoDeAtivacaoDaInstalacao)
{
    struct Caso {
        const char* ajuste;
        const char* padrao;
    };
    const Caso casos[] = {
        {"pim52049", "'pim52049'::character varying"},
        {"", ""},
        {"abc'; DROP TABLE parametros_nota; --", ""},
        {"abc 123", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.ajuste);
        SetUp();
        ajuste = QString::fromLatin1(c.ajuste);
        Sql(QStringLiteral("CREATE TABLE parametros_nota (estacao INTEGER, sat_modelo VARCHAR(45) DEFAULT 'x', sat_codigo_ativacao VARCHAR(512))"));
        executar();
        EXPECT_EQ(Padrao(QStringLiteral("parametros_nota"), QStringLiteral("sat_codigo_ativacao")), QString::fromLatin1(c.padrao));
        EXPECT_TRUE(Tabela(QStringLiteral("parametros_nota")));
    }
}

// Here an existing default is replaced: '3.10' becomes '4.00'. A column that has no default is
// left without one, so this rule moves an old value forward and does not fill a gap.
TEST_F(Padroes, LeiauteAntigoDoWebservice)
{
    struct Caso {
        const char* clausula;
        const char* padrao;
    };
    const Caso casos[] = {
        {"DEFAULT '3.10'", "'4.00'::bpchar"},
        {"DEFAULT '4.00'", "'4.00'::bpchar"},
        {"", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.clausula);
        SetUp();
        Sql(QStringLiteral("CREATE TABLE parametros_nota (estacao INTEGER, sat_modelo VARCHAR(45) DEFAULT 'x', webservice_versao CHAR(4) %1)")
                .arg(QString::fromLatin1(c.clausula)));
        executar();
        EXPECT_EQ(Padrao(QStringLiteral("parametros_nota"), QStringLiteral("webservice_versao")), QString::fromLatin1(c.padrao));
    }
}

// The statement for caimov1 fails. The other two tables must still have no default, whichever side
// of it their statements fall, so the batch has to be undone as a whole.
TEST_F(Padroes, LoteRecusadoNoMeioNaoDeixaNada)
{
    Sqls({QStringLiteral("CREATE TABLE parametros_caixa (estacao INTEGER, tipo_rec_parc VARCHAR(1))"),
          QStringLiteral("CREATE TABLE caimov1 (lancamento INTEGER, estornado CHAR(1))"),
          QStringLiteral("CREATE TABLE condicional1 (numero INTEGER, venda VARCHAR(1))")});
    // The match is on the text sent, which spells table names in upper case; a lower-case name
    // would match nothing and the batch would go through.
    executor.falha = [](const QString& s) { return s.contains(QLatin1String("CAIMOV1")); };
    Reler();
    EXPECT_THROW(passo->Executar(ctx), EDatabaseError);
    EXPECT_EQ(Padrao(QStringLiteral("parametros_caixa"), QStringLiteral("tipo_rec_parc")), QString());
    EXPECT_EQ(Padrao(QStringLiteral("condicional1"), QStringLiteral("venda")), QString());
    executor.falha = nullptr;
    executar();
    EXPECT_FALSE(Padrao(QStringLiteral("parametros_caixa"), QStringLiteral("tipo_rec_parc")).isEmpty());
    EXPECT_FALSE(Padrao(QStringLiteral("caimov1"), QStringLiteral("estornado")).isEmpty());
    EXPECT_FALSE(Padrao(QStringLiteral("condicional1"), QStringLiteral("venda")).isEmpty());
}

// Six audit columns and nivel_cliente make the seven reasons; codigo keeps its name. The row
// inserted first shows that the data goes along with the rename: id_usuario held 3, so
// id_usuario_audit must answer 3.
TEST_F(Renomes, ColunasDaAuditoriaEDoVeiculo)
{
    Sqls({QStringLiteral("CREATE TABLE tab_produtos_audit (codigo INTEGER, id INTEGER, data TIMESTAMP, acao VARCHAR(10), "
                         "detalhe VARCHAR(100), form VARCHAR(50), id_usuario INTEGER)"),
          QStringLiteral("INSERT INTO tab_produtos_audit VALUES (1, 2, now(), 'U', 'd', 'f', 3)"),
          QStringLiteral("CREATE TABLE veiculos (codigo INTEGER, nivel_cliente VARCHAR(20))")});
    Reler();
    QStringList motivos;
    EXPECT_TRUE(passo->Pendente(ctx, &motivos));
    EXPECT_EQ(motivos.size(), 7);
    passo->Executar(ctx);
    for (const char* c : {"id_audit", "data_audit", "acao_audit", "detalhe_audit", "form_audit", "id_usuario_audit"})
        EXPECT_TRUE(Coluna(QStringLiteral("tab_produtos_audit"), QString::fromLatin1(c))) << c;
    EXPECT_FALSE(Coluna(QStringLiteral("tab_produtos_audit"), QStringLiteral("id")));
    EXPECT_TRUE(Coluna(QStringLiteral("veiculos"), QStringLiteral("nivel_combustivel")));
    EXPECT_EQ(Valor(QStringLiteral("SELECT id_usuario_audit FROM tab_produtos_audit")).toInt(), 3);
    EXPECT_FALSE(passo->Pendente(ctx, nullptr));
    executor.enviados.clear();
    executar();
    EXPECT_TRUE(executor.enviados.isEmpty());
}

// Each column is judged by itself: id_audit already has its new name, data is renamed, and a
// column absent under both names, such as acao, causes neither a statement nor an error.
TEST_F(Renomes, SoOQueAindaTemONomeAntigo)
{
    Sqls({QStringLiteral("CREATE TABLE tab_produtos_audit (codigo INTEGER, id_audit INTEGER, data TIMESTAMP)")});
    executar();
    EXPECT_EQ(executor.enviados, QStringList{QStringLiteral("ALTER TABLE TAB_PRODUTOS_AUDIT RENAME COLUMN DATA TO DATA_AUDIT;")});
}

// id and id_audit both exist, and PostgreSQL refuses to rename a column to a name already taken.
// The whole batch falls with it, so data in the same table and nivel_cliente in another keep their
// old names.
TEST_F(Renomes, NomeNovoJaTomadoRecusaOLote)
{
    Sqls({QStringLiteral("CREATE TABLE tab_produtos_audit (codigo INTEGER, data TIMESTAMP, id INTEGER, id_audit INTEGER)"),
          QStringLiteral("CREATE TABLE veiculos (codigo INTEGER, nivel_cliente VARCHAR(20))")});
    Reler();
    EXPECT_THROW(passo->Executar(ctx), EDatabaseError);
    EXPECT_TRUE(Coluna(QStringLiteral("tab_produtos_audit"), QStringLiteral("data")));
    EXPECT_TRUE(Coluna(QStringLiteral("veiculos"), QStringLiteral("nivel_cliente")));
}

TEST_F(Renomes, TabelaQueNaoExiste)
{
    executar();
    EXPECT_TRUE(executor.enviados.isEmpty());
}
