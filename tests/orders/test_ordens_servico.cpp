// Workshop service orders against the migrated database: the posting with its technicians,
// attachments, vehicle and advance, a failure at any step leaving nothing, the reopened order's
// finish, the open-order selection, the board's cards, the status change and the slip.
#include "cash/funcoes_caixa.h"
#include "cash/contexto_caixa.h"
#include "orders/apoio_orders.h"
#include "orders/budgets/finalizacao_orcamento.h"
#include "orders/estorno_adiantamento.h"
#include "orders/sem_caixas.h"
#include "orders/comum/origem_venda.h"
#include "orders/service/edicao_os.h"
#include "orders/service/impressao_os.h"
#include "orders/service/lancamento_os.h"
#include "orders/service/manutencao_os.h"
#include "orders/service/quadro_os.h"
#include "orders/service/relatorio_os.h"
#include "platform/report/relatorio.h"
#include "platform/interlocutor.h"
#include "platform/messagebox.h"
#include "platform/settings.h"
#include "reports/servicos.h"
#include "sales/posting/estorno.h"
#include "sales/posting/lancamento.h"
#include "sales/posting/tabelas_venda.h"
#include "sales/screen/puxar_venda.h"
#include "sales/screen/venda_aberta.h"
#include "shell/estacao.h"
#include "shell/funcoes_sql.h"
#include "support/disco_cheio.h"
#include "support/esperas.h"
#include "support/imprime_qstring.h"
#include "support/proxy_commit.h"
#include "support/retrato_banco.h"
#include "support/testdb.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <atomic>
#include <functional>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

namespace teste_ordens_servico {

using namespace orders::servico;
using namespace qvrtest::orders;
using orders::Rascunho;

// The business date the whole suite runs on. Expected values hang on it: the slip prints it as
// 10/03/2026, a new draft is scheduled for 2026-03-12, and a budget issued on 2026-03-09 with 7
// days of validity is open on it but no longer on 2026-03-20. Changing it means going through
// those literals too.
const QDate kHoje(2026, 3, 10);

// Fixture that starts each test with empty order tables, an empty draft for station 1, one
// settings row for that station and a fixed clock. Queries in the tests often read os1 or the
// draft without a WHERE and compare the single row they expect, so they depend on this emptying.
class OrdemServico : public ::testing::Test {
protected:
    // Runs once before the first test of the suite, so whatever it prepares is shared by all of
    // them; anything a test changes has to be put back by SetUp or by the test itself.
    static void SetUpTestSuite() { PrepararPrograma(); }
    // Besides GoogleTest, ClienteOuVendedorExcluidoEmOutraEstacaoENomeado calls this by hand for
    // each of its cases to get the deleted customer or seller back. Its steps therefore have to
    // work a second time within one test, which is why rows are deleted before they are inserted
    // and the draft is emptied after being created.
    void SetUp() override
    {
        // Rows that point at others go first: osmec refers to os3 by os3_pk, and the line tables
        // refer to the order by its number, so the headers are deleted last.
        Executar(QStringLiteral(
            "DELETE FROM osmec; DELETE FROM os_anexos; DELETE FROM os3; DELETE FROM os2; DELETE FROM os1; DELETE FROM os"));
        PrepararBase();
        // The source stays installed after the test, since nothing in the fixture takes it off.
        // The lambda captures nothing and reads only a namespace constant, so it stays valid once
        // the fixture object is gone.
        UFuncoesCaixa::RelogioNegocio::DefinirFonte([] { return QDateTime(kHoje, QTime(9, 30)); });
        // The settings that ConfigOs::Ler returns for station 1 in these tests. The slip test
        // counts on them: 7 gives "Precos Validos Para 7 Dia(s)", 2 gives two extra line breaks
        // after the last message, and mensagem2, made of blanks only, must print no line at all.
        // Movements are deleted before the registers they belong to.
        Executar(QStringLiteral(
            "DELETE FROM caimov1; DELETE FROM caixa; DELETE FROM veiculos; DELETE FROM parametros_os;"
            "INSERT INTO parametros_os (estacao, incluir_mecanico, qtd_dias_validade_precos, impressora, porta, "
            "numero_linhas_pular, mensagem1, mensagem2) VALUES (1, 'S', 7, '04 - Generico', '01 - Normal', 2, "
            "'OBRIGADO', '   ')"));
        // The draft lives in tables of its own for each station, which the deletions above do not
        // touch. They are created first because only existing tables can be emptied. A fatal
        // failure here keeps GoogleTest from running the test body on a half-made draft.
        const Rascunho t = TabelasOrdemServico(1);
        ASSERT_TRUE(t.CriarTabelas(Banco()).isEmpty());
        t.Limpar(Banco());
    }
    // Records the boxes the program shows and gives the queued answers to its questions, so
    // answers have to be queued before the call that asks. GoogleTest builds a new fixture for
    // each test, so nothing carries over between tests, but cases looping inside one test share it
    // and call clear() where they count boxes. Inside the tests this member hides the function
    // platform::caixas(), which therefore has to be written with its namespace.
    platform::ScriptedMessageBox caixas;
};

// Opens a register for station 1 on the business date and returns its number. Tests need that
// number because caimov1.numero holds the register a movement belongs to, not the order's number.
int abrirCaixa(const char* fechado = "N")
{
    return funcoes::ValorSQL(QStringLiteral("INSERT INTO caixa (data, turno, fechado, estacao, abertura_total) VALUES "
                                            "(:d, 1, :f, 1, 0) RETURNING numero"),
                             {{QStringLiteral(":d"), kHoje}, {QStringLiteral(":f"), QString::fromLatin1(fechado)}}, Banco())
        .toInt();
}

// An order typed on station 1: customer ANA, seller 1, the advance given, a plate.
void digitar(const QString& dinheiro = QStringLiteral("0"), const QString& cartao = QStringLiteral("0"),
             const QString& placa = QStringLiteral("ABC1234"), const QString& cliente = QStringLiteral("ANA"))
{
    const Rascunho t = TabelasOrdemServico(1);
    // Number 0 and lancado 'N' are the state of an order still being typed; the posting gives the
    // real number. The customer's code stays 1 whatever name is passed: it is the name CONSUMIDOR
    // that makes the posting treat the customer as the walk-in one and skip the vehicle question.
    // The amounts go into the SQL text as they are, so they are written with a point, as in
    // "12.5".
    Executar(QStringLiteral("INSERT INTO %1 (numero, emissao, hora_emissao, codigo_cliente, nome_cliente, codigo_vendedor, "
                            "nome_vendedor, lancado, venda, codigo_situacao, tipo_atendimento, dinheiro, cartao, "
                            "placa_veiculo, km, modelo, descricao_defeito, total_vista, total_prazo) VALUES (0, '2026-03-10', "
                            "'09:00', 1, '%2', 1, 'JOAO', 'N', 'N', 1, 'V', %3, %4, '%5', 1200, 'FUSCA', 'NAO LIGA', 130, "
                            "140)")
                 .arg(t.Nome(kCabecalho), cliente, dinheiro, cartao, placa));
}

// Two services (the second with two technicians), a third deleted with its technician left behind,
// a product line and an empty one.
void linhas()
{
    const Rascunho t = TabelasOrdemServico(1);
    Executar(QStringLiteral("INSERT INTO %1 (pk, codigo_servico, nome_servico, valor_servico, qtd, valor_total, "
                            "abre_agenda_os) VALUES (1, 1, 'INSTALACAO', 30, 1, 30, false), (2, 1, 'REVISAO', 50, 2, 100, "
                            "false);"
                            "INSERT INTO %2 (codigo_mecanico, nome_mecanico, comissao, os3_pk) VALUES (7, 'PEDRO', 10, 1), "
                            "(7, 'PEDRO', 5, 2), (8, 'LUIS', 3, 2), (9, 'ORFAO', 1, 3);"
                            "INSERT INTO %3 (codigo_produto, nome_produto, un, qtd, valor_un_vista, valor_total_vista, "
                            "valor_un_prazo, valor_total_prazo, codigo_string) VALUES (101, 'CAFE', 'UN', 2, 5, 10, 6, 12, "
                            "'101'), (NULL, NULL, NULL, 1, 0, 0, 0, 0, NULL)")
                 .arg(t.Nome(kServicos), t.Nome(kMecanicos), t.Nome(kProdutos)));
}

// A session with only the station set. The hooks aoPasso, abrirAgenda and imprimir are left unset,
// so the posting has to run without them; tests that need a hook set it on their own copy.
SessaoOs sessao() { SessaoOs s; s.estacao = 1; return s; }

// A header alone can be posted, with no product or service. With both advance amounts at 0 no open
// register is needed either: none is opened here, and the posting must still succeed without
// writing a movement.
TEST_F(OrdemServico, CabecalhoSozinhoLancadoEARascunhoVazia)
{
    digitar();
    caixas.answer(false);  // the unregistered vehicle: not registered
    const ResultadoOs r = Lancar(Banco(), sessao(), ConfigOs::Ler(Banco(), 1));
    ASSERT_TRUE(r.ok) << r.mensagem.toStdString();
    EXPECT_EQ(r.mensagem, kMensagemEnviada);
    // In SQL a null operand makes the whole concatenation null, so this one comparison also shows
    // that none of these columns was left null. The defect and the customer's name prove that the
    // typed header was copied and not just numbered.
    EXPECT_EQ(Texto(QStringLiteral("SELECT numero || '|' || lancado || '|' || venda || '|' || codigo_situacao || '|' || "
                                   "nome_cliente || '|' || descricao_defeito FROM os1")),
              QStringLiteral("%1|S|N|1|ANA|NAO LIGA").arg(r.numero));
    // Counts cannot be negative, so a sum of 0 proves each of the five tables empty. For veiculos
    // it shows that the No to the vehicle question was obeyed.
    EXPECT_EQ(Contar(QStringLiteral("SELECT (SELECT count(*) FROM os2) + (SELECT count(*) FROM os3) + (SELECT count(*) FROM "
                                    "os_anexos) + (SELECT count(*) FROM caimov1) + (SELECT count(*) FROM veiculos)")),
              0);
    const Rascunho t = TabelasOrdemServico(1);
    // Linhas takes the position of a draft table, the same kind of index as kProdutos or
    // kServicos. The loop goes over the five of them, so a table left out of the cleaning shows up
    // by its position.
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(t.Linhas(Banco(), i), 0) << i;
}

// The lines get new keys when they are posted, so each technician's os3_pk has to be translated
// from the draft's service key to the posted one. PEDRO stands on both services with different
// commissions, so matching technicians by their code alone would not give the expected result.
TEST_F(OrdemServico, ServicosLevamSeusMecanicosEOMecanicoDeLinhaExcluidaFicaDeFora)
{
    digitar();
    linhas();
    caixas.answer(false);
    const ResultadoOs r = Lancar(Banco(), sessao(), ConfigOs::Ler(Banco(), 1));
    ASSERT_TRUE(r.ok) << r.mensagem.toStdString();
    // The join goes through m.os3_pk = s.pk, so a technician that kept the draft's key would drop
    // out or land on another service. Expected are 10.00 on INSTALACAO, then 5.00 and 3.00 on
    // REVISAO, in the order of the keys.
    EXPECT_EQ(Texto(QStringLiteral("SELECT string_agg(s.nome_servico || ':' || m.nome_mecanico || ':' || m.comissao, ',' "
                                   "ORDER BY s.pk, m.pk) FROM osmec m JOIN os3 s ON s.pk = m.os3_pk WHERE m.numero = %1 AND "
                                   "s.numero = %1")
                        .arg(r.numero)),
              QStringLiteral("INSTALACAO:PEDRO:10.00,REVISAO:PEDRO:5.00,REVISAO:LUIS:3.00"));
    // The join above cannot see a technician whose service does not exist, so the plain count is
    // needed to show that ORFAO was not copied: 3 rows out of the 4 typed.
    EXPECT_EQ(Contar(QStringLiteral("SELECT count(*) FROM osmec")), 3);
    EXPECT_EQ(Texto(QStringLiteral("SELECT string_agg(codigo_produto || ':' || qtd || ':' || valor_total_prazo, ',') FROM "
                                   "os2")),
              QStringLiteral("101:2.000:12.00"));
}

// Checks that an attachment goes from the draft to os_anexos without any change to its content,
// whatever bytes it holds.
TEST_F(OrdemServico, AnexoLidoDeVoltaIgualByteAByte)
{
    digitar();
    // 1 << 20 is 1,048,576 bytes, big enough for a cut or a limit on the way to show up in the
    // comparison.
    QByteArray bytes(1 << 20, '\0');
    // The pattern starts 7, 138, 13. Because 131 is odd, each run of 256 positions goes through
    // all 256 byte values, including 0 and the values above 127, which are the ones a conversion
    // to text would damage. The largest product, about 137 million, still fits an int.
    for (int i = 0; i < bytes.size(); ++i) bytes[i] = char((i * 131 + 7) & 0xFF);
    // The content is bound as a parameter and not put into the SQL text, since it holds zero
    // bytes, quotes and backslashes.
    funcoes::ExecuteSQL(QStringLiteral("INSERT INTO %1 (descricao, nome_arquivo, arquivo) VALUES ('FOTO', 'foto.bin', :a)")
                            .arg(TabelasOrdemServico(1).Nome(kAnexos)),
                        {{QStringLiteral(":a"), bytes}}, Banco());
    caixas.answer(false);
    const ResultadoOs r = Lancar(Banco(), sessao(), ConfigOs::Ler(Banco(), 1));
    ASSERT_TRUE(r.ok) << r.mensagem.toStdString();
    EXPECT_EQ(funcoes::ValorSQL(QStringLiteral("SELECT arquivo FROM os_anexos WHERE numero = :n"),
                                {{QStringLiteral(":n"), r.numero}}, Banco())
                  .toByteArray(),
              bytes);
}

// The advance typed on the order has to enter the open register as one movement of operation 'A',
// and an order that carries an advance cannot be posted while the register is closed. An order
// without one does not look at the register.
TEST_F(OrdemServico, AdiantamentoVaiAoCaixaAbertoComoMovimentoA)
{
    const int caixa = abrirCaixa();
    // One posting with its amounts, the state of the register, the expected outcome and the
    // movement it should leave.
    struct Caso {
        const char* dinheiro;
        const char* cartao;
        bool caixaAberto;
        bool ok;
        const char* movimento;  // "dinheiro|cartao|total|customer" or "" for none
    };
    // First case: no advance, closed register, posted without a movement. Second: 30 in cash and
    // 12.5 on the card make one movement with total 42.50. Third: 20 on the card alone is already
    // an advance, so the closed register refuses it.
    for (const Caso& c : {Caso{"0", "0", false, true, ""}, Caso{"30", "12.5", true, true, "30.00|12.50|42.50|1 CONSUMIDOR"},
                          Caso{"0", "20", false, false, ""}}) {
        // The same register row serves the three cases and is only switched between open and
        // closed, so its number stays valid in the query further down.
        Executar(QStringLiteral("DELETE FROM caimov1; DELETE FROM os1; UPDATE caixa SET fechado = '%1'")
                     .arg(c.caixaAberto ? QStringLiteral("N") : QStringLiteral("S")));
        // A refused posting leaves the order typed, so without this the next digitar would add a
        // second header to the draft.
        TabelasOrdemServico(1).Limpar(Banco());
        digitar(QString::fromLatin1(c.dinheiro), QString::fromLatin1(c.cartao), QString(), QStringLiteral("CONSUMIDOR"));
        // Taken after the order is typed, so the comparison covers the draft tables as well: a
        // refusal must neither write the order nor empty what the clerk typed.
        const auto antes = qvrtest::Retratar(Banco());
        const ResultadoOs r = Lancar(Banco(), sessao(), ConfigOs::Ler(Banco(), 1));
        EXPECT_EQ(r.ok, c.ok) << c.dinheiro << "/" << c.cartao;
        // string_agg over no rows gives null; COALESCE turns that into the empty text that the
        // cases without a movement expect.
        EXPECT_EQ(Texto(QStringLiteral("SELECT COALESCE(string_agg(dinheiro || '|' || cartao || '|' || total || '|' || "
                                       "codigo_cliente || ' ' || nome_cliente, ','), '') FROM "
                                       "caimov1 WHERE operacao = 'A' AND numero = %1")
                            .arg(caixa)),
                  QString::fromLatin1(c.movimento));
        if (!c.ok) {
            EXPECT_EQ(caixas.last().text, UFuncoesCaixa::kCaixaNaoAberto);
            EXPECT_EQ(qvrtest::Diferencas(antes, qvrtest::Retratar(Banco())), QStringList());
        }
    }
}

// The register is open when the posting starts and is closed by another station before the advance
// is written. The advance must not go into a closed register, and the header written moments
// earlier in the same transaction must go away with it.
TEST_F(OrdemServico, CaixaFechadoPorOutraConexaoDuranteOLancamentoNaoDeixaNada)
{
    const int caixa = abrirCaixa();
    digitar(QStringLiteral("50"), QStringLiteral("0"), QString(), QStringLiteral("CONSUMIDOR"));
    const auto antes = qvrtest::Retratar(Banco());
    // A connection of its own, so that the closing is committed at once and apart from the
    // posting's transaction, as another station's would be.
    QSqlDatabase outra = qvrtest::openConnection(QStringLiteral("os_outra"));
    SessaoOs s = sessao();
    // The posting calls aoPasso with the name of the step it is at. The update runs in the
    // posting's own thread, so it relies on the posting not holding a lock on the register's row
    // at "cabecalho": if it did, the update would wait for a transaction that cannot go on until
    // the update returns.
    s.aoPasso = [&](const char* p) {
        if (QLatin1String(p) == QLatin1String("cabecalho"))
            funcoes::ExecuteSQL(QStringLiteral("UPDATE caixa SET fechado = 'S' WHERE numero = %1").arg(caixa), outra);
    };
    const ResultadoOs r = Lancar(Banco(), s, ConfigOs::Ler(Banco(), 1));
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.mensagem.startsWith(QStringLiteral("Ocorreu um erro no momento de finalizar a OS.\rErro "))) << r.mensagem.toStdString();
    auto depois = qvrtest::Retratar(Banco());
    // The caixa table is left out of the comparison because this test itself closed the register
    // from the other connection; in every other table nothing may differ.
    EXPECT_EQ(qvrtest::Diferencas(antes, depois, {QStringLiteral("caixa")}), QStringList());
}

