// A hotel stay from check-in to its paid sale against the migrated database: the stay window driven
// by keys offscreen, the room's sale taken up and paid at the counter, and a second connection (the
// other station) reading the room, the sale and the register after each step. A reservation's
// advance travels with the guest to the stay and is deducted once by the check-out sale.
#include "cash/funcoes_caixa.h"
#include "cash/lancamentos_caixa.h"
#include "orders/apoio_orders.h"
#include "orders/estorno_adiantamento.h"
#include "orders/hotel/apartamentos.h"
#include "orders/hotel/reservas.h"
#include "orders/ui/frm_apartamentos.h"
#include "platform/messagebox.h"
#include "sales/payment/pagamento_aberto.h"
#include "sales/posting/estorno.h"
#include "sales/posting/tabelas_venda.h"
#include "sales/screen/puxar_venda.h"
#include "sales/screen/venda_aberta.h"
#include "shell/funcoes_sql.h"
#include "support/testdb.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <functional>
#include <utility>

#include <gtest/gtest.h>

namespace teste_estadia_paga {

using namespace orders::hotel;
using namespace qvrtest::orders;

const QDate kHoje(2026, 3, 10);

QSqlDatabase Outra()
{
    const QString nome = QStringLiteral("orders_outra_estacao");
    if (QSqlDatabase::contains(nome)) return QSqlDatabase::database(nome);
    return qvrtest::openConnection(nome);
}
QString NaOutra(const QString& sql) { return Texto(sql, Outra()); }

QString Textos(const platform::ScriptedMessageBox& caixas)
{
    QStringList t;
    for (const auto& m : caixas.shown()) t << m.text;
    return t.join(u'|');
}

class EstadiaPaga : public ::testing::Test {
protected:
    void SetUp() override
    {
        PrepararPrograma();
        Executar(QStringLiteral("DELETE FROM parametros_venda"));  // it names this suite's walk-in customer
        PrepararBase();
        UFuncoesCaixa::RelogioNegocio::DefinirFonte([] { return QDateTime(kHoje, QTime(14, 0)); });
        ASSERT_TRUE(UFuncoesVendas::CriarTabelas(UFuncoesVendas::TabelasVenda(1), Banco()).isEmpty());
        UFuncoesVendas::LimparTabelasTMP(UFuncoesVendas::TabelasVenda(1), Banco());
        Executar(QStringLiteral(
            "DELETE FROM reservas; DELETE FROM apartamentos2; DELETE FROM apartamentos1; DELETE FROM caimov_formas_pagamentos;"
            "DELETE FROM vendas_formas_pagamentos; DELETE FROM vendas3; DELETE FROM caimov1; DELETE FROM caixa;"
            "UPDATE produtos SET preco_vista = 6, preco_prazo = 6, custo = 2, balanca = 'N';"
            "UPDATE clientes SET credito_compra = 0, limite = 0, pontos = 0;"
            "INSERT INTO clientes (codigo, nome, pessoa, ativo, credito_compra, limite, pontos) VALUES"
            " (2, 'CONSUMIDOR', 'F', true, 0, 0, 0);"
            "INSERT INTO servicos (codigo, nome, valor, custo) VALUES (2, 'DIARIA CASAL', 200, 0);"
            "UPDATE parametros_venda SET permitir_produto_sem_estoque = 'S', iniciar_venda_tipo = 'V', "
            "iniciar_codigo_cliente = 'S', codigo_cliente = 2, iniciar_codigo_vendedor = 'S', codigo_vendedor = 1, "
            "controlar_cartoes = 'N', total_desconto_permitido = 10 WHERE estacao = 1"));
        quarto = CadastrarApartamento(Banco(), QStringLiteral("SUITE"), {});
        // the program started with no register open on this station
        UFuncoesCaixa::vNumeroCaixa = 0;
    }
    void TearDown() override
    {
        venda.reset();
        UFuncoesCaixa::RelogioNegocio::DefinirFonte({});
    }

