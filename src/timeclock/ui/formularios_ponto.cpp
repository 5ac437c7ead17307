/*
 * Ties window class names to the functions that build them. RegistrarFormulariosPonto only stores
 * lambdas; a window, its connection and whatever it reads from the database come into being when
 * its lambda is called. Each lambda keeps its own copy of conexao and asks it for a connection at
 * that moment, so registration itself needs no open database.
 */
#include "timeclock/ui/formularios_ponto.h"

#include "platform/exception.h"
#include "registries/controlador.h"
#include "registries/ui/formregistro.h"
#include "shell/principal/acesso/formularios.h"
#include "shell/principal/parametros/dmgerais.h"
#include "timeclock/regras/cadastros_ponto.h"
#include "timeclock/ui/frm_ponto.h"
#include "timeclock/ui/relatorios_ponto.h"

namespace ponto {

// The names must match those registered below, letter for letter: a window added to one function
// has to be added to the other.
QStringList ClassesFormulariosPonto()
{
    QStringList c{QStringLiteral("TFrmParametrosPonto"),    QStringLiteral("TFrmInclusaoHorasN"),
                  QStringLiteral("TFrmStatusFuncionario"),  QStringLiteral("TManutencaoHorasN"),
                  QStringLiteral("TFrmApuracao"),           QStringLiteral("TRelatorioVendedor2N"),
                  QStringLiteral("TRelatorioVendedor3N"),   QStringLiteral("TFrmRelatorioSaldoHoras"),
                  QStringLiteral("TFrmRelatorioSaldoHorasDescriminado")};
    c << ClassesCadastrosPonto();
    return c;
}

void RegistrarFormulariosPonto(std::function<QSqlDatabase()> conexao)
{
    auto& f = shell::Formularios();
    f.Registrar(QStringLiteral("TFrmParametrosPonto"), [conexao] {
        // Looked up when the window is opened, not at registration, because the station's
        // parameters may not be loaded yet; null then ends in a message instead of a dereference.
        shell::TDMGerais* dm = shell::DMGerais();
        if (!dm) throw Exception(QStringLiteral("Os parâmetros da estação ainda não foram carregados."));
        return shell::Aberta{new TFrmParametrosPonto(conexao(), dm->Conjunto(QStringLiteral("ParametrosCartaoPonto"))), true};
    });
    f.Registrar(QStringLiteral("TFrmInclusaoHorasN"), [conexao] {
        return shell::Aberta{new TFrmInclusaoHorasN(conexao(), std::make_shared<RelogioBanco>(conexao())), true};
    });
    // The day of the punches: the server's.
    f.Registrar(QStringLiteral("TFrmStatusFuncionario"), [conexao] {
        // The date is read once, on opening, and handed over as a plain value.
        return shell::Aberta{new TFrmStatusFuncionario(conexao(), RelogioBanco(conexao()).Agora().date()), true};
    });
    f.Registrar(QStringLiteral("TManutencaoHorasN"), [conexao] { return shell::Aberta{new TManutencaoHorasN(conexao()), true}; });
    f.Registrar(QStringLiteral("TFrmApuracao"), [conexao] { return shell::Aberta{new TFrmApuracao(conexao()), true}; });
    f.Registrar(QStringLiteral("TRelatorioVendedor2N"), [conexao] { return shell::Aberta{new TRelatorioVendedor2N(conexao()), true}; });
    f.Registrar(QStringLiteral("TRelatorioVendedor3N"), [conexao] { return shell::Aberta{new TRelatorioVendedor3N(conexao()), true}; });
    f.Registrar(QStringLiteral("TFrmRelatorioSaldoHoras"),
                [conexao] { return shell::Aberta{new TFrmRelatorioSaldoHoras(conexao()), true}; });
    f.Registrar(QStringLiteral("TFrmRelatorioSaldoHorasDescriminado"),
                [conexao] { return shell::Aberta{new TFrmRelatorioSaldoHorasDescriminado(conexao()), true}; });
    // One registration per registry class. The name is captured by value because the loop's
    // reference does not outlive its iteration, while the lambda does.
    for (const QString& classe : ClassesCadastrosPonto())
        f.Registrar(classe, [classe, conexao] {
            return shell::Aberta{new registries::FormRegistro(std::make_shared<registries::ControladorRegistro>(
                                     CadastroPontoDaClasse(classe), conexao())),
                                 true};
        });
}

}  // namespace ponto
