// The service invoice's entry over a real database: a new invoice's defaults, lines by code, the
// totals and taxes, the save's checks, the text-file municipality and the component's document.
#include "invoicing/nfse/edicao.h"

#include "platform/settings.h"
#include "shell/funcoes_sql.h"
#include "support/proxy_commit.h"
#include "support/testdb.h"

#include <QDate>

#include <gtest/gtest.h>

namespace {

// The connection is registered under a name: the first call opens it and later calls get the same
// one back. The fixture, the editors and the checking queries therefore share one session.
QSqlDatabase dbEdicao()
{
    const QString nome = QStringLiteral("nfse_edicao");
    if (!QSqlDatabase::contains(nome)) qvrtest::openConnection(nome);
    return QSqlDatabase::database(nome);
}

// Reads the table itself and not the editor's fields, so a check made through it proves what was
// stored and not just what the editor holds in memory.
QVariant valorEdicao(const QString& s) { return funcoes::ValorSQL(s, {}, dbEdicao()); }
void sqlEdicao(const QString& s) { funcoes::ExecuteSQL(s, {}, dbEdicao()); }
Currency cEdicao(const char* t) { return Currency::fromString(QString::fromLatin1(t)); }

// The expected defaults of a new invoice come from here. The city code has to match the cidades
// row that SetUp inserts, because the state's code is not among these fields.
nfse::EmitenteNFSe emitenteEdicao()
{
    nfse::EmitenteNFSe e;
    e.serie = QStringLiteral("A1");
    e.uf = QStringLiteral("PR");
    e.cidade = QStringLiteral("CURITIBA");
    e.codigoCidade = QStringLiteral("4106902");
    e.aliquotaIss = cEdicao("2.5");
    return e;
}

class EdicaoNFSe : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The lines go before the invoices they point to through numero_servico, so no line is
        // left without its invoice.
        sqlEdicao(QStringLiteral("DELETE FROM notaservico2"));
        sqlEdicao(QStringLiteral("DELETE FROM notaservico"));
        sqlEdicao(QStringLiteral("DELETE FROM cidades WHERE codigo_cidade = '4106902'"));
        sqlEdicao(QStringLiteral("INSERT INTO cidades (codigo_estado, sigla_estado, nome_uf, codigo_cidade, nome_cidade) "
                                 "VALUES (41, 'PR', 'PARANÁ', '4106902', 'CURITIBA')"));
        sqlEdicao(QStringLiteral("DELETE FROM servicos WHERE codigo IN (9101, 9102)"));
        // The two services differ in price, municipal code and all three federal rates, so a value
        // found on the invoice tells which of them supplied it.
        sqlEdicao(QStringLiteral("INSERT INTO servicos (codigo, nome, valor, codigo_servico_municipio, aliquota_pis, "
                                 "aliquota_cofins, aliquota_ir) VALUES (9101, 'MANUTENCAO', 40, '0107', 0.65, 3, 1.5), "
                                 "(9102, 'INSTALACAO', 60, '0108', 1, 2, 1)"));
        // The code is the highest in use plus one, or 1 in an empty table, and RETURNING hands it
        // back from the same statement. The client carries both a CPF and a CNPJ on purpose: only
        // pessoa 'F' can decide which one the taker's document shows.
        cliente = funcoes::ValorSQL(QStringLiteral("INSERT INTO clientes (codigo, nome, pessoa, cpf, cnpj, endereco, nome_cidade) "
                                                   "VALUES ((SELECT coalesce(max(codigo), 0) + 1 FROM clientes), 'ANA LIMA', 'F', "
                                                   "'123.456.789-09', '11.222.333/0001-81', 'RUA A', 'CURITIBA') RETURNING codigo"),
                                    {}, dbEdicao())
                      .toLongLong();
        // The setting is shared by the tests and decides which way Salvar goes, so it is put back
        // before each one; the last test changes it to 4106902.
        platform::Settings::setValue(QStringLiteral("Fiscal"), QStringLiteral("nfse_codigo_municipio_arquivo"), QString());
    }
    qint64 cliente = 0;
};

}  // namespace

