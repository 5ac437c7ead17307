#include "products/ui/servicos.h"

#include "shell/principal/ui/frmpesquisa.h"

#include <QFileDialog>
#include <QInputDialog>
#include <QTableView>

namespace produtos_ui {

QTableView* NovaGrade(QWidget* pai, QAbstractItemModel* modelo, const char* nome)
{
    auto* g = new QTableView(pai);
    g->setObjectName(QString::fromLatin1(nome));
    g->setModel(modelo);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return g;
}

Servicos& servicos()
{
    static Servicos s = [] {
        Servicos x;
        x.entrada = [](QWidget* pai, const QString& titulo, const QString& rotulo, QString* texto) {
            bool ok = false;
            *texto = QInputDialog::getText(pai, titulo, rotulo, QLineEdit::Normal, QString(), &ok);
            return ok;
        };
        x.escolherArquivo = [](QWidget* pai, const QString& filtro) {
            return QFileDialog::getOpenFileName(pai, QString(), QString(), filtro);
        };
        x.pesquisar = [](QWidget* pai, QSqlDatabase db, const shell::ConfigPesquisa& c) {
            return shell::ExecutarPesquisa(db, c, pai);
        };
        return x;
    }();
    return s;
}

}  // namespace produtos_ui