// The customer or the seller deleted at another station while the order was typed: nothing is
// written, the order stays typed, and the message names which one to type again.
TEST_F(OrdemServico, ClienteOuVendedorExcluidoEmOutraEstacaoENomeado)
{
    // Each case pairs the deletion with the full message expected. The messages hold accented
    // letters in UTF-8, hence fromUtf8 and not fromLatin1 where they are compared.
    const struct {
        const char* preparo;
        const char* mensagem;
    } casos[] = {
        {"DELETE FROM clientes WHERE codigo = 1",
         "O cliente 1 não está mais no cadastro: foi excluído em outra estação enquanto esta ordem de serviço era "
         "digitada. Nada foi gravado: informe o cliente novamente e finalize a OS."},
        {"DELETE FROM vendedores WHERE codigo = 1",
         "O vendedor 1 não está mais no cadastro: foi excluído em outra estação enquanto esta ordem de serviço era "
         "digitada. Nada foi gravado: informe o vendedor novamente e finalize a OS."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.preparo);
        // Brings back the customer or seller that the previous case deleted and empties the draft,
        // so that each case lacks exactly one of the two.
        SetUp();
        digitar();
        linhas();
        Executar(QString::fromUtf8(c.preparo));
        // Taken after the deletion, so that the customer or seller removed by the test does not
        // count as a difference.
        const auto antes = qvrtest::Retratar(Banco());
        caixas.answer(false);  // the unregistered vehicle: not registered
        const ResultadoOs r = Lancar(Banco(), sessao(), ConfigOs::Ler(Banco(), 1));
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.mensagem, QString::fromUtf8(c.mensagem));
        EXPECT_EQ(qvrtest::Diferencas(antes, qvrtest::Retratar(Banco())), QStringList());
        // Both product lines are still in the draft, the blank one included: the refusal came
        // before any cleaning of the typed order.
        EXPECT_EQ(TabelasOrdemServico(1).Linhas(Banco(), kProdutos), 2);
    }
}

// Breaks the posting at each of its named steps in turn. All of them have to sit in one
// transaction, up to the emptying of the draft, so that an error at the last one still undoes the
// first.
TEST_F(OrdemServico, UmaFalhaEmQualquerPassoDeixaOBancoComoEstava)
{
    abrirCaixa();
    // The names have to be the ones Lancar passes to aoPasso. With a name it never passes nothing
    // is thrown, the posting succeeds and EXPECT_FALSE fails, so a renamed step cannot go
    // unnoticed here.
    for (const char* passo : {"cabecalho", "adiantamento", "produtos", "servicos", "anexos", "veiculo", "limpeza"}) {
        TabelasOrdemServico(1).Limpar(Banco());
        // The order is given something for each step to write: an advance of 10 and 5 for the open
        // register, products and services with technicians, an attachment, and a plate whose
        // registration is answered with Yes. A step with nothing to do would prove little about
        // being undone.
        digitar(QStringLiteral("10"), QStringLiteral("5"));
        linhas();
        Executar(QStringLiteral("INSERT INTO %1 (descricao, nome_arquivo, arquivo) VALUES ('NOTA', 'n.txt', 'abc')")
                     .arg(TabelasOrdemServico(1).Nome(kAnexos)));
        const auto antes = qvrtest::Retratar(Banco());
        SessaoOs s = sessao();
        // The exception comes out of the hook in the middle of the posting, as a database error
        // would, and Lancar has to turn it into a result with ok false instead of letting it
        // through.
        s.aoPasso = [passo](const char* p) {
            if (QLatin1String(p) == QLatin1String(passo)) throw Exception(QStringLiteral("queda"));
        };
        caixas.answer(true);  // register the vehicle
        const ResultadoOs r = Lancar(Banco(), s, ConfigOs::Ler(Banco(), 1));
        EXPECT_FALSE(r.ok) << passo;
        EXPECT_EQ(qvrtest::Diferencas(antes, qvrtest::Retratar(Banco())), QStringList()) << passo;
    }
}

// Whether to register an unknown vehicle is asked before the transaction opens, so no lock is held
// while the clerk thinks. The price is that another station can register the same plate in
// between, and the posting has to use that vehicle instead of creating a second one.
TEST_F(OrdemServico, VeiculoPerguntadoAntesEUmaPlacaCadastradaNoMeioNaoDuplica)
{
    // The answer to the question, whether another station registers the plate during the posting,
    // and how many vehicles with that plate must exist in the end.
    struct Caso {
        bool sim;
        bool cadastradaNoMeio;
        int veiculos;
    };
    // No leaves 0 vehicles and an order without a vehicle code. Yes creates 1. Yes while the other
    // station was quicker also ends with 1, the other station's, and the order points at it.
    for (const Caso& c : {Caso{false, false, 0}, Caso{true, false, 1}, Caso{true, true, 1}}) {
        Executar(QStringLiteral("DELETE FROM veiculos; DELETE FROM os1"));
        TabelasOrdemServico(1).Limpar(Banco());
        digitar();
        // The count inside the hook and shown().at(0) both refer to this case, so the boxes of the
        // previous one have to go first.
        caixas.clear();
        caixas.answer(c.sim);
        SessaoOs s = sessao();
        QSqlDatabase outra = qvrtest::openConnection(QStringLiteral("os_veiculo"));
        s.aoPasso = [&](const char* p) {
            // the question was asked before the transaction opened
            if (QLatin1String(p) == QLatin1String("cabecalho")) {
                // At the first step of the posting exactly one box has been shown, the question.
                // The success message can only come later.
                EXPECT_EQ(caixas.count(), 1);
                if (c.cadastradaNoMeio)
                    funcoes::ExecuteSQL(QStringLiteral("INSERT INTO veiculos (placa, modelo) VALUES ('ABC1234', 'OUTRO')"),
                                        outra);
            }
        };
        const ResultadoOs r = Lancar(Banco(), s, ConfigOs::Ler(Banco(), 1));
        ASSERT_TRUE(r.ok) << r.mensagem.toStdString();
        EXPECT_EQ(caixas.shown().at(0).text, QStringLiteral("Este veículo não está cadastrado!\rDeseja Cadastrar este Veiculo?"));
        EXPECT_EQ(Contar(QStringLiteral("SELECT count(*) FROM veiculos WHERE upper(placa) = 'ABC1234'")), c.veiculos);
        // the order points at the vehicle registered (or found) by its posting
        EXPECT_EQ(Contar(QStringLiteral("SELECT COALESCE(o.codigo_veiculo, 0) FROM os1 o WHERE o.numero = %1").arg(r.numero)),
                  c.veiculos ? Contar(QStringLiteral("SELECT codigo FROM veiculos WHERE upper(placa) = 'ABC1234'")) : 0);
    }
    // the walk-in customer: no look-up, no question
    Executar(QStringLiteral("DELETE FROM veiculos"));
    // Starts the walk-in part from an empty draft. The plate XYZ9999 is as unknown as the earlier
    // one, so only the name CONSUMIDOR can be what keeps the question away.
    TabelasOrdemServico(1).Limpar(Banco());
    digitar(QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("XYZ9999"), QStringLiteral("CONSUMIDOR"));
    caixas.clear();
    ASSERT_TRUE(Lancar(Banco(), sessao(), ConfigOs::Ler(Banco(), 1)).ok);
    EXPECT_EQ(caixas.count(), 1);  // the success message only
}

// Two service lines both ask for the agenda, and the clerk must still be asked once for the whole
// order. The plate is empty and the customer is the walk-in one, so the single queued answer
// cannot be used up by the vehicle question.
TEST_F(OrdemServico, AgendaOferecidaUmaVezPorDuasLinhas)
{
    digitar(QStringLiteral("0"), QStringLiteral("0"), QString(), QStringLiteral("CONSUMIDOR"));
    Executar(QStringLiteral("INSERT INTO %1 (codigo_servico, nome_servico, valor_servico, qtd, valor_total, abre_agenda_os) "
                            "VALUES (1, 'A', 1, 1, 1, true), (1, 'B', 1, 1, 1, true)")
                 .arg(TabelasOrdemServico(1).Nome(kServicos)));
    // Both hooks only count their calls. The agenda opens because of the Yes, while the printing
    // hook is expected once as well without an answer of its own being queued.
    int agendas = 0, impressos = 0;
    SessaoOs s = sessao();
    s.abrirAgenda = [&] { ++agendas; };
    s.imprimir = [&](int) { ++impressos; };
    caixas.answer(true);
    ASSERT_TRUE(Lancar(Banco(), s, ConfigOs::Ler(Banco(), 1)).ok);
    EXPECT_EQ(agendas, 1);
    EXPECT_EQ(impressos, 1);
    // The agenda question is the last box, so it is asked after the success message: by then the
    // order is already posted and the answer cannot affect it.
    EXPECT_EQ(caixas.last().text, kPerguntaAgenda);
}

// A posted order to reopen: number 70 with the advance given.
void ordemPostada(const char* dinheiro, const char* cartao, const char* venda = "N")
{
    // The order has one product of 10 in cash and 12 on credit and one service of 30. A service
    // counts in both totals, so recalculating gives 40 and 42, the starting point of the sums in
    // the reopened-order tests. The header is inserted without totals, so finding 40 and 42 there
    // later proves that they were worked out.
    Executar(QStringLiteral("INSERT INTO os1 (numero, lancado, venda, codigo_situacao, dinheiro, cartao) VALUES (70, 'S', "
                            "'%1', 3, %2, %3);"
                            "INSERT INTO os2 (numero, codigo_produto, valor_total_vista, valor_total_prazo) VALUES (70, 101, "
                            "10, 12);"
                            "INSERT INTO os3 (numero, codigo_servico, valor_total) VALUES (70, 1, 30)")
                 .arg(QString::fromLatin1(venda), QString::fromLatin1(dinheiro), QString::fromLatin1(cartao)));
}

// Finishing a reopened order compares the advance now typed with the one the order holds and puts
// only the rise into the register. A lower amount is refused, since money already taken leaves by
// a reversal at the register and not by retyping the order.
TEST_F(OrdemServico, ReabertaSobeOAdiantamentoPelaDiferencaERecusaReduzir)
{
    const int caixa = abrirCaixa();
    ordemPostada("20", "0");
    // The advance movements of this register in the order they were entered, as "cash|card" pairs.
    // Calling it again after each finish shows whether that finish added one.
    const auto mov = [&] {
        return Texto(QStringLiteral("SELECT COALESCE(string_agg(dinheiro || '|' || cartao, ',' ORDER BY lancamento), '') FROM "
                                    "caimov1 WHERE operacao = 'A' AND numero = %1")
                         .arg(caixa));
    };
    // The order holds 20 in cash and nothing on the card. Typing 50 and 10 therefore has to enter
    // 50 - 20 = 30 in cash and 10 - 0 = 10 on the card, in one movement.
    ResultadoFinalizacao f = FinalizarReaberta(Banco(), 70, Currency::fromString(QStringLiteral("50")),
                                               Currency::fromString(QStringLiteral("10")));
    ASSERT_TRUE(f.ok) << f.mensagem.toStdString();
    EXPECT_EQ(mov(), QStringLiteral("30.00|10.00"));
    // The header now holds the full new advance, not the difference, and the totals recalculated
    // from the lines: 10 + 30 = 40 and 12 + 30 = 42.
    EXPECT_EQ(Texto(QStringLiteral("SELECT dinheiro || '|' || cartao || '|' || total_vista || '|' || total_prazo FROM os1")),
              QStringLiteral("50.00|10.00|40.00|42.00"));
    // a second station finishing with the same values writes no second advance
    f = FinalizarReaberta(Banco(), 70, Currency::fromString(QStringLiteral("50")), Currency::fromString(QStringLiteral("10")));
    ASSERT_TRUE(f.ok);
    EXPECT_EQ(mov(), QStringLiteral("30.00|10.00"));
    // Only the cash goes down, from 50 to 40, with the card unchanged; that is enough for the
    // refusal. The order must keep 50.00 and the register its single movement.
    f = FinalizarReaberta(Banco(), 70, Currency::fromString(QStringLiteral("40")), Currency::fromString(QStringLiteral("10")));
    EXPECT_FALSE(f.ok);
    EXPECT_EQ(f.mensagem, kAdiantamentoReduzido);
    EXPECT_EQ(mov(), QStringLiteral("30.00|10.00"));
    EXPECT_EQ(Texto(QStringLiteral("SELECT dinheiro::text FROM os1")), QStringLiteral("50.00"));
}

// Two stations finishing the same reopened order with the same raised advance at the same time:
// the difference enters the register once.
TEST_F(OrdemServico, ReabertaFinalizadaPorDuasEstacoesAoMesmoTempoAdiantaUmaVez)
{
    // Without something that puts the two finishes in sequence, both could read the old advance of
    // 20 and each enter 30, leaving 60 in the register for 30 handed over.
    const int caixa = abrirCaixa();
    ordemPostada("20", "0");
    // Both threads add to this counter, so it is atomic.
    std::atomic<int> ok{0};
    // One slot for each thread and no resizing while they run, so the two can write their messages
    // without a lock.
    std::vector<QString> erros(2);
    std::vector<std::thread> th;
    for (int e = 0; e < 2; ++e)
        th.emplace_back([&, e] {
            // Each thread opens its own connection, because Qt allows a database connection to be
            // used only in the thread that created it. Two connections are also what makes this
            // two stations for the server.
            QSqlDatabase db = qvrtest::openConnection(QStringLiteral("os_reaberta%1").arg(e));
            const ResultadoFinalizacao f = FinalizarReaberta(db, 70, Currency::fromString(QStringLiteral("50")),
                                                             Currency::fromString(QStringLiteral("10")));
            if (f.ok) ++ok;
            else erros[size_t(e)] = f.mensagem;
        });
    for (auto& t : th) t.join();
    // Both have to succeed. The one that comes second finds the order already at 50 and 10, has a
    // difference of 0 to enter, and that is a finished order and not an error. The threads are
    // joined before this, so the texts can be read freely.
    EXPECT_EQ(ok.load(), 2) << erros[0].toStdString() << erros[1].toStdString();
    // A single movement of 30 and 10 whichever thread won. A second one would appear after a
    // comma.
    EXPECT_EQ(Texto(QStringLiteral("SELECT COALESCE(string_agg(dinheiro || '|' || cartao, ','), '') FROM caimov1 WHERE "
                                   "operacao = 'A' AND numero = %1")
                        .arg(caixa)),
              QStringLiteral("30.00|10.00"));
    EXPECT_EQ(Texto(QStringLiteral("SELECT dinheiro || '|' || cartao FROM os1 WHERE numero = 70")), QStringLiteral("50.00|10.00"));
}

// The server took the commit and its answer never came: the new order and the reopened one's
// raised advance are found posted and told as such, the typed order's tables already emptied, so
// the clerk neither sees a failure nor posts the order or the advance again.
TEST_F(OrdemServico, LancamentoCujaRespostaDoCommitSePerdeEAchadoLancado)
{
    const int caixa = abrirCaixa();
    digitar(QStringLiteral("30"), QStringLiteral("0"), QString(), QStringLiteral("CONSUMIDOR"));
    linhas();
    // Stands between the program and the server and can drop the reply to a commit that the server
    // has already carried out. Each call of CortarProximoCommit arms it for one commit, and
    // Cortes() counts the drops so far.
    qvrtest::ProxyCommit proxy;
    proxy.ComConexao(QStringLiteral("os_proxy"), [&](QSqlDatabase db) {
        proxy.CortarProximoCommit();
        // From the client's side a lost reply looks the same as a failed commit. Lancar has to
        // look in the database to tell them apart, and here it must find the order and report
        // success with its number.
        const ResultadoOs r = Lancar(db, sessao(), ConfigOs::Ler(db, 1));
        EXPECT_TRUE(r.ok) << r.mensagem.toStdString();
        EXPECT_EQ(r.mensagem, kMensagemEnviada);
        EXPECT_EQ(proxy.Cortes(), 1);
        // One order only, bearing the number that was returned: the posting was neither repeated
        // nor reported under another number.
        EXPECT_EQ(Texto(QStringLiteral("SELECT string_agg(numero::text, ',') FROM os1")), QString::number(r.numero));

        proxy.CortarProximoCommit();
        // The advance goes from the 30 of the posting to 50, so 20 is new, and that is what
        // adiantado must say although the reply to this commit was lost as well.
        const ResultadoFinalizacao f = FinalizarReaberta(db, r.numero, Currency::fromString(QStringLiteral("50")), Currency());
        EXPECT_TRUE(f.ok) << f.mensagem.toStdString();
        EXPECT_EQ(f.adiantado, Currency::fromString(QStringLiteral("20")));
        EXPECT_EQ(proxy.Cortes(), 2);
        // After both lost replies the connection must no longer count as being inside a
        // transaction, otherwise later work on it would start from a wrong depth.
        EXPECT_EQ(funcoes::ProfundidadeTransacao(db), 0);
    });
    // One movement for the posting and one for the rise, 30 + 20 = 50, the same amount the order
    // holds. A repeated posting or finish would add a third.
    EXPECT_EQ(Texto(QStringLiteral("SELECT string_agg(dinheiro::text, ',' ORDER BY lancamento) FROM caimov1 WHERE operacao "
                                   "= 'A' AND numero = %1")
                        .arg(caixa)),
              QStringLiteral("30.00,20.00"));
    EXPECT_EQ(Texto(QStringLiteral("SELECT dinheiro::text FROM os1")), QStringLiteral("50.00"));
    const Rascunho t = TabelasOrdemServico(1);
    // The draft was emptied in the same commit whose reply was lost, so all five tables must be
    // empty even though the client never heard back.
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(t.Linhas(Banco(), i), 0) << i;
}

