#include "app/formularios_programa.h"

#include "platform/report/ui/janelas.h"

#include "cash/contexto_caixa.h"
#include "exchange/ui/registro.h"
#include "shell/principal/ui/frmmenu.h"
#include "shell/ui/modal.h"
#include "cash/estorno/ui/frm_estorno_lancamento.h"
#include "cash/ferramentas/ui/frm_gerenciamento_caixa.h"
#include "cash/ferramentas/ui/frm_registros.h"
#include "cash/parametros/ui/frm_parametros.h"
#include "cash/relatorios/declaracoes_caixa.h"
#include "cash/relatorios/relatorio_caixa.h"
#include "cash/relatorios/relatorio_fechamento_caixa.h"
#include "sales/receipts/ui/menu_recebimento.h"
#include "finance/fixed/cadastro_despesas_fixas.h"
#include "finance/fixed/cadastro_receitas_fixas.h"
#include "finance/payables/cadastros_financeiro.h"
#include "finance/payables/ui/frm_manutencao_categorias.h"
#include "finance/payables/ui/frm_manutencao_pagar.h"
#include "finance/payables/ui/frm_pagamento_contas.h"
#include "finance/receivables/cobranca/ui/frm_cobranca.h"
#include "finance/receivables/cobranca/ui/frm_negativacao_spc.h"
#include "finance/receivables/cobranca/ui/frm_situacao_crediario.h"
#include "finance/receivables/fornecedores.h"
#include "finance/receivables/recibo_lancamento.h"
#include "finance/receivables/ui/financeiro_fornecedor.h"
#include "finance/receivables/ui/frm_impressao_recibo.h"
#include "finance/receivables/ui/frm_parametros_clientes.h"
#include "finance/receivables/ui/frm_recibo_avulso.h"
#include "finance/receivables/ui/frm_manutencao_receber.h"
#include "fiscal/nfe/component/vira_nfe.h"
#include "invoicing/config/aplicar.h"
#include "invoicing/config/cadastros/ui/formularios_fiscais.h"
#include "invoicing/config/estacao/configurador.h"
#include "invoicing/config/estacao/status_operacional_sat.h"
#include "invoicing/config/tabelas/ui/frmatualizatabelas.h"
#include "invoicing/config/ui/frmlognfceoffline.h"
#include "invoicing/config/ui/frmparametrosnfe.h"
#include "invoicing/nfse/nacional/servico_nacional.h"
#include "invoicing/nfse/ui/frmgerenciarnfse.h"
#include "invoicing/sat/ui/frmconsultarcfesat.h"
#include "invoicing/sat/ui/frmconsultastatussat.h"
#include "orders/comum/adiantamentos.h"
#include "orders/comum/imagens_loja.h"
#include "orders/hotel/relatorio_hospedagem.h"
#include "orders/ui/formularios_inclusao.h"
#include "orders/ui/formularios_os.h"
#include "orders/ui/frm_agenda.h"
#include "orders/ui/frm_apartamentos.h"
#include "orders/ui/frm_mesas.h"
#include "registries/vendas/parametros.h"
#include "orders/ui/frm_relatorio_condicional.h"
#include "orders/conditional/devolucao_condicional.h"
#include "pharmacy/ui/registro_farmacia.h"
#include "platform/acesso/controle_acesso.h"
#include "platform/exception.h"
#include "platform/interlocutor.h"
#include "products/entrada/importacao.h"
#include "products/entrada/ui/frmentradaprodutos.h"
#include "products/estoque_estorno.h"
#include "products/manifestacao/manifestacao.h"
#include "products/manifestacao/ui/frmmanifestodestinatario.h"
#include "fiscal/print/danfe/danferl.h"
#include "fiscal/print/vinculo/impressaodanfe.h"
#include "fiscal/framework/pcnconversao.h"
#include "shell/principal/acesso/usuarios.h"
#include <QInputDialog>
#include "products/estoque.h"
#include "products/etiquetas/ui/registro.h"
#include "products/etiquetas/clientes/ui/registro_etiquetas_clientes.h"
#include "products/ferramentas/ui/registro.h"
#include "products/movimentos/ui/registro_movimentos.h"
#include "products/relatorios/declaracoes_produtos.h"
#include "products/ui/registro.h"
#include "products/ui/servicos.h"
#include "registries/cadastros/cadastros.h"
#include "registries/controlador.h"
#include "registries/ui/fabrica.h"
#include "registries/ui/formregistro.h"
#include "reports/estoque/declaracoes_estoque.h"
#include "finance/cheques/ui/frm_baixa_cheque.h"
#include "finance/slips/ui/frm_boletos.h"
#include "finance/reports/declaracoes_financeiro.h"
#include "finance/reports/ui/frm_alerta_contas.h"
#include "finance/reports/ui/frm_dashboard.h"
#include "finance/reports/ui/frm_outras_despesas.h"
#include "platform/settings.h"
#include "reports/formdeclarado.h"
#include "reports/movimento/declaracoes_movimento.h"
#include "reports/movimento/ui/frm_ordens_servico.h"
#include "reports/movimento/ui/frm_livro_lmc.h"
#include "reports/oficina/declaracoes_oficina.h"
#include "reports/servicos.h"
#include "reports/vendas/declaracoes_vendas.h"
#include "sales/maintenance/ui/frm_manutencao_vendas.h"
#include "sales/payment/ui/frm_inclusao_vendas2.h"
#include "sales/posting/lancamento.h"
#include "sales/print/impressao_venda.h"
#include "sales/screen/ui/frm_importacao_pedidos.h"
#include "sales/screen/ui/frm_inclusao_vendas.h"
#include "shell/principal/acesso/formularios.h"
#include "shell/principal/menu/menu.h"
#include "shell/principal/parametros/dmgerais.h"
#include "shell/principal/ui/frmmenu.h"
#include "shell/principal/ui/frmpesquisa.h"
#include "shell/ui/frmarrumasequencia.h"
#include "shell/ui/frmcalculadora.h"
#include "shell/ui/frmcalendario.h"
#include "shell/ui/frmsql.h"
#include "shell/ui/frmwebcam.h"
#include "shell/ui/janela_mdi.h"
#include "timeclock/ui/formularios_ponto.h"

