// The text prints of a sale as bytes: the receipt (cash and credit, promissory note, tickets,
// exchange voucher, address and notes wrapping, payment labels), the optical order, the delivery
// list and the return slip; golden files for whole documents, lines for the edges.
#include "apoio_impressao.h"

#include "platform/interlocutor.h"
#include "sales/print/impressos_extras.h"
#include "sales/print/recibo_texto.h"

#include <QDir>
#include <QFile>

using namespace printtest;
using namespace UFuncoesVendas;
using texto::Escritas;

namespace {

// Registered while globals are initialised, ahead of RUN_ALL_TESTS, so the environment's set-up
// runs before the first test. GoogleTest takes ownership of the object and deletes it; the
// constant is there just to have an initialiser run.
const auto* const kAmbienteImpressos = ::testing::AddGlobalTestEnvironment(new Ambiente);

// The document equals the golden file (QVR_ATUALIZAR_GOLDEN=1 rewrites it).
void confere(const char* nome, const QByteArray& dados)
{
    // The ASSERT macros return from the function they stand in, so confere has to be void, and a
    // failure here ends confere but not the test that called it. The path hangs on QVR_SOURCE_DIR,
    // not on the directory the tests are started from.
    QFile f(QDir(qEnvironmentVariable("QVR_SOURCE_DIR")).filePath(s("tests/sales/print/golden/") + s(nome)));
    // In this mode nothing is compared: the file is truncated, written and the check passes with
    // whatever bytes came out, so the changed golden files have to be read before they are kept.
    if (qEnvironmentVariable("QVR_ATUALIZAR_GOLDEN") == QLatin1String("1")) {
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(dados);
        return;
    }
    // Opened without QIODevice::Text, as in the writing branch, so \r\n and the control bytes are
    // compared exactly as the printer would get them.
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << nome;
    EXPECT_EQ(f.readAll(), dados) << nome;
}

// The base sale: 3 x 10.00 = 30.00, paid with 50.00 and 20.00 of change. It is returned by value,
// so a test may alter its copy. The sale's hour, 14:00:00, differs from the 14:30:05 expected from
// kAgora, which shows which of the two clocks a printed line uses.
DadosVenda vendaVista()
{
    DadosVenda d;
    d.venda = linha({{"numero", "42"}, {"tipo", "V"}, {"documento", "42"}, {"emissao", "2026-03-10"}, {"hora", "14:00:00"},
                     {"codigo_vendedor", "3"}, {"nome_vendedor", "JOAO "}, {"codigo_cliente", "1"}, {"nome_cliente", "ANA"},
                     {"sub_total", "30.00"}, {"desconto", "0"}, {"juros", "0"}, {"total", "30.00"}, {"dinheiro", "50.00"},
                     {"troco", "20.00"}, {"cartao", "0"}, {"descricao_outros", "Outros"}, {"sequencia_dia", "7"}});
    // Quantities and prices carry the long decimals of stored values; the print has to shorten
    // them, 10.00000 to 10,00 and 3.0000000 to 3.
    d.itens = {linha({{"codigo_produto", "7"}, {"nome_produto", "ARROZ 5KG"}, {"valor_un", "10.00000"},
                      {"qtd", "3.0000000"}, {"desconto", "0"}, {"valor_total", "30.00"}, {"num_item", "1"}})};
    d.numeroCaixa = 5;
    return d;
}

// The cash sale turned into credit: 150.00 in two instalments, 50 due on the day of the sale and
// 100 a month later, with cash and change at zero.
DadosVenda vendaPrazo()
{
    DadosVenda d = vendaVista();
    d.venda.Definir(s("tipo"), s("P")).Definir(s("total"), s("150.00")).Definir(s("sub_total"), s("150.00"));
    d.venda.Definir(s("dinheiro"), s("0")).Definir(s("troco"), s("0")).Definir(s("cpf_cnpj_cliente"), s("123.456.789-00"));
    d.parcelas = {linha({{"vencimento", "2026-03-10"}, {"valor", "50"}}), linha({{"vencimento", "2026-04-10"}, {"valor", "100"}})};
    // The same instalments in reverse, so the order tells which list a print has read: number 1 is
    // 50 on 10/03 in parcelas and 100 on 10/04 here. Needs parcelas filled first.
    d.parcelasBanco = {d.parcelas[1], d.parcelas[0]};
    // The spaces around the CPF are deliberate input: the note's line is expected without them.
    d.cliente = linha({{"pessoa", "F"}, {"cpf", " 123.456.789-00 "}});
    d.debito = Currency::fromInt(250);
    return d;
}

// Gives the same answer to every question without looking at its text. The flag is captured by
// value, so the callback stays valid after this function returns.
Pergunta responde(bool sim) { return [sim](const QString&) { return sim; }; }

// Counts writes by prefix, which lets a test look for a label without spelling out the amount or
// the padding after it.
int conta(const Escritas& e, const QByteArray& inicio)
{
    int n = 0;
    for (const QByteArray& w : e) n += w.startsWith(inicio) ? 1 : 0;
    return n;
}

// Position of the first write equal to w, or e.size() when there is none. Callers assert that it
// is below the size before they read the writes around it.
size_t indice(const Escritas& e, const QByteArray& w) { return size_t(std::find(e.begin(), e.end(), w) - e.begin()); }

}  // namespace