// An advance reversed at the register leaves the order it was taken for, by the movement's own cash
// and card (the posting's as a reopened order's rise); an order holding less, or sold since (its
// sale deducted the advance), is refused, nothing written.
TEST_F(OrdemServico, AdiantamentoEstornadoNoCaixaSaiDaOrdem)
{
    const int caixa = abrirCaixa();
    // Builds two movements of different size: the posting enters 30 and 12.5, and raising the
    // advance to 50 and 20 enters the remaining 20 and 7.5.
    digitar(QStringLiteral("30"), QStringLiteral("12.5"), QString(), QStringLiteral("CONSUMIDOR"));
    const ResultadoOs r = Lancar(Banco(), sessao(), ConfigOs::Ler(Banco(), 1));
    ASSERT_TRUE(r.ok) << r.mensagem.toStdString();
    ASSERT_TRUE(FinalizarReaberta(Banco(), r.numero, Currency::fromInt(50), Currency::fromInt(20)).ok);
    // The keys in the order of entry: movimentos[0] is the posting's advance and movimentos[1] the
    // rise. The size is asserted before either is used as an index.
    const QStringList movimentos =
        Texto(QStringLiteral("SELECT string_agg(lancamento::text, ' ' ORDER BY lancamento) FROM caimov1 WHERE operacao = "
                             "'A' AND numero = %1")
                  .arg(caixa))
            .split(u' ');
    ASSERT_EQ(movimentos.size(), 2);
    const auto adiantamento = [] { return Texto(QStringLiteral("SELECT dinheiro || '|' || cartao FROM os1")); };

    // An empty text means that the reversal was done; any other text is the reason for refusing
    // it.
    EXPECT_EQ(EstornarAdiantamento(movimentos[0].toInt()), QString());
    EXPECT_EQ(Texto(QStringLiteral("SELECT estornado FROM caimov1 WHERE lancamento = %1").arg(movimentos[0])),
              QStringLiteral("S"));
    // The order loses the amounts of that movement, 50 - 30 = 20 in cash and 20 - 12.5 = 7.5 on
    // the card, and not the whole advance.
    EXPECT_EQ(adiantamento(), QStringLiteral("20.00|7.50"));

    // Leaves the card at 5, less than the 7.5 of the second movement. The cash of 20 would be
    // enough, so one of the two falling short is already a refusal.
    Executar(QStringLiteral("UPDATE os1 SET cartao = 5"));
    EXPECT_EQ(EstornarAdiantamento(movimentos[1].toInt()),
              QStringLiteral("A ordem de serviço nº %1 não tem mais este adiantamento: nada foi estornado.").arg(r.numero));
    // Puts the card back at 7.5 so that the amounts suffice again, which leaves the sale as the
    // only reason to refuse.
    Executar(QStringLiteral("UPDATE os1 SET cartao = 7.5; INSERT INTO vendas1 (numero, lancado) VALUES (900, 'S'); UPDATE "
                            "os1 SET venda = 'S', numero_venda = 900"));
    EXPECT_EQ(EstornarAdiantamento(movimentos[1].toInt()),
              QStringLiteral("O adiantamento é da ordem de serviço nº %1, já vendida na venda nº 900, que o descontou: ele "
                             "não pode ser estornado sozinho.")
                  .arg(r.numero));
    EXPECT_EQ(adiantamento(), QStringLiteral("20.00|7.50"));
}

// A reopened order finished with its advance of 30,00 raised to 50,00 (the customer hands over
// 20,00); while the clerk types it the 30,00 is reversed at the register. The finish is refused,
// told with what the order holds now: it took the whole 50,00 into the register as a new advance.
TEST_F(OrdemServico, ReabertaComOAdiantamentoEstornadoEnquantoEDigitadoERecusada)
{
    const int caixa = abrirCaixa();
    digitar(QStringLiteral("30"));
    const ResultadoOs r = Lancar(Banco(), sessao(), ConfigOs::Ler(Banco(), 1));
    ASSERT_TRUE(r.ok) << r.mensagem.toStdString();
    const int mov = Contar(QStringLiteral("SELECT lancamento FROM caimov1 WHERE operacao = 'A'"));
    // With a number as third argument the editing model works on that posted order in os1, os2 and
    // os3. Without it, as in other tests, it works on the station's draft.
    EdicaoOs e(Banco(), 1, r.numero);
    QString mostrado;
    // Takes the place of the screen's advance dialog: it receives the amounts to show and returns
    // the ones typed. Running the reversal inside it puts the other station's change exactly
    // between showing the 30,00 and saving the 50,00.
    const auto dialogo = [&](Currency d, Currency c) -> std::optional<std::pair<Currency, Currency>> {
        mostrado = d.toStringBR() + QLatin1Char('|') + c.toStringBR();
        EXPECT_EQ(EstornarAdiantamento(mov), QString());
        return std::pair{Currency::fromInt(50), Currency()};
    };
    // The finish has to compare what the dialog was shown with what the order holds when it saves.
    // The amounts shown were 30 and 0 and the order now holds 0 and 0, so it stops there instead
    // of taking 50 - 0 = 50 as new money.
    EXPECT_EQ(e.Finalizar(dialogo, sessao()), EdicaoOs::Fim::Recusado);
    EXPECT_EQ(mostrado, QStringLiteral("30,00|0,00"));
    EXPECT_EQ(caixas.last().text, QStringLiteral("O adiantamento da ordem de serviço nº %1 mudou em outra estação enquanto "
                                                 "era digitado (agora 0,00 em dinheiro e 0,00 no cartão): confira e finalize "
                                                 "de novo.")
                                      .arg(r.numero));
    // Still the one movement, now reversed: the refused finish entered nothing.
    EXPECT_EQ(Texto(QStringLiteral("SELECT string_agg(dinheiro || '|' || estornado, ',' ORDER BY lancamento) FROM caimov1 "
                                   "WHERE operacao = 'A' AND numero = %1")
                        .arg(caixa)),
              QStringLiteral("30.00|S"));
    EXPECT_EQ(Texto(QStringLiteral("SELECT dinheiro || '|' || cartao FROM os1")), QStringLiteral("0.00|0.00"));
}

// The commit's answer lost and the connection not made again (the server out of reach), the server
// having posted: the new order and the reopened one's raised advance say that whether they were
// posted is not known and what to check, never an error to finish again; finished again once the
// server answers, neither the order nor an advance is posted twice.
TEST_F(OrdemServico, DesfechoIncertoNaoSeDizFalhaEFinalizadoDeNovoNadaDobra)
{
    const int caixa = abrirCaixa();
    digitar(QStringLiteral("30"), QStringLiteral("0"), QString(), QStringLiteral("CONSUMIDOR"));
    linhas();
    qvrtest::ProxyCommit proxy;
    // Runs an action with its commit's reply dropped and reconnection refused, then checks the
    // last box shown. The wording must start with the lost connection, say that the outcome is not
    // known, tell the clerk what to check, and not contain the ordinary error text, which would
    // invite a second try.
    const auto semResposta = [&](const QString& nome, const std::function<void(QSqlDatabase)>& acao,
                                 const QString& gravando) {
        // The proxy counts its cuts over the whole test, so each run is measured against the count
        // it started with.
        const int cortes = proxy.Cortes();
        caixas.clear();
        proxy.ComConexao(nome, [&](QSqlDatabase db) {
            proxy.CortarProximoCommit();
            // Set only once ComConexao has handed over a working connection, since it turns new
            // connections away; the action can then reach its commit but cannot connect again
            // afterwards.
            proxy.RecusarLigacoes(true);
            acao(db);
            // Lifted as soon as the action is over, so that the next run can connect through the
            // same proxy.
            proxy.RecusarLigacoes(false);
        });
        EXPECT_EQ(proxy.Cortes(), cortes + 1);
        // An assertion in a lambda leaves only the lambda. It is still needed here because last()
        // would have nothing to return if no box was shown.
        ASSERT_GE(caixas.count(), 1);
        const QString m = caixas.last().text;
        EXPECT_TRUE(m.startsWith(QStringLiteral("A conexão com o banco de dados caiu enquanto ") + gravando +
                                 QStringLiteral(" e não pôde ser refeita: não se sabe se ")))
            << m.toStdString();
        EXPECT_TRUE(m.contains(QStringLiteral(" Confira "))) << m.toStdString();
        EXPECT_FALSE(m.contains(QStringLiteral("Ocorreu um erro"))) << m.toStdString();
    };
    const auto adiantamentos = [&] {
        return Texto(QStringLiteral("SELECT string_agg(dinheiro::text, ',' ORDER BY lancamento) FROM caimov1 WHERE "
                                    "operacao = 'A' AND numero = %1")
                         .arg(caixa));
    };
    semResposta(QStringLiteral("os_incerta"), [&](QSqlDatabase db) {
        EXPECT_FALSE(Lancar(db, sessao(), ConfigOs::Ler(db, 1)).ok);
    }, QStringLiteral("a ordem de serviço era lançada"));
    // The posting reported ok false, yet the server had carried it out. A number above 0 shows
    // that the order exists, which is the situation the message has to describe.
    const int numero = Contar(QStringLiteral("SELECT max(numero) FROM os1"));
    ASSERT_GT(numero, 0);
    // finished again: the typed order went with the posting, nothing is posted a second time
    EXPECT_FALSE(Lancar(Banco(), sessao(), ConfigOs::Ler(Banco(), 1)).ok);
    EXPECT_EQ(Contar(QStringLiteral("SELECT count(*) FROM os1")), 1);
    EXPECT_EQ(adiantamentos(), QStringLiteral("30.00"));

    // The advance as the screen showed it when the clerk typed the new one. It goes along with the
    // finish so that a change made at another station in the meantime can be noticed.
    const std::pair<Currency, Currency> mostrado{Currency::fromInt(30), Currency()};
    semResposta(QStringLiteral("os_reaberta_incerta"), [&](QSqlDatabase db) {
        EXPECT_FALSE(FinalizarReaberta(db, numero, Currency::fromInt(50), Currency(), platform::caixas(), &mostrado).ok);
    }, QStringLiteral("a ordem de serviço nº %1 era gravada").arg(numero));
    // The order already holds 50 by now while the amount shown is still 30. That must not be taken
    // for another station's change: an order that already has the amounts asked for counts as
    // finished.
    const ResultadoFinalizacao f =
        FinalizarReaberta(Banco(), numero, Currency::fromInt(50), Currency(), platform::caixas(), &mostrado);
    EXPECT_TRUE(f.ok) << f.mensagem.toStdString();
    // Nothing was advanced by this second finish, because the difference between 50 asked for and
    // 50 held is 0. The 20 had entered the register with the commit whose reply was lost.
    EXPECT_EQ(f.adiantado, Currency());
    EXPECT_EQ(adiantamentos(), QStringLiteral("30.00,20.00"));
    EXPECT_EQ(Texto(QStringLiteral("SELECT dinheiro::text FROM os1")), QStringLiteral("50.00"));
}

// An order sold between its reopening and its finish must not receive an advance any more, since
// the sale has already settled it.
TEST_F(OrdemServico, ReabertaVendidaNoMeioERecusada)
{
    // The register is open, so a closed one cannot be the cause of the refusal checked below.
    abrirCaixa();
    ordemPostada("0", "0");
    Executar(QStringLiteral("INSERT INTO vendas1 (numero, lancado) VALUES (900, 'S'); UPDATE os1 SET venda = 'S', "
                            "numero_venda = 900"));
    const auto f = FinalizarReaberta(Banco(), 70, Currency::fromString(QStringLiteral("10")), Currency());
    EXPECT_FALSE(f.ok);
    // Compared with the function and then with the literal text, so a change of the wording inside
    // MensagemOrdemVendida is noticed as well.
    EXPECT_EQ(f.mensagem, MensagemOrdemVendida(70, 900));
    EXPECT_EQ(f.mensagem, QStringLiteral("A ordem de serviço nº 70 já foi vendida na venda nº 900."));
    EXPECT_EQ(Contar(QStringLiteral("SELECT count(*) FROM caimov1")), 0);
}

// Which orders count as open: posted, with a status other than 6, 7 or 8 and not null, and with no
// line in a posted sale. The check depends on both the selection and the order in which the
// numbers come.
TEST_F(OrdemServico, OrdensAbertasPelaSituacaoEPelasVendas)
{
    // Orders 2, 3 and 4 drop out by status 6, 7 and 8, order 5 by its null status, order 8 because
    // it was never posted, and order 9 because a posted sale holds one of its services. Order 10
    // stays since sale 502 is not posted, and order 11 since its sale line has no pk_os2. Left are
    // 1, 6, 7, 10, 11 and 12.
    Executar(QStringLiteral(
        "INSERT INTO os1 (numero, lancado, codigo_situacao) VALUES (1, 'S', 1), (2, 'S', 6), (3, 'S', 7), (4, 'S', 8), "
        "(5, 'S', NULL), (6, 'S', 9), (7, 'S', 12), (8, 'N', 1), (9, 'S', 2), (10, 'S', 3), (11, 'S', 4), (12, 'S', 5);"
        "INSERT INTO vendas1 (numero, lancado) VALUES (501, 'S'), (502, 'N'), (503, 'S');"
        // 9: only a service line of a posted sale; 10: a line of an unposted sale; 11: an optical sale of its number
        "INSERT INTO vendas6 (numero, codigo_servico, numero_os1) VALUES (501, 1, 9);"
        "INSERT INTO vendas2 (numero, codigo_produto, numero_os1, pk_os2) VALUES (502, 101, 10, 1);"
        "INSERT INTO vendas2 (numero, codigo_produto, numero_os1) VALUES (503, 101, 11)"));
    // Keeps the sequence that OrdensAbertas returns, so the comparisons below also require
    // ascending numbers.
    const auto numeros = [] {
        QList<int> l;
        for (const CartaoOs& c : OrdensAbertas(Banco())) l << c.numero;
        return l;
    };
    EXPECT_EQ(numeros(), (QList<int>{1, 6, 7, 10, 11, 12}));
    // a sale of order 12 posted, then reversed
    Executar(QStringLiteral("INSERT INTO vendas2 (numero, codigo_produto, numero_os1, pk_os2) VALUES (503, 101, 12, 5)"));
    // Sale 503 is posted and its new line carries a pk_os2, which takes order 12 out. Order 11, on
    // the same sale but without that key, stays.
    EXPECT_EQ(numeros(), (QList<int>{1, 6, 7, 10, 11}));
    // Only the sale's lancado changes; its lines stay where they are. That alone opens order 12
    // again, so what counts is whether the sale is posted and not whether a line exists.
    Executar(QStringLiteral("UPDATE vendas1 SET lancado = 'N' WHERE numero = 503"));
    EXPECT_EQ(numeros(), (QList<int>{1, 6, 7, 10, 11, 12}));
    EXPECT_EQ(ImagemDaSituacao(9).dica, QStringLiteral("Recarga de Cartucho"));
    // Status 12 has the same hint as status 1, unlike status 9, which has one of its own.
    EXPECT_EQ(ImagemDaSituacao(12).dica, ImagemDaSituacao(1).dica);
    EXPECT_EQ(ImagemDaSituacao(5).imagem, QStringLiteral("entrega"));
}

// The board hands out places by a running number and returns from each refresh only the cards that
// are new; the ones that left are read from Saidos(). Cards already placed do not move.
TEST_F(OrdemServico, CartoesOnzePorLinhaEAtualizacaoAcrescentaETiraOsQueSairam)
{
    // A width of 11 * 82 + 24 = 926 holds 11 cards at a step of 82; the 24 left over do not make
    // room for a twelfth.
    EXPECT_EQ(CartoesPorLinha(11 * 82 + 24), 11);
    // Places are counted from 1. The column is (n - 1) % 11 and the row (n - 1) / 11, giving x = 7
    // + 82 * column and y = 5 + 68 * row: place 11 is at 827, 5, place 12 starts the second row at
    // 7, 73 and place 13 is at 89, 73.
    EXPECT_EQ(PosicaoCartao(1, 11), (Posicao{7, 5}));
    EXPECT_EQ(PosicaoCartao(11, 11), (Posicao{7 + 82 * 10, 5}));
    EXPECT_EQ(PosicaoCartao(12, 11), (Posicao{7, 73}));
    EXPECT_EQ(PosicaoCartao(13, 11), (Posicao{89, 73}));
    for (int n = 1; n <= 12; ++n)
        Executar(QStringLiteral("INSERT INTO os1 (numero, lancado, codigo_situacao) VALUES (%1, 'S', 1)").arg(n));
    QuadroOs q(11);
    const auto primeira = q.Atualizar(Banco());
    // Asserted because back() on an empty list is undefined.
    ASSERT_EQ(primeira.size(), 12u);
    EXPECT_EQ(primeira.back().posicao, (Posicao{7, 73}));
    // With nothing changed in the database a refresh returns no cards, so the screen can call it
    // again and again without drawing a card twice.
    EXPECT_TRUE(q.Atualizar(Banco()).empty());
    Executar(QStringLiteral("INSERT INTO os1 (numero, lancado, codigo_situacao) VALUES (13, 'S', 2)"));
    const auto nova = q.Atualizar(Banco());
    ASSERT_EQ(nova.size(), 1u);
    EXPECT_EQ(nova[0].cartao.numero, 13);
    EXPECT_EQ(nova[0].posicao, (Posicao{89, 73}));
    // the status dialog writes the order's status before the board takes its card off
    Executar(QStringLiteral("UPDATE os1 SET codigo_situacao = 7 WHERE numero = 13"));
    // For the same order the result depends on the status passed: false for 7 and 12, true for 9.
    // The call works on the board alone; the database was updated separately beforehand.
    EXPECT_FALSE(q.MudarSituacao(13, 7));
    EXPECT_FALSE(q.MudarSituacao(13, 12));
    EXPECT_TRUE(q.MudarSituacao(13, 9));
    // order 2 sold and order 3 closed elsewhere: the next refresh takes their cards off and adds none
    Executar(QStringLiteral("INSERT INTO vendas1 (numero, lancado) VALUES (700, 'S');"
                            "INSERT INTO vendas2 (numero, codigo_produto, numero_os1, pk_os2) VALUES (700, 101, 2, 1);"
                            "UPDATE os1 SET codigo_situacao = 8 WHERE numero = 3"));
    EXPECT_TRUE(q.Atualizar(Banco()).empty());
    // Only orders 2 and 3 are reported. Order 13 has status 7 in the database as well, but its
    // card was already taken off through MudarSituacao, so it is not listed here.
    EXPECT_EQ(q.Saidos(), (std::vector<int>{2, 3}));
    EXPECT_TRUE(q.Atualizar(Banco()).empty());
    // The list belongs to the latest refresh: the next one starts it again, so the screen has to
    // read it before refreshing once more.
    EXPECT_TRUE(q.Saidos().empty());
    // a card taken off by its own status change is not reported again
    Executar(QStringLiteral("UPDATE os1 SET codigo_situacao = 7 WHERE numero = 4"));
    EXPECT_FALSE(q.MudarSituacao(4, 7));
    EXPECT_TRUE(q.Atualizar(Banco()).empty());
    EXPECT_TRUE(q.Saidos().empty());
}

