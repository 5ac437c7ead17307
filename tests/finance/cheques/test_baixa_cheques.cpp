// The cheque settlement desk on a real database: the period over the three origins, settlement and
// reversal written to the origin by key only (a hand-registered cheque never touches a sale's row
// of the same key), a cheque settled at another station meanwhile refused by name, and the
// refusals of registering, correcting and deleting.
#include "finance/cheques/baixa_cheques.h"
#include "shell/funcoes_sql.h"
#include "support/proxy_commit.h"
#include "support/testdb.h"

#include <gtest/gtest.h>

using namespace Cheques;

namespace {

QSqlDatabase bancoCheque()
{
    static QSqlDatabase db = qvrtest::openConnection(QStringLiteral("cheques_teste"));
    return db;
}

QString textoCheque(const QString& sql) { return funcoes::ValorSQL(sql, {}, bancoCheque()).toString(); }

const Cheque* acharCheque(const std::vector<Cheque>& l, Origem o, int numeroCheque)
{
    for (const auto& c : l)
        if (c.origem == o && c.numeroCheque == numeroCheque) return &c;
    return nullptr;
}

}  // namespace

TEST(BaixaCheques, PeriodSettleAndReverseByOriginKey)
{
    funcoes::ExecuteSQL(QStringLiteral(
                            "INSERT INTO vendas1 (numero) VALUES (900); INSERT INTO caimov1 (lancamento) VALUES (300); INSERT INTO vendas5 (pk, numero, vencimento, valor, numero_cheque, baixa) VALUES (7001, 900, "
                            "'2026-04-30', 120.00, 11, 'N'), (7002, 900, '2026-05-01', 50.00, 12, 'N'); INSERT INTO caimov5 "
                            "(pk, lancamento, vencimento, valor, numero_cheque, baixa) VALUES (7003, 300, '2026-04-10', "
                            "80.00, 13, 'N'); INSERT INTO cheque (pk, vencimento, valor, numero_cheque, baixa) VALUES "
                            "(7001, '2026-04-15', 33.00, 14, 'N')"),
                        bancoCheque());
    auto lista = CarregarPeriodo(bancoCheque(), QDate(2026, 4, 1), QDate(2026, 4, 30));
    ASSERT_EQ(lista.size(), 3u);  // the sale's cheque of the last day in, the next day's out
    EXPECT_EQ(lista.back().origem, Origem::Cadastro);  // hand-registered last
    Cheque proprio = *acharCheque(lista, Origem::Cadastro, 14);
    EXPECT_EQ(DescricaoOrigem(proprio), "\"Cheque Cadastrado\" 7001");
    EXPECT_EQ(DescricaoOrigem(*acharCheque(lista, Origem::Venda, 11)), "\"VENDAS\" 900");

    // A hand-registered cheque settles on its own row, never the sale's row of the same key.
    Baixar(bancoCheque(), proprio, QDate(2026, 4, 20));
    EXPECT_EQ(textoCheque(QStringLiteral("SELECT baixa || data_baixa FROM cheque WHERE pk = 7001")), "S2026-04-20");
    EXPECT_EQ(textoCheque(QStringLiteral("SELECT baixa || COALESCE(data_baixa::text, '-') FROM vendas5 WHERE pk = 7001")), "N-");
    EXPECT_THROW(GravarCheque(bancoCheque(), proprio), ECheque);
    try {
        ExcluirCheque(bancoCheque(), proprio);
        ADD_FAILURE() << "aceito";
    } catch (const ECheque& e) {
        EXPECT_EQ(e.Message(), "Impossivel Excluir - Cheque já Baixado!");
    }
    Estornar(bancoCheque(), proprio);
    EXPECT_EQ(textoCheque(QStringLiteral("SELECT baixa || COALESCE(data_baixa::text, '-') FROM cheque WHERE pk = 7001")), "N-");

    // Another station settled the receipt's cheque since the list was read: refused by name.
    Cheque recebido = *acharCheque(lista, Origem::Recebimento, 13);
    funcoes::ExecuteSQL(QStringLiteral("UPDATE caimov5 SET baixa = 'S', data_baixa = '2026-04-11' WHERE pk = 7003"), bancoCheque());
    try {
        Baixar(bancoCheque(), recebido, QDate(2026, 4, 20));
        ADD_FAILURE() << "aceito";
    } catch (const ECheque& e) {
        EXPECT_EQ(e.Message(), "O cheque Nº 13 já foi baixado em outra estação.");
    }
    EXPECT_EQ(textoCheque(QStringLiteral("SELECT data_baixa FROM caimov5 WHERE pk = 7003")), "2026-04-11");
    Cheque venda = *acharCheque(lista, Origem::Venda, 11);
    Baixar(bancoCheque(), venda, QDate(2026, 4, 21));
    EXPECT_EQ(textoCheque(QStringLiteral("SELECT baixa || data_baixa FROM vendas5 WHERE pk = 7001 AND numero = 900")), "S2026-04-21");
}

