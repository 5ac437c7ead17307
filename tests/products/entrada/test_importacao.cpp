// Import of suppliers' NF-e into goods receipts, against the migrated database. The documents are
// the authorised samples kept in tests/fiscal/nfe/fixtures/amostras (see its README for their
// origin and licence); they were re-indented after signing, so their signatures do not verify and
// their import needs the manager's release.
#include "fiscal/framework/xmlseguro.h"
#include "fiscal/nfe/component/notasfiscais.h"
#include "fiscal/nfe/component/vira_nfe.h"
#include "products/entrada/calculos.h"
#include "products/entrada/importacao.h"
#include "products/entrada/lancamento.h"
#include "shell/funcoes_sql.h"
#include "support/retrato_banco.h"
#include "support/memoria.h"
#include "support/proxy_commit.h"
#include "support/nfe_componente.h"
#include "support/testdb.h"
#include "support/usuario_teste.h"
#include "support/valores.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <atomic>
#include <cstdio>
#include <map>
#include <string>
#include <thread>

using namespace Entrada;

namespace {

QSqlDatabase bancoImp() { return QSqlDatabase::database(QStringLiteral("importacao")); }

QString amostraImp(const char* nome)
{
    return qEnvironmentVariable("QVR_SOURCE_DIR") + QStringLiteral("/tests/fiscal/nfe/fixtures/amostras/") +
           QString::fromLatin1(nome);
}

QVariant valorImp(const QString& sql, const funcoes::Parametros& p = {}) { return funcoes::ValorSQL(sql, p, bancoImp()); }

void configurarImp(RIDOzNFe& c) { qvrtest::ConfigurarNFeDosTestes(c); }

OpcoesImportacao opcoesImp(const char* cnpj, bool liberado, bool automatico)
{
    OpcoesImportacao o;
    o.cnpjEmpresa = QString::fromLatin1(cnpj);
    if (liberado) o.gerente = qvrtest::GerenteDeTeste(bancoImp());
    o.automatico = automatico;
    o.usuario = QStringLiteral("MARIA");
    o.hoje = QDate(2026, 3, 10);
    return o;
}

QString falhaImp(const std::function<void()>& f)
{
    try {
        f();
    } catch (const Exception& e) {
        return e.Message();
    }
    return QString();
}

// The authorised sample of one item and the place where its document begins (after the declaration).
struct AmostraImp {
    QByteArray xml;
    qsizetype corpo = -1;
};
AmostraImp amostraDeUmItem()
{
    QFile f(amostraImp("41170706117473000150550010000463202612756525-procNFe.xml"));
    if (!f.open(QIODevice::ReadOnly)) return {};
    AmostraImp a{f.readAll()};
    a.corpo = a.xml.indexOf("<nfeProc");
    return a;
}

// A file of the given bytes in the folder.
QString gravarImp(const QTemporaryDir& pasta, const char* nome, const QByteArray& bytes)
{
    const QString caminho = pasta.filePath(QString::fromLatin1(nome));
    QFile f(caminho);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return caminho;
}

}  // namespace

class ImportacaoEntrada : public ::testing::Test {
protected:
    static void SetUpTestSuite() { qvrtest::openConnection(QStringLiteral("importacao")); }
    void SetUp() override
    {
        funcoes::ExecuteSQL(QStringLiteral("DELETE FROM lancamentos_banco; DELETE FROM pagamentos3; DELETE FROM pagamentos2; "
                                           "DELETE FROM pagamentos1; DELETE FROM entrad2; DELETE FROM entrad3; DELETE FROM entrad1; DELETE FROM "
                                           "produto_fornecedor; DELETE FROM produtos_estoque; DELETE FROM produtos; "
                                           "DELETE FROM fornecedores WHERE cnpj IS NOT NULL"),
                            bancoImp());
        configurarImp(nfe);
    }
    RIDOzNFe nfe;
};

