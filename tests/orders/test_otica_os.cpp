// The optical service order over the registry controller: an irregular customer asked about, the
// dependant rotation, six lines valued quantity × unit price with the discount, and the right to
// type the values checked where they are written and at the save.
#include "orders/apoio_orders.h"
#include "orders/sem_caixas.h"
#include "orders/service/otica_os.h"
#include "orders/service/impressao_otica.h"
#include "orders/ui/formularios_os.h"
#include "platform/report/modelo.h"
#include "platform/report/relatorio.h"
#include "registries/ui/formregistro.h"
#include "shell/principal/acesso/formularios.h"
#include "orders/service/visitas_os.h"
#include "orders/ui/frm_visitas.h"
#include "platform/messagebox.h"
#include "registries/controlador.h"
#include "support/proxy_commit.h"
#include "support/testdb.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimeEdit>

#include <gtest/gtest.h>

#include "support/esperas.h"

namespace teste_otica_os {

using namespace orders::servico;
using namespace qvrtest::orders;
using registries::ControladorRegistro;

// Gives each test the same starting point: no orders, customer 1 (ANA) in good standing with two
// named dependants, and two products at known prices. Tests drive the order either straight
// through a ControladorRegistro built from config(), or through the real window by way of
// novaOrdem and campoNaPagina. The message boxes a test raises go to caixas, where it scripts the
// reply before the step that asks and reads the text after it. The right to type values hangs on
// direito, which a test may flip while a controller is already open.
class Otica : public ::testing::Test {
protected:
    // GoogleTest runs this once before the first test of the suite, while SetUp runs again before
    // each one.
    static void SetUpTestSuite() { PrepararPrograma(); }
    void SetUp() override
    {
        // The tests read os with no WHERE clause and expect a single row, so an order left by an
        // earlier test would break them.
        Executar(QStringLiteral("DELETE FROM os"));
        PrepararBase();
        // Dependants 1 and 3 carry names, 2 is NULL and 4 is an empty string, so the rotation
        // meets both kinds of blank. The prices feed the expected figures further down: 1 × 120.50
        // = 120.50 and 3 × 0.35 = 1.05.
        Executar(QStringLiteral(
            "UPDATE clientes SET credito = 'S', spc = 'N', nome_dependente1 = 'LIA', nome_dependente2 = NULL, "
            "nome_dependente3 = 'RUI', nome_dependente4 = '' WHERE codigo = 1;"
            "UPDATE produtos SET preco_vista = 120.50 WHERE codigo = 101; UPDATE produtos SET preco_vista = 0.35 WHERE "
            "codigo = 102"));
    }
    // The date is fixed at 10/03/2026 so that the emission date can be compared. The two halves of
    // the right differ in time: pode is copied when the configuration is built, direito is read
    // through this at each call. Setting direito to false therefore takes the right from
    // controllers that already exist.
    ConfigOtica config(bool pode = true)
    {
        ConfigOtica c;
        c.hoje = [] { return QDate(2026, 3, 10); };
        c.podeDigitarValores = [this, pode] { return pode && direito; };
        return c;
    }
    // The order's window as the menu opens it, of that size, shown.
    static std::unique_ptr<QWidget> janelaOs(const QSize& tamanho)
    {
        orders::ui::RegistrarFormulariosOs([] { return Banco(); }, 1);
        // The unique_ptr takes over the created widget, so the window is destroyed when the
        // caller's pointer goes out of scope. It stays null when the form could not be created,
        // and callers must check for that.
        std::unique_ptr<QWidget> janela(shell::Formularios().Criar(QStringLiteral("TFrmCadastroOs")).widget);
        if (janela) {
            // Sized before it is shown, so the first layout already happens at the size under
            // test.
            janela->resize(tamanho);
            janela->show();
        }
        return janela;
    }
    // A new order on that window, as F2 starts it there (null when the window did not open).
    static registries::FormRegistro* novaOrdem(std::unique_ptr<QWidget>& janela)
    {
        // The window is stored in the caller's pointer and the returned one is just a view of it:
        // janela must outlive each use of the result. On an early null return the caller still
        // owns whatever was opened.
        janela = janelaOs(QSize(1300, 680));
        auto* f = qobject_cast<registries::FormRegistro*>(janela.get());
        if (!f) return nullptr;
        QApplication::setActiveWindow(f);
        // Focus and window shortcuts in Qt depend on the active window, so F2 is not sent until
        // the activation has really arrived.
        if (!QTest::qWaitForWindowActive(f)) return nullptr;
        QTest::keyClick(f, Qt::Key_F2);
        QApplication::processEvents();
        return f;
    }
    // The field of a column, its page brought up (null when the column has no line edit).
    static QLineEdit* campoNaPagina(registries::FormRegistro* f, const QString& coluna)
    {
        auto* campo = qobject_cast<QLineEdit*>(f->Editor(coluna));
        auto* paginas = f->findChild<QTabWidget*>(QStringLiteral("PaginasCadastro"));
        if (!campo || !paginas) return nullptr;
        // A field on a tab page that is not current is not visible and cannot be clicked.
        // isAncestorOf finds the page however deeply the field is nested inside it.
        for (int i = 0; i < paginas->count(); ++i)
            if (paginas->widget(i)->isAncestorOf(campo)) paginas->setCurrentIndex(i);
        return campo;
    }
    // GoogleTest builds a new fixture object for each test, so a test that clears this does not
    // affect the next one.
    bool direito = true;
    // A reply set with answer() has to be in place before the call that raises the question, since
    // the question is asked and settled inside that call.
    platform::ScriptedMessageBox caixas;
};

TEST_F(Otica, SeisLinhasValoradasEDescontoNoValorDaNota)
{
    ControladorRegistro c(CadastroOs(config()), Banco());
    c.Abrir();
    ASSERT_TRUE(c.Incluir());
    EXPECT_EQ(c.Valor(QStringLiteral("emissao")).toDate(), QDate(2026, 3, 10));
    c.SetValor(QStringLiteral("codigo_cliente"), QStringLiteral("1"));
    EXPECT_EQ(c.Texto(QStringLiteral("nome_cliente")), QStringLiteral("ANA"));
    EXPECT_EQ(caixas.count(), 0);  // a regular customer: no question
    c.SetValor(ColunaOtica("codigo_produtos", 1), QStringLiteral("101"));
    EXPECT_EQ(c.Texto(ColunaOtica("produtos", 1)), QStringLiteral("CAFE"));
    EXPECT_EQ(c.Texto(ColunaOtica("valor", 1)), QStringLiteral("120.50"));
    c.SetValor(ColunaOtica("codigo_produtos", 6), QStringLiteral("102"));
    c.SetValor(ColunaOtica("qtd", 6), 3);
    EXPECT_EQ(c.Texto(ColunaOtica("valor", 6)), QStringLiteral("1.05"));
    c.SetValor(ColunaOtica("custo", 1), QStringLiteral("99.99"));  // a price typed with the right
    c.SetValor(QStringLiteral("desconto"), QStringLiteral("1.04"));
    EXPECT_EQ(c.Texto(QStringLiteral("sub_total")), QStringLiteral("101.04"));
    EXPECT_EQ(c.Texto(QStringLiteral("valor_nota")), QStringLiteral("100.00"));
    c.SetValor(ColunaOtica("codigo_produtos", 3), QStringLiteral("999999"));
    EXPECT_EQ(caixas.last().text, QStringLiteral("Produto de código 999999 não encontrado (linha 3)."));
    EXPECT_TRUE(c.Texto(ColunaOtica("codigo_produtos", 3)).isEmpty());
    ASSERT_TRUE(c.Salvar());
    EXPECT_EQ(Texto(QStringLiteral("SELECT custo::numeric(14,2) || '|' || qtd1 || '|' || valor1 || '|' || custo6::numeric(14,2) "
                                   "|| '|' || valor6 || '|' || valor_nota || '|' || COALESCE(valor3::text, '-') FROM os")),
              QStringLiteral("99.99|1|99.99|0.35|1.05|100.00|-"));
}

TEST_F(Otica, ClienteIrregularPerguntadoEDependenteEmRodizio)
{
    // The fixture sets spc to 'N'. Turning it to 'S' is what makes customer 1 irregular and brings
    // up the question.
    Executar(QStringLiteral("UPDATE clientes SET spc = 'S' WHERE codigo = 1"));
    ControladorRegistro c(CadastroOs(config()), Banco());
    c.Abrir();
    ASSERT_TRUE(c.Incluir());
    // An empty result together with a message means there is no customer yet. Further down, the
    // empty result after RUI comes with the rotation itself and stands for the customer.
    EXPECT_TRUE(ProximoDependente(c).isEmpty());
    EXPECT_EQ(caixas.last().text, QStringLiteral("Informe o cliente antes de escolher o dependente."));
    // Answering No must undo the choice altogether: both the code and the name are empty
    // afterwards, so no half-chosen customer stays on the order.
    caixas.answer(false);
    c.SetValor(QStringLiteral("codigo_cliente"), QStringLiteral("1"));
    EXPECT_EQ(caixas.last().text, QStringLiteral("Cliente Com Situação Irregular! Deseja Continuar mesmo Assim?"));
    EXPECT_TRUE(c.Texto(QStringLiteral("codigo_cliente")).isEmpty());
    EXPECT_TRUE(c.Texto(QStringLiteral("nome_cliente")).isEmpty());
    caixas.answer(true);
    c.SetValor(QStringLiteral("codigo_cliente"), QStringLiteral("1"));
    EXPECT_EQ(c.Texto(QStringLiteral("nome_cliente")), QStringLiteral("ANA"));
    // the customer, LIA, RUI (blank dependants skipped), the customer again
    EXPECT_EQ(ProximoDependente(c), QStringLiteral("LIA"));
    // LIA is dependant 1 and RUI dependant 3: the NULL in position 2 is passed over. After RUI the
    // empty string in position 4 is passed over too, and the turn returns to the customer.
    EXPECT_EQ(ProximoDependente(c), QStringLiteral("RUI"));
    EXPECT_TRUE(ProximoDependente(c).isEmpty());
    // The rotation state lives in the record. This fourth call leaves LIA selected, and that is
    // the name the saved order must carry.
    EXPECT_EQ(ProximoDependente(c), QStringLiteral("LIA"));
    c.SetValor(ColunaOtica("codigo_produtos", 2), QStringLiteral("101"));
    ASSERT_TRUE(c.Salvar());
    EXPECT_EQ(Texto(QStringLiteral("SELECT nome_dependente1 || '|' || codigo_produtos2 || '|' || valor2 FROM os")),
              QStringLiteral("LIA|101|120.50"));
}

// Two controllers check the same right at two moments. The first one, c, never has it, so typed
// values are undone as they are set. The second, d, has it while typing and loses it before
// saving, so the save has to refuse.
TEST_F(Otica, SemDireitoOValorVoltaAoDoProdutoEASalvaConfere)
{
    ControladorRegistro c(CadastroOs(config(false)), Banco());
    c.Abrir();
    ASSERT_TRUE(c.Incluir());
    c.SetValor(QStringLiteral("codigo_cliente"), QStringLiteral("1"));
    // Disabled editors are the first barrier, but SetValor still reaches the column from code. The
    // writes below show that the value is refused even when the editor is bypassed. The quantity
    // stays open to a clerk without the right.
    EXPECT_FALSE(c.Habilitado(ColunaOtica("custo", 1)));
    EXPECT_FALSE(c.Habilitado(QStringLiteral("desconto")));
    EXPECT_TRUE(c.Habilitado(ColunaOtica("qtd", 1)));
    c.SetValor(ColunaOtica("codigo_produtos", 1), QStringLiteral("101"));
    c.SetValor(ColunaOtica("custo", 1), QStringLiteral("1.00"));
    EXPECT_EQ(caixas.last().text, kSemDireitoValores);
    // The refused 1.00 does not leave the field empty: the product's own price, 120.50, is put
    // back.
    EXPECT_EQ(c.Texto(ColunaOtica("custo", 1)), QStringLiteral("120.50"));
    c.SetValor(QStringLiteral("desconto"), QStringLiteral("20"));
    // A discount has no product value to return to, so it goes back to empty, and the total stays
    // at 120.50 instead of falling to 100.50.
    EXPECT_TRUE(c.Texto(QStringLiteral("desconto")).isEmpty());
    EXPECT_EQ(c.Texto(QStringLiteral("valor_nota")), QStringLiteral("120.50"));
    // typed while the right held, the right gone before the save: refused there
    ControladorRegistro d(CadastroOs(config()), Banco());
    d.Abrir();
    ASSERT_TRUE(d.Incluir());
    d.SetValor(QStringLiteral("codigo_cliente"), QStringLiteral("1"));
    d.SetValor(ColunaOtica("codigo_produtos", 1), QStringLiteral("101"));
    d.SetValor(ColunaOtica("custo", 1), QStringLiteral("1.00"));
    // Reaches the open controller because the configuration's check reads direito each time it is
    // called. The 1.00 already typed stays in the record, and just the check at the save can catch
    // it.
    direito = false;
    EXPECT_FALSE(d.Salvar());
    EXPECT_EQ(caixas.last().text, kSemDireitoValores);
    EXPECT_EQ(Contar(QStringLiteral("SELECT count(*) FROM os")), 0);
    // The same lack of right does not prevent saving an order whose values are the product's own.
    // The count going from 0 to 1 shows that the row came from c and not from d.
    ASSERT_TRUE(c.Salvar());
    EXPECT_EQ(Contar(QStringLiteral("SELECT count(*) FROM os")), 1);
}

// Walks through the save's checks in the order the clerk meets them: customer, product, quantity,
// discount. A refused save leaves the record open with its values, so each step mends one point
// and runs into the next.
TEST_F(Otica, SemClienteOuSemProdutoOuQuantidadeRecusa)
{
    ControladorRegistro c(CadastroOs(config()), Banco());
    c.Abrir();
    ASSERT_TRUE(c.Incluir());
    EXPECT_FALSE(c.Salvar());
    EXPECT_EQ(caixas.last().text, QStringLiteral("Informe o cliente da ordem de serviço."));
    c.SetValor(QStringLiteral("codigo_cliente"), QStringLiteral("1"));
    EXPECT_FALSE(c.Salvar());
    EXPECT_EQ(caixas.last().text, QStringLiteral("Informe ao menos um produto na ordem de serviço."));
    c.SetValor(ColunaOtica("codigo_produtos", 4), QStringLiteral("102"));
    c.SetValor(ColunaOtica("qtd", 4), 0);
    EXPECT_FALSE(c.Salvar());
    EXPECT_EQ(caixas.last().text, QStringLiteral("Informe a quantidade da linha 4."));
    // Besides the message, the refusal asks for the focus on the offending column, which is how a
    // window can take the clerk straight to it.
    EXPECT_EQ(c.FocoPedido(), QStringLiteral("qtd4"));
    c.SetValor(ColunaOtica("qtd", 4), 2);
    // The order is worth 2 × 0.35 = 0.70, so a discount of 5 would make its total negative.
    c.SetValor(QStringLiteral("desconto"), QStringLiteral("5"));
    EXPECT_FALSE(c.Salvar());
    EXPECT_EQ(caixas.last().text, QStringLiteral("O desconto é maior que a soma dos produtos."));
}

// Visit records: the filled filters combine; a loaded visit can be deleted, a new one cannot.
TEST_F(Otica, VisitasFiltrosCombinadosEExcluirNaCarregada)
{
    // The later sale is the one with lancado 'N'. If posting were ignored, the last purchase would
    // read 1 March instead of 1 February.
    Executar(QStringLiteral("DELETE FROM ficha_visita; DELETE FROM vendas1 WHERE codigo_cliente = 1;"
                            "INSERT INTO vendas1 (emissao, codigo_cliente, lancado) VALUES ('2026-02-01', 1, 'S'), "
                            "('2026-03-01', 1, 'N')"));
    // Gives back a visit already filled with the customer's data but not yet written, or an empty
    // optional when the customer does not exist.
    const auto ana = VisitaDoCliente(Banco(), 1);
    ASSERT_TRUE(ana.has_value());
    EXPECT_EQ(ana->nomeCliente, QStringLiteral("ANA"));
    EXPECT_EQ(ana->ultimaCompra, QDate(2026, 2, 1));  // the unposted sale is no purchase
    EXPECT_FALSE(VisitaDoCliente(Banco(), 999999).has_value());
    Visita nova = *ana;
    EXPECT_FALSE(EstadoVisita(nova).excluir);
    // GravarVisita returns the visit's number on success and 0 on a refusal it has already told
    // the clerk about. Here the customer is present and the date is not.
    EXPECT_EQ(GravarVisita(Banco(), nova), 0);
    EXPECT_EQ(caixas.last().text, QStringLiteral("Informe a data da visita, por exemplo 10/03/2026."));
    // The four visits written with this are, as customer/seller/day: 1/1 on 2 March, 1/2 on 5
    // March, 2/1 on 5 March and 1/1 on 1 April. The counts below follow from that set.
    const auto gravar = [&](int cliente, int vendedor, QDate dia) {
        Visita v;
        v.codigoCliente = cliente;
        v.codigoVendedor = vendedor;
        v.dataChamada = dia;
        v.horaChamada = QTime(14, 30);
        return GravarVisita(Banco(), v);
    };
    const int a = gravar(1, 1, QDate(2026, 3, 2));
    ASSERT_GT(a, 0);
    gravar(1, 2, QDate(2026, 3, 5));
    gravar(2, 1, QDate(2026, 3, 5));
    gravar(1, 1, QDate(2026, 4, 1));
    const auto contar = [&](FiltroVisitas f) { return int(ListarVisitas(Banco(), f).size()); };
    EXPECT_EQ(contar({}), 4);
    EXPECT_EQ(contar({1, std::nullopt, {}, {}}), 3);
    // Each added filter narrows the last result: customer 1 has three visits, two of them with
    // seller 1, and just the one of 2 March falls within March.
    EXPECT_EQ(contar({1, 1, {}, {}}), 2);
    EXPECT_EQ(contar({1, 1, QDate(2026, 3, 1), QDate(2026, 3, 31)}), 1);
    // Seller 1 from 5 March on, with no end date, gives customer 2's visit of that same day and
    // the one of 1 April. The starting day is therefore included, and an empty date leaves that
    // side open.
    EXPECT_EQ(contar({std::nullopt, 1, QDate(2026, 3, 5), {}}), 2);
    const auto carregada = LerVisita(Banco(), a);
    ASSERT_TRUE(carregada.has_value());
    EXPECT_EQ(carregada->horaChamada, QTime(14, 30));
    EXPECT_TRUE(EstadoVisita(*carregada).excluir);
    // The deletion asks first. No returns false and keeps the visit, which is why the same number
    // can still be deleted with Yes just after.
    caixas.answer(false);
    EXPECT_FALSE(ExcluirVisita(Banco(), a));
    caixas.answer(true);
    EXPECT_TRUE(ExcluirVisita(Banco(), a));
    EXPECT_EQ(contar({}), 3);
    // This copy still carries the number of the deleted visit, so saving it is a change to an
    // existing visit. No row answers to that number any more, and the result is 0 with the
    // explanation.
    Visita sumiu = *carregada;
    EXPECT_EQ(GravarVisita(Banco(), sumiu), 0);
    EXPECT_EQ(caixas.last().text, QStringLiteral("A visita nº %1 não existe mais: foi excluída em outra estação.").arg(a));
}

// A new visit whose answer was lost on the way is told as saved exactly when it was written, and
// then given its number: saving it again never records the visit twice.
TEST_F(Otica, VisitaCujaRespostaSePerdeEDitaGravadaSoQuandoFoi)
{
    qvrtest::ProxyCommit proxy;
    // Two ways of losing the answer. In the first pass the cut is tied to the visit's date, and
    // either outcome is accepted as long as the result agrees with the table. In the second the
    // cut comes at the commit, and there the visit must be reported as saved.
    for (const bool noCommit : {false, true}) {
        SCOPED_TRACE(noCommit);
        Executar(QStringLiteral("DELETE FROM ficha_visita"));
        Visita v;
        v.codigoCliente = 1;
        v.codigoVendedor = 1;
        v.dataChamada = QDate(2026, 3, 2);
        proxy.ComConexao(QStringLiteral("visita_proxy"), [&](QSqlDatabase db) {
            // Taken before the cut is armed. Comparing with it afterwards proves that one cut
            // really happened, as otherwise the test could pass on an undisturbed connection.
            const int cortes = proxy.Cortes();
            if (noCommit) proxy.CortarProximoCommit();
            else proxy.CortarRespostaCom("2026-03-02");
            int n = 0;
            try {
                n = GravarVisita(db, v);
            } catch (const std::exception&) {
                // An exception counts as not saved, so the table must then be empty. It is kept
                // apart from 0, the value of an ordinary refusal.
                n = -1;
            }
            EXPECT_EQ(proxy.Cortes(), cortes + 1);
            // Counted without the db handle that was cut, so the check does not depend on how that
            // connection recovered. Two rows fail here as surely as a wrong report does.
            EXPECT_EQ(Contar(QStringLiteral("SELECT count(*) FROM ficha_visita")), n > 0 ? 1 : 0);
            if (noCommit) {
                EXPECT_GT(n, 0);
                // Joins the numbers of all rows: one visit numbered 7 gives "7", while a second
                // copy would give something like "7,8" and fail.
                EXPECT_EQ(Texto(QStringLiteral("SELECT string_agg(numero::text, ',') FROM ficha_visita")), QString::number(n));
            }
        });
    }
}

TEST_F(Otica, VisitasLancadoNomesEUltimaCompraAteODia)
{
    // The seller's name holds both % and _, the wildcards of SQL's LIKE, for the literal search
    // further down. Both sales are posted, so here the visit's day alone decides which one is the
    // last purchase.
    Executar(QStringLiteral("DELETE FROM ficha_visita; DELETE FROM vendas1 WHERE codigo_cliente = 1;"
                            "INSERT INTO vendedores (codigo, nome) VALUES (2, 'MARIA_50%') ON CONFLICT DO NOTHING;"
                            "INSERT INTO vendas1 (emissao, codigo_cliente, lancado) VALUES ('2026-02-01', 1, 'S'), "
                            "('2026-03-08', 1, 'S')"));
    // a purchase after the visit is not its last one
    EXPECT_EQ(VisitaDoCliente(Banco(), 1, QDate(2026, 3, 5))->ultimaCompra, QDate(2026, 2, 1));
    // On 5 January there was no purchase yet. The visit is still returned, with an invalid date as
    // the last purchase, so a null QDate means none.
    EXPECT_EQ(VisitaDoCliente(Banco(), 1, QDate(2026, 1, 5))->ultimaCompra, QDate());
    // Without a day there is no upper limit, and the newest posted sale, 8 March, is taken.
    EXPECT_EQ(VisitaDoCliente(Banco(), 1)->ultimaCompra, QDate(2026, 3, 8));
    EXPECT_EQ(NomeVendedor(Banco(), 2), QStringLiteral("MARIA_50%"));
    EXPECT_FALSE(NomeVendedor(Banco(), 99).has_value());
    // The customer code is always 1 while the name varies, so BRUNO is stored under ANA's code.
    // The name filters below can find him just because they search the name kept in the visit, not
    // the customer's register.
    const auto gravar = [&](const char* cliente, int vendedor, const char* nomeVendedor, bool lancado) {
        Visita v;
        v.codigoCliente = 1;
        v.nomeCliente = QString::fromUtf8(cliente);
        v.codigoVendedor = vendedor;
        v.nomeVendedor = QString::fromUtf8(nomeVendedor);
        v.dataChamada = QDate(2026, 3, 5);
        v.horaChamada = QTime(9, 0);
        v.lancado = lancado;
        return GravarVisita(Banco(), v);
    };
    const int a = gravar("ANA", 1, "JOAO", true);
    gravar("ANA", 2, "MARIA_50%", false);
    gravar("BRUNO", 1, "JOAO", false);
    EXPECT_EQ(LerVisita(Banco(), a)->lancado, true);
    // The flag is stored as S or N. Ordering by number gives the order of writing, so the text
    // reads as the three calls above: true, false, false.
    EXPECT_EQ(Texto(QStringLiteral("SELECT string_agg(lancado, '' ORDER BY numero) FROM ficha_visita")), QStringLiteral("SNN"));
    struct Caso {
        const char *cliente, *vendedor;
        std::optional<bool> lancado;
        int esperadas;
    };
    // A name is matched by a part of it, in either case: "an" finds both of ANA's visits. "A%5"
    // must find none, although as a pattern it would match MARIA_50%, whereas "50%" does match as
    // plain text. The last case combines three filters that each have visits, but no single visit
    // meets them all.
    for (const Caso& c : std::initializer_list<Caso>{{"an", "", std::nullopt, 2},
                                                     {"AN", "", false, 1},
                                                     {"", "jo", false, 1},
                                                     {"", "", true, 1},
                                                     {"", "50%", std::nullopt, 1},
                                                     {"", "A%5", std::nullopt, 0},  // typed characters are no patterns
                                                     {"", "", std::nullopt, 3},
                                                     {"ANA", "JOAO", false, 0}}) {
        FiltroVisitas f;
        f.nomeCliente = QString::fromUtf8(c.cliente);
        f.nomeVendedor = QString::fromUtf8(c.vendedor);
        f.lancado = c.lancado;
        EXPECT_EQ(int(ListarVisitas(Banco(), f).size()), c.esperadas) << c.cliente << "/" << c.vendedor;
    }
    // the form's states: what each enables
    struct Estado {
        FaseFicha fase;
        bool dados, gravar, alterar, excluir, imprimir;
    };
    // Typing and saving go together, in a new visit and in a change. A visit just written can be
    // printed but not altered or deleted; for that it has to be loaded.
    for (const Estado& e : std::initializer_list<Estado>{{FaseFicha::Ociosa, false, false, false, false, false},
                                                         {FaseFicha::Nova, true, true, false, false, false},
                                                         {FaseFicha::Gravada, false, false, false, false, true},
                                                         {FaseFicha::Carregada, false, false, true, true, true},
                                                         {FaseFicha::Alterando, true, true, false, false, false}}) {
        const ControlesFicha c = ControlesDaFicha(e.fase);
        // Comparing the five flags as one tuple shows the whole state when it fails, and the
        // number printed after it tells which phase it was.
        EXPECT_EQ(std::make_tuple(c.dados, c.gravar, c.alterar, c.excluir, c.imprimir),
                  std::make_tuple(e.dados, e.gravar, e.alterar, e.excluir, e.imprimir))
            << int(e.fase);
    }
}

// The visit form by keys: F2, a code with letters typed, F5 writes and prints, F6 prints again,
// F3 looks it up by a part of the name and Enter loads it, Alt+A and F5 change its hour, Excluir.
TEST_F(Otica, FichaDeVisitaPorTeclas)
{
    using orders::ui::FrmCadastroVisitaCliente;
    Executar(QStringLiteral("DELETE FROM ficha_visita; DELETE FROM vendas1 WHERE codigo_cliente = 1;"
                            "INSERT INTO vendas1 (emissao, codigo_cliente, lancado) VALUES ('2026-02-01', 1, 'S')"));
    // The clock is handed in, so the date and hour that F2 fills in are known. The hour proposed
    // must be 14:30 on 10 March.
    FrmCadastroVisitaCliente f(Banco(), [] { return QDateTime(QDate(2026, 3, 10), QTime(14, 30)); });
    std::vector<int> impressas;
    // Replaces the printing with a list of the visit numbers asked for. Returning true tells the
    // form that the print went well.
    f.imprimir = [&](int n) {
        impressas.push_back(n);
        return true;
    };
    f.show();
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    EXPECT_FALSE(f.btnGravar->isEnabled());
    EXPECT_FALSE(f.btnImprimir->isEnabled());
    EXPECT_FALSE(f.cxCodigoCliente->isEnabled());
    // nothing typed: nothing is written
    QTest::keyClick(&f, Qt::Key_F5);
    EXPECT_EQ(Texto(QStringLiteral("SELECT count(*) FROM ficha_visita")), QStringLiteral("0"));
    QTest::keyClick(&f, Qt::Key_F2);
    EXPECT_EQ(f.cxData->date(), QDate(2026, 3, 10));
    EXPECT_EQ(f.cxHora->time(), QTime(14, 30));
    // A new visit now exists, so F5 gets as far as the check and says that the customer is
    // missing. Before F2 the same key had nothing to write.
    QTest::keyClick(&f, Qt::Key_F5);
    EXPECT_EQ(caixas.last().text, QStringLiteral("Informe o cliente da visita."));
    EXPECT_EQ(Texto(QStringLiteral("SELECT count(*) FROM ficha_visita")), QStringLiteral("0"));
    f.cxCodigoCliente->setFocus();
    QTest::keyClicks(f.cxCodigoCliente, QStringLiteral("9a9"));
    EXPECT_EQ(f.cxCodigoCliente->text(), QStringLiteral("99"));  // digits only
    // Tab takes the focus away, and leaving the field is what starts the look-up of the code.
    // Typing alone does not bring the name.
    QTest::keyClick(f.cxCodigoCliente, Qt::Key_Tab);
    EXPECT_TRUE(caixas.last().text.contains(QStringLiteral("Cliente de código 99 não encontrado"))) << caixas.last().text.toStdString();
    f.cxCodigoCliente->clear();
    f.cxCodigoCliente->setFocus();
    QTest::keyClicks(f.cxCodigoCliente, QStringLiteral("1"));
    QTest::keyClick(f.cxCodigoCliente, Qt::Key_Tab);
    EXPECT_EQ(f.cxCliente->text(), QStringLiteral("ANA"));
    f.cxCodigoVendedor->setFocus();
    QTest::keyClicks(f.cxCodigoVendedor, QStringLiteral("1"));
    QTest::keyClick(f.cxCodigoVendedor, Qt::Key_Tab);
    EXPECT_EQ(f.cxVendedor->text(), QStringLiteral("JOAO"));
    Capturar(&f, "visita_nova");
    QTest::keyClick(&f, Qt::Key_F5);
    // toInt gives 0 for an empty field, so the assertion below also catches a save that was
    // refused, and shows the last message as the reason.
    const int numero = f.cxNumeroVisita->text().toInt();
    ASSERT_GT(numero, 0) << caixas.last().text.toStdString();
    EXPECT_EQ(impressas, std::vector<int>{numero});  // a new visit prints its sheet at once
    // Checks the whole row as one text. Beyond what was typed, it holds the last purchase found
    // for the customer and 'S' for lancado, which the new visit has without anyone choosing it.
    EXPECT_EQ(Texto(QStringLiteral("SELECT codigo_cliente || nome_cliente || codigo_vendedor || nome_vendedor || data_chamada || ' ' "
                                   "|| hora_chamada || ' ' || ultima_compra || lancado FROM ficha_visita")),
              QStringLiteral("1ANA1JOAO2026-03-10 14:30:00 2026-02-01S"));
    EXPECT_FALSE(f.btnGravar->isEnabled());
    // Prints the written visit again without writing it anew: the list of prints grows to two.
    QTest::keyClick(&f, Qt::Key_F6);
    EXPECT_EQ(impressas.size(), 2u);

    QTest::keyClick(&f, Qt::Key_F3);
    auto* c = f.Consulta();
    ASSERT_NE(c, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(c));
    EXPECT_EQ(c->grade->rowCount(), 0);  // nothing before a filter
    c->cxCliente->setFocus();
    QTest::keyClicks(c->cxCliente, QStringLiteral("an"));
    EXPECT_EQ(c->cxCliente->text(), QStringLiteral("AN"));
    EXPECT_EQ(c->grade->rowCount(), 1);
    // The name filter "AN" is still in force, so No is applied on top of it. The only visit is
    // marked S, and the grid empties as soon as the option changes, with no search button.
    c->statusNao->setChecked(true);
    EXPECT_EQ(c->grade->rowCount(), 0);  // the filters combine
    c->statusSim->setChecked(true);
    ASSERT_EQ(c->grade->rowCount(), 1);
    EXPECT_EQ(c->grade->item(0, 6)->text(), QStringLiteral("S"));
    Capturar(c, "visita_consulta");
    c->grade->setFocus();
    // Return on the selected row does two things: it closes the look-up and hands the visit to the
    // form, which enters the phase where Alterar and Excluir are open.
    QTest::keyClick(c->grade, Qt::Key_Return);
    EXPECT_FALSE(c->isVisible());
    EXPECT_EQ(f.Fase(), orders::servico::FaseFicha::Carregada);
    EXPECT_TRUE(f.btnExcluir->isEnabled());
    EXPECT_TRUE(f.btnAlterar->isEnabled());
    f.activateWindow();
    // Alt+A is a mnemonic and needs the form to be the active window again after the look-up has
    // closed.
    QTest::qWaitForWindowActive(&f);
    QTest::keyClick(&f, Qt::Key_A, Qt::AltModifier);
    // a mnemonic clicks its button after a short delay
    QTRY_COMPARE_WITH_TIMEOUT(int(f.Fase()), int(orders::servico::FaseFicha::Alterando), 1000);
    f.cxHora->setTime(QTime(15, 45));
    f.lancadoNao->setChecked(true);
    QTest::keyClick(&f, Qt::Key_F5);
    EXPECT_EQ(Texto(QStringLiteral("SELECT hora_chamada || lancado FROM ficha_visita")), QStringLiteral("15:45:00N"));
    EXPECT_EQ(impressas.size(), 2u);  // a change prints nothing
    EXPECT_FALSE(f.btnAlterar->isEnabled());

    // The look-up is hidden but still there, with its name filter kept. The visit was just changed
    // to N, so the earlier Yes option would leave it out; asking for all states brings it back.
    c->statusTodos->setChecked(true);
    ASSERT_EQ(c->Visitas().size(), 1u);
    f.Carregar(c->Visitas().at(0));
    EXPECT_TRUE(f.lancadoNao->isChecked());  // the loaded visit's own state
    Capturar(&f, "visita_carregada");
    // The reply is set before the click because the deletion asks for confirmation while the click
    // is being handled.
    caixas.answer(true);
    f.btnExcluir->click();
    EXPECT_EQ(Texto(QStringLiteral("SELECT count(*) FROM ficha_visita")), QStringLiteral("0"));
    EXPECT_EQ(f.Fase(), orders::servico::FaseFicha::Ociosa);
    QTest::keyClick(&f, Qt::Key_Escape);
    EXPECT_FALSE(f.isVisible());
}

// The visits' look-up left open behind the visit form (the clerk went back to the form), asked again
// by F3: it comes in front and the customer's name typed next goes into it, the form untouched.
TEST_F(Otica, ConsultaDeVisitasAbertaAtrasVemParaAFrente)
{
    using orders::ui::FrmCadastroVisitaCliente;
    FrmCadastroVisitaCliente f(Banco(), [] { return QDateTime(QDate(2026, 3, 10), QTime(14, 30)); });
    f.show();
    QApplication::setActiveWindow(&f);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    QTest::keyClick(&f, Qt::Key_F3);
    auto* c = f.Consulta();
    ASSERT_NE(c, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(c));
    c->cxCliente->setFocus();
    // Lets the focus settle in the look-up before it is sent behind, so that the window has a
    // field to give the focus back to.
    QApplication::processEvents();
    // back at the visit form, the look-up still open behind it
    QApplication::setActiveWindow(&f);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    ASSERT_TRUE(c->isVisible());
    QTest::keyClick(&f, Qt::Key_F3);
    QApplication::processEvents();
    // The same object must come back. A second look-up opened over the first would also be in
    // front, and would hide the failure.
    EXPECT_EQ(f.Consulta(), c);
    EXPECT_EQ(QApplication::activeWindow(), c);
    // The keys go to whatever widget has the focus in the application, as a real keyboard would
    // send them. Typing straight into c->cxCliente would pass even with the focus left on the
    // form.
    QWidget* foco = QApplication::focusWidget();
    ASSERT_NE(foco, nullptr);
    QTest::keyClicks(foco, QStringLiteral("an"));
    EXPECT_EQ(c->cxCliente->text(), QStringLiteral("AN"));
    EXPECT_EQ(f.cxCodigoCliente->text(), QString());
    c->close();
}

// "Excluir" on a loaded visit that another station deleted meanwhile: the clerk reads so, never the
// silence that left it on the form as if it stood; the form lets it go as after a deletion.
TEST_F(Otica, FichaDeVisitaExcluidaEmOutraEstacaoEDita)
{
    using orders::ui::FrmCadastroVisitaCliente;
    Executar(QStringLiteral("DELETE FROM ficha_visita"));
    Visita v;
    v.codigoCliente = 1;
    v.dataChamada = QDate(2026, 3, 10);
    // Customer and date are enough to write a visit: no seller is given here.
    const int numero = GravarVisita(Banco(), v);
    ASSERT_GT(numero, 0);
    FrmCadastroVisitaCliente f(Banco(), [] { return QDateTime(QDate(2026, 3, 10), QTime(14, 30)); });
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    // Read before the row is deleted, so the form holds a visit that looks valid and no longer
    // exists by the time Excluir is pressed.
    const auto lida = LerVisita(Banco(), numero);
    ASSERT_TRUE(lida.has_value());
    f.Carregar(*lida);
    ASSERT_TRUE(f.btnExcluir->isEnabled());
    Executar(QStringLiteral("DELETE FROM ficha_visita WHERE numero = %1").arg(numero));  // the other station
    // Starts the count again, so that the two boxes expected are the question and then the notice
    // that the visit is gone.
    caixas.clear();
    caixas.answer(true);
    f.btnExcluir->click();
    ASSERT_EQ(caixas.count(), 2);
    EXPECT_EQ(caixas.last().text, QStringLiteral("A visita nº %1 não existe mais: foi excluída em outra estação.").arg(numero));
    // The form ends as after a successful deletion: idle, no number shown, and Excluir closed so
    // that the missing visit cannot be deleted again.
    EXPECT_EQ(f.Fase(), orders::servico::FaseFicha::Ociosa);
    EXPECT_TRUE(f.cxNumeroVisita->text().isEmpty());
    EXPECT_FALSE(f.btnExcluir->isEnabled());
}

// A new visit typed in the window whose commit's answer is lost, the connection then not made again
// (the server out of reach), the server having written it: the clerk reads that whether it was saved
// is not known and what to check, the typed data stay; saved again once the server answers, the
// window finds it by the number it took and the visit stands once.
TEST_F(Otica, FichaDeVisitaDesfechoIncertoGravadaUmaVez)
{
    using orders::ui::FrmCadastroVisitaCliente;
    Executar(QStringLiteral("DELETE FROM ficha_visita"));
    qvrtest::ProxyCommit proxy;
    proxy.ComConexao(QStringLiteral("visita_incerta"), [&](QSqlDatabase db) {
        FrmCadastroVisitaCliente f(db, [] { return QDateTime(QDate(2026, 3, 10), QTime(14, 30)); });
        int impressas = 0;
        f.imprimir = [&](int) { return ++impressas > 0; };
        f.show();
        f.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
        QTest::keyClick(&f, Qt::Key_F2);
        f.cxCodigoCliente->setFocus();
        QTest::keyClicks(f.cxCodigoCliente, QStringLiteral("1"));
        QTest::keyClick(f.cxCodigoCliente, Qt::Key_Tab);
        ASSERT_EQ(f.cxCliente->text(), QStringLiteral("ANA"));
        caixas.clear();
        // Both are needed for the uncertain outcome. The cut loses the answer to the commit, and
        // the refused connections keep the program from going back to the server to see whether
        // the visit was written. With the cut alone it could find out.
        proxy.CortarProximoCommit();
        proxy.RecusarLigacoes(true);
        QTest::keyClick(&f, Qt::Key_F5);
        // Lifted before the checks, so the second F5 can reach the server again.
        proxy.RecusarLigacoes(false);
        EXPECT_EQ(proxy.Cortes(), 1);
        ASSERT_GE(caixas.count(), 1);
        const QString m = caixas.last().text;
        EXPECT_TRUE(m.startsWith(QStringLiteral("A conexão com o banco de dados caiu enquanto a visita era gravada e não pôde "
                                                "ser refeita: não se sabe se ela foi gravada.")))
            << m.toStdString();
        EXPECT_TRUE(m.contains(QStringLiteral(" Confira "))) << m.toStdString();
        EXPECT_EQ(f.cxCodigoCliente->text(), QStringLiteral("1"));  // what was typed stays
        // Saving must remain open, since pressing F5 again is the way to settle the doubt. Nothing
        // was printed either, as the visit is not yet known to exist.
        EXPECT_TRUE(f.btnGravar->isEnabled());
        EXPECT_EQ(impressas, 0);
        // string_agg over an empty table gives NULL, so a text that is not empty proves that the
        // server did write the visit on the first try.
        const QString gravada = Texto(QStringLiteral("SELECT string_agg(numero::text, ',') FROM ficha_visita"));
        ASSERT_FALSE(gravada.isEmpty());
        // saved again: the visit the first try wrote, under its number, printed once
        QTest::keyClick(&f, Qt::Key_F5);
        // The same text as before means the same single number: a second row would add another
        // number after a comma.
        EXPECT_EQ(Texto(QStringLiteral("SELECT string_agg(numero::text, ',') FROM ficha_visita")), gravada);
        EXPECT_EQ(f.cxNumeroVisita->text(), gravada);
        EXPECT_EQ(impressas, 1);
        EXPECT_FALSE(f.btnGravar->isEnabled());
    });
}

// The optician types the whole prescription in the order's window, as its pages show it: both
// eyes far and near, the additional information and the mounting; the row holds each figure in its
// column, the A4 print shows them with the seller and the doctor.
TEST_F(Otica, ReceitaDigitadaNaJanelaGravadaEImpressa)
{
    // Written as an insert that turns into an update when code 951 is already there, so the test
    // can run again on the same database and still find the names it expects.
    Executar(QStringLiteral("INSERT INTO medicos (codigo, nome, crm, uf) VALUES (951, 'DRA VISTA', 5555, 'SP') ON CONFLICT (codigo) "
                            "DO UPDATE SET nome = 'DRA VISTA'; INSERT INTO laboratorio (codigo, nome) VALUES (951, 'LAB LENTES') "
                            "ON CONFLICT (codigo) DO UPDATE SET nome = 'LAB LENTES'"));
    std::unique_ptr<QWidget> janela = janelaOs(QSize(1300, 680));
    auto* f = qobject_cast<registries::FormRegistro*>(janela.get());
    ASSERT_NE(f, nullptr);
    QApplication::setActiveWindow(f);
    const auto tecla = [&](int k) {
        QWidget* alvo = QApplication::focusWidget();
        // Keys go to the focused field as long as it belongs to this window, and otherwise to the
        // window itself, so a focus left elsewhere cannot swallow F2 or F7.
        if (!alvo || !f->isAncestorOf(alvo)) alvo = f;
        QTest::keyClick(alvo, Qt::Key(k));
        QApplication::processEvents();
    };
    const auto digitar = [&](const char* coluna, const char* texto) {
        QWidget* e = f->Editor(QString::fromLatin1(coluna));
        ASSERT_NE(e, nullptr) << coluna;
        auto* le = qobject_cast<QLineEdit*>(e);
        // For some columns the editor is a line edit, for others a container. In the second case
        // the line edit is looked up inside it by the column's name.
        if (!le) le = e->findChild<QLineEdit*>(QString::fromLatin1(coluna));
        ASSERT_NE(le, nullptr) << coluna;
        le->setFocus();
        le->setText(QString::fromUtf8(texto));
        // Setting the text from code does not make Qt emit editingFinished, and that signal is
        // what passes the text on, so it is emitted by hand.
        emit le->editingFinished();
    };
    tecla(Qt::Key_F2);
    // Decimals are typed with a comma, as the clerk does. The last entry is a product, without
    // which the order would be refused at the save.
    const std::pair<const char*, const char*> campos[] = {
        {"codigo_cliente", "1"},          {"codigo_vendedor", "1"},        {"codigo_medico", "951"},
        {"data_receita", "02/03/2026"},   {"longe_od", "+1,50"},           {"longe_cilindrico_od", "-0,25"},
        {"eixo_longe_od", "90"},          {"longe_dnp_od", "31,5"},        {"longe_oe", "+1,25"},
        {"longe_cilindrico_oe", "-0,50"}, {"eixo_longe_oe", "85"},         {"longe_dnp_oe", "32"},
        {"longe_dp", "63"},               {"perto_od", "+2,50"},           {"perto_cilindrico_od", "-0,75"},
        {"eixo_perto_od", "95"},          {"perto_dnp_od", "30"},          {"perto_oe", "+2,25"},
        {"perto_cilindrico_oe", "-1"},    {"eixo_perto_oe", "80"},         {"perto_dnp_oe", "30,5"},
        {"perto_dp", "60"},               {"altura_od", "18"},             {"altura_oe", "18,5"},
        {"adicao", "2,25"},               {"codigo_laboratorio", "951"},   {"ponte", "18"},
        {"ponte_aro", "20"},              {"aro_vertical", "40"},          {"aro_horizontal", "52"},
        {"diagonal_maior", "55,5"},       {"diagonal_inversa", "54"},      {"descentralizacao", "2"},
        {"codigo_produtos", "101"}};
    for (const auto& [coluna, texto] : campos) digitar(coluna, texto);
    auto* lente = qobject_cast<QComboBox*>(f->Editor(QStringLiteral("id_tipo_lente")));
    ASSERT_NE(lente, nullptr);
    const int multifocal = lente->findText(QStringLiteral("MULTIFOCAL"));
    ASSERT_GE(multifocal, 0);
    lente->setCurrentIndex(multifocal);
    // QComboBox emits activated when the user picks an item, not when setCurrentIndex is called,
    // so the user's choice is completed here.
    emit lente->activated(multifocal);
    EXPECT_EQ(f->Controlador().Texto(QStringLiteral("nome_medico")), QStringLiteral("DRA VISTA"));
    EXPECT_EQ(f->Controlador().Texto(QStringLiteral("nome_vendedor")), QStringLiteral("JOAO"));
    tecla(Qt::Key_F7);
    // The return to browsing is the sign that F7 saved the order. Had it been refused, the last
    // message would be printed with the failure.
    ASSERT_EQ(f->Controlador().EstadoAtual(), registries::Estado::Navegando) << caixas.last().text.toStdString();
    // concat_ws leaves NULLs out, so a column that was not saved shortens the text and fails the
    // comparison. The spherical values such as +1,50 come back as typed, with sign and comma; the
    // measures typed as -0,25, 31,5 and -1 come back as -0.25, 31.50 and -1.00.
    EXPECT_EQ(Texto(QStringLiteral(
                  "SELECT concat_ws('|', codigo_medico, nome_medico, data_receita, longe_od, longe_cilindrico_od, eixo_longe_od, "
                  "longe_dnp_od, longe_oe, longe_cilindrico_oe, eixo_longe_oe, longe_dnp_oe, longe_dp, perto_od, perto_cilindrico_od, "
                  "eixo_perto_od, perto_dnp_od, perto_oe, perto_cilindrico_oe, eixo_perto_oe, perto_dnp_oe, perto_dp, altura_od, "
                  "altura_oe, adicao, id_tipo_lente, codigo_laboratorio, nome_laboratorio, ponte, ponte_aro, aro_vertical, "
                  "aro_horizontal, diagonal_maior, diagonal_inversa, descentralizacao, codigo_vendedor, nome_vendedor) FROM os")),
              QStringLiteral("951|DRA VISTA|2026-03-02|+1,50|-0.25|90|31.50|+1,25|-0.50|85|32.00|63|+2,50|-0.75|95|30.00|+2,25|"
                             "-1.00|80|30.50|60|18.00|18.50|2.25|3|951|LAB LENTES|18.00|20.00|40.00|52.00|55.50|54.00|2.00|1|JOAO"));
    const int codigo = Texto(QStringLiteral("SELECT codigo FROM os")).toInt();
    // The order is read back from the database by its code, so the print is checked against what
    // was stored, not what was typed. contains() on the list asks for a whole item: "+1,50" has to
    // stand as a text of its own on the sheet.
    const QStringList textos = report::gerar(*MontarRelatorioOtica(Banco(), LerOtica(Banco(), codigo), QDateTime())).textos();
    for (const char* t : {"1 - JOAO", "951 - DRA VISTA", "+1,50", "-0,25", "31,5", "+2,25", "-1,00", "18,5", "2,25",
                          "3 - MULTIFOCAL", "951 - LAB LENTES", "55,5"})
        EXPECT_TRUE(textos.contains(QString::fromUtf8(t))) << t << "\n" << textos.join(u'|').toStdString();
}

// The quantity prefilled "1" with the product, clicked and typed over as the clerk does: the figure
// typed is the quantity (1 stays 1, never 11), the line's value follows it.
TEST_F(Otica, QuantidadeClicadaEDigitadaSubstitui)
{
    std::unique_ptr<QWidget> janela;
    registries::FormRegistro* f = novaOrdem(janela);
    ASSERT_NE(f, nullptr);
    // The cases run on the same field one after another: 1 over the prefilled 1, 3 over that 1,
    // then 2 over the 3. The first tells replacing from appending, as appending would give 11. The
    // values follow as 3 × 120.50 = 361.50 and 2 × 120.50 = 241.00.
    struct Caso {
        const char* digitado;
        const char* qtd;
        const char* valor;
    } casos[] = {{"1", "1", "120.50"}, {"3", "3", "361.50"}, {"2", "2", "241.00"}};
    auto* codigo = qobject_cast<QLineEdit*>(f->Editor(ColunaOtica("codigo_produtos", 1)));
    ASSERT_NE(codigo, nullptr);
    codigo->setFocus();
    codigo->setText(QStringLiteral("101"));
    emit codigo->editingFinished();
    QLineEdit* qtd = campoNaPagina(f, ColunaOtica("qtd", 1));
    ASSERT_NE(qtd, nullptr);
    // The field's page has just been brought up; the mouse click below needs the field to be
    // visible on screen.
    QTRY_VERIFY(qtd->isVisible());
    EXPECT_EQ(qtd->text(), QStringLiteral("1"));
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.digitado);
        // Takes the focus away first, so that each click enters the field anew. A click in a field
        // that already has the focus would not test the selection on entry.
        codigo->setFocus();
        // Clicks close to the right edge, past the digit, where a plain line edit would put the
        // cursor after the 1 and the next digit would be added to it.
        QTest::mouseClick(qtd, Qt::LeftButton, {}, QPoint(qtd->width() - 3, qtd->height() / 2));
        ASSERT_TRUE(qtd->hasFocus());
        EXPECT_EQ(qtd->selectedText(), qtd->text());
        QTest::keyClicks(qtd, QString::fromLatin1(c.digitado));
        QTest::keyClick(qtd, Qt::Key_Tab);
        QApplication::processEvents();
        EXPECT_EQ(f->Controlador().Texto(ColunaOtica("qtd", 1)), QString::fromLatin1(c.qtd));
        EXPECT_EQ(f->Controlador().Texto(ColunaOtica("valor", 1)), QString::fromLatin1(c.valor));
    }
}

