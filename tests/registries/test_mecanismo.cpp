// The registry form's mechanism on the real database: every declared registry through its five
// actions and its search, kinds and hostile keys, the state table, the key policies and the
// database's refusals.
#include "apoio.h"

#include "registries/cadastros/cadastros.h"
#include "registries/controlador.h"
#include "shell/funcoes_sql.h"
#include "support/proxy_commit.h"
#include "support/testdb.h"

#include <QDate>
#include <QSqlQuery>

#include <functional>
#include <map>
#include <optional>

using namespace registries;

namespace {

// Fixture for these tests. From its base they use db(), the sql, valor and conta helpers, the
// scripted boxes in caixas, and mensagens(), which hands over the messages shown so far and
// empties them. A bare mensagens() call therefore discards what earlier steps left, so that the
// next check sees its own messages.
class Mecanismo : public apoio::Base {};

// What each registry needs typed before it saves (besides its name).
void preencher(ControladorRegistro& c, const QString& nome)
{
    // The branch is picked by the declaration's class name, and a registry without one gets just
    // its name. A new registry that requires something else needs a branch here, or its first
    // Salvar in the catalogue test fails.
    const QString classe = c.Declaracao().classe;
    if (classe == QLatin1String("TFrmCadastroRaca")) {
        // The parent row goes in over the controller's own connection, so the save that refers to
        // it sees it. RETURNING brings back the generated key.
        const QVariant especie = funcoes::ValorSQL(QStringLiteral("INSERT INTO especies (nome) VALUES ('CANINA') RETURNING codigo"), {}, c.Banco());
        c.SetValor(QStringLiteral("codigo_especie"), especie);
    } else if (classe == QLatin1String("TFrmCadastroSubGrupo")) {
        const QVariant grupo = funcoes::ValorSQL(QStringLiteral("INSERT INTO grupo (nome) VALUES ('BEBIDAS') RETURNING codigo"), {}, c.Banco());
        c.SetValor(QStringLiteral("codigo_grupo"), grupo);
    } else if (classe == QLatin1String("TFrmCadastroVeiculos")) {
        c.SetValor(QStringLiteral("marca"), QStringLiteral("FIAT"));
        c.SetValor(QStringLiteral("modelo"), QStringLiteral("UNO"));
    } else if (classe == QLatin1String("TFrmCadastroAnimais")) {
        // The key of clientes has no sequence behind it, so the next code is worked out here. An
        // aggregate without GROUP BY yields one row even on an empty table, where COALESCE turns
        // the null maximum into 0 and the owner gets code 1.
        const QVariant dono = funcoes::ValorSQL(QStringLiteral("INSERT INTO clientes (codigo, nome) SELECT COALESCE(MAX(codigo), 0) + 1, "
                                                               "'DONO' FROM clientes RETURNING codigo"), {}, c.Banco());
        c.SetValor(QStringLiteral("codigo_cliente"), dono);
    } else if (classe == QLatin1String("TFrmCadastroUnidadeMedida")) {
        c.SetValor(QStringLiteral("un"), QStringLiteral("ZZ"));
    } else if (classe == QLatin1String("TFrmCadastroVendedores")) {
        c.SetValor(QStringLiteral("cpf"), QStringLiteral("529.982.247-25"));  // a seller is saved with its document
    }
    // Set for the registries searched by another column too; the caller fills that other column
    // afterwards.
    c.SetValor(QStringLiteral("nome"), nome);
}

// The column a registry is searched by in the table.
QString colunaNome(const ControladorRegistro& c)
{
    // The result serves three purposes in the catalogue test: the search option, the field that is
    // edited, and the column name put into the check's SQL. It must therefore be a real text
    // column of the registry's table.
    const QString classe = c.Declaracao().classe;
    if (classe == QLatin1String("TFrmCadastroEnderecos")) return QStringLiteral("endereco");
    if (classe == QLatin1String("TFrmCadastroVeiculos")) return QStringLiteral("placa");
    return QStringLiteral("nome");
}

}  // namespace

// One new record per registry is inserted, searched, changed and deleted. Each step works on the
// row the previous one left current, so a failed step ends the test with ASSERT instead of acting
// on the wrong row.
TEST_F(Mecanismo, EveryRegistryThroughItsActions)
{
    for (const RegistroCatalogo& r : Catalogo()) {
        SCOPED_TRACE(r.classe.toStdString());
        ControladorRegistro c(r.declaracao(), db());
        c.Abrir();
        // Opening a registry lists nothing; rows appear after a search or a save.
        EXPECT_EQ(c.Linhas(), 0);
        EXPECT_FALSE(c.OpcoesPesquisa().isEmpty());
        const QString col = colunaNome(c);
        // The last six letters of the class tell the records apart: TFrmCadastroRaca gives "TESTE
        // RORACA".
        const QString nome = QStringLiteral("TESTE %1").arg(r.classe.right(6).toUpper());
        ASSERT_TRUE(c.Incluir());
        preencher(c, nome);
        // A maximum of 0 means the column declares no length, and 100 is then the cut. With a
        // maximum of 8, "TESTE RORACA" is typed as "TESTE RO", so the length check does not refuse
        // the save.
        c.SetValor(col, nome.left(c.TamanhoMaximo(col) > 0 ? c.TamanhoMaximo(col) : 100));
        if (r.classe == QLatin1String("TFrmCadastroDepartamentos")) c.SetValor(QStringLiteral("imprimir"), false);
        ASSERT_TRUE(c.Salvar()) << mensagens().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(c.EstadoAtual(), Estado::Navegando);
        // Read after the save, because a key generated by the database is known to the form only
        // once the row has been written.
        const QVariant chave = c.Valor(c.Declaracao().chave);
        EXPECT_FALSE(chave.isNull());

        // The search starts from what the form holds after the save, not from nome, which may have
        // been cut to the column's length. Four characters, "TEST" for these names, are enough for
        // a prefix search.
        const QString gravado = c.Texto(col);
        ASSERT_TRUE(c.Pesquisar(c.OpcaoDaColuna(col), gravado.left(4)));
        ASSERT_GE(c.Linhas(), 1);
        // The short prefix may match other rows as well, so the new one is found by its key,
        // compared as text. IrPara makes it the current row, the one that Alterar and Excluir then
        // act on.
        bool achou = false;
        for (int i = 0; i < c.Linhas(); ++i)
            if (c.Linha(i).value(c.Declaracao().chave).toString() == chave.toString()) { c.IrPara(i); achou = true; }
        ASSERT_TRUE(achou);

        ASSERT_TRUE(c.Alterar());
        // The last character is replaced rather than one added, so the value still fits a column
        // it already fills: "TESTE RORACA" becomes "TESTE RORACX".
        const QString novo = gravado.left(gravado.size() - 1) + QLatin1Char('X');
        c.SetValor(col, novo);
        ASSERT_TRUE(c.Salvar()) << mensagens().join(QLatin1Char('|')).toStdString();
        // The key is read again because the edited column may itself be the key. The value kept
        // from before the change would then find no row.
        const QString chaveAtual = c.Texto(c.Declaracao().chave);
        // Table and column names cannot be bound as parameters, so arg() places them in the text
        // while the key's value is bound.
        EXPECT_EQ(funcoes::ValorSQL(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = :k").arg(col, r.declaracao().tabela, c.Declaracao().chave),
                                    {{QStringLiteral(":k"), chaveAtual}}, db()).toString(),
                  novo);

        // The answer to the confirmation has to be waiting before Excluir asks for it.
        caixas->answer(true);
        ASSERT_TRUE(c.Excluir()) << mensagens().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(funcoes::ValorSQL(QStringLiteral("SELECT count(*) FROM %1 WHERE %2 = :k").arg(r.declaracao().tabela, c.Declaracao().chave),
                                    {{QStringLiteral(":k"), chaveAtual}}, db()).toInt(),
                  0);
        // Empties the messages, the deletion's question among them, before the next registry
        // starts.
        mensagens();
    }
}

