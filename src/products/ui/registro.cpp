#include "products/ui/registro.h"

#include "platform/acesso/controle_acesso.h"
#include "products/ui/frmcadastroprodutos.h"
#include "products/ui/frmconsultapreco.h"
#include "products/ui/relatorio_kit.h"
#include "products/ui/servicos.h"
#include "shell/principal/acesso/formularios.h"
#include "shell/principal/acesso/usuarios.h"
#include "shell/mensagens.h"

#include <QDateTime>

namespace produtos_ui {

void RegistrarFormularios(std::function<QSqlDatabase()> conexao, int estacao, std::function<int()> turno)
{
    Servicos& s = servicos();
    s.verificaUsuarioGerente = [] { return UFuncoesUsuarios::VerficaUsuarioGerente(); };
    s.logGerente = [](const QString& acao, const QString& formulario) {
        platform::ControleAcesso* uc = shell::vUserControl();
        const QDateTime agora = QDateTime::currentDateTime();
        UFuncoesUsuarios::LogGerente(uc ? uc->Atual().login : QString(), UFuncoesUsuarios::usuario_gerente(), agora.date(),
                                     agora, formulario, acao, UFuncoesUsuarios::Conexao());
    };
    s.relatorioKit = [conexao](const QString&, const kits::RelatorioKit& dados) {
        const report::ResultadoSaida r = ImprimirRelatorioKit(conexao(), dados);
        if (!r.erro.isEmpty()) funcoes::Erro(r.erro);
    };
    shell::Formularios().Registrar(QStringLiteral("TFrmCadastroProdutos"), [conexao, estacao, turno] {
        platform::ControleAcesso* uc = shell::vUserControl();
        UFuncoesProdutos::Sessao sessao;
        sessao.usuario = UFuncoesProdutos::Sessao::TextoUsuario(uc ? uc->Atual().login : QString(),
                                                                QString::number(estacao),
                                                                QString::number(turno ? turno() : 1));
        sessao.idUsuario = uc ? uc->IdUsuario() : 0;
        sessao.formulario = QStringLiteral("Cadastro de produtos");
        return shell::Aberta{new TFrmCadastroProdutos(conexao(), sessao, estacao), true};
    });
    shell::Formularios().Registrar(QStringLiteral("TFrmConsultaPrecoProdutos"), [conexao] {
        return shell::Aberta{new TFrmConsultaPrecoProdutos(conexao()), true};
    });
}

}  // namespace produtos_ui
