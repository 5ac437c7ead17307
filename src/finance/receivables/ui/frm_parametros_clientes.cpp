/*
 * Shows five check boxes filled from a ParametrosClientes record read for one station, and on
 * confirmation builds a new record from the boxes and writes it for the same station. The
 * constructor creates the boxes, loads them and wires the buttons. The confirm button and Esc
 * share ConfirmarClick, while the cancel button goes straight to reject, so nothing is written on
 * that path.
 */
#include "finance/receivables/ui/frm_parametros_clientes.h"

#include "shell/funcoes_sql.h"
#include "shell/mensagens.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace ContasReceber {

TFrmParametrosClientes::TFrmParametrosClientes(QSqlDatabase db, int estacao, QWidget* parent)
    : QDialog(parent), db_(db), estacao_(estacao)
{
    setObjectName(QStringLiteral("FrmParametrosClientes"));
    setWindowTitle(QStringLiteral("Parametros de Clientes"));
    auto* v = new QVBoxLayout(this);
    // The pointer is taken by reference so that the member itself receives the new box; the order
    // of the calls is the order on screen.
    const auto caixa = [&](QCheckBox*& c, const char* texto) {
        c = new QCheckBox(QString::fromUtf8(texto), this);
        v->addWidget(c);
    };
    caixa(obriga_cpf_cnpj, "Obrigar preenchimento do CPF ou CNPJ no cadastro de clientes?");
    caixa(obriga_endereco, "Obrigar preenchimento Endereço Completo no cadastro de clientes?");
    caixa(obriga_telefone, "Obrigar preenchimento de Telefone no cadastro de clientes?");
    caixa(pedir_senha_para_alterar, "Pedir senha na Alteração de Clientes");
    caixa(adicionar_colunas_contapagas, "Adicionar Colunas na aba Financeiro Contas Pagas");
    confirmar = new QPushButton(QStringLiteral("&Confirmar"), this);
    cancelar = new QPushButton(QStringLiteral("C&ancelar"), this);
    auto* b = new QHBoxLayout;
    b->addStretch();
    b->addWidget(confirmar);
    b->addWidget(cancelar);
    v->addLayout(b);
    // The record is read only once the boxes exist, because the lines below dereference them.
    const ParametrosClientes p = ParametrosClientes::Ler(db, estacao);
    obriga_cpf_cnpj->setChecked(p.obrigaCpfCnpj);
    obriga_endereco->setChecked(p.obrigaEndereco);
    obriga_telefone->setChecked(p.obrigaTelefone);
    pedir_senha_para_alterar->setChecked(p.pedirSenhaParaAlterar);
    adicionar_colunas_contapagas->setChecked(p.adicionarColunasContaPagas);
    connect(confirmar, &QPushButton::clicked, this, &TFrmParametrosClientes::ConfirmarClick);
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
}

void TFrmParametrosClientes::ConfirmarClick()
{
    // This starts from a default record, not the one read on opening, so a new setting needs a
    // line here as well as in the constructor, or it reaches Gravar with its default.
    ParametrosClientes p;
    p.obrigaCpfCnpj = obriga_cpf_cnpj->isChecked();
    p.obrigaEndereco = obriga_endereco->isChecked();
    p.obrigaTelefone = obriga_telefone->isChecked();
    p.pedirSenhaParaAlterar = pedir_senha_para_alterar->isChecked();
    p.adicionarColunasContaPagas = adicionar_colunas_contapagas->isChecked();
    try {
        p.Gravar(db_, estacao_);
    } catch (const std::exception& e) {
        // After a failed write the dialog stays open with its ticks intact, so the user can try
        // again or cancel.
        funcoes::Erro(funcoes::MensagemErroUsuario(e));
        return;
    }
    accept();
}

void TFrmParametrosClientes::keyPressEvent(QKeyEvent* e)
{
    // Esc is caught before QDialog sees it, since the base class would reject the dialog and lose
    // the changes.
    if (e->key() == Qt::Key_Escape) {
        ConfirmarClick();
        return;
    }
    // Enter moves to the next control and stops here; passed on, it could press the dialog's
    // default button.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(e);
}

}  // namespace ContasReceber
