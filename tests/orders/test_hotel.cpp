// The hotel against the migrated database: a stay's nights and totals after every write, its advance
// by kind into the open register, reservations night by night (adjacent stays, overlaps, two stations
// on one night), their advances and cancellation, the calendar's painting, the map's reserved mark,
// a room transfer and the lodging report beside a table's sale of the same number.
#include "cash/contexto_caixa.h"
#include "orders/apoio_orders.h"
#include "orders/estorno_adiantamento.h"
#include "orders/hotel/apartamentos.h"
#include "orders/hotel/relatorio_hospedagem.h"
#include "orders/hotel/reservas.h"
#include "orders/tables/itens_mesa.h"
#include "shell/funcoes_sql.h"
#include "support/proxy_commit.h"
#include "support/retrato_banco.h"
#include "support/testdb.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

namespace teste_hotel {

using namespace orders::hotel;
using namespace qvrtest::orders;

const QDateTime kAgoraHotel(kHojeOrders, QTime(9, 0));
const QDate kDia10(2026, 3, 10);

// The register's refusal of a reservation's advance whose credit the guest spent: what is spent, what the
// reversal must take off the credit, what the credit holds, and what to reverse first.
QString RecusaGasto(const char* gasto, const char* retirar, const char* saldo, int venda = 0)
{
    return QStringLiteral("O hóspede já usou R$ %1 do crédito do adiantamento desta reserva: o estorno devolve o "
                          "adiantamento em dinheiro e precisa retirar R$ %2 do crédito de compra do hóspede, que tem R$ "
                          "%3. %4 Nada foi estornado.")
        .arg(QString::fromLatin1(gasto), QString::fromLatin1(retirar), QString::fromLatin1(saldo),
             venda > 0 ? QStringLiteral("Estorne primeiro a venda nº %1, que usou o crédito.").arg(venda)
                       : QStringLiteral("Estorne primeiro o que usou o crédito (uma venda ou um recebimento)."));
}

class Hotel : public ::testing::Test {
protected:
    void SetUp() override
    {
        PrepararPrograma();
        PrepararBase();
        UFuncoesCaixa::RelogioNegocio::DefinirFonte([] { return kAgoraHotel; });
        Executar(QStringLiteral(
            "DELETE FROM reservas; DELETE FROM apartamentos2; DELETE FROM apartamentos1; DELETE FROM caimov1; "
            "DELETE FROM caixa; UPDATE produtos SET preco_vista = 10, custo = 4;"
            "UPDATE clientes SET credito_compra = 0;"
            "INSERT INTO clientes (codigo, nome, pessoa, ativo) VALUES (2, 'BETO', 'F', true);"
            "INSERT INTO caixa (numero, data, fechado, estacao, turno) VALUES (1, '2026-03-10', 'N', 1, 1)"));
        for (const char* n : {"SUITE 1", "SUITE 2", "LUXO"}) quartos.push_back(CadastrarApartamento(Banco(), QString::fromLatin1(n), {}));
    }
    void TearDown() override { UFuncoesCaixa::RelogioNegocio::DefinirFonte({}); }

