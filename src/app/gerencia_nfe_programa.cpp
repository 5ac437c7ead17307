/*
 * Wires the NF-e screens into the program by registering openers under class names and handing
 * callbacks to the invoicing modules, so little runs until a window opens or a command arrives.
 * RegistrarGerenciaNFe first stores the connection and the configurator in a function-local
 * static, which the entry form and the desk's regeneration read each time they need the generation
 * services. Opening the desk builds a journal, a transmission object and a worker, all owned by
 * one shared holder that lives as long as the window. The worker builds its own connections and
 * component on its own thread instead of sharing the desk's. LigarMonitorNFe opens the desk by
 * class name and uses the current entry form, so it depends on the registration having been made.
 */
#include "app/gerencia_nfe_programa.h"

#include "fiscal/nfe/component/vira_nfe.h"
#include "invoicing/envioxml/atualizacao_nfce.h"
#include "invoicing/envioxml/ui/frm_envia_xmls.h"
#include "shell/email/ui/frm_envia_promocao_email.h"
#include "shell/principal/tarefas/xml_contador.h"
#include "invoicing/config/aplicar.h"
#include "invoicing/config/estacao/configurador.h"
#include "invoicing/nfe/ferramentas/ajuste_duplicidade_nfe.h"
#include "invoicing/nfe/ferramentas/status_servico_nfe.h"
#include "invoicing/nfe/ferramentas/ui/janelas_ferramentas_nfe.h"
#include "invoicing/nfe/monitor_comandos.h"
#include "invoicing/nfe/trabalhador_nfe.h"
#include "invoicing/nfe/ui/frm_gerenciar_nfe.h"
#include "invoicing/emissao/geracao/servicos_geracao.h"
#include "invoicing/emissao/importacao/ui/importacoes_nfe.h"
#include "fiscal/print/danfe/danferl.h"
#include "platform/settings.h"
#include "shell/mensagens.h"
#include "invoicing/emissao/itens/ui/itens_grade.h"
#include "invoicing/emissao/ui/frm_emitir_nfe.h"
#include "invoicing/emissao/ui/painel_itens_nfe.h"
#include "shell/bancodados.h"
#include "shell/estacao.h"
#include "shell/principal/ui/frmmenu.h"
#include "shell/ui/janela_mdi.h"
#include "platform/acesso/controle_acesso.h"
#include "shell/funcoes_texto.h"
#include "shell/principal/acesso/formularios.h"
#include "shell/principal/parametros/dmgerais.h"
#include "invoicing/config/estacao/sonda_nfce.h"
#include "shell/principal/tarefas/tarefas.h"

#include <QApplication>
#include <QAtomicInt>
#include <QComboBox>
#include <QMdiSubWindow>
#include <QSqlError>
#include <QObject>
#include <QToolBar>
#include <QLabel>
#include <QVBoxLayout>

#include <memory>

