// The desk and the entry form: a note another station is altering is not transmitted (nothing is
// sent, no journal row), and the form's request handed back when it closes runs once.

#include "gerencia_fixture.h"

#include "invoicing/nfe/edicao_nfe.h"
#include "invoicing/nfe/formulario_nfe.h"
#include "invoicing/nfe/ui/frm_gerenciar_nfe.h"
#include "platform/messagebox.h"

#include <QPushButton>
#include <QTableWidget>

namespace {

using namespace nfedesk;

// Drives the notes desk against the entry form and the lease a form holds on the note it alters. A
// lease taken through EdicaoNFe makes transmission and deletion refuse the note until it is
// released. The form side is a recorder registered globally before the window is built, which the
// window then hands itself to; requests left in the window's queue run when the form reports that
// it has closed. Every test that registers the recorder unregisters it at its end, since it lives
// on that test's stack.
class GerenciaNFeEdicao : public gerenciatest::Gerencia {};

// The entry form as the desk sees it: records what it was asked.
class FormularioEdicaoTeste : public FormularioNFe {
public:
    int vazios = 0;
    int notaAberta = 0;
    bool podeAlterar = false;
    GerenciaDoFormularioNFe* gerencia = nullptr;
    // Counts the call and answers true in one step: the count is at least 1 after the increment.
    bool AbrirVazio() override { return ++vazios > 0; }
    bool AbrirNota(int numero, int, bool alterar) override
    {
        notaAberta = numero;
        podeAlterar = alterar;
        return true;
    }
    // Keeps a borrowed pointer only. The window passes itself here when it is built and null when
    // it goes away, so the form must not use it after that.
    void DefinirGerencia(GerenciaDoFormularioNFe* m) override { gerencia = m; }
};

TEST_F(GerenciaNFeEdicao, NotaEmAlteracaoNaoETransmitida)
{
    gerada(4301, 1, 43014301);
    QSqlDatabase outra = qvrtest::openConnection(QStringLiteral("gerencia_edicao_outra"));
    // Held by pointer so that reset() can give the note back in the middle of the test. The lease
    // sits on its own connection, as another station's would.
    auto lease = std::make_unique<EdicaoNFe>(outra, 5, QStringLiteral("JOSE"));
    ASSERT_TRUE(lease->Tomar(1, 4301));
    auto m = gerencia(*nfe);
    const ResultadoNFe r = m.Transmitir(4301);
    EXPECT_EQ(r.tipo, ResultadoNFe::Tipo::Recusada);
    EXPECT_EQ(r.mensagem, QStringLiteral("A nota 4301 está sendo alterada na estação 5 (usuário JOSE)."));
    // The refusal has to come before the journal is opened: a row left here would describe an
    // operation that never started.
    EXPECT_EQ(funcoes::ValorSQL(QStringLiteral("SELECT count(*) FROM nfe_operacoes"), {}, db).toInt(), 0);
    EXPECT_EQ(coluna(4301, 1, QStringLiteral("status")).toString(), kStatusGerada);
    // The first lease is released before the second is taken on the same note; Tomar below is then
    // expected to succeed for station 1.
    lease.reset();
    // held by another window of the desk's own station (1): told so, never as another station's
    lease = std::make_unique<EdicaoNFe>(outra, 1, QStringLiteral("MARIA"));
    ASSERT_TRUE(lease->Tomar(1, 4301));
    const ResultadoNFe propria = m.Transmitir(4301);
    EXPECT_EQ(propria.tipo, ResultadoNFe::Tipo::Recusada);
    EXPECT_EQ(propria.mensagem, QStringLiteral("A nota 4301 está aberta para alteração em outra janela desta estação (usuário "
                                               "MARIA): salve-a ou feche essa janela e tente de novo."));
    lease.reset();
    // With the lease gone the same desk object transmits the same note, so the two refusals left
    // nothing behind that blocks it.
    EXPECT_EQ(m.Transmitir(4301).tipo, ResultadoNFe::Tipo::Autorizada);
}

TEST_F(GerenciaNFeEdicao, EmitirEditarEPedidoDevolvidoUmaVez)
{
    gerada(4302, 1, 43024302);
    FormularioEdicaoTeste form;
    // Registered before the window exists, because the window looks for the form while it is being
    // built; the check on form.gerencia below relies on this order.
    RegistrarFormularioNFe(&form);
    platform::ScriptedMessageBox caixas;
    {
        auto m = gerencia(*nfe);
        TFrmGerenciarNFE janela(m, ListaNFe(db, LojaNFe{1}), ParametrosGerenciaNFe{1, QStringLiteral("12345678000195"), 35});
        ASSERT_EQ(form.gerencia, &janela);
        janela.BotaoEmitir()->click();
        EXPECT_EQ(form.vazios, 1);
        // Editing acts on the grid's current row. Row 0 is the note generated above, so the form
        // is expected to receive 4302.
        janela.Grade()->setCurrentCell(0, 0);
        janela.BotaoEditar()->click();
        EXPECT_EQ(form.notaAberta, 4302);
        EXPECT_TRUE(form.podeAlterar);
        // the form closes after a generation that asked to transmit
        janela.Pedidos().Pedir(PedidoGerenciaNFe{PedidoGerenciaNFe::Acao::Transmitir, 4302, 1});
        // Plays the form's closing call. The request queued just before is taken out of the queue
        // and carried out inside this call, which is why the status can be read straight after it.
        form.gerencia->FormularioFechado(4302);
        EXPECT_TRUE(janela.Pedidos().Vazia());
        EXPECT_EQ(coluna(4302, 1, QStringLiteral("status")).toString(), kStatusAutorizada);
        EXPECT_EQ(caixas.last().text, QStringLiteral("Nota Fiscal Transmitida com Sucesso"));
        // A second closing finds the queue empty, so an unchanged count of boxes shows that the
        // note was not transmitted again.
        const int caixasAntes = caixas.count();
        form.gerencia->FormularioFechado(4302);
        EXPECT_EQ(caixas.count(), caixasAntes);
    }
    // The window was destroyed at the end of the inner block, and it must have withdrawn its
    // pointer from the form by then.
    EXPECT_EQ(form.gerencia, nullptr);
    // The registration holds the address of a local object and would dangle once the test returns.
    RegistrarFormularioNFe(nullptr);
}

// A listed note opened in the entry form is consulted first: a generated note the authority already
// authorised is recorded and not opened; "Editar Nota" consults whatever the status, a double click
// only a generated note.
TEST_F(GerenciaNFeEdicao, EditarConsultaAntes)
{
    struct Caso {
        const char *nome;
        int numero;
        bool autorizadaLa;  // the authority holds its authorisation
        bool duploClique;
        bool emDigitacao;
        // Whether the form is expected to open. Where it is false, the desk must show a message
        // instead.
        bool abre;
        const char *status;  // the row's status after
    };
    const Caso casos[] = {
        {"botao, autorizada la", 4311, true, false, false, false, "Autorizado o uso da NF-e"},
        {"duplo clique, autorizada la", 4312, true, true, false, false, "Autorizado o uso da NF-e"},
        {"duplo clique, desconhecida", 4313, false, true, false, true, "Gerada"},
        {"botao, em digitacao", 4314, false, false, true, true, "Em Digitação"},
    };
    FormularioEdicaoTeste form;
    RegistrarFormularioNFe(&form);
    platform::ScriptedMessageBox caixas;
    {
        auto m = gerencia(*nfe);
        for (const Caso &c : casos) {
            SCOPED_TRACE(c.nome);
            // A note in typing has no key and no generated file, so its row is inserted directly
            // instead of through gerada().
            if (c.emDigitacao) {
                funcoes::ExecuteSQL(QStringLiteral("INSERT INTO nota1 (numero, loja, emissao, status) VALUES (:pN, 1, "
                                                   "current_date, 'Em Digitação')"),
                                    {{QStringLiteral(":pN"), c.numero}}, db);
            } else {
                const QString chave = gerada(c.numero, 1, 43100000 + c.numero);
                // The authority gets the same key, number and digest as the local note while the
                // local row stays generated, as when an authorisation's answer never arrived. The
                // consultation must then bring the row up to date.
                if (c.autorizadaLa)
                    aut->registrarAutorizada(chave, cnpj, 55, serie, c.numero, digest[chave]);
            }
            TFrmGerenciarNFE janela(m, ListaNFe(db, LojaNFe{1}), ParametrosGerenciaNFe{1, cnpj, 35});
            janela.SetPeriodo(QDate::currentDate().addDays(-1), QDate::currentDate());
            janela.Localizar(c.numero);
            // The recorder is shared by the cases, so the number is cleared first; otherwise a
            // note opened in an earlier case could pass for this one.
            form.notaAberta = 0;
            const int caixasAntes = caixas.count();
            if (c.duploClique)
                emit janela.Grade()->cellDoubleClicked(janela.Grade()->currentRow(), 0);
            else
                janela.BotaoEditar()->click();
            EXPECT_EQ(form.notaAberta, c.abre ? c.numero : 0);
            EXPECT_EQ(coluna(c.numero, 1, QStringLiteral("status")).toString(), QString::fromUtf8(c.status));
            // An opened note must come without a message. For one found authorised, the message is
            // the clerk's only sign of why the form stayed closed.
            if (c.abre) {
                EXPECT_EQ(caixas.count(), caixasAntes);
            } else {
                ASSERT_GT(caixas.count(), caixasAntes);
                EXPECT_EQ(caixas.last().text, QStringLiteral("Dados Atualizados na NFe!"));
            }
        }
        // Covers all the cases together: the authorised statuses came from consulting, never from
        // an authorisation request.
        EXPECT_EQ(aut->pedidosDe("autorizacao"), 0) << "nothing is sent";
    }
    RegistrarFormularioNFe(nullptr);
}

}  // namespace

