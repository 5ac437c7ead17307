// Extra stock movements: drafts, posting and reversal through the stock service, against the
// migrated database.
#include "base_movimentos.h"
#include "platform/interlocutor.h"
#include "products/movimentos/extra.h"
#include "support/proxy_commit.h"

#include <QDate>
#include <QSqlQuery>

#include <atomic>
#include <functional>
#include <thread>

using namespace movimentos;
using namespace movimentos_teste;

namespace {

// Drives the stock movement service against the migrated tables and checks both what it answers
// and what it leaves in produtos, produtos_extra and produtos_estoque. A product is seeded with
// produto(), rascunho() makes an unposted movement for it and hands back its number, and that
// number is then posted, reversed or deleted. The state lives in the database, so a new service
// object, even on another connection, can go on with the same movement. Stock is compared as a
// figure, and history rows are counted to show that an operation took effect once or not at all.
class Extra : public BaseMovimentos {
protected:
    MovimentosExtra servico() { return MovimentosExtra(banco(), sessao()); }
    // The row is created first because the other calls address it by the number Incluir returns.
    // The product must be active: a typed code of an inactive one is refused, so such products are
    // set with EscolherProduto instead. The checks here are non-fatal, so the number comes back
    // even when a step fails.
    int rascunho(MovimentosExtra& s, qint64 codigo, const char* qtd, const char* tipo)
    {
        const int l = s.Incluir(QDate(2026, 3, 2), QStringLiteral("MARIA"));
        EXPECT_TRUE(s.InformarCodigo(l, QString::number(codigo)));
        s.InformarTipo(l, QString::fromLatin1(tipo));
        // Text goes straight to a Decimal, so a quantity such as 9.9999 keeps its exact digits.
        EXPECT_TRUE(s.InformarQuantidade(l, Decimal::fromString(QString::fromLatin1(qtd))));
        return l;
    }
};

TEST_F(Extra, EntradaLancadaEEstornadaComDuasLinhasDeHistorico)
{
    produto(1, QStringLiteral("10"));
    MovimentosExtra s = servico();
    const int l = rascunho(s, 1, "5", "E");
    // The draft already carries the product's name and unit price, and the total follows from the
    // quantity: 5 x 2.5 = 12.5.
    const MovimentoExtra m = *s.Ler(l);
    EXPECT_EQ(m.nome, QStringLiteral("PRODUTO 1"));
    EXPECT_EQ(m.valorUn.toShortString(), QStringLiteral("2.5"));
    EXPECT_EQ(m.valorTotal.toShortString(), QStringLiteral("12.5"));
    EXPECT_FALSE(m.lancado);

    ASSERT_TRUE(s.Lanca(l));
    EXPECT_EQ(decimal("SELECT estoque FROM produtos WHERE codigo = 1").toShortString(), QStringLiteral("15"));
    EXPECT_TRUE(s.Ler(l)->lancado);
    // Reversing makes the movement a draft again and takes the 5 back out: 15 - 5 = 10.
    ASSERT_TRUE(s.Estorna(l));
    EXPECT_EQ(decimal("SELECT estoque FROM produtos WHERE codigo = 1").toShortString(), QStringLiteral("10"));
    EXPECT_FALSE(s.Ler(l)->lancado);

    QSqlQuery q(banco());
    // The order by lancamento puts the posting before its reversal, as the list below expects.
    funcoes::Executa(q, QStringLiteral("SELECT qtd_antiga, qtd_nova, motivo, nome_usuario FROM produtos_estoque ORDER BY lancamento"));
    const QString n = QString::number(l);
    // A reversal adds a row with the figures swapped and leaves the posting's row in place. The
    // texts are compared exactly, with the double space before "nº" and the space before the user.
    const std::vector<std::vector<QString>> esperado{
        {"10", "15", "Movimentação Extra de Estoque  nº " + n, " maria Caixa: 1"},
        {"15", "10", "ESTORNO de mov. Extra de Estoque  nº " + n, " maria Caixa: 1"}};
    for (const auto& linha : esperado) {
        ASSERT_TRUE(q.next());
        // Through Decimal and toShortString the value is compared, not the number of decimals the
        // column prints.
        EXPECT_EQ(Decimal::fromString(q.value(0).toString()).toShortString(), linha[0]);
        EXPECT_EQ(Decimal::fromString(q.value(1).toString()).toShortString(), linha[1]);
        EXPECT_EQ(q.value(2).toString(), linha[2]);
        EXPECT_EQ(q.value(3).toString(), linha[3]);
    }
    EXPECT_FALSE(q.next());
}

TEST_F(Extra, CasosComoTabela)
{
    struct Caso {
        const char* nome;
        const char* estoque;  // "" is NULL
        bool ativo;
        const char* tipo;
        const char* qtd;
        // The stock expected after posting, then the one the history row must give as the stock
        // before it.
        const char* depois;
        const char* antiga;
    } casos[] = {
        {"saída simples", "10", true, "S", "3", "7", "10"},
        {"estoque nulo conta 0", "", true, "E", "2", "2", "0"},
        {"saída maior que o estoque fica negativa", "1", true, "S", "4", "-3", "1"},
        {"produto inativo leva nome e estoque ao histórico", "6", false, "S", "1", "5", "6"},
    };
    // Each case gets a product of its own, from 101 up, so the rows of one case don't disturb the
    // count of another in the same database.
    qint64 codigo = 100;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        ++codigo;
        produto(codigo, QString::fromUtf8(c.estoque), c.ativo);
        MovimentosExtra s = servico();
        const int l = s.Incluir(QDate(2026, 3, 2), QStringLiteral("MARIA"));
        s.EscolherProduto(l, codigo);  // the look-up lists inactive products too
        s.InformarTipo(l, QString::fromLatin1(c.tipo));
        ASSERT_TRUE(s.InformarQuantidade(l, Decimal::fromString(QString::fromLatin1(c.qtd))));
        ASSERT_TRUE(s.Lanca(l));
        // Narrows the history to this case's product, which must have exactly one row.
        const QString w = QStringLiteral(" WHERE codigo_produto = %1").arg(codigo);
        EXPECT_EQ(decimal(QStringLiteral("SELECT estoque FROM produtos WHERE codigo = %1").arg(codigo)).toShortString(),
                  QString::fromLatin1(c.depois));
        EXPECT_EQ(contar("SELECT count(*) FROM produtos_estoque" + w), 1);
        EXPECT_EQ(decimal("SELECT qtd_antiga FROM produtos_estoque" + w).toShortString(), QString::fromLatin1(c.antiga));
        EXPECT_EQ(texto("SELECT nome_produto FROM produtos_estoque" + w), QStringLiteral("PRODUTO %1").arg(codigo));
    }
}

