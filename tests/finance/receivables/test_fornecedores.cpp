// The supplier registry and the customer settings: both names required (the trade name first), the
// CNPJ in one form for the editor and the search, the public look-up filling the editors, a supplier
// kept while its payables name it; the settings written by "&Confirmar" and discarded by "C&ancelar".
#include "finance/receivables/fornecedores.h"
#include "finance/receivables/ui/financeiro_fornecedor.h"
#include "finance/receivables/ui/frm_parametros_clientes.h"
#include "platform/messagebox.h"
#include "registries/controlador.h"
#include "registries/servicos_shell.h"
#include "registries/ui/formregistro.h"
#include "shell/funcoes_sql.h"
#include "support/imprime_qstring.h"
#include "support/testdb.h"
#include "ambiente_receber.h"

#include <QCheckBox>
#include <QDir>
#include <QTabWidget>
#include <QTableView>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace ContasReceber;

namespace {

// The connection is opened on the first call and kept in a static, so the helpers, the controllers
// and the forms of these tests work over one session. The QSqlDatabase returned is a handle:
// copies of it name the same connection.
QSqlDatabase conexaoFornecedores()
{
    static QSqlDatabase db = qvrtest::openConnection(QStringLiteral("fornecedores_teste"));
    return db;
}

// Reads the first value straight from the database, past the controllers, and gives it as text, so
// a count is compared with "1" and not with 1.
QString textoFornecedores(const char* sql)
{
    return funcoes::ValorSQL(QString::fromUtf8(sql), {}, conexaoFornecedores()).toString();
}

// Shell services whose public look-up answers with one fixed company and keeps the document it was
// asked for, so the test can check in which form the CNPJ reached it.
struct ServicosFornecedores : registries::ServicosShell {
    QString documento;
    std::optional<QVariantMap> ConsultaPublica(bool, const QString& d) override
    {
        documento = d;
        // The street, the number and the complement come under separate keys. The test expects the
        // first two joined as "RUA DAS FLORES, 120" and the complement in obs.
        return QVariantMap{{QStringLiteral("nome"), QStringLiteral("DISTRIBUIDORA SOL LTDA")},
                           {QStringLiteral("fantasia"), QStringLiteral("SOL")},
                           {QStringLiteral("endereco"), QStringLiteral("RUA DAS FLORES")},
                           {QStringLiteral("numero"), QStringLiteral("120")},
                           {QStringLiteral("complemento"), QStringLiteral("SALA 2")},
                           {QStringLiteral("bairro"), QStringLiteral("CENTRO")},
                           {QStringLiteral("cep"), QStringLiteral("01001-000")},
                           {QStringLiteral("municipio"), QStringLiteral("SAO PAULO")},
                           {QStringLiteral("uf"), QStringLiteral("SP")},
                           {QStringLiteral("telefone"), QStringLiteral("(11)3333-4444")},
                           {QStringLiteral("email"), QStringLiteral("contato@sol.example")}};
    }
};

}  // namespace

class Fornecedores : public EstacaoEDiaDoReceber {};

