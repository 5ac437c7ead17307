// The service invoice's amounts, RoundTo5, the save's checks and the numbering of two stations.
#include "invoicing/nfse/calculo.h"

#include "shell/funcoes_sql.h"
#include "support/testdb.h"

#include <QDate>

#include <gtest/gtest.h>

#include <thread>

using nfse::ValoresNFSe;

namespace {

// Amounts enter as decimal text, so a value such as 2.345 is never first bent by a binary double;
// a half that must round one way stays an exact half.
Currency cNFSe(const char* t) { return Currency::fromString(QString::fromLatin1(t)); }

}  // namespace

// The rule pinned here is two decimals with an exact half going toward positive infinity, which
// shows only on negative values: 2.345 gives 2.35, but -2.345 gives -2.34 and not -2.35.
TEST(CalculoNFSe, RoundTo5OnDecimalDigits)
{
    // 2.3449 guards against rounding in two steps: going through three decimals would make it
    // 2.345 and then 2.35, while the expected result is 2.34. -2.341 is no half and goes to the
    // nearest cent.
    struct Caso { const char* valor; const char* esperado; } casos[] = {
        {"0.125", "0.13"}, {"2.345", "2.35"}, {"2.344", "2.34"}, {"2.3449", "2.34"}, {"2.5", "2.5"},
        {"1.001", "1.00"}, {"-2.345", "-2.34"}, {"-2.341", "-2.34"}, {"0", "0"},
    };
    for (const auto& k : casos) EXPECT_EQ(nfse::RoundTo5(cNFSe(k.valor)), cNFSe(k.esperado)) << k.valor;
}

TEST(CalculoNFSe, IssRetainedOrNotAndFederalWithholding)
{
    // An unset retido counts as retained, so its row equals the one for true. ISS is 100.00 x 2.5%
    // = 2.50 in each row; only retention takes it off the total. The last row is 100.00 - 2.50 -
    // 1.50 - 0.65 - 3.00 - 0.50 = 91.85.
    struct Caso { std::optional<bool> retido; bool federais; const char* iss; const char* retidoValor; const char* total; } casos[] = {
        {false, false, "2.50", "0", "100.00"},
        {true, false, "2.50", "2.50", "97.50"},
        {std::nullopt, false, "2.50", "2.50", "97.50"},
        {true, true, "2.50", "2.50", "91.85"},  // minus IR 1.50, PIS 0.65, COFINS 3.00, CSLL 0.50
    };
    for (const auto& k : casos) {
        ValoresNFSe v;
        v.totalServicos = cNFSe("100.00");
        v.aliquotaIss = cNFSe("2.5");
        v.pis = cNFSe("0.65");
        v.cofins = cNFSe("3");
        v.ir = cNFSe("1.5");
        v.csll = cNFSe("0.50");
        v.issRetido = k.retido;
        v.reterFederais = k.federais;
        nfse::CalculaValores(v);
        EXPECT_EQ(v.base, cNFSe("100"));
        EXPECT_EQ(v.valorIss, cNFSe(k.iss));
        EXPECT_EQ(v.valorIssRetido, cNFSe(k.retidoValor));
        EXPECT_EQ(v.totalNfse, cNFSe(k.total));
        // The PIS amount is worked out in all four cases, though only the last one withholds it:
        // reterFederais decides what leaves the total, not what is calculated.
        EXPECT_EQ(v.valorPis, cNFSe("0.65"));
    }
    // products at four decimals, halves to even; the columns at two, halves away from zero
    ValoresNFSe v;
    v.totalServicos = cNFSe("10.05");
    v.aliquotaIss = cNFSe("2.5");
    v.pis = cNFSe("0.65");
    v.issRetido = false;
    nfse::CalculaValores(v);
    EXPECT_EQ(v.valorPis, cNFSe("0.0653"));  // 0.065325 to even
    EXPECT_EQ(v.valorIss, cNFSe("0.25"));    // 0.25125 kept as 0.2512 (to even), then RoundTo5
    EXPECT_EQ(nfse::ArmazenadoNFSe(cNFSe("0.125")), cNFSe("0.13"));
    // a negative base (deductions above the services) follows the same rules
    ValoresNFSe n;
    n.totalServicos = cNFSe("10");
    // Base is 10 - 103.8 = -93.8 and is not clamped at zero; 2.5% of it is exactly -2.345, the
    // half that tells the two rounding directions apart.
    n.deducoes = cNFSe("103.8");
    n.aliquotaIss = cNFSe("2.5");
    n.issRetido = false;
    nfse::CalculaValores(n);
    EXPECT_EQ(n.base, cNFSe("-93.8"));
    EXPECT_EQ(n.valorIss, cNFSe("-2.34"));  // -2.345 rounds toward positive infinity
}

