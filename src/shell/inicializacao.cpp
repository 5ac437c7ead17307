#include "shell/inicializacao.h"

#include "shell/bancodados.h"
#include "shell/estacao.h"
#include "shell/funcoes_ambiente.h"
#include "shell/funcoes_sql.h"
#include "shell/mensagens.h"
#include "shell/saida.h"

#include <QCoreApplication>

#include <memory>

namespace inicializacao {

bool vAtualizarEstrutura = false;

const QString kTituloReinicializacao = QStringLiteral("Reinicialização Necessária");
const QString kTextoReinicializacao = QStringLiteral("o QVR Acabou de Ser Instalado \r Para Inicia-lo é Necessário "
                                                     "Reiniciar o Sistema \rDeseja Reiniciar Agora?");

int PrimeiraExecucao()
{
    if (funcoes::GuardarEstacao(QStringLiteral("1"))) {
        // The firewall rules and the forced log-off of a Windows workstation have no counterpart
        // here: the answer is asked as on any station, and the program ends in every case.
        (void)funcoes::Pergunta(kTextoReinicializacao, kTituloReinicializacao);
    }
    return saida::kOk;
}

int Executar(const QStringList& args, PassosInicializacao& passos, const QString& pastaDados)
{
    vAtualizarEstrutura = false;

    // Station check.
    const funcoes::Estacao estacao = funcoes::AvaliaEstacao(funcoes::LerEstacao());
    if (estacao.situacao == funcoes::SituacaoEstacao::NaoDefinida)
        return PrimeiraExecucao();
    if (estacao.situacao != funcoes::SituacaoEstacao::Valida) {
        funcoes::Erro(funcoes::MensagemEstacao(estacao));
        return saida::kEstacao;
    }

    // The connection module: a failed connection shows its message and ends the process.
    auto banco = std::make_unique<TBancoDados>(args, pastaDados);
    passos.configurarBanco(*banco);
    if (!banco->DataModuleCreate())
        return banco->StatusFalha();

    passos.mostrarSplash(*banco);
    vAtualizarEstrutura = passos.verificarEstrutura(*banco);
    if (vAtualizarEstrutura)
        passos.atualizarEstrutura(*banco);
    passos.liberarSplash();

    passos.criarModulosDados(*banco);

    bool janela = false;
    bool janelaFalhou = false;
    if (!vAtualizarEstrutura) {
        try {
            janela = passos.criarJanelaPrincipal(*banco);
        } catch (const std::exception& e) {
            // (the connection fell under the login, say): told, and the start ends with what was
            // built freed, instead of the run-time library's end without a word
            funcoes::Erro(funcoes::MensagemErroUsuario(e));
            janelaFalhou = true;
        }
    }

    funcoes::vImpressoraPadrao = funcoes::GetImpressoraPadrao();

    const int status = janela ? passos.lacoMensagens() : janelaFalhou ? saida::kBanco : passos.statusEstrutura();

    // Shut-down, in the reverse order of creation. The windows the last steps of the loop closed
    // (the exit's own close of every window) are freed first: each holds the connection until then,
    // and a connection removed while still held is left half closed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (janela || janelaFalhou) passos.liberarJanelaPrincipal();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    passos.liberarModulosDados();
    banco.reset();
    return status;
}

}  // namespace inicializacao
