// The seed step on small databases: a new database gets every seed once, however often the step
// runs; a table that users filled is left alone by its threshold; the reference seeds store their
// whole register or nothing.
#include "apoio.h"

#include "schema/passo_comum.h"
#include "schema/passo_sementes.h"
#include "shell/funcoes_sql.h"

#include <gtest/gtest.h>

using namespace esquema;
using namespace passos_teste;

namespace {

// The same twenty tables as the keys of kNovas below, in a different spelling. A seed for a new
// table needs an entry in both lists, one to create the table and one to check its rows.
const char* const kTabelas[] = {"TAB_STATUS_INVENTARIO", "PAISES", "TIPO_DOCUMENTO", "TIPO_PERDA", "TIPO_RECEITA", "TAB_CEST",
                                "SITUACAO", "SITUACAO_SERVICO", "UNIDADE_MEDIDA", "NUMEROS", "tab_status_agenda", "Especies",
                                "CIDADES", "CFOP", "CONFIGURACAO_CFOP", "MARCAS_VEICULOS", "TAB_TIPOS_COBRANCAS_PERIODO",
                                "PARCELAS", "CLIENTES", "NATUREZA"};

class Sementes : public PassoTeste {
protected:
    void SetUp() override
    {
        PassoTeste::SetUp();
        for (const char* t : kTabelas) TabelaDefinida(QString::fromLatin1(t));
        passo = PassoSementes::Carregar(PastaAlteracoes(), PastaReferencia());
    }
    void executar()
    {
        Reler();
        passo->Executar(ctx);
    }
    // Runs only the seed of that table.
    void semente(const char* tabela)
    {
        // Takes the steps of a seed one by one: Sondar counts the rows, Semear decides from that
        // count, and Semeia inserts. The loop does not stop at the first match, so if a table has
        // several seeds, each is probed after the one before it has run. Reler is not called here;
        // a test that changed the database calls it first.
        for (const Semente& s : passo->Sementes())
            if (s.tabela.compare(QString::fromLatin1(tabela), Qt::CaseInsensitive) == 0 && PassoSementes::Semear(s, PassoSementes::Sondar(ctx, s)))
                passo->Semeia(ctx, s);
    }
    std::shared_ptr<PassoSementes> passo;
};

// Rows in each table after a run on an empty database, and still after a second run. Adding or
// removing a row in the seed data means changing its number here.
const std::map<QString, int> kNovas{
    {QStringLiteral("tab_status_inventario"), 3}, {QStringLiteral("paises"), 234},     {QStringLiteral("tipo_documento"), 20},
    {QStringLiteral("tipo_perda"), 9},            {QStringLiteral("tipo_receita"), 5},  {QStringLiteral("tab_cest"), 2},
    {QStringLiteral("situacao"), 8},              {QStringLiteral("situacao_servico"), 3}, {QStringLiteral("unidade_medida"), 16},
    {QStringLiteral("numeros"), 99999},           {QStringLiteral("tab_status_agenda"), 8}, {QStringLiteral("especies"), 11},
    {QStringLiteral("cidades"), 5572},            {QStringLiteral("cfop"), 619},        {QStringLiteral("configuracao_cfop"), 1},
    {QStringLiteral("marcas_veiculos"), 34},      {QStringLiteral("tab_tipos_cobrancas_periodo"), 3},
    {QStringLiteral("parcelas"), 1},  // the plan a new customer defaults to: a fresh database sells on credit
    {QStringLiteral("clientes"), 1},  // the walk-in customer: a fresh database sells for cash without one typed
    {QStringLiteral("natureza"), 8},  // the NF-e form's first note offers the common natures of operation
};

}  // namespace

