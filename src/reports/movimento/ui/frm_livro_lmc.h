#pragma once
// The fuel movement book's window ("LMC - Livro de movimentação de Combustiveis"): "Cadastro" edits
// the current sheet of the listed period (Incluir F2, Excluir F3 after a question, Alterar F4,
// Salvar F7, Abandonar F8; derived fields follow their operands, the product pre-fills), and
// "Lançamentos" lists the sheets of a period and prints the book; the distributor and the capacity
// are remembered in the settings store. The rules are the headless ones of lmc.h.

#include "reports/grade.h"
#include "reports/movimento/lmc.h"

#include <QDate>
#include <QMap>
#include <QSqlDatabase>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;

namespace relatorios_movimento {

class TFrmLivroLMC : public QWidget {
public:
    TFrmLivroLMC(QSqlDatabase db, std::function<QDate()> hoje = {}, QWidget* parent = nullptr);
    // What the book prints of the emitter (the caller's station parameters).
    std::function<ParametrosLivroLMC()> emitente;

    QTabWidget* abas = nullptr;
    QTabWidget* paginas = nullptr;
    QPushButton *incluir = nullptr, *excluir = nullptr, *alterar = nullptr, *salvar = nullptr, *abandonar = nullptr, *imprimirLivro = nullptr;
    QLineEdit *data = nullptr, *precoVista = nullptr, *precoPrazo = nullptr;
    QComboBox* produto = nullptr;
    QLineEdit *de = nullptr, *ate = nullptr, *distribuidora = nullptr, *capacidade = nullptr;
    QTableView* grade = nullptr;
    relatorios::ModeloGrade lancamentos;
    QLineEdit* campo(const QString& coluna) const { return campos_.value(coluna); }
    bool editando() const { return editando_; }
    const std::shared_ptr<report::VisaoDados>& folhas() const { return folhas_; }
    void selecionar(int linha);
    // The book as "Imprimir Livro" prints it (none when refused, the message shown).
    std::unique_ptr<report::Relatorio> livro();

    void incluirClick();
    void excluirClick();
    void alterarClick();
    void salvarClick();
    void abandonarClick();
    void imprimirClick();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void listar();
    void mostrar();
    void estado(bool editando);
    FolhaLMC folhaDaTela() const;
    void folhaNaTela(const FolhaLMC& f);
    void campoEditado(const QString& coluna);
    void produtoEscolhido(int indice);

    QSqlDatabase db_;
    QDate hoje_;
    std::vector<ProdutoLMC> produtos_;
    std::shared_ptr<report::VisaoDados> folhas_;
    int atual_ = -1;
    bool editando_ = false, inserindo_ = false, mostrando_ = false;
    FolhaLMC lida_;
    std::optional<Decimal> acumuladoAnterior_;
    QMap<QString, QLineEdit*> campos_;
    QMap<int, QPushButton*> teclas_;
};

}  // namespace relatorios_movimento