TEST_F(ImportacaoEntrada, AmostrasPorDestinatario)
{
    struct Caso {
        const char* arquivo;
        const char* empresa;  // the company set to the note's recipient
        const char* recusa;   // part of the refusal; empty: imported once released
        int itens;
        const char* total;    // vNF less the bonus goods
        const char* bonificacao;
        const char* tipo;
        const char* parcelas;  // the instalments from the note's duplicates: "due date value", ";" between
    };
    const Caso casos[] = {
        {"26180875335849000115550010000016871192213331-nfe.xml", "37148260000119", "", 3, "5780", "0", "P",
         "2018-09-25 2890.00;2018-11-04 2890.00"},
        {"35180834128745000152550010000474281920007498-nfe.xml", "68161525650", "não foi Emitida", 0, "", "", "", ""},
        {"35180834128745000152550010000474641681223493-nfe.xml", "48527693000100", "", 21, "0", "175.01", "V", ""},
        {"35180834128745000152550010000476121675985748-nfe.xml", "68834846982", "não foi Emitida", 0, "", "", "", ""},
        {"41170706117473000150550010000463202612756525-procNFe.xml", "27373722000148", "", 1, "84.9", "0", "V", ""},
        {"42210775277525000178550030000266631762885493-procNFe.xml", "75277525000178", "não foi Emitida", 0, "", "", "", ""},
        {"NFe35200159594315000157550010000000012062777161.xml", "81493979000189", "inválido. Verifique!!!\r\n", 0, "", "", "", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.arquivo);
        const QString recusa = QString::fromUtf8(c.recusa);
        if (!recusa.isEmpty()) {
            const QString m =
                falhaImp([&] { ImportarArquivo(bancoImp(), nfe, amostraImp(c.arquivo), opcoesImp(c.empresa, true, true)); });
            EXPECT_TRUE(m.contains(recusa)) << m.toStdString();
            continue;
        }
        // The re-indented signature does not verify: only with the manager's release.
        EXPECT_TRUE(falhaImp([&] { ImportarArquivo(bancoImp(), nfe, amostraImp(c.arquivo), opcoesImp(c.empresa, false, true)); })
                        .contains(QStringLiteral("liberação do gerente")));
        const auto r = ImportarArquivo(bancoImp(), nfe, amostraImp(c.arquivo), opcoesImp(c.empresa, true, true));
        ASSERT_EQ(r.size(), 1u);
        const Cabecalho cab = LerCabecalho(bancoImp(), r[0].numero);
        EXPECT_EQ(cab.total, C(c.total));
        EXPECT_EQ(cab.bonificacao, C(c.bonificacao));
        EXPECT_EQ(cab.tipo, QString::fromLatin1(c.tipo));
        // A note on credit is posted on its own duplicates, nothing typed again.
        QStringList parcelas;
        for (const Parcela& p : LerParcelas(bancoImp(), r[0].numero))
            parcelas << p.vencimento.toString(Qt::ISODate) + QLatin1Char(' ') + p.valor.toString(2);
        EXPECT_EQ(parcelas.join(QLatin1Char(';')), QString::fromLatin1(c.parcelas));
        EXPECT_TRUE(cab.xml);
        EXPECT_EQ(cab.chaveNfe, r[0].chave);
        EXPECT_TRUE(cab.observacoesInterna.startsWith(QStringLiteral("LIBERADO PELO GERENTE")));
        EXPECT_EQ(static_cast<int>(LerItens(bancoImp(), r[0].numero).size()), c.itens);
        EXPECT_EQ(valorImp(QStringLiteral("SELECT translate(cnpj, './-', '') FROM fornecedores WHERE codigo = :c"),
                           {{QStringLiteral(":c"), cab.codigoFornecedor}})
                      .toString(),
                  r[0].chave.mid(6, 14));
        // Every item became a product of its own, bound to the supplier's code.
        EXPECT_EQ(valorImp(QStringLiteral("SELECT count(*) FROM produto_fornecedor WHERE codigo_fornecedor = :c"),
                           {{QStringLiteral(":c"), cab.codigoFornecedor}})
                      .toInt(),
                  valorImp(QStringLiteral("SELECT count(DISTINCT codigo_produto) FROM entrad2 WHERE numero = :n"),
                           {{QStringLiteral(":n"), r[0].numero}})
                      .toInt());
        // Each new product has the first fiscal profile, and its items that profile's code.
        EXPECT_EQ(valorImp(QStringLiteral("SELECT count(*) FROM entrad2 e JOIN produtos p ON p.codigo = e.codigo_produto "
                                          "WHERE e.numero = :n AND (p.codigo_perfil_fiscal IS DISTINCT FROM 1 OR "
                                          "e.codigo_cfop IS DISTINCT FROM 1)"),
                           {{QStringLiteral(":n"), r[0].numero}})
                      .toInt(),
                  0);
        // ... and its audit copy as registered, naming the entry.
        EXPECT_EQ(valorImp(QStringLiteral("SELECT count(DISTINCT e.codigo_produto) FROM entrad2 e JOIN tab_produtos_audit a ON "
                                          "a.codigo = e.codigo_produto AND a.acao_audit = 'I' AND a.detalhe_audit = "
                                          "'ENTRADA AUTOMÁTICA DE PRODUTOS - Nº ' || e.numero WHERE e.numero = :n"),
                           {{QStringLiteral(":n"), r[0].numero}})
                      .toInt(),
                  c.itens > 0 ? valorImp(QStringLiteral("SELECT count(DISTINCT codigo_produto) FROM entrad2 WHERE numero = :n"),
                                         {{QStringLiteral(":n"), r[0].numero}})
                                    .toInt()
                              : 0);
        // The same file again is the same note: refused naming the entry (imported, not posted), one entry.
        EXPECT_EQ(falhaImp([&] { ImportarArquivo(bancoImp(), nfe, amostraImp(c.arquivo), opcoesImp(c.empresa, true, true)); }),
                  ENotaJaImportada(r[0].numero, false).Message());
        EXPECT_EQ(valorImp(QStringLiteral("SELECT count(*) FROM entrad1 WHERE chave_nfe = :k"), {{QStringLiteral(":k"), r[0].chave}}).toInt(), 1);
    }
}

// Hostile files are refused whole before anything is parsed or written: a DOCTYPE (external, or with an
// entity the split would have left unexpanded), and a file over the fiscal files' bound, refused from
// its size in bounded memory (the peak printed). Documents concatenated in one file are split in one
// pass, each entry keeping its own document.
TEST_F(ImportacaoEntrada, ArquivosHostisRecusadosInteiros)
{
    const auto [xml, corpo] = amostraDeUmItem();
    ASSERT_GT(corpo, 0);
    QTemporaryDir pasta;
    const auto gravar = [&](const char* nome, const QByteArray& bytes) { return gravarImp(pasta, nome, bytes); };
    QByteArray comEntidade = xml.left(corpo) + "<!DOCTYPE nfeProc [<!ENTITY e \"EMPRESA\">]>\n" + xml.mid(corpo);
    comEntidade.replace("<xNome>", "<xNome>&e;");
    const QByteArray grande = xml + "<!--" + QByteArray(17 * 1024 * 1024, 'x') + "-->";
    struct Caso {
        const char* nome;
        QByteArray bytes;
        QString recusa;
    };
    const Caso casos[] = {
        {"externo.xml", xml.left(corpo) + "<!DOCTYPE nfeProc SYSTEM \"http://127.0.0.1:9/nfe.dtd\">\n" + xml.mid(corpo),
         kArquivoInvalido + QStringLiteral("\r\n") + kMensagemDoctypeXml},
        {"entidade.xml", comEntidade, kArquivoInvalido + QStringLiteral("\r\n") + kMensagemDoctypeXml},
        {"grande.xml", grande,
         kArquivoInvalido + QStringLiteral("\r\nO arquivo tem %1 bytes, acima do limite de %2 bytes (configuração "
                                           "NFe/TamanhoMaximoArquivo)")
                                .arg(grande.size())
                                .arg(16 * 1024 * 1024)},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const QString caminho = gravar(c.nome, c.bytes);
        const std::string oque = std::string(c.nome) + ", " + std::to_string(c.bytes.size()) + " bytes";
        EXPECT_LT(qvrtest::PicoDe(oque.c_str(), [&] {
                      EXPECT_EQ(falhaImp([&] {
                                    ImportarArquivo(bancoImp(), nfe, caminho, opcoesImp("27373722000148", true, true));
                                }),
                                c.recusa);
                  }),
                  8 * 1024)
            << "kB";
        EXPECT_EQ(valorImp(QStringLiteral("SELECT count(*) FROM entrad1")).toInt(), 0);
    }

    // Many documents in one file: one pass, every one read, none holding another's bytes.
    QByteArray muitos = xml.left(corpo);
    constexpr int kDocumentos = 1500;
    for (int i = 0; i < kDocumentos; ++i) muitos += xml.mid(corpo) + "\n";
    TNotasFiscais& notas = nfe.NotasFiscais();
    notas.Clear();
    ASSERT_TRUE(notas.LoadFromString(muitos));
    ASSERT_EQ(notas.Count(), kDocumentos);
    EXPECT_EQ(notas[kDocumentos - 1].XMLOriginal(), xml.left(corpo).trimmed() + xml.mid(corpo).trimmed());
    notas.Clear();
}

