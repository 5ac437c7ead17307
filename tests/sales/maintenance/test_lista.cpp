// The sale maintenance list: period edges and the sales it never lists, command states and
// colours, notes, especificações and the totals of an open sale, the duplicate's hand-over to the
// sale screen, and the workbook read back.
#include "sales/maintenance/lista_vendas.h"
#include "shell/funcoes_sql.h"
#include "support/leitura_zip.h"
#include "support/testdb.h"

#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace UFuncoesVendas;

namespace {

QString l(const char* x) { return QString::fromUtf8(x); }
// The static connection is opened on the first call and shared by every later one, so rows written
// through it stay visible to the whole test.
QSqlDatabase bancoLista()
{
    static QSqlDatabase db = qvrtest::openConnection(l("lista_vendas"));
    return db;
}
// Inserts one sale of 12.50 for customer 601 and returns its numero, read from the RETURNING
// clause. The protocol number is a fixed base plus the count of rows already in vendas1, so its
// last digits depend on what the table holds.
int vendaLista(const QDate& d, const char* lancado, const char* np = "P", int cfe = 0)
{
    return funcoes::ValorSQL(l("INSERT INTO vendas1 (emissao, hora, estacao, tipo, np, lancado, codigo_cliente, nome_cliente, "
                               "sub_total, total, numero_cfe, numero_protocolo) VALUES (:e, '09:15:00', 1, 'V', :np, :l, 601, "
                               "'CLARA', 12.5, 12.5, :c, 2026031000019 + (SELECT COUNT(*) FROM vendas1)) "
                               "RETURNING numero"),
                             {{l(":e"), d}, {l(":np"), l(np)}, {l(":l"), l(lancado)}, {l(":c"), cfe}}, bancoLista())
        .toInt();
}
QList<int> numeros(const std::vector<Registro>& r)
{
    QList<int> n;
    for (const Registro& x : r) n << int(x.Inteiro(l("numero")));
    return n;
}

struct Tela : AberturaTelaVenda {
    int aberturas = 0;
    void AbrirDuplicada() override { ++aberturas; }
};

}  // namespace

