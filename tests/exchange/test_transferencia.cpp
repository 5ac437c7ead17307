// The transfer between two stores' databases: the file's bytes, the stock and rows on both sides,
// the link remembered, known codes and GTINs matched, a failed send that changes nothing and leaves
// no file, the same file twice only by an explicit, logged choice.
#include "exchange/transferencia/transferencia.h"
#include "platform/cp1252.h"
#include "products/estoque.h"
#include "shell/funcoes_sql.h"
#include "support/disco_cheio.h"
#include "support/imprime_qstring.h"
#include "support/proxy_commit.h"
#include "support/testdb.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <thread>

using namespace exchange;
using funcoes::ExecuteSQL;
using funcoes::ValorSQL;

namespace {

const QDate kHoje(2024, 3, 5);

Decimal dec(const char* t) { return Decimal::fromString(QString::fromLatin1(t)); }

LinhaTransferencia linha(qint64 codigo, const QString& nome, const char* qtd, const char* custo, const char* preco)
{
    LinhaTransferencia l;
    l.codigo = codigo;
    l.nome = nome;
    l.qtd = dec(qtd);
    l.custo = dec(custo);
    l.precoVista = dec(preco);
    return l;
}

class Transferencia : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        lojaA = qvrtest::openConnection(QStringLiteral("transf_a"));
        static const qvrtest::DbParams b = qvrtest::createDatabase(QStringLiteral("transf_b"));
        lojaB = qvrtest::openConnection(QStringLiteral("transf_b"), &b);
        paramsB = &b;
        UFuncoesProdutos::ServicoEstoque::PrepararAuditoria(lojaA);
        UFuncoesProdutos::ServicoEstoque::PrepararAuditoria(lojaB);
    }
    void SetUp() override
    {
        for (QSqlDatabase db : {lojaA, lojaB})
            ExecuteSQL(QStringLiteral("delete from transfere_produtos; delete from produtos_estoque; delete from produtos"), db);
        produto(lojaA, 1, "ARROZ ÇÃO", "10", "10.50");
        produto(lojaA, 2, "FEIJÃO", "4", "7");
        produto(lojaB, 1, "ARROZ DA LOJA B", "1", "1");
        produto(lojaB, 500, "FEIJÃO B", "0", "1");
    }
    static void produto(QSqlDatabase db, qint64 c, const char* nome, const char* estoque, const char* custo)
    {
        ExecuteSQL(QStringLiteral("insert into produtos (codigo, nome, un, estoque, custo, preco_vista) values (:c, :n, 'UN', "
                                  "CAST(:e AS NUMERIC), CAST(:k AS NUMERIC), 12)"),
                   {{":c", c}, {":n", QString::fromUtf8(nome)}, {":e", QString::fromLatin1(estoque)}, {":k", QString::fromLatin1(custo)}},
                   db);
    }
    static QString texto(QSqlDatabase db, const QString& sql) { return ValorSQL(sql, {}, db).toString(); }
    static UFuncoesProdutos::Sessao sessao() { return {QStringLiteral("MARIA"), 1, QStringLiteral("Transferencia de Produtos")}; }
    std::vector<LinhaTransferencia> envio() const
    {
        return {linha(1, QStringLiteral("ARROZ ÇÃO"), "2.5", "10.50", "12"), linha(2, QStringLiteral("FEIJÃO"), "3", "7", "12.25")};
    }
    static inline QSqlDatabase lojaA, lojaB;
    static inline const qvrtest::DbParams* paramsB = nullptr;
    QTemporaryDir tmp;
};

