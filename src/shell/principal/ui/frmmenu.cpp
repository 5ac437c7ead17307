#include "shell/principal/ui/frmmenu.h"
#include "shell/principal/ui/frmaniversariantes.h"

#include "platform/acesso/controle_acesso.h"
#include "platform/data_digitada.h"
#include "shell/estacao.h"
#include "shell/funcoes_ambiente.h"
#include "shell/funcoes_sql.h"
#include "shell/funcoes_texto.h"
#include "shell/mensagens.h"
#include "shell/principal/acesso/formularios.h"
#include "shell/principal/acesso/usuarios.h"
#include "shell/principal/menu/menu.h"
#include "shell/principal/parametros/dmgerais.h"
#include "shell/principal/ui/teclas_menu.h"
#include "shell/bancodados.h"
#include "shell/principal/ui/frmlogin.h"
#include "shell/principal/acesso/protecao_tela.h"
#include "shell/principal/ferramentas/ferramentas.h"
#include "shell/principal/ui/frmbloqueio.h"
#include "shell/principal/tarefas/xml_contador.h"
#include "shell/principal/ui/frmpesquisa.h"
#include "shell/principal/ui/frmskin.h"
#include "shell/principal/ui/frmsenhasngpc.h"
#include "shell/atualizador.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QIcon>
#include <QListWidget>
#include <memory>
#include <QPixmap>
#include <QFontMetrics>
#include <QLineEdit>
#include <QUrl>

#include "platform/settings.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include "shell/ui/janela_mdi.h"
#include "shell/ui/modal.h"
#include "shell/ui/roda_com_foco.h"

#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QShortcut>
#include <QStatusBar>
#include <QTime>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace shell {
namespace {

// What the main window keeps between runs for the user (the store last chosen).
const QString kArmazenamentoPrincipal = QStringLiteral("QVR - Principal");

class Hospede : public HospedeFormularios {
public:
    explicit Hospede(TFrmMenu* m) : m_(m) {}
    void MostrarFilho(QWidget* w) override { funcoes::MostrarNaAreaMdi(m_->Area(), w); }
    void OcultarPainelInicial() override { m_->GBPrincipal()->hide(); }
    void FormFechado() override { m_->PedirPainelInicial(); }

private:
    TFrmMenu* m_;
};

// A child window added to the area or gone from it (one opened by the menu, the day's birthdays).
class VigiaJanelasDaArea : public QObject {
public:
    VigiaJanelasDaArea(QObject* pai, std::function<void()> aoMudar) : QObject(pai), aoMudar_(std::move(aoMudar)) {}

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::ChildAdded || e->type() == QEvent::ChildRemoved) aoMudar_();
        return QObject::eventFilter(o, e);
    }

private:
    std::function<void()> aoMudar_;
};


}  // namespace

// The status bar's notice (a sale posted, the screen's last word) in the room its panels leave, cut
// with an ellipsis where it is longer, the whole text as its tip: Qt paints its own message across the
// whole bar, over the company's name and the other panels.
class AvisoBarra : public QLabel {
public:
    explicit AvisoBarra(QWidget* pai) : QLabel(pai)
    {
        setObjectName(QStringLiteral("aviso_barra"));
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    }
    void Definir(const QString& texto)
    {
        texto_ = texto;
        setToolTip(texto);
        ajustar();
    }

protected:
    void resizeEvent(QResizeEvent* e) override
    {
        QLabel::resizeEvent(e);
        ajustar();
    }

private:
    void ajustar() { setText(fontMetrics().elidedText(texto_, Qt::ElideRight, std::max(0, contentsRect().width()))); }
    QString texto_;
};

TFrmMenu::TFrmMenu(platform::ControleAcesso& uc, TDMGerais* dm, QWidget* parent)
    : QMainWindow(parent), uc_(uc), dm_(dm)
{
    setObjectName(QStringLiteral("FrmMenu"));
    setWindowTitle(TituloComVersao());
    area_ = new QMdiArea(this);
    // a child window closed gives the place back to the one used before it (the desk an entry form
    // came from), not to the first one opened
    area_->setActivationOrder(QMdiArea::ActivationHistoryOrder);
    // a child window's own Alt+letter buttons before the menu's mnemonics
    qApp->installEventFilter(new funcoes::MnemonicosDaJanelaMdi(area_));
    // every date box of every window takes a date typed whole
    platform::DigitacaoDeDataEmTodasAsCaixas();
    // every form: a combo or spin box under the pointer keeps its value while the page scrolls
    funcoes::InstalarRodaSoComFoco();
    funcoes::FecharJanelasPorTeclado(this);
    setCentralWidget(area_);
    montarPainel();
    vigiaArea_ = new VigiaJanelasDaArea(this, [this] { PedirPainelInicial(); });
    area_->viewport()->installEventFilter(vigiaArea_);
    montarMenu();
    ligarTeclasDoMenu();
    montarBarra();
    // The background's pop-up, on a right click.
    painel_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(painel_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { popup_->popup(painel_->mapToGlobal(p)); });
    montarBarraDeEstado();
    montarTemporizadores();
    DefinirHospede(new Hospede(this));
    DefinirControleAcesso(&uc_);
    registrarComandosDoSistema();
    registrarComandosDoEstoque();
    registrarComandosFiscais();
    montarProtecaoDeTela();
    UFuncoesUsuarios::LiberacaoAcao() = [](const QString& acao) { return LiberarAcao(acao); };
    // The parameters' module may outlive this window: its runs reach the menus through a guard.
    if (dm_) dm_->RegistrarAtualizacao([janela = QPointer<TFrmMenu>(this)](TDMGerais&) {
        if (janela) janela->MenusFiscais();
    });
}

