// "Relatórios de Caixa" on one movement fixture (two stations and shifts, a reversed withdrawal,
// posted and unposted cash sales, receipts of accounts, registers of shift 0): the rows of each
// report, the sums of its footer against hand-computed figures, and the empty period.
#include "cash/apoio_caixa.h"
#include "cash/relatorios/relatorio_caixa.h"
#include "cash/relatorios/relatorio_fechamento_caixa.h"
#include "platform/messagebox.h"
#include "platform/report/saida.h"

#include <QComboBox>

using namespace cashtest;

namespace {

// The fixture fills the tables with movements, sales and registers, a test opens a report form
// over them, and confirmarClick sends the finished document to the scripted output, where it is
// read back. This helper gathers the texts of one named band across all pages, in page order, so a
// footer or detail row can be compared as a list of formatted values. Message boxes are captured
// too, which is how the empty period is checked. The expected figures depend on every row inserted
// in SetUp, so changing one there means working the sums out again.
QStringList documentoCaixa(const report::Documento& d, const QString& banda)
{
    QStringList r;
    for (const auto& p : d.paginas) r << p.textosDaBanda(banda);
    return r;
}

// Inserts one movement dated kHoje. Without a cash amount the whole total counts as cash; passing
// one, as in 80.10 with 60.10, leaves the other 20.00 in no payment column, since the card is
// fixed at 0.
void movimentoCaixaRel(int estacao, int turno, const char* op, const char* total, const char* estornado = "N",
                       const char* dinheiro = nullptr)
{
    funcoes::ExecuteSQL(QStringLiteral("INSERT INTO caimov1 (data, estacao, turno, numero, operacao, total, dinheiro, "
                                       "cartao, estornado, historico, nome_cliente) VALUES (:d, :e, :t, 1, :o, CAST(:v AS "
                                       "numeric), CAST(:di AS numeric), CAST(:c AS numeric), :x, 'H', 'ANA')"),
                        {{QStringLiteral(":d"), kHoje},
                         {QStringLiteral(":e"), estacao},
                         {QStringLiteral(":t"), turno},
                         {QStringLiteral(":o"), QString::fromLatin1(op)},
                         {QStringLiteral(":v"), QString::fromLatin1(total)},
                         {QStringLiteral(":di"), QString::fromLatin1(dinheiro ? dinheiro : total)},
                         {QStringLiteral(":c"), QStringLiteral("0")},
                         {QStringLiteral(":x"), QString::fromLatin1(estornado)}},
                        conexao());
}

// The cash part is worked out in the SQL as total less card, so 100.00 with 40.00 on card stores
// 60.00 in cash. The flag in lancado decides whether the receipts report may list the sale.
void vendaCaixaRel(int estacao, int turno, const char* total, const char* lancado, const char* cartao = "0")
{
    funcoes::ExecuteSQL(QStringLiteral("INSERT INTO vendas1 (emissao, estacao, turno, tipo, lancado, total, dinheiro, cartao, "
                                       "nome_cliente) VALUES (:d, :e, :t, 'V', :l, CAST(:v AS numeric), CAST(:v2 AS numeric) "
                                       "- CAST(:c AS numeric), CAST(:c2 AS numeric), 'BRUNO')"),
                        {{QStringLiteral(":d"), kHoje},
                         {QStringLiteral(":e"), estacao},
                         {QStringLiteral(":t"), turno},
                         {QStringLiteral(":l"), QString::fromLatin1(lancado)},
                         {QStringLiteral(":v"), QString::fromLatin1(total)},
                         {QStringLiteral(":v2"), QString::fromLatin1(total)},
                         {QStringLiteral(":c"), QString::fromLatin1(cartao)},
                         {QStringLiteral(":c2"), QString::fromLatin1(cartao)}},
                        conexao());
}

}  // namespace