// The COMMIT's answer lost on the way (a relay cuts it): the note was imported, read back by its
// entry and key and reported imported, once.
TEST_F(ImportacaoEntrada, RespostaDoCommitPerdidaEhConferida)
{
    qvrtest::ProxyCommit proxy;
    const qvrtest::DbParams params = proxy.Parametros();
    const QString nome = QStringLiteral("importacao_proxy");
    {
        QSqlDatabase db = qvrtest::openConnection(nome, &params);
        proxy.CortarProximoCommit();
        std::vector<ResultadoImportacao> r;
        EXPECT_NO_THROW(r = ImportarArquivo(db, nfe, amostraImp("41170706117473000150550010000463202612756525-procNFe.xml"),
                                            opcoesImp("27373722000148", true, false)));
        EXPECT_EQ(proxy.Cortes(), 1);
        ASSERT_EQ(r.size(), 1u);
        EXPECT_EQ(valorImp(QStringLiteral("SELECT count(*) FROM entrad1 WHERE numero = :n AND chave_nfe = :k"),
                           {{QStringLiteral(":n"), r[0].numero}, {QStringLiteral(":k"), r[0].chave}})
                      .toInt(),
                  1);
        EXPECT_EQ(valorImp(QStringLiteral("SELECT count(*) FROM entrad1")).toInt(), 1);
        db.close();
    }
    QSqlDatabase::removeDatabase(nome);
}

// A note on terms whose supplier and products are new: a failure at any write leaves every table as it
// was; the same note from two stations at once gives one entry, the other told it exists.
TEST_F(ImportacaoEntrada, FalhaEmCadaPassoEDuasEstacoes)
{
    const char* arquivo = "26180875335849000115550010000016871192213331-nfe.xml";
    qvrtest::comoAdministrador(QStringLiteral("CREATE OR REPLACE FUNCTION falha_importacao_teste() RETURNS trigger AS $$ "
                                              "BEGIN RAISE EXCEPTION 'falha injetada'; END $$ LANGUAGE plpgsql"),
                               bancoImp());
    for (const char* tabela : {"fornecedores", "entrad1", "entrad2", "produtos", "produto_fornecedor"}) {
        SCOPED_TRACE(tabela);
        qvrtest::comoAdministrador(QStringLiteral("CREATE TRIGGER falha_importacao_teste BEFORE INSERT ON %1 FOR EACH "
                                                  "ROW EXECUTE FUNCTION falha_importacao_teste()")
                                       .arg(QLatin1String(tabela)),
                                   bancoImp());
        // the manager's session made before the picture: it writes the user and seller rows
        const OpcoesImportacao o = opcoesImp("37148260000119", true, true);
        const auto antes = qvrtest::Retratar(bancoImp());
        EXPECT_FALSE(falhaImp([&] { ImportarArquivo(bancoImp(), nfe, amostraImp(arquivo), o); }).isEmpty());
        EXPECT_EQ(qvrtest::Diferencas(antes, qvrtest::Retratar(bancoImp())), QStringList());
        qvrtest::comoAdministrador(QStringLiteral("DROP TRIGGER falha_importacao_teste ON %1").arg(QLatin1String(tabela)),
                                   bancoImp());
    }

    std::atomic<int> feitas{0}, avisadas{0};
    std::vector<QString> outras(2);
    std::vector<std::thread> ts;
    const OpcoesImportacao opcoes = opcoesImp("37148260000119", true, true);
    for (int t = 0; t < 2; ++t)
        ts.emplace_back([t, arquivo, &opcoes, &feitas, &avisadas, &outras] {
            const QString nome = QStringLiteral("estacao_importacao%1").arg(t);
            {
                QSqlDatabase db = qvrtest::openConnection(nome);
                RIDOzNFe componente;
                configurarImp(componente);
                const QString m = falhaImp([&] {
                    if (ImportarArquivo(db, componente, amostraImp(arquivo), opcoes).size() == 1)
                        ++feitas;
                });
                // told it exists, whether by the check or by the unique key
                if (m == kNotaJaExiste || m.startsWith(kNotaJaExiste + QStringLiteral("\r\nEla é a entrada ")))
                    ++avisadas;
                else
                    outras[static_cast<size_t>(t)] = m;
                db.close();
            }
            QSqlDatabase::removeDatabase(nome);
        });
    for (auto& t : ts) t.join();
    EXPECT_EQ(feitas.load(), 1);
    EXPECT_EQ(avisadas.load(), 1) << outras[0].toStdString() << " / " << outras[1].toStdString();
    EXPECT_EQ(valorImp(QStringLiteral("SELECT count(*) FROM entrad1")).toInt(), 1);
    EXPECT_EQ(valorImp(QStringLiteral("SELECT count(*) FROM entrad2")).toInt(), 3);
    EXPECT_EQ(valorImp(QStringLiteral("SELECT count(*) FROM fornecedores WHERE cnpj IS NOT NULL")).toInt(), 1);
}