    // The register opened while the program runs: by this program's desk, or by another session of
    // this station (the program's own figure then knows nothing of it).
    int AbrirCaixaEmOutraSessao()
    {
        return Texto(QStringLiteral("INSERT INTO caixa (data, fechado, estacao, turno) VALUES ('2026-03-10', 'N', 1, 1) "
                                    "RETURNING numero"),
                     Outra())
            .toInt();
    }
    int AbrirCaixa()
    {
        UFuncoesCaixa::DadosAbertura a;
        a.data = kHoje;
        a.turno = 1;
        return UFuncoesCaixa::LancarAbertura(Banco(), a);
    }

    // ANA's reservation of the room from today to two days ahead, 100,00 paid in advance in cash.
    int ReservarDoisDias()
    {
        PedidoReserva p;
        p.apartamento = quarto;
        p.cliente = 1;
        p.nomeCliente = QStringLiteral("ANA");
        p.de = kHoje;
        p.ate = kHoje.addDays(2);
        p.adiantamento = Currency::fromInt(100);
        return Reservar(Banco(), p, 1);
    }

    // The stay window as the map opens it; the guest, the receptionist, the lodging and the dates
    // typed, two of a product of 6,00, then Alt+P.
    bool CheckInEPagamento(const QString& hospede)
    {
        orders::ui::FrmEstadia::Servicos se;
        se.hoje = [] { return kHoje; };
        orders::ui::FrmEstadia f(Banco(), quarto, se);
        f.show();
        if (!QTest::qWaitForWindowExposed(&f)) return false;
        if (!hospede.isEmpty()) Escrever(f.codigoCliente, hospede);
        // checked in as soon as the guest is typed: the other station sees the room occupied
        EXPECT_EQ(NaOutra(QStringLiteral("SELECT status || ':' || codigo_cliente FROM apartamentos1")),
                  QStringLiteral("1:1"));
        f.recepcionista->setCurrentIndex(f.recepcionista->findText(QStringLiteral("JOAO")));
        emit f.recepcionista->activated(f.recepcionista->currentIndex());
        Escrever(f.codigoServico, QStringLiteral("2"));
        if (f.saida->date() != kHoje.addDays(2)) {
            f.saida->setDate(kHoje.addDays(2));
            emit f.saida->editingFinished();
        }
        QTest::keyClick(&f, Qt::Key_F2);
        QWidget* editor = QApplication::focusWidget();
        if (!editor) return false;
        QTest::keyClicks(editor, QStringLiteral("2*101"));
        QTest::keyClick(editor, Qt::Key_Return);
        for (int i = 0; i < 200 && f.total->text() != QStringLiteral("412,00"); ++i) QTest::qWait(10);
        EXPECT_EQ(f.total->text(), QStringLiteral("412,00"));
        // Alt+P typed where the focus is: the window's, no "p" in the field
        f.codigoCliente->setFocus();
        QTest::keyClick(f.codigoCliente, Qt::Key_P, Qt::AltModifier);
        EXPECT_EQ(f.codigoCliente->text(), QStringLiteral("1"));
        return f.Pagar();
    }

    // The room's sale at the counter: taken up and paid in cash; `meio` runs between the two.
    PagamentoVenda::ResultadoPagamento PagarQuarto(Currency* aPagar, const std::function<void()>& meio = {})
    {
        venda = std::make_unique<TelaVenda::VendaAberta>(Banco(), 1);
        EXPECT_TRUE(venda->Abrir());
        venda->IniciarVenda(false);
        EXPECT_TRUE(TelaVenda::EfetuarVendaApto(*venda, quarto));
        if (meio) meio();
        PagamentoVenda::ContextoPagamento c;
        c.tipoMesa = UFuncoesVendas::TipoMesa::Apartamento;
        c.dialogo = [aPagar](PagamentoVenda::PagamentoAberto& p) {
            *aPagar = p.Total();
            p.DefinirValor(QStringLiteral("DINHEIRO"), p.Total());
            if (!p.Confirmar()) p.Retornar();
        };
        return PagamentoVenda::PagtosClick(*venda, c);
    }

