// The table definitions as data: the files shipped in data/schema and the reader's checks.
#include "apoio_esquema.h"
#include "schema/definicoes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <map>

using namespace esquema;

namespace {

// Hands out a reference to the shared definitions instead of a copy. The tests keep TabelaDef and
// ColunaDef pointers into this object and one of them compares two such pointers for identity, so
// a copy made at each call would leave those pointers dangling and break the comparison.
const Definicoes& dados() { return apoio::defs(); }

// A folder with one table file and an order.txt, for the reader's error cases.
struct PastaTeste {
    // QTemporaryDir deletes the folder when the struct goes out of scope, so a PastaTeste must
    // stay alive until Carregar has returned.
    QTemporaryDir dir;
    // The default order has both section headers and no names, so it gives the reader nothing to
    // refuse and the error a case expects comes from a.tbl. A test of order.txt passes its own
    // text instead.
    explicit PastaTeste(const QString& tabelas, const QString& ordem = QStringLiteral("[creation]\n[columns]\n"))
    {
        // The tables folder has to exist before the first grava: QFile::open creates a file but
        // not its parent folders.
        QDir(dir.path()).mkpath(QStringLiteral("tables"));
        grava(QStringLiteral("tables/a.tbl"), tabelas);
        grava(QStringLiteral("order.txt"), ordem);
    }
    // A void method of its own because ASSERT_TRUE returns from the function it stands in, which a
    // constructor does not allow. When the open fails the test is marked as failed, but the
    // constructor still goes on to its next step.
    void grava(const QString& nome, const QString& texto)
    {
        QFile f(QDir(dir.path()).filePath(nome));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The text goes out as UTF-8. The QFile is closed and flushed when it leaves scope here,
        // so the content is on disk before the reader opens it.
        f.write(texto.toUtf8());
    }
};

}  // namespace

TEST(Definicoes, PastaPadraoFicaNaFonte)
{
    // Checked first because an empty variable would make QDir stand for the current folder, and
    // the comparison below would then be made against a relative path that says nothing about the
    // source tree.
    ASSERT_FALSE(qEnvironmentVariable("QVR_SOURCE_DIR").isEmpty());
    EXPECT_EQ(Definicoes::PastaPadrao(), QDir(qEnvironmentVariable("QVR_SOURCE_DIR")).filePath(QStringLiteral("data/schema")));
}

TEST(Definicoes, ContagensPorArquivo)
{
    // These are exact counts: a table or column added to one of the listed files, or taken from
    // it, needs its number changed here in the same step.
    struct Caso {
        const char* arquivo;
        int tabelas;
        int colunas;
    };
    // The seven files add up to 144 tables and 2047 columns. The lower bounds at the end of the
    // test ask for 240 and 3400, so at least 96 tables and 1353 columns have to come from other
    // files of the folder.
    const Caso casos[] = {
        {"vendas.tbl", 39, 587}, {"caixa.tbl", 14, 252}, {"financeiro.tbl", 23, 330},
        {"produtos.tbl", 36, 406}, {"entradas.tbl", 11, 185}, {"cadastros.tbl", 20, 286}, {"legado.tbl", 1, 1},
    };
    std::map<QString, std::pair<int, int>> conta;
    for (const TabelaDef& t : dados().Tabelas()) {
        // operator[] starts an unseen file at {0, 0}. The key is the bare file name, without the
        // tables folder, as the rows above write it.
        auto& c = conta[t.arquivo];
        c.first += 1;
        c.second += t.colunas.size();
    }
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.arquivo);
        // A listed file that gave no table is read here as a count of zero, so it shows up as an
        // ordinary mismatch under its own name.
        EXPECT_EQ(conta[QString::fromLatin1(c.arquivo)].first, c.tabelas);
        EXPECT_EQ(conta[QString::fromLatin1(c.arquivo)].second, c.colunas);
    }
    // Both halves of the schema together.
    EXPECT_GE(dados().Tabelas().size(), 240);
    // Lower bounds and not equalities, so files that have no row above can grow without a change
    // to this test.
    EXPECT_GE(dados().TotalColunas(), 3400);
}

