// The program's entry: the application object, then the start-up sequence.
#include "app/formularios_programa.h"
#include "banking/print/fabrica.h"
#include "invoicing/config/tabelas/atualizador.h"
#include "invoicing/nfe/formulario_nfe.h"
#include "platform/despejo.h"
#include "platform/segredos.h"
#include "platform/settings.h"
#include "app/gerencia_nfe_programa.h"
#include "app/gerencia_transporte_programa.h"
#include "app/servicos_registros.h"
#include "cash/funcoes_caixa.h"
#include "shell/aplicacao_protegida.h"
#include "shell/funcoes_sql.h"
#include "shell/ui/modal.h"
#include "cash/totalizacao_fundo.h"
#include "shell/principal/ferramentas/cartao_cliente.h"
#include "shell/principal/ferramentas/ferramentas.h"
#include "cash/ui/menu_caixa.h"
#include "schema/passo_etapas.h"
#include "schema/splash/inicializacao_esquema.h"
#include "shell/atualizador.h"
#include "shell/bancodados.h"
#include "shell/funcoes_ambiente.h"
#include "shell/inicializacao.h"
#include "shell/mensagens.h"
#include "shell/estacao.h"
#include "shell/saida.h"
#include "shell/traducao_qt.h"
#include "shell/principal/acesso/formularios.h"
#include "shell/principal/acesso/usuarios.h"
#include "shell/principal/menu/menu.h"
#include "invoicing/config/estacao/configurador.h"
#include "invoicing/config/estacao/servicos_menu.h"
#include "invoicing/config/estacao/vencimento.h"
#include "fiscal/nfe/component/vira_nfe.h"
#include "fiscal/transport/cte/component/vira_cte.h"
#include "fiscal/transport/mdfe/component/vira_mdfe.h"
#include "fiscal/print/dacte/dacterl.h"
#include "fiscal/print/damdfe/damdferl.h"
#include "fiscal/print/vinculo/impressaodacte.h"
#include "fiscal/print/vinculo/impressaodamdfe.h"
#include "invoicing/config/aplicar.h"
#include "fiscal/framework/ssl/dfessl_pkcs11.h"
#include "shell/certificados_dfe/fonte_store.h"
#include "shell/principal/acesso/protecao_tela.h"
#include "shell/principal/ui/frmskin.h"
#include "shell/ui/frmselecionarcertificado.h"
#include "shell/principal/parametros/dmgerais.h"
#include "shell/principal/ui/frmlogin.h"
#include "shell/principal/ui/frmmenu.h"
#include "shell/principal/ui/frmpesquisa.h"
#include "platform/acesso/controle_acesso.h"
#include "products/aquecimento.h"
#include "cash/contexto_caixa.h"
#include "registries/servicos_shell.h"
#include "registries/ui/fabrica.h"
#include "products/estoque.h"
#include "products/ui/registro.h"
#include "sales/posting/ultima_venda.h"
#include "sales/screen/venda_pendente.h"
#include "exchange/ui/registro.h"

#include "fiscal/nfe/component/vira_nfe.h"
#include "sales/fiscal/emissor_fiscal.h"
#include "platform/virautil.h"
#include "sales/fiscal/reenvio_estacao.h"

#include <QApplication>
#include <QDesktopServices>
#include <QInputDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSysInfo>
#include <QTimer>
#include <QThread>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <memory>

