// The product searches, look-ups and pictures against the migrated database.
#include "platform/pg/pgdireto.h"
#include "products/aquecimento.h"
#include "products/foto.h"
#include "products/modelo.h"
#include "products/pesquisa.h"
#include "products/tabelas_preco.h"
#include "schema/passo_etapas.h"
#include "support/testdb.h"

#include <QBrush>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QSet>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace pesquisa;
using funcoes::ExecuteSQL;

namespace {

QSqlDatabase bancoPesquisa() { return QSqlDatabase::database(QStringLiteral("pesquisa")); }

class Pesquisa : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        QSqlDatabase db = qvrtest::openConnection(QStringLiteral("pesquisa"));
        ExecuteSQL(QStringLiteral("DELETE FROM produtos_imagens; DELETE FROM produtos"), db);
        const char* nomes[] = {"COMPARADOR", "PARAFUSO", "PARAFUSO 10%", "PORCA_X", "PORCAX", "BARRA \\ FERRO",
                               "O'BRIEN", "PAR INATIVO"};
        qint64 codigo = 1;
        for (const char* n : nomes) {
            ExecuteSQL(QStringLiteral("INSERT INTO produtos (codigo, nome, ativo, estoque, referencia2) VALUES (:c, :n, :a, "
                                      ":c, :r)"),
                       {{":c", codigo}, {":n", QString::fromLatin1(n)}, {":a", codigo != 8},
                        {":r", QStringLiteral("R%1").arg(codigo)}},
                       db);
            ++codigo;
        }
        ExecuteSQL(QStringLiteral("INSERT INTO produtos (codigo, nome, ativo) VALUES (7891234567895, 'LEITE', true)"), db);
    }
    QStringList nomes(const Consulta& c)
    {
        ModeloPesquisa m(bancoPesquisa());
        m.Pesquisar(c);
        m.LerTudo();
        QStringList l;
        for (int i = 0; i < m.rowCount(); ++i) l << m.Valor(i, QStringLiteral("nome")).toString();
        return l;
    }
    std::vector<Coluna> colunas() { return ColunasProdutos(bancoPesquisa()); }
};

TEST_F(Pesquisa, IndicesDasBuscasVemDaMigracao)
{
    EXPECT_EQ(funcoes::ValorSQL(QStringLiteral("SELECT count(*) FROM pg_indexes WHERE indexname IN ('produtos_nome_prefixo', "
                                               "'produtos_nome_codigo', 'produtos_referencia1', 'produtos_referencia4', "
                                               "'produtos_codigo_ean', 'produto_grade_codigo_barras')"),
                                {}, bancoPesquisa())
                  .toInt(),
              6);
    // the trigram index where the server has the extension (the test cluster's user may install it)
    const bool trgm = funcoes::ValorSQL(QStringLiteral("SELECT count(*) FROM pg_available_extensions WHERE name = 'pg_trgm'"),
                                        {}, bancoPesquisa())
                          .toInt() > 0;
    EXPECT_EQ(funcoes::ValorSQL(QStringLiteral("SELECT count(*) FROM pg_indexes WHERE indexname = 'produtos_nome_trgm'"), {},
                                bancoPesquisa())
                  .toInt(),
              trgm ? 1 : 0);
}

TEST_F(Pesquisa, LegendasDasColunas)
{
    EXPECT_EQ(Legenda(QStringLiteral("codigo_perfil_fiscal")), QStringLiteral("Codigo Perfil Fiscal"));
    EXPECT_EQ(Legenda(QStringLiteral("referencia1")), QStringLiteral("Referencia1"));
    EXPECT_EQ(ColunaDaLegenda(QStringLiteral("Codigo Perfil Fiscal")), QStringLiteral("codigo_perfil_fiscal"));
}