TEST_F(Fornecedores, NomesObrigatoriosConsultaCnpjEExclusaoRecusada)
{
    // The payables go before the supplier because they are found through its row: with the
    // supplier deleted first, the subselect would return no code and they would stay behind.
    funcoes::ExecuteSQL(QStringLiteral("DELETE FROM pagar WHERE codigo_fornecedor IN (SELECT codigo FROM fornecedores "
                                       "WHERE cnpj = '11.222.333/0001-81')"),
                        conexaoFornecedores());
    funcoes::ExecuteSQL(QStringLiteral("DELETE FROM fornecedores WHERE cnpj = '11.222.333/0001-81'"), conexaoFornecedores());
    platform::ScriptedMessageBox caixas;
    ServicosFornecedores servicos;
    registries::SetShell(&servicos);
    registries::ControladorRegistro c(CadastroFornecedores(), conexaoFornecedores());
    c.Abrir();
    ASSERT_TRUE(c.Incluir());
    EXPECT_EQ(c.FocoPedido(), QStringLiteral("cnpj"));
    // Both names are still empty here, so the message about the trade name shows that it is
    // checked before the company name.
    EXPECT_FALSE(c.Salvar());
    EXPECT_EQ(caixas.last().text, kInformeFantasia);
    c.SetValor(QStringLiteral("cnpj"), QStringLiteral("11.222.333/0001-81"));
    // The CNPJ set above is the only field filled in by hand; the other values checked below come
    // from the look-up's answer.
    ASSERT_TRUE(ConsultarFornecedor(c));
    EXPECT_EQ(servicos.documento, QStringLiteral("11.222.333/0001-81"));
    EXPECT_EQ(c.Texto(QStringLiteral("endereco")), QStringLiteral("RUA DAS FLORES, 120"));
    EXPECT_EQ(c.Texto(QStringLiteral("obs")), QStringLiteral("SALA 2"));
    EXPECT_EQ(c.Texto(QStringLiteral("cidade")), QStringLiteral("SAO PAULO"));
    // With the company name alone blanked again, the refusal moves on to the second required name.
    c.SetValor(QStringLiteral("nome"), QString());
    EXPECT_FALSE(c.Salvar());
    EXPECT_EQ(caixas.last().text, kInformeRazao);
    c.SetValor(QStringLiteral("nome"), QStringLiteral("DISTRIBUIDORA SOL LTDA"));
    ASSERT_TRUE(c.Salvar()) << caixas.last().text.toStdString();
    const QString codigo = c.Texto(QStringLiteral("codigo"));
    // The CNPJ typed as digits finds the row stored in the editor's form.
    registries::ControladorRegistro busca(CadastroFornecedores(), conexaoFornecedores());
    // A second controller holds nothing of the record just saved, so the row it finds can come
    // only from the search in the database.
    busca.Abrir();
    ASSERT_TRUE(busca.Pesquisar(busca.OpcaoDaColuna(QStringLiteral("cnpj")), QStringLiteral("11222333000181")));
    EXPECT_EQ(busca.Texto(QStringLiteral("codigo")), codigo);
    // Kept while a payable names it.
    funcoes::ExecuteSQL(QStringLiteral("INSERT INTO pagar (codigo_fornecedor, valor, pago) VALUES (:c, 10, 'N')"),
                        {{QStringLiteral(":c"), codigo.toInt()}}, conexaoFornecedores());
    // The question before the delete gets a yes, so a false from Excluir is the refusal for the
    // payable and not the user changing their mind.
    caixas.answer(true);
    EXPECT_FALSE(busca.Excluir());
    EXPECT_TRUE(caixas.last().text.contains(QStringLiteral("contas a pagar"))) << caixas.last().text.toStdString();
    EXPECT_EQ(textoFornecedores("SELECT count(*) FROM fornecedores WHERE cnpj = '11.222.333/0001-81'"), QStringLiteral("1"));
    // The shell registered above is a local of this test, so the pointer is cleared before that
    // object goes out of scope.
    registries::SetShell(nullptr);
}

TEST_F(Fornecedores, ParametrosClientesConfirmaGravaCancelaDescarta)
{
    // Without a row for station 5 the form opens on its defaults, and a row found afterwards can
    // only have been written by the form.
    funcoes::ExecuteSQL(QStringLiteral("DELETE FROM parametros_clientes WHERE estacao = 5"), conexaoFornecedores());
    {
        TFrmParametrosClientes f(conexaoFornecedores(), 5);
        EXPECT_TRUE(f.adicionar_colunas_contapagas->isChecked());
        f.obriga_endereco->setChecked(true);
        f.cancelar->click();
    }
    // Cancelling writes no row at all, not even one holding the defaults.
    EXPECT_EQ(textoFornecedores("SELECT count(*) FROM parametros_clientes WHERE estacao = 5"), QStringLiteral("0"));
    {
        TFrmParametrosClientes f(conexaoFornecedores(), 5);
        f.show();
        f.obriga_endereco->setChecked(true);
        f.obriga_cpf_cnpj->setChecked(true);
        QTest::keyClick(&f, Qt::Key_Escape);  // Esc confirms
        // QDialog's own handling of Esc ends in Rejected, so Accepted shows that the form takes
        // the key as a confirmation.
        EXPECT_EQ(f.result(), QDialog::Accepted);
    }
    // The stored text is compared as it stands, spelling included: obriga_cpf_cnpj holds "true" in
    // lower case, the other two "True" and "False". A box left unticked is stored as well, since
    // one null among the three would make the whole concatenation null.
    EXPECT_EQ(textoFornecedores("SELECT obriga_cpf_cnpj || '|' || obriga_endereco || '|' || obriga_telefone FROM "
                                "parametros_clientes WHERE estacao = 5"),
              QStringLiteral("true|True|False"));
    // Read back through the settings type, the texts "True" and "False" become plain booleans
    // again.
    const ParametrosClientes p = ParametrosClientes::Ler(conexaoFornecedores(), 5);
    EXPECT_TRUE(p.obrigaEndereco);
    EXPECT_FALSE(p.obrigaTelefone);
}

