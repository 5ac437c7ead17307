// Whole migration runs with the steps after the column pass: a new database, and a database as an
// older installation has it (base tables with their old column types, older creation statements,
// obsolete columns and keys, old names, user rows), reach the same schema; the seed rows are there
// once after two runs; a batch refused in the middle of a run is done by the next.
#include "apoio.h"

#include "schema/passo_comum.h"
#include "schema/passo_etapas.h"
#include "shell/funcoes_sql.h"
#include "support/testdb.h"

#include <QSet>
#include <QSqlQuery>
#include <QUuid>
#include <gtest/gtest.h>

using namespace esquema;
using namespace passos_teste;

namespace {

struct BancoDoPasso {
    qvrtest::DbParams params;
    QString conexao;
    QSqlDatabase db;
    explicit BancoDoPasso(const QString& nome)
    {
        params = qvrtest::createDatabase(nome, false);
        conexao = QStringLiteral("passos_") + QUuid::createUuid().toString(QUuid::Id128);
        db = qvrtest::openConnection(conexao, &params);
        Sql(QStringLiteral("SET client_min_messages TO warning"), db);
    }
    ~BancoDoPasso()
    {
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(conexao);
    }
};

// The start-up's check and, when behind, the run, with the steps of this subsystem.
Verificacao migrarPassos(QSqlDatabase db, Executor* executor = nullptr, const QString& estacao = QStringLiteral("1"))
{
    Migracao m(Defs(), db, estacao);
    InstalarPassos(m.etapas);
    m.DefinirExecutor(executor);
    const Verificacao v = m.Verificar();
    if (v.atrasado) m.Executar();
    return v;
}

QStringList linhas(QSqlDatabase db, const QString& sql)
{
    QStringList out;
    QSqlQuery q(db);
    funcoes::Executa(q, sql);
    while (q.next()) out << q.value(0).toString();
    return out;
}

// The schema as a sorted list of lines: every column with its type, nullability and default, every
// unique index and foreign key by their columns, every view. Work tables of stations and audit
// copies (made by the screens, not by the migration) are left out.
QStringList esquemaDe(QSqlDatabase db)
{
    const QString fora = QStringLiteral("c.relname !~ '_[0-9]+$' AND c.relname NOT LIKE 'tab\\_%\\_audit'");
    QStringList l = linhas(db, QStringLiteral("SELECT c.relname || '.' || a.attname || ' ' || format_type(a.atttypid, a.atttypmod) || "
                                              "CASE WHEN a.attnotnull THEN ' NOT NULL' ELSE '' END || "
                                              "coalesce(' DEFAULT ' || pg_get_expr(d.adbin, d.adrelid), '') "
                                              "FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
                                              "JOIN pg_attribute a ON a.attrelid = c.oid AND a.attnum > 0 AND NOT a.attisdropped "
                                              "LEFT JOIN pg_attrdef d ON d.adrelid = c.oid AND d.adnum = a.attnum "
                                              "WHERE n.nspname = 'public' AND c.relkind = 'r' AND %1")
                                   .arg(fora));
    l << linhas(db, QStringLiteral("SELECT c.relname || ' ' || CASE WHEN x.indisprimary THEN 'PRIMARY' ELSE 'UNIQUE' END || ' (' || "
                                   "(SELECT string_agg(a.attname, ',' ORDER BY a.attname) FROM pg_attribute a "
                                   " WHERE a.attrelid = c.oid AND a.attnum = ANY (x.indkey::int2[])) || ')' "
                                   "FROM pg_index x JOIN pg_class c ON c.oid = x.indrelid JOIN pg_namespace n ON n.oid = c.relnamespace "
                                   "WHERE n.nspname = 'public' AND x.indisunique AND %1")
                        .arg(fora));
    l << linhas(db, QStringLiteral("SELECT c.relname || ' FK (' || (SELECT string_agg(a.attname, ',' ORDER BY k.o) FROM "
                                   "unnest(con.conkey) WITH ORDINALITY k(n, o) JOIN pg_attribute a ON a.attrelid = c.oid AND a.attnum = k.n) "
                                   "|| ') ' || pg_get_constraintdef(con.oid) "
                                   "FROM pg_constraint con JOIN pg_class c ON c.oid = con.conrelid JOIN pg_namespace n ON n.oid = c.relnamespace "
                                   "WHERE n.nspname = 'public' AND con.contype = 'f' AND %1")
                        .arg(fora));
    l << linhas(db, QStringLiteral("SELECT 'VIEW ' || viewname FROM pg_views WHERE schemaname = 'public'"));
    l.sort();
    return l;
}

// The keys of the NF-e tables by name (the schema above compares them by their columns).
QStringList chavesNfe(QSqlDatabase db)
{
    QStringList l = linhas(db, QStringLiteral("SELECT c.relname || ' ' || con.conname FROM pg_constraint con JOIN pg_class c ON c.oid = con.conrelid "
                                              "WHERE c.relname IN ('nota1','nota2','nota3','nota4','nota_volumes','nota_referenciadas',"
                                              "'correcao_nfe','parametros_nota','retirada_produto_lote','caimov2') AND con.contype IN ('p','f')"));
    l.sort();
    return l;
}

QString diferencaDosPassos(const QStringList& a, const QStringList& b)
{
    const QSet<QString> sa(a.begin(), a.end()), sb(b.begin(), b.end());
    QStringList s;
    for (const QString& x : a)
        if (!sb.contains(x)) s << QStringLiteral("- ") + x;
    for (const QString& x : b)
        if (!sa.contains(x)) s << QStringLiteral("+ ") + x;
    return s.mid(0, 60).join(QLatin1Char('\n'));
}

// A table as an older release made it: the columns of its creation statement (or of the initial
// database) and the added columns that the type-change step widens, with the types they had, their
// clauses without references, and the table keys whose columns it has.
QString criacaoAntiga(const TabelaDef& t)
{
    QStringList partes;
    QSet<QString> colunas;
    for (const ColunaDef& c : t.colunas) {
        if (c.origem == Origem::Adicionada && c.tipoAnterior.isEmpty()) continue;
        partes << c.nome + QLatin1Char(' ') + (c.tipoAnterior.isEmpty() ? c.tipo : c.tipoAnterior) +
                      (c.clausulaSemReferencia.isEmpty() ? QString() : QLatin1Char(' ') + c.clausulaSemReferencia);
        colunas.insert(c.nome.toLower());
    }
    for (const ChaveDef& k : t.chaves) {
        if (k.tipo == ChaveDef::Estrangeira) continue;
        bool tem = true;
        for (const QString& c : k.colunas) tem = tem && colunas.contains(c.trimmed().toLower());
        if (tem) partes << k.texto;
    }
    return QStringLiteral("CREATE TABLE %1 (%2)").arg(t.NomeBanco(QStringLiteral("1")), partes.join(QStringLiteral(", ")));
}

// The database of an older installation: the base tables and the first part of the creation list
// in their older form, the NF-e tables with their single-column keys, obsolete tables, columns and
// keys, old column names, and the rows its users entered.
void instalacaoAntiga(QSqlDatabase db)
{
    QSet<QString> feitas;
    for (const TabelaDef& t : Defs().Tabelas())
        if (t.tipo == TipoTabela::Base) {
            Sql(criacaoAntiga(t), db);
            feitas.insert(t.nome.toLower());
        }
    const QStringList& ordem = Defs().OrdemCriacao();
    for (int i = 0; i < ordem.size() * 2 / 3; ++i) {
        const TabelaDef* t = Defs().Tabela(ordem[i]);
        if (!t || t->tipo != TipoTabela::Criada || feitas.contains(t->nome.toLower())) continue;
        Sql(criacaoAntiga(*t), db);
        feitas.insert(t->nome.toLower());
    }
    for (const char* t : {"NOTA1", "NOTA2", "NOTA3", "NOTA4", "NOTA_VOLUMES", "NOTA_REFERENCIADAS", "CORRECAO_NFE", "PARAMETROS_NOTA"})
        ASSERT_TRUE(feitas.contains(QString::fromLatin1(t).toLower())) << t;
    Sqls({// Single-column keys and references to NOTA1 (NUMERO), as the creation statements made them.
          QStringLiteral("ALTER TABLE nota1 ADD PRIMARY KEY (numero)"),
          QStringLiteral("ALTER TABLE nota2 ADD PRIMARY KEY (pk)"), QStringLiteral("ALTER TABLE nota3 ADD PRIMARY KEY (pk)"),
          QStringLiteral("ALTER TABLE nota4 ADD PRIMARY KEY (pk)"), QStringLiteral("ALTER TABLE nota_volumes ADD PRIMARY KEY (codigo)"),
          QStringLiteral("ALTER TABLE nota_referenciadas ADD PRIMARY KEY (codigo)"), QStringLiteral("ALTER TABLE correcao_nfe ADD PRIMARY KEY (pk)"),
          QStringLiteral("ALTER TABLE parametros_nota ADD PRIMARY KEY (estacao)"),
          QStringLiteral("ALTER TABLE nota2 ADD FOREIGN KEY (numero) REFERENCES nota1(numero) ON UPDATE CASCADE ON DELETE CASCADE"),
          QStringLiteral("ALTER TABLE nota3 ADD FOREIGN KEY (numero) REFERENCES nota1(numero) ON UPDATE CASCADE ON DELETE CASCADE"),
          QStringLiteral("ALTER TABLE nota4 ADD FOREIGN KEY (numero) REFERENCES nota1(numero)"),
          QStringLiteral("ALTER TABLE nota_volumes ADD FOREIGN KEY (numero) REFERENCES nota1(numero)"),
          QStringLiteral("ALTER TABLE nota_referenciadas ADD FOREIGN KEY (numero) REFERENCES nota1(numero)"),
          QStringLiteral("ALTER TABLE correcao_nfe ADD FOREIGN KEY (numero_nota) REFERENCES nota1(numero)"),
          QStringLiteral("ALTER TABLE nota2 ADD FOREIGN KEY (codigo_produto) REFERENCES produtos(codigo)"),
          QStringLiteral("ALTER TABLE produtos_estoque ADD FOREIGN KEY (codigo_produto) REFERENCES produtos(codigo) ON DELETE CASCADE ON UPDATE CASCADE"),
          QStringLiteral("ALTER TABLE vendas2 ADD FOREIGN KEY (aliquota) REFERENCES aliquotas(aliquota)"),
          QStringLiteral("ALTER TABLE caimov2 ADD FOREIGN KEY (lanc_receber) REFERENCES receber(lancamento)"),
          // Obsolete tables and columns.
          QStringLiteral("CREATE TABLE produto_cor (codigo INTEGER, cor VARCHAR(20))"),
          QStringLiteral("CREATE TABLE produto_tamanho (codigo INTEGER, tamanho VARCHAR(3))"),
          QStringLiteral("CREATE TABLE nota_volume (codigo INTEGER)"),
          QStringLiteral("ALTER TABLE vendas3 ADD COLUMN nosso_numero VARCHAR(20), ADD COLUMN cedente VARCHAR(60), ADD COLUMN carteira VARCHAR(3), "
                         "ADD COLUMN instrucao1 VARCHAR(80)"),
          QStringLiteral("ALTER TABLE configuracao_cfop ADD COLUMN ddescricao_ipi_entrada VARCHAR(100), ADD COLUMN cfop_entrada NUMERIC(8,0), "
                         "ADD COLUMN porc_subst_entrada NUMERIC(6,2)"),
          QStringLiteral("ALTER TABLE contas ADD COLUMN codigo_banco VARCHAR(3)"),
          // Old names: the vehicle's fuel level and the product audit copy of an earlier release.
          QStringLiteral("ALTER TABLE veiculos RENAME COLUMN nivel_combustivel TO nivel_cliente"),
          QStringLiteral("CREATE TABLE tab_produtos_audit (codigo BIGINT, nome VARCHAR(45), grupo VARCHAR(25), nome_fornecedor VARCHAR(60), "
                         "id SERIAL PRIMARY KEY, data TIMESTAMP DEFAULT now(), acao CHAR(1), detalhe VARCHAR(1000), form VARCHAR(100), id_usuario INTEGER)"),
          // This station's sale work table, a copy of the old VENDAS1 with an unsaved sale, and another station's.
          QStringLiteral("CREATE TABLE tmpvendas1_1 AS SELECT * FROM vendas1"),
          QStringLiteral("CREATE TABLE tmpvendas1_2 AS SELECT * FROM vendas1"),
          // Rows of the users.
          QStringLiteral("INSERT INTO cidades (codigo_estado, sigla_estado, nome_uf, codigo_cidade, nome_cidade) VALUES "
                         "(41, 'PR', 'PARANA ', '4108551', 'DOY MOREIRA'), (33, 'RJ', 'RIO DE JANEIRO ', '3301009', 'CAMPOS')"),
          QStringLiteral("INSERT INTO cfop (cfop, descricao) VALUES (5102, 'VENDA'), (5405, 'VENDA ST'), (1102, 'COMPRA')"),
          QStringLiteral("INSERT INTO tipo_perda (codigo, perda, valor) VALUES (1, 'FURTO', 1)"),
          QStringLiteral("INSERT INTO produtos (codigo, nome, un) VALUES (1, 'PARAFUSO', 'UN')"),
          QStringLiteral("INSERT INTO tmpvendas1_1 (numero, obs1) VALUES (5, 'em aberto'), (5, 'em aberto')"),
          QStringLiteral("INSERT INTO tmpvendas1_2 (numero) VALUES (5), (5)"),
          QStringLiteral("INSERT INTO nota1 (numero) VALUES (7)"), QStringLiteral("INSERT INTO nota2 (pk, numero, codigo_produto) VALUES (1, 7, 1)"),
          QStringLiteral("INSERT INTO parametros_nota (estacao) VALUES (1)")},
         db);
}

}  // namespace