// With "S" the payment lines without an amount are left out; with "N" the same sale prints them as
// 0,00. Both runs use one sale, so the setting alone makes the difference.
TEST(ReciboTexto, CashSaleByPaymentLinesSetting)
{
    const DadosVenda d = vendaVista();
    const Escritas s1 = ReciboTexto(d, ajustes({{"imprimir_formas_pagto", "S"}}), kAgora, responde(true));
    EXPECT_EQ(s1[0], QByteArray("\x1B\x40", 2));
    EXPECT_TRUE(tem(s1, ln(s("Data: 10/03/2026                  Hora: 14:30:05"))));
    EXPECT_TRUE(tem(s1, ln(s("7             - ARROZ 5KG                       "))));
    EXPECT_TRUE(tem(s1, ln(s("         10,00 x      3 -     0,00 =      30,00"))));
    for (const char* l : {"Sub Total....:          30,00", "Total........:          30,00", "Dinheiro.....:          50,00",
                          "Troco........:          20,00"})
        EXPECT_TRUE(tem(s1, ln(s(l)))) << l;
    EXPECT_EQ(conta(s1, "Desconto"), 0);
    EXPECT_EQ(conta(s1, "Cartao"), 0);
    EXPECT_EQ(s1.back(), QByteArray("\x1B\x6D", 2));
    confere("recibo_vista_formas_S.bin", bytes(s1));

    const Escritas n = ReciboTexto(d, ajustes({{"imprimir_formas_pagto", "N"}}), kAgora, responde(true));
    for (const char* l : {"Desconto.....:           0,00", "Cartao.......:           0,00", "PIX..........:           0,00",
                          "Outros.......:           0,00", "Acrescimo....:           0,00"})
        EXPECT_TRUE(tem(n, ln(s(l)))) << l;
    confere("recibo_vista_formas_N.bin", bytes(n));
}

TEST(ReciboTexto, CreditSaleWithPromissoryNoteAndPaperCut)
{
    // Raw bytes, since the mark after the number is A7 here and BA in the optical order. A hex
    // escape swallows every hex digit that follows, so the character after it must not be one; the
    // hyphen ends it.
    const QByteArray parcela = QByteArray("   1\xA7-  10/03/2026  --->           50,00(ENTRADA PAGA)\r\n");
    const QByteArray corte("\x1B\x6D", 2);
    for (const char* cortar : {"S", "N"}) {
        SCOPED_TRACE(cortar);
        const Escritas e = ReciboTexto(vendaPrazo(),
                                       ajustes({{"cortar_papel", cortar}, {"imprimir_promissoria_generica", "S"},
                                                {"imprimir_total_devedor", "true"}}),
                                       kAgora, responde(true));
        EXPECT_EQ(conta(e, parcela), 2);  // the totals and the note
        EXPECT_TRUE(tem(e, ln(s("Total debitos --------->                  250,00"))));
        const size_t nota = indice(e, ln(s("     Nota promissoria - Emissao: 10/03/2026     ")));
        ASSERT_LT(nota, e.size());
        // Offsets count writes back from the note's title, not printed lines: the cut at -3, with
        // line breaks checked at -4 and -7. One more write between the totals and the title shifts
        // them all.
        const bool cortou = e[nota - 3] == corte && e[nota - 4] == "\r\n" && e[nota - 7] == "\r\n";
        // Checked both ways: "S" must give the whole sequence and "N" must not.
        EXPECT_EQ(cortou, *cortar == 'S');
        EXPECT_TRUE(tem(e, ln(s("     CPF: 123.456.789-00"))));
        confere(*cortar == 'S' ? "recibo_prazo_corte.bin" : "recibo_prazo.bin", bytes(e));
    }
    // asked and declined: no note; no CPF or CNPJ: the document line shows the sale's document
    DadosVenda d = vendaPrazo();
    // With no CPF in the client's row the note falls back on cpf_cnpj_cliente of the sale, set in
    // vendaPrazo.
    d.cliente = linha({{"pessoa", "F"}});
    const Escritas sem = ReciboTexto(d, ajustes({{"imprimir_promissoria_generica", "S"}, {"perguntar_gerar_nota_promissoria", "true"}}),
                                     kAgora, responde(false));
    EXPECT_EQ(conta(sem, "     Nota promissoria"), 0);
    const Escritas doc = ReciboTexto(d, ajustes({{"imprimir_promissoria_generica", "S"}}), kAgora, responde(true));
    EXPECT_TRUE(tem(doc, ln(s("     N§ Documento: 123.456.789-00"))));
}

