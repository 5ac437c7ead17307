// The appointment agenda against the migrated database: the day's slots made once (also by two
// stations at once) in one round trip, the audit copies, the weekly repetition with its question and
// the row's own seller, the types by weekday, colours, models, the sheet's company, the products and
// services with whole quantities, and the sale of an appointment started once and posted once.
#include "cash/contexto_caixa.h"
#include "orders/agenda/agenda.h"
#include "orders/agenda/ficha_agenda.h"
#include "platform/report/saida.h"
#include "orders/agenda/produtos_agenda.h"
#include "orders/apoio_orders.h"
#include "orders/sem_caixas.h"
#include "orders/comum/origem_venda.h"
#include "platform/messagebox.h"
#include "sales/posting/lancamento.h"
#include "sales/posting/tabelas_venda.h"
#include "shell/funcoes_sql.h"
#include "support/proxy_commit.h"
#include "support/testdb.h"
#include "support/venda/venda_fixture.h"

#include <gtest/gtest.h>

#include <thread>

namespace teste_agenda {

using namespace orders::agenda;
using namespace qvrtest::orders;

// The fixed base date: 17, 24 and 31 March and 7 April are the Tuesdays that follow it, which is
// where the literal dates in the repetition tests come from. Moving it means changing those
// strings too.
const QDate kTerca(2026, 3, 10);  // a Tuesday
// The 7 is the user code that the audit log must give back as usuario; EveryChangeWithItsAuditCopy
// checks it.
const Autor kAutor{7, QStringLiteral("Agenda de Compromissos  10/03/2026")};

// Starts each test from an empty agenda with known people: sellers 1 and 2 (MARIA), customer 1
// (ANA) with two dependents, and customer 2 (BETO). The tests write these codes as plain numbers,
// so a change in the seed reaches nearly every expected string below.
class Agenda : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The order matters: the statements further down delete from and update rows that
        // PrepararBase has to have put in place, such as customer 1.
        PrepararPrograma();
        PrepararBase();
        // LIA gets a birth date and TEO none on purpose: the models test needs one dependent of
        // each kind. The types table is emptied so that a test can insert codes 1 to 3 without
        // meeting existing ones.
        Executar(QStringLiteral(
            "DELETE FROM tab_produtos_agenda; DELETE FROM tab_servicos_agenda; DELETE FROM agenda;"
            "DELETE FROM tab_tipos_servicos_agenda; DELETE FROM parceiros;"
            "INSERT INTO vendedores (codigo, nome) VALUES (2, 'MARIA');"
            "UPDATE clientes SET telefone = '1133334444', nascimento = '1990-01-01', nome_dependente1 = 'LIA', "
            "nascimento_dependente1 = '2015-05-05', nome_dependente2 = 'TEO' WHERE codigo = 1;"
            "INSERT INTO clientes (codigo, nome, pessoa, ativo) VALUES (2, 'BETO', 'F', true)"));
        // the audit copy only takes rows from the stations: emptied as the administrator
        if (funcoes::TabelaExiste(QStringLiteral("tab_agenda_audit"), Banco()))
            qvrtest::comoAdministrador(QStringLiteral("DELETE FROM tab_agenda_audit"), Banco());
    }
    // Counts the seller's rows of that date whatever their hour or customer, so free slots count
    // as well as booked ones.
    int ContarDia(int vendedor, const QDate& d)
    {
        // The date goes in as ISO text, 2026-03-10, which PostgreSQL reads the same under any date
        // style setting.
        return Contar(QStringLiteral("SELECT COUNT(*) FROM agenda WHERE codigo_vendedor = %1 AND data = '%2'")
                          .arg(vendedor)
                          .arg(d.toString(Qt::ISODate)));
    }
};

TEST(HorariosAgenda, SlotsRoundTheClockFromSeven)
{
    // The agenda's day runs from 07:00 round to 07:00. With 60 minutes, index 17 is 7 + 17 = 24,
    // so 00:00, and index 23 is 30 - 24 = 06:00. Sorting the slots by hour would therefore put the
    // small hours first, which is not the agenda's order.
    const auto hora = HorariosDoDia(60);
    ASSERT_EQ(hora.size(), 24u);
    EXPECT_EQ(hora.front(), QTime(7, 0));
    EXPECT_EQ(hora[17], QTime(0, 0));
    EXPECT_EQ(hora.back(), QTime(6, 0));
    // 1440 minutes divided by the interval gives the count, and the last slot is 07:00 less one
    // interval: for 15 minutes, 96 slots ending at 06:45. The 7 stands for an interval the agenda
    // does not offer, and it falls back to the hourly day of 24 slots.
    struct Caso {
        int intervalo, quantos;
        QTime ultimo;
    } casos[] = {{5, 288, QTime(6, 55)}, {15, 96, QTime(6, 45)}, {30, 48, QTime(6, 30)}, {60, 24, QTime(6, 0)},
                 {7, 24, QTime(6, 0)}};
    for (const Caso& c : casos) {
        // The count function and the list are separate calls and have to agree; the interval is
        // streamed so that a failure says which case broke.
        EXPECT_EQ(SlotsPorDia(c.intervalo), c.quantos) << c.intervalo;
        EXPECT_EQ(HorariosDoDia(c.intervalo).back(), c.ultimo) << c.intervalo;
    }
}

TEST_F(Agenda, TheDayIsMadeOnceInOneRoundTrip)
{
    // The last two arguments are the interval in minutes and the rows per slot: hourly with one
    // row gives 24.
    const auto dia = AbrirDia(Banco(), 1, QStringLiteral("JOAO"), kTerca, 60, 1);
    ASSERT_EQ(dia.size(), 24u);
    EXPECT_EQ(dia.front().hora, QTime(7, 0));
    EXPECT_EQ(dia.back().hora, QTime(6, 0));
    // opening it again writes nothing, even after rows were deleted by hand
    Executar(QStringLiteral("DELETE FROM agenda WHERE hora = '08:00'"));
    // Different settings are passed here, 30 minutes and 3 per slot, and still the 23 remaining
    // rows come back. A day that already has rows keeps the grid it was made with, and the deleted
    // 08:00 is not filled in again.
    EXPECT_EQ(AbrirDia(Banco(), 1, QStringLiteral("JOAO"), kTerca, 30, 3).size(), 23u);
    // 5 minutes, 3 per slot
    const auto cinco = AbrirDia(Banco(), 2, QStringLiteral("MARIA"), kTerca, 5, 3);
    // 288 slots of 5 minutes times 3 rows each make 864.
    ASSERT_EQ(cinco.size(), 864u);
    // Rows of one slot stand next to each other, so indexes 0, 1 and 2 share an hour and index 3
    // would begin the next.
    EXPECT_EQ(cinco[0].hora, cinco[2].hora);
    EXPECT_EQ(cinco.back().hora, QTime(6, 55));
    // A fresh day with the heaviest grid, 288 x 20 = 5760 rows, must still cost a single trip to
    // the server. Inserting row by row would show up here as thousands.
    EXPECT_EQ(qvrtest::Viagens(Banco(), [] { AbrirDia(Banco(), 1, QStringLiteral("JOAO"), kTerca.addDays(1), 5, 20); }), 1);
    EXPECT_EQ(ContarDia(1, kTerca.addDays(1)), 288 * 20);
}