TEST_F(Extra, NadaAFazerRecusasERascunhos)
{
    produto(1, QStringLiteral("10"), true, QStringLiteral("UN"));
    produto(2, QStringLiteral("10"), false);
    UFuncoesProdutos::Configuracao cfg;
    // With this on, a product in "UN" refuses a fractional quantity. servico() passes no
    // configuration, so the service is built by hand here.
    cfg.validarQtdUnidadeMedida = true;
    MovimentosExtra s(banco(), sessao(), cfg);

    // Reversing a draft and posting a posted movement change nothing.
    const int l = rascunho(s, 1, "2", "S");
    // Nothing to undo still answers true; the history count further down shows that no row came of
    // it.
    EXPECT_TRUE(s.Estorna(l));
    ASSERT_TRUE(s.Lanca(l));
    EXPECT_TRUE(s.Lanca(l));
    // The single row is the first posting's: neither the reversal of the draft nor the second
    // posting wrote one, and the stock fell once, 10 - 2 = 8.
    EXPECT_EQ(contar("SELECT count(*) FROM produtos_estoque"), 1);
    EXPECT_EQ(decimal("SELECT estoque FROM produtos WHERE codigo = 1").toShortString(), QStringLiteral("8"));
    // A posted row is not edited.
    EXPECT_THROW(s.InformarQuantidade(l, Decimal::fromInt(3)), UFuncoesProdutos::EEstoque);

    // A fractional quantity of a unit counted whole keeps the previous quantity and total.
    const int d = rascunho(s, 1, "3", "S");
    mensagens.clear();
    EXPECT_FALSE(s.InformarQuantidade(d, Decimal::fromString(QStringLiteral("1.5"))));
    EXPECT_EQ(mensagens.count(), 1);
    EXPECT_EQ(s.Ler(d)->qtd.toShortString(), QStringLiteral("3"));
    // The total stays at 3 x 2.5 = 7.5; the refused 1.5 would have made it 3.75.
    EXPECT_EQ(s.Ler(d)->valorTotal.toShortString(), QStringLiteral("7.5"));

    // A typed code of an inactive product or no product clears it, with the warning.
    mensagens.clear();
    // The refusal also takes away code 1, which the draft had, and so leaves it without a product
    // for the posting tried next.
    EXPECT_FALSE(s.InformarCodigo(d, QStringLiteral("2")));
    EXPECT_FALSE(s.Ler(d)->codigo.has_value());
    EXPECT_EQ(mensagens.last().text, QStringLiteral("Código não encontrado!"));
    // Posting without a product: the notice, nothing posted.
    mensagens.clear();
    EXPECT_FALSE(s.Lanca(d));
    EXPECT_EQ(mensagens.last().text, QStringLiteral("Código Do Produto não infomado !"));
    EXPECT_FALSE(s.Ler(d)->lancado);
    // An unknown type is thrown, unlike the refusals above, which answer false and show a message.
    EXPECT_THROW(s.InformarTipo(d, QStringLiteral("X")), UFuncoesProdutos::EEstoque);

    // Deleting a draft touches neither stock nor history; deleting a posted one reverses it first.
    s.Excluir(d);
    EXPECT_FALSE(s.Ler(d).has_value());
    // The one row still belongs to the posted movement l.
    EXPECT_EQ(contar("SELECT count(*) FROM produtos_estoque"), 1);
    s.Excluir(l);
    EXPECT_FALSE(s.Ler(l).has_value());
    EXPECT_EQ(decimal("SELECT estoque FROM produtos WHERE codigo = 1").toShortString(), QStringLiteral("10"));
    // The history outlives the movement: the posting's row and the reversal's both remain.
    EXPECT_EQ(contar("SELECT count(*) FROM produtos_estoque"), 2);
}

