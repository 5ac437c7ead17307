#pragma once
// "Manutenção de Ordens de Serviço": the workshop orders of a period by status, of one customer or vehicle (the
// look-ups' filters last until the period or the status changes), coloured by status (picked up or
// closed green, cancelled red); "Alterar Status", "Imprimir" and "Abrir" on the current row.

#include "orders/service/manutencao_os.h"
#include "orders/ui/lista_manutencao.h"

#include <QSqlDatabase>

#include <functional>

class QPushButton;

namespace orders::ui {

class FrmManutencaoOS : public ListaManutencao {
    Q_OBJECT
public:
    FrmManutencaoOS(QSqlDatabase db, int estacao, const QDate& hoje, QWidget* parent = nullptr);

    QPushButton *alterarStatus = nullptr, *imprimir = nullptr, *abrir = nullptr, *cliente = nullptr, *placa = nullptr;
    // The print of an order (the desk's print routine by default).
    std::function<void(int)> imprimirOs;
    int clienteFiltro = 0, veiculoFiltro = 0;

    void Carregar() override;
    int Atual() const;

protected:
    bool Tecla(class QKeyEvent* e) override;
    void AtualizarBotoes() override;

private:
    QSqlDatabase db_;
    int estacao_;
    std::vector<servico::LinhaOs> linhas_;
};

}  // namespace orders::ui
