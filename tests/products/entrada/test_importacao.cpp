// Import of suppliers' NF-e into goods receipts, against the migrated database. The documents are
// the authorised samples kept in tests/fiscal/nfe/fixtures/amostras (see its README for their
// origin and licence); they were re-indented after signing, so their signatures do not verify and
// their import needs the manager's release.
#include "fiscal/nfe/component/vira_nfe.h"
#include "products/entrada/calculos.h"
#include "products/entrada/importacao.h"
#include "products/entrada/lancamento.h"
#include "shell/funcoes_sql.h"
#include "support/testdb.h"
#include "support/valores.h"

#include <gtest/gtest.h>

using namespace Entrada;

namespace {

QSqlDatabase bancoImp() { return QSqlDatabase::database(QStringLiteral("importacao")); }

QString amostraImp(const char* nome)
{
    return qEnvironmentVariable("QVR_SOURCE_DIR") + QStringLiteral("/tests/fiscal/nfe/fixtures/amostras/") +
           QString::fromLatin1(nome);
}

QVariant valorImp(const QString& sql, const funcoes::Parametros& p = {}) { return funcoes::ValorSQL(sql, p, bancoImp()); }

void configurarImp(RIDOzNFe& c)
{
    TConfiguracoesNFe& cf = c.Configuracoes();
    cf.Geral().SetSSLCryptLib(cryOpenSSL);
    cf.Geral().SetSSLXmlSignLib(xsLibXml2);
    cf.Arquivos().SetPathSchemas(qEnvironmentVariable("QVR_SOURCE_DIR") + QStringLiteral("/data/schemas/nfe-PL_009_V4"));
    cf.Arquivos().Salvar = false;
    cf.Geral().Salvar = false;
    cf.Geral().SetModeloDF(moNFe);
    cf.Geral().VersaoDF = ve400;
}

OpcoesImportacao opcoesImp(const char* cnpj, bool liberado, bool automatico)
{
    OpcoesImportacao o;
    o.cnpjEmpresa = QString::fromLatin1(cnpj);
    o.liberadoGerente = liberado;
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
    };
    const Caso casos[] = {
        {"26180875335849000115550010000016871192213331-nfe.xml", "37148260000119", "", 3, "5780", "0", "P"},
        {"35180834128745000152550010000474281920007498-nfe.xml", "68161525650", "não foi Emitida", 0, "", "", ""},
        {"35180834128745000152550010000474641681223493-nfe.xml", "48527693000100", "", 21, "0", "175.01", "V"},
        {"35180834128745000152550010000476121675985748-nfe.xml", "68834846982", "não foi Emitida", 0, "", "", ""},
        {"41170706117473000150550010000463202612756525-procNFe.xml", "27373722000148", "", 1, "84.9", "0", "V"},
        {"42210775277525000178550030000266631762885493-procNFe.xml", "75277525000178", "não foi Emitida", 0, "", "", ""},
        {"NFe35200159594315000157550010000000012062777161.xml", "81493979000189", "inválido. Verifique!!!\r\n", 0, "", "", ""},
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
        // The same file again is the same note: refused, one entry.
        EXPECT_EQ(falhaImp([&] { ImportarArquivo(bancoImp(), nfe, amostraImp(c.arquivo), opcoesImp(c.empresa, true, true)); }),
                  kNotaJaExiste);
        EXPECT_EQ(valorImp(QStringLiteral("SELECT count(*) FROM entrad1 WHERE chave_nfe = :k"), {{QStringLiteral(":k"), r[0].chave}}).toInt(), 1);
    }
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
    EXPECT_EQ(Currency::fromString(valorImp(QStringLiteral("SELECT custo FROM produtos WHERE codigo = 500")).toString()),
              itens[0].custoUn);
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
