// The open sale at the counter against the migrated database: the station held by one screen,
// items entered by code and written at once, resumed after the screen died, the edit commands,
// grid and lot distributions, and the hand-off to the posting.
#include "cash/contexto_caixa.h"
#include "cash/funcoes_caixa.h"
#include "platform/interlocutor.h"
#include "platform/messagebox.h"
#include "products/estoque.h"
#include "sales/posting/estorno.h"
#include "sales/posting/lancamento.h"
#include "sales/screen/paginas_item.h"
#include "sales/screen/puxar_venda.h"
#include "sales/screen/ui/frm_inclusao_vendas.h"
#include "sales/screen/venda_aberta.h"
#include "sales/screen/venda_pendente.h"
#include "shell/estacao.h"
#include "shell/funcoes_sql.h"
#include "shell/principal/acesso/usuarios.h"
#include "support/imprime_qstring.h"
#include "support/sem_caixas.h"
#include "support/testdb.h"
#include "support/usuario_teste.h"

#include <functional>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using TelaVenda::ModoItem;
using TelaVenda::VendaAberta;
using funcoes::ExecuteSQL;
using funcoes::ValorSQL;

namespace {

// The business clock is pinned to this date, and many SQL texts repeat it as a literal: the open
// cash row is dated 2026-03-10, a budget of 2026-03-01 with 9 days of validity ends exactly here,
// and the expiry message spells 09/03/2026. Moving the constant alone would leave those literals
// behind, so both change together.
const QDate kHojeVA(2026, 3, 10);
// The number is also written out in the SQL below, as estacao = 3 and as the suffix of
// tmpvendas1_3, tmpvendas2_3, tmpvendas6_3 and tmpgrade_3. Another value here would make the
// screens work on one set of tables and the checks read another.
constexpr int kEstacaoVA = 3;

// Looks the connection up by name, so it works only after SetUpTestSuite has opened it.
// QSqlDatabase handles of one name share a single connection: when a test closes and reopens the
// handle it got here, the sale under test sees its own connection close and reopen too.
QSqlDatabase bancoVA() { return QSqlDatabase::database(QStringLiteral("venda_aberta")); }
// Gives the query's value as text, and a NULL comes out as an empty string. In PostgreSQL one NULL
// in a chain of || makes the whole result NULL, which is why the queries wrap nullable columns in
// COALESCE: without it a single unset column would blank the complete comparison.
QString textoVA(const QString& sql) { return ValorSQL(sql, {}, bancoVA()).toString(); }
// Both helpers take plain ASCII with a dot as the decimal mark. D builds the quantities, weights
// and unit prices, M the money totals of the header and lines, so an expected value is compared in
// the same type that the sale holds and no binary floating point comes in.
Decimal D(const char* s) { return Decimal::fromString(QString::fromLatin1(s)); }
Currency M(const char* s) { return Currency::fromString(QString::fromLatin1(s)); }

// code:qtd:valor_un:valor_total of the station's item rows in item order.
QString itensGravados()
{
    // Reads what was written to the server and not what the screen has in memory. Two lines look
    // like "1:101:3.000:4.50:13.50 2:101:1.000:4.50:4.50", so one blank separates two rows. With
    // no row string_agg gives NULL, hence an empty string, and a row with a NULL in one of these
    // columns is left out of the text.
    return textoVA(QStringLiteral("SELECT string_agg(num_item || ':' || codigo_produto || ':' || qtd::numeric(14,3) || "
                                  "':' || valor_un::numeric(14,2) || ':' || valor_total, ' ' ORDER BY num_item) FROM "
                                  "tmpvendas2_%1")
                           .arg(kEstacaoVA));
}

QStringList textos(const platform::ScriptedMessageBox& caixas)
{
    // The texts keep the order in which the boxes appeared. Comparing the whole list therefore
    // proves three things at once: the wording, the order, and that no further box came up. Tests
    // call clear() on the host first when they want just the boxes of the next step.
    QStringList r;
    for (const auto& m : caixas.shown()) r << m.text;
    return r;
}

// Each test starts from the rows SetUp writes and holds at most one screen in venda. Destroying
// that screen stands for closing it or for the program dying: the station is given up, but the
// rows in the tmpvendas tables stay, and many tests open again to see what becomes of them.
class VendaAbertaTeste : public ::testing::Test {
protected:
    // Runs once for the suite. The connection must exist before the audit is prepared and the
    // station's tables are created, and the globals set here stay in force for all the tests of
    // the class, so a test that changes one would have to put it back itself.
    static void SetUpTestSuite()
    {
        QSqlDatabase db = qvrtest::openConnection(QStringLiteral("venda_aberta"));
        UFuncoesProdutos::ServicoEstoque::PrepararAuditoria(db);
        // The source returns a fixed moment, 15:20 of the pinned day. Emission dates, promotion
        // ends, product expiry, budget validity and overdue days are all judged against it, so the
        // results don't depend on the day the suite runs.
        UFuncoesCaixa::RelogioNegocio::DefinirFonte([] { return QDateTime(kHojeVA, QTime(15, 20, 0)); });
        // An empty result is what counts as success here. A failed ASSERT leaves this function at
        // once, so the lines below, with the station, the cash number and the fiscal profiles,
        // would then not run.
        ASSERT_TRUE(UFuncoesVendas::CriarTabelas(UFuncoesVendas::TabelasVenda(kEstacaoVA), db).isEmpty());
        // Station, cash number and shift have to agree with the row SetUp inserts into caixa:
        // number 1, station 3, shift 1, not closed. The tests that post a sale pass the same cash
        // number 1 in their request.
        funcoes::vParametrosEstacao = QString::number(kEstacaoVA);
        UFuncoesCaixa::vNumeroCaixa = 1;
        UFuncoesCaixa::vTurno = 1;
        // Two fiscal profiles that differ in visible columns: 901 gives CFOP 5102 with CST 102 and
        // 18 percent, 902 gives 5405 with 500 and zero. A check can thus tell which profile a line
        // took. SetUp doesn't delete them, so the insert has to tolerate rows of an earlier run.
        ExecuteSQL(QStringLiteral("INSERT INTO configuracao_cfop (codigo, cfop, cst_icms, cst_ipi, cst_pis, cst_cofins, "
                                  "icms) VALUES (901, 5102, '102', '99', '49', '49', 18), (902, 5405, '500', '99', '49', "
                                  "'49', 0) ON CONFLICT DO NOTHING"),
                   db);
    }
    // Besides running before each test it is called again in the middle of one, once per case, so
    // it must be repeatable: whatever it inserts it first deletes. Parameters of station 3 changed
    // by a test need no restoring, since their rows are removed and written anew here.
    void SetUp() override
    {
        // Must empty the station's working tables, because a finished test usually leaves its rows
        // there. Otherwise the next opening with warnings on would find a pending sale and ask
        // about it, which would add a box and consume the first scripted answer.
        UFuncoesVendas::LimparTabelasTMP(UFuncoesVendas::TabelasVenda(kEstacaoVA), bancoVA());
        // the audit trail is the owner's: the stations only add to it
        qvrtest::comoAdministrador(QStringLiteral("DELETE FROM logs_gerente; DELETE FROM logexclusoesvenda"), bancoVA());
        // the audit copy only takes rows from the stations: emptied as the administrator
        qvrtest::comoAdministrador(QStringLiteral("DELETE FROM tab_produtos_audit"), bancoVA());
        // The defaults the tests build on: customer 1 and seller 1 start a cash sale ('V'),
        // selling without stock is permitted after a question, negative quantities are not, and
        // rounding mode is 'A'. Of the services just codes from 900 up are removed. Vehicles,
        // mechanics, doctors, price tables and budget parameters are not touched, so tests using
        // them clear them themselves.
        ExecuteSQL(QStringLiteral(
                       "DELETE FROM parametros_venda WHERE estacao = 3; DELETE FROM parametros_produtos WHERE "
                       "estacao = 3; DELETE FROM parametros_balanca WHERE estacao = 3; DELETE FROM "
                       "parametros_gerais_movimento WHERE estacao = 3;"
                       "DELETE FROM os3; DELETE FROM os2; DELETE FROM os1; DELETE FROM mesa3; DELETE FROM mesa2; DELETE FROM mesa1; DELETE FROM apartamentos2; DELETE FROM apartamentos1; DELETE FROM os; DELETE FROM orcamentos3; DELETE FROM orcamentos2; DELETE FROM orcamentos1; DELETE FROM receber; DELETE FROM servicos WHERE codigo >= 900; DELETE FROM condicional2; DELETE FROM condicional1; "
                       "DELETE FROM produtos_kit; DELETE FROM produto_grade; DELETE FROM produto_lote; "
                       "DELETE FROM vendas_grade; DELETE FROM vendas_lote; DELETE FROM vendas2; DELETE FROM vendas1; "
                       "DELETE FROM receber; DELETE FROM produtos_estoque; "
                       "DELETE FROM produtos; DELETE FROM clientes; DELETE FROM vendedores; DELETE FROM caixa; "
                       "INSERT INTO clientes (codigo, nome, pontos, credito_compra) VALUES (1, 'CONSUMIDOR', 0, 0);"
                       "INSERT INTO vendedores (codigo, nome, comissao) VALUES (1, 'JOAO', 0);"
                       "INSERT INTO parametros_venda (estacao, iniciar_venda_tipo, permitir_produto_sem_estoque, "
                       "iniciar_codigo_cliente, codigo_cliente, iniciar_codigo_vendedor, codigo_vendedor, "
                       "permite_qtd_negativa) VALUES (3, 'V', 'S', 'S', 1, 'S', 1, false);"
                       "INSERT INTO parametros_produtos (estacao) VALUES (3);"
                       "INSERT INTO parametros_balanca (estacao, modelo) VALUES (3, 'Toledo');"
                       "INSERT INTO parametros_gerais_movimento (estacao, modo_arredondamento) VALUES (3, 'A');"
                       "INSERT INTO caixa (numero, data, fechado, estacao, turno) VALUES (1, '2026-03-10', 'N', 3, 1);"
                       "INSERT INTO produtos (codigo, nome, un, estoque, ponto_pedido, ativo, preco_vista, preco_prazo, "
                       "custo, codigo_perfil_fiscal, ncm, referencia2, balanca) VALUES "
                       "(101, 'CAFE', 'UN', 100, 0, true, 4.50, 5.00, 3.00, 901, '09012100', 'REF-CAFE', 'N'), "
                       "(105, 'QUEIJO', 'KG', 100, 0, true, 25.00, 25.00, 10, 901, '04069000', NULL, 'S'), "
                       "(106, 'PICANHA', 'KG', 100, 0, true, 60.00, 60.00, 30, 901, '02013000', NULL, 'S'), "
                       "(110, 'CAMISA', 'UN', 100, 0, true, 50.00, 55.00, 20, 901, '61091000', NULL, 'N')"),
                   bancoVA());
        // Product 110 becomes the one controlled by size and colour, with ten pieces of size 1,
        // colour 1 under their own barcode. Sizes and colours aren't deleted by SetUp, so their
        // inserts skip rows already there, while produto_grade was emptied just above and takes a
        // plain insert.
        ExecuteSQL(QStringLiteral("UPDATE produtos SET controlar_grade = 'S' WHERE codigo = 110;"
                                  "INSERT INTO tamanhos (codigo, nome) VALUES (1, 'M') ON CONFLICT DO NOTHING;"
                                  "INSERT INTO cores (codigo, nome) VALUES (1, 'AZUL') ON CONFLICT DO NOTHING;"
                                  "INSERT INTO produto_grade (codigo_produto, codigo_tamanho, codigo_cor, qtd, "
                                  "codigo_barras) VALUES (110, 1, 1, 10, '7890000001101')"),
                   bancoVA());
    }
    // Also covers a test that an ASSERT ended early: the screen is closed and the station given up
    // before the next SetUp clears the tables and another screen asks for the same station.
    void TearDown() override { venda.reset(); }

    // Opens the station and starts the sale. With avisar true, rows left by an earlier screen
    // raise the question whether to take them up; with false they are dropped without asking,
    // which the loops over cases rely on. The reference is valid until the next abrir or
    // venda.reset(), as both destroy the object behind it.
    VendaAberta& abrir(bool avisar = true)
    {
        // The assignment destroys a screen still held here before Abrir runs on the new one, so
        // the fixture's own previous screen doesn't keep the station from its successor.
        venda = std::make_unique<VendaAberta>(bancoVA(), kEstacaoVA);
        // The scale of these tests weighs one kilo.
        venda->lerPeso = [](bool& convertido) {
            // The flag is an out parameter and is written on each reading. With this scale a
            // weighed product typed by its code alone enters with quantity 1; a test that needs
            // other weights replaces lerPeso after abrir returns, since abrir installs this one.
            convertido = false;
            return Decimal::fromInt(1);
        };
        // A fatal assertion can't be used here: GoogleTest's ASSERT macros return without a value,
        // and this function has to return a reference. A refused opening is therefore reported as
        // a failure while the test goes on.
        EXPECT_TRUE(venda->Abrir());
        venda->IniciarVenda(avisar);
        return *venda;
    }

