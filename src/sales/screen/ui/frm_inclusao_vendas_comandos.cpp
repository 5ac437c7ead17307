// The sale screen's menu of commands and its look-ups (the window's other parts in frm_inclusao_vendas*.cpp).
#include "sales/screen/ui/frm_inclusao_vendas.h"

#include "platform/data_digitada.h"
#include "platform/interlocutor.h"
#include "shell/bancodados.h"

#include "cash/funcoes_caixa.h"
#include "sales/screen/farmacia_popular_tela.h"
#include "sales/screen/layout_tela.h"
#include "sales/screen/paginas_item.h"
#include "sales/screen/pedido_web.h"
#include "sales/screen/puxar_venda.h"
#include "products/tabelas_preco.h"
#include "sales/screen/ui/frm_inclusao_vendas_obs.h"
#include "sales/screen/ui/frm_pesquisa_oroscos.h"
#include "cash/ui/menu_caixa.h"
#include "cash/contexto_caixa.h"
#include "invoicing/nfe/pesquisas_gerais.h"
#include "products/ui/frmconsultapreco.h"
#include "registries/ui/dialogo_analise.h"
#include "registries/ui/dialogo_spc.h"
#include "registries/ui/formregistro.h"
#include "sales/posting/lancamento.h"
#include "shell/estacao.h"
#include "shell/funcoes_sql.h"
#include "shell/mensagens.h"
#include "shell/principal/acesso/formularios.h"
#include "shell/principal/acesso/usuarios.h"
#include "shell/principal/ferramentas/cartao_cliente.h"
#include "shell/principal/ui/frmbloqueio.h"
#include "shell/principal/ui/frmpesquisa.h"
#include "shell/ui/frminputquery.h"
#include "shell/ui/janela_mdi.h"
#include "shell/ui/modal.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QColor>
#include <QComboBox>
#include <QDateEdit>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMainWindow>
#include <QStatusBar>
#include <QMenu>
#include <QStatusBar>
#include <QPainter>
#include <QItemSelectionModel>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QSignalBlocker>
#include <QTableView>
#include <QTimer>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <initializer_list>
#include <optional>