TEST_F(Sementes, BancoNovoRecebeTudoUmaVez)
{
    // The second pass finds the tables filled and must leave the counts as they are. The events
    // are cleared each time because the bar and the label appear in both passes, even when there
    // is nothing left to insert.
    for (int vez = 1; vez <= 2; ++vez) {
        SCOPED_TRACE(vez);
        tela.eventos.clear();
        executar();
        for (const auto& [tabela, linhas] : kNovas) EXPECT_EQ(Conta(tabela), linhas) << tabela.toStdString();
        EXPECT_EQ(tela.eventos, (QStringList{QStringLiteral("barra:0"), QStringLiteral("rotulo:Inserindo Registros Necessários..."),
                                             QStringLiteral("barra:90")}));
    }
    EXPECT_EQ(Valor(QStringLiteral("SELECT nome FROM paises WHERE codigo = 132")).toString(), QStringLiteral("Afeganistão"));
    // A country's name is not a key: two rows carry this one, and a seed that skipped names
    // already present would lose the second.
    EXPECT_EQ(Valor(QStringLiteral("SELECT count(*) FROM paises WHERE nome = 'Canárias Ilhas'")).toInt(), 2);
    EXPECT_EQ(Valor(QStringLiteral("SELECT documento || '/' || valor FROM tipo_documento WHERE pk = 3")).toString(),
              QStringLiteral("AUTORIZAÇÃO ESPECIAL DE FUNCIONAMENTO/39"));
    // The pk values come with gaps, so 7 must stay unused; numbering the rows with a counter would
    // fill it.
    EXPECT_FALSE(Valor(QStringLiteral("SELECT 1 FROM tipo_documento WHERE pk = 7")).isValid());
    EXPECT_EQ(Valor(QStringLiteral("SELECT string_agg(descricao, ',' ORDER BY id) FROM tab_status_inventario")).toString(),
              QStringLiteral("AGUARDANDO,EXECUTANDO,FINALIZADO"));
    EXPECT_EQ(Valor(QStringLiteral("SELECT min(numero)::text || '-' || max(numero)::text FROM numeros")).toString(), QStringLiteral("1-99999"));
    // Ordering by codigo checks the order in which the units are numbered as well as which units
    // there are.
    EXPECT_EQ(Valor(QStringLiteral("SELECT string_agg(un, ',' ORDER BY codigo) FROM unidade_medida")).toString(),
              QStringLiteral("UN,PC,LT,CX,GL,L,PCT,BRL,PAR,G,BLD,KG,RFL,RL,M,FD"));
    EXPECT_EQ(Valor(QStringLiteral("SELECT nome FROM marcas_veiculos WHERE codigo = 27")).toString(), QStringLiteral("HONDA"));
    // section keeps the first two names, so this line does not depend on the other six natures.
    EXPECT_EQ(Valor(QStringLiteral("SELECT string_agg(nome, ',' ORDER BY codigo) FROM natureza")).toString().section(u',', 0, 1),
              QStringLiteral("VENDA DE MERCADORIA,VENDA DE PRODUÇÃO DO ESTABELECIMENTO"));
    EXPECT_EQ(Valor(QStringLiteral("SELECT descricao FROM tab_cest WHERE cest = '0112200'")).toString(), QStringLiteral("Partes de indicadores de temperatura"));
    EXPECT_EQ(Valor(QStringLiteral("SELECT cfop::text || ' ' || cst_icms || ' ' || descricao_icms || ' ' || cst_pis || ' ' || icms::text FROM configuracao_cfop WHERE codigo = 1")).toString(),
              QStringLiteral("5102 400 400 - NÃO TRIBUTADA 07 0.00"));
    // The reference registers, by their rules.
    EXPECT_EQ(Valor(QStringLiteral("SELECT codigo_estado || '|' || sigla_estado || '|' || nome_uf || '|' || nome_cidade FROM cidades WHERE codigo_cidade = '1303569'")).toString(),
              QStringLiteral("13|AM|AMAZONAS |RIO PRETO DA EVA"));
    EXPECT_EQ(Valor(QStringLiteral("SELECT string_agg(codigo_cidade || ' ' || nome_cidade, ',') FROM cidades WHERE sigla_estado = 'DF'")).toString(),
              QStringLiteral("5300108 BRASILIA"));
    // A code can be longer than seven digits. A row like this one, with nine, is what a VARCHAR(7)
    // column refuses in SementeDeReferenciaTudoOuNada.
    EXPECT_EQ(Valor(QStringLiteral("SELECT nome_cidade FROM cidades WHERE codigo_cidade = '314610720'")).toString(), QStringLiteral("CACHOEIRA DO CAMPO"));
    // City names hold only A to Z, blanks and hyphens, with no blank at either end. The rule
    // covers nome_cidade alone: nome_uf is expected above with a trailing blank.
    EXPECT_EQ(Valor(QStringLiteral("SELECT count(*) FROM cidades WHERE nome_cidade ~ '[^A-Z -]' OR nome_cidade <> trim(nome_cidade)")).toInt(), 0);
    EXPECT_EQ(Valor(QStringLiteral("SELECT descricao FROM cfop WHERE cfop = 1101")).toString(), QStringLiteral("COMPRA PARA INDUSTRIALIZAÇÃO"));
    // IS DISTINCT FROM also counts NULL, which a plain <> would pass over, so each row must hold
    // exactly false.
    EXPECT_EQ(Valor(QStringLiteral("SELECT count(*) FROM cfop WHERE baixar_estoque_nfe IS DISTINCT FROM false")).toInt(), 0);
    EXPECT_EQ(Valor(QStringLiteral("SELECT count(*) FROM cfop WHERE cfop BETWEEN 6201 AND 6666")).toInt() > 0, true);
}

