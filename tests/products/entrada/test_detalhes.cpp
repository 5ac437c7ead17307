// The grade, batch, unit conversion and promotion of a received item, against the migrated database.
#include "products/entrada/detalhes_item.h"
#include "products/entrada/documento.h"
#include "shell/funcoes_sql.h"
#include "support/proxy_commit.h"
#include "support/testdb.h"
#include "support/valores.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Entrada;

namespace {

// Runs the calls that keep a received item's sizes and colours, batches, unit conversion and
// promotion, and compares what they store and what they refuse. The tests start from wiped tables
// with one entry holding one item of 10 CX at 60,00, and share one connection looked up by name.
// Size and batch rows are saved by entry and product, apart from the item; a separate update then
// carries their sum into the item, so a test has to make that call before it reads the item's new
// quantity. Results are read back from the database, through the module's own readers or plain
// SQL.
QSqlDatabase bancoDet() { return QSqlDatabase::database(QStringLiteral("detalhes")); }

// Turns a refusal into its message so that it can be compared with the expected constant. An empty
// string means nothing was thrown; an exception not derived from Exception goes through and fails
// the test.
QString falhaDet(const std::function<void()>& f)
{
    try {
        f();
    } catch (const Exception& e) {
        return e.Message();
    }
    return QString();
}

}  // namespace

// The product is stocked in UN while its item is bought in CX, which gives the conversion test
// something to convert. numero and pk identify the entry and the item made anew for each test.
class DetalhesItem : public ::testing::Test {
protected:
    static void SetUpTestSuite() { qvrtest::openConnection(QStringLiteral("detalhes")); }
    void SetUp() override
    {
        // Detail rows are deleted before the entries and products they belong to. produto_lote is
        // cleared too, since a batch left in stock by an earlier run would count as already
        // existing.
        funcoes::ExecuteSQL(
            QStringLiteral("DELETE FROM entrad_grade; DELETE FROM entrad_lote; DELETE FROM entrad2; DELETE FROM entrad1; "
                           "DELETE FROM produto_lote; DELETE FROM produtos_conversao_un; DELETE FROM produtos; "
                           "DELETE FROM tamanhos; DELETE FROM cores;"
                           "INSERT INTO produtos (codigo, nome, un, estoque, custo, ativo) VALUES (1, 'CAMISA', 'UN', 0, 5, true);"
                           "INSERT INTO tamanhos (codigo, nome) VALUES (1, 'M'), (2, 'G');"
                           "INSERT INTO cores (codigo, nome) VALUES (1, 'AZUL'), (2, 'VERDE')"),
            bancoDet());
        numero = CriarEntrada(bancoDet(), QStringLiteral("MARIA"), QDate(2026, 3, 10));
        Item it;
        it.codigoProduto = 1;
        it.nomeProduto = QStringLiteral("CAMISA");
        it.un = QStringLiteral("CX");
        // 10 x 60 = 600. The unit cost of 60 is what later line costs are worked from, such as 7 x
        // 60 = 420 and 4.75 x 60 = 285.
        it.qtd = D("10");
        it.custoUn = C("60");
        it.custoTotal = C("600");
        pk = IncluirItem(bancoDet(), numero, it);
    }
    // Reads the entry again on each call, so the checks see the stored row and not a copy in
    // memory. If the item is gone it returns a default Item, and the test fails on the values.
    Item item() const
    {
        for (const Item& i : LerItens(bancoDet(), numero))
            if (i.pk == pk) return i;
        return {};
    }
    int numero = 0, pk = 0;
};