namespace TelaVenda {

namespace {
// The cash forms opened from the screen show as windows of their own, in front of it.
class MenuCaixaTelaVenda : public UFuncoesCaixa::MenuCaixa {
public:
    // Does nothing on purpose: the cash code can offer entries to its menu, but this screen's
    // entries come from ComandosTelaVenda, so the class is of use just for the way it shows a
    // form.
    void Adicionar(const QString&, std::function<void()>) override {}
    // Takes over the form it is given. The form must have been created with new, and a caller must
    // not touch its pointer after the form has closed.
    void MostrarForm(QWidget* form) override
    {
        // Set before the form is shown, so that closing it at any moment already frees it; nothing
        // else here deletes it.
        form->setAttribute(Qt::WA_DeleteOnClose);
        // the amounts typed right behind the command's key are the form's
        funcoes::MostrarModalDigitado(*form);
    }
};

// The withdrawal, supply and closing commands share this one object. It holds no data of its own,
// so passing it from one command to the next carries nothing over.
MenuCaixaTelaVenda& MenuCaixaDaTela()
{
    // Built at the first call and kept until the program ends, so a reference to it stays good
    // after the command that passed it has returned.
    static MenuCaixaTelaVenda m;
    return m;
}

// The class name is plain ASCII and is read as Latin-1; the caption has accents and must be read
// as UTF-8. Read as Latin-1, the two bytes of the "ç" in "Consultar preço" would show as "preÃ§o".
void AbrirFormTelaVenda(const char* classe, const char* legenda)
{
    shell::AbrirForm(QString::fromLatin1(classe), shell::vUserControl(), QString::fromUtf8(legenda), {}, true);
}


}  // namespace

// ---- the menu ----

const std::vector<ComandoTela>& ComandosTelaVenda()
{
    // Built once, at the first call, and never changed, so pointers to its rows stay valid for the
    // whole run. The lambdas capture nothing, which is what lets them be stored as the plain
    // function pointer `acao`: whatever a command needs must be reached through the screen it
    // receives. The component name is the key Executar looks for and also the right's name, so
    // renaming one changes both. The item commands repeat that name in their call to ComandoItem,
    // and the two must be kept equal.
    static const std::vector<ComandoTela> c = {
        {"SolicitaoFarmciaPopular1", "Solicitação &farmácia popular", "F1", true,
         [](TFrmInclusaoVendas& f) {
             // The hook is looked up each time the command runs, not when the table is built, so
             // it may be installed later. It is tested first because it may be unset.
             if (FarmaciaPopularTela().solicitar) FarmaciaPopularTela().solicitar(f);
             else Indisponivel(f);
         }},
        {"PuxarCondicionais", "Puxar &condicionais", "F4", true,
         [](TFrmInclusaoVendas& f) { f.PuxarCondicionais(); }},
        {"PuxarOrcamentos", "Puxar &orçamentos", "F5", true, [](TFrmInclusaoVendas& f) { f.PuxarOrcamentos(); }},
        {"PuxarOrdensdeServicos", "Puxar ordens de &serviços", "F7", true,
         [](TFrmInclusaoVendas& f) { f.PuxarOrdensServico(); }},
        {"PMConsultarlimite", "Consultar &limite", "Shift+F1", true,
         [](TFrmInclusaoVendas& f) { f.ConsultarLimite(); }},
        {"PMConsultaSPC", "Consultar S&PC", "Shift+F2", true,
         [](TFrmInclusaoVendas& f) { f.ConsultarSPC(); }},
        {"PMObservacoes", "O&bservações", "Shift+F3", true,
         [](TFrmInclusaoVendas& f) {
             // The dialog lives on the stack and is gone when the lambda ends, so whoever shows it
             // must finish with it before returning. Having the screen as parent does not free it
             // twice: it is destroyed first and leaves its parent's list of children.
             TFrmInclusaoVendasObs d(f.Venda(), &f);
             // The screen's own way of showing dialogs goes first. Calling an empty std::function
             // throws, hence the test; without one, exec blocks here until the dialog is closed.
             if (f.abrirDialogo) f.abrirDialogo(d);
             else d.exec();
         }},
        {"Excluirpelonumerodoitem1", "Excluir", "Ctrl+F1", true,
         [](TFrmInclusaoVendas& f) { f.ComandoItem(QStringLiteral("Excluirpelonumerodoitem1")); }},
        {"Excluirultimoitem1", "Excluir último item", "Ctrl+F2", true,
         [](TFrmInclusaoVendas& f) { f.ComandoItem(QStringLiteral("Excluirultimoitem1")); }},
        {"Aplicardescontopelo1", "Aplicar desconto", "Ctrl+F3", true,
         [](TFrmInclusaoVendas& f) { f.ComandoItem(QStringLiteral("Aplicardescontopelo1")); }},
        {"Aplicardescontounitrio1", "Aplicar desconto no último item", "Ctrl+F4", true,
         [](TFrmInclusaoVendas& f) { f.ComandoItem(QStringLiteral("Aplicardescontounitrio1")); }},
        {"Alterarvalortotal1", "Alterar valor total", "Ctrl+F5", true,
         [](TFrmInclusaoVendas& f) { f.ComandoItem(QStringLiteral("Alterarvalortotal1")); }},
        {"Alterarvalortotaldoltimoitem1", "Alterar valor total do último item", "Ctrl+F6", true,
         [](TFrmInclusaoVendas& f) { f.ComandoItem(QStringLiteral("Alterarvalortotaldoltimoitem1")); }},
        {"Alterarvalorunitrio1", "Alterar valor unitário", "Ctrl+F7", true,
         [](TFrmInclusaoVendas& f) { f.ComandoItem(QStringLiteral("Alterarvalorunitrio1")); }},
        {"Alterarvalorunitriodoltimoitem1", "Alterar valor unitário do último item", "Ctrl+F8", true,
         [](TFrmInclusaoVendas& f) { f.ComandoItem(QStringLiteral("Alterarvalorunitriodoltimoitem1")); }},
        {"Alterarquantidade1", "Alterar quantidade", "Ctrl+F9", true,
         [](TFrmInclusaoVendas& f) { f.ComandoItem(QStringLiteral("Alterarquantidade1")); }},
        {"Alterarquantidadedoltimoitem1", "Alterar quantidade do último item", "Ctrl+F10", true,
         [](TFrmInclusaoVendas& f) { f.ComandoItem(QStringLiteral("Alterarquantidadedoltimoitem1")); }},
        {"Consultarpreo1", "Consultar preço", "Ctrl+F11", true,
         [](TFrmInclusaoVendas&) { AbrirFormTelaVenda("TFrmConsultaPrecoProdutos", "Consultar preço"); }},
        {"Ativarpreogelado1", "Ativar preço gelado", "Ctrl+F12", true,
         [](TFrmInclusaoVendas& f) { f.Venda().precoGelado = true; }},
        {"Selecionarcliente1", "Selecionar cliente", "Alt+F1", true,
         [](TFrmInclusaoVendas& f) { f.PesquisarCliente(); }},
        {"Alterartipodavenda1", "Alterar tipo da venda", "Alt+F2", true,
         [](TFrmInclusaoVendas& f) { f.AlterarTipoVenda(); }},
        {"Cancel1", "Cancelar venda atual", "Alt+F3", true, [](TFrmInclusaoVendas& f) { f.CancelarVenda(); }},
        {"PMSair", "Sai&r", "Alt+F4", true, [](TFrmInclusaoVendas& f) { f.close(); }},
        {"Reimprimirltimavenda1", "Reimprimir última venda", "Alt+F5", true,
         [](TFrmInclusaoVendas& f) {
             // Read from the screen at the moment of the command, so it can be assigned at any
             // time after the screen is built.
             if (f.reimprimirUltimaVenda) f.reimprimirUltimaVenda(f);
             else Indisponivel(f);
         }},
        {"Abrirgaveta1", "Abrir gaveta", "Alt+F6", true,
         [](TFrmInclusaoVendas& f) { UFuncoesCaixa::AbrirGavetaCaixa(f.Venda().Banco()); }},
        {"Suspendercaixa1", "Suspender", "Alt+F7", true, [](TFrmInclusaoVendas& f) { f.Suspender(); }},
        {"Sangria1", "Sangria ", "Alt+F8", true,
         [](TFrmInclusaoVendas& f) { UFuncoesCaixa::AbrirSangriaCaixa(MenuCaixaDaTela(), f.Venda().Banco(), true); }},
        {"Suprimento1", "Suprimento", "Alt+F9", true,
         [](TFrmInclusaoVendas& f) {
             // Works on the open sale's own connection, as the other cash commands do. The menu
             // object passed along is what makes the form come up in front of the sale.
             UFuncoesCaixa::AbrirSuprimentoCaixa(MenuCaixaDaTela(), f.Venda().Banco(), true);
         }},
        {"Recebimentodecontas1", "Recebimento de contas", "Alt+F10", true,
         [](TFrmInclusaoVendas& f) {
             // The state of the cash register is asked before the form is opened; on a false
             // answer the command ends here and the sale stays as it was.
             if (UFuncoesCaixa::StatusCaixaOk(false, true, f.Venda().Banco()))
                 AbrirFormTelaVenda("TFrmRecebimentoConta", "Recebimento de contas");
         }},
        {"Fechamentodecaixa1", "Fechamento", "Alt+F11", true,
         [](TFrmInclusaoVendas& f) { UFuncoesCaixa::AbrirFechamentoCaixa(MenuCaixaDaTela(), f.Venda().Banco()); }},
    };
    return c;
}

namespace {

// A look-up of the screen: table keyed by "codigo", searched by a column.
shell::ConfigPesquisa PesquisaDaTela(const char* tabela, const char* titulo, const char* colunas,
                                     std::initializer_list<const char*> descricoes, const char* coluna, const char* nome,
                                     const char* filtro = "1 = 1")
{
    // Fills what the look-ups have in common. The kind of search (`tipo`) is left at its default,
    // so a look-up that needs another sets it on the returned value.
    shell::ConfigPesquisa c;
    c.tabela = QString::fromLatin1(tabela);
    c.chave = QStringLiteral("codigo");
    c.titulo = QString::fromUtf8(titulo);
    // "1 = 1" is true for every row: a look-up with nothing to restrict still carries a complete
    // condition, never an empty one.
    c.filtro = QString::fromLatin1(filtro);
    c.colunas = QString::fromLatin1(colunas);
    // Captions pair with `colunas` by position, so both lists need the same length and order. For
    // the sellers, "nome, codigo" goes with "Nome", "Código"; adding a column without its caption
    // would shift the ones after it.
    for (const char* d : descricoes) c.descricoes << QString::fromUtf8(d);
    c.colunaPesquisa = QString::fromLatin1(coluna);
    c.nome = QString::fromLatin1(nome);
    return c;
}

}  // namespace

// `simples` changes two things together: true searches by "nome" with the simple kind, false by
// "fantasia" with the advanced kind. The columns and the filter are the same in both.
shell::ConfigPesquisa PesquisaClientesVenda(bool simples)
{
    // The filter keeps inactive customers out of the list, whichever kind of search is used.
    shell::ConfigPesquisa c = PesquisaDaTela(
        "clientes", "Pesquisa De Clientes", "nome, fantasia, codigo, credito, spc, apelido, credito_compra, obs",
        {"Nome", "Fantasia", "Código", "Credito", "SPC", "Apelido", "Credito Compra", "OBS"},
        simples ? "nome" : "fantasia", "FrmInclusaoVendasPesquisaDados1", "ATIVO = TRUE AND 1 = 1");
    c.tipo = simples ? shell::TPesquisaDadosTipoPesquisa::pdSimples : shell::TPesquisaDadosTipoPesquisa::pdAvancada;
    return c;
}

// Passes no filter, so the default condition applies and every row of the table can be found.
shell::ConfigPesquisa PesquisaVendedoresVenda()
{
    return PesquisaDaTela("vendedores", "Pesquisa De Vendedores", "nome, codigo", {"Nome", "Código"}, "nome",
                          "FrmInclusaoVendasPesquisaDados2");
}

// The state stands beside the crm because the same number can exist in two states; the name alone
// may not tell two doctors apart either.
shell::ConfigPesquisa PesquisaMedicosVenda()
{
    return PesquisaDaTela("medicos", "Pesquisa De Médicos", "nome, codigo, crm, uf", {"Nome", "Código", "CRM", "UF"},
                          "nome", "FrmInclusaoVendasPesquisaMedico");
}

shell::ConfigPesquisa PesquisaVeiculosVenda()
{
    // The plate comes first and is the column searched, while the row's key is still "codigo", as
    // in the other look-ups.
    shell::ConfigPesquisa c =
        PesquisaDaTela("veiculos", "Pesquisa De Veiculos", "placa, codigo, marca, modelo, km, frota, codigo_cliente, nome_cliente",
                       {"Placa", "Código", "Marca", "Modelo", "KM", "Frota", "Código Cliente", "Cliente"}, "placa",
                       "PesquisaDadosVeiculo");
    c.tipo = shell::TPesquisaDadosTipoPesquisa::pdAvancada;
    return c;
}

shell::ConfigPesquisa PesquisaMecanicosVenda(const QString& titulo)
{
    // The title is left empty here because the helper takes a literal, while this one arrives as a
    // QString at run time.
    shell::ConfigPesquisa c =
        PesquisaDaTela("mecanico", "", "nome, codigo, comissao", {"Nome", "Código", "Comissão"}, "nome", "PesquisaMecanico");
    // Must come after the helper's call, which has just set an empty title.
    c.titulo = titulo;
    return c;
}

shell::ConfigPesquisa PesquisaDadosOtica()
{
    // Orders are searched by the customer's name, so one customer can bring several rows; the code
    // in the second column tells them apart.
    return PesquisaDaTela("os", "Pesquisa De Ordens de Serviço", "nome_cliente, codigo", {"Cliente", "Código"},
                          "nome_cliente", "PesquisaDadosOtica");
}

shell::ConfigPesquisa PesquisaServicosVenda()
{
    return PesquisaDaTela("servicos", "Pesquisa De Serviços", "nome, codigo, valor", {"Nome", "Código", "Valor"}, "nome",
                          "FrmInclusaoVendasPesquisaServico");
}

}  // namespace TelaVenda