// An order whose card left the board (its sale posted, closed at another station, or closed by the
// board itself) and that is open again (the sale reversed, its status set back at the maintenance
// list) comes back at the next listing, as a new card after the last one, with its status now; the
// old card's gap stays.
TEST_F(OrdemServico, OrdemQueVoltaAFicarAbertaVoltaAoQuadro)
{
    // One way of leaving the board and the matching way back. Both functions receive the board
    // because one case takes the card off through the board itself, while the others change only
    // the database.
    struct Caso {
        const char* nome;
        std::function<void(QuadroOs&)> sair, voltar;
        int situacao;  // on its way back
    };
    const std::vector<Caso> casos{
        {"venda estornada",
         [](QuadroOs&) {
             Executar(QStringLiteral("INSERT INTO vendas1 (numero, lancado) VALUES (701, 'S');"
                                     "INSERT INTO vendas2 (numero, codigo_produto, numero_os1, pk_os2) VALUES (701, 101, 2, 1);"
                                     "UPDATE os1 SET venda = 'S', numero_venda = 701 WHERE numero = 2"));
         },
         [](QuadroOs&) {
             // what the sale's reversal writes
             Executar(QStringLiteral("UPDATE vendas1 SET lancado = 'N' WHERE numero = 701;"
                                     "UPDATE os1 SET venda = 'N', numero_venda = NULL, codigo_situacao = 1 WHERE numero = 2"));
         },
         1},
        {"concluida em outra estacao e reaberta",
         [](QuadroOs&) { ASSERT_TRUE(AtualizaStatusOS(Banco(), 2, 8).ok); },
         [](QuadroOs&) { ASSERT_TRUE(AtualizaStatusOS(Banco(), 2, 3).ok); }, 3},
        {"retirada pelo proprio quadro e reaberta",
         [](QuadroOs& q) {
             // The database first and then the board, the sequence the status dialog uses. Without
             // the board's own call this would be the same as the previous case, in which the
             // refresh discovers the change.
             ASSERT_TRUE(AtualizaStatusOS(Banco(), 2, 7).ok);
             EXPECT_FALSE(q.MudarSituacao(2, 7));
         },
         [](QuadroOs&) { ASSERT_TRUE(AtualizaStatusOS(Banco(), 2, 2).ok); }, 2},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Each case starts from three open orders, with order 2 at status 4. No case brings it
        // back with 4, so the status compared later cannot be the one from the first listing.
        Executar(QStringLiteral("DELETE FROM vendas2; DELETE FROM vendas1; DELETE FROM os1;"
                                "INSERT INTO os1 (numero, lancado, venda, codigo_situacao) VALUES (1, 'S', 'N', 1), "
                                "(2, 'S', 'N', 4), (3, 'S', 'N', 1)"));
        // A new board for each case, so the places are counted from 1 again.
        QuadroOs q(11);
        ASSERT_EQ(q.Atualizar(Banco()).size(), 3u);
        c.sair(q);
        // This refresh is what makes the board notice that order 2 left; without it the order
        // could go and come back unseen, and no new card would be due.
        EXPECT_TRUE(q.Atualizar(Banco()).empty());
        c.voltar(q);
        const auto volta = q.Atualizar(Banco());
        ASSERT_EQ(volta.size(), 1u);
        EXPECT_EQ(volta[0].cartao.numero, 2);
        EXPECT_EQ(volta[0].cartao.situacao, c.situacao);
        // Three places were given out at first, so the returning order gets the fourth, at 7 + 82
        // * 3 = 253, 5. Its former place, the second, is not used again, and the cards of orders 1
        // and 3 stay where the clerk saw them.
        EXPECT_EQ(volta[0].posicao, PosicaoCartao(4, 11));
        EXPECT_TRUE(q.Saidos().empty());
        EXPECT_TRUE(q.Atualizar(Banco()).empty());
    }
}

// A status change writes the order's codigo_situacao, and for 7 and 8 also marks it as posted. All
// three orders start with lancado 'N' so that this second effect can be seen.
TEST_F(OrdemServico, MudarSituacaoPedeUmaEscolhaE7Ou8MarcamLancado)
{
    Executar(QStringLiteral("INSERT INTO os1 (numero, lancado, codigo_situacao) VALUES (1, 'N', 1), (2, 'N', 1), (3, 'N', 1)"));
    // 0 means that nothing was chosen in the dialog. It is refused with its own message before any
    // order is changed.
    EXPECT_FALSE(AtualizaStatusOS(Banco(), 1, 0).ok);
    EXPECT_EQ(caixas.last().text, kSelecioneSituacao);
    EXPECT_TRUE(AtualizaStatusOS(Banco(), 1, 7).ok);
    EXPECT_EQ(caixas.last().text, kSituacaoAtualizada);
    EXPECT_TRUE(AtualizaStatusOS(Banco(), 2, 8).ok);
    EXPECT_TRUE(AtualizaStatusOS(Banco(), 3, 6).ok);
    // Orders 1 and 2 went to 7 and 8 and became 'S'. Order 3 went to 6 and kept its 'N', although
    // 6 is also a status that leaves the open list.
    EXPECT_EQ(Texto(QStringLiteral("SELECT string_agg(numero || ':' || codigo_situacao || ':' || lancado, ',' ORDER BY "
                                   "numero) FROM os1")),
              QStringLiteral("1:7:S,2:8:S,3:6:N"));
    // No order 99 exists, so the update would match no row. That has to be reported as a failure
    // naming the number and not pass as a change made.
    const auto r = AtualizaStatusOS(Banco(), 99, 2);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.mensagem.indexOf(QStringLiteral("nº 99")), -1) << r.mensagem.toStdString();
    EXPECT_EQ(Situacoes(Banco()).size() >= 8, true);
}

// The hand-over to the sale checks the order's number first and the open register second, and only
// then calls the function that opens the sale screen.
TEST_F(OrdemServico, ExportarParaVendaConfereONumeroEOCaixa)
{
    std::vector<int> abertas;
    // AbridorDaVenda returns a reference to a function shared by the whole program. The previous
    // one is kept and put back at the end, because the lambda assigned here refers to local
    // variables of this test that are gone afterwards.
    orders::AbridorVenda antes = orders::AbridorDaVenda();
    orders::AbridorDaVenda() = [&](const orders::OrigemVenda& o) {
        abertas.push_back(o.numeroOrdemServico);
        EXPECT_EQ(o.legenda, QStringLiteral("Acompanhamento ordens de serviços - Exportar para a venda"));
        return true;
    };
    EXPECT_FALSE(ExportarParaVenda(Banco(), 0));
    EXPECT_EQ(caixas.last().text, QStringLiteral("Nº da ordem de serviço não foi informado, verifique!"));
    // No register has been opened so far, so a valid number gets past the first check and stops at
    // the second.
    EXPECT_FALSE(ExportarParaVenda(Banco(), 5));
    EXPECT_EQ(caixas.last().text, UFuncoesCaixa::kCaixaNaoAberto);
    abrirCaixa();
    EXPECT_TRUE(ExportarParaVenda(Banco(), 5));
    // Three calls and one opening: the two refusals did not reach the sale screen. Order 5 does
    // not exist in os1, so what the hand-over passes on is just the number it was given.
    EXPECT_EQ(abertas, std::vector<int>{5});
    orders::AbridorDaVenda() = antes;
}

QString texto(const UFuncoesCaixa::Escritas& e)
{
    // Joins the separate writes to the printer into one text. Latin-1 turns each byte into exactly
    // one character, so control bytes stay in place and positions in the text match those on
    // paper.
    QString s;
    for (const QByteArray& b : e) s += QString::fromLatin1(b);
    return s;
}

// The slip is laid out in lines of 48 characters, padded with blanks. Most expected texts below
// add up to that width, so a change of a label's length has to be balanced by the padding.
TEST_F(OrdemServico, SlipDivideODefeitoEmLinhasDe48SemCorte)
{
    // A text of exactly 48 characters is one line, with no empty one after it; the 49th starts the
    // second.
    EXPECT_EQ(LinhasDe48(QString(48, QLatin1Char('a'))).size(), 1);
    EXPECT_EQ(LinhasDe48(QString(48, QLatin1Char('a')) + QLatin1Char('b')), (QStringList{QString(48, QLatin1Char('a')), "b"}));
    EXPECT_EQ(LinhasDe48(QString(288, QLatin1Char('c'))).size(), 6);
    // 6 * 48 = 288 characters is the most that is printed. With 300 there are still 6 lines, so
    // the last 12 characters are left off.
    EXPECT_EQ(LinhasDe48(QString(300, QLatin1Char('c'))).size(), 6);
    DadosSlipOs d;
    d.numero = 12;
    d.emissao = kHoje;
    d.codigoCliente = QStringLiteral("1");
    d.nomeCliente = QStringLiteral("ANA ");
    // 49 characters give one full line and a second with a single x, which is padded with 47
    // blanks.
    d.defeito = QString(49, QLatin1Char('x'));
    d.totalVista = Currency::fromString(QStringLiteral("1234.5"));
    d.totalPrazo = Currency::fromString(QStringLiteral("1300"));
    d.dinheiro = Currency::fromString(QStringLiteral("10"));
    // The code 101 is printed with zeros in front up to 13 digits, as 0000000000101. The next
    // product has a code of 14 digits, which is longer than that and must come out whole.
    d.produtos.push_back({QStringLiteral("101"), QStringLiteral("CAFE"), Decimal::fromString(QStringLiteral("2.5")),
                          Currency::fromString(QStringLiteral("6"))});
    d.produtos.push_back({QStringLiteral("12345678901234"), QStringLiteral("LONGO"), Decimal::fromString(QStringLiteral("1")),
                          Currency::fromString(QStringLiteral("1"))});
    ConfigOs cfg = ConfigOs::Ler(Banco(), 1);
    UFuncoesCaixa::EmpresaComprovante emp{QStringLiteral("LOJA"), QStringLiteral("RUA A"), QStringLiteral("10"),
                                          QStringLiteral("5555")};
    // The station's port setting chooses the print mode by its first two characters. The first
    // write resets the printer in all three cases; 02 and 03 then send a mode command as the
    // second write, while 01 sends none and goes straight on to the text.
    for (const char* porta : {"01 - Normal", "02 - Compacta", "03 - Compacta Negrito"}) {
        cfg.porta = QString::fromLatin1(porta);
        const auto e = SlipOs(d, cfg, emp);
        EXPECT_EQ(e.at(0), QByteArray("\x1B\x40", 2));
        const QByteArray modo = cfg.porta.startsWith(QLatin1String("02"))   ? QByteArray("\x1B\x21\x01", 3)
                                : cfg.porta.startsWith(QLatin1String("03")) ? QByteArray("\x1B\x21\x09", 3)
                                                                            : QByteArray();
        if (modo.isEmpty())
            EXPECT_NE(e.at(1).left(2), QByteArray("\x1B\x21", 2));
        else
            EXPECT_EQ(e.at(1), modo);
        // Looked for in each write under all three settings, since leaving it in a single mode
        // would be enough to cut the paper.
        for (const QByteArray& b : e) EXPECT_FALSE(b.contains("\x1B\x6D")) << "a cut";
    }
    cfg.porta = QStringLiteral("01 - Normal");
    const QString s = texto(SlipOs(d, cfg, emp));
    // The parts fill the line exactly: 6 characters for "OS: 12", 23 blanks and 19 for the date of
    // issue make 48.
    EXPECT_TRUE(s.contains(QStringLiteral("\r\nOS: 12") + QString(23, QLatin1Char(' ')) +
                           QStringLiteral("Emissao: 10/03/2026\r\n\r\n")))
        << s.toStdString();
    // The name was given as "ANA " with a blank at its end. The line is 16 characters of text and
    // 32 blanks, 48 in all, so that blank does not push the line over its width.
    EXPECT_TRUE(s.contains(QStringLiteral("Cliente: 1 - ANA") + QString(32, QLatin1Char(' ')) + QStringLiteral("\r\n"))) << s.toStdString();
    EXPECT_TRUE(s.contains(QStringLiteral("Descricao do Defeito.:"))) << s.toStdString();
    EXPECT_TRUE(s.contains(QString(48, QLatin1Char('x')) + QStringLiteral("\r\nx") + QString(47, QLatin1Char(' ')) +
                           QStringLiteral("\r\n\r\n")))
        << s.toStdString();
    // 6,00 is the value given with the product and not multiplied by the quantity of 2,5. The
    // quantity is printed without trailing zeros, the money with two decimals and a comma.
    EXPECT_TRUE(s.contains(QStringLiteral("0000000000101\r\nCAFE                               2,5      6,00\r\n"))) << s.toStdString();
    EXPECT_TRUE(s.contains(QStringLiteral("12345678901234\r\n"))) << s.toStdString();
    EXPECT_TRUE(s.contains(QStringLiteral("Valor Total A Vista..........:          1.234,50\r\n"))) << s.toStdString();
    EXPECT_TRUE(s.contains(QStringLiteral("Adiantamento em Dinheiro....:") + QString(14, QLatin1Char(' ')) +
                           QStringLiteral("10,00\r\n")))
        << s.toStdString();
    // The card advance is 0 and there are no services, and both sections disappear with their
    // labels instead of being printed empty or with 0,00.
    EXPECT_FALSE(s.contains(QStringLiteral("Adiantamento em Cart"))) << s.toStdString();
    EXPECT_FALSE(s.contains(QStringLiteral("Servicos"))) << s.toStdString();
    EXPECT_TRUE(s.contains(QStringLiteral("Precos Validos Para 7 Dia(s)"))) << s.toStdString();
    // The message ends its line with one break and the setting of 2 lines to skip adds two more.
    // Nothing stands between OBRIGADO and the end, so the second message, made of blanks, printed
    // nothing.
    EXPECT_TRUE(s.endsWith(QStringLiteral("OBRIGADO\r\n\r\n\r\n"))) << s.toStdString();
}

// The station's mode decides how quantity times price becomes two decimals. A mode that is not
// known gives no value at all, which the helper shows as "-".
TEST_F(OrdemServico, TotaisDeLinhaPeloModoDaEstacao)
{
    const auto t = [](const char* q, const char* p, const char* modo) {
        const auto r = TotalLinha(Decimal::fromString(QString::fromLatin1(q)), Currency::fromString(QString::fromLatin1(p)),
                                  QString::fromLatin1(modo));
        return r ? r->toString(2) : QStringLiteral("-");
    };
    EXPECT_EQ(t("3", "0.35", "T"), QStringLiteral("1.05"));
    // Half a cent goes to the even neighbour in mode A: 0.125 becomes 0.12 while 0.135 becomes
    // 0.14. Rounding halves up would give 0.13 for the first.
    EXPECT_EQ(t("1", "0.125", "A"), QStringLiteral("0.12"));
    EXPECT_EQ(t("1", "0.135", "A"), QStringLiteral("0.14"));
    EXPECT_EQ(t("2", "1.5", "X"), QStringLiteral("-"));
}

TEST_F(OrdemServico, LinhasDoRascunhoComPrecoEstoqueETotais)
{
    // Without an order number the model edits the draft of station 1, and Tabela(...) names the
    // draft tables.
    EdicaoOs e(Banco(), 1);
    // The user, the defect, an empty third value and seller 1. The header it creates has number 0,
    // is not posted, has status 1 and is scheduled for two days after the business date.
    e.Iniciar({QStringLiteral("MARIA"), QStringLiteral("DEFEITO"), QString(), 1});
    EXPECT_EQ(Texto(QStringLiteral("SELECT numero || '|' || lancado || '|' || codigo_situacao || '|' || tipo_atendimento || "
                                   "'|' || data_agendada || '|' || nome_usuario || '|' || descricao_defeito || '|' || "
                                   "codigo_vendedor FROM ") +
                    e.Tabela(kCabecalho)),
              QStringLiteral("0|N|1|V|2026-03-12|MARIA|DEFEITO|1"));
    Executar(QStringLiteral("UPDATE produtos SET preco_vista = 5, preco_prazo = 6, custo = 3 WHERE codigo = 101"));
    // The value returned is the key of the new, still blank line. The calls that follow address
    // the line by it.
    const int p = e.IncluirProduto();
    ASSERT_TRUE(e.DefinirProduto(p, QStringLiteral("101")));
    caixas.answer(false);  // 150 of 100 in stock: No
    // 150 is more than the 100 in stock and the answer is No, so the quantity is not taken. The
    // product stays on the line, and its total stays null because no quantity has been accepted
    // yet.
    EXPECT_FALSE(e.DefinirQtdProduto(p, Decimal::fromInt(150)));
    EXPECT_EQ(caixas.last().text, QStringLiteral("Quantidade Superior a Disponível no Estoque"));
    EXPECT_EQ(Texto(QStringLiteral("SELECT COALESCE(valor_total_vista::text, '-') FROM ") + e.Tabela(kProdutos)),
              QStringLiteral("-"));
    EXPECT_TRUE(e.DefinirQtdProduto(p, Decimal::fromInt(3)));
    // true selects the cash price. Only the cash total follows, 3 * 4 = 12, while the credit total
    // stays at 3 * 6 = 18 from the product's own price.
    e.DefinirPrecoProduto(p, true, Currency::fromString(QStringLiteral("4")));
    EXPECT_EQ(Texto(QStringLiteral("SELECT valor_total_vista || '|' || valor_total_prazo FROM ") + e.Tabela(kProdutos)),
              QStringLiteral("12.00|18.00"));
    // no stock and No: the line emptied
    Executar(QStringLiteral("UPDATE produtos SET estoque = 0 WHERE codigo = 102"));
    const int p2 = e.IncluirProduto();
    ASSERT_TRUE(e.DefinirProduto(p2, QStringLiteral("102")));
    caixas.answer(false);
    // With no stock at all, a No removes the product from its line, unlike the refusal above,
    // where 100 were available and the product stayed.
    EXPECT_FALSE(e.DefinirQtdProduto(p2, Decimal::fromInt(1)));
    EXPECT_EQ(Texto(QStringLiteral("SELECT COALESCE(codigo_produto::text, '-') FROM %1 WHERE pk = %2").arg(e.Tabela(kProdutos)).arg(p2)),
              QStringLiteral("-"));
    EXPECT_FALSE(e.DefinirProduto(e.IncluirProduto(), QStringLiteral("999999")));
    EXPECT_EQ(caixas.last().text, QStringLiteral("Código não encontrado!"));
    // a service with its quantity column hidden is one service
    const int s = e.IncluirServico();
    ASSERT_TRUE(e.DefinirServico(s, QStringLiteral("1")));
    // The 4 is not taken: the line stays at one service with a total of 30.00.
    e.DefinirQtdServico(s, Decimal::fromInt(4));
    EXPECT_EQ(Texto(QStringLiteral("SELECT qtd || '|' || valor_total FROM ") + e.Tabela(kServicos)), QStringLiteral("1.000|30.00"));
    // The totals join the product and the service: 12 + 30 = 42 in cash and 18 + 30 = 48 on
    // credit. The emptied product lines add nothing.
    EXPECT_EQ(Texto(QStringLiteral("SELECT total_vista || '|' || total_prazo FROM ") + e.Tabela(kCabecalho)),
              QStringLiteral("42.00|48.00"));
    // technicians of the line
    Executar(QStringLiteral("DELETE FROM mecanico; INSERT INTO mecanico (codigo, nome) VALUES (7, 'PEDRO')"));
    EXPECT_FALSE(e.AdicionarMecanico(s, QString(), QStringLiteral("10")));
    EXPECT_EQ(caixas.last().text, QStringLiteral("Mecânico não Selecionado!"));
    EXPECT_FALSE(e.AdicionarMecanico(s, QStringLiteral("7"), QString()));
    EXPECT_EQ(caixas.last().text, QStringLiteral("Comissão não adicionada!"));
    EXPECT_FALSE(e.AdicionarMecanico(s, QStringLiteral("7"), QStringLiteral("dez")));
    // A commission of 0 is valid, whereas an empty one or a word is not, so the check is about
    // having a number and not about it being above 0.
    EXPECT_TRUE(e.AdicionarMecanico(s, QStringLiteral("7"), QStringLiteral("0")));
    // The same technician on the same service is refused even with another commission; the row
    // with 0 stays as it is, which the count below confirms.
    EXPECT_FALSE(e.AdicionarMecanico(s, QStringLiteral("7"), QStringLiteral("5")));
    EXPECT_EQ(caixas.last().text, QStringLiteral("O Mecânico já foi adicionado a este serviço!"));
    EXPECT_EQ(Contar(QStringLiteral("SELECT count(*) FROM ") + e.Tabela(kMecanicos)), 1);
}