    // Sole owner of the screen. Tests take plain references to the object and call reset() at the
    // point where the screen is to vanish, so nothing may use such a reference afterwards; values
    // needed later are copied out first.
    std::unique_ptr<VendaAberta> venda;
};

// The second screen gets a connection of its own, as another program on the same station would
// have. Its refusal shows one box naming station 3, and the refused object remains usable: the
// same object opens once the first screen is gone.
TEST_F(VendaAbertaTeste, SegundaTelaDaEstacaoRecusada)
{
    platform::ScriptedMessageBox caixas;
    abrir();
    QSqlDatabase outra = qvrtest::openConnection(QStringLiteral("venda_aberta_2"));
    VendaAberta segunda(outra, kEstacaoVA);
    EXPECT_FALSE(segunda.Abrir());
    ASSERT_EQ(caixas.count(), 1);
    EXPECT_TRUE(caixas.last().text.contains(QStringLiteral("já está aberta nesta estação (3)")));
    // Destroying the first screen is what frees the station. Without this line the second call to
    // Abrir would meet the same refusal as the first.
    venda.reset();
    EXPECT_TRUE(segunda.Abrir());
}

// The station's reservation lives in the server's session: after the connection fell and was opened
// again the screen holds the station once more; one opened elsewhere meanwhile is told.
TEST_F(VendaAbertaTeste, ReservaDaEstacaoRetomadaAposReconexao)
{
    // One box host for the whole test, so the counts add up: none after the first reconnection,
    // one from the refused second screen, two once the station was lost to another computer, and
    // still two at the end because the closed screen has nothing left to say.
    platform::ScriptedMessageBox caixas;
    QSqlDatabase outra = qvrtest::openConnection(QStringLiteral("venda_aberta_3"));
    // Plays a lost connection from start to end: cut the server process, let something happen
    // meanwhile, reopen, announce the reopening. The callback runs between the cut and the
    // reopening, while the reservation is gone and another screen can take the station.
    const auto derrubarEReabrir = [&](const std::function<void()>& entretanto) {
        // The process number has to be read over the connection that is about to die, and before
        // it does. The termination is sent through the other connection and waits up to 5000
        // milliseconds for the process to end, so that its reservation is released before the next
        // step.
        const int pid = ValorSQL(QStringLiteral("SELECT pg_backend_pid()"), {}, bancoVA()).toInt();
        ValorSQL(QStringLiteral("SELECT pg_terminate_backend(:p, 5000)"), {{":p", pid}}, outra);
        if (entretanto) entretanto();
        QSqlDatabase db = bancoVA();
        db.close();
        // Inside a lambda a fatal assertion leaves just the lambda, not the test. The steps after
        // a failed reopening would still run and fail in their turn.
        ASSERT_TRUE(db.open());
        // Reopening the connection brings back no reservation by itself, since the server session
        // is a new one. This call is what tells the open screens, and each then takes its station
        // again or reports that it was taken.
        funcoes::ConexaoReaberta(db);
    };
    abrir();
    derrubarEReabrir({});
    EXPECT_TRUE(caixas.shown().empty());
    {
        // The block ends the life of this second screen. Its refusal proves that the first one
        // really holds the station again after the reconnection, and is not merely unaware of
        // having lost it.
        VendaAberta segunda(outra, kEstacaoVA);
        EXPECT_FALSE(segunda.Abrir());
        EXPECT_EQ(caixas.count(), 1);
    }
    // taken by another computer while this one was cut off
    auto segunda = std::make_unique<VendaAberta>(outra, kEstacaoVA);
    // Here the other screen opens during the cut and succeeds. When the first connection returns,
    // its screen can't get the station back and tells the user with the second box of the test.
    derrubarEReabrir([&] { EXPECT_TRUE(segunda->Abrir()); });
    ASSERT_EQ(caixas.count(), 2);
    EXPECT_TRUE(caixas.last().text.contains(QStringLiteral("foi aberta em outro computador")));
    segunda.reset();
    // a screen closed registers nothing more: a reopening takes no lock for it
    venda.reset();
    // No screen is registered now. Were the destroyed one still called on reopening, it would take
    // the station for a screen that no longer exists, and the opening of the third screen below
    // would be refused.
    derrubarEReabrir({});
    VendaAberta terceira(outra, kEstacaoVA);
    EXPECT_TRUE(terceira.Abrir());
    EXPECT_EQ(caixas.count(), 2);
}

// A new sale writes its header at once, under number 0, before an item exists. Names are stored
// beside the codes, the mode is 'P' because neither SAT nor NFCe is set on the screen, and the
// date comes from the pinned clock. Starting a clean sale shows no box.
TEST_F(VendaAbertaTeste, NovaVendaComClienteEVendedorDoParametro)
{
    platform::ScriptedMessageBox caixas;
    abrir();
    EXPECT_EQ(textoVA(QStringLiteral("SELECT numero || '|' || tipo || '|' || np || '|' || codigo_cliente || '|' || "
                                     "nome_cliente || '|' || codigo_vendedor || '|' || nome_vendedor || '|' || "
                                     "numero_caixa || '|' || estacao || '|' || emissao || '|' || lancado FROM "
                                     "tmpvendas1_3")),
              QStringLiteral("0|V|P|1|CONSUMIDOR|1|JOAO|1|3|2026-03-10|N"));
    EXPECT_EQ(caixas.count(), 0);
}

// A station that sets no seller: the sale takes the seller linked to the logged user; with none
// linked it stays without one (the payment then names where to register it).
TEST_F(VendaAbertaTeste, SemVendedorNoParametroOVendedorDoUsuario)
{
    platform::ScriptedMessageBox caixas;
    // Supplies the logged user's number, 7, which the seller inserted below carries in ucuserid.
    // The sale can find MARIA by that link alone, since the station's own starting seller is
    // switched off.
    struct Usuario : UFuncoesCaixa::HostCaixa {
        int UsuarioId() override { return 7; }
    } usuario;
    UFuncoesCaixa::DefinirHost(&usuario);
    ExecuteSQL(QStringLiteral("UPDATE parametros_venda SET iniciar_codigo_vendedor = 'N' WHERE estacao = 3"), bancoVA());
    // the user link is the owner's column
    qvrtest::comoAdministrador(QStringLiteral("INSERT INTO vendedores (codigo, nome, comissao, ucuserid) VALUES (4, 'MARIA', 0, 7)"),
                               bancoVA());
    abrir();
    EXPECT_EQ(textoVA(QStringLiteral("SELECT codigo_vendedor || '|' || nome_vendedor FROM tmpvendas1_3")),
              QStringLiteral("4|MARIA"));
    // Closing leaves the header with seller 4 in the tables. They are cleared before the second
    // opening so that it starts a new sale; otherwise the screen would find the old one and ask
    // about it instead of looking for a seller afresh.
    venda.reset();
    UFuncoesVendas::LimparTabelasTMP(UFuncoesVendas::TabelasVenda(kEstacaoVA), bancoVA());
    qvrtest::comoAdministrador(QStringLiteral("UPDATE vendedores SET ucuserid = NULL"), bancoVA());
    abrir();
    EXPECT_EQ(textoVA(QStringLiteral("SELECT COALESCE(codigo_vendedor, 0) FROM tmpvendas1_3")), QStringLiteral("0"));
    // The host is a local object and the function keeps a pointer to it. The pointer has to be
    // withdrawn before the test returns, or later tests would call into an object that no longer
    // exists.
    UFuncoesCaixa::DefinirHost(nullptr);
}

// No customer set for the station: a new sale starts with the walk-in customer (CONSUMIDOR) when one
// is registered, else with none.
TEST_F(VendaAbertaTeste, SemClienteNoParametroOConsumidor)
{
    platform::ScriptedMessageBox caixas;
    ExecuteSQL(QStringLiteral("UPDATE parametros_venda SET iniciar_codigo_cliente = 'N' WHERE estacao = 3"), bancoVA());
    // Checks the precondition first: the case means something only while customer 1 really bears
    // the name that the starting sale looks for.
    const QString nome = textoVA(QStringLiteral("SELECT nome FROM clientes WHERE codigo = 1"));
    ASSERT_EQ(nome, QStringLiteral("CONSUMIDOR"));
    abrir();
    EXPECT_EQ(textoVA(QStringLiteral("SELECT codigo_cliente || '|' || nome_cliente FROM tmpvendas1_3")),
              QStringLiteral("1|CONSUMIDOR"));
    venda.reset();
    UFuncoesVendas::LimparTabelasTMP(UFuncoesVendas::TabelasVenda(kEstacaoVA), bancoVA());
    // With the customer renamed, code 1 still exists but the new sale starts without a customer.
    // The walk-in customer is thus found by its name and not by a fixed code, and none is made up
    // when the name is absent.
    ExecuteSQL(QStringLiteral("UPDATE clientes SET nome = 'ANA' WHERE codigo = 1"), bancoVA());
    abrir();
    EXPECT_EQ(textoVA(QStringLiteral("SELECT COALESCE(codigo_cliente, 0) FROM tmpvendas1_3")), QStringLiteral("0"));
    ExecuteSQL(QStringLiteral("UPDATE clientes SET nome = 'CONSUMIDOR' WHERE codigo = 1"), bancoVA());
}

// Each way a typed text finds its product, the quantity before an asterisk, the scale label's value.
TEST_F(VendaAbertaTeste, CodigoReferenciaEtiquetaEBarrasDeGrade)
{
    platform::ScriptedMessageBox caixas;
    VendaAberta& v = abrir();
    // The text before the asterisk is the quantity and the rest the code: 3 x 4.50 = 13.50. The
    // next entry finds the same product by its reference in lower case, though it is stored as
    // REF-CAFE, and makes a second line instead of adding to the first.
    EXPECT_TRUE(v.IncluirProduto(QStringLiteral("3*101")).incluido);
    EXPECT_TRUE(v.IncluirProduto(QStringLiteral("ref-cafe")).incluido);
    // Label 2 0105 00 01250 0: product 105, 12.50 at 25.00 the kilo.
    EXPECT_TRUE(v.IncluirProduto(QStringLiteral("2010500012500")).incluido);
    // The barcode belongs to a size and colour, not to the product's own row. The line enters with
    // quantity 1 at 50.00, and the result asks for the focus on the grade page, where the
    // distribution is completed.
    const auto grade = v.IncluirProduto(QStringLiteral("7890000001101"));
    EXPECT_TRUE(grade.incluido);
    EXPECT_EQ(grade.foco, TelaVenda::FocoItem::Grade);
    EXPECT_EQ(itensGravados(), QStringLiteral("1:101:3.000:4.50:13.50 2:101:1.000:4.50:4.50 3:105:0.500:25.00:12.50 "
                                              "4:110:1.000:50.00:50.00"));
    EXPECT_EQ(textoVA(QStringLiteral("SELECT codigo_cfop || ':' || cfop || ':' || cst_icms || ':' || icms FROM "
                                     "tmpvendas2_3 WHERE num_item = 1")),
              QStringLiteral("901:5102:102:18.00"));
    // The header follows each line written: 13.50 + 4.50 + 12.50 + 50.00 = 80.50. The stored row
    // and the header in memory are both checked, since the posting works from the first and the
    // screen shows the second.
    EXPECT_EQ(textoVA(QStringLiteral("SELECT sub_total || '|' || total FROM tmpvendas1_3")), QStringLiteral("80.50|80.50"));
    EXPECT_EQ(v.Cabecalho().totais.total, M("80.50"));
    // Zero quantity, a quantity that is no number, an asterisk with nothing around it and an
    // unknown code. Each is refused with exactly one box; clearing inside the loop means that only
    // the last refusal's text is left for the check after it, and the four lines entered before
    // remain.
    for (const char* recusado : {"0*101", "x*101", "*", "999"}) {
        caixas.clear();
        EXPECT_FALSE(v.IncluirProduto(QString::fromLatin1(recusado)).incluido) << recusado;
        EXPECT_EQ(caixas.count(), 1) << recusado;
    }
    EXPECT_EQ(textos(caixas), QStringList{QStringLiteral("Código não encontrado!")});
    EXPECT_EQ(v.Itens().size(), 4u);
}

TEST_F(VendaAbertaTeste, BalancaComPesoZeroNaoIncluiNada)
{
    platform::ScriptedMessageBox caixas;
    VendaAberta& v = abrir();
    // The readings are handed out in order: zero, then 1.25. The zero reading refuses the entry
    // and leaves no line behind, so the retry becomes item 1, with 1.25 x 60.00 = 75.00.
    std::vector<Decimal> pesos = {Decimal(), D("1.25")};
    v.lerPeso = [&pesos](bool& convertido) {
        convertido = false;
        // Taking the front of an empty vector is undefined, so the scale may be read at most twice
        // in this test. A third entry of a weighed product would need a third weight in the list.
        const Decimal p = pesos.front();
        pesos.erase(pesos.begin());
        return p;
    };
    EXPECT_FALSE(v.IncluirProduto(QStringLiteral("106")).incluido);
    EXPECT_TRUE(v.Itens().empty());
    EXPECT_TRUE(v.IncluirProduto(QStringLiteral("106")).incluido);
    EXPECT_EQ(itensGravados(), QStringLiteral("1:106:1.250:60.00:75.00"));
}

TEST_F(VendaAbertaTeste, PrecoPorPromocaoETipoDaVenda)
{
    platform::ScriptedMessageBox caixas;
    ExecuteSQL(QStringLiteral("UPDATE produtos SET preco_promocao = 4.00, data_inicio_promocao = '2026-03-01', "
                              "data_fim_promocao = :f WHERE codigo = 101"),
               {{":f", QVariant()}}, bancoVA());
    // The end date is a QVariant so that a case can hold a typed null date, which is bound as NULL
    // and not as an empty text.
    struct Caso {
        QVariant fim;
        const char* esperado;
    };
    // The promotion began on 1 March with the price 4.00. Its last day still counts, so ending
    // today gives 4.00; ended yesterday gives back 4.50; and with no end date the promotion isn't
    // applied at all and the normal 4.50 stands.
    const Caso casos[] = {{kHojeVA, "4.00"}, {kHojeVA.addDays(-1), "4.50"}, {QVariant(QMetaType(QMetaType::QDate)), "4.50"}};
    for (const Caso& c : casos) {
        ExecuteSQL(QStringLiteral("UPDATE produtos SET data_fim_promocao = :f WHERE codigo = 101"), {{":f", c.fim}},
                   bancoVA());
        // Opened without warnings on purpose of the loop: the line left by the previous case is
        // dropped silently, so item 0 is the one entered in this case.
        VendaAberta& v = abrir(false);
        v.IncluirProduto(QStringLiteral("101"));
        EXPECT_EQ(v.Itens().at(0).linha.valorUn.toString(2), QString::fromLatin1(c.esperado)) << c.fim.toString().toStdString();
        venda.reset();
    }
    // A credit sale takes the credit price; the line follows the type when it changes.
    VendaAberta& v = abrir(false);
    // The last case left the promotion without an end date, so the line enters at the normal cash
    // price, 2 x 4.50. Turning the sale into a credit one ('P') reprices the line already in it to
    // 2 x 5.00 = 10.00 and rewrites both line and header.
    v.IncluirProduto(QStringLiteral("2*101"));
    v.AlterarTipoVenda();
    EXPECT_EQ(v.Cabecalho().tipo, QStringLiteral("P"));
    EXPECT_EQ(itensGravados(), QStringLiteral("1:101:2.000:5.00:10.00"));
    EXPECT_EQ(textoVA(QStringLiteral("SELECT tipo || '|' || sub_total FROM tmpvendas1_3")), QStringLiteral("P|10.00"));
}

TEST_F(VendaAbertaTeste, KitEmLinhasConsecutivas)
{
    platform::ScriptedMessageBox caixas;
    // The three parts carry prices of their own for the kit, apart from those of the products.
    // Part 101 costs 4.00 here against 4.50 when sold alone, which is how the check below tells
    // the kit's line from the single one.
    ExecuteSQL(QStringLiteral("INSERT INTO produtos (codigo, nome, un, estoque, ativo, preco_vista, tipo) VALUES (200, "
                              "'CESTA', 'UN', 10, true, 30, 'K');"
                              "INSERT INTO produtos_kit (codigo_produto, codigo_produto_kit, qtd, preco_vista, "
                              "preco_prazo, custo) VALUES (200, 101, 2, 4.00, 4.00, 3), (200, 105, 1, 20.00, 20.00, 10), "
                              "(200, 110, 1, 1, 1, 1)"),
               bancoVA());
    // SetUp gave product 110 control by size and colour. With it off, the kit's part 110 enters as
    // a plain line that has no distribution waiting.
    ExecuteSQL(QStringLiteral("UPDATE produtos SET controlar_grade = 'N' WHERE codigo = 110"), bancoVA());
    VendaAberta& v = abrir();
    v.IncluirProduto(QStringLiteral("101"));
    v.IncluirProduto(QStringLiteral("200"));
    // The kit itself gets no line, and its own price of 30 doesn't appear. Its parts take the next
    // numbers after the line already there, with the kit's quantities and prices: 2 x 4.00, 1 x
    // 20.00 and 1 x 1.00.
    EXPECT_EQ(itensGravados(), QStringLiteral("1:101:1.000:4.50:4.50 2:101:2.000:4.00:8.00 3:105:1.000:20.00:20.00 "
                                              "4:110:1.000:1.00:1.00"));
}

TEST_F(VendaAbertaTeste, VencimentoPerguntaDentroDeTrintaDiasOuVencido)
{
    ExecuteSQL(QStringLiteral("UPDATE parametros_venda SET controle_vencimento_simples = true WHERE estacao = 3"),
               bancoVA());
    struct Caso {
        int dias;
        const char* pergunta;  // empty: none
    };
    // The two edges of the rule. Thirty days ahead still asks and thirty-one doesn't; a product
    // that expires today is sold without a question, and from the day after the text changes to
    // the one for an expired product, with the date written out.
    const Caso casos[] = {{30, "Faltam 30 Dias para o vencimento do produto, Deseja prosseguir?"},
                          {31, ""},
                          {0, ""},
                          {-1, "Este produto venceu dia 09/03/2026, Deseja prosseguir?"}};
    for (const Caso& c : casos) {
        ExecuteSQL(QStringLiteral("UPDATE produtos SET data_vencimento = :d WHERE codigo = 101"),
                   {{":d", kHojeVA.addDays(c.dias)}}, bancoVA());
        platform::ScriptedMessageBox caixas;
        // The answer is No in each case, so a question that appears must keep the line out. Where
        // no question is due the answer stays unused and the product enters, which is why both
        // results follow from whether the expected text is empty.
        caixas.answer(false);
        VendaAberta& v = abrir(false);
        const bool incluido = v.IncluirProduto(QStringLiteral("101")).incluido;
        const QString pergunta = QString::fromLatin1(c.pergunta);
        EXPECT_EQ(textos(caixas), pergunta.isEmpty() ? QStringList() : QStringList{pergunta}) << c.dias;
        EXPECT_EQ(incluido, pergunta.isEmpty()) << c.dias;  // No: not entered
        venda.reset();
    }
}

TEST_F(VendaAbertaTeste, EstoqueEPontoDePedido)
{
    // One row of the table: stock and reorder point of product 101, whether selling without stock
    // is permitted, the text typed, the boxes expected in order and the line left in the table.
    struct Caso {
        const char* estoque;
        const char* ponto;
        const char* permitir;
        const char* texto;
        const char* qtd;
        QStringList caixas;
        const char* gravado;  // empty: no row
    };
    // A reorder point of -1 keeps the reorder notice out of the cases about zero stock. Stock
    // equal to the point and stock below it have different texts, and both sell. No answer is
    // scripted, and where a question is put the line is still written. When 3 are typed with 2 in
    // stock and no permission, the line stays with quantity zero.
    const Caso casos[] = {
        {"5", "5", "S", "101", "", {QStringLiteral("Produto em Ponto de Pedido!")}, "1:101:1.000:4.50:4.50"},
        {"4", "5", "S", "101", "", {QStringLiteral("Quantidade de estoque menor que o ponto de pedido!")},
         "1:101:1.000:4.50:4.50"},
        {"0", "-1", "N", "101", "",
         {QStringLiteral("Produto Sem Estoque!\rLance a entrada do produto em Cadastro > Produtos > Entrada De Produtos, "
                         "ou permita a venda sem estoque em Configurações > Parâmetros Movimentação (\"Permitir Produto "
                         "Sem Estoque?\").")},
         ""},
        {"0", "-1", "S", "101", "", {QStringLiteral("Produto Sem Estoque. Deseja Continuar?")}, "1:101:1.000:4.50:4.50"},
        {"2", "0", "N", "3*101", "", {QStringLiteral("Quantidade Superior a Disponível no Estoque")},
         "1:101:0.000:4.50:0.00"},
        {"2", "0", "S", "3*101", "", {QStringLiteral("Quantidade Superior a Disponível no Estoque.Deseja Continuar ?")},
         "1:101:3.000:4.50:13.50"},
    };
    // Without this switch the first two cases would show no box, as the reorder notice is an
    // option of the station.
    ExecuteSQL(QStringLiteral("UPDATE parametros_produtos SET avisar_ponto_pedido = 'S' WHERE estacao = 3"), bancoVA());
    for (const Caso& c : casos) {
        // The figures are bound as texts and converted by the server, so the table of cases can
        // hold them as plain strings. Both parameters are written before the screen opens, and the
        // screen of the previous case is already closed.
        ExecuteSQL(QStringLiteral("UPDATE produtos SET estoque = CAST(:e AS NUMERIC), ponto_pedido = CAST(:p AS "
                                  "NUMERIC) WHERE codigo = 101"),
                   {{":e", QString::fromLatin1(c.estoque)}, {":p", QString::fromLatin1(c.ponto)}}, bancoVA());
        ExecuteSQL(QStringLiteral("UPDATE parametros_venda SET permitir_produto_sem_estoque = :s WHERE estacao = 3"),
                   {{":s", QString::fromLatin1(c.permitir)}}, bancoVA());
        platform::ScriptedMessageBox caixas;
        VendaAberta& v = abrir(false);
        v.IncluirProduto(QString::fromLatin1(c.texto));
        EXPECT_EQ(textos(caixas), c.caixas) << c.estoque << "/" << c.ponto << " " << c.permitir;
        EXPECT_EQ(itensGravados(), QString::fromLatin1(c.gravado)) << c.estoque << "/" << c.ponto << " " << c.permitir;
        venda.reset();
    }
}

TEST_F(VendaAbertaTeste, ComandosDeEdicaoDoItem)
{
    platform::ScriptedMessageBox caixas;
    VendaAberta& v = abrir();
    // Five entries of one product give five lines numbered 1 to 5. Each command below can so be
    // aimed at a line of its own, and the final check sees all the effects side by side.
    for (int i = 0; i < 5; ++i) v.IncluirProduto(QStringLiteral("101"));
    v.AlterarQuantidade(ModoItem::PorNumero, 7, D("2"));
    EXPECT_EQ(textos(caixas), QStringList{QStringLiteral("O Nº do item não foi encontrado, verifique!")});
    caixas.clear();
    // The command for the last line ignores the number passed with it. A negative quantity is
    // refused because SetUp turned permite_qtd_negativa off, and the line keeps its quantity of 1.
    v.AlterarQuantidade(ModoItem::Ultimo, 0, D("-1"));
    EXPECT_EQ(textos(caixas), QStringList{QStringLiteral("Quantidade não pode ser menor que ZERO, verifique!")});
    EXPECT_EQ(v.Itens().back().linha.qtd, D("1"));
    // Cost 3.00 at 13.50: margin 350.00; total 10.00 at 3.00: 3.33 for 9.99.
    v.AlterarValorUnitario(ModoItem::PorNumero, 2, D("13.50"));
    // The margin is reckoned on the cost and not on the price: (13.50 - 3.00) / 3.00 = 3.5, shown
    // as 350.00. A new unit price updates it on the line at once.
    EXPECT_EQ(v.Itens()[1].ml.toString(2), QStringLiteral("350.00"));
    v.AlterarValorUnitario(ModoItem::PorNumero, 3, D("3.00"));
    // A typed total is turned back into a quantity with three decimals and the total is then made
    // anew from it: 10.00 / 3.00 = 3.33, and 3.33 x 3.00 = 9.99. The line therefore ends one cent
    // below what was typed.
    v.AlterarValorTotal(ModoItem::PorNumero, 3, M("10.00"));
    // The discount lowers the line's total and not its unit price: the row keeps 4.50 and shows
    // 4.00. Its amount also adds up in the header's desconto column.
    v.AplicaDescontoUnitario(ModoItem::PorNumero, 4, D("0.50"));
    caixas.clear();
    caixas.answer(true);
    EXPECT_TRUE(v.ExcluirProduto(ModoItem::PorNumero, 5));
    EXPECT_EQ(textos(caixas), (QStringList{QStringLiteral("Deseja realmente excluir?"),
                                           QStringLiteral("Item de nº 5 foi excluído com sucesso!")}));
    EXPECT_EQ(itensGravados(), QStringLiteral("1:101:1.000:4.50:4.50 2:101:1.000:13.50:13.50 3:101:3.330:3.00:9.99 "
                                              "4:101:1.000:4.50:4.00"));
    // The subtotal is made of line totals from which the discount has already gone: 4.50 + 13.50 +
    // 9.99 + 4.00 = 31.99. The 0.50 beside it is a record of the discount and must not be taken
    // off a second time.
    EXPECT_EQ(textoVA(QStringLiteral("SELECT sub_total || '|' || desconto FROM tmpvendas1_3")),
              QStringLiteral("31.99|0.50"));
    EXPECT_EQ(textoVA(QStringLiteral("SELECT codigo_produto || ':' || nome_produto || ':' || estacao FROM "
                                     "logexclusoesvenda")),
              QStringLiteral("101:CAFE:3"));
}

TEST_F(VendaAbertaTeste, MargemComCustoDez)
{
    platform::ScriptedMessageBox caixas;
    // With a cost of 10 the same price of 13.50 gives (13.50 - 10) / 10 = 35.00, against 350.00 at
    // the cost of 3.00. The cost is changed before the product is entered so that the line works
    // with the new one.
    ExecuteSQL(QStringLiteral("UPDATE produtos SET custo = 10 WHERE codigo = 101"), bancoVA());
    VendaAberta& v = abrir();
    v.IncluirProduto(QStringLiteral("101"));
    v.AlterarValorUnitario(ModoItem::Ultimo, 0, D("13.50"));
    EXPECT_EQ(v.Itens()[0].ml.toString(2), QStringLiteral("35.00"));
}

TEST_F(VendaAbertaTeste, PrecoComSenhaDoGerente)
{
    platform::ScriptedMessageBox caixas;
    ExecuteSQL(QStringLiteral("UPDATE parametros_venda SET pedir_senha_alterar_valorun = 'S' WHERE estacao = 3"),
               bancoVA());
    // Counts how often the manager is asked. Three price commands follow but just two requests are
    // expected, because typing the price the line already has changes nothing and needs nobody's
    // consent.
    int pedidos = 0;
    bool libera = false;
    // The function returns a reference to the installed dialog, so assigning to the call replaces
    // it for the whole program. This one holds references to locals of the test and must be taken
    // out again at the end.
    UFuncoesUsuarios::DialogoGerente() = [&] {
        ++pedidos;
        return libera;
    };
    VendaAberta& v = abrir();
    v.IncluirProduto(QStringLiteral("101"));
    v.AlterarValorUnitario(ModoItem::Ultimo, 0, D("4.50"));  // the same price asks nothing
    v.AlterarValorUnitario(ModoItem::Ultimo, 0, D("4.00"));
    // The refused request leaves the old price on the line. After the release the same command
    // succeeds, and the manager log receives a row that names the kind of change.
    EXPECT_EQ(v.Itens()[0].linha.valorUn, D("4.50"));
    libera = true;
    v.AlterarValorUnitario(ModoItem::Ultimo, 0, D("4.00"));
    EXPECT_EQ(v.Itens()[0].linha.valorUn, D("4.00"));
    EXPECT_EQ(pedidos, 2);
    EXPECT_EQ(textoVA(QStringLiteral("SELECT acao FROM logs_gerente ORDER BY data DESC LIMIT 1")),
              QStringLiteral("Alteração de Preço Unitário"));
    UFuncoesUsuarios::DialogoGerente() = {};
}

TEST_F(VendaAbertaTeste, QuantidadeDoCondicional)
{
    platform::ScriptedMessageBox caixas;
    VendaAberta& v = abrir();
    v.IncluirProduto(QStringLiteral("101"));
    // Ties the line to a conditional's line directly in the tables: 3 pieces went out and 1 came
    // back, so 2 are still with the customer, and that is the most the sale line may carry.
    ExecuteSQL(QStringLiteral("INSERT INTO condicional1 (numero) VALUES (7); INSERT INTO condicional2 (pk, numero, "
                              "codigo_produto, qtd, qtd_devolvida) VALUES (70, 7, 101, 3, 1);"
                              "UPDATE tmpvendas2_3 SET numero_condicional1 = 7, pk_condicional2 = 70"),
               bancoVA());
    // The link was written behind the screen's back, so the screen has to be opened again to know
    // of it. The scripted Yes answers the question about taking up the earlier sale.
    venda.reset();
    caixas.answer(true);
    VendaAberta& r = abrir();
    // Three is above the 2 still out, so the line stays at 1; the 2 tried afterwards is accepted.
    // The message is looked for within the list because the question about the earlier sale stands
    // there too.
    r.AlterarQuantidade(ModoItem::Ultimo, 0, D("3"));
    EXPECT_EQ(r.Itens()[0].linha.qtd, D("1"));
    r.AlterarQuantidade(ModoItem::Ultimo, 0, D("2"));
    EXPECT_EQ(r.Itens()[0].linha.qtd, D("2"));
    EXPECT_TRUE(textos(caixas).contains(
        QStringLiteral("Quantidade superior a do condicional, adicione um novo item e coloque a quantidade desejada.")));
}

// A line of a budget whose finalisation took the stock keeps the budget's quantity: the sale moves
// no stock for it, and another quantity would leave the stock wrong by the difference. The clerk
// reads which budget and what to do instead; without the budget taking the stock, it changes. The
// same for the pieces of a length-measured row; and the budget's kit line, whose parts' stock the
// budget took as a whole, is not taken out of the sale.
TEST_F(VendaAbertaTeste, QuantidadeDoOrcamentoQueRetirouOEstoque)
{
    // The expectations of one case: what a typed 3 leaves as the quantity, what the pieces leave,
    // and how many lines remain after the attempt to delete the kit.
    struct Caso {
        const char* nome;
        const char* retirar;
        const char* qtd;
        const char* qtdPecas;  // after 1,5 of length and 4 pieces
        size_t linhasAposExclusao;
    } casos[] = {{"o orçamento retirou o estoque", "true", "2", "2", 2},
                 {"o orçamento não retira", "false", "3", "6", 1}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Each case needs products, parameters and working tables as new, and GoogleTest runs this
        // just once per test, so it is called by hand here.
        SetUp();
        // Changing a table's structure is left to the administrator and not to the station's role.
        // The budget parameters aren't among the rows SetUp resets, which is why the row for
        // station 3 is deleted before it is written and again after the loop.
        qvrtest::comoAdministrador(
            QStringLiteral("ALTER TABLE parametros_orcamento ADD COLUMN IF NOT EXISTS retirar_estoque BOOLEAN"), bancoVA());
        ExecuteSQL(QStringLiteral("DELETE FROM parametros_orcamento WHERE estacao = 3; INSERT INTO parametros_orcamento "
                                  "(estacao, retirar_estoque) VALUES (3, %1)")
                       .arg(QLatin1String(c.retirar)),
                   bancoVA());
        ExecuteSQL(QStringLiteral("UPDATE parametros_gerais_movimento SET trabalhar_comprimento_vendas_orcamentos = true "
                                  "WHERE estacao = 3"),
                   bancoVA());
        platform::ScriptedMessageBox caixas;
        VendaAberta& v = abrir();
        v.IncluirProduto(QStringLiteral("101"));
        v.IncluirProduto(QStringLiteral("101"));
        ExecuteSQL(QStringLiteral("INSERT INTO orcamentos1 (numero, lancado, venda) VALUES (55, 'S', 'N'); INSERT INTO "
                                  "orcamentos2 (pk, numero, codigo_produto, qtd, baixou_estoque, tipo) VALUES (550, 55, "
                                  "101, 2, %1, 'P'), (551, 55, 101, 1, %1, 'K'); UPDATE tmpvendas2_3 SET qtd = 2, "
                                  "puxou_orcamento = true, numero_orcamentos1 = 55, pk_orcamentos2 = 550 WHERE num_item "
                                  "= 1; UPDATE tmpvendas2_3 SET qtd = 1, puxou_orcamento = true, numero_orcamentos1 = 55, "
                                  "pk_orcamentos2 = 551, tipo = 'K' WHERE num_item = 2")
                       .arg(QLatin1String(c.retirar)),
                   bancoVA());
        // The budget links exist in the tables alone until the sale is taken up again. Clearing
        // the boxes afterwards drops the question about the earlier sale, so the list checked at
        // the end holds just the refusals.
        venda.reset();
        caixas.answer(true);
        VendaAberta& r = abrir();
        ASSERT_EQ(r.Itens().size(), 2u);
        caixas.clear();
        const auto qtdGravada = [] {
            return textoVA(QStringLiteral("SELECT qtd::numeric(14,0)::text FROM tmpvendas2_3 WHERE num_item = 1"));
        };
        // Where the budget took the stock the line stays at 2, in memory and in the table;
        // otherwise it becomes 3. Both are compared, since a refusal that left just one of them
        // unchanged would post a wrong quantity.
        r.AlterarQuantidade(ModoItem::PorNumero, 1, D("3"));
        EXPECT_EQ(r.Itens()[0].linha.qtd, D(c.qtd));
        EXPECT_EQ(qtdGravada(), QString::fromLatin1(c.qtd));
        // the length alone makes no quantity yet; its pieces do
        r.AlterarComprimento(0, D("1.5"));
        // Four pieces of 1.5 would make a quantity of 6. On the line of the budget that took the
        // stock this is refused like a typed quantity, and the number of pieces goes back to 0
        // while the length already entered stays at 1.5.
        r.AlterarQtdComprimento(0, D("4"));
        EXPECT_EQ(r.Itens()[0].linha.qtd, D(c.qtdPecas));
        EXPECT_EQ(qtdGravada(), QString::fromLatin1(c.qtdPecas));
        EXPECT_EQ(r.Itens()[0].comprimento, D("1.5"));
        EXPECT_EQ(r.Itens()[0].qtdComprimento, QLatin1String(c.retirar) == QLatin1String("true") ? D("0") : D("4"));
        // the kit line, last
        r.ExcluirProduto(ModoItem::Ultimo, 0);
        EXPECT_EQ(r.Itens().size(), c.linhasAposExclusao);
        EXPECT_EQ(textoVA(QStringLiteral("SELECT count(*) FROM tmpvendas2_3")), QString::number(c.linhasAposExclusao));
        if (QLatin1String(c.retirar) == QLatin1String("true")) {
            const QString quantidade = QStringLiteral(
                "Este item veio do orçamento nº 55, que já retirou o estoque dele: a quantidade não pode ser alterada. "
                "Inclua a diferença num item novo, ou exclua o item e inclua o produto de novo.");
            // The quantity text comes twice, once for the typed quantity and once for the pieces.
            // The kit's refusal is the third box, and no question about deleting precedes it, so
            // the clerk isn't asked to confirm something that is then denied.
            EXPECT_EQ(textos(caixas),
                      (QStringList{quantidade, quantidade,
                                   QStringLiteral("Este kit veio do orçamento nº 55, que já retirou o estoque do kit e das "
                                                  "suas partes: ele não pode ser excluído da venda. Para vender o "
                                                  "orçamento sem o kit, estorne-o, retire dele o kit, finalize-o e "
                                                  "puxe-o de novo.")}));
        }
    }
    ExecuteSQL(QStringLiteral("DELETE FROM parametros_orcamento WHERE estacao = 3"), bancoVA());
}

TEST_F(VendaAbertaTeste, GradeSomaNumaLinhaELoteContaAVenda)
{
    platform::ScriptedMessageBox caixas;
    // Product 110 is now controlled by size and colour and by lot at the same time. The lot holds
    // 3 pieces and the grade 10, so the lot is the first limit to be met.
    ExecuteSQL(QStringLiteral("UPDATE produtos SET controlar_lote = 'S' WHERE codigo = 110;"
                              "INSERT INTO produto_lote (pk, codigo_produto, lote, qtd) VALUES (1, 110, 'L1', 3)"),
               bancoVA());
    VendaAberta& v = abrir();
    const auto r = v.IncluirProduto(QStringLiteral("110"));
    ASSERT_TRUE(r.incluido);
    // The line is named by the index that IncluirProduto returned. The same size and colour
    // entered twice adds up in one grade row, 2 + 2 = 4, and the item's quantity follows the sum
    // of its distribution.
    EXPECT_TRUE(v.IncluirGrade(r.linha, 1, 1, 2));
    EXPECT_TRUE(v.IncluirGrade(r.linha, 1, 1, 2));
    ASSERT_EQ(v.Grade().size(), 1u);
    EXPECT_EQ(v.Grade()[0].qtd, 4);
    EXPECT_EQ(v.Itens()[0].linha.qtd, D("4"));
    // Typed again: no second row, the same row's page.
    const auto outra = v.IncluirProduto(QStringLiteral("110"));
    EXPECT_FALSE(outra.incluido);
    EXPECT_EQ(outra.linha, 0);
    EXPECT_EQ(v.Itens().size(), 1u);
    // The lot holds 3: 2 and then 2 more of it in this sale pass it.
    EXPECT_TRUE(v.IncluirLote(0, 1, QStringLiteral("L1"), D("2")));
    caixas.clear();
    EXPECT_FALSE(v.IncluirLote(0, 1, QStringLiteral("L1"), D("2")));
    EXPECT_EQ(textos(caixas),
              QStringList{QStringLiteral("Quantidade Superior a Disponível no Estoque, Impossivel Continuar!")});
    caixas.clear();
    // The result true goes with the message: the grade has 4 pieces and the lots just 2, so the
    // distribution doesn't close. The check reports and alters nothing, and the 4 pieces of the
    // grade are still in the table.
    EXPECT_TRUE(v.VerificaLoteGrade(true));
    EXPECT_EQ(textos(caixas), QStringList{QStringLiteral("Quantidade Grade superior que Lote, Verifique! "
                                                         "Codigo\\Nome.: 110 \\ CAMISA")});
    EXPECT_EQ(textoVA(QStringLiteral("SELECT SUM(qtd) FROM tmpgrade_3")), QStringLiteral("4"));
}

// bloquear_cliente x (overdue receivable past the grace days, credito 'N', spc 'S').
TEST_F(VendaAbertaTeste, ClienteIrregular)
{
    ExecuteSQL(QStringLiteral("INSERT INTO clientes (codigo, nome, pontos, credito_compra, credito, spc, pessoa, "
                              "fantasia, cnpj) VALUES (5, 'BETA LTDA', 0, 12.5, 'S', 'N', 'J', '', '11.222.333/0001-81')"),
               bancoVA());
    ExecuteSQL(QStringLiteral("UPDATE parametros_venda SET dias_carencia = 5 WHERE estacao = 3"), bancoVA());
    // One combination of the station's rule, the customer's marks, the age of a debt, the
    // cashier's answer and the result expected from them.
    struct Caso {
        const char* bloquear;
        const char* credito;
        const char* spc;
        int diasVencido;  // 0: no receivable
        bool resposta;
        QStringList caixas;
        bool aceito;
    };
    const QString bloqueado = QStringLiteral("Cliente com Situação Irregular, Conta bloqueada!");
    const QString pergunta = QStringLiteral("Cliente Com Situação Irregular, Deseja Continuar?");
    // With 5 days of grace a debt 5 days old passes and one of 6 makes the customer irregular. The
    // rule 'S' then refuses outright, 'N' leaves it to the cashier, and 'X' does neither. Credit
    // 'N' or spc 'S' has the same effect without a debt.
    const Caso casos[] = {
        {"S", "S", "N", 0, true, {}, true},
        {"S", "S", "N", 5, true, {}, true},  // within the grace days
        {"S", "S", "N", 6, true, {bloqueado}, false},
        {"N", "S", "N", 6, false, {pergunta}, false},
        {"N", "S", "N", 6, true, {pergunta}, true},
        {"X", "S", "N", 6, true, {}, true},
        {"S", "N", "N", 0, true, {bloqueado}, false},
        {"S", "S", "S", 0, true, {bloqueado}, false},
    };
    for (const Caso& c : casos) {
        ExecuteSQL(QStringLiteral("DELETE FROM receber"), bancoVA());
        if (c.diasVencido > 0)
            ExecuteSQL(QStringLiteral("INSERT INTO receber (codigo_cliente, valor, recebido, vencimento, documento, abc, "
                                      "historico) VALUES (5, 10, 'N', :v, 0, '1/1', 'X')"),
                       {{":v", kHojeVA.addDays(-c.diasVencido)}}, bancoVA());
        ExecuteSQL(QStringLiteral("UPDATE clientes SET credito = :c, spc = :s WHERE codigo = 5"),
                   {{":c", QString::fromLatin1(c.credito)}, {":s", QString::fromLatin1(c.spc)}}, bancoVA());
        ExecuteSQL(QStringLiteral("UPDATE parametros_venda SET bloquear_cliente = :b WHERE estacao = 3"),
                   {{":b", QString::fromLatin1(c.bloquear)}}, bancoVA());
        platform::ScriptedMessageBox caixas;
        caixas.answer(c.resposta);
        VendaAberta& v = abrir(false);
        const auto rotulo = QStringLiteral("%1 %2 %3 %4").arg(QString::fromLatin1(c.bloquear), QString::fromLatin1(c.credito),
                                                              QString::fromLatin1(c.spc)).arg(c.diasVencido).toStdString();
        EXPECT_EQ(v.SelecionarCliente(5), c.aceito) << rotulo;
        EXPECT_EQ(textos(caixas), c.caixas) << rotulo;
        // The sale started with customer 1 from the station's parameter, yet after a refusal its
        // code is 0. The refused choice doesn't fall back on the earlier customer, so the cashier
        // has to choose again.
        EXPECT_EQ(v.Cabecalho().codigoCliente, c.aceito ? 5 : 0) << rotulo;
        if (c.aceito) {
            // A company without a trade name shows its name.
            EXPECT_EQ(textoVA(QStringLiteral("SELECT codigo_cliente || '|' || nome_cliente FROM tmpvendas1_3")),
                      QStringLiteral("5|BETA LTDA"));
            // An accepted customer brings more than code and name into the header: the person
            // type, on which the check of the document depends, and the purchase credit, stored as
            // 12.5 and held as 12.50.
            EXPECT_EQ(v.Cabecalho().pessoa, QStringLiteral("J"));
            EXPECT_EQ(v.Cabecalho().creditoCompra, M("12.50"));
        }
        venda.reset();
    }
}

// The customer's document by the person type: a valid one kept in the header, an invalid one
// erased after its message; the company customer's CNPJ comes with it.
TEST_F(VendaAbertaTeste, CpfCnpjDoCliente)
{
    ExecuteSQL(QStringLiteral("INSERT INTO clientes (codigo, nome, pontos, credito_compra, pessoa, cnpj) VALUES (5, "
                              "'BETA LTDA', 0, 0, 'J', '11.222.333/0001-81')"),
               bancoVA());
    platform::ScriptedMessageBox caixas;
    VendaAberta& v = abrir(false);
    ASSERT_TRUE(v.SelecionarCliente(5));
    // The number arrives with its punctuation, as it stands in the customer's record, and is kept
    // like that in the header.
    EXPECT_EQ(textoVA(QStringLiteral("SELECT cpf_cnpj_cliente FROM tmpvendas1_3")), QStringLiteral("11.222.333/0001-81"));
    struct Caso {
        const char* pessoa;
        const char* texto;
        bool valido;
        const char* mensagem;
    };
    // Punctuation plays no part in the check, so 11222333000181 passes like its dotted form, and
    // the text is stored as typed. A changed last digit fails the check digits. An empty text is
    // accepted without a message, since the document may be left out.
    const Caso casos[] = {
        {"F", "111.444.777-35", true, nullptr},
        {"F", "123.456.789-00", false, "CPF inválido!"},
        {"J", "11222333000181", true, nullptr},
        {"J", "11.222.333/0001-80", false, "CNPJ inválido!"},
        {"F", "", true, nullptr},
    };
    for (const Caso& c : casos) {
        caixas.clear();
        // The type has to be set before the document: it decides whether the text is judged as a
        // CPF or as a CNPJ, and thereby which of the two messages a wrong one brings.
        v.DefinirPessoa(QString::fromLatin1(c.pessoa));
        EXPECT_EQ(v.DefinirCpfCnpj(QString::fromLatin1(c.texto)), c.valido) << c.texto;
        // The expected messages contain accented letters, so they are read as UTF-8, while the
        // codes and numbers of the table are plain ASCII and can go through fromLatin1.
        EXPECT_EQ(textos(caixas), c.mensagem ? QStringList{QString::fromUtf8(c.mensagem)} : QStringList()) << c.texto;
        EXPECT_EQ(textoVA(QStringLiteral("SELECT COALESCE(cpf_cnpj_cliente, '') FROM tmpvendas1_3")),
                  c.valido ? QString::fromLatin1(c.texto) : QString())
            << c.texto;
    }
}

// The debt picture by the overdue sum against the thresholds; none when the station hides it.
TEST_F(VendaAbertaTeste, StatusDeDebitoDoCliente)
{
    ExecuteSQL(QStringLiteral("UPDATE parametros_gerais_movimento SET valor_debito_ate1 = 0, valor_debito_ate2 = 50, "
                              "valor_debito_ate3 = 100, valor_debito_ate4 = 500 WHERE estacao = 3;"
                              "UPDATE parametros_venda SET exibir_status_debito = 'S' WHERE estacao = 3"),
               bancoVA());
    struct Caso {
        int vencido, aVencer;  // overdue and not yet due amounts
        int status;
    };
    // The thresholds are 0, 50, 100 and 500 and each includes its own value: nothing overdue is 1,
    // 30 is 2, exactly 100 is 3, exactly 500 is 4. One unit above the last gives 0. The 900 not
    // yet due leaves the status at 1, as just overdue sums count.
    const Caso casos[] = {{0, 0, 1}, {0, 900, 1}, {30, 0, 2}, {100, 0, 3}, {500, 0, 4}, {501, 0, 0}};
    for (const Caso& c : casos) {
        ExecuteSQL(QStringLiteral("DELETE FROM receber"), bancoVA());
        // Writes at most two debts, one due yesterday and one due today. The one due today is the
        // amount that must not count, so it also shows that a bill isn't overdue on its own due
        // date.
        for (const auto& [valor, dias] : {std::pair{c.vencido, -1}, std::pair{c.aVencer, 0}})
            if (valor > 0)
                ExecuteSQL(QStringLiteral("INSERT INTO receber (codigo_cliente, valor, recebido, vencimento, documento, "
                                          "abc, historico) VALUES (1, :valor, 'N', :v, 0, '1/1', 'X')"),
                           {{":valor", valor}, {":v", kHojeVA.addDays(dias)}}, bancoVA());
        VendaAberta& v = abrir(false);
        EXPECT_EQ(v.StatusDebitoCliente(), c.status) << c.vencido << " " << c.aVencer;
        venda.reset();
    }
    ExecuteSQL(QStringLiteral("UPDATE parametros_venda SET exibir_status_debito = 'N' WHERE estacao = 3"), bancoVA());
    // The same 0 is returned when the station hides the status, although the debt of 501 from the
    // last case is still in the table. A caller can't tell from the number alone which of the two
    // reasons applies.
    EXPECT_EQ(abrir(false).StatusDebitoCliente(), 0);
}

// The length and programme cells typed in the grid: pieces x length is the quantity when the
// station works by length; the programme value is the unit price x the tablets.
TEST_F(VendaAbertaTeste, ComprimentoEComprimidos)
{
    platform::ScriptedMessageBox caixas;
    // Reads the first line as length, pieces, quantity and total, each with fixed decimals, so one
    // text shows whether a change in one cell moved the others.
    const auto linhaGravada = [] {
        return textoVA(QStringLiteral("SELECT comprimento::numeric(14,2) || ':' || qtd_comprimento::numeric(14,2) || ':' || "
                                      "qtd::numeric(14,2) || ':' || valor_total FROM tmpvendas2_3 ORDER BY num_item LIMIT 1"));
    };
    // Runs the same typing twice, once with the station working by length and once without. The
    // steps are equal up to the last one, where the two settings part.
    for (const bool porComprimento : {true, false}) {
        ExecuteSQL(QStringLiteral("UPDATE parametros_gerais_movimento SET trabalhar_comprimento_vendas_orcamentos = :c "
                                  "WHERE estacao = 3"),
                   {{":c", porComprimento}}, bancoVA());
        VendaAberta& v = abrir(false);
        v.IncluirProduto(QStringLiteral("101"));  // 4.50
        TelaVenda::ModeloItensVenda modelo(v);
        // Finds a cell of the first row by its caption, so the check doesn't depend on the order
        // of the columns. A caption that doesn't exist gives an invalid index, and the flags or
        // setData checked on it then show the mistake.
        const auto coluna = [&modelo](const char* legenda) {
            for (int c = 0; c < modelo.columnCount(); ++c)
                if (modelo.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString() == QString::fromUtf8(legenda))
                    return modelo.index(0, c);
            return QModelIndex();
        };
        EXPECT_TRUE(modelo.flags(coluna("QTD Comp.")) & Qt::ItemIsEditable);
        EXPECT_FALSE(modelo.flags(coluna("QTD")) & Qt::ItemIsEditable);
        // Four pieces with no length yet leave the quantity at 1 and the total at 4.50. Once the
        // length is typed, with a comma as the decimal mark, 2.5 x 4 = 10 becomes the quantity and
        // 10 x 4.50 = 45.00 the total.
        ASSERT_TRUE(modelo.setData(coluna("QTD Comp."), QStringLiteral("4"), Qt::EditRole));
        EXPECT_EQ(linhaGravada(), QStringLiteral("0.00:4.00:1.00:4.50"));
        ASSERT_TRUE(modelo.setData(coluna("Comprimento"), QStringLiteral("2,5"), Qt::EditRole));
        EXPECT_EQ(linhaGravada(), QStringLiteral("2.50:4.00:10.00:45.00"));
        EXPECT_EQ(v.Cabecalho().totais.total, M("45.00"));
        // Cleared: written as 0, the quantity and total stay.
        ASSERT_TRUE(modelo.setData(coluna("Comprimento"), QString(), Qt::EditRole));
        EXPECT_EQ(linhaGravada(), QStringLiteral("0.00:4.00:10.00:45.00"));
        // Pieces count only when the station works by length.
        ASSERT_TRUE(modelo.setData(coluna("Comprimento"), QStringLiteral("2"), Qt::EditRole));
        ASSERT_TRUE(modelo.setData(coluna("QTD Comp."), QStringLiteral("3"), Qt::EditRole));
        // The length of 2 with 4 pieces had set the quantity to 8 in both runs. Changing the
        // pieces to 3 gives 2 x 3 = 6 and 27.00 where the station works by length; elsewhere the
        // quantity stays 8 and the total 36.00.
        EXPECT_EQ(linhaGravada(), porComprimento ? QStringLiteral("2.00:3.00:6.00:27.00")
                                                 : QStringLiteral("2.00:3.00:8.00:36.00"))
            << porComprimento;
        venda.reset();
    }
    VendaAberta& v = abrir(false);
    // The line is put together by hand, since none of the products of SetUp is a programme item.
    // It needs the fp mark, a unit price and a quantity for the value checked below to be made.
    TelaVenda::ItemAberto fp;
    fp.codigoProduto = 101;
    fp.codigoString = QStringLiteral("101");
    fp.nome = QStringLiteral("REMEDIO");
    fp.fp = true;
    fp.linha.valorUn = D("0.35");
    fp.linha.qtd = D("1");
    const int linha = v.AcrescentarItem(fp, false);
    v.AlterarQtdComprimidos(linha, D("30"));
    v.AlterarPosologia(linha, D("2"));
    // The programme value is 0.35 x 30 = 10.50, the unit price times the tablets and not times the
    // quantity of 1. The dosage goes to qtd_prescrita and doesn't enter into the product.
    EXPECT_EQ(textoVA(QStringLiteral("SELECT qtd_comprimidos::numeric(14,2) || ':' || valor_fp || ':' || "
                                     "qtd_prescrita FROM tmpvendas2_3")),
              QStringLiteral("30.00:10.50:2.00"));
    EXPECT_TRUE(caixas.shown().empty());
}

// The vehicle by its plate (its customer with it; an unknown plate asked) and the mechanic by code.
TEST_F(VendaAbertaTeste, VeiculoEMecanico)
{
    // Vehicles and mechanics are not cleared by SetUp, so the rows of an earlier run go first. The
    // vehicle belongs to customer 6, which lets the check see that the plate brought its owner
    // into the sale in place of customer 1.
    ExecuteSQL(QStringLiteral("DELETE FROM veiculos; DELETE FROM mecanico;"
                              "INSERT INTO clientes (codigo, nome, pontos, credito_compra) VALUES (6, 'CARLOS', 0, 0);"
                              "INSERT INTO veiculos (codigo, placa, modelo, km, frota, codigo_cliente, nome_cliente) VALUES "
                              "(3, 'ABC1D23', 'UNO', 120500, 'F1', 6, 'CARLOS');"
                              "INSERT INTO mecanico (codigo, nome) VALUES (4, 'PEDRO')"),
               bancoVA());
    platform::ScriptedMessageBox caixas;
    VendaAberta& v = abrir(false);
    const auto gravado = [] {
        return textoVA(QStringLiteral("SELECT COALESCE(placa, '') || '|' || COALESCE(km, '') || '|' || COALESCE(modelo, '') "
                                      "|| '|' || codigo_veiculo || '|' || COALESCE(codigo_mecanico::text, '') || '|' || "
                                      "COALESCE(nome_mecanico, '') || '|' || codigo_cliente FROM tmpvendas1_3"));
    };
    // The plate is found though typed in lower case, and the header keeps it as registered, with
    // the vehicle's model and mileage.
    EXPECT_TRUE(v.SelecionarPlaca(QStringLiteral("abc1d23")));
    EXPECT_TRUE(v.SelecionarMecanico(4));
    EXPECT_EQ(gravado(), QStringLiteral("ABC1D23|120500|UNO|3|4|PEDRO|6"));
    caixas.answer(false);
    EXPECT_FALSE(v.SelecionarPlaca(QStringLiteral("ZZZ9999")));
    EXPECT_FALSE(v.SelecionarMecanico(99));
    EXPECT_EQ(textos(caixas), (QStringList{QStringLiteral("Veiculo não encontrado!\rDeseja Continuar?"),
                                           QStringLiteral("Código não encontrado!")}));
    // Both refusals empty what they were about to set: plate, mileage and model are gone, the
    // vehicle's code is 0, and the mechanic has neither code nor name. Customer 6, who came with
    // the first plate, stays in the sale.
    EXPECT_EQ(gravado(), QStringLiteral("|||0|||6"));
}

TEST_F(VendaAbertaTeste, ServicosDaVenda)
{
    ExecuteSQL(QStringLiteral("INSERT INTO servicos (codigo, nome, valor, custo, aliquota) VALUES (901, 'Instalacao', "
                              "0.333, 0.1, 'S1')"),
               bancoVA());
    // Mode 'T' cuts and 'A' rounds, and the figures are chosen so that they differ: 3 x 0.333 =
    // 0.999 becomes 0.99 in one and 1.00 in the other.
    for (const char* modo : {"T", "A"}) {
        ExecuteSQL(QStringLiteral("UPDATE parametros_gerais_movimento SET modo_arredondamento = :m WHERE estacao = 3"),
                   {{":m", QString::fromLatin1(modo)}}, bancoVA());
        platform::ScriptedMessageBox caixas;
        VendaAberta& v = abrir(false);
        EXPECT_FALSE(v.IncluirServico(999));
        EXPECT_EQ(textos(caixas), QStringList{QStringLiteral("Código não encontrado!")});
        ASSERT_TRUE(v.IncluirServico(901));
        v.AlterarValorServico(0, Currency::fromString(u"0.333"));
        v.AlterarQtdServico(0, D("3"));
        EXPECT_EQ(v.Servicos()[0].valorTotal, M(modo[0] == 'T' ? "0.99" : "1.00")) << modo;
        // A zero quantity is turned into 1 without a box and is not refused. The quantity is then
        // set back to 3 so that the subtotal below can be followed.
        v.AlterarQtdServico(0, D("0"));
        EXPECT_EQ(v.Servicos()[0].qtd, D("1"));
        v.AlterarQtdServico(0, D("3"));
        v.IncluirProduto(QStringLiteral("101"));
        // Services and products share the header's subtotal: 0.99 + 4.50 = 5.49 when cutting and
        // 1.00 + 4.50 = 5.50 when rounding. Deleting the service afterwards leaves the product's
        // 4.50.
        EXPECT_EQ(textoVA(QStringLiteral("SELECT sub_total::numeric(14,2)::text FROM tmpvendas1_3")),
                  QString::fromLatin1(modo[0] == 'T' ? "5.49" : "5.50"));
        EXPECT_EQ(textoVA(QStringLiteral("SELECT servico || '|' || qtd || '|' || COALESCE(aliquota, '') FROM tmpvendas6_3")),
                  QStringLiteral("INSTALACAO|3.00|"));
        caixas.answer(true);
        EXPECT_TRUE(v.ExcluirServico(0));
        EXPECT_EQ(v.Cabecalho().totais.subTotal, M("4.50"));
        venda.reset();
    }
}

// A figure no column of the service line holds (a barcode read into its value or its quantity, even
// one past what a money value holds, or the total they make) is refused naming its field instead of
// the server's numeric overflow reaching the cashier as the program's failure; the line keeps what it
// had.
TEST_F(VendaAbertaTeste, ServicoDigitadoMaiorQueACelulaComportaDizOCampo)
{
    ExecuteSQL(QStringLiteral("INSERT INTO servicos (codigo, nome, valor, custo, aliquota) VALUES (901, 'Instalacao', "
                              "10, 1, 'S1') ON CONFLICT (codigo) DO UPDATE SET valor = 10"),
               bancoVA());
    // Each case types one figure through the function the screen would call and names the field
    // that the refusal must mention.
    struct Caso {
        const char* nome;
        std::function<void(VendaAberta&)> digitar;
        const char* recusa;
    };
    // The first value has 13 digits and the limit is 12. The 17-digit one doesn't even fit a money
    // value, which is why the typed value is passed as a Decimal. In the last case the quantity
    // itself has just 12 digits, but multiplied by the price of 10 the total has 13, so the total
    // is the field named.
    const Caso casos[] = {
        {"código no valor", [](VendaAberta& v) { v.AlterarValorServicoDigitado(0, D("7891234567895")); },
         "O campo \"Valor\" comporta no máximo 12 dígitos antes da vírgula."},
        {"código além da moeda no valor", [](VendaAberta& v) { v.AlterarValorServicoDigitado(0, D("78912345678951234")); },
         "O campo \"Valor\" comporta no máximo 12 dígitos antes da vírgula."},
        {"código na quantidade", [](VendaAberta& v) { v.AlterarQtdServico(0, D("78912345678951234")); },
         "O campo \"QTD\" comporta no máximo 12 dígitos antes da vírgula."},
        {"total além da coluna", [](VendaAberta& v) { v.AlterarQtdServico(0, D("999999999999")); },
         "O campo \"Valor Total\" comporta no máximo 12 dígitos antes da vírgula."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        platform::ScriptedMessageBox caixas;
        VendaAberta& v = abrir(false);
        ASSERT_TRUE(v.IncluirServico(901));
        const auto linha = [] { return textoVA(QStringLiteral("SELECT qtd || '|' || valor || '|' || valor_total FROM tmpvendas6_3")); };
        const QString antes = linha();
        // An exception that escapes is reported with its text and the checks below still run. It
        // would mean that the figure had reached the server and come back as an error, in place of
        // a refusal with the field's name.
        try {
            c.digitar(v);
        } catch (const std::exception& x) {
            ADD_FAILURE() << "a falha do programa: " << x.what();
        }
        EXPECT_EQ(textos(caixas), QStringList{QString::fromUtf8(c.recusa)});
        // The stored row is compared with its state before typing and the line in memory with 1 x
        // 10.00, so a refused figure must leave neither of them changed.
        EXPECT_EQ(linha(), antes);
        EXPECT_EQ(v.Servicos()[0].valorTotal, M("10.00"));
        venda.reset();
    }
}

TEST_F(VendaAbertaTeste, OrcamentosOferecidosEPuxados)
{
    // Budget 1 was issued on 1 March with 9 days, so it is good up to the pinned day; budget 2
    // with 8 days ended the day before. Budgets 1, 2 and 4 belong to ANA and 3 to CONSUMIDOR,
    // which separates the filter by customer from those by date and by use.
    ExecuteSQL(QStringLiteral("INSERT INTO clientes (codigo, nome, pontos, credito_compra) VALUES (2, 'ANA', 0, 0);"
                              "UPDATE produtos SET codigo_perfil_fiscal_sat = 902 WHERE codigo = 101;"
                              "INSERT INTO servicos (codigo, nome, valor) VALUES (901, 'FRETE', 10) ON CONFLICT DO NOTHING;"
                              "INSERT INTO orcamentos1 (numero, emissao, codigo_cliente, nome_cliente, codigo_vendedor, "
                              "lancado, qtd_dias_validade_precos, obs1) VALUES "
                              "(1, '2026-03-01', 2, 'ANA', 1, 'S', 9, 'OBS DO ORCAMENTO'), "   // valid until today
                              "(2, '2026-03-01', 2, 'ANA', 1, 'S', 8, NULL), "                 // ended yesterday
                              "(3, '2026-03-09', 1, 'CONSUMIDOR', 1, 'S', 30, NULL), "
                              "(4, '2026-03-09', 2, 'ANA', 1, 'S', 30, NULL);"
                              "INSERT INTO orcamentos2 (pk, numero, codigo_produto, nome_produto, un, qtd, valor_un_vista, "
                              "valor_total_vista, valor_un_prazo, valor_total_prazo, custo_un) VALUES "
                              "(11, 1, 101, 'CAFE', 'UN', 2, 4.00, 8.00, 4.40, 8.80, 3);"
                              "INSERT INTO orcamentos3 (pk, numero, codigo_servico, nome_servico, qtd, valor_un, valor_total) "
                              "VALUES (21, 1, 901, 'FRETE', 1, 10, 10);"
                              // budget 4 was used by a posted sale
                              "INSERT INTO vendas1 (numero, lancado, emissao) VALUES (500, 'S', '2026-03-09');"
                              "INSERT INTO vendas2 (numero, codigo_produto, qtd, numero_orcamentos1) VALUES (500, 101, 1, 4)"),
               bancoVA());
    platform::ScriptedMessageBox caixas;
    VendaAberta& v = abrir();
    // Asks for the list anew at each call, so that the same question can be put after each change
    // of the sale or of the documents.
    const auto numeros = [&v] {
        QList<int> r;
        for (const auto& o : TelaVenda::OrcamentosAbertos(v)) r << o.numero;
        return r;
    };
    // The sale's customer is CONSUMIDOR (1): its own budget only.
    EXPECT_EQ(numeros(), QList<int>{3});
    // Code 0 takes the customer out of the sale, and the list then covers the budgets of all
    // customers, as its title says. Budget 2 stays out because it ended, budget 4 because a posted
    // sale holds it.
    v.DefinirCliente(0, QString());
    EXPECT_EQ(TelaVenda::TituloOrcamentos(v), QStringLiteral("Orçamentos emitidos para o cliente: TODOS"));
    EXPECT_EQ(numeros(), (QList<int>{1, 3}));
    // Reversed, the sale no longer holds budget 4.
    ExecuteSQL(QStringLiteral("UPDATE vendas1 SET lancado = 'N' WHERE numero = 500"), bancoVA());
    EXPECT_EQ(numeros(), (QList<int>{1, 3, 4}));
    // Pulled with the SAT mode: the SAT profile; the customer taken without a question.
    v.AlterarTipoLancamento(true, false);
    caixas.clear();
    // Products and services are asked about apart, and no scripted answer is needed for either to
    // come in. The sale has no customer at this point, so the budget's customer 2 is taken with no
    // third question.
    EXPECT_TRUE(TelaVenda::PuxarOrcamento(v, 1));
    EXPECT_EQ(textos(caixas), (QStringList{QStringLiteral("Deseja realmente puxar os produtos do orçamento  nº:1?"),
                                           QStringLiteral("Deseja realmente puxar os serviços do Orçamento nº1 ?")}));
    EXPECT_EQ(textoVA(QStringLiteral("SELECT codigo_cliente || '|' || obs1 FROM tmpvendas1_3")),
              QStringLiteral("2|OBS DO ORCAMENTO"));
    // The line remembers the budget and the budget's line it came from. Its profile is 902, the
    // product's SAT profile, because the mode was changed before the pull; its total is the
    // budget's cash price, 2 x 4.00, and not the 4.50 of the product.
    EXPECT_EQ(textoVA(QStringLiteral("SELECT numero_orcamentos1 || ':' || pk_orcamentos2 || ':' || codigo_cfop || ':' || "
                                     "valor_total || ':' || puxou_orcamento FROM tmpvendas2_3")),
              QStringLiteral("1:11:902:8.00:true"));
    // In the services table the column pk_orcamentos2 holds the key of the budget's service line,
    // 21, and not that of a product line. With 10.00 for the service the subtotal is 18.00.
    EXPECT_EQ(textoVA(QStringLiteral("SELECT numero_orcamentos1 || ':' || pk_orcamentos2 || ':' || valor_total FROM "
                                     "tmpvendas6_3")),
              QStringLiteral("1:21:10.00"));
    EXPECT_EQ(v.Cabecalho().totais.subTotal, M("18.00"));
    // Already in the open sale: not offered again, nor brought twice when chosen again (a list
    // opened before the pull); the clerk reads which budget and why.
    EXPECT_EQ(numeros(), QList<int>{4});
    caixas.clear();
    EXPECT_FALSE(TelaVenda::PuxarOrcamento(v, 1));
    EXPECT_EQ(textos(caixas), QStringList{QStringLiteral("O orçamento nº 1 não está mais em aberto para esta venda: foi "
                                                         "vendido, venceu ou já foi puxado nela.")});
    EXPECT_EQ(v.Itens().size(), 1u);
}

TEST_F(VendaAbertaTeste, CondicionalPuxadoUmaVez)
{
    // What can still be sold of a conditional's line is what went out less what came back and what
    // was sold: 5 - 2 - 1 = 2 for the coffee. The cheese gives 1 - 1 = 0 and must bring no line at
    // all.
    ExecuteSQL(QStringLiteral("INSERT INTO condicional1 (numero, codigo_cliente, codigo_vendedor, lancado, venda, obs1) "
                              "VALUES (8, 1, 1, 'S', 'N', 'COND');"
                              "INSERT INTO condicional2 (pk, numero, codigo_produto, nome_produto, un, qtd, qtd_devolvida, "
                              "qtd_vendida, valor_un, custo_un) VALUES (80, 8, 101, 'CAFE', 'UN', 5, 2, 1, 4.50, 3), "
                              "(81, 8, 105, 'QUEIJO', 'KG', 1, 1, 0, 25, 10)"),
               bancoVA());
    platform::ScriptedMessageBox caixas;
    VendaAberta& v = abrir();
    // The number 0 names no conditional; the one of the sale's customer is then found. The second
    // call with 0 finds nothing left to bring and says so, while the line of the first pull stays
    // as it is.
    EXPECT_TRUE(TelaVenda::PuxarCondicional(v, 0));
    EXPECT_EQ(textoVA(QStringLiteral("SELECT numero_condicional1 || ':' || pk_condicional2 || ':' || qtd::numeric(14,3) "
                                     "|| ':' || valor_total FROM tmpvendas2_3")),
              QStringLiteral("8:80:2.000:9.00"));
    // Marked as taken from the conditional: the posting then moves no stock and counts it sold.
    EXPECT_EQ(textoVA(QStringLiteral("SELECT puxou_condicional FROM tmpvendas2_3")), QStringLiteral("true"));
    ASSERT_EQ(v.Itens().size(), 1u);
    EXPECT_TRUE(v.Itens()[0].puxouCondicional);
    caixas.clear();
    EXPECT_FALSE(TelaVenda::PuxarCondicional(v, 0));
    EXPECT_EQ(textos(caixas), QStringList{QStringLiteral("Este cliente não possui condicional!")});
    EXPECT_EQ(v.Itens().size(), 1u);
}

// A conditional taken into a sale that holds nothing yet (as its hand-over opens one): the sale goes to
// the conditional's customer and seller, not the walk-in customer and the station's seller it starts
// with; a sale already made for a customer keeps its own.
TEST_F(VendaAbertaTeste, CondicionalLevaSeuClienteEVendedorParaAVenda)
{
    ExecuteSQL(QStringLiteral("INSERT INTO clientes (codigo, nome, pontos, credito_compra) VALUES (12, 'MARIA DA SILVA', 0, "
                              "0), (13, 'ANA', 0, 0);"
                              "INSERT INTO vendedores (codigo, nome, comissao) VALUES (5, 'PEDRO', 0);"
                              "INSERT INTO condicional1 (numero, codigo_cliente, nome_cliente, codigo_vendedor, "
                              "nome_vendedor, lancado, venda) VALUES (9, 12, 'MARIA DA SILVA', 5, 'PEDRO', 'S', 'N');"
                              "INSERT INTO condicional2 (pk, numero, codigo_produto, nome_produto, un, qtd, qtd_devolvida, "
                              "qtd_vendida, valor_un, custo_un) VALUES (90, 9, 101, 'CAFE', 'UN', 2, 0, 0, 4.50, 3)"),
               bancoVA());
    platform::ScriptedMessageBox caixas;
    // The first case starts from an untouched sale, the second from one already given to customer
    // 13 with an item in it. The conditional is the same in both, customer 12 with seller 5, so
    // the header alone shows whose data prevailed.
    struct Caso {
        int clienteAntes;  // 0: the sale as it starts (the walk-in customer)
        const char* cabecalho;
    } casos[] = {{0, "12|MARIA DA SILVA|5|PEDRO"}, {13, "13|ANA|1|JOAO"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.clienteAntes);
        VendaAberta& v = abrir();
        ASSERT_EQ(v.Cabecalho().nomeCliente, QStringLiteral("CONSUMIDOR"));
        if (c.clienteAntes > 0) {
            ASSERT_TRUE(v.SelecionarCliente(c.clienteAntes));
            ASSERT_TRUE(v.IncluirProduto(QStringLiteral("105")).incluido);
        }
        // Called with the conditional's own number, so it doesn't have to belong to the sale's
        // customer. In the second case the sale of ANA receives the pieces of another customer's
        // conditional and still keeps ANA and the station's seller.
        ASSERT_TRUE(TelaVenda::PuxarCondicional(v, 9));
        EXPECT_EQ(textoVA(QStringLiteral("SELECT codigo_cliente || '|' || nome_cliente || '|' || codigo_vendedor || '|' || "
                                         "nome_vendedor FROM tmpvendas1_3 WHERE numero = 0")),
                  QLatin1String(c.cabecalho));
        venda.reset();
        // The next opening has warnings on. Were the rows left in place, it would find this case's
        // sale and offer it, and the second case would no longer begin with a new one.
        UFuncoesVendas::LimparTabelasTMP(UFuncoesVendas::TabelasVenda(kEstacaoVA), bancoVA());
    }
}

TEST_F(VendaAbertaTeste, MesaApartamentoEOSOtica)
{
    // The table has one valid order and one marked as excluded, and two advances of 20 and 15. The
    // apartment has three nights of a service at 100. The optician's order has two products in
    // numbered columns, the second of them with quantity 0.
    ExecuteSQL(QStringLiteral("INSERT INTO mesa1 (numero, codigo_vendedor, comissao, status, obs_mesa) VALUES (12, 1, 10, 1, "
                              "'SEM CEBOLA');"
                              "INSERT INTO mesa2 (numero_mesa, codigo_produto, nome_produto, un, qtd, valor_un, valor_total, "
                              "excluido) VALUES (12, 101, 'CAFE', 'UN', 2, 4.50, 9.00, false), (12, 101, 'CAFE', 'UN', 1, "
                              "4.50, 4.50, true);"
                              "INSERT INTO mesa3 (numero_mesa, valor) VALUES (12, 20), (12, 15);"
                              "INSERT INTO servicos (codigo, nome, valor) VALUES (902, 'DIARIA', 100) ON CONFLICT DO "
                              "NOTHING;"
                              "INSERT INTO apartamentos1 (numero, codigo_vendedor, codigo_cliente, credito_cliente, "
                              "codigo_servico, nome_servico, diarias, valor_servico, total_servico) VALUES (7, 1, 1, 50, "
                              "902, 'DIARIA', 3, 100, 300);"
                              "INSERT INTO os (codigo, codigo_vendedor, codigo_cliente, custo, produtos, codigo_produtos, "
                              "valor1, qtd1, produtos2, codigo_produtos2, valor2, qtd2) VALUES (33, 1, 1, 3, 'LENTE', "
                              "'101', 30, 2, 'ARMACAO', '110', 50, 0)"),
               bancoVA());
    platform::ScriptedMessageBox caixas;
    VendaAberta& v = abrir();
    ASSERT_TRUE(TelaVenda::EfetuarVendaMesa(v, 12));
    // The advances are added up, 20 + 15 = 35.00, and the table's observation becomes the sale's.
    // The table's status passes from 1 to 2, and the excluded order brings no line.
    EXPECT_EQ(textoVA(QStringLiteral("SELECT numero_mesa || '|' || adiantamento || '|' || obs1 FROM tmpvendas1_3")),
              QStringLiteral("12|35.00|SEM CEBOLA"));
    EXPECT_EQ(textoVA(QStringLiteral("SELECT status FROM mesa1 WHERE numero = 12")), QStringLiteral("2"));
    EXPECT_EQ(v.Itens().size(), 1u);
    EXPECT_EQ(v.Cabecalho().totais.total, M("9.90"));  // 9.00 and the 10 % service
    venda.reset();

    VendaAberta& a = abrir(false);
    ASSERT_TRUE(TelaVenda::EfetuarVendaApto(a, 7));
    ASSERT_EQ(a.Servicos().size(), 1u);
    // The nights come into the sale as one service line with quantity 3, for a total of 300.00,
    // and not as a product.
    EXPECT_EQ(textoVA(QStringLiteral("SELECT servico || '|' || qtd || '|' || valor_total FROM tmpvendas6_3")),
              QStringLiteral("DIARIA|3.00|300.00"));
    venda.reset();

    caixas.clear();
    VendaAberta& o = abrir(false);
    ASSERT_TRUE(TelaVenda::CarregaProdutosOSOtica(o, 33));
    // A product without a quantity is left out and named with its position in the order, so the
    // clerk knows which one to look at. The pull still counts as done because the other product
    // came in.
    EXPECT_EQ(textos(caixas), QStringList{QStringLiteral("Produto(s) da OS sem quantidade não foram incluídos, "
                                                         "verifique: 2 (ARMACAO)")});
    // The value in the order is that of the whole line: 30 for 2 lenses gives a unit price of
    // 15.00 and a total of 30.00. The line keeps the order's number, 33, in numero_os1.
    EXPECT_EQ(textoVA(QStringLiteral("SELECT codigo_produto || ':' || qtd::numeric(14,3) || ':' || valor_un::numeric(14,2) "
                                     "|| ':' || valor_total || ':' || numero_os1 FROM tmpvendas2_3")),
              QStringLiteral("101:2.000:15.00:30.00:33"));
}

// A table's sale left on the station (the screen closed, the program stopped) is not taken up by an
// ordinary sale screen, which would not settle the table: paid there, the table would still hold its
// orders to be paid again. It is dropped with its trace; the table keeps its orders for its own window.
TEST_F(VendaAbertaTeste, VendaDeMesaDeixadaNaoERetomadaComoVendaComum)
{
    // SetUp doesn't empty this log. The count of exactly one row at the end would also find those
    // of earlier tests, so the station's rows are removed first, by the administrator.
    qvrtest::comoAdministrador(QStringLiteral("DELETE FROM log WHERE estacao = 3"), bancoVA());
    ExecuteSQL(QStringLiteral("INSERT INTO mesa1 (numero, codigo_vendedor, comissao, status) VALUES (14, 1, 0, 1);"
                              "INSERT INTO mesa2 (numero_mesa, codigo_produto, nome_produto, un, qtd, valor_un, valor_total, "
                              "excluido) VALUES (14, 101, 'CAFE', 'UN', 2, 4.50, 9.00, false)"),
               bancoVA());
    {
        platform::ScriptedMessageBox caixas;
        VendaAberta& v = abrir();
        ASSERT_TRUE(TelaVenda::EfetuarVendaMesa(v, 14));
        ASSERT_EQ(v.Itens().size(), 1u);
        // Closes the screen without paying: the sale with its table number stays in the station's
        // tables, as after a crash. The table's order itself hasn't been settled.
        venda.reset();
    }
    platform::ScriptedMessageBox caixas;
    caixas.answer(true);  // "recuperá-la?" would take it up
    VendaAberta& v = abrir();
    EXPECT_FALSE(v.VendaRecuperada());
    EXPECT_TRUE(v.Itens().empty());
    EXPECT_EQ(itensGravados(), QString());
    // The one box is a notice and not the usual question. The scripted Yes therefore finds nothing
    // to agree to, and the sale isn't taken up in spite of it.
    ASSERT_EQ(caixas.count(), 1);
    EXPECT_TRUE(caixas.last().text.startsWith(QStringLiteral("A venda em aberto nesta estação veio da mesa, do apartamento "
                                                             "ou do pedido web nº 14")))
        << caixas.last().text.toStdString();
    EXPECT_EQ(textoVA(QStringLiteral("SELECT COUNT(*) FROM mesa2 WHERE numero_mesa = 14 AND NOT excluido")),
              QStringLiteral("1"));
    EXPECT_EQ(textoVA(QStringLiteral("SELECT COUNT(*) FROM log WHERE estacao = 3 AND operacao LIKE 'VENDA ANTERIOR NÃO "
                                     "FINALIZADA DESCARTADA%'")),
              QStringLiteral("1"));
    // The table number is kept as text and may be NULL, empty or blank when there is none; the
    // query brings these forms together as '0'. The new sale must not inherit the table of the one
    // dropped.
    EXPECT_EQ(textoVA(QStringLiteral("SELECT COALESCE(NULLIF(TRIM(numero_mesa), ''), '0') FROM tmpvendas1_3")),
              QStringLiteral("0"));
}

TEST_F(VendaAbertaTeste, OrdemDeServicoPeloModoFiscal)
{
    // The four orders differ in their situation: 1, 3, 7 and none. Just the first two are offered
    // below. Product 101 also gets a SAT profile, 902, so that taking the wrong one would show.
    ExecuteSQL(QStringLiteral("UPDATE produtos SET codigo_perfil_fiscal_sat = 902 WHERE codigo = 101;"
                              "INSERT INTO servicos (codigo, nome, valor) VALUES (901, 'MAO DE OBRA', 40) ON CONFLICT DO "
                              "NOTHING;"
                              "INSERT INTO os1 (numero, codigo_cliente, codigo_vendedor, lancado, dinheiro, cartao, "
                              "avaliacao_tecnica, codigo_situacao) VALUES (41, 1, 1, 'S', 10, 5, 'TROCA', 1), (42, 1, 1, "
                              "'S', 0, 0, NULL, 3), (43, 1, 1, 'S', 0, 0, NULL, 7), (44, 1, 1, 'S', 0, 0, NULL, NULL);"
                              "INSERT INTO os2 (pk, numero, codigo_produto, nome_produto, un, qtd, valor_un_vista, "
                              "valor_total_vista, valor_un_prazo, valor_total_prazo) VALUES (410, 41, 101, 'CAFE', 'UN', 2, "
                              "4, 8, 5, 10);"
                              "INSERT INTO os3 (pk, numero, codigo_servico, nome_servico, valor_servico, qtd, valor_total) "
                              "VALUES (411, 41, 901, 'MAO DE OBRA', 40, 1, 40)"),
               bancoVA());
    platform::ScriptedMessageBox caixas;
    VendaAberta& v = abrir();
    const auto numeros = [&v] {
        QList<int> r;
        for (const auto& o : TelaVenda::OrdensServicoAbertas(v)) r << o.numero;
        return r;
    };
    EXPECT_EQ(numeros(), (QList<int>{41, 42}));
    // Not in SAT mode: the normal profile.
    EXPECT_TRUE(TelaVenda::PuxarOrdemServico(v, 41));
    // The sale isn't in SAT mode, so the line has the normal profile 901. Its total is 2 x 4 at
    // the order's cash price, since this is a cash sale; on credit the order holds 5 for each.
    EXPECT_EQ(textoVA(QStringLiteral("SELECT numero_os1 || ':' || pk_os2 || ':' || codigo_cfop || ':' || valor_total FROM "
                                     "tmpvendas2_3")),
              QStringLiteral("41:410:901:8.00"));
    // As with budgets, the services table uses the product column's name for the key of the
    // service line: pk_os2 holds 411, the row of os3.
    EXPECT_EQ(textoVA(QStringLiteral("SELECT numero_os1 || ':' || pk_os2 || ':' || valor_total FROM tmpvendas6_3")),
              QStringLiteral("41:411:40.00"));
    // The two amounts paid at the order, 10 in cash and 5 by card, become one advance of 15.00.
    // The technical assessment is taken over as the sale's observation.
    EXPECT_EQ(textoVA(QStringLiteral("SELECT adiantamento || '|' || obs1 FROM tmpvendas1_3")), QStringLiteral("15.00|TROCA"));
    EXPECT_EQ(numeros(), QList<int>{42});
    // sent once more from the board to the screen selling it: its lines are not brought twice
    caixas.clear();
    EXPECT_FALSE(TelaVenda::PuxarOrdemServico(v, 41));
    EXPECT_EQ(textos(caixas), QStringList{QStringLiteral("A ordem de serviço nº 41 já está nesta venda.")});
    // Counts both kinds of line in the tables after the refused second pull. One of each means
    // that neither the product nor the service was doubled, whatever the screen holds in memory.
    EXPECT_EQ(textoVA(QStringLiteral("SELECT (SELECT COUNT(*) FROM tmpvendas2_3) || '|' || (SELECT COUNT(*) FROM "
                                     "tmpvendas6_3)")),
              QStringLiteral("1|1"));
    EXPECT_EQ(v.Itens().size(), 1u);
}

// Two service orders paid in one sale: the advance paid on each is taken off the sale, not only the
// last one's (the customer paid the first one's twice). An order none of whose lines is left in the
// sale (deleted, or its products and services declined) is not closed by it, and its advance is no
// longer taken off; pulled again, it is taken off once.
TEST_F(VendaAbertaTeste, AdiantamentosDasOrdensSomados)
{
    // The advances are 10 + 5 = 15, 20 with no card amount at all, and 7. The missing amount has
    // to count as zero, since NULL added in SQL would make the whole advance NULL.
    ExecuteSQL(QStringLiteral("INSERT INTO os1 (numero, codigo_cliente, codigo_vendedor, lancado, dinheiro, cartao, "
                              "codigo_situacao) VALUES (48, 1, 1, 'S', 10, 5, 1), (49, 1, 1, 'S', 20, NULL, 1), (50, 1, 1, "
                              "'S', 7, 0, 1);"
                              "INSERT INTO os2 (pk, numero, codigo_produto, nome_produto, un, qtd, valor_un_vista, "
                              "valor_total_vista, valor_un_prazo, valor_total_prazo) VALUES (480, 48, 101, 'CAFE', 'UN', 2, "
                              "4, 8, 5, 10), (490, 49, 105, 'QUEIJO', 'KG', 1, 25, 25, 25, 25), (500, 50, 101, 'CAFE', 'UN', "
                              "1, 4, 4, 5, 5)"),
               bancoVA());
    platform::ScriptedMessageBox caixas;
    VendaAberta& v = abrir();
    const auto adiantamento = [] { return textoVA(QStringLiteral("SELECT adiantamento::numeric(14,2)::text FROM tmpvendas1_3")); };
    ASSERT_TRUE(TelaVenda::PuxarOrdemServico(v, 48));
    EXPECT_EQ(adiantamento(), QStringLiteral("15.00"));
    ASSERT_TRUE(TelaVenda::PuxarOrdemServico(v, 49));
    EXPECT_EQ(adiantamento(), QStringLiteral("35.00"));
    EXPECT_EQ(v.Cabecalho().adiantamento, M("35.00"));
    // Index 0 is the single line of order 48. With it the order has nothing left in the sale, so
    // its 15.00 goes and just the 20.00 of order 49 remains. Pulling the order again adds the
    // 15.00 back once.
    v.ExcluirItemSemPerguntar(0);
    EXPECT_EQ(adiantamento(), QStringLiteral("20.00"));
    ASSERT_TRUE(TelaVenda::PuxarOrdemServico(v, 48));
    EXPECT_EQ(adiantamento(), QStringLiteral("35.00"));
    // its observations taken, its products declined: nothing of it, nor its advance
    caixas.answer(true);
    caixas.answer(false);
    EXPECT_FALSE(TelaVenda::PuxarOrdemServico(v, 50));
    EXPECT_EQ(adiantamento(), QStringLiteral("35.00"));
    EXPECT_EQ(itensGravados(), QStringLiteral("2:105:1.000:25.00:25.00 3:101:2.000:4.00:8.00"));
}

// A sale taken up after the program closed keeps what its pulls took off and compared: the orders'
// advances are still taken off (the customer paid them at the order), an order whose lines all
// leave the sale gives its advance back, pulled again it is taken off once, and the posting still
// compares the budgets and orders with what the screen read when it pulled them.
TEST_F(VendaAbertaTeste, OrigensPuxadasNaVendaRecuperada)
{
    ExecuteSQL(QStringLiteral("INSERT INTO os1 (numero, codigo_cliente, codigo_vendedor, lancado, dinheiro, cartao, "
                              "codigo_situacao) VALUES (48, 1, 1, 'S', 10, 5, 1), (49, 1, 1, 'S', 20, NULL, 1);"
                              "INSERT INTO os2 (pk, numero, codigo_produto, nome_produto, un, qtd, valor_un_vista, "
                              "valor_total_vista, valor_un_prazo, valor_total_prazo) VALUES (480, 48, 101, 'CAFE', 'UN', 2, "
                              "4, 8, 5, 10), (490, 49, 105, 'QUEIJO', 'KG', 10, 25, 250, 25, 250)"),
               bancoVA());
    platform::ScriptedMessageBox caixas;
    VendaAberta& v = abrir();
    const auto adiantamento = [] { return textoVA(QStringLiteral("SELECT adiantamento::numeric(14,2)::text FROM tmpvendas1_3")); };
    ASSERT_TRUE(TelaVenda::PuxarOrdemServico(v, 48));
    ASSERT_TRUE(TelaVenda::PuxarOrdemServico(v, 49));
    // No budget 7 or optician's order 56 exists here. Number and version text are put in by hand,
    // because this test is about whether they survive a reopening and not about how a pull reads
    // them.
    v.DefinirOrcamentoPuxado(7, QStringLiteral("1234"));
    v.DefinirOticaPuxada(56, QStringLiteral("987"));
    // Must be a copy: the header belongs to the screen, which is destroyed a few lines below, and
    // a reference would then point to nothing when the recovered sale is compared with it.
    const TelaVenda::CabecalhoAberto antes = v.Cabecalho();
    ASSERT_EQ(antes.versoesOrdens.size(), 2u);
    ASSERT_EQ(adiantamento(), QStringLiteral("35.00"));

    venda.reset();
    caixas.answer(true);  // "Existe uma venda anterior não finalizada, deseja tentar recuperá-la?"
    VendaAberta& r = abrir();
    EXPECT_EQ(r.Cabecalho().adiantamento, M("35.00"));
    // The three sets of versions are compared whole with those before the closing. They are what
    // the posting sets against the documents to notice a change made since the pull, so losing
    // them on recovery would lose that comparison.
    EXPECT_EQ(r.Cabecalho().versoesOrdens, antes.versoesOrdens);
    EXPECT_EQ(r.Cabecalho().versoesOrcamentos, antes.versoesOrcamentos);
    EXPECT_EQ(r.Cabecalho().versoesOtica, antes.versoesOtica);
    // order 48's only line out: its advance back; pulled again: taken off once
    r.ExcluirItemSemPerguntar(0);
    EXPECT_EQ(adiantamento(), QStringLiteral("20.00"));
    EXPECT_EQ(r.Cabecalho().adiantamento, M("20.00"));
    caixas.answer(true);
    ASSERT_TRUE(TelaVenda::PuxarOrdemServico(r, 48));
    EXPECT_EQ(adiantamento(), QStringLiteral("35.00"));
    EXPECT_EQ(r.Cabecalho().adiantamento, M("35.00"));
    // Removing the order and pulling it again ends with the same set as before: the order itself
    // didn't change in between, and it is entered once and not twice.
    EXPECT_EQ(r.Cabecalho().versoesOrdens, antes.versoesOrdens);
}

// Answers every box Yes, and cuts the sale's connection to the server as the box that starts with
// `corte` shows (once), as a store's network falls in the middle of a pull.
struct CaixasQueDerrubam : platform::MessageBoxHost {
    // The beginning of the text that triggers the cut. It is emptied when it strikes, so the cut
    // happens once, and a test can read an empty value as proof that the expected box really came
    // up.
    QString corte;
    QStringList vistas;
    // Default member initialisers run before the constructor's body, so this notes the host in
    // place before the body installs the object itself. The destructor puts that one back, which
    // makes nested hosts undo themselves in reverse order.
    platform::MessageBoxHost* anterior = platform::messageBoxHost();
    CaixasQueDerrubam() { platform::setMessageBoxHost(this); }
    ~CaixasQueDerrubam() override { platform::setMessageBoxHost(anterior); }
    bool show(const platform::MessageRequest& r) override
    {
        // Recorded before the cut, so that a failing test can list the boxes that did appear when
        // the expected one didn't.
        vistas << r.text;
        if (!corte.isEmpty() && r.text.startsWith(corte)) {
            corte.clear();
            // Runs while the pull is waiting for its answer, over the sale's own connection. The
            // kill then goes through a second connection, and the pull notices the loss at its
            // next statement after the Yes.
            const int pid = ValorSQL(QStringLiteral("SELECT pg_backend_pid()"), {}, bancoVA()).toInt();
            QSqlDatabase outra = qvrtest::openConnection(QStringLiteral("venda_aberta_corte"));
            ValorSQL(QStringLiteral("SELECT pg_terminate_backend(:p, 5000)"), {{":p", pid}}, outra);
        }
        return true;
    }
};

// The connection lost while a budget or a service order is pulled, its products in and its
// services not yet: nothing of it stays in the sale (neither half of its lines, which would close
// the whole document when paid and keep it from being pulled again, nor the order's advance taken
// off a sale without its lines); made again, the sale is as it was and the pull is done whole.
TEST_F(VendaAbertaTeste, PuxadaCortadaPelaQuedaNaoDeixaMetade)
{
    ExecuteSQL(QStringLiteral("INSERT INTO servicos (codigo, nome, valor) VALUES (901, 'MAO DE OBRA', 40) ON CONFLICT DO "
                              "NOTHING;"
                              "INSERT INTO orcamentos1 (numero, emissao, codigo_cliente, nome_cliente, codigo_vendedor, "
                              "lancado, qtd_dias_validade_precos, obs1, desconto) VALUES (6, '2026-03-09', 1, 'CONSUMIDOR', 1, "
                              "'S', 30, 'DO ORCAMENTO', 1);"
                              "INSERT INTO orcamentos2 (pk, numero, codigo_produto, nome_produto, un, qtd, valor_un_vista, "
                              "valor_total_vista, valor_un_prazo, valor_total_prazo, custo_un) VALUES "
                              "(61, 6, 101, 'CAFE', 'UN', 2, 4.00, 8.00, 4.40, 8.80, 3), "
                              "(62, 6, 105, 'QUEIJO', 'KG', 1, 25, 25, 25, 25, 10);"
                              "INSERT INTO orcamentos3 (pk, numero, codigo_servico, nome_servico, qtd, valor_un, valor_total) "
                              "VALUES (63, 6, 901, 'MAO DE OBRA', 1, 40, 40);"
                              "INSERT INTO os1 (numero, codigo_cliente, codigo_vendedor, lancado, dinheiro, cartao, "
                              "avaliacao_tecnica, codigo_situacao) VALUES (46, 1, 1, 'S', 10, 5, 'TROCA', 1);"
                              "INSERT INTO os2 (pk, numero, codigo_produto, nome_produto, un, qtd, valor_un_vista, "
                              "valor_total_vista, valor_un_prazo, valor_total_prazo) VALUES (460, 46, 101, 'CAFE', 'UN', 2, "
                              "4, 8, 5, 10), (461, 46, 105, 'QUEIJO', 'KG', 1, 25, 25, 25, 25);"
                              "INSERT INTO os3 (pk, numero, codigo_servico, nome_servico, valor_servico, qtd, valor_total) "
                              "VALUES (462, 46, 901, 'MAO DE OBRA', 40, 1, 40)"),
               bancoVA());
    // the station's rows: items, services, and the header's advance, observation and total
    const auto gravado = [] {
        return textoVA(QStringLiteral("SELECT (SELECT COUNT(*) FROM tmpvendas2_3) || '|' || (SELECT COUNT(*) FROM "
                                      "tmpvendas6_3) || '|' || (SELECT COALESCE(adiantamento, 0)::numeric(14,2) || '|' || "
                                      "COALESCE(obs1, '-') || '|' || COALESCE(total, 0) FROM tmpvendas1_3)"));
    };
    // The state expected after a complete pull. In both cases two products and one service come
    // in, and the total is 8.00 + 25.00 + 40.00 = 73.00; the advance of 15.00 appears for the
    // order alone and isn't subtracted from that total.
    const struct {
        const char* origem;
        std::function<bool(VendaAberta&)> puxar;
        const char* inteira;
    } casos[] = {
        {"orçamento", [](VendaAberta& v) { return TelaVenda::PuxarOrcamento(v, 6); }, "2|1|0.00|DO ORCAMENTO|73.00"},
        {"ordem de serviço", [](VendaAberta& v) { return TelaVenda::PuxarOrdemServico(v, 46); }, "2|1|15.00|TROCA|73.00"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.origem);
        CaixasQueDerrubam caixas;
        VendaAberta& v = abrir();
        const QString antes = gravado();
        ASSERT_EQ(antes, QStringLiteral("0|0|0.00|-|0.00"));
        // Both documents ask about their services with a text that begins like this, and by then
        // the products have been written. It is the point where a half-made pull would be visible.
        caixas.corte = QStringLiteral("Deseja realmente puxar os serviços");
        EXPECT_ANY_THROW(c.puxar(v));
        // Without this check the exception could come from some other fault, before the cut was
        // ever made. On failure it prints the boxes that were seen.
        ASSERT_TRUE(caixas.corte.isEmpty()) << caixas.vistas.join(QLatin1Char('\n')).toStdString();
        QSqlDatabase db = bancoVA();
        db.close();
        ASSERT_TRUE(db.open());
        funcoes::ConexaoReaberta(db);
        // The order matters: reopen, announce, then read the tables again. The screen still has
        // the half pull in memory until this call, which leaves both the memory and the tables as
        // they were before the pull.
        v.RecarregarDasTabelas();  // as the screen does once the connection is made again
        EXPECT_TRUE(v.Itens().empty());
        EXPECT_TRUE(v.Servicos().empty());
        EXPECT_EQ(gravado(), antes);
        EXPECT_TRUE(c.puxar(v));
        EXPECT_EQ(gravado(), QLatin1String(c.inteira));
        venda.reset();
        UFuncoesVendas::LimparTabelasTMP(UFuncoesVendas::TabelasVenda(kEstacaoVA), bancoVA());
    }
    // The next step, the sale not read again yet: the service order pulled after the budget's pull
    // fell halfway finds the budget's rows taken out before it writes its own.
    CaixasQueDerrubam caixas;
    VendaAberta& v = abrir();
    caixas.corte = QStringLiteral("Deseja realmente puxar os serviços");
    EXPECT_ANY_THROW(TelaVenda::PuxarOrcamento(v, 6));
    QSqlDatabase db = bancoVA();
    db.close();
    ASSERT_TRUE(db.open());
    funcoes::ConexaoReaberta(db);
    // Here the screen isn't told to read its tables again, and the order's pull has to clear away
    // the budget's half by itself. If it didn't, the budget's two products would stand beside the
    // order's two, and the count below would be 4.
    EXPECT_TRUE(TelaVenda::PuxarOrdemServico(v, 46));
    EXPECT_EQ(gravado(), QStringLiteral("2|1|15.00|TROCA|73.00"));
    v.RecarregarDasTabelas();
    // Reading the tables again after a complete pull must change nothing. It shows that the
    // clearing takes out an interrupted pull and leaves a finished one alone.
    EXPECT_EQ(gravado(), QStringLiteral("2|1|15.00|TROCA|73.00"));
    EXPECT_EQ(v.Itens().size(), 2u);
    venda.reset();
    UFuncoesVendas::LimparTabelasTMP(UFuncoesVendas::TabelasVenda(kEstacaoVA), bancoVA());
}

// A workshop's order exported to the sale: with the sale's "Incluir Mecânicos?" the order's
// vehicle and mechanic come into the sale's header and stay on the posted sale; without it the
// header is left as it was.
TEST_F(VendaAbertaTeste, OrdemDeServicoTrazVeiculoEMecanico)
{
    ExecuteSQL(QStringLiteral("INSERT INTO os1 (numero, codigo_cliente, codigo_vendedor, lancado, dinheiro, cartao, codigo_veiculo, "
                              "placa_veiculo, km, modelo, frota, codigo_mecanico, nome_mecanico) VALUES "
                              "(51, 1, 1, 'S', 0, 0, 77, 'ABC1D23', 12345, 'GOL', 'F-12', 7, 'ZE MECANICO'), "
                              "(52, 1, 1, 'S', 0, 0, 78, 'XYZ9A87', 500, 'UNO', NULL, 8, 'RUI');"
                              "INSERT INTO os2 (pk, numero, codigo_produto, nome_produto, un, qtd, valor_un_vista, "
                              "valor_total_vista, valor_un_prazo, valor_total_prazo) VALUES (510, 51, 101, 'CAFE', 'UN', 2, "
                              "4, 8, 5, 10), (520, 52, 101, 'CAFE', 'UN', 1, 4, 4, 5, 5)"),
               bancoVA());
    // One list of columns for two tables: the open sale's header and the posted sale bear the same
    // names, so the same expected text proves both that the data came into the sale and that the
    // posting carried it over.
    const QString colunas = QStringLiteral("COALESCE(codigo_veiculo, 0) || '|' || COALESCE(placa, '') || '|' || COALESCE(km, '') || '|' || "
                                           "COALESCE(modelo, '') || '|' || COALESCE(frota, '') || '|' || COALESCE(codigo_mecanico, 0) || "
                                           "'|' || COALESCE(nome_mecanico, '')");
    // With 'S' the seven values of order 51 are expected. With 'N' order 52 has a vehicle and a
    // mechanic too, but the header must show zeros and blanks.
    const struct {
        const char* incluir;
        int os;
        const char* cabecalho;
    } casos[] = {{"S", 51, "77|ABC1D23|12345|GOL|F-12|7|ZE MECANICO"}, {"N", 52, "0|||||0|"}};
    for (const auto& c : casos) {
        ExecuteSQL(QStringLiteral("UPDATE parametros_venda SET incluir_mecanico = '%1' WHERE estacao = 3").arg(QLatin1String(c.incluir)),
                   bancoVA());
        platform::ScriptedMessageBox caixas;
        for (int i = 0; i < 4; ++i) caixas.answer(true);
        VendaAberta& v = abrir();
        EXPECT_TRUE(TelaVenda::PuxarOrdemServico(v, c.os));
        EXPECT_EQ(textoVA(QStringLiteral("SELECT ") + colunas + QStringLiteral(" FROM tmpvendas1_3")), QLatin1String(c.cabecalho))
            << c.incluir;
        // Pays the whole sale in cash straight in the table, with no change due, in place of the
        // payment screen. The posting reads the header from there.
        ExecuteSQL(QStringLiteral("UPDATE tmpvendas1_3 SET dinheiro = total, troco = 0"), bancoVA());
        UFuncoesVendas::PedidoLancamento p;
        p.estacao = kEstacaoVA;
        p.numeroCaixa = 1;
        p.usuario = QStringLiteral("MARIA");
        const auto r = UFuncoesVendas::Lancar(bancoVA(), p);
        // The message of a refused posting is printed, as the checks that follow read the posted
        // sale by its number and would say little without one.
        ASSERT_TRUE(r.lancado) << r.mensagem.toStdString();
        EXPECT_EQ(textoVA(QStringLiteral("SELECT ") + colunas + QStringLiteral(" FROM vendas1 WHERE numero = %1").arg(r.numero)),
                  QLatin1String(c.cabecalho))
            << c.incluir;
        venda.reset();
    }
}

// A screen that died keeps its rows: the next opening offers them once, or discards them silently
// when opened for a table or web order.
TEST_F(VendaAbertaTeste, VendaRetomadaDepoisDaQueda)
{
    {
        platform::ScriptedMessageBox caixas;
        VendaAberta& v = abrir();
        for (int i = 0; i < 5; ++i) v.IncluirProduto(QStringLiteral("101"));
        // A row with nothing but a quantity, as left by an entry that was cut short. On recovery
        // it must not count: the sale returns with 5 items and a total of 5 x 4.50 = 22.50.
        ExecuteSQL(QStringLiteral("INSERT INTO tmpvendas2_3 (qtd) VALUES (1)"), bancoVA());  // an unfinished row
        venda.reset();
    }
    {
        platform::ScriptedMessageBox caixas;
        caixas.answer(true);
        VendaAberta& v = abrir();
        EXPECT_TRUE(v.VendaRecuperada());
        EXPECT_EQ(textos(caixas),
                  QStringList{QStringLiteral("Existe uma venda anterior não finalizada, deseja tentar recuperá-la?")});
        EXPECT_EQ(v.Itens().size(), 5u);
        EXPECT_EQ(v.Cabecalho().totais.total, M("22.50"));
        v.IncluirProduto(QStringLiteral("101"));
        // The numbering goes on after the highest recovered item, so the next one is 6. Starting
        // again at 1 would give two lines the same number.
        EXPECT_EQ(v.Itens().back().linha.numItem, 6);
        venda.reset();
    }
    {
        platform::ScriptedMessageBox caixas;
        // Opened without warnings, the six lines left above are dropped with no box. The header
        // count of 1 afterwards is the row of the new sale that was started at once.
        VendaAberta& v = abrir(false);
        EXPECT_EQ(caixas.count(), 0);
        EXPECT_FALSE(v.VendaRecuperada());
        EXPECT_TRUE(v.Itens().empty());
        EXPECT_EQ(itensGravados(), QString());
        EXPECT_EQ(textoVA(QStringLiteral("SELECT COUNT(*) FROM tmpvendas1_3")), QStringLiteral("1"));
    }
}

// A sale taken up after the program stopped keeps the header's discount as it was given, its
// percentage with its value (a budget's, brought into the sale).
TEST_F(VendaAbertaTeste, VendaRetomadaGuardaODescontoDoCabecalho)
{
    {
        platform::ScriptedMessageBox caixas;
        VendaAberta& v = abrir();
        for (int i = 0; i < 4; ++i) v.IncluirProduto(QStringLiteral("101"));
        // Four coffees make 18.00, and 10 percent of that is 1.80. Value and percentage are handed
        // over together and must both come back, so neither is worked out from the other on
        // recovery.
        v.DefinirDescontoCabecalho(M("1.80"), Decimal::fromString(QStringLiteral("10")));
        venda.reset();
    }
    platform::ScriptedMessageBox caixas;
    caixas.answer(true);
    VendaAberta& v = abrir();
    ASSERT_TRUE(v.VendaRecuperada());
    EXPECT_EQ(v.Cabecalho().totais.desconto, M("1.80"));
    EXPECT_EQ(v.Cabecalho().totais.descontoPorc, Decimal::fromString(QStringLiteral("10")));
    EXPECT_EQ(textoVA(QStringLiteral("SELECT desconto || '|' || desconto_porc FROM tmpvendas1_3 WHERE numero = 0")),
              QStringLiteral("1.80|10.00"));
}

// A pending sale the cashier chooses not to take up ("Não" at "recuperá-la?") is dropped with its
// trace: each item as a deleted item and one row of the log naming what was dropped.
TEST_F(VendaAbertaTeste, VendaPendenteDescartadaDeixaRegistro)
{
    qvrtest::comoAdministrador(QStringLiteral("DELETE FROM log WHERE estacao = 3"), bancoVA());
    qvrtest::comoAdministrador(QStringLiteral("DELETE FROM logexclusoesvenda WHERE estacao = 3"), bancoVA());
    {
        platform::ScriptedMessageBox caixas;
        VendaAberta& v = abrir();
        for (int i = 0; i < 3; ++i) v.IncluirProduto(QStringLiteral("101"));
        venda.reset();
    }
    platform::ScriptedMessageBox caixas;
    // No to the question drops the sale, yet not without trace: three rows among the deleted
    // items, one for each line, and a single log row with the count and the total, 3 x 4.50,
    // written with a decimal comma.
    caixas.answer(false);
    VendaAberta& v = abrir();
    EXPECT_FALSE(v.VendaRecuperada());
    EXPECT_TRUE(v.Itens().empty());
    EXPECT_EQ(itensGravados(), QString());
    EXPECT_EQ(textoVA(QStringLiteral("SELECT COUNT(*) FROM logexclusoesvenda WHERE estacao = 3 AND codigo_produto = 101")),
              QStringLiteral("3"));
    EXPECT_EQ(textoVA(QStringLiteral("SELECT operacao FROM log WHERE estacao = 3")),
              QStringLiteral("VENDA ANTERIOR NÃO FINALIZADA DESCARTADA: 3 ITEM(NS), 0 SERVIÇO(S), TOTAL R$ 13,50"));
}

// A logoff with the station's sale open: what it holds and whose it is, the two questions (finish
// it, else keep it or drop it), and the drop logged as the leaving user's with its items.
TEST_F(VendaAbertaTeste, VendaPendenteNoLogoffPerguntadaEDescartadaPeloSeuUsuario)
{
    // The login ends up in the sale's header and later in both logs. The user's number 7 is used
    // for the log row alone, which names the user by number and by login.
    struct Usuario : UFuncoesCaixa::HostCaixa {
        QString login;
        int UsuarioId() override { return 7; }
        QString UsuarioLogin() override { return login; }
    } usuario;
    usuario.login = QStringLiteral("ADMIN");
    UFuncoesCaixa::DefinirHost(&usuario);
    qvrtest::comoAdministrador(QStringLiteral("DELETE FROM log WHERE estacao = 3"), bancoVA());
    qvrtest::comoAdministrador(QStringLiteral("DELETE FROM logexclusoesvenda WHERE estacao = 3"), bancoVA());
    // The station's tables have no header yet, so there is nothing pending, and the question below
    // returns Nenhuma without showing a box.
    EXPECT_FALSE(TelaVenda::LerVendaPendente(bancoVA(), kEstacaoVA));
    {
        platform::ScriptedMessageBox caixas;
        EXPECT_EQ(TelaVenda::PerguntarDestinoPendente(bancoVA(), kEstacaoVA), TelaVenda::DestinoPendente::Nenhuma);
        EXPECT_EQ(caixas.count(), 0);
        VendaAberta& v = abrir();
        v.IncluirProduto(QStringLiteral("101"));
        v.IncluirProduto(QStringLiteral("101"));
        venda.reset();
    }
    // Read after the screen was closed, so number of items, total and owner come from the tables.
    // A logoff can therefore ask about the sale with no sale screen open.
    const auto p = TelaVenda::LerVendaPendente(bancoVA(), kEstacaoVA);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->itens, 2);
    EXPECT_EQ(p->total, M("9.00"));
    EXPECT_EQ(p->usuario, QStringLiteral("ADMIN"));
    struct Caso {
        std::vector<bool> respostas;
        TelaVenda::DestinoPendente destino;
    };
    // The answers form a path: Yes to finishing ends it with one box; No leads to the second
    // question, whether to keep the sale, where Yes keeps and No drops it. The function just
    // returns the choice, and carrying it out is left to the caller.
    const Caso casos[] = {{{true}, TelaVenda::DestinoPendente::Voltar},
                          {{false, true}, TelaVenda::DestinoPendente::Guardar},
                          {{false, false}, TelaVenda::DestinoPendente::Descartar}};
    for (const Caso& c : casos) {
        platform::ScriptedMessageBox caixas;
        for (bool r : c.respostas) caixas.answer(r);
        EXPECT_EQ(TelaVenda::PerguntarDestinoPendente(bancoVA(), kEstacaoVA), c.destino);
        ASSERT_EQ(caixas.count(), int(c.respostas.size()));
        EXPECT_EQ(caixas.shown()[0].text, TelaVenda::PerguntaFinalizarPendente(*p));
        if (c.respostas.size() > 1) EXPECT_TRUE(caixas.shown()[1].text.contains(QStringLiteral("em nome de ADMIN")));
    }
    // Two rows are separated by one blank, so a count of 1 means that both lines are still there
    // after all three rounds of questions, the one that ended in Descartar included.
    EXPECT_EQ(itensGravados().count(QLatin1Char(' ')), 1);  // asking touched nothing
    {
        platform::ScriptedMessageBox caixas;
        // The drop needs no open screen and asks nothing more. Lines and header both go, so the
        // station reads as having no pending sale, and the traces are written under the user still
        // logged in.
        EXPECT_TRUE(TelaVenda::DescartarVendaPendente(bancoVA(), kEstacaoVA));
        EXPECT_EQ(caixas.count(), 0);
    }
    EXPECT_FALSE(TelaVenda::LerVendaPendente(bancoVA(), kEstacaoVA));
    EXPECT_EQ(textoVA(QStringLiteral("SELECT count(*) FROM tmpvendas1_3")), QStringLiteral("0"));
    EXPECT_EQ(textoVA(QStringLiteral("SELECT count(*) || '|' || min(usuario) FROM logexclusoesvenda WHERE estacao = 3")),
              QStringLiteral("2|ADMIN"));
    EXPECT_EQ(textoVA(QStringLiteral("SELECT codigo_usuario || '|' || nome_usuario || '|' || operacao FROM log WHERE "
                                     "estacao = 3")),
              QStringLiteral("7|ADMIN|VENDA ANTERIOR NÃO FINALIZADA DESCARTADA: 2 ITEM(NS), 0 SERVIÇO(S), TOTAL R$ 9,00"));
    UFuncoesCaixa::DefinirHost(nullptr);
}

// A sale kept at a logoff belongs to its user: another user's sale screen does not open on it (No,
// or no manager's release), a manager may release its drop (logged with the drop, as the user who
// dropped it), and its own user takes it up as before.
TEST_F(VendaAbertaTeste, VendaGuardadaSoDoSeuUsuario)
{
    // A host whose user can be exchanged during the test, so that the same station is seen first
    // by the owner of the sale and then by somebody else.
    struct Usuario : UFuncoesCaixa::HostCaixa {
        QString login;
        int id = 0;
        int UsuarioId() override { return id; }
        QString UsuarioLogin() override { return login; }
    } usuario;
    UFuncoesCaixa::DefinirHost(&usuario);
    qvrtest::comoAdministrador(QStringLiteral("DELETE FROM log WHERE estacao = 3"), bancoVA());
    const auto como = [&](const char* login, int id) {
        usuario.login = QLatin1String(login);
        usuario.id = id;
    };
    // Leaves behind a sale of one coffee that belongs to ADMIN. It is used twice, the second time
    // after the first sale has been dropped.
    const auto guardar = [&] {
        como("ADMIN", 1);
        platform::ScriptedMessageBox caixas;
        caixas.answer(false);  // a pending sale of an earlier case: not taken up
        VendaAberta& v = abrir();
        v.IncluirProduto(QStringLiteral("101"));
        venda.reset();
    };
    bool libera = false;
    int pedidos = 0;
    // The dialog reports a manager's name even when it refuses. What counts for the release is the
    // value returned, as the first of its two uses shows.
    UFuncoesUsuarios::DialogoGerente() = [&] {
        ++pedidos;
        UFuncoesUsuarios::usuario_gerente() = QStringLiteral("gerente1");
        return libera;
    };
    guardar();
    como("CAIXA1", 2);
    // Answering No ends the matter with no manager asked. Answering Yes calls for the manager, who
    // still refuses here. Both times the screen doesn't open and the line of ADMIN is still in the
    // table.
    for (const bool descartar : {false, true}) {
        platform::ScriptedMessageBox caixas;
        caixas.answer(descartar);
        VendaAberta outra(bancoVA(), kEstacaoVA);
        EXPECT_FALSE(outra.Abrir());
        ASSERT_EQ(caixas.count(), 1);
        EXPECT_TRUE(caixas.last().text.contains(QStringLiteral("é de ADMIN: só ADMIN a retoma"))) << caixas.last().text.toStdString();
        // The box proposes No, so pressing Enter out of habit doesn't set out to drop another
        // user's sale.
        EXPECT_FALSE(caixas.last().defaultYes);
        EXPECT_EQ(pedidos, descartar ? 1 : 0);
        EXPECT_EQ(itensGravados().isEmpty(), false);
    }
    libera = true;
    {
        platform::ScriptedMessageBox caixas;
        caixas.answer(true);
        VendaAberta& v = abrir();
        EXPECT_EQ(caixas.count(), 1);  // no "recuperá-la?": the drop was released
        EXPECT_TRUE(v.Itens().empty());
        venda.reset();
    }
    // The drop is entered under CAIXA1, who carried it out, and not under ADMIN, whose sale it
    // was. The owner's name appears in the text of the manager's log row.
    EXPECT_EQ(textoVA(QStringLiteral("SELECT codigo_usuario || '|' || nome_usuario FROM log WHERE estacao = 3 AND operacao "
                                     "LIKE 'VENDA ANTERIOR%' ORDER BY pk DESC LIMIT 1")),
              QStringLiteral("2|CAIXA1"));
    EXPECT_EQ(textoVA(QStringLiteral("SELECT gerente || '|' || acao FROM logs_gerente")),
              QStringLiteral("gerente1|Descartar a venda guardada por ADMIN - venda em aberto da estação 3"));
    // its own user takes it up
    guardar();
    {
        platform::ScriptedMessageBox caixas;
        caixas.answer(true);
        VendaAberta& v = abrir();
        EXPECT_EQ(caixas.last().text, QStringLiteral("Existe uma venda anterior não finalizada, deseja tentar recuperá-la?"));
        EXPECT_EQ(v.Itens().size(), 1u);
        venda.reset();
    }
    UFuncoesUsuarios::DialogoGerente() = {};
    UFuncoesCaixa::DefinirHost(nullptr);
}

// Every action released through the manager's screen leaves one row of the manager log naming the
// action, the open sale, the cashier and the manager: the removal and the cancellation of the sale
// in their own transaction (the removal's log beside it), a command that writes nothing when it
// ends; a release whose action did not happen, and an action run by right, leave none.
TEST_F(VendaAbertaTeste, LiberacaoDoGerenteRegistradaUmaVezPorAcao)
{
    // The user is given a single right, the one to consult prices. The other commands of the table
    // below therefore have to go through the manager's release, and the last one runs by the
    // user's own right.
    const int caixa = qvrtest::UsuarioDeTeste(bancoVA(), QStringLiteral("caixa_liberado"), QStringLiteral("senha-caixa"),
                                              false, {QStringLiteral("Consultarpreo1")});
    platform::ControleAcesso uc(bancoVA());
    ASSERT_EQ(uc.Entrar(QStringLiteral("caixa_liberado"), QStringLiteral("senha-caixa")), platform::ResultadoLogin::Aceito);
    UFuncoesUsuarios::Iniciar(&uc, bancoVA());
    int telas = 0;
    // Grants each release and counts how often it was asked. The count tells a command that needed
    // the manager from one that ran by right, and the name set here has to turn up in the log
    // rows.
    UFuncoesUsuarios::LiberacaoAcao() = [&](const QString&) {
        ++telas;
        UFuncoesUsuarios::usuario_gerente() = QStringLiteral("gerente1");
        return true;
    };
    const QString quem = QStringLiteral("%1-caixa_liberado|gerente1|Inclusão de Vendas|").arg(caixa);
    const QString daVenda = QStringLiteral(" - venda em aberto da estação %1").arg(kEstacaoVA);
    // Joins the log rows by line breaks in the order of writing. With no row yet the result is
    // empty, which equals the join of an empty list of expected rows.
    const auto registros = [] {
        return textoVA(QStringLiteral("SELECT string_agg(usuario || '|' || gerente || '|' || formulario || '|' || acao, "
                                      "E'\n' ORDER BY id) FROM logs_gerente"));
    };
    platform::ScriptedMessageBox caixas;
    VendaAberta& v = abrir();
    for (int i = 0; i < 3; ++i) v.IncluirProduto(QStringLiteral("101"));
    struct Caso {
        const char* acao;      // the right the command asks
        const char* legenda;   // its caption in the row
        std::function<bool()> executar;  // false: the action did not happen
        bool porDireito;
    };
    // The order of the cases matters: deleting an item needs an open sale with items, so it comes
    // before the cancellation, which empties the sale. The third command reports that it did
    // nothing, and the fifth needs no release.
    const Caso casos[] = {
        {"Excluirpelonumerodoitem1", "Excluir (Tela inclusão de vendas)", [&] { return v.ExcluirProduto(ModoItem::Atual, 0); }, false},
        {"Alterarvalorunitrio1", "Alterar valor unitário (Tela inclusão de vendas)", [] { return true; }, false},
        {"Excluirultimoitem1", "Excluir último item (Tela inclusão de vendas)", [] { return false; }, false},
        {"Cancel1", "Cancelar venda atual (Tela inclusão de vendas)", [&] { return v.AbandonarVenda(); }, false},
        {"Consultarpreo1", "", [] { return true; }, true},
    };
    QStringList esperados;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.acao);
        const int antes = telas;
        {
            // The object marks the span of one action, and the inner braces end it before the log
            // is read. A command that writes nothing gets its row when the object goes out of
            // scope; Descartar is called for an action that didn't happen, so that none is
            // written.
            UFuncoesUsuarios::LiberacaoDaAcao liberacao(bancoVA(), QStringLiteral("Inclusão de Vendas"));
            ASSERT_TRUE(UFuncoesUsuarios::VerificaPermissaoUsuario(QLatin1String(c.acao)));
            if (!c.executar()) liberacao.Descartar();
        }
        EXPECT_EQ(telas, antes + (c.porDireito ? 0 : 1));
        if (!c.porDireito && QLatin1String(c.acao) != QLatin1String("Excluirultimoitem1"))
            esperados << quem + QString::fromUtf8(c.legenda) + daVenda;
        // The whole log is compared after each case and not just its last row, so a release logged
        // twice, or one that should have left nothing, shows up in the case that caused it.
        EXPECT_EQ(registros(), esperados.join(QLatin1Char('\n')));
    }
    // the removal's row and its release's went together
    EXPECT_EQ(textoVA(QStringLiteral("SELECT count(*) FROM logexclusoesvenda WHERE estacao = 3")), QStringLiteral("3"));
    UFuncoesUsuarios::LiberacaoAcao() = nullptr;
    UFuncoesUsuarios::Iniciar(nullptr, bancoVA());
}

