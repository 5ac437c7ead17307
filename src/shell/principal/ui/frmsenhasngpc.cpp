/*
 * Builds the password dialog and turns the typed text into a result in CONFIRMA. OK runs Conferir,
 * shows a message when the text does not match, and closes the dialog as accepted in both cases.
 * The caller therefore learns the outcome from CONFIRMA, not from the dialog's result code.
 */
#include "shell/principal/ui/frmsenhasngpc.h"

#include "shell/mensagens.h"
#include "shell/principal/ferramentas/ferramentas.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace shell {

TFrmSenhaSNGPC::TFrmSenhaSNGPC(QString senhaArmazenada, QWidget* parent)
    : QDialog(parent), armazenada_(std::move(senhaArmazenada))
{
    setObjectName(QStringLiteral("FrmSenhaSNGPC"));
    setWindowTitle(QStringLiteral("Senha"));
    auto* l = new QVBoxLayout(this);
    l->addWidget(new QLabel(QStringLiteral("Senha"), this));
    if (SemSenha(armazenada_)) {
        auto* aviso = new QLabel(TextoSemSenha(), this);
        aviso->setObjectName(QStringLiteral("lblSemSenha"));
        aviso->setWordWrap(true);
        l->addWidget(aviso);
    }
    senha_ = new QLineEdit(this);
    senha_->setObjectName(QStringLiteral("edtSenha"));
    senha_->setEchoMode(QLineEdit::Password);
    l->addWidget(senha_);
    auto* b = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    l->addWidget(b);
    connect(b, &QDialogButtonBox::accepted, this, [this] {
        if (!Conferir()) funcoes::Alerta(SemSenha(armazenada_) ? TextoSemSenha() : kSenhaIncorreta);
        accept();
    });
    connect(b, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

bool TFrmSenhaSNGPC::SemSenha(const QString& armazenada)
{
    return SemSenhaSngpc(armazenada);
}

QString TFrmSenhaSNGPC::TextoSemSenha()
{
    return TextoSemSenhaSngpc();
}

bool TFrmSenhaSNGPC::Conferir()
{
    // Written at each comparison, so a mismatch puts 0 over an earlier 1. Cancel never comes here
    // and leaves CONFIRMA as it was, 0 in a new dialog.
    CONFIRMA = ConfereSenhaSngpc(senha_->text(), armazenada_) ? 1 : 0;
    return CONFIRMA == 1;
}

}  // namespace shell