namespace {

// The least a declaration needs here: a class, a table and its key. The search options the tests
// use, such as the one for t, then come from the table's own columns.
RegistroDeclaracao tiposDeclaracao()
{
    RegistroDeclaracao d;
    d.classe = QStringLiteral("TTeste");
    d.tabela = QStringLiteral("teste_tipos");
    d.chave = QStringLiteral("codigo");
    return d;
}

// IF NOT EXISTS lets several tests call this in whatever order they run. A table that already
// exists keeps its rows, which is why the tests that count rows delete them first.
void criarTipos(QSqlDatabase db)
{
    funcoes::ExecuteSQL(QStringLiteral(
        "CREATE TABLE IF NOT EXISTS teste_tipos (codigo SERIAL PRIMARY KEY, t VARCHAR(10), c CHAR(3), i INTEGER, "
        "s SMALLINT, b BIGINT, n NUMERIC, n2 NUMERIC(14,2), r DOUBLE PRECISION, d DATE, ts TIMESTAMP, bo BOOLEAN, "
        "tx TEXT, by BYTEA, lv VARCHAR(10485760))"), db);
}

}  // namespace

TEST_F(Mecanismo, KindsLengthsAndSerialFromTheCatalog)
{
    criarTipos(db());
    // The table was created without quotes, so PostgreSQL stores its name in lower case. Asking in
    // upper case checks that the lookup does not depend on how the declaration spells it.
    const auto cols = LerColunas(QStringLiteral("TESTE_TIPOS"), db());
    // Expected kind and length by column. SMALLINT counts as an integer but BIGINT as a number,
    // and a length is kept for short text alone. The boolean, the unbounded text, the bytes and
    // the varchar of 10485760, PostgreSQL's largest, all fall to Desconhecido with length 0.
    std::map<QString, std::pair<TipoCampo, int>> esperado = {
        {"codigo", {TipoCampo::Inteiro, 0}}, {"t", {TipoCampo::Texto, 10}},     {"c", {TipoCampo::Texto, 3}},
        {"i", {TipoCampo::Inteiro, 0}},      {"s", {TipoCampo::Inteiro, 0}},    {"b", {TipoCampo::Numero, 0}},
        {"n", {TipoCampo::Numero, 0}},       {"n2", {TipoCampo::Numero, 0}},    {"r", {TipoCampo::Numero, 0}},
        {"d", {TipoCampo::Data, 0}},         {"ts", {TipoCampo::Data, 0}},      {"bo", {TipoCampo::Desconhecido, 0}},
        {"tx", {TipoCampo::Desconhecido, 0}}, {"by", {TipoCampo::Desconhecido, 0}}, {"lv", {TipoCampo::Desconhecido, 0}}};
    // Stops here if the counts differ, since at() below would throw on a column name missing from
    // the map.
    ASSERT_EQ(cols.size(), int(esperado.size()));
    for (const auto& c : cols) {
        EXPECT_EQ(c.tipo, esperado.at(c.nome).first) << c.nome.toStdString();
        EXPECT_EQ(c.tamanho, esperado.at(c.nome).second) << c.nome.toStdString();
        // Of all these columns, codigo alone was declared SERIAL.
        EXPECT_EQ(c.serial, c.nome == QLatin1String("codigo")) << c.nome.toStdString();
    }
    EXPECT_FALSE(LerColunas(QStringLiteral("clientes"), db()).first().serial);  // a key without a sequence
    // An unknown table raises instead of giving an empty list, so a misspelt declaration is
    // noticed at once.
    EXPECT_THROW(LerColunas(QStringLiteral("nao_existe"), db()), Exception);
}