TEST_F(VendaAbertaTeste, VendaDigitadaELancada)
{
    platform::ScriptedMessageBox caixas;
    VendaAberta& v = abrir();
    // The same product enters once as 2 pieces and once as 1, found by code and by reference. The
    // posted sale must keep them as two lines and add up to 3 x 4.50 = 13.50.
    v.IncluirProduto(QStringLiteral("2*101"));
    v.IncluirProduto(QStringLiteral("ref-cafe"));
    ExecuteSQL(QStringLiteral("UPDATE tmpvendas1_3 SET dinheiro = total, troco = 0"), bancoVA());
    UFuncoesVendas::PedidoLancamento p;
    p.estacao = kEstacaoVA;
    p.numeroCaixa = 1;
    p.usuario = QStringLiteral("MARIA");
    const auto r = UFuncoesVendas::Lancar(bancoVA(), p);
    ASSERT_TRUE(r.lancado) << r.mensagem.toStdString();
    EXPECT_EQ(textoVA(QStringLiteral("SELECT total || '|' || codigo_cliente FROM vendas1 WHERE numero = %1").arg(r.numero)),
              QStringLiteral("13.50|1"));
    EXPECT_EQ(textoVA(QStringLiteral("SELECT string_agg(codigo_produto || ':' || qtd::numeric(14,3), ' ' ORDER BY qtd DESC) "
                                     "FROM vendas2 WHERE numero = %1")
                          .arg(r.numero)),
              QStringLiteral("101:2.000 101:1.000"));
}