// The background: the program's name, the contact buttons, the product and transfer checks, the
// transmission notice and the day's appointments.
void TFrmMenu::montarPainel()
{
    painel_ = new QWidget(area_->viewport());
    painel_->setObjectName(QStringLiteral("GBPrincipal"));
    auto* pl = new QVBoxLayout(painel_);
    auto* boas = new QLabel(QStringLiteral("QVR - Quorvel"), painel_);
    boas->setStyleSheet(QStringLiteral("font-size:28px; font-weight:bold; color:#4C4C4C"));
    pl->addWidget(boas);
    pl->addStretch();
    // The contact buttons: addresses of the store's parameters, or the installation's defaults.
    auto* contatos = new QHBoxLayout;
    const std::pair<const char*, const char*> kContatos[] = {
        {"BTNSite", "parceiro_site_link"},           {"BTNYoutube", "parceiro_youtube_link"},
        {"BTNFacebook", "parceiro_facebook_link"},   {"BTNInstagram", "parceiro_instagram_link"},
        {"BTNWhatsApp", "parceiro_whatsapp_link"}};
    for (const auto& [nome, coluna] : kContatos) {
        auto* b = new QToolButton(painel_);
        b->setObjectName(QLatin1String(nome));
        b->setText(QLatin1String(nome).mid(3));
        // 50 x 50 as the pictures; a caption without its picture widens the button instead of being cut
        b->setFixedHeight(50);
        b->setMinimumWidth(50);
        contatos->addWidget(b);
        const QString c = QLatin1String(coluna), n = QLatin1String(nome);
        connect(b, &QToolButton::clicked, this, [this, c, n] {
            AbrirContato(c, platform::Settings::value(QStringLiteral("Contatos"), n).toString());
        });
    }
    contatos->addStretch();
    pl->addLayout(contatos);
    // The product and transfer checks: hidden until the check runs; red under the mouse.
    for (const auto& [nome, texto] : {std::pair<const char*, const char*>{"LBConfereProdutos", "Confere Produtos"},
                                      {"LBVerificarTransferencia", "Verificar Transferência"}}) {
        auto* b = new QPushButton(QString::fromUtf8(texto), painel_);
        b->setObjectName(QLatin1String(nome));
        b->setFlat(true);
        b->setCursor(Qt::PointingHandCursor);
        b->setStyleSheet(QStringLiteral("QPushButton{color:black; border:none; text-align:left; font-weight:bold}"
                                        "QPushButton:hover{color:red}"));
        b->hide();
        pl->insertWidget(1, b, 0, Qt::AlignLeft);
        const bool entrada = QLatin1String(nome) == QLatin1String("LBConfereProdutos");
        connect(b, &QPushButton::clicked, this, [this, b, entrada] {
            if (entrada) AbrirForm(QStringLiteral("TFrmConfereEntrada"), &uc_, QStringLiteral("Conferência de produtos"));
            else AbrirForm(QStringLiteral("TFrmConfereTransferencias"), &uc_, b->text());
        });
    }
    planoFundo_ = new QLabel(painel_);
    planoFundo_->setObjectName(QStringLiteral("PlanoFundo"));
    planoFundo_->setScaledContents(true);
    planoFundo_->hide();
    aviso_ = new QLabel(painel_);
    aviso_->setObjectName(QStringLiteral("aviso_transmissao"));
    aviso_->setStyleSheet(QStringLiteral("color:red; font-weight:bold"));
    aviso_->hide();
    pl->addWidget(aviso_);
    agenda_ = new QWidget(area_->viewport());
    agenda_->setObjectName(QStringLiteral("CbAgenda"));
    agenda_->setStyleSheet(QStringLiteral("#CbAgenda{background:#FFFFF0; border:1px solid #999;}"));
    agenda_->setGeometry(600, 20, 300, 200);
    {
        auto* t = new QLabel(QStringLiteral("Agenda do Dia"), agenda_);
        t->move(10, 2);
        auto* abrir = new QPushButton(QStringLiteral("Abrir Agenda"), agenda_);
        auto* ocultar = new QPushButton(QStringLiteral("Ocultar esta janela"), agenda_);
        abrir->setGeometry(10, 170, 130, 24);
        ocultar->setGeometry(150, 170, 140, 24);
        connect(abrir, &QPushButton::clicked, this, [this] { Executar(QStringLiteral("Agenda1")); });
        connect(ocultar, &QPushButton::clicked, agenda_, &QWidget::hide);
    }
    agenda_->hide();
    timerAgenda_ = new QTimer(this);
    timerAgenda_->setInterval(900000);
    connect(timerAgenda_, &QTimer::timeout, this, &TFrmMenu::TimerAgendaTimer);
    painel_->setGeometry(0, 0, 900, 500);
}

// the menu's keys act from every window before a focused box's own use of them
void TFrmMenu::ligarTeclasDoMenu()
{
    qApp->installEventFilter(new TeclasDoMenu(
        this,
        [this](const QKeySequence& tecla) {
            for (const LinhaMenu& m : MenuPrincipal())
                if (!m.atalho.isEmpty() && m.acao != QLatin1String("submenu") && QKeySequence(m.atalho) == tecla)
                    if (QAction* a = Item(m.componente); a && a->isVisible()) return m.componente;
            return QString();
        },
        [this](const QString& componente) { Executar(componente); }));
}

// The company chooser, the notices, the session's labels and the fiscal mode.
void TFrmMenu::montarBarraDeEstado()
{
    empresas_ = new QComboBox(this);
    empresas_->setObjectName(QStringLiteral("seleciona_empresa"));
    statusBar()->addWidget(empresas_);
    avisoBarra_ = new AvisoBarra(this);
    statusBar()->addWidget(avisoBarra_, 1);
    // a notice given to the bar (the sale screen's) moves into the label, and Qt's message is cleared
    connect(statusBar(), &QStatusBar::messageChanged, this, [this](const QString& texto) {
        if (texto.isEmpty()) return;
        avisoBarra_->Definir(texto);
        statusBar()->clearMessage();
    });
    const int larguras[] = {300, 300, 150, 65, 100};
    const char* textos[] = {"Nome Da Empresa", "Usuário", "Data", "Hora", ""};
    for (int i = 0; i < 5; ++i) {
        auto* l = new QLabel(QString::fromUtf8(textos[i]), this);
        l->setMinimumWidth(larguras[i]);
        if (i == 2 || i == 3) l->setAlignment(Qt::AlignCenter);
        statusBar()->addPermanentWidget(l);
        status_.push_back(l);
    }
    statusFiscal_ = new QLabel(QStringLiteral("Modo"), this);
    statusFiscal_->setObjectName(QStringLiteral("StatusNFCe_SAT"));
    statusFiscal_->setFixedWidth(217);
    statusFiscal_->setAlignment(Qt::AlignCenter);
    statusBar()->addPermanentWidget(statusFiscal_);
}

// The fiscal probe, the exports, the news, the product check and the clock.
void TFrmMenu::montarTemporizadores()
{
    timerNFCe_ = new QTimer(this);
    timerNFCe_->setObjectName(QStringLiteral("TimerNFCe"));
    timerNFCe_->setInterval(60000);
    connect(timerNFCe_, &QTimer::timeout, this, &TFrmMenu::TimerNFCeTimer);
    // The probe's thread runs the fiscal desks' request, which builds its own component.
    sonda_.consulta = [] {
        const std::function<QString()> status = ServicosFiscais().statusNFCe;
        return status ? status() : QString();
    };
    timerExporta_ = new QTimer(this);
    timerExporta_->setObjectName(QStringLiteral("TimerExportaDados"));
    timerExporta_->setInterval(1000);
    connect(timerExporta_, &QTimer::timeout, this, &TFrmMenu::TimerExportaDadosTimer);
    timerNovidades_ = new QTimer(this);
    timerNovidades_->setObjectName(QStringLiteral("IniciaNovidades"));
    timerNovidades_->setInterval(200);
    connect(timerNovidades_, &QTimer::timeout, this, &TFrmMenu::IniciaNovidadesTimer);
    timerConfere_ = new QTimer(this);
    timerConfere_->setObjectName(QStringLiteral("TimerConfereProdutos"));
    timerConfere_->setInterval(1000);
    connect(timerConfere_, &QTimer::timeout, this, &TFrmMenu::TimerConfereProdutosTimer);
    relogio_ = new QTimer(this);
    relogio_->setInterval(250);
    connect(relogio_, &QTimer::timeout, this, &TFrmMenu::TimerDataHoraTimer);
    relogio_->start();
}