TEST(ReciboTexto, AddressNotesMessagesAndOtherLabel)
{
    AjustesImpressao a = ajustes({{"mensagem5", ""}});
    a.caixa.Definir(s("extrato_cliente"), s("I"));
    const QString longa = QString(277, u'M');
    a.venda.Definir(s("mensagem5"), longa);
    // The fixed tail ", 1, B, C - SP, 1" has 17 characters, so 21 + 17 = 38 and 22 + 17 = 39.
    // "Endereco: " takes 10 of the 48 columns and leaves 38: the first size just fits, the second
    // is one over.
    for (int tamanho : {21, 22}) {  // an address text of 38 and of 39 characters
        SCOPED_TRACE(tamanho);
        DadosVenda d = vendaVista();
        d.cliente = linha({{"numero", "1"}, {"bairro", "B"}, {"nome_cidade", "C"}, {"nome_estado", "SP"}, {"cep", "1"},
                           {"telefone", "99"}});
        d.cliente.Definir(s("endereco"), QString(tamanho, u'R'));
        // 60 characters, which must break at column 48: the a's fill one line and the b's go to
        // the next.
        d.venda.Definir(s("obs1"), QString(48, u'a') + QString(12, u'b')).Definir(s("obs3"), s("TERCEIRA"));
        const Escritas e = ReciboTexto(d, a, kAgora, responde(true));
        // left(38 - tamanho) keeps what fits of the tail: all 17 characters for 21, but 16 for 22,
        // where the final "1" falls to a line of its own.
        const size_t end = indice(e, ln(funcoes::TextoAEsquerda(s("Endereco: ") + QString(tamanho, u'R') + s(", 1, B, C - SP, 1").left(38 - tamanho), 48)));
        ASSERT_LT(end, e.size());
        // When the address fits, the telephone follows at once, with no blank continuation line
        // between them.
        if (tamanho == 21) EXPECT_EQ(e[end + 1], ln(funcoes::TextoAEsquerda(s("Telefone: 99"), 48)));
        else EXPECT_EQ(e[end + 1], ln(s("1") + QString(47, u' ')));
        const size_t obs = indice(e, ln(QString(48, u'a')));
        ASSERT_LT(obs, e.size());
        EXPECT_EQ(e[obs + 1], ln(QString(12, u'b') + QString(36, u' ')));
        EXPECT_EQ(e[obs + 2], ln(QString(48, u' ')));  // OBS2 empty
        EXPECT_TRUE(tem(e, ln(longa)));                 // a message over 256 bytes goes whole
    }
    // Short names are dotted to 13 characters and closed with ": ", 15 in all. One of 14 has no
    // room for that and gets a single space; one of 20 stays whole and goes past the column.
    struct {
        const char* descricao;
        const char* rotulo;
    } casos[] = {{"Outros", "Outros.......: "},
                 {"CREDIARIO X", "CREDIARIO X..: "},
                 {"VALE ALIMENTAC", "VALE ALIMENTAC "},
                 {"VALE REFEICAO EMPRES", "VALE REFEICAO EMPRES"}};
    for (const auto& c : casos) EXPECT_EQ(texto::RotuloOutros(s(c.descricao)), s(c.rotulo)) << c.descricao;
}