TEST(BaixaCheques, RegisterCorrectDelete)
{
    Cheque c;
    c.valor = Currency::fromString(u"45.50");
    c.numeroCheque = 99;
    c.titular = QStringLiteral("maria");
    try {
        GravarCheque(bancoCheque(), c);
        ADD_FAILURE() << "aceito";
    } catch (const ECheque& e) {
        EXPECT_EQ(e.Message(), "Preencha o Vencimento!");
    }
    c.vencimento = QDate(2026, 6, 1);
    const int pk = GravarCheque(bancoCheque(), c);
    EXPECT_EQ(textoCheque(QStringLiteral("SELECT titular || ':' || valor || ':' || baixa FROM cheque WHERE pk = %1").arg(pk)),
              "MARIA:45.50:N");
    c.valor = Currency::fromString(u"46.00");
    EXPECT_EQ(GravarCheque(bancoCheque(), c), pk);
    EXPECT_EQ(textoCheque(QStringLiteral("SELECT valor::text FROM cheque WHERE pk = %1").arg(pk)), "46.00");
    ExcluirCheque(bancoCheque(), c);
    EXPECT_EQ(textoCheque(QStringLiteral("SELECT COUNT(*) FROM cheque WHERE pk = %1").arg(pk)), "0");
}

// The answer to a settlement, a reversal, a new cheque or a delete lost on the way, the statement's own or its
// commit's: what the desk tells the clerk is what the database holds. Told done, it is done (once,
// for a new cheque); told failed, nothing was written, so trying again does it once.
TEST(BaixaCheques, RespostaPerdidaDizOQueOBancoGuardou)
{
    qvrtest::ProxyCommit proxy;
    for (const char* acao : {"baixa", "estorno", "cadastro", "exclusao"})
        for (const bool noCommit : {false, true}) {
            SCOPED_TRACE(std::string(acao) + (noCommit ? ": commit" : ": instrução"));
            funcoes::ExecuteSQL(QStringLiteral("DELETE FROM cheque WHERE pk = 7391 OR titular = 'TITULAR PELA REDE'; "
                                               "INSERT INTO cheque (pk, vencimento, valor, numero_cheque, baixa, data_baixa) "
                                               "VALUES (7391, '2026-04-15', 33.00, 41, '%1', %2)")
                                    .arg(qstrcmp(acao, "estorno") == 0 ? "S" : "N",
                                         qstrcmp(acao, "estorno") == 0 ? "'2026-04-16'" : "NULL"),
                                bancoCheque());
            const int cortes = proxy.Cortes();
            proxy.ComConexao(QStringLiteral("cheques_proxy"), [&](QSqlDatabase rede) {
                Cheque c = *acharCheque(CarregarPeriodo(rede, QDate(2026, 4, 15), QDate(2026, 4, 15)), Origem::Cadastro, 41);
                if (qstrcmp(acao, "cadastro") == 0) {
                    c = Cheque();
                    c.vencimento = QDate(2026, 4, 30);
                    c.titular = QStringLiteral("TITULAR PELA REDE");
                }
                if (noCommit) proxy.CortarProximoCommit();
                else proxy.CortarRespostaCom(qstrcmp(acao, "baixa") == 0  ? "2026-04-22"
                                             : qstrcmp(acao, "cadastro") == 0 ? "TITULAR PELA REDE"
                                                                               : "7391");
                bool feito = true;
                try {
                    if (qstrcmp(acao, "baixa") == 0) Baixar(rede, c, QDate(2026, 4, 22));
                    else if (qstrcmp(acao, "estorno") == 0) Estornar(rede, c);
                    else if (qstrcmp(acao, "exclusao") == 0) ExcluirCheque(rede, c);
                    else GravarCheque(rede, c);
                } catch (const std::exception&) {
                    feito = false;
                }
                EXPECT_EQ(proxy.Cortes(), cortes + 1);
                const QString estado = textoCheque(QStringLiteral("SELECT baixa || COALESCE(data_baixa::text, '-') FROM cheque WHERE pk = 7391"));
                const int novos = textoCheque(QStringLiteral("SELECT count(*) FROM cheque WHERE titular = 'TITULAR PELA REDE'")).toInt();
                if (qstrcmp(acao, "baixa") == 0) EXPECT_EQ(estado, feito ? "S2026-04-22" : "N-");
                else if (qstrcmp(acao, "estorno") == 0) EXPECT_EQ(estado, feito ? "N-" : "S2026-04-16");
                else if (qstrcmp(acao, "exclusao") == 0) EXPECT_EQ(estado, feito ? "" : "N-");
                else {
                    EXPECT_EQ(novos, feito ? 1 : 0);
                    if (feito) EXPECT_EQ(textoCheque(QStringLiteral("SELECT pk FROM cheque WHERE titular = 'TITULAR PELA REDE'")).toInt(), c.pk);
                }
                EXPECT_EQ(feito, noCommit) << "a lost statement's answer inside the transaction writes nothing";
            });
        }
}