TEST_F(Fornecedores, PaginaFinanceiroPagasAPagarEmAtraso)
{
    // Supplier 9851 gets one valid batch and one reversed, three open payables due on 9, 10 and 20
    // March, and one paid. With today fixed at 10 March, the lists must show 1 batch, 3 open
    // payables and 1 late one, the one due on the 9th.
    funcoes::ExecuteSQL(QStringLiteral(
                            "DELETE FROM pagar WHERE codigo_fornecedor = 9851; DELETE FROM pagamentos1 WHERE codigo_fornecedor = 9851; "
                            "DELETE FROM fornecedores WHERE codigo IN (9851, 9852); "
                            "INSERT INTO fornecedores (codigo, nome, nome_fantasia) VALUES (9851, 'FORNECEDOR FINANCEIRO', 'FINANCEIRO'), "
                            "(9852, 'FORNECEDOR SEM CONTAS', 'SEM CONTAS'); "
                            "INSERT INTO pagamentos1 (numero, data, total, historico, codigo_fornecedor, estornado) VALUES "
                            "(NULL, '2025-03-01', 150.00, 'PAGO', 9851, 'N'), (NULL, '2025-03-02', 99.00, 'ESTORNADO', 9851, 'S'); "
                            "INSERT INTO pagar (codigo_fornecedor, emissao, vencimento, documento, valor, pago) VALUES "
                            "(9851, '2025-02-01', '2025-03-09', 1, 10.00, 'N'), (9851, '2025-02-01', '2025-03-10', 2, 20.00, 'N'), "
                            "(9851, '2025-02-01', '2025-03-20', 3, 30.00, 'N'), (9851, '2025-02-01', '2025-03-01', 4, 40.00, 'S')"),
                        conexaoFornecedores());
    platform::ScriptedMessageBox caixas;
    registries::FormRegistro f(std::make_shared<registries::ControladorRegistro>(CadastroFornecedores(), conexaoFornecedores()));
    // The page puts itself among the form's tabs, whose widget then owns it, so it is not deleted
    // here. Today is handed in as a function, which keeps the late list the same whatever day the
    // test runs.
    auto* pagina = new PaginaFinanceiroFornecedor(f, [] { return QDate(2025, 3, 10); });
    f.resize(1200, 700);
    f.show();
    const int indice = f.Paginas()->indexOf(pagina);
    ASSERT_EQ(indice, 2);
    EXPECT_FALSE(f.Paginas()->isTabEnabled(indice));  // nothing searched yet
    registries::ControladorRegistro& c = f.Controlador();
    ASSERT_TRUE(c.Pesquisar(c.OpcaoDaColuna(QStringLiteral("codigo")), QStringLiteral("9851")));
    // The search was made on the controller directly, so the form has to be refreshed before its
    // tabs follow the record found.
    f.Atualizar();
    ASSERT_TRUE(f.Paginas()->isTabEnabled(indice));
    f.Paginas()->setCurrentIndex(indice);
    EXPECT_EQ(pagina->abas->currentIndex(), 0);
    const auto linhas = [&](int aba) { return pagina->Grade(aba)->model()->rowCount(); };
    EXPECT_EQ(linhas(0), 1);  // the reversed batch is not listed
    // Column 3 shows the total with a decimal comma: 150.00 in the table becomes "150,00".
    EXPECT_EQ(pagina->Grade(0)->model()->index(0, 3).data().toString(), QStringLiteral("150,00"));
    pagina->abas->setCurrentIndex(1);
    EXPECT_EQ(linhas(1), 3);
    pagina->abas->setCurrentIndex(2);
    EXPECT_EQ(linhas(2), 1);  // due before today; the one due today is not late yet
    // The picture is saved just when the environment names a folder for it; an ordinary run writes
    // no file.
    const QString pasta = qEnvironmentVariable("QVR_CAPTURAS");
    if (!pasta.isEmpty()) {
        QDir().mkpath(pasta);
        f.grab().save(QDir(pasta).filePath(QStringLiteral("fornecedor_financeiro.png")));
    }
    // a double click shows the record
    const QRect r = pagina->Grade(2)->visualRect(pagina->Grade(2)->model()->index(0, 0));
    // The view gets its mouse events through the viewport, and visualRect is in the viewport's
    // coordinates. The plain click goes first because a double click is reported for the item that
    // was pressed before it.
    QTest::mouseClick(pagina->Grade(2)->viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseDClick(pagina->Grade(2)->viewport(), Qt::LeftButton, {}, r.center());
    EXPECT_EQ(f.Paginas()->currentIndex(), 1);
    // a search that finds nothing disables it
    c.Pesquisar(c.OpcaoDaColuna(QStringLiteral("nome")), QStringLiteral("NENHUM FORNECEDOR ASSIM"));
    EXPECT_EQ(c.Linhas(), 0);
    // A supplier was on screen until this search, so the refresh has to close a tab that was
    // already open.
    f.Atualizar();
    EXPECT_FALSE(f.Paginas()->isTabEnabled(indice));
}