TEST_F(Transferencia, ArquivoByteAByte)
{
    // every line ends by one CR LF; a product with a GTIN carries it after the cash price
    std::vector<LinhaTransferencia> comGtin = envio();
    comGtin[1].gtin = QStringLiteral("7891234567895");
    const QByteArray esperado = Cp1252::encode(QStringLiteral("12.345.678/0001-90|\r\n"
                                                              "Código|Descrição do Produto|Qtd Transferida|Custo|Preco a Vista|\r\n"
                                                              "\r\n"
                                                              "1|ARROZ ÇÃO|2,5|10,5|12|\r\n"
                                                              "2|FEIJÃO|3|7|12,25|7891234567895|\r\n"));
    const QByteArray feito = ArquivoTransferencia(QStringLiteral("12.345.678/0001-90"), comGtin);
    EXPECT_EQ(feito, esperado);
    EXPECT_FALSE(feito.contains("\r\r"));
    // a file of an older release, with a CR more on its lines, reads the same
    const ArquivoRecebido antigo = LerArquivoTransferencia(Cp1252::encode(
        QStringLiteral("1|\r\nCódigo|Descrição do Produto|Qtd Transferida|Custo|Preco a Vista|\r\r\n\r\r\n5|X|2|1|3|\r\r\n")));
    ASSERT_EQ(antigo.linhas.size(), 1u);
    EXPECT_EQ(antigo.linhas[0].codigo, 5);
    EXPECT_TRUE(antigo.linhas[0].gtin.isEmpty());
    EXPECT_TRUE(feito.contains("\xC7\xC3"));  // cp1252, not UTF-8
    const ArquivoRecebido lido = LerArquivoTransferencia(feito);
    EXPECT_EQ(lido.cnpj, QStringLiteral("12.345.678/0001-90"));
    ASSERT_EQ(lido.linhas.size(), 2u);
    EXPECT_EQ(lido.linhas[0].nome, QStringLiteral("ARROZ ÇÃO"));
    EXPECT_EQ(lido.linhas[0].qtd, dec("2.5"));
    EXPECT_EQ(lido.linhas[0].custo, dec("10.5"));
    EXPECT_EQ(lido.linhas[1].precoVista, dec("12.25"));
    EXPECT_EQ(lido.linhas[1].gtin, QStringLiteral("7891234567895"));
    // no product line: nothing to load
    EXPECT_TRUE(LerArquivoTransferencia(ArquivoTransferencia(QStringLiteral("1"), {})).linhas.empty());
    for (const char* ruim : {"X|A|1|1|1|", "1|A|1.5|1|1|", "1|A|1|1|"}) {
        SCOPED_TRACE(ruim);
        EXPECT_THROW(LerArquivoTransferencia(QByteArray("1|\r\nh\r\r\n\r\r\n") + ruim + "\r\r\n"), ETransferencia);
    }
}

// A file copied or written half-way ends inside its last line: a price or a GTIN cut short would be
// read as another number, or find another product by its GTIN. Every product line ends by its "|",
// so one that does not is refused, naming the line; a whole file without its last CR LF reads.
TEST_F(Transferencia, ArquivoCortadoNoMeioDaLinhaRecusado)
{
    const QByteArray inteiro = ArquivoTransferencia(QStringLiteral("12.345.678/0001-90"), envio());
    ASSERT_TRUE(inteiro.endsWith("|12,25|\r\n"));
    EXPECT_EQ(LerArquivoTransferencia(inteiro.left(inteiro.size() - 2)).linhas.size(), 2u);
    std::vector<LinhaTransferencia> comGtin = envio();
    comGtin[1].gtin = QStringLiteral("7891234567895");
    const QByteArray gtin = ArquivoTransferencia(QStringLiteral("12.345.678/0001-90"), comGtin);
    struct Caso {
        QByteArray bytes;
        const char* onde;
    };
    const Caso casos[] = {
        {inteiro.left(inteiro.size() - 4), "no preço"},        // "12,25" read as 12,2
        {inteiro.left(inteiro.size() - 6), "antes da vírgula"},  // read as 12
        {gtin.left(gtin.size() - 6), "no GTIN"},                // another product's GTIN
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.onde);
        try {
            LerArquivoTransferencia(c.bytes);
            ADD_FAILURE() << "lido: " << c.bytes.right(20).toStdString();
        } catch (const ETransferencia& e) {
            EXPECT_TRUE(e.Message().startsWith(QStringLiteral("A linha 5 do arquivo está incompleta"))) << e.Message().toStdString();
        }
    }
}

// A name holding a line break or a TAB is written on its own line: read back, the same lines.
TEST_F(Transferencia, ControlesNoNomeNaoQuebramALinha)
{
    std::vector<LinhaTransferencia> l = envio();
    l[0].nome = QStringLiteral("PAO\r\nFRANCES\tGRANDE");
    const ArquivoRecebido lido = LerArquivoTransferencia(ArquivoTransferencia(QStringLiteral("1"), l));
    ASSERT_EQ(lido.linhas.size(), l.size());
    EXPECT_EQ(lido.linhas[0].nome, QStringLiteral("PAO  FRANCES GRANDE"));
    EXPECT_EQ(lido.linhas[0].codigo, l[0].codigo);
}