    Estadia Hospedar(int numero, const QDate& de, const QDate& ate, const char* diaria)
    {
        const Estadia lido = *LerEstadia(Banco(), numero);
        Estadia novo = lido;
        novo.status = kOcupada;
        novo.codigoVendedor = 1;
        novo.nomeVendedor = QStringLiteral("JOAO");
        novo.codigoCliente = 1;
        novo.nomeCliente = QStringLiteral("ANA");
        novo.entrada = de;
        novo.saida = ate;
        novo.codigoServico = 1;
        novo.nomeServico = QStringLiteral("DIARIA");
        novo.valorServico = Currency::parse(QString::fromLatin1(diaria));
        Estadia atual;
        EXPECT_TRUE(GravarEstadia(Banco(), lido, novo, &atual));
        return atual;
    }
    std::vector<int> quartos;
};

TEST_F(Hotel, StayNightsAndTotalsAfterEveryWrite)
{
    const int q = quartos[0];
    Estadia e = Hospedar(q, QDate(2026, 3, 10), QDate(2026, 3, 13), "150.00");
    EXPECT_EQ(e.diarias, 3);
    EXPECT_EQ(e.totalServico, Currency::fromInt(450));
    // 30,00 of consumption, then a quantity edit: the totals follow each write
    orders::mesas::ItensMesa itens(Banco(), q, DestinoApartamento());
    const int pk = itens.NovoItem();
    ASSERT_EQ(itens.Produto(pk, QStringLiteral("3*101")), orders::mesas::Entrada::Preenchida);
    EXPECT_EQ(Texto(QStringLiteral("SELECT subtotal || ':' || total FROM apartamentos1 WHERE numero = %1").arg(q)),
              QStringLiteral("480.00:480.00"));
    itens.Quantidade(pk, QStringLiteral("2"));
    EXPECT_EQ(Texto(QStringLiteral("SELECT subtotal || ':' || total FROM apartamentos1 WHERE numero = %1").arg(q)),
              QStringLiteral("470.00:470.00"));
    // 99,90 for 3 nights keeps its cents
    e = Hospedar(quartos[1], QDate(2026, 3, 10), QDate(2026, 3, 13), "99.90");
    EXPECT_EQ(e.totalServico, Currency::parse(QStringLiteral("299.70")));
    EXPECT_EQ(e.subtotal, Currency::parse(QStringLiteral("299.70")));
    // a check-out before (or on) the check-in is refused, nothing written
    const Estadia lido = *LerEstadia(Banco(), quartos[1]);
    Estadia errado = lido;
    errado.saida = QDate(2026, 3, 8);
    EXPECT_THROW(GravarEstadia(Banco(), lido, errado, nullptr), EHotel);
    EXPECT_EQ(LerEstadia(Banco(), quartos[1])->diarias, 3);
    // another station's edit over the old version is refused
    Estadia outro = lido;
    outro.obs = QStringLiteral("VISTA");
    Estadia atual;
    ASSERT_TRUE(GravarEstadia(Banco(), lido, outro, &atual));
    EXPECT_FALSE(GravarEstadia(Banco(), lido, outro, &atual));

    struct Caso {
        bool cliente, itens, vendedor;
        const char* servico;
        bool datas;
        bool permitido;
        const char* mensagem;
    } casos[] = {
        {true, true, true, "10", true, true, ""},
        {true, true, false, "10", true, false, "Garçom não foi informado, selecione para continuar!"},
        {true, false, true, "0", true, false, "Favor informar o Serviço"},
        {true, false, true, "10", false, false, "Favor informar o Periodo de Estadia do Hospede"},
        {false, false, false, "0", false, true, ""},
    };
    for (const Caso& c : casos) {
        EntradaFechamento f{c.cliente, c.itens, c.vendedor, Currency::parse(QString::fromLatin1(c.servico)),
                            c.datas ? kDia10 : QDate(), c.datas ? kDia10.addDays(2) : QDate()};
        const FechamentoEstadia r = RegraFechamento(f);
        EXPECT_EQ(r.permitido, c.permitido) << c.mensagem;
        EXPECT_EQ(r.mensagem, QString::fromUtf8(c.mensagem));
    }
}

TEST_F(Hotel, StayAdvanceByKindIntoTheOpenRegister)
{
    const int q = quartos[0];
    Hospedar(q, QDate(2026, 3, 10), QDate(2026, 3, 12), "100.00");
    const int a = RegistrarAdiantamento(Banco(), q, Currency::fromInt(100), FormaAdiantamento::Deposito, 1);
    const int b = RegistrarAdiantamento(Banco(), q, Currency::fromInt(50), FormaAdiantamento::Cartao, 1);
    EXPECT_EQ(Texto(QStringLiteral("SELECT string_agg(operacao || ' ' || historico || ' ' || dinheiro || ' ' || cartao || "
                                   "' ' || outros, ' | ' ORDER BY lancamento) FROM caimov1 WHERE lancamento IN (%1, %2)")
                        .arg(a)
                        .arg(b)),
              QStringLiteral("A ADIANTAMENTO  NA RESERVA 0.00 0.00 100.00 | A ADIANTAMENTO  NA RESERVA 0.00 50.00 0.00"));
    EXPECT_EQ(Texto(QStringLiteral("SELECT credito_cliente::text FROM apartamentos1 WHERE numero = %1").arg(q)),
              QStringLiteral("150.00"));
    // none of 0, none without a guest, none into a closed register
    EXPECT_THROW(RegistrarAdiantamento(Banco(), q, Currency(), FormaAdiantamento::Dinheiro, 1), EHotel);
    EXPECT_THROW(RegistrarAdiantamento(Banco(), quartos[1], Currency::fromInt(1), FormaAdiantamento::Dinheiro, 1), EHotel);
    Executar(QStringLiteral("UPDATE caixa SET fechado = 'S'"));
    EXPECT_THROW(RegistrarAdiantamento(Banco(), q, Currency::fromInt(1), FormaAdiantamento::Dinheiro, 1), EHotel);
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM caimov1")), 2);
}

// A stay's advance stays with the guest who paid it: the guest cleared (the check-in undone) or
// replaced while the room holds it is refused, nothing written; the room's sale deducted it from
// whoever was checked in next. A room without an advance takes another guest as before.
TEST_F(Hotel, TheGuestOfAStayHoldingAnAdvanceIsNotClearedNorReplaced)
{
    const int q = quartos[0];
    Hospedar(q, QDate(2026, 3, 10), QDate(2026, 3, 12), "100.00");
    RegistrarAdiantamento(Banco(), q, Currency::fromInt(100), FormaAdiantamento::Dinheiro, 1);
    for (int outro : {0, 2}) {
        const Estadia lido = *LerEstadia(Banco(), q);
        Estadia novo = lido;
        novo.codigoCliente = outro;
        novo.nomeCliente = outro ? QStringLiteral("BETO") : QString();
        try {
            GravarEstadia(Banco(), lido, novo, nullptr);
            ADD_FAILURE() << "guest " << outro << " written over the advance";
        } catch (const EHotel& e) {
            EXPECT_TRUE(e.Message().contains(QStringLiteral("100,00"))) << e.Message().toStdString();
        }
        EXPECT_EQ(Texto(QStringLiteral("SELECT codigo_cliente || ':' || credito_cliente FROM apartamentos1 WHERE numero = %1").arg(q)),
                  QStringLiteral("1:100.00"));
    }
    // the same guest's stay is still written
    Estadia lido = *LerEstadia(Banco(), q);
    Estadia novo = lido;
    novo.obs = QStringLiteral("VISTA MAR");
    EXPECT_TRUE(GravarEstadia(Banco(), lido, novo, nullptr));
    // no advance: the guest changes
    Hospedar(quartos[1], QDate(2026, 3, 10), QDate(2026, 3, 12), "100.00");
    lido = *LerEstadia(Banco(), quartos[1]);
    novo = lido;
    novo.codigoCliente = 2;
    novo.nomeCliente = QStringLiteral("BETO");
    EXPECT_TRUE(GravarEstadia(Banco(), lido, novo, nullptr));
}

TEST_F(Hotel, ReservationsNightByNight)
{
    const int q = quartos[0];
    PedidoReserva p{q, 1, QStringLiteral("ANA"), QDate(2026, 3, 10), QDate(2026, 3, 13), Currency(), FormaAdiantamento::Dinheiro};
    EXPECT_EQ(Reservar(Banco(), p, 1), 3);
    EXPECT_EQ(Texto(QStringLiteral("SELECT string_agg(to_char(reservado, 'DD') || '/' || to_char(data_entrada, 'DD') || "
                                   "'/' || to_char(data_saida, 'DD'), ' ' ORDER BY reservado) FROM reservas")),
              QStringLiteral("10/10/13 11/10/13 12/10/13"));
    // the calendar: nights 10 to 12 reserved, 13 free; a reservation crossing the period still painted
    DadosCalendario d = LerCalendario(Banco(), QDate(2026, 3, 11), QDate(2026, 3, 20));
    EXPECT_EQ(PintarNoite(d, q, QDate(2026, 3, 11)), Pintura::Reservado);
    EXPECT_EQ(PintarNoite(d, q, QDate(2026, 3, 12)), Pintura::Reservado);
    EXPECT_EQ(PintarNoite(d, q, QDate(2026, 3, 13)), Pintura::Livre);
    // an adjacent stay (check-out day = first night) is no overlap; one sharing a night is
    PedidoReserva seguinte = p;
    seguinte.cliente = 2;
    seguinte.de = QDate(2026, 3, 13);
    seguinte.ate = QDate(2026, 3, 15);
    EXPECT_EQ(Reservar(Banco(), seguinte, 1), 2);
    PedidoReserva cruza = seguinte;
    cruza.de = QDate(2026, 3, 14);
    cruza.ate = QDate(2026, 3, 16);
    const auto retrato = qvrtest::Retratar(Banco());
    try {
        Reservar(Banco(), cruza, 1);
        ADD_FAILURE() << "overlap";
    } catch (const EHotel& e) {
        EXPECT_EQ(e.Message(), kMsgReservaExiste);
    }
    // no night is no reservation
    PedidoReserva vazia = p;
    vazia.de = vazia.ate = QDate(2026, 3, 20);
    EXPECT_THROW(Reservar(Banco(), vazia, 1), EHotel);
    EXPECT_EQ(qvrtest::Diferencas(retrato, qvrtest::Retratar(Banco())), QStringList());
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM reservas")), 5);
    // a stay of state 1 is painted occupied, its check-out day free
    Hospedar(quartos[2], QDate(2026, 3, 12), QDate(2026, 3, 14), "10");
    d = LerCalendario(Banco(), QDate(2026, 3, 11), QDate(2026, 3, 20));
    EXPECT_EQ(PintarNoite(d, quartos[2], QDate(2026, 3, 13)), Pintura::Ocupado);
    EXPECT_EQ(PintarNoite(d, quartos[2], QDate(2026, 3, 14)), Pintura::Livre);
    // the map marks the room reserved for today only while free
    EXPECT_EQ(MarcarReservados(Banco(), kDia10), 1);
    EXPECT_EQ(Apartamentos(Banco())[0].status, kReservado);
    EXPECT_EQ(MarcarReservados(Banco(), kDia10), 0);
    // a day no reservation covers (the nights gone by, or cancelled): the room shows free again, and
    // is offered to a transfer; it stayed "Reservado" for good
    EXPECT_EQ(MarcarReservados(Banco(), QDate(2026, 3, 20)), 0);
    EXPECT_EQ(Apartamentos(Banco())[0].status, kLivre);
    EXPECT_EQ(Apartamentos(Banco())[2].status, kOcupada);
}

TEST_F(Hotel, TwoStationsReservingOneNightGetOne)
{
    const int q = quartos[1];
    std::atomic<int> feitas{0}, recusadas{0};
    const auto reservar = [&](const QString& conexao, int cliente) {
        QSqlDatabase db = qvrtest::openConnection(conexao);
        PedidoReserva p{q, cliente, QStringLiteral("X"), QDate(2026, 4, 1), QDate(2026, 4, 3), Currency(),
                        FormaAdiantamento::Dinheiro};
        try {
            Reservar(db, p, 1);
            ++feitas;
        } catch (const EHotel&) {
            ++recusadas;
        }
        db.close();
    };
    std::thread a(reservar, QStringLiteral("hotel_a"), 1), b(reservar, QStringLiteral("hotel_b"), 2);
    a.join();
    b.join();
    EXPECT_EQ(feitas.load(), 1);
    EXPECT_EQ(recusadas.load(), 1);
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM reservas")), 2);
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(DISTINCT codigo_cliente) FROM reservas")), 1);
}

// The guest chosen in the dialog deleted at another station before the reservation is confirmed: the
// desk is told which guest to give again, in its words; nothing is written, not the advance either.
TEST_F(Hotel, ReservationOfAGuestDeletedMeanwhileIsRefusedByName)
{
    Executar(QStringLiteral("INSERT INTO clientes (codigo, nome, pessoa, ativo) VALUES (77, 'CAIO', 'F', true);"
                            "DELETE FROM clientes WHERE codigo = 77"));
    const QString recusa = QStringLiteral("O hóspede de código 77 não está cadastrado: ele pode ter sido excluído em outra "
                                          "estação. Informe o hóspede de novo.");
    for (const char* adiantamento : {"0", "50"}) {
        SCOPED_TRACE(adiantamento);
        PedidoReserva p{quartos[0], 77, QStringLiteral("CAIO"), QDate(2026, 3, 20), QDate(2026, 3, 22),
                        Currency::parse(QString::fromLatin1(adiantamento)), FormaAdiantamento::Dinheiro};
        const auto retrato = qvrtest::Retratar(Banco());
        try {
            Reservar(Banco(), p, 1);
            ADD_FAILURE() << "reserved";
        } catch (const EHotel& e) {
            EXPECT_EQ(e.Message(), recusa);
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
        }
        EXPECT_EQ(qvrtest::Diferencas(retrato, qvrtest::Retratar(Banco())), QStringList());
    }
}

TEST_F(Hotel, ReservationAdvancesByKindAndTheirCancellation)
{
    struct Caso {
        FormaAdiantamento forma;
        const char* coluna;
    } casos[] = {{FormaAdiantamento::Dinheiro, "dinheiro"}, {FormaAdiantamento::Deposito, "outros"},
                 {FormaAdiantamento::Cartao, "cartao"}};
    int dia = 1;
    for (const Caso& c : casos) {
        PedidoReserva p{quartos[0], 1, QStringLiteral("ANA"), QDate(2026, 5, dia), QDate(2026, 5, dia + 2),
                        Currency::fromInt(100), c.forma};
        dia += 2;
        Reservar(Banco(), p, 1);
        EXPECT_EQ(Texto(QStringLiteral("SELECT operacao || ':' || %1 FROM caimov1 ORDER BY lancamento DESC LIMIT 1")
                            .arg(QString::fromLatin1(c.coluna))),
                  QStringLiteral("U:100.00"))
            << c.coluna;
    }
    EXPECT_EQ(Texto(QStringLiteral("SELECT credito_compra::text FROM clientes WHERE codigo = 1")), QStringLiteral("300.00"));
    // cancelled with the credit given back: the reservation's own advance, once
    const auto r = ReservaDaNoite(Banco(), quartos[0], QDate(2026, 5, 2));
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(CancelarReserva(Banco(), *r, true), 2);
    EXPECT_EQ(Texto(QStringLiteral("SELECT credito_compra::text FROM clientes WHERE codigo = 1")), QStringLiteral("200.00"));
    // the credit spent meanwhile: never below 0; cancelled without giving it back: unchanged
    Executar(QStringLiteral("UPDATE clientes SET credito_compra = 30 WHERE codigo = 1"));
    CancelarReserva(Banco(), *ReservaDaNoite(Banco(), quartos[0], QDate(2026, 5, 3)), true);
    EXPECT_EQ(Texto(QStringLiteral("SELECT credito_compra::text FROM clientes WHERE codigo = 1")), QStringLiteral("0.00"));
    Executar(QStringLiteral("UPDATE clientes SET credito_compra = 30 WHERE codigo = 1"));
    CancelarReserva(Banco(), *ReservaDaNoite(Banco(), quartos[0], QDate(2026, 5, 5)), false);
    EXPECT_EQ(Texto(QStringLiteral("SELECT credito_compra::text FROM clientes WHERE codigo = 1")), QStringLiteral("30.00"));
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM reservas")), 0);
    // an advance without an open register: nothing written
    Executar(QStringLiteral("UPDATE caixa SET fechado = 'S'"));
    PedidoReserva p{quartos[0], 1, QStringLiteral("ANA"), QDate(2026, 6, 1), QDate(2026, 6, 2), Currency::fromInt(5),
                    FormaAdiantamento::Dinheiro};
    EXPECT_THROW(Reservar(Banco(), p, 1), EHotel);
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM reservas")), 0);
}

TEST_F(Hotel, TransferMovesTheStayAndItsLines)
{
    const int q = quartos[0];
    Hospedar(q, QDate(2026, 3, 10), QDate(2026, 3, 12), "100.00");
    orders::mesas::ItensMesa itens(Banco(), q, DestinoApartamento());
    itens.Produto(itens.NovoItem(), QStringLiteral("101"));
    const QString antes = Texto(QStringLiteral("SELECT nome_cliente || ':' || diarias || ':' || total FROM apartamentos1 "
                                               "WHERE numero = %1")
                                    .arg(q));
    TransferirApartamento(Banco(), q, quartos[2]);
    EXPECT_EQ(Texto(QStringLiteral("SELECT nome_cliente || ':' || diarias || ':' || total FROM apartamentos1 WHERE numero "
                                   "= %1")
                        .arg(quartos[2])),
              antes);
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM apartamentos2 WHERE numero_apartamento = %1").arg(quartos[2])), 1);
    EXPECT_EQ(Texto(QStringLiteral("SELECT status || ':' || total || ':' || COALESCE(codigo_cliente, 0) FROM apartamentos1 "
                                   "WHERE numero = %1")
                        .arg(q)),
              QStringLiteral("0:0.00:0"));
    // to an occupied room: refused
    EXPECT_THROW(TransferirApartamento(Banco(), q, quartos[2]), EHotel);
}

// A stay checked in from its reservation and moved to another room takes the reservation's nights
// along: the old room is no longer reserved (no check-in of the moved guest offered there again, its
// nights free to book), the new one holds them until the stay's sale. A room reserved for someone
// else on a night still to come of that reservation is refused, nothing moved: the stay took that
// guest's room, and the night, left at the old room, kept it reserved for the guest who had moved.
TEST_F(Hotel, TransferTakesTheNightsOfTheReservationTheStayBeganWith)
{
    const int q = quartos[0], reservado = quartos[1], novo = quartos[2];
    PedidoReserva p{q, 1, QStringLiteral("ANA"), kDia10, kDia10.addDays(3), Currency(), FormaAdiantamento::Dinheiro};
    ASSERT_EQ(Reservar(Banco(), p, 1), 3);
    PedidoReserva outro{reservado, 2, QStringLiteral("BETO"), kDia10.addDays(2), kDia10.addDays(4), Currency(),
                        FormaAdiantamento::Dinheiro};
    ASSERT_EQ(Reservar(Banco(), outro, 1), 2);
    PedidoReserva depois{novo, 2, QStringLiteral("BETO"), kDia10.addDays(3), kDia10.addDays(4), Currency(),
                         FormaAdiantamento::Dinheiro};
    ASSERT_EQ(Reservar(Banco(), depois, 1), 1);
    ASSERT_TRUE(OcuparReserva(Banco(), q, kDia10));
    const auto noites = [] {
        return Texto(QStringLiteral("SELECT string_agg(numero_apartamento || ':' || codigo_cliente || ':' || reservado, ' ' "
                                    "ORDER BY reservado, codigo_cliente, numero_apartamento) FROM reservas"));
    };
    const QString antes = noites();
    try {
        TransferirApartamento(Banco(), q, reservado);
        ADD_FAILURE() << "moved into a room reserved for another guest";
    } catch (const EHotel& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("O novo Apartamento está reservado para BETO na noite de 12/03/2026, que a "
                                              "reserva do hóspede atual também ocupa.\r Escolha Outro Apartamento para "
                                              "Efetuar a Transferencia"));
    }
    EXPECT_EQ(noites(), antes);
    EXPECT_EQ(Texto(QStringLiteral("SELECT string_agg(numero || ':' || COALESCE(codigo_cliente, 0), ' ' ORDER BY numero) FROM "
                                   "apartamentos1 WHERE numero IN (%1, %2)")
                        .arg(q)
                        .arg(reservado)),
              QStringLiteral("%1:1 %2:0").arg(q).arg(reservado));
    // the room reserved only after the guest's nights takes them all
    TransferirApartamento(Banco(), q, novo);
    EXPECT_EQ(noites(), QStringLiteral("%1:1:2026-03-10 %1:1:2026-03-11 %1:1:2026-03-12 %2:2:2026-03-12 %2:2:2026-03-13 "
                                       "%1:2:2026-03-13")
                            .arg(novo)
                            .arg(reservado));
    EXPECT_FALSE(ReservaDaNoite(Banco(), q, QDate(2026, 3, 11)));
    PedidoReserva walkin{q, 2, QStringLiteral("BETO"), kDia10, kDia10.addDays(3), Currency(), FormaAdiantamento::Dinheiro};
    EXPECT_EQ(Reservar(Banco(), walkin, 1), 3);
}

