#pragma once
// The sale screen: a thin window over the headless open sale. The cashier types or scans codes into
// the code box, the rows show in a table over the sale's items, and every command of the options
// menu is one row of a table (component, caption, shortcut, action), its right checked where it
// runs. A held Esc repeats nothing: only a fresh key press opens the payment.

#include "sales/screen/layout_tela.h"
#include "sales/screen/venda_aberta.h"

#include "shell/principal/pesquisa/pesquisa.h"

#include <QAbstractTableModel>
#include <QPointer>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QButtonGroup;
class QKeyEvent;
class QComboBox;
class QDateEdit;
class QSpinBox;
class QTabWidget;
class QTimer;
class QTableWidget;
class QVBoxLayout;
class QDialog;
class QGroupBox;
class QToolButton;
class QLabel;
class QLineEdit;
class QMdiSubWindow;
class QMenu;
class QPushButton;
class QRadioButton;
class QTableView;

namespace TelaVenda {

// The item rows as the table shows them.
class ModeloItensVenda : public QAbstractTableModel {
public:
    explicit ModeloItensVenda(VendaAberta& venda, QObject* parent = nullptr);
    int rowCount(const QModelIndex& = {}) const override;
    int columnCount(const QModelIndex& = {}) const override;
    QVariant data(const QModelIndex& i, int role) const override;
    // The length, pieces, tablets and dosage cells are typed in the grid; an empty text is 0.
    Qt::ItemFlags flags(const QModelIndex& i) const override;
    bool setData(const QModelIndex& i, const QVariant& valor, int role) override;
    QVariant headerData(int s, Qt::Orientation o, int role) const override;
    void Recarregar();
    QString legendaDesconto = QStringLiteral("Desc.UN");
    bool totalEditavel = false;  // the layout lets a typed line total set the quantity
    // The quantity, unit-price and total cells edit once their menu command was used.
    QSet<QString> colunasLiberadas;

private:
    VendaAberta& venda_;
};

// One entry of the options menu.
struct ComandoTela {
    const char* componente;  // the right's name
    const char* legenda;
    const char* atalho;      // QKeySequence text
    bool direito;            // asks VerificaPermissaoUsuario first
    void (*acao)(class TFrmInclusaoVendas&);
};
// The menu's rows, in menu order.
const std::vector<ComandoTela>& ComandosTelaVenda();

// The header's look-ups: the customers (advanced by "fantasia", or simple by name when the station
// asks for it) and the sellers.
shell::ConfigPesquisa PesquisaClientesVenda(bool simples);
shell::ConfigPesquisa PesquisaVendedoresVenda();
// The doctors of the programme and the optician's orders (the document's F6).
shell::ConfigPesquisa PesquisaMedicosVenda();
shell::ConfigPesquisa PesquisaDadosOtica();
shell::ConfigPesquisa PesquisaServicosVenda();
// The vehicles (by plate) and the mechanics or electricians (the title names which).
shell::ConfigPesquisa PesquisaVeiculosVenda();
shell::ConfigPesquisa PesquisaMecanicosVenda(const QString& titulo);

class TFrmPesquisaOrOsCo;

class TFrmInclusaoVendas : public QWidget {
    Q_OBJECT
public:
    explicit TFrmInclusaoVendas(QSqlDatabase db, QWidget* parent = nullptr);
    ~TFrmInclusaoVendas() override;