// A letter typed into the order's date (all of it selected, as the field took the focus) is
// refused with a sound and the date stays; digits typed over it are the new date.
TEST_F(Otica, LetraNaDataRecusadaADataFica)
{
    std::unique_ptr<QWidget> janela;
    registries::FormRegistro* f = novaOrdem(janela);
    ASSERT_NE(f, nullptr);
    QLineEdit* data = campoNaPagina(f, QStringLiteral("prometido"));
    ASSERT_NE(data, nullptr);
    QTRY_VERIFY(data->isVisible());
    const QString antes = data->text();
    // The new order must already propose a date. Were the field empty, the check that the letters
    // change nothing would prove little.
    ASSERT_TRUE(QDate::fromString(antes, QStringLiteral("dd/MM/yyyy")).isValid()) << antes.toStdString();
    data->setFocus();
    // With the whole date selected, a letter that was accepted would wipe it out, which makes this
    // the hardest case for the field.
    data->selectAll();
    QTest::keyClicks(data, QStringLiteral("ab"));
    EXPECT_EQ(data->text(), antes);
    data->selectAll();
    // Only the digits are typed, without slashes: 12032026 has to be read as 12/03/2026, and Tab
    // then hands the date to the record.
    QTest::keyClicks(data, QStringLiteral("12032026"));
    QTest::keyClick(data, Qt::Key_Tab);
    EXPECT_EQ(f->Controlador().Valor(QStringLiteral("prometido")).toDate(), QDate(2026, 3, 12));
}

