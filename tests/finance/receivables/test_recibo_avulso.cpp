// The stand-alone receipt: the customer looked up by code (an unknown one named and cleared), the
// amount in words, the date's day and month, what it refers to in upper case; an empty amount
// refused naming its field, nothing printed.
#include "finance/receivables/recibo_avulso.h"
#include "finance/receivables/ui/frm_recibo_avulso.h"

#include "platform/messagebox.h"
#include "platform/report/saida.h"
#include "reports/campos.h"
#include "shell/funcoes_sql.h"
#include "shell/funcoes_texto.h"
#include "shell/ui/editor_valor.h"
#include "support/imprime_qstring.h"
#include "support/testdb.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace ContasReceber;

namespace {

// Opens the connection on the first call and returns that same one afterwards, so the customer row
// a test inserts is visible to the form's lookup.
QSqlDatabase conexaoReciboAvulso()
{
    static QSqlDatabase db = qvrtest::openConnection(QStringLiteral("recibo_avulso"));
    return db;
}

}  // namespace

TEST(ReciboAvulso, ClienteValorPorExtensoEData)
{
    funcoes::ExecuteSQL(QStringLiteral("INSERT INTO clientes (codigo, nome, endereco) VALUES (8851, 'DORA AVULSO', 'RUA D, 4')"), conexaoReciboAvulso());
    // Stands before the form so that it outlives it; each box the form raises is read back through
    // last().
    platform::ScriptedMessageBox caixas;
    report::HostSaidaRoteiro saida;
    // The injected clock fixes today, so the expected date texts hold on whatever day the test
    // runs.
    TFrmReciboAvulso f(conexaoReciboAvulso(), [] { return QDate(2026, 3, 31); });
    f.show();
    EXPECT_EQ(f.data->text(), QStringLiteral("31/03/2026"));
    // Return starts the lookup. The field must end empty, or the code typed later would be
    // appended and read 88598851.
    QTest::keyClicks(f.codigo_cliente, QStringLiteral("8859"));
    QTest::keyClick(f.codigo_cliente, Qt::Key_Return);
    EXPECT_EQ(caixas.last().text, QStringLiteral("Código não Encontrado!"));
    EXPECT_TRUE(f.codigo_cliente->text().isEmpty());
    f.imprimir->click();
    EXPECT_EQ(caixas.last().text, QStringLiteral("Valor inválido em \"Valor Recebido\" !"));
    EXPECT_TRUE(saida.visualizados.empty());
    QTest::keyClicks(f.codigo_cliente, QStringLiteral("8851"));
    QTest::keyClick(f.codigo_cliente, Qt::Key_Return);
    EXPECT_EQ(f.nome_cliente->text(), QStringLiteral("DORA AVULSO"));
    // Selecting first makes the typed amount replace whatever the editor already holds.
    f.valor->selectAll();
    QTest::keyClicks(f.valor, QStringLiteral("1234,5"));
    EXPECT_EQ(f.valor->Valor(), Currency::fromString(QStringLiteral("1234.50")));
    QTest::keyClicks(f.referente, QStringLiteral("aluguel de marco"));
    QTest::keyClicks(f.cidade, QStringLiteral("Campinas"));
    f.imprimir->click();
    // Exactly one preview also shows that the refused click left none behind. It is an ASSERT
    // because element 0 is read next; on failure the last box's text is shown.
    ASSERT_EQ(saida.visualizados.size(), 1u) << caixas.last().text.toStdString();
    const QString lido = saida.visualizados[0].textos().join(QLatin1Char(' '));
    for (const char* t : {"RECIBO DE PAGAMENTO", "Valor: 1.234,50", "Recebemos de: DORA AVULSO", "Endereço: RUA D, 4",
                          "Referente à: ALUGUEL DE MARCO", "Campinas, 31 De Março De 2026", "Para maior clareza firmamos o presente."})
        EXPECT_TRUE(lido.contains(QString::fromUtf8(t))) << t << "\n" << lido.toStdString();
    // The expected words come from Extenso itself, so this checks that the receipt passes it
    // 1234.50, not how the words are spelled.
    EXPECT_TRUE(lido.contains(QStringLiteral("A importância de: ") + funcoes::Extenso(Currency::fromString(QStringLiteral("1234.50")))));
}

// Builds the report straight from its data, without form or database, setting just the amount and
// date.
TEST(ReciboAvulso, SemClienteRecebemosDeSemNome)
{
    DadosReciboAvulso d;
    d.valor = Currency::fromString(QStringLiteral("10"));
    d.data = QDate(2026, 1, 2);
    auto r = RelatorioReciboAvulso(d);
    const QStringList t = report::gerar(*r).textos();
    // On a string list, contains matches a whole element, so the label must stand with nothing
    // after it.
    EXPECT_TRUE(t.contains(QStringLiteral("Recebemos de: "))) << t.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(r->parametro(QStringLiteral("pMesCli")), QStringLiteral("Janeiro"));
    EXPECT_EQ(r->parametro(QStringLiteral("pValor")), QStringLiteral("10,00"));
}