// Each test starts from the same freshly written rows, with its own message box and output
// recorders, so counts such as the number of previews begin at zero.
class RelatorioCaixaTeste : public ::testing::Test {
protected:
    void SetUp() override
    {
        funcoes::vParametrosEstacao = QStringLiteral("1");
        relogio();
        // Clears what earlier tests left before the rows below go in; leftovers would change the
        // sums.
        limpar();
        // The arguments after the date are shift, closed flag, station and opening amount. The
        // openings of shifts 1 and 2 add up to 100 + 50 + 10 = 160, the closings report's first
        // total.
        registro(kHoje, 1, "S", 1, "100");
        registro(kHoje, 2, "N", 1, "50");
        registro(kHoje, 1, "N", 2, "10");
        // Kept out of the closings report because of its shift 0, but counted by the summary of
        // closings, whose opening is 160 + 999 = 1159.
        registro(kHoje, 0, "S", 2, "999");
        movimentoCaixaRel(1, 1, "G", "30.00");
        movimentoCaixaRel(1, 2, "G", "12.50", "S");  // reversed: never listed
        movimentoCaixaRel(2, 1, "G", "7.25");
        movimentoCaixaRel(1, 1, "U", "40.00");
        // Cash differs from the total here on purpose, so a footer that summed the total into the
        // cash column would show 215,55 instead of 195,55.
        movimentoCaixaRel(2, 1, "R", "80.10", "N", "60.10");
        movimentoCaixaRel(1, 2, "R", "19.90");
        vendaCaixaRel(1, 1, "100.00", "S", "40.00");
        vendaCaixaRel(2, 1, "55.55", "S");
        vendaCaixaRel(2, 1, "1000.00", "N");  // never posted: never listed
    }
    // Builds the form for one report with the period narrowed to kHoje. The till and shift filters
    // keep their defaults, and the caller may still change any field before confirming.
    std::unique_ptr<relatorios::TFrmRelatorioCaixa> form(int opcao)
    {
        auto f = std::make_unique<relatorios::TFrmRelatorioCaixa>(conexao());
        f->de->setData(kHoje);
        f->ate->setData(kHoje);
        f->ordem->selecionar(opcao);
        return f;
    }
    platform::ScriptedMessageBox caixas;
    // Keeps every document the forms preview, in order, so back() is the one just produced.
    report::HostSaidaRoteiro saida;
};

TEST_F(RelatorioCaixaTeste, CadaRelatorioComSeusTotais)
{
    // One run of the form: the report, its two filters, the number of rows and the footer
    // expected.
    struct Caso {
        int opcao;
        const char* caixa;
        const char* turno;
        int linhas;
        QStringList totais;  // the footer's sums, in column order
    };
    // Option 0 gives 30.00 + 7.25 = 37,25, the reversed 12.50 staying out. Option 2 joins posted
    // sales and receipts: 100.00 + 55.55 + 80.10 + 19.90 = 255,55, of which 60.00 + 55.55 + 60.10
    // + 19.90 = 195,55 in cash. Narrowed to station 2, shift 1, it is 55.55 + 80.10 = 135,65.
    const Caso casos[] = {
        {0, "TODOS", "TODOS", 2, {QStringLiteral("37,25")}},
        {0, "2", "TODOS", 1, {QStringLiteral("7,25")}},
        {1, "TODOS", "TODOS", 1, {QStringLiteral("40,00")}},
        // total, desconto, dinheiro, ch. bom, ch. pré, cartão, PIX, outros, troco
        {2, "TODOS", "TODOS", 4,
         {QStringLiteral("255,55"), QStringLiteral("0,00"), QStringLiteral("195,55"), QStringLiteral("0,00"),
          QStringLiteral("0,00"), QStringLiteral("40,00"), QStringLiteral("0,00"), QStringLiteral("0,00"),
          QStringLiteral("0,00")}},
        {2, "2", "1", 2,
         {QStringLiteral("135,65"), QStringLiteral("0,00"), QStringLiteral("115,65"), QStringLiteral("0,00"),
          QStringLiteral("0,00"), QStringLiteral("0,00"), QStringLiteral("0,00"), QStringLiteral("0,00"),
          QStringLiteral("0,00")}},
        // abertura, suprimento, sangria, venda, dinheiro, cartão, fechamento: shift 0 left out
        {3, "TODOS", "TODOS", 3,
         {QStringLiteral("160,00"), QStringLiteral("0,00"), QStringLiteral("0,00"), QStringLiteral("0,00"),
          QStringLiteral("0,00"), QStringLiteral("0,00"), QStringLiteral("0,00")}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.opcao << " " << c.caixa << " " << c.turno);
        auto f = form(c.opcao);
        f->caixa->setCurrentText(QString::fromLatin1(c.caixa));
        f->turno->setCurrentText(QString::fromLatin1(c.turno));
        // The output goes on collecting through the loop, so each case checks that it added
        // exactly one document.
        const size_t antes = saida.visualizados.size();
        f->confirmarClick();
        ASSERT_EQ(saida.visualizados.size(), antes + 1);
        // Stops here if the form kept no rows, because the next line dereferences the pointer.
        ASSERT_TRUE(f->linhas);
        EXPECT_EQ(f->linhas->quantidade(), c.linhas);
        EXPECT_EQ(documentoCaixa(saida.visualizados.back(), QStringLiteral("totais")), c.totais);
        // the receipts and the closings say which report they are, not a bare "Relatório De "
        if (c.opcao >= 2)
            EXPECT_TRUE(saida.visualizados.back().textos().contains(
                c.opcao == 2 ? QStringLiteral("Relatório De Recebimentos") : QStringLiteral("Relatório De Fechamentos")))
                << qPrintable(saida.visualizados.back().textos().join(u'|'));
    }
}