// The refusals of the grid's typing and of a posting without product go to the interlocutor the
// form handed; nothing changes and no box is raised.
TEST_F(Extra, RecusasDitasAQuemAFormaDeu)
{
    produto(1, QStringLiteral("10"), true, QStringLiteral("UN"));
    produto(2, QStringLiteral("10"), false);
    UFuncoesProdutos::Configuracao cfg;
    cfg.validarQtdUnidadeMedida = true;
    MovimentosExtra s(banco(), sessao(), cfg);
    platform::InterlocutorRoteiro quem;
    // From here on the service speaks to quem, which keeps each saying in falas(), so mensagens
    // has to be empty at the end.
    s.usarInterlocutor(quem);
    const int d = rascunho(s, 1, "3", "S");
    using Tipo = platform::Interlocutor::Tipo;
    // The cases run in this order on the same draft: the second clears its product, and the third
    // needs it without one.
    struct Caso {
        const char* nome;
        std::function<bool()> fazer;
        Tipo tipo;
        QString dito;
    } casos[] = {
        {"fractional quantity", [&] { return s.InformarQuantidade(d, Decimal::fromString(QStringLiteral("1.5"))); },
         Tipo::Alerta, QStringLiteral("Quantidade não permitida para unidade de medida do produto selecionado, verifique.")},
        {"inactive product", [&] { return s.InformarCodigo(d, QStringLiteral("2")); }, Tipo::Alerta,
         QStringLiteral("Código não encontrado!")},
        {"posting without product", [&] { return s.Lanca(d); }, Tipo::Aviso, QStringLiteral("Código Do Produto não infomado !")},
    };
    mensagens.clear();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Emptied for each case, so the one saying expected below can only be this case's.
        quem.limpar();
        EXPECT_FALSE(c.fazer());
        // Fatal, because falas()[0] is read next.
        ASSERT_EQ(quem.falas().size(), 1u);
        EXPECT_EQ(quem.falas()[0].tipo, c.tipo);
        EXPECT_EQ(quem.falas()[0].texto, c.dito);
    }
    EXPECT_EQ(s.Ler(d)->qtd.toShortString(), QStringLiteral("3"));
    EXPECT_FALSE(s.Ler(d)->lancado);
    EXPECT_EQ(mensagens.count(), 0);
}