TEST_F(EdicaoNFSe, NovaNotaComOsPadroesDoEmitente)
{
    nfse::TEditorNotaServico e(dbEdicao(), emitenteEdicao());
    const int n = e.Nova();
    EXPECT_TRUE(e.Editando());
    // The row exists at once.
    EXPECT_EQ(valorEdicao(QStringLiteral("SELECT count(*) FROM notaservico WHERE numero = %1").arg(n)).toInt(), 1);
    EXPECT_EQ(e.Valor(QStringLiteral("serie")).toString(), QStringLiteral("A1"));
    EXPECT_EQ(e.Valor(QStringLiteral("tipo")).toString(), QStringLiteral("0 - RPS"));
    EXPECT_EQ(e.Valor(QStringLiteral("natureza_operacao")).toString(), QStringLiteral("Tributação No Múnicipio"));
    EXPECT_EQ(e.Valor(QStringLiteral("regime_especial_tributacao")).toString(), QStringLiteral("1 - Micro empresa Municipal"));
    EXPECT_EQ(e.Valor(QStringLiteral("status_rps")).toString(), QStringLiteral("0"));
    EXPECT_EQ(e.Valor(QStringLiteral("iss_retido")).toString(), QStringLiteral("N"));
    // Compared as amounts and not as texts, so the number of decimals in the field's text does not
    // matter.
    EXPECT_EQ(cEdicao(e.Valor(QStringLiteral("aliquota_iss")).toString().toLatin1().constData()), cEdicao("2.5"));
    // The emitter gives only the letters PR; 41 is the codigo_estado of the city's row in cidades.
    EXPECT_EQ(e.Valor(QStringLiteral("codigo_estado_servico")).toString(), QStringLiteral("41"));
    EXPECT_EQ(e.Valor(QStringLiteral("codigo_cidade_servico")).toString(), QStringLiteral("4106902"));
    EXPECT_EQ(e.Valor(QStringLiteral("emissao")).toDate(), QDate::currentDate());
}

// A service line whose commit's answer is lost: with the connection made again it is found by its
// key and stands once (told failed, the clerk's second try entered it twice, its value counted
// twice); not made again, the clerk reads that whether it was included is not known and what to check.
TEST_F(EdicaoNFSe, LinhaDeRespostaPerdidaFicaUmaVez)
{
    qvrtest::ProxyCommit proxy;
    for (const bool volta : {true, false}) {
        SCOPED_TRACE(volta ? "com a conexão refeita" : "sem a conexão refeita");
        int n = 0;
        proxy.ComConexao(QStringLiteral("nfse_linha_incerta"), [&](QSqlDatabase c) {
            nfse::TEditorNotaServico e(c, emitenteEdicao());
            n = e.Nova();
            // Counted after Nova, so the difference checked below belongs to the service line
            // alone.
            const int cortes = proxy.Cortes();
            // Armed only now, so that whatever Nova commits goes through whole and the next
            // commit, the line's, is the one that loses its answer.
            proxy.CortarProximoCommit();
            // From the cut on, new connections are refused too, so the editor cannot go back and
            // look the line up by its key.
            if (!volta) proxy.RecusarLigacoesAoCortar();
            QString r;
            // The outcome may come back as a returned text or as an exception; both end up in r,
            // so the checks below hold for either.
            try {
                r = e.IncluirServico(QStringLiteral("9101"));
            } catch (const std::exception& x) {
                r = QString::fromUtf8(x.what());
            }
            proxy.RecusarLigacoes(false);
            // Proves that the commit really was cut. Without this, the pass with the connection
            // made again could succeed with nothing having gone wrong.
            EXPECT_EQ(proxy.Cortes(), cortes + 1);
            if (volta) {
                EXPECT_EQ(r, QString());
                EXPECT_EQ(e.Linhas().size(), 1u);
            } else {
                // Only the beginning is compared; the advice on what to check comes after it in
                // the same message.
                EXPECT_TRUE(r.startsWith(QStringLiteral("A conexão com o banco de dados caiu enquanto o serviço 9101 era incluído "
                                                        "na nota %1 e não pôde ser refeita: não se sabe se ele foi incluído.")
                                             .arg(n)))
                    << r.toStdString();
            }
        });
        // Asked over the direct connection and not the one through the proxy, so it shows what the
        // server really kept: one row in both passes, even where the editor could not tell.
        EXPECT_EQ(valorEdicao(QStringLiteral("SELECT count(*) FROM notaservico2 WHERE numero_servico = %1").arg(n)).toInt(), 1);
    }
}

