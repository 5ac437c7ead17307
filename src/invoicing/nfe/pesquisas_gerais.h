#pragma once
// The shared customer and vehicle look-ups of the general functions: the customer dialog (active
// customers, advanced, "Pesquisa de Clientes") and the plate dialog ("Pesquisa de Placa"), each
// run only for the dialog kind; the typed kind resolves nothing here. The caller reads the chosen
// row's code (0 when nothing was chosen).

#include "shell/principal/pesquisa/pesquisa.h"

#include <QSqlDatabase>
#include <QSqlRecord>

#include <functional>
#include <optional>

class QWidget;

namespace UFuncoesGerais {

enum class TTipoPesquisa { wPesquisaDados, wPesquisaQuery };

// The two dialogs' settings.
shell::ConfigPesquisa ConfigPesquisaClientes();
shell::ConfigPesquisa ConfigPesquisaPlacas();
// The product dialog the sale screen's F6 opens: active products, searched by name as typed, or
// the advanced search (any column, "Nome" first) when the sale parameters ask for it.
shell::ConfigPesquisa ConfigPesquisaProdutos(bool avancada);

// Runs a dialog: the chosen row, or nothing (tests answer it).
using ExecutorPesquisaGeral = std::function<std::optional<QSqlRecord>(const shell::ConfigPesquisa&)>;
// The look-up dialog of the shell on the connection, over the window.
ExecutorPesquisaGeral DialogoPesquisa(QSqlDatabase db, QWidget* pai = nullptr);

// The chosen customer's or vehicle's code: 0 when cancelled, nothing chosen or the kind is not
// the dialog's.
qint64 PesquisarCliente(TTipoPesquisa tipo, const ExecutorPesquisaGeral& executar);
qint64 PesquisarPlacas(TTipoPesquisa tipo, const ExecutorPesquisaGeral& executar);

}  // namespace UFuncoesGerais
