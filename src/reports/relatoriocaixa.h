#pragma once
// The report form frame of the cash register: the family's form with the station (`caixa`) and
// shift (`turno`) lists, "TODOS" first, and the filter fragments of the cash reports. Dates,
// stations and shifts reach the statement only as bound values.

#include "reportform.h"
#include "reports/listas_caixa.h"

class QComboBox;
class QProgressBar;
class QPushButton;

namespace relatorios {

struct OpcoesCaixa {
    bool comCaixa = true;
    bool comTurno = true;
    OrigemEstacoes origem = OrigemEstacoes::Caixa;
};

class RelatorioCaixaForm : public ReportForm {
    Q_OBJECT
public:
    RelatorioCaixaForm(const QString& caption, QSqlDatabase db, const OpcoesCaixa& opcoes = {}, QWidget* parent = nullptr);

    QComboBox* caixa = nullptr;
    QComboBox* turno = nullptr;

    // " AND (<coluna> BETWEEN :pDe AND :pAte) "
    void filtroPeriodo(MontadorConsulta& m, const QString& coluna) const;
    // " AND <alias>.estacao = :wESTACAO " when a station is chosen
    void filtroEstacao(MontadorConsulta& m, const QString& alias) const;
    // " AND <alias>.turno = :wTURNO " when a shift is chosen (and the list is shown)
    void filtroTurno(MontadorConsulta& m, const QString& alias) const;
    // :pDEE and :pATEE: the chosen station twice, or the lowest and highest of the cash sessions
    void faixaEstacao(MontadorConsulta& m) const;

    void preencherListas();

    // An export button ("GERAR NO EXCEL"): while the export runs it is disabled and reads
    // "Gerando..." (or the report's wording), and the progress bar, when asked for, moves one step
    // per record (the export calls passo()). Restored also when the export fails.
    QPushButton* adicionarExportacao(const QString& texto, std::function<void(int& total, const std::function<void()>& passo)> exportar,
                                     bool comProgresso = true, const QString& textoGerando = QStringLiteral("Gerando..."));
    QProgressBar* progresso = nullptr;

private:
    OpcoesCaixa opcoes_;
};

}  // namespace relatorios