    // Holds the station and starts (or takes up) the sale, then brings in what the screen was opened
    // for; false when the screen cannot open. The first showing runs it when nobody did before.
    bool Iniciar();
    bool Iniciada() const { return iniciada_; }
    // Takes the origin an opener set on the window as properties ("vNumeroCondicional",
    // "vNumeroMesa" with "tipoMesa", "codigo_agenda", "numeroOrdemServico") into the fields.
    void LerOrigem();
    VendaAberta& Venda() { return *venda_; }
    QLineEdit* EditCodigoProduto() const { return codigo_; }
    QLineEdit* CodigoCliente() const { return codigoCliente_; }
    QLineEdit* CodigoVendedor() const { return codigoVendedor_; }
    QLineEdit* CpfCnpj() const { return cpfCnpj_; }
    QLabel* ImagemStatus() const { return status_; }
    QLineEdit* Documento() const { return documento_; }
    QDateEdit* Emissao() const { return emissao_; }
    QLineEdit* CodigoMedico() const { return codigoMedico_; }
    QDateEdit* DataPrescricao() const { return dataPrescricao_; }
    // The vehicle's plate, mileage, model and complement (or fleet), and the mechanic's code.
    QLineEdit* Placa() const { return placa_; }
    QLineEdit* Km() const { return km_; }
    QLineEdit* ModeloVeiculo() const { return modeloVeiculo_; }
    QLineEdit* Complemento() const { return complemento_; }
    QLineEdit* CodigoMecanico() const { return codigoMecanico_; }
    QLabel* NomeMecanico() const { return nomeMecanico_; }
    // The fiscal mode's choices ("Lançamento"), one button per mode offered, and its label.
    QButtonGroup* ModoFiscal() const { return np_; }
    QLabel* LBLancamento() const { return lancamento_; }
    QWidget* Painel(const QString& nome) const;
    // The pages of the products and services: 0 products, 1 services, 2 lot, 3 grid.
    enum PaginaTela { PaginaProdutos = 0, PaginaServicos = 1, PaginaLote = 2, PaginaGrade = 3 };
    QTabWidget* Paginas() const { return paginas_; }
    void MostrarPagina(int pagina);
    // The grid page (sizes and colours of the item under the cursor) and the lot page.
    QComboBox* Tamanho() const { return tamanho_; }
    QComboBox* Cor() const { return cor_; }
    QSpinBox* QtdGrade() const { return qtdGrade_; }
    QTableWidget* ListaGrade() const { return listaGrade_; }
    QComboBox* LoteEscolhido() const { return lote_; }
    QLineEdit* QtdLote() const { return qtdLote_; }
    QTableWidget* ListaLote() const { return listaLote_; }
    QLabel* LegendaLote() const { return legendaLote_; }
    void IncluirGradeClick();
    void IncluirLoteClick();
    // The services page: the code typed, and the rows (quantity and value typed in their cells).
    QLineEdit* CodigoServico() const { return codigoServico_; }
    QTableWidget* GridServicos() const { return servicos_; }
    QTableView* Grade() const { return grade_; }
    QMenu* PMOpcoes() const { return opcoes_; }
    // Runs a command of the menu by component name (its right first); false when refused or unknown.
    bool Executar(const QString& componente);
    // Shows, hides and captions the columns and entries by the layout.
    void AplicarLayout(const Layout& l);
    const Layout& LayoutAtual() const { return layout_; }

    // Opened for a table, room or web order: an unfinished sale is discarded without a question.
    int vNumeroMesa = 0;
    bool vPedidoWeb = false;    // vNumeroMesa is a web order (loaded at the start)
    bool vApartamento = false;  // vNumeroMesa is a hotel room (else a restaurant table)
    int vNumeroCondicional = 0;
    int codigo_agenda = 0;
    int numeroOrdemServico = 0;  // a service order to bring in once the sale has started
    // Opened on a posted sale the sale list copied into the work tables: taken up without a question.
    bool vVendaDuplicada = false;
    // SAT or NFC-e active on the station (the fiscal mode Ctrl+F offers).
    bool vSAT = false, vNFCe = false;
    // The payment command (the payment dialog and the posting); the screen's default shows the
    // payment dialog.
    std::function<void(TFrmInclusaoVendas&)> pagar;
    // The look-up window (default: the shell's); the chosen row, or nothing.
    std::function<std::optional<QSqlRecord>(const shell::ConfigPesquisa&)> pesquisar;
    // The credit analysis of a customer (default: the registry's dialog).
    std::function<void(int codigoCliente)> analisarCredito;
    // The credit bureau's query window, given the customer (the screen's default opens it).
    std::function<void(const QVariantMap& cliente)> consultarSpc;
    // Shows a modal dialog of the screen (default: exec); tests drive it instead.
    std::function<void(QDialog&)> abrirDialogo;
    // "Reimprimir última venda" (Alt+F5): the station's last sale printed again (the program sets it).
    std::function<void(TFrmInclusaoVendas&)> reimprimirUltimaVenda;
    // "Suspender" (Alt+F7): the station locked with the seller's login, the seller's name and the
    // status text (default: the shell's lock screen).
    std::function<void(const QString& login, const QString& nome, const QString& status)> suspender;
    // The product search (F6 in the code box): the chosen product's code, or nothing. Default: the
    // products' search dialog.
    std::function<std::optional<QString>()> pesquisarProduto;
    // The customer's buttons: 1 prints its card, 2 ("+") opens the customer registry on a new customer (0).
    std::function<void(int codigoCliente)> imprimirCartaoCliente;
    std::function<void(int codigoCliente)> abrirCadastroCliente;