// Leaving, the session, the updates and the users' windows.
void TFrmMenu::registrarComandosDoSistema()
{
    comandos[QStringLiteral("MnuSair")] = [this] { close(); };
    comandos[QStringLiteral("Logoff")] = [this] {
        // The open sale is the leaving user's to settle: the next one must neither inherit it nor
        // answer for its drop.
        const auto venda = host ? host->PerguntarVendaAberta() : HostMenu::VendaNoLogoff::Nenhuma;
        if (venda == HostMenu::VendaNoLogoff::Voltar) {
            if (QWidget* tela = FormAberto(QStringLiteral("TFrmInclusaoVendas"))) {
                // in front with the cursor back in its field, the scan typed next its own
                funcoes::TrazerAFrente(tela);
            } else {
                Executar(QStringLiteral("InclusoDeVendas1"));
            }
            return;
        }
        // The next user must not find the last one's windows open and working: each is closed as
        // its own close asks (unsaved work); one that stays open keeps this user in.
        for (QMdiSubWindow* s : area_->subWindowList())
            if (!s->close()) return;
        if (!FecharFormsAbertos()) return;
        if (venda == HostMenu::VendaNoLogoff::Descartar && !host->DescartarVendaAberta()) return;
        uc_.Logoff();
        // the login screen's status bar names nobody until someone is in, nor the last one's sale
        status_[1]->setText(QString());
        avisoBarra_->Definir(QString());
        if (!ExecutarLogin(uc_, this)) {
            PermiteFecharSemPerguntar = true;
            close();
            QApplication::exit(1);
            return;
        }
        AposLogin();
    };
    comandos[QStringLiteral("VerificarAtualizaesdoSistema1")] = [this] {
        TAtualizador a = TAtualizador::DaJanelaPrincipal();
        a.URLArquivoServidor = EnderecoAtualizacaoManual(
            dm_ ? dm_->ParametrosNFE().Texto(QStringLiteral("exportaDados_servidor")) : QString(),
            platform::Settings::value(QStringLiteral("Atualizador"), QStringLiteral("ServidorDesenvolvimento")).toString(),
            platform::Settings::value(QStringLiteral("Atualizador"), QStringLiteral("URLAlternativa")).toString(),
            a.URLArquivoServidor);
        // the update installed, the program leaves by its exit (each window asked, the backup)
        a.encerrar = [this] { return close(); };
        a.Execute(true);
    };
    comandos[QStringLiteral("ConsultarStatusOperacional1")] = [this] {
        if (!dm_ || !ServicosFiscais().statusSAT) return;
        QString erro;
        const int codigo = ServicosFiscais().statusSAT(dm_->ParametrosNFE(), &erro);
        if (codigo == 8000) funcoes::Aviso(TextoStatusSAT(codigo));
        else funcoes::Alerta(erro.isEmpty() ? TextoStatusSAT(codigo) : TextoStatusSAT(codigo) + QStringLiteral("\n") + erro);
    };
    comandos[QStringLiteral("TrocaDeSenha")] = [this] { TrocarSenha(uc_, false, this); };
    // the administration's windows take what is typed right behind the menu's choice
    comandos[QStringLiteral("CadastroDeUsurios")] = [this] {
        FrmUsuarios f(uc_, false, this);
        funcoes::ExecutarModalDigitado(f);
    };
    comandos[QStringLiteral("PerfilDeUsuarios")] = [this] {
        FrmUsuarios f(uc_, true, this);
        funcoes::ExecutarModalDigitado(f);
    };
    comandos[QStringLiteral("LogDoSistema")] = [this] {
        FrmLogSistema f(uc_, this);
        funcoes::ExecutarModalDigitado(f);
    };
    comandos[QStringLiteral("MnuAbrirGaveta")] = [this] {
        if (host) host->AbrirGavetaCaixa();
    };
    comandos[QStringLiteral("ZerarEstoqueProdutos1")] = [this] {
        if (!funcoes::Pergunta(QStringLiteral("Você tem certeza que deseja ZERAR o estoque?"))) return;
        if (!funcoes::Pergunta(QStringLiteral("Essa operação irá ZERAR todo o estoque, deseja continuar assim mesmo?"))) return;
        // A manager answers for the whole stock.
        if (!UFuncoesUsuarios::VerficaUsuarioGerente()) return;
        ZerarEstoque(dm_->Conexao(), QStringLiteral("%1-%2").arg(uc_.IdUsuario()).arg(uc_.Login()),
                     UFuncoesUsuarios::usuario_gerente(), uc_.IdUsuario());
        funcoes::Aviso(QStringLiteral("Seu estoque foi zerado com sucesso!"));
    };
}

// The stock's inventory and the SNGPC forms behind it, each behind the inventory password.
void TFrmMenu::registrarComandosDoEstoque()
{
    auto senhaSngpc = [this] {
        const QString armazenada = dm_->ParametrosNFE().Texto(QStringLiteral("senha_inventario"));
        if (TFrmSenhaSNGPC::SemSenha(armazenada)) {
            funcoes::Alerta(TFrmSenhaSNGPC::TextoSemSenha());
            return false;
        }
        TFrmSenhaSNGPC f(armazenada, this);
        // the password is typed right behind the answer to the question before it
        funcoes::ExecutarModalDigitado(f);
        return f.CONFIRMA == 1;
    };
    comandos[QStringLiteral("AbrirInventrio1")] = [this, senhaSngpc] {
        const EstadoInventario e = LerInventario(dm_->Conexao(), dm_->Estacao(), RetornaEmpresaSelecionada());
        if (e.situacao == QLatin1String("A")) {
            funcoes::Aviso(QStringLiteral("ATENÇÃO! inventário já esta aberto."));
            return;
        }
        if (!funcoes::Pergunta(QStringLiteral("ATENÇÃO! Deseja Realmente Abrir o inventário, esse procedimento deletará o "
                                              "inventário anterior se houver.")) ||
            !senhaSngpc())
            return;
        if (!funcoes::Pergunta(QStringLiteral("ATENÇÃO! Deseja Realmente Prosseguir com esta Operação?"))) {
            funcoes::Aviso(QStringLiteral("Operação Cancelada com sucesso!"));
            return;
        }
        const QString recusa = AbrirInventario(dm_->Conexao(), dm_->Estacao(), RetornaEmpresaSelecionada(), QDate::currentDate());
        dm_->ParametrosNFE().Abrir(dm_->Conexao(), dm_->Estacao());
        if (!recusa.isEmpty()) {
            funcoes::Aviso(recusa);
            return;
        }
        // the opening sets the next transmission's day: the background's notice counts to it
        aviso_->setText(TextoAvisoSngpc(dm_->Conexao()));
        funcoes::Aviso(QStringLiteral("Operação Efetuada com sucesso!"));
    };
    comandos[QStringLiteral("FecharInventrio1")] = [this, senhaSngpc] {
        const EstadoInventario e = LerInventario(dm_->Conexao(), dm_->Estacao(), RetornaEmpresaSelecionada());
        if (e.situacao == QLatin1String("F")) {
            funcoes::Aviso(QStringLiteral("ATENÇÃO! inventário já esta fechado."));
            return;
        }
        if (!funcoes::Pergunta(QStringLiteral("ATENÇÃO! Deseja Realmente Fechar o inventário, não será mais possivel "
                                              "lançamentos?")) ||
            !senhaSngpc())
            return;
        if (!funcoes::Pergunta(QStringLiteral("ATENÇÃO! Deseja Realmente Prosseguir com esta Operação?"))) {
            funcoes::Aviso(QStringLiteral("Operação Cancelada com sucesso!"));
            return;
        }
        const bool deletar = funcoes::Pergunta(QStringLiteral("Deseja deletar o inventário?"));
        const QString recusa = FecharInventario(dm_->Conexao(), dm_->Estacao(), RetornaEmpresaSelecionada(), deletar, e);
        if (!recusa.isEmpty()) {
            funcoes::Aviso(recusa);
            return;
        }
        funcoes::Aviso(QStringLiteral("Operação Efetuada com sucesso!"));
    };
    // The SNGPC forms behind the inventory state and the password.
    const std::pair<const char*, std::pair<const char*, bool>> sngpc[] = {
        {"LanarInventrio1", {"TFrmCadastrOinventario", false}},   {"ConfirmarInventrio1", {"TFrmGerainventario", false}},
        {"ComprarMedicamentos1", {"TFrmManutencaoEntradasMedicamentos", true}},
        {"VendadeMedicamentos1", {"TFrmManutencaoSaidaMedicamentos", true}},
        {"PerdadeMedicamentos1", {"TFrmManutencaoPerdas", true}}, {"EnviarSNGPC1", {"TFrmGeraSngpc", true}},
    };
    for (const auto& [comp, v] : sngpc) {
        const QString c = QLatin1String(comp), classe = QLatin1String(v.first);
        const bool exigeConfirmado = v.second;
        comandos[c] = [this, c, classe, exigeConfirmado, senhaSngpc] {
            const EstadoInventario e = LerInventario(dm_->Conexao(), dm_->Estacao(), RetornaEmpresaSelecionada());
            if (exigeConfirmado && e.confirmado != QLatin1String("S")) {
                funcoes::Aviso(QStringLiteral("O inventário não foi confirmado, para continuar Confirme o inventário!"));
                return;
            }
            if (c == QLatin1String("LanarInventrio1") && e.confirmado != QLatin1String("N") &&
                !funcoes::Pergunta(QStringLiteral("O inventário já foi confirmado, Deseja continuar assim mesmo?!")))
                return;
            if (c == QLatin1String("ConfirmarInventrio1") && e.confirmado != QLatin1String("N")) {
                funcoes::Aviso(QStringLiteral("O inventário já foi confirmado, para continuar finalize o inventário!"));
                return;
            }
            if (!senhaSngpc()) return;
            AbrirForm(classe, &uc_, legenda(c));
        };
    }
}