#include <QApplication>
#include <QFileDialog>
#include <QPushButton>
#include <QMdiArea>

namespace programa {

void MenuPrincipalCaixa::Adicionar(const QString& entrada, std::function<void()> acao)
{
    const QString alvo = shell::TiraEcomercial(entrada).toLower();
    for (const shell::LinhaMenu& m : shell::MenuPrincipal())
        if (shell::TiraEcomercial(m.legenda).toLower() == alvo && m.pai == QLatin1String("Caixa1")) {
            // The register gates are the cash library's own.
            menu_->comandos[m.componente] = acao;
            return;
        }
    menu_->comandos[entrada] = acao;
}

void MenuPrincipalCaixa::MostrarForm(QWidget* form)
{
    form->setAttribute(Qt::WA_DeleteOnClose);
    funcoes::MostrarNaAreaMdi(menu_->Area(), form);
}

void RegistrarComandosPrograma(shell::TFrmMenu& janela)
{
    janela.comandos[QStringLiteral("DevoluoDeCondicional1")] = [] {
        orders::condicionais::DevolucaoDesativada([] {
            shell::AbrirForm(QStringLiteral("TFrmDevolucaoCondicionalPorProduto"), shell::vUserControl(),
                             QStringLiteral("Devolução de Condicional - Produtos"));
        }, platform::caixas());
    };
}

void RegistrarMenuCaixaPrograma(UFuncoesCaixa::MenuCaixa& menu, std::function<QSqlDatabase()> conexao)
{
    UFuncoesCaixa::RegistrarMenuCaixa(menu, conexao);
    RecebimentoConta::RegistrarMenuRecebimento(menu, conexao);
    EstornoCaixa::DefinirEstoqueEstorno(&UFuncoesProdutos::EstoqueDoEstorno());
    EstornoCaixa::DefinirDesfazerAdiantamento(&orders::DesfazerAdiantamento);
    EstornoCaixa::RegistrarMenuEstorno(menu, conexao);
}

namespace {

// What the report forms use of the shell: its look-up window, the station's emitter row and the
// opening log of the menus.
class PesquisaRelatorios : public relatorios::PesquisaDados {
public:
    explicit PesquisaRelatorios(std::function<QSqlDatabase()> conexao) : conexao_(std::move(conexao)) {}
    std::optional<QVariantMap> Execute(const relatorios::ConfigPesquisa& cfg) override
    {
        shell::ConfigPesquisa c;
        c.tabela = cfg.tabela;
        c.chave = cfg.chave;
        c.colunaPesquisa = cfg.campoBusca;
        c.colunas = cfg.colunas;
        c.filtro = cfg.filtro;
        c.titulo = cfg.titulo;
        c.descricoes = cfg.legendas;
        // opened by F6 in a code or by its button: what is typed right behind is the search's own
        const auto r = shell::ExecutarPesquisa(conexao_(), c, QApplication::activeWindow(), true);
        if (!r) return std::nullopt;
        QVariantMap m;
        for (int i = 0; i < r->count(); ++i) m[r->fieldName(i).toLower()] = r->value(i);
        return m;
    }

private:
    std::function<QSqlDatabase()> conexao_;
};

class ParametrosRelatorios : public relatorios::ParametrosNFE {
public:
    QVariant campo(const QString& nome) const override
    {
        shell::TDMGerais* dm = shell::DMGerais();
        return dm ? dm->ParametrosNFE().Valor(nome) : QVariant();
    }
};

class AbridorRelatorios : public relatorios::AbridorForms {
public:
    void formCriado(QWidget*, const QString& captionMenu) override
    {
        if (platform::ControleAcesso* uc = shell::vUserControl()) uc->Log(captionMenu, 1);
    }
};

// The mechanic entry's caption, as the main window shows it now.
class MenuPrincipalRelatorios : public relatorios::MenuRelatorios {
public:
    QString legendaMecanico() const override
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* menu = qobject_cast<shell::TFrmMenu*>(w))
                if (QAction* a = menu->Item(QStringLiteral("Mecanico1"))) return a->text();
        return {};
    }
};

