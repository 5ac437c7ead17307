// The other expenses' list over a week of its own (February 2024): a row entered in place (value
// never empty, history in upper case), edited, refused after another station's save and read
// again, "Pago" posted at once, Excluir asked first ("Não" deletes nothing), the period checks and
// the report of the listed period.
#include "apoio_declarados.h"

#include "finance/reports/ui/frm_outras_despesas.h"

#include "platform/messagebox.h"
#include "platform/report/saida.h"
#include "finance/reports/outras_despesas.h"
#include "support/proxy_commit.h"

#include <QButtonGroup>
#include <QDir>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

using namespace apoio_declarados;
using relatorios_financeiro::Tfrmoutrasdespesas;

namespace {

QVariant campoDespesa(const QVariant& id, const char* coluna)
{
    return funcoes::ValorSQL(QStringLiteral("SELECT CAST(%1 AS TEXT) FROM outras_despesas WHERE id = :i").arg(QLatin1String(coluna)), {{QStringLiteral(":i"), id}},
                             bancoDeclarados());
}


// The window as drawn, in QVR_CAPTURAS when set.
void capturaDespesas(QWidget* w, const char* nome)
{
    const QString pasta = qEnvironmentVariable("QVR_CAPTURAS");
    if (pasta.isEmpty()) return;
    QDir().mkpath(pasta);
    w->grab().save(QDir(pasta).filePath(QString::fromLatin1(nome) + QStringLiteral(".png")));
}

}  // namespace

TEST(OutrasDespesasLista, IncluirAlterarExcluir)
{
    prepararDeclarados();
    platform::ScriptedMessageBox caixas;
    executar(QStringLiteral("INSERT INTO outras_despesas (data, data_vencimento, descricao_despesa, valor, pago) VALUES "
                            "('2024-02-05', '2024-02-10', 'ALUGUEL', 500.00, 'S'), ('2024-02-06', '2024-02-10', 'AGUA', 30.00, 'N')"));
    Tfrmoutrasdespesas f(bancoDeclarados(), [] { return QDate(2024, 2, 7); });
    EXPECT_EQ(f.ini->text(), QStringLiteral("07/02/2024"));
    f.ini->setText(QStringLiteral("01/02/2024"));
    ASSERT_EQ(f.lista->rowCount(), 1);  // "Sim" by default: the paid one
    f.pagas->button(2)->click();
    ASSERT_EQ(f.lista->rowCount(), 2);
    EXPECT_EQ(f.lista->item(0, 2)->text(), QStringLiteral("500,00"));
    // a new row: written when its first cell is typed, the value 0 and the history in capitals
    f.incluir->click();
    ASSERT_EQ(f.lista->rowCount(), 3);
    EXPECT_TRUE(f.idDaLinha(2).isNull());
    f.lista->item(2, 3)->setText(QStringLiteral("energia"));
    const QVariant id = f.idDaLinha(2);
    ASSERT_FALSE(id.isNull());
    EXPECT_EQ(campoDespesa(id, "descricao_despesa").toString(), QStringLiteral("ENERGIA"));
    EXPECT_EQ(campoDespesa(id, "valor").toString(), QStringLiteral("0.00"));
    f.lista->item(2, 0)->setText(QStringLiteral("07/02/2024"));
    f.lista->item(2, 2)->setText(QStringLiteral("1.234,50"));
    EXPECT_EQ(campoDespesa(id, "valor").toString(), QStringLiteral("1234.50"));
    EXPECT_EQ(campoDespesa(id, "data").toDate(), QDate(2024, 2, 7));
    f.escolherPago(2, true);
    f.resize(1366, 700);
    capturaDespesas(&f, "outras_despesas");
    EXPECT_EQ(campoDespesa(id, "pago").toString(), QStringLiteral("S"));
    // another station saves the row: this edit is refused, nothing written, the list read again
    QSqlDatabase outra = qvrtest::openConnection(QStringLiteral("despesas_outra"));
    funcoes::ExecuteSQL(QStringLiteral("UPDATE outras_despesas SET valor = 99.00 WHERE id = :i"), {{QStringLiteral(":i"), id}}, outra);
    f.lista->item(2, 2)->setText(QStringLiteral("10,00"));
    EXPECT_EQ(caixas.last().kind, platform::MessageKind::Warning);
    QCoreApplication::processEvents();
    EXPECT_EQ(campoDespesa(id, "valor").toString(), QStringLiteral("99.00"));
    int linha = -1;
    for (int r = 0; r < f.lista->rowCount(); ++r)
        if (f.idDaLinha(r) == id) linha = r;
    ASSERT_GE(linha, 0);
    EXPECT_EQ(f.lista->item(linha, 2)->text(), QStringLiteral("99,00"));
    f.lista->item(linha, 2)->setText(QStringLiteral("10,00"));
    EXPECT_EQ(campoDespesa(id, "valor").toString(), QStringLiteral("10.00"));
    // Excluir asks; "Não" deletes nothing, "Sim" deletes the row
    f.lista->setCurrentCell(linha, 0);
    caixas.answer(false);
    f.excluir->click();
    EXPECT_EQ(caixas.last().text, QStringLiteral("Deseja realmente excluir este registro?"));
    EXPECT_FALSE(campoDespesa(id, "id").isNull());
    caixas.answer(true);
    f.excluir->click();
    EXPECT_TRUE(campoDespesa(id, "id").isNull());
    EXPECT_EQ(f.lista->rowCount(), 2);
    // the report of the period and choice; none without a period
    {
        report::HostSaidaRoteiro saida;
        f.relatorio->click();
        ASSERT_EQ(saida.visualizados.size(), 1u);
        const QStringList t = saida.visualizados.front().textos();
        EXPECT_TRUE(t.contains(QStringLiteral("Relatório de Despesas")));
        EXPECT_TRUE(t.contains(QStringLiteral("ALUGUEL")));
        EXPECT_TRUE(t.contains(QStringLiteral("AGUA")));
    }
    f.fim->setText(QString());
    f.relatorio->click();
    EXPECT_EQ(caixas.last().text, QStringLiteral("Informe o período!"));
    f.ini->setText(QString());
    f.pagas->button(0)->click();
    EXPECT_EQ(caixas.last().text, QStringLiteral("Preencha o Período"));
    executar(QStringLiteral("DELETE FROM outras_despesas WHERE data BETWEEN '2024-02-01' AND '2024-02-29'"));
}

