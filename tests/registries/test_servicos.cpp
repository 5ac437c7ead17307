// The service catalogue: a sold service is kept naming its sales, one a budget names is refused by
// the database with the registry's message, one only service orders name is deleted, and the ECF
// rate must exist.
#include "registries/cadastros/cadastros.h"
#include "registries/apoio.h"
#include "registries/controlador.h"
#include "support/imprime_qstring.h"

namespace {

using registries::ControladorRegistro;

// Three services with codes 1 to 3 exist before each test, so a test can name them by code.
// Deletions go through the registry's controller and are checked by its boxes and by counting
// rows.
class Servicos : public apoio::Base {
protected:
    void SetUp() override
    {
        apoio::Base::SetUp();
        // Rows that name a service go before the services themselves, so a foreign key cannot stop
        // the clean-up. The rate II may already exist, hence ON CONFLICT; a test below saves it on
        // service 1.
        sql(QStringLiteral("DELETE FROM vendas6; DELETE FROM orcamentos3; DELETE FROM os3; DELETE FROM os2; DELETE FROM orcamentos1; "
                           "DELETE FROM servicos; INSERT INTO aliquotas (aliquota) VALUES ('II') ON CONFLICT DO NOTHING;"
                           "INSERT INTO servicos (codigo, nome, valor) VALUES (1, 'TROCA DE OLEO', 50), (2, 'ALINHAMENTO', "
                           "80), (3, 'BALANCEAMENTO', 60)"));
    }
    // Deletes service `codigo` answering Yes; the boxes shown.
    QStringList excluir(int codigo)
    {
        ControladorRegistro c(registries::CadastroServico(), db());
        c.Abrir();
        EXPECT_TRUE(c.Pesquisar(0, QString::number(codigo)));
        // Reading the boxes also empties their list, so whatever opening and searching showed is
        // dropped here and the result holds the deletion's boxes alone.
        mensagens();
        c.Excluir();
        return mensagens();
    }
};

TEST_F(Servicos, ExclusaoConfereVendasEReferencias)
{
    // Service 1 gets two sales, 2 a budget and 3 a service order. The sale line of 40 goes in
    // before that of 12, yet the message must end in "12, 40", so insertion order must not decide
    // it. SetUp does not clear vendas1 or os1, so their rows must cope with an earlier run.
    sql(QStringLiteral("INSERT INTO vendas1 (numero, lancado) VALUES (12, 'S'), (40, 'S') ON CONFLICT DO NOTHING;"
                       "INSERT INTO vendas6 (numero, codigo_servico, servico, qtd, valor) VALUES (40, 1, 'T', 1, 50), (12, "
                       "1, 'T', 1, 50);"
                       "INSERT INTO orcamentos1 (numero) VALUES (5); INSERT INTO orcamentos3 (numero, codigo_servico) "
                       "VALUES (5, 2); DELETE FROM os1 WHERE numero = 9; INSERT INTO os1 (numero) VALUES (9); INSERT INTO os3 (numero, "
                       "codigo_servico) VALUES (9, 3)"));
    EXPECT_EQ(excluir(1), (QStringList{QStringLiteral("Essa operação pode DaNificar o Sistema!!!"),
                                       QStringLiteral("Deseja realmente excluir este registro?"),
                                       QStringLiteral("Existe Venda(s) deste serviço, impossivel excluir!\rPara continuar "
                                                      "estorne e exclua a venda!  nº Venda(s) .: 12, 40")}));
    EXPECT_EQ(excluir(2).last(), QStringLiteral("Não É Possível Excluir Este Registro !"));
    excluir(3);
    // Services 1 and 2 survive their refused deletions; 3 is gone although os3 named it.
    EXPECT_EQ(conta(QStringLiteral("SELECT count(*) FROM servicos")), 2);
    EXPECT_EQ(conta(QStringLiteral("SELECT count(*) FROM servicos WHERE codigo = 3")), 0);
}

TEST_F(Servicos, AliquotaQueNaoExisteELimpa)
{
    ControladorRegistro c(registries::CadastroServico(), db());
    c.Abrir();
    ASSERT_TRUE(c.Pesquisar(0, QStringLiteral("1")));
    ASSERT_TRUE(c.Alterar());
    // The rate is checked when the value is set, before any save: the field falls back to null and
    // asks for the focus.
    c.SetValor(QStringLiteral("aliquota"), QStringLiteral("ZZ"));
    EXPECT_TRUE(c.Valor(QStringLiteral("aliquota")).isNull());
    EXPECT_EQ(mensagens().last(), QStringLiteral("Aliquota não Encontrada !"));
    EXPECT_EQ(c.FocoPedido(), QStringLiteral("aliquota"));
    c.SetValor(QStringLiteral("aliquota"), QStringLiteral("II"));
    ASSERT_TRUE(c.Salvar());
    EXPECT_EQ(valor(QStringLiteral("SELECT aliquota FROM servicos WHERE codigo = 1")).toString(), QStringLiteral("II"));
}

// With no box installed the service registry tells and asks through the interlocutor handed to it:
// an unknown rate is cleared, and a deletion answered No keeps the service.
TEST_F(Servicos, ToldAndAskedThroughTheGivenInterlocutor)
{
    using Tipo = platform::Interlocutor::Tipo;
    caixas.reset();
    platform::InterlocutorRoteiro quem;
    ControladorRegistro c(registries::CadastroServico(), db());
    c.usarInterlocutor(quem);
    c.Abrir();
    ASSERT_TRUE(c.Pesquisar(0, QStringLiteral("3")));
    ASSERT_TRUE(c.Alterar());
    c.SetValor(QStringLiteral("aliquota"), QStringLiteral("ZZ"));
    EXPECT_TRUE(c.Valor(QStringLiteral("aliquota")).isNull());
    EXPECT_EQ(apoio::falas(quem), (apoio::Falas{{Tipo::Alerta, QStringLiteral("Aliquota não Encontrada !")}}));
    // The edit opened above is given up before the deletion, and the speeches so far are cleared
    // so the next comparison starts empty.
    c.Abandonar();
    quem.limpar();
    quem.responder(false);
    // Service 3 has no sale, so the queued No is what keeps it. The warning comes first and takes
    // no answer.
    EXPECT_FALSE(c.Excluir());
    EXPECT_EQ(apoio::falas(quem), (apoio::Falas{{Tipo::Alerta, QStringLiteral("Essa operação pode DaNificar o Sistema!!!")},
                                               {Tipo::Pergunta, QStringLiteral("Deseja realmente excluir este registro?")}}));
    EXPECT_EQ(conta(QStringLiteral("SELECT count(*) FROM servicos WHERE codigo = 3")), 1);
}

}  // namespace
