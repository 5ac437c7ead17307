/*
 * Builds a small window with a heading and a list that starts empty; Abrir then fills the list for
 * a given date and reports whether it found names.
 */
#include "shell/principal/ui/frmaniversariantes.h"

#include "shell/principal/tarefas/tarefas.h"

#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

namespace shell {

TFrmAniversariantesDoDia::TFrmAniversariantesDoDia(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FrmAniversariantesDoDia"));
    setWindowTitle(QStringLiteral("Colaboradores fazendo Aniversário hoje!"));
    auto* l = new QVBoxLayout(this);
    auto* titulo = new QLabel(QStringLiteral("Funcionários Fazendo Aniversário Hoje!"), this);
    titulo->setAlignment(Qt::AlignCenter);
    QFont f = titulo->font();
    f.setBold(true);
    titulo->setFont(f);
    l->addWidget(titulo);
    l->addWidget(new QLabel(QStringLiteral("Nomes dos Aniversariantes"), this));
    funcionarios = new QListWidget(this);
    funcionarios->setObjectName(QStringLiteral("funcionarios"));
    l->addWidget(funcionarios);
}

bool TFrmAniversariantesDoDia::Abrir(QSqlDatabase db, const QDate& hoje)
{
    // Emptied first so that a second call replaces the names instead of adding to them. The window
    // is not shown here: the caller decides from the result.
    funcionarios->clear();
    funcionarios->addItems(AniversariantesDoDia(db, hoje));
    return funcionarios->count() > 0;
}

}  // namespace shell
