#include "orders/hotel/reservas.h"

#include "cash/contexto_caixa.h"
#include "cash/funcoes_caixa.h"
#include "cash/lancamentos_caixa.h"
#include "orders/tables/valores_sql.h"
#include "shell/estacao.h"
#include "shell/funcoes_sql.h"

#include <algorithm>

namespace orders::hotel {

const QString kMsgReservaExiste = QStringLiteral("Já xiste Reserva para Este Apartamento no periodo selecionado!");

namespace {

using namespace orders::sqlv;

Valor DiaReserva(const QDate& d) { return d.isValid() ? Valor(d.toString(Qt::ISODate)) : std::nullopt; }

}  // namespace

int Reservar(QSqlDatabase db, const PedidoReserva& p, int turno)
{
    if (p.cliente <= 0) throw EHotel(QStringLiteral("Informe o Hospede que deseja Reservar o apartamento!"));
    if (!p.de.isValid() || !p.ate.isValid() || p.ate <= p.de)
        throw EHotel(QStringLiteral("Informe um período de pelo menos uma diária: a data \"Até\" é o dia da saída."));
    const Currency adiantamento = p.adiantamento.roundTo(2);
    if (adiantamento < Currency()) throw EHotel(QStringLiteral("O valor pago adiantado não pode ser negativo."));
    int caixa = 0;
    if (adiantamento > Currency()) {
        caixa = UFuncoesCaixa::NumeroCaixaAberto(db, funcoes::NumeroEstacao());
        if (caixa == 0)
            throw EHotel(QStringLiteral("O caixa não está aberto, verifique!\rAbra o caixa para registrar o adiantamento "
                                        "da reserva."));
    }
    int noites = 0;
    int lancamento = 0;
    try {
        // a reservation whose commit's answer was lost is found by its advance's movement or by its nights, so
        // the clerk's second try is not refused as overlapping the nights the first one took
        funcoes::EmTransacaoConferida(db, [&] {
            noites = 0;
            lancamento = 0;
            const auto apto = pgdireto::Executa(
                db, QStringLiteral("SELECT numero FROM apartamentos1 WHERE numero = $1::integer FOR UPDATE"), {N(p.apartamento)});
            if (apto.vazio()) throw EHotel(QStringLiteral("Apartamento não encontrado!"));
            // the guest chosen in the dialog, held until the commit: one deleted at another station meanwhile
            // is named, instead of the database refusing the nights
            if (pgdireto::Executa(db, QStringLiteral("SELECT 1 FROM clientes WHERE codigo = $1::integer FOR KEY SHARE"),
                                  {N(p.cliente)})
                    .vazio())
                throw EHotel(QStringLiteral("O hóspede de código %1 não está cadastrado: ele pode ter sido excluído em "
                                            "outra estação. Informe o hóspede de novo.")
                                 .arg(p.cliente));
            if (ExisteReservaNoPeriodo(db, p.apartamento, p.de, p.ate)) throw EHotel(kMsgReservaExiste);
            if (adiantamento > Currency()) {
                pgdireto::Executa(db,
                                  QStringLiteral("UPDATE clientes SET credito_compra = COALESCE(credito_compra, 0) + "
                                                 "$2::numeric WHERE codigo = $1::integer"),
                                  {N(p.cliente), M(adiantamento)});
                UFuncoesCaixa::DadosMovimento m;
                m.operacao = u'U';
                m.numeroCaixa = caixa;
                m.turno = turno;
                m.data = UFuncoesCaixa::RelogioNegocio::Hoje();
                m.valores[p.forma == FormaAdiantamento::Dinheiro ? 0 : p.forma == FormaAdiantamento::Cartao ? 3 : 5] =
                    adiantamento;
                m.historico = QStringLiteral("ADIANTAMENTO  NA RESERVA");
                m.codigoCliente = p.cliente;
                m.nomeCliente = p.nomeCliente.trimmed();
                // a supply's total is its figure in "Suprimento" and in the simple closing's drawer
                m.total = adiantamento;
                lancamento = UFuncoesCaixa::LancarMovimento(db, m);
            }
            // every night names the supply of the advance: its reversal at the register finds the advance
            noites = pgdireto::Executa(db,
                                       QStringLiteral("INSERT INTO reservas (numero_apartamento, codigo_cliente, "
                                                      "nome_cliente, data_entrada, data_saida, reservado, credito_cliente, "
                                                      "lancamento_adiantamento) SELECT $1::integer, $2::integer, $3, "
                                                      "$4::date, $5::date, g::date, $6::numeric, NULLIF($7::integer, 0) "
                                                      "FROM generate_series($4::date, $5::date - 1, interval '1 day') g"),
                                       {N(p.apartamento), N(p.cliente), Txt(p.nomeCliente.trimmed().left(45)),
                                        DiaReserva(p.de), DiaReserva(p.ate), M(adiantamento), N(lancamento)})
                         .afetadas;
        }, [&] {
            if (adiantamento > Currency()) return MovimentoGravado(db, lancamento);
            const auto r = pgdireto::Executa(db,
                                             QStringLiteral("SELECT count(*) FROM reservas WHERE numero_apartamento = "
                                                            "$1::integer AND codigo_cliente = $2::integer AND data_entrada = "
                                                            "$3::date AND data_saida = $4::date"),
                                             {N(p.apartamento), N(p.cliente), DiaReserva(p.de), DiaReserva(p.ate)});
            return noites > 0 && I(r.linhas[0][0]) == noites;
        });
    } catch (const EDatabaseError& e) {
        // the night taken by another station at the same moment
        if (e.SqlState() == QLatin1String("23505")) throw EHotel(kMsgReservaExiste);
        throw;
    }
    return noites;
}

std::optional<Reserva> ReservaDaNoite(QSqlDatabase db, int apartamento, const QDate& noite)
{
    const auto r = pgdireto::Executa(db,
                                     QStringLiteral("SELECT numero_apartamento, COALESCE(codigo_cliente, 0), nome_cliente, "
                                                    "data_entrada, data_saida, COALESCE(credito_cliente, 0) FROM reservas "
                                                    "WHERE numero_apartamento = $1::integer AND reservado = $2::date ORDER "
                                                    "BY pk LIMIT 1"),
                                     {N(apartamento), DiaReserva(noite)});
    if (r.vazio()) return std::nullopt;
    const auto& l = r.linhas[0];
    return Reserva{I(l[0]), I(l[1]), T(l[2]), QDate::fromString(T(l[3]), Qt::ISODate),
                   QDate::fromString(T(l[4]), Qt::ISODate), C(l[5])};
}

bool ExisteReservaNoPeriodo(QSqlDatabase db, int apartamento, const QDate& de, const QDate& ate)
{
    return !pgdireto::Executa(db,
                              QStringLiteral("SELECT 1 FROM reservas WHERE numero_apartamento = $1::integer AND reservado "
                                             ">= $2::date AND reservado < $3::date LIMIT 1"),
                              {N(apartamento), DiaReserva(de), DiaReserva(ate)})
                .vazio();
}

int CancelarReserva(QSqlDatabase db, const Reserva& r, bool estornarCredito, Currency* estornado)
{
    int noites = 0;
    Currency devolvido;
    // a cancellation whose commit's answer was lost is found by its nights being gone
    funcoes::EmTransacaoConferida(db, [&] {
        noites = 0;
        devolvido = Currency();
        const auto d = pgdireto::Executa(db,
                                         QStringLiteral("DELETE FROM reservas WHERE numero_apartamento = $1::integer AND "
                                                        "codigo_cliente = $2::integer AND data_entrada = $3::date AND "
                                                        "data_saida = $4::date RETURNING COALESCE(credito_cliente, 0), "
                                                        "COALESCE(lancamento_adiantamento, 0)"),
                                         {N(r.apartamento), N(r.cliente), DiaReserva(r.de), DiaReserva(r.ate)});
        noites = static_cast<int>(d.linhas.size());
        // the advance as the reservation recorded it, once for all its nights
        const Currency credito = d.vazio() ? Currency() : C(d.linhas[0][0]);
        if (estornarCredito && credito > Currency()) {
            const auto c = pgdireto::Executa(db,
                                             QStringLiteral("WITH o AS (SELECT codigo, LEAST(GREATEST(COALESCE(credito_compra, "
                                                            "0), 0), $2::numeric) AS m FROM clientes WHERE codigo = "
                                                            "$1::integer FOR UPDATE) UPDATE clientes SET credito_compra = "
                                                            "GREATEST(COALESCE(clientes.credito_compra, 0) - $2::numeric, 0) "
                                                            "FROM o WHERE clientes.codigo = o.codigo RETURNING o.m"),
                                             {N(r.cliente), M(credito)});
            if (!c.vazio()) devolvido = C(c.linhas[0][0]);
        }
        // the supply that took the advance keeps what of it the guest still holds or spent: its reversal at
        // the register, which hands the cash back, takes that off the guest's credit
        const int suprimento = d.vazio() ? 0 : I(d.linhas[0][1]);
        if (suprimento > 0 && credito > devolvido)
            pgdireto::Executa(db,
                              QStringLiteral("UPDATE caimov1 SET credito_reserva = $2::numeric WHERE lancamento = "
                                             "$1::integer AND COALESCE(estornado, 'N') = 'N'"),
                              {N(suprimento), M(credito - devolvido)});
    }, [&] {
        return noites > 0 && pgdireto::Executa(db,
                                               QStringLiteral("SELECT 1 FROM reservas WHERE numero_apartamento = $1::integer "
                                                              "AND codigo_cliente = $2::integer AND data_entrada = $3::date "
                                                              "AND data_saida = $4::date LIMIT 1"),
                                               {N(r.apartamento), N(r.cliente), DiaReserva(r.de), DiaReserva(r.ate)})
                                 .vazio();
    });
    if (estornado) *estornado = devolvido;
    return noites;
}

namespace {

// The refusal of an advance whose credit the guest has spent: the register's reversal hands the whole
// advance back in cash, so it must take off the guest's store credit what of the advance the guest
// kept as credit; it says how much is missing there and the latest sale that spent the credit, which
// is what to reverse first.
QString RecusaCreditoGasto(QSqlDatabase db, int cliente, const Currency& retirar)
{
    const auto r = pgdireto::Executa(db,
                                     QStringLiteral("SELECT COALESCE((SELECT GREATEST(COALESCE(credito_compra, 0), 0) FROM "
                                                    "clientes WHERE codigo = $1::integer), 0), COALESCE((SELECT numero FROM "
                                                    "vendas1 WHERE codigo_cliente = $1::integer AND lancado = 'S' AND "
                                                    "COALESCE(vale_compra, 0) > 0 ORDER BY numero DESC LIMIT 1), 0)"),
                                     {N(cliente)});
    const Currency saldo = C(r.linhas[0][0]);
    const int venda = I(r.linhas[0][1]);
    const Currency gasto = saldo < retirar ? retirar - saldo : retirar;
    const QString desfazer = venda > 0
                                 ? QStringLiteral("Estorne primeiro a venda nº %1, que usou o crédito.").arg(venda)
                                 : QStringLiteral("Estorne primeiro o que usou o crédito (uma venda ou um recebimento).");
    return QStringLiteral("O hóspede já usou R$ %1 do crédito do adiantamento desta reserva: o estorno devolve o "
                          "adiantamento em dinheiro e precisa retirar R$ %2 do crédito de compra do hóspede, que tem R$ "
                          "%3. %4 Nada foi estornado.")
        .arg(gasto.toStringBR(2, true), retirar.toStringBR(2, true), saldo.toStringBR(2, true), desfazer);
}

// Takes `valor` off the guest's store credit while the credit holds it; false when it no longer does.
bool RetirarCreditoHospede(QSqlDatabase db, int cliente, const Currency& valor)
{
    return !pgdireto::Executa(db,
                              QStringLiteral("UPDATE clientes SET credito_compra = credito_compra - $2::numeric WHERE "
                                             "codigo = $1::integer AND COALESCE(credito_compra, 0) >= $2::numeric "
                                             "RETURNING codigo"),
                              {N(cliente), M(valor)})
                .vazio();
}

}  // namespace

QString DesfazerAdiantamentoReserva(QSqlDatabase db, int lancamento)
{
    const auto m = pgdireto::Executa(db,
                                     QStringLiteral("SELECT COALESCE(codigo_cliente, 0), COALESCE(credito_reserva, 0), "
                                                    "numero_apartamento IS NOT NULL, COALESCE(dinheiro, 0) + COALESCE(cartao, "
                                                    "0) + COALESCE(outros, 0) FROM caimov1 WHERE lancamento = $1::integer FOR "
                                                    "UPDATE"),
                                     {N(lancamento)});
    if (m.vazio()) return {};
    const auto r = pgdireto::Executa(db,
                                     QStringLiteral("SELECT COALESCE(MAX(codigo_cliente), 0), COALESCE(MAX(credito_cliente), 0) "
                                                    "FROM (SELECT codigo_cliente, credito_cliente FROM reservas WHERE "
                                                    "lancamento_adiantamento = $1::integer ORDER BY pk FOR UPDATE) r"),
                                     {N(lancamento)});
    const int reservado = I(r.linhas[0][0]);
    const Currency credito = C(r.linhas[0][1]);
    if (reservado > 0 && credito > Currency()) {
        // still the reservation's: the guest's credit gives it back whole
        if (!RetirarCreditoHospede(db, reservado, credito)) return RecusaCreditoGasto(db, reservado, credito);
        pgdireto::Executa(db,
                          QStringLiteral("UPDATE reservas SET credito_cliente = 0 WHERE lancamento_adiantamento = $1::integer"),
                          {N(lancamento)});
        return {};
    }
    // cancelled, ended by the room's sale or carried into the stay: what of the advance the guest kept as
    // credit, or had spent before the stay took the rest, comes off the guest's credit, once (the room
    // gives back what the stay took)
    const int cliente = I(m.linhas[0][0]);
    const Currency resto = C(m.linhas[0][1]);
    if (resto > Currency()) {
        if (!RetirarCreditoHospede(db, cliente, resto)) return RecusaCreditoGasto(db, cliente, resto);
        pgdireto::Executa(db, QStringLiteral("UPDATE caimov1 SET credito_reserva = 0 WHERE lancamento = $1::integer"),
                          {N(lancamento)});
        return {};
    }
    // checked in by an earlier release, the stay taking nothing of it: the guest had spent the credit
    if (reservado > 0 && !Lg(m.linhas[0][2])) return RecusaCreditoGasto(db, reservado, C(m.linhas[0][3]));
    return {};
}

DadosCalendario LerCalendario(QSqlDatabase db, const QDate& de, const QDate& ate)
{
    DadosCalendario d;
    d.de = de;
    d.ate = ate;
    const auto quartos = pgdireto::Executa(db, QStringLiteral("SELECT numero, COALESCE(nome, ''), COALESCE(status, 0), "
                                                             "data_entrada, data_saida FROM apartamentos1 ORDER BY numero"));
    for (const auto& l : quartos.linhas)
        d.quartos.push_back({I(l[0]), T(l[1]), I(l[2]), l[3] ? QDate::fromString(*l[3], Qt::ISODate) : QDate(),
                             l[4] ? QDate::fromString(*l[4], Qt::ISODate) : QDate()});
    const auto noites = pgdireto::Executa(db,
                                          QStringLiteral("SELECT numero_apartamento, reservado FROM reservas WHERE "
                                                         "reservado BETWEEN $1::date AND $2::date ORDER BY "
                                                         "numero_apartamento, reservado"),
                                          {DiaReserva(de), DiaReserva(ate)});
    for (const auto& l : noites.linhas) d.noites.emplace_back(I(l[0]), QDate::fromString(T(l[1]), Qt::ISODate));
    return d;
}

Pintura PintarNoite(const DadosCalendario& d, int numero, const QDate& noite)
{
    for (const QuartoCalendario& q : d.quartos) {
        if (q.numero != numero) continue;
        if (q.status == kOcupada && q.entrada.isValid() && q.saida.isValid() && noite >= q.entrada && noite < q.saida)
            return Pintura::Ocupado;
        break;
    }
    const auto n = std::make_pair(numero, noite);
    if (std::binary_search(d.noites.begin(), d.noites.end(), n)) return Pintura::Reservado;
    return Pintura::Livre;
}

}  // namespace orders::hotel