// A figure no column of the order's line holds (a barcode read into the quantity, a price or a
// service's value, or the total it makes) is refused naming the field instead of the server's numeric
// overflow; the line keeps what it had.
TEST_F(OrdemServico, NumeroMaiorQueACelulaComportaDizOCampo)
{
    EdicaoOs e(Banco(), 1);
    e.Iniciar({QStringLiteral("MARIA"), QStringLiteral("DEFEITO"), QString(), 1});
    // The stock is set very high so that the question about exceeding it does not come up and the
    // width of the columns is what decides, even for a quantity of 9999999.
    Executar(QStringLiteral("UPDATE produtos SET preco_vista = 5, preco_prazo = 6, custo = 3, estoque = 99999999 WHERE codigo = 101"));
    const int p = e.IncluirProduto();
    ASSERT_TRUE(e.DefinirProduto(p, QStringLiteral("101")));
    const int s = e.IncluirServico();
    ASSERT_TRUE(e.DefinirServico(s, QStringLiteral("1")));
    // Reads the product and the service line into one text. Comparing it before and after each
    // case shows that a refused figure changed neither line.
    const auto linhas = [&] {
        return Texto(QStringLiteral("SELECT qtd || '|' || valor_un_vista || '|' || valor_total_vista FROM ") + e.Tabela(kProdutos)) +
               u' ' + Texto(QStringLiteral("SELECT valor_servico || '|' || valor_total FROM ") + e.Tabela(kServicos));
    };
    QString antes = linhas();
    // precoAntes is only set by the last case, which needs an accepted price before the quantity
    // that makes the total too large.
    struct Caso {
        std::function<void()> digitar;
        const char* recusa;
        const char* precoAntes = nullptr;  // typed into the cash price first, taken
    };
    // The quantity takes 7 digits before the comma and the money fields take 12, so a barcode of
    // 13 digits is too long for either. In the last case both figures fit their own fields,
    // 9999999 with 7 digits and 99999999999 with 11, but their product has 18 digits, so the
    // message has to name the total and not the field being typed.
    const Caso casos[] = {
        {[&] { EXPECT_FALSE(e.DefinirQtdProduto(p, Decimal::fromString(u"9735587246445"))); },
         "O campo \"QTD\" comporta no máximo 7 dígitos antes da vírgula."},
        {[&] { e.DefinirPrecoProduto(p, true, Currency::fromString(QStringLiteral("7891234567895"))); },
         "O campo \"Valor UN V.\" comporta no máximo 12 dígitos antes da vírgula."},
        {[&] { e.DefinirValorServico(s, Currency::fromString(QStringLiteral("7891234567895"))); },
         "O campo \"Valor UN\" comporta no máximo 12 dígitos antes da vírgula."},
        // past what a money value holds at all: the figure typed, or the total worked out from it
        {[&] { EXPECT_FALSE(e.DefinirQtdProduto(p, Decimal::fromString(u"78912345678951234"))); },
         "O campo \"QTD\" comporta no máximo 7 dígitos antes da vírgula."},
        {[&] { e.DefinirPrecoDigitado(p, true, Decimal::fromString(u"78912345678951234")); },
         "O campo \"Valor UN V.\" comporta no máximo 12 dígitos antes da vírgula."},
        {[&] { e.DefinirPrecoDigitado(p, false, Decimal::fromString(u"78912345678951234")); },
         "O campo \"Valor UN P.\" comporta no máximo 12 dígitos antes da vírgula."},
        {[&] { e.DefinirValorServicoDigitado(s, Decimal::fromString(u"78912345678951234")); },
         "O campo \"Valor UN\" comporta no máximo 12 dígitos antes da vírgula."},
        {[&] { EXPECT_FALSE(e.DefinirQtdProduto(p, Decimal::fromString(u"9999999"))); },
         "O campo \"Valor Total V.\" comporta no máximo 12 dígitos antes da vírgula.", "99999999999"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.recusa);
        // The price is typed first and accepted, which changes the line, so the state to compare
        // with is read again.
        if (c.precoAntes) {
            e.DefinirPrecoDigitado(p, true, Decimal::fromString(QString::fromLatin1(c.precoAntes)));
            antes = linhas();
        }
        caixas.clear();
        // Catching the exception turns a case that escapes as a program error into one failure
        // with its text, and the remaining cases still run.
        try {
            c.digitar();
        } catch (const std::exception& x) {
            ADD_FAILURE() << "a falha do programa: " << x.what();
        }
        ASSERT_GE(caixas.count(), 1);
        EXPECT_EQ(caixas.last().text, QString::fromUtf8(c.recusa));
        EXPECT_EQ(linhas(), antes);
    }
}

TEST_F(OrdemServico, ReabertaEditaAsLinhasDaPropriaOrdem)
{
    // The lines of a reopened order are edited directly in os2 and os3, without a draft. The order
    // starts with products of 10 and 12 and one service of 30.
    ordemPostada("0", "0");
    EdicaoOs e(Banco(), 1, 70);
    const int s = e.IncluirServico();
    ASSERT_TRUE(e.DefinirServico(s, QStringLiteral("1")));
    EXPECT_EQ(Contar(QStringLiteral("SELECT count(*) FROM os3 WHERE numero = 70")), 2);
    // The new service of 30 counts in both totals: 10 + 30 + 30 = 70 and 12 + 30 + 30 = 72. They
    // are written to os1 with the line itself, before any finish.
    EXPECT_EQ(Texto(QStringLiteral("SELECT total_vista || '|' || total_prazo FROM os1 WHERE numero = 70")),
              QStringLiteral("70.00|72.00"));
    caixas.answer(true);
    // Deleting asks first, hence the queued Yes. The total then returns to 10 + 30 = 40.
    EXPECT_TRUE(e.Excluir(kServicos, s));
    EXPECT_EQ(Texto(QStringLiteral("SELECT total_vista::text FROM os1 WHERE numero = 70")), QStringLiteral("40.00"));
}

// A reopened order open at two stations' entry screens: the first adds a line and types its product
// (or service) while the second's finish clears the order's blank lines. It reaches the order,
// once, with its totals; it was written over no row and told as taken.
TEST_F(OrdemServico, ReabertaProdutoDigitadoNumaLinhaQueOutraEstacaoLimpouEntraNaOrdem)
{
    ordemPostada("0", "0");
    Executar(QStringLiteral("UPDATE produtos SET preco_vista = 5, preco_prazo = 6 WHERE codigo = 102"));
    EdicaoOs e(Banco(), 1, 70);
    // This key belongs to a line that the deletion below removes before the product is typed, so
    // an update by key would match no row. The product has to be inserted again for the order to
    // receive it.
    const int produto = e.IncluirProduto();
    // the other screen's finish, as it clears the blank lines of the order
    Executar(QStringLiteral("DELETE FROM os2 WHERE numero = 70 AND codigo_produto IS NULL"));
    EXPECT_TRUE(e.DefinirProduto(produto, QStringLiteral("102")));
    EXPECT_EQ(Texto(QStringLiteral("SELECT string_agg(codigo_produto::text, ' ' ORDER BY codigo_produto) FROM os2 WHERE "
                                   "numero = 70")),
              QStringLiteral("101 102"));
    // The product came in once with a quantity of 1: 10 + 5 + 30 = 45 in cash and 12 + 6 + 30 = 48
    // on credit.
    EXPECT_EQ(Texto(QStringLiteral("SELECT total_vista || '|' || total_prazo FROM os1 WHERE numero = 70")),
              QStringLiteral("45.00|48.00"));
    // a service the same way
    const int servico = e.IncluirServico();
    Executar(QStringLiteral("DELETE FROM os3 WHERE numero = 70 AND codigo_servico IS NULL"));
    EXPECT_TRUE(e.DefinirServico(servico, QStringLiteral("1")));
    // The order's first service and the one just typed have the same code, so the count is 2. The
    // cash total rises from 45 to 75.
    EXPECT_EQ(Contar(QStringLiteral("SELECT count(*) FROM os3 WHERE numero = 70 AND codigo_servico = 1")), 2);
    EXPECT_EQ(Texto(QStringLiteral("SELECT total_vista::text FROM os1 WHERE numero = 70")), QStringLiteral("75.00"));
}

// A reopened order open at two stations' entry screens: the second deletes a product and a service
// line while the first types a quantity, price or value into them. What was typed has no line to go
// to and is said, nothing written; it was dropped without a word and told as taken.
TEST_F(OrdemServico, ReabertaFiguraDigitadaNumaLinhaExcluidaEmOutraEstacaoEDita)
{
    ordemPostada("0", "0");
    EdicaoOs e(Banco(), 1, 70);
    // The keys are read before the lines are deleted, as the first station's screen would still
    // hold them.
    const int produto = Contar(QStringLiteral("SELECT pk FROM os2 WHERE numero = 70"));
    const int servico = Contar(QStringLiteral("SELECT pk FROM os3 WHERE numero = 70"));
    Executar(QStringLiteral("DELETE FROM os2 WHERE numero = 70; DELETE FROM os3 WHERE numero = 70;"
                            "DELETE FROM mecanico; INSERT INTO mecanico (codigo, nome) VALUES (7, 'PEDRO')"));
    // Each entry is one way of typing into a line that is gone. The database accepts an update
    // that matches no row without an error, so each of these calls has to notice for itself that
    // nothing was hit.
    const std::pair<const char*, std::function<void()>> casos[] = {
        {"qtd do produto", [&] { EXPECT_FALSE(e.DefinirQtdProduto(produto, Decimal::fromInt(3))); }},
        {"preço do produto", [&] { e.DefinirPrecoProduto(produto, true, Currency::fromInt(9)); }},
        {"qtd do serviço", [&] { e.DefinirQtdServico(servico, Decimal::fromInt(2)); }},
        {"valor do serviço", [&] { e.DefinirValorServico(servico, Currency::fromInt(50)); }},
        // the technicians' dialog open on that line: told as the figures are, not the database's refusal
        {"mecânico do serviço", [&] { EXPECT_FALSE(e.AdicionarMecanico(servico, QStringLiteral("7"), QStringLiteral("10"))); }},
    };
    for (const auto& [nome, digitar] : casos) {
        caixas.clear();
        digitar();
        // Exactly one box for each attempt: the figure must not be refused twice, nor must some
        // other question come before the message.
        ASSERT_EQ(caixas.count(), 1) << nome;
        EXPECT_EQ(caixas.last().text, QStringLiteral("A linha da ordem de serviço não existe mais: foi excluída em outra "
                                                     "estação. As linhas foram lidas de novo, confira."))
            << nome;
    }
    EXPECT_EQ(Texto(QStringLiteral("SELECT (SELECT count(*) FROM os2) + (SELECT count(*) FROM os3) + (SELECT count(*) FROM "
                                   "osmec)")),
              QStringLiteral("0"));
}

// A reopened order open at two stations' entry screens, one product line: the first types its cash
// price and is slow between reading the line for its total and writing it (held in the relay); the
// second meanwhile types the quantity. The line's totals are those of the quantity and prices it
// ends with, and so the order's; the first's total, made from the quantity it had read, was written
// over the second's.
TEST_F(OrdemServico, ReabertaTotalDaLinhaNaoPerdeAQuantidadeDigitadaEmOutraEstacao)
{
    ordemPostada("0", "0");
    // A known starting line: 1 at 10 in cash and 12 on credit, with enough stock for the second
    // station's quantity so that no question comes up in its thread.
    Executar(QStringLiteral("UPDATE produtos SET estoque = 100 WHERE codigo = 101; UPDATE os2 SET qtd = 1, valor_un_vista = "
                            "10, valor_un_prazo = 12 WHERE numero = 70"));
    const int linha = Contar(QStringLiteral("SELECT pk FROM os2 WHERE numero = 70"));
    qvrtest::ProxyCommit proxy;
    // The proxy holds back the message containing this piece of SQL, the write of the line's
    // totals. The text has to match the statement the program sends; if it is reworded nothing is
    // held, and the assertion on MensagemSegura below reports it.
    proxy.SegurarMensagemCom("SET valor_total_vista = CASE");
    std::atomic<bool> primeiraTerminou{false};
    // The first station changes the price to 20 and stops just before its totals are written,
    // having already read the quantity of 1. It runs in its own thread because it cannot finish
    // until the message is released.
    std::thread primeira([&] {
        proxy.ComConexao(QStringLiteral("os_linha_primeira"), [&](QSqlDatabase db) {
            EdicaoOs e(db, 1, 70);
            e.DefinirPrecoProduto(linha, true, Currency::fromInt(20));
        });
        primeiraTerminou = true;
    });
    // Waits for either outcome, the message held or the first station finished, and for at most 10
    // seconds, so a statement that was never held does not leave the test waiting for good.
    ASSERT_TRUE(QTest::qWaitFor([&] { return proxy.MensagemSegura() || primeiraTerminou; }, 10000));
    ASSERT_TRUE(proxy.MensagemSegura());
    std::atomic<bool> segundaTerminou{false};
    std::thread segunda([&] {
        {
            QSqlDatabase db = qvrtest::openConnection(QStringLiteral("os_linha_segunda"));
            EdicaoOs e(db, 1, 70);
            EXPECT_TRUE(e.DefinirQtdProduto(linha, Decimal::fromInt(3)));
            // The connection is closed and its handle destroyed by the inner block before
            // removeDatabase is called, since Qt requires that no handle to a connection is left
            // when it is removed.
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("os_linha_segunda"));
        segundaTerminou = true;
    });
    // the second either waits for the first's lock or runs through
    qvrtest::EsperaBloqueio(Banco(), 1, QString(), [&] { return segundaTerminou.load(); });
    // Has to come before the joins: the first station cannot end while its message is held, and
    // the second may be waiting for the first one's lock.
    proxy.SoltarMensagem();
    primeira.join();
    segunda.join();
    // Both changes survive and the totals belong to them: 3 * 20 = 60 in cash and 3 * 12 = 36 on
    // credit. Totals made from the quantity the first station had read would be 20 and 12.
    EXPECT_EQ(Texto(QStringLiteral("SELECT qtd::int || '|' || valor_un_vista || '|' || valor_total_vista || '|' || "
                                   "valor_un_prazo || '|' || valor_total_prazo FROM os2 WHERE numero = 70")),
              QStringLiteral("3|20.00|60.00|12.00|36.00"));
    // With the service of 30 the order comes to 60 + 30 = 90 and 36 + 30 = 66.
    EXPECT_EQ(Texto(QStringLiteral("SELECT total_vista || '|' || total_prazo FROM os1 WHERE numero = 70")),
              QStringLiteral("90.00|66.00"));
    EXPECT_EQ(caixas.count(), 0);
}