TEST_F(Agenda, AnEmptyDayOpenedOnTwoStationsIsMadeOnce)
{
    const QDate d(2026, 3, 12);
    // Runs in its own thread and so opens its own connection: Qt allows a QSqlDatabase connection
    // to be used only in the thread that created it. The date is captured by value, so the threads
    // share nothing but the database.
    const auto abrir = [d](const QString& nome) {
        QSqlDatabase db = qvrtest::openConnection(nome);
        // Both threads walk the same three empty days in the same order, which gives them three
        // chances to meet on one day.
        for (int i = 0; i < 3; ++i) AbrirDia(db, 1, QStringLiteral("JOAO"), d.addDays(i), 15, 2);
        db.close();
    };
    std::thread a(abrir, QStringLiteral("agenda_a")), b(abrir, QStringLiteral("agenda_b"));
    // Both threads have to finish before the counting; a count taken earlier could see a day one
    // of them is still making.
    a.join();
    b.join();
    // 15 minutes give 96 slots, times 2 rows is 192. If each station had made the day, the count
    // would be 384.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(ContarDia(1, d.addDays(i)), 96 * 2) << i;
}

TEST_F(Agenda, EveryChangeWithItsAuditCopy)
{
    const int n = NovaLinha(Banco(), 1, QStringLiteral("JOAO"), kTerca, kAutor);
    // Booking by customer code copies the name and the telephone from the registry into the row,
    // as the next query shows.
    ASSERT_TRUE(DefinirCliente(Banco(), n, 1, kAutor));
    EXPECT_EQ(Texto(QStringLiteral("SELECT nome_cliente || ':' || telefone FROM agenda WHERE codigo = %1").arg(n)),
              QStringLiteral("ANA:1133334444"));
    // An unknown code returns false but is not without effect: the customer that stood in the row
    // is cleared to null, which is why the query below gives '-' instead of ANA. The clearing also
    // leaves an audit copy, counted further down.
    EXPECT_FALSE(DefinirCliente(Banco(), n, 99, kAutor));
    EXPECT_EQ(Texto(QStringLiteral("SELECT COALESCE(nome_cliente, '-') FROM agenda WHERE codigo = %1").arg(n)),
              QStringLiteral("-"));
    // The block is kept in the customer name field, as the text kBloqueado. The second call finds
    // that text and empties the field, so two calls cancel each other.
    AlternarBloqueio(Banco(), n, kAutor);
    EXPECT_EQ(Linha(Banco(), n)->nomeCliente, kBloqueado);
    AlternarBloqueio(Banco(), n, kAutor);
    EXPECT_TRUE(Linha(Banco(), n)->nomeCliente.isEmpty());
    // Fills in two things: the status whose name is 'Remarcado 1' and the note REMARCADO, which
    // the last audit copy has to carry too.
    MarcarRemarcado(Banco(), n, kAutor);
    EXPECT_EQ(Texto(QStringLiteral("SELECT s.nome FROM agenda a JOIN tab_status_agenda s ON s.codigo = a.codigo_status "
                                   "WHERE a.codigo = %1").arg(n)),
              QStringLiteral("Remarcado 1"));
    const auto log = LogDaLinha(Banco(), n);
    // One insert and five updates: customer 1, the unknown customer 99, block, unblock and
    // rebooked mark. The copies come oldest first, so front() is the insert and back() the mark.
    ASSERT_EQ(log.size(), 6u);
    EXPECT_EQ(log.front().acao, QStringLiteral("I"));
    EXPECT_EQ(log.front().detalhe, QStringLiteral("NOVO REGISTRO"));
    EXPECT_EQ(log.back().acao, QStringLiteral("U"));
    EXPECT_EQ(log.back().obs, QStringLiteral("REMARCADO"));
    EXPECT_EQ(log.back().usuario, 7);
    // Code 0 stands for no row, and asking for its log is an error instead of an empty list.
    EXPECT_THROW(LogDaLinha(Banco(), 0), EAgenda);
    // a row and its copy are one: a failed change leaves neither
    EXPECT_THROW(GravarCampos(Banco(), n, {{"codigo_status", QStringLiteral("x")}}, kAutor), EDatabaseError);
    // Still six: 'x' is no number for codigo_status, so the database refused the update and the
    // audit copy was undone with it.
    EXPECT_EQ(LogDaLinha(Banco(), n).size(), 6u);
}

TEST_F(Agenda, WeeklyRepetitionAsksAndKeepsToTheRowsSeller)
{
    AbrirDia(Banco(), 1, QStringLiteral("JOAO"), kTerca, 60, 1);
    // Contar returns the first column as an integer, so it serves here to fetch a row's code as
    // well as to count. JOAO's 09:00 on the 10th is the appointment to be repeated.
    const int n = Contar(QStringLiteral("SELECT codigo FROM agenda WHERE hora = '09:00' AND data = '2026-03-10'"));
    DefinirCliente(Banco(), n, 1, kAutor);
    // The status and the note are set to tell them apart later: the note goes with the copies, the
    // status does not.
    GravarCampos(Banco(), n, {{"codigo_status", QStringLiteral("2")}, {"obs", QStringLiteral("ESTUDIO")}}, kAutor);
    // next Tuesday the seller's slot holds BETO; the one after, another seller's slot holds BETO too
    AbrirDia(Banco(), 1, QStringLiteral("JOAO"), kTerca.addDays(7), 60, 1);
    const int beto = Contar(QStringLiteral("SELECT codigo FROM agenda WHERE hora = '09:00' AND data = '2026-03-17'"));
    DefinirCliente(Banco(), beto, 2, kAutor);
    // MARIA's row on the 24th has the same hour and a customer, so a search by date and hour alone
    // would take it for JOAO's slot.
    const int outro = NovaLinha(Banco(), 2, QStringLiteral("MARIA"), kTerca.addDays(14), kAutor);
    GravarCampos(Banco(), outro, {{"hora", QStringLiteral("09:00")}, {"codigo_cliente", QStringLiteral("2")},
                                  {"nome_cliente", QStringLiteral("BETO")}},
                 kAutor);
    // The limit is inclusive and the first target lies seven days on: a limit on the appointment's
    // own date or six days later yields nothing.
    EXPECT_TRUE(AlvosRepeticao(Banco(), n, kTerca).empty());
    EXPECT_TRUE(AlvosRepeticao(Banco(), n, kTerca.addDays(6)).empty());
    // Up to 31 March there are three targets: the 17th, 24th and 31st. Reading them writes
    // nothing; the clerk's answers are put into the list before it goes to Repetir.
    auto alvos = AlvosRepeticao(Banco(), n, QDate(2026, 3, 31));
    ASSERT_EQ(alvos.size(), 3u);
    EXPECT_EQ(alvos[0].clienteExistente, QStringLiteral("BETO"));
    // The whole question is compared, with its spacing and its carriage return, so any change to
    // the wording has to be made here too.
    EXPECT_EQ(PerguntaSubstituir(alvos[0], QTime(9, 0)),
              QStringLiteral("Existe um agendamento programado na data 17/03/2026 ás 09:00:00 para BETO .\rDeseja "
                             "substituir o agendamento para o atual?"));
    EXPECT_TRUE(alvos[1].clienteExistente.isEmpty());  // another seller's appointment is not this row's slot
    // answered No for the 17th: it stays BETO's; the 24th and 31st get copies without the status
    EXPECT_EQ(Repetir(Banco(), n, alvos, kAutor), 2);
    EXPECT_EQ(Texto(QStringLiteral("SELECT nome_cliente FROM agenda WHERE codigo = %1").arg(beto)), QStringLiteral("BETO"));
    EXPECT_EQ(Texto(QStringLiteral("SELECT nome_cliente FROM agenda WHERE codigo = %1").arg(outro)), QStringLiteral("BETO"));
    // Puts day, name, note, status and seller of ANA's rows into one string. The original keeps
    // status 2, the copies show 0 because theirs is empty, and all three belong to seller 1.
    EXPECT_EQ(Texto(QStringLiteral("SELECT string_agg(to_char(data, 'DD') || ':' || nome_cliente || ':' || obs || ':' || "
                                   "COALESCE(codigo_status, 0) || ':' || codigo_vendedor, ' ' ORDER BY data) FROM agenda "
                                   "WHERE codigo_cliente = 1")),
              QStringLiteral("10:ANA:ESTUDIO:2:1 24:ANA:ESTUDIO:0:1 31:ANA:ESTUDIO:0:1"));
    // answered Yes: replaced
    alvos[0].substituir = true;
    // Only the target just answered is passed, so the other two weeks are not gone through again.
    Repetir(Banco(), n, {alvos[0]}, kAutor);
    EXPECT_EQ(Texto(QStringLiteral("SELECT nome_cliente FROM agenda WHERE codigo = %1").arg(beto)), QStringLiteral("ANA"));
}

