#pragma once
// The report form family: a child window of filters (a period, codes with their look-up, option
// groups), "&Confirmar" rebuilding the queries with every value bound and running the report with
// the company header into the maximised preview, "C&ancelar" and Esc closing it, Enter moving to
// the next filter. Each report declares its filters, queries and layout; the spreadsheet option
// sends the rows to a workbook instead.

#include "campos.h"
#include "consulta.h"
#include "servicos.h"

#include "platform/report/saida.h"

#include <QSqlDatabase>
#include <QWidget>

#include <memory>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QStatusBar;

namespace relatorios {

// A radio group whose items carry a one-letter value.
struct GrupoOpcoes {
    QString titulo;
    QButtonGroup* grupo = nullptr;
    QStringList valores;
    QString valor() const;
    void selecionar(int indice);
};

struct FiltroCodigo {
    CampoCodigo* codigo = nullptr;
    QLineEdit* nome = nullptr;
    ConfigPesquisa pesquisa;
    QString mensagemNaoEncontrado = QStringLiteral("Código não encontrado!");
    QString nomeVazio = QStringLiteral("TODOS");  // the name beside an empty code
    QString dica = QStringLiteral("Tecle [F6] Para Pesquisar");  // the status bar's while the code has the focus
    std::optional<int> valor() const;   // empty when no code is given
};

class ReportForm : public QWidget {
    Q_OBJECT
public:
    ReportForm(const QString& caption, QSqlDatabase db, QWidget* parent = nullptr);
    ~ReportForm() override;

    CampoData* de = nullptr;
    CampoData* ate = nullptr;
    QPushButton* confirmar = nullptr;
    QPushButton* cancelar = nullptr;
    QStatusBar* status = nullptr;
    QCheckBox* gerarNoExcel = nullptr;        // the spreadsheet option, where the report has one

    // pObs: "Período De <de> Até <ate>", or "Período De: <de>   Até: <ate>" when set.
    bool obsComDoisPontos = false;
    // The period check's message (the report's own where it has one).
    QString mensagemPeriodo = QStringLiteral("Período incorreto!");
    // pCabecalho: the caption unless the report gives a fixed title.
    QString tituloFixo;
    // Show "Aguarde..." on Confirmar while the report runs.
    bool aguardar = false;
    // Catch a failure of the run and show "Ocorreu um erro no momento de gerar o relatório." with it;
    // otherwise it reaches the application's general handler.
    bool mostraErroAoGerar = false;
    std::function<QDateTime()> relogio;       // the report's clock (Report.DateShort, ...); default: now
    report::ConfiguracaoSaida saida;          // the family's print settings
    report::ResultadoSaida ultimoResultado;   // of the last run (tests, the caller)

    FiltroCodigo& adicionarCodigo(const QString& rotulo, const ConfigPesquisa& cfg);
    GrupoOpcoes& adicionarOpcoes(const QString& titulo, const QList<QPair<QString, QString>>& itens, int padrao = 0);
    // With `caixa` the mark goes into a box of that caption (the box just added when it has it).
    QCheckBox* adicionarMarca(const QString& texto, const QString& caixa = {});
    void adicionarFiltro(const QString& rotulo, QWidget* w);
    const std::vector<std::unique_ptr<FiltroCodigo>>& codigos() const { return codigos_; }
    // A code put in by another window (the form opened pre-filled): named as one typed is; false
    // when `campo` is none of the form's codes.
    bool preencherCodigo(QLineEdit* campo, const QString& codigo);

    // A report without a period gives its own observation.
    virtual QString pObs() const;
    QSqlDatabase db() const { return db_; }

public slots:
    void confirmarClick();
    void cancelarClick() { close(); }

protected:
    // The report's own work: checks (a message and the focus on the field; false stops), the
    // queries (opened), the layout over them. A report without a period returns false from temPeriodo.
    virtual bool temPeriodo() const { return true; }
    virtual bool validar() { return true; }
    // Checks that come before the period's (a required code).
    virtual bool validarAntes() { return true; }
    virtual void consultar() = 0;
    virtual std::unique_ptr<report::Relatorio> relatorio() = 0;
    // A message when the report stops on an empty result (empty: print an empty report).
    virtual QString mensagemSemRegistros() const { return {}; }
    virtual bool semRegistros() const { return false; }
    // The spreadsheet option: the rows and their labels; none when the form has no such option.
    virtual std::shared_ptr<report::VisaoDados> linhasPlanilha() { return nullptr; }
    virtual QStringList rotulosPlanilha() const { return {}; }
    // Writes the sheet the user chose; default: the plain export of linhasPlanilha().
    virtual bool escreverPlanilha(const QString& arquivo);
    // After each Confirmar's outputs (also when they failed): rows held for them may be let go.
    virtual void depoisDoRelatorio() {}

    bool eventFilter(QObject* alvo, QEvent* e) override;
    QGridLayout* painel() const { return painel_; }
    QHBoxLayout* botoes() const { return botoes_; }
    // Binds :pDe/:pAte (or the names given) as dates of the period.
    void bindPeriodo(MontadorConsulta& m, const QString& de = QStringLiteral(":pDe"), const QString& ate = QStringLiteral(":pAte")) const;

private:
    void executarRelatorio();
    void pesquisar(FiltroCodigo& f);
    // The name of the code typed; false when no row has it (told, the code cleared, the focus on it).
    bool buscarNome(FiltroCodigo& f);
    bool exportarPlanilha();
    QSqlDatabase db_;
    QGridLayout* painel_ = nullptr;
    QHBoxLayout* botoes_ = nullptr;
    int linhaPainel_ = 0;
    std::vector<std::unique_ptr<FiltroCodigo>> codigos_;
    std::vector<std::unique_ptr<GrupoOpcoes>> opcoes_;
};

}  // namespace relatorios