TEST_F(Pesquisa, MontagemPorTipoEChave)
{
    const auto cols = colunas();
    struct Caso {
        const char* legenda;
        const char* chave;
        const char* trecho;  // part of the statement, or the refusal
        bool recusa;
    } casos[] = {
        {"Codigo", "12", "codigo = CAST(:nvalor AS NUMERIC)", false},
        {"Codigo", "12.5", "codigo = CAST(:nvalor AS NUMERIC)", false},
        {"Codigo", "1,5", "Dados Para Pesquisa  não São Válidos !", true},
        {"Codigo", "", "Preencha O Que Vai Ser Pesquisado !", true},
        {"Nome", "PARAF", "WHERE nome ~>=~ :pDe AND nome ~<~ :pAte ORDER BY nome", false},
        {"Nome", "PARAF", "FROM produtos_nomes WHERE substr(nome, 10, 3) = (SELECT substr(:nValor2, 1, 3)) AND POSITION(:nValor2 IN nome) >= 10 ", false},
        {"Nome", "PARAF", "FROM produtos_nomes_palavra(CAST(:nValor2 AS TEXT), CAST(:pLimiteGrade AS BIGINT) + CAST(:pInicioGrade AS BIGINT), CAST(:pDesdePosicao AS INTEGER), false)", false},
        {"Nome", "PA", "FROM produtos_nomes_palavra(CAST(:nValor2 AS TEXT), CAST(:pLimiteGrade AS BIGINT) + CAST(:pInicioGrade AS BIGINT), CAST(:pDesdePosicao AS INTEGER), false)", false},
        {"Nome", "P", "FROM produtos_nomes WHERE nome LIKE :nValor ESCAPE '\\' AND POSITION(:nValor2 IN nome) > 1 ORDER BY 2, 3, 1", false},
        {"Localizacao", "A1", "localizacao LIKE :nValor ESCAPE '\\' ORDER BY POSITION(:nValor2 IN localizacao), localizacao", false},
        {"Referencia3", "R", "referencia1 LIKE :nvalor ESCAPE '\\' OR referencia2", false},
        // a barcode typed at a small integer column (the days of validity) is no product's: nothing found
        {"Validade", "6648112286466", "validade = CAST(:nvalor AS BIGINT)", false},
        {"Validade", "30", "validade = CAST(:nvalor AS BIGINT)", false},
        {"Ultima Entrada", "31/02/2024", "Dados Para Pesquisa  não São Válidos !", true},
        {"Ultima Entrada", "01/02/2024", "ultima_entrada = :nvalor", false},
        {"Imagem", "x", "codigo IS NULL", false},
        {"Nao Existe; Drop Table Produtos", "x", "codigo IS NULL", false},
    };
    for (const Caso& c : casos) {
        const Consulta q = MontaPesquisa(cols, QString::fromLatin1(c.legenda), QString::fromUtf8(c.chave));
        if (c.recusa) {
            EXPECT_EQ(q.recusa, QString::fromUtf8(c.trecho)) << c.legenda << " " << c.chave;
        } else {
            EXPECT_TRUE(q.recusa.isEmpty()) << c.legenda << " " << c.chave;
            const QString todas = (QStringList{q.sql} + q.seguintes).join(u'\n');
            EXPECT_TRUE(todas.contains(QString::fromUtf8(c.trecho))) << todas.toStdString();
            EXPECT_FALSE(todas.contains(QStringLiteral(" imagem,"))) << "a grid never fetches pictures";
            // every built statement runs
            EXPECT_NO_THROW(nomes(q)) << c.legenda << " " << c.chave;
        }
    }
    EXPECT_TRUE(nomes(MontaPesquisa(cols, QStringLiteral("Codigo"), QStringLiteral("12.5"))).isEmpty());
    EXPECT_EQ(nomes(MontaPesquisa(cols, QStringLiteral("Codigo"), QStringLiteral("2"))), QStringList{QStringLiteral("PARAFUSO")});
    EXPECT_EQ(nomes(MontaPesquisa(cols, QStringLiteral("Referencia1"), QStringLiteral("R3"))),
              QStringList{QStringLiteral("PARAFUSO 10%")});
}

TEST_F(Pesquisa, ChavesHostisSaoLiterais)
{
    const auto cols = colunas();
    struct Caso { const char* chave; QStringList esperado; } casos[] = {
        {"%", {}},  // every product: checked by count below
        {"10%", {QStringLiteral("PARAFUSO 10%")}},
        {"_X", {QStringLiteral("PORCA_X")}},
        {"\\", {QStringLiteral("BARRA \\ FERRO")}},
        {"'", {QStringLiteral("O'BRIEN")}},
        {";--", {}},
        {"%%", {}},
    };
    for (const Caso& c : casos) {
        const QString k = QString::fromLatin1(c.chave);
        QStringList r;
        ASSERT_NO_THROW(r = nomes(MontaPesquisa(cols, QStringLiteral("Nome"), k))) << c.chave;
        if (k == QLatin1String("%"))
            EXPECT_EQ(r.size(), 9);
        else
            EXPECT_EQ(r, c.esperado) << c.chave;
        ASSERT_NO_THROW(nomes(ConsultaPrecoPorNome(k)));
        ASSERT_NO_THROW(nomes(PesquisaPorNome(k)));
    }
}

TEST_F(Pesquisa, ConsultaDePrecoEDialogo)
{
    const QStringList contem = nomes(ConsultaPrecoPorNome(QStringLiteral("PAR")));
    EXPECT_EQ(contem, (QStringList{QStringLiteral("PARAFUSO"), QStringLiteral("PARAFUSO 10%"), QStringLiteral("COMPARADOR")}));
    EXPECT_EQ(nomes(PesquisaPorNome(QStringLiteral("PAR"))),
              (QStringList{QStringLiteral("PARAFUSO"), QStringLiteral("PARAFUSO 10%")}));
    EXPECT_TRUE(ConsultaPrecoPorNome(QStringLiteral("  ")).vazia);
    EXPECT_EQ(nomes(ConsultaPrecoPorCodigo(QStringLiteral("7891234567895"))), QStringList{QStringLiteral("LEITE")});
    EXPECT_EQ(nomes(PesquisaPorCodigo(QStringLiteral("2"))), QStringList{QStringLiteral("PARAFUSO")});
    EXPECT_FALSE(PesquisaPorNome(QStringLiteral("PAR")).sql.contains(QStringLiteral("imagem")));
    EXPECT_EQ(nomes(PesquisaPorNome(QStringLiteral("PAR"), true)).size(), 2);
    EXPECT_TRUE(nomes(PesquisaPorCodigo(QStringLiteral("8"))).isEmpty());  // inactive
    EXPECT_EQ(ConsultaPrecoPorCodigo(QStringLiteral("12a")).recusa, QStringLiteral("Código não encontrado!"));
    EXPECT_EQ(ConsultaPrecoPorCodigo(QStringLiteral("78912345678951")).recusa, QStringLiteral("Código não encontrado!"));
    ModeloPesquisa m(bancoPesquisa());
    m.Pesquisar(ConsultaPrecoPorNome(QStringLiteral("PARAFUSO")));
    ASSERT_GT(m.rowCount(), 0);
    EXPECT_EQ(m.Valor(0, QStringLiteral("valor_estoque")).isNull(), true);  // no cost: no value
}

