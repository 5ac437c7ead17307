#include "orders/ui/formularios_os.h"

#include "cash/contexto_caixa.h"
#include "orders/ui/frm_inclusao_os.h"
#include "orders/ui/frm_lista_os.h"
#include "orders/ui/frm_manutencao_os.h"
#include "platform/acesso/controle_acesso.h"
#include "shell/principal/acesso/formularios.h"

#include <QTimer>

namespace orders::ui {

void RegistrarFormulariosOs(std::function<QSqlDatabase()> conexao, int estacao)
{
    shell::Formularios().Registrar(QStringLiteral("TFrmListaOS"), [conexao, estacao] {
        return shell::Aberta{new FrmListaOS(conexao(), estacao), true};
    });
    shell::Formularios().Registrar(QStringLiteral("TFrmInclusaoOS"), [conexao, estacao] {
        servico::SessaoOs s;
        s.estacao = estacao;
        if (const platform::ControleAcesso* uc = shell::vUserControl()) s.usuario = uc->Login();
        auto* f = new FrmInclusaoOS(conexao(), s);
        // the board and the maintenance list name the order before the window shows
        QTimer::singleShot(0, f, [f] { f->AbrirOrdem(f->property("vNumOsCarregada").toInt()); });
        return shell::Aberta{f, true};
    });
    shell::Formularios().Registrar(QStringLiteral("TFrmManutencaoOS"), [conexao, estacao] {
        return shell::Aberta{new FrmManutencaoOS(conexao(), estacao, UFuncoesCaixa::RelogioNegocio::Hoje()), true};
    });
}

}  // namespace orders::ui