TEST(Definicoes, LinhasExatas)
{
    // One expected column, field by field: era is compared with tipoAnterior, the type the column
    // had before, and adicao with the separate text for adding it later. An empty string in either
    // means the definition gives none.
    struct Caso {
        const char* tabela;
        const char* coluna;
        const char* tipo;
        const char* clausula;
        Origem origem;
        const char* era;
        const char* adicao;
    };
    // The rows cover the combinations a definition can hold. VENDAS1.OBS1 ends as VARCHAR(96) and
    // was VARCHAR(40), while VENDAS2_KIT.QTD has no clause when created but is added as
    // NUMERIC(14,2) DEFAULT 1, so that default must appear in adicao and not in clausula. Some
    // names are written in another case on purpose, since the lookup ignores it.
    const Caso casos[] = {
        {"VENDAS1", "NUMERO", "SERIAL", "PRIMARY KEY", Origem::Base, "", ""},
        {"vendas1", "obs1", "VARCHAR(96)", "", Origem::Adicionada, "VARCHAR(40)", ""},
        {"VENDAS1", "ESTACAO", "INTEGER", "NOT NULL DEFAULT 1", Origem::Adicionada, "", ""},
        {"VENDAS1", "COMISSAO", "NUMERIC(6,2)", "", Origem::Base, "", ""},
        {"VENDAS4", "NUMERO", "INTEGER", "REFERENCES VENDAS1(NUMERO) ON UPDATE CASCADE ON DELETE CASCADE", Origem::Criacao, "", ""},
        {"VENDAS2", "CODIGO_CFOP", "INTEGER", "REFERENCES configuracao_cfop(codigo)", Origem::Adicionada, "", ""},
        {"VENDAS2_KIT", "QTD", "NUMERIC(14,2)", "", Origem::Criacao, "", "NUMERIC(14,2) DEFAULT 1"},
        {"PARCELAS", "PARC36", "NUMERIC(3,0)", "", Origem::Adicionada, "", ""},
        {"TAB_FORMAS_PAGAMENTOS", "ID_GRUPO_FORMA_PAGAMENTO", "INTEGER", "NOT NULL REFERENCES TAB_GRUPOS_FORMAS_PAGAMENTOS(ID)",
         Origem::Criacao, "", ""},
        {"LOG", "OPERACAO", "VARCHAR(10485760)", "", Origem::Criacao, "VARCHAR", ""},
        {"TMPCAIMOV5_*", "NOME_CLIENTE", "VARCHAR(100)", "", Origem::Adicionada, "VARCHAR(60)", ""},
        {"TMPCAIMOV4_*", "PK", "SERIAL", "NOT NULL PRIMARY KEY", Origem::Criacao, "", ""},
        {"LANCAMENTOS_BANCO", "DATA_CHEQUE", "DATE", "NOT NULL", Origem::Criacao, "", "DATE"},
        {"BOLETOS", "SACADO_NOME", "VARCHAR(100)", "", Origem::Criacao, "VARCHAR(45)", ""},
        {"cheques_pre", "conta", "BIGINT", "", Origem::Base, "", ""},
        {"PRODUTOS", "codigo", "BIGINT", "PRIMARY KEY", Origem::Base, "", ""},
        {"PRODUTOS", "CLASSIFICA_ORIGEM", "VARCHAR(150)", "DEFAULT '0 - Nacional, exceto as indicadas nos códigos 3 a 5;'",
         Origem::Adicionada, "", ""},
        {"PRODUTOS", "GENERO", "VARCHAR(2)", "REFERENCES genero(codigo) ON UPDATE CASCADE ON DELETE CASCADE", Origem::Adicionada, "", ""},
        {"PRODUTOS_ESTOQUE", "CODIGO_PRODUTO", "BIGINT", "NOT NULL", Origem::Criacao, "", ""},
        {"PRODUTO_GRADE", "QTD", "NUMERIC(10,4)", "", Origem::Criacao, "INTEGER", ""},
        {"ENTRAD2", "ML", "NUMERIC(14,2)", "", Origem::Adicionada, "NUMERIC(6,2)", ""},
        {"VEICULOS", "NOME_CLIENTE", "VARCHAR(100)", "", Origem::Criacao, "", "VARCHAR(200)"},
        {"VENDEDORES", "SENHA", "VARCHAR(512)", "", Origem::Adicionada, "VARCHAR(16)", ""},
        {"VENDEDORES", "SENHAFP", "VARCHAR(512)", "", Origem::Adicionada, "VARCHAR(8)", ""},
        {"CLIENTES", "ACEITAR_CHEQUE", "BOOLEAN", "DEFAULT 'N'", Origem::Adicionada, "", ""},
        {"TMPLOTE_*", "qtd", "NUMERIC(10,4)", "", Origem::Adicionada, "", ""},
        {"TMPGRADE_*", "qtd", "NUMERIC(10,4)", "", Origem::Base, "INTEGER", ""},
        {"TMPVENDAS2_*", "valor_un", "NUMERIC(14,5)", "", Origem::Base, "", ""},
        {"TAB_PRODUTOS_AUDIT", "NOME_FORNECEDOR", "VARCHAR(200)", "", Origem::Criacao, "", ""},
        {"ATUALIZABD", "CAMPOALTERADO", "VARCHAR(10485760)", "", Origem::Base, "", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.tabela) + "." + c.coluna);
        const TabelaDef* t = dados().Tabela(QString::fromUtf8(c.tabela));
        // ASSERT leaves the whole test at the first missing table or column, because the pointer
        // is used right below. The value checks are EXPECT, so several wrong fields of one column
        // are reported together.
        ASSERT_NE(t, nullptr);
        const ColunaDef* col = t->coluna(QString::fromUtf8(c.coluna));
        ASSERT_NE(col, nullptr);
        EXPECT_EQ(col->tipo, QString::fromUtf8(c.tipo));
        // Read as UTF-8 because one expected default holds accented letters (the one of
        // CLASSIFICA_ORIGEM), which Latin-1 would turn into other characters.
        EXPECT_EQ(col->clausula, QString::fromUtf8(c.clausula));
        EXPECT_EQ(col->origem, c.origem);
        EXPECT_EQ(col->tipoAnterior, QString::fromUtf8(c.era));
        EXPECT_EQ(col->adicao, QString::fromUtf8(c.adicao));
    }
}