    int quarto = 0;
    std::unique_ptr<TelaVenda::VendaAberta> venda;
};

// A walk-in guest: check-in, consumption, check-out, the room's sale, paid; the register opened
// after the program started, in another session, is the one the sale goes to.
TEST_F(EstadiaPaga, WalkInGuestFromCheckInToThePaidSale)
{
    platform::ScriptedMessageBox caixas;
    const int caixa = AbrirCaixaEmOutraSessao();
    ASSERT_GT(caixa, 0);
    ASSERT_EQ(UFuncoesCaixa::vNumeroCaixa, 0);
    // the other station's map of the rooms, on its own connection
    orders::ui::FrmApartamentos::Servicos sm;
    sm.hoje = [] { return kHoje; };
    orders::ui::FrmApartamentos mapa(Outra(), sm);
    mapa.Atualizar();
    EXPECT_EQ(mapa.StatusMostrado(quarto), kLivre);
    ASSERT_TRUE(CheckInEPagamento(QStringLiteral("1"))) << caixas.shown().size();
    EXPECT_EQ(NaOutra(QStringLiteral("SELECT status || ':' || diarias || ':' || total_servico || ':' || total FROM "
                                     "apartamentos1")),
              QStringLiteral("1:2:400.00:412.00"));
    mapa.Atualizar();
    EXPECT_EQ(mapa.StatusMostrado(quarto), kOcupada);
    Currency aPagar;
    const auto r = PagarQuarto(&aPagar);
    ASSERT_TRUE(r.lancado) << r.mensagem.toStdString() << " | " << Textos(caixas).toStdString();
    EXPECT_EQ(aPagar, Currency::fromString(QStringLiteral("412")));
    // the sale in the register opened after start-up, paid in cash; no movement but the sale's
    EXPECT_EQ(NaOutra(QStringLiteral("SELECT total || ':' || dinheiro || ':' || codigo_cliente || ':' || numero_caixa || ':' || "
                                     "origem_mesa FROM vendas1 WHERE numero = %1")
                          .arg(r.numero)),
              QStringLiteral("412.00:412.00:1:%1:A").arg(caixa));
    EXPECT_EQ(NaOutra(QStringLiteral("SELECT COUNT(*) FROM caimov1")), QStringLiteral("0"));
    // the room free again, its consumption settled
    EXPECT_EQ(NaOutra(QStringLiteral("SELECT status || ':' || COALESCE(codigo_cliente::text, '-') || ':' || total FROM "
                                     "apartamentos1")),
              QStringLiteral("0:-:0.00"));
    EXPECT_EQ(NaOutra(QStringLiteral("SELECT COUNT(*) FROM apartamentos2")), QStringLiteral("0"));
    mapa.Atualizar();
    EXPECT_EQ(mapa.StatusMostrado(quarto), kLivre);
}

// A reservation with 100,00 paid in advance: the cash row is the guest's, the advance is the guest's
// credit until the stay takes it up with the guest and the dates, and the check-out sale charges
// 412,00 less the 100,00, once.
TEST_F(EstadiaPaga, ReservationAdvanceDeductedOnceAtCheckOut)
{
    platform::ScriptedMessageBox caixas;
    const int caixa = AbrirCaixa();
    ASSERT_EQ(ReservarDoisDias(), 2);
    EXPECT_EQ(NaOutra(QStringLiteral("SELECT operacao || ':' || dinheiro || ':' || codigo_cliente || ':' || nome_cliente || "
                                     "':' || numero FROM caimov1")),
              QStringLiteral("U:100.00:1:ANA:%1").arg(caixa));
    EXPECT_EQ(NaOutra(QStringLiteral("SELECT credito_compra::numeric(14,2)::text FROM clientes WHERE codigo = 1")), QStringLiteral("100.00"));

    // the guest arrives: asked, the stay opens with the reservation's guest, dates and advance
    caixas.answer(true);
    ASSERT_TRUE(CheckInEPagamento(QString())) << caixas.shown().size();
    EXPECT_EQ(caixas.shown().front().text, QStringLiteral("Fazer o check-in da reserva de ANA (10/03/2026 a 12/03/2026)?"));
    EXPECT_EQ(NaOutra(QStringLiteral("SELECT status || ':' || codigo_cliente || ':' || data_entrada || ':' || data_saida || "
                                     "':' || credito_cliente || ':' || total FROM apartamentos1")),
              QStringLiteral("1:1:2026-03-10:2026-03-12:100.00:412.00"));
    EXPECT_EQ(NaOutra(QStringLiteral("SELECT credito_compra::numeric(14,2)::text FROM clientes WHERE codigo = 1")), QStringLiteral("0.00"));

    Currency aPagar;
    const auto r = PagarQuarto(&aPagar);
    ASSERT_TRUE(r.lancado) << r.mensagem.toStdString() << " | " << Textos(caixas).toStdString();
    EXPECT_EQ(aPagar, Currency::fromString(QStringLiteral("312")));
    // 100,00 in the register at the reservation and 312,00 at the check-out: the stay's 412,00 once
    EXPECT_EQ(NaOutra(QStringLiteral("SELECT adiantamento || ':' || total || ':' || dinheiro || ':' || numero_caixa FROM "
                                     "vendas1 WHERE numero = %1")
                          .arg(r.numero)),
              QStringLiteral("100.00:312.00:312.00:%1").arg(caixa));
    EXPECT_EQ(NaOutra(QStringLiteral("SELECT string_agg(operacao || ':' || dinheiro, ' ') FROM caimov1 WHERE numero = %1")
                          .arg(caixa)),
              QStringLiteral("U:100.00"));
    EXPECT_EQ(NaOutra(QStringLiteral("SELECT COUNT(*) FROM reservas")), QStringLiteral("0"));
    // the sale took the reservation's advance: the register reverses it no more on its own
    const int suprimento = NaOutra(QStringLiteral("SELECT lancamento FROM caimov1 WHERE operacao = 'U'")).toInt();
    EXPECT_EQ(EstornarAdiantamento(suprimento),
              QStringLiteral("Este adiantamento já foi levado pela venda nº %1 e não pode ser estornado sozinho.").arg(r.numero));
    EXPECT_EQ(NaOutra(QStringLiteral("SELECT status || ':' || credito_cliente FROM apartamentos1")), QStringLiteral("0:0.00"));
    EXPECT_EQ(NaOutra(QStringLiteral("SELECT credito_compra::numeric(14,2)::text FROM clientes WHERE codigo = 1")), QStringLiteral("0.00"));
}

// The guest of a reservation checked in by hand (the question answered no): the room's sale ends the
// reservation with its advance left as the guest's credit, so the register's reversal of the advance,
// which hands the cash back, takes that credit off the guest, once.
TEST_F(EstadiaPaga, ReservationEndedByTheRoomsSaleLeavesItsAdvanceToBeReversedOffTheCredit)
{
    platform::ScriptedMessageBox caixas;
    AbrirCaixa();
    ASSERT_EQ(ReservarDoisDias(), 2);
    caixas.answer(false);
    ASSERT_TRUE(CheckInEPagamento(QStringLiteral("1"))) << caixas.shown().size();
    Currency aPagar;
    const auto r = PagarQuarto(&aPagar);
    ASSERT_TRUE(r.lancado) << r.mensagem.toStdString() << " | " << Textos(caixas).toStdString();
    EXPECT_EQ(aPagar, Currency::fromInt(412));
    EXPECT_EQ(NaOutra(QStringLiteral("SELECT COUNT(*) FROM reservas")), QStringLiteral("0"));
    const QString credito = QStringLiteral("SELECT credito_compra::numeric(14,2)::text FROM clientes WHERE codigo = 1");
    ASSERT_EQ(NaOutra(credito), QStringLiteral("100.00"));
    const int suprimento = NaOutra(QStringLiteral("SELECT lancamento FROM caimov1 WHERE operacao = 'U'")).toInt();
    EXPECT_EQ(EstornarAdiantamento(suprimento), QString());
    EXPECT_EQ(NaOutra(credito), QStringLiteral("0.00"));
    EXPECT_NE(EstornarAdiantamento(suprimento), QString());
    EXPECT_EQ(NaOutra(credito), QStringLiteral("0.00"));
}

// Two advances at the desk, one reversed at the register before the check-out: the sale deducts
// only the other, and takes it, so the register refuses to reverse it on its own afterwards.
TEST_F(EstadiaPaga, StayAdvanceReversedBeforeTheSaleIsChargedAndOneTheSaleTookStays)
{
    platform::ScriptedMessageBox caixas;
    const int caixa = AbrirCaixa();
    ASSERT_TRUE(CheckInEPagamento(QStringLiteral("1"))) << caixas.shown().size();
    const int devolvido = RegistrarAdiantamento(Banco(), quarto, Currency::fromInt(50), FormaAdiantamento::Dinheiro, 1);
    const int levado = RegistrarAdiantamento(Banco(), quarto, Currency::fromInt(30), FormaAdiantamento::Cartao, 1);
    EXPECT_EQ(EstornarAdiantamento(devolvido), QString());
    EXPECT_EQ(NaOutra(QStringLiteral("SELECT credito_cliente::text FROM apartamentos1")), QStringLiteral("30.00"));

    Currency aPagar;
    const int venda = PagarQuarto(&aPagar).numero;
    // the reversed movement stays as it was; the one the sale deducted names it
    const QString marcas = QStringLiteral("%1:S:0 %2:N:%3").arg(devolvido).arg(levado).arg(venda);
    EXPECT_EQ(aPagar, Currency::fromInt(382)) << Textos(caixas).toStdString();
    ASSERT_EQ(Texto(QStringLiteral("SELECT string_agg(lancamento || ':' || estornado || ':' || COALESCE(numero_venda, 0), "
                                   "' ' ORDER BY lancamento) FROM caimov1 WHERE numero = %1 AND operacao = 'A'")
                        .arg(caixa)),
              marcas);
    EXPECT_EQ(EstornarAdiantamento(levado),
              QStringLiteral("Este adiantamento já foi levado pela venda nº %1 e não pode ser estornado sozinho.").arg(venda));
}

// The room's sale taken up at the counter while the front desk, at another station, turns the two of
// a product the sale loaded into three: charged as loaded, the third was lost with the line the sale
// settled. The sale is refused; taken up again it charges the three, once.
TEST_F(EstadiaPaga, LineChangedAtTheDeskWhileTheRoomsSaleIsOpenRefusesTheSale)
{
    platform::ScriptedMessageBox caixas;
    AbrirCaixa();
    ASSERT_TRUE(CheckInEPagamento(QStringLiteral("1"))) << caixas.shown().size();
    const Estadia e = *LerEstadia(Outra(), quarto);
    const int linha = NaOutra(QStringLiteral("SELECT pk FROM apartamentos2")).toInt();
    Currency aPagar;
    const auto recusada = PagarQuarto(&aPagar, [&] {
        orders::mesas::ItensMesa janela(Outra(), quarto, DestinoApartamento());
        janela.Abertura(e.entrada, e.horaEntrada);
        janela.Quantidade(linha, QStringLiteral("3"));
        EXPECT_EQ(NaOutra(QStringLiteral("SELECT qtd::numeric(14,2) || ':' || valor_total FROM apartamentos2")),
                  QStringLiteral("3.00:18.00"));
    });
    EXPECT_FALSE(recusada.lancado);
    EXPECT_EQ(recusada.mensagem, QStringLiteral("O apartamento nº %1 foi fechado ou alterado em outra estação depois que "
                                                "esta venda o carregou: carregue-o de novo.")
                                     .arg(quarto));
    EXPECT_EQ(NaOutra(QStringLiteral("SELECT status || ':' || codigo_cliente || ':' || total FROM apartamentos1")),
              QStringLiteral("1:1:418.00"));
    EXPECT_EQ(NaOutra(QStringLiteral("SELECT COUNT(*) FROM vendas1 WHERE lancado = 'S'")), QStringLiteral("0"));

    venda.reset();
    UFuncoesVendas::LimparTabelasTMP(UFuncoesVendas::TabelasVenda(1), Banco());
    const auto r = PagarQuarto(&aPagar);
    ASSERT_TRUE(r.lancado) << r.mensagem.toStdString() << " | " << Textos(caixas).toStdString();
    EXPECT_EQ(aPagar, Currency::fromInt(418));
    EXPECT_EQ(NaOutra(QStringLiteral("SELECT string_agg(codigo_produto || ':' || qtd::numeric(14,2), ' ') FROM vendas2 WHERE "
                                     "numero = %1")
                          .arg(r.numero)),
              QStringLiteral("101:3.00"));
    EXPECT_EQ(NaOutra(QStringLiteral("SELECT status || ':' || COUNT(*) OVER () FROM apartamentos1")), QStringLiteral("0:1"));
    EXPECT_EQ(NaOutra(QStringLiteral("SELECT COUNT(*) FROM apartamentos2")), QStringLiteral("0"));
}

// The room's sale taken up at the counter while the front desk moves the stay to another room: the
// sale is refused naming the room the stay went to, whose bill is still open; it said the room was
// already closed by another sale, and the guest could leave unpaid. Taken up at the new room it is
// charged there.
TEST_F(EstadiaPaga, StayMovedWhileTheRoomsSaleIsOpenIsNotToldPaid)
{
    platform::ScriptedMessageBox caixas;
    AbrirCaixa();
    ASSERT_TRUE(CheckInEPagamento(QStringLiteral("1"))) << caixas.shown().size();
    const int novo = CadastrarApartamento(Outra(), QStringLiteral("LUXO"), {});
    Currency aPagar;
    const auto recusada = PagarQuarto(&aPagar, [&] { TransferirApartamento(Outra(), quarto, novo); });
    EXPECT_FALSE(recusada.lancado);
    EXPECT_EQ(recusada.mensagem,
              QStringLiteral("A hospedagem do apartamento nº %1 foi transferida para o apartamento nº %2 depois que esta "
                             "venda a carregou: a venda não foi lançada e a conta continua em aberto. Carregue o "
                             "apartamento nº %2.")
                  .arg(quarto)
                  .arg(novo));
    EXPECT_EQ(NaOutra(QStringLiteral("SELECT COUNT(*) FROM vendas1 WHERE lancado = 'S'")), QStringLiteral("0"));
    EXPECT_EQ(NaOutra(QStringLiteral("SELECT status || ':' || codigo_cliente FROM apartamentos1 WHERE numero = %1").arg(novo)),
              QStringLiteral("1:1"));
}

// The boxes answered as the scripted host does; the first question runs `aoPerguntar` from inside
// it, as the other station's work while the clerk reads it.
class CaixasComOutraEstacao : public platform::ScriptedMessageBox {
public:
    std::function<void()> aoPerguntar;
    bool show(const platform::MessageRequest& r) override
    {
        if (r.kind == platform::MessageKind::Question)
            if (auto f = std::exchange(aoPerguntar, {})) f();
        return ScriptedMessageBox::show(r);
    }
};

// The desk asked to check in ANA's reservation; while the question is up another station cancels
// it (ANA's advance given back) and books the room for another guest who paid 80,00 in advance. The
// Yes checks nobody in: the other guest's reservation and credit stay as they are, and the clerk is
// told, the room read again.
TEST_F(EstadiaPaga, CheckInAskedOfAReservationReplacedMeanwhileTakesUpNoOtherOne)
{
    CaixasComOutraEstacao caixas;
    AbrirCaixa();
    PedidoReserva p{quarto, 1, QStringLiteral("ANA"), kHoje, kHoje.addDays(2), Currency::fromInt(100),
                    FormaAdiantamento::Dinheiro};
    ASSERT_EQ(Reservar(Banco(), p, 1), 2);
    caixas.aoPerguntar = [&] {
        const auto r = ReservaDaNoite(Outra(), quarto, kHoje);
        ASSERT_TRUE(r);
        EXPECT_EQ(CancelarReserva(Outra(), *r, true), 2);
        PedidoReserva outra{quarto, 2, QStringLiteral("CONSUMIDOR"), kHoje, kHoje.addDays(3), Currency::fromInt(80),
                            FormaAdiantamento::Dinheiro};
        EXPECT_EQ(Reservar(Outra(), outra, 1), 3);
    };
    caixas.answer(true);
    orders::ui::FrmEstadia::Servicos se;
    se.hoje = [] { return kHoje; };
    orders::ui::FrmEstadia f(Banco(), quarto, se);
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    EXPECT_EQ(caixas.shown().size(), 2u) << Textos(caixas).toStdString();
    EXPECT_EQ(caixas.shown().front().text, QStringLiteral("Fazer o check-in da reserva de ANA (10/03/2026 a 12/03/2026)?"));
    EXPECT_EQ(caixas.last().text, QStringLiteral("O check-in não foi feito: a reserva de ANA foi alterada ou o apartamento "
                                                 "foi ocupado em outra estação. Os dados foram lidos de novo, confira."));
    EXPECT_TRUE(f.codigoCliente->text().isEmpty());
    EXPECT_EQ(NaOutra(QStringLiteral("SELECT COALESCE(status, 0) || ':' || COALESCE(codigo_cliente, 0) || ':' || "
                                     "COALESCE(credito_cliente, 0) FROM apartamentos1")),
              QStringLiteral("0:0:0"));
    EXPECT_EQ(NaOutra(QStringLiteral("SELECT COUNT(*) || ':' || MAX(credito_cliente) FROM reservas WHERE codigo_cliente = 2")),
              QStringLiteral("3:80.00"));
    EXPECT_EQ(NaOutra(QStringLiteral("SELECT string_agg(codigo || ':' || credito_compra::numeric(14,2), ' ' ORDER BY codigo) "
                                     "FROM clientes WHERE codigo IN (1, 2)")),
              QStringLiteral("1:0.00 2:80.00"));
}

}  // namespace teste_estadia_paga