// The price-table pickers' look-up: the product's own tables only, each with its table's
// commission, in the order of the tables' names.
TEST_F(Pesquisa, TabelasDePrecoDoProduto)
{
    ExecuteSQL(QStringLiteral("DELETE FROM tabela_preco_produtos; DELETE FROM nome_tabela_preco;"
                              "INSERT INTO nome_tabela_preco (nome, comissao) VALUES ('VAREJO', 0), ('ATACADO', 2.5);"
                              "INSERT INTO tabela_preco_produtos (codigo_produto, tabela, preco, qtd) VALUES "
                              "(2, 'VAREJO', 4.00, 1), (2, 'ATACADO', 3.50, 10), (3, 'ATACADO', 9, 1)"),
               bancoPesquisa());
    ModeloPesquisa m(bancoPesquisa());
    m.Pesquisar(TabelasPrecoProduto(2));
    m.LerTudo();
    QStringList linhas;
    for (int i = 0; i < m.rowCount(); ++i)
        linhas << QStringLiteral("%1:%2:%3:%4")
                      .arg(m.Valor(i, QStringLiteral("tabela")).toString())
                      .arg(m.Valor(i, QStringLiteral("preco")).toDouble())
                      .arg(m.Valor(i, QStringLiteral("qtd")).toDouble())
                      .arg(m.Valor(i, QStringLiteral("comissao")).toDouble());
    EXPECT_EQ(linhas, (QStringList{QStringLiteral("ATACADO:3.5:10:2.5"), QStringLiteral("VAREJO:4:1:0")}));
    ExecuteSQL(QStringLiteral("DELETE FROM tabela_preco_produtos; DELETE FROM nome_tabela_preco"), bancoPesquisa());
}

class TemporizadorManual : public Temporizador {
public:
    int* iniciados;
    std::function<void()>* disparo;
    TemporizadorManual(int* i, std::function<void()>* d) : iniciados(i), disparo(d) {}
    void Iniciar(int ms, std::function<void()> f) override
    {
        EXPECT_EQ(ms, 1000);
        ++*iniciados;
        *disparo = std::move(f);
    }
    void Parar() override {}
};

TEST(PesquisaAtrasadaTeste, QuatroTeclasUmaPesquisa)
{
    int iniciados = 0;
    int pesquisas = 0;
    std::function<void()> disparo;
    PesquisaAtrasada p(std::make_unique<TemporizadorManual>(&iniciados, &disparo), [&] { ++pesquisas; });
    for (int i = 0; i < 4; ++i) {
        p.Tecla();
        p.TextoMudou();
    }
    EXPECT_EQ(pesquisas, 0);
    disparo();  // one second after the last key
    EXPECT_EQ(pesquisas, 1);
    p.Agora();
    EXPECT_EQ(pesquisas, 2);
}

TEST_F(Pesquisa, FotoAjustadaGravadaELida)
{
    struct Caso { int w, h, ew, eh; } casos[] = {{4000, 3000, 206, 154}, {3000, 4000, 124, 166}, {100, 400, 42, 166},
                                                 {206, 166, 206, 166}, {50, 20, 206, 82}};
    QTemporaryDir dir;
    int i = 0;
    for (const Caso& c : casos) {
        EXPECT_EQ(foto::TamanhoAjustado(QSize(c.w, c.h)), QSize(c.ew, c.eh)) << c.w << "x" << c.h;
        QImage img(c.w, c.h, QImage::Format_RGB32);
        img.fill(Qt::darkCyan);
        const QString arq = dir.filePath(QStringLiteral("f%1.%2").arg(i).arg(i % 2 ? "png" : "jpg"));
        ASSERT_TRUE(img.save(arq, i % 2 ? "PNG" : "JPEG"));
        QString erro;
        const QByteArray jpeg = foto::RedimensionaFoto(arq, &erro);
        ASSERT_FALSE(jpeg.isEmpty()) << erro.toStdString();
        foto::GravarImagemProduto(bancoPesquisa(), 2, jpeg);
        const QByteArray lida = funcoes::ValorSQL(QStringLiteral("SELECT imagem FROM produtos WHERE codigo = 2"), {}, bancoPesquisa())
                                    .toByteArray();
        QImage volta;
        ASSERT_TRUE(volta.loadFromData(lida, "JPEG"));
        EXPECT_EQ(volta.size(), QSize(c.ew, c.eh));
        ++i;
    }
    QString erro;
    const QString texto = dir.filePath(QStringLiteral("nao.jpg"));
    QFile f(texto);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("nao sou imagem");
    f.close();
    EXPECT_TRUE(foto::RedimensionaFoto(texto, &erro).isEmpty());
    EXPECT_FALSE(erro.isEmpty());
}

