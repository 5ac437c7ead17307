#include "products/movimentos/ui/registro_movimentos.h"

#include "cash/contexto_caixa.h"
#include "platform/acesso/controle_acesso.h"
#include "products/movimentos/ui/frmatualizaprecos.h"
#include "products/movimentos/ui/frmlancamentoinventario.h"
#include "products/movimentos/ui/frmmanutencaoextraestoque.h"
#include "shell/principal/acesso/formularios.h"

namespace movimentos_ui {
namespace {

// The session the stock tools post under: the status panel's user text, the user's id, the form.
UFuncoesProdutos::Sessao sessaoMovimentos(int estacao, const std::function<int()>& turno, const QString& formulario)
{
    platform::ControleAcesso* uc = shell::vUserControl();
    UFuncoesProdutos::Sessao s;
    s.usuario = UFuncoesProdutos::Sessao::TextoUsuario(uc ? uc->Atual().login : QString(), QString::number(estacao),
                                                       QString::number(turno ? turno() : 1));
    s.idUsuario = uc ? uc->IdUsuario() : 0;
    s.formulario = formulario;
    return s;
}

}  // namespace

void RegistrarFormularios(std::function<QSqlDatabase()> conexao, int estacao, std::function<int()> turno)
{
    shell::Formularios().Registrar(QStringLiteral("TFrmManutencaoExtraEstoque"), [conexao, estacao, turno] {
        platform::ControleAcesso* uc = shell::vUserControl();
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
    shell::Formularios().Registrar(QStringLiteral("TFrmLancamentoProdutosinventario"), [conexao, estacao, turno] {
        return shell::Aberta{new TFrmLancamentoProdutosinventario(
                                 conexao(), sessaoMovimentos(estacao, turno, QStringLiteral("Lançamento de produtos inventário")),
                                 [] { return UFuncoesCaixa::RelogioNegocio::Agora(); }),
                             true};
    });
}

}  // namespace movimentos_ui
