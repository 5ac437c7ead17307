#pragma once
// The customer label form ("Emissão De Etiquetas De Clientes") and the barcode label dialog
// ("Impressão Etiqueta De Código De Barra"), thin over etiquetas_clientes.h and
// etiqueta_codigo_barra.h. The dialog hands its product to `enviarFila` (the label printers' queue).

#include "platform/report/saida.h"
#include "products/etiquetas/clientes/etiqueta_codigo_barra.h"
#include "products/etiquetas/clientes/etiquetas_clientes.h"

#include <QSqlDatabase>
#include <QWidget>

#include <functional>

class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QStandardItemModel;
class QTableView;

namespace etiquetas_clientes_ui {

class TFrmRelatorioEmissaoEtiquetaClientes : public QWidget {
public:
    explicit TFrmRelatorioEmissaoEtiquetaClientes(QSqlDatabase db, QWidget* parent = nullptr);

    void FiltroMudou();
    void CodigoDigitado();
    void PesquisarCliente();
    bool Carregar();
    bool Confirmar();
    // The list as the grid holds it (the "Imprimir" column as ticked).
    std::vector<etiquetas_clientes::ClienteEtiqueta> Lista() const;

    QComboBox *filtros, *mes, *departamento, *modelo;
    QLineEdit *codigo, *nome;
    QSpinBox *primeira_folha_linha, *primeira_folha_coluna;
    QDoubleSpinBox *margem_esquerda, *margem_superior;
    QPushButton *carregar, *confirmar;
    QTableView* grade;
    QStandardItemModel* lista;
    report::ConfiguracaoSaida saida;
    report::ResultadoSaida ultimo;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    QSqlDatabase db_;
    std::vector<etiquetas_clientes::ClienteEtiqueta> clientes_;
};

class TFrmImpressaoEtiquetaCodigoBarra : public QWidget {
public:
    explicit TFrmImpressaoEtiquetaCodigoBarra(QSqlDatabase db, QWidget* parent = nullptr);

    // Hands the row to the label queue; false when it could not.
    std::function<bool(const etiquetas::LinhaFila&)> enviarFila;

    void CodigoDigitado();
    void Pesquisar();
    bool Confirmar();

    QLineEdit *codigo, *produto, *QtdCopias;
    QLabel* status;
    std::optional<etiquetas_clientes::ProdutoCodigoBarra> escolhido;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    // The first show places its child window at the main window's top left corner.
    void showEvent(QShowEvent* e) override;

private:
    QSqlDatabase db_;
    bool posicionada_ = false;
};

}  // namespace etiquetas_clientes_ui