namespace teste_estadia_paga {

// An advance reversed at the register while the room's sale, which loaded it, stands open at the
// counter: the cash went back to the guest, so the sale is refused rather than deduct it again; taken
// up again it deducts only the other advance, which it takes.
TEST_F(EstadiaPaga, AdvanceReversedWhileTheRoomsSaleIsOpenIsNotDeductedAgain)
{
    platform::ScriptedMessageBox caixas;
    const int caixa = AbrirCaixa();
    ASSERT_TRUE(CheckInEPagamento(QStringLiteral("1"))) << caixas.shown().size();
    const int devolvido = RegistrarAdiantamento(Banco(), quarto, Currency::fromInt(50), FormaAdiantamento::Dinheiro, 1);
    const int levado = RegistrarAdiantamento(Banco(), quarto, Currency::fromInt(30), FormaAdiantamento::Cartao, 1);
    Currency aPagar;
    const auto recusada = PagarQuarto(&aPagar, [&] { EXPECT_EQ(EstornarAdiantamento(devolvido), QString()); });
    EXPECT_FALSE(recusada.lancado);
    EXPECT_EQ(recusada.mensagem, QStringLiteral("O apartamento nº %1 foi fechado ou alterado em outra estação depois que "
                                                "esta venda o carregou: carregue-o de novo.")
                                     .arg(quarto));
    EXPECT_EQ(NaOutra(QStringLiteral("SELECT COUNT(*) FROM vendas1 WHERE lancado = 'S'")), QStringLiteral("0"));

    venda.reset();
    UFuncoesVendas::LimparTabelasTMP(UFuncoesVendas::TabelasVenda(1), Banco());
    const auto r = PagarQuarto(&aPagar);
    ASSERT_TRUE(r.lancado) << r.mensagem.toStdString() << " | " << Textos(caixas).toStdString();
    EXPECT_EQ(aPagar, Currency::fromInt(382));
    EXPECT_EQ(Texto(QStringLiteral("SELECT string_agg(lancamento || ':' || estornado || ':' || COALESCE(numero_venda, 0), "
                                   "' ' ORDER BY lancamento) FROM caimov1 WHERE numero = %1 AND operacao = 'A'")
                        .arg(caixa)),
              QStringLiteral("%1:S:0 %2:N:%3").arg(devolvido).arg(levado).arg(r.numero));
}

}  // namespace teste_estadia_paga

