/*
 * Gives the shell one factory per window, stored under the window's class name. Registering opens
 * nothing: the connection, user, shift and station parameters are read when a factory runs, so
 * each window gets the values in force at its opening. The helpers build the session and read the
 * CNPJ and the store, with fallbacks for when the shell's objects do not exist yet.
 */
#include "products/ferramentas/ui/registro.h"

#include "platform/acesso/controle_acesso.h"
#include "products/ferramentas/central.h"
#include "products/ferramentas/ui/frmferramentas.h"
#include "products/ferramentas/ui/frmmanutencao.h"
#include "shell/principal/acesso/formularios.h"
#include "shell/principal/acesso/usuarios.h"
#include "shell/principal/parametros/dmgerais.h"

namespace ferramentas_ui {

namespace {
// Builds the session that postings are made under. Without access control the login is empty and
// the user id 0. turno may be an empty function, as it is by default in RegistrarFormularios;
// calling it would throw, so 1 is used instead.
UFuncoesProdutos::Sessao sessaoFerramentas(int estacao, const std::function<int()>& turno, const QString& formulario)
{
    platform::ControleAcesso* uc = shell::vUserControl();
    UFuncoesProdutos::Sessao s;
    s.usuario = UFuncoesProdutos::Sessao::TextoUsuario(uc ? uc->Atual().login : QString(), QString::number(estacao),
                                                       QString::number(turno ? turno() : 1));
    s.idUsuario = uc ? uc->IdUsuario() : 0;
    s.formulario = formulario;
    return s;
}

QString cnpjFerramentas()
{
    shell::TDMGerais* dm = shell::DMGerais();
    return dm ? dm->ParametrosNFE().Texto(QStringLiteral("emitente_cnpj")) : QString();
}

// The store the station works for: the one of its open parameter row (store 1 before any is open).
int lojaFerramentas()
{
    shell::TDMGerais* dm = shell::DMGerais();
    // Having no parameters and having a store of zero or less end the same way: 0 becomes 1, while
    // 3 stays 3.
    const int loja = dm ? dm->ParametrosNFE().Inteiro(QStringLiteral("loja")) : 0;
    return loja > 0 ? loja : 1;
}
}  // namespace

// The factories outlive this call, so they capture conexao, estacao and turno by value; references
// would dangle.
void RegistrarFormularios(std::function<QSqlDatabase()> conexao, int estacao, std::function<int()> turno)
{
    shell::RegistroFormularios& r = shell::Formularios();
    r.Registrar(QStringLiteral("TFrmManutencaoProdutos"), [conexao, estacao, turno] {
        return shell::Aberta{new TFrmManutencaoProdutos(conexao(), sessaoFerramentas(estacao, turno,
                                                                                     QStringLiteral("Manutenção de Produtos"))),
                             true};
    });
    r.Registrar(QStringLiteral("TFrmHistoricoEstoque"), [conexao] { return shell::Aberta{new TFrmHistoricoEstoque(conexao()), true}; });
    r.Registrar(QStringLiteral("TFrmEstoqueProdutos"), [conexao] { return shell::Aberta{new TFrmEstoqueProdutos(conexao()), true}; });
    r.Registrar(QStringLiteral("TFrmRetiradaProduto"), [conexao] {
        return shell::Aberta{new TFrmRetiradaProduto(conexao(), QDate::currentDate()), true};
    });
    r.Registrar(QStringLiteral("TFrmParametrosProdutos"), [conexao, estacao] {
        shell::TDMGerais* dm = shell::DMGerais();
        // The dialog takes the parameter set by reference, so without the object that supplies it
        // there is nothing to edit and the opening is refused.
        if (!dm) throw Exception(QStringLiteral("Os parâmetros da estação ainda não foram carregados."));
        // The only QDialog among the seven windows, and the only one registered with false.
        return shell::Aberta{new TFrmParametrosProdutos(conexao(), estacao, dm->Conjunto(QStringLiteral("ParametrosProdutos"))),
                             false};
    });
    r.Registrar(QStringLiteral("TFrmConfereEntrada"), [conexao, estacao, turno] {
        // The configuration is read once, at opening, and copied into the lambda. The central
        // connection itself is attempted only when the window calls that lambda, so the window can
        // open while the server is out of reach.
        const ferramentas::ConfiguracaoCentral cfg = ferramentas::LerConfiguracaoCentral(conexao(), estacao, lojaFerramentas());
        return shell::Aberta{
            new TFrmConfereEntrada(UFuncoesProdutos::ServicoEstoque(conexao(), sessaoFerramentas(estacao, turno,
                                                                                                 QStringLiteral("Conferencia de Mercadorias"))),
                                   cnpjFerramentas(), cfg.inicio,
                                   [cfg] { return ferramentas::AbrirConexaoCentral(cfg, QStringLiteral("ConexaoRemotaEntrada")); },
                                   [] { return QDate::currentDate(); }),
            true};
    });
    r.Registrar(QStringLiteral("TFrmConfereTransferencias"), [conexao, estacao] {
        const ferramentas::ConfiguracaoCentral cfg = ferramentas::LerConfiguracaoCentral(conexao(), estacao, lojaFerramentas());
        return shell::Aberta{new TFrmConfereTransferencias(cfg.host, cnpjFerramentas(),
                                                           [cfg](const QString& host) {
                                                               // The captured configuration is const here. Each
                                                               // attempt copies it and replaces just the host with
                                                               // the address typed, so the other settings stay as
                                                               // read and one attempt does not affect the next.
                                                               ferramentas::ConfiguracaoCentral c = cfg;
                                                               c.host = host;
                                                               return ferramentas::AbrirConexaoCentral(
                                                                   c, QStringLiteral("ConexaoRemotaTransferencia"));
                                                           }),
                             true};
    });
}

}  // namespace ferramentas_ui