TEST_F(ImportacaoEntrada, RevisaoVinculaCadastraELanca)
{
    const char* arquivo = "41170706117473000150550010000463202612756525-procNFe.xml";
    const auto r = ImportarArquivo(bancoImp(), nfe, amostraImp(arquivo), opcoesImp("27373722000148", true, false));
    ASSERT_EQ(r.size(), 1u);
    ASSERT_EQ(r[0].revisao.size(), 1u);
    EXPECT_EQ(r[0].revisao[0].codigoProduto, 0);
    EXPECT_TRUE(LerItens(bancoImp(), r[0].numero).empty());
    // Neither bound nor registered: refused, nothing written.
    EXPECT_THROW(IncluirRevisados(bancoImp(), r[0].numero, r[0].revisao), EEntrada);
    EXPECT_TRUE(LerItens(bancoImp(), r[0].numero).empty());

    // Bound to an existing product: the link is stored by the supplier's code, the product untouched.
    funcoes::ExecuteSQL(QStringLiteral("INSERT INTO produtos (codigo, nome, un, estoque, custo, ativo) VALUES (500, "
                                       "'PRODUTO DA LOJA', 'UN', 2, 1, true)"),
                        bancoImp());
    auto revisao = r[0].revisao;
    revisao[0].codigoProduto = 500;
    IncluirRevisados(bancoImp(), r[0].numero, revisao);
    const auto itens = LerItens(bancoImp(), r[0].numero);
    ASSERT_EQ(itens.size(), 1u);
    EXPECT_EQ(itens[0].codigoProduto, 500);
    EXPECT_EQ(valorImp(QStringLiteral("SELECT codigo_produto FROM produto_fornecedor WHERE codigo_produto_fornecedor = :p"),
                       {{QStringLiteral(":p"), revisao[0].cProd}})
                  .toLongLong(),
              500);
    EXPECT_EQ(valorImp(QStringLiteral("SELECT nome FROM produtos WHERE codigo = 500")).toString(), QStringLiteral("PRODUTO DA LOJA"));

    // The same item bound again with a conversion of its unit (LU by 4): 4 at a quarter of the line.
    funcoes::ExecuteSQL(QStringLiteral("INSERT INTO produtos_conversao_un (codigo_produto, un_entrada, un, qtd_entrada, "
                                       "qtd, operacao) VALUES (500, 'LU', 'UN', 1, 4, '*')"),
                        bancoImp());
    const int m = CriarEntrada(bancoImp(), QStringLiteral("MARIA"), QDate(2026, 3, 10));
    EXPECT_THROW(IncluirRevisados(bancoImp(), m, revisao, true), EEntrada);  // no supplier yet
    AlterarCabecalho(bancoImp(), m,
                     {{QStringLiteral("codigo_fornecedor"), LerCabecalho(bancoImp(), r[0].numero).codigoFornecedor}});
    IncluirRevisados(bancoImp(), m, revisao, true);
    const auto convertidos = LerItens(bancoImp(), m);
    ASSERT_EQ(convertidos.size(), 1u);
    EXPECT_EQ(convertidos[0].un, QStringLiteral("UN"));
    EXPECT_EQ(convertidos[0].qtd, itens[0].qtd * 4);
    EXPECT_EQ(convertidos[0].custoTotal, itens[0].custoTotal);
    EXPECT_EQ(convertidos[0].custoUn, Dividido(itens[0].custoTotal, itens[0].qtd * 4));
    ExcluirEntrada(bancoImp(), m);

    // Paid in cash, posted: the product gets the invoice's cost and the stock.
    AlterarCabecalho(bancoImp(), r[0].numero, {{QStringLiteral("dinheiro"), QStringLiteral("84.90")}});
    ContextoEntrada ctx;
    ctx.estacao = 1;
    ctx.hoje = QDate(2026, 3, 10);
    ctx.hora = QTime(10, 0);
    ctx.login = QStringLiteral("MARIA");
    LancarEntrada(bancoImp(), r[0].numero, ConfiguracaoEntrada{}, ctx);
    EXPECT_EQ(Decimal::fromString(valorImp(QStringLiteral("SELECT estoque FROM produtos WHERE codigo = 500")).toString()),
              D("2") + itens[0].qtd);
    // Imported again once posted: refused, the posted entry named.
    try {
        ImportarArquivo(bancoImp(), nfe, amostraImp(arquivo), opcoesImp("27373722000148", true, false));
        ADD_FAILURE() << "importada duas vezes";
    } catch (const ENotaJaImportada& e) {
        EXPECT_EQ(e.numero, r[0].numero);
        EXPECT_TRUE(e.lancada);
        EXPECT_EQ(e.Message(), kNotaJaExiste + QStringLiteral("\r\nEla é a entrada %1, já lançada.").arg(r[0].numero));
    }
    EXPECT_EQ(Currency::fromString(valorImp(QStringLiteral("SELECT custo FROM produtos WHERE codigo = 500")).toString()),
              itens[0].custoUn);
}

// The reviewed items go into the entry and the server commits them, whose answer is lost on the way:
// they are told included, so the clerk, who includes again what was told failed, does not leave each
// item twice for the posting to count twice.
TEST_F(ImportacaoEntrada, RevisaoCujaRespostaDoCommitSePerdeEntraUmaVez)
{
    const char* arquivo = "41170706117473000150550010000463202612756525-procNFe.xml";
    const auto r = ImportarArquivo(bancoImp(), nfe, amostraImp(arquivo), opcoesImp("27373722000148", true, false));
    ASSERT_EQ(r.size(), 1u);
    ASSERT_EQ(r[0].revisao.size(), 1u);
    funcoes::ExecuteSQL(QStringLiteral("INSERT INTO produtos (codigo, nome, un, estoque, custo, ativo) VALUES (500, "
                                       "'PRODUTO DA LOJA', 'UN', 2, 1, true)"),
                        bancoImp());
    auto revisao = r[0].revisao;
    revisao[0].codigoProduto = 500;
    qvrtest::ProxyCommit proxy;
    proxy.ComConexao(QStringLiteral("importacao_proxy"), [&](QSqlDatabase rede) {
        proxy.CortarProximoCommit();
        try {
            IncluirRevisados(rede, r[0].numero, revisao);
        } catch (const std::exception& e) {
            ADD_FAILURE() << "dado como falho: " << e.what();
            ASSERT_TRUE(funcoes::ConexaoDeVolta(rede));
            IncluirRevisados(rede, r[0].numero, revisao);
        }
        EXPECT_EQ(proxy.Cortes(), 1);
    });
    EXPECT_EQ(LerItens(bancoImp(), r[0].numero).size(), 1u);
}

// The same note imported at two stations before either reviewed it: the second is given the first's
// entry to review (still without items), so both review it. Only the first to include puts the
// items in; the other is told they are there, naming the entry, and nothing enters twice for the
// posting to count twice. Then both including at once: one includes, the other is told.
TEST_F(ImportacaoEntrada, RevisaoDaMesmaNotaEmDuasEstacoesIncluiUmaVez)
{
    const char* arquivo = "41170706117473000150550010000463202612756525-procNFe.xml";
    funcoes::ExecuteSQL(QStringLiteral("INSERT INTO produtos (codigo, nome, un, estoque, custo, ativo) VALUES (500, "
                                       "'PRODUTO DA LOJA', 'UN', 2, 1, true)"),
                        bancoImp());
    const auto revisada = [](const std::vector<ResultadoImportacao>& r) {
        auto v = r.at(0).revisao;
        for (ItemRevisao& i : v) i.codigoProduto = 500;
        return v;
    };
    const QString outra = QStringLiteral("importacao_outra_estacao");
    QSqlDatabase db2 = qvrtest::openConnection(outra);
    {
        RIDOzNFe componente2;
        configurarImp(componente2);
        const auto a = ImportarArquivo(bancoImp(), nfe, amostraImp(arquivo), opcoesImp("27373722000148", true, false));
        const auto b = ImportarArquivo(db2, componente2, amostraImp(arquivo), opcoesImp("27373722000148", true, false));
        ASSERT_EQ(a.size(), 1u);
        ASSERT_EQ(b.size(), 1u);
        const int n = a[0].numero;
        ASSERT_EQ(b[0].numero, n);
        IncluirRevisados(bancoImp(), n, revisada(a));
        const QString recusa = falhaImp([&] { IncluirRevisados(db2, n, revisada(b)); });
        EXPECT_EQ(recusa, QStringLiteral("Os itens desta nota já foram incluídos na entrada %1 (por outra estação); nada "
                                         "foi incluído de novo. Confira a entrada %1.")
                              .arg(n));
        EXPECT_EQ(LerItens(bancoImp(), n).size(), a[0].revisao.size());

        // both at once: one includes, the other is told
        funcoes::ExecuteSQL(QStringLiteral("DELETE FROM entrad2 WHERE numero = :n"), {{QStringLiteral(":n"), n}}, bancoImp());
        std::atomic<int> feitas{0}, avisadas{0};
        std::vector<std::thread> ts;
        for (int t = 0; t < 2; ++t)
            ts.emplace_back([t, n, &revisada, &a, &feitas, &avisadas] {
                const QString nome = QStringLiteral("revisao_estacao%1").arg(t);
                {
                    QSqlDatabase db = qvrtest::openConnection(nome);
                    const QString m = falhaImp([&] { IncluirRevisados(db, n, revisada(a)); });
                    if (m.isEmpty()) ++feitas;
                    else if (m.startsWith(QStringLiteral("Os itens desta nota já foram incluídos"))) ++avisadas;
                    db.close();
                }
                QSqlDatabase::removeDatabase(nome);
            });
        for (auto& t : ts) t.join();
        EXPECT_EQ(feitas.load(), 1);
        EXPECT_EQ(avisadas.load(), 1);
        EXPECT_EQ(LerItens(bancoImp(), n).size(), a[0].revisao.size());
    }
    db2.close();
    db2 = QSqlDatabase();
    QSqlDatabase::removeDatabase(outra);
}