TEST_F(Pesquisa, GaleriaNumeraPeloMaior)
{
    EXPECT_EQ(foto::IncluirImagemGaleria(bancoPesquisa(), 3, QByteArray("a")), 1);
    EXPECT_EQ(foto::IncluirImagemGaleria(bancoPesquisa(), 3, QByteArray("b")), 2);
    ExecuteSQL(QStringLiteral("DELETE FROM produtos_imagens WHERE codigo_produto = 3 AND codigo_imagem = 1"), bancoPesquisa());
    EXPECT_EQ(foto::IncluirImagemGaleria(bancoPesquisa(), 3, QByteArray("c")), 3);
}

TEST_F(Pesquisa, ModeloPaginaSemPerderNemRepetir)
{
    ExecuteSQL(QStringLiteral("INSERT INTO produtos (codigo, nome, ativo, estoque) SELECT 1000 + g, 'ZLOTE ' || (g % 7), true, "
                              "g % 3 - 1 FROM generate_series(1, 250) g"),
               bancoPesquisa());
    // the price look-up: its grid shows the stock
    ModeloPesquisa m(bancoPesquisa());
    m.Pesquisar(ConsultaPrecoPorNome(QStringLiteral("ZLOTE"), true));
    EXPECT_EQ(m.rowCount(), ModeloPesquisa::kLote);
    EXPECT_TRUE(m.canFetchMore());
    m.LerTudo();
    ASSERT_EQ(m.rowCount(), 250);
    QSet<qint64> vistos;
    QString anterior;
    for (int i = 0; i < m.rowCount(); ++i) {
        vistos.insert(m.Valor(i, QStringLiteral("codigo")).toLongLong());
        const QString nome = m.Valor(i, QStringLiteral("nome")).toString();
        EXPECT_LE(anterior, nome);
        anterior = nome;
    }
    EXPECT_EQ(vistos.size(), 250);
    // stock colours: below zero light red, zero yellow, above none
    for (int i = 0; i < 3; ++i) {
        const QVariant estoque = m.Valor(i, QStringLiteral("estoque"));
        const QVariant fundo = m.data(m.index(i, 0), Qt::BackgroundRole);
        if (estoque.toDouble() < 0) EXPECT_EQ(fundo.value<QBrush>().color(), QColor(255, 128, 128));
        else if (estoque.toDouble() == 0) EXPECT_EQ(fundo.value<QBrush>().color(), QColor(Qt::yellow));
        else EXPECT_FALSE(fundo.isValid());
    }
    m.Pesquisar(PesquisaPorNome(QString()));
    EXPECT_EQ(m.rowCount(), 0);
    ExecuteSQL(QStringLiteral("DELETE FROM produtos WHERE codigo BETWEEN 1001 AND 1250"), bancoPesquisa());
}

}  // namespace

TEST_F(Pesquisa, CodigoNoModeloPreparadoUmaVezPorConexao)
{
    const auto preparadas = [] {
        return funcoes::ValorSQL(QStringLiteral("SELECT count(*) FROM pg_prepared_statements WHERE statement LIKE "
                                                "'%FROM produtos WHERE codigo = $_ AND ativo = true%'"),
                                 {}, bancoPesquisa())
            .toInt();
    };
    ModeloPesquisa m(bancoPesquisa());
    const struct {
        const char* codigo;
        const char* nome;  // empty: nothing found
    } casos[] = {{"2", "PARAFUSO"}, {"4", "PORCA_X"}, {"8", ""}, {"2", "PARAFUSO"}};
    for (const auto& c : casos) {
        m.Pesquisar(PesquisaPorCodigo(QString::fromLatin1(c.codigo)));
        if (*c.nome == '\0') {
            EXPECT_EQ(m.rowCount(), 0) << c.codigo;
            continue;
        }
        ASSERT_EQ(m.rowCount(), 1) << c.codigo;
        EXPECT_EQ(m.Valor(0, QStringLiteral("nome")).toString(), QString::fromLatin1(c.nome));
        EXPECT_EQ(m.Valor(0, QStringLiteral("codigo")).toLongLong(), QByteArray(c.codigo).toLongLong());
    }
    EXPECT_EQ(preparadas(), 1);  // the earlier searches of this connection included
    // the price look-up keeps its order of keys (code, reference, barcode) through its own statement
    m.Pesquisar(ConsultaPrecoPorCodigo(QStringLiteral("7891234567895")));
    ASSERT_EQ(m.rowCount(), 1);
    EXPECT_EQ(m.Valor(0, QStringLiteral("nome")).toString(), QStringLiteral("LEITE"));
}

// The registry's name search runs as the price look-up's does: its statements are prepared by the
// first search of the connection and the later ones, whatever their text, reuse them.
TEST_F(Pesquisa, NomeDoCadastroPreparadoUmaVezPorConexao)
{
    const auto cols = colunas();
    const auto preparadas = [] {
        return funcoes::ValorSQL(QStringLiteral("SELECT count(*) FROM pg_prepared_statements"), {}, bancoPesquisa()).toInt();
    };
    ModeloPesquisa m(bancoPesquisa());
    m.Pesquisar(MontaPesquisa(cols, QStringLiteral("Nome"), QStringLiteral("PAR")));
    m.LerTudo();
    const int antes = preparadas();
    for (const char* t : {"FUS", "PARAFUSO", "RCA", "PAR"}) {
        const Consulta c = MontaPesquisa(cols, QStringLiteral("Nome"), QString::fromLatin1(t));
        EXPECT_TRUE(c.preparada) << t;
        m.Pesquisar(c);
        m.LerTudo();
    }
    EXPECT_EQ(preparadas(), antes);
    // the same rows as the statements planned at each search
    Consulta planejada = MontaPesquisa(cols, QStringLiteral("Nome"), QStringLiteral("RCA"));
    planejada.preparada = false;
    EXPECT_EQ(nomes(MontaPesquisa(cols, QStringLiteral("Nome"), QStringLiteral("RCA"))), nomes(planejada));
    EXPECT_EQ(nomes(planejada).size(), 2);
}