// A code read into the value of a row, new or standing: the value's column cannot hold it; the clerk
// reads which field and what it holds, nothing is written (the server's overflow was told as a
// failure), and the value set right is written.
TEST(OutrasDespesasLista, CodigoLidoNoValorENomeadoENadaGrava)
{
    prepararDeclarados();
    platform::ScriptedMessageBox caixas;
    executar(QStringLiteral("DELETE FROM outras_despesas WHERE data BETWEEN '2024-02-01' AND '2024-02-29'"));
    const auto despesas = [] { return funcoes::ValorSQL(QStringLiteral("SELECT count(*) FROM outras_despesas"), {}, bancoDeclarados()).toInt(); };
    const int antes = despesas();
    Tfrmoutrasdespesas f(bancoDeclarados(), [] { return QDate(2024, 2, 7); });
    f.pagas->button(2)->click();
    const QString recusa = QStringLiteral("O campo \"Valor\" comporta no máximo 12 dígitos antes da vírgula.");
    // the first cell of a new row
    f.incluir->click();
    ASSERT_EQ(f.lista->rowCount(), 1);
    f.lista->item(0, 2)->setText(QStringLiteral("7891234567895"));
    ASSERT_GE(caixas.count(), 1);
    EXPECT_EQ(caixas.last().text, recusa);
    EXPECT_EQ(caixas.last().kind, platform::MessageKind::Warning);
    EXPECT_TRUE(f.idDaLinha(0).isNull());
    EXPECT_EQ(despesas(), antes);
    f.lista->item(0, 2)->setText(QStringLiteral("45,90"));
    const QVariant id = f.idDaLinha(0);
    ASSERT_FALSE(id.isNull());
    EXPECT_EQ(campoDespesa(id, "valor").toString(), QStringLiteral("45.90"));
    // a standing row
    caixas.clear();
    f.lista->item(0, 2)->setText(QStringLiteral("78912345678951234"));
    ASSERT_GE(caixas.count(), 1);
    EXPECT_EQ(caixas.last().text, recusa);
    EXPECT_EQ(campoDespesa(id, "valor").toString(), QStringLiteral("45.90"));
    f.lista->item(0, 2)->setText(QStringLiteral("50,00"));
    EXPECT_EQ(campoDespesa(id, "valor").toString(), QStringLiteral("50.00"));
    executar(QStringLiteral("DELETE FROM outras_despesas WHERE id = %1").arg(id.toLongLong()));
}