// A hand-registered cheque corrected at another station after the desk read the period: the desk's
// correction over the old picture is refused by name and the other station's stays; read again, the
// correction is written. A correction whose commit's answer is lost is told done, and typed again
// over the new picture it is written, not refused.
TEST(BaixaCheques, CorrecaoSoSobreOChequeComoFoiLido)
{
    funcoes::ExecuteSQL(QStringLiteral("DELETE FROM cheque WHERE pk = 7392; INSERT INTO cheque (pk, vencimento, valor, numero_cheque, "
                                       "baixa, titular) VALUES (7392, '2026-04-18', 33.00, 52, 'N', 'ANA')"),
                        bancoCheque());
    Cheque lido = *acharCheque(CarregarPeriodo(bancoCheque(), QDate(2026, 4, 18), QDate(2026, 4, 18)), Origem::Cadastro, 52);
    funcoes::ExecuteSQL(QStringLiteral("UPDATE cheque SET valor = 35.00 WHERE pk = 7392"), bancoCheque());
    Cheque desk = lido;
    desk.titular = QStringLiteral("ANA LUCIA");
    try {
        GravarCheque(bancoCheque(), desk);
        ADD_FAILURE() << "aceito";
    } catch (const ECheque& e) {
        EXPECT_EQ(e.Message(), "O cheque Nº 52 foi alterado em outra estação desde que o período foi carregado; carregue o período "
                               "novamente.");
    }
    EXPECT_EQ(textoCheque(QStringLiteral("SELECT titular || ':' || valor FROM cheque WHERE pk = 7392")), "ANA:35.00");
    desk = *acharCheque(CarregarPeriodo(bancoCheque(), QDate(2026, 4, 18), QDate(2026, 4, 18)), Origem::Cadastro, 52);
    desk.titular = QStringLiteral("ANA LUCIA");
    qvrtest::ProxyCommit proxy;
    proxy.ComConexao(QStringLiteral("correcao_proxy"), [&](QSqlDatabase rede) {
        proxy.CortarProximoCommit();
        EXPECT_NO_THROW(GravarCheque(rede, desk));
        EXPECT_EQ(proxy.Cortes(), 1);
        desk.obs = QStringLiteral("segunda");
        EXPECT_NO_THROW(GravarCheque(rede, desk));
    });
    EXPECT_EQ(textoCheque(QStringLiteral("SELECT titular || ':' || valor || ':' || obs FROM cheque WHERE pk = 7392")),
              "ANA LUCIA:35.00:SEGUNDA");
}

// A hand-registered cheque changed at another station after the desk read the period: the desk's
// delete from its old list is refused and the cheque stays as the other station left it (corrected:
// named as changed; settled: as settled); read again, a corrected one is deleted.
TEST(BaixaCheques, ExclusaoDeUmaListaAntigaNaoApagaOQueOutraEstacaoMudou)
{
    const struct {
        const char* nome;
        const char* mudanca;
        const char* recusa;
        const char* depois;
    } casos[] = {{"corrigido", "UPDATE cheque SET valor = 35.00 WHERE pk = 7393",
                  "O cheque Nº 53 foi alterado em outra estação desde que o período foi carregado; carregue o período "
                  "novamente. Nada foi excluído.",
                  "N:35.00"},
                 {"baixado", "UPDATE cheque SET baixa = 'S', data_baixa = '2026-04-20' WHERE pk = 7393",
                  "Impossivel Excluir - Cheque já Baixado!", "S:33.00"}};
    const QDate dia(2026, 4, 19);
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        funcoes::ExecuteSQL(QStringLiteral("DELETE FROM cheque WHERE pk = 7393; INSERT INTO cheque (pk, vencimento, valor, "
                                           "numero_cheque, baixa, titular) VALUES (7393, '2026-04-19', 33.00, 53, 'N', 'RUI')"),
                            bancoCheque());
        const Cheque lido = *acharCheque(CarregarPeriodo(bancoCheque(), dia, dia), Origem::Cadastro, 53);
        funcoes::ExecuteSQL(QString::fromLatin1(caso.mudanca), bancoCheque());
        try {
            ExcluirCheque(bancoCheque(), lido);
            ADD_FAILURE() << "aceito";
        } catch (const ECheque& e) {
            EXPECT_EQ(e.Message(), QString::fromUtf8(caso.recusa));
        }
        EXPECT_EQ(textoCheque(QStringLiteral("SELECT baixa || ':' || valor FROM cheque WHERE pk = 7393")), caso.depois);
    }
    funcoes::ExecuteSQL(QStringLiteral("UPDATE cheque SET baixa = 'N', data_baixa = NULL WHERE pk = 7393"), bancoCheque());
    const Cheque relido = *acharCheque(CarregarPeriodo(bancoCheque(), dia, dia), Origem::Cadastro, 53);
    EXPECT_NO_THROW(ExcluirCheque(bancoCheque(), relido));
    EXPECT_EQ(textoCheque(QStringLiteral("SELECT count(*) FROM cheque WHERE pk = 7393")), "0");
}