// The NFC-e numbers' voiding, the protocol search and the appearance.
void TFrmMenu::registrarComandosFiscais()
{
    comandos[QStringLiteral("Inutilizaodenmerao1")] = [this] {
        if (!dm_ || !ServicosFiscais().inutilizacaoNFCe) return;
        const QString titulo = QStringLiteral("WebServices inutilização ");
        QString valores[3];
        const QString rotulos[3] = {QStringLiteral("Número inicial"), QStringLiteral("Número Final"),
                                    QStringLiteral("Justificativa")};
        // each value typed right behind the Enter of the box before it is the next box's
        for (int i = 0; i < 3; ++i) {
            const auto v = funcoes::PedirTextoDigitado(this, titulo, rotulos[i]);
            if (!v) return;
            valores[i] = *v;
        }
        std::unique_ptr<ComponenteInutilizacao> comp;
        try {
            comp = ServicosFiscais().inutilizacaoNFCe();
        } catch (const std::exception& e) {
            funcoes::Erro(QStringLiteral("Ocorreu Algum Problema na inutilização!\rErro: ") + QString::fromUtf8(e.what()));
            return;
        }
        if (!comp) return;
        const ConjuntoParametros& p = dm_->ParametrosNFE();
        const QString m = InutilizarNumeracao(dm_->Conexao(), dm_->Conexao(), *comp, valores[0], valores[1], valores[2],
                                              p.Texto(QStringLiteral("emitente_cnpj")),
                                              p.Inteiro(QStringLiteral("SERIE_NFCE")), QDate::currentDate().year());
        funcoes::Aviso(m);
    };
    comandos[QStringLiteral("PesquisaProtocolo1")] = [this] {
        ConfigPesquisa c;
        c.tabela = QStringLiteral("vendas1");
        c.chave = c.colunaPesquisa = QStringLiteral("numero");
        c.tipo = TPesquisaDadosTipoPesquisa::pdAvancada;
        c.titulo = QStringLiteral("Pesquisa De Vendas");
        c.colunas = QStringLiteral("numero_protocolo, numero, documento, emissao, tipo, codigo_cliente, nome_cliente, "
                                   "codigo_vendedor, nome_vendedor, sub_total, desconto, total, lancado, nome_usuario");
        c.descricoes = {QStringLiteral("Nº Protocolo"), QStringLiteral("Lançamento"), QStringLiteral("Documento"),
                        QStringLiteral("Emissão"), QStringLiteral("Tipo"), QStringLiteral("Código Cliente"),
                        QStringLiteral("Cliente"), QStringLiteral("Código Vendedor"), QStringLiteral("Vendedor"),
                        QStringLiteral("Sub-Total"), QStringLiteral("Desconto"), QStringLiteral("Total"),
                        QStringLiteral("Lançado"), QStringLiteral("Usuário")};
        // the list opens on the chosen sale alone
        if (const auto escolhida = ExecutarPesquisa(dm_->Conexao(), c, this)) {
            const int numero = escolhida->value(QStringLiteral("numero")).toInt();
            AbrirForm(QStringLiteral("TFrmManutencaoVendas"), &uc_, legenda(QStringLiteral("ManutenoDeVendas1")),
                      [numero](QWidget* w) { QMetaObject::invokeMethod(w, "ListarVenda", Q_ARG(int, numero)); });
        }
    };
    connect(empresas_, &QComboBox::currentIndexChanged, this, [this] { trocarEmpresa(); });
    comandos[QStringLiteral("ConfigurarAparnciaDoSistema1")] = [this] {
        if (!dm_) return;
        TFrmSkin f(dm_->ParametrosAparencia(), this);
        funcoes::ExecutarModalDigitado(f);
        protecao_->Ativo = dm_->ParametrosAparencia().Valor(QStringLiteral("PROTECAO_TELA_ATIVA")).isNull() ||
                           dm_->ParametrosAparencia().Logico(QStringLiteral("PROTECAO_TELA_ATIVA"));
        const int m = dm_->ParametrosAparencia().Inteiro(QStringLiteral("PROTECAO_TELA_TEMPO"));
        protecao_->Minutos = m > 0 ? m : 5;
    };
}

void TFrmMenu::montarProtecaoDeTela()
{
    protecao_ = new TProtecaoTela(objectName(), this);
    protecao_->abrirProtecao = [this] {
        // over the window on top (an open preview): under it the screen would wait unseen
        TFrmTelaBloqueioSuspender f(JanelaParaBloqueio(this));
        f.Configurar(UFuncoesUsuarios::TTipoBloqueio::wProtecaoTela, false, QString(), QString(), protecao_->Cabecalho,
                     QString());
        uc_.Log(QStringLiteral("Protecao de tela"), 1);
        ExibirTelaBloqueio(f);
    };
    protecao_->OnExecute = [this] { ProtecaoTelaExecute(); };
    // The saver's header says the register is free only while the sale screen is the window in use:
    // the main window starts without it, the sale screen sets it when it becomes active and takes it
    // away when it closes.
    protecao_->Cabecalho.clear();
    connect(area_, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* s) {
        if (!s || !s->findChild<QWidget*>(QStringLiteral("FrmInclusaoVendas"))) return;
        protecao_->Cabecalho = QStringLiteral("CAIXA LIVRE");
        if (!s->property("qvr_cabecalho_protecao").toBool()) {
            s->setProperty("qvr_cabecalho_protecao", true);
            connect(s, &QObject::destroyed, protecao_, [p = protecao_] { p->Cabecalho.clear(); });
        }
    });
    protecao_->Executar();
}

void TFrmMenu::TimerAgendaTimer()
{
    for (QLabel* l : agenda_->findChildren<QLabel*>(QStringLiteral("compromisso"))) delete l;
    if (!dm_) return;
    int imsTop = 20;
    for (const QString& compromisso : CompromissosDoDia(dm_->Conexao())) {
        auto* l = new QLabel(compromisso, agenda_);
        l->setObjectName(QStringLiteral("compromisso"));
        l->setStyleSheet(QStringLiteral("color:red; font-size:10pt"));
        l->move(10, imsTop);
        l->show();
        imsTop += 12;
    }
    agenda_->setVisible(imsTop > 20);
}