// A product priced by table: no table refuses it (said), an unconfirmed picker enters nothing, the
// chosen row gives its price, quantity, table and commission (the name merged when the station
// asks); with warnings off (a pull) the product's own price stands.
TEST_F(VendaAbertaTeste, TabelaDePrecoDoProduto)
{
    // The price tables are not among the rows SetUp clears, so they are emptied before and after.
    // Product 120 has two prices and 121 none, though both are marked as priced by table.
    ExecuteSQL(QStringLiteral("DELETE FROM tabela_preco_produtos; DELETE FROM nome_tabela_preco;"
                              "INSERT INTO nome_tabela_preco (nome, comissao) VALUES ('ATACADO', 2), ('VAREJO', 0);"
                              "INSERT INTO produtos (codigo, nome, un, estoque, ponto_pedido, ativo, preco_vista, "
                              "preco_prazo, custo, codigo_perfil_fiscal, ncm, balanca, usa_tabela_preco) VALUES (120, "
                              "'OLEO', 'UN', 100, 0, true, 9.00, 9.50, 5, 901, '15079011', 'N', 'S'), (121, 'SAL', 'UN', "
                              "100, 0, true, 2, 2, 1, 901, '25010020', 'N', 'S');"
                              "INSERT INTO tabela_preco_produtos (codigo_produto, tabela, preco, qtd) VALUES (120, "
                              "'ATACADO', 3.50, 10), (120, 'VAREJO', 4.00, 1)"),
               bancoVA());
    platform::ScriptedMessageBox caixas;
    VendaAberta& v = abrir(false);
    QString escolha;  // the table the picker confirms; empty: not confirmed
    int chamadas = 0;
    // Stands for the window in which a table is chosen. The checks inside hold for each call, so
    // it may be called for product 120 alone; for 121, which has no table, the sale must refuse
    // before it comes to a choice.
    v.escolherTabelaPreco = [&](qint64 codigo, const std::vector<TelaVenda::LinhaTabelaPrecoVenda>& linhas)
        -> std::optional<TelaVenda::LinhaTabelaPrecoVenda> {
        ++chamadas;
        EXPECT_EQ(codigo, 120);
        EXPECT_EQ(linhas.size(), 2u);
        for (const auto& l : linhas)
            if (l.tabela == escolha) return l;
        return std::nullopt;
    };
    EXPECT_FALSE(v.IncluirProduto(QStringLiteral("120")).incluido);
    EXPECT_TRUE(caixas.shown().empty());
    escolha = QStringLiteral("ATACADO");
    EXPECT_TRUE(v.IncluirProduto(QStringLiteral("120")).incluido);
    // Changes the open sale's copy of the parameter, with no write to the database and no
    // reopening. It takes effect from the next entry on, so the first line keeps the plain name
    // and the second has the table's name added.
    v.Parametros().mesclarTabelaPreco = true;
    escolha = QStringLiteral("VAREJO");
    EXPECT_TRUE(v.IncluirProduto(QStringLiteral("120")).incluido);
    // Price and quantity both come from the chosen row: 10 x 3.50 = 35.00 and 1 x 4.00. The choice
    // that wasn't confirmed used up no item number, so the first line is 1.
    EXPECT_EQ(itensGravados(), QStringLiteral("1:120:10.000:3.50:35.00 2:120:1.000:4.00:4.00"));
    EXPECT_EQ(textoVA(QStringLiteral("SELECT string_agg(nome_produto || '|' || nome_tabela_preco || '|' || "
                                     "comissao_tabela_preco::numeric(14,2), ' ' ORDER BY num_item) FROM tmpvendas2_3")),
              QStringLiteral("OLEO|ATACADO|2.00 OLEO VAREJO|VAREJO|0.00"));
    EXPECT_FALSE(v.IncluirProduto(QStringLiteral("121")).incluido);
    EXPECT_EQ(textos(caixas),
              QStringList{QStringLiteral("Nenhuma Tabela de Preço Cadastrada Para esse produto, Favor verificar")});
    // With the notices off nobody is there to choose, so the picker isn't called and the line
    // takes the product's cash price of 9.00. The count of 3 calls covers the unconfirmed choice
    // and the two confirmed ones.
    v.ativarAviso = false;
    EXPECT_TRUE(v.IncluirProduto(QStringLiteral("120")).incluido);
    EXPECT_EQ(v.Itens().back().linha.valorUn, D("9.00"));
    EXPECT_EQ(chamadas, 3);
    venda.reset();
    UFuncoesVendas::LimparTabelasTMP(UFuncoesVendas::TabelasVenda(kEstacaoVA), bancoVA());
    ExecuteSQL(QStringLiteral("DELETE FROM tabela_preco_produtos; DELETE FROM nome_tabela_preco"), bancoVA());
}