// Two stations repeat one appointment weekly at the same moment (each read the targets before the
// other wrote): one copy a week. A slot taken at another station after the targets were read (the
// clerk was not asked about it) refuses the repetition, nothing written.
TEST_F(Agenda, TwoStationsRepeatingOneAppointmentMakeOneCopy)
{
    AbrirDia(Banco(), 1, QStringLiteral("JOAO"), kTerca, 60, 1);
    const int n = Contar(QStringLiteral("SELECT codigo FROM agenda WHERE hora = '09:00' AND data = '2026-03-10'"));
    DefinirCliente(Banco(), n, 1, kAutor);
    // Lists the days of ANA's appointments in date order. The order is by the full date, so 7
    // April, shown as 07, comes after 24.
    const QString copias = QStringLiteral("SELECT string_agg(to_char(data, 'DD'), ' ' ORDER BY data) FROM agenda WHERE "
                                          "codigo_cliente = 1");
    // Both lists are read before either station writes, so each shows the 17th and the 24th free.
    // Reading the second list after the first Repetir would no longer test the collision.
    const auto aqui = AlvosRepeticao(Banco(), n, QDate(2026, 3, 24));
    QSqlDatabase outra = qvrtest::openConnection(QStringLiteral("outra_estacao_agenda"));
    const auto ali = AlvosRepeticao(outra, n, QDate(2026, 3, 24));
    ASSERT_EQ(aqui.size(), 2u);
    EXPECT_EQ(Repetir(outra, n, ali, kAutor), 2);
    // Its list still says free, but the slots now hold this same appointment. That is not a
    // conflict: nothing is written, nothing is thrown and the result is 0.
    EXPECT_EQ(Repetir(Banco(), n, aqui, kAutor), 0);
    EXPECT_EQ(Texto(copias), QStringLiteral("10 17 24"));

    // the 31st opened and booked for BETO at another station after this one read it free
    AbrirDia(Banco(), 1, QStringLiteral("JOAO"), kTerca.addDays(21), 60, 1);
    // Targets are 17, 24 and 31 March and 7 April, so index 2 is the 31st.
    const auto livres = AlvosRepeticao(Banco(), n, QDate(2026, 4, 7));
    ASSERT_EQ(livres.size(), 4u);
    ASSERT_TRUE(livres[2].clienteExistente.isEmpty());
    // Books through the other connection while this station goes on holding the list that shows
    // the slot free.
    DefinirCliente(outra, livres[2].codigoExistente, 2, kAutor);
    // The try block is used instead of EXPECT_THROW because the message is checked as well;
    // ADD_FAILURE catches the case where nothing is thrown.
    try {
        Repetir(Banco(), n, livres, kAutor);
        ADD_FAILURE() << "repeated over a slot taken meanwhile";
    } catch (const EAgenda& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("O horário das 09:00 de 31/03/2026 mudou em outra estação: nada foi repetido. "
                                              "Repita o agendamento outra vez."));
    }
    // 7 April was free and still got no copy: one changed slot undoes the whole repetition, not
    // just its own week.
    EXPECT_EQ(Texto(copias), QStringLiteral("10 17 24"));
    // Read again, the list names BETO on the 31st, so the clerk can now be asked about him and
    // Repetir accepts the slot as known.
    const auto relidos = AlvosRepeticao(Banco(), n, QDate(2026, 4, 7));
    EXPECT_EQ(relidos[2].clienteExistente, QStringLiteral("BETO"));
    EXPECT_EQ(Repetir(Banco(), n, relidos, kAutor), 1);  // BETO kept (not asked to replace); the 7th copied
    EXPECT_EQ(Texto(copias), QStringLiteral("10 17 24 07"));
}

TEST_F(Agenda, TypesByWeekdayColoursAndModels)
{
    Executar(QStringLiteral("INSERT INTO tab_tipos_servicos_agenda (codigo, nome, domingo, terca) VALUES (1, 'BOOK', true, "
                            "false), (2, 'NEWBORN', false, true), (3, 'ANTIGO', NULL, NULL)"));
    // Joins the names in the order TiposDoDia returns them, so the expectations check the order
    // together with the choice.
    const auto tipos = [](const QDate& d) {
        QStringList n;
        for (const TipoServico& t : TiposDoDia(Banco(), d)) n << t.nome;
        return n.join(u',');
    };
    // A flag set to true takes the type off that weekday. On a Sunday BOOK (true) drops out, and
    // so does ANTIGO, whose flag is null; only NEWBORN, with false, is left.
    EXPECT_EQ(tipos(QDate(2026, 3, 15)), QStringLiteral("NEWBORN"));  // a Sunday
    EXPECT_EQ(tipos(kTerca), QStringLiteral("BOOK"));
    EXPECT_EQ(tipos(QDate(2026, 3, 11)), QStringLiteral("BOOK,NEWBORN,ANTIGO"));  // its empty flags are Sunday and Tuesday

    // The order of precedence is in the rows: status 5 beats studio 1, while a studio colour beats
    // the colour of a blocked slot, as in the row with studio 3. The blocked mark does not depend
    // on the colour, and studio 4 has none, which is an invalid QColor.
    struct Caso {
        const char* cliente;
        int status, studio;
        QColor fundo;
        bool bloqueado;
    } casos[] = {
        {"HORÁRIO BLOQUEADO", 0, 0, QColor(0xC0, 0xDC, 0xC0), true},
        {"ANA", 5, 1, QColor(0xFF, 0x80, 0x80), false},
        {"ANA", 0, 1, QColor(0x00, 0x80, 0x80), false},
        {"ANA", 0, 2, QColor(0xF4, 0xA4, 0x60), false},
        {"HORÁRIO BLOQUEADO", 0, 3, QColor(0x00, 0x80, 0x00), true},
        {"ANA", 0, 4, QColor(), false},
    };
    for (const Caso& c : casos) {
        const CorLinha cor = CorDaLinha(QString::fromUtf8(c.cliente), c.status, c.studio);
        EXPECT_EQ(cor.fundo, c.fundo) << c.studio;
        EXPECT_EQ(cor.bloqueado, c.bloqueado) << c.studio;
    }
    const auto modelos = ModelosDoCliente(Banco(), 1);
    // ANA has two dependents and gives three models. LIA, at index 1, has a birth date and so
    // aniversario is set; TEO, at index 2, has none.
    ASSERT_EQ(modelos.size(), 3u);
    EXPECT_TRUE(modelos[1].aniversario);
    EXPECT_EQ(modelos[2].nome, QStringLiteral("TEO"));
    EXPECT_FALSE(modelos[2].aniversario);
}