QStringList TFrmMenu::TextosAgenda() const
{
    QStringList r;
    for (QLabel* l : agenda_->findChildren<QLabel*>(QStringLiteral("compromisso")))
        r << QStringLiteral("%1|%2").arg(l->y()).arg(l->text());
    return r;
}

QString TFrmMenu::AvisoTransmissao() const { return aviso_->text(); }

void TFrmMenu::TimerNFCeTimer()
{
    // The probe never disturbs the user: whatever fails here is left for the next minute.
    try {
        if (dm_ && dm_->ParametrosNFE().Texto(QStringLiteral("utilizar_NFCe")).toUpper() == QLatin1String("S"))
            sonda_.Iniciar();
    } catch (...) {
    }
}

void TFrmMenu::TimerExportaDadosTimer()
{
    timerExporta_->stop();
    if (!dm_) return;
    try {
        ExportaDadosDiario(dm_->Conexao(), dm_->ParametrosNFE().Texto(QStringLiteral("EXPORTADADOS_SERVIDOR")),
                           [this](const QString& servidor) { return host && host->ExportarDados(servidor); });
    } catch (const std::exception& e) {
        funcoes::Erro(funcoes::MensagemErroUsuario(e));
    }
}

void TFrmMenu::ProtecaoTelaExecute()
{
    try {
        if (host) host->TotalizarCaixaFundo();
    } catch (const std::exception& e) {
        funcoes::Erro(funcoes::MensagemErroUsuario(e));
    }
}

QString TFrmMenu::TituloComVersao() { return QStringLiteral("QVR - Quorvel - Versão: ") + funcoes::GetBuildInfo(); }

void TFrmMenu::FormShow()
{
    if (!dm_) return;
    // which database this station works on, beside the program's version
    setWindowTitle(TituloComVersao() + QStringLiteral(" - Servidor: ") + dm_->Conexao().hostName());
    AjustarMecanico();
    AjustarPosicaoRedesSociais();
    if (dm_->Procurar(QStringLiteral("ParametrosBackup")))
        CarregarPlanoFundo(dm_->ParametrosBackup().Texto(QStringLiteral("caminho_papel_de_parede")));
    conferirProdutos = false;
    if (dm_->ParametrosNFE().Texto(QStringLiteral("exportadados_servidor")).size() > 3 &&
        dm_->ParametrosNFE().Logico(QStringLiteral("produtos_online"))) {
        timerConfere_->start();
        conferirProdutos = true;
    }
    timerNovidades_->start();
    timerNFCe_->start();
    // the first NFC-e pass at start: the service's status and the journal's unsettled documents
    TimerNFCeTimer();
    if (RamoAtividade() == 4) {
        aviso_->setText(TextoAvisoSngpc(dm_->Conexao()));
        aviso_->show();
    }
    try {
        GeraPosicaoEstoqueAtualMes(dm_->Conexao(), QDate::currentDate());
    } catch (const std::exception& e) {
        funcoes::Erro(funcoes::MensagemErroUsuario(e));
    }
    // the customers' cashback whose waiting days have passed, credited to their balances
    try {
        TBancoDados::GeraSaldoCashBackLiberado(dm_->Conexao());
    } catch (const std::exception& e) {
        funcoes::Erro(funcoes::MensagemErroUsuario(e));
    }
    TimerAgendaTimer();
    timerAgenda_->start();
    // The accountant's monthly XML files, on a thread of its own.
    UFuncoesGerais::EnviaDadosContator(dm_->Conexao(), dm_->ParametrosNFE().Texto(QStringLiteral("CONTADOR_EMAIL")));
}

void TFrmMenu::IniciaNovidadesTimer()
{
    timerNovidades_->stop();
    if (!dm_) return;
    QSqlDatabase db = dm_->Conexao();
    if (dm_->Procurar(QStringLiteral("ParametrosAgenda")) &&
        dm_->ParametrosAgenda().Logico(QStringLiteral("INICIAR_AUTOMATICAMENTE")))
        AbrirForm(QStringLiteral("TFrmAgenda"), &uc_, QStringLiteral("Agenda"));
    // each pop-up opens only for a user holding the right on its menu entry (no release asked)
    if (dm_->ParametrosNFE().Texto(QStringLiteral("EXIBIR_CONTASPAGAR")).toUpper() == QLatin1String("S") &&
        uc_.VerificaPermissaoUsuario(QStringLiteral("ContasapagareReceberVencendo1")) &&
        ContasAPagarVencidas(db))
        AbrirForm(QStringLiteral("TFrmAlertaContas"), &uc_, QStringLiteral("Contas a pagar"));
    if (dm_->ParametrosNFE().Logico(QStringLiteral("EXIBIR_DASHBOARD")) && uc_.VerificaPermissaoUsuario(QStringLiteral("Dashboard1")))
        AbrirForm(QStringLiteral("TFrmDashboard"), &uc_, QStringLiteral("DashBoard"));
    // the staff's birthdays: the list opens at the top-left corner when someone has one today
    auto* lista = static_cast<TFrmAniversariantesDoDia*>(aniversariantes_.data());
    std::unique_ptr<TFrmAniversariantesDoDia> novo;
    if (!lista) {
        novo = std::make_unique<TFrmAniversariantesDoDia>();
        lista = novo.get();
    }
    if (lista->Abrir(db, QDate::currentDate())) {
        if (novo) {
            QMdiSubWindow* sub = area_->addSubWindow(novo.release());
            sub->setAttribute(Qt::WA_DeleteOnClose);
            sub->resize(320, 240);
            aniversariantes_ = lista;
        }
        if (QWidget* sub = lista->parentWidget()) {
            sub->move(0, 0);
            sub->show();
        }
    }
    if (host && !host->StatusCaixaOk(true, false) && dm_->ParametrosVendas().Logico(QStringLiteral("MODO_PDV")))
        Executar(QStringLiteral("InclusoDeVendas1"));
}

void TFrmMenu::TimerConfereProdutosTimer()
{
    // No one is in (the login after a log-off): the check waits, its timer still running, for the
    // user who logs in, instead of opening behind the login for whoever comes.
    if (!uc_.Logado()) return;
    timerConfere_->stop();
    for (const char* n : {"LBConfereProdutos", "LBVerificarTransferencia"})
        if (QWidget* w = painel_->findChild<QWidget*>(QLatin1String(n))) w->show();
    AbrirForm(QStringLiteral("TFrmConfereEntrada"), &uc_, QStringLiteral("Conferência de produtos"));
}

