/*
 * Registers, by class name, the functions that build the workshop order windows, the optical order
 * form and the visit form. Registration itself opens nothing: the connection, the logged user and
 * the business date are asked for inside the openers, when a window is wanted. An opener builds
 * its form, wires the extra actions it needs and hands it over in a shell::Aberta.
 */
#include "orders/ui/formularios_os.h"

#include "cash/contexto_caixa.h"
#include "orders/service/impressao_otica.h"
#include "orders/service/otica_os.h"
#include "orders/ui/frm_inclusao_os.h"
#include "orders/ui/frm_lista_os.h"
#include "orders/ui/frm_manutencao_os.h"
#include "orders/ui/frm_visitas.h"
#include "platform/acesso/controle_acesso.h"
#include "registries/controlador.h"
#include "registries/ui/formregistro.h"
#include "shell/mensagens.h"
#include "shell/principal/acesso/formularios.h"

#include <QKeySequence>
#include <QPushButton>
#include <QTimer>

namespace orders::ui {

// The openers copy the connection function and the station number, so both stay usable after this
// call has returned.
void RegistrarFormulariosOs(std::function<QSqlDatabase()> conexao, int estacao)
{
    shell::Formularios().Registrar(QStringLiteral("TFrmListaOS"), [conexao, estacao] {
        return shell::Aberta{new FrmListaOS(conexao(), estacao), true};
    });
    shell::Formularios().Registrar(QStringLiteral("TFrmInclusaoOS"), [conexao, estacao] {
        servico::SessaoOs s;
        s.estacao = estacao;
        // With no user control present the session keeps its default user and the window still
        // opens.
        if (const platform::ControleAcesso* uc = shell::vUserControl()) s.usuario = uc->Login();
        // The order is opened from the event loop, not here, because its number arrives as a
        // property set on the window after this opener returns. A property left unset reads as 0.
        auto* f = new FrmInclusaoOS(conexao(), s);
        // the board and the maintenance list name the order before the window shows
        QTimer::singleShot(0, f, [f] { f->AbrirOrdem(f->property("vNumOsCarregada").toInt()); });
        return shell::Aberta{f, true};
    });
    // The optical order: the registry form over its declaration, F5 rotating the dependant.
    shell::Formularios().Registrar(QStringLiteral("TFrmCadastroOs"), [conexao, estacao] {
        servico::ConfigOtica cfg;
        // Given as a function so that a form left open past midnight asks for the date again.
        cfg.hoje = [] { return UFuncoesCaixa::RelogioNegocio::Hoje(); };
        cfg.podeDigitarValores = [] {
            const platform::ControleAcesso* uc = shell::vUserControl();
            // Without a user control the values may be typed; with one, the named permission
            // decides.
            return !uc || uc->VerificaPermissaoUsuario(QStringLiteral("AlterarValoresOSOtica"));
        };
        const QSqlDatabase db = conexao();
        cfg.imprimir = [db, estacao](int codigo) {
            servico::ImpressoraOtica impressora(db, estacao);
            impressora.usarInterlocutor(platform::caixas());
            impressora.Imprimir(codigo);
        };
        // The controller is shared by the form and the action lambdas below, so it lives as long
        // as the last of them needs it.
        auto controlador = std::make_shared<registries::ControladorRegistro>(servico::CadastroOs(cfg, platform::caixas()), db);
        auto* f = new registries::FormRegistro(controlador);
        const auto imprimir = [controlador, imprime = cfg.imprimir] {
            // Printing works on the code the controller holds now. A code of 0 or less stands for
            // an order not saved yet and ends in the alert, without reaching the printer.
            const int codigo = controlador->Valor(QStringLiteral("codigo")).toInt();
            if (codigo <= 0) {
                funcoes::Alerta(QStringLiteral("Selecione uma ordem de serviço gravada para imprimir."));
                return;
            }
            imprime(codigo);
        };
        // The button and the F9 shortcut run the same lambda, so the saved-order check covers
        // both.
        f->AdicionarAcao(QStringLiteral("[F9] - Imprimir"), imprimir)->setObjectName(QStringLiteral("BtnImprimir"));
        f->AdicionarAtalho(QKeySequence(Qt::Key_F9), imprimir);
        const auto dependente = [controlador] { servico::ProximoDependente(*controlador, platform::caixas()); };
        f->AdicionarAcao(QStringLiteral("[F5] - Dependente"), dependente)->setObjectName(QStringLiteral("BtnDependente"));
        f->AdicionarAtalho(QKeySequence(Qt::Key_F5), dependente);
        return shell::Aberta{f, true};
    });
    // The visit form: one window, freed when closed (the board's "Ficha de Visitas").
    shell::Formularios().Registrar(QStringLiteral("TfrmCadastrarVisitaCliente"), [conexao] {
        // The date is the business day of the cash register while the time is the computer's
        // clock, and both are read whenever the form calls this function.
        auto* f = new FrmCadastroVisitaCliente(conexao(), [] { return QDateTime(UFuncoesCaixa::RelogioNegocio::Hoje(), QTime::currentTime()); });
        f->setAttribute(Qt::WA_DeleteOnClose);
        return shell::Aberta{f, true};
    });
    shell::Formularios().Registrar(QStringLiteral("TFrmManutencaoOS"), [conexao, estacao] {
        return shell::Aberta{new FrmManutencaoOS(conexao(), estacao, UFuncoesCaixa::RelogioNegocio::Hoje()), true};
    });
}

}  // namespace orders::ui
