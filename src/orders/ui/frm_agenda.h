#pragma once
// "Agenda de Compromissos": one seller's day of slots (made on first opening, under the day's lock),
// the customer and partner by code, phone, note and status typed in the grid, each change with its
// audit copy (a slot booked meanwhile by another station refused, the view read again; another
// station's change of the day shown read as it commits, once no cell is being typed); the grid's
// menu blocks a slot, moves an appointment to the new slot asked, repeats it weekly up to a date
// (asking before replacing another appointment) and shows the row's log. Rows painted by the block
// mark, the status and the studio. Esc closes (the caller refreshes the day's reminder).

#include "orders/agenda/agenda.h"

#include <QDate>
#include <QSqlDatabase>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QCalendarWidget;
class QComboBox;
class QPushButton;
class QTableWidget;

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
    // The drop-down entries of a column on a row (code, name): service types of the day, studios,
    // the row's customer's models, statuses.
    std::vector<std::pair<int, QString>> Opcoes(int linha, int coluna) const;

    QComboBox* cbfuncionario = nullptr;
    QCalendarWidget* data = nullptr;
    QTableWidget* grade = nullptr;
    QPushButton* tiposServicos = nullptr;
    QPushButton* estudios = nullptr;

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
        CColunas
    };

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void celulaEditada(int linha, int coluna);
    void pintar(int linha, const agenda::LinhaAgenda& l);

    QSqlDatabase db_;
    Servicos s_;
    std::vector<agenda::LinhaAgenda> linhas_;
    std::vector<agenda::TipoServico> tipos_;
    std::vector<std::pair<int, QString>> estudios_, status_;
    RefrescoAdiado* refresco_ = nullptr;
    bool mostrando_ = false;
};

// Registers TFrmAgenda; `aoFechar` runs when the window closes (the main window's reminder).
void RegistrarFormularioAgenda(std::function<QSqlDatabase()> conexao, std::function<FrmAgenda::Servicos()> servicos,
                               std::function<void()> aoFechar);

}  // namespace orders::ui
