#include "orders/ui/formularios_inclusao.h"

#include "cash/contexto_caixa.h"
#include "cash/funcoes_caixa.h"
#include "orders/ui/frm_inclusao_condicional.h"
#include "orders/ui/frm_inclusao_orcamento.h"
#include "orders/ui/frm_manutencao_condicional.h"
#include "orders/ui/frm_manutencao_orcamento.h"
#include "platform/acesso/controle_acesso.h"
#include "products/estoque.h"
#include "shell/principal/acesso/formularios.h"
#include "shell/ui/modal.h"

#include <QTimer>

#include <memory>

namespace orders::ui {

namespace {

template <class Sessao>
Sessao sessaoInclusao(int estacao, const QString& formulario)
{
    Sessao s;
    s.estacao = estacao;
    s.formulario = formulario;
    s.hoje = UFuncoesCaixa::RelogioNegocio::Hoje();
    if (const platform::ControleAcesso* uc = shell::vUserControl()) {
        s.idUsuario = uc->IdUsuario();
        s.login = uc->Login();
        s.usuario = UFuncoesProdutos::Sessao::TextoUsuario(uc->Login(), QString::number(UFuncoesCaixa::vNumeroCaixa),
                                                           QString::number(UFuncoesCaixa::vTurno));
    }
    return s;
}

// The entry window starts (its work tables made, a kept document asked about) once it shows, from
// the event loop: the keys typed as it opens (a scan right behind the menu's key) wait for that
// start and then reach the field it gives the focus, instead of a window whose work tables are not
// made yet on the station's first opening.
template <class Form>
void IniciarAoMostrar(Form* f, const char* duplicar)
{
    auto espera = std::make_shared<funcoes::SegurarTeclas>(f);
    QTimer::singleShot(0, f, [f, duplicar, espera]() mutable {
        f->Edicao().DefinirDuplicado(f->property(duplicar).toBool());
        const bool iniciada = f->Iniciar();
        espera.reset();
        if (!iniciada) f->close();
    });
}

}  // namespace

void RegistrarFormulariosInclusao(std::function<QSqlDatabase()> conexao, int estacao)
{
    shell::Formularios().Registrar(QStringLiteral("TFrmInclusaoOrcamentos"), [conexao, estacao] {
        auto* f = new FrmInclusaoOrcamentos(
            conexao(), sessaoInclusao<orcamentos::SessaoOrcamento>(estacao, QStringLiteral("Inclusão de Orçamento")));
        // The duplicate of the maintenance list sets this before the window shows.
        IniciarAoMostrar(f, "vDuplicarOrc");
        return shell::Aberta{f, true};
    });
    shell::Formularios().Registrar(QStringLiteral("TFrmManutencaoOrcamentos"), [conexao, estacao] {
        // The two budget desks are not open together.
        shell::FecharForm(QStringLiteral("TFrmInclusaoOrcamentos"));
        return shell::Aberta{new FrmManutencaoOrcamentos(conexao(), sessaoInclusao<orcamentos::SessaoOrcamento>(
                                                                        estacao, QStringLiteral("Manutenção de Orçamentos"))),
                             true};
    });
    shell::Formularios().Registrar(QStringLiteral("TFrmManutencaoCondicional"), [conexao, estacao] {
        shell::FecharForm(QStringLiteral("TFrmInclusaoCondicional"));
        return shell::Aberta{new FrmManutencaoCondicional(conexao(), sessaoInclusao<condicionais::SessaoCondicional>(
                                                                         estacao, QStringLiteral("Manutenção de condicionais"))),
                             true};
    });
    shell::Formularios().Registrar(QStringLiteral("TFrmInclusaoCondicional"), [conexao, estacao] {
        auto* f = new FrmInclusaoCondicional(
            conexao(), sessaoInclusao<condicionais::SessaoCondicional>(estacao, QStringLiteral("Inclusão De Condicional")));
        IniciarAoMostrar(f, "vDuplicarCond");
        return shell::Aberta{f, true};
    });
}

}  // namespace orders::ui