TEST_F(DetalhesItem, GradeSomaExataNaMesmaLinha)
{
    // M blue twice: one row of 4; 1.5 more on it stays 5.5 (exact, not rounded); G alone a new row.
    EXPECT_TRUE(SalvarGradeItem(bancoDet(), numero, 1, 1, 1, D("2")));
    EXPECT_TRUE(SalvarGradeItem(bancoDet(), numero, 1, 1, 1, D("2")));
    EXPECT_TRUE(SalvarGradeItem(bancoDet(), numero, 1, 1, 1, D("1.5")));
    // The size comes before the colour in the arguments: this is size 2 (G) with no colour, which
    // does not match the M and blue row and so gets its own.
    EXPECT_TRUE(SalvarGradeItem(bancoDet(), numero, 1, 2, std::nullopt, D("1.5")));
    // With neither size nor colour the call answers false without throwing, whereas a zero
    // quantity throws. The count of two rows below shows that neither left anything behind.
    EXPECT_FALSE(SalvarGradeItem(bancoDet(), numero, 1, std::nullopt, std::nullopt, D("3")));
    EXPECT_EQ(falhaDet([&] { SalvarGradeItem(bancoDet(), numero, 1, 1, 1, Decimal()); }), kQtdNaoInformada);
    const auto g = LerGradeItem(bancoDet(), numero, 1);
    ASSERT_EQ(g.size(), 2u);
    EXPECT_EQ(g[0].qtd, D("5.5"));
    EXPECT_EQ(g[0].nomeCor + g[0].nomeTamanho, QStringLiteral("AZULM"));
    EXPECT_EQ(g[1].qtd, D("1.5"));

    // The item takes the sum with its line cost and flag; none left turns the flag off.
    Item it = AtualizarControleItem(bancoDet(), numero, pk, ControleItem::Grade);
    // 5.5 + 1.5 = 7 replaces the 10 typed on the item, and the line cost follows at 7 x 60 = 420.
    EXPECT_EQ(it.qtd, D("7"));
    EXPECT_EQ(it.custoTotal, C("420"));
    EXPECT_TRUE(item().controlarGrade);
    ExcluirGradeItem(bancoDet(), numero, g[0].pk);
    ExcluirGradeItem(bancoDet(), numero, g[1].pk);
    it = AtualizarControleItem(bancoDet(), numero, pk, ControleItem::Grade);
    EXPECT_FALSE(item().controlarGrade);
    // With no size rows left the quantity stays at the last sum; it does not drop to zero or
    // return to 10.
    EXPECT_EQ(item().qtd, D("7"));
}

// A size and colour's quantity and a batch's added to the item's rows, the server committing each and
// its answer lost on the way: each is told saved, so the clerk, who saves again what was told failed,
// does not add the quantity twice.
TEST_F(DetalhesItem, QuantidadeCujaRespostaDoCommitSePerdeSomaUmaVez)
{
    // Both rows exist with 2 before the connection is cut, so the 3 saved later must join them: 5
    // if added once, 8 if added twice.
    SalvarGradeItem(bancoDet(), numero, 1, 1, 1, D("2"));
    SalvarLoteItem(bancoDet(), numero, 1, QStringLiteral("AB12"), QDate(2027, 1, 31), D("2"), QStringLiteral("G1"), false);
    struct Caso {
        const char* nome;
        std::function<void(QSqlDatabase)> salvar;
        const char* tabela;
    };
    const std::vector<Caso> casos{
        {"grade", [this](QSqlDatabase db) { SalvarGradeItem(db, numero, 1, 1, 1, D("3")); }, "entrad_grade"},
        {"lote",
         [this](QSqlDatabase db) {
             SalvarLoteItem(db, numero, 1, QStringLiteral("AB12"), QDate(2027, 1, 31), D("3"), QStringLiteral("G1"), false);
         },
         "entrad_lote"},
    };
    for (const Caso& c : casos) {
        qvrtest::ProxyCommit proxy;
        proxy.ComConexao(QStringLiteral("detalhes_proxy"), [&](QSqlDatabase rede) {
            // Armed right before the save, so that the commit cut is the save's own.
            proxy.CortarProximoCommit();
            try {
                c.salvar(rede);
            } catch (const std::exception& e) {
                // Records the failure and goes on, saving again as the clerk would, so the total
                // checked below also shows whether the quantity doubled.
                ADD_FAILURE() << c.nome << " dado como falho: " << e.what();
                ASSERT_TRUE(funcoes::ConexaoDeVolta(rede));
                c.salvar(rede);
            }
            // Exactly one cut proves that the answer was really lost; without it the case could
            // pass on an ordinary save.
            EXPECT_EQ(proxy.Cortes(), 1) << c.nome;
        });
        // Read through the direct connection, not the proxy's. The text is the row count and the
        // sum, and trim_scale drops trailing zeros, so one row of 2 + 3 reads "1 5".
        EXPECT_EQ(funcoes::ValorSQL(QStringLiteral("SELECT count(*) || ' ' || trim_scale(sum(qtd)) FROM %1 WHERE numero = :n")
                                        .arg(QString::fromLatin1(c.tabela)),
                                    {{QStringLiteral(":n"), numero}}, bancoDet())
                      .toString(),
                  QStringLiteral("1 5"))
            << c.nome;
    }
}