TEST(Definicoes, ChavesDeTabela)
{
    const TabelaDef* r = dados().Tabela(QStringLiteral("RETIRADA_PRODUTO_LOTE"));
    ASSERT_NE(r, nullptr);
    // The order of the key's columns counts, since QStringList equality compares position by
    // position.
    EXPECT_EQ(r->ChavePrimaria(), (QStringList{"LOJA", "NUMERO", "PK_LOTE", "CODIGO_PRODUTO"}));
    const QList<Referencia> refs = r->Referencias();
    // The size is asserted before refs[0] is used, as indexing an empty list is not allowed.
    ASSERT_EQ(refs.size(), 1);
    EXPECT_EQ(refs[0].nome, QStringLiteral("NEW_RETIRADA_PRODUTO_LOTE_FKEY"));
    EXPECT_EQ(refs[0].colunas, (QStringList{"NUMERO", "LOJA"}));
    EXPECT_EQ(refs[0].tabela, QStringLiteral("NOTA1"));
    // Local and target columns pair up by position: NUMERO points to NUMERO and LOJA to LOJA.
    // Reordering one list without the other would change what the key means.
    EXPECT_EQ(refs[0].colunasAlvo, (QStringList{"NUMERO", "LOJA"}));

    const TabelaDef* v = dados().Tabela(QStringLiteral("vendas6"));
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->ChavePrimaria(), QStringList{"PK"});
    const ColunaDef* serv = v->coluna(QStringLiteral("CODIGO_SERVICO"));
    ASSERT_NE(serv, nullptr);
    EXPECT_EQ(serv->referencia.tabela, QStringLiteral("servicos"));
    EXPECT_EQ(serv->referencia.acoes, QStringLiteral("ON UPDATE CASCADE ON DELETE CASCADE"));
    // Definicao(false) leaves the REFERENCES part out, so a table can be created before the one it
    // points to. The reference is then stated apart, as the FOREIGN KEY clause checked next.
    EXPECT_EQ(serv->Definicao(false), QStringLiteral("CODIGO_SERVICO INTEGER"));
    EXPECT_EQ(serv->referencia.Clausula(),
              QStringLiteral("FOREIGN KEY (CODIGO_SERVICO) REFERENCES servicos (codigo) ON UPDATE CASCADE ON DELETE CASCADE"));

    // The key that the obsolete step drops is not part of the final form.
    const TabelaDef* pe = dados().Tabela(QStringLiteral("produtos_estoque"));
    ASSERT_NE(pe, nullptr);
    EXPECT_TRUE(pe->Referencias().isEmpty());
}