// Station A read the period with a cheque settled; station B (a connection of its own) reversed
// that settlement and settled the cheque again on another day. A's reversal from its old list is
// refused naming the settlement B made, which stays, for each origin; one B only reversed is told
// reversed already; read again, A reverses B's settlement.
TEST(BaixaCheques, EstornoDeUmaListaAntigaNaoDesfazABaixaDeOutraEstacao)
{
    QSqlDatabase estacaoB = qvrtest::openConnection(QStringLiteral("cheques_estacao_b"));
    funcoes::ExecuteSQL(QStringLiteral("INSERT INTO vendas1 (numero) VALUES (910); INSERT INTO caimov1 (lancamento) VALUES (310); "
                                       "INSERT INTO vendas5 (pk, numero, vencimento, valor, numero_cheque, baixa, data_baixa) VALUES "
                                       "(7401, 910, '2026-07-10', 10.00, 61, 'S', '2026-07-11'); INSERT INTO caimov5 (pk, "
                                       "lancamento, vencimento, valor, numero_cheque, baixa, data_baixa) VALUES (7402, 310, "
                                       "'2026-07-10', 20.00, 62, 'S', '2026-07-11'); INSERT INTO cheque (pk, vencimento, valor, "
                                       "numero_cheque, baixa, data_baixa) VALUES (7403, '2026-07-10', 30.00, 63, 'S', '2026-07-11')"),
                        bancoCheque());
    const struct {
        Origem origem;
        int numero;
        const char* estado;
    } casos[] = {{Origem::Venda, 61, "SELECT baixa || COALESCE(data_baixa::text, '-') FROM vendas5 WHERE pk = 7401"},
                 {Origem::Recebimento, 62, "SELECT baixa || COALESCE(data_baixa::text, '-') FROM caimov5 WHERE pk = 7402"},
                 {Origem::Cadastro, 63, "SELECT baixa || COALESCE(data_baixa::text, '-') FROM cheque WHERE pk = 7403"}};
    const QDate dia(2026, 7, 10);
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.numero);
        Cheque a = *acharCheque(CarregarPeriodo(bancoCheque(), dia, dia), caso.origem, caso.numero);
        Cheque b = *acharCheque(CarregarPeriodo(estacaoB, dia, dia), caso.origem, caso.numero);
        Estornar(estacaoB, b);
        Baixar(estacaoB, b, QDate(2026, 7, 20));
        try {
            Estornar(bancoCheque(), a);
            ADD_FAILURE() << "aceito";
        } catch (const ECheque& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("O cheque Nº %1 foi baixado de novo em outra estação (baixa de 20/07/2026) desde "
                                                  "que o período foi carregado; carregue o período novamente.")
                                       .arg(caso.numero));
        }
        EXPECT_EQ(textoCheque(QString::fromLatin1(caso.estado)), "S2026-07-20");
        EXPECT_TRUE(a.baixado);
    }
    Cheque a = *acharCheque(CarregarPeriodo(bancoCheque(), dia, dia), Origem::Venda, 61);
    Cheque b = *acharCheque(CarregarPeriodo(estacaoB, dia, dia), Origem::Venda, 61);
    Estornar(estacaoB, b);
    try {
        Estornar(bancoCheque(), a);
        ADD_FAILURE() << "aceito";
    } catch (const ECheque& e) {
        EXPECT_EQ(e.Message(), "O cheque Nº 61 já foi estornado em outra estação.");
    }
    Cheque c = *acharCheque(CarregarPeriodo(bancoCheque(), dia, dia), Origem::Recebimento, 62);
    Estornar(bancoCheque(), c);
    EXPECT_EQ(textoCheque(QString::fromLatin1(casos[1].estado)), "N-");
}
