#pragma once
// The look-ups of the note's items over the shell's look-up dialog: products, services, fiscal
// profiles, CEST codes, referenced NF-e keys and issued CF-e, with their tables, columns and
// titles. A look-up runs through an executor (the shell's dialog in the program, a scripted
// choice in the tests) and gives the chosen row's columns.

#include "shell/principal/pesquisa/pesquisa.h"

#include <QSqlDatabase>
#include <QVariantMap>

#include <functional>
#include <optional>

namespace nfeitens {

shell::ConfigPesquisa PesquisaProdutos();
shell::ConfigPesquisa PesquisaServicos();
shell::ConfigPesquisa PesquisaCfop();
// The captions of the fiscal profiles' look-up ("Pesquisa De CFOP"), one per column of its select list.
QStringList LegendasPesquisaCfop();
shell::ConfigPesquisa PesquisaCEST();
shell::ConfigPesquisa PesquisaReferenciada();
shell::ConfigPesquisa PesquisaCfe();

// The chosen row (column name in lower case → value), or nothing when cancelled.
using ExecutorPesquisa = std::function<std::optional<QVariantMap>(const shell::ConfigPesquisa&)>;
// The shell's dialog over the connection, parented to the widget.
ExecutorPesquisa ExecutorPesquisaShell(QSqlDatabase db, QWidget* parent);

}  // namespace nfeitens