// A second station's stay window still open on a room whose stay was moved to another room, or
// closed by its sale, meanwhile: the consumption it types is refused, nothing lands on the free room,
// and a quantity or price typed into a line that went with the stay is refused as well, not dropped.
TEST_F(Hotel, ConsumptionTypedAfterTheStayMovedOrClosedElsewhereIsRefused)
{
    const int q = quartos[0];
    QSqlDatabase outra = qvrtest::openConnection(QStringLiteral("hotel_outra"));
    const std::pair<const char*, std::function<void()>> casos[] = {
        {"transferido", [&] { TransferirApartamento(Banco(), q, quartos[2]); }},
        {"fechado pela venda", [&] {
             Executar(QStringLiteral("UPDATE apartamentos1 SET status = 0, codigo_cliente = NULL, nome_cliente = NULL, "
                                     "data_entrada = CURRENT_DATE, hora_entrada = CURRENT_TIME, subtotal = 0, total = 0 "
                                     "WHERE numero = %1; DELETE FROM apartamentos2 WHERE numero_apartamento = %1")
                          .arg(q));
         }},
    };
    for (const auto& [nome, fechar] : casos) {
        const Estadia e = Hospedar(q, QDate(2026, 3, 10), QDate(2026, 3, 12), "100.00");
        orders::mesas::ItensMesa janela(outra, q, DestinoApartamento());
        janela.Abertura(e.entrada, e.horaEntrada);
        const int pk = janela.NovoItem();
        ASSERT_EQ(janela.Produto(pk, QStringLiteral("101")), orders::mesas::Entrada::Preenchida) << nome;
        const int vazia = janela.NovoItem();
        fechar();
        const QString antes = Texto(QStringLiteral("SELECT string_agg(numero_apartamento || ':' || COALESCE(codigo_produto, "
                                                   "0) || ':' || COALESCE(qtd, 0), ' ' ORDER BY pk) FROM apartamentos2"));
        for (const auto& escrever : std::initializer_list<std::function<void()>>{
                 [&] { janela.NovoItem(); }, [&] { janela.Produto(vazia, QStringLiteral("102")); },
                 [&] { janela.Quantidade(pk, QStringLiteral("3")); }, [&] { janela.ValorUn(pk, QStringLiteral("9")); }}) {
            try {
                escrever();
                ADD_FAILURE() << nome << ": a line written on the free room";
            } catch (const orders::mesas::EMesa& x) {
                EXPECT_EQ(x.Message(), QStringLiteral("O apartamento foi fechado em outra estação: os dados foram lidos "
                                                      "de novo, confira antes de incluir itens."))
                    << nome;
            }
        }
        EXPECT_EQ(Texto(QStringLiteral("SELECT string_agg(numero_apartamento || ':' || COALESCE(codigo_produto, 0) || ':' "
                                       "|| COALESCE(qtd, 0), ' ' ORDER BY pk) FROM apartamentos2")),
                  antes)
            << nome;
        EXPECT_EQ(Texto(QStringLiteral("SELECT status || ':' || COALESCE(codigo_cliente, 0) FROM apartamentos1 WHERE "
                                       "numero = %1")
                            .arg(q)),
                  QStringLiteral("0:0"))
            << nome;
    }
}