TEST_F(Extra, MovimentoSemProdutoNoCadastroNaoLancaNada)
{
    produto(1, QStringLiteral("10"));
    MovimentosExtra s = servico();
    const int l = rascunho(s, 1, "2", "S");
    // Written past the service, which would refuse such a code. The draft is the only movement
    // here, so the update needs no WHERE.
    funcoes::ExecuteSQL(QStringLiteral("UPDATE produtos_extra SET codigo_produto = 999"), banco());
    // The posting fails as a whole: the movement stays a draft and no history row is left behind.
    EXPECT_THROW(s.Lanca(l), UFuncoesProdutos::EEstoque);
    EXPECT_FALSE(s.Ler(l)->lancado);
    EXPECT_EQ(contar("SELECT count(*) FROM produtos_estoque"), 0);
}

TEST_F(Extra, DuasEstacoesLancandoOMesmoMovimentoLancamUmaVez)
{
    produto(1, QStringLiteral("10"));
    MovimentosExtra s = servico();
    const int l = rascunho(s, 1, "1", "S");
    // Raised from both threads, hence atomic.
    std::atomic<int> falhas{0};
    // One workstation: a Qt database connection may be used only in the thread that made it, so
    // each thread opens its own under its own name.
    auto estacao = [&](int n) {
        const QString nome = QStringLiteral("extra_estacao_%1").arg(n);
        {
            // db and m live in this inner block so that they are gone before removeDatabase, which
            // must find no copy of the connection in use.
            QSqlDatabase db = qvrtest::openConnection(nome);
            // An exception leaving a thread's function would end the whole program, so it is
            // turned into a test failure here.
            try {
                MovimentosExtra m(db, sessao());
                // Forty calls in all between the two threads, of which one may move the stock: 10
                // - 1 = 9 with one history row. Posting a posted movement answers true, so the
                // answers would not tell which call did it.
                for (int i = 0; i < 20; ++i) m.Lanca(l);
            } catch (const std::exception& e) {
                ADD_FAILURE() << e.what();
                ++falhas;
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(nome);
    };
    std::thread a(estacao, 1), b(estacao, 2);
    a.join();
    b.join();
    EXPECT_EQ(falhas.load(), 0);
    EXPECT_EQ(decimal("SELECT estoque FROM produtos WHERE codigo = 1").toShortString(), QStringLiteral("9"));
    EXPECT_EQ(contar("SELECT count(*) FROM produtos_estoque"), 1);
}

// A post and a reversal whose COMMIT answer is lost on the way: each went through, is read back and
// told done (not an error that leaves the clerk guessing), the stock moved once each way.
TEST_F(Extra, LancamentoEEstornoCujaRespostaSePerdeSaoDadosComoFeitos)
{
    produto(1, QStringLiteral("10"));
    MovimentosExtra s = servico();
    const int l = rascunho(s, 1, "4", "E");
    // The posting has to come first, as the second pass reverses what it left.
    for (const bool lancar : {true, false}) {
        SCOPED_TRACE(lancar ? "lançamento" : "estorno");
        qvrtest::ProxyCommit proxy;
        // Only m goes through the proxy; s keeps the connection it was built with, and the checks
        // after the cut read through that one.
        proxy.ComConexao(QStringLiteral("extra_proxy"), [&](QSqlDatabase rede) {
            MovimentosExtra m(rede, sessao());
            // Set just before the call, so that the commit cut is that of the posting or the
            // reversal.
            proxy.CortarProximoCommit();
            EXPECT_NO_THROW(EXPECT_TRUE(lancar ? m.Lanca(l) : m.Estorna(l)));
            // Without this the test would also pass if no commit had been cut.
            EXPECT_EQ(proxy.Cortes(), 1);
        });
        EXPECT_EQ(s.Ler(l)->lancado, lancar);
        // 10 + 4 = 14, then back to 10; a posting repeated after the lost answer would have given
        // 18.
        EXPECT_EQ(decimal("SELECT estoque FROM produtos WHERE codigo = 1").toShortString(),
                  lancar ? QStringLiteral("14") : QStringLiteral("10"));
    }
    EXPECT_EQ(contar("SELECT count(*) FROM produtos_estoque"), 2);
}

}  // namespace

// A post or a reversal that would take the stock past what its column holds (either sign) is refused
// naming the product and the figures, the movement as it was and no history; it ended in the
// server's overflow text. Up to the column's last figure it is posted.
TEST_F(Extra, EstoqueQuePassariaDaColunaRecusado)
{
    struct Caso {
        const char* nome;
        const char* estoque;   // when the movement is posted or reversed
        const char *qtd, *tipo;
        bool estornar;         // posted at stock 0, then reversed
        const char* recusa;    // empty: done
    };
    // The limit is on the resulting stock: 999999990 + 20 = 1000000010 and -999999990 - 20 =
    // -1000000010 pass it, while 999999990 + 9.9999 = 999999999.9999 still fits. Reversing an
    // entry takes stock out, so its text says "retira". %1 stands for the movement's number.
    const Caso casos[] = {
        {"entrada", "999999990", "20", "E", false,
         "O produto 1 (PRODUTO 1) tem estoque 999999990 e a movimentação nº %1 traz 20: o estoque passaria a 1000000010, "
         "fora do limite (deve ser menor que 1.000.000.000); nada foi lançado."},
        {"saída", "-999999990", "20", "S", false,
         "O produto 1 (PRODUTO 1) tem estoque -999999990 e a movimentação nº %1 retira 20: o estoque passaria a "
         "-1000000010, fora do limite (deve ser menor que 1.000.000.000); nada foi lançado."},
        {"estorno de entrada", "-999999990", "20", "E", true,
         "O produto 1 (PRODUTO 1) tem estoque -999999990 e a movimentação nº %1 retira 20: o estoque passaria a "
         "-1000000010, fora do limite (deve ser menor que 1.000.000.000); nada foi estornado."},
        {"até o último algarismo", "999999990", "9.9999", "E", false, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Product 1 is seeded again in each case and the history is counted from zero, so the
        // tables are emptied first.
        funcoes::ExecuteSQL(QStringLiteral("DELETE FROM produtos_extra; DELETE FROM produtos_estoque; DELETE FROM produtos"),
                            banco());
        produto(1, c.estornar ? QStringLiteral("0") : QString::fromLatin1(c.estoque));
        MovimentosExtra s = servico();
        const int l = rascunho(s, 1, c.qtd, c.tipo);
        // The posting is made at stock 0, where 20 fits; the stock is then set to the edge by
        // hand. The posting's history row is removed too, so the zero counted at the end speaks
        // for the reversal alone.
        if (c.estornar) {
            ASSERT_TRUE(s.Lanca(l));
            funcoes::ExecuteSQL(QStringLiteral("DELETE FROM produtos_estoque; UPDATE produtos SET estoque = %1")
                                    .arg(QString::fromLatin1(c.estoque)),
                                banco());
        }
        if (!*c.recusa) {
            ASSERT_TRUE(s.Lanca(l));
            EXPECT_EQ(decimal("SELECT estoque FROM produtos WHERE codigo = 1").toShortString(), QStringLiteral("999999999.9999"));
            continue;
        }
        try {
            c.estornar ? s.Estorna(l) : s.Lanca(l);
            // Reached only when nothing was thrown, that is, when the movement went through.
            ADD_FAILURE() << "feito";
        } catch (const UFuncoesProdutos::EEstoque& e) {
            EXPECT_EQ(e.Message(), QString::fromUtf8(c.recusa).arg(l));
        }
        // A refused posting leaves a draft and a refused reversal leaves the movement posted,
        // which is just what estornar says.
        EXPECT_EQ(s.Ler(l)->lancado, c.estornar);
        EXPECT_EQ(decimal("SELECT estoque FROM produtos WHERE codigo = 1").toShortString(), QString::fromLatin1(c.estoque));
        EXPECT_EQ(contar("SELECT count(*) FROM produtos_estoque"), 0);
    }
}
