#pragma once
// The windows of the sale maintenance: the list of a period's sales with its commands (reprint,
// preview, reversal, duplicate, notes, especificações, the fiscal conversion's checks, the export,
// products), the items window of one sale where products are returned and returns reversed, and
// the refund split. Thin: they bind fields, call the headless rules and show their messages.

#include "platform/acesso/controle_acesso.h"
#include "sales/maintenance/devolucao.h"
#include "sales/maintenance/itens_abertos.h"
#include "sales/maintenance/pagamento_lancado.h"
#include "sales/maintenance/servicos_entregues.h"
#include "sales/maintenance/lista_vendas.h"

#include <QAbstractTableModel>
#include <QDialog>
#include <QSqlDatabase>
#include <QWidget>

#include <functional>
#include <map>
#include <optional>

class QDateEdit;
class QPushButton;
class QTableView;
class QAction;
class QComboBox;
class QKeyEvent;
class QFormLayout;
class QLabel;
class QLineEdit;

namespace funcoes {
class EditorValor;
}

namespace UFuncoesVendas {

// Rows of a query shown by column, with the colours a rule gives each row.
class ModeloRegistros : public QAbstractTableModel {
public:
    struct Coluna {
        QString campo, titulo;
        enum { Texto, Dinheiro, Quantidade, Data } tipo = Texto;
        bool editavel = false;
    };
    ModeloRegistros(std::vector<Coluna> colunas, QObject* parent = nullptr);
    void Definir(std::vector<Registro> linhas);
    const Registro* Linha(int i) const;
    int rowCount(const QModelIndex& = {}) const override { return int(linhas_.size()); }
    int columnCount(const QModelIndex& = {}) const override { return int(colunas_.size()); }
    QVariant data(const QModelIndex& i, int role) const override;
    QVariant headerData(int s, Qt::Orientation o, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& i) const override;
    bool setData(const QModelIndex& i, const QVariant& v, int role) override;