// The registry's grid reads its own columns, in table order with the key, and the same rows in the
// same order as the search that reads every column.
TEST_F(Pesquisa, GradeDoCadastroLeSoAsSuasColunas)
{
    const auto cols = colunas();
    const QStringList grade = NomesGradeCadastro();
    for (const char* t : {"PAR", "R", "%"}) {
        SCOPED_TRACE(t);
        const QString texto = QString::fromLatin1(t);
        ModeloPesquisa m(bancoPesquisa());
        m.Pesquisar(MontaPesquisa(cols, QStringLiteral("Nome"), texto, false, grade));
        m.LerTudo();
        EXPECT_EQ(m.columnCount(), static_cast<int>(grade.size()));
        EXPECT_EQ(m.Coluna(QStringLiteral("codigo")), 0);
        // the table's order (the grid's list has the group far later)
        EXPECT_EQ(m.Coluna(QStringLiteral("grupo")), m.Coluna(QStringLiteral("un")) + 1);
        EXPECT_EQ(m.Coluna(QStringLiteral("infadicionais")), -1);
        EXPECT_EQ(nomes(MontaPesquisa(cols, QStringLiteral("Nome"), texto, false, grade)),
                  nomes(MontaPesquisa(cols, QStringLiteral("Nome"), texto)));
    }
}