TEST_F(Hotel, LodgingReportBesideATableSaleOfThatNumber)
{
    const int q = quartos[1];
    Executar(QStringLiteral(
                 "INSERT INTO vendas1 (numero, emissao, lancado, numero_mesa, origem_mesa, dinheiro, cartao, tipo_cartao) "
                 "VALUES (901, '2026-03-10', 'S', '%1', 'A', 100, 50, 'D'), (902, '2026-03-10', 'S', '%1', 'M', 30, 0, "
                 "NULL), (903, '2026-03-10', 'S', '%1', NULL, 20, 0, NULL), (904, '2026-03-10', 'S', '0', NULL, 5, 0, NULL);"
                 "INSERT INTO vendas2 (numero, codigo_produto, valor_total) VALUES (901, 101, 10), (901, 102, 20), (902, "
                 "101, 30);"
                 "INSERT INTO vendas6 (numero, codigo_servico, valor_total) VALUES (901, 1, 120)")
                 .arg(q));
    relatorios::ValoresFiltros v;
    v.de = v.ate = QStringLiteral("10/03/2026");
    const relatorios::Declaracao d = RelatorioHospedagem();
    const relatorios::Execucao e = relatorios::executarDeclaracao(d, Banco(), v);
    ASSERT_FALSE(e.vazio());
    QStringList linhas;
    const auto& dados = *e.dados.front();
    const auto txt = [&](int i, const char* campo) {
        const QVariant x = dados.valor(i, QString::fromLatin1(campo));
        return x.metaType() == QMetaType::fromType<Decimal>() ? x.value<Decimal>().toShortString() : x.toString();
    };
    for (int i = 0; i < dados.quantidade(); ++i)
        linhas << QStringLiteral("%1 %2 %3 %4 %5")
                      .arg(txt(i, "codigo_servico"), txt(i, "valor_servicos"), txt(i, "valor_produtos"),
                           txt(i, "dinheiro"), txt(i, "debito"));
    linhas.sort();
    // the room's sale with its lodging counted once; the table's sale of that number and the counter
    // sale without a room; the older sale of that number by the number alone
    EXPECT_EQ(linhas.join(u'|'), QStringLiteral(" 0 30 35 0|SUITE 2 0 0 20 0|SUITE 2 120 30 100 50"))
        << linhas.join(u'|').toStdString();
}