void TFrmMenu::AjustarMecanico()
{
    if (!dm_ || !dm_->Procurar(QStringLiteral("ParametrosVendas"))) return;
    QAction* grupo = Item(QStringLiteral("Mecanico1"));
    QAction* cadastro = Item(QStringLiteral("Cadastro2"));
    QAction* relatorio = Item(QStringLiteral("RelatrioMecnicos1"));
    QAction* vendas = Item(QStringLiteral("RelatrioVendaMecnico"));
    if (!grupo) return;
    auto aplicar = [&](const QString& coluna, const char* g, const char* c, const char* r) {
        const bool incluir = dm_->ParametrosVendas().Texto(coluna).toUpper() != QLatin1String("N");
        if (!incluir) {
            grupo->setVisible(false);
            if (vendas) vendas->setVisible(false);
            return false;
        }
        // Shown as far as the user's rights let it be.
        auto mostrar = [](QAction* a) {
            const QVariant v = a->property("visivelDireito");
            a->setVisible(!v.isValid() || v.toBool());
        };
        mostrar(grupo);
        if (vendas) mostrar(vendas);
        grupo->setText(QString::fromUtf8(g));
        if (cadastro) cadastro->setText(QString::fromUtf8(c));
        if (relatorio) relatorio->setText(QString::fromUtf8(r));
        return true;
    };
    if (!aplicar(QStringLiteral("incluir_mecanico"), "Mecânico", "Cadastro de mecânico", "Relatorio de mecânico"))
        aplicar(QStringLiteral("incluir_eletricista"), "Eletricista", "Cadastro de Eletricista", "Relatorio de Eletricista");
}

bool TFrmMenu::CarregarPlanoFundo(const QString& arquivo)
{
    if (arquivo.trimmed().isEmpty() || !QFileInfo::exists(arquivo.trimmed())) return false;
    QPixmap p(arquivo.trimmed());
    if (p.isNull()) return false;
    planoFundo_->setPixmap(p);
    planoFundo_->setGeometry(painel_->rect());
    planoFundo_->lower();
    planoFundo_->show();
    return true;
}

void TFrmMenu::AjustarPosicaoRedesSociais()
{
    if (!dm_) return;
    // The column's default is true: a row that never set it shows the buttons.
    const QVariant v = dm_->ParametrosNFE().Valor(QStringLiteral("parceiro_mostracontatos"));
    const bool mostrar = v.isNull() || dm_->ParametrosNFE().Logico(QStringLiteral("parceiro_mostracontatos"));
    for (const char* nome : {"BTNSite", "BTNYoutube", "BTNFacebook", "BTNInstagram", "BTNWhatsApp"})
        if (auto* b = painel_->findChild<QToolButton*>(QLatin1String(nome))) b->setVisible(mostrar);
}

void TFrmMenu::AtulizainformacoesParceiro()
{
    if (!dm_) return;
    const ConjuntoParametros& p = dm_->ParametrosNFE();
    const QString topo = p.Texto(QStringLiteral("parceiro_logo_login")).trimmed();
    if (!topo.isEmpty() && QFileInfo::exists(topo)) ImagemTopoLogin() = topo;
    CarregarPlanoFundo(p.Texto(QStringLiteral("parceiro_plano_fundo_imagem")));
    const QString site = p.Texto(QStringLiteral("parceiro_site_imagem")).trimmed();
    if (!site.isEmpty() && QFileInfo::exists(site)) {
        const QPixmap imagem(site);
        if (auto* b = qobject_cast<QToolButton*>(painel_->findChild<QWidget*>(QStringLiteral("BTNSite")));
            b && !imagem.isNull()) {
            b->setIcon(QIcon(imagem));
            b->setIconSize(b->size());
            b->setToolButtonStyle(Qt::ToolButtonIconOnly);
        }
    }
}

bool TFrmMenu::EnderecoWeb(const QString& endereco)
{
    const QUrl u(endereco.trimmed(), QUrl::StrictMode);
    return u.isValid() && !u.host().isEmpty() &&
           (u.scheme() == QLatin1String("http") || u.scheme() == QLatin1String("https"));
}

void TFrmMenu::AbrirContato(const QString& coluna, const QString& padrao)
{
    QString endereco = dm_ ? dm_->ParametrosNFE().Texto(coluna).trimmed() : QString();
    if (endereco.isEmpty()) endereco = padrao;
    // Only web addresses leave the program: a database text never starts a local program or file.
    if (EnderecoWeb(endereco)) QDesktopServices::openUrl(QUrl(endereco.trimmed()));
}

void TFrmMenu::PedirPainelInicial()
{
    // after the change is over: a window being freed is still in the area's list
    if (!painelPedido_) {
        painelPedido_ = true;
        QTimer::singleShot(0, this, [this] {
            painelPedido_ = false;
            AtualizarPainelInicial();
        });
    }
}

void TFrmMenu::AtualizarPainelInicial()
{
    // The background (the checks, the contact buttons, the transmission notice) comes back once the
    // last window is closed, and stays away while any is open.
    painel_->setVisible(area_->subWindowList().isEmpty() && !HaFormAberto());
}

TFrmMenu::~TFrmMenu()
{
    area_->viewport()->removeEventFilter(vigiaArea_);
    UFuncoesUsuarios::LiberacaoAcao() = nullptr;
    DefinirHospede(nullptr);
}

void TFrmMenu::montarMenu()
{
    std::map<QString, QMenu*> menus;
    for (const LinhaMenu& m : MenuPrincipal()) {
        QMenu* pai = m.pai.isEmpty() ? nullptr : menus[m.pai];
        if (m.acao == QLatin1String("separador")) {
            if (pai) pai->addSeparator()->setObjectName(m.componente);
            continue;
        }
        QAction* a = nullptr;
        if (m.acao == QLatin1String("submenu") || (m.nivel == 0 && m.componente != QLatin1String("MnuSair"))) {
            QMenu* sub = pai ? pai->addMenu(m.legenda) : menuBar()->addMenu(m.legenda);
            sub->setObjectName(m.componente);
            menus[m.componente] = sub;
            a = sub->menuAction();
        } else {
            a = pai ? pai->addAction(m.legenda) : menuBar()->addAction(m.legenda);
            const QString comp = m.componente;
            connect(a, &QAction::triggered, this, [this, comp] { Executar(comp); });
        }
        a->setObjectName(m.componente);
        if (!m.atalho.isEmpty()) a->setShortcut(QKeySequence(m.atalho));
        // A disabled entry's key is dead in Qt: the same key then says which right is missing
        // (enabled only while the entry is not, see VerificaMenus).
        if (!m.atalho.isEmpty() && m.acao != QLatin1String("submenu")) {
            auto* sc = new QShortcut(QKeySequence(m.atalho), this);
            sc->setObjectName(QStringLiteral("SemDireito") + m.componente);
            sc->setEnabled(false);
            const QString comp = m.componente;
            connect(sc, &QShortcut::activated, this, [this, comp] {
                if (!uc_.VerificaPermissaoUsuario(comp)) funcoes::Alerta(MensagemSemDireito(MenuPrincipal(), comp));
            });
            semDireito_[m.componente] = sc;
        }
        if (!m.dica.isEmpty()) a->setToolTip(m.dica), a->setStatusTip(m.dica);
        a->setVisible(!m.oculto);
        itens_[m.componente] = a;
    }
    // Before anyone logs in the bar already shows the menus of the station's business segment only;
    // the rights and the fiscal menus follow at the login (VerificaMenus).
    EntradaVerificaMenus ramo;
    ramo.ramoAtividade = RamoAtividade();
    ramo.utilizarSat = ramo.utilizarNfce = true;
    for (const auto& [c, st] : shell::VerificaMenus(MenuPrincipal(), ramo).itens)
        if (QAction* a = Item(c)) a->setVisible(st.visivel);
    popup_ = new QMenu(this);
    popup_->setObjectName(QStringLiteral("PopupMenu1"));
    const std::pair<const char*, std::pair<const char*, const char*>> p[] = {
        {"Agenda2", {"Abrir Agenda", "Agenda1"}},
        {"AlterarPapeldeParede1", {"Alterar Plano de fundo", "BackupePlanodeFundo1"}},
        {"IniciarVenda1", {"Iniciar Venda", "InclusoDeVendas1"}},
    };
    for (const auto& [nome, v] : p) {
        QAction* a = popup_->addAction(QString::fromUtf8(v.first));
        a->setObjectName(QLatin1String(nome));
        const QString alvo = QLatin1String(v.second);
        connect(a, &QAction::triggered, this, [this, alvo] { Executar(alvo); });
    }
}