    // Commands of the menu, also called by the keys.
    void PagtosClick();
    // The field a refused payment names (the customer's, the seller's, the mechanic's code) takes the
    // cursor once the command ends; Foco::Nenhum leaves the screen's own choice.
    void FocarRecusa(Foco foco);
    void IncluirCodigo();
    void ExcluirItemAtual();  // F3 and "[F3] - Excluir": the right of Ctrl+F1
    // A notice kept on the screen's foot and in the main window's status bar (the sale posted).
    void Informar(const QString& texto);
    // The foot names the sale just posted; once that sale is reversed elsewhere, the screen says so
    // the next time it comes forward.
    void InformarVendaLancada(int numero, const QString& texto);
    QLabel* LBAviso() const { return aviso_; }
    void ComandoItem(const QString& componente);
    void CancelarVenda();
    // Locks the station over the open sale for the chosen seller ("CAIXA SUPENSO").
    void Suspender();
    void PuxarOrcamentos();
    // F4: the conditional the screen was opened for, else (when the shop asks) the one chosen in
    // "Pesquisa De Condicional", else every open one of the customer.
    void PuxarCondicionais();
    void PuxarOrdensServico();
    void AlterarTipoVenda();
    void Atualizar();
    // F6 in the customer or seller code (the menu's "Selecionar cliente" too).
    void PesquisarCliente();
    void PesquisarVendedor();
    // Shift+F1: the customer's credit analysis.
    void ConsultarLimite();
    // Shift+F2: the customer asked of the credit bureau.
    void ConsultarSPC();
    // The customer code's buttons: 0 searches, 1 the card ("?"), 2 the registry.
    void BotaoCliente(int botao);
    // F6 in the code box: the chosen product entered as if typed.
    void PesquisarProduto();
    void PesquisarMedico();
    void PesquisarDocumento();
    // F6 in the plate (or its button) and in the mechanic's code.
    void PesquisarVeiculo();
    void PesquisarMecanico();
    void PesquisarServico();

protected:
    void showEvent(QShowEvent* e) override;
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    // After a statement failed: the connection made again when it had fallen (the program's own), and
    // the sale read again from its rows, as a write whose answer was lost may or may not have
    // happened. False (after saying why) when the server is still out of reach or the failure was
    // another.
    bool retomarAposQueda(const std::exception& e);
    // A budget or a service order pulled (`puxar`): the connection lost midway is made again and the
    // sale read from its rows, which takes out what the pull wrote, and the clerk reads that nothing
    // of the document (`documento`, "orçamento nº 6"; `feminino` for an order) came in.
    void puxarDocumento(const std::function<void()>& puxar, const QString& documento, bool feminino);
    // The service order `n` pulled so (the menu's pull and the board's export).
    void puxarOrdem(int n);
    // The constructor's steps, panel by panel in the order the screen is made (which is the order
    // Tab walks), then the answers wired to the fields.
    void montarImagens(QVBoxLayout* raiz);
    void montarCliente(QVBoxLayout* raiz);
    void montarLinhaVendedor(QVBoxLayout* raiz);
    QWidget* montarPainelDocumento();
    void montarPainelFarmacia();
    void montarVeiculo(QVBoxLayout* raiz);
    void montarLinhaCodigo(QVBoxLayout* raiz);
    void montarGradeItens();
    void montarPaginas(QVBoxLayout* raiz);
    void montarPaginaServicos();
    void montarPaginaLote();
    void montarPaginaGrade();
    void ligarPaginas();
    void montarRodape(QVBoxLayout* raiz);
    void montarMenuOpcoes();
    void ligarCabecalho();
    void ligarDocumentos();
    void ligarVeiculo();
    void ligarModos();
    void instalarFiltros();
    void ligarDialogos();

    // The documents pulled into the open sale by the origin's fields (each cleared once done).
    void puxarOrigem();
    // The options menu's command bound to the key, if any.
    QAction* comandoDaTecla(const QKeyEvent* k) const;
    // The screen made the active window again (Ctrl+A, a click, a window closed over it).
    void focarAoAtivar();
    // Where a new sale starts typing: the document box when the shop asks for it and it is on
    // screen, else the product code.
    QWidget* campoInicial() const;
    QWidget* focoRecusa_ = nullptr;