TEST_F(Agenda, SheetTakesThisStationsCompany)
{
    // Two stations with different companies, so that a sheet which took the first row it found
    // would show LOJA UM.
    Executar(QStringLiteral("DELETE FROM parametros_nota WHERE estacao IN (1, 2);"
                            "INSERT INTO parametros_nota (estacao, emitente_nomefantasia, emitente_cidade) VALUES (1, "
                            "'LOJA UM', 'SANTOS'), (2, 'LOJA DOIS', 'CAMPINAS')"));
    const int n = NovaLinha(Banco(), 1, QStringLiteral("JOAO"), kTerca, kAutor);
    DefinirCliente(Banco(), n, 1, kAutor);
    // The third argument is the station and the fourth the date to be written out: together they
    // give the city of station 2 and 10 de Março in the line below.
    const FichaAgenda f = LerFicha(Banco(), n, 2, kTerca);
    EXPECT_EQ(f.empresa, QStringLiteral("LOJA DOIS"));
    EXPECT_EQ(f.dataExtenso, QStringLiteral("CAMPINAS, 10 de Março de 2026"));
    EXPECT_TRUE(f.temCliente);
    EXPECT_EQ(f.cliente, QStringLiteral("ANA"));
    // A new row has no customer yet. Its sheet can still be read, with temCliente false.
    EXPECT_FALSE(LerFicha(Banco(), NovaLinha(Banco(), 1, QStringLiteral("JOAO"), kTerca, kAutor), 2, kTerca).temCliente);
}

// The appointment sheet of a booked dependent: the company's heading, the title, the customer and the
// model with her birth date, the authorisation and the attendance's line with who received them.
TEST_F(Agenda, SheetPrintsTheModelTheAuthorisationAndTheAttendance)
{
    Executar(QStringLiteral("DELETE FROM parametros_nota WHERE estacao = 1;"
                            "INSERT INTO parametros_nota (estacao, emitente_nomefantasia, emitente_cidade, emitente_telefone) "
                            "VALUES (1, 'FOTO BOA', 'SANTOS', '1332221111')"));
    const int n = NovaLinha(Banco(), 1, QStringLiteral("JOAO"), kTerca, kAutor);
    DefinirCliente(Banco(), n, 1, kAutor);
    // Only the model's name is stored in the row. Her birth date is looked up among the customer's
    // dependents by that name, as the next expectation shows.
    GravarCampos(Banco(), n, {{"nome_modelo", QStringLiteral("LIA")}, {"obs", QStringLiteral("ENSAIO")}}, kAutor);
    const FichaAgenda f = LerFicha(Banco(), n, 1, kTerca);
    EXPECT_EQ(f.nascimentoModelo, QDate(2015, 5, 5));
    const report::Documento d = report::gerar(*MontarFichaAtendimento(f));
    // Gathers the text pieces of the pages. QStringList::contains compares whole pieces, so
    // 'SANTOS   Tel. 1332221111' must be printed as one piece with those exact spaces.
    QStringList t;
    for (const auto& p : d.paginas) t << p.textos();
    ASSERT_EQ(d.paginas.size(), 1u);
    for (const char* esperado : {"FOTO BOA", "SANTOS   Tel. 1332221111", "FICHA GERAL DE ATENDIMENTO NO ESTÚDIO", "ANA", "LIA",
                                 "05/05/2015", "01/01/1990", "AUTORIZAÇÃO (LEIA ANTES DE ASSINAR)", "DADOS DO ATENDIMENTO",
                                 "Recepcionado(a) por", "JOAO", "ENSAIO", "Indicação:", "SANTOS, 10 de Março de 2026"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(esperado))) << esperado;
}

TEST_F(Agenda, ProductsAndServicesWithWholeQuantities)
{
    // 0.125 is chosen because multiples of it land on half a cent, where the two rounding modes
    // can part. Product 102 gets another tipo to show which of its prices is taken.
    Executar(QStringLiteral("UPDATE produtos SET preco_vista = 0.125, preco_prazo = 0.2 WHERE codigo = 101;"
                            "UPDATE produtos SET tipo = 'X', preco_prazo = 7 WHERE codigo = 102"));
    const int n = NovaLinha(Banco(), 1, QStringLiteral("JOAO"), kTerca, kAutor);
    platform::ScriptedMessageBox caixas;
    // With A, halves go to the even cent: 3 x 0.125 = 0.375 gives 0.38, but 5 x 0.125 = 0.625
    // gives 0.62. With T the rest is cut off: 0.375 gives 0.37. A quantity of 0, empty or -2
    // counts as 1, so the total is 0.125, rounded to 0.12.
    struct Caso {
        const char* modo;
        const char* qtd;
        const char* total;
    } casos[] = {{"A", "3", "0.38"}, {"A", "5", "0.62"}, {"T", "3", "0.37"}, {"T", "5", "0.62"}, {"A", "0", "0.12"},
                 {"A", "", "0.12"}, {"A", "-2", "0.12"}};
    for (const Caso& c : casos) {
        Executar(QStringLiteral("UPDATE parametros_gerais_movimento SET modo_arredondamento = '%1'").arg(QLatin1String(c.modo)));
        // Built anew in each round, after the mode has been changed in the database, so the case
        // runs under its own rounding mode.
        ProdutosAgenda p(Banco(), n, 1);
        const int pk = p.NovoProduto();
        ASSERT_TRUE(p.Produto(pk, QStringLiteral("101")));
        ASSERT_TRUE(p.QuantidadeProduto(pk, QString::fromLatin1(c.qtd)));
        EXPECT_EQ(Texto(QStringLiteral("SELECT valor_total::text FROM tab_produtos_agenda WHERE pk = %1").arg(pk)),
                  QString::fromLatin1(c.total))
            << c.modo << c.qtd;
        // Leaves the appointment without lines. The checks below read Produtos().front(), which
        // would otherwise find a line left over from these cases.
        p.ExcluirProduto(pk);
    }
    ProdutosAgenda p(Banco(), n, 1);
    const int pk = p.NovoProduto();
    ASSERT_TRUE(p.Produto(pk, QStringLiteral("102")));
    EXPECT_EQ(p.Produtos().front().valorUn, Decimal::fromInt(7));  // not a plain product: its term price
    // A fraction is refused and the line keeps its quantity of 1, unlike 0 or -2 above, which are
    // accepted and taken as 1.
    EXPECT_FALSE(p.QuantidadeProduto(pk, QStringLiteral("1,5")));
    EXPECT_EQ(p.Produtos().front().qtd, 1);
    EXPECT_FALSE(p.Produto(pk, QStringLiteral("555")));
    EXPECT_EQ(caixas.last().text, QStringLiteral("Produto não encontrado"));
    const int s = p.NovoServico();
    ASSERT_TRUE(p.Servico(s, QStringLiteral("1")));
    ASSERT_TRUE(p.QuantidadeServico(s, QStringLiteral("2")));
    EXPECT_EQ(p.Servicos().front().valorTotal, Currency::fromInt(60));
    // A code that is no number gets the same answer as one that is missing from the registry, not
    // a database error.
    EXPECT_FALSE(p.Servico(s, QStringLiteral("abc")));
    EXPECT_EQ(caixas.last().text, QStringLiteral("Serviço não encontrado"));
}

