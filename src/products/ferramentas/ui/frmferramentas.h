#pragma once
// The small stock windows, thin over their rules: "Salva Estoque Atual Produtos" (inventario.h),
// "Retirada do Produto" (retirada.h), "Parâmetros Produtos" (parametros.h), and the central
// server's "Conferencia de Mercadorias" and "Datas Transferidas" (central.h). Questions go through
// the message host before any posting runs.

#include "products/estoque.h"
#include "products/ferramentas/central.h"
#include "products/ferramentas/parametros.h"
#include "reports/grade.h"

#include <QDialog>
#include <QSqlDatabase>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QStandardItemModel;
class QTabWidget;
class QTableView;

namespace ferramentas_ui {

class TFrmEstoqueProdutos : public QWidget {
    Q_OBJECT
public:
    TFrmEstoqueProdutos(QSqlDatabase db, QWidget* parent = nullptr);
    void Salvar();
    void Gerar();
    void LerDatas();
    QComboBox* Datas() const { return datas_; }
    // Where the workbook goes (empty: cancelled); the default asks with the save dialog.
    std::function<QString(QWidget*)> escolherArquivo;

private:
    QSqlDatabase db_;
    QPushButton* salvar_;
    QPushButton* gerar_;
    QComboBox* datas_;
    QProgressBar* barra_;
    QLabel* progresso_;
};

class TFrmRetiradaProduto : public QWidget {
    Q_OBJECT
public:
    TFrmRetiradaProduto(QSqlDatabase db, const QDate& hoje, QWidget* parent = nullptr);
    void Listar();
    void Entregar();
    QTabWidget* Paginas() const { return paginas_; }
    QDateEdit* De() const { return de_; }
    QDateEdit* Ate() const { return ate_; }
    relatorios::ModeloGrade* Modelo(bool entregues) const { return entregues ? entregues_ : naoEntregues_; }
    QTableView* Grade(bool entregues) const { return entregues ? gradeEntregues_ : gradeNao_; }

private:
    QSqlDatabase db_;
    QDateEdit* de_;
    QDateEdit* ate_;
    QTabWidget* paginas_;
    relatorios::ModeloGrade* naoEntregues_;
    relatorios::ModeloGrade* entregues_;
    QTableView* gradeNao_;
    QTableView* gradeEntregues_;
    std::shared_ptr<report::VisaoDados> dadosNao_, dadosEntregues_;
};

class TFrmParametrosProdutos : public QDialog {
    Q_OBJECT
public:
    TFrmParametrosProdutos(QSqlDatabase db, int estacao, shell::ConjuntoParametros& conjunto, QWidget* parent = nullptr);
    QWidget* Campo(const QString& coluna) const;
    void Confirmar();
    void Cancelar();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    ferramentas::EditorParametrosProdutos editor_;
    std::map<QString, QWidget*> campos_;
    bool fechando_ = false;
};

// The central server's connection: opened on demand (ECentral when it cannot be).
using ConexaoCentral = std::function<QSqlDatabase()>;

class TFrmConfereEntrada : public QWidget {
    Q_OBJECT
public:
    TFrmConfereEntrada(UFuncoesProdutos::ServicoEstoque servico, QString cnpj, QDate inicio, ConexaoCentral central,
                       std::function<QDate()> hoje, QWidget* parent = nullptr);
    void Baixar();
    void Confirmar();
    void Atualizar();
    void Arquivar();
    void ListarNovas();
    QStandardItemModel* Novas() const { return novas_; }
    relatorios::ModeloGrade* Arquivados() const { return arquivados_; }
    // "Registro Entradas": the confirmed rows issued between "De" and "Até" (today when the form
    // opens), listed again when either date changes and after a confirmation.
    void ListarRegistro();
    QDateEdit* RegistroDe() const { return registroDe_; }
    QDateEdit* RegistroAte() const { return registroAte_; }
    relatorios::ModeloGrade* Registro() const { return registro_; }
    // Ticks the row of the new list (by its pk).
    void Marcar(int pk, bool conferido);

private:
    UFuncoesProdutos::ServicoEstoque servico_;
    QString cnpj_;
    QDate inicio_;
    ConexaoCentral central_;
    std::function<QDate()> hoje_;
    QStandardItemModel* novas_;
    relatorios::ModeloGrade* arquivados_;
    relatorios::ModeloGrade* registro_;
    QDateEdit* registroDe_;
    QDateEdit* registroAte_;
    QTableView* gradeNovas_;
    QPushButton* confirmar_;
};

class TFrmConfereTransferencias : public QWidget {
    Q_OBJECT
public:
    // `conectar`: the second connection to the address typed.
    TFrmConfereTransferencias(QString endereco, QString cnpj, std::function<QSqlDatabase(const QString&)> conectar,
                              QWidget* parent = nullptr);
    void Conferir();
    QLineEdit* Endereco() const { return endereco_; }
    QDateEdit* De() const { return de_; }
    QDateEdit* Ate() const { return ate_; }
    QLabel* Situacao() const { return situacao_; }
    QStandardItemModel* Datas() const { return datas_; }

private:
    QString cnpj_;
    std::function<QSqlDatabase(const QString&)> conectar_;
    QLineEdit* endereco_;
    QDateEdit* de_;
    QDateEdit* ate_;
    QLabel* situacao_;
    QPushButton* botao_;
    QStandardItemModel* datas_;
};

}  // namespace ferramentas_ui