TEST_F(EdicaoNFSe, LinhasPorCodigoTotaisEImpostos)
{
    nfse::TEditorNotaServico e(dbEdicao(), emitenteEdicao());
    const int n = e.Nova();
    // A refusal is returned as its message and adds no line; an empty text means the service was
    // included.
    EXPECT_EQ(e.IncluirServico(QStringLiteral("777777")), QStringLiteral("Código não encontrado!"));
    EXPECT_TRUE(e.Linhas().empty());
    ASSERT_EQ(e.IncluirServico(QStringLiteral("9102")), QString());
    ASSERT_EQ(e.IncluirServico(QStringLiteral("9101")), QString());
    ASSERT_EQ(e.IncluirServico(QStringLiteral("9101")), QString());  // the same service twice: two rows
    ASSERT_EQ(e.Linhas().size(), 3u);
    // The last service entered gives the municipal code and the federal rates.
    EXPECT_EQ(e.Valor(QStringLiteral("codigo_servico_municipio")).toString(), QStringLiteral("0107"));
    EXPECT_EQ(cEdicao(e.Valor(QStringLiteral("cofins")).toString().toLatin1().constData()), cEdicao("3"));
    // The arguments are the line's index, the price and the quantity; a price of nullopt keeps the
    // 60 that came from the service.
    e.AlterarLinha(0, std::nullopt, cEdicao("0.5"));       // 60 x 0.5
    // 0.125 lies exactly between 0.12 and 0.13; rounding halves up would give 0.13, so this amount
    // tells the two rules apart.
    e.AlterarLinha(2, cEdicao("0.125"), cEdicao("1"));      // 0.125 x 1 = 0.12 (halves to even)
    EXPECT_EQ(e.Linhas()[0].total, cEdicao("30"));
    EXPECT_EQ(e.Linhas()[2].total, cEdicao("0.12"));
    // Takes out the second 9101, and its row leaves the table at once. What remains is 60 x 0.5 =
    // 30 and 40 x 1 = 40.
    e.ExcluirLinha(2);
    EXPECT_EQ(valorEdicao(QStringLiteral("SELECT count(*) FROM notaservico2 WHERE numero_servico = %1").arg(n)).toInt(), 2);
    e.Totalizar();  // 30 + 40 = 70; ISS 2.5% not retained = 1.75
    EXPECT_EQ(cEdicao(e.Valor(QStringLiteral("valor_total_servicos")).toString().toLatin1().constData()), cEdicao("70"));
    EXPECT_EQ(cEdicao(e.Valor(QStringLiteral("valor_iss")).toString().toLatin1().constData()), cEdicao("1.75"));
    EXPECT_EQ(cEdicao(e.Valor(QStringLiteral("valor_total_nfse")).toString().toLatin1().constData()), cEdicao("70"));
    // No call to Totalizar follows: setting the field is enough. The 1.75 moves to the retained
    // tax and comes off the total, 70 - 1.75 = 68.25.
    e.Definir(QStringLiteral("iss_retido"), QStringLiteral("S"));  // the retention recomputes
    EXPECT_EQ(cEdicao(e.Valor(QStringLiteral("valor_iss_retido")).toString().toLatin1().constData()), cEdicao("1.75"));
    EXPECT_EQ(cEdicao(e.Valor(QStringLiteral("valor_total_nfse")).toString().toLatin1().constData()), cEdicao("68.25"));
    // Setting the code also brings the client's data into the invoice, as the name checked next
    // shows.
    e.Definir(QStringLiteral("codigo_cliente"), cliente);
    EXPECT_EQ(e.Valor(QStringLiteral("nome_cliente")).toString(), QStringLiteral("ANA LIMA"));
    const nfse::TomadorNFSe t = e.Tomador();
    EXPECT_EQ(t.documento, QStringLiteral("123.456.789-09"));  // a person: the CPF
    EXPECT_EQ(t.cidade, QStringLiteral("CURITIBA"));
}