TEST(ListaManutencao, PeriodSearchesStatesColoursAndWorkbook)
{
    QSqlDatabase db = bancoLista();
    // Clears only this customer's rows from an earlier run; the period checks have no customer
    // filter, so they also need the table to hold no other listable sales around this date.
    funcoes::ExecuteSQL(l("DELETE FROM vendas1 WHERE codigo_cliente = 601"), db);
    const QDate d(2031, 5, 10);
    // The four sales differ in day and lancado: a is posted the day before with receipt 900000, b
    // is open and e has state 'E' on the day itself, c is posted the day after with receipt 0.
    const int a = vendaLista(d.addDays(-1), "S", "S", 900000);
    const int b = vendaLista(d, "N");
    const int e = vendaLista(d, "E");
    const int c = vendaLista(d.addDays(1), "S");
    // Both end dates count as inside the period, and e is left out although its date fits.
    EXPECT_EQ(numeros(VendasPeriodo(db, d.addDays(-1), d.addDays(1))), (QList<int>{a, b, c}));
    EXPECT_EQ(numeros(VendasPeriodo(db, d, d)), QList<int>{b});
    EXPECT_TRUE(VendasPeriodo(db, d.addDays(1), d).empty());
    EXPECT_TRUE(VendaUnica(db, e).empty());
    EXPECT_EQ(numeros(VendasCliente(db, 601, std::nullopt)), (QList<int>{a, b, c}));
    EXPECT_EQ(numeros(VendasCliente(db, 601, std::pair(d, d.addDays(1)))), (QList<int>{b, c}));

    const auto va = VendaUnica(db, a).at(0), vb = VendaUnica(db, b).at(0), vc = VendaUnica(db, c).at(0);
    // The two flags tell whether the sale has products and services: b passes true, false and gets
    // produtos without servicos.
    const ComandosVenda ca = EstadoComandos(va, false, false), cb = EstadoComandos(vb, true, false);
    EXPECT_TRUE(ca.estornar && ca.imprimir && !ca.produtos && !ca.gerarFiscal && !ca.editarObservacoes);
    EXPECT_TRUE(!cb.estornar && !cb.imprimir && cb.produtos && !cb.servicos && cb.gerarFiscal && cb.editarObservacoes);
    const qint64 ultimo = UltimoCfe(db);
    EXPECT_EQ(ultimo, 900000);
    // Sale a holds the highest receipt number, which gives it the blue background; c is posted
    // too, but its receipt is 0, so it gets the pale green.
    EXPECT_EQ(CorLinha(va, ultimo).fundo, QColor(0, 0, 0xFF));
    EXPECT_EQ(CorLinha(vc, ultimo).fundo, QColor(0xC0, 0xDC, 0xC0));
    EXPECT_EQ(CorLinha(vb, ultimo).texto, QColor(Qt::white));
    // The state is changed on the record in memory, because VendaUnica returns nothing for a
    // stored 'E' sale. Its receipt still equals ultimo, yet no colour is set.
    EXPECT_FALSE(CorLinha(VendaUnica(db, a).at(0).Definir(l("lancado"), l("E")), ultimo).definida);

    // notes only on a sale not posted; especificações on any; totals of an open sale from its rows
    EXPECT_FALSE(GravarObservacoes(db, a, {l("X"), {}, {}, {}}));
    EXPECT_TRUE(GravarObservacoes(db, b, {l("ENTREGAR"), {}, {}, l("FIM")}));
    GravarEspecificacao(db, a, l("BR123"));
    // Two item rows for b, 7 kept and 3 returned (devolvido 'S'). The recalculated total must be
    // 7, not 10.
    funcoes::ExecuteSQL(l("INSERT INTO vendas2 (numero, codigo_produto, nome_produto, valor_total, devolvido) VALUES (:n, 1, "
                          "'A', 7, 'N'), (:n2, 1, 'B', 3, 'S')"),
                        {{l(":n"), b}, {l(":n2"), b}}, db);
    AtualizarTotais(db, b);
    // Sale a is posted and has no item rows inserted here, so its 12.5 survives only if the
    // recalculation leaves posted sales alone.
    AtualizarTotais(db, a);
    EXPECT_EQ(VendaUnica(db, b).at(0).Moeda(l("total")), Currency::fromInt(7));
    EXPECT_EQ(VendaUnica(db, a).at(0).Moeda(l("total")), Currency::fromString(u"12.5"));
    EXPECT_EQ(VendaUnica(db, a).at(0).Texto(l("codigo_rastreio")), l("BR123"));
    EXPECT_TRUE(TemItens(db, b));
    EXPECT_FALSE(TemServicos(db, b));

    // the duplicate opens the sale screen only when the copy was made
    Tela tela;
    // No sale is expected under number 999999, so the copy fails and the counter must stay at 0.
    EXPECT_FALSE(DuplicarVenda(db, 999999, 1, 1, tela).duplicada);
    EXPECT_EQ(tela.aberturas, 0);

    QTemporaryDir dir;
    QString erro;
    const QString arq = ExportarManutencaoVendas(db, d.addDays(-1), d.addDays(1), dir.path(), &erro);
    // Stops the test here on failure, since the checks below read the exported file.
    ASSERT_FALSE(arq.isEmpty()) << erro.toStdString();
    EXPECT_TRUE(arq.endsWith(l("/RELATORIO_DE_MANUTENCAO_VENDAS.xlsx")));
    const QString folha = qvrtest::lerDoZip(arq, l("xl/worksheets/sheet1.xml"));
    const QString textos = qvrtest::lerDoZip(arq, l("xl/sharedStrings.xml"));
    for (const char* h : {"RELATÓRIO MANUTENÇÃO DE VENDAS", "LANÇAMENTO", "Nº PROTOCOLO", "ESPECIFICAÇÕES", "CLARA", "BR123",
                          "09:15:00", "ENTREGAR"})
        EXPECT_TRUE(textos.contains(l(h))) << h;
    // 21 columns with their widths, the heading on row 6, one row per sale of the period ('E' too)
    EXPECT_EQ(folha.count(QRegularExpression(l("<col min="))), 21);
    // U is the 21st column letter, so this cell is the last heading.
    EXPECT_TRUE(folha.contains(l("<c r=\"U6\"")));
    // Rows 7 to 10 hold the four sales a, b, e and c; nothing may follow in row 11.
    for (int r = 7; r <= 10; ++r) EXPECT_TRUE(folha.contains(l("<c r=\"A%1\"").arg(r))) << r;
    EXPECT_FALSE(folha.contains(l("<c r=\"A11\"")));
    // Only the leading digits are compared, as the ending varies with the row count: 2026031000019
    // plus up to 80 rows still starts with 20260310000.
    EXPECT_TRUE(folha.contains(l("<v>20260310000")));
    EXPECT_TRUE(folha.contains(l("<v>12.5</v>")));
    const QString estilos = qvrtest::lerDoZip(arq, l("xl/styles.xml"));
    EXPECT_TRUE(estilos.contains(l("dd/mm/yyyy")));
    EXPECT_TRUE(estilos.contains(l("#,##0.00_)")));
    EXPECT_TRUE(estilos.contains(l("FFFFFF00")));
    EXPECT_TRUE(qvrtest::lerDoZip(arq, l("xl/workbook.xml")).contains(l("Relatório Manutenção de Vendas")));
    // a second export overwrites the first
    EXPECT_EQ(ExportarManutencaoVendas(db, d, d, dir.path(), &erro), arq);
}
