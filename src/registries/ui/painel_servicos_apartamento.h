#pragma once
// "Serviços vinculados a esse apartamentos" on the room registry's page: the room's linked services
// in a grid ("Código", "Nome Serviço", "Valor"), a code typed or found (F6, "Pesquisa De Serviços")
// linking that service, a new line and the removal of the current one; it follows the room shown.

#include <QGroupBox>
#include <QSqlDatabase>

#include <functional>
#include <optional>
#include <vector>

class QTableWidget;
class QToolButton;

namespace registries {

class PainelServicosApartamento : public QGroupBox {
    Q_OBJECT
public:
    PainelServicosApartamento(QSqlDatabase db, QWidget* parent = nullptr);

    // The room shown (0: none, the list emptied).
    void Carregar(int apartamento, const QString& nome);
    void Inserir();
    void Deletar();
    void Pesquisar();
    // F6 on a code: the chosen service's code; by default "Pesquisa De Serviços".
    std::function<std::optional<int>()> pesquisarServico;

    QTableWidget* grade = nullptr;
    QToolButton *inserir = nullptr, *deletar = nullptr;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void codigoDigitado(int linha);
    void mostrar();

    QSqlDatabase db_;
    int apartamento_ = 0;
    QString nome_;
    std::vector<int> pks_;  // the lines' keys (0: a new line not yet written)
    bool mostrando_ = false;
};

}  // namespace registries
