#pragma once
// "Inclusão De Ordem de Serviço": the workshop order's entry window, thin over the order's editing
// model: the header fields, the pages "Produtos", "Serviços" (each line with its technicians) and
// "Anexos". Keys: F2 new line, F3 delete, Shift+F3 notes, F5 budget import, F6 look-up, F12 the
// options menu (notes, budget import), Alt+F finish, Esc close or finish. Beside the customer, "?"
// shows the customer's card and the debt face shows how much is overdue. A new order lives in the station's work tables; a reopened one is
// edited in its own rows.

#include "orders/service/edicao_os.h"
#include "orders/service/lancamento_os.h"

#include <QWidget>

#include <memory>
#include <optional>

class QAction;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTimeEdit;
class QToolButton;

namespace TelaVenda {
class TFrmPesquisaOrOsCo;
}
namespace shell {
struct ConfigPesquisa;
}

namespace orders::ui {

class GradeRascunho;
class PreviaTeclas;

class FrmInclusaoOS : public QWidget {
    Q_OBJECT
public:
    enum ColunaProduto { PCodigo, PNome, PUn, PQtd, PVista, PPrazo, PTotalVista, PTotalPrazo, kColunasProduto };
    enum ColunaServico { SCodigo, SNome, SQtd, SValor, STotal, kColunasServico };
    enum ColunaAnexo { ADescricao, ANome, kColunasAnexo };

    // numero 0: a new order in the station's work tables.
    FrmInclusaoOS(QSqlDatabase db, servico::SessaoOs sessao, int numero = 0, QWidget* parent = nullptr);
    ~FrmInclusaoOS() override;

    int vNumOsCarregada() const { return edicao_->Numero(); }
    servico::EdicaoOs& Edicao() { return *edicao_; }
    // Asked for the advance at the finish; by default the advance dialog.
    servico::EdicaoOs::PerguntaAdiantamento adiantamento;
    // Asked for a file to attach; by default the file dialog.
    std::function<QString()> escolherArquivo;
    // Shows the budgets' picker and gives the chosen budget (0: none); by default modal.
    std::function<int(TelaVenda::TFrmPesquisaOrOsCo&)> escolherOrcamento;
    // The look-ups of F6 (customers, sellers, vehicles, products, services); by default the look-up window.
    std::function<std::optional<QString>(const shell::ConfigPesquisa&)> pesquisar;
    // "?": shows the card of customer `codigo`; by default the registry's card.
    std::function<void(int codigo)> cartaoCliente;

    QPushButton *incluir = nullptr, *excluir = nullptr, *pagtos = nullptr, *BTNOpcoes = nullptr, *mecanicos = nullptr,
                *anexar = nullptr, *abrirAnexo = nullptr;
    QMenu* opcoes = nullptr;  // "[F12] - Opções"
    QAction *observacoes = nullptr, *importar = nullptr;
    QToolButton* consultaCliente = nullptr;  // "?"
    QLabel* ImagemStatus = nullptr;           // the debt face; its property "face" holds 1 to 4, 0 none
    QLabel* StatusBar1 = nullptr;
    QLineEdit *numero = nullptr, *codigo_cliente = nullptr, *nome_cliente = nullptr, *codigo_vendedor = nullptr,
              *nome_vendedor = nullptr, *placa_veiculo = nullptr, *km = nullptr, *modelo = nullptr,
              *total_vista = nullptr, *total_prazo = nullptr, *frota = nullptr, *codigo_mecanico = nullptr,
              *nome_mecanico = nullptr, *motivo_nao_cobrar = nullptr;
    QComboBox* cobrar_pelo_servico = nullptr;
    QWidget* PanelMecanicoVeiculo = nullptr;
    QDateEdit* data_agendada = nullptr;
    QTimeEdit* hora_agendada = nullptr;
    QComboBox* tipo_atendimento = nullptr;
    QPlainTextEdit *descricao_defeito = nullptr, *euipamentos_cliente = nullptr;
    QTabWidget* paginas = nullptr;
    GradeRascunho *produtos = nullptr, *servicos = nullptr, *anexos = nullptr;

    // A new order (0) or posted order `numero` reopened.
    void AbrirOrdem(int numero);
    void Iniciar();
    void Carregar();
    void Incluir();
    void Excluir();
    void Finalizar();
    void Mecanicos();
    void Observacoes();
    void ImportarOrcamento();
    // F6: the look-up of the field or grid that has the focus.
    void Pesquisar();
    // The vehicle search by plate (or fleet), filtered by the order's customer; true when one was picked.
    bool PesquisarVeiculo(bool porPlaca = true);
    // "?": "Código não informado !" without a customer, else the customer's card.
    void ConsultarCliente();
    // The debt face of the order's customer, when the station shows it.
    void ChecaStatusCliente();
    // F12: the options menu under its button.
    void AbrirOpcoes();

signals:
    void ordemGravada(int numero);

protected:
    void closeEvent(class QCloseEvent* e) override;

private:
    void finalizar();
    bool veiculoVisivel() const;
    void veiculoDoCliente();
    QWidget* cabecalho();
    QWidget* paginaProdutos();
    QWidget* paginaServicos();
    QWidget* paginaAnexos();
    void conectar();
    void enterAvanca();
    void dicaPesquisa();
    bool tecla(class QKeyEvent* e);
    void celulaProduto(int pk, int coluna, const QString& texto);
    void celulaServico(int pk, int coluna, const QString& texto);
    void celulaAnexo(int pk, int coluna, const QString& texto);

    QSqlDatabase db_;
    servico::SessaoOs sessao_;
    std::unique_ptr<servico::EdicaoOs> edicao_;
    PreviaTeclas* previa_ = nullptr;
    bool carregando_ = false;
    int enters_ = 0;  // the last Enter in a header field; only its move is made
};

}  // namespace orders::ui