// The order's window as the main window of a 1366x768 counter holds it maximised: each of its
// pages (the six product lines with the totals among them) is read whole, without scrolling.
TEST_F(Otica, CadaPaginaDaOrdemCabeNaTelaMaximizada)
{
    std::unique_ptr<QWidget> janela = janelaOs(QSize(1346, 615));
    auto* f = qobject_cast<registries::FormRegistro*>(janela.get());
    ASSERT_NE(f, nullptr);
    QApplication::processEvents();
    auto* paginas = f->findChild<QTabWidget*>(QStringLiteral("PaginasCadastro"));
    ASSERT_NE(paginas, nullptr);
    ASSERT_GE(paginas->count(), 6);
    QStringList rolam;
    for (int i = 0; i < paginas->count(); ++i) {
        // Each page is made current and the events are processed before measuring, so that its
        // layout has its real size.
        paginas->setCurrentIndex(i);
        QApplication::processEvents();
        auto* area = qobject_cast<QScrollArea*>(paginas->widget(i));
        // A page that is not a scroll area, or has no content, has nothing to scroll and is left
        // out of the measuring.
        if (!area || !area->widget()) continue;
        // Compares the least height the page's content can take with the height that is visible.
        // Content that needs 620 in a view of 560 is listed with both figures, and the list names
        // all such pages at once instead of stopping at the first.
        const int precisa = area->widget()->minimumSizeHint().height();
        if (precisa > area->viewport()->height())
            rolam << QStringLiteral("%1 %2>%3").arg(paginas->tabText(i)).arg(precisa).arg(area->viewport()->height());
    }
    EXPECT_TRUE(rolam.isEmpty()) << rolam.join(QStringLiteral(", ")).toStdString();
}

