#pragma once
// "Controle de Hospedagem": one button per room row (its name and number, its picture the room's
// state), the rooms reserved for today marked on every refresh; a click opens the room's stay. The
// stay window: guest, receptionist, check-in and check-out, the lodging service and its daily rate,
// notes, each written over the version it was read with (nights and totals recomputed); the
// consumption typed by code in the grid (F2, F3); the advance; Alt+P hands the room to payment; Esc
// closes by the stay's closing rule. A guest typed checks the room in at once; a room with no guest
// and a reservation for today takes it up when the desk says so (guest, dates, advance); Alt+P
// stores the room occupied before the sale opens.

#include "orders/hotel/apartamentos.h"
#include "orders/tables/itens_mesa.h"

#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QDialog>
#include <QSqlDatabase>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <optional>

class QButtonGroup;
class QComboBox;
class QDateEdit;
class QFont;
class QFormLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTimeEdit;
class QTimer;
class QToolButton;

namespace funcoes {
class EditorValor;
}

namespace orders::ui {

// A room state's colour, one for the map's pictures and the reservations calendar alike.
QColor CorEstadoQuarto(int status);

class RefrescoAdiado;

class FrmApartamentos : public QWidget {
    Q_OBJECT
public:
    struct Servicos {
        std::function<bool(int numero)> abrirEstadia;  // modal; true: handed to payment
        std::function<void(int numero)> abrirVenda;
        std::function<QDate()> hoje;
    };
    FrmApartamentos(QSqlDatabase db, Servicos servicos, QWidget* parent = nullptr);

    void Atualizar();
    QToolButton* Botao(int numero) const;
    int StatusMostrado(int numero) const;
    QTimer* timer = nullptr;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void abrir(int numero);

    QSqlDatabase db_;
    Servicos s_;
    QWidget* conteudo_ = nullptr;
    std::map<int, QToolButton*> botoes_;
};

class FrmEstadia : public QDialog {
    Q_OBJECT
public:
    struct Servicos {
        std::function<QDate()> hoje;
        // The advance's amount and kind; nullopt when refused. By default the window's own fields
        // ("Valor do Adiantamento", "Forma de Pagto do Adiantamento").
        std::function<std::optional<std::pair<Currency, hotel::FormaAdiantamento>>()> perguntarAdiantamento;
        int turno = 1;
        // The transfer's target room, 0 when cancelled.
        std::function<int(int origem)> transferir;
        // The product search (F6 in the consumption): the chosen code, nullopt when cancelled.
        std::function<std::optional<QString>(QWidget*)> pesquisarProduto;
        // F6 on the guest's code and on the service's code: the chosen code, nullopt when cancelled.
        std::function<std::optional<QString>()> pesquisarCliente, pesquisarServico;
    };
    FrmEstadia(QSqlDatabase db, int numero, Servicos servicos, QWidget* parent = nullptr);

    bool Pagar() const { return pagar_; }
    const hotel::Estadia& Estadia() const { return e_; }
    void Incluir();
    void PesquisarProduto();
    void Excluir();
    void Adiantamento();
    void Pagamento();
    void Transferir();
    int TransferidoPara() const { return transferidoPara_; }

    QLabel* apartamento = nullptr;
    QLineEdit* codigoCliente = nullptr;
    QLabel* nomeCliente = nullptr;
    QComboBox* recepcionista = nullptr;
    QDateEdit* entrada = nullptr;
    QTimeEdit* horaEntrada = nullptr;  // "Hora Check-in"
    QDateEdit* saida = nullptr;
    QLineEdit* codigoServico = nullptr;
    QLabel* nomeServico = nullptr;
    QLineEdit* valorServico = nullptr;
    QLineEdit* obs = nullptr;
    QLabel* diarias = nullptr;
    QLabel* total = nullptr;
    QLabel* credito = nullptr;
    funcoes::EditorValor* adiantamento = nullptr;  // "Valor do Adiantamento"
    QButtonGroup* formaPagto = nullptr;            // 0 "Dinheiro", 1 "Deposito", 2 "Cartão"
    QPushButton* registrarAdiantamento = nullptr;
    QTableWidget* grade = nullptr;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void reject() override;

private:
    // the window's outline: the services completed, the record, the totals, the buttons, the grid,
    // the fields' connections, then the stay read
    void completarServicos();
    QFormLayout* montarFicha();
    QHBoxLayout* montarTotais(const QFont& grande);
    QHBoxLayout* montarBotoes();
    QTableWidget* montarGrade();
    void ligarCampos();
    void abrirEstadia();
    void mostrar();
    void mostrarItens();
    bool gravar(const std::function<void(hotel::Estadia&)>& mudar);
    void celulaEditada(int linha, int coluna);
    // What the consumption's cell being edited holds is taken (and its line written) before a command.
    void confirmarEdicao();
    QTime horaMostrada() const;
    void PesquisarCodigo(QLineEdit* campo, const std::function<std::optional<QString>()>& pesquisar);

    QSqlDatabase db_;
    int numero_;
    Servicos s_;
    hotel::Estadia e_;
    std::unique_ptr<mesas::ItensMesa> itens_;
    RefrescoAdiado* refresco_ = nullptr;
    bool pagar_ = false;
    int transferidoPara_ = 0;
    bool mostrando_ = false;
};

// The stay of the room, modal; true when it was handed to payment.
bool AbrirEstadiaModal(QSqlDatabase db, int numero);
void AbrirVendaApartamento(int numero);
void RegistrarFormularioApartamentos(std::function<QSqlDatabase()> conexao, int estacao);

}  // namespace orders::ui
