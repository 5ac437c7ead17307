#include "app/formularios_programa.h"

#include "cash/estorno/ui/frm_estorno_lancamento.h"
#include "cash/ferramentas/ui/frm_gerenciamento_caixa.h"
#include "cash/relatorios/relatorio_caixa.h"
#include "cash/relatorios/relatorio_fechamento_caixa.h"
#include "cash/recebimento/ui/menu_recebimento.h"
#include "finance/receivables/ui/frm_impressao_recibo.h"
#include "finance/receivables/ui/frm_manutencao_receber.h"
#include "fiscal/nfe/config/ui/frmlognfceoffline.h"
#include "fiscal/nfe/config/ui/frmparametrosnfe.h"
#include "products/ui/registro.h"
#include "registries/cadastros/cadastros.h"
#include "registries/controlador.h"
#include "registries/ui/fabrica.h"
#include "registries/ui/formregistro.h"
#include "sales/maintenance/ui/frm_manutencao_vendas.h"
#include "sales/posting/lancamento.h"
#include "sales/payment/ui/frm_inclusao_vendas2.h"
#include "sales/screen/ui/frm_inclusao_vendas.h"
#include "shell/principal/acesso/formularios.h"
#include "shell/principal/menu/menu.h"
#include "shell/principal/parametros/dmgerais.h"
#include "shell/principal/ui/frmmenu.h"
#include "shell/ui/frmarrumasequencia.h"
#include "shell/ui/frmcalculadora.h"
#include "shell/ui/frmcalendario.h"
#include "shell/ui/frmsql.h"
#include "shell/ui/janela_mdi.h"

#include <QMdiArea>
#include <QTimer>