// A reopened order sold at another station while its entry screen is still open: whatever the
// screen writes next (a new line, a product, a quantity, a deletion, a header field, the totals) is
// refused naming the sale, and the order keeps the lines and totals it was sold with.
TEST_F(OrdemServico, ReabertaVendidaEmOutraEstacaoNaoMudaMais)
{
    ordemPostada("0", "0");
    EdicaoOs e(Banco(), 1, 70);
    const int produto = e.IncluirProduto();
    // The line is filled while the order is still unsold, so the later attempts have a real line
    // to change and can only fail because of the sale.
    ASSERT_TRUE(e.DefinirProduto(produto, QStringLiteral("101")));
    Executar(QStringLiteral("INSERT INTO vendas1 (numero, lancado) VALUES (901, 'S'); UPDATE os1 SET venda = 'S', "
                            "numero_venda = 901, codigo_cliente = 1, codigo_vendedor = 1 WHERE numero = 70"));
    // A Yes for the question that deleting asks, so that the deletion goes on to its write and is
    // refused there rather than given up.
    caixas.answer(true);
    const auto antes = qvrtest::Retratar(Banco());
    // Each of these is expected to throw with the message about the sale. An exception stops the
    // screen's action halfway, which a returned value could let pass.
    const std::pair<const char*, std::function<void()>> escritas[] = {
        {"servico", [&] { e.IncluirServico(); }},
        {"produto", [&] { e.DefinirProduto(produto, QStringLiteral("102")); }},
        {"quantidade", [&] { e.DefinirQtdProduto(produto, Decimal::fromInt(3)); }},
        {"exclusao", [&] { e.Excluir(kProdutos, produto); }},
        {"cabecalho", [&] { e.GravarCabecalho(QStringLiteral("descricao_defeito"), QStringLiteral("OUTRO")); }},
        {"totais", [&] { e.Totalizar(); }},
    };
    for (const auto& [nome, escrever] : escritas) {
        try {
            escrever();
            // Reached only if the write went through without an exception. ADD_FAILURE records
            // that and lets the other writes be tried.
            ADD_FAILURE() << nome << ": written on a sold order";
        } catch (const std::exception& x) {
            EXPECT_EQ(QString::fromUtf8(x.what()), MensagemOrdemVendida(70, 901)) << nome;
        }
    }
    // its finish is refused the same way, told to the screen
    int n = 0;
    // Unlike the single writes, Finalizar does not let the refusal out as an exception: it shows
    // the message and returns Recusado. It gets that far with an empty dialog function.
    EXPECT_EQ(e.Finalizar({}, sessao(), &n), EdicaoOs::Fim::Recusado);
    EXPECT_EQ(caixas.last().text, MensagemOrdemVendida(70, 901));
    EXPECT_EQ(qvrtest::Diferencas(antes, qvrtest::Retratar(Banco())), QStringList());
}

// Records the files the program asks the desktop to open instead of opening them. The program
// keeps only a pointer to it, so each test sets that pointer back to null before this object goes
// out of scope.
class AreaGravada : public relatorios::Area {
public:
    void abrir(const QString& arquivo) override { abertos << arquivo; }
    QStringList abertos;
};

TEST_F(OrdemServico, AnexoGuardaONomeSoltoEAbreNaPastaDeDados)
{
    QTemporaryDir dir;
    const QString origem = dir.filePath(QStringLiteral("laudo.txt"));
    {
        // The inner block closes the file, which writes out its content before Anexar reads it.
        QFile f(origem);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("conteudo do laudo");
    }
    EdicaoOs e(Banco(), 1);
    e.Iniciar({});
    const int a = e.IncluirAnexo();
    // The content is copied into the draft and only the bare file name is stored, without the
    // folder it came from.
    ASSERT_TRUE(e.Anexar(a, origem));
    EXPECT_EQ(Texto(QStringLiteral("SELECT nome_arquivo FROM ") + e.Tabela(kAnexos)), QStringLiteral("laudo.txt"));
    AreaGravada area;
    relatorios::setAreaTrabalho(&area);
    // a stored name with folders in it (an older release) still lands in the attachments' folder
    Executar(QStringLiteral("UPDATE %1 SET nome_arquivo = '../../fora/laudo.txt'").arg(e.Tabela(kAnexos)));
    // Opening writes the stored content to the attachments' folder and passes that path on. From
    // '../../fora/laudo.txt' only laudo.txt is used, so a stored name cannot lead out of the
    // folder.
    const QString aberto = e.AbrirAnexo(a);
    relatorios::setAreaTrabalho(nullptr);
    EXPECT_EQ(aberto, QDir(platform::dataDir()).filePath(kPastaAnexos + QStringLiteral("/laudo.txt")));
    EXPECT_EQ(area.abertos, QStringList{aberto});
    QFile f(aberto);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("conteudo do laudo"));
    // above the size of the settings: refused, the row keeps what it had
    platform::Settings::setValue(kGrupoAnexos, kChaveTamanhoAnexo, 0);
    EXPECT_FALSE(e.Anexar(a, origem));
    // Taken out again before the results are checked, because the setting belongs to the program
    // and would otherwise reach later tests.
    platform::Settings::remove(kGrupoAnexos, kChaveTamanhoAnexo);
    EXPECT_TRUE(caixas.last().text.contains(QStringLiteral("Escolha um arquivo menor"))) << caixas.last().text.toStdString();
    EXPECT_EQ(Texto(QStringLiteral("SELECT nome_arquivo FROM ") + e.Tabela(kAnexos)), QStringLiteral("../../fora/laudo.txt"));
    // A line with nothing attached yet gives back an empty path.
    EXPECT_TRUE(e.AbrirAnexo(e.IncluirAnexo()).isEmpty());
}

// An attachment that cannot be written to the attachments' folder (the disk takes only some of it,
// here the file-size limit; a folder stands under its name) is refused naming the file and what to
// check, and nothing is opened: a cut file is never shown as the attachment.
TEST_F(OrdemServico, AnexoQueNaoPodeSerGravadoNaoEAberto)
{
    QTemporaryDir dir;
    const QString origem = dir.filePath(QStringLiteral("laudo_grande.txt"));
    {
        QFile f(origem);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // 4000 bytes against the limit of 1024 set in the first case, so the write begins and then
        // fails partway, which is how a full disk behaves.
        f.write(QByteArray(4000, 'L'));
    }
    EdicaoOs e(Banco(), 1);
    e.Iniciar({});
    const int a = e.IncluirAnexo();
    ASSERT_TRUE(e.Anexar(a, origem));
    const QString caminho = QDir(platform::dataDir()).filePath(kPastaAnexos + QStringLiteral("/laudo_grande.txt"));
    // Two ways for the write to fail: not enough room for the content, and a folder standing where
    // the file should go.
    const struct {
        const char* nome;
        rlim_t limite;  // 0: none
        bool pasta;     // a folder under the file's name
    } casos[] = {{"disco cheio", 1024, false}, {"pasta no lugar do arquivo", 0, true}};
    AreaGravada area;
    relatorios::setAreaTrabalho(&area);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // Removes whatever the previous case left, a file by the first call or a folder by the
        // second, then makes sure that the attachments' folder itself exists.
        QFile::remove(caminho);
        QDir(caminho).removeRecursively();
        QDir().mkpath(QFileInfo(caminho).absolutePath());
        if (c.pasta) {
            ASSERT_TRUE(QDir().mkpath(caminho));
        } else {
            QFile f(caminho);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            // An earlier copy under the same name. It has to survive the failed write unchanged,
            // so the new content may only take its place once it has been written completely.
            f.write("anterior");
        }
        QString erro;
        try {
            // The limit lives inside the try block, so it is gone by the time the exception is
            // caught and the checks below can read and write files normally. It is optional
            // because the case with the folder needs none.
            std::optional<qvrtest::DiscoCheio> cheio;
            if (c.limite) cheio.emplace(c.limite);
            e.AbrirAnexo(a);
            ADD_FAILURE() << "aberto";
        } catch (const std::exception& x) {
            erro = QString::fromUtf8(x.what());
        }
        EXPECT_EQ(erro, QStringLiteral("Não foi possível gravar o arquivo %1. Verifique se a pasta existe, se há permissão de "
                                       "gravação nela e espaço livre no disco.")
                            .arg(caminho));
        // Nothing has reached the desktop in either case: the file is opened only after it has
        // been written in full.
        EXPECT_TRUE(area.abertos.isEmpty());
        if (!c.pasta) {
            QFile f(caminho);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), QByteArray("anterior"));
        }
    }
    relatorios::setAreaTrabalho(nullptr);
    QDir(caminho).removeRecursively();
    QFile::remove(caminho);
}

TEST_F(OrdemServico, VeiculosDoClienteComOCodigoLigado)
{
    // One vehicle for each of two customers. With a code of 0, no customer chosen, the list is not
    // narrowed and returns both.
    Executar(QStringLiteral("INSERT INTO veiculos (placa, codigo_cliente) VALUES ('AAA1111', 1), ('BBB2222', 2)"));
    ASSERT_EQ(VeiculosDoCliente(Banco(), 1).size(), 1u);
    EXPECT_EQ(VeiculosDoCliente(Banco(), 1)[0].placa, QStringLiteral("AAA1111"));
    EXPECT_EQ(VeiculosDoCliente(Banco(), 0).size(), 2u);
}

}  // namespace teste_ordens_servico