TEST_F(Sementes, LimiaresDeixamEmPazOQueOsUsuariosEncheram)
{
    struct Caso {
        const char* nome;
        const char* tabela;
        QStringList antes;
        int linhas;
        const char* verifica;  // a query that must answer 1 afterwards (may be empty)
    };
    // The row count decides, and the outcome differs by table. In cfop six rows are replaced by
    // the 619 and seven are left. In numeros 50000 rows are replaced, while 99999 are left even
    // though they run from 2 to 100000. In unidade_medida three units gain the 13 missing ones and
    // KG keeps the user's name, but sixteen rows gain nothing, although UN is missing.
    // situacao_servico gets its three beside the user's two, making 5. In
    // tab_tipos_cobrancas_periodo only code 2 is added.
    const Caso casos[] = {
        {"país qualquer", "paises", {"INSERT INTO paises VALUES (1, 'X')"}, 1, ""},
        {"três unidades", "unidade_medida", {"INSERT INTO unidade_medida (un, nome) VALUES ('UN', 'A'), ('KG', 'B'), ('CX', 'C')"}, 16,
         "SELECT count(*) = 1 FROM unidade_medida WHERE un = 'KG' AND nome = 'B'"},
        {"dezesseis unidades", "unidade_medida", {"INSERT INTO unidade_medida (un, nome) SELECT 'Z' || g, 'Z' FROM generate_series(1, 16) g"}, 16,
         "SELECT count(*) = 0 FROM unidade_medida WHERE un = 'UN'"},
        {"metade dos números", "numeros", {"INSERT INTO numeros SELECT generate_series(100001, 150000)"}, 99999,
         "SELECT max(numero) = 99999 FROM numeros"},
        {"números todos", "numeros", {"INSERT INTO numeros SELECT generate_series(2, 100000)"}, 99999, "SELECT max(numero) = 100000 FROM numeros"},
        {"seis CFOP", "cfop", {"INSERT INTO cfop SELECT g, 'USUARIO', true FROM generate_series(1, 5) g", "INSERT INTO cfop VALUES (5102, 'MINHA', true)"}, 619,
         "SELECT count(*) = 0 FROM cfop WHERE descricao = 'USUARIO' OR baixar_estoque_nfe"},
        {"sete CFOP", "cfop", {"INSERT INTO cfop SELECT g, 'USUARIO' FROM generate_series(1, 7) g"}, 7, ""},
        {"dois estados de serviço", "situacao_servico", {"INSERT INTO situacao_servico (codigo, situacao) VALUES (1, 'LAB'), (2, 'GAV')"}, 5, ""},
        {"oito estados da agenda", "tab_status_agenda", {"INSERT INTO tab_status_agenda (nome) SELECT 'S' || g FROM generate_series(1, 8) g"}, 8, ""},
        {"cidade qualquer", "cidades", {"INSERT INTO cidades (codigo_cidade, nome_cidade) VALUES ('1', 'X')"}, 1, ""},
        {"perfil fiscal", "configuracao_cfop", {"INSERT INTO configuracao_cfop (cfop, cst_icms, cst_ipi, cst_pis, cst_cofins) VALUES (5405, '500', '99', '07', '07')"}, 1, ""},
        {"período que falta", "tab_tipos_cobrancas_periodo", {"INSERT INTO tab_tipos_cobrancas_periodo VALUES (1, 'MEU', 31), (3, 'ANO', 360)"}, 3,
         "SELECT count(*) = 1 FROM tab_tipos_cobrancas_periodo WHERE codigo = 2 AND descricao = 'TRIMESTRAL'"},
        {"espécie qualquer", "especies", {"INSERT INTO especies (nome) VALUES ('AVES')"}, 1, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        SetUp();
        Sqls(c.antes);
        Reler();
        semente(c.tabela);
        EXPECT_EQ(Conta(QString::fromLatin1(c.tabela)), c.linhas);
        if (*c.verifica) {
            EXPECT_TRUE(Valor(QString::fromLatin1(c.verifica)).toBool()) << c.verifica;
        }
    }
}

// With 5000 rows in the table the probe answers 8: it stops at its limit instead of counting
// everything. That is enough to decide, since this seed already leaves a table of seven rows
// alone.
TEST_F(Sementes, SondaLeNoMaximoOLimite)
{
    Sql(QStringLiteral("INSERT INTO cfop SELECT generate_series(1, 5000), 'X'"));
    for (const Semente& s : passo->Sementes())
        if (s.tabela == QLatin1String("CFOP")) {
            EXPECT_EQ(PassoSementes::Sondar(ctx, s), 8);
        }
}

// A reference seed goes in one statement: when it fails, no row of it is stored, and the next run
// seeds the table again.
TEST_F(Sementes, SementeDeReferenciaTudoOuNada)
{
    // PostgreSQL raises an error when a stored value is too long for its column; it does not cut
    // it. Each seed therefore fails although some of its rows would fit, such as the city 5300108
    // in seven characters. The two rows put in cfop are below its threshold, so its seed still
    // runs.
    Sqls({QStringLiteral("ALTER TABLE cidades ALTER COLUMN codigo_cidade TYPE VARCHAR(7)"),
          QStringLiteral("ALTER TABLE cfop ALTER COLUMN descricao TYPE VARCHAR(100)"),
          QStringLiteral("INSERT INTO cfop (cfop, descricao) VALUES (1, 'A'), (2, 'B')")});
    Reler();
    EXPECT_THROW(semente("CIDADES"), EDatabaseError);
    EXPECT_EQ(Conta(QStringLiteral("cidades")), 0);
    EXPECT_THROW(semente("CFOP"), EDatabaseError);
    // Zero and not two: the rows inserted above were cleared before the seed's own went in, and
    // the clearing stands when the insert fails. An empty table is below the threshold, so the
    // next run tries again.
    EXPECT_EQ(Conta(QStringLiteral("cfop")), 0);

    Sqls({QStringLiteral("ALTER TABLE cidades ALTER COLUMN codigo_cidade TYPE VARCHAR(15)"),
          QStringLiteral("ALTER TABLE cfop ALTER COLUMN descricao TYPE VARCHAR(400)")});
    // The same step object is used again, so a failed seed must leave nothing in it that stops a
    // second attempt.
    semente("CIDADES");
    semente("CFOP");
    EXPECT_EQ(Conta(QStringLiteral("cidades")), 5572);
    EXPECT_EQ(Conta(QStringLiteral("cfop")), 619);
}
