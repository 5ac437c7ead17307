#pragma once
// "Agenda de Compromissos": one seller's day of slots (made on first opening, under the day's lock),
// the customer and partner by code, phone, note and status typed in the grid, each change with its
// audit copy (a slot booked meanwhile by another station refused, the view read again; another
// station's change of the day shown read as it commits, once no cell is being typed); the grid's
// menu blocks a slot, moves an appointment to the new slot asked, repeats it weekly up to a date
// (asking before replacing another appointment) and shows the row's log. Rows painted by the block
// mark, the status and the studio; "Imprimir" prints a row's appointment sheet; the customer filter
// lists one customer's rows of every seller and day. A station without its agenda settings is told
// so and makes no day. Esc closes (the caller refreshes the day's reminder).

#include "orders/agenda/agenda.h"

#include <QDate>
#include <QSqlDatabase>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QCalendarWidget;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QVBoxLayout;

namespace orders::ui {

class RefrescoAdiado;

class FrmAgenda : public QWidget {
    Q_OBJECT
public:
    struct Servicos {
        int intervalo = 60, repeticoes = 1;  // the station's agenda settings
        agenda::Autor autor;
        // The repetition's final date; nullopt when cancelled.
        std::function<std::optional<QDate>()> perguntarAte;
        // The rebooking's new date and time; nullopt when cancelled.
        std::function<std::optional<std::pair<QDate, QTime>>(const agenda::LinhaAgenda&)> perguntarNovoHorario;
        // Shows the row's log (a window of its own by default).
        std::function<void(const std::vector<agenda::LinhaLog>&)> mostrarLog;
        // Opens a registry form modally (the service types' and studios' lists).
        std::function<void(const QString& classe, const QString& legenda)> abrirCadastro;
        // The customer's and partner's look-ups: the chosen code, nullopt when cancelled.
        std::function<std::optional<int>()> pesquisarCliente, pesquisarParceiro;
        // The appointment's products and services window; the sale start (true: the sale screen
        // opened for it).
        std::function<void(int codigo)> abrirProdutos;
        std::function<bool(int codigo)> iniciarVenda;
        // The appointment sheet of a row ("Imprimir"); by default on the report output.
        std::function<void(int codigo)> imprimirFicha;
        // The station has its agenda settings row: without it no day is made.
        bool configurada = true;
    };
    FrmAgenda(QSqlDatabase db, Servicos servicos, QWidget* parent = nullptr);

    void Carregar();
    // A refresh waiting for the cell being typed to close (an edit's, or another station's change).
    bool RefrescoPendente() const;
    int CodigoDaLinha(int linha) const;
    void Bloquear(int linha);
    void Remarcar(int linha);
    void Repetir(int linha);
    void MostrarLog(int linha);
    void PesquisarCliente(int linha);
    void PesquisarParceiro(int linha);
    void ProdutosServicos(int linha);
    void Vender(int linha);
    void ImprimirFicha(int linha);
    // The customer view ("Filtrar todos atendimentos cliente"): every row of the customer typed, of
    // every seller and day; an empty code goes back to the seller's day.
    void FiltrarCliente();
    // The drop-down entries of a column on a row (code, name): service types of the day, studios,
    // the row's customer's models, statuses.
    std::vector<std::pair<int, QString>> Opcoes(int linha, int coluna) const;

    QComboBox* cbfuncionario = nullptr;
    QCalendarWidget* data = nullptr;
    QTableWidget* grade = nullptr;
    QPushButton* tiposServicos = nullptr;
    QPushButton* estudios = nullptr;
    QLineEdit* codCliente = nullptr;  // the filter's customer (F6 searches)
    QLabel* nomeCliente = nullptr;
    QPushButton* limpar = nullptr;

    enum Coluna {
        CHora,
        CCodigo,
        CCliente,
        CCodParceiro,
        CParceiro,
        CTipo,
        CEstudio,
        CProdServ,
        CVenda,
        CModelo,
        CTelefone,
        CObs,
        CStatus,
        CImprimir,
        CData,  // shown in the customer view only
        CColunas
    };

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    // the window's outline: the services completed, the left column, the client filter, the grid,
    // then the connections
    void completarServicos();
    QVBoxLayout* montarEsquerda();
    QGroupBox* montarFiltroCliente();
    QTableWidget* montarGrade();
    void ligar();
    void celulaEditada(int linha, int coluna);
    void pintar(int linha, const agenda::LinhaAgenda& l);
    void legenda();

    QSqlDatabase db_;
    Servicos s_;
    std::vector<agenda::LinhaAgenda> linhas_;
    std::vector<agenda::TipoServico> tipos_;
    std::vector<std::pair<int, QString>> estudios_, status_;
    RefrescoAdiado* refresco_ = nullptr;
    bool mostrando_ = false;
    int clienteFiltro_ = 0;  // the customer view's customer; 0: the seller's day
};

// Registers TFrmAgenda; `aoFechar` runs when the window closes (the main window's reminder).
void RegistrarFormularioAgenda(std::function<QSqlDatabase()> conexao, std::function<FrmAgenda::Servicos()> servicos,
                               std::function<void()> aoFechar);

}  // namespace orders::ui