TEST(Definicoes, DadosCoerentes)
{
    // Every name of order.txt is defined, every REFERENCES names a defined table with matching
    // columns, every created table is in the creation list.
    const QStringList p = dados().Problemas();
    // The problems are joined into the failure message, so one run shows the whole list and not
    // just that it is not empty.
    EXPECT_TRUE(p.isEmpty()) << p.join(QLatin1Char('\n')).toStdString();
    // An exact count: a table that joins or leaves the creation list changes this number, and the
    // first and last names below if it lands at either end.
    EXPECT_EQ(dados().OrdemCriacao().size(), 239);
    EXPECT_EQ(dados().OrdemCriacao().first(), QStringLiteral("OUTRAS_DESPESAS"));
    EXPECT_EQ(dados().OrdemCriacao().last(), QStringLiteral("qvr_sequencias"));
    EXPECT_EQ(dados().OrdemColunas().first(), QStringLiteral("parametros_gerais_movimento"));
    EXPECT_TRUE(dados().NaOrdemCriacao(QStringLiteral("tmpcaimov4_*")));
    // TMPVENDAS1_* is defined, as other tests look it up, but it is not in the creation list.
    // Being defined and being created by the migration are separate things, and the empty-database
    // test of the migration relies on that difference.
    EXPECT_FALSE(dados().NaOrdemCriacao(QStringLiteral("TMPVENDAS1_*")));
}

TEST(Definicoes, SemColunaRepetidaNemTipoDesconhecido)
{
    for (const TabelaDef& t : dados().Tabelas()) {
        // A fresh set for each table, filled with lower-case names: PostgreSQL folds unquoted
        // names, so OBS and obs in one table would be the same column to the server.
        QSet<QString> vistos;
        for (const ColunaDef& c : t.colunas) {
            EXPECT_FALSE(vistos.contains(c.nome.toLower())) << t.nome.toStdString() << "." << c.nome.toStdString();
            vistos.insert(c.nome.toLower());
            EXPECT_FALSE(c.tipoFinal.nome.isEmpty()) << t.nome.toStdString() << "." << c.nome.toStdString();
        }
    }
}

TEST(Definicoes, BuscaSemCaixaEEstacao)
{
    const Definicoes& d = dados();
    // The pointers themselves are compared: both spellings must lead to the same object, not to
    // two equal ones.
    EXPECT_EQ(d.Tabela(QStringLiteral("vendas1")), d.Tabela(QStringLiteral("VENDAS1")));
    // The lookup ignores case, but the name that comes back keeps the spelling of the definition.
    EXPECT_EQ(d.Tabela(QStringLiteral("logexclusoesvenda"))->nome, QStringLiteral("logExclusoesVenda"));
    EXPECT_EQ(d.Tabela(QStringLiteral("nao_existe")), nullptr);
    // The server's name is matched with the station's number in place of the asterisk:
    // tmpvendas1_3 belongs to TMPVENDAS1_* for station 3. The same name asked for station 2 gives
    // null below, which keeps one station off another's work tables.
    const TabelaDef* t = d.TabelaDoBanco(QStringLiteral("tmpvendas1_3"), QStringLiteral("3"));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->nome, QStringLiteral("TMPVENDAS1_*"));
    EXPECT_EQ(t->NomeBanco(QStringLiteral("12")), QStringLiteral("tmpvendas1_12"));
    EXPECT_EQ(d.TabelaDoBanco(QStringLiteral("tmpvendas1_3"), QStringLiteral("2")), nullptr);
    EXPECT_EQ(d.TabelaDoBanco(QStringLiteral("VENDAS1"), QStringLiteral("2"))->nome, QStringLiteral("VENDAS1"));
    // A table without the asterisk ignores the station and just becomes lower case.
    EXPECT_EQ(d.Tabela(QStringLiteral("VENDAS1"))->NomeBanco(QStringLiteral("2")), QStringLiteral("vendas1"));
}