namespace teste_estadia_paga {

// A reservation's advance the guest had spent in part before checking in (the stay took the rest) and
// the room's sale that took it reversed: the reversal hands the whole advance back in cash, so the part
// the guest spent must come off the guest's credit. Refused, nothing written, while the credit does not
// hold it; reversed once it does, the credit taken once.
TEST_F(EstadiaPaga, RoomsSaleReversedTakesOffTheCreditWhatTheGuestSpentOfTheReservationsAdvance)
{
    platform::ScriptedMessageBox caixas;
    const int caixa = AbrirCaixa();
    ASSERT_EQ(ReservarDoisDias(), 2);
    const QString credito = QStringLiteral("SELECT credito_compra::numeric(14,2)::text FROM clientes WHERE codigo = 1");
    Executar(QStringLiteral("UPDATE clientes SET credito_compra = 60 WHERE codigo = 1"));  // 40,00 spent
    ASSERT_TRUE(CheckInEPagamento(QStringLiteral("1"))) << caixas.shown().size();
    EXPECT_EQ(NaOutra(QStringLiteral("SELECT credito_cliente::text FROM apartamentos1")), QStringLiteral("60.00"));
    Currency aPagar;
    const auto r = PagarQuarto(&aPagar);
    ASSERT_TRUE(r.lancado) << r.mensagem.toStdString() << " | " << Textos(caixas).toStdString();
    EXPECT_EQ(aPagar, Currency::fromInt(352));
    ASSERT_EQ(NaOutra(credito), QStringLiteral("0.00"));

    UFuncoesVendas::PedidoEstorno pe;
    pe.numero = r.numero;
    pe.estacao = 1;
    pe.numeroCaixa = caixa;
    pe.usuario = QStringLiteral("ana");
    const QString recusa = QStringLiteral("O hóspede já usou R$ 40,00 do crédito do adiantamento da reserva que a venda de  "
                                          "nº %1 levou: o estorno devolve esse adiantamento em dinheiro e precisa retirar "
                                          "R$ 40,00 do crédito de compra do hóspede. Estorne primeiro o que usou o "
                                          "crédito; nada foi estornado.")
                               .arg(r.numero);
    const UFuncoesVendas::ResultadoEstorno recusado = UFuncoesVendas::Estornar(Banco(), pe);
    EXPECT_FALSE(recusado.estornado);
    EXPECT_EQ(recusado.mensagem, recusa);
    EXPECT_EQ(NaOutra(QStringLiteral("SELECT lancado FROM vendas1 WHERE numero = %1").arg(r.numero)), QStringLiteral("S"));
    EXPECT_EQ(NaOutra(QStringLiteral("SELECT estornado FROM caimov1 WHERE operacao = 'U'")), QStringLiteral("N"));

    Executar(QStringLiteral("UPDATE clientes SET credito_compra = 40 WHERE codigo = 1"));  // what used it reversed
    const UFuncoesVendas::ResultadoEstorno feito = UFuncoesVendas::Estornar(Banco(), pe);
    ASSERT_TRUE(feito.estornado) << feito.mensagem.toStdString();
    EXPECT_EQ(NaOutra(credito), QStringLiteral("0.00"));
    EXPECT_EQ(NaOutra(QStringLiteral("SELECT estornado FROM caimov1 WHERE operacao = 'U'")), QStringLiteral("S"));
}

}  // namespace teste_estadia_paga