TEST_F(Mecanismo, TextSearchIsALiteralCaseSensitivePrefix)
{
    criarTipos(db());
    sql(QStringLiteral("DELETE FROM teste_tipos"));
    // The values cover what could go wrong in a pattern: the LIKE wildcards % and _, its escape
    // character, a quote, and a statement end followed by a comment mark. AXB is there to be
    // caught if a wildcard is not escaped.
    for (const char* t : {"AB", "ABC", "XAB", "ab", "A%B", "A_B", "AXB", "A\\B", "O'HARA", "X;--"})
        funcoes::ExecuteSQL(QStringLiteral("INSERT INTO teste_tipos (t) VALUES (:t)"), {{QStringLiteral(":t"), QString::fromLatin1(t)}}, db());
    ControladorRegistro c(tiposDeclaracao(), db());
    c.Abrir();
    // Searches column t and returns the values found, sorted and joined by commas, so the checks
    // do not depend on the order in which rows come back.
    auto achados = [&](const char* chave) {
        EXPECT_TRUE(c.Pesquisar(c.OpcaoDaColuna(QStringLiteral("t")), QString::fromLatin1(chave))) << chave;
        QStringList r;
        for (int i = 0; i < c.Linhas(); ++i) r << c.Linha(i).value(QStringLiteral("t")).toString();
        r.sort();
        return r.join(QLatin1Char(','));
    };
    // XAB is left out because the key must stand at the start, and ab because case counts.
    EXPECT_EQ(achados("AB"), QStringLiteral("AB,ABC"));
    // Taken as a wildcard, "A%" would also bring AB, ABC, A_B, AXB and A\B.
    EXPECT_EQ(achados("A%"), QStringLiteral("A%B"));
    // An unescaped underscore stands for one character of any kind, so AB and AXB, among others,
    // would be found too.
    EXPECT_EQ(achados("A_"), QStringLiteral("A_B"));
    // The backslash is LIKE's default escape character in PostgreSQL, so it has to be escaped
    // itself to match one stored in the row.
    EXPECT_EQ(achados("A\\"), QStringLiteral("A\\B"));
    EXPECT_EQ(achados("O'"), QStringLiteral("O'HARA"));
    EXPECT_EQ(achados("X;--"), QStringLiteral("X;--"));
    EXPECT_EQ(achados("AB "), QString());  // blanks typed after the key stay in the pattern
    EXPECT_TRUE(mensagens().isEmpty());
}

TEST_F(Mecanismo, HostileKeysOnEveryKindNeverRaise)
{
    criarTipos(db());
    sql(QStringLiteral("DELETE FROM teste_tipos"));
    sql(QStringLiteral("INSERT INTO teste_tipos (t, b, n, n2) VALUES ('Z', 12, 12.5, 7.25)"));
    ControladorRegistro c(tiposDeclaracao(), db());
    c.Abrir();
    // Beside the SQL and LIKE characters there are 300 digits, too many for any integer type, 300
    // letters, longer than column t, a decimal for the integer columns, and a key that would close
    // a bracket and add a condition that is true for all rows.
    const QStringList hostis = {QStringLiteral("'"), QStringLiteral("\\"), QStringLiteral("%"), QStringLiteral("_"),
                                QStringLiteral("';--"), QString(300, QLatin1Char('9')), QString(300, QLatin1Char('A')),
                                QStringLiteral("12.5"), QStringLiteral("1) OR (1=1")};
    // Pairs each search option with each key. Pesquisar's result is ignored, since finding nothing
    // and refusing the key are both acceptable. What is checked is the message: the form's own
    // refusal may appear, a database error may not.
    for (int op = 0; op < c.OpcoesPesquisa().size(); ++op) {
        for (const QString& k : hostis) {
            c.Pesquisar(op, k);
            for (const QString& m : mensagens())
                EXPECT_TRUE(m == QStringLiteral("Dados Para Pesquisa não São Válidos !"))
                    << c.ColunaDaOpcao(op).toStdString() << " " << k.left(20).toStdString() << ": " << m.toStdString();
        }
    }
    // numeric columns are exact decimals: a packed decimal is found, 12.5 on a bigint finds nothing
    EXPECT_TRUE(c.Pesquisar(c.OpcaoDaColuna(QStringLiteral("n")), QStringLiteral("12.5")));
    EXPECT_EQ(c.Linhas(), 1);
    // The stored value is 12. Had the key been rounded or cut to fit the bigint, the row would
    // have been found.
    EXPECT_TRUE(c.Pesquisar(c.OpcaoDaColuna(QStringLiteral("b")), QStringLiteral("12.5")));
    EXPECT_EQ(c.Linhas(), 0);
    // 7.250 and 7.25 are equal as numbers but not as text, so this holds only if the comparison is
    // numeric.
    EXPECT_TRUE(c.Pesquisar(c.OpcaoDaColuna(QStringLiteral("n2")), QStringLiteral("7.250")));
    EXPECT_EQ(c.Linhas(), 1);
    // Only the search's success is checked. DELETE does not restart a sequence, so the row's
    // codigo need not be 1.
    EXPECT_TRUE(c.Pesquisar(c.OpcaoDaColuna(QStringLiteral("codigo")), QStringLiteral(" 1 ")));  // integer key trimmed
    // an unlisted type finds no row
    EXPECT_TRUE(c.Pesquisar(c.OpcaoDaColuna(QStringLiteral("bo")), QStringLiteral("TRUE")));
    EXPECT_EQ(c.Linhas(), 0);
    EXPECT_TRUE(mensagens().isEmpty());
    // The one row is still there after all the keys, so none of them ran as a statement that
    // removed or added rows.
    EXPECT_EQ(conta(QStringLiteral("SELECT count(*) FROM teste_tipos")), 1);
}

