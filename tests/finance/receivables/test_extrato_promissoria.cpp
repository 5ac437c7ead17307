// The receivable's statement slip with its promissory note, byte for byte against golden files:
// with the customer's address and the sale's products, and without either.
#include "finance/receivables/extrato_promissoria.h"
#include "support/valores.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace ContasReceber;

namespace {

// The helper returns void because gtest's ASSERT macros need it; a failed ASSERT leaves only this
// function, and the calling test goes on.
void conferePromissoria(const QString& nome, const UFuncoesCaixa::Escritas& e)
{
    QByteArray dados;
    // The pieces are joined in order, so only the bytes sent matter, not how they are split.
    for (const auto& b : e) dados += b;
    QFile f(QDir(qEnvironmentVariable("QVR_SOURCE_DIR")).filePath(QStringLiteral("tests/finance/receivables/golden/") + nome));
    // With the variable set to 1 the golden file is rewritten and nothing is compared, so the new
    // bytes must be checked by hand.
    if (qEnvironmentVariable("QVR_ATUALIZAR_GOLDEN") == QLatin1String("1")) {
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(dados);
        return;
    }
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << nome.toStdString();
    EXPECT_EQ(f.readAll(), dados) << nome.toStdString();
}

}  // namespace

TEST(ExtratoPromissoria, ComEnderecoEProdutosESemEles)
{
    const EmpresaExtrato empresa{{QStringLiteral("MERCADO BOA VISTA"), QStringLiteral("Rua das Flores"),
                                  QStringLiteral("120"), QStringLiteral("(11) 3333-4444")},
                                 QStringLiteral("12.345.678/0001-95")};
    DadosExtratoReceber d;
    d.lancamento = 321;
    d.codigoCliente = 7;
    // The surrounding spaces are deliberate input: the golden file fixes how they come out.
    d.nomeCliente = QStringLiteral("  MARIA DAS DORES ");
    d.cpf = QStringLiteral("123.456.789-09");
    d.emissao = QDate(2026, 3, 1);
    d.vencimento = QDate(2026, 4, 1);
    d.valor = C("1234,56");
    d.endereco = EnderecoExtrato{QStringLiteral("RUA A"), QStringLiteral("CENTRO"), QStringLiteral("10"),
                                 QStringLiteral("CAMPINAS"), QStringLiteral("SP"), QStringLiteral("13000-000"),
                                 QStringLiteral("(19) 9999-0000")};
    // The second item has a fractional quantity: 1.25 × 7.49 = 9.3625, given as 9.36. The first
    // has a long name, whose layout the golden file pins.
    d.itens = {{QStringLiteral("7891234567895"), QStringLiteral("ARROZ TIPO 1 PACOTE DE CINCO QUILOS COM NOME LONGO"),
                C("25,90"), C("51,80"), D("2")},
               {QStringLiteral("12"), QStringLiteral("FEIJAO"), C("7,49"), C("9,36"), D("1,25")}};
    UFuncoesCaixa::ConfigComprovante cfg{QStringLiteral("02 - Compacta"), 0};
    conferePromissoria(QStringLiteral("extrato_promissoria.bin"), ExtratoPromissoria(cfg, empresa, d, true));
    // The same data is reused without address and products. The port and the last argument change
    // too, so the two golden files differ by more than the missing data.
    d.endereco.reset();
    d.itens.clear();
    cfg.porta = QStringLiteral("01 - Normal");
    conferePromissoria(QStringLiteral("extrato_promissoria_simples.bin"), ExtratoPromissoria(cfg, empresa, d, false));
}
