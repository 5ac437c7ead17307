#pragma once
// "Etiquetas Produtos Nome/Preço" (label printers) and "Emissão De Etiquetas De Produtos" (label
// sheets): thin windows over the queue, the rules and the print of etiquetas/. Messages go through
// the message host; the print through the report engine's destinations (preview, PDF, printer).

#include "products/etiquetas/impressao.h"

#include <QWidget>

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QKeyEvent;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStandardItem;
class QStandardItemModel;
class QTableView;

namespace etiquetas_ui {

// What the label forms read of the station.
struct ContextoEtiquetas {
    int estacao = 1;
    QString empresa;                 // emitente_nomefantasia
    QString logo;                    // the logo file
    etiquetas::BalancaEtiqueta balanca;
    std::function<QDate()> hoje = [] { return QDate::currentDate(); };
    // The scale's weight (models 26 and 27): nullopt when not read; sets *un to "UN" when converted.
    std::function<std::optional<Decimal>(QString* un)> lerPeso;
};

class TFrmImpEtiquetasProdutosNomePreco : public QWidget {
    Q_OBJECT
public:
    TFrmImpEtiquetasProdutosNomePreco(QSqlDatabase db, ContextoEtiquetas ctx, QWidget* parent = nullptr);

    etiquetas::FilaEtiquetas& Fila() { return *fila_; }
    void CodigoDigitado();
    void Incluir();
    void Excluir();
    void ImportarPorCadastro();
    void ImportarFornecedor();
    bool Confirmar();
    void MudouModelo();
    void MudouTipo();
    void Recarregar();
    // F6 on the code: the product look-up (the supplier's in supplier mode).
    void Pesquisar();

    QLineEdit *codigo, *nome, *valor_un, *qtd, *valor_total, *qtd_copias, *qtd_dias_validade, *linha1, *linha2, *linha3;
    QComboBox *modelo, *UN;
    QRadioButton *vista, *prazo, *individual, *fornecedor;
    QCheckBox *CBEmissao, *mostra_preview;
    QDateEdit *data_fabricacao, *DtaCadastro;
    QSpinBox *SpnEsquerda, *SpnTopo;
    QPlainTextEdit* receita;
    QTableView* grade;
    report::ConfiguracaoSaida saida;  // the print's options (tests set the destination)
    etiquetas::ResultadoEtiquetas ultimo;

private:
    QSqlDatabase db_;
    ContextoEtiquetas ctx_;
    std::unique_ptr<etiquetas::FilaEtiquetas> fila_;
    QStandardItemModel* modelo_;
    QStringList tamanhos_;  // the size names the grid's "Tamanho" offers
    QPushButton *incluir_, *excluir_, *importarFornecedor_, *confirmar_;
    bool balancaProduto_ = false;
    bool recarregando_ = false;
    // A grid edit of copies or size written to the queue.
    void EditouGrade(QStandardItem* it);

protected:
    void keyPressEvent(QKeyEvent* e) override;
};

class TFrmRelatorioEmissaoEtiquetaProduto : public QWidget {
    Q_OBJECT
public:
    TFrmRelatorioEmissaoEtiquetaProduto(QSqlDatabase db, QString empresa, QWidget* parent = nullptr);

    // The list's rows (as the grid holds them).
    std::vector<etiquetas::LinhaFolha> Lista() const;
    void Adicionar(const etiquetas::LinhaFolha& l);
    void Incluir();
    void Excluir();
    // The code typed in the row's code cell.
    void CodigoDigitado(int linha, const QString& texto);
    void ImportarComEstoque();
    bool Confirmar();
    // F6 in the code cell: the product look-up into the current row.
    void Pesquisar();

    QRadioButton *aVista, *aPrazo;
    QSpinBox *primeira_folha_linha, *primeira_folha_coluna, *margem_esquerda, *margem_superior;
    QComboBox* modelo;
    QTableView* grade;
    QStandardItemModel* lista;
    report::ConfiguracaoSaida saida;
    report::ResultadoSaida ultimo;

private:
    QSqlDatabase db_;
    QString empresa_;
    bool preenchendo_ = false;

protected:
    void keyPressEvent(QKeyEvent* e) override;
};

// The goods receipt's labels: the posted entry's items appended to the open form's queue (or list).
void FilaEtiquetas(TFrmImpEtiquetasProdutosNomePreco& form, int numeroEntrada);
void ListaEtiquetasFolha(TFrmRelatorioEmissaoEtiquetaProduto& form, QSqlDatabase db, int numeroEntrada);

}  // namespace etiquetas_ui