TEST_F(Transferencia, EnvioERecebimentoEntreDuasLojas)
{
    UFuncoesProdutos::ServicoEstoque estA(lojaA, sessao());
    const QString arquivo = tmp.filePath(QStringLiteral("transf.txt"));
    EXPECT_EQ(EnviarTransferencia(estA, QStringLiteral("11.111.111/0001-11"), envio(), arquivo, kHoje), 1);
    EXPECT_FALSE(QFile::exists(arquivo + QStringLiteral(".parcial")));
    EXPECT_EQ(texto(lojaA, QStringLiteral("select string_agg(codigo || '=' || estoque::numeric(14,3), ',' order by codigo) from produtos")),
              QStringLiteral("1=7.500,2=1.000"));
    EXPECT_EQ(texto(lojaA, QStringLiteral("select string_agg(numero || tipo || codigo_produto || ':' || qtd_transferida, ',' order by "
                                          "codigo_produto) from transfere_produtos")),
              QStringLiteral("1S1:2.500,1S2:3.000"));
    EXPECT_EQ(texto(lojaA, QStringLiteral("select count(*) from produtos_estoque")), QStringLiteral("2"));

    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    ArquivoRecebido a = LerArquivoTransferencia(bytes);
    std::vector<LinhaTransferencia> linhas = a.linhas;
    ProporProdutosLocais(lojaB, linhas);
    // the code store B knows is matched; the one it does not know is left to the desk
    EXPECT_EQ(linhas[0].codigoLocal, 1);
    EXPECT_EQ(linhas[1].codigoLocal, 0);
    UFuncoesProdutos::ServicoEstoque estB(lojaB, sessao());
    EXPECT_THROW(ReceberTransferencia(estB, a, linhas, kHoje), ETransferencia);  // a line without its product
    linhas[1].codigoLocal = 500;
    EXPECT_EQ(ReceberTransferencia(estB, a, linhas, kHoje), 1);
    EXPECT_EQ(texto(lojaB, QStringLiteral("select string_agg(codigo || '=' || estoque::numeric(14,3) || '/' || custo::numeric(14,2) || '/' "
                                          "|| coalesce(ultima_entrada::text, '-'), ',' order by codigo) from produtos")),
              QStringLiteral("1=3.500/10.50/2024-03-05,500=3.000/7.00/2024-03-05"));
    // the link is kept where the sender's code exists here: product 2 has no row in store B
    EXPECT_EQ(texto(lojaB, QStringLiteral("select coalesce(vincula_transfere::text, '-') from produtos where codigo = 1")), QStringLiteral("1"));
    EXPECT_EQ(texto(lojaB, QStringLiteral("select count(*) from transfere_produtos where tipo = 'E' and hash_arquivo = '%1'").arg(a.hash)),
              QStringLiteral("2"));

    // the same file again: recognised, with its date and number
    const auto antes = ArquivoJaImportado(lojaB, HashArquivo(bytes));
    ASSERT_TRUE(antes.has_value());
    EXPECT_EQ(PerguntaReimportar(*antes),
              QStringLiteral("Este arquivo já foi importado em 05/03/2024 (transferência nº 1). Importar de novo?"));
    EXPECT_FALSE(ArquivoJaImportado(lojaA, HashArquivo(bytes)).has_value());
    std::vector<LinhaTransferencia> denovo = a.linhas;
    ProporProdutosLocais(lojaB, denovo);
    EXPECT_EQ(denovo[0].codigoLocal, 1);
    EXPECT_EQ(denovo[0].nomeLocal, QStringLiteral("ARROZ DA LOJA B"));
    EXPECT_EQ(denovo[1].codigoLocal, 0);
    denovo[1].codigoLocal = 500;
    // posted again only by an explicit choice, which is logged; by default nothing moves
    qvrtest::comoAdministrador(QStringLiteral("delete from log"), lojaB);
    EXPECT_THROW(ReceberTransferencia(estB, a, denovo, kHoje), ETransferencia);
    EXPECT_EQ(texto(lojaB, QStringLiteral("select estoque::numeric(14,3)::text from produtos where codigo = 500")), QStringLiteral("3.000"));
    EXPECT_EQ(ReceberTransferencia(estB, a, denovo, kHoje, Reimportacao{3, 1, QStringLiteral("MARIA")}), 2);
    EXPECT_EQ(texto(lojaB, QStringLiteral("select estoque::numeric(14,3)::text from produtos where codigo = 500")), QStringLiteral("6.000"));
    EXPECT_EQ(texto(lojaB, QStringLiteral("select estacao || ':' || operacao || ':' || nome_usuario from log")),
              QStringLiteral("3:TRANSFERENCIA DE PRODUTOS IMPORTADA DE NOVO: ARQUIVO JA IMPORTADO NA TRANSFERENCIA 1, AGORA 2:MARIA"));
}