TEST_F(RelatorioCaixaTeste, RecebimentosSemVendaAVistaAindaImprimem)
{
    // Leaves the two receipts of accounts as the report's whole content, so it has to print
    // without any sale to go with them.
    funcoes::ExecuteSQL(QStringLiteral("DELETE FROM vendas1"), conexao());
    auto f = form(2);
    f->confirmarClick();
    ASSERT_EQ(saida.visualizados.size(), 1u);
    EXPECT_EQ(f->linhas->quantidade(), 2);
    EXPECT_TRUE(saida.visualizados.back().textos().contains(QStringLiteral("RECEBIMENTO")));
    // A period without anything says so and prints nothing.
    f->de->setData(kHoje.addDays(-9));
    // Both ends now lie before the fixture's rows. The count of documents has to stay at the one
    // printed above.
    f->ate->setData(kHoje.addDays(-8));
    f->confirmarClick();
    EXPECT_EQ(caixas.last().text, QStringLiteral("Nenhum Registro encontrado"));
    EXPECT_EQ(saida.visualizados.size(), 1u);
}

TEST_F(RelatorioCaixaTeste, ResumoDosFechamentosComSaldoDeCadaEstacao)
{
    // Writes the closing amount and the popular pharmacy amount of one register by its number. It
    // leaves the closed flag alone, so whether a register counts as closed comes from the call to
    // registro.
    const auto fechar = [](int numero, const char* fechamento, const char* fp) {
        funcoes::ExecuteSQL(QStringLiteral("UPDATE caixa SET fechamento = CAST(:f AS numeric), farmacia_popular = CAST(:p AS "
                                           "numeric) WHERE numero = :n"),
                            {{QStringLiteral(":f"), QString::fromLatin1(fechamento)},
                             {QStringLiteral(":p"), QString::fromLatin1(fp)},
                             {QStringLiteral(":n"), numero}},
                            conexao());
    };
    // Superseded by the same station's closing of the next day, so this 100.00 must not reach the
    // balance.
    fechar(registro(kHoje.addDays(-2), 1, "S"), "100.00", "0");
    fechar(registro(kHoje.addDays(-1), 1, "S"), "150.00", "0");  // station 1's last closing
    // Station 2's last closing. The starting balance adds the last one of each station: 150.00 +
    // 20.00 = 170,00.
    fechar(registro(kHoje.addDays(-1), 1, "S", 2), "20.00", "0");
    fechar(registro(kHoje.addDays(-1), 2, "N", 2), "999.00", "0");  // never closed
    // Looks up the register SetUp made for station 1, shift 1 and gives it closing figures. The
    // 88.80 and 12.34 are the closing and popular pharmacy amounts expected in the row.
    fechar(valor(QStringLiteral("SELECT numero FROM caixa WHERE data = :d AND estacao = 1 AND turno = 1"),
                 {{QStringLiteral(":d"), kHoje}})
               .toInt(),
           "88.80", "12.34");
    relatorios::TFrmRelatorioFechamentoCaixa f(conexao());
    f.de->setData(kHoje);
    f.ate->setData(kHoje);
    f.confirmarClick();
    // The day has four registers over two stations, yet the summary gives a single row for it.
    ASSERT_EQ(f.linhas->quantidade(), 1);
    // balance, opening, withdrawal, supply, cash, cheques, popular pharmacy, card, PIX, others, change, closing
    EXPECT_EQ(documentoCaixa(saida.visualizados.back(), QStringLiteral("detalhe")),
              (QStringList{"170,00", "1.159,00", "0,00", "0,00", "0,00", "0,00", "0,00", "12,34", "0,00", "0,00", "0,00",
                           "0,00", "88,80"}));
    // A period before every register has no balance to start from.
    f.de->setData(kHoje.addDays(-30));
    f.confirmarClick();
    // The period now takes in the closings that made up the balance, leaving none before it, so
    // the 170,00 has to disappear.
    EXPECT_FALSE(documentoCaixa(saida.visualizados.back(), QStringLiteral("detalhe")).contains(QStringLiteral("170,00")));
}
