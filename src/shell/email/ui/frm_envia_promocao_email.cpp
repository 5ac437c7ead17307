#include "shell/email/ui/frm_envia_promocao_email.h"

#include "shell/email/enviaemail.h"
#include "shell/email/promocao.h"
#include "shell/estacao.h"
#include "shell/funcoes_sql.h"

#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace UFuncoesGerais {

TFrmEnviaPromocaoEmail::TFrmEnviaPromocaoEmail(QSqlDatabase db, QWidget* parent) : QWidget(parent), db_(db)
{
    setObjectName(QStringLiteral("TFrmEnviaPromocaoEmail"));
    setWindowTitle(QStringLiteral("Enviar Promoção por Email"));
    setAttribute(Qt::WA_DeleteOnClose);
    escolherAnexo = [this] {
        return QFileDialog::getOpenFileName(this, QStringLiteral("Anexando Arquivos"), QString(),
                                            QStringLiteral("Todos os Arquivos (*.*)"));
    };
    const QString empresa = EmpresaPromocao(db, funcoes::NumeroEstacao());
    auto* l = new QVBoxLayout(this);
    l->addWidget(new QLabel(QStringLiteral("Assunto"), this));
    assunto = new QLineEdit(QStringLiteral("Promoção - ") + empresa, this);
    l->addWidget(assunto);
    l->addWidget(new QLabel(QStringLiteral("Mensagem"), this));
    mensagem = new QPlainTextEdit(QStringLiteral("Confiram  nossas Promoções"), this);
    l->addWidget(mensagem, 1);

    auto* linha = new QHBoxLayout;
    auto* para = new QGroupBox(QStringLiteral("Enviar Para"), this);
    auto* pl = new QVBoxLayout(para);
    todos = new QRadioButton(QStringLiteral("Todos os Clientes"), para);
    aniversariantes = new QRadioButton(QStringLiteral("Aniversariantes"), para);
    todos->setChecked(true);
    pl->addWidget(todos);
    pl->addWidget(aniversariantes);
    linha->addWidget(para);
    auto* grupoMes = new QGroupBox(QStringLiteral("Mês Aniversariantes"), this);
    auto* ml = new QVBoxLayout(grupoMes);
    mes = new QComboBox(grupoMes);
    mes->addItems({QStringLiteral("Selecione o Mês"), QStringLiteral("Janeiro"), QStringLiteral("Fevereiro"), QStringLiteral("Março"),
                   QStringLiteral("Abril"), QStringLiteral("Maio"), QStringLiteral("Junho"), QStringLiteral("Julho"),
                   QStringLiteral("Agosto"), QStringLiteral("Setembro"), QStringLiteral("Outubro"), QStringLiteral("Novembro"),
                   QStringLiteral("Dezembro")});
    mes->setEnabled(false);
    ml->addWidget(mes);
    linha->addWidget(grupoMes);
    l->addLayout(linha);

    auto* grupoAnexos = new QGroupBox(QStringLiteral("Anexos"), this);
    auto* al = new QGridLayout(grupoAnexos);
    anexos = new QListWidget(grupoAnexos);
    inserirAnexo = new QPushButton(QStringLiteral("Inserir Anexo"), grupoAnexos);
    excluirAnexo = new QPushButton(QStringLiteral("&Excluir Anexo"), grupoAnexos);
    al->addWidget(anexos, 0, 0, 3, 1);
    al->addWidget(inserirAnexo, 0, 1);
    al->addWidget(excluirAnexo, 1, 1);
    l->addWidget(grupoAnexos);
    enviar = new QPushButton(QStringLiteral("Enviar Email"), this);
    l->addWidget(enviar);
    resize(640, 560);

    connect(aniversariantes, &QRadioButton::toggled, mes, &QComboBox::setEnabled);
    connect(inserirAnexo, &QPushButton::clicked, this, [this] {
        const QString a = escolherAnexo ? escolherAnexo() : QString();
        if (!a.isEmpty()) anexos->addItem(a);
    });
    connect(excluirAnexo, &QPushButton::clicked, this, [this] { delete anexos->currentItem(); });
    connect(enviar, &QPushButton::clicked, this, &TFrmEnviaPromocaoEmail::EnviarClick);
    RegistrarReabilitacao(this, [b = QPointer<QPushButton>(enviar)] {
        if (b) b->setEnabled(true);
    });
}

void TFrmEnviaPromocaoEmail::EnviarClick()
{
    QStringList arquivos;
    for (int i = 0; i < anexos->count(); ++i) arquivos << anexos->item(i)->text();
    const bool aniver = aniversariantes->isChecked();
    // the dispatch enables the button again when the sending ends
    if (EnviaPromocaoEmail(db_, assunto->text(), mensagem->toPlainText(), arquivos, aniver, aniver ? mes->currentIndex() : 0))
        enviar->setEnabled(false);
}

void TFrmEnviaPromocaoEmail::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && focusWidget() != mensagem) {
        focusNextChild();
        return;
    }
    QWidget::keyPressEvent(e);
}

}  // namespace UFuncoesGerais