// A reservation taken up by two stations at once is taken once; the advance moves from the guest's
// credit to the stay as far as the credit still holds it (the guest spent part of it meanwhile).
TEST_F(Hotel, ReservationTakenUpOnceWithWhatIsLeftOfItsAdvance)
{
    const int q = quartos[2];
    Executar(QStringLiteral("UPDATE servicos SET valor = 150 WHERE codigo = 1; UPDATE apartamentos1 SET codigo_servico = 1, "
                            "valor_servico = 150 WHERE numero = %1")
                 .arg(q));
    PedidoReserva p;
    p.apartamento = q;
    p.cliente = 1;
    p.nomeCliente = QStringLiteral("ANA");
    p.de = QDate(2026, 3, 10);
    p.ate = QDate(2026, 3, 13);
    p.adiantamento = Currency::fromInt(100);
    ASSERT_EQ(Reservar(Banco(), p, 1), 3);
    Executar(QStringLiteral("UPDATE clientes SET credito_compra = 40 WHERE codigo = 1"));
    EXPECT_FALSE(OcuparReserva(Banco(), q, QDate(2026, 3, 9)));  // no night of it
    const QString outraNome = QStringLiteral("hotel_outra_estacao");
    {
        QSqlDatabase outra = qvrtest::openConnection(outraNome);
        EXPECT_TRUE(OcuparReserva(outra, q, QDate(2026, 3, 11)));
        EXPECT_FALSE(OcuparReserva(Banco(), q, QDate(2026, 3, 11)));
        outra.close();
    }
    QSqlDatabase::removeDatabase(outraNome);
    EXPECT_EQ(Texto(QStringLiteral("SELECT status || ':' || codigo_cliente || ':' || nome_cliente || ':' || data_entrada || ':' "
                                   "|| data_saida || ':' || diarias || ':' || total_servico || ':' || credito_cliente FROM "
                                   "apartamentos1 WHERE numero = %1")
                        .arg(q)),
              QStringLiteral("1:1:ANA:2026-03-10:2026-03-13:3:450.00:40.00"));
    EXPECT_EQ(Texto(QStringLiteral("SELECT credito_compra::numeric(14,2)::text FROM clientes WHERE codigo = 1")),
              QStringLiteral("0.00"));
    // the nights stay, their advance taken: cancelling now returns nothing
    EXPECT_EQ(Texto(QStringLiteral("SELECT COUNT(*) || ':' || SUM(credito_cliente) FROM reservas")), QStringLiteral("3:0.00"));
}

// A reservation cancelled with its advance given back, the commit's answer lost on the way: found
// cancelled and its credit told as given back once; cancelled again (the dialog of a second station)
// nothing is removed and no credit is told as given back.
TEST_F(Hotel, ReservationCancelledTwiceOrWithItsAnswerLostGivesTheCreditBackOnce)
{
    const int q = quartos[1];
    PedidoReserva p{q, 1, QStringLiteral("ANA"), QDate(2026, 4, 10), QDate(2026, 4, 12), Currency::fromInt(100),
                    FormaAdiantamento::Dinheiro};
    ASSERT_EQ(Reservar(Banco(), p, 1), 2);
    const Reserva r = *ReservaDaNoite(Banco(), q, QDate(2026, 4, 11));
    qvrtest::ProxyCommit proxy;
    proxy.ComConexao(QStringLiteral("hotel_cancela_proxy"), [&](QSqlDatabase db) {
        proxy.CortarProximoCommit();
        int noites = 0;
        Currency estornado;
        EXPECT_NO_THROW(noites = CancelarReserva(db, r, true, &estornado));
        EXPECT_EQ(noites, 2);
        EXPECT_EQ(estornado, Currency::fromInt(100));
        EXPECT_EQ(proxy.Cortes(), 1);
        EXPECT_EQ(funcoes::ProfundidadeTransacao(db), 0);
    });
    EXPECT_EQ(Texto(QStringLiteral("SELECT credito_compra::numeric(14,2)::text FROM clientes WHERE codigo = 1")),
              QStringLiteral("0.00"));
    Executar(QStringLiteral("UPDATE clientes SET credito_compra = 100 WHERE codigo = 1"));
    Currency estornado = Currency::fromInt(1);
    EXPECT_EQ(CancelarReserva(Banco(), r, true, &estornado), 0);
    EXPECT_EQ(estornado, Currency());
    EXPECT_EQ(Texto(QStringLiteral("SELECT credito_compra::numeric(14,2)::text FROM clientes WHERE codigo = 1")),
              QStringLiteral("100.00"));
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM reservas")), 0);
}