TEST_F(Mecanismo, StateTable)
{
    ControladorRegistro c(CadastroMedico(), db());
    c.Abrir();
    // The two button sets the form moves between: the first three flags are on while browsing, the
    // last two while a record is being inserted or changed.
    const Botoes nav{true, true, true, false, false}, edit{false, false, false, true, true};
    EXPECT_EQ(c.BotoesHabilitados(), nav);

    // One step: the action, then the state, the buttons and the message expected after it. The
    // steps share one controller and each starts where the previous one ended, so moving or
    // removing one changes what the later ones should see. For example, the first "alterar" is
    // refused for want of a row, while the later one works on the row just saved.
    struct Passo {
        const char* acao;
        Estado depois;
        Botoes botoes;
        const char* mensagem;
    } passos[] = {
        {"alterar", Estado::Navegando, nav, "Nenhum Registro Selecionado Para Alteração !"},
        {"excluir", Estado::Navegando, nav, "Nenhum registro selecionado para exclusão!"},
        {"pesquisar vazio", Estado::Navegando, nav, "Preencha O Que Vai Ser Pesquisado !"},
        {"incluir", Estado::Incluindo, edit, ""},
        {"fechar", Estado::Incluindo, edit, "Não Foi Possível Executar A Operação Pois Existe\r\nUma inclusão Está Em Andamento !"},
        {"incluir", Estado::Incluindo, edit, ""},
        {"abandonar", Estado::Navegando, nav, ""},
        {"incluir", Estado::Incluindo, edit, ""},
        {"salvar", Estado::Navegando, nav, ""},
        {"alterar", Estado::Alterando, edit, ""},
        {"fechar", Estado::Alterando, edit, "Não Foi Possível Executar A Operação Pois Existe\r\nUma Alteração Está Em Andamento !"},
        {"pesquisar", Estado::Alterando, edit, ""},
        {"salvar", Estado::Navegando, nav, ""},
        {"fechar", Estado::Navegando, nav, ""},
    };
    // Runs the steps in order. Closing and searching during an edit leave the state as it was,
    // closing with a message and searching without one.
    for (const auto& p : passos) {
        const QString a = QString::fromLatin1(p.acao);
        if (a == QLatin1String("alterar")) c.Alterar();
        else if (a == QLatin1String("excluir")) c.Excluir();
        else if (a == QLatin1String("incluir")) { c.Incluir(); c.SetValor(QStringLiteral("nome"), QStringLiteral("DR ESTADO")); }
        else if (a == QLatin1String("abandonar")) c.Abandonar();
        else if (a == QLatin1String("salvar")) c.Salvar();
        else if (a == QLatin1String("fechar")) c.PodeFechar();
        else if (a == QLatin1String("pesquisar")) c.Pesquisar(1, QStringLiteral("DR"));
        else if (a == QLatin1String("pesquisar vazio")) c.Pesquisar(1, QStringLiteral("   "));
        EXPECT_EQ(c.EstadoAtual(), p.depois) << p.acao;
        EXPECT_EQ(c.BotoesHabilitados(), p.botoes) << p.acao;
        // The page may be changed only while browsing, under the same condition that lets the form
        // close.
        EXPECT_EQ(c.PodeTrocarPagina(), p.depois == Estado::Navegando) << p.acao;
        // Compared at each step even when no message is expected, because this also empties the
        // list; a message left behind would be counted against the next step.
        EXPECT_EQ(mensagens().join(QLatin1Char('|')), QString::fromUtf8(p.mensagem)) << p.acao;
    }
    // The save button's hint depends on the state: a general text while browsing, a specific one
    // during an insertion.
    EXPECT_EQ(c.DicaSalvar(), QStringLiteral("Salvar Inclusão Ou Alteração Do Registro"));
    c.Incluir();
    EXPECT_EQ(c.DicaSalvar(), QStringLiteral("Salvar inclusão do novo Registro"));
    EXPECT_EQ(c.FocoPedido(), QStringLiteral("nome"));
    c.Abandonar();
}

TEST_F(Mecanismo, TypedKeyDuplicateStaysInsertingAndRenameReachesPrices)
{
    // A price table known by its name, with one product price that refers to it by that name.
    sql(QStringLiteral("INSERT INTO nome_tabela_preco (nome, comissao) VALUES ('ATACADO', 1)"));
    sql(QStringLiteral("INSERT INTO produtos (codigo, nome) VALUES (990001, 'PRODUTO TESTE')"));
    sql(QStringLiteral("INSERT INTO tabela_preco_produtos (codigo_produto, tabela, preco) VALUES (990001, 'ATACADO', 9.90)"));
    ControladorRegistro c(CadastroTabelaPreco(), db());
    c.Abrir();
    EXPECT_EQ(c.TamanhoMaximo(QStringLiteral("nome")), 45);
    c.Incluir();
    c.SetValor(QStringLiteral("nome"), QStringLiteral("ATACADO"));
    // The name is the key and is already taken, so the database refuses the row. The form stays in
    // the insertion, keeping what was typed for correction.
    EXPECT_FALSE(c.Salvar());
    EXPECT_EQ(c.EstadoAtual(), Estado::Incluindo);
    // Checked before last() is read, which needs at least one box.
    ASSERT_EQ(caixas->count(), 1);
    EXPECT_EQ(caixas->last().caption, QStringLiteral("Erro"));
    // Returns to browsing, so that the search and the deletion below do not meet an open
    // insertion.
    c.Abandonar();
    mensagens();

    ASSERT_TRUE(c.Pesquisar(c.OpcaoDaColuna(QStringLiteral("nome")), QStringLiteral("ATAC")));
    ASSERT_EQ(c.Linhas(), 1);
    caixas->answer(true);
    EXPECT_FALSE(c.Excluir());  // product prices still use it
    // The row must survive in the form's list as well as in the table, so the list may be updated
    // only after the deletion has succeeded.
    EXPECT_EQ(c.Linhas(), 1);
    EXPECT_EQ(conta(QStringLiteral("SELECT count(*) FROM nome_tabela_preco WHERE nome = 'ATACADO'")), 1);
    mensagens();

    ASSERT_TRUE(c.Alterar());
    c.SetValor(QStringLiteral("nome"), QStringLiteral("ATACADO 2"));
    ASSERT_TRUE(c.Salvar());
    // The product's price now carries the new name, so changing the key did not leave it pointing
    // at a table that no longer exists.
    EXPECT_EQ(valor(QStringLiteral("SELECT tabela FROM tabela_preco_produtos WHERE codigo_produto = 990001")).toString(),
              QStringLiteral("ATACADO 2"));
    // The commission set at the start is still there: the record was renamed, not replaced by a
    // new one.
    EXPECT_EQ(valor(QStringLiteral("SELECT comissao FROM nome_tabela_preco WHERE nome = 'ATACADO 2'")).toDouble(), 1.0);
    // a search on an unlisted kind uses the typed key column
    EXPECT_EQ(c.ColunasGrade().size(), 2);
}

TEST_F(Mecanismo, ReferentialRefusalKeepsTheRow)
{
    const int cobrador = valor(QStringLiteral("INSERT INTO cobradores (nome) VALUES ('COBRADOR UM') RETURNING codigo")).toInt();
    // This customer refers to the collector, and that reference is what makes the deletion below
    // fail.
    sql(QStringLiteral("INSERT INTO clientes (codigo, nome, codigo_cobrador) VALUES (880001, 'CLIENTE COBRADO', %1)").arg(cobrador));
    ControladorRegistro c(CadastroCobradores(), db());
    c.Abrir();
    // Option 0 searches this registry by its code.
    ASSERT_TRUE(c.Pesquisar(0, QString::number(cobrador)));
    ASSERT_EQ(c.Linhas(), 1);
    caixas->answer(true);
    EXPECT_FALSE(c.Excluir());
    EXPECT_EQ(c.Linhas(), 1);
    EXPECT_EQ(caixas->last().caption, QStringLiteral("Erro"));
    EXPECT_EQ(conta(QStringLiteral("SELECT count(*) FROM cobradores WHERE codigo = %1").arg(cobrador)), 1);
    sql(QStringLiteral("DELETE FROM clientes WHERE codigo = 880001"));
}

