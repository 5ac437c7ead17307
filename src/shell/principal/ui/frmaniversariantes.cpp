#include "shell/principal/ui/frmaniversariantes.h"

#include "shell/funcoes_sql.h"

#include <QLabel>
#include <QListWidget>
#include <QSqlQuery>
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
    funcionarios->clear();
    QSqlQuery q(db);
    funcoes::Executa(q, QStringLiteral("select nome from vendedores where Extract('Day' from nascimento) = :pDia "
                                       "and Extract('Month' from nascimento) = :pMes order by nome"),
                     {{QStringLiteral(":pDia"), hoje.day()}, {QStringLiteral(":pMes"), hoje.month()}});
    while (q.next()) funcionarios->addItem(q.value(0).toString());
    return funcionarios->count() > 0;
}

}  // namespace shell
