// The payment of an unposted goods receipt: cash amounts and change, the kind of payment, the
// discount, bank payments; a posted entry refuses each of them.
#include "products/entrada/pagamento.h"
#include "shell/funcoes_sql.h"
#include "support/testdb.h"
#include "support/valores.h"

#include <gtest/gtest.h>

using namespace Entrada;

namespace {

// Runs the payment functions against one fresh goods receipt per test and reads the stored columns
// back with SQL, so return value and saved row are both checked. The fixture empties the receipt
// tables and creates a receipt worth 100 with a bonus of 5; its number, n, is what the calls and
// queries share. The first test changes the same receipt step by step, each expected amount
// building on the one before. The second saves bank payments against the total, then marks the
// receipt as posted and expects the writes to be refused.
const QDate kHojePag(2026, 3, 10);
QSqlDatabase bancoPag() { return QSqlDatabase::database(QStringLiteral("pagamento")); }
// The query must contain :n and yield one value, which passes through text into Currency so that
// amounts compare exactly.
Currency moedaPag(const QString& sql, int numero)
{
    return Currency::fromString(funcoes::ValorSQL(sql, {{QStringLiteral(":n"), numero}}, bancoPag()).toString());
}

}  // namespace

class PagamentoEntrada : public ::testing::Test {
protected:
    static void SetUpTestSuite() { qvrtest::openConnection(QStringLiteral("pagamento")); }
    void SetUp() override
    {
        // Emptying the tables lets later statements leave out the WHERE: a bare count on entrad4
        // or an update of entrad1 touches this test's receipt alone.
        funcoes::ExecuteSQL(QStringLiteral("DELETE FROM entrad4; DELETE FROM entrad3; DELETE FROM entrad2; DELETE FROM "
                                           "entrad1; DELETE FROM contas WHERE codigo = 5; INSERT INTO contas (codigo, "
                                           "nome_conta) VALUES (5, 'BANCO DO TESTE')"),
                            bancoPag());
        n = CriarEntrada(bancoPag(), QStringLiteral("MARIA"), kHojePag);
        // The stored total is still the full 100 although a bonus of 5 is set; the bonus starts to
        // count once a discount is defined.
        AlterarCabecalho(bancoPag(), n,
                         {{QStringLiteral("sub_total"), 100}, {QStringLiteral("total"), 100},
                          {QStringLiteral("valor_bonificacao"), 5}});
    }
    int n = 0;
};

TEST_F(PagamentoEntrada, TrocoTipoEDesconto)
{
    // Change is what was paid less the total: 50 + 20 + 31.5 = 101.5, less 100 gives 1.5, both
    // returned and stored.
    EXPECT_EQ(GravarPagamentoVista(bancoPag(), n, {C("50"), C("20"), C("0"), C("31.5"), C("0"), C("0")}), C("1.5"));
    EXPECT_EQ(moedaPag(QStringLiteral("SELECT troco FROM entrad1 WHERE numero = :n"), n), C("1.5"));

    // Typed by hand without apportionment: total = sub-total - (discount + bonus), the change follows.
    DefinirDesconto(bancoPag(), n, C("10"), ConfiguracaoEntrada{}, false);
    // 100 - (10 + 5) = 85; the 101.5 already paid then leaves 16.5 of change without the payment
    // being saved again.
    EXPECT_EQ(moedaPag(QStringLiteral("SELECT total FROM entrad1 WHERE numero = :n"), n), C("85"));
    EXPECT_EQ(moedaPag(QStringLiteral("SELECT troco FROM entrad1 WHERE numero = :n"), n), C("16.5"));

    // On term: the cash amounts and change zeroed; back to cash: the instalments and condition go.
    DefinirTipoPagamento(bancoPag(), n, true);
    EXPECT_EQ(moedaPag(QStringLiteral("SELECT dinheiro + cheque_bom + cartao + troco FROM entrad1 WHERE numero = :n"), n),
              C("0"));
    // An instalment and a condition are put in place so that the switch back to cash has something
    // to remove.
    IncluirParcela(bancoPag(), n, {0, kHojePag.addDays(30), C("85"), std::nullopt});
    funcoes::ExecuteSQL(QStringLiteral("UPDATE entrad1 SET descricao = '30' WHERE numero = :n"), {{QStringLiteral(":n"), n}},
                        bancoPag());
    DefinirTipoPagamento(bancoPag(), n, false);
    // One string checks three things: type V, a null condition shown as '-', and no instalments
    // left. An empty condition instead of a null one would give "V0".
    EXPECT_EQ(funcoes::ValorSQL(QStringLiteral("SELECT tipo || COALESCE(descricao, '-') || (SELECT count(*) FROM entrad3 "
                                               "WHERE numero = :n) FROM entrad1 WHERE numero = :n"),
                                {{QStringLiteral(":n"), n}}, bancoPag())
                  .toString(),
              QStringLiteral("V-0"));
    // The cash amounts zeroed by the switch to term do not come back, so the change is 0 - 85.
    EXPECT_EQ(moedaPag(QStringLiteral("SELECT troco FROM entrad1 WHERE numero = :n"), n), C("-85"));
}