// The fiscal modes the header offers and the one a new sale starts in, by the station's emitter.
TEST_F(VendaAbertaTeste, ModoFiscalDoCabecalho)
{
    using TelaVenda::OpcoesDoModoFiscal;
    // With SAT the modes are P and S, and the third argument decides the starting one: 1 gives P
    // and 5 gives S. With NFCe the modes are P and N and 1 already starts in N. With neither, four
    // modes are offered.
    EXPECT_EQ(OpcoesDoModoFiscal(true, false, 1).opcoes, (QStringList{QStringLiteral("P"), QStringLiteral("S")}));
    EXPECT_EQ(OpcoesDoModoFiscal(true, false, 5).inicial, QStringLiteral("S"));
    EXPECT_EQ(OpcoesDoModoFiscal(true, false, 1).inicial, QStringLiteral("P"));
    EXPECT_EQ(OpcoesDoModoFiscal(false, true, 1).opcoes, (QStringList{QStringLiteral("P"), QStringLiteral("N")}));
    EXPECT_EQ(OpcoesDoModoFiscal(false, true, 1).inicial, QStringLiteral("N"));
    EXPECT_EQ(OpcoesDoModoFiscal(false, false, 1).opcoes.size(), 4);
    EXPECT_EQ(TelaVenda::RotuloModoFiscal(QStringLiteral("N")), std::optional<QString>(QStringLiteral("Modo NFCe")));
    // A mode without a caption yields an empty optional, not an empty text.
    EXPECT_EQ(TelaVenda::RotuloModoFiscal(QStringLiteral("C")), std::nullopt);
    struct Caso {
        bool sat, nfce, iniciarPedido;
        const char* np;
    };
    const Caso casos[] = {{true, false, false, "S"}, {true, false, true, "P"}, {false, true, false, "N"},
                          {false, true, true, "P"},  {false, false, false, "P"}};
    for (const Caso& c : casos) {
        ExecuteSQL(QStringLiteral("UPDATE parametros_venda SET iniciar_pedido = :p WHERE estacao = 3"),
                   {{":p", c.iniciarPedido}}, bancoVA());
        // Built by hand and not through abrir, because the two emitter flags have to be set before
        // the sale starts: the starting mode is chosen from them and written into the header at
        // that moment.
        venda = std::make_unique<VendaAberta>(bancoVA(), kEstacaoVA);
        venda->vSAT = c.sat;
        venda->vNFCe = c.nfce;
        ASSERT_TRUE(venda->Abrir());
        venda->IniciarVenda(false);
        EXPECT_EQ(textoVA(QStringLiteral("SELECT np FROM tmpvendas1_3")), QString::fromLatin1(c.np)) << c.sat << c.nfce;
        // Only a mode offered is taken.
        venda->DefinirModoFiscal(QStringLiteral("C"));
        // The mode 'C' is among those offered just where the station has neither emitter. With SAT
        // or NFCe the call changes nothing and the sale keeps the mode it started in.
        EXPECT_EQ(venda->Cabecalho().np, QString::fromLatin1(c.sat || c.nfce ? c.np : "C"));
        venda.reset();
    }
}