TEST_F(Agenda, TheSaleOfAnAppointmentStartedAndPostedOnce)
{
    const int n = NovaLinha(Banco(), 1, QStringLiteral("JOAO"), kTerca, kAutor);
    std::vector<orders::OrigemVenda> abertas;
    // The opener is one setting for the whole program. It is replaced by a function that only
    // records the request, and the old one is put back at the end because the new one refers to
    // this test's local vector.
    const orders::AbridorVenda antes = orders::AbridorDaVenda();
    orders::AbridorDaVenda() = [&](const orders::OrigemVenda& o) {
        abertas.push_back(o);
        return true;
    };
    // Holds the names of station 1's own working tables, where the sale in progress lives until it
    // is posted to vendas1. CriarTabelas returns an error text, empty when it worked.
    const UFuncoesVendas::TabelasVenda t(1);
    ASSERT_TRUE(UFuncoesVendas::CriarTabelas(t, Banco()).isEmpty());
    platform::ScriptedMessageBox caixas;
    AmbienteVendaAgenda amb;
    amb.caixaAberto = [] { return true; };
    bool telaAberta = true;
    // Captured by reference, so changing telaAberta later changes the answer without building amb
    // again.
    amb.telaVendaAberta = [&] { return telaAberta; };
    // the station's sale screen is open: refused, nothing emptied
    qvrtest::abrirVenda(Banco(), 1, kHojeOrders, QStringLiteral("V"), {{101, "1", "10.00", "10.00"}});
    EXPECT_FALSE(IniciarVendaAgenda(Banco(), n, 1, amb));
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(t.vendas2)), 1);
    // an open sale on the station: discarded only when the user says so
    telaAberta = false;
    // Answers are used up in the order of the questions: first whether to start the sale, then
    // whether to discard the open one. Yes and then No leaves the open sale's line in place.
    caixas.answer(true);
    caixas.answer(false);
    EXPECT_FALSE(IniciarVendaAgenda(Banco(), n, 1, amb));
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(t.vendas2)), 1);
    caixas.answer(true);
    caixas.answer(true);
    EXPECT_TRUE(IniciarVendaAgenda(Banco(), n, 1, amb));
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(t.vendas2)), 0);
    // Three attempts were made and only the last got as far as opening the screen, carrying the
    // appointment's code with it.
    ASSERT_EQ(abertas.size(), 1u);
    EXPECT_EQ(abertas[0].codigoAgenda, n);
    // posted once: a second posting of the appointment is refused, a second start warned
    Executar(QStringLiteral("DELETE FROM caixa; INSERT INTO caixa (numero, data, fechado, estacao, turno) VALUES (1, "
                            "'2026-03-10', 'N', 1, 1)"));
    // The station's sale is built again in each round, so the second refusal comes from the
    // appointment being sold already and not from an empty sale.
    for (int i = 0; i < 2; ++i) {
        qvrtest::abrirVenda(Banco(), 1, kHojeOrders, QStringLiteral("V"), {{101, "1", "10.00", "10.00"}});
        // Ties the sale to the appointment directly in the working table; this code is what the
        // posting checks and carries into vendas1.
        Executar(QStringLiteral("UPDATE %1 SET codigo_agenda = %2").arg(t.vendas1).arg(n));
        const auto r = UFuncoesVendas::Lancar(Banco(), qvrtest::pedidoEstacao1(nullptr));
        EXPECT_EQ(r.lancado, i == 0) << r.mensagem.toStdString();
    }
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM vendas1 WHERE codigo_agenda = %1").arg(n)), 1);
    // No answer is queued: once a sale is linked, the start ends in a warning and returns false.
    EXPECT_FALSE(IniciarVendaAgenda(Banco(), n, 1, amb));
    EXPECT_TRUE(caixas.last().text.startsWith(QStringLiteral("Já existe uma venda vinculada a esse agendamento.")));
    orders::AbridorDaVenda() = antes;
}

}  // namespace teste_agenda

namespace teste_agenda {

// Gives the tests below a second station on a connection of its own. It is opened on first use and
// found by name afterwards, since adding a connection under a name already in use would replace
// the earlier one.
QSqlDatabase SegundaEstacao()
{
    const QString nome = QStringLiteral("agenda_segunda_estacao");
    if (QSqlDatabase::contains(nome)) return QSqlDatabase::database(nome);
    return qvrtest::openConnection(nome);
}

// Both stations show 10:00 free; the first books ANA, the second types BETO into the same slot: the
// second is told who holds it and ANA's appointment stays.
TEST_F(Agenda, TwoStationsBookingOneSlotOneWins)
{
    AbrirDia(Banco(), 1, QStringLiteral("JOAO"), kTerca, 60, 1);
    const int slot = Contar(QStringLiteral("SELECT codigo FROM agenda WHERE hora = '10:00' AND data = '2026-03-10'"));
    // The last argument is the customer code the station's view showed in the slot, 0 for free.
    // The booking goes through only if the row still matches it.
    ASSERT_TRUE(DefinirCliente(Banco(), slot, 1, kAutor, 0));
    try {
        // This view is out of date: it says 0 while the row holds customer 1. The exception names
        // the holder, so the clerk knows why the slot is gone.
        DefinirCliente(SegundaEstacao(), slot, 2, kAutor, 0);
        ADD_FAILURE() << "the taken slot was booked again";
    } catch (const EAgenda& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()),
                  QStringLiteral("O horário das 10:00 já está agendado para ANA por outra estação: escolha outro horário."));
    }
    // Read through the second station's connection, to show that ANA's booking is stored and
    // visible there.
    EXPECT_EQ(Texto(QStringLiteral("SELECT codigo_cliente || ':' || nome_cliente FROM agenda WHERE codigo = %1").arg(slot),
                    SegundaEstacao()),
              QStringLiteral("1:ANA"));
    // the view read again shows ANA: changing it to BETO on purpose is the desk's choice
    EXPECT_TRUE(DefinirCliente(SegundaEstacao(), slot, 2, kAutor, 1));
    EXPECT_EQ(Texto(QStringLiteral("SELECT nome_cliente FROM agenda WHERE codigo = %1").arg(slot)), QStringLiteral("BETO"));
    // a blocked slot is not booked from a view that showed it free
    const int onze = Contar(QStringLiteral("SELECT codigo FROM agenda WHERE hora = '11:00' AND data = '2026-03-10'"));
    AlternarBloqueio(Banco(), onze, kAutor);
    // A blocked slot has no customer code, so comparing codes alone would take it for free; the
    // block has to be checked as well.
    EXPECT_THROW(DefinirCliente(SegundaEstacao(), onze, 1, kAutor, 0), EAgenda);
    EXPECT_EQ(Linha(Banco(), onze)->nomeCliente, kBloqueado);
    // clearing the slot as shown lifts the block
    EXPECT_TRUE(DefinirCliente(SegundaEstacao(), onze, 0, kAutor, 0));
    // Customer 0 means clear the slot. With 0 also as the state shown, the block is lifted,
    // although the same shown state was refused when it came with a customer.
    EXPECT_TRUE(Linha(Banco(), onze)->nomeCliente.isEmpty());
}

