/*
 * Registers under "TFrmGerenciarNFE" a closure that builds one NF-e desk window with what it works
 * on. On each opening, the closure reads the store's parameters, clones the main connection for
 * the journal, builds the journal and then the transmission desk over it, and hands both the desk
 * and a list to the window. The titles' rows use the main connection, while the journal has its
 * own under a unique name. A shared MesaAberta holds the journal and the desk until the window is
 * destroyed.
 */
#include "app/mesa_nfe_programa.h"

#include "fiscal/nfe/config/estacao/configurador.h"
#include "fiscal/nfe/desk/ui/frm_gerenciar_nfe.h"
#include "platform/acesso/controle_acesso.h"
#include "shell/funcoes_texto.h"
#include "shell/principal/acesso/formularios.h"
#include "shell/principal/parametros/dmgerais.h"

#include <QAtomicInt>
#include <QObject>

#include <memory>

namespace programa {

namespace {

// What one opening of the desk owns; freed with its window.
struct MesaAberta {
    QString nomeConexao;
    std::unique_ptr<nfedesk::DiarioOperacoes> diario;
    std::unique_ptr<nfedesk::TransmissaoNFe> mesa;
    // The desk was built over a reference to the journal, so it goes first. The connection is
    // removed last because Qt expects nobody to be using a connection when its name is removed.
    ~MesaAberta()
    {
        mesa.reset();
        diario.reset();
        QSqlDatabase::removeDatabase(nomeConexao);
    }
};

}  // namespace

void RegistrarMesaNFe(std::function<QSqlDatabase()> conexao, fiscalconfig::TConfiguradorFiscal* configurador)
{
    // The closure dereferences the configurator unchecked at each opening, so without one the form
    // isn't registered.
    if (!configurador)
        return;
    shell::Formularios().Registrar(QStringLiteral("TFrmGerenciarNFE"), [conexao, configurador] {
        // Shared by all openings, so that two windows get different connection names:
        // mesa_nfe_diario_0, then mesa_nfe_diario_1.
        static QAtomicInt aberturas;
        QSqlDatabase db = conexao();
        shell::TDMGerais* dm = shell::DMGerais();
        // Without a data module or a parameter row the store is 1; a zero or negative number read
        // from the row also becomes 1 further down.
        const int loja = dm && !dm->ParametrosNFE().Vazio() ? dm->ParametrosNFE().Inteiro(QStringLiteral("loja")) : 1;
        nfedesk::ParametrosMesaNFe p;
        if (dm && !dm->ParametrosNFE().Vazio()) {
            p.serie = dm->ParametrosNFE().Inteiro(QStringLiteral("geral_serie"));
            p.cnpj = dm->ParametrosNFE().Texto(QStringLiteral("emitente_cnpj"));
            p.cUF = funcoes::UFToInt(dm->ParametrosNFE().Texto(QStringLiteral("emitente_uf")));
        }
        if (p.serie <= 0)
            p.serie = 1;
        auto aberta = std::make_shared<MesaAberta>();
        aberta->nomeConexao = QStringLiteral("mesa_nfe_diario_%1").arg(aberturas.fetchAndAddRelaxed(1));
        // cloneDatabase copies the settings but doesn't open the clone, hence the separate open().
        QSqlDatabase diario = QSqlDatabase::cloneDatabase(db, aberta->nomeConexao);
        diario.open();
        const platform::ControleAcesso* uc = shell::vUserControl();
        const QString usuario = uc ? uc->Atual().login : QString();
        const int idUsuario = uc ? uc->Atual().id : 0;
        aberta->diario = std::make_unique<nfedesk::DiarioOperacoes>(diario, configurador->Atual().estacao, usuario);
        const nfedesk::LojaNFe lojaNFe{loja > 0 ? loja : 1};
        aberta->mesa = std::make_unique<nfedesk::TransmissaoNFe>(
            db, *aberta->diario, configurador->NFe(), lojaNFe,
            UFuncoesProdutos::Sessao{usuario, idUsuario, QStringLiteral("TFrmGerenciarNFE")},
            configurador->Atual().nfe.pathNFe);
        auto* janela = new nfedesk::TFrmGerenciarNFE(*aberta->mesa, nfedesk::ListaNFe(db, lojaNFe), p);
        // Without this attribute, closing would just hide the window, and destroyed, which
        // releases the desk, would not come.
        janela->setAttribute(Qt::WA_DeleteOnClose);
        // The empty lambda matters for its capture: it keeps MesaAberta alive as long as the
        // connection exists. destroyed is emitted from the QObject destructor, after the form's
        // own destructor has run, so the form can use its desk to the end.
        QObject::connect(janela, &QObject::destroyed, [aberta] {});
        return shell::Aberta{janela, true};
    });
}

}  // namespace programa