void TFrmMenu::montarBarra()
{
    barra_ = addToolBar(QStringLiteral("TBPrincipal"));
    barra_->setObjectName(QStringLiteral("TBPrincipal"));
    for (const BotaoBarra& b : BotoesBarra()) {
        auto* t = new QToolButton(barra_);
        t->setObjectName(QLatin1String(b.nome));
        // The first button is two pixels narrower; the caption is wrapped by words into the button
        // (the whole hint stays in the tooltip).
        const QSize tamanho(botoes_.empty() ? 73 : 75, 59);
        QFont f = t->font();
        f.setPixelSize(11);
        f.setBold(false);
        t->setFont(f);
        t->setText(LegendaAjustada(QString::fromUtf8(b.dica), QFontMetrics(f), tamanho.width() - 6,
                                   tamanho.height() - 6));
        t->setToolTip(QString::fromUtf8(b.dica));
        t->setFixedSize(tamanho);
        t->setToolButtonStyle(Qt::ToolButtonTextOnly);
        barra_->addWidget(t);
        botoes_[QLatin1String(b.nome)] = t;
        const QString nome = QLatin1String(b.nome);
        const QString item = QLatin1String(b.item);
        connect(t, &QToolButton::clicked, this, [this, nome, item] {
            if (nome == QLatin1String("cxButton10")) close();
            else if (nome == QLatin1String("cxButton11"))
                AbrirContato(QStringLiteral("parceiro_whatsapp_link"),
                             platform::Settings::value(QStringLiteral("Contatos"), QStringLiteral("BTNWhatsApp")).toString());
            else if (nome == QLatin1String("cxButton9")) {
                const int r = RamoAtividade();
                if (r == 1) Executar(QStringLiteral("NovaOS1"));
                else if (r == 2) Executar(QStringLiteral("InclusodeOrdemdeServio2"));
            } else if (!item.isEmpty())
                Executar(item);
        });
    }
}

QString LegendaAjustada(const QString& texto, const QFontMetrics& fm, int largura, int altura)
{
    const int maxLinhas = std::max(1, altura / std::max(1, fm.lineSpacing()));
    QStringList linhas;
    QString atual;
    const QStringList palavras = texto.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString& p : palavras) {
        const QString junto = atual.isEmpty() ? p : atual + QLatin1Char(' ') + p;
        if (atual.isEmpty() || fm.horizontalAdvance(junto) <= largura) atual = junto;
        else {
            linhas << atual;
            atual = p;
        }
    }
    if (!atual.isEmpty()) linhas << atual;
    // What does not fit in the lines there are goes into the last one, cut with an ellipsis.
    if (linhas.size() > maxLinhas) {
        const QString resto = QStringList(linhas.mid(maxLinhas - 1)).join(QLatin1Char(' '));
        linhas = linhas.mid(0, maxLinhas - 1);
        linhas << resto;
    }
    for (QString& l : linhas) l = fm.elidedText(l, Qt::ElideRight, largura);
    return linhas.join(QLatin1Char('\n'));
}

QAction* TFrmMenu::Item(const QString& c) const
{
    auto it = itens_.find(c);
    return it == itens_.end() ? nullptr : it->second;
}

QWidget* TFrmMenu::Botao(const QString& n) const
{
    auto it = botoes_.find(n);
    return it == botoes_.end() ? nullptr : it->second;
}

QString TFrmMenu::TextoStatus(int i) const { return i >= 0 && i < int(status_.size()) ? status_[size_t(i)]->text() : QString(); }

void TFrmMenu::DefinirTextoStatus(int i, const QString& texto)
{
    if (i >= 0 && i < int(status_.size())) status_[size_t(i)]->setText(texto);
}

QString TFrmMenu::legenda(const QString& c) const
{
    for (const LinhaMenu& m : MenuPrincipal())
        if (m.componente == c) return m.legenda;
    return {};
}

void TFrmMenu::Executar(const QString& componente)
{
    const LinhaMenu* linha = nullptr;
    for (const LinhaMenu& m : MenuPrincipal())
        if (m.componente == componente) linha = &m;
    if (!linha) return;
    // a manager's release of the entry is logged once the command has run
    UFuncoesUsuarios::LiberacaoDaAcao liberacao(UFuncoesUsuarios::Conexao(),
                                                QStringLiteral("Menu Principal - ") + CaminhoDoMenu(MenuPrincipal(), componente),
                                                -1);
    try {
        // The right is checked here, whatever ran the command; it reads the database, so a lost
        // connection is told like any other failure of the command (it ended the program).
        if (componente != QLatin1String("MnuSair") && componente != QLatin1String("Logoff") &&
            !UFuncoesUsuarios::VerificaPermissaoUsuario(componente))
            return;
        if (linha->marca(QLatin1Char('C')) && host && !host->StatusCaixaOk(false, true)) return;
        if (linha->marca(QLatin1Char('A')) && host && !host->StatusCaixaOk(true, true)) return;
        auto c = comandos.find(componente);
        if (c != comandos.end()) {
            c->second();
            return;
        }
        if (linha->classes.isEmpty()) {
            // An entry that opens nothing yet says so, rather than doing nothing at all.
            if (linha->acao.isEmpty() || linha->acao == QLatin1String("comando")) funcoes::Aviso(kFormIndisponivel);
            return;
        }
        QString classe = linha->classes.front();
        if (linha->classes.size() > 1 && componente == QLatin1String("RelatrioMovimentodeCaixaSimplificado1"))
            classe = RamoAtividade() == 4 ? linha->classes[0] : linha->classes[1];
        AbrirForm(classe, &uc_, linha->marca(QLatin1Char('N')) ? QString() : linha->legenda);
    } catch (const std::exception& e) {
        funcoes::Erro(funcoes::MensagemErroUsuario(e));
    }
}

void TFrmMenu::AposLogin()
{
    status_[1]->setText(QStringLiteral("Usuário: %1 Caixa: %2 Turno: %3")
                            .arg(uc_.Login(), dm_ ? QString::number(dm_->Estacao()) : funcoes::LerEstacao())
                            .arg(host ? host->Turno() : 1));
    if (dm_) status_[0]->setText(dm_->ParametrosNFE().Texto(QStringLiteral("EMITENTE_NOMEFANTASIA")));
    VerificaMenus();
}

void TFrmMenu::MenusFiscais()
{
    if (!dm_) return;
    // The rights never hide these two (they are menus of entries): the row alone decides.
    const std::pair<const char*, const char*> menus[] = {{"MnuSAT", "utilizar_sat"}, {"MnuNFCe", "utilizar_NFCe"}};
    for (const auto& [item, coluna] : menus)
        if (QAction* a = Item(QLatin1String(item)))
            a->setVisible(dm_->ParametrosNFE().Texto(QLatin1String(coluna)) == QLatin1String("S"));
}