// The connection falls as a send's or a receive's commit is answered, the server having committed
// it: each is told done with its number (the send's file in place), never as failed with nothing
// changed, so the desk does not post it a second time.
TEST_F(Transferencia, EnvioERecebimentoCujaRespostaDoCommitSePerdeSaoDadosComoFeitos)
{
    qvrtest::ProxyCommit proxy;
    const QString arquivo = tmp.filePath(QStringLiteral("resposta_perdida.txt"));
    const auto estoques = [] {
        return texto(lojaA, QStringLiteral("select string_agg(codigo || '=' || estoque::numeric(14,3), ',' order by codigo) from "
                                           "produtos"))
            .toStdString();
    };
    proxy.ComConexao(QStringLiteral("transf_proxy"), [&](QSqlDatabase db) {
        int n = 0;
        {
            UFuncoesProdutos::ServicoEstoque est(db, sessao());
            proxy.CortarProximoCommit();
            EXPECT_NO_THROW(n = EnviarTransferencia(est, QStringLiteral("11.111.111/0001-11"), envio(), arquivo, kHoje));
        }
        EXPECT_EQ(proxy.Cortes(), 1);
        EXPECT_EQ(n, 1);
        EXPECT_TRUE(QFile::exists(arquivo));
        EXPECT_EQ(estoques(), "1=7.500,2=1.000");
        EXPECT_EQ(texto(lojaA, QStringLiteral("select count(*) from transfere_produtos where tipo = 'S'")), QStringLiteral("2"));

        const ArquivoRecebido a = LerArquivoTransferencia(ArquivoTransferencia(QStringLiteral("22.222.222/0001-22"), envio()));
        std::vector<LinhaTransferencia> linhas = a.linhas;
        for (LinhaTransferencia& l : linhas) l.codigoLocal = l.codigo;
        {
            UFuncoesProdutos::ServicoEstoque est(db, sessao());
            proxy.CortarProximoCommit();
            EXPECT_NO_THROW(n = ReceberTransferencia(est, a, linhas, kHoje));
        }
        EXPECT_EQ(proxy.Cortes(), 2);
        EXPECT_EQ(n, 2);
        EXPECT_EQ(estoques(), "1=10.000,2=4.000");
        EXPECT_TRUE(ArquivoJaImportado(lojaA, a.hash).has_value());
        EXPECT_EQ(funcoes::ProfundidadeTransacao(db), 0);
    });
}

// Two stations of store B receive one file at the same moment: both are let in together (their
// transactions begun while the numbering lock is held), one posts it and the other is told.
TEST_F(Transferencia, MesmoArquivoEmDuasEstacoesEntraUmaVez)
{
    const ArquivoRecebido a = LerArquivoTransferencia(ArquivoTransferencia(QStringLiteral("11.111.111/0001-11"), envio()));
    std::vector<LinhaTransferencia> linhas = a.linhas;
    linhas[0].codigoLocal = 1;
    linhas[1].codigoLocal = 500;
    ValorSQL(QStringLiteral("select pg_advisory_lock(hashtext('qvr-transfere-produtos'))"), {}, lojaB);
    std::atomic<int> ok{0}, recusadas{0};
    std::vector<std::thread> ts;
    for (int t = 0; t < 2; ++t)
        ts.emplace_back([t, &a, &linhas, &ok, &recusadas] {
            const QString nome = QStringLiteral("transf_estacao%1").arg(t);
            {
                QSqlDatabase db = qvrtest::openConnection(nome, paramsB);
                UFuncoesProdutos::ServicoEstoque est(db, sessao());
                try {
                    ReceberTransferencia(est, a, linhas, kHoje);
                    ++ok;
                } catch (const ETransferencia&) {
                    ++recusadas;
                }
                db.close();
            }
            QSqlDatabase::removeDatabase(nome);
        });
    EXPECT_TRUE(qvrtest::EsperaBloqueio(lojaB, 2, QStringLiteral("advisory")));
    ValorSQL(QStringLiteral("select pg_advisory_unlock(hashtext('qvr-transfere-produtos'))"), {}, lojaB);
    for (auto& t : ts) t.join();
    EXPECT_EQ(ok.load(), 1);
    EXPECT_EQ(recusadas.load(), 1);
    EXPECT_EQ(texto(lojaB, QStringLiteral("select string_agg(codigo || '=' || estoque::numeric(14,3), ',' order by codigo) from produtos")),
              QStringLiteral("1=3.500,500=3.000"));
    EXPECT_EQ(texto(lojaB, QStringLiteral("select count(*) || '/' || count(distinct numero) from transfere_produtos")), QStringLiteral("2/1"));
    EXPECT_EQ(texto(lojaB, QStringLiteral("select count(*) from produtos_estoque")), QStringLiteral("2"));
}