// The check-in of a reservation whose commit's answer was lost: found done and told as taken up,
// the guest's credit moved to the stay once.
TEST_F(Hotel, ReservationTakenUpWhoseCommitsAnswerIsLostIsFoundDone)
{
    const int q = quartos[2];
    PedidoReserva p{q, 1, QStringLiteral("ANA"), QDate(2026, 3, 10), QDate(2026, 3, 13), Currency::fromInt(100),
                    FormaAdiantamento::Dinheiro};
    ASSERT_EQ(Reservar(Banco(), p, 1), 3);
    qvrtest::ProxyCommit proxy;
    proxy.ComConexao(QStringLiteral("hotel_checkin_proxy"), [&](QSqlDatabase db) {
        proxy.CortarProximoCommit();
        bool ocupou = false;
        EXPECT_NO_THROW(ocupou = OcuparReserva(db, q, QDate(2026, 3, 11)));
        EXPECT_TRUE(ocupou);
        EXPECT_EQ(proxy.Cortes(), 1);
        EXPECT_EQ(funcoes::ProfundidadeTransacao(db), 0);
    });
    EXPECT_EQ(Texto(QStringLiteral("SELECT status || ':' || codigo_cliente || ':' || credito_cliente FROM apartamentos1 "
                                   "WHERE numero = %1")
                        .arg(q)),
              QStringLiteral("1:1:100.00"));
    EXPECT_EQ(Texto(QStringLiteral("SELECT credito_compra::numeric(14,2)::text FROM clientes WHERE codigo = 1")),
              QStringLiteral("0.00"));
}

// A stay window left open on a room whose stay was charged at another station (the room freed,
// perhaps a new guest checked in there since): the advance typed in it and the transfer asked from
// it are refused, no money goes into the register and the room's new stay stays where it is.
TEST_F(Hotel, AdvanceOrTransferFromAWindowOfAStayClosedElsewhereIsRefused)
{
    const int q = quartos[0];
    const std::pair<const char*, const char*> casos[] = {
        {"NULL", "O apartamento foi fechado em outra estação: os dados foram lidos de novo, confira antes de incluir itens."},
        {"2", "O apartamento foi alterado em outra estação: os dados foram lidos de novo, confira e repita a alteração."},
    };
    const std::pair<const char*, std::function<void(const Estadia&)>> escritas[] = {
        {"adiantamento",
         [&](const Estadia& e) { RegistrarAdiantamento(Banco(), q, Currency::fromInt(100), FormaAdiantamento::Dinheiro, 1, &e); }},
        {"transferencia", [&](const Estadia& e) { TransferirApartamento(Banco(), q, quartos[2], &e); }},
    };
    for (const auto& [novoHospede, mensagem] : casos) {
        const Estadia e = Hospedar(q, QDate(2026, 3, 10), QDate(2026, 3, 12), "100.00");
        Executar(QStringLiteral("UPDATE apartamentos1 SET status = CASE WHEN %2 IS NULL THEN 0 ELSE 1 END, codigo_cliente = "
                                "%2, nome_cliente = NULL, data_entrada = CURRENT_DATE, hora_entrada = CURRENT_TIME + "
                                "interval '1 second', credito_cliente = 0, subtotal = 0, total = 0 WHERE numero = %1")
                     .arg(q)
                     .arg(QString::fromLatin1(novoHospede)));
        const auto retrato = qvrtest::Retratar(Banco());
        for (const auto& [nome, escrever] : escritas) {
            try {
                escrever(e);
                ADD_FAILURE() << novoHospede << ": " << nome << " done on the room's next stay";
            } catch (const EHotel& x) {
                EXPECT_EQ(x.Message(), QString::fromUtf8(mensagem)) << novoHospede << nome;
            }
        }
        EXPECT_EQ(qvrtest::Diferencas(retrato, qvrtest::Retratar(Banco())), QStringList()) << novoHospede;
    }
    // the stay the window read is still there: both taken
    const Estadia e = Hospedar(q, QDate(2026, 3, 10), QDate(2026, 3, 12), "100.00");
    EXPECT_GT(RegistrarAdiantamento(Banco(), q, Currency::fromInt(100), FormaAdiantamento::Dinheiro, 1, &e), 0);
    const Estadia depois = *LerEstadia(Banco(), q);
    EXPECT_NO_THROW(TransferirApartamento(Banco(), q, quartos[2], &depois));
    EXPECT_EQ(Texto(QStringLiteral("SELECT codigo_cliente || ':' || credito_cliente FROM apartamentos1 WHERE numero = %1")
                        .arg(quartos[2])),
              QStringLiteral("1:100.00"));
}

// The server took the commit and its answer never came: the stay's advance, a reservation paid in
// advance and a room transfer are found done and told as done, so the clerk's second try takes no
// money twice and is not refused over the work the first one did.
TEST_F(Hotel, WritesWhoseCommitsAnswerIsLostAreFoundDone)
{
    const int q = quartos[0];
    Hospedar(q, QDate(2026, 3, 10), QDate(2026, 3, 12), "100.00");
    orders::mesas::ItensMesa itens(Banco(), q, DestinoApartamento());
    itens.Produto(itens.NovoItem(), QStringLiteral("101"));
    qvrtest::ProxyCommit proxy;
    proxy.ComConexao(QStringLiteral("hotel_proxy"), [&](QSqlDatabase db) {
        proxy.CortarProximoCommit();
        int a = 0;
        EXPECT_NO_THROW(a = RegistrarAdiantamento(db, q, Currency::fromInt(40), FormaAdiantamento::Dinheiro, 1));
        EXPECT_GT(a, 0);
        EXPECT_EQ(proxy.Cortes(), 1);

        for (const int adiantamento : {25, 0}) {
            SCOPED_TRACE(adiantamento);
            PedidoReserva p{quartos[1], 2, QStringLiteral("BETO"), QDate(2026, 4, 1 + adiantamento / 5),
                            QDate(2026, 4, 3 + adiantamento / 5), Currency::fromInt(adiantamento),
                            FormaAdiantamento::Cartao};
            const int cortes = proxy.Cortes();
            proxy.CortarProximoCommit();
            int noites = 0;
            EXPECT_NO_THROW(noites = Reservar(db, p, 1));
            EXPECT_EQ(noites, 2);
            EXPECT_EQ(proxy.Cortes(), cortes + 1);
        }

        const int cortes = proxy.Cortes();
        proxy.CortarProximoCommit();
        EXPECT_NO_THROW(TransferirApartamento(db, q, quartos[2]));
        EXPECT_EQ(proxy.Cortes(), cortes + 1);
        EXPECT_EQ(funcoes::ProfundidadeTransacao(db), 0);
    });
    EXPECT_EQ(Texto(QStringLiteral("SELECT string_agg(dinheiro || ':' || cartao, ' ' ORDER BY lancamento) FROM caimov1")),
              QStringLiteral("40.00:0.00 0.00:25.00"));
    EXPECT_EQ(Texto(QStringLiteral("SELECT credito_compra::numeric(14,2)::text FROM clientes WHERE codigo = 2")),
              QStringLiteral("25.00"));
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM reservas WHERE numero_apartamento = %1").arg(quartos[1])), 4);
    EXPECT_EQ(Texto(QStringLiteral("SELECT string_agg(numero || ':' || COALESCE(codigo_cliente, 0) || ':' || "
                                   "COALESCE(credito_cliente, 0), ' ' ORDER BY numero) FROM apartamentos1 WHERE numero IN "
                                   "(%1, %2)")
                        .arg(q)
                        .arg(quartos[2])),
              QStringLiteral("%1:0:0.00 %2:1:40.00").arg(q).arg(quartos[2]));
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM apartamentos2 WHERE numero_apartamento = %1").arg(quartos[2])), 1);
}