namespace {
// What the fiscal configuration asks of the main window: its probe, its SAT line, the skin and the
// lock screen, the certificate picker.
// The PIN of an A3 certificate's token when the station keeps none: asked on the screen (from the
// window's thread whoever needs it), never kept.
std::optional<QByteArray> PedirPINToken(const QString& token, const QString& titular)
{
    std::optional<QByteArray> pin;
    auto pedir = [&] {
        bool ok = false;
        QString texto = QInputDialog::getText(
            QApplication::activeWindow(), QStringLiteral("PIN do certificado digital"),
            QStringLiteral("Digite o PIN do token \"%1\"\npara usar o certificado de %2:").arg(token, titular),
            QLineEdit::Password, QString(), &ok);
        if (ok) pin = texto.toUtf8();
        texto.fill(QLatin1Char(' '));
    };
    if (QThread::currentThread() == qApp->thread())
        pedir();
    else
        QMetaObject::invokeMethod(qApp, pedir, Qt::BlockingQueuedConnection);
    return pin;
}

class HostFiscalPrograma : public fiscalconfig::HostConfiguracaoFiscal {
public:
    shell::TFrmMenu* janela = nullptr;
    bool sondaPendente = false;
    void IniciarSondaNFCe() override
    {
        if (janela) janela->SondaNFCe().Iniciar();
        else sondaPendente = true;
    }
    void MensagemSAT(const QString& texto) override
    {
        if (janela) janela->vMsgSAT = texto;
    }
    void LigarMonitorNFe() override { programa::LigarMonitorNFe(); }
    // The main thread's CT-e component, set again by every run (workers configure their own through
    // fiscalconfig::ConfigurarCTe).
    RIDOzCTe cte;
    void ConfigurarCTe(const fiscalconfig::ConfigTransporte& t) override { fiscalconfig::AplicarCTe(t, cte); }
    // The main thread's MDF-e component, likewise (workers: fiscalconfig::ConfigurarMDFe).
    RIDOzMDFe mdfe;
    void ConfigurarMDFe(const fiscalconfig::ConfigTransporte& t) override { fiscalconfig::AplicarMDFe(t, mdfe); }
    // Their prints, linked as the configurator links the NF-e's DANFE: the prints' own settings (the
    // fiscal tables hold none for them). The links are declared last, so they go first.
    RIDOzCTeDACTeRL dacte;
    RIDOzMDFeDAMDFeRL damdfe;
    TImpressaoDACTe impressaoCTe{cte, dacte};
    TImpressaoDAMDFe impressaoMDFe{mdfe, damdfe};
    void ConfigurarBoletos(const QString& pastaLogos, const QString& softwareHouse) override
    {
        ConfigurarImpressaoBoleto(pastaLogos, softwareHouse);
    }
    QString EscolherCertificado() override
    {
        if (!janela) return {};
        RIDOzNFe nfe;
        nfe.Configuracoes().Geral().SetSSLLib(libWinCrypt);
        QString serie;
        funcoes::BuscarCertificadoDigital(FonteDoStore(nfe.SSL()), serie);
        return serie;
    }
    void AplicarAparencia(const fiscalconfig::Aparencia& a) override
    {
        if (!janela) return;
        shell::AplicarSkin(a.skin, a.skinAtiva);
        if (shell::TProtecaoTela* p = janela->ProtecaoTela()) {
            if (a.protecaoTempo && *a.protecaoTempo > 0) p->Minutos = *a.protecaoTempo;
            if (a.protecaoAtiva) p->Ativo = *a.protecaoAtiva;
        }
    }
};

// What the main window asks of the cash register.
class HostMenuCaixa : public shell::HostMenu {
public:
    explicit HostMenuCaixa(TBancoDados& b) : banco_(b) {}
    std::function<void()> aoTrocarEmpresa;
    void EmpresaTrocada() override
    {
        if (aoTrocarEmpresa) aoTrocarEmpresa();
    }
    bool StatusCaixaOk(bool abrindo, bool mensagem) override
    {
        return UFuncoesCaixa::StatusCaixaOk(abrindo, mensagem, banco_.Conexao());
    }
    void AbrirGavetaCaixa() override
    {
        if (!UFuncoesCaixa::EstacaoTemGaveta(banco_.Conexao())) {
            funcoes::Aviso(UFuncoesCaixa::kSemGaveta);
            return;
        }
        UFuncoesCaixa::AbrirGavetaCaixa(banco_.Conexao());
    }
    int Turno() override { return UFuncoesCaixa::vTurno; }
    void TotalizarCaixaFundo() override
    {
        // A thread of its own with its own connection; the shared one only answers whether to run.
        UFuncoesCaixa::ProtecaoTelaExecute(banco_.Conexao(), banco_.Configuracao());
    }
    // The station's open sale at a logoff (the sale screen's work tables).
    VendaNoLogoff PerguntarVendaAberta() override
    {
        switch (TelaVenda::PerguntarDestinoPendente(banco_.Conexao(), funcoes::NumeroEstacao())) {
        case TelaVenda::DestinoPendente::Voltar: return VendaNoLogoff::Voltar;
        case TelaVenda::DestinoPendente::Guardar: return VendaNoLogoff::Guardar;
        case TelaVenda::DestinoPendente::Descartar: return VendaNoLogoff::Descartar;
        case TelaVenda::DestinoPendente::Nenhuma: break;
        }
        return VendaNoLogoff::Nenhuma;
    }
    bool DescartarVendaAberta() override
    {
        return TelaVenda::DescartarVendaPendente(banco_.Conexao(), funcoes::NumeroEstacao());
    }
    // The backup of the close path and the daily export to the central server.
    bool BackupInstalado() override { return true; }
    void EfetuarBackup() override { exchange_ui::EfetuarBackupAoFechar(banco_.Conexao()); }
    bool ExportarDados(const QString& servidor) override
    {
        return exchange_ui::ExportarDadosDiario(banco_.Conexao(), funcoes::NumeroEstacao(), servidor, janela);
    }
    QWidget* janela = nullptr;

private:
    TBancoDados& banco_;
};

// The logged-in user, as the cash register stores it.
class HostCaixaShell : public UFuncoesCaixa::HostCaixa {
public:
    explicit HostCaixaShell(platform::ControleAcesso& uc) : uc_(uc) {}
    int UsuarioId() override { return uc_.IdUsuario(); }
    QString UsuarioLogin() override { return uc_.Login(); }
    int RamoAtividade() override { return shell::RamoAtividade(); }
    void FecharTelaVendas() override { shell::FecharForm(QStringLiteral("TFrmInclusaoVendas")); }
    void LigarExportacaoDados() override
    {
        if (ligarExportacao) ligarExportacao();
    }
    std::function<void()> ligarExportacao;
    void AtualizarUsuarioCaixa(const QString& texto) override
    {
        if (usuarioCaixa) usuarioCaixa(texto);
    }
    std::function<void(const QString&)> usuarioCaixa;
    bool Reabriu() override { return reabriu_; }
    void DefinirReabriu(bool reabriu) override { reabriu_ = reabriu; }

private:
    platform::ControleAcesso& uc_;
    bool reabriu_ = false;
};

}  // namespace

