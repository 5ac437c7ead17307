#pragma once
// The registries' view of the program: the manager release, the user, the look-up dialog, the
// customer card, the webcam and the reprint of a sale of the customer's history, each reached
// through the subsystem that does it.

#include "registries/servicos_shell.h"

#include <QSqlDatabase>

#include <functional>

namespace platform {
class ControleAcesso;
}

namespace programa {

class ServicosRegistros : public registries::ServicosShell {
public:
    ServicosRegistros(platform::ControleAcesso& uc, std::function<QSqlDatabase()> conexao);
    bool VerificaUsuarioGerente() override;
    QString UsuarioAtual() override;
    void FichaCliente(int codigo) override;
    QString WebCam(const QString& aux) override;
    std::optional<QVariantMap> Pesquisar(const registries::DefinicaoPesquisa& d) override;
    // The sale printed again as the sale screen prints it, on this station.
    void ReimprimirVenda(int numero) override;

private:
    platform::ControleAcesso& uc_;
    std::function<QSqlDatabase()> conexao_;
};

}  // namespace programa