// The declared reports, each opened by its menu row's class.
void RegistrarRelatorios(std::function<QSqlDatabase()> conexao)
{
    static PesquisaRelatorios pesquisa(conexao);
    static ParametrosRelatorios parametros;
    static AbridorRelatorios abridor;
    static MenuPrincipalRelatorios menu;
    relatorios::setMenuRelatorios(&menu);
    relatorios::setPesquisaDados(&pesquisa);
    relatorios::setParametrosNFE(&parametros);
    relatorios::setAbridorForms(&abridor);
    relatorios_vendas::RegistrarDeclaracoesVendas();
    relatorios_oficina::RegistrarDeclaracoesOficina();
    relatorios_financeiro::RegistrarDeclaracoesFinanceiro();
    relatorios_estoque::RegistrarDeclaracoesEstoque();
    relatorios_movimento::RegistrarDeclaracoesMovimento();
    relatorios_produtos::RegistrarDeclaracoesProdutos();
    relatorios_caixa::RegistrarDeclaracoesCaixa();
    orders::hotel::RegistrarRelatorioHospedagem();
    for (const relatorios::Declaracao* d : relatorios::Declaracoes().todas())
        shell::Formularios().Registrar(d->classe, [d, conexao] {
            return shell::Aberta{relatorios::criarFormDeclarado(*d, conexao()), true};
        });
    // the alert can switch itself off: the station's setting, one column
    shell::Formularios().Registrar(QStringLiteral("TFrmAlertaContas"), [conexao] {
        auto* f = new relatorios_financeiro::TFrmAlertaContas(conexao(), [] { return UFuncoesCaixa::RelogioNegocio::Hoje(); });
        f->naoMostrarMais = [] {
            if (shell::TDMGerais* dm = shell::DMGerais()) {
                dm->ParametrosNFE().Definir(QStringLiteral("EXIBIR_CONTASPAGAR"), QStringLiteral("N"));
                dm->ParametrosNFE().Post();
            }
        };
        return shell::Aberta{f, true};
    });
    // the dashboard: its start-up flag written back on close, one column; its button the main window's contact
    shell::Formularios().Registrar(QStringLiteral("TFrmDashboard"), [conexao] {
        shell::TDMGerais* dm = shell::DMGerais();
        const bool iniciar = dm && !dm->ParametrosNFE().Vazio() && dm->ParametrosNFE().Logico(QStringLiteral("EXIBIR_DASHBOARD"));
        auto* f = new relatorios_financeiro::TFrmDashboard(conexao(), iniciar, [] { return UFuncoesCaixa::RelogioNegocio::Hoje(); });
        f->gravarInicio = [](bool ligado) {
            if (shell::TDMGerais* d = shell::DMGerais()) {
                d->ParametrosNFE().Definir(QStringLiteral("EXIBIR_DASHBOARD"), ligado);
                d->ParametrosNFE().Post();
            }
        };
        f->solicitar = [] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* menu = qobject_cast<shell::TFrmMenu*>(w))
                    menu->AbrirContato(QStringLiteral("parceiro_whatsapp_link"),
                                       platform::Settings::value(QStringLiteral("Contatos"), QStringLiteral("BTNWhatsApp")).toString());
        };
        return shell::Aberta{f, true};
    });
    // the other expenses: the list that enters them, its print the declared report of the same class
    shell::Formularios().Registrar(QStringLiteral("Tfrmoutrasdespesas"), [conexao] {
        return shell::Aberta{new relatorios_financeiro::Tfrmoutrasdespesas(conexao(), [] { return UFuncoesCaixa::RelogioNegocio::Hoje(); }), true};
    });
    // the fuel book: its sheets are the rows it writes; the emitter's data from the station's parameters
    shell::Formularios().Registrar(QStringLiteral("TFrmLivroLMC"), [conexao] {
        auto* f = new relatorios_movimento::TFrmLivroLMC(conexao(), [] { return UFuncoesCaixa::RelogioNegocio::Hoje(); });
        f->emitente = [] {
            relatorios_movimento::ParametrosLivroLMC p;
            shell::TDMGerais* dm = shell::DMGerais();
            if (!dm || dm->ParametrosNFE().Vazio()) return p;
            const auto t = [dm](const char* c) { return dm->ParametrosNFE().Texto(QString::fromLatin1(c)).trimmed(); };
            p.empresa = t("emitente_nomefantasia");
            p.cnpj = t("emitente_cnpj");
            p.ie = t("emitente_ie");
            p.im = t("emitente_im");
            p.endereco = t("emitente_logradouro");
            p.numero = t("emitente_numero");
            p.bairro = t("emitente_bairro");
            p.cidade = t("emitente_cidade");
            p.estado = t("emitente_uf");
            return p;
        };
        return shell::Aberta{f, true};
    });
    shell::Formularios().Registrar(QStringLiteral("TFrmRelatorioOrdemServicoPorPeridoCliente"), [conexao] {
        return shell::Aberta{new relatorios_movimento::TFrmRelatorioOrdemServicoPorPeridoCliente(conexao()), true};
    });
}

}  // namespace