// A note in typing that a form holds (another station's, or this program's own on the desk's
// connection) is not deleted under it: its rows stay and the clerk is told who holds it; freed, it goes.
TEST_F(GerenciaNFeEdicao, NotaEmDigitacaoAbertaNumFormularioNaoEExcluida)
{
    const int numero = 4321;
    funcoes::ExecuteSQL(QStringLiteral("INSERT INTO nota1 (numero, loja, emissao, status) VALUES (:pN, 1, current_date, "
                                       "'Iniciada')"),
                        {{QStringLiteral(":pN"), numero}}, db);
    funcoes::ExecuteSQL(QStringLiteral("INSERT INTO nota2 (numero, loja, codigo_produto, qtd, cfop) VALUES (:pN, 1, 801, 2, 5102)"),
                        {{QStringLiteral(":pN"), numero}}, db);
    // Counts the note's rows in the header or item table, so that a deletion that removed only one
    // of them would show.
    const auto linhas = [&](const char *tabela) {
        return funcoes::ValorSQL(QStringLiteral("SELECT count(*) FROM %1 WHERE numero = :pN AND loja = 1").arg(QLatin1String(tabela)),
                                 {{QStringLiteral(":pN"), numero}}, db)
            .toInt();
    };
    QSqlDatabase outra = qvrtest::openConnection(QStringLiteral("gerencia_exclusao_outra"));
    struct Caso {
        const char *nome;
        // The second case uses the desk's own connection. A lock that the same database session
        // could take again would not stop the deletion there, so the refusal must not depend on
        // the connections being different.
        QSqlDatabase conexao;  // the form's
        int estacao;
        QString aviso;
    } casos[] = {
        {"outra estacao", outra, 5,
         QStringLiteral("A nota 4321 está sendo alterada na estação 5 (usuário JOSE). A nota não foi excluída.")},
        {"formulario desta estacao na mesma conexao", db, 1,
         QStringLiteral("A nota 4321 está aberta para alteração em outra janela desta estação (usuário JOSE): salve-a ou "
                        "feche essa janela e tente de novo. A nota não foi excluída.")},
    };
    platform::ScriptedMessageBox caixas;
    auto m = gerencia(*nfe);
    TFrmGerenciarNFE janela(m, ListaNFe(db, LojaNFe{1}), ParametrosGerenciaNFe{1, QStringLiteral("12345678000195"), 35});
    janela.SetPeriodo(QDate::currentDate().addDays(-1), QDate::currentDate());
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // The lease lasts for one pass of the loop. Its end frees the note for the next case and,
        // after the last one, for the deletion that must succeed.
        EdicaoNFe lease(c.conexao, c.estacao, QStringLiteral("JOSE"));
        ASSERT_TRUE(lease.Tomar(1, numero));
        // The confirming answer is queued before the click because the question is asked during
        // it. The refusal comes after the clerk has said yes, so it is the last box.
        caixas.answer(true);
        janela.Localizar(numero);
        janela.Acao(QStringLiteral("Excluir Nota"))->click();
        EXPECT_EQ(caixas.last().text, c.aviso);
        EXPECT_EQ(linhas("nota1"), 1);
        EXPECT_EQ(linhas("nota2"), 1);
        // the form goes on writing into its note
        EXPECT_EQ(funcoes::ValorSQL(QStringLiteral("UPDATE nota1 SET nome_cliente = 'CLIENTE' WHERE numero = :pN AND loja = 1 "
                                                   "RETURNING numero"),
                                    {{QStringLiteral(":pN"), numero}}, c.conexao)
                      .toInt(),
                  numero);
    }
    caixas.answer(true);
    janela.Localizar(numero);
    janela.Acao(QStringLiteral("Excluir Nota"))->click();
    // The question itself is the last box here: a deletion that succeeds adds no message after it.
    EXPECT_EQ(caixas.last().text, QStringLiteral("Deseja realmente excluir essa nota que está em digitação?"));
    EXPECT_EQ(linhas("nota1"), 0);
    EXPECT_EQ(linhas("nota2"), 0);
}
