/*
 * Fills the start-up hooks with lambdas that share one Estado, kept alive by the hooks themselves.
 * The check takes the database lock and, when the schema is behind, leaves the lock and the
 * prepared Migracao in that state for the update hook, which runs it and restarts the program. A
 * failure in either hook sets falhou, which keeps the update from running and turns the reported
 * status into kBanco.
 */
#include "schema/splash/inicializacao_esquema.h"

#include "schema/splash/frmsplash.h"
#include "shell/bancodados.h"
#include "shell/estacao.h"
#include "shell/inicializacao.h"
#include "shell/saida.h"

#include <QApplication>

#include <memory>
#include <optional>

namespace esquema {

namespace {

// Members are destroyed in reverse order, so the migration goes before the definitions it was
// built from and the splash it reports to.
struct Estado {
    OpcoesInicializacao opcoes;
    Reinicio reinicioPadrao;
    Progresso semTela;
    std::unique_ptr<TFrmSplash> splash;
    std::optional<Definicoes> definicoes;
    std::unique_ptr<Migracao> migracao;
    std::unique_ptr<TravaEsquema> trava;
    bool falhou = false;
    QString usuario;  // of the connection: what the message names for the owner

    // Without a splash the reports go to a plain Progresso, so the migration gets a receiver
    // either way.
    Progresso& tela() { return splash ? static_cast<Progresso&>(*splash) : semTela; }

    // The lock is released before the message, so it is not held while someone reads it.
    void falha(const QString& erro)
    {
        falhou = true;
        migracao.reset();
        trava.reset();
        opcoes.quem->erro(MensagemErroMigracao(erro, usuario));
    }
};


}  // namespace

void LigarInicializacao(PassosInicializacao& passos, OpcoesInicializacao opcoes)
{
    auto estado = std::make_shared<Estado>();
    estado->opcoes = std::move(opcoes);

    passos.mostrarSplash = [estado](TBancoDados& banco) {
        // A QWidget needs a QApplication; under a bare QCoreApplication the cast gives null and
        // the start-up goes on without a window.
        if (!estado->opcoes.janela || !qobject_cast<QApplication*>(QCoreApplication::instance())) return;
        estado->splash = std::make_unique<TFrmSplash>(banco.Conexao(), funcoes::vParametrosEstacao);
        FrmSplash = estado->splash.get();
        estado->splash->show();
        estado->splash->repaint();
    };

    passos.verificarEstrutura = [estado](TBancoDados& banco) {
        try {
            const QString pasta = estado->opcoes.pastaDefinicoes.isEmpty() ? Definicoes::PastaPadrao() : estado->opcoes.pastaDefinicoes;
            estado->definicoes.emplace(Definicoes::Carregar(pasta));
            QSqlDatabase db = banco.Conexao();
            estado->usuario = db.userName();
            // Taken before the check, so that its result still holds when the run begins.
            estado->trava = std::make_unique<TravaEsquema>(db);
            estado->migracao = std::make_unique<Migracao>(*estado->definicoes, db, funcoes::vParametrosEstacao);
            Migracao& m = *estado->migracao;
            m.etapas = estado->opcoes.etapas;
            m.DefinirProgresso(&estado->tela());
            m.DefinirExecutor(estado->opcoes.executor);
            m.DefinirAlerta([estado](const QString& a) { estado->opcoes.quem->alerta(a); });
            const Verificacao v = m.Verificar();
            // Returning here keeps migracao and trava in place for atualizarEstrutura.
            if (v.atrasado) return true;
            Progresso& t = estado->tela();
            t.Barra(0, 100, 100);
            t.Ocultar();
            estado->migracao.reset();
            estado->trava.reset();
            // told every start until the rows are corrected, with no other station kept waiting
            for (const QString& a : v.chavesImpedidas) estado->opcoes.quem->alerta(a);
            return false;
        } catch (const std::exception& e) {
            // No main window opens on a schema that could not be checked.
            estado->falha(TextoDoErro(e));
            // True although nothing will be migrated: falhou makes atualizarEstrutura return at
            // once, and statusEstrutura then reports the failure.
            return true;
        }
    };

    passos.atualizarEstrutura = [estado](TBancoDados&) {
        if (estado->falhou || !estado->migracao) return;
        try {
            estado->migracao->Executar();
        } catch (const std::exception& e) {
            // A failed run ends here: the message, and no restart (it would fail the same way).
            estado->falha(TextoDoErro(e));
            return;
        }
        // Both go before the restart, as the new instance checks the schema under the same lock.
        estado->migracao.reset();
        estado->trava.reset();
        Reinicio* r = estado->opcoes.reinicio ? estado->opcoes.reinicio : &estado->reinicioPadrao;
        r->Reiniciar(estado->opcoes.argumentos);
    };

    passos.statusEstrutura = [estado]() { return estado->falhou ? saida::kBanco : saida::kOk; };

    passos.liberarSplash = [estado]() {
        // Covers a sequence that ends between the check and the run; on pointers already empty the
        // resets do nothing.
        estado->migracao.reset();
        estado->trava.reset();
        // Compared before the reset, so that the global pointer never outlives the window it
        // names.
        if (FrmSplash == estado->splash.get()) FrmSplash = nullptr;
        estado->splash.reset();
    };
}

}  // namespace esquema