namespace {

// The company of the station as the national distribution knows it: its CNPJ and its state's code.
std::pair<QString, int> empresaManifestacao(QSqlDatabase db, int estacao)
{
    const funcoes::Parametros p{{QStringLiteral(":pEst"), estacao}};
    QString cnpj = funcoes::ValorSQL(QStringLiteral("SELECT emitente_cnpj FROM parametros_nota WHERE estacao = :pEst"), p, db)
                       .toString();
    const QString uf =
        funcoes::ValorSQL(QStringLiteral("SELECT emitente_uf FROM parametros_nota WHERE estacao = :pEst"), p, db).toString();
    return {cnpj.remove(u'.').remove(u'/').remove(u'-').trimmed(), UFtoCUF(uf.trimmed())};
}

// The registries declared as data, the fiscal ones, and the fiscal tools that only read the station.
void registrarCadastros(std::function<QSqlDatabase()> conexao)
{
    RegistrarRelatorios(conexao);
    for (const QString& classe : registries::ClassesFormularios())
        shell::Formularios().Registrar(classe, [classe, conexao] {
            return shell::Aberta{registries::CriarFormulario(classe, conexao()), true};
        });
    // The fiscal registries (CFOP, profiles and their pairs, natures, carriers).
    for (const QString& classe : fiscalconfig::ClassesCadastrosFiscais())
        shell::Formularios().Registrar(classe, [classe, conexao] {
            return shell::Aberta{fiscalconfig::CriarCadastroFiscal(classe, conexao()), true};
        });
    // The table updater: the emitter's state and the NFC-e schema folder of the station's row.
    shell::Formularios().Registrar(QStringLiteral("TFrmAtualizaTabelas"), [conexao] {
        auto parametro = [](const char* coluna) {
            shell::TDMGerais* dm = shell::DMGerais();
            return dm && !dm->ParametrosNFE().Vazio() ? dm->ParametrosNFE().Texto(QString::fromLatin1(coluna)).trimmed() : QString();
        };
        return shell::Aberta{new TFrmAtualizaTabelas(conexao(), [parametro] { return parametro("emitente_uf"); },
                                                     [parametro] { return parametro("nfce_esquemas"); }),
                             true};
    });
    // The SAT status: the configured component on its worker.
    shell::Formularios().Registrar(QStringLiteral("TFrmConsultaStatusSAT"), [] {
        return shell::Aberta{new TFrmConsultaStatusSAT([] {
                                 const auto c = fiscalconfig::ConfiguracaoAtual();
                                 if (!c) throw Exception(QStringLiteral("A configuração fiscal da estação ainda não foi carregada."));
                                 return fiscalconfig::StatusOperacionalSAT(*c);
                             }),
                             true};
    });
    // The public CF-e query: the portal's addresses and CA bundle are installation settings.
    shell::Formularios().Registrar(QStringLiteral("TFrmConsutarCfeSAT"), [] {
        return shell::Aberta{new TFrmConsutarCfeSAT(consultacfe::EnderecosPortal::DasConfiguracoes()), true};
    });
}

// The goods receipt desk and the recipient's manifestation, each over an NF-e component of its own.
void registrarEntradaDeNotas(std::function<QSqlDatabase()> conexao, int estacao, std::function<int()> turno)
{
    // The goods receipt desk; its XML import reads the notes through an NF-e component of its own,
    // configured from the station's fiscal configuration.
    shell::Formularios().Registrar(QStringLiteral("TFrmEntradaProdutos"), [conexao, estacao, turno] {
        platform::ControleAcesso* uc = shell::vUserControl();
        Entrada::ContextoEntrada ctx;
        ctx.estacao = estacao;
        ctx.hoje = UFuncoesCaixa::RelogioNegocio::Hoje();
        ctx.hora = UFuncoesCaixa::RelogioNegocio::Agora().time();
        ctx.login = uc ? uc->Atual().login : QString();
        ctx.codigoUsuario = uc ? uc->IdUsuario() : 0;
        ctx.usuarioEstoque = UFuncoesProdutos::Sessao::TextoUsuario(ctx.login, QString::number(estacao),
                                                                    QString::number(turno ? turno() : 1));
        Entrada::ServicosDesk s;
        s.escolherXml = [](QWidget* pai) {
            return QFileDialog::getOpenFileName(pai, QString(), QString(), QStringLiteral("XML (*.xml)"));
        };
        auto nfe = std::make_shared<RIDOzNFe>();
        s.componenteNFe = [nfe]() -> RIDOzNFe* {
            const auto c = fiscalconfig::ConfiguracaoAtual();
            if (!c) return nullptr;
            fiscalconfig::AplicarNFe(*c, c->nfe, *nfe);
            return nfe.get();
        };
        s.opcoesImportacao = [conexao, estacao] { return Entrada::LerOpcoesImportacao(conexao(), estacao); };
        s.etiquetas = [](int numero) { etiquetas_ui::EtiquetasDaEntrada(numero); };
        s.etiquetasFolha = [](int numero) { etiquetas_ui::EtiquetasFolhaDaEntrada(numero); };
        // A note downloaded by its key from the national distribution, then imported.
        s.pedirChave = [](QWidget* pai) {
            return QInputDialog::getText(pai, QStringLiteral("Importar Chave"), QStringLiteral("Chave de Acesso da NF-e:"));
        };
        s.baixarChave = [conexao, estacao](RIDOzNFe& n, const QString& chave, const QString& pasta) {
            const auto emp = empresaManifestacao(conexao(), estacao);
            return Manifestacao::BaixarChave(n, emp.second, emp.first, chave, pasta);
        };
        // The stored XML's DANFE on the station's DANFE settings.
        s.imprimirDanfe = [nfe](const QByteArray& xml) {
            const auto c = fiscalconfig::ConfiguracaoAtual();
            if (!c) throw Exception(QStringLiteral("A configuração fiscal da estação ainda não foi carregada."));
            RIDOzNFeDANFeRL danfe;
            fiscalconfig::AplicarDANFe(*c, danfe);
            TImpressaoDANFe vinculo(*nfe, danfe);
            nfe->NotasFiscais().Clear();
            if (!nfe->NotasFiscais().LoadFromString(xml))
                throw Exception(QStringLiteral("O XML guardado desta entrada não pôde ser lido."));
            nfe->NotasFiscais().Imprimir();
        };
        s.manifestacao = [] {
            shell::AbrirForm(QStringLiteral("TFrmManifestodestinatario"), shell::vUserControl(),
                             QStringLiteral("Manifestação do Destinatário"));
        };
        return shell::Aberta{new Entrada::TFrmEntradaProdutos(conexao(), ctx,
                                                             Entrada::LerConfiguracaoEntrada(conexao(), estacao),
                                                             std::move(s)),
                             true};
    });
    // The recipient's manifestation on an NF-e component of its own, configured from the station's.
    shell::Formularios().Registrar(QStringLiteral("TFrmManifestodestinatario"), [conexao, estacao] {
        auto nfe = std::make_shared<RIDOzNFe>();
        Manifestacao::ServicosManifestacao s;
        s.componenteNFe = [nfe]() -> RIDOzNFe* {
            const auto c = fiscalconfig::ConfiguracaoAtual();
            if (!c) return nullptr;
            fiscalconfig::AplicarNFe(*c, c->nfe, *nfe);
            return nfe.get();
        };
        const auto emp = empresaManifestacao(conexao(), estacao);
        s.cnpj = emp.first;
        s.cUF = emp.second;
        s.agora = [] { return UFuncoesCaixa::RelogioNegocio::Agora(); };
        s.escolherXml = [](QWidget* pai) {
            return QFileDialog::getOpenFileName(pai, QString(), QString(), QStringLiteral("XML (*.xml)"));
        };
        s.escolherPasta = [](QWidget* pai) {
            return QFileDialog::getExistingDirectory(pai, QStringLiteral("Selecione a Pasta onde deseja salvar o XML"));
        };
        s.liberarGerente = [] { return UFuncoesUsuarios::VerficaUsuarioGerente(); };
        auto* f = new Manifestacao::TFrmManifestodestinatario(conexao(), std::move(s));
        return shell::Aberta{f, true};
    });
}

// The areas that register their own windows, with what the program hands each.
void registrarAreas(std::function<QSqlDatabase()> conexao, int estacao, std::function<int()> turno)
{
    movimentos_ui::RegistrarFormularios(conexao, estacao, turno);
    produtos_ui::RegistrarFormularios(conexao, estacao, turno);
    produtos_ui::servicos().webcam = [](QWidget* pai) { return TFrmWebCam::Capturar(QStringLiteral("P"), pai); };
    etiquetas_ui::RegistrarFormularios(conexao, estacao, [] { return fiscalconfig::EstacaoFiscal().vCaminhoLogo; });
    etiquetas_clientes_ui::RegistrarFormulariosEtiquetasClientes(conexao);
    // The exchange windows reach the main window open at the time they act.
    auto janelaPrincipal = [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* m = qobject_cast<shell::TFrmMenu*>(w)) return m;
        return static_cast<shell::TFrmMenu*>(nullptr);
    };
    exchange_ui::RegistrarFormularios(conexao, estacao, turno,
                                      {[janelaPrincipal] {
                                           shell::TFrmMenu* m = janelaPrincipal();
                                           if (!m) return false;
                                           m->PermiteFecharSemPerguntar = true;
                                           // kept open by a window: a later "Sair" asks again
                                           const bool fechou = m->close();
                                           if (!fechou) m->PermiteFecharSemPerguntar = false;
                                           return fechou;
                                       },
                                       [janelaPrincipal] {
                                           shell::TFrmMenu* m = janelaPrincipal();
                                           return m && m->close();
                                       },
                                       [janelaPrincipal](const QString& f) {
                                           shell::TFrmMenu* m = janelaPrincipal();
                                           return m && m->CarregarPlanoFundo(f);
                                       }});
    ferramentas_ui::RegistrarFormularios(conexao, estacao, std::move(turno));
    orders::condicionais::RegistrarFormulariosCondicional(conexao);
    // The budget and conditional pages print the store's pictures of the fiscal settings.
    orders::FonteImagensLoja() = [] {
        const auto& e = fiscalconfig::EstacaoFiscal();
        return orders::ImagensLoja{e.vCaminhoLogo, e.vCaminhoMarcaDagua};
    };
    orders::ui::RegistrarFormulariosInclusao(conexao, estacao);
    orders::ui::RegistrarFormulariosOs(conexao, estacao);
    orders::ui::RegistrarFormularioMesas(conexao, estacao);
    orders::ui::RegistrarFormularioApartamentos(conexao, estacao);
    orders::ui::RegistrarFormularioAgenda(
        conexao,
        [conexao, estacao] {
            orders::ui::FrmAgenda::Servicos s;
            const registries::ParametrosAgenda p = registries::LerParametrosAgenda(estacao, conexao());
            s.intervalo = p.minutosIntervalo;
            s.repeticoes = p.vezesRepetir;
            s.configurada = p.configurada;
            s.autor.formulario = QStringLiteral("Agenda de Compromissos");
            if (const platform::ControleAcesso* uc = shell::vUserControl()) s.autor.usuario = uc->IdUsuario();
            return s;
        },
        [] {
            // the main window's reminder of the day's appointments
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* m = qobject_cast<shell::TFrmMenu*>(w)) m->TimerAgendaTimer();
        });
    farmacia::ui::RegistrarFormulariosFarmacia(conexao, estacao);
    UFuncoesVendas::RegistrarFormulariosManutencao(conexao, estacao);
}