TEST_F(ImportacaoEntrada, RevisaoLevaPrecosEPromocaoDoProduto)
{
    const char* arquivo = "41170706117473000150550010000463202612756525-procNFe.xml";
    const auto r = ImportarArquivo(bancoImp(), nfe, amostraImp(arquivo), opcoesImp("27373722000148", true, false));
    ASSERT_EQ(r.size(), 1u);
    funcoes::ExecuteSQL(
        QStringLiteral("INSERT INTO configuracao_cfop (codigo, cfop, descricao_cfop, cst_icms, cst_ipi, cst_pis, cst_cofins) VALUES "
                       "(901, 1102, 'COMPRA', '000', '49', '50', '50') ON "
                       "CONFLICT (codigo) DO NOTHING;"
                       "INSERT INTO produtos (codigo, nome, un, estoque, custo, ml, juros, preco_vista, preco_prazo, ativo, "
                       "referencia1, localizacao, codigo_perfil_fiscal, data_inicio_promocao, data_fim_promocao, "
                       "preco_promocao) VALUES (500, 'NOME DA LOJA', 'UN', 0, 1, 25, 3, 1.25, 1.29, true, 'R1', 'A1', 901, "
                       "'2026-02-08', '2026-04-30', 9.99), (501, 'OUTRO', 'UN', 0, 1, 0, 0, 1, 1, true, NULL, NULL, NULL, "
                       "'2026-02-07', '2026-04-30', 8.88)"),
        bancoImp());
    const int fornecedor = LerCabecalho(bancoImp(), r[0].numero).codigoFornecedor;
    struct Caso {
        qint64 produto;
        bool promocao;  // begun 30 days before (kept) or 31 (not)
    };
    for (const Caso& k : {Caso{500, true}, Caso{501, false}}) {
        SCOPED_TRACE(k.produto);
        auto revisao = r[0].revisao;
        revisao[0].codigoProduto = k.produto;
        const int n = CriarEntrada(bancoImp(), QStringLiteral("MARIA"), QDate(2026, 3, 10));
        AlterarCabecalho(bancoImp(), n, {{QStringLiteral("codigo_fornecedor"), fornecedor}});
        IncluirRevisados(bancoImp(), n, revisao, false, QDate(2026, 3, 10));
        const auto itens = LerItens(bancoImp(), n);
        ASSERT_EQ(itens.size(), 1u);
        const Item& it = itens[0];
        // The bound product keeps its name; the prices follow its margin and interest over the new cost.
        EXPECT_EQ(it.nomeProduto, k.produto == 500 ? QStringLiteral("NOME DA LOJA") : QStringLiteral("OUTRO"));
        EXPECT_EQ(it.custoUnAnterior, C("1"));
        EXPECT_EQ(it.precoVista, PrecoPelaMargem(it.custoUn, k.produto == 500 ? C("25") : C("0")));
        EXPECT_EQ(it.precoPrazo, PrazoPeloJuros(it.precoVista, k.produto == 500 ? C("3") : C("0")));
        EXPECT_EQ(it.inicioPromocao.isValid(), k.promocao);
        EXPECT_EQ(it.precoPromocao, k.promocao ? C("9.99") : Currency());
        if (k.produto == 500) {
            EXPECT_EQ(it.precoVistaAnterior, C("1.25"));
            EXPECT_EQ(it.referencia1 + it.localizacao, QStringLiteral("R1A1"));
            EXPECT_EQ(it.codigoCfop, std::optional<int>(901));
            EXPECT_EQ(it.cfop, std::optional<int>(1102));
        } else {
            EXPECT_FALSE(it.codigoCfop.has_value());
        }
    }
    // Rebound from 500 to 501: the supplier's code has one link, to 501.
    EXPECT_EQ(valorImp(QStringLiteral("SELECT string_agg(codigo_produto::text, ',') FROM produto_fornecedor WHERE "
                                      "codigo_fornecedor = :f"),
                       {{QStringLiteral(":f"), fornecedor}})
                  .toString(),
              QStringLiteral("501"));
}