// The programme's doctor and the optician's document: a known doctor fills the header and dates
// the prescription; a typed order "007" is rewritten as 7 first, then loads the order's products; an
// order a posted sale carries, or one the posting wrote off, is refused.
TEST_F(VendaAbertaTeste, MedicoEDocumentoDoCabecalho)
{
    // Order 7 is free and carries a doctor and a prescription date. Order 8 is marked as written
    // off, and order 9 is the document of a posted sale. The last two must lead to the same
    // refusal by different ways.
    ExecuteSQL(QStringLiteral("DELETE FROM medicos; INSERT INTO medicos (codigo, nome, uf, crm) VALUES (7, 'DRA LIMA', 'SP', 1234);"
                              "INSERT INTO os (codigo, codigo_vendedor, codigo_cliente, custo, produtos, codigo_produtos, "
                              "valor1, qtd1) VALUES (7, 1, 1, 3, 'LENTE', '101', 30, 2), (8, 1, 1, 3, 'LENTE', '101', 30, "
                              "2), (9, 1, 1, 3, 'LENTE', '101', 30, 2);"
                              "UPDATE os SET baixar_os = 1 WHERE codigo = 8;"
                              "UPDATE os SET codigo_medico = 7, data_receita = '2026-02-20' WHERE codigo = 7;"
                              "INSERT INTO vendas1 (documento, lancado, emissao, total) VALUES (9, 'S', '2026-03-01', 30)"),
               bancoVA());
    platform::ScriptedMessageBox caixas;
    VendaAberta& v = abrir(false);
    EXPECT_TRUE(v.SelecionarMedico(7));
    // The date of the prescription is the pinned business day, since the doctor alone doesn't
    // bring one. Below, the order's own date, 2026-02-20, takes its place.
    EXPECT_EQ(textoVA(QStringLiteral("SELECT codigo_medico || '|' || nome_medico || '|' || crm_medico || '|' || "
                                     "uf_medico || '|' || data_prescricao FROM tmpvendas1_3")),
              QStringLiteral("7|DRA LIMA|1234|SP|2026-03-10"));
    EXPECT_FALSE(v.SelecionarMedico(99));
    EXPECT_EQ(textos(caixas), QStringList{QStringLiteral("Código não encontrado!")});
    // An unknown doctor isn't just refused: the one chosen before is taken out of the header, so
    // no wrong doctor remains under the new code.
    EXPECT_EQ(textoVA(QStringLiteral("SELECT COALESCE(codigo_medico, 0) FROM tmpvendas1_3")), QStringLiteral("0"));

    caixas.clear();
    // With this value the document field is handled as the number of an optician's order, and
    // entering it loads the order's products.
    v.Parametros().ramoAtividade = 2;
    // The text "007" comes back as 7 and the call returns false with no item loaded and no
    // message. The same number given a second time as "7" needs no rewriting and brings the
    // products, 30.00 for 2 pieces at 15.00.
    EXPECT_FALSE(v.DefinirDocumento(QStringLiteral("007")));
    EXPECT_EQ(v.Cabecalho().documento, 7);
    EXPECT_TRUE(v.Itens().empty());
    EXPECT_TRUE(v.DefinirDocumento(QStringLiteral("7")));
    EXPECT_EQ(itensGravados(), QStringLiteral("1:101:2.000:15.00:30.00"));
    // the order's prescribing doctor and the prescription's date come with its glasses
    EXPECT_EQ(textoVA(QStringLiteral("SELECT codigo_medico || '|' || nome_medico || '|' || data_prescricao FROM tmpvendas1_3")),
              QStringLiteral("7|DRA LIMA|2026-02-20"));
    for (const char* recusado : {"8", "9"}) {
        EXPECT_FALSE(v.DefinirDocumento(QString::fromLatin1(recusado))) << recusado;
        // A refused order sets the document to 0, in the header and in the table. The product
        // loaded from order 7 earlier stays in the sale.
        EXPECT_EQ(v.Cabecalho().documento, 0);
    }
    EXPECT_EQ(textos(caixas), QStringList(2, QStringLiteral("Já existe uma venda para esta OS")));
    EXPECT_EQ(textoVA(QStringLiteral("SELECT documento FROM tmpvendas1_3")), QStringLiteral("0"));
    EXPECT_EQ(v.Itens().size(), 1u);
    // a sale posted without a document carries its own number there: order 12 is not that sale's
    caixas.clear();
    // Sale 12 has 12 both as its number and as its document, so the equality must not be read as a
    // sale of order 12. Order 12 is accepted without a box, and its product joins the one already
    // in the sale.
    ExecuteSQL(QStringLiteral("INSERT INTO os (codigo, codigo_vendedor, codigo_cliente, custo, produtos, codigo_produtos, "
                              "valor1, qtd1) VALUES (12, 1, 1, 3, 'ARMACAO', '101', 40, 1);"
                              "INSERT INTO vendas1 (numero, documento, lancado, emissao, total) VALUES (12, 12, 'S', "
                              "'2026-03-01', 6)"),
               bancoVA());
    EXPECT_TRUE(v.DefinirDocumento(QStringLiteral("12")));
    EXPECT_EQ(v.Cabecalho().documento, 12);
    EXPECT_TRUE(caixas.shown().empty()) << textos(caixas).join(u'|').toStdString();
    EXPECT_EQ(v.Itens().size(), 2u);
}