// The file received, then opened and saved again by an editor on the way (in UTF-8, with or without
// its mark, or with other line ends) and loaded a second time: it is the same transfer, recognised
// as received and refused unless the desk says Yes, its names read as the sender wrote them. A file
// received by a release that knew files by their bytes is known too.
TEST_F(Transferencia, ArquivoSalvoDeNovoPorUmEditorEOMesmoArquivo)
{
    const QByteArray original = ArquivoTransferencia(QStringLiteral("11.111.111/0001-11"), envio());
    const ArquivoRecebido a = LerArquivoTransferencia(original);
    std::vector<LinhaTransferencia> linhas = a.linhas;
    linhas[0].codigoLocal = 1;
    linhas[1].codigoLocal = 500;
    UFuncoesProdutos::ServicoEstoque estB(lojaB, sessao());
    ASSERT_EQ(ReceberTransferencia(estB, a, linhas, kHoje), 1);
    const QString estoque = QStringLiteral("1=3.500,500=3.000");
    const auto estoques = [] {
        return texto(lojaB, QStringLiteral("select string_agg(codigo || '=' || estoque::numeric(14,3), ',' order by codigo) from "
                                           "produtos"));
    };
    ASSERT_EQ(estoques(), estoque);
    const QString conteudo = Cp1252::decode(original);
    struct Caso {
        const char* como;
        QByteArray bytes;
    };
    const Caso casos[] = {
        {"em UTF-8", conteudo.toUtf8()},
        {"em UTF-8 com a marca", QByteArray("\xEF\xBB\xBF") + conteudo.toUtf8()},
        {"com LF no fim das linhas", Cp1252::encode(QString(conteudo).remove(u'\r'))},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.como);
        ASSERT_NE(c.bytes, original);
        const ArquivoRecebido b = LerArquivoTransferencia(c.bytes);
        ASSERT_EQ(b.linhas.size(), 2u);
        EXPECT_EQ(b.linhas[0].nome, QStringLiteral("ARROZ ÇÃO"));
        EXPECT_EQ(b.linhas[1].nome, QStringLiteral("FEIJÃO"));
        const auto antes = ArquivoJaImportado(lojaB, b.hash, b.hashBytes);
        ASSERT_TRUE(antes.has_value());
        EXPECT_EQ(antes->numero, 1);
        std::vector<LinhaTransferencia> denovo = b.linhas;
        denovo[0].codigoLocal = 1;
        denovo[1].codigoLocal = 500;
        EXPECT_THROW(ReceberTransferencia(estB, b, denovo, kHoje), ETransferencia);
        EXPECT_EQ(estoques(), estoque);
    }
    // the receive of a release that kept the file's bytes' hash
    ExecuteSQL(QStringLiteral("update transfere_produtos set hash_arquivo = :pH"), {{":pH", a.hashBytes}}, lojaB);
    EXPECT_TRUE(ArquivoJaImportado(lojaB, a.hash, a.hashBytes).has_value());
    std::vector<LinhaTransferencia> denovo = linhas;
    EXPECT_THROW(ReceberTransferencia(estB, a, denovo, kHoje), ETransferencia);
    EXPECT_EQ(estoques(), estoque);
}

// The sender's GTIN travels in the file: the receiving store finds the product by it under its own
// code, before any code of its own that happens to equal the sender's.
TEST_F(Transferencia, ProdutoAchadoPeloGtinDaOutraLoja)
{
    ExecuteSQL(QStringLiteral("update produtos set codigo_ean = '7891234567895' where codigo = 2"), lojaA);
    ExecuteSQL(QStringLiteral("update produtos set codigo_ean = '7891234567895' where codigo = 500"), lojaB);
    produto(lojaB, 2, "OUTRO PRODUTO DE CODIGO 2", "0", "1");
    UFuncoesProdutos::ServicoEstoque estA(lojaA, sessao());
    const QString arquivo = tmp.filePath(QStringLiteral("gtin.txt"));
    EnviarTransferencia(estA, QStringLiteral("11.111.111/0001-11"), envio(), arquivo, kHoje);
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    ArquivoRecebido a = LerArquivoTransferencia(f.readAll());
    ASSERT_EQ(a.linhas.size(), 2u);
    EXPECT_EQ(a.linhas[1].gtin, QStringLiteral("7891234567895"));
    ProporProdutosLocais(lojaB, a.linhas);
    EXPECT_EQ(a.linhas[1].codigoLocal, 500);
    EXPECT_EQ(a.linhas[1].nomeLocal, QStringLiteral("FEIJÃO B"));
}