// The server took a stay save's commit and its answer never came: the save is told done with the
// version it made, and the window's next save over it is taken, not refused as another station's change.
TEST_F(Hotel, AStaySaveWhoseCommitsAnswerIsLostIsFoundSaved)
{
    const int q = quartos[0];
    Hospedar(q, kDia10, QDate(2026, 3, 12), "100.00");
    qvrtest::ProxyCommit proxy;
    proxy.ComConexao(QStringLiteral("hotel_proxy"), [&](QSqlDatabase db) {
        const Estadia lido = *LerEstadia(db, q);
        Estadia novo = lido;
        novo.saida = QDate(2026, 3, 13);
        novo.obs = QStringLiteral("BERCO");
        proxy.CortarProximoCommit();
        Estadia atual;
        bool ok = false;
        EXPECT_NO_THROW(ok = GravarEstadia(db, lido, novo, &atual));
        EXPECT_TRUE(ok);
        EXPECT_EQ(proxy.Cortes(), 1);
        EXPECT_EQ(atual.diarias, 3);
        EXPECT_NE(atual.versao, lido.versao);
        novo = atual;
        novo.obs = QStringLiteral("BERCO E TOALHAS");
        EXPECT_TRUE(GravarEstadia(db, atual, novo, &atual));
    });
    EXPECT_EQ(Texto(QStringLiteral("SELECT obsapartamento || ':' || diarias || ':' || total FROM apartamentos1 WHERE numero "
                                   "= %1")
                        .arg(q)),
              QStringLiteral("BERCO E TOALHAS:3:300.00"));
}

// An advance reversed at the register leaves the stay, which owes it again, also after the stay
// moved to another room; one the room no longer holds is refused, nothing written.
TEST_F(Hotel, AdvanceReversedAtTheRegisterLeavesTheStayItFollowed)
{
    const int q = quartos[0], outro = quartos[1];
    Hospedar(q, kDia10, QDate(2026, 3, 12), "100.00");
    const int a = RegistrarAdiantamento(Banco(), q, Currency::fromInt(40), FormaAdiantamento::Dinheiro, 1);
    const int b = RegistrarAdiantamento(Banco(), q, Currency::fromInt(25), FormaAdiantamento::Cartao, 1);
    TransferirApartamento(Banco(), q, outro);
    const auto credito = [&](int numero) {
        return Texto(QStringLiteral("SELECT COALESCE(credito_cliente, 0)::text FROM apartamentos1 WHERE numero = %1").arg(numero));
    };
    ASSERT_EQ(credito(outro), QStringLiteral("65.00"));

    EXPECT_EQ(EstornarAdiantamento(a), QString());
    EXPECT_EQ(Texto(QStringLiteral("SELECT estornado FROM caimov1 WHERE lancamento = %1").arg(a)), QStringLiteral("S"));
    EXPECT_EQ(credito(outro), QStringLiteral("25.00"));
    EXPECT_EQ(credito(q), QStringLiteral("0.00"));

    Executar(QStringLiteral("UPDATE apartamentos1 SET credito_cliente = 10 WHERE numero = %1").arg(outro));
    EXPECT_EQ(EstornarAdiantamento(b),
              QStringLiteral("O apartamento nº %1 não tem mais este adiantamento: nada foi estornado.").arg(outro));
}

}  // namespace teste_hotel

namespace teste_hotel {

// A reservation's advance reversed at the register: taken back from the guest's store credit while
// the reservation holds it, from the stay it was carried into (which it follows to another room),
// and refused, nothing written, when the guest has spent that credit.
TEST_F(Hotel, ReservationAdvanceReversedAtTheRegisterLeavesTheReservationOrTheStay)
{
    const int q = quartos[0], outro = quartos[1], terceiro = quartos[2];
    const auto reservar = [&](int quarto, int cliente, const char* nome, const QDate& de, const QDate& ate, int valor) {
        PedidoReserva p{quarto, cliente, QString::fromLatin1(nome), de, ate, Currency::fromInt(valor), FormaAdiantamento::Dinheiro};
        EXPECT_EQ(Reservar(Banco(), p, 1), de.daysTo(ate));
        return Contar(QStringLiteral("SELECT MAX(lancamento) FROM caimov1 WHERE operacao = 'U'"));
    };
    const auto texto = [&](const char* sql, int n = 0) { return Texto(QString::fromLatin1(sql).arg(n)); };
    const int levada = reservar(q, 1, "ANA", kDia10, QDate(2026, 3, 12), 100);
    const int guardada = reservar(outro, 1, "ANA", kDia10, QDate(2026, 3, 12), 60);
    const int gasta = reservar(terceiro, 2, "BETO", QDate(2026, 3, 20), QDate(2026, 3, 21), 50);
    ASSERT_TRUE(OcuparReserva(Banco(), q, kDia10));
    TransferirApartamento(Banco(), q, terceiro);
    const char* credito = "SELECT COALESCE(credito_cliente, 0)::text FROM apartamentos1 WHERE numero = %1";
    const char* cliente = "SELECT COALESCE(credito_compra, 0)::numeric(14,2)::text FROM clientes WHERE codigo = %1";
    ASSERT_EQ(texto(credito, terceiro), QStringLiteral("100.00"));
    ASSERT_EQ(texto(cliente, 1), QStringLiteral("60.00"));

    EXPECT_EQ(EstornarAdiantamento(levada), QString());  // carried into the stay, now in the third room
    EXPECT_EQ(texto(credito, terceiro), QStringLiteral("0.00"));
    EXPECT_EQ(texto(cliente, 1), QStringLiteral("60.00"));
    EXPECT_EQ(EstornarAdiantamento(guardada), QString());  // still the reservation's
    EXPECT_EQ(texto(cliente, 1), QStringLiteral("0.00"));
    EXPECT_EQ(texto("SELECT COUNT(*) || ':' || SUM(credito_cliente) FROM reservas WHERE numero_apartamento = %1", outro),
              QStringLiteral("2:0.00"));
    EXPECT_EQ(texto("SELECT string_agg(estornado, '' ORDER BY lancamento) FROM caimov1 WHERE operacao = 'U'"),
              QStringLiteral("SSN"));

    Executar(QStringLiteral("UPDATE clientes SET credito_compra = 20 WHERE codigo = 2"));
    EXPECT_EQ(EstornarAdiantamento(gasta), RecusaGasto("30,00", "50,00", "20,00"));
}

}  // namespace teste_hotel