TEST_F(Mecanismo, SaveWritesOnlyChangedColumnsAndAMissingRowIsAnError)
{
    ControladorRegistro c(CadastroCobradores(), db());
    c.Abrir();
    c.Incluir();
    c.SetValor(QStringLiteral("nome"), QStringLiteral("COBRADOR DOIS"));
    ASSERT_TRUE(c.Salvar());
    EXPECT_EQ(c.Texto(QStringLiteral("comissao")), QStringLiteral("0.00"));  // the database's default, read back
    const QString codigo = c.Texto(QStringLiteral("codigo"));
    ASSERT_TRUE(c.Alterar());
    c.SetValor(QStringLiteral("nome"), QStringLiteral("COBRADOR 2"));
    // Another connection changes the commission after Alterar, while the form still holds 0.00.
    funcoes::ExecuteSQL(QStringLiteral("UPDATE cobradores SET comissao = 5 WHERE codigo = %1").arg(codigo), apoio::outroBanco());
    ASSERT_TRUE(c.Salvar());
    // A save that wrote all the columns would put the old commission back and give "COBRADOR
    // 2/0.00".
    EXPECT_EQ(valor(QStringLiteral("SELECT nome || '/' || comissao FROM cobradores WHERE codigo = %1").arg(codigo)).toString(),
              QStringLiteral("COBRADOR 2/5.00"));
    // The form shows 5.00 although nobody typed it there, so the row is read back after the save.
    EXPECT_EQ(c.Texto(QStringLiteral("comissao")), QStringLiteral("5.00"));

    ASSERT_TRUE(c.Alterar());
    c.SetValor(QStringLiteral("nome"), QStringLiteral("COBRADOR 3"));
    // The row disappears while it is being changed. An UPDATE that matches no row is no error to
    // the database, so the form has to notice it and report it.
    funcoes::ExecuteSQL(QStringLiteral("DELETE FROM cobradores WHERE codigo = %1").arg(codigo), apoio::outroBanco());
    EXPECT_FALSE(c.Salvar());
    // The form stays in the change, so what was typed is not lost with the row.
    EXPECT_EQ(c.EstadoAtual(), Estado::Alterando);
    EXPECT_TRUE(caixas->last().text.contains(QStringLiteral("não foi encontrado")));
    c.Abandonar();
    // Abandoning must lead back to browsing even though the row behind the change no longer
    // exists.
    EXPECT_EQ(c.BotoesHabilitados(), (Botoes{true, true, true, false, false}));
}

TEST_F(Mecanismo, ValuesAreCheckedAgainstTheirColumns)
{
    ControladorRegistro c(CadastroMedico(), db());
    c.Abrir();
    c.Incluir();
    c.SetValor(QStringLiteral("nome"), QStringLiteral("DR VALORES"));
    // The column holds integers, so a decimal is refused rather than rounded.
    c.SetValor(QStringLiteral("crm"), QStringLiteral("12.5"));
    EXPECT_FALSE(c.Salvar());
    // The whole list is compared, so a second message would fail the check too. The text names the
    // field by its caption, not by its column.
    EXPECT_EQ(mensagens(), QStringList{QStringLiteral("O campo CRM aceita somente números inteiros!")});
    // The cursor is asked to go to the offending field.
    EXPECT_EQ(c.FocoPedido(), QStringLiteral("crm"));
    c.SetValor(QStringLiteral("crm"), QStringLiteral("1234"));
    c.SetValor(QStringLiteral("uf"), QStringLiteral("SPX"));
    EXPECT_FALSE(c.Salvar());
    EXPECT_EQ(mensagens(), QStringList{QStringLiteral("O campo Estado CRM aceita no máximo 2 caracteres!")});
    // The same insertion goes on: once both fields are corrected it saves without starting again.
    c.SetValor(QStringLiteral("uf"), QStringLiteral("SP"));
    EXPECT_TRUE(c.Salvar());
    EXPECT_EQ(c.Texto(QStringLiteral("crm")), QStringLiteral("1234"));
}

// A figure over what its column holds (a code scanned into a number) is refused before the save,
// naming the field by its caption; what was typed stays, and the largest figure that fits is saved.
TEST_F(Mecanismo, AFigureOverItsColumnIsNamedBeforeTheSave)
{
    struct Caso {
        std::function<RegistroDeclaracao()> registro;
        const char* coluna;
        const char* demais;
        const char* cabe;
        QString fala;
    };
    // demais is refused and cabe is saved. 2147483647 is the largest 32-bit integer and 2147483648
    // is one over it. Both have ten digits, so the limit is checked by value, although the message
    // speaks of nine digits, the longest length at which any figure fits. For the commission,
    // 7891234567895 has thirteen digits before the decimal point where twelve fit.
    const Caso casos[] = {
        {CadastroMedico, "crm", "7891234567895", "2147483647", QStringLiteral("O campo \"CRM\" comporta no máximo 9 dígitos.")},
        {CadastroMedico, "rms", "2147483648", "-5", QStringLiteral("O campo \"RMS\" comporta no máximo 9 dígitos.")},
        {CadastroCobradores, "comissao", "7891234567895", "999999999999.99",
         QStringLiteral("O campo \"% Comissão\" comporta no máximo 12 dígitos antes da vírgula.")},
    };
    for (const Caso& k : casos) {
        const QString coluna = QString::fromLatin1(k.coluna);
        SCOPED_TRACE(k.coluna);
        ControladorRegistro c(k.registro(), db());
        c.Abrir();
        ASSERT_TRUE(c.Incluir());
        c.SetValor(QStringLiteral("nome"), QStringLiteral("FIGURA LONGA"));
        c.SetValor(coluna, QString::fromLatin1(k.demais));
        EXPECT_FALSE(c.Salvar());
        EXPECT_EQ(mensagens(), QStringList{k.fala});
        EXPECT_EQ(c.FocoPedido(), coluna);
        EXPECT_EQ(c.EstadoAtual(), Estado::Incluindo);
        // The refused figure is still in the field exactly as typed.
        EXPECT_EQ(c.Texto(coluna), QString::fromLatin1(k.demais));
        EXPECT_EQ(c.Texto(QStringLiteral("nome")), QStringLiteral("FIGURA LONGA"));
        const QString linhas = QStringLiteral("SELECT count(*) FROM %1 WHERE nome = 'FIGURA LONGA'").arg(c.Declaracao().tabela);
        EXPECT_EQ(conta(linhas), 0);
        // Only the figure is corrected; the name typed earlier is saved with it.
        c.SetValor(coluna, QString::fromLatin1(k.cabe));
        EXPECT_TRUE(c.Salvar()) << mensagens().join(u'|').toStdString();
        EXPECT_EQ(conta(linhas), 1);
        // a change is checked the same way
        ASSERT_TRUE(c.Alterar());
        c.SetValor(coluna, QString::fromLatin1(k.demais));
        EXPECT_FALSE(c.Salvar());
        EXPECT_EQ(mensagens(), QStringList{k.fala});
        c.Abandonar();
        // Two cases use the same table and name, so a row left here would break the next case's
        // check that nothing was saved.
        sql(QStringLiteral("DELETE FROM %1 WHERE nome = 'FIGURA LONGA'").arg(c.Declaracao().tabela));
    }
}