// Rebooking moves the appointment to the new slot (made when its day has none yet) and frees the
// old one; a slot held by another appointment is refused naming who holds it, nothing moved.
// The appointment's lines open at two stations: the second deletes a line while the first types a
// code or a quantity into it. The first is told the line is gone (not that the product or service
// does not exist, which sent the clerk looking for a code that stands in the registry), nothing
// written.
TEST_F(Agenda, ACodeOrQuantityTypedIntoALineDeletedAtAnotherStationIsSaidAsSuch)
{
    const int n = NovaLinha(Banco(), 1, QStringLiteral("JOAO"), kTerca, kAutor);
    platform::ScriptedMessageBox caixas;
    const QString kSumiu = QStringLiteral("A linha do agendamento não existe mais: foi excluída em outra estação. Os "
                                          "produtos e serviços foram lidos de novo, confira.");
    // Two objects over the same appointment, each on its own connection: primeira has no notice of
    // what segunda deletes until it tries to write.
    ProdutosAgenda primeira(Banco(), n, 1);
    ProdutosAgenda segunda(SegundaEstacao(), n, 1);
    // The four ways of typing into a line, each taking the line's pk. They run on primeira, the
    // station whose line has gone.
    const std::pair<const char*, std::function<bool(int)>> casos[] = {
        {"produto", [&](int pk) { return primeira.Produto(pk, QStringLiteral("101")); }},
        {"qtd do produto", [&](int pk) { return primeira.QuantidadeProduto(pk, QStringLiteral("2")); }},
        {"serviço", [&](int pk) { return primeira.Servico(pk, QStringLiteral("1")); }},
        {"qtd do serviço", [&](int pk) { return primeira.QuantidadeServico(pk, QStringLiteral("2")); }},
    };
    for (const auto& [nome, digitar] : casos) {
        // Both service names contain 'servi' and neither product name does, so the case's name
        // decides which kind of line is made and deleted. Renaming a case can change what it
        // tests.
        const bool servico = QString::fromUtf8(nome).contains(QStringLiteral("servi"));
        const int pk = servico ? primeira.NovoServico() : primeira.NovoProduto();
        // The deletion has to come between the creation of the line and the typing; that gap is
        // the situation being tested.
        servico ? segunda.ExcluirServico(pk) : segunda.ExcluirProduto(pk);
        EXPECT_FALSE(digitar(pk)) << nome;
        EXPECT_EQ(caixas.last().text, kSumiu) << nome;
        // Zero lines in the two tables together: typing into the missing line must not bring it
        // back as a new one.
        EXPECT_EQ(Texto(QStringLiteral("SELECT (SELECT count(*) FROM tab_produtos_agenda) + (SELECT count(*) FROM "
                                       "tab_servicos_agenda)")),
                  QStringLiteral("0"))
            << nome;
    }
}

TEST_F(Agenda, RebookingMovesTheAppointmentAndRefusesATakenSlot)
{
    AbrirDia(Banco(), 1, QStringLiteral("JOAO"), kTerca, 60, 1);
    // Finds the code of JOAO's row at that date and hour. It relies on days made with one row per
    // slot, where there is a single match.
    const auto slot = [](const char* data, const char* hora) {
        return Contar(QStringLiteral("SELECT codigo FROM agenda WHERE codigo_vendedor = 1 AND hora = '%1' AND data = '%2'")
                          .arg(QLatin1String(hora), QLatin1String(data)));
    };
    const int dez = slot("2026-03-10", "10:00");
    DefinirCliente(Banco(), dez, 1, kAutor);
    // Status 2 is there to be replaced: the moved appointment must arrive with the rebooked
    // status, not with this one.
    GravarCampos(Banco(), dez, {{"codigo_status", QStringLiteral("2")}}, kAutor);
    const int catorze = slot("2026-03-10", "14:00");
    DefinirCliente(Banco(), catorze, 2, kAutor);
    try {
        // The 60 and 1 are the interval and the rows per slot, needed only if the target day has
        // to be made. Here the day exists and 14:00 is BETO's.
        Remarcar(SegundaEstacao(), dez, kTerca, QTime(14, 0), 60, 1, kAutor);
        ADD_FAILURE() << "moved onto a taken slot";
    } catch (const EAgenda& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()),
                  QStringLiteral("O horário das 14:00 de 10/03/2026 já está agendado para BETO: escolha outro horário."));
    }
    EXPECT_EQ(Texto(QStringLiteral("SELECT nome_cliente FROM agenda WHERE codigo = %1").arg(dez)), QStringLiteral("ANA"));
    // 11 March has no slots yet, so Remarcar makes the day and then moves the appointment into its
    // 09:00. It returns the code of the new row, as appointments move between rows and a row keeps
    // its own hour.
    const int novo = Remarcar(SegundaEstacao(), dez, kTerca.addDays(1), QTime(9, 0), 60, 1, kAutor);
    EXPECT_EQ(novo, slot("2026-03-11", "09:00"));
    EXPECT_EQ(Texto(QStringLiteral("SELECT codigo_cliente || ':' || nome_cliente || ':' || codigo_status || ':' || obs FROM "
                                   "agenda WHERE codigo = %1")
                        .arg(novo)),
              QStringLiteral("1:ANA:4:REMARCADO"));  // "Remarcado 1" of the status table
    // The old slot stays in the agenda as a free row: name and status are null again, so it can be
    // booked at once.
    EXPECT_EQ(Texto(QStringLiteral("SELECT COALESCE(nome_cliente, '-') || ':' || COALESCE(codigo_status::text, '-') FROM "
                                   "agenda WHERE codigo = %1")
                        .arg(dez)),
              QStringLiteral("-:-"));
}