namespace teste_ordens_servico {

// A budget brought into the order: its products at the budget's own prices (a kit priced by the
// product look-up) and its services, each line keeping its budget row; the customer and seller
// taken; another customer's budget, or one no longer open, refused; without a customer every
// customer's open budget is offered.
TEST_F(OrdemServico, ImportaOrcamentoAbertoComOsPrecosDoOrcamentoEOKitPeloCadastro)
{
    // Budget 501 is the customer's own: product 101 at 1 and 1.50, unlike the 5 and 6 in the
    // product table, a blank line, product 102 as a kit, and one service. Budget 502 belongs to
    // customer 2 and has a single product. The price difference is what tells whose prices a line
    // was given.
    Executar(QStringLiteral(
        "DELETE FROM orcamentos3 WHERE numero IN (501, 502); DELETE FROM orcamentos2 WHERE numero IN (501, 502); "
        "DELETE FROM orcamentos1 WHERE numero IN (501, 502);"
        "INSERT INTO clientes (codigo, nome, pessoa, ativo) VALUES (2, 'BIA', 'F', true);"
        "UPDATE produtos SET preco_vista = 5, preco_prazo = 6, estoque = 100 WHERE codigo IN (101, 102);"
        "INSERT INTO orcamentos1 (numero, codigo_cliente, nome_cliente, codigo_vendedor, nome_vendedor, lancado, venda, "
        "emissao, qtd_dias_validade_precos) VALUES (501, 1, 'ANA', 1, 'JOAO', 'S', 'N', '2026-03-09', 7), (502, 2, 'BIA', "
        "1, 'JOAO', 'S', 'N', '2026-03-09', 7);"
        "INSERT INTO orcamentos2 (numero, codigo_produto, nome_produto, un, tipo, qtd, valor_un_vista, valor_total_vista, "
        "valor_un_prazo, valor_total_prazo, custo_un) VALUES (501, 101, 'CAFE DO ORCAMENTO', 'UN', 'P', 3, 1, 3, 1.5, 4.5, "
        "0.5), (501, NULL, NULL, NULL, NULL, 1, 0, 0, 0, 0, 0), (501, 102, 'KIT', 'UN', 'K', 2, 1, 2, 1, 2, 0), (502, 101, "
        "'CAFE', 'UN', 'P', 1, 1, 1, 1, 1, 0);"
        "INSERT INTO orcamentos3 (numero, codigo_servico, nome_servico, qtd, valor_un, valor_total) VALUES (501, 1, "
        "'INSTALACAO', 2, 25, 50)"));
    EdicaoOs e(Banco(), 1);
    e.Iniciar({QStringLiteral("MARIA"), QString(), QString(), 0});
    // no customer yet: every customer's open budget
    QList<int> oferecidos;
    // The two budgets were issued on 2026-03-09 with 7 days of validity, so both are offered on
    // the 10th and neither on the 20th.
    for (const auto& o : e.OrcamentosParaImportar(kHoje)) oferecidos << o.numero;
    EXPECT_EQ(oferecidos, (QList<int>{501, 502}));
    EXPECT_TRUE(e.OrcamentosParaImportar(QDate(2026, 3, 20)).empty());  // past their validity
    e.DefinirCliente(QStringLiteral("1"));
    // Once customer 1 is set, the budget of customer 2 is refused with a message and no lines are
    // added. A budget of the right customer is refused in the same way when its validity has
    // passed.
    EXPECT_EQ(e.ImportarOrcamento(502, kHoje), 0);
    EXPECT_EQ(caixas.last().text, QStringLiteral("O orçamento nº 502 não está em aberto para este cliente."));
    EXPECT_EQ(e.ImportarOrcamento(501, QDate(2026, 3, 20)), 0);
    caixas.answer(true);  // the products
    caixas.answer(true);  // the services
    // Counts the lines brought in: two products and one service. The blank line of the budget is
    // left behind.
    EXPECT_EQ(e.ImportarOrcamento(501, kHoje), 3);
    EXPECT_EQ(caixas.shown().at(caixas.count() - 2).text,
              QStringLiteral("Deseja realmente puxar os produtos do orçamento  nº:501?"));
    EXPECT_EQ(caixas.last().text, QStringLiteral("Deseja realmente puxar os serviços do Orçamento nº501 ?"));
    // Product 101 keeps the budget's name and prices, 3 * 1 = 3.00 and 3 * 1.50 = 4.50. The kit
    // takes its name and prices from the product table, 2 * 5 = 10.00 and 2 * 6 = 12.00. Both keep
    // the key of the budget line they came from.
    EXPECT_EQ(Texto(QStringLiteral("SELECT string_agg(codigo_produto || '|' || nome_produto || '|' || qtd::numeric(14,3) || "
                                   "'|' || valor_un_vista || '|' || valor_total_vista || '|' || valor_total_prazo || '|' || "
                                   "(pk_orcamentos2 IS NOT NULL) || '|' || numero_orcamentos1, ',' ORDER BY pk) FROM ") +
                    e.Tabela(kProdutos)),
              QStringLiteral("101|CAFE DO ORCAMENTO|3.000|1.00|3.00|4.50|true|501,102|") +
                  Texto(QStringLiteral("SELECT nome FROM produtos WHERE codigo = 102")) +
                  QStringLiteral("|2.000|5.00|10.00|12.00|true|501"));
    EXPECT_EQ(Texto(QStringLiteral("SELECT codigo_servico || '|' || nome_servico || '|' || qtd::numeric(14,3) || '|' || "
                                   "valor_servico || '|' || valor_total || '|' || numero_orcamentos1 FROM ") +
                    e.Tabela(kServicos)),
              QStringLiteral("1|INSTALACAO|2.000|25.00|50.00|501"));
    // The seller came with the budget. The totals are 3 + 10 + 50 = 63 in cash and 4.50 + 12 + 50
    // = 66.50 on credit.
    EXPECT_EQ(Texto(QStringLiteral("SELECT codigo_vendedor || '|' || nome_vendedor || '|' || total_vista || '|' || "
                                   "total_prazo FROM ") +
                    e.Tabela(kCabecalho)),
              QStringLiteral("1|JOAO|63.00|66.50"));
    // the budget is not changed
    EXPECT_EQ(Texto(QStringLiteral("SELECT lancado || venda FROM orcamentos1 WHERE numero = 501")), QStringLiteral("SN"));
    // another customer's budget on an order without one: the customer taken; No to both lines
    EdicaoOs outra(Banco(), 1);
    // Starting a new order on the same station replaces the draft, so the lines of budget 501 are
    // gone; the count of 0 products further down depends on that.
    outra.Iniciar({QStringLiteral("MARIA"), QString(), QString(), 0});
    caixas.answer(false);
    // No lines were taken, so the result is 0, yet the customer was still filled in from the
    // budget because the order had none. One answer is enough since this budget has no services to
    // ask about.
    EXPECT_EQ(outra.ImportarOrcamento(502, kHoje), 0);
    EXPECT_EQ(Texto(QStringLiteral("SELECT codigo_cliente || '|' || nome_cliente FROM ") + outra.Tabela(kCabecalho)),
              QStringLiteral("2|BIA"));
    EXPECT_EQ(Contar(QStringLiteral("SELECT count(*) FROM ") + outra.Tabela(kProdutos)), 0);
    // the walk-in customer (code 0) sees every budget; another customer's is taken only on Yes, and
    // the budget's name comes with its products
    caixas.answer(false);  // keep the customer
    // The answers are given in the order of the questions: first whether to change the customer,
    // then whether to bring the products.
    caixas.answer(true);   // the products
    Executar(QStringLiteral("UPDATE %1 SET codigo_cliente = 0, nome_cliente = 'AVULSO'").arg(outra.Tabela(kCabecalho)));
    EXPECT_EQ(outra.ImportarOrcamento(502, kHoje), 1);
    EXPECT_EQ(caixas.shown().at(caixas.count() - 2).text,
              QStringLiteral("O cliente não é o mesmo do orçamento, deseja alterar?"));
    // The code stays 0 because the change of customer was declined, while the name became BIA with
    // the products.
    EXPECT_EQ(Texto(QStringLiteral("SELECT codigo_cliente || '|' || nome_cliente FROM ") + outra.Tabela(kCabecalho)),
              QStringLiteral("0|BIA"));
}

// A budget pulled into a reopened order (its questions answered, a kit among its products) whose
// commit's answer is lost: with the connection made again the pull is found written and told done;
// not made again, the clerk reads that whether its lines were written is not known, and the budget
// pulled again once the server answers is found and written no second time. Each line once, the
// order's totals with them.
TEST_F(OrdemServico, OrcamentoPuxadoNaReabertaComARespostaPerdidaNaoDobra)
{
    ordemPostada("0", "0");
    // The order gets the budget's own customer and seller, so the only questions are the two about
    // products and services. The budget brings 2 of product 101 at 1 and 1.50, a kit priced from
    // the product table at 5 and 6, and a service of 25.
    Executar(QStringLiteral(
        "UPDATE os1 SET codigo_cliente = 1, nome_cliente = 'ANA', codigo_vendedor = 1, nome_vendedor = 'JOAO' WHERE numero "
        "= 70;"
        "UPDATE produtos SET preco_vista = 5, preco_prazo = 6, estoque = 100 WHERE codigo IN (101, 102);"
        "DELETE FROM orcamentos3 WHERE numero = 503; DELETE FROM orcamentos2 WHERE numero = 503; DELETE FROM orcamentos1 "
        "WHERE numero = 503;"
        "INSERT INTO orcamentos1 (numero, codigo_cliente, nome_cliente, codigo_vendedor, nome_vendedor, lancado, venda, "
        "emissao, qtd_dias_validade_precos) VALUES (503, 1, 'ANA', 1, 'JOAO', 'S', 'N', '2026-03-09', 7);"
        "INSERT INTO orcamentos2 (numero, codigo_produto, nome_produto, un, tipo, qtd, valor_un_vista, valor_total_vista, "
        "valor_un_prazo, valor_total_prazo, custo_un) VALUES (503, 101, 'CAFE', 'UN', 'P', 2, 1, 2, 1.5, 3, 0.5), (503, "
        "102, 'KIT', 'UN', 'K', 1, 1, 1, 1, 1, 0);"
        "INSERT INTO orcamentos3 (numero, codigo_servico, nome_servico, qtd, valor_un, valor_total) VALUES (503, 1, "
        "'INSTALACAO', 1, 25, 25)"));
    qvrtest::ProxyCommit proxy;
    for (const bool volta : {true, false}) {
        SCOPED_TRACE(volta ? "conexão refeita" : "conexão não refeita");
        // Takes out the lines of the previous round and puts the totals back at 40 and 42, so both
        // rounds are checked against the same figures.
        Executar(QStringLiteral("DELETE FROM os2 WHERE numero_orcamentos1 = 503; DELETE FROM os3 WHERE numero_orcamentos1 = "
                                "503; UPDATE os1 SET total_vista = 40, total_prazo = 42 WHERE numero = 70"));
        caixas.clear();
        const int cortes = proxy.Cortes();
        proxy.ComConexao(QStringLiteral("os_orcamento_incerto"), [&](QSqlDatabase db) {
            EdicaoOs e(db, 1, 70);
            caixas.answer(true);  // the products
            caixas.answer(true);  // the services
            proxy.CortarProximoCommit();
            // Reconnection is refused only from the moment of the cut, so the statements before
            // the commit run normally. In the other round the program can connect again and look
            // up what happened.
            if (!volta) proxy.RecusarLigacoesAoCortar();
            int n = 0;
            EXPECT_NO_THROW(n = e.ImportarOrcamento(503, kHoje));
            proxy.RecusarLigacoes(false);
            EXPECT_EQ(proxy.Cortes(), cortes + 1);
            if (volta) {
                // The connection came back, the lines were found written, and the result is the
                // same as without the lost reply: 3 lines and no box beyond the two questions.
                EXPECT_EQ(n, 3);
                EXPECT_EQ(caixas.count(), 2);
                // Leaves only the lambda; the checks of the order's lines and totals after it
                // apply to both rounds.
                return;
            }
            // -1 stands for an outcome that is not known, apart from 0, which means that nothing
            // was written by this call.
            EXPECT_EQ(n, -1);
            ASSERT_EQ(caixas.count(), 3);
            // Only the part up to the first carriage return is compared, because the rest of the
            // box is not fixed by this test.
            EXPECT_EQ(caixas.last().text.section(u'\r', 0, 0),
                      QStringLiteral("A conexão com o banco de dados caiu enquanto o orçamento nº 503 era puxado para a ordem "
                                     "de serviço nº 70 e não pôde ser refeita: não se sabe se as linhas dele foram gravadas. "
                                     "Puxado de novo, ele é procurado antes e não é gravado duas vezes. Confira as linhas da "
                                     "ordem de serviço antes de puxar o orçamento de novo."));
            // pulled again once the server answers
            EXPECT_NO_THROW(n = e.ImportarOrcamento(503, kHoje));
            // Pulled again, the earlier write is found before anything is asked: one box is added,
            // the message, and no answer is used up. The result is 0 since this call wrote no
            // lines.
            EXPECT_EQ(n, 0);
            EXPECT_EQ(caixas.count(), 4);
            EXPECT_EQ(caixas.last().text,
                      QStringLiteral("O orçamento nº 503 já tinha sido puxado para a ordem de serviço: a gravação que ficou "
                                     "sem resposta foi concluída e não foi feita de novo. Confira as linhas da ordem de "
                                     "serviço."));
        });
        EXPECT_EQ(Texto(QStringLiteral("SELECT string_agg(codigo_produto || '|' || qtd::numeric(14,3) || '|' || "
                                       "valor_total_vista || '|' || valor_total_prazo, ',' ORDER BY pk) FROM os2 WHERE "
                                       "numero = 70 AND numero_orcamentos1 = 503")),
                  QStringLiteral("101|2.000|2.00|3.00,102|1.000|5.00|6.00"));
        EXPECT_EQ(Texto(QStringLiteral("SELECT string_agg(codigo_servico || '|' || valor_total, ',' ORDER BY pk) FROM os3 WHERE "
                                       "numero = 70 AND numero_orcamentos1 = 503")),
                  QStringLiteral("1|25.00"));
        // Each line counted once: 40 + 2 + 5 + 25 = 72 in cash and 42 + 3 + 6 + 25 = 76 on credit.
        // A second writing would give 104 and 110.
        EXPECT_EQ(Texto(QStringLiteral("SELECT total_vista || '|' || total_prazo FROM os1 WHERE numero = 70")),
                  QStringLiteral("72.00|76.00"));
    }
}

// A budget whose finalisation took its stock, pulled into an order (twice, as the clerk may) beside
// the order's own product and into a second order, the first order sold at the counter, the sale
// reversed, sold and reversed again, and the budget then finalised and reversed in its maintenance:
// the stock is exact at each step. The sale takes the order's own line and the budget's second
// copy, never the goods the budget holds (the budget's first copy), closes the budget with the
// order, and its reversal gives back what it took, opening both again. While the budget is sold the
// second order's copy is its own goods.
TEST_F(OrdemServico, OrcamentoQueTirouOEstoqueVendidoPelaOrdemNaoSaiDuasVezes)
{
    namespace orc = orders::orcamentos;
    Ajustes(1, true, true, false);
    // Budget 504 holds 2 of product 101 and 3 of product 102. Order 71 has one line of its own, 1
    // of product 101. Order 72 copies the header of 71 and has no lines, so all it will hold is
    // its copy of the budget.
    Executar(QStringLiteral(
        "UPDATE produtos SET preco_vista = 5, preco_prazo = 6;"
        "INSERT INTO orcamentos1 (numero, codigo_cliente, nome_cliente, codigo_vendedor, nome_vendedor, lancado, venda, "
        "emissao, qtd_dias_validade_precos, total_vista, total_prazo) VALUES (504, 1, 'ANA', 1, 'JOAO', 'N', 'N', "
        "'2026-03-09', 7, 19, 28.5);"
        "INSERT INTO orcamentos2 (numero, codigo_produto, nome_produto, un, tipo, qtd, valor_un_vista, valor_total_vista, "
        "valor_un_prazo, valor_total_prazo, custo_un) VALUES (504, 101, 'CAFE', 'UN', 'P', 2, 5, 10, 6, 12, 1), (504, 102, "
        "'ACUCAR', 'KG', 'P', 3, 3, 9, 5.5, 16.5, 1);"
        "INSERT INTO os1 (numero, codigo_cliente, nome_cliente, codigo_vendedor, nome_vendedor, lancado, venda, "
        "codigo_situacao, dinheiro, cartao, total_vista, total_prazo) VALUES (71, 1, 'ANA', 1, 'JOAO', 'S', 'N', 3, 0, 0, "
        "5, 6);"
        "INSERT INTO os1 (numero, codigo_cliente, nome_cliente, codigo_vendedor, nome_vendedor, lancado, venda, "
        "codigo_situacao, dinheiro, cartao, total_vista, total_prazo) SELECT 72, codigo_cliente, nome_cliente, "
        "codigo_vendedor, nome_vendedor, lancado, venda, codigo_situacao, 0, 0, 0, 0 FROM os1 WHERE numero = 71;"
        "INSERT INTO os2 (numero, codigo_produto, nome_produto, un, qtd, valor_un_vista, valor_total_vista, valor_un_prazo, "
        "valor_total_prazo) VALUES (71, 101, 'CAFE', 'UN', 1, 5, 5, 6, 6)"));
    const int caixa = abrirCaixa();
    const UFuncoesVendas::TabelasVenda t(1);
    ASSERT_TRUE(UFuncoesVendas::CriarTabelas(t, Banco()).isEmpty());
    UFuncoesVendas::LimparTabelasTMP(t, Banco());
    // The stock of both products as one text, so each step below is checked with a single
    // comparison. It starts from 100 and 50.
    const auto estoque = [] {
        return Texto(QStringLiteral("SELECT string_agg(codigo || ':' || estoque::numeric(10,2), ' ' ORDER BY codigo) FROM "
                                    "produtos WHERE codigo IN (101, 102)"));
    };
    // the budget's and the order's state: lancado, venda, the sale that took them, the order's status
    const auto origens = [] {
        return Texto(QStringLiteral("SELECT (SELECT lancado || venda || ':' || COALESCE(numero_venda::text, '-') FROM "
                                    "orcamentos1 WHERE numero = 504) || '|' || (SELECT venda || ':' || "
                                    "COALESCE(numero_venda::text, '-') || ':' || codigo_situacao FROM os1 WHERE numero = 71)"));
    };
    // Built by a lambda called on the spot so that the session can be const, since the same one is
    // used for finalising and reversing the budget.
    const orc::SessaoOrcamento so = [] {
        orc::SessaoOrcamento x;
        x.estacao = 1;
        x.hoje = kHoje;
        return x;
    }();
    const orc::ConfigOrcamento cfg = orc::ConfigOrcamento::Ler(Banco(), 1);
    // Answers the questions of the budget functions, which receive it as an argument. It is
    // separate from caixas, which answers for the order and the sale, so the two sequences of
    // answers do not mix.
    platform::InterlocutorRoteiro quem;
    quem.responder(true);
    ASSERT_TRUE(orc::Finalizar(Banco(), 504, so, cfg, nullptr, quem).ok) << quem.textos().size();
    // Finalising the budget takes its goods: 100 - 2 = 98 and 50 - 3 = 47. From here on these
    // goods are out of stock on the budget's account.
    EXPECT_EQ(estoque(), QStringLiteral("101:98.00 102:47.00"));
    // Order 71 pulls the budget twice and order 72 once. Each pull adds 2 lines, and none moves
    // the stock, because an order only lists goods and the sale is what takes them.
    for (const int os : {71, 71, 72}) {
        EdicaoOs e(Banco(), 1, os);
        caixas.answer(true);  // the products
        EXPECT_EQ(e.ImportarOrcamento(504, kHoje), 2);
    }
    EXPECT_EQ(estoque(), QStringLiteral("101:98.00 102:47.00"));
    // the order pulled into the station's sale; its lines as code:qty:from the budget:budget
    const auto puxar = [&](int os) {
        // Empties the station's sale, pulls the order into it and returns the lines. The third
        // part of each line tells whether it stands for goods the budget has already taken out,
        // which the sale must then not take again.
        UFuncoesVendas::LimparTabelasTMP(t, Banco());
        TelaVenda::VendaAberta v(Banco(), 1);
        EXPECT_TRUE(v.Abrir());
        v.IniciarVenda(false);
        for (int i = 0; i < 4; ++i) caixas.answer(true);
        EXPECT_TRUE(TelaVenda::PuxarOrdemServico(v, os));
        return Texto(QStringLiteral("SELECT string_agg(codigo_produto || ':' || qtd::numeric(10,2) || ':' || "
                                    "COALESCE(puxou_orcamento, false) || ':' || COALESCE(numero_orcamentos1, 0), ' ' ORDER "
                                    "BY pk) FROM %1")
                         .arg(t.vendas2));
    };
    // Sold and reversed twice, so that the second sale starts from what a reversal leaves behind
    // and not from fresh data.
    for (int vez = 1; vez <= 2; ++vez) {
        SCOPED_TRACE(vez);
        // the order's own line, the budget's two copies, the first one the budget's goods
        EXPECT_EQ(puxar(71), QStringLiteral("101:1.00:false:0 101:2.00:true:504 102:3.00:true:504 101:2.00:false:0 "
                                            "102:3.00:false:0"));
        // Pays the exact total in cash with no change, which lets the sale be posted without the
        // payment screen.
        Executar(QStringLiteral("UPDATE %1 SET dinheiro = total, troco = 0").arg(t.vendas1));
        UFuncoesVendas::PedidoLancamento p;
        p.estacao = 1;
        p.numeroCaixa = caixa;
        p.usuario = QStringLiteral("MARIA");
        // Qualified because the service orders have a Lancar of their own that is visible here
        // through the using-directive.
        const auto r = UFuncoesVendas::Lancar(Banco(), p);
        ASSERT_TRUE(r.lancado) << r.mensagem.toStdString();
        // The sale takes the order's own 1 and the second copy's 2 of product 101, 98 - 3 = 95,
        // and the second copy's 3 of product 102, 47 - 3 = 44. The first copy is left out since
        // the budget took those goods already.
        EXPECT_EQ(estoque(), QStringLiteral("101:95.00 102:44.00"));
        // Budget and order both carry the number of the sale that closed them. In the second round
        // the budget shows lancado N and the order status 1, because that is how the first
        // reversal left them.
        EXPECT_EQ(origens(), QStringLiteral("%1S:%2|S:%2:%3")
                                .arg(vez == 1 ? QStringLiteral("S") : QStringLiteral("N"))
                                .arg(r.numero)
                                .arg(vez == 1 ? 3 : 1));
        // the other order that holds the budget: its goods went with this sale, its copy is its own
        EXPECT_EQ(puxar(72), QStringLiteral("101:2.00:false:0 102:3.00:false:0"));
        UFuncoesVendas::LimparTabelasTMP(t, Banco());
        UFuncoesVendas::PedidoEstorno pe;
        pe.numero = r.numero;
        pe.estacao = 1;
        pe.numeroCaixa = caixa;
        pe.usuario = QStringLiteral("MARIA");
        ASSERT_TRUE(UFuncoesVendas::Estornar(Banco(), pe).estornado);
        // The reversal returns what the sale took and no more: 95 + 3 = 98 and 44 + 3 = 47. The
        // goods of the budget's own finalisation stay out of stock, since the budget still holds
        // them.
        EXPECT_EQ(estoque(), QStringLiteral("101:98.00 102:47.00"));
        EXPECT_EQ(origens(), QStringLiteral("NN:-|N:-:1"));
    }
    // the budget still holds its goods: finalised again it takes nothing, reversed it gives them back
    quem.responder(true);
    // The reversal left the budget as not finalised, but its goods were never put back. Finalising
    // it again must therefore take nothing, or product 101 would fall to 96.
    ASSERT_TRUE(orc::Finalizar(Banco(), 504, so, cfg, nullptr, quem).ok);
    EXPECT_EQ(estoque(), QStringLiteral("101:98.00 102:47.00"));
    quem.responder(true);
    ASSERT_TRUE(orc::Estornar(Banco(), 504, so, cfg, quem).ok);
    // Reversing the budget itself returns its 2 and 3, and the stock is back at the 100 and 50 it
    // started with.
    EXPECT_EQ(estoque(), QStringLiteral("101:100.00 102:50.00"));
}

// An order's line taken at the counter as the budget's goods, and the budget then reversed, its
// quantity raised and finalised again before the sale is paid: the sale would close a budget that
// now holds more than the line sells, its extra stock gone for good. It is refused; pulled again,
// the line is the order's own and takes its stock, and the budget stays open with what it holds.
TEST_F(OrdemServico, OrcamentoAlteradoDepoisDaOrdemPuxadaRecusaAVenda)
{
    namespace orc = orders::orcamentos;
    Ajustes(1, true, true, false);
    // Budget 505 holds 2 of product 101, and order 73 has no lines of its own, so everything it
    // sells comes from the budget.
    Executar(QStringLiteral(
        "INSERT INTO orcamentos1 (numero, codigo_cliente, nome_cliente, codigo_vendedor, nome_vendedor, lancado, venda, "
        "emissao, qtd_dias_validade_precos, total_vista, total_prazo) VALUES (505, 1, 'ANA', 1, 'JOAO', 'N', 'N', "
        "'2026-03-09', 7, 10, 12);"
        "INSERT INTO orcamentos2 (numero, codigo_produto, nome_produto, un, tipo, qtd, valor_un_vista, valor_total_vista, "
        "valor_un_prazo, valor_total_prazo, custo_un) VALUES (505, 101, 'CAFE', 'UN', 'P', 2, 5, 10, 6, 12, 1);"
        "INSERT INTO os1 (numero, codigo_cliente, nome_cliente, codigo_vendedor, nome_vendedor, lancado, venda, "
        "codigo_situacao, dinheiro, cartao, total_vista, total_prazo) VALUES (73, 1, 'ANA', 1, 'JOAO', 'S', 'N', 3, 0, 0, "
        "0, 0)"));
    const int caixa = abrirCaixa();
    const UFuncoesVendas::TabelasVenda t(1);
    ASSERT_TRUE(UFuncoesVendas::CriarTabelas(t, Banco()).isEmpty());
    UFuncoesVendas::LimparTabelasTMP(t, Banco());
    // The stock of product 101, the budget's lancado and venda, and whether the order is sold.
    const auto estado = [] {
        return Texto(QStringLiteral("SELECT (SELECT estoque::numeric(10,2) FROM produtos WHERE codigo = 101) || '|' || "
                                    "(SELECT lancado || venda FROM orcamentos1 WHERE numero = 505) || '|' || (SELECT "
                                    "COALESCE(venda, 'N') FROM os1 WHERE numero = 73)"));
    };
    orc::SessaoOrcamento so;
    so.estacao = 1;
    so.hoje = kHoje;
    const orc::ConfigOrcamento cfg = orc::ConfigOrcamento::Ler(Banco(), 1);
    platform::InterlocutorRoteiro quem;
    quem.responder(true);
    ASSERT_TRUE(orc::Finalizar(Banco(), 505, so, cfg, nullptr, quem).ok);
    {
        EdicaoOs e(Banco(), 1, 73);
        caixas.answer(true);  // the products
        ASSERT_EQ(e.ImportarOrcamento(505, kHoje), 1);
    }
    // Only the budget's finalisation has moved the stock, 100 - 2 = 98; pulling it into the order
    // took nothing more.
    EXPECT_EQ(estado(), QStringLiteral("98.00|SN|N"));
    // Pulls the order into the sale, optionally changes the budget while the sale is open, pays
    // and posts. It returns the lines as pulled together with the outcome, so both are checked in
    // one comparison.
    const auto lancar = [&](bool mudarOrcamento) {
        UFuncoesVendas::LimparTabelasTMP(t, Banco());
        TelaVenda::VendaAberta v(Banco(), 1);
        EXPECT_TRUE(v.Abrir());
        v.IniciarVenda(false);
        for (int i = 0; i < 4; ++i) caixas.answer(true);
        EXPECT_TRUE(TelaVenda::PuxarOrdemServico(v, 73));
        const QString linhas =
            Texto(QStringLiteral("SELECT string_agg(codigo_produto || ':' || qtd::numeric(10,2) || ':' || "
                                 "COALESCE(puxou_orcamento, false), ' ' ORDER BY pk) FROM %1")
                      .arg(t.vendas2));
        // Reversing gives the 2 back, 98 + 2 = 100. With the quantity raised to 5 the new
        // finalisation takes 100 - 5 = 95, while the open sale still holds a line for 2.
        if (mudarOrcamento) {
            // in the budgets' maintenance, while the sale waits for its payment
            quem.responder(true);
            EXPECT_TRUE(orc::Estornar(Banco(), 505, so, cfg, quem).ok);
            Executar(QStringLiteral("UPDATE orcamentos2 SET qtd = 5, valor_total_vista = 25, valor_total_prazo = 30 WHERE "
                                    "numero = 505"));
            quem.responder(true);
            EXPECT_TRUE(orc::Finalizar(Banco(), 505, so, cfg, nullptr, quem).ok);
        }
        Executar(QStringLiteral("UPDATE %1 SET dinheiro = total, troco = 0").arg(t.vendas1));
        UFuncoesVendas::PedidoLancamento p;
        p.estacao = 1;
        p.numeroCaixa = caixa;
        p.usuario = QStringLiteral("MARIA");
        // what the payment hands over of what the screen pulled
        p.versoesOrcamentos = v.Cabecalho().versoesOrcamentos;
        p.versoesOrdens = v.Cabecalho().versoesOrdens;
        const auto r = UFuncoesVendas::Lancar(Banco(), p);
        return linhas + QLatin1Char('|') + (r.lancado ? QStringLiteral("lançada") : r.mensagem);
    };
    EXPECT_EQ(lancar(true), QStringLiteral("101:2.00:true|O orçamento nº 505 foi alterado em outra estação depois que "
                                           "esta venda o puxou: puxe-o de novo."));
    // The refused sale moved nothing: 95 is the budget's own finalisation, and the order is still
    // unsold.
    EXPECT_EQ(estado(), QStringLiteral("95.00|SN|N"));
    // Pulled again, the line of 2 no longer matches the 5 the budget holds, so it is marked as the
    // order's own goods and the sale goes through.
    EXPECT_EQ(lancar(false), QStringLiteral("101:2.00:false|lançada"));
    // The sale takes its 2 from stock, 95 - 2 = 93. The budget stays finalised and unsold, still
    // holding its 5, and only the order is closed.
    EXPECT_EQ(estado(), QStringLiteral("93.00|SN|S"));
}

// A typed plate or fleet code: a registered vehicle fills the order; an unknown one kept on Yes,
// cleared on No. The order's technician by its code; the charge choice with its reason.
TEST_F(OrdemServico, VeiculoPelaPlacaOuFrotaMecanicoECobranca)
{
    Executar(QStringLiteral("INSERT INTO veiculos (codigo, placa, km, modelo, frota, codigo_cliente) VALUES (40, 'AAA1111', "
                            "5000, 'GOL', 'F1', 1)"));
    EdicaoOs e(Banco(), 1);
    e.Iniciar({QStringLiteral("MARIA"), QString(), QString(), 0});
    // The plate is found although it was typed in small letters and is stored in capitals. The
    // vehicle brings its mileage, model and fleet code, and also its owner as the customer of the
    // order.
    EXPECT_TRUE(e.DefinirPlaca(QStringLiteral("aaa1111")));
    EXPECT_EQ(Texto(QStringLiteral("SELECT codigo_veiculo || '|' || placa_veiculo || '|' || km || '|' || modelo || '|' || "
                                   "frota || '|' || codigo_cliente || '|' || nome_cliente FROM ") +
                    e.Tabela(kCabecalho)),
              QStringLiteral("40|AAA1111|5000.00|GOL|F1|1|ANA"));
    caixas.answer(true);
    // An unknown plate accepted with Yes stays on the order with vehicle code 0, so the code of
    // the vehicle found before must not remain next to a plate that is not its own.
    EXPECT_TRUE(e.DefinirPlaca(QStringLiteral("ZZZ9999")));
    EXPECT_EQ(caixas.last().text, QStringLiteral("Veiculo não encontrado!\rDeseja Continuar?"));
    EXPECT_EQ(Texto(QStringLiteral("SELECT codigo_veiculo || '|' || placa_veiculo FROM ") + e.Tabela(kCabecalho)),
              QStringLiteral("0|ZZZ9999"));
    caixas.answer(false);
    // With No the plate is cleared as well, and a second box says that the code was not found.
    EXPECT_FALSE(e.DefinirPlaca(QStringLiteral("YYY8888")));
    EXPECT_EQ(caixas.last().text, QStringLiteral("Código não encontrado!"));
    EXPECT_EQ(Texto(QStringLiteral("SELECT COALESCE(placa_veiculo, '-') FROM ") + e.Tabela(kCabecalho)), QStringLiteral("-"));
    // by the fleet code, its plate comes too
    EXPECT_TRUE(e.DefinirFrota(QStringLiteral("f1")));
    EXPECT_EQ(Texto(QStringLiteral("SELECT codigo_veiculo || '|' || placa_veiculo || '|' || frota FROM ") + e.Tabela(kCabecalho)),
              QStringLiteral("40|AAA1111|F1"));
    // An empty plate finds nothing, so the result is false. It clears the vehicle's code, plate
    // and fleet together, so that no part of the former vehicle is left.
    EXPECT_FALSE(e.DefinirPlaca(QString()));
    EXPECT_EQ(Texto(QStringLiteral("SELECT codigo_veiculo || '|' || COALESCE(placa_veiculo, '-') || '|' || COALESCE(frota, "
                                   "'-') FROM ") +
                    e.Tabela(kCabecalho)),
              QStringLiteral("0|-|-"));
    // the order's technician and the charge
    Executar(QStringLiteral("DELETE FROM mecanico; INSERT INTO mecanico (codigo, nome) VALUES (7, 'PEDRO')"));
    EXPECT_TRUE(e.DefinirMecanico(QStringLiteral("7")));
    EXPECT_FALSE(e.DefinirMecanico(QStringLiteral("8")));
    EXPECT_EQ(caixas.last().text, QStringLiteral("Código não encontrado!"));
    // Set again after the failed look-up, so that the name read below comes from a successful one.
    EXPECT_TRUE(e.DefinirMecanico(QStringLiteral("7")));
    // false means that the service is not charged, and the reason is kept with it.
    e.DefinirCobranca(false, QStringLiteral("GARANTIA"));
    EXPECT_EQ(Texto(QStringLiteral("SELECT nome_mecanico || '|' || cobrar_pelo_servico || '|' || motivo_nao_cobrar FROM ") +
                    e.Tabela(kCabecalho)),
              QStringLiteral("PEDRO|N|GARANTIA"));
    // A charged service has no reason for not charging: the text passed here is dropped and the
    // earlier one removed.
    e.DefinirCobranca(true, QStringLiteral("GARANTIA"));
    EXPECT_EQ(Texto(QStringLiteral("SELECT cobrar_pelo_servico || '|' || COALESCE(motivo_nao_cobrar, '-') FROM ") +
                    e.Tabela(kCabecalho)),
              QStringLiteral("S|-"));
}

}  // namespace teste_ordens_servico