namespace programa {

void MenuPrincipalCaixa::Adicionar(const QString& entrada, std::function<void()> acao)
{
    const QString alvo = shell::TiraEcomercial(entrada).toLower();
    for (const shell::LinhaMenu& m : shell::MenuPrincipal())
        if (shell::TiraEcomercial(m.legenda).toLower() == alvo && m.pai == QLatin1String("Caixa1")) {
            // The register gates are the cash library's own.
            menu_->comandos[m.componente] = acao;
            return;
        }
    menu_->comandos[entrada] = acao;
}

void MenuPrincipalCaixa::MostrarForm(QWidget* form)
{
    form->setAttribute(Qt::WA_DeleteOnClose);
    funcoes::MostrarNaAreaMdi(menu_->Area(), form);
}

void RegistrarMenuCaixaPrograma(UFuncoesCaixa::MenuCaixa& menu, std::function<QSqlDatabase()> conexao)
{
    UFuncoesCaixa::RegistrarMenuCaixa(menu, conexao);
    RecebimentoConta::RegistrarMenuRecebimento(menu, conexao);
    EstornoCaixa::RegistrarMenuEstorno(menu, conexao);
}

void RegistrarFormularios(std::function<QSqlDatabase()> conexao, int estacao, std::function<int()> turno)
{
    for (const QString& classe : registries::ClassesFormularios())
        shell::Formularios().Registrar(classe, [classe, conexao] {
            return shell::Aberta{registries::CriarFormulario(classe, conexao()), true};
        });
    produtos_ui::RegistrarFormularios(conexao, estacao, std::move(turno));
    UFuncoesVendas::RegistrarFormulariosManutencao(conexao, estacao);
    shell::Formularios().Registrar(QStringLiteral("TFrmFicharioParcelas"), [conexao] {
        auto* f = new registries::FormRegistro(
            std::make_shared<registries::ControladorRegistro>(registries::CadastroParcelas(), conexao()));
        f->setWindowTitle(QStringLiteral("Fichário De Parcelas"));
        return shell::Aberta{f, true};
    });
    // Receivables.
    shell::Formularios().Registrar(QStringLiteral("TFrmManutencaoContasReceber"), [conexao] {
        return shell::Aberta{new ContasReceber::TFrmManutencaoContasReceber(conexao()), true};
    });
    shell::Formularios().Registrar(QStringLiteral("TFrmImpressaoRecibo"), [conexao] {
        return shell::Aberta{new ContasReceber::TFrmImpressaoRecibo(conexao()), true};
    });
    // The sale screen: a window of its own in the point-of-sale layout, a child window otherwise. A
    // station already held by another screen closes it at once, after saying so.
    shell::Formularios().Registrar(QStringLiteral("TFrmInclusaoVendas"), [conexao] {
        auto* tela = new TelaVenda::TFrmInclusaoVendas(conexao());
        PagamentoVenda::LigarPagamento(*tela);
        if (!tela->Iniciar()) QTimer::singleShot(0, tela, &QWidget::close);
        shell::TDMGerais* dm = shell::DMGerais();
        const bool pdv = dm && dm->ParametrosVendas().Logico(QStringLiteral("MODO_PDV"));
        return shell::Aberta{tela, !pdv};
    });
    // The tools of the "Utilitários" menu, windows of their own.
    shell::Formularios().Registrar(QStringLiteral("TFrmCalculadora"),
                                   [] { return shell::Aberta{new TFrmCalculadora, false}; });
    shell::Formularios().Registrar(QStringLiteral("TFrmCalendario"),
                                   [] { return shell::Aberta{new TFrmCalendario, false}; });
    shell::Formularios().Registrar(QStringLiteral("TFrmSQL"),
                                   [conexao] { return shell::Aberta{new TFrmSQL(conexao()), false}; });
    // The fiscal parameters: confirmed, the current store's row is read again, which re-applies it.
    shell::Formularios().Registrar(QStringLiteral("TFrmParametrosNFE"), [conexao, estacao] {
        shell::TDMGerais* dm = shell::DMGerais();
        const int loja = dm && !dm->ParametrosNFE().Vazio() ? dm->ParametrosNFE().Inteiro(QStringLiteral("loja")) : 1;
        auto reler = [conexao, estacao, loja] {
            if (shell::TDMGerais* d = shell::DMGerais())
                d->ParametrosNFE().AbrirCom(conexao(),
                                            QStringLiteral("select * from parametros_nota where estacao = :wE and loja = :wL"),
                                            {{QStringLiteral(":wE"), estacao}, {QStringLiteral(":wL"), loja}});
        };
        return shell::Aberta{new TFrmParametrosNFE(conexao(), estacao, loja > 0 ? loja : 1, reler), false};
    });
    shell::Formularios().Registrar(QStringLiteral("TFrmLogNFCeOffline"), [conexao] {
        // The sale's print as the sale posting prints it.
        auto impressao = std::make_shared<UFuncoesVendas::ImpressaoVenda>();
        return shell::Aberta{new TFrmLogNFCeOffline(conexao(), [impressao](int venda) { impressao->Imprimir(venda); }),
                             true};
    });
    // The manager's cash-day tool.
    shell::Formularios().Registrar(QStringLiteral("TFrmGerenciamentodeCaixa"), [conexao] {
        return shell::Aberta{new UFuncoesCaixa::TFrmGerenciamentodeCaixa(conexao()), true};
    });
    shell::Formularios().Registrar(QStringLiteral("TFrmRelatorioCaixa"), [conexao] {
        return shell::Aberta{new relatorios::TFrmRelatorioCaixa(conexao()), true};
    });
    shell::Formularios().Registrar(QStringLiteral("TFrmRelatorioFechamentoCaixa"), [conexao] {
        return shell::Aberta{new relatorios::TFrmRelatorioFechamentoCaixa(conexao()), true};
    });
    shell::Formularios().Registrar(QStringLiteral("TFrmArrumaSequencia"),
                                   [conexao] { return shell::Aberta{new TFrmArrumaSequencia(conexao()), false}; });
}

}  // namespace programa