namespace {

// The codes a search gives through the grid, every page read.
QList<qint64> codigosDaGrade(const Consulta& c)
{
    ModeloPesquisa m(bancoPesquisa());
    m.Pesquisar(c);
    m.LerTudo();
    QList<qint64> l;
    for (int i = 0; i < m.rowCount(); ++i) l << m.Valor(i, QStringLiteral("codigo")).toLongLong();
    return l;
}

// The codes of one plain statement ordered by the key last, as the grid pages it.
QList<qint64> codigosDiretos(const QString& sql, const funcoes::Parametros& valores)
{
    QSqlQuery q(bancoPesquisa());
    funcoes::Executa(q, sql, valores);
    QList<qint64> l;
    while (q.next()) l << q.value(0).toLongLong();
    return l;
}

// The name searches give the rows of their one plain statement, in its order, on every page:
// a generated catalogue of names that start, hold or repeat the texts (cases, blanks, "%", "_",
// accents, the last code point that a prefix range moves on), active and not.
TEST_F(Pesquisa, AsBuscasPorNomeDaoAsLinhasEAOrdemDeUmaInstrucaoSo)
{
    QSqlDatabase db = bancoPesquisa();
    ExecuteSQL(QStringLiteral(
                   "INSERT INTO produtos (codigo, nome, ativo) SELECT 20000 + g, "
                   "(ARRAY['PARAFUSO ','PAR','par ','COMPARADOR ','PREGO PAR ','% PAR','A_PAR ','ÁGUA ','PAZ','PAZZ','PA{',"
                   "'PARAFUSO PARAFUSO ',' PAR','PAR%','Z','ZZ PAR'])[1 + g % 16] || CASE WHEN g % 5 = 0 THEN '' ELSE "
                   "substr(md5(g::text), 1, g % 4) END, g % 11 <> 0 FROM generate_series(1, 1300) g"),
               db);
    const auto cols = colunas();
    const char* textos[] = {"P", "PA", "PAR", "PARAFUSO", "PAZ", "Z", "A", "ÁG", "%", " %", "_", "PAR ", " PAR", "par", "%P",
                            "0", "{", "NADA DISSO"};
    const QString ordemPosicao = QStringLiteral(" ORDER BY POSITION(:b IN nome), nome, codigo");
    for (const bool bytes : {false, true}) {
        for (const char* t : textos) {
            const QString texto = QString::fromUtf8(t);
            SCOPED_TRACE(texto.toStdString() + (bytes ? " (ordem de bytes)" : ""));
            const QString contem = texto.trimmed() == QLatin1String("%") ? QStringLiteral("%") : u'%' + EscapaLike(texto) + u'%';
            EXPECT_EQ(codigosDaGrade(ConsultaPrecoPorNome(texto, bytes)),
                      codigosDiretos(QStringLiteral("SELECT codigo FROM produtos WHERE nome LIKE :a ESCAPE '\\' AND ativo = true") +
                                         ordemPosicao,
                                     {{QStringLiteral(":a"), contem}, {QStringLiteral(":b"), texto}}));
            EXPECT_EQ(codigosDaGrade(PesquisaPorNome(texto, bytes)),
                      codigosDiretos(QStringLiteral("SELECT codigo FROM produtos WHERE nome LIKE :a ESCAPE '\\' AND ativo = true "
                                                    "ORDER BY nome, codigo"),
                                     {{QStringLiteral(":a"), EscapaLike(texto) + u'%'}}));
            EXPECT_EQ(codigosDaGrade(MontaPesquisa(cols, QStringLiteral("Nome"), texto, bytes)),
                      codigosDiretos(QStringLiteral("SELECT codigo FROM produtos WHERE nome LIKE :a ESCAPE '\\'") + ordemPosicao,
                                     {{QStringLiteral(":a"), contem}, {QStringLiteral(":b"), texto}}));
        }
    }
    // the database of the tests orders by bytes, and says so
    EXPECT_TRUE(OrdemDeBytes(db));
    ExecuteSQL(QStringLiteral("DELETE FROM produtos WHERE codigo BETWEEN 20001 AND 21300"), db);
}

// "Contains" where the text first comes at any position, within the indexed first ones and past
// them, after a text's first three characters came earlier without it, and after the catalogue
// changed (names, states and codes changed, rows deleted): the grid gives the rows of the one plain
// statement in its order, on both collation paths, read from the names' copy the trigger keeps.
TEST_F(Pesquisa, ContemEmQualquerPosicaoSegueOCatalogo)
{
    QSqlDatabase db = bancoPesquisa();
    ExecuteSQL(QStringLiteral("INSERT INTO produtos (codigo, nome, ativo) SELECT 30000 + g, "
                              "repeat(CASE WHEN g % 3 = 0 THEN 'x' ELSE 'RA' END, g % 8) || "
                              "(ARRAY['PARAFUSO','RAFA RAFUSO','FUSO','ARRUELA FUS','FUS FUS'])[1 + g % 5] || "
                              "substr(md5(g::text), 1, g % 3), g % 7 <> 0 FROM generate_series(1, 700) g"),
               db);
    const auto cols = colunas();
    const auto conferir = [&] {
        for (const bool bytes : {false, true}) {
            for (const char* t : {"FUS", "RAFUSO", "RAF", "xRA", "USO", "A R"}) {
                const QString texto = QString::fromUtf8(t);
                SCOPED_TRACE(texto.toStdString() + (bytes ? " (ordem de bytes)" : ""));
                const funcoes::Parametros v{{QStringLiteral(":a"), u'%' + EscapaLike(texto) + u'%'}, {QStringLiteral(":b"), texto}};
                const QString ordem = QStringLiteral(" ORDER BY POSITION(:b IN nome), nome, codigo");
                EXPECT_EQ(codigosDaGrade(ConsultaPrecoPorNome(texto, bytes)),
                          codigosDiretos(QStringLiteral("SELECT codigo FROM produtos WHERE nome LIKE :a ESCAPE '\\' AND ativo = true") + ordem, v));
                EXPECT_EQ(codigosDaGrade(MontaPesquisa(cols, QStringLiteral("Nome"), texto, bytes)),
                          codigosDiretos(QStringLiteral("SELECT codigo FROM produtos WHERE nome LIKE :a ESCAPE '\\'") + ordem, v));
            }
        }
    };
    conferir();
    ExecuteSQL(QStringLiteral("UPDATE produtos SET nome = 'xxxxxxxxxxxxRAFUSO ' || codigo WHERE codigo BETWEEN 30001 AND 30040; "
                              "UPDATE produtos SET ativo = NOT ativo WHERE codigo BETWEEN 30041 AND 30080; "
                              "UPDATE produtos SET codigo = codigo + 1000 WHERE codigo BETWEEN 30081 AND 30100; "
                              "DELETE FROM produtos WHERE codigo BETWEEN 30101 AND 30150; "
                              "UPDATE produtos SET estoque = 3 WHERE codigo BETWEEN 30151 AND 30160"),
               db);
    conferir();
    EXPECT_EQ(funcoes::ValorSQL(QStringLiteral("SELECT count(*) FROM ((SELECT codigo, nome, ativo FROM produtos EXCEPT "
                                               "SELECT codigo, nome, ativo FROM produtos_nomes) UNION ALL (SELECT codigo, nome, "
                                               "ativo FROM produtos_nomes EXCEPT SELECT codigo, nome, ativo FROM produtos)) d"),
                                {}, db)
                  .toInt(),
              0);
    ExecuteSQL(QStringLiteral("DELETE FROM produtos WHERE codigo BETWEEN 30001 AND 32000"), db);
}

// A word anywhere past a name's first characters, through the late-word function, against the one
// plain sorted statement: a generated catalogue of a few thousand names whose words come early and
// late, repeat, differ by case and accents; the buckets taken by the migration's next start; every
// page read (the grid's later pages among them); both ways of reading a bucket (whole, and fine
// bucket by fine bucket); then after renames, deletions and names inserted after the buckets were
// taken, which land in order through the stored buckets.
TEST_F(Pesquisa, PalavraEmQualquerPosicaoPelasFaixas)
{
    QSqlDatabase db = bancoPesquisa();
    ExecuteSQL(QStringLiteral(
                   "INSERT INTO produtos (codigo, nome, ativo) SELECT 40000 + g, "
                   "(ARRAY['PARAFUSO ','PORCA ','LIXA ','ÁGUA ','ARRUELA ','ZI '])[1 + g % 6] || substr(md5(g::text), 1, 4 + g % 29) || "
                   "CASE WHEN g % 3 = 0 THEN ' ZINCADO' WHEN g % 7 = 0 THEN ' zincado ZINCADO' WHEN g % 11 = 0 THEN ' GALVANIZADO "
                   "ELETROLÍTICO' WHEN g % 13 = 0 THEN ' AÇÃO ZI' ELSE '' END, g % 17 <> 0 FROM generate_series(1, 6000) g"),
               db);
    // the next start of a station takes the buckets of the names there (none were taken yet), as the
    // owner of the tables, who migrates (the cluster's shop role where the run names no owner)
    qvrtest::DbParams comoDono = qvrtest::testDb();
    if (!qEnvironmentVariable("QVR_TEST_PGDONO").isEmpty()) {
        comoDono.user = qEnvironmentVariable("QVR_TEST_PGDONO");
        comoDono.password = qEnvironmentVariable("QVR_TEST_PGDONOPASSWORD");
    }
    QSqlDatabase dono = qvrtest::openConnection(QStringLiteral("pesquisa_dono"), &comoDono);
    const auto iniciar = [&dono] { return esquema::VerificarEAtualizar(dono, QStringLiteral("1")).diferencas; };
    EXPECT_EQ(iniciar(), QStringList{QStringLiteral("as faixas dos nomes dos produtos precisam ser refeitas")});
    EXPECT_TRUE(iniciar().isEmpty());
    const auto faixas = [&db] {
        return funcoes::ValorSQL(QStringLiteral("SELECT count(DISTINCT faixa) FROM produtos_nomes"), {}, db).toInt();
    };
    EXPECT_GT(faixas(), 900);
    const auto cols = colunas();
    const auto conferir = [&] {
        for (const char* t : {"ZINCADO", "ZI", "NCA", "zincado", "ÇÃ", "AÇÃO ZI", "GALVANIZADO ELETROLÍTICO", "O Z", "RA", "A ",
                              "ZINCADO ZINCADO", "NADA ASSIM"}) {
            const QString texto = QString::fromUtf8(t);
            SCOPED_TRACE(texto.toStdString());
            const funcoes::Parametros v{{QStringLiteral(":a"), u'%' + EscapaLike(texto) + u'%'}, {QStringLiteral(":b"), texto}};
            const QString ordem = QStringLiteral(" ORDER BY POSITION(:b IN nome), nome, codigo");
            const QList<qint64> ativos =
                codigosDiretos(QStringLiteral("SELECT codigo FROM produtos WHERE nome LIKE :a ESCAPE '\\' AND ativo = true") + ordem, v);
            EXPECT_EQ(codigosDaGrade(ConsultaPrecoPorNome(texto, true)), ativos);
            EXPECT_EQ(codigosDaGrade(MontaPesquisa(cols, QStringLiteral("Nome"), texto, true)),
                      codigosDiretos(QStringLiteral("SELECT codigo FROM produtos WHERE nome LIKE :a ESCAPE '\\'") + ordem, v));
            if (texto == QLatin1String("ZINCADO")) EXPECT_GT(ativos.size(), 2000);
        }
    };
    conferir();
    // every third bucket read fine bucket by fine bucket, as those of many names are, between buckets
    // read whole: one page crosses both ways of reading in the name's order (a bucket read fine costs
    // its thirty-two index scans whatever it holds, so every bucket of the catalogue read fine took
    // twenty seconds of the server for the same check of each way)
    ExecuteSQL(QStringLiteral("UPDATE produtos_nomes_pares SET quantos = quantos + 100000 WHERE faixa % 3 = 0"), db);
    conferir();
    ExecuteSQL(QStringLiteral("UPDATE produtos_nomes_pares SET quantos = quantos - 100000 WHERE faixa % 3 = 0"), db);
    const QVariant primeiras = funcoes::ValorSQL(QStringLiteral("SELECT string_agg(nome, '|' ORDER BY faixa) FROM produtos_nomes_faixas"), {}, db);
    ExecuteSQL(QStringLiteral("UPDATE produtos SET nome = 'AAA ' || codigo || ' ZINCADO' WHERE codigo BETWEEN 40001 AND 40030; "
                              "UPDATE produtos SET nome = 'ZZZZ ' || codigo || ' QWZINCADO' WHERE codigo BETWEEN 40031 AND 40060; "
                              "UPDATE produtos SET nome = nome || ' KYW' WHERE codigo BETWEEN 40061 AND 40090; "
                              "DELETE FROM produtos WHERE codigo BETWEEN 40091 AND 40200; "
                              "INSERT INTO produtos (codigo, nome, ativo) SELECT 50000 + g, (ARRAY['PARAFUSO ','LIXA ','A','ZZZZZZ '])"
                              "[1 + g % 4] || md5(g::text) || ' ZINCADO KYW', true FROM generate_series(1, 400) g"),
               db);
    EXPECT_EQ(funcoes::ValorSQL(QStringLiteral("SELECT string_agg(nome, '|' ORDER BY faixa) FROM produtos_nomes_faixas"), {}, db),
              primeiras);
    conferir();
    for (const char* t : {"KYW", "QWZ", "KY"}) {
        const QString texto = QString::fromUtf8(t);
        SCOPED_TRACE(texto.toStdString());
        EXPECT_EQ(codigosDaGrade(MontaPesquisa(cols, QStringLiteral("Nome"), texto, true)),
                  codigosDiretos(QStringLiteral("SELECT codigo FROM produtos WHERE nome LIKE :a ESCAPE '\\' ORDER BY POSITION(:b IN "
                                                "nome), nome, codigo"),
                                 {{QStringLiteral(":a"), u'%' + texto + u'%'}, {QStringLiteral(":b"), texto}}));
    }
    // a drift this small does not take the buckets again
    EXPECT_TRUE(iniciar().isEmpty());
    ExecuteSQL(QStringLiteral("DELETE FROM produtos WHERE codigo BETWEEN 40001 AND 51000"), db);
}

// A search sent without waiting is cancelled at the server by the next one: the next one's page comes
// at once (not after the stale one's three seconds), the stale one never shows, and the connection
// goes on with both kinds of search.
TEST_F(Pesquisa, UmaTeclaCancelaABuscaQueAindaCorre)
{
    ModeloPesquisa m(bancoPesquisa());
    Consulta lenta;
    lenta.sql = QStringLiteral("SELECT codigo, nome FROM produtos CROSS JOIN pg_sleep(3) WHERE ativo = true ORDER BY nome");
    QStringList chamadas;
    QElapsedTimer t;
    t.start();
    m.PesquisarAoFundo(lenta, [&](const QString& erro) { chamadas << QStringLiteral("lenta ") + erro; });
    EXPECT_TRUE(m.Pesquisando());
    m.PesquisarAoFundo(PesquisaPorNome(QStringLiteral("PAR"), true), [&](const QString& erro) { chamadas << QStringLiteral("PAR ") + erro; });
    while (m.Pesquisando() && t.elapsed() < 10000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_LT(t.elapsed(), 2000);
    EXPECT_EQ(chamadas, QStringList{QStringLiteral("PAR ")});
    ASSERT_EQ(m.rowCount(), 2);
    EXPECT_EQ(m.Valor(0, QStringLiteral("nome")).toString(), QStringLiteral("PARAFUSO"));
    EXPECT_EQ(m.columnCount(), 2);
    // a clear cancels too; the connection then answers the waiting kind
    m.PesquisarAoFundo(lenta);
    m.Limpar();
    EXPECT_FALSE(m.Pesquisando());
    EXPECT_EQ(nomes(ConsultaPrecoPorNome(QStringLiteral("PAR"), true)),
              (QStringList{QStringLiteral("PARAFUSO"), QStringLiteral("PARAFUSO 10%"), QStringLiteral("COMPARADOR")}));
    EXPECT_LT(t.elapsed(), 2000);
}

// A connection readied for the searches before the user types: the statements of every kind are
// prepared, no transaction is left open, nothing was written or set, and the searches then prepare
// nothing more and give the rows they give on a connection never readied.
TEST_F(Pesquisa, PreparoDaConexaoDeixaASessaoComoEstava)
{
    {
        QSqlDatabase db = qvrtest::openConnection(QStringLiteral("pesquisa_preparo"));
        // any write of a step fails, and the step raises it here
        ExecuteSQL(QStringLiteral("SET default_transaction_read_only = on"), db);
        // what the session set (the extensions' own settings appear as a library loads, at their defaults)
        const auto ajustes = [&db] {
            return funcoes::ValorSQL(QStringLiteral("SELECT string_agg(name || '=' || setting, ';' ORDER BY name) FROM pg_settings "
                                                    "WHERE source <> 'default'"),
                                     {}, db)
                .toString();
        };
        const auto preparadas = [&db] {
            return funcoes::ValorSQL(QStringLiteral("SELECT count(*) FROM pg_prepared_statements"), {}, db).toInt();
        };
        const QString antes = ajustes();
        ASSERT_EQ(preparadas(), 0);
        for (const PassoAquecimento& passo : PassosAquecimento()) {
            for (bool mais = true; mais;) {
                mais = passo(db);
                EXPECT_TRUE(pgdireto::ForaDeTransacao(db));
            }
        }
        EXPECT_EQ(ajustes(), antes);
        const int prontas = preparadas();
        EXPECT_GE(prontas, 10);

        const bool bytes = OrdemDeBytes(db);
        const auto cols = ColunasProdutos(db);
        const QStringList grade = NomesGradeCadastro();
        const Consulta buscas[] = {
            PesquisaPorCodigo(QStringLiteral("2")),
            PesquisaPorNome(QStringLiteral("PAR"), bytes),
            ConsultaPrecoPorCodigo(QStringLiteral("7891234567895")),
            ConsultaPrecoPorNome(QStringLiteral("FUS"), bytes),
            ConsultaPrecoPorNome(QStringLiteral("RC"), bytes),
            MontaPesquisa(cols, QStringLiteral("Nome"), QStringLiteral("FUS"), bytes, grade),
            MontaPesquisa(cols, QStringLiteral("Nome"), QStringLiteral("RC"), bytes, grade),
            MontaPesquisa(cols, QStringLiteral("Nome"), QStringLiteral("%"), bytes, grade),
        };
        for (const Consulta& c : buscas) {
            ModeloPesquisa m(db);
            m.Pesquisar(c);
            m.LerTudo();
            QStringList l;
            for (int i = 0; i < m.rowCount(); ++i) l << m.Valor(i, QStringLiteral("nome")).toString();
            EXPECT_FALSE(l.isEmpty()) << c.sql.toStdString();
            EXPECT_EQ(l, nomes(c)) << c.sql.toStdString();
        }
        EXPECT_EQ(preparadas(), prontas);
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("pesquisa_preparo"));
}

}  // namespace