namespace programa {

namespace {

// What one opening of the desk owns; freed with its window.
struct GerenciaAberta {
    // Name of the journal's connection, kept because Qt removes a connection by name and this has
    // to happen after the journal has released it.
    QString nomeConexao;
    std::unique_ptr<nfedesk::DiarioOperacoes> diario;
    std::unique_ptr<nfedesk::TransmissaoNFe> gerencia;
    std::unique_ptr<nfedesk::TrabalhadorNFe> trabalhador;
    ~GerenciaAberta()
    {
        // The order matters. The worker goes first, while the rest of the holder still exists,
        // then the transmission object, which was built over the journal, then the journal with
        // its connection handle. Qt warns and leaves queries unusable when a connection is removed
        // while a handle to it is alive, so removeDatabase comes last.
        trabalhador.reset();
        gerencia.reset();
        diario.reset();
        QSqlDatabase::removeDatabase(nomeConexao);
    }
};

// The desk open now (the last opened while several are), whose worker the entry form's
// consultations use.
std::weak_ptr<GerenciaAberta>& gerenciaAbertaAgora()
{
    // The reference is weak so that it doesn't prolong a desk's life: the window's own hold
    // decides that. Once the last opened desk is gone lock() gives null, even if an earlier one is
    // still on screen.
    static std::weak_ptr<GerenciaAberta> m;
    return m;
}

// The worker's desk: its connections (cloned from the main one's settings on the worker thread),
// its journal and its component, freed on that thread.
struct GerenciaDoTrabalhadorPrograma {
    QString nomeConexao, nomeDiario;
    // Declared in order of dependence: the transmission object below is built over both this
    // component and the journal. The destructor resets them in the opposite order.
    std::unique_ptr<RIDOzNFe> nfe;
    std::unique_ptr<nfedesk::DiarioOperacoes> diario;
    std::unique_ptr<nfedesk::TransmissaoNFe> gerencia;
    ~GerenciaDoTrabalhadorPrograma()
    {
        gerencia.reset();
        diario.reset();
        nfe.reset();
        for (const QString& n : {nomeConexao, nomeDiario}) {
            // Passing false fetches the handle without opening the connection, which matters when
            // the holder is discarded after a failed open. The temporary handle is gone by the end
            // of the statement, so the removal that follows finds no handle left from here.
            QSqlDatabase::database(n, false).close();
            QSqlDatabase::removeDatabase(n);
        }
    }
};

// Returns the function that builds the worker's desk; nothing connects here. The main connection
// travels as a name, not as a QSqlDatabase, because Qt lets a connection be used only on the
// thread that created it.
nfedesk::TrabalhadorNFe::Fabrica fabricaTrabalhadorNFe(const QString& conexaoPrincipal, const QString& sufixo, int estacao,
                                                       const QString& usuario, int idUsuario, nfedesk::LojaNFe loja)
{
    // Captures by value because the function runs later, on another thread, after the arguments of
    // this call are gone. Failures leave as exceptions carrying the text to show.
    return [=]() -> std::shared_ptr<nfedesk::TransmissaoNFe> {
        const auto c = fiscalconfig::ConfiguracaoAtual();
        if (!c)
            throw std::runtime_error("a configuração fiscal desta estação ainda não foi carregada.");
        // Made before the two database handles below, so if something throws, C++ destroys those
        // handles first and the holder after them. Its destructor can then remove both connections
        // with no local handle still open on them.
        auto h = std::make_shared<GerenciaDoTrabalhadorPrograma>();
        h->nomeConexao = QStringLiteral("gerencia_nfe_trabalhador_") + sufixo;
        h->nomeDiario = QStringLiteral("gerencia_nfe_trabalhador_diario_") + sufixo;
        QSqlDatabase db = QSqlDatabase::cloneDatabase(conexaoPrincipal, h->nomeConexao);
        QSqlDatabase diario = QSqlDatabase::cloneDatabase(conexaoPrincipal, h->nomeDiario);
        // If the first connection fails, the second is never tried and the first one's error is
        // reported. If the first is open, the failure must be the second's, hence the choice made
        // through isOpen().
        if (!db.open() || !diario.open())
            throw std::runtime_error(QStringLiteral("Não foi possível conectar ao banco de dados: %1")
                                         .arg(db.isOpen() ? diario.lastError().text() : db.lastError().text())
                                         .toStdString());
        h->nfe = std::make_unique<RIDOzNFe>();
        fiscalconfig::AplicarNFe(*c, c->nfe, *h->nfe);
        h->diario = std::make_unique<nfedesk::DiarioOperacoes>(diario, estacao, usuario);
        h->gerencia = std::make_unique<nfedesk::TransmissaoNFe>(
            db, *h->diario, *h->nfe, loja, UFuncoesProdutos::Sessao{usuario, idUsuario, QStringLiteral("TFrmGerenciarNFE")},
            c->nfe.pathNFe);
        // An aliasing shared_ptr: the caller sees only the transmission object, but the count is
        // that of the whole holder. Releasing the last copy therefore frees the component, the
        // journal and both connections too. It must be released on the worker's thread, where the
        // connections were created.
        return std::shared_ptr<nfedesk::TransmissaoNFe>(h, h->gerencia.get());
    };
}

shell::TFrmMenu* janelaPrincipalNFe()
{
    // Takes the first top-level window of the menu's class. Null is a normal result when there is
    // none, and callers fall back to store 1, a default store or a window of its own.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* m = qobject_cast<shell::TFrmMenu*>(w))
            return m;
    return nullptr;
}

// The generation behind the entry form: a component of its own configured from the station's
// configuration in force (not the desk's print instance), the desk's journal on a connection of its
// own for the consultations, the question after a generation through the message boxes.
struct GeracaoPrograma {
    QString nomeConexao;
    std::unique_ptr<RIDOzNFe> nfe;
    std::unique_ptr<nfedesk::DiarioOperacoes> diario;
    std::unique_ptr<nfegeracao::ServicosGeracaoNFe> servicos;
    ~GeracaoPrograma()
    {
        servicos.reset();
        diario.reset();
        nfe.reset();
        // The name stays empty until the journal is made, so a holder that never got that far has
        // no connection to remove.
        if (!nomeConexao.isEmpty())
            QSqlDatabase::removeDatabase(nomeConexao);
    }
};

// Gives the one set of generation services, building it on the first successful call. Null means
// generation isn't possible now: no configurator, no configuration row, a configuration error, or
// settings the component refused. Callers must test for it on each call, since a later
// configuration can change the answer.
nfegeracao::ServicosGeracaoNFe* servicosGeracao(const std::function<QSqlDatabase()>& conexao, fiscalconfig::TConfiguradorFiscal* configurador)
{
    static GeracaoPrograma g;
    if (!configurador)
        return nullptr;
    const fiscalconfig::ConfiguracaoFiscal& atual = configurador->Atual();
    if (!atual.temLinha || !atual.erro.isEmpty())
        return nullptr;
    try {
        if (!g.nfe) {
            g.nfe = std::make_unique<RIDOzNFe>();
            g.nfe->Presets(RIDOzNFe::TInstancia::NFe);
        }
        // Applied on every call, before the early return below, so changed settings reach the
        // component that the existing services already point to. Moving it after that return would
        // freeze the settings of the first call.
        fiscalconfig::AplicarNFe(atual, atual.nfe, *g.nfe);
    } catch (const std::exception&) {
        // A failure to apply the settings becomes the same null as a missing configuration.
        // Regerar turns it into its message about the component not being configured.
        return nullptr;
    }
    // made once: a note of the form keeps pointing at it
    if (g.servicos)
        return g.servicos.get();
    QSqlDatabase db = conexao();
    // Tested apart from the services, so if building them fails after this point, the next call
    // reuses the journal and doesn't clone the same connection name again.
    if (!g.diario) {
        g.nomeConexao = QStringLiteral("geracao_nfe_diario");
        QSqlDatabase d = QSqlDatabase::cloneDatabase(db, g.nomeConexao);
        d.open();
        const platform::ControleAcesso* uc = shell::vUserControl();
        g.diario = std::make_unique<nfedesk::DiarioOperacoes>(d, atual.estacao, uc ? uc->Atual().login : QString());
    }
    const fiscalconfig::InstalacaoFiscal inst = configurador->instalacao();
    nfegeracao::ContextoServicosGeracaoNFe ctx;
    ctx.db = db;
    ctx.nfe = g.nfe.get();
    ctx.estacao = atual.estacao;
    ctx.instalacao = {inst.respTecCnpj, inst.respTecContato, inst.respTecEmail, inst.respTecFone, inst.fonteIbpt};
    ctx.diario = g.diario.get();
    const platform::ControleAcesso* uc = shell::vUserControl();
    ctx.sessao = UFuncoesProdutos::Sessao{uc ? uc->Atual().login : QString(), uc ? uc->Atual().id : 0, QStringLiteral("TFrmEmitirNFE")};
    ctx.pastaGerados = atual.nfe.pathNFe;
    // The worker is looked up at each use because these services outlive a desk window. A pointer
    // stored here would dangle after the desk closed; the callback gives null instead.
    ctx.trabalhador = []() -> nfedesk::TrabalhadorNFe* {
        const std::shared_ptr<GerenciaAberta> m = gerenciaAbertaAgora().lock();
        return m ? m->trabalhador.get() : nullptr;
    };
    // The message box takes a single string, so the title becomes the first line of the text.
    ctx.perguntar = [](const QString& titulo, const QString& texto) {
        return UFuncoesMensagens::Pergunta(titulo + QLatin1Char('\n') + texto);
    };
    g.servicos = std::make_unique<nfegeracao::ServicosGeracaoNFe>(std::move(ctx));
    return g.servicos.get();
}

// The connection and configuration of the last registration: the one-instance objects below (the
// entry form, the desk's regeneration) read them when used, so a registration made again (a new
// configuration) never leaves them on the earlier one.
struct RegistroGerenciaNFe {
    std::function<QSqlDatabase()> conexao;
    fiscalconfig::TConfiguradorFiscal* configurador = nullptr;
};

RegistroGerenciaNFe& registroGerenciaNFe()
{
    static RegistroGerenciaNFe r;
    return r;
}

// The desk's generation of a stored note before its transmission, over the entry form's services.
class RegeracaoPrograma : public nfedesk::RegeracaoNFe {
public:
    // Asking is not a plain read: the first call that succeeds also creates the component, the
    // journal and the services, and each call applies the settings again.
    bool Disponivel() const override
    {
        return servicosGeracao(registroGerenciaNFe().conexao, registroGerenciaNFe().configurador) != nullptr;
    }
    // An empty result means success; anything else is the text to show. A note that was not
    // generated and came back without messages still gets a general sentence, so a failure is
    // never mistaken for success.
    QString Regerar(int loja, int numero) override
    {
        nfegeracao::ServicosGeracaoNFe* s = servicosGeracao(registroGerenciaNFe().conexao, registroGerenciaNFe().configurador);
        if (!s)
            return QStringLiteral("Componente da NF-e não configurado.");
        const nfegeracao::ResultadoGeracaoNFe r = s->Regerar(loja, numero);
        return r.gerada ? QString() : (r.mensagens.isEmpty() ? QStringLiteral("A NF-e não foi gerada.") : r.Mensagem());
    }
};

// The entry form's note of one opening: the store selector's store when it shows (else store 1),
// the station's fiscal parameters, the program's sequence, the generation's services.
std::unique_ptr<nfeemissao::NotaNFe> criarNotaEmissao(std::function<QSqlDatabase()> conexao,
                                                     fiscalconfig::TConfiguradorFiscal* configurador)
{
    nfeemissao::ContextoEmissaoNFe c;
    // May be null when the station isn't configured for NF-e; the note is still created, with no
    // generation services behind it.
    c.servicos = servicosGeracao(conexao, configurador);
    shell::TFrmMenu* menu = janelaPrincipalNFe();
    if (menu && menu->seleciona_empresa() && menu->seleciona_empresa()->isVisible())
        c.loja = nfedesk::LojaNFe{menu->RetornaEmpresaSelecionada()};
    shell::TDMGerais* dm = shell::DMGerais();
    // With no parameters loaded, the context keeps its own default values instead of reading from
    // an empty set.
    if (dm && !dm->ParametrosNFE().Vazio()) {
        shell::ConjuntoParametros& p = dm->ParametrosNFE();
        c.parametros.formaEmissao = p.Inteiro(QStringLiteral("geral_formaemissao"));
        c.parametros.regimeCrt = p.Inteiro(QStringLiteral("geral_regimecrt"));
        c.parametros.casasQtd = p.Inteiro(QStringLiteral("casas_decimais_qtd"));
        c.parametros.casasValor = p.Inteiro(QStringLiteral("casas_decimais"));
        c.parametros.dadosAdicionais = p.Texto(QStringLiteral("dados_adicionais"));
        c.parametros.dadosAdicionaisContribuinte = p.Texto(QStringLiteral("dados_adicionais_contribuinte"));
        c.parametros.controlarSaldoVenda = p.Logico(QStringLiteral("controlar_saldo_venda"));
        c.parametros.pesoVolumesAuto = p.Logico(QStringLiteral("calcular_peso_volumes_auto_nfe"));
        c.parametros.uf = p.Texto(QStringLiteral("emitente_uf")).trimmed();
    }
    if (BancoDados)
        c.geraSequencia = [](const QString& t, const QString& col, int loja) { return BancoDados->GeraSequencia(t, col, loja); };
    c.estacao = funcoes::NumeroEstacao();
    if (const platform::ControleAcesso* uc = shell::vUserControl())
        c.usuario = uc->Atual().login;
    // the form's opening gives the DANFE print the decimals its grids show
    if (configurador) {
        // These read the parameters from the context, so they have to stay above the move at the
        // end, which empties it.
        configurador->DANFe().CasasDecimais().SetqCom(nfeemissao::CasasQtdNFe(c.parametros));
        configurador->DANFe().CasasDecimais().SetvUnCom(nfeemissao::CasasValorUnNFe(c.parametros));
    }
    return std::make_unique<nfeemissao::NotaNFe>(conexao(), std::move(c));
}

// The item grids on the entry form's pages: a grid of the note's number (made again when the form
// moves to another note), told the note's customer and payment kind before each entry.
class PainelGradeItensNFe : public nfeemissao::PainelItensNFe {
public:
    // Only the type "S" gives a services grid; any other value gives products. The grid itself
    // isn't made here but on the first Carregar, when the note's number can be read.
    PainelGradeItensNFe(nfeemissao::NotaNFe& nota, const QString& tipo, QWidget* parent)
        : PainelItensNFe(parent), nota_(nota),
          tipo_(tipo == QLatin1String("S") ? nfeitens::TipoGradeItens::Servicos : nfeitens::TipoGradeItens::Produtos)
    {
        auto* l = new QVBoxLayout(this);
        l->setContentsMargins(0, 0, 0, 0);
        // The keys of the list, shown where it is used.
        const QString item = tipo_ == nfeitens::TipoGradeItens::Servicos ? QStringLiteral("Serviço") : QStringLiteral("Produto");
        auto* teclas = new QLabel(QStringLiteral("[F2] - Incluir %1    [F3] - Excluir %1").arg(item), this);
        teclas->setObjectName(QStringLiteral("teclas_itens"));
        l->addWidget(teclas);
    }
    void Carregar() override
    {
        // The grid is tied to one note number for life. Going from note 15 to note 16 deletes it
        // and builds another, while loading note 15 again only refreshes the rows. Deleting a null
        // pointer on the first load does nothing, and Qt takes a deleted widget out of its layout.
        if (!grade_ || numero_ != nota_.Numero()) {
            delete grade_;
            numero_ = nota_.Numero();
            grade_ = new nfeitens::GradeItensNFe(nota_.Conexao(), nota_.Loja(), numero_, tipo_, this);
            // The callback is tested when the signal arrives, so it may be set or replaced after
            // the grid was made.
            QObject::connect(grade_, &nfeitens::GradeItensNFe::totaisAlterados, this, [this] {
                if (aoAlterar) aoAlterar();
            });
            layout()->addWidget(grade_);
            // Hands the remembered state to the new grid. Without it, a grid made while the form
            // is already in editing would miss the call that turned editing on.
            DefinirEdicao(editando_);
        }
        sincronizar();
        grade_->Recarregar();
    }
    void DefinirEdicao(bool editando) override
    {
        // Stored before the test for a grid, because the form may set the state before anything
        // was loaded; Carregar applies it later.
        editando_ = editando;
        if (!grade_) return;
        grade_->DefinirEmEdicao(editando);
        grade_->DefinirCelulasEditaveis(editando);
    }
    // The number starts at -1 and is taken from the note only in Carregar, so nothing can be
    // included before a load, or in a note without a positive number.
    bool PodeIncluir() const override { return grade_ && editando_ && numero_ > 0; }
    // PodeIncluir comes first because it also proves that the grid exists before its current key
    // is read. A key of zero or less counts as no item selected.
    bool PodeExcluir() const override { return PodeIncluir() && grade_->PkAtual() > 0; }
    void Incluir() override
    {
        if (!PodeIncluir()) return;
        // Repeated here because the customer or payment kind may have been changed in the form
        // since the last load.
        sincronizar();
        grade_->Incluir();
    }
    void Excluir() override
    {
        if (!PodeExcluir()) return;
        grade_->ExcluirAtual();
        if (aoAlterar) aoAlterar();
    }

private:
    void sincronizar()
    {
        // Uses the grid without testing it: call this only after Carregar has made one or
        // PodeIncluir has returned true.
        grade_->DefinirCliente(nota_.Valor(QStringLiteral("codigo_cliente")).toLongLong());
        grade_->DefinirTipoPagamento(nota_.Texto(QStringLiteral("tipo")));
    }
    // Held by reference, so the note must outlive the panel.
    nfeemissao::NotaNFe& nota_;
    nfeitens::TipoGradeItens tipo_;
    // Owned through Qt's parent link, with the panel as parent; the explicit delete in Carregar is
    // only for replacing it.
    nfeitens::GradeItensNFe* grade_ = nullptr;
    int numero_ = -1;
    bool editando_ = false;
};

}  // namespace

namespace {

// The store of the tools: the main window's selector when it shows a store, else 1.
int lojaDasFerramentasNFe()
{
    shell::TFrmMenu* menu = janelaPrincipalNFe();
    if (menu && menu->seleciona_empresa() && menu->seleciona_empresa()->isVisible()) {
        const int loja = menu->RetornaEmpresaSelecionada();
        // A visible selector may still give no valid store: 3 is returned as it is, while 0 falls
        // through to store 1.
        if (loja > 0)
            return loja;
    }
    return 1;
}

// A component of the calling thread configured from the station's NF-e configuration (left as
// made before the configuration's first run: its calls then fail with its own message).
std::unique_ptr<RIDOzNFe> componenteDasFerramentasNFe()
{
    auto nfe = std::make_unique<RIDOzNFe>();
    if (const auto c = fiscalconfig::ConfiguracaoAtual())
        fiscalconfig::AplicarNFe(*c, c->nfe, *nfe);
    return nfe;
}

// The window of a tool, freed on closing, with what it holds.
shell::Aberta ferramentaNFe(QWidget* janela)
{
    janela->setAttribute(Qt::WA_DeleteOnClose);
    return shell::Aberta{janela, true};
}

void RegistrarFerramentasNFe(const std::function<QSqlDatabase()>& conexao)
{
    shell::Formularios().Registrar(QStringLiteral("TFrmStatusNFE"), [] {
        return ferramentaNFe(new nfeferramentas::TFrmStatusServico(QStringLiteral("Status do Serviço NFe"), [] {
            // Each query makes a fresh component, so it uses the configuration in force at that
            // moment. The temporary lives until the whole call has returned, which keeps the
            // reference passed to it valid.
            return nfeferramentas::StatusServicoNFe(*componenteDasFerramentasNFe());
        }));
    });
    shell::Formularios().Registrar(QStringLiteral("TFrmStatusNFCE"), [] {
        return ferramentaNFe(new nfeferramentas::TFrmStatusServico(QStringLiteral("Status do Serviço NFCe"), [] {
            fiscalconfig::ConfiguradorNFCe configurar;
            {
                // The lease covers only the reading of the configuration. The inner block ends it
                // before the status query starts, so the query runs on its own copy without
                // holding the lease.
                auto lease = fiscalconfig::ArrendamentoNFCe().Tomar();
                configurar = fiscalconfig::ConfiguracaoNFCeConsultas();
            }
            return fiscalconfig::VerificaStatusNFCe(configurar);
        }));
    });
    shell::Formularios().Registrar(QStringLiteral("TFrmAjustaDuplicidadeNFe"), [conexao] {
        struct Ajuste {
            std::unique_ptr<RIDOzNFe> nfe;
            std::unique_ptr<nfeferramentas::AjusteDuplicidadeNFe> ajuste;
        };
        // Shared so that the window's destroyed connection can own it. The adjustment is declared
        // after the component it refers to, and members are destroyed in reverse, so it goes
        // first.
        auto a = std::make_shared<Ajuste>();
        a->nfe = componenteDasFerramentasNFe();
        shell::TDMGerais* dm = shell::DMGerais();
        const bool temParametros = dm && !dm->ParametrosNFE().Vazio();
        const QString cnpj = temParametros ? dm->ParametrosNFE().Texto(QStringLiteral("emitente_cnpj")) : QString();
        const int serie = temParametros ? dm->ParametrosNFE().Inteiro(QStringLiteral("geral_serie")) : 1;
        const platform::ControleAcesso* uc = shell::vUserControl();
        a->ajuste = std::make_unique<nfeferramentas::AjusteDuplicidadeNFe>(
            conexao(), *a->nfe, cnpj, serie > 0 ? serie : 1,
            UFuncoesProdutos::Sessao{uc ? uc->Atual().login : QString(), uc ? uc->Atual().id : 0,
                                     QStringLiteral("TFrmAjustaDuplicidadeNFe")});
        auto* janela = new nfeferramentas::TFrmAjustaDuplicidadeNFe(*a->ajuste);
        // The empty handler exists for its capture, which keeps the component and the adjustment
        // alive. QObject emits destroyed after the window's own destructor has run, so the window
        // can use them to its very end.
        QObject::connect(janela, &QObject::destroyed, [a] {});
        return ferramentaNFe(janela);
    });
    shell::Formularios().Registrar(QStringLiteral("TFrmAlteraNumNFe"), [conexao] {
        return ferramentaNFe(new nfeferramentas::TFrmAlteraNumNFe(conexao(), lojaDasFerramentasNFe()));
    });
    shell::Formularios().Registrar(QStringLiteral("TFrmRegrasNFe"),
                                   [conexao] { return ferramentaNFe(new nfeferramentas::TFrmRegrasNFe(conexao())); });
}

}  // namespace

// The configurator may be null, and then everything except the desk is registered. When given, its
// pointer is kept by the openers and callbacks, so it must outlive them.
void RegistrarGerenciaNFe(std::function<QSqlDatabase()> conexao, fiscalconfig::TConfiguradorFiscal* configurador)
{
    registroGerenciaNFe() = RegistroGerenciaNFe{conexao, configurador};
    // the XML mailing windows, the promotion, and the monthly run's NFC-e refresh
    envioxml::RegistrarFormulariosEnvioXml(conexao, [] {
        shell::TFrmMenu* menu = janelaPrincipalNFe();
        if (menu && menu->seleciona_empresa() && menu->seleciona_empresa()->isVisible())
            return nfedesk::LojaNFe{menu->RetornaEmpresaSelecionada()};
        return nfedesk::LojaNFe{};
    });
    shell::Formularios().Registrar(QStringLiteral("TFrmEnviaPromocaoEmail"), [conexao] {
        return shell::Aberta{new UFuncoesGerais::TFrmEnviaPromocaoEmail(conexao()), true};
    });
    UFuncoesGerais::AtualizacaoXMLNFCe() = [](QSqlDatabase escrita, const QSqlRecord& linha, QString* nota) {
        fiscalconfig::ConfiguradorNFCe configurar;
        {
            // The lease ends with this block, before the XML update begins.
            auto lease = fiscalconfig::ArrendamentoNFCe().Tomar();
            configurar = fiscalconfig::ConfiguracaoNFCeConsultas();
        }
        return envioxml::AtualizaXMLNFCe(escrita, linha, nota, configurar);
    };
    // the entry form the desk opens: one instance, a maximised child of the main window, the main
    // toolbar hidden meanwhile
    static nfeemissao::FormularioEmissaoNFe formulario(
        [] { return criarNotaEmissao(registroGerenciaNFe().conexao, registroGerenciaNFe().configurador); },
        [](QWidget* form) {
            shell::TFrmMenu* menu = janelaPrincipalNFe();
            if (menu && menu->Area()) {
                if (QMdiSubWindow* j = funcoes::MostrarNaAreaMdi(menu->Area(), form))
                    j->showMaximized();
            } else {
                form->showMaximized();
            }
        },
        [](bool visivel) {
            if (shell::TFrmMenu* menu = janelaPrincipalNFe())
                if (auto* barra = menu->findChild<QToolBar*>(QStringLiteral("TBPrincipal")))
                    barra->setVisible(visivel);
        });
    // The form is a static, so the address registered here stays valid between calls, and
    // registering again passes the same object.
    nfedesk::RegistrarFormularioNFe(&formulario);
    nfeemissao::RegistrarPainelItensNFe([](nfeemissao::NotaNFe& nota, const QString& tipo, QWidget* pai) {
        return new PainelGradeItensNFe(nota, tipo, pai);
    });
    nfeimportacao::ContextoImportacoesNFe importacoes;
    // A function rather than a value, so the issuer's CNPJ is read from the parameters when an
    // import asks for it; it is empty while no parameters are loaded.
    importacoes.cnpjEmitente = [] {
        shell::TDMGerais* dm = shell::DMGerais();
        return dm && !dm->ParametrosNFE().Vazio() ? dm->ParametrosNFE().Texto(QStringLiteral("emitente_cnpj")) : QString();
    };
    nfeemissao::RegistrarImportacoesFormNFe(nfeimportacao::ImportacoesNFe(std::move(importacoes)));
    RegistrarFerramentasNFe(conexao);
    if (!configurador)
        return;
    shell::Formularios().Registrar(QStringLiteral("TFrmGerenciarNFE"), [conexao, configurador] {
        // Shared by all openings to give each one its own connection names. Qt replaces an
        // existing connection when a name is used again, which would cut off a desk still open.
        static QAtomicInt aberturas;
        QSqlDatabase db = conexao();
        shell::TDMGerais* dm = shell::DMGerais();
        const int loja = dm && !dm->ParametrosNFE().Vazio() ? dm->ParametrosNFE().Inteiro(QStringLiteral("loja")) : 1;
        nfedesk::ParametrosGerenciaNFe p;
        if (dm && !dm->ParametrosNFE().Vazio()) {
            p.serie = dm->ParametrosNFE().Inteiro(QStringLiteral("geral_serie"));
            p.cnpj = dm->ParametrosNFE().Texto(QStringLiteral("emitente_cnpj"));
            p.cUF = funcoes::UFToInt(dm->ParametrosNFE().Texto(QStringLiteral("emitente_uf")));
            p.alterarAssunto = dm->ParametrosNFE().Texto(QStringLiteral("email_permitealterar_assunto")) == QLatin1String("S");
            p.assunto = dm->ParametrosNFE().Texto(QStringLiteral("email_assunto"));
            p.mensagem = dm->ParametrosNFE().Texto(QStringLiteral("email_mensagem"));
            p.enviarAutomaticamente = dm->ParametrosNFE().Logico(QStringLiteral("enviar_nfe_automaticamente"));
            // a certificate is named by its serial number or by its file
            p.semCertificado = dm->ParametrosNFE().Texto(QStringLiteral("certificado_numserie")).trimmed().isEmpty()
                               && dm->ParametrosNFE().Texto(QStringLiteral("certificado_caminho")).trimmed().isEmpty();
        }
        if (p.serie <= 0)
            p.serie = 1;
        p.logo = fiscalconfig::EstacaoFiscal().vCaminhoLogo;
        // the support mailbox a mailed correction letter is copied to (none when not set)
        p.copiaSuporte = platform::Settings::value(QStringLiteral("Email"), QStringLiteral("CopiaSuporte")).toString().trimmed();
        auto aberta = std::make_shared<GerenciaAberta>();
        aberta->nomeConexao = QStringLiteral("gerencia_nfe_diario_%1").arg(aberturas.fetchAndAddRelaxed(1));
        // A separate connection keeps the journal's statements outside any transaction running on
        // the desk's main connection.
        QSqlDatabase diario = QSqlDatabase::cloneDatabase(db, aberta->nomeConexao);
        diario.open();
        const platform::ControleAcesso* uc = shell::vUserControl();
        const QString usuario = uc ? uc->Atual().login : QString();
        const int idUsuario = uc ? uc->Atual().id : 0;
        aberta->diario = std::make_unique<nfedesk::DiarioOperacoes>(diario, configurador->Atual().estacao, usuario);
        // A stored store of zero or less becomes 1, so the list, the desk and the worker all
        // receive the same positive store.
        const nfedesk::LojaNFe lojaNFe{loja > 0 ? loja : 1};
        aberta->gerencia = std::make_unique<nfedesk::TransmissaoNFe>(
            db, *aberta->diario, configurador->NFe(), lojaNFe,
            UFuncoesProdutos::Sessao{usuario, idUsuario, QStringLiteral("TFrmGerenciarNFE")},
            configurador->Atual().nfe.pathNFe);
        // The counter has already moved on: the first desk has journal number 0 and worker suffix
        // 1, the second 1 and 2. The prefixes differ, so the names don't collide.
        aberta->trabalhador = std::make_unique<nfedesk::TrabalhadorNFe>(fabricaTrabalhadorNFe(
            db.connectionName(), QString::number(aberturas.loadRelaxed()), configurador->Atual().estacao, usuario, idUsuario,
            lojaNFe));
        auto* janela = new nfedesk::TFrmGerenciarNFE(*aberta->gerencia, nfedesk::ListaNFe(db, lojaNFe), p);
        janela->SetTrabalhador(aberta->trabalhador.get());
        gerenciaAbertaAgora() = aberta;
        // One object serves all desks; it has no state of its own and reads the latest
        // registration at each call.
        static RegeracaoPrograma regeracao;
        janela->SetRegeracao(&regeracao);
        janela->SetDefinirPastaPDF([configurador](const QString& pasta) { configurador->DANFe().SetPathPDF(pasta); });
        if (BancoDados)
            janela->SetGeraSequencia(
                [](const QString& t, const QString& col, int l) { return BancoDados->GeraSequencia(t, col, l); });
        if (dm && !dm->ParametrosNFE().Vazio())
            janela->formaEmissao = dm->ParametrosNFE().Inteiro(QStringLiteral("geral_formaemissao"));
        janela->setAttribute(Qt::WA_DeleteOnClose);
        // This capture is the strong hold on the desk's parts, as the global reference is weak.
        // The window works with a reference to the transmission object and a raw pointer to the
        // worker, and both stay valid until its destructor has finished.
        QObject::connect(janela, &QObject::destroyed, [aberta] {});
        return shell::Aberta{janela, true};
    });
}

// The monitor is a static built on the first call, so calling again switches the same one on
// instead of creating a second.
void LigarMonitorNFe()
{
    static nfedesk::TimerMonitorNFe monitor(nfedesk::MonitorComandos(platform::dataDir()), [](const nfedesk::ComandoNFe& c) {
        // A command without a file has nothing to import: its refusal is shown if it carries one,
        // otherwise it is passed over in silence.
        if (c.arquivo.isEmpty()) {
            if (!c.recusa.isEmpty())
                funcoes::Erro(c.recusa);
            return;
        }
        // the import asks its own questions; the transmission stays the user's choice
        shell::AbrirForm(QStringLiteral("TFrmGerenciarNFE"), shell::vUserControl(), QStringLiteral("Emitir Nota Fiscal"));
        nfedesk::FormularioNFe& form = nfedesk::FormularioNFeAtual();
        // The form is opened empty before the import, which then works on a blank note. The desk
        // was opened just before, so the entry form appears with the desk already there.
        form.AbrirVazio();
        if (!form.ImportarXmlTxt(c.arquivo))
            funcoes::Erro(QStringLiteral("Não foi possível importar o arquivo ") + c.arquivo);
    });
    monitor.Ligar();
}

}  // namespace programa
