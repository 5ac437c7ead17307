/*
 * Ties the pharmacy's windows to the class names by which the shell opens them. Registration
 * stores factories only: the connection is asked for, the store read and the window built each
 * time one is opened, while the station number is fixed at registration. The SNGPC windows share
 * one context builder, and the three movement lists share one widget class told apart by its
 * declaration. The movement query reaches those lists back through the same names.
 */
#include "pharmacy/ui/registro_farmacia.h"

#include "pharmacy/ui/cadastro_inventario.h"
#include "pharmacy/ui/farmacia_popular_venda.h"
#include "pharmacy/ui/frm_consulta_movimentacao.h"
#include "pharmacy/ui/frm_farmacia_popular.h"
#include "pharmacy/ui/frm_importa_abc.h"
#include "pharmacy/ui/frm_sngpc.h"
#include "pharmacy/ui/lista_movimentos.h"
#include "registries/controlador.h"
#include "registries/ui/formregistro.h"
#include "shell/principal/acesso/formularios.h"
#include "shell/principal/parametros/dmgerais.h"
#include "shell/ui/modal.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace farmacia::ui {

namespace {

// The store whose parameter row the station holds (1 when none).
int lojaAtual()
{
    shell::TDMGerais* dm = shell::DMGerais();
    if (!dm || dm->ParametrosNFE().Vazio()) return 1;
    const int loja = dm->ParametrosNFE().Valor(QStringLiteral("loja")).toInt();
    // A value that is null or not a number converts to 0, so 0, -3 and an empty field all give
    // store 1.
    return loja > 0 ? loja : 1;
}

// Returns an empty string on cancel, which a caller can't tell from a confirmed empty field by
// `isEmpty()`.
QString pedirSenhaSngpc()
{
    QDialog d;
    d.setWindowTitle(QStringLiteral("Senha SNGPC"));
    auto* v = new QVBoxLayout(&d);
    v->addWidget(new QLabel(QStringLiteral("Digite a senha do SNGPC")));
    auto* senha = new QLineEdit;
    senha->setEchoMode(QLineEdit::Password);
    v->addWidget(senha);
    v->addLayout(funcoes::BotoesConfirmarCancelar(d));
    // Enter after the password confirms, as in the program's other password prompts
    QObject::connect(senha, &QLineEdit::returnPressed, &d, &QDialog::accept);
    return funcoes::ExecutarModal(d) == QDialog::Accepted ? senha->text() : QString();
}

ContextoSNGPC contextoSngpc(QSqlDatabase db, int estacao)
{
    ContextoSNGPC c;
    c.db = db;
    c.destino.estacao = estacao;
    c.destino.loja = lojaAtual();
    // The function itself is handed over, not its result: building the context asks for nothing,
    // and the prompt appears when `senha` is called.
    c.senha = pedirSenhaSngpc;
    return c;
}

}  // namespace

void RegistrarFormulariosFarmacia(std::function<QSqlDatabase()> conexao, int estacao)
{
    // the sale screen's programme request and confirmation, and the sale print's linked coupon
    LigarFarmaciaPopularVenda(lojaAtual);
    auto& f = shell::Formularios();
    f.Registrar(QStringLiteral("TFrmCadastrOinventario"), [conexao] {
        return shell::Aberta{
            new registries::FormRegistro(std::make_shared<registries::ControladorRegistro>(CadastroInventario(), conexao())), true};
    });
    f.Registrar(QStringLiteral("TFrmGeraSngpc"), [conexao, estacao] {
        return shell::Aberta{new TFrmGeraSngpc(contextoSngpc(conexao(), estacao)), true};
    });
    f.Registrar(QStringLiteral("TFrmGerainventario"), [conexao, estacao] {
        return shell::Aberta{new TFrmGerainventario(contextoSngpc(conexao(), estacao)), true};
    });
    f.Registrar(QStringLiteral("TFrmStatusTransmissao"), [conexao, estacao] {
        return shell::Aberta{new TFrmStatusTransmissao(contextoSngpc(conexao(), estacao)), true};
    });
    const std::pair<const char*, const DeclaracaoLista& (*)()> listas[] = {
        {"TFrmManutencaoEntradasMedicamentos", &ListaEntradas},
        {"TFrmManutencaoSaidaMedicamentos", &ListaSaidas},
        {"TFrmManutencaoPerdas", &ListaPerdas},
    };
    for (const auto& [classe, declaracao] : listas) {
        // A plain copy of the function pointer for the lambda to capture: structured bindings
        // can't be captured before C++20, and `listas` is gone by the time a window opens.
        // `decl()` must return an object that outlives the window, since ListaMovimentos keeps a
        // reference to it.
        auto decl = declaracao;
        f.Registrar(QLatin1String(classe), [conexao, decl] { return shell::Aberta{new ListaMovimentos(conexao(), decl()), true}; });
    }
    f.Registrar(QStringLiteral("TFrmConsulltaMovimentacao"), [conexao] {
        auto* c = new TFrmConsulltaMovimentacao(conexao());
        c->abrirLista = [](const QString& classe, int lancamento) {
            // `lancamento` is captured by value, so the callback does not depend on this call's
            // arguments. The list is narrowed to that one movement; a launch number of 0 would
            // show them all.
            shell::AbrirForm(classe, shell::vUserControl(), QString(), [lancamento](QWidget* w) {
                // The cast gives null when `classe` opened some other kind of window, which is
                // then left as it is.
                if (auto* l = qobject_cast<ListaMovimentos*>(w)) l->SomenteLancamento(lancamento);
            });
        };
        return shell::Aberta{c, true};
    });
    f.Registrar(QStringLiteral("TFrmImportaArquivoABCFarma"),
                [conexao] { return shell::Aberta{new TFrmImportaArquivoABCFarma(conexao()), true}; });
    f.Registrar(QStringLiteral("TFrmEstornoFP"), [conexao, estacao] {
        return shell::Aberta{new TFrmEstornoFP(ContextoFPDaEstacao(conexao(), estacao, lojaAtual())), true};
    });
    f.Registrar(QStringLiteral("TFrmReimprimeCupomFP"), [conexao, estacao] {
        return shell::Aberta{new TFrmReimprimeCupomFP(ContextoFPDaEstacao(conexao(), estacao, lojaAtual())), true};
    });
}

}  // namespace farmacia::ui