// A customer or a seller with sales, receivables, orders or appointments is not deleted: the
// refusal names what holds it, and nothing goes (the appointment and order keys would have taken
// their rows with it). Without dependants the record is deleted.
TEST_F(Mecanismo, DeleteRefusedWhileDependantsHoldTheRecord)
{
    // The cases below keep pointers to these two declarations, so both must stay alive until the
    // loop ends.
    RegistroDeclaracao vendedores =
        Declaracao(QStringLiteral("TFrmCadastroVendedores"), QStringLiteral("Cadastro De Vendedores"), QStringLiteral("vendedores"));
    vendedores.dependentes = DependentesVendedor();
    RegistroDeclaracao clientes = Declaracao(QStringLiteral("TesteClientes"), QStringLiteral("Clientes"), QStringLiteral("clientes"));
    clientes.dependentes = DependentesCliente();
    struct Caso {
        const RegistroDeclaracao* decl;
        const char* coluna;
        QStringList dependentes;
        const char* mensagem;
    } casos[] = {
        {&clientes, "codigo_cliente",
         {QStringLiteral("INSERT INTO agenda (codigo_cliente, data) VALUES (:k, CURRENT_DATE)"),
          QStringLiteral("INSERT INTO os1 (codigo_cliente) VALUES (:k)")},
         "Não é possível excluir este registro: ele está em ordens de serviço e agendamentos."},
        {&clientes, "codigo_cliente",
         {QStringLiteral("INSERT INTO vendas1 (codigo_cliente, emissao, lancado) VALUES (:k, CURRENT_DATE, 'S')"),
          QStringLiteral("INSERT INTO receber (codigo_cliente, valor, recebido) VALUES (:k, 10, 'N')"),
          QStringLiteral("INSERT INTO agenda (codigo_cliente, data) VALUES (:k, CURRENT_DATE)")},
         "Não é possível excluir este registro: ele está em vendas, contas a receber e agendamentos."},
        {&vendedores, "codigo_vendedor", {QStringLiteral("INSERT INTO agenda (codigo_vendedor, data) VALUES (:k, CURRENT_DATE)")},
         "Não é possível excluir este registro: ele está em agendamentos."},
        {&vendedores, "codigo_vendedor",
         {QStringLiteral("INSERT INTO vendas1 (codigo_vendedor, emissao, lancado) VALUES (:k, CURRENT_DATE, 'S')")},
         "Não é possível excluir este registro: ele está em vendas."},
        // the loss-prevention trail: items deleted at the counter, and the audit as the seller or as
        // the one who authorised (named once)
        {&vendedores, "codigo_vendedor",
         {QStringLiteral("INSERT INTO logexclusoesvenda (codigo_vendedor, nome_vendedor) VALUES (:k, 'X')"),
          QStringLiteral("INSERT INTO auditoria (codigo_vendedor, codigo_vendedor_autorizou, acao_executada) VALUES (:k, :k, 'X')")},
         "Não é possível excluir este registro: ele está em exclusões de itens de venda e auditoria."},
        {&vendedores, "codigo_vendedor",
         {QStringLiteral("INSERT INTO auditoria (codigo_vendedor_autorizou, acao_executada) VALUES (:k, 'X')")},
         "Não é possível excluir este registro: ele está em auditoria."},
    };
    // Raised before use, so the six cases take the codes 870001 to 870006 and do not share rows.
    int codigo = 870000;
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.mensagem);
        const QString k = QString::number(++codigo);
        const QString tabela = caso.decl->tabela;
        sql(QStringLiteral("INSERT INTO %1 (codigo, nome) VALUES (%2, 'REGISTRO %2')").arg(tabela, k));
        int linhas = 0;
        for (const QString& d : caso.dependentes) {
            // The key is put into a copy, because replace() changes the string it is called on. It
            // replaces all occurrences, so the audit row that names the seller twice gets the code
            // in both places.
            QString s = d;
            sql(s.replace(QStringLiteral(":k"), k));
            ++linhas;
        }
        // Counts the rows that depend on the record, to be compared with the number inserted.
        // Testing the code with IN against both audit columns counts a row naming the seller twice
        // once: the case with a counter deletion and such an audit row gives 2, as inserted.
        const QString conta_dependentes =
            QStringLiteral("SELECT (SELECT count(*) FROM agenda WHERE %1 = %2) + (SELECT count(*) FROM os1 WHERE %1 = %2) + "
                           "(SELECT count(*) FROM vendas1 WHERE %1 = %2)")
                .arg(QString::fromLatin1(caso.coluna), k) +
            (tabela == QLatin1String("clientes")
                 ? QStringLiteral(" + (SELECT count(*) FROM receber WHERE codigo_cliente = %1)").arg(k)
                 : QStringLiteral(" + (SELECT count(*) FROM logexclusoesvenda WHERE codigo_vendedor = %1) + "
                                  "(SELECT count(*) FROM auditoria WHERE %1 IN (codigo_vendedor, codigo_vendedor_autorizou))")
                       .arg(k));
        ControladorRegistro c(*caso.decl, db());
        c.Abrir();
        ASSERT_TRUE(c.Pesquisar(c.OpcaoDaColuna(QStringLiteral("codigo")), k));
        ASSERT_EQ(c.Linhas(), 1);
        // Emptied so that the deletion's question is message 0 and the refusal message 1.
        mensagens();
        caixas->answer(true);
        EXPECT_FALSE(c.Excluir());
        // value(1) gives an empty string when there is no second message, so a missing refusal
        // fails the comparison instead of reading past the end.
        EXPECT_EQ(mensagens().value(1), QString::fromUtf8(caso.mensagem));
        EXPECT_EQ(c.Linhas(), 1);
        EXPECT_EQ(conta(QStringLiteral("SELECT count(*) FROM %1 WHERE codigo = %2").arg(tabela, k)), 1);
        EXPECT_EQ(conta(conta_dependentes), linhas);
        if (tabela == QLatin1String("vendedores") && QString::fromUtf8(caso.mensagem).contains(QStringLiteral("auditoria"))) {
            // the database itself keeps the trail: a delete past the registry is refused, not cascaded
            QSqlQuery direto(db());
            EXPECT_FALSE(direto.exec(QStringLiteral("DELETE FROM vendedores WHERE codigo = %1").arg(k)));
            EXPECT_EQ(conta(conta_dependentes), linhas);
        }

        // Once the dependants are gone the record goes.
        sql(QStringLiteral("DELETE FROM agenda WHERE %1 = %2; DELETE FROM os1 WHERE %1 = %2; DELETE FROM vendas1 WHERE %1 = %2; "
                           "DELETE FROM receber WHERE codigo_cliente = %2")
                .arg(QString::fromLatin1(caso.coluna), k));
        if (tabela == QLatin1String("vendedores"))
            // the audit trail is the owner's: the stations only add to it
            qvrtest::comoAdministrador(QStringLiteral("DELETE FROM logexclusoesvenda WHERE codigo_vendedor = %1; "
                                       "DELETE FROM auditoria WHERE %1 IN (codigo_vendedor, codigo_vendedor_autorizou)")
                                           .arg(k),
                                       db());
        // A second answer is needed, since this deletion asks again.
        caixas->answer(true);
        EXPECT_TRUE(c.Excluir()) << mensagens().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(conta(QStringLiteral("SELECT count(*) FROM %1 WHERE codigo = %2").arg(tabela, k)), 0);
        mensagens();
    }
}