// A new expense whose answer is lost on the way, the statement's own or its commit's: told written,
// it stands once with the key given; told failed, nothing stands, so typing it again writes it once.
TEST(OutrasDespesasLista, InclusaoCujaRespostaSePerdeDizOQueOBancoGuardou)
{
    prepararDeclarados();
    qvrtest::ProxyCommit proxy;
    for (const bool noCommit : {false, true}) {
        SCOPED_TRACE(noCommit ? "commit" : "instrução");
        executar(QStringLiteral("DELETE FROM outras_despesas WHERE descricao_despesa = 'DESPESA PELA REDE'"));
        const int cortes = proxy.Cortes();
        proxy.ComConexao(QStringLiteral("outras_despesas_proxy"), [&](QSqlDatabase rede) {
            if (noCommit) proxy.CortarProximoCommit();
            else proxy.CortarRespostaCom("DESPESA PELA REDE");
            qint64 id = 0;
            try {
                id = relatorios_financeiro::incluirOutraDespesa(
                    rede, {{QStringLiteral("descricao_despesa"), QStringLiteral("despesa pela rede")}});
            } catch (const std::exception&) {
            }
            EXPECT_EQ(proxy.Cortes(), cortes + 1);
            EXPECT_EQ(id != 0, noCommit);
            EXPECT_EQ(funcoes::ValorSQL(QStringLiteral("SELECT count(*) FROM outras_despesas WHERE descricao_despesa = "
                                                       "'DESPESA PELA REDE'"),
                                        {}, bancoDeclarados())
                          .toInt(),
                      noCommit ? 1 : 0);
        });
    }
}

// A new row typed in the list whose commit's answer is lost, the connection not made again (the
// server wrote it): the clerk reads that whether it was saved is not known and what to check, the
// cell keeps what was typed; the next cell typed in the row once the server answers writes that row
// again under the key it took, and the expense stands once.
TEST(OutrasDespesasLista, LinhaDeDesfechoIncertoDigitadaDeNovoGravaUmaVez)
{
    prepararDeclarados();
    platform::ScriptedMessageBox caixas;
    const auto contar = [] {
        return funcoes::ValorSQL(QStringLiteral("SELECT count(*) || ':' || COALESCE(max(valor)::text, '') FROM outras_despesas "
                                                "WHERE descricao_despesa = 'LUZ INCERTA'"),
                                 {}, bancoDeclarados())
            .toString();
    };
    qvrtest::ProxyCommit proxy;
    proxy.ComConexao(QStringLiteral("outras_despesas_incerta"), [&](QSqlDatabase rede) {
        Tfrmoutrasdespesas f(rede, [] { return QDate(2024, 2, 7); });
        f.incluir->click();
        const int r = f.lista->rowCount() - 1;
        caixas.clear();
        proxy.CortarProximoCommit();
        proxy.RecusarLigacoesAoCortar();
        f.lista->item(r, 3)->setText(QStringLiteral("luz incerta"));
        proxy.RecusarLigacoes(false);
        EXPECT_EQ(proxy.Cortes(), 1);
        ASSERT_EQ(caixas.count(), 1);
        EXPECT_TRUE(caixas.last().text.startsWith(QStringLiteral("A conexão com o banco de dados caiu enquanto a despesa era "
                                                                 "gravada e não pôde ser refeita: não se sabe se ela foi gravada.")))
            << caixas.last().text.toStdString();
        EXPECT_EQ(f.lista->item(r, 3)->text(), QStringLiteral("luz incerta"));
        EXPECT_EQ(contar(), QStringLiteral("1:0.00"));
        ASSERT_TRUE(funcoes::ConexaoDeVolta(rede));  // the server answers again
        f.lista->item(r, 2)->setText(QStringLiteral("80,00"));
        EXPECT_EQ(caixas.count(), 1) << caixas.last().text.toStdString();
        EXPECT_FALSE(f.idDaLinha(r).isNull());
    });
    EXPECT_EQ(contar(), QStringLiteral("1:80.00"));
    executar(QStringLiteral("DELETE FROM outras_despesas WHERE descricao_despesa = 'LUZ INCERTA'"));
}
