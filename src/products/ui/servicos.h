#pragma once
// What the product forms ask of the application shell, each with a do-nothing default until the
// shell provides it: the manager's release and its log, the text prompt, the file chooser, the
// webcam dialog, the context menus and the kit report; the look-up dialog is the shell's own.

#include "products/kits.h"
#include "shell/principal/pesquisa/pesquisa.h"

#include <QMenu>
#include <QSqlRecord>

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QAbstractItemModel;
class QTableView;

namespace produtos_ui {

struct Servicos {
    // True when the user is a manager or a manager released the action.
    std::function<bool()> verificaUsuarioGerente = [] { return true; };
    std::function<void(const QString& acao, const QString& formulario)> logGerente = [](const QString&, const QString&) {};
    // A line typed by the user; false when cancelled.
    std::function<bool(QWidget* pai, const QString& titulo, const QString& rotulo, QString* texto)> entrada;
    // A picture file chosen by the user (empty: none).
    std::function<QString(QWidget* pai, const QString& filtro)> escolherArquivo;
    // The webcam dialog for a product: the picture captured, as a file (empty: none).
    std::function<QString(QWidget* pai)> webcam = [](QWidget*) { return QString(); };
    // The look-up dialog over a table: the row chosen, or nothing when cancelled.
    std::function<std::optional<QSqlRecord>(QWidget* pai, QSqlDatabase db, const shell::ConfigPesquisa& c)> pesquisar;
    // A context menu shown at a point of the screen, until an item is chosen or it is closed.
    std::function<void(QMenu& menu, const QPoint& ponto)> menuContexto = [](QMenu& menu, const QPoint& ponto) { menu.exec(ponto); };
    // The kit report "RelatorioProdutosKit" over its datasets and parameters.
    std::function<void(const QString& relatorio, const kits::RelatorioKit& dados)> relatorioKit =
        [](const QString&, const kits::RelatorioKit&) {};
};

// A read-only grid of whole rows over a model.
QTableView* NovaGrade(QWidget* pai, QAbstractItemModel* modelo, const char* nome);

// The services in use (the defaults until the shell sets them).
Servicos& servicos();

}  // namespace produtos_ui
