// The supplier registry and the customer settings: both names required (the trade name first), the
// CNPJ in one form for the editor and the search, the public look-up filling the editors, a supplier
// kept while its payables name it; the settings written by "&Confirmar" and discarded by "C&ancelar".
#include "finance/receivables/fornecedores.h"
#include "finance/receivables/ui/frm_parametros_clientes.h"
#include "platform/messagebox.h"
#include "registries/controlador.h"
#include "registries/servicos_shell.h"
#include "shell/funcoes_sql.h"
#include "support/imprime_qstring.h"
#include "support/testdb.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace ContasReceber;

namespace {

QSqlDatabase conexaoFornecedores()
{
    static QSqlDatabase db = qvrtest::openConnection(QStringLiteral("fornecedores_teste"));
    return db;
}

QString textoFornecedores(const char* sql)
{
    return funcoes::ValorSQL(QString::fromUtf8(sql), {}, conexaoFornecedores()).toString();
}

struct ServicosFornecedores : registries::ServicosShell {
    QString documento;
    std::optional<QVariantMap> ConsultaPublica(bool, const QString& d) override
    {
        documento = d;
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

TEST(Fornecedores, NomesObrigatoriosConsultaCnpjEExclusaoRecusada)
{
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
    EXPECT_FALSE(c.Salvar());
    EXPECT_EQ(caixas.last().text, kInformeFantasia);
    c.SetValor(QStringLiteral("cnpj"), QStringLiteral("11.222.333/0001-81"));
    ASSERT_TRUE(ConsultarFornecedor(c));
    EXPECT_EQ(servicos.documento, QStringLiteral("11.222.333/0001-81"));
    EXPECT_EQ(c.Texto(QStringLiteral("endereco")), QStringLiteral("RUA DAS FLORES, 120"));
    EXPECT_EQ(c.Texto(QStringLiteral("obs")), QStringLiteral("SALA 2"));
    EXPECT_EQ(c.Texto(QStringLiteral("cidade")), QStringLiteral("SAO PAULO"));
    c.SetValor(QStringLiteral("nome"), QString());
    EXPECT_FALSE(c.Salvar());
    EXPECT_EQ(caixas.last().text, kInformeRazao);
    c.SetValor(QStringLiteral("nome"), QStringLiteral("DISTRIBUIDORA SOL LTDA"));
    ASSERT_TRUE(c.Salvar()) << caixas.last().text.toStdString();
    const QString codigo = c.Texto(QStringLiteral("codigo"));
    // The CNPJ typed as digits finds the row stored in the editor's form.
    registries::ControladorRegistro busca(CadastroFornecedores(), conexaoFornecedores());
    busca.Abrir();
    ASSERT_TRUE(busca.Pesquisar(busca.OpcaoDaColuna(QStringLiteral("cnpj")), QStringLiteral("11222333000181")));
    EXPECT_EQ(busca.Texto(QStringLiteral("codigo")), codigo);
    // Kept while a payable names it.
    funcoes::ExecuteSQL(QStringLiteral("INSERT INTO pagar (codigo_fornecedor, valor, pago) VALUES (:c, 10, 'N')"),
                        {{QStringLiteral(":c"), codigo.toInt()}}, conexaoFornecedores());
    caixas.answer(true);
    EXPECT_FALSE(busca.Excluir());
    EXPECT_TRUE(caixas.last().text.contains(QStringLiteral("contas a pagar"))) << caixas.last().text.toStdString();
    EXPECT_EQ(textoFornecedores("SELECT count(*) FROM fornecedores WHERE cnpj = '11.222.333/0001-81'"), QStringLiteral("1"));
    registries::SetShell(nullptr);
}

TEST(Fornecedores, ParametrosClientesConfirmaGravaCancelaDescarta)
{
    funcoes::ExecuteSQL(QStringLiteral("DELETE FROM parametros_clientes WHERE estacao = 5"), conexaoFornecedores());
    {
        TFrmParametrosClientes f(conexaoFornecedores(), 5);
        EXPECT_TRUE(f.adicionar_colunas_contapagas->isChecked());
        f.obriga_endereco->setChecked(true);
        f.cancelar->click();
    }
    EXPECT_EQ(textoFornecedores("SELECT count(*) FROM parametros_clientes WHERE estacao = 5"), QStringLiteral("0"));
    {
        TFrmParametrosClientes f(conexaoFornecedores(), 5);
        f.show();
        f.obriga_endereco->setChecked(true);
        f.obriga_cpf_cnpj->setChecked(true);
        QTest::keyClick(&f, Qt::Key_Escape);  // Esc confirms
        EXPECT_EQ(f.result(), QDialog::Accepted);
    }
    EXPECT_EQ(textoFornecedores("SELECT obriga_cpf_cnpj || '|' || obriga_endereco || '|' || obriga_telefone FROM "
                                "parametros_clientes WHERE estacao = 5"),
              QStringLiteral("true|True|False"));
    const ParametrosClientes p = ParametrosClientes::Ler(conexaoFornecedores(), 5);
    EXPECT_TRUE(p.obrigaEndereco);
    EXPECT_FALSE(p.obrigaTelefone);
}