// An appointment with its products and services, and the sale made of it, rebooked: they go with it
// to the new slot. The new slot is sold once (a second sale refused), the old one, booked for
// another customer, carries neither the first one's lines into that sale nor its refusal.
TEST_F(Agenda, RebookingTakesTheAppointmentsLinesAndSaleAlong)
{
    AbrirDia(Banco(), 1, QStringLiteral("JOAO"), kTerca, 60, 1);
    const int dez = Contar(QStringLiteral("SELECT codigo FROM agenda WHERE hora = '10:00' AND data = '2026-03-10'"));
    DefinirCliente(Banco(), dez, 1, kAutor);
    ProdutosAgenda linhas(Banco(), dez, 1);
    // The inner call creates an empty line and returns its pk, and the outer one puts the product
    // into it. The same goes for the service below.
    ASSERT_TRUE(linhas.Produto(linhas.NovoProduto(), QStringLiteral("101")));
    ASSERT_TRUE(linhas.Servico(linhas.NovoServico(), QStringLiteral("1")));
    const UFuncoesVendas::TabelasVenda t(1);
    ASSERT_TRUE(UFuncoesVendas::CriarTabelas(t, Banco()).isEmpty());
    Executar(QStringLiteral("DELETE FROM caixa; INSERT INTO caixa (numero, data, fechado, estacao, turno) VALUES (1, "
                            "'2026-03-10', 'N', 1, 1)"));
    qvrtest::abrirVenda(Banco(), 1, kHojeOrders, QStringLiteral("V"), {{101, "1", "10.00", "10.00"}});
    // The sale has to carry the appointment's code before it is posted, so that vendas1 keeps the
    // link that Remarcar later moves.
    Executar(QStringLiteral("UPDATE %1 SET codigo_agenda = %2").arg(t.vendas1).arg(dez));
    platform::ScriptedMessageBox caixas;
    const auto r = UFuncoesVendas::Lancar(Banco(), qvrtest::pedidoEstacao1(nullptr));
    ASSERT_TRUE(r.lancado) << r.mensagem.toStdString();

    const int novo = Remarcar(SegundaEstacao(), dez, kTerca.addDays(1), QTime(9, 0), 60, 1, kAutor);
    // Gives products:services:sales tied to a slot. 1:1:1 turning up at the new code and 0:0:0 at
    // the old one shows that they were moved and not copied.
    const auto onde = [&](int codigo) {
        return Texto(QStringLiteral("SELECT (SELECT count(*) FROM tab_produtos_agenda WHERE codigo_agenda = %1) || ':' || "
                                    "(SELECT count(*) FROM tab_servicos_agenda WHERE codigo_agenda = %1) || ':' || "
                                    "(SELECT count(*) FROM vendas1 WHERE codigo_agenda = %1)")
                         .arg(codigo));
    };
    EXPECT_EQ(onde(novo), QStringLiteral("1:1:1"));
    EXPECT_EQ(onde(dez), QStringLiteral("0:0:0"));

    std::vector<orders::OrigemVenda> abertas;
    const orders::AbridorVenda antes = orders::AbridorDaVenda();
    orders::AbridorDaVenda() = [&](const orders::OrigemVenda& o) {
        abertas.push_back(o);
        return true;
    };
    AmbienteVendaAgenda amb;
    amb.caixaAberto = [] { return true; };
    amb.telaVendaAberta = [] { return false; };
    // The bar on a second sale follows the appointment: the new slot is refused although nothing
    // was ever posted from it.
    EXPECT_FALSE(IniciarVendaAgenda(Banco(), novo, 1, amb));
    EXPECT_TRUE(caixas.last().text.startsWith(QStringLiteral("Já existe uma venda vinculada a esse agendamento.")));
    // The old slot accepts BETO with 0 as the state shown, which confirms that the move left it
    // free.
    DefinirCliente(Banco(), dez, 2, kAutor, 0);
    caixas.answer(true);
    // The old row's code is the one the posted sale first carried. Starting a sale from it works
    // only because that link went away with ANA's appointment.
    EXPECT_TRUE(IniciarVendaAgenda(Banco(), dez, 1, amb)) << caixas.last().text.toStdString();
    ASSERT_EQ(abertas.size(), 1u);
    EXPECT_EQ(abertas[0].codigoAgenda, dez);
    orders::AbridorDaVenda() = antes;
}

// The connection falls as a booking's and a rebooking's commit is answered, the server having
// committed: each is found done (not refused as another station's slot, nor as nothing to move),
// and the appointment stands once, in its new slot.
TEST_F(Agenda, ABookingWhoseCommitsAnswerIsLostIsFoundDone)
{
    AbrirDia(Banco(), 1, QStringLiteral("JOAO"), kTerca, 60, 1);
    const auto slot = [](const char* hora) {
        return Contar(QStringLiteral("SELECT codigo FROM agenda WHERE codigo_vendedor = 1 AND hora = '%1' AND data = "
                                     "'2026-03-10'")
                          .arg(QLatin1String(hora)));
    };
    const int dez = slot("10:00");
    qvrtest::ProxyCommit proxy;
    // db goes through the proxy, while slot() and Banco() do not. Lookups made between arming the
    // cut and the tested call therefore do not use it up.
    proxy.ComConexao(QStringLiteral("agenda_cortada"), [&](QSqlDatabase db) {
        // Arms one cut only, so it is repeated before each call that is to lose its answer.
        proxy.CortarProximoCommit();
        bool ok = false;
        EXPECT_NO_THROW(ok = DefinirCliente(db, dez, 1, kAutor, 0));
        EXPECT_TRUE(ok);
        // Without this count the test could pass with the connection never cut; each later count
        // has the same purpose.
        EXPECT_EQ(proxy.Cortes(), 1);
        EXPECT_EQ(Texto(QStringLiteral("SELECT codigo_cliente || ':' || nome_cliente FROM agenda WHERE codigo = %1").arg(dez)),
                  QStringLiteral("1:ANA"));

        proxy.CortarProximoCommit();
        int novo = 0;
        EXPECT_NO_THROW(novo = Remarcar(db, dez, kTerca, QTime(15, 0), 60, 1, kAutor));
        EXPECT_EQ(proxy.Cortes(), 2);
        EXPECT_EQ(novo, slot("15:00"));
        // ANA has to appear once and at 15:00. A second row would mean that the retry booked
        // again, and a 10:00 that the old slot was not freed.
        EXPECT_EQ(Texto(QStringLiteral("SELECT string_agg(hora::text || ':' || nome_cliente, ',') FROM agenda WHERE "
                                       "codigo_cliente IS NOT NULL")),
                  QStringLiteral("15:00:00:ANA"));

        // the block toggled once (not lifted again by a second try), a note, a new row made once
        const int onze = slot("11:00");
        // Taken before the new row is made, so the check below can tell one added row from two.
        const int linhas = ContarDia(1, kTerca);
        proxy.CortarProximoCommit();
        EXPECT_NO_THROW(AlternarBloqueio(db, onze, kAutor));
        proxy.CortarProximoCommit();
        EXPECT_NO_THROW(GravarCampos(db, onze, {{"obs", QStringLiteral("FERIAS")}, {"codigo_status", std::nullopt}}, kAutor));
        proxy.CortarProximoCommit();
        EXPECT_NO_THROW(MarcarRemarcado(db, slot("12:00"), kAutor));
        EXPECT_EQ(Linha(Banco(), slot("12:00"))->obs, QStringLiteral("REMARCADO"));
        proxy.CortarProximoCommit();
        int nova = 0;
        EXPECT_NO_THROW(nova = NovaLinha(db, 1, QStringLiteral("JOAO"), kTerca, kAutor));
        // the window's block, by the state it showed
        proxy.CortarProximoCommit();
        // The last argument is the state the window showed, here not blocked. The call then aims
        // at a fixed result, and repeating it after a lost answer cannot flip the slot back.
        EXPECT_NO_THROW(AlternarBloqueio(db, slot("13:00"), kAutor, false));
        EXPECT_EQ(Linha(Banco(), slot("13:00"))->nomeCliente, kBloqueado);
        // Two cuts from before plus five here: block, note, rebooked mark, new row and the
        // window's block.
        EXPECT_EQ(proxy.Cortes(), 7);
        // A retry that simply toggled again would have emptied this name.
        EXPECT_EQ(Linha(Banco(), onze)->nomeCliente, kBloqueado);
        EXPECT_EQ(Linha(Banco(), onze)->obs, QStringLiteral("FERIAS"));
        EXPECT_GT(nova, 0);
        EXPECT_EQ(ContarDia(1, kTerca), linhas + 1);

        // the appointment repeated on the next two Tuesdays, once
        const auto alvos = AlvosRepeticao(db, novo, kTerca.addDays(14));
        ASSERT_EQ(alvos.size(), 2u);
        proxy.CortarProximoCommit();
        int escritas = 0;
        EXPECT_NO_THROW(escritas = Repetir(db, novo, alvos, kAutor));
        EXPECT_EQ(proxy.Cortes(), 8);
        EXPECT_EQ(escritas, 2);
        // The appointment itself and its two copies; five would mean that the retry wrote both
        // weeks again.
        EXPECT_EQ(Contar(QStringLiteral("SELECT count(*) FROM agenda WHERE codigo_cliente = 1")), 3);
    });
}

