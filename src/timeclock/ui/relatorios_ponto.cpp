/*
 * Builds the employee hour reports as forms that share one pipeline. The base class sets up the
 * filters, checks the dates and assembles the page; each subclass supplies its rows and its
 * columns. A run goes from validarAntes to consultar, which queries and stores the rows in
 * linhas_, and then to relatorio, which hands those rows and a column list to montar. The field
 * names given in consultar are the link between the two halves: the column lists refer to them by
 * text, so a rename has to be made in both places.
 */
#include "timeclock/ui/relatorios_ponto.h"

#include "reports/paginapadrao.h"
#include "shell/mensagens.h"

#include <QLineEdit>

namespace ponto {

using relatorios::ColunaRelatorio;
using report::Alinhamento;

namespace {

// Look-up settings for the employee code filter. The base constructor uses them, so every report
// here searches the same vendedores table.
relatorios::ConfigPesquisa pesquisaVendedores()
{
    relatorios::ConfigPesquisa c;
    c.tabela = QStringLiteral("vendedores");
    c.titulo = QStringLiteral("Pesquisa De Vendedores");
    c.legendas = {QStringLiteral("Nome"), QStringLiteral("Código")};
    return c;
}

// Day first, zero padded: 5 March 2026 becomes "05/03/2026". An invalid date gives an empty
// string. The result is plain text, so sorting on it would order by day before month.
QString dataTexto(const QDate& d)
{
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

}  // namespace

// periodo decides once, for the life of the form, whether the dates count: it governs the visible
// row, the validation and the period note. caption goes to the base form, while cabecalho becomes
// the fixed title.
RelatorioPonto::RelatorioPonto(const QString& caption, const QString& cabecalho, bool periodo, QSqlDatabase db, QWidget* parent)
    : ReportForm(caption, db, parent), periodo_(periodo)
{
    tituloFixo = cabecalho;
    mensagemPeriodo = QStringLiteral("Data inicial nvalida !");
    // adicionarCodigo returns a reference and codigo only keeps its address; nothing here deletes
    // it. Subclasses set its hint in their own constructors, which works because this one has
    // already run.
    codigo = &adicionarCodigo(QStringLiteral("Funcionário"), pesquisaVendedores());
    codigo->mensagemNaoEncontrado = QStringLiteral("Funcionario não encontrado !");
    if (periodo_) {
        // Both ends start at today, so a form left untouched covers a single day.
        de->setData(QDate::currentDate());
        ate->setData(QDate::currentDate());
    } else {
        // the family's period row, captions and all
        de->parentWidget()->hide();
    }
}

// The period reports' consultar dereferences both dates without checking them again, so it relies
// on this having returned true. Each refusal shows a message and puts the cursor in the field to
// correct.
bool RelatorioPonto::validarAntes()
{
    // Without a period the date row is hidden, and a message about it would point the user at a
    // field that cannot be seen.
    if (!periodo_) return true;
    if (!de->data()) {
        funcoes::Alerta(QStringLiteral("Data inicial nvalida !"));
        de->setFocus();
        return false;
    }
    if (!ate->data()) {
        funcoes::Alerta(QStringLiteral("Data Final nvalida !"));
        ate->setFocus();
        return false;
    }
    // Comes after both presence checks because it dereferences both values. The comparison is
    // strict: 10/03 to 10/03 passes as a one-day period, 11/03 to 10/03 is refused.
    if (*ate->data() < *de->data()) {
        funcoes::Alerta(QStringLiteral("Periodo nvalido !"));
        de->setFocus();
        return false;
    }
    return true;
}

// Takes the text the date fields show rather than the parsed dates, and is empty for the reports
// without a period.
QString RelatorioPonto::pObs() const
{
    if (!periodo_) return {};
    return QStringLiteral(" Periodo de ") + de->text() + QStringLiteral(" a ") + ate->text();
}

// Expects consultar to have filled linhas_ first. Header lines are expressions that may name
// parameters as Param.X, so each such X needs an entry in parametros with the same spelling.
std::unique_ptr<report::Relatorio> RelatorioPonto::montar(const std::vector<ColunaRelatorio>& colunas, QStringList cabecalho,
                                                          const QList<QPair<QString, QString>>& parametros,
                                                          const QString& grupo)
{
    auto r = std::make_unique<report::Relatorio>();
    for (const auto& [nome, valor] : parametros) r->setParametro(nome, valor);
    r->setDados(linhas_);
    relatorios::OpcoesPagina o;
    o.linhasCabecalho = std::move(cabecalho);
    // Read at each call, so a subclass only has to change fonteDetalhe_ beforehand, as the
    // detailed report does in its constructor.
    o.fonteDetalhe = fonteDetalhe_;
    // With no group field both options keep their defaults and the rows print as one list.
    if (!grupo.isEmpty()) {
        o.campoGrupo = grupo;
        o.legendaGrupo = QStringLiteral("Funcionário: ");
    }
    relatorios::montarPaginaPadrao(*r, colunas, o);
    return r;
}

TRelatorioVendedor2N::TRelatorioVendedor2N(QSqlDatabase db, QWidget* parent)
    : RelatorioPonto(QStringLiteral("Relatorio Descriminado de Horas"), QStringLiteral("Relatorio Descriminado de Horas"), true,
                     db, parent)
{
    setObjectName(QStringLiteral("RelatorioVendedor2N"));
    // the code left empty ("TODOS" beside it) reports every employee, each under his name
    codigo->dica = QStringLiteral("F6 Para Pesquisar!");
    // ten columns, the day's mark whole among them ("Feriado trabalhado: " and the holiday)
    fonteDetalhe_ = 8;
}

// Keeps the whole result in ultimo, since relatorio later prints its totals in the header beside
// the rows taken from it.
void TRelatorioVendedor2N::consultar()
{
    ultimo = RelatorioDetalhado(db(), codigo->valor(), *de->data(), *ate->data());
    // Remembered with the query, so the grouping matches the rows fetched even if the code field
    // is edited before relatorio runs.
    todos_ = !codigo->valor();
    // A new view is made for each query instead of emptying the old one, so a report still holding
    // the earlier view keeps its rows. The values added below are matched by position: eleven
    // names here, eleven values per row, in the same order.
    linhas_ = std::make_shared<report::VisaoDados>(QStringList{
        QStringLiteral("funcionario"), QStringLiteral("data"), QStringLiteral("inicio_expediente"), QStringLiteral("inicio_almoco"),
        QStringLiteral("fim_almoco"), QStringLiteral("fim_expediente"), QStringLiteral("tempo_almoco"), QStringLiteral("folga"),
        QStringLiteral("ferias"), QStringLiteral("total_horas"), QStringLiteral("marca")});
    for (const LinhaDetalhada& l : ultimo.linhas)
        linhas_->adicionar({l.funcionario, dataTexto(l.data), l.inicioExpediente, l.inicioAlmoco, l.fimAlmoco, l.fimExpediente,
                            l.tempoAlmoco, l.folga, l.ferias, l.totalHoras, l.marca});
}

// funcionario is in the rows but not among the columns: it serves only as the group field when all
// employees were queried. For a single employee the group is empty and the name appears just in
// the header.
std::unique_ptr<report::Relatorio> TRelatorioVendedor2N::relatorio()
{
    // each day says what it is beside its times: rest, holiday (worked or not), vacation, day off
    auto r = montar({{QStringLiteral("Data"), QStringLiteral("data"), 16},
                     {QStringLiteral("Entrada"), QStringLiteral("inicio_expediente"), 13},
                     {QStringLiteral("Saída Alm."), QStringLiteral("inicio_almoco"), 17},
                     {QStringLiteral("Volta Alm."), QStringLiteral("fim_almoco"), 13},
                     {QStringLiteral("Saída"), QStringLiteral("fim_expediente"), 17},
                     {QStringLiteral("Almoço"), QStringLiteral("tempo_almoco"), 13},
                     {QStringLiteral("Folga"), QStringLiteral("folga"), 13},
                     {QStringLiteral("Férias"), QStringLiteral("ferias"), 13},
                     {QStringLiteral("Total"), QStringLiteral("total_horas"), 13},
                     {QStringLiteral("Ocorrência"), QStringLiteral("marca"), 72}},
                    {QStringLiteral("'Funcionário: ' + Param.PFuncionario"),
                     QStringLiteral("'Horas Trabalhadas: ' + Param.PHorasTrabalhadas + '   Folgas: ' + Param.PFolgas + "
                                    "'   Férias: ' + Param.PFerias")},
                    {{QStringLiteral("PFuncionario"), codigo->nome->text()},
                     {QStringLiteral("PHorasTrabalhadas"), TextoTotal(ultimo.minutosTrabalhados)},
                     {QStringLiteral("PFolgas"), TextoTotal(ultimo.minutosFolgas)},
                     {QStringLiteral("PFerias"), TextoTotal(ultimo.minutosFerias)}},
                    todos_ ? QStringLiteral("funcionario") : QString());
    return r;
}

TRelatorioVendedor3N::TRelatorioVendedor3N(QSqlDatabase db, QWidget* parent)
    : RelatorioPonto(QStringLiteral("Relatorio Horas"), QStringLiteral("Relatorio Horas"), true, db, parent)
{
    setObjectName(QStringLiteral("RelatorioVendedor3N"));
    codigo->dica = QStringLiteral("Tecle F6 para pesquisar");
}

// Passes an empty code on as it is. Hours and minutes stay separate fields, each with its own
// column.
void TRelatorioVendedor3N::consultar()
{
    linhas_ = std::make_shared<report::VisaoDados>(QStringList{QStringLiteral("funcionario"), QStringLiteral("horas"),
                                                               QStringLiteral("minutos")});
    for (const TotalFuncionario& t : RelatorioTotais(db(), codigo->valor(), *de->data(), *ate->data()))
        linhas_->adicionar({t.funcionario, t.horas, t.minutos});
}

// Needs no group or parameters, as the employee's name is itself a column.
std::unique_ptr<report::Relatorio> TRelatorioVendedor3N::relatorio()
{
    return montar({{QStringLiteral("Funcionário"), QStringLiteral("funcionario"), 120},
                   {QStringLiteral("Horas"), QStringLiteral("horas"), 30, Alinhamento::Direita},
                   {QStringLiteral("Minutos"), QStringLiteral("minutos"), 30, Alinhamento::Direita}});
}

TFrmRelatorioSaldoHoras::TFrmRelatorioSaldoHoras(QSqlDatabase db, QWidget* parent)
    : RelatorioPonto(QStringLiteral("Relatório Saldo de Horas Extras"), QStringLiteral("Relatorio Saldo de Horas Extras"), false,
                     db, parent)
{
    setObjectName(QStringLiteral("FrmRelatorioSaldoHoras"));
    codigo->dica = QStringLiteral("F6 Para Pesquisar!");
}

// Reads no dates: this form is built with periodo false, so the code is its only filter.
void TFrmRelatorioSaldoHoras::consultar()
{
    linhas_ = std::make_shared<report::VisaoDados>(QStringList{QStringLiteral("codigo_funcionario"), QStringLiteral("nome_funcionario"),
                                                               QStringLiteral("horas"), QStringLiteral("minutos")});
    for (const SaldoFuncionario& s : RelatorioSaldos(db(), codigo->valor()))
        linhas_->adicionar({s.codigo, s.nome, s.horas, s.minutos});
}

std::unique_ptr<report::Relatorio> TFrmRelatorioSaldoHoras::relatorio()
{
    return montar({{QStringLiteral("Código"), QStringLiteral("codigo_funcionario"), 20, Alinhamento::Direita},
                   {QStringLiteral("Funcionário"), QStringLiteral("nome_funcionario"), 110},
                   {QStringLiteral("Horas"), QStringLiteral("horas"), 25, Alinhamento::Direita},
                   {QStringLiteral("Minutos"), QStringLiteral("minutos"), 25, Alinhamento::Direita}});
}

TFrmRelatorioSaldoHorasDescriminado::TFrmRelatorioSaldoHorasDescriminado(QSqlDatabase db, QWidget* parent)
    : RelatorioPonto(QStringLiteral("Relatório Saldo de Horas Extras Descriminado"),
                     QStringLiteral("Relatório Saldo de Horas Extras Descriminado"), false, db, parent)
{
    setObjectName(QStringLiteral("FrmRelatorioSaldoHorasDescriminado"));
}

// An employee can take several rows, one per month returned, so code and name are repeated on
// each.
void TFrmRelatorioSaldoHorasDescriminado::consultar()
{
    linhas_ = std::make_shared<report::VisaoDados>(QStringList{QStringLiteral("codigo_funcionario"), QStringLiteral("nome_funcionario"),
                                                               QStringLiteral("mes_ano_apuracao"), QStringLiteral("saldo_horas"),
                                                               QStringLiteral("saldo_minutos")});
    for (const SaldoMes& s : RelatorioSaldosMensais(db(), codigo->valor()))
        linhas_->adicionar({s.codigo, s.nome, s.mesAno, s.saldoHoras, s.saldoMinutos});
}

// No group is passed, so the months of all employees print as one list, in the order the rows were
// added.
std::unique_ptr<report::Relatorio> TFrmRelatorioSaldoHorasDescriminado::relatorio()
{
    return montar({{QStringLiteral("Código"), QStringLiteral("codigo_funcionario"), 20, Alinhamento::Direita},
                   {QStringLiteral("Funcionário"), QStringLiteral("nome_funcionario"), 90},
                   {QStringLiteral("Mês/Ano"), QStringLiteral("mes_ano_apuracao"), 25},
                   {QStringLiteral("Saldo Horas"), QStringLiteral("saldo_horas"), 25, Alinhamento::Direita},
                   {QStringLiteral("Saldo Minutos"), QStringLiteral("saldo_minutos"), 25, Alinhamento::Direita}});
}

}  // namespace ponto
