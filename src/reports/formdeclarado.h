#pragma once
// The one form over a report declaration: its filters as widgets of the family's form (codes with
// their look-up, option groups, marks, whole numbers), the declaration's checks in their order with
// message and focus, the run through the declaration and the report, the sheet or the grid. No
// report adds code here: what differs between them is data.

#include "declaracao.h"
#include "grade.h"
#include "reportform.h"

#include <QLineEdit>

#include <map>

class GraficoBarras;
class QCheckBox;
class QComboBox;
class QTabWidget;
class QTabBar;

namespace relatorios {

// The widgets of a declaration's filters and the values they hold.
class FiltrosDeclarados {
public:
    FiltrosDeclarados(ReportForm& form, const Declaracao& d, const QDate& hoje);
    ValoresFiltros valores() const;
    // Shows the refusal of the checks and puts the focus on its field; false when refused.
    bool conferir() const;
    QWidget* widget(const QString& nome) const;
    // Keeps the values of the filters that are remembered between uses (after a check passed).
    void lembrarValores() const;
    // A value the form itself holds beside the filters' (the grid's page).
    void definirValor(const QString& nome, const QString& valor) { proprios_[nome] = valor; }

private:
    // Refills a list from its statement with the values chosen, enabled only while it has a source.
    void recarregarLista(const FiltroDecl& f);
    ReportForm& form_;
    const Declaracao& d_;
    QDate hoje_;    // the form's clock when it opened: "today" of the statements
    std::map<QString, FiltroCodigo*> codigos_;
    std::map<QString, GrupoOpcoes*> opcoes_;
    std::map<QString, QCheckBox*> marcas_;
    std::map<QString, QLineEdit*> inteiros_;   // whole and decimal numbers, texts
    std::map<QString, QComboBox*> listas_;
    QMap<QString, QString> proprios_;
};

class FormDeclarado : public ReportForm {
    Q_OBJECT
public:
    // hoje: the clock of the defaults (default: the system's date).
    FormDeclarado(const Declaracao& d, QSqlDatabase db, std::function<QDate()> hoje = {}, QWidget* parent = nullptr);
    ~FormDeclarado() override;
    const Declaracao& declaracao() const { return d_; }
    // The read-only connection the rows read in batches go through, kept while the form is open
    // (none where the declaration reads every row at once).
    const std::shared_ptr<ConexaoLeitura>& conexaoLeitura() const { return leitura_; }
    const Execucao& execucao() const { return execucao_; }
    FiltrosDeclarados& filtros() { return *filtros_; }
    QString pObs() const override { return execucao_.obs; }
    QPushButton* planilhaBotao = nullptr;  // the declaration's own sheet, where it has one

public slots:
    void planilhaClick();

protected:
    bool temPeriodo() const override { return d_.periodo.tem && !d_.periodo.vazioTudo; }
    bool validarAntes() override { return filtros_->conferir(); }
    void consultar() override;
    std::unique_ptr<report::Relatorio> relatorio() override;
    QString mensagemSemRegistros() const override { return execucao_.variante ? execucao_.variante->mensagemSemRegistros : QString(); }
    bool semRegistros() const override { return execucao_.vazio(); }
    std::shared_ptr<report::VisaoDados> linhasPlanilha() override;
    bool escreverPlanilha(const QString& arquivo) override;
    void depoisDoRelatorio() override;
    void closeEvent(QCloseEvent* e) override;

private:
    Declaracao d_;  // the form's own copy, as opened
    std::unique_ptr<FiltrosDeclarados> filtros_;
    std::shared_ptr<ConexaoLeitura> leitura_;
    Execucao execucao_;
};

class FormGradeDeclarado : public GridReportForm {
    Q_OBJECT
public:
    FormGradeDeclarado(const Declaracao& d, QSqlDatabase db, std::function<QDate()> hoje = {}, QWidget* parent = nullptr);
    const Execucao& execucao() const { return execucao_; }
    FiltrosDeclarados& filtros() { return *filtros_; }
    QPushButton* planilhaBotao = nullptr;  // the declaration's own sheet, where it has one
    QTabWidget* niveis = nullptr;          // "Colunas" and "Gráfico", where it has a chart
    GraficoBarras* grafico = nullptr;
    QTabBar* paginas = nullptr;            // the grid's pages, where the declaration has them

public slots:
    void planilhaClick();

protected:
    bool temPeriodo() const override { return d_.periodo.tem && !d_.periodo.vazioTudo; }
    bool validarAntes() override { return filtros_->conferir(); }
    std::shared_ptr<report::VisaoDados> consultarGrade() override;
    std::vector<ColunaGrade> colunasGrade() const override;
    QString campoGrupo() const override { return execucao_.variante ? execucao_.variante->campoGrupo : QString(); }
    QString mensagemSemRegistros() const override { return execucao_.variante ? execucao_.variante->mensagemSemRegistros : QString(); }

private:
    Declaracao d_;
    std::unique_ptr<FiltrosDeclarados> filtros_;
    Execucao execucao_;
};

// The form of a declaration, of the variant it declares.
QWidget* criarFormDeclarado(const Declaracao& d, QSqlDatabase db, std::function<QDate()> hoje = {});

}  // namespace relatorios