// The margin and profile cells: margin 50 on cost 10 is 15.00; a lower margin needs the manager
// where price changes do; a known profile brings its codes, empty is 1, an unknown one is said.
TEST_F(VendaAbertaTeste, MargemEPerfilNaGrade)
{
    platform::ScriptedMessageBox caixas;
    ExecuteSQL(QStringLiteral("UPDATE produtos SET custo = 10 WHERE codigo = 101;"
                              "UPDATE parametros_venda SET pedir_senha_alterar_valorun = 'S' WHERE estacao = 3"),
               bancoVA());
    int pedidos = 0;
    // This manager refuses whenever asked, so a lower margin can't get through, and the counter
    // shows at which of the changes the request was made.
    UFuncoesUsuarios::DialogoGerente() = [&pedidos] {
        ++pedidos;
        return false;
    };
    VendaAberta& v = abrir(false);
    v.IncluirProduto(QStringLiteral("101"));
    TelaVenda::ModeloItensVenda modelo(v);
    const auto celula = [&modelo](const char* legenda) {
        for (int c = 0; c < modelo.columnCount(); ++c)
            if (modelo.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString() == QString::fromUtf8(legenda))
                return modelo.index(0, c);
        return QModelIndex();
    };
    const auto linha = [] {
        return textoVA(QStringLiteral("SELECT ml::numeric(14,2) || ':' || valor_un::numeric(14,2) || ':' || valor_total "
                                      "|| ':' || COALESCE(codigo_cfop, 0) || ':' || COALESCE(cfop::text, '') || ':' || "
                                      "COALESCE(cst_icms, '') FROM tmpvendas2_3"));
    };
    ASSERT_TRUE(modelo.flags(celula("% ML")) & Qt::ItemIsEditable);
    // Typing a margin sets the price from the cost: 10 x 1.50 = 15.00. It is above the 4.50 the
    // line had, so no release is asked although the station requires one for lowering prices.
    ASSERT_TRUE(modelo.setData(celula("% ML"), QStringLiteral("50"), Qt::EditRole));
    EXPECT_EQ(linha(), QStringLiteral("50.00:15.00:15.00:901:5102:102"));
    EXPECT_EQ(pedidos, 0);  // a higher margin asks nothing
    // A margin of 20 would mean 12.00, below the present 15.00, and the manager refuses. The model
    // still reports the edit as handled, so setData returns true; the unchanged row is what shows
    // the refusal.
    ASSERT_TRUE(modelo.setData(celula("% ML"), QStringLiteral("20"), Qt::EditRole));
    EXPECT_EQ(pedidos, 1);
    EXPECT_EQ(linha(), QStringLiteral("50.00:15.00:15.00:901:5102:102"));
    ASSERT_TRUE(modelo.setData(celula("Perfil"), QStringLiteral("902"), Qt::EditRole));
    EXPECT_EQ(linha(), QStringLiteral("50.00:15.00:15.00:902:5405:500"));
    ASSERT_TRUE(modelo.setData(celula("Perfil"), QString(), Qt::EditRole));
    // An emptied cell stands for profile 1, but just the code changes: CFOP 5405 and CST 500
    // remain from profile 902. The unknown 999 at the end likewise leaves them and sets the code
    // to 0.
    EXPECT_EQ(linha(), QStringLiteral("50.00:15.00:15.00:1:5405:500"));
    EXPECT_TRUE(caixas.shown().empty());
    EXPECT_FALSE(v.AlterarPerfil(0, QStringLiteral("999")));
    EXPECT_EQ(textos(caixas), QStringList{QStringLiteral("Perfil não encontrado!")});
    EXPECT_EQ(linha(), QStringLiteral("50.00:15.00:15.00:0:5405:500"));
    UFuncoesUsuarios::DialogoGerente() = {};
}

