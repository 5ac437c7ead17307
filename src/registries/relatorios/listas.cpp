/*
 * Two report forms that differ in their statement, columns and headings. Each constructor adds an
 * order choice whose value is "0" for code or "1" for name. consultar turns that value into a
 * statement and keeps the rows read in linhas_; relatorio then lays those rows on the standard
 * page without reading again. So consultar has to run first, and a changed order shows after the
 * next consultar.
 */
#include "registries/relatorios/listas.h"

#include "registries/relatorios/consultas_listas.h"

#include "reports/paginapadrao.h"

namespace registries {

using relatorios::ColunaRelatorio;

TFrmRelatorioFornecedores::TFrmRelatorioFornecedores(QSqlDatabase db, QWidget* parent)
    : ReportForm(QStringLiteral("Relatório de Fornecedores"), db, parent)
{
    setObjectName(QStringLiteral("FrmRelatorioFornecedores"));
    tituloFixo = QStringLiteral("Relatório De Fornecedores");
    // The base form hands back a reference to the choice it added; its address is kept so the
    // order can be read later.
    ordem = &adicionarOpcoes(QStringLiteral("Ordenar Por?"), {{QStringLiteral("Código"), QStringLiteral("0")}, {QStringLiteral("Nome"), QStringLiteral("1")}});
}

void TFrmRelatorioFornecedores::showEvent(QShowEvent* ev)
{
    // Each showing goes back to the order by code, before the base class handles the event, so a
    // choice left from an earlier showing is not carried over.
    ordem->selecionar(0);
    ReportForm::showEvent(ev);
}

QString TFrmRelatorioFornecedores::pObs() const
{
    return ordem->valor() == QLatin1String("1") ? QStringLiteral("Relatório por  nome") : QStringLiteral("Relatório por Código");
}

void TFrmRelatorioFornecedores::consultar()
{
    linhas_ = ConsultaFornecedores(ordem->valor() == QLatin1String("1")).ler(db());
}

std::unique_ptr<report::Relatorio> TFrmRelatorioFornecedores::relatorio()
{
    auto r = std::make_unique<report::Relatorio>();
    // The report shares the rows with the form through the shared pointer; they are not read or
    // copied here.
    r->setDados(linhas_);
    // Widths of 20, 90 and 80 make 190 in all.
    relatorios::montarPaginaPadrao(*r, {{QStringLiteral("Código"), QStringLiteral("codigo"), 20, report::Alinhamento::Direita},
                                        {QStringLiteral("Nome"), QStringLiteral("nome"), 90},
                                        {QStringLiteral("Fantasia"), QStringLiteral("nome_fantasia"), 80}});
    return r;
}

TFrmRelatorioTransportadoras::TFrmRelatorioTransportadoras(QSqlDatabase db, QWidget* parent)
    : ReportForm(QStringLiteral("Relatório de Transportadoras"), db, parent)
{
    setObjectName(QStringLiteral("FrmRelatorioTransportadoras"));
    ordem = &adicionarOpcoes(QStringLiteral("Ordem Por ?"), {{QStringLiteral("Código"), QStringLiteral("0")}, {QStringLiteral("Nome"), QStringLiteral("1")}});
}

void TFrmRelatorioTransportadoras::consultar()
{
    linhas_ = ConsultaTransportadoras(ordem->valor() == QLatin1String("1")).ler(db());
}

std::unique_ptr<report::Relatorio> TFrmRelatorioTransportadoras::relatorio()
{
    auto r = std::make_unique<report::Relatorio>();
    r->setDados(linhas_);
    relatorios::montarPaginaPadrao(*r, {{QStringLiteral("Código"), QStringLiteral("codigo"), 20, report::Alinhamento::Direita},
                                        {QStringLiteral("Cliente"), QStringLiteral("nome"), 150}});
    return r;
}

}  // namespace registries