TEST(MigracaoPassos, BancoNovoDuasVezesComAsSementesUmaVez)
{
    BancoDoPasso b(QStringLiteral("novo"));
    EXPECT_TRUE(migrarPassos(b.db).atrasado);
    const Verificacao v = migrarPassos(b.db);
    EXPECT_FALSE(v.atrasado) << v.diferencas.join(QLatin1Char('\n')).toStdString();
    struct Caso {
        const char* tabela;
        int linhas;
    };
    const Caso casos[] = {
        {"tab_status_inventario", 3}, {"paises", 234}, {"tipo_documento", 20}, {"tipo_perda", 9}, {"tipo_receita", 5},
        {"tab_cest", 2}, {"situacao", 8}, {"situacao_servico", 3}, {"unidade_medida", 16}, {"numeros", 99999},
        {"tab_status_agenda", 8}, {"especies", 11}, {"cidades", 5572}, {"cfop", 619}, {"configuracao_cfop", 1},
        {"marcas_veiculos", 34}, {"tab_tipos_cobrancas_periodo", 3}, {"cores", 1}, {"tamanhos", 1}, {"parcelas", 1}, {"clientes", 1},
    };
    // A third run, forced although the schema is current, adds no row either.
    Migracao m(Defs(), b.db, QStringLiteral("1"));
    InstalarPassos(m.etapas);
    m.Verificar();
    m.Executar();
    for (const Caso& c : casos) EXPECT_EQ(Conta(QString::fromLatin1(c.tabela), b.db), c.linhas) << c.tabela;
    EXPECT_TRUE(Visao(QStringLiteral("vw_receitasfixas"), b.db));
    EXPECT_EQ(Padrao(QStringLiteral("parametros_nota"), QStringLiteral("webservice_versao"), b.db), QStringLiteral("'4.00'::bpchar"));
    EXPECT_EQ(Padrao(QStringLiteral("condicional1"), QStringLiteral("venda"), b.db).left(3), QStringLiteral("'N'"));
    for (const char* k : {"new_nota1_pkey", "new_nota2_pkey", "new_nota_volumes_numero_fkey", "new_parametros_nota_pkey", "new_retirada_produto_lote_fkey"})
        EXPECT_TRUE(Valor(QStringLiteral("SELECT 1 FROM pg_constraint WHERE conname = '%1'").arg(QString::fromLatin1(k)), b.db).isValid()) << k;
    EXPECT_FALSE(Valor(QStringLiteral("SELECT 1 FROM pg_constraint WHERE conname IN ('nota2_codigo_produto_fkey', 'produtos_estoque_codigo_produto_fkey')"), b.db).isValid());
}