// With no box installed the form tells and asks through the interlocutor it was handed: the texts
// and captions as the boxes showed them, and the answer decides (a No keeps the row, a Yes deletes it).
TEST_F(Mecanismo, RefusalsAndQuestionsGoThroughTheGivenInterlocutor)
{
    // Removes the boxes the fixture installed, so what the form says can only reach the
    // interlocutor given below.
    caixas.reset();
    using Tipo = platform::Interlocutor::Tipo;
    const int cobrador = valor(QStringLiteral("INSERT INTO cobradores (nome) VALUES ('COBRADOR ROTEIRO') RETURNING codigo")).toInt();
    const QString codigo = QString::number(cobrador);
    // Declared before the controller and so destroyed after it; the controller never outlives the
    // interlocutor it was handed.
    platform::InterlocutorRoteiro quem;
    ControladorRegistro c(CadastroCobradores(), db());
    c.usarInterlocutor(quem);
    c.Abrir();
    // The cases run in order on one controller: the third leaves an insertion open, which the
    // fourth abandons before it searches. resposta is empty where the form only tells something
    // and waits for no answer.
    struct Caso {
        const char* nome;
        std::optional<bool> resposta;
        std::function<bool()> acao;
        Tipo tipo;
        QString titulo, texto;
        bool feito;
        int linhas;  // the collector's rows in the table afterwards
    } casos[] = {
        {"chave vazia", {}, [&] { return c.Pesquisar(0, QStringLiteral("  ")); }, Tipo::Alerta, QStringLiteral("Aviso"),
         QStringLiteral("Preencha O Que Vai Ser Pesquisado !"), false, 1},
        {"exclusão com Não", false, [&] { return c.Pesquisar(0, codigo) && c.Excluir(); }, Tipo::Pergunta,
         QStringLiteral("Pergunta"), QStringLiteral("Deseja realmente excluir este registro?"), false, 1},
        {"fechar incluindo", {}, [&] { return c.Incluir() && c.PodeFechar(); }, Tipo::Alerta, QStringLiteral("Atenção"),
         QStringLiteral("Não Foi Possível Executar A Operação Pois Existe\r\nUma inclusão Está Em Andamento !"), false, 1},
        {"exclusão com Sim", true, [&] { c.Abandonar(); return c.Pesquisar(0, codigo) && c.Excluir(); }, Tipo::Pergunta,
         QStringLiteral("Pergunta"), QStringLiteral("Deseja realmente excluir este registro?"), true, 0},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.nome);
        // Clears what the previous case said, so that exactly one utterance is expected from each.
        quem.limpar();
        if (k.resposta) quem.responder(*k.resposta);
        // For the closing case the false comes from PodeFechar: Incluir has succeeded by then, or
        // && would have stopped before it and nothing would have been said.
        EXPECT_EQ(k.acao(), k.feito);
        ASSERT_EQ(quem.falas().size(), 1u);
        EXPECT_EQ(quem.falas()[0].tipo, k.tipo);
        EXPECT_EQ(quem.falas()[0].titulo, k.titulo);
        EXPECT_EQ(quem.falas()[0].texto, k.texto);
        EXPECT_EQ(conta(QStringLiteral("SELECT count(*) FROM cobradores WHERE codigo = %1").arg(cobrador)), k.linhas);
    }
}

// The server stores a new record but its commit's answer is lost on the way: the save reads the
// record back and shows it saved, so the clerk's next F7 (the connection back) registers it once.
TEST_F(Mecanismo, NewRecordWhoseCommitAnswerIsLostIsSavedOnce)
{
    qvrtest::ProxyCommit proxy;
    // The controller works on a connection that passes through the proxy, while the final count
    // uses the direct one.
    proxy.ComConexao(QStringLiteral("registro_proxy"), [&](QSqlDatabase rede) {
        ControladorRegistro c(CadastroMarca(), rede);
        c.Abrir();
        ASSERT_TRUE(c.Incluir());
        c.SetValor(QStringLiteral("nome"), QStringLiteral("MARCA PELA REDE"));
        mensagens();
        // Armed just before the save, so that no earlier commit uses up the cut.
        proxy.CortarProximoCommit();
        EXPECT_TRUE(c.Salvar());
        // Proves that the answer really was lost; without it the test could pass on an ordinary
        // save.
        EXPECT_EQ(proxy.Cortes(), 1);
        EXPECT_TRUE(mensagens().isEmpty());
        funcoes::ConexaoDeVolta(rede);  // the station's connection, back
        // The clerk's repeated save. Its result does not matter, but it must not insert the record
        // again, which the count after the block confirms.
        c.Salvar();
        EXPECT_EQ(c.EstadoAtual(), Estado::Navegando);
        EXPECT_EQ(c.Texto(QStringLiteral("nome")), QStringLiteral("MARCA PELA REDE"));
    });
    EXPECT_EQ(conta(QStringLiteral("SELECT count(*) FROM marca WHERE nome = 'MARCA PELA REDE'")), 1);
}