TEST(Definicoes, InterpretaTipos)
{
    struct Caso {
        const char* texto;
        bool ok;
        const char* nome;
        // In an accepted type -1 means the text gave no such number. The zeros of the refused rows
        // are fillers that the loop does not compare.
        int tamanho, precisao, escala;
        bool serial;
    };
    // The defaults differ by type. CHARACTER without a length gets 1, while character varying
    // without one stays at -1; NUMERIC(14) gets scale 0, while bare NUMERIC leaves both numbers at
    // -1. SERIAL is reported as integer plus the serial flag. Refused are a zero length, a scale
    // above the precision (2,5), a length on INTEGER, a type outside the known set and an empty
    // text.
    const Caso casos[] = {
        {"VARCHAR(60)", true, "character varying", 60, -1, -1, false},
        {"CHARACTER VARYING (370)", true, "character varying", 370, -1, -1, false},
        {"character varying", true, "character varying", -1, -1, -1, false},
        {"CHAR(1)", true, "character", 1, -1, -1, false},
        {"CHARACTER", true, "character", 1, -1, -1, false},
        {"NUMERIC(14,2)", true, "numeric", -1, 14, 2, false},
        {"NUMERIC(14)", true, "numeric", -1, 14, 0, false},
        {"NUMERIC", true, "numeric", -1, -1, -1, false},
        {"SERIAL", true, "integer", -1, -1, -1, true},
        {"INT", true, "integer", -1, -1, -1, false},
        {"BIGINT", true, "bigint", -1, -1, -1, false},
        {"TIME", true, "time without time zone", -1, -1, -1, false},
        {"TIMESTAMP WITHOUT TIME ZONE", true, "timestamp without time zone", -1, -1, -1, false},
        {"timestamp with time zone", true, "timestamp with time zone", -1, -1, -1, false},
        {"BOOLEAN", true, "boolean", -1, -1, -1, false},
        {"VARCHAR(0)", false, "", 0, 0, 0, false},
        {"NUMERIC(2,5)", false, "", 0, 0, 0, false},
        {"INTEGER(4)", false, "", 0, 0, 0, false},
        {"MONEY", false, "", 0, 0, 0, false},
        {"", false, "", 0, 0, 0, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        TipoColuna t;
        ASSERT_EQ(InterpretaTipo(QString::fromLatin1(c.texto), &t), c.ok);
        // After a refusal the contents of t are not looked at, so InterpretaTipo makes no promise
        // here about what it leaves in it.
        if (!c.ok) continue;
        EXPECT_EQ(t.nome, QString::fromLatin1(c.nome));
        EXPECT_EQ(t.tamanho, c.tamanho);
        EXPECT_EQ(t.precisao, c.precisao);
        EXPECT_EQ(t.escala, c.escala);
        EXPECT_EQ(t.serial, c.serial);
    }
}

TEST(Definicoes, ErrosComArquivoELinha)
{
    struct Caso {
        const char* texto;
        // Counted from 1 over the physical lines of the file.
        int linha;
        const char* trecho;
    };
    const Caso casos[] = {
        {"COL\tA\tINTEGER\t\tc\n", 1, "COL antes de TABLE"},
        {"TABLE\tT\tcreated\nCOL\tA\tINTEGER\t\tc\nCOL\ta\tDATE\t\tc\n", 3, "coluna repetida em T: a"},
        {"TABLE\tT\tcreated\nCOL\tA\tINTEIRO\t\tc\n", 2, "tipo desconhecido"},
        {"TABLE\tT\tsomething\n", 1, "tipo de tabela desconhecido"},
        {"TABLE\tT_*\tcreated\n", 1, "station"},
        {"TABLE\tT\tstation\n", 1, "station"},
        {"TABLE\tT\tcreated\nCOL\tA\tINTEGER\t\tx\n", 2, "origem desconhecida"},
        {"TABLE\tT\tcreated\nCOL\tA\tINTEGER\t\tb\n", 2, "origem b numa tabela que não é base nem"},
        {"TABLE\tT\tbase\nCOL\tA\tINTEGER\t\tc\n", 2, "origem c"},
        {"TABLE\tT\tcreated\nCOL\tA\tINTEGER\t\n", 2, "COL pede"},
        {"TABLE\tT\tcreated\nCOL\tA B\tINTEGER\t\tc\n", 2, "nome de coluna"},
        {"TABLE\tT\tcreated\nCOL\tA\tINTEGER\tREFERENCES\tc\n", 2, "REFERENCES"},
        {"TABLE\tT\tcreated\nCOL\tA\tINTEGER\t\tc\nKEY\tPRIMARY KEY (B)\n", 3, "a chave cita a coluna B"},
        {"TABLE\tT\tcreated\nCOL\tA\tINTEGER\t\tc\nKEY\tCHECK (A > 0)\n", 3, "chave ilegível"},
        {"TABLE\tT\tcreated\nCOL\tA\tINTEGER\t\ta\tVARCHAR(2)\tINTEGER\n", 2, "adição numa coluna de origem a"},
        {"TABLE\tT\tcreated\nCOL\tA\tINTEGER\t\tc\t\tFOO 1\n", 2, "adição sem tipo"},
        {"TABLE\tT\tcreated\nCOL\tA\tINTEGER\t\tc\nTABLE\tt\tcreated\n", 3, "já definida"},
        {"\n# comment\nTABLE\tT\tcreated\nCOL\tA\tINTEGER\t\tc\nXYZ\n", 5, "registro desconhecido"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        PastaTeste p(QString::fromUtf8(c.texto));
        try {
            (void)Definicoes::Carregar(p.dir.path());
            // Reached when Carregar accepts a faulty text. ADD_FAILURE records it and the loop
            // goes on with the next row.
            ADD_FAILURE() << "loaded";
        } catch (const ErroDefinicao& e) {
            EXPECT_EQ(e.Arquivo(), QStringLiteral("a.tbl"));
            EXPECT_EQ(e.Linha(), c.linha);
            EXPECT_TRUE(e.Mensagem().contains(QString::fromUtf8(c.trecho))) << e.what();
            // what() carries the place in front of the message, as in "a.tbl:3: ", so a log line
            // alone is enough to find the record. Mensagem() is checked apart for the words.
            EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(QStringLiteral("a.tbl:%1: ").arg(c.linha))) << e.what();
        }
    }
}

TEST(Definicoes, ErrosDaOrdem)
{
    // A valid table, so that the one thing left to refuse is the order file.
    const QString tabela = QStringLiteral("TABLE\tT\tcreated\nCOL\tA\tINTEGER\t\tc\n");
    struct Caso {
        const char* ordem;
        int linha;
        const char* trecho;
    };
    const Caso casos[] = {
        {"T\n", 1, "fora de uma seção"},
        {"[creation]\nT\nt\n", 3, "repetida"},
        {"[creation]\nT-1\n", 2, "inválido"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.ordem);
        PastaTeste p(tabela, QString::fromUtf8(c.ordem));
        try {
            (void)Definicoes::Carregar(p.dir.path());
            ADD_FAILURE() << "loaded";
        } catch (const ErroDefinicao& e) {
            EXPECT_EQ(e.Arquivo(), QStringLiteral("order.txt"));
            EXPECT_EQ(e.Linha(), c.linha);
            EXPECT_TRUE(e.Mensagem().contains(QString::fromUtf8(c.trecho))) << e.what();
        }
    }
}

TEST(Definicoes, ProblemasDoConjunto)
{
    // T points to X, which does not exist, and is absent from [creation]. V.D names a column Z
    // that U does not have. V.C names U without a column and must not be reported. W and Q are
    // listed in the order but defined nowhere. That makes the five problems expected below.
    PastaTeste p(QStringLiteral("TABLE\tT\tcreated\nCOL\tA\tINTEGER\tREFERENCES X(Y)\tc\n"
                                "TABLE\tU\tcreated\nCOL\tB\tINTEGER\tPRIMARY KEY\tc\n"
                                "TABLE\tV\tcreated\nCOL\tC\tINTEGER\tREFERENCES U\tc\nCOL\tD\tINTEGER\tREFERENCES U(Z)\tc\n"),
                 QStringLiteral("[creation]\nU\nV\nW\n[columns]\nQ\n"));
    // Loading succeeds here: faults that show only when the files are put side by side are not
    // thrown but gathered by Problemas, so all of them can be seen at once.
    const Definicoes d = Definicoes::Carregar(p.dir.path());
    const QStringList problemas = d.Problemas();
    const char* esperados[] = {"[creation]: W não está definida", "[columns]: Q não está definida",
                               "T é criada pela migração mas não está em [creation]", "T referencia X, que não está definida",
                               "V referencia U.Z, que não existe"};
    // The count is checked as well as the texts, so a problem too many fails even when the five
    // expected ones are there. Their order is left open.
    EXPECT_EQ(problemas.size(), int(std::size(esperados))) << problemas.join(QLatin1Char('\n')).toStdString();
    for (const char* e : esperados)
        EXPECT_TRUE(problemas.join(QLatin1Char('\n')).contains(QString::fromUtf8(e))) << e;
}

TEST(Definicoes, ValoresQueAsColunasPrecisamGuardar)
{
    // A protected secret is "enc:v1:" + base64 of AES-GCM: 512 characters hold it; a print mode
    // keeps the whole text of its option ("03 - Compacta Negrito").
    struct Caso {
        const char* tabela;
        const char* coluna;
        int minimo;
    };
    // The 21 is the length of "03 - Compacta Negrito". For the secrets, the prefix takes 7 of the
    // 512 characters and leaves 505, room for 126 whole base64 groups of four, or 378 bytes.
    const Caso casos[] = {
        {"VENDEDORES", "SENHAFP", 512}, {"VENDEDORES", "SENHA", 512}, {"PARAMETROS_NOTA", "CERTIFICADO_SENHA", 512}, {"PARAMETROS_NOTA", "sat_codigo_ativacao", 512},
        {"parametros_sat_pdv", "SAT_CODIGO_ATIVACAO", 512}, {"parametros_pdv", "PORTA", 21}, {"parametros_os", "PORTA", 21},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.tabela) + "." + c.coluna);
        const TabelaDef* t = dados().Tabela(QString::fromLatin1(c.tabela));
        ASSERT_NE(t, nullptr);
        const ColunaDef* col = t->coluna(QString::fromLatin1(c.coluna));
        ASSERT_NE(col, nullptr);
        EXPECT_EQ(col->tipoFinal.nome, QStringLiteral("character varying"));
        // A column without a declared length would fail here although it can hold more, because
        // its tamanho is -1. These columns therefore need an explicit length.
        EXPECT_GE(col->tipoFinal.tamanho, c.minimo);
    }
    // No seller gets a password from a column default.
    EXPECT_FALSE(dados().Tabela(QStringLiteral("VENDEDORES"))->coluna(QStringLiteral("SENHA"))->clausula.contains(QLatin1String("DEFAULT")));
}

TEST(Definicoes, TiposDeTabela)
{
    struct Caso {
        const char* tabela;
        TipoTabela tipo;
    };
    // One table for each kind the test expects. The kind steers the migration: on an empty
    // database the base and created tables are made, while a legacy one is left out.
    const Caso casos[] = {{"VENDAS1", TipoTabela::Base},     {"VENDAS4", TipoTabela::Criada},
                          {"TMPVENDAS1_*", TipoTabela::Estacao}, {"TAB_PRODUTOS_AUDIT", TipoTabela::Auditoria},
                          {"ATUALIZABD", TipoTabela::Legado}};
    for (const Caso& c : casos) {
        ASSERT_NE(dados().Tabela(QString::fromLatin1(c.tabela)), nullptr) << c.tabela;
        EXPECT_EQ(dados().Tabela(QString::fromLatin1(c.tabela))->tipo, c.tipo) << c.tabela;
    }
}