TEST(MigracaoPassos, InstalacaoAntigaChegaAoEsquemaDeUmaNova)
{
    BancoDoPasso nova(QStringLiteral("nova"));
    migrarPassos(nova.db);
    BancoDoPasso antiga(QStringLiteral("antiga"));
    instalacaoAntiga(antiga.db);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    const QStringList novo = esquemaDe(nova.db);
    EXPECT_GT(novo.size(), 3000);
    const QStringList antes = esquemaDe(antiga.db);
    const QSet<QString> sNovo(novo.begin(), novo.end());
    int diferentes = 0;
    for (const QString& x : antes) diferentes += sNovo.contains(x) ? 0 : 1;
    EXPECT_GT(diferentes, 100);  // old types, obsolete columns, missing tables and columns
    EXPECT_TRUE(migrarPassos(antiga.db).atrasado);
    const Verificacao v = migrarPassos(antiga.db);
    EXPECT_FALSE(v.atrasado) << v.diferencas.join(QLatin1Char('\n')).toStdString();

    EXPECT_EQ(esquemaDe(antiga.db), novo) << diferencaDosPassos(novo, esquemaDe(antiga.db)).toStdString();
    EXPECT_EQ(chavesNfe(antiga.db), chavesNfe(nova.db)) << diferencaDosPassos(chavesNfe(nova.db), chavesNfe(antiga.db)).toStdString();

    // What belongs to this station and to earlier releases.
    EXPECT_EQ(Conta(QStringLiteral("tmpvendas1_1"), antiga.db), 0);
    EXPECT_TRUE(Restricao(QStringLiteral("tmpvendas1_1"), QStringLiteral("tmpvendas1_1_pkey"), antiga.db));
    EXPECT_EQ(Tipo(QStringLiteral("tmpvendas1_1"), QStringLiteral("obs1"), antiga.db), QStringLiteral("character varying(96)"));
    EXPECT_EQ(Conta(QStringLiteral("tmpvendas1_2"), antiga.db), 2);
    EXPECT_EQ(Tipo(QStringLiteral("tmpvendas1_2"), QStringLiteral("obs1"), antiga.db), QStringLiteral("character varying(40)"));
    for (const char* c : {"id_audit", "data_audit", "acao_audit", "detalhe_audit", "form_audit", "id_usuario_audit"})
        EXPECT_TRUE(Coluna(QStringLiteral("tab_produtos_audit"), QString::fromLatin1(c), antiga.db)) << c;
    EXPECT_EQ(Tipo(QStringLiteral("tab_produtos_audit"), QStringLiteral("grupo"), antiga.db), QStringLiteral("character varying(50)"));

    // The users' rows: kept where a threshold protects them, corrected where a correction applies.
    EXPECT_EQ(Conta(QStringLiteral("tipo_perda"), antiga.db), 1);
    EXPECT_EQ(Conta(QStringLiteral("paises"), antiga.db), 234);
    EXPECT_EQ(Conta(QStringLiteral("cidades"), antiga.db), 2);
    EXPECT_EQ(Valor(QStringLiteral("SELECT string_agg(nome_cidade, ',' ORDER BY codigo_cidade) FROM cidades"), antiga.db).toString(),
              QStringLiteral("CAMPOS DOS GOYTACAZES,GODOY MOREIRA"));
    EXPECT_EQ(Conta(QStringLiteral("cfop"), antiga.db), 619);
    EXPECT_EQ(Valor(QStringLiteral("SELECT webservice_versao FROM parametros_nota"), antiga.db).toString(), QStringLiteral("4.00"));
    EXPECT_EQ(Valor(QStringLiteral("SELECT codigo_perfil_fiscal || '/' || codigo_perfil_fiscal_sat FROM produtos"), antiga.db).toString(), QStringLiteral("1/1"));
    EXPECT_EQ(Valor(QStringLiteral("SELECT numero || '/' || loja FROM nota2"), antiga.db).toString(), QStringLiteral("7/1"));
}