TEST(ReciboTexto, TicketsPerWholeUnitAndExchangeVoucher)
{
    DadosVenda d = vendaVista();
    // A ticket is printed per whole unit: 3 gives three, 0.5 gives none.
    d.tickets = {linha({{"num_item", "1"}, {"nome_produto", "PASTEL "}, {"qtd", "3"}}),
                 linha({{"num_item", "2"}, {"nome_produto", "SUCO"}, {"qtd", "0.5"}})};
    const AjustesImpressao a = ajustes({{"imprimir_vale_troca", "S"}, {"pergunta_vale_troca", "true"}});
    // Declining drops the exchange voucher alone; the tickets still come out.
    const Escritas nao = ReciboTexto(d, a, kAgora, responde(false));
    EXPECT_EQ(conta(nao, "TICKET "), 3);
    // In 5-42-1-k, 5 is numeroCaixa, 42 the sale, 1 the item's num_item and k counts the units.
    // The text is padded to 80 columns here, not to 48.
    for (int k = 1; k <= 3; ++k)
        EXPECT_TRUE(tem(nao, ln(funcoes::TextoAEsquerda(s("TICKET 5-42-1-%1   10/03/2026 14:30:05").arg(k), 80))));
    EXPECT_TRUE(tem(nao, ln(s("                   1 x PASTEL                   "))));
    EXPECT_EQ(conta(nao, "1 x SUCO"), 0);
    EXPECT_EQ(conta(nao, "                   VALE TROCA"), 0);
    const Escritas sim = ReciboTexto(d, a, kAgora, responde(true));
    EXPECT_TRUE(tem(sim, ln(s("                   VALE TROCA                   "))));
    // The voucher carries the sale's own hour, 14:00:00, while the tickets carry the time of
    // printing.
    EXPECT_TRUE(tem(sim, ln(s("Documento: 42   -  10/03/2026 14:00:00"))));
    confere("recibo_tickets_vale.bin", bytes(sim));
}

TEST(PedidoOtica, CashAndCreditOrders)
{
    DadosVenda v = vendaVista();
    v.venda.Definir(s("dinheiro"), s("30")).Definir(s("troco"), s("0"));
    const Escritas e = PedidoOtica(v, ajustes({{"mensagem1", "VOLTE SEMPRE"}}), kAgora);
    // The lines after the total are checked by position, so their order counts as well as their
    // text. A change of zero is still printed here.
    const size_t total = indice(e, ln(s("Total........:          30,00")));
    ASSERT_LT(total, e.size());
    EXPECT_EQ(e[total + 1], ln(s("Dinheiro.....:          30,00")));
    EXPECT_EQ(e[total + 2], ln(s("Troco........:           0,00")));
    EXPECT_EQ(e[total + 3], ln(s("Total ----------------->           30,00")));
    EXPECT_TRUE(tem(e, ln(s("OS nº: 42                Emissão: 10/03/2026    "))));
    EXPECT_TRUE(tem(e, QByteArray("\x1B\x77", 2)));
    confere("otica_vista.bin", bytes(e));

    const Escritas p = PedidoOtica(vendaPrazo(), ajustes(), kAgora);
    // The paid mark goes with the instalment due on the sale's date, not with the first place: in
    // the note's stored order 10/04 is number 1 and has no mark. The \r\n closing each expected
    // text proves that nothing follows the amount.
    const QByteArray primeira("  1\xBA -  10/03/2026  --->           50,00(ENTRADA PAGA)\r\n");
    const QByteArray segunda("  2\xBA -  10/04/2026  --->          100,00\r\n");
    EXPECT_EQ(conta(p, primeira), 1);
    EXPECT_EQ(conta(p, QByteArray("  1\xBA -  10/04/2026  --->          100,00\r\n")), 1);  // the note, in stored order
    EXPECT_EQ(conta(p, segunda), 1);
    confere("otica_prazo.bin", bytes(p));
}

TEST(Romaneio, ItemsToTakeFromTheStockRoom)
{
    const Registro venda = linha({{"nome_vendedor", "JOAO"}});
    // Two rows of the same product stay two lines, 10 and 2,5; they are not added up.
    const std::vector<Registro> linhas = {linha({{"nome", "CIMENTO 50KG"}, {"un", "SC"}, {"qtd", "10"}}),
                                          linha({{"nome", "CIMENTO 50KG"}, {"un", "SC"}, {"qtd", "2.5"}})};
    const Escritas e = Romaneio(venda, linhas, ajustes({{"numero_linhas_pular", "2"}, {"porta", "02 - Compacta"}}), kAgora);
    EXPECT_EQ(e[1], QByteArray("\x1B\x21\x01", 3));
    EXPECT_TRUE(tem(e, ln(s("CIMENTO 50KG                     SC           10"))));
    EXPECT_TRUE(tem(e, ln(s("CIMENTO 50KG                     SC          2,5"))));
    EXPECT_TRUE(tem(e, ln(s("     assinatura"))));
    confere("romaneio.bin", bytes(e));
}