TEST(CalculoNFSe, SaveChecksInOrderWithTheirPage)
{
    // A row that passes each check; the loop below empties it column by column.
    QVariantMap n{{"status_rps", "0"}, {"natureza_operacao", "TRIBUTACAO"}, {"regime_especial_tributacao", "1"}, {"emissao", QDate(2026, 3, 1)},
                  {"codigo_estado_servico", "35"}, {"codigo_cidade_servico", "3509502"}, {"codigo_cliente", 1}, {"valor_total_nfse", "10.00"}};
    EXPECT_FALSE(nfse::ConferirNotaServico(n).has_value());
    // The table runs against the order of the checks. A new check needs its row at the matching
    // place here, or the message expected for a later row will be hidden by it.
    struct Caso { const char* coluna; const char* mensagem; const char* pagina; } casos[] = {
        {"valor_total_nfse", "Nota Sem Valor", "Valores"},
        {"codigo_cliente", "Nenhum Cliente Selecionado", "Identificação do Cliente"},
        {"codigo_cidade_servico", "Cidade Onde o Serviço foi Prestado,  não informado!", "Identificação do RPS"},
        {"codigo_estado_servico", "Estado Onde o Serviço foi Prestado,  não informado!", "Identificação do RPS"},
        {"emissao", "", "Identificação do RPS"},
        {"regime_especial_tributacao", "Regime Especial de Tributação  não informado!", "Identificação do RPS"},
        {"natureza_operacao", "Natureza da Operação  não informada!", "Identificação do RPS"},
        {"status_rps", "STATUS  não informada!", "Identificação do RPS"},
    };
    for (const auto& k : casos) {  // each column emptied in turn, from the last check to the first
        // Emptied columns are not filled again, so by the end all eight are blank. Each pass
        // therefore proves that the column just emptied is reported ahead of those emptied before
        // it: with customer and total both blank, the customer's message comes first.
        n.insert(QString::fromLatin1(k.coluna), QString());
        const auto r = nfse::ConferirNotaServico(n);
        ASSERT_TRUE(r.has_value()) << k.coluna;
        EXPECT_EQ(r->mensagem, QString::fromUtf8(k.mensagem));
        EXPECT_EQ(r->pagina, QString::fromUtf8(k.pagina));
    }
    // By now n is blank throughout, so a full row is written anew. A negative total gets the same
    // message as an empty one.
    EXPECT_EQ(nfse::ConferirNotaServico({{"status_rps", "0"}, {"natureza_operacao", "T"}, {"regime_especial_tributacao", "1"},
                                         {"emissao", QDate(2026, 3, 1)}, {"codigo_estado_servico", "35"}, {"codigo_cidade_servico", "1"},
                                         {"codigo_cliente", 1}, {"valor_total_nfse", "-1"}})->mensagem,
              QStringLiteral("Nota Sem Valor"));
}

TEST(CalculoNFSe, TwoStationsTwoNumbers)
{
    for (const char* n : {"nfse_estacao_a", "nfse_estacao_b"})
        if (!QSqlDatabase::contains(QString::fromLatin1(n))) qvrtest::openConnection(QString::fromLatin1(n));
    QSqlDatabase a = QSqlDatabase::database(QStringLiteral("nfse_estacao_a"));
    const QVariantMap colunas{{"serie", "1"}, {"tipo", "0 - RPS"}, {"natureza_operacao", "TRIBUTACAO"}, {"emissao", QDate(2026, 3, 1)}};
    int segundo = 0;
    // The transaction is opened before the number is taken, so that what IncluirNotaServico locks
    // stays locked after it returns, until SalvaTransaction.
    funcoes::AbreTransaction(a);
    const int primeiro = nfse::IncluirNotaServico(a, colunas);  // joins the open transaction: the lock is held
    // Qt allows a database connection to be used only on the thread that created it, so the second
    // station opens its own inside the thread instead of borrowing one from outside.
    std::thread outra([&] {
        // a connection of its own on this thread
        QSqlDatabase b = qvrtest::openConnection(QStringLiteral("nfse_estacao_b_thread"));
        segundo = nfse::IncluirNotaServico(b, colunas);
    });
    // Gives the other thread time to reach the lock while it is still held. If that thread starts
    // late the numbers still come out right, only without the contention.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    funcoes::SalvaTransaction(a);
    // The join has to come before segundo is read, since the other thread writes it without any
    // lock of its own.
    outra.join();
    // The second station must wait for the commit and then count from the first one's row; reading
    // earlier would give both the same number.
    EXPECT_EQ(segundo, primeiro + 1);
    EXPECT_EQ(funcoes::ValorSQL(QStringLiteral("select count(*) from notaservico where numero in (:a, :b)"),
                                {{QStringLiteral(":a"), primeiro}, {QStringLiteral(":b"), segundo}}, a).toInt(), 2);
}