    std::function<CorVenda(const Registro&)> cor;
    std::function<bool(const Registro&, int coluna)> podeEditar;
    std::function<void(const Registro&, int coluna, const QString& texto)> editado;
    // Roles a window adds to a cell (a hint, an icon); an invalid value leaves the cell as it is.
    std::function<QVariant(const Registro&, int coluna, int role)> extra;

private:
    std::vector<Coluna> colunas_;
    std::vector<Registro> linhas_;
};

// The refund split ("Sangria De Caixa"): cash, good and post-dated cheques over the refund.
class TFrmManutencaoVendas5 : public QDialog {
    Q_OBJECT
public:
    TFrmManutencaoVendas5(Currency total, const QString& historico, QWidget* parent = nullptr);
    funcoes::EditorValor *dinheiro, *chequeBom, *chequePre;
    void ConfirmarClick();
    DivisaoReembolso Divisao() const;

private:
    Currency total_;
};

// The attendant of the windows: message boxes, the shared customer search, the refund split
// dialog and the price-table picker.
class AtendenteJanela : public AtendenteDevolucao, public AtendenteItens {
public:
    AtendenteJanela(QWidget* janela, QSqlDatabase db) : janela_(janela), db_(db) { usarInterlocutor(platform::caixas()); }
    std::optional<std::pair<int, QString>> OutroCliente() override;
    std::optional<DivisaoReembolso> Reembolso(Currency total, const QString& historico) override;
    std::optional<PrecoTabela> EscolherTabelaPreco(const pesquisa::Consulta& c) override;

private:
    QWidget* janela_;
    QSqlDatabase db_;
};

// The "Código" cell's editor: digits only, 13 at most; while it is open the status names F6.
class EditorCodigoItem;

// "Inclusão De Vendas - Pagto": the payment of a sale of the list, changed only while it is not
// posted and written when confirmed.
class TFrmManutencaoVendas3 : public QDialog {
    Q_OBJECT
public:
    TFrmManutencaoVendas3(PagamentoLancado pagamento, QWidget* parent = nullptr);
    void ConfirmarClick();
    // The sale's slip settings, only shown.
    void ConfiguraBoletoClick();
    QPushButton* configuraBoleto;
    // The pre-dated cheques and the holder dialog of the chosen one.
    void CadastrarChequeClick();
    QTableView* gradeCheques;
    ModeloRegistros* modeloCheques;
    QPushButton* cadastrarCheque;
    PagamentoLancado& Pagamento() { return pag_; }
    std::map<QString, funcoes::EditorValor*> valores;  // by column
    funcoes::EditorValor *desconto, *juros, *total;
    QLabel *rotuloTroco, *troco, *totalRecebeCartao;
    QComboBox *tipoCartao, *bandeiraCartao, *tipoCartaoCredito, *listaParcelas, *listaParcelasCheque;
    QLineEdit* parcelasCartao;
    QPushButton* confirmar;
    bool continuarVenda = false;

private:
    void mostrar();
    void cartaoMudou();
    PagamentoLancado pag_;
    QFormLayout* cartao_ = nullptr;
};

// "Manutenção Vendas - Serviços": the services of a sale followed to delivery, with the seller who
// hands them over; a state and a delivered quantity change only once a seller is chosen.
class TFrmManutencaoVendas4 : public QDialog {
    Q_OBJECT
public:
    TFrmManutencaoVendas4(QSqlDatabase db, const ContextoServicos& contexto, bool comSituacao, QWidget* parent = nullptr);
    void Recarregar();
    void VendedorDigitado();
    void SituacaoEscolhida(int codigo);
    // A sale not posted yet: a new row, its "Código" cell opened; the current row deleted after the question.
    void IncluirClick();
    void ExcluirClick();
    // F6: the services look-up in the "Código" cell, the sellers' in the seller field.
    void PesquisarServico();
    void PesquisarVendedor();
    QLineEdit* codigoVendedor;
    QLabel* vendedor;
    QComboBox* situacao;
    QTableView* grade;
    ModeloRegistros* modelo;
    QPushButton* incluir;
    QPushButton* excluir;
    const ContextoServicos& Contexto() const { return contexto_; }
    // Esc and the close button: the closing checks first.
    void reject() override;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    const LinhaServico* atual() const;
    void atualizar();
    void servicoDigitado(qint64 pk, const QString& codigo);
    void editarCelula(qint64 pk, int coluna);
    QSqlDatabase db_;
    ContextoServicos contexto_;
    std::vector<LinhaServico> servicos_;
    bool comVendedor_ = false;
    bool aberta_ = false;  // the sale is not posted: its rows may be added, deleted and changed
};

// The lot or size lines of one item ("Entrada Produtos Lote" / "Entrada Produtos Grade"). On a
// posted sale only "QTD Dev." is typed, line by line; the marks stay in the window's marks until
// the return posts them. On a sale not posted the lines are added (Incluir, then Salvar or
// Abandonar) and deleted (Excluir). A returned item is read-only.
class DialogoLinhasItem : public QDialog {
    Q_OBJECT
public:
    enum Tipo { Lote, Grade };
    DialogoLinhasItem(Tipo tipo, QSqlDatabase db, const Registro& item, bool lancada, MarcasDevolucao& marcas,
                      QWidget* parent = nullptr);
    QTableView* linhas;
    ModeloRegistros* modelo;
    QLineEdit* qtdDevolvida;  // "QTD Dev." of the current line
    QPushButton *incluir, *excluir, *salvar, *abandonar;
    // the new line's editors: size and colour, or the lot; and its quantity
    QComboBox *tamanho = nullptr, *cor = nullptr, *lote = nullptr;
    QLineEdit* qtd;
    const std::vector<Registro>& Linhas() const { return linhas_; }
    void IncluirClick();
    void SalvarClick();
    void AbandonarClick();
    void ExcluirClick();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void mostrar();
    void marcarAtual();
    void trocarBotoes();
    Tipo tipo_;
    QSqlDatabase db_;
    qint64 item_ = 0;
    MarcasDevolucao& marcas_;
    std::vector<Registro> linhas_;
};

class TFrmManutencaoVendasProdutoGrade : public DialogoLinhasItem {
public:
    TFrmManutencaoVendasProdutoGrade(QSqlDatabase db, const Registro& item, bool lancada, MarcasDevolucao& marcas,
                                     QWidget* parent = nullptr)
        : DialogoLinhasItem(Grade, db, item, lancada, marcas, parent)
    {
    }
};

class TFrmManutencaoVendasProdutoLote : public DialogoLinhasItem {
public:
    TFrmManutencaoVendasProdutoLote(QSqlDatabase db, const Registro& item, bool lancada, MarcasDevolucao& marcas,
                                    QWidget* parent = nullptr)
        : DialogoLinhasItem(Lote, db, item, lancada, marcas, parent)
    {
    }
};

// The items of one sale. What the user marks to return (in the grid, the F7 prompt, the lot and
// size dialogs) is held here and handed to the return: nothing is written before it posts. On a
// sale not posted the code, price and quantity cells correct the items, each change written at once.
class TFrmManutencaoVendas2 : public QDialog {
    Q_OBJECT
public:
    TFrmManutencaoVendas2(QSqlDatabase db, int numero, int estacao, const QString& usuario, QWidget* parent = nullptr);
    void Recarregar();
    void DevolucaoClick();      // F7: the quantity of the current item, then the return of that item
    void DevolverTodosClick();
    void EstornaDevolucaoClick();  // F8
    void ImprimeDevolucaoClick();
    void GradeClick();  // F5
    void LoteClick();   // F4
    // F6 or the code cell's look-up: "Pesquisa De Produtos" for the current item.
    void PesquisarProduto();
    void done(int r) override;
    QTableView* grade;
    QLabel* status;
    QPushButton *botaoGrade, *botaoLote, *devolucao, *estornaDevolucao, *imprimeDevolucao, *devolverTodos;
    ModeloRegistros* modelo;
    // Tests replace the user's side.
    AtendenteDevolucao* atendente = nullptr;
    AtendenteItens* atendenteItens = nullptr;
    const MarcasDevolucao& Marcas() const { return marcas_; }

private:
    void atualizarBotoes();
    void celulaEditada(const Registro& r, int coluna, const QString& texto);
    void editarCelula(qint64 pk, int coluna);
    void devolver(MarcasDevolucao marcas);
    void abrirLinhas(DialogoLinhasItem::Tipo tipo);
    const Registro* atual() const;
    QSqlDatabase db_;
    int numero_, estacao_;
    QString usuario_;
    QString lancado_;
    AtendenteJanela padrao_;
    MarcasDevolucao marcas_;
    ParametrosItensAbertos parametros_;
    EditorCodigoItem* editorCodigo_ = nullptr;
};

class TFrmManutencaoVendas : public QWidget {
    Q_OBJECT
public:
    TFrmManutencaoVendas(QSqlDatabase db, int estacao, QWidget* parent = nullptr);
    void Carregar();                     // the period of the two dates
    Q_INVOKABLE void ListarVenda(int numero);  // one sale alone (the protocol search hands it over)
    const Registro* Atual() const;
    void EstornarClick();
    void ImprimirClick(bool previa = false);
    void DuplicarClick();
    void ObservacoesClick();
    void EspecificacoesClick();
    void GerarFiscalClick();
    void ExcelClick();
    void ProdutosClick();
    void ServicosClick();  // F9
    void PagamentosClick();  // Alt+P
    QDateEdit *ini, *fim;
    QTableView* grade;
    ModeloRegistros* modelo;
    QPushButton *estornar, *imprimir, *pesquisar, *opcoes;
    QAction *acaoProdutos, *acaoServicos, *acaoPagamentos, *acaoDuplicar, *acaoFiscal, *acaoObservacoes;
    // "[F6] - Pesquisar": a customer's sales (the shared customer search), the sale of an item sold,
    // one sale found by any column.
    void PesquisarClientes();
    void PesquisarProdutos();
    void PesquisarVendas();
    QAction *acaoPesquisaClientes, *acaoPesquisaProdutos, *acaoPesquisaVendas;

private:
    void atualizarComandos();
    void mostrar(std::vector<Registro> linhas);
    QSqlDatabase db_;
    int estacao_;
    qint64 ultimoCfe_ = 0;
};

// The manual reversal's manager release when the station asks for it (PEDIR_SENHA_ESTORNO): the
// releasing manager's checked session for the reversal, which checks it again and writes the
// manager log (an empty session when the station asks for none); nothing when refused.
std::optional<std::optional<platform::SessaoUsuario>> LiberarEstorno(QSqlDatabase db);

// The sale screen the duplicate opens (the screen installs itself; default: nothing).
void DefinirAberturaTelaVenda(AberturaTelaVenda* tela);

// Registers "TFrmManutencaoVendas" with the main menu's form opener.
void RegistrarFormulariosManutencao(std::function<QSqlDatabase()> conexao, int estacao);

}  // namespace UFuncoesVendas