// Two stores' stations sending to the same file of a shared folder at once: the second finishes
// while the first is still posting. The first is not told of a failure after its stock moved, and
// the file in place is whole, the one of the send that finished last; no partial file is left.
TEST_F(Transferencia, DuasEstacoesEnviandoParaOMesmoArquivo)
{
    UFuncoesProdutos::ServicoEstoque estA(lojaA, sessao());
    UFuncoesProdutos::ServicoEstoque estB(lojaB, sessao());
    const QString arquivo = tmp.filePath(QStringLiteral("envio.txt"));
    int n = 0;
    ASSERT_NO_THROW(n = EnviarTransferencia(estA, QStringLiteral("11.111.111/0001-11"), envio(), arquivo, kHoje, [&](int i) {
        if (i == 0)
            EnviarTransferencia(estB, QStringLiteral("22.222.222/0001-22"), {linha(1, QStringLiteral("ARROZ DA LOJA B"), "1", "1", "1")},
                                arquivo, kHoje);
    }));
    EXPECT_EQ(n, 1);
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.contains("11.111.111/0001-11")) << bytes.toStdString();
    EXPECT_FALSE(bytes.contains("LOJA B")) << bytes.toStdString();
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("envio.txt")});
    EXPECT_EQ(texto(lojaA, QStringLiteral("select string_agg(estoque::numeric(14,3)::text, ',' order by codigo) from produtos")),
              QStringLiteral("7.500,1.000"));
}

TEST_F(Transferencia, FalhaNoMeioDoEnvioNadaMudaSemArquivo)
{
    UFuncoesProdutos::ServicoEstoque estA(lojaA, sessao());
    const QString arquivo = tmp.filePath(QStringLiteral("falha.txt"));
    EXPECT_ANY_THROW(EnviarTransferencia(estA, QStringLiteral("1"), envio(), arquivo, kHoje, [](int i) {
        if (i == 1) throw ETransferencia(QStringLiteral("corte"));
    }));
    EXPECT_FALSE(QFile::exists(arquivo));
    EXPECT_FALSE(QFile::exists(arquivo + QStringLiteral(".parcial")));
    EXPECT_EQ(texto(lojaA, QStringLiteral("select string_agg(estoque::numeric(14,3)::text, ',' order by codigo) from produtos")),
              QStringLiteral("10.000,4.000"));
    EXPECT_EQ(texto(lojaA, QStringLiteral("select count(*) from transfere_produtos")), QStringLiteral("0"));
    // a product that does not exist: the same
    std::vector<LinhaTransferencia> l = envio();
    l[1].codigo = 999;
    EXPECT_ANY_THROW(EnviarTransferencia(estA, QStringLiteral("1"), l, arquivo, kHoje));
    EXPECT_FALSE(QFile::exists(arquivo));
    EXPECT_EQ(texto(lojaA, QStringLiteral("select string_agg(estoque::numeric(14,3)::text, ',' order by codigo) from produtos")),
              QStringLiteral("10.000,4.000"));
    // a store without its CNPJ sends nothing: the file would have no sender
    try {
        EnviarTransferencia(estA, QStringLiteral("  "), envio(), arquivo, kHoje);
        ADD_FAILURE() << "sent without a CNPJ";
    } catch (const ETransferencia& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), kMsgSemCnpj);
    }
    EXPECT_FALSE(QFile::exists(arquivo));
    EXPECT_EQ(texto(lojaA, QStringLiteral("select count(*) from transfere_produtos")), QStringLiteral("0"));
}

// The file that cannot be written (the disk, here the process's file-size limit with SIGXFSZ ignored,
// takes only some of it; its folder is a file): told in Portuguese naming the file, and the send
// changes nothing.
TEST_F(Transferencia, ArquivoQueNaoPodeSerGravadoDitoPeloNome)
{
    UFuncoesProdutos::ServicoEstoque estA(lojaA, sessao());
    QFile ocupado(tmp.filePath(QStringLiteral("ocupado")));
    ASSERT_TRUE(ocupado.open(QIODevice::WriteOnly));
    ocupado.close();
    struct Caso {
        const char* nome;
        QString arquivo;
        rlim_t limite;  // 0: none
    };
    const Caso casos[] = {
        {"disco cheio", tmp.filePath(QStringLiteral("cortado.txt")), 40},
        {"pasta que é um arquivo", tmp.filePath(QStringLiteral("ocupado/envio.txt")), 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        QString erro;
        try {
            std::optional<qvrtest::DiscoCheio> cheio;
            if (c.limite) cheio.emplace(c.limite);
            EnviarTransferencia(estA, QStringLiteral("11.111.111/0001-11"), envio(), c.arquivo, kHoje);
        } catch (const ETransferencia& e) {
            erro = QString::fromUtf8(e.what());
        }
        EXPECT_EQ(erro, QStringLiteral("Não foi possível gravar o arquivo %1. Verifique se a pasta existe, se há permissão de "
                                       "gravação nela e espaço livre no disco.")
                            .arg(c.arquivo));
        EXPECT_FALSE(QFile::exists(c.arquivo));
        EXPECT_EQ(texto(lojaA, QStringLiteral("select string_agg(estoque::numeric(14,3)::text, ',' order by codigo) from produtos")),
                  QStringLiteral("10.000,4.000"));
        EXPECT_EQ(texto(lojaA, QStringLiteral("select count(*) from transfere_produtos")), QStringLiteral("0"));
    }
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("ocupado")});
}

}  // namespace