// The hint of a kit row: its active components with the kit row's quantity; none said.
TEST_F(VendaAbertaTeste, DicaDoKit)
{
    ExecuteSQL(QStringLiteral("INSERT INTO produtos (codigo, nome, un, estoque, ativo, preco_vista, tipo) VALUES (200, "
                              "'CESTA', 'UN', 10, true, 30, 'K'), (201, 'VAZIO', 'UN', 10, true, 30, 'K'), (202, 'OLD', "
                              "'UN', 0, false, 1, 'P');"
                              "INSERT INTO produtos_kit (codigo_produto, codigo_produto_kit, nome_produto_kit, qtd) VALUES "
                              "(200, 101, 'CAFE', 1.5), (200, 105, 'QUEIJO', 1), (200, 202, 'OLD', 1)"),
               bancoVA());
    // The quantities are those of the kit times the 2 kits asked for: 1.5 x 2 = 3,00 and 1 x 2 =
    // 2,00, with a decimal comma and a carriage return between the lines. The part 202 is inactive
    // and is left out.
    EXPECT_EQ(TelaVenda::TextoKit(bancoVA(), 200, D("2")), QStringLiteral("101 - CAFE - 3,00\r105 - QUEIJO - 2,00"));
    EXPECT_EQ(TelaVenda::TextoKit(bancoVA(), 201, D("1")), QStringLiteral("Nenhum produto vinculado ao kit."));
}

// A station whose rounding mode was never set rounds by the ABNT rule: the line follows a new
// quantity and the credit price of a type change (it kept its old total before).
TEST_F(VendaAbertaTeste, SemModoDeArredondamentoALinhaAcompanha)
{
    platform::ScriptedMessageBox caixas;
    // NULL is not the same as one of the two modes: the line still has to be recalculated, first
    // to 3 x 4.50 = 13.50 and then, on credit, to 3 x 5.00 = 15.00.
    ExecuteSQL(QStringLiteral("UPDATE parametros_gerais_movimento SET modo_arredondamento = NULL WHERE estacao = 3"),
               bancoVA());
    VendaAberta& v = abrir(false);
    v.IncluirProduto(QStringLiteral("101"));  // 4.50 cash, 5.00 credit
    v.AlterarQuantidade(ModoItem::Ultimo, 0, D("3"));
    EXPECT_EQ(itensGravados(), QStringLiteral("1:101:3.000:4.50:13.50"));
    v.AlterarTipoVenda();
    EXPECT_EQ(itensGravados(), QStringLiteral("1:101:3.000:5.00:15.00"));
    EXPECT_EQ(v.Cabecalho().totais.total, M("15.00"));
}

using qvrtest::Falas;
using qvrtest::SemCaixas;

// The sale's refusals and questions, and those of the documents pulled into it, go to the
// interlocutor the caller handed the sale: the answer decides what is written.
TEST_F(VendaAbertaTeste, PerguntasERecusasPeloInterlocutor)
{
    ExecuteSQL(QStringLiteral("INSERT INTO condicional1 (numero, codigo_cliente, codigo_vendedor, lancado, venda) VALUES "
                              "(8, 1, 1, 'S', 'N');"
                              "INSERT INTO condicional2 (pk, numero, codigo_produto, nome_produto, un, qtd, qtd_devolvida, "
                              "qtd_vendida, valor_un, custo_un) VALUES (80, 8, 101, 'CAFE', 'UN', 2, 0, 0, 4.50, 3)"),
               bancoVA());
    // Sets the stock after the screen is open, from within the case. The reorder point of -1 keeps
    // the reorder notice from mixing with the lines expected.
    const auto estoque = [](int e) {
        ExecuteSQL(QStringLiteral("UPDATE produtos SET estoque = :e, ponto_pedido = -1 WHERE codigo = 101"), {{":e", e}},
                   bancoVA());
    };
    // the answer's outcome, then what it left written (in that order)
    const auto e = [](bool b, const QString& depois) {
        // Callers keep the command's result in a local before they build this text. C++ doesn't
        // fix the order in which arguments are evaluated, so calling the command and
        // itensGravados() in one argument list could read the table before the command had run.
        return (b ? QStringLiteral("true") : QStringLiteral("false")) + QLatin1Char(' ') + depois;
    };
    const QString semEstoque = QStringLiteral(
        "alerta:Produto Sem Estoque!\rLance a entrada do produto em Cadastro > Produtos > Entrada De Produtos, ou "
        "permita a venda sem estoque em Configurações > Parâmetros Movimentação (\"Permitir Produto Sem Estoque?\").");
    // What is said to the interlocutor is expected as kind and text together, such as "pergunta:",
    // "alerta:" or "aviso:", so a question that turned into a mere notice would fail even with the
    // same words.
    struct Caso {
        const char* nome;
        std::vector<bool> respostas;
        std::function<QString(VendaAberta&)> fazer;  // what the answer made happen
        QStringList falas;
        QString resultado;
    };
    // The pairs show that the answer decides: No to selling without stock adds the alert and
    // leaves no line, while Yes leaves the line with no further word. Where no answer is listed no
    // question is due, just a refusal.
    const Caso casos[] = {
        {"sem estoque, Não", {false},
         [&](VendaAberta& v) { estoque(0); v.IncluirProduto(QStringLiteral("101")); return itensGravados(); },
         {QStringLiteral("pergunta:Produto Sem Estoque. Deseja Continuar?"), semEstoque}, QString()},
        {"sem estoque, Sim", {true},
         [&](VendaAberta& v) { estoque(0); v.IncluirProduto(QStringLiteral("101")); return itensGravados(); },
         {QStringLiteral("pergunta:Produto Sem Estoque. Deseja Continuar?")}, QStringLiteral("1:101:1.000:4.50:4.50")},
        {"excluir, Não", {false},
         [&](VendaAberta& v) {
             estoque(100);
             v.IncluirProduto(QStringLiteral("101"));
             const bool r = v.ExcluirProduto(ModoItem::Ultimo, 0);
             return e(r, itensGravados());
         },
         {QStringLiteral("pergunta:Deseja realmente excluir?")}, QStringLiteral("false 1:101:1.000:4.50:4.50")},
        {"excluir pelo número, Sim", {true},
         [&](VendaAberta& v) {
             estoque(100);
             v.IncluirProduto(QStringLiteral("101"));
             const bool r = v.ExcluirProduto(ModoItem::PorNumero, 1);
             return e(r, itensGravados());
         },
         {QStringLiteral("pergunta:Deseja realmente excluir?"),
          QStringLiteral("aviso:Item de nº 1 foi excluído com sucesso!")},
         QStringLiteral("true ")},
        {"venda anterior, Não", {false},
         [&](VendaAberta& v) {
             estoque(100);
             v.IncluirProduto(QStringLiteral("101"));
             const bool r = v.IniciarVenda(true);
             return e(r, itensGravados());
         },
         {QStringLiteral("pergunta:Existe uma venda anterior não finalizada, deseja tentar recuperá-la?")},
         QStringLiteral("false ")},
        {"cliente desconhecido", {},
         [&](VendaAberta& v) {
             const bool r = v.SelecionarCliente(999);
             return e(r, QString::number(v.Cabecalho().codigoCliente));
         },
         {QStringLiteral("alerta:Código não encontrado!")}, QStringLiteral("false 0")},
        {"CPF inválido", {},
         [&](VendaAberta& v) {
             const bool r = v.DefinirCpfCnpj(QStringLiteral("111.444.777-00"));
             return e(r, v.Cabecalho().cpfCnpj);
         },
         {QStringLiteral("alerta:CPF inválido!")}, QStringLiteral("false ")},
        {"condicional, Não", {false},
         [&](VendaAberta& v) {
             const bool r = TelaVenda::PuxarCondicional(v, 0);
             return e(r, itensGravados());
         },
         {QStringLiteral("pergunta:Deseja realmente puxar o (s) produtos do condicional?")}, QStringLiteral("false ")},
        {"condicional, Sim", {true},
         [&](VendaAberta& v) {
             const bool r = TelaVenda::PuxarCondicional(v, 0);
             return e(r, itensGravados());
         },
         {QStringLiteral("pergunta:Deseja realmente puxar o (s) produtos do condicional?")},
         QStringLiteral("true 1:101:2.000:4.50:9.00")},
        {"condicional sem cliente", {},
         [&](VendaAberta& v) {
             v.DefinirCliente(0, QString());
             return e(TelaVenda::PuxarCondicional(v, 0), QString());
         },
         {QStringLiteral("aviso:Código Do Cliente não informado !")}, QStringLiteral("false ")},
        {"ordem de serviço sem número", {},
         [&](VendaAberta& v) { return e(TelaVenda::PuxarOrdemServico(v, 0), QString()); },
         {QStringLiteral("alerta:Nº da ordem de serviço não foi informado, verifique!")}, QStringLiteral("false ")},
        {"OS de ótica desconhecida", {},
         [&](VendaAberta& v) { return e(TelaVenda::CarregaProdutosOSOtica(v, 77), QString()); },
         {QStringLiteral("alerta:OS não encontrada!")}, QStringLiteral("false ")},
    };
    for (const Caso& c : casos) {
        SemCaixas semCaixas;
        platform::InterlocutorRoteiro quem;
        venda = std::make_unique<VendaAberta>(bancoVA(), kEstacaoVA);
        // Has to be handed over before Abrir, since the opening can itself ask something, as the
        // case of another user's kept sale further down shows.
        venda->usarInterlocutor(quem);
        ASSERT_TRUE(venda->Abrir()) << c.nome;
        venda->IniciarVenda(false);  // what an earlier case left is dropped without asking
        EXPECT_TRUE(quem.falas().empty()) << c.nome;
        // The answers are queued after the sale has started, so the first of them meets the first
        // question of the case and not one from the opening.
        for (bool r : c.respostas) quem.responder(r);
        EXPECT_EQ(c.fazer(*venda), c.resultado) << c.nome;
        EXPECT_EQ(Falas(quem), c.falas) << c.nome;
        venda.reset();
    }

    // Another user's kept sale: the question's default is Não, so with no answer nothing is dropped
    // and the screen does not open.
    struct Usuario : UFuncoesCaixa::HostCaixa {
        QString login;
        QString UsuarioLogin() override { return login; }
    } usuario;
    UFuncoesCaixa::DefinirHost(&usuario);
    usuario.login = QStringLiteral("ADMIN");
    {
        SemCaixas semCaixas;
        platform::InterlocutorRoteiro quem;
        venda = std::make_unique<VendaAberta>(bancoVA(), kEstacaoVA);
        venda->usarInterlocutor(quem);
        ASSERT_TRUE(venda->Abrir());
        venda->IniciarVenda(false);
        venda->IncluirProduto(QStringLiteral("101"));
        venda.reset();
        usuario.login = QStringLiteral("CAIXA1");
        VendaAberta outra(bancoVA(), kEstacaoVA);
        outra.usarInterlocutor(quem);
        EXPECT_FALSE(outra.Abrir());
        // A single question and nothing after it: with no answer queued its default of No applies,
        // the manager isn't called, and the line of ADMIN remains in the table.
        ASSERT_EQ(quem.falas().size(), 1u);
        EXPECT_EQ(quem.falas()[0].tipo, platform::Interlocutor::Tipo::Pergunta);
        EXPECT_TRUE(quem.falas()[0].texto.contains(QStringLiteral("é de ADMIN: só ADMIN a retoma")));
        EXPECT_EQ(itensGravados(), QStringLiteral("1:101:1.000:4.50:4.50"));
    }
    UFuncoesCaixa::DefinirHost(nullptr);
}

// The logoff's questions and the drop of the station's open sale go to the interlocutor handed.
TEST_F(VendaAbertaTeste, VendaPendentePeloInterlocutor)
{
    {
        platform::ScriptedMessageBox caixas;
        VendaAberta& v = abrir(false);
        v.IncluirProduto(QStringLiteral("101"));
        venda.reset();
    }
    // The sale above was prepared with a box host of its own, which is gone when this object
    // begins. From here on whatever has to be said is expected at the interlocutor.
    SemCaixas semCaixas;
    const auto p = TelaVenda::LerVendaPendente(bancoVA(), kEstacaoVA);
    ASSERT_TRUE(p);
    struct Caso {
        std::vector<bool> respostas;
        TelaVenda::DestinoPendente destino;
        int perguntas;
    };
    // The last case has no answer at all. The first question then falls back on its default, Yes,
    // so the result is Voltar after one question: leaving without an answer doesn't drop the sale.
    const Caso casos[] = {{{true}, TelaVenda::DestinoPendente::Voltar, 1},
                          {{false, true}, TelaVenda::DestinoPendente::Guardar, 2},
                          {{false, false}, TelaVenda::DestinoPendente::Descartar, 2},
                          {{}, TelaVenda::DestinoPendente::Voltar, 1}};  // Enter: Sim
    for (const Caso& c : casos) {
        platform::InterlocutorRoteiro quem;
        for (bool r : c.respostas) quem.responder(r);
        EXPECT_EQ(TelaVenda::PerguntarDestinoPendente(bancoVA(), kEstacaoVA, quem), c.destino);
        const auto perguntas = quem.textos(platform::Interlocutor::Tipo::Pergunta);
        // Comparing the number of questions with that of all that was said shows that nothing but
        // questions came up.
        ASSERT_EQ(int(perguntas.size()), c.perguntas);
        ASSERT_EQ(int(quem.falas().size()), c.perguntas);
        EXPECT_EQ(perguntas[0], TelaVenda::PerguntaFinalizarPendente(*p));
        if (c.perguntas > 1) {
            EXPECT_EQ(perguntas[1], TelaVenda::PerguntaGuardarPendente(*p));
        }
    }
    EXPECT_EQ(itensGravados(), QStringLiteral("1:101:1.000:4.50:4.50"));  // asking touched nothing
    platform::InterlocutorRoteiro quem;
    EXPECT_TRUE(TelaVenda::DescartarVendaPendente(bancoVA(), kEstacaoVA, quem));
    EXPECT_TRUE(quem.falas().empty());
    EXPECT_FALSE(TelaVenda::LerVendaPendente(bancoVA(), kEstacaoVA));
}

// A service order and the rest of a conditional whose part came back, pulled by the screen into one
// sale, posted, the sale reversed and all pulled and posted again: each pull brings the same lines
// and the order's advance once, each posting takes the order's products from stock and none of the
// conditional's (out with the customer already), marks both sold and the conditional's line sold;
// each reversal gives the stock back and opens the order (waiting for approval) and the conditional
// again with what the customer still holds.
TEST_F(VendaAbertaTeste, OrdemECondicionalVendidosEstornadosEVendidosDeNovo)
{
    // The order has 2 coffees and a service of 40, with 15 already paid. Of the conditional's 5
    // shirts 2 came back, so 3 are left to sell. The order starts in situation 4, which serves
    // below to tell the first round from the second.
    ExecuteSQL(QStringLiteral("INSERT INTO servicos (codigo, nome, valor) VALUES (901, 'MAO DE OBRA', 40) ON CONFLICT DO "
                              "NOTHING;"
                              "INSERT INTO os1 (numero, codigo_cliente, codigo_vendedor, lancado, venda, dinheiro, cartao, "
                              "codigo_situacao) VALUES (41, 1, 1, 'S', 'N', 10, 5, 4);"
                              "INSERT INTO os2 (pk, numero, codigo_produto, nome_produto, un, qtd, valor_un_vista, "
                              "valor_total_vista, valor_un_prazo, valor_total_prazo) VALUES (410, 41, 101, 'CAFE', 'UN', 2, "
                              "4, 8, 5, 10);"
                              "INSERT INTO os3 (pk, numero, codigo_servico, nome_servico, valor_servico, qtd, valor_total) "
                              "VALUES (411, 41, 901, 'MAO DE OBRA', 40, 1, 40);"
                              "INSERT INTO condicional1 (numero, codigo_cliente, codigo_vendedor, lancado, venda, tipo) VALUES "
                              "(8, 1, 1, 'S', 'N', 0);"
                              "INSERT INTO condicional2 (pk, numero, codigo_produto, nome_produto, un, qtd, qtd_devolvida, "
                              "qtd_vendida, valor_un, custo_un) VALUES (80, 8, 110, 'CAMISA', 'UN', 5, 2, 0, 50, 20)"),
               bancoVA());
    // stock of the two products | the order's sale mark, sale and status | the conditional line's
    // returned/sold | the conditional's sale mark and sale
    const auto estado = [] {
        return textoVA(QStringLiteral(
            "SELECT (SELECT string_agg(codigo || ':' || estoque::numeric(10,2), ' ' ORDER BY codigo) FROM produtos WHERE "
            "codigo IN (101, 110)) || '|' || (SELECT venda || ':' || COALESCE(numero_venda::text, '-') || ':' || "
            "codigo_situacao FROM os1 WHERE numero = 41) || '|' || (SELECT COALESCE(qtd_devolvida, 0) || '/' || "
            "COALESCE(qtd_vendida, 0) FROM condicional2 WHERE pk = 80) || '|' || (SELECT venda || ':' || "
            "COALESCE(numero_venda::text, '-') FROM condicional1 WHERE numero = 8)"));
    };
    // The state after each reversal. It isn't quite the one at the start: the order's situation is
    // 1 here and was 4 before the first posting.
    const QString aberto = QStringLiteral("101:100.00 110:100.00|N:-:1|2.00/0.00|N:-");
    // The second round repeats the first on documents that were sold and opened again. It would
    // fail on anything a reversal left behind, such as a line still marked as sold or an advance
    // counted twice.
    for (int vez = 1; vez <= 2; ++vez) {
        SCOPED_TRACE(vez);
        platform::ScriptedMessageBox caixas;
        for (int i = 0; i < 4; ++i) caixas.answer(true);
        VendaAberta& v = abrir();
        ASSERT_TRUE(TelaVenda::PuxarOrdemServico(v, 41));
        ASSERT_TRUE(TelaVenda::PuxarCondicional(v, 8));
        EXPECT_EQ(itensGravados(), QStringLiteral("1:101:2.000:4.00:8.00 2:110:3.000:50.00:150.00"));
        // The total is 8.00 + 40.00 + 150.00 = 198.00, and the advance of 15.00 stands beside it
        // without having been subtracted. In the second round it must be 15.00 again and not
        // 30.00.
        EXPECT_EQ(textoVA(QStringLiteral("SELECT total || '/' || adiantamento FROM tmpvendas1_3")),
                  QStringLiteral("198.00/15.00"));
        ExecuteSQL(QStringLiteral("UPDATE tmpvendas1_3 SET dinheiro = total, troco = 0"), bancoVA());
        UFuncoesVendas::PedidoLancamento p;
        p.estacao = kEstacaoVA;
        p.numeroCaixa = 1;
        p.usuario = QStringLiteral("MARIA");
        const auto r = UFuncoesVendas::Lancar(bancoVA(), p);
        ASSERT_TRUE(r.lancado) << r.mensagem.toStdString();
        venda.reset();
        // Coffee falls by the 2 sold, while the shirts stay at 100 because they left with the
        // conditional. The posting keeps the order's situation, 4 in the first round and, after
        // the reversal, 1 in the second. The mark %1 stands twice and both places receive the
        // sale's number.
        EXPECT_EQ(estado(), QStringLiteral("101:98.00 110:100.00|S:%1:%2|2.00/3.00|S:%1").arg(r.numero).arg(vez == 1 ? 4 : 1));
        UFuncoesVendas::PedidoEstorno e;
        e.numero = r.numero;
        e.estacao = kEstacaoVA;
        e.numeroCaixa = 1;
        e.usuario = QStringLiteral("MARIA");
        // The reversal works on the posted sale by its number, with the screen already closed. It
        // gives the 2 coffees back, sets the quantity sold of the conditional to zero and removes
        // the sale's number from both documents.
        ASSERT_TRUE(UFuncoesVendas::Estornar(bancoVA(), e).estornado);
        EXPECT_EQ(estado(), aberto);
    }
}

}  // namespace