// Instalments, receivables, bank slips, payables, suppliers, the fixed expenses and revenues and the
// financial registries.
void registrarFinanceiro(std::function<QSqlDatabase()> conexao, int estacao)
{
    shell::Formularios().Registrar(QStringLiteral("TFrmFicharioParcelas"), [conexao] {
        auto* f = new registries::FormRegistro(
            std::make_shared<registries::ControladorRegistro>(registries::CadastroParcelas(), conexao()));
        f->setWindowTitle(QStringLiteral("Fichário De Parcelas"));
        return shell::Aberta{f, true};
    });
    // Receivables.
    ContasReceber::CaminhoLogoRecibo() = [] { return fiscalconfig::EstacaoFiscal().vCaminhoLogo; };
    shell::Formularios().Registrar(QStringLiteral("TFrmManutencaoContasReceber"), [conexao] {
        return shell::Aberta{new ContasReceber::TFrmManutencaoContasReceber(conexao()), true};
    });
    shell::Formularios().Registrar(QStringLiteral("TFrmImpressaoRecibo"), [conexao] {
        return shell::Aberta{new ContasReceber::TFrmImpressaoRecibo(conexao()), true};
    });
    shell::Formularios().Registrar(QStringLiteral("TFrmRelatorioSituacaoCrediario"), [conexao] {
        return shell::Aberta{new ContasReceber::TFrmRelatorioSituacaoCrediario(conexao()), true};
    });
    shell::Formularios().Registrar(QStringLiteral("TFrmNegativacaoSPC"), [conexao] {
        return shell::Aberta{new ContasReceber::TFrmNegativacaoSPC(conexao()), true};
    });
    shell::Formularios().Registrar(QStringLiteral("TFrmReciboAvulso"), [conexao] {
        return shell::Aberta{new ContasReceber::TFrmReciboAvulso(conexao()), true};
    });
    shell::Formularios().Registrar(QStringLiteral("TFrmRelatorioContasAReceberCobranca"), [conexao] {
        return shell::Aberta{new ContasReceber::TFrmRelatorioContasAReceberCobranca(conexao()), true};
    });
    shell::Formularios().Registrar(QStringLiteral("TFrmBaixaCheque"), [conexao] {
        return shell::Aberta{new Cheques::TFrmBaixaCheque(conexao(), [] { return UFuncoesCaixa::RelogioNegocio::Hoje(); }),
                             true};
    });
    // Bank slips: the desk, the return file and the paid-slip listing.
    shell::Formularios().Registrar(QStringLiteral("TFrmGerarBoletos"), [conexao, estacao] {
        return shell::Aberta{new Boletos::TFrmGerarBoletos(conexao(), estacao), true};
    });
    shell::Formularios().Registrar(QStringLiteral("TFrmLerArquivoRetornoBoletos"), [conexao, estacao] {
        return shell::Aberta{new Boletos::TFrmLerArquivoRetornoBoletos(conexao(), estacao), true};
    });
    shell::Formularios().Registrar(QStringLiteral("TFrmImportaArqBoletos"), [conexao] {
        return shell::Aberta{new Boletos::TFrmImportaArqBoletos(conexao()), true};
    });
    // Payables: the choice of payables (its menu row checks the register first) and the maintenance.
    shell::Formularios().Registrar(QStringLiteral("TFrmPagamentoContas"), [conexao] {
        return shell::Aberta{new PagamentoContas::TFrmPagamentoContas(conexao()), true};
    });
    shell::Formularios().Registrar(QStringLiteral("TFrmManutencaoContasPagar"), [conexao] {
        return shell::Aberta{new ManutencaoPagar::TFrmManutencaoContasPagar(conexao()), true};
    });
    // Suppliers, with the public CNPJ look-up beside the registry's buttons; the customer settings.
    shell::Formularios().Registrar(QStringLiteral("TFrmCadastroFornecedores"), [conexao] {
        auto controlador =
            std::make_shared<registries::ControladorRegistro>(ContasReceber::CadastroFornecedores(), conexao());
        auto* f = new registries::FormRegistro(controlador);
        QPushButton* b = f->AdicionarAcao(QStringLiteral("Consultar CNPJ"), [controlador, f] {
            if (ContasReceber::ConsultarFornecedor(*controlador)) f->Atualizar();
        });
        b->setToolTip(QStringLiteral("Clique aqui para consultar."));
        new ContasReceber::PaginaFinanceiroFornecedor(*f, [] { return UFuncoesCaixa::RelogioNegocio::Hoje(); });
        return shell::Aberta{f, true};
    });
    shell::Formularios().Registrar(QStringLiteral("TFrmParametrosClientes"), [conexao, estacao] {
        return shell::Aberta{new ContasReceber::TFrmParametrosClientes(conexao(), estacao), false};
    });
    // Fixed expenses, with their transfer into the month's payables (F9).
    shell::Formularios().Registrar(QStringLiteral("TFrmCadastroDespesasFixas"), [conexao] {
        auto* f = new registries::FormRegistro(
            std::make_shared<registries::ControladorRegistro>(Fixas::CadastroDespesasFixas(), conexao()));
        const auto transferir = [conexao] {
            Fixas::TransferirDespesasFixas(conexao(), UFuncoesCaixa::RelogioNegocio::Hoje(), platform::caixas());
        };
        QPushButton* b = f->AdicionarAcao(QStringLiteral("[F9] - &Transferir/ContasPagar"), transferir);
        f->AdicionarAtalho(QKeySequence(Qt::Key_F9), transferir);
        b->setToolTip(QStringLiteral("Tranferir Todas a Despesas do Mês para Contas à Pagar"));
        return shell::Aberta{f, true};
    });
    // Fixed revenues: the wage adjustment on opening, their transfer into receivables (F9) with the charges.
    shell::Formularios().Registrar(QStringLiteral("TFrmCadastroReceitasFixas"), [conexao, estacao] {
        Fixas::AjustarAoAbrir(conexao(), estacao, platform::caixas());
        return shell::Aberta{
            Fixas::FormReceitasFixas(conexao, [] { return UFuncoesCaixa::RelogioNegocio::Hoje(); }, estacao), true};
    });
    shell::Formularios().Registrar(QStringLiteral("TFrmCadastroTipoReceitaFixa"), [conexao] {
        return shell::Aberta{new registries::FormRegistro(std::make_shared<registries::ControladorRegistro>(
                                 Fixas::CadastroTipoReceitaFixa(), conexao())),
                             true};
    });
    // The expense and revenue categories.
    for (const Categorias::TipoCategoria* t : {&Categorias::Despesas(), &Categorias::Receitas()})
        shell::Formularios().Registrar(t->classe, [t, conexao] {
            return shell::Aberta{new Categorias::TFrmManutencaoCategorias(conexao(), *t), true};
        });
    // Bank accounts, bank entries and payment forms: registries declared by the payables.
    for (const QString& classe : CadastrosFinanceiro::Classes())
        shell::Formularios().Registrar(classe, [classe, conexao] {
            auto* f = new registries::FormRegistro(std::make_shared<registries::ControladorRegistro>(
                *CadastrosFinanceiro::DeclaracaoDaClasse(classe), conexao()));
            return shell::Aberta{f, true};
        });
}

