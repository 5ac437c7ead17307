#pragma once
// "Pesquisa de ": the picker of the budget and service-order pulls. The documents of the customer
// (or of every customer) in one grid, the lines of the document under the cursor in a second one;
// a double click or Enter on either chooses the document, Esc or "C&ancelar" chooses nothing.

#include <QDialog>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class QLabel;
class QTableWidget;

namespace TelaVenda {

class TFrmPesquisaOrOsCo : public QDialog {
    Q_OBJECT
public:
    struct Documento {
        int numero = 0;
        QStringList celulas;
    };
    // The heading, the customer's name, the documents' captions and rows, the lines' captions and
    // the reader of a document's lines (one row of cells each).
    TFrmPesquisaOrOsCo(const QString& titulo, const QString& cabecalho, const QString& nomeCliente,
                       const QStringList& colunas, std::vector<Documento> documentos, const QStringList& colunasItens,
                       std::function<std::vector<QStringList>(int numero)> itens, QWidget* parent = nullptr);

    bool fechou = false;  // a document was chosen
    int Escolhido() const;
    QTableWidget* GridTmp() const { return documentos_; }
    QTableWidget* GridTmpItens() const { return itens_; }
    QLabel* LBCabecalho() const { return cabecalho_; }

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void escolher();
    void mostrarItens(int linha);

    std::vector<Documento> docs_;
    std::function<std::vector<QStringList>(int)> lerItens_;
    QTableWidget* documentos_ = nullptr;
    QTableWidget* itens_ = nullptr;
    QLabel* cabecalho_ = nullptr;
};

}  // namespace TelaVenda
