#pragma once
// The customer registry's form: the registry form over CadastroClientes, with its buttons (renewal,
// credit analysis, bureau, map, public look-up, photo, card), the embedded vehicle registry as an
// inner page and the "Financeiro" page of the customer's history.

#include "registries/clientes/clientes.h"
#include "registries/ui/formregistro.h"

class QTabWidget;
class QTableView;

namespace registries {

class ModeloGrade;

class FormCliente : public FormRegistro {
    Q_OBJECT
public:
    explicit FormCliente(QSqlDatabase db, QWidget* parent = nullptr, std::function<QDate()> hoje = {});
    ~FormCliente() override;

    CadastroClientes& Cadastro() { return *cad_; }
    FormRegistro* Veiculos() const { return veiculos_; }
    QTabWidget* Historico() const { return historico_; }
    QTableView* GradeHistorico(int aba) const;
    QLineEdit* TotalClientes() const { return total_; }

    void CalcularLimite();
    void CarregarHistorico(int aba);

protected:
    void closeEvent(QCloseEvent* ev) override;

private:
    FormCliente(std::shared_ptr<CadastroClientes> cad, QWidget* parent);
    std::shared_ptr<CadastroClientes> cad_;
    FormRegistro* veiculos_ = nullptr;
    QTabWidget* historico_ = nullptr;
    QList<ModeloGrade*> modelosHistorico_;
    QList<QTableView*> gradesHistorico_;
    QLineEdit* total_ = nullptr;
    bool entrandoVeiculos_ = false;
};

}  // namespace registries