TEST_F(DetalhesItem, LoteRecusaRepetidosDoEstoqueEJunta)
{
    funcoes::ExecuteSQL(QStringLiteral("INSERT INTO produto_lote (codigo_produto, lote, qtd, guia_trafego_entrada) VALUES "
                                       "(1, 'L-OLD', 3, 'G-OLD')"),
                        bancoDet());
    // A blank guide counts as missing, and a batch or a guide already in stock is enough on its
    // own to refuse, whatever its letter case.
    struct Caso {
        const char *lote, *guia;
        QString recusa;
    };
    const Caso casos[] = {
        {"", "G1", kLoteNaoInformado},
        {"L1", " ", kGuiaNaoInformada},
        {"l-old", "G1", kLoteOuGuiaExiste},
        {"L1", "g-old", kLoteOuGuiaExiste},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.lote);
        EXPECT_EQ(falhaDet([&] {
                      SalvarLoteItem(bancoDet(), numero, 1, QString::fromLatin1(c.lote), QDate(), D("1"),
                                     QString::fromLatin1(c.guia), false);
                  }),
                  c.recusa);
    }
    // Batch and guide are compared and stored in upper case without outer spaces, so these two
    // saves meet in one row: 2.5 + 1.25 = 3.75.
    SalvarLoteItem(bancoDet(), numero, 1, QStringLiteral("ab12"), QDate(2027, 1, 31), D("2.5"), QStringLiteral("g1"), false);
    SalvarLoteItem(bancoDet(), numero, 1, QStringLiteral("AB12 "), QDate(2027, 1, 31), D("1.25"), QStringLiteral("G1"), false);
    // Serial numbers: one unit each, no validity, whatever was typed.
    SalvarLoteItem(bancoDet(), numero, 1, QStringLiteral("S-9"), QDate(2027, 1, 31), D("5"), QStringLiteral("G2"), true);
    const auto l = LerLotesItem(bancoDet(), numero, 1);
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(l[0].lote, QStringLiteral("AB12"));
    EXPECT_EQ(l[0].guia, QStringLiteral("G1"));
    EXPECT_EQ(l[0].qtd, D("3.75"));
    EXPECT_EQ(l[1].qtd, D("1"));
    EXPECT_FALSE(l[1].validade.isValid());
    // 3.75 of the batch plus 1 of the serial number is 4.75, and 4.75 x 60 = 285.
    const Item it = AtualizarControleItem(bancoDet(), numero, pk, ControleItem::Lote);
    EXPECT_EQ(it.qtd, D("4.75"));
    EXPECT_EQ(it.custoTotal, C("285"));
    EXPECT_TRUE(item().controlarLote);

    // A posted entry takes no batch.
    funcoes::ExecuteSQL(QStringLiteral("UPDATE entrad1 SET lancado = 'S'"), bancoDet());
    EXPECT_EQ(falhaDet([&] {
                  SalvarLoteItem(bancoDet(), numero, 1, QStringLiteral("Z1"), QDate(), D("1"), QStringLiteral("GZ"), false);
              }),
              kJaLancadaOutraEstacao);
}

// The product on a second item of the entry (a second line of the note): its batches or sizes stand
// for both items, so neither takes their sum as its quantity (the goods would enter once per item);
// each keeps its own, with the flag on.
TEST_F(DetalhesItem, ProdutoEmDoisItensCadaUmFicaComASuaQuantidade)
{
    Item outro = item();
    outro.qtd = D("4");
    outro.custoTotal = C("240");
    const int pk2 = IncluirItem(bancoDet(), numero, outro);
    // The batches add up to 14, as the sizes do, which is 10 + 4 over both items. Taking the sum
    // would give each item 14 and bring in 28.
    SalvarLoteItem(bancoDet(), numero, 1, QStringLiteral("L1"), QDate(2027, 1, 31), D("10"), QStringLiteral("G1"), false);
    SalvarLoteItem(bancoDet(), numero, 1, QStringLiteral("L2"), QDate(2027, 1, 31), D("4"), QStringLiteral("G2"), false);
    SalvarGradeItem(bancoDet(), numero, 1, 1, 1, D("14"));
    for (const ControleItem c : {ControleItem::Lote, ControleItem::Grade})
        for (const int p : {pk, pk2}) AtualizarControleItem(bancoDet(), numero, p, c);
    EXPECT_EQ(funcoes::ValorSQL(QStringLiteral("SELECT string_agg(qtd::numeric(10,2) || ':' || custo_total::numeric(10,2) "
                                               "|| ':' || controlar_lote || controlar_grade, ',' ORDER BY pk) FROM entrad2"),
                                {}, bancoDet())
                  .toString(),
              QStringLiteral("10.00:600.00:SS,4.00:240.00:SS"));
}

