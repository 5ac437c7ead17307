#pragma once
// Fixtures of the engine tests: rows of sales by group and a report over them with every band role.

#include "platform/report/relatorio.h"

#include <QString>

#include <memory>

namespace apoio {

// n rows: numero, grupo (n/ porGrupo groups), cliente, valor ("<i>.25"), emissao.
std::shared_ptr<report::VisaoDados> vendas(int n, int porGrupo = 10);
// Items of the sales: numero, item, descricao (two per sale).
std::shared_ptr<report::VisaoDados> itens(int vendas);
// The standard layout: page header, title, column captions, group header and footer, detail,
// summary and page footer with "n/m". Fixed clock 16/12/2026 10:30.
std::unique_ptr<report::Relatorio> relatorioVendas(std::shared_ptr<report::VisaoDados> dados, const QString& titulo = QStringLiteral("Vendas"));
// Runs a program and returns its standard output (fails the test when it does not start).
QString rodar(const QString& programa, const QStringList& args, int* codigo = nullptr);

}  // namespace apoio