// The note compared with the entry typed from its paper invoice: the divergences listed before
// anything is written, nothing imported without the release; released (or without divergences) the
// note is written into the typed entry, and its reviewed items take the typed items' places: the
// note's quantities, costs and taxes over them, the user's prices kept, the typed item the note lacks
// kept, the note's extra item added; no product twice.
TEST_F(ImportacaoEntrada, ConfrontoComEntradaDigitada)
{
    const char* arquivo = "26180875335849000115550010000016871192213331-nfe.xml";  // 3 items, 2 × 2.890,00
    funcoes::ExecuteSQL(
        QStringLiteral("INSERT INTO fornecedores (codigo, nome, cnpj) VALUES (71, 'FORNECEDOR DIGITADO', "
                       "'75.335.849/0001-15'), (72, 'OUTRO FORNECEDOR', '11.222.333/0001-81');"
                       "INSERT INTO produtos (codigo, nome, un, estoque, custo, ml, juros, preco_vista, preco_prazo, ativo) "
                       "VALUES (701, 'ESPACADOR 45', 'UN', 0, 2000, 20, 0, 2400, 2400, true), (702, 'ESPACADOR 30', 'UN', "
                       "0, 2000, 20, 0, 2400, 2400, true), (704, 'LUVA', 'UN', 0, 5, 0, 0, 5, 5, true)"),
        bancoImp());
    const int n = CriarEntrada(bancoImp(), QStringLiteral("MARIA"), QDate(2026, 3, 10));
    AlterarCabecalho(bancoImp(), n,
                     {{QStringLiteral("codigo_fornecedor"), 72}, {QStringLiteral("nome_fornecedor"), QStringLiteral("OUTRO FORNECEDOR")},
                      {QStringLiteral("documento"), 1678}, {QStringLiteral("tipo"), QStringLiteral("P")},
                      {QStringLiteral("total"), QStringLiteral("5700.00")},
                      {QStringLiteral("observacoes_interna"), QStringLiteral("CONFERIR")}});
    IncluirParcela(bancoImp(), n, Parcela{0, QDate(2018, 9, 25), C("2890"), std::nullopt});
    IncluirParcela(bancoImp(), n, Parcela{0, QDate(2018, 11, 5), C("2810"), std::nullopt});
    const auto digitado = [](qint64 produto, const char* nome, const char* qtd, const char* custo, const char* preco) {
        Item it;
        it.codigoProduto = produto;
        it.nomeProduto = QString::fromUtf8(nome);
        it.un = QStringLiteral("UN");
        it.qtd = D(qtd);
        it.custoUn = C(custo);
        it.custoTotal = C(custo) * it.qtd;
        it.precoVista = C(preco);
        it.precoPrazo = C(preco);
        it.ml = C("20");
        return it;
    };
    const int pk701 = IncluirItem(bancoImp(), n, digitado(701, "ESPACADOR 45 DIGITADO", "1", "2490", "2990"));
    const int pk702 = IncluirItem(bancoImp(), n, digitado(702, "ESPACADOR 30", "1", "2400", "2880"));
    const int pk704 = IncluirItem(bancoImp(), n, digitado(704, "LUVA", "2", "5", "6"));

    OpcoesImportacao o = opcoesImp("37148260000119", true, false);
    o.confrontar = true;
    o.entradaDigitada = n;
    QStringList avisos;
    bool libera = false;
    o.liberarDivergencias = [&](const QString& aviso) -> std::optional<platform::SessaoUsuario> {
        avisos << aviso;
        if (libera) return qvrtest::GerenteDeTeste(bancoImp());
        return std::nullopt;
    };

    // Not released: the warning lists every divergence, nothing is written.
    EXPECT_TRUE(ImportarArquivo(bancoImp(), nfe, amostraImp(arquivo), o).empty());
    ASSERT_EQ(avisos.size(), 1);
    EXPECT_EQ(avisos[0],
              QStringLiteral("Divergências identificadas:\r\n"
                             "Fornecedor da entrada (72 - OUTRO FORNECEDOR) não é o emitente do XML (%1 - CNPJ 75335849000115).\r\n"
                             "Número do documento da entrada (1678) diferente do XML (1687).\r\n"
                             "Valor total da entrada menor que o do XML.\r\n"
                             "Vencimento da parcela 2º 05/11/2018 é diferente do XML que tem o vencimento de 04/11/2018.\r\n"
                             "Valor da parcela 2º R$ 2.810,00 é diferente do XML que tem o valor de R$ 2.890,00.\r\n"
                             "\r\n\r\nNecessário liberação do gerente para continuar!")
                  .arg(QStringLiteral("Teste Produtos Médicos Ltda - ME")));
    EXPECT_TRUE(LerCabecalho(bancoImp(), n).chaveNfe.isEmpty());
    EXPECT_EQ(LerItens(bancoImp(), n).size(), 3u);
    EXPECT_EQ(LerParcelas(bancoImp(), n)[1].valor, C("2810"));

    // The supplier, number and total put right; the instalments still differ: released, the note is
    // written into the typed entry.
    AlterarCabecalho(bancoImp(), n, {{QStringLiteral("codigo_fornecedor"), 71}, {QStringLiteral("documento"), 1687},
                                     {QStringLiteral("total"), QStringLiteral("5780.004")}});
    nfe.NotasFiscais().Clear();
    ASSERT_TRUE(nfe.NotasFiscais().LoadFromFile(amostraImp(arquivo)));
    // 5780.004 is 5780.00 in cents: only the second instalment's date and value remain
    EXPECT_EQ(Divergencias(bancoImp(), nfe.NotasFiscais()[0].NFe(), n).size(), 2);
    libera = true;
    const auto r = ImportarArquivo(bancoImp(), nfe, amostraImp(arquivo), o);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(avisos.size(), 2);
    EXPECT_EQ(r[0].numero, n);
    EXPECT_TRUE(r[0].sobreDigitada);
    ASSERT_EQ(r[0].revisao.size(), 3u);
    const Cabecalho cab = LerCabecalho(bancoImp(), n);
    EXPECT_EQ(cab.chaveNfe, r[0].chave);
    EXPECT_TRUE(cab.xml);
    EXPECT_EQ(cab.total, C("5780"));
    EXPECT_EQ(cab.tipo, QStringLiteral("P"));
    EXPECT_EQ(cab.codigoFornecedor, 71);
    EXPECT_EQ(cab.documento, 1687);
    EXPECT_TRUE(cab.observacoesInterna.startsWith(QStringLiteral("CONFERIR LIBERADO PELO GERENTE")));
    EXPECT_TRUE(cab.observacoesInterna.contains(QStringLiteral("DIVERGÊNCIAS")));
    const auto parcelas = LerParcelas(bancoImp(), n);
    ASSERT_EQ(parcelas.size(), 2u);
    EXPECT_EQ(parcelas[1].vencimento, QDate(2018, 11, 4));
    EXPECT_EQ(parcelas[1].valor, C("2890"));
    EXPECT_EQ(LerItens(bancoImp(), n).size(), 3u);  // items wait for the review

    // The review: the first two bound to the typed items, the third registered.
    auto revisao = r[0].revisao;
    revisao[0].codigoProduto = 701;
    revisao[1].codigoProduto = 702;
    revisao[2].cadastrar = true;
    IncluirRevisados(bancoImp(), n, revisao, false, QDate(2026, 3, 10), true);
    const auto itens = LerItens(bancoImp(), n);
    ASSERT_EQ(itens.size(), 4u);
    std::map<qint64, int> vezes;
    for (const Item& it : itens) ++vezes[it.codigoProduto];
    for (const auto& [produto, quantas] : vezes) EXPECT_EQ(quantas, 1) << produto;
    EXPECT_EQ(itens[0].pk, pk701);
    EXPECT_EQ(itens[0].nomeProduto, QStringLiteral("ESPACADOR 45 DIGITADO"));
    EXPECT_EQ(itens[0].custoUn, C("2490"));
    EXPECT_EQ(itens[0].precoVista, C("2990"));  // the user's price
    EXPECT_EQ(itens[1].pk, pk702);
    EXPECT_EQ(itens[1].custoUn, C("2490"));  // the note's cost over the one typed
    EXPECT_EQ(itens[1].precoVista, C("2880"));
    EXPECT_EQ(itens[1].qtd, D("1"));
    EXPECT_EQ(itens[2].pk, pk704);  // typed, not in the note: kept as typed
    EXPECT_EQ(itens[2].qtd, D("2"));
    EXPECT_EQ(itens[3].qtd, D("4"));
    EXPECT_EQ(itens[3].custoUn, C("200"));
    EXPECT_EQ(valorImp(QStringLiteral("SELECT count(*) FROM produto_fornecedor WHERE codigo_fornecedor = 71")).toInt(), 3);

    // The same note again is refused: the typed entry now holds it, and is named.
    EXPECT_EQ(falhaImp([&] { ImportarArquivo(bancoImp(), nfe, amostraImp(arquivo), opcoesImp("37148260000119", true, false)); }),
              ENotaJaImportada(n, false).Message());
}