TEST_F(PagamentoEntrada, BancosConferidosEEntradaLancadaRecusa)
{
    PagamentoBanco b;
    b.valor = C("60");
    try {
        // No account is set yet, so the save is refused before the account itself can matter; 9
        // below is an account the fixture does not create.
        SalvarPagamentoBanco(bancoPag(), n, b);
        ADD_FAILURE() << "sem conta";
    } catch (const EEntrada& e) {
        EXPECT_EQ(e.Message(), kInformeConta);
    }
    b.codigoConta = 9;
    EXPECT_THROW(SalvarPagamentoBanco(bancoPag(), n, b), EEntrada);
    b.codigoConta = 5;
    b.historico = QStringLiteral("boleto");
    // Keeping the returned key in b makes the next save an edit. The row also takes the account's
    // name from contas and stores the history in capitals.
    b.pk = SalvarPagamentoBanco(bancoPag(), n, b);
    EXPECT_EQ(funcoes::ValorSQL(QStringLiteral("SELECT nome_conta || ' ' || historico FROM entrad4"), {}, bancoPag()).toString(),
              QStringLiteral("BANCO DO TESTE BOLETO"));
    EXPECT_EQ(ConferirBancos(bancoPag(), n), ConferenciaBancos::Menor);
    b.valor = C("100");
    b.pk = SalvarPagamentoBanco(bancoPag(), n, b);  // the row edited, not added
    EXPECT_EQ(ConferirBancos(bancoPag(), n), ConferenciaBancos::Confere);
    // A single cent over the total of 100 already counts as Maior, so the comparison has no
    // tolerance.
    b.valor = C("100.01");
    b.pk = SalvarPagamentoBanco(bancoPag(), n, b);
    EXPECT_EQ(ConferirBancos(bancoPag(), n), ConferenciaBancos::Maior);
    // The two refused saves left nothing behind and the three accepted ones share one row.
    EXPECT_EQ(funcoes::ValorSQL(QStringLiteral("SELECT count(*) FROM entrad4"), {}, bancoPag()).toInt(), 1);

    funcoes::ExecuteSQL(QStringLiteral("UPDATE entrad1 SET lancado = 'S'"), bancoPag());
    // Each entry is a write that would otherwise be acceptable; b still carries the key of the
    // saved row, so the edit and the deletion aim at a real payment.
    const std::function<void()> escritas[] = {
        [&] { GravarPagamentoVista(bancoPag(), n, {C("100"), {}, {}, {}, {}, {}}); },
        [&] { DefinirTipoPagamento(bancoPag(), n, true); },
        [&] { DefinirDesconto(bancoPag(), n, C("1"), ConfiguracaoEntrada{}, false); },
        [&] { SalvarPagamentoBanco(bancoPag(), n, b); },
        [&] { ExcluirPagamentoBanco(bancoPag(), n, b.pk); },
        [&] { ExcluirPagamentosBanco(bancoPag(), n); },
    };
    for (const auto& escrita : escritas) {
        try {
            escrita();
            ADD_FAILURE() << "uma entrada lançada aceitou a escrita";
        } catch (const EEntrada& e) {
            EXPECT_EQ(e.Message(), kJaLancadaOutraEstacao);
        }
    }
    // The refused writes must also leave no trace: type still V, no cash, no discount, the bank
    // row still there. The casts fix two decimals so the text does not depend on the column's
    // scale.
    EXPECT_EQ(funcoes::ValorSQL(QStringLiteral("SELECT tipo || dinheiro::numeric(10,2) || '/' || desconto::numeric(10,2) || "
                                               "'/' || (SELECT count(*) FROM entrad4) FROM entrad1"),
                                {}, bancoPag())
                  .toString(),
              QStringLiteral("V0.00/0.00/1"));
}