// A batch refused in the middle (here the key batch, by the executor) ends the run; what it held is
// not there; the next run does it and the schema ends as a new one's.
TEST(MigracaoPassos, FalhaNoMeioDeUmLoteERetomada)
{
    BancoDoPasso nova(QStringLiteral("nova2"));
    migrarPassos(nova.db);
    BancoDoPasso antiga(QStringLiteral("antiga2"));
    instalacaoAntiga(antiga.db);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    ExecutorTeste falha;
    falha.falha = [](const QString& s) { return s.contains(QLatin1String("NEW_NOTA3_PKEY")); };
    EXPECT_THROW(migrarPassos(antiga.db, &falha), EDatabaseError);
    EXPECT_FALSE(Restricao(QStringLiteral("nota1"), QStringLiteral("nota1_pkey"), antiga.db));  // batch 1 stands
    EXPECT_FALSE(Restricao(QStringLiteral("nota1"), QStringLiteral("new_nota1_pkey"), antiga.db));
    EXPECT_FALSE(Restricao(QStringLiteral("parametros_nota"), QStringLiteral("new_parametros_nota_pkey"), antiga.db));
    EXPECT_FALSE(Restricao(QStringLiteral("tmpvendas1_1"), QStringLiteral("tmpvendas1_1_pkey"), antiga.db));

    const Verificacao v = migrarPassos(antiga.db);
    EXPECT_TRUE(v.atrasado);
    EXPECT_FALSE(migrarPassos(antiga.db).atrasado);
    EXPECT_EQ(esquemaDe(antiga.db), esquemaDe(nova.db)) << diferencaDosPassos(esquemaDe(nova.db), esquemaDe(antiga.db)).toStdString();
    EXPECT_TRUE(Restricao(QStringLiteral("tmpvendas1_1"), QStringLiteral("tmpvendas1_1_pkey"), antiga.db));
}