int main(int argc, char** argv)
{
    platform::SemDespejoDeMemoria();  // the database password, the certificate's
    // Before anything else reads the arguments: a password of -pw never stays in the process list.
    TBancoDados::RecolherSenha(argc, argv);
    // Without a display (a terminal, a service) the messages go to the console instead of windows,
    // and the start-up ends where the main window would open.
    const bool semTela = qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
                         qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    if (semTela) qputenv("QT_QPA_PLATFORM", "offscreen");

    // The updater asks a downloaded program its version this way: no window, no database.
    // --estacao prints the station this program works as (ESTACAO, else the one stored for the user;
    // nothing when neither is set), so that scripts never look for the settings file themselves.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--versao") == 0) {
            std::printf("%s\n", funcoes::GetBuildInfo().toUtf8().constData());
            return 0;
        }
        if (std::strcmp(argv[i], "--estacao") == 0) {
            const funcoes::Estacao e = funcoes::AvaliaEstacao(funcoes::LerEstacao());
            if (e.situacao == funcoes::SituacaoEstacao::NaoDefinida) return saida::kOk;
            if (e.situacao != funcoes::SituacaoEstacao::Valida) {
                std::fprintf(stderr, "%s\n", funcoes::MensagemEstacao(e).replace(u'\r', u'\n').toUtf8().constData());
                return saida::kEstacao;
            }
            std::printf("%s\n", e.numero.toUtf8().constData());
            return saida::kOk;
        }
    }
    // a handler's escaped exception is told and undone at the event loop, never the program's end
    shell::AplicacaoProtegida app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("QVR"));
    QApplication::setApplicationDisplayName(QStringLiteral("QVR - Quorvel"));
    QApplication::setOrganizationName(QStringLiteral("QVR"));
    funcoes::InstalarTraducaoQt(app);

    std::unique_ptr<platform::ControleAcesso> acesso;
    std::unique_ptr<shell::TDMGerais> dmGerais;
    std::unique_ptr<shell::TFrmMenu> janela;
    std::unique_ptr<programa::MenuPrincipalCaixa> menuCaixa;
    std::unique_ptr<HostMenuCaixa> hostMenu;
    std::unique_ptr<HostCaixaShell> hostCaixa;
    std::unique_ptr<programa::ServicosRegistros> servicos;
    HostFiscalPrograma hostFiscal;
    std::unique_ptr<fiscalconfig::TConfiguradorFiscal> configuradorFiscal;
    // The station's fiscal emitter of the sales and the resend of the NFC-e without answer.
    VendaFiscal::EmissorFiscalEstacao emissorFiscal;
    std::unique_ptr<VendaFiscal::TReenvioNFCeEstacao> reenvioNFCe;
    int falhaModulos = 0;
    PassosInicializacao passos;
    passos.criarModulosDados = [&](TBancoDados& banco) {
        try {
            UFuncoesCaixa::DataModuleCreate(banco.Conexao());
        } catch (const std::exception& e) {
            UFuncoesMensagens::Erro(funcoes::MensagemErroUsuario(e));
        }
        // The instance that migrated the schema only starts its successor.
        if (inicializacao::vAtualizarEstrutura) return;
        funcoes::RegistrarChaveInstalacao(banco.Conexao());
        // A sale posted just before the program was killed, its outcome never shown.
        try {
            const QString ultima = UFuncoesVendas::ConferirUltimaVenda(
                banco.Conexao(), UFuncoesVendas::ArquivoUltimaVenda(funcoes::NumeroEstacao()));
            if (!ultima.isEmpty()) funcoes::Aviso(ultima);
        } catch (const std::exception& e) {
            UFuncoesMensagens::Erro(QString::fromUtf8(e.what()));
        }
        try {
            dmGerais = std::make_unique<shell::TDMGerais>();
            dmGerais->DataModuleCreate(banco.Conexao(), funcoes::NumeroEstacao());
            shell::DefinirDMGerais(dmGerais.get());
            // Every fiscal component and print follows the current store's fiscal parameters.
            configuradorFiscal = std::make_unique<fiscalconfig::TConfiguradorFiscal>(*dmGerais, &hostFiscal);
            configuradorFiscal->Registrar();
            UFuncoesVendas::DefinirEmissorFiscal(&emissorFiscal);
            reenvioNFCe = std::make_unique<VendaFiscal::TReenvioNFCeEstacao>(
                banco.Conexao(),
                [] {
                    auto c = std::make_unique<RIDOzNFe>();
                    fiscalconfig::ConfigurarNFCeVenda(*c);
                    return c;
                },
                [&] {
                    if (!fiscalconfig::EstacaoFiscal().vNFCe.load() || !dmGerais) return QString();
                    return VIRaUtil::OnlyNumber(dmGerais->ParametrosNFE().Texto(QStringLiteral("emitente_cnpj")));
                });
            reenvioNFCe->Iniciar();
            acesso = std::make_unique<platform::ControleAcesso>(banco.Conexao());
            acesso->maquina = QSysInfo::machineHostName() + QStringLiteral(" - Estação ") + funcoes::vParametrosEstacao;
            if (!acesso->Preparar()) {
                UFuncoesMensagens::Erro(QStringLiteral(
                    "Não há usuários cadastrados e a instalação não informa o usuário inicial (configurações "
                    "\"Acesso/LoginInicial\" e \"Acesso/SenhaInicial\"). Rode ./scripts/run.sh ou informe-as."));
                falhaModulos = saida::kConfiguracao;
            }
        } catch (const std::exception& e) {
            UFuncoesMensagens::Erro(funcoes::MensagemErroUsuario(e));
            falhaModulos = saida::kBanco;
        }
    };
    passos.liberarModulosDados = [&] {
        // the user access holds the connection: it goes before the connection is removed
        acesso.reset();
        platform::Segredos::removerRegistroChave();
        reenvioNFCe.reset();
        UFuncoesVendas::DefinirEmissorFiscal(nullptr);
        configuradorFiscal.reset();
        shell::DefinirDMGerais(nullptr);
        dmGerais.reset();
    };
    passos.criarJanelaPrincipal = [&](TBancoDados& banco) {
        if (falhaModulos) return false;
        if (semTela) {
            funcoes::Aviso(QStringLiteral("Não há tela para abrir a janela principal (as variáveis DISPLAY e "
                                          "WAYLAND_DISPLAY estão vazias). O banco de dados foi conferido; abra o "
                                          "programa numa sessão gráfica."));
            return false;
        }
        UFuncoesUsuarios::Iniciar(acesso.get(), banco.Conexao());
        shell::DefinirControleAcesso(acesso.get());
        programa::RegistrarFormularios([&banco] { return banco.Conexao(); }, funcoes::NumeroEstacao(),
                                       [] { return UFuncoesCaixa::vTurno; });
        programa::RegistrarGerenciaNFe([&banco] { return banco.Conexao(); }, configuradorFiscal.get());
        programa::RegistrarGerenciasTransporte([&banco] { return banco.Conexao(); }, funcoes::NumeroEstacao(),
                                           &hostFiscal.impressaoCTe, &hostFiscal.impressaoMDFe,
                                           [&hostFiscal] { return hostFiscal.EscolherCertificado(); });
        fiscalconfig::LigarServicosFiscaisMenu();
        dfessl::SetPedirPINToken(&PedirPINToken);
        shell::DefinirZerarEstoque(&UFuncoesProdutos::ZerarEstoque);
        janela = std::make_unique<shell::TFrmMenu>(*acesso, dmGerais.get());
        programa::RegistrarComandosPrograma(*janela);
        hostMenu = std::make_unique<HostMenuCaixa>(banco);
        hostMenu->janela = janela.get();
        janela->host = hostMenu.get();
        hostFiscal.janela = janela.get();
        if (hostFiscal.sondaPendente) janela->SondaNFCe().Iniciar();
        // What a program stopped while the authority answered left of this station, settled once the
        // window shows and before its first sale; the operator sees what was and was not settled.
        QTimer::singleShot(0, janela.get(), [&banco, &emissorFiscal] {
            const QString t = emissorFiscal.LiquidarNFCeEstacao(banco.Conexao(), funcoes::NumeroEstacao());
            if (!t.isEmpty()) funcoes::Aviso(t);
        });
        hostMenu->aoTrocarEmpresa = [&] {
            if (!configuradorFiscal) return;
            fiscalconfig::HostVencimento h;
            h.alerta = [](const QString& t) { UFuncoesMensagens::Alerta(t); };
            h.pergunta = [](const QString& t) { return UFuncoesMensagens::Pergunta(t); };
            h.abrir = [](const QUrl& u) { return QDesktopServices::openUrl(u); };
            // After the switch has finished: the questions never wait inside it.
            QTimer::singleShot(0, janela.get(), [&, h] {
                if (configuradorFiscal)
                    fiscalconfig::VerificaVencimentoCertificado(configuradorFiscal->Atual(),
                                                                configuradorFiscal->VencimentoCertificado(), h);
            });
        };
        hostCaixa = std::make_unique<HostCaixaShell>(*acesso);
        hostCaixa->ligarExportacao = [&] { janela->TimerExportaDados()->start(); };
        hostCaixa->usuarioCaixa = [&](const QString& texto) { janela->DefinirTextoStatus(1, texto); };
        UFuncoesCaixa::DefinirHost(hostCaixa.get());
        servicos = std::make_unique<programa::ServicosRegistros>(*acesso, [&banco] { return banco.Conexao(); });
        registries::SetShell(servicos.get());
        UFuncoesUsuarios::DialogoGerente() = [] {
            shell::TFrmSenha f;
            return funcoes::ExecutarModalDigitado(f) == QDialog::Accepted;
        };
        menuCaixa = std::make_unique<programa::MenuPrincipalCaixa>(janela.get());
        programa::RegistrarMenuCaixaPrograma(*menuCaixa, [&banco] { return banco.Conexao(); });
        dmGerais->janelaPrincipalExiste = [&] { return janela != nullptr; };
        // With one store no store change reconfigures from the parameters: it is done now.
        if (!janela->ListaEmpresas()) dmGerais->Atualizar();
        janela->AtulizainformacoesParceiro();
        // the station's connection readied, while the window opens and the user logs in, for the
        // product searches: their first run is then as quick as the later ones (again after a reconnect)
        banco.RegistrarPreparo(QStringLiteral("pesquisas de produtos"), &pesquisa::PassosAquecimento);
        // the design size is the restored size; the main window opens maximised
        janela->resize(1041, 700);
        janela->showMaximized();
        // QVR_FECHAR_AO_ABRIR: the scripted checks of an installation see the main window open and close it.
        if (!qEnvironmentVariableIsEmpty("QVR_FECHAR_AO_ABRIR")) {
            QTimer::singleShot(0, janela.get(), [&] {
                std::printf("Janela principal aberta. Estação: %s\n", funcoes::vParametrosEstacao.toUtf8().constData());
                std::fflush(stdout);
                janela->PermiteFecharSemPerguntar = true;  // nothing was done: no backup to offer
                janela->close();
            });
            return true;
        }
        // the start's scheduled update check, as the main window is made (on its days and hours):
        // an update installed starts the new program, and this start ends before the login
        {
            bool atualizado = false;
            TAtualizador atualizador = TAtualizador::DaJanelaPrincipal();
            atualizador.encerrar = [&atualizado] { return atualizado = true; };
            atualizador.ExecutarNaPartida();
            if (atualizado) return false;
        }
        if (!shell::LoginAutomatico(*acesso, dmGerais->ParametrosNFE()) && !shell::ExecutarLogin(*acesso, janela.get()))
            return false;
        janela->AposLogin();
        janela->FormShow();
        // a restore run by qvr-backup started this instance: its outcome, once
        QTimer::singleShot(0, janela.get(), [] { exchange_ui::MostrarResultadoRestauracao(); });
        // a fresh database blocks the fiscal sales until the NCM table is imported: said at once
        QTimer::singleShot(0, janela.get(), [&banco] {
            try {
                if (const QString aviso = fiscalconfig::AvisoTabelaNcmVazia(banco.Conexao()); !aviso.isEmpty())
                    funcoes::Aviso(aviso);
            } catch (const std::exception& e) {
                UFuncoesMensagens::Erro(funcoes::MensagemErroUsuario(e));
            }
        });
        return true;
    };
    passos.liberarJanelaPrincipal = [&] {
        hostFiscal.janela = nullptr;
        registries::SetShell(nullptr);
        UFuncoesCaixa::DefinirHost(nullptr);
        UFuncoesUsuarios::DialogoGerente() = nullptr;
        if (acesso) acesso->Logoff();
        menuCaixa.reset();
        janela.reset();
        servicos.reset();
        hostCaixa.reset();
        hostMenu.reset();
        // what criarJanelaPrincipal handed the shell, the connection among it
        UFuncoesUsuarios::Iniciar(nullptr, QSqlDatabase());
        shell::DefinirControleAcesso(nullptr);
    };
    passos.lacoMensagens = [] { return QApplication::exec(); };

    // Splash window, schema check and migration run.
    esquema::OpcoesInicializacao opcoes;
    opcoes.argumentos = QApplication::arguments();
    esquema::InstalarPassos(opcoes.etapas);
    esquema::LigarInicializacao(passos, opcoes);
    // A failed parameter copy or a missing first user ends the start-up with its own status.
    auto statusEsquema = passos.statusEstrutura;
    passos.statusEstrutura = [&, statusEsquema] { return falhaModulos ? falhaModulos : statusEsquema(); };

    return inicializacao::Executar(QApplication::arguments(), passos);
}
