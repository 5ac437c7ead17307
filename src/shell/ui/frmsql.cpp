#include "shell/ui/frmsql.h"

#include "shell/ui/modal.h"
#include "shell/ui/tgrade.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTabWidget>
#include <QTextCursor>
#include <QVBoxLayout>

namespace {
QPointer<TFrmSQL> gFrmSQL;
}

TFrmSQL* TFrmSQL::Abrir(const QSqlDatabase& programa, QWidget* pai)
{
    return funcoes::AbrirUnica(gFrmSQL, [&programa, pai] { return new TFrmSQL(programa, pai); });
}

TFrmSQL::TFrmSQL(const QSqlDatabase& programa, QWidget* parent)
    : QDialog(parent), consulta_(std::make_unique<ConsultaSQL>(programa))
{
    setWindowTitle(QStringLiteral("ConsultaSQL"));
    resize(907, 348);
    auto* l = new QVBoxLayout(this);
    codigo = new QPlainTextEdit;
    codigo->installEventFilter(this);
    l->addWidget(codigo, 1);
    abas = new QTabWidget;
    tabela = new TGrade;
    tabela->setModel(consulta_->modelo());
    respostas = new QPlainTextEdit;
    respostas->setReadOnly(true);
    abas->addTab(tabela, QStringLiteral("Resultado"));
    abas->addTab(respostas, QStringLiteral("Resposta"));
    l->addWidget(abas, 2);
    l->addWidget(new QLabel(QStringLiteral("Pressione F5 para Executar o SQL")));
}

TFrmSQL::~TFrmSQL() = default;

void TFrmSQL::executar()
{
    const ConsultaSQL::Resultado r = consulta_->executar(codigo->toPlainText(), codigo->textCursor().selectedText().replace(QChar::ParagraphSeparator, u'\n'));
    tabela->setModel(consulta_->modelo());
    if (!r.ok) {
        respostas->setPlainText(r.erro);
        abas->setCurrentWidget(respostas);
        return;
    }
    respostas->setPlainText(r.temLinhas ? QString()
                                        : QStringLiteral("Comando executado. Linhas afetadas: %1").arg(qMax(0, r.linhasAfetadas)));
    abas->setCurrentWidget(r.temLinhas ? static_cast<QWidget*>(tabela) : respostas);
}

bool TFrmSQL::eventFilter(QObject* o, QEvent* e)
{
    if (o == codigo && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_F5) {
            executar();
            return true;
        }
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}