// The checks stop the save with their page and field, the invoice still in editing; then the
// component's document ("Gerado", its name), or the text file for the text-layout municipality;
// a failed generation says so and leaves no status.
TEST_F(EdicaoNFSe, SalvarConferenciasDocumentoEArquivoTexto)
{
    nfse::TEditorNotaServico e(dbEdicao(), emitenteEdicao());
    const int n = e.Nova();
    nfse::TEditorNotaServico::Resultado r = e.Salvar();
    // Must hold before going on, because the refusal is dereferenced below to read its page.
    ASSERT_TRUE(r.recusa.has_value());
    EXPECT_EQ(r.mensagem, QStringLiteral("Nenhum Cliente Selecionado"));
    EXPECT_EQ(r.recusa->pagina, QStringLiteral("Identificação do Cliente"));
    EXPECT_TRUE(e.Editando());
    e.Definir(QStringLiteral("codigo_cliente"), cliente);
    // With the client set, the save gets past the first check and stops at the next: there are no
    // lines yet, so there is no value.
    r = e.Salvar();
    EXPECT_EQ(r.mensagem, QStringLiteral("Nota Sem Valor"));
    ASSERT_EQ(e.IncluirServico(QStringLiteral("9101")), QString());
    e.Totalizar();

    // No provider: the failure named, nothing marked.
    r = e.Salvar();
    EXPECT_FALSE(r.sucesso);
    EXPECT_TRUE(r.mensagem.startsWith(QStringLiteral("Ocorreu Algum Erro Durante o Processo de Geração do Arquivo!")));
    EXPECT_TRUE(valorEdicao(QStringLiteral("SELECT status FROM notaservico WHERE numero = %1").arg(n)).isNull());
    // The invoice's own save went through although the generation failed, so editing has ended and
    // Alterar is needed before another try.
    EXPECT_FALSE(e.Editando());

    e.Alterar();
    QList<int> gerados;
    // Stands in for the component: it notes each number it is asked for and returns a full path,
    // of which only the file's name must reach nome_arquivo.
    e.gerarNFSe = [&](int numero) {
        gerados << numero;
        return QStringLiteral("/var/qvr/nfse/%1-rps.xml").arg(numero);
    };
    r = e.Salvar();
    EXPECT_TRUE(r.sucesso);
    EXPECT_EQ(r.mensagem, QStringLiteral("Arquivo Gerado Com Sucesso!"));
    EXPECT_EQ(gerados, QList<int>{n});
    EXPECT_EQ(valorEdicao(QStringLiteral("SELECT status FROM notaservico WHERE numero = %1").arg(n)).toString(), QStringLiteral("Gerado"));
    EXPECT_EQ(valorEdicao(QStringLiteral("SELECT nome_arquivo FROM notaservico WHERE numero = %1").arg(n)).toString(),
              QStringLiteral("%1-rps.xml").arg(n));
    EXPECT_EQ(valorEdicao(QStringLiteral("SELECT valor_total_nfse::text FROM notaservico WHERE numero = %1").arg(n)).toString(),
              QStringLiteral("40.00"));

    // The text-layout municipality: the text file's form for this invoice, no component.
    platform::Settings::setValue(QStringLiteral("Fiscal"), QStringLiteral("nfse_codigo_municipio_arquivo"), QStringLiteral("4106902"));
    QList<int> texto;
    e.abrirArquivoTexto = [&](int numero) { texto << numero; };
    e.Alterar();
    r = e.Salvar();
    EXPECT_TRUE(r.sucesso);
    EXPECT_EQ(texto, QList<int>{n});
    // Still the one call from the save before: the component was not asked again.
    EXPECT_EQ(gerados.size(), 1);
    platform::Settings::setValue(QStringLiteral("Fiscal"), QStringLiteral("nfse_codigo_municipio_arquivo"), QString());
}