// The same, the connection then not made again (the server out of reach): the clerk reads that
// whether the record was saved is not known and what to check, never the error that had it saved
// again (listed twice); the record stays as typed.
TEST_F(Mecanismo, NewRecordWhoseOutcomeIsUnknownIsNotToldFailed)
{
    qvrtest::ProxyCommit proxy;
    // Kept outside the block so that the messages can be checked once the proxied connection is
    // finished.
    QStringList falas;
    proxy.ComConexao(QStringLiteral("registro_incerto"), [&](QSqlDatabase rede) {
        ControladorRegistro c(CadastroMarca(), rede);
        c.Abrir();
        ASSERT_TRUE(c.Incluir());
        c.SetValor(QStringLiteral("nome"), QStringLiteral("MARCA SEM VOLTA"));
        mensagens();
        proxy.CortarProximoCommit();
        // With new connections refused as well, the form cannot read the record back, so it can
        // confirm neither success nor failure.
        proxy.RecusarLigacoes(true);
        EXPECT_FALSE(c.Salvar());
        proxy.RecusarLigacoes(false);
        falas = mensagens();
        EXPECT_EQ(c.EstadoAtual(), Estado::Incluindo);
        EXPECT_EQ(c.Texto(QStringLiteral("nome")), QStringLiteral("MARCA SEM VOLTA"));
    });
    EXPECT_EQ(proxy.Cortes(), 1);
    ASSERT_EQ(falas.size(), 1);
    EXPECT_TRUE(falas[0].contains(QStringLiteral("A conexão com o banco de dados caiu enquanto o registro era gravado e não "
                                                 "pôde ser refeita: não se sabe se ele foi gravado.")))
        << falas[0].toStdString();
    // The row is in the table although Salvar returned false: the commit reached the server and
    // only its answer was lost. A plain failure message would have led to a second record.
    EXPECT_EQ(conta(QStringLiteral("SELECT count(*) FROM marca WHERE nome = 'MARCA SEM VOLTA'")), 1);
}

namespace {

// A clerk whose "Sim" to the deletion's question comes after a second deletion asked over it, that
// one answered "Sim" too (the form's Excluir pressed again while the first question waited).
struct SegundaExclusaoNaPergunta : platform::InterlocutorRoteiro {
    // Not owned. The test sets it once the controller exists and before any question can be asked.
    ControladorRegistro* c = nullptr;
    int perguntas = 0;
    bool pergunta(const QString& texto, const QString& titulo, bool simPadrao) override
    {
        // Only the first question starts another deletion. The one asked from inside it is number
        // 2 and is answered at once, which ends the nesting.
        if (++perguntas == 1) c->Excluir();
        // Called to keep the base class's handling of the question; its answer is dropped, as this
        // clerk answers Yes both times.
        InterlocutorRoteiro::pergunta(texto, titulo, simPadrao);
        return true;
    }
};

}  // namespace

// Two deletions of one row, the second asked while the first's question waits: the row is deleted
// once, and the first, answered after, deletes no other row in its place (the row it asked about
// was gone, and the one after it took its place: the program deleted it, or died on an empty list).
TEST_F(Mecanismo, ADeletionAnsweredAfterASecondOneOfTheSameRowDeletesNoOtherRow)
{
    caixas.reset();
    // The checks below count by this name prefix, so rows left from elsewhere would spoil them.
    sql(QStringLiteral("DELETE FROM cobradores WHERE nome LIKE 'COBRADOR DUPLO%'"));
    const int primeiro = valor(QStringLiteral("INSERT INTO cobradores (nome) VALUES ('COBRADOR DUPLO A') RETURNING codigo")).toInt();
    const int segundo = valor(QStringLiteral("INSERT INTO cobradores (nome) VALUES ('COBRADOR DUPLO B') RETURNING codigo")).toInt();
    // With two rows, another one takes the deleted row's place; with one, the list is empty when
    // the first question is finally answered.
    for (const int linhas : {2, 1}) {
        SCOPED_TRACE(linhas);
        if (linhas == 1) sql(QStringLiteral("DELETE FROM cobradores WHERE codigo = %1").arg(segundo));
        // The first pass deleted this row, so it is put back under the same code for the second.
        if (conta(QStringLiteral("SELECT count(*) FROM cobradores WHERE codigo = %1").arg(primeiro)) == 0)
            sql(QStringLiteral("INSERT INTO cobradores (codigo, nome) VALUES (%1, 'COBRADOR DUPLO A')").arg(primeiro));
        SegundaExclusaoNaPergunta quem;
        ControladorRegistro c(CadastroCobradores(), db());
        quem.c = &c;
        c.usarInterlocutor(quem);
        c.Abrir();
        ASSERT_TRUE(c.Pesquisar(c.OpcaoDaColuna(QStringLiteral("nome")), QStringLiteral("COBRADOR DUPLO")));
        ASSERT_EQ(c.Linhas(), linhas);
        // Makes the first row current, the one both deletions are asked about.
        c.Primeiro();
        // The outer deletion reports false because the inner one had already removed its row.
        EXPECT_FALSE(c.Excluir());
        EXPECT_EQ(quem.perguntas, 2);
        EXPECT_EQ(conta(QStringLiteral("SELECT count(*) FROM cobradores WHERE codigo = %1").arg(primeiro)), 0);
        // Just one row is gone in either pass: two leave one and one leaves none. The form's own
        // list must agree.
        EXPECT_EQ(conta(QStringLiteral("SELECT count(*) FROM cobradores WHERE nome LIKE 'COBRADOR DUPLO%'")), linhas - 1);
        EXPECT_EQ(c.Linhas(), linhas - 1);
    }
}