// The sender writes only quantities above zero and its own costs: a line hand-edited or damaged with
// a negative or absurd figure is refused naming the line and the field, before anything is listed;
// taken, a negative quantity took the goods out of the stock on a receive, a negative cost became
// the product's, and a figure past the stock's columns failed on the server's overflow.
TEST_F(Transferencia, FiguraNegativaOuAbsurdaRecusadaPelaLinha)
{
    struct Caso {
        const char* linha;
        const char* campo;
        const char* valor;
        const char* deve;
    };
    const Caso casos[] = {
        {"1|A|-2|1|1|", "quantidade", "-2", "maior que zero"},
        {"1|A|0|1|1|", "quantidade", "0", "maior que zero"},
        {"1|A|1000000000|1|1|", "quantidade", "1000000000", "maior que zero"},
        {"1|A|2|-10,5|1|", "custo", "-10,5", "zero ou mais"},
        {"1|A|2|1|-1|", "preço", "-1", "zero ou mais"},
        {"1|A|2|99999999999|1|", "custo", "99999999999", "zero ou mais"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.linha);
        try {
            LerArquivoTransferencia(QByteArray("1|\r\nh|\r\n\r\n5|B|1|2|3|\r\n") + c.linha + "\r\n");
            ADD_FAILURE() << "lida";
        } catch (const ETransferencia& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("A linha 5 do arquivo tem %1 fora do limite: \"%2\" (deve ser %3 e menor que "
                                                  "1.000.000.000). Peça à outra loja o arquivo como ela o gravou.")
                                       .arg(QString::fromUtf8(c.campo), QLatin1String(c.valor), QString::fromUtf8(c.deve)));
        }
    }
    // the edges the sender writes still read: a cost of zero, a fraction of a unit
    const ArquivoRecebido a = LerArquivoTransferencia(QByteArray("1|\r\nh|\r\n\r\n5|B|0,001|0|0|\r\n"));
    ASSERT_EQ(a.linhas.size(), 1u);
    EXPECT_EQ(a.linhas[0].qtd, dec("0.001"));
}

// A send writes only what the other store's receive takes: a line whose figure the reader would
// refuse (a quantity of a thousand million, a bar code typed into the cell) is refused before the
// stock moves or the file is written, naming the product; sent, its goods left this store's stock
// for a file the other store can never receive.
TEST_F(Transferencia, EnvioQueOutraLojaRecusariaNaoSai)
{
    UFuncoesProdutos::ServicoEstoque estA(lojaA, sessao());
    const QString arquivo = tmp.filePath(QStringLiteral("grande.txt"));
    struct Caso {
        const char *qtd, *custo, *preco, *campo, *valor, *deve;
    };
    const Caso casos[] = {
        {"1000000000", "7", "12.25", "quantidade", "1000000000", "maior que zero"},
        {"3", "1000000000", "12.25", "custo", "1000000000", "zero ou mais"},
        {"3", "7", "-1", "preço", "-1", "zero ou mais"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.campo);
        std::vector<LinhaTransferencia> l = envio();
        l[1] = linha(2, QStringLiteral("FEIJÃO"), c.qtd, c.custo, c.preco);
        try {
            EnviarTransferencia(estA, QStringLiteral("11.111.111/0001-11"), l, arquivo, kHoje);
            ADD_FAILURE() << "enviada";
        } catch (const ETransferencia& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("O produto 2 (FEIJÃO) tem %1 fora do limite: \"%2\" (deve ser %3 e menor que "
                                                  "1.000.000.000); a outra loja não receberia o arquivo.")
                                       .arg(QString::fromUtf8(c.campo), QLatin1String(c.valor), QString::fromUtf8(c.deve)));
        }
        EXPECT_FALSE(QFile::exists(arquivo));
        EXPECT_EQ(texto(lojaA, QStringLiteral("select string_agg(estoque::numeric(14,3)::text, ',' order by codigo) from produtos")),
                  QStringLiteral("10.000,4.000"));
        EXPECT_EQ(texto(lojaA, QStringLiteral("select count(*) from transfere_produtos")), QStringLiteral("0"));
    }
}