namespace teste_ordens_servico {

void PrepararResumo()
{
    // The amounts are chosen so that each sum differs from the others: products 20 + 20 = 40 in
    // cash and 22 + 23 = 45 on credit, services 10 + 20 = 30, totals 70 and 75. Only the first and
    // the fifth message are set, so the labels of those between can be checked for not appearing.
    Executar(QStringLiteral(
            "DELETE FROM parametros_os; INSERT INTO parametros_os (estacao, mensagem1, mensagem5) VALUES (1, 'OBRIGADO', "
            "'VOLTE SEMPRE');"
            "UPDATE clientes SET endereco = 'RUA A', numero = '10', bairro = 'CENTRO', cep = '11000-000', nome_cidade = "
            "'SANTOS', nome_estado = 'SP', telefone = '1333334444', celular = '13999998888', pessoa = 'F', cpf = "
            "'12345678909' WHERE codigo = 1;"
            "INSERT INTO os1 (numero, lancado, emissao, hora_emissao, codigo_cliente, nome_cliente, nome_vendedor, total_vista, "
            "total_prazo) VALUES (80, 'S', '2026-03-10', '14:20', 1, 'ANA', 'JOAO', 70, 75);"
            "INSERT INTO os2 (numero, codigo_produto, nome_produto, un, qtd, valor_un_vista, valor_total_vista, "
            "valor_un_prazo, valor_total_prazo) VALUES (80, 101, 'CAFE', 'UN', 2, 10, 20, 11, 22), (80, 102, 'ACUCAR', "
            "'UN', 1, 20, 20, 23, 23);"
            "INSERT INTO os3 (numero, codigo_servico, nome_servico, qtd, valor_servico, valor_total) VALUES (80, 1, "
            "'REVISAO', 1, 10, 10), (80, 2, 'LAVAGEM', 1, 20, 20)"));
}

QStringList TextosResumo(bool qtdServico)
{
    // The setting is written before the report is built, because the report is made from the
    // station's stored settings and takes no argument for it.
    Executar(QStringLiteral("UPDATE parametros_os SET qtd_servico = %1").arg(qtdServico ? "true" : "false"));
    auto r = MontarRelatorioOs(Banco(), 1, 80, true);
    // EXPECT and an early return, since the ASSERT macros can only be used in functions that
    // return nothing.
    EXPECT_NE(r, nullptr);
    if (!r) return {};
    const report::Documento d = report::gerar(*r);
    EXPECT_EQ(d.paginas.size(), 1u);
    QStringList t;
    for (const auto& p : d.paginas) t << p.textos();
    return t;
}

// "Imprimir OS Resumida?" answered Yes: one page holding the block twice, the attendant, the
// customer's address, phone, contact and document, both product sums, the services' sum, the totals
// and the messages (a later message's label only when it says something); without the service
// quantity setting the quantity and unit value of both copies are left out.
TEST_F(OrdemServico, ResumoComDuasViasNaPaginaOsTotaisEAsMensagens)
{
    PrepararResumo();
    const QStringList t = TextosResumo(true);
    // Each text has to be found exactly twice, once for each copy on the page. The count goes by
    // whole text items, so a label counts only when it stands as an item of its own.
    for (const char* texto : {"Atendente:", "JOAO", "14:20", "Contato:", "13999998888", "CPF/CNPJ:", "12345678909",
                              "RUA A, 10, CENTRO, 11000-000, SANTOS - SP", "Total Produtos:", "40,00", "45,00",
                              "Total Serviços:", "30,00", "Total a Vista: 70,00", "Total a Prazo: 75,00", "Observação 1:",
                              "OBRIGADO", "Observação 5:", "VOLTE SEMPRE", "REVISAO"})
        EXPECT_EQ(t.count(QString::fromUtf8(texto)), 2) << texto;
    EXPECT_FALSE(t.contains(QString::fromUtf8("Observação 4:")));
    // With the setting on, the heading stands over products and services in both copies, 2 * 2 =
    // 4. With it off the services lose theirs and 2 are left.
    EXPECT_EQ(t.count(QStringLiteral("QTD")), 4);  // products and services, twice
    const QStringList sem = TextosResumo(false);
    EXPECT_EQ(sem.count(QStringLiteral("QTD")), 2);
    // Whole items are compared, so "Valor Total" does not count as "Valor"; it is counted by
    // itself below and stays in both copies.
    EXPECT_EQ(sem.count(QStringLiteral("Valor")), 0);
    EXPECT_EQ(sem.count(QStringLiteral("Valor Total")), 2);
}

// With no screen the workshop order's units tell and ask through the interlocutor given: the
// editing model's lines and finish, the posting, the status change, the reopened finish and the
// hand-over to the sale; each answer decides what stays.
TEST_F(OrdemServico, SemTelaTudoPassaPeloInterlocutor)
{
    // no vehicle: its registration offer is the vehicle registry's own
    Executar(QStringLiteral("UPDATE parametros_os SET incluir_mecanico = 'N'"));
    // One editing model serves all the cases below, which therefore depend on their order: the
    // customer set in "fim, Não" is still there for "fim, Sim", and after that one has posted the
    // order there is no draft left for the case that expects none.
    EdicaoOs e(Banco(), 1);
    e.Iniciar({QStringLiteral("MARIA"), QString(), QString(), 1});
    Executar(QStringLiteral("UPDATE produtos SET preco_vista = 5, preco_prazo = 6 WHERE codigo = 101"));
    const int p = e.IncluirProduto();
    ASSERT_TRUE(e.DefinirProduto(p, QStringLiteral("101")));
    Executar(QStringLiteral("INSERT INTO os1 (numero, lancado, codigo_situacao) VALUES (1, 'N', 1)"));
    // Gives the model the interlocutor of the current case before it is used, so the texts and
    // answers of one case do not end up with another's.
    const auto com = [&](platform::Interlocutor& q) -> EdicaoOs& {
        e.usarInterlocutor(q);
        return e;
    };
    const auto produtos = [&] { return Texto(QStringLiteral("SELECT count(*) FROM ") + e.Tabela(kProdutos)); };
    const auto sn = [](bool b) { return b ? QStringLiteral("sim") : QStringLiteral("não"); };
    const auto fim = [](EdicaoOs::Fim f) { return QString::number(int(f)); };
    // Each case gives a name, the answers to hand out in sequence, the action, the result expected
    // and the complete list of what was said, each entry starting with its kind: alerta, pergunta,
    // aviso or erro. A box too many or in another order fails the case.
    ConferirCasos({
        {"excluir sem linha", {}, [&](platform::Interlocutor& q) { return sn(com(q).Excluir(kProdutos, 0)); },
         QStringLiteral("não"), {QStringLiteral("alerta:Não a  nenhum registro selecionado!")}},
        {"excluir, Não", {false}, [&](platform::Interlocutor& q) {
             // Kept in a variable so that the deletion is over before the lines are counted: C++
             // does not fix the order in which the two sides of + are evaluated.
             const bool excluido = com(q).Excluir(kProdutos, p);
             return sn(excluido) + u' ' + produtos();
         }, QStringLiteral("não 1"), {QStringLiteral("pergunta:Deseja realmente excluir este registro?")}},
        {"acima do estoque, Não", {false}, [&](platform::Interlocutor& q) {
             return sn(com(q).DefinirQtdProduto(p, Decimal::fromInt(150)));
         }, QStringLiteral("não"),
         {QStringLiteral("pergunta:Quantidade Superior a Disponível no Estoque.Deseja Continuar ?"),
          QStringLiteral("alerta:Quantidade Superior a Disponível no Estoque")}},
        {"fim sem cliente", {}, [&](platform::Interlocutor& q) { return fim(com(q).Finalizar({}, sessao())); },
         fim(EdicaoOs::Fim::FaltaCliente), {QStringLiteral("alerta:Código Do Cliente não informado !")}},
        {"fim, Não", {false}, [&](platform::Interlocutor& q) {
             // Supplies the customer that the case before was refused for, so the finish gets as
             // far as its confirmation. The No there leaves the order typed.
             com(q).DefinirCliente(QStringLiteral("1"));
             return fim(e.Finalizar({}, sessao()));
         }, fim(EdicaoOs::Fim::Descartado), {QStringLiteral("pergunta:Confirma a Ordem de Serviço?")}},
        {"fim, Sim", {true}, [&](platform::Interlocutor& q) {
             int numero = 0;
             // The finish writes the new number into numero, so it has to run before the query
             // that uses it.
             const EdicaoOs::Fim f = com(q).Finalizar({}, sessao(), &numero);
             return fim(f) + u' ' + Texto(QStringLiteral("SELECT count(*) FROM os1 WHERE numero = %1").arg(numero));
         }, fim(EdicaoOs::Fim::Lancado) + QStringLiteral(" 1"),
         {QStringLiteral("pergunta:Confirma a Ordem de Serviço?"), QStringLiteral("aviso:") + kMensagemEnviada}},
        {"lançamento sem ordem digitada", {}, [&](platform::Interlocutor& q) {
             // The draft was emptied by the posting two lines of cases above, so Lancar finds
             // nothing typed at this station and reports that as an error.
             return sn(Lancar(Banco(), sessao(), ConfigOs::Ler(Banco(), 1), q).ok);
         }, QStringLiteral("não"),
         {QStringLiteral("erro:Ocorreu um erro no momento de finalizar a OS.\rErro não há ordem de serviço em digitação nesta "
                         "estação.")}},
        {"situação não escolhida", {}, [&](platform::Interlocutor& q) { return sn(AtualizaStatusOS(Banco(), 1, 0, q).ok); },
         QStringLiteral("não"), {QStringLiteral("alerta:") + kSelecioneSituacao}},
        {"situação mudada", {}, [&](platform::Interlocutor& q) {
             // Status 7 also marks the order as posted, which is read back only after the change
             // has been made.
             const bool ok = AtualizaStatusOS(Banco(), 1, 7, q).ok;
             return sn(ok) + u' ' + Texto(QStringLiteral("SELECT lancado FROM os1 WHERE numero = 1"));
         }, QStringLiteral("sim S"), {QStringLiteral("alerta:") + kSituacaoAtualizada}},
        {"reaberta que não existe", {}, [&](platform::Interlocutor& q) {
             // Order 99 does not exist. The finish has to say so through the interlocutor and
             // write nothing, even with both amounts at 0.
             return sn(FinalizarReaberta(Banco(), 99, Currency(), Currency(), q).ok);
         }, QStringLiteral("não"), {QStringLiteral("erro:A ordem de serviço nº 99 não foi encontrada.")}},
        {"exportar sem número", {}, [&](platform::Interlocutor& q) { return sn(ExportarParaVenda(Banco(), 0, q)); },
         QStringLiteral("não"), {QStringLiteral("alerta:Nº da ordem de serviço não foi informado, verifique!")}},
    });
}

}  // namespace teste_ordens_servico