// With no screen the optical order's hooks and the visit records tell and ask through the
// interlocutor given: an unknown product, the dependant without a customer, a value typed without
// the right, the print offered after the save, and the visit's refusals and deletion.
TEST_F(Otica, SemTelaTudoPassaPeloInterlocutor)
{
    int impressos = 0;
    const auto sn = [](bool b) { return b ? QStringLiteral("sim") : QStringLiteral("não"); };
    const auto visitas = [] { return Texto(QStringLiteral("SELECT count(*) FROM ficha_visita")); };
    Executar(QStringLiteral("DELETE FROM ficha_visita"));
    // Written once before the cases and shared by them, so their order matters: the visit survives
    // the refused save and the No, goes with the Yes, and is missing in the last case.
    Visita gravada;
    gravada.codigoCliente = 1;
    gravada.dataChamada = QDate(2026, 3, 10);
    const int visita = GravarVisita(Banco(), gravada);
    ASSERT_GT(visita, 0);
    // A case holds its name, the replies to give, the action, the text the action must return and
    // the messages expected in order, with "alerta:" before a notice and "pergunta:" before a
    // question.
    ConferirCasos({
        {"recusas da ficha", {}, [&](platform::Interlocutor& q) {
             ControladorRegistro c(CadastroOs(config(false), q), Banco());
             c.Abrir();
             if (!c.Incluir()) return QStringLiteral("sem inclusão");
             // Called before a customer is chosen, so it gives the first of the three notices and
             // an empty name.
             const QString dependente = ProximoDependente(c, q);
             c.SetValor(QStringLiteral("codigo_cliente"), QStringLiteral("1"));
             c.SetValor(ColunaOtica("codigo_produtos", 2), QStringLiteral("999999"));
             c.SetValor(ColunaOtica("codigo_produtos", 1), QStringLiteral("101"));
             c.SetValor(ColunaOtica("custo", 1), QStringLiteral("1.00"));
             return dependente + u'|' + c.Texto(ColunaOtica("codigo_produtos", 2)) + u'|' + c.Texto(ColunaOtica("custo", 1));
         }, QStringLiteral("||120.50"),
         {QStringLiteral("alerta:Informe o cliente antes de escolher o dependente."),
          QStringLiteral("alerta:Produto de código 999999 não encontrado (linha 2)."), QStringLiteral("alerta:") + kSemDireitoValores}},
        {"impressão depois de salvar, Não", {false}, [&](platform::Interlocutor& q) {
             ConfigOtica cfg = config();
             // Stands in for the printer and counts the calls. The answer is No, so the count
             // stays 0, while the order is saved all the same: the question comes after the save
             // and does not decide it.
             cfg.imprimir = [&](int) { ++impressos; };
             ControladorRegistro c(CadastroOs(cfg, q), Banco());
             c.Abrir();
             if (!c.Incluir()) return QStringLiteral("sem inclusão");
             c.SetValor(QStringLiteral("codigo_cliente"), QStringLiteral("1"));
             c.SetValor(ColunaOtica("codigo_produtos", 1), QStringLiteral("101"));
             const bool salvo = c.Salvar();
             return sn(salvo) + u' ' + QString::number(impressos) + u' ' + Texto(QStringLiteral("SELECT count(*) FROM os"));
         }, QStringLiteral("sim 0 1"), {QStringLiteral("pergunta:Deseja imprimir A Ordem de Serviço?")}},
        {"visita sem cliente", {}, [&](platform::Interlocutor& q) {
             Visita v;
             v.dataChamada = QDate(2026, 3, 10);
             // The 0 is the refusal; the 1 is the visit written before the cases, so nothing was
             // added.
             return QString::number(GravarVisita(Banco(), v, q)) + u' ' + visitas();
         }, QStringLiteral("0 1"), {QStringLiteral("alerta:Informe o cliente da visita.")}},
        {"visita excluída, Não", {false}, [&](platform::Interlocutor& q) {
             const bool excluida = ExcluirVisita(Banco(), visita, q);
             return sn(excluida) + u' ' + visitas();
         }, QStringLiteral("não 1"), {QStringLiteral("pergunta:Deseja realmente excluir a visita nº %1?").arg(visita)}},
        {"visita excluída, Sim", {true}, [&](platform::Interlocutor& q) {
             const bool excluida = ExcluirVisita(Banco(), visita, q);
             return sn(excluida) + u' ' + visitas();
         }, QStringLiteral("sim 0"), {QStringLiteral("pergunta:Deseja realmente excluir a visita nº %1?").arg(visita)}},
        {"visita já excluída em outra estação", {true}, [&](platform::Interlocutor& q) {
             // The question still comes first, and the absence of the visit is found after the
             // Yes. That is why this case expects two messages and a false result.
             const bool excluida = ExcluirVisita(Banco(), visita, q);
             return sn(excluida) + u' ' + visitas();
         }, QStringLiteral("não 0"), {QStringLiteral("pergunta:Deseja realmente excluir a visita nº %1?").arg(visita),
                                      QStringLiteral("alerta:A visita nº %1 não existe mais: foi excluída em outra estação.").arg(visita)}},
    });
}

}  // namespace teste_otica_os