TEST(ComprovanteDevolucao, CreditLineAndFeed)
{
    AjustesImpressao a = ajustes({{"numero_linhas_pular", "0"}});
    a.condicional.Definir(s("porta"), s("03"));
    DadosDevolucao d{42, s("7"), s(" ARROZ 5KG "), Currency()};
    const Escritas sem = ComprovanteDevolucao(d, a);
    EXPECT_EQ(sem[1], QByteArray("\x1B\x21\x09", 3));
    EXPECT_EQ(conta(sem, "           CREDITO"), 0);
    ASSERT_GE(sem.size(), 2u);
    EXPECT_EQ(sem[sem.size() - 2], ln(QString(48, u'-')));
    // Centred in 48 columns: 29 characters leave 19, 9 on the left and 10 on the right.
    EXPECT_TRUE(tem(sem, QByteArray("         NUMERO DA VENDA DEVOLVIDA: 42          ")));  // no line break
    EXPECT_TRUE(tem(sem, ln(s("      7       - ARROZ 5KG                       "))));
    d.creditoVenda = Currency::fromString(u"1234.5");
    const Escritas com = ComprovanteDevolucao(d, a);
    EXPECT_TRUE(tem(com, QByteArray("       CREDITO DE COMPRA GERADO: 1.234,50       ")));
    confere("devolucao.bin", bytes(com));
}

// The slip of a returned item: a reversed return is said to the interlocutor handed (a script here, no
// box at all) and prints nothing; a standing one prints on kind "04" with nothing said. A return
// reversed at the register leaves its row returned and reversed, and the goods returned again on a
// newer row: that standing return prints (it was refused as reversed, its slip never printed).
TEST(ImprimirDevolucao, EstornadaDitaAoInterlocutor)
{
    Impressoras imp;
    produto(9201, "ARROZ 5KG", false);
    struct Caso {
        std::vector<const char*> estornados;  // the item's returned rows, oldest first
        std::vector<QString> alertas;
        size_t jobs;
    };
    const Caso casos[] = {{{"S"}, {s("A Devolução está Estornada!")}, 0}, {{"N"}, {}, 1}, {{"S", "N"}, {}, 1}};
    // The capture is shared by all cases, so the jobs of the previous one must go before this one
    // is counted.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.estornados.size());
        imp.captura.clear();
        // A new sale for each case keeps the returned rows of earlier cases out of the lookup by
        // sale and product.
        const int n = novaVenda({{"np", "P"}, {"tipo", "V"}, {"lancado", "S"}});
        // The amounts differ so the slip shows which rows it counted: in the last case 5,00 is
        // right, while adding the reversed return would give 15,00.
        int credito = 10;  // each return's store credit: 10, then 5
        for (const char* e : c.estornados) {
            item(n, 9201, "1");
            // max(pk) picks the row that item() has just inserted, so this update must run before
            // the next insertion.
            sql(s("UPDATE vendas2 SET devolvido = 'S', estornado = :e, credito_compra_gerado = :c WHERE pk = (SELECT max(pk) "
                  "FROM vendas2 WHERE numero = :n)"),
                {{s(":e"), s(e)}, {s(":c"), credito}, {s(":n"), n}});
            credito = 5;
        }
        platform::InterlocutorRoteiro quem;
        ImprimirDevolucao(conexao(), n, 9201, ajustes({{"impressora", "04"}}), quem);
        EXPECT_EQ(quem.textos(), c.alertas);
        // Equal to the full list above, this proves that whatever was said was an alert and that
        // no question was asked.
        EXPECT_EQ(quem.textos(platform::Interlocutor::Tipo::Alerta), c.alertas);
        EXPECT_EQ(imp.captura.jobs().size(), c.jobs);
        // the credit of the standing returns only: the reversed one's was taken back
        if (c.estornados.size() == 2 && !imp.captura.jobs().empty())
            EXPECT_TRUE(imp.captura.jobs()[0].data.contains("CREDITO DE COMPRA GERADO: 5,00"));
    }
}