// The sale screen, the on-line orders that open it, and the tools of the "Utilitários" menu.
void registrarVendaEUtilitarios(std::function<QSqlDatabase()> conexao)
{
    // The sale screen: a window of its own in the point-of-sale layout, a child window otherwise. It
    // starts its sale when it first shows, after the opener has set what it is opened for; a station
    // already held by another screen closes it at once, after saying so.
    shell::Formularios().Registrar(QStringLiteral("TFrmInclusaoVendas"), [conexao] {
        auto* tela = new TelaVenda::TFrmInclusaoVendas(conexao());
        // The posting prepares the screen's slip component and, after its commit, prints the sale
        // and its slips through it.
        auto pos = std::make_shared<UFuncoesVendas::PosVenda>();
        pos->usarInterlocutor(platform::caixas());
        pos->Extras().caminhoLogo = [] { return fiscalconfig::EstacaoFiscal().vCaminhoLogo; };
        PagamentoVenda::LigarPagamento(*tela, nullptr, [pos, conexao](UFuncoesVendas::PedidoLancamento& p) {
            pos->Completar(conexao(), p);
        });
        tela->reimprimirUltimaVenda = [pos, conexao](TelaVenda::TFrmInclusaoVendas& t) {
            pos->ImprimirUltimaVenda(conexao(), t.Venda().Estacao());
        };
        shell::TDMGerais* dm = shell::DMGerais();
        const bool pdv = dm && dm->ParametrosVendas().Logico(QStringLiteral("MODO_PDV"));
        // as a child window it fills the main window's area from its first showing, whatever the
        // main window's state while a box or a release stood over it
        if (!pdv) tela->setWindowState(tela->windowState() | Qt::WindowMaximized);
        return shell::Aberta{tela, !pdv};
    });
    // The on-line orders, a child window; finalising an order opens the sale screen for it.
    shell::Formularios().Registrar(QStringLiteral("TFrmImportacaoPedidos"), [conexao] {
        return shell::Aberta{new TelaVenda::TFrmImportacaoPedidos(conexao()), true};
    });
    // The tools of the "Utilitários" menu, windows of their own.
    shell::Formularios().Registrar(QStringLiteral("TFrmCalculadora"),
                                   [] { return shell::Aberta{new TFrmCalculadora, false}; });
    shell::Formularios().Registrar(QStringLiteral("TFrmCalendario"),
                                   [] { return shell::Aberta{new TFrmCalendario, false}; });
    shell::Formularios().Registrar(QStringLiteral("TFrmSQL"),
                                   [conexao] { return shell::Aberta{new TFrmSQL(conexao()), false}; });
}

