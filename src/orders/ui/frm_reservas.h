#pragma once
// "Mapa de Reservas": rooms by days, every night painted free, occupied or reserved from one read of
// the period; a click on a night opens "Reservar Apartamento" (a new reservation, the stay that holds
// the night, or the reservation to cancel), a click on a room's title opens its stay and, when the
// stay asks for it, the sale. "Transferir Apartamento" moves a stay to a free room.

#include "orders/hotel/reservas.h"

#include "shell/ui/editor_valor.h"

#include <QDate>
#include <QDialog>
#include <QSqlDatabase>
#include <QWidget>

#include <functional>
#include <optional>
#include <utility>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace orders::ui {

class FrmReservaApartamento : public QDialog {
    Q_OBJECT
public:
    struct Servicos {
        std::function<std::optional<QString>(QWidget* pai)> pesquisarCliente;  // the chosen code
        int turno = 1;
    };
    // The night clicked: a reservation holding it is shown for cancelling, else the occupied stay
    // covering it (check-out day included) is shown read-only, else a new reservation from it.
    FrmReservaApartamento(QSqlDatabase db, const hotel::QuartoCalendario& quarto, const QDate& noite, Servicos s,
                          QWidget* parent = nullptr);

    void Confirmar();
    void ExcluirReserva();
    void PesquisarCliente();

    QLabel* lblApartamento = nullptr;
    QDateEdit* de = nullptr;
    QDateEdit* ate = nullptr;
    QLineEdit* codigoCliente = nullptr;
    QLabel* nomeCliente = nullptr;
    funcoes::EditorValor* adiantamento = nullptr;
    QRadioButton* dinheiro = nullptr;
    QRadioButton* deposito = nullptr;
    QRadioButton* cartao = nullptr;
    QPushButton* confirmar = nullptr;
    QPushButton* excluir = nullptr;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    bool clienteDigitado();
    void confirmarReserva();

    QSqlDatabase db_;
    int numero_ = 0;
    Servicos s_;
    std::optional<hotel::Reserva> reserva_;
};

class FrmControleReservas : public QWidget {
    Q_OBJECT
public:
    struct Servicos {
        std::function<QDate()> hoje;
        std::function<void(const hotel::QuartoCalendario&, const QDate& noite)> abrirReserva;  // modal
        std::function<bool(int numero)> abrirEstadia;  // modal; true: handed to payment
        std::function<void(int numero)> abrirVenda;
    };
    FrmControleReservas(QSqlDatabase db, Servicos s, QWidget* parent = nullptr);

    void Desenhar();
    void ClicarNoite(int linha, int coluna);
    void ClicarQuarto(int linha);
    // The painting of a cell as drawn (rows and columns from 0, the titles in the headers).
    hotel::Pintura Pintado(int linha, int coluna) const;
    const hotel::DadosCalendario& Dados() const { return dados_; }

    QDateEdit* de = nullptr;
    QDateEdit* ate = nullptr;
    QTableWidget* grade = nullptr;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    QSqlDatabase db_;
    Servicos s_;
    hotel::DadosCalendario dados_;
    std::pair<QDate, QDate> periodoTratado_;
};

class FrmTransferenciaApartamento : public QDialog {
    Q_OBJECT
public:
    // `lido`: the stay the window asking for the move shows (refused when closed elsewhere since).
    FrmTransferenciaApartamento(QSqlDatabase db, int origem, QWidget* parent = nullptr,
                                std::optional<hotel::Estadia> lido = std::nullopt);
    void Transferir();
    int Destino() const { return destino_; }

    QComboBox* destino = nullptr;

private:
    QSqlDatabase db_;
    int origem_;
    std::optional<hotel::Estadia> lido_;
    int destino_ = 0;
};

void RegistrarFormularioReservas(std::function<QSqlDatabase()> conexao);

}  // namespace orders::ui
