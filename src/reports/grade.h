#pragma once
// The grid variant of the report forms: a read-only grid of the query's rows ("Consultar"), footer
// summaries (count, sum, average with a display format) and group footers by a column, "Imprimir"
// printing the grid as shown on A4 landscape, and "Excel" through ExportarGridXLSX.

#include "reportform.h"

#include "platform/report/mascara.h"

#include <QAbstractTableModel>

class QTableView;
class QStandardItemModel;

namespace relatorios {

struct ColunaGrade {
    QString legenda;
    QString campo;
    QString mascara;                       // display format of the cells
    std::optional<report::Agregado> resumo;  // footer (and group footer) summary
    QString mascaraResumo = QStringLiteral("#,##0.00");
    double larguraMm = 30;                 // width on the printed page
};

class ModeloGrade : public QAbstractTableModel {
public:
    void definir(std::shared_ptr<report::VisaoDados> dados, std::vector<ColunaGrade> colunas, const QString& campoGrupo = {});
    int rowCount(const QModelIndex& = {}) const override { return int(linhas_.size()); }
    int columnCount(const QModelIndex& = {}) const override { return int(colunas_.size()); }
    QVariant data(const QModelIndex& i, int role) const override;
    QVariant headerData(int s, Qt::Orientation o, int role) const override;
    bool ehRodapeGrupo(int linha) const { return linhas_[size_t(linha)].grupo >= 0; }
    QString rodape(int coluna) const;      // the footer summary of a column
    const std::vector<ColunaGrade>& colunas() const { return colunas_; }

private:
    struct Linha {
        int dado = -1;    // row of the data
        int grupo = -1;   // group footer: index into grupos_
    };
    QString resumo(const ColunaGrade& c, int de, int ate) const;
    std::shared_ptr<report::VisaoDados> dados_;
    std::vector<ColunaGrade> colunas_;
    std::vector<Linha> linhas_;
    std::vector<std::pair<int, int>> grupos_;  // rows [de, ate) of each group
};

// The grid as shown, as a report: A4 landscape, 12.7 mm margins, captions shaded grey, the group
// footers shaded, the footer summaries, shrunk to the page width and titled.
std::unique_ptr<report::Relatorio> relatorioDaGrade(const ModeloGrade& modelo, const QString& titulo);

class GridReportForm : public ReportForm {
    Q_OBJECT
public:
    GridReportForm(const QString& caption, QSqlDatabase db, QWidget* parent = nullptr);
    QTableView* grade = nullptr;
    QTableView* rodape = nullptr;
    QPushButton* consultarBotao = nullptr;
    QPushButton* imprimirBotao = nullptr;
    QPushButton* excelBotao = nullptr;
    ModeloGrade& modelo() { return modelo_; }
    QString tituloImpressao;               // the report link's title (default: the caption)

public slots:
    void consultarClick();
    void imprimirClick();
    void excelClick();

protected:
    // The rows of the grid (query opened with bound values) and its columns.
    virtual std::shared_ptr<report::VisaoDados> consultarGrade() = 0;
    virtual std::vector<ColunaGrade> colunasGrade() const = 0;
    virtual QString campoGrupo() const { return {}; }
    void consultar() override {}
    std::unique_ptr<report::Relatorio> relatorio() override;
    // The footer's columns as the grid's (widths, hidden ones, scroll).
    void alinharRodape();

private:
    ModeloGrade modelo_;
    QStandardItemModel* modeloRodape_ = nullptr;
};

}  // namespace relatorios