// The fiscal and station parameters, the service invoices and the offline NFC-e log, the cash
// tools and read-only logs, the time clock.
void registrarParametrosECaixa(std::function<QSqlDatabase()> conexao, int estacao)
{
    // The fiscal parameters: confirmed, the current store's row is read again, which re-applies it.
    shell::Formularios().Registrar(QStringLiteral("TFrmParametrosNFE"), [conexao, estacao] {
        shell::TDMGerais* dm = shell::DMGerais();
        const int loja = dm && !dm->ParametrosNFE().Vazio() ? dm->ParametrosNFE().Inteiro(QStringLiteral("loja")) : 1;
        auto reler = [conexao, estacao, loja] {
            if (shell::TDMGerais* d = shell::DMGerais())
                d->ParametrosNFE().AbrirCom(conexao(),
                                            QStringLiteral("select * from parametros_nota where estacao = :wE and loja = :wL"),
                                            {{QStringLiteral(":wE"), estacao}, {QStringLiteral(":wL"), loja}});
        };
        return shell::Aberta{new TFrmParametrosNFE(conexao(), estacao, loja > 0 ? loja : 1, reler), false};
    });
    // The service invoices' desk, which opens their entry window; the municipalities of the national
    // standard's table reach its service.
    shell::Formularios().Registrar(QStringLiteral("TFrmGerenciarNFSE"), [conexao, estacao] {
        nfse::nacional::RegistrarPadraoNacional();
        return shell::Aberta{new nfse::TFrmGerenciarNFSE(conexao(), estacao), true};
    });
    shell::Formularios().Registrar(QStringLiteral("TFrmLogNFCeOffline"), [conexao, estacao] {
        // The sale's print as the sale posting prints it.
        auto impressao = std::make_shared<UFuncoesVendas::ImpressoraVenda>(conexao(), estacao);
        return shell::Aberta{new TFrmLogNFCeOffline(conexao(), [impressao](int venda) { impressao->Imprimir(venda); }),
                             true};
    });
    // The manager's cash-day tool.
    shell::Formularios().Registrar(QStringLiteral("TFrmGerenciamentodeCaixa"), [conexao] {
        return shell::Aberta{new UFuncoesCaixa::TFrmGerenciamentodeCaixa(conexao()), true};
    });
    // The station's settings windows; a save opens the station's parameter sets again.
    shell::Formularios().Registrar(QStringLiteral("TFrmParametrosCaixa"), [conexao, estacao] {
        return shell::Aberta{new parametroscaixa::TFrmParametrosCaixa(conexao(), estacao, shell::DMGerais()), true};
    });
    shell::Formularios().Registrar(QStringLiteral("TFrmParametrosMovimentacao"), [conexao, estacao] {
        // The mechanic's or electrician's entries of the main menu follow the saved sale settings.
        auto ajustarMenu = [] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* m = qobject_cast<shell::TFrmMenu*>(w)) m->AjustarMecanico();
        };
        return shell::Aberta{
            new parametroscaixa::TFrmParametrosMovimentacao(conexao(), estacao, shell::DMGerais(), ajustarMenu), true};
    });
    shell::Formularios().Registrar(QStringLiteral("TFrmParametrosPDV"), [conexao] {
        return shell::Aberta{new parametroscaixa::TFrmParametrosPDV(conexao(), shell::DMGerais()), true};
    });
    // What the sale screen and the manager's releases recorded, and the cashback: read only.
    shell::Formularios().Registrar(QStringLiteral("TFrmLogExclusaoVendas"), [conexao] {
        return shell::Aberta{new UFuncoesCaixa::TFrmLogExclusaoVendas(conexao()), true};
    });
    shell::Formularios().Registrar(QStringLiteral("TfrmLogGerente"), [conexao] {
        return shell::Aberta{new UFuncoesCaixa::TfrmLogGerente(conexao()), true};
    });
    shell::Formularios().Registrar(QStringLiteral("TFrmExtratoMovimentacaoCashBack"), [conexao] {
        return shell::Aberta{new UFuncoesCaixa::TFrmExtratoMovimentacaoCashBack(conexao()), true};
    });
    shell::Formularios().Registrar(QStringLiteral("TFrmRelatorioCaixa"), [conexao] {
        return shell::Aberta{new relatorios::TFrmRelatorioCaixa(conexao()), true};
    });
    shell::Formularios().Registrar(QStringLiteral("TFrmRelatorioFechamentoCaixa"), [conexao] {
        return shell::Aberta{new relatorios::TFrmRelatorioFechamentoCaixa(conexao()), true};
    });
    shell::Formularios().Registrar(QStringLiteral("TFrmArrumaSequencia"),
                                   [conexao] { return shell::Aberta{new TFrmArrumaSequencia(conexao()), false}; });
    // The employee time clock.
    ponto::RegistrarFormulariosPonto(conexao);
}

}  // namespace

void RegistrarFormularios(std::function<QSqlDatabase()> conexao, int estacao, std::function<int()> turno)
{
    registrarCadastros(conexao);
    registrarEntradaDeNotas(conexao, estacao, turno);
    registrarAreas(conexao, estacao, turno);
    registrarFinanceiro(conexao, estacao);
    registrarVendaEUtilitarios(conexao);
    registrarParametrosECaixa(conexao, estacao);
    // the report's options and preview take what is typed right behind the key that ran the report
    report::definirExecucaoModal([](QDialog& d) { return funcoes::ExecutarModalDigitado(d); });
}

}  // namespace programa
