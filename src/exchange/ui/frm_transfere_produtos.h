#pragma once
// "Transferencia de Produtos": the sending page (search, send list, file) and the receiving page
// (file, the local product of each line, stock in) over exchange/transferencia. The file dialogs
// are hooks so the tests choose the files.

#include "exchange/transferencia/transferencia.h"
#include "products/estoque.h"

#include <QSqlDatabase>
#include <QWidget>

#include <functional>
#include <vector>

class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QTableWidgetItem;

namespace exchange {

class TFrmTransfereProdutos : public QWidget {
    Q_OBJECT
public:
    TFrmTransfereProdutos(QSqlDatabase db, UFuncoesProdutos::Sessao sessao, QString cnpj, QWidget* parent = nullptr);

    QTabWidget* paginas;
    QLineEdit* ChavePesquisa;
    QTableWidget* produtos;
    QTableWidget* envio;
    QLineEdit* caminhoExporta;
    QPushButton* Exportar;
    QTableWidget* recebimento;
    QLineEdit* caminhoImporta;
    QPushButton* Carregar;
    QPushButton* Importar;
    QWidget* relatorio;  // the movements of a period (a report form of its own on the third page)

    void Pesquisar();
    void AdicionarLista();
    void RemoverLista();
    bool ExportarClick();
    bool CarregarClick();
    bool ImportarClick();
    // "Imprimir" of each page: the list as it stands.
    bool ImprimirLista(bool recebimento);
    QString empresa;  // the company named on the prints

    std::function<QString()> escolherArquivoSalvar;
    std::function<QString()> escolherArquivoAbrir;
    std::function<QDate()> hoje = [] { return QDate::currentDate(); };
    // This store's CNPJ as the settings hold it when a transfer starts (empty: the one given).
    std::function<QString()> lerCnpj;
    int estacao = 0;  // named in the log of a file imported again

private:
    QWidget* paginaExportar();
    QWidget* paginaImportar();
    QWidget* paginaRelatorio();
    void ligar();
    void mostrarEnvio();
    void mostrarRecebimento();
    void quantidadeEditada(QTableWidgetItem* it);
    void codigoLocalEditado(QTableWidgetItem* it);
    QString cnpj();

    QSqlDatabase db_;
    UFuncoesProdutos::Sessao sessao_;
    QString cnpj_;
    std::vector<ProdutoTransferencia> encontrados_;
    std::vector<LinhaTransferencia> envio_;
    std::vector<LinhaTransferencia> recebidas_;
    ArquivoRecebido arquivo_;
    bool reimportar_ = false;  // the desk chose to take a file received before again
    bool preenchendo_ = false;
};

}  // namespace exchange
