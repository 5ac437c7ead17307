/*
 * Registers six stock-tool forms with the shell's form registry, each under its class name and as
 * a lambda that builds the form when it is called. The lambdas keep the connection supplier, not a
 * connection, so the database is asked for as a form opens, while the station number is fixed at
 * registration. Four of the forms receive a session from sessaoMovimentos, built at opening, so
 * user and shift are those of that moment. The container form instead receives callbacks for
 * settings, company data, printing and numbering, which run later, while it is in use.
 */
#include "products/movimentos/ui/registro_movimentos.h"

#include "cash/contexto_caixa.h"
#include "platform/acesso/controle_acesso.h"
#include "products/movimentos/ui/frmalterprodutosgrupo.h"
#include "products/movimentos/ui/frmatualizaprecos.h"
#include "products/movimentos/ui/frmlancamentoinventario.h"
#include "products/movimentos/ui/frmmanutencaoextraestoque.h"
#include "products/movimentos/ui/frmvasilhame.h"
#include "products/movimentos/programacao_inventario.h"
#include "registries/controlador.h"
#include "registries/ui/formregistro.h"
#include "platform/exception.h"
#include "shell/bancodados.h"
#include "shell/principal/acesso/formularios.h"
#include "shell/principal/parametros/dmgerais.h"

namespace movimentos_ui {
namespace {

// The session the stock tools post under: the status panel's user text, the user's id, the form.
UFuncoesProdutos::Sessao sessaoMovimentos(int estacao, const std::function<int()>& turno, const QString& formulario)
{
    // The user control may be null; the session then carries an empty login and user id 0 instead
    // of failing.
    platform::ControleAcesso* uc = shell::vUserControl();
    UFuncoesProdutos::Sessao s;
    // An empty turno counts as shift 1, because calling an empty std::function would throw.
    // Station 3 without a supplier therefore passes the texts "3" and "1".
    s.usuario = UFuncoesProdutos::Sessao::TextoUsuario(uc ? uc->Atual().login : QString(), QString::number(estacao),
                                                       QString::number(turno ? turno() : 1));
    s.idUsuario = uc ? uc->IdUsuario() : 0;
    s.formulario = formulario;
    return s;
}

}  // namespace

// The lambdas copy conexao and turno and outlive this call, so whatever the two suppliers capture
// must live as long as the registry. turno may be left empty, but conexao is called unchecked and
// must hold a function.
void RegistrarFormularios(std::function<QSqlDatabase()> conexao, int estacao, std::function<int()> turno)
{
    shell::Formularios().Registrar(QStringLiteral("TFrmManutencaoExtraEstoque"), [conexao, estacao, turno] {
        platform::ControleAcesso* uc = shell::vUserControl();
        // This text goes into the session as its formulario, so the session names the form by this
        // caption and not by the class name it is registered under.
        const QString caption = QStringLiteral("Manutenção Extra De Estoque");
        return shell::Aberta{new TFrmManutencaoExtraEstoque(conexao(), sessaoMovimentos(estacao, turno, caption),
                                                            UFuncoesProdutos::LerConfiguracao(conexao(), estacao),
                                                            uc ? uc->Atual().nome : QString(),
                                                            UFuncoesCaixa::RelogioNegocio::Hoje()),
                             true};
    });
    shell::Formularios().Registrar(QStringLiteral("TFrmAtualizaPrecos"), [conexao, estacao, turno] {
        return shell::Aberta{
            new TFrmAtualizaPrecos(conexao(), sessaoMovimentos(estacao, turno, QStringLiteral("Atualizar Valor dos Produtos"))),
            true};
    });
    shell::Formularios().Registrar(QStringLiteral("TFrmAlterProdutosGrupo"), [conexao, estacao, turno] {
        // Hoje() is evaluated here, once, so the form is handed the business date of the moment it
        // opens.
        auto* f = new TFrmAlterProdutosGrupo(conexao(), sessaoMovimentos(estacao, turno, QStringLiteral("Alteração de Produtos por Grupo")),
                                             UFuncoesCaixa::RelogioNegocio::Hoje());
        // The general data module may be null; the form's empresa then keeps the value the form
        // itself gave it.
        shell::TDMGerais* dm = shell::DMGerais();
        if (dm) f->empresa = dm->ParametrosNFE().Texto(QStringLiteral("emitente_nomefantasia"));
        return shell::Aberta{f, true};
    });
    shell::Formularios().Registrar(QStringLiteral("TFrmLancamentoProdutosinventario"), [conexao, estacao, turno] {
        // The clock is passed as a function, unlike the single date given to the forms above, so
        // the form gets the time of each call and not that of its opening.
        return shell::Aberta{new TFrmLancamentoProdutosinventario(
                                 conexao(), sessaoMovimentos(estacao, turno, QStringLiteral("Lançamento de produtos inventário")),
                                 [] { return UFuncoesCaixa::RelogioNegocio::Agora(); }),
                             true};
    });
    shell::Formularios().Registrar(QStringLiteral("TFrmCadastroProgramacaOinventario"), [conexao] {
        // The form is the generic registry form; what makes it the inventory schedule is the
        // controller built here with the user's id, 0 when there is no user control. That is also
        // why the title is set from outside.
        platform::ControleAcesso* uc = shell::vUserControl();
        auto* f = new registries::FormRegistro(std::make_shared<registries::ControladorRegistro>(
            movimentos::CadastroProgramacaoInventario(uc ? uc->IdUsuario() : 0), conexao()));
        f->setWindowTitle(QStringLiteral("Cadastro De Programação Inventário"));
        return shell::Aberta{f, true};
    });
    // The voucher number from the sequence service; the voucher on the station's text printer.
    shell::Formularios().Registrar(QStringLiteral("TFrmVasilhame"), [conexao] {
        ImpressaoVasilhame impressao;
        // Reads parametros_caixa on every call, so settings saved while the form is open count for
        // the next voucher.
        impressao.configuracao = [conexao] {
            return UFuncoesCaixa::ImpressoraCaixa::De(UFuncoesCaixa::LinhaParametros::Ler(QStringLiteral("parametros_caixa"), conexao()))
                .cfg;
        };
        impressao.empresa = [conexao] { return UFuncoesCaixa::EmpresaComprovante::Ler(conexao()); };
        // The printer is looked up again at printing time, from the same row as the settings
        // above, and the form never holds its name.
        impressao.imprimir = [conexao](const QString& titulo, const UFuncoesCaixa::Escritas& e) {
            const UFuncoesCaixa::ImpressoraCaixa i =
                UFuncoesCaixa::ImpressoraCaixa::De(UFuncoesCaixa::LinhaParametros::Ler(QStringLiteral("parametros_caixa"), conexao()));
            UFuncoesCaixa::ImprimirComprovante(titulo, e, i.setaImpressora, i.outraImpressora);
        };
        return shell::Aberta{new TFrmVasilhame(conexao(),
                                               [](QSqlDatabase) {
                                                   // GerarVoucherVasilhame calls this inside its
                                                   // transaction and ahead of the first INSERT, so
                                                   // throwing here leaves no voucher row written.
                                                   if (!BancoDados)
                                                       throw Exception(QStringLiteral("A conexão principal não está aberta."));
                                                   return BancoDados->GeraSequencia(QStringLiteral("vasilhame"),
                                                                                    QStringLiteral("codigo"), 1);
                                               },
                                               std::move(impressao)),
                             true};
    });
}

}  // namespace movimentos_ui