// A receive that would take a local product's stock past what its column holds (the product on one
// line, or on two whose quantities each fit) is refused before any stock moves, naming the product
// and the figures; without the check it ended in the server's overflow text. Up to the column's last
// figure it is received.
TEST_F(Transferencia, RecebimentoQuePassariaOEstoqueDaColunaRecusado)
{
    ExecuteSQL(QStringLiteral("update produtos set estoque = 999999990 where codigo = 1"), lojaB);
    UFuncoesProdutos::ServicoEstoque estB(lojaB, sessao());
    struct Caso {
        std::vector<const char*> qtds;  // the lines of product 1, then one of product 500
        const char* erro;               // empty: received
    };
    const Caso casos[] = {
        {{"20"}, "O produto 1 (ARROZ DA LOJA B) tem estoque 999999990 e a transferência traz 20: o estoque passaria a "
                 "1000000010, fora do limite (deve ser menor que 1.000.000.000); nada foi lançado."},
        {{"6", "4,5"}, "O produto 1 (ARROZ DA LOJA B) tem estoque 999999990 e a transferência traz 10,5: o estoque passaria "
                       "a 1000000000,5, fora do limite (deve ser menor que 1.000.000.000); nada foi lançado."},
        {{"9,99999"}, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.qtds.size() > 1 ? "duas linhas" : c.qtds[0]);
        std::vector<LinhaTransferencia> enviadas;
        for (const char* q : c.qtds) enviadas.push_back(linha(1, QStringLiteral("ARROZ ÇÃO"), "1", "10.50", "12"));
        for (size_t i = 0; i < c.qtds.size(); ++i) enviadas[i].qtd = Decimal::fromString(QString::fromLatin1(c.qtds[i]));
        enviadas.push_back(linha(2, QStringLiteral("FEIJÃO"), "3", "7", "12.25"));
        const ArquivoRecebido a = LerArquivoTransferencia(ArquivoTransferencia(QStringLiteral("11.111.111/0001-11"), enviadas));
        std::vector<LinhaTransferencia> linhas = a.linhas;
        ProporProdutosLocais(lojaB, linhas);
        linhas.back().codigoLocal = 500;
        if (*c.erro) {
            try {
                ReceberTransferencia(estB, a, linhas, kHoje);
                ADD_FAILURE() << "recebida";
            } catch (const ETransferencia& e) {
                EXPECT_EQ(e.Message(), QString::fromUtf8(c.erro));
            }
            EXPECT_EQ(texto(lojaB, QStringLiteral("select string_agg(codigo || '=' || estoque::numeric(14,5) || '/' || "
                                                  "custo::numeric(14,2), ',' order by codigo) from produtos")),
                      QStringLiteral("1=999999990.00000/1.00,500=0.00000/1.00"));
            EXPECT_EQ(texto(lojaB, QStringLiteral("select count(*) from transfere_produtos")), QStringLiteral("0"));
            EXPECT_EQ(texto(lojaB, QStringLiteral("select count(*) from produtos_estoque")), QStringLiteral("0"));
            EXPECT_EQ(texto(lojaB, QStringLiteral("select count(*) from produtos where vincula_transfere is not null")),
                      QStringLiteral("0"));
        } else {
            EXPECT_EQ(ReceberTransferencia(estB, a, linhas, kHoje), 1);
            EXPECT_EQ(texto(lojaB, QStringLiteral("select string_agg(codigo || '=' || estoque::numeric(14,5), ',' order by "
                                                  "codigo) from produtos")),
                      QStringLiteral("1=999999999.99999,500=3.00000"));
        }
    }
}

// A send that would take a product's negative stock past what the column holds is refused before the
// stock moves or the file is written, naming the product and the figures; not the server's overflow.
TEST_F(Transferencia, EnvioQuePassariaOEstoqueDaColunaNaoSai)
{
    ExecuteSQL(QStringLiteral("update produtos set estoque = -999999998 where codigo = 2"), lojaA);
    UFuncoesProdutos::ServicoEstoque estA(lojaA, sessao());
    const QString arquivo = tmp.filePath(QStringLiteral("negativo.txt"));
    try {
        EnviarTransferencia(estA, QStringLiteral("11.111.111/0001-11"), envio(), arquivo, kHoje);
        ADD_FAILURE() << "enviada";
    } catch (const ETransferencia& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("O produto 2 (FEIJÃO) tem estoque -999999998 e a transferência retira 3: o "
                                              "estoque passaria a -1000000001, fora do limite (deve ser maior que "
                                              "-1.000.000.000); nada foi enviado."));
    }
    EXPECT_FALSE(QFile::exists(arquivo));
    EXPECT_EQ(texto(lojaA, QStringLiteral("select string_agg(estoque::numeric(14,3)::text, ',' order by codigo) from produtos")),
              QStringLiteral("10.000,-999999998.000"));
    EXPECT_EQ(texto(lojaA, QStringLiteral("select count(*) from transfere_produtos")), QStringLiteral("0"));
    EXPECT_EQ(texto(lojaA, QStringLiteral("select count(*) from produtos_estoque")), QStringLiteral("0"));
}