// Each item's discount (vDesc) is the entry item's discount, and a station without a certificate
// says the note's status at the authority was not consulted.
TEST_F(ImportacaoEntrada, DescontoDosItensESituacaoNaoConsultada)
{
    const char* arquivo = "35180834128745000152550010000476861118934859-nfe.xml";
    OpcoesImportacao o = opcoesImp("95398560000152", true, true);
    ASSERT_FALSE(o.consultarChave);
    const auto r = ImportarArquivo(bancoImp(), nfe, amostraImp(arquivo), o);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].aviso, kSituacaoNaoConsultada.arg(r[0].chave));
    EXPECT_EQ(Currency::fromString(valorImp(QStringLiteral("SELECT sum(desconto)::text FROM entrad2 WHERE numero = :n"),
                                            {{QStringLiteral(":n"), r[0].numero}})
                                       .toString()),
              C("126.89"));
    EXPECT_EQ(valorImp(QStringLiteral("SELECT count(*) FROM entrad2 WHERE numero = :n AND desconto > 0"),
                       {{QStringLiteral(":n"), r[0].numero}})
                  .toInt(),
              8);
}

// A file that holds no NF-e says why: empty, not XML, truncated (at which byte), another root.
TEST_F(ImportacaoEntrada, ArquivoInvalidoDizPorque)
{
    QFile f(amostraImp("41170706117473000150550010000463202612756525-procNFe.xml"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray boa = f.readAll();
    QTemporaryDir dir;
    struct Caso {
        const char* nome;
        QByteArray bytes;
        QString motivo;
    };
    const QByteArray cortada = boa.left(boa.indexOf("</det>"));
    const Caso casos[] = {
        {"vazio", QByteArray(), QStringLiteral("o arquivo está vazio")},
        {"binario", QByteArray("PK\x03\x04\x14\x00\x00\x00", 8) + QByteArray(200, '\x01'),
         QStringLiteral("o arquivo não é XML (208 bytes de conteúdo binário)")},
        {"truncado", cortada, QStringLiteral("o arquivo está truncado: termina no byte %1 sem fechar o elemento <").arg(cortada.size())},
        {"outra raiz", QByteArray("<?xml version=\"1.0\"?><cteProc versao=\"3.00\"><CTe/></cteProc>"),
         QStringLiteral("o elemento raiz é <cteProc>: uma NF-e é <NFe> ou <nfeProc>")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const QString caminho = dir.filePath(QString::fromLatin1(c.nome));
        QFile g(caminho);
        ASSERT_TRUE(g.open(QIODevice::WriteOnly));
        g.write(c.bytes);
        g.close();
        const QString m = falhaImp([&] { ImportarArquivo(bancoImp(), nfe, caminho, opcoesImp("27373722000148", true, true)); });
        EXPECT_TRUE(m.startsWith(kArquivoInvalido + QStringLiteral("\r\n") + c.motivo)) << m.toStdString();
    }
}

TEST_F(ImportacaoEntrada, FornecedorNovoSoComConsentimento)
{
    const char* arquivo = "41170706117473000150550010000463202612756525-procNFe.xml";
    struct Caso {
        bool automatico;
        bool cadastrado;   // the issuer already a supplier
        bool resposta;     // the answer to the question
        bool perguntado;   // the question was asked
        int entradas;      // entries written
    };
    const Caso casos[] = {
        {false, false, false, true, 0},
        {false, false, true, true, 1},
        {false, true, false, false, 1},
        {true, false, false, false, 1},
    };
    for (const Caso& c : casos) {
        SetUp();
        if (c.cadastrado)
            funcoes::ExecuteSQL(QStringLiteral("INSERT INTO fornecedores (nome, cnpj) SELECT 'JA CADASTRADO', "
                                               "'06.117.473/0001-50'"),
                                bancoImp());
        OpcoesImportacao o = opcoesImp("27373722000148", true, c.automatico);
        QStringList perguntas;
        o.cadastrarFornecedor = [&](const QString& p) {
            perguntas << p;
            return c.resposta;
        };
        const auto r = ImportarArquivo(bancoImp(), nfe, amostraImp(arquivo), o);
        EXPECT_EQ(perguntas, c.perguntado ? QStringList{kCadastrarFornecedor} : QStringList{});
        EXPECT_EQ(int(r.size()), c.entradas);
        EXPECT_EQ(valorImp(QStringLiteral("SELECT count(*) FROM entrad1")).toInt(), c.entradas);
        EXPECT_EQ(valorImp(QStringLiteral("SELECT count(*) FROM fornecedores WHERE cnpj IS NOT NULL")).toInt(),
                  c.entradas > 0 || c.cadastrado ? 1 : 0);
        if (!r.empty()) {
            EXPECT_EQ(r[0].aviso.startsWith(kFornecedorIncluido), c.perguntado) << r[0].aviso.toStdString();
        }
    }
}

// A file that holds one note twice, or a note already entered beside new ones: each note is entered
// once and the file's other notes are imported all the same. The repeated note's review stays to be
// done (it was lost behind the refusal of the repetition, its entry left without items that could
// never be imported again), and a note after one already entered is no longer out of reach (every
// new try of the file ended at that note).
TEST_F(ImportacaoEntrada, NotaRepetidaNoArquivoEntraUmaVezEAsOutrasTambem)
{
    const auto [xml, corpo] = amostraDeUmItem();
    ASSERT_GT(corpo, 0);
    const QByteArray a = xml.mid(corpo);
    // a second note of the same issuer to the same company: the next number, its key and protocol's
    QByteArray b = a;
    b.replace("41170706117473000150550010000463202612756525", "41170706117473000150550010000463212612756525")
        .replace("<nNF>46320</nNF>", "<nNF>46321</nNF>");
    const QString chaveA = QStringLiteral("41170706117473000150550010000463202612756525");
    const QString chaveB = QStringLiteral("41170706117473000150550010000463212612756525");
    QTemporaryDir pasta;
    const auto gravar = [&](const char* nome, const QByteArray& corpos) { return gravarImp(pasta, nome, xml.left(corpo) + corpos); };
    const auto entradas = [&](const QString& chave) {
        return valorImp(QStringLiteral("SELECT count(*) FROM entrad1 WHERE chave_nfe = :k"), {{QStringLiteral(":k"), chave}})
            .toInt();
    };

    // the same note twice, for review: one entry, its item waiting for the review
    std::vector<ResultadoImportacao> r;
    ASSERT_NO_THROW(r = ImportarArquivo(bancoImp(), nfe, gravar("duas_vezes.xml", a + "\n" + a),
                                        opcoesImp("27373722000148", true, false)));
    ASSERT_EQ(r.size(), 1u);
    EXPECT_FALSE(r[0].jaExistia);
    EXPECT_EQ(r[0].revisao.size(), 1u);
    EXPECT_TRUE(r[0].aviso.contains(kNotaRepetidaNoArquivo.arg(chaveA).arg(2))) << r[0].aviso.toStdString();
    EXPECT_EQ(entradas(chaveA), 1);
    const int numeroA = r[0].numero;

    // the note entered, a new one after it and the new one again, at once: the first named, the new entered once
    ASSERT_NO_THROW(r = ImportarArquivo(bancoImp(), nfe, gravar("com_nova.xml", a + "\n" + b + "\n" + b),
                                        opcoesImp("27373722000148", true, true)));
    ASSERT_EQ(r.size(), 2u);
    EXPECT_TRUE(r[0].jaExistia);
    EXPECT_EQ(r[0].numero, numeroA);
    EXPECT_EQ(r[0].aviso, ENotaJaImportada(numeroA, false).Message());
    EXPECT_FALSE(r[1].jaExistia);
    EXPECT_EQ(r[1].chave, chaveB);
    EXPECT_EQ(LerItens(bancoImp(), r[1].numero).size(), 1u);
    EXPECT_TRUE(LerItens(bancoImp(), numeroA).empty());
    EXPECT_EQ(entradas(chaveA), 1);
    EXPECT_EQ(entradas(chaveB), 1);

    // a file whose one note (twice) is entered: refused as before, naming the entry
    EXPECT_EQ(falhaImp([&] {
                  ImportarArquivo(bancoImp(), nfe, gravar("ja_entrada.xml", b + "\n" + b), opcoesImp("27373722000148", true, true));
              }),
              ENotaJaImportada(r[1].numero, false).Message());
    EXPECT_EQ(valorImp(QStringLiteral("SELECT count(*) FROM entrad1")).toInt(), 2);

    // one note twice compared with the entry typed from it: compared as the one note it is
    QByteArray c = a;
    c.replace("41170706117473000150550010000463202612756525", "41170706117473000150550010000463222612756525")
        .replace("<nNF>46320</nNF>", "<nNF>46322</nNF>");
    funcoes::ExecuteSQL(QStringLiteral("INSERT INTO produtos (codigo, nome, un, estoque, custo, ativo) VALUES (900, 'DIGITADO', "
                                       "'UN', 0, 1, true)"),
                        bancoImp());
    const int digitada = CriarEntrada(bancoImp(), QStringLiteral("MARIA"), QDate(2026, 3, 10));
    Item it;
    it.codigoProduto = 900;
    it.nomeProduto = QStringLiteral("DIGITADO");
    it.un = QStringLiteral("UN");
    it.qtd = D("1");
    it.custoUn = C("1");
    it.custoTotal = C("1");
    IncluirItem(bancoImp(), digitada, it);
    OpcoesImportacao o = opcoesImp("27373722000148", true, false);
    o.confrontar = true;
    o.entradaDigitada = digitada;
    int conferidas = 0;
    o.liberarDivergencias = [&](const QString&) -> std::optional<platform::SessaoUsuario> {
        ++conferidas;
        return std::nullopt;
    };
    ASSERT_NO_THROW(r = ImportarArquivo(bancoImp(), nfe, gravar("conferida.xml", c + "\n" + c), o));
    EXPECT_TRUE(r.empty());
    EXPECT_EQ(conferidas, 1);

    // a note that fails after another was written ends the import there, the one written kept with its
    // review (thrown past it, the review was lost and its entry left without items)
    QByteArray d = a;
    d.replace("41170706117473000150550010000463202612756525", "41170706117473000150550010000463232612756525")
        .replace("<nNF>46320</nNF>", "<nNF>46323</nNF>");
    qvrtest::comoAdministrador(QStringLiteral("CREATE OR REPLACE FUNCTION falha_nota_teste() RETURNS trigger AS $$ BEGIN "
                                              "IF NEW.documento = 46322 THEN RAISE EXCEPTION 'falha injetada'; END IF; "
                                              "RETURN NEW; END $$ LANGUAGE plpgsql; CREATE TRIGGER falha_nota_teste BEFORE "
                                              "INSERT ON entrad1 FOR EACH ROW EXECUTE FUNCTION falha_nota_teste()"),
                               bancoImp());
    ASSERT_NO_THROW(r = ImportarArquivo(bancoImp(), nfe, gravar("com_falha.xml", d + "\n" + c + "\n" + b),
                                        opcoesImp("27373722000148", true, false)));
    qvrtest::comoAdministrador(QStringLiteral("DROP TRIGGER falha_nota_teste ON entrad1"), bancoImp());
    ASSERT_EQ(r.size(), 2u);
    EXPECT_GT(r[0].numero, 0);
    EXPECT_EQ(r[0].revisao.size(), 1u);
    EXPECT_EQ(r[1].numero, 0);
    EXPECT_TRUE(r[1].falha.contains(QStringLiteral("falha injetada"))) << r[1].falha.toStdString();
    EXPECT_EQ(entradas(QStringLiteral("41170706117473000150550010000463232612756525")), 1);
    EXPECT_EQ(entradas(QStringLiteral("41170706117473000150550010000463222612756525")), 0);
}