namespace teste_hotel {

// A reservation cancelled, then its advance reversed at the register: the cash goes back to the guest,
// so what the cancellation left in the guest's store credit comes off it, once; nothing when the
// cancellation took it all back; refused, nothing written, when the guest has spent any of it.
TEST_F(Hotel, CancelledReservationsAdvanceReversedAtTheRegisterTakesBackTheCreditItLeft)
{
    Executar(QStringLiteral("INSERT INTO clientes (codigo, nome, pessoa, ativo) VALUES (3, 'CAIO', 'F', true), "
                            "(4, 'DIVA', 'F', true)"));
    struct Caso {
        int cliente;
        bool estornarNoCancelamento;
        const char* creditoAntesDoCancelamento;  // null: as the reservation left it
        const char* creditoAntesDoEstorno;       // null: as the cancellation left it
        QString recusa;                          // empty: reversed
        const char* creditoFinal;
    };
    const Caso casos[] = {
        {1, false, nullptr, nullptr, {}, "0.00"},  // kept as credit: taken back by the reversal
        // kept, then spent in part
        {2, false, nullptr, "20.00", RecusaGasto("80,00", "100,00", "20,00"), "20.00"},
        {3, true, nullptr, nullptr, {}, "0.00"},  // taken back by the cancellation: nothing left to take
        // spent before the cancellation took back what remained
        {4, true, "30.00", nullptr, RecusaGasto("70,00", "70,00", "0,00"), "0.00"},
    };

    int dia = 1;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.cliente);
        const QDate de(2026, 6, dia);
        dia += 3;
        const QString saldo = QStringLiteral("SELECT COALESCE(credito_compra, 0)::numeric(14,2)::text FROM clientes WHERE "
                                             "codigo = %1")
                                  .arg(c.cliente);
        PedidoReserva p{quartos[0], c.cliente, QStringLiteral("HOSPEDE"), de, de.addDays(2), Currency::fromInt(100),
                        FormaAdiantamento::Dinheiro};
        ASSERT_EQ(Reservar(Banco(), p, 1), 2);
        const int suprimento = Contar(QStringLiteral("SELECT MAX(lancamento) FROM caimov1 WHERE operacao = 'U'"));
        if (c.creditoAntesDoCancelamento)
            Executar(QStringLiteral("UPDATE clientes SET credito_compra = %1 WHERE codigo = %2")
                         .arg(QString::fromLatin1(c.creditoAntesDoCancelamento))
                         .arg(c.cliente));
        ASSERT_EQ(CancelarReserva(Banco(), *ReservaDaNoite(Banco(), quartos[0], de), c.estornarNoCancelamento), 2);
        if (c.creditoAntesDoEstorno)
            Executar(QStringLiteral("UPDATE clientes SET credito_compra = %1 WHERE codigo = %2")
                         .arg(QString::fromLatin1(c.creditoAntesDoEstorno))
                         .arg(c.cliente));
        EXPECT_EQ(EstornarAdiantamento(suprimento), c.recusa);
        EXPECT_EQ(Texto(saldo), QString::fromLatin1(c.creditoFinal));
        EXPECT_EQ(Texto(QStringLiteral("SELECT estornado FROM caimov1 WHERE lancamento = %1").arg(suprimento)),
                  c.recusa.isEmpty() ? QStringLiteral("S") : QStringLiteral("N"));
        if (!c.recusa.isEmpty()) continue;
        // the register refuses the second reversal; the credit is not taken twice
        Executar(QStringLiteral("UPDATE clientes SET credito_compra = 100 WHERE codigo = %1").arg(c.cliente));
        EXPECT_NE(EstornarAdiantamento(suprimento), QString());
        EXPECT_EQ(Texto(saldo), QStringLiteral("100.00"));
    }
}

}  // namespace teste_hotel

namespace teste_hotel {

// A reservation's advance the guest had spent in part before checking in: the stay took only the rest,
// so the room gives back only that and the spent part must come off the guest's credit. Refused, naming
// what is spent and the sale to reverse first, while the credit does not hold it (the room's other
// advance untouched); reversed once the credit is back, the other advance still the room's.
TEST_F(Hotel, ReservationAdvanceSpentInPartBeforeCheckInIsReversedWhole)
{
    const int q = quartos[0];
    PedidoReserva p{q, 2, QStringLiteral("BETO"), kDia10, QDate(2026, 3, 12), Currency::fromInt(100),
                    FormaAdiantamento::Dinheiro};
    ASSERT_EQ(Reservar(Banco(), p, 1), 2);
    const int suprimento = Contar(QStringLiteral("SELECT MAX(lancamento) FROM caimov1 WHERE operacao = 'U'"));
    // the guest spends 40,00 of the credit in a sale
    const int venda = Contar(QStringLiteral("INSERT INTO vendas1 (codigo_cliente, nome_cliente, lancado, vale_compra) "
                                            "VALUES (2, 'BETO', 'S', 40) RETURNING numero"));
    Executar(QStringLiteral("UPDATE clientes SET credito_compra = 60 WHERE codigo = 2"));
    ASSERT_TRUE(OcuparReserva(Banco(), q, kDia10));
    const int outro = RegistrarAdiantamento(Banco(), q, Currency::fromInt(40), FormaAdiantamento::Dinheiro, 1);
    const QString quarto = QStringLiteral("SELECT COALESCE(credito_cliente, 0)::text FROM apartamentos1 WHERE numero = %1").arg(q);
    const QString cliente = QStringLiteral("SELECT COALESCE(credito_compra, 0)::numeric(14,2)::text FROM clientes WHERE codigo = 2");
    ASSERT_EQ(Texto(quarto), QStringLiteral("100.00"));
    ASSERT_EQ(Texto(cliente), QStringLiteral("0.00"));

    EXPECT_EQ(EstornarAdiantamento(suprimento), RecusaGasto("40,00", "40,00", "0,00", venda));
    EXPECT_EQ(Texto(quarto), QStringLiteral("100.00"));

    Executar(QStringLiteral("UPDATE clientes SET credito_compra = 40 WHERE codigo = 2"));  // that sale reversed
    EXPECT_EQ(EstornarAdiantamento(suprimento), QString());
    EXPECT_EQ(Texto(quarto), QStringLiteral("40.00"));
    EXPECT_EQ(Texto(cliente), QStringLiteral("0.00"));
    EXPECT_NE(EstornarAdiantamento(suprimento), QString());  // once
    EXPECT_EQ(EstornarAdiantamento(outro), QString());
    EXPECT_EQ(Texto(quarto), QStringLiteral("0.00"));
}

}  // namespace teste_hotel
