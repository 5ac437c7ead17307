#pragma once
// "Impressão de Recibo Avulso": a free receipt of an amount, a customer (looked up by code or F6),
// a date, a city and what it refers to, printed through the report output; nothing is stored.

#include <QDate>
#include <QSqlDatabase>
#include <QWidget>

#include <functional>

class QLineEdit;
class QPushButton;

namespace funcoes {
class EditorValor;
}
namespace relatorios {
class CampoCodigo;
class CampoData;
}

namespace ContasReceber {

class TFrmReciboAvulso : public QWidget {
    Q_OBJECT
public:
    explicit TFrmReciboAvulso(QSqlDatabase db, std::function<QDate()> hoje = {}, QWidget* parent = nullptr);

    relatorios::CampoCodigo* codigo_cliente;
    QLineEdit* nome_cliente;
    funcoes::EditorValor* valor;
    QLineEdit *referente, *cidade;
    relatorios::CampoData* data;
    QPushButton *imprimir, *cancelar;

    void CodigoAlterado();
    void PesquisarCliente();
    void ImprimirClick();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    QSqlDatabase db_;
};

}  // namespace ContasReceber