// With no screen the appointment's products, its sale and its sheet tell and ask through the
// interlocutor given; the discard of the station's open sale defaults to No.
TEST_F(Agenda, SemTelaTudoPassaPeloInterlocutor)
{
    const int n = NovaLinha(Banco(), 1, QStringLiteral("JOAO"), kTerca, kAutor);
    std::vector<orders::OrigemVenda> abertas;
    const orders::AbridorVenda antes = orders::AbridorDaVenda();
    orders::AbridorDaVenda() = [&](const orders::OrigemVenda& o) {
        abertas.push_back(o);
        return true;
    };
    const UFuncoesVendas::TabelasVenda t(1);
    ASSERT_TRUE(UFuncoesVendas::CriarTabelas(t, Banco()).isEmpty());
    qvrtest::abrirVenda(Banco(), 1, kHojeOrders, QStringLiteral("V"), {{101, "1", "10.00", "10.00"}});
    AmbienteVendaAgenda amb;
    amb.caixaAberto = [] { return true; };
    bool telaAberta = true;
    amb.telaVendaAberta = [&] { return telaAberta; };
    const auto sn = [](bool b) { return b ? QStringLiteral("sim") : QStringLiteral("não"); };
    // Tries to start the sale and sums up the outcome in three parts: started or not, lines left
    // in the station's open sale, and openings so far. 'sim 0 1' means started, old sale emptied,
    // one opening.
    const auto venda = [&](platform::Interlocutor& q) {
        const bool iniciada = IniciarVendaAgenda(Banco(), n, 1, amb, q);
        return sn(iniciada) + u' ' + Texto(QStringLiteral("SELECT COUNT(*) FROM %1").arg(t.vendas2)) + u' ' +
               QString::number(abertas.size());
    };
    // The two questions in the order they are asked. The prefix tells the kind of message, and the
    // text has to match to the letter, double space included.
    const QString iniciar = QStringLiteral("pergunta:Deseja iniciar uma  nova venda a partir desse agendamento?");
    const QString descartar = QStringLiteral("pergunta:Existe uma venda em andamento nesta estação, que será descartada para "
                                             "iniciar a do agendamento. Deseja continuar?");
    // Each case gives a name, the queued answers, the action, the expected result and the expected
    // messages in order. The sale cases share telaAberta and the open sale, so they depend on
    // running in this order: the line that two refusals leave in place is the one the accepted
    // discard removes.
    ConferirCasos({
        {"códigos e quantidade recusados", {}, [&](platform::Interlocutor& q) {
             ProdutosAgenda p(Banco(), n, 1);
             // From here on the refusals go to q instead of a message box, which is how the case
             // can list them.
             p.usarInterlocutor(q);
             const int pk = p.NovoProduto();
             const int s = p.NovoServico();
             const bool produto = p.Produto(pk, QStringLiteral("555"));
             const bool servico = p.Servico(s, QStringLiteral("abc"));
             const bool qtd = p.QuantidadeProduto(pk, QStringLiteral("1,5"));
             return sn(produto) + u' ' + sn(servico) + u' ' + sn(qtd);
         }, QStringLiteral("não não não"),
         {QStringLiteral("aviso:Produto não encontrado"), QStringLiteral("aviso:Serviço não encontrado"),
          QStringLiteral("alerta:Informe a quantidade em unidades inteiras (por exemplo 1, 2 ou 3).")}},
        {"tela de vendas aberta", {}, venda, QStringLiteral("não 1 0"),
         {QStringLiteral("alerta:A tela de vendas está aberta nesta estação: conclua ou feche a venda em andamento antes de "
                         "iniciar a venda do agendamento.")}},
        {"venda em andamento, Não por padrão", {true}, [&](platform::Interlocutor& q) {
             // Closes the sale screen for this case and the next. Only one yes is queued, so the
             // question about discarding falls to its default, No, and the line survives.
             telaAberta = false;
             return venda(q);
         }, QStringLiteral("não 1 0"), {iniciar, descartar}},
        {"venda em andamento descartada", {true, true}, venda, QStringLiteral("sim 0 1"), {iniciar, descartar}},
        {"ficha sem arquivo", {}, [&](platform::Interlocutor& q) {
             // Stands in for the output dialog and picks a file without naming one. The sheet is
             // then not printed, the result is false and the error reaches q.
             report::HostSaidaRoteiro host;
             host.destino = report::Destino::Arquivo;
             return sn(ImprimirFichaAtendimento(Banco(), n, 1, kTerca, q));
         }, QStringLiteral("não"), {QStringLiteral("erro:Arquivo não informado")}},
    });
    // Puts the program's opener back, as the replacement refers to the local vector abertas, which
    // ends with this test.
    orders::AbridorDaVenda() = antes;
}

}  // namespace teste_agenda