// "*" multiplies and "/" divides the quantity by the factor, and the line's cost is spread over
// the result: 10 x 12 = 120 and 600 / 120 = 5; 12 / 6 = 2 and 30 / 2 = 15. With a cost of zero the
// opening cost is used, 480 / 120 = 4. A division that leaves a remainder, 5 / 6, is refused.
TEST_F(DetalhesItem, ConversaoDaUnidadeDeCompra)
{
    const ConversaoItem caixa{0, QStringLiteral("CX"), QStringLiteral("UN"), D("1"), D("12"), QStringLiteral("*")};
    const ConversaoItem fardo{0, QStringLiteral("UN"), QStringLiteral("FD"), D("1"), D("6"), QStringLiteral("/")};
    struct Caso {
        const char* nome;
        ConversaoItem c;
        const char *qtd, *custo, *abertura;
        const char *novaQtd, *custoUn;  // empty: refused
    };
    const Caso casos[] = {
        {"10 caixas de 12 a 600", caixa, "10", "600", "0", "120", "5"},
        {"custo zero: o da linha", caixa, "10", "0", "480", "120", "4"},
        {"5 em fardo de 6", fardo, "5", "30", "30", "", ""},
        {"12 em fardos de 6", fardo, "12", "30", "30", "2", "15"},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        if (!*k.novaQtd) {
            try {
                CalcularConversao(k.c, D(k.qtd), C(k.custo), C(k.abertura));
                ADD_FAILURE() << "aceita";
            } catch (const ECalculoEntrada& e) {
                // Only ECalculoEntrada is caught here, so a refusal of another type fails the
                // test.
                EXPECT_EQ(e.Message(), kConversaoInexata);
            }
            continue;
        }
        const auto r = CalcularConversao(k.c, D(k.qtd), C(k.custo), C(k.abertura));
        EXPECT_EQ(r.qtd, D(k.novaQtd));
        EXPECT_EQ(r.custoUn, C(k.custoUn));
    }

    // Registered once, applied: 120 UN at 5,00, the line 600,00.
    EXPECT_FALSE(ConversaoRegistrada(bancoDet(), 1, caixa));
    RegistrarConversao(bancoDet(), 1, caixa);
    EXPECT_TRUE(ConversaoRegistrada(bancoDet(), 1, caixa));
    ASSERT_EQ(ConversoesDoProduto(bancoDet(), 1).size(), 1u);
    AplicarConversao(bancoDet(), numero, pk, caixa, CalcularConversao(caixa, D("10"), C("600"), C("600")));
    const Item it = item();
    EXPECT_EQ(it.un, QStringLiteral("UN"));
    EXPECT_EQ(it.qtd, D("120"));
    EXPECT_EQ(it.custoUn, C("5"));
    EXPECT_EQ(it.custoTotal, C("600"));
    ExcluirConversao(bancoDet(), ConversoesDoProduto(bancoDet(), 1)[0].chave);
    EXPECT_TRUE(ConversoesDoProduto(bancoDet(), 1).empty());
}

// A period that ends before it starts is refused and the earlier promotion stays; empty dates with
// a zero price clear it.
TEST_F(DetalhesItem, PromocaoDoItem)
{
    DefinirPromocaoItem(bancoDet(), numero, pk, QDate(2026, 3, 1), QDate(2026, 3, 31), C("49.90"));
    EXPECT_EQ(item().precoPromocao, C("49.90"));
    EXPECT_EQ(item().fimPromocao, QDate(2026, 3, 31));
    EXPECT_FALSE(falhaDet([&] { DefinirPromocaoItem(bancoDet(), numero, pk, QDate(2026, 3, 9), QDate(2026, 3, 1), C("1")); })
                     .isEmpty());
    EXPECT_EQ(item().precoPromocao, C("49.90"));
    DefinirPromocaoItem(bancoDet(), numero, pk, QDate(), QDate(), Currency());
    EXPECT_FALSE(item().inicioPromocao.isValid());
    EXPECT_TRUE(item().precoPromocao.isZero());
}

// A size's or batch's quantity over what its row holds (a bar code read into the quantity): named
// by the dialog's field, as the item's own quantity is, nothing written; not the server's overflow.
TEST_F(DetalhesItem, QuantidadeAlemDaColunaDizOCampo)
{
    // Both messages are taken before any check. Only their beginning is compared, which names the
    // field as each dialog labels it and leaves the limit itself out.
    const QString grade = falhaDet([&] { SalvarGradeItem(bancoDet(), numero, 1, 1, 1, D("78912345678901")); });
    const QString lote = falhaDet([&] {
        SalvarLoteItem(bancoDet(), numero, 1, QStringLiteral("Z9"), QDate(2027, 1, 31), D("78912345678901"),
                       QStringLiteral("GZ9"), false);
    });
    EXPECT_TRUE(grade.startsWith(QStringLiteral("O campo \"QTD\" comporta no máximo "))) << grade.toStdString();
    EXPECT_TRUE(lote.startsWith(QStringLiteral("O campo \"Quantidade\" comporta no máximo "))) << lote.toStdString();
    EXPECT_TRUE(LerGradeItem(bancoDet(), numero, 1).empty());
    EXPECT_TRUE(LerLotesItem(bancoDet(), numero, 1).empty());
}