    QSqlDatabase db_;
    bool iniciada_ = false;
    bool iniciando_ = false;
    bool recusada_ = false;  // the start refused: the screen is closing
    bool origemAgendada_ = false;
    Layout layout_;
    std::unique_ptr<VendaAberta> venda_;
    std::unique_ptr<ModeloItensVenda> modelo_;
    QLineEdit* codigo_ = nullptr;
    QLineEdit* codigoCliente_ = nullptr;
    QLineEdit* codigoVendedor_ = nullptr;
    bool cabecalhoEmCurso_ = false;  // a customer's or seller's code being taken (its box takes the focus)
    QLineEdit* cpfCnpj_ = nullptr;
    QLabel* rotuloCpfCnpj_ = nullptr;
    QRadioButton* fisica_ = nullptr;
    QRadioButton* juridica_ = nullptr;
    QLabel* status_ = nullptr;
    int clienteDoStatus_ = -1;
    QLineEdit* documento_ = nullptr;
    QDateEdit* emissao_ = nullptr;
    QLineEdit* codigoMedico_ = nullptr;
    bool medicoEmCurso_ = false;  // a doctor's code being taken (its box takes the focus)
    QLabel* nomeMedico_ = nullptr;
    QDateEdit* dataPrescricao_ = nullptr;
    QButtonGroup* np_ = nullptr;
    QLabel* lancamento_ = nullptr;
    QLabel* emissaoPdv_ = nullptr;  // the compact layout's sale date and clock
    QLabel* relogioPdv_ = nullptr;
    QWidget* painelFarmacia_ = nullptr;
    // The compact layout's pictures: the left banner and the logo, the centre banner.
    QWidget* painelImagens_ = nullptr;
    QLabel *bannerEsquerdo_ = nullptr, *logo_ = nullptr, *bannerCentro_ = nullptr;
    void aplicarImagens(const ImagensTela& imagens);
    // The picture of the product just entered or clicked, over the grid's right side for a moment.
    QLabel* imagemProduto_ = nullptr;
    QTimer* ocultarImagem_ = nullptr;
    void mostrarImagemProduto(qint64 codigo);
    QWidget* painelDocumento_ = nullptr;
    QWidget* painelVeiculo_ = nullptr;
    QGroupBox* grupoVeiculo_ = nullptr;
    QGroupBox* grupoMecanico_ = nullptr;
    QLineEdit* placa_ = nullptr;
    QToolButton* pesquisaPlaca_ = nullptr;
    QLineEdit* km_ = nullptr;
    QLabel* rotuloModelo_ = nullptr;
    QLineEdit* modeloVeiculo_ = nullptr;
    QLabel* rotuloComplemento_ = nullptr;
    QLineEdit* complemento_ = nullptr;
    QLineEdit* codigoMecanico_ = nullptr;
    QLabel* nomeMecanico_ = nullptr;
    void gravarDadosVeiculo();
    void montarModoFiscal();
    void maximizarNaArea();
    QPointer<QWidget> aguardandoJanela_;  // the holder awaiting its child window
    bool maximizarAoAtivar_ = false;      // maximised once its window is active again
    QPointer<QMdiSubWindow> janelaLigada_;  // the child window whose activation focuses the code
    int vendaInformada_ = 0;                 // the posted sale the foot names
    void paginaMudou(int pagina);
    void carregarGrade();
    void carregarLote();
    void carregarServicos();
    int itemDasPaginas() const;
    QTabWidget* paginas_ = nullptr;
    int paginaAnterior_ = 0;
    int itemPaginas_ = -1;  // the item row the grid and lot pages work on
    QComboBox* tamanho_ = nullptr;
    QComboBox* cor_ = nullptr;
    QSpinBox* qtdGrade_ = nullptr;
    QTableWidget* listaGrade_ = nullptr;
    QComboBox* lote_ = nullptr;
    QLineEdit* qtdLote_ = nullptr;
    QTableWidget* listaLote_ = nullptr;
    QLabel* legendaLote_ = nullptr;
    QLineEdit* codigoServico_ = nullptr;
    QTableWidget* servicos_ = nullptr;
    bool preenchendoServicos_ = false;
    bool preenchendoLote_ = false;
    // The pulls' picker shown (abrirDialogo); the chosen document, 0 for none.
    int escolherDocumento(TFrmPesquisaOrOsCo& d);
    QTableView* grade_ = nullptr;
    QLabel* cliente_ = nullptr;
    QLabel* vendedor_ = nullptr;
    QLabel* tipo_ = nullptr;
    QLabel* total_ = nullptr;
    QLabel* ultimo_ = nullptr;
    QLabel* aviso_ = nullptr;
    QMenu* opcoes_ = nullptr;
    QPushButton* pagto_ = nullptr;
};

}  // namespace TelaVenda
