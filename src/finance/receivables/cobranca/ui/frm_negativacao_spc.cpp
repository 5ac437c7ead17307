/*
 * Picks one customer, by typed code or through the search dialog, and on confirmation prints the
 * credit bureau form of that customer's debts. The name box is display only: ConfirmarClick reads
 * the code field again, so CodigoAlterado and PesquisarCliente have to keep the name in step with
 * the code. The debt lines are read before the report is built, and their count decides between a
 * notice and the printed form.
 */
#include "finance/receivables/cobranca/ui/frm_negativacao_spc.h"

#include "finance/receivables/cobranca/negativacao.h"
#include "platform/report/saida.h"
#include "reports/campos.h"
#include "reports/declaracao.h"
#include "reports/servicos.h"
#include "shell/funcoes_sql.h"
#include "shell/mensagens.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace ContasReceber {

// An empty hoje is replaced by the system date, so hoje_ can be called without a check. It is
// called at each confirmation, not once here: a window left open past midnight works with the new
// day.
TFrmNegativacaoSPC::TFrmNegativacaoSPC(QSqlDatabase db, std::function<QDate()> hoje, QWidget* parent)
    : QWidget(parent), db_(db), hoje_(hoje ? std::move(hoje) : [] { return QDate::currentDate(); })
{
    setObjectName(QStringLiteral("FrmNegativacaoSPC"));
    setWindowTitle(QStringLiteral("Negativação No SPC"));
    codigo = new relatorios::CampoCodigo(this);
    codigo->setStatusTip(QStringLiteral("Tecle [F6] Para Pesquisar"));
    cliente = new QLineEdit(this);
    cliente->setReadOnly(true);
    confirmar = new QPushButton(QStringLiteral("&Confirmar"), this);
    cancelar = new QPushButton(QStringLiteral("C&ancelar"), this);
    auto* linha = new QHBoxLayout;
    linha->addWidget(codigo);
    linha->addWidget(cliente, 1);
    auto* f = new QFormLayout;
    f->addRow(QStringLiteral("Código"), linha);
    auto* b = new QHBoxLayout;
    b->addStretch();
    b->addWidget(confirmar);
    b->addWidget(cancelar);
    auto* v = new QVBoxLayout(this);
    v->addLayout(f);
    v->addLayout(b);
    connect(codigo, &QLineEdit::editingFinished, this, &TFrmNegativacaoSPC::CodigoAlterado);
    connect(codigo, &relatorios::CampoCodigo::pesquisar, this, &TFrmNegativacaoSPC::PesquisarCliente);
    connect(confirmar, &QPushButton::clicked, this, &TFrmNegativacaoSPC::ConfirmarClick);
    connect(cancelar, &QPushButton::clicked, this, &QWidget::close);
}

void TFrmNegativacaoSPC::CodigoAlterado()
{
    // The name is cleared before the lookup, so a blank or unknown code cannot leave the previous
    // customer's name beside it.
    cliente->clear();
    const QString texto = codigo->text().trimmed();
    if (texto.isEmpty()) return;
    const std::optional<QString> nome = NomeClienteNegativacao(db_, texto.toLongLong());
    if (!nome) {
        // The field is emptied before the alert: if the focus then moves and editingFinished fires
        // again, the blank text returns early and the alert is not repeated.
        codigo->clear();
        funcoes::Alerta(QStringLiteral("Código não encontrado!"));
        codigo->setFocus();
        return;
    }
    cliente->setText(*nome);
}

void TFrmNegativacaoSPC::PesquisarCliente()
{
    relatorios::ConfigPesquisa p = relatorios::pesquisaDe(QStringLiteral("clientes"), QStringLiteral("Pesquisa De Clientes"));
    p.legendas = {QStringLiteral("Nome"), QStringLiteral("Código")};
    const auto escolha = relatorios::pesquisaDados()->Execute(p);
    if (!escolha) return;
    // setText does not emit editingFinished, so the name is filled here from the same chosen row
    // instead of waiting for CodigoAlterado.
    codigo->setText(escolha->value(QStringLiteral("codigo")).toString());
    cliente->setText(escolha->value(QStringLiteral("nome")).toString());
    confirmar->setFocus();
}

void TFrmNegativacaoSPC::ConfirmarClick()
{
    const QString texto = codigo->text().trimmed();
    if (texto.isEmpty()) {
        funcoes::Alerta(QStringLiteral("Codigo não informado !"));
        codigo->setFocus();
        return;
    }
    auto linhas = LinhasNegativacao(db_, texto.toInt(), hoje_());
    if (linhas->quantidade() == 0) {
        funcoes::Aviso(QStringLiteral("Cliente não Possui Débito !"));
        codigo->setFocus();
        return;
    }
    // Joins company code and registered name with a slash: 12 and LOJA LTDA give 12/LOJA LTDA.
    const QString associado = relatorios::parametrosNFE()->campo(QStringLiteral("codigo_empresa")).toString().trimmed() + QLatin1Char('/') +
                              relatorios::parametrosNFE()->campo(QStringLiteral("emitente_razaosocial")).toString().trimmed();
    auto r = RelatorioNegativacao(linhas, associado);
    report::ConfiguracaoSaida cfg;
    report::executar(*r, cfg);
    codigo->setFocus();
}

// An Enter that the focused child leaves unhandled moves to the next field, as Tab does; Escape
// closes the window.
void TFrmNegativacaoSPC::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) close();
    else if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) focusNextChild();
    else QWidget::keyPressEvent(e);
}

}  // namespace ContasReceber