void TFrmMenu::VerificaMenus()
{
    EntradaVerificaMenus e;
    e.ramoAtividade = RamoAtividade();
    if (dm_) {
        e.utilizarSat = dm_->ParametrosNFE().Texto(QStringLiteral("utilizar_sat")) == QLatin1String("S");
        e.utilizarNfce = dm_->ParametrosNFE().Texto(QStringLiteral("utilizar_NFCe")) == QLatin1String("S");
        e.ocultarProibidos = dm_->ParametrosNFE().Texto(QStringLiteral("PERMISSAO_MENU")) == QLatin1String("I");
    }
    e.direito = [this](const QString& c) { return uc_.VerificaPermissaoUsuario(c); };
    const SaidaVerificaMenus s = shell::VerificaMenus(MenuPrincipal(), e);
    for (const auto& [c, st] : s.itens) {
        if (QAction* a = Item(c)) {
            a->setProperty("visivelDireito", st.visivel);
            a->setVisible(st.visivel);
            a->setEnabled(st.habilitado);
        }
    }
    for (const auto& [n, hab] : s.botoes)
        if (QWidget* b = Botao(n)) b->setEnabled(hab);
    AjustarMecanico();
    for (const auto& [c, sc] : semDireito_)
        if (QAction* a = Item(c)) sc->setEnabled(!a->isEnabled() || !a->isVisible());
    // The pop-up mirrors its entries.
    const std::pair<const char*, const char*> pop[] = {
        {"Agenda2", "Agenda1"}, {"AlterarPapeldeParede1", "BackupePlanodeFundo1"}, {"IniciarVenda1", "InclusoDeVendas1"}};
    for (const auto& [p, alvo] : pop)
        for (QAction* a : popup_->actions())
            if (a->objectName() == QLatin1String(p)) {
                auto it = s.itens.find(QLatin1String(alvo));
                a->setEnabled(it == s.itens.end() || (it->second.habilitado && it->second.visivel));
            }
}

bool TFrmMenu::ListaEmpresas()
{
    if (!dm_) return false;
    const std::vector<EmpresaParametros> empresas = EmpresasDosParametros(dm_->Conexao());
    QSignalBlocker b(empresas_);
    empresas_->clear();
    for (const EmpresaParametros& emp : empresas) empresas_->addItem(emp.nomeFantasia + QStringLiteral(" - ") + emp.cnpj, emp.loja);
    if (empresas_->count() <= 1) {
        empresas_->hide();
        return false;
    }
    empresas_->show();
    // the store this user worked on when the program last closed, while it is still listed
    bool ok = false;
    const int guardada = platform::Settings::value(kArmazenamentoPrincipal, QStringLiteral("seleciona_empresa")).toInt(&ok);
    empresas_->setCurrentIndex(ok ? std::max(0, empresas_->findData(guardada)) : 0);
    b.unblock();
    trocarEmpresa();
    return true;
}

int TFrmMenu::RetornaEmpresaSelecionada() const
{
    return empresas_->isVisible() && empresas_->currentIndex() >= 0 ? empresas_->currentData().toInt() : 1;
}

void TFrmMenu::trocarEmpresa()
{
    if (!dm_ || empresas_->currentIndex() < 0) return;
    area_->closeAllSubWindows();
    const int e = dm_->Estacao();
    int loja = empresas_->currentData().toInt();
    QSqlDatabase db = dm_->Conexao();
    // The station gets its own row of the store, copied by column name from any row of it (or from
    // store 1), as a new station gets its parameters.
    try {
        const int usada = GarantirParametrosNotaDaLoja(db, e, loja);
        if (usada != loja) {
            loja = usada;
            QSignalBlocker b(empresas_);
            empresas_->setCurrentIndex(std::max(0, empresas_->findData(loja)));
        }
    } catch (const std::exception& ex) {
        funcoes::Erro(QString::fromUtf8(ex.what()));
    }
    dm_->ParametrosNFE().AbrirCom(db, ConsultaParametrosNotaDaLoja(),
                                  {{QStringLiteral(":wE"), e}, {QStringLiteral(":wL"), loja}});
    if (host) host->EmpresaTrocada();
}

void TFrmMenu::TimerDataHoraTimer() { PassoRelogio(QDateTime::currentDateTime()); }

void TFrmMenu::PassoRelogio(const QDateTime& t)
{
    if (conferirProdutos && t.time().toString(QStringLiteral("HH:mm:ss")) == QLatin1String("12:00:00") &&
        !timerConfere_->isActive())
        timerConfere_->start();
    status_[3]->setText(t.time().toString(QStringLiteral("HH:mm:ss")));
    // the sale screen's clock, where its layout shows one
    if (QWidget* tela = FormAberto(QStringLiteral("TFrmInclusaoVendas")))
        if (auto* hora = tela->findChild<QLabel*>(QStringLiteral("vLabelAtualizarHora")))
            hora->setText(t.time().toString(QStringLiteral("HH:mm:ss")));
    const QDate d = t.date();
    status_[2]->setText(QStringLiteral("%1 de %2 de %3").arg(d.day()).arg(funcoes::MesExtenso(d.month())).arg(d.year()));
    // The fiscal-device label: the probe's text is read and stored back under its lock.
    const bool nfce = dm_ && dm_->ParametrosNFE().Texto(QStringLiteral("utilizar_NFCe")).toUpper() == QLatin1String("S");
    const QString lida = sonda_.Mensagem();
    QString msgNfce = lida;
    const bool sat = dm_ && dm_->ParametrosNFE().Texto(QStringLiteral("utilizar_sat")).toUpper() == QLatin1String("S");
    rotulo_.Passo(sat, vMsgSAT, nfce, msgNfce, statusFiscal_->width());
    if (msgNfce != lida) sonda_.TrocarMensagem(lida, msgNfce);
    if (!rotulo_.legenda.isEmpty() || !rotulo_.dica.isEmpty()) {
        statusFiscal_->setText(rotulo_.legenda);
        statusFiscal_->setToolTip(rotulo_.dica);
        statusFiscal_->setStyleSheet(rotulo_.ativo ? QStringLiteral("color:black") : QStringLiteral("color:red"));
    }
}

void TFrmMenu::closeEvent(QCloseEvent* e)
{
    // Alt+F4 the window manager turns into a close of the main window while a child window is in
    // use closes that child (the sale screen), never the whole program; the program ends by "Sair".
    if (e->spontaneous() && !PermiteFecharSemPerguntar)
        if (QMdiSubWindow* ativa = area_->currentSubWindow(); ativa && ativa->isVisible()) {
            e->ignore();
            ativa->close();
            return;
        }
    // Each child is asked first, then each window of its own (left open, it would keep the program
    // running without the main window and end it, unasked, when closed); one that refuses keeps the
    // program open.
    for (QMdiSubWindow* s : area_->subWindowList()) {
        if (!s->close()) {
            e->ignore();
            return;
        }
    }
    if (!FecharFormsAbertos()) {
        e->ignore();
        return;
    }
    try {
        if (host && host->BackupInstalado())
            OfereceBackup(PermiteFecharSemPerguntar,
                          dm_ ? dm_->ParametrosNFE().Texto(QStringLiteral("EXPORTADADOS_SERVIDOR")) : QString(),
                          [](const QString& p) { return funcoes::Pergunta(p); }, [this] { host->EfetuarBackup(); });
    } catch (const std::exception& ex) {
        // The program ends all the same; the user learns the backup did not finish.
        funcoes::Erro(QString::fromUtf8(ex.what()));
    }
    if (!empresas_->isHidden() && empresas_->currentIndex() >= 0)
        platform::Settings::setValue(kArmazenamentoPrincipal, QStringLiteral("seleciona_empresa"),
                                     empresas_->currentData().toInt());
    e->accept();
}

}  // namespace shell
