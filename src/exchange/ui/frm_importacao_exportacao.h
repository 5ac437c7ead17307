#pragma once
// "Importação e Exportação de Arquivos": customers or products from a workbook into the registry
// (exchange/planilhas/importacao), or the registry to a workbook with its optional upload
// (exchange/planilhas/exportacao_planilha). Every failing row is listed under "Mensagens
// Retornadas".

#include "products/estoque.h"

#include <QSqlDatabase>
#include <QWidget>

#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace exchange {

class TFrmImportacaoExportacao : public QWidget {
    Q_OBJECT
public:
    TFrmImportacaoExportacao(QSqlDatabase db, UFuncoesProdutos::Sessao sessao, QWidget* parent = nullptr);

    QRadioButton* rbImportar;
    QRadioButton* rbExportar;
    QRadioButton* rbExcel;
    QRadioButton* rbTexto;
    QRadioButton* rbClientes;
    QRadioButton* rbProdutos;
    QLineEdit* arquivo_selecionado;
    QToolButton* procurar;
    QPushButton* Confirmar;
    QProgressBar* progresso;
    QLabel* lblImporta;
    QPlainTextEdit* Memo1;
    QCheckBox* mostraCNPJ;

    // The company's CNPJ and name (the NF-e parameters), for the company option.
    std::function<std::pair<QString, QString>()> empresa;
    // The file and folder choices (dialogs by default; tests answer them).
    std::function<QString()> escolherArquivo;
    std::function<QString()> escolherPasta;
    // Opens the saved workbook (the desktop's program by default).
    std::function<void(const QString&)> abrirArquivo;

    void ConfirmarClick();
    void arquivo_selecionadoPropertiesButtonClick();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void importar();
    void exportar();

    QSqlDatabase db_;
    UFuncoesProdutos::Sessao sessao_;
};

}  // namespace exchange
